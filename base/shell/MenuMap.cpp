/*
 * Holds the menu map of each module and answers questions about its items: their place, their
 * caption path and whether a user may use them. Items form a tree by naming their parent, and the
 * lookups climb it name by name until no parent is found. Maps are registered under the module
 * name in capitals, and WriteMenuDesc copies all the registered ones to the MENUDESC table.
 */
#include "zarn/base/MenuMap.h"
#include "zarn/base/MenuRows.h"

#include "zarn/db/Connection.h"
#include "zarn/db/Transaction.h"

#include <QMap>
#include <utility>

namespace zarn {

namespace {

// Made on first use, so a map can be registered while other static objects are still being built.
QMap<QString, ModuleMenuMap> &registry()
{
    static QMap<QString, ModuleMenuMap> maps;
    return maps;
}

QString plainCaption(const char *caption)
{
    return QString::fromUtf8(caption).remove(QLatin1Char('&'));
}

} // namespace

// Null for an empty or unknown name, which is what ends each climb through the parents; a parent
// chain must therefore never lead back to itself. The pointer is into items and holds only while
// that list is unchanged.
const MenuItemDef *ModuleMenuMap::item(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const MenuItemDef &i : items)
        if (name == QLatin1String(i.name))
            return &i;
    return nullptr;
}

int ModuleMenuMap::mainMenuNumber(const MenuItemDef &i) const
{
    const MenuItemDef *top = &i;
    while (const MenuItemDef *p = item(QString::fromLatin1(top->parent)))
        top = p;
    return top->number;
}

// The caption "&Tile" under "&Window" gives "Window > Tile".
QString ModuleMenuMap::path(const MenuItemDef &i) const
{
    QStringList captions{plainCaption(i.caption)};
    for (const MenuItemDef *p = item(QString::fromLatin1(i.parent)); p; p = item(QString::fromLatin1(p->parent)))
        captions.prepend(plainCaption(p->caption));
    return captions.join(QStringLiteral(" > "));
}

// An item numbered 12 in a menu numbered 3 needs both 12 and 3 granted. An entry with no positive
// number asks for no right itself, but those above it still count.
bool ModuleMenuMap::allows(const MenuItemDef &i, const std::function<bool(int)> &granted) const
{
    for (const MenuItemDef *p = &i; p; p = item(QString::fromLatin1(p->parent)))
        if (p->number > 0 && !granted(p->number))
            return false;
    return true;
}

ModuleMenuMap MakeMenuMap(const char *module, std::vector<MenuItemDef> items)
{
    ModuleMenuMap map;
    map.module = QString::fromLatin1(module);
    map.items = std::move(items);
    return map;
}

void AppendWindowAndHelpMenus(std::vector<MenuItemDef> &items, const WindowAndHelpOptions &o)
{
    int window = o.windowNumbers;
    int help = o.helpNumbers;
    // Hands out running numbers from a positive start: 40 gives the eight Window items 40 to 47. A
    // start of 0 or below is passed on unchanged to each item, which leaves them all unnumbered.
    const auto next = [](int &n) { return n > 0 ? n++ : n; };
    using menumaps::M;
    using menumaps::W;
    // A braced list is evaluated in order, so the numbers run down the menus.
    items.insert(items.end(), {
        {"", "mnuWin", "&Window", -1, M},
        {"mnuWin", "mnuWinTile", "&Tile", next(window), W, kWindowTile},
        {"mnuWin", "mnuWinCascade", "&Cascade", next(window), W, kWindowCascade},
        {"mnuWin", "mnuWinArrange", o.arrangeCaption, next(window), W, kWindowArrange},
        {"mnuWin", "mnuWinToolbar", o.toolbarCaption, next(window), W, kWindowToolbar, mfChecked | mfSeparator},
        {"mnuWin", "mnu640", "&640x480", next(window), W, kWindowSize640, mfSeparator},
        {"mnuWin", "mnu800", "&800x600", next(window), W, kWindowSize800},
        {"mnuWin", "mnu1024", "&1024x768", next(window), W, kWindowSize1024},
        {"mnuWin", "mnuWinMain", o.mainMenuCaption, next(window), W, kWindowMainMenu, mfSeparator},

        {"", "mnuHelp", "&Help", -1, M},
        {"mnuHelp", "mnuHelpContents", "&Contents", next(help), W, kWindowHelpFile},
        {"mnuHelp", "mnuHelpSearch", "&Search for Help On...", next(help), W, kWindowHelpFile},
        {"mnuHelp", "mnuHelpHowToUse", "&How to Use Help", next(help), W, kWindowHelpFile},
        {"mnuHelp", o.overviewName, o.overviewCaption, next(help), W, kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", next(help), W, kWindowAbout, mfSeparator},
    });
}

// These items all carry -1, so they ask for no right of their own and get no row in MENUDESC.
void AppendToolBarAndSizesMenu(std::vector<MenuItemDef> &items)
{
    using menumaps::M;
    using menumaps::W;
    items.insert(items.end(), {
        {"", "mnuWin", "&Window", -1, M},
        {"mnuWin", "mnuWinToolBar", "&Tool Bar", -1, W, kWindowToolbar, mfChecked},
        {"mnuWin", "mnu640", "&640x480", -1, W, kWindowSize640, mfSeparator},
        {"mnuWin", "mnu800", "&800x600", -1, W, kWindowSize800},
        {"mnuWin", "mnu1024", "&1024x768", -1, W, kWindowSize1024},
    });
}

void RegisterMenuMap(const ModuleMenuMap &map)
{
    // Registering a module again replaces its earlier map.
    registry().insert(map.module.toUpper(), map);
}

const ModuleMenuMap *FindMenuMap(const QString &module)
{
    // Spaces around the name and its case do not matter here. The const lookup keeps the registry
    // from being copied, so the pointer is to the stored map.
    const auto it = registry().constFind(module.trimmed().toUpper());
    return it == registry().constEnd() ? nullptr : &*it;
}

QList<const ModuleMenuMap *> MenuMaps()
{
    QList<const ModuleMenuMap *> out;
    for (const ModuleMenuMap &m : std::as_const(registry()))
        out.append(&m);
    return out;
}

// One transaction spans all the modules, with the commit after the last row. Each module's rows
// are deleted first, so items dropped from its map do not linger; rows of modules that are not
// registered stay untouched.
void WriteMenuDesc(db::Connection &con)
{
    db::Transaction tx(con);
    for (const ModuleMenuMap *map : MenuMaps()) {
        con.execute(QStringLiteral("DELETE FROM MENUDESC WHERE MODULE = :M"), {{QStringLiteral("M"), map->module}});
        for (const MenuItemDef &item : map->items) {
            if (item.number <= 0)
                continue;
            con.execute(QStringLiteral("INSERT INTO MENUDESC (MODULE, MAINMENU, MENUITEM, SHORTDESC, LONGDESC) "
                                       "VALUES (:M, :Main, :Item, :Short, :Long)"),
                        {{QStringLiteral("M"), map->module},
                         {QStringLiteral("Main"), map->mainMenuNumber(item)},
                         {QStringLiteral("Item"), item.number},
                         {QStringLiteral("Short"), plainCaption(item.caption)},
                         {QStringLiteral("Long"), map->path(item)}});
        }
    }
    tx.commit();
}

} // namespace zarn
