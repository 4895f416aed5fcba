/*
 * Queues one GL insert per row and then the account and period-history updates, with amounts
 * summed over the whole batch.
 */
#include "zarn/posting/GLRowsSQL.h"

#include "zarn/posting/AccountSums.h"

namespace zarn::posting {

void AddGLRowsSQL(sqlstatements::TSQLLines &Lines, db::Connection &con,
                  const std::vector<sqlstatements::TGLInsertValues> &Rows)
{
    // With no rows, not even the query in the TAccountSums constructor runs.
    if (Rows.empty())
        return;
    TAccountSums sums(con);
    sqlstatements::TSQLStatement s;
    for (const sqlstatements::TGLInsertValues &g : Rows) {
        sqlstatements::GLInsertSQL(g, s);
        Lines.AddSQL(s);
        sums.Add(g.Acct, g.Period, g.Debit, g.Credit);
    }
    sums.AddSQL(Lines);
}

} // namespace zarn::posting
