#pragma once
// Helpers the purchase-order editor's units share.

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"

#include <QString>

namespace zarn::ip::poedit {

inline QString rs(const char *s) { return QLatin1String(s); }

// The program's system data module; raises when there is none.
inline TdmSys &sysModule()
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(QStringLiteral("No system data module."));
    return *sys;
}

} // namespace zarn::ip::poedit
