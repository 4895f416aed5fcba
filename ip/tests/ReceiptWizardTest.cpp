// The receipt wizard's engine on the demo shop: which purchase orders may be
// received in which mode and the order of the reasons, the loaders, the
// postings, the run loop over scripted stages, the review's lines and the
// hold on the order against a second workstation.

#include "IPFixture.h"
#include "ReceiptKeys.h"

#include "zarn/common/Messages.h"
#include "zarn/ip/ReceiptWizard.h"
#include "zarn/test/Racers.h"

#include <QProcess>
#include <functional>

using namespace zarn;
using namespace zarn::ip;

namespace receipttest {

using iptest::docKey;
using iptest::itemKey;
using iptest::poKey;
using iptest::rs;

// Shared ground for the tests below. The base fixture opens the shop dataset, and the helpers
// insert extra items, orders, lines and documents under keys of their own, so a test can shape a
// record to fail at one chosen point. ReceiptRun builds on this class to drive the whole run loop.
class ReceiptWizard : public iptest::IPFixture {
protected:
    // The base constructor has to run first, because wiz is bound to the data module that dm
    // points to. The items are inserted here so that a test body can refer to them at once.
    ReceiptWizard() : IPFixture(test::ShopDataset::Kind::Shop), wiz(*dm)
    {
        // The third argument is the item type the checks decide on. In the cases below type 1 is
        // refused on a stock order, type 4 is refused on a stock order but taken on a customer
        // order, and type 7 is the other way round.
        item("RW-PROD", 0);
        item("RW-ROLL", 1);
        item("RW-STOCK", 5);
        item("RW-NONINV", 4);
        item("RW-EXPENSE", 7);
    }

    // The sales unit is fixed at MTR while line() orders in ROLL, so a loader that mixes up the
    // two units is caught. The purchase tax defaults to T10, which the customer loader test
    // expects to see on a line without a tax code.
    void item(const char *code, int type, const QString &taxBuy = rs("T10"))
    {
        con().execute(rs("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, UOFMSALES, TAXABLEBUY) VALUES (:I, :D, :T, 'MTR', :X)"),
                      {{rs("I"), itemKey(code)}, {rs("D"), QLatin1String(code)}, {rs("T"), type}, {rs("X"), taxBuy}});
    }
    // Filled by position in the tests, so the order of the fields matters: {"RW-CANCEL", "M",
    // true, false, false, true} is posted, not received, not closed, cancelled. With the defaults
    // alone it is a posted stock order of which nothing has been received.
    struct PO {
        const char *number;
        const char *type = "";
        bool posted = true, receipted = false, closed = false, cancelled = false;
        const char *doc = nullptr, *docType = nullptr;
        bool rma = false;
    };
    // An empty type and an absent document are stored as NULL, not as empty text. The vendor is
    // RWV for each order made here, which is what the stock loader test looks for.
    void po(const PO &p)
    {
        con().execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, PONUMBER, POTYPE, POSTED, PORECEIPT, CLOSED, CANCELED, "
                         "APDOCKET, RMA) VALUES (:N, 'RWV', :T, :D, :DT, :P, :R, :C, :X, FALSE, :M)"),
                      {{rs("N"), poKey(p.number)},
                       {rs("T"), *p.type ? QVariant(QLatin1String(p.type)) : QVariant()},
                       {rs("D"), p.doc ? QVariant(docKey(p.doc)) : QVariant()},
                       {rs("DT"), p.docType ? QVariant(QLatin1String(p.docType)) : QVariant()},
                       {rs("P"), p.posted},
                       {rs("R"), p.receipted},
                       {rs("C"), p.closed},
                       {rs("X"), p.cancelled},
                       {rs("M"), p.rma}});
    }
    // Also filled by position. A null qtyRec means that nothing was ever received, which the
    // loaders treat differently from a number, and a cutID of 0 stands for no cut and is stored as
    // NULL.
    struct Line {
        const char *po, *item;
        double qty = 10, cost = 10, factor = 1;
        QVariant qtyRec = {};
        bool cancelled = false;
        double cutID = 0;
        const char *desc = nullptr;
    };
    // COST and BuffCost are bound to the same value and the extension is worked out from quantity
    // and cost. The item need not exist in ITEM: a line for RW-NOITEM is how the tests get a line
    // whose item has been deleted.
    void line(const Line &l)
    {
        con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, \"DESC\", QTY, COST, EXTEND, Factor, BuffCost, UOfM, "
                         "CANCELLED, QtyRec, CUTID) VALUES (:N, :I, :D, :Q, :C, :E, :F, :C, 'ROLL', :X, :R, :K)"),
                      {{rs("N"), poKey(l.po)},
                       {rs("I"), itemKey(l.item)},
                       {rs("D"), l.desc ? QLatin1String(l.desc) : QLatin1String(l.item)},
                       {rs("Q"), l.qty},
                       {rs("C"), l.cost},
                       {rs("E"), l.qty * l.cost},
                       {rs("F"), l.factor},
                       {rs("X"), l.cancelled},
                       {rs("R"), l.qtyRec},
                       {rs("K"), l.cutID ? QVariant(l.cutID) : QVariant()}});
    }
    // The cost centre CC1 is set on the document and not on its lines, so finding it on a loaded
    // customer line shows that it was taken from the document header.
    void doc(const char *number, const char *type, bool complete)
    {
        con().execute(rs("INSERT INTO OE (NUMBER, TYPE, COMPLETE, ENTITY, CostCenter) VALUES (:N, :T, :C, 'E1', 'CC1')"),
                      {{rs("N"), docKey(number)}, {rs("T"), QLatin1String(type)}, {rs("C"), complete}});
    }

    TWizardDM wiz;
};

