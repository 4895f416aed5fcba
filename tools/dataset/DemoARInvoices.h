#pragma once
// The receivables invoice demo: a customer charged for paying late (two
// overdue invoices and an unapplied payment, the shop's late fee and its
// minimum) and a saved invoice batch with a monthly reminder to recall.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

void AddDemoARInvoices(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
