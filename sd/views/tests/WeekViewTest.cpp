// The Scheduler's week: the model's days, the week view's bars, drags and
// drops, filters and the hover details.
#include "BookingFixture.h"
#include "ConfigHome.h"

#include "zarn/common/ZarnException.h"
#include "zarn/sd/WeekView.h"
#include "zarn/sd/WeekViewInfo.h"
#include "zarn/sd/WeekViewTypes.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Readable.h"
#include "zarn/test/WindowFit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace zarn;
using namespace zarn::sd;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

// The weekdays (0 Sunday .. 6 Saturday) of the week from `sunday` that hold
// the item.
QList<int> daysHolding(const TVendWeek &w, const QString &id)
{
    // The inner loop does not stop at the first match, so an item laid twice on one day puts that
    // day in the list twice and fails a comparison with the expected days.
    QList<int> days;
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < w.GetDay(i).Count(); ++k)
            if (w.GetDay(i).GetItem(k).ID == id)
                days << i;
    return days;
}

// A Sunday far enough ahead that nothing is in the past.
QDate aheadSunday()
{
    // Today is at most six days past its week's start, so this Sunday is at least 15 days ahead.
    return WeekStart(QDate::currentDate()).addDays(21);
}

// Covers TVendWeek and TVendSingleDay without a window, so unlike WeekViewTest it needs no
// settings file of its own.
class WeekViewModelTest : public BookingTest {};

// One down time and one week to look at: begin and end bound the down time, word holds its repeat
// rule (0 for none, which lays it on every day of the range), and days lists the weekdays expected
// in the week from sunday, with 0 for Sunday.
struct LaidCase {
    const char *what;
    QDate begin, end;
    quint32 word;
    QDate sunday;
    QList<int> days;
};

TEST_F(WeekViewModelTest, DownTimeIsLaidOnTheDaysItsRuleSelectsInTheWeekAndOnASingleDay)
{
    // The dates are fixed so that the weekdays are known: 1 March 2027 is a Monday. With a rule of
    // every 2 weeks the weeks from 28 February and 14 March hold the down time and the one from 7
    // March does not. In the EndDate case the week from 14 March would be due by the rule, so it
    // is the end on 10 March that keeps it empty.
    const LaidCase cases[] = {
        {"Friday to Tuesday, first week", {2027, 4, 2}, {2027, 4, 6}, 0, {2027, 3, 28}, {5, 6}},
        {"Friday to Tuesday, second week", {2027, 4, 2}, {2027, 4, 6}, 0, {2027, 4, 4}, {0, 1, 2}},
        {"Monday and Wednesday every 2 weeks, its first week", {2027, 3, 1}, {2027, 12, 31}, weekly(2, {Mon, Wed}),
         {2027, 2, 28}, {1, 3}},
        {"Monday and Wednesday every 2 weeks, the week between", {2027, 3, 1}, {2027, 12, 31}, weekly(2, {Mon, Wed}),
         {2027, 3, 7}, {}},
        {"Monday and Wednesday every 2 weeks, two weeks on", {2027, 3, 1}, {2027, 12, 31}, weekly(2, {Mon, Wed}),
         {2027, 3, 14}, {1, 3}},
        {"Monday and Wednesday every 2 weeks, the week before BegDate", {2027, 3, 1}, {2027, 12, 31},
         weekly(2, {Mon, Wed}), {2027, 2, 21}, {}},
        {"Monday and Wednesday every 2 weeks, past EndDate", {2027, 3, 1}, {2027, 3, 10}, weekly(2, {Mon, Wed}),
         {2027, 3, 14}, {}},
        {"second Tuesday", {2027, 1, 1}, {2027, 12, 31}, monthlyNth(2, 1, {Tue}), {2027, 2, 7}, {2}},
        {"second Tuesday, the third Tuesday's week", {2027, 1, 1}, {2027, 12, 31}, monthlyNth(2, 1, {Tue}),
         {2027, 2, 14}, {}},
        {"last Friday of a five-Friday month", {2027, 1, 1}, {2027, 12, 31}, monthlyNth(LastWeekday, 1, {Fri}),
         {2027, 1, 24}, {5}},
        {"last Friday, not the fourth of five", {2027, 1, 1}, {2027, 12, 31}, monthlyNth(LastWeekday, 1, {Fri}),
         {2027, 1, 17}, {}},
        {"days 10 to 12", {2027, 1, 1}, {2027, 12, 31}, monthlyRange(10, 12, 1), {2027, 1, 10}, {0, 1, 2}},
    };
    for (const LaidCase &c : cases) {
        // Every case adds its down time under the same ID, so the one before has to go first.
        con->execute(QStringLiteral("DELETE FROM Vdowntm"));
        addDownTime(QStringLiteral("D00001"), vend, c.begin, c.end, 600, 660, c.word);
        // A new week for each case, because Load adds to the days already held and would mix the
        // cases.
        TVendWeek week(vend, con);
        week.Load(c.sunday);
        EXPECT_EQ(daysHolding(week, QStringLiteral("D00001")), c.days) << c.what;
        // A single day is loaded by another class than the week, and both must agree: each of the
        // seven days holds the item once if it is in the expected list and not at all otherwise.
        for (int i = 0; i < 7; ++i) {
            TVendSingleDay single(vend, con);
            single.Load(c.sunday.addDays(i));
            EXPECT_EQ(single.Day().Count(), c.days.contains(i) ? 1 : 0) << c.what << ", single day " << i;
        }
    }
}

