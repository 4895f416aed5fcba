#pragma once
// The General Ledger program's main window: the module shell built from the
// GL menu map, the user it serves (taken from the user's NAMES row at
// log-on, never from the command line), the enabling of the Entry commands
// by the GL batches there are, the period update and the posting command.
//
// Enabling (re-decided when the Entry menu opens, when the program becomes
// active and after a posting or a batch window): "&General Journal" needs a
// GL batch, "&Post Transactions" a GL batch whose journal is printed, each
// beside its menu right. Commands whose work belongs to other units run
// routines registered with the shell (ShellRoutines.h), each without
// arguments or result: EditGLBatch, PrintCashJournal, PrintPostedBatchReport,
// ShowSDBookingJournals, ShowChkRec, RunFinancialReportPreparation,
// RunAccountDetails, RunChequeRecReport, ShowGSTReturn, ShowGSTReturnAU,
// RunGSTDetails, RunTrialBalance, RunSubLedgerReport, RunInitialiseBudget,
// RunEditBudget, RunYearEndClose, RunYearEndUndo, RunYearEndPurge; and
// bool PrintGeneralJournal(QString batch).

#include "zarn/base/ModuleShell.h"

namespace zarn::gl {

// The report catalogue as the shell's report commands see it.
void InstallGLReportProvider();
// Registers the routines this program builds (batch entry, journals).
void InstallGLRoutines();

// The posting library's GL journal posting for `batch` (empty: the library
// asks which) as `userName` on the dataset at `connectPath`.
bool PostGLJournals(const QString &batch, const QString &userName, const QString &connectPath);

// The question asked before the period moves while batches wait.
extern const char *const kUnpostedBatchesWarning;

class TfrmGLMain : public TModuleMainWindow {
    Q_OBJECT
public:
    explicit TfrmGLMain(QWidget *parent = nullptr);
    ~TfrmGLMain() override;

    // The user context, fixed at creation.
    QString FUserName;
    QChar FAccessLevel;
    QString FUserEntity;
    QString FDisplayName;

    // Reads which GL batches exist and re-decides the commands.
    void RefreshBatchState();
    // "&Selective": the library's GL posting, the window held open meanwhile.
    void PostSelective();
    // "&Update Current GL Period".
    void UpdateGLPeriod();

    // The main window of the running GL program; null when none.
    static TfrmGLMain *Instance();

protected:
    bool event(QEvent *event) override;

private:
    bool anyBatch_ = false;
    bool journalPrinted_ = false;
};

} // namespace zarn::gl
