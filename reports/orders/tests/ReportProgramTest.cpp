// The report units as a new user meets them: the programs started on the
// demo shop, the reports opened from their menus and printed to the PDF
// printer the environment declares.
#include "DemoReportLib.h"

#include "ProgramPrint.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Holds no state between tests: a call to print builds its own demo shop and runs the program
// anew, so the order of the tests does not matter.
class ReportPrograms : public ::testing::Test {
protected:
    using Printed = test::Printed;
    // `program` run on the demo shop with `script`; what it printed.
    static Printed print(const QString &program, const QStringList &script)
    {
        // ZARN_PDF_PRINTER is set for the whole test process during the run and unset after it, so
        // two runs must not overlap in one process. The PDF lies in a temporary folder that goes
        // when the call returns; only the text and words read from it survive.
        return test::printFromProgram(program, script);
    }
};

// Both programs offer this report under menu names of their own, so one set of checks runs on
// each. The script has no bbnOK step, because the report opens no dialog of its own before the
// output dialog.
TEST_F(ReportPrograms, MeasurersReportGoesStraightToTheOutputDialogAndListsTheDemoQuote)
{
    // The note is checked in two parts because it is printed over two lines: its first 50
    // characters, then the rest. A search for the whole note would fail at the line break.
    const QString note = QLatin1String(tools::kDemoMeasureNote);
    for (const auto &[program, menu] : {std::pair{"kvooe", "mniRepMeasurers"}, std::pair{"kvocm", "mnuRptMeasurers"}}) {
        SCOPED_TRACE(program);
        // The closing "quit" has to be given here, since printFromProgram passes the script on as
        // it stands; expectHeadingsOverFigures is the helper that adds it.
        const Printed p = print(QLatin1String(program),
                                {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        // The log, which also carries the program's error output, goes with the failure message,
        // so a run that stopped early can be told from one that printed the wrong text.
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral("Measurers Report"))) << p.text.toStdString() << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String(tools::kDemoMeasureQuote).trimmed()));
        EXPECT_TRUE(p.text.contains(note.left(50).trimmed())) << p.text.toStdString();
        EXPECT_TRUE(p.text.contains(note.mid(50))) << "the rest of the note on a line of its own";
        // The address wraps within its 35 characters: its end starts the
        // next line where the column starts.
        const QStringList lines = p.text.split(QLatin1Char('\n'));
        // A QStringList search by regular expression must match the whole line, hence the ".*" at
        // both ends. At least two blanks have to follow "Riccarton", so a line where the address
        // simply runs on after one blank does not count.
        const qsizetype row = lines.indexOf(QRegularExpression(QStringLiteral(".*14 Totara Street Riccarton *  .*")));
        // Asserted rather than expected, because row is -1 when nothing matches and is used as an
        // index below. A failure here ends the test, so the second program is then not tried.
        ASSERT_GE(row, 0) << p.text.toStdString();
        ASSERT_LT(row + 1, lines.size());
        const qsizetype column = lines[row].indexOf(QStringLiteral("14 Totara Street"));
        // Compares character positions in the two text lines. The matched row holds "14 Totara
        // Street", so column is at least 0, and a next line without "Christchurch" gives -1 and
        // fails.
        EXPECT_EQ(lines[row + 1].indexOf(QStringLiteral("Christchurch")), column) << p.text.toStdString();
    }
}

