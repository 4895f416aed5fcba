// The demo shop's item made through the item file's save, as the dataset
// command writes it, and as Order Entry's item tree shows it.

#include "ItemFixture.h"

#include "DemoItemFile.h"
#include "zarn/orders/ItemTree.h"

#include <QTreeWidget>

namespace zarn::ad::test {
namespace {

class ItemDemoTest : public ItemFixture {};

// Reads the demo product and its roll back as stored rows, then finds both again through the order
// tree. The SQL part comes first because its item numbers are what the tree is asked for.
TEST_F(ItemDemoTest, TheDemoProductIsNumberedByTheSaveUnderItsTemplateWithARollBeneathIt)
{
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT \"DESC\" FROM ItemTmpl WHERE TEMPLATE = :T"),
                           {{QStringLiteral("T"), QLatin1String(tools::kDemoTemplateName)}})
                  .toString(),
              QStringLiteral("<%FAMILY%> <%COLOUR%>"));
    const QVariantList product = con().row(QStringLiteral("SELECT ITEM, TYPE, SORTKEY, SORTCOLOUR FROM ITEM WHERE \"DESC\" = "
                                                          "'Berber Sand' AND TYPE = 0"));
    // con().row gives no four values when the product is missing, so the test stops here before
    // product[0] to product[3] are indexed.
    ASSERT_EQ(product.size(), 4);
    const QString number = product[0].toString();
    bool digits = false;
    number.trimmed().toLongLong(&digits);
    EXPECT_TRUE(digits) << "numbered from the item counter: " << number.toStdString();
    // The stored key is 15 wide with any padding counted. That is why it goes untrimmed into the
    // ItemFactors and PARENTITEM lookups and trimmed into the digit check and LocateItem.
    EXPECT_EQ(number.size(), 15);
    EXPECT_EQ(product[2].toString(), QStringLiteral("BERBER"));
    EXPECT_EQ(product[3].toString(), QStringLiteral("SAND"));
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT Descript FROM ItemFactors WHERE Item = :I"), {{QStringLiteral("I"), number}})
                  .toString(),
              QStringLiteral("Default"));
    const QVariantList roll = con().row(QStringLiteral("SELECT ITEM, ONHAND, \"DESC\" FROM ITEM WHERE PARENTITEM = :I AND TYPE = 1"),
                                        {{QStringLiteral("I"), number}});
    ASSERT_EQ(roll.size(), 3);
    EXPECT_TRUE(roll[0].toString().trimmed().startsWith(QLatin1Char('R')));
    EXPECT_EQ(roll[1].toDouble(), 30.0);
    EXPECT_EQ(roll[2].toString(), QStringLiteral("Berber Sand"));

    // Order Entry's item tree finds the product under its number and the
    // roll beneath it.
    QTreeWidget view;
    orders::TdmItemTree tree(sys->MainCon(), &view, ITAll, false, QString());
    ASSERT_TRUE(tree.LocateItem(number.trimmed()));
    // Each LocateItem moves the view's current item, so the product's node is kept before the roll
    // is located. The pointer comparison at the end needs that node to be still in the tree.
    QTreeWidgetItem *productNode = view.currentItem();
    ASSERT_TRUE(productNode);
    EXPECT_TRUE(productNode->text(0).contains(QLatin1String("Berber Sand"))) << productNode->text(0).toStdString();
    ASSERT_TRUE(tree.LocateItem(roll[0].toString().trimmed()));
    ASSERT_TRUE(view.currentItem());
    EXPECT_EQ(view.currentItem()->parent(), productNode);
}

} // namespace
} // namespace zarn::ad::test
