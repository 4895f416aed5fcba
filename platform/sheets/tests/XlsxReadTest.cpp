// Reading .xlsx workbooks made by libxlsxwriter and by openpyxl.
#include "SheetFixtures.h"

#include <zarn/sheets/Workbook.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn::sheets;
using namespace zarn::sheets::test;

namespace {

// The sample is written anew for each test, and path_ names it. A test that needs another maker's
// file adds it to the same folder.
class XlsxRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("sample.xlsx"));
        WriteSampleWorkbook(path_);
    }
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(XlsxRead, SheetsComeInTabOrderAndTheActiveOneIsTheSecond)
{
    const auto wb = Workbook::open(path_);
    EXPECT_FALSE(wb->isXls());
    EXPECT_FALSE(wb->date1904());
    EXPECT_EQ(wb->sheetNames(), (QStringList{QStringLiteral("Prices"), QStringLiteral("Stock take")}));
    EXPECT_EQ(wb->activeSheetIndex(), 1);
    EXPECT_EQ(wb->firstSheet().name(), QStringLiteral("Prices"));
    EXPECT_EQ(wb->activeSheet().name(), QStringLiteral("Stock take"));
    EXPECT_EQ(wb->firstSheet().cell(QStringLiteral("A1")).text(), QStringLiteral("First sheet"));
    EXPECT_EQ(wb->activeSheet().cell(QStringLiteral("A1")).text(), QStringLiteral("Item"));
    // The addresses are compared, not the contents: a lookup by name ignores case and gives the
    // same Sheet object as activeSheet.
    EXPECT_EQ(&wb->sheet(QStringLiteral("stock take")), &wb->activeSheet());
    // Indexes start at 0, so with two sheets 2 is the first one out of range.
    EXPECT_THROW(wb->sheet(2), SheetError);
}

// One expected cell: valueText is the value whatever its number format, shownText is what the
// format makes of it. The strings are UTF-8.
struct RoundTrip {
    const char *address;
    CellKind kind;
    const char *valueText;
    const char *shownText;
};

