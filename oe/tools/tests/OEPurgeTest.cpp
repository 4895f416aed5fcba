/*
 * Exercises TOEPurge, its dialog and its report against a database filled with small documents.
 * The purge works in two steps: CollectDocuments picks the documents up to a cut-off date and
 * their purchase orders, then PurgeDocuments deletes what was picked. The flag given to the
 * constructor selects the mode, normal or with stock change, and so which kinds are picked. Tests
 * therefore write their rows before collecting, and compare the tables with worked quantities
 * after purging.
 */
#include "ToolsFixture.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/oe/OEPurge.h"
#include "zarn/oe/OEToolRoutines.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarn::oe::test {
namespace {

class OEPurgeTest : public ToolsTest {
protected:
    // Collects without purging, so one test can try both modes on the same rows. Each key comes
    // back as type and bare number, such as "I4", in the purge's own order.
    QStringList collected(bool affectStock)
    {
        TOEPurge purge(con, affectStock);
        purge.CollectDocuments(kCutOff);
        QStringList out;
        for (const TPurgeDocKey &d : purge.Documents())
            out << d.type + d.number.trimmed();
        return out;
    }
    // One of every kind, old and new, and a group whose member is new.
    void everyKind()
    {
        addCustomer("  1001", "Harbour Floors");
        addDoc(1, "Q", kOld);
        addDoc(2, "G", kOld);
        addDoc(3, "M", kNew);
        con->execute(QStringLiteral("INSERT INTO OEQuoteGrps (PARENT, QUOTE, ParentType, QuoteType) VALUES (:P, :Q, 'G', 'M')"),
                     {{QStringLiteral("P"), num(2)}, {QStringLiteral("Q"), num(3)}});
        // For invoices and credits the fourth argument decides the mode: with 1, documents 4 and 9
        // belong to the normal purge, while 0 and -1 put 5 and 6 in the stock purge.
        addDoc(4, "I", kOld, 1);
        addDoc(5, "I", kOld, 0);
        addDoc(6, "C", kOld, -1);
        addDoc(7, "O", kOld);
        addDoc(8, "Q", kNew);
        addDoc(9, "C", kOld, 1);
    }
};

// The names are compared as text, so a routine registered under a different spelling fails here
// and is named in the message.
TEST_F(OEPurgeTest, TheRoutinesAreRegisteredUnderTheShellsNames)
{
    InstallOEToolRoutines();
    for (const char *name : {"ShowOEPurge", "ShowUpdateWIP", "RunOEIntegrityReport", "RunOEIntegrityReportByUser",
                             "RunOEIntegrityReportByDepartment", "ShowCommissionPreparation"})
        EXPECT_TRUE(ShellRoutineRegistered(QLatin1String(name))) << name;
}

TEST_F(OEPurgeTest, EachModeCollectsOnlyItsKindsAndAGroupTakesItsMembers)
{
    everyKind();
    // The keys come sorted by type, except that M3 follows its group G2 at once. It is taken for
    // the group's sake although its own date is new. Q8 is new and in no group, so neither mode
    // takes it.
    EXPECT_EQ(collected(false), (QStringList{"C9", "G2", "M3", "I4", "Q1"}));
    EXPECT_EQ(collected(true), (QStringList{"C6", "I5", "O7"}));
}

TEST_F(OEPurgeTest, NormalDeletesTheDocumentsAndWhatHangsOnThemAndKeepsTheRest)
{
    everyKind();
    // These rows all belong to documents the normal purge takes, so each of the tables must be
    // empty afterwards. A count above 0 below means a dependent row was left without its document.
    con->execute(QStringLiteral("INSERT INTO INVNOS (INVNO) VALUES (:N)"), {{QStringLiteral("N"), num(4)}});
    con->execute(QStringLiteral("INSERT INTO Commissn (NUMBER, DOCTYPE, Bal) VALUES (:N, 'I', 5)"), {{QStringLiteral("N"), num(4)}});
    con->execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, COMMENTS) VALUES (:N, 'Q', 'x')"), {{QStringLiteral("N"), num(1)}});
    addItem("ROLL", 1, 10);
    addLine(4, "I", 1, "ROLL", 3);
    TOEPurge purge(con, false);
    purge.CollectDocuments(kCutOff);
    purge.PurgeDocuments();
    for (auto [n, t] : std::initializer_list<std::pair<int, const char *>>{{1, "Q"}, {2, "G"}, {3, "M"}, {4, "I"}, {9, "C"}})
        EXPECT_FALSE(docExists(n, t)) << t << n;
    for (auto [n, t] : std::initializer_list<std::pair<int, const char *>>{{5, "I"}, {6, "C"}, {7, "O"}, {8, "Q"}})
        EXPECT_TRUE(docExists(n, t)) << t << n;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEQuoteGrps")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INVNOS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Commissn")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OENOTE")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet")), 0);
    EXPECT_DOUBLE_EQ(onHand("ROLL"), 10); // a posted invoice changes no stock
}

