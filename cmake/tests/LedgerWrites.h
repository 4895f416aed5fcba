#pragma once
// Ledger rows are written by the posting engine's builders, so that every
// posting rounds, chooses its accounts and guards its claim the same way.
// This check reads the tree for statements that write a ledger table
// anywhere else, and holds them against a rules file: the ledger tables, the
// engine's folders, and each place outside them that may still write a
// ledger table (a correction tool, a working mark on an open item, a
// snapshot, the demo's history), with the verbs and tables it may use and
// why that is not a posting.
//
// What counts as a write, read from the C++ sources and headers:
// - a string literal (adjacent literals joined, as the compiler joins them;
//   comments skipped) holding INSERT INTO, UPDATE, DELETE FROM or DELETE
//   followed by a ledger table, written plain, in brackets or in quotes, in
//   any case. An UPDATE whose every assignment sets a column to itself is a
//   claim (it takes the row's lock and changes nothing) and is allowed
//   everywhere;
// - an insert built by hand, `TSQLInsert ins("ItemAct")` or
//   `TInsertRow("GL")`;
// - a dataset edit of a ledger table, `db::Table t(con, "AP")`;
// - a mark written on an open-item row, `WriteOnRow(con, "GL", ...)` or a
//   matcher told `.table = "AR"`;
// - a live (editable) query over a ledger table: a query asked
//   `setRequestLive(true)` whose making statement holds a literal
//   `FROM <ledger table>` (every literal of the file counts when that
//   statement holds none, as for a query class of its own).
// A statement whose table is chosen at run time ("UPDATE %1 SET ...") names
// no table; a place that writes so is listed by hand with the verb dynamic.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zarn::buildcheck {

struct LedgerWrite {
    QString file;
    int line = 0;
    QString verb;  // insert, update, delete, claim, table, live, mark, dynamic (the table chosen at run time)
    QString table; // as the rules spell it; empty for dynamic
    QString text;  // the statement or call, as written
};

// The writes of one file's text on the tables `tables` (case not minded).
QList<LedgerWrite> LedgerWritesIn(const QString &file, const QString &text, const QStringList &tables);

// The same over the C++ files of the tree below `root`, but the tests and
// the benches, which seed the rows they check.
QList<LedgerWrite> LedgerWritesInTree(const QString &root, const QStringList &tables);

struct LedgerRules {
    struct Place {
        QString file;
        QStringList verbs; // insert, update, delete, table, live, mark, dynamic
        QStringList tables;
        QString why;
        int line = 0; // in the rules file
    };
    QStringList tables;
    QStringList engine; // folders whose files write through the builders
    QList<Place> places;
};

// Lines "tables: <name> ...", "engine: <folder> ..." and
// "<file> : <verbs> <tables>, ... : <why>" where verbs are joined by '/';
// '#' starts a comment. A malformed line raises std::runtime_error naming
// its number and text.
LedgerRules ParseLedgerRules(const QString &text);

// One sentence "file:line: VERB TABLE: why it is not allowed" per write that
// neither lies in the engine, nor is a claim, nor is allowed to its file.
QStringList CheckLedgerWrites(const QList<LedgerWrite> &writes, const LedgerRules &rules);

// One sentence per place that no longer writes what it is listed for, or
// whose file's opening comment block has no line beginning "// Ledger
// writes:". `fileText` reads a file of the tree by its path.
QStringList CheckLedgerPlaces(const QList<LedgerWrite> &writes, const LedgerRules &rules,
                              const std::function<QString(const QString &)> &fileText);

// The tables of the rules that no `r.add({"<name>"` of a schema file below
// `root` declares.
QStringList UndeclaredLedgerTables(const QString &root, const QStringList &tables);

} // namespace zarn::buildcheck
