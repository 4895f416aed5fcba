// The label-sheet printer: paper set-up, the position loop over each sheet
// and the text placing its owners draw labels with.
#include "zarn/ad/LabelPrint.h"

#include "zarn/base/Print.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <optional>

namespace zarn::ad {

namespace {

QString lp(const char *t) { return QString::fromLatin1(t); }

// Thousandths of an inch to pixels, rounded half up.
int toPixels(int thousandths, int perInch)
{
    // Adding a half and truncating rounds to nearest for values from zero up: 125 thousandths at
    // 300 per inch gives 37.5, so 38 pixels.
    return int(std::trunc(thousandths / 1000.0 * perInch + 0.5));
}

// Thousandths of an inch to tenths of a millimetre, rounded.
int toTenthsMm(int thousandths)
{
    // 8500 thousandths becomes 8500 * 254 / 1000 = 2159 tenths, or 215.9 mm. The integer product
    // stays far below overflow for any 16-bit dimension.
    return int(std::lround(thousandths * 254 / 1000.0));
}

// The paper codes labels are printed on, as Qt's page sizes.
std::optional<QPageSize::PageSizeId> pageSizeOf(int code)
{
    // A code without a case yields no value, and apply() then leaves the printer's page size as it
    // was.
    switch (code) {
    case 1: return QPageSize::Letter;
    case 3: return QPageSize::Tabloid;
    case 4: return QPageSize::Ledger;
    case 5: return QPageSize::Legal;
    case 7: return QPageSize::Executive;
    case 8: return QPageSize::A3;
    case 9: return QPageSize::A4;
    case 11: return QPageSize::A5;
    case 12: return QPageSize::B4;
    case 13: return QPageSize::B5;
    default: return std::nullopt;
    }
}

} // namespace

// ---- the Qt printer ---------------------------------------------------------------

void PrepareLabelPrinter(QPrinter &printer)
{
    // A declared PDF file takes precedence over any printer name already set, and the default
    // printer is then not looked up.
    const QString pdf = DeclaredPdfPrinter();
    if (!pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return;
    }
    // The default printer is only a fallback; a name or output file set earlier is kept. With no
    // default printer either, both stay empty and DeviceMode() returns null.
    if (printer.printerName().isEmpty() && printer.outputFileName().isEmpty()) {
        const QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
        if (!chosen.isNull())
            printer.setPrinterName(chosen.printerName());
    }
}

TQtLabelPrinter::TQtLabelPrinter(QPrinter *printer) : printer_(printer)
{
    // A printer passed in is borrowed and must outlive this object. Only one created here is held
    // by own_, and only that one is prepared at construction.
    if (!printer_) {
        own_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        PrepareLabelPrinter(*own_);
        printer_ = own_.get();
    }
}

TQtLabelPrinter::~TQtLabelPrinter()
{
    // The painter has to finish while its printer still exists, so it is ended here, before any
    // member is destroyed.
    if (painter_ && painter_->isActive())
        painter_->end();
}

TLabelDeviceMode *TQtLabelPrinter::DeviceMode()
{
    // A printer with neither a name nor a file has nothing to print on.
    if (printer_->printerName().isEmpty() && printer_->outputFileName().isEmpty())
        return nullptr;
    // The caller writes its settings through this pointer. They reach the QPrinter only when
    // apply() runs, from Metrics() or BeginDoc().
    return &mode_;
}

void TQtLabelPrinter::SelectCurrentPrinter()
{
    PrepareLabelPrinter(*printer_);
}

void TQtLabelPrinter::apply()
{
    // Only settings flagged in fields are passed on; for the others the printer keeps what it has.
    if (mode_.fields & dmfOrientation)
        printer_->setPageOrientation(mode_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if ((mode_.fields & dmfPaperLength) && (mode_.fields & dmfPaperWidth) && mode_.paperLength > 0 && mode_.paperWidth > 0) {
        // The device mode holds the sheet as it lies; Qt wants it upright
        // and turns it by the orientation itself.
        const double width = (mode_.landscape ? mode_.paperLength : mode_.paperWidth) / 10.0;
        // For an 8.5 by 11 inch sheet in landscape, printOn() stores length 2159 and width 2794.
        // Swapping them back here gives Qt 215.9 by 279.4 mm, with the orientation set separately
        // above.
        const double length = (mode_.landscape ? mode_.paperWidth : mode_.paperLength) / 10.0;
        printer_->setPageSize(QPageSize(QSizeF(width, length), QPageSize::Millimeter, lp("Labels")));
    } else if (mode_.fields & dmfPaperSize) {
        if (const auto id = pageSizeOf(mode_.paperSize))
            printer_->setPageSize(QPageSize(*id));
    }
}

TLabelPrinterMetrics TQtLabelPrinter::Metrics()
{
    // The rectangles below depend on page size and orientation, so pending settings must be
    // applied before measuring.
    apply();
    TLabelPrinterMetrics m;
    const QRect page = printer_->pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = printer_->paperRect(QPrinter::DevicePixel).toRect();
    m.printableWidth = page.width();
    m.printableHeight = page.height();
    m.physicalPage = paper.size();
    // The distance from the paper's corner to the printable area. printOn() subtracts it, since
    // margins are measured from the paper edge while the painter's origin is the printable corner.
    m.printingOffset = page.topLeft() - paper.topLeft();
    m.pixelsPerInchX = printer_->logicalDpiX();
    m.pixelsPerInchY = printer_->logicalDpiY();
    return m;
}

QPaintDevice *TQtLabelPrinter::FontDevice()
{
    return printer_;
}

void TQtLabelPrinter::BeginDoc()
{
    // Page settings have to be in place before the painter begins, so changes made to the mode
    // since Metrics() are picked up here.
    apply();
}

QPainter &TQtLabelPrinter::StartPage()
{
    // The first call begins the painter, which opens the first page by itself; later calls ask for
    // a new page and return the same painter.
    if (painter_ && painter_->isActive()) {
        if (!printer_->newPage())
            throw EZarnException(6008, {}, {}, std::make_exception_ptr(EZarnException(lp("the printer refused a new page"))));
        return *painter_;
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_)) {
        const QString where = printer_->outputFileName().isEmpty() ? printer_->printerName() : printer_->outputFileName();
        throw EZarnException(6008, {}, {},
                             std::make_exception_ptr(EZarnException(lp("cannot print on %1").arg(where))));
    }
    return *painter_;
}

void TQtLabelPrinter::EndDoc()
{
    // Ending the painter completes the job. Dropping it lets the next StartPage() begin a new
    // document; if no page was started, nothing happens.
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
}

void TQtLabelPrinter::Abort()
{
    if (painter_ && painter_->isActive()) {
        // The abort comes before the painter ends, because ending it first would complete the job.
        printer_->abort();
        painter_->end();
    }
    painter_.reset();
}

// ---- the component ------------------------------------------------------------------

TmeLabelPrintCustom::TmeLabelPrintCustom() = default;
TmeLabelPrintCustom::~TmeLabelPrintCustom() = default;

double TmeLabelPrintCustom::Inches(Dimension d) const
{
    return dims_[d] * 0.001;
}

void TmeLabelPrintCustom::SetInches(Dimension d, double inches)
{
    // Rounded, then clamped before the cast, since converting an out-of-range double to quint16 is
    // undefined. 8.5 inches stores 8500, negatives store 0, and anything beyond 65.535 inches
    // stores 65535.
    const double thousandths = std::trunc(inches * 1000 + 0.5);
    dims_[d] = quint16(std::clamp(thousandths, 0.0, 65535.0));
}

QList<QPair<QString, int>> TmeLabelPrintCustom::StoredValues() const
{
    // LoadStoredValues() matches these exact names, so a name added or changed here needs the same
    // change there.
    return {{lp("LabelAcross"), LabelAcross},
            {lp("LabelDown"), LabelDown},
            {lp("PaperCode"), PaperCode},
            {lp("LabelWidth"), LabelWidth()},
            {lp("LabelLength"), LabelLength()},
            {lp("LabelLeftMargin"), LabelLeftMargin()},
            {lp("LabelTopMargin"), LabelTopMargin()},
            {lp("LabelHPitch"), LabelHPitch()},
            {lp("LabelVPitch"), LabelVPitch()},
            {lp("LabelPLength"), LabelPLength()},
            {lp("LabelPWidth"), LabelPWidth()},
            {lp("LabelLandscape"), LabelLandscape ? 1 : 0}};
}

void TmeLabelPrintCustom::LoadStoredValues(const QList<QPair<QString, int>> &values)
{
    const auto u16 = [](int v) { return quint16(std::clamp(v, 0, 65535)); };
    // Unknown names are ignored, settings not listed keep their current value, and the last of a
    // repeated name wins.
    for (const auto &[name, v] : values) {
        if (name == lp("LabelAcross"))
            LabelAcross = u16(v);
        else if (name == lp("LabelDown"))
            LabelDown = u16(v);
        else if (name == lp("PaperCode"))
            PaperCode = v;
        else if (name == lp("LabelWidth"))
            SetLabelWidth(u16(v));
        else if (name == lp("LabelLength"))
            SetLabelLength(u16(v));
        else if (name == lp("LabelLeftMargin"))
            SetLabelLeftMargin(u16(v));
        else if (name == lp("LabelTopMargin"))
            SetLabelTopMargin(u16(v));
        else if (name == lp("LabelHPitch"))
            SetLabelHPitch(u16(v));
        else if (name == lp("LabelVPitch"))
            SetLabelVPitch(u16(v));
        else if (name == lp("LabelPLength"))
            SetLabelPLength(u16(v));
        else if (name == lp("LabelPWidth"))
            SetLabelPWidth(u16(v));
        else if (name == lp("LabelLandscape"))
            LabelLandscape = v != 0;
    }
}

void TmeLabelPrintCustom::Print(const std::function<void()> &idle)
{
    if (!CanPrint())
        return;
    // Declared outside the block below so that a printer made here lives until printOn() returns.
    std::unique_ptr<TQtLabelPrinter> own;
    TLabelPrinter *printer = printer_;
    if (!printer) {
        own = std::make_unique<TQtLabelPrinter>();
        printer = own.get();
    }
    printOn(*printer, idle);
}

void TmeLabelPrintCustom::printOn(TLabelPrinter &printer, const std::function<void()> &idle)
{
    TLabelDeviceMode *mode = printer.DeviceMode();
    if (!mode) {
        printer.SelectCurrentPrinter();
        mode = printer.DeviceMode();
    }
    if (!mode)
        throw EmeLabelPrint(lp("Error retrieving DeviceMode"));
    // Assigned rather than combined, to drop flags from an earlier run: leftover length and width
    // flags would make apply() ignore paperSize.
    mode->fields = dmfOrientation;
    mode->landscape = LabelLandscape;
    // Code 256 takes the sheet size from LabelPLength and LabelPWidth; any other code is passed on
    // for lookup.
    if (PaperCode == 256) {
        int length = toTenthsMm(LabelPLength());
        int width = toTenthsMm(LabelPWidth());
        if (LabelLandscape)
            std::swap(length, width);
        mode->paperLength = length;
        mode->paperWidth = width;
        mode->fields |= dmfPaperLength | dmfPaperWidth;
    } else {
        mode->paperSize = PaperCode;
        mode->fields |= dmfPaperSize;
    }

    // Must follow the mode set-up above, because Metrics() applies it before measuring.
    const TLabelPrinterMetrics m = printer.Metrics();
    pixelsPerInch_ = m.pixelsPerInchX;
    fitFaults_.clear();
    const auto h = [&m](int v) { return toPixels(v, m.pixelsPerInchX); };
    const auto v = [&m](int t) { return toPixels(t, m.pixelsPerInchY); };
    // A margin of 250 thousandths at 600 per inch is 150 pixels; with a printing offset of 100 the
    // first label starts at 50. A margin smaller than the offset gives a negative start, which
    // SkipPartial tests for.
    const int leftStart = h(LabelLeftMargin()) - m.printingOffset.x();
    const int topStart = v(LabelTopMargin()) - m.printingOffset.y();
    const int columnStep = h(LabelHPitch());
    const int rowStep = v(LabelVPitch());
    const int labelWidth = h(LabelWidth());
    int labelHeight = v(LabelLength());
    if (labelHeight == 0)
        labelHeight = labelWidth; // no height given: square labels
    const int borderTop = v(dims_[idxBorderTop]), borderBottom = v(dims_[idxBorderBottom]);
    const int borderLeft = h(dims_[idxBorderLeft]), borderRight = h(dims_[idxBorderRight]);
    const int innerWidth = labelWidth - borderLeft - borderRight;
    const int innerHeight = labelHeight - borderTop - borderBottom;
    // The inner loop runs along a row when PrintAcross is set, otherwise down a column.
    const int outerCount = PrintAcross ? LabelDown : LabelAcross;
    const int innerCount = PrintAcross ? LabelAcross : LabelDown;
    // Checked before the document begins, so a bad layout throws without calling BeforePrint or
    // AfterPrint.
    if (LabelAcross < 1 || LabelDown < 1 || innerWidth <= 0 || innerHeight <= 0)
        throw EmeLabelPrint(lp("Invalid label layout"));

    // Set once the document is closed or aborted, so that cleanUp does not abort it again.
    bool ended = false;
    const auto cleanUp = [&] {
        if (!ended)
            printer.Abort();
        // Cleared before AfterPrint runs, so a PrintLine() call from that handler draws nothing.
        canvas_ = nullptr;
        if (AfterPrint)
            AfterPrint(this);
        lineHeight_ = charWidth_ = 0;
        rect_ = {};
    };
    try {
        printer.BeginDoc();
        if (BeforePrint)
            BeforePrint(this);
        // What each label starts with, whatever the one before left behind.
        const QFont font = font_;
        const QPen pen;
        const QBrush brush;
        // Measured against the print device, so line height and character width are in its pixels,
        // like the label positions.
        const QFontMetrics metrics(font, printer.FontDevice());
        lineHeight_ = metrics.height();
        charWidth_ = metrics.averageCharWidth();

        bool pageOpen = false;
        bool printedAny = false;
        // Without a QueryMore handler the loop is never entered, and the document ends without a
        // page.
        bool more = QueryMore ? QueryMore(this) : false;
        while (more) {
            for (int outer = 0; outer < outerCount && more; ++outer) {
                for (int inner = 0; inner < innerCount && more; ++inner) {
                    if (idle)
                        idle();
                    const int column = PrintAcross ? inner : outer;
                    const int row = PrintAcross ? outer : inner;
                    const int left = column * columnStep + leftStart + borderLeft;
                    const int top = row * rowStep + topStart + borderTop;
                    const int right = left + innerWidth;
                    const int bottom = top + innerHeight;
                    // A skipped position does not call QueryMore, so the pending label moves on to
                    // the next position instead of being lost.
                    if (SkipPartial
                        && (left < 0 || top < 0 || right > m.printableWidth || bottom > m.printableHeight))
                        continue;
                    // The page opens only when a label is about to be drawn, so labels that
                    // exactly fill a sheet leave no blank one behind.
                    if (!pageOpen) {
                        canvas_ = &printer.StartPage();
                        pageOpen = true;
                    }
                    // QRect's corner points are inclusive, hence the minus one: left 50 with an
                    // inner width of 600 covers pixels 50 to 649.
                    rect_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
                    canvas_->setFont(font);
                    canvas_->setPen(pen);
                    canvas_->setBrush(brush);
                    if (OnFillLabel) {
                        canvas_->setClipRect(rect_);
                        OnFillLabel(this);
                        canvas_->setClipping(false);
                    }
                    printedAny = true;
                    // Asked after each label drawn; a false answer stops both loops through their
                    // conditions, even mid-sheet.
                    more = QueryMore(this);
                }
            }
            if (!more)
                break;
            // A whole sheet went by: without one label so far no sheet ever
            // will take one.
            if (!printedAny) {
                printer.Abort();
                ended = true;
                throw EmeLabelPrint(lp("No printable labels"));
            }
            pageOpen = false;
        }
        printer.EndDoc();
        ended = true;
        // Runs with ended already set, so an exception from logging does not abort the finished
        // document.
        LogPrintFaults(Title.isEmpty() ? lp("Labels") : Title, fitFaults_);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

void TmeLabelPrintCustom::PrintLine(quint16 line, quint16 column, const QString &text)
{
    if (!canvas_)
        return;
    // Columns are multiples of the average character width from the label's left edge, so with a
    // proportional font they need not line up with the characters of other lines.
    const int x = rect_.left() + column * charWidth_;
    const int y = rect_.top() + line * lineHeight_;
    // Taken from the canvas's current font, which OnFillLabel may have changed, while the line
    // spacing stays that of the starting font.
    const QFontMetrics fm = canvas_->fontMetrics();
    // Placed by its top left corner, as the line height counts from there.
    canvas_->drawText(QPoint(x, y + fm.ascent()), text);
    // The label's clip cuts what runs past its right edge.
    const int needed = fm.horizontalAdvance(text);
    // right() is the last pixel inside, so one is added: with a label over 50 to 649 and x at 110,
    // the room is 540 pixels.
    const int room = rect_.right() + 1 - x;
    if (needed > room) {
        const double perPoint = pixelsPerInch_ > 0 ? pixelsPerInch_ / 72.0 : 1.0;
        // Reported in points, with the need rounded up and the room rounded down so the two always
        // differ. At 600 per inch, 601 pixels needed against 540 become 73 and 64. The line number
        // counts from one.
        fitFaults_ << TPrintFault{lp("line %1").arg(line + 1), text, int(std::ceil(needed / perPoint)),
                                  int(std::floor(room / perPoint))};
    }
}

} // namespace zarn::ad
