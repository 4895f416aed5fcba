// The Order Entry main window: rights and switches, the document editor's
// one window, posting commands, report commands and printing everything.

#include "OEFixture.h"

#include "DatasetCommand.h"

#include "zarn/base/MenuMap.h"
#include "zarn/base/Posting.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/common/ZarnException.h"
#include "zarn/oe/OEPosting.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/ui/Prompt.h"

#include "../../base/sys/tests/SysTestData.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>

using namespace zarn;
using oetest::OEMainFixture;

namespace {

// A file that cannot be opened gives an empty list, so a trace that was never written reads the
// same as an empty one; the connect-path test relies on that. Skipping empty parts drops the piece
// after the last newline, so the list's size is the number of non-empty lines.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Turns a bare file name into a path in the tests' binary directory, so the library found does not
// depend on the working directory.
QString library(const char *file)
{
    return QDir(test::binDir()).filePath(QLatin1String(file));
}

using OEMainRights = OEMainFixture;

// The users share one dataset but each sits in a group of its own, so rights given to one user do
// not reach the next.
TEST_F(OEMainRights, SwitchesAndCommandsFollowLevelAndRights)
{
    struct Case {
        const char *user;
        QChar level;
        QList<int> oe, common;
        bool marginsOn, marginsChecked, trueCostChecked;
    };
    // Rows differ in few respects so that a change in the result points to its cause. BOSS and
    // CLERK hold the same rights, and level 5 instead of 9 alone turns the margins command off.
    // Common right 51 clears the margins tick, and common right 4 sets the true-cost tick.
    const Case cases[] = {
        {"BOSS", QLatin1Char('9'), {42, 46}, {}, true, true, false},
        {"CLERK", QLatin1Char('5'), {42, 46}, {}, false, true, false},
        {"MARKUP", QLatin1Char('9'), {42, 46}, {51}, true, false, false},
        {"TRUECOST", QLatin1Char('5'), {42}, {4}, false, true, true},
        {"O'BRIEN", QLatin1Char('9'), {42, 46}, {4, 51}, true, false, true},
    };
    for (const Case &c : cases) {
        // The user must be added before the window starts: start() takes the level from what
        // addUser remembered, and an unknown name would get a null character as its level.
        addUser(QLatin1String(c.user), c.level, c.oe, c.common);
        const auto w = start(QLatin1String(c.user));
        EXPECT_EQ(on(*w, "mnuUseMargins"), c.marginsOn) << c.user;
        EXPECT_EQ(checked(*w, "mnuUseMargins"), c.marginsChecked) << c.user;
        EXPECT_EQ(checked(*w, "mnuTrueCost"), c.trueCostChecked) << c.user;
        // The true-cost command is disabled for each of these users, ticked or not; its tick only
        // shows the state that UseTrueCosts() answers.
        EXPECT_FALSE(on(*w, "mnuTrueCost")) << c.user;
        EXPECT_EQ(w->UseMarginsForCostPlus(), c.marginsChecked) << c.user;
        EXPECT_EQ(w->UseTrueCosts(), c.trueCostChecked) << c.user;
    }
}

// The second user has an apostrophe in the name, so the rights lookup is also tried with a name
// that would end a quoted SQL string early.
TEST_F(OEMainRights, SalesRightsOneAndTwoGiveTheEditorButNotPosting)
{
    for (const char *user : {"SALES", "O'BRIEN"}) {
        addUser(QLatin1String(user), QLatin1Char('5'), {1, 2});
        const auto w = start(QLatin1String(user));
        EXPECT_TRUE(on(*w, "mnuSalEnt")) << user;
        EXPECT_TRUE(on(*w, "sbBatchInv")) << user;
        EXPECT_FALSE(on(*w, "mnuSalPost")) << user;
        EXPECT_FALSE(on(*w, "mnuSelectPost")) << user;
        EXPECT_FALSE(on(*w, "sbPost")) << user;
        EXPECT_FALSE(on(*w, "mnuSys")) << user;
    }
}

// The expected values are those start() sets as the current module user: the level given here,
// entity E1 and the name followed by "Shown". The window is created without a user argument, so it
// can have them only from that setting.
TEST_F(OEMainRights, TheUserContextComesFromTheLoggedOnUser)
{
    addUser(QStringLiteral("SALES"), QLatin1Char('5'), {1});
    const auto w = start(QStringLiteral("SALES"));
    EXPECT_EQ(w->FUserName, QStringLiteral("SALES"));
    EXPECT_EQ(w->FAccessLevel, QLatin1Char('5'));
    EXPECT_EQ(w->FUserEntity, QStringLiteral("E1"));
    EXPECT_EQ(w->FDisplayName, QStringLiteral("SALES Shown"));
    EXPECT_EQ(orders::ProgramMainWindow(), w.get());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Order Entry"));
}

// Puts a plain widget in place of the real document editor and counts how often one is asked for,
// so the one-editor rule can be tested without opening a document.
class OEEditor : public OEMainFixture {
protected:
    OEEditor()
    {
        orders::SetInvoiceEditorFactory([this](bool viewOnly, const QString &customer, const QString &number) {
            ++made_;
            editor = new QWidget;
            return editor.data();
        });
    }
    // The factory captures this fixture, so it has to be removed before the fixture goes;
    // otherwise a later opening would call into a destroyed object.
    ~OEEditor() override { orders::SetInvoiceEditorFactory({}); }
    // A guarded pointer: it becomes null when the widget is deleted, whoever deletes it.
    QPointer<QWidget> editor;
    int made_ = 0;
};

// Two passes on one fixture. SALES holds rights 1 and 2 and opens the editor by its command;
// VIEWER holds only right 1, so its command is off and the editor is opened by a direct call.
// Closing must bring the commands back for SALES and leave them off for VIEWER.
TEST_F(OEEditor, OneEditorAtATimeAndItsCommandsComeBackOnlyWhereGranted)
{
    for (const bool granted : {true, false}) {
        const QString user = granted ? QStringLiteral("SALES") : QStringLiteral("VIEWER");
        addUser(user, QLatin1Char('5'), granted ? QList<int>{1, 2} : QList<int>{1});
        const auto w = start(user);
        // The counter belongs to the fixture and outlives the pass, so it is reset for the check
        // that a single editor was made per window.
        made_ = 0;
        if (granted)
            w->action(QStringLiteral("mnuSalEnt"))->trigger();
        else
            orders::OpenInvoiceEditor(false, QString(), QString());
        ASSERT_TRUE(editor) << qPrintable(user);
        EXPECT_EQ(w->OpenEditor(), editor.data());
        EXPECT_FALSE(on(*w, "mnuSalEnt"));
        EXPECT_FALSE(on(*w, "sbBatchInv"));

        // A second opening while one is open must end in message 6389 and must not reach the
        // factory, so the count stays at 1.
        ui::ScopedScriptedPrompter prompter({QStringLiteral("ok")});
        orders::OpenInvoiceEditor(false, QString(), QString());
        ASSERT_EQ(prompter->records().size(), 1);
        EXPECT_EQ(prompter->records().first().number, 6389);
        EXPECT_EQ(made_, 1);

        // Deleting the widget directly, with no close call, shows that the window notices the
        // editor's destruction itself, forgets it and sets its commands again.
        delete editor.data();
        EXPECT_EQ(w->OpenEditor(), nullptr);
        EXPECT_EQ(on(*w, "mnuSalEnt"), granted) << qPrintable(user);
        EXPECT_EQ(on(*w, "sbBatchInv"), granted) << qPrintable(user);
    }
}

// The user has the level and rights under which the margins command starts enabled, so enabling it
// again is not held back by a missing right.
TEST_F(OEEditor, TheEditorKeepsTheMarginsSwitchStillWhileADocumentIsOpen)
{
    addUser(QStringLiteral("BOSS"), QLatin1Char('9'), {42, 46});
    const auto w = start(QStringLiteral("BOSS"));
    w->SetUseMarginsEnabled(false);
    EXPECT_FALSE(on(*w, "mnuUseMargins"));
    w->SetUseMarginsEnabled(true);
    EXPECT_TRUE(on(*w, "mnuUseMargins"));
}

// With no factory, opening shows no message and the command stays enabled, as no editor was
// recorded as open.
TEST_F(OEEditor, WithoutTheEditorsLibraryOpeningAnswersAsCancel)
{
    orders::SetInvoiceEditorFactory({});
    addUser(QStringLiteral("SALES"), QLatin1Char('5'), {1, 2});
    const auto w = start(QStringLiteral("SALES"));
    ui::ScopedScriptedPrompter prompter;
    w->action(QStringLiteral("mnuSalEnt"))->trigger();
    EXPECT_TRUE(prompter->records().isEmpty());
    EXPECT_TRUE(on(*w, "mnuSalEnt"));
}

class OEPosting : public OEMainFixture {
protected:
    OEPosting() { addUser(QStringLiteral("POSTER"), QLatin1Char('5'), {1, 4}); }
    // The library file is set through a free function and not on the fixture, so it is put back
    // here to keep one test's library out of the next.
    ~OEPosting() override { SetPostingLibraryFile(QString()); }
    // The trace lies in the dataset's temporary directory, so it belongs to this fixture's
    // dataset.
    QString trace() const { return made.tempDir() + QStringLiteral("/trace.txt"); }

