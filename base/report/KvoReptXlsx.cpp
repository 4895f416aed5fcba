// The spreadsheet output of the text-report engine, written with
// libxlsxwriter: one row per line, the three parts of a centred line in
// merged cells A:C, D:F and G:I, column lines one text per cell with the
// column's width.
#include "zarn/base/KvoRept.h"

#include "ReportBoxes.h"
#include "zarn/base/RunFolders.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "zarn/base/LibXlsxWriter.h"

namespace zarn {

namespace {

// A failed step of the export, with the message that names it.
struct SheetError {
    int number;
    // Reaches the user only with number 6032, whose message takes an argument; for the other
    // numbers EXCELOut loads a fixed text.
    QString detail;
};

// Turns a libxlsxwriter return code into a SheetError, so a failing cell write leaves writeLine at
// once and unwinds through ~Workbook.
void check(lxw_error error, int number)
{
    if (error != LXW_NO_ERROR)
        throw SheetError{number, QString::fromUtf8(xlsxwriter().lxw_strerror(error))};
}

class Workbook {
public:
    Workbook(const QString &path, const QString &tmpDir)
    {
        // The options take a bare char pointer, so the encoded path is kept in a member that lives
        // as long as the book.
        tmpDir_ = QFile::encodeName(tmpDir);
        lxw_workbook_options options{};
        options.tmpdir = tmpDir_.data();
        book_ = xlsxwriter().workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (book_)
            sheet_ = xlsxwriter().workbook_add_worksheet(book_, nullptr);
        if (!book_ || !sheet_)
            throw SheetError{6027, {}};
        // The slot order is left, right, centre because format() indexes with int(TAlignment); it
        // has to follow the order of that enum.
        for (int i = 0; i < 3; ++i) {
            formats_[i] = xlsxwriter().workbook_add_format(book_);
            xlsxwriter().format_set_align(formats_[i], i == 0 ? LXW_ALIGN_LEFT : i == 1 ? LXW_ALIGN_RIGHT : LXW_ALIGN_CENTER);
        }
    }
    // Closes a book that close() did not reach, after a cancel or an exception. The result is
    // dropped because a destructor must not throw.
    ~Workbook()
    {
        if (book_)
            xlsxwriter().workbook_close(book_);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_worksheet *sheet() const { return sheet_; }
    lxw_format *format(TAlignment a) const { return formats_[int(a)]; }

    void close()
    {
        // workbook_close frees the book even when it reports an error, so the member is cleared
        // first; otherwise a throwing check would let the destructor close it again. The sheet and
        // formats go with the book and must not be used afterwards.
        lxw_workbook *book = book_;
        book_ = nullptr;
        check(xlsxwriter().workbook_close(book), 6032);
    }

private:
    // For the workbook's whole life, its close included: libxlsxwriter
    // prints numbers and measures with printf, in the file's C notation.
    db::CNumericScope numbers_;
    QByteArray tmpDir_;
    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *formats_[3] = {};
};

void writeLine(const Workbook &book, const TRptLine &line, lxw_row_t row)
{
    lxw_worksheet *sheet = book.sheet();
    // value(i) yields an empty string for a missing part, so short lines need no bounds check.
    auto text = [&](qsizetype i) { return line.texts.value(i).toUtf8(); };
    switch (line.kind) {
    case TLineType::liLine:
        // A blank cell still makes the row, so rows and lines stay one to one.
        if (line.texts.value(0).isEmpty())
            check(xlsxwriter().worksheet_write_blank(sheet, row, 0, book.format(TAlignment::taLeftJustify)), 6028);
        else
            check(xlsxwriter().worksheet_write_string(sheet, row, 0, text(0).constData(), nullptr), 6028);
        break;
    case TLineType::liCenter:
    case TLineType::liCenterNM: {
        const TAlignment aligns[3] = {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify};
        for (int part = 0; part < 3; ++part)
            check(xlsxwriter().worksheet_merge_range(sheet, row, lxw_col_t(part * 3), row, lxw_col_t(part * 3 + 2),
                                        text(part).constData(), book.format(aligns[part])),
                  6029);
        break;
    }
    case TLineType::liColumns:
    case TLineType::liColumnsCenter: {
        // Texts and widths are paired: 5 texts with 3 widths give 3 cells, and a line without
        // widths leaves its row empty.
        const qsizetype n = std::min(line.texts.size(), line.widths ? line.widths->size() : 0);
        for (qsizetype i = 0; i < n; ++i) {
            check(xlsxwriter().worksheet_write_string(sheet, row, lxw_col_t(i), text(i).constData(), book.format(line.align(i))),
                  6030);
            // For i = 2 this builds "C:C", from which both lookups return column 2. A width
            // applies to the whole sheet column, so the last column line written decides it.
            const QByteArray letters = TKvoReport::ColumnLetters(int(i) + 1).toLatin1();
            const QByteArray cols = letters + ':' + letters;
            check(xlsxwriter().worksheet_set_column(sheet, xlsxwriter().lxw_name_to_col(cols.constData()), xlsxwriter().lxw_name_to_col_2(cols.constData()),
                                       line.widths->at(i), nullptr),
                  6030);
        }
        break;
    }
    // Nothing is written, but the caller derives the row from the line index, so an empty row
    // remains.
    case TLineType::liSeparators:
        break;
    }
}

} // namespace

// Letters count from 1 and have no zero digit, hence the n - 1. For 28: 27 % 26 = 1 gives B, then
// n = 27 / 26 = 1 gives A, so "AB". Zero or less gives an empty string.
QString TKvoReport::ColumnLetters(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Returns true only once the finished file is in place and handed to ShowSpreadsheet. A cancel
// returns false silently, a failure returns false after a message.
bool TKvoReport::EXCELOut(int fromPage, int toPage)
{
    const int first = PageStart(fromPage);
    const int end = PageEnd(toPage);
    reportdetail::WorkingScope box(LoadZarnResString(5024), (toPage - fromPage + 1) * linesPerPage_);
    try {
        // Written in a folder of our own first: a cancelled or failed export
        // leaves nothing behind.
        QTemporaryDir work;
        if (!work.isValid())
            throw SheetError{6027, work.errorString()};
        const QString written = work.filePath(QStringLiteral("report.xlsx"));
        {
            // Declared after the temporary folder and in its own block, so the book is closed
            // before the folder is removed and before the copy.
            Workbook book(written, work.path());
            for (int i = first; i < end; ++i) {
                writeLine(book, Line(i), lxw_row_t(i - first));
                if (box.update(i - first + 1))
                    return false;
            }
            // Called explicitly because this is where the file gets written, and an error here
            // must stop the copy.
            book.close();
        }

        const QString target =
            SpreadsheetFolder.isEmpty()
                ? QDir(SessionTempFolder()).filePath(OutputFileTitle() + QStringLiteral(".xlsx"))
                : DatedOutputFile(SpreadsheetFolder, QStringLiteral(".xlsx"));
        // QFile::copy refuses to overwrite, so an earlier file has to go first. If it can't be
        // removed, the copy fails and 6032 names the target.
        QFile::remove(target);
        if (!QFile::copy(written, target))
            throw SheetError{6032, target};
        ShowSpreadsheet(target);
        return true;
    } catch (const SheetError &e) {
        const QString text = e.number == 6032 ? FormatZarnMessage(6032, {e.detail})
                                              : LoadZarnResString(e.number);
        ui::showMessage(ui::MessageKind::Error, e.number, text);
    } catch (const std::exception &e) {
        ui::showMessage(ui::MessageKind::Error, 6032,
                        FormatZarnMessage(6032, {QString::fromLocal8Bit(e.what())}));
    }
    return false;
}

} // namespace zarn
