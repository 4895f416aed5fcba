// The contractor schedule editor: its time rows, the fill of both views, the
// guards of its actions and the modal editor's answers to a document line.
#include "BookingFixture.h"

#include "zarn/base/Print.h"
#include "zarn/base/Settings.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/scheduling/BookingAct.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/scheduling/WorkLoadCheck.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace zarn;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

// The tests read a cell's paint from the item data under these roles, not from pixels. The numbers
// have to match the roles under which the editor stores colour and brush style, or the helpers
// below would read nothing useful.
constexpr int kRoleColor = Qt::UserRole + 3;
constexpr int kRoleStyle = Qt::UserRole + 2;

// A day of the week after next, so that nothing is in the past.
QDate nextWeekday(int weekday)
{
    // Counting from the start of the week puts the results of several calls made on the same date
    // into one week, so a test's Friday and the Wednesday shown by editor() belong together. The
    // loop ends within six steps for a weekday that WeekdayOf can return, and would not end for
    // another number.
    QDate d = WeekStart(QDate::currentDate()).addDays(14);
    while (WeekdayOf(d) != weekday)
        d = d.addDays(1);
    return d;
}

// One call of a stubbed dialog, with the arguments the tests compare. The down time and move stubs
// have no booking ID to record, so they put "down" or "move" in ownID to tell their calls apart.
struct Answer {
    BookingMode mode;
    QString ownID;
    QDate begin;
};

// Extends the booking fixture with an editor whose dialogs are replaced by recorders, and with
// readers for its grids. A test typically sets up its rows first and then builds the editor,
// because the bookings are painted when the editor shows its day.
class ScheduleEditorTest : public BookingTest {
protected:
    std::unique_ptr<TScheduleEditor> editor(bool modal = false)
    {
        // The stubs are installed before the first day is shown and before a test can start an
        // action. They capture the fixture and look at answerOK when they are called, so a test
        // may change the answer after the editor exists. The fixture's lists outlive the editor
        // that a test holds locally.
        auto e = std::make_unique<TScheduleEditor>(modal);
        e->dialogs.booking = [this](BookingMode mode, int, int, const QDate &b, const QDate &, const QString &,
                                    const QString &own, const QString &, const QString &, QString &summary, bool, bool,
                                    TfrmEditVendDat &) {
            answers.push_back({mode, own, b});
            summary = QStringLiteral("summary");
            return answerOK;
        };
        e->dialogs.downtime = [this](DowntimeMode, int, int, const QDate &b, const QDate &, const QString &,
                                     const QString &, quint32, TfrmEditVendDat &) {
            answers.push_back({BookingMode::Add, QStringLiteral("down"), b});
            return answerOK;
        };
        e->dialogs.move = [this](const QString &, int, TfrmEditVendDat &, const QStringList &, const QDate &b,
                                 const QDate &) {
            answers.push_back({BookingMode::Edit, QStringLiteral("move"), b});
            return answerOK;
        };
        e->ShowContractorDay(vend, nextWeekday(Wed));
        return e;
    }
    static QColor color(QTableWidget *g, int row, int col)
    {
        const QTableWidgetItem *it = g->item(row, col);
        // A cell without an item or without a stored colour reads as white, so an unpainted cell
        // can be compared with the booking colour without a null check in each test.
        return it && it->data(kRoleColor).isValid() ? it->data(kRoleColor).value<QColor>() : QColor(Qt::white);
    }
    // The IDs the contractor list shows, in its order.
    static QStringList listedContractors(const TScheduleEditor &e)
    {
        QStringList ids;
        // The IDs are trimmed, so they have to be compared with vend.trimmed() and the like, not
        // with the raw IDs used in the SQL. The ID is expected in the first column whatever the
        // chosen order.
        for (int r = 0; r < e.dbgVend->rowCount(); ++r)
            ids << e.dbgVend->item(r, 0)->text().trimmed();
        return ids;
    }
    static QString text(QTableWidget *g, int row, int col)
    {
        const QTableWidgetItem *it = g->item(row, col);
        return it ? it->text() : QString();
    }
    // Calls add up over the whole test, also across several editors. A test that counts the calls
    // of one step clears the list before that step.
    std::vector<Answer> answers;
    bool answerOK = true;
};

// Answers from a script and reads the memo editor and the document lines
// window as the user sees them; `meanwhile` runs while the memo is open.
class MemoReader : public ui::ScriptedPrompter {
public:
    using ui::ScriptedPrompter::ScriptedPrompter;
    QString caption, shown;
    // These fields hold what the latest matching dialog showed, but heads and lines are appended
    // to and not cleared. Use a new reader for each dialog whose rows are compared, or the rows of
    // an earlier one are mixed in.
    bool readOnly = false;
    QStringList heads, lines;
    std::function<void()> meanwhile;

protected:
    int doRunModal(QDialog &dialog) override
    {
        // The dialog is read before the script gets it, so shown holds the text the memo opened
        // with and not what a "text ..." step types into it. A dialog of another class matches
        // none of the casts and goes straight to the script.
        if (auto *memo = qobject_cast<TfrmNotesEdt *>(&dialog)) {
            caption = memo->gbNotes->title();
            shown = memo->memNotes->toPlainText();
            readOnly = memo->memNotes->isReadOnly();
            memo->grab().save(zarn::test::artifactDir() + QStringLiteral("/booking-memo-%1.png").arg(readOnly ? 1 : 2));
            // Runs after the memo has loaded its text and before the script confirms it, which is
            // the moment at which another session's write can conflict with the store.
            if (meanwhile)
                meanwhile();
        }
        if (auto *details = qobject_cast<TfrmViewOEDetails *>(&dialog)) {
            for (int c = 0; c < details->dbgDetails->columnCount(); ++c)
                heads << details->dbgDetails->horizontalHeaderItem(c)->text();
            for (int r = 0; r < details->dbgDetails->rowCount(); ++r) {
                QStringList cells;
                // A missing cell adds an empty text, so a row has as many parts as the grid has
                // columns and can be split again at the bars.
                for (int c = 0; c < details->dbgDetails->columnCount(); ++c)
                    cells << (details->dbgDetails->item(r, c) ? details->dbgDetails->item(r, c)->text() : QString());
                lines << cells.join(QLatin1Char('|'));
            }
            details->grab().save(zarn::test::artifactDir() + QStringLiteral("/booking-details.png"));
        }
        if (auto *pick = qobject_cast<reportcontrols::TfrmKvoADSRptAllListPick *>(&dialog)) {
            caption = pick->windowTitle();
            for (int r = 0; r < pick->dbgAvail->model()->rowCount(); ++r)
                lines << pick->dbgAvail->model()->index(r, 0).data().toString().trimmed();
            pick->grab().save(zarn::test::artifactDir() + QStringLiteral("/schedule-filter-pick.png"));
        }
        // The base class plays the script and supplies the dialog's result. Without this call the
        // script would not be used up and remaining() would stay above zero.
        return ui::ScriptedPrompter::doRunModal(dialog);
    }
};

