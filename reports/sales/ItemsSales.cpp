// The item sales report: item by item, every document line that sold the
// item or one of its child items, by entity and salesperson, with totals
// per salesperson, entity, item and a grand total; a page per item.
#include "zarn/reports/SalesReports.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include <QCoreApplication>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uItemsSales {

using enum TAlignment;

// The item types the report never lists: their lines are not sales of
// their own (kits are sold as their parts).
const int kNotListed[] = {2, 1, 6, 7, 8};

// Gives the codes as one text for an SQL IN list. The report's statement, the item pick and the
// defaults all take it from here, so a change to kNotListed reaches the three together.
QString notListedTypes()
{
    QStringList codes;
    for (int t : kNotListed)
        codes << ITToString(t);
    return codes.join(QStringLiteral(", "));
}

// Lines, quantity, sales, cost.
struct TItemTotal {
    int Count = 0;
    db::Money Qty, Sales, Cost;
    // Assigning a fresh value also resets a member added later, whereas Add() needs a line for
    // each member.
    void Clear() { *this = {}; }
    void Add(const TItemTotal &o)
    {
        Count += o.Count;
        Qty += o.Qty;
        Sales += o.Sales;
        Cost += o.Cost;
    }
};

TColumns columns(bool costs)
{
    TColumns c{{10, 5, 12, 8, 35, 12, 12, 12, 12, 10},
               {taRightJustify, taCenter, taCenter, taRightJustify, taLeftJustify, taRightJustify, taRightJustify,
                taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Date"), QStringLiteral("Cust ID #"),
                QStringLiteral("Company"), QStringLiteral("Price (Ex)"), QStringLiteral("Cost (Ex)"),
                QStringLiteral("Quantity"), QStringLiteral("Profit (Ex)"), QStringLiteral("Margin (%)")},
               QStringLiteral("==========")};
    // Position 6 is the cost column. The row in MakeReport drops its cell 6 under the same
    // condition, and the rule goes from ten marks to nine, so a column added before it means
    // changing all of these.
    if (!costs) {
        c.Widths.remove(6);
        c.Aligns.remove(6);
        c.Captions.remove(6);
        c.Rule = QStringLiteral("=========");
    }
    return c;
}

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs) : TUnitRpt(QStringLiteral("Item Sales Report."), columns(costs)), costs_(costs) {}

