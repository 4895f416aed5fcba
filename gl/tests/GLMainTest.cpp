// The General Ledger main window: its Entry commands by the GL batches there
// are, the period update's warning and the close rule during a posting.

#include "GLFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/MenuMap.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Posting.h"
#include "zarn/base/Settings.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/gl/GLMain.h"
#include "zarn/reports/ZarnReports.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

using namespace zarn;
using gltest::GLFixture;

namespace {

class GLMain : public GLFixture {
protected:
    // The routines have to be registered before a window is made, because a command without one
    // stays off whatever the user's rights.
    GLMain() { gl::InstallGLRoutines(); }

    // A user in a group of his own holding `rights` of module GL.
    void addUser(const QString &name, const QList<int> &rights)
    {
        // Counted up first, so a test's first user gets group 701 and the next 702. Users never
        // share a group, and so never each other's rights.
        const qint64 group = 700 + ++groups_;
        con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES (:N, '5', :N, 'E1')"),
                      {{QStringLiteral("N"), name}});
        con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, :G)"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("G"), group}});
        // One row for each right: the number goes into MENU, and the group ties it to the user
        // through LEVELS.
        for (int r : rights)
            con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('GL', :M, :G)"),
                          {{QStringLiteral("M"), r}, {QStringLiteral("G"), group}});
    }
    std::unique_ptr<gl::TfrmGLMain> start(const QString &name)
    {
        // Entity and level repeat what addUser stored, so call that first with the same name.
        SetCurrentModuleUser({name, name, QStringLiteral("E1"), QLatin1Char('5')});
        auto w = std::make_unique<gl::TfrmGLMain>();
        w->ApplyRights();
        // What opening the Entry menu does.
        emit w->menu(QStringLiteral("mnuEnt"))->aboutToShow();
        return w;
    }
    static bool on(const gl::TfrmGLMain &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }

    int groups_ = 0;
};

TEST_F(GLMain, TheEntryCommandsFollowTheGLBatches)
{
    addUser(QStringLiteral("CLERK"), {1, 2, 3, 4, 5});
    struct Case {
        const char *state;
        const char *sql;
        bool journal, post;
    };
    // The first statement matches no row and leaves the demo as it is. The others work on what the
    // case before left, so the order counts: once the batches are deleted, none could be set to
    // unprinted.
    const Case cases[] = {
        {"printed and unprinted batches", "UPDATE BATCHTTL SET BATCH = BATCH WHERE 0 = 1", true, true},
        {"only unprinted", "UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCHTYPE = 'GL'", true, false},
        {"no GL batch", "DELETE FROM BATCHTTL WHERE BATCHTYPE = 'GL'", false, false},
    };
    for (const Case &c : cases) {
        con().execute(QLatin1String(c.sql));
        // A new window for each case, so its commands are worked out from the batches as they are
        // now.
        const auto w = start(QStringLiteral("CLERK"));
        EXPECT_TRUE(on(*w, "mnuEntEdit")) << c.state;
        EXPECT_EQ(on(*w, "mnuEntGenJournal"), c.journal) << c.state;
        EXPECT_EQ(on(*w, "mnuEntPost"), c.post) << c.state;
        EXPECT_EQ(on(*w, "mnuPostSelective"), c.post) << c.state;
        // Off in all three cases, even with printed batches there and the rights given above.
        EXPECT_FALSE(on(*w, "mnuPostAll")) << c.state;
    }
}

TEST_F(GLMain, RightsStillDecideWithBatchesThere)
{
    // The demo's batches would allow both journal and posting, as the first case of the test above
    // shows. What turns them off here is the missing rights.
    addUser(QStringLiteral("VIEWER"), {1, 2});
    const auto w = start(QStringLiteral("VIEWER"));
    EXPECT_TRUE(on(*w, "mnuEntEdit"));
    EXPECT_FALSE(on(*w, "mnuEntGenJournal"));
    EXPECT_FALSE(on(*w, "mnuEntPost"));
    EXPECT_FALSE(on(*w, "mnuGenUpdateGLPeriod"));
}

TEST_F(GLMain, ReportItemsFollowTheCatalogueAndOtherCommandsTheirRoutines)
{
    gl::InstallGLReportProvider();
    addUser(QStringLiteral("CLERK"), {7, 9, 10, 12, 17, 19, 23, 25, 26});
    const auto w = start(QStringLiteral("CLERK"));
    // Compared with the catalogue's own answer instead of a fixed true, so the test holds whether
    // or not the report is there.
    EXPECT_EQ(on(*w, "mnuRepGenLed"), reports::ReportAvailable(QStringLiteral("General Ledger")));
    EXPECT_EQ(on(*w, "mnuRepBalSht"), reports::ReportAvailable(QStringLiteral("Balance Sheet")));
    EXPECT_TRUE(on(*w, "PostedBatchReport1"));
    // Built: on once the user may.
    EXPECT_TRUE(on(*w, "mnuYrEClose"));
    EXPECT_TRUE(on(*w, "mnuRepTrialBal"));
    EXPECT_TRUE(on(*w, "mnuGenInitBudgetFile"));
    // A command is off while no routine is registered for it.
    UnregisterShellRoutine(QStringLiteral("RunTrialBalance"));
    // The open window does not follow the registry by itself here; the test asks it to look again
    // after each change.
    w->RefreshCommands();
    EXPECT_FALSE(on(*w, "mnuRepTrialBal"));
    // An empty routine will do, as only its being registered counts.
    RegisterShellRoutine(QStringLiteral("RunTrialBalance"), std::function<void()>([] {}));
    w->RefreshCommands();
    EXPECT_TRUE(on(*w, "mnuRepTrialBal"));
    UnregisterShellRoutine(QStringLiteral("RunTrialBalance"));
    // Puts the module's own routine back in place of the empty one.
    gl::InstallGLRoutines();
}