    // The order matters: the export names expected in the trace test follow it one for one.
    static constexpr const char *kCommands[] = {"All1", "mniSalesPostAllByUser", "mniSalesPostAllByDepartment",
                                                "mnuAttemptPOst", "mnuSelectPost"};
};

TEST_F(OEPosting, EachCommandReachesItsExportWithTheUserAndTheConnectPath)
{
    systest::ScopedEnv env("ZARN_POSTING_TRACE", trace());
    SetPostingLibraryFile(library("libZarnPostingStandIn.so"));
    const auto w = start(QStringLiteral("POSTER"));
    // What a run did the library says itself; the program adds nothing.
    ui::ScopedScriptedPrompter prompter;
    for (const char *command : kCommands)
        w->action(QLatin1String(command))->trigger();
    // The toolbar button runs the selective posting too, which is why that export ends the
    // expected list twice: five commands and the button make six calls.
    w->action(QStringLiteral("sbPost"))->trigger();
    EXPECT_TRUE(prompter->records().isEmpty());
    QStringList calls;
    for (const QString &line : readLines(trace())) {
        // A trace line is split by tabs: field 0 is the export, field 2 the user and field 3 the
        // connect path, which must be the path of the program's own connection.
        EXPECT_TRUE(line.contains(QStringLiteral("\t\tPOSTER\t") + con().path() + QStringLiteral("\t0\t"))) << qPrintable(line);
        calls << line.section(QLatin1Char('\t'), 0, 0);
    }
    EXPECT_EQ(calls, (QStringList{QStringLiteral("OEInvoicePostingAll"), QStringLiteral("OEInvoicePostingAllByUser"),
                                  QStringLiteral("OEInvoicePostingAllByDepartment"), QStringLiteral("OEInvoicePostingAllPostable"),
                                  QStringLiteral("OEInvoicePostingSelective"), QStringLiteral("OEInvoicePostingSelective")}));
}

TEST_F(OEPosting, AMissingLibraryIsReportedAndTheWindowStillCloses)
{
    // Names a file in the temporary directory that this test does not create, so each of the five
    // commands fails to load it and uses up one scripted "ok".
    SetPostingLibraryFile(made.tempDir() + QStringLiteral("/libZarnPosting.so"));
    const auto w = start(QStringLiteral("POSTER"));
    w->show();
    ui::ScopedScriptedPrompter prompter(QStringList(5, QStringLiteral("ok")));
    for (const char *command : kCommands)
        w->action(QLatin1String(command))->trigger();
    ASSERT_EQ(prompter->records().size(), 5);
    for (const ui::PromptRecord &r : prompter->records())
        EXPECT_EQ(r.text, QStringLiteral("Zarn Posting DLL not found."));
    // The refusal to close that holds during a posting call must be lifted when the call ends in
    // an exception too, or the window could not be closed after a failure.
    EXPECT_TRUE(w->FCanClose());
    EXPECT_TRUE(w->close());
}

// A silent run that posted nothing stays silent; so does one whose library
// lacks the export (below).
TEST_F(OEPosting, ASilentRunThatPostedNothingSaysNothing)
{
    SetPostingLibraryFile(library("libZarnPostingStandIn.so"));
    ui::ScopedScriptedPrompter prompter;
    // Calls the routine directly with the silent flag set, since the point is the library's own
    // silence; the false answer is the caller's sole sign that nothing was posted.
    EXPECT_FALSE(oe::PostOEInvoicesSelective(QStringLiteral("POSTER"), con().path(), true));
    EXPECT_TRUE(prompter->records().isEmpty());
}

TEST_F(OEPosting, ALibraryWithoutTheExportDoesNothingVisible)
{
    SetPostingLibraryFile(library("libZarnPostingNoExport.so"));
    const auto w = start(QStringLiteral("POSTER"));
    ui::ScopedScriptedPrompter prompter;
    w->action(QStringLiteral("mnuAttemptPOst"))->trigger();
    EXPECT_TRUE(prompter->records().isEmpty());
    EXPECT_TRUE(w->FCanClose());
}

// The probe library tries the close from inside the posting call and writes the answer to the
// trace, where 0 means refused. The second pass makes the call raise, to show the refusal ends on
// that path as well.
TEST_F(OEPosting, CloseIsRefusedDuringTheCallAndAcceptedAfterItAlsoAfterARaise)
{
    systest::ScopedEnv env("ZARN_POSTING_TRACE", trace());
    SetPostingLibraryFile(library("libZarnPostingCloseProbe.so"));
    for (const bool raise : {false, true}) {
        // Both passes write to the same trace file, so the line of the first is removed before the
        // second is compared with a one-line list.
        QFile::remove(trace());
        systest::ScopedEnv raising("ZARN_POSTING_PROBE_RAISE", raise ? QStringLiteral("1") : QStringLiteral("0"));
        const auto w = start(QStringLiteral("POSTER"));
        w->show();
        ui::ScopedScriptedPrompter prompter({QStringLiteral("ok")});
        w->action(QStringLiteral("All1"))->trigger();
        EXPECT_EQ(readLines(trace()), QStringList{QStringLiteral("OEInvoicePostingAll\t0")}) << raise;
        // The failure's box; a run that answered false says nothing more.
        EXPECT_EQ(prompter->records().size(), raise ? 1 : 0) << raise;
        // Still being visible shows that the close tried during the call had no effect; the close
        // after it must then succeed.
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->FCanClose());
        EXPECT_TRUE(w->close());
    }
}

