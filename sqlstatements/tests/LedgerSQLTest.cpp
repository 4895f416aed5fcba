/*
 * Checks the ledger statements of LedgerSQL.h in two ways: by their exact text and bound values,
 * and by what they leave in a first-start shop dataset, including when another program writes at
 * the same moment. The fixture adds receivables and payables rows, runs statements as checked
 * units of work and reads balances back as text. Conflicts are staged with a second connection
 * that writes between building and running a unit, or with the separate racer program, which is
 * held up by a transaction this test keeps open. The race tests depend on their order of steps:
 * start the racer, write, release it, see it wait, then commit.
 */
#include "zarn/sqlstatements/LedgerSQL.h"

#include "zarn/db/StatementList.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

namespace zarn::sqlstatements {
namespace {

// The amount keeps decimals beyond the cent, so the tests can see the rounding that the SQL itself
// does.
Money m(double v)
{
    return Money::fromDouble(v);
}

QString q(const char *s)
{
    return QString::fromLatin1(s);
}

// The dataset is declared before the connection and so is destroyed after it. Tests that need a
// second workstation take another connection from the same dataset.
class LedgerStatements : public ::testing::Test {
protected:
    void SetUp() override { con = ds.connect(); }

    // Lines are checked unless asked otherwise, so a statement that finds no row throws
    // db::StatementListError. Inside an open transaction on the same connection the run joins it
    // and commits nothing by itself.
    static void run(db::Connection &c, const TSQLStatement &s, bool noCheck = false)
    {
        TSQLLines lines;
        lines.AddSQL(s, noCheck);
        RunSQLLines(lines, c);
    }
    // Goes through the builder, so a balance of 0 is left out and the row's BAL stays NULL. The
    // amount is 100 whatever the balance.
    void addAR(const char *reference, const char *type, const char *invNo, Money bal)
    {
        TARInsertValues v;
        v.Batch = q("       1");
        v.ID = q("C1");
        v.Reference = q(reference);
        v.Type = q(type);
        v.InvNo = q(invNo);
        v.Date = QDate(2026, 3, 4);
        v.Amt = m(100);
        v.Bal = bal;
        TSQLStatement s;
        ARInsertSQL(v, s);
        run(*con, s);
    }
    // Written as plain SQL with the type fixed at IN. Unlike addAR it writes a balance of 0 as 0,
    // and it uses the one bound value for both BAL and AMT.
    void addAP(const char *reference, const char *invNo, Money bal)
    {
        con->execute(q("INSERT INTO AP (REFERENCE, ID, \"TYPE\", INVNO, BAL, AMT) VALUES (:R, 'V1', 'IN', :N, :B, :B)"),
                     {{q("R"), q(reference)}, {q("N"), q(invNo)}, {q("B"), QVariant::fromValue(bal)}});
    }
    // The BAL of the rows of `table` with this reference and invoice number;
    // NULL read as "NULL".
    QString bal(const char *table, const char *reference, const char *type, const char *invNo = "")
    {
        // COALESCE lets the default empty invoice number also find a row whose INVNO is NULL,
        // which a plain comparison would not match.
        const QVariant v = con->scalar(q("SELECT BAL FROM %1 WHERE REFERENCE = :R AND \"TYPE\" = :T AND "
                                         "COALESCE(INVNO, '') = :N")
                                           .arg(QLatin1String(table)),
                                       {{q("R"), q(reference)}, {q("T"), q(type)}, {q("N"), q(invNo)}});
        // Two fixed decimals make the expected values plain texts such as 66.67, and keep a NULL
        // balance distinct from 0.00.
        return v.isNull() ? q("NULL") : Money::fromDouble(v.toDouble()).toString(2);
    }
    // A row that is not found reads as 0, which a balance move takes as no record number and then
    // looks for reference and type instead.
    qint64 recNo(const char *table, const char *reference, const char *type)
    {
        return con
            ->scalar(q("SELECT zrecno FROM %1 WHERE REFERENCE = :R AND \"TYPE\" = :T").arg(QLatin1String(table)),
                     {{q("R"), q(reference)}, {q("T"), q(type)}})
            .toLongLong();
    }
    int count(const QString &sql, const db::Params &params = {}) { return con->scalar(sql, params).toInt(); }

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

// Needs no dataset: the whole text is compared, so a change in the order of the conditions shows
// here as well.
TEST(LedgerBalanceMove, TheStatementNamesItsRowAsAskedAndBindsEveryValue)
{
    // The values are given by position: ledger, record number, reference, type, invoice number,
    // delta, guard. The unnamed last field, InvNoAlways, stays false, so an empty invoice number
    // adds no condition.
    const struct {
        const char *what;
        TLedgerBalanceMoveValues v;
        const char *text;
        QStringList params;
    } cases[] = {
        {"by record number, guarded",
         {TOpenItemLedger::AR, 17, {}, {}, {}, m(-12.5), m(40)},
         "UPDATE AR SET BAL = ROUND(COALESCE(BAL, 0) + :Delta, 2) WHERE zrecno = :RecNo AND BAL = :WhenBal",
         {q("Delta"), q("RecNo"), q("WhenBal")}},
        {"by reference and type",
         {TOpenItemLedger::AR, 0, q("000123"), q("IN"), {}, m(-40), std::nullopt},
         "UPDATE AR SET BAL = ROUND(COALESCE(BAL, 0) + :Delta, 2) WHERE REFERENCE = :Reference AND \"TYPE\" = :Type",
         {q("Delta"), q("Reference"), q("Type")}},
        {"by reference, type and invoice number",
         {TOpenItemLedger::AP, 0, q("000123"), q("IN"), q("INV-1"), m(-40), std::nullopt},
         "UPDATE AP SET BAL = ROUND(COALESCE(BAL, 0) + :Delta, 2) WHERE REFERENCE = :Reference AND \"TYPE\" = :Type "
         "AND INVNO = :InvNo",
         {q("Delta"), q("Reference"), q("Type"), q("InvNo")}},
        {"a guard of 0 is a guard",
         {TOpenItemLedger::AP, 0, q("000123"), q("IN"), {}, m(1), Money()},
         "UPDATE AP SET BAL = ROUND(COALESCE(BAL, 0) + :Delta, 2) WHERE REFERENCE = :Reference AND \"TYPE\" = :Type "
         "AND BAL = :WhenBal",
         {q("Delta"), q("Reference"), q("Type"), q("WhenBal")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSQLStatement s;
        LedgerBalanceMoveSQL(c.v, s);
        EXPECT_EQ(s.Text, q(c.text));
        // Both name lists are sorted, so this checks that exactly the expected values are bound,
        // none missing and none left over, whatever order the container returns them in.
        QStringList names = s.Params.keys();
        QStringList expected = c.params;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        EXPECT_EQ(s.Params.value(q("Delta")).value<Money>(), c.v.Delta);
        // Tests whether a guard is present, not its amount, so the case guarded by a balance of 0
        // is checked here too.
        if (c.v.WhenBal) {
            EXPECT_EQ(s.Params.value(q("WhenBal")).value<Money>(), *c.v.WhenBal);
        }
        if (c.v.RecNo) {
            EXPECT_EQ(s.Params.value(q("RecNo")).toLongLong(), c.v.RecNo);
        } else {
            EXPECT_EQ(s.Params.value(q("Reference")).toString(), c.v.Reference);
        }
    }
}

TEST_F(LedgerStatements, ABalanceMoveChangesOnlyTheRowsItNamesCountingAMissingBalanceAsZero)
{
    addAR("R1", "IN", "A1", m(100));
    // Shares reference and invoice number with the row above and differs only in type, so a move
    // that ignored the type would change it.
    addAR("R1", "CR", "A1", m(5));
    addAR("R2", "IN", "A2", Money()); // BAL left NULL
    addAP("P1", "A", m(50));
    addAP("P1", "B", m(70));
    addAP("P2", "", m(10));
    addAP("P2", "C", m(20));

    TSQLStatement s;
    // 100 - 33.3333 is 66.6667, which the statement's ROUND stores as 66.67.
    LedgerBalanceMoveSQL({TOpenItemLedger::AR, 0, q("R1"), q("IN"), {}, m(-33.3333), std::nullopt}, s);
    run(*con, s);
    // The balance is NULL here, and NULL plus 12.5 would stay NULL; COALESCE makes it 0 + 12.5.
    LedgerBalanceMoveSQL({TOpenItemLedger::AR, 0, q("R2"), q("IN"), {}, m(12.5), std::nullopt}, s);
    run(*con, s);
    LedgerBalanceMoveSQL({TOpenItemLedger::AP, 0, q("P1"), q("IN"), q("A"), m(-20), std::nullopt}, s);
    run(*con, s);
    // Keyed on its empty invoice number: the other row of the reference
    // keeps its balance.
    LedgerBalanceMoveSQL({.Ledger = TOpenItemLedger::AP,
                          .Reference = q("P2"),
                          .Type = q("IN"),
                          .InvNo = q(""),
                          .Delta = m(-4),
                          .WhenBal = std::nullopt,
                          .InvNoAlways = true},
                         s);
    // Without InvNoAlways the empty number would drop out of the condition, and both P2 rows, 10
    // and 20, would lose 4.
    run(*con, s);

    EXPECT_EQ(bal("AR", "R1", "IN", "A1"), q("66.67")); // rounded to cents
    EXPECT_EQ(bal("AR", "R1", "CR", "A1"), q("5.00"));
    EXPECT_EQ(bal("AR", "R2", "IN", "A2"), q("12.50"));
    EXPECT_EQ(bal("AP", "P1", "IN", "A"), q("30.00"));
    EXPECT_EQ(bal("AP", "P1", "IN", "B"), q("70.00"));
    EXPECT_EQ(bal("AP", "P2", "IN", ""), q("6.00"));
    EXPECT_EQ(bal("AP", "P2", "IN", "C"), q("20.00"));
    // The move of a row that is not there fails its unit.
    LedgerBalanceMoveSQL({TOpenItemLedger::AP, 0, q("P9"), q("IN"), {}, m(1), std::nullopt}, s);
    // No row has reference P9, so the checked update changes nothing and the runner throws.
    EXPECT_THROW(run(*con, s), db::StatementListError);
}

// The first move shows the guard letting a match through: 100 is still the balance, so it becomes
// 60. The second shows it refusing.
TEST_F(LedgerStatements, AGuardedMoveRefusesABalanceChangedMeanwhileAndItsUnitWritesNothing)
{
    addAR("R1", "IN", "A1", m(100));
    const qint64 rec = recNo("AR", "R1", "IN");
    TSQLStatement s;
    LedgerBalanceMoveSQL({TOpenItemLedger::AR, rec, {}, {}, {}, m(-40), m(100)}, s);
    run(*con, s);
    EXPECT_EQ(bal("AR", "R1", "IN", "A1"), q("60.00"));

    // Built from 60 read; another program moves the row before the unit runs.
    TSQLLines lines;
    // An insert that would succeed goes in ahead of the move. Its absence at the end proves that
    // the failure undid the whole unit and not just its last line.
    TARInsertValues row;
    row.Batch = q("       2");
    row.ID = q("C1");
    row.Reference = q("R3");
    row.Type = q("CR");
    row.Date = QDate(2026, 3, 5);
    row.Amt = m(60);
    TSQLStatement insert;
    ARInsertSQL(row, insert);
    lines.AddSQL(insert);
    LedgerBalanceMoveSQL({TOpenItemLedger::AR, rec, {}, {}, {}, m(-60), m(60)}, s);
    lines.AddSQL(s);
    const db::ConnectionPtr other = ds.connect();
    // Takes effect before the unit starts, so the guard looks for 60 and finds 55.
    other->execute(q("UPDATE AR SET BAL = 55 WHERE zrecno = :R"), {{q("R"), rec}});
    try {
        RunSQLLines(lines, *con);
        ADD_FAILURE() << "the changed balance was moved";
    } catch (const db::StatementListError &e) {
        // Index 0 is the insert and 1 the move, so the error must name the move as the line that
        // failed.
        EXPECT_EQ(e.index(), 1);
    }
    // Still the other program's 55: neither -5 from moving it anyway nor 0 from writing back the
    // result of the old reading.
    EXPECT_EQ(bal("AR", "R1", "IN", "A1"), q("55.00"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM AR WHERE REFERENCE = 'R3'")), 0);
}

// Both programs guard with 100. If the second move ignored its guard, the balance would end at 35
// (100 - 40 - 25) instead of 60.
TEST_F(LedgerStatements, OfTwoProgramsMovingOneBalanceFromTheSameAmountOnlyTheFirstMovesIt)
{
    addAR("R1", "IN", "A1", m(100));
    const qint64 rec = recNo("AR", "R1", "IN");
    QProcess racer;
    // The racer connects and builds its statement, then holds until it is told to go, so this test
    // decides which write comes first.
    zarn::test::startRacer(racer, q("sqlstatements_racer"), {ds.path(), q("move"), QString::number(rec), q("-25"), q("100")});
    // Keeps the move below uncommitted, and with it the write lock the racer has to run into.
    db::Transaction tx(*con);
    TSQLStatement s;
    LedgerBalanceMoveSQL({TOpenItemLedger::AR, rec, {}, {}, {}, m(-40), m(100)}, s);
    run(*con, s);
    racer.write("go\n");
    racer.waitForBytesWritten(10000);
    // Must come before the commit: it establishes that the racer is really held up by this
    // transaction and did not simply run later.
    zarn::test::expectWaitingFor(racer, *con);
    tx.commit();
    // After the commit the racer's update sees 60 where its guard asks for 100, changes no row and
    // is refused.
    EXPECT_EQ(zarn::test::lastWord(racer), q("refused"));
    EXPECT_EQ(bal("AR", "R1", "IN", "A1"), q("60.00"));
}

TEST_F(LedgerStatements, TheIfAbsentRegisterRowIsTheRegisterRowWrittenOnceHoweverOftenItRuns)
{
    // 52 characters, more than the 35 the register's description takes. The first 35 end with the
    // blank after "word", so the stored text has to keep that blank.
    const QString fifty = q("Receipts of the period, every word of them kept.....");
    const struct {
        const char *what;
        TPstdGLBatchInsertValues v;
        const char *columns;
    } cases[] = {
        {"as a receipt writes it", {q("  IP2603"), q("IP Receipting Wizard Batch"), q("IP"), q("2603"), Money()},
         "Batch, [Desc], Source, Period"},
        {"with a total and a long description", {q("  GL2604"), fifty, q("GL"), q("2604"), m(-12.5)},
         "Batch, [Desc], Source, Period, Total"},
        {"blanks are a description; no source", {q("  GL2605"), q("   "), {}, q("2605"), Money()},
         "Batch, [Desc], Period"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSQLLines lines;
        PstdGLBatchInsertIfAbsentSQL(lines, c.v);
        ASSERT_EQ(lines.Count(), 1);
        const TSQLLine &line = lines.Line(0);
        EXPECT_EQ(line.Kind(), TSQLLine::Statement);
        // The second run below inserts nothing; as a checked line it would fail its unit.
        EXPECT_TRUE(line.NoCheck()); // adding none is no failure
        EXPECT_TRUE(line.Text().startsWith(q("INSERT INTO PstdGLBatch (%1) VALUES (").arg(q(c.columns))))
            << line.Text().toStdString();
        EXPECT_TRUE(line.Text().endsWith(q(") ON CONFLICT DO NOTHING")));
        EXPECT_FALSE(line.Text().contains(QLatin1Char('\''))) << "every value bound";
        RunSQLLines(lines, *con);
        // Runs the same list again on purpose: the conflict clause turns the repeated insert into
        // no change, and the count below must stay 1.
        RunSQLLines(lines, *con);

        // The same row the plain insert writes, for a twin batch.
        TPstdGLBatchInsertValues twin = c.v;
        // Only the first blank becomes a T, as in "T IP2603", so the twin has the same length but
        // is a different batch. Under the original number PstdGLBatchInsertSQL would find the
        // batch recorded and append nothing.
        twin.Batch = twin.Batch.replace(0, 1, QLatin1Char('T'));
        TSQLLines plain;
        PstdGLBatchInsertSQL(plain, *con, twin);
        RunSQLLines(plain, *con);
        // The aggregates always return one row: the count reveals a duplicate, and with a single
        // row each MIN is simply that row's value.
        const auto row = [&](const QString &batch) {
            return con->row(q("SELECT COUNT(*), MIN([Desc]), MIN(Source), MIN(Period), MIN(Total) FROM PstdGLBatch "
                              "WHERE Batch = :B"),
                            {{q("B"), batch}});
        };
        const QVariantList written = row(c.v.Batch), expected = row(twin.Batch);
        ASSERT_EQ(written.size(), 5);
        EXPECT_EQ(written[0].toInt(), 1);
        // NULL is spelled out so that a source left out, as in the third case, is not taken for an
        // empty text.
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(written[i].isNull() ? q("NULL") : written[i].toString(),
                      expected[i].isNull() ? q("NULL") : expected[i].toString())
                << i;
        // A total of 0 is left out, so the column must be NULL in both rows or in neither. The
        // next check reads NULL as 0 and could not tell the difference.
        EXPECT_EQ(written[4].isNull(), expected[4].isNull());
        EXPECT_EQ(m(written[4].toDouble()), c.v.Total);
    }
    EXPECT_EQ(con->scalar(q("SELECT [Desc] FROM PstdGLBatch WHERE Batch = '  GL2604'")).toString(), fifty.left(35));
}

// The unit is built while the batch is still missing and runs after another connection has
// recorded it, so a lookup made at building time would give the wrong answer.
TEST_F(LedgerStatements, AnIfAbsentRegisterRowFindsTheBatchAnotherProgramRecordedMeanwhile)
{
    const TPstdGLBatchInsertValues v{q("  IP2603"), q("IP Receipting Wizard Batch"), q("IP"), q("2603"), Money()};
    TSQLLines lines;
    PstdGLBatchInsertIfAbsentSQL(lines, v);
    // This line is checked, so the unit passes only if the batch exists by then, whoever recorded
    // it.
    TSQLStatement total = PstdGLBatchAddTotalSQL(v.Batch, m(10));
    lines.AddSQL(total);
    const db::ConnectionPtr other = ds.connect();
    other->execute(q("INSERT INTO PstdGLBatch (Batch, [Desc], Total) VALUES (:B, 'Theirs', 5)"), {{q("B"), v.Batch}});
    RunSQLLines(lines, *con);
    const QVariantList r =
        con->row(q("SELECT COUNT(*), MIN([Desc]), MIN(Total) FROM PstdGLBatch WHERE Batch = :B"), {{q("B"), v.Batch}});
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].toInt(), 1);
    // The other program's description stays: the conflicting insert is skipped and does not
    // overwrite the row.
    EXPECT_EQ(r[1].toString().trimmed(), q("Theirs"));
    // The 5 already recorded plus the 10 added by this unit.
    EXPECT_EQ(m(r[2].toDouble()), m(15));
}

// A settled receivables row is written with no balance, or with 0 when asked.
TEST(LedgerRowAR, ASettledRowLeavesItsBalanceOutUnlessZeroIsAskedFor)
{
    TARInsertValues v;
    v.ID = q("C1");
    v.Reference = q("R1");
    v.Type = q("CR");
    v.Date = QDate(2026, 3, 4);
    v.Amt = m(25);
    TSQLStatement left;
    ARInsertSQL(v, left);
    // The search is case-sensitive, and no other AR column name contains these three letters;
    // Batch does not.
    EXPECT_FALSE(left.Text.contains(q("Bal")));
    v.ZeroBalWritten = true;
    TSQLStatement written;
    ARInsertSQL(v, written);
    // The closing bracket shows that Bal ends the column list, since the due date after it is not
    // set.
    EXPECT_TRUE(written.Text.contains(q("Amt, Bal)")));
    // Exactly one more bound value: asking for the zero adds the balance and changes nothing else.
    EXPECT_EQ(written.Params.size(), left.Params.size() + 1);
    EXPECT_TRUE(written.Params.values().contains(QVariant::fromValue(Money())));
    // A balance not 0 is written either way.
    v.Bal = m(-25);
    v.ZeroBalWritten = false;
    TSQLStatement open;
    ARInsertSQL(v, open);
    // The texts are equal although one balance is 0 and the other -25, because the amounts are
    // bound and the same columns are named.
    EXPECT_EQ(open.Text, written.Text);
}

TEST_F(LedgerStatements, TwoProgramsRecordingOneBatchAtOnceKeepOneRowAndNeitherFails)
{
    // This unit records the batch and holds it while another program's unit
    // records it too: the other waits, then finds it recorded.
    const TPstdGLBatchInsertValues mine{q("  IP2603"), q("Mine"), q("IP"), q("2603"), Money()};
    QProcess racer;
    zarn::test::startRacer(racer, q("sqlstatements_racer"), {ds.path(), q("register"), mine.Batch, q("Theirs")});
    // Keeps the register row uncommitted, so the racer's insert of the same batch has to wait for
    // the outcome.
    db::Transaction tx(*con);
    TSQLLines lines;
    PstdGLBatchInsertIfAbsentSQL(lines, mine);
    RunSQLLines(lines, *con);
    racer.write("go\n");
    racer.waitForBytesWritten(10000);
    zarn::test::expectWaitingFor(racer, *con);
    tx.commit();
    // The racer reports success although it added no row, since its insert is not checked. That is
    // why the row itself is read next.
    EXPECT_EQ(zarn::test::lastWord(racer), q("written"));
    const QVariantList r =
        con->row(q("SELECT COUNT(*), MIN([Desc]) FROM PstdGLBatch WHERE Batch = :B"), {{q("B"), mine.Batch}});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].toInt(), 1);
    EXPECT_EQ(r[1].toString().trimmed(), q("Mine"));
}

// The statement's text is compared first, then it is run on a register row recorded without a
// total.
TEST_F(LedgerStatements, AddingToABatchTotalCountsAMissingTotalAsZeroAndRoundsToCents)
{
    const TSQLStatement s = PstdGLBatchAddTotalSQL(q("     901"), m(10.5));
    EXPECT_EQ(s.Text, q("UPDATE PstdGLBatch SET Total = ROUND(COALESCE(Total, 0) + :Amount, 2) WHERE Batch = :Batch"));
    EXPECT_EQ(s.Params.value(q("Batch")).toString(), q("     901"));
    EXPECT_EQ(s.Params.value(q("Amount")).value<Money>(), m(10.5));

    con->execute(q("INSERT INTO PstdGLBatch (Batch, Source) VALUES ('     901', 'AP')"));
    // The missing total counts as 0, so this leaves 10.50.
    run(*con, s);
    // 10.5 + 2.3333 is 12.8333, stored as 12.83.
    run(*con, PstdGLBatchAddTotalSQL(q("     901"), m(2.3333)));
    EXPECT_EQ(m(con->scalar(q("SELECT Total FROM PstdGLBatch WHERE Batch = '     901'")).toDouble()), m(12.83));
    // A batch the register does not hold fails its unit.
    EXPECT_THROW(run(*con, PstdGLBatchAddTotalSQL(q("     902"), m(1))), db::StatementListError);
}

} // namespace
} // namespace zarn::sqlstatements
