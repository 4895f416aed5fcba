#include "zarn/base/ModuleShell.h"
#include "zarn/base/TblSys.h"
#include "zarn/reports/ZarnReports.h"

namespace zarn::reports {

void InstallShellReportProvider()
{
    InstallReportUnits();
    SetShellReportProvider({[](const QString &name) { return ReportAvailable(name); },
                            [](const QString &name, QWidget *owner, const QString &userName) {
                                TdmSys *dm = dmSys();
                                if (!dm)
                                    return;
                                if (const auto info = FindReportEntry(name))
                                    info->Run(dm->MainCon(), owner, userName);
                            }});
}

} // namespace zarn::reports
