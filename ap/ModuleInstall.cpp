// The Accounts Payable program's commands, loaded on its first command.
#include "zarn/ap/APRoutines.h"
#include "zarn/base/ModuleLibrary.h"

extern "C" void zarnModuleInstall()
{
    zarn::ap::InstallAPRoutines();
}
