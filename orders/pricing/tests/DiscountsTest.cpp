// Document discounts on a quote of the demo shop: four-decimal discounted
// prices committed in one go, the bounds of a typed discount, tax-inclusive
// amounts and kits shown through their components; the Margin button only
// above access level 2, margins on true or sales cost as the main window says.

#include "zarn/orders/Discounts.h"
#include "zarn/orders/NewInvItemPicture.h"

#include "RaisedNumber.h"
#include "TestUserContext.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;
using zarn::orders::test::raisedNumber;
using zarn::orders::test::TTestUserContext;

namespace {

// Works on a private quote, number Z901 with two leading spaces, whose lines each test writes
// itself. The spaces are part of the key, so every query and every form must spell them the same
// way.
class Discounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripted prompter is in place before any form exists, so questions are answered from
        // the script.
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
        // A 15 percent rate, a kit (type 6) and a plain item (type 0) under ids of their own, so
        // that the tests on Z901 do not lean on the demo shop's items.
        con->execute(QStringLiteral("INSERT INTO GSTRates (ID, RATE) VALUES ('Z15', 15)"));
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE) VALUES ('ZKIT', 6)"));
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE) VALUES ('ZPART', 0)"));
    }
    void document(bool taxIncl)
    {
        con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, TAXINCL, SUBTOTAL) VALUES ('  Z901', 'Q', 'X', :I, 0)"),
                     {{"I", taxIncl}});
    }
    // Adds one line of quantity 1. The record number doubles as the list order and the item code
    // as the description. A parent of 0 makes a line of its own; a component gives the record
    // number of its kit. Price and rounding must be text that Money can parse, since the result is
    // dereferenced unchecked.
    void line(int rec, const char *item, const char *price, const char *tax = "", const char *rounding = "0",
              int parent = 0)
    {
        con->execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, ListOrder, Item, [Desc], "
                                    "QtyOrder, Price, Taxable, Rounding, Discount) VALUES ('  Z901', 'Q', :R, :P, :R, "
                                    ":I, :I, 1, :PR, :T, :RO, 0)"),
                     {{"R", rec}, {"P", parent}, {"I", QString::fromLatin1(item)},
                      {"PR", QVariant::fromValue(*Money::parse(QString::fromLatin1(price)))},
                      {"T", QString::fromLatin1(tax)},
                      {"RO", QVariant::fromValue(*Money::parse(QString::fromLatin1(rounding)))}});
    }

    // Members are destroyed in reverse order, so the connection and the system module go before
    // the prompter and the data set they were made on.
    zarn::test::ShopDataset ds;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
};

// 10 percent off 19.99 is 17.991. The model and the stored price keep it as 17.9910, while the
// grid and the subtotal show 17.99.
TEST_F(Discounts, TenPercentKeepsFourDecimalsAndCommitStoresThePrice)
{
    document(false);
    line(1, "ZPART", "19.99");
    TfrmOEDiscounts form(con, QStringLiteral("  Z901"), QStringLiteral("Q"));
    ASSERT_EQ(form.grid()->rowCount(), 1);
    // Setting the cell's text is all it takes: the model and the totals are read straight
    // afterwards, with no other call.
    form.grid()->item(0, TfrmOEDiscounts::cDiscount)->setText(QStringLiteral("10"));
    EXPECT_EQ(form.model().lines()[0].discPrice.toString(4), "17.9910");
    EXPECT_EQ(form.AfterText(QStringLiteral("SubTotal :")), "17.99");
    EXPECT_EQ(form.grid()->item(0, TfrmOEDiscounts::cDiscPrice)->text(), "17.99");
    (*prompts)->addAnswers({"no", "yes"});
    // This click is answered "no", and the typed 10 is still in the line's Discount. The next one
    // is answered "yes": the discounted price becomes the line's Price and the Discount goes back
    // to 0, so the discount is not taken twice.
    form.bbnCommitClick();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Discount FROM OEDet WHERE Number = '  Z901'")).toDouble(), 10.0);
    form.bbnCommitClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Money::fromDouble(con->scalar(QStringLiteral("SELECT Price FROM OEDet WHERE Number = '  Z901'")).toDouble())
                  .toString(4),
              "17.9910");
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Discount FROM OEDet WHERE Number = '  Z901'")).toDouble(), 0.0);
}

TEST_F(Discounts, TypedDiscountBounds)
{
    document(false);
    line(1, "ZPART", "10");
    TDiscounts d(con, QStringLiteral("  Z901"), QStringLiteral("Q"));
    struct Case { const char *typed; int message; };
    // A message of 0 stands for nothing raised. Both ends of 0 to 100 are allowed, 100.01 and -1
    // fall outside with 6048, and text that is no number has its own message, 6097.
    for (const Case &c : {Case{"100", 0}, Case{"0", 0}, Case{"100.01", 6048}, Case{"-1", 6048}, Case{"abc", 6097}})
        EXPECT_EQ(raisedNumber([&] { d.SetDiscount(0, QString::fromLatin1(c.typed)); }), c.message) << c.typed;
}

