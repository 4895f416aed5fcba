/*
 * Holds the tree to a set of areas, each a folder with the other areas it may link. The link map
 * and the rules are parsed into targets and areas; CheckLinks then judges the targets,
 * CheckIncludes the includes that ReadIncludes gathers from disk, and CheckLayers the areas by
 * themselves. Broken rules come back as sentences in a list, while unreadable files and malformed
 * lines throw. Areas are told apart by their address in the list, so one list must serve a whole
 * check unchanged.
 */
#include "LinkRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace zarn::buildcheck {

// Takes a folder, not a file path. "bench" counts only as the top folder, but "tests" or
// "tests_..." counts at any depth, so posting/core/tests_run is test code.
bool IsTestCode(const QString &folder)
{
    const QStringList parts = folder.split(QLatin1Char('/'));
    if (parts.first() == QLatin1String("bench"))
        return true;
    return std::any_of(parts.begin(), parts.end(), [](const QString &p) {
        return p == QLatin1String("tests") || p.startsWith(QLatin1String("tests_"));
    });
}

namespace {

// The longest matching folder wins: with areas ar and ar/holding, the folder ar/holding/x belongs
// to ar/holding. The slash added to the prefix keeps ar from claiming a folder such as archive.
// The result points into the list given, and is null when no area holds the folder.
const Area *areaOf(const QString &folder, const QList<Area> &areas)
{
    const Area *best = nullptr;
    for (const Area &a : areas) {
        const bool inside = folder == a.folder || folder.startsWith(a.folder + QLatin1Char('/'));
        if (inside && (!best || a.folder.size() > best->folder.size()))
            best = &a;
    }
    return best;
}

// Table declarations are compiled into the root's schema library wherever
// their folder stands.
QString areaFolderOf(const QString &folder)
{
    return folder.split(QLatin1Char('/')).contains(QLatin1String("schema")) ? QStringLiteral(".") : folder;
}

// The folder a file belongs to: for a header below an include directory, the
// folder that holds the directory.
QString folderOfFile(const QString &file)
{
    const qsizetype at = file.indexOf(QLatin1String("/include/"));
    if (at > 0)
        return file.left(at);
    if (file.startsWith(QLatin1String("include/")))
        return QStringLiteral(".");
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : file.left(slash);
}

// Files below `dir`, relative to `root`; build folders and hidden folders
// are not ours to read.
void listFiles(const QDir &root, const QString &dir, QStringList &out)
{
    const QFileInfoList entries =
        QDir(root.filePath(dir)).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries) {
        const QString rel = dir.isEmpty() ? e.fileName() : dir + QLatin1Char('/') + e.fileName();
        if (e.isDir()) {
            // The "build" prefix is tested at the top level only, so a folder of that name deeper
            // down is read.
            if (e.fileName().startsWith(QLatin1Char('.')) || (dir.isEmpty() && e.fileName().startsWith(QLatin1String("build"))))
                continue;
            listFiles(root, rel, out);
        } else {
            out.append(rel);
        }
    }
}

QString topFolder(const QString &folder)
{
    return folder.section(QLatin1Char('/'), 0, 0);
}

// Each loop of the graph once, as "a -> b -> a".
QStringList loopsOf(const QMap<QString, QSet<QString>> &edges)
{
    QStringList loops;
    QSet<QString> seenLoops;
    QHash<QString, int> state; // 1 on the path, 2 done
    QStringList path;
    // A depth-first walk. An edge to a node in state 1 closes a loop, which is the part of the
    // path from that node on: with the path a, b, c and an edge from c to b, the loop told is "b
    // -> c -> b". Nodes in state 2 are not walked again, which also ends the recursion.
    std::function<void(const QString &)> visit = [&](const QString &node) {
        state[node] = 1;
        path.append(node);
        QStringList next(edges.value(node).begin(), edges.value(node).end());
        // A set has no fixed order; sorting keeps the sentences the same from run to run.
        next.sort();
        for (const QString &n : next) {
            if (state.value(n) == 1) {
                QStringList loop = path.mid(path.indexOf(n));
                // The sorted nodes are the loop's key, so loops over the same nodes are told once
                // whichever node they start at. The key is taken before the closing node is
                // appended.
                QStringList key = loop;
                key.sort();
                if (!seenLoops.contains(key.join(QLatin1Char(' ')))) {
                    seenLoops.insert(key.join(QLatin1Char(' ')));
                    loop.append(n);
                    loops.append(loop.join(QLatin1String(" -> ")));
                }
            } else if (state.value(n) == 0) {
                visit(n);
            }
        }
        path.removeLast();
        state[node] = 2;
    };
    for (auto it = edges.begin(); it != edges.end(); ++it)
        if (state.value(it.key()) == 0)
            visit(it.key());
    return loops;
}

} // namespace

