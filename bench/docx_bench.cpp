// Letter writing speed: a template's item table filled cell by cell (seven
// columns, rows appended from the last cell) with 1,000 and with 10,000
// rows, then saved. Prints the count of runs a figure is the best of, then
// "name: seconds" lines and the 10,000/1,000 ratio, which stays near 10
// while typing never re-reads or re-writes the whole document. Beside each
// fill, "name_floor: ours floor ratio": the same letter made on libzip and
// the XML text straight, the template's body read, the table written as
// text where its bookmark stood, and the package written anew with the
// other entries copied as they are stored; by turns with ours.
#include "BestOf.h"
#include "ZipFloor.h"

#include <zarn/docx/Document.h>
#include <zarn/docx/TemplateMaker.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>
#include <zip.h>

using namespace zarn::docx;

namespace {

// The clock covers the whole letter, from opening the template to the saved file. All text goes in
// through the document's one selection, so the order of the calls decides which cell a text lands
// in.
double fill(const QString &templatePath, const QString &letterPath, int rows)
{
    QElapsedTimer timer;
    timer.start();
    auto doc = Document::FromTemplate(templatePath);
    Selection &sel = doc->selection();
    // Puts the selection on the bookmark, so that the table is made at that place in the letter.
    doc->SelectBookmark(QStringLiteral("ITEMS"));
    Table table = doc->AddTable(7, 2);
    table.SetBordersEnabled(false);
    const double widths[] = {90, 160, 40, 45, 60, 60, 70};
    // Column numbers start at 1 here, while the widths start at 0.
    for (int c = 0; c < 7; ++c)
        table.SetColumnWidth(c + 1, widths[c]);
    for (int r = 0; r < rows; ++r) {
        const QString cells[] = {QStringLiteral("CPT-%1").arg(r), QStringLiteral("Berber loop carpet, colour %1").arg(r % 40),
                                 QStringLiteral("12.50"), QStringLiteral("m2"), QStringLiteral("60.00"),
                                 QStringLiteral("48.00"), QStringLiteral("600.00")};
        for (int c = 0; c < 7; ++c) {
            sel.TypeText(cells[c]);
            // All but the description and the unit are set to the right. floorFill repeats this
            // condition, and main compares the two tables as text, so a change here must be made
            // there too.
            if (c != 1 && c != 3)
                sel.SetAlignment(Alignment::Right);
            if (c < 6)
                sel.NextCell();
        }
        // Moving on from the last cell appends a row, so the move is left out after the last one;
        // otherwise the table would end in an empty row that the floor's table does not have.
        if (r + 1 < rows)
            sel.NextCell();
    }
    doc->SaveAs(letterPath);
    return double(timer.nsecsElapsed()) / 1e9;
}

// Replaces the three characters that matter in element text; quotes need it only inside
// attributes. Going byte by byte is sound for UTF-8, since every byte of a multi-byte character is
// 128 or more and cannot match one of the three.
void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

// The floor of fill: the letter ours writes, made straight. The bookmark's
// paragraph gives way to the table, the bookmark spanning it as ours leaves
// it; the template's type becomes a document's.
double floorFill(const QString &templatePath, const QString &letterPath, int rows)
{
    QElapsedTimer timer;
    timer.start();
    int error = 0;
    zip_t *in = zip_open(QFile::encodeName(templatePath).constData(), ZIP_RDONLY, &error);
    const QByteArray body = zarn::bench::zipPart(in, "word/document.xml");
    QByteArray types = zarn::bench::zipPart(in, "[Content_Types].xml");
    // Only this one type name changes; all other entries of the list stay as the template has
    // them.
    types.replace("wordprocessingml.template.main+xml", "wordprocessingml.document.main+xml");
    // The paragraph to replace is found by searching back from the bookmark for a bare paragraph
    // tag, and its end by searching forward, with 6 added for the length of the closing tag. This
    // relies on the template main writes: one bookmark, in a paragraph without attributes.
    const qsizetype start = body.indexOf("<w:bookmarkStart");
    const qsizetype paragraph = body.lastIndexOf("<w:p>", start);
    const qsizetype after = body.indexOf("</w:p>", start) + 6;
    const qsizetype open = start, close = body.indexOf("/>", start) + 2;
    const QByteArray bookmarkStart = body.mid(open, close - open);
    const qsizetype endAt = body.indexOf("<w:bookmarkEnd", start);
    const QByteArray bookmarkEnd = body.mid(endAt, body.indexOf("/>", endAt) + 2 - endAt);

    // A point is 20 twips, so 90 becomes 1800 and 45 becomes 900. A width changed in fill has to
    // be changed here as well.
    static const int widths[] = {1800, 3200, 800, 900, 1200, 1200, 1400}; // twips of 90, 160, ... points
    QByteArray doc;
    // Room for about 1,400 bytes a row, some 14 MB for 10,000 rows, so that the text seldom or
    // never has to be moved while it grows. A low estimate would cost time but not correctness.
    doc.reserve(body.size() + qsizetype(rows) * 1400);
    doc.append(body.constData(), paragraph);
    doc += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders><w:top w:val=\"nil\"/><w:left w:val=\"nil\"/>"
           "<w:bottom w:val=\"nil\"/><w:right w:val=\"nil\"/><w:insideH w:val=\"nil\"/><w:insideV w:val=\"nil\"/>"
           "</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (const int w : widths)
        doc += "<w:gridCol w:w=\"" + QByteArray::number(w) + "\"/>";
    doc += "</w:tblGrid>";
    for (int r = 0; r < rows; ++r) {
        const QString cells[] = {QStringLiteral("CPT-%1").arg(r), QStringLiteral("Berber loop carpet, colour %1").arg(r % 40),
                                 QStringLiteral("12.50"), QStringLiteral("m2"), QStringLiteral("60.00"),
                                 QStringLiteral("48.00"), QStringLiteral("600.00")};
        doc += "<w:tr>";
        for (int c = 0; c < 7; ++c) {
            doc += "<w:tc><w:tcPr><w:tcW w:w=\"" + QByteArray::number(widths[c]) + "\" w:type=\"dxa\"/></w:tcPr><w:p>";
            if (c != 1 && c != 3)
                doc += "<w:pPr><w:jc w:val=\"right\"/></w:pPr>";
            // The bookmark opens in the first cell and closes in the paragraph put after the
            // table, which is how it comes to span the whole table.
            if (r == 0 && c == 0)
                doc += bookmarkStart;
            doc += "<w:r><w:t xml:space=\"preserve\">";
            appendEscaped(doc, cells[c]);
            doc += "</w:t></w:r></w:p></w:tc>";
        }
        doc += "</w:tr>";
    }
    doc += "</w:tbl><w:p>" + bookmarkEnd + "</w:p>";
    doc.append(body.constData() + after, body.size() - after);

    // Truncating makes an archive left by an earlier repetition count as empty, so the entries are
    // not added to old ones.
    zip_t *out = zip_open(QFile::encodeName(letterPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const zip_int64_t parts = zip_get_num_entries(in, 0);
    for (zip_int64_t i = 0; i < parts; ++i) {
        const char *name = zip_get_name(in, zip_uint64_t(i), 0);
        const QByteArray named(name);
        // The buffers are handed over without a copy (the last argument is 0), and libzip reads
        // its sources only in zip_close. So doc, types and the open template must all last until
        // then.
        zip_source_t *source = named == "word/document.xml"
                                   ? zip_source_buffer(out, doc.constData(), zip_uint64_t(doc.size()), 0)
                               : named == "[Content_Types].xml"
                                   ? zip_source_buffer(out, types.constData(), zip_uint64_t(types.size()), 0)
                                   : zip_source_zip(out, in, zip_uint64_t(i), 0, 0, -1);
        if (!source || zip_file_add(out, name, source, ZIP_FL_OVERWRITE) < 0) {
            std::fprintf(stderr, "the floor could not add %s\n", name);
            std::exit(1);
        }
    }
    // The compressing and writing happen here, which is why the clock is read after it and why a
    // full disk shows up at this call and not at the adds.
    if (zip_close(out) < 0) {
        std::fprintf(stderr, "the floor could not write %s\n", qPrintable(letterPath));
        std::exit(1);
    }
    // Only now may the template be let go, since the copied entries were read from it during the
    // close.
    zip_discard(in);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("Quote.dotx"));
    // The bookmark stands in a paragraph of its own between two others, so the floor can cut out
    // that paragraph whole and keep the text on both sides.
    TemplatePackage package;
    package.bodyXml = QStringLiteral("<w:p><w:r><w:t>Our quote:</w:t></w:r></w:p>"
                                  "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"ITEMS\"/><w:r><w:t>ITEMS</w:t></w:r>"
                                  "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:r><w:t>Yours faithfully</w:t></w:r></w:p>");
    if (!WriteTemplatePackage(tpl, package)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(tpl));
        return 1;
    }
    const int repetitions = 5;
    zarn::bench::printRepetitions(repetitions);
    zarn::bench::Best small, large, smallFloor, largeFloor;
    // Every turn writes the same four file names again, so the letters compared below are those of
    // the last turn.
    for (int i = 0; i < repetitions; ++i) {
        small.take(fill(tpl, dir.filePath(QStringLiteral("small.docx")), 1000));
        smallFloor.take(floorFill(tpl, dir.filePath(QStringLiteral("smallfloor.docx")), 1000));
        large.take(fill(tpl, dir.filePath(QStringLiteral("large.docx")), 10000));
        largeFloor.take(floorFill(tpl, dir.filePath(QStringLiteral("largefloor.docx")), 10000));
    }
    // The floor's table is the one ours writes, word for word (ours writes
    // the template's own paragraphs anew, alike but not byte for byte).
    for (const char *name : {"small", "large"}) {
        int error = 0;
        zip_t *ours = zip_open(QFile::encodeName(dir.filePath(QLatin1String(name) + QStringLiteral(".docx"))).constData(),
                               ZIP_RDONLY, &error);
        zip_t *floor = zip_open(QFile::encodeName(dir.filePath(QLatin1String(name) + QStringLiteral("floor.docx"))).constData(),
                                ZIP_RDONLY, &error);
        // Cuts from the first table's opening tag up to its closing tag, leaving the paragraphs
        // round it out of the comparison.
        const auto table = [](const QByteArray &xml) {
            const qsizetype from = xml.indexOf("<w:tbl>");
            return xml.mid(from, xml.indexOf("</w:tbl>") - from);
        };
        // A difference is only reported on the error stream; the figures are still printed and the
        // exit status stays 0.
        if (table(zarn::bench::zipPart(ours, "word/document.xml")) != table(zarn::bench::zipPart(floor, "word/document.xml")))
            std::fprintf(stderr, "the floor's %s letter differs from ours\n", name);
        zip_discard(ours);
        zip_discard(floor);
    }
    std::printf("fill_and_save_1000_rows: %.3f\n", small.seconds());
    std::printf("fill_and_save_10000_rows: %.3f\n", large.seconds());
    std::printf("fill_and_save_1000_rows_floor: %.3f %.3f %.2f\n", small.seconds(), smallFloor.seconds(),
                small.seconds() / smallFloor.seconds());
    std::printf("fill_and_save_10000_rows_floor: %.3f %.3f %.2f\n", large.seconds(), largeFloor.seconds(),
                large.seconds() / largeFloor.seconds());
    // Ten times the rows should take about ten times as long; a step whose cost grew with the size
    // of the letter would push this well above 10.
    std::printf("ratio_10000_1000: %.2f\n", large.seconds() / small.seconds());
    std::printf("letter_10000_rows_bytes: %lld\n", (long long)QFileInfo(dir.filePath(QStringLiteral("large.docx"))).size());
    return 0;
}
