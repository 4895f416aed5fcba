#pragma once
// Short forms the units of the customer and vendor files share.

#include <QString>

namespace zarn::ad::masters {

inline QString s(const char *t) { return QLatin1String(t); }

} // namespace zarn::ad::masters
