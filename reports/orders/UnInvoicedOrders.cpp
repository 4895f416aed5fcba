// The uninvoiced orders report: the orders of a date range that hold a line
// on a received or closed purchase order or of an item type to be done, one
// line each with its total and the unapplied payments taken against it, by
// salesperson (ticked by default) within each entity, with counted totals.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uUnInvoicedOrderRpt {

using enum TAlignment;

// Serves as both the check box's text and the option's name in the defaults, which keeps the two
// the same.
const QString kGroupBySalesPerson = QStringLiteral("Group By Sales Person");

// One level of totals. A row is counted once, at the lowest level in use, and Add() carries a
// finished group up: salesperson to entity, entity to grand total.
struct TTotals {
    int Count = 0;
    db::Money Total, Payments;
    void Add(const TTotals &o)
    {
        Count += o.Count;
        Total += o.Total;
        Payments += o.Payments;
    }
};

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Uninvoiced Orders"),
                   {{8, 6, 20, 6, 30, 10, 12, 12},
                    {taRightJustify, taRightJustify, taLeftJustify, taRightJustify, taLeftJustify, taCenter,
                     taRightJustify, taRightJustify},
                    {QStringLiteral("Order #"), QStringLiteral("Cust #"), QStringLiteral("Company"), QStringLiteral("Job #"),
                     QStringLiteral("Job Description"), QStringLiteral("Date"), QStringLiteral("Order Total"),
                     QStringLiteral("Payments")},
                    QStringLiteral("========")})
    {
    }

protected:
    // Walks the sorted orders once, closing and opening groups as the entity or salesperson
    // changes. Payments are summed per order before they are joined, so two of 50 and 25 arrive as
    // a single 75 and don't double the order's row. The inner joins leave out orders without a
    // customer or job row.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmUnINvoicedOrders>();
        // Kept in a member because TotalLine() formats its amounts with it too.
        fmt_ = form.PriceFormat;
        const bool multi = form.MultiAcct;
        const bool bySalesperson =
            form.rptOptions->CheckBox(0) && form.rptOptions->CheckBox(0)->isChecked();

        // Each order's unapplied payments come with it, summed in the same
        // statement; an order has a line to do when one of its lines is on a
        // received or closed purchase order or of item type 1, 5 or 8.
        TReportSql sql({QStringLiteral("SELECT O.NUMBER, O.ID, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.FEDTAX, O.JOBNO, "
                                       "C.COMPANY, J.[DESC] JOBDESC, O.ENTITY, E.[DESC] ENTITYDESC, P.PAYMENTS"),
                        QStringLiteral("FROM OE O INNER JOIN CUST C ON O.ID = C.ID"),
                        QStringLiteral("  INNER JOIN JOBS J ON O.JOBNO = J.JOBNO"),
                        QStringLiteral("  LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                        QStringLiteral("  LEFT OUTER JOIN (SELECT A.INVNO, SUM(A.BAL) PAYMENTS FROM AR A"),
                        QStringLiteral("    WHERE A.TYPE = 'UN' AND A.OEDT = 'O' AND A.INVNO <> ''"),
                        QStringLiteral("    GROUP BY A.INVNO) P ON P.INVNO = O.NUMBER"),
                        QStringLiteral("WHERE O.TYPE = 'O'")});
        // EXISTS rather than a join, so that an order gives one row however many of its lines
        // qualify: three such lines on an order of 100 still add 100 to the totals, not 300.
        sql.And(QStringLiteral("EXISTS (SELECT 1 FROM OEDET D INNER JOIN ITEM I ON D.ITEM = I.ITEM "
                               "WHERE D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE "
                               "AND (D.POSTATUS IN ('R', 'Z') OR I.TYPE IN (1, 5, 8)))"));
        sql.AndBetween(QStringLiteral("O.[DATE]"), form.StartDate(), form.EndDate());
        sql.AndList(QStringLiteral("O.SALESMAN"), *form.rptSalesPerson);
        form.AndEntity(sql, QStringLiteral("O.ENTITY"));
        // The order has to match the grouping, as a group ends at the first row that differs.
        // Without salespeople as groups, the orders run by company within the entity.
        sql.Add(bySalesperson ? QStringLiteral("ORDER BY O.ENTITY, O.SALESMAN, O.NUMBER")
                              : QStringLiteral("ORDER BY O.ENTITY, C.COMPANY, O.NUMBER"));
        sql.ApplyTo(*form.qryData_);

        bool any = false;
        QString entity, entityName, salesman;
        TTotals person, entityTotals, grand;
        // Both heading lambdas read the names by reference, so the names must be set before the
        // call.
        const auto entityHeading = [&] {
            AddLine(QStringLiteral("Entity : ") + entityName);
            AddLine(QString());
        };
        const auto personHeading = [&] {
            AddLine(QStringLiteral("Salesperson : ") + salesman);
            AddLine(QString());
        };
        // The groups that end before a row of `entityBreak` / `personBreak`
        // (or at the end) print their totals.
        const auto endGroups = [&](bool entityBreak, bool personBreak) {
            // The inner group closes first, so that its sums are in the entity's totals before
            // those are printed: salespeople with 100 and 50 give an entity total of 150. The
            // person is cleared afterwards for the next group.
            if (bySalesperson && personBreak) {
                entityTotals.Add(person);
                TotalLine(QStringLiteral(" --"), QStringLiteral("Total for : ") + salesman, person);
                AddLine(QString());
                person = {};
            }
            if (entityBreak) {
                if (multi) {
                    TotalLine(QStringLiteral(" --"), QStringLiteral("Total for : ") + entityName, entityTotals);
                    AddLine(QString());
                }
                // Outside the `multi` test on purpose: without entity headings the sums must still
                // reach the grand total, which is fed from nowhere else.
                grand.Add(entityTotals);
                entityTotals = {};
            }
        };
        return WalkQuery(
            *form.qryData_,
            [&](db::Query &q) {
                const QString rowEntity = q[QStringLiteral("ENTITY")].asString();
                const QString rowSalesman = q[QStringLiteral("SALESMAN")].asString();
                if (!any) {
                    entity = rowEntity;
                    // Held beyond its row, because by the time the entity's total is printed the
                    // query already stands on the next entity's row.
                    entityName = FieldText(q, "ENTITYDESC");
                    if (multi)
                        entityHeading();
                    salesman = rowSalesman;
                    if (bySalesperson)
                        personHeading();
                } else {
                    // Without `multi` the entity never breaks, so all rows run on under one set of
                    // entity totals that is closed at the end.
                    const bool entityBreak = multi && rowEntity != entity;
                    // A new entity ends the salesperson's group even when the name stays the same,
                    // so someone with orders in two entities gets a subtotal in each.
                    const bool personBreak = entityBreak || rowSalesman != salesman;
                    // With grouping off, a change of salesperson alone is ignored; the rows are
                    // then sorted by company and the name may change from line to line.
                    if (entityBreak || (bySalesperson && personBreak)) {
                        // Must come before the names below are replaced, since the total lines
                        // print the names of the groups that are ending.
                        endGroups(entityBreak, personBreak);
                        if (entityBreak) {
                            FillOut();
                            entity = rowEntity;
                            entityName = FieldText(q, "ENTITYDESC");
                            entityHeading();
                        }
                        salesman = rowSalesman;
                        if (bySalesperson)
                            personHeading();
                    }
                }
                any = true;
                // The order's total is its subtotal plus FEDTAX: 200.00 and 10.00 print as 210.00.
                const db::Money total = q[QStringLiteral("SUBTOTAL")].asMoney() + q[QStringLiteral("FEDTAX")].asMoney();
                const db::Money payments = q[QStringLiteral("PAYMENTS")].asMoney();
                Row({FieldText(q, "NUMBER"), FieldText(q, "ID"), FieldText(q, "COMPANY"), FieldText(q, "JOBNO"),
                     FieldText(q, "JOBDESC"), FieldDate(q[QStringLiteral("DATE")]), MoneyText(total, fmt_),
                     MoneyText(payments, fmt_)});
                // Only one level takes the row. With grouping on, endGroups() passes it to the
                // entity later; adding it to both here would count it twice.
                TTotals &into = bySalesperson ? person : entityTotals;
                ++into.Count;
                into.Total += total;
                into.Payments += payments;
            },
            [&] {
                // A run without orders prints neither totals nor a grand total of zero.
                if (!any)
                    return;
                // No later row follows to close the last groups, so both are ended here. The grand
                // total is complete only after this.
                endGroups(true, true);
                TotalLine(QStringLiteral(" =="), QStringLiteral("Grand Total"), grand);
            });
    }

private:
    void TotalLine(const QString &rule, const QString &caption, const TTotals &t)
    {
        // 85 is the first six column widths, 8 + 6 + 20 + 6 + 30 + 10 = 80, plus 5 for the gaps
        // between them, so the two amounts stand under "Order Total" and "Payments". A change to
        // the report's columns needs this one adjusted.
        const TWidths widths{85, 12, 12};
        AddSeparators(widths, rule);
        // arg() applies to the count's text alone, not to the joined caption, so a percent sign in
        // a name is left as it is. Twelve orders of Smith read "Total for : Smith (12)".
        AddCols(widths, {taLeftJustify, taRightJustify, taRightJustify},
                {caption + QStringLiteral(" (%1)").arg(t.Count), MoneyText(t.Total, fmt_), MoneyText(t.Payments, fmt_)});
    }

    QString fmt_;
};

} // namespace uUnInvoicedOrderRpt

