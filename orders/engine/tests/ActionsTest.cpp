/*
 * Runs line-level actions on an open order or quote and checks what ends up in the database:
 * moving part of a line to another item, splitting, warning of reservations, changing a cost and
 * processing ticked purchase lines. A test opens a document, adds lines, plants the answers that
 * dialogs and prompts will need, then calls the action on dm. The answers have to be in place
 * first, because the action asks for them while it runs.
 */
#include "EngineFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/orders/OrderDialogs.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

class ActionsTest : public EngineTest {
protected:
    // Lines of the open document: item trimmed and quantity, in order.
    QStringList lines()
    {
        QStringList out;
        // Reads OEDet directly instead of dm's open dataset, so the result shows what was stored.
        // RecordNo settles the order of lines that share a ListOrder.
        db::Query q(sys->MainCon(), QStringLiteral("SELECT Item, QtyShip, Price FROM OEDet WHERE Number = :N AND Type = :T "
                                                   "ORDER BY ListOrder, RecordNo"));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), dm->tblOE_[QStringLiteral("TYPE")].asString());
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1 %2 @%3")
                       .arg(q[QStringLiteral("Item")].asString().trimmed())
                       .arg(q[QStringLiteral("QtyShip")].asFloat())
                       .arg(q[QStringLiteral("Price")].asMoney().toDouble());
        return out;
    }
    // Hangs the cut on the row where qryOEDet_ currently stands, taking both Item and ParentRec
    // from it, so the cursor must be on the intended line before the call.
    void addCut(double qty, const QString &where)
    {
        exec(QStringLiteral("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, LocnDesc, CutID) "
                            "VALUES (:T, :N, :I, :Q, :R, :L, :C)"),
             doc({{QStringLiteral("I"), dm->qryOEDet_[QStringLiteral("Item")].asString()},
                  {QStringLiteral("Q"), qty},
                  {QStringLiteral("R"), dm->qryOEDet_[QStringLiteral("RecordNo")].asFloat()},
                  {QStringLiteral("L"), where},
                  {QStringLiteral("C"), ++cutId}}));
    }
    int cutId = 9000;
};

// Three of the ten units move to TROLL, leaving 10 - 3 = 7 on the parent, and the new line takes
// the parent's price of 100.
TEST_F(ActionsTest, PartOfALineGoesToAnAssignedRollAtTheParentsPrice)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 10);
    NewInvPickers().stockItemToAssign = [](const QString &, QString &stock, int &loc) {
        stock = QStringLiteral("TROLL");
        loc = 0;
        return true;
    };
    OrderDialogAnswers().childQty = [](Money, Money) { return Money(3); };
    dm->AssignStock();
    EXPECT_EQ(lines(), QStringList({"TPROD 7 @100", "TROLL 3 @100"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND Type = :T AND Item = :I "
                                    "AND LocnDesc = 'Various / Unknown' AND Quantity = 3"),
                     doc({{QStringLiteral("I"), item("TROLL")}}))
                  .toInt(),
              1);
    EXPECT_FALSE(dm->FSplitting);
    // Empties the hook so the lambda does not stay behind after this test. A failed EXPECT does
    // not return early, so this line is still reached.
    NewInvPickers().stockItemToAssign = {};
}

