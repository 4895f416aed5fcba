/*
 * Lets the user tick item families, then prints quantities, sales, cost and margin per salesman
 * and family, or charts the margin per salesman. The ticked families are kept as sort keys apart
 * from the grid, so they survive a reload of the list by class, find text or order. Report and
 * chart draw on the same summing query, once with and once without the split by family. The report
 * holds a reference to the window and asks it for the sums while printing, so the window has to
 * outlive it. Whether the graph panel is hidden decides what OK does and which buttons are
 * enabled.
 */
#include "zarn/oe/ProductMargins.h"

#include "AnalysisKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/charts/ChartPrint.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::oe {

using analysis::s;

namespace {

// Both lists are indexed by the radio groups, so their order must be that of the captions: sort
// key, class, subclass. The find expressions name table columns, since WHERE cannot use the
// aliases CLASS and SUBCLASS that ORDER BY refers to.
const char *kFindColumns[] = {"UPPER(I.SORTKEY)", "UPPER(C.CLASSDESC)", "UPPER(S.CLASSDESC)"};
const char *kOrderColumns[] = {"SORTKEY", "CLASS", "SUBCLASS"};

TWidths marginWidths(bool cost)
{
    return cost ? TWidths{30, 30, 12, 12, 12, 12} : TWidths{30, 30, 12, 12, 12};
}
TAligns marginAligns(bool cost)
{
    using enum TAlignment;
    TAligns a{taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify};
    if (cost)
        a << taRightJustify;
    return a;
}

// Spaces ticks the current family, as a double click does.
class SpaceTicks : public QObject {
public:
    // The form becomes the parent and deletes the filter with itself, so the reference stays valid
    // as long as the filter is in use.
    SpaceTicks(TfrmProductMargins &form) : QObject(&form), form_(form) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type is tested first because the cast is valid for key events only. Returning true
        // keeps the table from handling the space bar as well. Without a current row ToggleRow
        // receives -1 and ignores it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            form_.ToggleRow(form_.dbgData->currentRow());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmProductMargins &form_;
};

} // namespace

db::Money TMarginSums::Margin() const
{
    // Sales of 150 against a cost of 100 give 50. A zero cost would divide by zero, and zero sales
    // count as zero margin too, not as -100.
    if (Cost.isZero() || Sales.isZero())
        return {};
    // Divided by the cost: the mark-up this window has always shown.
    const double m = (Sales - Cost).toDouble() / Cost.toDouble() * 100.0;
    return db::Money::fromDouble(m).rounded(4);
}

