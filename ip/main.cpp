// kvoip: the Inventory/Purchasing program. Its commands are in libZarnIP.so
// beside it, loaded on the first one run.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/ip/IPMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("IP")), [] {
        zarn::ip::InstallIPReportProvider();
        zarn::InstallModuleLibrary(QStringLiteral("ZarnIP"));
        return new zarn::ip::TfrmIPMain;
    });
}