TfrmUnINvoicedOrders::TfrmUnINvoicedOrders(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmUnINvoicedOrders"));
    setWindowTitle(QStringLiteral("Un-Invoiced Orders"));
    AddDateRange();
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    AddEntity();
    rptSalesPerson = AddSalesPersonList();
    rptOptions = new TKvoRptCheckGroup(pnlForm);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->DisplayLabel = LoadZarnResString(5021);
    rptOptions->setTitle(rptOptions->DisplayLabel);
    rptOptions->SetItems({uUnInvoicedOrderRpt::kGroupBySalesPerson});
    // Possible only after SetItems(), which supplies the box. The defaults below start the option
    // ticked as well, so both ways of running begin with the same grouping.
    rptOptions->CheckBox(0)->setChecked(true);
    AddControl(rptOptions);
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
    SetOK();
}

void TfrmUnINvoicedOrders::GetReportDefaults(TDefaultList &defaults)
{
    using enum TOEStandard;
    defaults.Clear();
    AddOEStandard(defaults, {osDate});
    AddSalesPersonDefault(defaults);
    // Carries the check group's object name, as the constructor sets it.
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptOptions"), LoadZarnResString(5280));
    options.Add(uUnInvoicedOrderRpt::kGroupBySalesPerson, true);
    AddEntityDefault(defaults);
}

// A new report object for each call, owned by the caller.
std::unique_ptr<TKvoReport_Package> TfrmUnINvoicedOrders::GetReportClass()
{
    return std::make_unique<uUnInvoicedOrderRpt::TRpt>();
}

} // namespace zarn::reports
