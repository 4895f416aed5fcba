/*
 * Keys documents through the order module and reads the tables back, to pin down what kit lines,
 * stock issue and completion leave in the database. A test opens a document with newDocument,
 * enters lines through dm and compares the stored rows with worked numbers. StockTest adds the
 * settings and the readers for cost layers and issued slices, and its two parameterized children
 * run tables of refusals that must leave the invoice incomplete. Where a test changes header or
 * line rows by SQL, it refreshes dm's datasets before going on, since dm works from the rows it
 * has loaded.
 */
#include "EngineFixture.h"
#include "../NewInvSupport.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/orders/OrderDialogs.h"

#include <QSqlQuery>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// Components of the current line: item trimmed -> quantity.
QMap<QString, double> components(TdmNewInv &dm, const char *qtyField)
{
    // Keyed by item, so two component rows of one item would show as a single entry with the
    // quantity read last.
    QMap<QString, double> out;
    // A column name cannot be a bound parameter, so the quantity field is spliced into the text;
    // the alias Q lets the loop read it under one name.
    db::Query q(dm.qryOEDet_.connectionPtr(), QStringLiteral("SELECT Item, %1 Q FROM OEDet WHERE Number = :N AND Type = :T "
                                                             "AND ParentRec = :R").arg(QLatin1String(qtyField)));
    q.setParam(QStringLiteral("N"), dm.qryOEDet_[QStringLiteral("Number")].value());
    q.setParam(QStringLiteral("T"), dm.qryOEDet_[QStringLiteral("Type")].value());
    // ParentRec holds the RecordNo of the kit line, so dm must stand on that line when this is
    // called. A line without components gives an empty map.
    q.setParam(QStringLiteral("R"), dm.qryOEDet_[QStringLiteral("RecordNo")].value());
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.insert(q[QStringLiteral("Item")].asString().trimmed(), q[QStringLiteral("Q")].asFloat());
    return out;
}

} // namespace

TEST_F(EngineTest, AStaticKitGetsItsComponentsInProportion)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 3);
    using Q = QMap<QString, double>;
    // Each kit takes 2 of TCOMP and 0.5 of TCOMP2, so 3 kits need 6 and 1.5.
    EXPECT_EQ(components(*dm, "QtyShip"), (Q{{"TCOMP", 6}, {"TCOMP2", 1.5}}));
    // At the customer's level prices.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM OEDet WHERE Number = :N AND Type = :T AND Item = :I"),
                     doc({{QStringLiteral("I"), item("TCOMP2")}}))
                  .toDouble(),
              8.0);

    // A changed quantity has to reach the stored components as well: 4 kits need 4 x 2 = 8 and 4 x
    // 0.5 = 2.
    dm->qryOEDet_.edit();
    dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(4);
    dm->PostLine();
    EXPECT_EQ(components(*dm, "QtyShip"), (Q{{"TCOMP", 8}, {"TCOMP2", 2}}));

    // A new installer reaches every component.
    dm->qryOEDet_.edit();
    dm->SetLineInstaller(QStringLiteral("tinst"));
    dm->PostLine();
    // The installer was keyed in lower case, yet both component rows must be found under the
    // vendor's own key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec IS NOT NULL "
                                    "AND ParentVend = :V"),
                     doc({{QStringLiteral("V"), vend("TINST")}}))
                  .toInt(),
              2);

    // A new item replaces the components at the next save.
    dm->qryOEDet_.edit();
    dm->SetLineItem(QStringLiteral("TLAB"));
    dm->PostLine();
    EXPECT_TRUE(components(*dm, "QtyShip").isEmpty());
    dm->qryOEDet_.edit();
    dm->SetLineItem(QStringLiteral("TKIT"));
    dm->PostLine();
    // The line kept its quantity of 4 through both changes of item, so the kit comes back with 8
    // and 2, not with the 6 and 1.5 of the first entry.
    EXPECT_EQ(components(*dm, "QtyShip"), (Q{{"TCOMP", 8}, {"TCOMP2", 2}}));
}

