#pragma once
// Receivables adjustments waiting to be posted in the current AR period: a
// refund batch ("RE", its journal printed) paying 30.00 back of an invoice
// paid in full, through an AP invoice for the customer (refunds are not
// paid from the bank), and a credit memo on a posted invoice with the memo
// journal printed.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

void AddDemoARAdjustments(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
