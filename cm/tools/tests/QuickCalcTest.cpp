// The quick calculator's data on a dataset made by the dataset command: GST
// included prices typed and shown, the totals, costs by level and
// contractor, specials, positions, and the refusals.
#include "zarn/cm/QuickCalc.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>

using namespace zarn;
using db::Money;

// Fixture for the tests that need a database. GoogleTest builds a new one for each test, so every
// test starts from the same freshly made dataset and rows, and nothing a test changes in them
// reaches the next. The constructor adds the tax rate, items, vendors, special and customers; the
// expected numbers in the tests are read off those rows, so changing a seed value means changing
// the cases too.
class QuickCalc : public ::testing::Test {
protected:
    QuickCalc() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // Clears the id first so that the insert below can set T10 to exactly 10 per cent, the
        // rate every item row names in TAXABLE.
        con->execute(QStringLiteral("DELETE FROM GSTRATES WHERE ID = 'T10'"));
        con->execute(QStringLiteral("INSERT INTO GSTRATES (ID, TAXDESC, RATE) VALUES ('T10', 'Ten', 10)"));
        // code, type, price, price A, cost A, buffered cost A, C, vendor
        item("CARPET", 4, 12, 11, 5, 6, 7, "");
        // The level costs are zero here because this item's expected costs come from its own COST
        // and BUFFCOST, set to 3 and 4 by the update below.
        item("ROLL", 5, 20, 18, 0, 0, 0, "");
        // The three LAY items differ only in vendor, so any difference in the cost found for them
        // must come from the vendor's COST_CODE.
        item("LAYC", 3, 30, 30, 10, 11, 12, "  LAY1");
        item("LAYX", 3, 30, 30, 10, 11, 12, "  LAY2");
        item("LAYB", 3, 30, 30, 10, 11, 12, "  LAY3");
        item("SPECIAL", 4, 40, 38, 20, 21, 22, "");
        item("KIT", 6, 1, 1, 0, 0, 0, "");
        item("EXPENSE", 7, 1, 1, 0, 0, 0, "");
        item("ROLLPROD", 0, 9, 9, 0, 0, 0, "");
        con->execute(QStringLiteral("UPDATE ITEM SET COST = 3, BUFFCOST = 4 WHERE ITEM = :I"),
                     {{QStringLiteral("I"), RightJustify(QStringLiteral("ROLL"), 15)}});
        // The first pair is spelled out because it fixes the list's element type; the bare braces
        // after it then convert to that type. The codes cover a match in lower case, a letter that
        // selects no other column, and a blank.
        for (const auto &[id, code] : {std::pair{"  LAY1", "c"}, {"  LAY2", "X"}, {"  LAY3", ""}})
            con->execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY, COST_CODE) VALUES (:I, 'Layer', :C)"),
                         {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(code)}});
        // The item key is stored in lower case, so finding this special for SPECIAL also shows
        // that case is ignored. The dates run from yesterday to tomorrow, which keeps today inside
        // the range. PRICE_A is 0 to force the fallback to the item's price, while costs 15 and 16
        // stand apart from the item's own 20 and 21.
        con->execute(QStringLiteral("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_A, COST_A, BUFF_A) "
                                    "VALUES (:I, :S, :E, 'Winter', 0, 15, 16)"),
                     {{QStringLiteral("I"), RightJustify(QStringLiteral("special"), 15).toLower()},
                      {QStringLiteral("S"), QDate::currentDate().addDays(-1)},
                      {QStringLiteral("E"), QDate::currentDate().addDays(1)}});
        // The same customer twice, apart from the id and the inactive flag: 3001 is accepted and
        // 3002 is refused.
        for (const auto &[id, inactive] : {std::pair{"  3001", false}, {"  3002", true}})
            con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, TAXINC, PRICE_CODE, InActive) "
                                        "VALUES (:I, 'Shop', TRUE, 'B', :A)"),
                         {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("A"), inactive}});
    }

    // Stores one item under its code right-justified to 15 characters. The one priceA value fills
    // both PRICE_A and PRICE_B, and the buffered C cost is always costC + 1, so LAYC with 12 has
    // 13 there.
    void item(const char *code, int type, int price, int priceA, int costA, int buffA, int costC, const char *vendor)
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, TAXABLE, PRICE, PRICE_A, PRICE_B, COST_A, "
                                    "BUFFCOST_A, COST_C, BUFFCOST_C, VENDOR) VALUES (:I, :D, :T, 'T10', :P, :PA, :PA, "
                                    ":CA, :BA, :CC, :BC, :V)"),
                     {{QStringLiteral("I"), RightJustify(QLatin1String(code), 15)},
                      {QStringLiteral("D"), QLatin1String(code) + QStringLiteral(" item")},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("P"), price},
                      {QStringLiteral("PA"), priceA},
                      {QStringLiteral("CA"), costA},
                      {QStringLiteral("BA"), buffA},
                      {QStringLiteral("CC"), costC},
                      {QStringLiteral("BC"), costC + 1},
                      {QStringLiteral("V"), QLatin1String(vendor)}});
    }

    // Makes a calculator dated today, so the seeded special applies. TAXINC is set before any line
    // exists because it decides how a typed price is read: 10.00 is stored as 9.09 when it is on.
    // With trueCosts false the buffered costs are used.
    std::unique_ptr<cm::TQuickCalcData> calc(bool taxInc, bool trueCosts = false)
    {
        auto c = std::make_unique<cm::TQuickCalcData>(*dm, cm::TQuickCalcData::Options{trueCosts, QDate::currentDate()});
        c->header().fieldByName(QStringLiteral("TAXINC")).setAsBoolean(taxInc);
        return c;
    }

    // Appends and posts a line typed as the user types it.
    static void line(cm::TQuickCalcData &c, const char *item, const char *qty, const char *price = nullptr)
    {
        db::Table &l = c.lines();
        l.append();
        // The item goes first because setting it fills in the price and cost; a price typed before
        // it would be replaced. Without a price argument the filled-in one stays.
        l.fieldByName(QStringLiteral("ITEM")).setText(QLatin1String(item));
        l.fieldByName(QStringLiteral("QTY")).setText(QLatin1String(qty));
        if (price)
            l.fieldByName(QStringLiteral("PRICE")).setText(QLatin1String(price));
        l.post();
    }

    // The text must be a valid amount, since the parse result is dereferenced without a check.
    static Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

    // The items in position order, with their positions.
    static QStringList order(cm::TQuickCalcData &c)
    {
        QStringList out;
        db::Table &l = c.lines();
        // Walks the table in its own order without sorting, so a comparison checks the record
        // order as well as the POSIT values. It leaves the cursor past the last line, and a caller
        // must move it before acting on a record.
        for (l.first(); !l.eof(); l.next())
            out << QStringLiteral("%1:%2").arg(l.fieldByName(QStringLiteral("POSIT")).asInteger())
                       .arg(l.fieldByName(QStringLiteral("ITEM")).asString().trimmed());
        return out;
    }

    // Must stay declared before dm and con: members are initialised in this order, and dm is
    // opened from made.path(). Destruction runs in reverse, so the dataset goes last.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST(QuickCalcGst, APriceTypedIncludingTenPerCentKeepsItsTypedValueThroughTheRounding)
{
    // The rounding is how far the stored price plus GST overshoots what was typed. For 10.00: 10 /
    // 1.1 rounds to 9.09, 9.09 x 1.1 is 9.999, so the rounding is -0.001, and taking it off gives
    // 10.0000 again. For 0.05 the price rounds up to 0.05, which with GST is 0.055, so the
    // rounding is +0.005.
    const struct {
        const char *typed, *price, *rounding, *included;
    } cases[] = {
        {"10.00", "9.09", "-0.001", "10.0000"},
        {"11.00", "10.00", "0", "11.0000"},
        {"0.05", "0.05", "0.005", "0.0500"},
        {"99.99", "90.90", "-0.0000", "99.9900"},
    };
    for (const auto &c : cases) {
        const auto [price, rounding] = cm::QuickCalcGst::typedIncluded(*Money::parse(QString::fromLatin1(c.typed)), 10);
        EXPECT_EQ(price.toString(2), QLatin1String(c.price)) << c.typed;
        EXPECT_EQ(rounding, *Money::parse(QString::fromLatin1(c.rounding))) << c.typed;
        EXPECT_EQ(cm::QuickCalcGst::included(price, 10, rounding).toString(4), QLatin1String(c.included)) << c.typed;
    }
}

