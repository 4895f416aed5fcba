// The stock reports on the demonstration shop: the stocktake count sheet,
// read back from its PDF.
#include "ReportUnitTest.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/StockReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/test/LikeFindCases.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Base of the stock tests. A test inserts its own items, documents, cost layers and location rows
// through the helpers, opens a dialog on them, prints it to text and picks out the lines that hold
// an item's code. The amounts on such a line are then compared by position, so a column added to
// or removed from a report shifts the indexes used below.
class StockReports : public ReportUnitTest {
protected:
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        clearDocuments();
        // ZS is the class the dialogs below are restricted to, which keeps the shop's own items
        // out of counts and totals. ZT serves the test that needs a second class.
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('ZS', 'Stocktake tests')"));
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('ZT', 'Second count class')"));
        // A user holding the cost right.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 942)"));
        // Group 942 ties this row to the user inserted above. NOCOSTS, the other user name the
        // tests pass, gets neither row and so stands for a user without the right.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (942, 'QX', 3)"));
    }

    // Adds one item whose buffered cost is half its cost, so a report that reads the wrong one of
    // the two prints a different value. The bin is BIN-9 here and LOCBIN on location rows, which
    // tells the two sources apart in the printed line.
    void item(const QString &code, int type, double onHand, double cost, const QString &family = QStringLiteral("FAM-A"),
              const QString &cls = QStringLiteral("ZS"))
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], CLASS, TYPE, UOFMSALES, ONHAND, COST, BUFFCOST, SORTKEY, "
                                    "BINLOCATION, LOCALREFNO, SUPPLYLOT) VALUES (:I, :D, :C, :T, 'M2', :O, :K, :B, :F, "
                                    "'BIN-9', 'ROLL-REF', 'DYE-7')"),
                     {{QStringLiteral("I"), code},
                      {QStringLiteral("D"), QStringLiteral("Desc ") + code},
                      {QStringLiteral("C"), cls},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("O"), onHand},
                      {QStringLiteral("K"), money(cost)},
                      {QStringLiteral("B"), money(cost / 2)},
                      {QStringLiteral("F"), family}});
    }

    // A line of `qty` of `item` on a document of its own.
    void reserve(const QString &type, const QString &item, double qty, bool posted, bool complete, int loc = 0)
    {
        // The counter is raised before use and padded to six digits: the first document is
        // ZS000001, the second ZS000002. A fresh number on each call keeps the posted and complete
        // flags of one reservation from touching another.
        const QString number = QStringLiteral("ZS%1").arg(++docs_, 6, 10, QLatin1Char('0'));
        document(type, number, QStringLiteral("C00001"), 0,
                 {{QStringLiteral("POSTED"), posted}, {QStringLiteral("COMPLETE"), complete}});
        // The flags stand on the document and the quantity on its line, so a report has to bring
        // both together to decide whether the quantity counts. Location 0 is what tests without
        // locations use.
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, QtyShip, ItemLoc) VALUES (:T, :N, :I, :Q, :L)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("I"), item},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("L"), loc}});
    }

    // Adds one cost layer of a stock item. As with items, the buffered unit cost is half the true
    // one.
    void layer(const QString &item, double qty, double unitCost, int loc = 0)
    {
        con->execute(QStringLiteral("INSERT INTO ItemCost (Item, ItemLoc, Qty, UnitCost, UnitBuff) VALUES (:I, :L, :Q, :C, :B)"),
                     {{QStringLiteral("I"), item},
                      {QStringLiteral("L"), loc},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("C"), money(unitCost)},
                      {QStringLiteral("B"), money(unitCost / 2)}});
    }

    int location(const QString &name)
    {
        // The short name is the first five characters, so "ZsShop Floor" is stored as "ZsSho"; the
        // tests look for that short form in the printed lines.
        con->execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES (:S, :F, FALSE)"),
                     {{QStringLiteral("S"), name.left(5)}, {QStringLiteral("F"), name}});
        // The new row's ID is read back as the highest one, which holds as long as IDs rise and
        // nothing else adds a location in between.
        return con->scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations")).toInt();
    }

    // Stock at one location. It leaves the item's own on-hand figure alone, so a test can give the
    // two different numbers and see which one is printed.
    void stockAt(const QString &code, int loc, double onHand)
    {
        con->execute(QStringLiteral("INSERT INTO ITEMDET (ITEM, ItemLoc, ONHAND, BinLocation) VALUES (:I, :L, :O, 'LOCBIN')"),
                     {{QStringLiteral("I"), code}, {QStringLiteral("L"), loc}, {QStringLiteral("O"), onHand}});
    }

    // The stocktake dialog restricted to class ZS.
    std::unique_ptr<TfrmIpStkRpt> stocktake(const QString &user = QStringLiteral("COSTS"), bool costs = false)
    {
        auto form = TZarnReportBase::Create<TfrmIpStkRpt>(con, nullptr, user);
        // All is unticked first so that the class picked below is the only one chosen. The keys
        // are trimmed before comparing because a key may come back padded to its column's width.
        form->rptCmbClasses->SetAllChecked(false);
        for (int i = 0; i < form->rptCmbClasses->GetCount(); ++i)
            if (form->rptCmbClasses->GetItem(i)->Key.trimmed() == QLatin1String("ZS"))
                form->rptCmbClasses->SetItemIndex(i);
        // The option boxes are reached by position: 0 is the subtotals, 1 the samples and 2 the
        // costs. Reordering them in the dialog would make these tests tick the wrong one.
        if (costs)
            form->rptckbOptions->CheckBox(2)->setChecked(true);
        return form;
    }

    // The amounts of a line after its caption.
    static QStringList amounts(const QString &line)
    {
        QStringList found;
        // Only numbers with a point and two decimals count as amounts. BIN-9, DYE-7 and a count
        // such as "(3)" are passed over, while "-4.00" is found with its sign and "1,234.50" with
        // its comma.
        static const QRegularExpression number(QStringLiteral("-?[0-9][0-9,]*\\.[0-9]{2}"));
        for (auto it = number.globalMatch(line); it.hasNext();)
            found << it.next().captured();
        return found;
    }

    // Restarts at 0 for each test, since GoogleTest builds a new fixture object for each one.
    int docs_ = 0;
};

