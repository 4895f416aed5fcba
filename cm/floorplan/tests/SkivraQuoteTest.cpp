// The quote made from a floor-plan file, on a dataset made by the dataset
// command: line prices by each pricing mode, the lines that reach the quote,
// the totals, the job status, and a failure that leaves nothing behind.
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/FloorPlanTexts.h"
#include "zarn/cm/SkivraQuote.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::cm;
using db::Money;

namespace {

// Builds quotes from hand-made wizard input on a throwaway shop dataset and reads the stored rows
// back to check them. The fixture seeds customers, items, a tax rate, terms and a job whose
// figures the expected amounts are worked from. A test starts from input(), adds lines with
// line(), calls BuildSkivraQuote, or BuildQuoteFromSkivraFile where the user's message matters,
// and looks the result up by its quote number. Two pure rules, the line price and which lines
// reach the quote, are checked without a dataset. The last test runs two separate programs against
// one dataset.
Money m(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// A stored amount as shown, to cents.
QString amount(const QVariant &v)
{
    return Money::fromDouble(v.toDouble()).toString(2);
}

} // namespace

// Holds one made shop for a single test: gtest builds a fresh fixture per test, so rows added or
// deleted by one test do not reach the next.
class SkivraQuote : public ::testing::Test {
protected:
    // The seeded rows are the source of the expected figures below, so changing a price, cost or
    // rate here means working those figures again. IDs and job numbers are written right-justified
    // to six characters, as the lookups by ID and JOBNO compare them with their leading spaces.
    SkivraQuote() : sys(TdmSys::Create(made.path())), con(sys->MainCon())
    {
        // The cost center given here is what a quote's header is expected to take over from its
        // salesperson.
        exec("INSERT INTO SALESMEN (SALESMAN, COSTCENTER) VALUES ('Floor Tester', 'CC1')");
        exec("INSERT INTO SALESMEN (SALESMAN, DISCONTD) VALUES ('Gone Seller', TRUE)");
        exec("INSERT INTO TERMS (\"DESC\", LONGDESC) VALUES ('Plan Terms', 'Pay in 7 days, it''s due')");
        exec("INSERT INTO TERMS (\"DESC\") VALUES ('Plain Terms')");
        // The rate is deleted first so that S15 stands at exactly 15 % whatever the made dataset
        // holds under that ID; the expected taxes, such as 15.51 on 103.40, depend on it.
        exec("DELETE FROM GSTRATES WHERE ID = 'S15'");
        exec("INSERT INTO GSTRATES (ID, TAXDESC, RATE) VALUES ('S15', 'Fifteen', 15)");
        // Price code B makes this customer take PRICE_B, COST_B and BUFFCOST_B of an item. With
        // BUSRES false the delivery name is first name and company together, "Ann Plan Shop".
        exec("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TERMS, PRICE_CODE, ADDR1, CITY, BUSRES, TAXINC) "
             "VALUES ('  9101', 'Plan Shop', 'Ann', 'Plan Terms', 'B', '1 Plan St', 'Paddington', FALSE, FALSE)");
        // The counterpart of 9101: price code A, tax-inclusive, a business, and terms that have no
        // long text.
        exec("INSERT INTO CUST (ID, COMPANY, TERMS, PRICE_CODE, TAXINC, BUSRES) "
             "VALUES ('  9102', 'Taxed Shop', 'Plain Terms', 'A', TRUE, TRUE)");
        exec("INSERT INTO JOBS (JOBNO, \"DESC\") VALUES ('     7', 'Plan job')");
        // code, type, price, price B, cost B, buffered cost B
        item("FP-CARPET", 4, "50", "44", "30", "32");
        item("FP-TILE", 4, "10", "10", "5", "6");
        item("FP-GONE", 4, "1", "1", "1", "1");
        item("FP-SALE", 4, "20", "18", "12", "80");
    }

    void exec(const char *sql, const db::Params &p = {}) { con->execute(QLatin1String(sql), p); }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }

