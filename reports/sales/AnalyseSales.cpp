// The sales analysis: quantity, cost, sales, profit, margin and average
// cost of every product family, by item class and, with several entities,
// by entity, for one kind of document and one date window.
#include "zarn/reports/SalesReports.h"

#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include <QCoreApplication>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uAnalyseSales {

using enum TAlignment;

// Quantity, cost, sales.
struct TGT {
    // The order matters: MakeReport fills this struct by position with quantity, cost and sales.
    db::Money Qty, Cost, Sales;
    void Clear() { *this = {}; }
    // Adds one level's sums to the next, as classTotal does from class to entity and grand total.
    void Add(const TGT &o)
    {
        Qty += o.Qty;
        Cost += o.Cost;
        Sales += o.Sales;
    }
};

TColumns columns(bool costs)
{
    TColumns c{{35, 10, 12, 12, 12, 8, 12},
               {taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify,
                taRightJustify},
               {QStringLiteral("Item Description"), QStringLiteral("Qty Sold"), QStringLiteral("Cost"),
                QStringLiteral("Sales"), QStringLiteral("Gross Profit"), QStringLiteral("Margin"),
                QStringLiteral("Avge Cost")},
               QStringLiteral("=======")};
    if (!costs) {
        // Profit and margin stay: only the cost columns go.
        for (int col : {6, 2}) {
            c.Widths.remove(col);
            c.Aligns.remove(col);
            c.Captions.remove(col);
        }
        c.Rule = QStringLiteral("=====");
    }
    return c;
}

// Prints the rows of the dialog's Statement() with breaks on entity and class. Rows add to the
// class alone; classTotal passes a closed class on to the entity and the grand total.
class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs) : TUnitRpt(QStringLiteral("Sales Analysis."), columns(costs)), costs_(costs) {}

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmAnalyseSales>();
        const bool trueCosts = form.TrueCostRight();
        // Without several entities the entity headings, breaks and totals are all left out.
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        qty_ = form.QtyFormat;
        db::Query &q = *form.qryAnalysis_;
        q.close();
        form.Statement().ApplyTo(q);
        TGT cls, entity, grand;
        QString classKey, classDesc, entityKey, entityDesc;
        bool first = true;
        // Keeps the keys and descriptions of the open group. At a break the query already stands
        // on the new group, so the totals must be printed from these copies before this is called
        // again, and the headings after it.
        const auto remember = [&] {
            classKey = q[QStringLiteral("CLASS")].asString();
            classDesc = q[QStringLiteral("CLASSDESC")].asString().trimmed();
            entityKey = q[QStringLiteral("ENTITY")].asString();
            entityDesc = q[QStringLiteral("ENTITYDESC")].asString().trimmed();
        };
        const auto headings = [&](bool withEntity) {
            if (withEntity && multi) {
                AddLine(QStringLiteral("Entity : ") + entityDesc);
                AddLine(QString());
            }
            AddLine(QStringLiteral("Item Class : ") + classDesc);
            AddLine(QString());
        };
        // Separate from `first`: it stays false when the one record is an empty aggregate, and
        // then neither rows nor totals are printed.
        bool rows = false;
        return WalkQuery(
            q,
            [&](db::Query &r) {
                if (first) {
                    first = false;
                    if (emptyAggregate(r))
                        return;
                    rows = true;
                    remember();
                    headings(true);
                } else if (!rows) {
                    return;
                } else if (multi && r[QStringLiteral("ENTITY")].asString() != entityKey) {
                    // The entity is tested before the class, because the next entity may begin
                    // with the same class and the class key alone would show no change. The class
                    // is closed first, since that adds it to the entity total printed next. The
                    // grand total is not cleared and runs on.
                    classTotal(cls, entity, grand, classDesc);
                    AddLine(QString());
                    total(QStringLiteral("Total for Entity : ") + entityDesc, entity, false);
                    cls.Clear();
                    entity.Clear();
                    FillOut();
                    remember();
                    headings(true);
                } else if (r[QStringLiteral("CLASS")].asString() != classKey) {
                    classTotal(cls, entity, grand, classDesc);
                    // classTotal leaves the class sums as they are, so they are cleared here
                    // before the new class begins.
                    cls.Clear();
                    remember();
                    AddLine(QString());
                    headings(false);
                }
                // A row has the same shape as a total, so Add can take it directly. The cost
                // column is chosen by right, as D.COST or D.SALESCOST times quantity.
                const TGT row{r[QStringLiteral("AQTY")].asMoney(),
                              r[trueCosts ? QStringLiteral("ACOST") : QStringLiteral("BCOST")].asMoney(),
                              r[QStringLiteral("AEXTEND")].asMoney()};
                QStringList texts{r[QStringLiteral("SORTKEY")].asString().trimmed(), MoneyText(row.Qty, price_),
                                  MoneyText(row.Cost, price_), MoneyText(row.Sales, price_),
                                  MoneyText(row.Sales - row.Cost, price_),
                                  MoneyText(SalesMargin(row.Sales, row.Cost, true), price_),
                                  // With no quantity the average is the cost.
                                  MoneyText((row.Qty == db::Money() ? row.Cost : row.Cost.dividedBy(row.Qty.toDouble())).rounded(2),
                                            price_)};
                Row(shown(texts));
                // Adding the row to the entity or grand total here as well would count it twice.
                cls.Add(row);
                QCoreApplication::processEvents();
            },
            [&] {
                if (!rows)
                    return;
                // No key change follows the last class, so it is closed here, before the entity
                // and grand totals that include it.
                classTotal(cls, entity, grand, classDesc);
                if (multi) {
                    AddLine(QString());
                    total(QStringLiteral("Total for Entity : ") + entityDesc, entity, false);
                }
                AddLine(QString());
                total(QStringLiteral("Grand Total"), grand, true);
            });
    }

