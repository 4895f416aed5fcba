#pragma once
// A document of pages, as every output takes it: the output dialog, the
// preview, the printer and the PDF and e-mail writers see only this, so a
// text report and a band layout leave the program the same way. The document
// lays its pages out for the printer's page, then draws any page on a painter
// it is given.

#include <QFont>
#include <QPageSize>
#include <QPointF>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class QPrinter;

namespace zarn {

// What a document is laid out for on a printer, in printer pixels.
struct TPrinterGeometry {
    QFont font;            // the font the document prints with
    int charsPerLine = 0;  // page width over the width of "0"
    int lineHeight = 0;    // height of "0"
    int linesPerPage = 0;  // page height over the line height
    QSize physicalPage;    // the whole sheet
    QPoint printingOffset; // top left of the printable area on the sheet
    QSize zero;            // width and height of "0"
};

// The surface one page is drawn on. The painter carries the font of the
// surface: the printer's from the geometry, the preview's at its zoom, Arial
// 8 points on a PDF page.
struct TPageCanvas {
    bool pdf = false;   // a PDF page, in points
    QPoint origin;      // top left of the printable area, in the painter's units
    int lineHeight = 0; // one line of the painter's font (the PDF's is 8 points)
    int pageWidth = 0;  // the whole sheet's width, in the painter's units
    QPointF sheet;      // top left of the whole sheet, in the painter's units
};

// What outputs need to know of a document besides its pages.
struct TOutputInfo {
    QString company;        // the PDF's author
    QString pdfFolder;      // PDF output; empty: the user's documents folder
    QString mailTempFolder; // e-mail attachments; empty: the system's temporary folder
    int helpContext = 0;    // 0: no Help button
    bool portrait = true;
    // A document with a sheet of its own (a band layout); invalid: the
    // outputs' own (595 x 841 points on a PDF, the printer's paper).
    QPageSize pageSize;
    // The outputs' captions; empty: the document's title ("Print Preview"
    // for the preview). Status texts carry %p for the page number: printing
    // on a printer, generating a file.
    QString dialogTitle;
    QString previewTitle;
    QString statusTitle;
    QString printingText;
    QString generatingText;
};

class TPagedOutput {
public:
    virtual ~TPagedOutput() = default;

    // The window caption, the PDF's title, the e-mail's subject and the
    // output file's name.
    virtual QString OutputTitle() const = 0;
    // Pages laid out; 0 before LayOutPages or when there is nothing to print.
    virtual int OutputPageCount() const = 0;
    // Draws page `page` (1-based, within the count) on `painter`.
    virtual void DrawPage(QPainter &painter, int page, const TPageCanvas &canvas) = 0;

    // Turns the printer to the document's orientation and measures its page.
    virtual TPrinterGeometry MeasurePage(QPrinter &printer) const = 0;
    // Lays the pages out for that page; false when the document made none.
    virtual bool LayOutPages(const TPrinterGeometry &geometry) = 0;
    virtual TOutputInfo OutputInfo() const = 0;
    // An output reached its last page.
    virtual void OutputFinished() {}

    // Documents that can also be written as a spreadsheet.
    virtual bool HasSpreadsheet() const { return false; }
    // Pages from..to as a spreadsheet, shown to the user; false on Cancel or
    // failure (shown there).
    virtual bool SpreadsheetOut(int fromPage, int toPage) { return false; }
};

// The file name an output of a document titled `title` gets: the title (or
// "Untitled Report") with the characters that cannot stand in a file name
// blanked.
QString OutputFileTitle(const QString &title);
// folder/<file title> as of DD MMM YYYY HHMM<extension>
QString DatedOutputFile(const QString &title, const QString &folder, const QString &extension);
// A new empty file for an output in a folder others may share:
// folder/<file title> as of DD MMM YYYY HHMM <unique part><extension>, made
// by this call (never an existing file, nor one a link names). Raises
// EZarnException 6008 when none can be made.
QString NewDatedOutputFile(const QString &title, const QString &folder, const QString &extension);

} // namespace zarn
