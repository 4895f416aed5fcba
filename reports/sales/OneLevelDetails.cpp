// The one-level sales detail reports: each document's lines with a
// document total, grouped by the department or the salesperson of the
// document. The lines of every document come in the run's one statement and
// are grouped here, so a long window costs one query, not one per document.
#include "zarn/reports/SalesLineReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>

namespace zarn::reports {

// Turns one row of the detail statement into quantity and amounts, or nothing when the row carries
// no line to report. The caller tests the result before it prints or sums, so a refused row leaves
// no trace in count or totals.
std::optional<TSalesDetailLine> ReadSalesDetailLine(db::Query &r, bool trueCosts)
{
    // LINENUMBER is the number as the line table holds it. That table is outer joined, so a
    // document without lines still comes as one row, with a null here.
    if (r[QStringLiteral("LINENUMBER")].isNull())
        return std::nullopt;
    // A kit line is left out. ITEMFOUND is null when the item's row is gone, and then there is no
    // type to test, so the line is kept.
    if (!r[QStringLiteral("ITEMFOUND")].isNull() && IsKit(r[QStringLiteral("ITEMTYPE")].asInteger()))
        return std::nullopt;
    const TDocType type = GetDocType(r[QStringLiteral("TYPE")].asString());
    // Invoices, orders and credit notes count what was shipped, the other types what was ordered.
    // An order for 10 with 4 shipped is therefore reported, and costed, for 4.
    const bool shipped = type == dtInvoice || type == dtOrder || type == dtCreditNote;
    TSalesDetailLine l;
    l.Qty = r[shipped ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")].asMoney();
    // The unit price is multiplied by the quantity only when the line has no stored extension: 4
    // at 2.50 then gives a Sell of 10.00.
    l.Price = r[QStringLiteral("PRICE")].asMoney();
    // Both costs are per unit. The flag picks the line's COST or its SALESCOST, and has no say in
    // whether a cost column is printed.
    l.UnitCost = r[trueCosts ? QStringLiteral("LINECOST") : QStringLiteral("LINESALESCOST")].asMoney();
    // The line's amount before tax as the document's sub-total and the
    // ledger take it: on a tax-inclusive document price times quantity
    // would miss the cents the inclusive price shown rounds to.
    l.Sell = r[QStringLiteral("LINEEXTEND")].isNull() ? RoundTo2DP(l.Price.multipliedBy(l.Qty.toDouble()))
                                                      : r[QStringLiteral("LINEEXTEND")].asMoney();
    // Rounded line by line, so that the totals are sums of the rounded amounts: 2 at 1.333 is
    // 2.666, taken as 2.67 here and in every total above it.
    l.Cost = RoundTo2DP(l.UnitCost.multipliedBy(l.Qty.toDouble()));
    return l;
}

using TDetailKind = TOneLevelDetailDialog::TKind;

// What one member of the details does differently.
struct TOneLevelDetailMember {
    TDetailKind kind;
    // The title goes to the report, the caption to the dialog's window and the last to the
    // dialog's object name.
    const char *title, *caption, *objectName;
    // The group's key column in the statement, its select alias and the
    // list's name.
    const char *keyColumn, *keyAlias, *listName;
    // Printed straight before the group's key, so the text must bring its own colon and blank.
    const char *heading;
    // The summary whose margin rule (and mask) the member shares.
    TOneLevelSummaryDialog::TKind marginOf;
    // Blank lines after the entity total and before the grand total.
    bool allBlanks;
    // Resource string numbers for the two order buttons. Statement() reads the second button as
    // order by number, so the pair must stay date first, number second.
    int orderItems[2];
};

namespace uOneLevelDetails {

using enum TAlignment;

// The table is static, so the reference handed out stays good for the dialogs and reports that
// keep or use it.
const TOneLevelDetailMember &member(TDetailKind kind)
{
    static const TOneLevelDetailMember members[] = {
        {TDetailKind::Department, "Department Detail Report", "Sales By Department", "frmSalesByDepartment",
         "S.DEPARTMENT", "DEPARTMENT", "rptDepartment", "Department : ", TOneLevelSummaryDialog::TKind::Department,
         false, {3002, 3021}},
        {TDetailKind::Salesperson, "Salesperson Detail Report", "Sales By Salesperson", "frmSalesBySalesperson",
         "O.SALESMAN", "SALESMAN", "rptSalesPerson", "Salesperson : ", TOneLevelSummaryDialog::TKind::Salesperson,
         true, {4, 26}},
    };
    // The kind's value is the index: entries must stand in the order of the enumerators, and a new
    // kind needs its entry at the matching place.
    return members[int(kind)];
}

// Layout of the printed columns. line() must deliver its cells in this order and number, and
// total() repeats the widths in condensed form, so the three change together.
TColumns columns(bool costs)
{
    TColumns c{{10, 5, 10, 15, 35, 9, 12, 12, 12, 10},
               {taRightJustify, taCenter, taCenter, taRightJustify, taLeftJustify, taRightJustify, taRightJustify,
                taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Date"), QStringLiteral("Item"),
                QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Price (excl)"),
                QStringLiteral("Cost (excl)"), QStringLiteral("Profit (excl)"), QStringLiteral("Margin (%)")},
               QStringLiteral("==========")};
    // The column is found by its heading, which must be spelled as in the list above. line() and
    // total() leave out their cost cell on the same flag.
    if (!costs)
        DropColumn(c, QStringLiteral("Cost (excl)"));
    return c;
}

// Sums for one level of the report. Count is the number of accepted lines, not of documents, at
// the group level too, since a document's whole count is added to its group.
struct TTotal {
    int Count = 0;
    db::Money Price, Cost, Profit;
    void Clear() { *this = {}; }
    void Add(const TTotal &o)
    {
        Count += o.Count;
        Price += o.Price;
        Cost += o.Cost;
        Profit += o.Profit;
    }
};

// Prints the details from rows that arrive sorted by entity, group and document. Amounts enter at
// the document level and move up one level each time a level closes.
class TRpt : public TUnitRpt {
public:
    TRpt(const TOneLevelDetailMember &m, bool costs)
        : TUnitRpt(QLatin1String(m.title), columns(costs)), m_(m), costs_(costs)
    {
    }

protected:
    // Walks the statement once and keeps the open document, group and entity in locals that the
    // lambdas below share by reference. Those locals live as long as the walk, which ends before
    // this method returns.
    bool MakeReport() override
    {
        auto &form = Dialog<TOneLevelDetailDialog>();
        // Two rights are at work: this one chooses which cost the amounts are made of, while
        // costs_ from the constructor decides whether the cost column appears.
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        qty_ = form.QtyFormat;
        db::Query &q = *form.qryAnalysis_;
        // The statement is built anew from the dialog's present choices on each run, then put on
        // the dialog's own query.
        form.Statement().ApplyTo(q);
        const QString keyColumn = QLatin1String(m_.keyAlias);
        TTotal doc, group, entity, grand;
        QString entityKey, entityDesc, groupKey, docKey;
        // The first flag means no row has been met yet. The second means the open document has not
        // printed a line yet, so its number, type and date are still due.
        bool first = true, firstLine = true;
        // Keeps the names of the open entity and group, because their totals are printed when the
        // query already stands on a later row or at its end.
        const auto take = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            groupKey = r[keyColumn].asString();
        };
        const auto openEntity = [&] {
            AddLine(QStringLiteral("Entity : ") + entityDesc);
            AddLine(QString());
        };
        const auto openGroup = [&] {
            AddLine(QLatin1String(m_.heading) + groupKey.trimmed());
            AddLine(QString());
        };
        // A document without accepted lines prints nothing and counts not.
        const auto closeDocument = [&] {
            // The count decides, not the amount, so a document whose lines cancel out to zero
            // still gets its total.
            if (doc.Count > 0) {
                total(QString(), doc, false);
                AddLine(QString());
                // The only place where amounts reach the group. It has to happen before the group
                // closes, or the group's total would lack its last document.
                group.Add(doc);
            }
            doc.Clear();
            firstLine = true;
        };
        // The shared closing routine works on this report's total type and prints through the
        // lambda, which gives it access to the private total().
        const auto closeGroup = [&](bool last, bool newEntity) {
            CloseOneLevelGroup(*this, group, entity, grand, multi, last, newEntity, m_.allBlanks, groupKey.trimmed(),
                               entityDesc, [this](const QString &label, const TTotal &t, bool g) { total(label, t, g); });
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                // Type and number together identify a document, as in the join to its lines. The
                // bar keeps the two apart: type A1 with number 2 and type A with number 12 do not
                // give the same key.
                const QString key =
                    r[QStringLiteral("TYPE")].asString() + QLatin1Char('|') + r[QStringLiteral("NUMBER")].asString();
                if (first || key != docKey) {
                    // The old document must be closed before the break below, which may close the
                    // group that document belongs to.
                    if (!first)
                        closeDocument();
                    docKey = key;
                    // Asked only at a new document, since entity and group come from the header
                    // and are the same on all lines of a document.
                    OneLevelBreak(*this, r, first, multi, keyColumn, entityKey, groupKey, entity, take, openEntity,
                                  openGroup, closeGroup);
                    first = false;
                }
                line(r, trueCosts, doc, firstLine);
                // Lets Qt handle waiting events between rows, so the window keeps painting during
                // a long run.
                QCoreApplication::processEvents();
            },
            [&] {
                // Without rows there is no open document or group, and no totals are printed.
                if (first)
                    return;
                // No further row comes to trigger the last breaks, so they are made here, the
                // document before its group.
                closeDocument();
                closeGroup(true, false);
            });
    }

private:
    void line(db::Query &r, bool trueCosts, TTotal &doc, bool &firstLine)
    {
        const std::optional<TSalesDetailLine> l = ReadSalesDetailLine(r, trueCosts);
        // Leaves before firstLine is touched. If a document starts with a kit line, its number,
        // type and date appear on the next line that is accepted.
        if (!l)
            return;
        QStringList texts;
        if (firstLine)
            texts << r[QStringLiteral("NUMBER")].asString().trimmed() << r[QStringLiteral("TYPE")].asString()
                  << FieldDate(r[QStringLiteral("DT")]);
        else
            texts << QString() << QString() << QString();
        firstLine = false;
        // The price column shows the amount of the whole line, not the unit price: 4 at 2.50
        // prints 10.00.
        texts << r[QStringLiteral("ITEM")].asString().trimmed() << r[QStringLiteral("LINEDESC")].asString().trimmed()
              << MoneyText(l->Qty, qty_) << MoneyText(l->Sell, price_);
        if (costs_)
            texts << MoneyText(l->Cost, price_);
        texts << MoneyText(l->Sell - l->Cost, price_) << OneLevelMarginText(m_.marginOf, l->Sell, l->Cost);
        Row(texts);
        doc.Count += 1;
        doc.Price += l->Sell;
        doc.Cost += l->Cost;
        doc.Profit += l->Sell - l->Cost;
    }

    // One routine for every total: a rule under the amounts, then the
    // label (with the count, unless there is none) and the amounts.
    void total(const QString &label, const TTotal &t, bool grand)
    {
        // The first width spans the columns up to Qty: 10 + 5 + 10 + 15 + 35 + 9 is 84, and five
        // gaps of one character make 89. A change in columns() must be followed here.
        const TWidths w = costs_ ? TWidths{89, 12, 12, 12, 10} : TWidths{89, 12, 12, 10};
        const QChar c = grand ? QLatin1Char('=') : QLatin1Char('-');
        // One sign per width, with a blank for the label's. With costs that is a blank and four
        // signs, without them a blank and three.
        AddSeparators(w, QLatin1Char(' ') + QString(int(w.size()) - 1, c));
        QStringList texts{label.isEmpty() ? QString() : QStringLiteral("%1 (%2)").arg(label).arg(t.Count),
                          MoneyText(t.Price, price_)};
        if (costs_)
            texts << MoneyText(t.Cost, price_);
        // The margin is worked out from the summed price and cost, not averaged over the lines.
        texts << MoneyText(t.Profit, price_) << OneLevelMarginText(m_.marginOf, t.Price, t.Cost);
        TAligns aligns{taLeftJustify};
        for (int i = 1; i < texts.size(); ++i)
            aligns.append(taRightJustify);
        AddColsFixedWidths(w, aligns, texts, false);
    }

    // Refers to an entry of the static table in member(), so it outlives the report.
    const TOneLevelDetailMember &m_;
    bool costs_;
    // Number masks, taken from the dialog at the start of MakeReport; line() and total() depend on
    // them.
    QString price_, qty_;
};

// Fills the list of settings that can be given defaults. The item names used here are those the
// dialog's constructor gives its controls.
void defaults(TDefaultList &defaults, TDetailKind kind)
{
    // Emptied first, so that a second call does not double the items.
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    if (kind == TDetailKind::Department)
        AddPickDefault(defaults, QStringLiteral("rptDepartment"), 381, 381,
                       QStringLiteral("SELECT D.DEPARTMENT FROM DEPT D WHERE 0=0"), QStringLiteral("DEPARTMENT"),
                       QStringLiteral("DEPARTMENT"), {{QStringLiteral("D.DEPARTMENT"), 3026}}, 0);
    else
        AddPickDefault(defaults, QStringLiteral("rptSalesPerson"), 59, 59,
                       QStringLiteral("SELECT SALESMAN, DEPARTMENT FROM SALESMEN WHERE ((DISCONTD = FALSE) OR "
                                      "(DISCONTD IS NULL))"),
                       QStringLiteral("SALESMAN"), QStringLiteral("SALESMAN"),
                       {{QStringLiteral("SALESMAN"), 3018}, {QStringLiteral("DEPARTMENT"), 3019}}, 0);
    auto &o = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrder"), QStringLiteral("Order By"));
    o.SetLines({QStringLiteral("Date"), QStringLiteral("Number")});
    o.ItemIndex = 0;
    AddEntityDefault(defaults);
}

} // namespace uOneLevelDetails

