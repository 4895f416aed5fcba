/*
 * Pins the string helpers by tables of inputs and exact results, with the weight on the edges:
 * blanks, empty text, widths of zero and text longer than its field. The routines are checked
 * independently of each other, and SplitAtLength is the one that also changes its argument.
 */
#include "zarn/base/StrUtil.h"

#include <gtest/gtest.h>

using namespace zarn;

TEST(StrUtil, Justify)
{
    struct Case {
        QString text;
        int len;
        QString right;
        QString left;
    };
    // Blanks at both ends are trimmed first, then the text is padded or cut to the width. Both
    // routines cut at the right: " 1234567" at width 6 becomes 123456 in each.
    const std::vector<Case> cases = {
        {" 12 ", 6, "    12", "12    "},
        {" 1234567", 6, "123456", "123456"},
        {"ab", 4, "  ab", "ab  "},
        {"", 3, "   ", "   "},
        {"abc", 0, "", ""},
        {"\tab", 4, " \tab", "\tab "}, // only blanks are trimmed
        {"r12", 15, QString(12, ' ') + "r12", "r12" + QString(12, ' ')},
        // Already at its width: kept as it is when it ends in a letter.
        {"  12", 4, "  12", "12  "},
        {" 12 ", 4, "  12", "12  "},
        {"abcd", 4, "abcd", "abcd"},
        {"    ", 4, "    ", "    "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(RightJustify(c.text, c.len), c.right);
        EXPECT_EQ(LeftJustify(c.text, c.len), c.left);
    }
}

TEST(StrUtil, Quoting)
{
    // Quotes inside the text are doubled, but none are put around it, so the caller has to add the
    // enclosing pair.
    const std::vector<std::pair<QString, QString>> cases = {
        {"O'Brien", "O''Brien"},
        {"it's 'here'", "it''s ''here''"},
        {"plain", "plain"},
        {"''", "''''"},
        {"", ""},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(AddQuotes(in), out);
    }
}

TEST(StrUtil, SmallRoutines)
{
    // The position counts from 1, so the last dot of a.b.c is at 4, yet a miss gives -1 and not 0.
    EXPECT_EQ(PosR(QStringLiteral("a.b.c"), QLatin1Char('.')), 4);
    EXPECT_EQ(PosR(QStringLiteral("abc"), QLatin1Char('.')), -1);
    EXPECT_EQ(sFill(3, QLatin1Char('-')), QStringLiteral("---"));
    EXPECT_EQ(sFill(-1, QLatin1Char('-')), QString());
    EXPECT_EQ(LTrim(QStringLiteral("  a b  ")), QStringLiteral("a b  "));
    // The result is cut to 255 characters after the blanks are gone: 300 letters leave 255.
    EXPECT_EQ(LTrim(QStringLiteral("   ") + QString(300, QLatin1Char('x'))), QString(255, QLatin1Char('x')));
    EXPECT_EQ(RTrim(QStringLiteral("  a b  ")), QStringLiteral("  a b"));
    // The parts are trimmed, and a blank part takes its separator with it.
    EXPECT_EQ(ConcatWithSeperator(QStringLiteral("  12 High St "), QStringLiteral("  "), QStringLiteral(", ")),
              QStringLiteral("12 High St"));
    EXPECT_EQ(ConcatWithSeperator(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral(", ")),
              QStringLiteral("A, B"));
    EXPECT_EQ(ConcatWithSeperator(QStringList{"A", " ", "C", ""}, QStringLiteral(", ")), QStringLiteral("A, C"));
    EXPECT_EQ(StripThousandSeparators(QStringLiteral("1,234,567.89"), QLocale::c()), QStringLiteral("1234567.89"));
}

TEST(StrUtil, SplitAtLength)
{
    struct Case {
        QString text;
        int len;
        bool stopAtCR;
        QString part;
        QString rest;
    };
    const std::vector<Case> cases = {
        {"abc defgh ijklm nop", 10, false, "abc defgh", "ijklm nop"},
        {"abcdefghijklmno", 10, false, "abcdefghij", "klmno"},
        {"ab\rcd", 10, true, "ab", "cd"},
        {"ab\rcd", 10, false, "ab\rcd", ""},
        {"one two\rthree four five six", 12, true, "one two", "three four five six"},
        {"short", 10, false, "short", ""},
        {"abcdefghijklmno pq", 10, false, "abcdefghij", "klmno pq"},
        {"word", 0, false, "w", "ord"}, // a width below one counts as one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // SplitAtLength returns the first part and leaves the remainder in its argument, so it
        // works on a copy. The break falls at the last blank that fits, and that blank is dropped:
        // "abc defgh ijklm nop" at 10 gives "abc defgh" and "ijklm nop". A word with no such blank
        // is cut at the width.
        QString s = c.text;
        EXPECT_EQ(SplitAtLength(s, c.len, c.stopAtCR), c.part);
        EXPECT_EQ(s, c.rest);
    }
}
