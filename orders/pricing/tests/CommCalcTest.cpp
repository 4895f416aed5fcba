#include "CommissionFixture.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/CommCalc.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

Money cents(double v)
{
    return Money::fromDouble(v);
}

class Commission : public CommissionTest {
protected:
    std::unique_ptr<TdmCommCalcBase> calculator()
    {
        return CreateCommissionCalculator(con, header.get(), lines.get(), nullptr, nullptr);
    }
    void setMode(int mode, bool onTotals = false)
    {
        setSys(QStringLiteral("CommMode"), mode);
        setSys(QStringLiteral("INVTOTCOMM"), onTotals);
    }
    // Mode 0, every margin paying 10 % in column A, TBUS of kind B and the
    // seller, whose kinds and columns are `coms`, earning on TPROD alone.
    void payTenPercentOnProducts(const char *coms)
    {
        setBands({{100, 10}});
        setMode(0);
        exec(QStringLiteral("UPDATE CUST SET CUSTTYPE = 'B' WHERE ID = :C"), {{QStringLiteral("C"), cust("TBUS")}});
        exec(QStringLiteral("UPDATE SALESMEN SET COMS = :S, EarnsComm = :T WHERE SALESMAN = 'Test Seller'"),
             {{QStringLiteral("S"), QLatin1String(coms)}, {QStringLiteral("T"), true}});
        exec(QStringLiteral("UPDATE ITEM SET PAYCOMM = :T WHERE ITEM = :I"), {{QStringLiteral("T"), true}, {QStringLiteral("I"), item("TPROD")}});
    }
};

// The document banded on its totals: commissionable price and buffered cost.
struct BandCase {
    const char *name;
    std::initializer_list<Band> bands;
    const char *seller;
    double commP, commBC, commission;
};

const BandCase bandCases[] = {
    // 27.9 % looks up 27: without a band at 27 the next one above pays.
    {"MarginIsTruncatedToItsWholeNumber", {{-12, 1}, {27, 3}, {30, 10}}, "Comm Seller", 100, 72.1, 3},
    {"KeyWithoutItsOwnBandTakesTheNextAbove", {{20, 5}, {30, 10}}, "Comm Seller", 100, 72.1, 10},
    // -12.5 % looks up -12, not -13.
    {"NegativeMarginIsTruncatedTowardZero", {{-13, 2}, {-12, 4}, {0, 6}}, "Comm Seller", 100, 112.5, 4},
    {"MarginAboveEveryBandEarnsNothing", {{20, 5}}, "Comm Seller", 100, 65, 0},
    {"ComsOfSevenCharactersEarnsNothing", {{20, 5}, {30, 10}}, "Short Coms", 100, 72.1, 0},
    {"SellerWhoEarnsNoCommission", {{20, 5}, {30, 10}}, "No Comm", 100, 72.1, 0},
    {"NothingCommissionableEarnsNothing", {{20, 5}, {30, 10}}, "Comm Seller", 0, 0, 0},
};

class BandedDocument : public Commission, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandedDocument, PaysTheBandOfItsMargin)
{
    const BandCase &c = GetParam();
    setBands(c.bands);
    setMode(0, true);
    addHeader(QStringLiteral("I"), cust("CTB"),
              {{"SALESMAN", QLatin1String(c.seller)},
               {"COMM_P", QVariant::fromValue(cents(c.commP))},
               {"COMM_BC", QVariant::fromValue(cents(c.commBC))}});
    auto calc = calculator();
    // The line commissions are ignored on totals.
    EXPECT_EQ(calc->DocumentCommission(Money(999)), cents(c.commission));
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedDocument, ::testing::ValuesIn(bandCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Commission, DocumentCommissionIsTheRoundedSumOfItsLinesUnlessOnTotals)
{
    setMode(0, false);
    addHeader(QStringLiteral("I"), cust("CTB"), {{"COMM_P", QVariant::fromValue(Money(100))}, {"COMM_BC", QVariant::fromValue(Money(75))}});
    EXPECT_EQ(calculator()->DocumentCommission(Money::fromRaw(123450)), cents(12.35));
    setMode(0, true);
    EXPECT_EQ(calculator()->DocumentCommission(Money::fromRaw(123450)), Money(10));
}

struct LineCase {
    const char *name;
    const char *item;
    double qty, price, salesCost, commission;
};

const LineCase lineCases[] = {
    // 40 % margin: the 50 band pays 7 %.
    {"PositiveQuantityIsBandedOnItsMargin", "CPROD", 2, 50, 30, 7},
    // The negated price against the cost lies below every band but 20; the
    // commission keeps the sign of the extension.
    {"NegativeQuantityIsBandedOnTheNegatedPrice", "CPROD", -2, 50, 30, -5},
    {"QuantityZeroEarnsNothing", "CPROD", 0, 50, 30, 0},
    {"PriceZeroEarnsNothing", "CPROD", 2, 0, 30, 0},
    {"ItemThatPaysNoCommission", "CNOPAY", 2, 50, 30, 0},
    {"ItemThatIsGone", "GONE", 2, 50, 30, 0},
};

class LineCommission : public Commission, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineCommission, FollowsTheBands)
{
    const LineCase &c = GetParam();
    setBands({{20, 5}, {30, 10}, {50, 7}});
    setMode(0);
    addHeader(QStringLiteral("I"), cust("CTB"));
    addDetail(1, item(c.item), c.qty, cents(c.price), {{"SalesCost", QVariant::fromValue(cents(c.salesCost))}});
    EXPECT_EQ(calculator()->LineCommission(), cents(c.commission));
}

