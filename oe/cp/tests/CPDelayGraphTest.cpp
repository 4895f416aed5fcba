/*
 * Takes the delay graph from its parameters to the finished pie. The tests write delay history
 * rows, set the options and dates as a user would, and then call ShowGraph or press OK. A
 * successful count turns the dialog to its chart, whose series, titles and marks are compared with
 * the rows written; an empty count closes the dialog, and bad dates keep it open on the
 * parameters. The history must be in place before ShowGraph, which is where the counting happens.
 */
#include "CPReportFixture.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/db/DataSet.h"
#include "zarn/oe/CPDateParams.h"
#include "zarn/oe/CPDelayGraph.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>

namespace zarn::oe::test {
namespace {

class CPDelayGraphTest : public CPReportTest {
protected:
    void SetUp() override
    {
        CPReportTest::SetUp();
        // The tests type dates as text with the day first, so the format is fixed here and does
        // not depend on the machine's settings; 01/02/2026 is the first of February.
        db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    }
    void delay(const char *reason, const char *action, const QDate &finished)
    {
        // The finishing date goes into AEDATE, the column a date range is compared with. The blame
        // is the same for all rows, so only reason and action can split the pie.
        con->execute(QStringLiteral("INSERT INTO cpDelaysHist (REASON, ACTION, BLAME, AEDATE) VALUES (:R, :A, 'Supplier', :D)"),
                     {{QStringLiteral("R"), QLatin1String(reason)}, {QStringLiteral("A"), QLatin1String(action)},
                      {QStringLiteral("D"), finished}});
    }
};

TEST_F(CPDelayGraphTest, ReasonsCountOneSlicePerReasonAndAllDelaysIgnoresTypedDates)
{
    delay("Late delivery", "Rebooked", today);
    delay("Late delivery", "Rebooked", today.addMonths(-2));
    delay("Customer away", "Waited", today.addMonths(-1));
    TfrmCPDelayGraph graph(con);
    graph.show();
    EXPECT_TRUE(graph.rptDateRange->isHidden());
    graph.rptOptions->Button(1)->click();
    EXPECT_FALSE(graph.rptDateRange->isHidden());
    // As a range, today to today would keep only the first of the three delays. The two slices
    // with values 1 and 2 below show that all three were counted once the option went back to all.
    graph.rptDateRange->edStart->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
    graph.rptOptions->Button(0)->click(); // back to all: the dates no longer count
    graph.rptShowing->Button(2)->click();
    graph.ShowGraph();
    const charts::TChartSeries &pie = graph.dbchrtDelays->series(0);
    ASSERT_EQ(pie.count(), 2);
    // The slices come in the order of their labels, not of their insertion or size: "Customer
    // away" was written last and has the smaller count, yet stands first.
    EXPECT_EQ(pie.point(0).label, QStringLiteral("Customer away"));
    EXPECT_EQ(pie.point(0).value, 1);
    EXPECT_EQ(pie.point(1).label, QStringLiteral("Late delivery"));
    EXPECT_EQ(pie.point(1).value, 2);
    EXPECT_EQ(graph.dbchrtDelays->titleLines(), QStringList{QStringLiteral("Reasons for Delays")});
    EXPECT_EQ(graph.gbGraph->title(), QStringLiteral("Reasons for Delays"));
    EXPECT_TRUE(graph.pnlChart->isVisible());
    EXPECT_FALSE(graph.pnlParams->isVisible());
    EXPECT_TRUE(graph.rgOptions->marksGroup()->button(3)->isChecked());
    EXPECT_EQ(pie.markStyle(), charts::TMarkStyle::Label);
    EXPECT_EQ(pie.shownMark(1), QStringLiteral("Late delivery"));
    const QString dir = QDir::tempPath() + QStringLiteral("/zarn-oecp");
    QDir().mkpath(dir);
    EXPECT_TRUE(graph.grab().save(dir + QStringLiteral("/delaygraph.png")));
}

TEST_F(CPDelayGraphTest, ARangeCountsItsOwnDaysAndNothingToCountSays6002AndCloses)
{
    // The default range runs from the first of this month to today. Two months back lies before it
    // on any day of the month, so the range has nothing to count.
    delay("Late delivery", "Rebooked", today.addMonths(-2));
    TfrmCPDelayGraph graph(con);
    graph.show();
    EXPECT_EQ(graph.Dates().Start(), FirstOfThisMonth(today));
    EXPECT_EQ(graph.Dates().End(), today);
    graph.rptOptions->Button(1)->click();
    (*prompts)->addAnswers({QStringLiteral("ok")});
    graph.ShowGraph();
    EXPECT_EQ((*prompts)->records().last().number, 6002);
    EXPECT_FALSE(graph.isVisible());
    EXPECT_EQ(graph.result(), QDialog::Rejected);
}

TEST_F(CPDelayGraphTest, PickIsOpenWhileADateHasTheFocusAndStoresThePickedDate)
{
    TfrmCPDelayGraph graph(con);
    graph.show();
    graph.activateWindow();
    graph.rptOptions->Button(1)->click();
    EXPECT_FALSE(graph.bbnPick->isEnabled());
    graph.rptDateRange->edEnd->setFocus();
    // A widget gets the focus only in an active window, and the change arrives through the event
    // loop. Some platforms give none to a test window; the test is then skipped, as Pick would
    // rightly stay disabled.
    QCoreApplication::processEvents();
    if (!graph.rptDateRange->edEnd->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    EXPECT_TRUE(graph.bbnPick->isEnabled());
    (*prompts)->addAnswers({QStringLiteral("date 2026-03-05")});
    // click() does not move the focus to the button, so the end date still has it and receives the
    // picked date.
    graph.bbnPick->click();
    EXPECT_EQ(graph.Dates().End(), QDate(2026, 3, 5));
}

TEST_F(CPDelayGraphTest, TheRangeRefusesMissingAndBackwardDatesAndStaysOpen)
{
    struct Case {
        QString start, end;
        int number;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("01/02/2026"), 6042},
        {QStringLiteral("01/02/2026"), QString(), 6042},
        {QStringLiteral("02/02/2026"), QStringLiteral("01/02/2026"), 6007},
    };
    for (const Case &c : cases) {
        TfrmCPDelayGraph graph(con);
        graph.show();
        graph.rptOptions->Button(1)->click();
        graph.rptDateRange->edStart->setText(c.start);
        graph.rptDateRange->edEnd->setText(c.end);
        (*prompts)->addAnswers({QStringLiteral("ok")});
        // Pressing OK covers the button's own route as well as the check. A missing date gives
        // 6042, and a start after the end, 2 February to 1 February, gives 6007.
        graph.bbnOK->click();
        EXPECT_EQ((*prompts)->records().last().number, c.number);
        EXPECT_TRUE(graph.isVisible());
        EXPECT_TRUE(graph.pnlParams->isVisible());
    }
}

} // namespace
} // namespace zarn::oe::test
