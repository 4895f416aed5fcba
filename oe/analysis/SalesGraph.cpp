/*
 * Totals order lines per salesperson for a chosen period and shows them as a bar chart or as a
 * two-column text report. ShowSalesGraphOptions runs the options dialog, whose TotalsQuery turns
 * the controls into SQL text plus a map of bound values. Both outputs start from that query: OK
 * hands it to the chart window, while Report lets TSalesGraphReport fetch it through the form it
 * refers to. The dates are checked before either path runs, and the dialog has to stay alive until
 * the chart or report is done. A chart without bars is signalled by exception 6002, which the OK
 * handler treats as a normal ending.
 */
#include "zarn/oe/SalesGraph.h"

#include "AnalysisKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/charts/ChartPrint.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

using analysis::s;

namespace {

// Header and body lines take the same widths and alignments, which is what keeps the figures under
// their headings. Being a static inside the function, the list is built on the first call and does
// not depend on start-up order between source files.
const TWidths &reportWidths()
{
    static const TWidths w{35, 16};
    return w;
}
const TAligns &reportAligns()
{
    static const TAligns a{TAlignment::taLeftJustify, TAlignment::taRightJustify};
    return a;
}

} // namespace

// ---- the chart window -----------------------------------------------------------

TfrmSalesGraph::TfrmSalesGraph(const TSalesTotalsQuery &query, const QDate &start, const QDate &end, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(s("frmSalesGraph"));
    setWindowTitle(s("Sales Graph by Salespersom"));
    resize(610, 428);
    setMinimumSize(600, 400);
    auto *layout = new QVBoxLayout(this);
    dbcSalesGraph = new charts::TChartWidget(this);
    dbcSalesGraph->setObjectName(s("dbcSalesGraph"));
    charts::TChartSeries &bars = dbcSalesGraph->addSeries(charts::TChartKind::Bar, s("Sales"));
    bars.setValueFormat(s("$#,##0.00"));
    layout->addWidget(dbcSalesGraph, 1);
    // The SQL holds placeholders and the map holds their values, so each parameter named in the
    // text must be in the map before the query is opened.
    db::Query q(dmSys()->MainCon(), query.Sql);
    for (auto it = query.Params.cbegin(); it != query.Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    int row = 0;
    for (q.open(); !q.eof(); q.next(), ++row) {
        const QString salesman = q[s("SALESMAN")].asString().trimmed();
        const db::Money total = q[s("ST")].asMoney();
        // Nothing at all, or only one empty row: nothing to chart.
        if (row == 0 && salesman.isEmpty() && total.isZero()) {
            q.next();
            if (q.eof())
                break;
        }
        // The row counter picks the bar's colour, so it has to advance together with the query.
        // The conversion to double serves the drawing alone; the report prints from the exact
        // Money value.
        bars.addPoint(salesman, total.toDouble(), dbcSalesGraph->pointColour(row));
    }
    // Thrown from the constructor, so the window never comes into being; the QDialog base, already
    // built, deletes the child widgets made so far. bbnOKClick recognises this number, so the two
    // places must change together.
    if (bars.count() == 0)
        throw EZarnException(6002);
    // A range of one day is shown as a single date; otherwise both ends appear with "to" between
    // them.
    QString dates = start.toString(db::shortDateFormat());
    if (end != start)
        dates += s(" to ") + end.toString(db::shortDateFormat());
    dbcSalesGraph->setTitle(QStringList{s(" Sales ($$) by Salesperson"), s(" ") + dates});
    charts::TChartOptionChoices options;
    options.type = false;
    options.firstMark = 4; // "Label && Percent"
    rgMarkType = new charts::TChartOptionsPanel(*dbcSalesGraph, options, this);
    rgMarkType->setObjectName(s("rgMarkType"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(rgMarkType, 1);
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnPrint = analysis::Button(this, 2009, "bbnPrint");
    for (QPushButton *b : {bbnOK, bbnHelp, bbnPrint})
        buttons->addWidget(b, 0, Qt::AlignBottom);
    layout->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnPrint, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // Printed without the background gradient, which comes back in every case.
            dbcSalesGraph->setBackgroundGradient(false);
            try {
                charts::TChartDocument doc(*dbcSalesGraph, windowTitle());
                Print_bRun(doc);
            } catch (...) {
                dbcSalesGraph->setBackgroundGradient(true);
                throw;
            }
            dbcSalesGraph->setBackgroundGradient(true);
        });
    });
}

