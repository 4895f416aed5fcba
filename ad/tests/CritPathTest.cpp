// Critical-path templates (the steps' moves and length sums, system events,
// deletes), the non-working days calendar and the disciplines, on a dataset
// made by the dataset command; the tree and the cells are read from the
// windows.

#include "ADFixture.h"

#include "zarn/ad/CritPath.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace critpathtest {

// Runs the critical-path template code, its designer window, the non-working days calendar and the
// disciplines window against a real database. The fixture gives the tests a known set of system
// events, a way to make a template and a text dump of its stored steps. Tests of the steps change
// them through TCPDesign and then compare both its day sums and the stored rows, so a change that
// stays in memory fails. The window tests drive buttons and cells directly, answer prompts from a
// script and read the result back from the widgets or by SQL.
class CritPath : public adtest::ADFixture {
protected:
    // googletest builds a new fixture for each TEST_F, so the events are reset before each test
    // body runs.
    CritPath()
    {
        // The dataset's own events go first, so that exactly these four exist. Each has its ID
        // equal to its POS and lasts 2 days, which lets a test use one number for both identity
        // and order.
        con().execute(QStringLiteral("DELETE FROM CPSysEvents"));
        for (const auto &[id, pos, name] : std::initializer_list<std::tuple<int, int, const char *>>{
                 {1, 1, "Quote accepted"}, {3, 3, "Goods ordered"}, {5, 5, "Stock received"}, {7, 7, "Installation booked"}})
            con().execute(QStringLiteral("INSERT INTO CPSysEvents (ID, POS, DESCRIPT, DAYS) VALUES (:I, :P, :D, 2)"),
                          {{QStringLiteral("I"), id}, {QStringLiteral("P"), pos}, {QStringLiteral("D"), QLatin1String(name)}});
    }
    int newTemplate(const QString &name) { return TCPDesign::CreateTemplate(dm->MainCon(), name); }
    // Each step as "name days parent position type".
    QStringList rows(int mid)
    {
        // Ordering by PARENT puts the top-level steps first, as their parent is 0, and then each
        // group of sub-steps by the id of its step. Expected lists must follow this order, not the
        // order of the tree.
        QStringList out;
        db::Query q(dm->MainCon(), QStringLiteral("SELECT DESCRIPT, DAYS, PARENT, POSITION, NTYPE FROM CPMDetails WHERE MID = :M "
                                                  "ORDER BY PARENT, POSITION"));
        q.setParam(QStringLiteral("M"), mid);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q[QStringLiteral("DESCRIPT")].asString().trimmed())
                       .arg(q[QStringLiteral("DAYS")].asInteger())
                       .arg(q[QStringLiteral("PARENT")].asInteger())
                       .arg(q[QStringLiteral("POSITION")].asInteger())
                       .arg(q[QStringLiteral("NTYPE")].asString().trimmed());
        return out;
    }
};

TEST_F(CritPath, AnEmptyTemplateReadsNoughtDaysAndItsNameAndABlankNameIsRefusedWith6098)
{
    // The name is three blanks rather than empty, so the check has to look past spaces. FAIL()
    // leaves the test at once, so nothing below runs if the template is made.
    try {
        newTemplate(QStringLiteral("   "));
        FAIL() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6098);
        EXPECT_EQ(e.inserted(), QList<int>{162});
    }
    const int mid = newTemplate(QStringLiteral("Vinyl job"));
    EXPECT_GT(mid, 0);
    TfrmCPDesigner form(dm->MainCon());
    // The designer page opens the template on which the list stands, so the row must be found
    // before the page is shown.
    ASSERT_TRUE(form.templates().locate(QStringLiteral("ID"), {mid}));
    ASSERT_TRUE(form.ShowPage(1));
    // A caption is the day sum in brackets and then the name. Without steps the sum is 0 and the
    // template's own line is the whole tree.
    EXPECT_EQ(form.TreeCaptions(), QStringList{"(0) Vinyl job"});
    EXPECT_TRUE(form.bbnAdd->isEnabled());
    EXPECT_FALSE(form.bbnDelete->isEnabled());
}

