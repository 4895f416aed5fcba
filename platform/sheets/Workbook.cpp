/*
 * Reads .xlsx and .xls workbooks cell by cell and collects edits to be saved back to .xlsx.
 * Workbook::open() picks the reader from the first bytes of the file, and the cells of a sheet are
 * loaded when they are first asked for. Stored cells lie in row and column order so that they can
 * be searched, with their texts in pools reached by index. The setters leave stored cells alone
 * and fill two maps: one that reading consults first, and one that save() empties. Failures are
 * thrown as SheetError. Helpers at the end handle XML escapes and shift formula references.
 */
#include "Internal.h"

#include <zarn/sheets/NumberFormat.h>
#include <zarn/sheets/SaveHook.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zarn::sheets {

// ---- Cell ---------------------------------------------------------------------

QVariant Cell::value() const
{
    // A date comes back as its bare serial number; dateTime() turns it into a date. A formula
    // gives an invalid QVariant, just as an empty cell does, so callers tell the two apart by
    // formula().
    switch (kind_) {
    case CellKind::Empty:
        return {};
    case CellKind::Number:
        return number_;
    case CellKind::Boolean:
        return number_ != 0;
    case CellKind::Text:
    case CellKind::Error:
        return text_;
    case CellKind::Formula:
        return {};
    }
    return {};
}

QString Cell::formula() const
{
    // text_ is shared by texts, errors and formulas, so the kind has to be checked before it is
    // handed out as a formula.
    return kind_ == CellKind::Formula ? text_ : QString();
}

// A date is a number whose format is a date format; nothing else in the cell marks it. The same
// number under another format is no date, and neither is a text under a date format.
bool Cell::isDate() const
{
    return kind_ == CellKind::Number && IsDateFormat(format_);
}

QDateTime Cell::dateTime() const
{
    return isDate() ? SerialToDateTime(number_, date1904_) : QDateTime();
}

QString Cell::valueText() const
{
    switch (kind_) {
    case CellKind::Empty:
        return {};
    case CellKind::Number: {
        if (isDate()) {
            const SerialDate d = SerialToDate(number_, date1904_);
            // A serial number that gives no valid date falls through and is written as a plain
            // number.
            if (d.valid) {
                QString s = QStringLiteral("%1-%2-%3")
                                .arg(d.year, 4, 10, QChar(u'0'))
                                .arg(d.month, 2, 10, QChar(u'0'))
                                .arg(d.day, 2, 10, QChar(u'0'));
                // The time is added only when it is not midnight: in the 1900 date system 45292
                // gives "2024-01-01" and 45292.5 gives "2024-01-01 12:00:00".
                if (d.hour || d.minute || d.second)
                    s += QStringLiteral(" %1:%2:%3")
                             .arg(d.hour, 2, 10, QChar(u'0'))
                             .arg(d.minute, 2, 10, QChar(u'0'))
                             .arg(d.second, 2, 10, QChar(u'0'));
                return s;
            }
        }
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3". The exponent
        // is put in capitals: 1e+20 becomes "1E+20".
        QString s = QString::number(number_, 'g', 15);
        return s.replace(u'e', u'E');
    }
    case CellKind::Boolean:
        return number_ != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Text:
    case CellKind::Error:
        return text_;
    case CellKind::Formula:
        return {};
    }
    return {};
}

QString Cell::shownText() const
{
    switch (kind_) {
    case CellKind::Empty:
        return {};
    case CellKind::Number:
        return FormatNumber(number_, format_, date1904_);
    case CellKind::Text:
        return FormatText(text_, format_);
    // The number format plays no part for booleans and errors, so both texts are the same.
    case CellKind::Boolean:
    case CellKind::Error:
        return valueText();
    case CellKind::Formula:
        return {};
    }
    return {};
}

// ---- Sheet ----------------------------------------------------------------------

