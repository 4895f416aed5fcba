#pragma once
// The output dialog through which every paged document (a text report, a
// band layout) leaves the program. It lays the document out once for the
// printer's page, lets the user pick the destination (printer, PDF file,
// spreadsheet when the document offers one, e-mail) and a page range, offers
// a preview and printer set-up, and drives the chosen output page by page
// with a Cancel box.

#include "zarn/base/IniFile.h"
#include "zarn/base/KvoRept.h"
#include "zarn/base/PagedOutput.h"
#include "zarn/base/Settings.h"

#include <QDialog>
#include <QFont>
#include <QPageSize>
#include <QPoint>
#include <QPrinter>
#include <QSize>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTemporaryDir;
class QWidget;

namespace zarn {

// Where the output goes. The silent e-mail run belongs to the report
// library's variant of the dialog.
enum class TPrintMode { pmPrinter = 0, pmPDF = 1, pmExcel = 2, pmEmail = 3, pmSilentEmail = 4 };

// The paper reports are laid out on when no printer is set up: `PaperSize`
// of section `PRINTING` in the settings file, a page size name such as "A4",
// "Letter" or "Legal" (any case); A4 when unset or not a known name.
inline const QString kIniPrinting = QStringLiteral("PRINTING");
inline const QString kIniPaperSize = QStringLiteral("PaperSize");
QPageSize ReportPaperSize(const IniFile &ini = ZarnIni());
// A printer that is not set up (no printer name: Qt's own PDF engine) takes
// the settings' paper; a chosen printer keeps its own.
void UseReportPaper(QPrinter &printer, const IniFile &ini = ZarnIni());

// Turns the printer to the report's orientation and measures it for a text
// report of `reportWidth` characters: Arial at the size that fits the report
// (10 down to 7 points); in landscape 4 lines fewer than the page holds.
TPrinterGeometry MeasurePrinter(QPrinter &printer, TKvoReportOrientation orientation, int reportWidth);

// Told each page (page, last page) and asked after each page; either may
// throw to abandon the output.
struct TOutputProgress {
    std::function<void(int page, int toPage)> page;
    std::function<void()> poll;
};

// Pages from..to of a laid-out document as a PDF file: its title, its
// company as creator, 595 x 841 points (turned for landscape), Arial 8. The
// document is told it finished at the last page. Raises on a file that
// cannot be written; a partly written file is removed.
void WriteReportPdf(TPagedOutput &document, const QString &path, int fromPage, int toPage, bool portrait,
                    const TOutputProgress &progress = {});

// Runs the output dialog modally for `document`; true when an output
// finished. An error of the document, or one without pages (6002) or not
// made (6001), passes to the caller.
bool Print_bRun(TPagedOutput &document);
// The same, opening on `defaultMode`; the destination of the finished output
// goes to `used` (unchanged when none finished).
bool Print_bRun(TPagedOutput &document, TPrintMode defaultMode, TPrintMode *used);

// Whether the system has a printer to print on: an installed one, or the
// PDF-backed printer declared for unattended runs.
bool PrinterInstalled();
// Declares a printer that writes every print job to the PDF file `path`
// (tests and unattended runs); an empty path takes it away. A program
// started with ZARN_PDF_PRINTER=<path> in its environment has it declared.
void DeclarePdfPrinter(const QString &path);
QString DeclaredPdfPrinter();

class TfrmPrint : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog only; Initialise lays the document out.
    explicit TfrmPrint(TPagedOutput &document, TPrintMode mode = TPrintMode::pmPrinter, QWidget *parent = nullptr);
    ~TfrmPrint() override;

    // Lays the document out for the printer, sets the page range to all
    // pages and lays the dialog out; errors pass to the caller.
    virtual void Initialise();
    // Lays the document out when the geometry changed: 6002 without pages,
    // 6001 when the document made none.
    virtual void Prepare();
    // Measures the printer; a changed line count lays the document out
    // again before the next output.
    virtual void UpdateSize();
    // The chosen output; true when it finished. Printer, PDF and e-mail
    // failures and cancels raise 6008 with the cause.
    virtual bool PrintIt();
    virtual bool PrinterPrint();
    virtual bool PrintPDF();
    virtual bool ExcelPrint();
    virtual bool PrintEmail();
    virtual void SetPrintMode(TPrintMode mode);

    TPrintMode PrintMode() const { return mode_; }
    int FromPage() const;
    int ToPage() const;
    // Chooses Range and sets both ends.
    void SetPageRange(int fromPage, int toPage);
    bool Prepared() const { return prepared_; }
    const TPrinterGeometry &Geometry() const { return geometry_; }
    QPrinter &Printer() { return printer_; }
    TPagedOutput &Document() const { return document_; }

signals:
    void helpRequested(int context);

protected:
    // Shows a written PDF file.
    virtual void ShowPdf(const QString &path);
    // The e-mail dialog for a written attachment, shown modally.
    virtual void ShowEmailDialog(const QString &path);
    // Writes the chosen pages into `folder` as the e-mail attachment, with a
    // Cancel box; raises 6008 on failure. Answers the file.
    QString WriteEmailPdf(const QTemporaryDir &folder);
    void SetGeometry(const TPrinterGeometry &geometry);
    void SetPrepared(bool prepared) { prepared_ = prepared; }

private:
    void bbnViewClick();
    void bbnPrintClick();
    void bbnSetupClick();
    void rgWhatClick();
    void rgRangeClick();
    void cbOptionsClick();
    void showPrinterName();
    void writePdfWithCancelBox(const QString &path, bool portrait, int cancelTextNumber);

    TPagedOutput &document_;
    QPrinter printer_;
    TPrinterGeometry geometry_;
    bool prepared_ = false;
    TPrintMode mode_ = TPrintMode::pmPrinter;

    QLabel *lblPrinter_ = nullptr;
    QPushButton *bbnView_ = nullptr;
    QPushButton *bbnPrint_ = nullptr;
    QPushButton *bbnSetup_ = nullptr;
    QPushButton *bbnCancel_ = nullptr;
    QPushButton *bbnHelp_ = nullptr;
    QCheckBox *cbOptions_ = nullptr;
    QWidget *pnlOpts_ = nullptr;
    QRadioButton *rbAll_ = nullptr;
    QRadioButton *rbRange_ = nullptr;
    QGroupBox *gbRange_ = nullptr;
    QSpinBox *udBegin_ = nullptr;
    QSpinBox *udEnd_ = nullptr;
    QRadioButton *rgWhat_[4] = {};
};

} // namespace zarn
