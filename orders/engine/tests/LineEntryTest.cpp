/*
 * Checks what happens between choosing an item and storing the line: the quantity proposed, the
 * line's place in the list, the refusals and the stock moved. Lines are entered through dm in the
 * order a clerk would follow, with AppendLine, then SetLineItem, then the fields, then PostLine.
 * Some tests stop before the post because the rule acts as soon as the item is set; the others
 * post and read OEDet and ITEM back.
 */
#include "EngineFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

// name becomes the suffix of the test's name, and expected is the quantity proposed after a line
// of 12.5.
struct RepeatCase {
    const char *name;
    TDocType kind;
    const char *item;
    double expected;
};

class RepeatQuantity : public EngineTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatQuantity, ANewLineTakesThePreviousQuantityCappedAtTheRollsStock)
{
    const RepeatCase &c = GetParam();
    newDocument(c.kind, cust("TBUS"));
    dm->FUserCanRepeatQty = true;
    exec(QStringLiteral("UPDATE ITEM SET ONHAND = 10 WHERE ITEM = :I"), {{QStringLiteral("I"), item("TROLL")}});
    // The stock of 10 was written by SQL, so the item table is loaded again for dm to see it as
    // the cap.
    dm->tblItem_.refresh();
    addLine(QStringLiteral("TLAB"), 12.5);
    dm->AppendLine();
    dm->SetLineItem(QLatin1String(c.item));
    // The kind of document decides which field holds the quantity, so the proposal is looked for
    // in that one. The line is never posted.
    const QString field = CountsQtyShip(c.kind) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder");
    EXPECT_DOUBLE_EQ(dm->qryOEDet_[field].asFloat(), c.expected);
}

// Only the roll is capped: 12.5 was keyed before and 10 are on hand, so it gets 10, while the
// other two items repeat 12.5.
INSTANTIATE_TEST_SUITE_P(Cases, RepeatQuantity,
                         ::testing::Values(RepeatCase{"LabourOnAQuote", dtQuote, "TLAB", 12.5},
                                           RepeatCase{"RollOnAnInvoice", dtInvoice, "TROLL", 10},
                                           RepeatCase{"ProductOnAnOrder", dtOrder, "TZERO", 12.5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, ALineInsertedBeforeThreeTakesItsPlace)
{
    newDocument(dtQuote, cust("TBUS"));
    for (int i = 0; i < 4; ++i)
        addLine(QStringLiteral("TLAB"), i + 1);
    // Both fields must be set before the line is added: the flag asks for an insertion and the
    // order says before which line.
    dm->FInsertBefore = true;
    dm->FInsertBeforeOrder = 3;
    addLine(QStringLiteral("TZERO"), 9);
    QStringList order;
    db::Query q(sys->MainCon(), QStringLiteral("SELECT QtyOrder FROM OEDet WHERE Number = :N AND Type = :T ORDER BY ListOrder"));
    q.setParam(QStringLiteral("N"), number());
    q.setParam(QStringLiteral("T"), QStringLiteral("Q"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        order << QString::number(q[QStringLiteral("QtyOrder")].asFloat());
    EXPECT_EQ(order, QStringList({"1", "2", "9", "3", "4"}));
}

TEST_F(EngineTest, MissingDescriptionAndQuantityAreNamedInOneMessage)
{
    newDocument(dtQuote, cust("TBUS"));
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TLAB"));
    // The quantity is left unset as well, so two required fields are missing at the post and the
    // one message must name both.
    dm->qryOEDet_[QStringLiteral("Desc")].clear();
    try {
        dm->PostLine();
        FAIL() << "saved";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6009);
        EXPECT_TRUE(e.message().contains(LoadZarnResString(162)));
        EXPECT_TRUE(e.message().contains(LoadZarnResString(302)));
    }
}

struct ItemRefusal {
    const char *name;
    TDocType kind;
    const char *item;
    bool internal;
    int number;        // the message's number; 0 for a text of its own
    const char *text;  // that text
};

class ItemRefusals : public EngineTest, public ::testing::WithParamInterface<ItemRefusal> {};

TEST_P(ItemRefusals, ItemsThatDoNotBelongOnTheDocumentAreRefused)
{
    const ItemRefusal &c = GetParam();
    newDocument(c.kind, cust("TBUS"), false);
    // The mark has to be on the header before the item is chosen, since the refusal of a kit
    // depends on it.
    dm->tblOE_[QStringLiteral("INTERNAL")].setAsBoolean(c.internal);
    dm->SaveHeader();
    dm->AppendLine();
    try {
        dm->SetLineItem(QLatin1String(c.item));
        FAIL() << "taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), c.number);
        // Text is compared only for a refusal without a number; the numbered case leaves its text
        // empty.
        if (!c.number) {
            EXPECT_EQ(e.message(), QLatin1String(c.text));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemRefusals,
    ::testing::Values(ItemRefusal{"RollOnAQuote", dtQuote, "TROLL", false, 0, "Can not place a Stock Item on a Quote"},
                      ItemRefusal{"KitOnAnInternalInvoice", dtInvoice, "TKIT", true, 6310, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, AFailedOnHandUpdateLeavesLineAndStockUnchanged)
{
    setSys(QStringLiteral("MULTILOC"), true);
    exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, 20)"), {{QStringLiteral("I"), item("TROLL")}});
    // Answers the location question with 1, the only place that has a stock row for the roll.
    NewInvPickers().pickLocation = [](const QString &, int &loc) {
        loc = 1;
        return true;
    };
    newDocument(dtOrder, cust("TBUS"));
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TROLL"));
    dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
    // Taking the location's row away between entry and post makes the stock update fail in the
    // middle of the save, with message 6091.
    exec(QStringLiteral("DELETE FROM ItemDet"));
    EXPECT_EQ(raised([&] { dm->PostLine(); }), 6091);
    // The pickers are shared by the whole program, so this one is cleared lest it answer for a
    // later test.
    NewInvPickers().pickLocation = {};
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toInt(), 0);
    // Still the full 20, so the 2 on the refused line were not taken off the item either.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TROLL")}})
                         .toDouble(),
                     20);
}

// A line being inserted has no old item: a product keyed after a stock-item
// line takes its quantity off the product's stock, and the stock item's is
// left as it was.
TEST_F(EngineTest, AProductKeyedAfterAStockItemLineMovesItsOwnStock)
{
    newDocument(dtOrder, cust("TBUS"));
    const auto onHand = [&](const char *code) {
        return scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item(code)}}).toDouble();
    };
    // Read before either line is keyed, so the checks compare with the starting stock and need no
    // fixed figures.
    const double stock = onHand("TSTK"), product = onHand("TPROD");
    addLine(QStringLiteral("TSTK"), 1);
    addLine(QStringLiteral("TPROD"), 2);
    EXPECT_DOUBLE_EQ(onHand("TPROD"), product - 2);
    EXPECT_DOUBLE_EQ(onHand("TSTK"), stock);
}
