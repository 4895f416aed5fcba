// The stock reports as a new user meets them: the Inventory/Purchasing
// program started on the demo shop, the reports opened from its menus,
// printed to the PDF printer the environment declares, the count sheet
// written and read back.
#include "ProgramPrint.h"

#include "zarn/common/StockTakeSheet.h"
#include "zarn/sheets/Workbook.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Runs the steps of one script in order against a program of its own, so no dialog state passes
// from one test to the next. The result carries the exit code, the log, and the text of whatever
// was printed, which is empty when the script never prints.
test::Printed print(const QStringList &script)
{
    return test::printFromProgram(QStringLiteral("kvoip"), script);
}

TEST(StockPrograms, TheStocktakeFromTheInventoryMenuPrintsClassesPhysicalRulesAndTheGrandTotal)
{
    const test::Printed p = print({QStringLiteral("do mnuInvInventoryReport"), QStringLiteral("do bbnOK"),
                                   QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Inventory Stocktake Report"))) << p.text.toStdString() << p.log.toStdString();
    for (const char *shown : {"Item Class : Carpet", "Physical", "____________", "Total for Class : ", "Grand Total ("})
        EXPECT_TRUE(p.text.contains(QLatin1String(shown))) << shown << "\n" << p.text.toStdString();
}

TEST(StockPrograms, SaveToExcelWritesTheCountSheetThatIsShownAndReadsBack)
{
    const test::Printed p = print({QStringLiteral("do mnuInvInventoryReport"), QStringLiteral("do bbnSaveToXL"),
                                   QStringLiteral("do bbnCancel"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.isEmpty()) << "nothing printed";
    // The test doesn't choose the file name, so it takes it from the log. The dot doesn't match a
    // line break, which keeps the captured path within its one log line.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("document shown: (.+\\.xlsx)")).match(p.log);
    // An assertion, because without a match the captured path would be empty and there would be no
    // workbook to open below.
    ASSERT_TRUE(m.hasMatch()) << p.log.toStdString();
    const auto book = sheets::Workbook::open(m.captured(1));
    sheets::Sheet &s = book->activeSheet();
    EXPECT_EQ(s.cell(QStringLiteral("A1")).text(), QStringLiteral("Item #"));
    // The layout the stock-take load reads back, with or without locations.
    const bool perLocation = s.cell(QStringLiteral("B1")).text() == QLatin1String("Loc. ID #");
    // A location column in B moves the columns after it, so the positions come from the same
    // lookup the load uses and are not written out here.
    const StockTakeSheetReadColumns at = StockTakeSheetRead(perLocation);
    EXPECT_EQ(s.cell(1, at.onHand).text(), QStringLiteral("On Hand"));
    EXPECT_EQ(s.cell(1, at.physical).text(), QStringLiteral("Physical"));
    EXPECT_GT(s.lastRow(), 5);
    // Row 1 holds the headings, so the items start at row 2. The physical count starts out equal
    // to the on-hand figure, and the cell kind is checked as well because a number stored as text
    // would not be a count.
    for (int r = 2; r <= s.lastRow(); ++r) {
        EXPECT_EQ(s.cell(r, at.physical).kind(), sheets::CellKind::Number) << r;
        EXPECT_EQ(s.cell(r, at.physical).number(), s.cell(r, at.onHand).number()) << r;
    }
    EXPECT_EQ(s.cell(2, at.item).text().isEmpty(), false);
    QFile::remove(m.captured(1));
}

TEST(StockPrograms, TheRequirementsFromTheReportsMenuListTheDemoItemsBelowMinimumUnderTheirVendor)
{
    const test::Printed p = print({QStringLiteral("do mnuRptInventoryItemNeededReport"), QStringLiteral("do bbnOK"),
                                   QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Inventory Requirements Report"))) << p.text.toStdString();
    // A text that is missing gives -1. The vendor position is therefore checked against 0 first:
    // with no heading at all, any position of the item would pass as being after it.
    const qsizetype vendor = p.text.indexOf(QStringLiteral("Vendor : "));
    const qsizetype underlay = p.text.indexOf(QStringLiteral("UND-RUBBER11"));
    EXPECT_GE(vendor, 0) << p.text.toStdString();
    EXPECT_GT(underlay, vendor) << p.text.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Grand Total")));
}

TEST(StockPrograms, QuittingWithTheStocktakeDialogOpenEndsCleanly)
{
    // No cancel step comes before the quit, so the program has to close while the report dialog is
    // still open.
    const test::Printed p = print({QStringLiteral("do mnuInvInventoryReport"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.isEmpty());
}

TEST(StockPrograms, TheActivityAndRequestedDialogsOpenFromTheReportsMenuAndCancelEndsCleanly)
{
    // A control the script names but the window lacks ends the run with a
    // mismatch: a clean end shows each dialog was open.
    for (const char *menu : {"mnuRptInventoryActivtyReport", "mniRptRequestedStock"}) {
        // Two runs for each menu entry: the first asks for a button only the stocktake has and
        // must fail, which proves that a missing control is noticed. The second only cancels, so
        // its clean exit shows that the dialog with that button did open.
        SCOPED_TRACE(menu);
        const test::Printed p = print({QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("do bbnSaveToXL"),
                                       QStringLiteral("do bbnCancel"), QStringLiteral("quit")});
        EXPECT_NE(p.exitCode, 0) << "only the stocktake has a sheet button";
        const test::Printed cancelled =
            print({QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("do bbnCancel"), QStringLiteral("quit")});
        EXPECT_EQ(cancelled.exitCode, 0) << cancelled.log.toStdString();
        EXPECT_TRUE(cancelled.text.isEmpty());
    }
}

} // namespace
