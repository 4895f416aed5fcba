#pragma once
// Purchase orders for the purchase-order reports of the Inventory/Purchasing
// program: a stock, a customer and a multi order partly received today, a
// customer order cancelled with a reason, a line whose cost was changed, a
// closed and docketed order, and a customer order's line awaiting its
// order due today with cut lengths and special instructions. Their keys are
// below so tests find them without counting every demo row.

#include <QDate>
#include <QString>

namespace zarn::db {
class Connection;
}

namespace zarn::tools {

struct DemoPurchaseReportKeys {
    // Right-justified to 10: stock, customer and multi orders partly
    // received, the cancelled one, the closed and docketed one and the one
    // the waiting line is on.
    QString stockPO, customerPO, multiPO, cancelledPO, closedPO, awaitingPO;
    // Right-justified to 8: the customer orders (the customer order's, the
    // multi order's second, the waiting line's).
    QString order, multiOrder, awaitingOrder;
};

DemoPurchaseReportKeys AddDemoPurchaseReports(db::Connection &con, const QDate &today);

} // namespace zarn::tools
