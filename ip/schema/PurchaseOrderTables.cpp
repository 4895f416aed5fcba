// Purchase-order headers, lines and extra charges, and the register of purchase-order numbers typed by
// hand.

#include "zarn/db/Schema.h"
#include "zarn/sqlstatements/IPStates.h"

using namespace Qt::StringLiterals;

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
        out.append({sqlstatements::IPStateIndex(state), {u"ID"_s, u"TYPE"_s, u"DATE"_s}, false, {u"TYPE"_s, u"DATE"_s},
                    sqlstatements::IPStateCondition(state)});
    }
    return out;
}

static void declarePurchaseOrderTables(SchemaRegistry &r)
{
    // NUMBER is right-justified in its 10 characters; TYPE is "P" (for one
    // order document), "M" (several) or empty (stock).
    r.add({u"IP"_s,
           {
               {u"NUMBER"_s, String, 10},
               {u"ID"_s, String, 6},
               {u"TYPE"_s, String, 1},
               {u"PONUMBER"_s, String, 8},
               {u"POTYPE"_s, String, 1},
               {u"CUSTID"_s, String, 6},
               {u"DATE"_s, Date},
               {u"RequiredDate"_s, Date},
               {u"COST"_s, Money},
               {u"FEDTAX"_s, Money},
               {u"SALESTAX"_s, Money},
               {u"TAXAUTH"_s, String, 15},
               {u"POSTED"_s, Boolean},
               {u"PORECEIPT"_s, Boolean},
               {u"CLOSED"_s, Boolean},
               {u"APDOCKET"_s, Boolean},
               {u"CANCELED"_s, Boolean},
               {u"PRINTED"_s, Boolean},
               {u"SHOWDOC"_s, Boolean},
               {u"GRPCUTS"_s, Boolean},
               {u"COMMENTS"_s, Memo},
               {u"RaisedBy"_s, String, 10},
               {u"DispatchDate"_s, Date},
               {u"ExactDispatchDate"_s, Boolean},
               {u"DispatchMethod"_s, Integer},
               {u"ShipMode"_s, SmallInt},
               {u"WareHouseID"_s, Integer},
               {u"RMA"_s, Boolean},
               {u"RMAPONo"_s, String, 10},
           },
           QList<IndexDef>{
               {u"PK_NUMBER"_s, {u"NUMBER"_s}, true},
               {u"FK_PONUMBER_POTYPE"_s, {u"PONUMBER"_s, u"POTYPE"_s}},
           } + stateIndexes()});

    // Lines of a purchase order. QtyRec is empty until the first receipt and
    // again once the line is fully received.
    r.add({u"IPDet"_s,
           {
               {u"RecID"_s, AutoInc},
               {u"NUMBER"_s, String, 10},
               {u"TYPE"_s, String, 1},
               {u"ITEM"_s, String, 15},
               {u"DESC"_s, String, 35},
               {u"QTY"_s, Double},
               {u"COST"_s, Money},
               {u"EXTEND"_s, Money},
               {u"FEDTAX"_s, Money},
               {u"SALESTAX"_s, Money},
               {u"Taxable"_s, String, 3},
               {u"UOfM"_s, String, 6},
               {u"Factor"_s, Double},
               {u"BuffCost"_s, Money},
               {u"CANCELLED"_s, Boolean},
               {u"QtyRec"_s, Double},
               {u"QtyArrived"_s, Double},
               {u"PaidFor"_s, Boolean},
               {u"ForSample"_s, Boolean},
               {u"Dispatched"_s, Boolean},
               {u"CUTID"_s, Double},
               {u"TrackID"_s, SmallInt},
               {u"ParentRec"_s, Double},
               {u"PONumber"_s, String, 8},
               {u"POType"_s, String, 1},
               {u"PORecordNo"_s, Double},
               {u"RMARoll"_s, String, 15},
               {u"OldCost"_s, Money},
               {u"CostChange"_s, Date},
           },
           {
               {u"PK_RECID"_s, {u"RecID"_s}, true},
               {u"FK_NUMBER"_s, {u"NUMBER"_s}},
               {u"FK_ITEM"_s, {u"ITEM"_s}},
               // The line bought for one cut of an order line.
               {u"FK_CUTID"_s, {u"CUTID"_s}},
           }});

    // Extra charges of a purchase order, such as freight.
    r.add({u"IPDetExtra"_s,
           {
               {u"RecID"_s, AutoInc},
               {u"Number"_s, String, 10},
               {u"Descript"_s, String, 32},
               {u"Cost"_s, Money},
               {u"Taxable"_s, String, 3},
               {u"Acct"_s, String, 40},
               {u"Cancelled"_s, Boolean},
               {u"PaidFor"_s, Boolean},
           },
           {{u"PK_RECID"_s, {u"RecID"_s}, true}, {u"FK_NUMBER"_s, {u"Number"_s}}}});

    // Purchase-order numbers typed by hand, kept so that none is typed twice.
    r.add({u"PONOS"_s, {{u"PONO"_s, String, 10}}, {{u"PK_PONO"_s, {u"PONO"_s}, true}}});
}

ZARN_REGISTER_TABLES(declarePurchaseOrderTables)

} // namespace zarn::ip
