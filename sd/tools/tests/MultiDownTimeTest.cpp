// Many contractors' down time at once: who clashes on a pattern day, who is
// no contractor the scheduler lists, and that a failure writes nothing.
#include "ToolsFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/sd/AddMultiRecurringDownTime.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/FitCheck.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QCheckBox>

using namespace zarn;
using namespace zarn::sd;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

// Runs AddMultiDownTime, PatternDays and the dialog against a test database and reads the Vdowntm
// table back to see what was written. Most tests pass request() straight to AddMultiDownTime,
// after placing bookings or down time on chosen days of its four weeks. The dialog tests press the
// real buttons and keys instead, with a scripted prompter answering the messages. Days are counted
// from one Sunday, so an offset modulo 7 gives the weekday: 0 is Sunday, 1 Monday, 4 Thursday.
class MultiDownTime : public sd::test::ToolsTest {
protected:
    // Mondays and Thursdays, every week, 10:00 to 12:00, over four weeks
    // from the Sunday of a week well ahead.
    TMultiDownTime request(const QStringList &contractors)
    {
        TMultiDownTime r;
        r.BegDate = sunday;
        // Both ends count, so 27 days on is the Saturday of the fourth week: the Mondays are days
        // 1, 8, 15 and 22, the Thursdays 4, 11, 18 and 25.
        r.EndDate = sunday.addDays(27);
        r.StartTime = 600;
        r.FinishTime = 720;
        r.Recurring = weekly(1, {Mon, Thu});
        r.Descript = QStringLiteral("Training");
        r.Contractors = contractors;
        return r;
    }
    // Counts by description as well as contractor, so down time a test adds as an obstacle is not
    // taken for a written row.
    int rowsOf(const QString &v)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Vdowntm WHERE VENDID = :V AND DESCRIPT = 'Training'"),
                     {{QStringLiteral("V"), v}});
    }
    // Five weeks after the start of the current week, so the whole pattern lies in the future on
    // whichever weekday the tests run.
    const QDate sunday = WeekStart(QDate::currentDate()).addDays(35);
};

TEST_F(MultiDownTime, TheClashOfOnePatternDayLeavesOnlyThatContractorOut)
{
    // The window is minutes 600 to 720. Day 11 is a Thursday and 660 to 690 lies within it; day 9
    // is a Tuesday, so even the identical hours do not matter; on Monday 15 the booking starts at
    // 720, just as the window ends, which is no overlap; on Monday 22 the booking encloses the
    // window, so neither of its ends falls inside.
    const struct {
        const char *name;
        int day, start, finish; // vend's booking, days from the Sunday
        bool clashes;
    } cases[] = {
        {"second Thursday inside the window", 11, 660, 690, true},
        {"a Tuesday is no pattern day", 9, 600, 720, false},
        {"touching the window only", 15, 720, 780, false},
        {"covering the last Monday", 22, 480, 1020, true},
    };
    for (const auto &c : cases) {
        // Without this the rows written for the previous case would themselves clash with the same
        // request.
        clearSchedule();
        book(vend, sunday.addDays(c.day), c.start, c.finish, false);
        const QStringList conflicts = AddMultiDownTime(con, request({vend, vend2}));
        EXPECT_EQ(conflicts, c.clashes ? QStringList{vend} : QStringList{}) << c.name;
        EXPECT_EQ(rowsOf(vend), c.clashes ? 0 : 1) << c.name;
        EXPECT_EQ(rowsOf(vend2), 1) << c.name;
    }
    // Reads what the last case left for vend2: one row with the whole span and the pattern word,
    // not a row for each of the eight days.
    const QVariantList row = con->row(QStringLiteral("SELECT BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING FROM Vdowntm "
                                                     "WHERE VENDID = :V"),
                                      {{QStringLiteral("V"), vend2}});
    EXPECT_EQ(row.at(0).toDate(), sunday);
    EXPECT_EQ(row.at(1).toDate(), sunday.addDays(27));
    EXPECT_EQ(row.at(2).toInt(), 600);
    EXPECT_EQ(row.at(3).toInt(), 720);
    EXPECT_EQ(quint32(row.at(4).toDouble()), weekly(1, {Mon, Thu}));
}