TEST_F(ScheduleEditorTest, TheTimeRowsFollowTheSchedulerDayAndItsHalfHourDisplay)
{
    // The day from 480 to 1020 has 540 minutes: 18 rows of 30 or 9 rows of 60. With the dotted
    // display a row that begins on the half hour shows dots for its start, as the rows of 08:30
    // and 16:30 do, while the 08:00 row keeps both times.
    const struct {
        int step, dotted, rows;
        QString first, second, last;
    } cases[] = {
        {30, 0, 18, QStringLiteral("08:00  -  08:30"), QStringLiteral("08:30  -  09:00"), QStringLiteral("16:30  -  17:00")},
        {30, 1, 18, QStringLiteral("08:00  -  08:30"), QStringLiteral("...        -  09:00"),
         QStringLiteral("...        -  17:00")},
        {60, 0, 9, QStringLiteral("08:00  -  09:00"), QStringLiteral("09:00  -  10:00"), QStringLiteral("16:00  -  17:00")},
    };
    for (const auto &c : cases) {
        con->execute(QStringLiteral("UPDATE Sys SET SDSTIME = 480, SDFTIME = 1020, SDINTERVAL = :S, SDTIMEDSPL = :D"),
                     {{QStringLiteral("S"), c.step}, {QStringLiteral("D"), c.dotted}});
        // The editor is built inside the loop, after the update, because the row count and headers
        // are checked right after construction without any refill. The schedule and the down time
        // grid must come out with the same rows.
        TScheduleEditor e;
        ASSERT_EQ(e.sagSchedule->rowCount(), c.rows) << c.step;
        EXPECT_EQ(e.sagSchedule->verticalHeaderItem(0)->text(), c.first);
        EXPECT_EQ(e.sagSchedule->verticalHeaderItem(1)->text(), c.second);
        EXPECT_EQ(e.sagSchedule->verticalHeaderItem(c.rows - 1)->text(), c.last);
        EXPECT_EQ(e.sagDowntime->rowCount(), c.rows);
    }
}

TEST_F(ScheduleEditorTest, AWeekFromTheSundayPaintsAFridayToTuesdayBookingInBothWeeks)
{
    // With a contractor colour of 0 the booking is painted in DefaultBookingColor, which is what
    // the loops below compare with.
    con->execute(QStringLiteral("UPDATE Vend SET COLOR = 0 WHERE ID = :I"), {{QStringLiteral("I"), vend}});
    const QDate friday = nextWeekday(Fri);
    book(vend, friday, 540, 660, false, friday.addDays(4));
    auto e = editor();
    e->SetScheduleDate(friday);
    ASSERT_EQ(e->ScheduleColumns.size(), 7u);
    EXPECT_EQ(WeekdayOf(e->ScheduleColumns.front().ColDate), Sun);
    EXPECT_EQ(e->sagSchedule->horizontalHeaderItem(0)->text(),
              QLocale::c().toString(e->ScheduleColumns.front().ColDate, QStringLiteral("ddd dd")));
    // 09:00-11:00 is rows 1 and 2 of the hour rows.
    for (int col = 0; col < 7; ++col) {
        // The columns run from Sunday at 0 to Saturday at 6. The booking runs from Friday to
        // Tuesday, so the first week has it in columns 5 and 6 and the next week in 0 to 2. Row 3
        // begins at 11:00, the booking's finish, and must stay free.
        const bool painted = col >= 5;
        EXPECT_EQ(color(e->sagSchedule, 1, col) == DefaultBookingColor, painted) << col;
        EXPECT_EQ(color(e->sagSchedule, 2, col) == DefaultBookingColor, painted) << col;
        EXPECT_NE(color(e->sagSchedule, 3, col), DefaultBookingColor) << col;
    }
    EXPECT_EQ(text(e->sagSchedule, 1, 5), QStringLiteral("JONES"));
    e->SetScheduleDate(friday.addDays(7));
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(color(e->sagSchedule, 1, col) == DefaultBookingColor, col <= 2) << col;
}

// Choosing a booking shows its information in a panel of its own height: a
// long text scrolls in it, and the schedule keeps its time slots in view.
TEST_F(ScheduleEditorTest, TheBookingInformationKeepsItsHeightSoTheScheduleKeepsItsSlots)
{
    const QDate friday = nextWeekday(Fri);
    book(vend, friday, 540, 660, false);
    auto e = editor();
    e->SetScheduleDate(friday);
    e->pcScheduler->setCurrentWidget(e->tsSchedule);
    e->resize(900, 700);
    e->show();
    // The viewport has its real height only once the window is shown and laid out. Measured
    // earlier, the height would say nothing about the room the schedule has.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
    const int rows = e->sagSchedule->viewport()->height();
    ASSERT_GT(rows, 10 * e->sagSchedule->rowHeight(0));
    // Emitting the signal stands for the mouse entering the cell: row 1 is the 09:00 slot and the
    // column is the weekday less one, because Sunday is weekday 1 and column 0.
    emit e->sagSchedule->cellEntered(1, int(WeekdayOf(friday)) - 1);
    ASSERT_FALSE(e->lbNotes->text().isEmpty()) << "the booking's information is shown";
    e->lbNotes->setText(e->lbNotes->text() + QStringLiteral("\nAnother line of notes").repeated(12));
    // Changing the label only posts a layout request. Delivering it before the height is read
    // matters: otherwise a panel that grew with its twelve extra lines would not yet have shrunk
    // the grid, and the comparison would pass regardless.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(e->sagSchedule->viewport()->height(), rows);
}

TEST_F(ScheduleEditorTest, OfTwoOverlappingBookingsTheLaterPaintsTheSharedCellsAndTheFirstIsFound)
{
    const QDate day = nextWeekday(Wed);
    const QString first = book(vend, day, 540, 660, false);
    const QString second = book(vend, day, 600, 720, false);
    // The second booking gets another customer so that the cell text tells which one was painted.
    // 09:00-11:00 covers rows 1 and 2, 10:00-12:00 covers rows 2 and 3, so row 2 is the shared
    // one.
    con->execute(QStringLiteral("UPDATE Booking SET CUSTID = :C WHERE ID = :I"),
                 {{QStringLiteral("C"), otherCustomer}, {QStringLiteral("I"), second}});
    auto e = editor();
    const int col = WeekdayOf(day) - 1;
    EXPECT_EQ(text(e->sagSchedule, 1, col), QStringLiteral("JONES"));
    EXPECT_EQ(text(e->sagSchedule, 2, col), QStringLiteral("O'BRIEN"));
    e->sagSchedule->setCurrentCell(2, col);
    TCellBooking found;
    ASSERT_TRUE(e->FindCellBooking(found));
    // Painting and lookup differ on purpose of this check: the shared cell shows the second
    // booking's customer, yet FindCellBooking returns the first. An action started from that cell
    // through this lookup works on a booking other than the one whose name is displayed.
    EXPECT_EQ(found.ID, first);
}