int TextPool::add(QStringView text)
{
    // Blocks of 4 MB; a longer text gets a block of its own.
    constexpr size_t kBlock = size_t(2) << 20;
    const size_t length = size_t(text.size());
    // A block is only filled up to the capacity reserved for it, so its characters do not move
    // once added. A text is never split: with 100 units left, one of 101 units opens a new block
    // and the rest of the old one stays unused.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < length) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlock, length));
    }
    std::vector<char16_t> &block = blocks_.back();
    const Entry entry{quint32(blocks_.size() - 1), quint32(block.size()), quint32(length)};
    block.insert(block.end(), text.utf16(), text.utf16() + length);
    entries_.push_back(entry);
    chars_ += qint64(length);
    return int(entries_.size() - 1);
}

// Returns a copy of the characters, so the result does not depend on the pool afterwards. An index
// outside the pool gives a null string.
QString TextPool::at(int index) const
{
    if (index < 0 || size_t(index) >= entries_.size())
        return {};
    const Entry &e = entries_[size_t(index)];
    return QString(reinterpret_cast<const QChar *>(blocks_[e.block].data() + e.offset), qsizetype(e.length));
}

void CellStore::push(const StoredCell &cell)
{
    // True whenever size_ is a multiple of kMask + 1, that is, when the blocks so far are full or
    // there are none; this takes kMask + 1 to be a power of two. Adding a block leaves the cells
    // in earlier blocks where they are.
    if ((size_ & kMask) == 0)
        blocks_.push_back(std::make_unique<StoredCell[]>(kMask + 1));
    (*this)[size_] = cell;
    ++size_;
}

// Looks the row up in a table built on the first call, then searches its cells by halves. Both
// steps rely on order: rows ascending, and the cells of a row side by side with ascending columns.
// Returns nullptr where nothing is stored.
const StoredCell *Sheet::Data::find(int row, int column) const
{
    if (!rowIndexValid) {
        // The last row is taken to be the highest, and it sets the size of the table; a higher row
        // earlier in the list would be written past its end. Rows without cells keep -1.
        rowIndex.assign(size_t(rows.empty() ? 1 : rows.back().row + 1), -1);
        for (size_t i = 0; i < rows.size(); ++i)
            rowIndex[size_t(rows[i].row)] = int(i);
        rowIndexValid = true;
    }
    if (row < 0 || size_t(row) >= rowIndex.size() || rowIndex[size_t(row)] < 0)
        return nullptr;
    const StoredRow &r = rows[size_t(rowIndex[size_t(row)])];
    // Finds the first cell whose column is not below the one asked for. With columns 1, 3 and 7
    // and column 4 asked, the search ends at 7, which differs, so the answer is nullptr.
    size_t low = r.first, high = size_t(r.first) + r.count;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (cells[mid].column < column)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == size_t(r.first) + r.count || cells[low].column != column)
        return nullptr;
    return &cells[low];
}

// Puts the cells in the order that find() needs, whatever order they were added in. They are
// copied out first because rows and cells are both rebuilt from nothing; a row that was given in
// several pieces becomes one.
void Sheet::Data::sortCells()
{
    std::vector<std::pair<int, StoredCell>> all;
    all.reserve(cells.size());
    for (const StoredRow &r : rows)
        for (quint32 i = 0; i < r.count; ++i)
            all.emplace_back(r.row, cells[r.first + i]);
    // The sort must be stable: cells with the same row and column keep the order they were given
    // in, and the loop below depends on that to keep the last one.
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.column < b.second.column;
    });
    cells.clear();
    rows.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        // a cell given twice keeps the value given last
        if (i + 1 < all.size() && all[i + 1].first == all[i].first && all[i + 1].second.column == all[i].second.column)
            continue;
        // The new row takes the present cell count as its first index, so it has to be added
        // before its first cell is pushed.
        if (rows.empty() || rows.back().row != all[i].first)
            rows.push_back(StoredRow{all[i].first, quint32(cells.size()), 0});
        cells.push(all[i].second);
        ++rows.back().count;
    }
    // The row table still holds positions in the old list, so find() has to build it again.
    rowIndexValid = false;
}

