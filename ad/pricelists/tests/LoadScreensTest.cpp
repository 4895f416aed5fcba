// Each load dialog as its user first sees it, rendered offscreen to a PNG
// file for a person to look at (ZARN_TEST_ARTIFACTS, else the test
// artifacts folder), and what its widgets show then.
#include "LoadFixture.h"

#include "zarn/ad/PriceListForms.h"
#include "zarn/test/Artifacts.h"

#include <QCheckBox>
#include <QCompleter>
#include <QStringListModel>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace zarn;
using namespace zarn::ad;
using namespace zarn::loadtest;

namespace {

// The window has to be shown and its pending events run before the grab, so that the picture holds
// the widgets as laid out. The name needs its extension, because QImage::save picks the file
// format from it. A null image, a width of 300 or less or a failed write marks the test as failed
// but lets it go on, since these are EXPECT checks.
void shoot(QWidget &w, const char *name)
{
    w.show();
    QCoreApplication::processEvents();
    const QImage image = w.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300) << name;
    EXPECT_TRUE(image.save(test::artifactDir() + QLatin1Char('/') + s(name))) << name;
    w.hide();
}

class LoadScreens : public LoadFixture {};

TEST_F(LoadScreens, EveryLoadDialogOpensWithItsCaptionsAndIsRendered)
{
    // P-SHOT has a real description and P-SHOT2 has none. Both count in the (2) of the Prepare
    // Items title, and the missing one decides which row comes first there.
    addItem("P-SHOT", "Shot Twist 4m Grey", s("SHOT TWIST"));
    addItem("P-SHOT2", "Shot Loop 4m Sand", QVariant());
    {
        TfrmPriceLists w(dm->MainCon());
        EXPECT_EQ(w.windowTitle(), s("Excel Price Lists"));
        EXPECT_EQ(w.bbnDoit->text(), s("Do It"));
        EXPECT_FALSE(w.bbnDoit->isEnabled());
        w.SetVendor(s("9101"));
        EXPECT_EQ(w.lblCompany->text(), s("Loom Test Mills"));
        shoot(w, "load-price-lists.png");
    }
    {
        TfrmPrerp w(dm->MainCon());
        w.SetVendor(s("9101"));
        w.edUSERTEXT->setText(s("4m"));
        EXPECT_EQ(w.windowTitle(), s("Prepare Items (2)"));
        EXPECT_EQ(w.dbgItems->horizontalHeaderItem(2)->text(), LoadZarnResString(3090));
        // By code alone P-SHOT would come before P-SHOT2, so this row shows that the missing real
        // description weighs more than the code.
        EXPECT_EQ(w.dbgItems->item(0, 0)->text(), s("P-SHOT2")) << "no real description sorts first";
        shoot(w, "load-prepare-items.png");
    }
    {
        TfrmNewItem w(*dm);
        EXPECT_EQ(w.windowTitle(), s("New Items"));
        EXPECT_EQ(w.edit(s("DESC_A"))->text(), s("Standard"));
        EXPECT_TRUE(w.ckbInventory->isChecked());
        EXPECT_TRUE(w.ckbMakeSample->isChecked());
        // The class look-up offers the shop's classes.
        const QString firstClass = value(s("SELECT MIN(CLASS) FROM ITEMCLASS")).toString().trimmed();
        ASSERT_FALSE(firstClass.isEmpty());
        // The completer and its model are used through pointers just below, so these checks must
        // end the test rather than let it run on with null.
        ASSERT_TRUE(w.edit(s("CLASS"))->completer());
        auto *codes = qobject_cast<QStringListModel *>(w.edit(s("CLASS"))->completer()->model());
        ASSERT_TRUE(codes);
        EXPECT_TRUE(codes->stringList().contains(firstClass));
        shoot(w, "load-new-items.png");
    }
    {
        TfrmLoadOpeningStock w(*dm);
        EXPECT_EQ(w.windowTitle(), s("Load Stock"));
        EXPECT_EQ(w.bbnImport->text(), LoadZarnResString(2158));
        EXPECT_FALSE(w.bbnPost->isEnabled()) << "nothing staged";
        shoot(w, "load-opening-stock.png");
    }
    {
        TfrmPriceListDiscontList w(dm->MainCon(), {{item("P-SHOT"), s("Shot Twist 4m Grey"), false},
                                                   {item("P-SHOT2"), s("Shot Loop 4m Sand"), false}});
        EXPECT_TRUE(w.lblInfo->text().startsWith(s("The following Items where not found on the price list.")));
        EXPECT_FALSE(w.bbnOK->isEnabled());
        // The toggle comes after the check that OK is off and before the picture, so the PNG shows
        // the list with row 0 toggled.
        w.Toggle(0);
        shoot(w, "load-items-to-discontinue.png");
    }
}

// The demo shop's own data: the mill's products carry the real descriptions
// its price list is matched by.
TEST_F(LoadScreens, TheDemoMillsPriceListFitsItsProducts)
{
    tools::AddDemoPriceLists(con(), made.tempDir(), QDate::currentDate());
    const PriceListOutcome out = RunPriceListLoad(con(), s("2001"), path(tools::kDemoPriceListFile));
    EXPECT_EQ(out.rows, 9);
    // Of 9 rows 8 update a product, which leaves one row without a match. The single candidate is
    // the reverse case: a product of the mill that was not found on the list.
    EXPECT_EQ(out.updated, 8);
    ASSERT_EQ(out.candidates.size(), 1);
    EXPECT_EQ(out.candidates.first().item, item("BERBER-STONE"));
    EXPECT_EQ(cellText(path(tools::kDemoPriceListFile), 11, 2), QString()) << "the new product matched nothing";
}

} // namespace
