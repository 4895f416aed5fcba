/*
 * Builds Word packages for the tests out of pieces of XML and reads the saved files back as raw
 * members or bytes. Callers join the strings from the paragraph helpers into a body, which
 * WriteTemplate puts into a TemplatePackage with the options and hands to WriteTemplatePackage.
 * The zip readers share no state and open the archive anew on each call, so a document has to be
 * saved before they are asked about it. A file that cannot be opened gives an empty result and no
 * test failure.
 */
#include "DocxFixtures.h"

#include <zarn/docx/TemplateMaker.h>

#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace zarn::docx::test {

QByteArray StylesXml()
{
    return TemplateStylesXml();
}

void WriteTemplate(const QString &path, const QString &bodyXml, const TemplateOptions &options)
{
    TemplatePackage package;
    package.bodyXml = bodyXml;
    package.firstHeaderXml = options.firstHeader;
    package.members = options.extra;
    package.overrides = options.overrides;
    package.relationships = options.relationships;
    // The options were copied in above, and the macro case appends to them. Assigning them after
    // the switch would wipe out the macro parts.
    switch (options.kind) {
    case TemplateOptions::Kind::Template: package.kind = TemplatePackage::Kind::Template; break;
    case TemplateOptions::Kind::Document: package.kind = TemplatePackage::Kind::Document; break;
    case TemplateOptions::Kind::MacroTemplate:
        // Code that must never reach a letter, wired in as a word processor does.
        package.kind = TemplatePackage::Kind::MacroTemplate;
        package.members += {
            {QStringLiteral("word/vbaProject.bin"), QByteArray("VBA-MACRO-CODE Sub AutoOpen() Shell \"calc\" End Sub")},
            {QStringLiteral("word/vbaData.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<wne:vbaSuppData xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"/>"},
            {QStringLiteral("word/_rels/vbaProject.bin.rels"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/relationships/wordVbaData\" "
             "Target=\"vbaData.xml\"/></Relationships>"}};
        package.overrides += {{QStringLiteral("word/vbaProject.bin"), QStringLiteral("application/vnd.ms-office.vbaProject")},
                          {QStringLiteral("word/vbaData.xml"), QStringLiteral("application/vnd.ms-word.vbaData+xml")}};
        package.relationships += {{QStringLiteral("rId3"), QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/vbaProject"),
                               QStringLiteral("vbaProject.bin")}};
        // The main document reaches the macro part through rId3, and that part reaches its data
        // through its own relationships member. Extra relationships passed for this kind therefore
        // need ids other than rId3.
        break;
    }
    // ASSERT_TRUE returns only from this function: the test is marked as failed, but its caller
    // carries on.
    ASSERT_TRUE(WriteTemplatePackage(path, package));
}

QString Paragraph(const QString &text)
{
    // The text goes into the XML as it is, so "&" and "<" must come already escaped. Without
    // xml:space, the blank at the end of a text such as "Dear " could be dropped.
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(text);
}

QString BookmarkParagraph(const QString &name, int id, const QString &text, const QString &before)
{
    QString p = QStringLiteral("<w:p>");
    // This run stands before the bookmark's start, so typing over the bookmark leaves it alone.
    if (!before.isEmpty())
        p += QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(before);
    p += QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(name);
    // With no text, the end follows the start directly and the bookmark marks only a position.
    if (!text.isEmpty())
        p += QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(text);
    p += QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/></w:p>").arg(id);
    return p;
}

QByteArray ZipMember(const QString &path, const QString &name)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    // An absent member skips the read and gives an empty array, just as an empty member does.
    if (zip_stat(z, name.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t *f = zip_fopen(z, name.toUtf8().constData(), 0);
        // The array must have its full size first, since zip_fread writes straight into its
        // memory.
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    // Closes the archive without writing anything to it.
    zip_discard(z);
    return out;
}

QStringList ZipNames(const QString &path)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    QStringList out;
    if (!z)
        return out;
    // Names come in the order of the archive's entries, unsorted.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    return out;
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace zarn::docx::test
