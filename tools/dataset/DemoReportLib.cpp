#include "DemoReportLib.h"

#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QVariant reportMoney(double v)
{
    return QVariant::fromValue(db::Money::fromDouble(v));
}

} // namespace

void AddDemoReportLib(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    // The customer of the demo's quotes, so that no customer without
    // documents gains one.
    const QString customer =
        con.scalar(QStringLiteral("SELECT MIN(ID) FROM OE WHERE TYPE = 'Q'")).toString();
    const QString item = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 1")).toString();
    if (customer.isEmpty())
        return;
    db::Transaction tx(con);
    const QString job = QStringLiteral("  7134");
    con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, STATUS, JOBNO, SHIPTO1, SHIPTO2, "
                               "SHIPTO3, SHIPTO4, SUBTOTAL, FEDTAX, PRINTED, POSTED) VALUES ('Q', :N, :C, :D, 'Hemi Walker', "
                               "'W', :J, 'Site', '14 Totara Street', 'Riccarton', 'Christchurch', :Z, :Z, FALSE, FALSE)"),
                {{QStringLiteral("N"), QLatin1String(kDemoMeasureQuote)},
                 {QStringLiteral("C"), customer},
                 {QStringLiteral("D"), today.addDays(-6)},
                 {QStringLiteral("J"), job},
                 {QStringLiteral("Z"), reportMoney(0)}});
    con.execute(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, PSTATUS, WSTATUS) VALUES (:J, :P, :W)"),
                {{QStringLiteral("J"), job}, {QStringLiteral("P"), today.addDays(-6)}, {QStringLiteral("W"), today.addDays(-5)}});
    con.execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, MEASRDESC) VALUES ('Q', :N, :M)"),
                {{QStringLiteral("N"), QLatin1String(kDemoMeasureQuote)}, {QStringLiteral("M"), QLatin1String(kDemoMeasureNote)}});
    // A header 0.05 above its one line.
    con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, STATUS, SUBTOTAL, FEDTAX, PRINTED, POSTED) "
                               "VALUES ('Q', :N, :C, :D, 'Hemi Walker', 'H', :S, :T, FALSE, FALSE)"),
                {{QStringLiteral("N"), QLatin1String(kDemoIntegrityQuote)},
                 {QStringLiteral("C"), customer},
                 {QStringLiteral("D"), today.addDays(-2)},
                 {QStringLiteral("S"), reportMoney(412.55)},
                 {QStringLiteral("T"), reportMoney(61.88)}});
    con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], Extend) "
                               "VALUES ('Q', :N, 1, 1, :I, 'Lounge carpet', :E)"),
                {{QStringLiteral("N"), QLatin1String(kDemoIntegrityQuote)}, {QStringLiteral("I"), item},
                 {QStringLiteral("E"), reportMoney(412.50)}});
    // A commission paid three days ago, beside the unpaid ones, on the
    // latest posted invoice: the commission reports list it by its payment.
    const QString paidOn = con.scalar(QStringLiteral("SELECT MAX(NUMBER) FROM OE WHERE TYPE = 'I' AND POSTED = TRUE")).toString();
    if (!paidOn.isEmpty())
        con.execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, PAID, Amount, Cost, Commission, Bal, "
                                   "LastAmt, LastPaid, PostDate) SELECT SALESMAN, ID, NUMBER, TYPE, TRUE, SUBTOTAL, :C, :M, "
                                   ":Z, :M, :P, :P FROM OE WHERE TYPE = 'I' AND NUMBER = :N"),
                    {{QStringLiteral("N"), paidOn},
                     {QStringLiteral("C"), reportMoney(kDemoPaidCommissionCost)},
                     {QStringLiteral("M"), reportMoney(kDemoPaidCommission)},
                     {QStringLiteral("Z"), reportMoney(0)},
                     {QStringLiteral("P"), today.addDays(-3)}});
    tx.commit();
}

} // namespace zarn::tools
