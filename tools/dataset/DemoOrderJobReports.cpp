#include "DemoOrderJobReports.h"

#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

void AddDemoOrderJobReports(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO DelInvoices (NUMBER, TYPE, [USER], [DATE], REASON) VALUES (:N, 'I', 'ADMIN', :D, :R)"),
                {{QStringLiteral("N"), QLatin1String(kDemoKilledInvoice)},
                 {QStringLiteral("D"), today},
                 {QStringLiteral("R"), QLatin1String(kDemoKillReason)}});
    // Jobs of their own numbers, so that no document's job gains a status.
    const struct {
        const char *job, *competitor;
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
    const QString from = con.scalar(QStringLiteral("SELECT MIN(ID) FROM CUST")).toString();
    const QString into = con.scalar(QStringLiteral("SELECT MAX(ID) FROM CUST")).toString();
    const QString status = con.scalar(QStringLiteral("SELECT MIN(STATUSCODE) FROM OESTATUS WHERE STATUSCODE <> 'W'")).toString();
    const QVariant zero = QVariant::fromValue(db::Money(0));
    const struct {
        const char *number;
        QString customer;
        const char *to;
        double price, cost;
    } quotes[] = {{kDemoCarriedQuote, from, kDemoOpenQuote, 1840.00, 1100.00}, {kDemoOpenQuote, into, "", 1920.00, 1150.00}};
    for (const auto &q : quotes)
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, STATUS, NUMBERTO, SUBTOTAL, FEDTAX, COST, "
                                   "SALESCOST, PRINTED, POSTED) VALUES ('Q', :N, :C, :D, 'Hemi Walker', :S, :T, :P, :Z, :K, :K, "
                                   "FALSE, FALSE)"),
                    {{QStringLiteral("N"), QLatin1String(q.number)},
                     {QStringLiteral("C"), q.customer},
                     {QStringLiteral("D"), today},
                     {QStringLiteral("S"), status},
                     {QStringLiteral("T"), QLatin1String(q.to)},
                     {QStringLiteral("P"), QVariant::fromValue(db::Money::fromDouble(q.price))},
                     {QStringLiteral("Z"), zero},
                     {QStringLiteral("K"), QVariant::fromValue(db::Money::fromDouble(q.cost))}});
    // Dated with the oldest demo documents, so that no report of this month
    // or year counts it, and not complete, so that no posting takes it; laid
    // and required today.
    const QString laying = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 3")).toString();
    QStringList layers;
    db::Query vendors(conPtr, QStringLiteral("SELECT ID FROM VEND WHERE CONTRACTOR = TRUE AND Inactive = FALSE ORDER BY ID"));
    vendors.open();
    for (; !vendors.eof() && layers.size() < 2; vendors.next())
        layers << vendors[QStringLiteral("ID")].asString();
    vendors.close();
    if (!laying.isEmpty() && layers.size() == 2) {
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], LAYDATE, REQDDATE, SALESMAN, SUBTOTAL, FEDTAX, COST, "
                                   "SALESCOST, PRINTED, POSTED, COMPLETE) VALUES ('I', :N, :C, :D, :L, :L, 'Hemi Walker', "
                                   ":S, :T, :K, :K, FALSE, FALSE, FALSE)"),
                    {{QStringLiteral("N"), QLatin1String(kDemoLaidInvoice)},
                     {QStringLiteral("C"), into},
                     {QStringLiteral("D"), today.addDays(-400)},
                     {QStringLiteral("L"), today},
                     {QStringLiteral("S"), QVariant::fromValue(db::Money::fromDouble(600.00))},
                     {QStringLiteral("T"), QVariant::fromValue(db::Money::fromDouble(90.00))},
                     {QStringLiteral("K"), QVariant::fromValue(db::Money::fromDouble(420.00))}});
        const std::pair<int, double> lines[] = {{0, 250.00}, {1, 170.00}};
        int record = 0;
        for (const auto &[layer, cost] : lines) {
            ++record;
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], ParentVend, QtyShip, "
                                       "QtyOrder, Cost, SalesCost, Extend, Taxable) VALUES ('I', :N, :R, :R, :I, 'Laying', :V, 1, 1, "
                                       ":K, :K, :E, 'S')"),
                        {{QStringLiteral("N"), QLatin1String(kDemoLaidInvoice)},
                         {QStringLiteral("R"), record},
                         {QStringLiteral("I"), laying},
                         {QStringLiteral("V"), layers[layer]},
                         {QStringLiteral("K"), QVariant::fromValue(db::Money::fromDouble(cost))},
                         {QStringLiteral("E"), QVariant::fromValue(db::Money::fromDouble(300.00))}});
        }
    }
    tx.commit();
}

} // namespace zarn::tools
