/*
 * Checks the totals that a recalculation stores in a document's header: subtotal, tax, costs,
 * commission and finance charge. The tests write a header and lines through the shared fixture,
 * run the recalculation and read the header row back from the database. Most go through the
 * fixture's `recalc`, while one drives the walk over the lines directly to count its item
 * look-ups. Headers are often given figures that the lines could not produce, so a total that was
 * left alone can be told from one that was computed.
 */
#include "CommissionFixture.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/KeyLookup.h"
#include "zarn/orders/DocumentTotals.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/OEUtil.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

class RecalcTotals : public ProgramTest {
protected:
    // The plain call finds its own connection. The other form is handed the system module's main
    // connection and is the one that can keep the subtotal.
    void recalc(bool keepSubTotal = false)
    {
        if (keepSubTotal)
            RecalcDocumentTotalsOn(sys->MainCon(), QStringLiteral("T1"), type, true);
        else
            RecalcDocumentTotals(QStringLiteral("T1"), type);
    }
};

// The subtotal is 3 × 10 = 30, and the tax of 4.50 is 15 percent of that.
TEST_F(RecalcTotals, TaxInclusiveLineIsTakenOutOfItsPrice)
{
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"TAXINCL", true}});
    addDetail(1, item("TINC"), 3, Money(10), {{"Taxable", QStringLiteral("S")}, {"Rounding", 0.0}});
    recalc();
    EXPECT_EQ(stored("SUBTOTAL"), Money(30));
    EXPECT_EQ(stored("FEDTAX"), Money::fromDouble(4.5));
}

// The kit's own 999 and its cost of 500 count for nothing. The component's 5 pieces give 5 × 4 =
// 20 of subtotal, 5 × 2 = 10 of cost and 5 × 3 = 15 of sales cost.
TEST_F(RecalcTotals, AKitCountsItsComponentsByRatioNotItsOwnPrice)
{
    addHeader(QStringLiteral("Q"), cust("CTB"));
    addDetail(1, item("TKIT"), 2, Money(999), {{"Cost", m(500)}});
    addDetail(2, item("TCOMP"), 5, Money(4), {{"ParentRec", 1.0}, {"Cost", m(2)}, {"SalesCost", m(3)}});
    recalc();
    // Ratio 2.5 of a kit of 2: the component's own quantity of 5.
    EXPECT_EQ(stored("SUBTOTAL"), Money(20));
    EXPECT_EQ(stored("COST"), Money(10));
    EXPECT_EQ(stored("SALESCOST"), Money(15));
    EXPECT_EQ(stored("COMM_P"), Money(20));
}

// With a kit quantity of 0 there is no ratio to divide by, so the component's 5 × 4 is left out as
// well. The line after the kit must still count: 10 of subtotal and 1 of tax at its 10 percent.
TEST_F(RecalcTotals, AKitOfQuantityZeroAddsNothingAndTheWalkGoesOn)
{
    addHeader(QStringLiteral("Q"), cust("CTB"));
    addDetail(1, item("TKIT"), 0, Money(999));
    addDetail(2, item("TCOMP"), 5, Money(4), {{"ParentRec", 1.0}, {"Cost", m(2)}});
    addDetail(3, item("TLAB"), 1, Money(10), {{"Taxable", QStringLiteral("T10")}});
    recalc();
    EXPECT_EQ(stored("SUBTOTAL"), Money(10));
    EXPECT_EQ(stored("FEDTAX"), Money(1));
    EXPECT_EQ(stored("COST"), Money());
}

// Tax, cost and sales cost come from the line itself and survive without an ITEM row. The totals
// listed in the loop stay at zero, even though the line names a buying tax code.
TEST_F(RecalcTotals, ALineWhoseItemIsGoneAddsOnlyItsOwnFigures)
{
    setBands({{20, 5}, {30, 10}});
    addHeader(QStringLiteral("Q"), cust("CTB"));
    addDetail(1, item("GONE"), 1, Money(10),
              {{"Taxable", QStringLiteral("T10")}, {"TaxableBuy", QStringLiteral("T10")}, {"Cost", m(4)}, {"SalesCost", m(5)}});
    recalc();
    EXPECT_EQ(stored("SUBTOTAL"), Money(10));
    EXPECT_EQ(stored("FEDTAX"), Money(1));
    EXPECT_EQ(stored("COST"), Money(4));
    EXPECT_EQ(stored("SALESCOST"), Money(5));
    for (const char *field : {"INSTALL_TC", "INSTALL_BC", "INSTALL_P", "COMM_TC", "COMM_BC", "COMM_P", "COSTFEDTAX", "BUFFFEDTAX"})
        EXPECT_EQ(stored(field), Money()) << field;
}

