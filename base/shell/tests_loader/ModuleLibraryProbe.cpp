// A module library of one routine, for the loader's tests.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ShellRoutines.h"

extern "C" void zarnModuleInstall()
{
    zarn::RegisterShellRoutine(QStringLiteral("ProbeRoutine"), std::function<void()>([] {
        zarn::CallShellRoutine<void>(QStringLiteral("ProbeRan"));
    }));
}