TEST_F(QuickCalc, TenDollarsTypedIncludingGstStores909ShowsTenAndThreeLinesTotalThirty)
{
    auto c = calc(true);
    db::Table &l = c->lines();
    l.append();
    l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("carpet"));
    l.fieldByName(QStringLiteral("QTY")).setText(QStringLiteral("3"));
    l.fieldByName(QStringLiteral("PRICE")).setText(QStringLiteral("10.00"));
    // Read before the post, so the conversion has to happen as the price is typed.
    EXPECT_EQ(l.fieldByName(QStringLiteral("PRICE")).asMoney(), m("9.09"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("ROUNDING")).asMoney(), m("-0.001"));
    EXPECT_EQ(c->shownPrice(), m("10.00"));
    EXPECT_EQ(c->shownExtension(), m("30.00"));
    l.post();
    // The stored extension excludes GST, 3 x 9.09 = 27.27, while the shown one above is 3 x 10.00.
    EXPECT_EQ(l.fieldByName(QStringLiteral("EXTEND")).asMoney(), m("27.27"));
    // Cuts the first line to a quantity of 1, so that with the two lines below there are three
    // separate lines, each with its own rounding.
    l.edit();
    l.fieldByName(QStringLiteral("QTY")).setText(QStringLiteral("1"));
    l.post();
    line(*c, "carpet", "1", "10.00");
    line(*c, "carpet", "1", "10.00");
    db::Table &h = c->header();
    // Ten per cent of 27.27 is 2.727; taking off three roundings of -0.001 gives 2.73, and 27.27 +
    // 2.73 is the 30.00 the user typed in all.
    EXPECT_EQ(h.fieldByName(QStringLiteral("GST")).asMoney(), m("2.73"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("SUBTOTAL")).asMoney(), m("27.27"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("TOTAL")).asMoney(), m("30.00"));
}