TEST_F(GLMain, TheUserComesFromTheTicketsNamesRow)
{
    addUser(QStringLiteral("CLERK"), {1});
    const auto w = start(QStringLiteral("CLERK"));
    EXPECT_EQ(w->FUserName, QStringLiteral("CLERK"));
    EXPECT_EQ(w->FUserEntity, QStringLiteral("E1"));
    // The first 14 characters are exactly "General Ledger"; what follows in the title is left
    // open.
    EXPECT_EQ(w->windowTitle().left(14), QStringLiteral("General Ledger"));
}

TEST_F(GLMain, ThePeriodUpdateWarnsWhileBatchesWait)
{
    addUser(QStringLiteral("CLERK"), {19, 20});
    // Only a PC batch waits: still the warning; No does nothing more.
    con().execute(QStringLiteral("DELETE FROM BATCHTTL"));
    // After the delete this is the only batch, and it is not a GL one, so the warning cannot
    // depend on the type GL.
    con().execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD) VALUES ('     901', 'PC', :P)"),
                  {{QStringLiteral("P"), glPeriod()}});
    const auto w = start(QStringLiteral("CLERK"));
    ui::ScopedScriptedPrompter p({QStringLiteral("no")});
    w->UpdateGLPeriod();
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().first().kind, ui::MessageKind::Warning);
    EXPECT_EQ(p->records().first().text, QLatin1String(gl::kUnpostedBatchesWarning));
    // The one answer was used up, so the warning did ask, and after "no" nothing further was
    // shown.
    EXPECT_EQ(p->remaining(), 0);
}

TEST_F(GLMain, TheWindowRefusesToCloseDuringAPostingAndAcceptsAfterARaise)
{
    addUser(QStringLiteral("CLERK"), {1});
    const auto w = start(QStringLiteral("CLERK"));
    {
        // The guard stands for a running posting and ends with the block, after which closing is
        // allowed again.
        const TModuleMainWindow::PostingGuard guard(*w);
        EXPECT_FALSE(w->CanClose());
    }
    EXPECT_TRUE(w->CanClose());
    // A library that cannot be loaded makes the posting raise. The window must not be left
    // believing that a posting still runs, or it could never be closed.
    SetPostingLibraryFile(QStringLiteral("/nonexistent/libZarnPosting.so"));
    EXPECT_ANY_THROW(w->PostSelective());
    // Taken back because the setting outlives the window, and the selective posting test below
    // needs the real library.
    SetPostingLibraryFile(QString());
    EXPECT_TRUE(w->CanClose());
}

TEST_F(GLMain, TheGSTReturnFollowsTheCountryCode)
{
    addUser(QStringLiteral("CLERK"), {7, 29});
    // Only 1 selects the other return. A stored 2 reads as 0, so it goes with ShowGSTReturn, just
    // as 0 does.
    for (const int stored : {0, 1, 2}) {
        con().execute(QStringLiteral("UPDATE Sys SET IntCountryCode = :C"), {{QStringLiteral("C"), stored}});
        dm->Sys().refresh();
        EXPECT_EQ(dm->CountryCode(), stored == 1 ? 1 : 0);
        RegisterShellRoutine(stored == 1 ? QStringLiteral("ShowGSTReturnAU") : QStringLiteral("ShowGSTReturn"),
                             std::function<void()>([] {}));
        const auto w = start(QStringLiteral("CLERK"));
        EXPECT_TRUE(on(*w, "mniGSTReturn")) << stored;
        // Both names are removed after each round, so the next cannot find its command on through
        // the routine of the round before.
        UnregisterShellRoutine(QStringLiteral("ShowGSTReturnAU"));
        UnregisterShellRoutine(QStringLiteral("ShowGSTReturn"));
    }
}

} // namespace

namespace {

TEST_F(GLMain, SelectivePostsTheChosenPrintedBatch)
{
    addUser(QStringLiteral("CLERK"), {1, 5});
    // Posting is offered for printed batches only, so the batch is marked instead of printing its
    // journal first.
    con().execute(QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCH = '       4'"));
    const auto w = start(QStringLiteral("CLERK"));
    // As a test runs it: the ticket in the environment, no start-up.
    qputenv(kLogonTicketVariable,
            IssueLogonTicket(con(), QStringLiteral("CLERK"), QStringLiteral("5"), std::chrono::hours(1)).toUtf8());
    // The first answer picks the batch, the second agrees, and the last two close messages. They
    // are used in this order.
    ui::ScopedScriptedPrompter p({QStringLiteral("pick 4"), QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("ok")});
    w->PostSelective();
    // The environment belongs to the whole process, so the ticket is removed before other tests
    // run.
    qunsetenv(kLogonTicketVariable);
    EXPECT_EQ(shown(p), (QList<int>{5097, 5092}));
    // One GL row for each of the batch's three lines.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BATCH = '       4'")).toInt(), 3);
}

} // namespace