TEST_F(CritPath, SubStepsSumIntoTheirStepAndMovingTheLastOneOutLeavesAPlainStepOfNoughtDays)
{
    const int mid = newTemplate(QStringLiteral("Carpet"));
    TCPDesign d(dm->MainCon(), mid);
    const int prep = d.AddUserStep(0, QStringLiteral("Prepare"));
    // The days go in as text, as an edit box would give them.
    d.SaveStep(prep, QStringLiteral("Prepare"), QStringLiteral("5"), false, {}, true);
    EXPECT_EQ(d.TemplateDays(), 5);
    // The first sub-step turns Prepare from a plain step into a sum: its own 5 days give way to
    // the 1 day a new step starts with.
    const int measure = d.AddUserStep(prep, QStringLiteral("Measure"));
    EXPECT_EQ(d.Step(prep)->days, 1);
    EXPECT_TRUE(d.Step(prep)->hasChildren());
    EXPECT_EQ(d.TemplateCaption(), QStringLiteral("(1) Carpet"));
    const int order = d.AddUserStep(prep, QStringLiteral("Order"));
    d.SaveStep(order, QStringLiteral("Order"), QStringLiteral("3"), false, {}, true);
    // Prepare is now 1 + 3 = 4. Type B marks a step with sub-steps and L one without. The parent
    // number 1 in the sub-steps' rows is Prepare's id, so Prepare has to be the first step made in
    // the template.
    EXPECT_EQ(rows(mid), (QStringList{"Prepare 4 0 0 B", "Measure 1 1 0 L", "Order 3 1 1 L"}));
    EXPECT_EQ(d.TemplateDays(), 4);

    // Each entry starts from the tree the one before it left, so their order matters. Moving left
    // puts a step just before its former parent; moving right puts it under its next sibling. When
    // Order leaves, Prepare has no sub-steps and falls to type L with 0 days, without getting its
    // old 5 back. The template stays at 4 throughout, as only top-level steps are summed: 1 + 3, 1
    // + 3 + 0, then 1 + 3 again.
    const struct {
        const char *what;
        std::function<void()> act;
        QStringList expected;
        int templateDays;
    } steps[] = {
        {"Order up", [&] { d.MoveUp(order); }, {"Prepare 4 0 0 B", "Order 3 1 0 L", "Measure 1 1 1 L"}, 4},
        {"Measure left", [&] { d.MoveLeft(measure); }, {"Measure 1 0 0 L", "Prepare 3 0 1 B", "Order 3 1 0 L"}, 4},
        {"Order left", [&] { d.MoveLeft(order); }, {"Measure 1 0 0 L", "Order 3 0 1 L", "Prepare 0 0 2 L"}, 4},
        {"Order right", [&] { d.MoveRight(order); }, {"Measure 1 0 0 L", "Prepare 3 0 1 B", "Order 3 1 0 L"}, 4},
    };
    for (const auto &s : steps) {
        s.act();
        EXPECT_EQ(rows(mid), s.expected) << s.what;
        EXPECT_EQ(d.TemplateDays(), s.templateDays) << s.what;
    }
}

TEST_F(CritPath, SystemStepsTakeNoSubStepsAndKeepTheOrderOfTheirEvents)
{
    const int mid = newTemplate(QStringLiteral("Events"));
    TCPDesign d(dm->MainCon(), mid);
    const int stock = d.AddSystemStep(0, 5);
    EXPECT_EQ(d.Step(stock)->descript, QStringLiteral("Stock received"));
    // The name and the 2 days come from the event's row, not from the caller.
    EXPECT_EQ(d.Step(stock)->days, 2);
    EXPECT_FALSE(d.CanAddUnder(stock));
    const int plain = d.AddUserStep(0, QStringLiteral("Plain"));
    d.MoveUp(plain);
    // The next check depends on Plain standing directly before the system step, so a wrong order
    // stops the test here.
    ASSERT_EQ(d.Children(0).first()->id, plain);
    EXPECT_FALSE(d.CanMoveRight(plain)); // its next sibling is the system step
    // Event 3 is refused because it would come after event 5, event 5 because the template already
    // has it, and 99 because there is no such event. Event 7 follows 5 and is taken, shown by 0.
    // It comes last because it stays in the template and would change the order check for the
    // others.
    const struct {
        int event;
        int refusal;
    } cases[] = {{3, 6101}, {5, 6100}, {99, 6006}, {7, 0}};
    for (const auto &c : cases) {
        int got = 0;
        try {
            d.AddSystemStep(0, c.event);
        } catch (const EZarnException &e) {
            got = e.number();
        }
        EXPECT_EQ(got, c.refusal) << c.event;
    }
    // Before the later event it is not compared with it.
    const int early = d.AddUserStep(0, QStringLiteral("Early"));
    // A new top-level step lands at the end, so it is moved up until nothing precedes it. Event 1
    // can then be added there, although event 3 was refused at the end.
    while (d.CanMoveUp(early))
        d.MoveUp(early);
    EXPECT_NO_THROW(d.AddSystemStep(early, 1));
}

