// The year-end close: the closing year, the closing batch's lines and
// totals, the undo, and the purge that carries the balance sheet forward.

#include "GLFixture.h"

#include "zarn/db/Query.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/YearEnd.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/test/Racers.h"

#include <QDate>
#include <QSqlQuery>

using namespace zarn;
using gltest::GLFixture;
using db::Money;

namespace {

using gl::rs;
using gltest::m;

// A year of its own, far from the demo's rows: the current period 9103
// closes year 90 in period 9012.
class YearEnd : public GLFixture {
protected:
    // Every test starts from these settings and four fresh accounts. T-RE, named in REACCT, is the
    // account that must receive the profit or loss.
    void SetUp() override
    {
        // REINIT starts as false, and the purge refuses with 6298 while it is false, so the tests
        // that need a purge set it to true themselves.
        con().execute(rs("UPDATE Sys SET GLPERIOD = '9103', ACCTPDS = 12, REACCT = 'T-RE', MULTIACCT = :F, "
                         "REINIT = :F"),
                      {{rs("F"), false}});
        // Clearing the period first keeps the insert from meeting a 9012 that is already there.
        // Its END, 31 December 1990, is the date lines() expects on the closing batch's lines.
        con().execute(rs("DELETE FROM PERIODS WHERE PERIOD = '9012'"));
        con().execute(rs("INSERT INTO PERIODS (PERIOD, START, \"END\") VALUES ('9012', :S, :E)"),
                      {{rs("S"), QDate(1990, 12, 1)}, {rs("E"), QDate(1990, 12, 31)}});
        // The 7s in the current and old totals are markers: a purge must bring them to zero, and a
        // purge that fails must leave them at 7.
        for (const auto &[acct, type] : {std::pair{"T-INC", "IN"}, {"T-EXP", "EX"}, {"T-BANK", "BA"}, {"T-RE", "EQ"}})
            con().execute(rs("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\", BEGDR, BEGCR, CURDR, CURCR, OLDDR, OLDCR) "
                             "VALUES (:A, :D, :T, 0, 0, 7, 7, 7, 7)"),
                          {{rs("A"), rs(acct)}, {rs("D"), rs(acct) + rs(" account")}, {rs("T"), rs(type)}});
    }

    // Writes one ledger row with the posting code's own INSERT, so a test needs no batch made and
    // posted beforehand. The rows share one batch number and date; a test varies the account,
    // period, amounts and closing flag.
    void gl(const char *acct, const char *period, const char *debit, const char *credit, bool closing = false)
    {
        posting::TGLInsertValues v;
        v.Acct = rs(acct);
        v.Batch = rs("     900");
        v.Source = rs("GL");
        v.Period = rs(period);
        v.UserName = rs("ADMIN");
        v.Date = QDate(1990, 6, 1);
        v.Debit = m(debit);
        v.Credit = m(credit);
        // Counting up first gives each row its own reference, from 900001.
        v.Ref = Money(++ref_);
        v.Closing = closing;
        sqlstatements::TSQLStatement s;
        posting::GLInsertSQL(v, s);
        con().execute(s.Text, s.Params);
    }

    // The closing batch's lines as "ACCT Dr|Cr amount", in account order.
    QStringList lines(const QString &batch)
    {
        QStringList out;
        // BATCH is trimmed, so the caller must pass the number without padding. Within an account
        // a credit line sorts first because its debit counts as 0: "T-EXP Cr 1000.00" comes before
        // "T-EXP Dr 100.00".
        db::Query q(dm->MainCon(), rs("SELECT ACCT, DEBIT, CREDIT, \"DESC\", PERIOD, \"DATE\" FROM BatchDet "
                                      "WHERE TRIM(BATCH) = :B ORDER BY ACCT, COALESCE(DEBIT, 0)"));
        q.setParam(rs("B"), batch);
        q.open();
        for (; !q.eof(); q.next()) {
            const Money d = q[rs("DEBIT")].asMoney(), c = q[rs("CREDIT")].asMoney();
            // A zero debit makes the line a credit. A line that carried both amounts would show
            // only its debit.
            out << q[rs("ACCT")].asString().trimmed() + (d.isZero() ? rs(" Cr ") + c.toString() : rs(" Dr ") + d.toString());
            // These checks run for every test that lists a batch: each line must lie in the
            // closing period, be dated on its last day and have a description that starts with
            // "Closing".
            EXPECT_EQ(q[rs("PERIOD")].asString(), rs("9012"));
            EXPECT_EQ(q[rs("DATE")].asDate(), QDate(1990, 12, 31));
            EXPECT_TRUE(q[rs("DESC")].asString().startsWith(rs("Closing")));
        }
        return out;
    }

