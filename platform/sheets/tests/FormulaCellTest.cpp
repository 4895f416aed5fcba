// Cells written by programs that do not calculate (openpyxl, xlwt): a formula
// without its result, one with it, a shared formula, an error and an empty
// text each read for what they are, and the rest of the sheet with them.
#include "SheetFixtures.h"

#include "../Internal.h"

#include <zarn/sheets/Workbook.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn::sheets;
using namespace zarn::sheets::test;

namespace {

// One cell with what each of its accessors must answer. formula is filled only for a formula saved
// without its result.
struct FormulaCase {
    const char *address;
    CellKind kind;
    QVariant value;
    const char *valueText;
    const char *shownText;
    const char *formula;
};

// Taking the array by reference lets N be deduced, so a table can grow without a count to keep in
// step.
template <size_t N>
void expectCells(const Sheet &sheet, const FormulaCase (&cases)[N])
{
    for (const FormulaCase &c : cases) {
        const Cell cell = sheet.cell(QString::fromLatin1(c.address));
        EXPECT_EQ(cell.kind(), c.kind) << c.address;
        EXPECT_EQ(cell.value(), c.value) << c.address;
        EXPECT_EQ(cell.valueText(), QString::fromLatin1(c.valueText)) << c.address;
        EXPECT_EQ(cell.shownText(), QString::fromLatin1(c.shownText)) << c.address;
        EXPECT_EQ(cell.formula(), QString::fromLatin1(c.formula)) << c.address;
    }
}

// Rows 2 to 41 of both makers' sheets: "CARPET n" and n * 1.5.
void expectItemRows(const Sheet &sheet)
{
    // Row 1 holds the headings, so item n is in row n + 1. Multiples of 1.5 are exact in binary,
    // which is why the numbers can be compared without a tolerance.
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(sheet.cell(n + 1, 1).text(), QStringLiteral("CARPET %1").arg(n)) << n;
        EXPECT_EQ(sheet.cell(n + 1, 2).number(), n * 1.5) << n;
    }
}

void replaceIn(QByteArray &xml, const QByteArray &from, const QByteArray &to)
{
    // QByteArray::replace changes nothing when the text is absent. Without this check a change in
    // the writer's XML would leave the case untested and its failure hard to trace.
    ASSERT_TRUE(xml.contains(from)) << from.toStdString();
    xml.replace(from, to);
}

TEST(SheetFormulaCells, AFormulaWithoutItsResultReadsAsItsFormulaAndTheSheetReadsWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("openpyxl.xlsx"));
    RunPython(QStringLiteral("openpyxl"), QStringLiteral(R"(
import sys
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Stock"
ws["A1"] = "Item"
for r in range(1, 41):
    ws.cell(r + 1, 1, "CARPET %d" % r)
    ws.cell(r + 1, 2, r * 1.5)
ws["D3"] = "=B2*2"
ws["D4"] = "=B2*3"
ws["D5"] = '=""'
ws["E2"] = "=B2+1"
ws["E3"] = "=B3+1"
ws["E4"] = "=B4+1"
ws["F1"] = "#N/A"
ws["G1"] = ""
wb.save(sys.argv[1])
)"),
              {path});
    // openpyxl saves every formula without its result; give some the
    // result and the sharing a spreadsheet program would save.
    const QString part = QStringLiteral("xl/worksheets/sheet1.xml");
    QByteArray xml = ZipMember(path, part);
    // The result agrees with the sheet: B2 is 1.5, so B2*3 is 4.5. D3 is left alone and stays a
    // formula without a result.
    replaceIn(xml, "<f>B2*3</f><v></v>", "<f>B2*3</f><v>4.5</v>");
    // t="str" marks a formula whose result is text, so the empty value here is a real result, the
    // empty text, and D5 must read as Text and not as Formula.
    replaceIn(xml, "<c r=\"D5\"><f>\"\"</f><v></v>", "<c r=\"D5\" t=\"str\"><f>\"\"</f><v></v>");
    // The first cell of a shared formula carries its text, the range and the index si; the cells
    // after it give only the index.
    replaceIn(xml, "<f>B2+1</f><v></v>", "<f t=\"shared\" ref=\"E2:E4\" si=\"0\">B2+1</f><v>2.5</v>");
    replaceIn(xml, "<f>B3+1</f><v></v>", "<f t=\"shared\" si=\"0\"/><v>4</v>");
    // E4 gets neither text nor result, so its formula has to be worked out from E2's: two rows
    // down, B2+1 becomes B4+1.
    replaceIn(xml, "<f>B4+1</f><v></v>", "<f t=\"shared\" si=\"0\"/>");
    ReplaceZipMember(path, part, xml);

    const FormulaCase cases[] = {
        {"D3", CellKind::Formula, QVariant(), "", "", "B2*2"},
        {"D4", CellKind::Number, QVariant(4.5), "4.5", "4.5", ""},
        {"D5", CellKind::Text, QVariant(QString()), "", "", ""},
        {"E2", CellKind::Number, QVariant(2.5), "2.5", "2.5", ""},
        {"E3", CellKind::Number, QVariant(4.0), "4", "4", ""},
        {"E4", CellKind::Formula, QVariant(), "", "", "B4+1"},
        {"F1", CellKind::Error, QVariant(QStringLiteral("#N/A")), "#N/A", "#N/A", ""},
        {"G1", CellKind::Text, QVariant(QString()), "", "", ""},
        {"A1", CellKind::Text, QVariant(QStringLiteral("Item")), "Item", "Item", ""},
    };
    const auto wb = Workbook::open(path);
    Sheet &sheet = wb->activeSheet();
    expectCells(sheet, cases);
    expectItemRows(sheet);
    EXPECT_EQ(sheet.lastRow(), 41);
    // Column 7 is G, which holds only the empty text of G1: such a text counts as a value.
    EXPECT_EQ(sheet.lastColumn(), 7);
}

