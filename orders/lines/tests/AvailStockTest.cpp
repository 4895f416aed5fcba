// Stock assignment: the roll list of a product, its availability, and the
// stock-location choice of a document copy.

#include "../../picks/tests/OutputFixture.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/orders/AvailStock.h"
#include "zarn/orders/NewInvSetItemLocs.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace zarn;
using namespace zarn::orders;

// Checks stock assignment by writing items, locations and documents as rows, then opening the
// stock form for picking or viewing and comparing its rows, totals and buttons with the numbers
// written. SetUp lays down one product and two stock locations, which the tests name by the
// literal numbers 1 and 2, so the order of those two inserts matters. Rolls belong to the product
// through PARENTITEM. Scripted prompters answer for the user and last only for the block they are
// declared in.
class AvailStockTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        product = item("ASPEN", itProduct, 0);
        insert("ItemLocations", {{"ShortName", "SHOW"}, {"DefaultLoc", true}});
        insert("ItemLocations", {{"ShortName", "WARE"}, {"DefaultLoc", false}});
    }
    void roll(const QString &c, double onHand)
    {
        // The link to the product is what puts the roll in its list, so SetUp must have created
        // the product first.
        item(c, itRollStock, onHand, {{"PARENTITEM", product}});
    }
    int rows(TfrmAvailStock &f)
    {
        return int(f.qryList_->recordCount());
    }
    QString product;
};

TEST_F(AvailStockTest, NoRollInStockGivesAnEmptyListAndNoOK)
{
    // Both zero and negative stock count as not in stock.
    roll("R-0", 0);
    roll("R-NEG", -2);
    auto f = TfrmAvailStock::CreateForPick(con, product);
    EXPECT_EQ(f->windowTitle(), "Pick Stock Item to Assign");
    EXPECT_EQ(rows(*f), 0);
    EXPECT_FALSE(f->bbnOK->isEnabled());
    // Ticking the box refills the open form: the count goes from 0 to 2 and OK follows it.
    f->ckbZero->click();
    EXPECT_EQ(rows(*f), 2);
    EXPECT_TRUE(f->bbnOK->isEnabled());
}

TEST_F(AvailStockTest, UnderMultiLocationARollInTwoLocationsIsListedTwice)
{
    setSys("MULTILOC", true);
    roll("R-1", 10);
    insert("ItemDet", {{"Item", code("R-1")}, {"ItemLoc", 1}, {"Onhand", 4.0}});
    insert("ItemDet", {{"Item", code("R-1")}, {"ItemLoc", 2}, {"Onhand", 6.0}});
    // The odd starting values show that the pick writes both results.
    QString stockItem = "x";
    int loc = -1;
    {
        ui::ScopedScriptedPrompter script({"pick R-1@2"});
        EXPECT_TRUE(PickStockItemToAssign(product, stockItem, loc));
    }
    EXPECT_EQ(stockItem, code("R-1"));
    EXPECT_EQ(loc, 2);
    auto f = TfrmAvailStock::CreateForView(con, product);
    EXPECT_EQ(rows(*f), 2);
    EXPECT_EQ(f->qryStock_->recordCount(), 2) << "one stock row per lot and location";
    EXPECT_DOUBLE_EQ(f->StockTotal, 10.0);
    EXPECT_TRUE(f->bbnOK->isEnabled());
    // The form is not shown, so isVisible would be false in either case; isVisibleTo tells whether
    // the button itself is hidden.
    EXPECT_FALSE(f->bbnCancel->isVisibleTo(f.get()));
}

TEST_F(AvailStockTest, AMissingOrWrongProductIsRefused)
{
    item("LAB", itLabour, 0);
    const struct {
        QString item;
        int number;
        QList<int> inserted;
    } cases[] = {{code("NOPE"), 6006, {139}}, {code("LAB"), 6332, {139, 142}}};
    for (const auto &c : cases) {
        try {
            TfrmAvailStock::CreateForPick(con, c.item);
            // Reached only when nothing was raised.
            ADD_FAILURE() << c.item.toStdString();
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.inserted(), c.inserted);
        }
    }
    QString s = "kept";
    int loc = 0;
    // A blank product is a quiet no: false instead of an exception, with the old item text
    // cleared.
    EXPECT_FALSE(PickStockItemToAssign("  ", s, loc));
    EXPECT_TRUE(s.isEmpty());
}

