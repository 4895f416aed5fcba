// The stock history tools on a copy of the demo shop: the rebuild of roll
// totals from their location rows, the purge, the zeroing of movement
// totals and the activity browser's items.

#include "StockFixture.h"

#include "zarn/ip/ItemMaintenance.h"

#include <QPushButton>
#include <QTableWidget>

namespace zarn::iptest {
namespace {

// The tests write rows straight into ITEM, ItemDet, ItemAct and the purchase tables, run a tool
// and read the tables again, so a result doesn't depend on another screen or report.
class ItemMaintenance : public StockFixture {
protected:
    // The tests use the result by position: 0 on hand, 1 received, 2 and 3 the month and year
    // adjustments, 4 and 5 the in and out dates. A change to the column order must be made in
    // those indexes too.
    QVariantList totals(const QString &item)
    {
        return con().row(QStringLiteral("SELECT ONHAND, INQTY, MTD_ADJ, YTD_ADJ, INDATE, OUTDATE FROM ITEM WHERE ITEM = :K"),
                         {{QStringLiteral("K"), item}});
    }
    // Gives the lowest location ID, not a number of locations.
    int locations() { return con().scalar(QStringLiteral("SELECT MIN(ID) FROM ItemLocations")).toInt(); }
    // On hand and InQty get the same value, and each row carries adjustments of 1 and 2, so a sum
    // over n rows must give n and 2n. An empty QDate means a location without a date.
    void place(const QString &item, int loc, double onHand, const QDate &in)
    {
        con().execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand, InQty, InDate, MTD_Adj, YTD_Adj) "
                                     "VALUES (:K, :N, :O, :O, :D, 1, 2)"),
                      {{QStringLiteral("K"), item}, {QStringLiteral("N"), loc}, {QStringLiteral("O"), onHand}, {QStringLiteral("D"), in}});
    }
};

TEST_F(ItemMaintenance, TheRebuildSumsTheRollsLocationsAndAnOrphanChangesNothing)
{
    multiLoc();
    const QString roll = kAspenRoll, bare = QStringLiteral("    R-TASMAN-01");
    const QDate today = QDate::currentDate();
    // Clears the demo's own rows for both rolls, so the sums come from the three rows placed
    // below. The second roll is left with none and must end at zero with no date.
    con().execute(QStringLiteral("DELETE FROM ItemDet WHERE Item IN (:A, :B)"), {{QStringLiteral("A"), roll}, {QStringLiteral("B"), bare}});
    const int first = locations();
    place(roll, first, 10, today.addDays(-5));
    place(roll, first + 1, 0, QDate());
    // The three rows give 10 + 0 + 5.5 = 15.5 on hand, with adjustments of 3 x 1 = 3 and 3 x 2 =
    // 6.
    place(roll, 99, 5.5, today.addDays(-1));
    const QVariantList productBefore = totals(kAspen);
    // The second run shows that totals are replaced and not added to: it must find 15.5 again, not
    // 31.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ip::RebuildItemTotals(*dm);
        const QVariantList t = totals(roll);
        EXPECT_DOUBLE_EQ(t[0].toDouble(), 15.5);
        EXPECT_DOUBLE_EQ(t[1].toDouble(), 15.5);
        EXPECT_DOUBLE_EQ(t[2].toDouble(), 3.0);
        EXPECT_DOUBLE_EQ(t[3].toDouble(), 6.0);
        // Of five days ago, no date and yesterday, yesterday must win; the row without a date must
        // not blank the result.
        EXPECT_EQ(t[4].toDate(), today.addDays(-1)) << "the latest";
        EXPECT_TRUE(t[5].isNull());
        const QVariantList none = totals(bare);
        EXPECT_DOUBLE_EQ(none[0].toDouble(), 0.0);
        EXPECT_TRUE(none[4].isNull());
        EXPECT_EQ(totals(kAspen), productBefore) << "other types are left alone";
    }
    // A location row whose item is gone: 6353 and nothing changed.
    con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = 77 WHERE ITEM = :K"), {{QStringLiteral("K"), roll}});
    // The valid roll still has its location rows, so a rebuild that wrote anything before noticing
    // the orphan would turn the 77 back into 15.5.
    place(QStringLiteral("       GONE-ONE"), first, 1, QDate());
    try {
        ip::RebuildItemTotals(*dm);
        // Without this line a rebuild that threw nothing would pass unnoticed.
        ADD_FAILURE() << "no refusal";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6353);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("GONE-ONE")));
    }
    EXPECT_DOUBLE_EQ(totals(roll)[0].toDouble(), 77.0);
}

TEST_F(ItemMaintenance, WithoutStockPerLocationTheCommandAsksNothing)
{
    con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = FALSE"));
    // The flag was changed directly in the table, so the settings object has to read it again
    // before the command runs.
    dm->Sys().refresh();
    const QVariantList before = totals(kAspenRoll);
    ip::ResyncItemFiles();
    EXPECT_TRUE(prompts->records().isEmpty());
    EXPECT_EQ(totals(kAspenRoll), before);
}