TEST_F(CritPath, DeletingABranchDeletesItsStepsAndRenumbersTheStepsAfterItAndATemplateTakesItsStepsAlong)
{
    const int mid = newTemplate(QStringLiteral("Branches"));
    TCPDesign d(dm->MainCon(), mid);
    const int a = d.AddUserStep(0, QStringLiteral("A"));
    d.AddUserStep(a, QStringLiteral("A1"));
    d.AddUserStep(a, QStringLiteral("A2"));
    d.AddUserStep(0, QStringLiteral("B"));
    d.AddUserStep(0, QStringLiteral("C"));
    // A takes A1 and A2 with it. B and C stood at positions 1 and 2 and must close up to 0 and 1,
    // leaving two steps of 1 day each.
    d.DeleteStep(a);
    EXPECT_EQ(rows(mid), (QStringList{"B 1 0 0 L", "C 1 0 1 L"}));
    EXPECT_EQ(d.TemplateDays(), 2);
    // The steps and the master row are checked separately, since steps left without their template
    // would not show in any template list.
    TCPDesign::DeleteTemplate(dm->MainCon(), mid);
    EXPECT_TRUE(rows(mid).isEmpty());
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CPMMaster WHERE ID = :M"), {{QStringLiteral("M"), mid}}).toInt(), 0);
}

TEST_F(CritPath, TheDesignerBuildsAStepWithTwoSubStepsThroughItsButtons)
{
    const int mid = newTemplate(QStringLiteral("Install"));
    TfrmCPDesigner form(dm->MainCon());
    form.templates().locate(QStringLiteral("ID"), {mid});
    ASSERT_TRUE(form.ShowPage(1));
    // Each Add uses two answers, a yes and then the name, so three calls use all six. An answer
    // left over would mean that a prompt was not shown.
    ScopedScriptedPrompter script({"yes", "text Site work", "yes", "text Uplift", "yes", "text Lay"});
    form.Add();
    const int site = form.SelectedStep();
    form.Add();
    // Add works under the selected step and then selects the new one. Without going back to Site
    // work, Lay would be added beneath Uplift.
    form.SelectStep(site);
    form.Add();
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(form.TreeCaptions(), (QStringList{"(2) Install", "  (2) Site work", "    (1) Uplift", "    (1) Lay"}));
    form.SelectStep(site);
    // The days of a step with sub-steps are a sum, so they can't be typed. Up is off because Site
    // work is the only top-level step.
    EXPECT_FALSE(form.edDays->isEnabled());
    EXPECT_FALSE(form.bbnUp->isEnabled());
    EXPECT_TRUE(form.bbnDelete->isEnabled());
    form.resize(640, 380);
    form.show();
    // The picture goes to the folder named by the environment variable, or else to one under the
    // temp directory. A picture that can't be saved fails the test.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("cp-designer.png"))));
}

