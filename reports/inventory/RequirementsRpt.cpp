// The inventory requirements report: per vendor, the items kept with a
// minimum whose available stock fell below it, with the quantity that brings
// each back to its maximum in selling and ordering units; costs and totals
// for the cost right. The rolls' stock and the reservations come in the item
// statement itself, never one statement per item.
#include "zarn/reports/StockReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"

namespace zarn::reports {

namespace uIPList {

using enum TAlignment;

// Without the cost right, the cost and extended columns are left out and the unit caption reads
// differently, giving 12 columns instead of 14. MakeReport adds its cells under the same
// condition, so the two must change together.
TColumns layout(bool costs)
{
    TColumns c;
    const auto add = [&c](int width, TAlignment align, const char *caption) { AddColumn(c, width, align, caption); };
    add(15, taRightJustify, "Item #");
    add(35, taLeftJustify, "Description");
    add(6, taLeftJustify, costs ? "U of S" : "U of M");
    add(6, taLeftJustify, "U of O");
    add(8, taRightJustify, "Factor");
    if (costs)
        add(10, taRightJustify, "Cost (S)");
    add(12, taRightJustify, "On Hand (S)");
    add(12, taRightJustify, "On Order (S)");
    add(12, taRightJustify, "Reserved (S)");
    add(12, taRightJustify, "Min. Order (S)");
    add(12, taRightJustify, "Max. Order (S)");
    add(14, taRightJustify, "Order Amnt. (S)");
    add(14, taRightJustify, "Order Amnt. (O)");
    if (costs)
        add(12, taRightJustify, "Extended");
    return c;
}

// Reads a figure with null as zero. The subqueries of ItemSql need this, since a SUM over no rows
// is null: a product without rolls has a null ROLLONHAND.
db::Money amount(db::Query &q, const char *field)
{
    const db::Field &f = q[QLatin1String(field)];
    return f.isNull() ? db::Money() : db::Money::fromDouble(f.asFloat());
}

// Gathers the items to be ordered while the query is read and prints them afterwards, since a
// vendor's total is due at its last row, which can be told only by looking at the row after it.
class TRpt : public TStockRpt {
public:
    TRpt() : TStockRpt(QStringLiteral("Inventory Requirements Report"), layout(true), TKvoReportOrientation::roLandscape) {}

    void AfterFormShow() override
    {
        TUnitRpt::AfterFormShow();
        rights();
    }

protected:
    // Reads the right once and sets the flag, the columns and the width together. It runs when the
    // form is shown and again at the start of MakeReport, so the cells are built for the same
    // right as the layout.
    void rights()
    {
        auto &form = Dialog<TfrmItemsNeededReport>();
        showCosts_ = CheckRights(form.UserName, 3, *form.Connection);
        Columns = layout(showCosts_);
        ReportWidth = Columns.Width();
    }

    // A total under "Extended" only, with its caption in "Description".
    void total(const QString &caption, db::Money value, QChar rule)
    {
        auto &form = Dialog<TfrmItemsNeededReport>();
        // One character per column: blanks for all but the last, then the rule. With 14 columns
        // that is 13 blanks and one dash or equals sign, which underlines "Extended" alone.
        QString rules(Columns.Widths.size() - 1, QLatin1Char(' '));
        AddSeparators(Columns.Widths, rules + rule);
        QStringList cells;
        for (qsizetype i = 0; i < Columns.Widths.size(); ++i)
            cells << QString();
        cells[1] = caption;
        // The last column is "Extended" only when costs are shown, so total may be called only
        // with showCosts_ set, as both calls in MakeReport do.
        cells.last() = MoneyText(value, form.PriceFormat);
        AddCols(Columns.Widths, Columns.Aligns, cells);
    }

