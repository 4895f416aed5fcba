// The financial statement preparation: the steps it counts, the sums it
// leaves in ACCT, the roll-ups to top-level accounts and across entities,
// the year-ago figures, and the broken parent chains it refuses.

#include "ServerProcsFixture.h"

#include "zarn/db/Errors.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/Racers.h"
#include "zarn/db/Query.h"

namespace zarn::aep::test {
namespace {

// Drives the GLFinPrep procedure through SQL and reads its results back from the tables. The
// fixture fixes how an account code splits into entity, cost centre and natural account and
// empties the ledger tables; small helpers then write periods, accounts, entries and earlier
// snapshots, and prep runs the procedure over them. The sums are read from ACCT, the
// per-top-account and cross-entity totals from AcctSum and AcctTTL, and the kept copies from the
// Hist tables. A test has to write its rows before it calls prep, since the procedure sums what it
// finds at that moment.
QString qs(const char *s) { return QString::fromLatin1(s); }

class GLFinPrep : public ServerProcsTest {
protected:
    void SetUp() override
    {
        ServerProcsTest::SetUp();
        // Entity, cost centre and account: "01-01-4000".
        con->execute(qs("UPDATE Sys SET ENTPOS = 1, ENTLEN = 2, CSTCTRPOS = 4, CSTCTRLEN = 2, ACCTPOS = 7, ACCTLEN = 4, "
                        "MASKCHAR = '-', LOCS = 'ALL-LOCS', RPTPDSTART = NULL, RPTPDEND = NULL"));
        // With these four emptied, the accounts and sums that a test expects come from its own
        // rows and not from the dataset's.
        for (const char *t : {"PERIODS", "GL", "ACCT", "GLHist"})
            con->execute(qs("DELETE FROM ") + QLatin1String(t));
    }
    // Without a second argument the real period is the code with 20 in front, so 2601 becomes
    // 202601. An empty string is not the same as leaving it out: it is stored as an empty real
    // period.
    void period(const char *code, const char *real = nullptr)
    {
        con->execute(qs("INSERT INTO PERIODS (PERIOD, REALPERIOD) VALUES (:P, :R)"),
                     {{qs("P"), qs(code)}, {qs("R"), real ? qs(real) : qs("20") + qs(code)}});
    }
    // An empty parent makes a top-level account. The description is derived from the code, which
    // lets a test tell which account a rolled-up description was taken from.
    void acct(const char *code, const char *parent = "", double begDR = 0)
    {
        con->execute(qs("INSERT INTO ACCT (ACCT, [DESC], PARENT, HEADER, BEGDR, BEGCR, [TYPE]) VALUES (:A, :D, :P, FALSE, :B, 0, 'EX')"),
                     {{qs("A"), qs(code)}, {qs("D"), qs("Desc ") + qs(code)}, {qs("P"), qs(parent)}, {qs("B"), begDR}});
    }
    void gl(const char *account, const char *pd, double debit, double credit = 0)
    {
        con->execute(qs("INSERT INTO GL (ACCT, PERIOD, DEBIT, CREDIT, SOURCE) VALUES (:A, :P, :D, :C, 'GL')"),
                     {{qs("A"), qs(account)}, {qs("P"), qs(pd)}, {qs("D"), debit}, {qs("C"), credit}});
    }
    // Writes the snapshot of an earlier period directly, so that year-ago figures can be tested
    // without first preparing that period. The credits stay zero.
    void snapshot(const char *account, const char *pd, double curDR, double oldDR)
    {
        con->execute(qs("INSERT INTO GLHist (Acct, Period, CurDR, CurCR, OldDR, OldCR) VALUES (:A, :P, :C, 0, :O, 0)"),
                     {{qs("A"), qs(account)}, {qs("P"), qs(pd)}, {qs("C"), curDR}, {qs("O"), oldDR}});
    }
    // The default progress value 0 names no progress row, so the run reports to none.
    void prep(const char *start, const char *end, const QVariant &progress = 0)
    {
        con->execute(qs("EXECUTE PROCEDURE GLFinPrep(:S, :E, :ID)"), {{qs("S"), qs(start)}, {qs("E"), qs(end)}, {qs("ID"), progress}});
    }
    // "old debit/old credit/current debit/current credit" of an account, or
    // of one column of another table.
    QString sums(const char *account)
    {
        // The order of the columns is the order in the text. Whole amounts print without decimals,
        // so a current debit of 50 with nothing else reads 0/0/50/0.
        const QVariantList r = con->row(qs("SELECT OLDDR, OLDCR, CURDR, CURCR FROM ACCT WHERE ACCT = :A"), {{qs("A"), qs(account)}});
        QStringList out;
        for (const QVariant &v : r)
            out << QString::number(v.toDouble());
        return out.join(QLatin1Char('/'));
    }
    double value(const char *table, const char *column, const char *account)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // only the account is bound.
        return scalar(qs("SELECT %1 FROM %2 WHERE ACCT = :A").arg(qs(column), qs(table)), {{qs("A"), qs(account)}}).toDouble();
    }
    QStringList accounts(const char *table)
    {
        QStringList out;
        // Each row is listed, not each distinct account, so an account that was summed twice shows
        // up twice and fails the comparison.
        db::Query q(con, qs("SELECT ACCT FROM %1 ORDER BY ACCT").arg(qs(table)));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q[qs("ACCT")].asString();
        return out;
    }
};

TEST_F(GLFinPrep, ASinglePeriodCountsEightStepsAndKeepsItsCopiesARangeFiveAndNone)
{
    for (const char *p : {"2501", "2502", "2601", "2602"})
        period(p);
    acct("01-01-1000");
    acct("01-01-4000");
    acct("01-01-4100", "01-01-4000");
    gl("01-01-1000", "2601", 50);
    gl("01-01-4100", "2601", 0, 50);
    gl("01-01-4100", "2602", 0, 20);
    // steps is what the run counts beyond the rows it handles, and yearAgoRows the number of
    // periods in the range a year earlier: 2501 alone, or 2501 and 2502. copies says whether the
    // Hist tables are filled, which happens for the single period and not for the range.
    struct Case {
        const char *start, *end;
        int steps, yearAgoRows;
        bool copies;
    } cases[] = {{"2601", "2601", 8, 1, true}, {"2601", "2602", 5, 2, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start + std::string("-") + c.end);
        // The copies of the first case must go before the second, or its expected count of zero
        // would find them.
        for (const char *t : {"GLHist", "AcctSumHist", "AcctTTLHist", "Progress"})
            con->execute(qs("DELETE FROM ") + QLatin1String(t));
        const QDateTime at = QDateTime::currentDateTime();
        con->execute(qs("INSERT INTO Progress (ID, [Current], [Max]) VALUES (:ID, 0, 0)"), {{qs("ID"), at}});
        // The key is taken from the table, so it is the value the column really holds. The table
        // was just emptied, so its one row needs no condition.
        const QVariant key = scalar(qs("SELECT ID FROM Progress"));
        prep(c.start, c.end, key);
        const QVariantList progress = con->row(qs("SELECT [Current], [Max] FROM Progress"));
        // GL rows, the year-ago periods, ACCT twice and the two top-level sums.
        const int rows = 3 + c.yearAgoRows + 2 * 3 + 2;
        // For the single period the rows are 3 + 1 + 6 + 2 = 12, and with 8 steps the maximum is
        // 20. For the range they are 3 + 2 + 6 + 2 = 13, and with 5 steps it is 18.
        EXPECT_EQ(progress[1].toInt(), c.steps + rows);
        EXPECT_EQ(progress[0].toInt(), progress[1].toInt());
        EXPECT_EQ(con->row(qs("SELECT RPTPDSTART, RPTPDEND FROM Sys")), (QVariantList{qs(c.start), qs(c.end)}));
        // GLHist gets a row for each of the three accounts, while the two roll-up copies below
        // hold only the two top-level ones, 1000 and 4000.
        EXPECT_EQ(count(qs("SELECT COUNT(*) FROM GLHist WHERE PERIOD = '2601'")), c.copies ? 3 : 0);
        EXPECT_EQ(count(qs("SELECT COUNT(*) FROM AcctSumHist WHERE [Year] = '26' AND PD = '01'")), c.copies ? 2 : 0);
        EXPECT_EQ(count(qs("SELECT COUNT(*) FROM AcctTTLHist WHERE [Year] = '26' AND PD = '01'")), c.copies ? 2 : 0);
        EXPECT_EQ(sums("01-01-1000"), qs("0/0/50/0"));
        // The credit of 50 lies in 2601 and the 20 in 2602, so only the range adds them up to 70.
        EXPECT_EQ(sums("01-01-4100"), c.copies ? qs("0/0/0/50") : qs("0/0/0/70"));
    }
    // Without a progress row the run only leaves its sums.
    prep("2602", "2602");
    // With the range starting at 2602, the 50 of 2601 lies before it and moves to the old credit.
    EXPECT_EQ(sums("01-01-4100"), qs("0/50/0/20"));
}

TEST_F(GLFinPrep, PeriodsFrom90OnAreTheNineteenHundredsAndAPeriodWithoutARowCountsBefore)
{
    period("8901", "208901");
    period("9001", "199001");
    acct("01-01-1000");
    acct("01-01-2000");
    acct("01-01-3000");
    gl("01-01-1000", "8901", 10);
    gl("01-01-2000", "9001", 20);
    gl("01-01-3000", "7777", 30); // no PERIODS row
    // The three sums belong to accounts 1000, 2000 and 3000, whose entries lie in 208901, 199001
    // and a period with no row. The last one counts as old in both cases.
    struct Case {
        const char *pd, *of1000, *of2000, *of3000;
    } cases[] = {
        {"8901", "0/0/10/0", "20/0/0/0", "30/0/0/0"}, // 1990 before 2089
        {"9001", "0/0/0/0", "0/0/20/0", "30/0/0/0"},  // 2089 after 1990
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pd);
        // The two-digit year of the input is widened before it is compared: 8901 is read as 208901
        // and 9001 as 199001. Compared as plain text, 9001 would come after 8901 and both cases
        // would turn round.
        prep(c.pd, c.pd);
        EXPECT_EQ(sums("01-01-1000"), qs(c.of1000));
        EXPECT_EQ(sums("01-01-2000"), qs(c.of2000));
        EXPECT_EQ(sums("01-01-3000"), qs(c.of3000));
    }
    // A period whose row has no real form is read as the inputs are.
    period("8902", "");
    acct("01-01-4000");
    gl("01-01-4000", "8902", 40);
    // The empty real period of 8902 is read as 208902, inside 208901 to 208902, so the 40 is
    // current.
    prep("8901", "8902");
    EXPECT_EQ(sums("01-01-4000"), qs("0/0/40/0"));
    // A start after the end (2089 to 1990) leaves every current sum at zero.
    prep("8901", "9001");
    // No period is both at or after 208901 and at or before 199001. The entry in 208901 is not
    // before the start either, so it is in neither sum, while the one in 199001 is earlier and
    // stays in the old debit.
    EXPECT_EQ(sums("01-01-1000"), qs("0/0/0/0"));
    EXPECT_EQ(sums("01-01-2000"), qs("20/0/0/0"));
}

