// kvoip: the Inventory/Purchasing program.
#include "zarn/base/ModuleStart.h"
#include "zarn/ip/IPMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("IP")), [] {
        zarn::ip::InstallIPReportProvider();
        zarn::ip::InstallIPRoutines();
        return new zarn::ip::TfrmIPMain;
    });
}
