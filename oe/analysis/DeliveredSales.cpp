/*
 * Asks for a period and prints one line per salesperson, with the figures of that period beside
 * those of the year to date. The dialog owns the chosen period and entity, the two queries and the
 * commission calculator, and the report drives them while it prints. section() runs first for
 * posted and then for unposted documents: it walks the documents, opens the lines of each one for
 * the calculator and adds the figures up by salesperson, entity and section. MakeReport() prints
 * the grand totals from what both runs left behind.
 */
#include "zarn/oe/DeliveredSales.h"

#include "AnalysisKit.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/CommCalc.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

using analysis::s;

namespace {

// Number of the text that errors 6042 and 6006 name the field with.
constexpr int kPeriodWord = 153;

// Thirteen columns: the label, then six figures for the period and six for the year. The 77 wide
// groups in Header() match this, as six columns of 12 and five gaps of 1 make 77.
TWidths dataWidths()
{
    TWidths w{30};
    for (int i = 0; i < 12; ++i)
        w << 12;
    return w;
}
// Needs one entry per column of dataWidths(), in the same order.
TAligns dataAligns()
{
    TAligns a{TAlignment::taLeftJustify};
    for (int i = 0; i < 12; ++i)
        a << TAlignment::taRightJustify;
    return a;
}

} // namespace

// Only sums and counts are kept and added. Averages, profit and margin are worked out from the
// sums in line(), because averages and percentages of parts do not add up to those of the whole.
void TSummaryObj::Add(const TSummaryObj &o)
{
    PeriodSales += o.PeriodSales;
    PeriodCost += o.PeriodCost;
    YtdSales += o.YtdSales;
    YtdCost += o.YtdCost;
    PeriodComm += o.PeriodComm;
    YtdComm += o.YtdComm;
    PeriodCount += o.PeriodCount;
    YtdCount += o.YtdCount;
}

// Builds the controls and the two queries. The queries get their SQL only when the report runs
// section().
TfrmDeliveredSales::TfrmDeliveredSales(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(s("frmDeliveredSales"));
    setWindowTitle(s("Delivered Sales Report"));
    TdmSys *sys = dmSys();
    multiAcct_ = sys->MultiAcct();
    // The calculator reads the current rows of these two by name.
    Header = std::make_unique<db::Query>(sys->MainCon());
    Lines = std::make_unique<db::Query>(sys->MainCon());
    // The calculator gets plain pointers to both queries, so they must exist before it and stay in
    // place as long as it lives.
    CommCalc = orders::CreateCommissionCalculator(sys->MainCon(), Header.get(), Lines.get(), nullptr, this);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    rptEntity = analysis::EntityCombo(this, *sys->MainCon(), LoadZarnResString(81));
    rptEntity->setVisible(multiAcct_);
    auto *gbPD = new QGroupBox(s("Select Period"), this);
    gbPD->setObjectName(s("gbPD"));
    auto *row = new QHBoxLayout(gbPD);
    row->addWidget(new QLabel(s("Period :"), gbPD));
    dbedPD = new QLineEdit(gbPD);
    dbedPD->setObjectName(s("dbedPD"));
    dbedPD->setMaxLength(4);
    // Focus and double clicks of the field reach eventFilter() through this.
    dbedPD->installEventFilter(this);
    row->addWidget(dbedPD);
    left->addWidget(rptEntity);
    left->addWidget(gbPD);
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnCancel = analysis::Button(this, 2001, "bbnCancel");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnPick = analysis::Button(this, 2002, "bbnPick");
    // A click on Pick must not take the focus from the period field: losing it would disable the
    // button, and pick() does nothing without it.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(left);
    layout->addLayout(buttons);
    rptPD = new reportcontrols::TKvoRptNVC(this);
    rptPD->setObjectName(s("rptPD"));
    rptPD->DisplayLabel = s("Selected Period");
    // Read when the footer is asked for, so it shows the period chosen by then and not the one set
    // at start.
    rptPD->OnGetFooter = [this](QObject *, QString &text) { text = Period(); };
    KvoRptNVC1 = new reportcontrols::TKvoRptNVC(this);
    KvoRptNVC1->setObjectName(s("KvoRptNVC1"));
    KvoRptNVC1->DisplayLabel = s("Costs");
    KvoRptNVC1->OnGetFooter = [](QObject *, QString &text) { text = LoadZarnResString(analysis::UseTrueCosts() ? 5072 : 5073); };
    // Starts with the current receivables period, which the user may overwrite.
    SetPeriod(sys->Sys()[s("ARPERIOD")].asString());
    // bbnOKClick() throws on a bad period before it reaches accept(), so the dialog stays open for
    // a correction.
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    adjustSize();
}

