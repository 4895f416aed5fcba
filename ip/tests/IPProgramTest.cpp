// kvoip as a process, as a new user meets it from the launcher: its start-up
// gates, then on the demo shop a start that ends by Exit and one that ends
// by the application being told to quit.

#include "ReceiptKeys.h"
#include "SmtpSink.h"

#include "zarn/base/VemailSetup.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class IPProgram : public test::ModuleProgramTest {
protected:
    explicit IPProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvoip"), kind)
    {
    }
};

TEST_F(IPProgram, StartedWithoutTheLaunchersLevelItSaysItBelongsToTheMainMenu)
{
    const Run r = run({QStringLiteral("abc")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tInventory/Purchasing must be started from the Main Menu."));
}

TEST_F(IPProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET MinorNo = MinorNo + 1 WHERE Module = 'IP'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

class IPProgramOnShop : public IPProgram {
protected:
    IPProgramOnShop() : IPProgram(test::ShopDataset::Kind::Shop) {}
};

// Stage one of the receipt as a clerk fills it for the demo's stock order
// 5001, then `then`.
QStringList receiptOf5001(const QStringList &then)
{
    return QStringList{QStringLiteral("do mniWizard"), QStringLiteral("do rgType1"), QStringLiteral("focus dbePONO"),
                       QStringLiteral("type 5001"), QStringLiteral("do bbnNext")} +
           then;
}

TEST_F(IPProgramOnShop, OnTheDemoItEndsByExitAndByQuit)
{
    for (const char *last : {"do Exit1", "quit"}) {
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QLatin1String(last)});
        EXPECT_EQ(r.exitCode, 0) << last << ": " << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
        EXPECT_TRUE(r.log.isEmpty()) << last << ": " << qPrintable(r.log.join(QLatin1Char('\n')));
    }
}

// Tried as a new user would: the demo's unposted stock order posted by
// "P&ost Purchase Orders" (ticked in the library's pick, confirmed), and the
// demo's adjustment batch posted by "Post A&djustments" (chosen in the
// library's batch pick, confirmed); each success is in the program's log.
TEST_F(IPProgramOnShop, PostPurchaseOrdersPostsTheDemoStockOrder)
{
    const QString po = con->scalar(QStringLiteral("SELECT NUMBER FROM IP WHERE COMMENTS = 'Underlay restock with freight'"))
                           .toString();
    ASSERT_FALSE(po.isEmpty());
    const QString underlay = QStringLiteral("   UND-RUBBER11");
    const double onOrder = con->scalar(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"),
                                       {{QStringLiteral("I"), underlay}})
                               .toDouble();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do PostPurchaseOrder"), QStringLiteral("pick ") + po.trimmed(), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_TRUE(con->scalar(QStringLiteral("SELECT POSTED FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), po}}).toBool())
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"),
                                 {{QStringLiteral("I"), underlay}})
                         .toDouble(),
                     onOrder + 20);
    ASSERT_FALSE(r.log.isEmpty());
    EXPECT_EQ(r.log.constLast(), QStringLiteral("info\t5178\tStock Batch posting completed."));
}

TEST_F(IPProgramOnShop, PostAdjustmentsPostsTheDemoBatch)
{
    const QString batch = con->scalar(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'IP' AND \"DESC\" = "
                                                     "'Water damaged tiles'"))
                              .toString();
    ASSERT_FALSE(batch.isEmpty());
    const QString tiles = QStringLiteral("    TILE-CHAR50");
    const auto onHand = [&] {
        return con->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), tiles}}).toDouble();
    };
    const double before = onHand();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do PostAdjustments"), QStringLiteral("pick ") + batch.trimmed(), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(onHand(), before - 35) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCost WHERE Item = :I"), {{QStringLiteral("I"), tiles}}).toInt(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toInt(), 0);
    ASSERT_FALSE(r.log.isEmpty());
    EXPECT_EQ(r.log.constLast(), QStringLiteral("info\t5092\tInventory Adjustment posting completed."));
}