TEST_F(QuickCalc, CostsComeFromTheContractorsCodeTheStockItemOrTheSpecialAndPricesFallBackToTheItems)
{
    const struct {
        const char *item;
        bool trueCosts;
        const char *cost, *price;
        bool onSale;
    } cases[] = {
        {"LAYC", true, "12.00", "30.00", false},  // code "c": the C columns
        {"LAYC", false, "13.00", "30.00", false}, // buffered C
        {"LAYX", true, "10.00", "30.00", false},  // "X": A
        {"LAYB", false, "11.00", "30.00", false}, // blank: A
        {"CARPET", false, "6.00", "11.00", false},
        {"ROLL", true, "3.00", "18.00", false},   // a stock item's own cost
        {"ROLL", false, "4.00", "18.00", false},
        {"SPECIAL", true, "15.00", "40.00", true}, // special's cost; its price 0: the item's PRICE
        {"SPECIAL", false, "16.00", "40.00", true},
    };
    for (const auto &k : cases) {
        // A new calculator for each case, since the choice between true and buffered costs is made
        // when it is constructed.
        auto c = calc(false, k.trueCosts);
        db::Table &l = c->lines();
        l.append();
        l.fieldByName(QStringLiteral("ITEM")).setText(QLatin1String(k.item));
        EXPECT_EQ(l.fieldByName(QStringLiteral("COST")).asMoney().toString(2), QLatin1String(k.cost)) << k.item << k.trueCosts;
        EXPECT_EQ(l.fieldByName(QStringLiteral("PRICE")).asMoney().toString(2), QLatin1String(k.price)) << k.item;
        EXPECT_EQ(l.fieldByName(QStringLiteral("ONSALE")).asBoolean(), k.onSale) << k.item;
        // The line never got a quantity and could not be posted, so it is dropped.
        l.cancel();
    }
}

TEST_F(QuickCalc, InsertAboveAPositionTakesItAndDeletingTheFirstMovesTheRestUp)
{
    auto c = calc(false);
    for (const char *item : {"CARPET", "LAYC", "LAYX", "LAYB"})
        line(*c, item, "1");
    EXPECT_EQ(order(*c), (QStringList{"0:CARPET", "1:LAYC", "2:LAYX", "3:LAYB"}));
    db::Table &l = c->lines();
    // The cursor must be on LAYX before the mark is set, because the mark takes the current line's
    // position.
    ASSERT_TRUE(l.locate(QStringLiteral("POSIT"), {2}));
    c->markInsert();
    line(*c, "SPECIAL", "2");
    // The mark serves one line only: posting SPECIAL at position 2 uses it up, and LAYX and LAYB
    // move to 3 and 4.
    EXPECT_FALSE(c->insertMarked());
    EXPECT_EQ(order(*c), (QStringList{"0:CARPET", "1:LAYC", "2:SPECIAL", "3:LAYX", "4:LAYB"}))
        << order(*c).join(QLatin1Char(' ')).toStdString();
    // Needed because order() left the cursor past the end.
    l.first();
    l.deleteRecord();
    EXPECT_EQ(order(*c), (QStringList{"0:LAYC", "1:SPECIAL", "2:LAYX", "3:LAYB"}))
        << order(*c).join(QLatin1Char(' ')).toStdString();
}