TEST(SheetFormulaCells, AnXlsWithAFormulaReadsItsOtherCells)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("xlwt.xls"));
    // xlwt counts rows and columns from 0, so write(2, 3) is D3 and write(0, 6) is G1. The items
    // land in the same rows as in the openpyxl sheet, which lets both tests share expectItemRows.
    RunPython(QStringLiteral("xlwt"), QStringLiteral(R"(
import sys
wb = xlwt.Workbook()
ws = wb.add_sheet("Stock")
ws.write(0, 0, "Item")
for r in range(1, 41):
    ws.write(r, 0, "CARPET %d" % r)
    ws.write(r, 1, r * 1.5)
ws.write(2, 3, xlwt.Formula("B2*2"))
ws.write(0, 6, "")
wb.save(sys.argv[1])
)"),
              {path});
    const auto wb = Workbook::open(path);
    Sheet &sheet = wb->activeSheet();
    // The .xls reader gives no formulas (xlwt saves them without a result)
    // and xlwt saves an empty text as a blank cell.
    const FormulaCase cases[] = {
        {"D3", CellKind::Empty, QVariant(), "", "", ""},
        {"G1", CellKind::Empty, QVariant(), "", "", ""},
        {"A1", CellKind::Text, QVariant(QStringLiteral("Item")), "Item", "Item", ""},
        {"B3", CellKind::Number, QVariant(3.0), "3", "3", ""},
    };
    expectCells(sheet, cases);
    expectItemRows(sheet);
    EXPECT_EQ(sheet.lastRow(), 41);
}

TEST(SheetFormulaCells, ASharedFormulaMovesItsRelativeReferences)
{
    // rows and columns say how far the formula moves. Parts fixed by $ stay, so one step down and
    // right turns C$3 into D$3 and $D4 into $D5. Quoted text and quoted sheet names are left alone
    // even when they look like addresses, and so is the function name LOG10. Whole columns and
    // rows move as well, and a reference pushed above row 1 becomes #REF!.
    const struct {
        const char *formula;
        int rows, columns;
        const char *moved;
    } cases[] = {
        {"B2+1", 2, 0, "B4+1"},
        {"SUM($A$1:B2)*C$3/$D4", 1, 1, "SUM($A$1:C3)*D$3/$D5"},
        {"\"B2\"&'Sheet B2'!B2", 1, 0, "\"B2\"&'Sheet B2'!B3"},
        {"LOG10(B2)+Prices!A1", 0, 2, "LOG10(D2)+Prices!C1"},
        {"SUM(A:A)+SUM(2:2)", 1, 1, "SUM(B:B)+SUM(3:3)"},
        {"A1*2.5", -1, 0, "#REF!*2.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShiftFormula(QString::fromLatin1(c.formula), c.rows, c.columns), QString::fromLatin1(c.moved))
            << c.formula;
}

} // namespace
