// The stock reports on the demonstration shop: the stocktake count sheet,
// read back from its PDF.
#include "ReportUnitTest.h"

#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reports/StockReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

class StockReports : public ReportUnitTest {
protected:
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        clearDocuments();
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('ZS', 'Stocktake tests')"));
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('ZT', 'Second count class')"));
        // A user holding the cost right.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 942)"));
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (942, 'QX', 3)"));
    }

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
        const QString number = QStringLiteral("ZS%1").arg(++docs_, 6, 10, QLatin1Char('0'));
        document(type, number, QStringLiteral("C00001"), 0,
                 {{QStringLiteral("POSTED"), posted}, {QStringLiteral("COMPLETE"), complete}});
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, QtyShip, ItemLoc) VALUES (:T, :N, :I, :Q, :L)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("I"), item},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("L"), loc}});
    }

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
        con->execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES (:S, :F, FALSE)"),
                     {{QStringLiteral("S"), name.left(5)}, {QStringLiteral("F"), name}});
        return con->scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations")).toInt();
    }

    void stockAt(const QString &code, int loc, double onHand)
    {
        con->execute(QStringLiteral("INSERT INTO ITEMDET (ITEM, ItemLoc, ONHAND, BinLocation) VALUES (:I, :L, :O, 'LOCBIN')"),
                     {{QStringLiteral("I"), code}, {QStringLiteral("L"), loc}, {QStringLiteral("O"), onHand}});
    }

    // The stocktake dialog restricted to class ZS.
    std::unique_ptr<TfrmIpStkRpt> stocktake(const QString &user = QStringLiteral("COSTS"), bool costs = false)
    {
        auto form = TZarnReportBase::Create<TfrmIpStkRpt>(con, nullptr, user);
        form->rptCmbClasses->SetAllChecked(false);
        for (int i = 0; i < form->rptCmbClasses->GetCount(); ++i)
            if (form->rptCmbClasses->GetItem(i)->Key.trimmed() == QLatin1String("ZS"))
                form->rptCmbClasses->SetItemIndex(i);
        if (costs)
            form->rptckbOptions->CheckBox(2)->setChecked(true);
        return form;
    }

    // The amounts of a line after its caption.
    static QStringList amounts(const QString &line)
    {
        QStringList found;
        static const QRegularExpression number(QStringLiteral("-?[0-9][0-9,]*\\.[0-9]{2}"));
        for (auto it = number.globalMatch(line); it.hasNext();)
            found << it.next().captured();
        return found;
    }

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
    for (int show : {0, 1}) {
        SCOPED_TRACE(show ? "on hand <> 0" : "all");
        auto form = stocktake();
        form->rptrgShowItems->SetItemIndex(show);
        const QString text = reportText(*form);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            EXPECT_EQ(linesWith(text, QLatin1String(c.code)).size(), (show ? c.nonZero : c.all) ? 1 : 0)
                << text.toStdString();
        }
        const QString committed = linesWith(text, QStringLiteral("ZS-COMMITTED")).value(0);
        EXPECT_TRUE(committed.contains(QStringLiteral("7.00"))) << committed.toStdString();
        EXPECT_TRUE(committed.contains(QStringLiteral("____________")));
        EXPECT_TRUE(linesWith(text, QStringLiteral("ZS-NEGATIVE")).value(0).contains(QStringLiteral("-4.00")));
        EXPECT_EQ(linesWith(text, QStringLiteral("Grand Total (")).value(0).trimmed().left(15),
                  QStringLiteral("Grand Total (%1)").arg(show ? 3 : 4));
    }
    auto samples = stocktake();
    samples->rptckbOptions->CheckBox(1)->setChecked(true);
    EXPECT_EQ(linesWith(reportText(*samples), QStringLiteral("ZS-SAMPLE")).size(), 1) << "Show Samples lists them";
}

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
        const double q = c.roll ? c.roll : 16;
        reserve(QLatin1String(c.type), QStringLiteral("ZS-ROLL"), q, c.posted, c.complete);
        reserve(QLatin1String(c.type), QStringLiteral("ZS-SHORT"), q, c.posted, c.complete);
        reserve(QLatin1String(c.type), QStringLiteral("ZS-STOCK"), c.stock ? c.stock * 32 : 64, c.posted, c.complete);
        roll += c.roll;
        stock += c.stock * 32;
    }
    auto form = stocktake();
    const QString text = reportText(*form);
    const auto committedOf = [&](const char *code) { return amounts(linesWith(text, QLatin1String(code)).value(0)).value(1); };
    EXPECT_EQ(committedOf("ZS-ROLL"), QString::number(roll, 'f', 2)) << text.toStdString();
    EXPECT_EQ(committedOf("ZS-SHORT"), QString::number(roll, 'f', 2));
    EXPECT_EQ(committedOf("ZS-STOCK"), QString::number(stock, 'f', 2));
    EXPECT_EQ(form->CommitReads, 2) << "one statement each, not one per item";
    EXPECT_EQ(form->LayerReads, 1);
}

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
    const Case cases[] = {
        {"ZS-NOLAYERS", "10.00", "5.00"},     // committed 4 x 2.50: the layers add nothing
        {"ZS-LAYERED", "14.75", "7.38"},      // 2 x 2.50 + 3 x 1.25 + 3 x 2; buffered at half
        {"ZS-ROLLVAL", "21.00", "10.50"},     // (6 + 1) x 3
    };
    for (int basis : {0, 1}) {
        SCOPED_TRACE(basis ? "buffered" : "true costs");
        auto form = stocktake(QStringLiteral("COSTS"), true);
        EXPECT_FALSE(form->rptrgCostsOptions->isHidden()) << "Show Costs shows the cost basis";
        form->rptrgCostsOptions->SetItemIndex(basis);
        const QString text = reportText(*form);
        EXPECT_EQ(linesWith(text, QStringLiteral("Value ($)")).size(), 1) << text.toStdString();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            const QStringList a = amounts(linesWith(text, QLatin1String(c.code)).value(0));
            ASSERT_EQ(a.size(), 4) << text.toStdString();
            EXPECT_EQ(a[1], QLatin1String(basis ? c.buffValue : c.trueValue));
        }
        // The total's cost cell stays blank: value, on hand and committed only.
        const QString grand = linesWith(text, QStringLiteral("Grand Total (3)")).value(0);
        EXPECT_EQ(amounts(grand), (QStringList{basis ? QStringLiteral("22.88") : QStringLiteral("45.75"),
                                               QStringLiteral("18.00"), QStringLiteral("7.00")}))
            << grand.toStdString();
        EXPECT_EQ(form->Writer().ReportWidth, 181);
    }
}