TEST_F(StockReports, OnHandNotZeroListsCommittedAndNegativeStockAndLeavesOutItemsWithNeither)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    struct Case {
        const char *code;
        int type;
        double onHand;
        bool all, nonZero;
    };
    // The two flags say whether the item is listed when all items are shown and when only those
    // with stock are. ZS-COMMITTED has nothing on hand and still belongs to the second list,
    // because a commitment alone is enough to keep an item there.
    const Case cases[] = {
        {"ZS-COMMITTED", 1, 0, true, true}, // a roll on an unposted order
        {"ZS-NEGATIVE", 5, -4, true, true},
        {"ZS-ZERO", 5, 0, true, false},
        {"ZS-PLENTY", 8, 12, true, true},
        {"ZS-PRODUCT", 0, 9, false, false}, // products hold no stock of their own
        {"ZS-SAMPLE", 2, 3, false, false},  // samples only when asked
    };
    for (const Case &c : cases)
        item(QLatin1String(c.code), c.type, c.onHand, 10);
    reserve(QStringLiteral("O"), QStringLiteral("ZS-COMMITTED"), 7, false, false);
    // The index of the radio group doubles as the flag for the expected list: 0 shows all, 1
    // leaves out the items without stock or commitments.
    for (int show : {0, 1}) {
        SCOPED_TRACE(show ? "on hand <> 0" : "all");
        auto form = stocktake();
        form->rptrgShowItems->SetItemIndex(show);
        const QString text = reportText(*form);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            // Exactly one line for a listed item, so an item printed twice fails just as a missing
            // one does.
            EXPECT_EQ(linesWith(text, QLatin1String(c.code)).size(), (show ? c.nonZero : c.all) ? 1 : 0)
                << text.toStdString();
        }
        const QString committed = linesWith(text, QStringLiteral("ZS-COMMITTED")).value(0);
        EXPECT_TRUE(committed.contains(QStringLiteral("7.00"))) << committed.toStdString();
        EXPECT_TRUE(committed.contains(QStringLiteral("____________")));
        EXPECT_TRUE(linesWith(text, QStringLiteral("ZS-NEGATIVE")).value(0).contains(QStringLiteral("-4.00")));
        // "Grand Total (4)" is 15 characters long, hence the cut. All items give 4, since the
        // product and the sample are left out; leaving out ZS-ZERO gives 3.
        EXPECT_EQ(linesWith(text, QStringLiteral("Grand Total (")).value(0).trimmed().left(15),
                  QStringLiteral("Grand Total (%1)").arg(show ? 3 : 4));
    }
    auto samples = stocktake();
    // Type 2 items are the samples, so the line expected here is the one that was absent in both
    // passes above.
    samples->rptckbOptions->CheckBox(1)->setChecked(true);
    EXPECT_EQ(linesWith(reportText(*samples), QStringLiteral("ZS-SAMPLE")).size(), 1) << "Show Samples lists them";
}

// Puts the same six kinds of document against a roll, a short end and a stock item, and compares
// the committed sums. The quantities are chosen so that a document counted by mistake, or one left
// out, changes the sum.
TEST_F(StockReports, CommittedQuantitiesFollowTheRulesOfEachItemKindAndAreReadOnceARun)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    item(QStringLiteral("ZS-ROLL"), 1, 0, 1);
    item(QStringLiteral("ZS-STOCK"), 5, 0, 1);
    item(QStringLiteral("ZS-SHORT"), 8, 0, 1);
    struct Case {
        const char *type;
        bool posted, complete;
        double roll, stock; // what the document adds to each
    };
    // A stock item: completed unposted invoices only; a roll or short end:
    // unposted invoices and orders.
    const Case cases[] = {
        {"I", false, true, 1, 1},
        {"I", false, false, 2, 0},
        {"I", true, true, 0, 0},
        {"O", false, false, 8, 0},
        {"Q", false, true, 0, 0},
        {"C", false, true, 0, 0},
    };
    double roll = 0, stock = 0;
    for (const Case &c : cases) {
        // A document that must not count for rolls gets 16 instead of 0, so counting it would
        // show. The ones that count give 1 + 2 + 8 = 11; with one quote let in, the sum would be
        // 27.
        const double q = c.roll ? c.roll : 16;
        reserve(QLatin1String(c.type), QStringLiteral("ZS-ROLL"), q, c.posted, c.complete);
        reserve(QLatin1String(c.type), QStringLiteral("ZS-SHORT"), q, c.posted, c.complete);
        // The same device for the stock item: 32 on the completed unposted invoice, 64 on the
        // others. Only 32.00 is right; one wrong document more would make it 96.00.
        reserve(QLatin1String(c.type), QStringLiteral("ZS-STOCK"), c.stock ? c.stock * 32 : 64, c.posted, c.complete);
        roll += c.roll;
        stock += c.stock * 32;
    }
    auto form = stocktake();
    const QString text = reportText(*form);
    // Without costs a line holds on hand and then committed, so index 1 is the committed figure.
    // value() gives an empty string when the line or the amount is missing, which then fails the
    // comparison instead of reading past the end.
    const auto committedOf = [&](const char *code) { return amounts(linesWith(text, QLatin1String(code)).value(0)).value(1); };
    EXPECT_EQ(committedOf("ZS-ROLL"), QString::number(roll, 'f', 2)) << text.toStdString();
    EXPECT_EQ(committedOf("ZS-SHORT"), QString::number(roll, 'f', 2));
    EXPECT_EQ(committedOf("ZS-STOCK"), QString::number(stock, 'f', 2));
    // Three items were printed, so a read for each item would have raised these counters above 2
    // and 1.
    EXPECT_EQ(form->CommitReads, 2) << "one statement each, not one per item";
    EXPECT_EQ(form->LayerReads, 1);
}

// On-hand stock is valued differently by kind. A stock item's on-hand part is worth what its
// layers say, while a roll's is worth its quantity at the item's cost. Committed stock is valued
// at the item's cost for both.
TEST_F(StockReports, ValueOfAStockItemIsItsCommittedAtCostPlusItsLayersAndOfOtherItemsOnHandAndCommittedAtCost)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    item(QStringLiteral("ZS-NOLAYERS"), 5, 6, 2.5);
    reserve(QStringLiteral("I"), QStringLiteral("ZS-NOLAYERS"), 4, false, true);
    item(QStringLiteral("ZS-LAYERED"), 5, 6, 2.5);
    reserve(QStringLiteral("I"), QStringLiteral("ZS-LAYERED"), 2, false, true);
    layer(QStringLiteral("ZS-LAYERED"), 3, 1.25);
    layer(QStringLiteral("ZS-LAYERED"), 3, 2);
    item(QStringLiteral("ZS-ROLLVAL"), 1, 6, 3);
    reserve(QStringLiteral("O"), QStringLiteral("ZS-ROLLVAL"), 1, false, false);
    struct Case {
        const char *code;
        const char *trueValue, *buffValue;
    };
    // ZS-NOLAYERS has 6 on hand, yet only its 4 committed are valued: 10.00, not 25.00. For
    // ZS-LAYERED the sum is 5.00 + 3.75 + 6.00 = 14.75, and half of that, 7.375, prints as 7.38.
    const Case cases[] = {
        {"ZS-NOLAYERS", "10.00", "5.00"},     // committed 4 x 2.50: the layers add nothing
        {"ZS-LAYERED", "14.75", "7.38"},      // 2 x 2.50 + 3 x 1.25 + 3 x 2; buffered at half
        {"ZS-ROLLVAL", "21.00", "10.50"},     // (6 + 1) x 3
    };
    for (int basis : {0, 1}) {
        SCOPED_TRACE(basis ? "buffered" : "true costs");
        // A new dialog for each cost basis, with the costs box ticked, so the first pass leaves
        // nothing behind for the second.
        auto form = stocktake(QStringLiteral("COSTS"), true);
        EXPECT_FALSE(form->rptrgCostsOptions->isHidden()) << "Show Costs shows the cost basis";
        form->rptrgCostsOptions->SetItemIndex(basis);
        const QString text = reportText(*form);
        EXPECT_EQ(linesWith(text, QStringLiteral("Value ($)")).size(), 1) << text.toStdString();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            const QStringList a = amounts(linesWith(text, QLatin1String(c.code)).value(0));
            // The four amounts are cost, value, on hand and committed. The size is asserted
            // because the value is then taken by index.
            ASSERT_EQ(a.size(), 4) << text.toStdString();
            EXPECT_EQ(a[1], QLatin1String(basis ? c.buffValue : c.trueValue));
        }
        // The total's cost cell stays blank: value, on hand and committed only.
        const QString grand = linesWith(text, QStringLiteral("Grand Total (3)")).value(0);
        // The true values add up to 10.00 + 14.75 + 21.00 = 45.75. The buffered ones make 5.00 +
        // 7.375 + 10.50 = 22.875, printed as 22.88. On hand is 3 x 6 = 18.00 and committed 4 + 2 +
        // 1 = 7.00.
        EXPECT_EQ(amounts(grand), (QStringList{basis ? QStringLiteral("22.88") : QStringLiteral("45.75"),
                                               QStringLiteral("18.00"), QStringLiteral("7.00")}))
            << grand.toStdString();
        // The item column is widened to hold its codes' capitals.
        EXPECT_EQ(form->Writer().ReportWidth, 181 + TKvoReport::CodeWidth(15) - 15);
    }
}

