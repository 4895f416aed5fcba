/*
 * Ties command names to the payables functions through RegisterShellRoutine, so that a command is
 * known to the shell by its name alone. Each entry is stored as a callable that takes nothing and
 * returns nothing; what a function needs beyond that is settled here, in a small lambda. The
 * cheque preparation and the cheque print run are wrapped once more, so that the payables main
 * window is brought up to date after them. The last steps connect the invoice dialogs to the
 * invoice enquiry and install the period routine of the ledgers.
 */
#include "zarn/ap/APRoutines.h"

#include "zarn/ap/APMain.h"
#include "zarn/ap/APJournals.h"
#include "zarn/ap/APPurge.h"
#include "zarn/ap/ApplyCredits.h"
#include "zarn/ap/ChequePrep.h"
#include "zarn/ap/ChequePrint.h"
#include "zarn/ap/ChequeReprint.h"
#include "zarn/ap/ChkReg.h"
#include "zarn/ap/DispInv.h"
#include "zarn/ap/EFTBatchRpt.h"
#include "zarn/ap/EFTExport.h"
#include "zarn/ap/InstChk.h"
#include "zarn/ap/InvBatch2.h"
#include "zarn/ap/InvoiceDialogs.h"
#include "zarn/ap/InvoiceHold.h"
#include "zarn/ap/ManChk.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/ledgers/MemBatch.h"
#include "zarn/ledgers/UpdatePd.h"

namespace zarn::ap {

// A function goes in by address where it can be called without arguments as it stands. Where
// arguments have to be filled in, a lambda does it: ShowAPInvoices is called with nothing here and
// with a vendor further down, so its bare address would not fit the entry.
void InstallAPRoutines()
{
    RegisterShellRoutine(QStringLiteral("OpenDrCrMemos"), std::function<void()>([] { ledgers::OpenDrCrMemos(false); }));
    RegisterShellRoutine(QStringLiteral("OpenAPPurge"), std::function<void()>(&OpenAPPurge));
    RegisterShellRoutine(QStringLiteral("PrintAPBatchJournal"), std::function<void()>([] { PrintAPBatchJournal(); }));
    RegisterShellRoutine(QStringLiteral("PrintAPMemoJournal"), std::function<void()>([] { PrintAPMemoJournal(); }));
    RegisterShellRoutine(QStringLiteral("PrintChequeJournalPrepared"), std::function<void()>([] { PrintChequeJournalPrepared(); }));
    RegisterShellRoutine(QStringLiteral("PrintChequeJournalManual"), std::function<void()>([] { PrintChequeJournalManual(); }));
    RegisterShellRoutine(QStringLiteral("PrintCashRequirements"), std::function<void()>([] { PrintCashRequirements(); }));
    RegisterShellRoutine(QStringLiteral("PrintChequeRegister"), std::function<void()>([] { PrintChequeRegister(); }));
    RegisterShellRoutine(QStringLiteral("OpenInvoiceBatch"), std::function<void()>(&OpenInvoiceBatch));
    RegisterShellRoutine(QStringLiteral("ShowHeldHistory"), std::function<void()>(&ShowHeldHistory));
    // The cheque commands follow what the preparation and the print run leave.
    const auto thenRefresh = [](void (*work)()) {
        // The function pointer is captured by value, since the entry outlives this call. Lambdas
        // without captures convert to such a pointer, which is why the PrintChequeBatch entry can
        // pass through here too.
        return std::function<void()>([work] {
            work();
            // The window is looked up after the work has run, not when the command is registered,
            // so a missing window just means no refresh.
            if (TfrmAPMain *main = TfrmAPMain::Instance())
                main->RefreshBatchState();
        });
    };
    RegisterShellRoutine(QStringLiteral("ChequePreparation"), thenRefresh(&ChequePreparation));
    RegisterShellRoutine(QStringLiteral("PrintChequeBatch"), thenRefresh([] { PrintChequeBatch(false, nullptr); }));
    RegisterShellRoutine(QStringLiteral("ReprintCheques"), std::function<void()>(&ReprintCheques));
    RegisterShellRoutine(QStringLiteral("VoidCheques"), std::function<void()>(&VoidCheques));
    RegisterShellRoutine(QStringLiteral("ReprintRemittancesFromHistory"), std::function<void()>(&ReprintRemittancesFromHistory));
    RegisterShellRoutine(QStringLiteral("ExportEFTDirectLink"), std::function<void()>(&ExportEFTDirectLink));
    RegisterShellRoutine(QStringLiteral("ExportEFTPCBanking"), std::function<void()>(&ExportEFTPCBanking));
    RegisterShellRoutine(QStringLiteral("ShowInstantCheque"), std::function<void()>(&ShowInstantCheque));
    RegisterShellRoutine(QStringLiteral("EFTBatchReport"), std::function<void()>(&EFTBatchReport));
    RegisterShellRoutine(QStringLiteral("ShowApplyCredits"), std::function<void()>(&ShowApplyCredits));
    RegisterShellRoutine(QStringLiteral("ShowAPInvoices"), std::function<void()>([] { ShowAPInvoices(); }));
    RegisterShellRoutine(QStringLiteral("ShowManualCheques"), std::function<void()>(&ShowManualCheques));
    InstallAPInvoiceDialogs();
    // The invoice batch's Details button opens the enquiry on its vendor.
    APInvoiceDialogAnswers().showAPInvoices = [](const QString &vendor) { ShowAPInvoices(vendor); };
    // What the main window runs of the period.
    ledgers::InstallModulePeriodRoutine();
}

} // namespace zarn::ap
