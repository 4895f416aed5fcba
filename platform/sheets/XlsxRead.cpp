// Reading the .xlsx / .xlsm package: its relationships, the workbook part
// (sheets, active tab, date system), styles, shared strings and one sheet.

#include "Internal.h"

#include <zarn/sheets/NumberFormat.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <freexl.h>
#include <zip.h>

#include <algorithm>

namespace zarn::sheets {

WorkbookData::~WorkbookData()
{
    if (archive)
        zip_discard(archive);
    if (xlsHandle)
        freexl_close(xlsHandle);
}

void WorkbookData::openPackage()
{
    const QFileInfo info(path);
    fileSize = info.size();
    fileModified = info.lastModified();
    int error = 0;
    archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        if (error == ZIP_ER_MEMORY)
            fail(SheetError::Kind::TooLarge,
                 QStringLiteral("The workbook %1 is too large to read.").arg(shownPath()));
        if (error == ZIP_ER_OPEN || error == ZIP_ER_READ)
            fail(SheetError::Kind::NotFound,
                 QStringLiteral("The workbook %1 cannot be opened.").arg(shownPath()));
        // The file starts as a zip but its directory is missing or does
        // not match its members: cut short or damaged.
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged or incomplete (it may have been cut short while "
                            "copying).")
                 .arg(shownPath()));
    }
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    if (entries > limits.maxEntries)
        fail(SheetError::Kind::TooLarge,
             QStringLiteral("The workbook %1 has too many parts to read (%2).").arg(shownPath()).arg(entries));
}

bool WorkbookData::hasPart(const QString &name) const
{
    return zip_name_locate(archive, name.toUtf8().constData(), 0) >= 0;
}

QByteArray WorkbookData::readPart(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, utf8.constData(), 0, &st) != 0)
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged: its part %2 is missing.").arg(shownPath(), name));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        fail(SheetError::Kind::Encrypted,
             QStringLiteral("The workbook %1 is protected by a password; save a copy without the password "
                            "and open that.")
                 .arg(shownPath()));
    const qint64 size = qint64(st.size);
    const qint64 packed = qint64(st.comp_size);
    auto tooLarge = [&](const QString &why) {
        fail(SheetError::Kind::TooLarge,
             QStringLiteral("The workbook %1 is not read: its part %2 %3.").arg(shownPath(), name, why));
    };
    if (size > limits.maxPartBytes)
        tooLarge(QStringLiteral("unpacks to %1 MB, more than the %2 MB allowed")
                     .arg(size >> 20)
                     .arg(limits.maxPartBytes >> 20));
    if (bytesRead + size > limits.maxTotalBytes)
        tooLarge(QStringLiteral("would take the workbook past %1 MB unpacked").arg(limits.maxTotalBytes >> 20));
    if (size > limits.ratioFreeBytes && double(size) > limits.maxRatio * double(std::max<qint64>(packed, 1)))
        tooLarge(QStringLiteral("unpacks %1 times its packed size, as a zip bomb does")
                     .arg(qint64(double(size) / double(std::max<qint64>(packed, 1)))));
    zip_file_t *file = zip_fopen(archive, utf8.constData(), 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            fail(SheetError::Kind::Encrypted,
                 QStringLiteral("The workbook %1 is protected by a password; save a copy without the "
                                "password and open that.")
                     .arg(shownPath()));
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged: its part %2 cannot be unpacked.").arg(shownPath(), name));
    }
    QByteArray data;
    data.resize(size);
    qint64 got = 0;
    while (got < size) {
        const zip_int64_t n = zip_fread(file, data.data() + got, zip_uint64_t(size - got));
        if (n <= 0)
            break;
        got += n;
    }
    // One byte more than declared would mean the directory lies about the size.
    char extra;
    const zip_int64_t more = got == size ? zip_fread(file, &extra, 1) : 0;
    zip_fclose(file);
    if (got != size || more != 0)
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged or incomplete: its part %2 cannot be unpacked whole.")
                 .arg(shownPath(), name));
    bytesRead += size;
    return data;
}