TEST_F(StockReports, WithoutTheCostRightShowCostsIsAbsentAndTheReportHasNoCostColumns)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    item(QStringLiteral("ZS-PLAIN"), 5, 6, 2.5);
    auto form = stocktake(QStringLiteral("NOCOSTS"));
    EXPECT_TRUE(form->rptckbOptions->CheckBox(2)->isHidden());
    // Ticking a hidden box still changes its state. The right therefore has to be checked again
    // when the report is built, and hiding the box is not enough to keep the costs out.
    form->rptckbOptions->CheckBox(2)->setChecked(true); // as saved options might
    EXPECT_TRUE(form->rptrgCostsOptions->isHidden());
    const QString text = reportText(*form);
    EXPECT_FALSE(text.contains(QStringLiteral("Cost ($)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Value ($)")));
    // On hand and committed remain; cost and value are gone from the item line as well as from the
    // heading.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("ZS-PLAIN")).value(0)).size(), 2);
    // 26 narrower than the 181 of the report with costs: the space of the two cost columns.
    EXPECT_EQ(form->Writer().ReportWidth, 155 + TKvoReport::CodeWidth(15) - 15);
}

TEST_F(StockReports, SubTotalsUntickedPrintNoFamiliesYetClassTotalsAndTheGrandTotal)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    // On-hand quantities of 1, 2, 4 and 8 make each sum tell which items are in it: class ZS must
    // come to 7.00, and an item from ZT in it would give 15.00.
    item(QStringLiteral("ZS-A1"), 5, 1, 1, QStringLiteral("FAM-A"));
    item(QStringLiteral("ZS-A2"), 5, 2, 1, QStringLiteral("FAM-A"));
    item(QStringLiteral("ZS-B1"), 5, 4, 1, QStringLiteral("FAM-B"));
    item(QStringLiteral("ZT-C1"), 5, 8, 1, QStringLiteral("FAM-C"), QStringLiteral("ZT"));
    for (bool subTotals : {false, true}) {
        SCOPED_TRACE(subTotals ? "subtotals" : "none");
        auto form = stocktake();
        // Undoes the restriction to ZS, because this test needs both classes. Items of the shop
        // itself may print too, so the grand total further down is only checked for being there,
        // not for its amount.
        form->rptCmbClasses->SetAllChecked(true);
        form->rptckbOptions->CheckBox(0)->setChecked(subTotals);
        const QString text = reportText(*form);
        EXPECT_EQ(linesWith(text, QStringLiteral("Family : ")).size(), subTotals ? linesWith(text, QStringLiteral("Family : ")).size() : 0)
            << text.toStdString();
        // The searched text stands in the heading of a family and also in its total line, so three
        // families give six lines.
        EXPECT_EQ(linesWith(text, QStringLiteral("Family : FAM-")).size(), subTotals ? 3 * 2 : 0);
        EXPECT_EQ(linesWith(text, QStringLiteral("Total for Family : FAM-A (2)")).size(), subTotals ? 1 : 0);
        const QString zs = linesWith(text, QStringLiteral("Total for Class : Stocktake tests (3)")).value(0);
        // Class totals do not depend on the subtotals box: the same 1 + 2 + 4 on hand and nothing
        // committed is expected in both passes.
        EXPECT_EQ(amounts(zs), (QStringList{QStringLiteral("7.00"), QStringLiteral("0.00")})) << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("Total for Class : Second count class (1)")).size(), 1);
        EXPECT_EQ(linesWith(text, QStringLiteral("Item Class : Stocktake tests")).size(), 1);
        const QString grand = linesWith(text, QStringLiteral("Grand Total (")).value(0);
        EXPECT_TRUE(amounts(grand).value(0) != QString()) << text.toStdString();
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Gives the first line that holds the text, or -1 when there is none. For "Family : FAM-B"
        // that is the heading, since the family's total, which contains the same words, comes
        // after it.
        const auto at = [&](const char *needle) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(QLatin1String(needle)))
                    return i;
            return -1;
        };
        // ZS-A2 is the last item of its family and ZS-B1 the first of the next, so their lines
        // must be neighbours when nothing is printed between families.
        if (!subTotals)
            EXPECT_EQ(at("ZS-B1"), at("ZS-A2") + 1) << "families follow each other without blank lines";
        else {
            EXPECT_GT(at("Total for Family : FAM-A"), at("ZS-A2"));
            EXPECT_GT(at("Family : FAM-B"), at("Total for Family : FAM-A"));
            EXPECT_GT(at("ZS-B1"), at("Family : FAM-B"));
        }
    }
}

TEST_F(StockReports, WithSeveralLocationsRollsAreListedPerLocationAndOnceWithoutAnyLocationRow)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = TRUE"));
    const int shop = location(QStringLiteral("ZsShop Floor"));
    const int yard = location(QStringLiteral("ZyYard"));
    // The 99 on the item itself is there to be ignored: with several locations a roll's stock
    // comes from its location rows, so 99.00 must not show up for either roll.
    item(QStringLiteral("ZS-TWOLOCS"), 1, 99, 1);
    stockAt(QStringLiteral("ZS-TWOLOCS"), shop, 5);
    stockAt(QStringLiteral("ZS-TWOLOCS"), yard, 7);
    item(QStringLiteral("ZS-NOLOCS"), 1, 99, 1);
    item(QStringLiteral("ZS-SHORTEND"), 8, 3, 1);
    // Reserved at the yard only. The shop line has to keep 0.00 committed, which shows that
    // reservations are matched by location and not just by item.
    reserve(QStringLiteral("O"), QStringLiteral("ZS-TWOLOCS"), 2, false, false, yard);
    auto form = stocktake();
    const QString text = reportText(*form);
    const QStringList two = linesWith(text, QStringLiteral("ZS-TWOLOCS"));
    ASSERT_EQ(two.size(), 2) << text.toStdString();
    // The two lines carry the same code and are told apart by the five-character short names, so
    // their order on the page doesn't matter.
    const QString atShop = two.filter(QStringLiteral("ZsSho")).value(0), atYard = two.filter(QStringLiteral("ZyYar")).value(0);
    EXPECT_EQ(amounts(atShop), (QStringList{QStringLiteral("5.00"), QStringLiteral("0.00")})) << text.toStdString();
    EXPECT_EQ(amounts(atYard), (QStringList{QStringLiteral("7.00"), QStringLiteral("2.00")}));
    EXPECT_TRUE(atShop.contains(QStringLiteral("LOCBIN")));
    const QStringList none = linesWith(text, QStringLiteral("ZS-NOLOCS"));
    ASSERT_EQ(none.size(), 1) << "a roll without location rows, once";
    // The roll is still listed, with no stock, although its own on-hand figure says 99.
    EXPECT_EQ(amounts(none[0]), (QStringList{QStringLiteral("0.00"), QStringLiteral("0.00")}));
    // A short end keeps the on-hand figure of the item itself even with several locations, and
    // needs no location row for it.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("ZS-SHORTEND")).value(0)).value(0), QStringLiteral("3.00"));
    // Two reads more than with a single location, whatever the number of rolls or locations.
    EXPECT_EQ(form->CommitReads, 4);
    // 6 wider than the 155 of the single-location report without costs.
    EXPECT_EQ(form->Writer().ReportWidth, 161 + TKvoReport::CodeWidth(15) - 15);
    // The same dialog is printed a second time with the other choice. ZS-NOLOCS has 0 on hand and
    // 0 committed, so it falls out.
    form->rptrgShowItems->SetItemIndex(1);
    EXPECT_FALSE(reportText(*form).contains(QStringLiteral("ZS-NOLOCS"))) << "left out under On Hand <> 0";
}

