#pragma once
// The report library (libZarnReports.so, beside the program) as the module
// shell's report provider, loaded on the first report a user runs rather than
// with the program. A start only asks, for every report command, whether its
// catalogue entry is built; the build answers that beside the library, in the
// report list it writes from the library once it links. So no start maps the
// library's code, relocations and the report controls it brings.
//
// The library is loaded at once and asked instead when the list is missing,
// unreadable or written for another build of the library, and when it is in
// the process already (a program or test that links it): its answers are
// then its live registrations. A library that cannot be loaded is named in
// the error of the report run, or at once when there is no list to answer
// for it (every report then stays off). Once loaded it stays to the end.
//
// The library exports the entry points below with C names, for the loader to
// resolve by name.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QWidget;

extern "C" {
// Registers the library's built report units under their catalogue entries.
void zarnReportsInstall();
// Whether catalogue entry `name` (or the dialog class so named) is built.
bool zarnReportsAvailable(const QString &name);
// Runs catalogue entry `name` on the program's connection for `userName`.
void zarnReportsRun(const QString &name, QWidget *owner, const QString &userName);
}

namespace zarn {

// The report list of one build of the report library: every catalogue entry,
// and for a built one its dialog class.
class TReportList {
public:
    struct Entry {
        QString name;
        bool built = false;
        QString dialogClass; // of a built entry
    };

    // The list's file name beside the library.
    static QString FileName() { return QStringLiteral("ZarnReports.list"); }

    // The list at `path` when it is a report list written for the library
    // file `library` as it is now (its build id, kept when the file is
    // stripped); nothing when it is missing, unreadable, of another kind or
    // of another build.
    static std::optional<TReportList> Read(const QString &path, const QString &library);
    // Writes the list of `entries` for the library file `library`, whole or
    // not at all; false with `error` saying why when it cannot.
    static bool Write(const QString &path, const QString &library, const QList<Entry> &entries, QString &error);

    // As the library answers: a catalogue entry by its name, else the
    // dialog class of a built entry.
    bool Available(const QString &name) const;

private:
    QHash<QString, bool> entries_; // name: built
    QSet<QString> dialogs_;        // the dialog classes of built entries
};

// Makes the report library beside the program the shell's report provider,
// answered from its report list until a report runs (see above).
void InstallReportLibraryProvider();
// The same for the library and list files given.
void InstallReportLibraryProvider(const QString &library, const QString &list);

} // namespace zarn