TEST_F(EngineTest, AKitWithoutComponentRowsIsRefused)
{
    // TKIT keeps its ITEM row and loses only its parts. The refusal must come when the item is
    // chosen, before there is anything to post.
    exec(QStringLiteral("DELETE FROM KITS"));
    newDocument(dtOrder, cust("TBUS"));
    dm->AppendLine();
    EXPECT_EQ(raised([&] { dm->SetLineItem(QStringLiteral("TKIT")); }), 6460);
}

// ---- stock issue -------------------------------------------------------------

class StockTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The tests below expect stock to leave from the newest layer first, and they expect it
        // with INVVALUE at 0.
        setSys(QStringLiteral("INVVALUE"), 0);
        exec(QStringLiteral("UPDATE CUST SET AUTOCOMP = FALSE"));
    }
    // Layers of the stock item: date offset -> quantity.
    QList<QPair<int, double>> layers()
    {
        // Newest date first. A pair's first number is the layer's UnitCost cut to an int, which is
        // enough to tell the layers apart here because they cost 10 and 12.
        QList<QPair<int, double>> out;
        db::Query q(sys->MainCon(), QStringLiteral("SELECT [Date], Qty, UnitCost FROM ItemCost WHERE Item = :I ORDER BY [Date] DESC"));
        q.setParam(QStringLiteral("I"), item("TSTK"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << qMakePair(int(q[QStringLiteral("UnitCost")].asMoney().toDouble()), q[QStringLiteral("Qty")].asFloat());
        return out;
    }
    double onHand() { return scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TSTK")}}).toDouble(); }
    int issueRows()
    {
        // Issuing writes a row for each slice taken from a layer, so 8 units drawn from two layers
        // leave 2 rows, and giving them back leaves none.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM IssuedStock WHERE ITEM = :I"), {{QStringLiteral("I"), item("TSTK")}}).toInt();
    }
    // Lines: quantity -> cost.
    QList<QPair<double, double>> lines()
    {
        QList<QPair<double, double>> out;
        // The order by RecordNo matters to callers that compare a split line with a list: the
        // slices must come in a fixed order.
        db::Query q(sys->MainCon(), QStringLiteral("SELECT QtyShip, Cost FROM OEDet WHERE Number = :N AND Type = :T "
                                                   "ORDER BY RecordNo"));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), QStringLiteral("I"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << qMakePair(q[QStringLiteral("QtyShip")].asFloat(), q[QStringLiteral("Cost")].asMoney().toDouble());
        return out;
    }
};

// Completing removes the kit lines by the document's key and each line's
// item key, not by a list of every kit item read from the whole item table.
TEST_F(EngineTest, RemovingKitLinesOnCompletionReadsByKeys)
{
    if (ds.isPostgres())
        GTEST_SKIP() << "the plan is read from SQLite";
    // No document is opened here, so the modules may not exist yet, and the connection comes from
    // them.
    if (!sys)
        makeModules();
    db::Connection &con = *sys->MainCon();
    const QString sql = con.translate(QLatin1String(KitLinesRemovalSql));
    // EXPLAIN QUERY PLAN describes the statement without running it, so no document 1 has to exist
    // and nothing is deleted. The text is translated first so that the plan is for the SQL the
    // database really receives.
    QSqlQuery plan = con.prepareNative(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                                       {{QStringLiteral("N"), QStringLiteral("1")}, {QStringLiteral("T"), QStringLiteral("I")},
                                        {QStringLiteral("K"), int(itKit)}});
    con.execNative(plan, sql);
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    // An empty plan would let the loop below pass without checking a single step.
    ASSERT_FALSE(steps.isEmpty());
    // SQLite starts a step with SCAN when it walks a whole table or index, and with SEARCH when it
    // goes in by a key.
    for (const QString &step : steps)
        EXPECT_FALSE(step.startsWith(QLatin1String("SCAN"))) << step.toStdString();
}

TEST_F(StockTest, CompletingIssuesFromTheNewestLayerAndSplitsAtAnotherCost)
{
    newDocument(dtInvoice, cust("TBUS"));
    addLine(QStringLiteral("TSTK"), 8);
    dm->CompleteDocument(true);
    using L = QList<QPair<double, double>>;
    // The newest layer gives all its 5 at 10, and the remaining 3 come from the older layer at 12.
    // A line holds one cost, so the line of 8 becomes two.
    EXPECT_EQ(lines(), (L{{5, 10}, {3, 12}}));
    EXPECT_EQ(layers(), (QList<QPair<int, double>>{{12, 2}}));
    EXPECT_EQ(issueRows(), 2);
    EXPECT_DOUBLE_EQ(onHand(), 2);
    // 5 x 10 + 3 x 12 = 86, summed over both slices.
    EXPECT_EQ(headerMoney("COST"), Money(86));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COMPLETE FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toBool(), true);

    // Unticking gives every slice back, making the emptied layer again.
    dm->CompleteDocument(false);
    EXPECT_EQ(layers(), (QList<QPair<int, double>>{{10, 5}, {12, 5}}));
    EXPECT_EQ(issueRows(), 0);
    EXPECT_DOUBLE_EQ(onHand(), 10);
    // Unticking does not blank this field: it still holds the current user's name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CMPLUSER FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toString().trimmed(),
              mainWindow.userName);
}