TEST_F(CritPath, TheCalendarShowsWholeMonthsAndADaySwitchedTwiceIsAsItWas)
{
    con().execute(QStringLiteral("DELETE FROM NONWORKING"));
    // Starting on the 31st matters: February has no such day, so a step of one month must shorten
    // the date rather than run on into March.
    TfrmCalander cal(dm->MainCon(), QDate(2027, 1, 31));
    cal.bbnNext->click();
    EXPECT_EQ(cal.shownDate().month(), 2);
    EXPECT_EQ(cal.lblMonth->text(), QStringLiteral("February 2027"));
    const auto dayCells = [&] {
        int n = 0;
        // Row 0 holds the day names, so the days fill cells 7 to 48, six weeks of seven. Cells
        // outside the month are empty, which makes the count of filled ones the length of the
        // month.
        for (int cell = 7; cell < 49; ++cell)
            if (!cal.Calander->item(cell / 7, cell % 7)->text().isEmpty())
                ++n;
        return n;
    };
    EXPECT_EQ(dayCells(), 28);
    cal.MoveView(1, true); // February 2028
    EXPECT_EQ(dayCells(), 29);
    // 1 February 2028 is a Tuesday: its cell is column 2 of row 1.
    EXPECT_EQ(cal.Calander->item(1, 2)->text(), QStringLiteral("1"));
    // Cells are numbered row by row: 9 / 7 = 1 and 9 % 7 = 2, the cell of the 1st.
    cal.ToggleDay(9);
    EXPECT_TRUE(cal.IsNonWorking(QDate(2028, 2, 1)));
    cal.ToggleDay(9);
    // Switching a day back must remove its row, not merely flag it, or the count would not be 0.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM NONWORKING")).toInt(), 0);

    // The Sunday header switches each Sunday by itself.
    con().execute(QStringLiteral("INSERT INTO NONWORKING (UNUSED) VALUES (:D)"), {{QStringLiteral("D"), QDate(2028, 2, 6)}});
    // The row was inserted behind the calendar's back, so the month is read again before the
    // header is switched.
    cal.ShowMonth();
    cal.ToggleWeekday(0);
    QList<QDate> sundays;
    db::Query q(dm->MainCon(), QStringLiteral("SELECT UNUSED FROM NONWORKING ORDER BY UNUSED"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        sundays << q[QStringLiteral("UNUSED")].asDate();
    // The 6th was marked and is now clear, while the 13th, 20th and 27th were clear and are now
    // marked.
    EXPECT_EQ(sundays, (QList<QDate>{QDate(2028, 2, 13), QDate(2028, 2, 20), QDate(2028, 2, 27)}));
    // A drag across the empty cells before the 1st switches only days.
    cal.ToggleRange(7, 9);
    EXPECT_TRUE(cal.IsNonWorking(QDate(2028, 2, 1)));
    EXPECT_EQ(cal.Calander->item(1, 2)->background().color(), QColor(218, 218, 218));
    // The working-day arithmetic skips a marked day.
    EXPECT_EQ(AddWorkingDays(1, dm->MainCon(), QDate(2028, 1, 31)), QDate(2028, 2, 2));
    cal.show();
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(cal.grab().save(QDir(dir).filePath(QStringLiteral("non-working-days.png"))));
}

// A screen reader names the calendar and reads each column by its day's
// name, as its first row shows it.
TEST_F(CritPath, TheCalendarIsNamedAndReadsItsColumnsByTheirDays)
{
    TfrmCalander cal(dm->MainCon(), QDate(2027, 1, 31));
    cal.show();
    EXPECT_EQ(cal.Calander->accessibleName(), QStringLiteral("Non Working Days"));
    // The seven day names are consecutive strings from 5064, Sunday first. The model's header and
    // the visible first row are set apart from each other, so both are compared with the same
    // string.
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(cal.Calander->model()->headerData(c, Qt::Horizontal).toString(), LoadZarnResString(5064 + c));
        EXPECT_EQ(cal.Calander->item(0, c)->text(), LoadZarnResString(5064 + c));
    }
    // Only the two faults that concern names fail here; other kinds of fit fault are let through.
    for (const ui::FitFault &f : ui::fitFaults(cal))
        EXPECT_TRUE(f.kind != QStringLiteral("unnamed") && f.kind != QStringLiteral("numbered")) << qPrintable(f.line());
}

// The disciplines find: '_', '%', '\\' and a quote match themselves, so
// only the discipline holding what was typed is listed.
TEST_F(CritPath, TheDisciplinesFindListsOnlyTheDisciplinesHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    // These rows join whatever disciplines the dataset already has, so each search must also keep
    // those out of its one-line result.
    for (const QString &name : zarn::test::LikeFindRows())
        con().execute(QStringLiteral("INSERT INTO Discpl (DISCIPLINE) VALUES (:N)"), {{QStringLiteral("N"), name}});
    TfrmDiscipline form(dm->MainCon());
    // The form lives on the stack. Were it to delete itself on closing, it would be destroyed
    // twice.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    for (const auto &c : zarn::test::kLikeFindCases) {
        form.edFind->setText(QString::fromUtf8(c.typed));
        form.bbnFind->click();
        EXPECT_EQ(gridColumn(*form.grdList, LoadZarnResString(3042)), QStringList{QString::fromUtf8(c.listed)})
            << c.typed;
    }
}

