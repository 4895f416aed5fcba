// Reading the .xlsx / .xlsm package: its relationships, the workbook part
// (sheets, active tab, date system), styles, shared strings and one sheet.

#include "Internal.h"

#include <zarn/sheets/NumberFormat.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include "LibFreeXl.h"
#include "zarn/package/LibZip.h"

#include <algorithm>
#include <cstring>

namespace zarn::sheets {

// Reads a zipped XML workbook in stages that must run in order. openPackage opens the archive
// under the size limits, readWorkbook follows the relationships to fill the styles, the sheet list
// and the part names, and loadXlsxSheet reads one sheet's cells, loading the shared strings first.
// Small parts are read whole, while shared strings and sheets go through PartStream, which hands
// the XML reader one chunk at a time and checks sizes on the way. Broken input ends in fail, which
// the code expects not to return. The destructor also closes the FreeXL handle that openXls may
// have left open.
WorkbookData::~WorkbookData()
{
    if (xlsHandle)
        freexl().freexl_close(xlsHandle);
}

void WorkbookData::openPackage()
{
    package::Caps caps;
    caps.maxPartBytes = limits.maxPartBytes;
    caps.maxTotalBytes = limits.maxTotalBytes;
    caps.maxEntries = limits.maxEntries;
    caps.maxRatio = limits.maxRatio;
    caps.ratioFreeBytes = limits.ratioFreeBytes;
    archive = std::make_unique<package::Package>(
        path, QStringLiteral("workbook"), shownPath(), caps, [this](package::Failure failure, const QString &message) {
            // The cases have no break and rely on fail not returning; if it did return, one
            // failure would run on into the next kind.
            switch (failure) {
            case package::Failure::NotFound: fail(SheetError::Kind::NotFound, message);
            case package::Failure::Damaged: fail(SheetError::Kind::Damaged, message);
            case package::Failure::Encrypted: fail(SheetError::Kind::Encrypted, message);
            case package::Failure::TooLarge: fail(SheetError::Kind::TooLarge, message);
            case package::Failure::WriteFailed: fail(SheetError::Kind::WriteFailed, message);
            }
            // Reached only by a failure value that no case names.
            fail(SheetError::Kind::Damaged, message);
        });
    fileSize = archive->fileSize();
    fileModified = archive->fileModified();
}

bool WorkbookData::hasPart(const QString &name) const
{
    return archive->has(name);
}

zip_file_t *WorkbookData::openPart(const QString &name, qint64 &size)
{
    return archive->open(name, size);
}

namespace {

[[noreturn]] void failShort(const WorkbookData &d, const QString &name)
{
    d.archive->failShort(name);
}

} // namespace

QByteArray WorkbookData::readPart(const QString &name)
{
    return archive->read(name);
}

PartStream::PartStream(WorkbookData &book, const QString &part) : book_(book), part_(part)
{
    // openPart also fills size_ with the size the part should have; feed holds the bytes it really
    // gets against it.
    file_ = book.openPart(part, size_);
    // The largest parts are matched by local names: the reader need not
    // track namespaces.
    reader_.setNamespaceProcessing(false);
}

PartStream::~PartStream()
{
    if (file_)
        package::libzip().zip_fclose(file_);
}

// Reads the next chunk of the part and passes it to the XML reader, after checking the part's
// length and the longest stretch without a tag. next calls it when the reader has run out of data.
void PartStream::feed()
{
    constexpr qint64 kChunk = 1 << 20;
    chunk_.resize(kChunk);
    const zip_int64_t n = package::libzip().zip_fread(file_, chunk_.data(), zip_uint64_t(kChunk));
    if (n < 0)
        failShort(book_, part_);
    got_ += n;
    // Checked on each chunk, so a part that unpacks to more than its size stops here before the
    // surplus reaches the reader.
    if (got_ > size_)
        failShort(book_, part_);
    // The end shows only as a read of zero bytes, so a part takes one more call after its last
    // data. Only then can a part that is too short be told from one still being read.
    if (n == 0) {
        drained_ = true;
        if (got_ != size_)
            failShort(book_, part_);
        return;
    }
    chunk_.resize(qsizetype(n));
    // The reader holds a text whole before it hands it over: a stretch
    // without a tag longer than any cell's text is refused before it is.
    const char *data = chunk_.constData();
    qint64 at = 0;
    while (at < n) {
        const void *tag = std::memchr(data + at, '<', size_t(n - at));
        const qint64 stop = tag ? qint64(static_cast<const char *>(tag) - data) : qint64(n);
        // run_ is a member because a stretch may cross chunks: 300 bytes without a tag at the end
        // of one chunk and 200 at the start of the next count as 500. It restarts after each '<',
        // so the bytes of the tag itself count too.
        run_ += stop - at;
        if (run_ > book_.limits.maxTextRunBytes)
            book_.fail(SheetError::Kind::TooLarge,
                       QStringLiteral("The workbook %1 is not read: its part %2 holds a text of more than %3.")
                           .arg(book_.shownPath(), part_, QLocale().formattedDataSize(book_.limits.maxTextRunBytes)));
        if (!tag)
            break;
        run_ = 0;
        at = stop + 1;
    }
    reader_.addData(chunk_);
}

// Moves to the next token and fetches data as needed. It returns false both at the end of the
// document and on an error, so callers run finish after their loop to tell the two apart.
bool PartStream::next()
{
    for (;;) {
        const auto token = reader_.readNext();
        if (token == QXmlStreamReader::Invalid) {
            // Running out of data is normal for a reader fed in chunks. It counts as an error only
            // once the part is drained, when there is nothing more to add.
            if (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !drained_) {
                feed();
                continue;
            }
            return false;
        }
        // Only a DTD token is passed on for checking, which spares a call on each token of the
        // largest parts. The loops over whole parts check every token.
        if (token == QXmlStreamReader::DTD)
            book_.checkToken(reader_, part_);
        return token != QXmlStreamReader::EndDocument;
    }
}

void PartStream::finish()
{
    book_.checkEnd(reader_, part_);
}

namespace {

struct Relationship {
    QString type;
    QString target; // resolved part name
    bool external = false;
};

// Returns the relationships of a part by their Id; an empty source part stands for the package
// itself. A part without a relationships file gives an empty result and no error.
QHash<QString, Relationship> readRelationships(WorkbookData &d, const QString &sourcePart)
{
    // The file sits in a _rels folder beside its source: "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels", and the empty name gives "_rels/.rels".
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
            // An external target is not a part of this package, so it stays as written; others are
            // resolved against the source part and can be passed to hasPart as they are.
            rel.target = rel.external ? a.value(QLatin1StringView("Target")).toString()
                                      : package::ResolvePartName(sourcePart, a.value(QLatin1StringView("Target")).toString());
            rels.insert(a.value(QLatin1StringView("Id")).toString(), rel);
        }
    }
    d.checkEnd(r, relsName);
    return rels;
}

