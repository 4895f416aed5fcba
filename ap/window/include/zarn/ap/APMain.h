#pragma once
// The Accounts Payable program's main window: the module shell built from
// the AP menu map, the user it serves (from the user's NAMES row at log-on,
// never from the command line; level '0' without a row), the batch- and
// cheque-dependent enabling, the four posting commands and the period update.
//
// Enabling: the invoice journal and invoice posting need an "AP" batch; the
// cheque commands follow the cheque status (ChkChk.h) and the common right
// 30; memo posting needs Sys.APMEMOPRN or the common right 29. The state is
// read again when the Invoices or Cheques/Memos menu opens, when the program
// becomes active and after a posting.
//
// Commands whose work belongs to other units run routines registered with
// the shell (ShellRoutines.h); until one is registered its command stays
// off. Each without arguments or result:
//   OpenInvoiceBatch, PrintAPBatchJournal, ChequePreparation,
//   PrintCashRequirements, PrintChequeBatch, ReprintCheques,
//   ShowManualCheques, VoidCheques, PrintChequeJournalPrepared,
//   PrintChequeJournalManual, ExportEFTDirectLink, ExportEFTPCBanking,
//   ReprintRemittancesFromHistory, ShowInstantCheque, OpenDrCrMemos,
//   PrintAPMemoJournal, PrintChequeRegister, ShowApplyCredits,
//   ShowAPInvoices, EFTBatchReport, ShowHeldHistory, OpenAPPurge.
//
// One window of a kind: a form tells the shell it exists with
// trackWindow(kind, form). While it does, its commands are off:
//   "InvoiceBatch"  "&Enter/Edit Batch Invoices" and sbBatch
//   "ManualCheque"  "&Enter Manual Cheque Entries"
//   "Memo"          "Enter Credit/Debit &Memos"
//   "ChequeReprint" "&Reprint Cheques/Remittances" and "&Void Cheque Entries"

#include "zarn/base/ModuleShell.h"

namespace zarn::ap {

// The report catalogue as the shell's report commands see it.
void InstallAPReportProvider();

class TfrmAPMain : public TModuleMainWindow {
    Q_OBJECT
public:
    explicit TfrmAPMain(QWidget *parent = nullptr);
    ~TfrmAPMain() override;

    // The user context, fixed at creation; every form of the program reads it.
    QString FUserName;
    QChar AccessLevel;
    QString UserEntity;
    QString UserDisplayName;

    // The main window of the running program; null when none.
    static TfrmAPMain *Instance();

    // Reads the batch and cheque state and the common rights again and
    // re-decides every command.
    void RefreshBatchState();

protected:
    bool event(QEvent *event) override;

private:
    // One posting call under the posting guard, then the enabling again.
    void post(const std::function<void()> &call);
    void updateAPPeriod();

    bool apBatch_ = false;
    bool memoPrinted_ = false;
    bool right29_ = false, right30_ = false;
    bool voided_ = false, manual_ = false, prepared_ = false;
    bool manualJournaled_ = false, preparedPrinted_ = false, preparedJournal_ = false;
};

} // namespace zarn::ap