TfrmProductMargins::TfrmProductMargins(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(s("frmProductMargins"));
    setWindowTitle(s("Product Margins Report"));
    const db::ConnectionPtr con = dmSys()->MainCon();
    auto *top = new QVBoxLayout(this);
    pnlData = new QWidget(this);
    pnlData->setObjectName(s("pnlData"));
    auto *data = new QHBoxLayout(pnlData);
    auto *left = new QVBoxLayout;
    auto *gbItemFamilies = new QGroupBox(s("Item Families"), pnlData);
    auto *families = new QVBoxLayout(gbItemFamilies);
    dbgData = new QTableWidget(0, 4, gbItemFamilies);
    dbgData->setObjectName(s("dbgData"));
    dbgData->setAccessibleName(gbItemFamilies->title());
    dbgData->setHorizontalHeaderLabels(analysis::Messages({3202, 3162, 3145, 3146}));
    dbgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgData->verticalHeader()->hide();
    dbgData->horizontalHeader()->setStretchLastSection(true);
    // The family's sort key, class and subclass as wide as they are stored.
    ui::setColumnTextWidth(*dbgData, 0, 0);
    ui::setColumnStored(*dbgData, 1, s("ITEM"), s("SORTKEY"));
    ui::setColumnStored(*dbgData, 2, s("ITEMCLASS"), s("CLASSDESC"));
    ui::setColumnStored(*dbgData, 3, s("SUBCLASS"), s("CLASSDESC"));
    ui::widenToColumns(*dbgData);
    dbgData->setMinimumWidth(std::max(420, dbgData->minimumWidth()));
    dbgData->installEventFilter(new SpaceTicks(*this));
    families->addWidget(dbgData);
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), pnlData);
    auto *find = new QHBoxLayout(gbFind);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(s("edFind"));
    bbnFind = analysis::Button(gbFind, 2007, "bbnFind");
    bbnFind->setEnabled(false);
    find->addWidget(edFind);
    find->addWidget(bbnFind);
    const auto radio = [this](const char *name, const QString &caption, const QString &label, const QStringList &items) {
        auto *g = new reportcontrols::TKvoRptRadioGroup(pnlData);
        g->setObjectName(QLatin1String(name));
        g->setTitle(caption);
        g->DisplayLabel = label;
        g->SetItems(items);
        g->SetItemIndex(0);
        return g;
    };
    rgFindBy = radio("rgFindBy", LoadZarnResString(5034), LoadZarnResString(5034), analysis::Messages({3162, 3145, 3146}));
    rgOrderBy = radio("rgOrderBy", LoadZarnResString(5035), LoadZarnResString(5035), analysis::Messages({3162, 3145, 3146}));
    ckbDesc = new QCheckBox(LoadZarnResString(5036), pnlData);
    ckbDesc->setObjectName(s("ckbDesc"));
    left->addWidget(gbItemFamilies, 1);
    left->addWidget(gbFind);
    auto *orderRow = new QHBoxLayout;
    orderRow->addWidget(rgFindBy);
    orderRow->addWidget(rgOrderBy);
    orderRow->addWidget(ckbDesc);
    left->addLayout(orderRow);
    auto *middle = new QVBoxLayout;
    rptDocType = radio("rptDocType", LoadZarnResString(5275), s("Document Type"), analysis::Messages({5282, 5283, 5284}));
    rptPostedStatus = radio("rptPostedStatus", LoadZarnResString(5276), s("Posted Status"), analysis::Messages({5277, 5278, 5279}));
    rptItemClass = new reportcontrols::TKvoRptAllCmb(pnlData);
    rptItemClass->setObjectName(s("rptItemClass"));
    rptItemClass->setTitle(LoadZarnResString(57));
    rptItemClass->DisplayLabel = LoadZarnResString(57);
    rptItemClass->SetAllCaption(LoadZarnResString(140));
    {
        db::Query q(con, s("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
        for (q.open(); !q.eof(); q.next())
            rptItemClass->AddItem(q[s("CLASSDESC")].asString(), q[s("CLASS")].asString());
    }
    rptItemClass->SetAllChecked(true);
    rptOptions = new reportcontrols::TKvoRptCheckGroup(pnlData);
    rptOptions->setObjectName(s("rptOptions"));
    rptOptions->setTitle(s("Options"));
    rptOptions->DisplayLabel = s("Options");
    rptOptions->SetItems({s("Use Date Range")});
    DateRng = new reportcontrols::TKvoRptDateRng(pnlData);
    DateRng->setObjectName(s("DateRng"));
    DateRng->setTitle(s("Date Range"));
    DateRng->DisplayLabel = s("Date Range");
    // dates_ works on DateRng and starts with the first of this month up to today; the control
    // stays hidden until Use Date Range is ticked.
    dates_ = std::make_unique<analysis::TDateRange>(con, *DateRng, FirstOfThisMonth(),
                                                    QDate::currentDate());
    DateRng->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{rptDocType, rptPostedStatus, rptItemClass, rptOptions, DateRng})
        middle->addWidget(w);
    middle->addStretch();
    data->addLayout(left, 1);
    data->addLayout(middle);
    top->addWidget(pnlData, 1);

    pnlGraph = new QWidget(this);
    pnlGraph->setObjectName(s("pnlGraph"));
    auto *graph = new QVBoxLayout(pnlGraph);
    auto *gbChart = new QGroupBox(s("Product Margins"), pnlGraph);
    auto *chartBox = new QVBoxLayout(gbChart);
    Chart = new charts::TChartWidget(gbChart);
    Chart->setObjectName(s("Chart"));
    // The bar series is added first and the pie second; bbnGraphClick addresses them by these
    // positions, 0 and 1.
    charts::TChartSeries &bar = Chart->addSeries(charts::TChartKind::Bar, s("csBar"));
    charts::TChartSeries &pie = Chart->addSeries(charts::TChartKind::Pie, s("csPie"));
    chartBox->addWidget(Chart);
    graph->addWidget(gbChart, 1);
    charts::TChartOptionChoices options;
    options.firstType = charts::TChartKind::Bar;
    chartOptions = new charts::TChartOptionsPanel(*Chart, options, pnlGraph);
    chartOptions->setObjectName(s("rgMarkType"));
    graph->addWidget(chartOptions);
    Chart->showSeries(bar);
    (void)pie;
    pnlGraph->hide();
    top->addWidget(pnlGraph, 1);

    auto *buttons = new QHBoxLayout;
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnCancel = analysis::Button(this, 2001, "bbnCancel");
    bbnGraph = analysis::Button(this, 2092, "bbnGraph");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnPick = analysis::Button(this, 2002, "bbnPick");
    bbnPrint = analysis::Button(this, 2009, "bbnPrint");
    bbnPrint->setEnabled(false);
    buttons->addStretch();
    for (QPushButton *b : {bbnOK, bbnCancel, bbnGraph, bbnHelp, bbnPick, bbnPrint})
        buttons->addWidget(b);
    top->addLayout(buttons);

    rptnvcItemsPick = new reportcontrols::TKvoRptNVC(this);
    rptnvcItemsPick->setObjectName(s("rptnvcItemsPick"));
    rptnvcItemsPick->DisplayLabel = s("Items Picked");
    rptnvcItemsPick->OnGetFooter = [this](QObject *, QString &text) { text = picked_.join(s(", ")); };

    dates_->AttachPick(bbnPick);
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.trimmed().isEmpty())
            ui::runGuarded([this] { LoadFamilies(); });
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            ui::runGuarded([this] { LoadFamilies(); });
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { LoadFamilies(); }); });
    // Clearing a filled box emits textChanged and thereby reloads. With an empty box nothing is
    // emitted, and nothing is needed, as the find column has no effect then.
    rgFindBy->OnClick = [this](QObject *) { edFind->clear(); };
    rgOrderBy->OnClick = [this](QObject *) { ui::runGuarded([this] { LoadFamilies(); }); };
    connect(ckbDesc, &QCheckBox::toggled, this, [this] { ui::runGuarded([this] { LoadFamilies(); }); });
    rptItemClass->OnChange = [this](QObject *) {
        // Clearing the find text already reloads through textChanged, so loading here as well
        // would run the query twice. An empty box emits nothing, hence the direct call.
        if (!edFind->text().isEmpty())
            edFind->clear();
        else
            ui::runGuarded([this] { LoadFamilies(); });
    };
    rptDocType->OnClick = [this](QObject *) {
        // Sums looks at the posted status for the first document type only; for the others it is
        // set back to the first choice and locked.
        rptPostedStatus->SetItemIndex(0);
        rptPostedStatus->setEnabled(rptDocType->ItemIndex() == 0);
    };
    rptOptions->OnClick = [this](QObject *, int) { DateRng->setVisible(useDates()); };
    connect(dbgData, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleRow(row); });
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] { bbnOKClick(); });
        accept();
    });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnGraph, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnGraphClick(); }); });
    connect(bbnPrint, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // Turned off for the print and back on by both ways out; an error is passed on once
            // the gradient is restored.
            Chart->setBackgroundGradient(false);
            try {
                charts::TChartDocument doc(*Chart, windowTitle());
                Print_bRun(doc);
            } catch (...) {
                Chart->setBackgroundGradient(true);
                throw;
            }
            Chart->setBackgroundGradient(true);
        });
    });
    LoadFamilies();
    setButtons();
    adjustSize();
}

