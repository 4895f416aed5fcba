/*
 * Reports the best or worst selling product families or customers of a date range, as a printed
 * table or a pie of ten slices. The dialog holds the choices and also runs the queries: Families
 * totals invoice lines in memory, TopCustomers lets the database group and sort. MakeReport and
 * MakeGraph both draw on these two, so table and chart follow the same order. The report owns the
 * dialog and reads its choices again while printing, so the dialog has to outlive the run. The
 * report width depends on the chosen type and must be set again once the dialog is accepted.
 */
#include "zarn/oe/TopSellers.h"

#include "AnalysisKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/common/ItemTypes.h"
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
#include <QHash>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::oe {

using analysis::s;

namespace {

// The last invoice's date column is as wide as its heading.
const TWidths &productWidths()
{
    // Five columns, matching productAligns, the headings in Header and the rows in MakeReport; a
    // new column has to be added in all four.
    static const TWidths w{35, 15, 12, 12, 12};
    return w;
}
const TAligns &productAligns()
{
    using enum TAlignment;
    static const TAligns a{taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taCenter};
    return a;
}
const TWidths &customerWidths()
{
    static const TWidths w{35, 12, 12};
    return w;
}
const TAligns &customerAligns()
{
    using enum TAlignment;
    static const TAligns a{taLeftJustify, taCenter, taRightJustify};
    return a;
}

// A symbol before the positive section only: nothing before a negative or
// zero amount.
QString signedMoney(db::Money m, const QString &symbol, const QString &format)
{
    // For example, 12.50 with the symbol "$ " gets the symbol in front, while 0 and -3 come back
    // as MoneyText formats them.
    const QString text = analysis::MoneyText(m, format);
    return m > db::Money() ? symbol + text : text;
}

// Adds one line's figures to the totals of `name` in `list`, found by key.
TSellerTotals &totalsOf(std::vector<TSellerTotals> &list, QHash<QString, size_t> &index, const QString &name)
{
    // The index stores positions, not pointers, because the vector may move its elements when it
    // grows. For the same reason the returned reference holds only until the next entry is added
    // to the same list.
    const auto found = index.constFind(name);
    if (found != index.constEnd())
        return list[*found];
    index.insert(name, list.size());
    // A new entry starts with a null date, which Qt orders before all valid ones, so the first
    // dated line sets Last in addTo.
    list.push_back({name, {}, 0, {}, {}});
    return list.back();
}

void addTo(TSellerTotals &t, db::Money value, double qty, const QDate &date)
{
    t.Value += value;
    t.Quantity += qty;
    // Lines may come in any order, as the query does not sort them; the latest date wins and a
    // null date never replaces a real one.
    if (date > t.Last)
        t.Last = date;
}

} // namespace

// ---- the chart window ---------------------------------------------------------------

