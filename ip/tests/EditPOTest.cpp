// The purchase-order editor's rules on a dataset made by the dataset
// command: item entry, factors, costs and totals, extra charges, the whole
// order commands, cancelled lines and cost corrections.

#include "IPFixture.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Errors.h"
#include "zarn/ip/EditPO.h"
#include "zarn/ip/EditPOCorrectCost.h"
#include "zarn/ip/EditPORules.h"
#include "zarn/ip/POFactorPicks.h"
#include "zarn/picklists/PickListTypes.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include "zarn/test/QuantityCases.h"
#include "zarn/test/Racers.h"
#include "zarn/test/Readable.h"
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include "zarn/ui/DataControls.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zarn;
using db::Money;

namespace {

// Wraps a literal as a QString for the SQL texts, field names and parameter names below. The bytes
// are read as Latin-1, so a letter outside that set would not come through as written.
QString rs(const char *s) { return QLatin1String(s); }
// Item codes are stored right-justified in 15 characters, so a lookup or insert by the bare code
// would miss the row: "ONEF" becomes eleven blanks and then ONEF. Text typed through a field's
// setText is given bare in these tests, while SQL parameters take this padded form.
QString key(const char *item) { return QString(15 - int(qstrlen(item)), QLatin1Char(' ')) + QLatin1String(item); }
// The parse result is dereferenced without a check, so the text given here must be a valid amount.
// Expected values are built from text so that they compare as exact Money and not through a
// rounded double.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Fixture for the editor's rules. The constructor writes vendors, tax rates and one item for each
// way a line can take its unit, factor and cost, then makes the rules object over that dataset.
// The tests drive the rules through its open tables and read the outcome back with separate SQL,
// so an assertion on ipValue is about what was stored and not about what a table still holds in
// memory.
class EditPO : public iptest::IPFixture {
protected:
    explicit EditPO(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart) : IPFixture(kind)
    {
        // Two active vendors, so that an item or an order can belong to the wrong one, and an
        // inactive PV9 whose item SLEEPY leads to refusal 6564 when a new order or a vendor change
        // names it.
        exec("INSERT INTO VEND (ID, COMPANY, InActive) VALUES ('PV1', 'Po Vendor One', FALSE)");
        exec("INSERT INTO VEND (ID, COMPANY, InActive) VALUES ('PV2', 'Po Vendor Two', FALSE)");
        exec("INSERT INTO VEND (ID, COMPANY, InActive) VALUES ('PV9', 'Sleeping Vendor', TRUE)");
        // T10 makes the expected tax easy to follow: one tenth of the amount, rounded to the cent.
        // Items made by item() carry this code, and a new line takes it from them.
        exec("INSERT INTO GSTRates (ID, TaxDesc, Rate) VALUES ('T10', 'Ten', 10)");
        exec("INSERT INTO GSTRates (ID, TaxDesc, Rate) VALUES ('T00', 'None', 0)");
        // item, vendor, type, factor, unit, COST_A, BUFFCOST_A, flags
        item("ONEF", "PV1", 0, 1, "RL", 0, 0);
        // A single factor row, so entering ONEF takes it without asking. Its cost has three
        // decimals on purpose: 2 x 3.333 = 6.666, which must reach the line as 6.67.
        factor(11, "ONEF", "BOX", 2, 3.333, 3.00, 0, 1000);
        item("TWOF", "PV1", 0, 1, "RL", 0, 0);
        // M and M2 share factor 1 and split the quantities between them at 10, M up to 10 and M2
        // from 10.0001, while BOX4 covers both ranges at factor 4. With three rows the rules have
        // to ask which one is meant.
        factor(21, "TWOF", "M", 1, 5.00, 4.50, 0, 10);
        factor(22, "TWOF", "M2", 1, 4.00, 3.50, 10.0001, 1000);
        factor(23, "TWOF", "BOX4", 4, 6.00, 5.00, 0, 1000);
        item("OTHERV", "PV2", 0, 1, "RL", 0, 0);
        item("AROLL", "PV1", 1, 1, "RL", 0, 0);
        item("NOORD", "PV1", 0, 1, "RL", 0, 0);
        exec("UPDATE ITEM SET NoOrdering = TRUE WHERE ITEM = :I", key("NOORD"));
        // An item with costs of its own and no factor rows: its line cost is 2.5 x 4.00 = 10.00,
        // while the buffer cost 3.75 is taken over without multiplying.
        item("EXPN", "PV1", 7, 2.5, "PACK", 4.00, 3.75);
        item("POPI", "PV1", 0, 3, "CTN", 0, 0);
        exec("UPDATE ITEM SET POPUP = TRUE WHERE ITEM = :I", key("POPI"));
        item("XLI", "PV1", 0, 1, "EA", 0, 0);
        exec("UPDATE ITEM SET USEXL = TRUE, XLDISCOUNT = 10, XLPRICELST = 'prices.xlsx' WHERE ITEM = :I", key("XLI"));
        item("SLEEPY", "PV9", 0, 1, "EA", 0, 0);
        // Made after the rows above are in place, at level 7, the level at which the tests raise,
        // kill and change orders. Tests that need a lower level build a second rules object, since
        // the level is given to the constructor.
        rules = std::make_unique<ip::TEditPORules>(*dm, QStringLiteral("BUYER"), 7);
        // The price list answer is fixed at 50.00, so no spreadsheet is read. The discount is
        // still the rules' work: 10 percent off gives the 45.00 expected of XLI.
        rules->Ask().excelPrice = [](const QString &, const QString &, const QString &) { return m("50.00"); };
        // Stands in for the factor pick. It captures the fixture and reads nextFactor at the
        // moment of the question, so a test must set nextFactor before it enters the item.
        // Returning false is the user's Cancel and leaves the id untouched.
        rules->Ask().orderFactor = [this](const QString &, int &id) {
            if (!nextFactor)
                return false;
            id = nextFactor;
            return true;
        };
    }
    void exec(const char *sql, const QString &k = {})
    {
        con().execute(QLatin1String(sql), k.isEmpty() ? db::Params{} : db::Params{{rs("I"), k}});
    }
    // Inserts an item with the columns the rules look at. The sales unit is MTR whatever the order
    // unit is, the flags start off, and both stock quantities start at 0, so a test that needs a
    // flag or a quantity updates the row afterwards.
    void item(const char *code, const char *vendor, int type, double factor, const char *unit, double costA, double buffA)
    {
        con().execute(rs("INSERT INTO ITEM (ITEM, VENDOR, TYPE, \"DESC\", FACTOR, UOFMORDERS, UOFMSales, TaxableBuy, "
                         "COST_A, BUFFCOST_A, DISCONTD, POPUP, USEXL, NoOrdering, ONORDER, ONHAND) "
                         "VALUES (:I, :V, :T, :D, :F, :U, 'MTR', 'T10', :C, :B, FALSE, FALSE, FALSE, FALSE, 0, 0)"),
                      {{rs("I"), key(code)},
                       {rs("V"), QLatin1String(vendor)},
                       {rs("T"), type},
                       {rs("D"), QLatin1String(code) + QStringLiteral(" desc")},
                       {rs("F"), factor},
                       {rs("U"), QLatin1String(unit)},
                       {rs("C"), costA},
                       {rs("B"), buffA}});
    }
    // One order factor of an item, valid for quantities from lo to hi. :U is bound once and used
    // for both the unit and the description, so sorting by description in the pick is the same as
    // sorting by unit.
    void factor(int id, const char *code, const char *unit, double f, double cost, double buff, double lo, double hi)
    {
        con().execute(rs("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor, Cost, BuffCost, Descript, MinQty, MaxQty) "
                         "VALUES (:ID, :I, :U, :F, :C, :B, :U, :LO, :HI)"),
                      {{rs("ID"), id}, {rs("I"), key(code)}, {rs("U"), QLatin1String(unit)}, {rs("F"), f},
                       {rs("C"), cost}, {rs("B"), buff}, {rs("LO"), lo}, {rs("HI"), hi}});
    }
    // A new stock order of PV1, current.
    void newOrder(const char *number = "PO1", const char *vendor = "PV1")
    {
        // Raises the order through the rules instead of by SQL, so it is also the current order of
        // the rules' tables afterwards. Order numbers are right-justified in 10 characters: "PO1"
        // is stored with seven blanks before it, the form written out in the SQL of the tests.
        ip::TEditPORules::TNewOrder o;
        o.vendor = QLatin1String(vendor);
        o.required = QDate::currentDate();
        rules->RaiseNewOrder(o, QString(10 - int(qstrlen(number)), QLatin1Char(' ')) + QLatin1String(number));
    }
    // The rules' own line table, not a copy. Values set through it run the entry rules, which rows
    // written by SQL do not.
    db::Table &line() { return rules->IPDet; }
    // The message number of what `work` raised; 0 when nothing, -2 silent.
    static int refusal(const std::function<void()> &work, QString *text = nullptr)
    {
        // Folds the ways a call can be refused into one number the tests compare. A message
        // without a number becomes -1, so it cannot be mistaken for the 0 of success. Exceptions
        // of other kinds are not caught and fail the test. The text is written only for a message,
        // so after a success or a silent abort it still holds the earlier one.
        try {
            work();
        } catch (const EZarnException &e) {
            if (text)
                *text = e.message();
            return e.number() ? e.number() : -1;
        } catch (const db::SilentAbort &) {
            return -2;
        }
        return 0;
    }
    void addLine(const char *item, double qty, const char *cost = nullptr, const char *tax = nullptr)
    {
        // The order of the steps matters. Entering the item fills in unit, factor, cost and tax
        // code, so a cost or tax code given by the caller has to follow it or it would be
        // overwritten. The post at the end also brings the header totals up to date.
        line().append();
        line()[rs("ITEM")].setText(QLatin1String(item));
        if (cost)
            line()[rs("COST")].setAsMoney(m(cost));
        if (tax)
            line()[rs("Taxable")].setAsString(QLatin1String(tax));
        line()[rs("QTY")].setAsFloat(qty);
        line().post();
    }
    QVariant ipValue(const char *field, const char *number = "PO1")
    {
        // Reads the stored header by SQL, past any unsaved edit in the rules' table. A column name
        // cannot be bound as a parameter, so it is put into the text; the number is bound in its
        // padded form.
        return con().scalar(QStringLiteral("SELECT %1 FROM IP WHERE NUMBER = :N").arg(QLatin1String(field)),
                            {{rs("N"), QString(10 - int(qstrlen(number)), QLatin1Char(' ')) + QLatin1String(number)}});
    }