// One order has a line for each way stock can come back: to an existing location, to a location
// without a row, through a kit's components, or not at all for the LAB and SAMP lines. The
// expected figures are the starting stock plus the shipped quantity.
TEST_F(OEPurgeTest, StockModeGivesBackShippedStockByLineKind)
{
    addCustomer("  1001", "Harbour Floors");
    setSys("MULTILOC", true);
    setSys("INVSAMPLE", false);
    addItem("ROLL", 1, 10);
    addItem("ROLL2", 1, 0);
    addItem("LAB", 3, 0);
    addItem("SAMP", 2, 0);
    addItem("A", 5, 0);
    addItem("B", 5, 0);
    addItem("KIT", 6, 0);
    addItem("C", 5, 0);
    addItem("KIT2", 6, 0);
    // The quantities are per kit: three of KIT give back 3 x 2 = 6 of A and 3 x 0.5 = 1.5 of B.
    for (auto [kit, part, qty] : std::initializer_list<std::tuple<const char *, const char *, double>>{
             {"KIT", "A", 2}, {"KIT", "B", 0.5}, {"KIT2", "C", 4}})
        con->execute(QStringLiteral("INSERT INTO KITS (KITNO, ITEM, Qty) VALUES (:K, :I, :Q)"),
                     {{QStringLiteral("K"), item(kit)}, {QStringLiteral("I"), item(part)}, {QStringLiteral("Q"), qty}});
    // Starts at -4 so that the 4 given back bring the location to exactly 0, at which point the
    // row is expected to be gone.
    con->execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, -4)"), {{QStringLiteral("I"), item("ROLL")}});
    addDoc(1, "O", kOld);
    addLine(1, "O", 1, "ROLL", 4);
    // The last argument is the location. ROLL2 has no ItemDet row for location 3, so the purge has
    // to create one holding 2.
    addLine(1, "O", 2, "ROLL2", 2, 3);
    addLine(1, "O", 3, "LAB", 5);
    addLine(1, "O", 4, "SAMP", 1);
    addLine(1, "O", 5, "KIT", 3);
    // A kit whose components are lines of their own: they alone come back.
    addLine(1, "O", 6, "KIT2", 1);
    addLine(1, "O", 7, "C", 4, 1, 6);
    TOEPurge purge(con, true);
    purge.CollectDocuments(kCutOff);
    purge.PurgeDocuments();
    EXPECT_DOUBLE_EQ(onHand("ROLL"), 14);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = :I"), {{QStringLiteral("I"), item("ROLL")}}), 0);
    EXPECT_DOUBLE_EQ(scalarD(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = 3"),
                             {{QStringLiteral("I"), item("ROLL2")}}),
                     2);
    EXPECT_DOUBLE_EQ(onHand("LAB"), 0);
    EXPECT_DOUBLE_EQ(onHand("SAMP"), 0);
    EXPECT_DOUBLE_EQ(onHand("A"), 6);
    EXPECT_DOUBLE_EQ(onHand("B"), 1.5);
    EXPECT_DOUBLE_EQ(onHand("C"), 4);
    // The kit itself holds no stock of its own; only its components move.
    EXPECT_DOUBLE_EQ(onHand("KIT"), 0);
}

