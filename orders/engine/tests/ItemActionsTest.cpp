// Line actions that change a line's prices, unit or item: price levels,
// units of measure, item replacement and reverting a roll, expired specials
// and preset lines.

#include "EngineFixture.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/orders/OrderDialogs.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// Drives the line actions of the shared data module `dm` against a real document and checks the
// outcome in the stored rows. A test opens a document, adds lines, scripts the dialogs through
// `OrderDialogAnswers()`, `NewInvPickers()` and `prompts`, runs the action, then reads OEDet and
// ItemCuts back by SQL. Actions work on the current line of `qryOEDet_`, so the line added or
// located last is the one changed. Rows altered by SQL behind an open dataset need a `refresh()`
// before the action runs.
class ItemActionsTest : public EngineTest {
protected:
    // The picker hooks outlive the fixture, and `pickItemAnswers` stores a lambda that holds
    // `this`. Clearing them keeps a later test from calling into a destroyed fixture.
    void TearDown() override
    {
        // Empty both hooks before the base class takes the rest down.
        NewInvPickers().pickItem = {};
        NewInvPickers().pickLocation = {};
        EngineTest::TearDown();
    }
    // One stored column of the line with the item (first such line).
    QVariant stored(const char *item, const char *column)
    {
        // The column name is spliced into the text because SQL cannot bind an identifier, so pass
        // only literal names. The item function needs its full path: the parameter `item` hides it
        // here.
        return scalar(QStringLiteral("SELECT [%1] FROM OEDet WHERE Number = :N AND Type = :T AND Item = :I ORDER BY RecordNo")
                          .arg(QLatin1String(column)),
                      doc({{QStringLiteral("I"), ::zarn::orders::test::item(item)}}));
    }
    Money storedMoney(const char *item, const char *column) { return Money::fromDouble(stored(item, column).toDouble()); }
    // `where` follows an AND, so it must be a bare condition. Values it names, such as `:I`, go in
    // `more`, which `doc` joins with the document's own number and type.
    int count(const QString &where, db::Params more = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T AND ") + where, doc(std::move(more)))
            .toInt();
    }
    // Ties a cut to the current line through its RecordNo and item. Call it straight after
    // `addLine`, before another line becomes current.
    void addCut(double qty)
    {
        exec(QStringLiteral("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, LocnDesc, CutID) "
                            "VALUES (:T, :N, :I, :Q, :R, 'Room', :C)"),
             doc({{QStringLiteral("I"), dm->qryOEDet_[QStringLiteral("Item")].asString()},
                  {QStringLiteral("Q"), qty},
                  {QStringLiteral("R"), dm->qryOEDet_[QStringLiteral("RecordNo")].asFloat()},
                  {QStringLiteral("C"), ++cutId}}));
    }
    // Counts by the item written on the cut, not by its parent line. A replacement that changed
    // the line but left its cuts alone would still show them under the old item.
    int cutsOf(const char *itemCode)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND Type = :T AND Item = :I"),
                      doc({{QStringLiteral("I"), item(itemCode)}}))
            .toInt();
    }
    // The item picker answers with `code` and remembers the types it left out.
    void pickItemAnswers(const QString &code)
    {
        // `code` is captured by value because the lambda runs after this method has returned. An
        // empty code stands for a cancelled pick.
        NewInvPickers().pickItem = [this, code](const QString &, const QList<int> &excluded) {
            pickedExcluding = excluded;
            ++picks;
            return code;
        };
    }
    // Holds the list from the latest pick only; each pick overwrites it.
    QList<int> pickedExcluding;
    int picks = 0;
    int cutId = 9100;
};

// ---- price levels ---------------------------------------------------------------

struct LevelCase {
    const char *name;
    const char *item;
    char level;
    // In level order, so level C is the third entry: with {100, 90, 95, 0, 0} it gives the
    // expected price of 95.
    QList<double> offered; // the five prices the dialog shows
    double price, cost, salesCost;
};