namespace {

struct Relationship {
    QString type;
    QString target; // resolved part name
    bool external = false;
};

QHash<QString, Relationship> readRelationships(WorkbookData &d, const QString &sourcePart)
{
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString relsName = (slash < 0 ? QString() : sourcePart.left(slash + 1)) + QStringLiteral("_rels/")
        + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> rels;
    if (!d.hasPart(relsName))
        return rels;
    const QByteArray xml = d.readPart(relsName);
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        d.checkToken(r, relsName);
        if (r.isStartElement() && r.name() == u"Relationship") {
            const auto a = r.attributes();
            Relationship rel;
            rel.type = a.value(QLatin1StringView("Type")).toString();
            rel.external = a.value(QLatin1StringView("TargetMode")).compare(u"External", Qt::CaseInsensitive) == 0;
            rel.target = rel.external ? a.value(QLatin1StringView("Target")).toString()
                                      : ResolvePartName(sourcePart, a.value(QLatin1StringView("Target")).toString());
            rels.insert(a.value(QLatin1StringView("Id")).toString(), rel);
        }
    }
    d.checkEnd(r, relsName);
    return rels;
}

bool typeIs(const QString &type, QLatin1StringView last)
{
    return type.endsWith(QLatin1Char('/') + last);
}

bool xmlTrue(QStringView v)
{
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// An element's name without its prefix (for readers that leave namespaces
// unresolved).
QStringView localNameOf(const QXmlStreamReader &r)
{
    const QStringView n = r.name();
    const qsizetype colon = n.indexOf(u':');
    return colon < 0 ? n : n.mid(colon + 1);
}

// The text of an <si> or <is> element, rich runs joined, phonetic runs left
// out; the reader stands on its start and ends on its end.
QString readStringItem(QXmlStreamReader &r, WorkbookData &d, const QString &part)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        d.checkToken(r, part);
        if (r.isStartElement()) {
            ++depth;
            if (localNameOf(r) == u"rPh")
                ++phonetic;
            else if (localNameOf(r) == u"t" && phonetic == 0) {
                text += r.readElementText();
                --depth;
            }
        } else if (r.isEndElement()) {
            --depth;
            if (localNameOf(r) == u"rPh")
                --phonetic;
        }
    }
    return DecodeXmlEscapes(text);
}

void readStyles(WorkbookData &d, const QString &part)
{
    const QByteArray xml = d.readPart(part);
    QXmlStreamReader r(xml);
    QHash<int, QString> custom;
    std::vector<int> xfFormats;
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        d.checkToken(r, part);
        if (r.isStartElement()) {
            if (r.name() == u"numFmt") {
                const auto a = r.attributes();
                custom.insert(a.value(QLatin1StringView("numFmtId")).toInt(), a.value(QLatin1StringView("formatCode")).toString());
            } else if (r.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && r.name() == u"xf") {
                xfFormats.push_back(r.attributes().value(QLatin1StringView("numFmtId")).toInt());
                r.skipCurrentElement();
            }
        } else if (r.isEndElement() && r.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    d.checkEnd(r, part);
    d.styleFormats.reserve(xfFormats.size());
    for (int id : xfFormats) {
        const QString code = custom.contains(id) ? custom.value(id) : BuiltInFormatCode(id);
        d.styleFormats.push_back(code);
        d.styleIsDate.push_back(IsDateFormat(code) ? 1 : 0);
    }
}

} // namespace

void WorkbookData::readWorkbook()
{
    const auto rootRels = readRelationships(*this, QString());
    for (const Relationship &rel : rootRels)
        if (typeIs(rel.type, QLatin1StringView("officeDocument")) && !rel.external)
            workbookPart = rel.target;
    if (workbookPart.isEmpty() && hasPart(QStringLiteral("xl/workbook.xml")))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (workbookPart.isEmpty() || !hasPart(workbookPart))
        fail(SheetError::Kind::Foreign,
             QStringLiteral("%1 is a zip file but not a workbook (.xlsx, .xlsm).").arg(shownPath()));
    const auto rels = readRelationships(*this, workbookPart);
    for (const Relationship &rel : rels) {
        if (rel.external)
            continue; // links to other files are never followed
        if (typeIs(rel.type, QLatin1StringView("sharedStrings")))
            sharedStringsPart = rel.target;
        else if (typeIs(rel.type, QLatin1StringView("styles")))
            readStyles(*this, rel.target);
        else if (typeIs(rel.type, QLatin1StringView("calcChain")))
            calcChainPart = rel.target;
    }

    const QByteArray xml = readPart(workbookPart);
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        checkToken(r, workbookPart);
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"workbookPr") {
            date1904 = xmlTrue(a.value(QLatin1StringView("date1904")));
        } else if (r.name() == u"workbookView" && activeTab == 0) {
            activeTab = a.value(QLatin1StringView("activeTab")).toInt();
        } else if (r.name() == u"sheet") {
            auto data = std::make_unique<Sheet::Data>();
            data->book = this;
            data->index = int(sheets.size());
            data->name = a.value(QLatin1StringView("name")).toString();
            data->sheetId = a.value(QLatin1StringView("sheetId")).toInt();
            QString relId;
            for (const QXmlStreamAttribute &at : a)
                if (at.name() == u"id" && !at.namespaceUri().isEmpty())
                    relId = at.value().toString();
            const Relationship rel = rels.value(relId);
            if (typeIs(rel.type, QLatin1StringView("worksheet")) && !rel.external) {
                if (!hasPart(rel.target))
                    fail(SheetError::Kind::Damaged,
                         QStringLiteral("The workbook %1 is damaged: the part of its sheet \"%2\" is missing.")
                             .arg(shownPath(), data->name));
                data->part = rel.target;
            }
            sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(data))));
        }
    }
    checkEnd(r, workbookPart);
    if (sheets.empty())
        fail(SheetError::Kind::Damaged, QStringLiteral("The workbook %1 has no sheets.").arg(shownPath()));
    if (activeTab < 0 || size_t(activeTab) >= sheets.size())
        activeTab = 0;
}

