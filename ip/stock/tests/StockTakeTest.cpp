// The stock take worked through its form's widgets, its variance report and
// the stock clean-up.
#include "StockFixture.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/IPCount.h"
#include "zarn/ip/StockCleanUp.h"
#include "zarn/ip/StockTake.h"
#include "zarn/ip/StockUpdate.h"
#include "zarn/ip/VarianceRpt.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/QueryPlan.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <optional>

namespace zarn::iptest {
namespace {

// Two traces of a count are checked throughout: its line in IPAdjust, and its mark, which is the
// batch number in IPBatch of the item or, for a located row, of its ItemDet row.
class StockTake : public StockFixture {
protected:
    QList<int> shownNumbers() const
    {
        QList<int> n;
        for (const auto &r : prompts->records())
            n << r.number;
        return n;
    }
    // Empty when the column is NULL and also when there is no such item, so an empty answer alone
    // does not prove that the item exists.
    QString markOf(const QString &item)
    {
        return con().scalar(QStringLiteral("SELECT IPBatch FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), item}}).toString();
    }
    // Types the count of the roll's row and presses Set.
    static void count(ip::TfrmPhysicalCount &f, const char *typed)
    {
        // A failed ASSERT leaves this function only, not the test that called it; nothing is then
        // typed or set.
        ASSERT_TRUE(f.Take().List().locate(QStringLiteral("Item"), {kAspenRoll}));
        f.edNewQty->setText(QLatin1String(typed));
        f.bbnSet->click();
    }
};

// Each count is compared with the 30 on hand. 30 writes nothing, 27 writes one line of -3 and
// marks the item, 30 again takes both away, and -1 is refused with message 6503 and writes
// nothing.
TEST_F(StockTake, CountsSetFromTheFormWriteAndTakeBackLinesAndMarks)
{
    // "NEW" makes the form open a batch header of type PC at once, before anything is counted;
    // Batch() gives the number it got.
    ip::TfrmPhysicalCount f(QStringLiteral("NEW"), QStringLiteral("ADMIN"));
    const QString batch = f.Batch();
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT BATCHTYPE FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toString(),
              QStringLiteral("PC"));
    ASSERT_TRUE(f.Take().List().locate(QStringLiteral("Item"), {kAspenRoll}));
    EXPECT_EQ(f.edNewQty->text(), QStringLiteral("30.00")); // moving to the row shows its count
    EXPECT_FALSE(f.bbnAdjust->isEnabled());

    count(f, "30");
    EXPECT_EQ(linesOf(batch), 0);
    EXPECT_TRUE(markOf(kAspenRoll).isEmpty());

    count(f, "27");
    EXPECT_EQ(linesOf(batch), 1);
    const QVariantList line = con().row(QStringLiteral("SELECT QTY, \"DESC\", TRANSCODE FROM IPAdjust WHERE BATCH = :B"),
                                        {{QStringLiteral("B"), batch}});
    EXPECT_DOUBLE_EQ(line.value(0).toDouble(), -3.0);
    EXPECT_EQ(line.value(1).toString(), QStringLiteral("Shrinkage"));
    EXPECT_EQ(markOf(kAspenRoll), batch);
    EXPECT_TRUE(f.bbnVariation->isEnabled());
    EXPECT_EQ(f.edNewQty->text(), QStringLiteral("27.00"));

    count(f, "30");
    EXPECT_EQ(linesOf(batch), 0);
    EXPECT_TRUE(markOf(kAspenRoll).isEmpty());

    prompts->addAnswers({QStringLiteral("ok")});
    count(f, "-1");
    EXPECT_TRUE(shownNumbers().contains(6503));
    EXPECT_EQ(linesOf(batch), 0);
}

// Adjust is open only while the variance report is newer than the last Set: the report at 27 opens
// it, a count of 26 closes it, and a second report opens it again. So stock is not adjusted on
// figures that the report has not covered.
TEST_F(StockTake, AdjustWaitsForTheVarianceReportAndTurnsTheCountIntoAnAdjustmentBatch)
{
    ip::TfrmPhysicalCount f(QStringLiteral("NEW"), QStringLiteral("ADMIN"));
    const QString batch = f.Batch();
    count(f, "27");
    EXPECT_FALSE(f.bbnAdjust->isEnabled());
    prompts->addAnswers({QStringLiteral("cancel")}); // the output dialog
    f.bbnVariation->click();
    EXPECT_TRUE(f.bbnAdjust->isEnabled());
    count(f, "26");
    EXPECT_FALSE(f.bbnAdjust->isEnabled()); // a Set after the report
    // All three answers are queued ahead of two clicks: the cancel for the output dialog, then the
    // yes and the ok for what Adjust asks.
    prompts->addAnswers({QStringLiteral("cancel"), QStringLiteral("yes"), QStringLiteral("ok")});
    f.bbnVariation->click();
    ASSERT_TRUE(f.bbnAdjust->isEnabled());
    f.bbnAdjust->click();
    EXPECT_TRUE(shownNumbers().contains(14007));
    // The batch keeps its number and its line and changes type from PC to IP. The mark comes off
    // the item, since the count is over.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT BATCHTYPE FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toString(),
              QStringLiteral("IP"));
    EXPECT_TRUE(markOf(kAspenRoll).isEmpty());
    EXPECT_EQ(linesOf(batch), 1); // the count's line is the adjustment's
}

TEST_F(StockTake, KillLeavesNoLineOfTheCountPending)
{
    ip::TfrmPhysicalCount f(QStringLiteral("NEW"), QStringLiteral("ADMIN"));
    const QString batch = f.Batch();
    count(f, "27");
    ASSERT_EQ(linesOf(batch), 1);
    // Kill asks twice. Line, mark and header must all go: a line or mark left behind would belong
    // to a batch that no longer exists.
    prompts->addAnswers({QStringLiteral("yes"), QStringLiteral("yes")});
    f.bbnKill->click();
    EXPECT_EQ(linesOf(batch), 0);
    EXPECT_TRUE(markOf(kAspenRoll).isEmpty());
    // scalar gives an invalid value when there is no row at all, which is how a deleted header is
    // told from one with an empty field.
    EXPECT_FALSE(con().scalar(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).isValid());
}

TEST_F(StockTake, TheVarianceReportShowsLocationsWithStockPerLocationAndCostsOnlyWithTheRight)
{
    multiLoc();
    const QString batch = newBatch(QStringLiteral("PC"));
    const int loc = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE")).toInt();
    // Written straight to the table, without the form, so no mark is set: the report works from
    // the batch's lines. A surplus of 2 on 30 gives a count of 32.
    con().execute(QStringLiteral("INSERT INTO IPAdjust (BATCH, ITEM, ItemLoc, QTY, \"DESC\", TRANSCODE) VALUES (:B, :K, :N, 2, 'Shrinkage', 'A')"),
                  {{QStringLiteral("B"), batch}, {QStringLiteral("K"), kAspenRoll}, {QStringLiteral("N"), loc}});
    // The same batch is reported twice, so the only difference between the two reports is the
    // right to see costs.
    for (const bool costs : {true, false}) {
        SCOPED_TRACE(costs);
        ip::TVarianceReport r(batch, costs);
        QStringList expected{QStringLiteral("Item #"), QStringLiteral("Loc."), QStringLiteral("Description"), QStringLiteral("Roll #"),
                             QStringLiteral("Dye Batch"), QStringLiteral("On Hand"), QStringLiteral("Count"), QStringLiteral("Variance")};
        if (costs)
            expected << QStringLiteral("Cost");
        EXPECT_EQ(r.Captions(), expected);
        r.DoReport(500, 200);
        // Joined with a bar so that on hand, count and variance can be looked for as neighbours,
        // not as numbers that might stand anywhere.
        QStringList all;
        for (int i = 0; i < r.LineCount(); ++i)
            all << r.Line(i).texts.join(QLatin1Char('|'));
        const QString text = all.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("|30.00|32.00|2.00"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("157.00")), costs) << text.toStdString(); // 2 x 78.50
    }
}

// The list comes in class, description and item order, read along the item
// file's index of that order: the plan sorts nothing of the whole list, so
// its first page costs the same for any number of items (with locations an
// item's own locations are put in order, a handful of rows at a time).
TEST_F(StockTake, TheListIsReadAlongTheItemOrderIndexNotSorted)
{
    const bool pg = con().backend() == db::Backend::PostgreSQL;
    for (const bool perLocation : {false, true}) {
        SCOPED_TRACE(perLocation);
        if (perLocation)
            multiLoc();
        ip::TStockTake take(*dm, newBatch(QStringLiteral("PC")), QStringLiteral("ADMIN"));
        take.OpenList({});
        QStringList listed;
        for (db::Query &list = take.List(); !list.eof(); list.next())
            listed << list[QStringLiteral("Class")].asString() + QLatin1Char('|') + list[QStringLiteral("Desc")].asString()
                          + QLatin1Char('|') + list[QStringLiteral("Item")].asString();
        ASSERT_GT(listed.size(), 1);
        // An item counted as a whole is one row; with locations, roll stock
        // and stock items are a row per location (one, without a location,
        // where they have none).
        const int items = con().scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE TYPE IN (1, 2, 5, 8)")).toInt();
        const int located = con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet D INNER JOIN ITEM I ON I.ITEM = D.Item "
                                                        "WHERE I.TYPE IN (1, 5)")).toInt();
        const int withLocations = con().scalar(QStringLiteral("SELECT COUNT(DISTINCT D.Item) FROM ItemDet D INNER JOIN ITEM I "
                                                              "ON I.ITEM = D.Item WHERE I.TYPE IN (1, 5)")).toInt();
        // With no more than one location each, the sum below would come out the same whether or
        // not items were split by location.
        ASSERT_GT(located, withLocations) << "the demo keeps some stock at more than one location";
        // Located items drop out as items and come back once for each location. An item at two
        // locations gives 1 - 1 + 2 = 2 rows; one without a location stays a single row.
        EXPECT_EQ(listed.size(), perLocation ? items - withLocations + located : items);
        QStringList ordered = listed;
        // Compared part by part and not as joined text, where the bar would take part in the
        // order: class AB would come before class A, because the bar sorts after the letter B.
        std::stable_sort(ordered.begin(), ordered.end(), [](const QString &a, const QString &b) {
            return a.split(QLatin1Char('|')) < b.split(QLatin1Char('|'));
        });
        EXPECT_EQ(listed, ordered);

