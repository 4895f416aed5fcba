// The purchase-order reports as a new user meets them: the Inventory/
// Purchasing program started on the demo shop, each report opened from its
// menu or tool button, OK pressed and the report printed to the PDF printer
// the environment declares.
#include "ProgramPrint.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Builds lists of script steps, each a "do" with a control's name or a closing "quit", and hands
// them to the ProgramPrint helpers, which run the kvoip program. Printed carries the exit code,
// the log and the printed text back to the checks. One test walks a table of reports with one
// program run per row, one passes its print steps to a heading check, and one leaves OK and print
// out, so that no text may come back.
TEST(PurchasePrograms, EachReportOpensFromKvoipAndPrintsTheDemoOrders)
{
    // The member open names the control that starts the report. Entries in choices are whole
    // script steps, "do" included, while open gets its "do" in the loop.
    struct Case {
        const char *open;
        QStringList choices, shown;
    };
    const Case cases[] = {
        {"mniReportsPurchaseByDepartment",
         {},
         {QStringLiteral("Customer Purchases By Department."), QStringLiteral("Department : Flooring"),
          QStringLiteral("Totals for Sales Person : Mei Lin Chen (1)"), QStringLiteral("Grand Totals (2)")}},
        {"sbReceiptedItemHist",
         {QStringLiteral("do rgRptOrder_1")},
         {QStringLiteral("Receipted Item History"), QStringLiteral("Quantiry"), QStringLiteral("R-TASMAN-01"),
          QStringLiteral("Hemi Walker")}},
        {"mniReportsReceiptedItemHist", {}, {QStringLiteral("Receipted Item History"), QStringLiteral("Tasman Carpet Mills")}},
        {"mnuRptRequiredOrders",
         {},
         {QStringLiteral("Required Orders Detail Report"), QStringLiteral("Date required : "),
          QStringLiteral("Special order instructions :"), QStringLiteral("Pile towards the lounge window."),
          QStringLiteral("Key under the mat")}},
        {"Backorders1",
         {QStringLiteral("do ckbShowDetails")},
         {QStringLiteral("Purchase Orders : Back Orders."), QStringLiteral("Multi Orders."), QStringLiteral("Page 1"),
          QStringLiteral("B / Order"), QStringLiteral("30.00 18.00"), QStringLiteral("20.00 12.00"), QStringLiteral("6.00 3.50")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.open);
        QStringList script{QStringLiteral("do ") + QLatin1String(c.open)};
        // Order matters: the choices have to be made while the dialog is open, so they stand
        // before bbnOK, and quit comes last.
        script << c.choices << QStringLiteral("do bbnOK") << QStringLiteral("do bbnPrint") << QStringLiteral("quit");
        const test::Printed p = test::printFromProgram(QStringLiteral("kvoip"), script);
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        // Simplifying turns each run of spaces and line breaks into one space, so "30.00 18.00"
        // matches two neighbouring figures whatever the gap between their columns.
        for (const QString &s : c.shown)
            EXPECT_TRUE(p.text.simplified().contains(s)) << s.toStdString() << "\n" << p.text.toStdString() << p.log.toStdString();
    }
}

// A heading over right-aligned figures ends within their column on the
// printed page.
TEST(PurchasePrograms, AHeadingOverFiguresStaysWithinTheirColumnOnThePage)
{
    const QStringList print = {QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint")};
    // The opening step goes in front of the shared OK and print steps; the list holds the captions
    // to be checked.
    test::expectHeadingsOverFigures(QStringLiteral("kvoip"), QStringList{QStringLiteral("do Backorders1")} << print,
                                    {QStringLiteral("Vendor #")});
    test::expectHeadingsOverFigures(QStringLiteral("kvoip"), QStringList{QStringLiteral("do mniReportsCostChanged")} << print,
                                    {QStringLiteral("Vendor #"), QStringLiteral("Document #")});
}

TEST(PurchasePrograms, QuittingWithAReportDialogOpenEndsCleanly)
{
    // These scripts hold no bbnOK step, so an exit code of 0 has to come with an empty text.
    for (const char *open : {"mniReportsPurchaseByDepartment", "sbReceiptedItemHist", "mnuRptRequiredOrders"}) {
        SCOPED_TRACE(open);
        const test::Printed p =
            test::printFromProgram(QStringLiteral("kvoip"), {QStringLiteral("do ") + QLatin1String(open), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.isEmpty());
    }
}

} // namespace