TEST_F(WeekViewModelTest, AMondayToWednesdayBookingIsOneItemInEachOfItsDaysWithItsOwnTimesAndAReloadWithoutClearingDoubles)
{
    // The last argument is the end date, so this is one Booking row from Monday 3 to Wednesday 5
    // May, 09:00 to 10:30 on each day. In the week from Sunday 2 May those are the indexes 1, 2
    // and 3.
    const QString id = book(vend, {2027, 5, 3}, 540, 630, false, {2027, 5, 5});
    TVendWeek week(vend, con);
    week.Load({2027, 5, 2});
    EXPECT_EQ(daysHolding(week, id), (QList<int>{1, 2, 3}));
    // The Tuesday item carries the whole booking's BegDate and EndDate, not its own day, so code
    // that needs the day must take it from the index passed to GetDay.
    const TVendBooking &tue = week.GetDay(2).GetItem(0);
    EXPECT_EQ(tue.StartTime, 540);
    EXPECT_EQ(tue.FinishTime, 630);
    EXPECT_EQ(tue.BegDate, QDate(2027, 5, 3));
    EXPECT_EQ(tue.EndDate, QDate(2027, 5, 5));
    EXPECT_EQ(week.Company, QStringLiteral("Layer One"));
    week.Load({2027, 5, 2});
    EXPECT_EQ(week.GetDay(2).Count(), 2) << "loading adds";
    // A caller that loads a week again has to clear the days first, or every item stands there
    // twice, as the count of 2 above shows.
    week.ClearDays();
    week.Load({2027, 5, 2});
    EXPECT_EQ(week.GetDay(2).Count(), 1);
}

TEST_F(WeekViewModelTest, ARowThatIsNoContractorOrIsMissingOrAnIndexOutOfRangeIsRefusedWithItsMessage)
{
    con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR) VALUES ('    S1', 'Supplier', FALSE)"));
    // Gives the number of the EZarnException that f raises, or -1 if it raises none, which matches
    // none of the numbers expected below. Another kind of exception passes through and fails the
    // test.
    const auto number = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const EZarnException &e) {
            return e.number();
        }
        return -1;
    };
    // The constructors themselves refuse the row, before any Load: 6332 when the row exists but is
    // not a contractor, 6006 when there is no such row.
    EXPECT_EQ(number([&] { TVendWeek w(QStringLiteral("    S1"), con); }), 6332);
    EXPECT_EQ(number([&] { TVendSingleDay d(QStringLiteral("    S1"), con); }), 6332);
    EXPECT_EQ(number([&] { TVendWeek w(QStringLiteral("    XX"), con); }), 6006);
    TVendWeek w(vend, con);
    // The days run from 0 to 6, so 7 is the first index past the end. Nothing was loaded, so on
    // day 0 even item 0 is out of range, and both give the same number.
    EXPECT_EQ(number([&] { w.GetDay(7); }), 6140);
    EXPECT_EQ(number([&] { w.GetDay(0).GetItem(0); }), 6140);
}

