// The "Quick Calc" window: what a user without the cost right sees, the
// choice lock while lines exist, and the commands of an empty list.
#include "zarn/cm/QuickCalcForm.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace zarn;

class QuickCalcForm : public ::testing::Test {
protected:
    QuickCalcForm() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE, PRICE_A) VALUES (:I, 'Wool loop', 4, 25, 25)"),
                     {{QStringLiteral("I"), RightJustify(QStringLiteral("WOOL"), 15)}});
    }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(QuickCalcForm, WithoutTheCostRightNoShowCostsAndLinesLockTheChoiceUntilTheLastIsDeleted)
{
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    EXPECT_FALSE(form.showCosts()->isVisibleTo(&form));
    EXPECT_FALSE(form.clearButton()->isEnabled());
    EXPECT_FALSE(form.printButton()->isEnabled());
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete"));
    EXPECT_TRUE(form.usePriceLevel()->isEnabled());

    db::Table &l = form.data().lines();
    l.append();
    l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("wool"));
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(form.deleteButton()->isEnabled());
    l.fieldByName(QStringLiteral("QTY")).setText(QStringLiteral("2"));
    l.post();
    for (QWidget *w : std::initializer_list<QWidget *>{form.usePriceLevel(), form.useCustomer(), form.priceLevel(), form.gstInc()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form.clearButton()->isEnabled());
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("50.00"));
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("quick-calc.png"))));

    form.deleteButton()->click();
    EXPECT_TRUE(l.isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{form.usePriceLevel(), form.useCustomer(), form.priceLevel(), form.gstInc()})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form.clearButton()->isEnabled());
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("0.00"));
}

TEST_F(QuickCalcForm, SwitchingToCustomerDisablesTheGridUntilACustomerIsChosen)
{
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, TAXINC, PRICE_CODE) VALUES ('  3001', 'Harbour Homes', TRUE, 'A')"));
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    EXPECT_TRUE(form.grid()->isEnabled());
    form.useCustomer()->setChecked(true);
    EXPECT_FALSE(form.grid()->isEnabled());
    EXPECT_TRUE(form.customer()->isVisibleTo(&form));
    form.data().header().fieldByName(QStringLiteral("ID")).setText(QStringLiteral("3001"));
    EXPECT_TRUE(form.grid()->isEnabled());
    EXPECT_TRUE(form.gstInc()->isChecked());
}
