// The what-if pricing model on hand-made lines: typed prices on a
// tax-inclusive document, margin and markup entry, the change box's rules,
// the selling-price target with its left-over cents, kits that never change.

#include "zarn/orders/WhatIfModel.h"

#include "zarn/base/KvoUtil.h"
#include "RaisedNumber.h"
#include "zarn/common/ZarnException.h"

#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;
using zarn::orders::test::raisedNumber;

namespace {

// Amounts are given as text to keep them exact decimals. The parse result is used unchecked, so
// the text must be a valid number.
Money M(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Builds an ordinary quote line with its extension worked out and both cost fields equal. Margin
// and markup are left unset, as the model works them out. A tax code also marks the tax as found;
// without one the rate plays no part in these tests.
TWhatIfLine Line(const char *item, const char *qty, const char *price, const char *cost, const char *tax = "",
                 const char *rate = "0")
{
    TWhatIfLine l;
    l.type = QStringLiteral("Q");
    l.item = QString::fromLatin1(item);
    l.itemType = 0;
    l.qtyOrder = M(qty);
    l.price = M(price);
    l.extend = zarn::RoundTo2DP(db::heldProduct(M(qty), M(price)));
    l.cost = l.salesCost = M(cost);
    l.taxable = QString::fromLatin1(tax);
    l.taxFound = !l.taxable.isEmpty();
    l.rate = M(rate);
    return l;
}

// A kit line whose own price and cost are zero; its value comes from its component.
TWhatIfLine Kit()
{
    TWhatIfLine k = Line("KIT", "2", "0", "0");
    k.itemType = 6;
    k.recordNo = 5;
    TWhatIfComponent c;
    c.item = QStringLiteral("PART");
    // Four parts for two kits are two per kit, so at 5 each the kit price comes to 10.
    c.qtyOrder = M("4");
    c.price = M("5");
    c.cost = c.salesCost = M("3");
    k.components.push_back(c);
    return k;
}

// The document type and the tax setting are assigned before Load, so they are in place when it
// works out the totals. The summary handed over is empty; what the tests read afterwards was
// calculated from the lines.
TWhatIfModel Model(std::vector<TWhatIfLine> lines, bool taxInclusive = false)
{
    TWhatIfModel m;
    m.docType = QStringLiteral("Q");
    m.taxInclusive = taxInclusive;
    m.Load(std::move(lines), TWhatIfSummary());
    return m;
}

} // namespace

TEST(WhatIfModel, TypedPriceReproducesTheShownPrice)
{
    struct Case { bool incl; const char *typed, *price, *rounding, *shown; };
    // At 10 % tax, 109.99 / 1.1 gives a price of 99.99, which with tax comes to 109.989. The
    // rounding of -0.0010 holds the difference, so the shown price is again exactly what was
    // typed. The last case has no tax included and is simply rounded to cents.
    const Case cases[] = {
        {true, "110.00", "100.0000", "0.0000", "110.0000"},
        {true, "109.99", "99.9900", "-0.0010", "109.9900"},
        {false, "12.345", "12.3500", "0.0000", "12.3500"},
    };
    for (const Case &c : cases) {
        TWhatIfModel m = Model({Line("A", "1", "50", "40", "G", "10")}, c.incl);
        EXPECT_FALSE(m.edited());
        ASSERT_TRUE(m.EnterPrice(0, QString::fromLatin1(c.typed)));
        const TWhatIfLine &l = m.lines()[0];
        EXPECT_EQ(l.price.toString(4), c.price) << c.typed;
        EXPECT_EQ(l.rounding.toString(4), c.rounding) << c.typed;
        EXPECT_EQ(m.ShownPrice(0).toString(4), c.shown) << c.typed;
        EXPECT_TRUE(m.edited());
    }
    // The tax-inclusive 110.00 gives a subtotal of 100 and tax of 10.
    TWhatIfModel m = Model({Line("A", "1", "50", "40", "G", "10")}, true);
    m.EnterPrice(0, QStringLiteral("110.00"));
    EXPECT_EQ(m.summary().subTotal.toString(), "100.00");
    EXPECT_EQ(m.summary().gst.toString(), "10.00");
    EXPECT_EQ(m.summary().total().toString(), "110.00");
}

TEST(WhatIfModel, MarginAndMarkupEntry)
{
    TWhatIfModel m = Model({Line("A", "2", "15", "10")});
    EXPECT_EQ(raisedNumber([&] { m.EnterPrice(0, QStringLiteral("abc")); }), 6097);
    EZarnException caught(0);
    // A margin of 100 % has no price, since cost / (1 - 1) would divide by zero. The refused value
    // travels in the exception as its first argument.
    EXPECT_EQ(raisedNumber([&] { m.EnterMargin(0, QStringLiteral("100")); }, &caught), 6014);
    EXPECT_EQ(caught.args().value(0).toInt(), 100);
    EXPECT_EQ(m.lines()[0].price.toString(4), "15.0000");  // refused values leave the line
    // Price = 10 / (1 - 0.50) = 20. The profit of 10 is then 50 % of the price and 100 % of the
    // cost, and two units extend to 40.
    m.EnterMargin(0, QStringLiteral("50"));
    EXPECT_EQ(m.lines()[0].price.toString(4), "20.0000");
    EXPECT_EQ(m.lines()[0].margin.toString(4), "50.0000");
    EXPECT_EQ(m.lines()[0].markup.toString(4), "100.0000");
    EXPECT_EQ(m.lines()[0].extend.toString(), "40.00");
    EXPECT_EQ(m.summary().subTotal.toString(), "40.00");
    // 10 x (1 + 2.50) = 35.
    m.EnterMarkup(0, QStringLiteral("250"));  // no upper bound on a typed markup
    EXPECT_EQ(m.lines()[0].price.toString(4), "35.0000");
    m.moneyMode = true;
    // In money mode the entry is an amount per unit and not a percentage: 10 + 5 = 15.
    m.EnterMargin(0, QStringLiteral("5"));
    EXPECT_EQ(m.lines()[0].price.toString(4), "15.0000");
    EXPECT_EQ(m.ShownMargin(0).toString(4), "5.0000");
}

TEST(WhatIfModel, TargetRules)
{
    struct Case { TWhatIfMode mode; const char *value; bool money, credit; int message; };
    // A message of 0 means that nothing is raised. The cases sit on the limits: a markup of 100
    // passes and 100.01 does not, and a margin of 100 is refused as a percentage but accepted as
    // money. Zero is allowed for the cost margin though refused for the overall one, and a credit
    // note turns the sign of a selling price round.
    const Case cases[] = {
        {TWhatIfMode::SellingPrice, "10", false, false, 0},
        {TWhatIfMode::SellingPrice, "0", false, false, 6013},
        {TWhatIfMode::SellingPrice, "10", false, true, 6014},
        {TWhatIfMode::SellingPrice, "-10", false, true, 0},
        {TWhatIfMode::OverallMargin, "0", false, false, 6013},
        {TWhatIfMode::OverallMargin, "100", false, false, 6014},
        {TWhatIfMode::OverallMargin, "100", true, false, 0},
        {TWhatIfMode::CostMargin, "0", false, false, 0},
        {TWhatIfMode::CostMarkup, "100", false, false, 0},
        {TWhatIfMode::CostMarkup, "100.01", false, false, 6014},
        {TWhatIfMode::OverallMarkup, "-1", false, false, 6013},
    };
    for (const Case &c : cases)
        EXPECT_EQ(raisedNumber([&] { TWhatIfModel::CheckTarget(c.mode, M(c.value), c.money, c.credit); }), c.message)
            << int(c.mode) << " " << c.value;
}

TEST(WhatIfModel, SellingPriceLeavesFixedLinesAndKitsAndPlacesTheCents)
{
    TWhatIfLine fixed = Line("F", "1", "7", "1");
    fixed.fixed = true;
    TWhatIfModel m = Model({Line("A", "3", "10", "6"), Line("B", "1", "20", "12"), fixed, Kit()});
    EXPECT_EQ(m.lines()[3].kitPrice.toString(4), "10.0000");
    // The helper does not set this flag; the model fixes a kit by itself.
    EXPECT_TRUE(m.lines()[3].fixed);
    EXPECT_EQ(m.summary().subTotal.toString(), "77.00");  // 30 + 20 + 7 + kit 2 x 10
    // The fixed line and the kit keep their 27, so 60.01 has to come from lines worth 50, which
    // gives the factor 1.2002.
    ASSERT_TRUE(m.ApplySellingPrice(M("87.01")));
    // Scaled by 1.2002: 12.00 and 24.00; the cent does not fit line A (3 units) and lands on B.
    EXPECT_EQ(m.lines()[0].price.toString(), "12.00");
    EXPECT_EQ(m.lines()[1].price.toString(), "24.01");
    EXPECT_EQ(m.lines()[2].price.toString(), "7.00");
    // The kit line's own price stays zero; its price per kit is held apart, in kitPrice.
    EXPECT_EQ(m.lines()[3].price.toString(), "0.00");
    EXPECT_EQ(m.lines()[3].kitPrice.toString(), "10.00");
    EXPECT_EQ(m.summary().total().toString(), "87.01");
    // A kit refuses every edit.
    EXPECT_FALSE(m.EnterPrice(3, QStringLiteral("99")));
    EXPECT_FALSE(m.DeleteLine(3));
}

TEST(WhatIfModel, ModesThatChangeNothing)
{
    TWhatIfLine a = Line("A", "1", "10", "5");
    a.fixed = true;
    TWhatIfModel m = Model({a});
    // With the only line fixed there is nothing to scale, so each overall mode reports false and
    // leaves the price alone.
    EXPECT_FALSE(m.ApplySellingPrice(M("20")));
    EXPECT_FALSE(m.ApplyOverallMargin(M("20")));
    EXPECT_FALSE(m.ApplyOverallMarkup(M("20")));
    EXPECT_EQ(m.lines()[0].price.toString(), "10.00");
    // Price equals cost here, so there is no profit and both figures are plain zero.
    TWhatIfModel even = Model({Line("A", "1", "10", "10")});
    EXPECT_EQ(even.summary().markup().toString(), "0.00");
    EXPECT_EQ(even.summary().margin().toString(), "0.00");
}

TEST(WhatIfModel, CostAndOverallModes)
{
    TWhatIfModel m = Model({Line("A", "2", "10", "8"), Line("B", "1", "30", "20")});
    // Each line is priced from its own cost: 8 / 0.8 = 10 and 20 / 0.8 = 25. The markup after it
    // works the same way, with 8 x 1.5 = 12 and 20 x 1.5 = 30.
    m.ApplyCostMargin(M("20"));
    EXPECT_EQ(m.lines()[0].price.toString(), "10.00");
    EXPECT_EQ(m.lines()[1].price.toString(), "25.00");
    m.ApplyCostMarkup(M("50"));
    EXPECT_EQ(m.lines()[0].price.toString(), "12.00");
    EXPECT_EQ(m.lines()[1].price.toString(), "30.00");
    // Overall markup in percent mode works on unit sums: cost 28, target 42.
    ASSERT_TRUE(m.ApplyOverallMarkup(M("50")));
    EXPECT_EQ(m.summary().price.toString(), "42.00");
    // Overall margin 25 % on extended cost 36: target 48, factor 48 / 54
    // held as 0.8889, so the lines come to 21.34 + 26.67.
    ASSERT_TRUE(m.ApplyOverallMargin(M("25")));
    EXPECT_EQ(m.lines()[0].price.toString(), "10.67");
    // The target was 48.00. This mode keeps the extra cent from rounding, whereas the
    // selling-price target places its left-over cents to meet the total exactly.
    EXPECT_EQ(m.summary().sumPrice.toString(), "48.01");
    // Deleting a line takes it out of the totals.
    Money before = m.summary().subTotal;
    // Taken by value, because the line is gone from the model after the delete.
    Money ext = m.lines()[1].ext;
    ASSERT_TRUE(m.DeleteLine(1));
    EXPECT_EQ(m.summary().subTotal, before - ext);
}
