/*
 * Builds three received purchase orders that stock can be returned against: one for a single
 * customer's order, one shared by two customers' orders, and one for stock. AddDemoStockReturns
 * takes the document numbers first, then writes headers, lines, cuts, cost layers and roll
 * receipts in one transaction, and returns the numbers as keys. The helpers write a purchase order
 * header and a complete customer order; the purchase order lines are inserted in the main
 * function, which ties the two sides together by cut id. FindDemoStockReturns recovers the same
 * keys later from the database, starting from the note in each header's COMMENTS.
 */
#include "DemoStockReturns.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"

namespace zarn::tools {

namespace {

// Amounts are bound as db::Money rather than as a bare double.
QVariant money(double v)
{
    return QVariant::fromValue(db::Money::fromDouble(v));
}

// Pads a code to the 15 characters of the item key, blanks in front: LAM-OAK8 has 8 characters and
// gets 7.
QString stockItem(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

// These notes are also lookup keys. FindDemoStockReturns matches COMMENTS against the whole text,
// so each must stay different from the others, and a changed wording no longer finds orders
// written with the old one.
const QString kCustomerNote = QStringLiteral("Returnable: Tasman rolls for the Ruru lounge");
const QString kMultiNote = QStringLiteral("Returnable: rolls for two customers");
const QString kStockNote = QStringLiteral("Returnable: laminate in two deliveries and rolls");

// A received, posted purchase order header.
void receivedOrder(db::Connection &con, const QString &number, const QString &type, const QString &vendor,
                   const QString &poNumber, const QString &customer, double cost, const QString &note, const QDate &today)
{
    // Tax is 15 % of the cost, so 450.00 carries 67.50. The cost is the caller's figure and is not
    // added up from the lines, which are inserted separately.
    QVariantMap h{{"NUMBER", number},       {"TYPE", type},          {"ID", vendor},
                  {"DATE", today.addDays(-9)}, {"RequiredDate", today.addDays(-2)}, {"COST", money(cost)},
                  {"FEDTAX", money(cost * 0.15)}, {"POSTED", true},     {"PORECEIPT", true},
                  {"CLOSED", false},        {"APDOCKET", false},     {"CANCELED", false},
                  {"PRINTED", true},        {"GRPCUTS", true},       {"COMMENTS", note},
                  {"RaisedBy", QStringLiteral("ADMIN")}};
    // Only an order bought for a single customer order names it in the header. The multi order
    // names its customer orders on its lines instead, and the stock order has none, so for both
    // these three columns are left out of the insert.
    if (!poNumber.isEmpty()) {
        h.insert(QStringLiteral("PONUMBER"), poNumber);
        h.insert(QStringLiteral("POTYPE"), QStringLiteral("O"));
        h.insert(QStringLiteral("CUSTID"), customer);
    }
    orders::InsertRow(con, QStringLiteral("IP"), h);
}

// A customer order whose line already carries the received roll, its cut
// tied to the purchase-order line.
void orderWithRoll(db::Connection &con, const QString &number, const QString &customer, const char *roll, const char *desc,
                   double metres, double price, double cost, double cutID, const QDate &today)
{
    // The header totals are worked out from the order's one line. For 30 m at 129.00 the subtotal
    // is 3870.00 and the tax 580.50, and at a cost of 15.00 a metre the cost is 450.00, the same
    // as the purchase order it was bought on.
    orders::InsertRow(con, QStringLiteral("OE"),
                      {{"NUMBER", number}, {"TYPE", QStringLiteral("O")}, {"ID", customer}, {"SALESMAN", QStringLiteral("Hemi Walker")},
                       {"COSTCENTER", QStringLiteral("01")}, {"DATE", today.addDays(-12)}, {"TERMS", QStringLiteral("Cash on Completion")},
                       {"JOBNO", QString()}, {"SHIPTO1", QStringLiteral("14 Ruru Street")}, {"SHIPTO2", QStringLiteral("Christchurch")},
                       {"POSTED", true}, {"COMPLETE", false}, {"PRINTED", true}, {"CLOSED", false}, {"ONACCOUNT", false},
                       {"INTERNAL", false}, {"STOCKTRANS", false}, {"TAXINCL", false}, {"StockReturned", false},
                       {"SUBTOTAL", money(metres * price)}, {"FEDTAX", money(metres * price * 0.15)}, {"COST", money(metres * cost)}});
    // RECORDNO 1 is what the cut below names as ParentRec, and what the multi order's lines name
    // as PORecordNo. The three have to change together.
    orders::InsertRow(con, QStringLiteral("OEDet"),
                      {{"NUMBER", number}, {"TYPE", QStringLiteral("O")}, {"RECORDNO", 1}, {"ListOrder", 1}, {"ITEM", stockItem(roll)},
                       {"DESC", QLatin1String(desc)}, {"QTYSHIP", metres}, {"PRICE", money(price)}, {"EXTEND", money(metres * price)},
                       {"COST", money(cost)}, {"TAXABLE", QStringLiteral("S")}, {"TaxableBuy", QStringLiteral("S")},
                       {"POSTATUS", QStringLiteral("R")}});
    // The cut joins both sides: Number and ParentRec lead to the customer's order line, and CutID
    // equals the CUTID of the purchase order line that brought the roll in.
    orders::InsertRow(con, QStringLiteral("ItemCuts"),
                      {{"Type", QStringLiteral("O")}, {"LocnDesc", QStringLiteral("Lounge")}, {"Number", number}, {"Item", stockItem(roll)},
                       {"Quantity", metres}, {"ParentRec", 1.0}, {"CutID", cutID}});
}

} // namespace

// Needs the items, customers and default location of the demo to be there already. It does not
// look for an earlier run: a second call takes new numbers and writes a second set under the same
// notes.
DemoStockReturnsKeys AddDemoStockReturns(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    TSysNumbers numbers(sys);
    DemoStockReturnsKeys keys;
    // Each call takes a number for one purchase order, so the three calls below must stay
    // separate.
    const auto po = [&] { return NumberText(numbers.TakeSysNumber(QStringLiteral("IPPURCHORD"), 99999999), 10); };
    keys.customerPO = po();
    keys.multiPO = po();
    keys.stockPO = po();
    {
        // The numbering setting is changed only while the three order numbers are taken. The value
        // returned here goes back through RestoreDemoNumbering, so nothing between the two calls
        // may leave the block early.
        const QVariant manualNumbers = orders::UseDemoAutoNumbers(sys);
        keys.order = numbers.NextOrderNumber(8);
        // A has to be the lower of the two as text: FindDemoStockReturns tells them apart by
        // taking the smallest PONumber for A and the largest for B.
        keys.multiOrderA = numbers.NextOrderNumber(8);
        keys.multiOrderB = numbers.NextOrderNumber(8);
        orders::RestoreDemoNumbering(sys, manualNumbers);
    }
    const auto vendorOf = [&](const char *item) {
        return con.scalar(QStringLiteral("SELECT VENDOR FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), stockItem(item)}}).toString();
    };
    // Base of the cut ids, fixed rather than looked up. The customer's order uses 9201 and the two
    // orders of the multi purchase 9202 and 9203; a repeated id would tie a cut to the wrong
    // purchase line.
    const double cut = 9200;

    db::Transaction tx(con);
    // 3 rolls of 10 m of Tasman at 150.00 a roll for customer 1002's order;
    // the order line now carries the Tasman roll.
    receivedOrder(con, keys.customerPO, QStringLiteral("P"), vendorOf("TASMAN-SLATE"), keys.order, QStringLiteral("  1002"), 450.00,
                  kCustomerNote, today);
    // The purchase is in rolls and the order in metres: 3 rolls with a Factor of 10 are the 30 m
    // here, and 150.00 a roll is 15.00 a metre.
    orderWithRoll(con, keys.order, QStringLiteral("  1002"), "R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", 30, 129.00, 15.00,
                  cut + 1, today);
    // The line names the product, TASMAN-SLATE, while the customer's order carries the roll
    // R-TASMAN-01. CUTID is the link between them.
    orders::InsertRow(con, QStringLiteral("IPDet"),
                      {{"NUMBER", keys.customerPO}, {"TYPE", QStringLiteral("P")}, {"ITEM", stockItem("TASMAN-SLATE")},
                       {"DESC", QStringLiteral("Tasman Wool Twist 3.66m Slate")}, {"QTY", 3.0}, {"COST", money(150.00)},
                       {"EXTEND", money(450.00)}, {"FEDTAX", money(22.50)}, {"Taxable", QStringLiteral("S")},
                       {"UOfM", QStringLiteral("ROLL")}, {"Factor", 10.0}, {"BuffCost", money(157.50)}, {"CANCELLED", false},
                       {"PaidFor", false}, {"QtyArrived", 3.0}, {"CUTID", cut + 1}});

    // One multi order for two customers' orders, a roll on each.
    receivedOrder(con, keys.multiPO, QStringLiteral("M"), vendorOf("ASPEN-OAT"), QString(), QString(), 2 * 8 * 78.50, kMultiNote,
                  today);
    // order is a reference into keys, so the numbers must be taken before this point and keys must
    // outlive the array.
    const struct {
        const QString &order;
        const char *customer, *roll, *product, *desc;
        double cost;
    } multi[] = {{keys.multiOrderA, "  1003", "R-ASPEN-01", "ASPEN-OAT", "Aspen Wool Loop 3.66m Oatmeal", 78.50},
                 {keys.multiOrderB, "  1004", "R-VINOAK-01", "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", 31.00}};
    // Starts at 1 because that cut id is already used above; it is raised before use, so the loop
    // gives 2 and 3.
    int n = 1;
    for (const auto &m : multi) {
        ++n;
        // The selling price is 1.9 times the cost: 78.50 gives 149.15 and 31.00 gives 58.90.
        orderWithRoll(con, m.order, QLatin1String(m.customer), m.roll, m.desc, 8, m.cost * 1.9, m.cost, cut + n, today);
        // As the header names no order, each line carries its own: PONumber, POType and PORecordNo
        // point to the customer's order line, and CUTID to its cut. BuffCost is the cost plus 5 %.
        orders::InsertRow(con, QStringLiteral("IPDet"),
                          {{"NUMBER", keys.multiPO}, {"TYPE", QStringLiteral("M")}, {"ITEM", stockItem(m.product)},
                           {"DESC", QLatin1String(m.desc)}, {"QTY", 8.0}, {"COST", money(m.cost)}, {"EXTEND", money(8 * m.cost)},
                           {"Taxable", QStringLiteral("S")}, {"UOfM", QStringLiteral("MTR")}, {"Factor", 1.0},
                           {"BuffCost", money(m.cost * 1.05)}, {"CANCELLED", false}, {"PaidFor", false}, {"QtyArrived", 8.0},
                           {"CUTID", cut + n}, {"PONumber", m.order}, {"POType", QStringLiteral("O")}, {"PORecordNo", 1.0}});
    }

    // Laminate bought in two deliveries on one line, and two received rolls:
    // 10 m of the Aspen roll, and 40 m of the Tasman roll sold down since.
    receivedOrder(con, keys.stockPO, QString(), vendorOf("LAM-OAK8"), QString(), QString(), 12 * 42.00 + 10 * 78.50 + 40 * 66.00,
                  kStockNote, today);
    // The first of three lines on the stock order: 504.00 here, then 785.00 and 2640.00 for the
    // rolls, make the 3929.00 in its header.
    orders::InsertRow(con, QStringLiteral("IPDet"),
                      {{"NUMBER", keys.stockPO}, {"TYPE", QString()}, {"ITEM", stockItem("LAM-OAK8")},
                       {"DESC", QStringLiteral("Laminate 8mm Natural Oak 2.22m2 box")}, {"QTY", 12.0}, {"COST", money(42.00)},
                       {"EXTEND", money(504.00)}, {"Taxable", QStringLiteral("S")}, {"UOfM", QStringLiteral("BOX")},
                       {"Factor", 1.0}, {"BuffCost", money(44.10)}, {"CANCELLED", false}, {"PaidFor", false},
                       {"QtyArrived", 12.0}, {"ForSample", false}});
    // Reads back the id of the line just inserted, as the highest on this order. It has to run
    // before the rolls add further lines, or the cost layers would be tied to one of those.
    const int laminateLine = con.scalar(QStringLiteral("SELECT MAX(RecID) FROM IPDet WHERE NUMBER = :N"),
                                        {{QStringLiteral("N"), keys.stockPO}})
                                 .toInt();
    const QVariant loc = con.scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE"));
    // Two layers on the one purchase line, 5 received nine days ago and 7 four days ago. They add
    // up to the line's 12 and to the 12 added to both stock counts below.
    for (const auto &[qty, age] : {std::pair{5.0, 9}, std::pair{7.0, 4}})
        orders::InsertRow(con, QStringLiteral("ItemCost"),
                          {{"Item", stockItem("LAM-OAK8")}, {"Date", today.addDays(-age)}, {"Qty", qty}, {"UnitCost", money(42.00)},
                           {"UnitBuff", money(44.10)}, {"ItemLoc", loc}, {"IPDetID", laminateLine}});
    // The stock the layers hold.
    con.execute(QStringLiteral("UPDATE ITEM SET ONHAND = COALESCE(ONHAND, 0) + 12 WHERE ITEM = :I"),
                {{QStringLiteral("I"), stockItem("LAM-OAK8")}});
    // The item's total and the count at its location go up by the same amount, so they keep their
    // agreement. The location is the one the layers were given.
    con.execute(QStringLiteral("UPDATE ItemDet SET Onhand = COALESCE(Onhand, 0) + 12 WHERE Item = :I AND ItemLoc = :L"),
                {{QStringLiteral("I"), stockItem("LAM-OAK8")}, {QStringLiteral("L"), loc}});
    const struct {
        const char *product, *roll, *desc;
        double qty, cost;
    } rolls[] = {{"ASPEN-OAT", "R-ASPEN-01", "Aspen Wool Loop 3.66m Oatmeal", 10, 78.50},
                 {"TASMAN-SLATE", "R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", 40, 66.00}};
    // Unlike the laminate, the rolls get no cost layer and no change to their stock count here:
    // just a purchase line and a receipt.
    for (const auto &r : rolls) {
        orders::InsertRow(con, QStringLiteral("IPDet"),
                          {{"NUMBER", keys.stockPO}, {"TYPE", QString()}, {"ITEM", stockItem(r.product)}, {"DESC", QLatin1String(r.desc)},
                           {"QTY", r.qty}, {"COST", money(r.cost)}, {"EXTEND", money(r.qty * r.cost)}, {"Taxable", QStringLiteral("S")},
                           {"UOfM", QStringLiteral("MTR")}, {"Factor", 1.0}, {"BuffCost", money(r.cost * 1.05)}, {"CANCELLED", false},
                           {"PaidFor", false}, {"QtyArrived", r.qty}, {"ForSample", false}});
        // Read again on each pass, straight after the insert, so that each receipt gets its own
        // line's id.
        const int line = con.scalar(QStringLiteral("SELECT MAX(RecID) FROM IPDet WHERE NUMBER = :N"), {{QStringLiteral("N"), keys.stockPO}})
                             .toInt();
        // The purchase line holds the product code, so this row is where the roll's own code meets
        // the line it came in on.
        orders::InsertRow(con, QStringLiteral("Receipted"),
                          {{"Item", stockItem(r.roll)}, {"PONumber", keys.stockPO}, {"Qty", r.qty}, {"IPDetID", line},
                           {"Receipted", today}});
    }
    tx.commit();
    return keys;
}

// Reads the keys back without writing anything. The purchase order numbers must be found first,
// since the customer order numbers are looked up through them.
DemoStockReturnsKeys FindDemoStockReturns(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    DemoStockReturnsKeys keys;
    const auto number = [&](const QString &note) {
        // Gives an empty string when no order has the note. The query has no ORDER BY, so a note
        // should stand on one order only.
        return con.scalar(QStringLiteral("SELECT NUMBER FROM IP WHERE COMMENTS = :C"), {{QStringLiteral("C"), note}}).toString();
    };
    keys.customerPO = number(kCustomerNote);
    keys.multiPO = number(kMultiNote);
    keys.stockPO = number(kStockNote);
    // The single customer's order is named in the purchase order header, where receivedOrder put
    // it.
    keys.order = con.scalar(QStringLiteral("SELECT PONUMBER FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), keys.customerPO}}).toString();
    // The two lines of the multi order name one customer order each, so the smallest and largest
    // PONumber are the two orders, compared as text.
    keys.multiOrderA = con.scalar(QStringLiteral("SELECT MIN(PONumber) FROM IPDet WHERE NUMBER = :N"), {{QStringLiteral("N"), keys.multiPO}})
                           .toString();
    keys.multiOrderB = con.scalar(QStringLiteral("SELECT MAX(PONumber) FROM IPDet WHERE NUMBER = :N"), {{QStringLiteral("N"), keys.multiPO}})
                           .toString();
    return keys;
}

} // namespace zarn::tools
