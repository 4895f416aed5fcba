#pragma once
// The demo shop's counter payments: the payment methods (cash, cheque,
// credit card, EFTPOS), the banks and card types, the posted invoice in the
// receivables ledger, and a deposit of 20.00 on it still waiting in today's
// payment batch.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// The receipt number of the demo payment, by which tests find it.
inline constexpr const char *kDemoReceiptNo = "R1001";

void AddDemoPayments(TdmSys &sys, const QDate &today);

} // namespace zarn::orders
