#pragma once
// The demo shop's purchase orders and work orders: an order whose carpet (on
// special, with a note for the mill) and vinyl lines are ticked to be
// ordered from their two vendors; a raised purchase order of three identical
// carpet cuts, a freight charge and a curtain track with its layout picture;
// a purchase order gathering underlay for two documents; and an invoice laid
// by two contractors, one of them paid subcontract prices for its labour.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}
namespace zarn::db {
class Connection;
}

namespace zarn::orders {

// The second contractor, on subcontract prices.
inline constexpr const char *kDemoSubContractor = "2091";

void AddDemoPurchaseOrders(TdmSys &sys, const QDate &today);

// The order with lines ticked to order, and the invoice of the two
// contractors (numbers as stored).
QString DemoTickedOrder(db::Connection &con);
QString DemoContractorsInvoice(db::Connection &con);

} // namespace zarn::orders