        // The SQL is translated to the backend's dialect first, so the plan is for the statement
        // as the database gets it.
        const QString plan = test::QueryPlan(con(), con().translate(take.List().sql()), 65, "sort");
        EXPECT_TRUE(plan.contains(QLatin1String("ITEM_CLASS_DESC_ITEM"), Qt::CaseInsensitive)) << plan.toStdString();
        // A sort of a few rows at a time is let through. On PostgreSQL only a node named just Sort
        // matches, not Incremental Sort or a Sort Key line; on SQLite only a temporary B-tree for
        // the whole ORDER BY, not one for its last terms.
        const QRegularExpression wholeSort(pg ? QStringLiteral("(^|->)\\s*Sort\\s+\\(") : QStringLiteral("TEMP B-TREE FOR ORDER BY"),
                                           QRegularExpression::MultilineOption);
        EXPECT_FALSE(plan.contains(wholeSort)) << plan.toStdString();
    }
}

// The count window's grid shows the list in its order a page at a time, as
// the user takes it: open, it holds the first page and nothing past it is
// counted; taken to its end from the keyboard it reads on to the list's last
// row; Find takes it to a row not read yet, and a count Set there leaves it
// on that row, the row marked and the mark kept from sight.
TEST_F(StockTake, TheCountWindowsGridShowsTheListAPageAtATimeAsItIsTaken)
{
    const QString invAcct = con().scalar(QStringLiteral("SELECT INVACCT FROM ITEM WHERE ITEM = :K"),
                                         {{QStringLiteral("K"), QStringLiteral("     UND-FOAM10")}})
                                .toString();
    // Samples: a row each, with locations or without.
    {
        db::Transaction tx(con());
        for (int n = 0; n < 200; ++n)
            con().execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, CLASS, INVACCT, UOFMSALES) "
                                         "VALUES (:K, :D, 2, 10, 'FLR', :A, 'EACH')"),
                          {{QStringLiteral("K"), QStringLiteral("GRID-%1").arg(n, 3, 10, QLatin1Char('0')).rightJustified(15)},
                           {QStringLiteral("D"), QStringLiteral("Grid stock %1").arg(n, 3, 10, QLatin1Char('0'))},
                           {QStringLiteral("A"), invAcct}});
        tx.commit();
    }
    constexpr int page = ui::DataSetModel::PageSize;
    for (const bool perLocation : {false, true}) {
        SCOPED_TRACE(perLocation);
        if (perLocation)
            multiLoc();
        // The whole list read to its end: item and location of each row.
        QStringList listed;
        {
            // Read through TStockTake without a grid, in a batch of its own, as the yardstick for
            // what the grid must show.
            ip::TStockTake take(*dm, newBatch(QStringLiteral("PC")), QStringLiteral("ADMIN"));
            take.OpenList({});
            for (db::Query &list = take.List(); !list.eof(); list.next())
                listed << list[QStringLiteral("Item")].asString().trimmed() + QLatin1Char('|')
                              + QString::number(list[QStringLiteral("ItemLoc")].asInteger());
        }
        // With a short list the first page would be the whole list, and nothing below would show
        // any paging.
        ASSERT_GT(listed.size(), 3 * page);

        ip::TfrmPhysicalCount f(QStringLiteral("NEW"), QStringLiteral("ADMIN"));
        f.show();
        ui::DBGrid &grid = *f.dbgCount;
        ui::DataSetModel &model = *grid.dataSetModel();
        int itemColumn = -1;
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.fieldAt(c)->name().compare(QLatin1String("Item"), Qt::CaseInsensitive) == 0)
                itemColumn = c;
        ASSERT_GE(itemColumn, 0);
        // The mark is the model's last column; it is hidden from the user but still read below
        // through fieldValueAt.
        const int markColumn = model.columnCount() - 1;
        const auto shown = [&] {
            QStringList rows;
            for (int r = 0; r < model.rowCount(); ++r)
                rows << model.data(model.index(r, itemColumn)).toString().trimmed() + QLatin1Char('|')
                            + QString::number(model.fieldValueAt(r, QStringLiteral("ItemLoc")).toInt());
            return rows;
        };
        EXPECT_EQ(shown(), listed.mid(0, page));
        EXPECT_TRUE(model.canFetchMore());
        EXPECT_TRUE(grid.isColumnHidden(markColumn));

        // Ctrl+End goes to the last row loaded, and reaching it makes the model fetch more, so the
        // end may take several presses. The limit, twice the number of pages, stops the loop if
        // fetching ever gets stuck.
        for (int presses = 0; presses < 2 * listed.size() / page && model.canFetchMore(); ++presses) {
            QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        // One more press, because the last fetch may have added rows beneath the current one.
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(shown(), listed);
        EXPECT_FALSE(model.canFetchMore());
        EXPECT_EQ(grid.currentIndex().row(), listed.size() - 1);
        // The dataset behind the grid has to follow the cursor, or a count could be set on another
        // row than the one shown.
        EXPECT_EQ(f.Take().List()[QStringLiteral("Item")].asString().trimmed(), listed.constLast().section(QLatin1Char('|'), 0, 0));

        // Starts again with just the first page, so that the Find below really has to go past what
        // has been read.
        f.reopen();
        EXPECT_EQ(shown(), listed.mid(0, page));
        // The samples have no location row, so their location is 0 in both passes. indexOf gives
        // -1 if the row is missing, and the check beneath catches that too.
        const int far = int(listed.indexOf(QStringLiteral("GRID-150|0")));
        ASSERT_GT(far, 2 * page);
        f.edFind->setText(QStringLiteral("GRID-150"));
        f.bbnFind->click();
        EXPECT_EQ(grid.currentIndex().row(), far);
        EXPECT_EQ(model.data(model.index(far, itemColumn)).toString().trimmed(), QStringLiteral("GRID-150"));
        f.edNewQty->setText(QStringLiteral("7"));
        f.bbnSet->click();
        EXPECT_EQ(linesOf(f.Batch()), 1);
        EXPECT_EQ(grid.currentIndex().row(), far);
        EXPECT_EQ(model.fieldValueAt(far, QStringLiteral("Mark")).toString(), f.Batch());
        EXPECT_EQ(shown().mid(0, far + 1), listed.mid(0, far + 1));
        EXPECT_TRUE(grid.isColumnHidden(markColumn));
    }
}

