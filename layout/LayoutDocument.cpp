/*
 * Holds a laid-out report as pages of drawing primitives, measured in inches, and plays them back
 * onto a painter. Layout code adds pages, fonts, images and paths, and primitives refer to the
 * last three by index. Pages belong to numbering runs whose totals grow during layout, so
 * page-number text stays a pattern until DrawPage or Dump resolves it. DrawPage scales the sheet
 * to the canvas and draws text from a cache of shaped glyphs.
 */
#include "zarn/layout/LayoutDocument.h"

#include "zarn/base/KvoRept.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QPainter>
#include <QPrinter>

namespace zarn::layout {

TLayoutDocument::TLayoutDocument(const TLayout &layout, const TOutputInfo &outputs)
    : layout_(layout), outputs_(outputs)
{
}

// runs_ holds the page total of each numbering run. A restart, or the very first page, opens a run
// at 0; raising that total then numbers the page, so the third page of a run gets 3 and leaves the
// total at 3.
TLaidPage &TLayoutDocument::NewPage(bool restartNumbers)
{
    if (restartNumbers || runs_.empty())
        runs_.push_back(0);
    TLaidPage page;
    page.run = int(runs_.size()) - 1;
    page.numberInRun = ++runs_.back();
    pages_.push_back(std::move(page));
    return pages_.back();
}

// Moves the last page into a new run of its own; at least one page must exist. If it was page 4 of
// 4, the old run drops to 3 and the page becomes 1 of 1.
void TLayoutDocument::RestartRunAtCurrentPage()
{
    TLaidPage &page = pages_.back();
    if (page.numberInRun == 1 && runs_.at(page.run) == 1)
        return; // already the first of its run
    --runs_.at(page.run);
    runs_.push_back(1);
    page.run = int(runs_.size()) - 1;
    page.numberInRun = 1;
}

quint16 TLayoutDocument::FontIndex(const TLayoutFont &font)
{
    const QString family = font.family.isEmpty() ? ReportFontFamily() : font.family;
    // The styles are packed as bits 1, 2 and 4, so bold with underline gives 5. fontKeys_ and
    // fonts_ grow together, and one index serves both.
    const QString key = family + QLatin1Char('|') + QString::number(font.size) + QLatin1Char('|')
                        + QString::number(int(font.bold) | int(font.italic) << 1 | int(font.underline) << 2);
    for (size_t i = 0; i < fontKeys_.size(); ++i)
        if (fontKeys_[i] == key)
            return quint16(i);
    QFont f(family);
    // The sheet has ten units to a point, so a 10 point font becomes 100 pixels. The floor of 1 is
    // there because Qt refuses a pixel size of 0.
    f.setPixelSize(std::max(1, qRound(font.size * kUnitsPerInch / 72)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    fonts_.push_back(f);
    fontKeys_.push_back(key);
    return quint16(fonts_.size() - 1);
}

int TLayoutDocument::AddImage(const QImage &image)
{
    images_.push_back(image);
    return int(images_.size()) - 1;
}

int TLayoutDocument::AddPath(const QPainterPath &path)
{
    paths_.push_back(path);
    return int(paths_.size()) - 1;
}

// Pages count from 1. On page 2 of a run of 5, "%p/%c" becomes 2/5; the total is final only once
// the run has its last page.
QString TLayoutDocument::PageNoText(const QString &format, int page) const
{
    const TLaidPage &p = pages_.at(page - 1);
    QString text = format;
    text.replace(QStringLiteral("%p"), QString::number(p.numberInRun));
    text.replace(QStringLiteral("%c"), QString::number(runs_.at(p.run)));
    return text;
}

QString TLayoutDocument::Dump(int page) const
{
    static const char *kinds[] = {"text", "line", "frame", "image", "path", "pageno"};
    QString out;
    for (const TPrim &p : pages_.at(page - 1).prims) {
        const QString text = p.kind == TPrim::PageNo ? PageNoText(p.text, page) : p.text;
        // The text goes in last, since a later arg() would replace a marker such as %1 inside it.
        out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(page)
                   .arg(QLatin1String(kinds[p.kind]))
                   .arg(p.rect.x(), 0, 'f', 3)
                   .arg(p.rect.y(), 0, 'f', 3)
                   .arg(p.rect.width(), 0, 'f', 3)
                   .arg(p.rect.height(), 0, 'f', 3)
                   .arg(text);
    }
    return out;
}

QString TLayoutDocument::OutputTitle() const
{
    return layout_.title.isEmpty() ? layout_.name : layout_.title;
}

void TLayoutDocument::DrawPage(QPainter &painter, int page, const TPageCanvas &canvas)
{
    if (page < 1 || page > OutputPageCount())
        return;
    // Canvas width per sheet unit: an 8.5 inch sheet is 6120 units wide, so a canvas 612 wide
    // gives 0.1. Translating before scaling keeps canvas.sheet itself unscaled.
    const double scale = canvas.pageWidth / (layout_.PageWidth() * kUnitsPerInch);
    painter.save();
    painter.translate(canvas.sheet);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    auto units = [](const QRectF &r) {
        return QRectF(r.x() * kUnitsPerInch, r.y() * kUnitsPerInch, r.width() * kUnitsPerInch,
                      r.height() * kUnitsPerInch);
    };
    int currentFont = -1;
    for (const TPrim &p : pages_.at(page - 1).prims) {
        const QRectF r = units(p.rect);
        switch (p.kind) {
        case TPrim::Text:
        case TPrim::PageNo: {
            // shaped() takes the font from the painter, so it must be set before that call.
            if (p.font != currentFont) {
                painter.setFont(fonts_.at(p.font));
                currentFont = p.font;
            }
            painter.setPen(Qt::black);
            // As one line at the top of its box, aligned in it and not
            // clipped to it.
            const TShapedText &text = shaped(painter, p.font, p.kind == TPrim::PageNo ? PageNoText(p.text, page) : p.text);
            // Align 1 centres and 2 sets right: in a box of 1000, a text of 400 moves by 300 or
            // 600.
            const double x = r.x() + (p.align == 1 ? (r.width() - text.advance) / 2 : p.align == 2 ? r.width() - text.advance : 0);
            for (const QGlyphRun &run : text.runs)
                painter.drawGlyphRun(QPointF(x, r.y()), run);
            break;
        }
        case TPrim::Line:
            painter.setPen(QPen(Qt::black, p.pen * kUnitsPerInch, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TPrim::Frame:
            painter.setPen(p.pen > 0 ? QPen(Qt::black, p.pen * kUnitsPerInch) : QPen(Qt::NoPen));
            painter.setBrush(p.fill.isValid() ? QBrush(p.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case TPrim::Image:
            painter.drawImage(r, images_.at(p.extra));
            break;
        case TPrim::Path:
            painter.save();
            painter.translate(r.topLeft());
            // Paths hold inches measured from the primitive's own corner, hence this extra move
            // and scale, undone before the next primitive.
            painter.scale(kUnitsPerInch, kUnitsPerInch);
            painter.fillPath(paths_.at(p.extra), p.fill.isValid() ? p.fill : QColor(Qt::black));
            painter.restore();
            break;
        }
    }
    painter.restore();
}

// Answers the glyphs and advance of a text, shaped once per font index and text. Use the reference
// before a call for another resolution empties the cache.
const TLayoutDocument::TShapedText &TLayoutDocument::shaped(QPainter &painter, int font, const QString &text)
{
    // Shapes differ with the resolution of the surface drawn on.
    const std::pair<int, int> dpi{painter.device()->logicalDpiX(), painter.device()->logicalDpiY()};
    if (dpi != shapedDpi_) {
        shaped_.clear();
        shapedDpi_ = dpi;
    }
    const std::pair<int, QString> key{font, text};
    auto it = shaped_.find(key);
    if (it != shaped_.end())
        return it->second;
    // One line: breaks in the text show as spaces.
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(line, painter.font(), painter.device());
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    TShapedText out;
    if (first.isValid()) {
        first.setLineWidth(0x01000000);
        first.setPosition(QPointF(0, 0));
        out.advance = first.horizontalAdvance();
    }
    layout.endLayout();
    out.runs = layout.glyphRuns();
    return shaped_.emplace(key, std::move(out)).first->second;
}

// Sets the layout's paper and orientation on the printer first, as the rectangles read below
// depend on them. The text grid is based on a 10 point 0: a page 6000 wide with a 0 of 50 holds
// 120 characters.
TPrinterGeometry TLayoutDocument::MeasurePage(QPrinter &printer) const
{
    printer.setPageSize(layout_.pageSize);
    printer.setPageOrientation(layout_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    TPrinterGeometry g;
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    g.font = QFont(ReportFontFamily());
    g.font.setPointSize(10);
    const QFontMetrics fm(g.font, &printer);
    g.zero = QSize(fm.horizontalAdvance(QLatin1Char('0')), fm.height());
    g.charsPerLine = g.zero.width() > 0 ? page.width() / g.zero.width() : 0;
    g.lineHeight = fm.height();
    g.linesPerPage = g.lineHeight > 0 ? std::max(1, page.height() / g.lineHeight) : 1;
    g.physicalPage = paper.size();
    g.printingOffset = page.topLeft() - paper.topLeft();
    return g;
}

bool TLayoutDocument::LayOutPages(const TPrinterGeometry &)
{
    // Laid out once by the engine, for the layout's own sheet.
    return !pages_.empty();
}

TOutputInfo TLayoutDocument::OutputInfo() const
{
    TOutputInfo info = outputs_;
    info.portrait = !layout_.landscape;
    info.pageSize = layout_.pageSize;
    info.dialogTitle = QStringLiteral("Output Options");
    info.previewTitle = QStringLiteral("Report Preview");
    info.statusTitle = QStringLiteral("Report Status");
    info.printingText = QStringLiteral("Printing page %p");
    info.generatingText = QStringLiteral("Generating page %p");
    return info;
}

} // namespace zarn::layout
