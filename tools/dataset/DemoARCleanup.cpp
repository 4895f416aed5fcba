#include "DemoARCleanup.h"
#include "DemoJournal.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString cl(const char *s) { return QString::fromLatin1(s); }
QVariant clMoney(qint64 cents) { return QVariant::fromValue(db::Money::fromRaw(cents * 100)); }

} // namespace

void AddDemoARCleanup(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString period = sys.Sys()[cl("ARPERIOD")].asString();
    const QDate start = con.scalar(cl("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{cl("P"), period}}).toDate();
    const QDate end = con.scalar(cl("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{cl("P"), period}}).toDate();
    // The first customer: the one "Unapplied Payments" opens on.
    const QString first = con.scalar(cl("SELECT MIN(B.CUSTID) FROM CustBal B INNER JOIN CUST C ON C.ID = B.CUSTID")).toString();
    const QString second = con.scalar(cl("SELECT MIN(B.CUSTID) FROM CustBal B INNER JOIN CUST C ON C.ID = B.CUSTID "
                                         "WHERE B.CUSTID > :F"),
                                      {{cl("F"), first}})
                               .toString();
    const QString holding = sys.Sys()[cl("ARHOLDACCT")].asString();
    const QString control = sys.Sys()[cl("ARACCT")].asString();
    const QString glPeriod = sys.Sys()[cl("GLPERIOD")].asString();
    if (!start.isValid() || first.isEmpty() || second.isEmpty())
        return;
    const QDate day = today < start ? start : today > end ? end : today;
    const QDate lastYear = QDate(today.year() - 1, 6, 1);
    const QString entity = con.scalar(cl("SELECT ENTITY FROM CUST WHERE ID = :I"), {{cl("I"), first}}).toString();

    // Fixed references and batch, so the numbers the later demo rows take
    // stay as they were.
    QStringList refs;
    for (int i = 1; i <= 7; ++i)
        refs << cl("DCL%1").arg(100 + i);
    const QString glBatch = cl("HELD");

    db::Transaction tx(con);
    const auto row = [&](const QString &id, const QString &ref, const char *invNo, const char *type, qint64 amt,
                         qint64 bal, const QDate &date, const char *desc) {
        con.execute(cl("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH, ENTITY) "
                       "VALUES (:I, :R, :N, :D, :X, :B, :A, :T, 'DEMO', :E)"),
                    {{cl("I"), id},
                     {cl("R"), ref},
                     {cl("N"), QLatin1String(invNo)},
                     {cl("D"), date},
                     {cl("X"), QLatin1String(desc)},
                     {cl("B"), clMoney(bal)},
                     {cl("A"), clMoney(amt)},
                     {cl("T"), QLatin1String(type)},
                     {cl("E"), entity}});
    };
    // A credit note of 40.00 still open: "&Apply Unapplied Payments" sets
    // it against the customer's open invoice.
    row(first, refs[0], "  AR1020", "IN", -4000, -4000, day, "Credit note, returned underlay");
    // A debit of 50.00 and its reversal, both left open on one document.
    row(first, refs[1], "  AR1022", "IN", 9500, 0, day, "Stair runner fitted");
    row(first, refs[1], "  AR1022", "PA", 9500, 0, day, "Payment Ref 004789");
    row(first, refs[1], "  AR1022", "DR", 5000, 5000, day, "Fitting surcharge");
    row(first, refs[1], "  AR1022", "DR", -5000, -5000, day, "Fitting surcharge reversed");
    // Two cents left: an invoice short by 0.01 and a payment over by 0.01.
    row(second, refs[2], "  AR1023", "IN", 18000, 1, day, "Vinyl plank, laundry");
    row(second, refs[2], "  AR1023", "PA", 17999, 0, day, "Payment Ref 004790");
    row(second, refs[3], "", "UN", 1, 1, day, "Payment Ref: 004791");
    // Last year's invoices, paid in full: what the purge removes.
    row(second, refs[4], "  AR0901", "IN", 21000, 0, lastYear, "Carpet tiles, office");
    row(second, refs[4], "  AR0901", "PA", 21000, 0, lastYear.addDays(20), "Payment Ref 003311");
    row(second, refs[5], "  AR0902", "IN", 8650, 0, lastYear.addDays(35), "Entrance matting");
    row(second, refs[5], "  AR0902", "PA", 8000, 0, lastYear.addDays(50), "Payment Ref 003402");
    row(second, refs[5], "  AR0902", "CR", 650, 0, lastYear.addDays(50), "Discount allowed");
    row(second, refs[6], "", "LC", 650, 0, lastYear.addDays(40), "Late charge");
    row(second, refs[6], "", "PA", 650, 0, lastYear.addDays(50), "Payment Ref 003402");

    tx.commit();

    // Payments posted to the holding account, not yet confirmed as banked:
    // each method's line to the holding account and the receivables
    // control's one, a journal the GL posting posts.
    if (!holding.trimmed().isEmpty() && !control.trimmed().isEmpty()) {
        const struct {
            const char *code;
            qint64 cents;
            const char *desc;
        } lines[] = {{"A", 1000, "Cash payment"}, {"C", 2000, "Cheque 100432"}, {"R", 3000, "Card payment"},
                     {"", 1250, "Payment, method not given"}};
        const QDate posted = DemoDayInPeriod(sys, glPeriod, day);
        DemoJournal journal{glBatch, cl("Payments to the holding account"), glPeriod, posted, {}};
        db::Money total;
        for (const auto &l : lines) {
            const db::Money amount = db::Money::fromRaw(l.cents * 100);
            journal.lines.push_back({holding, QLatin1String(l.desc), amount, db::Money(), cl("AR"), {}, first,
                                     QLatin1String(l.code)});
            total += amount;
        }
        journal.lines.push_back({control, cl("Payments received"), db::Money(), total, cl("AR")});
        PostDemoJournal(sys, journal);
    }
}

} // namespace zarn::tools