TEST_F(ActionsTest, ASplitNotesTheCutsItRemoves)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 10);
    addCut(6, QStringLiteral("Lounge"));
    addCut(4, QStringLiteral("Hall"));
    OrderDialogAnswers().splitQty = [](Money, Money) { return Money(4); };
    dm->SplitLine();
    EXPECT_EQ(lines(), QStringList({"TLAB 6 @50", "TLAB 4 @50"}));
    const QString note = scalar(QStringLiteral("SELECT COMMENTS FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), doc()).toString();
    EXPECT_TRUE(note.contains(QStringLiteral("Cut : Lounge, Amount : ")));
    EXPECT_TRUE(note.contains(QStringLiteral("Cut : Hall, Amount : ")));
    // Both cuts go, although 6 and 4 would fit the two new lines exactly; the note checked above
    // still names their places.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND Type = :T"), doc()).toInt(), 0);

    // The whole quantity cannot be split off.
    OrderDialogAnswers().splitQty = [](Money, Money) { return Money(6); };
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // Returns to the line that now holds 6, so that the planted answer of 6 asks for all of it.
    // Message 5253 then appears and the document keeps its two lines.
    dm->qryOEDet_.first();
    dm->SplitLine();
    EXPECT_EQ((*prompts)->records().last().number, 5253);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_FALSE(dm->FNoQtyCheck);
}

TEST_F(ActionsTest, AReservedItemNamesEachReservationWithWhoWhenItsExpiryAndItsNotes)
{
    newDocument(dtOrder, cust("TBUS"));
    sys->MainCon()->execute(QStringLiteral("UPDATE ITEM SET RESERVED = 2 WHERE ITEM = :I"), {{QStringLiteral("I"), item("TLAB")}});
    // MAX + 1 picks the next reservation number, and COALESCE makes it 1 when the table is empty,
    // since an aggregate without GROUP BY still yields one row.
    sys->MainCon()->execute(QStringLiteral("INSERT INTO IPReserve (RESERVENO, ITEM, QUANTITY, RESDATE, EXPIRYDATE, NOTES, UserName) "
                                           "SELECT COALESCE(MAX(RESERVENO), 0) + 1, :I, 2, :R, :E, 'Held for the Marsh lounge', 'ADMIN' FROM IPReserve"),
                            {{QStringLiteral("I"), item("TLAB")},
                             {QStringLiteral("R"), QDate(2026, 12, 1)},
                             {QStringLiteral("E"), QDate(2027, 1, 15)}});
    (*prompts)->addAnswers({QStringLiteral("ok")});
    addLine(QStringLiteral("TLAB"), 1);
    const auto &shown = (*prompts)->records();
    const auto reservation =
        std::find_if(shown.begin(), shown.end(), [](const ui::PromptRecord &r) { return r.number == 5237; });
    ASSERT_NE(reservation, shown.end());
    const QString fmt = db::shortDateFormat();
    EXPECT_TRUE(reservation->text.contains(QStringLiteral(" reserved by ADMIN on %1, expiring %2. Held for the Marsh lounge")
                                               .arg(QDate(2026, 12, 1).toString(fmt), QDate(2027, 1, 15).toString(fmt))))
        << reservation->text.toStdString();
    EXPECT_FALSE(reservation->text.contains(QStringLiteral("%s"))) << reservation->text.toStdString();
}

// The typed 115 includes tax at 15 percent, so 115 / 1.15 = 100 is stored, in both Cost and
// SalesCost.
TEST_F(ActionsTest, ACostTypedWithTaxIsStoredWithout)
{
    setSys(QStringLiteral("COSTCHANGE"), true);
    exec(QStringLiteral("UPDATE ITEM SET TaxableBuy = 'S', COST_C = 2, BUFFCOST_C = 3 WHERE ITEM = :I"), {{QStringLiteral("I"), item("TINC")}});
    newDocument(dtQuote, cust("TPRIV"));
    addLine(QStringLiteral("TINC"), 1);
    (*prompts)->addAnswers({QStringLiteral("text 115")});
    dm->ChangeCost();
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Cost")].asMoney(), Money(100));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("SalesCost")].asMoney(), Money(100));
}

struct OrderingCase {
    const char *name;
    QList<double> cuts;
    // Message number expected from ProcessPOs, or 0 when nothing is raised.
    int refusal;
    int unassignedCuts;
};

class Ordering : public ActionsTest, public ::testing::WithParamInterface<OrderingCase> {};

// With no cuts, the line gets one cut for its whole 12.5. Cuts of 8 and 4 add up to 12, which is
// 0.5 short, so message 6404 is raised and no such cut is added.
TEST_P(Ordering, TickedLinesMustBeCutWhole)
{
    const OrderingCase &c = GetParam();
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TSTK"), 12.5);
    exec(QStringLiteral("UPDATE OEDet SET POStatus = 'T', POVendor = :V WHERE Number = :N AND Type = :T"),
         doc({{QStringLiteral("V"), vend("TINST")}}));
    // The update above went straight to the database, so the dataset has to reread the row to show
    // the ticked status.
    dm->qryOEDet_.refresh();
    for (double q : c.cuts)
        addCut(q, QStringLiteral("Room"));
    EXPECT_EQ(raised([&] { dm->ProcessPOs(); }), c.refusal);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND Type = :T AND LocnDesc = 'Unassigned' "
                                    "AND Quantity = 12.5"),
                     doc())
                  .toInt(),
              c.unassignedCuts);
    // Without the options confirmed the lines stay ticked.
    EXPECT_EQ(scalar(QStringLiteral("SELECT POStatus FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toString(),
              QStringLiteral("T"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Ordering,
                         ::testing::Values(OrderingCase{"WithoutCuts", {}, 0, 1}, OrderingCase{"CutsShort", {8, 4}, 6404, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
