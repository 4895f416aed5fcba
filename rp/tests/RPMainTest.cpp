// The Reports program's main window in the test's own process, on the demo
// shop: its report items as the user's rights leave them.
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/rp/RPMain.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Each case writes one user's rights to the database, makes that user current and builds a fresh
// window, so ApplyRights is judged on one set of rights at a time.
TEST(RPMain, TheReportsMenuOffersTheSurveyAndTheScheduleReportAsTheRightsAllow)
{
    test::ShopDataset ds{test::ShopDataset::Kind::Shop};
    db::ConnectionPtr con = ds.connect();
    auto sys = TdmSys::Create(ds.path());
    rp::InstallRPRoutines();
    // The rights are the item numbers of the RP menu map: 1 is the Reports menu, 2 the survey, 3
    // the schedule. CLERKNOM holds 2 and 3 but not 1, and both reports are expected disabled,
    // because an item also needs the right to its menu.
    const struct {
        const char *user;
        QList<int> rights;
        bool survey, schedule;
    } cases[] = {
        {"CLERKALL", {1, 2, 3}, true, true},
        {"CLERKSRV", {1, 2}, true, false},
        {"CLERKNOM", {2, 3}, false, false}, // the Reports menu itself not held
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        const QString user = QLatin1String(c.user);
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES (:N, '5', :N)"),
                     {{QStringLiteral("N"), user}});
        // Group 778 joins the two tables: LEVELS puts the user in it and LISTS gives it the RP
        // numbers.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, 778)"), {{QStringLiteral("N"), user}});
        for (int r : c.rights)
            con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('RP', :M, 778)"),
                         {{QStringLiteral("M"), r}});
        // Set before ApplyRights runs, which has to find this user's rights.
        SetCurrentModuleUser({user.toLower(), user, QString(), QLatin1Char('5')});
        std::unique_ptr<TModuleMainWindow> w(rp::NewRPMainWindow());
        w->ApplyRights();
        w->resize(640, 400);
        w->show();
        QAction *survey = w->action(QStringLiteral("mniSurveyReport"));
        QAction *schedule = w->action(QStringLiteral("mniScheduleReport"));
        ASSERT_TRUE(survey && schedule);
        EXPECT_EQ(survey->text(), QStringLiteral("Survey Report"));
        EXPECT_EQ(schedule->text(), QStringLiteral("Schedule Report"));
        QAction *exit = w->action(QStringLiteral("Exit1"));
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
        EXPECT_EQ(exit->isEnabled(), c.rights.contains(1)) << "Exit goes with its menu, as in every program";
        EXPECT_EQ(survey->isEnabled(), c.survey);
        EXPECT_EQ(schedule->isEnabled(), c.schedule);
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Reports"))) << w->windowTitle().toStdString();
        // Only CLERKALL gets here, so the saved pictures show the menu with both reports enabled.
        if (c.schedule) {
            QMenu *reports = w->menu(QStringLiteral("mnuReports"));
            ASSERT_TRUE(reports);
            reports->popup(w->mapToGlobal(QPoint(10, 30)));
            EXPECT_TRUE(w->grab().save(test::artifactDir() + QStringLiteral("/reports-main.png")));
            EXPECT_TRUE(reports->grab().save(test::artifactDir() + QStringLiteral("/reports-menu.png")));
            reports->hide();
        }
        // The cases share group 778, so rows left behind would hand the next user this one's
        // rights.
        con->execute(QStringLiteral("DELETE FROM LISTS WHERE \"GROUP\" = 778"));
        con->execute(QStringLiteral("DELETE FROM LEVELS WHERE \"GROUP\" = 778"));
    }
    // Leaves no current user set for tests that run later in the same process.
    SetCurrentModuleUser({});
}

} // namespace