TEST_F(ScheduleEditorTest, AnInvoiceBookingIsHatchedInTheVendorViewAndInTheWeekViewOnlyWhenCompleted)
{
    const QDate day = nextWeekday(Wed);
    const QString id = book(vend, day, 540, 600, false);
    con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, POSTED, COMPLETE) VALUES ('    7001', 'I', :C, FALSE, "
                                "FALSE)"),
                 {{QStringLiteral("C"), customer}});
    // The booking points to the invoice by number and type together, and the number carries the
    // same leading spaces as the OE row inserted above.
    con->execute(QStringLiteral("UPDATE Booking SET OEINV = '    7001', OEDT = 'I' WHERE ID = :I"),
                 {{QStringLiteral("I"), id}});
    auto e = editor();
    const auto style = [&](int col) {
        const QTableWidgetItem *it = e->sagSchedule->item(1, col);
        // A cell without an item reads as NoBrush, which equals neither of the expected patterns,
        // so a booking that was not painted fails the test.
        return it ? Qt::BrushStyle(it->data(kRoleStyle).toInt()) : Qt::NoBrush;
    };
    const int col = WeekdayOf(day) - 1;
    EXPECT_EQ(style(col), Qt::SolidPattern);
    e->SetViewBy(true);
    // ColumnOfVendor counts from 1 and the grid's cells from 0. The check that follows stops the
    // test if the contractor has no column, before the index is used on the grid.
    const int vcol = e->ColumnOfVendor(vend) - 1;
    ASSERT_GE(vcol, 0);

    EXPECT_EQ(style(vcol), Qt::DiagCrossPattern);
    con->execute(QStringLiteral("UPDATE OE SET COMPLETE = TRUE WHERE NUMBER = '    7001'"));
    // Switching the view also repaints it, so the completion stored just before is seen without a
    // new editor. The hatch in the vendor view appeared while the invoice was still incomplete.
    e->SetViewBy(false);
    EXPECT_EQ(style(col), Qt::DiagCrossPattern);
}

TEST_F(ScheduleEditorTest, TheBookingActionsNeedTheRightAndAPaidBookingIsOnlyViewedOrDeleted)
{
    const QDate day = nextWeekday(Wed);
    const QString id = book(vend, day, 540, 600, false);
    const int col = WeekdayOf(day) - 1;
    // Row by row: with the right, a booking can be deleted, changed, moved and viewed but not
    // added over; once paid, only deleted or viewed; a free cell offers only Add. Without the
    // right nothing is left but viewing an existing booking.
    const struct {
        bool right, paid, onBooking;
        bool add, del, change, move, view;
    } cases[] = {
        {true, false, true, false, true, true, true, true},
        {true, true, true, false, true, false, false, true},
        {true, false, false, true, false, false, false, false},
        {false, false, true, false, false, false, false, true},
        {false, false, false, false, false, false, false, false},
    };
    // A clerk in a group of his own.
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES ('CLERK', '5', 'Clerk', "
                                "'E1')"));
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('CLERK', 902)"));
    SetCurrentModuleUser({QStringLiteral("clerk"), QStringLiteral("Clerk"), QStringLiteral("E1"), QLatin1Char('5')});
    for (const auto &c : cases) {
        // The clerk's group 902 is emptied before each case, because the grant inserted for one
        // case would otherwise still hold in the next. The row for QX and 42 is the only
        // difference between having the right and lacking it.
        con->execute(QStringLiteral("DELETE FROM LISTS WHERE \"GROUP\" = 902"));
        if (c.right)
            con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 42, 902)"));
        con->execute(QStringLiteral("UPDATE Booking SET PaidFor = :P WHERE ID = :I"),
                     {{QStringLiteral("P"), c.paid}, {QStringLiteral("I"), id}});
        auto e = editor();
        // Row 1 is the booked 09:00 slot and row 5 the free 13:00 slot. The cell has to be chosen
        // before the popup handler runs, since that handler sets the enabled state of the menu
        // items from it.
        e->sagSchedule->setCurrentCell(c.onBooking ? 1 : 5, col);
        e->ppmActionBkngPopup();
        EXPECT_EQ(e->ppmiAddBkng->isEnabled(), c.add);
        EXPECT_EQ(e->ppmiDeleteBkng->isEnabled(), c.del);
        EXPECT_EQ(e->ppmiEditBkng->isEnabled(), c.change);
        EXPECT_EQ(e->mniMoveBooking->isEnabled(), c.move);
        EXPECT_EQ(e->ppmiView->isEnabled(), c.view);
        // The two buttons follow the right alone: Add stays enabled on an occupied cell where the
        // menu item is disabled, and Delete on an empty one. The refusal then comes when the
        // action is started.
        EXPECT_EQ(e->bbnAdd->isEnabled(), c.right);
        EXPECT_EQ(e->bbnDelete->isEnabled(), c.right);
        // Down time needs no right.
        e->showPage(2);
        EXPECT_TRUE(e->bbnAdd->isEnabled());
        EXPECT_TRUE(e->bbnDelete->isEnabled());
    }
}

TEST_F(ScheduleEditorTest, AnActionRefusesWithItsReasonAndOpensNothing)
{
    const QDate day = nextWeekday(Wed);
    book(vend, day, 540, 600, false);
    const int col = WeekdayOf(day) - 1;
    // Each case brings the editor into a state in which one action must refuse, and names the
    // message expected. The actions are called directly, so they have to check for themselves and
    // cannot rely on a disabled menu item.
    const struct {
        const char *what;
        std::function<void(TScheduleEditor &)> act;
        int message;
    } cases[] = {
        {"past cell", [](TScheduleEditor &e) {
             e.SetScheduleDate(QDate::currentDate().addDays(-7));
             e.sagSchedule->setCurrentCell(4, 0);
             e.ppmiAddBkngClick();
         }, 6364},
        {"occupied", [&](TScheduleEditor &e) {
             e.sagSchedule->setCurrentCell(1, col);
             e.ppmiAddBkngClick();
         }, 6365},
        {"nothing there", [&](TScheduleEditor &e) {
             e.sagSchedule->setCurrentCell(6, col);
             e.ppmiEditBkngClick();
         }, 6367},
        {"range over two contractors", [&](TScheduleEditor &e) {
             e.SetViewBy(true);
             // In the vendor view the columns are contractors, so columns 0 and 1 mean two of them
             // and the range is refused. In the week view below, a range over two columns means
             // two days of one contractor and is accepted.
             e.sagSchedule->setRangeSelected(QTableWidgetSelectionRange(2, 0, 3, 1), true);
             e.sagScheduleMouseUp(150, 60);
         }, 6370},
        {"no contractor", [](TScheduleEditor &e) {
             e.edVendorL->clear();
             e.bbnAddClick();
         }, 6360},
    };
    for (const auto &c : cases) {
        answers.clear();
        auto e = editor();
        // The script's single "ok" answers the message. The prompter is installed after the editor
        // is built, so the number compared below belongs to the action and not to the
        // construction.
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        c.act(*e);
        EXPECT_EQ(promptNumbers(p), QList<int>{c.message}) << c.what << " " << qPrintable(promptTexts(p));
        EXPECT_TRUE(answers.empty()) << c.what;
    }
    // A release on the time column's edge opens nothing and says nothing.
    auto e = editor();
    ui::ScopedScriptedPrompter p(QStringList{});
    // Rows 4 to 6 of columns 2 and 3 are free. The selection stays the same for both releases;
    // only the x position changes, from 88 at the time column's edge to 150 within the cells.
    e->sagSchedule->setRangeSelected(QTableWidgetSelectionRange(4, 2, 6, 3), true);
    e->sagScheduleMouseUp(88, 60);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(promptNumbers(p).isEmpty());
    // Inside the data area the same range opens the add dialog on its first day.
    e->sagScheduleMouseUp(150, 60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().mode, BookingMode::Add);
    EXPECT_EQ(answers.front().begin, e->ScheduleColumns[2].ColDate);
}