TEST_F(StockReports, TheStockReportsAreRegisteredUnderTheirCatalogueEntries)
{
    // The units have to be installed before the lookup, because the catalogue entry gets its form
    // from there; the test then follows each report name to the class that serves it.
    InstallReportUnits();
    for (const auto &[name, cls] : {std::pair{"Inventory Stocktake Report", "TfrmIpStkRpt"},
                                    std::pair{"Inventory Requirements Report", "TfrmItemsNeededReport"},
                                    std::pair{"Item Activity Report", "TfrmInventoryActivtyReport"},
                                    std::pair{"Requested Stock Report", "TfrmRequestedReport"}}) {
        SCOPED_TRACE(name);
        const auto entry = FindReportEntry(QLatin1String(name));
        // Both the entry and its form are asserted, since the next lines read through them.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->DataForm->ClassName, QLatin1String(cls));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    }
}

TEST_F(StockReports, TheStocktakeDialogShowsItsChoicesAndTheSheetButtonAndRendersToAPicture)
{
    auto form = stocktake();
    form->show();
    // Lets the pending show and layout events run, so that the positions and widths checked below
    // are the final ones.
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Inventory Stocktake Report"));
    EXPECT_EQ(form->bbnSaveToXL->text(), QStringLiteral("Save to &Excel"));
    EXPECT_FALSE(form->bbnSaveToXL->isHidden());
    // The button's geometry is relative to its parent, so its right edge can be compared directly
    // with the panel's width.
    EXPECT_LT(form->bbnSaveToXL->geometry().right(), form->pnlButtons->width()) << "the sheet button fits its panel";
    EXPECT_GE(form->bbnSaveToXL->width(), form->bbnSaveToXL->sizeHint().width()) << "its caption uncut";
    EXPECT_FALSE(form->rptckbOptions->CheckBox(2)->isHidden());
    const QImage picture = form->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    picture.save(QDir(artifactDir()).filePath(QStringLiteral("stocktake-dialog.png")));
    form->hide();
}

// ---- the requirements, item activity and requested stock reports ----------

class StockNeeds : public StockReports {
protected:
    // Runs the stocktake set-up first, which provides class ZS and the COSTS user, and then adds
    // the two vendors that the requirements and requested reports group by.
    void SetUp() override
    {
        StockReports::SetUp();
        for (const char *id : {"ZV1", "ZV2"})
            con->execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES (:I, :C)"),
                         {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QStringLiteral("Vendor ") + QLatin1String(id)}});
    }

    // A stock item of class ZS kept between `min` and `max`.
    void kept(const QString &code, int type, double onHand, double onOrder, double min, double max, double factor,
              const QVariant &vendor = QStringLiteral("ZV1"), bool discontinued = false)
    {
        // Inserts the item first and then fills in the ordering columns item() leaves alone. The
        // cost is 4 for all of them, a figure the extended amounts below rely on. A null vendor
        // makes an item without one.
        item(code, type, onHand, 4);
        con->execute(QStringLiteral("UPDATE ITEM SET ONORDER = :O, [MIN] = :MI, [MAX] = :MA, FACTOR = :F, VENDOR = :V, "
                                    "DISCONTD = :D, UOFMORDERS = 'ROLL' WHERE ITEM = :I"),
                     {{QStringLiteral("O"), onOrder},
                      {QStringLiteral("MI"), min},
                      {QStringLiteral("MA"), max},
                      {QStringLiteral("F"), factor},
                      {QStringLiteral("V"), vendor},
                      {QStringLiteral("D"), discontinued},
                      {QStringLiteral("I"), code}});
    }

    std::unique_ptr<TfrmItemsNeededReport> needs(const QString &user = QStringLiteral("COSTS"))
    {
        auto form = TZarnReportBase::Create<TfrmItemsNeededReport>(con, nullptr, user);
        // This class choice is a pick list, not the stocktake's list of all classes, so ZS is
        // added to it by description and key once All is unticked.
        form->rptItemClass->SetAllChecked(false);
        form->rptItemClass->AddItem(QStringLiteral("Stocktake tests"), QStringLiteral("ZS"));
        return form;
    }
};