// With stock per location, roll stock and stock items are counted at their
// locations; one that has no location row is counted as the item, on the
// item's own stock: its row in the count window shows that stock and bin,
// a count writes one line (of no location) and marks the item, a second
// count changes that line, and the on hand typed again takes line and mark
// away. A located row beside them keeps its location's stock, line and mark.
TEST_F(StockTake, WithStockPerLocationAnItemWithoutALocationIsCountedOnItsOwnStock)
{
    multiLoc();
    const int loc = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE")).toInt();
    const QString invAcct = con().scalar(QStringLiteral("SELECT INVACCT FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}}).toString();
    const QString roll = QStringLiteral("NOLOC-ROLL").rightJustified(15), tape = QStringLiteral("NOLOC-TAPE").rightJustified(15);
    // One of each type that is counted by location. Neither gets an ItemDet row, so the 20 on hand
    // and the bin B7 of the item itself are all there is to show.
    for (const auto &[item, type] : {std::pair{roll, int(itRollStock)}, std::pair{tape, int(itStockItem)}})
        con().execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, BINLOCATION, CLASS, INVACCT, UOFMSALES) "
                                     "VALUES (:K, 'Stock on the item alone', :T, 20, 'B7', 'FLR', :A, 'EACH')"),
                      {{QStringLiteral("K"), item}, {QStringLiteral("T"), type}, {QStringLiteral("A"), invAcct}});
    // The location's bin, not the item's, is the located row's.
    con().execute(QStringLiteral("UPDATE ITEM SET BINLOCATION = 'B9' WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}});
    con().execute(QStringLiteral("UPDATE ItemDet SET BinLocation = 'L3' WHERE Item = :K AND ItemLoc = :N"),
                  {{QStringLiteral("K"), kAspenRoll}, {QStringLiteral("N"), loc}});
    const double aspenHere = con().scalar(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :K AND ItemLoc = :N"),
                                          {{QStringLiteral("K"), kAspenRoll}, {QStringLiteral("N"), loc}})
                                 .toDouble();
    // The largest difference tried is -5, so the counts typed stay above zero and are not refused
    // as negative.
    ASSERT_GT(aspenHere, 5);
    // Each entry is one row of the count window. A loc of 0 means that the item has no location
    // row and is counted on its own stock.
    const struct {
        QString item;
        int loc;
        double onHand;
        const char *bin;
    } rows[] = {{roll, 0, 20, "B7"}, {tape, 0, 20, "B7"}, {kAspenRoll, loc, aspenHere, "L3"}};
    // Each count as the difference it makes to the row's stock; none: the
    // line and the mark are gone.
    const std::optional<double> counts[] = {-3, -5, std::nullopt};

    ip::TfrmPhysicalCount f(QStringLiteral("NEW"), QStringLiteral("ADMIN"));
    f.show();
    const QString batch = f.Batch();
    db::Query &list = f.Take().List();
    ui::DataSetModel &model = *f.dbgCount->dataSetModel();
    const auto shownAt = [&](const char *field) {
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.fieldAt(c)->name().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return model.data(model.index(f.dbgCount->currentIndex().row(), c)).toString().trimmed();
        ADD_FAILURE() << field << " is not a column of the grid";
        return QString();
    };
    const auto typed = [](double q) { return QString::number(q, 'f', 2); };
    // The located roll may have rows at other locations, so it is found by item and location; for
    // the others the item alone is enough.
    const auto locate = [&](const QString &item, int at) {
        return at ? list.locate(QStringLiteral("Item;ItemLoc"), {item, at}) : list.locate(QStringLiteral("Item"), {item});
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.item.trimmed().toStdString());
        ASSERT_TRUE(locate(r.item, r.loc));
        EXPECT_EQ(model.fieldValueAt(f.dbgCount->currentIndex().row(), QStringLiteral("Item")).toString(), r.item);
        EXPECT_EQ(list[QStringLiteral("ItemLoc")].asInteger(), r.loc);
        EXPECT_FALSE(list[QStringLiteral("ItemLoc")].isNull());
        EXPECT_EQ(shownAt("OnHand"), typed(r.onHand));
        EXPECT_EQ(shownAt("BinLocation"), QLatin1String(r.bin));
        EXPECT_EQ(f.edNewQty->text(), typed(r.onHand));
        for (const auto &c : counts) {
            SCOPED_TRACE(c ? *c : 0.0);
            // What is typed is the count itself: 20 with -3 gives "17.00", with -5 "15.00", and
            // with no difference "20.00".
            const QString entered = typed(r.onHand + c.value_or(0));
            f.edNewQty->setText(entered);
            f.bbnSet->click();
            ASSERT_EQ(list[QStringLiteral("Item")].asString(), r.item) << "Set leaves the window on the row counted";
            // The sum shows that a second count replaces the first: after 17 and then 15 it is -5,
            // not -8. With no line left, the query still gives one row, with a count of 0 and a
            // NULL sum.
            const QVariantList lines = con().row(QStringLiteral("SELECT COUNT(*), SUM(QTY), MAX(ItemLoc) FROM IPAdjust "
                                                                "WHERE BATCH = :B AND ITEM = :K"),
                                                 {{QStringLiteral("B"), batch}, {QStringLiteral("K"), r.item}});
            EXPECT_EQ(lines.value(0).toInt(), c ? 1 : 0);
            if (c) {
                EXPECT_DOUBLE_EQ(lines.value(1).toDouble(), *c);
                EXPECT_EQ(lines.value(2).toInt(), r.loc);
            }
            const QString itemMark = markOf(r.item);
            const QString locationMark =
                con().scalar(QStringLiteral("SELECT IPBatch FROM ItemDet WHERE Item = :K AND ItemLoc = :N"),
                             {{QStringLiteral("K"), r.item}, {QStringLiteral("N"), r.loc}})
                    .toString();
            // The mark belongs where the stock was counted: in ItemDet for a located row, in ITEM
            // otherwise, and the other place must stay empty. For an item without a location the
            // ItemDet query finds no row, which reads as empty.
            EXPECT_EQ(r.loc ? locationMark : itemMark, c ? batch : QString());
            EXPECT_TRUE((r.loc ? itemMark : locationMark).isEmpty());
            // Each row ends with its line taken away, so the batch holds at most the line of the
            // row at hand, and this answers for that row alone.
            EXPECT_EQ(f.Take().HasVariance(), c.has_value());
            EXPECT_EQ(model.fieldValueAt(f.dbgCount->currentIndex().row(), QStringLiteral("Mark")).toString(), c ? batch : QString());
            EXPECT_EQ(f.edNewQty->text(), entered);
            EXPECT_EQ(shownAt("OnHand"), typed(r.onHand));
        }
    }
    EXPECT_EQ(linesOf(batch), 0);

    // Counted once more, each row is one of the list of variances.
    for (const auto &r : rows) {
        ASSERT_TRUE(locate(r.item, r.loc));
        f.edNewQty->setText(typed(r.onHand - 1));
        f.bbnSet->click();
    }
    EXPECT_EQ(linesOf(batch), 3);
    // Limits the list to rows with a variance, so only the three counted just now remain.
    f.rptOptions->CheckBox(1)->click();
    QStringList varied;
    for (list.first(); !list.eof(); list.next())
        varied << list[QStringLiteral("Item")].asString().trimmed() + QLatin1Char('|') + QString::number(list[QStringLiteral("ItemLoc")].asInteger());
    varied.sort();
    EXPECT_EQ(varied, (QStringList{QStringLiteral("NOLOC-ROLL|0"), QStringLiteral("NOLOC-TAPE|0"),
                                   kAspenRoll.trimmed() + QLatin1Char('|') + QString::number(loc)}));
}

