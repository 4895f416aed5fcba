#pragma once
// The letters' own fixed texts, written as Latin-1 literals.

#include <QString>

namespace zarn::cm::letters {

inline QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace zarn::cm::letters
