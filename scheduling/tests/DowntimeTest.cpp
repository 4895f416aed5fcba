/*
 * Works the down-time dialog through its own widgets and checks the rows it leaves in Vdowntm,
 * then covers the blocking of a generic contractor and the filters of the contractor list. A
 * dialog receives its mode, times, days, row ID, description and recurrence word, and works on the
 * tables of the shared data form. Word 0 means a plain row that covers every day of its span;
 * other words hold a weekly or monthly rule. A scripted prompter answers messages in order and
 * records them, so a test can tell what was asked. Rows added by SQL need a refresh of the form's
 * table before an editor opens on them.
 */
#include "SchedulingFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/scheduling/Downtime.h"
#include "zarn/scheduling/GenericToReal.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/Prompt.h"

#include <QLabel>
#include <QPixmap>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace zarn::scheduling::test {
namespace {

// Qt sends activated only when a user picks an entry, not on setCurrentIndex, so it is emitted by
// hand to run the dialog's handler. Afterwards the combo may show another entry than the one
// chosen, because the handler can put it back. A missing entry fails the test but ends only this
// helper, since ASSERT returns from the function it stands in.
void choose(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// Gives the message numbers in the order shown. Comparing the whole list also catches a message
// that was not expected.
QList<int> shownNumbers(ui::ScopedScriptedPrompter &p)
{
    QList<int> numbers;
    for (const ui::PromptRecord &r : p->records())
        numbers << r.number;
    return numbers;
}

class DowntimeTest : public SchedulingTest {
protected:
    // The test's own day, read as it starts: a test run after midnight in a
    // program started before expects the new day, as the code under test does.
    const QDate today = QDate::currentDate();
    void SetUp() override
    {
        SchedulingTest::SetUp();
        addVend(vend, true, false);
        // The contractor's row is added before the form is made and asked to find it.
        form = std::make_unique<TfrmEditVendDat>();
        // The ID is given in lower case while the row holds it in upper case, so the search must
        // ignore case.
        ASSERT_TRUE(form->LocateContractor(QStringLiteral("    v1")));
    }
    void TearDown() override
    {
        // The form is dropped before the base class takes down what the form works on.
        form.reset();
        SchedulingTest::TearDown();
    }
    // The company is made from the ID, so "    V1" becomes "Layer V1", the name the editor test
    // looks for.
    void addVend(const QString &id, bool contractor, bool generic)
    {
        con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR, GenericContractor) VALUES (:I, :C, :K, :G)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), QStringLiteral("Layer ") + id.trimmed()},
                      {QStringLiteral("K"), contractor},
                      {QStringLiteral("G"), generic}});
    }
    // Begin serves as both first and last day, and the word is 0, so the dialog starts as a plain
    // single day. A rule is then built by ticking Recurring and using the controls.
    std::unique_ptr<TfrmDowntime> adding(const QDate &begin, int start = 0, int finish = 0)
    {
        auto dlg = std::make_unique<TfrmDowntime>(DowntimeMode::Add, start, finish, begin, begin, QString(),
                                                  QStringLiteral("Off"), 0, *form);
        dlg->show();
        return dlg;
    }
    // Opens the row with that ID for editing, as the schedule editor does.
    std::unique_ptr<TfrmDowntime> editing(const QString &id)
    {
        // The row is made current first; all the values handed to the dialog are then read from
        // it, so the editor opens on what is stored.
        EXPECT_TRUE(form->tblVdowntm().locate(QStringLiteral("ID"), {id}));
        db::Table &t = form->tblVdowntm();
        auto dlg = std::make_unique<TfrmDowntime>(
            DowntimeMode::Edit, t.fieldByName(QStringLiteral("STARTTIME")).asInteger(),
            t.fieldByName(QStringLiteral("FINISHTIME")).asInteger(), t.fieldByName(QStringLiteral("BEGDATE")).asDate(),
            t.fieldByName(QStringLiteral("ENDDATE")).asDate(), id, t.fieldByName(QStringLiteral("DESCRIPT")).asString(),
            quint32(t.fieldByName(QStringLiteral("RECURRING")).asFloat()), *form);
        dlg->show();
        return dlg;
    }
    // Without a condition this counts every down-time row, which shows whether a dialog added or
    // removed one.
    int rows(const QString &where = QStringLiteral("1 = 1"), const db::Params &params = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Vdowntm WHERE ") + where, params).toInt();
    }
    std::unique_ptr<TfrmEditVendDat> form;
};

