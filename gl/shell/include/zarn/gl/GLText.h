#pragma once
// The General Ledger's fixed texts of its own code (statements, formats,
// names), written as plain literals.

#include <QString>

namespace zarn::gl {

inline QString rs(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace zarn::gl
