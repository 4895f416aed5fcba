/*
 * Searches the tree's C++ text line by line with one regular expression for a '%' joined to
 * something by hand, and returns each hit as file, line and trimmed text. ReadProductSources
 * supplies the files; platform/db/ is left out here.
 */
#include "LikeFinds.h"

#include "LinkRules.h"

#include <QRegularExpression>

namespace zarn::buildcheck {

QStringList HandBuiltLikePatterns(const QString &file, const QString &text)
{
    // The whole file is asked, not the line, because the SQL and the text bound to it can stand on
    // different lines.
    if (!text.contains(QLatin1String("LIKE")))
        return {};
    // A '%' as a character or a one-character text, joined by '+' either
    // side, or written into a format ("%%1%").
    static const QRegularExpression joined(QStringLiteral(
        R"((?:QLatin1Char|QChar)\('%'\)\s*\+|\+\s*(?:QLatin1Char|QChar)\('%'\))"
        R"(|(?:\b\w+\()?"%"\)?\s*\+|\+\s*(?:\b\w+\()?"%"|u'%'\s*\+|\+\s*u'%'|"[^"\n]*%%\d%[^"\n]*")"));
    QStringList hits;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1String("//")))
            continue;
        if (joined.match(line).hasMatch())
            hits << QStringLiteral("%1:%2: %3").arg(file).arg(i + 1).arg(line);
    }
    return hits;
}

QStringList HandBuiltLikePatternsInTree(const QString &root)
{
    QStringList hits;
    ReadProductSources(root, [&](const QString &file, const QString &text) {
        if (!file.startsWith(QLatin1String("platform/db/")))
            hits << HandBuiltLikePatterns(file, text);
    });
    return hits;
}

} // namespace zarn::buildcheck
