// The printers reach this file through the build alone (it includes none of
// them), as they reach every test program.

#include "zarn/db/Money.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using zarn::db::Money;

namespace {

// One row of the table. `printed` already holds the finished text when the row is built, so values
// of unrelated types fit one array and the loop compares plain strings.
struct Case {
    const char *what;
    std::string printed;
    std::string expected;
};

TEST(PrintersTest, QtValuesAndMoneyPrintAsTheirText)
{
    // Money's raw unit is a ten-thousandth: 123400 prints as 12.3400 and -5 as -0.0005, with four
    // decimals kept. A null variant that has a type still names it, while one without a type
    // prints empty brackets.
    const Case cases[] = {
        {"text", ::testing::PrintToString(QStringLiteral("GST return")), "\"GST return\""},
        {"escapes", ::testing::PrintToString(QStringLiteral("a\"b\\c\r\n\t\x01")), "\"a\\\"b\\\\c\\r\\n\\t\\x01\""},
        {"beyond ASCII", ::testing::PrintToString(QString::fromUtf8("Einträge £")), "\"Einträge £\""},
        {"latin-1 view", ::testing::PrintToString(QLatin1String("Delete this Detail Line?")), "\"Delete this Detail Line?\""},
        {"list", ::testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}), "{ \"a\", \"b\" }"},
        {"empty list", ::testing::PrintToString(QStringList()), "{}"},
        {"text variant", ::testing::PrintToString(QVariant(QStringLiteral("x"))), "QVariant(QString, \"x\")"},
        {"number variant", ::testing::PrintToString(QVariant(12)), "QVariant(int, 12)"},
        {"null variant", ::testing::PrintToString(QVariant(QMetaType::fromType<int>())), "QVariant(int, null)"},
        {"empty variant", ::testing::PrintToString(QVariant()), "QVariant()"},
        {"money variant", ::testing::PrintToString(QVariant::fromValue(Money::fromRaw(123400))),
         "QVariant(zarn::db::Money, 12.3400)"},
        {"money", ::testing::PrintToString(Money::fromRaw(-5)), "-0.0005"},
        {"list of variants", ::testing::PrintToString(QVariantList{QVariant(1), QVariant()}),
         "{ QVariant(int, 1), QVariant() }"},
        {"date", ::testing::PrintToString(QDate(2026, 3, 31)), "2026-03-31"},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports each wrong row, named by `what`.
    for (const Case &c : cases)
        EXPECT_EQ(c.printed, c.expected) << c.what;
}

TEST(PrintersTest, AFailedComparisonOfTwoTextsShowsBoth)
{
    // The macro passes only if its statement gives exactly one non-fatal failure whose message
    // contains the given text. It takes one substring, so the left value is checked here and the
    // right one by repeating the comparison.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("Total 12.50"), QStringLiteral("Total 12.05")),
                            "Which is: \"Total 12.50\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("Total 12.50"), QStringLiteral("Total 12.05")),
                            "Which is: \"Total 12.05\"");
}

} // namespace
