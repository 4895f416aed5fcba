#pragma once
// The options the chart dialogs share, under the chart: "Type" (Bar, Pie),
// "Graph Labels" in three columns, "Legend" (On, Off) and a caller's choice
// of series (such as "Show": Sales, Quantity). Each group is there only when
// the caller asks for it; each change applies to the chart at once.
// The mark items are the caller's: their captions, the style each selects
// (the orders differ between dialogs) and the one chosen first.

#include "zarn/charts/Chart.h"

#include <QGroupBox>
#include <QList>
#include <QPair>
#include <QWidget>

class QRadioButton;

namespace zarn::charts {

struct TMarkItem {
    QString caption; // as stored: "Label && Percent" shows one '&'
    TMarkStyle style;
};

// The nine items most dialogs offer, "None" to "Label && Percent Total"
// (`lastCaption` words the last one differently, e.g. "Label && % of
// Total").
QList<TMarkItem> StandardMarkItems(const QString &lastCaption = QStringLiteral("Label && Percent Total"));

struct TChartOptionChoices {
    // "Type": items Bar and Pie; off when the dialog has one kind only.
    bool type = true;
    TChartKind firstType = TChartKind::Bar;
    QString typeCaption = QStringLiteral("Type");

    QString marksCaption = QStringLiteral("Graph Labels");
    QList<TMarkItem> marks = StandardMarkItems();
    int firstMark = 3; // "Label"

    // "Legend": On and Off.
    bool legend = false;
    bool legendOn = true;
    QString legendCaption = QStringLiteral("Legend");

    // A choice of series: its caption and one item per series; no items,
    // no group.
    QString showCaption = QStringLiteral("Show");
    QList<QPair<QString, TChartSeries *>> show;
    int firstShow = 0;
};

// A radio group whose items are laid out in columns, top to bottom, then
// the next column.
class TChartRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TChartRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int i);
    QRadioButton *button(int i) const { return buttons_.at(i); }
    int count() const { return int(buttons_.size()); }

signals:
    void clicked(int index);

private:
    QList<QRadioButton *> buttons_;
};

class TChartOptionsPanel : public QWidget {
    Q_OBJECT
public:
    // Applies the first choices to `chart` and follows every later one.
    TChartOptionsPanel(TChartWidget &chart, const TChartOptionChoices &choices, QWidget *parent = nullptr);

    TChartRadioGroup *typeGroup() const { return rgType_; }     // null without "Type"
    TChartRadioGroup *marksGroup() const { return rgMarkType_; }
    TChartRadioGroup *legendGroup() const { return rgLegend_; } // null without "Legend"
    TChartRadioGroup *showGroup() const { return rgShow_; }     // null without a series choice

private:
    void applyShown();
    void applyMarks();
    void applyLegend();

    TChartWidget &chart_;
    TChartOptionChoices choices_;
    TChartRadioGroup *rgType_ = nullptr;
    TChartRadioGroup *rgMarkType_ = nullptr;
    TChartRadioGroup *rgLegend_ = nullptr;
    TChartRadioGroup *rgShow_ = nullptr;
};

} // namespace zarn::charts