INSTANTIATE_TEST_SUITE_P(Cases, LineCommission, ::testing::ValuesIn(lineCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Commission, QuotesCountTheOrderedQuantity)
{
    setBands({{20, 5}, {30, 10}, {50, 7}});
    setMode(0);
    addHeader(QStringLiteral("Q"), cust("CTB"));
    addDetail(1, item("CPROD"), 2, Money(50), {{"QtyShip", 0.0}, {"SalesCost", QVariant::fromValue(Money(30))}});
    EXPECT_EQ(calculator()->LineCommission(), Money(7));
}

TEST_F(Commission, AModeOtherThanZeroOrOneMakesNoCalculator)
{
    setMode(2);
    addHeader(QStringLiteral("I"), cust("CTB"));
    EXPECT_EQ(raised([&] { calculator(); }), 6560);
    EXPECT_EQ(raised([&] { CreateDiscountCommissionCalculator(con, header.get(), lines.get(), nullptr); }), 6560);
}

// Whole-of-flooring mode: a type D customer buying 3 units of an item whose
// level-A price is 100.00, on a scale of 2.00 a unit plus 10 % of at most
// 30.00 above that price.
struct BonusCase {
    double price, commission;
};

class PriceBonus : public Commission, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(PriceBonus, PaysBasePlusCappedBonusPerUnit)
{
    setMode(1);
    addHeader(QStringLiteral("I"), cust("CTD"));
    addDetail(1, item("CPROD"), 3, cents(GetParam().price));
    EXPECT_EQ(calculator()->LineCommission(), cents(GetParam().commission));
}

INSTANTIATE_TEST_SUITE_P(Cases, PriceBonus,
                         ::testing::Values(BonusCase{150, 15}, BonusCase{120, 12}, BonusCase{100, 6}, BonusCase{99, 0}));

TEST_F(Commission, FlooringModeBandsTypeBOnItsTotalsWhateverTheSetting)
{
    setBands({{20, 5}, {30, 10}});
    setMode(1, false);
    addHeader(QStringLiteral("I"), cust("CTB"), {{"COMM_P", QVariant::fromValue(Money(100))}, {"COMM_BC", QVariant::fromValue(cents(72.1))}});
    EXPECT_EQ(calculator()->DocumentCommission(Money(3)), Money(10));
}

TEST_F(Commission, FlooringModePaysTypeRTheRoundedSumOfItsLines)
{
    for (bool onTotals : {false, true}) {
        setMode(1, onTotals);
        addHeader(QStringLiteral("I"), cust("CTR"), {{"COMM_P", QVariant::fromValue(Money(100))}, {"COMM_BC", QVariant::fromValue(Money(50))}});
        EXPECT_EQ(calculator()->DocumentCommission(Money::fromRaw(123450)), cents(12.35)) << onTotals;
        exec(QStringLiteral("DELETE FROM OE WHERE NUMBER = 'T1'"));
    }
}

TEST_F(Commission, FlooringModeRefusesAnUnknownCustomerType)
{
    setMode(1);
    addHeader(QStringLiteral("I"), cust("CTb"));
    addDetail(1, item("CPROD"), 3, Money(150));
    try {
        calculator()->LineCommission();
        FAIL() << "no exception";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unknown Customer Type."));
    }
}

TEST_F(Commission, WithoutDiscountBothCommissionsAreEqual)
{
    setBands({{20, 5}, {30, 10}, {50, 7}});
    discountPercent = 0;
    for (int mode : {0, 1}) {
        setMode(mode);
        for (const char *customer : {"CTB", "CTD"}) {
            exec(QStringLiteral("DELETE FROM OE"));
            exec(QStringLiteral("DELETE FROM OEDet WHERE Number = 'T1'"));
            addHeader(QStringLiteral("I"), cust(customer));
            addDetail(1, item("CPROD"), 3, Money(150), {{"SalesCost", QVariant::fromValue(Money(90))}});
            TDiscountCommission d = CreateDiscountCommissionCalculator(con, header.get(), lines.get(), nullptr);
            const Money plain = d.calc->LineCommission();
            EXPECT_NE(plain, Money()) << mode << customer;
            EXPECT_EQ(d.lineCommission(), plain) << mode << customer;
            EXPECT_EQ(d.documentCommission(plain, Money()), d.calc->DocumentCommission(plain)) << mode << customer;
        }
    }
}

TEST_F(Commission, ADeeperDiscountLowersTheBonusToNothing)
{
    setMode(1);
    discountPercent = 40; // 150.00 becomes 90.00, below the level-A price
    addHeader(QStringLiteral("I"), cust("CTD"));
    addDetail(1, item("CPROD"), 3, Money(150));
    TDiscountCommission d = CreateDiscountCommissionCalculator(con, header.get(), lines.get(), nullptr);
    EXPECT_EQ(d.calc->LineCommission(), Money(15));
    EXPECT_EQ(d.lineCommission(), Money());
}

TEST_F(Commission, TheDemoDocumentsEarnTheirSellersCommission)
{
    // Two quotes and an order made through the document engine.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE SALESCOMIS > 0")).toInt(), 3);
}

TEST_F(Commission, EachLineOfTheDocumentEditorShowsItsOwnCommission)
{
    payTenPercentOnProducts("BACADARA");
    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 1, QStringLiteral("200"));
    addLine(QStringLiteral("TPROD"), 1, QStringLiteral("400"));
    db::DataSet &grid = dm->qryOEDet_;
    grid.first();
    EXPECT_EQ(grid[QStringLiteral("Commission")].asMoney(), Money(20));
    grid.next();
    EXPECT_EQ(grid[QStringLiteral("Commission")].asMoney(), Money(40));
    EXPECT_EQ(headerMoney("SALESCOMIS"), Money(60));
}

