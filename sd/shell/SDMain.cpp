/*
 * Builds the Scheduler's main window from the menu map found under SD and fills its user fields
 * from the current module user, which must be set beforehand. Five commands get handlers that call
 * shell routines by name. A file-wide pointer lets other code reach the newest window.
 */
#include "zarn/sd/SDMain.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"

#include <QAction>
#include <QScopeGuard>

namespace zarn::sd {

namespace {

const ModuleMenuMap &sdMap()
{
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("SD"));
    return map ? *map : none;
}

TfrmSDMain *g_main = nullptr;

} // namespace

TfrmSDMain::TfrmSDMain(QWidget *parent) : TModuleMainWindow(sdMap(), QStringLiteral("Scheduler"), parent)
{
    setObjectName(QStringLiteral("frmSDMain"));
    const ModuleUser &user = CurrentModuleUser();
    FUserName = user.userName;
    UserEntity = user.entity;
    g_main = this;
    // Lookup Bookings' button stays off while its window is shown.
    setHandler(QStringLiteral("mniLookupBookings"), [this] {
        QAction *b = action(QStringLiteral("sbLookUpBookings"));
        if (b)
            b->setEnabled(false);
        // Runs even if the routine throws, so the button cannot stay off by accident.
        const auto back = qScopeGuard([this] { RefreshCommands(); });
        CallShellRoutine<void>(QStringLiteral("ShowLookupBookings"));
    });
    const std::pair<const char *, int> layers[] = {{"mniReportsLWOVendor", 0},
                                                   {"mniReportsLWOStdPrices", 1},
                                                   {"mniReportsLWONoPrices", 2},
                                                   {"mniReportsLWOSubContractor", 3}};
    // The mode is captured by value because the array ends with the constructor;
    // mniReportsLWONoPrices passes 2.
    for (const auto &[name, mode] : layers)
        setHandler(QLatin1String(name), [mode] { CallShellRoutine<void, int>(QStringLiteral("ExecuteLayersWorkOrder"), mode); });
}

TfrmSDMain *TfrmSDMain::Instance()
{
    return g_main;
}

TfrmSDMain::~TfrmSDMain()
{
    // Children go first, while Instance() still returns this window.
    DestroyChildren();
    // A newer window may hold the pointer by now, and the older one must not clear it.
    if (g_main == this)
        g_main = nullptr;
}

} // namespace zarn::sd
