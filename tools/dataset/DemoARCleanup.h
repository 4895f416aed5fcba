#pragma once
// Receivables for the clean-up commands: a credit-balance invoice beside the
// first customer's open invoice (to apply one against the other), a debit
// of 50.00 and its reversal still open on one document (the balance
// remover), two balances of 0.01 (the write-off), last year's settled
// invoices (the purge), and payments waiting in the holding account.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

void AddDemoARCleanup(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