QList<LinkTarget> ParseLinkMap(const QString &text)
{
    QList<LinkTarget> targets;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 3)
            throw std::runtime_error("link map line with fewer than three fields: " + line.toStdString());
        // f.value(3) is an empty string when the fourth field is absent, so a target that links
        // nothing may have only three fields.
        targets.append({f[0], f[1], f[2], f.value(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return targets;
}

QList<Area> ParseLinkRules(const QString &text)
{
    static const QRegularExpression rule(QStringLiteral("^(\\S+)(\\s+module)?\\s*:\\s*(.*)$"));
    QList<Area> areas;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Without a '#', indexOf gives -1 and left(-1) returns the whole line, so a line with no
        // comment is kept entire.
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = rule.match(line);
        if (!m.hasMatch())
            throw std::runtime_error("link rule not understood: " + line.toStdString());
        areas.append({m.captured(1), m.hasCaptured(2), m.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return areas;
}

QStringList CheckLinks(const QList<LinkTarget> &targets, const QList<Area> &areas)
{
    // Holds pointers into targets, which must outlive it. When two targets share a name, the later
    // one is found.
    QHash<QString, const LinkTarget *> byName;
    for (const LinkTarget &t : targets)
        byName.insert(t.name, &t);

    QStringList broken;
    for (const LinkTarget &t : targets) {
        if (IsTestCode(t.folder))
            continue;
        const Area *area = areaOf(t.folder, areas);
        if (!area) {
            broken << QStringLiteral("%1 (%2) lies in no area of the link rules").arg(t.name, t.folder);
            continue;
        }
        for (const QString &l : t.links) {
            const LinkTarget *dep = byName.value(l);
            const Area *depArea = dep ? areaOf(dep->folder, areas) : nullptr;
            if (!dep || !depArea) {
                broken << QStringLiteral("%1 links %2, which lies in no area of the link rules").arg(t.name, l);
                continue;
            }
            // mayLink is read as written, not followed further: being allowed to link an area
            // gives no leave to link what that area links.
            if (depArea != area && !area->mayLink.contains(depArea->folder))
                broken << QStringLiteral("%1 (%2) may not link %3 (%4)")
                              .arg(t.name, area->folder, dep->name, depArea->folder);
        }
        if (!area->module)
            continue;
        // Everything the target reaches through its libraries.
        QSet<QString> seen;
        // A link can be allowed at each step and still join two modules: if module a links a
        // shared library that links module b, the loop above sees only the library, and this walk
        // tells that a reaches b. The seen set stops it from going round in circles or telling a
        // library twice.
        QStringList queue = t.links;
        while (!queue.isEmpty()) {
            const QString name = queue.takeFirst();
            if (seen.contains(name))
                continue;
            seen.insert(name);
            const LinkTarget *dep = byName.value(name);
            if (!dep)
                continue;
            const Area *depArea = areaOf(dep->folder, areas);
            if (depArea && depArea->module && depArea != area)
                broken << QStringLiteral("%1 of module %2 reaches %3 of module %4")
                              .arg(t.name, area->folder, dep->name, depArea->folder);
            queue += dep->links;
        }
    }
    return broken;
}

QStringList SourceFiles(const QString &root)
{
    QStringList files;
    listFiles(QDir(root), QString(), files);
    return files;
}

void ReadProductSources(const QString &root, const std::function<void(const QString &file, const QString &text)> &read)
{
    const QDir dir(root);
    for (const QString &f : SourceFiles(root)) {
        if (!f.endsWith(QLatin1String(".cpp")) && !f.endsWith(QLatin1String(".h")))
            continue;
        // The test fixtures are test code too, though the link rules give them
        // an area of their own so that they stay below what they serve.
        if (IsTestCode(QFileInfo(f).path()) || f.startsWith(QLatin1String("testsupport/")))
            continue;
        QFile file(dir.filePath(f));
        // Passing over the file would let a check succeed on text it had not read, so this throws.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + f.toStdString());
        read(f, QString::fromUtf8(file.readAll()));
    }
}

QList<SourceInclude> ReadIncludes(const QString &root)
{
    const QDir rootDir(root);
    const QStringList files = SourceFiles(root);

    // Where each header reached through an include directory lives.
    QHash<QString, QString> headerFolders;
    for (const QString &f : files) {
        const qsizetype at = f.startsWith(QLatin1String("include/")) ? 0 : f.indexOf(QLatin1String("/include/"));
        if (at < 0)
            continue;
        // 8 and 9 are the lengths of "include/" and "/include/". For
        // posting/include/posting/Rows.h, at is 7 and the text from 16 on is posting/Rows.h,
        // stored with the folder posting.
        const QString below = f.mid(at == 0 ? 8 : at + 9);
        headerFolders.insert(below, at == 0 ? QStringLiteral(".") : f.left(at));
    }

    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    QList<SourceInclude> includes;
    for (const QString &f : files) {
        if (!f.endsWith(QLatin1String(".cpp")) && !f.endsWith(QLatin1String(".h")))
            continue;
        QFile file(rootDir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + f.toStdString());
        const QString text = QString::fromUtf8(file.readAll());
        const QString dir = QFileInfo(f).path();
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            const QString header = hit.captured(2);
            QString folder;
            if (hit.captured(1) == QLatin1String("\"")) {
                // A quoted header is looked for beside the including file first, with ".."
                // resolved: ../x/A.h included from ap/shell becomes ap/x/A.h. A path that leads
                // out of the root is not tried.
                const QString beside = QDir::cleanPath(dir == QLatin1String(".") ? header : dir + QLatin1Char('/') + header);
                if (!beside.startsWith(QLatin1String("..")) && QFileInfo::exists(rootDir.filePath(beside)))
                    folder = folderOfFile(beside);
            }
            if (folder.isEmpty())
                folder = headerFolders.value(header);
            // Headers found neither way, such as those of the standard library, are left out of
            // the result.
            if (!folder.isEmpty())
                includes.append({f, header, folder});
        }
    }
    return includes;
}

QStringList CheckIncludes(const QList<SourceInclude> &includes, const QList<Area> &areas)
{
    QStringList broken;
    for (const SourceInclude &inc : includes) {
        const QString folder = folderOfFile(inc.file);
        if (IsTestCode(folder))
            continue;
        const Area *area = areaOf(areaFolderOf(folder), areas);
        const Area *headerArea = areaOf(areaFolderOf(inc.headerFolder), areas);
        // A file or header in no area gives no sentence here; CheckLinks tells of targets whose
        // folder lies in none.
        if (!area || !headerArea || area == headerArea || area->mayLink.contains(headerArea->folder))
            continue;
        broken << QStringLiteral("%1 (%2) may not include %3 (%4)")
                      .arg(inc.file, area->folder, inc.header, headerArea->folder);
    }
    return broken;
}

QStringList CheckLayers(const QList<Area> &areas)
{
    // Module programs share areas that stand in one another's folders
    // (cm/pending, ar/holding); between two such folders no order is asked.
    QSet<QString> moduleTops;
    for (const Area &a : areas)
        if (a.module)
            moduleTops.insert(topFolder(a.folder));
    QMap<QString, QSet<QString>> byArea;
    QMap<QString, QSet<QString>> byTop;
    for (const Area &a : areas) {
        byArea[a.folder];
        const QString top = topFolder(a.folder);
        for (const QString &l : a.mayLink) {
            // An area that lists itself would be told as a loop, "a -> a".
            byArea[a.folder].insert(l);
            const QString linkedTop = topFolder(l);
            if (linkedTop != top && !(moduleTops.contains(top) && moduleTops.contains(linkedTop)))
                byTop[top].insert(linkedTop);
        }
    }
    QStringList broken;
    for (const QString &loop : loopsOf(byArea))
        broken << QStringLiteral("areas link in a loop: %1").arg(loop);
    // Top folders can loop where areas do not: p/a linking q/b and q/c linking p/d make no loop of
    // areas, yet p and q then need each other.
    for (const QString &loop : loopsOf(byTop))
        broken << QStringLiteral("top folders link in a loop: %1").arg(loop);
    return broken;
}

} // namespace zarn::buildcheck