TEST_F(StockReports, WithoutTheCostRightShowCostsIsAbsentAndTheReportHasNoCostColumns)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    item(QStringLiteral("ZS-PLAIN"), 5, 6, 2.5);
    auto form = stocktake(QStringLiteral("NOCOSTS"));
    EXPECT_TRUE(form->rptckbOptions->CheckBox(2)->isHidden());
    form->rptckbOptions->CheckBox(2)->setChecked(true); // as saved options might
    EXPECT_TRUE(form->rptrgCostsOptions->isHidden());
    const QString text = reportText(*form);
    EXPECT_FALSE(text.contains(QStringLiteral("Cost ($)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Value ($)")));
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("ZS-PLAIN")).value(0)).size(), 2);
    EXPECT_EQ(form->Writer().ReportWidth, 155);
}

TEST_F(StockReports, SubTotalsUntickedPrintNoFamiliesYetClassTotalsAndTheGrandTotal)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    item(QStringLiteral("ZS-A1"), 5, 1, 1, QStringLiteral("FAM-A"));
    item(QStringLiteral("ZS-A2"), 5, 2, 1, QStringLiteral("FAM-A"));
    item(QStringLiteral("ZS-B1"), 5, 4, 1, QStringLiteral("FAM-B"));
    item(QStringLiteral("ZT-C1"), 5, 8, 1, QStringLiteral("FAM-C"), QStringLiteral("ZT"));
    for (bool subTotals : {false, true}) {
        SCOPED_TRACE(subTotals ? "subtotals" : "none");
        auto form = stocktake();
        form->rptCmbClasses->SetAllChecked(true);
        form->rptckbOptions->CheckBox(0)->setChecked(subTotals);
        const QString text = reportText(*form);
        EXPECT_EQ(linesWith(text, QStringLiteral("Family : ")).size(), subTotals ? linesWith(text, QStringLiteral("Family : ")).size() : 0)
            << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("Family : FAM-")).size(), subTotals ? 3 * 2 : 0);
        EXPECT_EQ(linesWith(text, QStringLiteral("Total for Family : FAM-A (2)")).size(), subTotals ? 1 : 0);
        const QString zs = linesWith(text, QStringLiteral("Total for Class : Stocktake tests (3)")).value(0);
        EXPECT_EQ(amounts(zs), (QStringList{QStringLiteral("7.00"), QStringLiteral("0.00")})) << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("Total for Class : Second count class (1)")).size(), 1);
        EXPECT_EQ(linesWith(text, QStringLiteral("Item Class : Stocktake tests")).size(), 1);
        const QString grand = linesWith(text, QStringLiteral("Grand Total (")).value(0);
        EXPECT_TRUE(amounts(grand).value(0) != QString()) << text.toStdString();
        const QStringList lines = text.split(QLatin1Char('\n'));
        const auto at = [&](const char *needle) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(QLatin1String(needle)))
                    return i;
            return -1;
        };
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
    item(QStringLiteral("ZS-TWOLOCS"), 1, 99, 1);
    stockAt(QStringLiteral("ZS-TWOLOCS"), shop, 5);
    stockAt(QStringLiteral("ZS-TWOLOCS"), yard, 7);
    item(QStringLiteral("ZS-NOLOCS"), 1, 99, 1);
    item(QStringLiteral("ZS-SHORTEND"), 8, 3, 1);
    reserve(QStringLiteral("O"), QStringLiteral("ZS-TWOLOCS"), 2, false, false, yard);
    auto form = stocktake();
    const QString text = reportText(*form);
    const QStringList two = linesWith(text, QStringLiteral("ZS-TWOLOCS"));
    ASSERT_EQ(two.size(), 2) << text.toStdString();
    const QString atShop = two.filter(QStringLiteral("ZsSho")).value(0), atYard = two.filter(QStringLiteral("ZyYar")).value(0);
    EXPECT_EQ(amounts(atShop), (QStringList{QStringLiteral("5.00"), QStringLiteral("0.00")})) << text.toStdString();
    EXPECT_EQ(amounts(atYard), (QStringList{QStringLiteral("7.00"), QStringLiteral("2.00")}));
    EXPECT_TRUE(atShop.contains(QStringLiteral("LOCBIN")));
    const QStringList none = linesWith(text, QStringLiteral("ZS-NOLOCS"));
    ASSERT_EQ(none.size(), 1) << "a roll without location rows, once";
    EXPECT_EQ(amounts(none[0]), (QStringList{QStringLiteral("0.00"), QStringLiteral("0.00")}));
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("ZS-SHORTEND")).value(0)).value(0), QStringLiteral("3.00"));
    EXPECT_EQ(form->CommitReads, 4);
    EXPECT_EQ(form->Writer().ReportWidth, 161);
    form->rptrgShowItems->SetItemIndex(1);
    EXPECT_FALSE(reportText(*form).contains(QStringLiteral("ZS-NOLOCS"))) << "left out under On Hand <> 0";
}

TEST_F(StockReports, TheStockReportsAreRegisteredUnderTheirCatalogueEntries)
{
    InstallReportUnits();
    for (const auto &[name, cls] : {std::pair{"Inventory Stocktake Report", "TfrmIpStkRpt"}}) {
        SCOPED_TRACE(name);
        const auto entry = FindReportEntry(QLatin1String(name));
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->DataForm->ClassName, QLatin1String(cls));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    }
}

TEST_F(StockReports, TheStocktakeDialogShowsItsChoicesAndTheSheetButtonAndRendersToAPicture)
{
    auto form = stocktake();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Inventory Stocktake Report"));
    EXPECT_EQ(form->bbnSaveToXL->text(), QStringLiteral("Save to &Excel"));
    EXPECT_FALSE(form->bbnSaveToXL->isHidden());
    EXPECT_FALSE(form->rptckbOptions->CheckBox(2)->isHidden());
    const QImage picture = form->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    picture.save(QDir(artifactDir()).filePath(QStringLiteral("stocktake-dialog.png")));
    form->hide();
}

} // namespace
