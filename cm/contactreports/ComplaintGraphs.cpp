/*
 * Shows complaints raised in a date range as a bar or pie chart, grouped by nature, by reason, or
 * by the details of one reason. A single dialog serves all three and has two pages: the dates come
 * first, and OK runs the query and swaps in the chart. The grouping is fixed on construction and
 * decides both the controls built and the SQL. Each query returns the same two columns, GRP and
 * TOTAL, so one loop fills both series. A range without complaints to count closes the dialog with
 * message 6002.
 */
#include "zarn/cm/ComplaintGraphs.h"
#include "zarn/cm/ContactReportKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartFace.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Serves as window title and as the mark by which the constructor knows the nature form, so both
// uses must keep the same text.
const QString kByNature = QStringLiteral("Complaints Graphed by Nature.");

// Turns the stored REASON into a label. Other numbers, such as -1, give an empty label, but their
// complaints are still counted in the chart.
QString reasonLabel(int reason)
{
    switch (reason) {
    case 0:
        return QStringLiteral("Product.");
    case 1:
        return QStringLiteral("Layer.");
    case 2:
        return QStringLiteral("Sales Person.");
    default:
        return {};
    }
}

} // namespace

// Only Breakdown is taken from the argument. Otherwise the caption decides: Nature passed with any
// caption but kByNature gives the Reason grouping.
TfrmComplaintGraph::TfrmComplaintGraph(TComplaintGrouping grouping, const QString &caption, const db::ConnectionPtr &con,
                                       QWidget *parent)
    : QDialog(parent), con_(con)
{
    // The nature form groups by its caption.
    grouping_ = grouping == TComplaintGrouping::Breakdown ? grouping
        : caption == kByNature                            ? TComplaintGrouping::Nature
                                                          : TComplaintGrouping::Reason;
    setObjectName(grouping_ == TComplaintGrouping::Breakdown ? QStringLiteral("frmComplaintReasonGraph")
                                                             : QStringLiteral("frmComplaintNatureGraph"));
    setWindowTitle(caption);
    auto *main = new QVBoxLayout(this);
    pnlDates = new QWidget(this);
    pnlDates->setObjectName(QStringLiteral("pnlDates"));
    auto *dates = new QHBoxLayout(pnlDates);
    auto *left = new QVBoxLayout;
    rptDates = NewContactDateRange(pnlDates, "rptDates");
    // START and END are also the parameter names in the SQL that fill builds.
    dates_ = std::make_unique<TContactRptDates>(con_, *rptDates, QStringLiteral("START"), QStringLiteral("END"));
    left->addWidget(rptDates);
    // The reason box exists only in this grouping, and fill reads it only there.
    if (grouping_ == TComplaintGrouping::Breakdown) {
        auto *gbReason = new QGroupBox(QStringLiteral("Reason"), pnlDates);
        auto *reason = new QVBoxLayout(gbReason);
        cmbReason = new QComboBox(gbReason);
        cmbReason->setObjectName(QStringLiteral("cmbReason"));
        // The order is that of the REASON codes, 0 to 2, because fill chooses its query by the
        // index.
        cmbReason->addItems({QStringLiteral("Product"), QStringLiteral("Installer"), QStringLiteral("Sales Person")});
        reason->addWidget(cmbReason);
        left->addWidget(gbReason);
    }
    left->addStretch();
    dates->addLayout(left);
    auto *buttons = new QVBoxLayout;
    bbnOK = ContactRptButton(this, 2000, "bbnOK");
    bbnCancel = ContactRptButton(this, 2001, "bbnCancel");
    bbnPick = ContactRptButton(this, 2002, "bbnPick");
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    dates->addLayout(buttons);
    dates_->AttachPick(bbnPick);

    pnlChart = new QWidget(this);
    pnlChart->setObjectName(QStringLiteral("pnlChart"));
    auto *chart = new QVBoxLayout(pnlChart);
    gbComplaints = new QGroupBox(QStringLiteral("Complaints"), pnlChart);
    auto *box = new QVBoxLayout(gbComplaints);
    chComplaints = new charts::TChartWidget(gbComplaints);
    chComplaints->setObjectName(QStringLiteral("chComplaints"));
    // The order counts: fill and OKClick address the bars as series 0 and the pie as series 1.
    chComplaints->addSeries(charts::TChartKind::Bar, QStringLiteral("csBar"));
    chComplaints->addSeries(charts::TChartKind::Pie, QStringLiteral("csPie"));
    box->addWidget(chComplaints, 1);
    charts::TChartOptionChoices choices;
    // The doubled ampersand shows as a single one; Qt would take a single one as the mark of a
    // shortcut key.
    choices.marks = charts::StandardMarkItems(QStringLiteral("Label && % of Total"));
    rgOptions = new charts::TChartOptionsPanel(*chComplaints, choices, pnlChart);
    rgOptions->setObjectName(QStringLiteral("rgOptions"));
    auto *chartOK = ContactRptButton(pnlChart, 2000, "bbnChartOK");
    auto *below = new QHBoxLayout;
    below->addWidget(rgOptions, 1);
    below->addWidget(chartOK, 0, Qt::AlignBottom);
    chart->addWidget(gbComplaints, 1);
    chart->addLayout(below);
    pnlChart->hide();
    main->addWidget(pnlDates);
    main->addWidget(pnlChart, 1);

    // OKClick can throw, and Qt does not support exceptions leaving a slot, so the call is
    // guarded.
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { OKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(chartOK, &QPushButton::clicked, this, &QDialog::accept);
    // The chart panel is hidden by now and a layout leaves hidden widgets out, so the size fits
    // the date page alone.
    setFixedSize(sizeHint());
    CenterFormOnScreen(this);
}

TfrmComplaintGraph::~TfrmComplaintGraph() = default;

void TfrmComplaintGraph::fill()
{
    QStringList sql;
    // BETWEEN includes both end dates. The text starts with the column name so that the joined
    // queries can put the alias directly in front: "AND C." and the range give "AND C.DATE_RAISE
    // BETWEEN ...".
    const QString range = QStringLiteral("DATE_RAISE BETWEEN :START AND :END");
    switch (grouping_) {
    case TComplaintGrouping::Nature:
        // COUNT of a column skips nulls, so complaints with a null NATURE form a group with TOTAL
        // 0, which the loop below passes over. The query by reason works the same way.
        sql << QStringLiteral("SELECT NATURE GRP, COUNT(NATURE) TOTAL") << QStringLiteral("FROM COMP")
            << QStringLiteral("WHERE ") + range << QStringLiteral("GROUP BY NATURE") << QStringLiteral("ORDER BY NATURE");
        break;
    case TComplaintGrouping::Reason:
        sql << QStringLiteral("SELECT REASON GRP, COUNT(REASON) TOTAL") << QStringLiteral("FROM COMP")
            << QStringLiteral("WHERE ") + range << QStringLiteral("GROUP BY REASON") << QStringLiteral("ORDER BY REASON");
        break;
    case TComplaintGrouping::Breakdown:
        switch (cmbReason->currentIndex()) {
        case 1:
            // The inner join leaves out complaints whose installer is not in VEND. Grouping is by
            // company name, so two installers with the same name share one bar.
            sql << QStringLiteral("SELECT V.COMPANY GRP, COUNT(C.REASON_INSTALLER) TOTAL")
                << QStringLiteral("FROM COMP C INNER JOIN VEND V ON C.REASON_INSTALLER = V.ID")
                << QStringLiteral("WHERE C.REASON = 1") << QStringLiteral("AND C.") + range
                << QStringLiteral("AND C.REASON_INSTALLER IS NOT NULL") << QStringLiteral("GROUP BY V.COMPANY")
                << QStringLiteral("ORDER BY V.COMPANY");
            break;
        case 2:
            sql << QStringLiteral("SELECT REASON_SALESPERSON GRP, COUNT(REASON_SALESPERSON) TOTAL") << QStringLiteral("FROM COMP")
                << QStringLiteral("WHERE REASON = 2") << QStringLiteral("AND ") + range
                << QStringLiteral("AND REASON_SALESPERSON IS NOT NULL") << QStringLiteral("GROUP BY REASON_SALESPERSON")
                << QStringLiteral("ORDER BY REASON_SALESPERSON");
            break;
        default:
            // Counts by the item's sort key, not by item: three complaints over two items with the
            // same key make one bar of 3.
            sql << QStringLiteral("SELECT I.SORTKEY GRP, COUNT(I.SORTKEY) TOTAL")
                << QStringLiteral("FROM COMP C INNER JOIN ITEM I ON C.REASON_PRODUCT = I.ITEM")
                << QStringLiteral("WHERE C.REASON = 0") << QStringLiteral("AND C.") + range
                << QStringLiteral("AND C.REASON_PRODUCT IS NOT NULL") << QStringLiteral("GROUP BY I.SORTKEY")
                << QStringLiteral("ORDER BY I.SORTKEY");
            break;
        }
        break;
    }
    db::Query q(con_, sql.join(QLatin1Char('\n')));
    q.setParam(QStringLiteral("START"), dates_->Start());
    q.setParam(QStringLiteral("END"), dates_->End());
    chComplaints->setTitle(grouping_ == TComplaintGrouping::Nature ? QStringLiteral("Complaints by Nature.")
                                                                   : QStringLiteral("Complaints by Reason."));
    charts::TChartSeries &bar = chComplaints->series(0);
    charts::TChartSeries &pie = chComplaints->series(1);
    bar.clear();
    pie.clear();
    for (q.open(); !q.eof(); q.next()) {
        const int total = q[QStringLiteral("TOTAL")].asInteger();
        // Complaints without a group count nothing.
        if (total == 0)
            continue;
        const QString label = grouping_ == TComplaintGrouping::Reason ? reasonLabel(q[QStringLiteral("GRP")].asInteger())
                                                                      : q[QStringLiteral("GRP")].asString().trimmed();
        // One colour is drawn for each group and used in both series, so a group looks the same as
        // a bar and as a slice.
        const QColor colour = chComplaints->colours().next();
        bar.addPoint(label, total, colour);
        pie.addPoint(label, total, colour);
    }
}

// The first press checks the dates, fills the chart and turns the page; once the chart is shown, a
// further call only closes the dialog.
void TfrmComplaintGraph::OKClick()
{
    if (chartShown_) {
        accept();
        return;
    }
    // Comes before the form is hidden, so that an exception from the check leaves the form on the
    // screen with its dates.
    dates_->Check();
    hide();
    {
        // The destructor takes the wait message down even when the query throws. The block ends
        // before the chart or message 6002 can appear.
        struct WaitEnd {
            ~WaitEnd() { PleaseWaitEnd(); }
        } waitEnd;
        PleaseWait(LoadZarnResString(5000));
        fill();
    }
    // The bars stand for both series, as each group adds a point to both. The dialog is accepted
    // before the throw, so it does not stay open after the message.
    if (chComplaints->series(0).count() == 0) {
        accept();
        throw EZarnException(6002);
    }
    // Both series are filled, and the bars are the ones shown first.
    chComplaints->showSeries(chComplaints->series(0));
    chartShown_ = true;
    ShowContactChart(this, pnlDates, pnlChart, charts::kChartClientSize);
}

void ShowComplaintsByNature()
{
    TfrmComplaintGraph form(TComplaintGrouping::Nature, kByNature, dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

void ShowComplaintsByReason()
{
    // This caption differs from kByNature, which is what keeps the constructor on the Reason
    // grouping.
    TfrmComplaintGraph form(TComplaintGrouping::Reason, QStringLiteral("Complaints Graphed by Reason."), dmSys()->MainCon(),
                            ui::dialogOwner());
    ui::prompter().runModal(form);
}

void ShowComplaintReasonBreakdown()
{
    TfrmComplaintGraph form(TComplaintGrouping::Breakdown, QStringLiteral("Complaints Graphed by Reason"), dmSys()->MainCon(),
                            ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm
