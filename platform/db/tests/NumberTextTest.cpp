// Numbers typed and shown in the user's notation, and numbers C libraries
// print while a German LC_NUMERIC is in force.
#include "zarn/db/NumberText.h"
#include "zarn/test/Locales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace zarn::db;
using zarn::test::GermanLocale;

namespace {

// The amount read, or "!" when it is refused.
struct TypedCase {
    const char *typed;
    const char *english; // read under the C (English) locale
    const char *german;  // and under a German one
};

const TypedCase kTyped[] = {
    {"11,50", "!", "11.50"},          {"1.150", "1.15", "1150.00"},       {"11.50", "11.50", "!"},
    {"1,150", "1150.00", "1.15"},     {"1,150.5", "1150.50", "!"},        {"1.150,5", "!", "1150.50"},
    {"1,234,567", "1234567.00", "!"}, {"1.234.567", "!", "1234567.00"},   {"-1,150", "-1150.00", "-1.15"},
    {" 7 ", "7.00", "7.00"},          {",5", "!", "0.50"},                {".5", "0.50", "!"},
    {"1,1500", "!", "1.15"},          {"1.1500", "1.15", "!"},            {"1,15,0", "!", "!"},
    {"abc", "!", "!"},
};

} // namespace

// A '.' where the decimal point is a comma, or a ',' where it is a point,
// stands between groups of three digits or the amount is refused: "11.50"
// typed under a German locale is no longer read as 1150.
TEST(NumberText, TypedAmountsAreReadInTheLocalesNotationAndShortGroupsAreRefused)
{
    for (const QLocale &locale : {QLocale::c(), GermanLocale()}) {
        const bool german = locale.decimalPoint() == QLatin1String(",");
        for (const TypedCase &c : kTyped) {
            const auto m = typedMoney(QString::fromLatin1(c.typed), locale);
            EXPECT_EQ(m ? m->toString(2) : QStringLiteral("!"), QLatin1String(german ? c.german : c.english))
                << c.typed << (german ? " German" : " English");
        }
    }
    EXPECT_EQ(typedNumberText(u"1.150,25", GermanLocale()), QStringLiteral("1150.25"));
    EXPECT_EQ(typedNumberText(u"11.50", GermanLocale()), std::nullopt);
    EXPECT_EQ(typedDouble(u"1.150,25", GermanLocale()), 1150.25);
    EXPECT_EQ(typedDouble(u"11.50", GermanLocale()), std::nullopt);
    EXPECT_EQ(typedDouble(u"1e3", QLocale::c()), 1000.0);
}

TEST(NumberText, NumbersAreShownInTheLocalesNotation)
{
    struct Case {
        const char *plain, *english, *german;
    };
    const Case cases[] = {
        {"1150.50", "1,150.50", "1.150,50"}, {"-1234567.5", "-1,234,567.5", "-1.234.567,5"},
        {"999.99", "999.99", "999,99"},      {"-100", "-100", "-100"},
        {"0.5", "0.5", "0,5"},
    };
    for (const Case &c : cases) {
        const QString grouped = groupedNumber(QLatin1String(c.plain));
        EXPECT_EQ(shownNumber(grouped, QLocale::c()), QLatin1String(c.english)) << c.plain;
        EXPECT_EQ(shownNumber(grouped, GermanLocale()), QLatin1String(c.german)) << c.plain;
        // What is shown reads back as the same number.
        EXPECT_EQ(typedNumberText(shownNumber(grouped, GermanLocale()), GermanLocale()), QLatin1String(c.plain));
    }
}

// libxlsxwriter and the like print with printf, which a German LC_NUMERIC
// gives a decimal comma; inside the scope the same thread prints C notation.
TEST(NumberText, ACNumericScopePrintsCNotationUnderAGermanCLibrary)
{
    const zarn::test::CNumericLocale german(zarn::test::kGermanCLocale);
    ASSERT_TRUE(german.active());
    const auto printed = [] {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f %g", 1150.5, 0.7);
        return std::string(text);
    };
    EXPECT_EQ(printed(), "1150,50 0,7");
    {
        const CNumericScope scope;
        EXPECT_EQ(printed(), "1150.50 0.7");
    }
    EXPECT_EQ(printed(), "1150,50 0,7");
}