TEST_F(ScheduleEditorTest, DeletingABookingFreesOnlyItsOwnLaidLinesOnceTheDeleteWentThrough)
{
    const QDate day = nextWeekday(Wed);
    const QString id = book(vend, day, 540, 600, true);
    lay(1, vend, day, 540);
    lay(2, vend2, day, 540); // another contractor's line at the same day and start
    lay(6, vend, day.addDays(1), 540);
    const int col = WeekdayOf(day) - 1;
    // The dialog refused: nothing is freed.
    {
        auto e = editor();
        // A dialog that returns false stands for a cancelled delete. The line keeps its layer,
        // which shows that the editor frees lines after the answer and not before the dialog
        // opens.
        answerOK = false;
        e->sagSchedule->setCurrentCell(1, col);
        e->ppmiDeleteBkngClick();
        EXPECT_EQ(layer(1), vend);
    }
    // The dialog deleted it: its own line only.
    answerOK = true;
    answers.clear();
    auto e = editor(true);
    e->DocNumber = order;
    e->DocType = QStringLiteral("O");
    // The editor is used here without the window that normally hosts it, so its request to close
    // with OK goes to an empty function.
    e->closeWithOK = [] {};
    e->dialogs.booking = [&](BookingMode mode, int, int, const QDate &, const QDate &, const QString &, const QString &,
                             const QString &, const QString &, QString &, bool, bool, TfrmEditVendDat &f) {
        answers.push_back({mode, QString(), QDate()});
        // The stub removes the booking through the data form it is handed, but touches no document
        // line. The freed line checked below is therefore the editor's own work after the dialog
        // returned true.
        f.MoveBookingToHistory(id);
        return true;
    };
    // This setting has to be stored before the day is shown and the action run: with the value 1
    // the modal editor takes generic contractors only, and vend is a real one.
    con->execute(QStringLiteral("UPDATE Sys SET NewInvLayers = 2"));
    e->ShowContractorDay(vend, day);
    e->sagSchedule->setCurrentCell(1, col);
    e->ppmiDeleteBkngClick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().mode, BookingMode::Delete);
    // A completed delete leaves "del" as the summary, by which it can be told from the text that
    // the booking dialog supplies for other actions.
    EXPECT_EQ(e->BookingSummary, QStringLiteral("del"));
    EXPECT_EQ(layer(1), QString());
    EXPECT_EQ(layer(2), vend2);
    EXPECT_EQ(layer(6), vend);
}

TEST_F(ScheduleEditorTest, AStartedBookingIsChangedInsteadOfDeletedAndKeepsItsLines)
{
    const QDate today = QDate::currentDate();
    // Beginning yesterday and ending in two days, the booking has started whatever the time at
    // which the test runs, and it still covers today's column.
    const QString id = book(vend, today.addDays(-1), 540, 600, true, today.addDays(2));
    lay(1, vend, today.addDays(-1), 540);
    auto e = editor(true);
    e->DocNumber = order;
    e->DocType = QStringLiteral("O");
    e->closeWithOK = [] {};
    con->execute(QStringLiteral("UPDATE Sys SET NewInvLayers = 2"));
    e->ShowContractorDay(vend, today);
    e->sagSchedule->setCurrentCell(1, WeekdayOf(today) - 1);
    // Answering yes to message 18009 turns the delete into a change: the dialog gets Edit with
    // this booking's own ID. Because the booking goes on existing, its line keeps the contractor.
    ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
    e->ppmiDeleteBkngClick();
    EXPECT_EQ(promptNumbers(p), QList<int>{18009});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().mode, BookingMode::Edit);
    EXPECT_EQ(answers.front().ownID, id);
    EXPECT_EQ(e->BookingSummary, QStringLiteral("summary"));
    EXPECT_EQ(layer(1), vend);
}

TEST_F(ScheduleEditorTest, SavedDisciplinesStillKnownAreKeptAndTheRestDropped)
{
    QTemporaryDir config;
    const QByteArray was = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The guard puts the variable back on every way out of the test, including a failed ASSERT,
    // which returns from the body. Later tests would otherwise look for their settings in a
    // directory that has been removed.
    const auto back = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", was); });
    {
        IniFile ini = ZarnIni();
        ini.eraseSection(QStringLiteral("SchedulerDisciplines"));
        ini.writeString(QStringLiteral("SchedulerDisciplines"), QStringLiteral("0"), QStringLiteral("Carpet Layer"));
        ini.writeString(QStringLiteral("SchedulerDisciplines"), QStringLiteral("1"), QStringLiteral("Gone Trade"));
    }
    {
        // The editor has its own block so that it is destroyed before the section is read back.
        // The stored list is thus compared after everything the editor writes, on opening or on
        // closing.
        TScheduleEditor e;
        EXPECT_EQ(e.edDisciplineL->text(), QStringLiteral("Carpet Layer"));
    }
    const auto values = ZarnIni().readSectionValues(QStringLiteral("SchedulerDisciplines"));
    // "Gone Trade" is not a known discipline, so its entry must vanish from the stored section
    // too, not just from the box. The remaining entry keeps the key 0.
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values.first().first, QStringLiteral("0"));
    EXPECT_EQ(values.first().second, QStringLiteral("Carpet Layer"));
}