// Runs the tests against a real TfrmWeekView on the booking fixture's data. A test makes its view
// with view(), finds a contractor's row with rowOf and a minute's x with xOf, and reads the
// outcome from the database with stored().
class WeekViewTest : public BookingTest {
    // The view keeps its filters in the user's settings file; each test
    // starts from none and leaves the real file alone.
    ScopedConfigHome config_;

protected:
    // Makes a view of the week that holds day, which may be any day of that week. In the grid
    // column 1 is Sunday, so a weekday's column is its index plus one: Tuesday, index 2, is column
    // 3.
    std::unique_ptr<TfrmWeekView> view(const QDate &day)
    {
        auto v = std::make_unique<TfrmWeekView>();
        // Both callbacks note what would be opened instead of opening a window. They capture the
        // fixture, so a view must not outlive its test.
        v->openBooking = [this](const QString &id) { opened << id; };
        v->openContractorDay = [this](const QString &id, const QDate &d) {
            opened << id + QLatin1Char('@') + d.toString(Qt::ISODate);
        };
        v->SetWeekDate(day);
        v->ReloadWeeks();
        // Taken after the weeks are loaded, since xOf scales by this width and the day titles
        // decide how wide it is.
        dayWidth_ = v->sgData->columnWidth(1);
        return v;
    }
    static int rowOf(const TfrmWeekView &v, const QString &id)
    {
        for (size_t i = 0; i < v.Weeks().size(); ++i)
            if (v.Weeks()[i]->VendID == id)
                return int(i) + 1;
        return -1;
    }
    // The contractor, days and times of one Booking row as the database holds them, so a test can
    // tell a written move from one that shows in the grid alone.
    struct Stored {
        QString vend;
        QDate begin, end;
        int start = 0, finish = 0;
    };
    Stored stored(const QString &id)
    {
        db::Query q(con, QStringLiteral("SELECT VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME FROM Booking WHERE ID = :I"));
        q.setParam(QStringLiteral("I"), id);
        q.open();
        // The braces fill Stored in the order of its members. Swapping the two dates or the two
        // times would still compile and give wrong results.
        return {q[QStringLiteral("VENDID")].asString(), q[QStringLiteral("BEGDATE")].asDate(),
                q[QStringLiteral("ENDDATE")].asDate(), q[QStringLiteral("STARTTIME")].asInteger(),
                q[QStringLiteral("FINISHTIME")].asInteger()};
    }
    // x in a day cell for a minute.
    // The x of `minute` in a day's cell of the last view made, as wide as
    // its day titles need.
    int xOf(int minute) const { return int((minute - 480) * double(dayWidth_) / 540.0) + 1; }
    // Zero until view() has run. xOf then gives 1 for every minute, so make the view before asking
    // for a position.
    int dayWidth_ = 0;
    // What the view asked to open, in order: a booking as its bare ID, a contractor's day as the
    // ID, an @ and the ISO date.
    QStringList opened;
};

TEST_F(WeekViewTest, AWednesdayShowsTheWeekFromTheSundayBeforeAndABookingIsDrawnToScale)
{
    const QDate sunday = aheadSunday();
    book(vend, sunday.addDays(1), 540, 630, false);
    // The view is given the Wednesday and has to go back to the Sunday by itself.
    auto v = view(sunday.addDays(3));
    EXPECT_EQ(v->WeekDate(), sunday);
    EXPECT_EQ(v->edDate->text(), sunday.toString(db::shortDateFormat()));
    TVendBooking b;
    b.StartTime = 540;
    b.FinishTime = 630;
    // 09:00 is 60 minutes into the day, and 60 * 75 / 540 = 8.3 gives 108. 10:30 is 150 minutes
    // in, and 150 * 75 / 540 = 20.8 gives 120, so both ends are cut down to whole pixels.
    EXPECT_EQ(v->BarSpan(b, 100, 175), std::make_pair(108, 120)) << "09:00-10:30 in a 75-pixel cell of 08:00-17:00";
    // What the grid paints: the bar's fill between L + 8 and L + 20.
    v->resize(900, 400);
    // The window has to be shown and its events handled first, so that the grid is laid out when
    // the positions are read and the pixels taken.
    v->show();
    QApplication::processEvents();
    const int row = rowOf(*v, vend);
    const QImage img = v->sgData->viewport()->grab().toImage();
    // Column 2 is the Monday of the booking, and mid is 9 pixels below the top of the contractor's
    // row, at a height the bar covers.
    const int left = v->sgData->columnViewportPosition(2), mid = v->sgData->rowViewportPosition(row) + 9;
    const QColor unconfirmed(255, 236, 236);
    EXPECT_EQ(img.pixelColor(left + 12, mid), unconfirmed) << "an unconfirmed booking's colour inside its bar";
    EXPECT_NE(img.pixelColor(left + 4, mid), unconfirmed) << "before 09:00";
    EXPECT_NE(img.pixelColor(left + 24, mid), unconfirmed) << "after 10:30";
    v->grab().save(zarn::test::artifactDir() + QStringLiteral("/week-view.png"));
}

