#pragma once
// Which of our libraries a target may link. The build writes a map of every
// target (name, kind, folder, the targets of ours it links directly); a table
// of areas says which areas each area may link. Checked:
// - every target of product code lies in an area of the table;
// - each direct link goes to the target's own area or one it may link;
// - a target of a module area (a module program or its libraries) reaches,
//   directly or through other libraries, no library of another module area.
// Test programs (folders tests and tests_*) and speed measurements (bench/)
// may link what they test.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zarn::buildcheck {

struct LinkTarget {
    QString name;
    QString kind; // EXECUTABLE, STATIC_LIBRARY, SHARED_LIBRARY, MODULE_LIBRARY, OBJECT_LIBRARY
    QString folder;
    QStringList links;
};

struct Area {
    QString folder; // a folder below the source root; the longest that holds a target is its area
    bool module = false;
    QStringList mayLink; // other areas
};

// Lines "name<TAB>kind<TAB>folder<TAB>link link ...".
QList<LinkTarget> ParseLinkMap(const QString &text);
// Lines "<folder> [module] : <folder> <folder> ..."; '#' starts a comment.
// A malformed line raises std::runtime_error naming it.
QList<Area> ParseLinkRules(const QString &text);

// One sentence per broken rule; empty when every link is allowed.
QStringList CheckLinks(const QList<LinkTarget> &targets, const QList<Area> &areas);

} // namespace zarn::buildcheck
