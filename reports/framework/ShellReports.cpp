/*
 * Passes the shell's install, availability and run requests on to the report library, using the
 * connection of dmSys for a run.
 */
#include "zarn/base/ReportLibrary.h"
#include "zarn/base/TblSys.h"
#include "zarn/reports/ZarnReports.h"

// The entry points of the module shell's report provider (zarn/base/ReportLibrary.h).

void zarnReportsInstall()
{
    zarn::reports::InstallReportUnits();
}

bool zarnReportsAvailable(const QString &name)
{
    return zarn::reports::ReportAvailable(name);
}

void zarnReportsRun(const QString &name, QWidget *owner, const QString &userName)
{
    zarn::TdmSys *dm = zarn::dmSys();
    if (!dm)
        return;
    // A name that matches no entry ends quietly, without a message.
    if (const auto info = zarn::reports::FindReportEntry(name))
        info->Run(dm->MainCon(), owner, userName);
}
