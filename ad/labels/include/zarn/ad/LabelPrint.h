#pragma once
// A sheet-of-labels printer: it sets the printer's paper and orientation,
// steps through the label positions of each sheet and, for every position,
// asks its owner to draw the label and whether more labels follow.
//
// Contract: every length is held in thousandths of an inch (unsigned 16 bit)
// and can be read or written in inches through its index (writing rounds
// half up to the thousandth). Print draws nothing when CanPrint answers
// false; it raises EmeLabelPrint "Error retrieving DeviceMode" when the
// printer offers no device mode, "Invalid label layout" for a sheet without
// a column or row or a label without inner room, and "No printable labels"
// (after aborting the job) when a whole sheet went by without one label
// while more were wanted. Whatever happens once the job began, AfterPrint
// fires before Print returns or raises. Pages are begun only for labels: a
// job whose QueryMore answers false at once is begun and ended with no page.
// Each line PrintLine draws wider than the room left on its label is kept as
// a fault (FitFaults) and, once the job has ended, logged under Title for an
// unattended run's fit check (ReportFit.h).

#include "zarn/base/ReportFit.h"
#include "zarn/common/ZarnException.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace zarn::ad {

class EmeLabelPrint : public EZarnException {
public:
    using EZarnException::EZarnException;
};

// The fields of a device mode the component sets; `fields` says which.
enum TLabelDeviceField : unsigned {
    dmfOrientation = 0x1,
    dmfPaperSize = 0x2,
    dmfPaperLength = 0x4,
    dmfPaperWidth = 0x8,
};

struct TLabelDeviceMode {
    unsigned fields = 0;
    bool landscape = false;
    int paperSize = 0;   // the paper code (9 is A4)
    int paperLength = 0; // tenths of a millimetre
    int paperWidth = 0;
};

// What the component reads of the printer once its paper is set, in the
// printer's pixels.
struct TLabelPrinterMetrics {
    int printableWidth = 0;
    int printableHeight = 0;
    QSize physicalPage;
    QPoint printingOffset; // of the printable area from the paper's corner
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;
};

// The printer as the component drives it. The canvas's origin is the
// printable area's top left corner.
class TLabelPrinter {
public:
    virtual ~TLabelPrinter() = default;
    // The device mode to change; null when the printer has none.
    virtual TLabelDeviceMode *DeviceMode() = 0;
    // Chooses the current printer again (before asking once more).
    virtual void SelectCurrentPrinter() = 0;
    // Read after the device mode was changed.
    virtual TLabelPrinterMetrics Metrics() = 0;
    // The device fonts are measured on.
    virtual QPaintDevice *FontDevice() = 0;
    virtual void BeginDoc() = 0;
    // Begins the job's first page or a further one; answers the canvas.
    virtual QPainter &StartPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
};

// A TLabelPrinter over a Qt printer (a real one, or the declared PDF file of
// unattended runs). Paper codes it knows become Qt page sizes; user-defined
// paper is taken portrait-wise, so a landscape sheet comes out landscape.
class TQtLabelPrinter : public TLabelPrinter {
public:
    // Without a printer of its caller's it keeps one of its own.
    explicit TQtLabelPrinter(QPrinter *printer = nullptr);
    ~TQtLabelPrinter() override;
    TLabelDeviceMode *DeviceMode() override;
    void SelectCurrentPrinter() override;
    TLabelPrinterMetrics Metrics() override;
    QPaintDevice *FontDevice() override;
    void BeginDoc() override;
    QPainter &StartPage() override;
    void EndDoc() override;
    void Abort() override;
    QPrinter &Printer() { return *printer_; }

private:
    void apply();
    std::unique_ptr<QPrinter> own_;
    QPrinter *printer_;
    std::unique_ptr<QPainter> painter_;
    TLabelDeviceMode mode_;
};

// Makes a printer ready for print jobs: the declared PDF file when there is
// one, else the system's default printer.
void PrepareLabelPrinter(QPrinter &printer);

using TmeNotifyEvent = std::function<void(void *sender)>;
using TmeQueryFunc = std::function<bool(void *sender)>;

class TmeLabelPrintCustom {
public:
    // The stored dimensions, by index.
    enum Dimension {
        idxLabelWidth = 0,
        idxLabelLength,
        idxLabelLeftMargin,
        idxLabelTopMargin,
        idxLabelHPitch,
        idxLabelVPitch,
        idxLabelPWidth,
        idxLabelPLength,
        idxBorderTop,
        idxBorderLeft,
        idxBorderBottom,
        idxBorderRight,
        kDimensions
    };

    TmeLabelPrintCustom();
    virtual ~TmeLabelPrintCustom();
    TmeLabelPrintCustom(const TmeLabelPrintCustom &) = delete;
    TmeLabelPrintCustom &operator=(const TmeLabelPrintCustom &) = delete;

