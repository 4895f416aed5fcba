#pragma once
// Demo invoices that give the sales aging report more than one salesperson
// and an unassigned group: made through the order engine as a user would
// make them, then posted as the posting leaves them (the document marked
// posted, its receivables row owed, the customer's balance up and work in
// progress down). The aged fields of CustBal stay as they were: the balance
// update brings them up to date.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

void AddDemoSalesAging(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
