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
    for (int i = 0; i < int(items_.size()); ++i) {
        const Statement &s = items_[size_t(i)];
        int n = 0;
        try {
            n = con.execute(s.sql, s.params);
        } catch (const DbError &e) {
            throw StatementListError(QStringLiteral("Statement %1 failed: %2\n%3").arg(i + 1).arg(e.message(), s.sql), i,
                                     s.sql);
        }
        if (n == 0 && !s.noCheck)
            throw StatementListError(QStringLiteral("Statement %1 changed no row: %2").arg(i + 1).arg(s.sql), i, s.sql);
        if (step)
            step(i);
    }
    tx.commit();
}

} // namespace zarn::db
