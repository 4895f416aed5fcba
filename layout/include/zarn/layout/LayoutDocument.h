#pragma once
// A layout laid out: pages of drawing primitives (text, line, frame, image,
// filled path) in inches on the layout's own sheet, numbered in runs (a group
// that restarts page numbers starts a run). It is a paged output, so it
// leaves the program through the output dialog, the preview, the printer and
// the PDF writer as a text report does; it draws itself at whatever scale the
// surface's sheet width gives. Dump() writes the primitives as text for
// comparisons.

#include "zarn/base/PagedOutput.h"
#include "zarn/base/ReportFit.h"
#include "zarn/layout/Layout.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <map>
#include <utility>
#include <vector>

namespace zarn::layout {

struct TPrim {
    enum Kind : quint8 { Text, Line, Frame, Image, Path, PageNo };
    Kind kind = Text;
    quint8 align = 0;  // Text: 0 left, 1 centre, 2 right
    quint16 font = 0;  // Text: index into the document's fonts
    int extra = -1;    // Image: index of the image; Path: of the path
    QRectF rect;       // inches on the sheet; a Line runs from top left to bottom right
    double pen = 0;    // Line, Frame
    QColor fill;       // Frame, Path
    QString text;      // Text, PageNo (with %p and %c)
};

struct TLaidPage {
    std::vector<TPrim> prims;
    int run = 0;        // the page-number run
    int numberInRun = 1;
};

class TLayoutDocument : public TPagedOutput {
public:
    // `outputs`: the company, PDF and e-mail folders the outputs use.
    explicit TLayoutDocument(const TLayout &layout, const TOutputInfo &outputs = {});

    // What the engine adds.
    TLaidPage &NewPage(bool restartNumbers);
    TLaidPage &CurrentPage() { return pages_.back(); }
    bool HasPages() const { return !pages_.empty(); }
    int PageCountInRun(int run) const { return runs_.at(run); }
    // Starts a run with the current page (a group that restarts numbers on a
    // page that had nothing yet).
    void RestartRunAtCurrentPage();
    quint16 FontIndex(const TLayoutFont &font);
    const QFont &Font(int index) const { return fonts_.at(index); }
    int AddImage(const QImage &image);
    int AddPath(const QPainterPath &path);

    const TLayout &Layout() const { return layout_; }
    const std::vector<TLaidPage> &Pages() const { return pages_; }
    // A value the engine printed wider than its field.
    void AddFitFault(TPrintFault fault) { fitFaults_ << std::move(fault); }
    const QList<TPrintFault> &FitFaults() const { return fitFaults_; }
    // One line per primitive: "page kind x y w h text" (inches to 3 decimals).
    QString Dump(int page) const;
    // The text of a page-number primitive on page `page`.
    QString PageNoText(const QString &format, int page) const;

    // Paged output.
    QString OutputTitle() const override;
    int OutputPageCount() const override { return int(pages_.size()); }
    void DrawPage(QPainter &painter, int page, const TPageCanvas &canvas) override;
    TPrinterGeometry MeasurePage(QPrinter &printer) const override;
    bool LayOutPages(const TPrinterGeometry &geometry) override;
    TOutputInfo OutputInfo() const override;

    // Font sizes are kept in tenths of a point, painted on a sheet of 720
    // units to the inch.
    static constexpr double kUnitsPerInch = 720;

private:
    TLayout layout_;
    TOutputInfo outputs_;
    std::vector<TLaidPage> pages_;
    std::vector<int> runs_;
    std::vector<QFont> fonts_;
    std::vector<QString> fontKeys_;
    std::vector<QImage> images_;
    std::vector<QPainterPath> paths_;
    QList<TPrintFault> fitFaults_;

    // A text shaped for one font at one resolution: the same texts print on
    // page after page (captions, codes, amounts), and shaping them is most
    // of what drawing them costs.
    struct TShapedText {
        QList<QGlyphRun> runs;
        double advance = 0;
    };
    const TShapedText &shaped(QPainter &painter, int font, const QString &text);
    std::map<std::pair<int, QString>, TShapedText> shaped_;
    std::pair<int, int> shapedDpi_{0, 0};
};

} // namespace zarn::layout