Sheet::Sheet(std::unique_ptr<Data> data) : d_(std::move(data)) {}
Sheet::~Sheet() = default;

QString Sheet::name() const
{
    return d_->name;
}

namespace {

// Reads the cells on first use. A sheet of an .xlsx workbook without a part has no cells to read
// and simply counts as loaded.
void ensureLoaded(Sheet::Data &d)
{
    if (d.loaded)
        return;
    if (d.book->xls)
        d.book->loadXlsSheet(d);
    else if (!d.part.isEmpty())
        d.book->loadXlsxSheet(d);
    // Set only after the reader has returned: if it throws, the sheet stays unloaded and the next
    // access tries again.
    d.loaded = true;
}

CellAddress checkedAddress(const WorkbookData &book, const QString &address)
{
    const auto a = ParseCellAddress(address);
    if (!a)
        book.fail(SheetError::Kind::BadAddress,
                  QStringLiteral("\"%1\" is no cell of a workbook (A1 to XFD1048576); asked of %2.")
                      .arg(address, book.shownPath()));
    // Reached only with a valid address, since fail() throws.
    return *a;
}

// Rows and columns count from 1, so 0 is refused like any other number off the grid.
void checkRowColumn(const WorkbookData &book, int row, int column)
{
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
        book.fail(SheetError::Kind::BadAddress,
                  QStringLiteral("Row %1, column %2 is no cell of a workbook (A1 to XFD1048576); asked of %3.")
                      .arg(row)
                      .arg(column)
                      .arg(book.shownPath()));
}

} // namespace

Cell Sheet::cell(const QString &address) const
{
    const CellAddress a = checkedAddress(*d_->book, address);
    return cell(a.row, a.column);
}

// Puts a cell together from up to three sources: the style from the stored cell, the value from
// what was written, or else the value from the stored cell. A place with nothing in it gives an
// empty cell, not an error.
Cell Sheet::cell(int row, int column) const
{
    checkRowColumn(*d_->book, row, column);
    ensureLoaded(*d_);
    Cell out;
    const StoredCell *c = d_->find(row, column);
    out.date1904_ = d_->book->date1904;
    if (c)
        out.format_ = d_->book->formatOf(int(c->style));
    // This map outlives save(), because the stored cells still hold the values from before the
    // edit. Looking only at the unsaved edits would bring the old values back after saving.
    if (!d_->written.empty()) {
        // a written cell keeps its style and answers what was written
        const auto w = d_->written.find({row, column});
        if (w != d_->written.end()) {
            out.kind_ = w->second.isText ? CellKind::Text : CellKind::Number;
            out.text_ = w->second.text;
            out.number_ = w->second.isText ? 0 : w->second.number;
            return out;
        }
    }
    if (!c)
        return out;
    out.kind_ = c->kind;
    // A stored cell carries either a text index or a number, so only the one that hasText() names
    // may be read.
    if (c->hasText())
        out.text_ = d_->book->textOf(*d_, *c);
    else
        out.number_ = c->number;
    return out;
}

// Counts written cells as well, and may read the whole sheet on the first call.
int Sheet::lastRow() const
{
    ensureLoaded(*d_);
    return d_->lastRow;
}

int Sheet::lastColumn() const
{
    ensureLoaded(*d_);
    return d_->lastColumn;
}

