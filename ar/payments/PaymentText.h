#pragma once
// Short spellings of literal texts and numbered texts for the payment batch
// units, which a unity build compiles together.

#include "zarn/common/Messages.h"

#include <QString>

namespace zarn::ar::paytext {

inline QString rs(const char *s) { return QString::fromLatin1(s); }
inline QString res(int n) { return LoadZarnResString(n); }

} // namespace zarn::ar::paytext
