/*
 * Builds a complete Word package as strings in memory and writes it out as one zip.
 * WriteTemplatePackage composes the content types, the relationships and the closing section
 * properties, and every part goes into the open archive through add. These pieces have to agree: a
 * first-page header must be declared in the types, related by id and referred to in the section,
 * so one flag drives all of them. Nothing reaches the target path before the archive is closed, so
 * a failed add only has to discard it.
 */
#include <zarn/docx/TemplateMaker.h>

#include <QFile>

#include "zarn/package/LibZip.h"

#include <cstdlib>
#include <cstring>
#include <tuple>

namespace zarn::docx {

namespace {

const char *kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Adds one member, or replaces the one already there under that name. libzip reads the data only
// at zip_close, when the caller's temporary arrays are gone, so it is handed a heap copy.
bool add(zip_t *z, const QString &name, const QByteArray &data)
{
    // At least one byte is asked for, since malloc(0) may return null; an empty member still gets
    // length 0 below.
    void *copy = std::malloc(size_t(std::max<qsizetype>(data.size(), 1)));
    std::memcpy(copy, data.constData(), size_t(data.size()));
    // The closing 1 makes the source own the copy and release it with free(), so it has to come
    // from malloc. When no source is made, the copy is still ours to free.
    zip_source_t *src = package::libzip().zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    if (!src) {
        std::free(copy);
        return false;
    }
    // Once added, the source belongs to the archive; only a refused one is freed here, and its
    // copy goes with it.
    if (package::libzip().zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        package::libzip().zip_source_free(src);
        return false;
    }
    return true;
}

// For attribute values in double quotes: &, <, > and the double quote are replaced. Body and
// header XML must not pass through it, or their tags would turn into text.
QByteArray escaped(const QString &s)
{
    return s.toHtmlEscaped().toUtf8();
}

} // namespace

// w:sz counts half points, so 20 is 10-point type. Normal is marked as the default, so paragraphs
// that name no style take it.
QByteArray TemplateStylesXml()
{
    return QByteArray(kXml) + "<w:styles xmlns:w=\"" + kW + "\">"
        + "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/>"
          "<w:sz w:val=\"20\"/></w:rPr></w:rPrDefault></w:docDefaults>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
          "</w:styles>";
}

bool WriteTemplatePackage(const QString &path, const TemplatePackage &package)
{
    // The package that was there stays until the new one is renamed over it
    // as it closes: a reader elsewhere finds the old or the new, never none.
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive, so no member of an older package is carried into
    // the new one.
    zip_t *z = package::libzip().zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    const char *mainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    if (package.kind == TemplatePackage::Kind::MacroTemplate)
        mainType = "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
    if (package.kind == TemplatePackage::Kind::Document)
        mainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    const bool header = !package.firstHeaderXml.isEmpty();
    QByteArray types = QByteArray(kXml)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" ContentType=\""
        + mainType
        + "\"/><Override PartName=\"/word/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
    if (header)
        types += "<Override PartName=\"/word/header1.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
    // Part names come without the leading slash: word/numbering.xml is declared as
    // /word/numbering.xml. A part with no override falls back on its extension, and only rels and
    // xml have a default above.
    for (const auto &[part, type] : package.overrides)
        types += "<Override PartName=\"/" + escaped(part) + "\" ContentType=\"" + escaped(type) + "\"/>";
    types += "</Types>";
    QByteArray rels = QByteArray(kXml)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/>";
    if (header)
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                "Target=\"header1.xml\"/>";
    // Ids must be unique within the part: rId1 is taken by the styles, and rId2 by the header when
    // there is one.
    for (const auto &[id, type, target] : package.relationships)
        rels += "<Relationship Id=\"" + escaped(id) + "\" Type=\"" + escaped(type) + "\" Target=\"" + escaped(target) + "\"/>";
    rels += "</Relationships>";
    // The schema fixes the order inside w:sectPr: header reference, page size, margins, then
    // w:titlePg. Measures are twentieths of a point, so 11906 by 16838 is A4 and 1440 is one inch.
    QByteArray sect = "<w:sectPr>";
    if (header)
        sect += "<w:headerReference w:type=\"first\" r:id=\"rId2\"/>";
    sect += "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
            "w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
    // Without w:titlePg the reference of type "first" would have no effect.
    if (header)
        sect += "<w:titlePg/>";
    sect += "</w:sectPr>";
    bool ok = add(z, QStringLiteral("[Content_Types].xml"), types)
        && add(z, QStringLiteral("_rels/.rels"),
               QByteArray(kXml)
                   + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" "
                     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                     "Target=\"word/document.xml\"/></Relationships>")
        && add(z, QStringLiteral("word/_rels/document.xml.rels"), rels)
        && add(z, QStringLiteral("word/styles.xml"), TemplateStylesXml())
        && add(z, QStringLiteral("word/document.xml"),
               QByteArray(kXml) + "<w:document xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR + "\"><w:body>"
                   + package.bodyXml.toUtf8() + sect + "</w:body></w:document>");
    if (header)
        ok = ok
            && add(z, QStringLiteral("word/header1.xml"),
                   QByteArray(kXml) + "<w:hdr xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR + "\">" + package.firstHeaderXml.toUtf8()
                       + "</w:hdr>");
    // These go in last, so a member named like a part above, word/styles.xml for instance, takes
    // its place.
    for (const auto &[name, data] : package.members)
        ok = ok && add(z, name, data);
    if (!ok) {
        package::libzip().zip_discard(z);
        return false;
    }
    // A close that fails leaves the archive open, and what was there in place.
    if (package::libzip().zip_close(z) != 0) {
        package::libzip().zip_discard(z);
        return false;
    }
    return true;
}

} // namespace zarn::docx
