#pragma once
// The Scheduler program's main window: the module shell built from the SD
// menu map, the user it serves (its NAMES row's entity), and one window of
// each single kind.
//
// Commands whose work belongs to other units run routines registered with
// the shell (ShellRoutines.h) under these names and signatures:
//   void ShowWeekView(), ShowCompareDisciplines(), ShowMultiRecurringDownTime(),
//        ShowBookingList(), ShowPurgeBookings(), ShowExportToRuvo(),
//        EmailContractorBookings(), ShowBookingSheetDetail()
//   void ExecuteLayersWorkOrder(int mode)
// Those windows tell the shell they exist with trackWindow(kind, window):
//   "EditVend", "WeekView", "CompareDisc", "MultiDownTime", "BookingList".
#include "zarn/base/ModuleShell.h"

namespace zarn::sd {

class TfrmSDMain : public TModuleMainWindow {
    Q_OBJECT
public:
    explicit TfrmSDMain(QWidget *parent = nullptr);
    ~TfrmSDMain() override;

    QString FUserName;
    QString UserEntity;

    // The program's main window; null when none is open.
    static TfrmSDMain *Instance();

    static inline const QString kEditVend = QStringLiteral("EditVend");
};

} // namespace zarn::sd
