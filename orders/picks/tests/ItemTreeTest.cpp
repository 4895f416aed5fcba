// The item tree: lazy levels, filters, search and the walk to a hit.

#include "OutputFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/orders/ItemTree.h"

#include <QTreeWidget>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Matches by prefix and case, and the first match in child order wins. "ASPEN" therefore finds a
// node whose text goes on after the code. The node passed in must not be null.
QTreeWidgetItem *child(QTreeWidgetItem *node, const QString &text)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0).startsWith(text))
            return node->child(i);
    return nullptr;
}

// Direct children in display order, so comparing with a QStringList checks order as well as
// content.
QStringList texts(QTreeWidgetItem *node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// Opens category/class/subclass/letter/family/colour by their texts.
QTreeWidgetItem *open(QTreeWidgetItem *root, const QStringList &path)
{
    QTreeWidgetItem *node = root;
    for (const QString &t : path) {
        node = child(node, t);
        if (!node)
            return nullptr;
        // Expanding is what reads the next level, so it has to come before the next lookup. The
        // last node is expanded too, which lets callers count its children.
        node->setExpanded(true);
    }
    return node;
}

// Gives 0 when nothing is thrown. An exception of another type passes through and fails the test.
int errorNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class ItemTreeTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        insert("ItemCat", {{"CatID", "FLR"}, {"Descript", "Flooring"}});
        insert("ITEMCLASS", {{"CLASS", "CPT"}, {"CLASSDESC", "Carpet"}});
        insert("ITEMCLASS", {{"CLASS", "VIN"}, {"CLASSDESC", "Vinyl"}});
        insert("SUBCLASS", {{"SUBCLASS", "WOL"}, {"CLASSDESC", "Wool"}});
        // With no overrides an item lands under Carpet, Wool, A, ASPEN, OAT. The rows below change
        // just the fields that move them elsewhere.
        item("ASPEN", itProduct, 0);
        item("R-ASPEN-1", itRollStock, 12, {{"PARENTITEM", code("ASPEN")}, {"SUPPLYLOT", "DL1"}});
        item("R-ASPEN-0", itRollStock, 0, {{"PARENTITEM", code("ASPEN")}});
        // The apostrophe in the code is there for the search test.
        item("BLUE'S", itProduct, 3, {{"CLASS", "VIN"}, {"SORTKEY", "BAY"}, {"SORTCOLOUR", "BLUE"}});
        item("NOFAM", itProduct, 2, {{"CLASS", "VIN"}, {"SORTKEY", QVariant()}, {"SORTCOLOUR", QVariant()}});
        // Zero stock with a null DISCONTD, alone under the colour GREY so that a test can count
        // it.
        item("OLD", itProduct, 0, {{"DISCONTD", QVariant()}, {"SORTCOLOUR", "GREY"}});
    }
    // The tree gets a bare pointer to the view, which the fixture owns. Call this once per test: a
    // second call destroys the widget the first tree was given.
    std::unique_ptr<TdmItemTree> tree(const TItemTypes &types)
    {
        view = std::make_unique<QTreeWidget>();
        return std::make_unique<TdmItemTree>(con, view.get(), types, false, QString());
    }
    std::unique_ptr<QTreeWidget> view;
};

TEST_F(ItemTreeTest, BuildsTheTopTwoLevelsAndReadsDeeperLevelsOnExpansion)
{
    auto t = tree({itProduct, itRollStock});
    ASSERT_EQ(t->Root()->childCount(), 1);
    QTreeWidgetItem *cat = t->Root()->child(0);
    EXPECT_EQ(cat->text(0), "Flooring");
    EXPECT_EQ(texts(cat), (QStringList{"Carpet", "Vinyl"}));
    // Must be checked before open() below, which expands Carpet and so loads it.
    EXPECT_TRUE(TLazyTree::IsUnloaded(cat->child(0)));
    QTreeWidgetItem *colour = open(t->Root(), {"Flooring", "Carpet", "Wool", "A", "ASPEN", "OAT"});
    ASSERT_TRUE(colour);
    // The lots sit under their product; the lot on 0 is hidden.
    ASSERT_EQ(colour->childCount(), 1);
    EXPECT_TRUE(colour->child(0)->text(0).startsWith("ASPEN - "));
    EXPECT_EQ(texts(colour->child(0)), (QStringList{"R-ASPEN-1 - Qty : 12.00 Dye # DL1"}));
}

