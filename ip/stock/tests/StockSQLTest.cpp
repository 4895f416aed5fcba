// The statements of a stock movement run on a demo shop, on the backend the
// test run names.
#include "zarn/ip/StockSQL.h"

#include "zarn/db/Errors.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

namespace zarn::ip {
namespace {

const QString kRoll = QStringLiteral("     R-ASPEN-01");
const QDate kDay(2026, 5, 14);

Money q(double v)
{
    return Money::fromDouble(v);
}

// Every test gets a demo shop of its own, since the test framework makes a new fixture object each
// time. The roll starts with 30 at item level and 4 at location 2, and the tests work from these
// two figures.
class StockStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = ds.connect();
        con->execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:K, 2, 4)"), {{QStringLiteral("K"), kRoll}});
    }
    // The column name is pasted into the SQL, so pass only a fixed name. A NULL reads as 0 here,
    // so a test that cares about the difference must ask isNull itself.
    double itemValue(const char *column)
    {
        return con->scalar(QStringLiteral("SELECT %1 FROM ITEM WHERE ITEM = :K").arg(QLatin1String(column)),
                           {{QStringLiteral("K"), kRoll}})
            .toDouble();
    }
    double detailOnHand()
    {
        return con->scalar(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :K AND ItemLoc = 2"), {{QStringLiteral("K"), kRoll}})
            .toDouble();
    }
    // Counts statements, not mentions: one that names the table twice counts once. It looks at the
    // SQL text only, so nothing needs to run.
    static int statementsOn(const TSQLLines &lines, const char *table)
    {
        int n = 0;
        for (int i = 0; i < lines.Count(); ++i)
            if (lines.Line(i).Text().contains(QLatin1String(table), Qt::CaseInsensitive))
                ++n;
        return n;
    }
    test::ShopDataset ds;
    db::ConnectionPtr con;
};

// Builds each kind of movement three ways and compares only the number of statements; none of them
// is run. Stock per location must double the list, with one ItemDet statement for each statement
// on the item.
TEST_F(StockStatements, WithoutStockPerLocationNoFormWritesTheLocationRowEvenWithALocationKnown)
{
    struct Case {
        const char *form;
        std::function<void(TSQLLines &, const TStockPlace &)> build;
        // Statements for the item alone. A receipt has 6, so with a location it comes to 12, of
        // which 6 name ItemDet.
        int perItem;
    };
    const Case cases[] = {
        {"R", [](TSQLLines &l, const TStockPlace &p) { AddReceiptSQL(l, p, q(2.5), QStringLiteral("   P1"), kDay); }, 6},
        {"I", [](TSQLLines &l, const TStockPlace &p) { AddIssueSQL(l, p, q(1)); }, 1},
        {"G", [](TSQLLines &l, const TStockPlace &p) { AddGuardedIssueSQL(l, p, q(1)); }, 1},
        {"bin", [](TSQLLines &l, const TStockPlace &p) { AddBinLocationSQL(l, p, QStringLiteral("B1")); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        TSQLLines off, on;
        c.build(off, TStockPlace{kRoll, 2, false});
        c.build(on, TStockPlace{kRoll, 2, true});
        EXPECT_EQ(statementsOn(off, "ItemDet"), 0);
        EXPECT_EQ(off.Count(), c.perItem);
        EXPECT_EQ(statementsOn(on, "ItemDet"), c.perItem);
        EXPECT_EQ(on.Count(), 2 * c.perItem);
        // Location 0 names no location.
        TSQLLines none;
        c.build(none, TStockPlace{kRoll, 0, true});
        EXPECT_EQ(statementsOn(none, "ItemDet"), 0);
    }
    TSQLLines order;
    AddOnOrderSQL(order, kRoll, q(3));
    EXPECT_EQ(statementsOn(order, "ItemDet"), 0);
}

TEST_F(StockStatements, AReceiptOnANullOnHandCountsItAsZeroAndRoundsToTwoDecimals)
{
    // NULL plus a number is NULL in SQL, so unless the statements turn it into 0 first, the
    // receipt would vanish.
    con->execute(QStringLiteral("UPDATE ITEM SET ONHAND = NULL, MTD_RCPTS = NULL WHERE ITEM = :K"), {{QStringLiteral("K"), kRoll}});
    con->execute(QStringLiteral("UPDATE ItemDet SET Onhand = NULL WHERE Item = :K"), {{QStringLiteral("K"), kRoll}});
    TSQLLines lines;
    AddReceiptSQL(lines, TStockPlace{kRoll, 2, true}, q(2.5), QStringLiteral("    P1"), kDay);
    // Raw amounts count ten-thousandths, so 1234 is 0.1234. The NULL counts as 0: 0 + 2.5 = 2.5,
    // then 2.6234, stored as 2.62. This receipt names no location, so the location's row stays at
    // 2.5.
    AddReceiptSQL(lines, TStockPlace{kRoll, 0, false}, Money::fromRaw(1234), QStringLiteral("    P1"), kDay);
    sqlstatements::RunSQLLines(lines, *con);
    EXPECT_DOUBLE_EQ(itemValue("ONHAND"), 2.62); // 2.5, then 2.5 + 0.1234 rounded
    EXPECT_DOUBLE_EQ(itemValue("MTD_RCPTS"), 2.62);
    EXPECT_DOUBLE_EQ(detailOnHand(), 2.5);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT INDATE FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), kRoll}}).toDate(), kDay);

    TSQLLines issue;
    AddIssueSQL(issue, TStockPlace{kRoll, 2, true}, q(0.5));
    AddOnOrderSQL(issue, kRoll, q(1), true);
    sqlstatements::RunSQLLines(issue, *con);
    EXPECT_DOUBLE_EQ(itemValue("ONHAND"), 2.12);
    EXPECT_DOUBLE_EQ(detailOnHand(), 2.0);
    EXPECT_DOUBLE_EQ(itemValue("ONORDER"), 1.0);
}

