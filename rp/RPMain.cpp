/*
 * Installs the report library's provider and builds the Reports window from the "RP" menu map, or
 * from an empty map when none is found.
 */
#include "zarn/rp/RPMain.h"

#include "zarn/base/ReportLibrary.h"

namespace zarn::rp {

void InstallRPRoutines()
{
    InstallReportLibraryProvider();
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