TEST_F(WeekViewTest, OnlyASingleDayBookingNotPaidForCanBeDraggedAndADropMustNotOverlapNorStayInPlace)
{
    const QDate sunday = aheadSunday();
    const QString multi = book(vend, sunday.addDays(1), 540, 600, false, sunday.addDays(3));
    const QString paid = book(vend, sunday.addDays(4), 540, 600, false);
    con->execute(QStringLiteral("UPDATE Booking SET PAIDFOR = TRUE WHERE ID = :I"), {{QStringLiteral("I"), paid}});
    addDownTime(QStringLiteral("D00009"), vend, sunday.addDays(5), sunday.addDays(5), 540, 600, 0);
    // This is the one booking that may be dragged, Tuesday 11:00 to 12:00. The rows that follow
    // give vend2 a booking that ends at 11:00 on Tuesday, one from 11:30 on Wednesday and down
    // time all Thursday, so each target day tests another answer.
    const QString single = book(vend, sunday.addDays(2), 660, 720, false);
    book(vend2, sunday.addDays(2), 600, 660, false);     // touches 11:00
    book(vend2, sunday.addDays(3), 690, 750, false);     // overlaps
    addDownTime(QStringLiteral("D00010"), vend2, sunday.addDays(4), sunday.addDays(4), 480, 1020, 0);
    auto v = view(sunday);
    const int r1 = rowOf(*v, vend), r2 = rowOf(*v, vend2);
    EXPECT_FALSE(v->BeginDrag(r1, 2, xOf(570))) << "Monday to Wednesday";
    // Tuesday's cell holds two bars, and x decides which is meant: 09:30 hits the Monday to
    // Wednesday booking, which is refused, and 11:30 below hits the single one.
    EXPECT_FALSE(v->BeginDrag(r1, 3, xOf(570))) << "its Tuesday";
    EXPECT_FALSE(v->BeginDrag(r1, 5, xOf(570))) << "paid for";
    EXPECT_FALSE(v->BeginDrag(r1, 6, xOf(570))) << "down time";
    EXPECT_FALSE(v->BeginDrag(r1, 1, xOf(570))) << "nothing there";
    ASSERT_TRUE(v->BeginDrag(r1, 3, xOf(690)));
    EXPECT_TRUE(v->Dragging());
    EXPECT_FALSE(v->DragOver(r1, 3)) << "its own place";
    EXPECT_TRUE(v->DragOver(r2, 3)) << "touching end to start";
    EXPECT_FALSE(v->DragOver(r2, 4)) << "over the target's booking";
    EXPECT_FALSE(v->DragOver(r2, 5)) << "over the target's down time";
    // Another day of the booking's own contractor is allowed when it is free, here Saturday.
    EXPECT_TRUE(v->DragOver(r1, 7));
    // No answers are scripted: Drop checks the target again for itself and must refuse the
    // Wednesday before it asks anything.
    ui::ScopedScriptedPrompter prompts;
    v->Drop(r2, 4);
    EXPECT_TRUE(promptNumbers(prompts).isEmpty()) << "a refused drop asks nothing";
    EXPECT_EQ(stored(single).vend, vend);
    v->EndDrag();
    EXPECT_FALSE(v->Dragging());
    (void)multi;
}