// The first row picks a level other than A so that a level choice that was ignored would show up
// in the price. The roll and the special have a single price to offer, and their other four
// entries must come back as zero.
const LevelCase levelCases[] = {
    {"ProductTakesTheLevelsPriceAndCosts", "TPROD", 'C', {100, 90, 95, 0, 0}, 95, 41, 81},
    {"RollKeepsItsStockCosts", "TROLL", 'A', {15, 0, 0, 0, 0}, 15, 5, 6},
    {"SpecialOffersAndTakesItsOwnPrices", "TSALE", 'A', {70, 0, 0, 0, 0}, 70, 60, 80},
};

class PriceLevels : public ItemActionsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PriceLevels, TheChosenLevelPricesTheLine)
{
    const LevelCase &c = GetParam();
    newDocument(dtOrder, cust("TBUS"));
    addLine(QLatin1String(c.item), 1);
    QList<double> offered;
    // `level` is an out parameter and the returned true accepts the dialog. The offered prices are
    // recorded here and compared later, in order and number.
    OrderDialogAnswers().priceCategory = [&](QChar, QChar &level, const QString &, const QList<Money> &prices, bool) {
        for (const Money &p : prices)
            offered << p.toDouble();
        level = QLatin1Char(c.level);
        return true;
    };
    dm->ChoosePriceLevel();
    // The stored columns are read by SQL, so the line has to be posted before they are checked.
    dm->PostLine();
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(storedMoney(c.item, "Price"), Money::fromDouble(c.price));
    EXPECT_EQ(storedMoney(c.item, "Cost"), Money::fromDouble(c.cost));
    EXPECT_EQ(storedMoney(c.item, "SalesCost"), Money::fromDouble(c.salesCost));
}

INSTANTIATE_TEST_SUITE_P(Cases, PriceLevels, ::testing::ValuesIn(levelCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ItemActionsTest, ACancelledPriceLevelChangesNothing)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 1);
    // No `priceCategory` answer is set, which acts as a cancel. The cancel surfaces as
    // `SilentAbort` rather than as a return value.
    EXPECT_THROW(dm->ChoosePriceLevel(), db::SilentAbort);
    // Posting after the cancel proves that no half-made change was left in the line's buffer to
    // reach the table.
    dm->PostLine();
    EXPECT_EQ(storedMoney("TPROD", "Price"), Money(100));
    EXPECT_EQ(storedMoney("TPROD", "Cost"), Money(40));
}

TEST_F(ItemActionsTest, AKitsLevelPricesEveryComponentAndTheTotals)
{
    // Price, cost and buffer cost differ from one another and between the two components, so a
    // swapped column or component cannot pass.
    exec(QStringLiteral("UPDATE ITEM SET PRICE_B = 7, COST_B = 3, BUFFCOST_B = 4 WHERE ITEM = :I"), {{QStringLiteral("I"), item("TCOMP")}});
    exec(QStringLiteral("UPDATE ITEM SET PRICE_B = 9, COST_B = 5, BUFFCOST_B = 6 WHERE ITEM = :I"), {{QStringLiteral("I"), item("TCOMP2")}});
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 3);
    const Money before = headerMoney("SUBTOTAL");
    QChar offeredCurrent;
    // A kit asks for a level letter through `pickPriceCode`, not through the five-price dialog
    // used for a single item.
    OrderDialogAnswers().pickPriceCode = [&](QChar current, QChar &code) {
        offeredCurrent = current;
        code = QLatin1Char('B');
        return true;
    };
    dm->ChoosePriceLevel();
    EXPECT_EQ(offeredCurrent, QLatin1Char('A'));
    const struct {
        const char *item;
        double price, extend, cost, salesCost;
    } expected[] = {{"TCOMP", 7, 42, 3, 4}, {"TCOMP2", 9, 13.5, 5, 6}};
    // Extends follow from three kits: TCOMP gives 7 x 6 = 42, two per kit, and TCOMP2 gives 9 x
    // 1.5 = 13.5, half a unit per kit.
    for (const auto &e : expected) {
        EXPECT_EQ(storedMoney(e.item, "Price"), Money::fromDouble(e.price)) << e.item;
        EXPECT_EQ(storedMoney(e.item, "Extend"), Money::fromDouble(e.extend)) << e.item;
        EXPECT_EQ(storedMoney(e.item, "Cost"), Money::fromDouble(e.cost)) << e.item;
        EXPECT_EQ(storedMoney(e.item, "SalesCost"), Money::fromDouble(e.salesCost)) << e.item;
    }
    EXPECT_NE(headerMoney("SUBTOTAL"), before);

    // Cancelled: the components keep their prices.
    OrderDialogAnswers().pickPriceCode = {};
    EXPECT_THROW(dm->ChoosePriceLevel(), db::SilentAbort);
    EXPECT_EQ(storedMoney("TCOMP", "Price"), Money(7));
}

