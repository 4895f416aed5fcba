// Set-up tables of purchasing: the ways a vendor dispatches goods, the
// warehouses a purchase order can ship to, and the purchase-order layouts a
// vendor's POTYPE can name.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declarePurchaseSetupTables(SchemaRegistry &r)
{
    r.add({"IPDispatchMethods", {{"ID", AutoInc}, {"Description", String, 50}}, {{"PK_ID", {"ID"}, true}}});
    r.add({"Warehouse",
           {{"ID", AutoInc},
            {"Description", String, 35},
            {"Addr1", String, 35},
            {"Addr2", String, 35},
            {"City", String, 30},
            {"State", String, 5},
            {"Zip", String, 10}},
           {{"PK_ID", {"ID"}, true}}});
    r.add({"POTypes", {{"TYPE", SmallInt}, {"REPORT", String, 35}, {"DESC", String, 35}}, {{"PK_TYPE", {"TYPE"}, true}}});
}

ZARN_REGISTER_TABLES(declarePurchaseSetupTables)

} // namespace zarn::ad