TEST_F(IPProgramOnShop, PostValueAdjustmentsRevaluesTheDemoRoll)
{
    const QString roll = QStringLiteral("    R-TASMAN-01");
    const auto cost = [&] {
        return con->scalar(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toDouble();
    };
    const double before = cost();
    // The period offered, the confirmation, the closing message.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniInvPostValueAdjustments"), QStringLiteral("ok"), QStringLiteral("yes"),
                       QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(cost(), before + 1.25) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjustV")).toInt(), 0);
    ASSERT_FALSE(r.log.isEmpty());
    EXPECT_EQ(r.log.constLast(), QStringLiteral("info\t5092\tInventory Batch posting completed."));
}

// Tried as a new user would: a new adjustment batch writing off 2 m of the
// Aspen roll, saved by OK, then posted by "Post A&djustments"; and the
// program's Exit with the adjustment window open.
TEST_F(IPProgramOnShop, ANewUserWritesOffPartOfARollAndPostsIt)
{
    const QString roll = QStringLiteral("     R-ASPEN-01");
    const QString batch = QString::number(con->scalar(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuInvEnterEditAdjustments"),
                          QStringLiteral("do bbnNew"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("type R-ASPEN-01"),
                          QStringLiteral("key Tab"), // the item taken: its stock and account preset
                          QStringLiteral("key Tab"), // past the date
                          QStringLiteral("type Damaged end"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("type -2"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do PostAdjustments"),
                          QStringLiteral("pick ") + batch,
                          QStringLiteral("yes"),
                          QStringLiteral("ok"),
                          QStringLiteral("quit"),
                      });
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toDouble(), 28.0)
        << qPrintable(r.log.join(QLatin1Char('\n')));

    const Run open = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                         {QStringLiteral("do mnuInvEnterEditAdjustments"), QStringLiteral("do bbnNew"), QStringLiteral("do Exit1")});
    EXPECT_EQ(open.exitCode, 0) << qPrintable(open.log.join(QLatin1Char('\n')) + open.errors);
}

// Tried as a new user would: the Aspen roll's cost typed down from 78.50 to
// 70.00 in "Enter/Edit Value Adjustments", saved by OK, then posted by "Post
// Value Adjustments": the roll costs 70.00 and the ledger has one pair for
// it. Exit with the value-adjustment window open ends the program cleanly.
TEST_F(IPProgramOnShop, ANewUserRevaluesARollAndPostsIt)
{
    const QString roll = QStringLiteral("     R-ASPEN-01");
    // Only the line typed here waits.
    con->execute(QStringLiteral("DELETE FROM IPAdjustV"));
    const auto cost = [&] {
        return con->scalar(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toDouble();
    };
    ASSERT_DOUBLE_EQ(cost(), 78.5);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mniInvEnterValueAdjustments"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("type R-ASPEN-01"),
                          QStringLiteral("key Tab"), // the item taken: its account preset
                          QStringLiteral("key Tab"), // past the date
                          QStringLiteral("type Price drop"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("type 70"),
                          QStringLiteral("key Tab"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do mniInvPostValueAdjustments"),
                          QStringLiteral("ok"),
                          QStringLiteral("yes"),
                          QStringLiteral("ok"),
                          QStringLiteral("quit"),
                      });
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(cost(), 70.0) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjustV")).toInt(), 0);
    const QString b = con->scalar(QStringLiteral("SELECT MAX(BATCH) FROM PstdGLBatch WHERE \"Desc\" = 'Value Adjustment'")).toString();
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BATCH = :B"), {{QStringLiteral("B"), b}}).toInt(), 2);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT SUM(DEBIT) - SUM(CREDIT) FROM GL WHERE BATCH = :B"), {{QStringLiteral("B"), b}}).toDouble(), 0.0);

    const Run open = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                         {QStringLiteral("do mniInvEnterValueAdjustments"), QStringLiteral("do Exit1")});
    EXPECT_EQ(open.exitCode, 0) << qPrintable(open.log.join(QLatin1Char('\n')) + open.errors);
}

} // namespace

