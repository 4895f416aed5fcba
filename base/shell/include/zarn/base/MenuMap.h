#pragma once
// A module program's menus and toolbar as one declared table: every item with
// its parent menu, object name, caption, menu number and what it runs. The
// module shell (ModuleShell.h) builds the main window from it, and the
// dataset command writes each module's rows of MENUDESC from it, so that the
// group-rights dialog lists exactly the items the programs secure.
//
// The tables are plain data: a module registers its table with
// ZARN_REGISTER_MENU_MAP in a file of the zarn_menumaps object library, which
// programs and the dataset command link whole.

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace zarn::db {
class Connection;
}

namespace zarn {

enum class MenuKind {
    Menu,    // a submenu; its items name it as their parent
    Command, // runs a routine registered with the shell (target), or the shell's own handler when target is empty
    Report,  // runs the report catalogue's entry `target`; an empty target is never available
    Check,   // toggles its own check mark
    Window,  // a command of the shell itself (target: one of the kWindow... names below)
};

enum MenuFlag {
    mfChecked = 1,     // a check item (of any kind) checked at start
    mfDisabled = 2,    // disabled as designed, whatever the rights grant
    mfColumnBreak = 4, // starts a new column of its menu
    mfSeparator = 8,   // a separator line before the item
    mfHidden = 16,     // built (its number secured, a script may reach it) but never shown
};

struct MenuItemDef {
    const char *parent;  // object name of the parent menu; "" for the menu bar
    const char *name;    // object name of the item (the target of a script's `do`)
    const char *caption; // with its '&' accelerator
    int number;          // menu number: 0 none of its own, -1 never secured
    MenuKind kind;
    const char *target = "";
    int flags = 0;
    // Commands that open a window of which only one may exist: they stay
    // disabled while a window of this kind is open.
    const char *windowKind = "";
};

// A toolbar button: it runs the action of item `runs` and is enabled exactly
// when item `follows` is and `runs` can run, and no window of its own kind
// is open (the button alone then goes off; its menu item stays on).
struct ToolButtonDef {
    const char *name;
    const char *hint;
    const char *follows;
    const char *runs;
    const char *windowKind = "";
};

struct ModuleMenuMap {
    QString module; // the module code of LISTS and MENUDESC
    std::vector<MenuItemDef> items;
    std::vector<ToolButtonDef> buttons;

    const MenuItemDef *item(const QString &name) const;
    // The number of the menu-bar menu above the item (its own when it is one).
    int mainMenuNumber(const MenuItemDef &item) const;
    // The captions from the menu bar down to the item, without '&', joined
    // by " > ".
    QString path(const MenuItemDef &item) const;
    // The rights rule of every secured command: the item may be used when it
    // and every menu above it either carry no number of their own (0 or -1)
    // or one `granted` answers true for. The module shell enables its items
    // by it; the posting library checks its callers by it.
    bool allows(const MenuItemDef &item, const std::function<bool(int menuNumber)> &granted) const;
};

// Targets of MenuKind::Window items.
inline constexpr const char *kWindowTile = "Tile";
inline constexpr const char *kWindowCascade = "Cascade";
inline constexpr const char *kWindowArrange = "ArrangeAll";
inline constexpr const char *kWindowToolbar = "Toolbar";
inline constexpr const char *kWindowSize640 = "Size640";
inline constexpr const char *kWindowSize800 = "Size800";
inline constexpr const char *kWindowSize1024 = "Size1024";
inline constexpr const char *kWindowMainMenu = "MainMenu";
inline constexpr const char *kWindowAbout = "About";
inline constexpr const char *kWindowHelpFile = "HelpFile"; // help files are not shipped: always disabled
inline constexpr const char *kWindowExit = "Exit";

// Where the programs' Window and Help menus part ways; the defaults are what
// most of them show.
struct WindowAndHelpOptions {
    // The numbers of each menu's items: a number above zero is the first item's
    // and each next item takes one more; 0 or -1 is every item's.
    int windowNumbers = 0;
    int helpNumbers = 0;
    const char *arrangeCaption = "&Arrange All";
    const char *toolbarCaption = "Toolbar";
    const char *mainMenuCaption = "&Main Menu";
    const char *overviewName = "mnuHelpOverview";
    const char *overviewCaption = "&Overview";
};

// A module's table with its menu items, in the order given; the caller
// appends the Window and Help menus and the toolbar buttons.
ModuleMenuMap MakeMenuMap(const char *module, std::vector<MenuItemDef> items);

// Appends the Window and Help menus, which end every program's menu bar.
void AppendWindowAndHelpMenus(std::vector<MenuItemDef> &items, const WindowAndHelpOptions &options = {});

// Appends the Window menu of the programs that tile no windows (the
// Scheduler and Reports): the tool bar and the three window sizes.
void AppendToolBarAndSizesMenu(std::vector<MenuItemDef> &items);

// Registers a module's table (once per module code; a second one replaces it).
void RegisterMenuMap(const ModuleMenuMap &map);
// The registered table of a module code; null when none.
const ModuleMenuMap *FindMenuMap(const QString &module);
// Every registered table, by module code.
QList<const ModuleMenuMap *> MenuMaps();

// Replaces the MENUDESC rows of every registered module: one row per item
// with a menu number above zero (MODULE, MAINMENU, MENUITEM, SHORTDESC the
// caption without '&', LONGDESC the menu path). Runs inside the caller's
// unit of work when one is open.
void WriteMenuDesc(db::Connection &con);

namespace detail {
struct MenuMapRegistrar {
    explicit MenuMapRegistrar(ModuleMenuMap (*make)()) { RegisterMenuMap(make()); }
};
} // namespace detail

} // namespace zarn

#define ZARN_MENU_MAP_CAT2(a, b) a##b
#define ZARN_MENU_MAP_CAT(a, b) ZARN_MENU_MAP_CAT2(a, b)
// Registers the table `fn()` answers when the program starts.
#define ZARN_REGISTER_MENU_MAP(fn)                                                                                     \
    static const ::zarn::detail::MenuMapRegistrar ZARN_MENU_MAP_CAT(zarnMenuMap_, __LINE__)(fn)