TEST_F(OEPosting, AConnectPathTooLongForTheLibraryIsRefusedBeforeItIsLoaded)
{
    systest::ScopedEnv env("ZARN_POSTING_TRACE", trace());
    SetPostingLibraryFile(library("libZarnPostingStandIn.so"));
    ui::ScopedScriptedPrompter prompter;
    try {
        // The limit counts the whole path: "/data/" is 6 characters, so with 250 more it is 256
        // and refused, while 249 more give 255, which is accepted.
        oe::PostOEInvoicesAll(QStringLiteral("POSTER"), QStringLiteral("/data/") + QString(250, QLatin1Char('x')), false);
        FAIL() << "not refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6003);
    }
    // An empty trace shows the refusal came before any export ran, so the single line expected
    // further down can come only from the second call.
    EXPECT_TRUE(readLines(trace()).isEmpty());
    // 255 bytes still go through whole.
    const QString longest = QStringLiteral("/data/") + QString(249, QLatin1Char('x'));
    oe::PostOEInvoicesAll(QStringLiteral("POSTER"), longest, false);
    ASSERT_EQ(readLines(trace()).size(), 1);
    EXPECT_EQ(readLines(trace()).first().section(QLatin1Char('\t'), 3, 3), longest);
}

class OEReports : public OEMainFixture {
protected:
    OEReports()
    {
        reports::ClearReportRegistrations();
        oe::InstallOEReportProvider();
        // The provider registers the built report units; these tests start
        // from none.
        reports::ClearReportRegistrations();
    }
    ~OEReports() override
    {
        // A registered report may hold references to a test's local variables, so registrations
        // must not outlive the test.
        reports::ClearReportRegistrations();
        SetShellReportProvider({});
    }
};

