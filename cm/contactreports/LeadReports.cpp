/*
 * Builds two reports on customer leads, by source or by lead type, from one dialog class and one
 * report class steered by a TLeadReportKind. The dialog holds the date range, and LeadRows turns
 * it into one row per group with a lead count and sales sums. Those rows feed either the chart
 * that GraphClick shows inside the dialog or the columns that MakeReport prints, which calls back
 * into the dialog for them. The report therefore owns the dialog and keeps it after it has closed.
 * Whether costs are shown is settled when the report is constructed, and headings, widths and
 * texts follow that flag.
 */
#include "zarn/cm/LeadReports.h"
#include "zarn/cm/ContactReportKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartFace.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/charts/ChartPrint.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/NewInv.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

// The last value selects the grouping in LeadRows: false groups by the source code itself, true by
// lead code with its description from LEADSRCE.
const TLeadReportKind kLeadSource{"frmSourceRpt", "Lead Source Report", "Source", "Customer Source Type", false};
const TLeadReportKind kLeadBreakdown{"frmBreakdownRpt", "Lead Breakdown Report", "Lead", "Customer Source Breakdown", true};

bool ContactUserSeesCosts()
{
    return CheckRights(CurrentModuleUser().userName, 3);
}

bool ContactUseTrueCosts()
{
    // Without a main window the answer is false.
    const orders::INewInvMainWindow *mw = orders::ProgramMainWindow();
    return mw && mw->UseTrueCosts();
}

namespace {

// The doubled ampersand is Qt's way to show a plain & in a button caption; a single one would mark
// a shortcut key.
QList<charts::TMarkItem> leadMarkItems()
{
    using enum charts::TMarkStyle;
    return {{QStringLiteral("None"), None},
            {QStringLiteral("Value"), Value},
            {QStringLiteral("Percent"), Percent},
            {QStringLiteral("Label"), Label},
            {QStringLiteral("Label && Percent"), LabelPercent},
            {QStringLiteral("Label && Value"), LabelValue},
            {QStringLiteral("Value && Label"), Legend},
            {QStringLiteral("%age of Total"), PercentTotal},
            {QStringLiteral("Label && %age of Total"), LabelPercentTotal}};
}

QString leadShare(double part, double whole)
{
    // The whole can be zero, for instance when the only group has no source code and so counts no
    // leads, which is why it goes through DivideOK first. With a whole that passes unchanged, 3 of
    // 8 gives 37.50.
    return QString::number(part * 100.0 / DivideOK(whole), 'f', 2);
}

} // namespace