// The demo's two ends of rolls: 0.05 m of Tasman, 0.10 m of Aspen; the
// Aspen roll itself brought down to nothing, which is never listed.
class CleanUp : public StockFixture {
protected:
    void SetUp() override
    {
        // An on hand of 0 puts the roll just outside the list, which takes only what is above 0.
        con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = 0 WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}});
    }
};

TEST_F(CleanUp, TheLimitIsCheckedAndTheListHoldsWhatIsAboveNothingAndNotAboveIt)
{
    const struct {
        const char *typed;
        int refused;
    } limits[] = {{"", 6068}, {"abc", 6097}, {"0", 6013}, {"-1", 6013}};
    for (const auto &l : limits) {
        SCOPED_TRACE(l.typed);
        try {
            ip::CleanUpLimit(QLatin1String(l.typed));
            ADD_FAILURE() << "taken";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), l.refused);
        }
    }
    ip::TfrmStockUpdate f(QStringLiteral("ADMIN"));
    // Runs with the limit the form opens with, which must be at least 0.10 for the Aspen end to be
    // listed.
    f.bbnRun->click();
    QStringList items;
    for (f.qryItem_.first(); !f.qryItem_.eof(); f.qryItem_.next())
        items << f.qryItem_[QStringLiteral("Item")].asString().trimmed();
    EXPECT_EQ(items, (QStringList{QStringLiteral("R-ASPEN-02"), QStringLiteral("R-TASMAN-02")}));
    EXPECT_TRUE(f.bbnMake->isEnabled());
    f.edLike->setText(QStringLiteral("0.2"));
    EXPECT_FALSE(f.bbnMake->isEnabled()); // a changed limit needs a new Run
    // The other choice of stock with a limit of 0.01 finds nothing: the message comes up and Make
    // stays off, so no empty batch can be made.
    f.rbStock->setChecked(true);
    f.edLike->setText(QStringLiteral("0.01"));
    prompts->addAnswers({QStringLiteral("ok")});
    f.bbnRun->click();
    EXPECT_TRUE(shown(6002));
    EXPECT_FALSE(f.bbnMake->isEnabled());
}

