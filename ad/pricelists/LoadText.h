#pragma once
// Latin-1 literals of the load files.

#include <QString>

namespace zarn::ad::loads {
inline QString s(const char *t) { return QString::fromLatin1(t); }
} // namespace zarn::ad::loads