// A click runs the same handlers as a user's click; setChecked would not send the clicked signal.
void tickRecurring(TfrmDowntime &dlg)
{
    dlg.cbRecurring->click();
}

// While a rule is being built, the dialog proposes an until date one interval after the start, on
// the last day the rule selects there. The three blocks take a weekly rule, a monthly one by
// weekday and a monthly one by date.
TEST_F(DowntimeTest, TheUntilDateFollowsTheRuleBeingBuilt)
{
    ui::ScopedScriptedPrompter prompts;
    {
        auto dlg = adding(QDate(2020, 3, 2)); // a Monday
        tickRecurring(*dlg);
        EXPECT_TRUE(dlg->rbWeekly->isChecked());
        // The weekday boxes run from 0 for Sunday to 6 for Saturday. Sunday is ticked when a new
        // rule starts, so a click takes it off.
        dlg->chbWeekD[0]->click(); // Sunday off
        dlg->chbWeekD[1]->click();
        dlg->chbWeekD[3]->click();
        choose(dlg->cbRepeat, QStringLiteral("2"));
        // Two weeks after Monday 2 March is Monday 16 March, and the later of the two ticked days
        // in that week is Wednesday the 18th.
        EXPECT_EQ(dlg->endDate(), QDate(2020, 3, 18)) << "Wednesday of the week two weeks on";
        EXPECT_EQ(dlg->edRecurEndDate->text(), QDate(2020, 3, 18).toString(db::shortDateFormat()));
        EXPECT_EQ(dlg->edEndDate->text(), dlg->edRecurEndDate->text());
        EXPECT_EQ(dlg->currentWord(), weekly(2, {Mon, Wed}));
        // A second click unticks each day. With no weekday left there is no date to propose, and
        // the dialog gives the zero date, 30 December 1899.
        dlg->chbWeekD[1]->click();
        dlg->chbWeekD[3]->click();
        EXPECT_EQ(dlg->endDate(), DateValueZero()) << "no weekday";
        EXPECT_EQ(DateValueZero(), QDate(1899, 12, 30));
    }
    {
        auto dlg = adding(QDate(2020, 1, 10));
        tickRecurring(*dlg);
        dlg->rbMonthly->click();
        EXPECT_TRUE(dlg->rbDay->isChecked());
        choose(dlg->cbFirstLast, QStringLiteral("Last"));
        dlg->chbWeekD[0]->click();
        dlg->chbWeekD[5]->click();
        choose(dlg->cbRepeat, QStringLiteral("3"));
        // Three months after January is April 2020, whose last Friday is the 24th. The first
        // argument of monthlyNth, 5, stands for Last, and the second is the interval in months.
        EXPECT_EQ(dlg->endDate(), QDate(2020, 4, 24));
        EXPECT_EQ(dlg->currentWord(), monthlyNth(5, 3, {Fri}));
    }
    {
        auto dlg = adding(QDate(2020, 1, 10));
        tickRecurring(*dlg);
        dlg->rbMonthly->click();
        // Monthly starts with the rule by weekday, so the rule by date has to be chosen.
        dlg->rbDate->click();
        // To is set to 5 first so that the From of 10 passes it. To must then rise to 10, which
        // leaves the one-day range 10 to 10.
        choose(dlg->cbToDate, QStringLiteral("5"));
        choose(dlg->cbFromDate, QStringLiteral("10"));
        EXPECT_EQ(dlg->cbToDate->currentText(), QStringLiteral("10")) << "To follows a From past it";
        EXPECT_EQ(dlg->currentWord(), monthlyRange(10, 10, 1));
        EXPECT_EQ(dlg->endDate(), QDate(2020, 2, 10));
        // One month after January is February 2020, which has no 31st. The proposed date falls
        // back to the 29th, as 2020 is a leap year.
        choose(dlg->cbFromDate, QStringLiteral("31"));
        choose(dlg->cbRepeat, QStringLiteral("1"));
        EXPECT_EQ(dlg->endDate(), QDate(2020, 2, 29)) << "a day past the month's end is its last";
    }
    EXPECT_TRUE(prompts->records().isEmpty());
}