// A walk reading items through its owner's look-up asks it once per item
// over many passes; another user's change counts once the owner forgets
// what it read, with nothing written between.
TEST_F(RecalcTotals, AWalkKeepsTheItemsItsSharedLookUpKeeps)
{
    addHeader(QStringLiteral("Q"), cust("CTB"));
    addDetail(1, item("TLAB"), 1, Money(10));
    addDetail(2, item("TPROD"), 1, Money(20));
    // The walk works on tables its caller supplies, each with its index set beforehand. `lines`
    // follows the fixture's header table, which addDetail has left on T1.
    db::Table lines(con, QStringLiteral("OEDet")), kits(con, QStringLiteral("OEDet")), items(con, QStringLiteral("ITEM")),
        rates(con, QStringLiteral("GSTRates"));
    lines.setIndexName(QStringLiteral("FK_NUMBER_TYPE"));
    lines.setMasterSource(header.get(), QStringLiteral("NUMBER;TYPE"), QStringLiteral("Number;Type"));
    kits.setIndexName(QStringLiteral("FK_NUMBER_TYPE_PARENTREC"));
    items.setIndexName(QStringLiteral("PK_ITEM"));
    rates.setIndexName(QStringLiteral("PK_ID"));
    lines.open();
    db::KeyLookup shared(con, QStringLiteral("ITEM"), {QStringLiteral("ITEM")},
                         {QStringLiteral("TYPE"), QStringLiteral("PAYCOMM"), QStringLiteral("TaxableBuy")});
    TDocumentTotalsWalk walk(lines, kits, items, rates);
    walk.ShareItemLookUp(&shared);
    // Every call is a complete new pass over the same document, with the same walk and look-up.
    const auto installP = [&] { return walk.Walk(false, type, nullptr).installP; };
    EXPECT_EQ(installP(), Money(10));
    const quint64 firstPass = shared.finds();
    EXPECT_EQ(firstPass, 2u) << "each item once";
    // Goes through a second connection, so neither the walk nor the look-up is told. The new type
    // makes TPROD's 20 count as well, which lifts the figure from 10 to 30 once the item is read
    // again.
    db::Connection::open(path)->execute(QStringLiteral("UPDATE ITEM SET TYPE = 3 WHERE ITEM = :I"),
                                        {{QStringLiteral("I"), item("TPROD")}});
    EXPECT_EQ(installP(), Money(10)) << "kept while the look-up keeps it";
    EXPECT_EQ(shared.finds(), firstPass) << "no item asked again";
    shared.forget();
    EXPECT_EQ(installP(), Money(30)) << "read afresh once forgotten";
}

// Both paying lines sell 2 at 50 against a sales cost of 30, a margin of 40 percent that lies
// between the bands of 30 and 50. One is a plain line and the other a kit component, and the 14
// covers both.
TEST_F(RecalcTotals, CommissionIsSummedFromTheLines)
{
    setBands({{20, 5}, {30, 10}, {50, 7}});
    addHeader(QStringLiteral("Q"), cust("CTB"));
    addDetail(1, item("CPROD"), 2, Money(50), {{"SalesCost", m(30)}});
    addDetail(2, item("TKIT"), 1, Money(999));
    addDetail(3, item("TCOMP"), 2, Money(50), {{"ParentRec", 2.0}, {"SalesCost", m(30)}});
    recalc();
    EXPECT_EQ(stored("SALESCOMIS"), Money(14));
}

// `empty` expects a null FINANCETOT, in which case `financeTot` is not looked at.
struct FinanceCase {
    const char *name;
    QVariant finance;
    bool empty;
    double financeTot;
};

class FinanceCharge : public RecalcTotals, public ::testing::WithParamInterface<FinanceCase> {};

