// The receipt of customer and multi orders on the demo shop: what each
// difference code writes per cut, the shared roll, the notices and the
// critical-path stage, the locks that stop a receipt before anything is
// written, stage two worked through its widgets and the related items.

#include "IPFixture.h"
#include "ReceiptKeys.h"

#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ip/ReceiptDialogs.h"
#include "zarn/ip/ReceiptRelated.h"
#include "zarn/ip/ReceiptStage4.h"
#include "zarn/ip/ReceiptWizard.h"
#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/test/RowHolder.h"
#include "zarn/ui/DataControls.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

using namespace zarn;
using namespace zarn::ip;

namespace receiptcusttest {

using iptest::docKey;
using iptest::itemKey;
using iptest::poKey;
using iptest::rs;

// One order line of a test order: its cuts in order units.
struct TestLine {
    // The bare item code. The helpers pass it through itemKey() before it is written or looked up,
    // so tests give it without padding.
    const char *item;
    // Both are per stock unit. The purchase order line gets cost * factor, so a cost of 12 with a
    // factor of 2.5 is stored there as 30 per order unit.
    double price, cost;
    QList<double> cuts;
    // Stock units in one order unit. A cut of 10 with a factor of 2.5 is 10 on IPDet but 25 on
    // ItemCuts and in the QTYSHIP of the order line.
    double factor = 1;
    // When false the line exists on the document alone: its PONUMBER and POSTATUS stay null and no
    // cut or purchase order line is written for it.
    bool onPO = true;
};

// A fresh demo shop with helpers that add an order document with its
// purchase order ("P", or "M" over several documents) and load stage two.
struct Shop {
    Shop() : made(test::ShopDataset::Kind::Shop), sys(TdmSys::Create(made.path())), k(*sys->MainCon()), w(*sys)
    {
        k.setUserName(rs("ADMIN"));
    }
    QVariant value(const QString &sql, const db::Params &p = {}) { return k.scalar(sql, p); }
    int count(const QString &table, const QString &where, const db::Params &p = {})
    {
        // Table and condition are pasted into the statement as text, so values belong in the
        // parameters, where padded keys keep their blanks and need no quoting.
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
    }
    void document(const QString &doc, const char *salesman = "Karen Whitfield", const char *type = "O")
    {
        // The document goes to the customer with the lowest ID and gets no totals here. Tests that
        // check the totals plant a value of their own first.
        k.execute(rs("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, DATE, POSTED, COMPLETE, CLOSED, TAXINCL) "
                     "VALUES (:N, :T, (SELECT MIN(ID) FROM CUST), :S, :D, TRUE, FALSE, FALSE, FALSE)"),
                  {{rs("N"), doc}, {rs("T"), QLatin1String(type)}, {rs("S"), QLatin1String(salesman)}, {rs("D"), QDate::currentDate()}});
    }
    void order(const QString &po, const char *kind, const QString &doc = QString(), const char *docType = "O")
    {
        // The vendor is borrowed from order 5001, whose key is written out padded to ten
        // characters. An empty document stores a null PONUMBER, which is how the order over
        // several documents is made.
        k.execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, PONUMBER, POTYPE, DATE, POSTED, PORECEIPT, CLOSED, CANCELED, GRPCUTS) "
                     "VALUES (:N, (SELECT ID FROM IP WHERE NUMBER = '      5001'), :K, :D, :DT, :Dt, TRUE, FALSE, FALSE, FALSE, TRUE)"),
                  {{rs("N"), po}, {rs("K"), QLatin1String(kind)}, {rs("D"), doc.isEmpty() ? QVariant() : QVariant(doc)},
                   {rs("DT"), QLatin1String(docType)},
                   {rs("Dt"), QDate::currentDate()}});
    }
    void line(const QString &po, const char *kind, const QString &doc, int recordNo, const TestLine &l,
              const char *docType = "O")
    {
        // The quantity of the order line is the sum of its cuts in stock units: cuts of 3 and 4
        // with factor 1 give 7.
        double qty = 0;
        for (double c : l.cuts)
            qty += c * l.factor;
        // The record number doubles as ListOrder, and the cost is written to both COST and
        // SALESCOST. POSTATUS 'P' is the state before the receipt; the tests look for 'R' after
        // it.
        k.execute(rs("INSERT INTO OEDet (NUMBER, TYPE, RECORDNO, ListOrder, ITEM, \"DESC\", QTYSHIP, PRICE, EXTEND, COST, "
                     "SALESCOST, TAXABLE, TaxableBuy, PONUMBER, POSTATUS) VALUES (:N, :T, :R, :R, :I, :De, :Q, :P, :E, :C, :C, "
                     "'S', 'S', :PO, :St)"),
                  {{rs("N"), doc}, {rs("T"), QLatin1String(docType)}, {rs("R"), recordNo}, {rs("I"), itemKey(l.item)},
                   {rs("De"), QStringLiteral("Goods of %1").arg(QLatin1String(l.item))}, {rs("Q"), qty},
                   {rs("P"), l.price}, {rs("E"), qty * l.price}, {rs("C"), l.cost},
                   {rs("PO"), l.onPO ? QVariant(po) : QVariant()}, {rs("St"), l.onPO ? QVariant(rs("P")) : QVariant()}});
        // The quantity still comes from the cuts given, but nothing below may run: there is no
        // purchase order to carry them, and ONORDER must not count goods that were not ordered.
        if (!l.onPO)
            return;
        for (double c : l.cuts) {
            // The counter belongs to the Shop and not to the line, so IDs stay unique over several
            // lines and documents. The first cut of a fresh shop is therefore 70001, which some
            // tests name directly.
            const double cutID = 70000 + (++cuts);
            // The quantity is in stock units here, and ParentRec ties the cut to the RECORDNO of
            // its order line. The same CutID goes on the IPDet row below and is what joins the
            // two.
            k.execute(rs("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, LocnDesc, CutID) "
                         "VALUES (:T, :N, :I, :Q, :R, 'Room', :C)"),
                      {{rs("T"), QLatin1String(docType)}, {rs("N"), doc}, {rs("I"), itemKey(l.item)}, {rs("Q"), c * l.factor},
                       {rs("R"), double(recordNo)}, {rs("C"), cutID}});
            // One purchase order line per cut, in order units, with the cost per order unit. A cut
            // of 10 at cost 12 and factor 2.5 gives QTY 10, COST 30 and EXTEND 300.
            k.execute(rs("INSERT INTO IPDet (NUMBER, TYPE, ITEM, \"DESC\", QTY, COST, EXTEND, FEDTAX, Taxable, UOfM, Factor, "
                         "BuffCost, CANCELLED, PaidFor, CUTID, PONumber, POType) VALUES (:N, :K, :I, 'Cut', :Q, :C, :E, 0, "
                         "'S', 'MTR', :F, :C, FALSE, FALSE, :Cu, :D, :DT)"),
                      {{rs("N"), po}, {rs("K"), QLatin1String(kind)}, {rs("I"), itemKey(l.item)}, {rs("Q"), c},
                       {rs("C"), l.cost * l.factor}, {rs("E"), c * l.cost * l.factor}, {rs("F"), l.factor}, {rs("Cu"), cutID},
                       {rs("D"), doc}, {rs("DT"), QLatin1String(docType)}});
            // The item's ONORDER is raised by the cut in stock units, so that a test can measure
            // how much of it the receipt takes off. COALESCE is needed because adding to a null
            // would leave it null.
            k.execute(rs("UPDATE ITEM SET ONORDER = COALESCE(ONORDER, 0) + :Q WHERE ITEM = :I"),
                      {{rs("Q"), c * l.factor}, {rs("I"), itemKey(l.item)}});
        }
    }
    // A customer order of one document with these lines, loaded as stage two.
    void customerOrder(const QList<TestLine> &lines, const char *docType = "O")
    {
        // The same type goes on the document, on the purchase order's POTYPE and on each line and
        // cut, so a quote is consistent throughout. The load comes last, when all these rows are
        // in place.
        document(doc, "Karen Whitfield", docType);
        order(po, "P", doc, docType);
        int rec = 0;
        for (const TestLine &l : lines)
            line(po, "P", doc, ++rec, l, docType);
        load(1);
    }
    // The kind must match the order that was written: 1 goes with an order of type "P", 2 with one
    // of type "M". Set po before calling this, since the stage is loaded for that number.
    void load(quint8 kind)
    {
        w.StageOne.PONumber = po;
        w.StageOne.POKind = kind;
        w.StageOne.OEDocNo.clear();
        w.LoadCustomerLines();
    }
    bool run()
    {
        // Progress is cleared so that a second run does not mix its messages with the first. The
        // error and the documents are copied out because the run object ends with this method.
        progress.clear();
        TReceiptRun r(w);
        const bool ok = r.Run([this](const QString &t) { progress << t; });
        error = r.Error();
        documents = r.Documents();
        return ok;
    }
    // Line and cut are counted from zero, unlike the record numbers. The reference is into the
    // stage itself, so what a test changes is what run() receives.
    TWizardStageTwoCust::TCutLine &cut(int line, int c) { return w.StageTwoCust.Line(line).Cut(c); }
    // Sets the difference on the stage without the dialog. The quantity is what arrived and not
    // what is missing: 7 of 10 is passed as 7.
    void differ(int line, int c, TDiffAction code, double arrived)
    {
        TWizardStageTwoCust::TCutLine &x = cut(line, c);
        x.DiffArrived = true;
        x.DiffReason = code;
        x.DiffQty = Money::fromDouble(arrived);
    }
    QVariantList oeLine(double recordNo)
    {
        // Callers pick the columns by position: 0 quantity, 1 price, 2 extension, 3 order status,
        // 4 item. Keep this order when adding one. The type is fixed to 'O', so the line of a
        // quote is not found.
        return k.row(rs("SELECT QTYSHIP, PRICE, EXTEND, POSTATUS, ITEM FROM OEDet WHERE NUMBER = :N AND TYPE = 'O' AND RECORDNO = :R"),
                     {{rs("N"), doc}, {rs("R"), recordNo}});
    }
    // Without a roll MAX gives null and the result is an empty string, which tests use as "no roll
    // was made". With several rolls it names just the highest key, so a test that expects a single
    // roll has to count them as well.
    QString newRoll() { return value(rs("SELECT MAX(ITEM) FROM ITEM WHERE PONUMBER = :N AND TYPE = 1"), {{rs("N"), po}}).toString(); }

    // The order of these members matters. The system opens the dataset's path, the connection is a
    // reference into the system and the wizard data is built on the system, so each needs the ones
    // above it; they are destroyed in reverse.
    test::ShopDataset made;
    std::unique_ptr<TdmSys> sys;
    db::Connection &k;
    TWizardDM w;
    // Default keys for orders a test writes itself. A test on another order overwrites them before
    // load(), as the multi shop and the demo order do.
    QString po = poKey("T901"), doc = docKey("T901");
    int cuts = 0;
    QStringList progress, documents;
    QString error;
};