// ---- the options dialog -----------------------------------------------------------

TfrmSalesGraphOptions::TfrmSalesGraphOptions(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(s("frmSalesGraphOptions"));
    setWindowTitle(s("Sales Graph by Salesperson"));
    const db::ConnectionPtr con = dmSys()->MainCon();
    // Read once and kept, so that the visibility of the entity box and the entity condition in
    // TotalsQuery follow the same answer.
    multiAcct_ = dmSys()->MultiAcct();
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    const auto radio = [this](const char *name, const QString &caption, const QString &label, const QStringList &items) {
        auto *g = new reportcontrols::TKvoRptRadioGroup(this);
        g->setObjectName(QLatin1String(name));
        g->setTitle(caption);
        g->DisplayLabel = label;
        g->SetItems(items);
        // The first item is chosen before any OnClick handler is attached, so building the groups
        // cannot run handlers that touch controls not yet created.
        g->SetItemIndex(0);
        return g;
    };
    rptDatesToUse = radio("rptDatesToUse", s("Dates Range To Use"), s("Date Range Used"), {s("MTD"), s("YTD"), s("User Defined")});
    rptDates = new reportcontrols::TKvoRptDateRng(this);
    rptDates->setObjectName(s("rptDates"));
    rptDates->setTitle(s("Date Range"));
    rptDates->DisplayLabel = s("Date Range");
    dates_ = std::make_unique<analysis::TDateRange>(con, *rptDates, FirstOfThisMonth(), QDate::currentDate());
    // Typing dates is for the third choice of rptDatesToUse; the group starts on the first, so the
    // date box starts disabled.
    rptDates->setEnabled(false);
    rptDateType = radio("rptDateType", LoadZarnResString(5274), LoadZarnResString(5274), analysis::Messages({5271, 5272, 5273}));
    rptDocType = radio("rptDocType", LoadZarnResString(5275), s("Document Type"), analysis::Messages({5282, 5283, 5284}));
    rptPostedStatus = radio("rptPostedStatus", LoadZarnResString(5276), LoadZarnResString(5276), analysis::Messages({5277, 5278, 5279}));
    rptOptions = new reportcontrols::TKvoRptCheckGroup(this);
    rptOptions->setObjectName(s("rptOptions"));
    rptOptions->setTitle(LoadZarnResString(5280));
    rptOptions->DisplayLabel = rptOptions->title();
    rptOptions->SetItems({LoadZarnResString(5281)});
    // The box stays hidden until the unposted choice is made, because TotalsQuery reads it in that
    // case alone.
    rptOptions->CheckBox(0)->setVisible(false);
    for (QWidget *w : std::initializer_list<QWidget *>{rptDatesToUse, rptDates, rptDateType, rptDocType, rptPostedStatus, rptOptions})
        left->addWidget(w);
    left->addStretch();
    auto *middle = new QVBoxLayout;
    rptItemClass = analysis::ItemClassList(this, con);
    rptSalesPerson = analysis::SalesPersonList(this, con, true);
    rptEntity = analysis::EntityCombo(this, *con, LoadZarnResString(81));
    rptEntity->setVisible(multiAcct_);
    for (QWidget *w : std::initializer_list<QWidget *>{rptItemClass, rptSalesPerson, rptEntity})
        middle->addWidget(w);
    middle->addStretch();
    auto *buttons = new QVBoxLayout;
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnReport = new QPushButton(s("&Report"), this);
    bbnReport->setObjectName(s("bbnReport"));
    bbnCancel = analysis::Button(this, 2001, "bbnCancel");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnPick = analysis::Button(this, 2002, "bbnPick");
    for (QPushButton *b : {bbnOK, bbnReport, bbnCancel, bbnHelp, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    dates_->AttachPick(bbnPick);
    for (reportcontrols::TKvoADSRptAllListBox *list : {rptItemClass, rptSalesPerson}) {
        // One Pick button serves the date box and both lists. The lists switch it on and off
        // through these hooks, and the click handler below asks which control is active to decide
        // whose pick to open.
        list->OnEnablePick = [this](QObject *) { bbnPick->setEnabled(true); };
        list->OnDisablePick = [this](QObject *) { bbnPick->setEnabled(false); };
        list->OnChange = [this](QObject *) { DataOK(); };
    }
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        if (rptDates->EditActive())
            rptDates->CallPick();
        else if (rptItemClass->GetFocused())
            ui::runGuarded([this] { rptItemClass->CallPick(); });
        else if (rptSalesPerson->GetFocused())
            ui::runGuarded([this] { rptSalesPerson->CallPick(); });
    });
    rptDatesToUse->OnClick = [this](QObject *) { ui::runGuarded([this] { rptDatesToUseClick(); }); };
    rptDocType->OnClick = [this](QObject *) { rptDocTypeClick(); };
    rptPostedStatus->OnClick = [this](QObject *) { rptPostedStatusClick(); };
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnReport, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnReportClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The OnChange hooks report later changes, so the first state of OK and Report has to be
    // worked out here, once the lists and buttons exist.
    DataOK();
    adjustSize();
}

