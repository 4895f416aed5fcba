#pragma once
// The demo shop's invoice that shows order document printing whole: a kit
// line, a carpet line delivered in two cuts, an underlay line, a deposit
// taken at the counter into today's payment batch, not posted yet, and
// printed notes; made through
// the document data module as a user would make it. The carpet line names
// the open purchase order of the carpet (its file information).

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// The receipt number of the invoice's deposit, by which tests and the tour
// find it (PAYMENTS.CHECK).
inline constexpr const char *kDemoPrintDeposit = "DEP-1004";

void AddDemoPrintDocuments(TdmSys &sys, const QDate &today);

} // namespace zarn::orders
