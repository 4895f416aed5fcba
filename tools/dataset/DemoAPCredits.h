#pragma once
// The demo's payables to set off and to pay electronically: a posted credit
// note of Drapery House beside two of its open invoices (100.00 against
// 60.00 and 70.00), and Comfortstep Underlays as a vendor paid by EFT (a
// valid bank account) whose invoice was paid in a posted cheque batch: the
// cheque history, the ledger rows and the batch's EFTDetails row as the
// cheque posting writes them, the payment not yet exported.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *DemoAPCreditNote = "DAP201";
inline constexpr const char *DemoAPCreditInvoices[] = {"DAP202", "DAP203"};
inline constexpr const char *DemoEFTAccount = "12-3456-7890103-00";

// The posted cheque batch whose EFT payment waits for its bank file.
QString AddDemoAPCredits(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