// ---- units of measure ---------------------------------------------------------------

TEST_F(ItemActionsTest, AUnitChangeIsAskedForEveryLineButAKit)
{
    // The kit goes in first so that TPROD is the current line when the action runs.
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 1);
    addLine(QStringLiteral("TPROD"), 2);
    struct Call {
        QString type, number;
        double recordNo;
    };
    QList<Call> calls;
    // Captured by reference, so changing it later changes what the installed dialog returns.
    bool answer = true;
    OrderDialogAnswers().changeLineUOM = [&](const QString &number, const QString &type, double recordNo) {
        calls << Call{type, number, recordNo};
        return answer;
    };
    const double recordNo = dm->qryOEDet_[QStringLiteral("RecordNo")].asFloat();
    EXPECT_TRUE(dm->ChangeLineUOM());
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].type, dm->tblOE_[QStringLiteral("TYPE")].asString());
    EXPECT_EQ(calls[0].number, number());
    EXPECT_EQ(calls[0].recordNo, recordNo);

    // A pending edit is posted before the dialog reads the line.
    dm->qryOEDet_.edit();
    // Left unposted on purpose. The 3 must be in the table afterwards even though the dialog then
    // answers false.
    dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(3);
    answer = false;
    EXPECT_FALSE(dm->ChangeLineUOM());
    EXPECT_EQ(stored("TPROD", "QtyShip").toDouble(), 3.0);

    ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("Item"), {item("TKIT")}));
    EXPECT_FALSE(dm->ChangeLineUOM());
    // Still two calls: for the kit the false comes without the dialog being opened.
    EXPECT_EQ(calls.size(), 2);
}

// ---- replacing an item --------------------------------------------------------------

TEST_F(ItemActionsTest, AReplacedItemKeepsTheLinesPriceAndTakesItsCuts)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 4);
    addCut(4);
    // Lower case on purpose; the line must end up with the code as the item table holds it.
    pickItemAnswers(QStringLiteral("tzero"));
    (*prompts)->addAnswers({QStringLiteral("yes")});
    dm->ReplaceItem(false);
    EXPECT_EQ(pickedExcluding, QList<int>{itSample});
    EXPECT_EQ((*prompts)->records().last().number, 5265);
    // The new item's costs differ: the question names its cost.
    EXPECT_TRUE((*prompts)->records().last().text.contains(QStringLiteral("6.00"))) << qPrintable((*prompts)->records().last().text);
    EXPECT_EQ(count(QStringLiteral("Item = :I"), {{QStringLiteral("I"), item("TZERO")}}), 1);
    EXPECT_EQ(storedMoney("TZERO", "Price"), Money(100));
    // The stored Cost is 5, while the question shows 6.00; the two figures are checked separately.
    EXPECT_EQ(storedMoney("TZERO", "Cost"), Money(5));
    // Both counts are needed: together they show that the cut was moved, not copied or dropped.
    EXPECT_EQ(cutsOf("TZERO"), 1);
    EXPECT_EQ(cutsOf("TPROD"), 0);
}

