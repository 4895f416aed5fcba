#pragma once
// What the workbook, its sheets and the three file paths (the .xlsx package,
// the .xls reader and the write-back) share inside the library.

#include <zarn/sheets/Workbook.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <map>
#include <vector>

struct zip;

namespace zarn::sheets {

// One stored value. Texts sit in a pool: the workbook's shared strings, or
// the sheet's own texts (inline strings, formula texts, errors, edits).
struct StoredCell {
    int column = 0;
    CellKind kind = CellKind::Empty;
    bool ownText = false;
    int style = 0;   // .xlsx: cell format index; .xls: one of XlsStyle
    int text = -1;   // index into the text pool
    double number = 0;
};

struct StoredRow {
    int row = 0;
    std::vector<StoredCell> cells; // by column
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
    std::vector<StoredRow> rows; // by row
    QStringList ownTexts;
    int lastRow = 0, lastColumn = 0;
    std::map<std::pair<int, int>, CellEdit> edits;
    // Position in `rows` of each row number (-1 when absent), rebuilt after
    // a row is added, so that a look-up costs the same on any sheet size.
    mutable std::vector<int> rowIndex;
    mutable bool rowIndexValid = false;

    const StoredCell *find(int row, int column) const;
    StoredCell &place(int row, int column);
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
    QStringList sharedStrings;
    bool sharedStringsLoaded = false;
    QString sharedStringsPart;
    QString workbookPart;
    QString calcChainPart;
    std::vector<QString> styleFormats; // by cell format index
    std::vector<char> styleIsDate;
    QString generalCode = QStringLiteral("General");

    // .xlsx
    zip *archive = nullptr;
    qint64 bytesRead = 0;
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
    const QString &textOf(const Sheet::Data &sheet, const StoredCell &c) const;

    // .xlsx package
    void openPackage();
    bool hasPart(const QString &name) const;
    QByteArray readPart(const QString &name);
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

// Package member names: a relationship target resolved against the folder
// of the part that holds it.
QString ResolvePartName(const QString &sourcePart, const QString &target);
// Texts in workbook XML escape characters XML cannot hold as _xHHHH_.
QString DecodeXmlEscapes(const QString &text);
QString EncodeXmlEscapes(const QString &text);

// Called between the finished temporary file and the rename (tests).
void RunBeforeRenameHook(const QString &temporaryPath);

} // namespace zarn::sheets
