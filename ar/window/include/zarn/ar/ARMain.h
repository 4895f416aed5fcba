#pragma once
// The Accounts Receivable program's main window: the module shell built from
// the AR menu map, the user it serves (from the user's NAMES row at log-on,
// never from the command line; level '0' without a row), the batch-dependent
// enabling of the journal and posting commands, the five posting commands,
// the period update and the balance recompute.
//
// Enabling: the invoice journal needs an "AR" batch and posting one whose
// journal is printed; the payment journal needs a "PA" batch and posting one
// printed or the common right 32; memo posting needs Sys.ARMEMOPRN or the
// common right 33. The batch state is read again when the Invoices or
// Payments menu opens, when the program becomes active, after a posting,
// after each of the four journals (their marks decide who may post) and
// after the refund window.
//
// Commands whose work belongs to other units run routines registered with
// the shell (ShellRoutines.h) under these names and signatures:
//   void ShowPaymentBatch(QString batch)      ("NEW" for a new batch)
//   void ShowInvoiceBatch(), ShowLateChargeBatch(), ShowPaymentConfirm(),
//        ShowMergePaymentBatches(), ShowMemoBatch(), ShowUnappliedPayments(),
//        ShowBalanceWriteOff(), ShowBalanceRemover(), ShowReprintReceipts(),
//        ShowAccountDetail(), ShowAccountDetailReport(), ShowSalesAgingReport(),
//        ShowDepositSlipBank(), ShowDepositSlipOffice(), RunOpenPaymentsAll(),
//        RunOpenPaymentsBank(), ShowStatementsByCustType(), ShowStatements(),
//        ShowRefundBatch(), ShowARPurge(), PrintARInvoiceBatchJournal(),
//        PrintARPaymentBatchJournal(), PrintARMemoJournal(),
//        PrintRefundBatchJournal()
//   void EnterPaymentBatches()                (a batch chosen, or a new one)
//   bool UpdateModulePeriod(QString module, int helpContext)
//   void UpdateCustomerARBalancesAuto()
// The memo form tells the shell it exists with trackWindow("Memo", form),
// the account-detail enquiry with trackWindow("AccountDetail", form).

#include "zarn/base/ModuleShell.h"

namespace zarn::ar {

// The report catalogue as the shell's report commands see it.
void InstallARReportProvider();

class TfrmARMain : public TModuleMainWindow {
    Q_OBJECT
public:
    explicit TfrmARMain(QWidget *parent = nullptr);
    ~TfrmARMain() override;

    // The user context, fixed at creation.
    QString FUserName;
    QChar AccessLevel;
    QString UserEntity;
    QString UserDisplayName;

    bool CanCloseMain() const { return CanClose(); }

    // Reads the batch state and common rights again and re-decides every
    // command.
    void RefreshBatchState();

protected:
    bool event(QEvent *event) override;

private:
    void setHandlers();
    // One posting call under the posting guard, then the enabling again.
    void post(const std::function<void()> &call);
    void enterPaymentBatches();
    void updateARPeriod();

    bool arBatch_ = false, arPrinted_ = false;
    bool paBatch_ = false, paPrinted_ = false;
    bool memoPrinted_ = false;
    bool right32_ = false, right33_ = false;
};

} // namespace zarn::ar