TOneLevelDetailDialog::TOneLevelDetailDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                             TKind kind)
    : TSalesReportDialog(std::move(connection), owner, userName), Kind(kind)
{
    const TOneLevelDetailMember &m = uOneLevelDetails::member(kind);
    setObjectName(QLatin1String(m.objectName));
    setWindowTitle(QLatin1String(m.caption));
    AddDocumentChoices();
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptOrder = new TKvoRptRadioGroup(pnlForm);
    rptOrder->setObjectName(QStringLiteral("rptOrder"));
    rptOrder->setTitle(LoadZarnResString(5035));
    rptOrder->DisplayLabel = QStringLiteral("Ordered By");
    rptOrder->SetItems({LoadZarnResString(m.orderItems[0]), LoadZarnResString(m.orderItems[1])});
    rptOrder->SetItemIndex(0);
    AddControl(rptOrder);
    AddEntity();
    // Both branches set GroupList, which Statement() later hands on together with the kind's key
    // column to narrow the documents.
    if (kind == TKind::Department) {
        GroupList = AddAllList(QStringLiteral("rptDepartment"), 381, 58, 58);
        GroupList->SetSQL({QStringLiteral("SELECT D.DEPARTMENT"), QStringLiteral("FROM DEPT D"), QStringLiteral("WHERE 0=0")});
        GroupList->SetKeyField(QStringLiteral("DEPARTMENT"));
        GroupList->SetDescField(QStringLiteral("DEPARTMENT"));
        GroupList->FindByFields.Add(QStringLiteral("D.DEPARTMENT"), LoadZarnResString(3007));
        GroupList->OrderByFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3007));
        GroupList->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3007));
    } else {
        // The salesperson list of the other sales reports, unqualified as
        // this dialog's statement names it.
        GroupList = AddAllList(QStringLiteral("rptSalesPerson"), 59, 59, 344);
        GroupList->SetSQL({QStringLiteral("SELECT SALESMAN, DEPARTMENT"), QStringLiteral("FROM SALESMEN"),
                           QStringLiteral("WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))")});
        GroupList->SetKeyField(QStringLiteral("SALESMAN"));
        GroupList->SetDescField(QStringLiteral("SALESMAN"));
        // Each field has one caption for finding and ordering and one for display; they differ for
        // the salesperson and agree for the department.
        for (const auto &[field, find, show] :
             {std::tuple{"SALESMAN", 3025, 3082}, std::tuple{"DEPARTMENT", 3019, 3019}}) {
            GroupList->FindByFields.Add(QLatin1String(field), LoadZarnResString(find));
            GroupList->OrderByFields.Add(QLatin1String(field), LoadZarnResString(find));
            GroupList->DisplayFields.Add(QLatin1String(field), LoadZarnResString(show));
        }
    }
    AddCostsLine(QStringLiteral("rptNVCCosts"), QStringLiteral("Costs"));
    // Created without a statement; MakeReport supplies the text.
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
    SetOK();
}

