/*
 * Writes a small set of linked customer orders, purchase orders and receipts, each purchase order
 * in a different state: part received, received for two orders, cancelled, closed and docketed, or
 * still waiting. The helpers each insert one row, and AddDemoPurchaseReports ties the rows
 * together by document number and line record number. Nothing here checks those links or the
 * quantities, so a number changed in one call must be changed in its partners too. The numbers are
 * fixed, and they are returned to the caller as keys.
 */
#include "DemoPurchaseReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/orders/DemoDocuments.h"

namespace zarn::tools {

namespace {

QVariant purchaseMoney(double v)
{
    return QVariant::fromValue(db::Money::fromDouble(v));
}

QString purchaseItem(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

// The table name is spliced into the SQL, since a parameter cannot stand for one, so pass literals
// only. MIN settles on one ID when several rows share the company name; with no match the result
// is an empty string.
QString idOf(db::Connection &con, const char *table, const char *company)
{
    return con.scalar(QStringLiteral("SELECT MIN(ID) FROM %1 WHERE COMPANY = :C").arg(QLatin1String(table)),
                      {{QStringLiteral("C"), QLatin1String(company)}})
        .toString();
}

// Filled by position in the calls below, so the order of the members matters. `number` is the
// purchase order's own number, while `poNumber` is the customer order it was raised for.
struct TOrder {
    QString number, type, vendor, poNumber, customer;
    QDate date, required;
    double cost = 0;
    bool received = true, closed = false, docketed = false, cancelled = false;
};

void purchaseOrder(db::Connection &con, const TOrder &o)
{
    // FEDTAX is 15 % of the cost: 30 m at 66.00 costs 1980.00 and carries 297.00.
    QVariantMap h{{"NUMBER", o.number},      {"ID", o.vendor},          {"DATE", o.date},
                  {"RequiredDate", o.required}, {"COST", purchaseMoney(o.cost)}, {"FEDTAX", purchaseMoney(o.cost * 0.15)},
                  {"POSTED", true},          {"PORECEIPT", o.received}, {"CLOSED", o.closed},
                  {"APDOCKET", o.docketed},  {"CANCELED", o.cancelled}, {"PRINTED", true},
                  {"GRPCUTS", false},        {"RaisedBy", QStringLiteral("ADMIN")}};
    // TYPE is left out of the row altogether when empty, as it is for the stock order; the others
    // pass "P" or "M".
    if (!o.type.isEmpty())
        h.insert(QStringLiteral("TYPE"), o.type);
    // The customer's order number, its type and the customer go in together or not at all. The
    // multi order leaves them out because its lines name the orders instead.
    if (!o.poNumber.isEmpty()) {
        h.insert(QStringLiteral("PONUMBER"), o.poNumber);
        h.insert(QStringLiteral("POTYPE"), QStringLiteral("O"));
        h.insert(QStringLiteral("CUSTID"), o.customer);
    }
    orders::InsertRow(con, QStringLiteral("IP"), h);
}

// `received` holds the quantity of a part receipt. The calls below pass a null both for a line
// received in full and for one still waiting, so QtyRec alone does not tell those two apart.
void poLine(db::Connection &con, const QString &po, const char *code, const char *desc, double qty, double cost,
            const QVariant &received, const QVariantMap &more = {})
{
    QVariantMap l{{"NUMBER", po},       {"ITEM", purchaseItem(code)},          {"DESC", QLatin1String(desc)},
                  {"QTY", qty},         {"COST", purchaseMoney(cost)},         {"EXTEND", purchaseMoney(qty * cost)},
                  {"FEDTAX", purchaseMoney(qty * cost * 0.15)}, {"UOfM", QStringLiteral("MTR")}, {"Factor", 1.0},
                  {"CANCELLED", false}, {"QtyRec", received}};
    // Merged last, so a key in `more` would replace the standard value of the same name.
    for (auto it = more.begin(); it != more.end(); ++it)
        l.insert(it.key(), it.value());
    orders::InsertRow(con, QStringLiteral("IPDet"), l);
}

void receipt(db::Connection &con, const QString &po, const char *code, double qty, const QDate &day,
             const QString &oeNumber = {}, double record = 0)
{
    // Shaped as the receipt wizard writes them in a shop of one location;
    // the labels went out with the goods.
    QVariantMap r{{"Item", purchaseItem(code)}, {"PONumber", po}, {"Qty", qty}, {"Receipted", day}, {"LABELPRNT", true},
                  {"ItemLoc", 0}, {"OENumber", oeNumber}, {"OEType", oeNumber.isEmpty() ? QString() : QStringLiteral("O")}};
    // The record number means something only beside an order number, so without one the column is
    // left out and `record` is ignored.
    if (!oeNumber.isEmpty())
        r.insert(QStringLiteral("OERecordNo"), record);
    orders::InsertRow(con, QStringLiteral("Receipted"), r);
}

void order(db::Connection &con, const QString &number, const QString &customer, const char *salesman, const QDate &date,
           const QStringList &layAddress = {})
{
    QVariantMap h{{"NUMBER", number},  {"TYPE", QStringLiteral("O")}, {"ID", customer},
                  {"SALESMAN", QLatin1String(salesman)}, {"DATE", date}, {"JOBNO", QString()},
                  {"POSTED", false},   {"PRINTED", true},             {"CLOSED", false}};
    // The address lines fill SHIPTO1, SHIPTO2 and so on in list order; an empty list leaves those
    // columns out.
    for (int i = 0; i < layAddress.size(); ++i)
        h.insert(QStringLiteral("SHIPTO%1").arg(i + 1), layAddress[i]);
    orders::InsertRow(con, QStringLiteral("OE"), h);
}

// `record` is both the line's identity and its place in the list. Purchase lines, receipts and
// cuts refer back to it, which is why they pass 1. The status is "R" on the lines whose goods have
// begun to arrive and "Z" on the one still waiting.
void orderLine(db::Connection &con, const QString &number, double record, const char *code, const char *desc, double qty,
               const QString &po, const char *status)
{
    orders::InsertRow(con, QStringLiteral("OEDet"),
                      {{"NUMBER", number}, {"TYPE", QStringLiteral("O")}, {"RECORDNO", record}, {"ListOrder", record},
                       {"ITEM", purchaseItem(code)}, {"DESC", QLatin1String(desc)}, {"QTYSHIP", qty}, {"PONUMBER", po},
                       {"POSTATUS", QLatin1String(status)}});
}

} // namespace

DemoPurchaseReportKeys AddDemoPurchaseReports(db::Connection &con, const QDate &today)
{
    DemoPurchaseReportKeys k;
    // The two kinds of number are padded to different widths, 10 for purchase orders and 8 for
    // customer orders, so one must not be built with the other's helper.
    const auto po = [](int n) { return RightJustify(QString::number(n), 10); };
    const auto doc = [](int n) { return RightJustify(QString::number(n), 8); };
    k.stockPO = po(4931);
    k.customerPO = po(4932);
    k.multiPO = po(4933);
    k.cancelledPO = po(4934);
    k.closedPO = po(4935);
    k.awaitingPO = po(4936);
    k.order = doc(8931);
    k.multiOrder = doc(8932);
    k.awaitingOrder = doc(8933);
    // Within the reports' default range, the first of the month to today.
    const QDate monthStart(today.year(), today.month(), 1);
    // On the 20th, back(6) is the 14th; on the 3rd it would fall in the month before, so it
    // becomes the 1st. Early in the month several of these dates therefore coincide.
    const auto back = [&](int days) { return std::max(today.addDays(-days), monthStart); };
    const QString tasman = idOf(con, "VEND", "Tasman Carpet Mills Ltd");
    const QString southern = idOf(con, "VEND", "Southern Cross Flooring Ltd");
    const QString mcallister = idOf(con, "CUST", "McAllister");
    const QString parata = idOf(con, "CUST", "Parata");
    const QString raman = idOf(con, "CUST", "Raman");

    // The salespeople's departments, as the department pick lists them.
    for (const char *dept : {"Flooring", "Windows"})
        if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE DEPARTMENT = :D"), {{QStringLiteral("D"), QLatin1String(dept)}})
                .toInt() == 0)
            orders::InsertRow(con, QStringLiteral("DEPT"), {{"DEPARTMENT", QLatin1String(dept)}});