    // Printing does nothing while this answers false.
    virtual bool CanPrint() const = 0;

    quint16 Stored(Dimension d) const { return dims_[d]; }
    void SetStored(Dimension d, quint16 thousandths) { dims_[d] = thousandths; }
    double Inches(Dimension d) const;
    void SetInches(Dimension d, double inches);

    quint16 LabelWidth() const { return dims_[idxLabelWidth]; }
    quint16 LabelLength() const { return dims_[idxLabelLength]; }
    quint16 LabelLeftMargin() const { return dims_[idxLabelLeftMargin]; }
    quint16 LabelTopMargin() const { return dims_[idxLabelTopMargin]; }
    quint16 LabelHPitch() const { return dims_[idxLabelHPitch]; }
    quint16 LabelVPitch() const { return dims_[idxLabelVPitch]; }
    quint16 LabelPWidth() const { return dims_[idxLabelPWidth]; }
    quint16 LabelPLength() const { return dims_[idxLabelPLength]; }
    double BorderTop() const { return Inches(idxBorderTop); }
    double BorderLeft() const { return Inches(idxBorderLeft); }
    double BorderBottom() const { return Inches(idxBorderBottom); }
    double BorderRight() const { return Inches(idxBorderRight); }
    void SetLabelWidth(quint16 v) { dims_[idxLabelWidth] = v; }
    void SetLabelLength(quint16 v) { dims_[idxLabelLength] = v; }
    void SetLabelLeftMargin(quint16 v) { dims_[idxLabelLeftMargin] = v; }
    void SetLabelTopMargin(quint16 v) { dims_[idxLabelTopMargin] = v; }
    void SetLabelHPitch(quint16 v) { dims_[idxLabelHPitch] = v; }
    void SetLabelVPitch(quint16 v) { dims_[idxLabelVPitch] = v; }
    void SetLabelPWidth(quint16 v) { dims_[idxLabelPWidth] = v; }
    void SetLabelPLength(quint16 v) { dims_[idxLabelPLength] = v; }
    void SetBorderTop(double inches) { SetInches(idxBorderTop, inches); }
    void SetBorderLeft(double inches) { SetInches(idxBorderLeft, inches); }
    void SetBorderBottom(double inches) { SetInches(idxBorderBottom, inches); }
    void SetBorderRight(double inches) { SetInches(idxBorderRight, inches); }

    quint16 LabelAcross = 1;
    quint16 LabelDown = 1;
    int PaperCode = 1; // 256: user-defined paper of LabelPWidth x LabelPLength
    bool LabelLandscape = false;
    bool PrintAcross = true; // rows left to right, then down; else columns first
    bool SkipPartial = true; // positions not wholly printable are passed over

    const QFont &Font() const { return font_; }
    void SetFont(const QFont &font) { font_ = font; }

    // What the labels are, as the fit log names them.
    QString Title;

    TmeNotifyEvent BeforePrint, AfterPrint, OnFillLabel;
    TmeQueryFunc QueryMore;

    // The printer Print drives; without one it makes a Qt printer of its own.
    void SetPrinter(TLabelPrinter *printer) { printer_ = printer; }
    TLabelPrinter *Printer() const { return printer_; }

    // Prints every label; `idle` runs before each position and may be empty.
    void Print(const std::function<void()> &idle = {});
    // Text at the current label: `column` average character widths in,
    // `line` line heights down.
    void PrintLine(quint16 line, quint16 column, const QString &text);

    // The print state, valid while printing.
    QRect LabelRect() const { return rect_; }
    int LineHeight() const { return lineHeight_; }
    int AverageCharWidth() const { return charWidth_; }
    QPainter *Canvas() const { return canvas_; }
    // The lines of the last print that ran past their label's right edge,
    // each named "line N" with its text, and its width and the room in points.
    const QList<TPrintFault> &FitFaults() const { return fitFaults_; }

    // The values a stored layout keeps, always all of them, in this order.
    QList<QPair<QString, int>> StoredValues() const;
    // Takes back what StoredValues gave; names it does not know are passed over.
    void LoadStoredValues(const QList<QPair<QString, int>> &values);

private:
    void printOn(TLabelPrinter &printer, const std::function<void()> &idle);

    quint16 dims_[kDimensions] = {8500, 11000, 0, 0, 0, 0, 8500, 11000, 0, 0, 0, 0};
    QFont font_;
    TLabelPrinter *printer_ = nullptr;
    QRect rect_;
    int lineHeight_ = 0;
    int charWidth_ = 0;
    QPainter *canvas_ = nullptr;
    int pixelsPerInch_ = 0;
    QList<TPrintFault> fitFaults_;
};

class TmeLabelPrint : public TmeLabelPrintCustom {
public:
    bool CanPrint() const override { return true; }
};

} // namespace zarn::ad
