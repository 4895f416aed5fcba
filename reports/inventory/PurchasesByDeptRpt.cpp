// The customer purchases by department report: customer purchase orders in
// a range of order days, grouped by the department of the document's
// salesperson and by salesperson, with counted totals at each break.
#include "zarn/reports/PurchaseHistoryReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QLocale>

namespace zarn::reports {

namespace uPurchasesByDepartment {

using enum TAlignment;

// For printed cells only. The group breaks in MakeReport read the untrimmed fields instead.
QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// One level of totals: money in money precision, the lines it covers.
struct TTotal {
    // Tax comes before Cost, and the braces in MakeReport fill the members in that order.
    db::Money Tax, Cost;
    int Count = 0;
    // Serves both a single row, given as a total with a count of 1, and the rolling up of a whole
    // level into the next.
    void Add(const TTotal &other)
    {
        Tax += other.Tax;
        Cost += other.Cost;
        Count += other.Count;
    }
};

// Keeps totals on three levels, but adds rows only to the lowest. salesmanTotal passes its sums to
// the department and departmentTotal passes them to the grand total, so each level is complete
// only after the one below it has been closed.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Customer Purchases By Department."),
                   {{10, 8, 6, 1, 30, 10, 12, 12, 12},
                    {taRightJustify, taRightJustify, taRightJustify, taCenter, taLeftJustify, taCenter, taRightJustify,
                     taRightJustify, taRightJustify},
                    {QStringLiteral("P.O. #"), QStringLiteral("Doc. #"), QStringLiteral("Job #"), QStringLiteral("T"),
                     QStringLiteral("Customer"), QStringLiteral("Date"), QStringLiteral("Cost"), QStringLiteral("Tax"),
                     QStringLiteral("Total")},
                    QStringLiteral("=========")})
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmPurchasesByDepartment>();
        // Set before the walk, because the row callback and totalLine both format with it.
        price_ = form.PriceFormat;
        form.Statement().ApplyTo(*form.qryData_);
        TTotal salesman, department, grand;
        QString curDept, curSalesman;
        // Stays true until a row arrives. It tells the row callback to print headings without
        // totals, and the closing callback whether there was anything to total.
        bool first = true;
        return WalkQuery(
            *form.qryData_,
            [&](db::Query &q) {
                // The breaks compare the stored names exactly: a case-only
                // change is a group of its own.
                const QString dept = q[QStringLiteral("DEPARTMENT")].asString();
                const QString sp = q[QStringLiteral("SALESMAN")].asString();
                if (first) {
                    AddLine(QStringLiteral("Department : ") + dept.trimmed());
                    AddLine(QStringLiteral("Sales Person : ") + sp.trimmed());
                    AddLine(QString());
                    first = false;
                } else if (dept != curDept) {
                    // The salesperson has to be closed first, since that call adds the last sums
                    // to the department. With salespeople of 3 and 2 rows, the department then
                    // prints a count of 5; the other way round it would miss the 2.
                    salesmanTotal(curSalesman, salesman, department);
                    departmentTotal(curDept, department, grand);
                    AddLine(QString());
                    AddLine(QStringLiteral("Department : ") + dept.trimmed());
                    // A new department restarts the salesperson as well, even when the name is the
                    // same as before.
                    AddLine(QStringLiteral("Sales Person : ") + sp.trimmed());
                    AddLine(QString());
                    // Both sums have been passed upward by now, so keeping them would count the
                    // same rows again at the next break.
                    salesman = {};
                    department = {};
                } else if (sp != curSalesman) {
                    salesmanTotal(curSalesman, salesman, department);
                    AddLine(QString());
                    AddLine(QStringLiteral("Sales Person : ") + sp.trimmed());
                    AddLine(QString());
                    // Only the salesperson is reset here; the department goes on collecting.
                    salesman = {};
                }
                // Updated after the break tests, because the totals printed there must still carry
                // the previous group's names.
                curDept = dept;
                curSalesman = sp;
                const db::Money cost = q[QStringLiteral("COST")].asMoney();
                const db::Money tax = q[QStringLiteral("FEDTAX")].asMoney();
                // A null CID means the outer join found no customer, and the name stays blank.
                // When BUSRES is true the company stands alone; otherwise title, first name and
                // company are joined, so "Mr", "Ann" and "Lee" give "Mr Ann Lee".
                const QString customer =
                    q[QStringLiteral("CID")].isNull()
                        ? QString()
                        : (q[QStringLiteral("BUSRES")].asBoolean()
                               ? text(q, "COMPANY")
                               : ConcatWithSeperator({text(q, "TITLE"), text(q, "FIRSTNAME"), text(q, "COMPANY")},
                                                     QStringLiteral(" ")));
                Row({text(q, "PONUMBER"), text(q, "NUMBER"), text(q, "JOBNO"), text(q, "TYPE"), customer,
                     FieldDate(q[QStringLiteral("PODATE")]), FieldMoney(q[QStringLiteral("COST")], price_),
                     FieldMoney(q[QStringLiteral("FEDTAX")], price_), MoneyText(cost + tax, price_)});
                // Added after the breaks, so the row counts toward its own group and not the one
                // just closed.
                salesman.Add({tax, cost, 1});
            },
            [&] {
                // An empty result prints no totals, not even a grand total of zero.
                if (first)
                    return;
                // No later row triggers a break for the last groups, so they are closed here,
                // again from the lowest level up. Without this the grand total would miss them.
                salesmanTotal(curSalesman, salesman, department);
                departmentTotal(curDept, department, grand);
                AddLine(QString());
                AddSeparators(totals_, QStringLiteral(" ==="));
                totalLine(QStringLiteral("Grand Totals (%1)").arg(grand.Count), grand);
            });
    }