// Releases dates_ while DateRng, which it was built on, still exists: child widgets are deleted
// later, by the base class destructor.
TfrmProductMargins::~TfrmProductMargins() { dates_.reset(); }

bool TfrmProductMargins::useDates() const { return rptOptions->CheckBox(0)->isChecked(); }

// Rows are collected completely before the grid is touched, so if the unfiltered query fails too,
// the old list stays. The build step also fills the parameters its SQL text names, so it has to
// run before they are bound.
void TfrmProductMargins::LoadFamilies()
{
    const auto build = [this](bool filtered, db::Params &params) {
        QStringList sql{s("SELECT DISTINCT I.SORTKEY, C.CLASSDESC CLASS, S.CLASSDESC SUBCLASS"),
                        s("FROM ITEM I LEFT OUTER JOIN ITEMCLASS C ON I.CLASS = C.CLASS LEFT OUTER JOIN SUBCLASS S ON "
                          "I.SUBCLASS = S.SUBCLASS"),
                        s("WHERE (NOT I.TYPE IN (") + ITsToString(TItemTypes{itSample, itKit, itExpenseItem}) + s("))")};
        if (filtered && !rptItemClass->GetAllChecked() && !rptItemClass->GetKey().isEmpty()) {
            sql << s("AND I.CLASS = :CLS");
            params.insert(s("CLS"), rptItemClass->GetKey());
        }
        if (filtered && !edFind->text().trimmed().isEmpty()) {
            // The column comes from the fixed table and the text is bound as a parameter; qBound
            // turns an index of -1 into 0, the sort key. Both sides are upper case, so the search
            // ignores case.
            sql << s("AND ") + QLatin1String(kFindColumns[qBound(0, rgFindBy->ItemIndex(), 2)]) + s(" LIKE :FIND");
            params.insert(s("FIND"), db::LikePattern::Contains(edFind->text().trimmed().toUpper()));
        }
        sql << s("GROUP BY I.SORTKEY, C.CLASSDESC, S.CLASSDESC")
            << s("ORDER BY ") + QLatin1String(kOrderColumns[qBound(0, rgOrderBy->ItemIndex(), 2)]);
        if (ckbDesc->isChecked())
            sql << s("DESC");
        return sql.join(QLatin1Char('\n'));
    };
    std::vector<QStringList> rows;
    const auto read = [&](bool filtered) {
        // The first attempt may have failed halfway and left rows behind.
        rows.clear();
        db::Params params;
        db::Query q(dmSys()->MainCon(), build(filtered, params));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q[s("SORTKEY")].asString(), q[s("CLASS")].asString(), q[s("SUBCLASS")].asString()});
    };
    try {
        read(true);
    } catch (const std::exception &) {
        // The class or find condition failed: the list without them.
        read(false);
    }
    dbgData->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList &row = rows[size_t(r)];
        // The tick is looked up by the untrimmed key, so families picked before a reload show it
        // again.
        dbgData->setItem(r, 0, new QTableWidgetItem(picked_.contains(row[0]) ? QString(QChar(0x2714)) : QString()));
        for (int c = 0; c < 3; ++c)
            dbgData->setItem(r, c + 1, new QTableWidgetItem(row[c].trimmed()));
        // The cell shows the trimmed key, but picked_ and the query in Sums need it exactly as
        // stored; ToggleRow gets it from here.
        dbgData->item(r, 1)->setData(Qt::UserRole, row[0]);
    }
}