TEST_F(DowntimeTest, AStartAtOrAfterTheFinishIsRefusedAndMovedBeforeIt)
{
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("ok")});
    auto dlg = adding(QDate(2020, 3, 2), 600, 660);
    // 11:00 equals the finish of 660, and a row needs a start before its finish. The dialog
    // refuses it and goes to the entry before the finish, 10:30, which is minute 630 in a list of
    // half hours.
    choose(dlg->cbStartTime, QStringLiteral("11:00"));
    EXPECT_EQ(dlg->cbStartTime->currentText(), QStringLiteral("10:30")) << "one entry before the finish";
    EXPECT_EQ(dlg->startTime(), 630);
    // 08:00 lies before the start of 10:30, so the finish is put on the next entry after the
    // start.
    choose(dlg->cbFinishTime, QStringLiteral("08:00"));
    EXPECT_EQ(dlg->cbFinishTime->currentText(), QStringLiteral("11:00")) << "one entry after the start";
    choose(dlg->cbFinishTime, QStringLiteral("08:00"));
    // The index is set without activated, unlike in choose. The start of 08:00 picked next is then
    // kept as chosen.
    dlg->cbFinishTime->setCurrentIndex(0);
    choose(dlg->cbStartTime, QStringLiteral("08:00"));
    EXPECT_EQ(dlg->cbStartTime->currentText(), QStringLiteral("08:00"));
    // Only the first two messages are checked by number: 6007 for a bad start and 6043 for a bad
    // finish.
    ASSERT_GE(prompts->records().size(), 2);
    EXPECT_EQ(prompts->records().at(0).number, 6007);
    EXPECT_EQ(prompts->records().at(0).text, LoadZarnResString(6007, {338, 338}));
    EXPECT_EQ(prompts->records().at(1).number, 6043);
}

TEST_F(DowntimeTest, ARecurringRowMeetingBookingsAsksOnceAndYesSavesIt)
{
    // Bookings on the first two Mondays of the rule.
    addBooking(QStringLiteral("   101"), vend, QDate(2020, 3, 2), QDate(2020, 3, 2), 600, 660);
    addBooking(QStringLiteral("   102"), vend, QDate(2020, 3, 9), QDate(2020, 3, 9), 600, 660);
    // "no" must come first: the count expected after it is 0, and a row saved by "yes" would still
    // be there in the next round.
    for (const char *answer : {"no", "yes"}) {
        // Each round has its own prompter, so the recorded messages start again from none.
        ui::ScopedScriptedPrompter prompts({QLatin1String(answer)});
        auto dlg = adding(QDate(2020, 3, 2), 540, 720);
        tickRecurring(*dlg);
        dlg->chbWeekD[0]->click();
        dlg->chbWeekD[1]->click();
        // The proposed until date is the second Monday, so the rule covers the days of both
        // bookings. The 9:00 to 12:00 span includes their 10:00 to 11:00, yet only one question
        // may be asked.
        EXPECT_EQ(dlg->endDate(), QDate(2020, 3, 9));
        dlg->bbnOK->click();
        EXPECT_EQ(shownNumbers(prompts), QList<int>{18002}) << answer;
        EXPECT_EQ(prompts->records().at(0).text, LoadZarnResString(18002));
        EXPECT_TRUE(LoadZarnResString(18002).endsWith(QStringLiteral("Add it anyway?")));
        const bool saved = QLatin1String(answer) == QLatin1String("yes");
        EXPECT_EQ(dlg->result(), saved ? QDialog::Accepted : QDialog::Rejected) << answer;
        // The word is compared as a double, which holds every 32-bit value exactly.
        EXPECT_EQ(rows(QStringLiteral("RECURRING = :R AND BEGDATE = :B AND ENDDATE = :E AND VENDID = :V"),
                       {{QStringLiteral("R"), double(weekly(1, {Mon}))},
                        {QStringLiteral("B"), QDate(2020, 3, 2)},
                        {QStringLiteral("E"), QDate(2020, 3, 9)},
                        {QStringLiteral("V"), vend}}),
                  saved ? 1 : 0)
            << answer;
    }
}