    // The one price argument fills both PRICE and PRICE_A, while code B gets its own price and
    // costs. No cost is written for code A, which is why the tax-inclusive case below, with a code
    // A customer, expects costs of 0.00. The code is padded to 15 characters, the form in which
    // items are stored and looked up.
    void item(const char *code, int type, const char *price, const char *priceB, const char *costB, const char *buffB)
    {
        con->execute(s("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, TAXABLE, PRICE, PRICE_A, PRICE_B, COST_B, BUFFCOST_B, "
                       "UOFMSALES) VALUES (:I, :D, :T, 'S15', :P, :P, :PB, :CB, :BB, 'SQM')"),
                     {{s("I"), RightJustify(QLatin1String(code), 15)},
                      {s("D"), QLatin1String(code) + s(" item")},
                      {s("T"), type},
                      {s("P"), QVariant::fromValue(m(price))},
                      {s("PB"), QVariant::fromValue(m(priceB))},
                      {s("CB"), QVariant::fromValue(m(costB))},
                      {s("BB"), QVariant::fromValue(m(buffB))}});
    }

    // Makes a mapped line as the wizard's item stage would hand it over. The factor of 1 leaves
    // the quantity as it was given; price and cost are the file's own figures, which count when
    // the shop's pricing is switched off. The item code is left unpadded on purpose of no test
    // value: the build finds the stored, padded code from it.
    static TStageFourItem line(const char *item, const char *qty, const char *price = "0", const char *cost = "0")
    {
        TStageFourItem i;
        i.ZarnItem = QLatin1String(item);
        i.ZarnDesc = QLatin1String(item) + s(" line");
        i.ZarnUofM = s("SQM");
        i.ZarnFactor = Money(1);
        i.Quantity = m(qty);
        i.Price = m(price);
        i.Cost = m(cost);
        return i;
    }

    // Gives input that passes the build's checks but has no lines yet, so a test changes just the
    // part it is about. The salesperson, job and customer must be rows that the constructor
    // inserted.
    SkivraQuoteInput input(const QString &customer = s("  9101"))
    {
        SkivraQuoteInput in;
        in.customerID = customer;
        in.five.SalesPerson = s("Floor Tester");
        in.five.JobNo = s("     7");
        in.five.Status = s("P");
        return in;
    }

    // The column name is put into the statement because a column cannot be a bound parameter; the
    // quote number and record number are bound. Lines are numbered from 1, so the default reads a
    // quote's first line.
    QVariant lineValue(const SkivraQuoteResult &r, const char *column, int recordNo = 1)
    {
        return scalar(QStringLiteral("SELECT %1 FROM OEDET WHERE NUMBER = :N AND TYPE = 'Q' AND RECORDNO = :R")
                          .arg(QLatin1String(column)),
                      {{s("N"), r.quoteNumber}, {s("R"), recordNo}});
    }
    QVariant headerValue(const SkivraQuoteResult &r, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM OE WHERE NUMBER = :N AND TYPE = 'Q'").arg(QLatin1String(column)),
                      {{s("N"), r.quoteNumber}});
    }
    int count(const char *sql, const db::Params &p = {}) { return scalar(QLatin1String(sql), p).toInt(); }

    // Members are built in this order and destroyed in reverse: the dataset must exist before sys
    // opens its path, and con is taken from sys.
    zarn::test::ShopDataset made;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
};

