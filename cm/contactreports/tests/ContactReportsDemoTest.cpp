// The contact reports on the demo shop the dataset command makes, each
// dialog and chart face rendered to a PNG for a person to look at.

#include "ContactReportFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/cm/ComplaintGraphs.h"
#include "zarn/cm/Dispatch.h"
#include "zarn/cm/LeadReports.h"
#include "zarn/cm/PlaceSales.h"
#include "zarn/cm/QuoteConversion.h"
#include "zarn/cm/SalesItemQuery.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/Artifacts.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace zarn::cm::test {
namespace {

// Adds no rows of its own. The names and counts expected below come from the Shop kind of dataset,
// so a change to that demo data can break these tests.
class ContactReportsDemoShop : public ContactReportTest {
protected:
    ContactReportsDemoShop() : ContactReportTest(zarn::test::ShopDataset::Kind::Shop) {}
    static void save(QWidget &w, const char *name)
    {
        // The name becomes part of the file name, so "leadsource" is saved as
        // contactreports-leadsource.png. A failed write is an EXPECT, so it is reported by name
        // and the remaining pictures are still made.
        const QString file = QDir(zarn::test::artifactDir()).filePath(QStringLiteral("contactreports-%1.png").arg(QLatin1String(name)));
        EXPECT_TRUE(w.grab().save(file)) << name;
    }
};

TEST_F(ContactReportsDemoShop, TheDemoLeadsPlacesQuotesDispatchItemsAndComplaintsShowInEveryReport)
{
    {
        // Each block holds one report or form, so it and its dialog are destroyed before the next
        // one opens.
        TLeadRpt report(kLeadSource, con);
        const QStringList lines = bodyLines(report);
        // Dr Thornton's invoices and orders behind the newspaper lead.
        const QStringList paper = lines.filter(QRegularExpression(QStringLiteral("^Newspaper\\|")));
        // The pattern takes the first column whole: the escaped bar ends the name, so a longer
        // name that begins with "Newspaper" would not match. The size is asserted because first()
        // below needs a line to read.
        ASSERT_EQ(paper.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        // Field 3 is the sales amount, which stays blank for a lead without sales. value() gives
        // an empty string on a line that is too short, so that fails here as well.
        EXPECT_FALSE(paper.first().split(QLatin1Char('|')).value(3).isEmpty());
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^TV\\|"))).size(), 1);
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Grand Total|")));
        report.Dialog().show();
        save(report.Dialog(), "leadsource");
        report.Dialog().bbnGraph->click();
        // Asserted, since the next line reads the shown series and there must be one.
        ASSERT_TRUE(report.Dialog().GraphShown());
        EXPECT_EQ(report.Dialog().dbcGraph->shownSeries()->count(), 2);
        save(report.Dialog(), "leadsource-graph");
    }
    {
        TLeadRpt report(kLeadBreakdown, con);
        report.Dialog().show();
        report.Dialog().bbnGraph->click();
        ASSERT_TRUE(report.Dialog().GraphShown());
        save(report.Dialog(), "leadbreakdown-graph");
    }
    {
        TPlaceSalesRpt report(kSalesBySuburb, con);
        const QStringList lines = bodyLines(report);
        EXPECT_TRUE(lines.contains(QStringLiteral("Suburb : Remuera"))) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Suburb : Mount Eden")));
        report.Dialog().show();
        save(report.Dialog(), "salesbysuburb");
        report.Dialog().bbnGraph->click();
        ASSERT_TRUE(report.Dialog().GraphShown());
        save(report.Dialog(), "salesbysuburb-graph");
    }
    {
        TPlaceSalesRpt report(kSalesByArea, con);
        report.Dialog().rptDocType->Button(2)->click(); // orders: the apartments' has no area and no salesperson
        const QStringList lines = bodyLines(report);
        EXPECT_TRUE(lines.contains(QStringLiteral("Area : (Unknown)"))) << lines.join(QLatin1Char('\n')).toStdString();
        // Rows without an area must form a group of their own, with a total line as well as a
        // heading.
        EXPECT_FALSE(lines.filter(QStringLiteral("Total for : (Unknown)")).isEmpty());
        report.Dialog().show();
        save(report.Dialog(), "salesbyarea");
    }
    {
        TfrmQuoteConversion form(con);
        // Gather reads the figures and Merged turns them into the list of summaries searched here
        // by salesperson name.
        const auto merged = TfrmQuoteConversion::Merged(form.Gather());
        auto hemi = std::find_if(merged.begin(), merged.end(),
                                 [](const TConversionSummary &s) { return s.name == QLatin1String("Hemi Walker"); });
        // Must stop the test when the name is missing, as the lines below read through the
        // iterator. The counts are lower bounds, so further demo quotes for this salesperson do no
        // harm.
        ASSERT_NE(hemi, merged.end());
        EXPECT_GE(hemi->raised, 2);
        EXPECT_GE(hemi->converted, 1);
        EXPECT_GE(hemi->scratch, 1);
        form.show();
        save(form, "quoteconversion");
        // The output choice has to be made before OK, because OK acts on it: with button 1 chosen
        // it shows the graph in the form.
        form.rgOutput->Button(1)->click();
        form.bbnOK->click();
        ASSERT_TRUE(form.GraphShown());
        save(form, "quoteconversion-graph");
    }
    {
        TfrmDispatch form(con);
        QStringList companies;
        for (int r = 0; r < form.dbgItems->rowCount(); ++r)
            companies << form.dbgItems->item(r, 4)->text();
        EXPECT_TRUE(companies.contains(QStringLiteral("Harbourview Apartments"))) << companies.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(companies.contains(QStringLiteral("Thornton")));
        EXPECT_TRUE(companies.contains(QStringLiteral("Smith")));
        form.show();
        // ToggleCurrent works on the current row, so a cell is made current first. The row is
        // ticked for the picture but not dispatched, as the dispatch button is not clicked.
        form.dbgItems->setCurrentCell(0, 0);
        form.ToggleCurrent();
        save(form, "dispatch");
    }
    {
        TSalesItemQueryReport report(con);
        report.Dialog().show();
        // Find is clicked with the dialog as it opens, with no criteria set by the test, and must
        // still list items.
        report.Dialog().bbnFind->click();
        EXPECT_GT(report.Dialog().dbgItems->rowCount(), 0);
        save(report.Dialog(), "salesitemquery");
    }
    for (const auto &[grouping, caption, name] :
         {std::tuple{TComplaintGrouping::Nature, "Complaints Graphed by Nature.", "complaints-nature"},
          std::tuple{TComplaintGrouping::Reason, "Complaints Graphed by Reason.", "complaints-reason"},
          std::tuple{TComplaintGrouping::Breakdown, "Complaints Graphed by Reason", "complaints-breakdown"}}) {
        TfrmComplaintGraph form(grouping, QLatin1String(caption), con);
        form.show();
        // The reason box can be null, so it is tested before this extra picture is taken. The
        // picture's name is fixed, so a second grouping with the box would overwrite the first
        // one's file.
        if (form.cmbReason)
            save(form, "complaints-dates");
        form.bbnOK->click();
        ASSERT_TRUE(form.ChartShown()) << caption;
        // The two other groupings are checked for a shown chart alone; Nature must also have at
        // least two points in its first series.
        if (grouping == TComplaintGrouping::Nature) {
            EXPECT_GE(form.chComplaints->series(0).count(), 2);
        }
        save(form, name);
    }
}

} // namespace
} // namespace zarn::cm::test
