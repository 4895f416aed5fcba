#include "DemoLedgerOpening.h"
#include "DemoJournal.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"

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
    // against retained earnings: a journal the GL posting posts.
    const QString period = con.scalar(
        demoText("SELECT COALESCE((SELECT MAX(PERIOD) FROM PERIODS WHERE [END] < (SELECT MIN([DATE]) FROM AR)), "
                 "(SELECT MIN(PERIOD) FROM PERIODS))")).toString();
    DemoJournal journal{{}, QLatin1String(kDemoOpeningBatchDesc), period,
                        con.scalar(demoText("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{demoText("P"), period}}).toDate(),
                        {}};
    for (const Line &l : lines) {
        const bool isDebit = db::Money() < l.debit;
        journal.lines.push_back({l.acct, l.desc, isDebit ? l.debit : db::Money(), isDebit ? db::Money() : db::Money() - l.debit});
    }
    PostDemoJournal(sys, journal);
}

} // namespace zarn::tools
