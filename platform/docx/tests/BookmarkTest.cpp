// Bookmarks of a template: found without regard to case, typed over, left
// out when absent, deleted with their text kept, and added over what was just
// typed; read back by python-docx and as XML.
#include "DocxFixtures.h"

#include <zarn/docx/Document.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn::docx;
using namespace zarn::docx::test;

namespace {

// Paragraph texts (line breaks as "\n") and, per bookmark, the text between
// its start and its end, as python-docx's element tree holds them.
const char *kDump = R"(
import json, sys
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
d = docx.Document(sys.argv[1])
body = d.element.body
open_marks, texts = {}, {}
for el in body.iter():
    if el.tag == W + 'bookmarkStart':
        open_marks[el.get(W + 'id')] = el.get(W + 'name')
        texts[el.get(W + 'name')] = ''
    elif el.tag == W + 'bookmarkEnd':
        open_marks.pop(el.get(W + 'id'), None)
    elif el.tag == W + 't':
        for name in open_marks.values():
            texts[name] += el.text or ''
    elif el.tag == W + 'br':
        for name in open_marks.values():
            texts[name] += '\n'
print(json.dumps({'paragraphs': [p.text for p in d.paragraphs], 'bookmarks': texts}))
)";

// If the script prints anything but one JSON object, the parse yields an empty object, so a failed
// run shows up as missing paragraphs in the checks below and not as an error here.
QJsonObject dump(const QString &path)
{
    return QJsonDocument::fromJson(RunPython(QStringLiteral("docx"), QString::fromLatin1(kDump), {path}).toUtf8()).object();
}

// Each test gets a fixture object of its own, with a new directory and a newly written template,
// so what one test types or saves cannot reach another.
class DocxBookmarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its directory.
        ASSERT_TRUE(dir_.isValid());
        templatePath_ = dir_.filePath(QStringLiteral("Quote letter.dotx"));
        // The body has four paragraphs: the address, "Dear FIRST", a plain line and "Regards to
        // FIRST". The bookmark ids 1, 2 and 3 differ because a bookmark's end is matched to its
        // start by id. There is no FirstName_2, which gives the tests a name to miss.
        WriteTemplate(templatePath_, BookmarkParagraph(QStringLiteral("Header_addr_1"), 1, QStringLiteral("ADDRESS"))
                                         + BookmarkParagraph(QStringLiteral("FirstName_1"), 2, QStringLiteral("FIRST"),
                                                             QStringLiteral("Dear "))
                                         + Paragraph(QStringLiteral("Thank you for your enquiry."))
                                         + BookmarkParagraph(QStringLiteral("FirstName_3"), 3, QStringLiteral("FIRST"),
                                                             QStringLiteral("Regards to ")));
    }
    QTemporaryDir dir_;
    QString templatePath_;
};