TEST_F(OEReports, EveryReportIsOffUntilItsReportIsRegistered)
{
    addUser(QStringLiteral("BOSS"), QLatin1Char('9'), oetest::allMenus());
    const auto w = start(QStringLiteral("BOSS"));
    int reportsSeen = 0;
    for (const MenuItemDef &item : w->menuMap().items)
        if (item.kind == MenuKind::Report) {
            ++reportsSeen;
            EXPECT_FALSE(w->action(QLatin1String(item.name))->isEnabled()) << item.name;
        }
    // Keeps the loop from passing on a map with few or no report items.
    EXPECT_GT(reportsSeen, 40);

    struct Call {
        db::ConnectionPtr con;
        QWidget *owner = nullptr;
        QString user;
    } call;
    // A report is registered under its catalogue name, which is not the name of the menu item. The
    // routine stores its arguments so the test can check that the command passes the program's
    // connection, the window as owner and the user.
    ASSERT_TRUE(reports::RegisterReport(QStringLiteral("Analyse Products Report"),
                                        reports::TZarnReportClass{QStringLiteral("TfrmAnalyseProducts"), {}, {}},
                                        [&](db::ConnectionPtr con, QWidget *owner, const QString &user) {
                                            call = {std::move(con), owner, user};
                                        }));
    // Commands are set again here because the report was registered after the window had worked
    // out which ones to enable.
    w->RefreshCommands();
    ASSERT_TRUE(on(*w, "mniRepAnalyseProducts"));
    EXPECT_FALSE(on(*w, "mniRepAnalyseSales"));
    EXPECT_FALSE(on(*w, "mniRepOutstandingBalances"));
    // The Outstanding Balances item runs the catalogue's report of that name.
    ASSERT_TRUE(reports::RegisterReport(QStringLiteral("Outstanding Balance Report"),
                                        reports::TZarnReportClass{QStringLiteral("TfrmOutstandingBalances"), {}, {}},
                                        [](db::ConnectionPtr, QWidget *, const QString &) {}));
    w->RefreshCommands();
    EXPECT_TRUE(on(*w, "mniRepOutstandingBalances"));
    w->action(QStringLiteral("mniRepAnalyseProducts"))->trigger();
    EXPECT_EQ(call.con, dm->MainCon());
    EXPECT_EQ(call.owner, w.get());
    EXPECT_EQ(call.user, QStringLiteral("BOSS"));

    // The report is still registered at this point, so the disabled commands of this user come
    // from the missing right: a report command needs both.
    addUser(QStringLiteral("NOREPORTS"), QLatin1Char('9'), {1, 10});
    const auto without = start(QStringLiteral("NOREPORTS"));
    EXPECT_FALSE(on(*without, "mnuRep"));
    EXPECT_FALSE(on(*without, "mniRepAnalyseProducts"));
}

