#pragma once
// Received purchase orders for "Request RMA" to send back: a customer order
// whose roll came in as 3 rolls of 10 m at 150.00 a roll, a multi order for
// two customers' orders, and a stock order whose laminate came in as two
// cost layers beside two received rolls (one sold down since). Their keys
// are below so tests find them without counting every demo row.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

struct DemoStockReturnsKeys {
    QString customerPO, multiPO, stockPO; // right-justified to 10
    QString order, multiOrderA, multiOrderB; // the customer orders, right-justified to 8
};

DemoStockReturnsKeys AddDemoStockReturns(TdmSys &sys, const QDate &today);

// The demo's keys as the dataset holds them.
DemoStockReturnsKeys FindDemoStockReturns(TdmSys &sys);

} // namespace zarn::tools
