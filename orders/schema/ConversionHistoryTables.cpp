// Order documents that are gone: orders taken whole into another document,
// and documents deleted by a user with the reason given.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareConversionHistoryTables(SchemaRegistry &r)
{
    // An order taken whole into a new document, kept for the document's lineage.
    r.add({u"OEOldOrders"_s,
           {
               {u"Number"_s, String, 8},
               {u"Type"_s, String, 1},
               {u"Date"_s, Date},
               {u"NumberTo"_s, String, 8},
               {u"TypeTo"_s, String, 1},
               {u"NumberFrom"_s, String, 8},
               {u"TypeFrom"_s, String, 1},
           },
           {{u"PK_NUMBER_TYPE"_s, {u"Number"_s, u"Type"_s}}, {u"FK_NUMBERTO_TYPETO"_s, {u"NumberTo"_s, u"TypeTo"_s}}}});

    // Who deleted which document, when and why.
    r.add({u"DelInvoices"_s,
           {
               {u"NUMBER"_s, String, 8},
               {u"TYPE"_s, String, 1},
               {u"USER"_s, String, 10},
               {u"DATE"_s, Date},
               {u"REASON"_s, Memo},
           },
           {{u"FK_NUMBER_TYPE"_s, {u"NUMBER"_s, u"TYPE"_s}}}});
}

ZARN_REGISTER_TABLES(declareConversionHistoryTables)

} // namespace zarn::orders
