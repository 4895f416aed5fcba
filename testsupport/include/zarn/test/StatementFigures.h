#pragma once
// The figures a printed customer statement shows under its balance titles,
// read from the statement's text (pdfText): Current, 30, 60 and 90 days,
// Future, Credit and Balance Due, one list per statement in the order
// printed. A figure in brackets or with a minus sign is negative.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zarn::test {

inline QList<QList<double>> StatementBalanceFigures(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<QList<double>> statements;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].contains(QLatin1String("Balance Due")))
            continue;
        QList<double> values;
        for (QString v : lines[i + 1].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool negative = v.startsWith(QLatin1Char('(')) || v.startsWith(QLatin1Char('-'));
            v.remove(QRegularExpression(QStringLiteral("[(),-]")));
            values << (negative ? -v.toDouble() : v.toDouble());
        }
        statements << values;
    }
    return statements;
}

} // namespace zarn::test
