// The feedback boxes, input and date questions and the About box.
#include "Fixtures.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Table.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::ui::MessageKind;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Checks the small dialogs without a user. Questions are answered in order by a scripted prompter,
// which also records what was asked, while the wait, progress and cancel boxes are fetched through
// free functions and then read and clicked directly. Those boxes do not belong to a test, so each
// test closes what it opened; a box left over would upset the checks that none is there at the
// start. The two helpers reduce the records to their error numbers, in order and with repeats, and
// count the visible windows of a class.
QList<int> errorNumbers(const ScopedScriptedPrompter &script)
{
    QList<int> numbers;
    for (const auto &r : script->records())
        if (r.kind == MessageKind::Error)
            numbers << r.number;
    return numbers;
}

// inherits compares the full class name, so callers pass it with its namespace. Hidden windows are
// left out, so a box that is closed but not yet deleted does not count.
int shownBoxes(const char *className)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            ++n;
    return n;
}

} // namespace

TEST(PleaseWait, OneBoxShowsTheLatestMessage)
{
    PleaseWaitEnd(); // none shown: nothing happens
    EXPECT_EQ(PleaseWaitBox(), nullptr);
    PleaseWait(QStringLiteral("Reading customers"));
    TfrmPlsWait *box = PleaseWaitBox();
    ASSERT_NE(box, nullptr);
    PleaseWait(QStringLiteral("Reading vendors"));
    // The same pointer shows that a second message changes the open box. Callers can go from
    // message to message without ending in between.
    EXPECT_EQ(PleaseWaitBox(), box);
    EXPECT_EQ(box->lblStatus->text(), "Reading vendors");
    EXPECT_EQ(box->gbPleaseWait->title(), LoadZarnResString(5003));
    EXPECT_EQ(shownBoxes("zarn::TfrmPlsWait"), 1);
    // One end closes the box after two calls, so the calls are not counted against each other.
    PleaseWaitEnd();
    EXPECT_EQ(PleaseWaitBox(), nullptr);
    EXPECT_EQ(shownBoxes("zarn::TfrmPlsWait"), 0);
}

TEST(Working, GaugeAndCancel)
{
    // Without a box the answer is false, meaning not cancelled, so a loop may report its steps
    // whether or not a box was shown.
    EXPECT_FALSE(UpdateWorking(5));
    EXPECT_EQ(WorkingBox(), nullptr) << "nothing shown before ShowWorking";
    EXPECT_FALSE(bCancel());

    int cancelEvents = 0;
    // The callback holds a reference to the local counter, so the box has to be ended before this
    // function returns.
    ShowWorking(QStringLiteral("Posting"), 10, [&] { ++cancelEvents; });
    TfrmWorking *box = WorkingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Posting");
    EXPECT_FALSE(UpdateWorking(3));
    EXPECT_EQ(box->gageWorking->value(), 3);
    EXPECT_EQ(box->gageWorking->maximum(), 10);
    box->bbnCancel->click();
    // The click does not stop any work by itself. The running loop learns of it from the next
    // UpdateWorking and has to stop on its own.
    EXPECT_TRUE(UpdateWorking(4));
    EXPECT_TRUE(bCancel());
    EXPECT_EQ(cancelEvents, 1);
    WorkingEnd();
    EXPECT_EQ(WorkingBox(), nullptr);
    // Ending the box clears the cancelled state, so the next run does not start out cancelled.
    EXPECT_FALSE(bCancel());
}