    // Tests read the result by position in the SELECT list, from h[0] for DEBITS to h[5] for
    // PERIOD, so the column order must not change.
    QVariantList header(const QString &batch)
    {
        return con().row(rs("SELECT DEBITS, CREDITS, TOTAL, CLOSING, BATCHTYPE, PERIOD FROM BATCHTTL WHERE TRIM(BATCH) = :B"),
                         {{rs("B"), batch}});
    }

    // Turns a database number into Money, so that it can be compared exactly with m().
    Money money(const QString &sql) { return Money::fromDouble(scalar(sql).toDouble()); }

    // A new form for each step means that a close, an undo and a purge can share state only
    // through the database.
    gl::TfrmEOYClose form() { return gl::TfrmEOYClose(dm->MainCon(), rs("ADMIN")); }

    int ref_ = 900000;
};

// The two-digit year is the current period's year less one, and the closing period is that year
// followed by the number of periods: 0803 with 13 periods gives 0713. Year 00 wraps to 99. The
// cases also fix the century: 80 is read as 1980, but 79 as 2079.
TEST(YearEndYear, TheClosingYearIsTheOneBeforeTheCurrentPeriod)
{
    struct Case {
        const char *period;
        int pds;
        const char *yy, *year, *closing;
    } cases[] = {
        {"0803", 12, "07", "2007", "0712"}, {"0803", 13, "07", "2007", "0713"}, {"0001", 12, "99", "1999", "9912"},
        {"8105", 12, "80", "1980", "8012"}, {"8001", 12, "79", "2079", "7912"},
    };
    for (const Case &c : cases) {
        const gl::TClosingYear y = gl::ComputeClosingYear(rs(c.period), c.pds);
        EXPECT_EQ(y.yy, rs(c.yy)) << c.period;
        EXPECT_EQ(y.year, rs(c.year)) << c.period;
        EXPECT_EQ(y.closingPeriod, rs(c.closing)) << c.period;
    }
}

// Each line reverses its account: income of 5000.00 in credit is debited, expenses of 3000.00 in
// debit are credited, and the 2000.00 left over is credited to T-RE. T-BANK gets no line, as its
// balance is carried forward.
TEST_F(YearEnd, AProfitReachesRetainedEarningsAsOneCreditAndTheBatchBalances)
{
    gl("T-INC", "9003", "0", "5000.00");
    gl("T-EXP", "9005", "3000.00", "0");
    gl("T-BANK", "9005", "2000.00", "0");
    const QString batch = form().CreateClosingBatchWork();
    EXPECT_EQ(lines(batch), (QStringList{rs("T-EXP Cr 3000.00"), rs("T-INC Dr 5000.00"), rs("T-RE Cr 2000.00")}));
    const QVariantList h = header(batch);
    ASSERT_EQ(h.size(), 6);
    EXPECT_EQ(Money::fromDouble(h[0].toDouble()), m("5000.00"));
    EXPECT_EQ(Money::fromDouble(h[1].toDouble()), m("5000.00"));
    EXPECT_EQ(Money::fromDouble(h[2].toDouble()), m("5000.00"));
    EXPECT_TRUE(h[3].toBool());
    EXPECT_EQ(h[4].toString(), rs("GL"));
    EXPECT_EQ(h[5].toString(), rs("9012"));
}

// Debits and credits of one account are reversed separately, not netted: 1000.00 and 100.00 give
// two T-EXP lines. The income of 200.005 is closed as 200.01, so the loss is 1000.00 - 100.00 -
// 200.01 = 699.99, and both sides of the batch come to 1000.00.
TEST_F(YearEnd, AnAccountWithBothSidesGetsTwoReversingLinesAndALossDebitsRetainedEarnings)
{
    gl("T-EXP", "9002", "1000.00", "0");
    gl("T-EXP", "9004", "0", "100.00");
    gl("T-INC", "9004", "0", "200.005");
    const QString batch = form().CreateClosingBatchWork();
    EXPECT_EQ(lines(batch),
              (QStringList{rs("T-EXP Cr 1000.00"), rs("T-EXP Dr 100.00"), rs("T-INC Dr 200.01"), rs("T-RE Dr 699.99")}));
    const QVariantList h = header(batch);
    EXPECT_EQ(Money::fromDouble(h[0].toDouble()), m("1000.00"));
    EXPECT_EQ(Money::fromDouble(h[1].toDouble()), m("1000.00"));
}

// The order of the steps matters: the first close is refused because the year is empty, the second
// succeeds once a row exists, and the third is refused because that batch is still unposted.
TEST_F(YearEnd, RefusalsLeaveTheLedgerAsItWas)
{
    // No rows in the year.
    EXPECT_EQ(refused([&] { form().CreateClosingBatchWork(); }), 6297);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BATCHTTL WHERE PERIOD = '9012'")).toInt(), 0);
    // An unposted closing batch of the period.
    gl("T-INC", "9003", "0", "10.00");
    const QString first = form().CreateClosingBatchWork();
    EXPECT_EQ(refused([&] { form().CreateClosingBatchWork(); }), 6296);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BATCHTTL WHERE PERIOD = '9012'")).toInt(), 1);
    // Undo leaves an unposted batch alone.
    form().UndoYearEndWork();
    // Both lines must still be there: T-INC Dr 10.00 and T-RE Cr 10.00.
    EXPECT_EQ(lines(first).size(), 2);
    // A purge before a posted close.
    EXPECT_EQ(refused([&] { form().PurgeYearWork(); }), 6298);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL WHERE PERIOD BETWEEN '9001' AND '9013'")).toInt(), 1);
}

// The two rows flagged as closing stand in for a posted closing batch. Undo must tell them by the
// flag, as they share the batch number and year of the ordinary row, which is the one row left at
// the end.
TEST_F(YearEnd, UndoRemovesThePostedClosingRowsAndClearsTheFlag)
{
    gl("T-INC", "9003", "0", "10.00");
    gl("T-INC", "9012", "10.00", "0", true);
    gl("T-RE", "9012", "0", "10.00", true);
    con().execute(rs("UPDATE Sys SET REINIT = :T"), {{rs("T"), true}});
    EXPECT_EQ(form().UndoYearEndWork(), 1);
    EXPECT_FALSE(scalar(rs("SELECT REINIT FROM Sys")).toBool());
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL WHERE PERIOD BETWEEN '9001' AND '9013'")).toInt(), 1);
}

// Begins with balances already brought forward, so the purge has to add the year's rows to them
// and not replace them. T-INC is no balance sheet account, so its totals must all end at zero.
TEST_F(YearEnd, ThePurgeCarriesTheBalanceSheetForwardRemovesTheYearAndRunsOnce)
{
    con().execute(rs("UPDATE ACCT SET BEGDR = 50 WHERE ACCT = 'T-BANK'"));
    con().execute(rs("UPDATE ACCT SET BEGDR = 9, BEGCR = 4 WHERE ACCT = 'T-INC'"));
    gl("T-BANK", "9003", "300.00", "0");
    gl("T-BANK", "9004", "0", "400.00");
    gl("T-INC", "9003", "0", "300.00");
    gl("T-BANK", "9101", "1.00", "0"); // next year's row stays
    con().execute(rs("UPDATE Sys SET REINIT = :T"), {{rs("T"), true}});
    form().PurgeYearWork();
    // 50 + 300 - 400 = -50: netted to a credit of 50.
    EXPECT_EQ(money(rs("SELECT BEGDR FROM ACCT WHERE ACCT = 'T-BANK'")), Money());
    EXPECT_EQ(money(rs("SELECT BEGCR FROM ACCT WHERE ACCT = 'T-BANK'")), m("50.00"));
    EXPECT_EQ(money(rs("SELECT CURDR + CURCR + OLDDR + OLDCR FROM ACCT WHERE ACCT = 'T-BANK'")), Money());
    EXPECT_EQ(money(rs("SELECT BEGDR + BEGCR + CURDR + OLDCR FROM ACCT WHERE ACCT = 'T-INC'")), Money());
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL WHERE PERIOD BETWEEN '9001' AND '9013'")).toInt(), 0);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL WHERE PERIOD = '9101'")).toInt(), 1);
    EXPECT_FALSE(scalar(rs("SELECT REINIT FROM Sys")).toBool());
    // Again: refused, and the new year's totals are kept.
    con().execute(rs("UPDATE ACCT SET CURDR = 1 WHERE ACCT = 'T-BANK'"));
    // The purge itself set REINIT back to false, and that is what stops a second run. A second run
    // would wipe the CURDR of 1.00 that now belongs to the new year.
    EXPECT_EQ(refused([&] { form().PurgeYearWork(); }), 6298);
    EXPECT_EQ(money(rs("SELECT CURDR FROM ACCT WHERE ACCT = 'T-BANK'")), m("1.00"));
}

