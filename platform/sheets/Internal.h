#pragma once
// What the workbook, its sheets and the three file paths (the .xlsx package,
// the .xls reader and the write-back) share inside the library.

#include <zarn/sheets/Workbook.h>
#include <zarn/package/Package.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <map>
#include <memory>
#include <vector>

struct zip;
struct zip_file;
typedef struct zip_file zip_file_t;

namespace zarn::sheets {

// Texts laid end to end in large blocks that never move: a text costs its
// characters and one entry, however many there are.
class TextPool {
public:
    // Adds `text`; answers its index.
    int add(QStringView text);
    QString at(int index) const;
    qsizetype size() const { return qsizetype(entries_.size()); }
    // Bytes the characters take.
    qint64 bytes() const { return chars_ * 2; }
    void reserve(qsizetype count) { entries_.reserve(size_t(count)); }

private:
    struct Entry {
        quint32 block;
        quint32 offset;
        quint32 length;
    };
    std::vector<std::vector<char16_t>> blocks_;
    std::vector<Entry> entries_;
    qint64 chars_ = 0;
};

// One stored value in 16 bytes: the value itself, or the index of its text
// in a pool (the workbook's shared strings, or the sheet's own texts: inline
// strings, formula results and texts, errors).
struct StoredCell {
    quint16 column = 0;
    CellKind kind = CellKind::Empty;
    bool ownText = false;
    quint32 style = 0; // .xlsx: cell format index; .xls: one of XlsStyle
    union {
        double number = 0;
        qint32 text; // text, error and formula kinds
    };
    bool hasText() const
    {
        return kind == CellKind::Text || kind == CellKind::Error || kind == CellKind::Formula;
    }
};
static_assert(sizeof(StoredCell) == 16);

// A row's cells sit together in the sheet's cell store.
struct StoredRow {
    int row = 0;
    quint32 first = 0; // position of its first cell
    quint32 count = 0;
};

// The cells of a sheet in reading order, in blocks that never move, so that
// growing costs no copy and no spare room beyond one block.
class CellStore {
public:
    void push(const StoredCell &cell);
    const StoredCell &operator[](size_t i) const { return blocks_[i >> kShift][i & kMask]; }
    StoredCell &operator[](size_t i) { return blocks_[i >> kShift][i & kMask]; }
    size_t size() const { return size_; }
    void clear()
    {
        blocks_.clear();
        size_ = 0;
    }

private:
    static constexpr int kShift = 16;
    static constexpr size_t kMask = (size_t(1) << kShift) - 1;
    std::vector<std::unique_ptr<StoredCell[]>> blocks_;
    size_t size_ = 0;
};

// A value written into a cell, kept until the save.
struct CellEdit {
    bool isText = false;
    QString text;
    double number = 0;
};

struct Sheet::Data {
    WorkbookData *book = nullptr;
    int index = 0;
    QString name;
    QString part;          // package member of the sheet; empty for a chart sheet
    int sheetId = 0;       // the workbook's id of the sheet (calculation chain)
    bool loaded = false;
    CellStore cells;
    std::vector<StoredRow> rows; // by row
    TextPool ownTexts;
    int lastRow = 0, lastColumn = 0;
    // Written since the last save (what the save writes) and since opening
    // (what a read answers over the stored cells).
    std::map<std::pair<int, int>, CellEdit> edits;
    std::map<std::pair<int, int>, CellEdit> written;
    // Position in `rows` of each row number (-1 when absent), so that a
    // look-up costs the same on any sheet size.
    mutable std::vector<int> rowIndex;
    mutable bool rowIndexValid = false;

    const StoredCell *find(int row, int column) const;
    // Puts the cells read in row and column order, a cell given twice
    // keeping its last value; for files that store them out of order.
    void sortCells();
};

// Styles of .xls cells: FreeXL gives no formats, only whether a number is a
// date, a date and time, or a time.
enum XlsStyle { XlsGeneral = 0, XlsDate = 1, XlsDateTime = 2, XlsTime = 3 };

struct WorkbookData {
    QString path;
    Workbook::Access access = Workbook::Access::Read;
    Limits limits;
    bool xls = false;
    bool date1904 = false;
    int activeTab = 0;
    std::vector<std::unique_ptr<Sheet>> sheets;
    TextPool sharedStrings;
    bool sharedStringsLoaded = false;
    QString sharedStringsPart;
    QString workbookPart;
    QString calcChainPart;
    std::vector<QString> styleFormats; // by cell format index
    std::vector<char> styleIsDate;
    QString generalCode = QStringLiteral("General");

    // .xlsx
    std::unique_ptr<package::Package> archive;
    qint64 fileSize = 0;
    QDateTime fileModified;
    // .xls
    const void *xlsHandle = nullptr;

    ~WorkbookData();

    [[noreturn]] void fail(SheetError::Kind kind, const QString &message) const;
    QString shownPath() const;

    // The formats of a stored style.
    const QString &formatOf(int style) const;
    bool isDateStyle(int style) const;
    QString textOf(const Sheet::Data &sheet, const StoredCell &c) const;
    // Refuses the workbook once the texts read pass the cap.
    void checkTextBytes(const Sheet::Data *sheet, qint64 more) const;

    // .xlsx package
    void openPackage();
    bool hasPart(const QString &name) const;
    QByteArray readPart(const QString &name);
    // Opens a part to read in pieces, after the same checks as readPart.
    zip_file_t *openPart(const QString &name, qint64 &size);
    void readWorkbook();
    void loadSharedStrings();
    void loadXlsxSheet(Sheet::Data &sheet);
    void saveXlsx();

    // .xls
    void openXls();
    void loadXlsSheet(Sheet::Data &sheet);

    // A reader over a part that refuses a DTD.
    void checkToken(const QXmlStreamReader &reader, const QString &part) const;
    void checkEnd(const QXmlStreamReader &reader, const QString &part) const;
};

// An XML part read in pieces, the reader fed as it runs dry, so that a part
// never sits whole in memory; a DTD refuses the workbook.
class PartStream {
public:
    PartStream(WorkbookData &book, const QString &part);
    ~PartStream();
    PartStream(const PartStream &) = delete;
    PartStream &operator=(const PartStream &) = delete;
    QXmlStreamReader &reader() { return reader_; }
    // Moves to the next token; false at the end of the part or on an error.
    bool next();
    // Refuses a part that ended badly or short.
    void finish();

private:
    void feed();
    WorkbookData &book_;
    QString part_;
    zip_file_t *file_ = nullptr;
    qint64 size_ = 0, got_ = 0;
    qint64 run_ = 0; // bytes since the last tag began
    bool drained_ = false;
    QByteArray chunk_;
    QXmlStreamReader reader_;
};

// A formula shared down a range, as its cell `rows` down and `columns`
// across from the range's first cell holds it: relative references move.
QString ShiftFormula(const QString &formula, int rows, int columns);

// Texts in workbook XML escape characters XML cannot hold as _xHHHH_.
QString DecodeXmlEscapes(const QString &text);
QString EncodeXmlEscapes(const QString &text);

} // namespace zarn::sheets