TEST_F(StockTest, ALineChangedOnACompletedInvoiceIsIssuedAgainAtOneCost)
{
    newDocument(dtInvoice, cust("TBUS"));
    addLine(QStringLiteral("TSTK"), 2);
    dm->CompleteDocument(true);
    EXPECT_DOUBLE_EQ(onHand(), 8);
    dm->qryOEDet_.edit();
    dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(8);
    (*prompts)->addAnswers({QStringLiteral("ok")});
    dm->PostLine();
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_EQ((*prompts)->records().last().number, 6509);
    // The 2 units issued before go back first, so the newest layer holds 5 again. Here the line is
    // not split over two costs but cut from 8 to those 5, which leaves one issue row and the older
    // layer untouched.
    EXPECT_DOUBLE_EQ(dm->qryOEDet_[QStringLiteral("QtyShip")].asFloat(), 5);
    EXPECT_EQ(issueRows(), 1);
    EXPECT_DOUBLE_EQ(onHand(), 5);
    EXPECT_EQ(layers(), (QList<QPair<int, double>>{{12, 5}}));
}

// One way for the issue to fail; name becomes the suffix of the test's name and message is the
// number expected from CompleteDocument.
struct StockRefusal {
    const char *name;
    bool multiLoc;
    double qty;
    int message;
};

class StockRefusals : public StockTest, public ::testing::WithParamInterface<StockRefusal> {};

