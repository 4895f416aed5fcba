// Two disciplines side by side for a day: who is listed, and a booking
// handed to another contractor on its own day.
#include "BookingFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/sd/CompareDisciplines.h"
#include "zarn/test/Artifacts.h"

#include <QLineEdit>

using namespace zarn;
using namespace zarn::sd;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

class CompareDisciplinesTest : public BookingTest {
protected:
    // Days(side) counts from 0 and the grid's rows from 1, so the second contractor listed is row
    // 2. An ID that is not listed gives -1.
    static int rowOf(const TfrmCompareDisc &w, int side, const QString &id)
    {
        for (size_t i = 0; i < w.Days(side).size(); ++i)
            if (w.Days(side)[i]->VendID == id)
                return int(i) + 1;
        return -1;
    }
    // x in the bookings cell (85 pixels for 08:00-17:00) for a minute.
    static int xOf(int minute) { return int((minute - 480) * 85.0 / 540.0) + 1; }
};

TEST_F(CompareDisciplinesTest, AnInactiveContractorIsListedAndADropKeepsTheDayAndTimesWithOneMoveEntry)
{
    con->execute(QStringLiteral("INSERT INTO Discpl (DISCIPLINE) VALUES ('Tiler')"));
    addVendor(QStringLiteral("    T1"), QStringLiteral("Tiler Retired"), QStringLiteral("A"), QStringLiteral("Tiler"));
    con->execute(QStringLiteral("UPDATE Vend SET INACTIVE = TRUE WHERE ID = '    T1'"));
    // Sixteen days after the week's start is the Tuesday two weeks on. Today is at most six days
    // into its week, so the booking lies at least ten days ahead.
    const QDate day = WeekStart(QDate::currentDate()).addDays(16);
    const QString id = book(vend, day, 600, 660, true);
    lay(1, vend, day, 600);
    TfrmCompareDisc w;
    w.SetDate(day);
    w.SetDisciplines(1, {QStringLiteral("Tiler")});
    EXPECT_EQ(w.edDisciplineTwo->text(), QStringLiteral("Tiler"));
    ASSERT_EQ(w.Days(1).size(), 1u) << "the inactive tiler is listed";
    EXPECT_EQ(w.Days(0).size(), 4u) << "every contractor on \"Any\"";
    // The booking's 600 to 660 covers about 19 to 28 pixels of the cell, and xOf(630) is int(150 *
    // 85 / 540) + 1 = 24, inside the bar.
    ASSERT_TRUE(w.BeginDrag(0, rowOf(w, 0, vend), xOf(630)));
    EXPECT_FALSE(w.DragOver(0, rowOf(w, 0, vend))) << "its own contractor";
    EXPECT_TRUE(w.DragOver(1, 1));
    // The answer has to be scripted before Drop runs, because Drop asks for confirmation with
    // prompt 18018.
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    w.Drop(1, 1);
    EXPECT_EQ(promptNumbers(prompts), QList<int>{18018});
    db::Query q(con, QStringLiteral("SELECT VENDID, BEGDATE, STARTTIME, FINISHTIME FROM Booking WHERE ID = :I"));
    q.setParam(QStringLiteral("I"), id);
    q.open();
    EXPECT_EQ(q[QStringLiteral("VENDID")].asString(), QStringLiteral("    T1"));
    EXPECT_EQ(q[QStringLiteral("BEGDATE")].asDate(), day);
    EXPECT_EQ(q[QStringLiteral("STARTTIME")].asInteger(), 600);
    EXPECT_EQ(q[QStringLiteral("FINISHTIME")].asInteger(), 660);
    // A change of contractor writes an M row and a change of day an E row. Both sides show the
    // same date, so no E row may appear here.
    EXPECT_EQ(activities(id, QStringLiteral("M")), 1);
    EXPECT_EQ(activities(id, QStringLiteral("E")), 0);
    EXPECT_EQ(layer(1), QStringLiteral("    T1"));
    EXPECT_EQ(w.Days(1)[0]->Day().Count(), 1) << "reloaded";
    w.resize(760, 420);
    w.grab().save(zarn::test::artifactDir() + QStringLiteral("/compare-disciplines.png"));
}

TEST_F(CompareDisciplinesTest, AFailureInsideTheDropRaisesFailedToMoveBookingAndMovesNothing)
{
    const QDate day = WeekStart(QDate::currentDate()).addDays(16);
    const QString id = book(vend, day, 600, 660, false);
    TfrmCompareDisc w;
    w.SetDate(day);
    // The hook throws a plain std::runtime_error during the move. Drop has to turn it into an
    // EZarnException and undo the booking's change together with its activity row.
    w.beforeCommit = [](db::Connection &) { throw std::runtime_error("disk full"); };
    ASSERT_TRUE(w.BeginDrag(0, rowOf(w, 0, vend), xOf(630)));
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    // Stays empty when Drop throws nothing, so the message check fails in that case too.
    QString message;
    try {
        w.Drop(1, rowOf(w, 1, vend2));
    } catch (const EZarnException &e) {
        message = e.message();
    }
    EXPECT_EQ(message, QStringLiteral("Failed to move Booking."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VENDID FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), id}}).toString(), vend);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct")), 0);
}

} // namespace