// Factor 1, a line of one cut of 10 at a cost of 20.00 sold at 20.00.
TEST(ReceiptCustomer, EachDifferenceCodeWritesItsOwnStatementsForTheCut)
{
    const struct Case {
        const char *name;
        TDiffAction code;
        double arrived;
        bool roll;           // a roll was made
        double rollOnHand;   // what stays on it
        // The line as it stands after the receipt. Keeping 3 on order leaves 7 * 20 = 140, while
        // cancelling the balance holds the extension at 200 and lifts the price to 200 / 8 = 25.
        double qtyShip, price, extend;
        bool copy;           // a copy of the line holds the rest
        double copyQty;
        // Whether the purchase order is closed afterwards. It stays open in the two cases where
        // part of the cut is still to come.
        bool closed;
    } cases[] = {
        {"in full", daNone, 0, true, 0, 10, 20, 200, false, 0, true},
        {"keep on order 7 of 10", daKeepOnOrder, 7, true, 0, 7, 20, 140, true, 3, false},
        {"extra to stock 12 for 10", daExtraStockKeepCost, 12, true, 2, 10, 20, 200, false, 0, true},
        {"cancel balance 8 of 10", daCancelChangeCost, 8, true, 0, 8, 25, 200, false, 0, true},
        {"not arrived", daNotArrived, 0, false, 0, 0, 20, 0, true, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        s.customerOrder({{"HARBOUR-NAVY", 20, 20, {10}}});
        // A cut received in full is left as it was loaded, with no difference set at all.
        if (c.code != daNone)
            s.differ(0, 0, c.code, c.arrived);
        // Read before the run, because the demo item may have quantities on order from other
        // orders. Only the change is compared below.
        const double onOrder = s.value(rs("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("HARBOUR-NAVY")}}).toDouble();
        ASSERT_TRUE(s.run()) << s.error.toStdString();
        const QString roll = s.newRoll();
        EXPECT_EQ(!roll.isEmpty(), c.roll);
        // The received line no longer names the product: its item is replaced by the key of the
        // new roll, and its status goes from P to R. ONHAND of the roll is what remains after the
        // line has taken its share, 2 when 12 came for 10.
        if (c.roll) {
            EXPECT_DOUBLE_EQ(s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), roll}}).toDouble(), c.rollOnHand);
            EXPECT_EQ(s.oeLine(1)[3].toString(), rs("R"));
            EXPECT_EQ(s.oeLine(1)[4].toString(), roll);
        }
        const QVariantList l = s.oeLine(1);
        EXPECT_DOUBLE_EQ(l[0].toDouble(), c.qtyShip);
        EXPECT_DOUBLE_EQ(l[1].toDouble(), c.price);
        EXPECT_DOUBLE_EQ(l[2].toDouble(), c.extend);
        // The order was written with record 1 alone, so any higher record number is a copy made by
        // the receipt.
        const QVariantList copy = s.k.row(rs("SELECT QTYSHIP, RECORDNO, POSTATUS FROM OEDet WHERE NUMBER = :N AND RECORDNO > 1"),
                                          {{rs("N"), s.doc}});
        EXPECT_EQ(!copy.isEmpty(), c.copy);
        if (c.copy) {
            EXPECT_DOUBLE_EQ(copy[0].toDouble(), c.copyQty);
            EXPECT_EQ(copy[2].toString(), rs("P")) << "the copy still waits on the order";
            // The copy needs a cut of its own, tied to the copy's record number and holding just
            // the rest. Without it the outstanding quantity would have no cut to be received
            // against.
            EXPECT_EQ(s.count(rs("ItemCuts"), rs("NUMBER = :N AND PARENTREC = :R AND QUANTITY = :Q"),
                              {{rs("N"), s.doc}, {rs("R"), copy[1]}, {rs("Q"), c.copyQty}}),
                      1);
        }
        EXPECT_EQ(s.value(rs("SELECT CLOSED FROM IP WHERE NUMBER = :N"), {{rs("N"), s.po}}).toBool(), c.closed);
        // What leaves ONORDER is not always what arrived. An extra (12 for 10) takes off the 10
        // that were ordered, and a cancelled balance (8 of 10) also takes off 10, since the other
        // 2 are no longer expected. Keeping on order takes off 7.
        const double dropped = onOrder - s.value(rs("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("HARBOUR-NAVY")}}).toDouble();
        EXPECT_DOUBLE_EQ(dropped, c.code == daKeepOnOrder ? 7 : c.code == daNotArrived ? 0 : 10);
        if (c.code == daKeepOnOrder) {
            // The PO line orders what arrived; a new one the rest, outstanding.
            db::Query q(s.k.shared_from_this(), rs("SELECT QTY, QTYREC, CUTID FROM IPDet WHERE NUMBER = :N ORDER BY RECID"));
            // The rows come by RECID, so the original line is read first and the one the receipt
            // added second.
            q.setParam(rs("N"), s.po);
            q.open();
            q.first();
            EXPECT_DOUBLE_EQ(q[rs("QTY")].asFloat(), 7);
            EXPECT_TRUE(q[rs("QTYREC")].isNull());
            q.next();
            ASSERT_FALSE(q.eof());
            EXPECT_DOUBLE_EQ(q[rs("QTY")].asFloat(), 3);
            EXPECT_DOUBLE_EQ(q[rs("QTYREC")].asFloat(), 0);
            // The rest is moved to a new cut with its own ID, hanging on the copied order line,
            // while the original cut 70001 is reduced to 7. Each IPDet line thus still has exactly
            // one matching cut.
            const double newCut = q[rs("CUTID")].asFloat();
            EXPECT_NE(newCut, 70001.0);
            EXPECT_DOUBLE_EQ(s.value(rs("SELECT PARENTREC FROM ItemCuts WHERE CUTID = :C"), {{rs("C"), newCut}}).toDouble(),
                             copy.value(1).toDouble());
            EXPECT_DOUBLE_EQ(s.value(rs("SELECT QUANTITY FROM ItemCuts WHERE CUTID = 70001")).toDouble(), 7);
        }
    }
}

TEST(ReceiptCustomer, TwoLinesOfOneProductShareOneRollAndTheOrderTotalsAreRedone)
{
    Shop s;
    // The cuts are 3 + 4 on the first line and 5 on the second, 12 in all. Both lines have the
    // same product and cost.
    s.customerOrder({{"HARBOUR-NAVY", 99, 48, {3, 4}}, {"HARBOUR-NAVY", 99, 48, {5}}});
    // Obviously wrong totals are planted, so that the sums checked below can only come from the
    // receipt.
    s.k.execute(rs("UPDATE OE SET COST = 1, SUBTOTAL = 1 WHERE NUMBER = :N"), {{rs("N"), s.doc}});
    ASSERT_TRUE(s.run()) << s.error.toStdString();
    EXPECT_EQ(s.count(rs("ITEM"), rs("PONUMBER = :N AND TYPE = 1"), {{rs("N"), s.po}}), 1);
    const QString roll = s.newRoll();
    EXPECT_EQ(s.oeLine(1)[4].toString(), roll);
    EXPECT_EQ(s.oeLine(2)[4].toString(), roll);
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), roll}}).toDouble(), 0);
    // 12 * 48 = 576 for the cost and 12 * 99 = 1188 for the subtotal, summed over both lines.
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT COST FROM OE WHERE NUMBER = :N"), {{rs("N"), s.doc}}).toDouble(), 12 * 48.0);
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N"), {{rs("N"), s.doc}}).toDouble(), 12 * 99.0);
    // The notice: one line for the roll of both lines' cuts, from the user
    // who received it.
    const QVariantList n = s.k.row(rs("SELECT \"TO\", \"FROM\", ACTION, NOTES FROM PENDING WHERE ACTION = 'Purchase Order Receipted'"));
    ASSERT_EQ(n.size(), 4) << "MessageOnPOReceipt is on in the demo";
    EXPECT_EQ(n[0].toString(), rs("ADMIN"));
    EXPECT_EQ(n[1].toString(), rs("ADMIN"));
    const QString notes = n[3].toString();
    EXPECT_TRUE(notes.startsWith(rs("This is an automatic message to inform you that the following Items on PO # T901 have "
                                    "been receipted in.")))
        << qPrintable(notes);
    // Three cuts on two lines must still read as one entry of 12.00, so the phrase may occur once.
    // The roll key is trimmed for the comparison because the message carries it without padding.
    EXPECT_EQ(notes.count(rs(" of Item # ")), 1) << qPrintable(notes);
    EXPECT_TRUE(notes.contains(rs("12.00 of Item # ") + roll.trimmed() + rs(" - Goods of HARBOUR-NAVY for Order # T901.")))
        << qPrintable(notes);
}

