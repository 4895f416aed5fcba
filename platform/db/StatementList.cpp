#include "zarn/db/StatementList.h"

namespace zarn::db {

void StatementList::run(Connection &con) const
{
    const bool own = !con.inTransaction();
    if (own)
        con.begin();
    int i = 0;
    try {
        for (; i < int(items_.size()); ++i) {
            const Statement &s = items_[size_t(i)];
            const int n = con.execute(s.sql, s.params);
            if (n == 0 && !s.noCheck)
                throw StatementListError(QStringLiteral("Statement %1 changed no row: %2").arg(i + 1).arg(s.sql), i, s.sql);
        }
        if (own)
            con.commit();
    } catch (const StatementListError &) {
        con.rollback();
        throw;
    } catch (const DbError &e) {
        con.rollback();
        throw StatementListError(QStringLiteral("Statement %1 failed: %2\n%3").arg(i + 1).arg(e.message(), items_[size_t(i)].sql),
                                 i, items_[size_t(i)].sql);
    }
}

} // namespace zarn::db