    // Declared in the derived fixture, so it is destroyed before the members of the base fixture,
    // among them the dataset connection it was built on.
    std::unique_ptr<ip::TEditPORules> rules;
    // The FactorID the stubbed pick answers, or 0 for Cancel. It keeps its value between lines, so
    // a test that enters several items sets it again where the answer matters.
    int nextFactor = 0;
};

// On the demonstration shop, whose chart of accounts has its segments.
class EditPOShop : public EditPO {
protected:
    // The base constructor still runs, so the vendors, rates and items made there exist beside the
    // demonstration shop's own.
    EditPOShop() : EditPO(test::ShopDataset::Kind::Shop) {}
};

TEST_F(EditPO, AnEnteredItemIsRefusedWhenItCannotBeOrderedAndOtherwiseTakesItsUnitFactorAndCost)
{
    newOrder();
    const struct {
        const char *item;
        int pick; // the factor row the pick answers; 0 Cancel
        int refused;
        QList<int> inserted;
        const char *unit;
        double factor;
        const char *cost, *buffCost;
    } cases[] = {
        {"OTHERV", 0, 6309, {}, "", 0, "0", "0"},
        {"AROLL", 0, 6310, {139, 143}, "", 0, "0", "0"},
        {"NOORD", 0, 6579, {}, "", 0, "0", "0"},
        {"NOSUCH", 0, 6006, {139}, "", 0, "0", "0"},
        {"ONEF", 0, 0, {}, "BOX", 2, "6.67", "3.00"},       // one row: taken, 2 x 3.333
        {"TWOF", 23, 0, {}, "BOX4", 4, "24.00", "5.00"},    // two rows: the one picked
        {"TWOF", 0, -2, {}, "", 0, "0", "0"},              // Cancel: dropped silently
        {"EXPN", 0, 0, {}, "PACK", 2.5, "10.00", "3.75"},   // expense: factor x COST_A
        {"POPI", 0, 0, {}, "CTN", 3, "0", "0"},            // PopUp: cost keyed
        {"XLI", 0, 0, {}, "EA", 1, "45.00", "45.00"},       // price list 50.00 less 10 %
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        nextFactor = c.pick;
        line().append();
        int number = 0;
        // refusal() is not used here because the test also compares the values the exception
        // carries for insertion into its message.
        try {
            line()[rs("ITEM")].setText(QLatin1String(c.item));
        } catch (const EZarnException &e) {
            number = e.number();
            EXPECT_EQ(e.inserted(), c.inserted);
        } catch (const db::SilentAbort &) {
            number = -2;
        }
        // The number comes first, as it decides which half of the checks below applies: a line
        // filled from the item, or a line whose item field is empty again.
        EXPECT_EQ(number, c.refused);
        if (!c.refused) {
            EXPECT_EQ(line()[rs("UOfM")].asString().trimmed(), QLatin1String(c.unit));
            EXPECT_DOUBLE_EQ(line()[rs("Factor")].value().toDouble(), c.factor);
            // A cost that was not filled in may be null, and it is counted as zero here so that
            // the PopUp item can be compared with "0" like the others.
            EXPECT_EQ(line()[rs("COST")].isNull() ? Money() : line()[rs("COST")].asMoney(), m(c.cost));
            EXPECT_EQ(line()[rs("BuffCost")].isNull() ? Money() : line()[rs("BuffCost")].asMoney(), m(c.buffCost));
            EXPECT_EQ(line()[rs("Taxable")].asString().trimmed(), QStringLiteral("T10"));
        } else {
            EXPECT_TRUE(line()[rs("ITEM")].asString().trimmed().isEmpty()) << "the refused item is not kept";
        }
        // Drops the line before the next case. Without it the next append would meet a line still
        // open, and an incomplete one at that.
        line().cancel();
    }
}

// Follows one unsaved line through three quantities and then changes its factor. The two paths
// differ: a new quantity moves the line to the matching band and keeps the quantity, while picking
// a factor keeps the goods ordered and converts the quantity.
TEST_F(EditPO, AQuantityInAnotherBandTakesItsUnitAndCostsAndPickOrderFactorKeepsTheSellingQuantity)
{
    newOrder();
    nextFactor = 21;
    line().append();
    line()[rs("ITEM")].setText(QStringLiteral("TWOF"));
    const struct {
        double qty;
        const char *unit, *cost, *buff, *extend;
    } steps[] = {
        {5, "M", "5.00", "4.50", "25.00"},     // the band of the row picked
        {50, "M2", "4.00", "3.50", "200.00"},  // into the next band
        {60, "M2", "4.00", "3.50", "240.00"},  // the same band keeps them
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.qty);
        // The unit and both costs are expected to change as soon as the quantity is set, before
        // any post. Going from 5 to 50 crosses the limit at 10, so M at 5.00 becomes M2 at 4.00
        // and the extended cost is 50 x 4.00 = 200.00.
        line()[rs("QTY")].setAsFloat(s.qty);
        EXPECT_EQ(line()[rs("UOfM")].asString().trimmed(), QLatin1String(s.unit));
        EXPECT_EQ(line()[rs("COST")].asMoney(), m(s.cost));
        EXPECT_EQ(line()[rs("BuffCost")].asMoney(), m(s.buff));
        EXPECT_EQ(line()[rs("EXTEND")].asMoney(), m(s.extend));
        // The line's tax field is checked against one unit's cost, not the extended cost: at 5.00
        // and 10 percent it is 0.50 whatever the quantity.
        EXPECT_EQ(line()[rs("FEDTAX")].asMoney(), RoundTo2DP(m(s.cost).multipliedBy(0.1)));
    }
    line()[rs("QTY")].setAsFloat(100);
    line().post();
    // 100 at factor 1 is 25 at factor 4.
    nextFactor = 23;
    // The quantity is divided by the new factor, 100 / 4 = 25, and the cost is that of the larger
    // unit, 4 x 6.00 = 24.00. The extended cost is then 25 x 24.00 = 600.00, and the header holds
    // it only after the post below.
    rules->PickOrderFactor();
    EXPECT_DOUBLE_EQ(line()[rs("QTY")].value().toDouble(), 25.0);
    EXPECT_EQ(line()[rs("UOfM")].asString().trimmed(), QStringLiteral("BOX4"));
    EXPECT_EQ(line()[rs("COST")].asMoney(), m("24.00"));
    EXPECT_EQ(line()[rs("EXTEND")].asMoney(), m("600.00"));
    line().post();
    EXPECT_EQ(ipValue("COST").toDouble(), 600.0);
}

// Takes the refusals in the order a user meets them: an empty line at post, a sample tick on an
// item with a factor at once, and a broken sample quantity only at post. After the last refusal
// the same line is corrected and stored, so a refusal must leave it open.
TEST_F(EditPO, ALineIsSavedOnlyWhenCompleteAndASampleOnlyForWholeQuantitiesAtFactorOne)
{
    newOrder();
    QString text;
    line().append();
    // Nothing was entered, so the message has to list the four required fields together and not
    // stop at the first one.
    EXPECT_EQ(refusal([&] { line().post(); }, &text), 6009);
    EXPECT_EQ(text, QStringLiteral("The following must be filled in:\rItem,\rQuantity,\rCost,\rTax Code."));
    line()[rs("ITEM")].setText(QStringLiteral("POPI"));
    line()[rs("COST")].setAsMoney(m("9.00"));
    line()[rs("QTY")].setAsFloat(2.5);
    // POPI has factor 3, so the tick itself is refused. The message has no number, which refusal()
    // reports as -1, and the text is what tells it from the later sample refusal.
    EXPECT_EQ(refusal([&] { line()[rs("ForSample")].setAsBoolean(true); }, &text), -1);
    EXPECT_EQ(text, QStringLiteral("Cannot order Samples from an Item with a Factor"));
    line().cancel();
    nextFactor = 0;
    line().append();
    line()[rs("ITEM")].setText(QStringLiteral("ONEF"));
    // ONEF normally orders at factor 2. Both the stored factor row and the open line are set to 1,
    // so the sample tick below is allowed and the quantity rule can be reached.
    con().execute(rs("UPDATE ItemFactors SET Factor = 1 WHERE FactorID = 11"));
    line()[rs("Factor")].setAsFloat(1);
    line()[rs("ForSample")].setAsBoolean(true);
    // 2.5 is accepted while typing even though the line is marked as a sample; the whole-quantity
    // rule is applied when the line is posted.
    line()[rs("QTY")].setAsFloat(2.5);
    EXPECT_EQ(refusal([&] { line().post(); }, &text), -1);
    EXPECT_EQ(text, QStringLiteral("Samples can only be ordered for whole quantities."));
    line()[rs("QTY")].setAsFloat(3);
    line().post();
    EXPECT_EQ(line()[rs("BuffCost")].asMoney(), line()[rs("COST")].asMoney()) << "COST divided by factor 1";
}

// Rounding per line is the point here: 10 percent of 0.05 is 0.005 and rounds to 0.01, so two
// lines give 0.02, where rounding once over 0.10 would give 0.01. The rest shows which rows count:
// cancelled ones are left out, and a line with an unknown tax code adds its cost but no tax.
TEST_F(EditPO, TheHeaderTaxIsTheSumOfTheRoundedTaxesOfTheLiveLinesAndCharges)
{
    newOrder();
    exec("INSERT INTO GSTRates (ID, TaxDesc, Rate) VALUES ('T07', 'Seven', 7)");
    addLine("POPI", 1, "0.05", "T10");
    addLine("POPI", 1, "0.05", "T10");
    EXPECT_EQ(ipValue("FEDTAX").toDouble(), 0.02) << "0.01 + 0.01, not 10 % of 0.10";
    EXPECT_EQ(ipValue("COST").toDouble(), 0.10);
    // A code GSTRATES does not hold adds nothing to the tax.
    con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, QTY, COST, EXTEND, Taxable, CANCELLED) "
                     "VALUES ('       PO1', :I, 1, 3, 3, 'ZZZ', FALSE)"),
                  {{rs("I"), key("POPI")}});
    // Cancelled lines and charges count nothing and show "X".
    con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, QTY, COST, EXTEND, Taxable, CANCELLED) "
                     "VALUES ('       PO1', :I, 1, 100, 100, 'T10', TRUE)"),
                  {{rs("I"), key("POPI")}});
    con().execute(rs("INSERT INTO IPDetExtra (Number, Descript, Cost, Taxable, Acct, Cancelled) "
                     "VALUES ('       PO1', 'Gone', 50, 'T10', 'X', TRUE)"));
    con().execute(rs("INSERT INTO IPDetExtra (Number, Descript, Cost, Taxable, Acct, Cancelled) "
                     "VALUES ('       PO1', 'Freight', 7, 'T07', 'X', FALSE)"));
    // The rows above were written by SQL, past the rules, so the header does not know of them
    // until the totals are worked out again.
    rules->RecalcTotals();
    // 0.05 + 0.05 + 3 from the live lines and 7 for the live charge make 10.10; the cancelled 100
    // and 50 stay out.
    EXPECT_EQ(ipValue("COST").toDouble(), 10.10);
    // The two lines give 0.01 each, the line with code ZZZ gives nothing, and 7 percent of the
    // 7.00 charge gives 0.49, together 0.51.
    EXPECT_EQ(ipValue("FEDTAX").toDouble(), 0.51);
    // The open table still holds the rows it read earlier. Without a refresh the loop would not
    // see the two lines inserted by SQL.
    line().refresh();
    QStringList statuses;
    for (line().first(); !line().eof(); line().next())
        statuses << line()[rs("Status")].asString();
    EXPECT_EQ(statuses, (QStringList{"U", "U", "U", "X"}));
    rules->IPDetExtra.refresh();
    rules->IPDetExtra.first();
    EXPECT_EQ(rules->IPDetExtra[rs("Status")].asString(), QStringLiteral("X"));
}

