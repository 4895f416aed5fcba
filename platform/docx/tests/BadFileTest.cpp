// Outside files that are not what they claim, or that would harm: one error
// naming the file and nothing written; a failed save leaves an existing
// letter whole and nothing behind; a macro template's code never reaches a
// letter; typed text never becomes markup; untouched parts stay byte for byte.
#include "DocxFixtures.h"

#include <zarn/docx/Document.h>
#include <zarn/package/Package.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

using namespace zarn::docx;
using namespace zarn::docx::test;

namespace {

// A failed ASSERT leaves only this helper, not the test that called it. The file is closed on
// return, so the bytes can be read back at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A zip holding `members` as given.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &members)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // With 0 as the last argument libzip does not own the buffers and reads them at zip_close, so
    // they have to live until then. A growing vector moves the QByteArray objects but not the
    // bytes they point to.
    std::vector<QByteArray> keep;
    for (const auto &[name, data] : members) {
        keep.push_back(data);
        zip_source_t *src = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// One case: the file name to use, how to make the file there, and the error kind expected. The
// case for a missing file has a make that does nothing.
struct BadFile {
    const char *name;
    std::function<void(const QString &path)> make;
    DocxError::Kind kind;
};

// Each case makes its file, records the bytes and the folder listing, tries to take it as a
// template, and compares both afterwards. Most damaged files are derived from one good template
// kept in memory, so a refusal comes from the one thing that was changed.
TEST(DocxBadFiles, EachGivesOneErrorNamingTheFileAndNothingIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString goodPath = dir.filePath(QStringLiteral("good.dotx"));
    WriteTemplate(goodPath, Paragraph(QStringLiteral("Dear customer")));
    const QByteArray good = FileBytes(goodPath);
    QFile::remove(goodPath);

    // Puts the good package at path and replaces only its main document part. Flags of 0 open an
    // existing archive, so the file has to be written first, and without ZIP_FL_OVERWRITE the add
    // would fail on the name already there.
    auto withDocument = [&](const QString &path, const QByteArray &documentXml) {
        writeFile(path, good);
        int error = 0;
        zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &error);
        ASSERT_NE(z, nullptr);
        zip_source_t *src = zip_source_buffer(z, documentXml.constData(), zip_uint64_t(documentXml.size()), 0);
        ASSERT_GE(zip_file_add(z, "word/document.xml", src, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    };
    // 64 << 20 is 67,108,864 equal letters, which pack into a very small file. Even unpacked they
    // stay below the 256 MiB of maxFileBytes, so that limit cannot be what refuses it.
    const QByteArray bomb = QByteArray("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>")
        + QByteArray(64 << 20, 'A') + "</w:t></w:r></w:p></w:body></w:document>";

    // The kinds separate a wrong type from a broken file. Half a package still begins like a zip
    // but has lost the directory at its end, so it is Damaged; plain words were never a zip, so
    // they are Foreign. In the broken case w:body closes while w:p is still open, which the XML
    // reader reports as an error.
    const BadFile cases[] = {
        {"Letter.dot",
         [](const QString &p) {
             // Not a zip at all, whatever follows the first bytes: a binary template counts as
             // Foreign, not as Damaged.
             writeFile(p, QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(4096, '\0'));
         },
         DocxError::Kind::Foreign},
        {"bomb.dotx", [&](const QString &p) { withDocument(p, bomb); }, DocxError::Kind::TooLarge},
        {"entity.dotx",
         [&](const QString &p) {
             // Both declares a DTD and uses an entity. ParseXml meets the declaration first, so it
             // refuses before the body is reached.
             withDocument(p, "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY boom \"kaboom\">]>"
                             "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                             "<w:body><w:p><w:r><w:t>&boom;</w:t></w:r></w:p></w:body></w:document>");
         },
         DocxError::Kind::Dtd},
        {"cut short.dotx", [&](const QString &p) { writeFile(p, good.left(good.size() / 2)); }, DocxError::Kind::Damaged},
        {"notes.dotx", [](const QString &p) { writeFile(p, "Dear customer, these are only words."); },
         DocxError::Kind::Foreign},
        {"prices.dotx",
         [](const QString &p) {
             // A sound zip with the two members every package starts from, but no relationship
             // leads to a main document, so it is no Word file.
             writeZip(p, {{QStringLiteral("[Content_Types].xml"),
                           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
                          {QStringLiteral("_rels/.rels"),
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"}});
         },
         DocxError::Kind::Foreign},
        {"broken.dotx",
         [&](const QString &p) { withDocument(p, "<w:document xmlns:w=\"x\"><w:body><w:p></w:body>"); },
         DocxError::Kind::Damaged},
        {"deep.dotx",
         [&](const QString &p) {
             // Each x becomes a five-byte <w:p>, giving 100,000 nested paragraphs in 500,000
             // bytes. w:document and w:body take two levels, so the 255th w:p is the one over the
             // limit of 256. The missing end tags would be Damaged as well, but the depth check is
             // met long before the end.
             withDocument(p, "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                                 + QByteArray(100000, 'x').replace("x", "<w:p>").left(5 * 100000) + "</w:body></w:document>");
         },
         DocxError::Kind::Damaged},
        {"missing.dotx", [](const QString &) {}, DocxError::Kind::NotFound},
    };
    for (const BadFile &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        c.make(path);
        const QByteArray before = FileBytes(path);
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // noticed.
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            Document::FromTemplate(path);
            ADD_FAILURE() << "the file was taken";
        } catch (const DocxError &e) {
            EXPECT_EQ(int(e.kind()), int(c.kind)) << e.message().toStdString();
            // The message shows the path with the platform's separators, while path() gives it
            // back exactly as it was passed in.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
            EXPECT_EQ(e.path(), path);
        }
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }
}

// Makes a letter, then lets two saves fail: one through a hook that throws in the middle, one into
// a folder that is not there. The document has to stay usable throughout, which the last save
// proves.
TEST(DocxBadFiles, AFailedSaveLeavesTheLetterWholeAndNoPartFileBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("Letter.dotx"));
    WriteTemplate(tpl, BookmarkParagraph(QStringLiteral("FirstName_1"), 1, QStringLiteral("FIRST")));
    const QString letter = dir.filePath(QStringLiteral("Letter for 1001.docx"));
    {
        auto first = Document::FromTemplate(tpl);
        ASSERT_TRUE(first->SelectBookmark(QStringLiteral("FirstName_1")));
        first->selection().TypeText(QStringLiteral("Aroha"));
        first->SaveAs(letter);
    }
    const QByteArray before = FileBytes(letter);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    auto doc = Document::Open(letter);
    // The bookmark has to survive the first typing and enclose "Aroha", or "Hemi" would be added
    // to it instead of replacing it.
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("FirstName_1")));
    doc->selection().TypeText(QStringLiteral("Hemi"));
    // The save must turn this foreign exception into a DocxError of kind WriteFailed and carry its
    // text along.
    zarn::package::SetBeforeRenameHook([](const QString &) { throw std::runtime_error("the disk is full"); });
    try {
        doc->Save();
        ADD_FAILURE() << "the save went through";
    } catch (const DocxError &e) {
        EXPECT_EQ(e.kind(), DocxError::Kind::WriteFailed);
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(letter)));
        EXPECT_TRUE(e.message().contains(QStringLiteral("the disk is full")));
    }
    // The hook is shared by the whole process; left in place it would break the saves further down
    // and those of later tests.
    zarn::package::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(FileBytes(letter), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);

    // A folder that does not exist: the error names the file.
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/Letter for 1001.docx"));
    try {
        doc->SaveAs(nowhere);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const DocxError &e) {
        EXPECT_EQ(e.kind(), DocxError::Kind::WriteFailed);
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(nowhere)));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);

    // Saved once more in place, it holds the new text.
    doc->Save();
    EXPECT_EQ(Document::Open(letter)->ParagraphText(1), QStringLiteral("Hemi"));
}

// Takes a macro template with two extra parts, types hostile text into it and saves. The zip is
// then checked member by member, and the text is read back by a separate library.
TEST(DocxBadFiles, AMacroTemplatesCodeIsAbsentFromTheLetterAndOtherPartsKeepTheirBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("Reminder.dotm"));
    TemplateOptions options;
    options.kind = TemplateOptions::Kind::MacroTemplate;
    const QByteArray numbering = "<?xml version=\"1.0\"?><w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";
    // Neither part is touched by the typing, so both have to come out unchanged. The picture is no
    // real image, which works only if it is copied unread. Its length of 20 takes in the literal's
    // closing null byte: 8 + 11 characters, plus one.
    options.extra = {{QStringLiteral("word/numbering.xml"), numbering},
                     {QStringLiteral("word/media/image1.png"), QByteArray("\x89PNG\r\n\x1a\n-not-really", 20)}};
    WriteTemplate(tpl, BookmarkParagraph(QStringLiteral("FULLNAME_1"), 1, QStringLiteral("NAME")), options);
    // Without this the checks for absence below would also pass on a template that never held any
    // code.
    ASSERT_TRUE(ZipNames(tpl).contains(QStringLiteral("word/vbaProject.bin")));