private:
    // An aggregate over nothing answers one row of nulls on some servers.
    static bool emptyAggregate(db::Query &r)
    {
        // Any text in one of these fields proves a real row and ends the test at once.
        for (const char *name : {"CLASS", "AQTY", "SORTKEY", "ACOST", "AEXTEND"})
            if (!r[QLatin1String(name)].asString().isEmpty())
                return false;
        // A record with all five fields empty could still be data, so it counts as an empty
        // aggregate only when no other follows. The look ahead moves the cursor, and prior()
        // brings it back because the caller still reads the current record.
        r.next();
        const bool single = r.eof();
        r.prior();
        return single;
    }

    QStringList shown(QStringList texts) const
    {
        if (!costs_) {
            // The same order as in columns(): 6 before 2, so that the first removal does not shift
            // the second.
            texts.removeAt(6);
            texts.removeAt(2);
        }
        return texts;
    }

    // Adds the class to both higher levels and prints it. Classes with sales of 100 and 50 leave
    // 150 in the entity. It must run once per class, and clearing `cls` is left to the caller.
    void classTotal(const TGT &cls, TGT &entity, TGT &grand, const QString &desc)
    {
        entity.Add(cls);
        grand.Add(cls);
        total(QStringLiteral("Total for Class : ") + desc, cls, false);
    }

    void total(const QString &label, const TGT &t, bool grand)
    {
        // One mark per column. With costs, the blanks at both ends leave the description and the
        // average cost without a line; without costs, the average column is gone and so is its
        // blank.
        AddSeparators(Columns.Widths, costs_ ? (grand ? QStringLiteral(" ===== ") : QStringLiteral(" ----- "))
                                             : (grand ? QStringLiteral(" ====") : QStringLiteral(" ----")));
        // The empty last text fills the average cost column, which has no total, and keeps seven
        // texts for shown() to cut.
        Row(shown({label, MoneyText(t.Qty, qty_), MoneyText(t.Cost, price_), MoneyText(t.Sales, price_),
                   MoneyText(t.Sales - t.Cost, price_), MoneyText(SalesMargin(t.Sales, t.Cost, false), QStringLiteral("0.00")),
                   QString()}));
    }

    bool costs_;
    QString price_, qty_;
};

} // namespace uAnalyseSales

TfrmAnalyseSales::TfrmAnalyseSales(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Sales Analysis Report"));
    setObjectName(QStringLiteral("frmAnalyseSales"));
    // Statement() reads the picked classes from this list.
    rptItemClass = AddClassLineChoices();
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
    SetOK();
}

TReportSql TfrmAnalyseSales::Statement() const
{
    const QString qty = QtyColumn();
    TReportSql sql({QStringLiteral("SELECT I.CLASS, I.SORTKEY, SUM(%1) AQTY, SUM(D.COST * %1) ACOST, "
                                   "SUM(D.SALESCOST * %1) BCOST,")
                        .arg(qty),
                    // As a real: a first family of whole dollars would
                    // otherwise type the column whole for every family.
                    QStringLiteral("1.0 * SUM(D.EXTEND) AEXTEND, O.ENTITY, C.CLASSDESC, E.[DESC] ENTITYDESC"),
                    ClassLinesFrom(), QStringLiteral("WHERE 0=0")});
    // The aliases used here and in the SELECT have to match those in ClassLinesFrom().
    AndDocuments(sql, QStringLiteral("O"), QStringLiteral("I"));
    sql.AndList(QStringLiteral("I.CLASS"), *rptItemClass);
    sql.Add(QStringLiteral("GROUP BY O.ENTITY, I.CLASS, I.SORTKEY, C.CLASSDESC, E.[DESC]"));
    // Entity, then class, is the order in which MakeReport tests for breaks; another order would
    // split a group into several totals.
    sql.Add(QStringLiteral("ORDER BY O.ENTITY, I.CLASS, I.SORTKEY"));
    return sql;
}

void TfrmAnalyseSales::GetReportDefaults(TDefaultList &defaults)
{
    // Starts from an empty list, so a repeated call does not add the entries twice.
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    AddItemClassDefault(defaults);
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmAnalyseSales::GetReportClass()
{
    // The right to see costs is fixed for the report here, since it decides the columns at
    // construction.
    return std::make_unique<uAnalyseSales::TRpt>(CostRight());
}

} // namespace zarn::reports