TEST_F(GLFinPrep, ABrokenParentChainFailsWithItsMessageAndLeavesTheTablesAsTheyWere)
{
    period("2601");
    // Each pair in the chart is an account and its parent. In the second case the entry sits on
    // 1000, but the message must name 9000, the ancestor whose own parent is itself.
    struct Case {
        std::vector<std::pair<const char *, const char *>> chart;
        const char *message;
    } cases[] = {
        {{{"01-01-1000", "01-01-1000"}}, "Error in account table. Parent Account on Account 01-01-1000 is set to itself."},
        {{{"01-01-1000", "01-01-9000"}, {"01-01-9000", "01-01-9000"}},
         "Error in account table. Parent Account on Account 01-01-9000 is set to itself."},
        // The loop leaves out the account's direct parent: named by it all the same.
        {{{"01-01-1000", "01-01-9100"}, {"01-01-9100", "01-01-9200"}, {"01-01-9200", "01-01-9300"}, {"01-01-9300", "01-01-9200"}},
         "Error in account table. Parent Account on Account 01-01-9100 forms a loop."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        con->execute(qs("DELETE FROM ACCT"));
        con->execute(qs("DELETE FROM AcctSum"));
        // This row is a marker: a run that got as far as rebuilding AcctSum and did not undo it
        // would lose it.
        con->execute(qs("INSERT INTO AcctSum (ACCT) VALUES ('KEPT')"));
        for (const auto &[a, p] : c.chart)
            acct(a, p);
        // The ledger is not emptied between the cases, so 5, 10 and then 15 are waiting on the
        // account. None of it may reach ACCT, where the sums must still be zero.
        gl("01-01-1000", "2601", 5);
        try {
            prep("2601", "2601");
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.message(), qs(c.message));
        }
        EXPECT_EQ(accounts("AcctSum"), QStringList{qs("KEPT")});
        // SetUp left the reporting period null, so a value here would mean that the refused run
        // had already stored its range.
        EXPECT_TRUE(scalar(qs("SELECT RPTPDSTART FROM Sys")).isNull());
        EXPECT_EQ(sums("01-01-1000"), qs("0/0/0/0"));
    }
}

