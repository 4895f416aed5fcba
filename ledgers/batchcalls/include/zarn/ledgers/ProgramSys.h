#pragma once
// The program's system data module as the ledger units read it.

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"

namespace zarn::ledgers {

// The program's open system data module; an error when there is none.
inline TdmSys &ProgramSys()
{
    if (!dmSys() || !dmSys()->SysOpen())
        throw EZarnException(QStringLiteral("The program has no open dataset."));
    return *dmSys();
}

} // namespace zarn::ledgers
