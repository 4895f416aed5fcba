// Several letters in one document, one section each with its page numbers
// from 1 and the template inserted again; a picture in the first-page
// header; paragraphs read back in order. Read back by python-docx.
#include "DocxFixtures.h"

#include <zarn/docx/Document.h>
#include <zarn/test/Artifacts.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn::docx;
using namespace zarn::docx::test;

namespace {

// A section without a start number gives None, and a header paragraph without an alignment gives
// -1, so neither can pass for a real value. Stamps are followed from each picture reference in the
// body to the bytes it leads to. The header's picture types are sorted, so the order of its
// relationships does not matter.
const char *kSectionDump = R"(
import json, sys
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
d = docx.Document(sys.argv[1])
sections = []
for s in d.sections:
    pg = s._sectPr.find(W + 'pgNumType')
    sections.append({'start': pg.get(W + 'start') if pg is not None else None,
                     'titlePg': s.different_first_page_header_footer})
stamps = [d.part.related_parts[b.get('{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed')].blob
          for b in d.element.body.iter('{http://schemas.openxmlformats.org/drawingml/2006/main}blip')]
hdr = d.sections[0].first_page_header
pics = hdr._element.xpath('.//pic:pic')
types = sorted(rel.target_part.content_type for rel in hdr.part.rels.values() if 'image' in rel.reltype)
names = [b.get(W + 'name') for b in d.element.body.iter(W + 'bookmarkStart')]
print(json.dumps({'sections': sections, 'paragraphs': [p.text for p in d.paragraphs],
                  'headerAlign': int(hdr.paragraphs[0].alignment) if hdr.paragraphs[0].alignment is not None else -1,
                  'pictures': len(pics), 'stamps': [len(b) for b in stamps], 'pictureTypes': types, 'bookmarks': names,
                  'tables': [[[c.text for c in r.cells] for r in t.rows] for t in d.tables]}))
)";

struct Letter {
    const char *name;
    const char *address;
    // Each row has exactly three texts, one for each column of the template's table.
    std::vector<std::array<const char *, 3>> rows;
    const char *salesperson;
};

// The first letter has two rows and the template's table only one, so filling it has to make the
// table grow. The second letter fits as it is.
const Letter kLetters[] = {
    {"Moana Tipene", "4 Rata Street", {{{"Q1201", "Berber loop carpet", "24/12/2026"}}, {{"Q1202", "Vinyl plank", "27/12/2026"}}}, "SAM"},
    {"Wiremu Hohaia", "88 Tawa Lane", {{{"Q1305", "Wool twist carpet", "26/12/2026"}}}, "ALEX"},
};

// Select, type over, delete: the bookmark goes, the text stays.
void fill(Document &doc, const QString &name, const QString &value)
{
    // An absent bookmark is passed over without a failure. Deleting the name after typing frees it
    // for the next inserted copy of the template, which brings the same names again.
    if (doc.SelectBookmark(name)) {
        doc.selection().TypeText(value);
        doc.DeleteBookmark(name);
    }
}

QString picture(const QString &path, const char *format, QColor colour)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(colour);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Halvorn"));
    EXPECT_TRUE(image.save(path, format));
    // The path is handed back so that a call can stand directly where a file name is wanted.
    return path;
}

