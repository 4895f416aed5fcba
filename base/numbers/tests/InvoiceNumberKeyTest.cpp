// Whether an invoice number is taken is answered by the document headers'
// key, whatever the history's size, for a number stored padded or not.

#include "NumbersFixture.h"

#include "zarn/base/StrUtil.h"

using namespace zarn;
using numtest::NumbersTest;

TEST_F(NumbersTest, TheInvoiceNumberSearchUsesTheHeaderKey)
{
    // The assertions below match the wording SQLite gives its plan steps, so another backend has
    // to skip here rather than fail.
    if (data.con->backend() != db::Backend::SQLite)
        GTEST_SKIP() << "the plan is read from SQLite";
    const QString sql = data.con->translate(QLatin1String(InvoiceNumberTakenSql));
    // P is the number padded to eight characters and V the same number as typed, so the plan
    // covers both forms in which 5001 may be stored.
    QSqlQuery plan = data.con->prepareNative(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                                             {{QStringLiteral("P"), QStringLiteral("    5001")}, {QStringLiteral("V"), QStringLiteral("5001")}});
    data.con->execNative(plan, sql);
    QStringList steps;
    // Column 3 of an EXPLAIN QUERY PLAN row holds the readable description of the step.
    while (plan.next())
        steps << plan.value(3).toString();
    // With no steps the loop would pass without having checked anything.
    ASSERT_FALSE(steps.isEmpty());
    // Both checks are needed: SQLite can also walk a whole index, and that step names an INDEX but
    // still begins with SCAN.
    for (const QString &step : steps) {
        EXPECT_FALSE(step.startsWith(QLatin1String("SCAN"))) << step.toStdString();
        EXPECT_TRUE(step.contains(QLatin1String("INDEX"))) << step.toStdString();
    }
}

TEST_F(NumbersTest, ATypedInvoiceNumberIsTakenStoredPaddedOrNot)
{
    setSys(QStringLiteral("OEINVOICE"), 70);
    insert(QStringLiteral("INSERT INTO OE (NUMBER, TYPE) VALUES (:N, 'I')"), {{QStringLiteral("N"), RightJustify(QStringLiteral("61"), 8)}});
    insert(QStringLiteral("INSERT INTO OE (NUMBER, TYPE) VALUES (:N, 'I')"), {{QStringLiteral("N"), QStringLiteral("62")}});
    // 63 belongs to a document of type O, so it stays free for an invoice.
    insert(QStringLiteral("INSERT INTO OE (NUMBER, TYPE) VALUES (:N, 'O')"), {{QStringLiteral("N"), RightJustify(QStringLiteral("63"), 8)}});
    // Each taken number is refused (6004) and the next typed one kept.
    numtest::ScopedTypist typist({QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("63")}, {QStringLiteral("ok"), QStringLiteral("ok")});
    EXPECT_EQ(numbers.NextInvoiceNumber(8), RightJustify(QStringLiteral("63"), 8));
    ASSERT_EQ(typist->records().size(), 2);
    for (const auto &r : typist->records())
        EXPECT_EQ(r.number, 6004);
}
