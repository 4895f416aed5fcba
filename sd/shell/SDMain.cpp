#include "zarn/sd/SDMain.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ReportLibrary.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/scheduling/BookingSearch.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/sd/BookingList.h"
#include "zarn/sd/CompareDisciplines.h"
#include "zarn/sd/WeekView.h"
#include "zarn/sd/AddMultiRecurringDownTime.h"
#include "zarn/sd/ExportToRuvo.h"
#include "zarn/sd/PurgeToHistory.h"
#include "zarn/sd/Vemail.h"

#include <QAction>
#include <QMdiSubWindow>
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

void InstallSDRoutines()
{
    InstallReportLibraryProvider();
    RegisterShellRoutine(QStringLiteral("ShowScheduleEditor"), std::function<void()>([] {
                             if (g_main)
                                 g_main->OpenScheduleEditor();
                         }));
    RegisterShellRoutine(QStringLiteral("ShowBookingHistory"), std::function<void()>(scheduling::ShowBookingHistory));
    RegisterShellRoutine(QStringLiteral("ShowLookupBookings"), std::function<void()>(scheduling::ShowLookupBookings));
    RegisterShellRoutine(QStringLiteral("ShowWeekView"), std::function<void()>(ShowWeekView));
    RegisterShellRoutine(QStringLiteral("ShowBookingList"), std::function<void()>(ShowBookingList));
    RegisterShellRoutine(QStringLiteral("ShowCompareDisciplines"), std::function<void()>(ShowCompareDisciplines));
    RegisterShellRoutine(QStringLiteral("ShowMultiRecurringDownTime"), std::function<void()>(AddMultiRecurringDownTime));
    RegisterShellRoutine(QStringLiteral("EmailContractorBookings"),
                         std::function<void()>([] { EmailContractorBookings(); }));
    RegisterShellRoutine(QStringLiteral("ShowPurgeBookings"), std::function<void()>(PurgeBookingsToHistory));
    RegisterShellRoutine(QStringLiteral("ShowExportToRuvo"), std::function<void()>(ShowExportToRuvo));
}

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
        const auto back = qScopeGuard([this] { RefreshCommands(); });
        CallShellRoutine<void>(QStringLiteral("ShowLookupBookings"));
    });
    const std::pair<const char *, int> layers[] = {{"mniReportsLWOVendor", 0},
                                                   {"mniReportsLWOStdPrices", 1},
                                                   {"mniReportsLWONoPrices", 2},
                                                   {"mniReportsLWOSubContractor", 3}};
    for (const auto &[name, mode] : layers)
        setHandler(QLatin1String(name), [mode] { CallShellRoutine<void, int>(QStringLiteral("ExecuteLayersWorkOrder"), mode); });
}

TfrmSDMain::~TfrmSDMain()
{
    DestroyChildren();
    if (g_main == this)
        g_main = nullptr;
}

QWidget *TfrmSDMain::OpenScheduleEditor()
{
    if (QWidget *open = trackedWindow(kEditVend))
        return open;
    auto *editor = new scheduling::TfrmEditVendMdi;
    AddChildWindow(editor);
    trackWindow(kEditVend, editor);
    editor->show();
    return editor;
}

} // namespace zarn::sd
