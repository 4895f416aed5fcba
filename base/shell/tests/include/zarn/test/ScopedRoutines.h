#pragma once
// Shell routines that do nothing, registered for a test's length, so that
// the commands naming them may run.

#include "zarn/base/ShellRoutines.h"

#include <QStringList>

namespace zarn::test {

class ScopedRoutines {
public:
    explicit ScopedRoutines(const QStringList &names) : names_(names)
    {
        for (const QString &n : names_)
            RegisterShellRoutine(n, std::function<void()>([] {}));
    }
    ~ScopedRoutines()
    {
        for (const QString &n : names_)
            UnregisterShellRoutine(n);
    }
    ScopedRoutines(const ScopedRoutines &) = delete;
    ScopedRoutines &operator=(const ScopedRoutines &) = delete;

private:
    QStringList names_;
};

} // namespace zarn::test
