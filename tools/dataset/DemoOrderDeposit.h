#pragma once
// A deposit taken on one of the demo's open orders at the counter and
// posted by the payment posting, so that the order lists show what was paid
// against work not yet invoiced: the receivables row given to the order,
// the customer's credit, the banking row and the general ledger's lines.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The deposit, in cents, and the receipt it was taken on.
inline constexpr long long kDemoOrderDepositCents = 25000;
inline constexpr const char *kDemoOrderDepositReceipt = "004820";

// The order the deposit went to (empty when the demo holds no open order
// with work to do this month).
QString AddDemoOrderDeposit(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
