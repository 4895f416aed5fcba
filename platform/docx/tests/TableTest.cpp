// Item tables at a bookmark, filled cell by cell with rows appended from the
// last cell, and the totals laid out on right tab stops; read back by
// python-docx.
#include "DocxFixtures.h"

#include <zarn/docx/Document.h>
#include <zarn/test/Artifacts.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn::docx;
using namespace zarn::docx::test;

namespace {

// Run by RunPython with the saved letter as its argument; prints one JSON object. Lengths come
// back in points: the indent is stored in twentieths of a point, so -800 reads as -40, and
// python-docx gives widths and tab positions in EMU, 12700 to the point. A paragraph with no
// alignment of its own is reported as -1, because 0 already stands for left.
const char *kTableDump = R"(
import json, sys
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
d = docx.Document(sys.argv[1])
def align(p):
    return int(p.alignment) if p.alignment is not None else -1
tables = []
for t in d.tables:
    tblPr = t._tbl.tblPr
    ind = tblPr.find(W + 'tblInd')
    borders = tblPr.find(W + 'tblBorders')
    tables.append({
        'indent': int(ind.get(W + 'w')) / 20.0 if ind is not None else None,
        'borders': [b.get(W + 'val') for b in borders] if borders is not None else [],
        'rows': [[{'text': c.text, 'width': c.width / 12700.0 if c.width is not None else None,
                   'align': align(c.paragraphs[0])} for c in r.cells] for r in t.rows]})
paragraphs = []
for p in d.paragraphs:
    paragraphs.append({'text': p.text,
                       'runs': [{'text': r.text, 'bold': bool(r.bold)} for r in p.runs],
                       'tabs': [[t.position / 12700.0, int(t.alignment), int(t.leader)] for t in p.paragraph_format.tab_stops]})
print(json.dumps({'tables': tables, 'paragraphs': paragraphs}))
)";

// One column of the item table, its width in points. An unticked column still takes its place and
// width in the table but gets no text, neither heading nor value.
struct Column {
    double width;
    const char *heading;
    bool right;
    bool ticked;
};

// The item table of a quote letter: the RRP column unticked.
const Column kColumns[] = {
    {90, "Item", true, true},     {160, "Description", false, true}, {40, "Qty", true, true},
    {45, "U of M", false, true},  {60, "RRP (Ex)", true, false},      {60, "Price (Ex)", true, true},
    {70, "Extended", true, true},
};

// Values in the order of kColumns. The value of the unticked column is present but never typed, so
// finding it in the letter would be an error. The \r in the last record is typed as it stands and
// comes back from python-docx as \n.
const char *kRecords[][7] = {
    {"CPT-100", "Berber loop carpet", "12.50", "m2", "60.00", "48.00", "600.00"},
    {"UND-10", "Underlay 10mm", "12.50", "m2", "9.00", "8.00", "100.00"},
    {"LAB-1", "Laying\rStairs extra", "1", "ea", "120.00", "115.00", "115.00"},
};

