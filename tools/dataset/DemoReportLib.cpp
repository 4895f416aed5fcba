/*
 * Inserts fixed demo quotes, invoices and a paid commission straight into the tables with SQL, so
 * amounts that depend on each other have to agree in the literals here. Both entry points first
 * look up an existing customer and items, return before writing if what they check for is not
 * there, and then commit their rows in one transaction. The paid commission attaches to the
 * highest-numbered posted invoice at that moment, so running the sales summaries first, which add
 * posted invoices of their own, can change which invoice it lands on.
 */
#include "DemoReportLib.h"
#include "../DemoData.h"

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

// Binds an amount as the database layer's Money type instead of a raw double, so literals such as
// 412.55 reach the statements as money values.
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
    // MIN over no rows gives null, which reads as an empty string, so a shop without quotes is
    // left untouched.
    if (customer.isEmpty())
        return;
    db::Transaction tx(con);
    // The job number is padded to 6 characters, while the quote number with the same digits is
    // padded to 8. The quote and its JOBQSTATUS row must hold this same padded text to match.
    const QString job = QStringLiteral("  7134");
    con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, STATUS, JOBNO, SHIPTO1, SHIPTO2, "
                               "SHIPTO3, SHIPTO4, SUBTOTAL, FEDTAX, PRINTED, POSTED) VALUES ('Q', :N, :C, :D, 'Hemi Walker', "
                               "'W', :J, 'Site', '14 Totara Street', 'Riccarton', 'Christchurch', :Z, :Z, FALSE, FALSE)"),
                {{QStringLiteral("N"), QLatin1String(kDemoMeasureQuote)},
                 {QStringLiteral("C"), customer},
                 {QStringLiteral("D"), today.addDays(-6)},
                 {QStringLiteral("J"), job},
                 {QStringLiteral("Z"), reportMoney(0)}});
    // PSTATUS takes the quote's own date, six days back, and WSTATUS the day after, in step with
    // the status W on the header.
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
    // The line extends to 412.50 against a header subtotal of 412.55. Changing either amount alone
    // alters the 0.05 gap this quote exists to show.
    con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], Extend) "
                               "VALUES ('Q', :N, 1, 1, :I, 'Lounge carpet', :E)"),
                {{QStringLiteral("N"), QLatin1String(kDemoIntegrityQuote)}, {QStringLiteral("I"), item},
                 {QStringLiteral("E"), reportMoney(412.50)}});
    // A commission paid three days ago (within this month, which the
    // reports show first), beside the unpaid ones, on the latest posted
    // invoice: the commission reports list it by its payment.
    const QString paidOn = con.scalar(QStringLiteral("SELECT MAX(NUMBER) FROM OE WHERE TYPE = 'I' AND POSTED = TRUE")).toString();
    // Salesperson, customer and amount are copied from the invoice by the SELECT, so the
    // commission agrees with it. The balance is zero and the last payment equals the whole
    // commission, which makes it fully paid. With no posted invoice only this row is skipped; the
    // two quotes are still committed.
    if (!paidOn.isEmpty())
        con.execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, PAID, Amount, Cost, Commission, Bal, "
                                   "LastAmt, LastPaid, PostDate) SELECT SALESMAN, ID, NUMBER, TYPE, TRUE, SUBTOTAL, :C, :M, "
                                   ":Z, :M, :P, :P FROM OE WHERE TYPE = 'I' AND NUMBER = :N"),
                    {{QStringLiteral("N"), paidOn},
                     {QStringLiteral("C"), reportMoney(kDemoPaidCommissionCost)},
                     {QStringLiteral("M"), reportMoney(kDemoPaidCommission)},
                     {QStringLiteral("Z"), reportMoney(0)},
                     {QStringLiteral("P"), daysAgoThisMonth(today, 3)}});
    tx.commit();
}

