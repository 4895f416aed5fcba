#pragma once
// The Inventory program's batch prints of purchase orders: every unposted
// order of one vendor in one run, after the main window's vendor pick.

#include <QString>

namespace zarn::ip {

// Prints the vendor's unposted orders (6306 when there are none); nothing is marked.
void PrintVendorPurchaseOrders(const QString &vendorId);
// The vendor pick, then the vendor's run; a cancelled pick does nothing.
void PrintAllPurchaseOrders();
// Registers "PrintAllPurchaseOrders" with the main window.
void InstallPurchaseOrderRuns();

} // namespace zarn::ip
