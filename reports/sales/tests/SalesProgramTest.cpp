// The sales reports as a new user meets them: Order Entry started on the
// demo shop, the reports opened from its menus and printed to the PDF
// printer the environment declares.
#include "ProgramPrint.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Drives whole programs by script and judges them by what they leave behind: an exit code, the
// text of the printed page and a log. A script is a list of "do" steps that name a menu entry or
// button, ended by "quit" in the runs made here, and print() hands it to Order Entry. Tests that
// go through menu after menu pass a table to printsAll(), which makes one run per row. The fixture
// holds no state, so neither tests nor rows depend on each other's order. Expected names and
// amounts come from the demo shop's data and must change along with it.
class SalesPrograms : public ::testing::Test {
protected:
    using Printed = test::Printed;
    // Fixed to kvooe, so a menu of another program has to call test::printFromProgram itself, as
    // the Contact Management checks further down do.
    static Printed print(const QStringList &script) { return test::printFromProgram(QStringLiteral("kvooe"), script); }

    // The two kinds of text are matched differently. The title is looked for in the page text as
    // it stands, blanks included, while the shown texts are looked for after runs of white space
    // have become one blank, so they must be written with single blanks.
    struct Case {
        const char *menu, *title;
        QStringList shown;
    };
    // Each menu's dialog confirmed and printed: its title and texts.
    static void printsAll(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.menu);
            // The order of steps matters: the menu entry opens the dialog, OK confirms it, Print
            // acts on the report that follows, and quit ends the run so that an exit code comes
            // back.
            const Printed p = print({QStringLiteral("do ") + QLatin1String(c.menu), QStringLiteral("do bbnOK"),
                                     QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
            // These are EXPECTs rather than ASSERTs, so one failing report does not keep the
            // remaining rows from running. The log is added to the message because the page text
            // alone may be empty when a run goes wrong.
            EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
            EXPECT_TRUE(p.text.contains(QLatin1String(c.title))) << p.text.toStdString() << p.log.toStdString();
            // simplified() also turns line breaks into blanks, so a text can match across columns
            // or from one line to the next.
            for (const QString &s : c.shown)
                EXPECT_TRUE(p.text.simplified().contains(s)) << s.toStdString() << "\n" << p.text.toStdString();
        }
    }
};

TEST_F(SalesPrograms, SalesAnalysisAndCommissionDetailPrintTheDemosRowsFromTheirMenus)
{
    // The title's closing full stop is part of the match where it is given: "Sales Analysis." has
    // one, "Commission Detail Report" is sought without.
    printsAll({
        {"mniRepAnalyseSales", "Sales Analysis.",
         {QStringLiteral("Item Class : Carpet"), QStringLiteral("Item Class : Vinyl"), QStringLiteral("Grand Total")}},
        // The unpaid rows and the one paid three days ago.
        {"CommProcRepDetail", "Commission Detail Report",
         {QStringLiteral("Salesperson : Hemi Walker"), QStringLiteral("52.70"), QStringLiteral("Grand Total")}},
        {"ComProcRepSummary", "Commission Summary Report", {QStringLiteral("Salesperson : ")}},
        {"mniRepAnalyseProducts", "Analyse Products Report.", {QStringLiteral("Vendor : "), QStringLiteral("Family Total")}},
        {"mniRepSalesByItem", "Item Sales Report.", {QStringLiteral("Item : "), QStringLiteral("Grand Total")}},
    });
}

