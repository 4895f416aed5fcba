/*
 * Binds the routine names carried by the menu rows to the functions that open the AR windows,
 * reports and journals. InstallARRoutines stores a callable under each string, and ARMenuMap.cpp
 * holds the same strings, so the two sides meet by exact spelling alone. It also hands the payment
 * and invoice batch windows a way to open account detail, and ends by letting the ledgers install
 * their period routine. It has to run before a menu item looks up one of these names.
 */
#include "zarn/ar/ARRoutines.h"

#include "zarn/ar/ARDisp.h"
#include "zarn/ar/ARJournals.h"
#include "zarn/ar/ARPurge.h"
#include "zarn/ar/ActDtRpt.h"
#include "zarn/ar/BalanceRemover.h"
#include "zarn/ar/BalanceWriteOff.h"
#include "zarn/ar/DailyBanking.h"
#include "zarn/ar/InvoiceBatch.h"
#include "zarn/ar/LateCharges.h"
#include "zarn/ar/OpenPayments.h"
#include "zarn/ar/PaymentBatch.h"
#include "zarn/ar/PaymentConfirm.h"
#include "zarn/ar/Refunds.h"
#include "zarn/ar/SalesAgingRpt.h"
#include "zarn/ar/Statements.h"
#include "zarn/ar/Unapplied.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/MemBatch.h"
#include "zarn/ledgers/UpdatePd.h"

namespace zarn::ar {

namespace {

// The first string of a pair is the name a menu row uses, the second the function behind it. These
// functions return bool, a result the registered routine has no use for.
const std::pair<const char *, bool (*)()> kJournals[] = {{"PrintARInvoiceBatchJournal", &PrintARInvoiceBatchJournal},
                                                         {"PrintARPaymentBatchJournal", &PrintARPaymentBatchJournal},
                                                         {"PrintARMemoJournal", &PrintARMemoJournal},
                                                         {"PrintRefundBatchJournal", &PrintRefundBatchJournal}};

} // namespace

void InstallARRoutines()
{
    // Some names have no row in the AR menu table, such as EnterPaymentBatches and
    // UpdateCustomerARBalancesAuto, so a name missing there is not proof that it is unused.
    RegisterShellRoutine(QStringLiteral("UpdateCustomerARBalances"), std::function<void()>(&UpdateCustomerARBalances));
    RegisterShellRoutine(QStringLiteral("ShowSalesAgingReport"), std::function<void()>(&ShowSalesAgingReport));
    // The lambda drops the bool result, which is false when the dialog was cancelled.
    RegisterShellRoutine(QStringLiteral("ShowAccountDetailReport"), std::function<void()>([] { ShowAccountDetailReport(); }));
    // ShowAccountDetail is also called with an id further down. The lambda makes the call without
    // one, which a bare function pointer could not do for a defaulted argument.
    RegisterShellRoutine(QStringLiteral("ShowAccountDetail"), std::function<void()>([] { ShowAccountDetail(); }));
    // Payment batches: the batch window, its Details button and the merge.
    RegisterShellRoutine(QStringLiteral("ShowPaymentBatch"), std::function<void(QString)>(&ShowPaymentBatch));
    RegisterShellRoutine(QStringLiteral("ShowMergePaymentBatches"), std::function<void()>(&ShowMergePaymentBatches));
    // The payment window gets this callback for a given id, while the menu entry above opens the
    // same display with none chosen.
    SetPaymentAccountDetailCall([](const QString &id) { ShowAccountDetail(id); });
    RegisterShellRoutine(QStringLiteral("ShowMemoBatch"), std::function<void()>([] { ledgers::OpenDrCrMemos(true); }));
    // Invoice batches: the batch window, asked for through "Select Batch".
    RegisterShellRoutine(QStringLiteral("ShowInvoiceBatch"), std::function<void()>(&EditARInvoiceBatch));
    SetInvoiceAccountDetailCall([](const QString &id) { ShowAccountDetail(id); });
    RegisterShellRoutine(QStringLiteral("ShowLateChargeBatch"), std::function<void()>(&ShowLateChargeBatch));
    // Refund batches, the open-payment reports and the four batch journals.
    RegisterShellRoutine(QStringLiteral("ShowRefundBatch"), std::function<void()>(&EditRefundBatch));
    RegisterShellRoutine(QStringLiteral("RunOpenPaymentsAll"), std::function<void()>(&ShowOpenPaymentsAllReport));
    RegisterShellRoutine(QStringLiteral("RunOpenPaymentsBank"), std::function<void()>(&ShowOpenPaymentsBankReport));
    // Each lambda copies the function pointer, so the stored routine does not depend on the loop
    // variable.
    for (const auto &[name, print] : kJournals)
        RegisterShellRoutine(QLatin1String(name), std::function<void()>([print] { print(); }));
    // Clean-up of the ledger: balances that cancel out.
    RegisterShellRoutine(QStringLiteral("ShowBalanceRemover"), std::function<void()>(&ShowBalanceRemover));
    RegisterShellRoutine(QStringLiteral("ShowBalanceWriteOff"), std::function<void()>(&ShowBalanceWriteOff));
    RegisterShellRoutine(QStringLiteral("ShowARPurge"), std::function<void()>(&ShowARPurge));
    RegisterShellRoutine(QStringLiteral("ShowUnappliedPayments"), std::function<void()>(&ShowUnappliedPayments));
    // The registered name differs from the function's, so a search for ShowPaymentConfirm finds
    // the menu row and not the code it runs.
    RegisterShellRoutine(QStringLiteral("ShowPaymentConfirm"), std::function<void()>(&ShowPaymentsInHoldingAccount));
    // Statements, the daily banking prints and reprinted receipts.
    RegisterShellRoutine(QStringLiteral("ShowStatements"), std::function<void()>([] { ShowStatements(false); }));
    // Both statement items share one function, and only the flag tells them apart.
    RegisterShellRoutine(QStringLiteral("ShowStatementsByCustType"), std::function<void()>([] { ShowStatements(true); }));
    RegisterShellRoutine(QStringLiteral("ShowDepositSlipBank"), std::function<void()>(&ShowBankDepositSlip));
    RegisterShellRoutine(QStringLiteral("ShowDepositSlipOffice"), std::function<void()>(&ShowOfficeInfoSlip));
    RegisterShellRoutine(QStringLiteral("ShowReprintReceipts"), std::function<void()>(&ShowReprintReceipts));
    // What the main window runs of the batches and the period.
    RegisterShellRoutine(QStringLiteral("EnterPaymentBatches"), std::function<void()>([] {
                             // Asks for the batch itself, whereas the ShowPaymentBatch routine
                             // takes the batch as a QString from its caller.
                             const QString batch = ledgers::SelectBatchOrNew(QStringLiteral("PA"), true, 0);
                             // An empty answer means there is no batch to open, so no window
                             // appears.
                             if (!batch.isEmpty())
                                 ShowPaymentBatch(batch);
                         }));
    RegisterShellRoutine(QStringLiteral("UpdateCustomerARBalancesAuto"), std::function<void()>(&UpdateCustomerARBalancesAuto));
    ledgers::InstallModulePeriodRoutine();
}

} // namespace zarn::ar
