#pragma once
// The demo shop's chart rolled up for the financial statements: header
// accounts three levels deep above the trading accounts (Profit and Loss >
// Overheads > Freight and Delivery > each cost centre's freight account),
// budget categories on the income and expense accounts, the budget
// initialised from them, and the statements prepared for the current
// period.

#include "zarn/base/TblSys.h"

namespace zarn::tools {

void AddDemoGLReports(TdmSys &sys);

} // namespace zarn::tools
