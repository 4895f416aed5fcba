// The Accounts Receivable program's commands, loaded on its first command.
#include "zarn/ar/ARRoutines.h"
#include "zarn/base/ModuleLibrary.h"

extern "C" void zarnModuleInstall()
{
    zarn::ar::InstallARRoutines();
}