TfrmLeadRpt::TfrmLeadRpt(const TLeadReportKind &kind, const db::ConnectionPtr &con, QWidget *parent)
    : TKvoRptForm(parent), kind_(kind), con_(con)
{
    setObjectName(QLatin1String(kind.formName));
    setWindowTitle(QLatin1String(kind.title));
    auto *main = new QHBoxLayout(this);

    pnlParams = new QWidget(this);
    pnlParams->setObjectName(QStringLiteral("pnlParams"));
    auto *params = new QVBoxLayout(pnlParams);
    params->setContentsMargins(0, 0, 0, 0);
    rptDateRng = NewContactDateRange(pnlParams, "rptDateRng");
    dates_ = std::make_unique<TContactRptDates>(con_, *rptDateRng, QStringLiteral("STARTDATE"), QStringLiteral("ENDDATE"));
    params->addWidget(rptDateRng);
    params->addStretch();

    pnlGraph = new QWidget(this);
    pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
    auto *graph = new QVBoxLayout(pnlGraph);
    gbGraph = new QGroupBox(QStringLiteral("Graph"), pnlGraph);
    auto *graphBox = new QVBoxLayout(gbGraph);
    dbcGraph = new charts::TChartWidget(gbGraph);
    dbcGraph->setObjectName(QStringLiteral("dbcGraph"));
    dbcGraph->setTitle(QLatin1String(kind.chartTitle));
    charts::TChartSeries &pie = dbcGraph->addSeries(charts::TChartKind::Pie, QStringLiteral("Pie"));
    charts::TChartSeries &bar = dbcGraph->addSeries(charts::TChartKind::Bar, QStringLiteral("Bar"));
    // Pie and bar hold the same points and formats, so that changing the graph type changes only
    // the drawing.
    for (charts::TChartSeries *s : {&pie, &bar}) {
        s->setValueFormat(dmSys()->GetQtyDisplayFormat());
        s->setPercentFormat(dmSys()->GetQtyDisplayFormat() + QStringLiteral(" %"));
    }
    graphBox->addWidget(dbcGraph, 1);
    charts::TChartOptionChoices choices;
    choices.typeCaption = QStringLiteral("Graph Type");
    choices.firstType = charts::TChartKind::Pie;
    choices.marksCaption = QStringLiteral("Mark Type");
    choices.marks = leadMarkItems();
    choices.firstMark = 3;
    choices.legend = true;
    rgOptions = new charts::TChartOptionsPanel(*dbcGraph, choices, pnlGraph);
    rgOptions->setObjectName(QStringLiteral("rgOptions"));
    graph->addWidget(gbGraph, 1);
    graph->addWidget(rgOptions);
    // Hidden before the size is fixed below, so the dialog opens at the size of its parameters
    // alone. The chart makes its own room later.
    pnlGraph->hide();

    auto *buttons = new QVBoxLayout;
    bbnOK = ContactRptButton(this, 2000, "bbnOK");
    bbnPrint = ContactRptButton(this, 2009, "bbnPrint");
    bbnCancel = ContactRptButton(this, 2001, "bbnCancel");
    bbnPick = ContactRptButton(this, 2002, "bbnPick");
    bbnGraph = ContactRptButton(this, 2092, "bbnGraph");
    for (QPushButton *b : {bbnOK, bbnPrint, bbnCancel, bbnPick, bbnGraph})
        buttons->addWidget(b);
    buttons->addStretch();
    bbnPrint->hide();
    dates_->AttachPick(bbnPick);

    main->addWidget(pnlParams);
    main->addWidget(pnlGraph, 1);
    main->addLayout(buttons);

    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { OKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnGraph, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { GraphClick(); }); });
    connect(bbnPrint, &QPushButton::clicked, this, [this] {
        charts::PrintChart(*dbcGraph, {false, QLatin1String(kind_.chartTitle)});
    });
    setFixedSize(sizeHint());
    CenterFormOnScreen(this);
}

// Defaulted here, where TContactRptDates is a complete type, as deleting it through dates_
// requires.
TfrmLeadRpt::~TfrmLeadRpt() = default;

std::vector<TLeadRow> TfrmLeadRpt::LeadRows() const
{
    // Both queries take the same range from the dialog's date controls, so this also works after
    // the dialog has closed, as long as the form object lives.
    db::Params range{{QStringLiteral("S"), dates_->Start()}, {QStringLiteral("E"), dates_->End()}};
    // Rows in the group's order, so that every backend lists them alike.
    const QStringList leads = kind_.byLeadType
        ? QStringList{QStringLiteral("SELECT C.LEADCODE GKEY, L.LEADDESC GRP, COUNT(L.LEADDESC) QTY"),
                      QStringLiteral("FROM LEADSRCE L, CUSTLEAD C"), QStringLiteral("WHERE C.\"DATE\" BETWEEN :S AND :E"),
                      QStringLiteral("AND L.LEAD = C.LEADCODE"), QStringLiteral("GROUP BY C.LEADCODE, L.LEADDESC"),
                      QStringLiteral("ORDER BY 2")}
        : QStringList{QStringLiteral("SELECT C.SOURCECODE GKEY, C.SOURCECODE GRP, COUNT(C.SOURCECODE) QTY"),
                      QStringLiteral("FROM CUSTLEAD C"), QStringLiteral("WHERE C.\"DATE\" BETWEEN :S AND :E"),
                      QStringLiteral("GROUP BY C.SOURCECODE"), QStringLiteral("ORDER BY 2")};
    db::Query q(con_, leads.join(QLatin1Char('\n')));
    BindContactParams(q, range);
    // Invoices and orders of any date of the customers whose leads of the
    // group fall in the range; a customer with two such leads counts twice.
    db::Query sales(con_, QStringList{QStringLiteral("SELECT SUM(O.SUBTOTAL + O.FEDTAX) TOTAL, SUM(O.SUBTOTAL) EX, "
                                                     "SUM(O.COST) COST, SUM(O.SALESCOST) SALESCOST"),
                                      QStringLiteral("FROM CUSTLEAD C LEFT OUTER JOIN OE O ON C.ID = O.ID"),
                                      QStringLiteral("WHERE C.\"DATE\" BETWEEN :S AND :E"),
                                      kind_.byLeadType ? QStringLiteral("AND C.LEADCODE = :K") : QStringLiteral("AND C.SOURCECODE = :K"),
                                      QStringLiteral("AND O.TYPE IN ('I', 'O')")}
                              .join(QLatin1Char('\n')));
    // One sales query is run for each group, with the statement reused: closed, given the new key
    // and opened again. GKEY is the code to search by and GRP the text to show; for lead types
    // they differ, and two codes with the same description stay separate rows.
    std::vector<TLeadRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        TLeadRow row;
        row.key = q[QStringLiteral("GKEY")].asString();
        row.group = q[QStringLiteral("GRP")].asString();
        row.qty = q[QStringLiteral("QTY")].asLargeInt();
        sales.close();
        sales.setParam(QStringLiteral("S"), dates_->Start());
        sales.setParam(QStringLiteral("E"), dates_->End());
        sales.setParam(QStringLiteral("K"), row.key);
        sales.open();
        // A sum without GROUP BY yields exactly one row, so no eof check is needed. If no invoice
        // or order matches, its sums are null, and this flag lets the report leave the sales
        // column blank instead of printing a zero amount.
        row.hasSales = !sales[QStringLiteral("TOTAL")].isNull();
        row.total = sales[QStringLiteral("TOTAL")].asMoney();
        row.ex = sales[QStringLiteral("EX")].asMoney();
        row.cost = sales[QStringLiteral("COST")].asMoney();
        row.salesCost = sales[QStringLiteral("SALESCOST")].asMoney();
        rows.push_back(row);
    }
    return rows;
}

