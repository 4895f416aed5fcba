#include "zarn/charts/Chart.h"

#include "zarn/db/DataSet.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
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

} // namespace

QString MarkText(TMarkStyle style, const TChartPoint &point, double total, const QString &valueFormat,
                 const QString &percentFormat)
{
    const QString value = formatted(point.value, valueFormat);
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
    return {};
}

// ---- a series ------------------------------------------------------------------

TChartSeries::TChartSeries(TChartWidget &chart, TChartKind kind, const QString &name)
    : chart_(chart), kind_(kind), name_(name)
{
    QChart *c = chart_.chart();
    if (kind_ == TChartKind::Pie) {
        pie_ = new QPieSeries;
        pie_->setName(name);
        pie_->setPieSize(0.62);
        c->addSeries(pie_);
        return;
    }
    bar_ = new QStackedBarSeries;
    bar_->setName(name);
    bar_->setBarWidth(0.75);
    c->addSeries(bar_);
    axisX_ = new QBarCategoryAxis;
    axisX_->setLabelsVisible(false); // the marks and the legend name the bars
    axisX_->setGridLineVisible(false);
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(axisX_, Qt::AlignBottom);
    c->addAxis(axisY_, Qt::AlignLeft);
    bar_->attachAxis(axisX_);
    bar_->attachAxis(axisY_);
    // The bars' marks are drawn by us: Qt Charts writes only values on bars.
    markLayer_ = new QGraphicsRectItem(c);
    markLayer_->setPen(Qt::NoPen);
    markLayer_->setBrush(Qt::NoBrush);
    markLayer_->setZValue(20);
}

void TChartSeries::addPoint(const QString &label, double value, const QColor &colour)
{
    points_.push_back({label, value, colour});
    rebuild();
}

void TChartSeries::clear()
{
    points_.clear();
    rebuild();
}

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
    return pie_ ? pie_->isVisible() : bar_->isVisible();
}

QString TChartSeries::shownMark(int i) const
{
    if (pie_) {
        const QPieSlice *slice = pie_->slices().value(i);
        return slice && slice->isLabelVisible() ? slice->label() : QString();
    }
    // Whether the mark itself is drawn; the layer follows the series.
    const QGraphicsSimpleTextItem *mark = i >= 0 && i < int(barMarks_.size()) ? barMarks_[size_t(i)] : nullptr;
    return mark && mark->isVisibleTo(markLayer_) ? mark->text() : QString();
}

QColor TChartSeries::shownColour(int i) const
{
    if (pie_) {
        QPieSlice *slice = pie_->slices().value(i);
        return slice ? slice->color() : QColor();
    }
    QBarSet *set = bar_->barSets().value(i);
    return set ? set->color() : QColor();
}

void TChartSeries::rebuild()
{
    const double sum = total();
    QLegend *legend = chart_.chart()->legend();
    if (pie_) {
        pie_->clear();
        for (const TChartPoint &p : points_) {
            auto *slice = new QPieSlice(MarkText(style_, p, sum, valueFormat_, percentFormat_), p.value);
            slice->setColor(p.colour);
            slice->setBorderColor(Qt::white);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelVisible(style_ != TMarkStyle::None);
            pie_->append(slice);
        }
        // The slice's text is its mark; the legend names the point.
        const QList<QLegendMarker *> markers = legend->markers(pie_);
        for (int i = 0; i < markers.size() && i < int(points_.size()); ++i)
            markers[i]->setLabel(points_[size_t(i)].label);
    } else {
        bar_->clear();
        for (QGraphicsSimpleTextItem *m : barMarks_)
            delete m;
        barMarks_.clear();
        // One bar set per point, holding its value at its own place only, so
        // that every bar has a colour and a legend entry of its own.
        const int n = int(points_.size());
        QStringList places;
        double low = 0, high = 0;
        for (int i = 0; i < n; ++i) {
            const TChartPoint &p = points_[size_t(i)];
            places << QString::number(i + 1);
            auto *set = new QBarSet(p.label);
            for (int j = 0; j < n; ++j)
                *set << (j == i ? p.value : 0.0);
            set->setColor(p.colour);
            set->setBorderColor(p.colour.darker(130));
            bar_->append(set);
            low = std::min(low, p.value);
            high = std::max(high, p.value);
            auto *mark = new QGraphicsSimpleTextItem(MarkText(style_, p, sum, valueFormat_, percentFormat_),
                                                     markLayer_);
            mark->setVisible(style_ != TMarkStyle::None);
            barMarks_.push_back(mark);
        }
        axisX_->setCategories(places);
        // Room above the highest bar for its mark.
        const double span = high - low;
        axisY_->setRange(low < 0 ? low - span * 0.1 : 0, high > 0 ? high + span * 0.12 : (low < 0 ? 0 : 1));
        axisY_->applyNiceNumbers();
        placeBarMarks();
    }
    setShown(shown_);
}

