// Cell addresses and the shown text of numbers through their formats.
#include <zarn/sheets/Address.h>
#include <zarn/sheets/NumberFormat.h>

#include <gtest/gtest.h>

#include <optional>

using namespace zarn::sheets;

namespace {

// An empty expected marks a text the parser must refuse.
struct AddressCase {
    const char *text;
    std::optional<CellAddress> expected;
};

TEST(SheetAddress, LettersAndRowNumberNameOneCellInsideTheGrid)
{
    // CellAddress holds the row first, so "AA10" is {10, 27}. Letters count in base 26 with A as
    // 1: XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column, and XFE is one past it. Lower case
    // and $ signs are accepted, while a trailing space, a missing row number or row 0 refuses the
    // whole text.
    const AddressCase cases[] = {
        {"C3", CellAddress{3, 3}},
        {"c3", CellAddress{3, 3}},
        {"$C$3", CellAddress{3, 3}},
        {"A1", CellAddress{1, 1}},
        {"Z9", CellAddress{9, 26}},
        {"AA10", CellAddress{10, 27}},
        {"XFD1048576", CellAddress{1048576, 16384}},
        {"XFE1", std::nullopt},
        {"A1048577", std::nullopt},
        {"A0", std::nullopt},
        {"3C", std::nullopt},
        {"C", std::nullopt},
        {"C3 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const AddressCase &c : cases) {
        const auto got = ParseCellAddress(QString::fromLatin1(c.text));
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        // The addresses are compared only when both exist, so a wrong refusal is reported above
        // without reading an empty optional.
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
    EXPECT_EQ(CellAddressText(3, 3), QStringLiteral("C3"));
    EXPECT_EQ(CellAddressText(1048576, 16384), QStringLiteral("XFD1048576"));
    EXPECT_EQ(ColumnLetters(27), QStringLiteral("AA"));
    // Column letters have no zero digit: 26 * 26 + 26 = 702 is the last two-letter name, so 703
    // goes on to AAA and not to a name with a blank in it.
    EXPECT_EQ(ColumnLetters(702), QStringLiteral("ZZ"));
    EXPECT_EQ(ColumnLetters(703), QStringLiteral("AAA"));
}

// The code and the shown text are UTF-8, since some cases hold a euro sign.
struct ShownCase {
    double value;
    const char *code;
    const char *shown;
};

TEST(SheetNumberFormat, NumbersShowAsTheirFormatSays)
{
    // Some rows pin rules that are easy to break. 2.675 is stored slightly below its decimal value
    // yet must show 2.68, so rounding goes by the decimal digits, and -2.5 rounds away from zero
    // to -3. A comma after the last digit place divides by a thousand: 1234567 becomes 1234.567
    // and shows 1,235K. A second section replaces the minus sign with its own marks, and [h]
    // counts past a day, so 1.25 days show as 30:00.
    const ShownCase cases[] = {
        {1234.5, "$#,##0.00", "$1,234.50"},
        {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
        {-1234.5, "$#,##0.00", "-$1,234.50"},
        {0.155, "0.0%", "15.5%"},
        {45000, "d/mm/yyyy", "15/03/2023"},
        {0.30000000000000004, "General", "0.3"},
        {0.30000000000000004, "", "0.3"},
        {1234.5, "General", "1234.5"},
        {-7, "General", "-7"},
        {123456789012.0, "General", "1.23457E+11"},
        {1.0 / 3.0, "General", "0.333333333"},
        {2.675, "0.00", "2.68"},
        {-2.5, "0", "-3"},
        {1234567.891, "#,##0", "1,234,568"},
        {0, "#,##0.00;(#,##0.00);\"-\"", "-"},
        {0, "0.00;-0.00;\"nil\"", "nil"},
        {5, "0.00 \"kg\"", "5.00 kg"},
        {5, "\\$0", "$5"},
        {42, "[$\xE2\x82\xAC-2] #,##0.00", "\xE2\x82\xAC 42.00"},
        {42, "[$USD] 0", "USD 42"},
        {-42, "0.0;[Red]-0.0", "-42.0"},
        {-42, "-0.0", "--42.0"}, // one section: the sign comes before the literal
        {1.5, "#.##", "1.5"},
        {1, "#.##", "1."},
        {0.5, "#,##0.0#", "0.5"},
        {1234567, "#,##0,\"K\"", "1,235K"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.000123, "0.0E+0", "1.2E-4"},
        {7, "000", "007"},
        {150, "[>100]\"big\";\"small\"", "big"},
        {50, "[>100]\"big\";\"small\"", "small"},
        {0.5, "h:mm", "12:00"},
        {0.75, "h:mm AM/PM", "6:00 PM"},
        {1.25, "[h]:mm", "30:00"},
        {45000.5, "d/mm/yyyy h:mm:ss", "15/03/2023 12:00:00"},
        {45000, "dddd d mmmm yy", "Wednesday 15 March 23"},
        {45000, "ddd mmm", "Wed Mar"},
        {0.0000115740740740741, "mm:ss.0", "00:01.0"},
        {12, "@", "12"},
        {3, ";;;", ""},
        {3, "General;(General)", "3"},
        {-3, "General;(General)", "(3)"},
    };
    for (const ShownCase &c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.code)), QString::fromUtf8(c.shown))
            << c.value << " in " << c.code;
}

// Fractions as a spreadsheet program shows them: the whole part, the
// numerator right-aligned and the denominator left-aligned in the room their
// placeholders ask, a whole number with the fraction's room left blank.
TEST(SheetNumberFormat, FractionsShowTheWholePartAndTheNearestFractionTheirDigitsAllow)
{
    // Taken from the built-in table so the cases test the codes a file refers to by number; the
    // checks after the loop pin their text. In the literals here "\?" is a plain question mark,
    // written so that two of them before a slash cannot be read as a trigraph.
    const QString id12 = BuiltInFormatCode(12), id13 = BuiltInFormatCode(13);
    // One digit allows denominators up to 9, so 1.3 shows 2/7 (0.286), nearer than 1/3 or 1/4. For
    // 0.99 the nearest choice is a whole one, which carries into the whole part and blanks the
    // fraction: "1" and four spaces, for the gap, the numerator, the slash and the denominator.
    // Without a whole-part placeholder everything goes into the numerator, so 3.375 in eighths is
    // 27/8. A fixed denominator is not reduced: 0.5 stays 4/8.
    const struct {
        double value;
        QString code;
        const char *shown;
    } cases[] = {
        {2.5, id12, "2 1/2"},
        {2.5, QStringLiteral("# ?/?"), "2 1/2"},
        {1.3, id12, "1 2/7"},
        {0.25, id12, " 1/4"},
        {-2.5, id12, "-2 1/2"},
        {-0.5, id12, "- 1/2"},
        {3, id12, "3    "},
        {0, id12, "0    "},
        {0.99, id12, "1    "},
        {2.5, id13, "2  1/2 "},
        {2.5, QStringLiteral("# ?\?/??"), "2  1/2 "},
        {0.3, id13, "  3/10"},
        {3.14159, id13, "3 14/99"},
        {0.12345, QStringLiteral("# ??\?/??\?"), " 119/964"},
        {-3.75, id13, "-3  3/4 "},
        {3.375, QStringLiteral("?/8"), "27/8"},
        {0.5, QStringLiteral("?/8"), "4/8"},
        {-0.125, QStringLiteral("?/8"), "-1/8"},
        {5, QStringLiteral("?/8"), "40/8"},
        {0, QStringLiteral("?/8"), "0/8"},
        {3.375, QStringLiteral("?/?"), "27/8"},
        {2.5, QStringLiteral("# ?/100"), "2 50/100"},
        {0.333, QStringLiteral("# ?/100"), " 33/100"},
        {-1.07, QStringLiteral("# ?/100"), "-1 7/100"},
        {4, QStringLiteral("# ?/100"), "4      "},
        {2.5, QStringLiteral("# ?/? \"in\""), "2 1/2 in"},
        // codes a fraction cannot be shown through fall back to General
        {2.5, QStringLiteral("0.0 ?/?"), "2.5"},
        {2.5, QStringLiteral("# ?/x"), "2.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.code), QString::fromUtf8(c.shown)) << c.value << " in " << c.code.toStdString();
    EXPECT_EQ(id12, QStringLiteral("# ?/?"));
    EXPECT_EQ(id13, QStringLiteral("# ?\?/??"));
}

TEST(SheetNumberFormat, TextShowsThroughItsTextSection)
{
    EXPECT_EQ(FormatText(QStringLiteral("12.50"), QStringLiteral("General")), QStringLiteral("12.50"));
    // The fourth section is the one for text, and @ stands for the text itself. A code with number
    // sections only, as in the next check, leaves the text as it is.
    EXPECT_EQ(FormatText(QStringLiteral("abc"), QStringLiteral("0;0;0;\"<\"@\">\"")), QStringLiteral("<abc>"));
    EXPECT_EQ(FormatText(QStringLiteral("abc"), QStringLiteral("0.00")), QStringLiteral("abc"));
}

TEST(SheetNumberFormat, BuiltInFormatsAreKnownByNumber)
{
    EXPECT_EQ(BuiltInFormatCode(0), QStringLiteral("General"));
    EXPECT_EQ(BuiltInFormatCode(4), QStringLiteral("#,##0.00"));
    EXPECT_EQ(BuiltInFormatCode(10), QStringLiteral("0.00%"));
    EXPECT_TRUE(IsDateFormat(BuiltInFormatCode(14)));
    EXPECT_TRUE(IsDateFormat(BuiltInFormatCode(22)));
    EXPECT_FALSE(IsDateFormat(BuiltInFormatCode(44)));
    EXPECT_EQ(BuiltInFormatCode(163), QStringLiteral("General")); // custom ids have no built-in code
    EXPECT_EQ(FormatNumber(1234.5, BuiltInFormatCode(4)), QStringLiteral("1,234.50"));
    // The parentheses come from the code's negative section, so no minus sign is added.
    EXPECT_EQ(FormatNumber(-1234.5, BuiltInFormatCode(7)), QStringLiteral("($1,234.50)"));
}

TEST(SheetSerialDate, The1900SystemKeepsItsPhantomLeapDayAnd1904StartsFourYearsLater)
{
    struct Case {
        double serial;
        bool date1904;
        int year, month, day;
    };
    // Serial 60 is a day the real calendar lacks, so serials from 61 on run one ahead of a true
    // day count. 1 January 1904 is serial 1462 in the 1900 system (1460 days of four years, plus
    // one for counting from 1, plus the phantom day) and 0 in the 1904 system, hence the 1462
    // taken off.
    const Case cases[] = {
        {1, false, 1900, 1, 1},      {59, false, 1900, 2, 28}, {60, false, 1900, 2, 29},
        {61, false, 1900, 3, 1},     {45000, false, 2023, 3, 15}, {0, true, 1904, 1, 1},
        {45000 - 1462, true, 2023, 3, 15},
    };
    for (const Case &c : cases) {
        const SerialDate d = SerialToDate(c.serial, c.date1904);
        // The date fields are compared only for a valid date; otherwise the test stops here.
        ASSERT_TRUE(d.valid) << c.serial;
        EXPECT_EQ(d.year, c.year) << c.serial;
        EXPECT_EQ(d.month, c.month) << c.serial;
        EXPECT_EQ(d.day, c.day) << c.serial;
    }
    EXPECT_EQ(SerialToDateTime(59, false), QDateTime(QDate(1900, 2, 28), QTime(0, 0)));
    // QDate cannot hold 29 February 1900, so the conversion to QDateTime gives an invalid value,
    // while SerialDate carries plain numbers and FormatNumber can still show the day.
    EXPECT_FALSE(SerialToDateTime(60, false).isValid());
    EXPECT_EQ(SerialToDateTime(61, false), QDateTime(QDate(1900, 3, 1), QTime(0, 0)));
    EXPECT_EQ(FormatNumber(60, QStringLiteral("d mmm yyyy")), QStringLiteral("29 Feb 1900"));
    EXPECT_EQ(FormatNumber(45000 - 1462, QStringLiteral("d/mm/yyyy"), true), QStringLiteral("15/03/2023"));
    EXPECT_EQ(DateTimeToSerial(QDateTime(QDate(2023, 3, 15), QTime(12, 0)), false), 45000.5);
    // Going back, dates before the phantom day must not get the extra day: 28 February 1900 is 59,
    // not 60.
    EXPECT_EQ(DateTimeToSerial(QDateTime(QDate(1900, 2, 28), QTime(0, 0)), false), 59);
    EXPECT_EQ(DateTimeToSerial(QDateTime(QDate(2023, 3, 15), QTime(0, 0)), true), 45000 - 1462);
}

} // namespace
