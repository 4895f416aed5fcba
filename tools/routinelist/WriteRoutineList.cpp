// zarn-routinelist LIST LIBRARY: writes the routine list of the module
// library LIBRARY to LIST, the routines its install registers
// (zarn/base/ModuleLibrary.h). The build runs it each time the library links.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ShellRoutines.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zarn-routinelist LIST LIBRARY\n");
        return 2;
    }
    const QStringList before = zarn::ShellRoutineNames();
    try {
        zarn::LoadModuleLibrary(args[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zarn-routinelist: %s\n", e.what());
        return 1;
    }
    const QSet<QString> kept(before.begin(), before.end());
    QStringList routines;
    for (const QString &name : zarn::ShellRoutineNames())
        if (!kept.contains(name))
            routines << name;
    routines.sort();
    QString error;
    if (!zarn::TRoutineList::Write(args[0], args[1], routines, error)) {
        std::fprintf(stderr, "zarn-routinelist: %s: %s\n", qPrintable(args[0]), qPrintable(error));
        return 1;
    }
    return 0;
}