TEST_F(CritPath, DisciplineNamesAreUniqueWithoutRegardToCaseAndTheProtectedOneStaysUntouched)
{
    // The table is emptied so that the counts of 3, here and at the end, are exact.
    con().execute(QStringLiteral("DELETE FROM Discpl"));
    for (const QString &name : {QStringLiteral("Carpet Layer"), QStringLiteral("Tiler"), LoadZarnResString(5037)})
        con().execute(QStringLiteral("INSERT INTO Discpl (DISCIPLINE) VALUES (:N)"), {{QStringLiteral("N"), name}});
    con().execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY, DISCIPLINE) VALUES ('  7701', 'Tiles Ltd', 'tiler')"));
    TfrmDiscipline form(dm->MainCon());
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(form.list().recordCount(), 3);

    // A case-only rename of its own row passes.
    form.list().locate(QStringLiteral("DISCIPLINE"), {QStringLiteral("Carpet Layer")});
    // Going to page 1 opens the row for editing and going back to page 0 stores it. The uniqueness
    // check must leave out the row being renamed, or this change of case would clash with itself.
    ASSERT_TRUE(form.ShowPage(1));
    form.table().fieldByName(QStringLiteral("DISCIPLINE")).setValue(QStringLiteral("CARPET LAYER"));
    EXPECT_TRUE(form.ShowPage(0));
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM Discpl WHERE DISCIPLINE = 'CARPET LAYER'")).toInt(), 1);

    // A new name equal to another but for case is refused.
    form.Add();
    try {
        form.table().fieldByName(QStringLiteral("DISCIPLINE")).setValue(QStringLiteral("TILER"));
        form.table().post();
        FAIL() << "stored";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6004);
        EXPECT_EQ(e.inserted(), QList<int>{168});
    }
    // The refused row is still being edited. It is dropped before leaving the page, since going
    // back to the list would try to store it again.
    form.table().cancel();
    form.ShowPage(0);

    // A vendor with the name in small letters keeps it.
    form.list().locate(QStringLiteral("DISCIPLINE"), {QStringLiteral("Tiler")});
    {
        // The yes is there for the confirmation, so what stops the delete is the vendor's use of
        // the name and not a declined prompt. The vendor has "tiler" and the list "Tiler", so the
        // lookup must ignore case.
        ScopedScriptedPrompter script({"yes"});
        try {
            form.Delete();
            FAIL() << "deleted";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6069);
        }
    }
    // The protected discipline is listed but neither edited nor deleted.
    ASSERT_TRUE(form.list().locate(QStringLiteral("DISCIPLINE"), {LoadZarnResString(5037)}));
    EXPECT_FALSE(form.bbnDelete->isEnabled());
    EXPECT_FALSE(form.ShowPage(1));
    {
        // Delete is called directly, past the disabled button, and must stop by itself. The empty
        // record shows that it did so before asking anything.
        ScopedScriptedPrompter script;
        form.Delete();
        EXPECT_TRUE(script->records().isEmpty());
    }
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM Discpl")).toInt(), 3);
    form.show();
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("disciplines.png"))));
}

} // namespace critpathtest
