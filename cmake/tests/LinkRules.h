#pragma once
// Which of our libraries a target may link and whose headers a file may
// include. The build writes a map of every target (name, kind, folder, the
// targets of ours it links directly); a table of areas says which areas each
// area may link. Checked:
// - every target of product code lies in an area of the table;
// - each direct link goes to the target's own area or one it may link;
// - each include of one of our headers does the same: a file lies in the area
//   of its folder, a header in the area of the folder that holds its include
//   directory (folders named schema hold table declarations of the root's
//   schema library and lie in the root's area);
// - a target of a module area (a module program or its libraries) reaches,
//   directly or through other libraries, no library of another module area;
// - the table itself is layered: no area reaches itself through what it may
//   link, and neither does a top folder (areas taken by their first folder;
//   the folders of module programs, which share areas standing in one
//   another's folders, are not ordered among themselves), so whatever one
//   folder uses lies strictly below it.
// Test programs (folders tests and tests_*) and speed measurements (bench/)
// may link and include what they test.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

// One include of one of our headers: the including file and the folder that
// holds the header (for a header found through an include directory, the
// folder holding that directory), both below the source root.
struct SourceInclude {
    QString file;
    QString header; // as written in the include
    QString headerFolder;
};

// Whether `folder` (below the source root) holds test code: bench/, and
// folders named tests or tests_<something>.
bool IsTestCode(const QString &folder);

// The files below `root`, relative to it, by name; the build folders and
// hidden folders are skipped.
QStringList SourceFiles(const QString &root);

// Calls `read` with the path (below `root`) and the text of each C++ source
// and header of the product: the files of SourceFiles outside test code and
// the test fixtures (testsupport/).
void ReadProductSources(const QString &root, const std::function<void(const QString &file, const QString &text)> &read);

// Every include of our headers by the files below `root` (C++ sources and
// headers; the build folder and hidden folders are skipped). An include that
// names no file of ours (Qt, the standard library) is left out.
QList<SourceInclude> ReadIncludes(const QString &root);

// One sentence per include that runs where its file may not link.
QStringList CheckIncludes(const QList<SourceInclude> &includes, const QList<Area> &areas);

// One sentence per loop in the table: of areas, then of top folders.
QStringList CheckLayers(const QList<Area> &areas);

} // namespace zarn::buildcheck
