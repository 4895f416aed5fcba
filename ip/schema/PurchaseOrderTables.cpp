// Purchase-order headers, lines and extra charges, and the register of purchase-order numbers typed by
// hand.

#include "zarn/db/Schema.h"
#include "zarn/sqlstatements/IPStates.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

// One index per state of an order, holding only that state's orders, by
// vendor, kind going down and date going down: the order tree reads one
// vendor's orders of a state as one range.
static QList<IndexDef> stateIndexes()
{
    QList<IndexDef> out;
    for (int s = sqlstatements::ipsUnposted; s <= sqlstatements::ipsCancelled; ++s) {
        const auto state = sqlstatements::TIPState(s);
        out.append({sqlstatements::IPStateIndex(state), {"ID", "TYPE", "DATE"}, false, {"TYPE", "DATE"},
                    sqlstatements::IPStateCondition(state)});
    }
    return out;
}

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
           QList<IndexDef>{
               {"PK_NUMBER", {"NUMBER"}, true},
               {"FK_PONUMBER_POTYPE", {"PONUMBER", "POTYPE"}},
           } + stateIndexes()});

    // Lines of a purchase order. QtyRec is empty until the first receipt and
    // again once the line is fully received.
    r.add({"IPDet",
           {
               {"RecID", AutoInc},
               {"NUMBER", String, 10},
               {"TYPE", String, 1},
               {"ITEM", String, 15},
               {"DESC", String, 35},
               {"QTY", Double},
               {"COST", Money},
               {"EXTEND", Money},
               {"FEDTAX", Money},
               {"SALESTAX", Money},
               {"Taxable", String, 3},
               {"UOfM", String, 6},
               {"Factor", Double},
               {"BuffCost", Money},
               {"CANCELLED", Boolean},
               {"QtyRec", Double},
               {"QtyArrived", Double},
               {"PaidFor", Boolean},
               {"ForSample", Boolean},
               {"Dispatched", Boolean},
               {"CUTID", Double},
               {"TrackID", SmallInt},
               {"ParentRec", Double},
               {"PONumber", String, 8},
               {"POType", String, 1},
               {"PORecordNo", Double},
               {"RMARoll", String, 15},
               {"OldCost", Money},
               {"CostChange", Date},
           },
           {
               {"PK_RECID", {"RecID"}, true},
               {"FK_NUMBER", {"NUMBER"}},
               {"FK_ITEM", {"ITEM"}},
               // The line bought for one cut of an order line.
               {"FK_CUTID", {"CUTID"}},
           }});

    // Extra charges of a purchase order, such as freight.
    r.add({"IPDetExtra",
           {
               {"RecID", AutoInc},
               {"Number", String, 10},
               {"Descript", String, 32},
               {"Cost", Money},
               {"Taxable", String, 3},
               {"Acct", String, 40},
               {"Cancelled", Boolean},
               {"PaidFor", Boolean},
           },
           {{"PK_RECID", {"RecID"}, true}, {"FK_NUMBER", {"Number"}}}});

    // Purchase-order numbers typed by hand, kept so that none is typed twice.
    r.add({"PONOS", {{"PONO", String, 10}}, {{"PK_PONO", {"PONO"}, true}}});
}

ZARN_REGISTER_TABLES(declarePurchaseOrderTables)

} // namespace zarn::ip