namespace {

[[noreturn]] void refuseXlsWrite(const WorkbookData &book)
{
    book.fail(SheetError::Kind::ReadOnly,
              QStringLiteral("The workbook %1 is an Excel 97-2003 file (.xls), which is read but not "
                             "written; save it as an .xlsx workbook to write to it.")
                  .arg(book.shownPath()));
}

// Throws unless the sheet can be written. The .xls case comes first so that its message, which
// tells the user to save as .xlsx, wins over the one about read-only access.
void checkWritable(const Sheet::Data &d)
{
    const WorkbookData &book = *d.book;
    if (book.xls)
        refuseXlsWrite(book);
    if (book.access != Workbook::Access::ReadWrite)
        book.fail(SheetError::Kind::ReadOnly,
                  QStringLiteral("The workbook %1 was opened to read only.").arg(book.shownPath()));
    if (d.part.isEmpty())
        book.fail(SheetError::Kind::ReadOnly,
                  QStringLiteral("The sheet \"%1\" of %2 holds a chart, not cells.").arg(d.name, book.shownPath()));
}

void applyEdit(Sheet::Data &d, int row, int column, CellEdit edit)
{
    // Loading comes first so that the bounds below are widened from those of the stored cells.
    ensureLoaded(d);
    d.lastRow = std::max(d.lastRow, row);
    d.lastColumn = std::max(d.lastColumn, column);
    // The first map serves reading for as long as the workbook is open, the second lists what
    // save() still has to write. The edit is copied here and moved only in the next line; the
    // other way round, this map would get an emptied text.
    d.written[{row, column}] = edit;
    d.edits[{row, column}] = std::move(edit);
}

} // namespace

void Sheet::setText(const QString &address, const QString &text)
{
    // Checked before the address, so a read-only workbook is reported as such even when the
    // address is wrong too.
    checkWritable(*d_);
    const CellAddress a = checkedAddress(*d_->book, address);
    setText(a.row, a.column, text);
}

void Sheet::setText(int row, int column, const QString &text)
{
    checkWritable(*d_);
    checkRowColumn(*d_->book, row, column);
    applyEdit(*d_, row, column, CellEdit{true, text, 0});
}

void Sheet::setNumber(const QString &address, double value)
{
    checkWritable(*d_);
    const CellAddress a = checkedAddress(*d_->book, address);
    setNumber(a.row, a.column, value);
}

void Sheet::setNumber(int row, int column, double value)
{
    checkWritable(*d_);
    checkRowColumn(*d_->book, row, column);
    // Also refuses NaN. Nothing has been recorded yet, so the sheet is unchanged after the throw.
    if (!std::isfinite(value))
        d_->book->fail(SheetError::Kind::WriteFailed,
                       QStringLiteral("A workbook cell cannot hold an infinite number (%1).").arg(d_->book->shownPath()));
    applyEdit(*d_, row, column, CellEdit{false, {}, value});
}

// ---- WorkbookData ------------------------------------------------------------------

void WorkbookData::fail(SheetError::Kind kind, const QString &message) const
{
    // The error carries the path as it was given to open(); only the message uses the native
    // separators of shownPath().
    throw SheetError(kind, path, message);
}

QString WorkbookData::shownPath() const
{
    return QDir::toNativeSeparators(path);
}

// A style number outside the table gets the general format instead of an error. The result is a
// reference into the workbook's data, not a copy.
const QString &WorkbookData::formatOf(int style) const
{
    if (style >= 0 && size_t(style) < styleFormats.size())
        return styleFormats[size_t(style)];
    return generalCode;
}

bool WorkbookData::isDateStyle(int style) const
{
    return style >= 0 && size_t(style) < styleIsDate.size() && styleIsDate[size_t(style)];
}

QString WorkbookData::textOf(const Sheet::Data &sheet, const StoredCell &c) const
{
    // The index means something only in its own pool: ownText tells whether that is the sheet's or
    // the one shared by the workbook.
    return (c.ownText ? sheet.ownTexts : sharedStrings).at(c.text);
}

// Adds up the shared texts, those of the given sheet if there is one, and the bytes in `more`.
// Reaching the limit exactly is still allowed.
void WorkbookData::checkTextBytes(const Sheet::Data *sheet, qint64 more) const
{
    const qint64 held = sharedStrings.bytes() + (sheet ? sheet->ownTexts.bytes() : 0) + more;
    if (held > limits.maxTextBytes)
        fail(SheetError::Kind::TooLarge,
             QStringLiteral("The workbook %1 is not read: its texts take more than %2 MB.")
                 .arg(shownPath())
                 .arg(limits.maxTextBytes >> 20));
}