TEST_F(GLFinPrep, AccountsRollUpToTheirTopAncestorAndAcrossEntitiesByNaturalAccount)
{
    period("2601");
    acct("01-01-6000");                   // top
    acct("01-01-6100", "01-01-6000");     // level two
    acct("01-01-6110", "01-01-6100", 7);  // level three, with an opening debit
    acct("02-01-6000");                   // the same natural account in another entity
    acct("01-01-7000", "09-09-9999");     // its parent is not in the chart
    acct("01-01-7100", "01-01-7000");
    gl("01-01-6110", "2601", 30);
    gl("01-01-6100", "2601", 4);
    gl("02-01-6000", "2601", 11);
    gl("01-01-7100", "2601", 0, 3);
    prep("2601", "2601");
    // 7000 counts as top-level because the parent it names has no row in ACCT; a missing parent
    // ends the climb and is not an error.
    EXPECT_EQ(accounts("AcctSum"), (QStringList{qs("01-01-6000"), qs("01-01-7000"), qs("02-01-6000")}));
    // The 30 from level three and the 4 from level two both land on 6000, which has no entries of
    // its own. The opening debit of 7 comes up from level three the same way.
    EXPECT_EQ(value("AcctSum", "CURDR", "01-01-6000"), 34.0);
    EXPECT_EQ(value("AcctSum", "BEGDR", "01-01-6000"), 7.0);
    EXPECT_EQ(value("AcctSum", "CURCR", "01-01-7000"), 3.0);
    // The entity and cost centre parts are replaced by EE and CC, so 01-01-6000 and 02-01-6000
    // share the key EE-CC-6000.
    EXPECT_EQ(accounts("AcctTTL"), (QStringList{qs("EE-CC-6000"), qs("EE-CC-7000")}));
    // 34 from the first entity and 11 from the second.
    EXPECT_EQ(value("AcctTTL", "CURDR", "EE-CC-6000"), 45.0);
    // Of the two accounts behind this total, the one with the lower code gives the description.
    EXPECT_EQ(scalar(qs("SELECT [DESC] FROM AcctTTL WHERE ACCT = 'EE-CC-6000'")).toString(), qs("Desc 01-01-6000"));

    // Positions that leave no part the first give every total the system's key.
    con->execute(qs("UPDATE Sys SET CSTCTRPOS = 1, ACCTPOS = 1"));
    prep("2601", "2601");
    // The key is the LOCS value from SetUp. All top-level accounts now fall into one row: 34 + 11
    // of debit, with 7000 adding only a credit, gives 45 again.
    EXPECT_EQ(accounts("AcctTTL"), QStringList{qs("ALL-LOCS")});
    EXPECT_EQ(value("AcctTTL", "CURDR", "ALL-LOCS"), 45.0);
}