void TfrmLeadRpt::OKClick()
{
    // Once the chart is up, OK just closes the dialog, with a rejected result and no further date
    // check.
    if (graphShown_) {
        reject();
        return;
    }
    // Must come before accept(): an exception from the check then leaves the dialog open for
    // another try.
    dates_->Check();
    accept();
}

void TfrmLeadRpt::GraphClick()
{
    dates_->Check();
    const std::vector<TLeadRow> rows = LeadRows();
    // COUNT of a column skips nulls, so leads without a source code form one nameless group with a
    // quantity of 0. If that is the only row there is nothing to draw, just as with no rows at
    // all.
    if (rows.empty() || (rows.size() == 1 && rows.front().group.trimmed().isEmpty() && rows.front().qty == 0)) {
        // The dialog is closed first, because the throw leaves the method and the click handler's
        // guard takes over.
        reject();
        throw EZarnException(6002);
    }
    for (int i = 0; i < dbcGraph->seriesCount(); ++i)
        dbcGraph->series(i).clear();
    int n = 0;
    for (const TLeadRow &row : rows) {
        // The colour is taken once per row and given to both series, so a group keeps its colour
        // when the user switches between pie and bar.
        const QColor colour = dbcGraph->pointColour(n++);
        for (int i = 0; i < dbcGraph->seriesCount(); ++i)
            dbcGraph->series(i).addPoint(row.group, double(row.qty), colour);
    }
    dbcGraph->showSeries(dbcGraph->series(0));
    dbcGraph->setLegendVisible(true);
    // Only OK and Print remain with the chart. The range can no longer be changed from here, so
    // the chart and the dates stay in step, and graphShown_ changes what OK does.
    bbnCancel->hide();
    bbnPick->hide();
    bbnGraph->hide();
    bbnPrint->show();
    graphShown_ = true;
    ShowContactChart(this, pnlParams, pnlGraph, QSize(650, 450));
}

TLeadRpt::TLeadRpt(const TLeadReportKind &kind, const db::ConnectionPtr &con, QWidget *parent)
    : kind_(kind), costs_(ContactUserSeesCosts()), trueCosts_(ContactUseTrueCosts())
{
    auto form = std::make_unique<TfrmLeadRpt>(kind, con, parent);
    // The plain pointer is taken before the move empties form; the report owns the dialog from
    // AdoptForm on, and form_ merely refers to it.
    form_ = form.get();
    AdoptForm(std::move(form));
    Title = QLatin1String(kind.title);
    // costs_ must already be set, since widths() depends on it. The bare column widths add up to
    // 93 with costs and 69 without; the report is never made narrower than 80.
    ReportWidth = std::max(80, CalcWidth(widths()));
}

TWidths TLeadRpt::widths() const
{
    // Eight columns with costs: group, quantity, share, sales, share, cost, margin % and margin $.
    // Without them there are six, the last being margin %. Header and MakeReport build their texts
    // under the same flag and must match in number.
    return costs_ ? TWidths{25, 12, 6, 12, 6, 12, 8, 12} : TWidths{25, 12, 6, 12, 6, 8};
}