TReportSql TOneLevelDetailDialog::Statement() const
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    // The clamp keeps the index inside the table: -1 gives O.[DATE], and 3 would give O.REQDDATE.
    const QString date = QLatin1String(dates[std::clamp(rptDateType->ItemIndex(), 0, 2)]);
    const TOneLevelDetailMember &m = uOneLevelDetails::member(Kind);
    const QString key = QLatin1String(m.keyColumn);
    QString from = QStringLiteral("FROM OE O");
    // A document whose salesperson has no row is not reported.
    if (Kind == TKind::Department)
        from += QStringLiteral(" INNER JOIN SALESMEN S ON O.SALESMAN = S.SALESMAN");
    // Every line of the documents with the item's type: the kit test is
    // made on the row, and a line whose item is gone still passes.
    from += QStringLiteral(" LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"
                           " LEFT OUTER JOIN OEDET D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE"
                           " LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM");
    // Fields are read by name, so line columns that share a name with a header column get an
    // alias, as D.COST does beside O.COST. The condition 0=0 is true for all rows and lets further
    // ones follow with AND.
    TReportSql sql({QStringLiteral("SELECT O.NUMBER, O.TYPE, %1 DT, O.SUBTOTAL, O.COST, O.SALESCOST, %2, O.ENTITY, "
                                   "E.[DESC] ENTITYDESC,")
                        .arg(date, key),
                    QStringLiteral("D.NUMBER LINENUMBER, D.ITEM, D.[DESC] LINEDESC, D.PRICE, D.COST LINECOST, "
                                   "D.SALESCOST LINESALESCOST, D.QTYSHIP, D.QTYORDER, D.EXTEND LINEEXTEND, I.ITEM ITEMFOUND, "
                                   "I.TYPE ITEMTYPE"),
                    from, QStringLiteral("WHERE 0=0")});
    // Adds its conditions to the WHERE part, so it has to come before the ORDER BY.
    AndHeaderChoices(sql, date, GroupList, key);
    // Breaks are seen only between neighbouring rows, so entity and key lead in both orders. Type
    // and number stand before RECORDNO; otherwise two documents of the same date would mix their
    // lines.
    sql.Add(rptOrder->ItemIndex() == 1
                ? QStringLiteral("ORDER BY O.ENTITY, %1, O.TYPE, O.NUMBER, DT, D.RECORDNO").arg(key)
                : QStringLiteral("ORDER BY O.ENTITY, %1, DT, O.TYPE, O.NUMBER, D.RECORDNO").arg(key));
    return sql;
}

// The right to see costs is read when the report is created, because the column layout is fixed in
// the report's constructor.
std::unique_ptr<TKvoReport_Package> TOneLevelDetailDialog::GetReportClass()
{
    return std::make_unique<uOneLevelDetails::TRpt>(uOneLevelDetails::member(Kind), CostRight());
}

TfrmSalesByDepartment::TfrmSalesByDepartment(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TOneLevelDetailDialog(std::move(connection), owner, userName, TKind::Department)
{
}

// Must name the same kind as the constructor, so that the defaults fit the controls the dialog
// has.
void TfrmSalesByDepartment::GetReportDefaults(TDefaultList &defaults)
{
    uOneLevelDetails::defaults(defaults, TKind::Department);
}

TfrmSalesBySalesperson::TfrmSalesBySalesperson(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TOneLevelDetailDialog(std::move(connection), owner, userName, TKind::Salesperson)
{
}

void TfrmSalesBySalesperson::GetReportDefaults(TDefaultList &defaults)
{
    uOneLevelDetails::defaults(defaults, TKind::Salesperson);
}

} // namespace zarn::reports
