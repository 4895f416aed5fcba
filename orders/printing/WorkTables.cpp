#include "WorkTables.h"

#include <QMutex>
#include <map>
#include <memory>

namespace zarn::orders::docwork {

namespace {

// The tables no run holds, by connection and shape. A connection is known
// by its own life, not its address: one closed and another opened at the
// same place share nothing.
using FreeWorkTables = std::multimap<const void *, QString>;
using WorkTablePools = std::map<std::weak_ptr<db::Connection>, FreeWorkTables, std::owner_less<>>;

QMutex g_workTablesLock;

WorkTablePools &workTablePools()
{
    static WorkTablePools p;
    return p;
}

// A free table of `shape` on `con`, taken out of its pool; empty when there
// is none.
QString takeFreeWorkTable(const db::ConnectionPtr &con, const void *shape)
{
    const QMutexLocker locked(&g_workTablesLock);
    WorkTablePools &all = workTablePools();
    for (auto it = all.begin(); it != all.end();)
        it = it->first.expired() ? all.erase(it) : std::next(it);
    const auto pool = all.find(con);
    if (pool == all.end())
        return {};
    const auto table = pool->second.find(shape);
    if (table == pool->second.end())
        return {};
    QString name = table->second;
    pool->second.erase(table);
    return name;
}

} // namespace

QString TakeWorkTable(const db::ConnectionPtr &con, const void *shape, const std::function<QString()> &make)
{
    for (QString name = takeFreeWorkTable(con, shape); !name.isEmpty(); name = takeFreeWorkTable(con, shape)) {
        if (!con->temporaryTableExists(name))
            continue;
        // Emptied again: a run that gave it back inside a unit of work
        // rolled back afterwards would have left its rows standing.
        con->execute(QStringLiteral("DELETE FROM %1").arg(name));
        return name;
    }
    return make();
}

void GiveBackWorkTable(const db::ConnectionPtr &con, const void *shape, const QString &name)
{
    if (!con->isOpen())
        return;
    if (!con->executeIgnoringError(QStringLiteral("DELETE FROM %1").arg(name))) {
        con->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(name));
        return;
    }
    const QMutexLocker locked(&g_workTablesLock);
    workTablePools()[con].emplace(shape, name);
}

} // namespace zarn::orders::docwork
