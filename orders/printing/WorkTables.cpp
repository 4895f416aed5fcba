#include "WorkTables.h"

#include <QMutex>
#include <map>
#include <memory>

namespace zarn::orders::docwork {

namespace {

// The tables no run holds, by connection and kind. A connection is known
// by its own life, not its address: one closed and another opened at the
// same place share nothing.
using FreeWorkTables = std::multimap<WorkTableKind, QString>;
using WorkTablePools = std::map<std::weak_ptr<db::Connection>, FreeWorkTables, std::owner_less<>>;

QMutex g_workTablesLock;

WorkTablePools &workTablePools()
{
    static WorkTablePools p;
    return p;
}

// A free table of `kind` on `con`, taken out of its pool; empty when there
// is none.
QString takeFreeWorkTable(const db::ConnectionPtr &con, const WorkTableKind &kind)
{
    const QMutexLocker locked(&g_workTablesLock);
    WorkTablePools &all = workTablePools();
    for (auto it = all.begin(); it != all.end();)
        it = it->first.expired() ? all.erase(it) : std::next(it);
    const auto pool = all.find(con);
    if (pool == all.end())
        return {};
    const auto table = pool->second.find(kind);
    if (table == pool->second.end())
        return {};
    QString name = table->second;
    pool->second.erase(table);
    return name;
}

// Empties a working table. On PostgreSQL a table's deleted rows stay in it
// and its indexes until a vacuum, which never comes to a temporary table,
// so a connection open all day would grow each table print by print:
// TRUNCATE gives the table and its indexes back their space at once, and a
// rollback undoes it as it undoes a DELETE.
QString emptying(const db::Connection &con, const QString &name)
{
    const bool postgres = con.backend() == db::Backend::PostgreSQL;
    return (postgres ? QStringLiteral("TRUNCATE TABLE %1") : QStringLiteral("DELETE FROM %1")).arg(name);
}

} // namespace

QString TakeWorkTable(const db::ConnectionPtr &con, const WorkTableKind &kind, const std::function<QString()> &make)
{
    for (QString name = takeFreeWorkTable(con, kind); !name.isEmpty(); name = takeFreeWorkTable(con, kind)) {
        if (!con->temporaryTableExists(name))
            continue;
        // Emptied again: a run that gave it back inside a unit of work
        // rolled back afterwards would have left its rows standing.
        con->execute(emptying(*con, name));
        return name;
    }
    return make();
}

void GiveBackWorkTable(const db::ConnectionPtr &con, const WorkTableKind &kind, const QString &name)
{
    if (!con->isOpen())
        return;
    if (!con->executeIgnoringError(emptying(*con, name))) {
        con->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(name));
        return;
    }
    const QMutexLocker locked(&g_workTablesLock);
    workTablePools()[con].emplace(kind, name);
}

} // namespace zarn::orders::docwork