struct ReplaceCase {
    const char *name;
    const char *lineItem;
    double qty;
    const char *poStatus;
    const char *picked; // the picker's answer
    // Has to match the number of questions exactly, since the test compares it with the prompts
    // recorded.
    QStringList answers;
    const char *itemAfter;
    // Message number of the expected refusal; 0 where the action ends without one.
    int refusal;
    int picks; // how often the picker is asked
};

// The rows show the order of the checks. A line on a purchase order stops before the picker, a
// useless pick stops before the question, and the stock check comes after the yes. For the two
// roll rows TROLL must have at least 12 but fewer than 30 on hand.
const ReplaceCase replaceCases[] = {
    {"NoAnswerKeepsTheItem", "TPROD", 1, "", "TZERO", {"no"}, "TPROD", 0, 1},
    {"ACancelledPickAsksNothing", "TPROD", 1, "", "", {}, "TPROD", 0, 1},
    {"TheSameItemAsksNothing", "TPROD", 1, "", "tprod", {}, "TPROD", 0, 1},
    {"AnUnknownItemAsksNothing", "TPROD", 1, "", "NOSUCH", {}, "TPROD", 0, 1},
    {"ALineOnAPurchaseOrderIsNotReplaced", "TPROD", 1, "P", "TZERO", {}, "TPROD", 0, 0},
    {"ARollNeedsTheLinesQuantityOnHand", "TPROD", 30, "", "TROLL", {"yes"}, "TPROD", 6428, 1},
    {"ARollWithEnoughOnHandReplaces", "TPROD", 12, "", "TROLL", {"yes"}, "TROLL", 0, 1},
};

class Replacing : public ItemActionsTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replacing, ReplacingAnItem)
{
    const ReplaceCase &c = GetParam();
    newDocument(dtOrder, cust("TBUS"));
    addLine(QLatin1String(c.lineItem), c.qty);
    // An empty status skips the update. Otherwise the dataset is refreshed, as it would still hold
    // the old POStatus.
    if (*c.poStatus) {
        exec(QStringLiteral("UPDATE OEDet SET POStatus = :S WHERE Number = :N AND Type = :T"), doc({{QStringLiteral("S"), c.poStatus}}));
        dm->qryOEDet_.refresh();
    }
    pickItemAnswers(QLatin1String(c.picked));
    (*prompts)->addAnswers(c.answers);
    EXPECT_EQ(raised([&] { dm->ReplaceItem(true); }), c.refusal);
    EXPECT_EQ(picks, c.picks);
    EXPECT_EQ(count(QStringLiteral("Item = :I"), {{QStringLiteral("I"), item(c.itemAfter)}}), 1);
    // Checked for replaced and kept items alike: the quantity survives in both outcomes.
    EXPECT_EQ(stored(c.itemAfter, "QtyShip").toDouble(), c.qty);
    EXPECT_EQ((*prompts)->records().size(), c.answers.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Replacing, ::testing::ValuesIn(replaceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ItemActionsTest, APickerIsOfferedTheKindsALineMayBecome)
{
    newDocument(dtOrder, cust("TBUS"));
    // A product line may become anything but a sample, and with stock included nothing is left
    // out. A roll's list omits only `itRollStock` from the kinds named here, and a kit's only
    // `itKit`, so each keeps to its own kind.
    const struct {
        const char *item;
        bool withStock;
        QList<int> excluded;
    } cases[] = {
        {"TPROD", false, {itSample}},
        {"TPROD", true, {}},
        {"TROLL", false, {itProduct, itSample, itLabour, itNonInventory, itStockItem, itKit, itExpenseItem, itShortEnd}},
        {"TKIT", false, {itProduct, itSample, itRollStock, itLabour, itNonInventory, itStockItem, itExpenseItem, itShortEnd}},
    };
    pickItemAnswers(QString());
    for (const auto &c : cases) {
        addLine(QLatin1String(c.item), 1);
        // A marker no case expects. Without it, a picker that was never asked could pass on the
        // list left by the case before.
        pickedExcluding = {-1};
        dm->ReplaceItem(c.withStock);
        QList<int> got = pickedExcluding, want = c.excluded;
        // Sorted on both sides because only the set of kinds matters, not the order.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.item << c.withStock;
    }
}

TEST_F(ItemActionsTest, AReplacementWithAStockItemAsksForItsLocationWithSeveralLocations)
{
    setSys(QStringLiteral("MULTILOC"), true);
    // Location 1 holds 3, enough for the line's 2; location 7 gets no row.
    exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, 3)"), {{QStringLiteral("I"), item("TROLL")}});
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 2);
    pickItemAnswers(QStringLiteral("TROLL"));
    // Read by reference at each pick: -1 makes the hook return false, a cancel, while 7 and 1 are
    // accepted picks.
    int offeredLoc = -1;
    NewInvPickers().pickLocation = [&](const QString &, int &loc) {
        loc = offeredLoc;
        return offeredLoc >= 0;
    };
    // Cancelled location pick, a location without the item, then one that holds it.
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("yes")});
    dm->ReplaceItem(false);
    EXPECT_EQ(count(QStringLiteral("Item = :I"), {{QStringLiteral("I"), item("TPROD")}}), 1);
    offeredLoc = 7;
    // An accepted location without the item is refused with a message, unlike the cancel above,
    // which ends quietly.
    EXPECT_EQ(raised([&] { dm->ReplaceItem(false); }), 6349);
    offeredLoc = 1;
    dm->ReplaceItem(false);
    EXPECT_EQ(stored("TROLL", "ItemLoc").toInt(), 1);
}