TEST_F(DowntimeTest, APlainRowMeetingABookingIsRefusedWithTheClashMessage)
{
    addBooking(QStringLiteral("   101"), vend, QDate(2020, 3, 4), QDate(2020, 3, 4), 600, 660);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    // The booking on the 4th lies inside the span of 2-6 March and inside its hours. A plain row
    // is refused outright here, where a recurring one leaves the choice to the user.
    auto dlg = std::make_unique<TfrmDowntime>(DowntimeMode::Add, 540, 720, QDate(2020, 3, 2), QDate(2020, 3, 6),
                                              QString(), QStringLiteral("Away"), 0, *form);
    dlg->show();
    dlg->bbnOK->click();
    EXPECT_EQ(shownNumbers(prompts), QList<int>{6373});
    EXPECT_EQ(rows(), 0);
}

TEST_F(DowntimeTest, ABegunRecurringRowKeepsItsTimesAndRuleButTakesANewUntilDateAndDescription)
{
    const quint32 word = weekly(1, {Fri});
    // A first day in the past makes this a row that has begun, and that is what locks its times
    // and rule.
    addDownTime(QStringLiteral("   301"), vend, today.addDays(-30), today.addDays(30), 780, 1020, word);
    form->tblVdowntm().refresh();
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok"), QStringLiteral("ok")});
    auto dlg = editing(QStringLiteral("   301"));
    EXPECT_FALSE(dlg->cbRecurring->isEnabled());
    EXPECT_EQ(dlg->currentWord(), word) << "the editor holds the stored rule";
    EXPECT_TRUE(dlg->chbWeekD[5]->isChecked());
    // Each forbidden change is met with message 6363 and put back: the start returns to 13:00 and
    // the click on Monthly leaves the word as it was.
    choose(dlg->cbStartTime, QStringLiteral("08:00"));
    EXPECT_EQ(dlg->cbStartTime->currentText(), QStringLiteral("13:00"));
    dlg->rbMonthly->click();
    EXPECT_EQ(dlg->currentWord(), word);
    EXPECT_EQ(shownNumbers(prompts), (QList<int>{6363, 6363}));
    dlg->edRecurEndDate->setText(today.addDays(60).toString(db::shortDateFormat()));
    // Setting the text from code does not count as leaving the field, so the exit handler is
    // called directly to take over the typed date.
    dlg->edRecurEndDateExit();
    dlg->edDescript->setText(QStringLiteral("Fridays off"));
    dlg->bbnOK->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(shownNumbers(prompts), (QList<int>{6363, 6363})) << "its own days raise no question";
    const QVariantList row = con->row(QStringLiteral("SELECT STARTTIME, FINISHTIME, RECURRING, ENDDATE, DESCRIPT FROM "
                                                     "Vdowntm WHERE ID = '   301'"));
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row.at(0).toInt(), 780);
    EXPECT_EQ(row.at(1).toInt(), 1020);
    // The column is read as a double and turned back into the 32-bit word before it is compared.
    EXPECT_EQ(quint32(row.at(2).toDouble()), word);
    EXPECT_EQ(row.at(3).toDate(), today.addDays(60));
    EXPECT_EQ(row.at(4).toString(), QStringLiteral("Fridays off"));
    // The recurring row is changed in place; it is not split in two as the begun plain row is in
    // the next test.
    EXPECT_EQ(rows(), 1);
}