TEST_F(StockNeeds, RequirementsListItemsBelowTheirMinimumWithWhatBringsThemToTheirMaximum)
{
    struct Case {
        const char *code;
        int type;
        double onHand, onOrder, min, max, factor;
        bool listed;
        const char *onHandS, *reserved, *order, *ordering;
    };
    // An item is listed when on hand plus on order less reserved falls below its minimum. ZN-BELOW
    // has 5 + 4 = 9 against 10, so 20 - 9 = 11 are needed, and a factor of 2 makes that 5.50
    // ordering units. ZN-ATMIN has exactly 10 and is left out. A factor of 0 counts as 1.
    const Case cases[] = {
        {"ZN-ATMIN", 5, 6, 4, 10, 20, 1, false, "", "", "", ""},
        {"ZN-BELOW", 5, 5, 4, 10, 20, 2, true, "5.00", "0.00", "11.00", "5.50"},
        {"ZN-RESERVED", 5, 12, 0, 10, 20, 1, true, "12.00", "3.00", "11.00", "11.00"},
        {"ZN-FACTOR0", 5, 1, 0, 10, 20, 0, true, "1.00", "0.00", "19.00", "19.00"},
        {"ZN-PRODUCT", 0, -20, 0, 10, 50, 1, true, "15.00", "20.00", "55.00", "55.00"},
        {"ZN-NOMIN", 5, 0, 0, 0, 20, 1, false, "", "", "", ""},
        {"ZN-ROLLTYPE", 1, 0, 0, 10, 20, 1, false, "", "", "", ""},
    };
    for (const Case &c : cases)
        kept(QLatin1String(c.code), c.type, c.onHand, c.onOrder, c.min, c.max, c.factor);
    kept(QStringLiteral("ZN-GONE"), 5, 0, 0, 10, 20, 1, QStringLiteral("ZV1"), true);
    // The product's rolls hold its stock.
    item(QStringLiteral("ZN-PROD-R1"), 1, 9, 4);
    item(QStringLiteral("ZN-PROD-R2"), 1, 6, 4);
    // The product's on hand is the sum of its rolls, 9 + 6 = 15, and its own figure of -20 appears
    // as 20 reserved. That leaves -5, so reaching the maximum of 50 takes 55.
    con->execute(QStringLiteral("UPDATE ITEM SET PARENTITEM = 'ZN-PRODUCT' WHERE ITEM IN ('ZN-PROD-R1', 'ZN-PROD-R2')"));
    // A stock item is reserved by orders and unposted invoices not yet complete only.
    reserve(QStringLiteral("O"), QStringLiteral("ZN-RESERVED"), 1, false, false);
    // Only this line and the order before it count, 1 + 2 = 3 reserved. Each of the other
    // documents carries 40 or more, so one of them counted by mistake could not go unseen.
    reserve(QStringLiteral("I"), QStringLiteral("ZN-RESERVED"), 2, false, false);
    reserve(QStringLiteral("I"), QStringLiteral("ZN-RESERVED"), 40, false, true);
    reserve(QStringLiteral("I"), QStringLiteral("ZN-RESERVED"), 80, true, false);
    reserve(QStringLiteral("Q"), QStringLiteral("ZN-RESERVED"), 160, false, false);
    reserve(QStringLiteral("C"), QStringLiteral("ZN-RESERVED"), 320, false, false);
    auto form = needs();
    const QString text = reportText(*form);
    // The width with costs; without the cost right the same report is 169 wide.
    EXPECT_EQ(form->Writer().ReportWidth, 193);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QStringList lines = linesWith(text, QLatin1String(c.code) + QLatin1Char(' '));
        ASSERT_EQ(lines.size(), c.listed ? 1 : 0) << text.toStdString();
        if (!c.listed)
            continue;
        // Factor, cost, on hand, on order, reserved, min, max, the two orders, extended.
        const QStringList a = amounts(lines[0]);
        ASSERT_EQ(a.size(), 10) << lines[0].toStdString();
        EXPECT_EQ(a[2], QLatin1String(c.onHandS));
        EXPECT_EQ(a[4], QLatin1String(c.reserved));
        EXPECT_EQ(a[7], QLatin1String(c.order));
        EXPECT_EQ(a[8], QLatin1String(c.ordering));
        // The extended amount uses the order in selling units, not the one divided by the factor:
        // for ZN-BELOW 11 x 4 = 44.00, not 5.50 x 4 = 22.00.
        EXPECT_EQ(a[9], QString::number(QString::fromLatin1(c.order).toDouble() * 4, 'f', 2)) << "cost x order";
    }
    EXPECT_FALSE(text.contains(QStringLiteral("ZN-GONE"))) << "discontinued items never";
    EXPECT_EQ(linesWith(text, QStringLiteral("Vendor : ZV1 Vendor ZV1")).size(), 1);
    const QString total = linesWith(text, QStringLiteral("Total for : ZV1 Vendor ZV1")).value(0);
    EXPECT_EQ(amounts(total), QStringList{QStringLiteral("384.00")}) << text.toStdString(); // (11 + 11 + 19 + 55) x 4
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Grand Total")).value(0)), QStringList{QStringLiteral("384.00")});
    // Seven cases, a discontinued item and two rolls are in the class, and the count has to stay
    // at one however many items there are.
    EXPECT_EQ(form->Statements, 1) << "rolls and reservations come with the items, not one statement per item";
}

TEST_F(StockNeeds, RequirementsWithoutTheCostRightShowNeitherCostsNorTotalsYetSeparateTheVendors)
{
    kept(QStringLiteral("ZN-V1"), 5, 0, 0, 10, 20, 1, QStringLiteral("ZV1"));
    kept(QStringLiteral("ZN-V2"), 5, 0, 0, 10, 20, 1, QStringLiteral("ZV2"));
    auto form = needs(QStringLiteral("NOCOSTS"));
    const QString text = reportText(*form);
    EXPECT_EQ(form->Writer().ReportWidth, 169);
    EXPECT_FALSE(text.contains(QStringLiteral("Extended"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Cost (S)")));
    EXPECT_TRUE(text.contains(QStringLiteral("U of M")));
    EXPECT_FALSE(text.contains(QStringLiteral("Total for")));
    EXPECT_FALSE(text.contains(QStringLiteral("Grand Total")));
    // Two fewer than the ten amounts of a user with the right: the cost and the extended amount
    // are missing.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("ZN-V1")).value(0)).size(), 8);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype v1 = -1, v2 = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QStringLiteral("ZN-V1")))
            v1 = i;
        if (lines[i].contains(QStringLiteral("Vendor : ZV2")))
            v2 = i;
    }
    // No totals mark the end of a vendor here, so the heading of the second vendor after the first
    // one's item is what shows the groups are still separated.
    ASSERT_TRUE(v1 >= 0 && v2 > v1) << text.toStdString();
    // The dialog's OK follows the class list.
    form->rptItemClass->Clear();
    // The handler is called by the test itself, so the check doesn't depend on whether emptying
    // the list from code raises the change. With no class and All unticked there is nothing to
    // report on, and OK goes off.
    form->rptItemClass->OnChange(form->rptItemClass);
    EXPECT_FALSE(form->pnlButtons->OKEnabled());
    form->rptItemClass->SetAllChecked(true);
    form->rptItemClass->OnChange(form->rptItemClass);
    EXPECT_TRUE(form->pnlButtons->OKEnabled());
}

TEST_F(StockNeeds, ActivityReservesByTheKindOfDocumentAndItemAndPrintsMovementsInTheDetail)
{
    for (const auto &[code, type] : {std::pair{"ZA-STOCK", 5}, std::pair{"ZA-ROLL", 1}}) {
        item(QLatin1String(code), type, 30, 1);
        // The three movements cover the three kinds of date: today's for the receipt, a null one
        // for the sale, and 30 December 1899, day zero of Delphi's date type, for the adjustment.
        con->execute(QStringLiteral("UPDATE ITEM SET INQTY = 5, INDATE = :D, OUTQTY = 0, OUTDATE = NULL, ADJQTY = 1, "
                                    "ADJDATE = :Z WHERE ITEM = :I"),
                     {{QStringLiteral("D"), QDate::currentDate()}, {QStringLiteral("Z"), QDate(1899, 12, 30)},
                      {QStringLiteral("I"), QLatin1String(code)}});
    }
    struct Case {
        const char *type;
        bool posted, complete;
        double qty;
        bool stock, roll; // reserves the stock item, the roll
    };
    // Each quantity is a different power of two, so a sum names its documents. The stock item must
    // come to 4 + 8 = 12 and the roll to 2 + 4 + 8 = 14.
    const Case cases[] = {
        {"I", true, true, 1, false, false},   // posted: never
        {"I", false, false, 2, false, true},  // unposted, not complete: the non-stock item at once
        {"I", false, true, 4, true, true},    // complete: both
        {"O", false, false, 8, true, true},   // an order always
        {"Q", false, true, 16, false, false}, // quotes and credits never
        {"C", false, true, 32, false, false},
    };
    double stock = 0, roll = 0;
    for (const Case &c : cases) {
        for (const char *code : {"ZA-STOCK", "ZA-ROLL"})
            reserve(QLatin1String(c.type), QLatin1String(code), c.qty, c.posted, c.complete);
        stock += c.stock ? c.qty : 0;
        roll += c.roll ? c.qty : 0;
    }
    for (const auto &[code, qty] : {std::pair{"R", 10.0}, std::pair{"I", 4.0}, std::pair{"A", -2.0}, std::pair{"X", 64.0}})
        con->execute(QStringLiteral("INSERT INTO ItemAct (ITEM, [DATE], TRANSCODE, [DESC], QTY) VALUES ('ZA-STOCK', :D, :C, :T, :Q)"),
                     {{QStringLiteral("D"), QDate(2025, 1, 15)},
                      {QStringLiteral("C"), QLatin1String(code)},
                      {QStringLiteral("T"), QStringLiteral("Movement ") + QLatin1String(code)},
                      {QStringLiteral("Q"), qty}});
    for (int type : {1, 0}) {
        SCOPED_TRACE(type ? "summary" : "detail");
        // A new form for the summary and for the detail, so the read counter checked at the end
        // covers a single report.
        auto form = TZarnReportBase::Create<TfrmInventoryActivtyReport>(con, nullptr, QStringLiteral("ADMIN"));
        form->rgType->SetItemIndex(type);
        form->rptcmbClass->SetAllChecked(false);
        for (int i = 0; i < form->rptcmbClass->GetCount(); ++i)
            if (form->rptcmbClass->GetItem(i)->Key.trimmed() == QLatin1String("ZS"))
                form->rptcmbClass->SetItemIndex(i);
        const QString text = reportText(*form);
        EXPECT_EQ(form->Writer().ReportWidth, 156);
        int headings = 0;
        // The whole trimmed line is compared, so a total or other line that merely contains the
        // class name doesn't count as a heading.
        for (const QString &l : text.split(QLatin1Char('\n')))
            headings += l.trimmed() == QLatin1String("Class : Stocktake tests") ? 1 : 0;
        EXPECT_EQ(headings, 1) << text.toStdString();
        // The first line with the code is the item's own line in both layouts. Its fourth amount
        // is the reserved quantity.
        const QString s = linesWith(text, QStringLiteral("ZA-STOCK")).value(0), r = linesWith(text, QStringLiteral("ZA-ROLL")).value(0);
        // Received, sold, adjusted, reserved; then on hand.
        EXPECT_EQ(amounts(s).value(3), QString::number(stock, 'f', 2)) << s.toStdString();
        EXPECT_EQ(amounts(r).value(3), QString::number(roll, 'f', 2)) << r.toStdString();
        // Three groups of digits with two separators make a date in whatever order the locale
        // writes it. An amount such as 5.00 has one separator and is not matched.
        static const QRegularExpression date(QStringLiteral("\\b[0-9]{1,4}[/.-][0-9]{1,2}[/.-][0-9]{1,4}\\b"));
        qsizetype dates = 0;
        for (auto it = date.globalMatch(s); it.hasNext(); it.next())
            ++dates;
        EXPECT_EQ(dates, 1) << "only the receipt has a date: " << s.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("1899"))) << "an empty or zero date prints blank";
        const QString invoice = QStringLiteral("Reserved on ") + GetDocName(QStringLiteral("I"));
        // In the detail the incomplete invoice reserves the roll only, one line, and the completed
        // one reserves both items, two lines. The order adds two lines of its own, and the summary
        // has none of them.
        EXPECT_EQ(linesWith(text, invoice).size(), type ? 0 : 1 + 2) << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("Reserved on ") + GetDocName(QStringLiteral("O"))).size(), type ? 0 : 2);
        EXPECT_EQ(linesWith(text, QStringLiteral("Movement ")).size(), type ? 0 : 3) << "codes other than R, I, A skipped";
        if (!type) {
            EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Movement I")).value(0)), QStringList{QStringLiteral("-4.00")});
            EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Movement A")).value(0)), QStringList{QStringLiteral("-2.00")});
            EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Movement R")).value(0)), QStringList{QStringLiteral("10.00")});
        }
        // One read of the reservations serves both items and, in the detail, the lines under them
        // too.
        EXPECT_EQ(form->ReserveReads, 1);
    }
}