    // A stock order: 30 m ordered, 12 m in today.
    purchaseOrder(con, {k.stockPO, {}, tasman, {}, {}, back(6), today.addDays(7), 30 * 66.0});
    // The 12 m here and the 12 m of the receipt below are the same goods, and 18 m stay on order.
    poLine(con, k.stockPO, "R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", 30, 66, 12.0);
    receipt(con, k.stockPO, "R-TASMAN-01", 12, today);

    // A customer order's purchase order: 20 m ordered, 8 m in today; its
    // cost was raised from 64.00 after ordering.
    order(con, k.order, mcallister, "Hemi Walker", back(8), {QStringLiteral("14 Ardmore Road"), QStringLiteral("Ponsonby")});
    // The order line and the purchase line carry different item codes, so what joins them is the
    // purchase order number here and the order number with record 1 there.
    orderLine(con, k.order, 1, "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", 20, k.customerPO, "R");
    purchaseOrder(con, {k.customerPO, QStringLiteral("P"), tasman, k.order, mcallister, back(5), today.addDays(5), 20 * 66.0});
    // COST holds the new 66.00, OldCost the earlier 64.00, and the change is dated after the order
    // itself except where back() stops both at the 1st.
    poLine(con, k.customerPO, "R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", 20, 66, 8.0,
           {{"OldCost", purchaseMoney(64)}, {"CostChange", back(1)}, {"PONumber", k.order}, {"POType", QStringLiteral("O")},
            {"PORecordNo", 1.0}});
    receipt(con, k.customerPO, "R-TASMAN-01", 8, today);