void WorkbookData::loadSharedStrings()
{
    if (sharedStringsLoaded)
        return;
    sharedStringsLoaded = true;
    if (sharedStringsPart.isEmpty())
        return;
    const QByteArray xml = readPart(sharedStringsPart);
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        checkToken(r, sharedStringsPart);
        if (r.isStartElement() && r.name() == u"sst") {
            const qsizetype unique = r.attributes().value(QLatin1StringView("uniqueCount")).toLongLong();
            if (unique > 0 && unique < limits.maxCells)
                sharedStrings.reserve(unique);
        } else if (r.isStartElement() && r.name() == u"si") {
            if (sharedStrings.size() >= limits.maxCells)
                fail(SheetError::Kind::TooLarge,
                     QStringLiteral("The workbook %1 holds too many texts to read.").arg(shownPath()));
            sharedStrings.append(readStringItem(r, *this, sharedStringsPart));
        }
    }
    checkEnd(r, sharedStringsPart);
}

void WorkbookData::loadXlsxSheet(Sheet::Data &sheet)
{
    loadSharedStrings();
    const QByteArray xml = readPart(sheet.part);
    QXmlStreamReader r(xml);
    // The sheet is by far the largest part: element names are matched
    // without resolving namespaces, which the reader then need not track.
    r.setNamespaceProcessing(false);
    auto localName = [&r]() { return localNameOf(r); };
    const QString &part = sheet.part;
    auto damaged = [&](const QString &why) {
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged: sheet \"%2\" %3.").arg(shownPath(), sheet.name, why));
    };
    std::vector<StoredRow> &rows = sheet.rows;
    bool rowsSorted = true;
    int row = 0, column = 0;
    qint64 cellCount = 0;
    StoredCell cell;
    enum class Type { Number, Shared, Formula, Inline, Boolean, Error, Date, Unknown } type = Type::Number;
    bool inCell = false;
    bool inValue = false;
    bool hasValue = false;
    QString valueText; // reused: its room stays from cell to cell
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = localName();
            if (name == u"c") {
                if (++cellCount > limits.maxCells)
                    fail(SheetError::Kind::TooLarge,
                         QStringLiteral("The workbook %1 is not read: sheet \"%2\" holds more than %3 cells.")
                             .arg(shownPath(), sheet.name)
                             .arg(limits.maxCells));
                const auto a = r.attributes();
                const QStringView ref = a.value(QLatin1StringView("r"));
                if (ref.isEmpty()) {
                    ++column;
                } else {
                    const auto addr = ParseCellAddress(ref);
                    if (!addr)
                        damaged(QStringLiteral("holds a cell \"%1\" outside A1:XFD1048576").arg(ref));
                    if (addr->row != row)
                        damaged(QStringLiteral("holds cell %1 in row %2").arg(ref).arg(row));
                    column = addr->column;
                }
                if (column > kMaxColumn)
                    damaged(QStringLiteral("holds a cell beyond column XFD"));
                cell = StoredCell{};
                cell.column = column;
                cell.style = a.value(QLatin1StringView("s")).toInt();
                const QStringView t = a.value(QLatin1StringView("t"));
                type = t.isEmpty() || t == u"n" ? Type::Number
                    : t == u"s"                 ? Type::Shared
                    : t == u"str"               ? Type::Formula
                    : t == u"inlineStr"         ? Type::Inline
                    : t == u"b"                 ? Type::Boolean
                    : t == u"e"                 ? Type::Error
                    : t == u"d"                 ? Type::Date
                                                : Type::Unknown;
                inCell = true;
                hasValue = false;
            } else if (name == u"row") {
                const QStringView ref = r.attributes().value(QLatin1StringView("r"));
                const int next = ref.isEmpty() ? row + 1 : ref.toInt();
                if (next < 1 || next > kMaxRow)
                    damaged(QStringLiteral("holds a row outside 1 to 1048576"));
                if (!rows.empty() && next <= rows.back().row)
                    rowsSorted = false;
                row = next;
                column = 0;
                const size_t width = rows.empty() ? 0 : rows.back().cells.size();
                rows.push_back(StoredRow{row, {}});
                rows.back().cells.reserve(width); // rows of a sheet tend to be alike
            } else if (inCell && name == u"v") {
                valueText.clear();
                inValue = true;
                hasValue = true;
            } else if (inCell && name == u"is") {
                valueText = readStringItem(r, *this, part);
                hasValue = true;
            } else if (inCell) {
                r.skipCurrentElement(); // formulas and extensions are not evaluated
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (inValue)
                valueText += r.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (inValue) {
                inValue = false;
            } else if (inCell && localName() == u"c") {
                inCell = false;
                if (!hasValue || rows.empty())
                    continue;
                bool ok = true;
                if (type == Type::Number) {
                    cell.kind = CellKind::Number;
                    cell.number = QStringView(valueText).trimmed().toDouble(&ok);
                } else if (type == Type::Shared) {
                    cell.kind = CellKind::Text;
                    const int index = QStringView(valueText).trimmed().toInt(&ok);
                    ok = ok && index >= 0 && index < sharedStrings.size();
                    cell.text = index;
                } else if (type == Type::Formula || type == Type::Inline) {
                    cell.kind = CellKind::Text;
                    cell.ownText = true;
                    cell.text = int(sheet.ownTexts.size());
                    sheet.ownTexts.append(type == Type::Formula ? DecodeXmlEscapes(valueText) : valueText);
                } else if (type == Type::Boolean) {
                    cell.kind = CellKind::Boolean;
                    cell.number = QStringView(valueText).trimmed().toInt(&ok) != 0 ? 1 : 0;
                } else if (type == Type::Error) {
                    cell.kind = CellKind::Error;
                    cell.ownText = true;
                    cell.text = int(sheet.ownTexts.size());
                    sheet.ownTexts.append(valueText);
                } else if (type == Type::Date) {
                    const QDateTime when = QDateTime::fromString(valueText, Qt::ISODateWithMs);
                    ok = when.isValid();
                    cell.kind = CellKind::Number;
                    cell.number = ok ? DateTimeToSerial(when, date1904) : 0;
                } else {
                    ok = false;
                }
                if (!ok)
                    damaged(QStringLiteral("holds an unreadable value in cell %1").arg(CellAddressText(row, column)));
                std::vector<StoredCell> &cells = rows.back().cells;
                if (!cells.empty() && cells.back().column >= cell.column) {
                    // out of order: keep the cells sorted for look-ups
                    auto at = std::lower_bound(cells.begin(), cells.end(), cell.column,
                                               [](const StoredCell &x, int n) { return x.column < n; });
                    if (at != cells.end() && at->column == cell.column)
                        *at = cell;
                    else
                        cells.insert(at, cell);
                } else {
                    cells.push_back(cell);
                }
            }
        } else if (token == QXmlStreamReader::DTD) {
            checkToken(r, part);
        }
    }
    checkEnd(r, part);
    if (!rowsSorted) {
        std::stable_sort(rows.begin(), rows.end(), [](const StoredRow &a, const StoredRow &b) { return a.row < b.row; });
        // a row given twice: its cells join the first
        std::vector<StoredRow> merged;
        for (StoredRow &sr : rows) {
            if (!merged.empty() && merged.back().row == sr.row) {
                for (StoredCell &c : sr.cells) {
                    auto &cells = merged.back().cells;
                    auto at = std::lower_bound(cells.begin(), cells.end(), c.column,
                                               [](const StoredCell &x, int n) { return x.column < n; });
                    if (at != cells.end() && at->column == c.column)
                        *at = c;
                    else
                        cells.insert(at, c);
                }
            } else {
                merged.push_back(std::move(sr));
            }
        }
        rows = std::move(merged);
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const StoredRow &sr) { return sr.cells.empty(); }),
               rows.end());
    sheet.lastRow = rows.empty() ? 0 : rows.back().row;
    for (const StoredRow &sr : rows)
        sheet.lastColumn = std::max(sheet.lastColumn, sr.cells.back().column);
}

} // namespace zarn::sheets