TEST_F(StockNeeds, ActivityLeavesOutItemsOutsideTheRangeOfTheChosenDateAndAClassChangeEmptiesThePickedItems)
{
    item(QStringLiteral("ZA-OLD"), 5, 1, 1);
    con->execute(QStringLiteral("UPDATE ITEM SET INQTY = 5, INDATE = :D WHERE ITEM = 'ZA-OLD'"),
                 {{QStringLiteral("D"), QDate::currentDate().addYears(-1)}});
    item(QStringLiteral("ZA-SOLD"), 5, 1, 1);
    con->execute(QStringLiteral("UPDATE ITEM SET OUTQTY = 2, OUTDATE = :D WHERE ITEM = 'ZA-SOLD'"),
                 {{QStringLiteral("D"), QDate::currentDate()}});
    auto form = TZarnReportBase::Create<TfrmInventoryActivtyReport>(con, nullptr, QStringLiteral("ADMIN"));
    // By the first date only receipts count: ZA-OLD came in a year ago, before the range, and
    // ZA-SOLD has no receipt date. By the second it is the sale date, which ZA-SOLD has as of
    // today and ZA-OLD lacks.
    for (int dateType : {0, 1}) {
        form->rgDateType->SetItemIndex(dateType);
        const QString text = reportText(*form);
        EXPECT_FALSE(text.contains(QStringLiteral("ZA-OLD")));
        EXPECT_EQ(text.contains(QStringLiteral("ZA-SOLD")), dateType == 1) << text.toStdString();
    }
    form->rptItems->SetAllChecked(false);
    form->rptItems->AddItem(QStringLiteral("Desc ZA-SOLD"), QStringLiteral("ZA-SOLD"));
    form->rptcmbClass->SetAllChecked(false);
    // Items picked under one class may not belong to the next, so the class handler returns the
    // item list to All with nothing picked. It is called directly here, after one item was picked
    // to give it something to clear.
    form->rptcmbClass->OnChange(form->rptcmbClass);
    EXPECT_TRUE(form->rptItems->GetAllChecked());
    EXPECT_EQ(form->rptItems->GetCount(), 0);
}

// The item pick's find: '_', '%', '\\' and a quote match themselves, so
// only the items whose description holds them are offered.
TEST_F(StockNeeds, ActivityItemFindOffersOnlyTheItemsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc) VALUES ('ZL', 'Zed Like')"));
    int n = 0;
    // One item for each description, with codes ZL-1, ZL-2 and so on, padded on the left to 15
    // characters.
    for (const QString &desc : LikeFindRows())
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, CLASS, UOFMSALES, DISCONTD) "
                                    "VALUES (:I, :D, 1, 'ZL', 'M', FALSE)"),
                     {{QStringLiteral("I"), QStringLiteral("ZL-%1").arg(++n).rightJustified(15)}, {QStringLiteral("D"), desc}});
    auto form = TZarnReportBase::Create<TfrmInventoryActivtyReport>(con, nullptr, QStringLiteral("ADMIN"));
    ASSERT_TRUE(form->rptItems->OnSQLBuild);
    for (const auto &c : kLikeFindCases) {
        QStringList sql;
        db::Params params;
        // Asks the dialog for its search statement without opening the pick window. The text and
        // the parameters come back separately and have to be put together here, as running the
        // text alone would leave its parameters unset.
        form->rptItems->OnSQLBuild(nullptr, QString::fromUtf8(c.typed), 1, 1, false, sql, params);
        db::Query q(con, sql.join(QLatin1Char('\n')));
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        QStringList offered;
        for (q.open(); !q.eof(); q.next())
            offered << q[QStringLiteral("DESC")].asString().trimmed();
        // Compares the whole list, so an extra item let in by a character acting as a wildcard
        // fails as surely as a missing one.
        EXPECT_EQ(offered, QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

class RequestedStock : public StockNeeds {
protected:
    void requested(const QString &number, const QString &item, const QDate &day, double qty, double cost,
                   const QString &status = QStringLiteral("Q"))
    {
        // The order is created only on the first line for its number; later calls add their line
        // to the same order. That is how the tests below put two items on ZQ000001.
        if (!con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), number}}).toInt())
            document(QStringLiteral("O"), number, QStringLiteral("C00001"), 0, {{QStringLiteral("JOBNO"), QStringLiteral("J77")}});
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, [Desc], QtyShip, Cost, PODate, POStatus) "
                                    "VALUES ('O', :N, :I, :D, :Q, :C, :P, :S)"),
                     {{QStringLiteral("N"), number},
                      {QStringLiteral("I"), item},
                      {QStringLiteral("D"), QStringLiteral("Line ") + item},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("C"), money(cost)},
                      {QStringLiteral("P"), day},
                      {QStringLiteral("S"), status}});
    }

    // Sets the range through the user's saved options, START and END, which the report reads its
    // dates from, instead of typing into the date edits.
    std::unique_ptr<TfrmRequestedReport> dialog(const QDate &start, const QDate &end)
    {
        auto form = TZarnReportBase::Create<TfrmRequestedReport>(con, nullptr, QStringLiteral("ADMIN"));
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        return form;
    }
};

