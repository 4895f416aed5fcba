#include "LinkRules.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace zarn::buildcheck {

namespace {

// bench/, and folders named tests or tests_<something>.
bool isTestCode(const QString &folder)
{
    const QStringList parts = folder.split(QLatin1Char('/'));
    if (parts.first() == QLatin1String("bench"))
        return true;
    return std::any_of(parts.begin(), parts.end(), [](const QString &p) {
        return p == QLatin1String("tests") || p.startsWith(QLatin1String("tests_"));
    });
}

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

} // namespace

QList<LinkTarget> ParseLinkMap(const QString &text)
{
    QList<LinkTarget> targets;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 3)
            throw std::runtime_error("link map line with fewer than three fields: " + line.toStdString());
        targets.append({f[0], f[1], f[2], f.value(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return targets;
}

QList<Area> ParseLinkRules(const QString &text)
{
    static const QRegularExpression rule(QStringLiteral("^(\\S+)(\\s+module)?\\s*:\\s*(.*)$"));
    QList<Area> areas;
    for (QString line : text.split(QLatin1Char('\n'))) {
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
    QHash<QString, const LinkTarget *> byName;
    for (const LinkTarget &t : targets)
        byName.insert(t.name, &t);

    QStringList broken;
    for (const LinkTarget &t : targets) {
        if (isTestCode(t.folder))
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
            if (depArea != area && !area->mayLink.contains(depArea->folder))
                broken << QStringLiteral("%1 (%2) may not link %3 (%4)")
                              .arg(t.name, area->folder, dep->name, depArea->folder);
        }
        if (!area->module)
            continue;
        // Everything the target reaches through its libraries.
        QSet<QString> seen;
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

} // namespace zarn::buildcheck
