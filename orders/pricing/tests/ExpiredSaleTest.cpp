// The expired-special dialog on the demo shop: reverting asks no password,
// every other option needs a manager, three wrong passwords fall back to the
// standard price, the percentage boxes' bounds, cost-plus pricing with a
// margin of 100, and a roll priced through its parent's special.

#include "zarn/orders/ExpiredSale.h"

#include "RaisedNumber.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OverrideGates.h"
#include "zarn/test/PasswordHash.h"
#include "zarn/test/ShopDataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;
using zarn::orders::test::raisedNumber;

namespace {

// The dereference needs text that parses, so it is meant for literals.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Holds one item whose three sets of figures all differ, so each result shows where it came from.
// The standard price is 100 with costs 50 and 55, the ended special has 80 with 40 and 44, and the
// line's current price is 85 with costs 30 and 33. The special is 20 percent below the standard in
// all three.
class ExpiredSale : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
        // The hash is of the password in capitals, while a test below types it in small letters.
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM, ACLEVEL, PASSWORD, InActive) "
                                    "VALUES ('ZMGR', 'Zelda Manager', '9', :P, :F)"),
                     {{"P", zarn::test::passwordHash(QStringLiteral("SECRET"))}, {"F", false}});
        con->execute(QStringLiteral("INSERT INTO CUST (ID, PRICE_CODE) VALUES ('ZC', 'B')"));
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE, PRICE_B, COST_B, BUFFCOST_B) "
                                    "VALUES ('ZSALE', 'Sale carpet', 0, 120, 100, 50, 55)"));
        // The roll has no B price and no costs of its own here, just a list price and a parent to
        // find the special through.
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE, PARENTITEM) "
                                    "VALUES ('ZROLL', 'Sale carpet roll', 1, 120, 'ZSALE')"));
        // The special ran from 30 to 7 days ago. The dialogs' sale date of 20 days ago falls
        // inside it, and today falls after it.
        con->execute(QStringLiteral("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_B, PER_B, COST_B, BUFF_B, "
                                    "PricesAsValue, CostsAsValue, BuffsAsValue) VALUES ('ZSALE', :S, :E, 'Spring', 80, "
                                    "20, 40, 44, :F, :F, :F)"),
                     {{"S", today.addDays(-30)}, {"E", today.addDays(-7)}, {"F", false}});
        // The count of tries is shared by the whole process, so it is cleared before and after
        // each test. Otherwise one test's wrong passwords would count in the next.
        TOverrideTries::instance().Reset();
    }
    void TearDown() override
    {
        TOverrideTries::instance().Reset();
        sys.reset();
        prompts.reset();
    }
    // Sets all the dialog's values but leaves Prepare to the caller, because the cost-plus
    // settings must go in before it.
    std::unique_ptr<TfrmExpiredSale> dialog(const char *item = "ZSALE")
    {
        auto d = std::make_unique<TfrmExpiredSale>(con);
        d->SetCustomerID(QStringLiteral("ZC"));
        d->SetSaleDate(today.addDays(-20));
        d->SetItemID(QString::fromLatin1(item));
        d->SetTrueCost(m("30"));
        d->SetBuffCost(m("33"));
        d->SetPrice(m("85"));
        return d;
    }
    QList<int> shown() { return zarn::orders::test::shownNumbers(**prompts); }
    int logRows(bool granted)
    {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM OverrideLog WHERE Kind = 'S' AND Granted = :G"), {{"G", granted}})
            .toInt();
    }

    // Fixed once per test, so the special's dates and the dialog's sale date are counted from the
    // same day.
    const QDate today = QDate::currentDate();
    zarn::test::ShopDataset ds;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
};