namespace {

// The purchase-order editor tried in a real kvoip: a new order for vendor
// 2001, a note typed on it and the program ended (Exit, then quit) with the
// editor still open: the order and the note are saved.
TEST_F(IPProgramOnShop, ANewOrderAndItsTypedNoteOutliveClosingTheProgramWithTheEditorOpen)
{
    for (const char *last : {"do Exit1", "quit"}) {
        SCOPED_TRACE(last);
        const QString note = QStringLiteral("Ring before delivery ") + QLatin1String(last).right(4);
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                          {QStringLiteral("do mnuInvEnterEditPurchaseOrder"), QStringLiteral("do actNew"),
                           QStringLiteral("focus cmbMethod"), QStringLiteral("key Down"), QStringLiteral("do bbnOK"),
                           QStringLiteral("yes"), QStringLiteral("pick 2001"), QStringLiteral("do bbnAutogen"),
                           QStringLiteral("do tsNotes"), QStringLiteral("focus dbmNotes"), QStringLiteral("type ") + note,
                           QLatin1String(last)});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
        const QVariantList order = con->row(QStringLiteral("SELECT ID, POSTED, COMMENTS FROM IP WHERE COMMENTS LIKE :C"),
                                            {{QStringLiteral("C"), note + QLatin1Char('%')}});
        ASSERT_EQ(order.size(), 3) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
        EXPECT_EQ(order[0].toString().trimmed(), QStringLiteral("2001"));
        EXPECT_FALSE(order[1].toBool()) << "under Unposted Orders.";
    }
}

} // namespace