TEST_F(StockStatements, AGuardedIssueOfMoreThanTheStockChangesNoRowAndFailsTheList)
{
    ASSERT_DOUBLE_EQ(itemValue("ONHAND"), 30.0);
    TSQLLines lines;
    AddGuardedIssueSQL(lines, TStockPlace{kRoll, 0, false}, q(31));
    // The guard is part of the statement: 31 asked of 30 matches no row, and RunSQLLines turns
    // that into an error instead of passing over it.
    EXPECT_THROW(sqlstatements::RunSQLLines(lines, *con), db::DbError);
    EXPECT_DOUBLE_EQ(itemValue("ONHAND"), 30.0);

    TSQLLines exact;
    // Taking exactly what is there is allowed. The 4 empties the location, whose row stays at 0,
    // and the item goes from 30 to 26.
    AddGuardedIssueSQL(exact, TStockPlace{kRoll, 2, true}, q(4));
    sqlstatements::RunSQLLines(exact, *con);
    EXPECT_DOUBLE_EQ(itemValue("ONHAND"), 26.0);
    EXPECT_DOUBLE_EQ(detailOnHand(), 0.0);
}

// An apostrophe ends a text in SQL, so each one has to be doubled or bound. Bin, movement text and
// order number go through three different builders, and all of them run in one list.
TEST_F(StockStatements, TextsWithQuotesAreStoredAsTyped)
{
    const QString bin = QStringLiteral("O'Brien's");
    TSQLLines lines;
    AddBinLocationSQL(lines, TStockPlace{kRoll, 2, true}, bin);
    TStockMovement m;
    m.Place = TStockPlace{kRoll, 2, true};
    m.Date = kDay;
    m.Qty = q(2);
    m.TransCode = QStringLiteral("R");
    // The two leading blanks of the order number must be gone in the stored text, which reads
    // O'B-1 right after the colon and its blank.
    m.Desc = ReceiptMovementText(QStringLiteral("  O'B-1"));
    m.Cost = q(78.5);
    m.UserName = QStringLiteral("ADMIN");
    m.Batch = QStringLiteral("     9");
    AddMovementSQL(lines, m);
    TReceiptLog r;
    // The place says stock per location but names location 0, which stands for none, so ItemLoc
    // must be NULL and not 0.
    r.Place = TStockPlace{kRoll, 0, true};
    r.PONumber = QStringLiteral("O'B-1");
    r.Qty = q(2);
    r.Date = kDay;
    AddReceiptLogSQL(lines, r);
    sqlstatements::RunSQLLines(lines, *con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT BinLocation FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), kRoll}}).toString(), bin);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT BinLocation FROM ItemDet WHERE Item = :K AND ItemLoc = 2"), {{QStringLiteral("K"), kRoll}})
                  .toString(),
              bin);
    const QVariantList act = con->row(QStringLiteral("SELECT \"DESC\", ItemLoc, TRANSCODE FROM ItemAct WHERE Batch = '     9'"));
    ASSERT_EQ(act.size(), 3);
    EXPECT_EQ(act[0].toString(), QStringLiteral("Rcpt on P.O. # : O'B-1"));
    EXPECT_EQ(act[1].toInt(), 2);
    const QVariantList log = con->row(QStringLiteral("SELECT PONumber, ItemLoc FROM Receipted WHERE PONumber = :P"),
                                      {{QStringLiteral("P"), QStringLiteral("O'B-1")}});
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].isNull()); // no location named: the column is left out
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Receipted FROM Receipted WHERE PONumber = :P"), {{QStringLiteral("P"), QStringLiteral("O'B-1")}})
                  .toDate(),
              kDay)
        << "the receipt keeps its day";
    // No day named: the receipt is dated today.
    TSQLLines undated;
    // A new order number keeps the query below from finding the first receipt. An invalid QDate is
    // how a caller leaves the day open.
    r.PONumber = QStringLiteral("O'B-2");
    r.Date = QDate();
    AddReceiptLogSQL(undated, r);
    sqlstatements::RunSQLLines(undated, *con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Receipted FROM Receipted WHERE PONumber = :P"),
                          {{QStringLiteral("P"), QStringLiteral("O'B-2")}})
                  .toDate(),
              QDate::currentDate());
}

