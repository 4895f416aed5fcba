// The receipt of a stock order on the demo shop: how the order closes, the
// new rolls with their ledger rows, and a receipt that fails on its last
// statement leaving every table as it was.

#include "IPFixture.h"
#include "ReceiptKeys.h"

#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ip/ReceiptStage4.h"
#include "zarn/ip/ReceiptWizard.h"
#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/ui/DataControls.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <iostream>
#include "zarn/test/AccountSumsFollowGL.h"
#include "zarn/test/Racers.h"

using namespace zarn;
using namespace zarn::ip;

namespace receiptruntest {

using iptest::itemKey;
using iptest::poKey;
using iptest::rs;

// A demo shop of its own, `setup` run on the Aspen product first, with the
// Aspen stock order loaded as stage two leaves it untouched.
struct FreshAspen {
    // Members are built in the order they are declared, each from the one before: the dataset on
    // disk, the session opened on its path, the session's connection, then the wizard. The setup
    // statement may use one parameter, :I, which is bound to the Aspen product's key.
    explicit FreshAspen(const char *setup = nullptr)
        : made(test::ShopDataset::Kind::Shop), sys(TdmSys::Create(made.path())), k(*sys->MainCon()), w(*sys)
    {
        // The receipt writes this name on its stock history rows, where the history test expects
        // to find ADMIN.
        k.setUserName(rs("ADMIN"));
        // Setup has to run before the lines are loaded, so that the wizard and the receipt both
        // see the product as the test wants it.
        if (setup)
            k.execute(QLatin1String(setup), {{rs("I"), itemKey("ASPEN-OAT")}});
        // LoadStockLines reads the order named in StageOne, so the number has to be set first.
        w.StageOne.PONumber = poKey("5001");
        w.LoadStockLines();
    }
    // Keep this order of declaration. It gives the order of building, and in reverse the order of
    // destruction: the wizard goes before the session it refers to, and the session before the
    // dataset it has open.
    test::ShopDataset made;
    std::unique_ptr<TdmSys> sys;
    // A reference into the session's main connection, not a connection of its own, so it is valid
    // only as long as sys is.
    db::Connection &k;
    TWizardDM w;
};

// Each test starts with order 5001 loaded as stage two in wiz, on the fixture's own dataset. An
// order can be received in full only once, so tests that go through several cases make a
// FreshAspen for each case instead of using wiz.
class ReceiptStock : public iptest::IPFixture {
protected:
    // The base class is built first, so dm already exists when wiz is made from it.
    ReceiptStock() : IPFixture(test::ShopDataset::Kind::Shop), wiz(*dm)
    {
        con().setUserName(rs("ADMIN"));
        wiz.StageOne.PONumber = poKey("5001");
        wiz.StageOne.POKind = 0;
        wiz.LoadStockLines();
    }
    // Gives a reference into the wizard's own data: what a test changes here is what the receipt
    // or the stage window will read. It looks the line up on each call, so it also gives the new
    // line after LoadStockLines has run again.
    TWizardStageTwoStock::TIPLine &line() { return wiz.StageTwoStock.Line(0); }
    // The line received as rolls of these quantities.
    void rolls(const QList<double> &qtys)
    {
        // Replaces the loaded roll with one roll per quantity. The caller answers for the total:
        // 10, 12 and 8 make up the 30 ordered, so the line needs no different quantity set.
        TWizardStageTwoStock::TIPLine &l = line();
        // A copy, not a reference, because the roll it comes from is removed by the clear that
        // follows. It carries the cost and the other loaded values over to the new rolls.
        const TWizardStageTwoStock::TIPDetRoll first = l.Roll(0);
        l.Rolls.clear();
        for (double q : qtys) {
            // The reference is fetched anew after each AddRoll and not kept across the next one,
            // as adding to the list may move the rolls already in it.
            TWizardStageTwoStock::TIPDetRoll &r = l.Roll(l.AddRoll());
            // This overwrites the whole roll, so the quantities and the roll number must be set
            // after it.
            r = first;
            r.Qty = Money::fromDouble(q);
            r.RealQty = Money::fromDouble(q);
            // The number is made from the quantity: 10 becomes SR-10. Two rolls of the same
            // quantity would share a number. The SR- prefix is what the three-roll test uses to
            // tell these rolls from the demo's own.
            r.Roll = rs("SR-") + QString::number(q);
        }
    }
    // Receives what wiz holds at this moment with a new TReceiptRun, and keeps the lines it
    // reports in progress and its reason in error, so a test can look at both after the run object
    // is gone.
    bool run()
    {
        // Without this a second run in the same test would be judged by the first run's lines too.
        progress.clear();
        TReceiptRun r(wiz);
        const bool ok = r.Run([this](const QString &t) { progress << t; });
        error = r.Error();
        return ok;
    }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    // What is still expected of the Aspen product over all orders. The starting figure belongs to
    // the demo data, so tests compare a value from before with one from after and do not expect a
    // fixed number.
    double onOrder() { return value(rs("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("ASPEN-OAT")}}).toDouble(); }
    // Table and condition are pasted into the statement as text, so keys in the condition need
    // their own quotes. The default condition is true for each row and keeps the WHERE clause
    // valid.
    int count(const QString &table, const QString &where = rs("1 = 1"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    TWizardDM wiz;
    QStringList progress;
    QString error;
};

TEST_F(ReceiptStock, TheOrderClosesOnlyWhenEveryLineArrivedInFullOrHadItsBalanceCancelled)
{
    // Each row is one way for the line of 30 to arrive. Cancelling the balance takes the full 30
    // off order though only 7 came, since the other 23 are no longer expected; keeping it on order
    // takes off just the 3 that came.
    const struct Case {
        const char *name;
        bool diff;
        TDiffAction action;
        double arrived;
        // Null and 0 differ here: a line that did not arrive ends with 0 and leaves the order
        // open, while a finished line ends with null.
        QVariant qtyRec; // null: nothing outstanding
        bool closed;
        int closingMessage;
        double onOrderDrop;
    } cases[] = {
        {"all in full", false, daNone, 30, QVariant(), true, 14067, 30},
        {"keep on order 3 of 30", true, daKeepOnOrder, 3, 3.0, false, 14068, 3},
        {"cancel balance 7 of 30", true, daCancelChangeCost, 7, QVariant(), true, 14067, 30},
        {"not arrived", true, daNotArrived, 0, 0.0, false, 14068, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh demo each time.
        FreshAspen fresh;
        TWizardDM &w = fresh.w;
        TWizardStageTwoStock::TIPLine &l = w.StageTwoStock.Line(0);
        l.DiffArrived = c.diff;
        l.DiffAction = c.action;
        l.DiffQty = Money::fromDouble(c.arrived);
        // A line that has not arrived carries no rolls at all. In the other cases its single roll
        // holds the whole quantity that came.
        if (c.action == daNotArrived)
            l.Rolls.clear();
        else
            l.Roll(0).Qty = l.Roll(0).RealQty = Money::fromDouble(c.arrived);
        db::Connection &k = fresh.k;
        const double before = k.scalar(rs("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("ASPEN-OAT")}}).toDouble();
        QStringList shown;
        TReceiptRun r(w);
        ASSERT_TRUE(r.Run([&](const QString &t) { shown << t; })) << r.Error().toStdString();
        // PORECEIPT is set in all four cases, even when nothing arrived, so CLOSED is the column
        // that tells a finished order from an open one.
        const QVariantList ip = k.row(rs("SELECT PORECEIPT, CLOSED FROM IP WHERE NUMBER = :N"), {{rs("N"), poKey("5001")}});
        EXPECT_TRUE(ip[0].toBool());
        EXPECT_EQ(ip[1].toBool(), c.closed);
        const QVariant qtyRec = k.scalar(rs("SELECT QTYREC FROM IPDet WHERE NUMBER = :N"), {{rs("N"), poKey("5001")}});
        // Null has to be compared on its own, because a null QVariant turns into 0 as a double and
        // would pass for the 0 of a line that has not arrived.
        EXPECT_EQ(qtyRec.isNull(), c.qtyRec.isNull());
        if (!c.qtyRec.isNull()) {
            EXPECT_DOUBLE_EQ(qtyRec.toDouble(), c.qtyRec.toDouble());
        }
        // The last progress line tells the clerk how the order was left: 14067 goes with a closed
        // order, 14068 with one still open.
        EXPECT_EQ(shown.last(), FormatZarnMessage(c.closingMessage));
        const double after = k.scalar(rs("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("ASPEN-OAT")}}).toDouble();
        EXPECT_DOUBLE_EQ(before - after, c.onOrderDrop);
    }
}

TEST_F(ReceiptStock, ThreeRollsOfAProductBecomeThreeRollItemsEachWithItsLedgerPair)
{
    rolls({10, 12, 8});
    // The ledger may hold other rows already, so the test counts what the receipt adds.
    const int glBefore = count(rs("GL"));
    ASSERT_TRUE(run()) << error.toStdString();
    // The LIKE is only a rough filter that finds an R anywhere in the key. The loop below does the
    // exact choice, because item keys are padded on the left and have to be trimmed before their
    // first letter can be tested.
    db::Query q(conPtr(), rs("SELECT ITEM, TYPE, ONHAND, LOCALREFNO FROM ITEM WHERE PARENTITEM = :P AND ITEM LIKE :R ORDER BY ITEM"));
    q.setParam(rs("P"), itemKey("ASPEN-OAT"));
    q.setParam(rs("R"), rs("%R%"));
    q.open();
    QList<double> onHand;
    QStringList keys;
    for (q.first(); !q.eof(); q.next()) {
        // Leaves out rolls the demo shop already had of this product: only keys that begin with R
        // and have a roll number given by rolls() count.
        if (!q[rs("ITEM")].asString().trimmed().startsWith(QLatin1Char('R')) || q[rs("LOCALREFNO")].asString().isEmpty()
            || !q[rs("LOCALREFNO")].asString().startsWith(rs("SR-")))
            continue;
        EXPECT_EQ(q[rs("TYPE")].asInteger(), 1);
        keys << q[rs("ITEM")].asString();
        onHand << q[rs("ONHAND")].asFloat();
    }
    ASSERT_EQ(keys.size(), 3);
    // Sorted so that the comparison does not depend on which roll got which item number.
    std::sort(onHand.begin(), onHand.end());
    EXPECT_EQ(onHand, (QList<double>{8, 10, 12}));
    // Three rolls with a debit and a credit each make six rows.
    EXPECT_EQ(count(rs("GL")) - glBefore, 6);
    const QString hold = value(rs("SELECT APHoldAcct FROM Sys")).toString();
    // The period is taken from a ledger row of the receipt and turned into its batch name. In that
    // batch the holding account must have one credit per roll, not a single credit for the line.
    EXPECT_EQ(count(rs("GL"), QStringLiteral("BATCH = '%1' AND CREDIT > 0 AND ACCT = '%2'").arg(ReceiptBatchOf(value(rs("SELECT PERIOD FROM GL WHERE SOURCE = 'IP' ORDER BY REF DESC")).toString()), hold)), 3);
    EXPECT_EQ(value(rs("SELECT SUM(DEBIT) FROM GL WHERE SOURCE = 'IP'")).toDouble(),
              value(rs("SELECT SUM(CREDIT) FROM GL WHERE SOURCE = 'IP'")).toDouble());
    // 30 at 78.50 is 2355.00. The sum runs over all rows of source IP, so it also depends on the
    // ledger having none before the receipt.
    EXPECT_DOUBLE_EQ(value(rs("SELECT SUM(DEBIT) FROM GL WHERE SOURCE = 'IP'")).toDouble(), 30 * 78.50);
    EXPECT_EQ(count(rs("PstdGLBatch"), rs("SOURCE = 'IP'")), 1);
    // Ordered cost: the order line keeps its cost.
    EXPECT_FALSE(progress.contains(rs("Updating PO Details...")));
    // At least three and not exactly three, as the condition does not limit the rows to this
    // receipt.
    EXPECT_EQ(count(rs("ItemAct"), rs("TRANSCODE = 'R'")) >= 3, true);
}

// The trial balance reads the prepared sums: the rolls' ledger pairs move
// them as their rows, on the stock account and the holding account.
TEST_F(ReceiptStock, TheRollsLedgerPairsMoveTheAccountsSumsAndThePeriodsSnapshotAsTheirRows)
{
    rolls({10, 12});
    // Has to be made before the run, since it compares the sums before and after. The temporary
    // TReceiptRun writes nothing here; it is only asked for today's period.
    test::TAccountSumsFollowGL sums(con(), TReceiptRun(wiz).PeriodOfDate(QDate::currentDate()));
    ASSERT_TRUE(run()) << error.toStdString();
    // The two rolls write four ledger rows, but these fall on two accounts, so the figure is 2 and
    // would stay 2 with more rolls.
    EXPECT_EQ(sums.Check().size(), 2);
}

// Each roll received is one line of the stock history, in the period's
// receipt batch; that batch is recorded once, as the receipt describes it, or
// left as it was when an earlier receipt of the period recorded it.
TEST_F(ReceiptStock, EachRollIsOneHistoryLineInThePeriodsBatchWhichIsRecordedOnlyWhenAbsent)
{
    const QDate today = QDate::currentDate();
    // The first pass lets the receipt record the batch, the second finds it recorded. The history
    // rows must come out the same in both.
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "batch recorded earlier" : "new batch");
        FreshAspen fresh;
        db::Connection &k = fresh.k;
        TWizardStageTwoStock::TIPLine &l = fresh.w.StageTwoStock.Line(0);
        const TWizardStageTwoStock::TIPDetRoll first = l.Roll(0);
        l.Rolls.clear();
        for (const double qty : {12.0, 18.0}) {
            TWizardStageTwoStock::TIPDetRoll &r = l.Roll(l.AddRoll());
            r = first;
            r.Qty = r.RealQty = Money::fromDouble(qty);
            r.Roll = rs("PIN-") + QString::number(qty);
        }
        TReceiptRun r(fresh.w);
        // The period and so the batch name are worked out before Run, which lets the test put that
        // very batch in place beforehand.
        const QString period = r.PeriodOfDate(today);
        const QString batch = ReceiptBatchOf(period);
        // The description and the total differ from what a receipt writes, so a receipt that
        // overwrote the row would show up in the checks below.
        if (recorded)
            k.execute(rs("INSERT INTO PstdGLBatch (Batch, [Desc], Source, Period, Total) VALUES (:B, 'Opened earlier', 'IP', :P, 12.5)"),
                      {{rs("B"), batch}, {rs("P"), period}});
        ASSERT_TRUE(r.Run([](const QString &) {})) << r.Error().toStdString();

        const QVariantList b = k.row(rs("SELECT [Desc], Source, Period, Total FROM PstdGLBatch WHERE Batch = :B"), {{rs("B"), batch}});
        // Guards the indexes that follow, which need all four columns of a found row.
        ASSERT_EQ(b.size(), 4);
        EXPECT_EQ(b[0].toString(), recorded ? rs("Opened earlier") : rs("IP Receipting Wizard Batch"));
        EXPECT_EQ(b[1].toString(), rs("IP"));
        EXPECT_EQ(b[2].toString(), period);
        // A batch made by the receipt has no total, and one recorded earlier keeps its 12.50: the
        // receipt does not add its own amount to it.
        if (recorded)
            EXPECT_DOUBLE_EQ(b[3].toDouble(), 12.5);
        else
            EXPECT_TRUE(b[3].isNull());
        EXPECT_EQ(k.scalar(rs("SELECT COUNT(*) FROM PstdGLBatch WHERE Batch = :B"), {{rs("B"), batch}}).toInt(), 1);

        // The join brings in each roll's number from the new item, since the history row is
        // matched by item. Ordering by quantity puts the 12 before the 18, so both lists can be
        // compared as they are.
        db::Query q(k.shared_from_this(),
                    rs("SELECT a.Item, a.ItemLoc, a.TransCode, a.\"Desc\", a.\"Date\", a.Qty, a.Cost, a.UserName, a.OldCost, "
                       "a.QtyChanged, i.LOCALREFNO FROM ItemAct a JOIN ITEM i ON i.ITEM = a.Item WHERE a.Batch = :B ORDER BY a.Qty"));
        q.setParam(rs("B"), batch);
        q.open();
        QStringList rolls;
        QList<double> qtys;
        for (q.first(); !q.eof(); q.next()) {
            rolls << q[rs("LOCALREFNO")].asString();
            qtys << q[rs("Qty")].asFloat();
            EXPECT_TRUE(q[rs("ItemLoc")].isNull()) << "no stock per location";
            EXPECT_EQ(q[rs("TransCode")].asString(), rs("R"));
            EXPECT_EQ(q[rs("Desc")].asString(), rs("Rcpt on P.O. # : 5001"));
            EXPECT_EQ(q[rs("Date")].asDate(), today);
            // The history holds the cost of one unit, 78.50, and not the roll's value, which would
            // be 942.00 for the roll of 12.
            EXPECT_DOUBLE_EQ(q[rs("Cost")].asFloat(), 78.5);
            EXPECT_EQ(q[rs("UserName")].asString(), rs("ADMIN"));
            EXPECT_TRUE(q[rs("OldCost")].isNull());
            EXPECT_TRUE(q[rs("QtyChanged")].isNull());
        }
        EXPECT_EQ(rolls, (QStringList{rs("PIN-12"), rs("PIN-18")}));
        EXPECT_EQ(qtys, (QList<double>{12, 18}));
    }
}

TEST_F(ReceiptStock, AReceiptRefusedOnItsLastStatementChangesNoTableAndSaysWhy)
{
    const QString name = rs("refuse_ip");
    // The same refusal is written twice because the two databases define triggers differently:
    // SQLite takes the body in the trigger itself, PostgreSQL needs a function for it.
    if (con().backend() == db::Backend::SQLite) {
        // It fires only when PORECEIPT goes from 0 to 1, so other updates of IP pass. The receipt
        // has then already done its other work, and the test can see whether that work is undone.
        con().execDirect(rs("CREATE TRIGGER refuse_ip BEFORE UPDATE ON IP WHEN NEW.PORECEIPT = 1 AND OLD.PORECEIPT = 0 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                         rs("IP"));
    } else {
        // Returning NEW lets the other updates of the order through. A row trigger that runs
        // before the update and returns null would make PostgreSQL skip the row without an error.
        con().execDirect(rs("CREATE FUNCTION refuse_ip() RETURNS trigger AS $$ BEGIN IF NEW.poreceipt AND NOT OLD.poreceipt "
                            "THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"),
                         rs("IP"));
        con().execDirect(rs("CREATE TRIGGER refuse_ip BEFORE UPDATE ON ip FOR EACH ROW EXECUTE FUNCTION refuse_ip()"), rs("IP"));
    }
    // Taken before the run as the state to return to. A receipt that goes through adds to these
    // tables, so an unchanged count here means that its rows were taken back.
    const int items = count(rs("ITEM")), gl = count(rs("GL")), acts = count(rs("ItemAct")), batches = count(rs("PstdGLBatch"));
    const double before = onOrder();
    EXPECT_FALSE(run());
    // The database's own wording has to reach the clerk, so the text raised by the trigger is
    // looked for in the error.
    EXPECT_TRUE(error.contains(rs("refused"))) << error.toStdString();
    EXPECT_EQ(count(rs("ITEM")), items);
    EXPECT_EQ(count(rs("GL")), gl);
    EXPECT_EQ(count(rs("ItemAct")), acts);
    EXPECT_EQ(count(rs("PstdGLBatch")), batches);
    EXPECT_DOUBLE_EQ(onOrder(), before);
    EXPECT_FALSE(value(rs("SELECT PORECEIPT FROM IP WHERE NUMBER = :N"), {{rs("N"), poKey("5001")}}).toBool());
    // The slice below is read by fixed index and needs six lines to be there.
    ASSERT_GE(progress.size(), 6);
    // A failed receipt ends its list with a closing block in a fixed order: a rule, 14069, a line
    // not checked here, 14070, the reason and 14072.
    const QStringList tail = progress.mid(progress.size() - 6);
    EXPECT_EQ(tail[0], rs("-------------------------------------"));
    EXPECT_EQ(tail[1], FormatZarnMessage(14069));
    EXPECT_EQ(tail[3], FormatZarnMessage(14070));
    EXPECT_TRUE(tail[4].contains(rs("refused")));
    EXPECT_EQ(tail[5], FormatZarnMessage(14072));
    Q_UNUSED(name);
}

TEST_F(ReceiptStock, AnOrderReceivedElsewhereSinceItWasLoadedIsRefusedWithNothingWritten)
{
    // Another workstation (the lock bypassed) received part of the line.
    con().execute(rs("UPDATE IPDet SET QTYREC = 5 WHERE NUMBER = :N"), {{rs("N"), poKey("5001")}});
    // The wizard loaded the line in the fixture's constructor, before the update above, so its
    // copy no longer matches the table. The receipt has to notice this from the database and not
    // trust what it loaded.
    const int items = count(rs("ITEM"));
    EXPECT_FALSE(run());
    // The message must name the order, so the clerk knows which one to load again.
    EXPECT_TRUE(error.contains(rs("5001"))) << error.toStdString();
    EXPECT_EQ(count(rs("ITEM")), items);
    EXPECT_EQ(progress.last(), FormatZarnMessage(14072));
}

TEST_F(ReceiptStock, ADayWithoutAPeriodEndsTheReceiptBeforeAnythingIsWritten)
{
    // With no periods at all, today falls in none of them. The receipt needs a period for its
    // batch, so it has to stop before its first write.
    con().execute(rs("DELETE FROM PERIODS"));
    const int items = count(rs("ITEM"));
    EXPECT_FALSE(run());
    // Only the start is compared, because the date that follows changes from day to day.
    EXPECT_TRUE(error.startsWith(rs("There is no Period set up for the date "))) << error.toStdString();
    EXPECT_EQ(count(rs("ITEM")), items);
}

// Two workstations receiving at once, each a real process on the dataset.
TEST_F(ReceiptStock, TwoOrdersOfOneProductReceivedAtOnceBothCommitIntoOnePeriodBatch)
{
    // A second stock order of the same product, as the demo's 5001.
    con().execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, PORECEIPT, CLOSED, CANCELED) "
                     "SELECT :N, ID, TYPE, POSTED, PORECEIPT, CLOSED, CANCELED FROM IP WHERE NUMBER = :F"),
                  {{rs("N"), poKey("5901")}, {rs("F"), poKey("5001")}});
    // QTYREC is left out of the copy, so the new line starts with nothing recorded as received.
    con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, \"DESC\", QTY, COST, EXTEND, Taxable, UOfM, Factor, CANCELLED, PaidFor) "
                     "SELECT :N, ITEM, \"DESC\", QTY, COST, EXTEND, Taxable, UOfM, Factor, CANCELLED, PaidFor FROM IPDet "
                     "WHERE NUMBER = :F"),
                  {{rs("N"), poKey("5901")}, {rs("F"), poKey("5001")}});
    // The second order is written by plain statements that do not touch the product, so its 30 are
    // added to the quantity on order by hand. Otherwise receiving both orders could not take off
    // 60.
    con().execute(rs("UPDATE ITEM SET ONORDER = ONORDER + 30 WHERE ITEM = :I"), {{rs("I"), itemKey("ASPEN-OAT")}});
    const double before = onOrder();
    // With no batch at the start, both processes come to record the same one. That is the clash
    // the test is after, and the count of 1 at the end shows that one row served both.
    ASSERT_EQ(count(rs("PstdGLBatch"), rs("SOURCE = 'IP'")), 0);
    // With the word receive, each racer loads its order before it says ready, so the two receipts
    // themselves run against each other and not the loading.
    const QStringList said = test::race({{rs("zarn_ipreceipt_racer"), {made.path(), poKey("5001"), rs("receive")}},
                                         {rs("zarn_ipreceipt_racer"), {made.path(), poKey("5901"), rs("receive")}}});
    EXPECT_EQ(said, (QStringList{rs("received"), rs("received")}));
    EXPECT_DOUBLE_EQ(before - onOrder(), 60);
    // One roll of 30 for each order: neither receipt may lose its roll or add its quantity to the
    // other's.
    EXPECT_EQ(count(rs("ITEM"), QStringLiteral("PARENTITEM = '%1' AND TYPE = 1 AND ONHAND = 30 AND PONUMBER IN ('%2', '%3')")
                                    .arg(itemKey("ASPEN-OAT"), poKey("5001"), poKey("5901"))),
              2);
    EXPECT_EQ(count(rs("PstdGLBatch"), rs("SOURCE = 'IP'")), 1);
    // Two receipts of one roll each, with a debit and a credit per roll.
    EXPECT_EQ(count(rs("GL"), rs("SOURCE = 'IP'")), 4);
    EXPECT_DOUBLE_EQ(value(rs("SELECT SUM(DEBIT) FROM GL WHERE SOURCE = 'IP'")).toDouble(),
                     value(rs("SELECT SUM(CREDIT) FROM GL WHERE SOURCE = 'IP'")).toDouble());
    EXPECT_EQ(count(rs("IP"), QStringLiteral("NUMBER IN ('%1', '%2') AND CLOSED = TRUE").arg(poKey("5001"), poKey("5901"))), 2);
}

// Round after round, a fresh copy of the Aspen order received by two
// workstations at once (every other round one of them loading its lines
// only once let go): the order is received once, its line's quantity
// received once, on order and the inventory account moved once, and the
// other is told what is left to receive.
TEST_F(ReceiptStock, OneOrderReceivedByTwoWorkstationsAtOnceIsReceivedOnce)
{
    const int rounds = test::raceRounds(3);
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        // A number of its own for each round, 5910, 5911 and so on, because the order of the round
        // before is already received.
        const QString po = poKey(QString::number(5910 + round).toLatin1().constData());
        SCOPED_TRACE(qPrintable(po));
        con().execute(rs("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, PORECEIPT, CLOSED, CANCELED) "
                         "SELECT :N, ID, TYPE, POSTED, PORECEIPT, CLOSED, CANCELED FROM IP WHERE NUMBER = :F"),
                      {{rs("N"), po}, {rs("F"), poKey("5001")}});
        // Here QTYREC is copied as well. Order 5001 itself is not received in this test, so each
        // copy starts out as untouched as the first.
        con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, \"DESC\", QTY, QTYREC, COST, EXTEND, Taxable, UOfM, Factor, CANCELLED, "
                         "PaidFor) SELECT :N, ITEM, \"DESC\", QTY, QTYREC, COST, EXTEND, Taxable, UOfM, Factor, CANCELLED, PaidFor "
                         "FROM IPDet WHERE NUMBER = :F"),
                      {{rs("N"), po}, {rs("F"), poKey("5001")}});
        con().execute(rs("UPDATE ITEM SET ONORDER = ONORDER + 30 WHERE ITEM = :I"), {{rs("I"), itemKey("ASPEN-OAT")}});
        const double before = onOrder();
        // Rows of earlier rounds stay in the ledger, so both the count and the debits are measured
        // from the start of the round.
        const int gl = count(rs("GL"), rs("SOURCE = 'IP'"));
        // In the first round there are no rows to add up and SUM gives null, which COALESCE turns
        // into 0.
        const double debits = value(rs("SELECT COALESCE(SUM(DEBIT), 0) FROM GL WHERE SOURCE = 'IP'")).toDouble();
        // Odd rounds: the second loads its lines only once let go.
        const QString second = round % 2 ? rs("late") : rs("receive");
        const QStringList said = test::race({{rs("zarn_ipreceipt_racer"), {made.path(), po, rs("receive")}},
                                             {rs("zarn_ipreceipt_racer"), {made.path(), po, second}}});
        // Either of the two may win, so the test asks for exactly one winner and does not say
        // which.
        EXPECT_EQ(said.count(rs("received")), 1) << qPrintable(said.join(rs(" | ")));
        ASSERT_EQ(said.size(), 2);
        // Picks the answer of the one that did not win. The size is asserted first because both
        // places are read here.
        const QString other = said[0] == rs("received") ? said[1] : said[0];
        // The order's key is padded, but the message shows the bare number, hence the trim.
        EXPECT_TRUE(other.startsWith(rs("refused ")) && other.contains(po.trimmed())) << qPrintable(other);
        refused += other.startsWith(rs("refused ")) ? 1 : 0;
        EXPECT_DOUBLE_EQ(before - onOrder(), 30);
        EXPECT_EQ(count(rs("ITEM"), QStringLiteral("PARENTITEM = '%1' AND TYPE = 1 AND PONUMBER = '%2'")
                                        .arg(itemKey("ASPEN-OAT"), po)),
                  1);
        // The loser must leave nothing behind: one pair of ledger rows, with debits of 30 at
        // 78.50, which is 2355.00.
        EXPECT_EQ(count(rs("GL"), rs("SOURCE = 'IP'")) - gl, 2);
        EXPECT_DOUBLE_EQ(value(rs("SELECT SUM(DEBIT) FROM GL WHERE SOURCE = 'IP'")).toDouble() - debits, 2355.00);
    }
    std::cout << "[ rounds   ] " << rounds << " on " << (con().backend() == db::Backend::SQLite ? "SQLite" : "PostgreSQL")
              << ": received once, the other refused " << refused << std::endl;
}

// A workstation past stage one loads the order's lines only after another
// received it: its receipt is refused, told that nothing is left, and the
// order stays received once.
TEST_F(ReceiptStock, AnOrderLoadedAfterAnotherWorkstationReceivedItIsToldNothingIsLeft)
{
    const double before = onOrder();
    QProcess late;
    // In late mode the racer finds out the order's kind, says ready and stops before it loads the
    // lines. This fixes the order of events, so unlike the races above the outcome does not hang
    // on timing.
    test::startRacer(late, rs("zarn_ipreceipt_racer"), {made.path(), poKey("5001"), rs("late")});
    // The receipt in this process has to be complete before the racer is let go; only then does
    // the racer load an order with nothing left on it.
    ASSERT_TRUE(run()) << error.toStdString();
    // The racer waits for a whole line, so the line end is part of the signal.
    late.write("go\n");
    late.waitForBytesWritten(10000);
    const QString said = test::lastWord(late);
    // The outer message takes the order number and a second text as its parts. That second text,
    // 17323, is the reason, which tells this refusal from that of an order changed after it was
    // loaded.
    EXPECT_TRUE(said.startsWith(rs("refused ")) && said.contains(FormatZarnMessage(17322, {}, {rs("5001"), LoadZarnResString(17323)})))
        << qPrintable(said);
    EXPECT_DOUBLE_EQ(before - onOrder(), 30);
    EXPECT_EQ(count(rs("ITEM"), QStringLiteral("PARENTITEM = '%1' AND TYPE = 1 AND PONUMBER = '%2'")
                                    .arg(itemKey("ASPEN-OAT"), poKey("5001"))),
              1);
    EXPECT_EQ(count(rs("GL"), rs("SOURCE = 'IP'")), 2);
}

// Saves a picture of the window in the folder named by ZARN_SCREENSHOT_DIR, or in one under the
// temporary folder when that is not set. A picture of the same name is replaced, and a failed save
// fails the test.
void shootStage(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-ip-screens")));
    QDir().mkpath(dir);
    w.show();
    // Lets the window handle its pending show and layout events before it is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(name + rs(".png"))));
}

// Stage two of a stock order, worked through its widgets.
TEST_F(ReceiptStock, StageTwoKeepsNextOffWhileNothingArrivesAndAWarningAnsweredNoKeepsTheStage)
{
    // Every line "Hasn't Arrived yet": Next stays off.
    line().DiffArrived = true;
    line().DiffAction = daNotArrived;
    // Keeps the data consistent with the action: a line that has not arrived has no rolls.
    line().Rolls.clear();
    {
        // The window lives in a block of its own, so it is gone before the lines it was made on
        // are loaded again below.
        TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
        w.LoadStage();
        EXPECT_FALSE(w.bbnNext->isEnabled());
        EXPECT_TRUE(w.ckbDiff->isChecked());
        EXPECT_EQ(w.lblReason->text(), FormatZarnMessage(14037).trimmed());
    }
    // Loading again throws away the not-arrived setting and brings back the loaded roll, which
    // rolls() needs as its pattern.
    wiz.LoadStockLines();
    rolls({10, 20});
    // One answer for each press of Next below: the first declines the warning, the second accepts
    // it.
    ui::ScopedScriptedPrompter p({rs("no"), rs("yes")});
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.LoadStage();
    EXPECT_TRUE(w.bbnNext->isEnabled());
    EXPECT_FALSE(w.ckbAssign->isEnabled()) << "two rolls cannot go onto one item";
    EXPECT_EQ(w.lblRolls->text(), rs("Rolls : 2"));
    EXPECT_EQ(w.grdRolls->dataSetModel()->rowCount(), 2);
    shootStage(w, rs("receipt-stage2-stock"));
    // No docket, no bins or dye batches: warned; No stays.
    w.bbnNextClick();
    // A declined warning leaves the result at wrCancel, so the wizard has no reason to move on.
    EXPECT_EQ(w.WizardResult(), wrCancel);
    EXPECT_TRUE(w.isVisible()) << "the stage stays open";
    // Yes goes on with the typed docket saved back.
    w.Lines().edit();
    // Typed into the stage's own table, not into the wizard. It reaches wiz only when Next is
    // accepted, which the checks after the second press rely on.
    w.Lines()[rs("Docket")].setAsString(rs("DK-77"));
    w.Lines().post();
    w.bbnNextClick();
    EXPECT_EQ(w.WizardResult(), wrNext);
    EXPECT_EQ(wiz.StageTwoStock.Line(0).Docket, rs("DK-77"));
    // Saving back must keep both rolls, in their order and with their quantities, and not only the
    // line's own fields.
    EXPECT_EQ(wiz.StageTwoStock.Line(0).RollCount(), 2);
    EXPECT_EQ(wiz.StageTwoStock.Line(0).Roll(1).Qty, Money::fromDouble(20));
}

TEST_F(ReceiptStock, StageTwoRefusesACostThatIsNoAmountOrNotAbovezero)
{
    ui::ScopedScriptedPrompter p;
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.LoadStage();
    db::Table &r = w.Rolls();
    r.first();
    // Two refusals are told apart: abc is not an amount and gives 6097, while 0 and -3 are amounts
    // but not above zero and give 6068.
    const struct {
        const char *typed;
        int refusal;
    } cases[] = {{"abc", 6097}, {"0", 6068}, {"-3", 6068}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case opens the row anew and cancels it at the end, so a refused text cannot carry
        // over into the next case.
        r.edit();
        try {
            r[rs("TrueCost")].setText(QLatin1String(c.typed));
            ADD_FAILURE() << "accepted";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.refusal);
        }
        r.cancel();
    }
    r.edit();
    r[rs("TrueCost")].setText(rs("12.345"));
    // Amounts are kept to the cent with halves rounded up, so 12.345 becomes 12.35.
    EXPECT_EQ(r[rs("TrueCost")].asMoney(), Money::fromDouble(12.35));
    r.cancel();
}

TEST_F(ReceiptStock, TheReceiptStageListsTheRunAndOffersDoneAndRunAgain)
{
    // The single answer is for the box of the second, refused run.
    ui::ScopedScriptedPrompter p({rs("ok")});
    {
        TfrmWizardStage4 w(wiz, wiz.StageTwoStock);
        // Showing the form is what runs the receipt, and its return value tells whether the
        // receipt went through.
        EXPECT_TRUE(w.FormShow());
        EXPECT_TRUE(w.bbnDone->isEnabled());
        EXPECT_TRUE(w.bbnRunAgain->isEnabled());
        // The last entry is read by count minus one, so an empty list must stop the test here.
        ASSERT_GT(w.lbToDo->count(), 3);
        EXPECT_EQ(w.lbToDo->item(w.lbToDo->count() - 1)->text(), FormatZarnMessage(14067));
        shootStage(w, rs("receipt-stage4-done"));
    }
    // Run again on what is now received: refused, said in a box and listed.
    TfrmWizardStage4 again(wiz, wiz.StageTwoStock);
    // The wizard still holds the lines as they were before the first receipt, so this run tries to
    // receive the same order twice.
    EXPECT_FALSE(again.FormShow());
    EXPECT_EQ(again.lbToDo->item(again.lbToDo->count() - 1)->text(), FormatZarnMessage(14072));
    ASSERT_FALSE(p->records().isEmpty());
    // The refusal is both listed in the stage and shown in a box, and the box is the one numbered
    // 6341.
    EXPECT_EQ(p->records().last().number, 6341);
    shootStage(again, rs("receipt-stage4-failed"));
}

// What a new roll or sample item of the demo's Aspen line is made of, by the
// product's settings and the line's kind.
TEST_F(ReceiptStock, ANewItemTakesItsKindPricesAndClassFromTheProductAndTheLine)
{
    const struct Case {
        const char *name;
        const char *setup; // run on the product first; null: nothing
        bool sample;
        double cost;
        const char *prefix;
        int type;
        // A negative price means that the case does not check prices. With Excel pricing the price
        // is the cost divided by what the discount leaves: 30.00 / (1 - 0.25) = 40.00. Special
        // costing gives a price of 0.
        double price;
        const char *priceDesc; // null: the product's own
        bool locationRow;
    } cases[] = {
        {"a roll", nullptr, false, 78.50, "R", 1, -1, nullptr, false},
        {"a sample", nullptr, true, 78.50, "Z", 2, -1, nullptr, false},
        {"Excel pricing", "UPDATE ITEM SET USEXL = TRUE, XLDISCOUNT = 25 WHERE ITEM = :I", false, 30.00, "R", 1, 40.00,
         "Excel Pricing", false},
        {"special costing", "UPDATE ITEM SET POPUP = TRUE WHERE ITEM = :I", false, 78.50, "R", 1, 0.00, "Special Costing",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FreshAspen fresh(c.setup);
        db::Connection &k = fresh.k;
        TWizardDM &w = fresh.w;
        TWizardStageTwoStock::TIPLine &l = w.StageTwoStock.Line(0);
        l.ToSample = c.sample;
        l.Roll(0).TrueCost = Money::fromDouble(c.cost);
        // Class and category are set in all cases but are compared only for the sample.
        l.Roll(0).SampleClass = rs("SMP");
        l.Roll(0).SampleCat = rs("CAR");
        TReceiptRun r(w);
        ASSERT_TRUE(r.Run([](const QString &) {})) << r.Error().toStdString();
        // The new item is found by its parent product and the order's number. The line has a
        // single roll, so one row is expected. The checks below go by the column's place in this
        // list, so a column added in the middle would shift them.
        const QVariantList made = k.row(
            rs("SELECT ITEM, TYPE, PRICE, PRICE_A, PRICE_E, DESC_A, DESC_E, CLASS, CATEGORY, ONHAND, COST FROM ITEM "
               "WHERE PARENTITEM = :P AND PONUMBER = :N"),
            {{rs("P"), itemKey("ASPEN-OAT")}, {rs("N"), poKey("5001")}});
        ASSERT_FALSE(made.isEmpty());
        EXPECT_TRUE(made[0].toString().trimmed().startsWith(QLatin1String(c.prefix))) << qPrintable(made[0].toString());
        // The key is padded on the left to the full 15 characters, which is why it is trimmed
        // before its prefix is tested.
        EXPECT_EQ(made[0].toString().size(), 15) << "right-justified in the item column";
        EXPECT_EQ(made[1].toInt(), c.type);
        EXPECT_DOUBLE_EQ(made[9].toDouble(), 30);
        EXPECT_DOUBLE_EQ(made[10].toDouble(), c.cost);
        if (c.price >= 0) {
            for (int i : {2, 3, 4})
                EXPECT_DOUBLE_EQ(made[i].toDouble(), c.price);
            EXPECT_EQ(made[5].toString(), QLatin1String(c.priceDesc));
            EXPECT_EQ(made[6].toString(), QLatin1String(c.priceDesc));
        }
        if (c.sample) {
            EXPECT_EQ(made[7].toString(), rs("SMP"));
            EXPECT_EQ(made[8].toString(), rs("CAR"));
        }
        // No case expects a row per location, so this checks that the receipt adds none for the
        // new item.
        EXPECT_EQ(k.scalar(rs("SELECT COUNT(*) FROM ItemDet WHERE ITEM = :I"), {{rs("I"), made[0]}}).toInt() > 0, c.locationRow);
    }
}

TEST_F(ReceiptStock, AProductSettingThatCannotBeBookedEndsTheReceiptBeforeAnythingIsWritten)
{
    // A discount of 100 would leave nothing to divide the cost by, as 1 - 100 / 100 is 0. An
    // inventory account equal to the holding account would put a roll's debit and credit on one
    // account, where they cancel out.
    const struct Case {
        const char *name;
        const char *setup;
        const char *said;
    } cases[] = {
        {"Excel discount of 100", "UPDATE ITEM SET USEXL = TRUE, XLDISCOUNT = 100 WHERE ITEM = :I", "ASPEN-OAT"},
        {"inventory account of the AP hold account",
         "UPDATE ITEM SET INVACCTS = (SELECT APHoldAcct FROM Sys) WHERE ITEM = :I", "must not be the"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FreshAspen fresh(c.setup);
        db::Connection &k = fresh.k;
        TWizardDM &w = fresh.w;
        const int items = k.scalar(rs("SELECT COUNT(*) FROM ITEM")).toInt();
        TReceiptRun r(w);
        EXPECT_FALSE(r.Run([](const QString &) {}));
        // Each case looks for a piece of its own message, so a refusal for another reason does not
        // pass.
        EXPECT_TRUE(r.Error().contains(QLatin1String(c.said))) << r.Error().toStdString();
        EXPECT_EQ(k.scalar(rs("SELECT COUNT(*) FROM ITEM")).toInt(), items);
        EXPECT_FALSE(k.scalar(rs("SELECT PORECEIPT FROM IP WHERE NUMBER = :N"), {{rs("N"), poKey("5001")}}).toBool());
    }
}

TEST_F(ReceiptStock, AStockItemTakesBothRollsWithALayerEachAndTheLastRollsCost)
{
    // A wizard of its own for order 5011, on the same session. The one from the fixture stays on
    // order 5001 and is not run.
    TWizardDM w(*dm);
    w.StageOne.PONumber = poKey("5011");
    w.LoadStockLines();
    ASSERT_EQ(w.StageTwoStock.LineCount(), 1);
    TWizardStageTwoStock::TIPLine &l = w.StageTwoStock.Line(0);
    const double onHand = value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("UND-RUBBER11")}}).toDouble();
    // Read before the run, because the receipt moves the line's former cost to OLDCOST, where the
    // last check looks for it.
    const double oldCost = value(rs("SELECT COST FROM IPDet WHERE RECID = :R"), {{rs("R"), l.IPDetID}}).toDouble();
    const TWizardStageTwoStock::TIPDetRoll first = l.Roll(0);
    l.Rolls.clear();
    // The two costs differ on purpose, so the test can see which of them ends up on the item.
    for (const auto &[qty, cost] : {std::pair{15.0, 8.00}, std::pair{25.0, 8.50}}) {
        TWizardStageTwoStock::TIPDetRoll &r = l.Roll(l.AddRoll());
        r = first;
        r.Qty = r.RealQty = Money::fromDouble(qty);
        r.TrueCost = Money::fromDouble(cost);
    }
    const int items = count(rs("ITEM"));
    TReceiptRun run(w);
    QStringList shown;
    ASSERT_TRUE(run.Run([&](const QString &t) { shown << t; })) << run.Error().toStdString();
    EXPECT_EQ(count(rs("ITEM")), items) << "no new item for a stock item";
    EXPECT_DOUBLE_EQ(value(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("UND-RUBBER11")}}).toDouble(),
                     onHand + 40);
    // The item takes the cost of the last roll, 8.50, and not the average, which would be (15 x
    // 8.00 + 25 x 8.50) / 40 = 8.3125.
    EXPECT_DOUBLE_EQ(value(rs("SELECT COST FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("UND-RUBBER11")}}).toDouble(), 8.50);
    // One cost layer per roll, both tied to the same order line, so the two costs stay known apart
    // from each other.
    EXPECT_EQ(count(rs("ItemCost"), QStringLiteral("ITEM = '%1' AND IPDETID = %2").arg(itemKey("UND-RUBBER11")).arg(l.IPDetID)), 2);
    // This step is reported when the cost differs from the ordered one. The test with three rolls
    // at the ordered cost checks that it is absent.
    EXPECT_TRUE(shown.contains(rs("Updating PO Details...")));
    EXPECT_DOUBLE_EQ(value(rs("SELECT OLDCOST FROM IPDet WHERE RECID = :R"), {{rs("R"), l.IPDetID}}).toDouble(), oldCost)
        << "the cost from before the receipt";
}

TEST_F(ReceiptStock, ThirtyReceivedAsTwentyEightWithTheCostChangedSplitsIntoRollsAtTheNewUnitCost)
{
    // The script serves two dialogs in turn and then a third. The first takes action 3 with 28
    // arrived, the second splits that into 10 and 18, and the last step cancels the split offered
    // when the box is unticked later.
    ui::ScopedScriptedPrompter p({rs("do rgAction3"), rs("focus edNew"), rs("type 28"), rs("do bbnOK"),
                                  rs("focus edQty"), rs("key Ctrl+A"), rs("type 10"), rs("key Tab"), rs("do bbnAdd"),
                                  rs("focus edQty"), rs("key Ctrl+A"), rs("type 18"), rs("key Tab"), rs("do bbnOK"),
                                  rs("do bbnCancel")});
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.LoadStage();
    // In Qt setChecked does not emit clicked, so the handler is called by hand after it, as a
    // click would do.
    w.ckbDiff->setChecked(true);
    w.ckbDiffClick();
    // Exactly one step may be left, the Cancel for the second half. Another figure would mean that
    // the dialogs did not come up as scripted.
    EXPECT_EQ(p->remaining(), 1);
    EXPECT_TRUE(w.ckbDiff->isChecked());
    EXPECT_EQ(w.lblRolls->text(), rs("Rolls : 2"));
    // The amount of the line stays and is spread over what came: 30 at 78.50 is 2355.00, and
    // 2355.00 / 28 = 84.107, so 84.11 a unit.
    const double unit = db::roundHalfAway(line().Extend.toDouble() / 28.0, 2);
    db::Table &r = w.Rolls();
    QList<double> qtys;
    for (r.first(); !r.eof(); r.next()) {
        qtys << r[rs("Qty")].asFloat();
        EXPECT_DOUBLE_EQ(r[rs("TrueCost")].asFloat(), unit);
        EXPECT_DOUBLE_EQ(r[rs("BuffCost")].asFloat(), unit);
    }
    EXPECT_EQ(qtys, (QList<double>{10, 18}));
    EXPECT_EQ(w.Lines()[rs("DiffAction")].asInteger(), int(daCancelChangeCost));
    EXPECT_FALSE(w.ckbAssign->isEnabled());

    // Unticked, the full quantity is split again; Cancel keeps the box ticked
    // and the two rolls.
    w.ckbDiff->setChecked(false);
    w.ckbDiffClick();
    EXPECT_EQ(p->remaining(), 0);
    // The test unticked the box itself, so the handler has to tick it again after the Cancel, or
    // the box would no longer agree with the line.
    EXPECT_TRUE(w.ckbDiff->isChecked());
    EXPECT_EQ(w.lblRolls->text(), rs("Rolls : 2"));
    EXPECT_TRUE(w.Lines()[rs("DiffArrived")].asBoolean());
}

TEST_F(ReceiptStock, AnExpenseLineWritesOnlyWhatArrivedOnTheOrderLine)
{
    con().execute(rs("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, UOFMSALES, ONHAND, ONORDER) VALUES (:I, 'Freight', 7, 'EACH', 0, 1)"),
                  {{rs("I"), itemKey("RS-FREIGHT")}});
    con().execute(rs("INSERT INTO IPDet (NUMBER, ITEM, \"DESC\", QTY, COST, EXTEND, Taxable, UOfM, Factor, CANCELLED, PaidFor) "
                     "VALUES (:N, :I, 'Freight', 1, 25, 25, 'S', 'EACH', 1, FALSE, FALSE)"),
                  {{rs("N"), poKey("5001")}, {rs("I"), itemKey("RS-FREIGHT")}});
    // The fixture loaded the order before the freight line was added, so it is loaded again.
    wiz.LoadStockLines();
    ASSERT_EQ(wiz.StageTwoStock.LineCount(), 2);
    const int gl = count(rs("GL"));
    ASSERT_TRUE(run()) << error.toStdString();
    const QVariantList d = con().row(rs("SELECT QTYREC, QTYARRIVED FROM IPDet WHERE NUMBER = :N AND ITEM = :I"),
                                     {{rs("N"), poKey("5001")}, {rs("I"), itemKey("RS-FREIGHT")}});
    ASSERT_EQ(d.size(), 2);
    // The arrival goes into QTYARRIVED alone, and QTYREC stays null. The item was inserted with 0
    // on hand and 1 on order, and both figures must still be there afterwards.
    EXPECT_TRUE(d[0].isNull());
    EXPECT_DOUBLE_EQ(d[1].toDouble(), 1);
    const QVariantList item = con().row(rs("SELECT ONHAND, ONORDER FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey("RS-FREIGHT")}});
    EXPECT_DOUBLE_EQ(item[0].toDouble(), 0);
    EXPECT_DOUBLE_EQ(item[1].toDouble(), 1);
    EXPECT_EQ(count(rs("ItemAct"), QStringLiteral("ITEM = '%1'").arg(itemKey("RS-FREIGHT"))), 0);
    EXPECT_EQ(count(rs("GL"), QStringLiteral("ID = '%1'").arg(itemKey("RS-FREIGHT"))), 0);
    EXPECT_EQ(count(rs("GL")) - gl, 2) << "only the Aspen roll's pair";
    // The order's totals now hold both lines.
    EXPECT_DOUBLE_EQ(value(rs("SELECT COST FROM IP WHERE NUMBER = :N"), {{rs("N"), poKey("5001")}}).toDouble(), 30 * 78.50 + 25);
}

TEST_F(ReceiptStock, AStockItemLineKeepsItsOneRollWhenAnotherQuantityArrives)
{
    TWizardDM w5(*dm);
    w5.StageOne.PONumber = poKey("5011");
    w5.LoadStockLines();
    // The script holds only the steps of the quantity dialog. A stock item gets no roll items of
    // its own, so no second dialog should follow to split the 45.
    ui::ScopedScriptedPrompter p({rs("do rgAction4"), rs("focus edNew"), rs("key Ctrl+A"), rs("type 45"), rs("key Tab"),
                                  rs("do bbnOK")});
    TfrmWizardStage2Stock w(w5, w5.StageTwoStock);
    w.LoadStage();
    w.ckbDiff->setChecked(true);
    w.ckbDiffClick();
    EXPECT_EQ(p->remaining(), 0) << "no split asked for";
    EXPECT_EQ(w.lblRolls->text(), rs("Rolls : 1"));
    db::Table &r = w.Rolls();
    r.first();
    ASSERT_FALSE(r.eof());
    EXPECT_DOUBLE_EQ(r[rs("Qty")].asFloat(), 45);
    EXPECT_EQ(w.lblReason->text(), FormatZarnMessage(14075));
}

} // namespace receiptruntest

namespace receiptruntest {

// Stage two's roll grid as a clerk works it: the columns of a product line
// at their widths, Pick offered only on the location column and filling it,
// and the grid's pop-up splitting the roll.
TEST_F(ReceiptStock, StageTwoPicksARollsLocationAndSplitsTheRollFromThePopUpMenu)
{
    con().execute(rs("UPDATE Sys SET MULTILOC = :T"), {{rs("T"), true}});
    // The session has its own copy of the settings, which would keep the old value. It has to be
    // refreshed before the window is made, because the location column depends on this setting.
    dm->Sys().refresh();
    // The location's key differs between datasets, so it is looked up by its short name and put
    // into the script.
    const int whse = value(rs("SELECT ID FROM ItemLocations WHERE ShortName = 'WHSE'")).toInt();
    // The first step answers the pick dialog and the rest work the split dialog, which turns the
    // roll of 30 into 10 and 20. They must stand in the order in which the test opens the dialogs.
    ui::ScopedScriptedPrompter p({rs("pick ") + QString::number(whse), rs("focus edQty"), rs("key Ctrl+A"),
                                  rs("type 10"), rs("key Tab"), rs("do bbnAdd"), rs("focus edQty"), rs("key Ctrl+A"),
                                  rs("type 20"), rs("key Tab"), rs("do bbnOK")});
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << "the focus needs the window active";
    w.LoadStage();
    // The lines' description stretches to the grid's edge.
    ui::DBGrid *lines = w.grdLines;
    EXPECT_GE(lines->columnViewportPosition(2) + lines->columnWidth(2), lines->viewport()->width() - 1);
    ui::DBGrid *grid = w.grdRolls;
    ui::DataSetModel *m = grid->dataSetModel();
    QStringList names;
    int columns = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        names << m->fieldAt(c)->name().toLower();
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(grid->columnWidth(c), 63) << qPrintable(title);
        EXPECT_LT(grid->horizontalHeader()->fontMetrics().horizontalAdvance(title), grid->columnWidth(c))
            << qPrintable(title) << " is cut";
        columns += grid->columnWidth(c);
    }
    // The order of the columns counts here, as the lookups below find a column by its place in
    // this list.
    EXPECT_EQ(names, (QStringList{rs("qty"), rs("realqty"), rs("roll"), rs("dyebatch"), rs("binloc"), rs("truecost"),
                                  rs("buffcost"), rs("shortname")}));
    EXPECT_EQ(grid->columnWidth(int(names.indexOf(rs("binloc")))), 63) << "a short title keeps the set width";
    EXPECT_GE(grid->width(), columns);
    // The 40 pixels leave room for what surrounds the columns in the grid, such as its frame.
    EXPECT_LT(grid->width(), columns + 40) << "the grid is as wide as its columns";

    // Moves to a cell in the first row and reports whether Pick is on there. The grid needs the
    // focus and the events have to be handled first, since the button follows the current cell.
    const auto pickOfferedAt = [&](const char *field) {
        grid->setCurrentIndex(m->index(0, int(names.indexOf(QString::fromLatin1(field).toLower()))));
        grid->setFocus();
        QCoreApplication::processEvents();
        return w.bbnPick->isEnabled();
    };
    // The roll's costs typed first, as its checks ask.
    db::Table &r = w.Rolls();
    r.edit();
    r[rs("TrueCost")].setText(rs("12.50"));
    r[rs("BuffCost")].setText(rs("13.00"));
    r.post();
    EXPECT_FALSE(pickOfferedAt("Roll"));
    EXPECT_FALSE(pickOfferedAt("TrueCost"));
    ASSERT_TRUE(pickOfferedAt("ShortName"));
    w.bbnPick->click();
    EXPECT_EQ(m->data(m->index(0, int(names.indexOf(rs("shortname")))), Qt::DisplayRole).toString().trimmed(), rs("WHSE"));
    // The cell shows the location's short name, but the roll stores its key.
    EXPECT_EQ(r[rs("ItemLoc")].asInteger(), whse);
    r.post(); // the clerk leaves the row
    // Reading the row again after it was stored shows that the name comes from the saved roll and
    // was not just left in the cell by the pick.
    m->reload();
    EXPECT_EQ(m->data(m->index(0, int(names.indexOf(rs("shortname")))), Qt::DisplayRole).toString().trimmed(), rs("WHSE"));
    EXPECT_EQ(grid->columnWidth(int(names.indexOf(rs("binloc")))), 63) << "the widths stay as the grid reloads";

    ASSERT_TRUE(grid->actions().contains(w.mniSplit));
    EXPECT_EQ(w.mniSplit->text(), rs("Split Roll"));
    ASSERT_TRUE(w.mniSplit->isEnabled());
    w.mniSplit->trigger();
    EXPECT_EQ(p->remaining(), 0);
    EXPECT_EQ(w.lblRolls->text(), rs("Rolls : 2"));
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_FALSE(w.ckbAssign->isEnabled()) << "two rolls cannot go onto one item";
    EXPECT_TRUE(m->data(m->index(1, int(names.indexOf(rs("shortname")))), Qt::DisplayRole).toString().trimmed().isEmpty())
        << "a new roll starts without a location";
}

// Choosing another line stores the roll being typed; a roll its checks
// refuse (the demo's line has no buffer cost) keeps the clerk on the line
// with what was typed, told why.
TEST_F(ReceiptStock, ARollTheClerkTypedIntoIsStoredOnLeavingItsLineOrRefusedKeepingTheLine)
{
    // Adds a second line to the order after the fixture loaded it, hence the new load that
    // follows.
    iptest::addTasmanLineTo5001(con());
    wiz.LoadStockLines();
    // There is one answer, for the one refusal expected. The later changes of line have to go
    // through without a message.
    ui::ScopedScriptedPrompter p({rs("ok")});
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.LoadStage();
    ui::DataSetModel *rolls = w.grdRolls->dataSetModel();
    ui::DataSetModel *lines = w.grdLines->dataSetModel();
    ASSERT_EQ(lines->rowCount(), 2);
    // Finds a cell of the first roll by its field name, so the test does not depend on the order
    // of the columns. A field that is not shown gives an invalid index, which setData refuses.
    const auto cell = [&](const char *field) {
        for (int c = 0; c < rolls->columnCount(); ++c)
            if (rolls->fieldAt(c)->name().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return rolls->index(0, c);
        return QModelIndex();
    };
    const auto shownLine = [&] { return w.Lines()[rs("Item")].asString().trimmed(); };
    // This leaves the row being edited and not yet stored. Moving to another line is what makes
    // the stage store it.
    ASSERT_TRUE(rolls->setData(cell("Roll"), rs("R-9")));
    w.grdLines->setCurrentIndex(lines->index(1, 0));
    EXPECT_EQ(shown(p), QList<int>{6009});
    EXPECT_EQ(shownLine(), rs("ASPEN-OAT")) << "the refused roll keeps its line";
    EXPECT_EQ(rolls->data(cell("Roll")).toString(), rs("R-9"));

    // Supplies the buffer cost the check asked for. The roll number is not typed again: it has to
    // be stored from the earlier edit, which was left open by the refusal.
    ASSERT_TRUE(rolls->setData(cell("BuffCost"), rs("80")));
    w.grdLines->setCurrentIndex(lines->index(1, 0));
    EXPECT_EQ(shownLine(), rs("TASMAN-SLATE"));
    // The second line's roll has no number yet, so an empty cell shows that the roll grid moved
    // along with the line.
    EXPECT_TRUE(rolls->data(cell("Roll")).toString().isEmpty());
    w.grdLines->setCurrentIndex(lines->index(0, 0));
    EXPECT_EQ(shownLine(), rs("ASPEN-OAT"));
    EXPECT_EQ(rolls->data(cell("Roll")).toString(), rs("R-9"));
    // Typed as 80 and shown as 80.00, so the value was read back from the stored roll.
    EXPECT_EQ(rolls->data(cell("BuffCost")).toString(), rs("80.00"));
    EXPECT_EQ(p->remaining(), 0);
}

// A roll its rule refuses (the demo's line has no buffer cost) is stored
// before anything else reads the rolls: each command then says why and
// changes nothing, the typed roll number still in its cell.
TEST_F(ReceiptStock, ARefusedRollKeepsTheStageAsItWasWhateverTheClerkDoesNext)
{
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.LoadStage();
    ui::DataSetModel *rolls = w.grdRolls->dataSetModel();
    int roll = -1;
    for (int c = 0; c < rolls->columnCount(); ++c)
        if (rolls->fieldAt(c)->name().compare(rs("Roll"), Qt::CaseInsensitive) == 0)
            roll = c;
    ASSERT_TRUE(rolls->setData(rolls->index(0, roll), rs("R-9")));
    // All four commands work on the same window one after another, so each must leave the refused
    // roll open for the next. Where box is set, the command is a tick box that must end up
    // unticked.
    const struct {
        const char *what;
        std::function<void()> does;
        QCheckBox *box;
    } cases[] = {
        {"Next", [&] { w.bbnNextClick(); }, nullptr},
        {"Different Quantity Arrived", [&] { w.ckbDiff->click(); }, w.ckbDiff},
        {"Assign to Item", [&] { w.ckbAssign->click(); }, w.ckbAssign},
        {"Split Roll", [&] { w.mniSplit->trigger(); }, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new script for each command, so the recorded messages are that command's own and
        // exactly one refusal can be asked for.
        ui::ScopedScriptedPrompter p({rs("ok")});
        c.does();
        EXPECT_EQ(shown(p), QList<int>{6009});
        // A click ticks the box before its handler runs, so the stage has to take the tick back
        // when the roll is refused.
        if (c.box) {
            EXPECT_FALSE(c.box->isChecked());
        }
        EXPECT_NE(w.WizardResult(), wrNext);
        EXPECT_FALSE(w.Lines()[rs("DiffArrived")].asBoolean());
        EXPECT_FALSE(w.Lines()[rs("AssignToItem")].asBoolean());
        EXPECT_EQ(w.lblRolls->text(), rs("Rolls : 1"));
        EXPECT_EQ(rolls->data(rolls->index(0, roll)).toString(), rs("R-9"));
    }
}

// Split Roll is not offered while the line has not arrived.
TEST_F(ReceiptStock, StageTwoOffersNoSplitForALineThatHasNotArrived)
{
    // Set before the stage loads, because this is what it reads to decide whether the split is
    // offered.
    line().DiffArrived = true;
    line().DiffAction = daNotArrived;
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.LoadStage();
    EXPECT_FALSE(w.mniSplit->isEnabled());
}

} // namespace receiptruntest

namespace receiptruntest {

// A line going to samples, with several entities: Pick fills the sample
// category, the class and the entity (that one by a double click on its
// cell), each shown by its name, the two descriptions 120 pixels wide.
TEST_F(ReceiptStock, StageTwoPicksASampleRollsCategoryClassAndEntity)
{
    con().execute(rs("UPDATE Sys SET MULTIACCT = :T"), {{rs("T"), true}});
    // As with the locations, the session's copy of the settings must be refreshed before the
    // window is made, or the entity column would not appear.
    dm->Sys().refresh();
    const QString entity = value(rs("SELECT MIN(ENTITY) FROM ENTITY")).toString().trimmed();
    ASSERT_FALSE(entity.isEmpty());
    // This has to be set before the stage loads. A line going to samples shows the sample columns
    // in place of roll number, dye batch and bin.
    line().ToSample = true;
    // The key is what the pick dialog is told to choose, and shown is what the cell must display
    // afterwards. An empty key stands for the entity read from the data, which is shown as it is.
    const struct {
        const char *column, *key;
        QString shown;
        bool doubleClick;
    } cases[] = {{"samplecatdesc", "FLR", rs("Flooring"), false}, {"sampleclassdesc", "CPT", rs("Carpet"), false},
                 {"entity", "", entity, true}};
    QStringList script;
    // Built in the order of the cases, since the loop below opens one pick dialog per case in that
    // same order.
    for (const auto &c : cases)
        script << rs("pick ") + (*c.key ? QLatin1String(c.key) : entity);
    ui::ScopedScriptedPrompter p(script);
    TfrmWizardStage2Stock w(wiz, wiz.StageTwoStock);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.LoadStage();
    ui::DBGrid *grid = w.grdRolls;
    ui::DataSetModel *m = grid->dataSetModel();
    QStringList names;
    for (int c = 0; c < m->columnCount(); ++c)
        names << m->fieldAt(c)->name().toLower();
    EXPECT_EQ(names, (QStringList{rs("qty"), rs("realqty"), rs("truecost"), rs("buffcost"), rs("samplecatdesc"),
                                  rs("sampleclassdesc"), rs("entity")}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const int column = int(names.indexOf(QLatin1String(c.column)));
        ASSERT_GE(column, 0);
        if (QLatin1String(c.column).startsWith(QLatin1String("sample"))) {
            EXPECT_EQ(grid->columnWidth(column), 120);
        }
        // Back in the window the pick dialog left.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Pick is offered for the current cell only, so the cell is chosen and given the focus
        // before the button is looked at.
        grid->setCurrentIndex(m->index(0, column));
        grid->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.bbnPick->isEnabled());
        if (c.doubleClick)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, column)).center());
        else
            w.bbnPick->click();
        EXPECT_EQ(m->data(m->index(0, column), Qt::DisplayRole).toString().trimmed(), c.shown);
    }
    EXPECT_EQ(p->remaining(), 0);
    // The cells show Flooring and Carpet, but the roll must hold the keys FLR and CPT, as the
    // receipt copies these fields to the new item.
    EXPECT_EQ(w.Rolls()[rs("SampleCat")].asString().trimmed(), rs("FLR"));
    EXPECT_EQ(w.Rolls()[rs("SampleClass")].asString().trimmed(), rs("CPT"));
}

} // namespace receiptruntest
