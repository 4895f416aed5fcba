// The module-shell kit: a main window built from a small declared menu map,
// on a dataset made by the dataset command.

#include "zarn/test/Readable.h"
#include "zarn/test/ShopDataset.h"

#include "zarn/base/MenuMap.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/SecMenu.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The map shared by the tests below. Each awkward case has an item: mnuChild has no number but
// sits under the numbered mnuSub, mnuNoReport names no report, mnuOwn names no routine, and
// mnuFixed is declared disabled. A changed number here also changes the grants and the MENUDESC
// rows the tests expect.
ModuleMenuMap testMap()
{
    ModuleMenuMap map;
    map.module = QStringLiteral("TS");
    map.items = {
        {"", "mnuFile", "&File", 1, MenuKind::Menu},
        {"mnuFile", "mnuOpen", "&Open", 2, MenuKind::Command, "TestOpen", 0, "Doc"},
        {"mnuFile", "mnuSub", "&More", 3, MenuKind::Menu},
        {"mnuSub", "mnuChild", "&Child", 0, MenuKind::Command, "TestChild"},
        {"mnuFile", "mnuReport", "&Report", 4, MenuKind::Report, "Test Report"},
        {"mnuFile", "mnuNoReport", "&Gone", 5, MenuKind::Report, ""},
        {"mnuFile", "mnuOwn", "O&wn", 6, MenuKind::Command},
        {"mnuFile", "mnuFixed", "&Fixed", 7, MenuKind::Check, "", mfDisabled},
        {"", "mnuWin", "&Window", -1, MenuKind::Menu},
        {"mnuWin", "mnuWinToolbar", "Tool&bar", 8, MenuKind::Window, kWindowToolbar, mfChecked},
        {"", "mnuHelp", "&Help", -1, MenuKind::Menu},
        {"mnuHelp", "mnuHelpContents", "&Contents", 9, MenuKind::Window, kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", 10, MenuKind::Window, kWindowAbout},
    };
    // sbOpen names mnuOpen twice, while sbChild names the submenu mnuSub and then the command
    // mnuChild. The tests expect a button to go on and off with its command and to run the same
    // routine.
    map.buttons = {{"sbOpen", "Open", "mnuOpen", "mnuOpen"}, {"sbChild", "Child", "mnuSub", "mnuChild"}};
    return map;
}

// Gives each test a fresh first-start dataset and a logged-on user, CLERK, who has no menu rights
// in module TS until grant() adds them. The routines, the report provider and the current user are
// set outside the fixture object, so the destructor has to take them back.
class ModuleShellTest : public ::testing::Test {
protected:
    ModuleShellTest()
    {
        dm = TdmSys::Create(made.path());
        con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('CLERK', '5', 'Clerk')"));
        // Rights reach CLERK through a group: this row puts the user in group 70, and grant()
        // gives menu numbers to that same group. The two 70s must stay equal or no grant takes
        // effect.
        con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('CLERK', 70)"));
        SetCurrentModuleUser({QStringLiteral("CLERK"), QStringLiteral("Clerk"), QString(), QLatin1Char('5')});
        // Both routines capture `this` to count their calls, so they must not stay registered once
        // the fixture is gone.
        RegisterShellRoutine(QStringLiteral("TestOpen"), std::function<void()>([this] { ++opened; }));
        RegisterShellRoutine(QStringLiteral("TestChild"), std::function<void()>([this] { ++children; }));
    }
    // Removes what would otherwise outlive the test: routines pointing at this fixture, and a
    // report provider that may hold references to a test's local variables. The exception test
    // replaces TestOpen under the same name, so that replacement goes here as well.
    ~ModuleShellTest() override
    {
        UnregisterShellRoutine(QStringLiteral("TestOpen"));
        UnregisterShellRoutine(QStringLiteral("TestChild"));
        SetShellReportProvider({});
        SetCurrentModuleUser({});
    }
    db::Connection &con() { return *dm->MainCon(); }
    // Only adds rows. A test that tries several sets of rights on one dataset deletes the TS rows
    // before each set. The tests grant first and call ApplyRights() afterwards.
    void grant(const QList<int> &menus)
    {
        for (int menu : menus)
            con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('TS', :N, 70)"),
                          {{QStringLiteral("N"), menu}});
    }
    // `name` must be an item or button of the window's map, as the action is dereferenced without
    // a check.
    bool on(TModuleMainWindow &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }

    // Declared before `dm` so that it is destroyed after it: the connection closes while the
    // dataset still exists.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    int opened = 0;
    int children = 0;
};