// dates_ was built around rptDates, a child widget that the base class deletes. Letting it go
// first means it never outlives the control it works on.
TfrmSalesGraphOptions::~TfrmSalesGraphOptions() { dates_.reset(); }

QDate TfrmSalesGraphOptions::Start() const { return dates_->Start(); }
QDate TfrmSalesGraphOptions::End() const { return dates_->End(); }
void TfrmSalesGraphOptions::SetDates(const QDate &start, const QDate &end) { dates_->Set(start, end); }

// The first choice takes the bounds of the current period, the second runs from the first period
// with the same two leading characters to the end of the current one, and the third opens the date
// box. With ARPERIOD "2407" the second choice looks up "2401" for the start and keeps the end of
// "2407".
void TfrmSalesGraphOptions::rptDatesToUseClick()
{
    rptDates->setEnabled(false);
    db::Connection &con = *dmSys()->MainCon();
    const QString period = dmSys()->Sys()[s("ARPERIOD")].asString().trimmed();
    const auto bounds = [&con](const QString &p) {
        const QVariantList row = con.row(s("SELECT START, \"END\" FROM PERIODS WHERE PERIOD = :P"), {{s("P"), p}});
        // If the lookup does not give both columns, the result is two null dates, which the
        // callers can test with isValid.
        return row.size() == 2 ? std::pair{row[0].toDate(), row[1].toDate()} : std::pair{QDate(), QDate()};
    };
    switch (rptDatesToUse->ItemIndex()) {
    case 0: {
        const auto [start, end] = bounds(period);
        SetDates(start, end);
        break;
    }
    case 1: {
        const auto [start, end] = bounds(period);
        const auto [first, firstEnd] = bounds(period.left(2) + s("01"));
        // When there is no usable first period, the range falls back to the start of the current
        // period.
        SetDates(first.isValid() ? first : start, end);
        break;
    }
    default:
        rptDates->setEnabled(true);
        SetDates(FirstOfThisMonth(), QDate::currentDate());
    }
}

