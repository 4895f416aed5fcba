// Purchase-order headers and the register of purchase-order numbers typed by
// hand.

#include "zarn/db/Schema.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declarePurchaseOrderTables(SchemaRegistry &r)
{
    // NUMBER is right-justified in its 10 characters; TYPE is "P" (for one
    // order document), "M" (several) or empty (stock).
    r.add({"IP",
           {
               {"NUMBER", String, 10},
               {"ID", String, 6},
               {"TYPE", String, 1},
               {"PONUMBER", String, 8},
               {"POTYPE", String, 1},
               {"CUSTID", String, 6},
               {"DATE", Date},
               {"RequiredDate", Date},
               {"COST", Money},
               {"FEDTAX", Money},
               {"SALESTAX", Money},
               {"TAXAUTH", String, 15},
               {"POSTED", Boolean},
               {"PORECEIPT", Boolean},
               {"CLOSED", Boolean},
               {"APDOCKET", Boolean},
               {"CANCELED", Boolean},
               {"PRINTED", Boolean},
               {"SHOWDOC", Boolean},
               {"GRPCUTS", Boolean},
               {"COMMENTS", Memo},
               {"RaisedBy", String, 10},
               {"DispatchDate", Date},
               {"ExactDispatchDate", Boolean},
               {"DispatchMethod", Integer},
               {"ShipMode", SmallInt},
               {"WareHouseID", Integer},
               {"RMA", Boolean},
               {"RMAPONo", String, 10},
           },
           {
               {"PK_NUMBER", {"NUMBER"}, true},
               {"FK_PONUMBER_POTYPE", {"PONUMBER", "POTYPE"}},
           }});

    // Purchase-order numbers typed by hand, kept so that none is typed twice.
    r.add({"PONOS", {{"PONO", String, 10}}, {{"PK_PONO", {"PONO"}, true}}});
}

ZARN_REGISTER_TABLES(declarePurchaseOrderTables)

} // namespace zarn::ip
