#include "zarn/oe/CPDelayGraph.h"
#include "zarn/oe/CPWidgets.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartFace.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/oe/CPDateParams.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

namespace {

// The column counted and the chart's title, by "Showing".
struct Showing {
    const char *column;
    const char *title;
};
const Showing kShowing[] = {
    {"ACTION", "Actions Taken because of Delays"},
    {"BLAME", "Blamed because of Delays"},
    {"REASON", "Reasons for Delays"},
};

} // namespace

TfrmCPDelayGraph::TfrmCPDelayGraph(const db::ConnectionPtr &con, QWidget *parent) : QDialog(parent), con_(con)
{
    setObjectName(QStringLiteral("frmCPDelayGraph"));
    setWindowTitle(QStringLiteral("Graph of Delay Information"));
    auto *main = new QVBoxLayout(this);

    pnlParams = new QWidget(this);
    pnlParams->setObjectName(QStringLiteral("pnlParams"));
    auto *params = new QHBoxLayout(pnlParams);
    auto *choices = new QVBoxLayout;
    rptOptions = new reportcontrols::TKvoRptRadioGroup(pnlParams);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->setTitle(QStringLiteral("Options"));
    rptOptions->SetItems({QStringLiteral("All Delays"), QStringLiteral("Date Range")});
    rptOptions->SetItemIndex(0);
    rptDateRange = new reportcontrols::TKvoRptDateRng(pnlParams);
    rptDateRange->setObjectName(QStringLiteral("rptDateRange"));
    rptDateRange->setTitle(QStringLiteral("Date Range"));
    rptDateRange->DisplayLabel = QStringLiteral("Date Range");
    const QDate today = QDate::currentDate();
    dates_ = std::make_unique<TCPDateParams>(con_, *rptDateRange, FirstOfThisMonth(today), today);
    rptDateRange->hide();
    rptShowing = new reportcontrols::TKvoRptRadioGroup(pnlParams);
    rptShowing->setObjectName(QStringLiteral("rptShowing"));
    rptShowing->setTitle(QStringLiteral("Showing"));
    rptShowing->SetItems({QStringLiteral("Action"), QStringLiteral("Blame"), QStringLiteral("Reason")});
    rptShowing->SetItemIndex(0);
    choices->addWidget(rptOptions);
    choices->addWidget(rptDateRange);
    choices->addWidget(rptShowing);
    choices->addStretch();
    auto *buttons = new QVBoxLayout;
    bbnPick = CPButton(pnlParams, 2002, "bbnPick");
    dates_->AttachPick(bbnPick);
    bbnOK = CPButton(pnlParams, 2000, "bbnOK");
    bbnHelp = CPButton(pnlParams, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnCancel = CPButton(pnlParams, 2001, "bbnCancel");
    for (QPushButton *b : {bbnPick, bbnOK, bbnHelp, bbnCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    params->addLayout(choices);
    params->addLayout(buttons);

    pnlChart = new QWidget(this);
    pnlChart->setObjectName(QStringLiteral("pnlChart"));
    auto *chartLayout = new QVBoxLayout(pnlChart);
    gbGraph = new QGroupBox(pnlChart);
    auto *graphLayout = new QVBoxLayout(gbGraph);
    dbchrtDelays = new charts::TChartWidget(gbGraph);
    dbchrtDelays->setObjectName(QStringLiteral("dbchrtDelays"));
    dbchrtDelays->addSeries(charts::TChartKind::Pie);
    graphLayout->addWidget(dbchrtDelays);
    charts::TChartOptionChoices options;
    options.type = false;
    options.marksCaption = LoadZarnResString(5280);
    options.firstMark = 3; // "Label"
    rgOptions = new charts::TChartOptionsPanel(*dbchrtDelays, options, pnlChart);
    rgOptions->setObjectName(QStringLiteral("rgOptions"));
    bbnChartOK = CPButton(pnlChart, 2000, "bbnChartOK");
    auto *chartButtons = new QHBoxLayout;
    chartButtons->addWidget(rgOptions, 1);
    chartButtons->addWidget(bbnChartOK, 0, Qt::AlignBottom);
    chartLayout->addWidget(gbGraph, 1);
    chartLayout->addLayout(chartButtons);
    pnlChart->hide();

    main->addWidget(pnlParams);
    main->addWidget(pnlChart, 1);

    rptOptions->OnClick = [this](QObject *) {
        rptDateRange->setVisible(rptOptions->ItemIndex() == 1);
        adjustSize();
    };
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ShowGraph(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnChartOK, &QPushButton::clicked, this, &QDialog::accept);
    adjustSize();
}

TfrmCPDelayGraph::~TfrmCPDelayGraph() = default;

void TfrmCPDelayGraph::ShowGraph()
{
    const bool ranged = !rptDateRange->isHidden();
    if (ranged)
        dates_->Check();
    const Showing &by = kShowing[qBound(0, rptShowing->ItemIndex(), 2)];
    const QString column = QLatin1String(by.column);
    QStringList sql = {QStringLiteral("SELECT COUNT(D.%1) QTY , D.%1 TITLE").arg(column), QStringLiteral("FROM CPDELAYSHIST D")};
    if (ranged)
        sql << QStringLiteral("WHERE D.AEDATE BETWEEN :DSTART AND :DEND");
    sql << QStringLiteral("GROUP BY D.%1").arg(column) << QStringLiteral("ORDER BY D.%1").arg(column);
    db::Query q(con_, sql.join(QLatin1Char('\n')));
    if (ranged) {
        q.setParam(QStringLiteral("DSTART"), dates_->Start());
        q.setParam(QStringLiteral("DEND"), dates_->End());
    }
    charts::TChartSeries &pie = dbchrtDelays->series(0);
    pie.clear();
    int row = 0;
    for (q.open(); !q.eof(); q.next(), ++row) {
        // Records without a value count nothing and make no slice.
        const int qty = q[QStringLiteral("QTY")].asInteger();
        if (qty > 0)
            pie.addPoint(q[QStringLiteral("TITLE")].asString().trimmed(), qty, dbchrtDelays->pointColour(row));
    }
    if (pie.count() == 0) {
        ui::showMessage(ui::MessageKind::Info, 6002, LoadZarnResString(6002));
        reject();
        return;
    }
    dbchrtDelays->setTitle(QLatin1String(by.title));
    gbGraph->setTitle(QLatin1String(by.title).trimmed());
    charts::ShowChartFace(this, pnlParams, pnlChart);
}

void ShowCPDelayGraph()
{
    TfrmCPDelayGraph form(dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::oe
