// The links of an AP invoice batch to customer order documents: each row
// names the order a supplier's charge belongs to (NumberFrom, TypeFrom) and
// the invoice the posting makes for it (Number, Type).

#include "zarn/db/Schema.h"

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareApOrderLinkTables(SchemaRegistry &r)
{
    r.add({"APBtchDtOE",
           {
               {"Number", String, 8},
               {"Type", String, 1},
               {"NumberFrom", String, 8},
               {"TypeFrom", String, 1},
               {"Batch", String, 8},
               {"APBatchRef", String, 6},
               {"APDetailID", Integer},
           },
           {{"FK_APDETAILID", {"APDetailID"}},
            {"FK_APBATCHREF", {"APBatchRef"}},
            {"FK_NUMBERFROM_TYPEFROM", {"NumberFrom", "TypeFrom"}}}});
}

ZARN_REGISTER_TABLES(declareApOrderLinkTables)

} // namespace zarn::ap