TEST_F(ScheduleEditorTest, TheWorkLoadShowsNoUnitsFullAndOverloadedContractors)
{
    const QDate day = nextWeekday(Wed);
    // The three units per day produce the three outcomes. No units gives no percentage, 2 lines
    // against 2 units is 100 percent, and 2 lines against 1 unit is 200 percent, which is
    // overloaded.
    con->execute(QStringLiteral("UPDATE Vend SET UNITPERDAY = 0 WHERE ID = :I"), {{QStringLiteral("I"), generic}});
    con->execute(QStringLiteral("UPDATE Vend SET UNITPERDAY = 2 WHERE ID = :I"), {{QStringLiteral("I"), vend}});
    con->execute(QStringLiteral("UPDATE Vend SET UNITPERDAY = 1 WHERE ID = :I"), {{QStringLiteral("I"), vend2}});
    for (int rec : {7, 8, 9})
        addLine(order, rec, 0, QStringLiteral("CARPET"));
    lay(2, vend, day, 540);
    lay(7, vend, day, 540);
    lay(8, vend2, day, 540);
    lay(9, vend2, day, 540);
    // The order of the IDs in the text is the order of the grid rows: 0 is the generic contractor,
    // 1 is vend and 2 is vend2.
    TfrmCheckWorkLoads w(generic + QLatin1Char(';') + vend + QLatin1Char(';') + vend2);
    w.SetDate(day);
    ui::ScopedScriptedPrompter p(QStringList{});
    w.bbnCheckClick();
    EXPECT_TRUE(w.bbnPrint->isEnabled());
    EXPECT_EQ(w.sgWorkLoads->item(0, 3)->text(), QStringLiteral("N/A"));
    EXPECT_EQ(w.sgWorkLoads->item(0, 4)->text(), QString());
    EXPECT_EQ(w.sgWorkLoads->item(1, 4)->text(), QStringLiteral("100.00"));
    // The window shows a text for an overloaded contractor where the report below prints the
    // figure and a star: 200.00|*. At exactly 100 percent there is neither text nor star.
    EXPECT_EQ(w.sgWorkLoads->item(2, 4)->text(), LoadZarnResString(5375));
    std::unique_ptr<TKvoReport> r = w.MakeReport();
    ASSERT_TRUE(r->DoReport(60, 100));
    QStringList body;
    // The report also has lines that are not contractors, so only those whose first text is one of
    // the three IDs are kept, in printed order. The count is asserted before the entries are
    // indexed.
    for (int i = 0; i < r->LineCount(); ++i)
        if (!r->Line(i).texts.isEmpty() && r->Line(i).texts.first().trimmed() == generic.trimmed())
            body << r->Line(i).texts.join(QLatin1Char('|'));
        else if (!r->Line(i).texts.isEmpty() && (r->Line(i).texts.first().trimmed() == vend.trimmed() ||
                                                  r->Line(i).texts.first().trimmed() == vend2.trimmed()))
            body << r->Line(i).texts.join(QLatin1Char('|'));
    ASSERT_EQ(body.size(), 3) << qPrintable(body.join(QLatin1Char('\n')));
    EXPECT_TRUE(body.at(0).endsWith(QStringLiteral("|0.00|"))) << qPrintable(body.at(0));
    EXPECT_TRUE(body.at(1).endsWith(QStringLiteral("|100.00|"))) << qPrintable(body.at(1));
    EXPECT_TRUE(body.at(2).endsWith(QStringLiteral("|200.00|*"))) << qPrintable(body.at(2));
    {
        // Printed from the window's Print, read back from the PDF.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("workload.pdf"));
        DeclarePdfPrinter(pdf);
        // Takes back the printer declaration at the end of the block, so that later tests do not
        // print into this temporary file.
        const auto undeclare = qScopeGuard([] { DeclarePdfPrinter(QString()); });
        ui::ScopedScriptedPrompter printing({QStringLiteral("do bbnPrint")});
        w.bbnPrint->click();
        EXPECT_EQ(printing->remaining(), 0);
        const QString printed = zarn::test::pdfText(pdf);
        EXPECT_TRUE(printed.contains(QStringLiteral("Vendor Workload."))) << printed.toStdString();
        const struct {
            QString id;
            QString ends;
        } rows[] = {{generic.trimmed(), QStringLiteral("0.00")},
                    {vend.trimmed(), QStringLiteral("100.00")},
                    {vend2.trimmed(), QStringLiteral("200.00 *")}};
        for (const auto &row : rows) {
            // The ID must open the line and the load must close it. Escaping turns the space in
            // "200.00 *" into a backslash and a space, which is then replaced by a pattern for any
            // run of white space, since the text read from a PDF need not keep the column gap. The
            // multiline option ties both anchors to single lines.
            const QRegularExpression line(QStringLiteral("^\\s*%1\\b.*\\s%2\\s*$")
                                              .arg(QRegularExpression::escape(row.id),
                                                   QRegularExpression::escape(row.ends).replace(QStringLiteral("\\ "),
                                                                                                QStringLiteral("\\s+"))),
                                          QRegularExpression::MultilineOption);
            EXPECT_TRUE(line.match(printed).hasMatch()) << row.id.toStdString() << "\n" << printed.toStdString();
        }
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\s*%1\\b.*\\*\\s*$").arg(QRegularExpression::escape(vend.trimmed())),
                                        QRegularExpression::MultilineOption)
                         .match(printed)
                         .hasMatch())
            << "a full contractor is not marked";
    }
    // A new date clears the loads and Print waits for another check.
    w.edDate->setText(QStringLiteral("x"));
    w.edDateChange();
    EXPECT_FALSE(w.bbnPrint->isEnabled());
    EXPECT_EQ(w.sgWorkLoads->item(1, 2)->text().toDouble(), 0.0);
}

TEST_F(ScheduleEditorTest, BothViewsTheDownTimePageAndTheWorkLoadsShowWhatWasBooked)
{
    const QDate day = nextWeekday(Wed);
    book(vend, day, 540, 660, false);
    book(vend2, day, 600, 720, false);
    // 780 is 13:00, which is (780 - 480) / 60 = row 5, and the next day is one column further. The
    // entry must appear in the week schedule as well as on the down time page.
    addDownTime(NextBookingID(con), vend, day.addDays(1), day.addDays(1), 780, 900, 0, QStringLiteral("Dentist"));
    auto e = editor();
    e->resize(900, 520);
    e->show();
    const int col = WeekdayOf(day) - 1;
    EXPECT_EQ(text(e->sagSchedule, 1, col), QStringLiteral("JONES"));
    EXPECT_EQ(text(e->sagSchedule, 5, col + 1), QStringLiteral("Dentist"));
    const QString dir = zarn::test::artifactDir();
    ASSERT_TRUE(e->grab().save(dir + QStringLiteral("/schedule-week.png")));
    e->SetViewBy(true);
    EXPECT_EQ(text(e->sagSchedule, 2, e->ColumnOfVendor(vend2) - 1), QStringLiteral("JONES"));
    ASSERT_TRUE(e->grab().save(dir + QStringLiteral("/schedule-vendor.png")));
    e->showPage(2);
    // The down time grid is still addressed by day here although the schedule has been switched to
    // contractors: its columns do not follow SetViewBy.
    EXPECT_EQ(text(e->sagDowntime, 5, col + 1), QStringLiteral("Dentist"));
    ASSERT_TRUE(e->grab().save(dir + QStringLiteral("/schedule-downtime.png")));
    lay(2, vend, day, 540);
    TfrmCheckWorkLoads w(vend + QLatin1Char(';') + vend2);
    w.SetDate(day);
    ui::ScopedScriptedPrompter p(QStringList{});
    w.bbnCheckClick();
    w.show();
    ASSERT_TRUE(w.grab().save(dir + QStringLiteral("/check-workloads.png")));
}

