#pragma once
// Demo rows that show the Order Entry tools: the completed invoice's first
// line off by one cent (the integrity report corrects it), old quotes and
// an old quote group (Purge > Normal), an old order with a purchase order
// (Purge > Affecting Stock), unpaid commission of posted invoices
// (commission preparation) and stale work-in-progress balances (Update WIP).

#include "zarn/db/Connection.h"

namespace zarn::tools {

void AddDemoOETools(const db::ConnectionPtr &con);

} // namespace zarn::tools