// One charge row is kept open while accounts and costs are tried on it, so a refusal must leave
// the row usable for the next try. The second half checks that a run of presets is not undone as a
// whole: what was added before the refused one stays.
TEST_F(EditPOShop, AChargeRefusesAccountsItMustNotUseAndBadCostsAndPresetsStopAtTheFirstRefused)
{
    newOrder();
    // Accounts of the dataset: a control account, a header and an
    // inventory account, and one a charge may use.
    // The demo chart's creditors (a control account) and stock account,
    // with a header and an expense account of its layout added.
    const auto full = [](const char *natural) { return QStringLiteral("01-01-") + QLatin1String(natural); };
    // Added to the demonstration chart by the test: an ordinary account that a charge may use, and
    // beside it a header account, which is refused with 6062.
    exec("INSERT INTO ACCT (Acct, \"Desc\", Header, InvAcct) VALUES ('01-01-6992', 'Freight in', FALSE, FALSE)");
    exec("INSERT INTO ACCT (Acct, \"Desc\", Header, InvAcct) VALUES ('01-01-6991', 'Expenses', TRUE, FALSE)");
    // Guards the first case below. Account 2000 is refused as a control account only as long as
    // the shop's settings name it as such, and a changed demonstration dataset should show up here
    // and not as a puzzling message number.
    ASSERT_EQ(dm->Sys()[rs("APACCT")].asString(), full("2000"));
    db::Table &x = rules->IPDetExtra;
    QString text;
    const struct {
        const char *acct;
        int refused;
    } accounts[] = {{"2000", 6202}, {"6991", 6062}, {"1300", 6576}, {"9999", 6006}, {"6992", 0}};
    // The same new row serves the five accounts. The accepted one, 6992, comes last so that it is
    // the account left on the charge when the row is posted.
    x.append();
    for (const auto &a : accounts) {
        SCOPED_TRACE(a.acct);
        EXPECT_EQ(refusal([&] { x[rs("Acct")].setText(full(a.acct)); }, &text), a.refused);
        if (a.refused == 6202) {
            EXPECT_TRUE(text.contains(LoadZarnResString(228))) << qPrintable(text);
        }
    }
    // A negative amount and a text that is no number are refused with different messages, and
    // neither puts an end to the row being entered.
    EXPECT_EQ(refusal([&] { x[rs("Cost")].setText(QStringLiteral("-5")); }), 6198);
    EXPECT_EQ(refusal([&] { x[rs("Cost")].setText(QStringLiteral("abc")); }), 6097);
    x[rs("Descript")].setAsString(QStringLiteral("Freight"));
    x[rs("Cost")].setText(QStringLiteral("12.5"));
    // Typed in small letters on purpose: the tax of 1.25 below, 10 percent of 12.50, can only come
    // out if the code was matched to T10.
    x[rs("Taxable")].setText(QStringLiteral("t10"));
    x.post();
    EXPECT_EQ(ipValue("COST").toDouble(), 12.50);
    EXPECT_EQ(ipValue("FEDTAX").toDouble(), 1.25);
    {
        // No to 5002 keeps the charge without a word.
        const ui::ScopedScriptedPrompter p({QStringLiteral("no")});
        // The record count of 1 on the prompter shows that the confirmation was the only box:
        // answering no brings no second message.
        EXPECT_FALSE(rules->DeleteExtra());
        EXPECT_EQ(p->records().size(), 1);
        EXPECT_EQ(x.recordCount(), 1);
    }
    // Three presets in a fixed order, a good one, one on the control account and a good one again,
    // so that the middle one is refused with work both before and after it.
    con().execute(rs("INSERT INTO IPDetExtraMaster (Descript, Cost, Taxable, Acct) VALUES ('Pallet', 5, 'T10', :A)"), {{rs("A"), full("6992")}});
    con().execute(rs("INSERT INTO IPDetExtraMaster (Descript, Cost, Taxable, Acct) VALUES ('Bad', 5, 'T10', :A)"), {{rs("A"), full("2000")}});
    con().execute(rs("INSERT INTO IPDetExtraMaster (Descript, Cost, Taxable, Acct) VALUES ('Cut', 2, 'T10', :A)"), {{rs("A"), full("6992")}});
    // The ids are given by the database, so they are looked up by description and collected in the
    // order in which the presets shall be applied.
    const QList<int> ids = [&] {
        QList<int> out;
        for (const char *d : {"Pallet", "Bad", "Cut"})
            out << con().scalar(rs("SELECT ID FROM IPDetExtraMaster WHERE Descript = :D"), {{rs("D"), QLatin1String(d)}}).toInt();
        return out;
    }();
    rules->Ask().presets = [&](const QString &, QList<int> &chosen) {
        chosen = ids;
        return true;
    };
    // Pallet is added, Bad is refused with 6202, and Cut is not reached, although it would be
    // valid by itself. The charge entered earlier is not touched.
    EXPECT_EQ(refusal([&] { rules->AddPresets(); }), 6202);
    QStringList kept;
    for (x.first(); !x.eof(); x.next())
        kept << x[rs("Descript")].asString().trimmed();
    EXPECT_EQ(kept, (QStringList{"Freight", "Pallet"}));
}

// The demo's PopUp tie-back goes on a stock order of its vendor at the cost
// typed on its line.
TEST_F(EditPOShop, TheDemosPopUpItemIsOrderedAtTheCostTypedOnItsLine)
{
    struct Case {
        const char *number, *typedCost;
        double qty;
        const char *extend;
    };
    // The second case has cents that multiply to an uneven amount, 3 x 3.35 = 10.05, so a slip
    // through binary fractions would show in the exact Money comparison.
    const Case cases[] = {{"PO1", "12.50", 4, "50.00"}, {"PO2", "3.35", 3, "10.05"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        newOrder(c.number, "  2005");
        line().append();
        line()[rs("ITEM")].setText(QStringLiteral("CUR-TIEBACK-BR"));
        EXPECT_EQ(line()[rs("UOfM")].asString().trimmed(), QStringLiteral("EACH"));
        EXPECT_TRUE(line()[rs("COST")].isNull() || line()[rs("COST")].asMoney().isZero()) << "no cost of its own";
        // Set after the item, which brings no cost, and before the quantity, so the extended cost
        // can be worked out when the quantity arrives.
        line()[rs("COST")].setAsMoney(m(c.typedCost));
        line()[rs("QTY")].setAsFloat(c.qty);
        line().post();
        const QString po = QString(10 - int(qstrlen(c.number)), QLatin1Char(' ')) + QLatin1String(c.number);
        const auto saved = [&](const char *f) {
            // The database hands the amount back as a double; turning it into Money lets it be
            // compared exactly with the amount given as text.
            return Money::fromDouble(
                con().scalar(QStringLiteral("SELECT %1 FROM IPDet WHERE NUMBER = :N").arg(QLatin1String(f)), {{rs("N"), po}})
                    .toDouble());
        };
        EXPECT_EQ(saved("COST"), m(c.typedCost));
        EXPECT_EQ(saved("EXTEND"), m(c.extend));
    }
}

// First the deletion that works, then one case for each reason to refuse. After a refusal the
// header is counted again, so a refusal that came too late to keep the order would be noticed.
TEST_F(EditPO, KillDeletesTheLinesChargesAndHeaderTogetherAndIsRefusedByLevelStateAndKind)
{
    newOrder();
    for (int i = 0; i < 3; ++i)
        addLine("POPI", 1 + i, "2.00", "T10");
    for (const char *d : {"Freight", "Pallet"})
        con().execute(rs("INSERT INTO IPDetExtra (Number, Descript, Cost, Taxable, Acct, Cancelled) "
                         "VALUES ('       PO1', :D, 5, 'T10', '6100', FALSE)"),
                      {{rs("D"), QLatin1String(d)}});
    {
        const ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
        EXPECT_TRUE(rules->KillOrder());
    }
    // This dataset starts without orders, so the tables can be counted whole: a single row left in
    // any of the three would belong to the killed order.
    for (const char *t : {"IPDet", "IPDetExtra", "IP"})
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;

    const struct {
        int level;
        bool posted;
        const char *kind;
        int refused;
    } cases[] = {{4, false, "", 6311}, {7, true, "", 6515}, {7, false, "P", 6313}, {7, false, "M", 6555}};
    // Each case departs in one respect from an unposted stock order at level 7, which could be
    // killed: by the level, by being posted, or by its type. The message numbers then show which
    // check answered.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused);
        exec("DELETE FROM IP");
        con().execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, CANCELED, CLOSED, PORECEIPT) "
                         "VALUES ('       PO2', 'PV1', :T, :P, FALSE, FALSE, FALSE)"),
                      {{rs("T"), QLatin1String(c.kind)}, {rs("P"), c.posted}});
        // A new rules object for each case, since the level belongs to the object and cannot be
        // changed on the fixture's own.
        ip::TEditPORules r(*dm, QStringLiteral("BUYER"), c.level);
        ASSERT_TRUE(r.OpenOrder(QStringLiteral("       PO2")));
        EXPECT_EQ(refusal([&] { r.KillOrder(); }), c.refused);
        EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM IP")).toInt(), 1);
    }
}

// A vendor change reaches beyond the header: the item row that names this order in PONUMBER gets
// the new vendor too. Both refusals, for an inactive vendor and for an order already named by a
// supplier invoice, must leave the vendor at PV2.
TEST_F(EditPO, ChangeVendorMovesTheOrderAndItsRollsAndIsRefusedOnceASupplierInvoiceNamesIt)
{
    newOrder();
    // Ties the roll to the order by number, in the padded form. Without that link the item would
    // keep PV1 and the check after the change would have nothing to show.
    exec("UPDATE ITEM SET PONUMBER = '       PO1' WHERE ITEM = :I", key("AROLL"));
    rules->ChangeVendor(QStringLiteral("PV2"));
    EXPECT_EQ(ipValue("ID").toString().trimmed(), QStringLiteral("PV2"));
    EXPECT_EQ(con().scalar(rs("SELECT VENDOR FROM ITEM WHERE ITEM = :I"), {{rs("I"), key("AROLL")}}).toString().trimmed(),
              QStringLiteral("PV2"));
    EXPECT_EQ(refusal([&] { rules->ChangeVendor(QStringLiteral("PV9")); }), 6564);
    // Asked before and after the invoice row is inserted, so the change of answer can only come
    // from that row.
    EXPECT_TRUE(rules->CanChangeVendor(false));
    exec("INSERT INTO APBtchDT (STOCKPO, AMOUNT) VALUES ('       PO1', 5)");
    EXPECT_FALSE(rules->CanChangeVendor(false));
    EXPECT_EQ(refusal([&] { rules->ChangeVendor(QStringLiteral("PV1")); }), 6574);
    EXPECT_EQ(ipValue("ID").toString().trimmed(), QStringLiteral("PV2"));
}