    bool MakeReport() override
    {
        auto &form = Dialog<TfrmItemsNeededReport>();
        rights();
        // Counts the statements a run issues: set to zero here and raised once below, it ends at 1
        // however many items are read.
        form.Statements = 0;
        form.qryItems_->close();
        form.ItemSql().ApplyTo(*form.qryItems_);
        // One item to be ordered: its cells ready to print, the vendor for grouping and the
        // extended cost as a figure, since the cells hold text that cannot be added up.
        struct TNeed {
            QStringList cells;
            QString vendor, company;
            db::Money extended;
        };
        std::vector<TNeed> needs;
        ++form.Statements;
        WalkQuery(*form.qryItems_, [&](db::Query &q) {
            const QString item = q[QStringLiteral("ITEM")].asString();
            const int type = q[QStringLiteral("TYPE")].asInteger();
            db::Money onHand, reserve;
            // A product's stock is the sum of its rolls, and its own ONHAND carries the
            // reservations as a negative figure. With 100 on the rolls and an ONHAND of -30, the
            // row shows 100 on hand and 30 reserved. A stock item has its stock in ONHAND and its
            // reservations in RESERVEDQTY.
            if (IsInvProduct(type)) {
                onHand = amount(q, "ROLLONHAND");
                reserve = -amount(q, "ONHAND");
            } else if (IsStockItem(type)) {
                onHand = amount(q, "ONHAND");
                reserve = amount(q, "RESERVEDQTY");
            }
            const db::Money onOrder = amount(q, "ONORDER"), min = amount(q, "MIN"), max = amount(q, "MAX");
            const db::Money available = onHand + onOrder - reserve;
            // An item exactly at its minimum is not listed. This test decides, not the one in
            // ItemSql, which lets rows through that lie slightly above.
            if (!(available < min))
                return;
            // Orders up to the maximum. With 100 on hand, 10 on order and 30 reserved, 80 are
            // available; a minimum of 90 lists the item, and a maximum of 200 gives an order of
            // 120. A factor of 25 makes that 4.80 ordering units, and a cost of 2.00 extends to
            // 240.00.
            const db::Money order = max - available;
            const double factor = q[QStringLiteral("FACTOR")].isNull() ? 0 : q[QStringLiteral("FACTOR")].asFloat();
            const db::Money ordering = order.dividedBy(DivideOK(factor)).rounded(2);
            const db::Money cost = amount(q, "COST");
            TNeed n;
            n.vendor = q[QStringLiteral("VENDOR")].asString().trimmed();
            n.company = q[QStringLiteral("COMPANY")].asString().trimmed();
            // The extension is cost times the quantity in selling units, because the cost is per
            // selling unit too; the rounded ordering quantity plays no part in it.
            n.extended = cost.multipliedBy(order.toDouble());
            n.cells << item.trimmed() << q[QStringLiteral("DESC")].asString().trimmed()
                    << q[QStringLiteral("UOFMSALES")].asString().trimmed() << q[QStringLiteral("UOFMORDERS")].asString().trimmed()
                    << MoneyText(db::Money::fromDouble(factor), form.QtyFormat);
            if (showCosts_)
                n.cells << MoneyText(cost, form.PriceFormat);
            // The seven figures stand in the order of the columns from "On Hand (S)" to "Order
            // Amnt. (O)".
            for (db::Money m : {onHand, onOrder, reserve, min, max, order, ordering})
                n.cells << MoneyText(m, form.QtyFormat);
            if (showCosts_)
                n.cells << MoneyText(n.extended, form.PriceFormat);
            needs.push_back(std::move(n));
        }, [&] {
            // Runs when the rows have been gathered. A vendor's total is cleared at its first row
            // and added to the grand total at its last.
            db::Money vendorTotal, grand;
            for (std::size_t i = 0; i < needs.size(); ++i) {
                const TNeed &n = needs[i];
                // For the first row the test on i comes first, so needs[i - 1] is never read
                // before the start. Vendors are compared with their neighbours only, which works
                // because ItemSql sorts by vendor.
                if (i == 0 || needs[i - 1].vendor != n.vendor) {
                    vendorTotal = {};
                    AddLine(QStringLiteral("Vendor : ") + n.vendor + QLatin1Char(' ') + n.company);
                    AddLine(QString());
                }
                vendorTotal += n.extended;
                Row(n.cells);
                // The test for the end of the list comes first here as well, so needs[i + 1] is
                // read only if it exists.
                if (i + 1 == needs.size() || needs[i + 1].vendor != n.vendor) {
                    if (showCosts_)
                        total(QStringLiteral("Total for : ") + n.vendor + QLatin1Char(' ') + n.company, vendorTotal,
                              QLatin1Char('-'));
                    grand += vendorTotal;
                    AddLine(QString());
                }
            }
            if (!needs.empty() && showCosts_)
                total(QStringLiteral("Grand Total"), grand, QLatin1Char('='));
        });
        return true;
    }

private:
    // True to match the layout the constructor passes on; rights() replaces it before any row is
    // made.
    bool showCosts_ = true;
};

} // namespace uIPList

TfrmItemsNeededReport::TfrmItemsNeededReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmItemsNeededReport"));
    setWindowTitle(QStringLiteral("Inventory Requirements Report"));
    rptItemClass = NewReportAllList(pnlForm, QStringLiteral("rptItemClass"));
    rptItemClass->SetSQL({QStringLiteral("SELECT I.CLASS, I.CLASSDESC"), QStringLiteral("FROM ITEMCLASS I"),
                          QStringLiteral("WHERE 0=0")});
    rptItemClass->SetKeyField(QStringLiteral("CLASS"));
    rptItemClass->SetDescField(QStringLiteral("CLASSDESC"));
    // The searches and sorts name the fields with the table alias of the SQL above. The result's
    // columns have no alias, so mid(2) drops the first two characters for display: I.CLASS becomes
    // CLASS.
    for (const auto &[field, message] : {std::pair{"I.CLASS", 3145}, std::pair{"I.CLASSDESC", 3007}}) {
        rptItemClass->FindByFields.Add(QLatin1String(field), LoadZarnResString(message));
        rptItemClass->OrderByFields.Add(QLatin1String(field), LoadZarnResString(message));
        rptItemClass->DisplayFields.Add(QLatin1String(field).mid(2), LoadZarnResString(message));
    }
    rptItemClass->setTitle(LoadZarnResString(140));
    rptItemClass->SetAllCaption(LoadZarnResString(140));
    rptItemClass->PickCaption = LoadZarnResString(140);
    rptItemClass->DisplayLabel = LoadZarnResString(140);
    rptItemClass->OnChange = [this](QObject *) { setOK(); };
    AddControl(rptItemClass);
    qryItems_ = new db::Query(Connection, QString(), this);
    qryItems_->setObjectName(QStringLiteral("qryItems_"));
    FinishLayout();
    // Sets the button's first state; the handler above takes care of later changes.
    setOK();
}