void AddDemoSalesSummaries(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    const QString customer = con.scalar(QStringLiteral("SELECT MIN(ID) FROM OE WHERE TYPE = 'Q'")).toString();
    const QString carpet = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 1")).toString();
    const QString labour = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 3")).toString();
    // The period of last year that matches the current one, whatever its dates.
    const QString current = con.scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
    // The first two characters of the period are the year. Period 2403 gives 24 and then "23";
    // 0503 gives "04" through the zero padding; year 00 wraps round to "99".
    const int year = current.left(2).toInt();
    const QString lastYear = QStringLiteral("%1").arg(year == 0 ? 99 : year - 1, 2, 10, QLatin1Char('0'));
    db::Query periods(conPtr, QStringLiteral("SELECT PERIOD, [START] FROM PERIODS WHERE PERIOD LIKE :Y ORDER BY PERIOD"));
    // Each underscore matches exactly one character, so "23__" finds the four-character periods of
    // that year.
    periods.setParam(QStringLiteral("Y"), lastYear + QStringLiteral("__"));
    periods.open();
    // Being at the end straight after opening means last year has no periods, so there is no date
    // to put its invoices on.
    if (customer.isEmpty() || carpet.isEmpty() || labour.isEmpty() || periods.eof())
        return;
    QList<QDate> days;
    // Period 13 is passed over, so the last entry is the last ordinary period. Nine days after the
    // start is the period's tenth day: a start of 1 April gives 10 April. The query's ordering
    // makes first() and last() the year's ends.
    for (; !periods.eof(); periods.next())
        if (!periods[QStringLiteral("PERIOD")].asString().endsWith(QStringLiteral("13")))
            days << periods[QStringLiteral("START")].asDate().addDays(9);
    db::Transaction tx(con);
    // Writes an invoice header from totals the caller supplies; nothing is summed from the lines.
    // INSTALL_TC and INSTALL_BC both receive the cost less installCost, and INSTALL_P receives
    // install. An unposted invoice gets a null REQDDATE, and an empty finance value is stored as
    // null.
    const auto header = [&](const char *number, const char *salesman, const QDate &day, double subTotal, double cost,
                            bool posted, const QVariant &finance, double financeTot, double install, double installCost) {
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], REQDDATE, SALESMAN, STATUS, SUBTOTAL, FEDTAX, "
                                   "COST, SALESCOST, INSTALL_TC, INSTALL_BC, INSTALL_P, FINANCE, FINANCETOT, PRINTED, POSTED, "
                                   "COMPLETE) VALUES ('I', :N, :C, :D, :R, :SP, 'H', :S, :Z, :K, :K, :T, :T, :P, :F, "
                                   ":FT, TRUE, :X, FALSE)"),
                    {{QStringLiteral("N"), QLatin1String(number)},
                     {QStringLiteral("C"), customer},
                     {QStringLiteral("SP"), QLatin1String(salesman)},
                     {QStringLiteral("D"), day},
                     {QStringLiteral("R"), posted ? QVariant(day) : QVariant()},
                     {QStringLiteral("S"), reportMoney(subTotal)},
                     {QStringLiteral("Z"), reportMoney(0)},
                     {QStringLiteral("K"), reportMoney(cost)},
                     {QStringLiteral("T"), reportMoney(cost - installCost)},
                     {QStringLiteral("P"), reportMoney(install)},
                     {QStringLiteral("F"), finance},
                     {QStringLiteral("FT"), reportMoney(financeTot)},
                     {QStringLiteral("X"), posted}});
    };
    // Price and cost are per unit: Extend is worked out as quantity times price, but the cost is
    // stored unmultiplied. The record number also sets the list order, and the ordered quantity
    // counts as fully shipped.
    const auto line = [&](const char *number, int record, const QString &item, const char *desc, double qty, double price,
                          double cost) {
        con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyOrder, QtyShip, "
                                   "Price, Extend, Cost, SalesCost) VALUES ('I', :N, :R, :R, :I, :D, :Q, :Q, :P, :E, :K, :K)"),
                    {{QStringLiteral("N"), QLatin1String(number)},
                     {QStringLiteral("R"), record},
                     {QStringLiteral("I"), item},
                     {QStringLiteral("D"), QLatin1String(desc)},
                     {QStringLiteral("Q"), qty},
                     {QStringLiteral("P"), reportMoney(price)},
                     {QStringLiteral("E"), reportMoney(qty * price)},
                     {QStringLiteral("K"), reportMoney(cost)}});
    };
    // Last year: early in the year and in its last period, by a salesperson
    // with no other posted sales, so that each stands alone in its period.
    header(kDemoLastYearInvoice, "Karen Whitfield", days.first(), 1850.00, 1120.00, true, {}, 0, 0, 0);
    // Matches its header: 25 at 74.00 is 1850.00, and 25 at a cost of 44.80 is 1120.00.
    line(kDemoLastYearInvoice, 1, carpet, "Bedroom carpet", 25, 74.00, 44.80);
    header("    7137", "Karen Whitfield", days.last(), 960.00, 609.60, true, {}, 0, 0, 0);
    // 12 at 80.00 is 960.00 and 12 at 50.80 is 609.60, as the header says.
    line("    7137", 1, carpet, "Hall runner", 12, 80.00, 50.80);
    // Today, on finance, with its installation.
    header(kDemoFinanceInvoice, "Hemi Walker", today, 2240.00, 1330.00, false, 9.5, 134.40, 240.00, 240.00);
    line(kDemoFinanceInvoice, 1, carpet, "Lounge carpet on finance", 25, 80.00, 43.60);
    // With the carpet's 2000.00 this reaches the header's 2240.00. The costs are 25 times 43.60,
    // or 1090.00, plus 240.00, giving 1330.00; taking the installation off again leaves 1090.00
    // for INSTALL_TC and INSTALL_BC.
    line(kDemoFinanceInvoice, 2, labour, "Carpet installation", 1, 240.00, 240.00);
    tx.commit();
}

} // namespace zarn::tools
