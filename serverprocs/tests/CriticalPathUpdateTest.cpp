// The daily critical-path update called by statement: the day claimed once,
// what counts, the same stage rows as the programs' daily update, and a
// broken path ending the call.

#include "CPFixture.h"

#include "zarn/db/Errors.h"
#include "zarn/orders/CPDailyUpdate.h"

namespace zarn::orders::test {
namespace {

// Runs the procedure by statement and compares whole stage rows, so that a change in any selected
// column shows up.
class CriticalPathUpdate : public CPTest {
protected:
    void SetUp() override
    {
        CPTest::SetUp();
        today = QDate::currentDate();
        // With yesterday as the last run, today is still free to be claimed; otherwise UpdateCP
        // would answer 0 without looking at a document.
        con->execute(QStringLiteral("UPDATE Sys SET LASTCPUD = :D"), {{QStringLiteral("D"), today.addDays(-1)}});
    }
    // Three top-level stages; the current one planned to end on `end`.
    QString order(int n, const QDate &end, int current = 1)
    {
        // Stage 2 gets no dates, so a valid PSDate there afterwards is the sign that the document
        // was moved.
        return addOrder(n, {{1, 0, 1, 3, end.addDays(-3), end.addDays(-3), end}, {2, 0, 2, 4}, {3, 0, 3, 2, {}, {}, end}},
                        current);
    }
    int update() { return con->execute(QStringLiteral("EXECUTE PROCEDURE UpdateCP")); }
    // Every stage row, in order, as text.
    QStringList stages()
    {
        QStringList out;
        // The fixed order lets two lists be compared row by row; the loop below reads the eight
        // columns named here, so the two must change together.
        auto q = con->prepareNative(con->translate(QStringLiteral(
            "SELECT OENumber, OEDT, ID, PSDate, PEDate, SDays, ADays, Complete FROM CPOEDetails ORDER BY OENumber, OEDT, ID")));
        con->execNative(q, QStringLiteral("CPOEDetails"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 8; ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    QDate today;
};

TEST_F(CriticalPathUpdate, OverdueDocumentsAreCountedAndMovedOnceADay)
{
    const QString late = order(1, today.addDays(-1));
    const QString due = order(2, today);
    const QString last = order(3, today.addDays(-1), 3);
    order(4, today.addDays(-1), 9); // no row for its current stage
    const QStringList before = stages();
    // Of the four documents, the second ends today and the fourth has no row for stage 9, which
    // leaves the first and third.
    EXPECT_EQ(update(), 2) << "the late one and the one at its last stage";
    EXPECT_EQ(stageValue(late, 2, QStringLiteral("PSDate")).toDate(), today);
    EXPECT_FALSE(stageValue(due, 2, QStringLiteral("PSDate")).toDate().isValid()) << "due today is not overdue";
    EXPECT_FALSE(stageValue(last, 2, QStringLiteral("PSDate")).toDate().isValid()) << "the last stage is counted, unchanged";
    EXPECT_EQ(scalar(QStringLiteral("SELECT LASTCPUD FROM Sys")).toDate(), today);
    const QStringList after = stages();
    EXPECT_EQ(update(), 0) << "already run today";
    EXPECT_EQ(stages(), after);
    // Guards the comparison above: the rows would also stay equal if the first run had moved
    // nothing.
    EXPECT_NE(before, after);
}

TEST_F(CriticalPathUpdate, TheStageRowsAreThoseOfTheProgramsDailyUpdate)
{
    order(1, today.addDays(-1));
    order(2, today.addDays(-5));
    nonWorking(today.addDays(2));
    const QStringList start = stages();
    update();
    const QStringList byProcedure = stages();
    // The same documents again, moved by the programs' update.
    con->execute(QStringLiteral("DELETE FROM CPOEDetails"));
    // The documents go too, so that the same numbers can be added again. The non-working day
    // stays, giving both runs the same calendar.
    con->execute(QStringLiteral("DELETE FROM OE WHERE CP_ID = 1"));
    order(1, today.addDays(-1));
    order(2, today.addDays(-5));
    // Both updates must begin from identical rows, or equal results would prove nothing.
    ASSERT_EQ(stages(), start);
    // Run directly, without claiming the day, so the claim already made by update() does not stop
    // it.
    TdmUpdateCPDays programs(con);
    EXPECT_EQ(programs.UpdateOverdueJobs(), 2);
    EXPECT_EQ(stages(), byProcedure);
}

TEST_F(CriticalPathUpdate, ABrokenPathEndsTheCallWithItsErrorAndTheDayIsTaken)
{
    // The second stage names 8 as its parent, but the path holds only stages 1 and 2, so it cannot
    // be loaded.
    addOrder(1, {{1, 0, 1, 3, {}, {}, today.addDays(-2)}, {2, 8, 1, 4}}, 1);
    try {
        update();
        ADD_FAILURE() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parent Not Found."));
        EXPECT_EQ(e.code(), 1);
    }
    // UpdateCP claims the day before it loads a path, and the failure does not give the day back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LASTCPUD FROM Sys")).toDate(), today);
}

} // namespace
} // namespace zarn::orders::test