// Looks only at the token the reader stands on, so a reading loop has to call it as it goes. A
// document type can declare entities that expand to far more text than the file holds.
void WorkbookData::checkToken(const QXmlStreamReader &reader, const QString &part) const
{
    if (reader.tokenType() == QXmlStreamReader::DTD)
        fail(SheetError::Kind::Dtd,
             QStringLiteral("The workbook %1 is not read: its part %2 declares a document type, which "
                            "workbooks never need.")
                 .arg(shownPath(), part));
}

// QXmlStreamReader also reports its end after an error, so a loop that runs until atEnd() stops
// quietly on broken XML. This check after the loop tells the two apart.
void WorkbookData::checkEnd(const QXmlStreamReader &reader, const QString &part) const
{
    if (reader.hasError())
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged: its part %2 cannot be read (%3).")
                 .arg(shownPath(), part, reader.errorString()));
}

// ---- Workbook ----------------------------------------------------------------------

Workbook::Workbook() : d_(std::make_unique<WorkbookData>()) {}
Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::open(const QString &path, Access access, const Limits &limits)
{
    std::unique_ptr<Workbook> wb(new Workbook);
    WorkbookData &d = *wb->d_;
    d.path = path;
    d.access = access;
    d.limits = limits;
    const QFileInfo info(path);
    // Comes before the check for existence, so asking to write a missing .xls reports the format
    // and not the missing file.
    if (access == Access::ReadWrite && info.suffix().compare(u"xls", Qt::CaseInsensitive) == 0)
        refuseXlsWrite(d);
    if (!info.exists())
        d.fail(SheetError::Kind::NotFound, QStringLiteral("The workbook %1 does not exist.").arg(d.shownPath()));
    if (!info.isFile())
        d.fail(SheetError::Kind::Foreign, QStringLiteral("%1 is not a file.").arg(d.shownPath()));
    // Checked before any content is read, as a compound file is later read into memory whole.
    if (info.size() > limits.maxFileBytes)
        d.fail(SheetError::Kind::TooLarge,
               QStringLiteral("The workbook %1 is too large to read (%2 MB; at most %3 MB).")
                   .arg(d.shownPath())
                   .arg(info.size() >> 20)
                   .arg(limits.maxFileBytes >> 20));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        d.fail(SheetError::Kind::NotFound,
               QStringLiteral("The workbook %1 cannot be opened: %2.").arg(d.shownPath(), f.errorString()));
    const QByteArray magic = f.read(8);
    static const QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (magic.isEmpty())
        d.fail(SheetError::Kind::Damaged, QStringLiteral("The workbook %1 is empty.").arg(d.shownPath()));
    // The content decides from here on, not the suffix: a ZIP package is read as .xlsx whatever
    // its name.
    if (magic.startsWith("PK\x03\x04") || magic.startsWith("PK\x05\x06")) {
        f.close();
        d.openPackage();
        d.readWorkbook();
    } else if (magic == cfb) {
        // A password-protected .xlsx is a compound file holding the
        // encrypted package; a plain compound file is an .xls.
        const QByteArray all = f.readAll();
        // Names in a compound file are stored as UTF-16 with the low byte first, so each letter is
        // followed by a zero byte: "E" becomes 45 00.
        QByteArray utf16;
        for (char c : QByteArrayLiteral("EncryptedPackage")) {
            if (c == '\0')
                break;
            utf16.append(c).append('\0');
        }
        if (all.contains(utf16))
            d.fail(SheetError::Kind::Encrypted,
                   QStringLiteral("The workbook %1 is protected by a password; save a copy without the "
                                  "password and open that.")
                       .arg(d.shownPath()));
        f.close();
        // Catches an .xls file under another suffix, which the check of the name at the top lets
        // through.
        if (access == Access::ReadWrite)
            refuseXlsWrite(d);
        d.openXls();
    } else {
        d.fail(SheetError::Kind::Foreign,
               QStringLiteral("%1 is not a workbook (.xlsx, .xlsm or .xls).").arg(d.shownPath()));
    }
    return wb;
}