// Compares the last segment of the type URI only, since the transitional and strict forms of the
// format differ in what comes before it. The slash keeps a longer word with the same ending from
// matching.
bool typeIs(const QString &type, QLatin1StringView last)
{
    return type.endsWith(QLatin1Char('/') + last);
}

// A missing attribute arrives as an empty view and so counts as false.
bool xmlTrue(QStringView v)
{
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// An element's name without its prefix (for readers that leave namespaces
// unresolved).
QStringView localNameOf(const QXmlStreamReader &r)
{
    const QStringView n = r.name();
    // "x:row" has its colon at 1, so the name starts at 2 and gives "row"; a name without a prefix
    // comes back whole.
    const qsizetype colon = n.indexOf(u':');
    return colon < 0 ? n : n.mid(colon + 1);
}

// The text of an <si> or <is> element, rich runs joined, phonetic runs left
// out; the stream stands on its start and ends on its end. The texts held
// so far count against the cap as the text grows.
void readStringItem(PartStream &stream, WorkbookData &d, const Sheet::Data *sheet, QString &text)
{
    QXmlStreamReader &r = stream.reader();
    text.clear();
    // The caller has already read the start tag, so the depth begins at 1 and reaches 0 on the
    // matching end tag. The caller's loop therefore never sees the tokens in between.
    int depth = 1;
    int phonetic = 0;
    bool inText = false;
    while (depth > 0 && stream.next()) {
        if (r.isStartElement()) {
            ++depth;
            // Phonetic runs hold <t> elements of their own. Counting the open rPh elements keeps
            // those readings out of the cell's text.
            if (localNameOf(r) == u"rPh")
                ++phonetic;
            else if (localNameOf(r) == u"t" && phonetic == 0)
                inText = true;
        } else if (r.isEndElement()) {
            --depth;
            if (localNameOf(r) == u"rPh")
                --phonetic;
            inText = false;
        } else if (inText && r.isCharacters()) {
            // Counts the text so far plus the new piece before joining them, so a long text made
            // of many short runs is stopped while it grows.
            d.checkTextBytes(sheet, 2 * (text.size() + r.text().size()));
            text += r.text();
        }
    }
    // Escapes start with an underscore, so most texts can skip the decoding.
    if (text.contains(u'_'))
        text = DecodeXmlEscapes(text);
}

// Fills styleFormats and styleIsDate with one entry per xf of cellXfs, in file order, because a
// cell's s attribute is a position in that list.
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
                // Other lists in the styles part also hold xf elements; the flag keeps them from
                // shifting the positions.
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
    // Format ids are turned into codes only after the whole part is read, so it does not matter
    // where the custom formats stand. A custom code wins over a built-in one with the same id.
    for (int id : xfFormats) {
        const QString code = custom.contains(id) ? custom.value(id) : BuiltInFormatCode(id);
        d.styleFormats.push_back(code);
        d.styleIsDate.push_back(IsDateFormat(code) ? 1 : 0);
    }
}

} // namespace

