// kvoad: the Administration program. Its commands are in libZarnAD.so
// beside it, loaded on the first one run.
#include "zarn/ad/ADMain.h"
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("AD")), [] {
        zarn::ad::InstallADReportProvider();
        zarn::ad::InstallADRoutines();
        zarn::InstallModuleLibrary(QStringLiteral("ZarnAD"));
        return new zarn::ad::TfrmAdMain;
    });
}