TfrmTopSellersGraph::TfrmTopSellersGraph(QWidget *parent) : QDialog(parent)
{
    setObjectName(s("frmTopSellersGraph"));
    setWindowTitle(s("Top Sellers "));
    resize(610, 428);
    setMinimumSize(600, 400);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(s("Top Sellers"), this);
    auto *inner = new QVBoxLayout(group);
    cbchTopSellers = new charts::TChartWidget(group);
    cbchTopSellers->setObjectName(s("cbchTopSellers"));
    // The only series added here, and so the number 0 that AddSlice writes to.
    cbchTopSellers->addSeries(charts::TChartKind::Pie, s("psTopSellers"));
    inner->addWidget(cbchTopSellers);
    layout->addWidget(group, 1);
    charts::TChartOptionChoices options;
    options.type = false;
    // The doubled ampersand is Qt's way of showing a single one in a caption instead of marking a
    // shortcut key.
    options.marks = charts::StandardMarkItems(s("Label && % of Total"));
    options.firstMark = 3; // "Label"
    rgMarkType = new charts::TChartOptionsPanel(*cbchTopSellers, options, this);
    rgMarkType->setObjectName(s("rgMarkType"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(rgMarkType, 1);
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    buttons->addWidget(bbnOK, 0, Qt::AlignBottom);
    buttons->addWidget(bbnHelp, 0, Qt::AlignBottom);
    layout->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmTopSellersGraph::SetTitle(const QString &text) { cbchTopSellers->setTitle(text); }

void TfrmTopSellersGraph::AddSlice(const QString &label, const QColor &colour, double value)
{
    cbchTopSellers->series(0).addPoint(label, value, colour);
}

// ---- the dialog -------------------------------------------------------------------

TfrmTopSellers::TfrmTopSellers(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(s("frmTopSellers"));
    setWindowTitle(s("Top Sellers Report"));
    const db::ConnectionPtr con = dmSys()->MainCon();
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    const auto radio = [this](const char *name, const char *caption, const char *label, const QStringList &items, int index) {
        auto *g = new reportcontrols::TKvoRptRadioGroup(this);
        g->setObjectName(QLatin1String(name));
        g->setTitle(QLatin1String(caption));
        g->DisplayLabel = QLatin1String(label);
        g->SetItems(items);
        g->SetItemIndex(index);
        return g;
    };
    // The positions are fixed: Customers and ByQuantity test them by number, and MakeGraph uses
    // them to pick its title. The start value 1 is the report by quantity.
    rgReportType = radio("rgReportType", "Report Type", "Report Type",
                         {s("Top Products by Value"), s("Top Products by Quantity"), s("Top Customers by Value")}, 1);
    // These two captions are the ones rgReportTypeClick sets for a report by quantity. They must
    // agree with the start value above, because no handler is attached yet that would correct
    // them.
    rgSortby = radio("rgSortby", "Sort Report By", "Sorted By", {LoadZarnResString(17008), LoadZarnResString(17010)}, 0);
    rgAscDesc = radio("rgAscDesc", "Sort Order", "Sort Order", {s("Ascending"), s("Descending")}, 0);
    rptDateRange = new reportcontrols::TKvoRptDateRng(this);
    rptDateRange->setObjectName(s("rptDateRange"));
    rptDateRange->setTitle(s("Date Range"));
    rptDateRange->DisplayLabel = s("Date Range");
    dates_ = std::make_unique<analysis::TDateRange>(con, *rptDateRange, FirstOfThisMonth(),
                                                    QDate::currentDate());
    for (QWidget *w : std::initializer_list<QWidget *>{rgReportType, rgSortby, rgAscDesc, rptDateRange})
        left->addWidget(w);
    left->addStretch();
    auto *middle = new QVBoxLayout;
    rptAllLbClass = analysis::ItemClassList(this, con);
    rptAllLbClass->setObjectName(s("rptAllLbClass"));
    rptAllLbClass->DisplayDescOnly = true;
    rptAllLbClass->SQLDateFormat = s("YYYY-MM-DD");
    chbgrOptions = new reportcontrols::TKvoRptCheckGroup(this);
    chbgrOptions->setObjectName(s("chbgrOptions"));
    chbgrOptions->setTitle(s("Report Options"));
    chbgrOptions->DisplayLabel = s("Options");
    chbgrOptions->SetItems({s("Exclude Labour Items")});
    chbgrOptions->setMinimumWidth(190);
    middle->addWidget(rptAllLbClass);
    middle->addWidget(chbgrOptions);
    middle->addStretch();
    auto *buttons = new QVBoxLayout;
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnCancel = analysis::Button(this, 2001, "bbnCancel");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnPick = analysis::Button(this, 2002, "bbnPick");
    bbnShowGraph = analysis::Button(this, 2092, "bbnShowGraph");
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnPick, bbnShowGraph})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // The handlers are attached once the controls exist, since DataOK and rgReportTypeClick reach
    // the class list, the options, the dates and both buttons.
    dates_->AttachPick(bbnPick);
    rptAllLbClass->OnEnablePick = [this](QObject *) { bbnPick->setEnabled(true); };
    rptAllLbClass->OnDisablePick = [this](QObject *) { bbnPick->setEnabled(false); };
    rptAllLbClass->OnChange = [this](QObject *) { DataOK(); };
    rgReportType->OnClick = [this](QObject *) { rgReportTypeClick(); };
    rgSortby->OnClick = [this](QObject *) { rgSortbyClick(); };
    // One button serves two inputs. An active date field is asked first, then the class list if it
    // has the focus; otherwise the click does nothing.
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        if (rptDateRange->EditActive())
            rptDateRange->CallPick();
        else if (rptAllLbClass->GetFocused())
            ui::runGuarded([this] { rptAllLbClass->CallPick(); });
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnShowGraph, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnShowGraphClick(); }); });
    // Sets the buttons for the start values. Sorting begins by name, so the graph button starts
    // out disabled.
    DataOK();
    adjustSize();
}

