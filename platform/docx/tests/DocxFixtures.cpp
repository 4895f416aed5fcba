#include "DocxFixtures.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace zarn::docx::test {

namespace {

const char *kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

void add(zip_t *z, const QString &name, const QByteArray &data)
{
    void *copy = std::malloc(size_t(std::max<qsizetype>(data.size(), 1)));
    std::memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE), 0);
}

} // namespace

QByteArray StylesXml()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<w:styles xmlns:w=\"") + kW + "\">"
           "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/>"
           "<w:sz w:val=\"20\"/></w:rPr></w:rPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
           "</w:styles>";
}

void WriteTemplate(const QString &path, const QString &bodyXml, const TemplateOptions &options)
{
    QFile::remove(path);
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    const char *mainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    if (options.kind == TemplateOptions::Kind::MacroTemplate)
        mainType = "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
    if (options.kind == TemplateOptions::Kind::Document)
        mainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    const bool macro = options.kind == TemplateOptions::Kind::MacroTemplate;
    const bool header = !options.firstHeader.isEmpty();
    QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    if (macro)
        types += "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>";
    types += QByteArray("<Override PartName=\"/word/document.xml\" ContentType=\"") + mainType + "\"/>"
             "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
    if (header)
        types += "<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
    if (macro)
        types += "<Override PartName=\"/word/vbaData.xml\" ContentType=\"application/vnd.ms-word.vbaData+xml\"/>";
    types += "</Types>";
    add(z, QStringLiteral("[Content_Types].xml"), types);
    add(z, QStringLiteral("_rels/.rels"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>");
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    if (header)
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>";
    if (macro)
        rels += "<Relationship Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" Target=\"vbaProject.bin\"/>";
    rels += "</Relationships>";
    add(z, QStringLiteral("word/_rels/document.xml.rels"), rels);
    add(z, QStringLiteral("word/styles.xml"), StylesXml());
    if (header)
        add(z, QStringLiteral("word/header1.xml"),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:hdr xmlns:w=\"") + kW
                + "\" xmlns:r=\"" + kR + "\">" + options.firstHeader.toUtf8() + "</w:hdr>");
    if (macro) {
        add(z, QStringLiteral("word/vbaProject.bin"), QByteArray("VBA-MACRO-CODE Sub AutoOpen() Shell \"calc\" End Sub"));
        add(z, QStringLiteral("word/vbaData.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<wne:vbaSuppData xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"/>");
        add(z, QStringLiteral("word/_rels/vbaProject.bin.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/relationships/wordVbaData\" Target=\"vbaData.xml\"/>"
            "</Relationships>");
    }
    for (const auto &[name, data] : options.extra)
        add(z, name, data);
    QByteArray sect = "<w:sectPr>";
    if (header)
        sect += "<w:headerReference w:type=\"first\" r:id=\"rId2\"/>";
    sect += "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
            "w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
    if (header)
        sect += "<w:titlePg/>";
    sect += "</w:sectPr>";
    add(z, QStringLiteral("word/document.xml"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"") + kW
            + "\" xmlns:r=\"" + kR + "\"><w:body>" + bodyXml.toUtf8() + sect + "</w:body></w:document>");
    ASSERT_EQ(zip_close(z), 0);
}

QString Paragraph(const QString &text)
{
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(text);
}

QString BookmarkParagraph(const QString &name, int id, const QString &text, const QString &before)
{
    QString p = QStringLiteral("<w:p>");
    if (!before.isEmpty())
        p += QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(before);
    p += QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(name);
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
    if (zip_stat(z, name.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t *f = zip_fopen(z, name.toUtf8().constData(), 0);
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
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