// ---- reverting a roll to its parent -----------------------------------------------------

TEST_F(ItemActionsTest, ARollRevertsToItsParentWithItsCuts)
{
    // Lowers the parent's price so that the roll's 15 is accepted. At the fixture's own price the
    // revert is refused with 6414, as the next test shows.
    exec(QStringLiteral("UPDATE ITEM SET PRICE = 10 WHERE ITEM = :I"), {{QStringLiteral("I"), item("TPROD")}});
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TROLL"), 3);
    addCut(3);
    (*prompts)->addAnswers({QStringLiteral("no"), QStringLiteral("yes")});
    dm->RevertToParent();
    // The first answer was no, so the line is still the roll and the second call starts from the
    // same state.
    EXPECT_EQ(count(QStringLiteral("Item = :I"), {{QStringLiteral("I"), item("TROLL")}}), 1);
    dm->RevertToParent();
    EXPECT_EQ(count(QStringLiteral("Item = :I"), {{QStringLiteral("I"), item("TPROD")}}), 1);
    // The line keeps the roll's 15 rather than taking the parent's 10.
    EXPECT_EQ(storedMoney("TPROD", "Price"), Money(15));
    EXPECT_EQ(stored("TPROD", "ItemLoc").toInt(), 0);
    EXPECT_EQ(cutsOf("TPROD"), 1);
    EXPECT_EQ((*prompts)->records().size(), 2);
    EXPECT_EQ((*prompts)->records().last().number, 5265);
}

TEST_F(ItemActionsTest, ARevertRefusedByTheParentsFloorPriceLeavesTheLineAsItWas)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TROLL"), 3);
    addCut(3);
    (*prompts)->addAnswers({QStringLiteral("yes")});
    EXPECT_EQ(raised([&] { dm->RevertToParent(); }), 6414);
    // The refusal comes after the question was answered, so the edit must be rolled back: the
    // dataset is browsing again and shows the roll, and the cuts have not moved.
    EXPECT_EQ(dm->qryOEDet_.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Item")].asString(), item("TROLL"));
    EXPECT_EQ(count(QStringLiteral("Item = :I"), {{QStringLiteral("I"), item("TROLL")}}), 1);
    EXPECT_EQ(cutsOf("TROLL"), 1);
}