TEST(ReceiptCustomer, AStockItemTakesTheGoodsOnItselfWithALayerAndTheLineIsReceived)
{
    Shop s;
    s.customerOrder({{"UND-RUBBER11", 15, 8.2, {20}}});
    // The demo stock is not assumed; the test checks that it has grown by exactly the 20 received.
    const double onHand = s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("UND-RUBBER11")}}).toDouble();
    ASSERT_TRUE(s.run()) << s.error.toStdString();
    EXPECT_TRUE(s.newRoll().isEmpty());
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("UND-RUBBER11")}}).toDouble(),
                     onHand + 20);
    EXPECT_EQ(s.count(rs("ItemCost"), rs("ITEM = :I"), {{rs("I"), itemKey("UND-RUBBER11")}}) >= 1, true);
    // The cost layer must point to this order's own purchase order line. The count before it would
    // also be satisfied by a layer that the demo data already had.
    EXPECT_EQ(s.count(rs("ItemCost"), rs("IPDETID = (SELECT MIN(RECID) FROM IPDet WHERE NUMBER = :N)"), {{rs("N"), s.po}}), 1);
    EXPECT_EQ(s.oeLine(1)[3].toString(), rs("R"));
    // With no roll made, the line keeps naming the stock item itself, in contrast to a product
    // line, whose item is replaced.
    EXPECT_EQ(s.oeLine(1)[4].toString(), itemKey("UND-RUBBER11"));
}

