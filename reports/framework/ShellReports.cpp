#include "zarn/base/ModuleShell.h"
#include "zarn/base/TblSys.h"
#include "zarn/reports/ZarnReports.h"

namespace zarn::reports {

void InstallShellReportProvider()
{
    SetShellReportProvider({[](const QString &name) { return ReportAvailable(name); },
                            [](const QString &name, QWidget *owner, const QString &userName) {
                                TdmSys *dm = dmSys();
                                if (!dm)
                                    return;
                                std::vector<std::unique_ptr<TZarnReportInfo>> list;
                                GetReportList(list);
                                for (const auto &info : list)
                                    if (info->Name == name)
                                        info->Run(dm->MainCon(), owner, userName);
                            }});
}

} // namespace zarn::reports