TEST_F(DowntimeTest, NewTimesForABegunPlainRowCloseItYesterdayAndContinueItFromToday)
{
    // Today lies inside the span, so there is a past part to keep and a coming part to change.
    const QDate began = today.addDays(-7), ends = today.addDays(7);
    addDownTime(QStringLiteral("   401"), vend, began, ends, 600, 720, 0, QStringLiteral("Course"));
    form->tblVdowntm().refresh();
    {
        // The description alone: one row as it was, renamed.
        ui::ScopedScriptedPrompter prompts;
        auto dlg = editing(QStringLiteral("   401"));
        dlg->edDescript->setText(QStringLiteral("Course B"));
        dlg->bbnOK->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(rows(QStringLiteral("ENDDATE = :E AND STARTTIME = 600 AND DESCRIPT = 'Course B'"),
                       {{QStringLiteral("E"), ends}}),
                  1);
    }
    ui::ScopedScriptedPrompter prompts;
    // Nothing is refreshed in between, so this editor must read the description the first one
    // saved; the new row below carries it on.
    auto dlg = editing(QStringLiteral("   401"));
    // Only the finish changes, from 720 to 780. The old row then runs from seven days ago to
    // yesterday at 10:00-12:00, and a new one from today to the old last day at 10:00-13:00.
    choose(dlg->cbFinishTime, QStringLiteral("13:00"));
    dlg->bbnOK->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rows(QStringLiteral("ID = '   401' AND BEGDATE = :B AND ENDDATE = :Y AND STARTTIME = 600 AND "
                                  "FINISHTIME = 720 AND RECURRING = 0"),
                   {{QStringLiteral("B"), began}, {QStringLiteral("Y"), today.addDays(-1)}}),
              1)
        << "the past as it was, ending yesterday";
    EXPECT_EQ(rows(QStringLiteral("ID <> '   401' AND VENDID = :V AND BEGDATE = :T AND ENDDATE = :E AND "
                                  "STARTTIME = 600 AND FINISHTIME = 780 AND RECURRING = 0 AND DESCRIPT = 'Course B'"),
                   {{QStringLiteral("V"), vend}, {QStringLiteral("T"), today}, {QStringLiteral("E"), ends}}),
              1)
        << "from today with the new times";
}

TEST_F(DowntimeTest, AFailedContinuationLeavesTheBegunRowAsItWas)
{
    const QDate began = today.addDays(-7), ends = today.addDays(7);
    addDownTime(QStringLiteral("   401"), vend, began, ends, 600, 720, 0, QStringLiteral("Course"));
    form->tblVdowntm().refresh();
    // The database refuses every new down-time row.
    if (ds.isPostgres()) {
        // PostgreSQL needs a function for the trigger to run, while the other database can raise
        // the error inside the trigger itself. Both fire on INSERT only, so the change to the
        // existing row is not refused by itself and has to be absent once the insert has failed.
        con->execDirect(QStringLiteral("CREATE FUNCTION refuse_downtime() RETURNS trigger AS $$ BEGIN RAISE "
                                       "EXCEPTION 'no new down time'; END $$ LANGUAGE plpgsql"),
                        QStringLiteral("Vdowntm"));
        con->execDirect(QStringLiteral("CREATE TRIGGER refuse_downtime BEFORE INSERT ON vdowntm FOR EACH ROW EXECUTE "
                                       "FUNCTION refuse_downtime()"),
                        QStringLiteral("Vdowntm"));
    } else {
        con->execDirect(QStringLiteral("CREATE TRIGGER refuse_downtime BEFORE INSERT ON Vdowntm BEGIN SELECT "
                                       "RAISE(ABORT, 'no new down time'); END"),
                        QStringLiteral("Vdowntm"));
    }
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    auto dlg = editing(QStringLiteral("   401"));
    choose(dlg->cbFinishTime, QStringLiteral("13:00"));
    dlg->bbnOK->click();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(prompts->records().size(), 1) << "the failure is shown";
    EXPECT_EQ(rows(), 1);
    // The row still has its old last day, finish and description, so no half of the split remains.
    EXPECT_EQ(rows(QStringLiteral("BEGDATE = :B AND ENDDATE = :E AND FINISHTIME = 720 AND DESCRIPT = 'Course'"),
                   {{QStringLiteral("B"), began}, {QStringLiteral("E"), ends}}),
              1);
}