TEST_P(FinanceCharge, ComesFromTheFinanceRate)
{
    InsertRow(*con, QStringLiteral("FinanceRates"), {{"KEY", 7.0}, {"NAME", QStringLiteral("Seven")}, {"PERCENT", 12.5}});
    const FinanceCase &c = GetParam();
    // FINANCETOT starts at 99, so an old charge that was not cleared would show. With a rate found
    // it becomes 12.5 percent of 10, or 1.25. A code without a rate row and no code at all both
    // leave null.
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"FINANCE", c.finance}, {"FINANCETOT", m(99)}});
    addDetail(1, item("TLAB"), 1, Money(10));
    recalc();
    // Read directly because `stored` would turn null into zero and hide the difference.
    const QVariant tot = con->scalar(QStringLiteral("SELECT FINANCETOT FROM OE WHERE NUMBER = 'T1'"));
    EXPECT_EQ(tot.isNull(), c.empty);
    if (!c.empty) {
        EXPECT_EQ(Money::fromDouble(tot.toDouble()), Money::fromDouble(c.financeTot));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FinanceCharge,
                         ::testing::Values(FinanceCase{"RateFound", 7.0, false, 1.25},
                                           FinanceCase{"CodeWithoutRow", 8.0, true, 0},
                                           FinanceCase{"NoCode", QVariant(), true, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// The line would give a subtotal of 10, so 123.45 and 6.78 can only be the figures already stored.
// The cost is still worked out anew, from 1 to 4.
TEST_F(RecalcTotals, KeepSubTotalKeepsSubTotalAndTax)
{
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"SUBTOTAL", m(123.45)}, {"FEDTAX", m(6.78)}, {"COST", m(1)}});
    addDetail(1, item("TLAB"), 1, Money(10), {{"Cost", m(4)}});
    recalc(true);
    EXPECT_EQ(stored("SUBTOTAL"), Money::fromDouble(123.45));
    EXPECT_EQ(stored("FEDTAX"), Money::fromDouble(6.78));
    EXPECT_EQ(stored("COST"), Money(4));
}

TEST_F(RecalcTotals, AMissingDocumentIsRefusedAndNothingIsWritten)
{
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"SUBTOTAL", m(5)}});
    // Caught by hand because the message number and its inserted value are checked, not just the
    // type of the exception.
    try {
        RecalcDocumentTotals(QStringLiteral("NONE"), QStringLiteral("Q"));
        FAIL() << "no exception";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.inserted(), QList<int>{26});
    }
    EXPECT_EQ(stored("SUBTOTAL"), Money(5));
}

// The first line adds up without trouble and the second fails on the customer's type. Had totals
// been posted along the way, the header would hold figures from the first line instead of 5 and 1.
TEST_F(RecalcTotals, AWalkThatFailsPartWayPostsNothing)
{
    setSys(QStringLiteral("CommMode"), 1);
    addHeader(QStringLiteral("I"), cust("CTb"), {{"SUBTOTAL", m(5)}, {"COST", m(1)}});
    addDetail(1, item("TLAB"), 1, Money(10), {{"Cost", m(4)}});
    addDetail(2, item("CPROD"), 1, Money(150));
    try {
        recalc();
        FAIL() << "no exception";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unknown Customer Type."));
    }
    EXPECT_EQ(stored("SUBTOTAL"), Money(5));
    EXPECT_EQ(stored("COST"), Money(1));
}

TEST_F(RecalcTotals, ACallersRollbackLeavesTheStoredTotals)
{
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"SUBTOTAL", m(5)}});
    addDetail(1, item("TLAB"), 3, Money(10));
    // The fixture's tables are closed before another connection changes the same document.
    header.reset();
    lines.reset();
    const db::ConnectionPtr own = sys->MainCon()->clone();
    {
        db::Transaction work(*own);
        RecalcDocumentTotalsOn(own, QStringLiteral("T1"), type, false);
        // Read through the same connection inside the transaction, this shows that the
        // recalculation did write 3 × 10. Without it, the final check would also pass if nothing
        // had happened.
        EXPECT_EQ(own->scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = 'T1'")).toDouble(), 30.0);
        work.rollback();
    }
    EXPECT_EQ(stored("SUBTOTAL"), Money(5));
}

} // namespace
