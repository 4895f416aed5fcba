#include "zarn/rp/RPMain.h"

#include "zarn/reports/ZarnReports.h"

namespace zarn::rp {

void InstallRPRoutines()
{
    reports::InstallShellReportProvider();
}

TModuleMainWindow *NewRPMainWindow(QWidget *parent)
{
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("RP"));
    auto *window = new TModuleMainWindow(map ? *map : none, QStringLiteral("Reports"), parent);
    window->setObjectName(QStringLiteral("frmRPMain"));
    return window;
}

} // namespace zarn::rp