TfrmTopSellers::~TfrmTopSellers()
{
    // The date helper was built on rptDateRange, a child widget. It is released here while that
    // child still exists, as Qt deletes children later, in the base class destructor.
    dates_.reset();
}

// These four turn radio positions into meaning, so a reordered item list must be matched here. The
// second sort item stands for value, quantity or money spent, depending on the report type.
bool TfrmTopSellers::Customers() const { return rgReportType->ItemIndex() == 2; }
bool TfrmTopSellers::ByQuantity() const { return rgReportType->ItemIndex() == 1; }
bool TfrmTopSellers::SortByAmount() const { return rgSortby->ItemIndex() == 1; }
bool TfrmTopSellers::Descending() const { return rgAscDesc->ItemIndex() == 1; }
QDate TfrmTopSellers::Start() const { return dates_->Start(); }
QDate TfrmTopSellers::End() const { return dates_->End(); }
void TfrmTopSellers::SetDates(const QDate &start, const QDate &end) { dates_->Set(start, end); }

void TfrmTopSellers::rgReportTypeClick()
{
    if (Customers()) {
        rptAllLbClass->hide();
        chbgrOptions->hide();
        // A later switch back to products starts unfiltered.
        chbgrOptions->CheckBox(0)->setChecked(false);
        // The class list is hidden for customers but DataOK still tests it; with everything
        // checked it cannot keep the buttons disabled.
        rptAllLbClass->SetAllChecked(true);
        rgSortby->SetItems({LoadZarnResString(17011), LoadZarnResString(17012)});
    } else {
        rptAllLbClass->show();
        chbgrOptions->show();
        // The second caption names the amount being ranked, so it differs between the reports by
        // value and by quantity.
        rgSortby->SetItems({LoadZarnResString(17008), LoadZarnResString(ByQuantity() ? 17010 : 17009)});
    }
    // A change of type goes back to sorting by name. The handler is then called directly, so sort
    // direction and buttons are brought up to date whether or not setting the index raises a
    // click.
    rgSortby->SetItemIndex(0);
    rgSortbyClick();
    adjustSize();
}

void TfrmTopSellers::rgSortbyClick()
{
    // Amounts start with the largest and names with the first letter. This is only a preset: the
    // direction can still be changed afterwards, as its radio group has no handler here.
    rgAscDesc->SetItemIndex(SortByAmount() ? 1 : 0);
    DataOK();
}

void TfrmTopSellers::DataOK()
{
    const bool ok = (rptAllLbClass->GetAllChecked() || rptAllLbClass->GetCount() > 0) && Start().isValid() && End().isValid();
    bbnOK->setEnabled(ok);
    // MakeGraph takes the first ten entries of the sorted list. Sorted by name these would be the
    // first ten of the alphabet, not a top or bottom ten, so the graph needs sorting by amount.
    bbnShowGraph->setEnabled(ok && SortByAmount());
}

void TfrmTopSellers::CheckDates() const { dates_->Check(); }

