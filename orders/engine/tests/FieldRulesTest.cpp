/*
 * Runs the rules the document data module applies when a field is set or a row is posted. A test
 * makes a document with newDocument, adds a line, changes fields and then compares message
 * numbers, stored values and shown text. Line quantities and prices come first, then the cuts that
 * divide a line, then areas and who may delete them.
 */
#include "EngineFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/orders/OrderDialogs.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {


} // namespace

TEST_F(EngineTest, DisplayFactorScalesTypedAndShownQuantities)
{
    newDocument(dtQuote, cust("TBUS"));
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TLAB"));
    db::DataSet &line = dm->qryOEDet_;
    // The factor goes in before the quantity is typed: 4 is stored as 4 times 2.5 = 10, and the
    // display divides by 2.5 to show 4 again.
    line[QStringLiteral("DspFactor")].setAsFloat(2.5);
    line[QStringLiteral("QtyOrder")].setText(QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(line[QStringLiteral("QtyOrder")].asFloat(), 10.0);
    EXPECT_EQ(line[QStringLiteral("QtyOrder")].displayText().toDouble(), 4.0);
    EXPECT_EQ(raised([&] { line[QStringLiteral("QtyOrder")].setText(QStringLiteral("four")); }), 6097);
}

struct InclusivePriceCase {
    const char *typed;
    double price, rounding;
};

class InclusivePrice : public EngineTest, public ::testing::WithParamInterface<InclusivePriceCase> {};

TEST_P(InclusivePrice, TypedPriceIncludesTaxOnInclusiveDocuments)
{
    const InclusivePriceCase &c = GetParam();
    newDocument(dtQuote, cust("TPRIV"));
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TINC"));
    db::DataSet &line = dm->qryOEDet_;
    line[QStringLiteral("Price")].setText(QLatin1String(c.typed));
    EXPECT_EQ(line[QStringLiteral("Price")].asMoney(), Money::fromDouble(c.price));
    EXPECT_EQ(line[QStringLiteral("Rounding")].asMoney(), Money::fromDouble(c.rounding));
    // Shown again as typed.
    EXPECT_EQ(line[QStringLiteral("Price")].displayText().toDouble(), QString::fromLatin1(c.typed).toDouble());
}

// The cases imply a tax of 15%. 11.50 / 1.15 is exactly 10.00, so no rounding is kept. 10.00 /
// 1.15 is 8.6957, stored as 8.70; with tax that makes 10.005, and the 0.005 over is kept so that
// 10.00 can be shown again.
INSTANTIATE_TEST_SUITE_P(Cases, InclusivePrice,
                         ::testing::Values(InclusivePriceCase{"11.50", 10.00, 0}, InclusivePriceCase{"10.00", 8.70, 0.005}));

// `refusal` is the message number expected, 0 when the quantity is taken. `name` ends up in the
// test's name, so it must be unique and without spaces.
struct QuantityCase {
    const char *name;
    TDocType kind;
    const char *item;
    double qty;
    int refusal;
};

// The sign allowed depends on kind and item together: an inventory item must not be positive on a
// credit note nor negative on an invoice or quote, while labour may be negative on an invoice.
const QuantityCase quantityCases[] = {
    {"CreditNoteOfInventoryItemPositiveRefused", dtCreditNote, "TPROD", 2, 6502},
    {"CreditNoteOfInventoryItemNegativeAccepted", dtCreditNote, "TPROD", -2, 0},
    {"InvoiceOfInventoryItemNegativeRefused", dtInvoice, "TPROD", -2, 6503},
    {"InvoiceOfLabourNegativeAccepted", dtInvoice, "TLAB", -2, 0},
    {"QuoteOfInventoryItemNegativeRefused", dtQuote, "TPROD", -2, 6503},
};

class LineQuantity : public EngineTest, public ::testing::WithParamInterface<QuantityCase> {};

TEST_P(LineQuantity, QuantitiesAreCheckedByKindAndItem)
{
    const QuantityCase &c = GetParam();
    newDocument(c.kind, cust("TBUS"));
    dm->AppendLine();
    dm->SetLineItem(QLatin1String(c.item));
    const QString field = CountsQtyShip(c.kind) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder");
    EXPECT_EQ(raised([&] { dm->qryOEDet_[field].setAsFloat(c.qty); }), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineQuantity, ::testing::ValuesIn(quantityCases),
                         [](const auto &info) { return std::string(info.param.name); });

class CutTest : public EngineTest {
protected:
    // A quote line of 10 with cuts of the given sizes.
    void lineWithCuts(std::initializer_list<double> sizes)
    {
        // The sizes may reach 10 only with the last one, since an append after that throws.
        newDocument(dtQuote, cust("TBUS"));
        addLine(QStringLiteral("TPROD"), 10);
        for (double size : sizes) {
            dm->qryItemCuts_.append();
            dm->qryItemCuts_[QStringLiteral("Quantity")].setAsFloat(size);
            dm->qryItemCuts_.post();
        }
    }
    int cuts() { return scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND Type = :T"), doc()).toInt(); }
};

TEST_F(CutTest, NoCutIsAddedOnceTheCutsMakeUpTheLine)
{
    lineWithCuts({4, 6});
    EXPECT_EQ(editor.cutTotalText.toDouble(), 10.0);
    // 4 + 6 = 10 leaves nothing to cut, so the append itself is stopped, before there is a row to
    // fill in.
    EXPECT_THROW(dm->qryItemCuts_.append(), db::SilentAbort);
    EXPECT_EQ(cuts(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LocnDesc FROM ItemCuts WHERE Quantity = 4 AND Number = :N AND Type = :T"), doc()).toString(), QStringLiteral("Unassigned"));
}

TEST_F(CutTest, AZeroCutTakesTheRestWhenTheUserAgrees)
{
    lineWithCuts({4});
    (*prompts)->addAnswers({QStringLiteral("yes")});
    // The quantity is left unset: the post asks 5247, takes the yes queued above and stores 10 - 4
    // = 6.
    dm->qryItemCuts_.append();
    dm->qryItemCuts_.post();
    EXPECT_EQ((*prompts)->records().last().number, 5247);
    EXPECT_DOUBLE_EQ(dm->qryItemCuts_[QStringLiteral("Quantity")].asFloat(), 6.0);
    EXPECT_EQ(cuts(), 2);
}

TEST_F(CutTest, CutsOverTheLineAreRefusedAndDuplicatesAreMadeOnRequest)
{
    lineWithCuts({4});
    // 4 + 7 = 11 exceeds the line's 10. The refused row stays in edit until it is cancelled.
    dm->qryItemCuts_.append();
    dm->qryItemCuts_[QStringLiteral("Quantity")].setAsFloat(7);
    EXPECT_EQ(raised([&] { dm->qryItemCuts_.post(); }), 6413);
    dm->qryItemCuts_.cancel();
    // The answer counts the posted row too. After 4 and 2, the rest offered is 10 - 6 = 4;
    // answering 3 gives three cuts of 2, and 4 + 3 times 2 = 10.
    OrderDialogAnswers().duplicateCuts = [](Money rest, Money qty) {
        EXPECT_EQ(qty, Money(2));
        EXPECT_EQ(rest, Money(4));
        return 3;
    };
    dm->qryItemCuts_.append();
    dm->qryItemCuts_[QStringLiteral("Quantity")].setAsFloat(2);
    dm->qryItemCuts_.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Quantity = 2 AND Number = :N AND Type = :T"), doc()).toInt(), 3);
    EXPECT_EQ(editor.cutTotalText.toDouble(), 10.0);
}

TEST_F(CutTest, ALineIsNotSavedWhenItsCutsDoNotMakeItUp)
{
    lineWithCuts({4});
    dm->qryOEDet_.edit();
    // Setting 9 is accepted although the cuts make up only 4; the mismatch is refused when the
    // line is posted, and the focus goes to the quantity.
    dm->qryOEDet_[QStringLiteral("QtyOrder")].setAsFloat(9);
    EXPECT_EQ(raised([&] { dm->PostLine(); }), 6409);
    EXPECT_EQ(editor.focusedLineColumn, QStringLiteral("QtyOrder"));
}

TEST_F(EngineTest, AreaZeroStaysAndOtherAreasHandTheirDocumentsToIt)
{
    newDocument(dtQuote, cust("TBUS"));
    db::Table &areas = dm->tblArea_;
    areas.refresh();
    ASSERT_TRUE(areas.locate(QStringLiteral("CODE"), {0.0}));
    EXPECT_EQ(areas[QStringLiteral("DESC")].asString(), QStringLiteral("UnAssigned"));
    areas.append();
    areas[QStringLiteral("DESC")].setAsString(QStringLiteral("Kitchen"));
    areas.post();
    // The test sets only the description, so the code read here was given by the data module.
    const double kitchen = areas[QStringLiteral("CODE")].asFloat();
    EXPECT_GT(kitchen, 0);
    exec(QStringLiteral("UPDATE OE SET AREA = :A WHERE NUMBER = :N AND TYPE = :T"), doc({{QStringLiteral("A"), kitchen}}));

    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("yes")});
    ASSERT_TRUE(areas.locate(QStringLiteral("CODE"), {0.0}));
    EXPECT_EQ(raised([&] { areas.deleteRecord(); }), 5260);
    ASSERT_TRUE(areas.locate(QStringLiteral("CODE"), {kitchen}));
    // The document pointing at the deleted area is moved to area 0 rather than left with a code
    // that has no row.
    areas.deleteRecord();
    EXPECT_EQ(scalar(QStringLiteral("SELECT AREA FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toDouble(), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEArea WHERE CODE = :K"), {{QStringLiteral("K"), kitchen}}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEArea WHERE CODE = 0")).toInt(), 1);

    // The level is changed on the main window with the modules already open, so the delete has to
    // look at it afresh.
    mainWindow.accessLevel = QLatin1Char('5');
    EXPECT_EQ(raised([&] { areas.deleteRecord(); }), 6311);
}