TEST_F(ScheduleEditorTest, TheModalEditorOpensOnTheDocumentsBookingAndChoosesOnlyItsOwn)
{
    const QDate day = nextWeekday(Wed);
    const QString own = book(vend, day, 540, 600, true, day.addDays(2));
    const QString others = book(vend, day, 660, 720, false);
    con->execute(QStringLiteral("UPDATE Booking SET OEINV = :N, OEDT = 'O' WHERE ID = :I"),
                 {{QStringLiteral("N"), othersOrder}, {QStringLiteral("I"), others}});
    // Opens the whole modal window on the order, with or without a lay date, and replaces only the
    // booking dialog. Each call builds a new window, so the choice made in one step cannot leak
    // into the next.
    const auto open = [&](const QDate &layDate) {
        auto w = std::make_unique<TfrmEditVendNrm>(true, vend, customer, order, QStringLiteral("Inv # : 5001;Desc : Hall"),
                                                   layDate, QStringLiteral("O"));
        TScheduleEditor *e = w->editor;
        e->dialogs.booking = [this](BookingMode mode, int, int, const QDate &b, const QDate &, const QString &,
                                    const QString &ownID, const QString &, const QString &, QString &summary, bool, bool,
                                    TfrmEditVendDat &) {
            answers.push_back({mode, ownID, b});
            summary = QStringLiteral("summary");
            return true;
        };
        // The double click handler is called without a mouse event, so the position comes from
        // these fields. They have to be set by hand for the call to count as a click on a cell and
        // not on the time column.
        e->LastMouseX = 100;
        e->LastMouseY = 40;
        return w;
    };
    con->execute(QStringLiteral("UPDATE Sys SET NewInvLayers = 2"));
    // No lay date: the running booking's end date; a lay date wins.
    EXPECT_EQ(open(QDate())->editor->ScheduleDate, day.addDays(2));
    EXPECT_EQ(open(day.addDays(7))->editor->ScheduleDate, day.addDays(7));
    const int col = WeekdayOf(day) - 1;
    {
        auto w = open(day);
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        w->editor->sagSchedule->setCurrentCell(3, col); // the other document's booking
        w->editor->sagScheduleDblClick();
        EXPECT_EQ(promptNumbers(p), QList<int>{6371});
        EXPECT_TRUE(answers.empty());
        // Row 1 is 09:00, the document's own booking. It is opened for viewing, and a true answer
        // from the dialog both accepts the window and hands over the summary. The refused click
        // before it left the window open for this second try.
        w->editor->sagSchedule->setCurrentCell(1, col); // this document's
        w->editor->sagScheduleDblClick();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers.front().mode, BookingMode::View);
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(w->editor->BookingSummary, QStringLiteral("summary"));
        (void)own;
    }
    {
        // OK without a booking action answers nothing.
        auto w = open(day);
        w->editor->bbnOK->click();
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(w->editor->BookingSummary, QString());
    }
    // Generic contractors only: a real one is not booked here.
    con->execute(QStringLiteral("UPDATE Sys SET NewInvLayers = 1"));
    answers.clear();
    auto w = open(day);
    w->editor->showPage(1);
    EXPECT_FALSE(w->editor->bbnAdd->isEnabled());
    EXPECT_FALSE(w->editor->bbnDelete->isEnabled());
    ui::ScopedScriptedPrompter p(QStringList{});
    // Row 6 is free, so the refusal does not come from an occupied cell. Unlike the refusals in
    // the test of the actions, this one is silent: no dialog and no message.
    w->editor->sagSchedule->setCurrentCell(6, col);
    w->editor->sagScheduleDblClick();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(promptNumbers(p).isEmpty());
}

TEST_F(ScheduleEditorTest, AVendorViewFillReadsOnlyTheShownDaysBookings)
{
    const QDate day = nextWeekday(Wed);
    // These 300 bookings lie 401 to 700 days before the shown day. A fill that read all of the
    // contractor's bookings would pass the limit of 20 rows many times over.
    for (int d = 1; d <= 300; ++d)
        book(vend2, day.addDays(-d - 400), 600, 660, false);
    book(vend2, day, 600, 660, false);
    auto e = editor();
    e->SetViewBy(true);
    // The counter belongs to a connection, so it has to be taken from the one the editor reads
    // through. Only the difference around a single fill is used, which leaves out the rows read
    // while the editor was opened and switched.
    const db::ConnectionPtr &c = e->dataForm().MainCon();
    const quint64 rows = c->rowsRead();
    e->FillSchedule();
    EXPECT_LT(c->rowsRead() - rows, 20u);
    EXPECT_EQ(text(e->sagSchedule, 2, e->ColumnOfVendor(vend2) - 1), QStringLiteral("JONES"));
}


TEST_F(ScheduleEditorTest, TheBookingsNotesAndWorkToDoAreShownAndTypedInTheMemoAndStoredOverWhatItOpenedWith)
{
    const QDate day = nextWeekday(Wed);
    const QString id = book(vend, day, 540, 600, true);
    const int col = WeekdayOf(day) - 1;
    // A script step that begins with "text" types into the memo, and the last step confirms or
    // cancels. The case with another writer needs a second "ok" for message 8081, which says that
    // the text was not stored.
    const struct {
        const char *action;
        QString column, caption;
        bool editable;
        QStringList script;
        bool otherWriterMeanwhile;
        QString stored;
        QList<int> said;
    } cases[] = {
        {"ppmiViewNote", QStringLiteral("NOTE"), QStringLiteral("Notes :"), false, {QStringLiteral("ok")}, false,
         QStringLiteral("Ring first"), {}},
        {"ppmiViewTodo", QStringLiteral("TODO"), QStringLiteral("Work to Do :"), false, {QStringLiteral("ok")}, false,
         QStringLiteral("Lift old carpet"), {}},
        {"ppmiEditNote", QStringLiteral("NOTE"), QStringLiteral("Edit Notes :"), true,
         {QStringLiteral("text Key under the mat"), QStringLiteral("ok")}, false, QStringLiteral("Key under the mat"), {}},
        {"ppmiEditTodo", QStringLiteral("TODO"), QStringLiteral("Edit Work to Do :"), true,
         {QStringLiteral("text Lay underlay"), QStringLiteral("ok")}, false, QStringLiteral("Lay underlay"), {}},
        {"ppmiEditNote", QStringLiteral("NOTE"), QStringLiteral("Edit Notes :"), true,
         {QStringLiteral("text Key under the mat"), QStringLiteral("cancel")}, false, QStringLiteral("Ring first"), {}},
        // Another session changed the note while the memo was open: its text stays.
        {"ppmiEditNote", QStringLiteral("NOTE"), QStringLiteral("Edit Notes :"), true,
         {QStringLiteral("text Key under the mat"), QStringLiteral("ok"), QStringLiteral("ok")}, true,
         QStringLiteral("Changed elsewhere"), {8081}},
    };
    for (const auto &c : cases) {
        // Both texts are put back before each case, because an earlier case may have stored its
        // own and the memo is expected to open with these.
        con->execute(QStringLiteral("UPDATE Booking SET NOTE = 'Ring first', TODO = 'Lift old carpet' WHERE ID = :I"),
                     {{QStringLiteral("I"), id}});
        auto e = editor();
        e->sagSchedule->setCurrentCell(1, col);
        auto reader = std::make_unique<MemoReader>(c.script);
        // The prompter is handed over to setPrompter, so a plain pointer is kept for reading the
        // results. It stays good until the guard below puts the previous prompter back at the end
        // of the round, after the last check.
        MemoReader *seen = reader.get();
        if (c.otherWriterMeanwhile)
            seen->meanwhile = [this, id] {
                // The write goes through a connection of its own, as another session's would. The
                // editor must notice that the stored text is no longer the one the memo opened
                // with, and must leave it alone.
                ds.connect()->execute(QStringLiteral("UPDATE Booking SET NOTE = 'Changed elsewhere' WHERE ID = :I"),
                                      {{QStringLiteral("I"), id}});
            };
        std::unique_ptr<ui::Prompter> previous = ui::setPrompter(std::move(reader));
        const auto restore = qScopeGuard([&] { ui::setPrompter(std::move(previous)); });
        e->ppmActionBkngPopup();
        ASSERT_TRUE(e->ppmiEdit->isEnabled());
        // The action is found by its object name and triggered as the menu would do it. This
        // covers the link from menu item to handler, which a direct call of the handler would
        // miss.
        QAction *a = e->findChild<QAction *>(QLatin1String(c.action));
        ASSERT_NE(a, nullptr) << c.action;
        a->trigger();
        EXPECT_EQ(seen->caption, c.caption) << c.action;
        EXPECT_EQ(seen->shown, c.column == QStringLiteral("NOTE") ? QStringLiteral("Ring first")
                                                                  : QStringLiteral("Lift old carpet"))
            << c.action;
        EXPECT_EQ(seen->readOnly, !c.editable) << c.action;
        EXPECT_EQ(seen->remaining(), 0) << c.action;
        QList<int> said;
        // The prompter's records can include entries without a message number. Only numbered ones
        // are messages to the user and are compared.
        for (const ui::PromptRecord &r : seen->records())
            if (r.number > 0)
                said << r.number;
        EXPECT_EQ(said, c.said) << c.action;
        // The column name cannot be a bound parameter, so it is put into the statement from the
        // table above; the ID is bound.
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM Booking WHERE ID = :I").arg(c.column), {{QStringLiteral("I"), id}})
                      .toString(),
                  c.stored)
            << c.action;
    }
}

