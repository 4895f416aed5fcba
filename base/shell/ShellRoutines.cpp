/*
 * Keeps the shell's routines by name in two tables: those registered, and those a library
 * registers once it is loaded. findRoutine looks in the first and, on a miss, runs the loader held
 * in the second, which has to call storeRoutine before it returns for the name to be found.
 */
#include "zarn/base/ShellRoutines.h"

#include <QHash>

#include <memory>

namespace zarn {

namespace {

QHash<QString, std::any> &routines()
{
    static QHash<QString, std::any> all;
    return all;
}

// A library's routines not yet registered, by name, with what loads it (one
// loader shared by all its names).
struct Provider {
    std::function<void()> load;
};

QHash<QString, std::shared_ptr<Provider>> &provided()
{
    static QHash<QString, std::shared_ptr<Provider>> all;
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
    auto it = routines().constFind(name);
    if (it == routines().constEnd()) {
        const std::shared_ptr<Provider> provider = provided().value(name);
        if (!provider)
            return nullptr;
        provider->load(); // throws while the library cannot be loaded
        // One load serves every name of the provider, so all its entries go, even names it did not
        // register. A throw from the load skips this and leaves them for another try.
        for (auto p = provided().begin(); p != provided().end();)
            p = p.value() == provider ? provided().erase(p) : std::next(p);
        // The load may have changed the table, so the earlier iterator cannot be reused.
        it = routines().constFind(name);
        if (it == routines().constEnd())
            return nullptr;
    }
    return &*it;
}

} // namespace detail

bool ShellRoutineRegistered(const QString &name)
{
    return !name.isEmpty() && (routines().contains(name) || provided().contains(name));
}

bool ShellRoutineLoaded(const QString &name)
{
    return routines().contains(name);
}

void UnregisterShellRoutine(const QString &name)
{
    routines().remove(name);
    provided().remove(name);
}

// Names that are only provided are left out, and the order is unspecified.
QStringList ShellRoutineNames()
{
    return routines().keys();
}

void ProvideShellRoutines(const QStringList &names, std::function<void()> load)
{
    const auto provider = std::make_shared<Provider>(Provider{std::move(load)});
    // A routine already registered keeps its place; a name provided twice takes the later loader.
    for (const QString &name : names)
        if (!routines().contains(name))
            provided().insert(name, provider);
}

} // namespace zarn
