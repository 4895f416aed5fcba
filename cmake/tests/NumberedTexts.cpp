/*
 * Finds, by pattern and not by parsing C++, calls of LoadZarnResString whose result goes straight
 * into arg. The tree version runs the same search on each product source that ReadProductSources
 * hands it and gathers the hits.
 */
#include "NumberedTexts.h"

#include "LinkRules.h"

#include <QRegularExpression>

namespace zarn::buildcheck {

QStringList NumberedTextsFilledByArg(const QString &file, const QString &text)
{
    // The call's own brackets may hold two levels more: LoadZarnResString(5, {f(x)}).
    static const QRegularExpression byArg(
        QStringLiteral(R"(\bLoadZarnResString\s*\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)\s*\.\s*arg\s*\()"));
    QStringList hits;
    for (auto it = byArg.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // On the first line no break is found, and -1 + 1 gives the start of the text.
        const qsizetype start = text.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1;
        const QString line = text.mid(start, text.indexOf(QLatin1Char('\n'), start) - start).trimmed();
        if (line.startsWith(QLatin1String("//")))
            continue;
        // The source line is filled in last, so a %1 inside it stays as written.
        hits << QStringLiteral("%1:%2: %3").arg(file).arg(text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1).arg(line);
    }
    return hits;
}

QStringList NumberedTextsFilledByArgInTree(const QString &root)
{
    QStringList hits;
    ReadProductSources(root, [&](const QString &file, const QString &text) { hits << NumberedTextsFilledByArg(file, text); });
    return hits;
}

} // namespace zarn::buildcheck
