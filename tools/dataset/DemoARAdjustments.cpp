// Ledger writes: the demo's invoice paid in full, its payment and a payment on
// account (AR), the history the adjustments start from, written as it stands.
#include "DemoARAdjustments.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString adj(const char *s) { return QString::fromLatin1(s); }
QVariant adjMoney(qint64 cents) { return QVariant::fromValue(db::Money::fromRaw(cents * 100)); }

} // namespace

void AddDemoARAdjustments(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString period = sys.Sys()[adj("ARPERIOD")].asString();
    const QDate start = con.scalar(adj("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{adj("P"), period}}).toDate();
    const QDate end = con.scalar(adj("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{adj("P"), period}}).toDate();
    // The memo's invoice: the first demo invoice, whose payment in the demo
    // payment batch leaves room for the credit.
    const QString memoCustomer = con.scalar(adj("SELECT ID FROM AR WHERE REFERENCE = 'DAR101' AND [TYPE] = 'IN'")).toString();
    // The refund's customer: the second with a balance row.
    const QString customer = con.scalar(adj("SELECT MIN(B.CUSTID) FROM CustBal B INNER JOIN CUST C ON C.ID = B.CUSTID "
                                          "WHERE B.CUSTID > (SELECT MIN(CUSTID) FROM CustBal)"))
                                 .toString();
    if (!start.isValid() || memoCustomer.isEmpty() || customer.isEmpty())
        return;
    const QDate day = today < start ? start : today > end ? end : today;
    const QString entity = con.scalar(adj("SELECT ENTITY FROM CUST WHERE ID = :I"), {{adj("I"), customer}}).toString();

    // Numbers first, outside the unit.
    TSysNumbers numbers = SysNumbers();
    const QString batch = numbers.NextBatchNumber(8);
    const QString invoice = numbers.NextReference(6);
    const QString onAccount = numbers.NextReference(6);

    db::Transaction tx(con);
    // An invoice posted and paid in full at the start of the period.
    const db::Params paid{{adj("I"), customer}, {adj("R"), invoice}, {adj("D"), start}, {adj("A"), adjMoney(12000)}};
    db::Params due = paid;
    due.insert(adj("E"), end);
    con.execute(adj("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH, Due) "
                  "VALUES (:I, :R, 'AR1009', :D, 'Underlay and laying, bedroom', 0, :A, 'IN', 'DEMO', :E)"),
                due);
    con.execute(adj("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], AMT, [TYPE], BATCH) "
                  "VALUES (:I, :R, 'AR1009', :D, 'Payment Ref 004611', :A, 'PA', 'DEMO')"),
                paid);
    // 45.00 paid on account and never applied: what the refund window
    // offers to pay back (it has no invoice number, so its reference stands in).
    con.execute(adj("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH, ENTITY) "
                  "VALUES (:I, :R, '', :D, 'Payment Ref: 004702', :A, :A, 'UN', 'DEMO', :N)"),
                {{adj("I"), customer}, {adj("R"), onAccount}, {adj("D"), start}, {adj("A"), adjMoney(4500)}, {adj("N"), entity}});
    // 30.00 of it paid back: the underlay of one room came back unused.
    con.execute(adj("INSERT INTO BATCHTTL (BATCH, TOTAL, [DATE], BATCHTYPE, PERIOD, CLOSING, PRNJRNL, PRINTED, [DESC]) "
                  "VALUES (:B, 0, :D, 'RE', :P, FALSE, TRUE, TRUE, 'Refunds to customers')"),
                {{adj("B"), batch}, {adj("D"), day}, {adj("P"), period}});
    con.execute(adj("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, [DATE], [DESC], ENTITY) "
                  "VALUES (:B, :I, :R, 'AR1009', :A, :D, 'Underlay returned unused', :N)"),
                {{adj("B"), batch}, {adj("I"), customer}, {adj("R"), invoice}, {adj("A"), adjMoney(3000)}, {adj("D"), day},
                 {adj("N"), entity}});
    // A credit of 15.00 on the first invoice, against the discounts account.
    con.execute(adj("INSERT INTO ARMemo (REFERENCE, [TYPE], DRCR, AMT, [DATE], [DESC], ID, ACCT) "
                  "SELECT 'DAR101', 'IN', 'C', :A, :D, 'Goodwill credit, fitting delayed', :I, ARDISCACCT FROM Sys"),
                {{adj("A"), adjMoney(1500)}, {adj("D"), day}, {adj("I"), memoCustomer}});
    // Refunds leave through the payables, as an invoice the cheque run pays.
    con.execute(adj("UPDATE Sys SET ARMEMOPRN = TRUE, REFTOBANK = FALSE"));
    tx.commit();
}

} // namespace zarn::tools
