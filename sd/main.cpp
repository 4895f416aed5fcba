// kvosd: the Scheduler program. Its commands are in libZarnSD.so beside it,
// loaded on the first one run.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ReportLibrary.h"
#include "zarn/sd/SDMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("SD")), [] {
        zarn::InstallReportLibraryProvider();
        zarn::InstallModuleLibrary(QStringLiteral("ZarnSD"));
        return new zarn::sd::TfrmSDMain;
    });
}
