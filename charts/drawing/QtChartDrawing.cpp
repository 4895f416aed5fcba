// The chart widget's drawing over Qt Charts; the library's one export makes
// it. The look (gradient background, bar gradients) is the widget's, the
// data and the texts the caller's.
#include "zarn/charts/ChartDrawing.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <type_traits>

namespace zarn::charts {

namespace {

// The chart takes ownership of the pie series in addSeries, so this class keeps a plain pointer
// and needs no destructor. It can be used only while the chart lives.
class TPieDrawing : public TSeriesDrawing {
public:
    TPieDrawing(QChart &chart, const QString &name) : chart_(chart), pie_(new QPieSeries)
    {
        pie_->setName(name);
        pie_->setPieSize(0.62);
        chart_.addSeries(pie_);
    }

    void draw(const std::vector<TChartPoint> &points, const QStringList &marks, bool marksShown) override
    {
        // The old slices go together with their legend markers, so each draw starts from an empty
        // series and no slice pointer is kept between draws.
        pie_->clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const TChartPoint &p = points[i];
            // A list of marks shorter than the points gives an empty text here, not an
            // out-of-range access.
            auto *slice = new QPieSlice(marks.value(qsizetype(i)), p.value);
            slice->setColor(p.colour);
            slice->setBorderColor(Qt::white);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelVisible(marksShown);
            pie_->append(slice);
        }
        // The slice's text is its mark; the legend names the point.
        const QList<QLegendMarker *> markers = chart_.legend()->markers(pie_);
        // Markers come in the order their slices were appended, so marker i belongs to point i. A
        // marker starts with its slice's label, so the point's name has to be put in after the
        // slices are added, and again on each draw.
        for (int i = 0; i < markers.size() && i < int(points.size()); ++i)
            markers[i]->setLabel(points[size_t(i)].label);
    }

    // Qt Charts lays out the slice labels itself.
    void placeMarks(const std::vector<TChartPoint> &) override {}

    void setShown(bool shown) override
    {
        pie_->setVisible(shown);
        for (QLegendMarker *m : chart_.legend()->markers(pie_))
            m->setVisible(shown);
    }

    bool isShown() const override { return pie_->isVisible(); }

    QString shownMark(int i) const override
    {
        // QList::value gives null for an index out of range, negative ones included, so such an
        // index reads as no mark.
        const QPieSlice *slice = pie_->slices().value(i);
        return slice && slice->isLabelVisible() ? slice->label() : QString();
    }

    QColor shownColour(int i) const override
    {
        QPieSlice *slice = pie_->slices().value(i);
        return slice ? slice->color() : QColor();
    }

private:
    QChart &chart_;
    QPieSeries *pie_;
};

// Point i is kept in step in three places: bar set i, category i and marks_[i]. The chart owns the
// series and the axes, and the mark layer is its child item, so nothing is deleted here but the
// marks when they are redrawn.
class TBarDrawing : public TSeriesDrawing {
public:
    TBarDrawing(QChart &chart, const QString &name)
        : chart_(chart), bar_(new QStackedBarSeries), axisX_(new QBarCategoryAxis), axisY_(new QValueAxis)
    {
        bar_->setName(name);
        bar_->setBarWidth(0.75);
        chart_.addSeries(bar_);
        axisX_->setLabelsVisible(false); // the marks and the legend name the bars
        axisX_->setGridLineVisible(false);
        axisY_->setLabelFormat(QStringLiteral("%.0f"));
        chart_.addAxis(axisX_, Qt::AlignBottom);
        chart_.addAxis(axisY_, Qt::AlignLeft);
        // An axis can be attached only after both it and the series have been added to the chart.
        bar_->attachAxis(axisX_);
        bar_->attachAxis(axisY_);
        // The bars' marks are drawn by us: Qt Charts writes only values on bars.
        markLayer_ = new QGraphicsRectItem(&chart_);
        markLayer_->setPen(Qt::NoPen);
        markLayer_->setBrush(Qt::NoBrush);
        // Lifts the layer over the chart's other items, so that bars and grid lines do not cover
        // the marks.
        markLayer_->setZValue(20);
    }