// ---- the receivability check -------------------------------------------------

// Each purchase order below fails every check after the one named, so the
// message proves that check comes first.
TEST_F(ReceiptWizard, APurchaseOrderIsRefusedForTheFirstReasonInTheCheckOrder)
{
    // RWD1 is a completed invoice, which blocks the order pointing to it, and RWD2 is an open
    // order, which lets the later checks on the item types be reached.
    doc("RWD1", "I", true);
    doc("RWD2", "O", false);
    // Unposted, received, closed and cancelled at once, of the multi kind and without lines. Asked
    // for with a customer choice it must still report 6094, so the posted check has to come before
    // the rest.
    po({"RW-UNPOST", "M", false, true, true, true});
    po({"RW-CLOSED", "M", true, true, true, true});
    po({"RW-CANCEL", "M", true, false, false, true});
    po({"RW-STK"});
    po({"RW-INVDONE", "P", true, false, false, false, "RWD1", "I"});
    po({"RW-NODOC", "P", true, false, false, false, "NOSUCH", "O"});
    po({"RW-MULTI", "M"});
    po({"RW-NEVER", "", true, false});
    po({"RW-OPEN", "", true, true, false});
    po({"RW-EMPTY"});
    // The deleted item stands on the first line and the roll on the second. Either would refuse
    // the order, so 6316 shows that the missing item is the one reported.
    po({"RW-GONE"});
    line({"RW-GONE", "RW-NOITEM"});
    line({"RW-GONE", "RW-ROLL"});
    po({"RW-ROLLS"});
    line({"RW-ROLLS", "RW-PROD"});
    line({"RW-ROLLS", "RW-ROLL"});
    po({"RW-CUSTEXP", "P", true, false, false, false, "RWD2", "O"});
    line({"RW-CUSTEXP", "RW-EXPENSE"});
    po({"RW-STKNON"});
    line({"RW-STKNON", "RW-NONINV"});
    po({"RW-STKEXP"});
    line({"RW-STKEXP", "RW-EXPENSE"});
    line({"RW-STKEXP", "RW-STOCK"});
    po({"RW-CUSTNON", "P", true, false, false, false, "RWD2", "O"});
    line({"RW-CUSTNON", "RW-NONINV"});
    po({"RW-MULTIOK", "M"});
    line({"RW-MULTIOK", "RW-PROD"});
    // A multi order names its documents on its lines, not in its header. The line helper leaves
    // these columns out, so they are filled in afterwards.
    con().execute(rs("UPDATE IPDet SET PONumber = :D, POType = 'O' WHERE NUMBER = :N"),
                  {{rs("D"), docKey("RWD2")}, {rs("N"), poKey("RW-MULTIOK")}});

    // A number of -1 marks a case that must go through without an exception. Where text is set the
    // number is not compared, and any value other than -1 will do.
    const struct Case {
        const char *what, *po;
        int choice;
        int number;              // 0: received
        QList<int> inserted = {};
        QVariantList args = {};
        const char *text = nullptr; // a message made from a text
    } cases[] = {
        {"unknown", "RW-NOSUCH", rcCustomer, 6006, {136}},
        {"unposted", "RW-UNPOST", rcCustomer, 6094, {9}},
        {"received and closed", "RW-CLOSED", rcCustomer, 6333},
        {"cancelled", "RW-CANCEL", rcCustomer, 6526},
        {"a customer choice on a stock order", "RW-STK", rcCustomerBackOrder, 6332, {9, 241}},
        {"its document a completed invoice", "RW-INVDONE", rcCustomerBackOrder, 6520},
        {"its document missing", "RW-NODOC", rcCustomer, 0, {}, {},
         "Unable to locate Order # : NOSUCH that is on this Purchase Order."},
        {"a stock choice on a multi order", "RW-MULTI", rcStockBackOrder, 6332, {9, 242}},
        {"a multi choice on a stock order", "RW-STK", rcMulti, 6332, {9, 521}},
        {"a back order never received", "RW-NEVER", rcStockBackOrder, 6337},
        {"a back order closed", "RW-CLOSED", rcAny, 6333},
        {"received and open, ordinary choice", "RW-OPEN", rcStock, 6334},
        {"no lines", "RW-EMPTY", rcStock, 6344},
        {"a deleted item before a roll", "RW-GONE", rcStock, 6316, {139}, {rs("RW-NOITEM")}},
        {"a roll line", "RW-ROLLS", rcStock, 6498, {139}, {rs("RW-ROLL"), LoadZarnResString(143)}},
        {"an expense item on a customer order", "RW-CUSTEXP", rcCustomer, 6498, {139},
         {rs("RW-EXPENSE"), LoadZarnResString(567)}},
        {"a non-inventory item on a stock order", "RW-STKNON", rcStock, 6498, {139},
         {rs("RW-NONINV"), LoadZarnResString(146)}},
        {"an expense item on a stock order", "RW-STKEXP", rcStock, -1},
        {"a non-inventory item on a customer order", "RW-CUSTNON", rcCustomer, -1},
        {"a multi order with its documents", "RW-MULTIOK", rcMulti, -1},
        {"any kind takes a multi order", "RW-MULTIOK", rcAny, -1},
        {"any kind takes a customer order", "RW-CUSTNON", rcAny, -1},
        {"any kind still checks the state", "RW-UNPOST", rcAny, 6094, {9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The back order flag is worked out from the numeric order of the choice constants:
            // from rcStockBackOrder upwards it is true. Moving or inserting a constant there
            // changes what the cases ask for.
            ValidateReceiptPOForChoice(wiz, poKey(c.po), c.choice, c.choice >= rcStockBackOrder);
            // Reached when nothing was thrown. A case that expected a refusal holds another number
            // than -1 and so fails here, while a case expected to pass that throws fails on the
            // number in the handler.
            EXPECT_EQ(c.number, -1) << "received";
        } catch (const EZarnException &e) {
            // This refusal is built from a finished text, so the wording is compared and the
            // number, inserted texts and arguments are passed over.
            if (c.text) {
                EXPECT_EQ(e.message(), QLatin1String(c.text));
                continue;
            }
            EXPECT_EQ(e.number(), c.number) << qPrintable(e.message());
            EXPECT_EQ(e.inserted(), c.inserted);
            EXPECT_EQ(e.args(), c.args);
        }
    }
}

TEST_F(ReceiptWizard, AnOrdersKindAndBackOrderMarkAreReadAndAnItemsTypeIsAskedOnce)
{
    po({"RW-CUST", "P"});
    po({"RW-MULTI", "M", true, true, false});
    po({"RW-STK", "", true, true, true});
    // Both start at values the first successful call must overwrite: 9 is none of the kinds 0, 1
    // and 2, and true would survive if the mark were left unset. For the same reason the multi
    // order, whose mark is true, is read before the closed one.
    quint8 kind = 9;
    bool back = true;
    EXPECT_FALSE(wiz.GetPOKind(poKey("RW-NOSUCH"), kind, back));
    ASSERT_TRUE(wiz.GetPOKind(poKey("RW-CUST"), kind, back));
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(back);
    ASSERT_TRUE(wiz.GetPOKind(poKey("RW-MULTI"), kind, back));
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(back) << "received in part and open";
    ASSERT_TRUE(wiz.GetPOKind(poKey("RW-STK"), kind, back));
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(back) << "received and closed";

    EXPECT_EQ(wiz.ItemTypeOf(itemKey("RW-ROLL")), 1);
    // The item was read just above, so an unchanged statement count proves that the repeated
    // question was answered from memory. The two other items asked for afterwards show that the
    // remembered answer is tied to its key.
    const quint64 before = con().statementCount();
    EXPECT_EQ(wiz.ItemTypeOf(itemKey("RW-ROLL")), 1);
    EXPECT_EQ(con().statementCount(), before) << "the same key is not read again";
    // 255 is the answer for an item without a record, so a caller has to tell it apart from a real
    // type.
    EXPECT_EQ(wiz.ItemTypeOf(itemKey("RW-NOITEM")), 255);
    EXPECT_EQ(wiz.ItemTypeOf(itemKey("RW-EXPENSE")), 7);
}

// ---- loaders -------------------------------------------------------------------

TEST_F(ReceiptWizard, AStockOrderLoadsItsOutstandingLinesWithCostsPerSalesUnit)
{
    po({"RW-STK", "", true, true, false});
    // 40 ordered, 25 received, 3 sales units to the order unit. That leaves 15 to receive, which
    // is 15 x 3 = 45 in sales units, and the cost of 10 becomes 10 / 3 = 3.33 per sales unit.
    line({"RW-STK", "RW-PROD", 40, 10, 3, 25.0});
    // Received in full, 12 of 12, with a factor of 0. The line must stay in the list with 0
    // outstanding, and the cost must come out as 10 without a division by zero.
    line({"RW-STK", "RW-STOCK", 12, 10, 0, 12.0});
    // The received quantity is null here, so the line is left out while back orders are loaded and
    // comes back in the ordinary load further down.
    line({"RW-STK", "RW-PROD", 5, 10, 1, {}});
    line({"RW-STK", "RW-PROD", 7, 10, 1, 2.0, true});
    line({"RW-STK", "RW-NOITEM", 7, 10, 1, 2.0});

    wiz.StageOne.PONumber = poKey("RW-STK");
    wiz.StageOne.BackOrder = true;
    wiz.LoadStockLines();
    // A reference to the wizard's own stage data, so the second load below shows through it. The
    // reference to the first line is not used again after that load, which replaces the lines.
    const auto &s = wiz.StageTwoStock;
    EXPECT_EQ(s.PONumber, poKey("RW-STK"));
    EXPECT_EQ(s.Vendor, rs("RWV"));
    EXPECT_TRUE(s.BackOrder);
    ASSERT_EQ(s.LineCount(), 2) << "no line with nothing received, no cancelled line, no deleted item";
    const auto &first = s.Line(0);
    EXPECT_EQ(first.Item, itemKey("RW-PROD"));
    EXPECT_EQ(first.RealQty, Money(15)) << "ordered less received";
    EXPECT_EQ(first.TrueCost, Money::fromDouble(3.33)) << "10.00 over a factor of 3";
    EXPECT_EQ(first.UofMSales, rs("MTR"));
    EXPECT_EQ(first.UofMOrders, rs("ROLL"));
    ASSERT_EQ(first.RollCount(), 1);
    EXPECT_EQ(first.Roll(0).Qty, Money(15));
    EXPECT_EQ(first.Roll(0).RealQty, Money(45)) << "in sales units";
    EXPECT_EQ(first.Roll(0).TrueCost, Money::fromDouble(3.33));
    EXPECT_EQ(s.Line(1).RealQty, Money(0)) << "received in full, still offered";
    EXPECT_EQ(s.Line(1).TrueCost, Money(10)) << "a factor of 0 counts as 1";

    // Without the back order mark the received quantities play no part: the first line offers all
    // 40 again and the line with nothing received appears. The cancelled line and the deleted item
    // stay out, which leaves 3 of the 5.
    wiz.StageOne.BackOrder = false;
    wiz.LoadStockLines();
    ASSERT_EQ(s.LineCount(), 3);
    EXPECT_EQ(s.Line(0).RealQty, Money(40));
    EXPECT_EQ(s.Line(2).RealQty, Money(5));
}

TEST_F(ReceiptWizard, ACustomerOrderLoadsTheDocumentLinesWaitingOnItWithTheirCuts)
{
    // An item without a purchase tax, so the T15 found on its line can have come from nowhere but
    // the document line.
    item("RW-NOTAX", 0, QString());
    doc("RWD1", "O", false);
    po({"RW-CUST", "P", true, false, false, false, "RWD1", "O", true});
    const struct {
        int recordNo;
        const char *item, *status, *taxBuy;
    } docLines[] = {{1, "RW-PROD", "P", ""}, {2, "RW-NOTAX", "P", "T15"}, {3, "RW-PROD", "U", ""}};
    for (const auto &l : docLines)
        con().execute(rs("INSERT INTO OEDET (NUMBER, TYPE, RECORDNO, ITEM, \"DESC\", QTYSHIP, PRICE, COST, SALESCOST, "
                         "TaxableBuy, PONUMBER, POSTATUS) VALUES (:N, 'O', :R, :I, 'Lounge carpet', 30, 99, 48, 50, :X, :P, :S)"),
                      {{rs("N"), docKey("RWD1")},
                       {rs("R"), l.recordNo},
                       {rs("I"), itemKey(l.item)},
                       {rs("X"), *l.taxBuy ? QVariant(QLatin1String(l.taxBuy)) : QVariant()},
                       {rs("P"), poKey("RW-CUST")},
                       {rs("S"), QLatin1String(l.status)}});
    item("RW-RMAROLL", 1);
    // The customer loader reaches these two values through RMARoll on the purchase order lines,
    // set further down, and shows them as the dye batch and the roll.
    con().execute(rs("UPDATE ITEM SET SUPPLYLOT = 'LOT7', LOCALREFNO = 'R42' WHERE ITEM = :I"), {{rs("I"), itemKey("RW-RMAROLL")}});
    for (int cut = 1; cut <= 2; ++cut) {
        con().execute(rs("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, LocnDesc, CutID) "
                         "VALUES ('O', :N, :I, 15, 1, :L, :C)"),
                      {{rs("N"), docKey("RWD1")}, {rs("I"), itemKey("RW-PROD")}, {rs("L"), cut == 1 ? rs("Lounge") : rs("Hall")},
                       {rs("C"), 8800 + cut}});
        // The purchase order line is tied to its cut by the cut number, 8801 or 8802. It orders 5
        // at a factor of 3, which matches the cut's 15 in sales units.
        line({"RW-CUST", "RW-PROD", 5, 48, 3, {}, false, 8800.0 + cut});
    }
    con().execute(rs("UPDATE IPDet SET RMARoll = :R WHERE NUMBER = :N"), {{rs("R"), itemKey("RW-RMAROLL")}, {rs("N"), poKey("RW-CUST")}});

    wiz.StageOne.PONumber = poKey("RW-CUST");
    wiz.StageOne.POKind = 1;
    wiz.LoadCustomerLines();
    auto &s = wiz.StageTwoCust;
    EXPECT_FALSE(s.Multi);
    EXPECT_TRUE(s.RMA);
    ASSERT_EQ(s.LineCount(), 2) << "only lines whose order is posted";
    const auto &l1 = s.Line(0);
    EXPECT_EQ(l1.RecordNo, 1);
    EXPECT_EQ(l1.Qty, Money(30));
    EXPECT_EQ(l1.Cost, Money(48));
    EXPECT_EQ(l1.OrigCost, Money(48));
    // The document line holds 99, 48 and 50 as price, cost and sales cost, all different, so 50
    // here shows that the sales cost was taken.
    EXPECT_EQ(l1.BuffCost, Money(50));
    EXPECT_EQ(l1.TaxCode, rs("T10")) << "the item's purchase tax when the line has none";
    EXPECT_EQ(l1.CostCenter, rs("CC1"));
    EXPECT_EQ(l1.DyeBatch, rs("LOT7"));
    EXPECT_EQ(l1.Roll, rs("R42"));
    ASSERT_EQ(l1.CutCount(), 2);
    EXPECT_EQ(l1.Cut(0).QtyOrder, Money(5));
    EXPECT_EQ(l1.Cut(0).QtySale, Money(15));
    EXPECT_EQ(l1.Cut(0).CutID, 8801);
    EXPECT_EQ(l1.Cut(1).Description, rs("Hall"));
    // The cut carries the record number of its purchase order line, which shows that the two were
    // matched.
    EXPECT_GT(l1.Cut(0).IPDetID, 0);
    EXPECT_EQ(s.Line(1).TaxCode, rs("T15"));
    EXPECT_EQ(s.Line(1).CutCount(), 0);

    // A reload keeps what the user typed on the lines it finds again.
    s.Line(0).Docket = rs("DK1");
    s.Line(0).Arrived = false;
    // Typed over on purpose, unlike the docket and the arrived mark, to show which values a reload
    // keeps and which it replaces.
    s.Line(0).Cost = Money(1);
    wiz.ReloadCustomerLines();
    EXPECT_EQ(s.Line(0).Docket, rs("DK1"));
    EXPECT_FALSE(s.Line(0).Arrived);
    EXPECT_EQ(s.Line(0).Cost, Money(48)) << "the cost is read again";
}

// ---- postings ------------------------------------------------------------------

TEST(ReceiptPostings, LinesOfOneItemDescriptionCostsAndTaxShareOneRollUnlessOneIsSeparate)
{
    using Line = TWizardStageTwoCust::TOELine;
    // BuffCost moves along with the cost, so the case with another cost differs in both.
    const auto fill = [](Line &l, const char *desc, int cost, const char *tax) {
        l.Item = itemKey("RW-PROD");
        l.Desc = QLatin1String(desc);
        l.Cost = Money(cost);
        l.BuffCost = Money(cost + 1);
        l.TaxCode = QLatin1String(tax);
    };
    const struct Case {
        const char *what;
        const char *desc2;
        int cost2;
        const char *tax2;
        bool separate2;
        int postings;
    } cases[] = {
        {"same but for case", "LOUNGE carpet", 10, "S", false, 1},
        {"the second on a roll of its own", "Lounge carpet", 10, "S", true, 2},
        {"another cost", "Lounge carpet", 11, "S", false, 2},
        {"another tax code", "Lounge carpet", 10, "T", false, 2},
        {"another description", "Hall carpet", 10, "S", false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TWizardStageTwoCust s;
        fill(s.Line(s.AddLine()), "Lounge carpet", 10, "S");
        fill(s.Line(s.AddLine()), c.desc2, c.cost2, c.tax2);
        // The separate mark must be set before the postings are built, since it decides whether
        // the line joins an existing posting or opens its own.
        s.Line(1).UseSeperateRoll = c.separate2;
        // The third line equals the first but for case. It has to join posting 0 even when the
        // second line has opened a posting in between.
        fill(s.Line(s.AddLine()), "lounge Carpet", 10, "S");
        s.BuildPostings();
        EXPECT_EQ(s.PostingCount(), c.postings);
        // The posting keeps the description in capitals, which is how lines that differ in case
        // come to match.
        EXPECT_EQ(s.Posting(0).Desc, rs("LOUNGE CARPET"));
        EXPECT_EQ(s.FindPosting(s.Line(0)), &s.Posting(0));
        EXPECT_EQ(s.FindPosting(s.Line(2)), &s.Posting(0)) << "the first that fits, never a separate one";
        if (c.postings == 2) {
            EXPECT_EQ(s.FindPosting(s.Line(1)), &s.Posting(1));
            EXPECT_EQ(s.Posting(1).Separate, c.separate2);
            // The posting points at the line that opened it, in the stage's own storage, so it
            // holds good only while that line stays in place.
            EXPECT_EQ(s.Posting(1).Line, &s.Line(1));
        }
    }
    // A location added twice is kept once, and the order of first adding is kept: 3, 3, 1 gives 3,
    // 1.
    TWizardStageTwoCust::TPosting p;
    p.AddLocation(3);
    p.AddLocation(3);
    p.AddLocation(1);
    EXPECT_EQ(p.Locations, (QList<int>{3, 1}));
    EXPECT_TRUE(p.HasLocation(1));
    EXPECT_FALSE(p.HasLocation(2));
}

// ---- run loop ------------------------------------------------------------------

// A stage that answers what its script says and writes what it saw.
class ScriptedStage : public TWizardStage {
public:
    // The trail is held by reference and belongs to the fixture, so it outlives the stages, which
    // the run loop makes and drops as it goes.
    ScriptedStage(int stage, std::function<TWizardResult(int)> answer, QStringList &trail)
        : stage_(stage), answer_(std::move(answer)), trail_(trail)
    {
    }
    TWizardResult Execute() override
    {
        trail_ << QString::number(stage_);
        return answer_(stage_);
    }

private:
    int stage_;
    std::function<TWizardResult(int)> answer_;
    QStringList &trail_;
};

class ReceiptRun : public ReceiptWizard {
protected:
    // Every stage answers from `answers`, in order; stage one also chooses
    // the order `poFor` names for the pass.
    void script(const QList<TWizardResult> &answers, std::function<void(TWizardStageOne &)> choose)
    {
        // One list serves all the stages: each stage executed takes the next answer, whichever
        // stage it is. The script is therefore written in the order of the run, not by stage.
        answers_ = answers;
        // Sets a maker for each stage and overwrites earlier ones, so a test that wants its own
        // maker for a stage must set it after calling this.
        for (int stage = wsSelect; stage <= wsReceipt; ++stage)
            wiz.SetStageMaker(stage, [this, stage, choose](TWizardDM &dm, TWizardData &data) {
                if (stage == wsSelect) {
                    EXPECT_EQ(&data, &dm.StageOne);
                    // The choice is made while the stage is being built, before it is executed, so
                    // the order is already in place when the stage answers Next.
                    choose(dm.StageOne);
                }
                if (stage == wsStock) {
                    EXPECT_EQ(&data, &dm.StageTwoStock);
                }
                if (stage == wsCustomer || stage == wsMulti) {
                    EXPECT_EQ(&data, &dm.StageTwoCust);
                }
                return std::make_unique<ScriptedStage>(
                    stage,
                    [this](int) {
                        EXPECT_FALSE(answers_.isEmpty()) << "a stage more than scripted";
                        // Running out of answers cancels the run, so a loop that goes round too
                        // often ends with a failed expectation instead of going on for ever or
                        // taking from an empty list.
                        return answers_.isEmpty() ? wrCancel : answers_.takeFirst();
                    },
                    trail);
            });
    }
    QStringList trail;
    QList<TWizardResult> answers_;
};

TEST_F(ReceiptRun, EachKindOfOrderGoesToItsOwnStageTwoAndBackFromTheReviewReturnsThere)
{
    // For kind 0 the trail reads: select, stock, review, Back to stock, review again, receipt. The
    // other kinds differ just in the stage two number, 2 for customer and 3 for multi.
    const struct {
        const char *po;
        quint8 kind;
        const char *trail;
    } cases[] = {{"5001", 0, "0 1 4 1 4 5"}, {"5009", 1, "0 2 4 2 4 5"}, {"5003", 2, "0 3 4 3 4 5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.po);
        trail.clear();
        script({wrNext, wrNext, wrBack, wrNext, wrNext, wrDone}, [&c](TWizardStageOne &one) {
            one.PONumber = poKey(c.po);
            one.POKind = c.kind;
        });
        wiz.Run();
        EXPECT_EQ(trail.join(QLatin1Char(' ')), QLatin1String(c.trail));
        EXPECT_TRUE(wiz.HeldPO().isEmpty()) << "let go at Done";
    }
}

TEST_F(ReceiptRun, BackAtStageOneNextLoadsStageTwoAfreshAndRunAgainStartsOnCustomer)
{
    int shown = 0;
    // The answers play out as select Next, stock Back, select Next, stock Next, review Next,
    // receipt Run Again, select Cancel, so stage one is built three times and the checks go by
    // that count.
    script({wrNext, wrBack, wrNext, wrNext, wrNext, wrRunAgain, wrCancel}, [&shown, this](TWizardStageOne &one) {
        ++shown;
        if (shown == 3) {
            EXPECT_EQ(one.TypeChoice, int(rcCustomer)) << "cleared by Run Again";
            EXPECT_TRUE(one.PONumber.isEmpty());
            EXPECT_EQ(wiz.StageTwoStock.LineCount(), 0);
            EXPECT_TRUE(wiz.HeldPO().isEmpty()) << "Run Again lets the order go";
            return;
        }
        if (shown == 2) {
            EXPECT_TRUE(wiz.HeldPO().isEmpty()) << "back at stage one the order is let go";
            // Going back leaves the loaded lines in place. The docket typed into them here must be
            // gone by the review, which proves that Next reads the order again.
            ASSERT_EQ(wiz.StageTwoStock.LineCount(), 1);
            wiz.StageTwoStock.Line(0).Docket = rs("typed");
        }
        one.TypeChoice = rcStock;
        one.PONumber = poKey("5001");
        one.POKind = 0;
    });
    wiz.SetStageMaker(wsReview, [this](TWizardDM &dm, TWizardData &data) {
        EXPECT_EQ(&data, &dm.StageTwoStock);
        EXPECT_EQ(dm.HeldPO(), poKey("5001")) << "held while the order is received";
        EXPECT_TRUE(dm.StageTwoStock.Line(0).Docket.isEmpty()) << "loaded again from the database";
        return std::make_unique<ScriptedStage>(wsReview, [this](int) { return answers_.takeFirst(); }, trail);
    });
    wiz.Run();
    EXPECT_EQ(trail.join(QLatin1Char(' ')), rs("0 1 0 1 4 5 0"));
}

TEST_F(ReceiptRun, TheCloseBoxOfAnyStageLeavesTheWizardAndAnErrorLetsTheOrderGo)
{
    script({wrNext, wrCancel}, [](TWizardStageOne &one) { one.PONumber = poKey("5001"); });
    wiz.Run();
    EXPECT_EQ(trail.join(QLatin1Char(' ')), rs("0 1"));
    EXPECT_TRUE(wiz.HeldPO().isEmpty());

    trail.clear();
    script({wrNext}, [](TWizardStageOne &one) { one.PONumber = poKey("5001"); });
    // The maker throws before any stage exists, while the order is already held. Run must pass the
    // exception on and still let the order go, which the check after it confirms.
    wiz.SetStageMaker(wsStock, [](TWizardDM &dm, TWizardData &) -> std::unique_ptr<TWizardStage> {
        EXPECT_FALSE(dm.HeldPO().isEmpty());
        throw EZarnException(6006, {136});
    });
    EXPECT_THROW(wiz.Run(), EZarnException);
    EXPECT_TRUE(wiz.HeldPO().isEmpty());
}

// ---- the review ------------------------------------------------------------------

QList<int> numbers(const QList<TReviewLine> &lines)
{
    // Review lines without a message number, such as blank lines and separators, come out as 0, so
    // the tests can check the layout along with the messages.
    QList<int> out;
    for (const auto &l : lines)
        out << l.number;
    return out;
}

TEST_F(ReceiptWizard, TheStockReviewSaysWhatArrivesAndWhetherTheOrderCloses)
{
    TWizardStageTwoStock s;
    auto &l = s.Line(s.AddLine());
    l.Item = itemKey("RW-PROD");
    l.RealQty = Money(30);
    l.Factor = 1;
    l.Roll(l.AddRoll()).RealQty = Money(30);
    auto lines = ReviewLines(wiz, s);
    EXPECT_EQ(numbers(lines), (QList<int>{14032, 0, 14039, 14040, 14044, 0, 14043, 0, 0, 0, 14049, 14050}));
    EXPECT_EQ(lines[2].text, FormatZarnMessage(14039, {LoadZarnResString(143)}));
    EXPECT_EQ(lines[8].text, kReviewSeparator);

    // The whole line is marked as not arrived, so the closing message changes from 14050 to 14051.
    l.DiffArrived = true;
    l.DiffAction = daNotArrived;
    lines = ReviewLines(wiz, s);
    EXPECT_TRUE(numbers(lines).contains(14037));
    EXPECT_FALSE(numbers(lines).contains(14033)) << "nothing arrived, no difference to show";
    EXPECT_EQ(lines.last().number, 14051);

    // Here part of the line arrives and the rest is cancelled, so the difference is listed and the
    // order ends with 14050 again.
    l.DiffAction = daCancelKeepCost;
    l.DiffQty = Money(20);
    lines = ReviewLines(wiz, s);
    EXPECT_TRUE(numbers(lines).contains(14033));
    EXPECT_TRUE(numbers(lines).contains(14035));
    EXPECT_EQ(lines.last().number, 14050);
}

TEST_F(ReceiptWizard, TwoCustomerLinesSharingARollNameItOnceAndTheReturnEndsAsAReturn)
{
    TWizardStageTwoCust s;
    // Both lines agree in item, description, cost and tax and neither asks for a separate roll, so
    // they fall into one posting. The test does not build the postings itself; the review does
    // that by default.
    for (int i = 0; i < 2; ++i) {
        auto &l = s.Line(s.AddLine());
        l.Item = itemKey("RW-PROD");
        l.Desc = rs("Lounge carpet");
        l.Cost = Money(48);
        l.Docket = rs("DK9");
        auto &c = l.Cut(l.AddCut());
        c.QtyOrder = c.QtySale = Money(10);
        c.Factor = 1;
    }
    auto lines = ReviewLines(wiz, s);
    const int named = int(numbers(lines).indexOf(14096));
    ASSERT_GE(named, 0);
    EXPECT_EQ(lines[named].text, FormatZarnMessage(14096, {rs("Roll No # 1")}));
    EXPECT_TRUE(numbers(lines).contains(14060)) << "the first line shows its docket";
    // The search starts where the roll was named, so it finds the heading of the second line and
    // not that of the first. The shared roll message is then looked for after that point.
    const int second = int(numbers(lines).indexOf(14077, named));
    const int shared = int(numbers(lines).indexOf(14052, second));
    ASSERT_GT(shared, second);
    EXPECT_EQ(lines[shared - 1].number, 0) << "after a blank line";
    EXPECT_EQ(lines[shared].text, FormatZarnMessage(14052, {rs("Roll No # 1")}));
    EXPECT_EQ(numbers(lines).count(14058), 1) << "the roll is made once";
    EXPECT_EQ(lines.last().number, 14050);

    s.RMA = true;
    EXPECT_EQ(ReviewLines(wiz, s).last().number, 14170);
    s.Line(1).Arrived = false;
    lines = ReviewLines(wiz, s);
    EXPECT_TRUE(numbers(lines).contains(14094));
    EXPECT_EQ(lines.last().number, 14171);

    // With the postings emptied and false passed, the review does not build them anew, so the
    // first line that arrived finds no roll and the review must stop with an error.
    s.Postings.clear();
    try {
        ReviewLines(wiz, s, false);
        ADD_FAILURE() << "an arrived line without a roll";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), rs("Internal Error."));
    }
}

// ---- the demo shop -------------------------------------------------------------

TEST_F(ReceiptWizard, TheDemoShopHoldsOrdersToReceiveInEveryMode)
{
    ValidateReceiptPOForChoice(wiz, poKey("5001"), rcStock, false);
    ValidateReceiptPOForChoice(wiz, poKey("5011"), rcStock, false);
    ValidateReceiptPOForChoice(wiz, poKey("5009"), rcCustomer, false);
    ValidateReceiptPOForChoice(wiz, poKey("5005"), rcStockBackOrder, true);
    try {
        // The order is cancelled as well as unposted. The posted check comes first, so the answer
        // is 6094 and not 6526.
        ValidateReceiptPOForChoice(wiz, poKey("5008"), rcStock, false);
        ADD_FAILURE() << "the cancelled order";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6094) << "never posted";
    }
    wiz.StageOne.PONumber = poKey("5011");
    wiz.LoadStockLines();
    ASSERT_EQ(wiz.StageTwoStock.LineCount(), 1);
    EXPECT_EQ(wiz.ItemTypeOf(wiz.StageTwoStock.Line(0).Item), 5) << "a stock item";
    wiz.StageOne.PONumber = poKey("5005");
    wiz.StageOne.BackOrder = true;
    wiz.LoadStockLines();
    ASSERT_EQ(wiz.StageTwoStock.LineCount(), 1);
    EXPECT_EQ(wiz.StageTwoStock.Line(0).RealQty, Money(15)) << "40 ordered, 25 received";
    wiz.StageOne.PONumber = poKey("5009");
    // Stage one keeps its values from one load to the next, so the back order mark set for 5005
    // has to be taken back before a fresh order is loaded.
    wiz.StageOne.BackOrder = false;
    wiz.StageOne.POKind = 1;
    wiz.LoadCustomerLines();
    ASSERT_EQ(wiz.StageTwoCust.LineCount(), 1);
    EXPECT_EQ(wiz.StageTwoCust.Line(0).CutCount(), 3);
}

