/*
 * Exercises the item query form and the report printed from it: which items a search finds, when
 * Find and OK are enabled, and which layout and width the report takes. The fixture seeds one item
 * for each case that the search treats differently, and the tests read the results back from the
 * grid or the printed lines. The usual path is to set the search fields, click Find, then look at
 * the grid or print. The layout depends on two things, the right to see costs and the use of
 * several stock locations, so tests set these up before they build the report.
 */
#include "ContactReportFixture.h"

#include "zarn/cm/SalesItemQuery.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/FitCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace zarn::cm::test {
namespace {

// The type decides how an item is treated: WOOL is a product without stock of its own, WOOL-R1 a
// roll cut from it, TILE a stock item and END a short end. OLD is discontinued and would match
// both the text and the bounds used below, so it shows up at once if that filter is lost.
class SalesItemQueryTest : public ContactReportTest {
protected:
    void SetUp() override
    {
        ContactReportTest::SetUp();
        exec(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES ('    V1', 'Loom Mills')"));
        item(QStringLiteral("WOOL"), QStringLiteral("Wool Berber"), 0, 0, 7);
        item(QStringLiteral("WOOL-R1"), QStringLiteral("Wool Berber roll 1"), 1, 40, 0, QStringLiteral("WOOL"));
        item(QStringLiteral("TILE"), QStringLiteral("Cork tile"), 5, 12, 3);
        item(QStringLiteral("END"), QStringLiteral("Wool short end"), 8, 2, 0);
        item(QStringLiteral("OLD"), QStringLiteral("Wool discontinued"), 1, 9, 0, {}, true);
    }
    // Every item gets the same costs but different values in COST (5) and COST_A (7), so a printed
    // cost tells which column it came from.
    void item(const QString &code, const QString &desc, int type, double onHand, double onOrder, const QString &parent = {},
              bool discontinued = false)
    {
        exec(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, ONORDER, PARENTITEM, DISCONTD, VENDOR, COST, "
                            "BUFFCOST, COST_A, BUFFCOST_A, PRICE_A) VALUES (:I, :D, :T, :H, :O, :P, :X, '    V1', 5, 6, 7, 8, 20)"),
             {{"I", code}, {"D", desc}, {"T", type}, {"H", onHand}, {"O", onOrder}, {"P", parent}, {"X", discontinued}});
    }
    // Reads the item codes from the first column, top to bottom, so comparisons check the order of
    // the rows as well.
    static QStringList items(const TfrmSPItemQry &form)
    {
        QStringList out;
        for (int r = 0; r < form.dbgItems->rowCount(); ++r)
            out << form.dbgItems->item(r, 0)->text();
        return out;
    }
};

// A screen reader names the items grid by its box, and every other control.
TEST_F(SalesItemQueryTest, TheItemsGridIsNamedByItsBox)
{
    TSalesItemQueryReport report(con);
    TfrmSPItemQry &form = report.Dialog();
    form.show();
    EXPECT_EQ(form.dbgItems->accessibleName(), QStringLiteral("Items"));
    // Only faults of the kind "unnamed" fail the test; any other fault the check reports is passed
    // over here.
    for (const ui::FitFault &f : ui::fitFaults(form))
        EXPECT_NE(f.kind, QStringLiteral("unnamed")) << qPrintable(f.line());
}

TEST_F(SalesItemQueryTest, TheKindAndBoundsChooseTheItemsAndATypeOneItemShowsItsParentUnderTheGrid)
{
    TSalesItemQueryReport report(con);
    TfrmSPItemQry &form = report.Dialog();
    form.show();
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.edLike->setText(QStringLiteral("wool"));
    form.bbnFind->click();
    // The search ignores case and looks in the description too, which is how END is found. WOOL is
    // missing because only stock is listed at first. Rows follow the description, not the code.
    EXPECT_EQ(items(form), (QStringList{"WOOL-R1", "END"}));
    // The roll itself has nothing on order; the description and the 7.00 expected under the grid
    // belong to its parent WOOL.
    form.dbgItems->setCurrentCell(0, 0);
    EXPECT_EQ(form.lblDesc->text(), QStringLiteral("Wool Berber"));
    // Roll stock and short ends show pictures of their own.
    EXPECT_FALSE(form.dbgItems->item(0, 1)->icon().isNull());
    EXPECT_NE(form.dbgItems->item(0, 1)->icon().pixmap(15, 15).toImage(), form.dbgItems->item(1, 1)->icon().pixmap(15, 15).toImage());
    EXPECT_TRUE(form.lblOnOrder->text().endsWith(QStringLiteral("7.00"))) << form.lblOnOrder->text().toStdString();
    EXPECT_EQ(form.dbgItems->item(0, 3)->text(), QStringLiteral("Wool Berber roll 1"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // "Products Only" ignores the bounds.
    form.edGT->setText(QStringLiteral("1000"));
    // A change of kind makes the listed rows out of date, so OK goes off until the next Find. WOOL
    // has 0 on hand and would fail a lower bound of 1000 if the bounds still applied.
    form.rgItemType->Button(0)->click();
    EXPECT_FALSE(form.bbnOK->isEnabled());
    EXPECT_FALSE(form.gbOnHand->isVisible());
    form.bbnFind->click();
    EXPECT_EQ(items(form), QStringList{"WOOL"});
    // Bounds: no number, or the lower above the upper, keep Find off.
    form.rgItemType->Button(1)->click();
    form.rgAnd->Button(1)->click();
    struct Case {
        const char *low, *high;
        int refusal;
    };
    // The last case must stay the valid one: its bounds 1 and 20 remain in the edits for the
    // search after the loop.
    for (const Case &c : {Case{"abc", "10", 6097}, Case{"5", "x", 6097}, Case{"20", "10", 6171}, Case{"1", "20", 0}}) {
        form.edGT->setText(QLatin1String(c.low));
        form.edLT->setText(QLatin1String(c.high));
        EXPECT_EQ(form.FindRefusal(), c.refusal) << c.low << " " << c.high;
        EXPECT_EQ(form.bbnFind->isEnabled(), c.refusal == 0);
    }
    form.edLike->clear();
    form.bbnFind->click();
    // TILE with 12 and END with 2 lie within 1 to 20, while WOOL-R1 with 40 does not.
    EXPECT_EQ(items(form), (QStringList{"TILE", "END"}));
}

// The first report is built without the right to costs and must show none, in print or on the
// form. The second is built after the log-on, and ticking the cost option widens the report from
// 166 to 192.
TEST_F(SalesItemQueryTest, LayoutsAreAsWideAsTheirColumnsAndCostsNeedTheRight)
{
    {
        TSalesItemQueryReport report(con);
        EXPECT_TRUE(report.Dialog().rptPrintOptions->isHidden());
        report.ChooseLayout();
        EXPECT_EQ(report.Layout(), 0);
        EXPECT_EQ(report.ReportWidth, 166);
        report.Dialog().bbnFind->click();
        for (const QString &line : allLines(report))
            EXPECT_FALSE(line.contains(QLatin1String("Cost"))) << line.toStdString();
        EXPECT_FALSE(report.Dialog().lblPrices->text().contains(QLatin1String("Cost")));
    }
    logOn(QStringLiteral("BOSS"), true);
    TSalesItemQueryReport report(con);
    TfrmSPItemQry &form = report.Dialog();
    EXPECT_FALSE(form.rptPrintOptions->isHidden());
    form.rptPrintOptions->CheckBox(0)->setChecked(true);
    report.ChooseLayout();
    EXPECT_EQ(report.Layout(), 2);
    EXPECT_EQ(report.ReportWidth, 192);
    // This row prints as a line of its own under TILE: 4 at 2.50 is 10.00.
    exec(QStringLiteral("INSERT INTO ITEMCOST (ITEM, QTY, UNITCOST, UNITBUFF) VALUES ('TILE', 4, 2.5, 3)"));
    form.bbnFind->click();
    EXPECT_TRUE(form.lblPrices->text().contains(QLatin1String("Cost")));
    // TILE shows 7.00 from COST_A with no total on its own line. The roll and the short end use
    // COST, so 40 at 5.00 gives 200.00 and 2 at 5.00 gives 10.00.
    EXPECT_EQ(bodyLines(report, 250),
              (QStringList{"TILE|Cork tile|12.00|3.00||||7.00||Loom Mills", "||4.00|||||2.50|10.00|",
                           "WOOL-R1|Wool Berber roll 1|40.00|||||5.00|200.00|Loom Mills",
                           "END|Wool short end|2.00|||||5.00|10.00|Loom Mills"}));
}

TEST_F(SalesItemQueryTest, SeveralLocationsListStockOncePerLocationAndWidenTheLayouts)
{
    exec(QStringLiteral("UPDATE Sys SET MULTILOC = TRUE"));
    // The system object is opened again on the same data after the flag has changed. The
    // connection belongs to the old object, so it is let go first and fetched anew afterwards.
    con.reset();
    sys.reset();
    sys = TdmSys::Create(ds.path());
    con = sys->MainCon();
    exec(QStringLiteral("DELETE FROM ItemLocations"));
    for (int id : {1, 2})
        exec(QStringLiteral("INSERT INTO ItemLocations (ID, ShortName) VALUES (:I, :S)"),
             {{"I", id}, {"S", id == 1 ? QStringLiteral("MAIN") : QStringLiteral("YARD")}});
    exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES ('TILE', 1, 5)"));
    exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES ('TILE', 2, 7)"));
    exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES ('WOOL-R1', 2, 40)"));
    TSalesItemQueryReport report(con);
    EXPECT_EQ(report.Layout(), 1);
    EXPECT_EQ(report.ReportWidth, 172);
    TfrmSPItemQry &form = report.Dialog();
    form.bbnFind->click();
    QStringList rows;
    for (int r = 0; r < form.dbgItems->rowCount(); ++r)
        rows << form.dbgItems->item(r, 0)->text() + QLatin1Char(' ') + form.dbgItems->item(r, 2)->text() + QLatin1Char(' ')
                + form.dbgItems->item(r, 4)->text();
    // TILE appears twice, its 12 split into 5 and 7. END has no row in ItemDet but is still
    // listed, with an empty location and the 2.00 from ITEM.
    EXPECT_EQ(rows, (QStringList{"TILE MAIN 5.00", "TILE YARD 7.00", "WOOL-R1 YARD 40.00", "END  2.00"}));
    logOn(QStringLiteral("BOSS"), true);
    TSalesItemQueryReport costs(con);
    costs.Dialog().rptPrintOptions->CheckBox(0)->setChecked(true);
    costs.ChooseLayout();
    // Costs add the same 26 here as without locations: 172 + 26 = 198, as 166 + 26 = 192.
    EXPECT_EQ(costs.ReportWidth, 198);
}

} // namespace
} // namespace zarn::cm::test

namespace zarn::cm::test {
namespace {

TEST_F(SalesItemQueryTest, TwoLettersWarn6432AndAFindWithoutRowsLeavesOKOff)
{
    TSalesItemQueryReport report(con);
    TfrmSPItemQry &form = report.Dialog();
    form.show();
    form.edLike->setText(QStringLiteral("ab"));
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // Setting the text in code does not emit editingFinished, so the signal that triggers the
    // length check is sent by hand.
    Q_EMIT form.edLike->editingFinished();
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_EQ((*prompts)->records().last().number, 6432);
    form.edLike->setText(QStringLiteral("no such carpet"));
    form.bbnFind->click();
    EXPECT_EQ(form.dbgItems->rowCount(), 0);
    EXPECT_FALSE(form.bbnOK->isEnabled());
}

} // namespace
} // namespace zarn::cm::test

namespace zarn::cm::test {
namespace {

// The limit choice shows only in the wording of the on-hand line and gets no line of its own. For
// products that line disappears, although the edits still hold 1 and 20.
TEST_F(SalesItemQueryTest, TheOptionsBlockNamesKindClassAndOnHandBoundsButNotTheLimitChoice)
{
    TSalesItemQueryReport report(con);
    TfrmSPItemQry &form = report.Dialog();
    form.rgAnd->Button(1)->click();
    form.edGT->setText(QStringLiteral("1"));
    form.edLT->setText(QStringLiteral("20"));
    const QStringList stock = form.MakeFooterStr().split(kOptionLineSeparator);
    EXPECT_EQ(stock.first(), QStringLiteral("Item Types : Stock Only"));
    EXPECT_TRUE(stock.contains(QStringLiteral("On Hand Quantity : More then 1.00 and less then 20.00")))
        << stock.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(stock.filter(QStringLiteral("Limit")).isEmpty());
    form.rgItemType->Button(0)->click();
    EXPECT_TRUE(form.MakeFooterStr().split(kOptionLineSeparator).filter(QStringLiteral("On Hand")).isEmpty());
}

} // namespace
} // namespace zarn::cm::test
