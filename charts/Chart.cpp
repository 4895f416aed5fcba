/*
 * Charts kept as lists of points and drawn through a library loaded at run time. A series holds
 * its points, mark style and formats, and a change to these runs rebuild, which makes the mark
 * texts afresh and passes them with the points to the series' own drawing. The widget owns the
 * series, picks the one on show, and hands title, legend and background to its drawing. Bar marks
 * are placed in a separate step, repeated when the plot area changes, the widget is resized,
 * another series is shown or the chart is rendered.
 */
#include "zarn/charts/Chart.h"

#include "zarn/charts/ChartDrawing.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ondemand/OnDemandLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::charts {

namespace {

QString formatted(double value, const QString &format)
{
    return db::formatValue(db::FieldType::Double, value, format);
}

// The size a chart is laid out at when it has none of its own (not shown).
constexpr QSize kUnshownSize{800, 560};

// The drawing library's one function.
struct ChartDrawingFunctions {
    MakeChartDrawingFn make = nullptr;
};

} // namespace

std::unique_ptr<TChartDrawing> MakeChartDrawing(QWidget *host)
{
    // Beside the program; loaded by the first chart and kept.
    static const ondemand::OnDemandFunctions<ChartDrawingFunctions> loaded(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libzarn_chartdrawing.so")),
        [](ondemand::OnDemandLibrary &library, ChartDrawingFunctions &functions) {
            library.resolve(functions.make, kMakeChartDrawingExport);
        });
    // The library returns a raw pointer; from here the caller owns the object.
    return std::unique_ptr<TChartDrawing>(
        loaded.orThrow<EZarnException>(QStringLiteral("The chart drawing library")).make(host));
}

QString MarkText(TMarkStyle style, const TChartPoint &point, double total, const QString &valueFormat,
                 const QString &percentFormat)
{
    const QString value = formatted(point.value, valueFormat);
    // A total of 0 gives 0 percent instead of a division by zero. A value of 25 in a total of 200
    // gives 12.5, and ofTotal then joins that, " of " and 200, each in its own format.
    const QString percent = formatted(total != 0 ? point.value / total * 100.0 : 0.0, percentFormat);
    const QString ofTotal = percent + QStringLiteral(" of ") + formatted(total, valueFormat);
    const QChar blank(QLatin1Char(' '));
    switch (style) {
    case TMarkStyle::None: return {};
    case TMarkStyle::Value: return value;
    case TMarkStyle::Percent: return percent;
    case TMarkStyle::Label:
    case TMarkStyle::Legend: return point.label;
    case TMarkStyle::LabelPercent: return point.label + blank + percent;
    case TMarkStyle::LabelValue: return point.label + blank + value;
    case TMarkStyle::PercentTotal: return ofTotal;
    case TMarkStyle::LabelPercentTotal: return point.label + blank + ofTotal;
    }
    // Reached only by a style value outside the cases above.
    return {};
}

// ---- a series ------------------------------------------------------------------

TChartSeries::TChartSeries(TChartWidget &chart, TChartKind kind, const QString &name)
    : chart_(chart), kind_(kind), name_(name), drawing_(chart.drawing_->addSeries(kind, name))
{
}

TChartSeries::~TChartSeries() = default;

void TChartSeries::addPoint(const QString &label, double value, const QColor &colour)
{
    // A new point changes the total, and so the percentages of the points before it; that is why
    // the whole series is rebuilt.
    points_.push_back({label, value, colour});
    rebuild();
}

void TChartSeries::clear()
{
    points_.clear();
    rebuild();
}

// Replaces the points with one per row and leaves the data set at its end. The two field
// references are taken once and read again on each row. Row n takes the chart's colour n, so two
// series bound to the same rows match in colour. The rebuild waits until the last row is in, where
// addPoint would do one per point.
void TChartSeries::bindTo(db::DataSet &data, const QString &labelField, const QString &valueField)
{
    points_.clear();
    const db::Field &label = data.fieldByName(labelField);
    const db::Field &value = data.fieldByName(valueField);
    int row = 0;
    for (data.first(); !data.eof(); data.next())
        points_.push_back({label.displayText(), value.asFloat(), chart_.pointColour(row++)});
    rebuild();
}

// Values count with their sign: 30 and -10 sum to 20, which makes the first point 150 percent. An
// empty series sums to 0.
double TChartSeries::total() const
{
    double sum = 0;
    for (const TChartPoint &p : points_)
        sum += p.value;
    return sum;
}

void TChartSeries::setMarkStyle(TMarkStyle style)
{
    style_ = style;
    rebuild();
}

void TChartSeries::setValueFormat(const QString &format)
{
    valueFormat_ = format;
    rebuild();
}

void TChartSeries::setPercentFormat(const QString &format)
{
    percentFormat_ = format;
    rebuild();
}

bool TChartSeries::isShown() const
{
    return drawing_->isShown();
}

QString TChartSeries::shownMark(int i) const
{
    return drawing_->shownMark(i);
}

QColor TChartSeries::shownColour(int i) const
{
    return drawing_->shownColour(i);
}

// Makes one text per point, in the same order, so marks and points_ pair up by index even under
// None, where the texts are empty. The sum is taken once, before the loop.
void TChartSeries::rebuild()
{
    const double sum = total();
    QStringList marks;
    for (const TChartPoint &p : points_)
        marks << MarkText(style_, p, sum, valueFormat_, percentFormat_);
    drawing_->draw(points_, marks, style_ != TMarkStyle::None);
    // Gives the kept flag to the drawing again, so a hidden series that gets new points stays
    // hidden.
    setShown(shown_);
}