// A trigger makes each DELETE on GL fail, which shows that the account updates and the delete
// stand or fall together.
TEST_F(YearEnd, AFailingDeleteChangesNothing)
{
    gl("T-BANK", "9003", "300.00", "0");
    con().execute(rs("UPDATE Sys SET REINIT = :T"), {{rs("T"), true}});
    if (con().backend() == db::Backend::SQLite) {
        QSqlQuery q = con().execDirect(
            rs("CREATE TRIGGER gl_nodelete BEFORE DELETE ON GL BEGIN SELECT RAISE(ABORT, 'kept'); END"), rs("test"));
    } else {
        // PostgreSQL needs a function for the trigger to call, while SQLite takes the statement in
        // the trigger itself.
        QSqlQuery q = con().execDirect(
            rs("CREATE FUNCTION gl_nodelete() RETURNS trigger AS $f$ BEGIN RAISE EXCEPTION 'kept'; END $f$ "
               "LANGUAGE plpgsql"),
            rs("test"));
        QSqlQuery t = con().execDirect(
            rs("CREATE TRIGGER gl_nodelete BEFORE DELETE ON gl FOR EACH ROW EXECUTE FUNCTION gl_nodelete()"), rs("test"));
    }
    // Both deletes stop their unit and say why.
    EXPECT_EQ(refused([&] { form().PurgeYearWork(); }), 6049);
    // Added only after the failed purge, so that undo has a closing row to delete. With the first
    // row it makes the two rows counted at the end.
    gl("T-BANK", "9003", "0", "300.00", true);
    EXPECT_EQ(refused([&] { form().UndoYearEndWork(); }), 6049);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL WHERE PERIOD = '9003' AND CLOSING = :T"), {{rs("T"), true}}).toInt(), 1);
    EXPECT_TRUE(scalar(rs("SELECT REINIT FROM Sys")).toBool());
    // A balance carried forward before the failing delete would show here as 300.00, and cleared
    // totals as 0 in place of 7.00.
    EXPECT_EQ(money(rs("SELECT BEGDR FROM ACCT WHERE ACCT = 'T-BANK'")), Money());
    EXPECT_EQ(money(rs("SELECT CURDR FROM ACCT WHERE ACCT = 'T-BANK'")), m("7.00"));
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL WHERE PERIOD = '9003'")).toInt(), 2);
}

} // namespace

