// The routines the General Ledger program's own units build, registered for
// its commands.
#include "zarn/ar/PaymentConfirm.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/gl/ChequeRecReport.h"
#include "zarn/gl/Budgets.h"
#include "zarn/gl/ChkRec.h"
#include "zarn/gl/FinPrep.h"
#include "zarn/gl/GLBatch2.h"
#include "zarn/gl/GLJournals.h"
#include "zarn/gl/GLMain.h"
#include "zarn/gl/GSTReturn.h"
#include "zarn/gl/SDBookingJournal.h"
#include "zarn/gl/LedgerEnquiries.h"
#include "zarn/gl/TrialBalance.h"
#include "zarn/gl/YearEnd.h"

namespace zarn::gl {

// Fills the shell's table of routines with the functions this program's units offer, each under a
// text key. The menu map names the same keys in its command rows, so a command finds its function
// through matching text, without the menu code including the units. A key changed here must be
// changed there too, and the compiler cannot notice a mismatch.
void InstallGLRoutines()
{
    // The std::function type is written out at each call and fixes the signature stored with the
    // key: a function that needs an argument will not convert to std::function<void()>.
    RegisterShellRoutine(QStringLiteral("EditGLBatch"), std::function<void()>(&EditGLBatch));
    // The one routine here with an argument and a result: it takes a batch as text and returns a
    // bool. A caller has to ask for this same signature.
    RegisterShellRoutine(QStringLiteral("PrintGeneralJournal"), std::function<bool(QString)>(&PrintGeneralJournal));
    // Keys follow the function and not the caption: the menu shows this one as "Cash Receipts
    // Report".
    RegisterShellRoutine(QStringLiteral("PrintCashJournal"), std::function<void()>(&PrintCashJournal));
    RegisterShellRoutine(QStringLiteral("PrintPostedBatchReport"), std::function<void()>(&PrintPostedBatchReport));
    // The menu row mniGSTReturn names neither this key nor the AU one below, so both are reached
    // by other means than the table's routine column.
    RegisterShellRoutine(QStringLiteral("ShowGSTReturn"), std::function<void()>(&ShowGSTReturn));
    RegisterShellRoutine(QStringLiteral("ShowGSTReturnAU"), std::function<void()>(&ShowGSTReturnAU));
    RegisterShellRoutine(QStringLiteral("RunGSTDetails"), std::function<void()>(&RunGSTDetails));
    RegisterShellRoutine(QStringLiteral("ShowChkRec"), std::function<void()>(&ShowChkRec));
    // The reconciliation's Pay Conf button opens it.
    RegisterShellRoutine(QStringLiteral("ShowPaymentsInHoldingAccount"),
                         std::function<void()>(&ar::ShowPaymentsInHoldingAccount));
    RegisterShellRoutine(QStringLiteral("RunChequeRecReport"), std::function<void()>(&RunChequeRecReport));
    // The three Year-End commands of the menu map use this key and the next two.
    RegisterShellRoutine(QStringLiteral("RunYearEndClose"), std::function<void()>(&RunYearEndClose));
    RegisterShellRoutine(QStringLiteral("RunYearEndUndo"), std::function<void()>(&RunYearEndUndo));
    RegisterShellRoutine(QStringLiteral("RunYearEndPurge"), std::function<void()>(&RunYearEndPurge));
    RegisterShellRoutine(QStringLiteral("ShowSDBookingJournals"), std::function<void()>(&ShowSDBookingJournals));
    RegisterShellRoutine(QStringLiteral("RunFinancialReportPreparation"), std::function<void()>(&RunFinancialReportPreparation));
    RegisterShellRoutine(QStringLiteral("RunInitialiseBudget"), std::function<void()>(&RunInitialiseBudget));
    RegisterShellRoutine(QStringLiteral("RunEditBudget"), std::function<void()>(&RunEditBudget));
    RegisterShellRoutine(QStringLiteral("RunSubLedgerReport"), std::function<void()>(&RunSubLedgerReport));
    RegisterShellRoutine(QStringLiteral("RunAccountDetails"), std::function<void()>(&RunAccountDetails));
    RegisterShellRoutine(QStringLiteral("RunTrialBalance"), std::function<void()>(&RunTrialBalance));
}

} // namespace zarn::gl
