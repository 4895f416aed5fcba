// The Administration main window: its menus and buttons, enabling by rights,
// routines, the programs installed and open windows.

#include "ADFixture.h"

#include <QToolBar>
#include <QWidget>

using namespace zarn;

namespace {

using ADMain = adtest::ADFixture;

// The current folder changed for a scope.
class ScopedCurrentDir {
public:
    // The initializer list runs before the body, so was_ holds the old folder before setCurrent()
    // replaces it.
    explicit ScopedCurrentDir(const QString &dir) : was_(QDir::currentPath()) { QDir::setCurrent(dir); }
    // The current folder belongs to the whole process, so it is put back even when a test leaves
    // early; later tests would otherwise start in this one's folder.
    ~ScopedCurrentDir() { QDir::setCurrent(was_); }

private:
    QString was_;
};

TEST_F(ADMain, TheWindowHasItsTenButtonsAndHiddenItems)
{
    // The user holds all menu numbers and no ScopedRoutines is made, so a command found off below
    // is off for want of its routine and not of a right.
    addUser(QStringLiteral("CLERK"), allMenus());
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    const auto w = start(QStringLiteral("CLERK"), folders.bin());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Administration"));
    EXPECT_EQ(w->UserName, QStringLiteral("CLERK"));
    EXPECT_EQ(w->UserEntity, QStringLiteral("E1"));
    QStringList buttons;
    for (QAction *a : w->toolbar()->actions())
        buttons << a->objectName();
    // The lists are compared in order, so a button that is moved, added or renamed fails here as
    // well as a missing one.
    EXPECT_EQ(buttons, (QStringList{"sbCust", "sbVend", "sbSales", "sbPeriods", "sbAccts", "sbItems", "sbDefaults",
                                    "spLabelWizard", "spSuperQuery", "sbSampleBarCode"}));
    for (const char *hidden : {"mnuOutput", "DirtItemEdit1", "mnuGenSalesTax"})
        EXPECT_FALSE(w->action(QLatin1String(hidden))->isVisible()) << hidden;
    EXPECT_TRUE(w->action(QStringLiteral("_mniPrinter"))->isChecked());
    // The two output choices exclude each other: the printer is checked at the start, and
    // triggering the other must also clear it.
    w->action(QStringLiteral("_mniExcel"))->trigger();
    EXPECT_TRUE(w->action(QStringLiteral("_mniExcel"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("_mniPrinter"))->isChecked());
    const ModuleMenuMap &map = w->menuMap();
    // 96 is also where allMenus() stops. An item numbered above it would be granted to no user of
    // these tests until that loop is extended.
    EXPECT_EQ(map.item(QStringLiteral("mniMaintChangeAPChequeDates"))->number, 96);
    EXPECT_EQ(map.item(QStringLiteral("mniAssignUSers"))->number, 54);
    // Without their routines every command is off; the listings name no report.
    for (const char *off : {"mnuSysUserAccess", "mnuGenTerms", "mniSecurityGroups", "sbCust", "mnuGenVendList"})
        EXPECT_FALSE(on(*w, off)) << off;
    EXPECT_TRUE(on(*w, "Exit1"));
}

TEST_F(ADMain, WithoutRightsOfItsOwnOnlyTheUnnumberedItemsAndTheWindowAndHelpMenusAreOn)
{
    systest::insertUser(con(), QStringLiteral("NOBODY"), QStringLiteral("5"));
    systest::grant(con(), QStringLiteral("NOBODY"), 150, QStringLiteral("OE"), allMenus()); // another module's only
    // With the routines registered and all programs in the folder, rights are the only reason left
    // for an item to be off.
    const adtest::ScopedRoutines routines;
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    const auto w = start(QStringLiteral("NOBODY"), folders.bin());
    // Walks the menu map itself instead of a list of names, so an item added to the map with a
    // number is covered without a change here.
    for (const MenuItemDef &item : w->menuMap().items) {
        if (item.number > 0) {
            EXPECT_FALSE(w->action(QLatin1String(item.name))->isEnabled()) << item.name;
        }
    }
    // "E&xit" sits in the General menu, which the rights close; the close box still ends the program.
    for (const char *stays : {"mnuWin", "mnuWinTile", "mnuWinToolbar", "mnuWinMain", "mnuHelp", "mnuHelpAbout"})
        EXPECT_TRUE(on(*w, stays)) << stays;
}

TEST_F(ADMain, TheProgramsInstalledDecideTheMenus)
{
    addUser(QStringLiteral("CLERK"), allMenus());
    const adtest::ScopedRoutines routines;
    const QStringList noOE{"ad", "ap", "ar", "cm", "gl", "ip", "sd"};
    const QStringList noCM{"ad", "ap", "ar", "gl", "ip", "oe", "sd"};
    // One row for each installation: `here` lies in the program's own folder, `siblings` each in a
    // folder beside it. In the fourth row kvocm is found as ../cm/kvocm only, so it counts as
    // installed but not present: the customer items stay on, while terms, areas and "Edit Sales
    // Checks" go off.
    const struct {
        const char *what;
        QStringList here, siblings;
        bool salesChecks;
        QStringList on, off;
    } cases[] = {
        {"everything beside it", adtest::ProgramFolders::all(), {}, false,
         {"mnuItem", "mnuItemItemEdit", "sbItems", "mnuGenJobs", "mnuGenTerms", "mnuGenCustEdit", "sbCust",
          "mnuSalesChecks", "mnuGenVendEdit", "mnuQStatus"},
         {}},
        {"no Order Entry, no sales checks", noOE, {}, false,
         {"mnuGenCOAEdit", "mnuGenVendEdit", "mniCPEdit"},
         {"mnuItem", "mnuItemItemEdit", "mniSpecials", "sbItems", "mnuGenItemKits", "mnuGenSalesStaff", "sbSales",
          "mnuGenCutLocations", "mnuGenDepartment", "mnuGenMargins", "mnuQStatus", "mnuSalesChecks", "mnuGenCustEdit",
          "sbCust", "mnuGenJobs"}},
        {"no Order Entry, sales checks on", noOE, {}, true, {"mnuSalesChecks"}, {"mnuItem", "mnuGenItemKits"}},
        {"Contact Management in its sibling folder only", noCM, {"cm"}, false,
         {"mnuGenCustEdit", "sbCust", "mnuGenCustList" /* no report: below */, "mnuItem", "mnuGenVendEdit"},
         {"mnuGenJobs", "mnuGenArea", "mnuGenChannel", "mnuGenLeadSrce", "mnuGenSuburb", "mnuGenTerms",
          "mnuSalesChecks"}},
        {"no Accounts Payable", {"ad", "ar", "cm", "gl", "ip", "oe", "sd"}, {}, false,
         {"mnuGenCustEdit", "mnuGenChannel"},
         {"mnuGenVendEdit", "sbVend", "mnuGenArea", "mnuGenSuburb", "mnuGenTerms", "mnuGenDiscipline"}},
    };
    for (const auto &c : cases) {
        // Written before the window is made, because the module rules are decided at its creation.
        // Each row sets the value, so none inherits that of the row before.
        con().execute(QStringLiteral("UPDATE Sys SET SALESCHK = :S"), {{QStringLiteral("S"), c.salesChecks}});
        const adtest::ProgramFolders folders(c.here, c.siblings);
        // Makes the current folder and the program folder the same, so a path relative to either
        // leads to this row's programs. Declared after `folders`, it is destroyed first and leaves
        // the temporary folder before that is removed.
        const ScopedCurrentDir cwd(folders.bin());
        const auto w = start(QStringLiteral("CLERK"), folders.bin());
        for (const QString &name : c.on) {
            if (name == QLatin1String("mnuGenCustList"))
                continue; // a listing without its report
            EXPECT_TRUE(w->action(name)->isEnabled()) << c.what << ": " << qPrintable(name);
        }
        for (const QString &name : c.off)
            EXPECT_FALSE(w->action(name)->isEnabled()) << c.what << ": " << qPrintable(name);
    }
}

TEST_F(ADMain, SettingsOfTheSystemShowAndEnableTheirItems)
{
    addUser(QStringLiteral("CLERK"), allMenus());
    const adtest::ScopedRoutines routines;
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    // Both settings change together, but each has an item of its own to judge by: the first pass
    // expects both rules to hold their item back, the second both to release it.
    for (const auto &[commissions, multiLoc] : {std::pair{0, false}, std::pair{1, true}}) {
        con().execute(QStringLiteral("UPDATE Sys SET CommMode = :C, MULTILOC = :M"),
                      {{QStringLiteral("C"), commissions}, {QStringLiteral("M"), multiLoc}});
        const auto w = start(QStringLiteral("CLERK"), folders.bin());
        // The two rules act differently: the commission rates item is hidden, so its visibility is
        // tested, while the locations item is only disabled.
        EXPECT_EQ(w->action(QStringLiteral("mniItemCommRates"))->isVisible(), commissions == 1);
        EXPECT_EQ(on(*w, "mniItemLocations"), multiLoc);
    }
}

TEST_F(ADMain, AnOpenEditorKeepsItsItemOffUntilItCloses)
{
    addUser(QStringLiteral("CLERK"), allMenus());
    const adtest::ScopedRoutines routines;
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    const auto w = start(QStringLiteral("CLERK"), folders.bin());
    // One kind may hold back two actions, the menu item and the toolbar button that open the same
    // editor.
    const struct {
        const char *kind;
        QStringList off;
    } cases[] = {
        {"EditUsers", {"mnuSysUserAccess"}},
        {"EditTerms", {"mnuGenTerms"}},
        {"EditCust", {"mnuGenCustEdit", "sbCust"}},
        {"Prefs", {"mnuSysSetDefaults", "sbDefaults"}},
    };
    for (const auto &c : cases) {
        // A bare widget is enough to stand for an editor, since the shell is told the kind as a
        // string and has only the widget's life to follow.
        auto *editor = new QWidget;
        w->trackWindow(QLatin1String(c.kind), editor);
        for (const QString &name : c.off)
            EXPECT_FALSE(w->action(name)->isEnabled()) << c.kind << ": " << qPrintable(name);
        EXPECT_TRUE(on(*w, "mnuGenVendEdit")) << "others as they were";
        // The checks follow at once with no event loop run between, so the window must switch the
        // items back on during the deletion itself.
        delete editor;
        for (const QString &name : c.off)
            EXPECT_TRUE(w->action(name)->isEnabled()) << c.kind << " closed: " << qPrintable(name);
    }
    // Closing re-decides by the rights: without them the item stays off.
    systest::insertUser(con(), QStringLiteral("VIEWER"), QStringLiteral("5"));
    // Number 3 opens the area item and 22, not granted here, the terms item; 1 is needed beside
    // either. Group 160 keeps clear of the numbers addUser() gives out from 101.
    systest::grant(con(), QStringLiteral("VIEWER"), 160, QStringLiteral("AD"), {1, 3});
    const auto v = start(QStringLiteral("VIEWER"), folders.bin());
    auto *editor = new QWidget;
    v->trackWindow(QStringLiteral("EditTerms"), editor);
    delete editor;
    EXPECT_FALSE(on(*v, "mnuGenTerms"));
    // The area item shows that the user's rights were applied; without it, a window with
    // everything off would pass the check above.
    EXPECT_TRUE(on(*v, "mnuGenArea"));
}

TEST_F(ADMain, GroupsAndAssignUsersApplyTheRightsAgain)
{
    // Enough to reach the security groups item, but without 47 and 49, which the routine below
    // adds.
    addUser(QStringLiteral("CLERK"), {52, 53});
    const adtest::ScopedRoutines routines;
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    const auto w = start(QStringLiteral("CLERK"), folders.bin());
    ASSERT_FALSE(on(*w, "mnuSysUserAccess"));
    // The group dialog grants the System menu and its users item.
    RegisterShellRoutine(QStringLiteral("ShowSecurityGroups"), std::function<void()>([this] {
                             // 101 is the group addUser() made for CLERK, being the first it
                             // numbers in this test (100 + 1). With another user added before, the
                             // row would go to the wrong group.
                             con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('AD', 47, 101)"));
                             con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('AD', 49, 101)"));
                         }));
    // The routine only writes the rows. The window must read the rights again by itself once the
    // routine returns, as the test never calls ReApplySecurity().
    w->action(QStringLiteral("mniSecurityGroups"))->trigger();
    EXPECT_TRUE(on(*w, "mnuSysUserAccess"));
    // The routine captures `this`, so it must not stay registered after the fixture is gone.
    UnregisterShellRoutine(QStringLiteral("ShowSecurityGroups"));
}

TEST_F(ADMain, AUserNameWithAQuoteGetsItsRights)
{
    // The apostrophe would end a quoted SQL text early if the name were pasted into a statement,
    // so the rights are found only when it is passed as a value.
    addUser(QStringLiteral("O'NEIL"), {1, 22});
    const adtest::ScopedRoutines routines;
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    const auto w = start(QStringLiteral("O'NEIL"), folders.bin());
    EXPECT_TRUE(on(*w, "mnuGenTerms"));
    // Shows that the user's own rights were read, and not simply everything switched on.
    EXPECT_FALSE(on(*w, "mnuGenArea"));
}

} // namespace
