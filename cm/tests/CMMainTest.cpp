// The Contact Management main window for users of given levels and rights.

#include "zarn/test/ShopDataset.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CMMain.h"
#include "zarn/test/TestDataset.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace zarn;

namespace {

class CMMainFixture : public ::testing::Test {
protected:
    CMMainFixture() { dm = TdmSys::Create(made.path()); }
    ~CMMainFixture() override
    {
        SetCurrentModuleUser({});
        cm::SetCardOpener({});
    }

    db::Connection &con() { return *dm->MainCon(); }

    // A user of `level` in a group of his own holding `cm` of module CM and
    // `common` of the common rights (QX).
    void addUser(const QString &name, QChar level, const QList<int> &cm, const QList<int> &common = {})
    {
        const qint64 group = 200 + ++groups_;
        con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES (:N, :L, :D, 'E1')"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("L"), QString(level)}, {QStringLiteral("D"), name}});
        con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, :G)"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("G"), group}});
        const auto add = [&](const char *module, const QList<int> &menus) {
            for (int menu : menus)
                con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES (:M, :N, :G)"),
                              {{QStringLiteral("M"), QLatin1String(module)}, {QStringLiteral("N"), menu}, {QStringLiteral("G"), group}});
        };
        add("CM", cm);
        add("QX", common);
        levels_.insert(name, level);
    }

    std::unique_ptr<cm::TfrmCMMain> start(const QString &name)
    {
        SetCurrentModuleUser({name, name, QStringLiteral("E1"), levels_.value(name)});
        auto w = std::make_unique<cm::TfrmCMMain>();
        w->ApplyRights();
        return w;
    }

    static bool on(const cm::TfrmCMMain &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }
    static bool checked(const cm::TfrmCMMain &w, const char *name) { return w.action(QLatin1String(name))->isChecked(); }

    static QList<int> allMenus()
    {
        QList<int> menus;
        for (int i = 1; i < 40; ++i)
            menus << i;
        return menus;
    }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;

private:
    int groups_ = 0;
    QHash<QString, QChar> levels_;
};

TEST_F(CMMainFixture, OnlyLevelNineMayChangeTheMarginsFlag)
{
    addUser(QStringLiteral("NINE"), QLatin1Char('9'), allMenus());
    addUser(QStringLiteral("EIGHT"), QLatin1Char('8'), allMenus());
    const auto nine = start(QStringLiteral("NINE"));
    EXPECT_TRUE(on(*nine, "mnuUseMargins"));
    const auto eight = start(QStringLiteral("EIGHT"));
    EXPECT_FALSE(on(*eight, "mnuUseMargins"));
    EXPECT_EQ(eight->action(QStringLiteral("mnuUseMargins"))->text(), QStringLiteral("Use &Margins for Cost+ Pricing"));
}

TEST_F(CMMainFixture, CommonRightsSetTheOptionFlags)
{
    struct Case {
        QList<int> common;
        bool trueCost, margins;
    };
    const Case cases[] = {{{}, false, true}, {{51}, false, false}, {{4}, true, true}, {{4, 51}, true, false}};
    int n = 0;
    for (const Case &c : cases) {
        const QString name = QStringLiteral("U%1").arg(++n);
        addUser(name, QLatin1Char('9'), allMenus(), c.common);
        const auto w = start(name);
        EXPECT_EQ(checked(*w, "mnuTrueCost"), c.trueCost) << n;
        EXPECT_EQ(checked(*w, "mnuUseMargins"), c.margins) << n;
        EXPECT_FALSE(on(*w, "mnuTrueCost")) << n;
        EXPECT_EQ(w->UseMarginsForCostPlus(), c.margins) << n;
    }
}

TEST_F(CMMainFixture, AnOpenCustomerCardDisablesOnlyTheCustomerCommands)
{
    addUser(QStringLiteral("NINE"), QLatin1Char('9'), allMenus());
    cm::SetCardOpener([](QWidget *, bool isCustomer) {
        auto *card = new QLabel(isCustomer ? QStringLiteral("customers") : QStringLiteral("prospects"));
        return card;
    });
    const auto w = start(QStringLiteral("NINE"));
    ASSERT_TRUE(on(*w, "smnuCustomers"));
    ASSERT_TRUE(on(*w, "sbCust"));
    w->action(QStringLiteral("smnuCustomers"))->trigger();
    ASSERT_NE(w->CustomerCard(), nullptr);
    EXPECT_FALSE(on(*w, "smnuCustomers"));
    EXPECT_FALSE(on(*w, "sbCust"));
    EXPECT_TRUE(on(*w, "smnuProspects"));
    EXPECT_TRUE(on(*w, "sbProsp"));
    EXPECT_EQ(w->ProspectCard(), nullptr);
    if (!qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) {
        w->resize(900, 560);
        w->show();
        w->grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QStringLiteral("/cm-main.png"));
    }
    delete w->CustomerCard();
    EXPECT_TRUE(on(*w, "smnuCustomers"));
    EXPECT_TRUE(on(*w, "sbCust"));
}

// The editor opened from a card closes by its own OK: its window goes with
// it, as in Order Entry, and it is shown centred in the free client area.
TEST_F(CMMainFixture, AnEditorClosedByItsOwnOKTakesItsWindowAlong)
{
    addUser(QStringLiteral("NINE"), QLatin1Char('9'), allMenus());
    const auto w = start(QStringLiteral("NINE"));
    w->resize(1000, 700);
    w->show();
    auto *editor = new QLabel(QStringLiteral("editor"));
    editor->resize(300, 200);
    w->EditorCreated(editor);
    w->ShowEditorWindow(editor);
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);
    const QMdiSubWindow *child = w->mdiArea()->subWindowList().first();
    const QSize area = w->mdiArea()->viewport()->size();
    EXPECT_NEAR(child->x(), (area.width() - child->width()) / 2, 1);
    EXPECT_NEAR(child->y(), (area.height() - child->height()) / 2, 1);
    delete editor; // what the editor's OK does
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(w->OpenEditor(), nullptr);
}

TEST_F(CMMainFixture, RightsAndRegisteredRoutinesDecideTheMenus)
{
    addUser(QStringLiteral("SOME"), QLatin1Char('5'), {1, 2, 3, 5});
    const auto w = start(QStringLiteral("SOME"));
    // Not yet built: disabled whatever the rights.
    EXPECT_FALSE(on(*w, "mniDispatchGoods"));
    EXPECT_FALSE(on(*w, "mnuRptCustRpt"));
    RegisterShellRoutine(QStringLiteral("ShowDispatchOrderedItems"), std::function<void()>([] {}));
    RegisterShellRoutine(QStringLiteral("ShowSalesItemQuery"), std::function<void()>([] {}));
    w->RefreshCommands();
    EXPECT_TRUE(on(*w, "mniDispatchGoods"));
    EXPECT_TRUE(on(*w, "sbDispatch"));
    EXPECT_FALSE(on(*w, "mnuQuery")); // right 7 not held
    EXPECT_FALSE(on(*w, "sbSaleQuery"));
    UnregisterShellRoutine(QStringLiteral("ShowDispatchOrderedItems"));
    UnregisterShellRoutine(QStringLiteral("ShowSalesItemQuery"));
    EXPECT_EQ(w->UserName(), QStringLiteral("SOME"));
    EXPECT_EQ(w->Entity, QStringLiteral("E1"));
}

} // namespace
