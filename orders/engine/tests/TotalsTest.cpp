/*
 * Keys lines into documents through the fixture and compares the header's amounts, tax and margins
 * with expected figures. Tables of cases feed three parameterised tests: prices with and without
 * tax, margins, and the approval of a low margin. Separate tests cover a line's share of the
 * subtotal, a kit's components and a totals pass that fails midway. One test opens no document and
 * compares two ways of telling an item key.
 */
#include "EngineFixture.h"
#include "../NewInvSupport.h"

#include "zarn/common/ZarnException.h"
#include "zarn/orders/OrderDialogs.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

struct TotalsCase {
    const char *name;
    const char *customer; // TBUS prices exclude tax, TPRIV include it
    const char *typedPrice;
    double subTotal, tax;
};

// Both rows must reach the same header: 11 with 10 percent tax inside is 10 before tax, and three
// units give 30 plus 3, a total of 33.
const TotalsCase totalsCases[] = {
    {"TaxExclusiveLineAddsItsExtension", "TBUS", "10", 30, 3},
    {"TaxInclusiveLineGivesTheSame", "TPRIV", "11", 30, 3},
};

class DocumentTotals : public EngineTest, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(DocumentTotals, ThreeUnitsAtTenWithTenPercentTax)
{
    const TotalsCase &c = GetParam();
    newDocument(dtQuote, cust(c.customer));
    addLine(QStringLiteral("TLAB"), 3, QLatin1String(c.typedPrice));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money(10));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Rounding")].asMoney(), Money());
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money::fromDouble(c.subTotal));
    EXPECT_EQ(headerMoney("FEDTAX"), Money::fromDouble(c.tax));
    EXPECT_EQ(headerMoney("TOTAL"), Money::fromDouble(c.subTotal + c.tax));
    // Labour: its price is installation, its costs are not.
    EXPECT_EQ(headerMoney("INSTALL_P"), Money(30));
    EXPECT_EQ(headerMoney("INSTALL_TC"), Money());
}

// GoogleTest makes the case name part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentTotals, ::testing::ValuesIn(totalsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// On a tax-inclusive document the unit price shown with its tax is the one
// charged: a thousand units at 9.99 are 9,990.00, of which 9,081.82 before
// the tax, where the price before tax (9.0818, or 9.08 where prices are
// held to cents) times the quantity would not give it. The line's amount is
// its header's share, so the lines add up to the header; a tax-exclusive
// line stays price times quantity.
TEST_F(EngineTest, ALinesAmountBeforeTaxIsItsShareOfTheHeadersSubTotal)
{
    // Reads the line that is current at the moment of the call, so one lambda serves both
    // documents below.
    const auto priceTimesQty = [&] {
        return dm->qryOEDet_[QStringLiteral("Price")].asMoney().multipliedBy(1000).rounded(2);
    };
    newDocument(dtQuote, cust("TPRIV"));
    addLine(QStringLiteral("TLAB"), 1000, QStringLiteral("9.99"));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Extend")].asMoney(), *Money::parse(QStringLiteral("9081.82")));
    EXPECT_NE(priceTimesQty(), *Money::parse(QStringLiteral("9081.82")));
    // 9990 over 1.10 is 9081.818, kept as 9081.82; the tax is the remaining 908.18, which brings
    // the total back to exactly 9990.
    EXPECT_EQ(headerMoney("SUBTOTAL"), *Money::parse(QStringLiteral("9081.82")));
    EXPECT_EQ(headerMoney("TOTAL"), Money(9990));

    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1000, QStringLiteral("9.99"));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Extend")].asMoney(), priceTimesQty());
    EXPECT_EQ(headerMoney("SUBTOTAL"), priceTimesQty());
}