TEST_F(OEPurgeTest, PurchaseOrderLinesGiveBackTheirUnreceivedQuantityUnlessAReceipt)
{
    addCustomer("  1001", "Harbour Floors");
    // The item starts with 50 on order and a factor of 2 between purchase and stock units. P1
    // still has 10 - 4 = 6 to come, which takes 6 x 2 = 12 off and leaves 38. P2 is a receipt and
    // takes off nothing.
    addItem("ROLL", 1, 0, 2, 50);
    addDoc(1, "O", kOld);
    addDoc(2, "I", kOld);
    addPO("P1", 1, "O");
    addPO("P2", 2, "I", true);
    for (const char *po : {"P1", "P2"})
        con->execute(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, QTY, QtyRec) VALUES (:N, :I, 10, 4)"),
                     {{QStringLiteral("N"), QLatin1String(po)}, {QStringLiteral("I"), item("ROLL")}});
    TOEPurge purge(con, true);
    purge.CollectDocuments(kCutOff);
    // P2 comes first because its invoice sorts before the order of P1, the same type order the
    // documents have.
    EXPECT_EQ(purge.PurchaseOrders(), (QStringList{"P2", "P1"}));
    purge.PurgeDocuments();
    EXPECT_DOUBLE_EQ(scalarD(QStringLiteral("SELECT ONORDER FROM ITEM")), 38);
    for (const char *table : {"IP", "IPDet", "PONOS"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

// What a purged purchase order still holds on order: an empty QtyRec means
// nothing received yet on an order that is not a receipt (receiving makes it
// one), so all of it; a receipt (an empty QtyRec there is a line received in
// full), an order never posted, and a cancelled order or line give nothing
// back.
TEST_F(OEPurgeTest, OnlyAPostedOrderNotAReceiptGivesBackWhatIsStillOnOrder)
{
    addCustomer("  1001", "Harbour Floors");
    // Each case has an item of its own, so one order's return cannot hide another's. With the
    // factor 2, the empty QtyRec of P1 returns 10 x 2 = 20, and the 4 received on P2 leave 6 x 2 =
    // 12; the others must stay at 50.
    const struct {
        const char *item, *po;
        bool receipt, posted, canceled, lineCancelled;
        QVariant qtyRec;
        double onOrder;
    } cases[] = {
        {"R1", "P1", false, true, false, false, QVariant(), 50 - 20}, {"R2", "P2", false, true, false, false, 4.0, 50 - 12},
        {"R3", "P3", true, true, false, false, QVariant(), 50},      {"R4", "P4", true, true, false, false, 4.0, 50},
        {"R5", "P5", false, false, false, false, QVariant(), 50},     {"R6", "P6", false, true, true, false, QVariant(), 50},
        {"R7", "P7", false, true, false, true, QVariant(), 50},
    };
    int n = 0;
    for (const auto &c : cases) {
        addItem(c.item, 1, 0, 2, 50);
        addDoc(++n, "O", kOld);
        addPO(c.po, n, "O", c.receipt, c.posted, c.canceled);
        con->execute(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, QTY, QtyRec, CANCELLED) VALUES (:N, :I, 10, :R, :C)"),
                     {{QStringLiteral("N"), QLatin1String(c.po)}, {QStringLiteral("I"), item(c.item)},
                      {QStringLiteral("R"), c.qtyRec}, {QStringLiteral("C"), c.lineCancelled}});
    }
    TOEPurge purge(con, true);
    purge.CollectDocuments(kCutOff);
    purge.PurgeDocuments();
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(scalarD(QStringLiteral("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item(c.item)}}),
                         c.onOrder)
            << c.item;
    // The purchase order lines are deleted in all seven cases, also where nothing is given back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IPDet")), 0);
}

// The documents are purged one by one, each in its own transaction. Orders 1 and 2 are finished
// when order 3 fails, order 3 comes back whole, and order 5 is never reached. Order 4 is not
// collected at all.
TEST_F(OEPurgeTest, AFailureRollsThatDocumentBackStopsTheRunAndStillRecomputesWIP)
{
    addCustomer("  1001", "Harbour Floors");
    addItem("ROLL", 1, 0);
    for (int n = 1; n <= 5; ++n) {
        addDoc(n, "O", kOld.addDays(n));
        addLine(n, "O", 1, "ROLL", 1);
    }
    // Order 1's cut owns a layout that a copied order's cut still shows.
    con->execute(QStringLiteral("INSERT INTO ItemCuts (Number, Type, Item, CutID, TrackID) VALUES (:N, 'O', :I, 71, 71)"),
                 {{QStringLiteral("N"), num(1)}, {QStringLiteral("I"), item("ROLL")}});
    con->execute(QStringLiteral("INSERT INTO ItemCuts (Number, Type, Item, CutID, TrackID) VALUES (:N, 'O', :I, 72, 71)"),
                 {{QStringLiteral("N"), num(20)}, {QStringLiteral("I"), item("ROLL")}});
    con->execute(QStringLiteral("INSERT INTO tracks (OENUMBER, OEDT, CutID, LENGTH) VALUES (:N, 'O', 71, 3)"),
                 {{QStringLiteral("N"), num(1)}});
    addDoc(20, "O", kNew);
    // Order 4's purchase order is named on a line of a later invoice.
    addPO("P4", 4, "O");
    addDoc(30, "I", kNew);
    addLine(30, "I", 1, "ROLL", 0, 1, 0, QStringLiteral("P4"));
    // A deliberately wrong balance: only a recalculation after the failure can turn 999 into 550.
    con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID, WIP) VALUES ('  1001', 999)"));

    TOEPurge purge(con, true);
    purge.CollectDocuments(kCutOff);
    // Orders 1, 2, 3 and 5. Order 4 stays out because its purchase order is still named on invoice
    // 30, which is too new to be purged.
    EXPECT_EQ(purge.Documents().size(), 4u);
    // The hook runs after the document's changes but before they are committed, so throwing here
    // tests a rollback of real work. The exception must still reach the caller with its own
    // number, although the balances are recalculated on the way out.
    purge.beforeCommit = [](const TPurgeDocKey &d) {
        if (d.number.trimmed() == QLatin1String("3"))
            throw EZarnException(6408);
    };
    EXPECT_EQ(raisedNumber([&] { purge.PurgeDocuments(); }), 6408);
    EXPECT_FALSE(docExists(1, "O"));
    EXPECT_FALSE(docExists(2, "O"));
    EXPECT_TRUE(docExists(3, "O"));
    EXPECT_TRUE(docExists(4, "O"));
    EXPECT_TRUE(docExists(5, "O"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N"), {{QStringLiteral("N"), num(3)}}), 1);
    // One roll each from orders 1 and 2; the one given back by order 3 was rolled back with it.
    EXPECT_DOUBLE_EQ(onHand("ROLL"), 2);
    // The layout belongs to purged order 1, but the cut of order 20 still has TrackID 71, so the
    // row has to stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tracks WHERE CutID = 71")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IP WHERE NUMBER = 'P4'")), 1);
    // Orders 3, 4, 5 (110 each), 20 and invoice 30 remain unposted.
    EXPECT_DOUBLE_EQ(scalarD(QStringLiteral("SELECT WIP FROM CustBal")), 550);
}

TEST_F(OEPurgeTest, TheDialogSaysNothingFoundOrAsksAndNoChangesNothing)
{
    addCustomer("  1001", "Harbour Floors");
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // No document exists yet, so the dialog can only report that nothing was found. The answers
    // are queued before each click, because bbnOKClick asks its question while it runs.
    TfrmOEPurge none(con, false);
    none.edDate->setText(kCutOff.toString(db::shortDateFormat()));
    none.ckbShowReport->setChecked(false);
    none.bbnOKClick();
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_EQ((*prompts)->records().last().number, 5175);

    addDoc(1, "Q", kOld);
    (*prompts)->addAnswers({QStringLiteral("no")});
    TfrmOEPurge no(con, false);
    no.edDate->setText(kCutOff.toString(db::shortDateFormat()));
    no.ckbShowReport->setChecked(false);
    no.bbnOKClick();
    EXPECT_EQ((*prompts)->records().last().number, 5176);
    EXPECT_TRUE(docExists(1, "Q"));

    (*prompts)->addAnswers({QStringLiteral("yes")});
    TfrmOEPurge yes(con, false);
    yes.edDate->setText(kCutOff.toString(db::shortDateFormat()));
    yes.ckbShowReport->setChecked(false);
    yes.bbnOKClick();
    EXPECT_FALSE(docExists(1, "Q"));

    TfrmOEPurge bad(con, false);
    bad.edDate->setText(QStringLiteral("31/31/31x"));
    // Text that is not a date raises 6023 on the click, whereas a blank field, spaces included,
    // already disables the button.
    EXPECT_EQ(raisedNumber([&] { bad.bbnOKClick(); }), 6023);
    bad.edDate->setText(QStringLiteral("  "));
    EXPECT_FALSE(bad.bbnOK->isEnabled());
}

// A row another program holds in any table the purge writes stops it before
// any delete, named by that table; the purge's own rows do not.
TEST_F(OEPurgeTest, ARowHeldByAnotherProgramInAPurgeTableStopsThePurgeBeforeAnyDelete)
{
    addCustomer("  1001", "Harbour Floors");
    addDoc(1, "Q", kOld);
    addDoc(2, "Q", kOld.addDays(1));
    const qint64 header = con->scalar(QStringLiteral("SELECT zrecno FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), num(2)}})
                              .toLongLong();
    // Locks go by table and record number. Only the OE number is looked up; the others are plain
    // numbers, as the check concerns the lock and not the row's content. The last column is the
    // message number that names the table.
    const struct {
        const char *table;
        qint64 recNo;
        int name;
    } cases[] = {{"OE", header, 1017}, {"OEDet", 7, 1045}, {"IPDet", 3, 1044}, {"tracks", 1, 1059}, {"ITEM", 12, 1000},
                 {"ItemDet", 5, 1047}};
    auto other = db::Connection::open(ds.path());
    TOEPurge purge(con, false);
    purge.CollectDocuments(kCutOff);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        other->lockRecord(QLatin1String(c.table), c.recNo);
        // Stays empty if nothing is thrown, so a lock that goes unnoticed fails the comparison
        // below.
        QList<int> named;
        try {
            purge.CheckNotInUse();
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6115);
            named = e.inserted();
        }
        EXPECT_EQ(named, QList<int>{c.name});
        // Released before the next case, so that only one table is held at a time and the name
        // reported can only be its own.
        other->unlockRecord(QLatin1String(c.table), c.recNo);
    }
    EXPECT_TRUE(docExists(1, "Q"));
    // Locks of the purge's own connection are its own.
    con->lockRecord(QStringLiteral("ITEM"), 12);
    // Here 0 stands for no exception raised.
    EXPECT_EQ(raisedNumber([&] { purge.CheckNotInUse(); }), 0);
    con->unlockRecord(QStringLiteral("ITEM"), 12);
}

TEST_F(OEPurgeTest, TheReportListsDocumentsAndPurchaseOrdersWithTotals)
{
    addCustomer("  1001", "Harbour Floors");
    addDoc(1, "O", kOld, 0, 100);
    addDoc(2, "O", kOld, 0, 20.5);
    addPO("P1", 1, "O");
    TOEPurge purge(con, true);
    purge.CollectDocuments(kCutOff);
    // The report works from the collected lists, so it is made after CollectDocuments and here
    // without any purge.
    TOEPurgeRpt report(con, true, purge.Documents(), purge.PurchaseOrders(), kCutOff);
    ASSERT_TRUE(report.DoReport(60, 132));
    QStringList texts;
    for (int i = 0; i < report.LineCount(); ++i)
        texts << report.Line(i).texts.join(QLatin1Char('|'));
    const QString all = texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Order Entry Documents"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Purchase Orders")));
    // The parameter form's two option lines on page 1.
    ASSERT_NE(qobject_cast<const TfrmOEPurgeReport *>(report.Form()), nullptr);
    // The expected date is formatted with the same default QLocale, so the test does not depend on
    // the language of the machine.
    EXPECT_TRUE(all.contains(QStringLiteral("    Cut Off Date : ") + QLocale().toString(kCutOff, QLocale::LongFormat)))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("    Type : Purge with stock change")));
    EXPECT_TRUE(all.contains(QStringLiteral("O|1|1001|Harbour Floors|SAM|")));
    // The total of the two orders, 100 + 20.50.
    EXPECT_TRUE(all.contains(QStringLiteral("120.50"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("S|P1|")));
}

} // namespace
} // namespace zarn::oe::test
