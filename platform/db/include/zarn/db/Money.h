#pragma once
// Fixed-point money: a 64-bit count of ten-thousandths. Binary floating point
// never holds an amount; rounding is half away from zero everywhere.

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace zarn::db {

class Money {
public:
    static constexpr int Decimals = 4;
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    constexpr explicit Money(int units) : raw_(std::int64_t(units) * Scale) {}

    static constexpr Money fromRaw(std::int64_t raw) { Money m; m.raw_ = raw; return m; }
    // Nearest ten-thousandth, halves away from zero. A value no amount holds
    // (beyond kLargestAmount, infinite, not a number) raises ValueError 16120.
    static Money fromDouble(double value);
    // Plain decimal text in the C locale ("-12.3456", "7", ".5"); nullopt when
    // it is not a number or has more than four decimals that are not zeros...
    // more decimals are rounded half away from zero. An exponent form ("1e3")
    // is read too; nullopt for a value beyond kLargestAmount.
    static std::optional<Money> parse(QStringView text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Fixed decimals, C locale, no thousands separators.
    QString toString(int decimals = 2) const;

    // Half away from zero to 0..4 decimals.
    Money rounded(int decimals) const;
    // price x quantity and the like: the exact product rounded to four
    // decimals. A result beyond kLargestAmount (or a factor that is no
    // number) raises ValueError 16120 rather than wrapping.
    Money multipliedBy(double factor) const;
    Money dividedBy(double divisor) const;

    constexpr Money operator-() const { return fromRaw(-raw_); }
    constexpr Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    Money &operator+=(Money o) { raw_ += o.raw_; return *this; }
    Money &operator-=(Money o) { raw_ -= o.raw_; return *this; }
    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool isZero() const { return raw_ == 0; }

private:
    std::int64_t raw_ = 0;
};

// The largest amount typed, either way: 15 digits, which every backend keeps
// exactly (SQLite holds a NUMERIC this large as a double), far inside what
// an amount holds, so that sums of many such amounts stay exact too.
inline constexpr Money kLargestAmount = Money::fromRaw(99999999999999900); // 9,999,999,999,999.99

// Rounds a double half away from zero to `decimals` places, working on the
// shortest decimal text of the value so that 1.005 rounds to 1.01.
double roundHalfAway(double value, int decimals);

// The what-if calculator's held values: the exact product or quotient of two
// amounts rounded to four decimals with halves to even (unlike every other
// rounding here). Used by that calculator only; a zero divisor gives 0.
Money heldProduct(Money a, Money b);
Money heldQuotient(Money a, Money b);

} // namespace zarn::db

Q_DECLARE_METATYPE(zarn::db::Money)