TEST_F(ReportPrograms, DebtorsReportOKPrintsAPagePerSalesperson)
{
    // Two dialogs follow one another here: bbnOK accepts the report's own with the choices it
    // opens with, and bbnPrint answers the output dialog that comes after it.
    const Printed p = print(QStringLiteral("kvooe"), {QStringLiteral("do mniRepDebtors"), QStringLiteral("do bbnOK"),
                                                       QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Salesperson Debtors Report"))) << p.log.toStdString();
    // A lower bound, so demo data with debtors under more salespeople still passes.
    EXPECT_GE(p.text.count(QStringLiteral("Salesperson : ")), 1) << p.text.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Assigned Totals")));
}

// A heading over right-aligned figures ends within their column on the
// printed page, read back from where its words stand.
TEST_F(ReportPrograms, AHeadingOverFiguresStaysWithinTheirColumnOnThePage)
{
    // Shared last step of the three scripts below. They leave out "quit" because
    // expectHeadingsOverFigures appends it.
    const QString print = QStringLiteral("do bbnPrint");
    // The heading is split at its blanks and its words must follow one another on one page, with
    // tops less than a point apart. If "#" ended at 210.4 points and the widest figure at 210.0,
    // the overrun would be 0.4 and pass; an end at 210.6 would fail the limit of 0.5.
    test::expectHeadingsOverFigures(QStringLiteral("kvooe"), {QStringLiteral("do mniRepDebtors"), QStringLiteral("do bbnOK"), print},
                                    {QStringLiteral("Cust ID #")});
    // Words are compared exactly, so the full stop in "Cust." matters: this report's heading is
    // not the one checked above. There is no bbnOK step, as the menu leads straight to the output
    // dialog.
    test::expectHeadingsOverFigures(QStringLiteral("kvooe"), {QStringLiteral("do mniRepReadyToPost"), print},
                                    {QStringLiteral("Cust. ID #")});
    // Both headings are looked up in the same printout. They differ only in their third word, so
    // the search for "% Total YTD" passes over "% Total MTD" and goes on.
    test::expectHeadingsOverFigures(QStringLiteral("kvooe"), {QStringLiteral("do mniRepLostJobs"), QStringLiteral("do bbnOK"), print},
                                    {QStringLiteral("% Total MTD"), QStringLiteral("% Total YTD")});
}

// Quitting must work while a dialog still waits for an answer: the script never reaches bbnOK or
// bbnPrint, and the program still has to end with exit code 0.
TEST_F(ReportPrograms, QuittingWithTheDebtorsDialogOpenEndsCleanly)
{
    const Printed p = print(QStringLiteral("kvooe"), {QStringLiteral("do mniRepDebtors"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    // printFromProgram reads text only if the PDF exists, so a run that prints nothing leaves it
    // empty.
    EXPECT_TRUE(p.text.isEmpty());
}

TEST_F(ReportPrograms, ReportsWithoutADialogPrintFromTheirMenus)
{
    // One run of a program: the menu item to open, the title its report must carry, and a text
    // expected in the report besides the title.
    struct Case {
        const char *program, *menu, *title, *demoRow;
    };
    // A new report fits this table only if its menu leads straight to the output dialog, because
    // the loop's script has no step for a dialog of the report's own.
    const Case cases[] = {
        {"kvooe", "InvoiceIntegrityReport1", "Invoice Integrity Listing +/- $0.02", tools::kDemoIntegrityQuote},
        {"kvooe", "mniRepReadyToPost", "Ready to Post Report", "Grand Total"},
        {"kvoip", "mnuRptOpenPurchaseOrderReport", "Open Purchase Order Report", "Vendor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        const Printed p = print(QLatin1String(c.program), {QStringLiteral("do ") + QLatin1String(c.menu),
                                                            QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String(c.title))) << p.text.toStdString() << p.log.toStdString();
        // Trimmed so that blanks at the ends of a demo constant do not have to appear in the PDF's
        // text.
        EXPECT_TRUE(p.text.contains(QLatin1String(c.demoRow).trimmed())) << p.text.toStdString();
    }
}

} // namespace

namespace {

// The Scheduler's reports as a new user meets them in its Reports menu.
TEST(SchedulerReportPrograms, TheDetailSheetPrintsTomorrowsDemoBookingWithItsProductsAndTheUnassigned)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvosd"), {QStringLiteral("do mniReportsBookingSheetDetail"), QStringLiteral("do bbnOK"),
                                  QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Booking Sheet"))) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Harbourview Apartments"))) << p.text.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Aspen Wool Loop 3.66m Oatmeal")));
    // The booking's products are filtered by class: the wool carpet above must be listed, while
    // this one must be absent from the whole printout.
    EXPECT_FALSE(p.text.contains(QStringLiteral("Laminate 8mm"))) << "not a product class";
    // Only the beginning of the instruction is looked for, so the check does not depend on where
    // the words after "bring the" are printed.
    EXPECT_TRUE(p.text.contains(QStringLiteral("Park in the basement and bring the")));
    EXPECT_TRUE(p.text.contains(QStringLiteral("Unassigned Layers.")));
}