// The first half makes a batch; the second makes the database refuse one of the two lines, to show
// that header and lines stand or fall together.
TEST_F(CleanUp, MakeBatchWritesEveryRowOffInOneBatchOrNothing)
{
    ip::TfrmStockUpdate f(QStringLiteral("ADMIN"));
    f.bbnRun->click();
    prompts->addAnswers({QStringLiteral("yes")});
    f.bbnMake->click();
    const QString batch = f.MadeBatch();
    ASSERT_FALSE(batch.isEmpty());
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT BATCHTYPE FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toString(),
              QStringLiteral("IP"));
    db::Query q(dm->MainCon(), QStringLiteral("SELECT ITEM, QTY, \"DESC\" FROM IPAdjust WHERE BATCH = :B ORDER BY ITEM"));
    q.setParam(QStringLiteral("B"), batch);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q[QStringLiteral("ITEM")].asString().trimmed(), QStringLiteral("R-ASPEN-02"));
    // The line is the whole on hand with its sign turned, so it would bring the roll end to
    // exactly 0.
    EXPECT_DOUBLE_EQ(q[QStringLiteral("QTY")].asFloat(), -0.1);
    EXPECT_EQ(q[QStringLiteral("DESC")].asString(), QStringLiteral("Write Off Roll"));
    q.next();
    EXPECT_DOUBLE_EQ(q[QStringLiteral("QTY")].asFloat(), -0.05);

    // The last line (the Tasman end's) refused by the database: no header,
    // no line.
    if (ds.isPostgres()) {
        con().execDirect(QStringLiteral("CREATE FUNCTION refuse_last_line() RETURNS trigger AS $$ BEGIN IF NEW.item = '    R-TASMAN-02' "
                                        "THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"),
                         QStringLiteral("IPAdjust"));
        con().execDirect(QStringLiteral("CREATE TRIGGER refuse_last_line BEFORE INSERT ON ipadjust FOR EACH ROW EXECUTE FUNCTION refuse_last_line()"),
                         QStringLiteral("IPAdjust"));
    } else {
        con().execDirect(QStringLiteral("CREATE TRIGGER refuse_last_line BEFORE INSERT ON IPAdjust WHEN NEW.ITEM = '    R-TASMAN-02' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                         QStringLiteral("IPAdjust"));
    }
    // Counted over the whole tables and after the first batch, so a stray header or line of any
    // batch would show.
    const int batches = con().scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")).toInt();
    const int lines = con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjust")).toInt();
    // The first batch has not been posted, so both ends still have their stock and are listed
    // again.
    f.bbnRun->click();
    prompts->addAnswers({QStringLiteral("yes"), QStringLiteral("ok")});
    f.bbnMake->click();
    EXPECT_TRUE(f.bbnMake->isEnabled()); // nothing made: it may be tried again
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")).toInt(), batches);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjust")).toInt(), lines);
}

} // namespace
} // namespace zarn::iptest