TEST_F(ItemTreeTest, ExpandingASecondClassCollapsesTheFirst)
{
    auto t = tree({itProduct});
    QTreeWidgetItem *cat = t->Root()->child(0);
    cat->setExpanded(true);
    QTreeWidgetItem *carpet = child(cat, "Carpet");
    QTreeWidgetItem *vinyl = child(cat, "Vinyl");
    carpet->setExpanded(true);
    // Opened so the test can see the collapse reach below the class. Qt by itself keeps a child's
    // expanded state when its parent closes.
    child(carpet, "Wool")->setExpanded(true);
    vinyl->setExpanded(true);
    EXPECT_FALSE(carpet->isExpanded());
    EXPECT_FALSE(child(carpet, "Wool")->isExpanded());
    EXPECT_EQ(t->Remembered(inkClass), vinyl);
    // Opening a class already read does not change the one remembered.
    carpet->setExpanded(true);
    EXPECT_FALSE(vinyl->isExpanded());
    EXPECT_EQ(t->Remembered(inkClass), vinyl);
}

TEST_F(ItemTreeTest, ZeroStockLotsAreHiddenButProductsOnZeroShown)
{
    auto t = tree({itProduct, itRollStock});
    QTreeWidgetItem *colour = open(t->Root(), {"Flooring", "Carpet", "Wool", "A", "ASPEN", "GREY"});
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->childCount(), 1) << "a product on 0 that is discontinued-null still shows";
    t->SetShowZeroStock(true);
    colour = open(t->Root(), {"Flooring", "Carpet", "Wool", "A", "ASPEN", "OAT"});
    // Both lots now show under the product: R-ASPEN-1 with 12 and R-ASPEN-0 with 0.
    EXPECT_EQ(texts(colour->child(0)).size(), 2);
}

TEST_F(ItemTreeTest, LotsSitUnderTheColourWithoutProductsInTheSet)
{
    // With no product level to hold them, the lots move up one level. The lot on 0 stays hidden
    // here too.
    auto t = tree({itRollStock});
    QTreeWidgetItem *colour = open(t->Root(), {"Flooring", "Carpet", "Wool", "A", "ASPEN", "OAT"});
    ASSERT_TRUE(colour);
    EXPECT_EQ(texts(colour), (QStringList{"R-ASPEN-1 - Qty : 12.00 Dye # DL1"}));
}

TEST_F(ItemTreeTest, SearchWalksTheTreeOpenAndFindsTextsWithQuotes)
{
    auto t = tree({itProduct, itRollStock});
    // Lower-case text finds BLUE'S, so the match ignores case.
    EXPECT_TRUE(t->Search("blue'", 0, 0, true));
    ASSERT_TRUE(t->Selected());
    EXPECT_EQ(t->Selected()->Key, code("BLUE'S"));
    // Items with a blank family are reached under the letter NS.
    EXPECT_TRUE(t->Search("NOFAM", 0, 0, true));
    EXPECT_EQ(t->Selected()->Key, code("NOFAM"));
    EXPECT_FALSE(t->Search("nothing like it", 0, 1, true));
}

TEST_F(ItemTreeTest, FindNextFamilyPastTheLastFamilyClosesTheSearch)
{
    auto t = tree({itProduct, itRollStock});
    ASSERT_TRUE(t->Search("R-ASPEN", 0, 0, true));
    // Both R-ASPEN lots belong to the family ASPEN, so there is no further family to go to. The
    // error also ends the search, which is why FindNext then gives 6143 instead of 6144.
    EXPECT_EQ(errorNumber([&] { t->FindNextFamily(); }), 6144);
    EXPECT_FALSE(t->SearchOpen());
    EXPECT_EQ(errorNumber([&] { t->FindNext(); }), 6143);
}

TEST_F(ItemTreeTest, ASearchInTheCurrentCategoryNeedsOne)
{
    auto t = tree({itProduct});
    EXPECT_EQ(errorNumber([&] { t->Search("ASPEN", 0, 0, false); }), 6141);
    // FindCategoryNode takes the category from the view's current item, so that is set first. The
    // same search that raised 6141 then succeeds.
    view->setCurrentItem(t->Root()->child(0));
    t->FindCategoryNode();
    EXPECT_TRUE(t->Search("ASPEN", 0, 0, false));
}

TEST_F(ItemTreeTest, AnEmptyTypeSetSelectsEveryTypeInLevelsSearchAndLocate)
{
    auto t = tree({});
    QTreeWidgetItem *colour = open(t->Root(), {"Flooring", "Carpet", "Wool", "A", "ASPEN", "OAT"});
    ASSERT_TRUE(colour);
    // The one child is the product, with its lot beneath it, as when both types are named.
    EXPECT_EQ(colour->childCount(), 1);
    // A lot here and a product in the next check, so both kinds are covered.
    EXPECT_TRUE(t->Search("R-ASPEN-1", 0, 0, true));
    EXPECT_TRUE(t->LocateItem("nofam"));
}