TEST_P(StockRefusals, NothingIsWrittenWhenTheStockCannotBeIssued)
{
    const StockRefusal &c = GetParam();
    setSys(QStringLiteral("MULTILOC"), c.multiLoc);
    newDocument(dtInvoice, cust("TBUS"));
    // A line without a location, as an older document may hold.
    exec(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, [Desc], QtyShip, Price, Cost, SalesCost, Extend, "
                        "OnSale, QGConfirm) VALUES (:N, :T, 1, 1, :I, 'Stock item', :Q, 20, 10, 10, 20, FALSE, FALSE)"),
         doc({{QStringLiteral("I"), item("TSTK")}, {QStringLiteral("Q"), c.qty}}));
    // The row was inserted by SQL, so dm has to load it before completing.
    dm->qryOEDet_.refresh();
    EXPECT_EQ(raised([&] { dm->CompleteDocument(true); }), c.message);
    EXPECT_EQ(issueRows(), 0);
    EXPECT_DOUBLE_EQ(onHand(), 10);
    EXPECT_EQ(layers().size(), 2);
    // Checked in the open dataset and in the table, since a failed completion could leave the tick
    // in one and not in the other.
    EXPECT_FALSE(dm->tblOE_[QStringLiteral("COMPLETE")].asBoolean());
    EXPECT_FALSE(scalar(QStringLiteral("SELECT COMPLETE FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toBool());
}

// The first case asks for 2, well within stock, so only the absent location can stop it; the
// second asks for 11 with 10 on hand.
INSTANTIATE_TEST_SUITE_P(Cases, StockRefusals,
                         ::testing::Values(StockRefusal{"NoLocation", true, 2, 6393}, StockRefusal{"OverOnHand", false, 11, 6500}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- completion -----------------------------------------------------------------

struct CompletionRefusal {
    const char *name;
    const char *setup; // SQL run on the document (:N, :T)
    // Also gives the labour line a price of 0.01, so that the document has a total when the setup
    // marks it internal.
    bool internal;
    int message;
};

class CompletionRefusals : public StockTest, public ::testing::WithParamInterface<CompletionRefusal> {};

TEST_P(CompletionRefusals, AStopLeavesTheBoxUntickedAndKitsWhole)
{
    const CompletionRefusal &c = GetParam();
    newDocument(dtInvoice, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 1);
    addLine(QStringLiteral("TLAB"), 1);
    if (c.internal)
        exec(QStringLiteral("UPDATE OEDet SET Price = 0.01, Extend = 0.01 WHERE Number = :N AND Type = :T AND Item = :I"),
             doc({{QStringLiteral("I"), item("TLAB")}}));
    exec(QLatin1String(c.setup), doc());
    // Header and lines were changed by SQL; both are loaded again before RecalcTotals, or the
    // totals would be worked out from the old rows.
    dm->tblOE_.refresh();
    dm->qryOEDet_.refresh();
    dm->EditHeader();
    dm->RecalcTotals();
    EXPECT_EQ(raised([&] { dm->CompleteDocument(true); }), c.message);
    EXPECT_FALSE(dm->tblOE_[QStringLiteral("COMPLETE")].asBoolean());
    // Completion removes kit lines, so a refusal has to leave both of TKIT's components in place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec IS NOT NULL"), doc())
                  .toInt(),
              2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionRefusals,
    ::testing::Values(
        CompletionRefusal{"LineOnAnOpenPurchaseOrder", "UPDATE OEDet SET POStatus = 'U' WHERE Number = :N AND Type = :T", false, 6518},
        CompletionRefusal{"InternalWithATotal", "UPDATE OE SET INTERNAL = TRUE WHERE NUMBER = :N AND TYPE = :T", true, 6425},
        CompletionRefusal{"UnfinishedCriticalPath", "UPDATE OE SET CP_ID = 1, CP_STAGE = 2 WHERE NUMBER = :N AND TYPE = :T", false,
                          6427}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, ANewInvoiceSavedTwiceHasOneCommissionRowAndKeepsItsPaidMark)
{
    newDocument(dtInvoice, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1);
    // The mark is set between two saves, so a second save that deleted and rewrote the row, or
    // added another, would show.
    exec(QStringLiteral("UPDATE Commissn SET PAID = TRUE WHERE NUMBER = :N AND DOCTYPE = :T"), doc());
    dm->EditHeader();
    dm->SaveHeader();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Commissn WHERE NUMBER = :N AND DOCTYPE = :T"), doc()).toInt(), 1);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PAID FROM Commissn WHERE NUMBER = :N AND DOCTYPE = :T"), doc()).toBool());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Amount FROM Commissn WHERE NUMBER = :N AND DOCTYPE = :T"), doc()).toDouble(),
              headerMoney("COMM_P").toDouble());
}

TEST_F(EngineTest, AMemberQuoteSumsIntoItsGroupToTwoDecimals)
{
    newDocument(dtQuoteGroup, cust("TBUS"));
    // Kept now because number() and doc() are used for the member quote from here on, while the
    // last checks need the group's header.
    const QString group = number();
    editor.docType = dtGroupQuote;
    dm->SetCustomerChoice(cust("TBUS"));
    dm->NewDocument(dtGroupQuote, group);
    dm->tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Test Seller"));
    dm->SetJobNoText(QStringLiteral("j1"));
    dm->tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("P"));
    dm->SaveHeader();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentType || QuoteType FROM OEQuoteGrps WHERE QUOTE = :N"), doc()).toString(),
              QStringLiteral("GM"));
    addLine(QStringLiteral("TLAB"), 1.5);
    dm->EditHeader();
    dm->SaveHeader();
    // 1.5 of labour at 50 is 75, and the group's own header must carry it once the member's header
    // is saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE TYPE = 'G' AND NUMBER = :G"), {{QStringLiteral("G"), group}})
                  .toDouble(),
              75.0);
    // A tenth of 75, which keeps its half: 7.5 must not be rounded to a whole number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FEDTAX FROM OE WHERE TYPE = 'G' AND NUMBER = :G"), {{QStringLiteral("G"), group}})
                  .toDouble(),
              7.5);
}