protected:
    // Each line is added to sales alone. When a salesperson ends, those sums pass to the item,
    // entity and grand totals, so the totals must close from the inside outwards: salesperson,
    // entity, item.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmItemsSales>();
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        qty_ = form.QtyFormat;
        // The query is built from the dialog's present choices and opened before the walk starts.
        form.BuildItem();
        db::Query &q = *form.qryItems_;
        TItemTotal sales, entity, item, grand;
        QString itemKey, itemTitle, entityKey, entityDesc, salesman;
        bool any = false;
        // Passes the sums on before clearing them. If one salesperson sold 3 of an item and the
        // next sold 4, the calls add 3 and then 4, and the item total shows 7.
        const auto salesTotal = [&] {
            grand.Add(sales);
            item.Add(sales);
            entity.Add(sales);
            total(QStringLiteral("Total for : ") + salesman.trimmed(), sales, false);
            AddLine(QString());
            sales.Clear();
        };
        const auto entityTotal = [&] {
            total(QStringLiteral("Total for : ") + entityDesc, entity, false);
            AddLine(QString());
            entity.Clear();
        };
        // salesTotal() has to run first, or the entity and item totals would lack the last
        // salesperson.
        const auto itemEnd = [&] {
            salesTotal();
            if (multi)
                entityTotal();
            total(QStringLiteral("Total for : ") + itemTitle, item, false);
            item.Clear();
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const QString thisItem = r[QStringLiteral("RITEM")].asString();
                const QString thisEntity = r[QStringLiteral("ENTITY")].asString();
                const QString thisSales = r[QStringLiteral("SALESMAN")].asString();
                // The flag covers the first row, whose item may be blank and so equal the empty
                // starting key.
                const bool newItem = !any || thisItem != itemKey;
                if (newItem) {
                    if (any) {
                        // Closes the previous item while itemTitle, entityDesc and salesman still
                        // hold its names; they are replaced below.
                        itemEnd();
                        // Only an item with lines starts a page.
                        FillOut();
                    }
                    any = true;
                    itemKey = thisItem;
                    itemTitle = thisItem.trimmed() + QStringLiteral(" - ") + r[QStringLiteral("RDESC")].asString().trimmed();
                    AddLine(QStringLiteral("Item : ") + itemTitle);
                    // Entity and salesperson are set afresh for each item, even if they equal
                    // those of the item before, since every item prints its own headings.
                    entityKey = thisEntity;
                    entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
                    if (multi)
                        AddLine(QStringLiteral("Entity : ") + entityDesc);
                    salesman = thisSales;
                    AddLine(QStringLiteral("Salesperson : ") + salesman.trimmed());
                    AddLine(QString());
                } else {
                    // A change of entity also ends the salesperson, even when the name stays the
                    // same. Otherwise one salesperson's total would mix the sales of two entities.
                    const bool entityChanged = multi && thisEntity != entityKey;
                    if (entityChanged || thisSales != salesman) {
                        // First the salesperson, then the entity: this call adds the last sums to
                        // the entity total that may print next.
                        salesTotal();
                        if (entityChanged) {
                            entityTotal();
                            entityKey = thisEntity;
                            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
                            AddLine(QStringLiteral("Entity : ") + entityDesc);
                        }
                        // Changed after salesTotal(), which prints the old name.
                        salesman = thisSales;
                        AddLine(QStringLiteral("Salesperson : ") + salesman.trimmed());
                        AddLine(QString());
                    }
                }
                const QString type = r[QStringLiteral("TYPE")].asString().trimmed();
                // Invoices, orders and credit notes ship; the others order.
                const bool shipped = type == QLatin1String("I") || type == QLatin1String("O") || type == QLatin1String("C");
                // For an invoice with 5 ordered and 3 shipped the quantity is 3; for a type not
                // named above it is the 5 ordered.
                const db::Money qty = r[shipped ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")].asMoney();
                const db::Money unit = r[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney();
                // The stored cost is per unit, while EXTEND is used as the value of the whole
                // line. A unit cost of 4 with a quantity of 3 gives 12, and against an EXTEND of
                // 20 the profit is 8.
                const db::Money cost = unit.multipliedBy(qty.toDouble());
                const db::Money extend = r[QStringLiteral("EXTEND")].asMoney();
                QStringList texts{r[QStringLiteral("NUMBER")].asString().trimmed(), type, FieldDate(r[QStringLiteral("DT")]),
                                  r[QStringLiteral("ID")].asString().trimmed(),
                                  r[QStringLiteral("COMPANY")].asString().trimmed(), MoneyText(extend, price_),
                                  MoneyText(cost, price_), MoneyText(qty, qty_), MoneyText(extend - cost, price_),
                                  ItemSalesMargin(extend, cost)};
                // Cell 6 is the cost, the same position that columns() removes.
                if (!costs_)
                    texts.removeAt(6);
                Row(texts);
                // The values follow the order of TItemTotal's members: count, quantity, sales,
                // cost. Quantity, sales and cost share one type, so a changed order would still
                // compile.
                sales.Add({1, qty, extend, cost});
                QCoreApplication::processEvents();
            },
            [&] {
                if (!any)
                    return;
                // The last item has no following row to close it, and the grand total is not
                // complete until this has run.
                itemEnd();
                if (grand.Count > 0) {
                    AddLine(QString());
                    total(QStringLiteral("Grand Total"), grand, true);
                }
            });
    }

private:
    void total(const QString &label, const TItemTotal &t, bool grand)
    {
        // The label covers the five columns before the figures: 10 + 5 + 12 + 8 + 35 is 70, and
        // four spaces between them make 74. The other widths repeat those of the figure columns,
        // so both places must change together.
        TWidths widths{74, 12, 12, 12, 12, 10};
        QStringList texts{label + QStringLiteral(" (%1)").arg(t.Count), MoneyText(t.Sales, price_), MoneyText(t.Cost, price_),
                          MoneyText(t.Qty, qty_), MoneyText(t.Sales - t.Cost, price_), ItemSalesMargin(t.Sales, t.Cost)};
        // Position 2 is the cost here, because the label stands for five columns.
        if (!costs_) {
            widths.remove(2);
            texts.removeAt(2);
        }
        // Sized after the cost has been removed, so there is one align for each remaining width.
        TAligns aligns(widths.size(), taRightJustify);
        aligns[0] = taLeftJustify;
        // A space over the label, then one mark per figure: five with costs, four without.
        AddSeparators(widths, costs_ ? (grand ? QStringLiteral(" =====") : QStringLiteral(" -----"))
                                     : (grand ? QStringLiteral(" ====") : QStringLiteral(" ----")));
        AddColsFixedWidths(widths, aligns, texts, false);
    }

    bool costs_;
    QString price_, qty_;
};

} // namespace uItemsSales