TEST_F(WeekViewTest, SpaceTakesTheCellsFirstBarFromTheLeftAndReturnDropsItWhereTheKeysGo)
{
    const QDate sunday = aheadSunday();
    // Booked in this order the afternoon's number comes first: the bars are
    // taken as they read, not by their numbers.
    const QString afternoon = book(vend, sunday.addDays(2), 780, 900, false);
    const QString morning = book(vend, sunday.addDays(2), 540, 600, false);
    auto v = view(sunday);
    v->resize(900, 400);
    v->show();
    QApplication::processEvents();
    const int r1 = rowOf(*v, vend), r2 = rowOf(*v, vend2);
    // Space works on the current cell, here vend's Tuesday, which holds both bars.
    v->sgData->setCurrentCell(r1, 3);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the drag has begun by the next line.
    QApplication::sendEvent(v->sgData, &space);
    ASSERT_TRUE(v->Dragging());
    // During a drag the current cell is the target, so moving it to vend2's row is all the aiming
    // that Return needs.
    v->sgData->setCurrentCell(r2, 3);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    QKeyEvent drop(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(v->sgData, &drop);
    EXPECT_FALSE(v->Dragging());
    EXPECT_EQ(stored(morning).vend, vend2);
    EXPECT_EQ(stored(morning).start, 540);
    EXPECT_EQ(stored(afternoon).vend, vend) << "the later bar stays";
}

// One drop: whether it goes to the other contractor, by how many days it shifts, and how many E
// and M activity rows it must leave. E goes with a change of day and M with a change of
// contractor.
struct DropCase {
    const char *what;
    bool otherVendor;
    int dayShift;
    int e, m;
};

TEST_F(WeekViewTest, ADropWritesTheActivityRowsOfWhatChangedAndReLaysAndRePricesTheLaidLines)
{
    const DropCase cases[] = {
        {"another day", false, 1, 1, 0},
        {"another contractor", true, 0, 0, 1},
        {"both", true, 1, 1, 1},
    };
    const QDate sunday = aheadSunday();
    for (const DropCase &c : cases) {
        const QDate day = sunday.addDays(2);
        const QString id = book(vend, day, 600, 660, true);
        lay(1, vend, day, 600);
        lay(6, vend, day.addDays(-1), 600); // another day's line stays
        auto v = view(sunday);
        ASSERT_TRUE(v->BeginDrag(rowOf(*v, vend), 3, xOf(630))) << c.what;
        ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
        const QString target = c.otherVendor ? vend2 : vend;
        // The booking starts in column 3, Tuesday, so a shift of 1 drops it on Wednesday, column
        // 4.
        v->Drop(rowOf(*v, target), 3 + c.dayShift);
        EXPECT_EQ(promptNumbers(prompts), QList<int>{18018}) << c.what;
        const Stored s = stored(id);
        EXPECT_EQ(s.vend, target) << c.what;
        EXPECT_EQ(s.begin, day.addDays(c.dayShift)) << c.what;
        EXPECT_EQ(s.end, day.addDays(c.dayShift)) << c.what;
        EXPECT_EQ(s.start, 600) << c.what;
        EXPECT_EQ(s.finish, 660) << c.what;
        EXPECT_EQ(activities(id, QStringLiteral("E")), c.e) << c.what;
        EXPECT_EQ(activities(id, QStringLiteral("M")), c.m) << c.what;
        EXPECT_EQ(layer(1), target) << c.what;
        EXPECT_EQ(layer(6), vend) << c.what;
        // Layer Two's code E, Layer One's "c" is read as A.
        EXPECT_DOUBLE_EQ(cost(1), c.otherVendor ? 50.0 : 30.0) << c.what;
        // The sales cost stays a tenth above the cost under either contractor: 30 gives 33 and 50
        // gives 55.
        EXPECT_DOUBLE_EQ(cost(1, QStringLiteral("SalesCost")), c.otherVendor ? 55.0 : 33.0) << c.what;
        // Weeks() counts from 0 and the rows from 1, hence the - 1. GetDay takes the weekday
        // index, so Tuesday is 2 here and 3 as a column.
        EXPECT_EQ(v->Weeks()[size_t(rowOf(*v, target) - 1)]->GetDay(2 + c.dayShift).Count(), 1) << "reloaded";
        // The next case books the same contractor, day and times again, so it has to start without
        // this case's booking and activity rows.
        con->execute(QStringLiteral("DELETE FROM Booking"));
        con->execute(QStringLiteral("DELETE FROM BookingAct"));
    }
}

TEST_F(WeekViewTest, AFailureInsideTheDropRaisesFailedToMoveBookingAndMovesNothing)
{
    const QDate day = aheadSunday().addDays(2);
    const QString id = book(vend, day, 600, 660, true);
    lay(1, vend, day, 600);
    // Read before the drop, since a move to vend2 would price the line anew. The same figure
    // afterwards shows that the price was taken back too.
    const double before = cost(1);
    auto v = view(day);
    v->beforeCommit = [](db::Connection &) { throw std::runtime_error("disk full"); };
    ASSERT_TRUE(v->BeginDrag(rowOf(*v, vend), 3, xOf(630)));
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    QString message, inner;
    try {
        // Row and column both differ from the start, so contractor and day would both have changed
        // had the move gone through.
        v->Drop(rowOf(*v, vend2), 4);
    } catch (const EZarnException &e) {
        message = e.message();
        inner = e.innerMessage();
    }
    EXPECT_EQ(message, QStringLiteral("Failed to move Booking."));
    // The user's message stays general, and the cause is kept in the inner message.
    EXPECT_TRUE(inner.contains(QStringLiteral("disk full"))) << inner.toStdString();
    const Stored s = stored(id);
    EXPECT_EQ(s.vend, vend);
    EXPECT_EQ(s.begin, day);
    EXPECT_EQ(layer(1), vend);
    EXPECT_DOUBLE_EQ(cost(1), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct")), 0);
}

TEST_F(WeekViewTest, ADeclinedDropChangesNothingAndADoubleClickOpensTheBookingOrTheDay)
{
    const QDate sunday = aheadSunday();
    const QString id = book(vend, sunday.addDays(2), 600, 660, false);
    addDownTime(QStringLiteral("D00011"), vend, sunday.addDays(2), sunday.addDays(2), 720, 780, 0);
    auto v = view(sunday);
    const int r = rowOf(*v, vend);
    ASSERT_TRUE(v->BeginDrag(r, 3, xOf(630)));
    ui::ScopedScriptedPrompter prompts({QStringLiteral("no")});
    v->Drop(rowOf(*v, vend2), 3);
    EXPECT_EQ(stored(id).vend, vend);
    v->EndDrag();
    // Three clicks in one cell: 10:30 is in the booking and opens it, 12:30 is in the down time
    // and opens nothing, 15:00 is free and opens the contractor's day.
    v->OpenAt(r, 3, xOf(630));
    v->OpenAt(r, 3, xOf(750));
    v->OpenAt(r, 3, xOf(900));
    EXPECT_EQ(opened, (QStringList{id, vend + QLatin1Char('@') + sunday.addDays(2).toString(Qt::ISODate)}))
        << "down time opens nothing";
}

TEST_F(WeekViewTest, DisciplineFiltersMatchCodesWithQuotesShowVariousAndBackspaceSetsAny)
{
    // Doubled quotes in SQL stand for one, so the stored discipline is O'Neill's Tiles. A filter
    // that pasted it into a query unescaped would break on it.
    con->execute(QStringLiteral("INSERT INTO Discpl (DISCIPLINE) VALUES ('O''Neill''s Tiles')"));
    addVendor(QStringLiteral("    Q1"), QStringLiteral("Quote Tiler"), QStringLiteral("A"), QStringLiteral("O'Neill's Tiles"));
    con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR, DISCIPLINE, INACTIVE) VALUES ('    Q2', "
                                "'Retired Tiler', TRUE, 'O''Neill''s Tiles', TRUE)"));
    auto v = view(aheadSunday());
    EXPECT_EQ(v->Weeks().size(), 4u) << "every active contractor";
    v->SetDisciplines({QStringLiteral("O'Neill's Tiles")});
    EXPECT_EQ(v->edDiscipline->text(), QStringLiteral("O'Neill's Tiles"));
    ASSERT_EQ(v->Weeks().size(), 1u) << "the inactive one stays out";
    EXPECT_EQ(v->Weeks()[0]->VendID, QStringLiteral("    Q1"));
    v->SetDisciplines({QStringLiteral("O'Neill's Tiles"), QStringLiteral("Carpet Layer")});
    EXPECT_EQ(v->edDiscipline->text(), QStringLiteral("Various"));
    // The four are the new tiler and the three other active contractors, who are all carpet
    // layers.
    EXPECT_EQ(v->Weeks().size(), 4u);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(v->edDiscipline, &back);
    EXPECT_EQ(v->edDiscipline->text(), QStringLiteral("Any"));
    EXPECT_TRUE(v->Disciplines().isEmpty());
    v->SetDisciplines({QStringLiteral("O'Neill's Tiles")});
    // The first view is destroyed before the next is made, so the filter can reach the second view
    // through the settings file alone.
    v.reset();
    auto again = view(aheadSunday());
    EXPECT_EQ(again->edDiscipline->text(), QStringLiteral("O'Neill's Tiles")) << "kept in the settings file";
}