TEST_F(MultiDownTime, WhenAllClashNoneIsWrittenAndTheMessageListsThemAll)
{
    // Three different reasons to refuse: a booking on the first Monday, down time on the first
    // Thursday that shares only minutes 700 to 720 with the window, and an inactive contractor
    // with nothing booked. Ticking vend2 before vend tells the order of ticking from the order of
    // the fixture's contractors.
    book(vend, sunday.addDays(1), 600, 660, false);
    addDownTime(NextBookingID(con), vend2, sunday.addDays(4), sunday.addDays(4), 700, 760, 0);
    con->execute(QStringLiteral("UPDATE Vend SET INACTIVE = TRUE WHERE ID = :V"), {{QStringLiteral("V"), generic}});
    const QStringList conflicts = AddMultiDownTime(con, request({vend2, vend, generic}));
    EXPECT_EQ(conflicts, (QStringList{vend2, vend, generic})) << "in the order ticked; the inactive one too";
    // The description filter is needed because the down time added above is in this table too.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vdowntm WHERE DESCRIPT = 'Training'")), 0);
    EXPECT_EQ(ConflictMessage(conflicts),
              QStringLiteral("The Down Time could not be added for the following Contractors as there was a conflict with "
                             "an existing Booking / Down Time.\rV2, V1, G1"));
}

TEST_F(MultiDownTime, AFailedSecondRowLeavesNoRowAtAll)
{
    // vend comes first in the request, so its row may already be inserted when the one for vend2
    // is refused. Finding no row at all shows that both belong to one transaction.
    refuseRow("INSERT", QStringLiteral("Vdowntm"), QStringLiteral("VENDID"), vend2);
    EXPECT_ANY_THROW(AddMultiDownTime(con, request({vend, vend2})));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vdowntm")), 0);
    // PostgreSQL wants the table named when a trigger is dropped; the other database takes the
    // trigger name alone. The refusal has to go before the same request can succeed.
    con->execDirect(ds.isPostgres() ? QStringLiteral("DROP TRIGGER zarn_refuse_insert_vdowntm ON vdowntm")
                                    : QStringLiteral("DROP TRIGGER zarn_refuse_insert_vdowntm"),
                    QStringLiteral("trigger"));
    EXPECT_TRUE(AddMultiDownTime(con, request({vend, vend2})).isEmpty());
    EXPECT_EQ(rowsOf(vend), 1) << "OK again writes each row once";
    EXPECT_EQ(rowsOf(vend2), 1);
}

TEST_F(MultiDownTime, EveryTwoWeeksOnMondayAndThursdayFromAWednesdayTestsOnlyThoseDays)
{
    // Weeks run from Sunday and are counted from the one holding the begin date. Starting on day
    // 3, Monday 1 is already past and Thursday 4 counts; the week of days 7 to 13 is skipped;
    // Monday 15 and Thursday 18 follow. Blocks of seven days counted from the Wednesday would
    // wrongly let in Monday 8.
    const QDate wednesday = sunday.addDays(3);
    const quint32 word = weekly(2, {Mon, Thu});
    EXPECT_EQ(PatternDays(word, wednesday, sunday.addDays(4 + 14)).size(), 3) << "Thursday, the Monday and Thursday two weeks on";
    QList<QDate> days;
    for (const TDtmD &d : PatternDays(word, wednesday, sunday.addDays(18)))
        days << d.BegDate;
    EXPECT_EQ(days, (QList<QDate>{sunday.addDays(4), sunday.addDays(15), sunday.addDays(18)}));
    // Days 10 to 12 of every month, one entry a day. January and February give three each; March
    // gives none, as the span ends on the 1st.
    const QList<TDtmD> range = PatternDays(monthlyRange(10, 12, 1), QDate(2031, 1, 5), QDate(2031, 3, 1));
    QList<int> monthDays;
    for (const TDtmD &d : range)
        monthDays << d.BegDate.day();
    EXPECT_EQ(monthDays, (QList<int>{10, 11, 12, 10, 11, 12}));
}

// A screen reader names every box and list of the dialog by its label, the
// day range apart from the times.
TEST_F(MultiDownTime, EveryBoxAndListIsNamedByItsLabel)
{
    TfrmMultiRecurringDownTime dialog;
    // The day range boxes appear only for a monthly pattern by date, and isVisible() needs the
    // dialog itself shown, so all three steps come before the checks.
    dialog.rbMonthly->click();
    dialog.rbDate->click();
    dialog.show();
    ASSERT_TRUE(dialog.cbFromDate->isVisible());
    EXPECT_EQ(dialog.cbFromDate->accessibleName(), QStringLiteral("From day"));
    EXPECT_EQ(dialog.cbToDate->accessibleName(), QStringLiteral("To day"));
    EXPECT_EQ(dialog.cbStartTime->accessibleName(), QStringLiteral("From :"));
    for (const ui::FitFault &f : ui::fitFaults(dialog))
        EXPECT_NE(f.kind, QStringLiteral("unnamed")) << qPrintable(f.line());
}

