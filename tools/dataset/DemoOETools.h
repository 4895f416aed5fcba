#pragma once
// Demo rows that show the Order Entry tools: unpaid commission of the
// posted invoices (commission preparation) and stale work-in-progress
// balances (Update WIP). The documents the tools work on are made through
// the order engine (DemoOEDocuments.h).

#include "zarn/db/Connection.h"

#include <QDate>

namespace zarn::tools {

// Commission rows are posted 20 days before `today`.
void AddDemoOETools(const db::ConnectionPtr &con, const QDate &today);

} // namespace zarn::tools