TEST_F(ModuleShellTest, AnItemIsOnOnlyWhenGrantedUnderGrantedMenusAndItsWorkIsThere)
{
    struct Case {
        QList<int> granted;
        bool open, child, childButton, own, fixed, helpFile, about;
    };
    // In the second row 6, 7 and 9 are granted, yet mnuOwn, mnuFixed and mnuHelpContents stay off:
    // a right is needed but is not enough. In the third, mnuChild needs no number of its own but
    // lacks mnuSub's 3; in the last, mnuOpen has its 2 but lacks mnuFile's 1.
    const Case cases[] = {
        {{}, false, false, false, false, false, false, false},
        {{1, 2, 3, 6, 7, 9, 10}, true, true, true, false, false, false, true},
        {{1, 2}, true, false, false, false, false, false, false}, // the child follows its numbered menu
        {{2, 3}, false, false, false, false, false, false, false}, // and the menu above it
    };
    for (const Case &c : cases) {
        // The cases share one dataset, so the rights of the case before must go first.
        con().execute(QStringLiteral("DELETE FROM LISTS WHERE MODULE = 'TS'"));
        grant(c.granted);
        TModuleMainWindow w(testMap(), QStringLiteral("Test"));
        w.ApplyRights();
        const QString what = QStringLiteral("granted %1").arg(c.granted.size());
        EXPECT_EQ(on(w, "mnuOpen"), c.open) << qPrintable(what);
        EXPECT_EQ(on(w, "sbOpen"), c.open) << qPrintable(what);
        EXPECT_EQ(on(w, "mnuChild"), c.child) << qPrintable(what);
        EXPECT_EQ(on(w, "sbChild"), c.childButton) << qPrintable(what);
        EXPECT_EQ(on(w, "mnuOwn"), c.own) << qPrintable(what); // no routine, no handler
        EXPECT_EQ(on(w, "mnuFixed"), c.fixed) << qPrintable(what);
        EXPECT_EQ(on(w, "mnuHelpContents"), c.helpFile) << qPrintable(what);
        EXPECT_EQ(on(w, "mnuHelpAbout"), c.about) << qPrintable(what);
        EXPECT_FALSE(on(w, "mnuNoReport"));
    }
}

TEST_F(ModuleShellTest, CommandsRunTheirRoutineOrHandlerAndLaterRegistrationsCount)
{
    grant({1, 2, 3, 4, 6});
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    w.ApplyRights();
    w.action(QStringLiteral("mnuOpen"))->trigger();
    // The button stands in for mnuChild: pressing it runs TestChild, which is counted in
    // `children`.
    w.action(QStringLiteral("sbChild"))->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(children, 1);

    EXPECT_FALSE(on(w, "mnuOwn"));
    int own = 0;
    // Giving a handler switches the command on at once, with no call of RefreshCommands(); number
    // 6 is already granted above.
    w.setHandler(QStringLiteral("mnuOwn"), [&] { ++own; });
    EXPECT_TRUE(on(w, "mnuOwn"));
    w.action(QStringLiteral("mnuOwn"))->trigger();
    EXPECT_EQ(own, 1);

    // Reports ask the provider and get the window and the user.
    EXPECT_FALSE(on(w, "mnuReport"));
    QStringList ran;
    // The provider is a pair of functions: the first says whether a report of that name can run,
    // the second runs it.
    SetShellReportProvider({[](const QString &name) { return name == QLatin1String("Test Report"); },
                            [&](const QString &name, QWidget *owner, const QString &user) {
                                ran << name << (owner == &w ? QStringLiteral("main window") : QStringLiteral("other")) << user;
                            }});
    // The window is not told of a new provider, so mnuReport comes on when the commands are
    // refreshed.
    w.RefreshCommands();
    ASSERT_TRUE(on(w, "mnuReport"));
    w.action(QStringLiteral("mnuReport"))->trigger();
    // One entry for each argument: the report's name from the map, the main window as owner, and
    // the name of the current user.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("Test Report"), QStringLiteral("main window"), QStringLiteral("CLERK")}));
}

