/*
 * Checks what completing a stage through a system event adds to a statement list, and how the
 * three delay forms record and show an overrun. The event code only appends statements, so the
 * tests run the list themselves before they read any rows. Dialogs are answered by the fixture's
 * scripted prompter or driven directly as objects. The form tests fill the reason, action and
 * blame lists first, because a form with empty lists allows OK at once.
 */
#include "CPFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/CPDelayForms.h"
#include "zarn/orders/CPSystemUpdate.h"
#include "zarn/ui/DataControls.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace zarn::orders::test {
namespace {

// Seven top-level stages of ten days; the first started `today`.
std::vector<Stage> sevenStages(const QDate &today)
{
    std::vector<Stage> s;
    for (int id = 1; id <= 7; ++id)
        s.push_back({id, 0, id, 10, id == 1 ? today : QDate()});
    return s;
}

// Answers 0 when nothing is raised. Only EZarnException is caught, so any other exception still
// fails the test.
int raisedNumber(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

// Adds the program's own system object to the fixture, since an event needs the program's
// connection.
class CPEventTest : public CPTest {
protected:
    void SetUp() override
    {
        // The base creates the dataset and sets `path`, which the next line needs.
        CPTest::SetUp();
        sys = TdmSys::Create(path);
    }
    void TearDown() override
    {
        // Must go before the base tears down, while the prompter and the dataset still exist.
        sys.reset();
        CPTest::TearDown();
    }
    void complete(const QString &number, int stage, sqlstatements::TSQLLines &lines, const QString &type = QStringLiteral("O"))
    {
        // With no connection given, the event works on a clone of the program's connection and
        // closes it again. The statements are then run on the fixture's `con`.
        CompleteCPStage(number, type, sys->MainCon(), nullptr, lines, stage);
    }
    int currentStage(const QString &number)
    {
        return scalar(QStringLiteral("SELECT CP_Stage FROM OE WHERE Number = :N"), {{QStringLiteral("N"), number}}).toInt();
    }
    std::unique_ptr<TdmSys> sys;
};

TEST_F(CPEventTest, EventsOnDocumentsWithoutAPathOrOnDoneStagesAreRefusedOrAppendNothing)
{
    const QString plain = addOrder(1, {}, 0);
    const QString quote = addOrder(2, sevenStages(today), 1, QStringLiteral("Q"));
    auto done = sevenStages(today);
    // This is stage 3. Stages 1 and 2 before it stay unfinished, yet an event on stage 3 must
    // append nothing for them either.
    done[2].complete = true;
    const QString order = addOrder(3, done, 1);
    // A current stage of -1 marks a path that is finished.
    const QString finished = addOrder(4, sevenStages(today), -1);
    const struct {
        QString number, type;
        int stage, raised;
    } cases[] = {
        {quote, QStringLiteral("Q"), 1, 6282},
        {plain, QStringLiteral("O"), 1, 6283},
        {RightJustify(QStringLiteral("99"), 8), QStringLiteral("O"), 1, 6118},
        {order, QStringLiteral("O"), 9, 6284},
        {order, QStringLiteral("O"), 3, 0},
        {finished, QStringLiteral("O"), 2, 0},
    };
    for (const auto &c : cases) {
        sqlstatements::TSQLLines lines;
        EXPECT_EQ(raisedNumber([&] { complete(c.number, c.stage, lines, c.type); }), c.raised) << c.number.trimmed().toStdString();
        // Holds for the raising cases too: a refused event leaves the caller's list untouched.
        EXPECT_EQ(lines.Count(), 0);
    }
}

TEST_F(CPEventTest, AStageFiveOnCompletesEveryStageBetweenAndMovesTheCurrentStage)
{
    const QString number = addOrder(1, sevenStages(today), 1);
    sqlstatements::TSQLLines lines;
    // The current stage is 1, so stages 1 to 6 are completed in one event. Stage 1 started today
    // and each following one starts when the one before ends, so none exceeds its ten days and no
    // dialog opens.
    complete(number, 6, lines);
    sqlstatements::RunSQLLines(lines, *con);
    for (int id = 1; id <= 7; ++id)
        EXPECT_EQ(stageValue(number, id, QStringLiteral("Complete")).toBool(), id <= 6) << id;
    EXPECT_EQ(currentStage(number), 7);
    EXPECT_EQ(stageValue(number, 7, QStringLiteral("PSDate")).toDate(), today);

    // Without clearing, the first event's statements would be run a second time. The list also has
    // to be run before the next event, which reads the path afresh from the tables.
    lines.Clear();
    complete(number, 7, lines);
    sqlstatements::RunSQLLines(lines, *con);
    EXPECT_EQ(currentStage(number), -1);
    EXPECT_TRUE((*prompts)->records().isEmpty()) << "no stage overran";
}

TEST_F(CPEventTest, AnOverrunAsksForTheDelayAndAddsItsRecordToTheList)
{
    auto stages = sevenStages(today);
    // Planned for one day and started four days ago, the stage takes 4 days and overruns.
    stages[0].sDays = 1;
    stages[0].asDate = today.addDays(-4);
    const QString number = addOrder(1, stages, 1);
    (*prompts)->addAnswers({QStringLiteral("ok")}); // the lists are empty
    sqlstatements::TSQLLines lines;
    complete(number, 1, lines);
    sqlstatements::RunSQLLines(lines, *con);
    // Nothing left over proves that the dialog did open and took the answer.
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelays")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AEDATE FROM cpDelaysHist")).toDate(), today);
    // The full days taken are stored, 4, and not the overrun of 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DAYS FROM cpDelays WHERE CPID = 1")).toInt(), 4);
    EXPECT_TRUE(stageValue(number, 1, QStringLiteral("Delayed")).toBool());
    EXPECT_EQ(currentStage(number), 2);
}

