// The Window and Help menus the programs' maps take from the shell kit: each
// program's rows as it has always shown them, numbers and order included.

#include "zarn/base/MenuMap.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The module's rows from its Window menu to the end of the menu bar.
QStringList windowAndHelpRows(const char *module)
{
    // Empty `rows` doubles as the "not there yet" state: items are skipped until mnuWin is met,
    // and from then on the list is non-empty, so the rest of the map follows in its own order. A
    // map without mnuWin gives an empty list.
    QStringList rows;
    const ModuleMenuMap *map = FindMenuMap(QLatin1String(module));
    // A module with no map gives an empty list, so the caller's comparison fails and prints the
    // rows it expected instead of the test reading through a null pointer.
    if (!map)
        return rows;
    for (const MenuItemDef &i : map->items)
        if (!rows.isEmpty() || QLatin1String(i.name) == QLatin1String("mnuWin"))
            rows << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(i.name), QLatin1String(i.caption)).arg(i.number).arg(i.flags);
    return rows;
}

} // namespace

// Whole lists are compared, so a missing, extra or moved row fails just as a changed caption,
// number or flag does. Any item added to a map after mnuWin has to be added here too.
TEST(WindowAndHelpMenus, EachProgramKeepsItsOwnNumbersNamesAndCaptions)
{
    // OE numbers its commands from 53 and leaves out 61 between Main Menu and Help's Contents. The
    // two menus themselves carry -1.
    EXPECT_EQ(windowAndHelpRows("OE"), (QStringList{
                                           QStringLiteral("mnuWin &Window -1 0"),
                                           QStringLiteral("mnuWinTile &Tile 53 0"),
                                           QStringLiteral("mnuWinCascade &Cascade 54 0"),
                                           QStringLiteral("mnuWinArrange &Arrange All 55 0"),
                                           QStringLiteral("mnuWinToolbar Tool&bar 56 9"),
                                           QStringLiteral("mnu640 &640x480 57 8"),
                                           QStringLiteral("mnu800 &800x600 58 0"),
                                           QStringLiteral("mnu1024 &1024x768 59 0"),
                                           QStringLiteral("mnuWinMain Main Menu 60 8"),
                                           QStringLiteral("mnuHelp &Help -1 0"),
                                           QStringLiteral("mnuHelpContents &Contents 62 0"),
                                           QStringLiteral("mnuHelpSearch &Search for Help On... 63 0"),
                                           QStringLiteral("mnuHelpHowToUse &How to Use Help 64 0"),
                                           QStringLiteral("Overview1 Overview 65 0"),
                                           QStringLiteral("mnuHelpAbout &About... 66 8"),
                                       }));
    // GL has -1 throughout, and some of its names and captions differ from OE's: "&Arrange Icons"
    // for "&Arrange All", mnuOverview for Overview1. Order and flags are the same in both.
    EXPECT_EQ(windowAndHelpRows("GL"), (QStringList{
                                           QStringLiteral("mnuWin &Window -1 0"),
                                           QStringLiteral("mnuWinTile &Tile -1 0"),
                                           QStringLiteral("mnuWinCascade &Cascade -1 0"),
                                           QStringLiteral("mnuWinArrange &Arrange Icons -1 0"),
                                           QStringLiteral("mnuWinToolbar Toolbar -1 9"),
                                           QStringLiteral("mnu640 &640x480 -1 8"),
                                           QStringLiteral("mnu800 &800x600 -1 0"),
                                           QStringLiteral("mnu1024 &1024x768 -1 0"),
                                           QStringLiteral("mnuWinMain &Main Menu -1 8"),
                                           QStringLiteral("mnuHelp &Help -1 0"),
                                           QStringLiteral("mnuHelpContents &Contents -1 0"),
                                           QStringLiteral("mnuHelpSearch &Search for Help On... -1 0"),
                                           QStringLiteral("mnuHelpHowToUse &How to Use Help -1 0"),
                                           QStringLiteral("mnuOverview &Overview -1 0"),
                                           QStringLiteral("mnuHelpAbout &About... -1 8"),
                                       }));
}

// The rights rule of a command: its own number and that of every menu above
// it, numbers 0 and -1 asking for nothing.
TEST(MenuMapRights, ACommandNeedsItsNumberAndEveryNumberedMenuAboveItTableOfCases)
{
    // The map is built by hand and never registered, so the rule is tested without a database, a
    // user or a window.
    ModuleMenuMap map;
    map.module = QStringLiteral("ZZ");
    map.items = {
        {"", "mnuTop", "&Top", 1, MenuKind::Menu},
        {"mnuTop", "mnuSub", "&Sub", 4, MenuKind::Menu},
        {"mnuSub", "mnuPlain", "&Plain", 0, MenuKind::Command},
        {"mnuSub", "mnuOwn", "O&wn", 9, MenuKind::Command},
        {"", "mnuFree", "&Free", -1, MenuKind::Menu},
        {"mnuFree", "mnuAny", "&Any", -1, MenuKind::Command},
    };
    // mnuPlain has number 0, so its menus decide alone: {4} fails for want of mnuTop's 1, {1} for
    // want of mnuSub's 4. mnuOwn needs 1, 4 and 9 together. mnuAny passes with nothing granted,
    // since it and its menu are both -1.
    const struct {
        const char *item;
        QList<int> granted;
        bool allowed;
    } cases[] = {
        {"mnuPlain", {1, 4}, true},   {"mnuPlain", {4}, false},    {"mnuPlain", {1}, false},
        {"mnuOwn", {1, 4}, false},    {"mnuOwn", {1, 4, 9}, true}, {"mnuOwn", {4, 9}, false},
        {"mnuAny", {}, true},         {"mnuTop", {1}, true},       {"mnuTop", {}, false},
    };
    for (const auto &c : cases) {
        const MenuItemDef *item = map.item(QLatin1String(c.item));
        // Stops at a misspelt item name, as the pointer is dereferenced next.
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(map.allows(*item, [&](int n) { return c.granted.contains(n); }), c.allowed) << c.item;
    }
    // The path drops the mnemonic ampersands, also inside a word ("O&wn" becomes "Own"), and runs
    // from the main menu down to the item itself.
    EXPECT_EQ(map.path(*map.item(QStringLiteral("mnuOwn"))), QStringLiteral("Top > Sub > Own"));
}
