// The demo shop as the dataset command makes it carries the aging of its
// current receivables period.

#include "zarn/db/Money.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

namespace zarn::aep::test {
namespace {

// Reads back, without running any aging itself, what a newly made demo dataset already holds. One
// open invoice of one customer is the anchor: its number leads to the aging line and its balance
// must equal that line's amount. The statement numbers are then checked against the order of the
// customer IDs.
TEST(DemoAging, TheDemoShopsAgingHoldsCustomer1006sOpenInvoiceAndStatementsFollowCustomerIds)
{
    zarn::test::ShopDataset ds;
    auto con = ds.connect();
    // The ID is six characters wide with leading spaces, so 1006 is bound as two spaces and the
    // digits.
    const db::Params c{{QStringLiteral("ID"), QStringLiteral("  1006")}};
    const QVariantList open =
        con->row(QStringLiteral("SELECT InvNo, Bal FROM AR WHERE ID = :ID AND Type = 'IN' AND Bal <> 0 ORDER BY [Date]"), c);
    // Two is the number of columns, InvNo and Bal, not of invoices. The check must stop the test
    // here, because open[0] and open[1] are read below.
    ASSERT_EQ(open.size(), 2) << "the demo's customer 1006 owes on an invoice";
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ARAGING WHERE ID = :ID"), c).toInt(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ARAgingDet WHERE ID = :ID AND InvNo = :N"),
                          {{QStringLiteral("ID"), QStringLiteral("  1006")}, {QStringLiteral("N"), open[0]}})
                  .toInt(),
              1);
    EXPECT_NE(con->scalar(QStringLiteral("SELECT Balance + FBalance FROM ARAGING WHERE ID = :ID"), c).toDouble(), 0.0);
    // Both sides go through Money, so the comparison is between amounts and not between raw
    // doubles.
    EXPECT_EQ(db::Money::fromDouble(con->scalar(QStringLiteral("SELECT Amt FROM ARAgingDet WHERE ID = :ID AND InvNo = :N"),
                                                {{QStringLiteral("ID"), QStringLiteral("  1006")}, {QStringLiteral("N"), open[0]}})
                                        .toDouble()),
              db::Money::fromDouble(open[1].toDouble()))
        << "aged at what it still owes";
    QList<int> numbers;
    auto q = con->prepareNative(con->translate(QStringLiteral("SELECT StmtNo FROM Stmt ORDER BY ID")));
    con->execNative(q, QStringLiteral("Stmt"));
    while (q.next())
        numbers << q.value(0).toInt();
    ASSERT_FALSE(numbers.isEmpty());
    // Read in ID order, the numbers must run 1, 2, 3 and on without a gap or a repeat.
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], i + 1);
}

} // namespace
} // namespace zarn::aep::test