// A run of many quick steps paints its gauge a few times, not once for
// every step it could show, and still ends with the gauge full.
TEST(Working, QuickStepsPaintTheGaugeOncePerIntervalAndTheLastStepShows)
{
    constexpr int steps = 20000;
    ShowWorking(QStringLiteral("Reading"), steps);
    TfrmWorking *box = WorkingBox();
    ASSERT_NE(box, nullptr);
    // Counts the paint events on their way to the gauge. Returning false lets each event go on, so
    // the gauge still paints as usual.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
    box->gageWorking->installEventFilter(&paints);
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(UpdateWorking(1));
    EXPECT_EQ(box->gageWorking->value(), 1) << "the first step shows at once";
    for (int i = 2; i < steps; ++i)
        ASSERT_FALSE(UpdateWorking(i));
    // The box is served every few tens of milliseconds at most.
    const qint64 intervals = took.elapsed() / 10;
    EXPECT_FALSE(UpdateWorking(steps));
    EXPECT_EQ(box->gageWorking->value(), steps) << "the last step shows";
    // Without this lower bound a filter that saw no paints at all would pass the limit below.
    EXPECT_GE(paints.count, 1);
    EXPECT_LE(paints.count, intervals + 3) << "painted per step, not per interval";
    box->bbnCancel->click();
    EXPECT_TRUE(UpdateWorking(steps)) << "a Cancel is seen at the next step";
    WorkingEnd();
}

TEST(CancelBox, StatusUntilCancelled)
{
    EXPECT_FALSE(Cancel_bIsCanceled());
    Cancel_Run(QStringLiteral("Checking table 1"));
    ASSERT_NE(CancelBox(), nullptr);
    EXPECT_EQ(CancelBox()->windowTitle(), "Status");
    Cancel_RunCaption(QStringLiteral("Reindex"), QStringLiteral("Checking table 2"));
    EXPECT_EQ(CancelBox()->windowTitle(), "Reindex");
    EXPECT_EQ(CancelBox()->lblStatus->text(), "Checking table 2");
    EXPECT_FALSE(Cancel_bIsCanceled());
    CancelBox()->bbnCancel->click();
    // The cancelled state outlives the box, which is already freed here, so callers must ask this
    // function and not the box.
    EXPECT_TRUE(Cancel_bIsCanceled());
    EXPECT_EQ(CancelBox(), nullptr) << "a cancelled box is freed";
    Cancel_Close();
}

TEST(Input, TextAnswerOrNothing)
{
    ScopedScriptedPrompter script({"text Jones & Sons", "cancel"});
    QString value = QStringLiteral("old");
    // The answer has 12 characters and the limit is 5, so only the first word is left. The next
    // test checks the same limit for keys typed into the box.
    EXPECT_TRUE(InputText(QStringLiteral("Customer"), QStringLiteral("Name"), value, 5));
    EXPECT_EQ(value, "Jones") << "cut to the length given";
    EXPECT_FALSE(InputText(QStringLiteral("Customer"), QStringLiteral("Name"), value));
    EXPECT_EQ(value, "Jones");
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records().first().kind, MessageKind::Input);
}