TEST_F(AvailStockTest, PostedDocumentsAndQuotesReserveNothing)
{
    roll("R-1", 10);
    const struct {
        const char *type, *number;
        bool posted;
    } docs[] = {{"O", "1", false}, {"I", "2", true}, {"Q", "3", false}, {"I", "4", false}};
    for (const auto &d : docs) {
        insert("OE", {{"TYPE", d.type}, {"NUMBER", d.number}, {"ID", "C1"}, {"POSTED", d.posted}, {"SHIPTO1", "Cust"}});
        insert("OEDet", {{"Type", d.type}, {"Number", d.number}, {"RecordNo", 1}, {"Item", product}, {"QtyShip", 2.0}});
    }
    insert("IP", {{"NUMBER", "P1"}, {"POSTED", true}, {"PORECEIPT", false}, {"CANCELED", false}, {"DATE", QDate(2026, 1, 2)}});
    insert("IPDet", {{"NUMBER", "P1"}, {"ITEM", product}, {"QTY", 5.0}, {"CANCELLED", false}, {"Factor", 1.0}});
    auto f = TfrmAvailStock::CreateForView(con, product);
    EXPECT_DOUBLE_EQ(f->ReservedTotal, 4.0);
    EXPECT_DOUBLE_EQ(f->OnOrderTotal, 5.0);
    // 10 in stock less 4 reserved plus 5 on order.
    EXPECT_EQ(f->lblAvailable->text(), "Available: 11.00");
}

TEST_F(AvailStockTest, StockLocationsCannotBeLeftEmptyButCanBeCancelled)
{
    item("UND", itStockItem, 5);
    item("NEWROLL", itRollStock, 0);
    insert("ItemDet", {{"Item", code("UND")}, {"ItemLoc", 1}, {"Onhand", 5.0}});
    con->execute("CREATE TABLE #Locs (Type VARCHAR(1), Number VARCHAR(8), RecordNo DOUBLE PRECISION, Item VARCHAR(15), "
                 "ItemLoc INTEGER, [Desc] VARCHAR(35), Qty DOUBLE PRECISION)");
    // ItemLoc is left out of both inserts, so each row starts without a location.
    con->execute("INSERT INTO #Locs (Type, Number, RecordNo, Item, Qty) VALUES ('I', '9', 1, :a, 1)", {{"a", code("UND")}});
    con->execute("INSERT INTO #Locs (Type, Number, RecordNo, Item, Qty) VALUES ('I', '9', 2, :b, 1)", {{"b", code("NEWROLL")}});
    db::Table work(con, "#Locs");
    // The order by RecordNo makes UND the first row and NEWROLL the last, which the steps below
    // rely on.
    work.setIndexFieldNames("RecordNo");
    work.open();
    {
        // The first ok is refused because NEWROLL has no location, the second closes that message,
        // and cancel then ends the dialog.
        ui::ScopedScriptedPrompter script({"ok", "ok", "cancel"});
        TfrmNewInvSetItemLocs form(con, work);
        EXPECT_EQ(work["ItemLoc"].asInteger(), 1) << "the default location where the item is stocked";
        EXPECT_EQ(ui::prompter().runModal(form), int(QDialog::Rejected));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().at(0).text, "Please select a Location for all the Stock Items.");
    }
    {
        // An item without stock rows may take any location.
        ui::ScopedScriptedPrompter script({"pick 2", "ok"});
        TfrmNewInvSetItemLocs form(con, work);
        // PickLocation acts on the current row, so the table is moved to NEWROLL, the row still
        // without a location.
        work.last();
        form.PickLocation();
        EXPECT_TRUE(form.AllLocated());
    }
}
