#pragma once
// What the sales detail report of the item window prints for the demo's
// Aspen Oatmeal carpet: its purchase lines (received, waiting and other
// lines), its quote, order and invoice lines, and this month's receipts,
// issues and adjustment.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoSalesDetailItem = "ASPEN-OAT";

void AddDemoSalesDetail(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