    void draw(const std::vector<TChartPoint> &points, const QStringList &marks, bool marksShown) override
    {
        bar_->clear();
        // Deleting a graphics item also takes it out of its parent layer and the scene.
        for (QGraphicsSimpleTextItem *m : marks_)
            delete m;
        marks_.clear();
        // One bar set per point, holding its value at its own place only, so
        // that every bar has a colour and a legend entry of its own.
        const int n = int(points.size());
        QStringList places;
        // Starting both at 0 keeps the base line of the bars within the range, even when the
        // values all lie on one side of it.
        double low = 0, high = 0;
        for (int i = 0; i < n; ++i) {
            const TChartPoint &p = points[size_t(i)];
            places << QString::number(i + 1);
            auto *set = new QBarSet(p.label);
            // Values 5, 7 and 2 become the sets (5, 0, 0), (0, 7, 0) and (0, 0, 2). Stacking adds
            // zeros to each place, so the bar there keeps its full width and its true height. The
            // work grows with the square of the number of points.
            for (int j = 0; j < n; ++j)
                *set << (j == i ? p.value : 0.0);
            set->setColor(p.colour);
            set->setBorderColor(p.colour.darker(130));
            bar_->append(set);
            low = std::min(low, p.value);
            high = std::max(high, p.value);
            auto *mark = new QGraphicsSimpleTextItem(marks.value(i), markLayer_);
            mark->setVisible(marksShown);
            marks_.push_back(mark);
        }
        // The categories are running numbers because the axis does not accept duplicates: two
        // points with the same label would otherwise share one place.
        axisX_->setCategories(places);
        // Room above the highest bar for its mark.
        const double span = high - low;
        // Values 50 and 100 give 0 to 112; -20 and 80 have a span of 100 and give -30 to 92, with
        // room below for the negative bar's mark. When there are no points or just zeros, the
        // range is 0 to 1, so it is never empty.
        axisY_->setRange(low < 0 ? low - span * 0.1 : 0, high > 0 ? high + span * 0.12 : (low < 0 ? 0 : 1));
        axisY_->applyNiceNumbers();
        // Has to follow the range, since the position of a value depends on the axes.
        placeMarks(points);
    }

    void placeMarks(const std::vector<TChartPoint> &points) override
    {
        for (int i = 0; i < int(marks_.size()) && i < int(points.size()); ++i) {
            QGraphicsSimpleTextItem *mark = marks_[size_t(i)];
            const double v = points[size_t(i)].value;
            // Category i is centred on x = i, so this is the middle of the bar's end, first in the
            // chart's coordinates and then in the layer's.
            const QPointF top = markLayer_->mapFromParent(chart_.mapToPosition(QPointF(i, v), bar_));
            const QRectF box = mark->boundingRect();
            // y grows downwards: with the bar's end at 100 and a text 14 high, the mark starts at
            // 84, two units clear of the bar. A negative bar has its mark below its end; zero
            // counts as positive.
            const double y = v >= 0 ? top.y() - box.height() - 2 : top.y() + 2;
            mark->setPos(top.x() - box.width() / 2, y);
        }
    }

    void setShown(bool shown) override
    {
        bar_->setVisible(shown);
        axisX_->setVisible(shown);
        axisY_->setVisible(shown);
        // Hiding the layer leaves each mark's own visible flag alone, so the marks come back as
        // draw set them.
        markLayer_->setVisible(shown);
        for (QLegendMarker *m : chart_.legend()->markers(bar_))
            m->setVisible(shown);
    }

    bool isShown() const override { return bar_->isVisible(); }

    QString shownMark(int i) const override
    {
        // Whether the mark itself is drawn; the layer follows the series.
        const QGraphicsSimpleTextItem *mark = i >= 0 && i < int(marks_.size()) ? marks_[size_t(i)] : nullptr;
        return mark && mark->isVisibleTo(markLayer_) ? mark->text() : QString();
    }

