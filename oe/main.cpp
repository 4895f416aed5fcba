// kvooe: the Order Entry program. Its commands are in libZarnOE.so beside
// it, loaded on the first one run.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/oe/OEMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("OE")), [] {
        zarn::oe::InstallOEReportProvider();
        zarn::InstallModuleLibrary(QStringLiteral("ZarnOE"));
        return new zarn::oe::TfrmOEMain;
    });
}
