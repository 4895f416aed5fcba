#pragma once
// Keys as the receipt tests write them: item, purchase-order and document
// numbers right-justified in their columns' widths.

#include "zarn/db/Connection.h"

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

// A second product line on the demo's stock order 5001: 20 m of Tasman
// slate at 66.00, with no buffer cost, as the demo's Aspen line.
inline void addTasmanLineTo5001(db::Connection &con)
{
    con.execute(QStringLiteral("INSERT INTO IPDet (NUMBER, TYPE, ITEM, \"DESC\", QTY, COST, EXTEND, Taxable, UOfM, Factor, "
                               "CANCELLED, PaidFor) VALUES (:N, '', :I, 'Tasman Wool Twist 3.66m Slate', 20, 66, 1320, "
                               "'S', 'MTR', 1, FALSE, FALSE)"),
                {{rs("N"), poKey("5001")}, {rs("I"), itemKey("TASMAN-SLATE")}});
}

} // namespace zarn::iptest
