#include "zarn/db/Money.h"
#include "Internal.h"

#include "zarn/db/Errors.h"

#include <QByteArray>
#include <charconv>
#include <cmath>

namespace zarn::db {

namespace {

// What an amount's 64 bits hold in whole units, in ten-thousandths.
constexpr long double kLargestScaled = 9223372036854760000.0L;

bool holdsAmount(long double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestScaled / Money::Scale;
}

[[noreturn]] void resultTooLarge()
{
    throw ValueError(16120, {}, QStringLiteral("The result is too large for an amount."));
}

// Decimal text of a double as printf's "%.<precision>g" or "%.<precision>f"
// gives it, but always with a '.': the C library's printf follows the
// user's LC_NUMERIC, which the application sets from the environment.
QByteArrayView printDouble(char (&buf)[64], double value, std::chars_format format, int precision)
{
    const auto r = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return QByteArrayView(buf, r.ec == std::errc() ? r.ptr - buf : 0);
}

// Rounds a decimal digit string (no sign, optional '.') to `decimals` places,
// half away from zero; returns the scaled integer magnitude.
std::optional<std::int64_t> scaledMagnitude(QByteArrayView digits, int decimals)
{
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool seenDot = false;
    bool any = false;
    for (char c : digits) {
        if (c == '.') {
            if (seenDot)
                return std::nullopt;
            seenDot = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        any = true;
        if (!seenDot) {
            if (whole > (INT64_MAX / 10 - 9))
                return std::nullopt;
            whole = whole * 10 + (c - '0');
        } else if (fracDigits < decimals) {
            frac = frac * 10 + (c - '0');
            ++fracDigits;
        } else if (fracDigits == decimals) {
            roundUp = c >= '5';
            ++fracDigits;
        }
    }
    if (!any)
        return std::nullopt;
    for (; fracDigits < decimals; ++fracDigits)
        frac *= 10;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    if (whole > INT64_MAX / scale - 1)
        return std::nullopt;
    return whole * scale + frac + (roundUp ? 1 : 0);
}

std::optional<Money> parseRounded(QByteArrayView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    // Exponent forms come from doubles printed by drivers; go through double.
    if (text.contains('e') || text.contains('E')) {
        bool ok = false;
        double d = QByteArray(text.data(), text.size()).toDouble(&ok);
        if (!ok || !holdsAmount(d))
            return std::nullopt;
        Money m = Money::fromDouble(d);
        return negative ? -m : m;
    }
    auto mag = scaledMagnitude(text, Money::Decimals);
    if (!mag)
        return std::nullopt;
    return Money::fromRaw(negative ? -*mag : *mag);
}

} // namespace

// A value that is a whole number of 10^-decimals but for binary noise far
// below the last place: that number, which the decimal text below would give
// too, without printing the value. Nothing when the text must decide (halves,
// values between places, very large values).
static std::optional<std::int64_t> nearScaled(double value, int decimals)
{
    static constexpr double scales[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4 || !(std::fabs(value) < 1e9))
        return std::nullopt;
    const double scaled = value * scales[decimals];
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) > 1e-7)
        return std::nullopt;
    return std::int64_t(whole);
}

// A value whose digit past the last place is clearly not a half: rounded
// half away from zero here, as the decimal text below would round it (that
// text is within far less than the margin of the value). Nothing when the
// text must decide.
static std::optional<std::int64_t> clearOfHalf(double value, int decimals)
{
    static constexpr double scales[] = {1, 10, 100, 1000, 10000};
    const double magnitude = std::fabs(value);
    if (decimals < 0 || decimals > 4 || !(magnitude < 1e9) || magnitude < 1e-4)
        return std::nullopt;
    const double scaled = magnitude * scales[decimals];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= 1e-6 + scaled * 1e-12)
        return std::nullopt;
    const std::int64_t rounded = std::int64_t(whole) + (fraction > 0.5 ? 1 : 0);
    return value < 0 ? -rounded : rounded;
}

Money Money::fromDouble(double value)
{
    if (!holdsAmount(value))
        resultTooLarge();
    if (const auto raw = nearScaled(value, Decimals))
        return fromRaw(*raw);
    if (const auto raw = clearOfHalf(value, Decimals))
        return fromRaw(*raw);
    // The shortest text that reads back as the same double carries the value
    // the user meant (0.1 + 0.2 prints as 0.30000000000000004).
    char buf[64];
    QByteArrayView v = printDouble(buf, value, std::chars_format::general, 15);
    double back = 0;
    const auto read = std::from_chars(v.data(), v.data() + v.size(), back);
    if (read.ec != std::errc() || back != value)
        v = printDouble(buf, value, std::chars_format::general, 17);
    bool negative = false;
    if (!v.isEmpty() && v.front() == '-') {
        negative = true;
        v = v.sliced(1);
    }
    if (v.contains('e'))
        v = printDouble(buf, std::fabs(value), std::chars_format::fixed, 6);
    const auto mag = scaledMagnitude(v, Decimals);
    if (!mag)
        resultTooLarge();
    return fromRaw(negative ? -*mag : *mag);
}