TEST_F(DocxBookmarks, AreFoundWithoutCaseTypedOverMarkedAgainAndDeletedWithTheirTextKept)
{
    auto doc = Document::FromTemplate(templatePath_);
    // This is a reference to the document's own selection, so it follows each later SelectBookmark
    // or GoToBookmark on doc without being fetched again.
    Selection &sel = doc->selection();

    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("header_addr_1")));
    EXPECT_EQ(sel.Text(), QStringLiteral("ADDRESS"));
    // The "\v" asks for a line break inside the paragraph, whereas "\r" would start a new
    // paragraph, as the several-paragraph test below shows.
    sel.TypeText(QStringLiteral("12 Kauri Road\vPapanui"));
    // Typing replaces the marked text but keeps the bookmark, which now spans the new text.
    EXPECT_EQ(doc->BookmarkText(QStringLiteral("Header_addr_1")), QStringLiteral("12 Kauri Road\vPapanui"));

    // An absent copy answers false and leaves the insertion point where it was.
    const int before = sel.Start();
    EXPECT_FALSE(doc->SelectBookmark(QStringLiteral("FirstName_2")));
    EXPECT_EQ(sel.Start(), before);
    EXPECT_EQ(sel.End(), before);

    // Typed text is marked again under a name of its own.
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("FirstName_1")));
    // The start has to be noted before typing, because typing leaves the selection after the new
    // text.
    const int start = sel.Start();
    sel.TypeText(QStringLiteral("Aroha"));
    EXPECT_EQ(sel.Start(), start + 5);
    // Moving only the start back stretches the selection over the five typed characters, from
    // start to start + 5, and that is the range AddBookmark marks next.
    sel.SetStart(start);
    EXPECT_EQ(sel.Text(), QStringLiteral("Aroha"));
    doc->AddBookmark(QStringLiteral("FirstNameQ1234"));
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("firstname_3")));
    sel.TypeText(QStringLiteral("Aroha"));

    doc->DeleteBookmark(QStringLiteral("Header_addr_1"));
    // Deleting an absent name must do nothing: an exception here would fail the test.
    doc->DeleteBookmark(QStringLiteral("No_such_bookmark"));
    EXPECT_FALSE(doc->BookmarkExists(QStringLiteral("HEADER_ADDR_1")));

    const QString letter = dir_.filePath(QStringLiteral("Quote 1234.docx"));
    doc->SaveAs(letter);

    const QJsonObject seen = dump(letter);
    const QJsonArray paragraphs = seen[QStringLiteral("paragraphs")].toArray();
    // Four paragraphs, as in the template, also show that the "\v" did not split the address in
    // two.
    ASSERT_EQ(paragraphs.size(), 4);
    EXPECT_EQ(paragraphs[0].toString(), QStringLiteral("12 Kauri Road\nPapanui"));
    EXPECT_EQ(paragraphs[1].toString(), QStringLiteral("Dear Aroha"));
    EXPECT_EQ(paragraphs[2].toString(), QStringLiteral("Thank you for your enquiry."));
    EXPECT_EQ(paragraphs[3].toString(), QStringLiteral("Regards to Aroha"));
    const QJsonObject bookmarks = seen[QStringLiteral("bookmarks")].toObject();
    // The name is gone although its text still stands in the first paragraph, checked above.
    EXPECT_FALSE(bookmarks.contains(QStringLiteral("Header_addr_1")));
    EXPECT_EQ(bookmarks[QStringLiteral("FirstNameQ1234")].toString(), QStringLiteral("Aroha"));
    // The old bookmark survives beside the new one: both cover the same "Aroha".
    EXPECT_EQ(bookmarks[QStringLiteral("FirstName_1")].toString(), QStringLiteral("Aroha"));

    // As XML: the address is one paragraph with one line break; the letter's
    // content type is a document's.
    const QString xml = QString::fromUtf8(ZipMember(letter, QStringLiteral("word/document.xml")));
    const qsizetype firstEnd = xml.indexOf(QStringLiteral("</w:p>"));
    // Everything left of the first "</w:p>" is the first paragraph. Had the break been written as
    // a new paragraph, this piece would hold no "<w:br/>" at all.
    EXPECT_EQ(xml.left(firstEnd).count(QStringLiteral("<w:br/>")), 1);
    // A template's type reads "template.main+xml" at this place, so the match fails if the saved
    // package still calls itself a template.
    EXPECT_TRUE(QString::fromUtf8(ZipMember(letter, QStringLiteral("[Content_Types].xml")))
                    .contains(QStringLiteral("wordprocessingml.document.main+xml")));

    // A remerge opens the letter, types over the marked text and marks it
    // again under the same name, then saves in place.
    auto again = Document::Open(letter);
    ASSERT_TRUE(again->SelectBookmark(QStringLiteral("firstnameq1234")));
    // Same steps as for the first merge: note the start, type, pull the start back, then mark.
    const int at = again->selection().Start();
    again->selection().TypeText(QStringLiteral("Hemi"));
    again->selection().SetStart(at);
    again->AddBookmark(QStringLiteral("FirstNameQ1234"));
    again->Save();
    // The file is opened afresh so that the checks read what Save wrote and not what is held in
    // memory.
    auto remerged = Document::Open(letter);
    EXPECT_EQ(remerged->BookmarkText(QStringLiteral("FirstNameQ1234")), QStringLiteral("Hemi"));
    // One match means that adding the name again replaced the earlier bookmark and left no second
    // one.
    EXPECT_EQ(remerged->BookmarkNames().filter(QStringLiteral("FirstNameQ1234")).size(), 1);
    // ParagraphText counts from 1, so 2 is the paragraph that python-docx gave as index 1.
    EXPECT_EQ(remerged->ParagraphText(2), QStringLiteral("Dear Hemi"));
    EXPECT_FALSE(QString::fromUtf8(ZipMember(letter, QStringLiteral("[Content_Types].xml")))
                     .contains(QStringLiteral("template.main+xml")));
}