// Fills two bookmarks of one template through a single selection, saves the letter and checks it
// from outside with python-docx. The steps depend on each other: each call works at the place
// where the one before left the selection, so moving one changes where later text lands.
TEST(DocxTables, AnItemTableGetsItsRowsCellByCellWithWidthsIndentAndNoBorders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("Quote.dotx"));
    WriteTemplate(tpl, Paragraph(QStringLiteral("Please find our quote below."))
                           + BookmarkParagraph(QStringLiteral("ITEMS"), 10, QStringLiteral("ITEMS"))
                           + BookmarkParagraph(QStringLiteral("Summary"), 11, QStringLiteral("SUMMARY"))
                           + Paragraph(QStringLiteral("Yours faithfully")));
    auto doc = Document::FromTemplate(tpl);
    Selection &sel = doc->selection();

    // The template spells this bookmark ITEMS, so this also checks that the lookup ignores case.
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("items")));
    // Kept until the end of the typing, where the bookmark over the whole priced area begins at
    // it.
    const int start = sel.Start();
    sel.ClearTabStops();
    sel.SetBold(true);
    // The title has 21 characters; with the paragraph mark typed next that makes the 22 positions
    // checked once the table is there.
    sel.TypeText(QStringLiteral("Quote # 1234 - Lounge"));
    sel.TypeParagraph();
    sel.SetBold(false);

    // Seven columns and two rows: the headings and the first record. The other two records get
    // their rows from NextCell.
    Table table = doc->AddTable(7, 2);
    ASSERT_TRUE(sel.InTable());
    // Positions count as the word processor counts: the title and its
    // paragraph mark lie before the first cell.
    EXPECT_EQ(sel.Start(), start + 22);
    table.SetLeftIndent(-40);
    table.SetBordersEnabled(false);
    // The table numbers its columns from 1, kColumns from 0.
    for (int c = 0; c < 7; ++c)
        table.SetColumnWidth(c + 1, kColumns[c].width);
    sel.SetBold(true);
    // Six moves for seven cells: the selection stays in the last heading cell, so that bold can be
    // turned off before the move into the second row.
    for (int c = 0; c < 7; ++c) {
        if (kColumns[c].right)
            sel.SetAlignment(Alignment::Right);
        if (kColumns[c].ticked)
            sel.TypeText(QString::fromLatin1(kColumns[c].heading));
        if (c < 6)
            sel.NextCell();
    }
    sel.SetBold(false);
    sel.NextCell();
    for (size_t r = 0; r < std::size(kRecords); ++r) {
        for (int c = 0; c < 7; ++c) {
            if (kColumns[c].ticked)
                sel.TypeText(QString::fromLatin1(kRecords[r][c]));
            // Set after the text here, but before it in the heading row, so both orders are
            // covered. Columns that are not right-aligned get no call at all, and the read-back
            // expects them without an alignment, so one cell's setting must not carry over to the
            // next.
            if (kColumns[c].right)
                sel.SetAlignment(Alignment::Right);
            if (c < 6)
                sel.NextCell();
        }
        // From the last cell of the last row this move appends a row. It is left out after the
        // last record, which would otherwise leave an empty fifth row.
        if (r + 1 < std::size(kRecords))
            sel.NextCell();
    }
    EXPECT_EQ(table.RowCount(), 4);

    // The document's totals below its table.
    sel.MoveParagraphs(1);
    sel.AddParagraph();
    sel.MoveParagraphs(1);
    sel.AddParagraph();
    sel.MoveParagraphs(-1);
    // Set once, before the first line: the paragraphs that TypeParagraph starts take the stops
    // over, as the read-back of the Total line confirms.
    sel.AddTabStop(405, TabAlignment::Right, TabLeader::Spaces);
    sel.AddTabStop(475, TabAlignment::Right, TabLeader::Spaces);
    // The leading tab takes the label to the stop at 405 points and the second tab takes the
    // amount to the one at 475, each ending at its stop.
    sel.TypeText(QStringLiteral("\tSub Total\t100.00"));
    sel.TypeParagraph();
    sel.TypeText(QStringLiteral("\tGST\t15.00"));
    sel.TypeParagraph();
    // Bold covers the Total line alone; the read-back checks that line as bold and the one after
    // it as not.
    sel.SetBold(true);
    sel.TypeText(QStringLiteral("\tTotal\t115.00"));
    sel.TypeParagraph();
    sel.SetBold(false);
    sel.TypeText(QStringLiteral("Thank you"));

    // The summary at its own bookmark, on dotted tab stops.
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("Summary")));
    sel.ClearText();
    sel.AddTabStop(475, TabAlignment::Right);
    sel.AddParagraph();
    sel.MoveParagraphs(1);
    sel.SetBold(true);
    sel.TypeText(QStringLiteral("Totals"));
    sel.TypeParagraph();
    sel.SetBold(false);
    // The summary line must end up with a single stop, the dotted one, so the plain stop set above
    // at the same position is cleared first.
    sel.ClearTabStops();
    sel.AddTabStop(475, TabAlignment::Right, TabLeader::Dots);
    sel.TypeText(QStringLiteral("Quote # 1234 - Lounge\t$ 115.00"));
    // The priced area marked for a later remerge.
    sel.SetStart(start);
    // With its start set back to the title, the selection spans the title, the table, the totals
    // and the summary line, and the bookmark takes in all of it.
    doc->AddBookmark(QStringLiteral("ItemsQ1234"));
    EXPECT_TRUE(doc->BookmarkText(QStringLiteral("ItemsQ1234")).startsWith(QStringLiteral("Quote # 1234 - Lounge\r")));

    // Kept for a person to open in a word processor.
    const QString letter = QDir(zarn::test::artifactDir()).filePath(QStringLiteral("Quote 1234.docx"));
    // Removes the letter of an earlier run, so that what is read back can only come from this one.
    QFile::remove(letter);
    doc->SaveAs(letter);
    // Output that is not JSON gives an empty object here, which the check for one table then
    // catches.
    const QJsonObject seen =
        QJsonDocument::fromJson(RunPython(QStringLiteral("docx"), QString::fromLatin1(kTableDump), {letter}).toUtf8()).object();

    const QJsonArray tables = seen[QStringLiteral("tables")].toArray();
    ASSERT_EQ(tables.size(), 1);
    const QJsonObject t = tables[0].toObject();
    EXPECT_DOUBLE_EQ(t[QStringLiteral("indent")].toDouble(), -40.0);
    for (const QJsonValue b : t[QStringLiteral("borders")].toArray())
        EXPECT_EQ(b.toString(), QStringLiteral("nil"));
    // The loop above would pass on an empty list, so the count makes sure that all six borders,
    // four outer and two inner, are written as nil.
    EXPECT_EQ(t[QStringLiteral("borders")].toArray().size(), 6);
    const QJsonArray rows = t[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 4);
    for (int r = 0; r < 4; ++r) {
        const QJsonArray cells = rows[r].toArray();
        ASSERT_EQ(cells.size(), 7);
        bool anyText = false;
        for (int c = 0; c < 7; ++c) {
            const QJsonObject cell = cells[c].toObject();
            SCOPED_TRACE(testing::Message() << "row " << r + 1 << " column " << c + 1);
            EXPECT_DOUBLE_EQ(cell[QStringLiteral("width")].toDouble(), kColumns[c].width);
            // In python-docx 2 is right alignment; -1 is the script's own value for none set.
            EXPECT_EQ(cell[QStringLiteral("align")].toInt(), kColumns[c].right ? 2 : -1);
            const QString text = cell[QStringLiteral("text")].toString();
            anyText = anyText || !text.isEmpty();
            // Row 0 holds the headings, so row r holds record r - 1: row 3, column index 1 expects
            // "Laying" and "Stairs extra" with a \n between them.
            const QString expected = !kColumns[c].ticked ? QString()
                : r == 0                                 ? QString::fromLatin1(kColumns[c].heading)
                                                         : QString::fromLatin1(kRecords[r - 1][c]).replace(u'\r', u'\n');
            EXPECT_EQ(text, expected);
        }
        EXPECT_TRUE(anyText) << "row " << r + 1 << " is empty";
    }

    const QJsonArray paragraphs = seen[QStringLiteral("paragraphs")].toArray();
    // python-docx lists only the paragraphs of the body here, not those in cells. The lines are
    // found by their exact text, and -1 means not found.
    int total = -1, summaryLine = -1;
    for (int i = 0; i < paragraphs.size(); ++i) {
        const QString text = paragraphs[i].toObject()[QStringLiteral("text")].toString();
        if (text == QStringLiteral("\tTotal\t115.00"))
            total = i;
        if (text == QStringLiteral("Quote # 1234 - Lounge\t$ 115.00"))
            summaryLine = i;
    }
    ASSERT_GE(total, 0);
    const QJsonObject totalPara = paragraphs[total].toObject();
    const QJsonArray runs = totalPara[QStringLiteral("runs")].toArray();
    // A single run shows that the line was typed in one format from its first tab to the amount.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].toObject()[QStringLiteral("bold")].toBool());
    // Each stop is position, alignment and leader: 2 is right, and leader 0 is spaces, 1 dots.
    EXPECT_EQ(totalPara[QStringLiteral("tabs")].toArray(),
              (QJsonArray{QJsonArray{405.0, 2, 0}, QJsonArray{475.0, 2, 0}}));
    const QJsonObject after = paragraphs[total + 1].toObject();
    EXPECT_EQ(after[QStringLiteral("text")].toString(), QStringLiteral("Thank you"));
    for (const QJsonValue r : after[QStringLiteral("runs")].toArray())
        EXPECT_FALSE(r.toObject()[QStringLiteral("bold")].toBool());
    ASSERT_GE(summaryLine, 0);
    EXPECT_EQ(paragraphs[summaryLine].toObject()[QStringLiteral("tabs")].toArray(), (QJsonArray{QJsonArray{475.0, 2, 1}}));
    EXPECT_EQ(paragraphs[summaryLine - 1].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Totals"));
    // The template's closing line must still come last, after everything typed at the two
    // bookmarks.
    EXPECT_EQ(paragraphs.last().toObject()[QStringLiteral("text")].toString(), QStringLiteral("Yours faithfully"));
}

// A document with a single plain paragraph has no cell to move to, so the call must throw a
// DocxError of kind Usage.
TEST(DocxTables, NextCellOutsideATableIsRefusedSayingWhy)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("Plain.dotx"));
    WriteTemplate(tpl, Paragraph(QStringLiteral("Hello")));
    auto doc = Document::FromTemplate(tpl);
    try {
        doc->selection().NextCell();
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and GoogleTest reports it as a failure.
        ADD_FAILURE() << "moved to a cell outside any table";
    } catch (const DocxError &e) {
        EXPECT_EQ(e.kind(), DocxError::Kind::Usage);
        EXPECT_TRUE(e.message().contains(QStringLiteral("not in a table")));
    }
}

} // namespace