void TfrmTopSellers::bbnOKClick()
{
    // If the check throws, accept is not reached and the dialog stays open; the guarded click
    // handler receives the exception.
    CheckDates();
    accept();
}

// Reads single invoice lines and totals them on two levels, family and colour. A line of 10 in red
// and one of 5 in blue under the same sort key give a family of 15 with colours of 10 and 5.
std::vector<TSellerTotals> TfrmTopSellers::Families() const
{
    QStringList sql{s("SELECT D.ITEM, D.EXTEND, D.QTYSHIP, O.\"DATE\", I.SORTKEY, I.SORTCOLOUR"),
                    s("FROM (OEDET D INNER JOIN OE O ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)) INNER JOIN ITEM I ON D.ITEM = I.ITEM"),
                    s("WHERE O.TYPE = 'I'"), s("AND O.\"DATE\" BETWEEN :S AND :E")};
    db::Params params{{s("S"), Start()}, {s("E"), End()}};
    // With everything checked the condition is left out altogether. Otherwise DataOK keeps the
    // buttons disabled until at least one class is listed, so the IN list they lead to is not
    // empty.
    if (!rptAllLbClass->GetAllChecked()) {
        QStringList keys;
        for (int i = 0; i < rptAllLbClass->GetCount(); ++i)
            keys << rptAllLbClass->GetKeyValue(i);
        sql << s("AND I.CLASS IN (") + analysis::BoundList(keys, s("C"), params) + QLatin1Char(')');
    }
    if (chbgrOptions->CheckBox(0)->isChecked())
        sql << s("AND I.TYPE <> ") + ITToString(itLabour);
    // Posted and unposted invoices alike; families and colours found by key.
    std::vector<TSellerTotals> families;
    QHash<QString, size_t> index;
    // Runs parallel to families: the entry at a position indexes the colours of the family at that
    // position. This holds only until the sort below, after which neither index is used.
    std::vector<QHash<QString, size_t>> colourIndex;
    db::Query q(dmSys()->MainCon(), sql.join(QLatin1Char('\n')));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    for (q.open(); !q.eof(); q.next()) {
        const db::Money value = q[s("EXTEND")].asMoney();
        const double qty = q[s("QTYSHIP")].asFloat();
        const QDate date = q[s("DATE")].asDate();
        // A size that has grown after the lookup shows that a family was added, and its colour
        // index must be added before the colour lookup needs it.
        const size_t before = families.size();
        // Keys are cut to 35 characters, the width of the family column, before the lookup.
        // Families that differ only after that point are therefore totalled as one.
        TSellerTotals &family = totalsOf(families, index, q[s("SORTKEY")].asString().left(35));
        if (families.size() > before)
            colourIndex.emplace_back();
        addTo(family, value, qty, date);
        // The reference to the family stays valid here, because this lookup can lengthen only the
        // family's own colour list and not the list of families.
        addTo(totalsOf(family.Colours, colourIndex[index.value(family.Name)], q[s("SORTCOLOUR")].asString().left(35)), value,
              qty, date);
    }
    // Read once before sorting, so that families and their colours are compared by the same rule
    // throughout.
    const bool byName = !SortByAmount(), byQty = ByQuantity(), descending = Descending();
    // Stable: equal entries keep the order in which they first appeared.
    const auto before = [=](const TSellerTotals &a, const TSellerTotals &b) {
        int c;
        if (byName)
            c = QString::compare(a.Name, b.Name, Qt::CaseSensitive);
        else if (byQty)
            c = a.Quantity < b.Quantity ? -1 : a.Quantity > b.Quantity ? 1 : 0;
        else
            c = a.Value < b.Value ? -1 : a.Value > b.Value ? 1 : 0;
        // Both directions compare strictly, so equal entries yield false either way, as
        // stable_sort requires. With quantities 5 and 3, c is 1: true when descending, which puts
        // the 5 first.
        return descending ? c > 0 : c < 0;
    };
    std::stable_sort(families.begin(), families.end(), before);
    for (TSellerTotals &f : families)
        std::stable_sort(f.Colours.begin(), f.Colours.end(), before);
    return families;
}

