#pragma once
// The Inventory program's batch prints of purchase orders: every unposted
// order of one vendor in one run, after the main window's vendor pick, and
// every unposted order whose vendor has an e-mail address, e-mailed.

#include <QString>

namespace zarn::ip {

// Prints the vendor's unposted orders (6306 when there are none); nothing is marked.
void PrintVendorPurchaseOrders(const QString &vendorId);
// The vendor pick, then the vendor's run; a cancelled pick does nothing.
void PrintAllPurchaseOrders();
// E-mails every unposted order of a vendor with an e-mail address (6554
// when there is none) and, on request, posts those whose e-mails went out.
void EmailUnpostedPurchaseOrders();
// Registers "PrintAllPurchaseOrders" and "EmailUnpostedPurchaseOrders" with
// the main window.
void InstallPurchaseOrderRuns();

} // namespace zarn::ip