private:
    void totalLine(const QString &caption, const TTotal &t)
    {
        // Four spans stand in for the nine columns. The widths 10, 8, 6, 1, 30 and 10 add up to
        // 65, and five single gaps make the 70 of the caption span, which puts the amounts under
        // "Cost", "Tax" and "Total".
        AddColsFixedWidths(totals_, {taLeftJustify, taRightJustify, taRightJustify, taRightJustify},
                           {caption, MoneyText(t.Cost, price_), MoneyText(t.Tax, price_), MoneyText(t.Cost + t.Tax, price_)});
    }
    // Prints the total and adds it to the next level up. It does not reset t, so a caller that
    // goes on to another group must do that.
    void salesmanTotal(const QString &name, const TTotal &t, TTotal &into)
    {
        AddSeparators(totals_, QStringLiteral(" ---"));
        totalLine(QStringLiteral("Totals for Sales Person : %1 (%2)").arg(name.trimmed()).arg(t.Count), t);
        into.Add(t);
    }
    // Call it after salesmanTotal for the department's last salesperson, or t is not yet complete.
    void departmentTotal(const QString &name, const TTotal &t, TTotal &into)
    {
        AddSeparators(totals_, QStringLiteral(" ---"));
        totalLine(QStringLiteral("Totals for Department : %1 (%2)").arg(name.trimmed()).arg(t.Count), t);
        into.Add(t);
    }

    // The caption spans "P.O. #" to "Date".
    const TWidths totals_{70, 12, 12, 12};
    QString price_;
};

} // namespace uPurchasesByDepartment

TfrmPurchasesByDepartment::TfrmPurchasesByDepartment(db::ConnectionPtr connection, QWidget *owner,
                                                     const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmPurchasesByDepartment"));
    setWindowTitle(QStringLiteral("Customer Purchases By Department"));
    AddDateRange(QStringLiteral("rptDates"));
    // Follows the long date format of the application's default locale, so the displayed dates
    // vary with the regional setting.
    rptDateRange->DisplayFormat = QLocale().dateFormat(QLocale::LongFormat);
    rptDepartments = NewReportAllList(pnlForm, QStringLiteral("rptDepartments"));
    rptDepartments->SetSQL({QStringLiteral("SELECT D.DEPARTMENT"), QStringLiteral("FROM DEPT D")});
    rptDepartments->SetKeyField(QStringLiteral("DEPARTMENT"));
    rptDepartments->SetDescField(QStringLiteral("DEPARTMENT"));
    // The search and sort entries name the field with its table alias D, as the SQL above does,
    // while the display entry uses the plain result column.
    rptDepartments->FindByFields.Add(QStringLiteral("D.DEPARTMENT"), LoadZarnResString(3210));
    rptDepartments->OrderByFields.Add(QStringLiteral("D.DEPARTMENT"), LoadZarnResString(3210));
    rptDepartments->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3210));
    // Index 0 is the single entry added above, so the field lists have to be filled first.
    rptDepartments->SetPickFindIndex(0);
    rptDepartments->SetPickOrderIndex(0);
    rptDepartments->setTitle(LoadZarnResString(58));
    rptDepartments->DisplayLabel = LoadZarnResString(58);
    rptDepartments->PickCaption = LoadZarnResString(58);
    rptDepartments->SetAllCaption(LoadZarnResString(381));
    AddControl(rptDepartments);
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    // Every change in the department choice checks again whether the report may be run.
    rptDepartments->OnChange = [this](QObject *) { SetOK(); };
    FinishLayout();
    // Sets the button's starting state, without waiting for the user to change anything.
    SetOK();
}

