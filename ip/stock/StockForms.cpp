#include "StockForms.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"

#include <QPushButton>

namespace zarn::ip {

TdmSys &StockSys()
{
    TdmSys *dm = dmSys();
    if (!dm)
        throw EZarnException(6017);
    return *dm;
}

QPushButton *StockButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QDate NewBatchDate(TdmSys &sys, const QString &period)
{
    const QDate today = QDate::currentDate();
    if (IsDateInPeriod(sys.Periods(), period, today) || !sys.Periods().locate(QStringLiteral("PERIOD"), {period}))
        return today;
    const QDate start = sys.Periods()[QStringLiteral("START")].asDate(), end = sys.Periods()[QStringLiteral("END")].asDate();
    return today >= end ? end : start;
}

void TReportColumns::add(const char *caption, int width, TAlignment align)
{
    captions << QLatin1String(caption);
    widths << quint8(width);
    aligns << align;
}

void TReportColumns::addHeadings(TKvoReport &report) const
{
    report.AddCols(widths, aligns, captions, true);
    report.AddSeparators(widths, QString(widths.size(), QLatin1Char('=')));
}

QStringList TReportColumns::only(const QList<std::pair<int, QString>> &texts) const
{
    QStringList line;
    for (int i = 0; i < widths.size(); ++i)
        line << QString();
    for (const auto &[column, text] : texts)
        if (column >= 0 && column < line.size())
            line[column] = text;
    return line;
}

} // namespace zarn::ip