    auto doc = Document::FromTemplate(tpl);
    ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("FULLNAME_1")));
    // Typed text is text: markup, entities and control characters cannot
    // change the document's structure.
    doc->selection().TypeText(QStringLiteral("<w:p>O'Brien & Sons\x01\x1b</w:t>&amp;"));
    const QString letter = dir.filePath(QStringLiteral("Letter for OBRIEN.docx"));
    doc->SaveAs(letter);

    const QStringList names = ZipNames(letter);
    for (const char *gone : {"word/vbaProject.bin", "word/vbaData.xml", "word/_rels/vbaProject.bin.rels"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(gone))) << gone;
    // Removing the member is not enough: a content type or relationship that still named it would
    // point at nothing. The main part's type has to change too, from macro template to document.
    const QString types = QString::fromUtf8(ZipMember(letter, QStringLiteral("[Content_Types].xml")));
    EXPECT_FALSE(types.contains(QStringLiteral("vbaProject")));
    EXPECT_FALSE(types.contains(QStringLiteral("macroEnabled")));
    EXPECT_TRUE(types.contains(QStringLiteral("wordprocessingml.document.main+xml")));
    EXPECT_FALSE(QString::fromUtf8(ZipMember(letter, QStringLiteral("word/_rels/document.xml.rels"))).contains(QStringLiteral("vbaProject")));
    EXPECT_EQ(ZipMember(letter, QStringLiteral("word/styles.xml")), StylesXml());
    EXPECT_EQ(ZipMember(letter, QStringLiteral("word/numbering.xml")), numbering);
    EXPECT_EQ(ZipMember(letter, QStringLiteral("word/media/image1.png")), QByteArray("\x89PNG\r\n\x1a\n-not-really", 20));

    // python-docx reads the letter here, so a mistake shared by our own reader and writer cannot
    // hide.
    const QJsonArray seen = QJsonDocument::fromJson(RunPython(QStringLiteral("docx"), QStringLiteral(R"(
import json, sys
d = docx.Document(sys.argv[1])
print(json.dumps([p.text for p in d.paragraphs]))
)"), {letter}).toUtf8()).array();
    // One paragraph shows that the typed <w:p> opened none. The two control characters are gone,
    // and &amp; is still five characters, so it was escaped on writing and not taken for an
    // entity.
    EXPECT_EQ(seen, (QJsonArray{QStringLiteral("<w:p>O'Brien & Sons</w:t>&amp;")}));
}

} // namespace
