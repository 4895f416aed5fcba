#pragma once
// The short way the item files write field and statement texts.

#include <QString>

namespace zarn::ad {

inline QString s(const char *text)
{
    return QLatin1String(text);
}

} // namespace zarn::ad
