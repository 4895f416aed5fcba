#include "zarn/oe/OEToolRoutines.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/oe/OEPurge.h"
#include "zarn/oe/UpdateWIP.h"

namespace zarn::oe {

void InstallOEToolRoutines()
{
    RegisterShellRoutine(QStringLiteral("ShowOEPurge"), std::function<void(bool)>(ShowOEPurge));
    RegisterShellRoutine(QStringLiteral("ShowUpdateWIP"), std::function<void()>([] { ShowUpdateWIP(); }));
}

} // namespace zarn::oe
