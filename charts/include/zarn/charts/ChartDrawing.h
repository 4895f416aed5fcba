#pragma once
// The drawing of a chart over Qt Charts, which the chart widget hands its
// title, series and points to. It lives in a library of its own
// (zarn_chartdrawing) that the program loads from its own folder when it
// makes its first chart and keeps to its end: Qt Charts, with Qt OpenGL and
// the GL libraries it brings, is then no part of a program's start.

#include "zarn/charts/Chart.h"

#include <QBrush>
#include <QSize>
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRectF;
class QWidget;

namespace zarn::charts {

// One series as drawn.
class TSeriesDrawing {
public:
    virtual ~TSeriesDrawing() = default;
    // Draws `points`, point i with the mark text `marks[i]`, the marks shown
    // when `marksShown`.
    virtual void draw(const std::vector<TChartPoint> &points, const QStringList &marks, bool marksShown) = 0;
    // Puts the bars' marks over their bars (nothing for a pie).
    virtual void placeMarks(const std::vector<TChartPoint> &points) = 0;
    virtual void setShown(bool shown) = 0;
    virtual bool isShown() const = 0;
    // The mark text point `i` shows (empty when none shows) and its colour.
    virtual QString shownMark(int i) const = 0;
    virtual QColor shownColour(int i) const = 0;
};

// A chart as drawn, in a view of its own.
class TChartDrawing {
public:
    virtual ~TChartDrawing() = default;
    // The view, a child of the host the drawing was made for.
    virtual QWidget *view() const = 0;
    // The size of the view's drawing area.
    virtual QSize viewportSize() const = 0;
    virtual std::unique_ptr<TSeriesDrawing> addSeries(TChartKind kind, const QString &name) = 0;
    // `rich` is the title as rich text.
    virtual void setTitle(const QString &rich) = 0;
    // The title as drawn, rich text.
    virtual QString title() const = 0;
    virtual void setLegendVisible(bool visible) = 0;
    virtual bool legendVisible() const = 0;
    // The legend's entries of the shown series, in order.
    virtual QStringList legendTexts() const = 0;
    virtual void setBackground(const QBrush &brush) = 0;
    // Runs `changed` whenever the plot area moves or changes size.
    virtual void onPlotAreaChanged(std::function<void()> changed) = 0;
    // Lays the chart out at `size`, runs `laidOut`, draws it scaled into
    // `into` of `painter`, then puts it back as it was and runs `laidOut`
    // again.
    virtual void render(QPainter &painter, const QRectF &into, const QSize &size, const std::function<void()> &laidOut) = 0;
};

// The drawing library's one export: a drawing in a view whose parent is
// `host`.
using MakeChartDrawingFn = TChartDrawing *(*)(QWidget *host);
inline constexpr const char *kMakeChartDrawingExport = "ZarnMakeChartDrawing";

// A drawing for `host`, the drawing library loaded on the first call; raises
// EZarnException saying why when it cannot be loaded.
std::unique_ptr<TChartDrawing> MakeChartDrawing(QWidget *host);

} // namespace zarn::charts