// Finds the workbook part, notes the parts that later steps need, reads the styles and builds the
// sheet list. No cell is read here; each sheet keeps only the name of its part.
void WorkbookData::readWorkbook()
{
    const auto rootRels = readRelationships(*this, QString());
    for (const Relationship &rel : rootRels)
        if (typeIs(rel.type, QLatin1StringView("officeDocument")) && !rel.external)
            workbookPart = rel.target;
    // A package whose root relationships do not name the workbook may still have it in the usual
    // place.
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
            // The sheet points back to this object, so the book has to outlive its sheets and stay
            // at its address.
            data->book = this;
            data->index = int(sheets.size());
            data->name = a.value(QLatin1StringView("name")).toString();
            data->sheetId = a.value(QLatin1StringView("sheetId")).toInt();
            QString relId;
            // The relationship id is recognised by having a namespace, whatever its prefix is,
            // which sets it apart from a plain id attribute.
            for (const QXmlStreamAttribute &at : a)
                if (at.name() == u"id" && !at.namespaceUri().isEmpty())
                    relId = at.value().toString();
            // An unknown id gives an empty Relationship whose type matches nothing. Such a sheet,
            // like a chart sheet, stays in the list without a part, so that activeTab still counts
            // the right positions.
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
    // The tab number comes straight from the file; a negative one or one past the last sheet falls
    // back to the first sheet.
    if (activeTab < 0 || size_t(activeTab) >= sheets.size())
        activeTab = 0;
}

void WorkbookData::loadSharedStrings()
{
    // Each sheet load calls this, but the part is read at most once per book; a workbook without
    // shared strings simply keeps an empty list.
    if (sharedStringsLoaded)
        return;
    sharedStringsLoaded = true;
    if (sharedStringsPart.isEmpty())
        return;
    PartStream stream(*this, sharedStringsPart);
    QXmlStreamReader &r = stream.reader();
    QString text; // reused: its room stays from text to text
    while (stream.next()) {
        if (!r.isStartElement())
            continue;
        const QStringView name = localNameOf(r);
        if (name == u"sst") {
            // The stated count only serves to reserve room. A missing, negative or oversized one
            // is ignored, and the limit below goes by the texts really found.
            const qsizetype unique = r.attributes().value(QLatin1StringView("uniqueCount")).toLongLong();
            if (unique > 0 && unique < limits.maxCells)
                sharedStrings.reserve(unique);
        } else if (name == u"si") {
            if (sharedStrings.size() >= limits.maxCells)
                fail(SheetError::Kind::TooLarge,
                     QStringLiteral("The workbook %1 is not read: it holds more than %2 texts.")
                         .arg(shownPath())
                         .arg(limits.maxCells));
            readStringItem(stream, *this, nullptr, text);
            // Cells refer to a text by its position, so each <si> adds one entry, even when its
            // text is empty or a repeat.
            sharedStrings.add(text);
        }
    }
    stream.finish();
}

namespace {

// What a cell's <f> said.
struct FormulaSeen {
    bool present = false;
    bool shared = false;
    bool master = false;
    int sharedIndex = -1;
    QString text;
};

// The first cell of a shared formula: its text and where it stands.
struct SharedMaster {
    QString text;
    int row = 0, column = 0;
};

// Skips the element the stream stands on.
void skipElement(PartStream &stream)
{
    QXmlStreamReader &r = stream.reader();
    int depth = 1;
    while (depth > 0 && stream.next()) {
        if (r.isStartElement())
            ++depth;
        else if (r.isEndElement())
            --depth;
    }
}

} // namespace