// A document opened again shows each line's commission from the item it was
// read with, lines of different items one after another alike; a line whose
// item is being changed shows the new item's, and its own again once the
// change is given up.
TEST_F(Commission, AWalkShowsEachLinesCommissionFromItsOwnItem)
{
    // The customer's kind third of the seller's four: its column A pays.
    payTenPercentOnProducts("RDCDBADD");
    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 1, QStringLiteral("200"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("300"));
    addLine(QStringLiteral("TPROD"), 1, QStringLiteral("400"));
    const QString quote = number();
    newDocument(dtQuote, cust("TBUS"));
    ASSERT_TRUE(dm->OpenDocument(quote, dtQuote));
    db::DataSet &grid = dm->qryOEDet_;
    const quint64 finds = dm->LineItemFinds();
    QList<Money> shown;
    for (grid.first(); !grid.eof(); grid.next())
        shown << grid[QStringLiteral("Commission")].asMoney();
    EXPECT_EQ(shown, (QList<Money>{Money(20), Money(), Money(40)}));
    EXPECT_EQ(dm->LineItemFinds(), finds) << "the items as read with the lines";
    // The new item prices the line: a product pays a tenth of its price.
    const struct {
        int line;
        const char *now;
        bool pays;
        Money given;
    } edits[] = {{2, "TPROD", true, Money()}, {1, "TLAB", false, Money(20)}};
    for (const auto &e : edits) {
        grid.first();
        for (int i = 1; i < e.line; ++i)
            grid.next();
        grid.edit();
        grid[QStringLiteral("Item")].setAsString(item(e.now));
        const Money price = grid[QStringLiteral("Price")].asMoney();
        EXPECT_NE(price, Money()) << e.line;
        EXPECT_EQ(grid[QStringLiteral("Commission")].asMoney().multipliedBy(10), e.pays ? price : Money()) << e.line;
        grid.cancel();
        EXPECT_EQ(grid[QStringLiteral("Commission")].asMoney(), e.given) << e.line;
    }
}

// What a calculator read is kept across asks while its connection writes
// other tables; margin bands edited on the connection are read again.
TEST_F(Commission, KeepsWhatItReadUntilItsTableIsWrittenHere)
{
    setBands({{20, 5}, {30, 10}, {50, 7}});
    setMode(0);
    addHeader(QStringLiteral("I"), cust("CTB"));
    addDetail(1, item("CPROD"), 2, cents(50), {{"SalesCost", m(30)}});
    auto calc = calculator();
    EXPECT_EQ(calc->LineCommission(), cents(7));
    con->execute(QStringLiteral("UPDATE Sys SET OEINVOICE = OEINVOICE + 1"));
    const quint64 before = con->statementCount();
    EXPECT_EQ(calc->LineCommission(), cents(7));
    EXPECT_EQ(con->statementCount(), before);
    con->execute(QStringLiteral("UPDATE MARGINS SET COMA = 9 WHERE MARGIN = 50"));
    EXPECT_EQ(calc->LineCommission(), cents(9));
    // The sales person's answer is kept across lines, not across a write of
    // the sales people.
    const auto earns = [&](bool yes) {
        con->execute(QStringLiteral("UPDATE SALESMEN SET EarnsComm = :Y"), {{QStringLiteral("Y"), yes}});
    };
    earns(false);
    EXPECT_EQ(calc->LineCommission(), Money());
    earns(true);
    EXPECT_EQ(calc->LineCommission(), cents(9));
}

} // namespace
