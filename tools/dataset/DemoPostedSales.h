#pragma once
// The month's posted roll sales the sales, vendor and salesperson reports
// show: two invoices of builders' customers of their own, on account (one
// paid in two payments on different days, one not paid), and two of the
// "Roll end clearance" job for a refurbishment, which pays on completion,
// and a new-home household, on account and not paid. Each is made and completed through the order
// engine (the rolls and short ends cut from stock as it issues them) and
// posted by the order-entry invoice posting; the builder's payments are
// entered as a receivables payment batch and posted by the payment posting.
// Their numbers are the ones the reports name.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr int kDemoPostedSalesDocument = 7741;
inline constexpr int kDemoVendorSalesDocument = 7761;

// The receivables payment batch of their payments.
inline constexpr const char *kDemoRollSalesPaymentBatch = "  RSPAID";

void AddDemoPostedSales(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