// Covers the decisions made before an order exists: its date, its vendor and its number. The count
// of headers in the middle proves that a refused vendor leaves no half-made order behind.
TEST_F(EditPO, ANewOrdersDateVendorAndNumberAreDecidedBeforeAnyRowIsWritten)
{
    const struct {
        int dow, days, expectedDow;
    } dates[] = {{6, 0, 1}, {7, 0, 1}, {3, 0, 3}, {5, 1, 1}};
    for (const auto &d : dates) {
        QDate day(2026, 12, 14); // a Monday
        // Shifts the Monday to the weekday of the case, 1 for Monday to 7 for Sunday. Friday plus
        // one day falls on Saturday and moves on to Monday, three days after the start.
        day = day.addDays(d.dow - 1);
        const QDate r = ip::NewPORequiredDate(day, d.days);
        EXPECT_EQ(r.dayOfWeek(), d.expectedDow) << d.dow;
        // Keeps the move over the weekend to two days at the most, so a result on the right
        // weekday but a week late would still fail.
        EXPECT_LE(r.toJulianDay() - day.toJulianDay(), d.days + 2);
    }
    EXPECT_EQ(refusal([&] { rules->CheckNewOrderVendor(rules->VendorOfItem(QStringLiteral("SLEEPY"))); }), 6564);
    EXPECT_EQ(refusal([&] { rules->CheckNewOrderVendor(QStringLiteral("NOBODY")); }), 6006);
    EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM IP")).toInt(), 0);

    // With AUTOGPONO the counter gives the number (numbers typed by hand are
    // the number register's, asked again while used).
    exec("UPDATE Sys SET AUTOGPONO = TRUE");
    // The settings table was opened before the SQL update, so it has to be read again before the
    // rules can see that automatic numbers are on.
    dm->Sys().refresh();
    const QString first = rules->NewOrderNumber();
    EXPECT_FALSE(first.trimmed().isEmpty());
    // Asking for a number uses it up, even when no order is raised with it; two calls in a row
    // therefore differ.
    EXPECT_NE(rules->NewOrderNumber(), first);
    newOrder("M100");
    // The new order's first line carries the item picked for it.
    ip::TEditPORules::TNewOrder o;
    o.vendor = QStringLiteral("PV1");
    o.required = QDate::currentDate();
    o.item = QStringLiteral("POPI");
    // With an item given, the new order opens with its first line already begun and the item
    // entered. That line is not stored yet, which is why the test cancels it below.
    rules->RaiseNewOrder(o, QStringLiteral("      N200"));
    EXPECT_TRUE(ipValue("GRPCUTS", "N200").toBool());
    EXPECT_EQ(line()[rs("ITEM")].asString(), key("POPI"));
    line().cancel();
    // Level 6 edits lines; New and Kill are off.
    ip::TEditPORules six(*dm, QStringLiteral("CLERK"), 6);
    ASSERT_TRUE(six.OpenOrder(QStringLiteral("      M100")));
    EXPECT_FALSE(six.CanNew(true));
    EXPECT_FALSE(six.CanKill(false));
    EXPECT_TRUE(six.CanAddLine());
}

// Runs the same cancellation twice from the same starting rows, first with an error just before
// the commit and then without. The failing run must leave the item, the line and the header
// untouched, which shows that the changes belong to one transaction.
TEST_F(EditPO, CancellingTheOnlyLineOfAStockOrderTakesItOffOrderAndCancelsTheOrderAndAFailureLeavesAll)
{
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        exec("DELETE FROM IP");
        exec("DELETE FROM IPDet");
        con().execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, CANCELED, CLOSED, PORECEIPT, APDOCKET, COST) "
                         "VALUES ('       PO5', 'PV1', '', TRUE, FALSE, FALSE, FALSE, FALSE, 30)"));
        con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, QTY, Factor, COST, EXTEND, Taxable, CANCELLED, PaidFor) "
                         "VALUES ('       PO5', :I, 10, 2.5, 3, 30, 'T10', FALSE, FALSE)"),
                      {{rs("I"), key("ONEF")}});
        // On order is kept in the item's own unit, so the line takes off quantity times factor: 40
        // - 10 x 2.5 = 15. Taking off the bare quantity would leave 30.
        exec("UPDATE ITEM SET ONORDER = 40 WHERE ITEM = :I", key("ONEF"));
        ASSERT_TRUE(rules->OpenOrder(QStringLiteral("       PO5")));
        rules->IPDet.refresh();
        ASSERT_TRUE(rules->CanCancelLine());
        // The hook is called when the changes are made but not yet committed, the latest point at
        // which they can still be undone. It is set anew in each pass because it holds its own
        // copy of fail. The user sees the error as message 6318.
        rules->beforeCancelCommit = [fail] {
            if (fail)
                throw db::DbError(QStringLiteral("disk full"));
        };
        const ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
        EXPECT_EQ(refusal([&] { rules->CancelLine(); }), fail ? 6318 : 0);
        const double onOrder = con().scalar(rs("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{rs("I"), key("ONEF")}}).toDouble();
        EXPECT_DOUBLE_EQ(onOrder, fail ? 40.0 : 15.0);
        EXPECT_EQ(con().scalar(rs("SELECT CANCELLED FROM IPDet")).toBool(), !fail);
        EXPECT_EQ(ipValue("CANCELED", "PO5").toBool(), !fail);
        // Once its only line is cancelled the order has nothing live left, so its cost drops from
        // 30 to 0 and the header is marked cancelled as well.
        EXPECT_EQ(ipValue("COST", "PO5").toDouble(), fail ? 30.0 : 0.0);
    }
}

// The correction is stored as a difference from the line's extended cost of 10, with the sign in
// QtyShip and the amount always positive: 12.40 gives 1 and 2.40, while 9.00 gives -1 and 1.00. An
// unchanged cost is stored too, as 1 and 0.
TEST_F(EditPO, ACostCorrectionIsOneRowPerLineUpdatedWhenMadeAgainAndGoneOnClear)
{
    con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, QTY, QtyArrived, COST, EXTEND, CANCELLED) "
                     "VALUES ('       PO7', :I, 4, 4, 2.5, 10, FALSE)"),
                  {{rs("I"), key("ONEF")}});
    const qint64 rec = con().scalar(rs("SELECT RecID FROM IPDet")).toLongLong();
    const struct {
        const char *extend;
        int qtyShip;
        double cost;
    } cases[] = {{"10.00", 1, 0.0}, {"12.40", 1, 2.40}, {"9.00", -1, 1.00}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extend);
        ip::CorrectLineCost(rec, m(c.extend));
        // The grouping returns the sign, the amount and the count in one row. The size is asserted
        // first because the lines below index into the result.
        const QVariantList r = con().row(rs("SELECT QtyShip, Cost, COUNT(*) FROM APBtchDtExtra WHERE DetailID = :R GROUP BY QtyShip, Cost"),
                                         {{rs("R"), rec}});
        ASSERT_EQ(r.size(), 3);
        EXPECT_EQ(r[0].toInt(), c.qtyShip);
        EXPECT_DOUBLE_EQ(r[1].toDouble(), c.cost);
        EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM APBtchDtExtra")).toInt(), 1);
    }
    // The dialog opens on the correction left by the last case: it shows the corrected 9.00 and
    // not the line's 10, Clear is on because there is something to clear, and OK waits until a new
    // amount is typed.
    ip::TfrmEditPOCorrectCost dialog(rec);
    EXPECT_TRUE(dialog.bbnClear->isEnabled());
    EXPECT_EQ(dialog.lblCurrent->text(), QStringLiteral("9.00"));
    EXPECT_FALSE(dialog.bbnOK->isEnabled());
    dialog.edNewExtended->setText(QStringLiteral("11"));
    EXPECT_TRUE(dialog.bbnOK->isEnabled());
    ip::ClearLineCost(rec);
    EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM APBtchDtExtra")).toInt(), 0);
    // A line that does not exist is refused while the dialog is being constructed, so no window on
    // an empty record can be shown.
    EXPECT_EQ(refusal([&] { ip::TfrmEditPOCorrectCost missing(rec + 100); }), 6006);
}

// Checks two helpers of the line's entry without an order. The cost is offered per order unit, 10
// x 2.5 = 25.00, and the calculator turns a quantity counted in another unit into the unit of the
// line.
TEST_F(EditPO, TheCostCategoryOffersCostTimesFactorAndTheCalculatorConvertsToTheLineUnit)
{
    exec("UPDATE ITEM SET COST_A = 10, DESC_A = 'Trade', FACTOR = 2.5 WHERE ITEM = :I", key("EXPN"));
    ip::TfrmCostA_E form(key("EXPN"), true);
    EXPECT_TRUE(form.Entries.first()->text().endsWith(QStringLiteral("$ 25.00"))) << qPrintable(form.Entries.first()->text());
    EXPECT_EQ(form.Chosen(), m("25.00"));
    {
        const ui::ScopedScriptedPrompter p({QStringLiteral("cancel")});
        // Cancel gives a zero amount instead of an exception, so zero is what a caller has to take
        // as no choice.
        EXPECT_EQ(ip::PickCostCategory(key("EXPN"), true), Money());
    }
    ip::TfrmFactorCalc calc(key("TWOF"), QStringLiteral("M2"), 1);
    EXPECT_EQ(calc.Choices.size(), 4) << "the sales unit and the item's three factor rows";
    EXPECT_TRUE(calc.Choices[2]->isChecked()) << "the choice of the line's unit";
    // The last choice is the row with factor 4, and the line's unit has factor 1, so 3 of them
    // make 3 x 4 / 1 = 12.
    calc.Choices[3]->setChecked(true);
    calc.edQty->setText(QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(calc.Result(), 12.0);
    EXPECT_TRUE(calc.bbnOK->isEnabled());
    calc.edQty->setText(QString());
    EXPECT_FALSE(calc.bbnOK->isEnabled());
}

// A line's quantity as typed, by the one rule of every quantity: kept to
// the decimals quantities show, or refused with the rule's message.
TEST_F(EditPO, ATypedQuantityIsKeptOrRefusedByTheOneRuleOfQuantities)
{
    newOrder();
    nextFactor = 11;
    // The typed texts and their expected results come from a table shared with other tests, so a
    // change to the rule of quantities is made in that table and not here.
    for (const test::QuantityCase &c : test::kQuantityCases) {
        SCOPED_TRACE(c.typed);
        line().append();
        line()[rs("ITEM")].setText(rs("ONEF"));
        EXPECT_EQ(refusal([&] { line()[rs("QTY")].setText(QLatin1String(c.typed)); }), c.refused);
        if (c.refused) {
            // A refused text must not leave part of itself behind: the field stays null, not zero
            // and not the readable part of the text.
            EXPECT_TRUE(line()[rs("QTY")].isNull());
        } else {
            EXPECT_EQ(line()[rs("QTY")].asFloat(), c.kept);
        }
        // A new line for each case and none of them stored, so a quantity kept by one case cannot
        // hide a refusal in the next.
        line().cancel();
    }
}

TEST_F(EditPO, AFactorFindThatIsNoNumberIsRefusedAndAFactorFindsItsRows)
{
    // Opens the factor pick for one item and reads its list directly. TWOF has three rows, and the
    // single row of ONEF must not appear among them.
    auto form = picklists::TDocPickBase::Create<ip::TfrmPickOrderFactor>(conPtr(), key("TWOF"));
    const auto rows = [&] {
        QStringList out;
        for (form->qryList_->first(); !form->qryList_->eof(); form->qryList_->next())
            out << form->qryList_->fieldByName(rs("UofM")).asString().trimmed();
        return out;
    };
    EXPECT_EQ(rows(), (QStringList{"BOX4", "M", "M2"})) << "by description, this item's rows only";
    // Switches the search to the factor, where the typed text has to be a number. "abc" is
    // therefore refused with 6097, and "4" leaves the one row whose factor is 4.
    form->rgFindBy->SetItemIndex(2);
    const ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    form->edFind->setText(QStringLiteral("abc"));
    QTest::keyClick(form->edFind, Qt::Key_Return);
    EXPECT_TRUE(iptest::IPFixture::shown(p).contains(6097));
    form->edFind->setText(QStringLiteral("4"));
    QTest::keyClick(form->edFind, Qt::Key_Return);
    EXPECT_EQ(rows(), (QStringList{"BOX4"}));
}

} // namespace

