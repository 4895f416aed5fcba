// Reading an Excel 97-2003 workbook (.xls) through FreeXL: values and date
// kinds only, FreeXL gives no number formats.

#include "Internal.h"

#include <zarn/sheets/NumberFormat.h>

#include <QFile>

#include "LibFreeXl.h"

namespace zarn::sheets {

namespace {

// Reads a binary workbook into the cell store that the rest of the library uses, a flat list of
// cells per sheet with rows that point into it. openXls opens the file, learns its date system and
// makes one Sheet per worksheet without reading a cell. loadXlsSheet later reads one sheet's grid
// through the same xlsHandle, so it needs openXls to have succeeded. FreeXL error codes become
// SheetError kinds here, and both methods count on fail not returning.
SheetError::Kind kindOf(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return SheetError::Kind::NotFound;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return SheetError::Kind::Foreign;
    case FREEXL_INSUFFICIENT_MEMORY:
        return SheetError::Kind::TooLarge;
    default:
        return SheetError::Kind::Damaged;
    }
}

} // namespace

void WorkbookData::openXls()
{
    xls = true;
    activeTab = 0; // FreeXL does not tell the selected tab: the first stands for it
    // The two lists run side by side: a general format first, then date, date with time, and time.
    // A cell carries only a style number, so the order here has to agree with XlsDate, XlsDateTime
    // and XlsTime.
    styleFormats = {generalCode, BuiltInFormatCode(14), BuiltInFormatCode(22), BuiltInFormatCode(21)};
    styleIsDate = {0, 1, 1, 1};
    const QByteArray name = QFile::encodeName(path);
    const int rc = freexl().freexl_open(name.constData(), &xlsHandle);
    if (rc != FREEXL_OK) {
        // A failed open can still leave a handle behind. It is closed and set to null here,
        // because the destructor closes a handle that is not null and would otherwise do so twice.
        if (xlsHandle) {
            freexl().freexl_close(xlsHandle);
            xlsHandle = nullptr;
        }
        const SheetError::Kind kind = kindOf(rc);
        fail(kind, kind == SheetError::Kind::Foreign
                       ? QStringLiteral("%1 is not a workbook (.xlsx, .xlsm or .xls).").arg(shownPath())
                   : kind == SheetError::Kind::NotFound
                       ? QStringLiteral("The workbook %1 does not exist.").arg(shownPath())
                   : kind == SheetError::Kind::TooLarge
                       ? QStringLiteral("The workbook %1 is too large to read.").arg(shownPath())
                       : QStringLiteral("The workbook %1 is damaged or incomplete (error %2 of the .xls "
                                        "reader).")
                             .arg(shownPath())
                             .arg(rc));
    }
    unsigned int info = 0;
    // A protected workbook can open without an error, so the password flag is asked for
    // separately, before sheet names or cells are read.
    if (freexl().freexl_get_info(xlsHandle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        fail(SheetError::Kind::Encrypted,
             QStringLiteral("The workbook %1 is protected by a password; save a copy without the password "
                            "and open that.")
                 .arg(shownPath()));
    // The date system has to be known before a sheet is loaded, since loadXlsSheet turns dates
    // into serials with it.
    if (freexl().freexl_get_info(xlsHandle, FREEXL_BIFF_DATEMODE, &info) == FREEXL_OK)
        date1904 = info == FREEXL_BIFF_DATEMODE_1904;
    // Starts at 0 so that a failed query leaves no sheets, which ends in the error after the loop.
    unsigned int count = 0;
    freexl().freexl_get_info(xlsHandle, FREEXL_BIFF_SHEET_COUNT, &count);
    // FreeXL takes the sheet index as an unsigned short; the second bound keeps the casts from
    // wrapping, with 65534 the highest index used.
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
        const char *utf8 = nullptr;
        auto data = std::make_unique<Sheet::Data>();
        data->book = this;
        // loadXlsSheet selects the worksheet by this index, so a sheet whose name cannot be read
        // still gets its entry and keeps the numbering intact.
        data->index = int(i);
        if (freexl().freexl_get_worksheet_name(xlsHandle, (unsigned short)i, &utf8) == FREEXL_OK && utf8)
            data->name = QString::fromUtf8(utf8);
        sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(data))));
    }
    if (sheets.empty())
        fail(SheetError::Kind::Damaged, QStringLiteral("The workbook %1 has no sheets.").arg(shownPath()));
}