namespace {

// Two separate processes are used so that the database, and no lock inside one program, has to
// decide which close wins. The loser must get 6296, the same refusal as for a second close made
// later.
TEST_F(YearEnd, TwoProgramsClosingTheYearAtOnceMakeOneClosingBatch)
{
    const int rounds = test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        gl("T-INC", "9003", "0", "5000.00");
        // This program lets go of its dataset before the racers open it, and opens it again at the
        // end of the race to look at the result.
        dm.reset();
        const QStringList said = test::race({{rs("zarn_gl_yearend_racer"), {made.path()}},
                                             {rs("zarn_gl_yearend_racer"), {made.path()}}});
        const QString all = said.join(QLatin1Char('|'));
        // The whole output is not compared, because a racer may also report "ready" or "waiting".
        // The batch number after "closed " varies, so that line is matched by its beginning.
        EXPECT_EQ(said.filter(rs("closed ")).size(), 1) << all.toStdString();
        EXPECT_EQ(said.count(rs("refused 6296")), 1) << all.toStdString();
        dm = TdmSys::Create(made.path());
        EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BATCHTTL WHERE PERIOD = '9012' AND CLOSING = :T"), {{rs("T"), true}})
                      .toInt(),
                  1);
        // One T-INC line and one T-RE line. Four would mean that both programs had written their
        // lines.
        EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BatchDet D, BATCHTTL H WHERE D.BATCH = H.BATCH AND H.PERIOD = '9012'"))
                      .toInt(),
                  2);
        // The next round closes again.
        con().execute(rs("DELETE FROM BatchDet WHERE BATCH IN (SELECT BATCH FROM BATCHTTL WHERE PERIOD = '9012')"));
        // The headers go last, because the delete of the lines finds its batches through them.
        con().execute(rs("DELETE FROM BATCHTTL WHERE PERIOD = '9012'"));
    }
}

} // namespace
