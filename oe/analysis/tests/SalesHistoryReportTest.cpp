// The sales history reports as printed: margins of sales without cost and of
// credits, the cost rows only with the right to see costs, the totals block,
// the class report's page per salesperson, figures too wide for their
// column, and the dialog's choices.

#include "AnalysisFixture.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/oe/SalesHistory.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarn::oe::test {
namespace {

// Documents go into the test tables, run sends them through the dialog's gathering for 2031, and
// the printed body comes back as lines with bars between the cells. The row helper then picks one
// labelled row below a heading, and the tests compare its cells. In the one-year reports cell 0 is
// the label, cells 1 to 12 are the periods and cell 13 is the year. Whatever a test changes in the
// database or the dialog has to be in place before run, because OK gathers there and then.
class SalesHistoryReportTest : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        addPeriods(2031);
    }
    // Runs the dialog's gathering for 2031 and answers the body.
    QStringList run(TSalesHistoryReport &report, bool costs = true, int linesPerPage = 80)
    {
        // Assigned on every run, so the argument wins over a value the test set earlier.
        report.ShowCosts = costs;
        TfrmSalesHistory &dlg = *report.Dialog();
        dlg.edYear->setText(s("2031"));
        dlg.bbnOKClick();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return one.
        EXPECT_TRUE(waitFor([&] { return !dlg.Running(); }));
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        return body(report, linesPerPage);
    }
    // The cells of the row `label` after the heading `heading`.
    static QStringList row(const QStringList &lines, const QString &heading, const QString &label)
    {
        // The whole line must equal the heading; a heading that is merely contained in a longer
        // line is not found.
        const qsizetype at = lines.indexOf(heading);
        if (at < 0)
            return {};
        // Takes the first match below the heading and does not stop at the next one, so the label
        // has to be a row that this group prints. A missing heading or row gives an empty list,
        // which is why callers assert the size before they index.
        for (qsizetype i = at + 1; i < lines.size(); ++i)
            if (lines[i].startsWith(label + QLatin1Char('|')))
                return lines[i].split(QLatin1Char('|'));
        return {};
    }
};

TEST_F(SalesHistoryReportTest, MarginsOfSalesWithoutCostAndOfCreditsAreTheirOwn)
{
    struct Case {
        const char *salesman;
        double sales, cost;
        const char *margin;
    };
    // The margins fit profit divided by the size of the sales, sign left off. CAT: -100 less -80
    // is -20, over 100 gives -20 %. DON: 50 over 200 gives 25 %. Dividing by the signed sales
    // would turn BOB's -100 % into +100 %.
    const Case cases[] = {{"ANN", 250, 0, "100.00 %"}, {"BOB", -100, 0, "-100.00 %"}, {"CAT", -100, -80, "-20.00 %"},
                          {"DON", 200, 150, "25.00 %"}};
    int n = 0;
    // Negative sales are booked as credits. Both cost fields get the same figure, so the margins
    // do not depend on which one the report takes.
    for (const Case &c : cases)
        addDoc({QString::number(++n).rightJustified(8), c.sales < 0 ? s("C") : s("I"), QLatin1String(c.salesman),
                QDate(2031, 5, 9), c.sales, c.cost, c.cost});
    TSalesHistoryReport report(THistoryKind::Salesperson);
    const QStringList lines = run(report);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.salesman);
        const QStringList margin = row(lines, s("Salesperson : ") + QLatin1String(c.salesman), s("Margin"));
        // The label, twelve periods and the year.
        ASSERT_EQ(margin.size(), 14);
        EXPECT_EQ(margin[5], QLatin1String(c.margin)); // period 5
        EXPECT_EQ(margin[13], QLatin1String(c.margin)); // the year
        // Period 1 has no sales at all: its margin prints as zero, with no division by nothing.
        EXPECT_EQ(margin[1], s("0.00 %"));
    }
    // One group without several entities: headed "Totals", sums of all four.
    const QStringList total = row(lines, s("Totals"), s("Price (Ex)"));
    ASSERT_EQ(total.size(), 14);
    // 250 - 100 - 100 + 200 = 250, the credits taken off.
    EXPECT_EQ(total[13], s("250.00"));
    EXPECT_TRUE(lines.filter(s("Entity :")).isEmpty());
    EXPECT_TRUE(lines.filter(s("Total for :")).isEmpty());
}