// Reads a sheet in one pass. A start tag sets up the row, cell, value or formula, character data
// is collected, and the cell is judged and stored only at </c>, when its type, value and formula
// are all known.
void WorkbookData::loadXlsxSheet(Sheet::Data &sheet)
{
    // Comes first because the index of a shared text is checked against the loaded list.
    loadSharedStrings();
    PartStream stream(*this, sheet.part);
    QXmlStreamReader &r = stream.reader();
    auto damaged = [&](const QString &why) {
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged: sheet \"%2\" %3.").arg(shownPath(), sheet.name, why));
    };
    std::vector<StoredRow> &rows = sheet.rows;
    bool sorted = true;
    int row = 0, column = 0;
    qint64 cellCount = 0;
    StoredCell cell;
    enum class Type { Number, Shared, Formula, Inline, Boolean, Error, Date, Unknown } type = Type::Number;
    bool inCell = false;
    bool inValue = false;
    bool hasValue = false;
    FormulaSeen formula;
    bool inFormula = false;
    std::map<int, SharedMaster> masters;
    QString valueText; // reused: its room stays from cell to cell
    // The ownText flag says which list the number in cell.text belongs to: the sheet's own texts,
    // or the book's shared strings when it is not set.
    auto ownText = [&](QStringView text) {
        checkTextBytes(&sheet, 2 * text.size());
        cell.ownText = true;
        cell.text = sheet.ownTexts.add(text);
    };
    // Appends the cell and opens a new row entry when the row number changes. It also notices
    // disorder: columns 1, 3, 2 in one row clear sorted at the third cell, and so does a repeated
    // column or a row lower than the one before.
    auto store = [&]() {
        if (rows.empty() || rows.back().row != row) {
            if (!rows.empty() && row < rows.back().row)
                sorted = false;
            rows.push_back(StoredRow{row, quint32(sheet.cells.size()), 0});
        } else if (sheet.cells[sheet.cells.size() - 1].column >= cell.column) {
            sorted = false;
        }
        sheet.cells.push(cell);
        ++rows.back().count;
    };
    while (stream.next()) {
        const auto token = r.tokenType();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = localNameOf(r);
            if (name == u"c") {
                // Counts each <c> in the file, also those without a value that are never stored,
                // so the limit covers the reading work too.
                if (++cellCount > limits.maxCells)
                    fail(SheetError::Kind::TooLarge,
                         QStringLiteral("The workbook %1 is not read: sheet \"%2\" holds more than %3 cells.")
                             .arg(shownPath(), sheet.name)
                             .arg(limits.maxCells));
                const auto a = r.attributes();
                const QStringView ref = a.value(QLatin1StringView("r"));
                // A cell without a reference follows the one before it: after C5 it is column 4,
                // so D5. The first such cell in a row gets column 1, because <row> sets the column
                // to 0.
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
                // Counting on from cells without a reference can run past the last column, so the
                // bound is checked here, before the column is narrowed to 16 bits.
                if (column > kMaxColumn)
                    damaged(QStringLiteral("holds a cell beyond column XFD"));
                // Row 0 means that no <row> has been seen yet. A cell with a reference has already
                // failed the row comparison above, so this catches those without one.
                if (row == 0)
                    damaged(QStringLiteral("holds a cell outside any row"));
                cell = StoredCell{};
                cell.column = quint16(column);
                cell.style = a.value(QLatin1StringView("s")).toUInt();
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
                valueText.clear();
                formula = FormulaSeen{};
            } else if (name == u"row") {
                const QStringView ref = r.attributes().value(QLatin1StringView("r"));
                // A row without a number follows the previous one. A number that cannot be read
                // becomes 0 and is refused by the range check.
                const int next = ref.isEmpty() ? row + 1 : ref.toInt();
                if (next < 1 || next > kMaxRow)
                    damaged(QStringLiteral("holds a row outside 1 to 1048576"));
                row = next;
                column = 0;
            } else if (inCell && name == u"v") {
                valueText.clear();
                inValue = true;
                hasValue = true;
            } else if (inCell && name == u"is") {
                // This reads through to </is>, and the text arrives in valueText with its escapes
                // already decoded.
                readStringItem(stream, *this, &sheet, valueText);
                hasValue = true;
            } else if (inCell && name == u"f") {
                const auto a = r.attributes();
                formula.present = true;
                formula.shared = a.value(QLatin1StringView("t")) == u"shared";
                // Only the first cell of a shared formula has the ref attribute; the others name
                // the group by si alone.
                formula.master = formula.shared && a.hasAttribute(QLatin1StringView("ref"));
                formula.sharedIndex = formula.shared ? a.value(QLatin1StringView("si")).toInt() : -1;
                inFormula = true;
            } else if (inCell) {
                // Skipped whole, so that a v or f nested inside an extension is not taken for the
                // cell's own.
                skipElement(stream); // extensions are not read
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (inValue)
                valueText += r.text();
            else if (inFormula)
                formula.text += r.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (inValue) {
                inValue = false;
            } else if (inFormula) {
                inFormula = false;
                // Kept even when this cell has a result of its own, since a follower without one
                // may still need the text.
                if (formula.master)
                    masters[formula.sharedIndex] = SharedMaster{formula.text, row, column};
            } else if (inCell && localNameOf(r) == u"c") {
                inCell = false;
                const QStringView trimmed = QStringView(valueText).trimmed();
                // A formula saved by a program that does not calculate has
                // no result: the cell is its formula, without a value. An
                // empty text result ("str") is a value.
                const bool noValue = !hasValue || (trimmed.isEmpty() && type != Type::Formula && type != Type::Inline);
                // Only a cell without a result is stored as a formula. One with a result is stored
                // as that value, and its formula text is dropped.
                if (noValue && formula.present) {
                    QString text = formula.text;
                    if (formula.shared && !formula.master) {
                        const auto m = masters.find(formula.sharedIndex);
                        // The text moves by the distance to the first cell: with that one in row 2
                        // and this one in row 5 of the same column, the shift is 3 rows and 0
                        // columns. If no first cell came before it, the formula text is empty.
                        text = m == masters.end() ? QString()
                                                  : ShiftFormula(m->second.text, row - m->second.row,
                                                                 column - m->second.column);
                    }
                    cell.kind = CellKind::Formula;
                    ownText(text);
                    store();
                    continue;
                }
                if (noValue && type != Type::Inline)
                    continue; // a styled cell without a value
                bool ok = true;
                if (type == Type::Number) {
                    cell.kind = CellKind::Number;
                    cell.number = trimmed.toDouble(&ok);
                } else if (type == Type::Shared) {
                    cell.kind = CellKind::Text;
                    const int index = trimmed.toInt(&ok);
                    // The index comes from the file, so it is checked here before the cell keeps
                    // it; a cell pointing past the list is reported as damage.
                    ok = ok && index >= 0 && index < sharedStrings.size();
                    cell.text = index;
                } else if (type == Type::Formula || type == Type::Inline) {
                    // An inline string without its text is an empty text.
                    cell.kind = CellKind::Text;
                    // Only formula results are decoded here. Inline texts were decoded by
                    // readStringItem, and a second pass could change a text that merely looks like
                    // an escape.
                    ownText(type == Type::Formula && valueText.contains(u'_') ? DecodeXmlEscapes(valueText)
                                                                              : valueText);
                } else if (type == Type::Boolean) {
                    cell.kind = CellKind::Boolean;
                    cell.number = trimmed.toInt(&ok) != 0 ? 1 : 0;
                } else if (type == Type::Error) {
                    cell.kind = CellKind::Error;
                    ownText(valueText);
                } else if (type == Type::Date) {
                    const QDateTime when = QDateTime::fromString(valueText, Qt::ISODateWithMs);
                    ok = when.isValid();
                    cell.kind = CellKind::Number;
                    // ISO dates become serials in the workbook's own date system, so they can
                    // stand beside cells that hold plain numbers.
                    cell.number = ok ? DateTimeToSerial(when, date1904) : 0;
                } else {
                    // A type this reader does not know is an error only when the cell has a value;
                    // without one it was already passed over above.
                    ok = false;
                }
                if (!ok)
                    damaged(QStringLiteral("holds an unreadable value in cell %1").arg(CellAddressText(row, column)));
                store();
            }
        }
    }
    // The loop also ends on broken XML, so this has to run before the rows are taken as complete.
    stream.finish();
    // Sorting has to come before the two extents below, which take the last row and the last cell
    // of each row as the highest.
    if (!sorted)
        sheet.sortCells();
    sheet.lastRow = rows.empty() ? 0 : rows.back().row;
    // store opens a row only together with its first cell, so the count is at least 1 and the
    // index of the last cell is valid.
    for (const StoredRow &sr : rows)
        sheet.lastColumn = std::max<int>(sheet.lastColumn, sheet.cells[sr.first + sr.count - 1].column);
}

} // namespace zarn::sheets