TEST_F(GLFinPrep, TheYearAgoOpeningComesFromTheFirstPeriodOfTheYearAgoRange)
{
    for (const char *p : {"0701", "0702", "0801", "0802"})
        period(p);
    acct("01-01-1000");
    snapshot("01-01-1000", "0701", 10, 100);
    snapshot("01-01-1000", "0702", 12, 110);
    // GL has no rows in this test, so the year-ago figures can only come from the GLHist
    // snapshots. The range 0801 to 0802 looks back at 0701 to 0702.
    prep("0801", "0802");
    // The opening is the 100 of 0701 alone; the 110 of 0702 already follows from it and must not
    // be added. The current debits are movements and do add up, 10 + 12 = 22.
    EXPECT_EQ(value("ACCT", "OLDDRYA", "01-01-1000"), 100.0);
    EXPECT_EQ(value("ACCT", "CURDRYA", "01-01-1000"), 22.0);
    EXPECT_EQ(value("AcctSum", "OLDDRYA", "01-01-1000"), 100.0);
    prep("0802", "0802");
    // Looking back at 0702 alone, the opening is now that period's own 110 and the movement its
    // own 12.
    EXPECT_EQ(value("ACCT", "OLDDRYA", "01-01-1000"), 110.0);
    EXPECT_EQ(value("ACCT", "CURDRYA", "01-01-1000"), 12.0);
}

