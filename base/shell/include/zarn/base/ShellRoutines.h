#pragma once
// Routines a module program's commands run, registered by name by the units
// that build them. A command whose routine is not registered stays disabled,
// so a module shell declares every command at once and later units only
// register. A routine is called with exactly the argument and result types it
// was registered with; another signature is a programming error and raises.

#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <stdexcept>

namespace zarn {

namespace detail {
void storeRoutine(const QString &name, std::any routine);
const std::any *findRoutine(const QString &name);
} // namespace detail

template <typename R, typename... A>
void RegisterShellRoutine(const QString &name, std::function<R(A...)> routine)
{
    detail::storeRoutine(name, std::any(std::move(routine)));
}

// Registers a routine without arguments or result.
inline void RegisterShellRoutine(const QString &name, std::function<void()> routine)
{
    detail::storeRoutine(name, std::any(std::move(routine)));
}

bool ShellRoutineRegistered(const QString &name);
// Registered itself, not only provided by a library not yet loaded (a call
// of it loads nothing).
bool ShellRoutineLoaded(const QString &name);
void UnregisterShellRoutine(const QString &name);
// The names of the routines registered now.
QStringList ShellRoutineNames();

// Routines `names` that a library loaded on first use registers: they count
// as registered, and a call of one of them runs `load` first, which
// registers them all or throws (the error of that call; a later call tries
// `load` again, which may keep its first failure).
void ProvideShellRoutines(const QStringList &names, std::function<void()> load);

template <typename R = void, typename... A>
R CallShellRoutine(const QString &name, A... args)
{
    const std::any *stored = detail::findRoutine(name);
    if (!stored)
        throw std::logic_error("routine not registered: " + name.toStdString());
    const auto *routine = std::any_cast<std::function<R(A...)>>(stored);
    if (!routine)
        throw std::logic_error("routine called with another signature: " + name.toStdString());
    return (*routine)(args...);
}

} // namespace zarn
