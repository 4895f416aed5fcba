// Ledger writes: the demo's small balances for the balance remover to find
// (AR), written as past postings left them.
#include "DemoARCleanup.h"
#include "DemoJournal.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString cl(const char *s) { return QString::fromLatin1(s); }
QVariant clMoney(qint64 cents) { return QVariant::fromValue(db::Money::fromRaw(cents * 100)); }

void PostHeldPayments(TdmSys &sys, const QDate &day, const QString &customer)
{
    db::Connection &con = *sys.MainCon();
    const struct {
        const char *method;
        qint64 cents;
        const char *receipt;
    } held[] = {{"A", 1000, "004792"}, {"C", 2000, "100432"}, {"R", 3000, "004793"}, {"E", 1250, "004794"}};
    qint64 total = 0;
    for (const auto &h : held)
        total += h.cents;
    // Each pays part of the customer's open invoice, as the entry's pick
    // gives it (a posted document by its ledger reference); on account
    // when it has none that owes them all. Not unapplied otherwise: a
    // customer's unapplied payments change which order the demo's deposit
    // is taken on.
    const QVariantList invoice =
        con.row(cl("SELECT TOP 1 REFERENCE, INVNO FROM AR WHERE ID = :I AND [TYPE] = 'IN' AND BAL >= :T "
                   "ORDER BY REFERENCE"),
                {{cl("I"), customer}, {cl("T"), clMoney(total)}});
    const bool onInvoice = invoice.size() == 2;
    // A fixed batch and fixed references, so that the numbers the later
    // demo rows take stay as they were.
    std::vector<DemoPayment> payments;
    int order = 0;
    for (const auto &h : held) {
        ++order;
        payments.push_back({customer, QLatin1String(h.method), QLatin1String(h.receipt),
                            cl("DHP%1").arg(order, 3, 10, QLatin1Char('0')),
                            onInvoice ? invoice.at(0).toString() : cl("DHU%1").arg(order, 3, 10, QLatin1Char('0')),
                            onInvoice ? invoice.at(1).toString() : QString(), db::Money::fromRaw(h.cents * 100), day});
    }
    const QString batch = QLatin1String(kDemoHeldPaymentBatch);
    PostDemoPayments(sys, cl("The demo's held payments (batch %1)").arg(batch.trimmed()), batch,
                     cl("Payments to the holding account"), day, true, payments);
}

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

    // Payments received and held: entered in a payment batch with each
    // payment's hold flag ticked, its journal printed, and posted by the
    // payment posting, so that the holding account's debits (each with its
    // customer and method, not yet confirmed as banked), the control's
    // credit and the payments in the receivables are the posting's own.
    if (!holding.trimmed().isEmpty() && !control.trimmed().isEmpty())
        PostHeldPayments(sys, day, first);
}

} // namespace zarn::tools
