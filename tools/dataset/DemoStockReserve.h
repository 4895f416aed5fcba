#pragma once
// What the reservation, value-adjustment and stock-history tools of the
// Inventory/Purchasing program find in the demo: a second reservation that
// runs out tomorrow, value adjustments waiting for posting (a tile layer and
// a short end split off the Aspen roll, beside the Tasman roll's), activity
// and closed purchase orders old enough to purge (one invoiced in payables,
// one not), and the vinyl roll held at three locations.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoPurgedOrder = "   PO-OLD1";
inline constexpr const char *kDemoKeptOrder = "   PO-OLD2";

void AddDemoStockReserve(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
