// The verification report of an adjustment batch, read line by line.
#include "StockFixture.h"

#include "zarn/ip/AdjustRpt.h"

namespace zarn::iptest {
namespace {

// Each test saves lines into a new batch through BatchLines, builds a TAdjustmentReport on that
// batch and searches its printed lines for texts. The expected numbers count lines that hold a
// text, not how often it occurs in them.
class AdjustmentReport : public StockFixture {
protected:
    // Every line of the report as one text, columns joined by "|".
    static QStringList textOf(TKvoReport &r)
    {
        r.DoReport(500, 200);
        QStringList out;
        for (int i = 0; i < r.LineCount(); ++i)
            out << (r.Line(i).kind == TLineType::liSeparators ? QStringLiteral("rule ") + r.Line(i).texts.join(QString())
                                                              : r.Line(i).texts.join(QLatin1Char('|')));
        return out;
    }
    // Rules under the Value column alone (the headings' rule is under all).
    static int valueRules(const QStringList &lines)
    {
        // The mark "rule " is five characters long, so mid(5) is the rule itself. A rule under all
        // columns joins without a gap, while one under Value alone has blanks for the columns
        // before it, and that blank tells them apart.
        return int(std::count_if(lines.begin(), lines.end(),
                                 [](const QString &l) { return l.startsWith(QLatin1String("rule ")) && l.mid(5).contains(QLatin1Char(' ')); }));
    }
    static int linesWith(const QStringList &lines, const QString &text)
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(text); }));
    }
};

TEST_F(AdjustmentReport, CostsAndTotalsShowOnlyWithTheRightToSeeCosts)
{
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    ASSERT_EQ(b.save(kAspenRoll, -2), 0);
    ASSERT_EQ(b.save(QStringLiteral("     UND-FOAM10"), -3), 0);
    struct Case {
        bool costs;
        int costHeadings;
    };
    // Both rounds print the same batch, so only the cost right differs. With it, -157.00 stands on
    // three lines: the roll's own, its section total and the grand total, to which the write-off
    // adds nothing.
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.costs);
        ip::TAdjustmentReport r(batch, c.costs);
        const QStringList lines = textOf(r);
        EXPECT_EQ(linesWith(lines, QStringLiteral("|Cost|Value|")), c.costHeadings) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(linesWith(lines, QStringLiteral("Roll Stock")), 1);
        EXPECT_EQ(linesWith(lines, QStringLiteral("Stock write offs")), 1);
        // Roll line: 2 m at 78.50 is -157.00; the write-off shows N/A.
        EXPECT_EQ(linesWith(lines, QStringLiteral("-157.00")), c.costs ? 3 : 0) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(linesWith(lines, QStringLiteral("N/A")), c.costs ? 1 : 0);
        // The section rule ('-') and the grand total's ('=') under Value only.
        EXPECT_EQ(valueRules(lines), c.costs ? 2 : 0) << lines.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(AdjustmentReport, WriteOffsOfStockItemsAloneHaveNoTotals)
{
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    ASSERT_EQ(b.save(QStringLiteral("     UND-FOAM10"), -3), 0);
    ip::TAdjustmentReport r(batch, true);
    const QStringList lines = textOf(r);
    EXPECT_EQ(linesWith(lines, QStringLiteral("Stock write offs")), 1);
    EXPECT_EQ(linesWith(lines, QStringLiteral("|N/A|N/A|")), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // Without a roll line there is no value to add up, so neither total rule may appear even
    // though costs are shown.
    EXPECT_EQ(valueRules(lines), 0) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AdjustmentReport, OnlyAdjustmentBatchesAreReported)
{
    // The constructor itself must raise the error. The inner catch checks the number and throws
    // again, because EXPECT_THROW sees only what leaves the block.
    EXPECT_THROW(
        {
            try {
                ip::TAdjustmentReport r(QStringLiteral("  999999"), true);
            } catch (const EZarnException &e) {
                EXPECT_EQ(e.number(), 6006);
                throw;
            }
        },
        EZarnException);
    // This batch exists but is of type "PC", so it gets another message number than the missing
    // batch above.
    const QString count = newBatch(QStringLiteral("PC"));
    try {
        ip::TAdjustmentReport r(count, true);
        ADD_FAILURE() << "a count batch was reported";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6247);
    }
}

} // namespace
} // namespace zarn::iptest