TEST_F(SalesHistoryReportTest, WithoutTheRightToSeeCostsThereIsNoCostRow)
{
    addDoc({s("       1"), s("I"), s("ANN"), QDate(2031, 1, 9), 100, 60, 60});
    for (const bool costs : {true, false}) {
        SCOPED_TRACE(costs);
        TSalesHistoryReport report(THistoryKind::Salesperson);
        const QStringList lines = run(report, costs);
        // Two rows with the right to see costs, Ann's own and the one in the totals. The profit
        // rows stay at two either way.
        EXPECT_EQ(lines.filter(s("Cost (Ex)|")).size(), costs ? 2 : 0);
        EXPECT_EQ(lines.filter(s("Profit|")).size(), 2);
    }
}

TEST_F(SalesHistoryReportTest, AFigureWiderThanItsColumnPrintsAsAsterisks)
{
    // The figure needs 15 characters even without separators, and the column takes 12.
    addDoc({s("       1"), s("I"), s("ANN"), QDate(2031, 1, 9), 123456789012.5, 0, 0});
    TSalesHistoryReport report(THistoryKind::Salesperson);
    const QStringList price = row(run(report), s("Salesperson : ANN"), s("Price (Ex)"));
    ASSERT_EQ(price.size(), 14);
    // As many asterisks as the column is wide, so the cells after it keep their places and no
    // cut-off number can be taken for a real one.
    EXPECT_EQ(price[1], s("************"));
    // Text that fits comes back unchanged, without padding: 8 characters stay 8.
    EXPECT_EQ(FitFigure(s("1,234.00"), 12), s("1,234.00"));
}

TEST_F(SalesHistoryReportTest, TheClassReportStartsEachSalespersonAfterTheFirstOnANewPage)
{
    addItem(s("CARPET"), s("CAR"), s("FL"));
    int n = 0;
    // Booked out of alphabetical order, so that ANN coming first in print can only be the result
    // of sorting.
    for (const char *sp : {"BOB", "ANN", "CAT"}) {
        const QString number = QString::number(++n).rightJustified(8);
        addDoc({number, s("I"), QLatin1String(sp), QDate(2031, 2, 9), 100, 50, 50});
        // Two at 50 make the 100 of the header, so document and line agree.
        addLine({number, s("I"), s("CARPET"), 2, 0, 50, 25, 20});
    }
    TSalesHistoryReport report(THistoryKind::ClassBySalesperson);
    report.ShowCosts = true;
    const QStringList lines = run(report, true, 60);
    QList<int> pages;
    for (int i = 0; i < report.LineCount(); ++i)
        if (report.Line(i).texts.join(QString()).trimmed().startsWith(s("Salesperson : ")))
            pages << (i / report.LinesPerPage());
    ASSERT_EQ(pages.size(), 3);
    // Strictly rising: two salespeople on one page would give equal numbers and fail.
    EXPECT_LT(pages[0], pages[1]);
    EXPECT_LT(pages[1], pages[2]);
    // Sorted by code; the class found by its description... or its code.
    EXPECT_LT(lines.indexOf(s("Salesperson : ANN")), lines.indexOf(s("Salesperson : BOB")));
    EXPECT_EQ(lines.filter(s("Class : CAR")).size(), 3);
    const QStringList total = row(lines, s("Totals"), s("Price (Ex)"));
    ASSERT_EQ(total.size(), 14);
    // Cell 2 is February, with three invoices of 100.
    EXPECT_EQ(total[2], s("300.00"));
}

