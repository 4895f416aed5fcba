#pragma once
// What the stock-take and clean-up forms of the Inventory/Purchasing program
// find in the demo: two rolls with almost nothing left on them (0.05 m and
// 0.10 m, for "Stock Clean Up"), and a count batch ("PC") in which the
// Tasman roll was counted half a metre short, its line and mark waiting for
// the variance report and Adjust.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoCountDesc = "Quarterly roll count";

// Answers the count batch's number (right-justified to 8).
QString AddDemoStockTake(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