TEST_F(WeekViewTest, TheInformationWindowEndsBelowTheLastAddressLineAndShowsNoEmptyDownTime)
{
    TfrmWeekViewInfo info;
    info.ShowBookingInfo(540, 630, {10, 10}, true, QStringLiteral("  1001"), QStringLiteral("JONES"),
                         QStringLiteral("12 Main Road"), QStringLiteral("Upper Flat"), QString());
    EXPECT_TRUE(info.isVisible());
    // Two of the three address lines are filled, and the window must end after the second, leaving
    // no gap for the empty one.
    EXPECT_EQ(info.height(), 55 + 21);
    EXPECT_EQ(info.lbDSPCustomer->text(), QStringLiteral("1001 - JONES"));
    EXPECT_EQ(info.lbDSPTime->text(), QStringLiteral("09:00 - 10:30"));
    EXPECT_FALSE(info.lbDSPAddress[2]->isVisible());
    info.grab().save(zarn::test::artifactDir() + QStringLiteral("/week-view-info.png"));
    info.ShowDocBookingInfo(540, 630, {10, 10}, QStringLiteral("  1001"), QStringLiteral("JONES"), QStringLiteral("O"),
                            QStringLiteral("    5001"), QString(), {});
    EXPECT_EQ(info.height(), 55 + 21) << "ends below the job line";
    // The window has to be hidden first, or it would still be visible from the call before and the
    // check for an empty description would prove nothing.
    info.HideInfo();
    info.ShowDownTimeInfo(540, 630, {10, 10}, QString());
    EXPECT_FALSE(info.isVisible());
    info.ShowDownTimeInfo(540, 630, {10, 10}, QStringLiteral("Holiday"));
    EXPECT_TRUE(info.isVisible());
}