TEST_F(SalesHistoryReportTest, WithSeveralEntitiesAndAllOfThemEachEntityIsItsOwnGroup)
{
    // The switch is written to the table and then read again by refresh, before the report is
    // built, so that its dialog already knows of several entities.
    con->execute(s("UPDATE Sys SET MULTIACCT = TRUE"));
    sys->Sys().refresh();
    // Leaves just the two entities added below, whose descriptions the headings are compared with.
    con->execute(s("DELETE FROM ENTITY"));
    for (const auto &[code, desc] : {std::pair{"E1", "North Shop"}, std::pair{"E2", "South Shop"}})
        con->execute(s("INSERT INTO ENTITY (ENTITY, \"DESC\") VALUES (:E, :D)"), {{s("E"), QLatin1String(code)}, {s("D"), QLatin1String(desc)}});
    // Keeps the default entity of a Doc, which must be E1 for its 100 to end up under North Shop.
    Doc north{s("       1"), s("I"), s("ANN"), QDate(2031, 6, 2), 100, 40, 40};
    Doc south{s("       2"), s("I"), s("ANN"), QDate(2031, 6, 3), 300, 100, 100};
    south.entity = s("E2");
    Doc unknown{s("       3"), s("I"), s("BOB"), QDate(2031, 6, 4), 50, 10, 10};
    // A code without a row in ENTITY, so there is no description to print.
    unknown.entity = s("E9");
    // South is stored first, so the order of the headings cannot come from the order of the
    // documents.
    for (const Doc &d : {south, north, unknown})
        addDoc(d);
    TSalesHistoryReport report(THistoryKind::Salesperson);
    // Asked with isHidden because the dialog is not on screen here: isVisible would be false even
    // for a field that is on offer.
    EXPECT_FALSE(report.Dialog()->rptEntity->isHidden());
    const QStringList lines = run(report);
    // One heading and one total per entity, in code order; an entity not
    // in ENTITY is headed by its code.
    QStringList headings = lines.filter(QRegularExpression(s("^Entity : ")));
    headings.removeIf([](const QString &l) { return l.startsWith(s("Entity : All")); }); // the options block of page 1
    EXPECT_EQ(headings, (QStringList{s("Entity : North Shop"), s("Entity : South Shop"), s("Entity : E9")}));
    const QStringList northTotal = row(lines, s("Total for : North Shop"), s("Price (Ex)"));
    const QStringList southTotal = row(lines, s("Total for : South Shop"), s("Price (Ex)"));
    ASSERT_EQ(northTotal.size(), 14);
    ASSERT_EQ(southTotal.size(), 14);
    EXPECT_EQ(northTotal[13], s("100.00"));
    EXPECT_EQ(southTotal[13], s("300.00"));
    // With a total for each entity there is no common block at the end.
    EXPECT_FALSE(lines.contains(s("Totals")));
}

TEST_F(SalesHistoryReportTest, AFailureWhileStartingClosesTheWaitBoxAndIsShown)
{
    // Built while the table still exists, so that the failure happens in OK and not while the
    // dialog is being made.
    TSalesHistoryReport report(THistoryKind::Salesperson);
    TfrmSalesHistory &dlg = *report.Dialog();
    dlg.edYear->setText(s("2031"));
    // The period list cannot be read.
    con->execute(s("ALTER TABLE PERIODS RENAME TO PERIODS_GONE"));
    (*prompts)->addAnswers({s("ok")});
    // Goes through the real button, so the failure has to be dealt with inside the click; the
    // answer to its message is already queued.
    dlg.bbnOK->click();
    con->execute(s("ALTER TABLE PERIODS_GONE RENAME TO PERIODS"));
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_EQ((*prompts)->records().last().kind, ui::MessageKind::Error);
    EXPECT_FALSE(dlg.Running());
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    EXPECT_TRUE(dlg.bbnCancel->isEnabled());
    // The box may never have been made, in which case there is nothing to be left open.
    EXPECT_TRUE(!PleaseWaitBox() || !PleaseWaitBox()->isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(SalesHistoryReportTest, QuotesAndOrdersLeaveOnlyAllPostedStatesAndNoPostedDate)
{
    TSalesHistoryReport report(THistoryKind::Salesperson);
    TfrmSalesHistory &dlg = *report.Dialog();
    // Needed for the isVisible checks on the tick box.
    dlg.show();
    dlg.rptPosted->Button(2)->click();
    QCheckBox *completed = dlg.rptOptions->CheckBox(0);
    EXPECT_TRUE(completed->isVisible());
    // Ticked first, so the check further down shows that hiding the box also clears it; a tick
    // left behind would filter unseen.
    completed->setChecked(true);
    dlg.rptDocType->Button(1)->click();
    EXPECT_EQ(dlg.rptPosted->ItemIndex(), 0);
    EXPECT_FALSE(dlg.rptPosted->isEnabled());
    EXPECT_EQ(dlg.rptDateType->Items(), (QStringList{s("Creation"), s("Lay")}));
    EXPECT_FALSE(completed->isVisible());
    EXPECT_FALSE(completed->isChecked());
    // Going back to the first document type frees the posted choice and brings the third date type
    // back.
    dlg.rptDocType->Button(0)->click();
    EXPECT_TRUE(dlg.rptPosted->isEnabled());
    EXPECT_EQ(dlg.rptDateType->Items().size(), 3);
}

TEST_F(SalesHistoryReportTest, TheVarianceReportNeedsTwoDifferentYears)
{
    TSalesHistoryReport report(THistoryKind::Variance);
    TfrmSalesHistory &dlg = *report.Dialog();
    // Twice or more the figures per period need a wider page, and the width is known as soon as
    // the report is made.
    EXPECT_EQ(report.ReportWidth, 210);
    dlg.edYear->setText(s("2031"));
    struct Case {
        const char *second;
        bool ok;
    };
    // The first year stays at 2031. An empty second year or the same year again keeps OK off, and
    // 2030 turns it on.
    for (const Case &c : {Case{"", false}, Case{"2031", false}, Case{"2030", true}}) {
        SCOPED_TRACE(c.second);
        dlg.edYear2->setText(QLatin1String(c.second));
        EXPECT_EQ(dlg.bbnOK->isEnabled(), c.ok);
    }
    // The last case left two valid years and OK on, so it is the empty choice of salespeople alone
    // that turns it off here.
    dlg.rptSalesPerson->SetAllChecked(false);
    dlg.SetOK();
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
}

TEST_F(SalesHistoryReportTest, TheVarianceReportGivesEachYearAndTheirDifference)
{
    // The fixture makes the periods of 2031 only, and the second year needs its own to be
    // gathered.
    addPeriods(2030);
    addDoc({s("       1"), s("I"), s("ANN"), QDate(2031, 1, 9), 300, 100, 100});
    addDoc({s("       2"), s("I"), s("ANN"), QDate(2030, 1, 9), 200, 100, 100});
    addDoc({s("       3"), s("I"), s("BOB"), QDate(2030, 1, 9), 80, 0, 0});
    TSalesHistoryReport report(THistoryKind::Variance);
    // Set before run, which fills in the first year and presses OK.
    report.Dialog()->edYear2->setText(s("2030"));
    const QStringList lines = run(report);
    const QStringList ann = row(lines, s("Salesperson : ANN"), s("Price (Ex)"));
    ASSERT_GE(ann.size(), 4);
    // Each period takes three cells here: first year, second year, and the first less the second.
    // For January that is 300 - 200 = 100.
    EXPECT_EQ(ann.mid(1, 3), (QStringList{s("300.00"), s("200.00"), s("100.00")}));
    // Sales in the second year only: zeros first, a negative variance.
    const QStringList bob = row(lines, s("Salesperson : BOB"), s("Price (Ex)"));
    ASSERT_GE(bob.size(), 4);
    EXPECT_EQ(bob.mid(1, 3), (QStringList{s("0.00"), s("80.00"), s("-80.00")}));
}

} // namespace
} // namespace zarn::oe::test