TEST(DocxSections, EachLetterIsASectionNumberedFromOneWithTheTemplatesBookmarksOnceEach)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("Specials.dotx"));
    TemplateOptions options;
    options.firstHeader = QStringLiteral("<w:p><w:r><w:t>Halvorn Flooring</w:t></w:r></w:p>");
    // One row of three cells, with ITEMS as an empty bookmark in the first: selecting it puts the
    // insertion point where the first text of the first row belongs.
    const QString itemsTable = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1500\"/>"
        "<w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr>"
        "<w:tc><w:tcPr><w:tcW w:w=\"1500\" w:type=\"dxa\"/></w:tcPr><w:p><w:bookmarkStart w:id=\"7\" w:name=\"ITEMS\"/>"
        "<w:bookmarkEnd w:id=\"7\"/></w:p></w:tc>"
        "<w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc>"
        "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>");
    // A picture in the body (the shop's stamp), which comes along with each
    // inserted copy of the template.
    const QByteArray stampPng = FileBytes(picture(dir.filePath(QStringLiteral("stamp.png")), "PNG", Qt::darkGreen));
    options.extra = {{QStringLiteral("word/media/stamp.png"), stampPng}};
    // The stamp needs three entries that agree: the bytes as a member, this relationship from the
    // main document, and a content type for the part. The id rId9 is the one the drawing below
    // names in r:embed.
    options.relationships = {{QStringLiteral("rId9"), QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"),
                              QStringLiteral("media/stamp.png")}};
    options.overrides = {{QStringLiteral("word/media/stamp.png"), QStringLiteral("image/png")}};
    const QString stampRun = QStringLiteral(
        "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
        "<wp:extent cx=\"285750\" cy=\"285750\"/><wp:docPr id=\"1\" name=\"Stamp\"/>"
        "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"stamp.png\"/>"
        "<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rId9\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"285750\" cy=\"285750\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
        "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>");
    // The stamp's paragraph comes first and has no text, which is why each letter's list of
    // paragraphs begins with an empty string further down. SalesPerson has no text of its own,
    // only the words before it.
    WriteTemplate(tpl,
                  stampRun + BookmarkParagraph(QStringLiteral("HEADER_NAME"), 1, QStringLiteral("NAME"))
                      + BookmarkParagraph(QStringLiteral("HEADER_BILLTO_1"), 2, QStringLiteral("ADDRESS"))
                      + Paragraph(QStringLiteral("These specials end soon:")) + itemsTable
                      + BookmarkParagraph(QStringLiteral("SalesPerson"), 3, QString(), QStringLiteral("Your salesperson: ")),
                  options);

    auto doc = Document::FromTemplate(tpl);
    doc->AddFirstPageHeaderPicture(picture(dir.filePath(QStringLiteral("logo.jpg")), "JPG", Qt::darkBlue));
    // A second picture in another format. It is expected back as PNG, so the header ends up with
    // one JPEG and one PNG.
    doc->AddFirstPageHeaderPicture(picture(dir.filePath(QStringLiteral("logo.bmp")), "BMP", Qt::darkRed));
    int count = 0;
    for (const Letter &letter : kLetters) {
        // The first letter uses the body that came with the template, so only later ones add a
        // section. For the second letter the count was 1 and is 2 by the next line, which is the
        // section number AddSection must return.
        if (count++ > 0) {
            EXPECT_EQ(doc->AddSection(), count);
            // The inserted copy has to be there before the fills, since the first letter's
            // bookmarks have all been deleted by now.
            doc->InsertFile(tpl);
            // The template's bookmarks are there again, each name once.
            QStringList names = doc->BookmarkNames();
            // Sorted so that the check depends on the names alone and not on the order in which
            // they are listed.
            names.sort(Qt::CaseInsensitive);
            EXPECT_EQ(names, (QStringList{QStringLiteral("HEADER_BILLTO_1"), QStringLiteral("HEADER_NAME"),
                                          QStringLiteral("ITEMS"), QStringLiteral("SalesPerson")}));
        }
        // Spelled in lower case although the template has HEADER_NAME, so the fill works only if
        // case is ignored.
        fill(*doc, QStringLiteral("header_name"), QString::fromLatin1(letter.name));
        fill(*doc, QStringLiteral("HEADER_BILLTO_1"), QString::fromLatin1(letter.address));
        if (doc->SelectBookmark(QStringLiteral("ITEMS"))) {
            Selection &sel = doc->selection();
            // NextCell is called between cells and between rows but never after the last cell. For
            // two rows that makes 2 + 1 + 2 = 5 moves, and the third, from the end of the only
            // row, has to add a row. One more move at the end would leave an empty row in the
            // table.
            for (size_t r = 0; r < letter.rows.size(); ++r) {
                for (int c = 0; c < 3; ++c) {
                    sel.TypeText(QString::fromLatin1(letter.rows[r][size_t(c)]));
                    if (c < 2)
                        sel.NextCell();
                }
                if (r + 1 < letter.rows.size())
                    sel.NextCell();
            }
            doc->DeleteBookmark(QStringLiteral("ITEMS"));
        }
        fill(*doc, QStringLiteral("SalesPerson"), QString::fromLatin1(letter.salesperson));
    }
    EXPECT_EQ(doc->SectionCount(), 2);
    // Every bookmark was deleted after its fill, in both letters, so no name may remain.
    EXPECT_TRUE(doc->BookmarkNames().isEmpty());
    // Saved outside the temporary directory, so the letter is still there after the test. A file
    // left by an earlier run is removed first, so that the checks cannot read an old one.
    const QString letters = QDir(zarn::test::artifactDir()).filePath(QStringLiteral("Specials Ending on 31 12 2026.docx"));
    QFile::remove(letters);
    doc->SaveAs(letters);
    // After SaveAs the document goes by the new path and no longer by the one it was made from.
    EXPECT_EQ(doc->FullName(), letters);

    const QJsonObject seen =
        QJsonDocument::fromJson(RunPython(QStringLiteral("docx"), QString::fromLatin1(kSectionDump), {letters}).toUtf8()).object();
    const QJsonArray sections = seen[QStringLiteral("sections")].toArray();
    // Fatal, because the next lines index both sections.
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[1].toObject()[QStringLiteral("start")].toString(), QStringLiteral("1"));
    EXPECT_TRUE(sections[0].toObject()[QStringLiteral("titlePg")].toBool());
    // The second section must have a first page of its own as well, or its letter would go without
    // the first-page header.
    EXPECT_TRUE(sections[1].toObject()[QStringLiteral("titlePg")].toBool());
    // Each letter's stamp refers to the one stamp picture of the package.
    EXPECT_EQ(seen[QStringLiteral("stamps")].toArray(), (QJsonArray{stampPng.size(), stampPng.size()}));
    // Inserting the template again must reuse the picture already in the package and not add a
    // second copy under another name.
    EXPECT_EQ(ZipNames(letters).filter(QStringLiteral("stamp")), QStringList{QStringLiteral("word/media/stamp.png")});
    // Five paragraphs for each letter. The item texts are missing because python-docx leaves table
    // cells out of this list, and the section break must not show up as an extra paragraph.
    const QStringList expected = {
        QString(), QStringLiteral("Moana Tipene"),  QStringLiteral("4 Rata Street"), QStringLiteral("These specials end soon:"),
        QStringLiteral("Your salesperson: SAM"), QString(), QStringLiteral("Wiremu Hohaia"), QStringLiteral("88 Tawa Lane"),
        QStringLiteral("These specials end soon:"), QStringLiteral("Your salesperson: ALEX"),
    };
    QStringList paragraphs;
    for (const QJsonValue p : seen[QStringLiteral("paragraphs")].toArray())
        paragraphs << p.toString();
    EXPECT_EQ(paragraphs, expected);
    // Two rows for the first letter and one for the second: no row is left empty and none is lost.
    EXPECT_EQ(seen[QStringLiteral("tables")].toArray(),
              (QJsonArray{QJsonArray{QJsonArray{QStringLiteral("Q1201"), QStringLiteral("Berber loop carpet"), QStringLiteral("24/12/2026")},
                                     QJsonArray{QStringLiteral("Q1202"), QStringLiteral("Vinyl plank"), QStringLiteral("27/12/2026")}},
                          QJsonArray{QJsonArray{QStringLiteral("Q1305"), QStringLiteral("Wool twist carpet"), QStringLiteral("26/12/2026")}}}));
    // In python-docx's alignment values 2 means right.
    EXPECT_EQ(seen[QStringLiteral("headerAlign")].toInt(), 2);
    EXPECT_EQ(seen[QStringLiteral("pictures")].toInt(), 2);
    // The BMP has become a PNG, and the sorted list puts the JPEG first.
    EXPECT_EQ(seen[QStringLiteral("pictureTypes")].toArray(), (QJsonArray{QStringLiteral("image/jpeg"), QStringLiteral("image/png")}));
    EXPECT_TRUE(seen[QStringLiteral("bookmarks")].toArray().isEmpty());

    // Our own reading of the saved letter: the same paragraphs, the table
    // cells among them, in order.
    auto again = Document::Open(letters);
    const QStringList ours = again->ParagraphTexts();
    EXPECT_EQ(again->ParagraphCount(), ours.size());
    EXPECT_EQ(ours[1], QStringLiteral("Moana Tipene"));
    // The stamp, name, address and intro line take indexes 0 to 3, so the six cells of the first
    // table begin at 4, row by row.
    EXPECT_EQ(ours.mid(4, 6), (QStringList{QStringLiteral("Q1201"), QStringLiteral("Berber loop carpet"),
                                           QStringLiteral("24/12/2026"), QStringLiteral("Q1202"), QStringLiteral("Vinyl plank"),
                                           QStringLiteral("27/12/2026")}));
    // Paragraphs are numbered from 1, so the count itself is the number of the last one.
    EXPECT_EQ(again->ParagraphText(again->ParagraphCount()), QStringLiteral("Your salesperson: ALEX"));
    // The section break also has to survive our own reading of the file, not just python-docx's.
    EXPECT_EQ(again->SectionCount(), 2);
}

} // namespace
