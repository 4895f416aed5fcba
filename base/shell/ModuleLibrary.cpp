/*
 * Lets a module library answer for its shell routines without being loaded until one is needed. A
 * list file beside the library names its routines; when it matches the library's build, the names
 * are provided with a loader that brings the library in later. Without such a list the library is
 * loaded at once, and its install function runs as part of that.
 */
#include "zarn/base/ModuleLibrary.h"

#include "zarn/base/LibraryList.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ondemand/OnDemandLibrary.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <memory>

namespace zarn {

namespace {

// Read compares this with the whole first line of the file, so changing it makes existing lists
// unusable and their libraries load at once.
constexpr char kRoutineListKind[] = "Tarrowdale routine list 1";

struct ModuleLibraryFunctions {
    ZARN_ON_DEMAND_SLOT(zarnModuleInstall)
};

using LoadedModule = ondemand::OnDemandFunctions<ModuleLibraryFunctions>;

// Each library file loaded, or tried, once: its install runs as it loads.
LoadedModule &loaded(const QString &library)
{
    static QHash<QString, std::shared_ptr<LoadedModule>> all;
    // A failed load is kept too, so later calls report it again without another try.
    std::shared_ptr<LoadedModule> &module = all[library];
    if (!module) {
        module = std::make_shared<LoadedModule>(library, [](ondemand::OnDemandLibrary &library,
                                                            ModuleLibraryFunctions &functions) {
            ZARN_ON_DEMAND_RESOLVE(zarnModuleInstall)
        });
        if (module->loaded())
            module->functions().zarnModuleInstall();
    }
    return *module;
}

} // namespace

std::optional<QStringList> TRoutineList::Read(const QString &path, const QString &library)
{
    const std::optional<QList<QByteArray>> lines = ReadLibraryList(path, kRoutineListKind, library);
    if (!lines)
        return std::nullopt;
    QStringList routines;
    for (const QByteArray &l : *lines) {
        // An empty line is no routine name, so the whole list is refused and the caller loads the
        // library instead.
        if (l.isEmpty())
            return std::nullopt;
        routines << QString::fromUtf8(l);
    }
    return routines;
}

bool TRoutineList::Write(const QString &path, const QString &library, const QStringList &routines, QString &error)
{
    QList<QByteArray> lines;
    for (const QString &r : routines)
        lines << r.toUtf8();
    return WriteLibraryList(path, kRoutineListKind, library, lines, error);
}

void LoadModuleLibrary(const QString &library)
{
    loaded(library).orThrow<EZarnException>(QStringLiteral("The module library"));
}

void InstallModuleLibrary(const QString &name)
{
    // The name Sales stands for libSales.so in the program's own folder.
    const QDir bin(QCoreApplication::applicationDirPath());
    InstallModuleLibrary(bin.filePath(QStringLiteral("lib%1.so").arg(name)), bin.filePath(TRoutineList::FileName(name)));
}

void InstallModuleLibrary(const QString &library, const QString &list)
{
    if (!ondemand::OnDemandLibrary::isLoaded(library)) {
        if (std::optional<QStringList> routines = TRoutineList::Read(list, library)) {
            // The loader keeps its own copy of the path, as it may run long after this call has
            // returned.
            ProvideShellRoutines(*routines, [library] { LoadModuleLibrary(library); });
            return;
        }
    }
    // In the process already, or no list of this build to answer for it.
    try {
        LoadModuleLibrary(library);
    } catch (const std::exception &e) {
        // A library that fails to load is reported to the user, and the program carries on without
        // it.
        ui::showError(e);
    }
}

} // namespace zarn
