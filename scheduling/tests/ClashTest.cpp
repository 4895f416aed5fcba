/*
 * Runs the two clash checks and the booking number generator against rows put into a test
 * database. Both checks take a start and finish minute, a message to fill, a first and last day,
 * the ID of one row to leave out, and the contractor. Times are minutes after midnight, so 600 is
 * 10:00. Both end days of a span count, but a finish that equals another start is no clash. IDs
 * are text padded with leading blanks to six characters, so the blanks in the literals are part of
 * the key.
 */
#include "SchedulingFixture.h"

#include "zarn/common/Messages.h"

namespace zarn::scheduling::test {
namespace {

const QString other = QStringLiteral("    V2");

TEST_F(SchedulingTest, ABookingClashesWithAnotherOfTheContractorOnASharedDayAndMinute)
{
    addBooking(QStringLiteral("   101"), vend, QDate(2020, 3, 3), QDate(2020, 3, 5), 600, 660);
    addBooking(QStringLiteral("   102"), vend, QDate(2020, 3, 10), QDate(2020, 3, 10), 540, 600);
    // This booking fills all of March for the other contractor, so a check that ignored the
    // contractor would report a clash for every span in the table, including those expected to be
    // free.
    addBooking(QStringLiteral("   103"), other, QDate(2020, 3, 1), QDate(2020, 3, 31), 0, 1439);
    // A clash needs both a shared day and a shared minute. 1-3 March meets 3-5 March on the 3rd
    // alone, which is enough. On 10 March, 600-660 only touches the stored 540-600 and passes,
    // while 540-720 covers it.
    const struct {
        const char *what;
        QDate b, e;
        int start, finish;
        // An empty ID leaves no row out. With "   102" the check skips that row, which would
        // otherwise clash with its own days and times.
        QString own;
        bool clash;
    } cases[] = {
        {"1-3 March against 3-5 March", QDate(2020, 3, 1), QDate(2020, 3, 3), 600, 660, {}, true},
        {"4-5 March, other times", QDate(2020, 3, 4), QDate(2020, 3, 5), 660, 720, {}, false},
        {"before, the minute it ends", QDate(2020, 3, 10), QDate(2020, 3, 10), 480, 540, {}, false},
        {"10:00-11:00 after 09:00-10:00", QDate(2020, 3, 10), QDate(2020, 3, 10), 600, 660, {}, false},
        {"09:00-12:00 over 09:00-10:00", QDate(2020, 3, 10), QDate(2020, 3, 10), 540, 720, {}, true},
        {"the booking itself", QDate(2020, 3, 10), QDate(2020, 3, 10), 540, 600, QStringLiteral("   102"), false},
        {"a day of another contractor only", QDate(2020, 3, 20), QDate(2020, 3, 20), 540, 600, {}, false},
    };
    for (const auto &c : cases) {
        // The text set beforehand shows that the message is replaced on a clash and left alone
        // otherwise.
        QString message = QStringLiteral("untouched");
        EXPECT_EQ(VendorBookingClash(c.start, c.finish, message, c.b, c.e, c.own, vend), c.clash) << c.what;
        EXPECT_EQ(message, c.clash ? LoadZarnResString(6373) : QStringLiteral("untouched")) << c.what;
    }
}

TEST_F(SchedulingTest, DownTimeClashesOnEveryDayOfTheSpanItsRuleSelects)
{
    // Mondays 10:00-12:00 every 2 weeks from 9 March 2020 through the year.
    addDownTime(QStringLiteral("   201"), vend, QDate(2020, 3, 9), QDate(2020, 12, 31), 600, 720, weekly(2, {Mon}));
    // The 0 is the recurrence word of a plain row, which blocks every day from its first to its
    // last.
    addDownTime(QStringLiteral("   202"), vend, QDate(2020, 6, 1), QDate(2020, 6, 3), 480, 1020, 0, QStringLiteral("Leave"));
    // The last Friday afternoon of each month.
    addDownTime(QStringLiteral("   203"), vend, QDate(2020, 1, 1), QDate(2020, 12, 31), 780, 1020,
                monthlyNth(5, 1, {Fri}));
    // Every second Monday from 9 March gives 9 and 23 March, so the 16th is free. The Fridays of
    // April 2020 are the 3rd, 10th, 17th and 24th, so only a span that reaches the 24th meets the
    // monthly rule.
    const struct {
        const char *what;
        QDate b, e;
        int start, finish;
        QString own;
        bool clash;
    } cases[] = {
        // The first Monday of the rule lies in the span's second week.
        {"2-13 March meets Monday 9 March", QDate(2020, 3, 2), QDate(2020, 3, 13), 540, 660, {}, true},
        {"Monday 16 March is an off week", QDate(2020, 3, 16), QDate(2020, 3, 16), 540, 660, {}, false},
        {"Monday 23 March", QDate(2020, 3, 23), QDate(2020, 3, 23), 540, 660, {}, true},
        {"Monday 23 March, the afternoon", QDate(2020, 3, 23), QDate(2020, 3, 23), 780, 840, {}, false},
        {"Monday 23 March, its own row", QDate(2020, 3, 23), QDate(2020, 3, 23), 540, 660, QStringLiteral("   201"),
         false},
        {"a span ending on the last Friday", QDate(2020, 4, 6), QDate(2020, 4, 24), 900, 960, {}, true},
        {"a span of Fridays before the last", QDate(2020, 4, 13), QDate(2020, 4, 17), 900, 960, {}, false},
        {"plain leave, any description", QDate(2020, 6, 3), QDate(2020, 6, 4), 900, 960, {}, true},
        {"the day after the leave", QDate(2020, 6, 4), QDate(2020, 6, 4), 900, 960, {}, false},
    };
    for (const auto &c : cases) {
        QString message;
        EXPECT_EQ(VendorDownTimeClash(c.start, c.finish, message, c.b, c.e, c.own, vend), c.clash) << c.what;
        EXPECT_EQ(message, c.clash ? LoadZarnResString(6373) : QString()) << c.what;
        // The second contractor has no down time, so the same span must be free for that ID.
        EXPECT_FALSE(VendorDownTimeClash(c.start, c.finish, message, c.b, c.e, c.own, other)) << c.what;
    }
}

// The counter starts at 999999, which a booking holds. It wraps to 1, held in the history, then 2,
// held by a down-time row, and so gives out 3 and stores 4 as the next number.
TEST_F(SchedulingTest, ABookingNumberStillHeldAfterTheCounterWrapsIsPassedOver)
{
    con->execute(QStringLiteral("UPDATE Sys SET NEXTBOOKID = 999999"));
    // The counter was changed by SQL on another path, so the open Sys record is read again.
    sys->Sys().refresh();
    addBooking(QStringLiteral("999999"), vend, QDate(2020, 3, 2), QDate(2020, 3, 2), 480, 540);
    addBooking(QStringLiteral("     1"), vend, QDate(2019, 3, 2), QDate(2019, 3, 2), 480, 540,
               QStringLiteral("BookingHist"));
    addDownTime(QStringLiteral("     2"), vend, QDate(2020, 3, 2), QDate(2020, 3, 2), 480, 540, 0);
    EXPECT_EQ(NextBookingID(), QStringLiteral("     3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTBOOKID FROM Sys")).toInt(), 4);
    QString id;
    NextBookingID(id);
    EXPECT_EQ(id, QStringLiteral("     4"));
    // The form taking a connection draws on the same counter, so it goes on with 5 and does not
    // repeat 4.
    EXPECT_EQ(NextBookingID(con->clone()), QStringLiteral("     5")) << "on a connection of the caller's";
}

} // namespace
} // namespace zarn::scheduling::test
