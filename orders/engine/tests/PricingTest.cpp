/*
 * Runs item entry, typed prices and repricing through the document data module and compares the
 * resulting amounts with fixed figures. Two tables drive parameterised tests: one appends a line
 * and checks its price and costs, the other types over a price and checks whether it is taken. The
 * remaining tests ask for the price and cost levels directly and rescale a document to a new total
 * including tax. A document is begun before lines are appended, and the item is entered before an
 * installer or a typed price.
 */
#include "EngineFixture.h"

#include "zarn/common/ZarnException.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

struct PriceCase {
    const char *name;
    const char *customer;
    TDocType kind;
    // 0 adds the percentage to the sales cost; 1 treats it as a margin, a share of the selling
    // price.
    int costPlusType; // -1: no cost plus
    double costPlusPer;
    const char *item;
    const char *installer;
    double price, cost, salesCost; // cost < 0: not checked
};

// Sales cost 80 gives 100 both ways: 80 * 1.25 as markup, 80 / (1 - 0.20) as margin. A margin of
// 100 would divide by zero, so the base price 30 stands. TSALE under cost plus is worked out
// first, 80 * 1.25 = 100, and the special then brings it to 90.
const PriceCase priceCases[] = {
    {"LowerCaseCodeMeansLevelA", "TBUS", dtQuote, -1, 0, "TPROD", "", 100, 40, 80},
    {"InstallerCostCodeBCostsLabourAtB", "TBUS", dtQuote, -1, 0, "TLAB", "TINST", 50, 20, 22},
    {"LabourWithoutInstallerAtCustomersLevel", "TPRIV", dtQuote, -1, 0, "TLAB", "", 50, 30, 33},
    {"Markup25OnSalesCost80", "TBUS", dtQuote, 0, 25, "TPROD", "", 100, 40, 80},
    {"Margin20OnSalesCost80", "TBUS", dtQuote, 1, 20, "TPROD", "", 100, 40, 80},
    {"Margin100FallsBackToBasePrice", "TBUS", dtQuote, 1, 100, "TPROD", "", 30, 40, 80},
    {"LevelPriceZeroFallsBackToBasePrice", "TBUS", dtQuote, -1, 0, "TZERO", "", 25, 5, 6},
    {"SpecialPercentOffTheCostPlusPrice", "TBUS", dtQuote, 0, 25, "TSALE", "", 90, 50, 80},
    {"SpecialPriceWithoutCostPlus", "TBUS", dtQuote, -1, 0, "TSALE", "", 70, 50, 80},
};

class LinePricing : public EngineTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(LinePricing, ItemEntryPricesAndCostsTheLine)
{
    const PriceCase &c = GetParam();
    newDocument(c.kind, cust(c.customer));
    // The terms are saved on the header before the line exists, because entering the item is what
    // prices it.
    if (c.costPlusType >= 0) {
        dm->EditHeader();
        dm->tblOE_[QStringLiteral("CostPlusType")].setAsInteger(c.costPlusType);
        dm->tblOE_[QStringLiteral("CostPlusPer")].setAsFloat(c.costPlusPer);
        dm->tblOE_[QStringLiteral("UseCostPlus")].setAsBoolean(true);
        dm->SaveHeader();
    }
    dm->AppendLine();
    dm->SetLineItem(QLatin1String(c.item));
    if (*c.installer)
        dm->SetLineInstaller(QLatin1String(c.installer));
    db::DataSet &line = dm->qryOEDet_;
    // With a quantity of one, the stored Extend checked below equals the unit price.
    line[QStringLiteral("QtyOrder")].setAsFloat(1);
    dm->PostLine();
    EXPECT_EQ(line[QStringLiteral("Price")].asMoney(), Money::fromDouble(c.price));
    EXPECT_EQ(line[QStringLiteral("Cost")].asMoney(), Money::fromDouble(c.cost));
    EXPECT_EQ(line[QStringLiteral("SalesCost")].asMoney(), Money::fromDouble(c.salesCost));
    EXPECT_EQ(line[QStringLiteral("OnSale")].asBoolean(), QLatin1String(c.item) == QLatin1String("TSALE"));
    // The line is stored whole.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Extend FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toDouble(),
              c.price);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePricing, ::testing::ValuesIn(priceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, PriceAndCostLevelsComeFromCustomerAndInstaller)
{
    newDocument(dtQuote, cust("TBUS"));
    EXPECT_EQ(dm->GetPriceLevel(), QLatin1Char('A'));
    // The level comes back in the case it is stored in, so code using it must accept 'b' as well
    // as 'B'. The product ignores the installer, and an installer not found leaves the customer's
    // level.
    EXPECT_EQ(dm->GetCostLevel(item("TLAB"), vend("TINST")), QLatin1Char('b'));
    EXPECT_EQ(dm->GetCostLevel(item("TPROD"), vend("TINST")), QLatin1Char('A'));
    EXPECT_EQ(dm->GetCostLevel(item("TLAB"), vend("NOSUCH")), QLatin1Char('A'));
}