// picked_ is the real selection and the tick mark its display. A key is appended only if absent,
// so it occurs at most once.
void TfrmProductMargins::ToggleRow(int row)
{
    if (row < 0 || row >= dbgData->rowCount())
        return;
    const QString family = dbgData->item(row, 1)->data(Qt::UserRole).toString();
    if (picked_.contains(family))
        picked_.removeAll(family);
    else
        picked_ << family;
    dbgData->item(row, 0)->setText(picked_.contains(family) ? QString(QChar(0x2714)) : QString());
    setButtons();
}

// isHidden tells the panel's own state even before the window is shown, when isVisible would be
// false for any child. With nothing ticked and the graph hidden both buttons are off; one tick
// enables both; once the graph is up, Graph is off and OK stays on to close the window.
void TfrmProductMargins::setButtons()
{
    bbnOK->setEnabled(!picked_.isEmpty() || !pnlGraph->isHidden());
    bbnGraph->setEnabled(!picked_.isEmpty() && pnlGraph->isHidden());
}

// Adds up the order lines of the ticked families in one pass, starting a new sum whenever the
// salesman or, with byFamily, the family changes. Lines of A/X, A/Y and B/X give three sums with
// byFamily and two without.
std::vector<TMarginSums> TfrmProductMargins::Sums(bool byFamily) const
{
    std::vector<TMarginSums> out;
    // Without families the IN list would be empty, which is not valid standard SQL.
    if (picked_.isEmpty())
        return out;
    db::Params params;
    QStringList sql{s("SELECT D.QTYSHIP, D.QTYORDER, D.PRICE, D.COST, D.SALESCOST, D.TYPE, O.SALESMAN, I.SORTKEY"),
                    s("FROM (OEDET D INNER JOIN OE O ON (D.TYPE = O.TYPE AND D.NUMBER = O.NUMBER)) INNER JOIN ITEM I ON D.ITEM = I.ITEM"),
                    s("WHERE I.SORTKEY IN (") + analysis::BoundList(picked_, s("F"), params) + QLatin1Char(')')};
    if (useDates()) {
        sql << s("AND O.\"DATE\" BETWEEN :S AND :E");
        params.insert(s("S"), dates_->Start());
        params.insert(s("E"), dates_->End());
    }
    switch (rptDocType->ItemIndex()) {
    case 0:
        sql << s("AND D.TYPE IN ('I','C')");
        if (rptPostedStatus->ItemIndex() == 1)
            sql << s("AND O.POSTED = TRUE");
        else if (rptPostedStatus->ItemIndex() == 2)
            sql << s("AND O.POSTED = FALSE");
        break;
    case 1:
        sql << s("AND D.TYPE IN ('Q','M')");
        break;
    default:
        sql << s("AND D.TYPE IN ('O')");
    }
    // The grouping below compares with the last sum only, so equal salesmen and families must be
    // adjacent. Another order would split them into several sums.
    sql << s("ORDER BY O.SALESMAN, I.SORTKEY");
    db::Query q(dmSys()->MainCon(), sql.join(QLatin1Char('\n')));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    const bool trueCost = analysis::UseTrueCosts();
    for (q.open(); !q.eof(); q.next()) {
        const QString salesman = q[s("SALESMAN")].asString(), family = byFamily ? q[s("SORTKEY")].asString() : QString();
        if (out.empty() || out.back().SalesMan != salesman || out.back().Family != family)
            out.push_back({salesman, family, {}, {}, {}});
        TMarginSums &sum = out.back();
        // The document type decides whether the shipped or the ordered quantity counts, and the
        // same figure multiplies price and cost. A quantity of 3 at price 20 and cost 12 adds 60
        // to Sales and 36 to Cost.
        const double qty = CountsQtyShip(GetDocType(q[s("TYPE")].asString())) ? q[s("QTYSHIP")].asFloat() : q[s("QTYORDER")].asFloat();
        sum.Qty += db::Money::fromDouble(qty);
        sum.Sales += q[s("PRICE")].asMoney().multipliedBy(qty);
        sum.Cost += (trueCost ? q[s("COST")].asMoney() : q[s("SALESCOST")].asMoney()).multipliedBy(qty);
    }
    return out;
}