namespace {

// The editor's window on the demonstration shop, as its user sees it.
class EditPOWindow : public EditPO {
protected:
    // The window takes no user or level of its own, so the current user is set here, before a test
    // makes one. The last character is the level, 7, on which New and Kill depend.
    EditPOWindow() : EditPO(test::ShopDataset::Kind::Shop)
    {
        SetCurrentModuleUser({QStringLiteral("BUYER"), QStringLiteral("Buyer"), QStringLiteral("E1"), QLatin1Char('7')});
    }
    // The grid's column of `field`; -1 when it shows none.
    static int col(const ui::DBGrid *grid, const char *field)
    {
        // Looks a column up by field name, so the tests do not depend on the order of the columns.
        // The -1 for a field that is not shown makes an invalid model index, which is why some
        // callers assert the column first.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (const db::Field *f = grid->dataSetModel()->fieldAt(c); f && f->name() == QLatin1String(field))
                return c;
        return -1;
    }
    // The window on the demo's unposted stock order 5002, on its Extras page
    // with a freight charge of `cost` stored to the expense account.
    static void openWithCharge(ip::TfrmEditPO &w, const char *cost)
    {
        // Stores the charge through the window's rules, as typing would. The window is left on the
        // Extras page. A failed assertion in this helper ends the helper only and not the calling
        // test, which then goes on with what has been opened so far.
        w.show();
        ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5002")));
        w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgExtras);
        db::Table &extra = w.Rules().IPDetExtra;
        extra.append();
        extra[rs("Descript")].setAsString(QStringLiteral("Freight"));
        extra[rs("Acct")].setText(QStringLiteral("01-01-6000"));
        extra[rs("Cost")].setText(QLatin1String(cost));
        extra.post();
    }
    static void shoot(QWidget &w, const QString &name)
    {
        // Pictures go to a folder under the system's temporary directory and replace those of an
        // earlier run with the same name. A picture that cannot be written fails the test.
        const QString dir = QDir::temp().filePath(QStringLiteral("zarn-editpo"));
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << qPrintable(name);
    }
};

// Notes have no save button in this test: leaving the page and closing the window are the two
// moments that must write them. Both are read back by SQL, since the memo would show the typed
// text whether or not it was stored.
TEST_F(EditPOWindow, TheDemoOrdersOpenOnEachPageAndTypedNotesAreSavedWhenThePageIsLeftOrTheWindowCloses)
{
    ip::TfrmEditPO w;
    w.resize(900, 560);
    w.show();
    shoot(w, QStringLiteral("pos"));
    EXPECT_GE(w.tvPurchaseOrders->topLevelItemCount(), 6) << "the six state roots";
    EXPECT_TRUE(w.actNewA->isEnabled()) << "level 7 on the list page";
    // An unposted stock order of the demo: lines editable, Kill on.
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5002")));
    EXPECT_EQ(w.pcMain->currentIndex(), int(ip::TfrmEditPO::pgItems));
    EXPECT_GT(w.dbgItems->model()->rowCount(), 0);
    EXPECT_TRUE(w.lblVendor->text().startsWith(QStringLiteral("2002 - ")));
    EXPECT_TRUE(w.actKillA->isEnabled());
    // New belongs to the list page. It was enabled there above with the same user, so it is the
    // page that turns it off and not the level.
    EXPECT_FALSE(w.actNewA->isEnabled());
    shoot(w, QStringLiteral("items"));
    w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgExtras);
    shoot(w, QStringLiteral("extras"));
    w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgNotes);
    w.dbmNotes->setPlainText(QStringLiteral("Deliver to the back door"));
    shoot(w, QStringLiteral("notes"));
    // Leaving the page saves what was typed.
    w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgItems);
    EXPECT_EQ(ipValue("COMMENTS", "5002").toString(), QStringLiteral("Deliver to the back door"));
    // Typed and the window closed at once: saved too.
    w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgNotes);
    w.dbmNotes->setPlainText(QStringLiteral("Call first"));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ipValue("COMMENTS", "5002").toString(), QStringLiteral("Call first"));
}

TEST_F(EditPOWindow, TheFindEditAndTheOrderTreeAreNamedByTheirCaptions)
{
    ip::TfrmEditPO w;
    w.show();
    const std::pair<QWidget *, QString> cases[] = {
        {w.edFind, QStringLiteral("Find")},
        {w.tvPurchaseOrders, QStringLiteral("P.O.'s")},
    };
    // Compares the name a screen reader would announce, which the edit and the tree have to get
    // from their captions because neither has a text of its own.
    for (const auto &[widget, caption] : cases)
        EXPECT_EQ(zarn::test::announcedName(widget), caption) << widget->objectName().toStdString();
}

// A clerk orders underlay from its supplier on a fresh demo: New, "by
// item", the item picked, the next number; the supplier comes from the item,
// the item's one order factor is taken without asking, the quantity typed and
// the line saved.
TEST_F(EditPOWindow, AStockItemIsOrderedFromItsSupplierByItemAndItsLineIsStored)
{
    ip::TfrmEditPO w;
    w.show();
    // Replaces the pick with one that fails the test when called. An item with a single order
    // factor has to take it without a question.
    w.Rules().Ask().orderFactor = [](const QString &item, int &) {
        ADD_FAILURE() << "asked for a factor of " << item.toStdString();
        return false;
    };
    {
        // The dispatch dates as offered, "by item", the item, the number the shop's counter gives.
        const ui::ScopedScriptedPrompter p({QStringLiteral("ok"), QStringLiteral("no"), QStringLiteral("pick UND-RUBBER11"),
                                            QStringLiteral("do bbnAutogen")});
        w.actNewA->trigger();
        EXPECT_EQ(p->remaining(), 0);
    }
    ASSERT_EQ(w.pcMain->currentIndex(), int(ip::TfrmEditPO::pgItems));
    db::Table &line = w.Rules().IPDet;
    ASSERT_EQ(line.state(), db::DataSetState::Insert);
    EXPECT_EQ(line[rs("ITEM")].asString(), key("UND-RUBBER11"));
    QAbstractItemModel *lines = w.dbgItems->model();
    // Types into the last row of the grid, where the line being inserted stands, so the quantity
    // takes the same way through the grid's model as a clerk's entry.
    ASSERT_TRUE(lines->setData(lines->index(lines->rowCount() - 1, col(w.dbgItems, "QTY")), QStringLiteral("40"), Qt::EditRole));
    line.post();
    const QString number = w.Rules().Number();
    const QVariantList stored = con().row(rs("SELECT D.QTY, D.UOfM, D.Factor, D.COST, P.ID FROM IPDet D INNER JOIN IP P ON "
                                             "P.NUMBER = D.NUMBER WHERE D.NUMBER = :N AND D.ITEM = :I"),
                                          {{rs("N"), number}, {rs("I"), key("UND-RUBBER11")}});
    ASSERT_EQ(stored.size(), 5) << "the line is stored on the new order";
    const QVariantList factor = con().row(rs("SELECT F.UOFM, F.Factor, F.Cost, I.VENDOR FROM ItemFactors F INNER JOIN ITEM I ON "
                                             "I.ITEM = F.Item WHERE F.Item = :I"),
                                          {{rs("I"), key("UND-RUBBER11")}});
    ASSERT_EQ(factor.size(), 4);
    EXPECT_DOUBLE_EQ(stored[0].toDouble(), 40);
    EXPECT_EQ(stored[1].toString().trimmed(), factor[0].toString().trimmed());
    EXPECT_DOUBLE_EQ(stored[2].toDouble(), factor[1].toDouble());
    // The factor row holds the cost of one item unit, and the line has to hold the cost of one
    // order unit, so the two are multiplied. The expected values are read from the dataset and not
    // written out, so the demonstration prices may change.
    EXPECT_DOUBLE_EQ(stored[3].toDouble(), factor[2].toDouble() * factor[1].toDouble());
    EXPECT_EQ(stored[4].toString(), factor[3].toString()) << "ordered from the item's own supplier";
}

// The header as the user reads it while typing: a line's new quantity and a
// new charge show in the totals before either is saved, and what they show
// is what the saved order holds.
TEST_F(EditPOWindow, TheHeaderTotalsFollowEachTypedChangeAndAreThoseTheSavedOrderHolds)
{
    ip::TfrmEditPO w;
    w.show();
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5002")));
    const auto shown = [&w] { return QStringList{w.lblSubTotal->text(), w.lblTax->text(), w.lblTotal->text()}; };
    const auto stored = [this] {
        const auto text = [this](const Money &m) {
            return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dm->GetPriceDisplayFormat());
        };
        const Money sub = Money::fromDouble(ipValue("COST", "5002").toDouble()),
                    tax = Money::fromDouble(ipValue("FEDTAX", "5002").toDouble());
        return QStringList{QStringLiteral("Sub Total : ") + text(sub), QStringLiteral("GST : ") + text(tax),
                           QStringLiteral("Total : ") + text(sub + tax)};
    };
    // The header as the editor saves it (the demo wrote the order's header
    // without its tax).
    w.Rules().RecalcTotals();
    const QStringList opened = shown();
    EXPECT_EQ(opened, stored()) << "nothing typed: the order as saved";

    // A line's quantity typed into its cell: the line is not saved yet.
    QAbstractItemModel *lines = w.dbgItems->model();
    const int qtyColumn = col(w.dbgItems, "QTY");
    const double qty = lines->index(0, qtyColumn).data(Qt::EditRole).toDouble();
    // Adding 10 to whatever the demonstration line holds makes sure that the quantity really
    // changes, and with it the subtotal, the tax and the total.
    ASSERT_TRUE(lines->setData(lines->index(0, qtyColumn), QString::number(qty + 10), Qt::EditRole));
    ASSERT_NE(w.Rules().IPDet.state(), db::DataSetState::Browse) << "still being typed";
    const QStringList typed = shown();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(typed[i], opened[i]) << i;
    w.Rules().IPDet.post();
    EXPECT_EQ(stored(), typed) << "the saved order holds what was shown";
    EXPECT_EQ(shown(), typed);

    // A charge typed on the Extras page counts at once; dropping it takes it off.
    w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgExtras);
    db::Table &extra = w.Rules().IPDetExtra;
    extra.append();
    extra[rs("Descript")].setAsString(QStringLiteral("Freight"));
    extra[rs("Cost")].setText(QStringLiteral("25.00"));
    const QStringList charged = shown();
    // The tax label is left out of the comparison because this charge has no tax code; the
    // subtotal and the total must both move by its cost.
    EXPECT_NE(charged[0], typed[0]);
    EXPECT_NE(charged[2], typed[2]);
    extra.cancel();
    EXPECT_EQ(shown(), typed) << "the dropped charge counts no more";
}

