/*
 * Pulls link targets out of Markdown with regular expressions and looks for them on disk:
 * BrokenLinks passes a page's text through MarkdownLinks and resolves each result from the page's
 * folder.
 */
#include "DocLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zarn::buildcheck {

QStringList MarkdownLinks(const QString &text)
{
    // An image link `![..](..)` names a file too, so the `!` is not asked.
    static const QRegularExpression link(QStringLiteral(R"(\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\))"));
    // Matches a leading scheme, as in https: or mailto:, or a bare # link within the page.
    static const QRegularExpression away(QStringLiteral(R"(^([a-zA-Z][a-zA-Z0-9+.-]*:|#))"));
    QStringList out;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        QString target = it.next().captured(1);
        if (away.match(target).hasMatch())
            continue;
        target = target.section(QLatin1Char('#'), 0, 0);
        if (!target.isEmpty())
            out << target;
    }
    return out;
}

QStringList BrokenLinks(const QString &file)
{
    QFile f(file);
    // An unreadable page is itself reported, since an empty list would read as "no broken links".
    if (!f.open(QIODevice::ReadOnly))
        return {file + QStringLiteral(": the page cannot be read")};
    const QDir folder = QFileInfo(file).absoluteDir();
    QStringList broken;
    for (const QString &target : MarkdownLinks(QString::fromUtf8(f.readAll())))
        if (!QFileInfo::exists(folder.absoluteFilePath(target)))
            broken << file + QStringLiteral(": ") + target;
    return broken;
}

} // namespace zarn::buildcheck
