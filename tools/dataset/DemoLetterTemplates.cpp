#include "DemoLetterTemplates.h"

#include <zarn/docx/TemplateMaker.h>

#include <QDir>

namespace zarn::tools {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A paragraph of text and bookmarks ({name}, holding the placeholder "[name]").
QString paragraph(const QString &package, int &id, bool bold = false)
{
    QString out = s("<w:p>");
    const QString rPr = bold ? s("<w:rPr><w:b/></w:rPr>") : QString();
    qsizetype at = 0;
    while (at < package.size()) {
        const qsizetype open = package.indexOf(u'{', at);
        const QString text = package.mid(at, open < 0 ? -1 : open - at);
        if (!text.isEmpty())
            out += s("<w:r>") + rPr + s("<w:t xml:space=\"preserve\">") + text.toHtmlEscaped() + s("</w:t></w:r>");
        if (open < 0)
            break;
        const qsizetype close = package.indexOf(u'}', open);
        QString name = package.mid(open + 1, close - open - 1);
        // "{name:}" marks a place without a placeholder text.
        const bool empty = name.endsWith(u':');
        if (empty)
            name.chop(1);
        out += s("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(name);
        if (!empty)
            out += s("<w:r>%1<w:t>[%2]</w:t></w:r>").arg(rPr, name);
        out += s("<w:bookmarkEnd w:id=\"%1\"/>").arg(id++);
        at = close + 1;
    }
    return out + s("</w:p>");
}

QString body(const QStringList &lines)
{
    int id = 0;
    QString out;
    for (const QString &line : lines)
        out += paragraph(line, id);
    return out;
}

} // namespace

void AddDemoLetterTemplates(db::Connection &con, const QString &folder)
{
    const QDir dir(folder);
    dir.mkpath(s("Templates"));
    dir.mkpath(s("Letters"));
    const QString letters = dir.filePath(s("Letters"));
    docx::TemplatePackage enquiry;
    enquiry.bodyXml = body({s("{top:}{Header_Name}"), s("{Header_addr_1}"), s("{Header_addr_2}"), s("{Header_addr_3}"), QString(),
                            s("Dear {FirstName_1},"), QString(),
                            s("Thank you for your enquiry about our floor coverings and window furnishings. "
                              "We would be glad to measure and quote at a time that suits you."),
                            QString(), s("Yours sincerely,"), QString(), s("{Salesperson}"), s("Tarrowdale Floors & Blinds")});
    docx::TemplatePackage followUp;
    followUp.firstHeaderXml = s("<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
                                "<w:t>Tarrowdale Floors &amp; Blinds</w:t></w:r></w:p>");
    followUp.bodyXml = body({s("{top:}{Header_Name}"), s("{Header_addr_1}"), s("{Header_addr_2}"), QString(),
                             s("Dear {FirstName_1},"), QString(),
                             s("Thank you for the chance to quote (our {DocType_1} {Header_Quote}) for your home:"),
                             s("{ITEMS}"), s("{Summary}"), QString(), s("Total: {Footer_Total}"),
                             s("Our quotes hold for 30 days. Please call {Salesperson} on {Header_Phone} with any question."),
                             QString(), s("Kind regards,"), s("{Footer_sales}")});
    for (const auto &[desc, file, package] : {std::tuple{"Thank you for your enquiry", "Enquiry.dotx", &enquiry},
                                           std::tuple{"Quote follow-up", "QuoteFollowUp.dotx", &followUp}}) {
        const QString path = dir.filePath(s("Templates/") + QLatin1String(file));
        if (docx::WriteTemplatePackage(path, *package))
            con.execute(s("UPDATE MACROS SET MacroName = :M, SavePath = :S WHERE DESCRIPT = :D"),
                        {{s("M"), path}, {s("S"), letters}, {s("D"), QLatin1String(desc)}});
    }
}

} // namespace zarn::tools