namespace {

// A line typed into the grid as a user would: ASPEN-OAT (its one order
// factor taken), Enter to its quantity, 30 of it, saved when the Notes page
// is opened.
TEST_F(IPProgramOnShop, ALineOfThirtyAspenTypedIntoTheGridIsSavedWithItsFactorCost)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterEditPurchaseOrder"), QStringLiteral("do actNew"),
                       QStringLiteral("focus cmbMethod"), QStringLiteral("key Down"), QStringLiteral("do bbnOK"),
                       QStringLiteral("yes"), QStringLiteral("pick 2001"), QStringLiteral("do bbnAutogen"),
                       QStringLiteral("do actAdd"), QStringLiteral("focus dbgItems"), QStringLiteral("type ASPEN-OAT"),
                       QStringLiteral("key Return"), QStringLiteral("type 30"), QStringLiteral("key Tab"), QStringLiteral("do tsNotes"),
                       QStringLiteral("do actOK"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QVariantList line = con->row(QStringLiteral("SELECT d.QTY, d.COST, d.EXTEND, d.UOfM, h.POSTED FROM IPDet d "
                                                      "INNER JOIN IP h ON h.NUMBER = d.NUMBER WHERE d.ITEM = :I AND h.ID = :V AND h.POSTED = FALSE "
                                                      "AND (h.TYPE IS NULL OR h.TYPE = '')"),
                                       {{QStringLiteral("I"), QStringLiteral("      ASPEN-OAT")}, {QStringLiteral("V"), QStringLiteral("  2001")}});
    ASSERT_EQ(line.size(), 5) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(line[0].toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(line[1].toDouble(), 78.50);
    EXPECT_DOUBLE_EQ(line[2].toDouble(), 2355.00);
    EXPECT_EQ(line[3].toString().trimmed(), QStringLiteral("MTR"));
    EXPECT_FALSE(line[4].toBool()) << "under Unposted Orders.";
}

// A freight charge typed on the demo's unposted order as a clerk would: its
// description, Enter to the account, the account picked (the cursor then on
// the cost), the cost typed and doubled on the calculator, Enter to the tax
// code, the zero-rate code picked, Enter (the charge saved, a new one begun),
// Esc (the new one dropped). The order holds the one charge as typed.
TEST_F(IPProgramOnShop, AChargeTypedAsAClerkTakesItsPicksAndTheCalculatorAndEscDropsTheNextOne)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterEditPurchaseOrder"), QStringLiteral("do rbFind1"),
                       QStringLiteral("focus edFind"), QStringLiteral("type 5002"), QStringLiteral("do bbnFind"),
                       QStringLiteral("do tsExtras"), QStringLiteral("do actAdd"), QStringLiteral("type Freight"),
                       QStringLiteral("key Return"), QStringLiteral("do actPick"), QStringLiteral("pick 01-01-6000"),
                       QStringLiteral("type 12"), QStringLiteral("key F5"), QStringLiteral("do btnTimes"),
                       QStringLiteral("do btn2"), QStringLiteral("do btnEquals"), QStringLiteral("do btnPut"),
                       QStringLiteral("key Return"), QStringLiteral("do actPick"), QStringLiteral("pick Z"),
                       QStringLiteral("key Return"), QStringLiteral("key Escape"), QStringLiteral("do actOK"),
                       QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const db::Params order{{QStringLiteral("N"), QStringLiteral("      5002")}};
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDetExtra WHERE Number = :N"), order).toInt(), 1)
        << "the charge begun after it was dropped";
    const QVariantList charge =
        con->row(QStringLiteral("SELECT Descript, Acct, Cost, Taxable FROM IPDetExtra WHERE Number = :N"), order);
    ASSERT_EQ(charge.size(), 4) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(charge[0].toString().trimmed(), QStringLiteral("Freight"));
    EXPECT_EQ(charge[1].toString(), QStringLiteral("01-01-6000"));
    EXPECT_DOUBLE_EQ(charge[2].toDouble(), 24.00);
    EXPECT_EQ(charge[3].toString().trimmed(), QStringLiteral("Z"));
}

// The demo's unposted order's line worked as a clerk would: the zero-rate
// tax code picked by a double click on its cell, the quantity typed and
// quadrupled on the calculator, Enter to the cost, Enter (the line saved, a
// new one begun), Esc (the new one dropped). The line holds what was put.
TEST_F(IPProgramOnShop, ALineWorkedAsAClerkTakesItsPickAndTheCalculatorAndEscDropsTheNextOne)
{
    const db::Params order{{QStringLiteral("N"), QStringLiteral("      5002")}};
    const int lines = con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :N"), order).toInt();
    ASSERT_EQ(lines, 1);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuInvEnterEditPurchaseOrder"), QStringLiteral("do rbFind1"),
                       QStringLiteral("focus edFind"), QStringLiteral("type 5002"), QStringLiteral("do bbnFind"),
                       QStringLiteral("do tsItems"), QStringLiteral("focus dbgItems"), QStringLiteral("cell 1 Tax Code"),
                       QStringLiteral("dblclick"), QStringLiteral("pick Z"), QStringLiteral("cell 1 Quantity"),
                       QStringLiteral("type 6"), QStringLiteral("key F5"), QStringLiteral("do btnTimes"),
                       QStringLiteral("do btn4"), QStringLiteral("do btnEquals"), QStringLiteral("do btnPut"),
                       QStringLiteral("key Return"), QStringLiteral("key Return"), QStringLiteral("key Escape"),
                       QStringLiteral("do actOK"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :N"), order).toInt(), lines)
        << "the line begun after it was dropped";
    const QVariantList line = con->row(QStringLiteral("SELECT QTY, Taxable, EXTEND, COST FROM IPDet WHERE NUMBER = :N"), order);
    ASSERT_EQ(line.size(), 4) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_DOUBLE_EQ(line[0].toDouble(), 24.0) << "the demo's 20 typed over with 6, times 4";
    EXPECT_EQ(line[1].toString().trimmed(), QStringLiteral("Z")) << "was S";
    EXPECT_DOUBLE_EQ(line[2].toDouble(), 24.0 * line[3].toDouble());
}

// Tried as a new user would: "Receipt in Stock" on the demo's Aspen order,
// thirty metres as its one roll. The warnings of the roll details are
// answered Yes, the review and the receipt go on, Done leaves. A new roll
// of thirty stands on the product and the order is closed. Quit with the
// wizard at stage two writes nothing and ends cleanly.
TEST_F(IPProgramOnShop, ANewUserReceivesTheAspenOrderAsOneRoll)
{
    const QString po = QStringLiteral("      5001");
    const Run left = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), receiptOf5001({QStringLiteral("quit")}));
    EXPECT_EQ(left.exitCode, 0) << qPrintable(left.log.join(QLatin1Char('\n')) + left.errors);
    EXPECT_FALSE(con->scalar(QStringLiteral("SELECT PORECEIPT FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), po}}).toBool());

    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      receiptOf5001({
                          QStringLiteral("do bbnNext"), // the roll details as loaded
                          QStringLiteral("yes"),        // no docket, bin or dye batch: go on
                          QStringLiteral("do bbnNext"), // the review
                          QStringLiteral("do bbnDone"),
                          QStringLiteral("quit"),
                      }));
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QVariantList ip = con->row(QStringLiteral("SELECT PORECEIPT, CLOSED FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), po}});
    ASSERT_EQ(ip.size(), 2);
    EXPECT_TRUE(ip[0].toBool()) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(ip[1].toBool());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE PARENTITEM = :P AND TYPE = 1 AND ONHAND = 30 "
                                         "AND PONUMBER = :N AND ITEM LIKE :R"),
                          {{QStringLiteral("P"), QStringLiteral("      ASPEN-OAT")}, {QStringLiteral("N"), po}, {QStringLiteral("R"), QStringLiteral("%R%")}})
                  .toInt(),
              1);
}

// Stage two's roll details as a clerk types them: roll number, dye batch
// and bin typed on the Aspen roll, Enter going on to the next cell each
// time, the order's second line chosen and the first chosen again: the
// typed values are still in their cells, and the receipt stores them on the
// new roll item.
TEST_F(IPProgramOnShop, TheRollDetailsTypedOnALineOutliveChoosingAnotherLineAndTheReceiptStoresThem)
{
    iptest::addTasmanLineTo5001(*con);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      receiptOf5001({
                          // The Aspen roll: from its order quantity to the roll number.
                          QStringLiteral("focus grdRolls"),
                          QStringLiteral("key Right"),
                          QStringLiteral("key Right"),
                          QStringLiteral("type R-77"),
                          QStringLiteral("key Return"),
                          QStringLiteral("type DB-1"),
                          QStringLiteral("key Return"),
                          QStringLiteral("type BIN-3"),
                          QStringLiteral("key Return"),
                          QStringLiteral("shows 78.50"),
                          // The demo's line has no buffer cost, which a roll needs.
                          QStringLiteral("key Return"),
                          QStringLiteral("type 80"),
                          QStringLiteral("key Return"),
                          // The Tasman line, then the Aspen line again.
                          QStringLiteral("focus grdLines"),
                          QStringLiteral("key Down"),
                          QStringLiteral("shows TASMAN-SLATE"),
                          QStringLiteral("key Up"),
                          QStringLiteral("shows ASPEN-OAT"),
                          QStringLiteral("focus grdRolls"),
                          QStringLiteral("key Right"),
                          QStringLiteral("key Right"),
                          QStringLiteral("shows R-77"),
                          QStringLiteral("key Right"),
                          QStringLiteral("shows DB-1"),
                          QStringLiteral("key Right"),
                          QStringLiteral("shows BIN-3"),
                          QStringLiteral("do bbnNext"),
                          QStringLiteral("yes"), // no dockets, the Tasman roll's details: go on
                          QStringLiteral("do bbnNext"),
                          QStringLiteral("do bbnDone"),
                          QStringLiteral("quit"),
                      }));
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    db::Query rolls(con, QStringLiteral("SELECT PARENTITEM, LOCALREFNO, SUPPLYLOT, BINLOCATION, ONHAND, BUFFCOST "
                                        "FROM ITEM "
                                        "WHERE PONUMBER = :N AND TYPE = 1 ORDER BY PARENTITEM"));
    rolls.setParam(QStringLiteral("N"), QStringLiteral("      5001"));
    rolls.open();
    QStringList stored;
    for (rolls.first(); !rolls.eof(); rolls.next())
        stored << QStringList{rolls[QStringLiteral("PARENTITEM")].asString().trimmed(),
                              rolls[QStringLiteral("LOCALREFNO")].asString().trimmed(),
                              rolls[QStringLiteral("SUPPLYLOT")].asString().trimmed(),
                              rolls[QStringLiteral("BINLOCATION")].asString().trimmed(),
                              QString::number(rolls[QStringLiteral("ONHAND")].asFloat()),
                              QString::number(rolls[QStringLiteral("BUFFCOST")].asFloat())}
                      .join(QLatin1Char('|'));
    EXPECT_EQ(stored, (QStringList{QStringLiteral("ASPEN-OAT|R-77|DB-1|BIN-3|30|80"), QStringLiteral("TASMAN-SLATE||||20|0")}))
        << qPrintable(r.log.join(QLatin1Char('\n')));
}

