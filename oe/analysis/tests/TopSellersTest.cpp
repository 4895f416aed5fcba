// The top sellers ranking: families and their colours by quantity or value,
// equal totals in order of first appearance, ten slices at most, unposted
// invoices for products only, and customers apart by their ID.

#include "AnalysisFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/oe/TopSellers.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QRadioButton>
#include <QRegularExpression>

namespace zarn::oe::test {
namespace {

// Every sale goes through sold, which books one invoice with one line on 10 March 2031, inside the
// March range that SetUp gives the dialog. The tests then choose the report type and order by
// clicking, and read the ranking from the dialog, the pie or the printed body. The dialog works
// the ranking out from the tables when asked, so sales can be added after the report is made, and
// one dialog can answer for products and then for customers.
class TopSellersTest : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // Made after the base fixture has set up the database, and released in TearDown before
        // that is taken down.
        report = std::make_unique<TTopSellersReport>();
        report->Dialog()->SetDates(QDate(2031, 3, 1), QDate(2031, 3, 31));
    }
    void TearDown() override
    {
        report.reset();
        AnalysisTest::TearDown();
    }
    // An invoice of one line of `qty` at `price` of the item.
    void sold(const QString &item, double qty, double price, bool posted = true, const QString &customer = s("  1001"))
    {
        const QString number = QString::number(++n_).rightJustified(8);
        // The header amount is quantity times price, so it agrees with the line. Customer totals
        // and product totals can then be compared.
        Doc d{number, s("I"), s("ANN"), QDate(2031, 3, 10), qty * price, 0, 0, posted};
        d.id = customer;
        addDoc(d);
        addLine({number, s("I"), item, qty, qty, price, 0, 0});
    }
    std::unique_ptr<TTopSellersReport> report;
    int n_ = 0;
};

TEST_F(TopSellersTest, ByQuantityDescendingRanksFamiliesAndTheirColoursAndKeepsEqualsInOrder)
{
    // Two items share the family Aspen and differ in colour, so their sales must add up in one
    // family and stay apart below it.
    addItem(s("A1"), s("CAR"), s("FL"), 0, s("Aspen"), s("Oat"));
    addItem(s("A2"), s("CAR"), s("FL"), 0, s("Aspen"), s("Slate"));
    addItem(s("B1"), s("CAR"), s("FL"), 0, s("Birch"), s("Sand"));
    addItem(s("C1"), s("CAR"), s("FL"), 0, s("Cedar"), s("Grey"));
    // Aspen sells 2 + 5 = 7 pieces, Birch and Cedar 9 each. By value Aspen would lead with 70
    // against 9, so its last place shows that quantity decides.
    sold(s("A1"), 2, 10);
    sold(s("B1"), 9, 1);
    sold(s("A2"), 5, 10);
    sold(s("C1"), 9, 1); // as many as Birch, found later
    TfrmTopSellers &dlg = *report->Dialog();
    ASSERT_TRUE(dlg.ByQuantity()); // the default type
    dlg.rgSortby->Button(1)->click();
    EXPECT_TRUE(dlg.Descending());
    const std::vector<TSellerTotals> families = dlg.Families();
    ASSERT_EQ(families.size(), 3u);
    EXPECT_EQ(families[0].Name, s("Birch"));
    EXPECT_EQ(families[1].Name, s("Cedar"));
    EXPECT_EQ(families[2].Name, s("Aspen"));
    EXPECT_EQ(families[2].Quantity, 7);
    ASSERT_EQ(families[2].Colours.size(), 2u);
    // The colours are ranked as well: Slate with 5 comes before Oat with 2, although Oat was sold
    // first.
    EXPECT_EQ(families[2].Colours[0].Name, s("Slate"));
    EXPECT_EQ(families[2].Colours[1].Name, s("Oat"));
    const QStringList lines = body(*report);
    EXPECT_LT(lines.indexOf(s("Birch||||")), lines.indexOf(s("Aspen||||")));
    // The columns are value, quantity and date of sale: 5 at 10 is 50.00. The family total below
    // adds Oat's 20.00 and 2.
    EXPECT_TRUE(lines.contains(s("|Slate|50.00|5.00|10/03/2031"))) << lines.join(s("\n")).toStdString();
    EXPECT_TRUE(lines.contains(s("Total||70.00|7.00|10/03/2031")));
    EXPECT_EQ(report->ReportWidth, 90);
}

