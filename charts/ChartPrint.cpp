#include "zarn/charts/ChartPrint.h"

#include "zarn/base/KvoRept.h"
#include "zarn/base/Print.h"
#include "zarn/charts/Chart.h"
#include "zarn/ui/Prompt.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace zarn::charts {

// ---- the document ------------------------------------------------------------------

TChartDocument::TChartDocument(TChartWidget &chart, QString title) : chart_(chart), title_(std::move(title))
{
}

QString TChartDocument::OutputTitle() const
{
    if (!title_.isEmpty())
        return title_;
    const QStringList lines = chart_.titleLines();
    return lines.isEmpty() ? QString() : lines.first().trimmed();
}

void TChartDocument::DrawPage(QPainter &painter, int page, const TPageCanvas &canvas)
{
    if (page != 1 || !painter.device())
        return;
    // The painter's device is the printable area (a PDF page has no margin
    // of its own): a border of about a centimetre keeps the chart off the
    // paper's edge.
    const QRectF area(0, 0, painter.device()->width(), painter.device()->height());
    const double border = canvas.pdf ? 28 : area.width() * 0.03;
    const QRectF target = area.adjusted(border, border, -border, -border);
    if (target.isEmpty())
        return;
    // Laid out as wide as a shown chart, as high as the page's shape asks.
    const int layoutWidth = 800;
    const QSize layout(layoutWidth, int(layoutWidth * target.height() / target.width()));
    chart_.render(painter, target, layout);
}

TPrinterGeometry TChartDocument::MeasurePage(QPrinter &printer) const
{
    printer.setPageOrientation(QPageLayout::Landscape);
    TPrinterGeometry g;
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    g.font = QFont(ReportFontFamily());
    g.font.setPointSize(8);
    g.charsPerLine = 1;
    g.lineHeight = std::max(1, page.height());
    g.linesPerPage = 1; // one page, whatever its size
    g.physicalPage = paper.size();
    g.printingOffset = page.topLeft() - paper.topLeft();
    g.zero = QSize(1, 1);
    return g;
}

TOutputInfo TChartDocument::OutputInfo() const
{
    TOutputInfo info;
    info.portrait = false;
    return info;
}

// ---- the look while printing ---------------------------------------------------------

TChartPrintLook::TChartPrintLook(TChartWidget &chart) : chart_(chart), gradient_(chart.backgroundGradient())
{
    chart_.setBackgroundGradient(false);
}

TChartPrintLook::~TChartPrintLook()
{
    chart_.setBackgroundGradient(gradient_);
}

// ---- outputs ---------------------------------------------------------------------------

bool PrintChart(TChartWidget &chart, const TChartPrintOptions &options)
{
    bool printed = false;
    ui::runGuarded([&] {
        TChartPrintLook look(chart);
        TChartDocument document(chart, options.title);
        TfrmPrint output(document, TPrintMode::pmPrinter, ui::dialogOwner());
        QPrinter &printer = output.Printer();
        printer.setPageOrientation(QPageLayout::Landscape);
        if (options.setupFirst) {
            QPrintDialog setup(&printer, ui::dialogOwner());
            if (ui::prompter().runModal(setup) != QDialog::Accepted)
                return;
        }
        output.Initialise();
        if (printer.printerName().isEmpty() && printer.outputFileName().isEmpty()) {
            // No printer set up: the output dialog offers a PDF file instead.
            printed = ui::prompter().runModal(output) == QDialog::Accepted;
            return;
        }
        printed = output.PrinterPrint();
    });
    return printed;
}

void WriteChartPdf(TChartWidget &chart, const QString &path, const QString &title)
{
    TChartPrintLook look(chart);
    TChartDocument document(chart, title);
    WriteReportPdf(document, path, 1, 1, /*portrait=*/false);
}

} // namespace zarn::charts
