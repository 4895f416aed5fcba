// The payables aging, read back from APAging and its lines.

#include "ServerProcsFixture.h"

namespace zarn::aep::test {
namespace {

using db::Money;


// Writes payables with chosen types and dates around the current period, ages them, and checks the
// vendor totals in APAging against the lines in APAgingDet. A line carries no more than its
// parent's RecID as the way back to a vendor, so the tests reach it through a join. Dates up to
// the end of the period feed Current and Balance; later ones feed the forward column FCurrent.
// Vendors and customers are aged by separate runs that share both tables.
class PayablesAging : public ServerProcsTest {
protected:
    db::Params id(const QString &v) { return {{QStringLiteral("ID"), v}}; }
    // The column name is put into the text because it cannot be bound. The result is Money, so it
    // compares exactly with the m() amounts.
    Money aging(const QString &v, const char *column)
    {
        return money(QStringLiteral("SELECT %1 FROM APAging WHERE ID = :ID").arg(QLatin1String(column)), id(v));
    }
};

TEST_F(PayablesAging, AnInvoicePaidByTwoPaymentsHasNoLineAndTheLaterPaymentIsTheLast)
{
    const QString v = QStringLiteral("  V901");
    vendor(v);
    ap(v, QStringLiteral("  P1"), QStringLiteral("INV1"), kCurrentStart.addDays(2), QStringLiteral("IN"), 100);
    // The later payment is written first.
    ap(v, QStringLiteral("  P1"), QStringLiteral("CHQ2"), kCurrentStart.addDays(19), QStringLiteral("PA"), 60, QStringLiteral("Cheque"));
    ap(v, QStringLiteral("  P1"), QStringLiteral("CHQ1"), kCurrentStart.addDays(9), QStringLiteral("PA"), 40, QStringLiteral("Cheque"));
    ap(v, QStringLiteral("  P2"), QStringLiteral("INV2"), kCurrentStart.addDays(4), QStringLiteral("IN"), 25);
    // The two payments, 60 + 40, close the invoice of 100 under reference P1, which leaves INV2
    // with 25 as the only open item.
    agePayables(false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APAgingDet D INNER JOIN APAging A ON A.RecID = D.ParentRec "
                                   "WHERE A.ID = :ID"),
                    id(v)),
              1)
        << "only the open invoice";
    EXPECT_EQ(aging(v, "Current"), m(25));
    // Day 19 was written before day 9, so taking the date of the row written last would give the
    // wrong answer here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastPmt FROM APAging WHERE ID = :ID"), id(v)).toDate(), kCurrentStart.addDays(19));
}

TEST_F(PayablesAging, ACreditAfterThePeriodIsAgedForwardOnItsOwnLine)
{
    const QString v = QStringLiteral("  V902");
    vendor(v);
    ap(v, QStringLiteral("  P3"), QStringLiteral("INV3"), kCurrentStart.addDays(2), QStringLiteral("IN"), 100);
    ap(v, QStringLiteral("  P3"), QStringLiteral("CR3"), kCurrentEnd.addDays(5), QStringLiteral("CR"), 30, QStringLiteral("Credit"));
    agePayables(false);
    // The credit does not reduce the invoice: Current stays at 100 and not 70, and the 30 appears
    // only in the forward column. Balance leaves the forward amount out as well.
    EXPECT_EQ(aging(v, "Current"), m(100));
    EXPECT_EQ(aging(v, "FCurrent"), m(-30));
    EXPECT_EQ(aging(v, "Balance"), m(100));
    // The line keeps the credit's own number CR3 beside the reference it shares with the invoice.
    EXPECT_EQ(money(QStringLiteral("SELECT D.Amt FROM APAgingDet D INNER JOIN APAging A ON A.RecID = D.ParentRec "
                                   "WHERE A.ID = :ID AND D.InvNo = 'CR3' AND D.Reference = '  P3'"),
                    id(v)),
              m(-30));
}

TEST_F(PayablesAging, CustomersAgedAfterVendorsLeaveTheVendorRowsAndEachKindHasItsOwnLines)
{
    const QString v = QStringLiteral("  V903");
    vendor(v);
    ap(v, QStringLiteral("  P4"), QStringLiteral("INV4"), kCurrentStart.addDays(2), QStringLiteral("IN"), 70);
    customer(QStringLiteral("  9931"));
    // A payable of a customer has an empty vendor and carries the customer's ID in the last
    // argument.
    ap(QString(), QStringLiteral("  P5"), QStringLiteral("REF5"), kCurrentStart.addDays(3), QStringLiteral("IN"), 20,
       QStringLiteral("Refund"), QStringLiteral("  9931"));
    agePayables(false);
    // Counted after the vendor run and before the customer run, so it is the base for the checks
    // below whatever other vendors the dataset holds.
    const int vendorLines = count(QStringLiteral("SELECT COUNT(*) FROM APAgingDet"));
    // The second round shows that a repeated customer run replaces its own row and line: the total
    // stays at one more than the vendor lines and does not grow to two.
    for (int run = 0; run < 2; ++run) {
        agePayables(true);
        EXPECT_EQ(aging(v, "Current"), m(70)) << run;
        EXPECT_EQ(money(QStringLiteral("SELECT [Current] FROM APAging WHERE CustID = '  9931'")), m(20)) << run;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APAging WHERE CustID = '  9931'")), 1) << run;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APAgingDet")), vendorLines + 1) << run;
    }
    // The other way round, a new vendor run must leave the customer's line in place.
    agePayables(false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APAgingDet")), vendorLines + 1);
    // A line whose parent was deleted and written anew under another RecID would be found here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APAgingDet WHERE NOT ParentRec IN (SELECT RecID FROM APAging)")), 0);
}

TEST_F(PayablesAging, ALineThatAppliesAnUnappliedCreditCountsButIsNotListed)
{
    const QString v = QStringLiteral("  V904");
    vendor(v);
    ap(v, QStringLiteral("  P6"), QStringLiteral("INV6"), kCurrentStart.addDays(2), QStringLiteral("IN"), 100);
    ap(v, QStringLiteral("  P6"), QStringLiteral("UC6"), kCurrentStart.addDays(6), QStringLiteral("CR"), 35,
       QStringLiteral("Unapplied Credit Applied"));
    ap(v, QStringLiteral("  P6"), QStringLiteral("UC7"), kCurrentEnd.addDays(3), QStringLiteral("CR"), 15,
       QStringLiteral("Unapplied Credit Applied"));
    agePayables(false);
    // 100 less the 35 applied within the period. The 15 falls after its end and goes forward
    // instead.
    EXPECT_EQ(aging(v, "Current"), m(65));
    EXPECT_EQ(aging(v, "FCurrent"), m(-15)) << "aged forward all the same";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APAgingDet D INNER JOIN APAging A ON A.RecID = D.ParentRec "
                                   "WHERE A.ID = :ID"),
                    id(v)),
              1)
        << "the invoice's rest only";
    // The join needs no invoice number because the check above found a single line. Its amount is
    // the net 65, so the credit is taken off the invoice even though it has no line of its own.
    EXPECT_EQ(money(QStringLiteral("SELECT D.Amt FROM APAgingDet D INNER JOIN APAging A ON A.RecID = D.ParentRec "
                                   "WHERE A.ID = :ID"),
                    id(v)),
              m(65));
}

} // namespace
} // namespace zarn::aep::test
