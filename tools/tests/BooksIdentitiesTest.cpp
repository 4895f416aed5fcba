// An accountant's first checks on the demo shop's books, after everything
// the demo leaves waiting is posted through the posting routines the menu
// commands run, and again after trading made by the shop generator's
// trading mode and posted the same way (bench/ShopTrading.h):
// each identity below is a pair of figures that must agree, and a failure
// names the identity and both figures.
#include "ShopTrading.h"
#include "zarn/ar/Statements.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GSTReturn.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"
#include "zarn/test/StatementFigures.h"
#include "zarn/ui/Prompt.h"

#include <cstdio>
#include <algorithm>
#include <functional>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace zarn::tools {
namespace {

using db::Money;

QString s(const char *t) { return QString::fromLatin1(t); }

// One pair of figures of an identity that should agree.
struct Pair {
    QString what;
    Money left, right;
};

// An identity: its name, the names of its two sides, and the pairs it
// compares on the books as they stand.
struct Identity {
    const char *name;
    const char *left, *right;
    std::function<std::vector<Pair>()> pairs;
};

class Books : public ::testing::Test {
protected:
    Books() : made(test::ShopDataset::Kind::Shop), dm(TdmSys::Create(made.path()))
    {
        SetCurrentModuleUser({s("ADMIN"), s("Administrator"), QString(), QLatin1Char('9')});
    }
    ~Books() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    Money money(const QString &sql, const db::Params &p = {})
    {
        return Money::fromDouble(con().scalar(sql, p).toDouble()).rounded(2);
    }
    // Each row's first column as text and second as money (given as a
    // real, "1.0 * ...", so that no row's whole number types the column).
    std::vector<std::pair<QString, Money>> rows(const QString &sql, const db::Params &p = {})
    {
        db::Query q(dm->MainCon(), sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        std::vector<std::pair<QString, Money>> out;
        for (; !q.eof(); q.next())
            out.push_back({q.fields().at(0)->asString().trimmed(),
                           Money::fromDouble(q.fields().at(1)->asFloat()).rounded(2)});
        return out;
    }
    QStringList column(const QString &sql)
    {
        db::Query q(dm->MainCon(), sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.fields().at(0)->asString();
        return out;
    }
    // Left and right keyed alike; a key on one side only pairs with 0.
    static std::vector<Pair> joined(const std::vector<std::pair<QString, Money>> &left,
                                    const std::vector<std::pair<QString, Money>> &right, const QString &prefix)
    {
        std::map<QString, std::pair<Money, Money>> byKey;
        for (const auto &[k, v] : left)
            byKey[k].first += v;
        for (const auto &[k, v] : right)
            byKey[k].second += v;
        std::vector<Pair> out;
        for (const auto &[k, v] : byKey)
            out.push_back({prefix + k, v.first, v.second});
        return out;
    }
    QString sysField(const char *field) { return con().scalar(s("SELECT %1 FROM Sys").arg(QLatin1String(field))).toString(); }

    // ---- posting and trading, through the shop generator's trading mode -------------------

    using Runs = bench::TradingRuns;
    // Every batch and document the demo leaves waiting, each posted by its
    // own command: what one refuses is reported, not skipped.
    Runs postWhatWaits()
    {
        Runs runs = trader.postWhatWaits();
        EXPECT_EQ(trader.failures().join(QLatin1Char('\n')), QString()) << "the demo's postings";
        return runs;
    }
    Runs trade(const bench::TradingSize &size)
    {
        Runs runs = trader.trade(size);
        EXPECT_EQ(trader.failures().join(QLatin1Char('\n')), QString()) << "the trading's postings";
        return runs;
    }

    // ---- the identities ------------------------------------------------------------------

    // The GL's net debit on the account a Sys field names, optionally of
    // the periods `from` to `to`.
    Money glNet(const char *sysAcct, const QString &from = {}, const QString &to = {})
    {
        QString sql = s("SELECT COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0) FROM GL G, Sys S WHERE G.ACCT = S.%1")
                          .arg(QLatin1String(sysAcct));
        db::Params p;
        if (!from.isEmpty()) {
            sql += s(" AND G.PERIOD BETWEEN :F AND :T");
            p = {{s("F"), from}, {s("T"), to}};
        }
        return money(sql, p);
    }

    // What the receivables ledger is owed: open documents less unapplied
    // payments.
    static QString openReceivables() { return s("CASE WHEN [TYPE] IN ('IN', 'LC') THEN BAL WHEN [TYPE] = 'UN' THEN -BAL ELSE 0 END"); }

    // A period's GST accounts against a return's boxes 10 and 14, as worked
    // out or as printed: the fraction of the period's sums with the
    // documents' own rounding of their GST adjusted in boxes 9 and 13.
    std::vector<Pair> gstPairs(const QString &p, Money box10, Money box14)
    {
        return {{s("period %1 GST collected (box 10)").arg(p), Money() - glNet("FEDTXACCT", p, p), box10},
                {s("period %1 GST paid (box 14)").arg(p), glNet("FEDTXACCTI", p, p), box14}};
    }

    std::vector<Identity> identities()
    {
        return {
            {"every GL batch balances", "debits", "credits",
             [&] {
                 std::vector<Pair> out;
                 db::Query q(dm->MainCon(), s("SELECT BATCH, 1.0 * COALESCE(SUM(DEBIT), 0), 1.0 * COALESCE(SUM(CREDIT), 0) FROM GL "
                                              "GROUP BY BATCH ORDER BY BATCH"));
                 q.open();
                 for (; !q.eof(); q.next())
                     out.push_back({s("batch ") + q.fields().at(0)->asString().trimmed(),
                                    Money::fromDouble(q.fields().at(1)->asFloat()).rounded(2),
                                    Money::fromDouble(q.fields().at(2)->asFloat()).rounded(2)});
                 return out;
             }},
            {"AR control = open receivables", "AR control", "open receivables",
             [&] {
                 return std::vector<Pair>{
                     {s("all customers"), glNet("ARACCT"), money(s("SELECT COALESCE(SUM(%1), 0) FROM AR").arg(openReceivables()))}};
             }},
            {"each customer's stored balance = its rows", "stored (CustBal)", "rebuilt from AR",
             [&] {
                 const auto stored = rows(s("SELECT CUSTID, 1.0 * (COALESCE(BALANCE, 0) - COALESCE(CREDIT, 0)) FROM CustBal"));
                 QStringList ids;
                 for (const auto &r : stored)
                     ids << r.first.rightJustified(6);
                 for (const QString &id : column(s("SELECT DISTINCT ID FROM AR")))
                     if (!ids.contains(id.rightJustified(6)))
                         ids << id.rightJustified(6);
                 std::vector<std::pair<QString, Money>> rebuilt;
                 for (const auto &[id, b] : ar::CustomerARBalancesNow(con(), ids))
                     rebuilt.push_back({id.trimmed(), b.Due().rounded(2)});
                 return joined(stored, rebuilt, s("customer "));
             }},
            {"AP control = open payables", "AP control", "open payables",
             [&] {
                 return std::vector<Pair>{{s("all suppliers"), Money() - glNet("APACCT"),
                                           money(s("SELECT COALESCE(SUM(BAL), 0) FROM AP"))}};
             }},
            {"each supplier's payables = its rows", "invoices less payments and credits", "open balance",
             [&] {
                 return joined(rows(s("SELECT ID, 1.0 * COALESCE(SUM(CASE WHEN [TYPE] = 'IN' THEN AMT ELSE -AMT END), 0) "
                                      "FROM AP GROUP BY ID")),
                               rows(s("SELECT ID, 1.0 * COALESCE(SUM(BAL), 0) FROM AP GROUP BY ID")), s("supplier "));
             }},
            {"stock account = stock on hand at its layers' cost", "stock account", "stock at cost",
             [&] {
                 // Stock items at their layers' cost, rolls and short ends at
                 // their own.
                 return joined(rows(s("SELECT G.ACCT, 1.0 * (COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0)) "
                                      "FROM GL G WHERE G.ACCT IN (SELECT DISTINCT INVACCT FROM ITEM WHERE [TYPE] IN (1, 5, 8)) "
                                      "GROUP BY G.ACCT")),
                               rows(s("SELECT ACCT, 1.0 * SUM(V) FROM (SELECT I.INVACCT AS ACCT, C.Qty * C.UnitCost AS V "
                                      "FROM ITEM I INNER JOIN ItemCost C ON C.Item = I.ITEM WHERE I.[TYPE] = 5 UNION ALL "
                                      "SELECT INVACCT, ONHAND * COST_A FROM ITEM WHERE [TYPE] IN (1, 8)) S GROUP BY ACCT")),
                               s("account "));
             }},
            {"each stock item's on hand and out on loan = its layers", "on hand and on loan", "in layers",
             [&] {
                 std::vector<Pair> out;
                 db::Query q(dm->MainCon(), s("SELECT I.ITEM, 1.0 * (MAX(I.ONHAND) + (SELECT COUNT(*) FROM SAMPLEIO S WHERE "
                                              "S.Item = I.ITEM AND S.DateReturn IS NULL)), 1.0 * SUM(C.Qty) FROM ITEM I "
                                              "INNER JOIN ItemCost C ON C.Item = I.ITEM WHERE I.[TYPE] = 5 GROUP BY I.ITEM "
                                              "ORDER BY I.ITEM"));
                 q.open();
                 // Quantities to four places, as money carries them.
                 for (; !q.eof(); q.next())
                     out.push_back({s("item ") + q.fields().at(0)->asString().trimmed(),
                                    Money::fromDouble(q.fields().at(1)->asFloat()),
                                    Money::fromDouble(q.fields().at(2)->asFloat())});
                 return out;
             }},
            {"GST accounts = the return's boxes", "GST account", "return box",
             [&] {
                 std::vector<Pair> out;
                 for (const QString &p : column(s("SELECT DISTINCT PERIOD FROM TaxSummary UNION SELECT DISTINCT G.PERIOD "
                                                  "FROM GL G, Sys S WHERE G.ACCT IN (S.FEDTXACCT, S.FEDTXACCTI) ORDER BY 1"))) {
                     const gl::TNZBoxes b = gl::ComputeNZBoxes(gl::SumNZTaxSummary(dm->MainCon(), p, p), {}, {},
                                                               gl::StandardFraction(dm->MainCon()));
                     for (const Pair &pair : gstPairs(p, b.box10.rounded(2), b.box14.rounded(2)))
                         out.push_back(pair);
                 }
                 return out;
             }},
            {"trial balance = GL per account", "trial balance (ACCT)", "GL",
             [&] {
                 // The reporting range the trial balance prints: debits and
                 // credits apart.
                 const db::Params range{{s("F"), sysField("RPTPDSTART")}, {s("T"), sysField("RPTPDEND")}};
                 std::vector<Pair> out = joined(
                     rows(s("SELECT ACCT, 1.0 * COALESCE(CURDR, 0) FROM Acct WHERE COALESCE(CURDR, 0) <> 0")),
                     rows(s("SELECT ACCT, 1.0 * SUM(DEBIT) FROM GL WHERE PERIOD BETWEEN :F AND :T GROUP BY ACCT"), range),
                     s("debits of "));
                 for (Pair &p : joined(rows(s("SELECT ACCT, 1.0 * COALESCE(CURCR, 0) FROM Acct WHERE COALESCE(CURCR, 0) <> 0")),
                                       rows(s("SELECT ACCT, 1.0 * SUM(CREDIT) FROM GL WHERE PERIOD BETWEEN :F AND :T GROUP BY "
                                              "ACCT"),
                                            range),
                                       s("credits of ")))
                     out.push_back(p);
                 return out;
             }},
            {"each statement = the customer's open ledger", "statement", "open ledger", [&] { return statements(); }},
        };
    }

    // Every customer's open-item statement printed and read back: its
    // Balance Due against what the open ledger owes at the period end, and
    // its buckets less credit against its Balance Due.
    std::vector<Pair> statements()
    {
        ar::TStatementOptions o;
        o.includeCredits = true;
        const QStringList customers = ar::SelectStatementCustomers(con(), o);
        const QString pdf = test::artifactDir() + s("/books-statements.pdf");
        std::vector<Pair> out;
        if (customers.isEmpty() || !ar::PrintStatements(*dm, o, pdf)) {
            out.push_back({s("statements printed"), Money::fromDouble(customers.size()), Money()});
            return out;
        }
        const QList<QList<double>> printed = test::StatementBalanceFigures(test::pdfText(pdf));
        out.push_back({s("statements printed"), Money::fromDouble(printed.size()), Money::fromDouble(customers.size())});
        const QDate end = ar::CurrentARPeriodEnd(con());
        for (int i = 0; i < std::min<int>(printed.size(), customers.size()); ++i) {
            const QList<double> &v = printed[i];
            const QString who = s("customer ") + customers[i].trimmed();
            if (v.size() != 7) {
                out.push_back({who + s(" figures printed"), Money::fromDouble(v.size()), Money::fromDouble(7)});
                continue;
            }
            const Money owed = money(s("SELECT COALESCE(SUM(CASE WHEN [TYPE] IN ('IN', 'LC') AND [DATE] <= :E THEN BAL "
                                       "WHEN [TYPE] = 'UN' THEN -BAL ELSE 0 END), 0) FROM AR WHERE ID = :I"),
                                     {{s("I"), customers[i]}, {s("E"), end}});
            out.push_back({who + s(" Balance Due"), Money::fromDouble(v[6]), owed});
            out.push_back({who + s(" buckets less credit"), Money::fromDouble(v[0] + v[1] + v[2] + v[3] - v[5]).rounded(2),
                           Money::fromDouble(v[6])});
        }
        return out;
    }

    // Each identity that does not hold, with every pair that disagrees; the
    // table of identities and the pairs each compared is printed under
    // `when`.
    QStringList disagreements(const char *when)
    {
        QStringList out;
        for (const Identity &i : identities())
            out << disagreeing(when, i, i.pairs());
        return out;
    }
    // The pairs of `identity` that disagree, the comparison printed.
    QStringList disagreeing(const char *when, const Identity &identity, const std::vector<Pair> &pairs)
    {
        QStringList out;
        // An identity with nothing to compare proves nothing.
        if (pairs.empty())
            out << s("%1: no figures to compare").arg(QLatin1String(identity.name));
        for (const Pair &p : pairs)
            if (p.left != p.right)
                out << s("%1: %2: %3 %4 against %5 %6")
                           .arg(QLatin1String(identity.name), p.what, QLatin1String(identity.left), p.left.toString(2),
                                QLatin1String(identity.right), p.right.toString(2));
        std::printf("[books] %s, %s: %s: %d compared, %s\n", when,
                    con().backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite", identity.name, int(pairs.size()),
                    out.isEmpty() ? "all agree" : "DISAGREE");
        return out;
    }

    // What a second run of every posting could have added.
    struct Footprint {
        int glRows;
        Money glDebits;
        int arRows, apRows;
    };
    Footprint footprint()
    {
        return {con().scalar(s("SELECT COUNT(*) FROM GL")).toInt(), money(s("SELECT COALESCE(SUM(DEBIT), 0) FROM GL")),
                con().scalar(s("SELECT COUNT(*) FROM AR")).toInt(), con().scalar(s("SELECT COUNT(*) FROM AP")).toInt()};
    }

    // Each run made again, answering what it asks: nothing more is posted.
    void expectRunsAgainPostNothing(const Runs &runs)
    {
        const Footprint before = footprint();
        for (const auto &[what, run] : runs) {
            ui::ScopedScriptedPrompter answers({s("ok"), s("ok"), s("ok")});
            try {
                run();
            } catch (const std::exception &e) {
                ADD_FAILURE() << what.toStdString() << " run again: " << e.what();
            }
            const Footprint after = footprint();
            EXPECT_EQ(after.glRows, before.glRows) << what.toStdString() << " run again";
            EXPECT_EQ(after.glDebits, before.glDebits) << what.toStdString() << " run again";
            EXPECT_EQ(after.arRows, before.arRows) << what.toStdString() << " run again";
            EXPECT_EQ(after.apRows, before.apRows) << what.toStdString() << " run again";
        }
    }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
    bench::ShopTrader trader{*dm, made.path(), test::artifactDir()};
};

// The demo as made, then everything it leaves waiting posted: every
// identity holds at both points, and a second run of every posting posts
// nothing more.
TEST_F(Books, TheDemoPostedAsItLeavesKeepsEveryIdentityAndASecondRunPostsNothing)
{
    const auto runs = postWhatWaits();
    EXPECT_EQ(disagreements("the demo posted").join(QLatin1Char('\n')), QString()) << "the demo posted";
    expectRunsAgainPostNothing(runs);
}

// The demo posted, then a month of trading made and posted through the
// programs' routines: every identity still holds, and a second run of each
// of the month's postings posts nothing more.
TEST_F(Books, AMonthOfTradingOnThePostedDemoKeepsEveryIdentityAndASecondRunPostsNothing)
{
    postWhatWaits();
    ASSERT_EQ(disagreements("the demo posted").join(QLatin1Char('\n')), QString()) << "the demo posted";
    const int glRows = con().scalar(s("SELECT COUNT(*) FROM GL")).toInt();
    // Twenty sales, three of them with a deposit, ten receipts, ten supplier
    // invoices.
    const Runs runs = trade({1, 20, 3, 10, 10});
    EXPECT_GT(con().scalar(s("SELECT COUNT(*) FROM GL")).toInt(), glRows + 20) << "the month was posted";
    EXPECT_EQ(disagreements("after a month's trading").join(QLatin1Char('\n')), QString()) << "after a month's trading";
    expectRunsAgainPostNothing(runs);
}

// The demo posted, then two periods traded by the shop generator at a
// shop's size, the second opened by the ledgers' period updates: every
// identity holds for both periods, each period's return as printed (read
// back from its PDF) gives the GST accounts' movements, and a second run of
// every posting posts nothing more.
TEST_F(Books, TwoPeriodsOfTradingKeepEveryIdentityAndEachPeriodsPrintedReturnIsItsGSTAccounts)
{
    postWhatWaits();
    ASSERT_EQ(disagreements("the demo posted").join(QLatin1Char('\n')), QString()) << "the demo posted";
    const auto count = [&](const char *sql) { return con().scalar(QLatin1String(sql)).toInt(); };
    const int invoices = count("SELECT COUNT(*) FROM OE WHERE [TYPE] = 'I' AND POSTED = TRUE");
    const int bills = count("SELECT COUNT(*) FROM AP WHERE [TYPE] = 'IN'");
    const QString first = sysField("GLPERIOD");
    const Runs runs = trade({});
    ASSERT_EQ(trader.periodsTraded().size(), 2);
    EXPECT_EQ(trader.periodsTraded().first(), first);
    const QString second = trader.periodsTraded().last();
    EXPECT_GT(second, first);
    for (const char *ledger : {"GLPERIOD", "ARPERIOD", "APPERIOD"})
        EXPECT_EQ(sysField(ledger).trimmed(), second) << ledger;
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE WHERE [TYPE] = 'I' AND POSTED = TRUE"), invoices + 50);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AP WHERE [TYPE] = 'IN'"), bills + 10);
    EXPECT_GT(con().scalar(s("SELECT COUNT(*) FROM GL WHERE PERIOD = :P"), {{s("P"), second}}).toInt(), 50);
    EXPECT_EQ(disagreements("after two periods' trading").join(QLatin1Char('\n')), QString()) << "after two periods";

