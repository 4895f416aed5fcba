// The analysis windows rendered offscreen to PNG files for a person to look
// at (ZARN_TEST_ARTIFACTS): every window shows its controls, and the chart
// its slices.

#include "AnalysisFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/oe/DeliveredSales.h"
#include "zarn/oe/ExpiringSales.h"
#include "zarn/oe/JobCostReport.h"
#include "zarn/oe/ProductMargins.h"
#include "zarn/oe/SalesGraph.h"
#include "zarn/oe/SalesHistory.h"
#include "zarn/oe/TopSellers.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/Artifacts.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace zarn::oe::test {
namespace {

// Renders windows over the fixture's dataset, saves each picture under its name and checks that it
// isn't one flat colour.
class AnalysisScreenshot : public AnalysisTest {
protected:
    // The window as drawn; fails the test when it is blank.
    void shoot(QWidget &w, const char *name)
    {
        // The window is sized and its pending events are handled before the grab, so the picture
        // shows the finished layout.
        w.show();
        w.adjustSize();
        QCoreApplication::processEvents();
        const QImage image = w.grab().toImage();
        const QString path = zarn::test::artifactDir() + QLatin1Char('/') + QLatin1String(name) + s(".png");
        // A failed ASSERT leaves only this function, so the test goes on to the next window.
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // More than one colour: something was drawn.
        const QRgb first = image.pixel(0, 0);
        bool drawn = false;
        // Each third pixel of each third row is compared with the corner, and both loops stop at
        // the first difference.
        for (int y = 0; y < image.height() && !drawn; y += 3)
            for (int x = 0; x < image.width() && !drawn; x += 3)
                drawn = image.pixel(x, y) != first;
        EXPECT_TRUE(drawn) << name;
    }
};

TEST_F(AnalysisScreenshot, EveryDialogAndTheChartDrawTheirControls)
{
    for (const auto &[kind, name] : {std::pair{THistoryKind::Salesperson, "SalesBySalespersonHistory"},
                                     std::pair{THistoryKind::Variance, "SalesBySalespersonVariance"},
                                     std::pair{THistoryKind::CategoryBySalesperson, "SalesByCategoryBySalespersonHistory"}}) {
        TfrmSalesHistory dlg(kind);
        dlg.edYear->setText(s("2031"));
        EXPECT_FALSE(dlg.rptSalesPerson->isHidden());
        shoot(dlg, name);
    }
    {
        TfrmOEJCSD dlg(true);
        shoot(dlg, "JobCostDetail");
    }
    // Two items in two families give the top sellers chart two slices and the margins grid two
    // rows to tick.
    addItem(s("A1"), s("CAR"), s("FL"), 0, s("Aspen"), s("Oat"));
    addItem(s("B1"), s("CAR"), s("FL"), 0, s("Birch"), s("Sand"));
    int n = 0;
    for (const auto &[item, qty] : {std::pair{"A1", 4.0}, std::pair{"B1", 9.0}}) {
        const QString number = QString::number(++n).rightJustified(8);
        // Dated today because the sales graph below is limited to today. The subtotals are 4 * 10
        // = 40 and 9 * 10 = 90, the same as the lines' amounts.
        addDoc({number, s("I"), s("ANN"), QDate::currentDate(), qty * 10, 0, 0});
        addLine({number, s("I"), QLatin1String(item), qty, qty, 10, 0, 0});
    }
    TfrmTopSellers dlg;
    dlg.rgSortby->Button(1)->click();
    shoot(dlg, "TopSellers");
    // The graph is a window of its own, made from the choices of dlg, so the sort is clicked
    // first.
    std::unique_ptr<TfrmTopSellersGraph> graph = dlg.MakeGraph();
    EXPECT_EQ(graph->cbchTopSellers->series(0).count(), 2);
    shoot(*graph, "TopSellersGraph");

    TfrmProductMargins margins;
    margins.ToggleRow(0);
    margins.ToggleRow(1);
    shoot(margins, "ProductMargins");
    margins.bbnGraphClick();
    // Both families are ticked, but ANN sold both items, and the chart has one bar per
    // salesperson, so the count is 1.
    EXPECT_EQ(margins.Chart->series(0).count(), 1);
    // The margins chart appears inside the same window, which is why margins is shot a second
    // time.
    shoot(margins, "ProductMarginsGraph");

    TfrmSalesGraphOptions options;
    shoot(options, "SalesGraphOptions");
    // The dates are set after the options were shot, so that picture shows the dialog with its
    // opening dates.
    options.SetDates(QDate::currentDate(), QDate::currentDate());
    std::unique_ptr<TfrmSalesGraph> bars = options.MakeGraph();
    shoot(*bars, "SalesGraph");

    TfrmExpiringSales specials;
    shoot(specials, "ExpiringSales");
    TfrmDeliveredSales delivered;
    shoot(delivered, "DeliveredSales");
}

} // namespace
} // namespace zarn::oe::test
