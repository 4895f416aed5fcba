#pragma once
// GL rows a program writes outside the engine's GL batch, with what they add
// to the accounts' sums: one INSERT per row in the order given, then the
// updates of the chart's prepared sums and the period's snapshot, read on
// `con` (TAccountSums), so the trial balance shows the rows without waiting
// for the next preparation. Each row carries its GL reference, taken before
// the unit of work; the caller runs the lines in its own unit.

#include "zarn/db/Connection.h"
#include "zarn/sqlstatements/LedgerSQL.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <vector>

namespace zarn::posting {

void AddGLRowsSQL(sqlstatements::TSQLLines &Lines, db::Connection &con,
                  const std::vector<sqlstatements::TGLInsertValues> &Rows);

} // namespace zarn::posting
