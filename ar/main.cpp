// kvoar: the Accounts Receivable program. Its commands are in libZarnAR.so
// beside it, loaded on the first one run.
#include "zarn/ar/ARMain.h"
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("AR")), [] {
        zarn::ar::InstallARReportProvider();
        zarn::InstallModuleLibrary(QStringLiteral("ZarnAR"));
        return new zarn::ar::TfrmARMain;
    });
}
