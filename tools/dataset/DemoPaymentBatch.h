#pragma once
// A second customer payment batch of the current receivables period, as the
// batch window leaves it: a cheque split over two of a customer's posted
// invoices with the rest unapplied, and a Visa payment kept with the last
// four digits of its card. Dated the day before (when the period holds it),
// so the counter's payments of the day go on into their own batch.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

void AddDemoPaymentBatch(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
