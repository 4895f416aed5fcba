/*
 * Runs the search over the real source tree, where it must find nothing, and over short snippets
 * with a known answer. The snippets show which forms count as a hit and which pass.
 */
#include "NumberedTexts.h"

#include <gtest/gtest.h>

using namespace zarn::buildcheck;

TEST(NumberedTexts, NoNumberedTextOfTheTreeIsFilledByArg)
{
    const QStringList hits = NumberedTextsFilledByArgInTree(QString::fromLocal8Bit(ZARN_SOURCE_ROOT));
    EXPECT_TRUE(hits.isEmpty()) << "fill it with FormatZarnMessage instead:\n" << hits.join(QLatin1Char('\n')).toStdString();
}

TEST(NumberedTexts, ATextFilledByArgIsNamedOnItsLineAndOtherUsesPass)
{
    const struct {
        const char *code;
        int line; // 0: not named
    } cases[] = {
        {"ShowWorking(LoadZarnResString(kWorking).arg(total), 1);", 1},
        {"confirm(5002, LoadZarnResString(5002, {}).arg(st(\"Line\")));", 1},
        {"x = LoadZarnResString(n, {f(a), g(b)})\n        .arg(v);", 1},
        {"int a;\nconst QString t = LoadZarnResString(7) .arg(v);", 2},
        {"ShowWorking(FormatZarnMessage(kWorking, {total}), 1);", 0},
        {"s(\"Work To Do for %1 - %2.docx\").arg(LoadZarnResString(28), id);", 0},
        {"// LoadZarnResString(5).arg(x) was the old way", 0},
    };
    for (const auto &c : cases) {
        const QStringList hits = NumberedTextsFilledByArg(QStringLiteral("a/Form.cpp"), QString::fromUtf8(c.code));
        // Must stop the test on a mismatch, since first() below needs a list that is not empty.
        ASSERT_EQ(hits.size(), c.line ? 1 : 0) << c.code;
        if (c.line) {
            EXPECT_TRUE(hits.first().startsWith(QStringLiteral("a/Form.cpp:%1: ").arg(c.line))) << hits.first().toStdString();
        }
    }
}