using namespace uItemsSales;

TfrmItemsSales::TfrmItemsSales(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Sales By Item"));
    setObjectName(QStringLiteral("frmItemsSales"));
    AddDocumentChoices();
    AddEntity();
    rptItems = AddAllList(QStringLiteral("rptItems"), 50, 50, 139);
    // The pick offers what the report lists: no kits, no type 8.
    rptItems->SetSQL({QStringLiteral("SELECT I.ITEM, I.[DESC], C.CLASSDESC CLASS, S.CLASSDESC SUBCLASS"),
                      QStringLiteral("FROM ITEM I LEFT OUTER JOIN ITEMCLASS C ON I.CLASS = C.CLASS LEFT OUTER JOIN SUBCLASS S "
                                     "ON I.SUBCLASS = S.SUBCLASS"),
                      QStringLiteral("WHERE NOT (I.TYPE IN (%1))").arg(notListedTypes()),
                      QStringLiteral("AND ((I.DISCONTD = FALSE) OR (I.DISCONTD IS NULL))")});
    rptItems->SetKeyField(QStringLiteral("ITEM"));
    rptItems->SetDescField(QStringLiteral("DESC"));
    rptItems->SetRowCount(8);
    // Finding and sorting use the column as the query knows it, table letter included; display
    // uses the name in the result. They differ for the two classes, where C.CLASSDESC comes back
    // as CLASS and S.CLASSDESC as SUBCLASS.
    for (const auto &[find, column, text] :
         {std::tuple{"I.ITEM", "ITEM", 3008}, std::tuple{"I.[DESC]", "DESC", 3037}, std::tuple{"C.CLASSDESC", "CLASS", 3145},
          std::tuple{"S.CLASSDESC", "SUBCLASS", 3146}}) {
        rptItems->FindByFields.Add(QLatin1String(find), LoadZarnResString(text));
        rptItems->OrderByFields.Add(QLatin1String(find), LoadZarnResString(text));
        rptItems->DisplayFields.Add(QLatin1String(column), LoadZarnResString(text));
    }
    // Builds a group of choices under pnlForm and returns it, so that Statement() can later read
    // the chosen position.
    const auto radio = [this](const char *name, const char *title, const char *label, const QStringList &items, int index) {
        auto *r = new TKvoRptRadioGroup(pnlForm);
        r->setObjectName(QLatin1String(name));
        r->setTitle(QLatin1String(title));
        r->DisplayLabel = QLatin1String(label);
        r->SetItems(items);
        r->SetItemIndex(index);
        AddControl(r);
        return r;
    };
    // The positions must match the details array in Statement(): date, number, customer.
    rptOrderBy = radio("rptOrderBy", "Order Details By", "Details Ordered By",
                       {QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Customer")}, 0);
    // Position 0 sorts by item number and anything else by description, so the start value 1 means
    // description.
    rptItemOrder = radio("rptItemOrder", "Order Items By", "Items Ordered By",
                         {QStringLiteral("Item #"), QStringLiteral("Description")}, 1);
    rptSalesPerson = AddSalesPersonList();
    AddCostsLine(QStringLiteral("rptNVCCostsUsed"), QStringLiteral("Costs Used"));
    qryItems_ = new db::Query(Connection, QString(), this);
    qryItems_->setObjectName(QStringLiteral("qryItems_"));
    FinishLayout();
    SetOK();
}

TReportSql TfrmItemsSales::Statement() const
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    static const char *const details[] = {"DT", "D.NUMBER", "C.COMPANY"};
    // Both this index and the one for the detail order are held within 0 to 2, so a position
    // outside the list cannot read past the array.
    const QString dt = QLatin1String(dates[std::clamp(rptDateType->ItemIndex(), 0, 2)]);
    // The sort text is put in upper case so that small and capital letters do not separate items
    // in the order.
    TReportSql sql({QStringLiteral("SELECT R.ITEM RITEM, R.[DESC] RDESC, %1 SORTFLD, D.TYPE, D.NUMBER, D.QTYSHIP, "
                                   "D.QTYORDER, D.EXTEND, D.COST, D.SALESCOST,")
                        .arg(rptItemOrder->ItemIndex() == 0 ? QStringLiteral("UPPER(R.ITEM)") : QStringLiteral("UPPER(R.[DESC])")),
                    QStringLiteral("O.ID, O.SALESMAN, %1 DT, O.ENTITY, C.COMPANY, E.[DESC] ENTITYDESC").arg(dt),
                    // A child item's lines count under its parent.
                    QStringLiteral("FROM ((((ITEM R INNER JOIN ITEM I ON (I.ITEM = R.ITEM OR I.PARENTITEM = R.ITEM)) "
                                   "INNER JOIN OEDET D ON D.ITEM = I.ITEM) "
                                   "INNER JOIN OE O ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)) "
                                   "LEFT OUTER JOIN CUST C ON C.ID = O.ID) LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE NOT (R.TYPE IN (%1))").arg(notListedTypes())});
    // The choice is made on R, so picking a parent item also brings in the lines of its children.
    sql.AndList(QStringLiteral("R.ITEM"), *rptItems);
    AndOEStandard(sql, QStringLiteral("O"));
    AndEntity(sql, QStringLiteral("O.ENTITY"));
    sql.AndList(QStringLiteral("O.SALESMAN"), *rptSalesPerson);
    // R.ITEM follows the sort text because two items may have the same description; without it
    // their rows could mix and each would start several pages. Entity and salesperson come next,
    // as MakeReport breaks on them. The chosen detail order works within one salesperson.
    sql.Add(QStringLiteral("ORDER BY SORTFLD, R.ITEM, O.ENTITY, O.SALESMAN, %1, D.NUMBER")
                .arg(QLatin1String(details[std::clamp(rptOrderBy->ItemIndex(), 0, 2)])));
    return sql;
}

void TfrmItemsSales::BuildItem()
{
    // Closed before the new statement goes in, because the query may still be open from an earlier
    // run.
    qryItems_->close();
    Statement().ApplyTo(*qryItems_);
    qryItems_->open();
}

void TfrmItemsSales::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    // These items carry the names of the dialog's controls and the same start positions, 0 here
    // and 1 for the item order, so a change in the constructor should be repeated here.
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrderBy"), QStringLiteral("Order Details By"));
    order.SetLines({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Customer")});
    order.ItemIndex = 0;
    AddPickDefault(defaults, QStringLiteral("rptItems"), 50, 50,
                   QStringLiteral("SELECT I.Item, I.[Desc], C.ClassDesc Class, S.ClassDesc SubClass FROM ITEM I LEFT OUTER "
                                  "JOIN ItemClass C ON I.Class = C.Class LEFT OUTER JOIN SubClass S ON I.SubClass = "
                                  "S.SubClass WHERE NOT (I.Type IN (%1)) AND ((DiscontD = FALSE) OR (DiscontD IS NULL))")
                       .arg(notListedTypes()),
                   QStringLiteral("Item"), QStringLiteral("Desc"),
                   {{QStringLiteral("I.Item"), 3008}, {QStringLiteral("I.[Desc]"), 3037}, {QStringLiteral("C.ClassDesc"), 3145},
                    {QStringLiteral("S.ClassDesc"), 3146}},
                   1);
    AddSalesPersonDefault(defaults);
    auto &items = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptItemOrder"), QStringLiteral("Order Items By"));
    items.SetLines({QStringLiteral("Item #"), QStringLiteral("Description")});
    items.ItemIndex = 1;
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmItemsSales::GetReportClass()
{
    // The cost right decides the column layout, so it is passed when the report is created. TRpt
    // is qualified because the commission unit has one of its own.
    return std::make_unique<uItemsSales::TRpt>(CostRight());
}

} // namespace zarn::reports
