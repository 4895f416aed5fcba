// The product margins window: families ticked in the grid (an apostrophe
// in the name too), margins on cost per salesperson and family, the cost
// column only with the right to see costs, and a bar per salesperson.

#include "AnalysisFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/oe/ProductMargins.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/LikeFindCases.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace zarn::oe::test {
namespace {

// Sells two families through two salespeople, one line of them a quote, and adds a kit that the
// grid must leave out.
class ProductMarginsTest : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        addItem(s("OAK"), s("CAR"), s("FL"), 0, s("Miller's Oak"), s("Natural"));
        addItem(s("ASH"), s("CAR"), s("FL"), 0, s("Ashford"), s("Grey"));
        addItem(s("KIT"), s("CAR"), s("FL"), 6, s("Kit Family"), s("None"));
        line(s("ANN"), s("OAK"), s("I"), 2, 75, 50);          // 150 on 100
        line(s("BOB"), s("OAK"), s("I"), 2, 40, 0);           // cost 0
        // Nothing is shipped, so this line has figures only where the ordered 4 are counted: 40 in
        // sales on a cost of 20.
        line(s("BOB"), s("ASH"), s("Q"), 0, 10, 5, 4);         // a quote: its ordered 4
    }
    // A negative qtyOrder means the same as shipped, which leaves 0 free as a real quantity.
    void line(const QString &salesman, const QString &item, const QString &type, double qtyShip, double price, double cost,
              double qtyOrder = -1)
    {
        const QString number = QString::number(++n_).rightJustified(8);
        // The document's own totals stay 0, so any figure in a report must come from its lines.
        addDoc({number, type, salesman, QDate(2031, 3, 3), 0, 0, 0});
        addLine({number, type, item, qtyShip, qtyOrder < 0 ? qtyShip : qtyOrder, price, cost, cost});
    }
    // The grid row of a family.
    static int rowOf(TfrmProductMargins &w, const QString &family)
    {
        // Column 1 holds the family and column 0 the tick. A family not listed gives -1, which is
        // no row to toggle.
        for (int r = 0; r < w.dbgData->rowCount(); ++r)
            if (w.dbgData->item(r, 1)->text() == family)
                return r;
        return -1;
    }
    int n_ = 0;
};

TEST_F(ProductMarginsTest, MarginsAreOnCostPerSalespersonAndFamilyWithAnApostropheFound)
{
    // The window is made after the rows are added, so its grid can list their families.
    TfrmProductMargins w;
    EXPECT_EQ(rowOf(w, s("Kit Family")), -1); // kits are not families to pick
    ASSERT_GE(rowOf(w, s("Miller's Oak")), 0);
    EXPECT_FALSE(w.bbnOK->isEnabled());
    w.ToggleRow(rowOf(w, s("Miller's Oak")));
    EXPECT_TRUE(w.bbnOK->isEnabled());
    EXPECT_EQ(w.dbgData->item(rowOf(w, s("Miller's Oak")), 0)->text(), QString(QChar(0x2714)));
    // The report works from the window and its ticks, so w must outlive it.
    TProductMarginsReport report(w);
    struct Case {
        bool cost;
        int width;
        const char *ann, *bob;
    };
    // Margin is on cost: ANN made 50 on 100, which is 50.00, where a margin on sales would be
    // 33.33. BOB's cost of 0 gives 0.00 instead of a division by zero.
    for (const Case &c : {Case{true, 113, "Miller's Oak|ANN|2.00|150.00|100.00|50.00", "Miller's Oak|BOB|2.00|80.00|0.00|0.00"},
                          Case{false, 100, "Miller's Oak|ANN|2.00|150.00|50.00", "Miller's Oak|BOB|2.00|80.00|0.00"}}) {
        SCOPED_TRACE(c.cost);
        // The same report is made twice; the width follows ShowCost, 113 with the cost column and
        // 100 without.
        report.ShowCost = c.cost;
        const QStringList lines = body(report);
        EXPECT_EQ(report.ReportWidth, c.width);
        EXPECT_TRUE(lines.contains(QLatin1String(c.ann))) << lines.join(s("\n")).toStdString();
        EXPECT_TRUE(lines.contains(QLatin1String(c.bob)));
    }
}

// The family find typed and pressed: '_', '%', '\\' and a quote match
// themselves, so the grid lists only the families holding them.
TEST_F(ProductMarginsTest, TheFamilyFindListsOnlyTheFamiliesHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    int n = 0;
    for (const QString &family : zarn::test::LikeFindRows())
        addItem(s("LIKE") + QString::number(++n), s("CAR"), s("FL"), 0, family, s("None"));
    TfrmProductMargins w;
    for (const auto &c : zarn::test::kLikeFindCases) {
        // One window serves all the cases, so each find must replace the list of the one before.
        w.edFind->setText(QString::fromUtf8(c.typed));
        w.bbnFind->click();
        QStringList listed;
        for (int r = 0; r < w.dbgData->rowCount(); ++r)
            listed << w.dbgData->item(r, 1)->text();
        // The whole list is compared, so a typed '%' that worked as a wildcard would fail by
        // listing too many families.
        EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

TEST_F(ProductMarginsTest, QuotesCountTheirOrderedQuantityAndTheGraphHasABarPerSalesperson)
{
    TfrmProductMargins w;
    w.ToggleRow(rowOf(w, s("Ashford")));
    w.rptDocType->Button(1)->click();
    EXPECT_FALSE(w.rptPostedStatus->isEnabled());
    const std::vector<TMarginSums> sums = w.Sums(true);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_EQ(sums[0].Qty, db::Money(4));
    // The stored EXTEND of this quote is 0, as nothing shipped, so 40 can only come from the
    // ordered 4 at 10.
    EXPECT_EQ(sums[0].Sales, db::Money(40));
    EXPECT_EQ(sums[0].Margin(), db::Money(100)); // 40 on 20
    // Back to the first document type, where Ashford has no lines: both bars come from Miller's
    // Oak, while the title still names both ticked families.
    w.rptDocType->Button(0)->click();
    w.ToggleRow(rowOf(w, s("Miller's Oak")));
    w.bbnGraphClick();
    // Drawing the graph hides the grid, turns Print on and turns Graph itself off.
    EXPECT_TRUE(w.pnlData->isHidden());
    EXPECT_TRUE(w.bbnPrint->isEnabled());
    EXPECT_FALSE(w.bbnGraph->isEnabled());
    const charts::TChartSeries &bars = w.Chart->series(0);
    ASSERT_EQ(bars.count(), 2);
    EXPECT_EQ(bars.point(0).label, s("ANN"));
    EXPECT_DOUBLE_EQ(bars.point(0).value, 50.0);
    EXPECT_EQ(bars.point(1).label, s("BOB"));
    EXPECT_EQ(w.Chart->titleLines(), QStringList{s("Ashford, Miller's Oak")});
}

TEST_F(ProductMarginsTest, UntickingTheOnlyFamilyTurnsOKAndGraphOffAgain)
{
    TfrmProductMargins w;
    const int row = rowOf(w, s("Ashford"));
    // ToggleRow flips the tick, so the second call on the same row empties the selection and the
    // buttons must follow.
    w.ToggleRow(row);
    EXPECT_TRUE(w.bbnGraph->isEnabled());
    w.ToggleRow(row);
    EXPECT_FALSE(w.bbnOK->isEnabled());
    EXPECT_FALSE(w.bbnGraph->isEnabled());
    EXPECT_TRUE(w.Picked().isEmpty());
}

} // namespace
} // namespace zarn::oe::test
