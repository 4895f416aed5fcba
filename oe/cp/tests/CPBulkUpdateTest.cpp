/*
 * Checks the bulk-update dialog end to end: documents with a two-stage path go into the fixture's
 * database, a form lists them, rows are ticked by index and UpdateRun moves the ticked documents
 * to their next stage. Outcomes are read back both from the form (Rows, Ticks, the grid) and from
 * the tables with plain SELECTs, so a commit or rollback is seen in the data and not only on
 * screen. Documents are added before the form is built, because its constructor already reads the
 * list. Answers for prompts are queued before the call that asks, and the prompter's records then
 * show which message came last.
 */
#include "CPReportFixture.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/common/ZarnException.h"
#include "zarn/oe/CPBulkUpdate.h"
#include "zarn/oe/CPChoices.h"
#include "zarn/oe/CPRoutines.h"
#include "zarn/oe/CPWidgets.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/Pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace zarn::oe::test {
namespace {

// Two stages; the first started `started` days ago with `days` scheduled.
std::vector<Stage> twoStages(int started = 0, int days = 10)
{
    Stage first{1};
    first.sDays = days;
    // The start date decides whether finishing the stage counts as an overrun. With the defaults
    // (0, 10) it started today with ten days to go, so no delay is asked; with (20, 1) it started
    // twenty days ago with one day scheduled, so the update asks for a delay.
    first.asDate = today.addDays(-started);
    first.psDate = first.asDate;
    Stage second{2};
    // Position 2 puts this stage after the first, so a successful update moves CP_Stage from 1 to
    // 2, the value the tests look for.
    second.position = 2;
    return {first, second};
}

class CPBulkUpdateTest : public CPReportTest {};

TEST_F(CPBulkUpdateTest, TheRoutinesAreRegisteredUnderTheShellsNames)
{
    // The names exist only once they are installed, so this comes before the lookups. They are
    // plain strings that the shell finds at run time; a misspelt one would still compile, and only
    // a check like this notices.
    InstallCPRoutines();
    for (const char *name : {"ShowCPBulkUpdate", "ShowCPDelayGraph", "RunJobProgressReport", "RunJobsOnReport",
                             "RunJobsDelayedReport", "RunJobsOverdueReport", "RunJobsInProgressReport"})
        EXPECT_TRUE(ShellRoutineRegistered(QLatin1String(name))) << name;
}

TEST_F(CPBulkUpdateTest, ATaskKeyIsTwoWholeNumbersOrRefused)
{
    const TCPTaskKey key = ParseCPTaskKey(QStringLiteral("3:7"));
    EXPECT_EQ(key.masterID, 3);
    EXPECT_EQ(key.taskID, 7);
    // The whole text has to be a key. "3:7 OR 1=1" starts with a good one, so a parser that
    // stopped after the 7 would accept it; "3:" and ":7" each lack one of the two numbers.
    for (const char *bad : {"3", "3:", ":7", "3:7 OR 1=1", "x:7", ""})
        EXPECT_EQ(raisedNumber([&] { ParseCPTaskKey(QLatin1String(bad)); }), 6118) << bad;
}

TEST_F(CPBulkUpdateTest, AnyRequeryClearsTheTicksAndUpdateNeedsATick)
{
    addDoc(1, twoStages(), 1);
    addDoc(2, twoStages(), 1);
    TfrmCPBulkUpDate form(con);
    ASSERT_EQ(form.Rows().size(), 2u);
    EXPECT_FALSE(form.bbnUpdate->isEnabled());
    // Rows count from 0, so this ticks document 2. The tick shows in three places that must agree:
    // Ticks(), the mark in grid column 7 and the Update button, which is enabled only while
    // something is ticked.
    form.ToggleTick(1);
    EXPECT_TRUE(form.bbnUpdate->isEnabled());
    EXPECT_EQ(form.Ticks(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(form.grid->item(1, 7)->text(), QStringLiteral("\u2714"));
    form.ToggleTick(1);
    EXPECT_FALSE(form.bbnUpdate->isEnabled());
    // Each way of re-querying clears the ticks.
    const std::function<void(TfrmCPBulkUpDate &)> requeries[] = {
        [](TfrmCPBulkUpDate &f) { f.rgOrderBy->Button(1)->click(); },
        [](TfrmCPBulkUpDate &f) { f.rgFindBy->Button(0)->click(); },
        [](TfrmCPBulkUpDate &f) { f.cbDescending->setChecked(true); },
        [](TfrmCPBulkUpDate &f) { f.rptTasks->SetAllChecked(false); },
        [](TfrmCPBulkUpDate &f) { f.rptDepartments->SetAllChecked(false); },
        [](TfrmCPBulkUpDate &f) { f.edFind->setText(QStringLiteral("1")); f.btnFind->click(); },
    };
    // A new form per case gives each way of re-querying a tick of its own to clear. On a shared
    // form the first case would leave nothing ticked, and the later ones would prove nothing.
    for (const auto &requery : requeries) {
        TfrmCPBulkUpDate f(con);
        f.ToggleTick(0);
        ASSERT_TRUE(f.bbnUpdate->isEnabled());
        requery(f);
        EXPECT_TRUE(f.Ticks().isEmpty());
        EXPECT_FALSE(f.bbnUpdate->isEnabled());
    }
}

TEST_F(CPBulkUpdateTest, TheListNarrowsByTaskDepartmentAndFindText)
{
    addDoc(1, twoStages(), 1);
    const QString second = addDoc(2, twoStages(), 2);
    // Both documents start with the same stages, so a task choice could not tell them apart.
    // Renaming stage 2 of the second document to task 7 gives it a task the first one lacks.
    con->execute(QStringLiteral("UPDATE CPOEDetails SET ID = 7 WHERE OENumber = :N AND ID = 2"), {{QStringLiteral("N"), second}});
    // CP_Stage names the current stage by its ID, so it has to follow the rename; left at 2 it
    // would point to a stage the document no longer has.
    con->execute(QStringLiteral("UPDATE OE SET CP_Stage = 7 WHERE Number = :N"), {{QStringLiteral("N"), second}});
    TfrmCPBulkUpDate form(con);
    EXPECT_EQ(form.Rows().size(), 2u);
    form.rptTasks->SetAllChecked(false);
    form.rptTasks->cbList->setCurrentIndex(1); // "Fitting : Task 7"
    form.BuildList();
    ASSERT_EQ(form.Rows().size(), 1u);
    EXPECT_EQ(form.Rows()[0].number.trimmed(), QStringLiteral("2"));
    form.rptDepartments->SetAllChecked(false); // picking a department resets the task
    EXPECT_TRUE(form.rptTasks->GetAllChecked());
    form.rptDepartments->cbList->setCurrentIndex(1); // SALES
    form.BuildList();
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_FALSE(form.grid->isEnabled());
    form.rptDepartments->SetAllChecked(true);
    form.rgFindBy->SetItemIndex(2);
    // The quotes belong to the text being looked for. Bound as one value it matches no document
    // number; read as SQL, its last part would be true for every row and both documents would be
    // listed.
    form.edFind->setText(QStringLiteral("1' OR '1'='1"));
    EXPECT_TRUE(form.btnFind->isEnabled());
    form.BuildList();
    EXPECT_TRUE(form.Rows().empty());
    form.rgFindBy->SetItemIndex(3);
    // The 31st of February has the form of a date but is not one, so the find by date refuses it
    // with 6023 instead of listing anything.
    form.edFind->setText(QStringLiteral("31/02"));
    EXPECT_EQ(raisedNumber([&] { form.BuildList(); }), 6023);
    EXPECT_TRUE(form.Rows().empty()); // unchanged
}

// '%', '_' and '\\' typed into the find match themselves, not any text.
TEST_F(CPBulkUpdateTest, FindsMatchTypedWildcardsAsThemselves)
{
    const std::pair<int, const char *> jobs[] = {{1, "O'BR"}, {2, "A_B"}, {3, "50%"}, {4, "BK\\1"}}; // a job number has six places
    for (const auto &[n, job] : jobs)
        addDoc(n, twoStages(), 1, QStringLiteral("O"), QLatin1String(job));
    TfrmCPBulkUpDate form(con);
    ASSERT_EQ(form.Rows().size(), 4u);
    // Each text would give another answer if its signs kept their LIKE meaning: "_" and "%" would
    // match all four jobs, and "a%b" would match A_B. Taken literally, "_" finds only A_B
    // (document 2) and "a%b" finds none. The lower-case "o'br" finds O'BR because both sides are
    // upper-cased.
    const std::pair<const char *, const char *> cases[] = {{"_", "2"}, {"%", "3"}, {"\\", "4"}, {"o'br", "1"}, {"a%b", ""}};
    for (const auto &[typed, number] : cases) {
        form.rgFindBy->SetItemIndex(4);
        form.edFind->setText(QLatin1String(typed));
        form.BuildList();
        QStringList found;
        for (const auto &row : form.Rows())
            found << row.number.trimmed();
        EXPECT_EQ(found.join(QLatin1Char(',')), QLatin1String(number)) << typed;
    }
}

TEST_F(CPBulkUpdateTest, AFailingDocumentIsRolledBackAndNamedWhileTheOthersCommit)
{
    addDoc(1, twoStages(), 1);
    const QString failing = addDoc(2, twoStages(20, 1), 1); // overran: asks its delay
    addDoc(3, twoStages(), 1);
    // The server refuses the second document's stage changes.
    if (con->backend() == db::Backend::SQLite) {
        // The number is written into the text because a trigger body cannot hold bound parameters.
        // ABORT undoes only the failing statement and leaves the transaction open, so undoing the
        // rest of that document's work is up to the caller.
        con->execDirect(QStringLiteral("CREATE TRIGGER cpfail BEFORE UPDATE ON \"CPOEDetails\" WHEN OLD.\"OENUMBER\" = '%1' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(failing), QStringLiteral("trigger"));
    } else {
        // PostgreSQL keeps the trigger's body in a function, which must exist before the trigger
        // that names it. RETURN NEW lets the changes to the other documents through.
        con->execDirect(QStringLiteral("CREATE FUNCTION cpfail() RETURNS trigger AS $$ BEGIN IF OLD.oenumber = '%1' THEN "
                                       "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql").arg(failing),
                        QStringLiteral("function"));
        con->execDirect(QStringLiteral("CREATE TRIGGER cpfail BEFORE UPDATE ON cpoedetails FOR EACH ROW EXECUTE FUNCTION cpfail()"),
                        QStringLiteral("trigger"));
    }
    TfrmCPBulkUpDate form(con);
    for (int row : {0, 1, 2})
        form.ToggleTick(row);
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("ok")});
    // The answers are used in the order of the prompts: "yes" starts the run, the first "ok"
    // accepts the delay of document 2, the second closes message 6441, which lists the failures.
    // None remaining means no expected prompt was left out.
    form.UpdateRun();
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ((*prompts)->records().last().number, 6441);
    EXPECT_TRUE((*prompts)->records().last().text.contains(QStringLiteral("\rO : 2")));
    EXPECT_FALSE((*prompts)->records().last().text.contains(QStringLiteral("O : 1")));
    const QString stages = QStringLiteral("SELECT CP_Stage FROM OE WHERE TRIM(Number) = :N");
    EXPECT_EQ(scalar(stages, {{QStringLiteral("N"), QStringLiteral("1")}}).toInt(), 2);
    EXPECT_EQ(scalar(stages, {{QStringLiteral("N"), QStringLiteral("2")}}).toInt(), 1);
    EXPECT_EQ(scalar(stages, {{QStringLiteral("N"), QStringLiteral("3")}}).toInt(), 2);
    // Documents 1 and 3 finished in time and have no delay to record. The only delay given was for
    // document 2, and it must not outlive that document's rollback.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt(), 0);
    EXPECT_TRUE(form.Ticks().isEmpty());
    EXPECT_EQ(form.Rows()[0].stage, 2); // rebuilt: the next stage shows
}

TEST_F(CPBulkUpdateTest, ATickedQuoteEndsTheRunAfterTheOrdersBeforeIt)
{
    addDoc(1, twoStages(), 1);
    addDoc(2, twoStages(), 1, QStringLiteral("Q"));
    addDoc(3, twoStages(), 1);
    TfrmCPBulkUpDate form(con);
    ASSERT_EQ(form.Rows()[1].type, QStringLiteral("Q"));
    for (int row : {0, 1, 2})
        form.ToggleTick(row);
    (*prompts)->addAnswers({QStringLiteral("yes")});
    // Here the error leaves UpdateRun as an exception, so "yes" is the only answer needed.
    // Document 1 was already committed and stays at stage 2, while document 3 is never reached and
    // stays at 1. Even on this way out the ticks are cleared and the list is read again.
    EXPECT_EQ(raisedNumber([&] { form.UpdateRun(); }), 6282);
    const QString stages = QStringLiteral("SELECT CP_Stage FROM OE WHERE TRIM(Number) = :N");
    EXPECT_EQ(scalar(stages, {{QStringLiteral("N"), QStringLiteral("1")}}).toInt(), 2);
    EXPECT_EQ(scalar(stages, {{QStringLiteral("N"), QStringLiteral("3")}}).toInt(), 1);
    EXPECT_TRUE(form.Ticks().isEmpty());
    EXPECT_EQ(form.Rows()[0].stage, 2);
}

TEST_F(CPBulkUpdateTest, AnOverrunAsksItsDelayOnceAndTheDelayReachesTheHistory)
{
    addDoc(1, twoStages(20, 1), 1);
    TfrmCPBulkUpDate form(con);
    form.ToggleTick(0);
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("ok")});
    form.UpdateRun();
    EXPECT_EQ((*prompts)->remaining(), 0);
    // The run ends with 5045 and not with the failure list 6441 of the rolled-back case.
    EXPECT_EQ((*prompts)->records().last().number, 5045);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelays")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt(), 1);
    // AEDATE receives the day the stage was finished. It is the date by which the delay graph
    // picks its range, so a delay recorded now falls into a range ending today.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AEDATE FROM cpDelaysHist")).toDate(), today);
}

TEST_F(CPBulkUpdateTest, TheDialogRendersToAnImage)
{
    addDoc(1, twoStages(), 1);
    addDoc(2, twoStages(3), 1);
    TfrmCPBulkUpDate form(con);
    form.ToggleTick(1);
    form.show();
    const QString dir = QDir::tempPath() + QStringLiteral("/zarn-oecp");
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/bulkupdate.png")));
    // Both orders, the second ticked: the number and tick columns in sight.
    QStringList shown;
    // A cell that is out of sight gives "?" instead of its text. Reading the item alone would pass
    // even if the column were scrolled away or cut off.
    for (int row = 0; row < form.grid->rowCount(); ++row)
        for (int column : {3, 7})
            shown << (zarn::test::cellShown(*form.grid, row, column) ? form.grid->item(row, column)->text() : QStringLiteral("?"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("\u2714")}));
    // Each row as the grid shows it: the customer, the kind and the number.
    const QStringList cells = zarn::test::shownCells(*form.grid);
    for (const QString &s : {QStringLiteral("1001"), QStringLiteral("Harbour Floors"), QStringLiteral("O")})
        EXPECT_EQ(std::count_if(cells.cbegin(), cells.cend(), [&](const QString &c) { return c.trimmed() == s; }), 2)
            << s.toStdString() << "\n" << cells.join(QLatin1Char('|')).toStdString();
    // The current (first) order's stage as the details show it: its task,
    // start date and scheduled days.
    EXPECT_TRUE(form.lblTask->isVisible());
    EXPECT_EQ(form.lblTask->text(), QStringLiteral("Stage 1"));
    // The start date tells the two orders apart, since both are at "Stage 1" with ten days:
    // document 1 started today, document 2 three days ago. Ticking row 1 therefore must not have
    // moved the details away from row 0.
    EXPECT_EQ(form.lblStarted->text(), CPShortDate(today));
    EXPECT_EQ(form.lblDays->text(), QStringLiteral("10"));
}

} // namespace
} // namespace zarn::oe::test