// Opens a stored row of each kind and checks that the controls show its rule and that the word
// built from them equals the stored one. If the two differed, saving an unrelated change would
// alter the rule.
TEST_F(DowntimeTest, AStoredRuleOfEachKindIsShownInTheEditorAndHeldUnchanged)
{
    // The rows lie ahead of today, so none of them counts as begun.
    const QDate from = today.addDays(10), until = today.addDays(200);
    const struct {
        const char *name;
        quint32 word;
        bool monthly, byDay, byDate;
        const char *label;
    } cases[] = {
        {"weekly", weekly(2, {Mon, Wed}), false, false, false, "Week(s)"},
        {"monthly-by-day", monthlyNth(5, 3, {Fri}), true, true, false, "Month(s) on"},
        {"monthly-by-date", monthlyRange(10, 15, 2), true, false, true, "Month(s) from"},
        {"plain", 0, false, false, false, ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The counter is filled to two digits, giving "   500", "   501" and so on, which keeps
        // the IDs six characters wide.
        const QString id = QStringLiteral("   5%1").arg(n++, 2, 10, QLatin1Char('0'));
        addDownTime(id, vend, from, until, 780, 1020, c.word, QStringLiteral("Rule ") + QLatin1String(c.name));
        form->tblVdowntm().refresh();
        ui::ScopedScriptedPrompter prompts;
        auto dlg = editing(id);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dlg->currentWord(), c.word);
        // isVisible is true only when the parent windows are shown as well, which is why editing
        // shows the dialog before it returns it.
        EXPECT_EQ(dlg->gbRecur->isVisible(), c.word != 0);
        EXPECT_EQ(dlg->cbStartTime->currentText(), QStringLiteral("13:00"));
        EXPECT_EQ(dlg->edCompany->text(), QStringLiteral("Layer V1"));
        if (c.word != 0) {
            EXPECT_EQ(dlg->rbMonthly->isChecked(), c.monthly);
            EXPECT_EQ(dlg->cbFirstLast->isVisible(), c.byDay);
            EXPECT_EQ(dlg->pnlRange->isVisible(), c.byDate);
            EXPECT_EQ(dlg->lblWeekMonth->text(), QLatin1String(c.label));
            EXPECT_EQ(dlg->edRecurEndDate->text(), until.toString(db::shortDateFormat()));
            // The interval is taken out of the stored word and compared with the combo: 2, 3 and 2
            // for the three rules.
            EXPECT_EQ(dlg->cbRepeat->currentText().toInt(), RecurrenceInterval(c.word));
        }
        if (c.byDay) {
            EXPECT_EQ(dlg->cbFirstLast->currentText(), QStringLiteral("Last"));
            EXPECT_TRUE(dlg->chbWeekD[5]->isChecked());
            EXPECT_FALSE(dlg->chbWeekD[0]->isChecked());
        }
        if (c.byDate) {
            EXPECT_EQ(dlg->cbFromDate->currentText(), QStringLiteral("10"));
            EXPECT_EQ(dlg->cbToDate->currentText(), QStringLiteral("15"));
        }
        const QString png = zarn::test::artifactDir() + QStringLiteral("/downtime-%1.png").arg(QLatin1String(c.name));
        // A picture of each editor is kept with the test output and loaded again to show that it
        // can be read.
        ASSERT_TRUE(dlg->grab().save(png));
        EXPECT_FALSE(QPixmap(png).isNull());
    }
}