void TfrmProductMargins::bbnOKClick()
{
    // With the graph up OK prints nothing; the click handler then just closes the window.
    if (!pnlGraph->isHidden())
        return;
    if (useDates())
        dates_->Check();
    TProductMarginsReport report(*this);
    Print_bRun(report);
}

void TfrmProductMargins::bbnGraphClick()
{
    if (useDates())
        dates_->Check();
    // Summed before the panels change, so a failing query leaves the selection page as it was.
    const std::vector<TMarginSums> sums = Sums(false);
    pnlData->hide();
    pnlGraph->show();
    bbnPrint->setEnabled(true);
    resize(610, 428);
    setMinimumSize(600, 400);
    Chart->setTitle(picked_.join(s(", ")));
    auto *r = QRandomGenerator::global();
    // Both series get the same points, so whichever of bar and pie is shown has its data without
    // another query. bounded(255) yields 0 to 254, and a new colour is drawn for each point of
    // each series.
    for (int i = 0; i < 2; ++i) {
        charts::TChartSeries &series = Chart->series(i);
        series.clear();
        for (const TMarginSums &sum : sums)
            series.addPoint(sum.SalesMan.trimmed(), sum.Margin().toDouble(),
                            QColor(int(r->bounded(255)), int(r->bounded(255)), int(r->bounded(255))));
    }
    setButtons();
}

