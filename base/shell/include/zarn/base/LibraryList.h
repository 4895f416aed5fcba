#pragma once
// A list file the build writes beside one of our libraries loaded on first
// use, from the library itself, so a program's start can answer what the
// library holds without loading it. Its first line says what kind of list it
// is, its second which build of the library it was written from (the
// library's build id, which stripping keeps, else its size): a list of
// another kind or left from another build is not taken.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zarn {

// The lines after the two heading lines of the list at `path`, when it is a
// list of `kind` written for the library file `library` as it is now;
// nothing when it is missing, unreadable, of another kind or another build.
std::optional<QList<QByteArray>> ReadLibraryList(const QString &path, const char *kind, const QString &library);
// Writes a list of `kind` with `lines` for the library file `library`,
// whole or not at all; false with `error` saying why when it cannot.
bool WriteLibraryList(const QString &path, const char *kind, const QString &library, const QList<QByteArray> &lines,
                      QString &error);

} // namespace zarn