TEST_F(ScheduleEditorTest, TheDocumentLinesOfABookingAreListedWithoutCosts)
{
    const QDate day = nextWeekday(Wed);
    book(vend, day, 540, 600, true);
    const int col = WeekdayOf(day) - 1;
    auto e = editor();
    e->sagSchedule->setCurrentCell(1, col);
    auto reader = std::make_unique<MemoReader>(QStringList{QStringLiteral("ok")});
    MemoReader *seen = reader.get();
    std::unique_ptr<ui::Prompter> previous = ui::setPrompter(std::move(reader));
    const auto restore = qScopeGuard([&] { ui::setPrompter(std::move(previous)); });
    QAction *details = e->findChild<QAction *>(QStringLiteral("mniVewiDetails"));
    ASSERT_NE(details, nullptr);
    details->trigger();
    // Comparing the complete list of headings is what shows that there is no cost column: any
    // further column would make the lists differ.
    EXPECT_EQ(seen->heads, (QStringList{LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3152),
                                        LoadZarnResString(3038)}));
    // The order's top-level lines: item, description, installer, quantity;
    // the kit's component is not one of them.
    QStringList items;
    for (const QString &l : seen->lines) {
        const QStringList cells = l.split(QLatin1Char('|'));
        ASSERT_EQ(cells.size(), 4) << l.toStdString();
        EXPECT_EQ(cells.at(1), cells.at(0));
        EXPECT_EQ(cells.at(3).toDouble(), 1.0) << l.toStdString();
        items << cells.at(0);
    }
    // Only the set of lines matters, not their order, so they are sorted first. LAB1 is expected
    // twice because it stands on two lines of the order.
    items.sort();
    EXPECT_EQ(items, (QStringList{QStringLiteral("CARPET"), QStringLiteral("KIT1"), QStringLiteral("LAB1"),
                                  QStringLiteral("LAB1"), QStringLiteral("LABPOP")}));
}

TEST_F(ScheduleEditorTest, TheAreaAndDisciplinePicksNarrowTheContractorsAndBackspaceSetsAnyAgain)
{
    QTemporaryDir config;
    const QByteArray was = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const auto back = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", was); });
    con->execute(QStringLiteral("INSERT INTO Discpl (DISCIPLINE) VALUES ('Tiler')"));
    // This row is in the table on purpose: the pick must leave it out, as the comparison of the
    // offered rows further down checks.
    con->execute(QStringLiteral("INSERT INTO Discpl (DISCIPLINE) VALUES ('Accounts Payable')"));
    con->execute(QStringLiteral("UPDATE Vend SET DISCIPLINE = 'Tiler' WHERE ID = :I"), {{QStringLiteral("I"), vend2}});
    con->execute(QStringLiteral("INSERT INTO AREA (ZIP) VALUES ('6011')"));
    con->execute(QStringLiteral("INSERT INTO AREA (ZIP) VALUES ('6012')"));
    con->execute(QStringLiteral("UPDATE Vend SET ZIP = '6011' WHERE ID = :I"), {{QStringLiteral("I"), vend}});
    TScheduleEditor e;
    e.show(); // shown, as a user sees it: one pick per Pick
    const auto listed = [&e] {
        QStringList ids = listedContractors(e);
        ids.sort();
        return ids;
    };
    const QStringList all = listed();
    ASSERT_TRUE(all.contains(vend.trimmed()) && all.contains(vend2.trimmed())) << all.join(QLatin1Char(',')).toStdString();
    const auto focus = [](QWidget *w, QEvent::Type t) {
        // The focus event is sent straight to the box, so the result does not depend on whether
        // the test window is the active one. Pick is enabled while a filter box has the focus and
        // disabled when it leaves.
        QFocusEvent f(t);
        QCoreApplication::sendEvent(w, &f);
    };
    EXPECT_FALSE(e.bbnPick->isEnabled());
    // The steps build on each other. Tiler alone leaves vend2, and adding Carpet Layer brings all
    // back. Area 6011 alone leaves vend; with Tiler added nobody fits both, so the list is empty;
    // clearing the area leaves Tiler in force and vend2 returns. The order of the rows cannot be
    // changed without new expectations.
    const struct {
        QLineEdit *box;
        QString pick; // empty: Backspace instead
        QString shows;
        QStringList listed;
    } steps[] = {
        {e.edDisciplineL, QStringLiteral("Tiler"), QStringLiteral("Tiler"), {vend2.trimmed()}},
        // The pick opens with the chosen one ticked: two chosen read "Various".
        {e.edDisciplineL, QStringLiteral("Carpet Layer"), QStringLiteral("Various"), all},
        {e.edDisciplineL, QString(), QStringLiteral("Any"), all},
        {e.edAreaL, QStringLiteral("6011"), QStringLiteral("6011"), {vend.trimmed()}},
        {e.edDisciplineL, QStringLiteral("Tiler"), QStringLiteral("Tiler"), {}},
        {e.edAreaL, QString(), QStringLiteral("Any"), {vend2.trimmed()}},
    };
    for (const auto &s : steps) {
        focus(s.box, QEvent::FocusIn);
        ASSERT_TRUE(e.bbnPick->isEnabled());
        if (s.pick.isEmpty()) {
            QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(s.box, &bs);
        } else {
            // Each pick gets a new reader, since the rows it collects would otherwise include
            // those of the pick before.
            auto reader = std::make_unique<MemoReader>(QStringList{QStringLiteral("pick ") + s.pick});
            MemoReader *seen = reader.get();
            std::unique_ptr<ui::Prompter> previous = ui::setPrompter(std::move(reader));
            const auto restore = qScopeGuard([&] { ui::setPrompter(std::move(previous)); });
            e.bbnPick->click();
            EXPECT_EQ(seen->remaining(), 0) << s.pick.toStdString();
            // The pick offers the table's rows, never the ledger's own discipline.
            const QStringList offered = s.box == e.edAreaL
                                            ? QStringList{QStringLiteral("6011"), QStringLiteral("6012")}
                                            : QStringList{QStringLiteral("Carpet Layer"), QStringLiteral("Tiler")};
            QStringList rows = seen->lines;
            rows.sort();
            EXPECT_EQ(rows, offered) << seen->caption.toStdString();
        }
        EXPECT_EQ(s.box->text(), s.shows) << s.pick.toStdString();
        EXPECT_EQ(listed(), s.listed) << s.shows.toStdString();
        focus(s.box, QEvent::FocusOut);
        EXPECT_FALSE(e.bbnPick->isEnabled());
    }
    // Typing in a filter box changes nothing.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(e.edDisciplineL, &typed);
    EXPECT_EQ(e.edDisciplineL->text(), QStringLiteral("Tiler"));
}

