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
    }
    return {};
}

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
            if (d.valid) {
                QString s = QStringLiteral("%1-%2-%3")
                                .arg(d.year, 4, 10, QChar(u'0'))
                                .arg(d.month, 2, 10, QChar(u'0'))
                                .arg(d.day, 2, 10, QChar(u'0'));
                if (d.hour || d.minute || d.second)
                    s += QStringLiteral(" %1:%2:%3")
                             .arg(d.hour, 2, 10, QChar(u'0'))
                             .arg(d.minute, 2, 10, QChar(u'0'))
                             .arg(d.second, 2, 10, QChar(u'0'));
                return s;
            }
        }
        QString s = QString::number(number_, 'g', 15);
        return s.replace(u'e', u'E');
    }
    case CellKind::Boolean:
        return number_ != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Text:
    case CellKind::Error:
        return text_;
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
    case CellKind::Boolean:
    case CellKind::Error:
        return valueText();
    }
    return {};
}

// ---- Sheet ----------------------------------------------------------------------

const StoredCell *Sheet::Data::find(int row, int column) const
{
    if (!rowIndexValid) {
        rowIndex.assign(size_t(rows.empty() ? 1 : rows.back().row + 1), -1);
        for (size_t i = 0; i < rows.size(); ++i)
            rowIndex[size_t(rows[i].row)] = int(i);
        rowIndexValid = true;
    }
    if (row < 0 || size_t(row) >= rowIndex.size() || rowIndex[size_t(row)] < 0)
        return nullptr;
    const auto r = rows.begin() + rowIndex[size_t(row)];
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                              [](const StoredCell &x, int n) { return x.column < n; });
    if (c == r->cells.end() || c->column != column)
        return nullptr;
    return &*c;
}

StoredCell &Sheet::Data::place(int row, int column)
{
    auto r = std::lower_bound(rows.begin(), rows.end(), row,
                              [](const StoredRow &x, int n) { return x.row < n; });
    if (r == rows.end() || r->row != row) {
        r = rows.insert(r, StoredRow{row, {}});
        rowIndexValid = false;
    }
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                              [](const StoredCell &x, int n) { return x.column < n; });
    if (c == r->cells.end() || c->column != column) {
        StoredCell cell;
        cell.column = column;
        c = r->cells.insert(c, cell);
    }
    lastRow = std::max(lastRow, row);
    lastColumn = std::max(lastColumn, column);
    return *c;
}

Sheet::Sheet(std::unique_ptr<Data> data) : d_(std::move(data)) {}
Sheet::~Sheet() = default;

QString Sheet::name() const
{
    return d_->name;
}

namespace {

void ensureLoaded(Sheet::Data &d)
{
    if (d.loaded)
        return;
    if (d.book->xls)
        d.book->loadXlsSheet(d);
    else if (!d.part.isEmpty())
        d.book->loadXlsxSheet(d);
    d.loaded = true;
}

CellAddress checkedAddress(const WorkbookData &book, const QString &address)
{
    const auto a = ParseCellAddress(address);
    if (!a)
        book.fail(SheetError::Kind::BadAddress,
                  QStringLiteral("\"%1\" is no cell of a workbook (A1 to XFD1048576); asked of %2.")
                      .arg(address, book.shownPath()));
    return *a;
}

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

Cell Sheet::cell(int row, int column) const
{
    checkRowColumn(*d_->book, row, column);
    ensureLoaded(*d_);
    Cell out;
    const StoredCell *c = d_->find(row, column);
    if (!c)
        return out;
    out.kind_ = c->kind;
    out.number_ = c->number;
    if (c->text >= 0)
        out.text_ = d_->book->textOf(*d_, *c);
    out.format_ = d_->book->formatOf(c->style);
    out.date1904_ = d_->book->date1904;
    return out;
}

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
    ensureLoaded(d);
    StoredCell &c = d.place(row, column);
    if (edit.isText) {
        c.kind = CellKind::Text;
        c.ownText = true;
        c.text = int(d.ownTexts.size());
        d.ownTexts.append(edit.text);
    } else {
        c.kind = CellKind::Number;
        c.number = edit.number;
        c.text = -1;
    }
    d.edits[{row, column}] = std::move(edit);
}

} // namespace