// A heading over right-aligned figures ends within their column on the
// printed page.
TEST_F(SalesPrograms, AHeadingOverFiguresStaysWithinTheirColumnOnThePage)
{
    // Takes the steps up to Print without the closing quit that the other scripts carry, then the
    // headings to be measured against the figures beneath them.
    test::expectHeadingsOverFigures(QStringLiteral("kvooe"),
                                    {QStringLiteral("do mniRepSalesByClass"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint")},
                                    {QStringLiteral("MTD Margin%"), QStringLiteral("YTD Margin%")});
}

TEST_F(SalesPrograms, QuittingWithTheItemSalesDialogOpenEndsCleanly)
{
    // OK is never pressed here, so an empty page text is the right result, and the exit code shows
    // that the program could close over its open dialog.
    const Printed p = print({QStringLiteral("do mniRepSalesByItem"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.isEmpty());
}

TEST_F(SalesPrograms, TheTwoLevelAndCustomerReportsPrintTheDemosDocumentsFromTheirMenus)
{
    // Texts that end in an open bracket, such as "Grand Total (", stop before the count, so the
    // check does not pin how many documents the demo holds. The blanks around " 7731 I " keep the
    // number from matching inside a longer one.
    printsAll({
        {"mniRepSalesByCatBySpDetail", "Sales By Category By Sales Person (Details)",
         {QStringLiteral("Sales Person : Hemi Walker"), QStringLiteral("Item Category : "), QStringLiteral("Grand Total (")}},
        {"mniRepSalesByClassByDeptSummary", "Sales By Class By Department (Summary)",
         {QStringLiteral("Department : Flooring"), QStringLiteral("Grand Total")}},
        {"mniRepSalesByClassByCostCentreDetail", "Sales By Class By Cost Centre (Details)",
         {QStringLiteral("Cost Centre : "), QStringLiteral("Item Class : ")}},
        {"mniRepSalesByCustomerDetail", "Customer Detail Report",
         {QStringLiteral("Harbour View Motel"), QStringLiteral(" 7731 I "), QStringLiteral("Grand Total (")}},
        {"mniRepSalesByCustomerTypeDetail", "Customer Type Detail Report", {QStringLiteral("Customer Type : ")}},
        {"mniRepSalesByCustomerSummary", "Customer Summary Report", {QStringLiteral("Harbour View Motel")}},
    });
    // The same early quit for a customer report, whose dialog is left unconfirmed and so must
    // print nothing.
    const Printed open = print({QStringLiteral("do mniRepSalesByCustomerDetail"), QStringLiteral("quit")});
    EXPECT_EQ(open.exitCode, 0) << open.log.toStdString();
    EXPECT_TRUE(open.text.isEmpty());
}

TEST_F(SalesPrograms, QuoteSummaryAndSalesActivityDetailPrintTheDemosDocumentsFromTheirMenus)
{
    // The amount 134.40 is expected from both the detail and the by-salesperson report, so a
    // change to that demo invoice touches two rows of this table.
    printsAll({
        // By period: the demo's quotes in this year's columns.
        {"mniRepQuoteSummary", "Quote Summary", {QStringLiteral("Sales Person : Hemi Walker"), QStringLiteral("Current Year")}},
        // Last year's posted invoices beside this year's: the seller's only
        // sale of that period stands alone in it.
        {"mniRepPostedSalesSummary", "Posted Sales Summary",
         {QStringLiteral("Sales Person : Karen Whitfield"), QStringLiteral("1,850.00"), QStringLiteral("Last Year")}},
        // Today's invoice on finance, with its item lines.
        {"mniRepSalesActivityDetail", "Sales Activity Report (Detail)",
         {QStringLiteral("7138"), QStringLiteral("Lounge carpet on finance"), QStringLiteral("Carpet installation"),
          QStringLiteral("134.40"), QStringLiteral("N/A"), QStringLiteral("Grand Total")}},
        {"mniRepSalesByClass", "Sales By Class Report", {QStringLiteral("% of Total")}},
        // Today's unposted invoice among this year's work in progress.
        {"mniRepWorkInProgressSummary", "Work in Progress Summary", {QStringLiteral("Sales Person : Hemi Walker")}},
        {"mniRepSalesActivityBySalesPerson", "Sales Activity Report (By Sales Person)",
         {QStringLiteral("Hemi Walker"), QStringLiteral("134.40")}},
        {"mniRepSalesActivitySummary", "Sales Activity Report (Summary)", {QStringLiteral("7138"), QStringLiteral("Grand Total")}},
    });
}

TEST_F(SalesPrograms, QuittingWithTheSalesActivityDialogOpenEndsCleanly)
{
    const Printed p = print({QStringLiteral("do mniRepSalesActivityBySalesPerson"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.isEmpty());
}

TEST_F(SalesPrograms, TheOneLevelDetailsAndPostedSalesPrintTheDemosDocumentsFromOrderEntryAndContactManagement)
{
    // The figures in "1,737.42 1,500.00 237.42" are the invoice total, the two payments together
    // and what is left: 1,000.00 + 500.00 = 1,500.00, and 1,737.42 - 1,500.00 = 237.42.
    printsAll({
        {"mniRepDepartmentDetail", "Department Detail Report",
         {QStringLiteral("Department : Flooring"), QStringLiteral("Total for : Flooring ("), QStringLiteral("Grand Total (")}},
        {"mniRepSalesBySpDetail", "Salesperson Detail Report",
         {QStringLiteral("Salesperson : Hemi Walker"), QStringLiteral("Profit (excl) "), QStringLiteral("R-TASMAN-01"),
          QStringLiteral("S-HARBOUR-01")}},
        // The demo's paid invoice: 1,000.00 and 500.00 against 1,737.42.
        {"mniRepPostedSalesMonth", "Posted Sales.",
         {QStringLiteral("Salesperson : Hemi Walker"), QStringLiteral("7741 I Matai Builders Ltd"),
          QStringLiteral("1,737.42 1,500.00 237.42"), QStringLiteral("Grand Total")}},
    });
    // Contact Management reaches the posted sales report under a menu name of its own, and the
    // same invoice must show the same three figures there.
    const Printed cm = test::printFromProgram(QStringLiteral("kvocm"),
                                              {QStringLiteral("do mnuRptPostedSales"), QStringLiteral("do bbnOK"),
                                               QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(cm.exitCode, 0) << cm.log.toStdString();
    // Squeezed once for the checks below, since neighbouring columns are matched as one text with
    // single blanks between them.
    const QString text = cm.text.simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Posted Sales."))) << cm.text.toStdString() << cm.log.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,737.42 1,500.00 237.42"))) << cm.text.toStdString();
    // The unpaid invoice: empty payment cells, its whole total owed.
    EXPECT_TRUE(text.contains(QStringLiteral("7742 I Tui Street Townhouses"))) << cm.text.toStdString();
    // Quitting with a dialog open ends cleanly, nothing printed.
    for (const auto &[program, menu] :
         {std::pair{"kvocm", "mnuRptPostedSales"}, std::pair{"kvooe", "mniRepDepartmentDetail"}}) {
        // The program varies along with the menu, one pair for each of the two programs, so this
        // loop calls printFromProgram directly.
        const Printed open = test::printFromProgram(QLatin1String(program),
                                                    {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("quit")});
        EXPECT_EQ(open.exitCode, 0) << menu << open.log.toStdString();
        EXPECT_TRUE(open.text.isEmpty());
    }
}

} // namespace
