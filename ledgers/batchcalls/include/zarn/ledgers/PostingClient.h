#pragma once
// The ledger programs' calls into the posting library: one wrapper per
// export the accounts payable and receivable programs use, each loading the
// library for the one call with the logged-on user and the path of the
// program's connection (dmSys()->MainCon()).
//
// Contract: as the typed calls of base/numbers: a library that cannot be
// loaded raises "Zarn Posting DLL not found."; an export the library lacks
// answers false without a message; a text over 255 bytes is refused (6003)
// before anything is loaded. An empty batch code lets the library offer its
// own batch choice.

#include <QDate>
#include <QString>

namespace zarn::ledgers {

// Accounts payable.
bool PostAPInvoices(const QString &batch = {});
bool PostAPDrCrMemos();
bool PostPreparedCheques(const QString &batch = {});
bool PostManualCheques();
// The credits of a vendor (`isCustomer` false) or a customer applied.
bool ApplyAPCredits(const QString &code, bool isCustomer);

// Accounts receivable.
bool PostARPayments(const QString &batch = {});
bool PostARInvoices(const QString &batch = {});
bool PostARDrCrMemos();
// The export gives no answer; neither does the wrapper.
void PostAllARInvoices();
bool PostARRefunds(const QString &batch = {});
bool ApplyARUnapplied(const QString &customer, const QDate &date);
// The payment groups in this order: cash and cheques, EFTPOS, credit cards,
// debit cards, finance.
struct PaymentGroups {
    bool cashAndCheques = false, eftpos = false, creditCards = false, debitCards = false, finance = false;
};
bool ConfirmARPayments(const QDate &postingDate, const PaymentGroups &groups, const QString &entity,
                       const QString &period);

} // namespace zarn::ledgers
