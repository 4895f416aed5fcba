/*
 * Builds a report and a pie chart of document totals per place, either suburb or area, and per
 * salesperson. One form class and one report class serve both variants, with a constant kind
 * supplying the names, texts and columns. The form turns its controls into SQL through a single
 * statement builder, which the report and the chart share. OK checks the dates and closes the
 * dialog, after which the report reads its rows through the form it still holds; the chart is
 * drawn inside the dialog instead. The report finds its groups by comparing neighbouring rows, so
 * the sort order of the SQL and the grouping in the report must stay in step.
 */
#include "zarn/cm/PlaceSales.h"
#include "zarn/cm/ContactReportKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartFace.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/charts/ChartPrint.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

// The values are positional, so a new field must be added at the same place in both kinds. Table
// and column names among them go into SQL text as they stand, because SQL cannot bind an
// identifier, so they must remain program constants. Keys picked from the SUBURB table are
// compared with the customer's CITY.
const TPlaceReportKind kSalesBySuburb{"frmSalesBySuburb", "Sales By Suburb", "Sales by Suburb", "CITY", "rptSuburb",
                                      "SUBURB", "SUBURB", 96, 364, 3200, "Suburb : ", "Suburb / City", true};
// Here the pick key and the customer column are both ZIP, although the texts speak of an area.
const TPlaceReportKind kSalesByArea{"frmSalesByArea", "Sales By Area", "Sales by Area", "ZIP", "rptArea",
                                    "AREA", "ZIP", 97, 366, 3041, "Area : ", "Area", false};

// Trimming is used only for the test, so a value with content comes back with its blanks intact.
// Salesperson names pass through here too.
QString PlaceText(const QString &value)
{
    return value.trimmed().isEmpty() ? QStringLiteral("(Unknown)") : value;
}

