/*
 * Checks quantities and holds document headers for code that changes lines, reporting each refusal
 * as a numbered exception. The number checks touch no data; the hold works through a conditional
 * write, so its result depends on the caller's open transaction.
 */
#include "zarn/orders/DocumentGuards.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"

#include <cmath>

namespace zarn::orders {

namespace {

[[noreturn]] void outOfRange(double largest, int word)
{
    const QString limit = QString::number(largest, 'f', 2);
    throw EZarnException(6048, {}, {QLatin1Char('-') + limit, limit, LoadZarnResString(word)});
}

} // namespace

void CheckLineRange(double value, double largest, int word)
{
    // Tested first because a NaN compares false with everything and would slip through the range
    // test below.
    if (!std::isfinite(value))
        throw EZarnException(6097);
    // The limit itself passes: 9999999.99 is taken and 10000000 refused when that is the largest.
    if (std::fabs(value) > largest)
        outOfRange(largest, word);
}

double TypedLineQuantity(const QString &typed, int decimals, double factor, const QLocale &locale)
{
    using Fault = db::TypedQuantity::Fault;
    const db::TypedQuantity q = db::typedQuantity(typed, decimals, kLargestLineQty, factor, locale);
    switch (q.fault) {
    case Fault::None:
        return q.value;
    case Fault::NotANumber:
        throw EZarnException(6097);
    case Fault::OutOfRange:
        // Never returns, so this case cannot run on into the next one.
        outOfRange(kLargestLineQty, kLineQtyWord);
    case Fault::BelowSmallest:
        break;
    }
    // The smallest quantity that can be kept, for the message: 2 decimals give 0.01.
    const QString smallest = QString::number(std::pow(10.0, -decimals), 'f', decimals);
    throw EZarnException(16041, {}, {typed.trimmed(), LoadZarnResString(kLineQtyWord), smallest});
}

void HoldUnpostedDocument(db::Connection &con, const QString &number, const QString &type)
{
    const db::Params key{{QStringLiteral("N"), number}, {QStringLiteral("T"), type}};
    db::Params unposted = key;
    unposted.insert(QStringLiteral("F"), false);
    // A write that leaves the flag as it is: it reads the flag as stored and
    // holds the row (on SQLite the dataset) until this unit ends.
    if (con.execute(QStringLiteral("UPDATE OE SET POSTED = :F WHERE NUMBER = :N AND TYPE = :T "
                                   "AND (POSTED = :F OR POSTED IS NULL)"),
                    unposted)
        > 0)
        return;
    // No row was updated: either the header is not stored yet, which passes, or it is there with
    // the flag set, which refuses.
    if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"), key).toInt())
        return;
    throw EZarnException(16040, {}, {GetDocName(type.trimmed())});
}

} // namespace zarn::orders
