// Posting purchase orders, quantity and value adjustments on the demo shop:
// what each writes, what each refuses, and that a failing statement leaves
// every table as it was.
#include "IPPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/DocPickBase.h"
#include "zarn/posting/ADSDataAccess.h"
#include "DemoIPPosting.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <functional>
#include <map>

namespace zarn::posting::iptest {

using sqlstatements::TSQLLines;
namespace {

// ---- purchase orders ------------------------------------------------------------------

class IPPOPosting : public IPPostingFixture {
public:
    // Posts the orders as one picked run, silently; true when posted.
    bool post(const QStringList &numbers)
    {
        TdmIPPostPO c(TdmIPPostPO::Picked, QStringLiteral("BATCH"), QStringLiteral("ADMIN"), ds.path(), true, &newForm(), con);
        c.POList = numbers;
        c.Open();
        return c.Loaded() && c.Execute();
    }
    // The column name is pasted into the SQL, so pass fixed names only. A null flag counts as
    // false.
    bool flag(const QString &n, const char *column)
    {
        return value(QStringLiteral("SELECT COALESCE(%1, FALSE) FROM IP WHERE NUMBER = :N").arg(QLatin1String(column)), {{"N", n}})
            .toBool();
    }
};

TEST_F(IPPOPosting, WhatAPurchaseOrderPostsAndWhatIsRefusedTable)
{
    const QString roller = item("BLD-ROLLER-BO"), underlay = item("UND-RUBBER11");
    // One row of the table. A row that posts must have a check, because calling an empty
    // std::function throws; a refused row leaves it empty, and the loop makes the common refusal
    // checks itself.
    struct Case {
        const char *name;
        std::function<void(IPPOPosting &, const QString &)> setUp;
        QString refusal; // empty: posts
        std::function<void(IPPOPosting &, const QString &)> check;
    };
    // The rows run in order on the same dataset and nothing is put back between them, so a new row
    // must allow for what earlier ones posted or changed.
    const Case cases[] = {
        {"every line non-inventory: posted, closed, received at once",
         [&](IPPOPosting &t, const QString &n) {
             t.orderDoc(QStringLiteral("  T71001"));
             t.docLine(QStringLiteral("  T71001"), 1, roller, n);
             // The header agrees with its line: 2 at 118.00 is 236.00, and 2 at 17.70 tax is
             // 35.40. The document number and type point back to the customer order that waits for
             // the goods.
             t.po(n, QStringLiteral("P"), 236.00, 35.40, QStringLiteral("  2004"), QStringLiteral("  T71001"), QStringLiteral("O"));
             t.poLine(n, roller, 2, 118.00, 17.70);
         },
         {},
         [&](IPPOPosting &t, const QString &n) {
             // With no stock line there is nothing left to receive, so posting finishes the order:
             // the 2 ordered count as arrived and the customer's line goes from U to R.
             for (const char *c : {"POSTED", "CLOSED", "PORECEIPT"})
                 EXPECT_TRUE(t.flag(n, c)) << c;
             EXPECT_DOUBLE_EQ(t.number(QStringLiteral("SELECT QtyArrived FROM IPDet WHERE NUMBER = :N"), {{"N", n}}), 2);
             EXPECT_EQ(t.value(QStringLiteral("SELECT POSTATUS FROM OEDet WHERE NUMBER = '  T71001'")).toString(), QStringLiteral("R"));
         }},
        {"a stock and a non-inventory line: only posted",
         [&](IPPOPosting &t, const QString &n) {
             t.orderDoc(QStringLiteral("  T71002"));
             t.docLine(QStringLiteral("  T71002"), 1, roller, n);
             t.docLine(QStringLiteral("  T71002"), 2, underlay, n);
             // Totals of both lines: 236.00 and 82.00 make 318.00, and the tax of 35.40 and 12.30
             // makes 47.70.
             t.po(n, QStringLiteral("P"), 318.00, 47.70, QStringLiteral("  2004"), QStringLiteral("  T71002"), QStringLiteral("O"));
             t.poLine(n, roller, 2, 118.00, 17.70);
             t.poLine(n, underlay, 10, 8.20, 1.23);
         },
         {},
         [&](IPPOPosting &t, const QString &n) {
             EXPECT_TRUE(t.flag(n, "POSTED"));
             // The stock line still has to be received, which keeps the whole order open even
             // though its other line is complete.
             EXPECT_FALSE(t.flag(n, "CLOSED"));
             EXPECT_FALSE(t.flag(n, "PORECEIPT"));
             // The status is set line by line: the non-inventory line is R at once, while the
             // stock line only moves to P.
             EXPECT_EQ(t.value(QStringLiteral("SELECT POSTATUS FROM OEDet WHERE NUMBER = '  T71002' AND RECORDNO = 1")).toString(),
                       QStringLiteral("R"));
             EXPECT_EQ(t.value(QStringLiteral("SELECT POSTATUS FROM OEDet WHERE NUMBER = '  T71002' AND RECORDNO = 2")).toString(),
                       QStringLiteral("P"));
         }},
        {"3 at a factor of 0.333 puts 1.00 on order",
         [&](IPPOPosting &t, const QString &n) {
             // Fixes the starting figure so that the check can name an absolute result.
             t.exec(QStringLiteral("UPDATE ITEM SET ONORDER = 5 WHERE ITEM = :I"), {{"I", underlay}});
             t.po(n, QString(), 24.60, 3.69);
             t.poLine(n, underlay, 3, 8.20, 1.23, 0.333);
         },
         {},
         [&](IPPOPosting &t, const QString &) {
             // 3 times 0.333 is 0.999, which is put on order as 1.00, so 5 becomes 6.00 and not
             // 5.999.
             EXPECT_DOUBLE_EQ(t.number(QStringLiteral("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{"I", underlay}}), 6.00);
         }},
        {"10 at 12.00 at 15 percent holds 1.80 a unit",
         [&](IPPOPosting &t, const QString &n) {
             // 15 percent of 12.00 is 1.80 a unit, and ten units give the header's 18.00.
             t.po(n, QString(), 120.00, 18.00);
             t.poLine(n, underlay, 10, 12.00, 1.80);
         },
         {},
         [&](IPPOPosting &t, const QString &n) { EXPECT_TRUE(t.flag(n, "POSTED")); }},
        {"1.81 a unit is refused",
         [&](IPPOPosting &t, const QString &n) {
             // The same order with one cent more tax on each unit: 10 times 1.81 is 18.10 against
             // a header of 18.00.
             t.po(n, QString(), 120.00, 18.00);
             t.poLine(n, underlay, 10, 12.00, 1.81);
         },
         message(6217, {319, 320}), {}},
        {"an order a cent off its lines is refused",
         [&](IPPOPosting &t, const QString &n) {
             // The line extends to 120.00, so the header's 120.01 is a single cent too high and
             // there is no tolerance for it.
             t.po(n, QString(), 120.01, 18.00);
             t.poLine(n, underlay, 10, 12.00, 1.80);
         },
         message(6217, {243, 244}), {}},
        {"an inactive vendor is refused",
         [&](IPPOPosting &t, const QString &n) {
             // The vendor stays inactive for the rest of the test; a row added after this one
             // should use another vendor or activate this one again.
             t.exec(QStringLiteral("UPDATE VEND SET INACTIVE = TRUE WHERE ID = '  2003'"));
             t.po(n, QString(), 120.00, 18.00, QStringLiteral("  2003"));
             t.poLine(n, underlay, 10, 12.00, 1.80);
         },
         message(6564), {}},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = RightJustify(QStringLiteral("T%1").arg(++i), 10);
        c.setUp(*this, n);
        // Read after setUp, because a row may set the on order figure itself, and before posting,
        // so that a refusal can be shown to have left it alone.
        const double onOrder = number(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"), {{"I", underlay}});
        const bool posted = post({n});
        EXPECT_EQ(posted, c.refusal.isEmpty()) << errors().toStdString();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(errors(), c.refusal);
            EXPECT_FALSE(flag(n, "POSTED"));
            EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"), {{"I", underlay}}), onOrder);
        } else {
            c.check(*this, n);
        }
    }
}

TEST_F(IPPOPosting, ACustomerOrderWithALineOnAnotherOrderCompletesEveryProductOrderedButNotAllOnThisOrder)
{
    // The customer's two products are on two purchase orders: the first waits on T710, which is
    // posted here, and the second is already at P on T711.
    const QString doc = QStringLiteral("  T71010"), n = RightJustify(QStringLiteral("T710"), 10);
    const QString other = RightJustify(QStringLiteral("T711"), 10);
    orderDoc(doc);
    docLine(doc, 1, item("UND-RUBBER11"), n);
    docLine(doc, 2, item("ASPEN-OAT"), other, QStringLiteral("P"));
    // Every product ordered comes first on its path, all on this order next.
    for (int event : {4, 3})
        exec(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Complete, Position, Parent, NType, Descript, SysEvent) "
                            "VALUES (:N, 'O', :I, FALSE, :I, 0, 'L', :D, :E)"),
             {{"N", doc}, {"I", event == 4 ? 1 : 2}, {"D", QStringLiteral("Stage %1").arg(event)}, {"E", event}});
    // Puts the customer order at the start of its path, at ID 1, which is the row inserted with
    // event 4. Event 3 follows as ID 2.
    exec(QStringLiteral("UPDATE OE SET CP_ID = 1, CP_Stage = 1 WHERE NUMBER = :N AND \"TYPE\" = 'O'"), {{"N", doc}});
    po(n, QStringLiteral("P"), 82.00, 12.30, QStringLiteral("  2003"), doc, QStringLiteral("O"));
    poLine(n, item("UND-RUBBER11"), 10, 8.20, 1.23);
    ASSERT_TRUE(post({n})) << errors().toStdString();
    const auto done = [&](int event) {
        return value(QStringLiteral("SELECT COALESCE(Complete, FALSE) FROM CPOEDetails WHERE OENumber = :N AND SysEvent = :E"),
                     {{"N", doc}, {"E", event}})
            .toBool();
    };
    // Posting moves the first line to P, and the other was there already, so every product is
    // ordered and event 4 completes. Event 3 asks for all of them on this one order, and the line
    // on T711 prevents that.
    EXPECT_TRUE(done(4));
    EXPECT_FALSE(done(3));
}

TEST_F(IPPOPosting, OfTwoPickedOrdersTheSecondFailingNeitherIsPosted)
{
    const QString a = RightJustify(QStringLiteral("T720"), 10), b = RightJustify(QStringLiteral("T721"), 10);
    po(a, QString(), 120.00, 18.00);
    poLine(a, item("UND-RUBBER11"), 10, 12.00, 1.80);
    po(b, QString(), 120.00, 18.00);
    poLine(b, item("UND-RUBBER11"), 10, 12.00, 1.80);
    const double onOrder = number(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"), {{"I", item("UND-RUBBER11")}});
    // The second was posted by another program after this run read it.
    TdmIPPostPO c(TdmIPPostPO::Picked, QStringLiteral("BATCH"), QStringLiteral("ADMIN"), ds.path(), true, &newForm(), con);
    // Both orders are in one run, and therefore in one unit of work, which is what ties the fate
    // of the first to that of the second.
    c.POList = {a, b};
    c.Open();
    ASSERT_TRUE(c.Loaded());
    // Has to come between Open and Execute: before Open the run would already load the order as
    // posted, and the check made while writing would not be reached.
    exec(QStringLiteral("UPDATE IP SET POSTED = TRUE WHERE NUMBER = :N"), {{"N", b}});
    EXPECT_FALSE(c.Execute());
    EXPECT_EQ(errors(), message(16026, {}, {QStringLiteral("Purchase Order"), QStringLiteral("T721")}));
    // The first order had nothing wrong with it, yet it must stay unposted, and its 10 must not
    // remain on order.
    EXPECT_FALSE(flag(a, "POSTED"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"), {{"I", item("UND-RUBBER11")}}),
                     onOrder);
}

TEST_F(IPPOPosting, AFailingLastStatementLeavesEveryTableAsItWas)
{
    const QString n = RightJustify(QStringLiteral("T730"), 10);
    orderDoc(QStringLiteral("  T73001"));
    docLine(QStringLiteral("  T73001"), 1, item("BLD-ROLLER-BO"), n);
    po(n, QStringLiteral("P"), 236.00, 35.40, QStringLiteral("  2004"), QStringLiteral("  T73001"), QStringLiteral("O"));
    poLine(n, item("BLD-ROLLER-BO"), 2, 118.00, 17.70);
    // Totals over whole tables instead of single rows, so a change left behind on another order or
    // item would show as well. If the unit were kept, the posted orders, the arrived quantity and
    // the R lines would all differ.
    const auto snapshot = [&] {
        return QVariantList{value(QStringLiteral("SELECT COUNT(*) FROM IP WHERE POSTED = TRUE")),
                            value(QStringLiteral("SELECT SUM(COALESCE(QtyArrived, 0)) FROM IPDet")),
                            value(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE POSTATUS = 'R'")),
                            value(QStringLiteral("SELECT SUM(COALESCE(ONORDER, 0)) FROM ITEM"))};
    };
    const QVariantList before = snapshot();
    TdmIPPostPO c(TdmIPPostPO::Picked, QStringLiteral("BATCH"), QStringLiteral("ADMIN"), ds.path(), true, &newForm(), con);
    c.POList = {n};
    c.Open();
    ASSERT_TRUE(c.Loaded());
    TSQLLines lines;
    // Post only collects the statements of the order in lines; nothing is written until
    // RunPostingSQL runs them as one unit.
    c.POBatch()->Post(lines);
    // Added behind everything the order writes, so the failure comes when all of its own
    // statements have been run and there is the most to undo.
    lines.AddSQL(QStringLiteral("UPDATE PstdGLBatch SET Total = 0 WHERE Batch = 'NONE'"));
    EXPECT_FALSE(RunPostingSQL(lines, *con, *form));
    EXPECT_EQ(form->Log().constLast().Text, QStringLiteral("SQL Failed."));
    EXPECT_EQ(snapshot(), before);
}

// The library's own pick, as the user sees it, and the message of a run.
TEST_F(IPPOPosting, TheOnePurchaseOrderRunPicksFromUnpostedOrdersAndSaysItPosted)
{
    auto sys = zarn::TdmSys::Create(ds.path());
    const QString n = RightJustify(QStringLiteral("T740"), 10);
    po(n, QString(), 120.00, 18.00);
    poLine(n, item("UND-RUBBER11"), 10, 12.00, 1.80);
    // The answers are used in the order the prompts appear: the pick, the confirmation, and the
    // closing message.
    ui::ScopedScriptedPrompter script({QStringLiteral("pick T740"), QStringLiteral("yes"), QStringLiteral("ok")});
    // The empty number makes the library offer its own pick instead of posting a given order.
    EXPECT_TRUE(IPPurchaseOrderPostingEntry(QString(), QStringLiteral("ADMIN"), ds.path(), false, &newForm(), con))
        << errors().toStdString();
    EXPECT_TRUE(flag(n, "POSTED"));
    const QList<ui::PromptRecord> records = script->records();
    ASSERT_FALSE(records.isEmpty());
    // The closing message is the last prompt shown, so it is found at the end of the records.
    EXPECT_EQ(records.constLast().number, 5178);
    EXPECT_EQ(records.constLast().text, message(5178, {306}));
    // The pick as the user meets it: unposted orders only.
    auto pick = picklists::TDocPickBase::Create<TfrmPickPO>(con);
    EXPECT_EQ(pick->windowTitle(), QStringLiteral("Select Purchase Order."));
    const QString dir = qEnvironmentVariable("ZARN_PNG_DIR");
    if (!dir.isEmpty()) {
        pick->show();
        pick->grab().save(QDir(dir).filePath(QStringLiteral("ip-select-purchase-order.png")));
    }
    // The order was posted above, so the pick no longer offers it and cannot select it.
    EXPECT_FALSE(pick->selectKey(n));
}

// ---- quantity adjustments -------------------------------------------------------------

class IPAdjustPosting : public IPPostingFixture {
public:
    // Execute runs only when the batch was read and accepted. A refusal leaves its text in the
    // window's log, where errors finds it.
    bool post(const QString &b)
    {
        TdmIPPostAD c(b, QStringLiteral("ADMIN"), ds.path(), true, &newForm(), con);
        c.Open();
        return c.Loaded() && c.Execute();
    }
    // Activity quantities of the batch for the item, in the order written.
    QList<double> activity(const QString &b, const QString &it)
    {
        db::Query q(con, QStringLiteral("SELECT Qty FROM ItemAct WHERE Batch = :B AND Item = :I ORDER BY %1")
                             .arg(QLatin1String(db::RecNoColumn)));
        q.setParam(QStringLiteral("B"), b);
        q.setParam(QStringLiteral("I"), it);
        q.open();
        QList<double> out;
        for (; !q.eof(); q.next())
            out << q[QStringLiteral("Qty")].asFloat();
        return out;
    }
    // Counts single ledger rows, so a debit with its credit makes 2.
    int glRows(const QString &b) { return count(QStringLiteral("GL"), QStringLiteral("BATCH = :B"), {{"B", b}}); }
};

TEST_F(IPAdjustPosting, TheLayerWalkTable)
{
    const QString tiles = item("TRACK-ALU");
    struct Case {
        const char *name;
        QList<double> layers;      // oldest first
        QList<double> lines;       // quantities in entry order
        int keyLayer = -1;         // the line names this layer (index), -1 none
        QList<double> layersAfter; // by key
        QList<double> activity;
        int glPairs;
    };
    // Removing 7 uses the newest 5 and then 2 of the 4, with an activity and a ledger pair for
    // each layer. In the second row the removal of 2 comes out of the 3 added by the same batch,
    // leaving a layer of 1 and only the activity of 3. In the third, 1.3333 and then 0.6667 make
    // the 2, and 4.3333 stay in the older layer. In the last, the named layer itself grows from 2
    // to 7 and no new layer appears.
    const Case cases[] = {
        {"7 from layers of 5 and 4, newest first", {4, 5}, {-7}, -1, {2}, {-5, -2}, 2},
        {"add 3, remove 2 without layers", {}, {3, -2}, -1, {1}, {3}, 1},
        {"2 from layers of 5 and 1.3333", {5, 1.3333}, {-2}, -1, {4.3333}, {-1.3333, -0.6667}, 2},
        {"5 added to a named layer of 2", {2}, {5}, 0, {7}, {5}, 1},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString b = RightJustify(QStringLiteral("7400%1").arg(++i), 8);
        const QList<int> keys = layers(tiles, c.layers);
        batch(b);
        // The layer's index is turned into the key it got in this round; 0 leaves the choice of
        // layers to the posting.
        for (double q : c.lines)
            adjust(b, tiles, q, c.keyLayer >= 0 ? keys[c.keyLayer] : 0);
        // An assertion ends the whole test, so the rows after a failing one are not run.
        ASSERT_TRUE(post(b)) << errors().toStdString();
        // Compared exactly, not within a tolerance, so the fractions of the third row must come
        // out clean: 5 less 0.6667 has to read as 4.3333. A layer that is used up must be gone,
        // since a leftover row of 0 would lengthen the list.
        EXPECT_EQ(layerQtys(tiles), c.layersAfter);
        EXPECT_EQ(activity(b, tiles), c.activity);
        EXPECT_EQ(glRows(b), 2 * c.glPairs);
        double onHandAfter = 0;
        for (double q : c.layersAfter)
            onHandAfter += q;
        // The item's stock must still equal the sum of its layers after the posting, as it did
        // before.
        EXPECT_DOUBLE_EQ(onHand(tiles), onHandAfter);
        // Batch and lines are gone; the posted batch is recorded as IP.
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :B"), {{"B", b}}), 0);
        EXPECT_EQ(count(QStringLiteral("IPAdjust"), QStringLiteral("BATCH = :B"), {{"B", b}}), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT Source FROM PstdGLBatch WHERE BATCH = :B"), {{"B", b}}).toString(), QStringLiteral("IP"));
        const double debits = number(QStringLiteral("SELECT COALESCE(SUM(DEBIT), 0) FROM GL WHERE BATCH = :B"), {{"B", b}});
        // Whatever the number of pairs, the batch has to balance in the ledger.
        EXPECT_DOUBLE_EQ(debits, number(QStringLiteral("SELECT COALESCE(SUM(CREDIT), 0) FROM GL WHERE BATCH = :B"), {{"B", b}}));
    }
}

TEST_F(IPAdjustPosting, ARefusedBatchWritesNothingTable)
{
    const QString track = item("TRACK-ALU"), product = item("ASPEN-OAT");
    struct Case {
        const char *name;
        QString item;
        QList<double> lines;
        QString refusal;
    };
    // The first row adds up to nothing, but its order matters: 2 less 5 is below zero before the 5
    // are added. The others are refused for the line itself, one for a product raised above zero
    // and one for a quantity of 0.
    const Case cases[] = {
        {"removing 5 before adding 5 with 2 on hand", track, {-5, 5},
         QStringLiteral("This adjustment takes the onhand quantity below zero.")},
        {"a product above zero", product, {1000}, message(6511)},
        {"a zero quantity", track, {0}, message(6201, {302})},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The track's stock is set in every row, also when the line is for the other item, so the
        // layer check at the end holds for all of them.
        layers(track, {2});
        const QString b = RightJustify(QStringLiteral("7410%1").arg(++i), 8);
        batch(b);
        for (double q : c.lines)
            adjust(b, c.item, q);
        EXPECT_FALSE(post(b));
        EXPECT_EQ(errors(), c.refusal);
        // A refused batch stays where it was with its stock untouched, so the user can correct and
        // post it again.
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :B"), {{"B", b}}), 1);
        EXPECT_EQ(layerQtys(track), QList<double>{2});
    }
}

// With stock kept per location the line names its location, and the
// location's stock and layers move with the item's.
TEST_F(IPAdjustPosting, WithStockPerLocationTheLocationsStockMovesToo)
{
    const QString track = item("TRACK-ALU");
    exec(QStringLiteral("UPDATE Sys SET MULTILOC = TRUE"));
    // The demo's default location, used for the layers, for the accepted line and for the check of
    // the location's stock.
    const int loc = value(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE")).toInt();
    layers(track, {4, 5});
    // The layers helper stores no location, so the layers are assigned to this one here.
    exec(QStringLiteral("UPDATE ItemCost SET ItemLoc = :L WHERE Item = :I"), {{"L", loc}, {"I", track}});
    // Stores the line itself because the adjust helper has no location to give; at is the location
    // the line names, and 0 names none.
    const auto line = [&](const QString &b, int at) {
        exec(QStringLiteral("INSERT INTO IPAdjust (BATCH, ITEM, ItemLoc, \"DATE\", \"DESC\", QTY, ACCT, TRANSCODE, USERNAME, StockKey) "
                            "VALUES (:B, :I, :L, :D, 'Count', -7, '01-01-5300', 'A', 'ADMIN', 0)"),
             {{"B", b}, {"I", track}, {"L", at}, {"D", day}});
    };
    batch(QStringLiteral("   74301"));
    line(QStringLiteral("   74301"), 0);
    EXPECT_FALSE(post(QStringLiteral("   74301")));
    // With stock kept per location, a line that names none is refused before anything is written.
    EXPECT_EQ(errors(), message(6105, {516}));
    // The refused batch is still stored, so the second attempt gets a number of its own.
    batch(QStringLiteral("   74302"));
    line(QStringLiteral("   74302"), loc);
    ASSERT_TRUE(post(QStringLiteral("   74302"))) << errors().toStdString();
    EXPECT_DOUBLE_EQ(onHand(track), 2);
    // The location began with the same 9 as the item, so taking 7 must leave 2 in both places.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"), {{"I", track}, {"L", loc}}), 2);
    EXPECT_EQ(layerQtys(track), QList<double>{2});
}

TEST_F(IPAdjustPosting, StockTakenAfterTheBatchWasReadRollsTheWholeBatchBack)
{
    const QString track = item("TRACK-ALU");
    const QList<int> keys = layers(track, {4, 5});
    const QString b = QStringLiteral("   74201");
    batch(b);
    adjust(b, track, -7);
    TdmIPPostAD c(b, QStringLiteral("ADMIN"), ds.path(), true, &newForm(), con);
    c.Open();
    ASSERT_TRUE(c.Loaded());
    // The unit as the controller builds it: the batch's claim first.
    TSQLLines lines;
    // The claim goes in front of the adjustment statements, so that losing the batch to another
    // program stops the unit before any stock is touched.
    c.AdjustBatch()->AddClaimSQL(lines);
    // The statements are worked out now, from layers of 4 and 5, and are not run until after the
    // change below.
    c.AdjustBatch()->Post(lines);
    // Another program takes one from the older layer meanwhile.
    exec(QStringLiteral("UPDATE ItemCost SET Qty = 3 WHERE [Key] = :K"), {{"K", keys[0]}});
    // The plan takes 2 from a layer that it read as 4 and that now holds 3, so the unit fails
    // instead of writing over the other program's change.
    EXPECT_FALSE(RunPostingSQL(lines, *con, *form));
    EXPECT_EQ(form->Log().constLast().Text, QStringLiteral("SQL Failed."));
    // Only the other program's change remains. The newest layer has its 5 back, and the item still
    // shows 9 because that change touched the layer alone.
    EXPECT_EQ(layerQtys(track), (QList<double>{3, 5}));
    EXPECT_DOUBLE_EQ(onHand(track), 9);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :B"), {{"B", b}}), 1);
    // Nothing reached the ledger and the batch is still waiting, so it can be posted again from
    // the new figures.
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :B"), {{"B", b}}), 0);
}

// A batch of many lines on one item reads the item's stock and writes the
// item as often as a batch of few: its stock and month's adjustments move
// by the lines' sum and it keeps the last line's quantity.
TEST_F(IPAdjustPosting, ManyLinesOnOneItemReadAndWriteItsStockAsOftenAsFew)
{
    const QString track = item("TRACK-ALU");
    // The name must be followed by a space, with or without quotes around it, so updates of
    // ItemCost or ItemDet are not counted as writes of the item.
    const QRegularExpression writes(QStringLiteral("^\\s*UPDATE\\s+[\"\\[]?ITEM[\"\\]]?\\s"), QRegularExpression::CaseInsensitiveOption);
    // Matches only a plain read of OnHand from the item table, also when it is spread over several
    // lines or is part of a longer statement.
    const QRegularExpression reads(QStringLiteral("\\bSELECT\\s+OnHand\\s+FROM\\s+[\"\\[]?ITEM[\"\\]]?\\s"),
                                   QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::map<int, std::pair<int, int>> asked; // lines: reads, writes
    // An odd and an even count, so the lines add up to 1 in one round and to 0 in the other.
    for (const int lines : {5, 50}) {
        SCOPED_TRACE(lines);
        layers(track, {2});
        const db::Params i{{"I", track}};
        // The month's adjustments carry over from the round before, so the check compares the
        // difference and not the total.
        const double month = number(QStringLiteral("SELECT COALESCE(MTD_Adj, 0) FROM ITEM WHERE ITEM = :I"), i);
        const QString b = RightJustify(QStringLiteral("745%1").arg(lines), 8);
        batch(b);
        // Adding comes first and the two alternate, so the stock moves between 2 and 3 and no line
        // is refused for going below zero.
        for (int n = 0; n < lines; ++n)
            adjust(b, track, n % 2 ? -1.0 : 1.0);
        auto &[read, written] = asked[lines];
        const auto watch = [&](const QString &sql) {
            read += reads.match(sql).hasMatch() ? 1 : 0;
            written += writes.match(sql).hasMatch() ? 1 : 0;
        };
        TdmIPPostAD controller(b, QStringLiteral("ADMIN"), ds.path(), true, &newForm(), con);
        // The controller may work through a connection other than the test's. Both are watched
        // then, or its statements would be missed.
        db::Connection *own = dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get();
        con->watchStatements(watch);
        if (own != con.get())
            own->watchStatements(watch);
        controller.Open();
        const bool posted = controller.Loaded() && controller.Execute();
        // The watcher refers to variables of this round, so it is removed before the assertion can
        // leave the loop. It also keeps the queries of the checks below out of the counts.
        con->watchStatements({});
        own->watchStatements({});
        ASSERT_TRUE(posted) << errors().toStdString();
        const double sum = lines % 2;
        EXPECT_DOUBLE_EQ(onHand(track), 2 + sum);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT COALESCE(MTD_Adj, 0) FROM ITEM WHERE ITEM = :I"), i) - month, sum);
        // The last of 5 lines adds 1 and the last of 50 removes 1, so the item keeps the final
        // line's quantity and not the sum.
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ADJQty FROM ITEM WHERE ITEM = :I"), i), lines % 2 ? 1.0 : -1.0);
        EXPECT_EQ(count(QStringLiteral("IPAdjust"), QStringLiteral("BATCH = :B"), {{"B", b}}), 0);
    }
    // Without at least one read, the comparison that follows would also hold if the pattern had
    // matched nothing at all.
    EXPECT_GE(asked[5].first, 1);
    EXPECT_EQ(asked[50].first, asked[5].first);
    EXPECT_EQ(asked[5].second, 1);
    // Ten times the lines may not cost a single further read or write of the item.
    EXPECT_EQ(asked[50].second, asked[5].second);
}

// What each line leaves on hand is checked again as the batch is written,
// at every line and not only at the end: with 2 on hand and one taken by
// another program meanwhile, taking 2 before adding 5 stops the batch
// (though it adds 3 in all), adding first posts.
TEST_F(IPAdjustPosting, StockTakenMeanwhileIsCheckedAtEveryLineNotOnlyAtTheEnd)
{
    const QString track = item("TRACK-ALU");
    struct Case {
        const char *name;
        QList<double> lines;
        bool posts;
        double onHandAfter;
    };
    // With 1 on hand when the batch is written, taking 2 first gives -1 and stops it, although the
    // end would be 4. Adding 5 first gives 6, and taking 2 then leaves 4.
    const Case cases[] = {
        {"take 2, then add 5", {-2, 5}, false, 1},
        {"add 5, then take 2", {5, -2}, true, 4},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        layers(track, {2});
        const QString b = RightJustify(QStringLiteral("7460%1").arg(++n), 8);
        batch(b);
        for (double q : c.lines)
            adjust(b, track, q);
        TdmIPPostAD controller(b, QStringLiteral("ADMIN"), ds.path(), true, &newForm(), con);
        controller.Open();
        ASSERT_TRUE(controller.Loaded());
        // The unit as the controller builds it: the batch's claim first.
        TSQLLines lines;
        controller.AdjustBatch()->AddClaimSQL(lines);
        // Built while 2 are on hand, so both rows pass the checks made at this stage, and only
        // those made during writing can tell them apart.
        controller.AdjustBatch()->Post(lines);
        // Lowers the item's stock alone and leaves the layer at 2, so it is the on hand check that
        // has to notice.
        exec(QStringLiteral("UPDATE ITEM SET ONHAND = 1 WHERE ITEM = :I"), {{"I", track}});
        EXPECT_EQ(RunPostingSQL(lines, *con, *form), c.posts);
        // The stopped batch leaves the 1 that the other program left, not the 2 that the batch had
        // read.
        EXPECT_DOUBLE_EQ(onHand(track), c.onHandAfter);
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :B"), {{"B", b}}), c.posts ? 0 : 1);
        if (!c.posts) {
            EXPECT_EQ(form->Log().constLast().Text, QStringLiteral("SQL Failed."));
        }
    }
}

TEST_F(IPAdjustPosting, TheWindowShowsEveryLinesStatusWhole)
{
    const QString track = item("TRACK-ALU");
    // The stock of 4 covers the removal, so all three lines post and each has a status to show.
    layers(track, {4});
    const QString b = RightJustify(QStringLiteral("74500"), 8);
    batch(b);
    adjust(b, track, 3);
    adjust(b, track, -2);
    adjust(b, track, 1.5);
    ASSERT_TRUE(post(b)) << errors().toStdString();
    QStringList shown;
    // The window logs other statuses too; only the two kinds written for a line are compared, in
    // the order they were logged.
    for (const QString &text : log(TLine::Status))
        if (text.startsWith(QLatin1String("Making Adjustment")) || text.startsWith(QLatin1String("Adding Activity")))
            shown << text;
    // The two additions show an adjustment and an activity each. The removal of 2 shows only its
    // adjustment, as it comes out of the 3 just added by the same batch. Quantities carry two
    // decimals and the item is shown without its padding.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Making Adjustment : Count for : 3.00 on Item # : TRACK-ALU."),
                                  QStringLiteral("Adding Activity for Item # : TRACK-ALU of : 3.00."),
                                  QStringLiteral("Making Adjustment : Count for : -2.00 on Item # : TRACK-ALU."),
                                  QStringLiteral("Making Adjustment : Count for : 1.50 on Item # : TRACK-ALU."),
                                  QStringLiteral("Adding Activity for Item # : TRACK-ALU of : 1.50.")}));
}

TEST_F(IPAdjustPosting, TheDemoBatchPostsThroughItsEntryAndSaysSo)
{
    auto sys = zarn::TdmSys::Create(ds.path());
    const tools::DemoIPPostingKeys keys = tools::FindDemoIPPosting(*sys);
    ASSERT_FALSE(keys.batch.isEmpty());
    const QString tiles = item("TILE-CHAR50");
    // The figures below rest on the demo holding these tiles in two layers, so a change of the
    // demo data is reported here and not as a wrong posting.
    ASSERT_EQ(layerQtys(tiles).size(), 2);
    const double before = onHand(tiles);
    // An empty batch: the library offers the IP batches.
    ui::ScopedScriptedPrompter script({QStringLiteral("pick ") + keys.batch.trimmed(), QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(IPAdjustmentPostingEntry(QString(), QStringLiteral("ADMIN"), ds.path(), &newForm(), con)) << errors().toStdString();
    EXPECT_DOUBLE_EQ(onHand(tiles), before - 35);
    EXPECT_EQ(layerQtys(tiles), QList<double>{5});
    EXPECT_EQ(script->records().constLast().text, message(5092, {14124}));
    // The removal reaches into both layers, and each gives one debit and one credit.
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :B"), {{"B", keys.batch}}), 4);
}

TEST(IPAdjustTables, AnOlderDatasetGainsTheAdjustmentTablesOnUpgrade)
{
    test::ShopDataset ds;
    auto con = ds.connect();
    // Dropping both tables leaves the dataset as one that was made before they existed.
    for (const char *t : {"IPAdjust", "IPAdjustV"})
        con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QLatin1String(t))), QLatin1String(t));
    // The upgrade runs in a transaction of its own and is committed before the tables are looked
    // for.
    db::Transaction tx(*con);
    const QStringList changes = db::SchemaRegistry::instance().upgrade(*con);
    tx.commit();
    for (const char *t : {"IPAdjust", "IPAdjustV"}) {
        EXPECT_TRUE(con->tableExists(QLatin1String(t))) << t;
        // The upgrade must also report what it did, and the names are compared without regard to
        // case.
        EXPECT_TRUE(changes.filter(QLatin1String(t), Qt::CaseInsensitive).size() > 0) << changes.join(QLatin1Char('|')).toStdString();
    }
    // A line written after the upgrade is ordered by the database.
    con->execute(QStringLiteral("INSERT INTO IPAdjust (BATCH, ITEM, QTY) VALUES ('       1', 'X', 1)"));
    // Neither insert gives a ListOrder, so the rising values have to come from the database.
    con->execute(QStringLiteral("INSERT INTO IPAdjust (BATCH, ITEM, QTY) VALUES ('       1', 'Y', 1)"));
    EXPECT_LT(con->scalar(QStringLiteral("SELECT ListOrder FROM IPAdjust WHERE ITEM = 'X'")).toInt(),
              con->scalar(QStringLiteral("SELECT ListOrder FROM IPAdjust WHERE ITEM = 'Y'")).toInt());
}

// ---- value adjustments ----------------------------------------------------------------

class IPValuePosting : public IPPostingFixture {
public:
    // The answers of a run that posts are two messages to accept with the question between them. A
    // run that stops early shows fewer prompts, and its test passes a shorter list.
    bool post(const QStringList &answers = {QStringLiteral("ok"), QStringLiteral("yes"), QStringLiteral("ok")})
    {
        ui::ScopedScriptedPrompter script(answers);
        const bool r = IPPostValueAdjustmentEntry(QStringLiteral("ADMIN"), ds.path(), &newForm(), con);
        // Copied while the prompter still exists, as it ends with this call and the tests look at
        // the prompts afterwards.
        records = script->records();
        return r;
    }
    // Picks the highest batch with this description, so it means the run just made and should be
    // read before another one follows.
    QString lastBatch() { return value(QStringLiteral("SELECT MAX(BATCH) FROM PstdGLBatch WHERE \"Desc\" = 'Value Adjustment'")).toString(); }
    // Sums one side of one account within the batch. Account is bound, but the column is pasted
    // into the SQL and must be a fixed name.
    double gl(const QString &b, const char *acct, const char *column)
    {
        return number(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM GL WHERE BATCH = :B AND ACCT = :A").arg(QLatin1String(column)),
                      {{"B", b}, {"A", QLatin1String(acct)}});
    }
    // Initialised after the base class, so the dataset is there to be opened, and destroyed before
    // it.
    std::unique_ptr<zarn::TdmSys> sys = zarn::TdmSys::Create(ds.path());
    QList<ui::PromptRecord> records;
};

TEST_F(IPValuePosting, ARollOf30Raised125IsRevaluedInTheLedger)
{
    const QString roll = item("R-ASPEN-01");
    // The cost before posting, since the check is on the rise and not on a fixed demo price.
    const double cost = number(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{"I", roll}});
    valueLine({{"Item", roll}, {"Cost", m(1.25)}, {"BuffCost", m(1.30)}});
    ASSERT_TRUE(post()) << errors().toStdString();
    const QString b = lastBatch();
    // 30 on the roll at 1.25 more each is 37.50, a debit to stock and a credit to the line's
    // account. The 1.30 given as BuffCost does not enter the ledger.
    EXPECT_DOUBLE_EQ(gl(b, "01-01-1300", "DEBIT"), 37.50);
    EXPECT_DOUBLE_EQ(gl(b, "01-01-5300", "CREDIT"), 37.50);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{"I", roll}}), cost + 1.25);
    EXPECT_EQ(count(QStringLiteral("ItemAct"), QStringLiteral("ITEM = :I AND TRANSCODE = 'V' AND BATCH = :B"), {{"I", roll}, {"B", b}}), 1);
    // Only the value changed, so the activity moves a quantity of 0 and keeps the 30 that were
    // revalued in QtyChanged.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Qty FROM ItemAct WHERE ITEM = :I AND BATCH = :B"), {{"I", roll}, {"B", b}}), 0);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT QtyChanged FROM ItemAct WHERE ITEM = :I AND BATCH = :B"), {{"I", roll}, {"B", b}}), 30);
    EXPECT_EQ(count(QStringLiteral("IPAdjustV")), 0);
    EXPECT_EQ(records.constLast().text, message(5092, {14157}));
    // The question names the period the adjustments go to as a period.
    const QString period = value(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString().trimmed();
    bool asked = false;
    for (const ui::PromptRecord &r : records)
        if (r.number == 5210) {
            asked = true;
            EXPECT_TRUE(r.text.endsWith(QStringLiteral(": 1 lines, period %1?").arg(period))) << qPrintable(r.text);
        }
    // The loop above checks the text only where it meets the question, so this makes sure that it
    // was asked at all.
    EXPECT_TRUE(asked);
}

// With no adjustment waiting the run says there is nothing to post instead
// of asking to post 0 lines, and writes nothing.
TEST_F(IPValuePosting, NothingWaitingSaysThereIsNothingToPost)
{
    exec(QStringLiteral("DELETE FROM IPAdjustV"));
    const int batches = count(QStringLiteral("PstdGLBatch"));
    // There is no yes in the script, because the run must end before it reaches a question.
    EXPECT_FALSE(post({QStringLiteral("ok"), QStringLiteral("ok")}));
    QList<int> numbers;
    for (const ui::PromptRecord &r : records)
        numbers << r.number;
    EXPECT_TRUE(numbers.contains(6226)) << numbers.size();
    // The count of posted batches below shows that no empty batch was recorded either.
    EXPECT_FALSE(numbers.contains(5210));
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch")), batches);
}

TEST_F(IPValuePosting, AZeroLengthAdjustmentChangesTheCostWithoutLedgerLines)
{
    const QString roll = item("R-TASMAN-01");
    // Both stock figures are cleared, so the roll has no length that could be revalued.
    exec(QStringLiteral("UPDATE ITEM SET ONHAND = 0 WHERE ITEM = :I"), {{"I", roll}});
    exec(QStringLiteral("UPDATE ItemDet SET Onhand = 0 WHERE Item = :I"), {{"I", roll}});
    valueLine({{"Item", roll}, {"Cost", m(-0.50)}, {"ZeroAdj", true}, {"TransCode", QStringLiteral("V")}});
    ASSERT_TRUE(post()) << errors().toStdString();
    // A change of 0.50 on a length of 0 is worth nothing, so the ledger gets no rows, but the
    // change of cost is still recorded as an activity.
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :B"), {{"B", lastBatch()}}), 0);
    EXPECT_EQ(count(QStringLiteral("ItemAct"), QStringLiteral("ITEM = :I AND TRANSCODE = 'V'"), {{"I", roll}}), 1);
}

TEST_F(IPValuePosting, SplittingTwelveOffARollMakesTheNextRollNumber)
{
    const QString roll = item("R-ASPEN-01");
    // Read before posting, because the new roll takes its number from this counter.
    const double next = number(QStringLiteral("SELECT COALESCE(IPSUBGRPNO, 0) FROM Sys"));
    valueLine({{"Item", roll}, {"Cost", m(0.40)}, {"Qty", m(-12)}, {"MakeNew", true}});
    ASSERT_TRUE(post()) << errors().toStdString();
    // The new key is an R and the counter, padded to the item width: a counter of 1042 would give
    // R1042 behind ten spaces.
    const QString made = RightJustify(QStringLiteral("R") + QString::number(qint64(next)), 15);
    ASSERT_EQ(count(QStringLiteral("ITEM"), QStringLiteral("ITEM = :I"), {{"I", made}}), 1) << made.toStdString();
    EXPECT_TRUE(value(QStringLiteral("SELECT \"DESC\" FROM ITEM WHERE ITEM = :I"), {{"I", made}}).toString().endsWith(
        QStringLiteral(" (R-ASPEN-01)")));
    // The 12 leave the old roll of 30 and arrive on the new one, and 18 and 12 still make 30.
    EXPECT_DOUBLE_EQ(onHand(roll), 18);
    EXPECT_DOUBLE_EQ(onHand(made), 12);
    // The move is written as two quantity activities, -12 on the old roll and 12 on the new, which
    // cancel each other out.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Qty) FROM ItemAct WHERE ITEM = :I AND TRANSCODE = 'A'"), {{"I", roll}}), -12);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Qty) FROM ItemAct WHERE ITEM = :I AND TRANSCODE = 'A'"), {{"I", made}}), 12);
    // Only the part split off is revalued: 12 at 0.40 is 4.80, where the whole roll would have
    // given 12.00.
    EXPECT_DOUBLE_EQ(gl(lastBatch(), "01-01-1300", "DEBIT"), 4.80);
}

TEST_F(IPValuePosting, WhatIsRefusedTable)
{
    struct Case {
        const char *name;
        QVariantMap line;
        QString refusal;
    };
    const Case cases[] = {
        {"a sample", {{"Item", item("Z-ASPEN-OAT")}, {"Cost", m(1)}}, QStringLiteral("Wrong Item type for a Value Adjustment.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A refused line stays in the table, so it is removed before the next row, or two would be
        // waiting.
        exec(QStringLiteral("DELETE FROM IPAdjustV"));
        valueLine(c.line);
        // The refusal comes after the question was answered, and no closing message follows, so
        // two answers are enough.
        EXPECT_FALSE(post({QStringLiteral("ok"), QStringLiteral("yes")}));
        EXPECT_EQ(errors(), c.refusal);
        EXPECT_EQ(count(QStringLiteral("IPAdjustV")), 1);
    }
}

// The demo's waiting raise of the Tasman roll, as the program's command
// posts it: 25.5 m revalued by 1.25.
TEST(IPValueDemo, TheDemoRollRaiseIsRevaluedAtItsOnHand)
{
    test::ShopDataset ds;
    auto con = ds.connect();
    auto sys = zarn::TdmSys::Create(ds.path());
    const QString roll = item("R-TASMAN-01");
    // This test does without the fixture, whose constructor deletes the waiting adjustments,
    // because the one stored with the demo is what it posts.
    ASSERT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjustV WHERE Item = :I"), {{QStringLiteral("I"), roll}}).toInt(), 1);
    const double cost = con->scalar(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toDouble();
    TfrmPostingCommon form;
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("yes"), QStringLiteral("ok")});
    ASSERT_TRUE(IPPostValueAdjustmentEntry(QStringLiteral("ADMIN"), ds.path(), &form, con));
    const QString b = con->scalar(QStringLiteral("SELECT MAX(BATCH) FROM PstdGLBatch WHERE \"Desc\" = 'Value Adjustment'")).toString();
    // 25.5 times 1.25 is 31.875, which the ledger holds in whole cents as 31.88.
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT SUM(DEBIT) FROM GL WHERE BATCH = :B AND ACCT = '01-01-1300'"),
                                 {{QStringLiteral("B"), b}})
                         .toDouble(),
                     31.88);
    // The cost rises by the full 1.25 a metre; the rounding to cents applies to the ledger amount
    // only.
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), roll}}).toDouble(),
                     cost + 1.25);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjustV")).toInt(), 0);
}

} // namespace
} // namespace zarn::posting::iptest
