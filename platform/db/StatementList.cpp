#include "zarn/db/StatementList.h"

#include "zarn/db/Transaction.h"

namespace zarn::db {

void StatementList::run(Connection &con) const
{
    Transaction tx(con);
    int i = 0;
    try {
        for (; i < int(items_.size()); ++i) {
            const Statement &s = items_[size_t(i)];
            const int n = con.execute(s.sql, s.params);
            if (n == 0 && !s.noCheck)
                throw StatementListError(QStringLiteral("Statement %1 changed no row: %2").arg(i + 1).arg(s.sql), i, s.sql);
        }
    } catch (const StatementListError &) {
        throw;
    } catch (const DbError &e) {
        throw StatementListError(QStringLiteral("Statement %1 failed: %2\n%3").arg(i + 1).arg(e.message(), items_[size_t(i)].sql),
                                 i, items_[size_t(i)].sql);
    }
    tx.commit();
}

} // namespace zarn::db
