// kvorp: the Reports program, which opens the reports that belong to no
// other module program (the survey report, the schedule report by contractor).
#include "zarn/base/ModuleStart.h"
#include "zarn/rp/RPMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("RP")), [] {
        zarn::rp::InstallRPRoutines();
        return zarn::rp::NewRPMainWindow();
    });
}