TEST(Input, TheBoxIsLaidOutForItsPromptAndRefusesLongTextWhileTyping)
{
    TfrmInputQuery box(QStringLiteral("Customer"), QStringLiteral("Name"), QStringLiteral("Old"), 5, 0);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Customer"));
    EXPECT_EQ(box.gbDialog->title(), QStringLiteral("Name"));
    EXPECT_EQ(box.lbPrompt->text(), QStringLiteral("Name :"));
    EXPECT_EQ(box.bbnOK->text(), LoadZarnResString(2000));
    EXPECT_EQ(box.bbnCancel->text(), LoadZarnResString(2001));
    EXPECT_EQ(box.bbnHelp->text(), LoadZarnResString(2003));
    // isHidden is asked because the box has not been shown yet; isVisible would be false for every
    // button.
    EXPECT_TRUE(box.bbnHelp->isHidden()) << "no help context";
    EXPECT_EQ(box.edValue->selectedText(), QStringLiteral("Old"));
    const int average = box.edValue->fontMetrics().horizontalAdvance(
                            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
                        / 52;
    // The width follows the font: the average width of the 52 letters, rounded down, plus 2, for
    // each of the 5 characters. An average of 7 gives 5 * 9 = 45.
    EXPECT_EQ(box.edValue->width(), 5 * (average + 2));
    // right() is the last column inside the edit, hence the 1; the 4 is the margin. An edit at 100
    // that is 45 wide has its right at 144, which makes the group box 149 wide.
    EXPECT_EQ(box.gbDialog->width(), box.edValue->geometry().right() + 1 + 4);
    box.show();
    box.edValue->setFocus();
    // The old text is still selected, so the first key replaces it. Otherwise its three letters
    // would use up most of the limit of 5.
    QTest::keyClicks(box.edValue, QStringLiteral("Jones & Sons"));
    EXPECT_EQ(box.edValue->text(), QStringLiteral("Jones"));

    TfrmInputQuery withHelp(QStringLiteral("Customer"), QStringLiteral("Name"), QString(), 0, 17);
    EXPECT_FALSE(withHelp.bbnHelp->isHidden());
    TfrmInputQuery number(QStringLiteral("Extended"), QStringLiteral("Amount"), QStringLiteral("0.00"),
                          TfrmInputQuery::NumberCheck{true, false}, 0);
    // A box for a number takes a check in place of a length, and its edit has a fixed width that
    // does not depend on the font.
    EXPECT_EQ(number.edValue->width(), 80);
}

TEST(Input, ANumberIsCheckedOnLeavingTheEditAndTheBoxStaysOpenOnARefusal)
{
    TfrmInputQuery box(QStringLiteral("Extended"), QStringLiteral("Amount"), QStringLiteral("1.00"),
                       TfrmInputQuery::NumberCheck{true, false}, 0);
    box.show();
    box.activateWindow();
    // Focus events come only to an active window, and the check on leaving the edit depends on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, 5000));
    box.edValue->setFocus();
    box.edValue->setText(QStringLiteral("-2"));
    {
        ScopedScriptedPrompter script({"ok"});
        // Cancel must be reachable with a bad value in the edit, or the user could not leave the
        // box without first correcting it.
        box.bbnCancel->setFocus(Qt::TabFocusReason); // leaving for Cancel checks nothing
        EXPECT_TRUE(script->records().isEmpty());
        box.edValue->setFocus();
        box.bbnOK->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(errorNumbers(script), QList<int>{6503});
        EXPECT_EQ(box.focusWidget(), box.edValue) << "the focus goes back to the edit";
        EXPECT_EQ(box.edValue->selectedText(), QStringLiteral("-2"));
    }
    {
        ScopedScriptedPrompter script({"ok"});
        // click() does not move the focus, so the error here comes from OK's own check and not
        // from leaving the edit. One number in the list means that the value was refused once, not
        // twice.
        box.bbnOK->click();
        EXPECT_EQ(errorNumbers(script), QList<int>{6503});
        EXPECT_TRUE(box.isVisible()) << "OK keeps a refused box open";
    }
    box.edValue->setText(QStringLiteral("2"));
    box.bbnOK->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(Input, NumberCheck)
{
    // Each refusal uses up an "ok" for its message and then asks again. In the first case 0 and
    // 0.00 each give 6097 before 5 is taken. Zero and text that is no number share 6097, while a
    // negative value has its own number, 6503.
    const struct {
        const char *name;
        QStringList answers;
        bool nonNegative;
        bool allowZero;
        bool ok;
        double value;
        QList<int> errors;
    } cases[] = {
        {"zero refused", {"text 0", "ok", "text 0.00", "ok", "text 5"}, false, false, true, 5, {6097, 6097}},
        {"zero allowed", {"text 0"}, false, true, true, 0, {}},
        {"not a number", {"text 1x", "ok", "text 2.5"}, false, false, true, 2.5, {6097}},
        {"negative refused", {"text -3", "ok", "text 3"}, true, false, true, 3, {6503}},
        {"negative allowed", {"text -3"}, false, false, true, -3, {}},
        {"cancel after a refusal", {"text abc", "ok", "cancel"}, false, false, false, 7, {6097}},
    };
    for (const auto &c : cases) {
        ScopedScriptedPrompter script(c.answers);
        // Differs from the values accepted in the table, so the cancelled case can show that the
        // variable was left alone.
        double value = 7;
        EXPECT_EQ(InputFloat(QStringLiteral("Extended"), QStringLiteral("Amount"), value, c.nonNegative, c.allowZero),
                  c.ok)
            << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(errorNumbers(script), c.errors) << c.name;
        // No answers left over means the question was asked again exactly as often as the case
        // expects.
        EXPECT_EQ(script->remaining(), 0) << c.name;
    }
}

TEST(Input, CurrencyIsExact)
{
    ScopedScriptedPrompter script({"text 0.1", "text 12.345"});
    db::Money value(3);
    EXPECT_TRUE(InputCurrency(QStringLiteral("Enter new Extended"), QStringLiteral("Extended"), value, true, false));
    // Raw amounts count ten-thousandths, so 0.1 is 1000 and 12.345 is 123450. Comparing raw
    // amounts would show an error picked up on the way through a double, which cannot hold 0.1
    // exactly.
    EXPECT_EQ(value, db::Money::fromRaw(1000));
    EXPECT_TRUE(InputCurrency(QStringLiteral("Enter new Extended"), QStringLiteral("Extended"), value, true, false));
    EXPECT_EQ(value, db::Money::fromRaw(123450));
}

TEST(Dates, PickedOrCancelled)
{
    const QDate today = QDate::currentDate();
    // The first two answers go to PickCalendar1, which returns day/month/year text, or an empty
    // text on a cancel. The other three go to PickCalendar2. An "ok" takes the date the box opened
    // at, so the last two calls show where it opened.
    ScopedScriptedPrompter script({"date 2024-07-01", "cancel", "cancel", "ok", "ok"});
    EXPECT_EQ(PickCalendar1(QStringLiteral("06/05/2024")), "01/07/2024");
    EXPECT_EQ(PickCalendar1(QStringLiteral("06/05/2024")), "");
    EXPECT_EQ(PickCalendar2(QStringLiteral("not a date")), today) << "today when cancelled";
    EXPECT_EQ(PickCalendar2(QStringLiteral("31/12/2023")), QDate(2023, 12, 31)) << "opens at the text's date";
    EXPECT_EQ(PickCalendar2(QStringLiteral("31/31/2023")), today) << "opens at today";
    EXPECT_EQ(script->records().first().text, "Select Date");
}

TEST(Dates, PickIntoField)
{
    zarn::test::TestDataset data;
    auto con = data.connect();
    createFixtureTable(*con, {QStringLiteral("DateFix"),
                              {{QStringLiteral("ID"), db::FieldType::Integer}, {QStringLiteral("DUE"), db::FieldType::Date}},
                              {{QStringLiteral("PK_ID"), {QStringLiteral("ID")}, true}}});
    con->execute(QStringLiteral("INSERT INTO DateFix (ID) VALUES (1)"));
    db::Table table(con, QStringLiteral("DateFix"));
    table.setIndexName(QStringLiteral("PK_ID"));
    table.open();

    ScopedScriptedPrompter script({"cancel", "date 2024-02-29"});
    db::Field &due = table.fieldByName(QStringLiteral("DUE"));
    EXPECT_FALSE(PickCalendar(due));
    EXPECT_EQ(table.state(), db::DataSetState::Browse) << "cancel changes nothing";
    // The call puts the table into edit state and sets the field but does not post, so the caller
    // decides when the row is written.
    EXPECT_TRUE(PickCalendar(due));
    EXPECT_EQ(table.state(), db::DataSetState::Edit);
    table.post();
    EXPECT_EQ(table.fieldByName(QStringLiteral("DUE")).asDate(), QDate(2024, 2, 29));
}

TEST(About, VersionLabels)
{
    // The first part of the version goes into the product label, the first three into the version
    // label and the fourth into the build label. With only three parts the build is 0. An empty
    // version leaves the product without a number and the other two unknown.
    const struct {
        const char *version;
        const char *product, *shown, *build;
    } cases[] = {
        {"5.4.9.12", "Tarrowdale 5", "5.4.9", "12"},
        {"6.1.0", "Tarrowdale 6", "6.1.0", "0"},
        {"", "Tarrowdale ", "(Unknown)", "(Unknown)"},
    };
    for (const auto &c : cases) {
        TfrmModuleAbout about(QString::fromLatin1(c.version));
        EXPECT_EQ(about.lblProduct->text(), c.product);
        EXPECT_EQ(about.lblVersion->text(), c.shown);
        EXPECT_EQ(about.lblBuild->text(), c.build);
    }
    ScopedScriptedPrompter script({"ok"});
    ShowModuleAbout();
    EXPECT_EQ(script->remaining(), 0);
}
