// Order documents that are gone: orders taken whole into another document,
// and documents deleted by a user with the reason given.

#include "zarn/db/Schema.h"

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareConversionHistoryTables(SchemaRegistry &r)
{
    // An order taken whole into a new document, kept for the document's lineage.
    r.add({"OEOldOrders",
           {
               {"Number", String, 8},
               {"Type", String, 1},
               {"Date", Date},
               {"NumberTo", String, 8},
               {"TypeTo", String, 1},
               {"NumberFrom", String, 8},
               {"TypeFrom", String, 1},
           },
           {{"PK_NUMBER_TYPE", {"Number", "Type"}}, {"FK_NUMBERTO_TYPETO", {"NumberTo", "TypeTo"}}}});

    // Who deleted which document, when and why.
    r.add({"DelInvoices",
           {
               {"NUMBER", String, 8},
               {"TYPE", String, 1},
               {"USER", String, 10},
               {"DATE", Date},
               {"REASON", Memo},
           },
           {{"FK_NUMBER_TYPE", {"NUMBER", "TYPE"}}}});
}

ZARN_REGISTER_TABLES(declareConversionHistoryTables)

} // namespace zarn::orders
