#pragma once
// The demo shop's counter payments: the payment methods (cash, cheque,
// credit card, EFTPOS), the banks and card types, the posted invoice in the
// receivables ledger, and a deposit of 20.00 on it still waiting in today's
// payment batch.

#include "zarn/db/Money.h"

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// The receipt number of the demo payment, by which tests find it.
inline constexpr const char *kDemoReceiptNo = "R1001";

void AddDemoPayments(TdmSys &sys, const QDate &today);

// A payment the administrator takes at the counter on `today` against the
// customer's invoice, into today's payment batch as the counter makes it.
void RecordDemoInvoicePayment(TdmSys &sys, const QString &customer, const QString &invoice, const QString &payType,
                              const QString &receiptNo, db::Money amount, const QDate &today);

} // namespace zarn::orders
