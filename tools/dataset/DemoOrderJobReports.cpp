/*
 * Writes the rows that order and job reports need straight into the tables, in one transaction: a
 * deleted invoice's record, two lost jobs, two linked quotes, an invoice laid by two contractors
 * and a required date on a posted invoice. Customers, status, items and contractors are looked up
 * in the data already there, so the other demo rows must exist first. Where a lookup finds no item
 * or too few contractors, the rows that depend on it are left out and the rest still goes in.
 */
#include "DemoOrderJobReports.h"

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

void AddDemoOrderJobReports(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    db::Transaction tx(con);
    // Only the record of the deletion is written; no OE row is added under this number.
    con.execute(QStringLiteral("INSERT INTO DelInvoices (NUMBER, TYPE, [USER], [DATE], REASON) VALUES (:N, 'I', 'ADMIN', :D, :R)"),
                {{QStringLiteral("N"), QLatin1String(kDemoKilledInvoice)},
                 {QStringLiteral("D"), today},
                 {QStringLiteral("R"), QLatin1String(kDemoKillReason)}});
    // Jobs of their own numbers, so that no document's job gains a status.
    const struct {
        // The job numbers carry their two leading blanks already, as they are bound without
        // further padding.
        const char *job, *competitor;
        // One job is lost today and the other on the last day of the previous month, found by
        // stepping back a day from the first of this month: 15 May gives 30 April, and 1 January
        // gives 31 December of the year before. A report by month thus has one in each period on
        // whatever day the demo is made.
        QDate lost;
        double value;
    } lost[] = {{"  7191", kDemoLostThisMonth, today, 2450.00},
                {"  7192", kDemoLostLastMonth, QDate(today.year(), today.month(), 1).addDays(-1), 1180.00}};
    for (const auto &l : lost)
        con.execute(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, LSTATUS, COMPETITOR, JVALUE) VALUES (:J, :L, :C, :V)"),
                    {{QStringLiteral("J"), QLatin1String(l.job)},
                     {QStringLiteral("L"), l.lost},
                     {QStringLiteral("C"), QLatin1String(l.competitor)},
                     {QStringLiteral("V"), QVariant::fromValue(db::Money::fromDouble(l.value))}});
    // Two customers that have documents already, so that no idle customer
    // gains one.
    const QString from = con.scalar(QStringLiteral("SELECT MIN(ID) FROM OE WHERE TYPE = 'Q'")).toString();
    // Excluding the first customer keeps the two quotes on different customers. If no other
    // customer has a document, MAX gives null and this becomes an empty string.
    const QString into = con.scalar(QStringLiteral("SELECT MAX(ID) FROM OE WHERE TYPE IN ('Q', 'O', 'I') AND ID <> :F"),
                                    {{QStringLiteral("F"), from}})
                             .toString();
    // Taken from the shop's own status table, so the quotes carry a code that exists there.
    const QString status = con.scalar(QStringLiteral("SELECT MIN(STATUSCODE) FROM OESTATUS WHERE STATUSCODE <> 'W'")).toString();
    const auto money = [](double v) { return QVariant::fromValue(db::Money::fromDouble(v)); };
    // Empty when there is no item of this type; the quotes are then written as headers without
    // lines.
    const QString roll = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 1")).toString();
    // One line of the whole amount each, so that the totals are the lines'.
    const auto line = [&](const char *type, const char *number, int record, const QString &item, const QVariant &vendor,
                          double price, double cost) {
        // The record number also serves as the list order, so it must differ between lines of one
        // document. With a quantity of 1, the price is also the extended amount, and both cost
        // columns take the same figure.
        con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], ParentVend, QtyOrder, "
                                   "QtyShip, Price, Extend, Cost, SalesCost, Taxable, TaxableBuy) VALUES (:Y, :N, :R, :R, :I, "
                                   "'Laying and carpet', :V, 1, 1, :P, :P, :K, :K, 'S', 'S')"),
                    {{QStringLiteral("Y"), QLatin1String(type)},
                     {QStringLiteral("N"), QLatin1String(number)},
                     {QStringLiteral("R"), record},
                     {QStringLiteral("I"), item},
                     {QStringLiteral("V"), vendor},
                     {QStringLiteral("P"), money(price)},
                     {QStringLiteral("K"), money(cost)}});
    };
    const struct {
        const char *number;
        QString customer;
        // Goes into NUMBERTO: the carried quote names the open one as its successor, while the
        // open quote's is empty because it leads nowhere further.
        const char *to;
        double price, cost;
    } quotes[] = {{kDemoCarriedQuote, from, kDemoOpenQuote, 1840.00, 1100.00}, {kDemoOpenQuote, into, "", 1920.00, 1150.00}};
    for (const auto &q : quotes) {
        // Tax is 15 per cent on top of the subtotal: 1840.00 gives 276.00 and 1920.00 gives
        // 288.00. The subtotal and cost are those of the single line added below, so header and
        // line agree.
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, STATUS, NUMBERTO, SUBTOTAL, FEDTAX, COST, "
                                   "SALESCOST, PRINTED, POSTED, COMPLETE, CLOSED, ONACCOUNT, INTERNAL, STOCKTRANS, TAXINCL) "
                                   "VALUES ('Q', :N, :C, :D, 'Hemi Walker', :S, :T, :P, :Z, :K, :K, FALSE, FALSE, FALSE, FALSE, "
                                   "FALSE, FALSE, FALSE, FALSE)"),
                    {{QStringLiteral("N"), QLatin1String(q.number)},
                     {QStringLiteral("C"), q.customer},
                     {QStringLiteral("D"), today},
                     {QStringLiteral("S"), status},
                     {QStringLiteral("T"), QLatin1String(q.to)},
                     {QStringLiteral("P"), QVariant::fromValue(db::Money::fromDouble(q.price))},
                     {QStringLiteral("Z"), money(q.price * 0.15)},
                     {QStringLiteral("K"), money(q.cost)}});
        if (!roll.isEmpty())
            line("Q", q.number, 1, roll, QVariant(), q.price, q.cost);
    }
    // Dated with the oldest demo documents, so that no report of this month
    // or year counts it, and not complete, so that no posting takes it; laid
    // and required today.
    const QString laying = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 3")).toString();
    // Two contractors are wanted so that the invoice's lines belong to different layers; the loop
    // stops once it has them.
    QStringList layers;
    db::Query vendors(conPtr, QStringLiteral("SELECT ID FROM VEND WHERE CONTRACTOR = TRUE AND Inactive = FALSE ORDER BY ID"));
    vendors.open();
    for (; !vendors.eof() && layers.size() < 2; vendors.next())
        layers << vendors[QStringLiteral("ID")].asString();
    vendors.close();
    // With fewer than two active contractors, or no laying item, the invoice is skipped
    // altogether, which also keeps the layers[1] access below within the list.
    if (!laying.isEmpty() && layers.size() == 2) {
        // The header's amounts are fixed and must match the two lines below: 300.00 + 300.00 makes
        // the subtotal of 600.00, 250.00 + 170.00 makes the cost of 420.00, and 90.00 is 15 per
        // cent tax. A change to a line has to be repeated here.
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], LAYDATE, REQDDATE, SALESMAN, SUBTOTAL, FEDTAX, COST, "
                                   "SALESCOST, PRINTED, POSTED, COMPLETE, CLOSED, ONACCOUNT, INTERNAL, STOCKTRANS, TAXINCL) VALUES ('I', :N, "
                                   ":C, :D, :L, :L, 'Hemi Walker', :S, :T, :K, :K, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, "
                                   "FALSE)"),
                    {{QStringLiteral("N"), QLatin1String(kDemoLaidInvoice)},
                     {QStringLiteral("C"), into},
                     {QStringLiteral("D"), today.addDays(-400)},
                     {QStringLiteral("L"), today},
                     {QStringLiteral("S"), QVariant::fromValue(db::Money::fromDouble(600.00))},
                     {QStringLiteral("T"), QVariant::fromValue(db::Money::fromDouble(90.00))},
                     {QStringLiteral("K"), QVariant::fromValue(db::Money::fromDouble(420.00))}});
        // Both lines sell at the same price but cost differently, leaving 50.00 on the first
        // contractor and 130.00 on the second, so figures per layer can be told apart.
        line("I", kDemoLaidInvoice, 1, laying, layers[0], 300.00, 250.00);
        line("I", kDemoLaidInvoice, 2, laying, layers[1], 300.00, 170.00);
    }
    // The survey's call list: a posted invoice of a contractor's laying, required today.
    con.execute(QStringLiteral("UPDATE OE SET REQDDATE = :D WHERE TYPE = 'I' AND NUMBER = :N AND POSTED = TRUE"),
                {{QStringLiteral("D"), today}, {QStringLiteral("N"), QLatin1String(kDemoSurveyInvoice)}});
    // The update above may match no posted invoice; that is no error, and everything before it is
    // still committed.
    tx.commit();
}

} // namespace zarn::tools