void WorkbookData::loadXlsSheet(Sheet::Data &sheet)
{
    auto damaged = [&](int rc) {
        fail(SheetError::Kind::Damaged,
             QStringLiteral("The workbook %1 is damaged: sheet \"%2\" cannot be read (error %3 of the .xls reader).")
                 .arg(shownPath(), sheet.name)
                 .arg(rc));
    };
    // FreeXL answers the dimension and cell calls for the active worksheet only, so the selection
    // comes first on each load.
    int rc = freexl().freexl_select_active_worksheet(xlsHandle, (unsigned short)sheet.index);
    if (rc != FREEXL_OK)
        damaged(rc);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    rc = freexl().freexl_worksheet_dimensions(xlsHandle, &rowCount, &columnCount);
    if (rc != FREEXL_OK)
        damaged(rc);
    // The limit is on the whole rectangle, empty cells included, because the loops below visit all
    // of it. Widening to 64 bits first matters: 70,000 rows by 62,000 columns is 4,340,000,000,
    // which would wrap in 32 bits.
    if (qint64(rowCount) * columnCount > limits.maxCells)
        fail(SheetError::Kind::TooLarge,
             QStringLiteral("The workbook %1 is not read: sheet \"%2\" holds more than %3 cells.")
                 .arg(shownPath(), sheet.name)
                 .arg(limits.maxCells));
    for (unsigned int r = 0; r < rowCount; ++r) {
        // FreeXL counts from 0 and the store from 1, so r = 0 becomes row 1. The second value is
        // the index of the row's first cell, taken before any is pushed.
        StoredRow row{int(r) + 1, quint32(sheet.cells.size()), 0};
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue v;
            rc = freexl().freexl_get_cell_value(xlsHandle, r, c, &v);
            if (rc != FREEXL_OK)
                damaged(rc);
            StoredCell cell;
            cell.column = quint16(c + 1);
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.kind = CellKind::Number;
                cell.number = double(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell.kind = CellKind::Number;
                cell.number = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.kind = CellKind::Text;
            {
                const QString text = QString::fromUtf8(v.value.text_value);
                // Qt strings hold two bytes per character unit, hence the doubling. The check
                // comes before the text is added to the sheet.
                checkTextBytes(&sheet, 2 * text.size());
                cell.ownText = true;
                cell.text = sheet.ownTexts.add(text);
                break;
            }
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                // FreeXL hands dates over as text; the serial is the workbook's own.
                const QString text = QString::fromUtf8(v.value.text_value);
                cell.kind = CellKind::Number;
                if (v.type == FREEXL_CELL_TIME) {
                    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
                    // The serial of a time is its share of a day: 06:00:00 is 21,600,000 ms of
                    // 86,400,000, so 0.25.
                    cell.number = t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0;
                    cell.style = XlsTime;
                } else {
                    const QDateTime when = QDateTime::fromString(
                        text, v.type == FREEXL_CELL_DATE ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    if (!when.isValid())
                        damaged(FREEXL_ILLEGAL_CELL_ROW_COL);
                    cell.number = DateTimeToSerial(when, date1904);
                    cell.style = v.type == FREEXL_CELL_DATE ? XlsDate : XlsDateTime;
                }
                break;
            }
            default:
                // Empty cells are not stored; this goes on to the next column, and the gap shows
                // only in the column numbers.
                continue;
            }
            sheet.cells.push(cell);
            ++row.count;
        }
        // Rows without a stored cell leave no entry, so lastRow is the last row with content and
        // not the sheet's stated height. Cells are pushed in column order, which makes the last
        // one the rightmost.
        if (row.count > 0) {
            sheet.lastColumn = std::max<int>(sheet.lastColumn, sheet.cells[sheet.cells.size() - 1].column);
            sheet.lastRow = row.row;
            sheet.rows.push_back(row);
        }
    }
}

} // namespace zarn::sheets
