#pragma once
// Printing a chart. The chart is a one-page paged document, so it leaves
// the program through the report outputs (printer, PDF) like any report.
// While it prints, the background gradient is off on white and the page is
// landscape; the look comes back afterwards in every case, also after a
// Cancel or an error.

#include "zarn/base/PagedOutput.h"

#include <QSize>
#include <QString>

namespace zarn::charts {

class TChartWidget;

// The chart as a paged document of one page, drawn in landscape filling the
// printable area, keeping its shape.
class TChartDocument : public TPagedOutput {
public:
    explicit TChartDocument(TChartWidget &chart, QString title = {});

    QString OutputTitle() const override;
    int OutputPageCount() const override { return 1; }
    void DrawPage(QPainter &painter, int page, const TPageCanvas &canvas) override;
    TPrinterGeometry MeasurePage(QPrinter &printer) const override;
    bool LayOutPages(const TPrinterGeometry &geometry) override { return true; }
    TOutputInfo OutputInfo() const override;

private:
    TChartWidget &chart_;
    QString title_;
};

// Gradient off on white for the life of the object; the look it found comes
// back when it ends.
class TChartPrintLook {
public:
    explicit TChartPrintLook(TChartWidget &chart);
    ~TChartPrintLook();
    TChartPrintLook(const TChartPrintLook &) = delete;
    TChartPrintLook &operator=(const TChartPrintLook &) = delete;

private:
    TChartWidget &chart_;
    bool gradient_;
};

struct TChartPrintOptions {
    // The printer set-up dialog first; Cancel there prints nothing.
    bool setupFirst = false;
    QString title; // the job's title; empty: the chart's first title line
};

// Prints the chart on the current printer in landscape; without a printer
// set up, the output dialog offers the other outputs (PDF, e-mail). True when
// it printed. Errors are shown, not passed on.
bool PrintChart(TChartWidget &chart, const TChartPrintOptions &options = {});

// The chart as a landscape PDF page at `path`, through the report PDF
// writer; raises when the file cannot be written.
void WriteChartPdf(TChartWidget &chart, const QString &path, const QString &title = {});

} // namespace zarn::charts