TEST_F(ModuleShellTest, AnExceptionEscapingACommandIsShownWithItsNumberAndTheProgramGoesOn)
{
    grant({1, 2});
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    w.ApplyRights();
    // Replaces the fixture's counting routine after the window was built and its rights applied.
    // The trigger below still reaches the new one, so the routine is looked up when the command
    // runs.
    RegisterShellRoutine(QStringLiteral("TestOpen"), std::function<void()>([] { throw EZarnException(6389); }));
    // One answer for each of the two error messages. The second trigger shows that the command
    // still works after the first exception was caught and shown.
    ui::ScopedScriptedPrompter prompter({QStringLiteral("ok"), QStringLiteral("ok")});
    w.action(QStringLiteral("mnuOpen"))->trigger();
    w.action(QStringLiteral("mnuOpen"))->trigger();
    ASSERT_EQ(prompter->records().size(), 2);
    EXPECT_EQ(prompter->records().at(0).number, 6389);
    EXPECT_EQ(prompter->records().at(0).kind, ui::MessageKind::Error);
}

TEST_F(ModuleShellTest, OneWindowOfAKindKeepsItsCommandsOffUntilItGoesAndRightsStillDecide)
{
    for (const bool granted : {true, false}) {
        con().execute(QStringLiteral("DELETE FROM LISTS WHERE MODULE = 'TS'"));
        // Number 1 grants just the File menu; without 2 the Open command itself is not allowed.
        grant(granted ? QList<int>{1, 2} : QList<int>{1});
        TModuleMainWindow w(testMap(), QStringLiteral("Test"));
        w.ApplyRights();
        auto *doc = new QWidget;
        // "Doc" is the window kind that mnuOpen carries in testMap(). While a window of that kind
        // is tracked, both the item and its button are off, even when granted.
        w.trackWindow(QStringLiteral("Doc"), doc);
        EXPECT_FALSE(on(w, "mnuOpen"));
        EXPECT_FALSE(on(w, "sbOpen"));
        EXPECT_EQ(w.trackedWindow(QStringLiteral("Doc")), doc);
        // The plain delete is all the shell gets: it must notice by itself that the widget is
        // gone, forget it and work out the commands again. In the second round mnuOpen stays off,
        // so losing the window restores what the rights allow and does not simply enable.
        delete doc;
        EXPECT_EQ(w.trackedWindow(QStringLiteral("Doc")), nullptr);
        EXPECT_EQ(on(w, "mnuOpen"), granted);
        EXPECT_EQ(on(w, "sbOpen"), granted);
    }
}

TEST_F(ModuleShellTest, TheWindowRefusesToCloseWhileAPostingGuardIsHeld)
{
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    w.show();
    {
        // The inner block ends the guard's life before the next step; while it lives, CanClose()
        // is false and close() is refused.
        const TModuleMainWindow::PostingGuard guard(w);
        EXPECT_FALSE(w.CanClose());
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
    }
    // The guard must also let go when a posting fails with an exception. Were the hold left behind
    // by stack unwinding, the window could not be closed any more.
    try {
        const TModuleMainWindow::PostingGuard guard(w);
        throw EZarnException(6389);
    } catch (const EZarnException &) {
    }
    EXPECT_TRUE(w.CanClose());
    EXPECT_TRUE(w.close());
}

// A child form with a close rule of its own, which stores what it holds
// when it agrees to close.
class ClosingForm : public QWidget {
public:
    // Shown as a child of `w`, counting its stores in `stored`.
    static ClosingForm *open(TModuleMainWindow &w, int &stored, QPointer<QMdiSubWindow> &child)
    {
        // The main window is shown first, since a child counts as visible only when its parents
        // are.
        w.show();
        auto *form = new ClosingForm;
        form->stored = &stored;
        // An accepted close deletes the form, though Qt only posts that deletion. The tests watch
        // the child window through a QPointer, which turns null once the window is destroyed.
        form->setAttribute(Qt::WA_DeleteOnClose);
        child = w.AddChildWindow(form);
        child->show();
        return form;
    }
    bool refuse = false;
    // Borrowed from the test, which declares its counter before the main window so that it
    // outlives the form.
    int *stored = nullptr;

protected:
    // A refused close leaves the counter alone and an accepted one adds one, so the count shows
    // both whether the form agreed and whether it was asked to store twice.
    void closeEvent(QCloseEvent *event) override
    {
        if (refuse) {
            event->ignore();
            return;
        }
        ++*stored;
        event->accept();
    }
};

