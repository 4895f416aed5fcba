/*
 * Ties the scheduler's command names to the functions that carry them out. InstallSDRoutines fills
 * the shared routine table, from which a command is later found by its text, so a name changed
 * here must also change wherever it is called. The schedule editor goes through
 * OpenScheduleEditor, which keeps one such window per main window.
 */
#include "zarn/sd/SDRoutines.h"
#include "zarn/sd/SDMain.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/scheduling/BookingSearch.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/sd/AddMultiRecurringDownTime.h"
#include "zarn/sd/BookingList.h"
#include "zarn/sd/CompareDisciplines.h"
#include "zarn/sd/ExportToRuvo.h"
#include "zarn/sd/PurgeToHistory.h"
#include "zarn/sd/Vemail.h"
#include "zarn/sd/WeekView.h"

namespace zarn::sd {

void InstallSDRoutines()
{
    // The main window is looked up when the command runs, not when it is registered; without one
    // the command does nothing.
    RegisterShellRoutine(QStringLiteral("ShowScheduleEditor"), std::function<void()>([] {
                             if (TfrmSDMain *main = TfrmSDMain::Instance())
                                 OpenScheduleEditor(*main);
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

QWidget *OpenScheduleEditor(TfrmSDMain &main)
{
    // An editor that is already tracked is returned as it stands, and no second one is made.
    if (QWidget *open = main.trackedWindow(TfrmSDMain::kEditVend))
        return open;
    auto *editor = new scheduling::TfrmEditVendMdi;
    main.AddChildWindow(editor);
    // Without this entry the next call would not find the window and would open another.
    main.trackWindow(TfrmSDMain::kEditVend, editor);
    editor->show();
    return editor;
}

} // namespace zarn::sd