// Closing tries to store the open line. It lacks required fields, so message 6009 appears and the
// window has to stay, with the typed description still in the line.
TEST_F(EditPOWindow, AnUnfinishedLineKeepsTheWindowOpenWithItsReasonAndAPostedOrderOffersCancelLine)
{
    ip::TfrmEditPO w;
    w.show();
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5002")));
    w.Rules().IPDet.append();
    w.Rules().IPDet[rs("DESC")].setAsString(QStringLiteral("typed"));
    {
        const ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        EXPECT_FALSE(w.close());
        EXPECT_EQ(iptest::IPFixture::shown(p), QList<int>{6009});
    }
    EXPECT_EQ(w.Rules().IPDet[rs("DESC")].asString(), QStringLiteral("typed")) << "nothing typed is lost";
    // The unfinished line is given up here so that it cannot hold up the change to the next order.
    w.Rules().IPDet.cancel();
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5001")));
    EXPECT_FALSE(w.actAddA->isEnabled()) << "a posted order's lines are read-only";
    EXPECT_TRUE(w.actCancelLineA->isEnabled());
    EXPECT_EQ(w.lblNumber->text(), QStringLiteral("P.O. # : 5001")) << "the header follows the order shown";
    shoot(w, QStringLiteral("posted"));
}

// The line grid's keys, pressed on the grid of the demo's unposted stock
// order: Enter walks to the quantity, then the cost, then a new line; Space
// on the sample column ticks and unticks it; F5 calculates the field.
TEST_F(EditPOWindow, EnterWalksTheLineColumnsSpaceTicksTheSampleAndF5CalculatesTheQuantity)
{
    // Works on the first stored line throughout and cancels each edit before the next part, so
    // what is tested later does not build on a changed line.
    ip::TfrmEditPO w;
    w.show();
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5002")));
    ui::DBGrid *grid = w.dbgItems;
    grid->setFocus();
    QAbstractItemModel *model = grid->model();
    const int lines = model->rowCount();
    ASSERT_GT(lines, 0);
    db::Table &line = w.Rules().IPDet;
    // column of the cursor before Enter → after (item, description, unit,
    // quantity, sample, cost)
    const std::pair<const char *, const char *> walks[] = {
        {"ITEM", "QTY"}, {"DESC", "QTY"}, {"UOfM", "QTY"}, {"QTY", "COST"}, {"ForSample", "COST"}};
    for (const auto &[from, to] : walks) {
        // The cursor is put back on the first row for each walk, so a wrong step in one does not
        // carry over to the next.
        grid->setCurrentIndex(model->index(0, col(grid, from)));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().column(), col(grid, to)) << "from column " << from;
        EXPECT_EQ(grid->currentIndex().row(), 0);
    }

    grid->setCurrentIndex(model->index(0, col(grid, "ForSample")));
    const bool sample = line[rs("ForSample")].asBoolean();
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(line[rs("ForSample")].asBoolean(), !sample);
    QTest::keyClick(grid, Qt::Key_Space);
    // Two presses bring the mark back to where it started, but the line is in edit by then; the
    // cancel below ends that edit without storing anything.
    EXPECT_EQ(line[rs("ForSample")].asBoolean(), sample);
    line.cancel();

    const double qty = line[rs("QTY")].asFloat();
    grid->setCurrentIndex(model->index(0, col(grid, "QTY")));
    {
        // The calculator opens with the cell's quantity already in it, so times 2, equals and Put
        // are enough to double it.
        const ui::ScopedScriptedPrompter p(
            {QStringLiteral("do btnTimes"), QStringLiteral("do btn2"), QStringLiteral("do btnEquals"), QStringLiteral("do btnPut")});
        QTest::keyClick(grid, Qt::Key_F5);
    }
    EXPECT_DOUBLE_EQ(line[rs("QTY")].asFloat(), 2 * qty);
    EXPECT_DOUBLE_EQ(model->index(0, col(grid, "QTY")).data(Qt::EditRole).toDouble(), 2 * qty) << "the cell shows the result";
    {
        // The factor calculator on Shift+F5, answered Cancel: the quantity stays.
        const ui::ScopedScriptedPrompter p({QStringLiteral("cancel")});
        QTest::keyClick(grid, Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(p->remaining(), 0) << "the calculator was shown";
    }
    EXPECT_DOUBLE_EQ(line[rs("QTY")].asFloat(), 2 * qty);
    line.cancel();

    // After the cost: a new line, the cursor on its item.
    grid->setCurrentIndex(model->index(0, col(grid, "COST")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(model->rowCount(), lines + 1);
    EXPECT_EQ(grid->currentIndex().row(), lines);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    line.cancel();

    // A posted order's grid adds no line and ticks nothing.
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5001")));
    const int posted = model->rowCount();
    // On an unposted order Enter in this column would begin a new line, so the unchanged row count
    // shows that the posted state is what stops it.
    grid->setCurrentIndex(model->index(0, col(grid, "Taxable")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(model->rowCount(), posted);
    grid->setCurrentIndex(model->index(0, col(grid, "ForSample")));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(line.state(), db::DataSetState::Browse);
}

// Where Enter takes the cursor as a clerk types, on each grid of the demo's
// unposted stock order: from the line's item, description or unit to the
// quantity, from the quantity or sample to the cost, from any later column
// a new line; from a charge's description to its account, to its cost, to
// its tax code, and from the tax code or status a new charge.
TEST_F(EditPOWindow, EnterGoesFromEachColumnOfTheLinesAndChargesWhereTheClerkTypesNext)
{
    ip::TfrmEditPO w;
    openWithCharge(w, "25"); // a stored charge to walk along
    const char *const kNew = nullptr; // a new row
    struct Walk {
        int page;
        const char *from, *to;
    };
    constexpr int items = ip::TfrmEditPO::pgItems, extras = ip::TfrmEditPO::pgExtras;
    const Walk walks[] = {
        {items, "ITEM", "QTY"},         {items, "ItemType", "QTY"},   {items, "DESC", "QTY"},        {items, "UOfM", "QTY"},
        {items, "QTY", "COST"},         {items, "ForSample", "COST"}, {items, "COST", kNew},         {items, "EXTEND", kNew},
        {items, "Taxable", kNew},       {items, "Status", kNew},      {extras, "Descript", "Acct"},  {extras, "Acct", "Cost"},
        {extras, "Cost", "Taxable"},    {extras, "Taxable", kNew},    {extras, "Status", kNew},
    };
    for (const Walk &walk : walks) {
        SCOPED_TRACE(testing::Message() << "page " << walk.page << " from " << walk.from);
        w.pcMain->setCurrentIndex(walk.page);
        ASSERT_EQ(w.pcMain->currentIndex(), walk.page);
        ui::DBGrid *grid = walk.page == ip::TfrmEditPO::pgItems ? w.dbgItems : w.dbgExtras;
        db::DataSet &rows = *grid->dataSetModel()->dataSet();
        QAbstractItemModel *model = grid->model();
        const int stored = model->rowCount();
        grid->setFocus();
        ASSERT_GE(col(grid, walk.from), 0);
        grid->setCurrentIndex(model->index(0, col(grid, walk.from)));
        QTest::keyClick(grid, Qt::Key_Return);
        if (walk.to == kNew) {
            EXPECT_EQ(model->rowCount(), stored + 1) << "a new row";
            EXPECT_EQ(rows.state(), db::DataSetState::Insert);
            EXPECT_EQ(grid->currentIndex().row(), stored);
            EXPECT_EQ(grid->currentIndex().column(), 0);
            // Esc: the new row goes, nothing stored.
            QTest::keyClick(grid, Qt::Key_Escape);
            // Asserted and not only expected, because a row still open would change the row count
            // and the starting state of the walks that follow.
            ASSERT_EQ(rows.state(), db::DataSetState::Browse);
            EXPECT_EQ(model->rowCount(), stored);
        } else {
            EXPECT_EQ(grid->currentIndex().column(), col(grid, walk.to));
            EXPECT_EQ(grid->currentIndex().row(), 0);
            EXPECT_EQ(model->rowCount(), stored);
        }
    }
    // A posted order's grids add nothing.
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5010")));
    for (int page : {int(ip::TfrmEditPO::pgItems), int(ip::TfrmEditPO::pgExtras)}) {
        w.pcMain->setCurrentIndex(page);
        ui::DBGrid *grid = page == ip::TfrmEditPO::pgItems ? w.dbgItems : w.dbgExtras;
        const int stored = grid->model()->rowCount();
        // Makes sure there is a row to put the cursor on; with an empty grid the key would do
        // nothing and the test would pass without having tested anything.
        ASSERT_GT(stored, 0) << page;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, col(grid, "Taxable")));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->model()->rowCount(), stored) << page;
        EXPECT_EQ(grid->dataSetModel()->dataSet()->state(), db::DataSetState::Browse) << page;
    }
}

// Esc as the clerk uses it on a stored line: a quantity being typed is
// dropped; one typed and entered (the line in edit) goes back to what is
// stored, and nothing is written.
TEST_F(EditPOWindow, EscLeavesAStoredLineAsItIsStored)
{
    ip::TfrmEditPO w;
    w.show();
    // Keyboard focus belongs to the active window, and the helper below sends the keys to
    // whichever widget has it.
    w.activateWindow();
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5002")));
    ui::DBGrid *grid = w.dbgItems;
    db::Table &line = w.Rules().IPDet;
    const double stored = con().scalar(rs("SELECT QTY FROM IPDet WHERE RecID = :R"), {{rs("R"), line[rs("RecID")].asLargeInt()}}).toDouble();
    // Keys go where the focus is: the cell's editor once one is open.
    const auto focused = [grid]() -> QWidget * { return QApplication::focusWidget() ? QApplication::focusWidget() : grid; };
    const auto type = [&focused](const QString &text) {
        // The target is looked up again for each character: the first one opens the cell's editor
        // on the grid, and the second has to go to that editor.
        for (const QChar c : text)
            QTest::keyClick(focused(), c.toLatin1());
    };
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, col(grid, "QTY")));
    // Being typed: Esc drops it.
    type(QStringLiteral("99"));
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(line.state(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(line[rs("QTY")].asFloat(), stored);
    // Typed and entered: in the line, not yet stored; Esc puts it back.
    type(QStringLiteral("99"));
    // Enter puts 99 into the line and moves on to the cost, but the line stays in edit and is not
    // posted, which is the state the second Esc has to undo.
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_DOUBLE_EQ(line[rs("QTY")].asFloat(), 99);
    EXPECT_EQ(grid->currentIndex().column(), col(grid, "COST"));
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(line.state(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(line[rs("QTY")].asFloat(), stored);
    EXPECT_DOUBLE_EQ(grid->model()->index(0, col(grid, "QTY")).data(Qt::EditRole).toDouble(), stored) << "the cell shows it";
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT QTY FROM IPDet WHERE RecID = :R"), {{rs("R"), line[rs("RecID")].asLargeInt()}}).toDouble(),
                     stored);
}

// A double click as the Parts say: on the sample column it ticks the line's
// sample mark; on a cell with a pick it opens that pick, the choice lands in
// the cell and the cursor moves where the clerk goes next; on any other cell
// it opens nothing (and no cell editor); on a posted order nothing at all.
TEST_F(EditPOWindow, ADoubleClickTicksTheSampleOrOpensTheCellsPickAndItsChoiceLands)
{
    // A buyer of the demo's entity, whose accounts the account pick lists.
    SetCurrentModuleUser({QStringLiteral("BUYER"), QStringLiteral("Buyer"), QStringLiteral("01"), QLatin1Char('7')});
    ip::TfrmEditPO w;
    openWithCharge(w, "25"); // a stored charge to pick on
    // Answers the window's factor question with the item's lowest factor id, so choosing an item
    // again does not stop at a second pick. An item without factor rows gives 0 and counts as
    // Cancel.
    w.Rules().Ask().orderFactor = [this](const QString &item, int &id) {
        id = con().scalar(rs("SELECT MIN(FactorID) FROM ItemFactors WHERE Item = :I"), {{rs("I"), item}}).toInt();
        return id > 0;
    };
    const QString item = w.Rules().IPDet[rs("ITEM")].asString().trimmed();
    // Clicks in the middle of the cell on the grid's viewport, because that is the widget that
    // receives a table's mouse events.
    const auto doubleClick = [](ui::DBGrid *grid, const char *field) {
        const QModelIndex at = grid->model()->index(0, col(grid, field));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    };
    struct Case {
        int page;
        const char *field;
        const char *answer; // the pick's answer; null: no pick opens
        const char *lands;  // what the field then holds; null: the line's item
        const char *cursorTo;
    };
    constexpr int items = ip::TfrmEditPO::pgItems, extras = ip::TfrmEditPO::pgExtras;
    const Case cases[] = {
        {items, "ITEM", "item", nullptr, "QTY"},
        {items, "Taxable", "pick Z", "Z", "Status"},
        {items, "DESC", nullptr, nullptr, "DESC"},
        {items, "QTY", nullptr, nullptr, "QTY"},
        {extras, "Acct", "pick 01-01-6000", "01-01-6000", "Cost"},
        {extras, "Taxable", "pick Z", "Z", "Status"},
        {extras, "Descript", nullptr, nullptr, "Descript"},
        {extras, "Cost", nullptr, nullptr, "Cost"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " " << c.field);
        w.pcMain->setCurrentIndex(c.page);
        ui::DBGrid *grid = c.page == ip::TfrmEditPO::pgItems ? w.dbgItems : w.dbgExtras;
        db::DataSet &rows = *grid->dataSetModel()->dataSet();
        grid->setFocus();
        // The word "item" in the table stands for the code of the line's own item, which is known
        // only at run time. A null answer becomes an empty script, so a pick that opened against
        // expectation would find no answer and would be recorded.
        const QString answer = !c.answer ? QString()
                               : QLatin1String(c.answer) == QLatin1String("item") ? QStringLiteral("pick ") + item
                                                                                  : QLatin1String(c.answer);
        const ui::ScopedScriptedPrompter p(answer.isEmpty() ? QStringList{} : QStringList{answer});
        doubleClick(grid, c.field);
        EXPECT_EQ(p->remaining(), 0) << "the pick opened";
        EXPECT_EQ(grid->currentIndex().column(), col(grid, c.cursorTo));
        EXPECT_EQ(grid->currentIndex().row(), 0);
        if (c.answer) {
            const QString expected = c.lands ? QLatin1String(c.lands) : item;
            EXPECT_EQ(rows[QLatin1String(c.field)].asString().trimmed(), expected);
            EXPECT_EQ(grid->model()->index(0, col(grid, c.field)).data().toString().trimmed(), expected)
                << "the cell shows the choice";
        } else {
            // An empty script has nothing remaining in any case, so for these cells it is the
            // empty record list that shows that no pick opened.
            EXPECT_TRUE(p->records().isEmpty()) << "nothing opens";
            EXPECT_EQ(rows.state(), db::DataSetState::Browse) << "and no cell editor";
            EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
        }
        // A choice that landed leaves the row in edit. Cancelling it keeps the change out of the
        // database and lets the next case begin in Browse.
        if (rows.state() != db::DataSetState::Browse)
            rows.cancel();
    }

    // The sample column: ticked and unticked.
    w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgItems);
    db::Table &line = w.Rules().IPDet;
    const bool sample = line[rs("ForSample")].asBoolean();
    doubleClick(w.dbgItems, "ForSample");
    EXPECT_EQ(line[rs("ForSample")].asBoolean(), !sample);
    doubleClick(w.dbgItems, "ForSample");
    EXPECT_EQ(line[rs("ForSample")].asBoolean(), sample);
    line.cancel();

    // A posted order: nothing opens, nothing is marked.
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5010")));
    // A tax code, the sample mark and a charge's account stand for both grids here; each of them
    // reacted to the same double click on the unposted order above.
    for (const auto &[page, field] : {std::pair{items, "Taxable"}, std::pair{items, "ForSample"}, std::pair{extras, "Acct"}}) {
        w.pcMain->setCurrentIndex(page);
        ui::DBGrid *grid = page == ip::TfrmEditPO::pgItems ? w.dbgItems : w.dbgExtras;
        const ui::ScopedScriptedPrompter p(QStringList{});
        doubleClick(grid, field);
        EXPECT_TRUE(p->records().isEmpty()) << page << " " << field;
        EXPECT_EQ(grid->dataSetModel()->dataSet()->state(), db::DataSetState::Browse) << page << " " << field;
    }
}

// The sample mark is for stock orders only: a customer's order shows no
// sample column.
TEST_F(EditPOWindow, TheSampleColumnIsShownOnlyForAStockOrder)
{
    // The stock order is shown a second time after the customer's order, so the column has to come
    // back and not just be hidden once.
    ip::TfrmEditPO w;
    w.show();
    const std::pair<const char *, bool> orders[] = {{"      5002", true}, {"      5009", false}, {"      5002", true}};
    for (const auto &[number, shown] : orders) {
        ASSERT_TRUE(w.ShowOrder(QLatin1String(number)));
        EXPECT_EQ(w.dbgItems->isColumnHidden(col(w.dbgItems, "ForSample")), !shown) << number;
    }
}

// The demo's arrived blinds carry a cost correction: that line is drawn in
// red, the others of the order and of another order in the grid's own colour.
TEST_F(EditPOWindow, ALineWithACostCorrectionIsDrawnInRed)
{
    ip::TfrmEditPO w;
    w.show();
    // Counts the red lines as well as comparing each one. If the corrected blind were missing from
    // the demonstration data, the comparisons in the loop would all agree and only the count would
    // tell.
    int red = 0;
    for (const char *number : {"      5002", "      5010", "      5002"}) {
        ASSERT_TRUE(w.ShowOrder(QLatin1String(number)));
        QAbstractItemModel *lines = w.dbgItems->model();
        ASSERT_GT(lines->rowCount(), 0);
        for (int row = 0; row < lines->rowCount(); ++row) {
            const QString item = lines->index(row, 0).data().toString().trimmed();
            const bool corrected = QLatin1String(number).trimmed() == QLatin1String("5010") && item == QLatin1String("BLD-VENET50");
            const QVariant colour = lines->index(row, col(w.dbgItems, "DESC")).data(Qt::ForegroundRole);
            // A line without a correction may give no colour at all, which means the grid's own,
            // so the value is checked before it is read as a brush.
            const bool shownRed = colour.isValid() && colour.value<QBrush>().color() == QColor(Qt::red);
            EXPECT_EQ(shownRed, corrected) << number << " " << qPrintable(item);
            red += shownRed;
        }
    }
    EXPECT_EQ(red, 1) << "the corrected blind, once";
}

// F5 on a charge's cost: the calculator opens on the cost and its result,
// to the cent, is the charge's cost; on a posted order's charge it opens
// nothing.
TEST_F(EditPOWindow, F5OnAChargesCostPutsTheCalculatorsResultInTheCell)
{
    ip::TfrmEditPO w;
    // Chosen so that the division comes out even: 25.50 / 3 = 8.50. The cell has to show both
    // decimals, and the posted charge has to hold the same amount.
    openWithCharge(w, "25.50");
    db::Table &extra = w.Rules().IPDetExtra;
    ui::DBGrid *grid = w.dbgExtras;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, col(grid, "Cost")));
    {
        const ui::ScopedScriptedPrompter p({QStringLiteral("do btnDivide"), QStringLiteral("do btn3"),
                                            QStringLiteral("do btnEquals"), QStringLiteral("do btnPut")});
        QTest::keyClick(grid, Qt::Key_F5);
        EXPECT_EQ(p->remaining(), 0);
    }
    EXPECT_EQ(extra[rs("Cost")].asMoney(), m("8.50"));
    EXPECT_EQ(grid->model()->index(0, col(grid, "Cost")).data().toString(), QStringLiteral("8.50")) << "the cell shows the result";
    extra.post();
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT Cost FROM IPDetExtra WHERE Number = '      5002'")).toDouble(), 8.50);

    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5010")));
    w.pcMain->setCurrentIndex(ip::TfrmEditPO::pgExtras);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, col(grid, "Cost")));
    const ui::ScopedScriptedPrompter p(QStringList{});
    // No answer is prepared, so a calculator that opened on the posted order would appear in the
    // records checked next.
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_TRUE(p->records().isEmpty());
    EXPECT_EQ(extra.state(), db::DataSetState::Browse);
}

