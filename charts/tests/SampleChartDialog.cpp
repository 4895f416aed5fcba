/*
 * Builds both faces of the dialog at once, with the chart face hidden, and gives the OK button two
 * steps. The first click runs the query, binds both series to it and swaps the faces; the next one
 * accepts the dialog. chartShown_ tells the two clicks apart, and Print stays disabled until the
 * series have been bound. Qt's parent links own the widgets, so the pointers kept in the members
 * are never deleted here.
 */
#include "SampleChartDialog.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/charts/ChartFace.h"
#include "zarn/charts/ChartPrint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::charts::test {

SampleChartDialog::SampleChartDialog(db::ConnectionPtr con, quint32 colourSeed, QWidget *parent)
    : QDialog(parent), qryData_(con)
{
    setObjectName(QStringLiteral("frmSampleChart"));
    setWindowTitle(QStringLiteral("Items by Class"));
    auto *layout = new QHBoxLayout(this);

    pnlParams_ = new QWidget(this);
    pnlParams_->setObjectName(QStringLiteral("pnlParams"));
    auto *params = new QVBoxLayout(pnlParams_);
    params->addWidget(new QLabel(QStringLiteral("Counts the items of each class."), pnlParams_));
    layout->addWidget(pnlParams_);

    pnlChart_ = new QGroupBox(QStringLiteral("Items"), this);
    pnlChart_->setObjectName(QStringLiteral("pnlChart"));
    auto *chartLayout = new QVBoxLayout(pnlChart_);
    chart_ = new TChartWidget(pnlChart_);
    // Seeded before the series get their points, so no colour is drawn from an unseeded generator.
    chart_->colours().seed(colourSeed);
    chart_->setTitle(QStringLiteral("Items by Class\nall classes"));
    bars_ = &chart_->addSeries(TChartKind::Bar, QStringLiteral("Bars"));
    pie_ = &chart_->addSeries(TChartKind::Pie, QStringLiteral("Slices"));
    chartLayout->addWidget(chart_, 1);
    TChartOptionChoices choices;
    choices.legend = true;
    // Both series exist by now but are still empty; their points come on the first OK.
    options_ = new TChartOptionsPanel(*chart_, choices, pnlChart_);
    chartLayout->addWidget(options_);
    pnlChart_->hide();
    layout->addWidget(pnlChart_, 1);

    auto *buttons = new QVBoxLayout;
    bbnOK_ = new QPushButton(QStringLiteral("&OK"), this);
    bbnOK_->setObjectName(QStringLiteral("bbnOK"));
    bbnPrint_ = new QPushButton(QStringLiteral("&Print"), this);
    bbnPrint_->setObjectName(QStringLiteral("bbnPrint"));
    bbnPrint_->setEnabled(false);
    buttons->addWidget(bbnOK_);
    buttons->addWidget(bbnPrint_);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Holds the dialog at its size hint, with equal minimum and maximum, until the chart face
    // makes it sizeable.
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border

    connect(bbnOK_, &QPushButton::clicked, this, &SampleChartDialog::bbnOKClick);
    // The printer set-up opens first. The empty title lets the chart's first title line, "Items by
    // Class", name the job.
    connect(bbnPrint_, &QPushButton::clicked, this, [this] { PrintChart(*chart_, {true, {}}); });
    CenterFormOnScreen(this);
}

void SampleChartDialog::bbnOKClick()
{
    if (chartShown_) {
        accept();
        return;
    }
    qryData_.setSql(QStringList{QStringLiteral("SELECT CLASS, COUNT(*) QTY"), QStringLiteral("FROM ITEM"),
                                QStringLiteral("GROUP BY CLASS"), QStringLiteral("ORDER BY CLASS")});
    qryData_.open();
    bars_->bindTo(qryData_, QStringLiteral("CLASS"), QStringLiteral("QTY"));
    pie_->bindTo(qryData_, QStringLiteral("CLASS"), QStringLiteral("QTY"));
    // Set after the query and both bindings, so an exception in them leaves OK on its first step.
    chartShown_ = true;
    bbnPrint_->setEnabled(true);
    ShowChartFace(this, pnlParams_, pnlChart_);
}

} // namespace zarn::charts::test
