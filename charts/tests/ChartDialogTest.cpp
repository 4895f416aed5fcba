// A report dialog turning to its chart face, and pictures of that face.
#include "zarn/test/Artifacts.h"
#include "SampleChartDialog.h"

#include "zarn/test/ShopDataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::charts;
using zarn::charts::test::SampleChartDialog;
using zarn::test::artifactDir;

namespace {

// Every test gets a ShopDataset of its own. As a fixture member it outlives the dialog made in the
// test body, whose connection comes from it.
class ChartDialogTest : public ::testing::Test {
protected:
    zarn::test::ShopDataset shop;
};

TEST_F(ChartDialogTest, OkTurnsTheDialogToItsSizeableCentredChartFace)
{
    // The second argument seeds the chart's colour generator; a fixed seed gives the same sequence
    // of colours on each run.
    SampleChartDialog dialog(shop.connect(), 47);
    dialog.show();
    EXPECT_TRUE(dialog.parameterPanel()->isVisible());
    EXPECT_FALSE(dialog.chartPanel()->isVisible());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()); // a fixed border on the parameter face

    dialog.okButton()->click();
    EXPECT_FALSE(dialog.parameterPanel()->isVisible());
    EXPECT_TRUE(dialog.chartPanel()->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.size(), QSize(610, 428));
    EXPECT_EQ(dialog.minimumSize(), QSize(600, 400));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Sizeable, but never below its minimum.
    dialog.resize(900, 700);
    EXPECT_EQ(dialog.size(), QSize(900, 700));
    dialog.resize(300, 200);
    EXPECT_EQ(dialog.size(), QSize(600, 400));
    // Resizing leaves the top left corner in place, so going back to 610 by 428 restores the
    // centre the checks below measure.
    dialog.resize(610, 428);

    // Centred on its screen when it turned.
    const QRect screen = dialog.screen()->geometry();
    const QPoint centre = dialog.frameGeometry().center();
    // Two pixels of tolerance absorb the rounding when odd sizes are halved.
    EXPECT_LE(std::abs(centre.x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(centre.y() - screen.center().y()), 2);

    EXPECT_GT(dialog.bars().count(), 1);
    // Bars and slices are bound to one query, so their counts must agree.
    EXPECT_EQ(dialog.pie().count(), dialog.bars().count());
    EXPECT_TRUE(dialog.bars().isShown());
    EXPECT_TRUE(dialog.printButton()->isEnabled());
    dialog.okButton()->click(); // OK on the chart face closes
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ChartDialogTest, TheChartFaceIsDrawnAsPieAndAsBarWithLabels)
{
    SampleChartDialog dialog(shop.connect(), 47);
    dialog.show();
    dialog.okButton()->click();
    TChartOptionsPanel &options = *dialog.options();
    // Clicked once ahead of the loop: the label choice reaches both series, also the one still
    // hidden.
    options.marksGroup()->button(5)->click(); // Label && Value

    struct Face {
        int type;
        const char *file;
        TChartSeries *series;
    } faces[] = {{0, "chart-face-bar.png", &dialog.bars()}, {1, "chart-face-pie.png", &dialog.pie()}};
    for (const Face &f : faces) {
        options.typeGroup()->button(f.type)->click();
        ASSERT_TRUE(f.series->isShown());
        // Checks the label and the space after it, and leaves the value open.
        EXPECT_TRUE(f.series->shownMark(0).startsWith(f.series->point(0).label + QLatin1Char(' ')));
        QCoreApplication::processEvents(); // the chart lays itself out once the events run
        EXPECT_EQ(dialog.chart().legendTexts().size(), f.series->count());
        const QImage face = dialog.grab().toImage();
        ASSERT_FALSE(face.isNull());
        // The picture is in device pixels: at a ratio of 2, a dialog of 610 by 428 gives 1220 by
        // 856.
        EXPECT_EQ(face.size(), dialog.size() * face.devicePixelRatio());
        const QString path = QDir(artifactDir()).filePath(QString::fromUtf8(f.file));
        ASSERT_TRUE(face.save(path, "PNG")) << path.toStdString();
        // The largest point's colour is drawn somewhere on the face.
        int largest = 0;
        // The strict comparison keeps the first of several equally large points.
        for (int i = 1; i < f.series->count(); ++i)
            if (f.series->point(i).value > f.series->point(largest).value)
                largest = i;
        const QColor point = f.series->shownColour(largest);
        bool found = false;
        // Looks at every second pixel both ways and stops at the first exact match. A blended edge
        // pixel does not count, so a solid patch of the colour has to be there.
        for (int y = 0; y < face.height() && !found; y += 2)
            for (int x = 0; x < face.width() && !found; x += 2)
                found = face.pixelColor(x, y) == point;
        EXPECT_TRUE(found) << f.file;
    }
    // The chart alone, for export.
    const QString png = QDir(artifactDir()).filePath(QStringLiteral("chart-alone.png"));
    ASSERT_TRUE(dialog.chart().savePng(png, QSize(800, 500)));
    // Read back from the file, the picture has the size asked for, not that of the widget in the
    // dialog.
    EXPECT_EQ(QImage(png).size(), QSize(800, 500));
}

} // namespace
