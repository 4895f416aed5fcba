#include "DemoLedgerOpening.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <vector>

namespace zarn::tools {

namespace {

QString demoText(const char *s) { return QString::fromLatin1(s); }

} // namespace

void SetDemoReportingPeriod(TdmSys &sys)
{
    // Postings of the current period move the account totals, and the
    // trial balance reads that period.
    sys.MainCon()->execute(demoText("UPDATE Sys SET RPTPDSTART = GLPERIOD, RPTPDEND = GLPERIOD"));
}

void AddDemoLedgerOpening(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    const QString reAcct = con.scalar(demoText("SELECT REACCT FROM Sys")).toString();
    if (reAcct.trimmed().isEmpty())
        return;
    const auto sum = [&](const char *sql, const db::Params &p = {}) {
        return db::Money::fromDouble(con.scalar(QLatin1String(sql), p).toDouble()).rounded(2);
    };
    // The GL's net debit on an account.
    const auto held = [&](const QString &acct) {
        return sum("SELECT COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDIT), 0) FROM GL WHERE ACCT = :A", {{demoText("A"), acct}});
    };
    // Each control account against what its sub-ledger holds, as a net
    // debit to bring forward: receivables (documents less unapplied
    // payments), payables (open balances, a credit) and each stock account
    // (the stock its items' cost layers hold).
    struct Line {
        QString acct, desc;
        db::Money debit; // negative: a credit
    };
    std::vector<Line> lines;
    const auto bringForward = [&](const QString &acct, db::Money subLedger, const char *desc) {
        if (acct.trimmed().isEmpty())
            return;
        const db::Money forward = (subLedger - held(acct)).rounded(2);
        if (!forward.isZero())
            lines.push_back({acct, QLatin1String(desc), forward});
    };
    bringForward(con.scalar(demoText("SELECT ARACCT FROM Sys")).toString(),
                 sum("SELECT COALESCE(SUM(CASE WHEN [TYPE] IN ('IN', 'LC') THEN BAL WHEN [TYPE] = 'UN' THEN -BAL ELSE 0 "
                     "END), 0) FROM AR"),
                 "Receivables brought forward");
    bringForward(con.scalar(demoText("SELECT APACCT FROM Sys")).toString(),
                 db::Money() - sum("SELECT COALESCE(SUM(BAL), 0) FROM AP"), "Payables brought forward");
    {
        // Stock items at their cost layers, rolls and short ends at their
        // cost, and what completed invoices took out of stock that their
        // posting is still to take out of the account.
        db::Query q(sys.MainCon(),
                    demoText("SELECT ACCT, 1.0 * SUM(V) FROM ("
                             "SELECT I.INVACCT AS ACCT, C.Qty * C.UnitCost AS V FROM ITEM I INNER JOIN ItemCost C "
                             "ON C.Item = I.ITEM WHERE I.[TYPE] = 5 "
                             "UNION ALL SELECT INVACCT, ONHAND * COST_A FROM ITEM WHERE [TYPE] IN (1, 8) "
                             "UNION ALL SELECT I.INVACCT, CASE WHEN O.[TYPE] = 'C' THEN -1 ELSE 1 END * D.QTYSHIP * D.COST "
                             "FROM OE O INNER JOIN OEDet D ON D.NUMBER = O.NUMBER AND D.[TYPE] = O.[TYPE] INNER JOIN ITEM I "
                             "ON I.ITEM = D.ITEM WHERE O.[TYPE] IN ('I', 'C') AND O.COMPLETE = TRUE AND O.POSTED = FALSE "
                             "AND I.[TYPE] IN (1, 5, 8)) S WHERE ACCT IS NOT NULL GROUP BY ACCT ORDER BY ACCT"));
        q.open();
        std::vector<std::pair<QString, db::Money>> stock;
        for (; !q.eof(); q.next())
            stock.push_back({q.fields().at(0)->asString(), db::Money::fromDouble(q.fields().at(1)->asFloat()).rounded(2)});
        q.close();
        for (const auto &[acct, value] : stock)
            bringForward(acct, value, "Stock brought forward");
    }
    if (lines.empty())
        return;
    db::Money total;
    for (const Line &l : lines)
        total += l.debit;
    if (!total.isZero())
        lines.push_back({reAcct, demoText("Opening balances"), db::Money() - total});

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
    db::Money batchTotal;
    std::vector<db::Money> refs;
    for (const Line &l : lines) {
        if (db::Money() < l.debit)
            batchTotal += l.debit;
        refs.push_back(numbers.NextGLReference());
    }

    db::Transaction tx(con);
    con.execute(demoText("INSERT INTO PstdGLBatch (BATCH, [DESC], SOURCE, PERIOD, TOTAL) VALUES (:B, :D, 'GL', :P, :T)"),
                {{demoText("B"), batch}, {demoText("D"), QLatin1String(kDemoOpeningBatchDesc)}, {demoText("P"), period},
                 {demoText("T"), QVariant::fromValue(batchTotal)}});
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        const bool isDebit = db::Money() < l.debit;
        const db::Money amount = isDebit ? l.debit : db::Money() - l.debit;
        const QVariant debit = QVariant::fromValue(isDebit ? amount : db::Money());
        const QVariant credit = QVariant::fromValue(isDebit ? db::Money() : amount);
        con.execute(demoText("INSERT INTO GL (ID, INVC, [DATE], DEBIT, CREDIT, PERIOD, BATCH, [DESC], CLOSING, ACCT, "
                             "SOURCE, TAXCODE, REF, USERNAME, IntID1) VALUES ('', '', :DT, :DR, :CR, :P, :B, "
                             ":X, FALSE, :A, 'GL', '', :R, 'ADMIN', 0)"),
                    {{demoText("DT"), date}, {demoText("DR"), debit}, {demoText("CR"), credit}, {demoText("P"), period},
                     {demoText("B"), batch}, {demoText("X"), l.desc}, {demoText("A"), l.acct},
                     {demoText("R"), refs[i].toDouble()}});
        con.execute(demoText("UPDATE Acct SET %1 = COALESCE(%1, 0) + :X WHERE Acct = :A")
                        .arg(QLatin1String(isDebit ? debitColumn : creditColumn)),
                    {{demoText("X"), QVariant::fromValue(amount)}, {demoText("A"), l.acct}});
    }
    tx.commit();
}

} // namespace zarn::tools
