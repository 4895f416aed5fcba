#pragma once
// Rows the order-entry report units show on the demo shop: a quote waiting
// to be measured (status W five days ago, a 60-character measure note) and
// a quote whose header is 0.05 above its lines (on purpose: the integrity
// listing shows it; the demo's own consistency checks leave it out).

#include "zarn/db/Connection.h"

#include <QDate>

namespace zarn::tools {

// The two quotes' numbers and the measure note.
inline constexpr const char *kDemoMeasureQuote = "    7134";
inline constexpr const char *kDemoIntegrityQuote = "    7135";
// The paid commission row: its cost and the commission paid.
inline constexpr double kDemoPaidCommissionCost = 905.00;
inline constexpr double kDemoPaidCommission = 52.70;
inline constexpr const char *kDemoMeasureNote = "Measure lounge and hall; uplift old carpet first; 2 stairs!!";

void AddDemoReportLib(const db::ConnectionPtr &con, const QDate &today);

// The sales summaries' rows: two posted invoices in the last accounting
// year (the year-on-year summaries compare them), and today an invoice on
// finance with a carpet line and an installation line (the sales activity
// reports show its finance and its labour).
inline constexpr const char *kDemoLastYearInvoice = "    7136";
inline constexpr const char *kDemoFinanceInvoice = "    7138";
void AddDemoSalesSummaries(const db::ConnectionPtr &con, const QDate &today);

} // namespace zarn::tools