void TfrmPurchasesByDepartment::SetOK()
{
    // The report needs either all departments or at least one picked; with "all" unchecked and an
    // empty list, OK is turned off.
    pnlButtons->SetOK(rptDepartments->GetAllChecked() || rptDepartments->GetCount() > 0);
}

void TfrmPurchasesByDepartment::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    // Repeats the list's SQL, caption and sort field from the constructor, so a change to one
    // belongs in both.
    AddAllPickDefault(defaults, QStringLiteral("rptDepartments"), LoadZarnResString(381),
                      QStringLiteral("SELECT D.DEPARTMENT FROM DEPT D"), QStringLiteral("Department"),
                      QStringLiteral("Department"), {{QStringLiteral("D.Department"), 3210}}, 0);
}

TReportSql TfrmPurchasesByDepartment::Statement() const
{
    // Sorted by the upper-cased names, then the names themselves, so each
    // exact department and salesperson comes as one run of rows.
    TReportSql sql({QStringLiteral("SELECT DISTINCT O.NUMBER, O.TYPE, O.ID, O.SALESMAN, O.JOBNO, S.DEPARTMENT, D.PONUMBER, "
                                   "I.COST, I.FEDTAX, I.[DATE] PODATE, UPPER(S.DEPARTMENT) SORTFLD1, UPPER(O.SALESMAN) SORTFLD2,"),
                    QStringLiteral(" C.ID CID, C.COMPANY, C.FIRSTNAME, C.BUSRES, C.TITLE"),
                    QStringLiteral("FROM OE O INNER JOIN SALESMEN S ON O.SALESMAN = S.SALESMAN"),
                    QStringLiteral(" INNER JOIN OEDET D ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)"),
                    QStringLiteral(" INNER JOIN IP I ON D.PONUMBER = I.NUMBER"),
                    QStringLiteral(" LEFT OUTER JOIN CUST C ON O.ID = C.ID"),
                    QStringLiteral("WHERE D.POSTATUS IN ('Z', 'R')")});
    // A document with several lines on one purchase order joins to that order several times, and
    // SELECT DISTINCT folds the equal rows into one. Three lines on an order costing 100.00 print
    // and add 100.00 once, not 300.00. Selecting a field that differs by line would undo this.
    sql.And(QStringLiteral("I.TYPE = 'P'"));
    // An order whose flag was never filled counts as not cancelled.
    sql.And(QStringLiteral("((I.CANCELED = FALSE) OR (I.CANCELED IS NULL))"));
    sql.AndBetween(QStringLiteral("I.[DATE]"), StartDate(), EndDate());
    sql.AndList(QStringLiteral("S.DEPARTMENT"), *rptDepartments);
    // The breaks in MakeReport depend on this sort. With SELECT DISTINCT the sort fields generally
    // have to be in the select list too, which is why the upper-cased names are selected though
    // the report never reads them.
    sql.Add(QStringLiteral("ORDER BY SORTFLD1, S.DEPARTMENT, SORTFLD2, O.SALESMAN, D.PONUMBER, O.NUMBER, O.TYPE"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmPurchasesByDepartment::GetReportClass()
{
    return std::make_unique<uPurchasesByDepartment::TRpt>();
}

} // namespace zarn::reports
