// kvooe: the Order Entry program.
#include "zarn/base/ModuleStart.h"
#include "zarn/oe/OEMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("OE")), [] {
        zarn::oe::InstallOEReportProvider();
        return new zarn::oe::TfrmOEMain;
    });
}