// Counts posted invoices only, unlike Families, and adds up document subtotals instead of lines.
// The class and labour choices play no part here. DESC applies to the first sort column only, so
// customers who tie stay in ascending order of ID.
std::vector<TTopCustomer> TfrmTopSellers::TopCustomers() const
{
    // One line per customer: two customers of the same surname stay apart.
    db::Query q(dmSys()->MainCon(),
                s("SELECT C.ID, C.COMPANY, MAX(O.\"DATE\") LASTIDATE, SUM(O.SUBTOTAL) SPEND\n"
                  "FROM OE O INNER JOIN CUST C ON (O.ID = C.ID)\n"
                  "WHERE O.TYPE = 'I' AND O.POSTED = TRUE AND O.\"DATE\" BETWEEN :S AND :E\n"
                  "GROUP BY C.ID, C.COMPANY ORDER BY ") +
                    (SortByAmount() ? s("SPEND") : s("C.COMPANY")) + (Descending() ? s(" DESC") : QString()) + s(", C.ID"));
    q.setParam(s("S"), Start());
    q.setParam(s("E"), End());
    std::vector<TTopCustomer> out;
    for (q.open(); !q.eof(); q.next())
        out.push_back({q[s("ID")].asString(), q[s("COMPANY")].asString(), q[s("LASTIDATE")].asDate(), q[s("SPEND")].asMoney()});
    return out;
}

// Builds the window without showing it. An empty result throws, so the caller never gets a chart
// without slices, and the unique_ptr frees the unfinished window on the way out.
std::unique_ptr<TfrmTopSellersGraph> TfrmTopSellers::MakeGraph() const
{
    CheckDates();
    auto graph = std::make_unique<TfrmTopSellersGraph>(const_cast<TfrmTopSellers *>(this));
    // The row is the report type and the column the direction. Ascending order puts the smallest
    // amounts first, so of twenty items the ten lowest are drawn and the title says "Bottom".
    const char *titles[3][2] = {{"Bottom 10 Items by Value.", "Top 10 Items by Value."},
                                {"Bottom 10 Items by Quantity.", "Top 10 Items by Quantity."},
                                {"Bottom 10 Customers by Value.", "Top 10 Customers by Value."}};
    const auto colour = [] {
        auto *r = QRandomGenerator::global();
        // The upper bound is exclusive, so the parts run from 0 to 254. Colours are drawn anew for
        // each slice and may come out alike.
        return QColor(int(r->bounded(255)), int(r->bounded(255)), int(r->bounded(255)));
    };
    PleaseWait(LoadZarnResString(5000));
    try {
        if (Customers()) {
            const std::vector<TTopCustomer> customers = TopCustomers();
            if (customers.empty())
                throw EZarnException(6002);
            // Fewer than ten customers simply give fewer slices.
            for (size_t i = 0; i < customers.size() && i < 10; ++i)
                graph->AddSlice(customers[i].Company.trimmed(), colour(), customers[i].Spend.toDouble());
        } else {
            const std::vector<TSellerTotals> families = Families();
            if (families.empty())
                throw EZarnException(6002);
            for (size_t i = 0; i < families.size() && i < 10; ++i)
                graph->AddSlice(families[i].Name.trimmed(), colour(),
                                ByQuantity() ? families[i].Quantity : families[i].Value.toDouble());
        }
    } catch (...) {
        // The wait message has to be ended on this path too, before the exception travels on to
        // the click handler.
        PleaseWaitEnd();
        throw;
    }
    PleaseWaitEnd();
    graph->SetTitle(QLatin1String(titles[rgReportType->ItemIndex()][Descending() ? 1 : 0]));
    return graph;
}

void TfrmTopSellers::bbnShowGraphClick()
{
    // If this throws, no window is opened.
    std::unique_ptr<TfrmTopSellersGraph> graph = MakeGraph();
    ui::prompter().runModal(*graph);
}

