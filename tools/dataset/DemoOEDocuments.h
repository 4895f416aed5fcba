#pragma once
// Order documents that show the Order Entry tools at work on the demo shop,
// made through the document data module: a completed invoice of labour,
// for the integrity report's and the posting's tests to put a cent off as
// an older release rounded it (PutDemoToolsInvoiceACentOff); two quotes and
// a quote group (with a member
// quote of recent days) from before the year of `today`, for the normal
// purge; and an order of last year with the purchase order raised from it,
// which only the purge affecting stock takes. The invoice is dated `today`.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The completed invoice of these documents, as sound as any other.
inline constexpr const char *kDemoToolsInvoice = "9001";
// The customer of these documents.
inline constexpr const char *kDemoOEToolsCustomer = "1008";

void AddDemoOEToolDocuments(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