TAligns TLeadRpt::aligns() const
{
    // Sized from widths() so that the two lists cannot differ in length.
    TAligns a(widths().size(), TAlignment::taRightJustify);
    a[0] = TAlignment::taLeftJustify;
    return a;
}

void TLeadRpt::Header()
{
    TKvoReport::Header();
    QStringList headings = {QLatin1String(kind_.heading), QStringLiteral("Quantity"), QStringLiteral("%"),
                            QStringLiteral("Sales (Inc)"), QStringLiteral("%")};
    if (costs_)
        headings << QStringLiteral("Cost") << QStringLiteral("Margin %") << QStringLiteral("Margin $");
    else
        headings << QStringLiteral("Margin %");
    AddColsFixedWidths(widths(), aligns(), headings, true);
    AddSeparators(widths(), QString(widths().size(), QLatin1Char('=')));
}

bool TLeadRpt::MakeReport()
{
    struct WaitEnd {
        ~WaitEnd() { PleaseWaitEnd(); }
    } waitEnd;
    try {
        PleaseWait(LoadZarnResString(5000));
        const std::vector<TLeadRow> rows = form_->LeadRows();
        // The totals need a pass of their own, because each printed row shows its share of them.
        // With quantities 3 and 5 the first row is measured against 8, which is not known until
        // both are read.
        qint64 leads = 0;
        db::Money total, ex, cost;
        for (const TLeadRow &row : rows) {
            leads += row.qty;
            total += row.total;
            ex += row.ex;
            cost += shownCost(row);
        }
        PleaseWait(LoadZarnResString(5001));
        const QString qtyFormat = dmSys()->GetQtyDisplayFormat();
        auto qty = [&](qint64 n) { return db::formatValue(db::FieldType::Integer, n, qtyFormat); };
        for (const TLeadRow &row : rows) {
            // The same cost figure goes into the row and into the total above, so the printed
            // costs agree with the grand total.
            const db::Money c = shownCost(row);
            QStringList texts = {row.group, qty(row.qty), leadShare(double(row.qty), double(leads)),
                                 row.hasSales ? PriceText(row.total) : QString(),
                                 leadShare(row.total.toDouble(), total.toDouble())};
            const QString margin = QString::number(CalcMargin(row.ex, c).toDouble(), 'f', 2);
            if (costs_)
                texts << PriceText(c) << margin << PriceText(RoundTo2DP(row.ex - c));
            else
                texts << margin;
            AddColsFixedWidths(widths(), aligns(), texts);
        }
        if (!rows.empty()) {
            AddSeparators(widths(), QString(widths().size(), QLatin1Char('=')));
            // The shares are fixed texts rather than sums of the rounded rows: three equal groups
            // print 33.33 each, which would add up to 99.99. The margin is worked out from the
            // summed amounts, not averaged over the rows.
            QStringList texts = {QStringLiteral("Grand Total"), qty(leads), QStringLiteral("100.00"), PriceText(total),
                                 QStringLiteral("100.00")};
            const QString margin = QString::number(CalcMargin(ex, cost).toDouble(), 'f', 2);
            if (costs_)
                texts << PriceText(cost) << margin << PriceText(RoundTo2DP(ex - cost));
            else
                texts << margin;
            AddColsFixedWidths(widths(), aligns(), texts);
        }
        FillOut();
        // False tells the caller that there was nothing to report.
        return !rows.empty();
    } catch (const EZarnException &) {
        // An EZarnException keeps its own code and goes on unchanged; the handler below wraps
        // other standard exceptions in code 6005. This one must stand first, or the general
        // handler could catch it. Both complete the page before throwing.
        FillOut();
        throw;
    } catch (const std::exception &e) {
        FillOut();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
}

namespace {

void runLeadReport(const TLeadReportKind &kind)
{
    // The report lives through both steps, so its dialog can still supply dates and rows after
    // closing. The result of runModal is not looked at here; RunReport is called either way.
    TLeadRpt report(kind, dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(report.Dialog());
    report.RunReport();
}

} // namespace

void ShowLeadSourceReport()
{
    runLeadReport(kLeadSource);
}

void ShowLeadBreakdownReport()
{
    runLeadReport(kLeadBreakdown);
}

} // namespace zarn::cm
