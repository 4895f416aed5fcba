#pragma once
// Order documents that show the Order Entry tools at work on the demo shop,
// made through the document data module: a completed invoice whose stored
// line amount (and the subtotal summed from it) is a cent off its price
// times quantity, as an older release rounded it, for the integrity report
// to correct before posting; two quotes and a quote group (with a member
// quote of recent days) from before the year of `today`, for the normal
// purge; and an order of last year with the purchase order raised from it,
// which only the purge affecting stock takes. The invoice is dated `today`.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The invoice whose line is a cent off: its stored totals are not those its
// lines make until the integrity report has corrected it.
inline constexpr const char *kDemoCentOffInvoice = "9001";
// The customer of these documents.
inline constexpr const char *kDemoOEToolsCustomer = "1008";

void AddDemoOEToolDocuments(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