// A movement's history line keeps any location it names, whether or not
// the dataset keeps stock per location, and its quantity and cost as given.
TEST_F(StockStatements, AMovementsHistoryLineKeepsTheLocationItNamesAndItsAmountsAsGiven)
{
    const struct Case {
        const char *name;
        TStockPlace place;
        QVariant itemLoc; // invalid: left out
    } cases[] = {
        {"per location", {kRoll, 2, true}, 2},
        {"no location named", {kRoll, 0, true}, QVariant()},
        {"a location named without stock per location", {kRoll, 3, false}, 3},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A batch number of its own for each case, so the query finds just this case's line in the
        // shared table.
        const QString batch = QString::number(++n).rightJustified(8);
        TStockMovement m;
        m.Place = c.place;
        m.Date = kDay;
        // This is -1.2345 in ten-thousandths. The history keeps the sign and all four decimals,
        // while the stock figures and cost layers in these tests are rounded to two.
        m.Qty = Money::fromRaw(-12345);
        m.TransCode = QStringLiteral("R");
        m.Desc = QStringLiteral("Moved");
        m.Cost = Money::fromRaw(785049);
        m.UserName = QStringLiteral("ADMIN");
        m.Batch = batch;
        TSQLLines lines;
        AddMovementSQL(lines, m);
        sqlstatements::RunSQLLines(lines, *con);
        const QVariantList act = con->row(QStringLiteral("SELECT Item, ItemLoc, Qty, Cost, \"Date\", OldCost, QtyChanged FROM ItemAct "
                                                         "WHERE Batch = :B"),
                                          {{QStringLiteral("B"), batch}});
        ASSERT_EQ(act.size(), 7);
        EXPECT_EQ(act[0].toString(), kRoll);
        EXPECT_EQ(act[1].isNull(), !c.itemLoc.isValid());
        if (c.itemLoc.isValid()) {
            EXPECT_EQ(act[1].toInt(), c.itemLoc.toInt());
        }
        EXPECT_DOUBLE_EQ(act[2].toDouble(), -1.2345);
        EXPECT_DOUBLE_EQ(act[3].toDouble(), 78.5049);
        EXPECT_EQ(act[4].toDate(), kDay);
        EXPECT_TRUE(act[5].isNull());
        EXPECT_TRUE(act[6].isNull());
    }
}

// The statements run in the order they are added, and later ones build on earlier ones: the cut
// must exist before its quantity is changed, and must have moved to parent 8 before the change of
// item looks for it there.
TEST_F(StockStatements, CostLayersLocationRowsAndCutsAreWritten)
{
    TSQLLines lines;
    AddLocationRowSQL(lines, kRoll, 3);
    TCostLayer layer;
    layer.Place = TStockPlace{kRoll, 3, true};
    layer.Date = kDay;
    // 78.5049, and the quantity below is 1.2345. A cost layer rounds both to two decimals, 78.50
    // and 1.23.
    layer.UnitCost = Money::fromRaw(785049);
    layer.UnitBuff = q(80);
    layer.Qty = Money::fromRaw(12345);
    layer.IPDetID = 41;
    AddCostLayerSQL(lines, layer);
    TItemCut cut;
    cut.Type = QStringLiteral("O");
    cut.Number = QStringLiteral("   90001");
    cut.ParentRec = 7;
    cut.Item = kRoll;
    cut.Quantity = q(4);
    cut.CutID = 501;
    AddCutInsertSQL(lines, cut);
    AddCutQuantitySQL(lines, 501, q(3.5));
    AddCutMoveSQL(lines, 501, 8);
    // Changes the item on the cuts of this document number, type and parent 8. With the parent
    // still 7 it would match nothing, and the cut would stay with the Aspen roll.
    AddCutsToItemSQL(lines, QStringLiteral("    R-TASMAN-01"), cut.Number, cut.Type, 8);
    sqlstatements::RunSQLLines(lines, *con);
    const QVariantList stored = con->row(QStringLiteral("SELECT UnitCost, Qty, ItemLoc, IPDetID FROM ItemCost WHERE IPDetID = 41"));
    ASSERT_EQ(stored.size(), 4);
    EXPECT_DOUBLE_EQ(stored[0].toDouble(), 78.5);
    EXPECT_DOUBLE_EQ(stored[1].toDouble(), 1.23);
    EXPECT_EQ(stored[2].toInt(), 3);
    const QVariantList c = con->row(QStringLiteral("SELECT Item, Quantity, ParentRec FROM ItemCuts WHERE CutID = 501"));
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].toString().trimmed(), QStringLiteral("R-TASMAN-01"));
    EXPECT_DOUBLE_EQ(c[1].toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(c[2].toDouble(), 8.0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = :K AND ItemLoc = 3"), {{QStringLiteral("K"), kRoll}})
                  .toInt(),
              1);
}

} // namespace
} // namespace zarn::ip