    QColor shownColour(int i) const override
    {
        QBarSet *set = bar_->barSets().value(i);
        return set ? set->color() : QColor();
    }

private:
    QChart &chart_;
    QStackedBarSeries *bar_;
    QBarCategoryAxis *axisX_;
    QValueAxis *axisY_;
    QGraphicsRectItem *markLayer_ = nullptr;
    std::vector<QGraphicsSimpleTextItem *> marks_;
};

// The view owns the chart through its scene, and the host owns the view. This object deletes
// neither, so it must not be used once the host is gone.
class TQtChartDrawing : public TChartDrawing {
public:
    explicit TQtChartDrawing(QWidget *host) : chart_(new QChart)
    {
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
        // Puts the chart into the view's scene, which render needs.
        view_ = new QChartView(chart_, host);
        view_->setObjectName(QStringLiteral("chartView"));
        view_->setRenderHint(QPainter::Antialiasing);
        view_->setFrameShape(QFrame::NoFrame);
    }

    QWidget *view() const override { return view_; }
    QSize viewportSize() const override { return view_->viewport()->size(); }

    // The returned object is a handle: destroying it leaves the series on the chart.
    std::unique_ptr<TSeriesDrawing> addSeries(TChartKind kind, const QString &name) override
    {
        if (kind == TChartKind::Pie)
            return std::make_unique<TPieDrawing>(*chart_, name);
        return std::make_unique<TBarDrawing>(*chart_, name);
    }

    void setTitle(const QString &rich) override { chart_->setTitle(rich); }
    QString title() const override { return chart_->title(); }
    void setLegendVisible(bool visible) override { chart_->legend()->setVisible(visible); }
    bool legendVisible() const override { return chart_->legend()->isVisible(); }

    QStringList legendTexts() const override
    {
        QStringList texts;
        // The legend holds markers of hidden series too, so they are filtered by their series.
        for (QLegendMarker *m : chart_->legend()->markers())
            if (m->series() && m->series()->isVisible())
                texts << m->label();
        return texts;
    }

    void setBackground(const QBrush &brush) override { chart_->setBackgroundBrush(brush); }

    void onPlotAreaChanged(std::function<void()> changed) override
    {
        // With the view as context the connection ends when the view or the chart is destroyed. A
        // second call adds another callback and does not replace the first.
        QObject::connect(chart_, &QChart::plotAreaChanged, view_, [changed = std::move(changed)] { changed(); });
    }

    // Works on the live chart, not a copy, so its size and position are saved first and put back
    // at the end.
    void render(QPainter &painter, const QRectF &into, const QSize &size, const std::function<void()> &laidOut) override
    {
        const QSizeF was = chart_->size();
        const QPointF at = chart_->pos();
        // Laid out at the size asked for, then drawn scaled into the target.
        chart_->setPos(0, 0);
        // A resize alone may leave the layout for the event loop. Activating it at once gives
        // laidOut the new plot area; otherwise the bars' marks would be placed by the old one.
        chart_->resize(size);
        if (chart_->layout())
            chart_->layout()->activate();
        laidOut();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The source starts at (0, 0), which is why the chart was moved there. A size of 800 x 600
        // drawn into 1600 x 1000 is scaled by 1000 / 600 to about 1333 x 1000, leaving part of the
        // width empty.
        chart_->scene()->render(&painter, into, QRectF(QPointF(0, 0), QSizeF(size)), Qt::KeepAspectRatio);
        painter.restore();
        chart_->setPos(at);
        // The marks were placed for the other size, so the layout and laidOut have to run again
        // for the view.
        chart_->resize(was);
        if (chart_->layout())
            chart_->layout()->activate();
        laidOut();
    }

private:
    QChart *chart_;
    QChartView *view_ = nullptr;
};

} // namespace

} // namespace zarn::charts

// C linkage keeps the name unmangled and default visibility keeps it exported, so a lookup by name
// finds it. The name has to stay equal to kMakeChartDrawingExport.
extern "C" __attribute__((visibility("default"))) zarn::charts::TChartDrawing *ZarnMakeChartDrawing(QWidget *host)
{
    // Nothing here keeps the pointer: the caller has to delete the drawing.
    return new zarn::charts::TQtChartDrawing(host);
}
// The program resolves the export by name and calls it as this type.
static_assert(std::is_same_v<decltype(&ZarnMakeChartDrawing), zarn::charts::MakeChartDrawingFn>);
