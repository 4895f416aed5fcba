#pragma once
// Demo rows that show every page of the customer card on one customer, the
// property manager (ledger rows, an aging row and two orders): two messages
// about it (one asking for a follow-up), a complaint, a floor plan on its
// first order, membership of the repeat clients, and a link to
// the builder, whose documents of every kind (an unposted credit note among
// them) show in the relations tree.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>

namespace zarn::tools {

// The customer the card's demo rows are about, and the one it is linked to.
QString DemoCardCustomer();
QString DemoRelatedCustomer();

void AddDemoCustomerCard(const db::ConnectionPtr &con, const QDate &today);

// Two samples out with the card's customer, taken from stock as the card
// takes them: a sample board (a sample item, which keeps no stock) and a box
// of laminate (one box fewer on hand), the laminate printed on an appro
// docket.
void AddDemoCardSamples(const db::ConnectionPtr &con, const QDate &today);

} // namespace zarn::tools