void TChartSeries::placeBarMarks()
{
    drawing_->placeMarks(points_);
}

void TChartSeries::setShown(bool shown)
{
    shown_ = shown;
    drawing_->setShown(shown);
}

// ---- the chart -------------------------------------------------------------------

TChartWidget::TChartWidget(QWidget *parent) : QWidget(parent), drawing_(MakeChartDrawing(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(drawing_->view());
    // May run while there are no series yet; placeMarks then has nothing to loop over.
    drawing_->onPlotAreaChanged([this] { placeMarks(); });
    setBackgroundGradient(true);
}

TChartWidget::~TChartWidget() = default;

QString TChartWidget::shownTitle() const
{
    return drawing_->title();
}

void TChartWidget::setTitle(const QString &title)
{
    setTitle(title.split(QLatin1Char('\n')));
}

// The drawing takes the title as rich text, so each line is escaped before the breaks go in;
// otherwise an ampersand or angle bracket in a title would be read as markup. The accessible name
// gets the plain lines, joined by blanks.
void TChartWidget::setTitle(const QStringList &lines)
{
    title_ = lines;
    QStringList escaped;
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
    // Each line centred under the one before.
    drawing_->setTitle(QStringLiteral("<center>%1</center>").arg(escaped.join(QStringLiteral("<br>"))));
    drawing_->view()->setAccessibleName(lines.join(QLatin1Char(' ')).simplified());
}

TChartSeries &TChartWidget::addSeries(TChartKind kind, const QString &name)
{
    // Held by pointer, so the reference returned stays good when series_ grows.
    series_.push_back(std::unique_ptr<TChartSeries>(new TChartSeries(*this, kind, name)));
    TChartSeries &s = *series_.back();
    // The size already counts the new series: only the first one added starts out shown.
    s.setShown(series_.size() == 1);
    return s;
}

// Series are compared by address, so passing one that belongs to another chart hides all of this
// chart's.
void TChartWidget::showSeries(const TChartSeries &shown)
{
    for (auto &s : series_)
        s->setShown(s.get() == &shown);
    placeMarks();
}

// Asks the drawings, in the order the series were added, and gives null when none is shown.
TChartSeries *TChartWidget::shownSeries() const
{
    for (auto &s : series_)
        if (s->isShown())
            return s.get();
    return nullptr;
}

void TChartWidget::setMarkStyle(TMarkStyle style)
{
    for (auto &s : series_)
        s->setMarkStyle(style);
}

void TChartWidget::setLegendVisible(bool visible)
{
    drawing_->setLegendVisible(visible);
}

QStringList TChartWidget::legendTexts() const
{
    return drawing_->legendTexts();
}

bool TChartWidget::legendVisible() const
{
    return drawing_->legendVisible();
}

// Draws colours up to the row asked for and keeps them, so a row has the same colour on every
// later call. With two colours kept, row 3 draws two more. The row must not be negative.
QColor TChartWidget::pointColour(int row)
{
    while (rowColours_.size() <= row)
        rowColours_ << colours_.next();
    return rowColours_.at(row);
}

void TChartWidget::setBackgroundGradient(bool on)
{
    gradient_ = on;
    if (!on) {
        drawing_->setBackground(Qt::white);
        return;
    }
    // Object bounding mode measures from 0 to 1 across the painted area, so the blend from blue at
    // the top to white at the bottom stretches with the chart.
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, QColor(0, 128, 255));
    g.setColorAt(1, Qt::white);
    drawing_->setBackground(g);
}

void TChartWidget::placeMarks()
{
    for (auto &s : series_)
        s->placeBarMarks();
}

void TChartWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMarks();
}

void TChartWidget::render(QPainter &painter, const QRectF &target, const QSize &layoutSize)
{
    QSize size = layoutSize;
    // An empty size means the caller leaves the choice open: the viewport's size if the chart is
    // on screen, else the fixed one.
    if (size.isEmpty())
        size = isVisible() && !drawing_->viewportSize().isEmpty() ? drawing_->viewportSize() : kUnshownSize;
    // Scaled to fit with its proportions kept, then centred. A layout of 800 by 560 in a target of
    // 400 by 400 becomes 400 by 280, starting 60 below the top.
    QSizeF fitted = QSizeF(size).scaled(target.size(), Qt::KeepAspectRatio);
    const QRectF into(target.left() + (target.width() - fitted.width()) / 2,
                      target.top() + (target.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    // placeMarks goes along so that the marks can be placed for this layout size, not the one on
    // screen.
    drawing_->render(painter, into, size, [this] { placeMarks(); });
}

QImage TChartWidget::toImage(const QSize &size)
{
    QSize s = size;
    if (s.isEmpty())
        s = isVisible() && !drawing_->viewportSize().isEmpty() ? drawing_->viewportSize() : kUnshownSize;
    QImage image(s, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Target and layout have the same size here, so the chart is drawn unscaled.
    render(painter, QRectF(QPointF(0, 0), QSizeF(s)), s);
    painter.end();
    return image;
}

// Returns false when the image could not be written.
bool TChartWidget::savePng(const QString &path, const QSize &size)
{
    return toImage(size).save(path, "PNG");
}

} // namespace zarn::charts
