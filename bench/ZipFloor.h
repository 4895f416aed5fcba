#pragma once
// The package reads the document floors share: an entry of a zip package
// (a workbook's or a letter's part) read whole through libzip, and a
// workbook's sheets, shared texts and cell columns as a plain reader of the
// format finds them.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

namespace zarn::bench {

// An entry of the package whole, or empty when it is not there.
inline QByteArray zipPart(zip_t *z, const char *name)
{
    zip_stat_t st;
    zip_file_t *f = zip_stat(z, name, 0, &st) == 0 ? zip_fopen(z, name, 0) : nullptr;
    if (!f)
        return {};
    QByteArray data(qsizetype(st.size), '\0');
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    return data;
}

// A workbook's sheets as their parts' names, in the workbook's order, found
// through its relationships; and the tab it shows first.
struct WorkbookSheets {
    QStringList parts;
    int activeTab = 0;
};

inline WorkbookSheets workbookSheets(zip_t *z)
{
    QHash<QString, QString> targets;
    {
        QXmlStreamReader r(zipPart(z, "xl/_rels/workbook.xml.rels"));
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship")
                targets.insert(r.attributes().value(QLatin1StringView("Id")).toString(),
                               r.attributes().value(QLatin1StringView("Target")).toString());
    }
    WorkbookSheets out;
    QXmlStreamReader r(zipPart(z, "xl/workbook.xml"));
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"workbookView")
            out.activeTab = r.attributes().value(QLatin1StringView("activeTab")).toInt();
        else if (r.name() == u"sheet")
            for (const QXmlStreamAttribute &a : r.attributes())
                if (a.name() == u"id") {
                    const QString target = targets.value(a.value().toString());
                    out.parts << (target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target);
                }
    }
    return out;
}

// The workbook's shared texts, in their order.
inline QStringList sharedStrings(zip_t *z)
{
    QStringList shared;
    QXmlStreamReader r(zipPart(z, "xl/sharedStrings.xml"));
    QString text;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement && r.name() == u"si")
            text.clear();
        else if (token == QXmlStreamReader::StartElement && r.name() == u"t")
            text += r.readElementText();
        else if (token == QXmlStreamReader::EndElement && r.name() == u"si")
            shared << text;
    }
    return shared;
}

// The column of a cell reference, 1 for "A1", 3 for "C12".
inline int cellColumn(QStringView ref)
{
    int column = 0;
    for (const QChar ch : ref) {
        if (!ch.isLetter())
            break;
        column = column * 26 + (ch.unicode() - 'A' + 1);
    }
    return column;
}

} // namespace zarn::bench