TEST(ReceiptCustomer, NoticesGoOnlyWithTheSettingAUserAndASuccessfulReceipt)
{
    const struct Case {
        const char *name;
        // A statement run before the order is written, or null to keep the demo as it is. Each one
        // removes a single condition for the notice.
        const char *setup;
        bool fails;
        int notices;
    } cases[] = {
        {"setting and user", nullptr, false, 1},
        {"setting off", "UPDATE Sys SET MessageOnPOReceipt = FALSE", false, 0},
        {"salesperson without a user", "UPDATE SALESMEN SET UserName = NULL WHERE SALESMAN = 'Karen Whitfield'", false, 0},
        {"failed receipt", "DELETE FROM PERIODS", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        if (c.setup) {
            s.k.execute(QLatin1String(c.setup));
            // The settings were already open when the statement changed them in the database, so
            // they are read again before the receipt relies on them.
            s.sys->Sys().refresh();
        }
        s.customerOrder({{"HARBOUR-NAVY", 99, 48, {3, 4}}});
        EXPECT_EQ(s.run(), !c.fails) << s.error.toStdString();
        // Counted for the failing case too: a receipt that is refused must not tell anybody that
        // the goods are in.
        EXPECT_EQ(s.count(rs("PENDING"), rs("ACTION = 'Purchase Order Receipted'")), c.notices);
        if (c.notices == 1) {
            // The quantity is the sum of both cuts, 3 + 4, and not one entry per cut.
            EXPECT_TRUE(s.value(rs("SELECT NOTES FROM PENDING WHERE ACTION = 'Purchase Order Receipted'"))
                            .toString()
                            .contains(rs("7.00 of Item # ")));
        }
    }
}

TEST(ReceiptCustomer, TheGoodsStageIsCompletedOnlyWhenNoStockLineWaitsOnAnotherOrder)
{
    const struct Case {
        const char *name;
        // The type of the document. For a quote the stage stays open although its one line is on
        // this order, so the lines alone do not decide it.
        const char *docType;
        bool otherPOLine;
        bool complete;
        int stageRows;
    } cases[] = {
        {"every stock line on this order", "O", false, true, 1},
        {"a stock line on another order", "O", true, false, 1},
        {"a quote", "Q", false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        s.customerOrder({{"HARBOUR-NAVY", 99, 48, {5}}}, c.docType);
        // Record 9 keeps clear of the line already there. The row is added after the load, so the
        // wizard's stage does not hold it and the receipt has to find it in the database.
        if (c.otherPOLine)
            s.k.execute(rs("INSERT INTO OEDet (NUMBER, TYPE, RECORDNO, ITEM, \"DESC\", QTYSHIP, PONUMBER, POSTATUS) VALUES "
                           "(:N, 'O', 9, :I, 'Other', 2, 'T999', 'P')"),
                        {{rs("N"), s.doc}, {rs("I"), itemKey("UND-RUBBER11")}});
        // An open stage with SysEvent 5, which is what the check below looks up. Its dates run
        // from yesterday to five days ahead, so today lies inside them.
        s.k.execute(rs("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Complete, Position, Parent, NType, Descript, SysEvent, "
                       "PSDate, PEDate, SSDate, SEDate) VALUES (:N, :T, 1, FALSE, 1, 0, 'L', 'Stock arrived', 5, :S, :E, :S, :E)"),
                    {{rs("N"), s.doc}, {rs("T"), QLatin1String(c.docType)}, {rs("S"), QDate::currentDate().addDays(-1)},
                     {rs("E"), QDate::currentDate().addDays(5)}});
        // Makes the planted stage the current one of the document; its ID of 1 has to match the
        // row inserted above.
        s.k.execute(rs("UPDATE OE SET CP_ID = 1, CP_Stage = 1 WHERE NUMBER = :N"), {{rs("N"), s.doc}});
        ASSERT_TRUE(s.run()) << s.error.toStdString();
        // COALESCE lets a null count as not completed, so the test does not depend on which of the
        // two the receipt leaves.
        EXPECT_EQ(s.value(rs("SELECT COALESCE(COMPLETE, FALSE) FROM CPOEDetails WHERE OENumber = :N AND SysEvent = 5"),
                          {{rs("N"), s.doc}})
                      .toBool(),
                  c.complete);
    }
}

TEST(ReceiptCustomer, AnOrderHeldByAnotherSessionStopsTheReceiptWithNothingWritten)
{
    Shop s;
    s.customerOrder({{"HARBOUR-NAVY", 99, 48, {5}}});
    QProcess holder;
    // The row is held from a separate process, so the receipt meets a lock that its own session
    // cannot own. The key values follow the columns of the named index: number, then type.
    test::holdRow(holder, s.made.path(), rs("OE"), rs("PK_NUMBER_TYPE"), {s.doc, rs("O")});
    // Taken after the order is written and before the run, so any difference afterwards comes from
    // the receipt.
    const int items = s.count(rs("ITEM"), rs("1 = 1")), gl = s.count(rs("GL"), rs("1 = 1"));
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(s.error.contains(rs("locked"), Qt::CaseInsensitive)) << s.error.toStdString();
    EXPECT_EQ(s.count(rs("ITEM"), rs("1 = 1")), items);
    EXPECT_EQ(s.count(rs("GL"), rs("1 = 1")), gl);
    EXPECT_EQ(s.oeLine(1)[3].toString(), rs("P"));
    // Killing the process releases the row. Waiting for it to end makes sure it has let go of the
    // database before the Shop and its dataset are destroyed.
    holder.kill();
    holder.waitForFinished();
}

TEST(ReceiptCustomer, WithLocationsASecondLocationOfTheSharedRollGetsOnlyItsOwnLocationRow)
{
    Shop s;
    // Locations are switched on before the order is loaded, and the settings are read again so
    // that the load already works with them.
    s.k.execute(rs("UPDATE Sys SET MULTILOC = TRUE"));
    s.sys->Sys().refresh();
    s.customerOrder({{"HARBOUR-NAVY", 99, 48, {3}}, {"HARBOUR-NAVY", 99, 48, {5}}});
    // The query lives inside the lambda, so it is gone before the receipt starts to write.
    const QList<int> locs = [&] {
        QList<int> ids;
        db::Query q(s.k.shared_from_this(), rs("SELECT ID FROM ItemLocations ORDER BY ID"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            ids << q[rs("ID")].asInteger();
        return ids;
    }();
    // The demo must have two locations at least; without this stop the indexes below would run
    // past the list.
    ASSERT_GE(locs.size(), 2);
    // The two lines share one roll by product and cost, and differ in nothing but the location
    // given here.
    s.w.StageTwoCust.Line(0).ItemLoc = locs[0];
    s.w.StageTwoCust.Line(1).ItemLoc = locs[1];
    ASSERT_TRUE(s.run()) << s.error.toStdString();
    EXPECT_EQ(s.count(rs("ITEM"), rs("PONUMBER = :N AND TYPE = 1"), {{rs("N"), s.po}}), 1) << "no second INSERT INTO ITEM";
    const QString roll = s.newRoll();
    // One row for each location, and the total of two after the loop excludes a duplicate or a row
    // without a location.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(s.count(rs("ItemDet"), rs("ITEM = :I AND ITEMLOC = :L"), {{rs("I"), roll}, {rs("L"), locs[i]}}), 1);
    EXPECT_EQ(s.count(rs("ItemDet"), rs("ITEM = :I"), {{rs("I"), roll}}), 2);
    // Each line's cuts come off the roll at its own location.
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT ONHAND FROM ItemDet WHERE ITEM = :I AND ITEMLOC = :L"), {{rs("I"), roll}, {rs("L"), locs[1]}})
                         .toDouble(),
                     0);
    // The order line has to record the location its goods were put in, here the second one.
    EXPECT_EQ(s.k.scalar(rs("SELECT ITEMLOC FROM OEDet WHERE NUMBER = :N AND RECORDNO = 2"), {{rs("N"), s.doc}}).toInt(), locs[1]);
}

TEST(ReceiptCustomer, OrderTotalsThatCannotBeWrittenFailTheWholeReceipt)
{
    Shop s;
    s.customerOrder({{"HARBOUR-NAVY", 99, 48, {3, 4}}});
    // Each database has its own trigger syntax. In both, any update of OE is refused, so the
    // receipt fails at the document's totals while earlier steps can still succeed.
    if (s.k.backend() == db::Backend::SQLite) {
        s.k.execDirect(rs("CREATE TRIGGER refuse_oe BEFORE UPDATE ON OE BEGIN SELECT RAISE(ABORT, 'totals refused'); END"), rs("OE"));
    } else {
        s.k.execDirect(rs("CREATE FUNCTION refuse_oe() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'totals refused'; END $$ "
                          "LANGUAGE plpgsql"),
                       rs("OE"));
        // The function needs no return value, since it raises on each call and never reaches its
        // end.
        s.k.execDirect(rs("CREATE TRIGGER refuse_oe BEFORE UPDATE ON oe FOR EACH ROW EXECUTE FUNCTION refuse_oe()"), rs("OE"));
    }
    const int items = s.count(rs("ITEM"), rs("1 = 1")), gl = s.count(rs("GL"), rs("1 = 1"));
    EXPECT_FALSE(s.run());
    // The message must name the step and also pass on the reason given by the database. The checks
    // after it show that roll, ledger, line status and order are back as they were, so the totals
    // belong to the same transaction as the goods.
    EXPECT_TRUE(s.error.startsWith(rs("Failed to Update OE Totals."))) << s.error.toStdString();
    EXPECT_TRUE(s.error.contains(rs("totals refused"))) << s.error.toStdString();
    EXPECT_EQ(s.count(rs("ITEM"), rs("1 = 1")), items);
    EXPECT_EQ(s.count(rs("GL"), rs("1 = 1")), gl);
    EXPECT_EQ(s.oeLine(1)[3].toString(), rs("P"));
    EXPECT_FALSE(s.value(rs("SELECT PORECEIPT FROM IP WHERE NUMBER = :N"), {{rs("N"), s.po}}).toBool());
    EXPECT_EQ(s.count(rs("PENDING"), rs("ACTION = 'Purchase Order Receipted'")), 0);
    EXPECT_EQ(s.progress.last(), FormatZarnMessage(14072));
}

// A multi order over three documents of two salespeople.
struct MultiShop : Shop {
    MultiShop()
    {
        // The base class has already set the default keys; they are replaced here before any row
        // is written, since order() and line() take the number from po.
        po = poKey("T950");
        order(po, "M");
        // The first and third document belong to the same salesperson, so three documents should
        // lead to two notices.
        const char *who[] = {"Karen Whitfield", "Mei Lin Chen", "Karen Whitfield"};
        for (int i = 0; i < 3; ++i) {
            // Gives the keys of T951, T952 and T953. The temporary byte array lives until the end
            // of the statement, so the pointer stays valid during the call.
            docs << docKey(QByteArray("T95").append(char('1' + i)).constData());
            document(docs[i], who[i]);
        }
        // Loaded in document order; the third document's cut comes first on
        // the order's lines, the receipt goes by the cuts.
        line(po, "M", docs[0], 1, {"VIN-NATOAK", 69, 31, {6}});
        // Record numbers start again at 1 in every document, so a line is identified by document
        // and record together. The cut IDs do run on, 70001 to 70003.
        line(po, "M", docs[1], 1, {"VIN-NATOAK", 69, 31, {8}});
        line(po, "M", docs[2], 1, {"HARBOUR-NAVY", 99, 48, {4}});
        load(2);
    }
    QStringList docs;
};

TEST(ReceiptMulti, OneLockedDocumentOfThreeStopsTheReceiptWith6544AndNothingWritten)
{
    MultiShop s;
    QProcess holder;
    // The middle document is held, so both the one before it and the one after it are free. Their
    // goods must not be received either.
    test::holdRow(holder, s.made.path(), rs("OE"), rs("PK_NUMBER_TYPE"), {s.docs[1], rs("O")});
    const int items = s.count(rs("ITEM"), rs("1 = 1"));
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.error, FormatZarnMessage(6544, {LoadZarnResString(26)})) << s.error.toStdString();
    EXPECT_EQ(s.count(rs("ITEM"), rs("1 = 1")), items);
    EXPECT_EQ(s.count(rs("PENDING"), rs("ACTION = 'Purchase Order Receipted'")), 0);
    holder.kill();
    holder.waitForFinished();
}

TEST(ReceiptMulti, EachDocumentGetsItsTotalsAndEachSalespersonANoticeOfTheirOwnDocuments)
{
    MultiShop s;
    // Planted costs, so that a document left out of the recalculation would show up as 1.
    for (const QString &d : s.docs)
        s.k.execute(rs("UPDATE OE SET COST = 1 WHERE NUMBER = :N"), {{rs("N"), d}});
    ASSERT_TRUE(s.run()) << s.error.toStdString();
    // The run reports each document as number and type joined by a semicolon.
    EXPECT_EQ(s.documents, (QStringList{s.docs[0] + rs(";O"), s.docs[1] + rs(";O"), s.docs[2] + rs(";O")}));
    // Each document is summed by itself: 6 * 31 = 186, 8 * 31 = 248 and 4 * 48 = 192. The first
    // two hold the same product and must not be mixed.
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT COST FROM OE WHERE NUMBER = :N"), {{rs("N"), s.docs[0]}}).toDouble(), 6 * 31.0);
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT COST FROM OE WHERE NUMBER = :N"), {{rs("N"), s.docs[1]}}).toDouble(), 8 * 31.0);
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT COST FROM OE WHERE NUMBER = :N"), {{rs("N"), s.docs[2]}}).toDouble(), 4 * 48.0);
    // The receipt log names each order line.
    EXPECT_EQ(s.count(rs("Receipted"), rs("PONUMBER = :P AND OENUMBER = :N AND OERECORDNO = 1"), {{rs("P"), s.po}, {rs("N"), s.docs[1]}}), 1);
    // ... and keeps the day it was received, for the receipt history.
    EXPECT_EQ(s.count(rs("Receipted"), rs("PONUMBER = :P AND RECEIPTED = :D"), {{rs("P"), s.po}, {rs("D"), QDate::currentDate()}}),
              s.count(rs("Receipted"), rs("PONUMBER = :P"), {{rs("P"), s.po}}));
    // The comparison above would also hold with no rows at all, 0 against 0; this makes sure that
    // something was logged.
    EXPECT_GT(s.count(rs("Receipted"), rs("PONUMBER = :P"), {{rs("P"), s.po}}), 0);
    // TO is a reserved word in SQL and has to stay quoted. Sorting by it fixes the order of the
    // two lists for the checks below.
    db::Query q(s.k.shared_from_this(), rs("SELECT \"TO\", NOTES FROM PENDING WHERE ACTION = 'Purchase Order Receipted' ORDER BY \"TO\""));
    q.open();
    QStringList to, notes;
    for (q.first(); !q.eof(); q.next()) {
        to << q[rs("TO")].asString();
        notes << q[rs("NOTES")].asString();
    }
    // This has to stop the test when it fails, because the lines after it index both notices.
    ASSERT_EQ(to, (QStringList{rs("ADMIN"), rs("MEILIN")}));
    EXPECT_TRUE(notes[0].contains(rs("# T951.")) && notes[0].contains(rs("# T953.")) && !notes[0].contains(rs("# T952.")))
        << qPrintable(notes[0]);
    EXPECT_TRUE(notes[1].contains(rs("# T952.")) && !notes[1].contains(rs("# T951."))) << qPrintable(notes[1]);
}

void shoot(QWidget &w, const QString &name)
{
    // The folder comes from the environment, with one under the temporary directory as the
    // default, and is created if needed.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-ip-screens")));
    QDir().mkpath(dir);
    w.show();
    // Lets the pending layout and paint events run before the widget is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(name + rs(".png"))));
}

// Stage two worked through its widgets.
TEST(ReceiptStageTwoCust, CutsThatHaveNotArrivedCountOffTheLineUntilItIsNoLongerArrived)
{
    Shop s;
    s.customerOrder({{"HARBOUR-NAVY", 99, 48, {3, 4}}});
    // The answers for two difference dialogs, one per cut, in the order they will open. The test
    // later checks that none is left, which shows that both dialogs really came up.
    ui::ScopedScriptedPrompter p({rs("do rgAction6"), rs("do bbnOK"), rs("do rgAction6"), rs("do bbnOK")});
    TfrmWizardStage2Cust w(s.w, s.w.StageTwoCust);
    w.LoadStage();
    shoot(w, rs("receipt-stage2-customer"));
    EXPECT_TRUE(w.bbnNext->isEnabled());
    w.GoToCut(0);
    // setChecked() does not send the clicked signal, so the handler is called by hand, as a click
    // of the user would.
    w.ckbCustDiff->setChecked(true);
    w.ckbCustDiffClick();
    EXPECT_EQ(w.Lines()[rs("CutsHere")].asInteger(), 1);
    EXPECT_TRUE(w.Lines()[rs("Arrived")].asBoolean());
    EXPECT_EQ(w.lblReason->text(), FormatZarnMessage(14037).trimmed());
    // Of 3 and 4 the cut of 3 has not arrived, which leaves 4 on the line and one cut; the line
    // itself still counts as arrived.
    EXPECT_DOUBLE_EQ(w.Lines()[rs("WorkingQty")].asFloat(), 4);
    w.GoToCut(1);
    w.ckbCustDiff->setChecked(true);
    w.ckbCustDiffClick();
    // With its last cut gone the whole line turns to not arrived, and as it was the only line
    // there is nothing to go on with.
    EXPECT_FALSE(w.Lines()[rs("Arrived")].asBoolean());
    EXPECT_FALSE(w.bbnNext->isEnabled());
    EXPECT_EQ(p->remaining(), 0);
    // Arrived again by a double click: the cuts are back and so is Next.
    w.ToggleArrived();
    EXPECT_TRUE(w.Lines()[rs("Arrived")].asBoolean());
    EXPECT_EQ(w.Lines()[rs("CutsHere")].asInteger(), 2);
    EXPECT_DOUBLE_EQ(w.Lines()[rs("WorkingQty")].asFloat(), 7);
    EXPECT_TRUE(w.bbnNext->isEnabled());
}

TEST(ReceiptStageTwoCust, AShortCutKeptOnOrderKeepsTheCostAndACancelledBalanceSpreadsIt)
{
    const struct Case {
        const char *name;
        const char *action;
        // The line was 10 at 12, 120 in all. Kept on order, the 4 that came still cost 12 each;
        // with the balance cancelled the 120 is spread over them, 120 / 4 = 30.
        double working, cost;
    } cases[] = {
        {"keep on order", "do rgAction1", 4, 12},
        {"cancel balance, change unit cost", "do rgAction3", 4, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        s.customerOrder({{"HARBOUR-NAVY", 40, 12, {10}}});
        // The script types 4 as the arrived quantity. Ctrl+A comes first so that the typed figure
        // replaces what is in the field, and Tab leaves the field before OK.
        ui::ScopedScriptedPrompter p({QLatin1String(c.action), rs("focus edNew"), rs("key Ctrl+A"), rs("type 4"), rs("key Tab"),
                                      rs("do bbnOK")});
        TfrmWizardStage2Cust w(s.w, s.w.StageTwoCust);
        w.LoadStage();
        w.ckbCustDiff->setChecked(true);
        w.ckbCustDiffClick();
        EXPECT_EQ(p->remaining(), 0);
        EXPECT_DOUBLE_EQ(w.Lines()[rs("WorkingQty")].asFloat(), c.working);
        EXPECT_DOUBLE_EQ(w.Lines()[rs("Cost")].asFloat(), c.cost);
        EXPECT_DOUBLE_EQ(w.Lines()[rs("BuffCost")].asFloat(), c.cost);
    }
}

TEST(ReceiptStageTwoCust, ACostThatIsNoAmountOrNotAboveZeroIsRefused)
{
    Shop s;
    s.customerOrder({{"HARBOUR-NAVY", 40, 12, {10}}});
    TfrmWizardStage2Cust w(s.w, s.w.StageTwoCust);
    w.LoadStage();
    db::Table &l = w.Lines();
    const struct {
        const char *typed;
        int refusal;
    } cases[] = {{"abc", 6097}, {"0", 6068}, {"-1", 6068}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts its own edit and ends it with cancel(), so a refused value does not
        // carry over into the next one.
        l.edit();
        try {
            l[rs("Cost")].setText(QLatin1String(c.typed));
            ADD_FAILURE() << "accepted";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.refusal);
        }
        l.cancel();
    }
    // Cleared, the line cannot be posted.
    l.edit();
    // Clearing the field is accepted at this point, unlike the values above; the refusal comes
    // from post(), which is why the call sits outside the try block.
    l[rs("Cost")].setText(QString());
    try {
        l.post();
        ADD_FAILURE() << "posted without a cost";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6009);
    }
    l.cancel();
}

TEST(ReceiptStageTwoCust, NextWithLocationsRefusesAnArrivedProductLineWithoutOne)
{
    Shop s;
    s.k.execute(rs("UPDATE Sys SET MULTILOC = TRUE"));
    s.sys->Sys().refresh();
    s.customerOrder({{"HARBOUR-NAVY", 40, 12, {10}}});
    // No answers are scripted, since this test expects a refusal by exception and not a dialog.
    ui::ScopedScriptedPrompter p;
    TfrmWizardStage2Cust w(s.w, s.w.StageTwoCust);
    w.LoadStage();
    try {
        w.bbnNextClick();
        ADD_FAILURE() << "went on";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6105);
    }
    // The result keeps its starting value after the refusal, so the caller cannot take it for a
    // step forward.
    EXPECT_EQ(w.WizardResult(), wrCancel) << "the form stays";
}

