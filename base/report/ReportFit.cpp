#include "zarn/base/ReportFit.h"

#include <QFile>

namespace zarn {

QString TPrintFault::line() const
{
    return QStringList{column, text, QString::number(needed), QString::number(room)}.join(QLatin1Char('\t'));
}

void LogPrintFaults(const QString &title, const QList<TPrintFault> &faults)
{
    const QString file = qEnvironmentVariable("ZARN_PRINT_FIT_LOG");
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    // A line for the document itself, so a reader knows what was printed.
    f.write((QStringLiteral("printed\t") + title + QLatin1Char('\n')).toUtf8());
    for (const TPrintFault &fault : faults)
        f.write((title + QLatin1Char('\t') + fault.line() + QLatin1Char('\n')).toUtf8());
}

} // namespace zarn
