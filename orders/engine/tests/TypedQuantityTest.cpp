// A line quantity typed anywhere (the lines grid, a cut, the split dialog)
// is read by one rule: kept to two decimals, or refused with the message
// that says why. Nothing typed is kept below what the line shows.

#include "EngineFixture.h"
#include "TypedQuantityCases.h"

#include "zarn/common/ZarnException.h"
#include "zarn/orders/OrderEntryDialogs.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

TEST_F(EngineTest, ATypedLineQuantityIsKeptToTwoDecimalsOrRefusedWithItsMessage)
{
    newDocument(dtOrder);
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TPROD")); // stock of its own: no negative quantity
    db::Field &qty = dm->qryOEDet_[QStringLiteral("QtyShip")];
    for (const TypedQuantityCase &c : kTypedQuantities) {
        SCOPED_TRACE(c.typed);
        qty.setAsFloat(7);
        const int refused = c.refused ? c.refused : (c.kept < 0 ? 6503 : 0);
        EXPECT_EQ(raised([&] { qty.setText(QLatin1String(c.typed)); }), refused);
        EXPECT_EQ(qty.asFloat(), refused ? 7.0 : c.kept);
    }
    // The line stores what it shows, and its amount follows.
    qty.setText(QStringLiteral("1.005"));
    dm->qryOEDet_[QStringLiteral("Price")].setText(QStringLiteral("100"));
    dm->PostLine();
    EXPECT_EQ(qty.displayText(), QStringLiteral("1.01"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT QtyShip FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toDouble(), 1.01);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Extend FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toDouble(), 101.0);

    // A cut of the line.
    dm->qryItemCuts_.append();
    db::Field &cut = dm->qryItemCuts_[QStringLiteral("Quantity")];
    for (const TypedQuantityCase &c : kTypedQuantities) {
        SCOPED_TRACE(std::string("cut ") + c.typed);
        cut.setAsFloat(0.5);
        EXPECT_EQ(raised([&] { cut.setText(QLatin1String(c.typed)); }), c.refused);
        EXPECT_EQ(cut.asFloat(), c.refused ? 0.5 : c.kept);
    }
    dm->qryItemCuts_.cancel();
}

// The split dialog reads its quantity by the same rule, then takes only
// what lies above 0 (6013) and within the line (6016).
TEST_F(EngineTest, TheSplitDialogReadsItsQuantityByTheLineRule)
{
    TfrmSplitQty form(Money(100), Money(100));
    for (const TypedQuantityCase &c : kTypedQuantities) {
        SCOPED_TRACE(c.typed);
        const int refused = c.refused ? c.refused : (c.kept <= 0 ? 6013 : 0);
        (*prompts)->clearRecords();
        if (refused)
            (*prompts)->addAnswers({QStringLiteral("ok")});
        form.setResult(0);
        form.edQty->setText(QLatin1String(c.typed));
        form.bbnOK->click();
        if (refused) {
            ASSERT_FALSE((*prompts)->records().isEmpty());
            EXPECT_EQ((*prompts)->records().last().number, refused);
            EXPECT_NE(form.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE((*prompts)->records().isEmpty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.GetQty(), Money::fromDouble(c.kept));
        }
    }
}