TEST_F(DocxBookmarks, NamesStayUniqueAndANameAddedAgainMoves)
{
    auto doc = Document::FromTemplate(templatePath_);
    Selection &sel = doc->selection();
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("FirstName_1")));
    doc->AddBookmark(QStringLiteral("Mark"));
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("FirstName_3")));
    // The name differs from "Mark" only in case, so it counts as the same bookmark: it leaves the
    // FirstName_1 text and now marks the FirstName_3 text.
    doc->AddBookmark(QStringLiteral("MARK"));
    // The list holds a single entry in the spelling added last. None of the template's own names
    // contains "mark", so the filter picks up nothing else.
    EXPECT_EQ(doc->BookmarkNames().filter(QStringLiteral("mark"), Qt::CaseInsensitive), QStringList{QStringLiteral("MARK")});
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("mark")));
    EXPECT_EQ(sel.Text(), QStringLiteral("FIRST"));
    // Marking the same range under another name leaves the bookmark already there untouched.
    EXPECT_EQ(doc->BookmarkText(QStringLiteral("FirstName_3")), QStringLiteral("FIRST"));
    // GoTo puts the insertion point at the bookmark's start.
    ASSERT_TRUE(doc->GoToBookmark(QStringLiteral("FIRSTNAME_1")));
    EXPECT_EQ(sel.Start(), sel.End());
    EXPECT_TRUE(sel.Text().isEmpty());
    // With nothing selected, typing inserts and replaces nothing: "Dear " + "Ms " + "FIRST".
    sel.TypeText(QStringLiteral("Ms "));
    EXPECT_EQ(doc->ParagraphText(2), QStringLiteral("Dear Ms FIRST"));
    // GoToBookmark answers false for an absent name, as SelectBookmark does.
    EXPECT_FALSE(doc->GoToBookmark(QStringLiteral("TOP")));
    // A name no word processor takes is refused, saying why.
    try {
        doc->AddBookmark(QStringLiteral("<w:p>"));
        // Reached only if AddBookmark returns normally. The refusal has to be an exception that
        // names the offending text.
        ADD_FAILURE() << "a bad name was taken";
    } catch (const DocxError &e) {
        EXPECT_EQ(e.kind(), DocxError::Kind::Usage);
        EXPECT_TRUE(e.message().contains(QStringLiteral("<w:p>")));
    }
}

TEST(DocxBookmarkBlocks, ABookmarkOverSeveralParagraphsIsTypedOverAsOneAndOneCrossingATableIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("Notes.dotx"));
    // Written by hand because BookmarkParagraph opens and closes its bookmark in one paragraph.
    // PrintNotes starts in the second paragraph and ends in the third; Across starts in a body
    // paragraph and ends inside a table cell.
    WriteTemplate(tpl, QStringLiteral("<w:p><w:r><w:t>Notes:</w:t></w:r></w:p>"
                                      "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"PrintNotes\"/><w:r><w:t>Line one</w:t></w:r></w:p>"
                                      "<w:p><w:r><w:t>Line two</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"
                                      "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"Across\"/><w:r><w:t>Before</w:t></w:r></w:p>"
                                      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p></w:tc></w:tr></w:tbl>")
                           + Paragraph(QStringLiteral("Regards")));
    auto doc = Document::FromTemplate(tpl);
    Selection &sel = doc->selection();
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("printnotes")));
    EXPECT_EQ(sel.Text(), QStringLiteral("Line one\rLine two"));
    // The paragraph boundary reads as "\r" and takes one position: 8 + 1 + 8 = 17.
    EXPECT_EQ(sel.End() - sel.Start(), 17);
    sel.TypeText(QStringLiteral("Deliver after 2 pm\rCall first"));
    EXPECT_EQ(doc->BookmarkText(QStringLiteral("PrintNotes")), QStringLiteral("Deliver after 2 pm\rCall first"));
    // The two marked paragraphs became the two typed ones, and the paragraph inside the table cell
    // is listed in its place among the others.
    EXPECT_EQ(doc->ParagraphTexts(), (QStringList{QStringLiteral("Notes:"), QStringLiteral("Deliver after 2 pm"),
                                                  QStringLiteral("Call first"), QStringLiteral("Before"), QStringLiteral("Cell"),
                                                  QStringLiteral("Regards")}));
    // Selecting across the table's edge is allowed; only typing over such a selection is refused.
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("Across")));
    try {
        sel.TypeText(QStringLiteral("x"));
        ADD_FAILURE() << "typed over a table's edge";
    } catch (const DocxError &e) {
        EXPECT_EQ(e.kind(), DocxError::Kind::Usage);
        EXPECT_TRUE(e.message().contains(QStringLiteral("table")));
    }
    // The refused typing must leave the text as it was. The first three entries, the notes, are
    // skipped.
    EXPECT_EQ(doc->ParagraphTexts().mid(3), (QStringList{QStringLiteral("Before"), QStringLiteral("Cell"), QStringLiteral("Regards")}));
    const QString letter = dir.filePath(QStringLiteral("Notes.docx"));
    doc->SaveAs(letter);
    const QString seen = RunPython(QStringLiteral("docx"), QStringLiteral(R"(
import sys
print('|'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))
)"), {letter});
    // "Cell" is absent because python-docx's document paragraphs leave out those inside tables,
    // unlike ParagraphTexts.
    EXPECT_EQ(seen.trimmed(), QStringLiteral("Notes:|Deliver after 2 pm|Call first|Before|Regards"));
}

} // namespace
