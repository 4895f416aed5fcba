#pragma once
// A module program's commands kept in a library of their own beside the
// program (libZarnAD.so for kvoad), loaded on the first command that runs
// one rather than with the program: the program itself holds its main
// window, so a start maps none of the forms' code, relocations and tables.
// The build writes the routine list beside the library from the library
// itself (zarn-routinelist): a start takes the routines' names from it, so
// the menus are enabled as the registered routines would enable them.
//
// The library is loaded at once, its routines registered, when the list is
// missing, unreadable or written for another build, or when the library is
// in the process already. A library that cannot be loaded is named in the
// error of the command, or at once when there is no list to answer for it
// (its commands then stay off). Once loaded it stays to the end.

#include <QString>
#include <QStringList>

#include <optional>

extern "C" {
// Registers the library's routines and the hooks its forms need.
void zarnModuleInstall();
}

namespace zarn {

// The routine list of one build of a module library.
class TRoutineList {
public:
    // The list's file name for the library named `name` ("ZarnAD.list").
    static QString FileName(const QString &name) { return name + QStringLiteral(".list"); }
    // The routines of the list at `path` written for the library file
    // `library` as it is now; nothing when it is missing, unreadable, of
    // another kind or of another build.
    static std::optional<QStringList> Read(const QString &path, const QString &library);
    // Writes the list of `routines` for the library file `library`, whole
    // or not at all; false with `error` saying why when it cannot.
    static bool Write(const QString &path, const QString &library, const QStringList &routines, QString &error);
};

// Loads the module library file `library` and runs its install; an
// EZarnException naming the library and why when it cannot be loaded (every
// later call repeats it).
void LoadModuleLibrary(const QString &library);

// Provides the routines of module library `name` beside the program
// (lib<name>.so, with its list <name>.list), as above.
void InstallModuleLibrary(const QString &name);
// The same for the library and list files given.
void InstallModuleLibrary(const QString &library, const QString &list);

} // namespace zarn