TEST(ReceiptStageTwoCust, SplitCutWritesThePiecesAtOnceWithTheirFactor)
{
    Shop s;
    s.customerOrder({{"HARBOUR-NAVY", 40, 12, {10}, 2.5}});
    // Three pieces of 6, 3 and 1 that add up to the cut of 10. The first two are entered with Add
    // and the last with OK.
    ui::ScopedScriptedPrompter p({rs("focus edQty"), rs("key Ctrl+A"), rs("type 6"), rs("key Tab"), rs("do bbnAdd"),
                                  rs("focus edQty"), rs("key Ctrl+A"), rs("type 3"), rs("key Tab"), rs("do bbnAdd"),
                                  rs("focus edQty"), rs("key Ctrl+A"), rs("type 1"), rs("key Tab"), rs("do bbnOK")});
    // This form is built on the same stage for its screenshot; the split itself is worked through
    // the customer form below.
    TfrmWizardStage2Multi multi(s.w, s.w.StageTwoCust);
    multi.LoadStage();
    shoot(multi, rs("receipt-stage2-multi"));
    TfrmWizardStage2Cust w(s.w, s.w.StageTwoCust);
    w.LoadStage();
    // Checked first, because the scripted answers assume that the split dialog opens.
    ASSERT_TRUE(w.SplitCutAllowed());
    w.mniSplitClick();
    EXPECT_EQ(p->remaining(), 0);
    // Read straight from the tables and not from the form: the pieces must already be written when
    // the click returns, without the receipt having run.
    db::Query q(s.k.shared_from_this(), rs("SELECT D.QTY, D.EXTEND, C.QUANTITY FROM IPDet D INNER JOIN ItemCuts C ON "
                                           "C.CUTID = D.CUTID WHERE D.NUMBER = :N ORDER BY D.RECID"));
    q.setParam(rs("N"), s.po);
    q.open();
    QList<double> qty, cut;
    for (q.first(); !q.eof(); q.next()) {
        qty << q[rs("QTY")].asFloat();
        cut << q[rs("QUANTITY")].asFloat();
        // The price of an order unit is 12 * 2.5 = 30, so the piece of 6 must carry an extension
        // of 180.
        EXPECT_DOUBLE_EQ(q[rs("EXTEND")].asFloat(), q[rs("QTY")].asFloat() * 30);
    }
    EXPECT_EQ(qty, (QList<double>{6, 3, 1}));
    // The same pieces in stock units, 6 * 2.5 = 15, 3 * 2.5 = 7.5 and 1 * 2.5 = 2.5, which
    // together are the 25 of the original cut.
    EXPECT_EQ(cut, (QList<double>{15, 7.5, 2.5}));
    // The stage shows the three cuts.
    int shown = 0;
    for (w.Cuts().first(); !w.Cuts().eof(); w.Cuts().next())
        ++shown;
    EXPECT_EQ(shown, 3);
}