    // A multi order for two customers' orders: one line in full, one in part.
    order(con, k.multiOrder, raman, "Mei Lin Chen", back(7));
    orderLine(con, k.multiOrder, 1, "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", 6, k.multiPO, "R");
    // The header's 16 m are the two lines below added up, 10 + 6, which makes 1056.00.
    purchaseOrder(con, {k.multiPO, QStringLiteral("M"), southern, {}, {}, back(4), today.addDays(3), 16 * 66.0});
    poLine(con, k.multiPO, "R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", 10, 66, QVariant(),
           {{"PONumber", k.order}, {"POType", QStringLiteral("O")}, {"PORecordNo", 1.0}});
    // 2.5 m of 6 m are in, so this line keeps 3.5 m open while the one above is complete.
    poLine(con, k.multiPO, "R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", 6, 66, 2.5,
           {{"PONumber", k.multiOrder}, {"POType", QStringLiteral("O")}, {"PORecordNo", 1.0}});
    // These receipts name the customer order and its line, because the purchase order alone would
    // not say which of the two orders the goods are for.
    receipt(con, k.multiPO, "R-TASMAN-01", 10, today, k.order, 1);
    receipt(con, k.multiPO, "R-TASMAN-01", 2.5, today, k.multiOrder, 1);

    // Cancelled with the reason the customer gave.
    purchaseOrder(con, {k.cancelledPO, QStringLiteral("P"), southern, k.multiOrder, raman, back(3), today.addDays(9), 400, false,
                        false, false, true});
    // The cancelled order has a header but no lines; this row adds the reason, and finds its
    // documents through the customer, the order number (INV) and the purchase order number (PO).
    orders::InsertRow(con, QStringLiteral("OEIPCancel"),
                      {{"ID", raman}, {"INV", k.multiOrder}, {"PO", k.cancelledPO},
                       {"DATE", QDateTime(back(1), QTime(11, 20))}, {"USER", QStringLiteral("ADMIN")},
                       {"REASON", QStringLiteral("The customer chose a wool berber from the sample library instead of the "
                                                 "twist; the mill confirmed by phone that nothing had been cut or dispatched, "
                                                 "so the order was withdrawn.")}});

    // Received, closed and docketed in payables: listed by none of the open reports.
    purchaseOrder(con, {k.closedPO, {}, tasman, {}, {}, back(9), back(2), 5 * 66.0, true, true, true});
    poLine(con, k.closedPO, "R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", 5, 66, QVariant());

    // A customer order's line waiting on its order, due today, with its cuts
    // and instructions for the mill.
    order(con, k.awaitingOrder, parata, "Mei Lin Chen", back(2),
          {QStringLiteral("Parata Holiday Home"), QStringLiteral("22 Beach Road"), QStringLiteral("Piha"),
           QStringLiteral("Key under the mat")});
    orderLine(con, k.awaitingOrder, 1, "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", 18.5, k.awaitingPO, "Z");
    // Not received, unlike the default in TOrder, and required today, which is what makes it due.
    purchaseOrder(con, {k.awaitingPO, QStringLiteral("P"), tasman, k.awaitingOrder, parata, back(2), today, 18.5 * 66.0, false});
    poLine(con, k.awaitingPO, "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", 18.5, 66, QVariant(),
           {{"PONumber", k.awaitingOrder}, {"POType", QStringLiteral("O")}, {"PORecordNo", 1.0}});
    // The three rooms the line is cut for; together they are the line.
    double cutId = 9291;
    for (const auto &[length, room] : {std::pair{4.2, "Lounge"}, std::pair{6.1, "Hall"}, std::pair{8.2, "Main bedroom"}})
        orders::InsertRow(con, QStringLiteral("ItemCuts"),
                          {{"TYPE", QStringLiteral("O")}, {"NUMBER", k.awaitingOrder}, {"ITEM", purchaseItem("TASMAN-SLATE")},
                           {"QUANTITY", length}, {"PARENTREC", 1.0}, {"CUTID", cutId++}, {"TrackID", 0},
                           {"LocnDesc", QLatin1String(room)}});
    // Tied to the same order line by number, item and PARENTREC; the line break inside PODESC
    // separates the two instructions.
    orders::InsertRow(con, QStringLiteral("OEDTNote"),
                      {{"TYPE", QStringLiteral("O")}, {"NUMBER", k.awaitingOrder}, {"ITEM", purchaseItem("TASMAN-SLATE")},
                       {"PARENTREC", 1.0},
                       {"PODESC", QStringLiteral("Pile towards the lounge window.\nDeliver before 10am, side gate.")}});
    return k;
}

} // namespace zarn::tools
