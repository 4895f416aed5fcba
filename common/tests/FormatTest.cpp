#include "zarn/common/Format.h"

#include "zarn/db/Money.h"
#include "zarn/test/Locales.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::db::Money;

namespace {

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(QLocale::c());
        SetCurrencySymbolShown(false);
    }
    void TearDown() override
    {
        QLocale::setDefault(saved_);
        SetCurrencySymbolShown(false);
    }
    QLocale saved_;
};

TEST_F(FormatTest, Cases)
{
    struct Case {
        QString format;
        QVariantList args;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"%s not found.", {"Item"}, "Item not found."},
        {"%d of %d", {3, 7}, "3 of 7"},
        {"%.3d", {7}, "007"},
        {"[%5s|%-5s]", {"ab", "cd"}, "[   ab|cd   ]"},
        {"%.2s", {"abcdef"}, "ab"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%x", {255}, "FF"},
        {"%.2f", {1.005}, "1.01"},
        {"%.2f", {-2.345}, "-2.35"},
        {"%.0f", {-2.5}, "-3"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%m", {QVariant::fromValue(Money::fromRaw(-12345678))}, "-1,234.57"},
        {"%.2f", {QVariant::fromValue(Money::fromRaw(1250))}, "0.13"},
        {"100%%", {}, "100%"},
        {"%s and %s", {"a"}, "a and %s"},       // a place without a value stays
        {"%d", {"abc"}, "abc"},                  // not a number: shown as text
        {"%*d|", {4, 7}, "   7|"},
        {"%z %s", {"x"}, "%z x"},                // no valid place: kept as written
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(ZarnFormat(c.format, c.args), c.expected);
    }
}

// A text formatted many times is read for its places once per count of
// values, and every use gives what the first gave: the same text with the
// same values, another count of values its own result.
TEST_F(FormatTest, ATextFormattedOverAndOverIsReadForItsPlacesOncePerCountOfValues)
{
    struct Case {
        QString format;
        QVariantList args;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"Walked once: %s of %d %% done", {"ab", 3}, "Walked once: ab of 3 % done"},
        {"Walked once: %s of %d %% done", {"ab"}, "Walked once: ab of %d % done"},
        {"Walked once: %s and %1:s", {"x", "y"}, "Walked once: x and y"},
        {"Walked once, no places %%", {}, "Walked once, no places %"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        const qint64 before = ZarnFormatWalks();
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(ZarnFormat(c.format, c.args), c.expected) << i;
        EXPECT_EQ(ZarnFormatWalks() - before, 1);
    }
    // Partly filled texts keep their escapes, read once as well.
    const qint64 before = ZarnFormatWalks();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ZarnFormatPartial(QStringLiteral("Walked once %s is %s%% done"), {QStringLiteral("5%")}),
                  QStringLiteral("Walked once 5%% is %s%% done"));
    EXPECT_EQ(ZarnFormatWalks() - before, 1);
}

TEST_F(FormatTest, PartialFillKeepsTheRestFormattable)
{
    const QString half = ZarnFormatPartial(QStringLiteral("%s is %s%% done"), {QStringLiteral("50% job")});
    EXPECT_EQ(half, QStringLiteral("50%% job is %s%% done"));
    EXPECT_EQ(ZarnFormat(half, {QStringLiteral("80")}), QStringLiteral("50% job is 80% done"));
    // Nothing left to fill: an ordinary text.
    EXPECT_EQ(ZarnFormatPartial(QStringLiteral("%s 100%%"), {QStringLiteral("a%")}), QStringLiteral("a% 100%"));
}

TEST_F(FormatTest, CurrencySymbolFollowsSetting)
{
    SetCurrencySymbolShown(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ZarnFormat(QStringLiteral("%m"), {QVariant::fromValue(Money(5))}), QStringLiteral("$5.00"));
    SetCurrencySymbolShown(false);
    EXPECT_EQ(ZarnFormat(QStringLiteral("%m"), {QVariant::fromValue(Money(5))}), QStringLiteral("5.00"));
}

// Numbers in a text are shown in the user's notation, its separators where
// the English ones stand.
TEST_F(FormatTest, NumbersFollowTheLocale)
{
    struct Case {
        const char *format;
        QVariant value;
        const char *english, *german;
    };
    const Case cases[] = {
        {"%.2n", 1234567.5, "1,234,567.50", "1.234.567,50"},
        {"%.2f", 1234.5, "1234.50", "1234,50"},
        {"%m", QVariant::fromValue(Money::fromRaw(-12345000)), "-1,234.50", "-1.234,50"},
        {"%.1n", 999.94, "999.9", "999,9"},
        {"%d", 1234, "1234", "1234"},
    };
    for (const QLocale &locale : {zarn::test::EnglishLocale(), zarn::test::GermanLocale()}) {
        const zarn::test::DefaultLocale chosen(locale);
        const bool german = locale.language() == QLocale::German;
        for (const Case &c : cases)
            EXPECT_EQ(ZarnFormat(QLatin1String(c.format), {c.value}), QLatin1String(german ? c.german : c.english))
                << c.format << (german ? " German" : " English");
    }
}

} // namespace
