#pragma once
// What the runs over every module program's menu map share: the map's
// names as Qt text, whether an item is built but never shown, and the
// program a module code starts.

#include "zarn/base/KvoUtil.h"
#include "zarn/base/MenuMap.h"

#include <QString>

namespace zarn::test {

inline QString latin(const char *s)
{
    return QString::fromLatin1(s);
}

// The item or a menu above it is hidden.
inline bool hiddenUnder(const ModuleMenuMap &map, const MenuItemDef &item)
{
    for (const MenuItemDef *i = &item; i; i = map.item(latin(i->parent)))
        if (i->flags & mfHidden)
            return true;
    return false;
}

inline QString programOf(const char *code)
{
    return latin(ModuleTableEntry(ModuleIndex(latin(code))).program);
}

} // namespace zarn::test
