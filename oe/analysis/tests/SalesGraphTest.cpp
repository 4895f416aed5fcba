// The salesperson sales graph: a bar per salesperson in its own colour, the
// dates in the title's second line (one date when start and end agree),
// nothing to chart said by 6002, and the report of the same totals.

#include "AnalysisFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/oe/SalesGraph.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QCheckBox>
#include <QRadioButton>
#include <set>

namespace zarn::oe::test {
namespace {

// Rows go into the test tables through addItem and sale, the options dialog is then set up with
// button clicks and SetDates, and MakeGraph or TSalesGraphReport gathers the totals from those
// rows. Graph and report both start from the same dialog, so its choices have to be made before
// either is built. Refusals come back as numbers through raisedNumber. The running number in n_
// ties each sale's header to its line.
class SalesGraphTest : public AnalysisTest {
protected:
    void sale(const QString &salesman, const QDate &date, double amount, const QString &type = s("I"))
    {
        // Padded on the left to eight characters, so 1 becomes seven blanks and a 1. Header and
        // line get the same number and type, which is what joins them.
        const QString number = QString::number(++n_).rightJustified(8);
        addDoc({number, type, salesman, date, amount, 0, 0});
        addLine({number, type, s("CARPET"), 1, 1, amount, 0, 0});
    }
    // Raised before use, so the first document is 1. The framework builds a new fixture for each
    // test, and the numbers start again there.
    int n_ = 0;
};

TEST_F(SalesGraphTest, TenSalespeopleGiveTenBarsEachInItsOwnColour)
{
    addItem(s("CARPET"), s("CAR"), s("FL"));
    // The amounts run from 100 to 109, so a value names its salesperson: the last bar, SP9, must
    // stand at 109.
    for (int i = 0; i < 10; ++i)
        sale(s("SP%1").arg(i), QDate(2031, 3, 4), 100 + i);
    TfrmSalesGraphOptions dlg;
    dlg.rptDatesToUse->Button(2)->click();
    dlg.SetDates(QDate(2031, 3, 1), QDate(2031, 3, 31));
    const std::unique_ptr<TfrmSalesGraph> graph = dlg.MakeGraph();
    const charts::TChartSeries &bars = graph->dbcSalesGraph->series(0);
    ASSERT_EQ(bars.count(), 10);
    // A set drops duplicates, so it reaches ten only when no two bars share a colour.
    std::set<QRgb> colours;
    for (int i = 0; i < bars.count(); ++i)
        colours.insert(bars.point(i).colour.rgb());
    EXPECT_EQ(colours.size(), 10u);
    EXPECT_EQ(bars.point(9).label, s("SP9"));
    EXPECT_EQ(bars.point(9).value, 109);
    EXPECT_EQ(graph->dbcSalesGraph->titleLines(),
              (QStringList{s(" Sales ($$) by Salesperson"), s(" 01/03/2031 to 31/03/2031")}));
}

TEST_F(SalesGraphTest, OneDayShowsOneDateAndNoRowsSayNothingFound)
{
    addItem(s("CARPET"), s("CAR"), s("FL"));
    sale(s("ANN"), QDate(2031, 3, 4), 100);
    TfrmSalesGraphOptions dlg;
    dlg.rptDatesToUse->Button(2)->click();
    dlg.SetDates(QDate(2031, 3, 4), QDate(2031, 3, 4));
    EXPECT_EQ(dlg.MakeGraph()->dbcSalesGraph->titleLines().last(), s(" 04/03/2031"));
    // April has no sale, while the range itself is valid, so the answer is 6002. The reversed
    // range below has no sales either and still gives 6007: the order of the dates is checked
    // before the rows are.
    dlg.SetDates(QDate(2031, 4, 1), QDate(2031, 4, 30));
    EXPECT_EQ(raisedNumber([&] { dlg.MakeGraph(); }), 6002);
    dlg.SetDates(QDate(2031, 4, 9), QDate(2031, 4, 1));
    EXPECT_EQ(raisedNumber([&] { dlg.MakeGraph(); }), 6007);
}

TEST_F(SalesGraphTest, QuotesDropThePostedDateTypeAndUnpostedOffersCompleted)
{
    TfrmSalesGraphOptions dlg;
    // A child widget counts as visible only once its window is shown, so the isVisible checks
    // below need this.
    dlg.show();
    // Moved off the first choice beforehand, so that index 0 after the change to quotes proves a
    // reset and not just the starting state.
    dlg.rptPostedStatus->Button(2)->click();
    EXPECT_TRUE(dlg.rptOptions->CheckBox(0)->isVisible());
    dlg.rptDocType->Button(1)->click();
    EXPECT_EQ(dlg.rptDateType->Items().size(), 2);
    EXPECT_EQ(dlg.rptPostedStatus->ItemIndex(), 0);
    EXPECT_FALSE(dlg.rptPostedStatus->isEnabled());
    EXPECT_FALSE(dlg.rptOptions->CheckBox(0)->isVisible());
    (*prompts)->addAnswers({s("cancel")}); // the pick that unticking "all" opens, left without a pick
    dlg.rptSalesPerson->SetAllChecked(false);
    dlg.DataOK();
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    EXPECT_FALSE(dlg.bbnReport->isEnabled());
}

TEST_F(SalesGraphTest, TheReportListsTheTotalsPerSalesperson)
{
    addItem(s("CARPET"), s("CAR"), s("FL"));
    sale(s("ANN"), QDate(2031, 3, 4), 100);
    // Ann's second sale is on another day: 100 and 50 must merge into one line of 150.00.
    sale(s("ANN"), QDate(2031, 3, 5), 50);
    sale(s("BOB"), QDate(2031, 3, 6), 80);
    TfrmSalesGraphOptions dlg;
    dlg.rptDatesToUse->Button(2)->click();
    dlg.SetDates(QDate(2031, 3, 1), QDate(2031, 3, 31));
    TSalesGraphReport report(dlg);
    EXPECT_EQ(report.ReportWidth, 80);
    const QStringList lines = body(report);
    EXPECT_TRUE(lines.contains(s("ANN|150.00")));
    EXPECT_TRUE(lines.contains(s("BOB|80.00")));
}

} // namespace
} // namespace zarn::oe::test