namespace zarn::oe::test {
namespace {

// The demo shop as the dataset command makes it.
class SalesHistoryOnTheDemoShop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prompter is in place before the system is opened and goes after it, so a message
        // from either end of its life meets a scripted answer and not a real box.
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
    }
    void TearDown() override
    {
        sys.reset();
        prompts.reset();
    }
    // Declared first and so destroyed last: the data must outlive the sys that was opened on its
    // path.
    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

TEST_F(SalesHistoryOnTheDemoShop, TheClassReportOfThisYearListsTheThreeSalespeopleWithTotals)
{
    TSalesHistoryReport report(THistoryKind::ClassBySalesperson);
    report.ShowCosts = true;
    TfrmSalesHistory &dlg = *report.Dialog();
    // The year is not typed in by this test: the dialog has to propose the current one by itself.
    EXPECT_EQ(dlg.edYear->text(), QString::number(QDate::currentDate().year()));
    ASSERT_TRUE(dlg.bbnOK->isEnabled());
    dlg.bbnOKClick();
    ASSERT_TRUE(AnalysisTest::waitFor([&] { return !dlg.Running(); }));
    // On failure the last message shown is added to the output; the check for an empty list comes
    // first because last() needs an entry.
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << ((*prompts)->records().isEmpty() ? std::string() : (*prompts)->records().last().text.toStdString());
    EXPECT_EQ(dlg.Gathering()->StartedThreads(), 12);
    const QStringList lines = AnalysisTest::body(report);
    for (const char *person : {"Hemi Walker", "Mei Lin Chen", "Josh Patterson"})
        EXPECT_TRUE(lines.contains(s("Salesperson : ") + QLatin1String(person))) << person;
    EXPECT_FALSE(lines.filter(s("Class : ")).isEmpty());
    EXPECT_TRUE(lines.contains(s("Totals")));
}

} // namespace
} // namespace zarn::oe::test
