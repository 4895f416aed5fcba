#pragma once
// A customer who no longer trades with the shop, kept but marked inactive,
// for the lists that leave such customers out (the mailing labels among
// them).

#include "zarn/db/Connection.h"

#include <QString>

namespace zarn::tools {

// The inactive customer's ID.
QString DemoInactiveCustomer();

void AddDemoInactiveCustomer(db::Connection &con);

} // namespace zarn::tools