TEST_F(QuickCalc, RefusalsSayWhyAndACustomerChangeDeletesEveryLine)
{
    auto c = calc(false);
    db::Table &l = c->lines();
    // Runs the action and returns the number and message of the refusal, or 0 and an empty string
    // when nothing was thrown. Other exception types pass through and fail the test.
    const auto refused = [&](const std::function<void()> &act) {
        try {
            act();
        } catch (const EZarnException &e) {
            return std::pair{e.number(), e.message()};
        }
        return std::pair{0, QString()};
    };
    l.append();
    l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("carpet"));
    // The refused post leaves the line open, and the checks that follow go on typing into it.
    EXPECT_EQ(refused([&] { l.post(); }), (std::pair{6009, QStringLiteral("The following must be filled in:\rQuantity.")}));
    EXPECT_EQ(refused([&] { l.fieldByName(QStringLiteral("PRICE")).setText(QStringLiteral("-1")); }).first, 6013);
    EXPECT_EQ(refused([&] { l.fieldByName(QStringLiteral("PRICE")).setText(QStringLiteral("ten")); }).first, 6097);
    // A negative quantity is accepted for carpet but refused for the roll below, so the rule
    // depends on the item already on the line.
    EXPECT_EQ(refused([&] { l.fieldByName(QStringLiteral("QTY")).setText(QStringLiteral("-2")); }).first, 0);
    l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("roll"));
    EXPECT_EQ(refused([&] { l.fieldByName(QStringLiteral("QTY")).setText(QStringLiteral("-2")); }).first, 6503);
    EXPECT_EQ(refused([&] { l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("kit")); }).second,
              QStringLiteral("Feature is not supported yet."));
    EXPECT_EQ(refused([&] { l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("expense")); }),
              (std::pair{6310, QStringLiteral("The Item cannot be a Expense Item.")}));
    EXPECT_EQ(refused([&] { l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("nothing")); }).first, 6006);
    // Drops the half-typed line, so that only the two posted next are counted.
    l.cancel();
    line(*c, "carpet", "1");
    line(*c, "layc", "1");
    db::Table &h = c->header();
    EXPECT_EQ(refused([&] { h.fieldByName(QStringLiteral("ID")).setText(QStringLiteral("3002")); }).first, 6545);
    // The message is compared too, because an unknown item gives the same number 6006.
    EXPECT_EQ(refused([&] { h.fieldByName(QStringLiteral("ID")).setText(QStringLiteral("9999")); }),
              (std::pair{6006, QStringLiteral("Customer not found.")}));
    // Both refused customers must leave the lines alone; only the accepted one below clears them.
    EXPECT_EQ(l.recordCount(), 2);
    h.fieldByName(QStringLiteral("ID")).setText(QStringLiteral("3001"));
    EXPECT_EQ(l.recordCount(), 0);
    // The calculator started with TAXINC off, so true here can only have come from the customer.
    EXPECT_TRUE(h.fieldByName(QStringLiteral("TAXINC")).asBoolean());
    EXPECT_EQ(h.fieldByName(QStringLiteral("PRICE_CODE")).asString(), QStringLiteral("B"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("COMPANY")).asString(), QStringLiteral("Shop"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("TOTAL")).asMoney(), Money());
}

// An item kept on a price list takes the price picked from it (without GST
// when prices include it) and, unless its cost is asked for, the cost the
// list's discount gives; nothing picked keeps the level's price.
TEST_F(QuickCalc, APriceListPriceReplacesTheLevelsAndItsDiscountGivesTheCost)
{
    con->execute(QStringLiteral("UPDATE ITEM SET USEXL = TRUE, XLPRICELST = 'lists/carpet.xls', XLDISCOUNT = 10 "
                                "WHERE ITEM = :I"),
                 {{QStringLiteral("I"), RightJustify(QStringLiteral("CARPET"), 15)}});
    // The discount is taken from the price without GST: 22.00 less 10 per cent is 19.80, but with
    // GST included 22.00 becomes 20.00 first and then 18.00.
    const struct {
        bool taxInc;
        const char *picked, *price, *cost;
    } cases[] = {
        {false, "22.00", "22.00", "19.80"},
        {true, "22.00", "20.00", "18.00"},
        {false, "0", "11.00", "6.00"}, // nothing picked: level A and its buffered cost
    };
    for (const auto &k : cases) {
        QStringList asked;
        // Answers the price dialog in the user's place while the item is being set. It captures
        // this pass's locals by reference, so it has to be removed again before they go out of
        // scope.
        orders::OrderDialogAnswers().excelPrice = [&](const QString &file, const QString &item, const QString &desc) {
            asked << file << item.trimmed() << desc;
            return m(k.picked);
        };
        auto c = calc(k.taxInc);
        db::Table &l = c->lines();
        l.append();
        l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("carpet"));
        orders::OrderDialogAnswers().excelPrice = nullptr;
        // Comparing the whole list also proves the dialog was asked exactly once, as a second call
        // would add three more strings.
        EXPECT_EQ(asked, (QStringList{"lists/carpet.xls", "CARPET", "CARPET item"}));
        EXPECT_EQ(l.fieldByName(QStringLiteral("PRICE")).asMoney().toString(2), QLatin1String(k.price)) << k.picked << k.taxInc;
        EXPECT_EQ(l.fieldByName(QStringLiteral("COST")).asMoney().toString(2), QLatin1String(k.cost)) << k.picked << k.taxInc;
        l.cancel();
    }
}
