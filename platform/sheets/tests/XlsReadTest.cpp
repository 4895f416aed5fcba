// Reading Excel 97-2003 workbooks (.xls) made by python3-xlwt.
#include "SheetFixtures.h"

#include <zarn/sheets/Workbook.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn::sheets;
using namespace zarn::sheets::test;

namespace {

// Every test starts from a freshly written workbook, so one that tries to write cannot affect the
// next.
class XlsRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("old.xls"));
        // xlwt counts rows and columns from 0, while the addresses read below count rows from 1:
        // ws.write(2, 1, ...) fills B3.
        RunPython(QStringLiteral("xlwt"), QStringLiteral(R"(
import sys, datetime
wb = xlwt.Workbook()
ws = wb.add_sheet("Counts")
ws.write(0, 0, "Item")
ws.write(1, 0, "CARPET 1")
ws.write(1, 1, 12.5)
ws.write(1, 2, 7)
ws.write(2, 0, "12.50")
ws.write(2, 1, datetime.date(2023, 3, 15), xlwt.easyxf(num_format_str="D/MM/YYYY"))
ws.write(2, 2, -1234.5, xlwt.easyxf(num_format_str="#,##0.00"))
wb.add_sheet("Second").write(0, 0, "second")
wb.save(sys.argv[1])
)"),
                  {path_});
        // A failed assertion in SetUp keeps the test body from running, so a script that wrote
        // nothing is reported here and not as a reading error.
        ASSERT_TRUE(QFileInfo::exists(path_));
    }
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(XlsRead, NumbersTextAndDatesReadAndTheFirstSheetStandsForTheActiveOne)
{
    const auto wb = Workbook::open(path_);
    EXPECT_TRUE(wb->isXls());
    EXPECT_EQ(wb->sheetNames(), (QStringList{QStringLiteral("Counts"), QStringLiteral("Second")}));
    EXPECT_EQ(wb->activeSheetIndex(), 0);
    Sheet &s = wb->activeSheet();
    EXPECT_EQ(s.cell(QStringLiteral("A1")).text(), QStringLiteral("Item"));
    EXPECT_EQ(s.cell(QStringLiteral("A2")).kind(), CellKind::Text);
    EXPECT_EQ(s.cell(QStringLiteral("B2")).kind(), CellKind::Number);
    EXPECT_EQ(s.cell(QStringLiteral("B2")).number(), 12.5);
    EXPECT_EQ(s.cell(QStringLiteral("C2")).number(), 7);
    EXPECT_EQ(s.cell(QStringLiteral("C2")).valueText(), QStringLiteral("7"));
    EXPECT_EQ(s.cell(QStringLiteral("A3")).kind(), CellKind::Text);
    // The trailing zero shows that the text was never turned into a number and back.
    EXPECT_EQ(s.cell(QStringLiteral("A3")).text(), QStringLiteral("12.50"));
    const Cell date = s.cell(QStringLiteral("B3"));
    EXPECT_TRUE(date.isDate());
    // Dates are stored as a count of days; in the 1900 calendar day 45000 is 15 March 2023.
    EXPECT_EQ(date.number(), 45000);
    EXPECT_EQ(date.dateTime(), QDateTime(QDate(2023, 3, 15), QTime(0, 0)));
    EXPECT_EQ(date.valueText(), QStringLiteral("2023-03-15"));
    EXPECT_EQ(date.shownText(), QStringLiteral("15/03/2023"));
    // No number formats come through: a number shows as General.
    EXPECT_EQ(s.cell(QStringLiteral("C3")).shownText(), QStringLiteral("-1234.5"));
    EXPECT_EQ(s.cell(QStringLiteral("D9")).kind(), CellKind::Empty);
    // Rows 0 to 2 were written, so the last is 3. Asking for D9 above did not extend the range.
    EXPECT_EQ(s.lastRow(), 3);
    // Sheets are counted from 0 but cells from 1: this is A1 of "Second".
    EXPECT_EQ(wb->sheet(1).cell(1, 1).text(), QStringLiteral("second"));
}

TEST_F(XlsRead, AWriteIsRefusedAndTheFileStaysAsItWas)
{
    const QByteArray original = FileBytes(path_);
    try {
        // Asking for write access already fails at the open, before any cell is touched.
        Workbook::open(path_, Workbook::Access::ReadWrite);
        ADD_FAILURE() << "an .xls was opened to write";
    } catch (const SheetError &e) {
        EXPECT_EQ(e.kind(), SheetError::Kind::ReadOnly);
        EXPECT_TRUE(e.message().contains(QStringLiteral("old.xls"))) << e.message().toStdString();
    }
    // Told apart by content too: an .xls under another name.
    const QString renamed = dir_.filePath(QStringLiteral("renamed.xlsx"));
    ASSERT_TRUE(QFile::copy(path_, renamed));
    EXPECT_THROW(Workbook::open(renamed, Workbook::Access::ReadWrite), SheetError);
    // Reading still works under the wrong extension, and here the refusal comes only at the write.
    const auto wb = Workbook::open(renamed);
    EXPECT_TRUE(wb->isXls());
    try {
        wb->activeSheet().setText(QStringLiteral("A1"), QStringLiteral("Done"));
        ADD_FAILURE() << "a write into an .xls was taken";
    } catch (const SheetError &e) {
        EXPECT_EQ(e.kind(), SheetError::Kind::ReadOnly);
    }
    EXPECT_EQ(FileBytes(path_), original);
    EXPECT_EQ(FileBytes(renamed), original);
    // The two are old.xls and renamed.xlsx; a leftover file, hidden or not, would make three.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

} // namespace
