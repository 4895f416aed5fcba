#pragma once
// A template package written from its body's WordprocessingML: the starting
// templates of a new installation and the demo, a benchmark's and tests'
// known templates.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zarn::docx {

struct TemplatePackage {
    // Paragraphs and tables under the prefix w: (r: for relationships),
    // followed by an A4 section.
    QString bodyXml;
    enum class Kind { Template, MacroTemplate, Document };
    Kind kind = Kind::Template;
    // A first-page header (titlePg set) holding this paragraph XML.
    QString firstHeaderXml;
    // Further members, their content types (part name, type) and the main
    // document's relationships to them (id, type, target).
    QList<QPair<QString, QByteArray>> members;
    QList<QPair<QString, QString>> overrides;
    QList<std::tuple<QString, QString, QString>> relationships;
};

// Writes the package, put in place of what was there only once it is whole;
// false, with what was there kept, when it cannot be written.
bool WriteTemplatePackage(const QString &path, const TemplatePackage &package);

// The styles part every such package carries.
QByteArray TemplateStylesXml();

} // namespace zarn::docx