namespace {

QString ps(const char *text)
{
    return QString::fromLatin1(text);
}

// Picked keys as bound values of an IN list.
QString inList(const QString &column, const QString &prefix, const reportcontrols::TKvoADSRptAllListBox &box,
               db::Params &params)
{
    QStringList names;
    // Two picks with the prefix SP give "AND O.SALESMAN IN (:SP0, :SP1)" and put SP0 and SP1 into
    // params. Each list in a statement needs its own prefix, or the second would overwrite the
    // values of the first. Callers test that something is picked, since no picks would leave an
    // empty IN list.
    for (int i = 0; i < box.GetCount(); ++i) {
        const QString name = QStringLiteral("%1%2").arg(prefix).arg(i);
        names << QLatin1Char(':') + name;
        params.insert(name, box.GetKeyValue(i));
    }
    return QStringLiteral("AND %1 IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

// The first item is selected at once, before any handler is attached, so nothing reacts to it
// during construction.
reportcontrols::TKvoRptRadioGroup *radio(QWidget *parent, const char *name, int caption, const char *label,
                                         const QStringList &items)
{
    auto *g = new reportcontrols::TKvoRptRadioGroup(parent);
    g->setObjectName(QLatin1String(name));
    g->setTitle(LoadZarnResString(caption));
    g->DisplayLabel = QLatin1String(label);
    g->SetItems(items);
    g->SetItemIndex(0);
    return g;
}

// A share in the quantity format, empty on a zero whole.
QString placeShare(double part, double whole)
{
    if (whole == 0)
        return {};
    // A part of 1 in a whole of 3 gives 33.33. A negative whole still gives a share: -50 of -200
    // is 25.
    return QtyText(RoundTo2DP(100.0 * part / whole));
}

// Running sums for a group, an entity or the whole report. Here rows counts detail lines, while
// qty adds up the document counts those lines carry, so one line with 7 documents adds 1 to rows
// and 7 to qty. Adding one Counter to another carries its line count along.
struct Counter {
    db::Money sales;
    qint64 qty = 0;
    int rows = 0;
    void add(const TPlaceRow &r)
    {
        sales += r.sales;
        qty += r.qty;
        ++rows;
    }
    void add(const Counter &c)
    {
        sales += c.sales;
        qty += c.qty;
        rows += c.rows;
    }
};

// Headings, details and totals all use these two arrays, and each passes five cells, so a new
// column means changing the arrays, those cell lists and the separator strings together.
const TWidths kPlaceWidths{35, 12, 12, 12, 12};
const TAligns kPlaceAligns{TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taRightJustify,
                      TAlignment::taRightJustify, TAlignment::taRightJustify};

} // namespace

// Builds the controls first, then attaches the handlers, and finally runs the state methods by
// hand so that the dialog opens consistent.
TfrmPlaceSales::TfrmPlaceSales(const TPlaceReportKind &kind, const db::ConnectionPtr &con, QWidget *parent)
    : TKvoRptForm(parent), kind_(kind), con_(con), multiAcct_(dmSys()->MultiAcct())
{
    setObjectName(QLatin1String(kind.formName));
    setWindowTitle(QLatin1String(kind.caption));
    auto *main = new QHBoxLayout(this);

    pnlParams = new QWidget(this);
    pnlParams->setObjectName(QStringLiteral("pnlParams"));
    auto *params = new QHBoxLayout(pnlParams);
    params->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    rptDates = NewContactDateRange(pnlParams, "rptDates");
    // The date control must exist before this line dereferences it. START and END are the
    // parameter names that statement() fills from the same object.
    dates_ = std::make_unique<TContactRptDates>(con_, *rptDates, QStringLiteral("START"), QStringLiteral("END"));
    // The items stay empty here because docTypeClicked() fills them to suit the document type.
    rptDateType = radio(pnlParams, "rptDateType", 5274, "Date Type", {});
    // The order of the items is a contract: statement() uses the index to pick the set of document
    // types, and docTypeClicked() treats index 0 specially.
    rptDocType = radio(pnlParams, "rptDocType", 5275, "Document Type",
                       {LoadZarnResString(5282), LoadZarnResString(5283), LoadZarnResString(5284)});
    // Index 1 selects posted documents and index 2 unposted ones, while index 0 adds no condition.
    rptPosted = radio(pnlParams, "rptPosted", 5276, "Posted Status",
                      {LoadZarnResString(5277), LoadZarnResString(5278), LoadZarnResString(5279)});
    rptOps = new reportcontrols::TKvoRptCheckGroup(pnlParams);
    rptOps->setObjectName(QStringLiteral("rptOps"));
    rptOps->setTitle(LoadZarnResString(5280));
    rptOps->DisplayLabel = QStringLiteral("Options");
    rptOps->SetItems({LoadZarnResString(5281)});
    rptEntity = NewEntityChoice(pnlParams, con_, multiAcct_);

    // Gives the salesperson and place lists the same set-up, leaving only the SQL and the fields
    // to the caller.
    auto list = [this](const char *name, int caption, int allCaption) {
        auto *box = new reportcontrols::TKvoADSRptAllListBox(pnlParams);
        box->setObjectName(QLatin1String(name));
        box->setTitle(LoadZarnResString(caption));
        box->DisplayLabel = LoadZarnResString(caption);
        box->SetAllCaption(LoadZarnResString(allCaption));
        box->PickCaption = LoadZarnResString(allCaption);
        box->SetADSConnection(con_);
        reportcontrols::SetPickTexts(*box);
        box->DisplayDescOnly = true;
        // Both action buttons depend on the picks in the two lists, so each change has to check
        // them again.
        box->OnChange = [this](QObject *) { setOK(); };
        return box;
    };
    rptSalesPerson = list("rptSalesPerson", 344, 59);
    // The NULL test is needed because NULL = FALSE is not true in SQL, and salespeople without the
    // flag would drop off the list. The condition limits only what can be picked: with all
    // salespeople chosen, sales of discontinued ones are still reported.
    rptSalesPerson->SetSQL({ps("SELECT SALESMAN, DEPARTMENT"), ps("FROM SALESMEN"),
                            ps("WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))")});
    rptSalesPerson->SetKeyField(ps("SALESMAN"));
    rptSalesPerson->SetDescField(ps("SALESMAN"));
    // Both fields are offered for searching as well as for sorting.
    for (const auto &[field, text] : {std::pair{"SALESMAN", 3025}, std::pair{"DEPARTMENT", 3019}}) {
        rptSalesPerson->FindByFields.Add(QLatin1String(field), LoadZarnResString(text));
        rptSalesPerson->OrderByFields.Add(QLatin1String(field), LoadZarnResString(text));
    }
    rptSalesPerson->DisplayFields.Add(ps("SALESMAN"), LoadZarnResString(3082));
    rptSalesPerson->DisplayFields.Add(ps("DEPARTMENT"), LoadZarnResString(3019));
    rptPlace = list(kind.listName, kind.captionText, kind.allText);
    rptPlace->SetSQL({QStringLiteral("SELECT * FROM %1").arg(QLatin1String(kind.pickTable)), ps("WHERE 0=0")});
    rptPlace->SetKeyField(QLatin1String(kind.pickKey));
    rptPlace->SetDescField(QLatin1String(kind.pickKey));
    rptPlace->FindByFields.Add(QLatin1String(kind.pickKey), LoadZarnResString(kind.fieldText));
    rptPlace->OrderByFields.Add(QLatin1String(kind.pickKey), LoadZarnResString(kind.fieldText));
    rptPlace->DisplayFields.Add(QLatin1String(kind.pickKey), LoadZarnResString(kind.fieldText));
    rptSalesPerson->Loaded();
    rptPlace->Loaded();
    // Index 1 means salesperson first; OrderByPlace() relies on this order.
    rptOrder = radio(pnlParams, "rptOrder", 5035, "Ordered By", {LoadZarnResString(kind.captionText), LoadZarnResString(344)});

    // The element type is spelled out because the controls have different pointer types, from
    // which the compiler could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{rptDates, rptDateType, rptDocType, rptPosted, rptOps})
        left->addWidget(w);
    left->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{rptEntity, rptSalesPerson, rptPlace, rptOrder})
        right->addWidget(w);
    right->addStretch();
    params->addLayout(left);
    params->addLayout(right);

    auto *buttonPanel = new QWidget(pnlParams);
    auto *buttons = new QVBoxLayout(buttonPanel);
    bbnOK = ContactRptButton(buttonPanel, 2000, "bbnOK");
    bbnCancel = ContactRptButton(buttonPanel, 2001, "bbnCancel");
    bbnPick = ContactRptButton(buttonPanel, 2002, "bbnPick");
    bbnGraph = ContactRptButton(buttonPanel, 2092, "bbnGraph");
    bbnHelp = ContactRptButton(buttonPanel, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnGraph, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    params->addWidget(buttonPanel);

    pnlGraph = new QWidget(this);
    pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
    auto *graph = new QHBoxLayout(pnlGraph);
    auto *graphLeft = new QVBoxLayout;
    gbGraph = new QGroupBox(pnlGraph);
    auto *graphBox = new QVBoxLayout(gbGraph);
    dbcSalesGraph = new charts::TChartWidget(gbGraph);
    dbcSalesGraph->setObjectName(QStringLiteral("dbcSalesGraph"));
    dbcSalesGraph->setTitle(QLatin1String(kind.caption));
    // The order of the two addSeries calls fixes the indexes that GraphClick() uses, 0 for sales
    // and 1 for quantity. The options panel is also given the addresses of both series.
    charts::TChartSeries &salesSeries = dbcSalesGraph->addSeries(charts::TChartKind::Pie, QStringLiteral("Sales"));
    salesSeries.setValueFormat(dmSys()->GetPriceDisplayFormat());
    charts::TChartSeries &qtySeries = dbcSalesGraph->addSeries(charts::TChartKind::Pie, QStringLiteral("Quantity"));
    graphBox->addWidget(dbcSalesGraph, 1);
    charts::TChartOptionChoices choices;
    choices.type = false;
    choices.firstMark = 4; // "Label && Percent"
    choices.show = {{QStringLiteral("Sales"), &salesSeries}, {QStringLiteral("Quantity"), &qtySeries}};
    rgOptions = new charts::TChartOptionsPanel(*dbcSalesGraph, choices, pnlGraph);
    rgOptions->setObjectName(QStringLiteral("rgOptions"));
    graphLeft->addWidget(gbGraph, 1);
    graphLeft->addWidget(rgOptions);
    auto *graphButtons = new QVBoxLayout;
    bbnGraphOK = ContactRptButton(pnlGraph, 2000, "bbnGraphOK");
    bbnPrint = ContactRptButton(pnlGraph, 2009, "bbnPrint");
    graphButtons->addWidget(bbnGraphOK);
    graphButtons->addWidget(bbnPrint);
    graphButtons->addStretch();
    graph->addLayout(graphLeft, 1);
    graph->addLayout(graphButtons);
    // Hidden before the size is fixed below, because a Qt layout leaves hidden widgets out of its
    // size hint. Otherwise the parameter page would reserve room for the chart as well.
    pnlGraph->hide();

    main->addWidget(pnlParams);
    main->addWidget(pnlGraph, 1);

    dates_->AttachPick(bbnPick);
    // The lists open their pick from Pick too, while they have the focus.
    auto focused = std::make_shared<QPointer<reportcontrols::TKvoADSRptAllListBox>>();
    for (auto *box : {rptSalesPerson, rptPlace}) {
        // The handlers share one record of the focused list. They hold it by shared pointer, so it
        // outlives this constructor, and the QPointer inside turns null if the list is destroyed.
        box->OnEnablePick = [this, focused, box](QObject *) {
            *focused = box;
            bbnPick->setEnabled(true);
        };
        box->OnDisablePick = [this, focused](QObject *) {
            *focused = nullptr;
            bbnPick->setEnabled(false);
        };
    }
    // The Pick button is also attached to the dates, so this handler does nothing unless one of
    // the lists has the focus.
    connect(bbnPick, &QPushButton::clicked, this, [focused] {
        if (*focused)
            (*focused)->CallPick();
    });
    rptDocType->OnClick = [this](QObject *) { docTypeClicked(); };
    rptPosted->OnClick = [this](QObject *) { postedClicked(); };
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { OKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // GraphClick() throws when there is nothing to draw, and Qt does not support exceptions
    // leaving a slot, so the work runs inside runGuarded.
    connect(bbnGraph, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { GraphClick(); }); });
    // Leaving the chart rejects the dialog. Only OKClick() accepts it, so acceptance means that
    // the dates have been checked.
    connect(bbnGraphOK, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPrint, &QPushButton::clicked, this, [this] {
        charts::PrintChart(*dbcSalesGraph, {false, QLatin1String(kind_.caption)});
    });
    // The radio groups got their first index before the handlers were attached, so the dependent
    // state has to be set once by hand. This call also fills the date types.
    docTypeClicked();
    setOK();
    setFixedSize(sizeHint());
    CenterFormOnScreen(this);
}

// Defined here, where TContactRptDates is a complete type, as the unique_ptr in dates_ requires
// for deleting it.
TfrmPlaceSales::~TfrmPlaceSales() = default;

// Rebuilds the choices that depend on the document type. Index 0 offers three dates and a posted
// status, the other types two dates and no status.
void TfrmPlaceSales::docTypeClicked()
{
    const bool invoices = rptDocType->ItemIndex() == 0;
    QStringList types = {LoadZarnResString(5271), LoadZarnResString(5272)};
    if (invoices)
        types << LoadZarnResString(5273);
    rptDateType->SetItems(types);
    // An earlier index of 2 may no longer exist in a list of two, so the choice starts again at
    // the first date.
    rptDateType->SetItemIndex(0);
    // The reset matters more than the disabling: statement() reads the index without asking
    // whether the group is enabled, so a stale value would go on filtering quotes or orders by
    // posted status.
    rptPosted->SetItemIndex(0);
    rptPosted->setEnabled(invoices);
    // Called directly, so the options follow the reset whether or not setting an index raises
    // OnClick.
    postedClicked();
}

void TfrmPlaceSales::postedClicked()
{
    // The option is read only for unposted documents, so it is shown only with that choice.
    rptOps->setVisible(rptPosted->ItemIndex() == 2);
}

void TfrmPlaceSales::setOK()
{
    // A list must be set to all or hold at least one pick. The check carries weight, because
    // statement() adds no condition for a list with neither, and the result would silently cover
    // everything.
    const bool ok = (rptSalesPerson->GetAllChecked() || rptSalesPerson->GetCount() > 0)
        && (rptPlace->GetAllChecked() || rptPlace->GetCount() > 0);
    bbnOK->setEnabled(ok);
    bbnGraph->setEnabled(ok);
}

bool TfrmPlaceSales::EntityBreakdown() const
{
    // With a single entity chosen the rows are filtered by it instead, and entity headings and
    // totals are left out.
    return multiAcct_ && rptEntity->GetAllChecked();
}

bool TfrmPlaceSales::OrderByPlace() const
{
    // Testing against 1 makes an unset index count as ordering by place.
    return rptOrder->ItemIndex() != 1;
}

QString TfrmPlaceSales::EntityText(const QString &key) const
{
    // DESC is quoted because it is an SQL keyword. No ENTITY row or a NULL description gives
    // "(Unknown)", but an empty description is returned as it is. Each call runs a query, and the
    // report makes two per entity, one for the heading and one for the total.
    const QVariant desc = con_->scalar(QStringLiteral("SELECT \"DESC\" FROM ENTITY WHERE ENTITY = :E"), {{"E", key}});
    return desc.isValid() && !desc.isNull() ? desc.toString() : QStringLiteral("(Unknown)");
}

// Returns the SQL as lines and adds the matching values to params, so the caller must bind them to
// the query built from the same call. The chart gets one row per place; the report gets one per
// place and salesperson, and per entity in a breakdown.
QStringList TfrmPlaceSales::statement(bool graph, db::Params &params) const
{
    const QString column = QStringLiteral("C.") + QLatin1String(kind_.column);
    // Blank and missing places and salespeople are one "(Unknown)" group.
    const QString place = QStringLiteral("COALESCE(%1, '')").arg(column);
    const QString salesman = QStringLiteral("COALESCE(O.SALESMAN, '')");
    // The chart is never split by entity, as one place would then appear as several slices.
    const bool breakdown = !graph && EntityBreakdown();
    QStringList sql;
    // COUNT skips NULLs, so the quantity is the number of documents that have a subtotal, not a
    // number of goods sold.
    if (graph)
        sql << QStringLiteral("SELECT %1 PLACE, SUM(O.SUBTOTAL) SALES, COUNT(O.SUBTOTAL) QTY").arg(place);
    else
        sql << QStringLiteral("SELECT %1 SALESMAN, %2 PLACE%3, SUM(O.SUBTOTAL) SALES, COUNT(O.SUBTOTAL) QTY")
                   .arg(salesman, place, breakdown ? QStringLiteral(", COALESCE(O.ENTITY, '') ENTITY") : QString());
    // The inner join drops documents whose customer has no CUST row, so they appear in no total.
    sql << ps("FROM OE O INNER JOIN CUST C ON O.ID = C.ID");
    // DATE is quoted because it is a reserved word. An index other than 1 or 2, including none
    // selected, falls back to the document date.
    const QString dateColumn = rptDateType->ItemIndex() == 1 ? ps("O.LAYDATE")
        : rptDateType->ItemIndex() == 2                      ? ps("O.REQDDATE")
                                                             : ps("O.\"DATE\"");
    // BETWEEN includes both end dates.
    sql << QStringLiteral("WHERE %1 BETWEEN :START AND :END").arg(dateColumn);
    params.insert(QStringLiteral("START"), dates_->Start());
    params.insert(QStringLiteral("END"), dates_->End());
    // In the chart query of a kind with this flag, a type stored with surrounding blanks still
    // matches the list below.
    const QString type = graph && kind_.trimTypeInGraph ? ps("TRIM(O.TYPE)") : ps("O.TYPE");
    const char *types[] = {"('I','C')", "('Q','M')", "('O')"};
    // The bound keeps an unset index of -1 from reading outside the array; it becomes 0 and
    // selects ('I','C').
    sql << QStringLiteral("AND %1 IN %2").arg(type, QLatin1String(types[qBound(0, rptDocType->ItemIndex(), 2)]));
    if (rptPosted->ItemIndex() == 1)
        sql << ps("AND O.POSTED = TRUE");
    else if (rptPosted->ItemIndex() == 2) {
        sql << ps("AND O.POSTED = FALSE");
        // The box chooses between two separate sets: ticked gives only complete documents, cleared
        // only incomplete ones.
        sql << (rptOps->CheckBox(0)->isChecked() ? ps("AND O.COMPLETE = TRUE") : ps("AND O.COMPLETE = FALSE"));
    }
    // The picks are compared with the bare column, so a NULL salesperson is grouped under
    // "(Unknown)" when all are chosen but matches no pick.
    if (!rptSalesPerson->GetAllChecked() && rptSalesPerson->GetCount() > 0)
        sql << inList(ps("O.SALESMAN"), ps("SP"), *rptSalesPerson, params);
    if (!rptPlace->GetAllChecked() && rptPlace->GetCount() > 0)
        sql << inList(column, ps("PL"), *rptPlace, params);
    if (multiAcct_ && !rptEntity->GetAllChecked()) {
        sql << ps("AND O.ENTITY = :ENTITY");
        params.insert(QStringLiteral("ENTITY"), rptEntity->GetKey());
    }
    // Carries its own trailing comma, so that it can stand before the other keys or vanish without
    // leaving a gap.
    const QString entity = breakdown ? ps("COALESCE(O.ENTITY, ''), ") : QString();
    if (graph) {
        sql << QStringLiteral("GROUP BY %1").arg(place) << QStringLiteral("ORDER BY %1").arg(place);
    } else {
        sql << QStringLiteral("GROUP BY %1%2, %3").arg(entity, place, salesman);
        // MakeReport() needs equal keys to be adjacent: entity first, then the key it groups by,
        // then the detail. If the last two were swapped here alone, a place would open a new group
        // each time it came up again under another salesperson.
        sql << (OrderByPlace() ? QStringLiteral("ORDER BY %1%2, %3").arg(entity, place, salesman)
                               : QStringLiteral("ORDER BY %1%2, %3").arg(entity, salesman, place));
    }
    return sql;
}

// Reads the rows for the report in printing order, using the settings the controls hold at the
// time of the call.
std::vector<TPlaceRow> TfrmPlaceSales::ReportRows() const
{
    db::Params params;
    // Building the SQL also fills params, so the values are ready for the binding on the next
    // line.
    db::Query q(con_, statement(false, params).join(QLatin1Char('\n')));
    BindContactParams(q, params);
    std::vector<TPlaceRow> rows;
    const bool breakdown = EntityBreakdown();
    for (q.open(); !q.eof(); q.next()) {
        TPlaceRow row;
        row.salesman = q[QStringLiteral("SALESMAN")].asString();
        row.place = q[QStringLiteral("PLACE")].asString();
        // The ENTITY column is selected only in a breakdown, under the same condition as in
        // statement().
        if (breakdown)
            row.entity = q[QStringLiteral("ENTITY")].asString();
        row.sales = q[QStringLiteral("SALES")].asMoney();
        row.qty = q[QStringLiteral("QTY")].asLargeInt();
        rows.push_back(row);
    }
    return rows;
}

// Nothing is queried here. Rows are read later, when MakeReport() asks the form for them.
void TfrmPlaceSales::OKClick()
{
    dates_->Check();
    accept();
}

void TfrmPlaceSales::GraphClick()
{
    db::Params params;
    db::Query q(con_, statement(true, params).join(QLatin1Char('\n')));
    BindContactParams(q, params);
    q.open();
    // A first row without place, amount or count is treated like an empty result. The exception
    // comes before the series are cleared and the panels switched, so the user stays on the
    // parameters and can change them.
    if (q.eof()
        || (q[QStringLiteral("PLACE")].asString().trimmed().isEmpty() && q[QStringLiteral("SALES")].asMoney().isZero()
            && q[QStringLiteral("QTY")].asLargeInt() == 0))
        throw EZarnException(6002);
    charts::TChartSeries &sales = dbcSalesGraph->series(0);
    charts::TChartSeries &qty = dbcSalesGraph->series(1);
    sales.clear();
    qty.clear();
    // The same n picks the colour for both series, so a place looks alike in the sales and the
    // quantity pie.
    for (int n = 0; !q.eof(); q.next(), ++n) {
        const QColor colour = dbcSalesGraph->pointColour(n);
        const QString label = PlaceText(q[QStringLiteral("PLACE")].asString());
        sales.addPoint(label, q[QStringLiteral("SALES")].asMoney().toDouble(), colour);
        qty.addPoint(label, double(q[QStringLiteral("QTY")].asLargeInt()), colour);
    }
    // Sets the panel to Sales to agree with the series shown on the next line.
    rgOptions->showGroup()->setItemIndex(0);
    dbcSalesGraph->showSeries(sales);
    graphShown_ = true;
    ShowContactChart(this, pnlParams, pnlGraph, QSize(600, 400));
}

TPlaceSalesRpt::TPlaceSalesRpt(const TPlaceReportKind &kind, const db::ConnectionPtr &con, QWidget *parent) : kind_(kind)
{
    auto form = std::make_unique<TfrmPlaceSales>(kind, con, parent);
    // The typed pointer is taken before ownership moves to AdoptForm, because form is empty after
    // the move. The report needs it to reach the methods of the form.
    form_ = form.get();
    AdoptForm(std::move(form));
    Title = QLatin1String(kind.title);
    ReportWidth = CalcWidth(kPlaceWidths);
}

void TPlaceSalesRpt::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kPlaceWidths, kPlaceAligns,
                       {QLatin1String(kind_.firstHeading), ps("Sales (Ex)"), ps("% of Sales"), ps("Quantity"), ps("% of Qty.")},
                       true);
    // The string holds one character per column, here a rule under all five.
    AddSeparators(kPlaceWidths, ps("====="));
}

