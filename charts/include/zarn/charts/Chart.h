#pragma once
// The chart of the report dialogs: a titled chart of one or more series, each
// a pie or a bar, one shown at a time. A series' points (label, value,
// colour) are added by code in the order given and never sorted, or read
// from a query, one point per row in its order. Each point carries a mark,
// the text the chosen mark style makes of it; the legend names the points.
// Drawn with Qt Charts, through the drawing library the first chart loads
// (ChartDrawing.h); the look (gradient background, bar gradients) is ours,
// the data and the texts are the caller's.

#include "zarn/charts/ChartColours.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QPainter;
class QRectF;

namespace zarn::db {
class DataSet;
}

namespace zarn::charts {

enum class TChartKind { Pie, Bar };

// What a point's mark says. None draws no mark text.
enum class TMarkStyle {
    None,
    Value,
    Percent,
    Label,
    LabelPercent,
    LabelValue,
    Legend,
    PercentTotal,
    LabelPercentTotal,
};

struct TChartPoint {
    QString label;
    double value = 0;
    QColor colour;
};

// The text of a point's mark, its value written with `valueFormat` and its
// share of `total` (x 100) with `percentFormat`, both as a field's display
// format is applied. Two-part styles join their parts with one blank;
// Percent Total adds " of " and the total in the value format.
QString MarkText(TMarkStyle style, const TChartPoint &point, double total, const QString &valueFormat,
                 const QString &percentFormat);

class TChartWidget;
class TChartDrawing;
class TSeriesDrawing;

// One series of a chart; made and owned by the chart.
class TChartSeries {
public:
    TChartKind kind() const { return kind_; }
    const QString &name() const { return name_; }

    // Appends a point; drawn at once.
    void addPoint(const QString &label, double value, const QColor &colour);
    void clear();
    // Replaces the points with one per row of `data` from its first row, in
    // its order: the label is `labelField`'s display text, the value
    // `valueField` read as a number. The n-th row takes the chart's n-th
    // point colour, so two series over one query colour a row alike. The
    // dataset is left after its last row.
    void bindTo(db::DataSet &data, const QString &labelField, const QString &valueField);

    int count() const { return int(points_.size()); }
    const TChartPoint &point(int i) const { return points_.at(size_t(i)); }
    double total() const;

    void setMarkStyle(TMarkStyle style);
    TMarkStyle markStyle() const { return style_; }
    // Formats written as field display formats (",0", "$#,##0.00", "0.00 %").
    void setValueFormat(const QString &format);
    void setPercentFormat(const QString &format);
    const QString &valueFormat() const { return valueFormat_; }
    const QString &percentFormat() const { return percentFormat_; }

    // What is drawn, read from the drawing: whether the series is on the
    // chart, and the mark text point `i` shows (empty when none shows).
    bool isShown() const;
    QString shownMark(int i) const;
    // The colour point `i` is drawn with.
    QColor shownColour(int i) const;

    ~TChartSeries();

private:
    friend class TChartWidget;
    TChartSeries(TChartWidget &chart, TChartKind kind, const QString &name);
    void rebuild();
    void placeBarMarks();
    void setShown(bool shown);

    TChartWidget &chart_;
    TChartKind kind_;
    QString name_;
    std::vector<TChartPoint> points_;
    TMarkStyle style_ = TMarkStyle::Label;
    QString valueFormat_ = QStringLiteral(",0");
    QString percentFormat_ = QStringLiteral("0.00 %");
    bool shown_ = true;
    std::unique_ptr<TSeriesDrawing> drawing_;
};

class TChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit TChartWidget(QWidget *parent = nullptr);
    ~TChartWidget() override;

    // A title of one or more lines ('\n' separates them).
    void setTitle(const QString &title);
    void setTitle(const QStringList &lines);
    QStringList titleLines() const { return title_; }
    // The title as the chart draws it (rich text), read from the drawing.
    QString shownTitle() const;

    // Adds a series, shown when it is the first.
    TChartSeries &addSeries(TChartKind kind, const QString &name = {});
    int seriesCount() const { return int(series_.size()); }
    TChartSeries &series(int i) const { return *series_.at(size_t(i)); }
    // Shows `s` and hides every other series.
    void showSeries(const TChartSeries &s);
    // The series shown; null when none is.
    TChartSeries *shownSeries() const;
    // Every series takes the style.
    void setMarkStyle(TMarkStyle style);

    void setLegendVisible(bool visible);
    bool legendVisible() const;
    // The legend's entries, in order: the texts of the shown series' points.
    QStringList legendTexts() const;

    // The point colours of bound series, drawn once per row position.
    TChartColours &colours() { return colours_; }
    QColor pointColour(int row);

    // The background: a gradient from sky blue to white, or plain white.
    void setBackgroundGradient(bool on);
    bool backgroundGradient() const { return gradient_; }

    // Draws the chart into `target` of `painter`, laid out at the widget's
    // size (or `layoutSize` when given) and scaled to fit, keeping its shape.
    void render(QPainter &painter, const QRectF &target, const QSize &layoutSize = {});
    // The chart as an image of `size` (the widget's size when empty).
    QImage toImage(const QSize &size = {});
    // Writes it as a PNG file; false when the file cannot be written.
    bool savePng(const QString &path, const QSize &size = {});

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TChartSeries;
    void placeMarks();

    std::unique_ptr<TChartDrawing> drawing_;
    QStringList title_;
    std::vector<std::unique_ptr<TChartSeries>> series_;
    TChartColours colours_;
    QList<QColor> rowColours_;
    bool gradient_ = true;
};

} // namespace zarn::charts
