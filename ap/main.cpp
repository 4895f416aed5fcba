// kvoap: the Accounts Payable program.
#include "zarn/ap/APMain.h"
#include "zarn/base/ModuleStart.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("AP")), [] {
        zarn::ap::InstallAPReportProvider();
        zarn::ap::InstallAPRoutines();
        return new zarn::ap::TfrmAPMain;
    });
}
