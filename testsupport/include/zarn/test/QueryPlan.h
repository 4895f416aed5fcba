#pragma once
// The planner's steps for a statement, for tests that pin a read's cost to
// its plan rather than to a time: one step a line, SQLite's EXPLAIN QUERY
// PLAN details or PostgreSQL's EXPLAIN lines.
//
// `native` is the statement as the engine runs it (Connection::translate),
// its values written in. With
// `rows`, PostgreSQL plans it as a window reads it, for that many rows (the
// data layer's own LIMIT); SQLite's plan is the same either way. `pgAvoid`
// names a PostgreSQL plan method ("sort", "seqscan") turned off while
// planning: a test's table is small, and the planner would take for it what
// it would not take for a shop's.

#include "zarn/db/Connection.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace zarn::test {

inline QString QueryPlan(db::Connection &con, const QString &native, int rows = 0, const char *pgAvoid = nullptr)
{
    const bool pg = con.backend() == db::Backend::PostgreSQL;
    const QString avoid = pg && pgAvoid ? QStringLiteral("enable_%1").arg(QLatin1String(pgAvoid)) : QString();
    if (!avoid.isEmpty())
        con.execDirect(QStringLiteral("SET %1 = off").arg(avoid), {});
    const QString explained = !pg       ? QStringLiteral("EXPLAIN QUERY PLAN %1").arg(native)
                              : rows > 0 ? QStringLiteral("EXPLAIN SELECT * FROM (%1) zq LIMIT %2").arg(native).arg(rows)
                                         : QStringLiteral("EXPLAIN %1").arg(native);
    QStringList steps;
    {
        QSqlQuery plan = con.execDirect(explained, native);
        while (plan.next())
            steps << plan.value(pg ? 0 : 3).toString();
    }
    if (!avoid.isEmpty())
        con.execDirect(QStringLiteral("RESET %1").arg(avoid), {});
    return steps.join(QLatin1Char('\n'));
}

} // namespace zarn::test
