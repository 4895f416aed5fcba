#pragma once
// Keys as the receipt tests write them: item, purchase-order and document
// numbers right-justified in their columns' widths.

#include <QString>

namespace zarn::iptest {

inline QString rs(const char *s)
{
    return QLatin1String(s);
}
inline QString itemKey(const char *code)
{
    return QString::fromLatin1(code).rightJustified(15, QLatin1Char(' '));
}
inline QString poKey(const char *number)
{
    return QString::fromLatin1(number).rightJustified(10, QLatin1Char(' '));
}
inline QString docKey(const char *number)
{
    return QString::fromLatin1(number).rightJustified(8, QLatin1Char(' '));
}

} // namespace zarn::iptest