TEST(SchedulerReportPrograms, TheScheduleByContractorGivesTheThreeDayJobThreeBlocks)
{
    const QDate today = QDate::currentDate();
    // The Wednesday of next week, with Qt counting Monday as 1 and Sunday as 7. 8 - dayOfWeek
    // reaches the coming Monday and 2 more days the Wednesday: from a Thursday 8 - 4 + 2 = 6 days,
    // from a Sunday 3, from a Monday 9.
    const QDate wednesday = today.addDays(8 - today.dayOfWeek() + 2);
    // The day has no leading zero but the month has two digits, so the fifth of March starts
    // "5/03/".
    const QString end = wednesday.toString(QStringLiteral("d/MM/yyyy"));
    // Ctrl+A selects the date already in edEnd so that the typed one replaces it instead of being
    // added to it. Focus then moves to edStart, so the end date has been left before bbnOK takes
    // the dialog's values.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvosd"),
        {QStringLiteral("do mniReportsSchedByVend"), QStringLiteral("focus edEnd"), QStringLiteral("key Ctrl+A"),
         QStringLiteral("type ") + end, QStringLiteral("focus edStart"),
         QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Schedule Report"))) << p.log.toStdString();
    // An exact count: the job's description is printed once in each block, so a day cut off by the
    // end date, or a block printed twice, fails.
    EXPECT_EQ(p.text.count(QStringLiteral("Tile the ensuite, laundry and kitchen")), 3) << p.text.toStdString()
                                                                                        << p.log.toStdString();
}

TEST(SchedulerReportPrograms, QuittingWithABookingSheetOrScheduleDialogOpenEndsCleanly)
{
    // Each menu gets a run of its own, and the trace names the one that failed.
    for (const char *menu : {"mniReportsBookingSheetSummary", "mniReportsSchedByVend"}) {
        SCOPED_TRACE(menu);
        const test::Printed p = test::printFromProgram(
            QStringLiteral("kvosd"), {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.isEmpty());
    }
}

} // namespace

namespace {

// The sample reports as a new user meets them in the Contact Management
// program's Reports menu.
TEST(ContactReportPrograms, SamplesDueBackOverdueOnlyPrintsTodaysDemoLoanButNotTomorrows)
{
    // The overdue-only choice has to come before bbnOK, which accepts the dialog with whatever is
    // set at that moment.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvocm"), {QStringLiteral("do mniSamplesDueBack"), QStringLiteral("do cbOverdueOnly"),
                                  QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Samples Due Back Report"))) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Aspen Oatmeal board due today"))) << p.text.toStdString();
    // A loan without a due date must stay in the overdue list, so the filter may not simply drop
    // rows whose date is empty.
    EXPECT_TRUE(p.text.contains(QStringLiteral("Tasman Slate loan board"))) << "no due date counts as overdue";
    EXPECT_FALSE(p.text.contains(QStringLiteral("Tasman Slate board due tomorrow"))) << "due tomorrow\n" << p.text.toStdString() << p.log.toStdString();
}

TEST(ContactReportPrograms, LeadDetailsPrintTheDemoLeadsCommentOverThreeLines)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvocm"), {QStringLiteral("do mniLeadDetails"), QStringLiteral("do bbnOK"),
                                  QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Lead Details"))) << p.log.toStdString();
    // Adds one for each piece found in a line: three pieces on three lines give 3. If the comment
    // wrapped elsewhere and split a piece, no line would hold it whole and the sum would be 2; a
    // comment printed twice would give 6.
    int lines = 0;
    for (const QString &line : p.text.split(QLatin1Char('\n')))
        for (const char *piece : {"Met at the home show stand", "planks in the surgery", "measure soon next week"})
            lines += line.contains(QLatin1String(piece));
    EXPECT_EQ(lines, 3) << p.text.toStdString();
}

TEST(ContactReportPrograms, ConvertedProspectsListTheDemoCustomerConvertedThisMonth)
{
    // No dates are entered, so the range the dialog opens with has to take in the demo customer's
    // conversion this month.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvocm"), {QStringLiteral("do mniConvertedProspects"), QStringLiteral("do bbnOK"),
                                  QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Converted Prospects."))) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Margaret Smith"))) << p.text.toStdString();
}

