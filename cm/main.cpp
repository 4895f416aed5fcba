// kvocm: the Contact Management program. Its commands are in libZarnCM.so
// beside it, loaded on the first one run.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/cm/CMMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("CM")), [] {
        zarn::cm::InstallCMReportProvider();
        zarn::InstallModuleLibrary(QStringLiteral("ZarnCM"));
        return new zarn::cm::TfrmCMMain;
    });
}