TEST(ReceiptStageTwoCust, SplitCutOfACutThatIsGoneSaysSoAndChangesNothing)
{
    Shop s;
    s.customerOrder({{"HARBOUR-NAVY", 40, 12, {10}}});
    TfrmWizardStage2Cust w(s.w, s.w.StageTwoCust);
    w.LoadStage();
    // The cut disappears after the stage was loaded, so the form still offers it and the split
    // finds out only when it writes.
    s.k.execute(rs("DELETE FROM ItemCuts WHERE CUTID = 70001"));
    ui::ScopedScriptedPrompter p({rs("focus edQty"), rs("key Ctrl+A"), rs("type 6"), rs("key Tab"), rs("do bbnAdd"),
                                  rs("focus edQty"), rs("key Ctrl+A"), rs("type 4"), rs("key Tab"), rs("do bbnOK")});
    try {
        w.mniSplitClick();
        ADD_FAILURE() << "split";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), rs("Cut not found."));
    }
    // The purchase order must still have its single line of 10; a second line or a reduced
    // quantity would mean that half of the split was kept.
    EXPECT_EQ(s.count(rs("IPDet"), rs("NUMBER = :N"), {{rs("N"), s.po}}), 1);
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT QTY FROM IPDet WHERE NUMBER = :N"), {{rs("N"), s.po}}).toDouble(), 10);
}