TEST(ContactReportPrograms, CustomersCreatedListTheDemoCustomersMadeThisMonthByTitleAndName)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvocm"), {QStringLiteral("do mniRptCustomerCreated"), QStringLiteral("do bbnOK"),
                                  QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Customers Created Report."))) << p.log.toStdString();
    // The title is part of the text searched for, so a name printed without it, or with the two
    // apart, fails.
    for (const char *name : {"Mrs Margaret Smith", "Mr John Smith"})
        EXPECT_TRUE(p.text.contains(QLatin1String(name))) << name << "\n" << p.text.toStdString();
    EXPECT_FALSE(p.text.contains(QStringLiteral("Hana"))) << "a prospect is no customer";
}

TEST(ContactReportPrograms, QuittingWithASampleReportDialogOpenEndsCleanly)
{
    // These dialogs are only opened, never accepted, so one loop serves them all whatever choices
    // they offer.
    for (const char *menu :
         {"mniSamplesDueBack", "mniSamplesOut", "mnuRptPendRpt", "mniProspectList", "mniConvertedProspects",
          "mniRptCustomerCreated"}) {
        SCOPED_TRACE(menu);
        const test::Printed p = test::printFromProgram(
            QStringLiteral("kvocm"), {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.isEmpty());
    }
}

} // namespace

namespace {

TEST(MarginReportPrograms, DocumentSummaryFromContactManagementListsTheDemoDocumentsUnderTheirSalesPerson)
{
    // choices are the script steps made in the dialog before bbnOK. listed and left are the
    // document numbers that must and must not be printed; noCost is null when the case has no such
    // document.
    struct Case {
        const char *name;
        QStringList choices;
        const char *type;
        QStringList listed, left;
        const char *noCost; // the document whose zero cost prints "*****"
    };
    // The two cases mirror each other: what one document type lists, the other must leave out. The
    // first makes no choice and so also fixes what the dialog opens with.
    const Case cases[] = {
        {"invoices and credits, as it opens", {}, "Invoices", {QStringLiteral("7782")},
         {QStringLiteral("7781"), QStringLiteral("7784")}, nullptr},
        {"orders", {QStringLiteral("do rptDocType_2")}, "Orders", {QStringLiteral("7781"), QStringLiteral("7784")},
         {QStringLiteral("7782")}, "7784"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList script{QStringLiteral("do mnuRptInvoiceSummary")};
        script << c.choices << QStringLiteral("do bbnOK") << QStringLiteral("do bbnPrint") << QStringLiteral("quit");
        const test::Printed p = test::printFromProgram(QStringLiteral("kvocm"), script);
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral("Document Type : ") + QLatin1String(c.type))) << p.text.toStdString();
        const qsizetype karen = p.text.indexOf(QStringLiteral("Sales Person : Karen Whitfield"));
        // The position is the base for the comparisons below; were it -1, a number printed
        // anywhere would pass as standing under this sales person.
        ASSERT_GE(karen, 0) << p.text.toStdString() << p.log.toStdString();
        for (const QString &number : c.listed) {
            // The word boundaries keep 7782 from matching inside a longer number such as 17782. A
            // number that is not found gives -1, which is never greater than karen, so the one
            // comparison checks both presence and order.
            const qsizetype at = p.text.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(number)));
            EXPECT_GT(at, karen) << number.toStdString() << "\n" << p.text.toStdString();
        }
        for (const QString &number : c.left)
            EXPECT_FALSE(p.text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(number)))) << number.toStdString();
        if (c.noCost) {
            // "[^\n]*" keeps the match within one line, so the five asterisks must stand on the
            // same line as the document's number and not merely somewhere in the report.
            const QRegularExpression line(QStringLiteral("\\b%1\\b[^\\n]*\\*\\*\\*\\*\\*").arg(QLatin1String(c.noCost)));
            EXPECT_TRUE(p.text.contains(line)) << p.text.toStdString();
        }
    }
}