TfrmDeliveredSales::~TfrmDeliveredSales()
{
    // The calculator reads the two queries: it goes first.
    CommCalc.reset();
}

QString TfrmDeliveredSales::Period() const { return dbedPD->text().trimmed(); }
void TfrmDeliveredSales::SetPeriod(const QString &period) { dbedPD->setText(period.trimmed()); }

// An empty result means no entity filter: either the program keeps one account only, or "all" is
// ticked.
QString TfrmDeliveredSales::EntityKey() const
{
    return multiAcct_ && !rptEntity->GetAllChecked() ? rptEntity->GetKey() : QString();
}

// Lets the dialog close only with a period that has a row in PERIODS, since PeriodEnd() and
// YearStart() take the report's dates from that table.
void TfrmDeliveredSales::bbnOKClick()
{
    if (Period().isEmpty())
        throw EZarnException(6042, {kPeriodWord});
    if (dmSys()->MainCon()->scalar(s("SELECT COUNT(*) FROM PERIODS WHERE PERIOD = :P"), {{s("P"), Period()}}).toInt() == 0)
        throw EZarnException(6006, {kPeriodWord});
    accept();
}

// Does nothing unless the period field has the focus. A cancelled or blank choice leaves the typed
// period as it is.
void TfrmDeliveredSales::pick()
{
    if (!dbedPD->hasFocus())
        return;
    QVariant picked;
    if (PickRecordRes(dmSys()->MainCon(), s("SELECT P.PERIOD, P.START, P.\"END\" FROM PERIODS P WHERE 0=0"), s("Period"),
                      s("PERIOD"), picked, 0, {3054, 3055, 3056}, {s("P.PERIOD"), s("P.START"), s("P.\"END\"")},
                      {3054, 3055, 3056}) &&
        !picked.toString().trimmed().isEmpty())
        SetPeriod(picked.toString());
}

// Keeps Pick enabled only while the period field has the focus. The event goes on to the base
// class in each case, so the field still handles it itself.
bool TfrmDeliveredSales::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbedPD) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            bbnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick)
            ui::runGuarded([this] { pick(); });
    }
    return TKvoRptForm::eventFilter(watched, event);
}

// Last day of the chosen period. It closes the date range of the report, and its month and year
// decide what counts as the selected period.
QDate TfrmDeliveredSales::PeriodEnd() const
{
    return dmSys()->MainCon()->scalar(s("SELECT \"END\" FROM PERIODS WHERE PERIOD = :P"), {{s("P"), Period()}}).toDate();
}

// Takes the first two characters of the period as the year and looks up its period 01: for 2407
// that is the start of 2401. Without such a row the year begins with the chosen period itself.
QDate TfrmDeliveredSales::YearStart() const
{
    db::Connection &con = *dmSys()->MainCon();
    const QVariant first = con.scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), Period().left(2) + s("01")}});
    if (first.isValid() && !first.isNull())
        return first.toDate();
    return con.scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), Period()}}).toDate();
}

// ---- the report -----------------------------------------------------------------