// A line's item is told its item's key by the key's text as RightJustify
// makes it, without making it: the same answer for every text and width.
TEST(ItemKeys, AKeyIsTheRightJustifiedTextExactly)
{
    // Blanks and tabs at either end, blanks inside, and texts shorter and longer than the widths
    // below; the longest has 17 letters against a width of 15.
    const char *const texts[] = {"", " ", "A", " A", "A ", "  A  ", "AB", "A B", "TLAB", "   TLAB", "ABCDE", "ABCDEF",
                                 " ABCDEF ", "ABCDEFGHIJKLMNOPQ", "\tA", "A\t"};
    for (const int len : {0, 1, 5, 6, 15}) {
        QStringList keys;
        for (const char *t : texts)
            keys << RightJustify(QLatin1String(t), len) << QLatin1String(t);
        // Near misses. At width 6 the second is a dash, four blanks and an A, so a comparison that
        // looked only at the end of the key would accept it.
        keys << QString(len, QLatin1Char('-')) << QStringLiteral("-    A").right(len);
        for (const char *t : texts)
            for (const QString &key : keys) {
                const QString s = QLatin1String(t);
                EXPECT_EQ(rightJustifiedAs(key, s, len), key == RightJustify(s, len))
                    << '"' << key.toStdString() << "\" \"" << t << "\" " << len;
            }
    }
}

TEST_F(EngineTest, AKitCountsItsScaledComponentsNotItsOwnPrice)
{
    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 2);
    // The kit keeps its own price of 999 on its line, but none of the totals below contains it.
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money(999));
    // Components: 4 of the part at 5.00 and 1 of the second part at 8.00.
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money(28));
    EXPECT_EQ(headerMoney("FEDTAX"), Money::fromDouble(2.8));
    EXPECT_EQ(headerMoney("COST"), Money(12));
    EXPECT_EQ(headerMoney("SALESCOST"), Money(17));
    // The kit line shows what one kit costs the customer.
    dm->qryOEDet_.refresh();
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("CalcPrice")].asMoney(), Money(14));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("ExtendCalc")].asMoney(), Money(28));
}

// margin and markup are percentages. A profit is measured against the subtotal: 100 less 60 is 40
// percent, with a markup of 40 over 60, or 66.6667. A loss is measured against the cost: 50 less
// 100 is -50 percent, not -100. A cost of 0 has a markup of 0, as there is nothing to divide by.
struct MarginCase {
    double subTotal, cost, margin, markup;
};

class SalesMargin : public EngineTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(SalesMargin, LossIsMeasuredAgainstTheCost)
{
    const MarginCase &c = GetParam();
    newDocument(dtQuote, cust("TBUS"));
    dm->EditHeader();
    dm->tblOE_[QStringLiteral("SUBTOTAL")].setAsMoney(Money::fromDouble(c.subTotal));
    dm->tblOE_[QStringLiteral("SALESCOST")].setAsMoney(Money::fromDouble(c.cost));
    EXPECT_EQ(headerMoney("SALESMARGIN"), Money::fromDouble(c.margin));
    EXPECT_EQ(headerMoney("SALESMARGIND"), Money::fromDouble(c.subTotal - c.cost));
    EXPECT_EQ(headerMoney("MARKUP"), Money::fromDouble(c.markup));
}

INSTANTIATE_TEST_SUITE_P(Cases, SalesMargin,
                         ::testing::Values(MarginCase{50, 100, -50, -50}, MarginCase{100, 60, 40, 66.6667},
                                           MarginCase{100, 100, 0, 0}, MarginCase{100, 0, 100, 0}));

TEST_F(EngineTest, AFailingTotalsPassStoresNothing)
{
    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("20"));
    dm->SaveHeader();
    ASSERT_EQ(headerMoney("SUBTOTAL"), Money(30));
    // Changes both stored lines behind the open document, so a completed pass gives 80 and the
    // header's old 30 shows that nothing was written.
    exec(QStringLiteral("UPDATE OEDet SET Price = 40, Extend = 40 WHERE Number = :N AND Type = :T"), doc());
    int visited = 0;
    // Throws at the second line, when the first has already been visited, so a pass that stored as
    // it went would be caught.
    dm->onTotalsLine = [&](db::DataSet &) {
        if (++visited == 2)
            throw std::runtime_error("line unreadable");
    };
    EXPECT_THROW(dm->RecalcTotals(), std::runtime_error);
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money(30));
    EXPECT_EQ(headerMoney("FEDTAX"), Money(3));
    // The hook refers to the local counter, and dm outlives this test body, so it must not stay
    // set.
    dm->onTotalsLine = nullptr;
    dm->RecalcTotals();
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money(80));
}

