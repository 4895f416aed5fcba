// A report library of one report, "Probe Report", with the real library's
// entry points: the loader's tests load it where loading the real library
// would spoil the test that nothing loads that one before its first report.
#include "zarn/base/ReportLibrary.h"
#include "zarn/ui/Prompt.h"

namespace {

bool g_installed = false;

} // namespace

void zarnReportsInstall()
{
    g_installed = true;
}

bool zarnReportsAvailable(const QString &name)
{
    return g_installed && name == QLatin1String("Probe Report");
}

void zarnReportsRun(const QString &name, QWidget *, const QString &userName)
{
    zarn::ui::showMessage(zarn::ui::MessageKind::Info, -1, QStringLiteral("%1 run for %2").arg(name, userName));
}
