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

// `mkpath` makes missing parent folders too and is content with a folder that already exists, so
// repeated runs write over the same pictures.
QString shotDir()
{
    const QString dir =
        qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-label-screens")));
    QDir().mkpath(dir);
    return dir;
}

// The window is shown and sized first, and the waiting events are then handled, so that layout and
// visibility are settled when it is grabbed. The checks use the returned image and not the saved
// file, so a folder that cannot be written does not fail them. The window stays shown afterwards,
// which later visibility checks rely on.
QImage shoot(QWidget &w, const char *name)
{
    w.show();
    w.adjustSize();
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    image.save(QDir(shotDir()).filePath(s(name)));
    return image;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LabelScreens : public labeltest::LabelFixture {};

// Walks the pages in the order a user does. Each page loads from the wizard and stores back into
// it before the next one is made, so skipping a StoreData would leave the following page with the
// earlier settings.
TEST_F(LabelScreens, ThePagesShowTheSheetTheExampleWithBarsThePresetsAndThePickList)
{
    IniFile file(ini);
    auto w = wizard();
    // Saved before the presets form is built further down, which is where it must turn up in the
    // list.
    SavePreset(file, s("Avery 3 x 8"), w->PageOne());
    TfrmPageSetup one(*w);
    one.LoadFromData();
    const QImage first = shoot(one, "label-page-setup.png");
    EXPECT_GT(first.width(), 200);
    EXPECT_EQ(one.edLabelHeight->text(), s("32.88"));
    one.StoreData(true);

    TfrmDataSetup two(*w);
    two.LoadFromData();
    // The table comes first, because the bar code field and the fields looked up below are columns
    // of ITEM.
    two.cbTable->setCurrentText(s("ITEM"));
    two.cbBarcode->setChecked(true);
    two.cbBarcodeField->setCurrentText(s("ITEM"));
    for (const char *f : {"ITEM", "DESC"}) {
        // An exact match, so that a field whose name merely contains "ITEM" or "DESC" is not
        // taken. AddSelected works on the current item, hence the selection just before it.
        const auto found = two.lbAvailable->findItems(s(f), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        two.lbAvailable->setCurrentItem(found.first());
        two.AddSelected();
    }
    const QImage example = shoot(two, "label-data-setup.png");
    // Turns the example panel's place into the coordinates of the grabbed window, so dark text
    // elsewhere on the page is not counted as bars.
    const QRect area = test::areaIn(two, *two.pnlExample);
    // The bars of the example are drawn in black inside the example.
    EXPECT_GT(test::pixelsNear(example, Qt::black, area, 60), 200);
    EXPECT_FALSE(two.lblField[0]->text().isEmpty());
    two.StoreData();

    TfrmPrintOptions three(*w);
    three.LoadFromData();
    // The range box is for printing less than everything, so it shows once this is off.
    // `isVisible` also needs the form itself to be shown, which `shoot` has done by then.
    three.cbPrintAll->setChecked(false);
    shoot(three, "label-print-options.png");
    EXPECT_TRUE(three.gbRange->isVisible());

    TfrmPresets presets(w.get());
    shoot(presets, "label-presets.png");
    // The saved preset is the second entry; row 0 is taken by another one.
    EXPECT_EQ(presets.lbPresets->item(1)->text(), s("Avery 3 x 8"));

    TfrmLWRangePick pick(*w, s("Range Start"), {s("ITEM"), s("DESC")}, s("ITEM"));
    shoot(pick, "label-range-pick.png");
    EXPECT_GT(pick.grdResults->rowCount(), 3);
}

TEST_F(LabelScreens, TheMailingLabelDialogShowsTheActiveCustomersTickedAndItsChoices)
{
    TfrmLabels form(dm->MainCon());
    // Ticks every row through the menu action, as a user would; without a tick OK would be off and
    // the tick column would have no marks to find.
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
    // Column 3 holds the ticks. Its position is counted from the viewport's left edge, so the
    // viewport's own place in the window is added to it. Half the height is enough, as the rows
    // fill from the top.
    const int x = form.grdData->columnViewportPosition(3);
    const QRect ticks(area.left() + x, area.top(), form.grdData->columnWidth(3), area.height() / 2);
    EXPECT_GT(test::pixelsNear(shot, Qt::black, ticks, 120), 20);
}

// Reads the order in which Tab visits the controls, by object name, and compares it whole, so a
// control added, renamed or moved on a form must be entered here as well.
TEST_F(LabelScreens, TheWizardsFormsKeepTheTabOrderOfTheirControls)
{
    IniFile file(ini);
    auto w = wizard();
    SavePreset(file, s("Avery 3 x 8"), w->PageOne());
    TfrmPageSetup one(*w);
    TfrmDataSetup two(*w);
    TfrmPrintOptions three(*w);
    TfrmLWSamplePrintSetup sample(*w);
    TfrmPresets presets(w.get());
    TfrmLWRangePick pick(*w, s("Range Start"), {s("ITEM"), s("DESC")}, s("ITEM"));
    // `form` is only the label shown on failure. "qt_spinbox_lineedit" is the name Qt gives the
    // edit inside a spin box, so it follows each of the "ud" controls. The range pick makes a find
    // and an order button for each field passed to it, which is why ITEM's pair comes before
    // DESC's.
    struct Case {
        const char *form;
        QWidget *widget;
        QStringList order;
    };
    // Each form's groups top to bottom, then its button column; a spin box
    // takes Tab into its own edit.
    const Case cases[] = {
        Case{"page set-up", &one,
              QStringList{s("cbPaper"), s("edWidth"), s("edHeight"), s("edTop"), s("edLeft"),
                          s("edRight"), s("edBottom"), s("edLabelWidth"), s("edLabelHeight"),
                          s("udColumns"), s("qt_spinbox_lineedit"), s("udRows"),
                          s("qt_spinbox_lineedit"), s("edCSpace"), s("edRSpace"), s("bbnNext"),
                          s("bbnCancel"), s("bbnPresets"), s("bbnHelp")}},
        Case{"data set-up", &two,
              QStringList{s("cbTable"), s("lbAvailable"), s("lbSelected"), s("bbnAdd"), s("bbnRemove"),
                          s("bbnUp"), s("bbnDown"), s("cbCompany"), s("cbBarcode"), s("cbBarcodeField"),
                          s("udBarcodeWidth"), s("qt_spinbox_lineedit"), s("bbnNext"), s("bbnPrev"),
                          s("bbnCancel"), s("bbnHelp")}},
        Case{"print options", &three,
              QStringList{s("udStartLabel"), s("qt_spinbox_lineedit"), s("udCopies"),
                          s("qt_spinbox_lineedit"), s("udEach"), s("qt_spinbox_lineedit"),
                          s("cbBorders"), s("cbPrintAll"), s("edStart"), s("edEnd"), s("bbnPreview"),
                          s("bbnPrint"), s("bbnPrev"), s("bbnCancel"), s("bbnHelp")}},
        Case{"sample print set-up", &sample,
              QStringList{s("udStartLabel"), s("qt_spinbox_lineedit"), s("udCopies"),
                          s("qt_spinbox_lineedit"), s("udEach"), s("qt_spinbox_lineedit"),
                          s("cbBorders"), s("rbAll"), s("rbPrinted"), s("rbUnprinted"), s("bbnPick"),
                          s("bbnPreview"), s("bbnPrint"), s("bbnPrev"), s("bbnCancel"), s("bbnHelp")}},
        Case{"presets", &presets,
              QStringList{s("edName"), s("lbPresets"), s("bbnLoad"), s("bbnSave"), s("bbnDelete"),
                          s("bbnCancel"), s("bbnHelp"), s("bbnSetDefault"), s("bbnRestore")}},
        Case{"range pick", &pick,
              QStringList{s("edFind"), s("bbnFind"), s("rbFindITEM"), s("rbOrderITEM"), s("rbFindDESC"),
                          s("rbOrderDESC"), s("cbDescending"), s("grdResults"), s("bbnOK"),
                          s("bbnCancel")}}};
    for (const Case &c : cases)
        EXPECT_EQ(test::tabOrder(*c.widget), c.order) << c.form;
}

} // namespace