// The demo's orders for a customer's document: the carpet cut three times,
// each cut a line of one order, and blinds that arrived.
TEST_F(EditPOWindow, TheDemosCutOrderAsksWhetherTheWholeLineGoesAndItsArrivedBlindsOfferCorrectCost)
{
    ip::TfrmEditPO w;
    w.show();
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5009")));
    EXPECT_EQ(w.dbgItems->model()->rowCount(), 3) << "one line a cut";
    shoot(w, QStringLiteral("cuts"));
    EXPECT_TRUE(w.actCancelLineA->isEnabled());
    EXPECT_FALSE(w.actCorrectCostA->isEnabled()) << "nothing has arrived";
    const auto cancelled = [&] {
        return con().scalar(rs("SELECT COUNT(*) FROM IPDet WHERE NUMBER = '      5009' AND CANCELLED = TRUE")).toInt();
    };
    {
        // Yes confirms the cancellation and cancel leaves the question about the cuts, so both
        // boxes must have been shown although nothing came of them.
        const ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("cancel")});
        w.actCancelLineA->trigger();
        EXPECT_EQ(iptest::IPFixture::shown(p), (QList<int>{14015, 14017})) << "the cut question follows the confirmation";
    }
    EXPECT_EQ(cancelled(), 0);
    {
        const ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("no")});
        w.actCancelLineA->trigger();
    }
    EXPECT_EQ(cancelled(), 1) << "one cut off the document line";
    // The cut is gone from the customer's document as well and not only from the order, so two of
    // its three cuts are left.
    EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM ItemCuts WHERE Number = '    7001'")).toInt(), 2);
    ASSERT_TRUE(w.ShowOrder(QStringLiteral("      5010")));
    EXPECT_EQ(w.dbgItems->model()->rowCount(), 1);
    EXPECT_TRUE(w.actCorrectCostA->isEnabled()) << "arrived, no supplier invoice yet";
    shoot(w, QStringLiteral("arrived"));
}

} // namespace