TEST_F(ExpiredSale, RevertIsChosenFirstAndAsksNoPassword)
{
    auto d = dialog();
    d->Prepare();
    EXPECT_EQ(d->Option(), TfrmExpiredSale::Revert);
    EXPECT_FALSE(d->overrideBox()->isVisibleTo(d.get()));
    EXPECT_TRUE(d->okButton()->isEnabled());
    // The message takes the special's price, its percentage and its buffered cost.
    EXPECT_EQ(d->OptionText(TfrmExpiredSale::KeepSpecial), FormatZarnMessage(5287, {"80.00", "20.00", "44.00"}));
    // The cost named here is the item's 55, not the 33 handed to the dialog.
    EXPECT_EQ(d->OptionText(TfrmExpiredSale::KeepCurrent), QStringLiteral("Keep Current of - Price : 85.00 Cost : 55.00"));
    d->OkClicked();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->NewPrice(), m("100"));
    EXPECT_EQ(d->NewTrueCost(), m("50"));
    EXPECT_EQ(d->NewBufferedCost(), m("55"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(logRows(true) + logRows(false), 0);
}

// Until a manager has signed, OK is disabled and closing the dialog has no effect, so the choice
// cannot be dodged. The successful override leaves one granted row in the log.
TEST_F(ExpiredSale, KeepingTheSpecialNeedsAManagerInAnyLetterCase)
{
    auto d = dialog();
    d->Prepare();
    d->SelectOption(TfrmExpiredSale::KeepSpecial);
    EXPECT_TRUE(d->overrideBox()->isVisibleTo(d.get()));
    EXPECT_FALSE(d->newSpecialBox()->isVisibleTo(d.get()));
    EXPECT_FALSE(d->okButton()->isEnabled());
    d->reject();
    EXPECT_EQ(d->result(), 0) << "not closed without an override";
    ASSERT_TRUE(d->selectKey(QStringLiteral("zmgr")));
    d->password()->setText(QStringLiteral("secret"));
    ASSERT_TRUE(d->okButton()->isEnabled());
    d->OkClicked();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(d->Authorised());
    EXPECT_EQ(d->NewPrice(), m("80"));
    EXPECT_EQ(d->NewTrueCost(), m("40"));
    EXPECT_EQ(d->NewBufferedCost(), m("44"));
    EXPECT_EQ(logRows(true), 1);
}

TEST_F(ExpiredSale, ThreeWrongPasswordsRestoreTheStandardPrice)
{
    (*prompts)->addAnswers({"ok", "ok", "ok", "ok"});
    auto d = dialog();
    d->Prepare();
    d->SelectOption(TfrmExpiredSale::KeepCurrent);
    EXPECT_EQ(d->NewPrice(), m("85"));
    d->selectKey(QStringLiteral("ZMGR"));
    // Each failure shows 6416 and empties the password box. The third also shows 5290 and closes
    // the dialog as accepted, with the standard 100, 50 and 55 in place of the chosen current
    // price. That makes four messages, hence the four scripted answers, but just one refused row
    // in the log.
    for (int i = 0; i < 3; ++i) {
        d->password()->setText(QStringLiteral("wrong"));
        d->OkClicked();
        EXPECT_TRUE(d->password()->text().isEmpty());
    }
    EXPECT_EQ(shown(), (QList<int>{6416, 6416, 6416, 5290}));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->NewPrice(), m("100"));
    EXPECT_EQ(d->NewTrueCost(), m("50"));
    EXPECT_EQ(d->NewBufferedCost(), m("55"));
    EXPECT_EQ(logRows(false), 1);
}

TEST_F(ExpiredSale, TheNewSpecialsBoxesKeepTheirBounds)
{
    auto d = dialog();
    d->Prepare();
    d->SelectOption(TfrmExpiredSale::NewSpecial);
    EXPECT_TRUE(d->newSpecialBox()->isVisibleTo(d.get()));
    EXPECT_EQ(d->percentBox(TfrmExpiredSale::PriceBox)->text(), "20.00");
    // A percentage must be above 0 and at most 100. Too low, too high, not a number and blank each
    // have their own message.
    const struct {
        const char *text;
        int number;
    } refused[] = {{"0", 6013}, {"100.5", 6014}, {"abc", 6097}, {" ", 6098}};
    for (const auto &r : refused)
        EXPECT_EQ(raisedNumber([&] { d->PercentEntered(TfrmExpiredSale::PriceBox, QString::fromLatin1(r.text)); }), r.number)
            << r.text;
    // The upper bound itself is allowed and brings the price down to zero.
    d->PercentEntered(TfrmExpiredSale::PriceBox, QStringLiteral("100"));
    EXPECT_EQ(d->NewPrice(), Money());
    EXPECT_EQ(d->valueBox(TfrmExpiredSale::PriceBox)->text(), "0.00");
    // 10 percent off the standard true cost of 50 gives 45.
    d->PercentEntered(TfrmExpiredSale::TrueCostBox, QStringLiteral("10"));
    EXPECT_EQ(d->NewTrueCost(), m("45"));
    EXPECT_EQ(raisedNumber([&] { d->ValueEntered(TfrmExpiredSale::BuffCostBox, QStringLiteral("-1")); }), 6013);
    EXPECT_EQ(raisedNumber([&] { d->ValueEntered(TfrmExpiredSale::BuffCostBox, QStringLiteral("x")); }), 6087);
    // The boxes work in both directions: a value of 44 against the standard 55 is 11 less, which
    // fills in 20 percent.
    d->ValueEntered(TfrmExpiredSale::BuffCostBox, QStringLiteral("44"));
    EXPECT_EQ(d->percentBox(TfrmExpiredSale::BuffCostBox)->text(), "20.00");
    EXPECT_EQ(d->NewBufferedCost(), m("44"));
}