TEST_F(ItemMaintenance, ThePurgeTakesOldActivityAndInvoicedOrdersWithTheirLinesAndExtras)
{
    // The cutoff itself. Rows dated on this day must stay and rows one day older may go, which the
    // activity rows and PURGE1 and PURGE3 check from both sides.
    const QDate d = QDate::currentDate().addDays(-90);
    // Empties the demo's activity so that exactly one row, the one dated on the cutoff, can be
    // left at the end.
    con().execute(QStringLiteral("DELETE FROM ItemAct"));
    for (const QDate &at : {d, d.addDays(-1)})
        con().execute(QStringLiteral("INSERT INTO ItemAct (ITEM, \"DATE\", TRANSCODE, \"DESC\", QTY) VALUES (:K, :D, 'R', 'Old', 1)"),
                      {{QStringLiteral("K"), kAspenRoll}, {QStringLiteral("D"), at}});
    // The two last flags hold the expected outcome: stays for a purge of all docketed orders,
    // staysOnlyClosed for one limited to closed orders.
    struct Order {
        const char *number;
        QDate date;
        bool docket, closed;
        bool stays;
        bool staysOnlyClosed;
    };
    // PURGE1 meets every condition and goes both times. PURGE2 has no docket and PURGE3 is dated
    // on the cutoff, so both stay. PURGE4 is docketed but open: it goes in the first pass and
    // stays in the second.
    const Order orders[] = {{"  PURGE1", d.addDays(-1), true, true, false, false},
                            {"  PURGE2", d.addDays(-1), false, true, true, true},
                            {"  PURGE3", d, true, true, true, true},
                            {"  PURGE4", d.addDays(-1), true, false, false, true}};
    for (bool onlyClosed : {false, true}) {
        SCOPED_TRACE(onlyClosed);
        for (const Order &o : orders) {
            const db::Params p{{QStringLiteral("N"), QLatin1String(o.number)}, {QStringLiteral("D"), o.date},
                               {QStringLiteral("A"), o.docket}, {QStringLiteral("C"), o.closed}};
            // Orders that survived the first pass are still in IP, so each is removed before it is
            // written again.
            con().execute(QStringLiteral("DELETE FROM IP WHERE NUMBER = :N"), p);
            con().execute(QStringLiteral("INSERT INTO IP (NUMBER, \"DATE\", APDOCKET, CLOSED) VALUES (:N, :D, :A, :C)"), p);
            con().execute(QStringLiteral("INSERT INTO IPDet (NUMBER, QTY) VALUES (:N, 1)"), p);
            con().execute(QStringLiteral("INSERT INTO IPDetExtra (Number, Descript, Cost) VALUES (:N, 'Freight', 10)"), p);
        }
        ip::PurgeDocuments(*dm, d, onlyClosed);
        for (const Order &o : orders) {
            const db::Params p{{QStringLiteral("N"), QLatin1String(o.number)}};
            // One expected count serves all three tables, because an order must keep or lose its
            // lines and extras together with its header.
            const int expected = (onlyClosed ? o.staysOnlyClosed : o.stays) ? 1 : 0;
            EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE NUMBER = :N"), p).toInt(), expected) << o.number;
            EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :N"), p).toInt(), expected) << o.number;
            EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPDetExtra WHERE Number = :N"), p).toInt(), expected) << o.number;
            // Survivors' lines and extras would otherwise add up, and the second pass would count
            // 2 where 1 is expected. The header is removed at the start of the pass instead.
            con().execute(QStringLiteral("DELETE FROM IPDet WHERE NUMBER = :N"), p);
            con().execute(QStringLiteral("DELETE FROM IPDetExtra WHERE Number = :N"), p);
        }
        // In the second pass the older activity row is already gone, so this also shows that
        // another purge leaves the row on the cutoff alone.
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemAct")).toInt(), 1);
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT \"DATE\" FROM ItemAct")).toDate(), d);
    }
}

