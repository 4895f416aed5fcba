/*
 * Builds a panel of radio groups and applies what is picked in them to a chart. The marks group is
 * always made; those for type, series and legend only where the choices ask for them. A click runs
 * one of three apply methods, which read the groups' current positions instead of being told what
 * changed. Type and series share applyShown, because the series to show depends on both. The
 * constructor ends by running all three, so chart and buttons agree from the start.
 */
#include "zarn/charts/ChartOptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <algorithm>

namespace zarn::charts {

// A style is found by its position in this list, which is also what firstMark counts in. The
// doubled ampersand shows as a single one on a button.
QList<TMarkItem> StandardMarkItems(const QString &lastCaption)
{
    return {
        {QStringLiteral("None"), TMarkStyle::None},
        {QStringLiteral("Value"), TMarkStyle::Value},
        {QStringLiteral("Percent"), TMarkStyle::Percent},
        {QStringLiteral("Label"), TMarkStyle::Label},
        {QStringLiteral("Label && Percent"), TMarkStyle::LabelPercent},
        {QStringLiteral("Label && Value"), TMarkStyle::LabelValue},
        {QStringLiteral("Legend"), TMarkStyle::Legend},
        {QStringLiteral("Percent Total"), TMarkStyle::PercentTotal},
        {lastCaption, TMarkStyle::LabelPercentTotal},
    };
}

// ---- radio group ------------------------------------------------------------------

TChartRadioGroup::TChartRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent)
{
    auto *grid = new QGridLayout(this);
    // Tight: the options share a small dialog with the chart.
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    const int cols = std::max(1, columns);
    // Rounded up, and filled column by column: nine items in three columns give three rows, and
    // item 4 lands in row 1, column 1. Four items in three columns give two rows and use only two
    // columns.
    const int rows = (int(items.size()) + cols - 1) / cols;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        grid->addWidget(b, i % std::max(1, rows), i / std::max(1, rows));
        buttons_ << b;
        // clicked comes from the user's clicks and not from setChecked, so setItemIndex changes
        // the choice without running the apply methods.
        connect(b, &QRadioButton::clicked, this, [this, i] { emit clicked(i); });
    }
}

// Gives -1 when no button is checked.
int TChartRadioGroup::itemIndex() const
{
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_.at(i)->isChecked())
            return i;
    return -1;
}

// An index out of range is ignored and leaves the checked button as it was.
void TChartRadioGroup::setItemIndex(int i)
{
    if (i >= 0 && i < buttons_.size())
        buttons_.at(i)->setChecked(true);
}

// ---- the panel -------------------------------------------------------------------

namespace {

// Buttons are named from 0, such as rgType0 and rgType1. The first choice is set before anything
// is connected to the group.
TChartRadioGroup *makeGroup(QWidget *parent, const char *name, const QString &caption, const QStringList &items,
                            int columns, int first)
{
    auto *g = new TChartRadioGroup(caption, items, columns, parent);
    g->setObjectName(QString::fromLatin1(name));
    // The buttons take the group's name with their position, for scripts.
    for (int i = 0; i < g->count(); ++i)
        g->button(i)->setObjectName(QString::fromLatin1(name) + QString::number(i));
    g->setItemIndex(first);
    return g;
}

} // namespace

TChartOptionsPanel::TChartOptionsPanel(TChartWidget &chart, const TChartOptionChoices &choices, QWidget *parent)
    : QWidget(parent), chart_(chart), choices_(choices)
{
    setObjectName(QStringLiteral("pnlChartOptions"));
    // The small choices stacked on the left, each in one row; the marks
    // beside them take the rest of the width.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    row->addLayout(left);
    if (choices_.type) {
        // The order matters: applyShown reads position 1 as Pie and anything else as Bar.
        rgType_ = makeGroup(this, "rgType", choices_.typeCaption, {QStringLiteral("Bar"), QStringLiteral("Pie")}, 2,
                            choices_.firstType == TChartKind::Bar ? 0 : 1);
        left->addWidget(rgType_);
        connect(rgType_, &TChartRadioGroup::clicked, this, [this] { applyShown(); });
    }
    if (!choices_.show.isEmpty()) {
        QStringList items;
        for (const auto &item : choices_.show)
            items << item.first;
        // As many columns as items, which puts them all in one row.
        rgShow_ = makeGroup(this, "rgShow", choices_.showCaption, items, int(items.size()), choices_.firstShow);
        left->addWidget(rgShow_);
        connect(rgShow_, &TChartRadioGroup::clicked, this, [this] { applyShown(); });
    }
    if (choices_.legend) {
        rgLegend_ = makeGroup(this, "rgLegend", choices_.legendCaption, {QStringLiteral("On"), QStringLiteral("Off")}, 2,
                              choices_.legendOn ? 0 : 1);
        left->addWidget(rgLegend_);
        connect(rgLegend_, &TChartRadioGroup::clicked, this, [this] { applyLegend(); });
    }
    left->addStretch();
    QStringList marks;
    for (const TMarkItem &m : choices_.marks)
        marks << m.caption;
    rgMarkType_ = makeGroup(this, "rgMarkType", choices_.marksCaption, marks, 3, choices_.firstMark);
    row->addWidget(rgMarkType_, 1, Qt::AlignTop);
    connect(rgMarkType_, &TChartRadioGroup::clicked, this, [this] { applyMarks(); });
    // Must come after the groups are made, as applyMarks uses rgMarkType_ without a test for null.
    applyShown();
    applyMarks();
    applyLegend();
}

void TChartOptionsPanel::applyShown()
{
    TChartSeries *chosen = nullptr;
    // value gives a default pair with a null series when no button is checked.
    if (rgShow_)
        chosen = choices_.show.value(rgShow_->itemIndex()).second;
    if (rgType_) {
        const TChartKind kind = rgType_->itemIndex() == 1 ? TChartKind::Pie : TChartKind::Bar;
        // The chosen series when it is of that kind, else the first that is.
        if (!chosen || chosen->kind() != kind) {
            chosen = nullptr;
            for (int i = 0; i < chart_.seriesCount() && !chosen; ++i)
                if (chart_.series(i).kind() == kind)
                    chosen = &chart_.series(i);
        }
    }
    // With no series of that kind, the chart keeps what it shows.
    if (chosen)
        chart_.showSeries(*chosen);
}

void TChartOptionsPanel::applyMarks()
{
    const int i = rgMarkType_->itemIndex();
    // Guards against -1 and against an empty list of marks.
    if (i >= 0 && i < choices_.marks.size())
        chart_.setMarkStyle(choices_.marks.at(i).style);
}

void TChartOptionsPanel::applyLegend()
{
    // Position 0 is On. Without the group the chart's legend is left alone, whatever legendOn
    // says.
    if (rgLegend_)
        chart_.setLegendVisible(rgLegend_->itemIndex() == 0);
}

} // namespace zarn::charts
