/*
 * Runs the search over the real tree, where it must find nothing, and over single lines that it
 * must either tell or pass.
 */
#include "LikeFinds.h"

#include <gtest/gtest.h>

using namespace zarn::buildcheck;

TEST(LikeFinds, NoFindOfTheTreeBindsAPatternJoinedByHand)
{
    const QStringList hits = HandBuiltLikePatternsInTree(QString::fromLocal8Bit(ZARN_SOURCE_ROOT));
    EXPECT_TRUE(hits.isEmpty()) << "bind db::LikePattern instead:\n" << hits.join(QLatin1Char('\n')).toStdString();
}

TEST(LikeFinds, APatternJoinedByHandIsNamedAndTheTypedPatternsPass)
{
    // The passing lines mark the edge of the search: " %" has a space inside the quotes, so it
    // isn't the one-character text, and the last line is a comment.
    const struct {
        const char *line;
        bool named;
    } cases[] = {
        {"params.insert(s(\"F\"), QLatin1Char('%') + text.toUpper() + QLatin1Char('%'));", true},
        {"q.setParam(QStringLiteral(\"F\"), text + QLatin1Char('%'));", true},
        {"params[s(\"find\")] = s(\"%\") + findText + s(\"%\");", true},
        {"params.insert(\"F\", QStringLiteral(\"%\") + text);", true},
        {"params.insert(\"F\", QStringLiteral(\"%%1%\").arg(text));", true},
        {"params.insert(\"F\", db::LikePattern::Contains(text.toUpper()));", false},
        {"params.insert(\"F\", db::LikePattern::StartsWith(text));", false},
        {"label->setText(QString::number(rate) + QStringLiteral(\" %\"));", false},
        {"// QLatin1Char('%') + text + QLatin1Char('%') was the old way", false},
    };
    for (const auto &c : cases) {
        const QString text = QStringLiteral("sql << \"AND NAME LIKE :F\";\n") + QLatin1String(c.line);
        const QStringList hits = HandBuiltLikePatterns(QStringLiteral("a/Find.cpp"), text);
        EXPECT_EQ(hits.size(), c.named ? 1 : 0) << c.line;
        // A failed EXPECT_EQ goes on, so the list is checked again before first() is called.
        if (c.named && !hits.isEmpty()) {
            EXPECT_TRUE(hits.first().startsWith(QLatin1String("a/Find.cpp:2: "))) << hits.first().toStdString();
        }
    }
    // A file that binds no LIKE may join '%' for its own texts.
    EXPECT_TRUE(HandBuiltLikePatterns(QStringLiteral("a/Percent.cpp"), QStringLiteral("t = QString::number(n) + QLatin1Char('%');"))
                    .isEmpty());
}