TEST_F(ItemMaintenance, ZeroingMonthToDateLeavesYearToDateAndOnHand)
{
    // Four different figures, so that a column zeroed or kept by mistake can be told from its
    // neighbour.
    con().execute(QStringLiteral("UPDATE ITEM SET MTD_ADJ = 3, MTD_ISSUE = 4, YTD_ADJ = 5, YTD_ISSUE = 6 WHERE ITEM = :K"),
                  {{QStringLiteral("K"), kAspenRoll}});
    const double onHand = totals(kAspenRoll)[0].toDouble();
    // No to the question changes nothing.
    prompts->addAnswers({QStringLiteral("no")});
    ip::PurgeMTDFigures();
    EXPECT_DOUBLE_EQ(totals(kAspenRoll)[2].toDouble(), 3.0);
    // The first answer is for the question, the second closes the message 5045 that follows the
    // work.
    prompts->addAnswers({QStringLiteral("yes"), QStringLiteral("ok")});
    ip::PurgeMTDFigures();
    EXPECT_TRUE(shown(5045));
    const QVariantList after = con().row(QStringLiteral("SELECT MTD_ADJ, MTD_ISSUE, YTD_ADJ, YTD_ISSUE, ONHAND FROM ITEM WHERE ITEM = :K"),
                                         {{QStringLiteral("K"), kAspenRoll}});
    EXPECT_DOUBLE_EQ(after[0].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(after[1].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(after[2].toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(after[3].toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(after[4].toDouble(), onHand);
    // The location rows must be zeroed along with the item. A NULL figure isn't counted, since
    // NULL <> 0 is not true in SQL.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE MTD_Adj <> 0 OR MTD_Issue <> 0 OR MTD_Rcpts <> 0")).toInt(), 0);
}

TEST_F(ItemMaintenance, TheActivityBrowserOffersOnlyStockKindsThatAreNotDiscontinued)
{
    con().execute(QStringLiteral("UPDATE ITEM SET DISCONTD = TRUE WHERE ITEM = :K"), {{QStringLiteral("K"), QStringLiteral("    R-TASMAN-01")}});
    con().execute(QStringLiteral("INSERT INTO ItemAct (ITEM, \"DATE\", TRANSCODE, \"DESC\", QTY, UserName) VALUES (:K, :D, 'R', 'Received', 30, 'ADMIN')"),
                  {{QStringLiteral("K"), kAspenRoll}, {QStringLiteral("D"), QDate::currentDate()}});
    // Built after the two statements above, because the item grid is read straight after
    // construction and must already reflect them.
    ip::TfrmDispAct form;
    QStringList offered;
    for (int r = 0; r < form.grdItems->rowCount(); ++r)
        offered << form.grdItems->item(r, 0)->text();
    EXPECT_TRUE(offered.contains(QStringLiteral("R-ASPEN-01")));
    EXPECT_TRUE(offered.contains(QStringLiteral("S-HARBOUR-01")));
    EXPECT_FALSE(offered.contains(QStringLiteral("R-TASMAN-01"))) << "discontinued";
    for (const QString &item : offered) {
        // The grid shows the code without padding; ItemKey() turns it back into the key stored in
        // ITEM.
        const int type = con().scalar(QStringLiteral("SELECT TYPE FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), ip::ItemKey(item)}}).toInt();
        EXPECT_TRUE(type == 1 || type == 2 || type == 5 || type == 8) << item.toStdString() << " of type " << type;
    }
    // Grid rows were collected in order, so an index in the list is also a row number. Making the
    // row current is what fills the activity grid.
    form.grdItems->setCurrentCell(int(offered.indexOf(QStringLiteral("R-ASPEN-01"))), 0);
    bool received = false;
    // The description is addressed from the right, as the fourth column from the end.
    for (int r = 0; r < form.grdActivity->rowCount(); ++r)
        received = received || form.grdActivity->item(r, form.grdActivity->columnCount() - 4)->text() == QStringLiteral("Received");
    EXPECT_TRUE(received);
}

TEST_F(ItemMaintenance, TheCommandsAskFirstAndAFailedPurgeShowsItsErrorAndChangesNothing)
{
    // With stock per location the rebuild asks 14139 first; No changes nothing.
    multiLoc();
    // 99 is a marker: it must survive the No and give way to the location sum after the Yes.
    con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = 99 WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}});
    prompts->addAnswers({QStringLiteral("no")});
    ip::ResyncItemFiles();
    EXPECT_TRUE(shown(14139));
    EXPECT_DOUBLE_EQ(totals(kAspenRoll)[0].toDouble(), 99.0);
    prompts->addAnswers({QStringLiteral("yes")});
    ip::ResyncItemFiles();
    // The expected figure is summed from the location rows here, so the test doesn't rely on
    // particular demo quantities.
    EXPECT_DOUBLE_EQ(totals(kAspenRoll)[0].toDouble(),
                     con().scalar(QStringLiteral("SELECT SUM(Onhand) FROM ItemDet WHERE Item = :K"), {{QStringLiteral("K"), kAspenRoll}}).toDouble());

    // The purge stops on its third statement: the activity it had deleted
    // is back, the error is shown and "Done." is not.
    const QDate d = QDate::currentDate().addDays(-90);
    const int before = con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemAct WHERE \"DATE\" < :D"), {{QStringLiteral("D"), d}}).toInt();
    // With no old activity the final comparison would be 0 with 0 and prove nothing about the
    // undone delete.
    ASSERT_GT(before, 0) << "the demo's old activity";
    con().execute(QStringLiteral("DROP TABLE IPDetExtra"));
    ip::TfrmPurgeDocumentFile form;
    // Drops the messages of the rebuild above, so the checks below see this purge alone.
    prompts->clearRecords();
    prompts->addAnswers({QStringLiteral("yes"), QStringLiteral("ok")});
    form.bbnOK->click();
    EXPECT_TRUE(shown(14008));
    EXPECT_FALSE(shown(5045));
    ASSERT_FALSE(prompts->records().isEmpty());
    EXPECT_EQ(prompts->records().constLast().kind, ui::MessageKind::Error);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemAct WHERE \"DATE\" < :D"), {{QStringLiteral("D"), d}}).toInt(), before);
}

} // namespace
} // namespace zarn::iptest