// OK needs the whole list ticked or at least one class picked.
void TfrmItemsNeededReport::setOK()
{
    pnlButtons->SetOK(rptItemClass->GetAllChecked() || rptItemClass->GetCount() > 0);
}

TReportSql TfrmItemsNeededReport::ItemSql() const
{
    // The rolls' stock and what open orders and unfinished invoices reserve
    // come with each item, through its indexes, in the one statement.
    TReportSql sql({QStringLiteral("SELECT X.* FROM ("),
                    QStringLiteral("SELECT I.ITEM, I.[DESC], I.UOFMORDERS, I.UOFMSALES, I.ONHAND, I.ONORDER, I.VENDOR, "
                                   "V.COMPANY, I.COST, I.[MIN], I.[MAX], I.TYPE, I.FACTOR,"),
                    QStringLiteral("  (SELECT SUM(R.ONHAND) FROM ITEM R WHERE R.PARENTITEM = I.ITEM AND R.TYPE = %1) ROLLONHAND,")
                        .arg(ITToString(itRollStock)),
                    QStringLiteral("  (SELECT SUM(D.QTYSHIP) FROM OEDET D INNER JOIN OE O ON (D.NUMBER = O.NUMBER AND D.TYPE = "
                                   "O.TYPE) WHERE D.ITEM = I.ITEM AND (O.TYPE = 'O' OR (O.TYPE = 'I' AND (O.POSTED IS NULL "
                                   "OR O.POSTED = FALSE) AND (O.COMPLETE IS NULL OR O.COMPLETE = FALSE)))) RESERVEDQTY"),
                    QStringLiteral("FROM ITEM I LEFT OUTER JOIN VEND V ON V.ID = I.VENDOR"),
                    QStringLiteral("WHERE I.TYPE IN (%1)").arg(ITsToString({itProduct, itStockItem}))});
    // Items without a minimum are not watched; a null minimum fails this test too.
    sql.And(QStringLiteral("I.[MIN] > 0"));
    // A null flag counts as not discontinued; compared with FALSE alone, such an item would drop
    // out.
    sql.And(QStringLiteral("((I.DISCONTD = FALSE) OR (I.DISCONTD IS NULL))"));
    sql.AndList(QStringLiteral("I.CLASS"), *rptItemClass);
    // Only the rows that may need ordering leave the server; the figures
    // are worked out exactly, and the row decided, as each is read. The
    // margin keeps a row whose available stock is MIN to within rounding.
    sql.Add(QStringLiteral(") X WHERE (CASE WHEN X.TYPE = %1 THEN COALESCE(X.ROLLONHAND, 0) + COALESCE(X.ONHAND, 0) "
                           "ELSE COALESCE(X.ONHAND, 0) - COALESCE(X.RESERVEDQTY, 0) END) + COALESCE(X.ONORDER, 0) "
                           "< X.[MIN] + 0.001")
                .arg(ITToString(itProduct)));
    // The item as a second key keeps a vendor's items in one order.
    sql.Add(QStringLiteral("ORDER BY X.VENDOR, X.ITEM"));
    return sql;
}

// Empties the list first, so the class selection added below is the one entry it ends up with. The
// SQL matches the one the constructor gives the control.
void TfrmItemsNeededReport::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    AddAllPickDefault(defaults, QStringLiteral("rptItemClass"), LoadZarnResString(140),
                      QStringLiteral("SELECT I.CLASS, I.CLASSDESC FROM ITEMCLASS I WHERE 0=0"), QStringLiteral("Class"),
                      QStringLiteral("ClassDesc"), {{QStringLiteral("I.Class"), 3145}, {QStringLiteral("I.ClassDesc"), 3007}},
                      1);
}

// Makes a new report object for each call, so no figures are carried over, and passes its
// ownership to the caller.
std::unique_ptr<TKvoReport_Package> TfrmItemsNeededReport::GetReportClass()
{
    return std::make_unique<uIPList::TRpt>();
}

} // namespace zarn::reports