// The first line is stored without tax: 8.6957 plus 15 percent is 10.000055, shown as 10.00.
TEST_F(Discounts, TaxInclusiveAmountsAndKitsThroughTheirComponents)
{
    document(true);
    line(1, "ZPART", "8.6957", "Z15", "0.000055");
    line(2, "ZKIT", "50");
    line(3, "ZPART", "20", "", "0", 2);
    TDiscounts d(con, QStringLiteral("  Z901"), QStringLiteral("Q"));
    ASSERT_EQ(d.lines().size(), 2u);  // the kit is hidden, its component shown
    EXPECT_EQ(d.ShownPrice(d.lines()[0]).toString(), "10.00");
    // The second shown line is record 3, the component, not record 2, the kit it belongs to.
    EXPECT_EQ(d.lines()[1].item.trimmed(), "ZPART");
    // A document that does not exist is refused by the constructor, before there is a model to
    // use.
    EXPECT_EQ(raisedNumber([&] { TDiscounts missing(con, QStringLiteral("NOSUCH"), QStringLiteral("Q")); }), 6006);
}

// The grid's columns in order: description, item-type picture, location,
// quantity and the figures; the location only with several locations.
TEST_F(Discounts, LinesShowTheirItemTypePictureAndWithSeveralLocationsTheLocation)
{
    document(false);
    line(1, "ZPART", "19.99");
    // No ITEM row is written for this code, which makes it the line without a picture. It gets no
    // location either, so its location cell must stay empty.
    line(2, "ZNOITEM", "5");
    con->execute(QStringLiteral("UPDATE OEDet SET ItemLoc = (SELECT ID FROM ItemLocations WHERE ShortName = 'SHOW') "
                                "WHERE Number = '  Z901' AND RecordNo = 1"));
    // The flag is written before each form is made, and a new form is made for each value.
    for (const bool multiLoc : {true, false}) {
        SCOPED_TRACE(multiLoc);
        con->execute(QStringLiteral("UPDATE Sys SET MULTILOC = :M"), {{QStringLiteral("M"), multiLoc}});
        TfrmOEDiscounts form(con, QStringLiteral("  Z901"), QStringLiteral("Q"));
        form.show();
        QTableWidget &grid = *form.grid();
        ASSERT_EQ(grid.rowCount(), 2);
        QStringList titles;
        for (int c = 0; c < grid.columnCount(); ++c)
            titles << grid.horizontalHeaderItem(c)->text();
        // Compares the whole header, so a column that is added, dropped or moved fails here. The
        // picture column's title is a single space.
        EXPECT_EQ(titles, QStringList({LoadZarnResString(3007), QStringLiteral(" "), LoadZarnResString(3131),
                                       LoadZarnResString(3150), LoadZarnResString(3086), LoadZarnResString(3251),
                                       LoadZarnResString(3040), LoadZarnResString(3211), QStringLiteral("Disc. %"),
                                       QStringLiteral("D. Price"), QStringLiteral("D. Ext."), QStringLiteral("D. Margin")}));
        // Only the column's visibility follows the flag: the text below is expected in both
        // passes, hidden or not.
        EXPECT_EQ(grid.isColumnHidden(TfrmOEDiscounts::cLocation), !multiLoc);
        EXPECT_EQ(grid.item(0, TfrmOEDiscounts::cLocation)->text(), QStringLiteral("SHOW"));
        EXPECT_TRUE(grid.item(1, TfrmOEDiscounts::cLocation)->text().isEmpty());
        EXPECT_EQ(grid.item(0, TfrmOEDiscounts::cDesc)->text().trimmed(), QStringLiteral("ZPART"));
        EXPECT_EQ(grid.item(0, TfrmOEDiscounts::cPrice)->text(), QStringLiteral("19.99"));
        // ZPART was inserted with type 0, hence the picture for 0.
        EXPECT_EQ(form.LinePicture(0), ItemPictureIndex(0));
        EXPECT_EQ(form.LinePicture(1), -1) << "an item the shop does not hold has no picture";
        EXPECT_FALSE(grid.item(0, TfrmOEDiscounts::cPicture)->flags() & Qt::ItemIsEditable);
    }
}

// The form opens on the margin view with caption 2102. Each click changes the caption and both
// figure columns' titles together, and the third brings the opening view back.
TEST_F(Discounts, TheMarginButtonCyclesMarginMarkupAndCommission)
{
    document(false);
    line(1, "ZPART", "19.99");
    TfrmOEDiscounts form(con, QStringLiteral("  Z901"), QStringLiteral("Q"));
    const struct {
        int caption, title;
        const char *discTitle;
    } views[] = {{2104, 3250, "D. Markup"}, {2101, 3197, "D. Comm."}, {2102, 3211, "D. Margin"}};
    EXPECT_EQ(form.marginButton()->text(), LoadZarnResString(2102));
    for (const auto &v : views) {
        form.bbnMarginClick();
        EXPECT_EQ(form.marginButton()->text(), LoadZarnResString(v.caption));
        EXPECT_EQ(form.grid()->horizontalHeaderItem(TfrmOEDiscounts::cMargin)->text(), LoadZarnResString(v.title));
        EXPECT_EQ(form.grid()->horizontalHeaderItem(TfrmOEDiscounts::cDiscMargin)->text(), QString::fromLatin1(v.discTitle));
    }
}

