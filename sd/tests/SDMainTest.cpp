// The Scheduler's main window in the test's own process, on the demo shop:
// the one schedule editor and what the user's rights leave on.
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/sd/SDMain.h"
#include "zarn/sd/SDRoutines.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class SDMain : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = ds.connect();
        sys = TdmSys::Create(ds.path());
        sd::InstallSDRoutines();
    }
    void TearDown() override
    {
        SetCurrentModuleUser({});
        sys.reset();
    }
    // A user in a group of his own holding `rights` of module SD.
    void addUser(const QString &name, const QList<int> &rights)
    {
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES (:N, '5', :N, 'E7')"),
                     {{QStringLiteral("N"), name}});
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, 777)"),
                     {{QStringLiteral("N"), name}});
        for (int r : rights)
            con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('SD', :M, 777)"),
                         {{QStringLiteral("M"), r}});
    }
    test::ShopDataset ds{test::ShopDataset::Kind::Shop};
    db::ConnectionPtr con;
    std::unique_ptr<TdmSys> sys;
};

TEST_F(SDMain, AnOpenScheduleEditorTurnsSchedulerOffAndClosingItTurnsItOnAsTheRightsAllow)
{
    const struct {
        const char *user;
        QList<int> rights;
        bool schedulerAfter;
    } cases[] = {
        {"PLANNER", {3, 5, 8}, true},
        {"VIEWER", {3, 8}, false},
    };
    for (const auto &c : cases) {
        addUser(QLatin1String(c.user), c.rights);
        SetCurrentModuleUser({QString::fromLatin1(c.user).toLower(), QLatin1String(c.user), QStringLiteral("E7"),
                              QLatin1Char('5')});
        auto w = std::make_unique<sd::TfrmSDMain>();
        w->ApplyRights();
        EXPECT_EQ(w->UserEntity, QStringLiteral("E7"));
        EXPECT_EQ(w->action(QStringLiteral("mniToolsHistory"))->isEnabled(), true) << c.user;
        EXPECT_FALSE(w->action(QStringLiteral("mniWeekView"))->isEnabled()) << "a later window";
        w->resize(900, 600);
        w->show();
        // Opened by its command where the rights allow it, as a user or a
        // script's `do` fires it; the window's own enabling turns the command
        // and its button off, with no refresh asked for.
        QAction *scheduler = w->action(QStringLiteral("mniScheduler"));
        ASSERT_EQ(scheduler->isEnabled(), c.schedulerAfter) << c.user;
        if (scheduler->isEnabled())
            scheduler->trigger();
        else
            sd::OpenScheduleEditor(*w);
        auto *e = w->findChild<scheduling::TfrmEditVendMdi *>();
        ASSERT_NE(e, nullptr) << c.user;
        EXPECT_FALSE(w->action(QStringLiteral("mniScheduler"))->isEnabled()) << c.user;
        EXPECT_FALSE(w->action(QStringLiteral("btnEditVend"))->isEnabled()) << c.user;
        EXPECT_GT(e->dbgVend->rowCount(), 0);
        if (c.schedulerAfter) {
            ASSERT_TRUE(w->grab().save(test::artifactDir() + QStringLiteral("/scheduler-main.png")));
        }
        static_cast<QWidget *>(e)->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w->action(QStringLiteral("mniScheduler"))->isEnabled(), c.schedulerAfter) << c.user;
        EXPECT_EQ(w->action(QStringLiteral("btnEditVend"))->isEnabled(), c.schedulerAfter) << c.user;
        con->execute(QStringLiteral("DELETE FROM LISTS WHERE \"GROUP\" = 777"));
        con->execute(QStringLiteral("DELETE FROM LEVELS WHERE \"GROUP\" = 777"));
    }
}

} // namespace
