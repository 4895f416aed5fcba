#pragma once
// Our own spreadsheet reader with cell write-back: what the programs once
// asked of a spreadsheet application through automation (open a workbook,
// read a cell's unformatted value or its shown text by address, write a text
// or a number into a cell, save and close).
//
// - .xlsx / .xlsm are read from their zip package; .xls (BIFF) through
//   FreeXL, read-only, with its first sheet standing for the active one.
// - Nothing in a workbook runs: formulas are not evaluated (the value saved
//   with the workbook is read), macros, links, connections and embedded
//   objects are ignored and kept as they are.
// - Only the sheet asked for is parsed, on first use.
// - Writing is for .xlsx/.xlsm opened with Access::ReadWrite. save() rewrites
//   only the sheets written to (and the calculation chain when a formula was
//   dropped); every other part is copied unchanged, into a temporary file in
//   the same folder that is then renamed over the original.
// - Every failure raises SheetError naming the file; a failed open or save
//   writes nothing and leaves the original file as it was.

#include <zarn/sheets/Address.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace zarn::sheets {

class SheetError : public std::runtime_error {
public:
    enum class Kind {
        NotFound,      // no such file
        Foreign,       // not a workbook of a kind we read
        Damaged,       // truncated or inconsistent
        Encrypted,     // password-protected
        TooLarge,      // over one of the caps (Limits)
        Dtd,           // a part declares a DTD
        BadAddress,    // a cell address outside A1:XFD1048576
        ReadOnly,      // a write to an .xls, or to a workbook opened to read
        NoSheet,       // a sheet index or name that does not exist
        Changed,       // the file changed on disk since it was opened
        WriteFailed,   // the save could not be completed
    };
    SheetError(Kind kind, const QString &path, const QString &message)
        : std::runtime_error(message.toStdString()), kind_(kind), path_(path), message_(message) {}
    Kind kind() const { return kind_; }
    // The workbook's file the error is about.
    const QString &path() const { return path_; }
    const QString &message() const { return message_; }

private:
    Kind kind_;
    QString path_;
    QString message_;
};

// Caps that keep a hostile or broken file from exhausting memory or time.
struct Limits {
    qint64 maxFileBytes = 256ll << 20;
    qint64 maxPartBytes = 512ll << 20;     // one part, uncompressed
    qint64 maxTotalBytes = 1024ll << 20;   // every part read, uncompressed
    qint64 maxEntries = 10000;             // members of the package
    double maxRatio = 250.0;               // uncompressed / compressed, per part
    qint64 ratioFreeBytes = 1ll << 20;     // parts smaller than this skip the ratio check
    qint64 maxCells = 10'000'000;          // cells of one sheet; texts of the workbook
    qint64 maxTextBytes = 256ll << 20;     // characters of the texts held (two bytes each)
    qint64 maxTextRunBytes = 16ll << 20;   // one stretch of a part between tags, unpacked
};

// Formula: a formula saved without its result, as programs that do not
// calculate write them; its value is empty and formula() holds its text.
// A formula saved with its result reads as that result.
enum class CellKind : unsigned char { Empty, Number, Text, Boolean, Error, Formula };

// One cell's content as saved in the workbook, with its number format.
class Cell {
public:
    CellKind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == CellKind::Empty; }
    // The unformatted value: a double for numbers (dates as their serial), a
    // QString for text and errors ("#DIV/0!"), a bool for booleans; null when
    // empty or a formula without its result.
    QVariant value() const;
    // The text of the unformatted value: numbers with up to 15 significant
    // digits ("0.3", "1234.5"), dates as "yyyy-MM-dd" (with " hh:mm:ss" when
    // there is a time of day), booleans "TRUE"/"FALSE", errors their code;
    // empty for an empty cell.
    QString valueText() const;
    // The text the cell shows through its number format.
    QString shownText() const;
    double number() const { return number_; }
    QString text() const { return kind_ == CellKind::Formula ? QString() : text_; }
    // The formula of a Formula cell, without its "=" ("B2*2"); empty for
    // other kinds.
    QString formula() const;
    bool boolean() const { return kind_ == CellKind::Boolean && number_ != 0; }
    // The number format code ("General" when there is none).
    QString formatCode() const { return format_; }
    // A number whose format shows a date or time.
    bool isDate() const;
    // The date and time of a date cell's serial; invalid for the 1900
    // system's phantom 29 February 1900 (serial 60) and for non-dates.
    QDateTime dateTime() const;
    bool date1904() const { return date1904_; }

private:
    friend class Sheet;
    friend struct SheetBuilder;
    CellKind kind_ = CellKind::Empty;
    double number_ = 0;
    QString text_;
    QString format_ = QStringLiteral("General");
    bool date1904_ = false;
};

class Workbook;

// One sheet of an open workbook; belongs to the workbook.
class Sheet {
public:
    ~Sheet();
    QString name() const;
    // The cell at `address` ("C3"); an empty cell where nothing is stored.
    // An address outside A1:XFD1048576 raises SheetError (BadAddress).
    Cell cell(const QString &address) const;
    // The cell at 1-based `row` and `column`.
    Cell cell(int row, int column) const;
    // The highest row and column holding a value (0 when none).
    int lastRow() const;
    int lastColumn() const;

    // Write a text or a number into a cell: its style is kept, its formula
    // dropped, a missing row or cell is added in order. Takes effect in the
    // file at Workbook::save(). Raises SheetError (ReadOnly) on an .xls or a
    // workbook opened to read only.
    void setText(const QString &address, const QString &text);
    void setText(int row, int column, const QString &text);
    void setNumber(const QString &address, double value);
    void setNumber(int row, int column, double value);

    struct Data; // the library's own

private:
    friend class Workbook;
    friend struct WorkbookData;
    explicit Sheet(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d_;
};

class Workbook {
public:
    enum class Access { Read, ReadWrite };

    // Opens `path` (.xlsx, .xlsm or .xls, told apart by content). With
    // ReadWrite an .xls is refused before anything is read.
    static std::unique_ptr<Workbook> open(const QString &path, Access access = Access::Read,
                                          const Limits &limits = {});
    ~Workbook();

    QString path() const;
    bool isXls() const;
    bool date1904() const;
    // Sheet names in tab order.
    QStringList sheetNames() const;
    int sheetCount() const;
    // The tab selected when the workbook was saved (0-based); an .xls answers 0.
    int activeSheetIndex() const;
    Sheet &sheet(int index);
    Sheet &sheet(const QString &name);
    Sheet &firstSheet() { return sheet(0); }
    Sheet &activeSheet() { return sheet(activeSheetIndex()); }

    // Whether a cell was written since opening or the last save.
    bool isModified() const;
    // Writes the changes into the file in place (see the contract above).
    // Nothing to write: the file is left untouched.
    void save();

private:
    friend struct WorkbookData;
    Workbook();
    std::unique_ptr<struct WorkbookData> d_;
};

} // namespace zarn::sheets
