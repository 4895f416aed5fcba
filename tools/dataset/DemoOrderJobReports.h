#pragma once
// Rows the order and job reports show on the demo shop: an invoice killed
// today with a reason of 150 characters, and two lost jobs, one this month
// and one last month, and a quote carried into another customer's quote.

#include "zarn/db/Connection.h"

#include <QDate>

namespace zarn::tools {

inline constexpr const char *kDemoKilledInvoice = "    7190";
inline constexpr const char *kDemoKillReason =
    "Customer changed their mind after the measure; the lounge is to be tiled instead, so the carpet and underlay "
    "lines go and all the deposit is refunded.";
// A quote carried into another customer's quote (so no longer open) and
// that quote, open.
inline constexpr const char *kDemoCarriedQuote = "    7193";
inline constexpr const char *kDemoOpenQuote = "    7194";
// An unposted, incomplete invoice laid today with installation lines of two contractors.
inline constexpr const char *kDemoLaidInvoice = "    7195";
// A posted invoice laid by a contractor, required today: the survey lists it.
inline constexpr const char *kDemoSurveyInvoice = "       4";
inline constexpr const char *kDemoLostThisMonth = "Floorworld Riccarton";
inline constexpr const char *kDemoLostLastMonth = "Price too high";

void AddDemoOrderJobReports(const db::ConnectionPtr &con, const QDate &today);

} // namespace zarn::tools