// Two separate rules meet in the table. The button needs a level above 2, while the cost follows
// the main window's setting whatever the level: 5.00 is the document's true cost and 7.00 its
// sales cost. Level 2 with true costs therefore hides the button but still uses 5.00. With no main
// window the sales cost applies and the button is hidden.
TEST_F(Discounts, TheMarginButtonShowsAboveAccessLevelTwoAndMarginsFollowTrueCosts)
{
    document(false);
    con->execute(QStringLiteral("UPDATE OE SET Cost = 5, SalesCost = 7 WHERE Number = '  Z901'"));
    line(1, "ZPART", "19.99");
    const struct {
        const char *level;  // nullptr: a program without a main window
        bool trueCosts, marginShown;
        const char *cost;
    } cases[] = {{"9", false, true, "7.00"}, {"3", true, true, "5.00"}, {"2", true, false, "5.00"},
                 {"0", false, false, "7.00"}, {nullptr, true, false, "7.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level ? c.level : "none");
        // Declared before the form so that it outlives it. It is left empty for the case without a
        // main window.
        std::unique_ptr<TTestUserContext> user;
        if (c.level)
            user = std::make_unique<TTestUserContext>(QStringLiteral("ZCLERK"), QLatin1Char(*c.level), c.trueCosts);
        TfrmOEDiscounts form(con, QStringLiteral("  Z901"), QStringLiteral("Q"));
        // A child widget counts as visible only once its window is shown, so without this even the
        // expected buttons would read as hidden.
        form.show();
        EXPECT_EQ(form.marginButton()->isVisible(), c.marginShown);
        // Proves that a missing Margin button is hidden by itself and not along with the rest of
        // the form.
        EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("btnHelp"))->isVisible());
        EXPECT_EQ(form.model().before().cost.toString(2), c.cost);
        if (!c.marginShown && c.level) {
            EXPECT_TRUE(form.grab().save(QDir(zarn::test::artifactDir()).filePath(QStringLiteral("discounts-level%1.png").arg(QLatin1Char(*c.level)))));
        }
    }
}

TEST_F(Discounts, ADiscountLowersTheCommissionOfADemoQuote)
{
    TTestUserContext admin(QStringLiteral("ADMIN"), QLatin1Char('9'));
    // Takes the first demo quote with a commission, so the test depends on the demo data holding
    // one and stops if it does not.
    db::Query q(con, QStringLiteral("SELECT Number, Type, SalesComis FROM OE WHERE Type = 'Q' AND SalesComis > 0 "
                                    "ORDER BY Number"));
    q.open();
    ASSERT_FALSE(q.isEmpty()) << "the demo shop has a quote that earns commission";
    TfrmOEDiscounts form(con, q[QStringLiteral("Number")].asString(), QStringLiteral("Q"));
    const QString stored = q[QStringLiteral("SalesComis")].asMoney().toString(2);
    EXPECT_EQ(form.AfterText(QStringLiteral("Overall Comm. :")), stored);
    // Two clicks lead from margin through markup to commission, so the margin columns now hold
    // commission figures.
    form.bbnMarginClick();
    form.bbnMarginClick();
    // Looks for the first line that earns commission. -1 means none was found, and the assertion
    // below stops the test before it is used as an index.
    int earning = -1;
    for (int r = 0; r < form.grid()->rowCount() && earning < 0; ++r)
        if (form.model().lines()[size_t(r)].comm > Money())
            earning = r;
    ASSERT_GE(earning, 0);
    EXPECT_EQ(form.grid()->item(earning, TfrmOEDiscounts::cMargin)->text(), form.model().lines()[size_t(earning)].comm.toString(2));
    form.grid()->item(earning, TfrmOEDiscounts::cDiscount)->setText(QStringLiteral("20"));
    // Taken after the discount is typed, so it refers to the line as recalculated.
    const TDiscountLine &l = form.model().lines()[size_t(earning)];
    EXPECT_LT(l.discComm, l.comm);
    EXPECT_EQ(form.grid()->item(earning, TfrmOEDiscounts::cDiscMargin)->text(), l.discComm.toString(2));
    EXPECT_LT(*Money::parse(form.AfterText(QStringLiteral("Overall Comm. :"))), *Money::parse(stored));
    form.show();
    EXPECT_TRUE(form.grab().save(QDir(zarn::test::artifactDir()).filePath(QStringLiteral("discounts.png"))));
}

} // namespace
