#pragma once
// Word templates built here from their XML (so that every byte of them is
// known), and small tools to look inside what the writer saved.

#include <zarn/test/Python.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <tuple>

namespace zarn::docx::test {

using zarn::test::RunPython;

struct TemplateOptions {
    // The package's main content type: a template (.dotx), a macro-enabled
    // template (.dotm, with a macro part), or a document (.docx).
    enum class Kind { Template, MacroTemplate, Document };
    Kind kind = Kind::Template;
    // A first-page header part (with titlePg set) holding this paragraph XML.
    QString firstHeader;
    // Extra members (name, bytes), their content types (part, type) and the
    // main document's relationships to them (id, type, target).
    QList<QPair<QString, QByteArray>> extra;
    QList<QPair<QString, QString>> overrides;
    QList<std::tuple<QString, QString, QString>> relationships;
};

// Writes a package whose body holds `bodyXml` (paragraphs and tables in the
// w: namespace) followed by an A4 section.
void WriteTemplate(const QString &path, const QString &bodyXml, const TemplateOptions &options = {});

// "<w:p>" + a bookmark `name` (id `id`) around a run of `text` + "</w:p>".
QString BookmarkParagraph(const QString &name, int id, const QString &text, const QString &before = {});
QString Paragraph(const QString &text);

QByteArray ZipMember(const QString &path, const QString &name);
QStringList ZipNames(const QString &path);
QByteArray FileBytes(const QString &path);

// The styles part every template carries; the save keeps it byte for byte.
QByteArray StylesXml();

} // namespace zarn::docx::test