TDeliveredSalesReport::TDeliveredSalesReport()
{
    Title = s("Delivered Sales Report.");
    ReportWidth = CalcWidth(dataWidths());
    SetOrientation(TKvoReportOrientation::roLandscape);
    auto dialog = std::make_unique<TfrmDeliveredSales>(nullptr);
    // The plain pointer is taken before ownership moves to the report in the next step; it serves
    // the report for reading the choices later.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

// Prints the column heads above each page's figures. The two groups carry the same six heads, in
// the order in which line() fills them.
void TDeliveredSalesReport::Header()
{
    TKvoReport::Header();
    AddLine(QString());
    AddCols({30, 77, 77}, {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taCenter},
            {QString(), s("Selected Period"), s("Year To Date")});
    AddSeparators({30, 77, 77}, s(" --"));
    QStringList heads{s("Salesperon")};
    for (int i = 0; i < 2; ++i)
        heads << s("Count") << s("Sales") << s("Avg. Sale") << s("Gross Profit") << s("Margin%") << s("Commission");
    AddColsFixedWidths(dataWidths(), dataAligns(), heads, true);
    AddSeparators(dataWidths(), s("============="));
}

// Prints one row of figures, period first and year second, for a salesperson as well as for a
// total.
void TDeliveredSalesReport::line(const QString &label, const TSummaryObj &o)
{
    const auto money = [this](db::Money m) { return analysis::MoneyText(m, format_); };
    QStringList texts{label};
    // A count of zero is divided as 1, so the average then equals the sales: 500 with no counted
    // document shows 500. This happens when a salesperson has only internal or stock transfer
    // documents.
    const auto group = [&](int count, db::Money sales, db::Money cost, db::Money comm) {
        texts << QString::number(count) << money(sales) << money(sales.dividedBy(count == 0 ? 1 : count))
              << money(sales - cost) << money(CalcMargin(sales, cost).rounded(2)) << money(comm);
    };
    group(o.PeriodCount, o.PeriodSales, o.PeriodCost, o.PeriodComm);
    group(o.YtdCount, o.YtdSales, o.YtdCost, o.YtdComm);
    AddColsFixedWidths(dataWidths(), dataAligns(), texts);
}

// Prints the value of unposted invoices that have at least one AR row of type UN, and how much of
// it is paid. The chosen period plays no part here; an empty entity means no entity filter.
void TDeliveredSalesReport::pending(const QString &entity)
{
    // Each unposted invoice once, however many payments it has.
    db::Connection &con = *dmSys()->MainCon();
    // Shared by both sums below, so they cover the same invoices. EXISTS is used instead of a join
    // because a join would add an invoice's SUBTOTAL once per payment.
    const QString unpaid = s("FROM OE O WHERE O.TYPE = 'I' AND ((O.POSTED = FALSE) OR (O.POSTED IS NULL)) "
                             "AND EXISTS (SELECT 1 FROM AR A WHERE A.ID = O.ID AND A.INVNO = O.NUMBER AND A.TYPE = 'UN')") +
                           (entity.isEmpty() ? QString() : s(" AND O.ENTITY = :E"));
    db::Params params;
    if (!entity.isEmpty())
        params.insert(s("E"), entity);
    const db::Money total = VariantToMoney(con.scalar(s("SELECT SUM(O.SUBTOTAL) ") + unpaid, params));
    // Two AR rows are in play here, both called A: the one inside the shared text belongs to its
    // own EXISTS, while the conditions added at the end tie the outer payment row to the invoice.
    const db::Money payments = VariantToMoney(
        con.scalar(s("SELECT SUM(A.AMT) FROM AR A WHERE A.TYPE = 'UN' AND EXISTS (SELECT 1 ") + unpaid +
                       s(" AND A.ID = O.ID AND A.INVNO = O.NUMBER)"),
                   params));
    const db::Money unpaidPart = total - payments;
    // With a total of 1000 and payments of 250, 750 is unpaid, which is 75 %, so the deposit shows
    // as 25.
    const db::Money deposit = db::Money(100) - unpaidPart.multipliedBy(100).dividedBy(DivideOK(total).toDouble());
    AddLine(s("Pending Sales"));
    AddLine(s("Total Value    : ") + analysis::MoneyText(total, format_));
    AddLine(s("Payments       : ") + analysis::MoneyText(payments, format_));
    AddLine(s("Deposit %      : ") + analysis::MoneyText(deposit.rounded(2), format_));
}

// Prints one part of the report and adds its totals to `overall` and, with several accounts, to
// `entities`. Posted documents are selected by REQDDATE, unposted ones by DATE, both from the
// start of the year to the end of the period.
void TDeliveredSalesReport::section(bool posted, TSummaryObj &overall, QHash<QString, TSummaryObj> &entities)
{
    const bool multi = dmSys()->MultiAcct();
    const QDate end = dialog_->PeriodEnd(), start = dialog_->YearStart();
    const bool trueCost = analysis::UseTrueCosts();
    // The calculator reads the current row by column name, so a column dropped here can break the
    // commission even if this method does not use it.
    QStringList sql{s("SELECT O.TYPE, O.SALESMAN, O.COST, O.SALESCOST, O.\"DATE\", O.SUBTOTAL, O.ID, O.NUMBER, O.ENTITY, "
                      "O.REQDDATE, O.LAYDATE, O.INTERNAL, O.STOCKTRANS, O.COMM_P, O.COMM_BC, UPPER(O.SALESMAN) SORTFLD"),
                    s("FROM OE O"),
                    posted ? s("WHERE O.REQDDATE BETWEEN :S AND :E") : s("WHERE O.\"DATE\" BETWEEN :S AND :E"),
                    s("AND O.TYPE IN ('I','C', 'O')"),
                    posted ? s("AND O.POSTED = TRUE") : s("AND ((O.POSTED = FALSE) OR (O.POSTED IS NULL))")};
    const QString entityKey = dialog_->EntityKey();
    if (multi && !entityKey.isEmpty())
        sql << s("AND O.ENTITY = :ENT");
    // The grouping below only compares neighbouring rows and depends on this order: entity first,
    // then salesperson.
    sql << (multi ? s("ORDER BY O.ENTITY, SORTFLD, O.NUMBER") : s("ORDER BY SORTFLD, O.NUMBER"));
    db::Query &q = *dialog_->Header;
    // The query belongs to the dialog and is used again for the second section, so the former
    // result and its bound values are cleared first.
    q.close();
    q.setSql(sql);
    q.clearParams();
    q.setParam(s("S"), start);
    q.setParam(s("E"), end);
    // Must be the same condition as the one that adds :ENT to the SQL, so that text and bound
    // values match.
    if (multi && !entityKey.isEmpty())
        q.setParam(s("ENT"), entityKey);
    q.open();
    db::Query &lines = *dialog_->Lines;
    // Set once; for each document only the two values change and the query is opened again.
    lines.setSql(s("SELECT ITEM, QTYSHIP, QTYORDER, PRICE, SALESCOST FROM OEDET WHERE NUMBER = :N AND TYPE = :T"));
    const QString title = posted ? s("Posted Sales") : s("Work In Progres");
    TSummaryObj sectionTotal;
    QList<std::pair<QString, TSummaryObj>> people;
    QString entity;
    const auto entityDesc = [](const QString &code) {
        const QString d = analysis::LookupText(*dmSys()->MainCon(), s("ENTITY"), s("ENTITY"), s("\"DESC\""), code);
        return d.isEmpty() ? code : d;
    };
    // Closes one entity, or the whole section with a single account: prints its salespersons and
    // their total, passes the total upwards and empties the list for the next one. It reads
    // `entity` by reference, so it must run before that changes.
    const auto block = [&] {
        TSummaryObj blockTotal;
        for (const auto &[name, sum] : people) {
            line(name.trimmed(), sum);
            blockTotal.Add(sum);
        }
        AddSeparators(dataWidths(), s(" ------------"));
        line(QString(), blockTotal);
        if (!posted) {
            AddLine(QString());
            pending(multi ? entity : QString());
        }
        if (multi)
            entities[entity].Add(blockTotal);
        sectionTotal.Add(blockTotal);
        people.clear();
    };
    // The title waits for the first row, so a section without documents prints no heading and no
    // totals.
    bool any = false;
    for (; !q.eof(); q.next()) {
        const QString rowEntity = q[s("ENTITY")].asString();
        if (!any) {
            any = true;
            entity = rowEntity;
            AddLine(title);
            AddLine(QString());
            if (multi) {
                AddLine(s("Entity : ") + entityDesc(entity));
                AddLine(QString());
            }
        } else if (multi && rowEntity != entity) {
            // The finished entity is printed and its page filled before `entity` takes the new
            // code; the other way round its totals would go to the wrong entity.
            block();
            FillOut();
            entity = rowEntity;
            AddLine(title);
            AddLine(QString());
            AddLine(s("Entity : ") + entityDesc(entity));
            AddLine(QString());
        }
        const QString salesman = q[s("SALESMAN")].asString();
        // Only the last name is compared, which relies on a salesperson's rows following one
        // another. The list is empty after block(), so the same name starts afresh under the next
        // entity.
        if (people.isEmpty() || people.last().first != salesman)
            people.append({salesman, TSummaryObj()});
        TSummaryObj &sum = people.last().second;
        // The document's commission: the calculator over its own lines.
        lines.close();
        lines.setParam(s("N"), q[s("NUMBER")].asString());
        lines.setParam(s("T"), q[s("TYPE")].asString());
        db::Money commission;
        // Called once per document, before its first line. LineCommission() then works on the line
        // and the document on which the two queries stand.
        dialog_->CommCalc->BeginPass();
        for (lines.open(); !lines.eof(); lines.next())
            commission += dialog_->CommCalc->LineCommission();
        const db::Money sales = q[s("SUBTOTAL")].asMoney();
        // The cost switch decides which cost column feeds gross profit and margin, in line with
        // what the dialog's footer says.
        const db::Money cost = trueCost ? q[s("COST")].asMoney() : q[s("SALESCOST")].asMoney();
        // Internal and stock transfer documents add to sales, cost and commission but not to the
        // count.
        const bool counts = !q[s("INTERNAL")].asBoolean() && !q[s("STOCKTRANS")].asBoolean();
        const QDate delivered = q[s("REQDDATE")].asDate();
        // The selected period goes by the calendar month of its end date. With an end of 31 July
        // 2024, a REQDDATE of 3 July 2024 counts in both groups, one of 28 June 2024 in the year
        // only.
        if (delivered.year() == end.year() && delivered.month() == end.month()) {
            sum.PeriodSales += sales;
            sum.PeriodCost += cost;
            sum.PeriodComm += commission;
            sum.PeriodCount += counts ? 1 : 0;
        }
        sum.YtdSales += sales;
        sum.YtdCost += cost;
        sum.YtdComm += commission;
        sum.YtdCount += counts ? 1 : 0;
    }
    // No further row follows the last entity to trigger its totals, so they are printed here.
    if (any) {
        block();
        if (multi) {
            AddLine(QString());
            AddSeparators(dataWidths(), s(" ============"));
            line(s("All Entities Total"), sectionTotal);
        }
    }
    FillOut();
    lines.close();
    q.close();
    overall.Add(sectionTotal);
}

// Fetches the price format first because line() and pending() use it, then runs both sections and
// prints the totals over them.
bool TDeliveredSalesReport::MakeReport()
{
    format_ = dmSys()->GetPriceDisplayFormat();
    analysis::GuardedBody(
        [&] {
            TSummaryObj overall;
            QHash<QString, TSummaryObj> entities;
            section(true, overall, entities);
            section(false, overall, entities);
            // YtdCount leaves out internal and stock transfer documents, so a report with nothing
            // else prints no grand totals.
            if (overall.YtdCount > 0) {
                if (dmSys()->MultiAcct()) {
                    // Goes through the ENTITY table and not the hash, which has no order. An
                    // entity without documents gets a line from a default summary.
                    db::Query q(dmSys()->MainCon(), s("SELECT ENTITY, \"DESC\" FROM ENTITY ORDER BY ENTITY"));
                    for (q.open(); !q.eof(); q.next())
                        line(q[s("DESC")].asString().trimmed() + s(" Total"), entities.value(q[s("ENTITY")].asString()));
                }
                line(s("Over All Total"), overall);
                FillOut();
            }
        },
        [this] { FillOut(); });
    return true;
}

// Returns false when the report cannot be built or the dialog is cancelled, else what RunReportB()
// returns.
bool ShowDeliveredSalesReport()
{
    std::unique_ptr<TDeliveredSalesReport> report;
    // A commission mode the calculators do not know: said, and nothing opens.
    if (!ui::runGuarded([&] { report = std::make_unique<TDeliveredSalesReport>(); }))
        return false;
    if (ui::prompter().runModal(*report->Dialog()) != QDialog::Accepted)
        return false;
    return report->RunReportB();
}

} // namespace zarn::oe