TEST_F(TopSellersTest, TwelveFamiliesGiveTenSlices)
{
    // Family f sells f pieces, so the largest is Family 12 with 12. Ten slices reach down to
    // Family 03, and the two smallest drop out.
    for (int f = 1; f <= 12; ++f) {
        const QString item = s("F%1").arg(f);
        addItem(item, s("CAR"), s("FL"), 0, s("Family %1").arg(f, 2, 10, QLatin1Char('0')), s("Colour"));
        sold(item, f, 2);
    }
    TfrmTopSellers &dlg = *report->Dialog();
    dlg.rgSortby->Button(1)->click();
    ASSERT_TRUE(dlg.bbnShowGraph->isEnabled());
    const std::unique_ptr<TfrmTopSellersGraph> graph = dlg.MakeGraph();
    const charts::TChartSeries &pie = graph->cbchTopSellers->series(0);
    ASSERT_EQ(pie.count(), 10);
    EXPECT_EQ(pie.point(0).label, s("Family 12"));
    EXPECT_EQ(pie.point(0).value, 12);
    EXPECT_EQ(graph->cbchTopSellers->titleLines(), QStringList{s("Top 10 Items by Quantity.")});
}

TEST_F(TopSellersTest, UnpostedInvoicesCountForProductsButNotForCustomers)
{
    addItem(s("A1"), s("CAR"), s("FL"), 0, s("Aspen"), s("Oat"));
    // Two pieces posted and three not: products count all 5, and the customer only the posted 2 x
    // 10 = 20.
    sold(s("A1"), 2, 10, true);
    sold(s("A1"), 3, 10, false);
    TfrmTopSellers &dlg = *report->Dialog();
    ASSERT_EQ(dlg.Families().size(), 1u);
    EXPECT_EQ(dlg.Families()[0].Quantity, 5);
    // The same dialog is switched to customers, so the two answers come from the same rows.
    dlg.rgReportType->Button(2)->click();
    const std::vector<TTopCustomer> customers = dlg.TopCustomers();
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].Spend, db::Money(20));
}

TEST_F(TopSellersTest, TwoCustomersOfOneSurnameAreTwoLines)
{
    addItem(s("A1"), s("CAR"), s("FL"), 0, s("Aspen"), s("Oat"));
    // Same company and first name; only the ID tells them apart. Grouping by name would give one
    // line of 100.00.
    for (const char *id : {"  2001", "  2002"})
        con->execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, BUSRES) VALUES (:I, 'Smith', 'Jo', FALSE)"),
                     {{s("I"), QLatin1String(id)}});
    sold(s("A1"), 1, 40, true, s("  2001"));
    sold(s("A1"), 1, 60, true, s("  2002"));
    TfrmTopSellers &dlg = *report->Dialog();
    dlg.rgReportType->Button(2)->click();
    EXPECT_TRUE(dlg.chbgrOptions->isHidden());
    const QStringList lines = body(*report);
    // Tied to the start of the line and to the bar, so that only rows whose whole first cell is
    // Smith are counted.
    EXPECT_EQ(lines.filter(QRegularExpression(s("^Smith\\|"))).size(), 2) << lines.join(s("\n")).toStdString();
    EXPECT_TRUE(lines.contains(s("Smith|10/03/2031|$ 40.00")));
    EXPECT_TRUE(lines.contains(s("Smith|10/03/2031|$ 60.00")));
}

TEST_F(TopSellersTest, AnEndBeforeTheStartOrAMissingDateIsRefused)
{
    TfrmTopSellers &dlg = *report->Dialog();
    dlg.SetDates(QDate(2031, 3, 9), QDate(2031, 3, 1));
    EXPECT_EQ(raisedNumber([&] { dlg.CheckDates(); }), 6007);
    // A default QDate is null and stands for the missing start.
    dlg.SetDates(QDate(), QDate(2031, 3, 1));
    EXPECT_EQ(raisedNumber([&] { dlg.CheckDates(); }), 6042);
    // The dates are valid now and nothing has been sold, so the refusal comes from the empty
    // result and not from the dates.
    dlg.SetDates(QDate(2031, 3, 1), QDate(2031, 3, 9));
    EXPECT_EQ(raisedNumber([&] { dlg.MakeGraph(); }), 6002);
}

} // namespace
} // namespace zarn::oe::test