TEST(ReceiptStageTwoCust, SplitLineIsOfferedOnlyForAnArrivedProductLineOfSeveralCuts)
{
    Shop s;
    // One line for each condition: a product with two cuts, a product with one, and a stock item
    // that has two cuts but is no product.
    s.customerOrder({{"HARBOUR-NAVY", 99, 48, {3, 4}}, {"HARBOUR-NAVY", 99, 48, {5}}, {"UND-RUBBER11", 15, 8.2, {2, 6}}});
    TfrmWizardStage2Cust w(s.w, s.w.StageTwoCust);
    w.LoadStage();
    const struct {
        const char *name;
        int line;
        bool arrived, offered;
    } cases[] = {
        {"two cuts of a product", 0, true, true},
        {"one cut", 1, true, false},
        {"a stock item", 2, true, false},
        {"two cuts, not arrived", 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w.GoToLine(c.line);
        if (w.Lines()[rs("Arrived")].asBoolean() != c.arrived)
            w.ToggleArrived();
        EXPECT_EQ(w.actSplitOELine->isEnabled(), c.offered);
    }
}

TEST(ReceiptStageTwoCust, AMultiStageShowsAnExtraAddedToTheInvoiceAsTheCustomerStageDoes)
{
    MultiShop s;
    // The dialog is answered with 9 as the arrived quantity, against the 6 ordered on the first
    // document's line.
    ui::ScopedScriptedPrompter p({rs("do rgAction8"), rs("focus edNew"), rs("key Ctrl+A"), rs("type 9"), rs("key Tab"),
                                  rs("do bbnOK")});
    TfrmWizardStage2Multi w(s.w, s.w.StageTwoCust);
    w.LoadStage();
    EXPECT_EQ(w.grdLines->dataSetModel()->columnCount(), 9) << "the document's type and number in front";
    w.ckbCustDiff->setChecked(true);
    w.ckbCustDiffClick();
    EXPECT_EQ(p->remaining(), 0);
    EXPECT_EQ(w.lblReason->text(), FormatZarnMessage(14076));
    // 9 for 6 at 31.00: the line's cost spread over what came.
    EXPECT_DOUBLE_EQ(w.Lines()[rs("WorkingQty")].asFloat(), 9);
    // 31 * 6 = 186 spread over 9 is 20.666..., rounded to 20.67.
    EXPECT_DOUBLE_EQ(w.Lines()[rs("Cost")].asFloat(), db::roundHalfAway(31.0 * 6 / 9, 2));
}

// Related items: the demo order's underlay-free product line without a
// purchase order.
struct Related : Shop {
    Related()
    {
        // The second line is not on the purchase order, which makes it the one related item. Its
        // factor has to be written out, as the flag after it can only be reached by position.
        customerOrder({{"HARBOUR-NAVY", 99, 48, {5}}, {"TASMAN-SLATE", 129, 66, {4}, 1, false}});
    }
};

TEST(ReceiptRelatedItems, ADocumentWithoutAnotherProductLineWithoutAnOrderShowsNoDialog)
{
    Shop s;
    s.customerOrder({{"HARBOUR-NAVY", 99, 48, {5}}});
    // The refusal comes from the constructor, so there is never a dialog object to show or close.
    EXPECT_THROW(TfrmWizard3RelatedItems(*s.sys, rs("O"), 1, s.doc), db::SilentAbort);
}

TEST(ReceiptRelatedItems, ARollOfAnotherProductOrTooLittleStockIsRefusedWithNothingChanged)
{
    const struct Case {
        const char *name;
        const char *roll;
        // The parameter is bound to the roll of the case. It leaves 2 on hand where the line needs
        // 4.
        const char *setup;
        int refusal;
    } cases[] = {
        {"another product's roll", "R-ASPEN-01", nullptr, 6336},
        {"too little on hand", "R-TASMAN-01", "UPDATE ITEM SET ONHAND = 2 WHERE ITEM = :I", 6345},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Related s;
        if (c.setup)
            s.k.execute(QLatin1String(c.setup), {{rs("I"), itemKey(c.roll)}});
        // Read after the setup, so for the second case the value that has to survive the refusal
        // is 2.
        const double onHand = s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey(c.roll)}}).toDouble();
        TfrmWizard3RelatedItems d(*s.sys, rs("O"), 1, s.doc);
        ASSERT_EQ(d.RelatedCount(), 1);
        try {
            d.AssignRoll(itemKey(c.roll), 0);
            ADD_FAILURE() << "assigned";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.refusal);
        }
        // The line must still name its product and the roll must keep its stock, so the check
        // comes before either of them is written or is undone with the other.
        EXPECT_EQ(s.oeLine(2)[4].toString(), itemKey("TASMAN-SLATE"));
        EXPECT_DOUBLE_EQ(s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey(c.roll)}}).toDouble(), onHand);
    }
}

