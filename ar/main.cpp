// kvoar: the Accounts Receivable program.
#include "zarn/ar/ARMain.h"
#include "zarn/base/ModuleStart.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("AR")), [] {
        zarn::ar::InstallARReportProvider();
        zarn::ar::InstallARRoutines();
        return new zarn::ar::TfrmARMain;
    });
}