TEST_F(DowntimeTest, DeleteModeRemovesTheCurrentRowAndViewModeChangesNothing)
{
    addDownTime(QStringLiteral("   601"), vend, QDate(2020, 3, 2), QDate(2020, 3, 6), 480, 1020, 0);
    addDownTime(QStringLiteral("   602"), vend, QDate(2020, 4, 2), QDate(2020, 4, 6), 480, 1020, weekly(1, {Mon}));
    form->tblVdowntm().refresh();
    ui::ScopedScriptedPrompter prompts;
    // View comes first because it must leave the row for Delete to remove.
    for (const DowntimeMode mode : {DowntimeMode::View, DowntimeMode::Delete}) {
        // Delete mode removes the table's current row, so the row is located before each dialog is
        // made. Row 601 is there to show that no other row goes.
        ASSERT_TRUE(form->tblVdowntm().locate(QStringLiteral("ID"), {QStringLiteral("   602")}));
        TfrmDowntime dlg(mode, 480, 1020, QDate(2020, 4, 2), QDate(2020, 4, 6), QStringLiteral("   602"),
                         QStringLiteral("Off"), weekly(1, {Mon}), *form);
        dlg.show();
        EXPECT_FALSE(dlg.cbRecurring->isEnabled());
        EXPECT_EQ(dlg.windowTitle(), mode == DowntimeMode::View ? QStringLiteral("View Downtime") : QStringLiteral("Delete Downtime"));
        dlg.bbnOK->click();
        // OK in view mode ends as Rejected, so a caller can tell that nothing was changed.
        EXPECT_EQ(dlg.result(), mode == DowntimeMode::View ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_FALSE(dlg.isVisible()) << "OK closes the dialog";
    }
    EXPECT_EQ(rows(QStringLiteral("ID = '   602'")), 0);
    EXPECT_EQ(rows(QStringLiteral("ID = '   601'")), 1);
    EXPECT_TRUE(prompts->records().isEmpty());
}

// A generic contractor's booking that goes to a real one with the same days and times must leave a
// plain down-time row on the generic one, so that the time stays taken there.
TEST_F(DowntimeTest, ABookingPassedUnchangedFromAGenericToARealLayerBlocksTheGenericOne)
{
    const QString generic = QStringLiteral("    G1"), real = QStringLiteral("    R1"), notContractor = QStringLiteral("    S1");
    addVend(generic, true, true);
    addVend(real, true, false);
    addVend(notContractor, false, false);
    TBookingTimes was, now;
    // Fills the times before the change; the copies made from it stand for the times after it.
    SetGenericBookingRecord(540, 720, was, QDate(2020, 3, 2), QDate(2020, 3, 3));
    now = was;
    TBookingTimes later = was;
    later.FinishTime = 780;
    // The first four cases each miss one condition: equal times, a generic contractor to start
    // from, a contractor to go to, and two different ones. Only the last meets them all.
    const struct {
        const char *what;
        QString from, to;
        TBookingTimes newTimes;
        int added;
    } cases[] = {
        {"a changed time", generic, real, later, 0},
        {"a real layer to a real layer", vend, real, now, 0},
        {"to a vendor that is no contractor", generic, notContractor, now, 0},
        {"the same contractor", generic, generic, now, 0},
        {"unchanged from the generic to a real layer", generic, real, now, 1},
    };
    int expected = 0;
    for (const auto &c : cases) {
        TdmGenericToReal::AddGenericDownTime(con, c.from, c.to, was, c.newTimes);
        // Rows are not cleared between cases, so the expected count is a running total.
        expected += c.added;
        EXPECT_EQ(rows(), expected) << c.what;
    }
    EXPECT_EQ(rows(QStringLiteral("VENDID = :V AND DESCRIPT = 'Confirmed Booking' AND BEGDATE = :B AND ENDDATE = :E AND "
                                  "STARTTIME = 540 AND FINISHTIME = 720 AND RECURRING = 0"),
                   {{QStringLiteral("V"), generic}, {QStringLiteral("B"), QDate(2020, 3, 2)}, {QStringLiteral("E"), QDate(2020, 3, 3)}}),
              1);
}

} // namespace
} // namespace zarn::scheduling::test