TEST_F(ItemActionsTest, OnlyAnUncompletedRollWithAParentReverts)
{
    exec(QStringLiteral("UPDATE ITEM SET ONHAND = 50 WHERE ITEM = :I"), {{QStringLiteral("I"), item("TSTK")}});
    const struct {
        const char *name;
        TDocType kind;
        const char *item;
        const char *setCompleted; // header column set before the revert
    } cases[] = {
        {"not a roll", dtOrder, "TPROD", nullptr},
        {"a stock item without parent", dtOrder, "TSTK", nullptr},
        {"a completed invoice", dtInvoice, "TROLL", "COMPLETE"},
        {"a posted invoice", dtInvoice, "TROLL", "POSTED"},
    };
    for (const auto &c : cases) {
        newDocument(c.kind, cust("TBUS"));
        addLine(QLatin1String(c.item), 1);
        // A null column leaves the header as it is; otherwise the flag is set by SQL and `tblOE_`
        // is refreshed so that the action sees it.
        if (c.setCompleted) {
            exec(QStringLiteral("UPDATE OE SET %1 = :Y WHERE NUMBER = :N AND TYPE = :T").arg(QLatin1String(c.setCompleted)),
                 doc({{QStringLiteral("Y"), true}}));
            dm->tblOE_.refresh();
        }
        dm->RevertToParent();
        EXPECT_EQ(count(QStringLiteral("Item = :I"), {{QStringLiteral("I"), item(c.item)}}), 1) << c.name;
        // These cases end without a question or a refusal. The prompt list is not cleared between
        // them, so a prompt in one case fails the later ones too.
        EXPECT_TRUE((*prompts)->records().isEmpty()) << c.name;
    }
}

// ---- expired specials --------------------------------------------------------------

TEST_F(ItemActionsTest, OnlyLinesWhoseSpecialHasEndedAreRepriced)
{
    // Gives the roll a parent on special, so its line depends on the parent's special rather than
    // its own.
    exec(QStringLiteral("UPDATE ITEM SET PARENTITEM = :P WHERE ITEM = :I"),
         {{QStringLiteral("P"), item("TSALE")}, {QStringLiteral("I"), item("TROLL")}});
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TSALE"), 1); // running special
    addLine(QStringLiteral("TSALE"), 2); // sold before the special began
    addLine(QStringLiteral("TROLL"), 1); // a roll of the item on special
    addLine(QStringLiteral("TPROD"), 1); // never on special
    const QDate today = QDate::currentDate();
    // Quantity 2 occurs on one line only and serves as its key. The negative cost tests the sign:
    // the dialog must show 60.
    exec(QStringLiteral("UPDATE OEDet SET OnSale = :Y, SaleDate = :D, Cost = -60 WHERE Number = :N AND Type = :T AND QtyShip = 2"),
         doc({{QStringLiteral("Y"), true}, {QStringLiteral("D"), today.addDays(-30)}}));
    exec(QStringLiteral("UPDATE OEDet SET OnSale = :Y, SaleDate = :D WHERE Number = :N AND Type = :T AND Item = :I"),
         doc({{QStringLiteral("Y"), true}, {QStringLiteral("D"), today}, {QStringLiteral("I"), item("TROLL")}}));
    dm->qryOEDet_.refresh();
    // Moves to a line that is not repriced, so the check for returning to the starting line means
    // something.
    ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("Item"), {item("TPROD")}));
    QStringList shown;
    // The hook returns nothing; the changed fields of `d` are what the action takes over.
    OrderDialogAnswers().expiredSale = [&](TExpiredSale &d) {
        shown << QStringLiteral("%1 %2 cost %3").arg(d.Item.trimmed(), d.SaleDate.toString(Qt::ISODate)).arg(d.TrueCost.toDouble());
        d.Price = Money(77);
        d.TrueCost = Money(55);
        d.BuffCost = Money(66);
    };
    dm->RepriceExpiredSales();
    // The roll's parent runs its special still: only the early sale is repriced.
    EXPECT_EQ(shown, QStringList{QStringLiteral("TSALE %1 cost 60").arg(today.addDays(-30).toString(Qt::ISODate))});
    // Three lines were on special. The early one loses its flag once repriced, leaving the running
    // special and the roll.
    EXPECT_EQ(count(QStringLiteral("OnSale = :Y"), {{QStringLiteral("Y"), true}}), 2);
    const QVariant early = scalar(QStringLiteral("SELECT Price FROM OEDet WHERE Number = :N AND Type = :T AND QtyShip = 2"), doc());
    EXPECT_EQ(early.toDouble(), 77.0);
    // The 55 entered is stored as -55, keeping the sign the line had, while SalesCost is stored as
    // entered.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cost FROM OEDet WHERE Number = :N AND Type = :T AND QtyShip = 2"), doc()).toDouble(), -55.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SalesCost FROM OEDet WHERE Number = :N AND Type = :T AND QtyShip = 2"), doc()).toDouble(), 66.0);
    // Back on the line it started from.
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Item")].asString(), item("TPROD"));

    // The special ends today: every line on it is repriced, the roll's too.
    exec(QStringLiteral("UPDATE SALE SET ENDDT = :D"), {{QStringLiteral("D"), today}});
    shown.clear();
    dm->RepriceExpiredSales();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(count(QStringLiteral("OnSale = :Y"), {{QStringLiteral("Y"), true}}), 0);
}