void TChartSeries::placeBarMarks()
{
    if (!bar_)
        return;
    QChart *c = chart_.chart();
    for (int i = 0; i < int(barMarks_.size()); ++i) {
        QGraphicsSimpleTextItem *mark = barMarks_[size_t(i)];
        const double v = points_[size_t(i)].value;
        const QPointF top = markLayer_->mapFromParent(c->mapToPosition(QPointF(i, v), bar_));
        const QRectF box = mark->boundingRect();
        const double y = v >= 0 ? top.y() - box.height() - 2 : top.y() + 2;
        mark->setPos(top.x() - box.width() / 2, y);
    }
}

void TChartSeries::setShown(bool shown)
{
    shown_ = shown;
    if (pie_) {
        pie_->setVisible(shown);
    } else {
        bar_->setVisible(shown);
        axisX_->setVisible(shown);
        axisY_->setVisible(shown);
        markLayer_->setVisible(shown);
    }
    QAbstractSeries *s = pie_ ? static_cast<QAbstractSeries *>(pie_) : bar_;
    for (QLegendMarker *m : chart_.chart()->legend()->markers(s))
        m->setVisible(shown);
}

// ---- the chart -------------------------------------------------------------------

TChartWidget::TChartWidget(QWidget *parent) : QWidget(parent)
{
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setBackgroundRoundness(0);
    chart_->legend()->setAlignment(Qt::AlignRight);
    QFont legendFont = chart_->legend()->font();
    legendFont.setPointSize(8);
    chart_->legend()->setFont(legendFont);
    // The space is the points': thin margins round the drawing.
    chart_->setMargins(QMargins(4, 4, 4, 4));
    if (chart_->layout())
        chart_->layout()->setContentsMargins(0, 0, 0, 0);
    QFont titleFont = chart_->titleFont();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    chart_->setTitleFont(titleFont);
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("chartView"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeMarks(); });
    setBackgroundGradient(true);
}

TChartWidget::~TChartWidget() = default;

void TChartWidget::setTitle(const QString &title)
{
    setTitle(title.split(QLatin1Char('\n')));
}

void TChartWidget::setTitle(const QStringList &lines)
{
    title_ = lines;
    QStringList escaped;
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
    // Each line centred under the one before.
    chart_->setTitle(QStringLiteral("<center>%1</center>").arg(escaped.join(QStringLiteral("<br>"))));
    view_->setAccessibleName(lines.join(QLatin1Char(' ')).simplified());
}

TChartSeries &TChartWidget::addSeries(TChartKind kind, const QString &name)
{
    series_.push_back(std::unique_ptr<TChartSeries>(new TChartSeries(*this, kind, name)));
    TChartSeries &s = *series_.back();
    s.setShown(series_.size() == 1);
    return s;
}

void TChartWidget::showSeries(const TChartSeries &shown)
{
    for (auto &s : series_)
        s->setShown(s.get() == &shown);
    placeMarks();
}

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
    chart_->legend()->setVisible(visible);
}

QStringList TChartWidget::legendTexts() const
{
    QStringList texts;
    for (QLegendMarker *m : chart_->legend()->markers())
        if (m->series() && m->series()->isVisible())
            texts << m->label();
    return texts;
}

bool TChartWidget::legendVisible() const
{
    return chart_->legend()->isVisible();
}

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
        chart_->setBackgroundBrush(Qt::white);
        return;
    }
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, QColor(0, 128, 255));
    g.setColorAt(1, Qt::white);
    chart_->setBackgroundBrush(g);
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
    if (size.isEmpty())
        size = isVisible() && !view_->viewport()->size().isEmpty() ? view_->viewport()->size() : kUnshownSize;
    const QSizeF was = chart_->size();
    const QPointF at = chart_->pos();
    // Laid out at the size asked for, then drawn scaled into the target.
    chart_->setPos(0, 0);
    chart_->resize(size);
    if (chart_->layout())
        chart_->layout()->activate();
    placeMarks();
    QSizeF fitted = QSizeF(size).scaled(target.size(), Qt::KeepAspectRatio);
    const QRectF into(target.left() + (target.width() - fitted.width()) / 2,
                      target.top() + (target.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    chart_->scene()->render(&painter, into, QRectF(QPointF(0, 0), QSizeF(size)), Qt::KeepAspectRatio);
    painter.restore();
    chart_->setPos(at);
    chart_->resize(was);
    if (chart_->layout())
        chart_->layout()->activate();
    placeMarks();
}

QImage TChartWidget::toImage(const QSize &size)
{
    QSize s = size;
    if (s.isEmpty())
        s = isVisible() && !view_->viewport()->size().isEmpty() ? view_->viewport()->size() : kUnshownSize;
    QImage image(s, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(0, 0), QSizeF(s)), s);
    painter.end();
    return image;
}

bool TChartWidget::savePng(const QString &path, const QSize &size)
{
    return toImage(size).save(path, "PNG");
}

} // namespace zarn::charts
