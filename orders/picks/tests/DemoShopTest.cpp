// The pickers over the demo shop the dataset command writes.

#include "OutputFixture.h"

#include "DemoData.h"
#include "zarn/orders/ItemAvailability.h"
#include "zarn/orders/ItemTree.h"
#include "zarn/orders/ListItemPick.h"

#include <QTreeWidget>

using namespace zarn;
using namespace zarn::orders;

class DemoShopTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // Made for the day the pickers take as today: the special runs now.
        tools::fillDemoData(*con, QDate::currentDate());
    }
};

TEST_F(DemoShopTest, TheTreeGroupsTheCatalogueAndMarksTheReservedRoll)
{
    QTreeWidget view;
    TdmItemTree tree(con, &view, ITAll, false, QString());
    QStringList categories;
    for (int i = 0; i < tree.Root()->childCount(); ++i)
        categories << tree.Root()->child(i)->text(0);
    EXPECT_EQ(categories, (QStringList{"Flooring", "Overheads", "Services", "Window Furnishings"}));
    ASSERT_TRUE(tree.LocateItem("R-ASPEN-01"));
    EXPECT_TRUE(tree.Selected()->Reserved);
    EXPECT_TRUE(tree.Search("tasman", 1, 0, true));
}

TEST_F(DemoShopTest, TheListShowsTheRunningSpecialAndTheProductItsPurchaseOrder)
{
    TfrmListItemPick list(con, "ADMIN", "TASMAN-SLATE", QString(), ITAll, false, false, QString());
    EXPECT_EQ(list.qryList_->fieldByName("OV").asInteger(), 3);
    TAvailItem a;
    ASSERT_TRUE(a.Read(*con, code("ASPEN-OAT")));
    TItemAvailability avail(con, TOutputSettings::Read(*con));
    avail.Open(a);
    EXPECT_DOUBLE_EQ(avail.OnOrderTotal(), 30.0);
    EXPECT_DOUBLE_EQ(avail.StockTotal(), 30.0);
}