TEST_F(MultiDownTime, TheDialogTicksWithSpaceFindsTheDefaultEndAndNamesTheClash)
{
    // Booked for today, because with every weekday ticked below today is a pattern day whenever
    // the test runs.
    book(vend, QDate::currentDate(), 480, 1020, false);
    TfrmMultiRecurringDownTime dialog;
    // Bits 22 and 23 are set and no higher one is.
    EXPECT_EQ(dialog.Word() >> 22, 3u) << "the dialog's own bits";
    EXPECT_FALSE(dialog.bbnOK->isEnabled());
    // Weekly on Sunday by default: this Sunday's week plus one week.
    EXPECT_EQ(dialog.edRecurEndDate->text(), WeekStart(QDate::currentDate()).addDays(7).toString(db::shortDateFormat()));
    // Sunday starts ticked, so this click clears it and the loop ticks it again with the other
    // six. click() toggles, hence the check before each one, and it emits clicked(), which
    // setChecked() would not.
    dialog.chbWeekD[0]->click(); // Sunday off
    for (int d = 0; d < 7; ++d)
        if (!dialog.chbWeekD[d]->isChecked())
            dialog.chbWeekD[d]->click(); // every day
    dialog.edDesc->setText(QStringLiteral("Stocktake"));
    int rowV1 = -1, rowV2 = -1;
    for (int r = 0; r < dialog.dbgContractors->rowCount(); ++r) {
        if (dialog.dbgContractors->item(r, 0)->text() == vend.trimmed())
            rowV1 = r;
        if (dialog.dbgContractors->item(r, 0)->text() == vend2.trimmed())
            rowV2 = r;
    }
    // Stops here if a contractor is not listed, since item() gives null for row -1 and the lines
    // below use its result.
    ASSERT_GE(rowV1, 0);
    ASSERT_GE(rowV2, 0);
    for (const int r : {rowV1, rowV2}) {
        dialog.dbgContractors->setCurrentCell(r, 0);
        // The key acts on the current row, so the cell is chosen first. Sending the event straight
        // to the grid works without the dialog being shown or focused.
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(dialog.dbgContractors, &space);
    }
    EXPECT_EQ(dialog.Ticked(), (QStringList{vend, vend2}));
    EXPECT_EQ(dialog.dbgContractors->item(rowV1, 2)->text(), QString(QChar(0x2714)));
    ASSERT_TRUE(dialog.bbnOK->isEnabled());
    dialog.resize(700, 640);
    dialog.grab().save(zarn::test::artifactDir() + QStringLiteral("/multi-down-time.png"));
    // Has to exist before OK is pressed, as it answers the conflict message that would otherwise
    // wait for a user.
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    dialog.actOKExecute();
    ASSERT_EQ(prompts->records().size(), 1) << promptTexts(prompts).toStdString();
    EXPECT_TRUE(prompts->records().first().text.endsWith(QStringLiteral("\rV1")));
    EXPECT_EQ(rowsOf(vend), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vdowntm WHERE VENDID = :V AND DESCRIPT = 'Stocktake'"),
                    {{QStringLiteral("V"), vend2}}),
              1);
}

TEST_F(MultiDownTime, AStartNotBeforeTheFinishOrAFinishNotAfterTheStartIsPutBackWithTheReason)
{
    TfrmMultiRecurringDownTime dialog;
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok"), QStringLiteral("ok")});
    // The finish stands at 17:00, so an equal start is refused as well as a later one. The list
    // goes by the hour here, which makes the entry before it 16:00.
    dialog.cbStartTime->setCurrentIndex(dialog.cbStartTime->findText(QStringLiteral("17:00")));
    dialog.cbStartTimeChange();
    EXPECT_EQ(dialog.cbStartTime->currentText(), QStringLiteral("16:00")) << "one entry before the finish";
    // 08:00 lies before the corrected start of 16:00, so the finish goes to the entry after that
    // start, 17:00. The request then holds 16 x 60 = 960 and 17 x 60 = 1020.
    dialog.cbFinishTime->setCurrentIndex(dialog.cbFinishTime->findText(QStringLiteral("08:00")));
    dialog.cbFinishTimeChange();
    EXPECT_EQ(dialog.cbFinishTime->currentText(), QStringLiteral("17:00")) << "one entry after the start";
    EXPECT_EQ(promptNumbers(prompts), (QList<int>{6007, 6043}));
    EXPECT_EQ(dialog.Request().StartTime, 960);
    EXPECT_EQ(dialog.Request().FinishTime, 1020);
}

} // namespace