TEST(ReceiptRelatedItems, AnAssignedLineTakesTheRollsStockAndOKRedoesTheCostTotals)
{
    Related s;
    // Both cost totals are set to 1, which tells a recalculation apart from totals left alone.
    s.k.execute(rs("UPDATE OE SET COST = 1, INSTALL_TC = 1 WHERE NUMBER = :N"), {{rs("N"), s.doc}});
    {
        // OK without an assignment leaves the totals alone.
        TfrmWizard3RelatedItems d(*s.sys, rs("O"), 1, s.doc);
        d.bbnOKClick();
        EXPECT_DOUBLE_EQ(s.value(rs("SELECT COST FROM OE WHERE NUMBER = :N"), {{rs("N"), s.doc}}).toDouble(), 1);
    }
    // A labour line counts in the cost, not in the installed cost.
    s.k.execute(rs("INSERT INTO OEDet (NUMBER, TYPE, RECORDNO, ITEM, \"DESC\", QTYSHIP, COST, SALESCOST, TAXABLE) "
                   "VALUES (:N, 'O', 7, :I, 'Laying', 2, 9, 9, 'S')"),
                {{rs("N"), s.doc}, {rs("I"), itemKey("LAB-CARPET")}});
    const double roll = s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("R-TASMAN-01")}}).toDouble();
    const double product = s.value(rs("SELECT COALESCE(ONHAND, 0) FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("TASMAN-SLATE")}}).toDouble();
    TfrmWizard3RelatedItems d(*s.sys, rs("O"), 1, s.doc);
    shoot(d, rs("receipt-related-items"));
    d.AssignRoll(itemKey("R-TASMAN-01"), 0);
    EXPECT_TRUE(d.Assigned());
    // The line now names a roll and has dropped out of the list. It was the only one, so there is
    // nothing left to assign.
    EXPECT_EQ(d.RelatedCount(), 0);
    EXPECT_FALSE(d.bbnAssign->isEnabled());
    EXPECT_EQ(s.oeLine(2)[4].toString(), itemKey("R-TASMAN-01"));
    // The 4 come off the roll and go back onto the product, which the line had named until then.
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("R-TASMAN-01")}}).toDouble(), roll - 4);
    EXPECT_DOUBLE_EQ(s.value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("TASMAN-SLATE")}}).toDouble(),
                     product + 4);
    d.bbnOKClick();
    const double rollCost = s.value(rs("SELECT COST FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("R-TASMAN-01")}}).toDouble();
    const QVariantList oe = s.k.row(rs("SELECT COST, INSTALL_TC FROM OE WHERE NUMBER = :N"), {{rs("N"), s.doc}});
    // 5 * 48 = 240 for the first line, 4 at the roll's own cost instead of the 66 the line was
    // written with, and 2 * 9 = 18 for the labour. The installed cost below is the same sum
    // without the 18.
    EXPECT_DOUBLE_EQ(oe[0].toDouble(), 5 * 48.0 + db::roundHalfAway(4 * rollCost, 2) + 18);
    EXPECT_DOUBLE_EQ(oe[1].toDouble(), 5 * 48.0 + db::roundHalfAway(4 * rollCost, 2));
}

// The demo's own orders, made by the dataset command.
TEST(ReceiptCustomer, TheDemoCustomerOrderIsReceivedWithItsNoticeAndTotals)
{
    Shop s;
    // This order and its document come with the dataset, so the keys are just replaced and nothing
    // is inserted before the load.
    s.po = poKey("4901");
    s.doc = docKey("7201");
    s.load(1);
    // Stops here if the demo order no longer has two lines, since the checks below read records 1
    // and 2.
    ASSERT_EQ(s.w.StageTwoCust.LineCount(), 2);
    ASSERT_TRUE(s.run()) << s.error.toStdString();
    EXPECT_EQ(s.oeLine(1)[3].toString(), rs("R"));
    EXPECT_EQ(s.oeLine(2)[3].toString(), rs("R"));
    // Both lines must have been put on the same roll, as in the test of two lines with one
    // product.
    EXPECT_EQ(s.oeLine(1)[4].toString(), s.oeLine(2)[4].toString());
    EXPECT_EQ(s.count(rs("PENDING"), rs("\"TO\" = 'ADMIN' AND ACTION = 'Purchase Order Receipted'")), 1);
    EXPECT_TRUE(s.value(rs("SELECT CLOSED FROM IP WHERE NUMBER = :N"), {{rs("N"), s.po}}).toBool());
}

} // namespace receiptcusttest