TEST_F(ModuleShellTest, ClosingTheWindowAsksEveryChildFirstAndARefusalKeepsItOpen)
{
    int stored = 0;
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    QPointer<QMdiSubWindow> child;
    ClosingForm *form = ClosingForm::open(w, stored, child);
    form->refuse = true;
    // The child's refusal has to come back as the result of the main window's own close(), with
    // both windows still shown and nothing stored.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(child && child->isVisible());
    EXPECT_EQ(stored, 0);
    form->refuse = false;
    EXPECT_TRUE(w.close());
    // Exactly one: closing the main window must not send the form through its storing close a
    // second time.
    EXPECT_EQ(stored, 1);
    // The child is gone at once, not on a later turn of the event loop that a
    // program ending may never take.
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

TEST_F(ModuleShellTest, AFormThatClosesItselfTakesItsChildWindowAlong)
{
    int stored = 0;
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    QPointer<QMdiSubWindow> child;
    ClosingForm *form = ClosingForm::open(w, stored, child);
    // Here the form is closed directly and not through its child window, which must not stay
    // behind as an empty frame.
    EXPECT_TRUE(form->close()); // its own OK
    // No event loop runs in the test, so posted deletions are delivered by hand. The second pass
    // covers a deletion that is posted while the first is being handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

TEST_F(ModuleShellTest, StatusPanelsShowThePeriodsOfSysAsTheyAreWhenTheProgramBecomesActive)
{
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    w.resize(800, 600);
    w.show();
    // The expected period is read from the dataset, so the check does not depend on which period a
    // new dataset starts with.
    const QString ar = con().scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
    EXPECT_EQ(w.statusText(1), QStringLiteral(" AR : ") + ar);
    EXPECT_TRUE(w.statusText(0).startsWith(QStringLiteral(" AP : ")));
    EXPECT_TRUE(w.statusText(2).startsWith(QStringLiteral(" GL : ")));
    EXPECT_GE(w.statusWidth(0), 58);
    // The last panel takes what the first three leave, less a fixed 190. In a window 800 wide with
    // three panels of 58 it would be 800 - 174 - 190 = 436.
    EXPECT_EQ(w.statusWidth(3), w.width() - w.statusWidth(0) - w.statusWidth(1) - w.statusWidth(2) - 190);

    // The period is changed through a second connection, as another program would do it, so the
    // window can learn of it only by reading Sys again.
    auto other = db::Connection::open(dm->MainCon()->path());
    other->execute(QStringLiteral("UPDATE Sys SET ARPERIOD = '9912'"));
    QEvent activate(QEvent::WindowActivate);
    // Sent straight to the window, so the test does not depend on the platform really activating
    // it. sendEvent returns after the event is handled, and the panel can be checked at once.
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(w.statusText(1), QStringLiteral(" AR : 9912"));
}

TEST_F(ModuleShellTest, TheToolbarItemShowsAndHidesTheToolbar)
{
    // Number 8 is enough, as the Window menu above the item has -1 and asks for nothing.
    grant({8});
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    w.ApplyRights();
    w.show();
    QAction *item = w.action(QStringLiteral("mnuWinToolbar"));
    EXPECT_TRUE(item->isChecked());
    // trigger() also flips the check mark: the item starts checked from mfChecked, so the first
    // trigger hides the toolbar and the second shows it again.
    item->trigger();
    EXPECT_TRUE(w.toolbar()->isHidden());
    item->trigger();
    EXPECT_FALSE(w.toolbar()->isHidden());
}

TEST_F(ModuleShellTest, TheToolbarsOverflowButtonIsNamedForAScreenReader)
{
    TModuleMainWindow w(testMap(), QStringLiteral("Test"));
    // Qt creates this button itself and gives it this object name, so it can be found without the
    // toolbar being too narrow for its buttons.
    auto *more = w.toolbar()->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(more);
    EXPECT_EQ(zarn::test::announcedName(more), QStringLiteral("More buttons"));
}

TEST_F(ModuleShellTest, MenuDescHoldsEveryNumberedItemUnderItsMainMenu)
{
    // WriteMenuDesc() takes no map, so the map has to be registered first. The registration is not
    // undone, and the queries here keep to module TS.
    RegisterMenuMap(testMap());
    WriteMenuDesc(con());
    db::Query q(dm->MainCon());
    q.setSql(QStringLiteral("SELECT MAINMENU, MENUITEM, SHORTDESC, LONGDESC FROM MENUDESC WHERE MODULE = 'TS' "
                            "ORDER BY MENUITEM"));
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows << QStringLiteral("%1 %2 %3 | %4")
                    .arg(q[QStringLiteral("MAINMENU")].asInteger())
                    .arg(q[QStringLiteral("MENUITEM")].asInteger())
                    .arg(q[QStringLiteral("SHORTDESC")].asString(), q[QStringLiteral("LONGDESC")].asString());
    // Of the map's 13 items 10 have a row: mnuChild with 0 and the Window and Help menus with -1
    // have none. The first number is that of the main menu at the top, which is why items under
    // Window and Help show -1. Captions lose their ampersand, and the long text is the path from
    // the main menu.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("1 1 File | File"),
                        QStringLiteral("1 2 Open | File > Open"),
                        QStringLiteral("1 3 More | File > More"),
                        QStringLiteral("1 4 Report | File > Report"),
                        QStringLiteral("1 5 Gone | File > Gone"),
                        QStringLiteral("1 6 Own | File > Own"),
                        QStringLiteral("1 7 Fixed | File > Fixed"),
                        QStringLiteral("-1 8 Toolbar | Window > Toolbar"),
                        QStringLiteral("-1 9 Contents | Help > Contents"),
                        QStringLiteral("-1 10 About... | Help > About..."),
                    }));
    // Written again, the rows are replaced, not doubled.
    WriteMenuDesc(con());
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM MENUDESC WHERE MODULE = 'TS'")).toInt(), 10);
}

} // namespace