    // Each period's return as it was printed at the period's end, the
    // second's after the next period was opened.
    const Identity printedReturn{"the printed return = the GST accounts", "GST account", "printed box", {}};
    for (const QString &period : trader.periodsTraded()) {
        const QString text = test::pdfText(trader.returnPdf(period));
        // The amount at the end of a box's printed line, without its thousands.
        const auto printed = [&](const char *box) {
            for (const QString &line : text.split(QLatin1Char('\n')))
                if (line.simplified().startsWith(QLatin1String(box) + QLatin1Char(' ')))
                    if (const auto m = Money::parse(line.simplified().section(QLatin1Char(' '), -1).remove(QLatin1Char(','))))
                        return *m;
            ADD_FAILURE() << period.toStdString() << ": " << box << " not printed:\n" << text.toStdString();
            return Money();
        };
        const QByteArray when = (s("the return of ") + period).toLatin1();
        EXPECT_EQ(disagreeing(when.constData(), printedReturn, gstPairs(period, printed("Box 10"), printed("Box 14")))
                      .join(QLatin1Char('\n')),
                  QString());
        EXPECT_NE(printed("Box 8"), Money()) << period.toStdString();
        EXPECT_NE(printed("Box 12"), Money()) << period.toStdString();
    }
    expectRunsAgainPostNothing(runs);
}

// The trading mode run from the generator's own command line on the demo,
// as a person runs it: it names every posting it made and both periods'
// printed returns, ends with success, and leaves the books whole.
TEST_F(Books, TheGeneratorsCommandLineTradesTwoPeriodsAndLeavesTheBooksWhole)
{
    QTemporaryDir returns;
    QProcess generator;
    generator.start(test::binDir() + s("/zarn-shop-generator"), {made.path(), s("--trade"), s("--returns"), returns.path()});
    ASSERT_TRUE(generator.waitForFinished(120000));
    const QString out = QString::fromUtf8(generator.readAllStandardOutput());
    const QString err = QString::fromUtf8(generator.readAllStandardError());
    EXPECT_EQ(generator.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(generator.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_FALSE(err.contains(s("failed:"))) << err.toStdString();
    QStringList printed;
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.startsWith(s("GST return of ")))
            printed << line.section(s(": "), 1);
    ASSERT_EQ(printed.size(), 2) << out.toStdString();
    for (const QString &pdf : printed) {
        EXPECT_TRUE(pdf.startsWith(returns.path())) << pdf.toStdString();
        EXPECT_TRUE(test::pdfText(pdf).contains(s("Box 8"))) << pdf.toStdString();
    }
    EXPECT_TRUE(out.contains(s("posted: the sales of ") + sysField("GLPERIOD").trimmed())) << out.toStdString();
    EXPECT_EQ(disagreements("after the command line's trading").join(QLatin1Char('\n')), QString());
}

} // namespace
} // namespace zarn::tools
