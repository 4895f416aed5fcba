#pragma once
// The demo shop's posted payables history, written through the ledger's row
// builder as the postings write it: two open invoices (one past due, one with
// a posted credit note), an invoice paid last year with its payment row, and
// a refund the shop owes a customer. The dates follow `today`, so the open
// ones stay open and the paid one is always before this year.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The references of the history, for the tests that look for it.
inline constexpr const char *DemoAPOpenInvoice = "DAP101";   // credit note on it
inline constexpr const char *DemoAPPastDueInvoice = "DAP102";
inline constexpr const char *DemoAPPaidInvoice = "DAP103";   // paid last year
inline constexpr const char *DemoAPRefund = "DAP104";        // owed to a customer

void AddDemoAPHistory(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