TEST_F(ScheduleEditorTest, TheModalEditorsWorkToDoTakesTheDocumentsListAndClosesWithOKOnlyForTheDocumentsCustomer)
{
    const QDate day = nextWeekday(Wed);
    const QString own = book(vend, day, 540, 600, true);
    const QString others = book(vend, day, 660, 720, false);
    con->execute(QStringLiteral("UPDATE Booking SET TODO = 'Lift old carpet' WHERE ID = :I"), {{QStringLiteral("I"), own}});
    con->execute(QStringLiteral("UPDATE Booking SET CUSTID = :C WHERE ID = :I"),
                 {{QStringLiteral("C"), otherCustomer}, {QStringLiteral("I"), others}});
    con->execute(QStringLiteral("UPDATE Sys SET NewInvLayers = 2"));
    const int col = WeekdayOf(day) - 1;
    // In the first case the document's text is split at its semicolon and added below the stored
    // work to do, so confirming the memo untouched already stores three lines. In the second the
    // message comes instead of the memo, which leaves caption and shown empty and the window open.
    const struct {
        int row;
        bool notes;
        QString caption, shown;
        QList<int> said;
        bool closed;
        QString todo;
    } cases[] = {
        {1, false, QStringLiteral("Edit Work to Do :"), QStringLiteral("Lift old carpet\nInv # : 5001\nDesc : Hall"), {}, true,
         QStringLiteral("Lift old carpet\nInv # : 5001\nDesc : Hall")},
        // Another customer's booking is not changed from this document.
        {3, true, QString(), QString(), {6372}, false, QStringLiteral("Lift old carpet")},
    };
    for (const auto &c : cases) {
        // The first case stores its longer text, so the short one is restored before the next
        // window opens.
        con->execute(QStringLiteral("UPDATE Booking SET TODO = 'Lift old carpet' WHERE ID = :I"), {{QStringLiteral("I"), own}});
        TfrmEditVendNrm w(true, vend, customer, order, QStringLiteral("Inv # : 5001;Desc : Hall"), day, QStringLiteral("O"));
        w.editor->sagSchedule->setCurrentCell(c.row, col);
        auto reader = std::make_unique<MemoReader>(QStringList{QStringLiteral("ok")});
        MemoReader *seen = reader.get();
        std::unique_ptr<ui::Prompter> previous = ui::setPrompter(std::move(reader));
        const auto restore = qScopeGuard([&] { ui::setPrompter(std::move(previous)); });
        w.editor->ppmiEditTextClick(c.notes);
        EXPECT_EQ(seen->caption, c.caption) << c.row;
        EXPECT_EQ(seen->shown, c.shown) << c.row;
        QList<int> said;
        for (const ui::PromptRecord &r : seen->records())
            if (r.number > 0)
                said << r.number;
        EXPECT_EQ(said, c.said) << c.row;
        EXPECT_EQ(w.result() == QDialog::Accepted, c.closed) << c.row;
        EXPECT_EQ(scalar(QStringLiteral("SELECT TODO FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), own}}).toString(), c.todo)
            << c.row;
    }
}

TEST_F(ScheduleEditorTest, TheFindNarrowsTheContractorsByCompanyOrIdAndTheListFollowsTheOrderChosen)
{
    QTemporaryDir config;
    const QByteArray was = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const auto back = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", was); });
    // By company this contractor now sorts last, while by ID it comes first. The two orders can
    // therefore be told apart in the lists below.
    con->execute(QStringLiteral("UPDATE Vend SET COMPANY = 'Zed Layer' WHERE ID = :I"), {{QStringLiteral("I"), generic}});
    TScheduleEditor e;
    const auto listed = [&e] { return listedContractors(e); };
    const auto enter = [](QWidget *w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    };
    const QString v1 = vend.trimmed(), v2 = vend2.trimmed(), g1 = generic.trimmed();
    EXPECT_EQ(listed(), (QStringList{v1, v2, g1})) << "by company at first";
    EXPECT_FALSE(e.bbnFind->isEnabled());
    e.edFind->setText(QStringLiteral("two"));
    EXPECT_TRUE(e.bbnFind->isEnabled());
    EXPECT_EQ(listed(), (QStringList{v1, v2, g1})) << "typing alone does not find";
    e.bbnFind->click();
    // "two" finds "Layer Two", so the search looks inside the company name and ignores case.
    EXPECT_EQ(listed(), QStringList{v2});
    EXPECT_EQ(e.edVendorL->text(), QStringLiteral("Layer Two")) << "the list stands on what it shows";
    e.edFind->clear();
    EXPECT_FALSE(e.bbnFind->isEnabled());
    EXPECT_EQ(listed(), (QStringList{v1, v2, g1})) << "an emptied find reopens at once";
    e.edFind->setText(QStringLiteral("g1"));
    // Changing the column empties the box, so the same text has to be entered again below before
    // the search by ID can run.
    e.rbFindByID->click();
    EXPECT_EQ(e.edFind->text(), QString()) << "a new find column starts empty";
    e.edFind->setText(QStringLiteral("g1"));
    // Return in the box does the same as the Find button.
    enter(e.edFind);
    EXPECT_EQ(listed(), QStringList{g1});
    e.rbOrderByID->click();
    EXPECT_EQ(listed(), QStringList{g1}) << "the order keeps the find";
    e.edFind->clear();
    EXPECT_EQ(listed(), (QStringList{g1, v1, v2}));
}

} // namespace
