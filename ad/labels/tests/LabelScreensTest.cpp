// The wizard's pages rendered to PNG files for a person to look at
// ($ZARN_SCREENSHOT_DIR, else zarn-label-screens in the temporary folder);
// the pictures are read back for what a user must see.
#include "LabelFixture.h"

#include "zarn/ad/MailLabels.h"
#include "zarn/test/Pictures.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

using namespace zarn;
using namespace zarn::ad;
using zarn::labeltest::s;

namespace {

QString shotDir()
{
    const QString dir =
        qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-label-screens")));
    QDir().mkpath(dir);
    return dir;
}

QImage shoot(QWidget &w, const char *name)
{
    w.show();
    w.adjustSize();
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    image.save(QDir(shotDir()).filePath(s(name)));
    return image;
}

class LabelScreens : public labeltest::LabelFixture {};

TEST_F(LabelScreens, ThePagesShowTheSheetTheExampleWithBarsThePresetsAndThePickList)
{
    IniFile file(ini);
    auto w = wizard();
    SavePreset(file, s("Avery 3 x 8"), w->PageOne());
    TfrmPageSetup one(*w);
    one.LoadFromData();
    const QImage first = shoot(one, "label-page-setup.png");
    EXPECT_GT(first.width(), 200);
    EXPECT_EQ(one.edLabelHeight->text(), s("32.88"));
    one.StoreData(true);

    TfrmDataSetup two(*w);
    two.LoadFromData();
    two.cbTable->setCurrentText(s("ITEM"));
    two.cbBarcode->setChecked(true);
    two.cbBarcodeField->setCurrentText(s("ITEM"));
    for (const char *f : {"ITEM", "DESC"}) {
        const auto found = two.lbAvailable->findItems(s(f), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        two.lbAvailable->setCurrentItem(found.first());
        two.AddSelected();
    }
    const QImage example = shoot(two, "label-data-setup.png");
    const QRect area = test::areaIn(two, *two.pnlExample);
    // The bars of the example are drawn in black inside the example.
    EXPECT_GT(test::pixelsNear(example, Qt::black, area, 60), 200);
    EXPECT_FALSE(two.lblField[0]->text().isEmpty());
    two.StoreData();

    TfrmPrintOptions three(*w);
    three.LoadFromData();
    three.cbPrintAll->setChecked(false);
    shoot(three, "label-print-options.png");
    EXPECT_TRUE(three.gbRange->isVisible());

    TfrmPresets presets(w.get());
    shoot(presets, "label-presets.png");
    EXPECT_EQ(presets.lbPresets->item(1)->text(), s("Avery 3 x 8"));

    TfrmLWRangePick pick(*w, s("Range Start"), {s("ITEM"), s("DESC")}, s("ITEM"));
    shoot(pick, "label-range-pick.png");
    EXPECT_GT(pick.grdResults->rowCount(), 3);
}

TEST_F(LabelScreens, TheMailingLabelDialogShowsTheActiveCustomersTickedAndItsChoices)
{
    TfrmLabels form(dm->MainCon());
    form.mniSelectAll->trigger();
    const QImage shot = shoot(form, "mailing-labels.png");
    EXPECT_GT(shot.width(), 600);
    EXPECT_TRUE(form.grdData->isVisible());
    EXPECT_GT(form.grdData->dataSetModel()->rowCount(), 10);
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_EQ(form.windowTitle(), s("Print Mailing Labels"));
    EXPECT_TRUE(form.rgFindBy.buttons[1]->isChecked());
    EXPECT_EQ(form.rgFindBy.buttons[1]->text(), LoadZarnResString(3027));
    // The ticks are drawn: dark marks in the tick column of the first rows.
    const QRect area = test::areaIn(form, *form.grdData->viewport());
    const int x = form.grdData->columnViewportPosition(3);
    const QRect ticks(area.left() + x, area.top(), form.grdData->columnWidth(3), area.height() / 2);
    EXPECT_GT(test::pixelsNear(shot, Qt::black, ticks, 120), 20);
}

} // namespace