// Tried as a new user would: "Receipt in Stock" on the demo's customer
// order, everything arrived. The warnings of the roll details are answered
// Yes, the review goes on; after the receipt each received line offers the
// order's underlay-free carpet line for stock, left alone with OK. The
// order's lines stand received on one new roll, its totals are redone and
// the salesperson has the notice.
TEST_F(IPProgramOnShop, ANewUserReceivesTheDemoCustomerOrder)
{
    const QString po = QStringLiteral("      4901"), doc = QStringLiteral("    7201");
    con->execute(QStringLiteral("UPDATE OE SET COST = 0 WHERE NUMBER = :N"), {{QStringLiteral("N"), doc}});
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mniWizard"),
                          QStringLiteral("do rgType3"),
                          QStringLiteral("focus dbePONO"),
                          QStringLiteral("type 4901"),
                          QStringLiteral("do bbnNext"),
                          QStringLiteral("do bbnNext"), // the cuts as loaded, all arrived
                          QStringLiteral("yes"),        // no docket, roll, bin or dye batch: go on
                          QStringLiteral("do bbnNext"), // the review
                          QStringLiteral("do bbnOK"),   // related items of the first line
                          QStringLiteral("do bbnOK"),   // and of the second
                          QStringLiteral("do bbnDone"),
                          QStringLiteral("quit"),
                      });
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_TRUE(con->scalar(QStringLiteral("SELECT PORECEIPT FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), po}}).toBool())
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE NUMBER = :N AND POSTATUS = 'R'"), {{QStringLiteral("N"), doc}})
                  .toInt(),
              2);
    EXPECT_GT(con->scalar(QStringLiteral("SELECT COST FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), doc}}).toDouble(), 0)
        << "the order's totals are redone";
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING WHERE \"TO\" = 'ADMIN' AND ACTION = 'Purchase Order Receipted'"))
                  .toInt(),
              1);
}

// Tried as a new user would, with the printer writing a PDF: "Stock Labels"
// with the demo's unprinted Aspen receipts ticked by space prints one label
// of both to the printer and marks them; the printed Tasman receipt is not
// listed and stays as it was.
TEST_F(IPProgramOnShop, ANewUserPrintsTheDemoRollsLabelToThePrinterAndItsReceiptsAreMarked)
{
    // Every unprinted receipt of the roll with no order document is behind the one label.
    const int aspen = con->scalar(QStringLiteral("SELECT COUNT(*) FROM Receipted WHERE ITEM = '     R-ASPEN-01'")).toInt();
    ASSERT_GE(aspen, 2);
    // The receipts whose labels were printed before: the Tasman roll's and the
    // purchase-order reports' demo receipts.
    const int printed = con->scalar(QStringLiteral("SELECT COUNT(*) FROM Receipted WHERE LABELPRNT = TRUE")).toInt();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("labels.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniInventoryStockLabels"), QStringLiteral("focus dbgStock"), QStringLiteral("key Space"),
                       QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Receipted WHERE ITEM = '     R-ASPEN-01' AND LABELPRNT = TRUE")).toInt(), aspen)
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Receipted WHERE LABELPRNT = TRUE")).toInt(), printed + aspen);
    const QString text = test::pdfText(pdf);
    for (const char *shown : {"R-ASPEN-01", "Aspen Wool Loop", "4.00, 6.00"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
}

// Tried as a new user would: "Pr&int All Purchase Orders", the vendor of the
// demo's unposted orders picked, each layout sent to the printer: the orders
// are in the PDF and still unposted and unprinted.
TEST_F(IPProgramOnShop, ANewUserPrintsAllUnpostedOrdersOfTheDemoVendorAndNothingIsMarked)
{
    const QString vendor = con->scalar(QStringLiteral("SELECT MIN(ID) FROM IP WHERE POSTED IS NOT TRUE AND CANCELED IS NOT TRUE")).toString();
    ASSERT_FALSE(vendor.isEmpty());
    const QVariantList kinds = con->row(QStringLiteral("SELECT SUM(CASE WHEN TYPE = 'M' THEN 1 ELSE 0 END), COUNT(*), MIN(NUMBER) FROM IP "
                                                       "WHERE ID = :V AND POSTED IS NOT TRUE AND CANCELED IS NOT TRUE"),
                                        {{QStringLiteral("V"), vendor}});
    const int multi = kinds.value(0).toInt(), all = kinds.value(1).toInt();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("orders.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
    QStringList script{QStringLiteral("do mnuInvPrintAllPurchaseOrders"), QStringLiteral("pick ") + vendor.trimmed()};
    if (all > multi)
        script << QStringLiteral("do bbnPrint");
    if (multi > 0)
        script << QStringLiteral("do bbnPrint");
    script << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("PURCHASE ORDER"))) << text.toStdString() << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE ID = :V AND POSTED IS NOT TRUE AND CANCELED IS NOT TRUE"),
                          {{QStringLiteral("V"), vendor}})
                  .toInt(),
              all);
}