std::optional<Money> Money::parse(QStringView text)
{
    // An amount as a server sends it is short: read it from a buffer of
    // our own, not a converted copy. A character past ASCII is never part of
    // a number; it fails the parse as its Latin-1 byte would.
    char buf[64];
    if (text.size() > qsizetype(sizeof buf))
        return parseRounded(text.toLatin1());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        buf[i] = c < 0x80 ? char(c) : '?';
    }
    return parseRounded(QByteArrayView(buf, text.size()));
}

std::optional<Money> parseAmount(QByteArrayView text)
{
    return parseRounded(text);
}

QString Money::toString(int decimals) const
{
    // Written into one buffer: amounts are shown for every line of every
    // grid, and building the text piece by piece cost more than the rest.
    Money r = rounded(decimals);
    std::uint64_t mag = r.raw_ < 0 ? 0 - std::uint64_t(r.raw_) : std::uint64_t(r.raw_);
    std::uint64_t whole = mag / Scale;
    const std::uint64_t frac = mag % Scale;
    char text[32];
    int n = 0;
    if (r.raw_ < 0)
        text[n++] = '-';
    char digits[24];
    int d = 0;
    do {
        digits[d++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (d > 0)
        text[n++] = digits[--d];
    if (decimals > 0) {
        text[n++] = '.';
        std::uint64_t place = Scale / 10;
        for (int i = 0; i < decimals && i < Decimals; ++i, place /= 10)
            text[n++] = char('0' + frac / place % 10);
    }
    return QString::fromLatin1(text, n);
}

Money Money::rounded(int decimals) const
{
    if (decimals >= Decimals)
        return *this;
    if (decimals < 0)
        decimals = 0;
    std::int64_t step = 1;
    for (int i = decimals; i < Decimals; ++i)
        step *= 10;
    std::int64_t mag = raw_ < 0 ? -raw_ : raw_;
    std::int64_t q = (mag + step / 2) / step * step;
    return fromRaw(raw_ < 0 ? -q : q);
}

static Money roundScaled(long double scaled)
{
    // Drop binary noise far below a ten-thousandth before rounding, so that a
    // product meant to end in exactly .5 rounds away from zero.
    if (!std::isfinite(scaled) || std::fabs(scaled) > kLargestScaled)
        resultTooLarge();
    long double r = std::roundl(scaled * 1e6L) / 1e6L;
    return Money::fromRaw(std::int64_t(r < 0 ? -std::floor(-r + 0.5L) : std::floor(r + 0.5L)));
}

Money Money::multipliedBy(double factor) const
{
    return roundScaled((long double)raw_ * (long double)factor);
}

Money Money::dividedBy(double divisor) const
{
    if (divisor == 0)
        return Money();
    return roundScaled((long double)raw_ / (long double)divisor);
}

// num / den to the nearest whole, halves to even.
static std::int64_t divideHalfEven(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den, r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    __int128 twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0))
        q += 1;
    return std::int64_t(q);
}

Money heldProduct(Money a, Money b)
{
    return Money::fromRaw(divideHalfEven(__int128(a.raw()) * b.raw(), Money::Scale));
}

Money heldQuotient(Money a, Money b)
{
    if (b.isZero())
        return Money();
    return Money::fromRaw(divideHalfEven(__int128(a.raw()) * Money::Scale, b.raw()));
}

double roundHalfAway(double value, int decimals)
{
    // Values printed in exponent form are left as they are, below.
    static constexpr double scales[] = {1, 10, 100, 1000, 10000};
    if (value == 0 || std::fabs(value) >= 1e-4)
        if (const auto whole = nearScaled(value, decimals))
            return double(*whole) / scales[decimals];
    if (const auto rounded = clearOfHalf(value, decimals))
        return double(*rounded) / scales[decimals];
    char buf[64];
    QByteArrayView v = printDouble(buf, value, std::chars_format::general, 15);
    bool negative = false;
    if (!v.isEmpty() && v.front() == '-') {
        negative = true;
        v = v.sliced(1);
    }
    if (v.contains('e') || decimals > 9)
        return value;
    auto mag = scaledMagnitude(v, decimals);
    if (!mag)
        return value;
    double scale = std::pow(10.0, decimals);
    double r = double(*mag) / scale;
    return negative ? -r : r;
}

} // namespace zarn::db
