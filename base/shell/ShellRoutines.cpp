#include "zarn/base/ShellRoutines.h"

#include <QHash>

namespace zarn {

namespace {

QHash<QString, std::any> &routines()
{
    static QHash<QString, std::any> all;
    return all;
}

} // namespace

namespace detail {

void storeRoutine(const QString &name, std::any routine)
{
    routines().insert(name, std::move(routine));
}

const std::any *findRoutine(const QString &name)
{
    const auto it = routines().constFind(name);
    return it == routines().constEnd() ? nullptr : &*it;
}

} // namespace detail

bool ShellRoutineRegistered(const QString &name)
{
    return !name.isEmpty() && routines().contains(name);
}

void UnregisterShellRoutine(const QString &name)
{
    routines().remove(name);
}

} // namespace zarn