TProductMarginsReport::TProductMarginsReport(TfrmProductMargins &form) : form_(form)
{
    // Fixed once here, so widths, headings and rows agree on five or six columns throughout the
    // report.
    ShowCost = CheckRights(CurrentModuleUser().userName, 3);
    Title = s("Product Margins");
    ReportWidth = CalcWidth(marginWidths(ShowCost));
    // The form is only lent: it belongs to ShowProductMargins, unlike the dialog TJobCostReport
    // adopts, and the destructor detaches it again.
    SetForm(&form);
}

TProductMarginsReport::~TProductMarginsReport() { SetForm(nullptr); }

void TProductMarginsReport::Header()
{
    TKvoReport::Header();
    QStringList heads{s("Product"), s("Sales Person"), s("Qty"), s("Sales")};
    if (ShowCost)
        heads << s("Cost");
    // Margin stays last whether or not Cost is there; MakeReport builds its texts in the same
    // order.
    heads << s("Margin");
    AddColsFixedWidths(marginWidths(ShowCost), marginAligns(ShowCost), heads, true);
    AddSeparators(marginWidths(ShowCost), ShowCost ? s("======") : s("====="));
}

bool TProductMarginsReport::MakeReport()
{
    ReportWidth = CalcWidth(marginWidths(ShowCost));
    const QString format = dmSys()->GetPriceDisplayFormat();
    analysis::GuardedBody(
        [&] {
            // The rows come ordered by salesman first, so a family sold by two salesmen appears
            // twice, once among the rows of each.
            const std::vector<TMarginSums> sums = form_.Sums(true);
            for (const TMarginSums &sum : sums) {
                QStringList texts{sum.Family.trimmed(), sum.SalesMan.trimmed(), analysis::MoneyText(sum.Qty, format),
                                  analysis::MoneyText(sum.Sales, format)};
                if (ShowCost)
                    texts << analysis::MoneyText(sum.Cost, format);
                // Margin() gives up to four decimals, rounded to two for print: sales of 400
                // against a cost of 300 give 33.3333 and print from 33.33.
                texts << analysis::MoneyText(sum.Margin().rounded(2), format);
                AddColsFixedWidths(marginWidths(ShowCost), marginAligns(ShowCost), texts);
            }
        },
        [this] { FillOut(); });
    return true;
}

// The result of the dialog is not needed, because printing happens inside bbnOKClick while the
// window is still open.
void ShowProductMargins()
{
    TfrmProductMargins form(ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::oe