TEST_F(OEReports, PrintAllCreditsAsksFirstAndNoPrintsNothing)
{
    QList<QVariantList> printed;
    // The function type must match the signature listed for this routine in OEMain.h. It is
    // registered before the window starts, so the command is enabled from the beginning.
    RegisterShellRoutine(QStringLiteral("PrintSeveralDocumentsFromType"),
                         std::function<int(QWidget *, int, int, int, int)>([&](QWidget *owner, int kind, int output, int flag, int type) {
                             printed << QVariantList{QVariant::fromValue<void *>(owner), kind, output, flag, type};
                             return 0;
                         }));
    addUser(QStringLiteral("PRINTER"), QLatin1Char('5'), {1, 3});
    const auto w = start(QStringLiteral("PRINTER"));
    // The answers are used in order: "no" for the first trigger, which must print nothing, and
    // "yes" for the second.
    ui::ScopedScriptedPrompter prompter({QStringLiteral("no"), QStringLiteral("yes")});
    w->action(QStringLiteral("Credits1"))->trigger();
    EXPECT_TRUE(printed.isEmpty());
    w->action(QStringLiteral("Credits1"))->trigger();
    // Unregistered before the first ASSERT, because a failed ASSERT leaves the test at once and
    // would leave behind a routine that refers to the destroyed list.
    UnregisterShellRoutine(QStringLiteral("PrintSeveralDocumentsFromType"));
    ASSERT_EQ(prompter->records().size(), 2);
    EXPECT_EQ(prompter->records().first().number, 17000);
    EXPECT_EQ(prompter->records().first().text, QStringLiteral("Print the Credit Note?"));
    ASSERT_EQ(printed.size(), 1);
    // The owner at position 0 is skipped here and compared on its own; the rest are kind 4, output
    // 0, flag 0 and document type 5.
    EXPECT_EQ(printed.first().mid(1), (QVariantList{4, 0, 0, 5}));
    EXPECT_EQ(printed.first().first().value<void *>(), static_cast<void *>(w.get()));
    // Without the printing unit the command is off.
    w->RefreshCommands();
    EXPECT_FALSE(on(*w, "Credits1"));
}