void Sheet::setText(const QString &address, const QString &text)
{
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
    if (!std::isfinite(value))
        d_->book->fail(SheetError::Kind::WriteFailed,
                       QStringLiteral("A workbook cell cannot hold an infinite number (%1).").arg(d_->book->shownPath()));
    applyEdit(*d_, row, column, CellEdit{false, {}, value});
}

// ---- WorkbookData ------------------------------------------------------------------

void WorkbookData::fail(SheetError::Kind kind, const QString &message) const
{
    throw SheetError(kind, path, message);
}

QString WorkbookData::shownPath() const
{
    return QDir::toNativeSeparators(path);
}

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

const QString &WorkbookData::textOf(const Sheet::Data &sheet, const StoredCell &c) const
{
    static const QString none;
    const QStringList &pool = c.ownText ? sheet.ownTexts : sharedStrings;
    return c.text >= 0 && c.text < pool.size() ? pool[c.text] : none;
}

void WorkbookData::checkToken(const QXmlStreamReader &reader, const QString &part) const
{
    if (reader.tokenType() == QXmlStreamReader::DTD)
        fail(SheetError::Kind::Dtd,
             QStringLiteral("The workbook %1 is not read: its part %2 declares a document type, which "
                            "workbooks never need.")
                 .arg(shownPath(), part));
}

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
    if (access == Access::ReadWrite && info.suffix().compare(u"xls", Qt::CaseInsensitive) == 0)
        refuseXlsWrite(d);
    if (!info.exists())
        d.fail(SheetError::Kind::NotFound, QStringLiteral("The workbook %1 does not exist.").arg(d.shownPath()));
    if (!info.isFile())
        d.fail(SheetError::Kind::Foreign, QStringLiteral("%1 is not a file.").arg(d.shownPath()));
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
    if (magic.startsWith("PK\x03\x04") || magic.startsWith("PK\x05\x06")) {
        f.close();
        d.openPackage();
        d.readWorkbook();
    } else if (magic == cfb) {
        // A password-protected .xlsx is a compound file holding the
        // encrypted package; a plain compound file is an .xls.
        const QByteArray all = f.readAll();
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

Sheet &Workbook::sheet(int index)
{
    if (index < 0 || size_t(index) >= d_->sheets.size())
        d_->fail(SheetError::Kind::NoSheet,
                 QStringLiteral("The workbook %1 has no sheet %2.").arg(d_->shownPath()).arg(index + 1));
    return *d_->sheets[size_t(index)];
}

Sheet &Workbook::sheet(const QString &name)
{
    for (auto &s : d_->sheets)
        if (s->d_->name.compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    d_->fail(SheetError::Kind::NoSheet,
             QStringLiteral("The workbook %1 has no sheet \"%2\".").arg(d_->shownPath(), name));
}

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
    d_->saveXlsx();
    for (auto &s : d_->sheets)
        s->d_->edits.clear();
}

// ---- shared helpers ------------------------------------------------------------------

QString ResolvePartName(const QString &sourcePart, const QString &target)
{
    QString t = target;
    t.replace(u'\\', u'/');
    if (t.startsWith(u'/'))
        return QDir::cleanPath(t.mid(1));
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    QString joined = QDir::cleanPath(folder + t);
    while (joined.startsWith(QStringLiteral("../")))
        joined = joined.mid(3);
    return joined;
}

QString DecodeXmlEscapes(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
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
    s.replace(literal, QStringLiteral("_x005F_\\1"));
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(int(u), 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        else
            out += c;
    }
    return out;
}

namespace {
std::function<void(const QString &)> &beforeRenameHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
} // namespace

void SetBeforeRenameHook(std::function<void(const QString &)> hook)
{
    beforeRenameHook() = std::move(hook);
}

void RunBeforeRenameHook(const QString &temporaryPath)
{
    if (beforeRenameHook())
        beforeRenameHook()(temporaryPath);
}

} // namespace zarn::sheets
