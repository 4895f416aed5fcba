/*
 * Checks that the rights stored in LEVELS and LISTS decide what a user may do, by two routes.
 * CheckRights answers for one user and one menu number and takes no connection, so a data module
 * on the dataset has to be alive while it runs. TKvoSecMenu is given its own connection and module
 * and switches the numbered items of a window. The tests write their grants through the dataset's
 * connection first and then let the code under test read them; on either route a query that cannot
 * run must end in refusal.
 */
#include "SysTestData.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/SecMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarn;
using systest::SysDataset;

TEST(CheckRights, QuotesInTheUserNameGetTheRightAnswer)
{
    SysDataset data;
    systest::grant(*data.con, QStringLiteral("O'BRIEN"), 1, QStringLiteral("QX"), {4, 14});
    systest::grant(*data.con, QStringLiteral("SMITH"), 2, QStringLiteral("OE"), {4});
    auto dm = TdmSys::Create(data.ds.path());

    struct Case {
        const char *user;
        int menu;
        bool granted;
    };
    // Names match whole and without regard to case: "o'brien" finds O'BRIEN, "O'BRIE" does not.
    // The quotes must reach the query as part of the name, so the last user is an unknown name and
    // not a condition that is true for every row.
    for (const Case &c : {Case{"O'BRIEN", 14, true}, Case{"o'brien", 4, true}, Case{"O'BRIEN", 5, false},
                          Case{"O'BRIE", 14, false}, Case{"SMITH", 4, false}, // OE rights are not common rights
                          Case{"X' OR '1'='1", 14, false}})
        EXPECT_EQ(CheckRights(QString::fromUtf8(c.user), c.menu), c.granted) << c.user << ' ' << c.menu;
}

TEST(CheckRights, AFailingQueryGrantsNothing)
{
    SysDataset data;
    systest::grant(*data.con, QStringLiteral("SMITH"), 1, QStringLiteral("QX"), {4});
    auto dm = TdmSys::Create(data.ds.path());
    // The right to menu 4 was granted above, so the refusal can come only from the query failing,
    // not from a missing row.
    data.con->execute(QStringLiteral("DROP TABLE LISTS"));
    EXPECT_FALSE(CheckRights(QStringLiteral("SMITH"), 4));
}

TEST(CheckRights, OneRightOfManyIsAnsweredByReadingThatRightAlone)
{
    SysDataset data;
    QList<int> many;
    for (int menu = 1; menu <= 200; ++menu)
        many << menu;
    systest::grant(*data.con, QStringLiteral("MANAGER"), 1, QStringLiteral("QX"), many);
    auto dm = TdmSys::Create(data.ds.path());
    db::Connection &con = *dm->MainCon();
    for (const auto &[menu, granted] : {std::pair{150, true}, std::pair{201, false}}) {
        // rowsRead is a running count, so the cost of one call is a difference. Menu 150 may read
        // its one row and 201, one past the last grant, none; loading the whole list would show as
        // 200.
        const quint64 before = con.rowsRead();
        EXPECT_EQ(CheckRights(QStringLiteral("MANAGER"), menu), granted) << menu;
        EXPECT_LE(con.rowsRead() - before, 1u) << menu;
    }
}

class SecMenuTest : public ::testing::Test {
protected:
    // The numbers go on the items before the TKvoSecMenu is made, and it has its connection and
    // module before a test applies rights. The module is given as "oe" while the grants hold "OE",
    // so the match must ignore case.
    void SetUp() override
    {
        QMenu *general = window.menuBar()->addMenu(QStringLiteral("&General"));
        SetMenuNumber(general, 1);
        customers = general->addAction(QStringLiteral("Customers")); // no number: follows its menu
        invoices = window.menuBar()->addAction(QStringLiteral("Invoices"));
        SetMenuNumber(invoices, 2);
        help = window.menuBar()->addAction(QStringLiteral("Help"));
        // An item numbered -1 stands outside the rights: Help stays enabled even for a user with
        // no grants and after a failed query.
        SetMenuNumber(help, -1);
        button = new QPushButton(QStringLiteral("Post"), &window);
        SetMenuNumber(button, 3);
        generalAction = general->menuAction();

        systest::grant(*data.con, QStringLiteral("SMITH"), 1, QStringLiteral("OE"), {1, 3});
        systest::grant(*data.con, QStringLiteral("SMITH"), 2, QStringLiteral("CM"), {2});
        secMenu = new TKvoSecMenu(&window);
        secMenu->setConnection(data.con);
        secMenu->setModule(QStringLiteral("oe"));
    }

    SysDataset data;
    QMainWindow window;
    QAction *generalAction = nullptr, *customers = nullptr, *invoices = nullptr, *help = nullptr;
    QPushButton *button = nullptr;
    TKvoSecMenu *secMenu = nullptr;
};

TEST_F(SecMenuTest, EnablesWhatTheUsersGroupsHoldForTheModule)
{
    secMenu->ApplyRights(QStringLiteral("smith"));
    EXPECT_TRUE(generalAction->isEnabled());
    EXPECT_TRUE(customers->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(invoices->isEnabled()); // granted for another module only
    EXPECT_TRUE(help->isEnabled());
    EXPECT_TRUE(secMenu->IsGranted(3));
    EXPECT_FALSE(secMenu->IsAllowed(invoices));
}

TEST_F(SecMenuTest, ADeniedItemStaysDisabledWhenCodeEnablesIt)
{
    secMenu->ApplyRights(QStringLiteral("NOBODY"));
    EXPECT_FALSE(generalAction->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    // No event loop runs between enabling and checking, so the refusal has to be restored within
    // the setEnabled call itself.
    generalAction->setEnabled(true);
    button->setEnabled(true);
    EXPECT_FALSE(generalAction->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(help->isEnabled());

    // Opens number 1 for a user without any grant in the tables, which hands the General menu back
    // to the program's own switching.
    secMenu->CanAccessTag(1);
    EXPECT_TRUE(generalAction->isEnabled());
    generalAction->setEnabled(false); // a granted item is the program's to switch
    generalAction->setEnabled(true);
    EXPECT_TRUE(generalAction->isEnabled());
}

TEST_F(SecMenuTest, ReApplyingWithdrawsEarlierGrants)
{
    secMenu->ApplyRights(QStringLiteral("SMITH"));
    data.con->execute(QStringLiteral("DELETE FROM LISTS WHERE MENU = 3"));
    secMenu->ApplyRights(QStringLiteral("SMITH"));
    EXPECT_TRUE(generalAction->isEnabled());
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(SecMenuTest, AFailingRightsQueryLeavesNumberedItemsDisabled)
{
    // The items were enabled when the window was built, so finding them disabled after the throw
    // shows that ApplyRights does not leave the earlier state standing when its query fails.
    data.con->execute(QStringLiteral("DROP TABLE LEVELS"));
    EXPECT_ANY_THROW(secMenu->ApplyRights(QStringLiteral("SMITH")));
    EXPECT_FALSE(generalAction->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(help->isEnabled());
}