// The demo's longest company and a ship-to line of its length stand whole:
// the window widens for them, and is as narrow as before for short ones.
TEST_F(WeekViewTest, TheInformationWindowShowsALongCompanyAndShipToWholeAndWidensForThem)
{
    zarn::test::printPlatform();
    TfrmWeekViewInfo info;
    info.ShowDocBookingInfo(540, 630, {10, 10}, QStringLiteral("  1005"), QStringLiteral("JONES"), QStringLiteral("O"),
                            QStringLiteral("    5001"), QString(), {QStringLiteral("4 Harbour View")});
    // The width for short texts, and the measure for the check below that the long ones widen the
    // window.
    EXPECT_EQ(info.width(), 250);
    const QString company = QStringLiteral("Waitemata Property Management Ltd");
    const QString street = QStringLiteral("Unit 3, 118 Lake Road, Takapuna Beach");
    info.ShowDocBookingInfo(540, 630, {10, 10}, QStringLiteral("  1005"), company, QStringLiteral("O"),
                            QStringLiteral("    5001"), QStringLiteral("7002"), {street, QStringLiteral("Auckland")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    // On a display the window system may answer the first showing's size
    // after the new one was asked for, and the widget takes it until the
    // answer to the new one comes: wait for the size the window fixed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.size() == info.minimumSize(); }))
        << info.width() << " x " << info.height() << ", fixed at " << info.minimumWidth() << " x "
        << info.minimumHeight();
    EXPECT_EQ(info.lbDSPCustomer->text(), QStringLiteral("1005 - ") + company);
    EXPECT_GT(info.width(), 250);
    // Gathers every fault before comparing, so one failing run names all the texts that do not
    // fit.
    QStringList found;
    for (const ui::FitFault &f : ui::fitFaults(info))
        found << f.line();
    EXPECT_EQ(zarn::test::listed(found), "");
    info.grab().save(zarn::test::artifactDir() + QStringLiteral("/week-view-info-long.png"));
}

// The same on a real display, in the window system's fonts.
TEST(WeekViewInfoOnDisplay, TheInformationWindowShowsALongCompanyAndShipToWholeAndWidensForThem)
{
    // The test is named by a string, so renaming it in its TEST_F means changing it here as well;
    // the compiler will not notice a mismatch.
    zarn::test::expectPassesOnDisplay(
        QStringLiteral("WeekViewTest.TheInformationWindowShowsALongCompanyAndShipToWholeAndWidensForThem"));
}

} // namespace