// Routines a library loaded on first use registers: counted as registered
// before it loads, loaded once by the first call of any of them; a load that
// fails is the error of the call and is tried again by the next.
TEST(ShellRoutines, ProvidedRoutinesAreRegisteredAndTheFirstCallLoadsTheirLibraryOnce)
{
    // Both are captured by reference: the test counts the loads and decides from outside whether
    // the next one fails.
    int loads = 0;
    bool fails = true;
    ProvideShellRoutines({QStringLiteral("TestProvidedA"), QStringLiteral("TestProvidedB")}, [&] {
        // Counted before the throw, so failed attempts count too.
        ++loads;
        if (fails)
            throw EZarnException(QStringLiteral("The test library could not be loaded"));
        // Registered as int(int), so the calls below must ask for an int result and pass one int;
        // any other signature raises std::logic_error.
        RegisterShellRoutine(QStringLiteral("TestProvidedA"), std::function<int(int)>([](int x) { return x + 1; }));
        RegisterShellRoutine(QStringLiteral("TestProvidedB"), std::function<int(int)>([](int x) { return x * 2; }));
    });
    // There is no fixture to clean up here. The guard removes both names however the test ends, so
    // nothing that refers to its local variables stays registered.
    const auto cleanUp = qScopeGuard([] {
        UnregisterShellRoutine(QStringLiteral("TestProvidedA"));
        UnregisterShellRoutine(QStringLiteral("TestProvidedB"));
    });
    EXPECT_TRUE(ShellRoutineRegistered(QStringLiteral("TestProvidedA")));
    EXPECT_TRUE(ShellRoutineRegistered(QStringLiteral("TestProvidedB")));
    EXPECT_FALSE(ShellRoutineLoaded(QStringLiteral("TestProvidedA"))) << "provided is not yet registered";
    EXPECT_EQ(loads, 0);

    // The loader's own exception reaches the caller unchanged. The names stay provided after it,
    // which is what lets the next call try again.
    EXPECT_THROW(CallShellRoutine<int>(QStringLiteral("TestProvidedA"), 1), EZarnException);
    EXPECT_TRUE(ShellRoutineRegistered(QStringLiteral("TestProvidedA")));
    fails = false;
    // This call loads the library and then runs the routine: 1 + 1 = 2. The next two find their
    // routines registered (3 * 2 = 6, 4 + 1 = 5) and load nothing.
    EXPECT_EQ(CallShellRoutine<int>(QStringLiteral("TestProvidedA"), 1), 2);
    EXPECT_EQ(CallShellRoutine<int>(QStringLiteral("TestProvidedB"), 3), 6);
    EXPECT_EQ(CallShellRoutine<int>(QStringLiteral("TestProvidedA"), 4), 5);
    // One failed and one successful load; checking registration and the later calls added none.
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(ShellRoutineLoaded(QStringLiteral("TestProvidedB")));
    EXPECT_TRUE(ShellRoutineNames().contains(QStringLiteral("TestProvidedB")));

    // A name the library did not register after all is not there.
    ProvideShellRoutines({QStringLiteral("TestProvidedC")}, [] {});
    // The loader returns normally but registers nothing, so the call ends in the std::logic_error
    // for an unregistered routine. The name is dropped by that, which is why the guard above need
    // not remove it.
    EXPECT_THROW(CallShellRoutine<void>(QStringLiteral("TestProvidedC")), std::logic_error);
    EXPECT_FALSE(ShellRoutineRegistered(QStringLiteral("TestProvidedC")));
}
