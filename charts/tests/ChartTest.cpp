// The chart, its marks, colours and options, read from what it draws; its
// PDF and printer outputs read back.
#include "zarn/test/Artifacts.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/charts/ChartPrint.h"
#include "zarn/db/Query.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::charts;

namespace {

// Runs a command line tool and returns what it wrote to standard output, waiting up to 60 seconds.
// The arguments go as a list without a shell, so a path with spaces needs no quoting. A tool that
// does not start gives an empty string, which then fails the caller's pattern check.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Carpet 30, Vinyl 60, Tiles 30 in one series of the kind.
TChartSeries &flooring(TChartWidget &chart, TChartKind kind)
{
    TChartSeries &s = chart.addSeries(kind);
    s.setValueFormat(QStringLiteral(",0"));
    s.setPercentFormat(QStringLiteral("0.00 %"));
    // The values add up to 120, so Carpet and Tiles are 25 % each and Vinyl is 50 %; the marks
    // expected in the tests rest on these sums. Carpet and Tiles are equal on purpose of order
    // checks: a sort by value would move Vinyl out of the middle.
    s.addPoint(QStringLiteral("Carpet"), 30, Qt::red);
    s.addPoint(QStringLiteral("Vinyl"), 60, Qt::green);
    s.addPoint(QStringLiteral("Tiles"), 30, Qt::blue);
    return s;
}

// One row of the table: a mark style and the text it must give for the first point, Carpet.
struct MarkCase {
    TMarkStyle style;
    const char *carpet;
};

// Runs each of its tests once for a pie and once for a bar, so both kinds are held to the same
// marks, order and colours.
class MarkTest : public ::testing::TestWithParam<TChartKind> {};

TEST_P(MarkTest, EachStyleWritesTheFirstPointsMarkAsTheTableSays)
{
    // Carpet is 30 of 120, hence 25.00 %. The styles with a total write that percentage, then the
    // sum of the points in the value format, and Legend gives the same text as Label.
    const MarkCase cases[] = {
        {TMarkStyle::None, ""},
        {TMarkStyle::Value, "30"},
        {TMarkStyle::Percent, "25.00 %"},
        {TMarkStyle::Label, "Carpet"},
        {TMarkStyle::LabelPercent, "Carpet 25.00 %"},
        {TMarkStyle::LabelValue, "Carpet 30"},
        {TMarkStyle::Legend, "Carpet"},
        {TMarkStyle::PercentTotal, "25.00 % of 120"},
        {TMarkStyle::LabelPercentTotal, "Carpet 25.00 % of 120"},
    };
    TChartWidget chart;
    TChartSeries &s = flooring(chart, GetParam());
    for (const MarkCase &c : cases) {
        // The styles are set in turn on one series that already has its points, so a change of
        // style must rewrite marks that exist.
        s.setMarkStyle(c.style);
        EXPECT_EQ(s.shownMark(0), QString::fromUtf8(c.carpet)) << int(c.style);
    }
    s.setMarkStyle(TMarkStyle::None);
    // The table looked at the first point; None has to clear the others too.
    for (int i = 0; i < s.count(); ++i)
        EXPECT_TRUE(s.shownMark(i).isEmpty());
    s.setMarkStyle(TMarkStyle::Percent);
    // Vinyl is 60 of 120.
    EXPECT_EQ(s.shownMark(1), QStringLiteral("50.00 %"));
}

TEST_P(MarkTest, PointsStayInTheOrderGivenAndTheLegendNamesThem)
{
    TChartWidget chart;
    TChartSeries &s = flooring(chart, GetParam());
    s.setMarkStyle(TMarkStyle::Value);
    EXPECT_EQ(s.shownMark(0), QStringLiteral("30"));
    EXPECT_EQ(s.shownMark(1), QStringLiteral("60"));
    EXPECT_EQ(s.shownMark(2), QStringLiteral("30"));
    // The legend names the points, three entries for the one series, not the series itself.
    EXPECT_EQ(chart.legendTexts(), (QStringList{"Carpet", "Vinyl", "Tiles"}));
    // Every point keeps its own colour, bars as well as slices.
    EXPECT_EQ(s.shownColour(0), QColor(Qt::red));
    EXPECT_EQ(s.shownColour(1), QColor(Qt::green));
    EXPECT_EQ(s.shownColour(2), QColor(Qt::blue));
}

// The lambda ends each test's name in Pie or Bar in place of a bare index, so a failure tells
// which kind broke.
INSTANTIATE_TEST_SUITE_P(PieAndBar, MarkTest, ::testing::Values(TChartKind::Pie, TChartKind::Bar),
                         [](const auto &info) { return info.param == TChartKind::Pie ? "Pie" : "Bar"; });

TEST(ChartFormats, ValueAndPercentFormatsAreFieldDisplayFormats)
{
    TChartWidget chart;
    TChartSeries &s = chart.addSeries(TChartKind::Bar);
    // The two values add up to 4938, of which 3703.5 is exactly 75 %.
    s.addPoint(QStringLiteral("Karen Whitfield"), 1234.5, Qt::red);
    s.addPoint(QStringLiteral("Hemi Walker"), 3703.5, Qt::blue);
    // The formats are set after the points were added, so the marks must follow the format in
    // force when they are read.
    s.setValueFormat(QStringLiteral("$#,##0.00"));
    s.setPercentFormat(QStringLiteral(",0.00 %"));
    s.setMarkStyle(TMarkStyle::LabelValue);
    EXPECT_EQ(s.shownMark(0), QStringLiteral("Karen Whitfield $1,234.50"));
    s.setMarkStyle(TMarkStyle::PercentTotal);
    EXPECT_EQ(s.shownMark(1), QStringLiteral("75.00 % of $4,938.00"));
}

TEST(ChartTitle, ATitleOfTwoLinesKeepsBoth)
{
    TChartWidget chart;
    // The space that starts each line has to survive in titleLines(), while the shown title turns
    // the line break into a <br>.
    chart.setTitle(QStringLiteral(" Sales ($$) by Salesperson\n 01/12/2026 to 17/12/2026"));
    EXPECT_EQ(chart.titleLines(), (QStringList{" Sales ($$) by Salesperson", " 01/12/2026 to 17/12/2026"}));
    EXPECT_TRUE(chart.shownTitle().contains(QStringLiteral("<br>")));
}

// ---- colours ------------------------------------------------------------------------

TEST(ChartColours, AThousandDrawsStayWithinZeroTo254)
{
    // No seed is given here, so the test checks bounds and not particular colours.
    TChartColours colours;
    int high = 0;
    for (int i = 0; i < 1000; ++i) {
        const QColor c = colours.next();
        for (int part : {c.red(), c.green(), c.blue()}) {
            ASSERT_GE(part, 0);
            // With 254 as the highest part, pure white, which needs 255 three times, cannot come
            // up.
            ASSERT_LE(part, 254);
            high = std::max(high, part);
        }
    }
    // A thousand colours have 3000 parts. Drawn evenly from 0 to 254, about one part in eighteen
    // lies above 240, so missing them all by chance is out of the question.
    EXPECT_GT(high, 240); // the whole range is drawn from, not a corner of it
}

TEST(ChartColours, OneSeedGivesOneSequence)
{
    // Two generators on the same seed are drawn in turn. If they shared their state, each would
    // take colours from the other and the lists would differ.
    TChartColours a(47), b(47), c(48);
    QList<QColor> fromA, fromB, fromC;
    for (int i = 0; i < 20; ++i) {
        fromA << a.next();
        fromB << b.next();
        fromC << c.next();
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Seeding again after twenty draws must start the sequence from its beginning.
    a.seed(47);
    EXPECT_EQ(a.next(), fromA.first());
}

TEST(ChartColours, AGroupsBarAndSliceShareTheirColour)
{
    TChartWidget chart;
    chart.colours().seed(7);
    TChartSeries &bar = chart.addSeries(TChartKind::Bar);
    TChartSeries &pie = chart.addSeries(TChartKind::Pie);
    for (const char *group : {"Product.", "Layer.", "Sales Person."}) {
        // One colour is drawn for each group and handed to both series; a draw for each series
        // would give the bar and the slice of a group different colours.
        const QColor colour = chart.colours().next();
        bar.addPoint(QString::fromUtf8(group), 2, colour);
        pie.addPoint(QString::fromUtf8(group), 2, colour);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.shownColour(i), pie.shownColour(i));
    EXPECT_NE(bar.shownColour(0), bar.shownColour(1));
}

// ---- series over a query ----------------------------------------------------------

class ChartQueryTest : public ::testing::Test {
protected:
    // Declared ahead of the connection, which is made from it; members are destroyed in reverse,
    // so the connection pointer is let go first.
    zarn::test::ShopDataset shop;
    db::ConnectionPtr con = shop.connect();
};

TEST_F(ChartQueryTest, APieOverAFourRowQueryShowsFourSlicesInQueryOrder)
{
    // The count is a subquery on each salesman, so one without orders still gives a row, with 0.
    // The descending order would show up a chart that sorts its labels upwards.
    db::Query q(con, QStringList{QStringLiteral("SELECT S.SALESMAN,"),
                                 QStringLiteral("  (SELECT COUNT(*) FROM OE O WHERE O.SALESMAN = S.SALESMAN) QTY"),
                                 QStringLiteral("FROM SALESMEN S"), QStringLiteral("ORDER BY S.SALESMAN DESC")}.join('\n'));
    q.open();
    TChartWidget chart;
    chart.colours().seed(1);
    TChartSeries &pie = chart.addSeries(TChartKind::Pie);
    // The first field gives the labels, the second the values.
    pie.bindTo(q, QStringLiteral("SALESMAN"), QStringLiteral("QTY"));
    ASSERT_EQ(pie.count(), 4);
    // Neither sorted by name nor by count: the query's order.
    EXPECT_EQ(chart.legendTexts(),
              (QStringList{"Mei Lin Chen", "Karen Whitfield", "Josh Patterson", "Hemi Walker"}));
    pie.setMarkStyle(TMarkStyle::Value);
    int row = 0;
    // Goes through the query again from its first row beside the points: row n of the query must
    // be point n of the pie.
    for (q.first(); !q.eof(); q.next(), ++row)
        EXPECT_EQ(pie.shownMark(row), QString::number(q.fieldByName(QStringLiteral("QTY")).asInteger()));
}

TEST_F(ChartQueryTest, TheOptionsShowTheChosenTypeSeriesAndLegend)
{
    // The query has no ORDER BY, so the test fixes no sequence of cities and compares each point
    // with the row it came from.
    db::Query q(con, QStringList{QStringLiteral("SELECT C.CITY, SUM(O.SUBTOTAL) SALES, COUNT(O.SUBTOTAL) QTY"),
                                 QStringLiteral("FROM OE O INNER JOIN CUST C ON C.ID = O.ID"),
                                 QStringLiteral("GROUP BY C.CITY")}.join('\n'));
    q.open();
    TChartWidget chart;
    TChartSeries &bar = chart.addSeries(TChartKind::Bar);
    TChartSeries &sales = chart.addSeries(TChartKind::Pie, QStringLiteral("Sales"));
    TChartSeries &qty = chart.addSeries(TChartKind::Pie, QStringLiteral("Quantity"));
    bar.bindTo(q, QStringLiteral("CITY"), QStringLiteral("SALES"));
    sales.bindTo(q, QStringLiteral("CITY"), QStringLiteral("SALES"));
    qty.bindTo(q, QStringLiteral("CITY"), QStringLiteral("QTY"));
    ASSERT_GE(sales.count(), 2);
    for (TChartSeries *s : {&bar, &sales, &qty}) {
        s->setValueFormat(QStringLiteral("0.00"));
    }

    TChartOptionChoices choices;
    choices.firstType = TChartKind::Pie;
    choices.firstMark = 1; // "Value"
    choices.legend = true;
    // The position in this list is the button's index under "Show": 0 is Sales, 1 is Quantity. The
    // first entry is the one shown at the start.
    choices.show = {{QStringLiteral("Sales"), &sales}, {QStringLiteral("Quantity"), &qty}};
    TChartOptionsPanel panel(chart, choices);
    EXPECT_TRUE(sales.isShown());
    EXPECT_FALSE(qty.isShown());
    EXPECT_FALSE(bar.isShown());

    // Sales or quantity by the series choice, both over the one query.
    int row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        EXPECT_EQ(sales.shownMark(row), q.fieldByName(QStringLiteral("SALES")).asMoney().toString(2));
        // The shared format 0.00 also applies to the counts, so a quantity of 3 reads 3.00.
        EXPECT_EQ(qty.shownMark(row), QString::number(q.fieldByName(QStringLiteral("QTY")).asInteger()) +
                                          QStringLiteral(".00"));
        EXPECT_EQ(sales.shownColour(row), qty.shownColour(row)); // a row keeps its colour
    }
    // With Pie chosen, a click here swaps one pie for the other, and the bar stays hidden.
    panel.showGroup()->button(1)->click();
    EXPECT_TRUE(qty.isShown());
    EXPECT_FALSE(sales.isShown());
    EXPECT_FALSE(bar.isShown());

    panel.typeGroup()->button(0)->click(); // Bar
    EXPECT_TRUE(bar.isShown());
    EXPECT_FALSE(sales.isShown());
    EXPECT_FALSE(qty.isShown());
    EXPECT_EQ(chart.legendTexts().size(), bar.count()); // the hidden pies name nothing
    // The choice of Quantity was made before the change to Bar and must still hold on the way
    // back, so Sales does not return.
    panel.typeGroup()->button(1)->click(); // Pie: the series chosen under "Show"
    EXPECT_TRUE(qty.isShown());
    EXPECT_FALSE(bar.isShown());

    EXPECT_TRUE(chart.legendVisible());
    panel.legendGroup()->button(1)->click(); // Off
    EXPECT_FALSE(chart.legendVisible());
    panel.legendGroup()->button(0)->click();
    EXPECT_TRUE(chart.legendVisible());

    // "Graph Labels" applies to every series at once.
    panel.marksGroup()->button(0)->click(); // None
    for (TChartSeries *s : {&bar, &sales, &qty})
        EXPECT_TRUE(s->shownMark(0).isEmpty());
    panel.marksGroup()->button(3)->click(); // Label
    // The loop above left the query at its end; the first row is needed again because point 0 is
    // compared with it.
    q.first();
    for (TChartSeries *s : {&bar, &sales, &qty})
        EXPECT_EQ(s->shownMark(0), q.fieldByName(QStringLiteral("CITY")).displayText());
}

TEST(ChartOptions, GraphLabelsLieInThreeColumnsWithTheCallersCaptionsAndDefault)
{
    TChartWidget chart;
    flooring(chart, TChartKind::Pie);
    TChartOptionChoices choices;
    // The type group is turned off and the legend is not asked for, so the panel returns null for
    // both groups at the end of the test.
    choices.type = false;
    // A doubled ampersand is how Qt shows a single one on a button; text() gives back both, as the
    // caption was set.
    choices.marks = StandardMarkItems(QStringLiteral("Label && % of Total"));
    // The panel applies its starting choice to the chart when it is built: item 4 is label and
    // percent, so the mark reads Carpet 25.00 % without a click.
    choices.firstMark = 4;
    TChartOptionsPanel panel(chart, choices);
    TChartRadioGroup *marks = panel.marksGroup();
    ASSERT_EQ(marks->count(), 9);
    EXPECT_EQ(marks->title(), QStringLiteral("Graph Labels"));
    EXPECT_EQ(marks->itemIndex(), 4);
    EXPECT_EQ(chart.series(0).shownMark(0), QStringLiteral("Carpet 25.00 %"));
    EXPECT_EQ(marks->button(8)->text(), QStringLiteral("Label && % of Total"));
    // The buttons have their final positions only when the panel has its size and is shown.
    panel.resize(panel.sizeHint());
    panel.show();
    // Three columns of three, filled top to bottom.
    EXPECT_EQ(marks->button(0)->x(), marks->button(2)->x());
    EXPECT_LT(marks->button(0)->x(), marks->button(3)->x());
    EXPECT_LT(marks->button(3)->x(), marks->button(6)->x());
    // Items 0 to 2 form the first column, 3 to 5 the second and 6 to 8 the third, so 0 and 3 stand
    // side by side at the top.
    EXPECT_EQ(marks->button(0)->y(), marks->button(3)->y());
    EXPECT_EQ(panel.typeGroup(), nullptr);
    EXPECT_EQ(panel.legendGroup(), nullptr);
}

// ---- printing --------------------------------------------------------------------------

TEST(ChartPrint, APdfIsOneLandscapePageWithTheTitleLinesAndLabelsAndTheGradientComesBack)
{
    TChartWidget chart;
    chart.resize(610, 428);
    chart.setTitle(QStringLiteral("Top 10 Items by Value.\nfrom 01/12/2026 to 17/12/2026"));
    flooring(chart, TChartKind::Pie).setMarkStyle(TMarkStyle::LabelPercent);
    // The gradient must be on before the export, or finding it on afterwards would show nothing
    // about its return.
    ASSERT_TRUE(chart.backgroundGradient());
    const QString path = QDir(zarn::test::artifactDir()).filePath(QStringLiteral("chart.pdf"));
    WriteChartPdf(chart, path);
    EXPECT_TRUE(chart.backgroundGradient());

    const QString text = zarn::test::pdfText(path);
    // 50.00 % is Vinyl's mark, 60 of 120.
    for (const char *word : {"Top 10 Items by Value.", "from 01/12/2026 to 17/12/2026", "Carpet", "Vinyl", "Tiles",
                             "50.00 %"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    // The line break after the 1 keeps a count such as 10 or 12 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    // Captures width and height; comparing the two proves landscape for whatever paper size the
    // page has.
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()); // landscape
}

TEST(ChartPrint, TheDocumentIsOnePageInLandscape)
{
    TChartWidget chart;
    chart.setTitle(QStringLiteral("Reasons for Delays"));
    // No title is passed, so the document must take its title from the chart. It keeps a reference
    // to the chart, which therefore has to outlive it.
    TChartDocument document(chart);
    EXPECT_EQ(document.OutputPageCount(), 1);
    EXPECT_EQ(document.OutputTitle(), QStringLiteral("Reasons for Delays"));
    EXPECT_FALSE(document.OutputInfo().portrait);
    QPrinter printer;
    // The result is not needed: measuring also turns the printer to landscape, and that is what
    // the next check reads.
    document.MeasurePage(printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(ChartPrint, CancelInThePrinterSetUpPrintsNothingAndRestoresTheGradient)
{
    TChartWidget chart;
    flooring(chart, TChartKind::Bar);
    // The scripted answer stands in for a user at the dialog. That none remains afterwards shows
    // the dialog was really asked, so the false comes from the Cancel.
    ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
    EXPECT_FALSE(PrintChart(chart, {true, {}}));
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_TRUE(chart.backgroundGradient());
}

TEST(ChartPrint, WithoutAPrinterTheOutputDialogOffersTheOtherOutputsAndCancelRestoresTheGradient)
{
    TChartWidget chart;
    flooring(chart, TChartKind::Bar);
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "a printer is set up here; nothing is printed on it";
    ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
    // Without options the printer set-up is not asked for first, so the scripted cancel answers
    // the output dialog.
    EXPECT_FALSE(PrintChart(chart));
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_TRUE(chart.backgroundGradient());
}

} // namespace