namespace zarn::scheduling::test {
namespace {

// Answers the form's questions about what to list. The defaults are empty texts and lists, which
// set no limit.
struct Choices : TVendDatOwner {
    QString find, own;
    Choice findBy = ByCompany;
    QStringList areas, disciplines;
    Choice FindByChoice() const override { return findBy; }
    QString FindText() const override { return find; }
    QStringList AreaFilter() const override { return areas; }
    QStringList DisciplineFilter() const override { return disciplines; }
    QString EditorContractorID() const override { return own; }
};

TEST_F(DowntimeTest, TheContractorListBindsWhatTheEditorAsksFor)
{
    addVend(QStringLiteral("    G1"), true, true);
    addVend(QStringLiteral("    G2"), true, true);
    addVend(QStringLiteral("    R2"), true, false);
    addVend(QStringLiteral("    S1"), false, false);
    // The doubled quotes are SQL's way of writing one, so the company is O'Brien's Floors.
    con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR, ZIP, DISCIPLINE) VALUES "
                                "('    Q1', 'O''Brien''s Floors', TRUE, 'North', 'Carpet Layer')"));
    con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR, InActive) VALUES ('    X1', 'Gone', TRUE, TRUE)"));
    // Each call stores the layer setting and makes a new form, so no earlier list or setting is
    // carried over. The IDs are sorted to make the result independent of the list's own order.
    const auto listed = [&](Choices &c, int layers, bool scheduler = false) {
        con->execute(QStringLiteral("UPDATE Sys SET NewInvLayers = :L"), {{QStringLiteral("L"), layers}});
        TfrmEditVendDat data(&c);
        data.SchedulerProgram = scheduler;
        data.OpenContractors();
        QStringList ids;
        for (data.qryVend().first(); !data.qryVend().eof(); data.qryVend().next())
            ids << data.qryVend().fieldByName(QStringLiteral("ID")).asString().trimmed();
        ids.sort();
        return ids.join(QLatin1Char(','));
    };
    Choices none;
    EXPECT_EQ(listed(none, 0), QStringLiteral("G1,G2,Q1,R2,V1")) << "active contractors only";
    Choices quote;
    // The find ignores case, and its quote must reach the database as text and not end the string
    // in the query.
    quote.find = QStringLiteral("o'brien");
    EXPECT_EQ(listed(quote, 0), QStringLiteral("Q1")) << "a find with a quote";
    Choices percent;
    // As a pattern, a percent sign would match every company. Here it must be looked for
    // literally, and no company contains one.
    percent.find = QStringLiteral("%");
    EXPECT_EQ(listed(percent, 0), QString()) << "a wildcard typed is itself";
    Choices modal;
    modal.own = QStringLiteral("    R2");
    // Setting 0 lists generic and real contractors, 1 only generic ones and 2 only real ones. With
    // 1, the contractor open in the editor is added, so R2 appears but V1 and Q1 do not.
    EXPECT_EQ(listed(modal, 1), QStringLiteral("G1,G2,R2")) << "the modal editor's real contractor and every generic one";
    EXPECT_EQ(listed(none, 1), QStringLiteral("G1,G2"));
    EXPECT_EQ(listed(none, 2), QStringLiteral("Q1,R2,V1"));
    EXPECT_EQ(listed(none, 1, true), QStringLiteral("G1,G2,Q1,R2,V1")) << "the Scheduler lists both";
    Choices filtered;
    // The area is compared with the ZIP column, and one match out of the list is enough. Nobody is
    // in O'Neill, so it only shows that a quote in a filter does no harm to the query.
    filtered.areas = {QStringLiteral("North"), QStringLiteral("O'Neill")};
    filtered.disciplines = {QStringLiteral("Carpet Layer")};
    EXPECT_EQ(listed(filtered, 0), QStringLiteral("Q1"));
    Choices byId;
    byId.findBy = TVendDatOwner::ByID;
    // The lower-case letter must match the start of "    G1" and "    G2", past the blanks and
    // whatever the case.
    byId.find = QStringLiteral("g");
    EXPECT_EQ(listed(byId, 0), QStringLiteral("G1,G2"));
}

} // namespace
} // namespace zarn::scheduling::test
