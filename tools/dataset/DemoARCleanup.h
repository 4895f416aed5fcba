#pragma once
// Receivables for the clean-up commands: a credit-balance invoice beside the
// first customer's open invoice (to apply one against the other), a debit
// of 50.00 and its reversal still open on one document (the balance
// remover), two balances of 0.01 (the write-off), last year's settled
// invoices (the purge), and the first customer's payments waiting in the
// holding account, posted by the payment posting from a batch of their own.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The batch of the held payments.
inline constexpr const char *kDemoHeldPaymentBatch = "    HELD";

void AddDemoARCleanup(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