TEST(MarginReportPrograms, InvoiceCreationDetailFromOrderEntryPrintsTheDemoCreditsLinesAndItsMargin)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvooe"), {QStringLiteral("do mniRepInvoiceDetail"), QStringLiteral("do bbnOK"),
                                  QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Invoice Detail Report."))) << p.text.toStdString() << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Berber Loop 4m Sand"))) << "the unposted credit note's line";
    EXPECT_TRUE(p.text.contains(QStringLiteral("Tasman Wool Twist 3.66m Slate"))) << "an invoice's line";
    // At least two, as the report is expected to hold both a credit note and an invoice; more
    // documents in the demo data do no harm.
    EXPECT_GE(p.text.count(QStringLiteral("Invoice Margin")), 2) << p.text.toStdString();
}

TEST(MarginReportPrograms, DocumentDetailOfQuotesLeavesOutTheDemoQuoteWhoseOnlyLineIsAKit)
{
    // rptDocType_1 switches the report to quotes and must be chosen before bbnOK.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvooe"), {QStringLiteral("do mniRepDocumentDetail"), QStringLiteral("do rptDocType_1"),
                                  QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Grand Total : ("))) << p.text.toStdString() << p.log.toStdString();
    // This month's quotes of the demo are there; the kit-only one is not.
    EXPECT_TRUE(p.text.contains(QRegularExpression(QStringLiteral("\\b7604\\b")))) << p.text.toStdString();
    EXPECT_FALSE(p.text.contains(QRegularExpression(QStringLiteral("\\b7783\\b"))));
    // Looks for the kit line's text as well as the quote's number, so the line may not turn up
    // without its number either.
    EXPECT_FALSE(p.text.contains(QStringLiteral("Underlay of choice")));
}

TEST(MarginReportPrograms, QuittingWithADocumentReportDialogOpenEndsCleanly)
{
    // The trace gives only the menu, which is enough to tell the runs apart because the four names
    // differ.
    for (const auto &[program, menu] :
         {std::pair{"kvocm", "mnuRptInvoiceSummary"}, std::pair{"kvocm", "mniReportWIP"},
          std::pair{"kvooe", "mniRepInvoiceDetail"}, std::pair{"kvooe", "mniRepConfirmedWork"}}) {
        SCOPED_TRACE(menu);
        const test::Printed p = test::printFromProgram(
            QLatin1String(program), {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.isEmpty());
    }
}

} // namespace

namespace {

TEST(StockListingPrograms, AgingFromInventoryPrintsTheDemoRollsUnderTheirClassOldestFirstWithAGrandTotal)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvoip"), {QStringLiteral("do mniRptAgedStock"), QStringLiteral("do bbnOK"),
                                  QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    // Each position is that of the first occurrence in the text, and the checks below chain them
    // in reading order.
    const qsizetype heading = p.text.indexOf(QStringLiteral("Class : "));
    const qsizetype aspen = p.text.indexOf(QStringLiteral("Aspen Wool Loop"));
    const qsizetype tasman = p.text.indexOf(QStringLiteral("Tasman Wool"));
    const qsizetype total = p.text.indexOf(QStringLiteral("Grand Total"));
    // With this position known to be 0 or more, the chain also proves the other texts are there: a
    // missing one is -1 and fails the comparison that expects it to come later.
    ASSERT_GE(heading, 0) << p.text.toStdString() << p.log.toStdString();
    EXPECT_LT(heading, aspen) << p.text.toStdString();
    EXPECT_LT(aspen, tasman) << "received five months back before three";
    EXPECT_LT(tasman, total);
}

TEST(StockListingPrograms, ReturnedStockOutstandingFromInventoryPrintsTheDemoLineNotReturnedOnly)
{
    // rptShowing_1 limits the report to stock still outstanding, which is why one demo line must
    // appear and the returned one must not.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvoip"), {QStringLiteral("do mniReportsReturnedStock"), QStringLiteral("do rptShowing_1"),
                                  QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("900001"))) << p.text.toStdString() << p.log.toStdString();
    EXPECT_FALSE(p.text.contains(QStringLiteral("900002"))) << "returned this month";
}

TEST(StockListingPrograms, QuittingWithTheHistoryDialogOpenEndsCleanly)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvoip"), {QStringLiteral("do mniRptItemHistSummary"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.isEmpty());
}

} // namespace