TEST_F(XlsxRead, EveryKindOfCellReadsWithItsValueAndShownText)
{
    // B3 takes the second section of its format, the one for negative numbers, so -1234.5 shows as
    // (1,234.50). B4 is scaled by its percent format: 0.155 shows as 15.5%. B9 has a style but no
    // value and Z99 lies outside the used range; both read as Empty, not as errors.
    const RoundTrip cases[] = {
        {"A1", CellKind::Text, "Item", "Item"},
        {"B2", CellKind::Number, "1234.5", "$1,234.50"},
        {"B3", CellKind::Number, "-1234.5", "(1,234.50)"},
        {"B4", CellKind::Number, "0.155", "15.5%"},
        {"B5", CellKind::Number, "2023-03-15", "15/03/2023"},
        {"B6", CellKind::Boolean, "TRUE", "TRUE"},
        {"B7", CellKind::Error, "#DIV/0!", "#DIV/0!"},
        {"B8", CellKind::Number, "2469", "2469"},
        {"B9", CellKind::Empty, "", ""},
        {"B10", CellKind::Number, "0.3", "0.3"},
        {"B11", CellKind::Text, "Items", "Items"},
        {"B12", CellKind::Number, "42", "\xE2\x82\xAC 42.00"},
        {"B13", CellKind::Text, "bold plain", "bold plain"},
        {"C3", CellKind::Text, "12.50", "12.50"},
        {"Z99", CellKind::Empty, "", ""},
    };
    const auto wb = Workbook::open(path_);
    Sheet &sheet = wb->activeSheet();
    for (const RoundTrip &c : cases) {
        const Cell cell = sheet.cell(QString::fromLatin1(c.address));
        EXPECT_EQ(cell.kind(), c.kind) << c.address;
        EXPECT_EQ(cell.valueText(), QString::fromUtf8(c.valueText)) << c.address;
        EXPECT_EQ(cell.shownText(), QString::fromUtf8(c.shownText)) << c.address;
    }
    EXPECT_EQ(sheet.cell(QStringLiteral("B2")).value(), QVariant(1234.5));
    EXPECT_EQ(sheet.cell(QStringLiteral("B6")).value(), QVariant(true));
    // C3 looks like a number but was stored as a text, so its variant holds a string with the zero
    // kept.
    EXPECT_EQ(sheet.cell(QStringLiteral("C3")).value(), QVariant(QStringLiteral("12.50")));
    EXPECT_TRUE(sheet.cell(QStringLiteral("B5")).isDate());
    EXPECT_EQ(sheet.cell(QStringLiteral("B5")).number(), 45000);
    EXPECT_EQ(sheet.cell(QStringLiteral("B5")).dateTime(), QDateTime(QDate(2023, 3, 15), QTime(0, 0)));
    EXPECT_EQ(sheet.cell(QStringLiteral("B3")).formatCode(), QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_EQ(sheet.cell(QStringLiteral("B9")).formatCode(), QStringLiteral("General"));
    // Row 13 comes from B13 and column 3 from C3. Reading Z99 above did not widen the range.
    EXPECT_EQ(sheet.lastRow(), 13);
    EXPECT_EQ(sheet.lastColumn(), 3);
}

TEST_F(XlsxRead, AnAddressAndItsRowAndColumnNameTheSameCell)
{
    const auto wb = Workbook::open(path_);
    Sheet &sheet = wb->activeSheet();
    EXPECT_EQ(sheet.cell(QStringLiteral("C3")).text(), sheet.cell(3, 3).text());
    // Column letters are accepted in lower case too.
    EXPECT_EQ(sheet.cell(QStringLiteral("b2")).number(), sheet.cell(2, 2).number());
    // A sheet ends at XFD1048576. XFE is column 16385 and row 1048577 is one too many, so both are
    // just past the edge; row 0, swapped parts and an empty address are malformed.
    for (const char *bad : {"XFE1", "A1048577", "A0", "1A", ""}) {
        try {
            sheet.cell(QString::fromLatin1(bad));
            ADD_FAILURE() << bad << " was accepted";
        } catch (const SheetError &e) {
            EXPECT_EQ(e.kind(), SheetError::Kind::BadAddress) << bad;
        }
    }
    // The same limits hold for row and column numbers.
    EXPECT_THROW(sheet.cell(1048577, 1), SheetError);
    EXPECT_THROW(sheet.cell(1, 16385), SheetError);
}

TEST_F(XlsxRead, InlineStringsAndThe1904CalendarOfAnotherMakerRead)
{
    const QString path = dir_.filePath(QStringLiteral("openpyxl.xlsx"));
    RunPython(QStringLiteral("openpyxl"), QStringLiteral(R"(
import sys, datetime
wb = openpyxl.Workbook()
wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
ws = wb.active
ws.title = "Mac"
ws["A1"] = "plain"
ws["A2"] = datetime.datetime(2023, 3, 15)
ws["A2"].number_format = "d/mm/yyyy"
ws["A3"] = 7
ws["A3"].number_format = "0.00"
wb.create_sheet("Other")
wb.save(sys.argv[1])
)"),
              {path});
    // openpyxl saves texts inline; one with an escaped character is added.
    QByteArray sheet = ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Guards the replacement below, which would silently do nothing if the sheet ended
    // differently.
    ASSERT_TRUE(sheet.contains("</row></sheetData>"));
    // Row 5 goes after the last row, as rows must stand in ascending order; row 4 is simply
    // absent.
    sheet.replace("</row></sheetData>",
                  "</row><row r=\"5\"><c r=\"B5\" t=\"inlineStr\"><is><t>in_x000D_line</t></is></c></row></sheetData>");
    ReplaceZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"), sheet);

    const auto wb = Workbook::open(path);
    EXPECT_TRUE(wb->date1904());
    EXPECT_EQ(wb->activeSheetIndex(), 0);
    Sheet &s = wb->activeSheet();
    EXPECT_EQ(s.cell(QStringLiteral("A1")).text(), QStringLiteral("plain"));
    // The 1904 calendar starts 1462 days later than the 1900 one, so the same day is 43538 here
    // instead of 45000. The shown text and dateTime below must still give 15 March 2023.
    EXPECT_EQ(s.cell(QStringLiteral("A2")).number(), 45000 - 1462);
    EXPECT_EQ(s.cell(QStringLiteral("A2")).shownText(), QStringLiteral("15/03/2023"));
    EXPECT_EQ(s.cell(QStringLiteral("A2")).dateTime(), QDateTime(QDate(2023, 3, 15), QTime(0, 0)));
    EXPECT_EQ(s.cell(QStringLiteral("A3")).shownText(), QStringLiteral("7.00"));
    // _x000D_ is the escaped form of a carriage return in spreadsheet XML and must read as that
    // one character.
    EXPECT_EQ(s.cell(QStringLiteral("B5")).text(), QStringLiteral("in\rline"));
}

} // namespace