// The third date type is offered for the first document type alone. The item list is replaced and
// the index put back to 0, so an index of 2 cannot survive into a list of two. For the other types
// the posted status is also fixed at 0, so TotalsQuery adds no POSTED condition.
void TfrmSalesGraphOptions::rptDocTypeClick()
{
    const bool invoices = rptDocType->ItemIndex() == 0;
    rptDateType->SetItems(invoices ? analysis::Messages({5271, 5272, 5273}) : analysis::Messages({5271, 5272}));
    rptDateType->SetItemIndex(0);
    rptPostedStatus->SetItemIndex(0);
    rptPostedStatus->setEnabled(invoices);
    rptPostedStatusClick();
}

void TfrmSalesGraphOptions::rptPostedStatusClick()
{
    QCheckBox *completed = rptOptions->CheckBox(0);
    // Cleared on each change of status, so a tick made earlier does not come back unseen when the
    // box is shown again.
    completed->setChecked(false);
    completed->setVisible(rptPostedStatus->ItemIndex() == 2);
}

// Each list must either have "all" ticked or hold at least one entry. TotalsQuery writes an IN
// list whenever "all" is off, and without this rule that list could be empty.
void TfrmSalesGraphOptions::DataOK()
{
    const bool ok = (rptSalesPerson->GetAllChecked() || rptSalesPerson->GetCount() > 0) &&
                    (rptItemClass->GetAllChecked() || rptItemClass->GetCount() > 0);
    bbnOK->setEnabled(ok);
    bbnReport->setEnabled(ok);
}

TSalesTotalsQuery TfrmSalesGraphOptions::TotalsQuery() const
{
    TSalesTotalsQuery q;
    const bool allClasses = rptItemClass->GetAllChecked();
    QStringList sql{s("SELECT O.SALESMAN, SUM(D.EXTEND) ST")};
    // ITEM is joined just when a class condition needs it. As an inner join it drops order lines
    // whose item has no ITEM row, so such lines count with all classes but not with a class
    // selection.
    sql << (allClasses ? s("FROM (OE O INNER JOIN OEDET D ON (O.TYPE = D.TYPE AND O.NUMBER = D.NUMBER))")
                       : s("FROM (OE O INNER JOIN OEDET D ON (O.TYPE = D.TYPE AND O.NUMBER = D.NUMBER)) INNER JOIN ITEM I ON D.ITEM = I.ITEM"));
    const char *types[] = {"('I','C')", "('Q','M')", "('O')"};
    // The radio index picks the list of type codes, and qBound keeps it inside the array: an index
    // of -1, for no selection, becomes 0. TRIM lets a padded TYPE match the one-letter codes.
    sql << s("WHERE TRIM(O.TYPE) IN ") + QLatin1String(types[qBound(0, rptDocType->ItemIndex(), 2)]);
    if (rptPostedStatus->ItemIndex() == 1)
        sql << s("AND O.POSTED = TRUE");
    else if (rptPostedStatus->ItemIndex() == 2)
        sql << s("AND O.POSTED = FALSE")
            << (rptOptions->CheckBox(0)->isChecked() ? s("AND O.COMPLETE = TRUE") : s("AND O.COMPLETE = FALSE"));
    // The order must match the captions 5271, 5272 and 5273 of rptDateType, since the index is the
    // only link between them.
    const char *dateFields[] = {"O.\"DATE\"", "O.LAYDATE", "O.REQDDATE"};
    // BETWEEN includes both ends, so a range with equal start and end still selects that day.
    sql << s("AND ") + QLatin1String(dateFields[qBound(0, rptDateType->ItemIndex(), 2)]) + s(" BETWEEN :S AND :E");
    q.Params.insert(s("S"), Start());
    q.Params.insert(s("E"), End());
    const auto keys = [](const reportcontrols::TKvoADSRptAllListBox *list) {
        QStringList out;
        for (int i = 0; i < list->GetCount(); ++i)
            out << list->GetKeyValue(i);
        return out;
    };
    // The prefixes C and SP keep the names of the two lists apart from each other and from S, E
    // and ENT, as all of them share one parameter map.
    if (!allClasses)
        sql << s("AND I.CLASS IN (") + analysis::BoundList(keys(rptItemClass), s("C"), q.Params) + QLatin1Char(')');
    if (!rptSalesPerson->GetAllChecked())
        sql << s("AND O.SALESMAN IN (") + analysis::BoundList(keys(rptSalesPerson), s("SP"), q.Params) + QLatin1Char(')');
    if (multiAcct_ && !rptEntity->GetAllChecked()) {
        sql << s("AND O.ENTITY = :ENT");
        q.Params.insert(s("ENT"), rptEntity->GetKey());
    }
    // Grouping gives one row for each SALESMAN value, and the sort order becomes the order of the
    // bars and of the report lines.
    sql << s("GROUP BY O.SALESMAN") << s("ORDER BY O.SALESMAN");
    q.Sql = sql.join(QLatin1Char('\n'));
    return q;
}