QString Workbook::path() const
{
    return d_->path;
}

bool Workbook::isXls() const
{
    return d_->xls;
}

bool Workbook::date1904() const
{
    return d_->date1904;
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    // Names are known without loading any cells, so listing them is cheap.
    for (const auto &s : d_->sheets)
        names.append(s->d_->name);
    return names;
}

int Workbook::sheetCount() const
{
    return int(d_->sheets.size());
}

int Workbook::activeSheetIndex() const
{
    return d_->activeTab;
}

// The index counts from 0 but the message from 1: asking for index 2 of a workbook with two sheets
// reports "no sheet 3". The sheet remains owned by the workbook.
Sheet &Workbook::sheet(int index)
{
    if (index < 0 || size_t(index) >= d_->sheets.size())
        d_->fail(SheetError::Kind::NoSheet,
                 QStringLiteral("The workbook %1 has no sheet %2.").arg(d_->shownPath()).arg(index + 1));
    return *d_->sheets[size_t(index)];
}

// Upper and lower case are not told apart, and the first match wins.
Sheet &Workbook::sheet(const QString &name)
{
    for (auto &s : d_->sheets)
        if (s->d_->name.compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    // No return follows because fail() throws.
    d_->fail(SheetError::Kind::NoSheet,
             QStringLiteral("The workbook %1 has no sheet \"%2\".").arg(d_->shownPath(), name));
}

// Goes by the edits not yet saved. Writing the value a cell already has counts as a change too.
bool Workbook::isModified() const
{
    for (const auto &s : d_->sheets)
        if (!s->d_->edits.empty())
            return true;
    return false;
}

void Workbook::save()
{
    if (!isModified())
        return;
    // If saving throws, the edits stay in place, so the workbook still counts as modified and
    // save() can be called again.
    d_->saveXlsx();
    for (auto &s : d_->sheets)
        s->d_->edits.clear();
}

// ---- shared helpers ------------------------------------------------------------------

QString DecodeXmlEscapes(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    // One pass from left to right, and decoded characters are not looked at again. "_x000D_"
    // becomes a carriage return, while "_x005F_x000D_" becomes the plain text "_x000D_": its first
    // seven characters give "_", and the rest no longer starts with one.
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString EncodeXmlEscapes(const QString &text)
{
    static const QRegularExpression literal(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString s = text;
    // Text that merely looks like an escape gets its underscore escaped: "_x000D_" becomes
    // "_x005F_x000D_". This has to happen before control characters are replaced, or the escapes
    // made below would be escaped themselves.
    s.replace(literal, QStringLiteral("_x005F_\\1"));
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // XML 1.0 does not allow these characters even as references. Tab, line feed and carriage
        // return are allowed and stay. 0x1F becomes "_x001F_": toUpper() raises the x as well, so
        // it is lowered again.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(int(u), 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        else
            out += c;
    }
    return out;
}

namespace {

// Dollar signs and dots count as part of a word, so "$B$2" stays in one piece. A colon does not,
// so "A1:B2" is handled as two words.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.' || c == u'\\';
}

// Moves one reference part ("B2", "$B$2", "B", "2"); empty when it falls off
// the grid.
QString shiftReference(QStringView ref, int rows, int columns)
{
    qsizetype i = 0;
    // In a reference without letters, such as "$2", this sign belongs to the row; the row branch
    // below allows for that.
    const bool columnFixed = i < ref.size() && ref[i] == u'$';
    if (columnFixed)
        ++i;
    const qsizetype lettersAt = i;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    const QStringView letters = ref.mid(lettersAt, i - lettersAt);
    const bool rowFixed = i < ref.size() && ref[i] == u'$';
    const QStringView digits = ref.mid(rowFixed ? i + 1 : i);
    QString out;
    if (!letters.isEmpty()) {
        int column = 0;
        // Letters are digits in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28.
        for (const QChar c : letters)
            column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
        if (!columnFixed)
            column += columns;
        // Moving column A by -1 gives 0, which ends here with an empty result.
        if (column < 1 || column > kMaxColumn)
            return {};
        out += (columnFixed ? QStringLiteral("$") : QString()) + ColumnLetters(column);
    }
    if (!digits.isEmpty()) {
        int row = digits.toInt();
        // The row is fixed by its own sign ("B$2") or, where there are no letters, by the leading
        // one ("$2").
        if (!rowFixed && !(letters.isEmpty() && columnFixed))
            row += rows;
        if (row < 1 || row > kMaxRow)
            return {};
        out += ((rowFixed || (letters.isEmpty() && columnFixed)) ? QStringLiteral("$") : QString()) + QString::number(row);
    }
    return out;
}

} // namespace

namespace {

// Whether `word` is [$]letters[$]digits with 0-3 letters and 0-7 digits, as
// `letters` and `digits` ask.
bool isReferenceWord(QStringView word, bool letters, bool digits)
{
    qsizetype i = 0;
    if (i < word.size() && word[i] == u'$')
        ++i;
    qsizetype from = i;
    // Only ASCII letters are accepted, because shiftReference() counts from "A" to work out the
    // column.
    while (i < word.size() && word[i].isLetter() && word[i].unicode() < 128)
        ++i;
    const qsizetype letterCount = i - from;
    if (letterCount > 3 || (letterCount > 0) != letters)
        return false;
    if (letters && i < word.size() && word[i] == u'$')
        ++i;
    from = i;
    while (i < word.size() && word[i].isDigit())
        ++i;
    const qsizetype digitCount = i - from;
    // The whole word has to be used up, so "B2_x" is no reference. Seven digits are enough for the
    // last row, 1048576, and still fit an int.
    return i == word.size() && digitCount <= 7 && (digitCount > 0) == digits;
}

} // namespace

// Moves the relative references of a formula and copies everything else: "A1+$B$2" moved by one
// row and one column becomes "B2+$B$2".
QString ShiftFormula(const QString &formula, int rows, int columns)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = formula.size();
    while (i < n) {
        const QChar c = formula[i];
        if (c == u'"' || c == u'\'') {
            // texts and quoted sheet names are copied as they are
            qsizetype j = i + 1;
            // A doubled quote stands for one quote inside the text and is skipped as a pair, so
            // "a""b" is copied as one text. Without a closing quote the rest of the formula is
            // copied.
            while (j < n && !(formula[j] == c && (j + 1 >= n || formula[j + 1] != c)))
                j += formula[j] == c ? 2 : 1;
            out += QStringView(formula).mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (!isNameChar(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isNameChar(formula[j]))
            ++j;
        const QStringView word = QStringView(formula).mid(i, j - i);
        const QChar before = i > 0 ? formula[i - 1] : QChar();
        const QChar after = j < n ? formula[j] : QChar();
        // A bare "B" or "2" is a name or a number unless a colon stands next to it, as in "B:C" or
        // "2:3".
        const bool inRange = before == u':' || after == u':';
        // What follows the word decides too: "LOG10(" is a function and "Q1!" a sheet name, though
        // both words have the shape of a cell.
        const bool isReference = after != u'(' && after != u'!'
            && (isReferenceWord(word, true, true)
                || (inRange && (isReferenceWord(word, true, false) || isReferenceWord(word, false, true))));
        if (isReference) {
            const QString moved = shiftReference(word, rows, columns);
            // An empty result means that the reference left the grid, which the formula shows as
            // Excel does.
            out += moved.isEmpty() ? QStringLiteral("#REF!") : moved;
        } else {
            out += word;
        }
        i = j;
    }
    return out;
}

// The package:: prefix below is needed: without it the function would call itself.
void SetBeforeRenameHook(std::function<void(const QString &)> hook)
{
    // One hook for every package save: the workbook's and the documents'.
    package::SetBeforeRenameHook(std::move(hook));
}

} // namespace zarn::sheets