TEST(SkivraLinePriceRule, EachPricingModeGivesItsPrice)
{
    // The inputs are built by copying and changing one or two fields, so a case inherits what came
    // before it. Markup: 80 × 1.25 = 100. Margin: 80 / (1 − 0.20) = 100. A margin of 100 % would
    // divide by zero, so the item's own price of 55 is taken. The sale takes 10 % off the
    // marked-up 100, giving 90, unless sale prices count as values, when 61.5 stands as it is.
    struct Case {
        const char *what;
        SkivraPriceInputs in;
        const char *price;
    };
    SkivraPriceInputs markup;
    markup.useCostPlus = true;
    markup.costPlusType = 0;
    markup.percent = m("25");
    markup.salesCost = m("80");
    markup.itemPrice = m("55");
    SkivraPriceInputs margin = markup;
    margin.costPlusType = 1;
    margin.percent = m("20");
    SkivraPriceInputs full = margin;
    full.percent = m("100");
    SkivraPriceInputs sale = markup;
    sale.onSale = true;
    sale.salePercent = m("10");
    SkivraPriceInputs saleValue = sale;
    saleValue.salePricesAsValue = true;
    saleValue.salePrice = m("61.5");
    // Without cost plus the price code's price is used, or the sale price when on sale. A code
    // price left at zero falls back to the item's price of 50.
    SkivraPriceInputs plain;
    plain.codePrice = m("44.444");
    plain.itemPrice = m("50");
    SkivraPriceInputs plainSale = plain;
    plainSale.onSale = true;
    plainSale.salePrice = m("18");
    SkivraPriceInputs zero;
    zero.itemPrice = m("50");
    const Case cases[] = {
        {"markup 25 on 80", markup, "100.00"},  {"margin 20 on 80", margin, "100.00"},
        {"margin 100", full, "55.00"},          {"sale PER_ 10 under markup", sale, "90.00"},
        {"sale as value", saleValue, "61.50"},  {"price code", plain, "44.44"},
        {"sale price code", plainSale, "18.00"}, {"no price takes Price", zero, "50.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SkivraLinePrice(c.in).toString(2), QLatin1String(c.price)) << c.what;
    // 15 % of 10 is 1.50, whole cents already, so there is nothing to round. Without a rate the
    // result is zero too, even for an amount such as 10.01.
    EXPECT_DOUBLE_EQ(SkivraTaxRounding(15.0, m("10")), 0.0);
    EXPECT_DOUBLE_EQ(SkivraTaxRounding(std::nullopt, m("10.01")), 0.0);
}

TEST(SkivraSummaryRule, OnlyMappedItemsWithAQuantityAboveZeroReachTheQuote)
{
    // The other two are copies of this line with one field changed, so a refusal can come from
    // that field alone. An item code of nothing but spaces counts as unmapped.
    TStageFourItem mapped;
    mapped.ZarnItem = s("X");
    mapped.Quantity = m("1");
    TStageFourItem zeroQty = mapped;
    zeroQty.Quantity = Money();
    TStageFourItem unmapped = mapped;
    unmapped.ZarnItem = s("  ");
    EXPECT_TRUE(ReachesQuote(mapped));
    EXPECT_FALSE(ReachesQuote(zeroQty));
    EXPECT_FALSE(ReachesQuote(unmapped));
}

// Of the four lines the last alone survives, and it is numbered 1, not 4, because lines that are
// left out use up no record number. The lower-case "fp-carpet" must still find the stored,
// upper-case and padded code.
TEST_F(SkivraQuote, OneMappedOneUnmappedOneDeletedOneZeroQuantityGiveOneLineNumberedOne)
{
    SkivraQuoteInput in = input();
    TStageFourItem none = line("", "3");
    in.four.AddItem() = none;
    in.four.AddItem() = line("FP-GONE", "2");
    in.four.AddItem() = line("FP-TILE", "0");
    in.four.AddItem() = line("fp-carpet", "2.345");
    // The item goes after it was mapped and before the build, as when another user deletes it
    // while the wizard is open. The line is then dropped without failing the build.
    exec("DELETE FROM ITEM WHERE ITEM = :I", {{s("I"), RightJustify(s("FP-GONE"), 15)}});
    const SkivraQuoteResult r = BuildSkivraQuote(*sys, in);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OEDET WHERE NUMBER = :N AND TYPE = 'Q'", {{s("N"), r.quoteNumber}}), 1);
    EXPECT_EQ(lineValue(r, "ITEM").toString(), RightJustify(s("FP-CARPET"), 15));
    EXPECT_EQ(lineValue(r, "LISTORDER").toInt(), 1);
    // Price code B of the customer: 44; quantity 2.35 (to cents).
    EXPECT_EQ(amount(lineValue(r, "PRICE")), s("44.00"));
    EXPECT_EQ(amount(lineValue(r, "QTYORDER")), s("2.35"));
    // 2.345 is rounded to 2.35 before it is multiplied: 2.35 × 44 = 103.40. Multiplying first
    // would give 103.18. The tax follows from the rounded figure: 15 % of 103.40 is 15.51.
    EXPECT_EQ(amount(lineValue(r, "EXTEND")), s("103.40"));
    EXPECT_EQ(amount(lineValue(r, "COST")), s("30.00"));
    EXPECT_EQ(amount(lineValue(r, "SALESCOST")), s("32.00"));
    // Totals by the totals core: 103.40 and 15 % tax on it.
    EXPECT_EQ(amount(headerValue(r, "SUBTOTAL")), s("103.40"));
    EXPECT_EQ(amount(headerValue(r, "FEDTAX")), s("15.51"));
    EXPECT_EQ(headerValue(r, "SALESMAN").toString(), s("Floor Tester"));
    EXPECT_EQ(headerValue(r, "COSTCENTER").toString(), s("CC1"));
    EXPECT_EQ(headerValue(r, "SHIPTO1").toString(), s("Ann Plan Shop"));
    EXPECT_EQ(headerValue(r, "SHIPTO3").toString(), s("Paddington"));
    // The terms' long text became the quote's note, quotes and all.
    EXPECT_EQ(scalar(s("SELECT TERMS FROM OENOTE WHERE NUMBER = :N AND TYPE = 'Q'"), {{s("N"), r.quoteNumber}}).toString(),
              s("Pay in 7 days, it's due"));
    // The job's status row took the value and today's date for "P".
    EXPECT_EQ(amount(scalar(s("SELECT JVALUE FROM JOBQSTATUS WHERE JOBNO = '     7'"))), s("103.40"));
    EXPECT_EQ(scalar(s("SELECT PSTATUS FROM JOBQSTATUS WHERE JOBNO = '     7'")).toDate(), QDate::currentDate());
}

// In the line's unit a quantity keeps a line's range: the largest is kept
// at factor 1; a unit that takes it past refuses the build, naming the item,
// and leaves nothing behind.
TEST_F(SkivraQuote, AQuantityPastALinesRangeInItsUnitRefusesTheBuildNamingTheItem)
{
    SkivraQuoteInput in = input();
    in.four.AddItem() = line("FP-TILE", "9999999.99");
    const SkivraQuoteResult r = BuildSkivraQuote(*sys, in);
    EXPECT_EQ(amount(lineValue(r, "QTYORDER")), s("9999999.99"));

    // Counted after the first build, which itself added a quote, so the comparison at the end
    // shows what the refused build left.
    const int quotes = count("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'");
    const int lines = count("SELECT COUNT(*) FROM OEDET WHERE TYPE = 'Q'");
    SkivraQuoteInput past = input();
    TStageFourItem big = line("FP-TILE", "9999999.99");
    // A factor of 2 turns 9999999.99 into 19999999.98, past the largest quantity a line holds.
    big.ZarnFactor = Money(2);
    big.ItemNumber = s("SKV-TILE");
    // A good line goes first, so the refusal has to name position 2, and the build has to leave no
    // trace of the line before it.
    past.four.AddItem() = line("FP-CARPET", "1");
    past.four.AddItem() = big;
    try {
        BuildSkivraQuote(*sys, past);
        ADD_FAILURE() << "built";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), kFpBadQuantity);
        EXPECT_TRUE(e.message().startsWith(s("Item 2 of the file (SKV-TILE)"))) << qPrintable(e.message());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'"), quotes);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OEDET WHERE TYPE = 'Q'"), lines);
}

TEST_F(SkivraQuote, FilePricingAndCostPlusAndTaxInclusiveLinesTakeTheirFigures)
{
    // File pricing rounds the file's 12.345 and 7.005 to 12.35 and 7.01, and its cost serves as
    // sales cost too. Cost plus works from the buffered cost of 80, not the cost of 12: a markup
    // of 25 and a margin of 20 both give 100.00. A margin of 100 falls back to PRICE, 20.00, and
    // not to the code B price of 18.
    struct Case {
        const char *what;
        bool zarnPricing;
        bool costPlus;
        bool margins;
        const char *margin;
        const char *customer;
        const char *item;
        const char *price, *cost, *salesCost, *subTotal, *fedTax;
    };
    const Case cases[] = {
        {"file pricing", false, false, false, "0", "  9101", "FP-TILE", "12.35", "7.01", "7.01", "12.35", "1.85"},
        {"markup 25", true, true, false, "25", "  9101", "FP-SALE", "100.00", "12.00", "80.00", "100.00", "15.00"},
        {"margin 20", true, true, true, "20", "  9101", "FP-SALE", "100.00", "12.00", "80.00", "100.00", "15.00"},
        {"margin 100", true, true, true, "100", "  9101", "FP-SALE", "20.00", "12.00", "80.00", "20.00", "3.00"},
        {"tax inclusive", true, false, false, "0", "  9102", "FP-TILE", "10.00", "0.00", "0.00", "10.00", "1.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SkivraQuoteInput in = input(QLatin1String(c.customer));
        in.five.ZarnPricing = c.zarnPricing;
        in.five.UseCostPlus = c.costPlus;
        in.five.Margin = m(c.margin);
        in.useMargins = c.margins;
        in.four.AddItem() = line(c.item, "1", "12.345", "7.005");
        // The cases share one dataset and add a quote apiece; reading back by the returned quote
        // number keeps them apart.
        const SkivraQuoteResult r = BuildSkivraQuote(*sys, in);
        EXPECT_EQ(amount(lineValue(r, "PRICE")), QLatin1String(c.price));
        EXPECT_EQ(amount(lineValue(r, "COST")), QLatin1String(c.cost));
        EXPECT_EQ(amount(lineValue(r, "SALESCOST")), QLatin1String(c.salesCost));
        EXPECT_EQ(amount(headerValue(r, "SUBTOTAL")), QLatin1String(c.subTotal));
        EXPECT_EQ(amount(headerValue(r, "FEDTAX")), QLatin1String(c.fedTax));
        EXPECT_EQ(headerValue(r, "USECOSTPLUS").toBool(), c.costPlus);
        EXPECT_EQ(headerValue(r, "COSTPLUSTYPE").toInt(), c.margins ? 1 : 0);
    }
}

TEST_F(SkivraQuote, ASaleUnderCostPlusTakesNinetyPercentAndNotesTheSale)
{
    // The dates run from yesterday to tomorrow so that the sale is on whenever the test runs.
    // PER_B is the 10 % off and PRICESASVALUE is false, so the PRICE_B of 0 is not taken as the
    // price.
    exec("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_B, PER_B, COST_B, BUFF_B, PRICESASVALUE) "
         "VALUES (:I, :S, :E, 'Winter', 0, 10, 11, 80, FALSE)",
         {{s("I"), RightJustify(s("FP-SALE"), 15)},
          {s("S"), QDate::currentDate().addDays(-1)},
          {s("E"), QDate::currentDate().addDays(1)}});
    SkivraQuoteInput in = input();
    in.five.UseCostPlus = true;
    in.five.Margin = m("25");
    in.four.AddItem() = line("FP-SALE", "1");
    const SkivraQuoteResult r = BuildSkivraQuote(*sys, in);
    // 80 × 1.25 = 100, less 10 % = 90. The cost of 11 is the sale's, where the item's own is 12.
    EXPECT_EQ(amount(lineValue(r, "PRICE")), s("90.00"));
    EXPECT_TRUE(lineValue(r, "ONSALE").toBool());
    EXPECT_EQ(amount(lineValue(r, "COST")), s("11.00"));
    EXPECT_TRUE(scalar(s("SELECT NOTES FROM OEDTNOTE WHERE NUMBER = :N AND PARENTREC = 1"), {{s("N"), r.quoteNumber}})
                    .toString()
                    .startsWith(s("Part of the Sale : 'Winter' running between ")));
}

TEST_F(SkivraQuote, ANewCustomerTakesTheTypedIdCompanyNumberAndCompletionAndAUsedIdIsRefusedInTheUnit)
{
    SkivraQuoteInput in = input();
    // makeNew outweighs the existing customer 9101 that input() filled in: the quote goes to the
    // new ID. The typed "fp1" is stored in upper case and right-justified to six characters.
    in.makeNew = true;
    in.three.ID = s("fp1");
    in.three.Company = s("Floor Newco");
    in.three.BusRes = true;
    in.three.Terms = s("Plain Terms");
    in.three.Price_Code = s("A");
    in.three.CompanyID = s("ABN 1");
    in.three.MarkInvComplete = true;
    in.three.OnAccount = true;
    in.four.AddItem() = line("FP-TILE", "2");
    const SkivraQuoteResult r = BuildSkivraQuote(*sys, in);
    EXPECT_EQ(r.customerID, s("   FP1"));
    EXPECT_EQ(scalar(s("SELECT COMPANYID FROM CUST WHERE ID = '   FP1'")).toString(), s("ABN 1"));
    EXPECT_TRUE(scalar(s("SELECT AUTOCOMP FROM CUST WHERE ID = '   FP1'")).toBool());
    EXPECT_EQ(scalar(s("SELECT CreateDate FROM CUST WHERE ID = '   FP1'")).toDate(), QDate::currentDate());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CUSTBAL WHERE CUSTID = '   FP1'"), 1);
    // Terms without a long text write no note.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OENOTE WHERE NUMBER = :N", {{s("N"), r.quoteNumber}}), 0);
    EXPECT_EQ(headerValue(r, "SHIPTO1").toString(), s("Floor Newco"));

    // The same ID again: refused inside the unit, nothing written.
    const int quotes = count("SELECT COUNT(*) FROM OE");
    try {
        // The input is unchanged, so the customer made by the first build is what stands in the
        // way. This call throws to its caller; it does not show a message.
        BuildSkivraQuote(*sys, in);
        ADD_FAILURE() << "a used ID was taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6004);
        EXPECT_EQ(e.inserted(), QList<int>{92});
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE"), quotes);
}

TEST_F(SkivraQuote, AForcedFailureLeavesNoCustomerHeaderOrBalanceAndSaysWhy)
{
    // These are names the build passes to its step callback as it goes. Failing at different
    // points shows that rows written before the failure are taken back too; a renamed step would
    // no longer throw, and the EXPECT_FALSE below would fail.
    const char *steps[] = {"lines", "totals", "job status", "commit"};
    for (const char *failAt : steps) {
        SCOPED_TRACE(failAt);
        SkivraQuoteInput in = input();
        in.makeNew = true;
        in.three.Company = s("Never Made");
        in.three.Terms = s("Plain Terms");
        in.four.AddItem() = line("FP-TILE", "2");
        // The name is captured by value, and the callback throws at the one step it matches,
        // letting the steps before it run.
        in.step = [failAt](const QString &st) {
            if (st == QLatin1String(failAt))
                throw EZarnException(s("forced at ") + st);
        };
        const int quotes = count("SELECT COUNT(*) FROM OE");
        const int balances = count("SELECT COUNT(*) FROM CUSTBAL");
        ui::ScopedScriptedPrompter prompts({s("ok")});
        // Unlike BuildSkivraQuote, this call turns the failure into one message and returns false.
        // The callback tells it whether an editor is open.
        EXPECT_FALSE(BuildQuoteFromSkivraFile(*sys, in, [] { return false; }));
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, kFpBuildFailed);
        EXPECT_EQ(prompts->records()[0].text,
                  s("Unable to create new Quote based on Skivra File.\rError message : forced at ") + QLatin1String(failAt)
                      + s("."));
        // No ID was typed, so the company name is the handle for finding a customer left behind.
        EXPECT_EQ(count("SELECT COUNT(*) FROM CUST WHERE COMPANY = 'Never Made'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM OE"), quotes);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CUSTBAL"), balances);
    }
}

TEST_F(SkivraQuote, ALostJobAsksItsReasonBeforeTheUnitAndStoresTheCompetitor)
{
    SkivraQuoteInput in = input();
    in.five.Status = s("L");
    in.four.AddItem() = line("FP-TILE", "1");
    // The competitor is already in the input when the build starts, so no prompter is needed here.
    // Status L dates LSTATUS, where P dates PSTATUS.
    in.competitor = s("Rival Floors");
    const SkivraQuoteResult r = BuildSkivraQuote(*sys, in);
    EXPECT_EQ(scalar(s("SELECT COMPETITOR FROM JOBQSTATUS WHERE JOBNO = '     7'")).toString(), s("Rival Floors"));
    EXPECT_EQ(scalar(s("SELECT LSTATUS FROM JOBQSTATUS WHERE JOBNO = '     7'")).toDate(), QDate::currentDate());
    EXPECT_FALSE(r.quoteNumber.isEmpty());
}

TEST_F(SkivraQuote, AnEditorAlreadyOpenIsToldWhichQuoteWasMade)
{
    SkivraQuoteInput in = input();
    in.four.AddItem() = line("FP-TILE", "1");
    ui::ScopedScriptedPrompter prompts({s("ok")});
    // With an editor reported open the quote is still made and the call returns true, but the user
    // gets a message with the quote's number. The customer's ID appears there without its leading
    // spaces.
    EXPECT_TRUE(BuildQuoteFromSkivraFile(*sys, in, [] { return true; }));
    ASSERT_EQ(prompts->records().size(), 1);
    const QString number = scalar(s("SELECT MAX(NUMBER) FROM OE WHERE TYPE = 'Q' AND ID = '  9101'")).toString().trimmed();
    EXPECT_EQ(prompts->records()[0].text, QStringLiteral("New Quote # %1 has been made for Customer # 9101.").arg(number));
}

TEST_F(SkivraQuote, AMissingOrDiscontinuedSalespersonOrCustomerIsRefused)
{
    SkivraQuoteInput in = input();
    in.five.SalesPerson = s("Nobody");
    try {
        BuildSkivraQuote(*sys, in);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.inserted(), QList<int>{344});
    }
    // This input keeps a valid salesperson, so the refusal comes from the customer. Both failures
    // carry number 6006 and differ in the inserted value, 344 or 27.
    SkivraQuoteInput gone = input(s("  0000"));
    try {
        BuildSkivraQuote(*sys, gone);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.inserted(), QList<int>{27});
    }
}

TEST_F(SkivraQuote, TwoProgramsMakingACustomerWithTheSameTypedIdMakeOneAndTheOtherLeavesNothing)
{
    const int quotes = count("SELECT COUNT(*) FROM OE");
    // Both programs get the same dataset path and ID. They report ready and wait for the go before
    // building, so that the two builds overlap as closely as possible. Neither order of finishing
    // is assumed: one "made" and one "refused" is the result, whichever program wins.
    const QStringList results = test::race({{s("zarn_cmfloorplan_racer"), {made.path(), s("RACE1")}},
                                            {s("zarn_cmfloorplan_racer"), {made.path(), s("RACE1")}}});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.filter(QRegularExpression(s("^made "))).size(), 1) << qPrintable(results.join(s(" | ")));
    EXPECT_EQ(results.filter(QRegularExpression(s("^refused "))).size(), 1) << qPrintable(results.join(s(" | ")));
    // The five characters of RACE1 are stored with one leading space. The counts are read over
    // this test's own connection, after both programs have reported.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CUST WHERE ID = ' RACE1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CUSTBAL WHERE CUSTID = ' RACE1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE"), quotes + 1);
}