// A typed quantity is kept to its decimals, halves away from zero, or
// refused with the fault that says why; nothing is kept below a step.
TEST(NumberText, TypedQuantitiesAreKeptToTheirDecimalsOrRefused)
{
    using Fault = TypedQuantity::Fault;
    const struct {
        const char *typed;
        int decimals;
        double factor;
        Fault fault;
        double kept;
    } cases[] = {
        {"1.005", 2, 1, Fault::None, 1.01},          {"2.675", 2, 1, Fault::None, 2.68},
        {"-2.675", 2, 1, Fault::None, -2.68},        {"0.005", 2, 1, Fault::None, 0.01},
        {"0.004999", 2, 1, Fault::BelowSmallest, 0}, {"1e-9", 2, 1, Fault::BelowSmallest, 0},
        {"-1e-9", 2, 1, Fault::BelowSmallest, 0},    {"0.00005", 4, 1, Fault::None, 0.0001},
        {"0.00004", 4, 1, Fault::BelowSmallest, 0},  {"-0", 2, 1, Fault::None, 0},
        {"0", 2, 1, Fault::None, 0},                 {"1e15", 2, 1, Fault::OutOfRange, 0},
        {"-1e308", 2, 1, Fault::OutOfRange, 0},      {"1e400", 2, 1, Fault::NotANumber, 0},
        {"inf", 2, 1, Fault::NotANumber, 0},         {"abc", 2, 1, Fault::NotANumber, 0},
        {"2.5", 2, 0.333, Fault::None, 0.83},        {"0.01", 2, 0.1, Fault::BelowSmallest, 0},
        {"9999999.99", 2, 1, Fault::None, 9999999.99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedQuantity q = typedQuantity(QString::fromLatin1(c.typed), c.decimals, 9999999.99, c.factor, QLocale::c());
        EXPECT_EQ(q.fault, c.fault);
        EXPECT_EQ(q.value, c.kept);
        if (c.kept == 0) {
            EXPECT_FALSE(std::signbit(q.value)); // "-0" kept as 0
        }
    }
}

namespace {

// Amounts by the same rule: exponent forms read, never kept as 0 when they
// are beyond the range or below what an amount keeps; the locale's notation.
TEST(TypedAmount, KeepsExactlyOrNamesWhyItCannot)
{
    using Fault = TypedFault;
    const Money largest = Money::fromRaw(9999999999999); // 999,999,999.99
    const struct {
        const char *typed;
        bool german;
        Fault fault;
        const char *kept; // four decimals
        bool negative;
    } cases[] = {
        {"1e15", false, Fault::OutOfRange, "0.0000", false},
        {"9.3e14", false, Fault::OutOfRange, "0.0000", false},
        {"-1e30", false, Fault::OutOfRange, "0.0000", true},
        {"inf", false, Fault::NotANumber, "0.0000", false},
        {"nan", false, Fault::NotANumber, "0.0000", false},
        {"1e-9", false, Fault::BelowSmallest, "0.0000", false},
        {"12.345", false, Fault::None, "12.3450", false},
        {"1.5e3", false, Fault::None, "1500.0000", false},
        {"999999999.99", false, Fault::None, "999999999.9900", false},
        {"1000000000", false, Fault::OutOfRange, "0.0000", false},
        {"1.234,56", true, Fault::None, "1234.5600", false},
        {"12.345", true, Fault::None, "12345.0000", false},
        {"-0", false, Fault::None, "0.0000", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedAmount a = typedAmount(QString::fromLatin1(c.typed), largest, c.german ? GermanLocale() : QLocale::c());
        EXPECT_EQ(a.fault, c.fault);
        EXPECT_EQ(a.value.toString(4), QLatin1String(c.kept));
        EXPECT_EQ(a.negative, c.negative);
    }
    // Without a range of its own, what an amount holds is the range.
    EXPECT_EQ(typedAmount(u"9999999999999.99", kLargestAmount, QLocale::c()).fault, Fault::None);
    EXPECT_EQ(typedAmount(u"10000000000000", kLargestAmount, QLocale::c()).fault, Fault::OutOfRange);
}

} // namespace
