/*
 * Independent helpers for report text, markup, times and temporary names; they keep no state
 * between calls here.
 */
#include "zarn/reports/ReportUtils.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/ZarnException.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace zarn::reports {

QString Center(const QString &s, int len)
{
    const QString t = s.trimmed();
    if (t.size() >= len)
        return t.left(len);
    const int n = (len - int(t.size())) / 2;
    // The right side gets one space too many and left() trims it, so an odd space ends up on the
    // right. "abc" in 8 becomes 2 spaces, the text and 3 spaces.
    return (QString(n, QLatin1Char(' ')) + t + QString(n + 1, QLatin1Char(' '))).left(len);
}

QString BlankOnZero(const QString &fmt, double value)
{
    if (value == 0)
        return {};
    return ZarnFormat(QStringLiteral("%") + fmt, {value});
}

QString DayWithSuffix(int day)
{
    // The default also covers 11, 12 and 13.
    const char *suffix = "th";
    switch (day) {
    case 1:
    case 21:
    case 31: suffix = "st"; break;
    case 2:
    case 22: suffix = "nd"; break;
    case 3:
    case 23: suffix = "rd"; break;
    default: break;
    }
    return QString::number(day) + QLatin1String(suffix);
}

QString RemoveSysChars(const QString &s)
{
    static const QRegularExpression chars(QStringLiteral("[./:\\\\]"));
    return QString(s).replace(chars, QStringLiteral(" "));
}

QString NvlS(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

db::Money CalcMarkUp(db::Money sell, db::Money cost)
{
    if (cost.isZero())
        return db::Money();
    // (sell / cost - 1) x 100 = (sell - cost) x 100 / cost, to ten-thousandths.
    const __int128 num = (__int128(sell.raw()) - cost.raw()) * 100 * db::Money::Scale;
    const __int128 den = cost.raw();
    __int128 q = num / den;
    const __int128 r = num % den;
    // Rounds halves away from zero. Selling at 5 with a cost of 3 gives 66.6667. The sign comes
    // from num and den because q may be 0.
    if (2 * (r < 0 ? -r : r) >= (den < 0 ? -den : den))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return db::Money::fromRaw(std::int64_t(q));
}

QTime MinutesToTime(int minutes)
{
    // Valid for 0 to 1439: 135 gives 2:15, while 1440 gives an invalid QTime.
    return QTime(minutes / 60, minutes % 60);
}

QString MakeRandDir(const QString &base, int len)
{
    if (len <= 5)
        throw EZarnException(QStringLiteral("Enter a length greater then 5"));
    return zarn::MakeRandDir(base, len);
}

QString NextTempTableName()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator for the whole program, seeded once.
    QString name = QStringLiteral("#RPT_");
    for (int i = 0; i < 10; ++i)
        name += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    return name;
}

} // namespace zarn::reports