TEST_F(RequestedStock, ByVendorGroupsTheRequestedLinesAndAFactorOfZeroKeepsTheSellingUnits)
{
    const QDate day(2026, 3, 10);
    // The factors 0, 2 and 1 and the vendors ZV1, ZV2 and none each form a case. Minimum and
    // maximum are 0 since this report goes by the requested lines, not by stock levels.
    kept(QStringLiteral("ZQ-F0"), 5, 0, 0, 0, 0, 0, QStringLiteral("ZV1"));
    kept(QStringLiteral("ZQ-F2"), 5, 0, 0, 0, 0, 2, QStringLiteral("ZV2"));
    kept(QStringLiteral("ZQ-NOVEND"), 5, 0, 0, 0, 0, 1, QVariant());
    requested(QStringLiteral("ZQ000001"), QStringLiteral("ZQ-F0"), day, 6, 2.5);
    requested(QStringLiteral("ZQ000001"), QStringLiteral("ZQ-F2"), day.addDays(1), 6, 2.5);
    requested(QStringLiteral("ZQ000002"), QStringLiteral("ZQ-NOVEND"), day, 1, 1);
    requested(QStringLiteral("ZQ000002"), QStringLiteral("ZQ-ORDERED"), day, 1, 1, QStringLiteral("O"));
    requested(QStringLiteral("ZQ000002"), QStringLiteral("ZQ-LATE"), day.addMonths(2), 1, 1);
    // The range runs from 1 to 30 March 2026. The requested lines of 10 and 11 March are inside
    // it, and the one of 10 May is not.
    auto form = dialog(day.addDays(-9), day.addDays(20));
    EXPECT_TRUE(form->ByVendor()) << "by vendor at first";
    const QString text = reportText(*form);
    EXPECT_EQ(form->Writer().ReportWidth, 142);
    EXPECT_TRUE(text.contains(QStringLiteral("Requested Stock Report.")));
    EXPECT_EQ(linesWith(text, QStringLiteral("Vendor : ZV1 - Vendor ZV1")).size(), 1) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("Vendor : ZV2 - Vendor ZV2")).size(), 1);
    bool emptyHeading = false;
    // The heading of the group without a vendor is its label and dash with nothing after them. The
    // line is compared whole because the other vendors' headings begin the same way.
    for (const QString &l : text.split(QLatin1Char('\n')))
        emptyHeading |= l.trimmed() == QLatin1String("Vendor :  -") || l.trimmed() == QLatin1String("Vendor : -");
    EXPECT_TRUE(emptyHeading) << "an item without vendor under an empty heading";
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("ZQ-F0")).value(0)),
              (QStringList{QStringLiteral("6.00"), QStringLiteral("2.50"), QStringLiteral("15.00")}))
        << "factor 0: quantity and cost as in selling units";
    // With a factor of 2 the quantity is divided and the cost multiplied, 6 / 2 = 3 at 2.50 x 2 =
    // 5.00, so the amount stays 15.00.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("ZQ-F2")).value(0)),
              (QStringList{QStringLiteral("3.00"), QStringLiteral("5.00"), QStringLiteral("15.00")}));
    EXPECT_FALSE(text.contains(QStringLiteral("ZQ-ORDERED")));
    EXPECT_FALSE(text.contains(QStringLiteral("ZQ-LATE")));
    EXPECT_TRUE(linesWith(text, QStringLiteral("ZQ-F0")).value(0).contains(QStringLiteral("J77")));
    // The same dialog switched to ordering by date. Two items share 10 March and must stand under
    // one heading, and the page is 22 wider than by vendor.
    form->rptOrderBy->SetItemIndex(0);
    const QString byDate = reportText(*form);
    EXPECT_EQ(form->Writer().ReportWidth, 164);
    EXPECT_EQ(linesWith(byDate, QStringLiteral("Required By : ") + QLocale().toString(day, QLocale::LongFormat)).size(), 1)
        << byDate.toStdString();
    EXPECT_FALSE(byDate.contains(QStringLiteral("Vendor : ")));
}

TEST_F(RequestedStock, OKRefusesAReversedOrEmptyRangeAndTheDialogStaysOpen)
{
    std::vector<EZarnException> refusals;
    // Collects the refusals in a list in place of the handler that would show them. The earlier
    // handler is kept and put back after the loop, because the new one refers to a local variable
    // of this test.
    const ZarnExceptionHandler kept = SetShowZarnExceptionHandler([&](const EZarnException &e) { refusals.push_back(e); });
    const QDate day(2026, 5, 10);
    struct Case {
        const char *what;
        QDate start, end;
        int message;
        QList<int> inserted;
    };
    // Each refusal is known by its number and inserted values: an empty start and an empty end
    // share 6042 and differ in the insert, 32 or 33. The last case has start and end on the same
    // day, which is a valid range.
    const Case cases[] = {
        {"end before start", day, day.addDays(-1), 6043, {4, 4}},
        {"empty start", {}, day, 6042, {32}},
        {"empty end", day, {}, 6042, {33}},
        {"a good range", day, day, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refusals.clear();
        auto form = TZarnReportBase::Create<TfrmRequestedReport>(con, nullptr, QStringLiteral("ADMIN"));
        db::Field &start = form->tblUser_->fieldByName(QStringLiteral("START"));
        db::Field &end = form->tblUser_->fieldByName(QStringLiteral("END"));
        c.start.isValid() ? start.setAsDate(c.start) : start.clear();
        c.end.isValid() ? end.setAsDate(c.end) : end.clear();
        // The edits are filled as well as the user's record, in the format the edit itself
        // expects, so that both hold the same dates when OK is pressed.
        form->rptDateRange->edStart->setText(c.start.isValid() ? c.start.toString(form->rptDateRange->EditFormat()) : QString());
        form->rptDateRange->edEnd->setText(c.end.isValid() ? c.end.toString(form->rptDateRange->EditFormat()) : QString());
        // Clears the result beforehand, so that a dialog that isn't accepted afterwards is one
        // this press of OK left open.
        form->setResult(0);
        EXPECT_EQ(form->PressOK(), c.message == 0);
        if (c.message == 0) {
            EXPECT_TRUE(refusals.empty());
            continue;
        }
        EXPECT_NE(form->result(), QDialog::Accepted) << "the dialog stays open";
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].number(), c.message);
        EXPECT_EQ(refusals[0].inserted(), c.inserted);
    }
    SetShowZarnExceptionHandler(kept);
}


// ---- on the demo shop as the dataset command makes it ----------------------

class DemoStockReports : public ReportUnitTest {};

