// Cost layers of stock items: what is left of each receipt, at its true and
// its buffered unit cost, used up oldest or newest first as the system says.

#include "zarn/db/Schema.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareCostLayerTables(SchemaRegistry &r)
{
    // ItemLoc is kept when the system has several stock locations; IPDetID
    // is the purchase-order line that brought the layer in, when known.
    r.add({"ItemCost",
           {
               {"Key", AutoInc},
               {"Item", String, 15},
               {"ItemLoc", Integer},
               {"Date", Date},
               {"Qty", Double},
               {"UnitCost", Money},
               {"UnitBuff", Money},
               {"IPDetID", Integer},
           },
           {{"PK_Key", {"Key"}, true}, {"FK_ITEM", {"Item"}}}});
}

ZARN_REGISTER_TABLES(declareCostLayerTables)

} // namespace zarn::ip