struct MinimumMarginCase {
    const char *name;
    TDocType kind;
    double approved; // < 0: none approved before
    double subTotal, salesCost;
    bool grant;
    bool asked, passes;
};

// The margin is the subtotal less the cost, over the subtotal, against a minimum of 20. A cost of
// 89 gives 11, below the approved 12, and asks; 87 gives 13 and passes although it is under 20.
// The credit note's -100 and -20 give 80, well above the minimum.
const MinimumMarginCase minimumMarginCases[] = {
    {"BelowTheApprovedMarginAsksAgain", dtQuote, 12, 100, 89, true, true, true},
    {"AboveTheApprovedMarginPassesUnasked", dtQuote, 12, 100, 87, true, false, true},
    {"NothingApprovedAsks", dtQuote, -1, 100, 87, true, true, true},
    {"AtTheMinimumPassesUnasked", dtQuote, -1, 100, 80, true, false, true},
    {"NegativeCreditNotePassesUnasked", dtCreditNote, -1, -100, -20, false, false, true},
    {"RefusedOverrideFails", dtQuote, -1, 100, 89, false, true, false},
};

class MinimumMargin : public EngineTest, public ::testing::WithParamInterface<MinimumMarginCase> {};

TEST_P(MinimumMargin, ApprovalIsAskedOnlyBelowTheLastApprovedMargin)
{
    const MinimumMarginCase &c = GetParam();
    setSys(QStringLiteral("INVMARGIN"), true);
    setSys(QStringLiteral("MININVMGN"), 20.0);
    newDocument(c.kind, cust("TBUS"));
    // The line only gives the document contents of the right sign; the subtotal and cost that are
    // judged are written over its figures further down.
    addLine(QStringLiteral("TLAB"), c.kind == dtCreditNote ? -1 : 1, QStringLiteral("60"));
    bool asked = false;
    Money askedApproved;
    OrderDialogAnswers().marginOverride = [&](QString &by, Money minimum, Money approved) {
        asked = true;
        askedApproved = approved;
        EXPECT_EQ(minimum, Money(20));
        by = QStringLiteral("Manager");
        return c.grant;
    };
    db::DataSet &oe = dm->tblOE_;
    if (c.approved >= 0)
        oe[QStringLiteral("MARGIN")].setAsFloat(c.approved);
    oe[QStringLiteral("SUBTOTAL")].setAsMoney(Money::fromDouble(c.subTotal));
    oe[QStringLiteral("SALESCOST")].setAsMoney(Money::fromDouble(c.salesCost));
    if (c.passes) {
        dm->SaveHeader();
    } else {
        try {
            dm->SaveHeader();
            // Records a failure without throwing, so the handler below sees only what SaveHeader
            // raised.
            ADD_FAILURE() << "saved";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6411);
        }
    }
    EXPECT_EQ(asked, c.asked);
    if (asked) {
        // With no earlier approval the dialog is handed -1, which keeps that apart from an
        // approved margin of 0.
        EXPECT_EQ(askedApproved, c.approved < 0 ? Money(-1) : Money::fromDouble(c.approved));
        if (c.grant) {
            EXPECT_EQ(oe[QStringLiteral("APPROVEDBY")].asString(), QStringLiteral("Manager"));
            // The granted margin replaces the earlier one: in the first case 12 becomes 11, the
            // new floor.
            EXPECT_DOUBLE_EQ(oe[QStringLiteral("MARGIN")].asFloat(), (c.subTotal - c.salesCost) / c.subTotal * 100);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MinimumMargin, ::testing::ValuesIn(minimumMarginCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