// The second text carries an apostrophe, so values that reach the SQL unquoted would break a
// statement. The lists show the texts sorted: index 0 is "Customer's change" and index 1 "Late
// delivery", the reverse of the insert order.
void fillLists(db::Connection &con)
{
    for (const char *table : {"CPReasons", "cpActions", "cpBlame"})
        for (const char *d : {"Late delivery", "Customer's change"})
            con.execute(QStringLiteral("INSERT INTO %1 (DESCRIPT) VALUES (:D)").arg(QLatin1String(table)),
                        {{QStringLiteral("D"), QLatin1String(d)}});
}

// Qt sends activated only for a user's choice and not for setCurrentIndex, so it is emitted by
// hand here.
void choose(ui::DBLookupCombo *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

TEST_F(CPEventTest, TheDelayFormStaysOpenUntilReasonActionAndBlameAreChosen)
{
    fillLists(*con);
    const QString number = addOrder(1, sevenStages(today), 1);
    // Declared before the form, which keeps a reference to the list and must not outlive it.
    sqlstatements::TSQLLines lines;
    TfrmCPDelayed form(lines, number, QStringLiteral("O"), con, 6, 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Set Delayed Critical Path for Order : 1"));
    EXPECT_TRUE(form.ScratchTableName().startsWith(QStringLiteral("#TempPosting")));
    EXPECT_EQ(form.lblStage->text(), QStringLiteral("Stage 1"));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    choose(form.dblcReason, 1);
    choose(form.dblcAction, 0);
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // Blame is still open, so accepting must add nothing, even when called past the disabled
    // button.
    form.accept();
    EXPECT_EQ(lines.Count(), 0);
    choose(form.dblcBlame, 0);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.dbmNotes->setPlainText(QStringLiteral("Waited on O'Neill's roll"));
    form.accept();
    ASSERT_EQ(lines.Count(), 2); // the delay and its history row, one unit of work
    sqlstatements::RunSQLLines(lines, *con);
    EXPECT_EQ(scalar(QStringLiteral("SELECT REASON FROM cpDelaysHist")).toString(), QStringLiteral("Late delivery"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT REASON FROM cpDelays")).toString(), QStringLiteral("Late delivery"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BLAME FROM cpDelays")).toString(), QStringLiteral("Customer's change"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOTES FROM cpDelays")).toString(), QStringLiteral("Waited on O'Neill's roll"));
    // The days handed to the constructor are stored as they are, whatever the stage's own plan of
    // ten says.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DAYS FROM cpDelays")).toInt(), 6);
}

TEST_F(CPEventTest, TypedTextsChooseTheListsInTurn)
{
    fillLists(*con);
    const QString number = addOrder(1, sevenStages(today), 1);
    sqlstatements::TSQLLines lines;
    TfrmCPDelayed form(lines, number, QStringLiteral("O"), con, 6, 1);
    // Each text goes to the first list still without a choice: reason, then action, then blame.
    // The same text given twice therefore fills two lists instead of choosing again in one.
    form.enterText(QStringLiteral("Customer's change"));
    form.enterText(QStringLiteral("Late delivery"));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.enterText(QStringLiteral("Late delivery"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.accept();
    sqlstatements::RunSQLLines(lines, *con);
    EXPECT_EQ(scalar(QStringLiteral("SELECT REASON FROM cpDelaysHist")).toString(), QStringLiteral("Customer's change"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACTION FROM cpDelaysHist")).toString(), QStringLiteral("Late delivery"));
}

TEST_F(CPEventTest, TheDirectDelayFormWritesTheDelayAndItsHistoryAndTheViewShowsIt)
{
    fillLists(*con);
    auto stages = sevenStages(today);
    const QString number = addOrder(1, stages, 1);
    // Has to be set before the form is built, since this form gets its days from the stage's row
    // and not from the caller.
    con->execute(QStringLiteral("UPDATE CPOEDetails SET ADays = 9 WHERE ID = 1"));
    {
        TfrmCPNewInvDelayed form(number, QStringLiteral("O"), 1, con);
        EXPECT_FALSE(form.bbnOK->isEnabled());
        choose(form.dblcReason, 0);
        choose(form.dblcAction, 0);
        choose(form.dblcBlame, 1);
        form.accept();
    }
    // This form stores the difference from the plan, 9 days taken less 10 planned, unlike the list
    // form, which stores the days it is given.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DAYS FROM cpDelays")).toInt(), -1);
    // Index 1 in the sorted list. Reason and action took index 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BLAME FROM cpDelaysHist")).toString(), QStringLiteral("Late delivery"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AEDATE FROM cpDelaysHist")).toDate(), today);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt(), 1);

    TfrmCPViewDelay view(number, QStringLiteral("O"), 1, con);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("View Delayed Critical Path for Order : 1."));
    EXPECT_EQ(view.lblReason->text(), QStringLiteral("Customer's change"));
    EXPECT_EQ(view.lblStage->text(), QStringLiteral("Stage 1"));
    // Stage 2 has no recorded delay, so the view raises from its constructor and no form comes
    // into being.
    EXPECT_EQ(raisedNumber([&] { TfrmCPViewDelay none(number, QStringLiteral("O"), 2, con); }), 6006);
}

TEST_F(CPEventTest, TheThreeDelayFormsRenderToImages)
{
    fillLists(*con);
    const QString number = addOrder(1, sevenStages(today), 1);
    // The view raises for a stage without a delay, so stage 1 needs its record before the view is
    // built.
    con->execute(QStringLiteral("INSERT INTO cpDelays (OENUMBER, OEDT, CPID, DAYS, REASON, ACTION, BLAME, NOTES) "
                                "VALUES (:N, 'O', 1, 4, 'Late delivery', 'Rebooked', 'Supplier', 'Roll came a week late')"),
                 {{QStringLiteral("N"), number}});
    sqlstatements::TSQLLines lines;
    TfrmCPDelayed delayed(lines, number, QStringLiteral("O"), con, 6, 1);
    // Built for another stage and only shown; without accept it writes no delay.
    TfrmCPNewInvDelayed direct(number, QStringLiteral("O"), 2, con);
    TfrmCPViewDelay view(number, QStringLiteral("O"), 1, con);
    // Set the variable to keep the images for viewing; otherwise they go to the dataset's
    // temporary directory.
    const QString dir = qEnvironmentVariable("ZARN_FORM_IMAGES", ds.tempDir());
    QDir().mkpath(dir);
    // Each form with one value of its own in sight: the days taken, the
    // stage asked about, the recorded delay's notes.
    const struct {
        QWidget *form;
        const char *file;
        QLabel *value;
        const char *shown;
    } forms[] = {{&delayed, "frmCPDelayed.png", delayed.lblADays, "6"},
                 {&direct, "frmCPNewInvDelayed.png", direct.lblStage, "Stage 2"},
                 {&view, "frmCPViewDelay.png", view.lblNotes, "Roll came a week late"}};
    for (const auto &f : forms) {
        // A child label counts as visible only while its window is shown, so the checks come
        // before hide.
        f.form->show();
        const QImage image = f.form->grab().toImage();
        EXPECT_GE(image.width(), 400);
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + QLatin1String(f.file)));
        EXPECT_TRUE(f.value->isVisible()) << f.file;
        EXPECT_EQ(f.value->text(), QLatin1String(f.shown)) << f.file;
        f.form->hide();
    }
}

} // namespace
} // namespace zarn::orders::test