// Type 0 adds a percentage to the buffered cost: 55 × 1.10 = 60.50. Type 1 takes it as a margin on
// the price: 55 / (1 - 0.50) = 110. A margin of 100 would divide by zero, and it gives the list
// price of 120, as does the unknown type 7.
TEST_F(ExpiredSale, CostPlusPricingAndItsMarginOfAHundred)
{
    const struct {
        int type;
        const char *per;
        const char *price;
    } cases[] = {{0, "10", "60.50"}, {1, "50", "110.00"}, {1, "100", "120.00"}, {7, "10", "120.00"}};
    for (const auto &c : cases) {
        auto d = dialog();
        d->SetUseCostPlus(true);
        d->SetCostPlusType(c.type);
        d->SetCostPlusPer(m(c.per));
        d->Prepare();
        EXPECT_EQ(d->StdPrice(), m(c.price)) << c.type << " " << c.per;
    }
}

// The price of 80 and the 20 percent come from the parent's special. The costs stay the 30 and 33
// set on the dialog, not the special's 40 and 44, and the true cost box is hidden.
TEST_F(ExpiredSale, ARollFindsItsParentsSpecialAndKeepsItsOwnCosts)
{
    auto d = dialog("ZROLL");
    d->Prepare();
    EXPECT_FALSE(d->valueBox(TfrmExpiredSale::TrueCostBox)->isVisibleTo(d.get()));
    EXPECT_EQ(d->OptionText(TfrmExpiredSale::KeepSpecial), FormatZarnMessage(5287, {"80.00", "20.00", "33.00"}));
    d->SelectOption(TfrmExpiredSale::KeepSpecial);
    EXPECT_EQ(d->NewPrice(), m("80"));
    EXPECT_EQ(d->NewTrueCost(), m("30"));
    EXPECT_EQ(d->NewBufferedCost(), m("33"));
}

// With just the customer and the item set, Prepare refuses to run. Unknown ids are refused
// earlier, by the setters themselves.
TEST_F(ExpiredSale, NothingIsShownWithoutItsValues)
{
    TfrmExpiredSale d(con);
    d.SetCustomerID(QStringLiteral("ZC"));
    d.SetItemID(QStringLiteral("ZSALE"));
    EXPECT_THROW(d.Prepare(), EZarnException);
    EXPECT_EQ(raisedNumber([&] { d.SetCustomerID(QStringLiteral("NOPE")); }), 6006);
    EXPECT_EQ(raisedNumber([&] { d.SetItemID(QStringLiteral("NOPE")); }), 6006);
}

TEST_F(ExpiredSale, TheDemoQuotesEndedSpecialOffersTheStandardPrice)
{
    // Customer, date, item and price are taken from a demo quote line marked as on sale, so the
    // expected figures depend on the demo data.
    db::Query q(con, QStringLiteral("SELECT D.Item, D.SaleDate, D.Price, D.Cost, D.SalesCost, O.ID FROM OEDet D JOIN OE O ON "
                                    "O.NUMBER = D.Number AND O.TYPE = D.Type WHERE D.Type = 'Q' AND D.OnSale = :T AND D.Item LIKE '%ASPEN-OAT'"));
    q.setParam(QStringLiteral("T"), true);
    q.open();
    ASSERT_FALSE(q.isEmpty());
    TfrmExpiredSale d(con);
    d.SetCustomerID(q[QStringLiteral("ID")].asString());
    d.SetSaleDate(q[QStringLiteral("SaleDate")].asDate());
    d.SetItemID(q[QStringLiteral("Item")].asString());
    d.SetPrice(q[QStringLiteral("Price")].asMoney());
    d.Prepare();
    EXPECT_EQ(d.StdPrice(), m("149"));
    // 129 against the standard 149 is 20 less, or 13.42 percent.
    EXPECT_EQ(d.OptionText(TfrmExpiredSale::KeepSpecial), FormatZarnMessage(5287, {"129.00", "13.42", "78.75"}));
}

} // namespace