TEST_F(DemoStockReports, TheRequirementsListTheDemoItemsBelowMinimumUnderTheirVendorAndTheRequestedLinesShow)
{
    auto needs = TZarnReportBase::Create<TfrmItemsNeededReport>(con, nullptr, QStringLiteral("ADMIN"));
    const QString text = reportText(*needs);
    for (const char *code : {"UND-RUBBER11", "ASPEN-OAT"}) {
        SCOPED_TRACE(code);
        // The vendor is looked up, not written into the test, so the demo shop may change it.
        // Codes are trimmed on the database side because they may be stored padded.
        const QString vendor = con->scalar(QStringLiteral("SELECT VENDOR FROM ITEM WHERE TRIM(ITEM) = :I"),
                                           {{QStringLiteral("I"), QLatin1String(code)}})
                                   .toString()
                                   .trimmed();
        ASSERT_FALSE(vendor.isEmpty());
        const qsizetype heading = text.indexOf(QStringLiteral("Vendor : ") + vendor + QLatin1Char(' '));
        const qsizetype line = text.indexOf(QLatin1String(code) + QLatin1Char(' '));
        ASSERT_GE(heading, 0) << text.toStdString();
        EXPECT_GT(line, heading);
        // Position of the following vendor heading, or -1 under the last vendor. The item has to
        // stand between its own heading and that one; being after its own would also hold for an
        // item of a later vendor.
        const qsizetype next = text.indexOf(QStringLiteral("Vendor : "), heading + 1);
        EXPECT_TRUE(next < 0 || line < next) << "under its own vendor";
    }
    auto requested = TZarnReportBase::Create<TfrmRequestedReport>(con, nullptr, QStringLiteral("ADMIN"));
    // The range moves with the current date, covering today and the 30 days after it.
    requested->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(QDate::currentDate());
    requested->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(QDate::currentDate().addDays(30));
    const QString lines = reportText(*requested);
    EXPECT_EQ(linesWith(lines, QStringLiteral("TASMAN-SLATE")).size(), 1) << lines.toStdString();
    EXPECT_EQ(linesWith(lines, QStringLiteral("VIN-NATOAK")).size(), 1);
    EXPECT_GE(linesWith(lines, QStringLiteral("Vendor : ")).size(), 2u) << "two vendors";
}

TEST_F(StockNeeds, TheRequirementsActivityAndRequestedDialogsShowTheirChoicesAndRenderToPictures)
{
    std::vector<std::pair<std::unique_ptr<TZarnReportUnit>, const char *>> forms;
    forms.emplace_back(TZarnReportBase::Create<TfrmItemsNeededReport>(con, nullptr, QStringLiteral("ADMIN")), "requirements");
    forms.emplace_back(TZarnReportBase::Create<TfrmInventoryActivtyReport>(con, nullptr, QStringLiteral("ADMIN")), "activity");
    forms.emplace_back(TZarnReportBase::Create<TfrmRequestedReport>(con, nullptr, QStringLiteral("ADMIN")), "requested");
    // In the order the forms were added, since both lists are walked by one index. The last title
    // is the window's own and is shorter than the catalogue name, Requested Stock Report.
    const char *const titles[] = {"Inventory Requirements Report", "Item Activity Report", "Requested Report"};
    for (std::size_t i = 0; i < forms.size(); ++i) {
        auto &[form, name] = forms[i];
        SCOPED_TRACE(name);
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QLatin1String(titles[i]));
        EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled()) << "All ticked: OK is on";
        const QImage picture = form->grab().toImage();
        EXPECT_GT(picture.width(), 200);
        picture.save(QDir(artifactDir()).filePath(QStringLiteral("%1-dialog.png").arg(QLatin1String(name))));
        form->hide();
    }
    // The casts are unchecked and rest on the order in which the forms were added: 2 is the
    // requested report, 1 the activity.
    auto &requested = static_cast<TfrmRequestedReport &>(*forms[2].first);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(requested.StartDate(), QDate(today.year(), today.month(), 1));
    // The requested report looks ahead to the end of the month, whatever its length, while the
    // activity report stops at today because its movements have already happened.
    EXPECT_EQ(requested.EndDate(), QDate(today.year(), today.month(), today.daysInMonth())) << "the whole month";
    EXPECT_TRUE(requested.ByVendor());
    auto &activity = static_cast<TfrmInventoryActivtyReport &>(*forms[1].first);
    EXPECT_EQ(activity.StartDate(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(activity.EndDate(), today);
    EXPECT_FALSE(activity.Detail()) << "the summary at first";
}

TEST_F(StockReports, WithSeveralEntitiesEachEntityHasItsPageHeadingAndTotalAndTheGrandTotalCountsThemAll)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE, MultiAcct = TRUE"));
    for (const auto &[entity, desc] : {std::pair{"ZE1", "North Shop"}, std::pair{"ZE2", "South Shop"}})
        con->execute(QStringLiteral("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES (:E, :D)"),
                     {{QStringLiteral("E"), QLatin1String(entity)}, {QStringLiteral("D"), QLatin1String(desc)}});
    item(QStringLiteral("ZS-NORTH1"), 5, 1, 1);
    item(QStringLiteral("ZS-NORTH2"), 5, 2, 1);
    item(QStringLiteral("ZS-SOUTH1"), 5, 4, 1);
    // item() leaves the entity unset, so it is assigned here: two items for the north, one for the
    // south.
    con->execute(QStringLiteral("UPDATE ITEM SET ENTITY = 'ZE1' WHERE ITEM IN ('ZS-NORTH1', 'ZS-NORTH2')"));
    con->execute(QStringLiteral("UPDATE ITEM SET ENTITY = 'ZE2' WHERE ITEM = 'ZS-SOUTH1'"));
    auto form = stocktake();
    EXPECT_FALSE(form->rptcmbEntity->isHidden()) << "the entity choice with several entities";
    // The writer is taken before printing and asked for its page count afterwards, so it must stay
    // the same object through the run.
    reports::TKvoReport_Package &r = form->Writer();
    const QString text = reportText(*form);
    const auto lineOf = [&](const QString &needle) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(needle))
                return i;
        return -1;
    };
    EXPECT_GE(lineOf(QStringLiteral("Entity : North Shop")), 0) << text.toStdString();
    // The count in brackets and the amounts cover the entity's own items: 1 + 2 = 3.00 on hand.
    // The south's 4 would make it 7.00.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Total for Entity : North Shop (2)")).value(0)),
              (QStringList{QStringLiteral("3.00"), QStringLiteral("0.00")}))
        << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("Total for Entity : South Shop (1)")).size(), 1);
    EXPECT_EQ(linesWith(text, QStringLiteral("Grand Total (3)")).size(), 1);
    // The first match for the second entity is its heading, so the whole of the first entity,
    // total included, has to be finished before it.
    EXPECT_LT(lineOf(QStringLiteral("Total for Entity : North Shop")), lineOf(QStringLiteral("Entity : South Shop")));
    EXPECT_GE(r.PageCount(), 2) << "the second entity starts a page of its own";
    EXPECT_TRUE(text.count(QLatin1Char('\f')) >= 1) << text.toStdString();
    // Pages are divided by form feeds, and section 1 onwards is everything after the first page. A
    // north item found there would mean the entities were not kept apart.
    EXPECT_FALSE(text.section(QLatin1Char('\f'), 1).contains(QStringLiteral("ZS-NORTH1")))
        << "the first entity stays on its page";
    EXPECT_TRUE(text.section(QLatin1Char('\f'), 1).contains(QStringLiteral("ZS-SOUTH1")));
}

} // namespace