// Two programs preparing at once: each run rebuilds the roll-ups whole, one
// after the other, so no top-level account is ever summed twice.
TEST_F(GLFinPrep, TwoPreparationsAtOnceLeaveEachTopLevelAccountOnce)
{
    period("2601");
    acct("01-01-6000");
    acct("02-01-6000");
    // Forty children with a debit of 1 each make the expected 40 on their parent, so a roll-up
    // that ran twice over the same rows would show as a larger sum.
    for (int i = 0; i < 40; ++i) {
        // The byte array is kept in a variable because acct and gl receive only a pointer into it.
        const QByteArray child = QStringLiteral("01-01-6%1").arg(100 + i).toLatin1();
        acct(child.constData(), "01-01-6000");
        gl(child.constData(), "2601", 1);
    }
    gl("02-01-6000", "2601", 2);
    const int rounds = zarn::test::raceRounds(5);
    const QStringList args{ds.path(), qs("2601"), qs("2601"), QString::number(rounds)};
    // Both programs open the same dataset path and prepare the same period, so they write the same
    // rows of the same tables.
    const QStringList results = zarn::test::race({{qs("zarn_serverprocs_finprep_racer"), args},
                                                  {qs("zarn_serverprocs_finprep_racer"), args}});
    for (const QString &r : results)
        EXPECT_EQ(r, qs("done"));
    EXPECT_EQ(accounts("AcctSum"), (QStringList{qs("01-01-6000"), qs("02-01-6000")}));
    EXPECT_EQ(value("AcctSum", "CURDR", "01-01-6000"), 40.0);
    EXPECT_EQ(accounts("AcctTTL"), QStringList{qs("EE-CC-6000")});
    // The 40 of the first entity and the 2 of the second share the natural account 6000.
    EXPECT_EQ(value("AcctTTL", "CURDR", "EE-CC-6000"), 42.0);
    // However many rounds were run, the copies hold one row per account: 2 top-level ones here,
    // and 2 + 40 in GLHist. Each run therefore has to replace the copy of its period and not add
    // to it.
    EXPECT_EQ(count(qs("SELECT COUNT(*) FROM AcctSumHist WHERE [Year] = '26' AND PD = '01'")), 2);
    EXPECT_EQ(count(qs("SELECT COUNT(*) FROM GLHist WHERE PERIOD = '2601'")), 42);
}

// A dataset from before the preparation gains its tables and the budget.
TEST_F(GLFinPrep, AnOldDatasetGainsTheRollUpTablesAndTheBudgetOnUpgrade)
{
    const char *tables[] = {"AcctSum", "AcctTTL", "AcctSumHist", "AcctTTLHist", "BUDGET"};
    for (const char *table : tables)
        con->execute(qs("DROP TABLE ") + QLatin1String(table));
    db::Transaction tx(*con);
    // The upgrade runs inside a transaction and returns a list of the changes it made; the tables
    // are looked for only after the commit.
    const QStringList changes = db::SchemaRegistry::instance().upgrade(*con);
    tx.commit();
    for (const char *table : tables) {
        EXPECT_TRUE(con->tableExists(qs(table))) << table;
        // The change texts are searched without regard to case, so the spelling of a table name in
        // them does not matter.
        EXPECT_TRUE(changes.join(QLatin1Char('\n')).contains(qs(table), Qt::CaseInsensitive)) << table;
    }
    period("2601");
    acct("01-01-1000");
    // Running the procedure shows that the recreated tables have the columns it needs, not only
    // that they exist.
    prep("2601", "2601");
    EXPECT_EQ(accounts("AcctSum"), QStringList{qs("01-01-1000")});
}

} // namespace
} // namespace zarn::aep::test