// ---- one order, one workstation ------------------------------------------------

TEST_F(ReceiptRun, ASecondWorkstationIsRefusedTheOrderThisOneReceivesAndGoesOnOnceItIsLetGo)
{
    QString said;
    script({wrNext, wrCancel}, [](TWizardStageOne &one) { one.PONumber = poKey("5001"); });
    // The maker for stage two runs while the order is held, so the racer started inside it meets
    // the hold. It is a process of its own, as a second workstation would be, and its last word is
    // collected before the stage is returned.
    wiz.SetStageMaker(wsStock, [&said, this](TWizardDM &dm, TWizardData &) {
        QProcess racer;
        test::startRacer(racer, rs("zarn_ipreceipt_racer"), {made.path(), poKey("5001")});
        racer.write("go\n");
        racer.waitForBytesWritten(10000);
        said = test::lastWord(racer);
        EXPECT_EQ(dm.HeldPO(), poKey("5001"));
        return std::make_unique<ScriptedStage>(wsStock, [this](int) { return answers_.takeFirst(); }, trail);
    });
    wiz.Run();
    const QString holder = QString::fromLocal8Bit(qgetenv("USER"));
    EXPECT_TRUE(said.startsWith(rs("refused Record locked by"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(rs("Please try again later."))) << qPrintable(said);
    // USER may be unset where the tests run, in which case the name in the message cannot be
    // checked.
    if (!holder.isEmpty()) {
        EXPECT_TRUE(said.contains(holder)) << "names the holder: " << qPrintable(said);
    }

    // The run above ended by the close box, which lets the order go, so the same racer on the same
    // order must now get it.
    QProcess racer;
    test::startRacer(racer, rs("zarn_ipreceipt_racer"), {made.path(), poKey("5001")});
    racer.write("go\n");
    racer.waitForBytesWritten(10000);
    EXPECT_EQ(test::lastWord(racer), rs("held 1"));
}

} // namespace receipttest
