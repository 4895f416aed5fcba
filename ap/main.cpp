// kvoap: the Accounts Payable program. Its commands are in libZarnAP.so
// beside it, loaded on the first one run.
#include "zarn/ap/APMain.h"
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("AP")), [] {
        zarn::ap::InstallAPReportProvider();
        zarn::InstallModuleLibrary(QStringLiteral("ZarnAP"));
        return new zarn::ap::TfrmAPMain;
    });
}