std::unique_ptr<TfrmSalesGraph> TfrmSalesGraphOptions::MakeGraph()
{
    dates_->Check();
    // The chart's parent is the dialog owner and not this dialog, which is hidden while the chart
    // is up.
    return std::make_unique<TfrmSalesGraph>(TotalsQuery(), Start(), End(), ui::dialogOwner());
}

void TfrmSalesGraphOptions::bbnOKClick()
{
    std::unique_ptr<TfrmSalesGraph> graph;
    try {
        graph = MakeGraph();
    } catch (const EZarnException &e) {
        // Nothing to chart: said, and the options close.
        if (e.number() != 6002)
            throw;
        ui::showError(e);
        accept();
        return;
    }
    // The graph is already complete here, so a failed query leaves the options on screen. The
    // dialog is accepted after the chart closes, which ends its own modal run last.
    hide();
    ui::prompter().runModal(*graph);
    accept();
}

void TfrmSalesGraphOptions::bbnReportClick()
{
    dates_->Check();
    // The report keeps a reference to this form and reads the controls while it runs, so the form
    // is accepted afterwards. If the date check or the report throws, accept is not reached and
    // the dialog stays open.
    TSalesGraphReport report(*this);
    report.RunReportB();
    accept();
}

// ---- the report --------------------------------------------------------------------

TSalesGraphReport::TSalesGraphReport(TfrmSalesGraphOptions &form) : form_(form)
{
    Title = s("Sales Graph by Salesperson");
    // The page is at least 80 wide, even though the two columns of 35 and 16 need less.
    ReportWidth = std::max(80, CalcWidth(reportWidths()));
    SetForm(&form);
}

// The form belongs to the caller and outlives this report, so it is detached before the base class
// is torn down.
TSalesGraphReport::~TSalesGraphReport() { SetForm(nullptr); }

void TSalesGraphReport::Header()
{
    TKvoReport::Header();
    AddLine(QString());
    AddColsFixedWidths(reportWidths(), reportAligns(), {s("Sales Person"), s("Total (Ex GST)")}, true);
    AddSeparators(reportWidths(), s("=="));
}

// Fetches the totals afresh from the form and writes one line per salesperson. An empty result
// gives no body lines and still returns true, unlike the chart, which raises 6002.
bool TSalesGraphReport::MakeReport()
{
    const QString format = dmSys()->GetPriceDisplayFormat();
    analysis::GuardedBody(
        [&] {
            const TSalesTotalsQuery query = form_.TotalsQuery();
            db::Query q(dmSys()->MainCon(), query.Sql);
            for (auto it = query.Params.cbegin(); it != query.Params.cend(); ++it)
                q.setParam(it.key(), it.value());
            q.open();
            PleaseWait(LoadZarnResString(5001));
            for (; !q.eof(); q.next())
                AddColsFixedWidths(reportWidths(), reportAligns(),
                                   {q[s("SALESMAN")].asString().trimmed(), analysis::MoneyText(q[s("ST")].asMoney(), format)});
        },
        [this] { FillOut(); });
    return true;
}

void ShowSalesGraphOptions()
{
    TfrmSalesGraphOptions form(ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::oe