TEST_F(ItemActionsTest, ACancelledExpiredSpecialKeepsTheLinesPrice)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TSALE"), 1);
    // Set after the line was added, so the line was priced while the special still ran.
    exec(QStringLiteral("UPDATE SALE SET ENDDT = :D"), {{QStringLiteral("D"), QDate::currentDate().addDays(-1)}});
    dm->RepriceExpiredSales();
    EXPECT_EQ(storedMoney("TSALE", "Price"), Money(70));
    EXPECT_EQ(storedMoney("TSALE", "Cost"), Money(50));
    // With no dialog answer the price of 70 and cost of 50 stay, but the line still loses its
    // special flag.
    EXPECT_FALSE(stored("TSALE", "OnSale").toBool());
}

// ---- preset lines --------------------------------------------------------------

TEST_F(ItemActionsTest, APresetAddsItsTickedRowsAsLines)
{
    newDocument(dtOrder, cust("TBUS"));
    int askedFor = 0;
    bool ok = true;
    OrderDialogAnswers().itemPreset = [&](int presetId, QList<TConfigRow> &rows) {
        askedFor = presetId;
        // The last field is the tick; the unticked TLAB row must not become a line. The lower-case
        // code checks that it is matched to the stored item.
        rows = {{QStringLiteral("tprod"), QStringLiteral("Lounge carpet"), 3.456, true},
                {QStringLiteral("TLAB"), QStringLiteral("Not wanted"), 1, false},
                {QStringLiteral("TLAB"), QStringLiteral("Laying"), 2, true}};
        return ok;
    };
    dm->AddPresetLines(12);
    EXPECT_EQ(askedFor, 12);
    EXPECT_EQ(stored("TPROD", "Desc").toString(), QStringLiteral("Lounge carpet"));
    // The quantity is rounded to two decimals, 3.456 to 3.46, before it is priced.
    EXPECT_EQ(stored("TPROD", "QtyShip").toDouble(), 3.46);
    EXPECT_EQ(stored("TLAB", "Desc").toString(), QStringLiteral("Laying"));
    // Lines without a parent record are the ones added directly, so this counts the two ticked
    // rows.
    EXPECT_EQ(count(QStringLiteral("ParentRec IS NULL")), 2);
    // Uses the rounded quantity: 3.46 x 100 + 2 x 50 = 446.
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money::fromDouble(3.46 * 100 + 2 * 50));

    // The dialog still fills in the rows but returns false, so they must be ignored and the count
    // stays at 2.
    ok = false;
    dm->AddPresetLines(12);
    EXPECT_EQ(count(QStringLiteral("ParentRec IS NULL")), 2);
}

} // namespace