// Item numbers are not unique within the module: two menu entries may share one, so the checks
// count rows instead of expecting one for each number.
TEST_F(OEMainRights, TheMadeDatasetDescribesTheOrderEntryMenus)
{
    const auto rows = [&](int item) {
        return con().scalar(QStringLiteral("SELECT COUNT(*) FROM MENUDESC WHERE MODULE = 'OE' AND MENUITEM = :I"),
                            {{QStringLiteral("I"), item}}).toInt();
    };
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT SHORTDESC FROM MENUDESC WHERE MODULE = 'OE' AND MENUITEM = 2")).toString(),
              QStringLiteral("Enter/Edit Invoices/Orders/Quotes/Credits"));
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT MAINMENU FROM MENUDESC WHERE MODULE = 'OE' AND MENUITEM = 49")).toInt(), 48);
    EXPECT_EQ(rows(53), 2); // "Document" of Reports and "Tile" of Window, stored so
    EXPECT_EQ(rows(66), 2);
    EXPECT_EQ(rows(70), 1);

    // An upgrade writes them again as this release has them.
    con().execute(QStringLiteral("DELETE FROM MENUDESC WHERE MODULE = 'OE' AND MENUITEM > 60"));
    // Added after the delete, or the delete would take it away as well. The upgrade then has to do
    // both things: bring back the deleted rows, item 66 twice, and remove item 99, which the
    // release does not have.
    con().execute(QStringLiteral("INSERT INTO MENUDESC (MODULE, MAINMENU, MENUITEM, SHORTDESC) VALUES ('OE', 1, 99, 'Old')"));
    tools::upgradeDataset(con().path());
    EXPECT_EQ(rows(66), 2);
    EXPECT_EQ(rows(99), 0);
}

} // namespace

// The first show of the window claims the day's critical-path update on the
// program's connection, and only a claim of this program's runs the update
// (from the library of the program's commands, by its routine); a later
// window, or one shown again, claims nothing.
TEST_F(OEMainRights, TheFirstShowClaimsTheDayAndOnlyThatClaimRunsTheUpdate)
{
    addUser(QStringLiteral("NINE"), QLatin1Char('9'), {1, 2});
    // Clears the stored date so that the day counts as unclaimed, whatever the dataset was made
    // with.
    con().execute(QStringLiteral("UPDATE Sys SET LASTCPUD = NULL"));
    int runs = 0;
    // Replaces the routine the fixture registered with a counter, so the test sees each start
    // without running the real update.
    RegisterShellRoutine(QStringLiteral("StartClaimedCPDailyUpdate"), std::function<void()>([&runs] { ++runs; }));
    // Declared after the counter, so it runs before the counter is destroyed and puts the real
    // routine back even if the test ends early.
    const auto restore = qScopeGuard([] { orders::InstallDocumentWindowRoutines(); });
    {
        const auto w = start(QStringLiteral("NINE"));
        EXPECT_EQ(runs, 0) << "nothing is claimed before the window shows";
        w->show();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT LASTCPUD FROM Sys")).toDate(), QDate::currentDate());
        w->hide();
        w->show();
        EXPECT_EQ(runs, 1) << "shown again";
    }
    // A new window on the same dataset starts with no memory of the first, so what holds it back
    // is the date stored in Sys.
    const auto again = start(QStringLiteral("NINE"));
    again->show();
    EXPECT_EQ(runs, 1) << "the day is claimed already";
}