namespace {

// Two users on one order, as two real programs: while this one holds the
// order for editing the other is refused and writes nothing; once it is
// saved, the other may edit it.
TEST_F(EditPO, ASecondUserCannotEditAnOrderTheFirstHoldsAndCanOnceItIsSaved)
{
    newOrder();
    rules->HoldHeader();
    rules->IP[rs("COMMENTS")].setAsString(QStringLiteral("first user"));
    {
        QProcess racer;
        test::startRacer(racer, QStringLiteral("zarn_ippo_racer"), {made.path(), QStringLiteral("       PO1")});
        // The other program opens the order first and then waits for a line on its input. This
        // line lets it try to edit, at a moment when the hold is known to be in place.
        racer.write("go\n");
        racer.waitForBytesWritten(10000);
        const QString said = test::lastWord(racer);
        EXPECT_TRUE(said.startsWith(QStringLiteral("refused"))) << qPrintable(said);
    }
    // Saving also ends the hold, which the second run proves: the same program with the same
    // arguments is refused before this call and saves after it.
    rules->SaveAll();
    EXPECT_EQ(ipValue("COMMENTS").toString(), QStringLiteral("first user"));
    {
        QProcess racer;
        test::startRacer(racer, QStringLiteral("zarn_ippo_racer"), {made.path(), QStringLiteral("       PO1")});
        racer.write("go\n");
        racer.waitForBytesWritten(10000);
        EXPECT_EQ(test::lastWord(racer), QStringLiteral("saved"));
    }
    EXPECT_EQ(ipValue("COMMENTS").toString(), QStringLiteral("second user"));
}

// Two editors on one order, the other a real program: notes it saved after
// this one showed the order refuse this one's typing with 8081, and the
// notes field then shows them, so typing again keeps both; while it holds
// the order, typing here is refused naming it.
TEST_F(EditPO, NotesAnotherUserSavedSinceTheOrderWasShownAreNeverTypedOver)
{
    newOrder();
    // A note is stored first, so the memo and the other program both start from a known text.
    rules->IP.edit();
    rules->IP[rs("COMMENTS")].setAsString(QStringLiteral("first user"));
    rules->SaveAll();
    ui::DBMemo notes(&rules->IP, rs("COMMENTS"), QStringLiteral("Notes"));
    ASSERT_EQ(notes.toPlainText(), QStringLiteral("first user"));
    {
        QProcess other;
        test::startRacer(other, QStringLiteral("zarn_ippo_racer"), {made.path(), QStringLiteral("       PO1")});
        other.write("go\n");
        other.waitForBytesWritten(10000);
        ASSERT_EQ(test::lastWord(other), QStringLiteral("saved"));
    }
    ui::ScopedScriptedPrompter answers({QStringLiteral("ok")});
    notes.setPlainText(QStringLiteral("first user, and more"));
    // Setting the text is treated as typing and starts the edit at once, so the refusal comes here
    // and not at a later save. The box is answered with ok.
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_EQ(answers->records()[0].number, 8081);
    EXPECT_TRUE(answers->records()[0].text.contains(QStringLiteral("PO1"))) << qPrintable(answers->records()[0].text);
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("second user"));
    EXPECT_EQ(ipValue("COMMENTS").toString(), QStringLiteral("second user"));
    // The memo now shows the other user's note, so this edit starts from what is stored and is
    // accepted. The first attempt differed only in starting from an outdated row.
    notes.setPlainText(QStringLiteral("second user, and more"));
    rules->SaveAll();
    EXPECT_EQ(ipValue("COMMENTS").toString(), QStringLiteral("second user, and more"));

    QProcess holder;
    // With the third argument the program keeps the order held after saying "held" and does not
    // save, so typing can be tried while the hold is certainly there.
    test::startRacer(holder, QStringLiteral("zarn_ippo_racer"), {made.path(), QStringLiteral("       PO1"), QStringLiteral("hold")});
    holder.write("go\n");
    holder.waitForBytesWritten(10000);
    ASSERT_EQ(test::nextLine(holder), "held");
    // Clears the earlier refusal, so the count of one below belongs to the new attempt, and adds
    // an answer because the first one has been used.
    answers->clearRecords();
    answers->addAnswers({QStringLiteral("ok")});
    notes.setPlainText(QStringLiteral("typed while held"));
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_TRUE(answers->records()[0].text.startsWith(QStringLiteral("Record locked by ") + db::currentOsLogin()))
        << qPrintable(answers->records()[0].text);
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("second user, and more"));
    // Any line makes the other program let go. Waiting for its last word before reading the note
    // makes sure it has finished and that its cancelled edit stored nothing.
    holder.write("done\n");
    holder.waitForBytesWritten(10000);
    EXPECT_EQ(test::lastWord(holder), QStringLiteral("let go"));
    EXPECT_EQ(ipValue("COMMENTS").toString(), QStringLiteral("second user, and more"));
}

} // namespace

namespace {

// A customer order's line whose document line has three cuts of 10.
class EditPOCuts : public EditPO {
protected:
    // The order is written by SQL as three lines of 10, each tied by CUTID to one cut of the same
    // document line. The figures agree with each other: three cuts make the 30 shipped and the 30
    // on order, and 30 at a price of 10 make the subtotal of 300.
    EditPOCuts()
    {
        con().execute(rs("INSERT INTO OE (NUMBER, TYPE, SUBTOTAL) VALUES ('    D900', 'O', 300)"));
        con().execute(rs("INSERT INTO OEDET (NUMBER, TYPE, RECORDNO, ITEM, QTYSHIP, PRICE, EXTEND, COST, TAXABLE, PONUMBER, POSTATUS) "
                         "VALUES ('    D900', 'O', 1, :I, 30, 10, 300, 6, 'T10', '       PO9', 'U')"),
                      {{rs("I"), key("ONEF")}});
        con().execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, PONUMBER, POTYPE, POSTED, CANCELED, CLOSED, PORECEIPT, APDOCKET) "
                         "VALUES ('       PO9', 'PV1', 'P', '    D900', 'O', TRUE, FALSE, FALSE, FALSE, FALSE)"));
        for (int cut = 101; cut <= 103; ++cut) {
            con().execute(rs("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, CutID) VALUES ('O', '    D900', :I, 10, 1, :C)"),
                          {{rs("I"), key("ONEF")}, {rs("C"), cut}});
            con().execute(rs("INSERT INTO IPDet (NUMBER, TYPE, ITEM, QTY, Factor, COST, EXTEND, Taxable, CANCELLED, PaidFor, CUTID) "
                             "VALUES ('       PO9', 'P', :I, 10, 1, 6, 60, 'T10', FALSE, FALSE, :C)"),
                          {{rs("I"), key("ONEF")}, {rs("C"), cut}});
        }
        exec("UPDATE ITEM SET ONORDER = 30, ONHAND = 0 WHERE ITEM = :I", key("ONEF"));
        EXPECT_TRUE(rules->OpenOrder(QStringLiteral("       PO9")));
        // The cursor is set on the first of the three lines, so a test that cancels the current
        // line takes one certain cut.
        rules->IPDet.refresh();
        rules->IPDet.first();
    }
    double itemValue(const char *f)
    {
        return con().scalar(QStringLiteral("SELECT %1 FROM ITEM WHERE ITEM = :I").arg(QLatin1String(f)), {{rs("I"), key("ONEF")}})
            .toDouble();
    }
    int cancelledLines() { return con().scalar(rs("SELECT COUNT(*) FROM IPDet WHERE CANCELLED = TRUE")).toInt(); }
};

// Only one line is current, yet yes to the second question cancels all three. The 30 on order fall
// to 0, and the document line loses its order number so that it no longer points to a cancelled
// order.
TEST_F(EditPOCuts, YesCancelsEveryLineOfTheDocumentLinesCutsAndTakesItsWholeQuantityOffOrder)
{
    const ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("yes")});
    EXPECT_TRUE(rules->CancelLine());
    EXPECT_EQ(iptest::IPFixture::shown(p), (QList<int>{14015, 14017}));
    EXPECT_EQ(cancelledLines(), 3);
    EXPECT_DOUBLE_EQ(itemValue("ONORDER"), 0.0);
    EXPECT_TRUE(con().scalar(rs("SELECT PONUMBER FROM OEDET WHERE NUMBER = '    D900'")).isNull());
    EXPECT_TRUE(ipValue("CANCELED", "PO9").toBool()) << "no live line is left";
}

// One cut of 10 moves through four places at once: on order goes from 30 to 20, on hand from 0 to
// 10, the document line from 30 to 20, and the document's subtotal to 20 x 10 = 200.
TEST_F(EditPOCuts, NoTakesOneCutOffTheDocumentLineBackIntoStockAndRedoesTheDocumentsTotals)
{
    const ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("no")});
    EXPECT_TRUE(rules->CancelLine());
    EXPECT_EQ(cancelledLines(), 1);
    EXPECT_DOUBLE_EQ(itemValue("ONORDER"), 20.0);
    EXPECT_DOUBLE_EQ(itemValue("ONHAND"), 10.0);
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT QTYSHIP FROM OEDET WHERE NUMBER = '    D900'")).toDouble(), 20.0);
    EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM ItemCuts WHERE Number = '    D900'")).toInt(), 2);
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT SUBTOTAL FROM OE WHERE NUMBER = '    D900'")).toDouble(), 200.0);
    EXPECT_FALSE(ipValue("CANCELED", "PO9").toBool());
    // Two live lines of 60 each remain, so the order stays open and its cost is 120.
    EXPECT_DOUBLE_EQ(ipValue("COST", "PO9").toDouble(), 120.0);
}

// Two ways to end without a change: the user gives up at the question about the cuts, or the
// customer's document is gone, which is refused with 6316 right after the confirmation. The
// quantities on order are compared because they would be the first to drift after a cancellation
// left half done.
TEST_F(EditPOCuts, CancelInTheThreeButtonBoxAndADeletedDocumentLeaveEverythingAsItWas)
{
    {
        const ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("cancel")});
        EXPECT_FALSE(rules->CancelLine());
    }
    EXPECT_EQ(cancelledLines(), 0);
    EXPECT_DOUBLE_EQ(itemValue("ONORDER"), 30.0);
    exec("DELETE FROM OE");
    {
        const ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
        EXPECT_EQ(refusal([&] { rules->CancelLine(); }), 6316);
    }
    EXPECT_EQ(cancelledLines(), 0);
    EXPECT_DOUBLE_EQ(itemValue("ONORDER"), 30.0);
}

} // namespace

namespace {

// The order has been received in part, so losing its last open line closes it and does not cancel
// it. The goods that arrived still have to be paid for, and their line of 10 is what remains of
// the cost.
TEST_F(EditPO, CancellingTheLastBackOrderedLineOfAReceiptedOrderClosesIt)
{
    con().execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, CANCELED, CLOSED, PORECEIPT, APDOCKET) "
                     "VALUES ('       PO8', 'PV1', '', TRUE, FALSE, FALSE, TRUE, FALSE)"));
    // A line received in full, and one of which 4 of 10 arrived.
    con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, QTY, Factor, COST, EXTEND, Taxable, CANCELLED, PaidFor, QtyRec, QtyArrived) "
                     "VALUES ('       PO8', :I, 5, 1, 2, 10, 'T10', FALSE, FALSE, NULL, 5)"),
                  {{rs("I"), key("ONEF")}});
    con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, QTY, Factor, COST, EXTEND, Taxable, CANCELLED, PaidFor, QtyRec, QtyArrived) "
                     "VALUES ('       PO8', :I, 10, 1, 2, 20, 'T10', FALSE, FALSE, 4, 4)"),
                  {{rs("I"), key("ONEF")}});
    ASSERT_TRUE(rules->OpenOrder(QStringLiteral("       PO8")));
    rules->IPDet.refresh();
    // Moves to the second line, of which 6 of 10 are still to come. The first line has arrived in
    // full and is not the one to cancel.
    rules->IPDet.last();
    const ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
    EXPECT_TRUE(rules->CancelLine());
    EXPECT_TRUE(ipValue("CLOSED", "PO8").toBool());
    EXPECT_FALSE(ipValue("CANCELED", "PO8").toBool()) << "the received line stays";
    EXPECT_DOUBLE_EQ(ipValue("COST", "PO8").toDouble(), 10.0);
}

} // namespace