struct PriceCheckCase {
    const char *name;
    TDocType kind;
    const char *typed;
    int refusal; // 0: accepted
};

// TPROD's base price 30 is the floor, and exactly 30 passes. -1 is under it too but gets the
// negative price's own number, so that check decides first.
const PriceCheckCase priceCheckCases[] = {
    {"UnderBasePriceOnQuoteRefused", dtQuote, "10", 6414},
    {"UnderBasePriceOnInvoiceRefused", dtInvoice, "10", 6414},
    {"UnderBasePriceOnCreditNoteAccepted", dtCreditNote, "10", 0},
    {"NegativePriceRefused", dtQuote, "-1", 6013},
    {"AtBasePriceAccepted", dtQuote, "30", 0},
};

class PriceCheck : public EngineTest, public ::testing::WithParamInterface<PriceCheckCase> {};

TEST_P(PriceCheck, TypedPriceIsCheckedAgainstTheFloor)
{
    const PriceCheckCase &c = GetParam();
    newDocument(c.kind, cust("TBUS"));
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TPROD"));
    try {
        dm->qryOEDet_[QStringLiteral("Price")].setText(QLatin1String(c.typed));
        // Reached when nothing was raised, so a missing refusal fails here instead of passing
        // silently.
        EXPECT_EQ(c.refusal, 0);
        EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), *Money::parse(QString::fromLatin1(c.typed)));
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), c.refusal);
        EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money(100)); // kept
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PriceCheck, ::testing::ValuesIn(priceCheckCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, RepricingToANewTotalScalesPricesDownToWholeCents)
{
    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10"));
    const Money oldTotal = headerMoney("TOTAL");
    ASSERT_EQ(oldTotal, Money(22)); // 20.00 and 10 % tax
    // The factor is 1.2345: 10.00 becomes 12.345 and is cut to 12.34, where rounding half up would
    // give 12.35.
    dm->RepriceToTotal(oldTotal, Money::fromDouble(22 * 1.2345));
    dm->qryOEDet_.first();
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money::fromDouble(12.34));
    dm->qryOEDet_.next();
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money::fromDouble(12.34));
    // 27.159 asked, 27.148 reached: less than a cent per unit is left alone.
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money::fromDouble(24.68));
}

TEST_F(EngineTest, RepricingGivesTheRestToTheDearestLine)
{
    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("20"));
    // The factor is 36 / 33. After the extra cent the lines sum to 32.72; another would pass the
    // 32.7272 wanted.
    dm->RepriceToTotal(headerMoney("TOTAL"), Money::fromDouble(36.00));
    // 30.00 ex. tax wanted 32.7272; the scaled prices give 10.90 and 21.81,
    // the dearer line takes the rest it can: 21.81 + 0.01.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM OEDet WHERE Number = :N AND Type = :T AND ListOrder = 2"),
                     doc()).toDouble(),
              21.82);
}

} // namespace
