#include "zarn/db/StatementList.h"

#include "zarn/db/Transaction.h"

namespace zarn::db {

void StatementList::run(Connection &con) const
{
    run(con, {});
}

void StatementList::run(Connection &con, const std::function<void(int)> &step) const
{
    Transaction tx(con);
    if (step)
        step(-1);
    con.executeAll(items_, [&](size_t i, int n) {
        const Statement &s = items_[i];
        if (n == 0 && !s.noCheck)
            throw StatementListError(QStringLiteral("Statement %1 changed no row: %2").arg(i + 1).arg(s.sql), int(i), s.sql);
        if (step)
            step(int(i));
    });
    tx.commit();
}

} // namespace zarn::db
