/*
 * Turns numbers typed in the user's locale into values, and plain number text back into the
 * locale's form. Typed text first goes through typedNumberText, which yields text with a '.' and
 * no grouping; typedDouble and typedMoney parse that, and typedQuantity and typedAmount add limits
 * and rounding, reporting a fault kind to the caller. For display, groupedNumber adds commas and
 * shownNumber then swaps the marks for the locale's. CNumericScope is separate: it puts the
 * calling thread on C number rules for as long as it lives.
 */
#include "zarn/db/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zarn::db {

namespace {

bool threeDigits(QStringView s)
{
    return s.size() == 3 && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Settles only the separators; letters pass through and fail in the later parse. With '.' grouping
// and ',' as the point, "1.234,5" splits into "1.234" and "5" and comes out as "1234.5".
std::optional<QString> typedNumberText(QStringView typed, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QStringView t = typed.trimmed();
    const qsizetype pointAt = point.isEmpty() ? -1 : t.indexOf(point);
    const QStringView whole = pointAt < 0 ? t : t.left(pointAt);
    const QStringView fraction = pointAt < 0 ? QStringView() : t.sliced(pointAt + point.size());
    // When both marks are the same, the mark is read as the decimal point only.
    const bool groups = !group.isEmpty() && group != point;
    if (groups && fraction.contains(group))
        return std::nullopt;
    QString out;
    out.reserve(t.size());
    if (groups && whole.contains(group)) {
        // "1.150" is a thousand and more; "11.50" is no grouping at all.
        const QList<QStringView> parts = whole.split(group);
        // The first part may carry a sign, as in "-1", but must end in a digit, so ".150" and
        // "-.150" are refused.
        if (parts.front().isEmpty() || !parts.front().back().isDigit())
            return std::nullopt;
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (!threeDigits(parts[i]))
                return std::nullopt;
        for (QStringView part : parts)
            out += part;
    } else {
        out += whole;
    }
    if (pointAt >= 0) {
        out += QLatin1Char('.');
        out += fraction;
    }
    return out;
}

std::optional<double> typedDouble(QStringView typed, const QLocale &locale)
{
    const auto text = typedNumberText(typed, locale);
    if (!text)
        return std::nullopt;
    // Words such as "inf" and "nan" also convert with ok set, which is why the callers below test
    // isfinite.
    bool ok = false;
    const double v = text->toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Parses the text itself, so typed decimals do not pass through a double unless they have an
// exponent.
std::optional<Money> typedMoney(QStringView typed, const QLocale &locale)
{
    const auto text = typedNumberText(typed, locale);
    return text ? Money::parse(*text) : std::nullopt;
}

TypedQuantity typedQuantity(QStringView typed, int decimals, double largest, double factor, const QLocale &locale)
{
    using Fault = TypedQuantity::Fault;
    const auto v = typedDouble(typed, locale);
    if (!v || !std::isfinite(*v))
        return {Fault::NotANumber, 0};
    // The limit applies to the number as typed, before the factor.
    if (std::fabs(*v) > largest)
        return {Fault::OutOfRange, 0};
    // Zero to four places is the range that roundHalfAway's scale tables cover.
    decimals = std::clamp(decimals, 0, 4);
    const double q = *v * factor;
    const double step = 1 / std::pow(10.0, decimals);
    const double magnitude = std::fabs(q);
    // Below one step the decimal-text rounding keeps a value printed with an
    // exponent as it is: it rounds to 0 or to one step here.
    if (magnitude < step / 2)
        return *v == 0 ? TypedQuantity{Fault::None, 0} : TypedQuantity{Fault::BelowSmallest, 0};
    // With two decimals the step is 0.01: 0.004 was refused above, while 0.006 becomes 0.01 and
    // -0.006 becomes -0.01.
    if (magnitude < step)
        return {Fault::None, q < 0 ? -step : step};
    // Plus zero: a typed "-0" is kept as 0.
    return {Fault::None, roundHalfAway(q, decimals) + 0.0};
}

TypedAmount typedAmount(QStringView typed, Money largest, const QLocale &locale)
{
    using Fault = TypedFault;
    // Only the limit's size matters: a negative one is turned round, and none exceeds
    // kLargestAmount.
    largest = std::min(largest < Money() ? -largest : largest, kLargestAmount);
    // The number first: an amount far beyond what money holds (1e15, 1e308)
    // is out of range, not nothing.
    const auto v = typedDouble(typed, locale);
    if (!v || !std::isfinite(*v))
        return {Fault::NotANumber, {}, false};
    // A typed "-0" does not count as negative.
    const bool negative = std::signbit(*v) && *v != 0;
    if (std::fabs(*v) > largest.toDouble())
        return {Fault::OutOfRange, {}, negative};
    const auto m = typedMoney(typed, locale);
    if (!m)
        return {Fault::NotANumber, {}, negative};
    // The check on the double is coarse; this one is exact and also catches an amount that
    // rounding has lifted past the limit.
    if (*m > largest || *m < -largest)
        return {Fault::OutOfRange, {}, negative};
    // 0.00004 rounds to zero at four places and is reported, while a typed 0 is accepted.
    if (m->isZero() && *v != 0)
        return {Fault::BelowSmallest, {}, negative};
    return {Fault::None, *m, negative};
}

QString groupedNumber(const QString &plain)
{
    const qsizetype start = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype end = plain.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = plain.size();
    QString s = plain;
    // Working from the right keeps the places still to come unshifted: "-1234567.89" becomes
    // "-1234,567.89", then "-1,234,567.89". Stopping at start avoids "-,123".
    for (qsizetype i = end - 3; i > start; i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

QString shownNumber(const QString &cNotation, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (point == QLatin1String(".") && group == QLatin1String(","))
        return cNotation;
    QString s;
    s.reserve(cNotation.size());
    // One pass, so a mark just written is not swapped again: "1,234.5" becomes "1.234,5".
    for (QChar c : cNotation) {
        if (c == QLatin1Char('.'))
            s += point;
        else if (c == QLatin1Char(','))
            s += group;
        else
            s += c;
    }
    return s;
}

CNumericScope::CNumericScope()
{
    // The rest of the thread's locale stays as it was: only the numbers change.
    if (const locale_t base = duplocale(LC_GLOBAL_LOCALE)) {
        // On success newlocale takes over base, so base is freed here only on failure.
        c_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (!c_)
            freelocale(base);
    }
    if (c_)
        previous_ = uselocale(c_);
}

CNumericScope::~CNumericScope()
{
    if (!c_)
        return;
    // The previous locale goes back first, because a locale still in use must not be freed. This
    // has to happen on the thread that made the scope, and nested scopes must end in reverse
    // order.
    uselocale(previous_);
    freelocale(c_);
}

} // namespace zarn::db
