#include "DemoLedgerOpening.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString demoText(const char *s) { return QString::fromLatin1(s); }

} // namespace

void AddDemoLedgerOpening(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    // Postings of the current period move the account totals, and the
    // trial balance reads that period.
    con.execute(demoText("UPDATE Sys SET RPTPDSTART = GLPERIOD, RPTPDEND = GLPERIOD"));

    // What the ledger is owed (documents less unapplied payments) against
    // what the control account holds.
    const QString arAcct = con.scalar(demoText("SELECT ARACCT FROM Sys")).toString();
    const QString reAcct = con.scalar(demoText("SELECT REACCT FROM Sys")).toString();
    const db::Money owed = db::Money::fromDouble(
        con.scalar(demoText("SELECT COALESCE(SUM(CASE WHEN [TYPE] IN ('IN', 'LC') THEN BAL WHEN [TYPE] = 'UN' "
                            "THEN -BAL ELSE 0 END), 0) FROM AR"))
            .toDouble());
    const db::Money held = db::Money::fromDouble(
        con.scalar(demoText("SELECT COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDIT), 0) FROM GL WHERE ACCT = :A"),
                   {{demoText("A"), arAcct}})
            .toDouble());
    const db::Money forward = (owed - held).rounded(2);
    if (forward.isZero() || arAcct.trimmed().isEmpty() || reAcct.trimmed().isEmpty())
        return;

    // Brought forward at the end of the period before the oldest receivable,
    // against retained earnings.
    const QVariant period = con.scalar(
        demoText("SELECT COALESCE((SELECT MAX(PERIOD) FROM PERIODS WHERE [END] < (SELECT MIN([DATE]) FROM AR)), "
                 "(SELECT MIN(PERIOD) FROM PERIODS))"));
    const QVariant date = con.scalar(demoText("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{demoText("P"), period}});
    const QString start = con.scalar(demoText("SELECT RPTPDSTART FROM Sys")).toString();
    const QString pd = period.toString();
    // The columns a posting of that period moves (none after the start).
    const char *const debitColumn = pd < start ? "OLDDR" : "CURDR";
    const char *const creditColumn = pd < start ? "OLDCR" : "CURCR";

    TSysNumbers numbers(sys);
    const QString batch = numbers.NextBatchNumber(8);
    const db::Money amount = forward < db::Money() ? db::Money() - forward : forward;
    const bool owedMore = db::Money() < forward;
    const struct {
        QString acct;
        bool debit;
        db::Money ref;
    } rows[] = {{arAcct, owedMore, numbers.NextGLReference()}, {reAcct, !owedMore, numbers.NextGLReference()}};

    db::Transaction tx(con);
    con.execute(demoText("INSERT INTO PstdGLBatch (BATCH, [DESC], SOURCE, PERIOD, TOTAL) VALUES (:B, :D, 'GL', :P, :T)"),
                {{demoText("B"), batch}, {demoText("D"), QLatin1String(kDemoOpeningBatchDesc)}, {demoText("P"), period},
                 {demoText("T"), QVariant::fromValue(amount)}});
    for (const auto &r : rows) {
        const QVariant debit = QVariant::fromValue(r.debit ? amount : db::Money());
        const QVariant credit = QVariant::fromValue(r.debit ? db::Money() : amount);
        con.execute(demoText("INSERT INTO GL (ID, INVC, [DATE], DEBIT, CREDIT, PERIOD, BATCH, [DESC], CLOSING, ACCT, "
                             "SOURCE, TAXCODE, REF, USERNAME, IntID1) VALUES ('', '', :DT, :DR, :CR, :P, :B, "
                             "'Receivables brought forward', FALSE, :A, 'GL', '', :R, 'ADMIN', 0)"),
                    {{demoText("DT"), date}, {demoText("DR"), debit}, {demoText("CR"), credit}, {demoText("P"), period},
                     {demoText("B"), batch}, {demoText("A"), r.acct}, {demoText("R"), r.ref.toDouble()}});
        con.execute(demoText("UPDATE Acct SET %1 = COALESCE(%1, 0) + :X WHERE Acct = :A")
                        .arg(QLatin1String(r.debit ? debitColumn : creditColumn)),
                    {{demoText("X"), QVariant::fromValue(amount)}, {demoText("A"), r.acct}});
    }
    tx.commit();
}

} // namespace zarn::tools