// Works in two passes, because each detail line shows its share of a group sum that is known only
// once the whole group has been read.
bool TPlaceSalesRpt::MakeReport()
{
    // The destructor ends the wait message on every way out, including the early return and the
    // exceptions.
    struct WaitEnd {
        ~WaitEnd() { PleaseWaitEnd(); }
    } waitEnd;
    try {
        PleaseWait(LoadZarnResString(5000));
        const std::vector<TPlaceRow> rows = form_->ReportRows();
        // Having nothing to report is not an error: the page is finished and the method returns
        // true.
        if (rows.empty()
            || (rows.front().place.trimmed().isEmpty() && rows.front().sales.isZero() && rows.front().qty == 0
                && rows.front().salesman.trimmed().isEmpty())) {
            FillOut();
            return true;
        }
        const bool breakdown = form_->EntityBreakdown();
        const bool byPlace = form_->OrderByPlace();
        // These two swap roles with the chosen order, so the code below never has to ask which key
        // comes first.
        auto groupOf = [&](const TPlaceRow &r) { return byPlace ? r.place : r.salesman; };
        auto detailOf = [&](const TPlaceRow &r) { return byPlace ? r.salesman : r.place; };
        const size_t n = rows.size();
        // Testing for the last row first keeps rows[i + 1] inside the vector. Without a breakdown
        // only the last row ends an entity, so all rows form one.
        auto entityEnds = [&](size_t i) { return i + 1 == n || (breakdown && rows[i + 1].entity != rows[i].entity); };
        // An entity's end also ends its group, so the same place in two neighbouring entities
        // stays two groups. It also covers the last row, which makes the following look ahead
        // valid.
        auto groupEnds = [&](size_t i) { return entityEnds(i) || groupOf(rows[i + 1]) != groupOf(rows[i]); };

        // First pass: the sums of every group and entity, and of the whole.
        std::vector<Counter> groupSums, entitySums;
        Counter group, entity, overall;
        // Rows A 100, A 300 and B 600 give group sums of 400 and 600 and an overall of 1000. The
        // details then show 25, 75 and 100 percent of their groups, and the group totals 40 and 60
        // percent of the whole.
        for (size_t i = 0; i < n; ++i) {
            group.add(rows[i]);
            if (groupEnds(i)) {
                groupSums.push_back(group);
                entity.add(group);
                overall.add(group);
                group = {};
            }
            // Must follow the group step, so that the last group is already in the entity sum when
            // it is stored.
            if (entityEnds(i)) {
                entitySums.push_back(entity);
                entity = {};
            }
        }
        PleaseWait(LoadZarnResString(5001));
        const QString groupHeading = byPlace ? QLatin1String(kind_.groupHeading) : ps("Sales Person : ");
        // Positions in the stored sums. They move on under the same tests that stored the sums,
        // which keeps each total with its own rows.
        size_t g = 0, e = 0;
        // The base is the next level up, against which the shares of this total are measured.
        auto totals = [&](const QString &caption, const Counter &c, const Counter &base) {
            AddColsFixedWidths(kPlaceWidths, kPlaceAligns,
                               {caption, PriceText(c.sales), placeShare(c.sales.toDouble(), base.sales.toDouble()),
                                CountText(c.qty), placeShare(double(c.qty), double(base.qty))});
        };
        for (size_t i = 0; i < n; ++i) {
            const TPlaceRow &r = rows[i];
            const bool groupStarts = i == 0 || groupEnds(i - 1);
            // Pages are finished between entities, not before the first one.
            if (breakdown && (i == 0 || entityEnds(i - 1))) {
                if (i > 0)
                    FillOut();
                AddLine(QStringLiteral("Entity : ") + form_->EntityText(r.entity));
            }
            if (groupStarts) {
                AddLine(groupHeading + PlaceText(groupOf(r)));
                AddLine(QString());
            }
            const Counter &sum = groupSums[g];
            AddColsFixedWidths(kPlaceWidths, kPlaceAligns,
                               {PlaceText(detailOf(r)), PriceText(r.sales), placeShare(r.sales.toDouble(), sum.sales.toDouble()),
                                CountText(r.qty), placeShare(double(r.qty), double(sum.qty))});
            if (groupEnds(i)) {
                // The leading blank leaves the text column without a rule.
                AddSeparators(kPlaceWidths, ps(" ----"));
                // A group is measured against its entity in a breakdown, otherwise against the
                // whole report.
                totals(QStringLiteral("Total for : %1 (%2)").arg(PlaceText(groupOf(r))).arg(sum.rows), sum,
                       breakdown ? entitySums[e] : overall);
                AddLine(QString());
                ++g;
            }
            // Without a breakdown this line would only repeat the overall total.
            if (breakdown && entityEnds(i)) {
                AddSeparators(kPlaceWidths, ps(" ===="));
                totals(QStringLiteral("Entity Total : %1 (%2)").arg(form_->EntityText(r.entity)).arg(entitySums[e].rows),
                       entitySums[e], overall);
                ++e;
            }
        }
        AddSeparators(kPlaceWidths, ps(" ===="));
        // Measured against itself, so each share is 100, or empty when the sum is zero.
        totals(QStringLiteral("Over All Total : (%1)").arg(overall.rows), overall, overall);
        FillOut();
        return true;
    } catch (const EZarnException &) {
        // Caught first, so that a message number already chosen is kept. Other standard exceptions
        // are wrapped in message 6005 with their text, and both paths finish the page.
        FillOut();
        throw;
    } catch (const std::exception &ex) {
        FillOut();
        throw EZarnException(6005, {}, {QString::fromUtf8(ex.what())});
    }
}

namespace {

// The dialog has to run before the report, since its controls supply the settings. Both live in
// the local report object, which owns the form.
void runPlaceReport(const TPlaceReportKind &kind)
{
    TPlaceSalesRpt report(kind, dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(report.Dialog());
    report.RunReport();
}

} // namespace

void ShowSalesBySuburb()
{
    runPlaceReport(kSalesBySuburb);
}

void ShowSalesByArea()
{
    runPlaceReport(kSalesByArea);
}

} // namespace zarn::cm
