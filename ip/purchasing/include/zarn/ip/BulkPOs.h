#pragma once
// The commands that raise purchase orders in bulk, registered with the
// program's shell: "Generate PO from Cut &OE Invoice" (RunPOFromCutInvoice),
// "Auto-&Generate Purchase Orders" (RunAutoPurchaseOrders), "Process Stock
// Requests" (ShowProcessRequests) and "Generate Multiple Stock POs"
// (ShowMultiStockOrder).

namespace zarn::ip {

void InstallBulkPurchaseOrders();

} // namespace zarn::ip
