// kvoad: the Administration program.
#include "zarn/ad/ADMain.h"
#include "zarn/ad/ItemFactorForms.h"
#include "zarn/ad/SecurityForms.h"
#include "zarn/ad/SetupEditor.h"
#include "zarn/ad/SetupForms.h"
#include "zarn/base/ModuleStart.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("AD")), [] {
        zarn::ad::InstallADReportProvider();
        zarn::ad::InstallADRoutines();
        zarn::ad::InstallADSecurity();
        zarn::ad::InstallADSetup();
        zarn::ad::InstallADSetupTables();
        zarn::ad::InstallADItemForms();
        return new zarn::ad::TfrmAdMain;
    });
}