// Tried as a new user would: "Email Purchase Orders" on the demo, every
// e-mail sent from the batch, No to posting them: each unposted order of a
// vendor with an address went to that vendor as "PO <number>.pdf", and none
// is posted.
TEST_F(IPProgramOnShop, ANewUserEmailsTheDemosUnpostedOrdersAndLeavesThemUnpostedOnNo)
{
    test::SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty()) << sink.error().toStdString();
    {
        // The settings file the program reads: its own configuration folder.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const bool written = base::WriteSmtpSettings({sink.host(), QStringLiteral("Shop <shop@shop.example>")});
        qputenv("XDG_CONFIG_HOME", saved);
        ASSERT_TRUE(written);
    }
    QTemporaryDir mail;
    con->execute(QStringLiteral("UPDATE Sys SET MailTemp = :M"), {{QStringLiteral("M"), mail.path()}});
    const QString unposted = QStringLiteral("FROM IP I INNER JOIN VEND V ON V.ID = I.ID WHERE I.POSTED IS NOT TRUE AND "
                                            "I.CANCELED IS NOT TRUE AND TRIM(V.EMAIL) <> ''");
    QStringList orders;
    {
        db::Query q(con, QStringLiteral("SELECT I.NUMBER ") + unposted + QStringLiteral(" ORDER BY I.ID, I.NUMBER"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            orders << q[QStringLiteral("NUMBER")].asString().trimmed();
    }
    ASSERT_GE(orders.size(), 2);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniEmailPO"), QStringLiteral("do bbnSendAll"), QStringLiteral("yes"),
                       QStringLiteral("no"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
    for (int n = 1; n <= orders.size(); ++n) {
        const QJsonObject m = sink.message(n);
        ASSERT_FALSE(m.isEmpty()) << n << qPrintable(r.log.join(QLatin1Char('\n')) + r.errors);
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Purchase Order # : ") + orders[n - 1]);
        EXPECT_EQ(m[QStringLiteral("attachments")].toArray().at(0)[QStringLiteral("filename")].toString(),
                  QStringLiteral("PO ") + orders[n - 1] + QStringLiteral(".pdf"));
    }
    EXPECT_TRUE(sink.message(int(orders.size()) + 1).isEmpty());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) ") + unposted).toInt(), orders.size()) << "No posts nothing";
}

} // namespace

