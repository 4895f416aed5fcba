#include "zarn/db/Money.h"
#include "zarn/test/Locales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

using zarn::db::Money;

namespace {

// Each check runs as its own test and again under a German C library below.
void checkParsesRoundsAndPrints()
{
    struct Case {
        const char *in;
        int decimals;
        const char *out;
    };
    const Case cases[] = {
        {"12.345", 2, "12.35"},   {"-12.345", 2, "-12.35"}, {"0.125", 2, "0.13"}, {"-2.5", 0, "-3"},
        {"1.00005", 4, "1.0001"}, {"7", 2, "7.00"},         {".5", 0, "1"},       {"-0.004", 2, "0.00"},
        {"922337203685.4775", 4, "922337203685.4775"},
        {"-0.5", 4, "-0.5000"},   {"1234.5678", 1, "1234.6"}, {"1234.5678", 3, "1234.568"}, {"0", 6, "0.0000"},
        {"-1234.5678", 6, "-1234.5678"}, {"-922337203685.4775", 2, "-922337203685.48"}, {"0.0001", 4, "0.0001"},
        {"-99.995", 2, "-100.00"}, {"10", 0, "10"},
    };
    for (const Case &c : cases) {
        auto m = Money::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(m.has_value()) << c.in;
        EXPECT_EQ(m->toString(c.decimals).toStdString(), c.out) << c.in;
    }
    EXPECT_FALSE(Money::parse(u"12a").has_value());
    EXPECT_FALSE(Money::parse(u"12\u00bd").has_value());
    EXPECT_FALSE(Money::parse(u"1\u0662").has_value());
    EXPECT_EQ(Money::parse(QString(70, QLatin1Char('0')) + QStringLiteral("12.34565")), Money::fromRaw(123457));
    EXPECT_EQ(Money::parse(u" -7.5 "), Money::fromRaw(-75000));
    EXPECT_FALSE(Money::parse(u"").has_value());
}

void checkDoublesAndArithmetic()
{
    EXPECT_EQ(Money::fromDouble(1.005).rounded(2).toString(), "1.01");
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).toString(4), "0.3000");
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += Money::fromDouble(0.01);
    EXPECT_EQ(sum.toString(), "10.00");
    EXPECT_EQ(Money::fromDouble(19.99).multipliedBy(3).toString(), "59.97");
    EXPECT_EQ(Money(10).dividedBy(3).toString(4), "3.3333");
    EXPECT_EQ(Money::fromDouble(2.5).multipliedBy(0.15).toString(4), "0.3750");
    EXPECT_EQ(Money::fromDouble(0.375).rounded(2).toString(), "0.38");
    EXPECT_EQ(zarn::db::roundHalfAway(-0.125, 2), -0.13);
}

} // namespace

TEST(Money, ParsesRoundsAndPrints)
{
    checkParsesRoundsAndPrints();
}

TEST(Money, DoublesAndArithmeticStayExact)
{
    checkDoublesAndArithmetic();
}

TEST(Money, HeldValuesRoundHalvesToEven)
{
    auto m = [](const char *t) { return *Money::parse(QString::fromLatin1(t)); };
    struct Case { const char *a, *b; bool product; const char *want; };
    const Case cases[] = {
        {"0.0001", "0.5", true, "0.0000"},   // exact half, even below
        {"0.0003", "0.5", true, "0.0002"},   // exact half, even above
        {"-0.0003", "0.5", true, "-0.0002"},
        {"99.99", "1.1", true, "109.9890"},
        {"10999", "110", false, "99.9909"},
        {"1", "3", false, "0.3333"},
        {"0.0001", "2", false, "0.0000"},
        {"0.0003", "2", false, "0.0002"},
        {"5", "0", false, "0.0000"},
    };
    for (const Case &c : cases) {
        Money got = c.product ? zarn::db::heldProduct(m(c.a), m(c.b)) : zarn::db::heldQuotient(m(c.a), m(c.b));
        EXPECT_EQ(got.toString(4), QString::fromLatin1(c.want)) << c.a << (c.product ? " x " : " / ") << c.b;
    }
}

namespace {

// The decimal text's value rounded half away from zero to `d` decimals, from
// its digits.
double roundText(QString t, int d)
{
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    const QString frac = t.section(QLatin1Char('.'), 1).leftJustified(d + 1, QLatin1Char('0'));
    qint64 n = (t.section(QLatin1Char('.'), 0, 0) + frac.left(d)).toLongLong();
    if (frac[d] >= QLatin1Char('5'))
        ++n;
    const double r = double(n) / std::pow(10.0, d);
    return negative ? -r : r;
}

// Amounts and roundings of amounts, whether whole ten-thousandths, binary
// noise around them, halves or values between places, come out as the
// value's own shortest decimal text rounded half away from zero.
void checkDecimalText()
{
    const double values[] = {0,        0.1 + 0.2, 1.005,   2.675,  -2.675,  0.125,   -0.125, 19.99 * 3, 1.0 / 3,
                             -2.0 / 3, 0.00005,   -0.00005, 1e-12,  123456.78905, 99999999.99995, 0.015, 1.4999999999,
                             521.5 * 3.5, 0.07 * 100, 1234.5678, -1234.56785};
    std::vector<double> all(std::begin(values), std::end(values));
    // Sums as a totals pass makes them: price x quantity x tax rate, a
    // tax-inclusive price taken apart, a cost scaled by a kit's ratio.
    for (int i = 1; i <= 400; ++i) {
        const double price = i * 1.37 - 40, qty = (i % 17) * 0.25 + 0.5, rate = (i % 5) * 0.0375;
        all.insert(all.end(), {price * qty * rate, price * qty * rate / (1 + rate), price * (1 + rate) * qty / (1 + rate),
                               price * 2.0 / 3.0 * qty, -price * 0.125 * qty, price / 7, 1e5 + price / 1e3});
    }
    for (double v : all) {
        QString shortest = QString::number(v, 'g', 15);
        if (shortest.toDouble() != v)
            shortest = QString::number(v, 'g', 17);
        if (!shortest.contains(QLatin1Char('e'))) {
            EXPECT_EQ(Money::fromDouble(v), Money::parse(shortest)) << v;
        }
        const QString t = QString::number(v, 'g', 15);
        for (int d = 0; d <= 4; ++d) {
            if (t.contains(QLatin1Char('e')))
                EXPECT_EQ(zarn::db::roundHalfAway(v, d), v) << v;
            else
                EXPECT_EQ(zarn::db::roundHalfAway(v, d), roundText(t, d)) << v << " to " << d;
        }
    }
}

} // namespace

TEST(Money, FromDoubleAndRoundingFollowTheDecimalText)
{
    checkDecimalText();
}

// The C library's printf and strtod follow LC_NUMERIC, which the application
// takes from the user's environment: a German one writes and reads a decimal
// comma. Amounts are read, rounded and printed as under any other.
TEST(Money, AGermanNumberLocaleInTheCLibraryChangesNoAmount)
{
    const zarn::test::CNumericLocale german(zarn::test::kGermanCLocale);
    ASSERT_TRUE(german.active());
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5"); // the C library writes a decimal comma now
    checkParsesRoundsAndPrints();
    checkDoublesAndArithmetic();
    checkDecimalText();
}