// ---- the report ------------------------------------------------------------------

TTopSellersReport::TTopSellersReport()
{
    Title = s("Top Sellers Report");
    auto dialog = std::make_unique<TfrmTopSellers>(ui::dialogOwner());
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
    // Uses the dialog's start type, products. A later change of type takes effect only through
    // another call.
    SetWidthForType();
}

void TTopSellersReport::SetWidthForType()
{
    // The product columns add up to 86 characters and the customer columns to 59.
    ReportWidth = CalcWidth(dialog_->Customers() ? customerWidths() : productWidths());
}

void TTopSellersReport::Header()
{
    // The base class header comes first and the column headings go below it. The test on the
    // report type must match the one in MakeReport, or headings and rows would use different
    // columns.
    TKvoReport::Header();
    if (dialog_->Customers()) {
        AddColsFixedWidths(customerWidths(), customerAligns(), {s("Customer"), s("Last Invoice"), s("Total Spent")}, true);
        AddSeparators(customerWidths(), s("==="));
    } else {
        AddColsFixedWidths(productWidths(), productAligns(),
                           {s("Family"), s("Colour"), s("Value"), s("Quantity"), s("Last Invoice")}, true);
        AddSeparators(productWidths(), s("====="));
    }
}

bool TTopSellersReport::MakeReport()
{
    // Formats are fetched once and used for all rows; the quantity helper keeps a reference to its
    // format, which lives until this method returns.
    const QString price = dmSys()->GetPriceDisplayFormat();
    const QString qtyFormat = dmSys()->GetQtyDisplayFormat();
    const auto qty = [&qtyFormat](double q) { return db::formatValue(db::FieldType::Double, q, qtyFormat); };
    // Qt turns a null date into an empty text, so a row without a date gets a blank column.
    const auto date = [](const QDate &d) { return d.toString(db::shortDateFormat()); };
    analysis::GuardedBody(
        [&] {
            if (dialog_->Customers()) {
                const std::vector<TTopCustomer> customers = dialog_->TopCustomers();
                PleaseWait(LoadZarnResString(5001));
                for (const TTopCustomer &c : customers)
                    AddColsFixedWidths(customerWidths(), customerAligns(),
                                       {c.Company.trimmed(), date(c.Last), signedMoney(c.Spend, s("$ "), price)});
            } else {
                const std::vector<TSellerTotals> families = dialog_->Families();
                PleaseWait(LoadZarnResString(5001));
                for (const TSellerTotals &f : families) {
                    // The family name stands on a line of its own. Its colours follow with the
                    // first column left blank, then the total line and an empty line.
                    AddColsFixedWidths(productWidths(), productAligns(), {f.Name.trimmed(), QString(), QString(), QString(), QString()});
                    for (const TSellerTotals &c : f.Colours)
                        AddColsFixedWidths(productWidths(), productAligns(),
                                           {QString(), c.Name.trimmed(), signedMoney(c.Value, QString(), price), qty(c.Quantity),
                                            date(c.Last)});
                    AddSeparators(productWidths(), s("  ---"));
                    // The figures come from the family's own totals, which Families added up line
                    // by line together with the colours, and are not summed again from the printed
                    // rows.
                    AddColsFixedWidths(productWidths(), productAligns(),
                                       {s("Total"), QString(), signedMoney(f.Value, QString(), price), qty(f.Quantity), date(f.Last)});
                    AddLine(QString());
                }
            }
        },
        [this] { FillOut(); });
    return true;
}

void ShowTopSellersReport()
{
    TTopSellersReport report;
    // Cancelling returns before any query is run.
    if (ui::prompter().runModal(*report.Dialog()) != QDialog::Accepted)
        return;
    // The constructor measured the width for the start type, and the user may have switched to
    // customers since, so it is set again before printing.
    report.SetWidthForType();
    report.RunReportB();
}

} // namespace zarn::oe
