/*
 * Sends a paged document to a printer, a PDF file, a spreadsheet or an e-mail. TfrmPrint measures
 * the page, has the document laid out for that geometry, and then PrintIt passes the chosen page
 * range to the output for the current mode. The layout is kept between uses and dropped when the
 * number of lines per page changes. PDF and e-mail share WriteReportPdf, which draws the same
 * pages in points instead of printer pixels. Failures while drawing become message 6008 with the
 * first cause attached, and a cancelled job takes the same road.
 */
#include "zarn/base/Print.h"

#include "ReportBoxes.h"
#include "zarn/base/KvoRepEmail.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/PdfView.h"
#include "zarn/base/PrnPrev.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/base/RunFolders.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "PdfInfo.h"
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>


namespace zarn {

namespace {

// An output that failed or was cancelled: 6008 with the cause.
[[noreturn]] void raiseOutputFailure()
{
    // Call this only from inside a catch block: elsewhere current_exception is null and the cause
    // is lost.
    throw EZarnException(6008, {}, {}, std::current_exception());
}

QString pageText(int number, int page, int toPage)
{
    return FormatZarnMessage(number, {page, toPage});
}

// The document's own status text ("Printing page %p") when it has one.
QString statusText(const QString &own, int number, int page, int toPage)
{
    // An own text of "Printing page %p" becomes "Printing page 3" for page 3; toPage appears only
    // in the numbered message.
    if (own.isEmpty())
        return pageText(number, page, toPage);
    QString text = own;
    return text.replace(QStringLiteral("%p"), QString::number(page));
}

// Hands out a reference so that DeclarePdfPrinter can replace the path. The environment is read on
// the first call only, and later changes to the variable have no effect.
QString &declaredPdfPrinter()
{
    // An unattended run names its printer from outside; there is no path
    // of our own choosing.
    static QString path = qEnvironmentVariable("ZARN_PDF_PRINTER");
    return path;
}

} // namespace

// ---- geometry and PDF writing -----------------------------------------------

QPageSize ReportPaperSize(const IniFile &ini)
{
    const QString name = ini.readString(kIniPrinting, kIniPaperSize).trimmed();
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto size = QPageSize::PageSizeId(id);
        // The name is compared with Qt's own keys without regard to case, so " letter " in the ini
        // file finds Letter. Custom is skipped because it has no fixed size, and an unknown or
        // empty name ends in A4.
        if (size != QPageSize::Custom && QPageSize::key(size).compare(name, Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    return QPageSize(QPageSize::A4);
}

void UseReportPaper(QPrinter &printer, const IniFile &ini)
{
    // A printer with a name keeps its own page size; the ini file decides only for output without
    // one.
    if (printer.printerName().isEmpty())
        printer.setPageSize(ReportPaperSize(ini));
}

TPrinterGeometry MeasurePrinter(QPrinter &printer, TKvoReportOrientation orientation, int reportWidth)
{
    const bool landscape = orientation != TKvoReportOrientation::roPortrait;
    // The orientation has to be set before the rectangles are read, because turning the page swaps
    // their width and height.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    TPrinterGeometry g;
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    g.font = QFont(ReportFontFamily());
    int size = 10;
    g.font.setPointSize(size);
    // Widths are in printer pixels. On a page 5000 wide with a reportWidth of 100, a digit 60 wide
    // would need 6000, so the font shrinks until a digit is at most 50 wide or 7 points is
    // reached.
    int w = QFontMetrics(g.font, &printer).horizontalAdvance(QLatin1Char('0'));
    // 10, 9, 8 and 7 points are tried; 7 is used even when the report still
    // does not fit.
    while (page.width() < w * reportWidth && size > 7) {
        g.font.setPointSize(--size);
        w = QFontMetrics(g.font, &printer).horizontalAdvance(QLatin1Char('0'));
    }
    const QFontMetrics fm(g.font, &printer);
    g.zero = QSize(w, fm.height());
    // A font without a width or a height gives 0 here instead of a division by zero.
    g.charsPerLine = w > 0 ? page.width() / w : 0;
    g.lineHeight = fm.height();
    g.linesPerPage = g.lineHeight > 0 ? page.height() / g.lineHeight : 0;
    // A landscape page gives up four lines, so one with room for 50 is laid out with 46.
    if (landscape)
        g.linesPerPage -= 4;
    g.physicalPage = paper.size();
    // The distance from the corner of the paper to the printable area; PrinterPrint uses it to
    // find the sheet's corner.
    g.printingOffset = page.topLeft() - paper.topLeft();
    return g;
}

void WriteReportPdf(TPagedOutput &document, const QString &path, int fromPage, int toPage, bool portrait,
                    const TOutputProgress &progress)
{
    // The writer says nothing of a file it cannot create: the file is opened
    // here, and never through a link (another user's link in a shared
    // folder would have it truncate a file of ours).
    QFile file;
    // With O_NOFOLLOW the open fails when the last part of the path is a link, before O_TRUNC can
    // empty what it points to. The rest of the path may still contain links.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EZarnException(QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + path);
    // Once this succeeds, AutoCloseHandle makes the QFile close the descriptor. If it fails the
    // descriptor is still ours, so it is closed by hand.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EZarnException(file.errorString() + QStringLiteral(": ") + path);
    }
    const QString company = document.OutputInfo().company;
    try {
        QPdfWriter writer(&file);
        writer.setResolution(72); // painter units are points
        writer.setTitle(document.OutputTitle());
        writer.setCreator(company);
        const QPageSize own = document.OutputInfo().pageSize;
        // The fallback is 595 by 841 points, and ExactMatch keeps Qt from swapping it for a
        // standard size close to it. Empty margins put the painter's origin at the corner of the
        // sheet.
        writer.setPageLayout(QPageLayout(own.isValid() ? own
                                                       : QPageSize(QSizeF(595, 841), QPageSize::Point, QString(),
                                                                   QPageSize::ExactMatch),
                                         portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF()));
        // Declared after the writer so that it is destroyed first when an exception unwinds: a
        // painter must not outlive the device it paints on.
        QPainter painter;
        if (!painter.begin(&writer))
            throw EZarnException(path);
        QFont font(ReportFontFamily());
        font.setPointSize(8);
        painter.setFont(font);
        TPageCanvas canvas;
        canvas.pdf = true;
        canvas.lineHeight = 8;
        // Read after the layout is set, so it is already the long side in landscape: 841 with the
        // fallback size.
        canvas.pageWidth = int(writer.pageLayout().fullRectPoints().width());
        // The page callback runs before a page is drawn and poll after it. An exception from poll
        // is how a cancel gets out, and the handler below then removes the unfinished file.
        for (int p = fromPage; p <= toPage; ++p) {
            if (progress.page)
                progress.page(p, toPage);
            document.DrawPage(painter, p, canvas);
            if (progress.poll)
                progress.poll();
            // A new page is started only between pages, so no blank sheet follows the last one.
            // Pages 2 to 4 give two newPage calls and then one OutputFinished.
            if (p < toPage)
                writer.newPage();
            else
                document.OutputFinished();
        }
        // Ending the painter finishes the PDF, so it has to come before the file is flushed and
        // closed.
        painter.end();
    } catch (...) {
        file.close();
        QFile::remove(path);
        throw;
    }
    if (file.isOpen() && !file.flush()) {
        file.close();
        QFile::remove(path);
        throw EZarnException(file.errorString() + QStringLiteral(": ") + path);
    }
    // Closed first, because SetPdfDocumentInfo opens the path again and works out its offsets from
    // the complete file.
    file.close();
    // The company in the three entries readers show besides the title.
    reportdetail::SetPdfDocumentInfo(path, {{QStringLiteral("Author"), company},
                                            {QStringLiteral("Subject"), company},
                                            {QStringLiteral("Creator"), company}});
}

bool Print_bRun(TPagedOutput &document)
{
    return Print_bRun(document, TPrintMode::pmPrinter, nullptr);
}

bool Print_bRun(TPagedOutput &document, TPrintMode defaultMode, TPrintMode *used)
{
    TfrmPrint dialog(document, defaultMode, ui::dialogOwner());
    // Lays the document out before the dialog appears, so a document without pages throws here and
    // no window is shown.
    dialog.Initialise();
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    // Written only when the dialog was accepted; after a cancel the caller's value stays as it
    // was.
    if (used)
        *used = dialog.PrintMode();
    return true;
}

bool PrinterInstalled()
{
    // A declared PDF path counts as a printer, so a machine without any printer can still print.
    return !declaredPdfPrinter().isEmpty() || !QPrinterInfo::availablePrinters().isEmpty();
}

void DeclarePdfPrinter(const QString &path)
{
    declaredPdfPrinter() = path;
}

QString DeclaredPdfPrinter()
{
    return declaredPdfPrinter();
}

// ---- the dialog ---------------------------------------------------------------

TfrmPrint::TfrmPrint(TPagedOutput &document, TPrintMode mode, QWidget *parent)
    : QDialog(parent), document_(document), printer_(QPrinter::HighResolution), mode_(mode)
{
    if (!declaredPdfPrinter().isEmpty())
        printer_.setOutputFileName(declaredPdfPrinter());
    // Comes after the output file is set, because the paper from the ini file is applied only when
    // the printer has no name.
    UseReportPaper(printer_);
    setObjectName(QStringLiteral("frmPrint"));
    auto *layout = new QVBoxLayout(this);

    lblPrinter_ = new QLabel(this);
    lblPrinter_->setObjectName(QStringLiteral("lblPrinter"));
    layout->addWidget(lblPrinter_);

    auto addButton = [this](const QString &name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and the focused one
        // would then take Enter from Print.
        b->setAutoDefault(false);
        return b;
    };
    bbnView_ = addButton(QStringLiteral("bbnView"), 2010);
    bbnPrint_ = addButton(QStringLiteral("bbnPrint"), 2009);
    bbnSetup_ = addButton(QStringLiteral("bbnSetup"), 2011);
    bbnCancel_ = addButton(QStringLiteral("bbnCancel"), 2001);
    bbnHelp_ = addButton(QStringLiteral("bbnHelp"), 2003);
    bbnPrint_->setDefault(true);
    auto *actions = new QHBoxLayout;
    actions->addWidget(bbnView_);
    actions->addWidget(bbnPrint_);
    actions->addWidget(bbnSetup_);
    layout->addLayout(actions);

    cbOptions_ = new QCheckBox(QStringLiteral("More Options"), this);
    cbOptions_->setObjectName(QStringLiteral("cbOptions"));
    layout->addWidget(cbOptions_);

    pnlOpts_ = new QWidget(this);
    pnlOpts_->setObjectName(QStringLiteral("pnlOpts"));
    auto *opts = new QGridLayout(pnlOpts_);
    opts->setContentsMargins(0, 0, 0, 0);

    auto *rgRange = new QGroupBox(QStringLiteral("Pages"), pnlOpts_);
    rgRange->setObjectName(QStringLiteral("rgRange"));
    auto *rangeLayout = new QVBoxLayout(rgRange);
    rbAll_ = new QRadioButton(QStringLiteral("&All"), rgRange);
    rbAll_->setObjectName(QStringLiteral("rbAll"));
    rbRange_ = new QRadioButton(QStringLiteral("&Range"), rgRange);
    rbRange_->setObjectName(QStringLiteral("rbRange"));
    rangeLayout->addWidget(rbAll_);
    rangeLayout->addWidget(rbRange_);
    opts->addWidget(rgRange, 0, 0);

    gbRange_ = new QGroupBox(QStringLiteral("Pages Range"), pnlOpts_);
    gbRange_->setObjectName(QStringLiteral("gbRange"));
    auto *pages = new QGridLayout(gbRange_);
    udBegin_ = new QSpinBox(gbRange_);
    udBegin_->setObjectName(QStringLiteral("udBegin"));
    udEnd_ = new QSpinBox(gbRange_);
    udEnd_->setObjectName(QStringLiteral("udEnd"));
    for (QSpinBox *s : {udBegin_, udEnd_})
        s->setRange(1, 1);
    auto *lblBegin = new QLabel(QStringLiteral("Begin :"), gbRange_);
    lblBegin->setBuddy(udBegin_);
    auto *lblEnd = new QLabel(QStringLiteral("End :"), gbRange_);
    lblEnd->setBuddy(udEnd_);
    pages->addWidget(lblBegin, 0, 0);
    pages->addWidget(udBegin_, 0, 1);
    pages->addWidget(lblEnd, 1, 0);
    pages->addWidget(udEnd_, 1, 1);
    opts->addWidget(gbRange_, 0, 1);

    auto *rgWhat = new QGroupBox(QStringLiteral("Print to"), pnlOpts_);
    rgWhat->setObjectName(QStringLiteral("rgWhat"));
    auto *whatLayout = new QVBoxLayout(rgWhat);
    // The order must follow the values of TPrintMode: rgWhatClick turns an index into a mode, and
    // SetPrintMode a mode into an index.
    const char *whatNames[4] = {"rbPrinter", "rbPDF", "rbExcel", "rbEmail"};
    const char *whatCaptions[4] = {"Printer", "PDF", "Excel", "Email"};
    for (int i = 0; i < 4; ++i) {
        rgWhat_[i] = new QRadioButton(QString::fromLatin1(whatCaptions[i]), rgWhat);
        rgWhat_[i]->setObjectName(QString::fromLatin1(whatNames[i]));
        whatLayout->addWidget(rgWhat_[i]);
        // Connected to clicked, not toggled, because SetPrintMode checks these buttons itself and
        // would otherwise call back into the handler.
        connect(rgWhat_[i], &QRadioButton::clicked, this, &TfrmPrint::rgWhatClick);
    }
    rgWhat_[int(TPrintMode::pmExcel)]->setEnabled(document_.HasSpreadsheet());
    opts->addWidget(rgWhat, 1, 0, 1, 2);
    layout->addWidget(pnlOpts_);

    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(bbnCancel_);
    closing->addWidget(bbnHelp_);
    closing->addStretch();
    layout->addLayout(closing);
    // Ties the window to the layout's size hint, so it grows and shrinks as the options panel is
    // shown and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bbnView_, &QPushButton::clicked, this, &TfrmPrint::bbnViewClick);
    connect(bbnPrint_, &QPushButton::clicked, this, &TfrmPrint::bbnPrintClick);
    connect(bbnSetup_, &QPushButton::clicked, this, &TfrmPrint::bbnSetupClick);
    connect(bbnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnHelp_, &QPushButton::clicked, this, [this] { emit helpRequested(document_.OutputInfo().helpContext); });
    connect(cbOptions_, &QCheckBox::toggled, this, &TfrmPrint::cbOptionsClick);
    connect(rbAll_, &QRadioButton::toggled, this, &TfrmPrint::rgRangeClick);
    // Begin never passes End, nor End Begin.
    connect(udBegin_, &QSpinBox::valueChanged, udEnd_, &QSpinBox::setMinimum);
    connect(udEnd_, &QSpinBox::valueChanged, udBegin_, &QSpinBox::setMaximum);

    // This fires toggled and so runs rgRangeClick, which needs the spin boxes, the connections and
    // document_ to be in place.
    rbAll_->setChecked(true);
    setWindowTitle(document_.OutputTitle());
    SetPrintMode(mode_);
    pnlOpts_->setVisible(false);
}

TfrmPrint::~TfrmPrint() = default;

void TfrmPrint::Initialise()
{
    Prepare();
    if (prepared_) {
        const TOutputInfo info = document_.OutputInfo();
        bbnHelp_->setVisible(info.helpContext != 0);
        setWindowTitle(info.dialogTitle.isEmpty() ? document_.OutputTitle() : info.dialogTitle);
    }
    // Called after Prepare so that the page range is filled from the real page count, not from the
    // one before the layout.
    cbOptionsClick();
}

void TfrmPrint::SetGeometry(const TPrinterGeometry &geometry)
{
    // Page breaks hang on the number of lines: going from 60 to 48 discards the layout, while a
    // new geometry that still has 60 keeps it.
    if (geometry.linesPerPage != geometry_.linesPerPage)
        prepared_ = false;
    geometry_ = geometry;
}

void TfrmPrint::UpdateSize()
{
    SetGeometry(document_.MeasurePage(printer_));
}

// Brings the document to a printable state or throws, and repeats neither the measuring nor a
// layout that still holds. No pages at all gives message 6002, and a layout the document reports
// as failed gives 6001.
void TfrmPrint::Prepare()
{
    reportdetail::PleaseWaitScope wait(LoadZarnResString(5008));
    // Zero lines per page is the mark of a geometry not measured yet.
    if (geometry_.linesPerPage == 0)
        UpdateSize();
    if (!prepared_)
        prepared_ = document_.LayOutPages(geometry_);
    if (document_.OutputPageCount() == 0) {
        // Cleared so that the next attempt lays the document out again and does not rely on the
        // empty result.
        prepared_ = false;
        throw EZarnException(6002);
    }
    if (!prepared_)
        throw EZarnException(6001);
}

int TfrmPrint::FromPage() const
{
    return udBegin_->value();
}

int TfrmPrint::ToPage() const
{
    return udEnd_->value();
}

void TfrmPrint::SetPageRange(int fromPage, int toPage)
{
    rbRange_->setChecked(true);
    // End is set twice because each box limits the other. From 2-4 to 6-8, Begin cannot reach 6
    // until End has moved to 8. From 6-8 to 2-4, End stops at 6 until Begin has dropped to 2, and
    // the last call then brings it to 4.
    udEnd_->setValue(toPage);
    udBegin_->setValue(fromPage);
    udEnd_->setValue(toPage);
}

// Answers true when the output was made, which is what lets the handlers close the dialog. Silent
// e-mail has no output here and answers false.
bool TfrmPrint::PrintIt()
{
    if (!prepared_)
        Prepare();
    if (!prepared_)
        return false;
    switch (mode_) {
    case TPrintMode::pmPrinter: return PrinterPrint();
    case TPrintMode::pmPDF: return PrintPDF();
    case TPrintMode::pmExcel: return ExcelPrint();
    case TPrintMode::pmEmail: return PrintEmail();
    case TPrintMode::pmSilentEmail: break;
    }
    return false;
}

bool TfrmPrint::PrinterPrint()
{
    const int from = FromPage();
    const int to = ToPage();
    QPainter painter;
    const TOutputInfo info = document_.OutputInfo();
    try {
        reportdetail::StatusBox box(info.statusTitle.isEmpty() ? windowTitle() : info.statusTitle);
        if (!painter.begin(&printer_))
            throw EZarnException(printer_.printerName());
        painter.setFont(geometry_.font);
        TPageCanvas canvas;
        canvas.lineHeight = geometry_.lineHeight;
        canvas.pageWidth = geometry_.physicalPage.width();
        // The painter's origin is the corner of the printable area, so the sheet's corner lies at
        // the negated offset: (100, 80) gives (-100, -80).
        canvas.sheet = -QPointF(geometry_.printingOffset);
        for (int p = from; p <= to; ++p) {
            box.setText(statusText(info.printingText, 5007, p, to));
            document_.DrawPage(painter, p, canvas);
            // Checked after the page is drawn and before the next one begins, so a cancel takes
            // effect between pages.
            box.throwIfCancelled();
            if (p < to)
                printer_.newPage();
            else
                document_.OutputFinished();
        }
        painter.end();
        return true;
    } catch (...) {
        // The job is abandoned, not ended.
        if (painter.isActive()) {
            // The abort has to come before end, which would otherwise complete the job and let the
            // pages drawn so far be printed.
            printer_.abort();
            painter.end();
        }
        raiseOutputFailure();
    }
}

// Wraps WriteReportPdf in a status box with a cancel button. The caller picks the path, the
// orientation and the number of the cancel text; the pages come from the range boxes.
void TfrmPrint::writePdfWithCancelBox(const QString &path, bool portrait, int cancelTextNumber)
{
    const TOutputInfo info = document_.OutputInfo();
    reportdetail::StatusBox box(info.statusTitle.isEmpty() ? windowTitle() : info.statusTitle);
    const QString format = LoadZarnResString(5007) + QLatin1Char(' ') + LoadZarnResString(cancelTextNumber);
    try {
        WriteReportPdf(document_, path, FromPage(), ToPage(), portrait,
                       {[&](int page, int toPage) {
                            // A generating text of the document's own replaces the whole line, the
                            // cancel text included.
                            box.setText(info.generatingText.isEmpty()
                                            ? ZarnFormat(format, {page, toPage})
                                            : statusText(info.generatingText, 5007, page, toPage));
                        },
                        [&] { box.throwIfCancelled(); }});
    } catch (...) {
        raiseOutputFailure();
    }
}

bool TfrmPrint::PrintPDF()
{
    QString folder = document_.OutputInfo().pdfFolder;
    if (folder.isEmpty()) {
        // Without a PDF folder in the system row the user's documents folder
        // takes the file, never the root of the disk.
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(folder);
    }
    // A name of its own, made new: the folder may be one others share.
    const QString path = NewDatedOutputFile(document_.OutputTitle(), folder, QStringLiteral(".pdf"));
    writePdfWithCancelBox(path, document_.OutputInfo().portrait, 5009);
    // The file is written by now, so the result is true even if the viewer could not show it.
    ShowPdf(path);
    return true;
}

void TfrmPrint::ShowPdf(const QString &path)
{
    pdfview::Show(path);
}

bool TfrmPrint::ExcelPrint()
{
    // A document without a spreadsheet answers false, and the dialog stays open.
    return document_.HasSpreadsheet() && document_.SpreadsheetOut(FromPage(), ToPage());
}

QString TfrmPrint::WriteEmailPdf(const QTemporaryDir &folder)
{
    // No exception is in flight here, so raiseOutputFailure would have no cause to attach; one is
    // made from the folder's error text.
    if (!folder.isValid())
        throw EZarnException(6008, {}, {}, std::make_exception_ptr(EZarnException(folder.errorString())));
    // The folder belongs to this one mail, so the plain title serves as the file name without a
    // date to tell it from others.
    const QString path = QDir(folder.path()).filePath(OutputFileTitle(document_.OutputTitle()) + QStringLiteral(".pdf"));
    // Laid out as the printer is turned, which follows the report.
    writePdfWithCancelBox(path, printer_.pageLayout().orientation() == QPageLayout::Portrait, 5010);
    return path;
}

bool TfrmPrint::PrintEmail()
{
    // The attachment lives in a folder of its own, removed once the e-mail
    // dialog closes, sent or not.
    const std::unique_ptr<QTemporaryDir> folder = NewMailFolder(document_.OutputInfo().mailTempFolder);
    ShowEmailDialog(WriteEmailPdf(*folder));
    return true;
}

void TfrmPrint::ShowEmailDialog(const QString &path)
{
    // The file must still exist while this runs; PrintEmail removes the folder only after it
    // returns.
    base::RunKvoRepEmail(path, document_.OutputTitle());
}

void TfrmPrint::SetPrintMode(TPrintMode mode)
{
    mode_ = mode;
    // A mode past the fourth button still selects Email, while mode_ keeps the exact value given.
    const int item = std::clamp(int(mode), 0, 3);
    rgWhat_[item]->setChecked(true);
    // The setup dialog changes only the printer, so it is offered in printer mode alone.
    bbnSetup_->setEnabled(mode == TPrintMode::pmPrinter);
    showPrinterName();
}

void TfrmPrint::showPrinterName()
{
    switch (mode_) {
    case TPrintMode::pmPrinter: lblPrinter_->setText(printer_.printerName()); break;
    case TPrintMode::pmPDF: lblPrinter_->setText(LoadZarnResString(5004)); break;
    case TPrintMode::pmExcel: lblPrinter_->setText(LoadZarnResString(5005)); break;
    case TPrintMode::pmEmail:
    case TPrintMode::pmSilentEmail: lblPrinter_->setText(LoadZarnResString(5006)); break;
    }
}

// ---- handlers -------------------------------------------------------------------

void TfrmPrint::rgWhatClick()
{
    for (int i = 0; i < 4; ++i)
        if (rgWhat_[i]->isChecked())
            SetPrintMode(TPrintMode(i));
}

// The dialog closes only after PrintIt answers true. A false result or an exception skips accept,
// and the user can try again.
void TfrmPrint::bbnPrintClick()
{
    ui::runGuarded([this] {
        if (PrintIt())
            accept();
    });
}

void TfrmPrint::bbnViewClick()
{
    ui::runGuarded([this] {
        if (!prepared_)
            Prepare();
        // The preview gets a copy of the mode and may change it. The choice is taken over only
        // when the preview is accepted, and printing then follows at once.
        TPrintMode chosen = mode_;
        if (TfrmPrnPrev::iRun(document_, geometry_, &chosen) != QDialog::Accepted)
            return;
        SetPrintMode(chosen);
        if (PrintIt())
            accept();
    });
}

void TfrmPrint::bbnSetupClick()
{
    ui::runGuarded([this] {
        QPrintDialog dialog(&printer_, this);
        if (ui::prompter().runModal(dialog) != QDialog::Accepted)
            return;
        showPrinterName();
        // Another printer or paper may hold a different number of lines. SetGeometry then drops
        // the layout, and the next print or preview lays the pages out again.
        UpdateSize();
    });
}

void TfrmPrint::cbOptionsClick()
{
    pnlOpts_->setVisible(cbOptions_->isChecked());
    adjustSize();
    CenterForm(this);
    rbAll_->setChecked(true);
    // Called directly because checking a button that is already checked sends no toggled signal.
    // Opening or closing the options therefore always goes back to all pages.
    rgRangeClick();
}

void TfrmPrint::rgRangeClick()
{
    gbRange_->setVisible(rbRange_->isChecked());
    // Choosing Range leaves the numbers alone; only All resets them to the full document.
    if (!rbAll_->isChecked())
        return;
    // At least 1, so the boxes have a valid range even while the document has no pages yet.
    const int count = std::max(1, document_.OutputPageCount());
    // The linked limits may still reflect the last range: 3-4 leaves Begin at most 4 and End at
    // least 3. Resetting the limits of both boxes first lets End go to the last page and Begin
    // back to 1.
    udBegin_->setMinimum(1);
    udEnd_->setMinimum(1);
    udBegin_->setMaximum(count);
    udEnd_->setMaximum(count);
    udEnd_->setValue(count);
    udBegin_->setValue(1);
}

} // namespace zarn
