// The year-on-year summaries: per salesperson or department, the twelve
// accounting periods of this year beside last year's, with the variance;
// one dialog for posted sales, quotes and work in progress.
#include "zarn/reports/SalesSummaries.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reports/ReportUtils.h"

#include <QCoreApplication>
#include <algorithm>

namespace zarn::reports {

namespace uPostedSalesForYear {

using enum TAlignment;

// Serves both the window title and the report title, so the two stay the same. Posted sales leaves
// the switch and takes the final return, which also catches a value outside the enumeration.
const char *caption(TDoing doing)
{
    switch (doing) {
    case TDoing::doQuotes:
        return "Quote Summary";
    case TDoing::doWIP:
        return "Work in Progress Summary";
    case TDoing::doPosted:
        break;
    }
    return "Posted Sales Summary";
}

// Only the headings depend on markUp here. The dollar column shows GetGP in both cases; the
// percentage follows the function chosen in the TRpt constructor.
TColumns columns(bool markUp)
{
    const QString amount = markUp ? QStringLiteral("Markup $") : QStringLiteral("Margin $");
    const QString percent = markUp ? QStringLiteral("Markup %") : QStringLiteral("Margin %");
    // Fifteen columns: the period, five for this year, five for last year and four for the
    // variance, which has no count. TRpt::row must supply its cells in this order.
    TColumns c{{6, 6, 14, 14, 14, 12, 6, 14, 14, 14, 12, 14, 14, 14, 12},
               {taLeftJustify},
               {QStringLiteral("Period"), QStringLiteral("No."), QStringLiteral("Sales"), QStringLiteral("Cost"), amount,
                percent, QStringLiteral("No."), QStringLiteral("Sales"), QStringLiteral("Cost"), amount, percent,
                QStringLiteral("Sales"), QStringLiteral("Cost"), amount, percent},
               QStringLiteral("===============")};
    // Only the period column is given an alignment above; the loop fills the other fourteen, so a
    // column added to the widths is right-aligned without further change.
    while (c.Aligns.size() < c.Widths.size())
        c.Aligns << taRightJustify;
    return c;
}

using Pct = db::Money (*)(db::Money, db::Money);

class TRpt : public TUnitRpt {
public:
    // The percentage function is picked once and used for period lines and totals alike, which
    // keeps the figures in line with the Markup or Margin headings.
    TRpt(TDoing doing, bool markUp)
        : TUnitRpt(QLatin1String(caption(doing)), columns(markUp), TKvoReportOrientation::roLandscape),
          pct_(markUp ? &CalcMarkUp : &zarn::CalcMargin)
    {
    }

protected:
    void Header() override
    {
        // Calls TKvoReport_Package directly and passes over the immediate base TUnitRpt, because
        // the column captions and rule are written below, after the extra line of group titles.
        TKvoReport_Package::Header();
        // Each title spans its group plus one character between columns. A year is 6+14+14+14+12 =
        // 60 with 4 gaps, so 64; the variance is 14+14+14+12 = 54 with 3 gaps, so 57. Changing a
        // column width means recalculating these.
        AddCols({6, 64, 64, 57}, {taCenter, taCenter, taCenter, taCenter},
                {QString(), QStringLiteral("Current Year"), QStringLiteral("Last Year"), QStringLiteral("Variance")}, true);
        AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, true);
        AddSeparators(Columns.Widths, Columns.Rule);
    }

    bool MakeReport() override
    {
        auto &form = Dialog<TfrmPostedSalesForYear>();
        price_ = form.PriceFormat;
        // Declared before BuildData runs, so an exception from there, such as a bad period code,
        // still closes the query and removes the wait message.
        struct Finally {
            TRpt &r;
            db::Query &q;
            ~Finally()
            {
                r.FillOut();
                q.close();
                r.PleaseWaitEnd();
            }
        } finally{*this, *form.qryData_};
        PleaseWait(LoadZarnResString(5000));
        // Everything is read into the dialog's keys before the first line is printed. The loops
        // below work from memory and no longer touch the query.
        form.BuildData();
        PleaseWait(LoadZarnResString(5001));
        const QString label = form.ByDepartment() ? QStringLiteral("Department : ") : QStringLiteral("Sales Person : ");
        // Summed over the periods of every key while they are printed, and shown once after the
        // last key.
        TfrmPostedSalesForYear::TPeriod curGrand, prevGrand;
        for (int k = 0; k < form.GetCount(); ++k) {
            const auto &key = form.GetSalesPerson(k);
            if (k > 0)
                FillOut();
            AddLine(label + key.SalesPerson());
            AddLine(QString());
            // All twelve periods are printed, including those without orders, which stay at their
            // cleared values. Index 0 prints as "01" and index 11 as "12".
            for (int p = 0; p < 12; ++p) {
                const auto &cur = key.GetCurrent(p);
                const auto &prev = key.GetPrevious(p);
                // The variance percentage of a period is worked out from the differences in sales
                // and cost. The total lines go another way and subtract the two percentages.
                row(QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0')), cur, prev, pct_(cur.Sales, cur.Cost),
                    pct_(prev.Sales, prev.Cost), pct_(cur.Sales - prev.Sales, cur.Cost - prev.Cost));
                curGrand.Sales += cur.Sales;
                curGrand.Cost += cur.Cost;
                curGrand.Count += cur.Count;
                prevGrand.Sales += prev.Sales;
                prevGrand.Cost += prev.Cost;
                prevGrand.Count += prev.Count;
            }
            // One character per column: a blank under the period, then fourteen dashes.
            AddSeparators(Columns.Widths, QStringLiteral(" --------------"));
            const TfrmPostedSalesForYear::TPeriod cur{key.GetCurrentSales(), key.GetCurrentCost(), key.GetCurrentCount()};
            const TfrmPostedSalesForYear::TPeriod prev{key.GetPreviousSales(), key.GetPreviousCost(),
                                                        key.GetPreviousCount()};
            total(cur, prev);
            // Lets the window repaint and react between keys, as the whole report is built in one
            // call.
            QCoreApplication::processEvents();
        }
        if (form.GetCount() > 0) {
            AddLine(QString());
            AddSeparators(Columns.Widths, QStringLiteral(" =============="));
            total(curGrand, prevGrand);
        }
        return true;
    }

private:
    // Shared by the totals of a key and the grand total. The percentages are taken from the summed
    // sales and cost, since those of the periods cannot be added. The empty first text leaves the
    // period cell blank.
    void total(const TfrmPostedSalesForYear::TPeriod &cur, const TfrmPostedSalesForYear::TPeriod &prev)
    {
        const db::Money c = pct_(cur.Sales, cur.Cost), p = pct_(prev.Sales, prev.Cost);
        row(QString(), cur, prev, c, p, c - p);
    }

    // The caller passes the variance percentage because period and total lines derive it
    // differently. The other variances are this year minus last year, so a fall in sales from 500
    // to 300 shows as -200.
    void row(const QString &first, const TfrmPostedSalesForYear::TPeriod &cur,
             const TfrmPostedSalesForYear::TPeriod &prev, db::Money curPct, db::Money prevPct, db::Money varPct)
    {
        const auto money = [this](db::Money m) { return MoneyText(m, price_); };
        const auto percent = [](db::Money m) { return MoneyText(m, QStringLiteral("0.00")); };
        Row({first, QString::number(cur.Count), money(cur.Sales), money(cur.Cost), money(cur.GetGP()), percent(curPct),
             QString::number(prev.Count), money(prev.Sales), money(prev.Cost), money(prev.GetGP()), percent(prevPct),
             money(cur.Sales - prev.Sales), money(cur.Cost - prev.Cost), money(cur.GetGP() - prev.GetGP()),
             percent(varPct)});
    }

    Pct pct_;
    QString price_;
};

} // namespace uPostedSalesForYear

// Takes a whole period code or just the year and looks at the first two characters only. The
// result keeps two digits: "2405" gives "23" and "1001" gives "09".
QString PreviousYearCode(const QString &current)
{
    bool ok = false;
    int year = current.left(2).toInt(&ok);
    // An empty code or one that starts with letters ends here, so no dialog is built on a year
    // that cannot be read.
    if (!ok)
        throw EZarnException(QStringLiteral("'%1' is not a valid integer value").arg(current.left(2)));
    // Wraps the century: "00" becomes 100 and then 99, where a plain subtraction would give -1.
    if (year == 0)
        year = 100;
    return QStringLiteral("%1").arg(year - 1, 2, 10, QLatin1Char('0'));
}

db::Money TfrmPostedSalesForYear::TPeriod::GetPercentGP() const
{
    return zarn::CalcMargin(Sales, Cost);
}

// Both lists get their twelve periods here. GetCurrent and GetPrevious are called with indexes 0
// to 11, so the size must not shrink.
TfrmPostedSalesForYear::TSalesPerson::TSalesPerson() : current_(12), previous_(12) {}

void TfrmPostedSalesForYear::TSalesPerson::Clear()
{
    for (auto *list : {&current_, &previous_})
        for (TPeriod &p : *list)
            p.Clear();
}

// The pointer to member selects the amount to add, so a single loop serves both sales and cost.
// Counts are integers and have their own function.
db::Money TfrmPostedSalesForYear::TSalesPerson::sum(const std::vector<TPeriod> &periods, db::Money TPeriod::*field)
{
    db::Money total;
    for (const TPeriod &p : periods)
        total += p.*field;
    return total;
}

int TfrmPostedSalesForYear::TSalesPerson::count(const std::vector<TPeriod> &periods)
{
    int total = 0;
    for (const TPeriod &p : periods)
        total += p.Count;
    return total;
}

// Taken from the year's sums, so a period with large sales weighs more than a small one; an
// average of the twelve percentages would not do that.
db::Money TfrmPostedSalesForYear::TSalesPerson::GetCurrentGPPercent() const
{
    return zarn::CalcMargin(GetCurrentSales(), GetCurrentCost());
}

db::Money TfrmPostedSalesForYear::TSalesPerson::GetPreviousGPPercent() const
{
    return zarn::CalcMargin(GetPreviousSales(), GetPreviousCost());
}

TfrmPostedSalesForYear::TfrmPostedSalesForYear(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                               TDoing doing)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmPostedSalesForYear"));
    SetDoing(doing);
    CurrentYear = ARPeriod.left(2);
    // PreviousYearCode cuts the year out of the full period code itself, and throws out of the
    // constructor if it is not a number.
    PreviousYear = PreviousYearCode(ARPeriod);
    rptGroupBy = new TKvoRptRadioGroup(pnlForm);
    rptGroupBy->setObjectName(QStringLiteral("rptGroupBy"));
    rptGroupBy->setTitle(QStringLiteral("Report By"));
    rptGroupBy->DisplayLabel = QStringLiteral("Reporting By");
    rptGroupBy->SetItems({QStringLiteral("Sales Person"), QStringLiteral("Department")});
    rptGroupBy->SetItemIndex(0);
    // Attached after the first index is set, as groupByClicked uses the two lists that are created
    // only further down. The constructor calls it itself once they exist.
    rptGroupBy->OnClick = [this](QObject *) { groupByClicked(); };
    AddControl(rptGroupBy);

    rptSalesman = AddAllList(QStringLiteral("rptSalesman"), 59, 59, 344);
    rptSalesman->SetSQL({QStringLiteral("SELECT SALESMAN, DEPARTMENT"), QStringLiteral("FROM SALESMEN"),
                         QStringLiteral("WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))")});
    rptSalesman->SetKeyField(QStringLiteral("SALESMAN"));
    rptSalesman->SetDescField(QStringLiteral("SALESMAN"));
    // Both pairs have the type const char * and int, which lets them form one list. Each field is
    // offered for searching and for sorting under the same text.
    for (const auto &[field, text] : {std::pair{"SALESMAN", 3025}, std::pair{"DEPARTMENT", 3019}}) {
        rptSalesman->FindByFields.Add(QLatin1String(field), LoadZarnResString(text));
        rptSalesman->OrderByFields.Add(QLatin1String(field), LoadZarnResString(text));
    }
    rptSalesman->DisplayFields.Add(QStringLiteral("SALESMAN"), LoadZarnResString(3082));
    rptSalesman->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3019));

    rptDepartment = AddAllList(QStringLiteral("rptDepartment"), 381, 381, 58);
    rptDepartment->SetSQL({QStringLiteral("SELECT DEPARTMENT"), QStringLiteral("FROM DEPT"), QStringLiteral("WHERE 0=0")});
    rptDepartment->SetKeyField(QStringLiteral("DEPARTMENT"));
    rptDepartment->SetDescField(QStringLiteral("DEPARTMENT"));
    rptDepartment->FindByFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3210));
    rptDepartment->OrderByFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3210));
    rptDepartment->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3210));
    for (TKvoADSRptAllListBox *list : {rptSalesman, rptDepartment})
        list->OnChange = [this](QObject *) { listChanged(); };

    const auto yearLine = [this](const char *name, const char *label, const QString *code) {
        auto *nvc = new reportcontrols::TKvoRptNVC(this);
        nvc->setObjectName(QLatin1String(name));
        nvc->DisplayLabel = QLatin1String(label);
        // The lambda holds a pointer to the member, not a copy, so the footer shows the year code
        // as it stands when the text is asked for.
        nvc->OnGetFooter = [code](QObject *, QString &text) { text = *code; };
        return nvc;
    };
    rptCurrent = yearLine("rptCurrent", "Current Year", &CurrentYear);
    rptPrevious = yearLine("rptPrevious", "Last Year", &PreviousYear);

    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
    // Shows the right list and sets the OK button for the initial choice. It comes last because it
    // needs the lists and the finished layout.
    groupByClicked();
}

void TfrmPostedSalesForYear::SetDoing(TDoing doing)
{
    doing_ = doing;
    setWindowTitle(QLatin1String(uPostedSalesForYear::caption(doing)));
}

void TfrmPostedSalesForYear::groupByClicked()
{
    const bool department = ByDepartment();
    // Exactly one of the two lists is visible at a time. The OK button depends on the visible one,
    // so it is worked out again after each switch.
    rptSalesman->setHidden(department);
    rptDepartment->setHidden(!department);
    listChanged();
}

void TfrmPostedSalesForYear::LoadFromOptions(const TOptionList &options)
{
    TSalesReportDialog::LoadFromOptions(options);
    // Loaded options may change the grouping, so the visible list and the OK button are brought
    // into line with it here.
    groupByClicked();
}

void TfrmPostedSalesForYear::listChanged()
{
    // Only the list shown restricts anything, so only it can leave nothing.
    const TKvoADSRptAllListBox *shown = ByDepartment() ? rptDepartment : rptSalesman;
    // With "all" checked an empty list is fine. With it unchecked and no entries, nothing is left
    // to report and OK is switched off.
    pnlButtons->SetOK(shown->GetAllChecked() || shown->GetCount() > 0);
}

// Returns one row per key and period with summed amounts. PERIODS is joined through the date
// conditions below, which place each order in the period whose start and end enclose its date.
// There is no sort; BuildData does that.
TReportSql TfrmPostedSalesForYear::Statement() const
{
    const bool department = ByDepartment();
    TReportSql sql(
        {department ? QStringLiteral("SELECT COUNT(*) QTY, S.DEPARTMENT KEYFIELD, SUM(O.SUBTOTAL) SUBTOTAL, "
                                     "SUM(O.COST) COST, SUM(O.SALESCOST) SALESCOST, P.PERIOD")
                    : QStringLiteral("SELECT COUNT(*) QTY, O.SALESMAN KEYFIELD, SUM(O.SUBTOTAL) SUBTOTAL, "
                                     "SUM(O.COST) COST, SUM(O.SALESCOST) SALESCOST, P.PERIOD"),
         department ? QStringLiteral("FROM OE O LEFT OUTER JOIN SALESMEN S ON O.SALESMAN = S.SALESMAN, PERIODS P")
                    : QStringLiteral("FROM OE O, PERIODS P"),
         QStringLiteral("WHERE 0=0")});
    // Each kind brings its order types and the date that places an order in a period: REQDDATE for
    // posted sales, DATE for quotes and work in progress. A new kind needs both, since without a
    // date condition every order would pair with every selected period.
    switch (doing_) {
    case TDoing::doPosted:
        sql.AndIn(QStringLiteral("O.TYPE"), {QStringLiteral("I"), QStringLiteral("C")});
        sql.And(QStringLiteral("O.POSTED = TRUE"));
        sql.And(QStringLiteral("O.REQDDATE BETWEEN P.[START] AND P.[END]"));
        break;
    case TDoing::doQuotes:
        sql.AndIn(QStringLiteral("O.TYPE"), {QStringLiteral("Q"), QStringLiteral("M")});
        sql.And(QStringLiteral("O.[DATE] BETWEEN P.[START] AND P.[END]"));
        break;
    case TDoing::doWIP:
        sql.AndIn(QStringLiteral("O.TYPE"), {QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("O")});
        // The null test is needed because a comparison with null is not true in SQL, so orders
        // whose flag was never set would otherwise drop out.
        sql.And(QStringLiteral("(O.POSTED = FALSE OR O.POSTED IS NULL)"));
        sql.And(QStringLiteral("O.[DATE] BETWEEN P.[START] AND P.[END]"));
        break;
    }
    // The thirteenth period of a thirteen-period year never counts.
    sql.And(QStringLiteral("(NOT P.PERIOD LIKE '__13')"));
    // Each underscore matches one character, so year "24" gives "24__", which covers 2401 to 2412.
    // Bind returns the text that goes into the condition in place of the value.
    const QString cur = sql.Bind(CurrentYear + QStringLiteral("__"));
    const QString prev = sql.Bind(PreviousYear + QStringLiteral("__"));
    sql.And(QStringLiteral("((P.PERIOD LIKE %1) OR (P.PERIOD LIKE %2))").arg(cur, prev));
    sql.AndList(QStringLiteral("O.SALESMAN"), *rptSalesman);
    // S is joined only when grouping by department. Grouped by sales person, the statement relies
    // on the hidden department list adding no condition.
    sql.AndList(QStringLiteral("S.DEPARTMENT"), *rptDepartment);
    sql.Add(department ? QStringLiteral("GROUP BY S.DEPARTMENT, P.PERIOD") : QStringLiteral("GROUP BY O.SALESMAN, P.PERIOD"));
    return sql;
}

// Plain search with an exact, case-sensitive comparison; null means the key is new. The pointer
// stays good while keys_ grows, because the vector moves its unique_ptrs and not the objects, but
// it ends with keys_.clear().
TfrmPostedSalesForYear::TSalesPerson *TfrmPostedSalesForYear::SalesPesronByName(const QString &key)
{
    for (auto &k : keys_)
        if (k->SalesPerson() == key)
            return k.get();
    return nullptr;
}

void TfrmPostedSalesForYear::BuildData()
{
    // Results of an earlier run are dropped first, so running the report again from the same
    // dialog does not mix two selections.
    keys_.clear();
    qryData_->close();
    Statement().ApplyTo(*qryData_);
    qryData_->open();
    const bool trueCosts = TrueCostRight();
    for (qryData_->first(); !qryData_->eof(); qryData_->next()) {
        const db::Query &q = *qryData_;
        const QString key = q[QStringLiteral("KEYFIELD")].asString();
        // The rows arrive in no fixed order, so the key is looked up for each one instead of being
        // compared with the row before.
        TSalesPerson *person = SalesPesronByName(key);
        if (!person) {
            keys_.push_back(std::make_unique<TSalesPerson>());
            person = keys_.back().get();
            person->SetSalesPerson(key);
        }
        const QString period = q[QStringLiteral("PERIOD")].asString();
        bool ok = false;
        // The number follows the two-digit year: "2403" gives "03", period 3, stored at index 2.
        const int number = period.mid(2, 2).toInt(&ok);
        // Guards the index into the twelve periods. A code such as "2400" or "24AB" stops the
        // report instead of reaching outside the list.
        if (!ok || number < 1 || number > 12)
            throw EZarnException(QStringLiteral("'%1' is not a valid integer value").arg(period.mid(2, 2)));
        // Whatever is not the current year goes to last year. That holds because Statement selects
        // just these two years.
        TPeriod &p = period.left(2) == CurrentYear ? person->GetCurrent(number - 1) : person->GetPrevious(number - 1);
        // The values are set, not added, as the grouping yields one row per key and period.
        // Changing the GROUP BY to something finer would make later rows overwrite earlier ones.
        p.SetSales(q[QStringLiteral("SUBTOTAL")].asMoney());
        p.SetCost(q[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney());
        p.SetCount(q[QStringLiteral("QTY")].asInteger());
    }
    // Byte order: capitals before small letters.
    std::stable_sort(keys_.begin(), keys_.end(), [](const auto &a, const auto &b) {
        // This order decides the sequence of the printed keys. "Zoe" comes before "adam", since Z
        // is byte 0x5A and a is 0x61.
        return a->SalesPerson().toUtf8() < b->SalesPerson().toUtf8();
    });
}

void TfrmPostedSalesForYear::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    // The names used here match the object names of the constructor's controls. The lines also
    // keep the constructor's order, so index 0 means Sales Person in both.
    auto &group = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptGroupBy"), QStringLiteral("Report By"));
    group.SetLines({QStringLiteral("Sales Person"), QStringLiteral("Department")});
    group.ItemIndex = 0;
    AddPickDefault(defaults, QStringLiteral("rptSalesman"), 59, 59,
                   QStringLiteral("SELECT Salesman, Department FROM Salesmen WHERE DiscontD = False"),
                   QStringLiteral("SalesMan"), QStringLiteral("SalesMan"),
                   {{QStringLiteral("SalesMan"), 3018}, {QStringLiteral("Department"), 3019}}, 0);
    AddPickDefault(defaults, QStringLiteral("rptDepartment"), 381, 381, QStringLiteral("SELECT Department FROM Dept WHERE 0=0"),
                   QStringLiteral("Department"), QStringLiteral("Department"), {{QStringLiteral("Department"), 3210}}, 0);
}

std::unique_ptr<TKvoReport_Package> TfrmPostedSalesForYear::GetReportClass()
{
    // The outcome of the rights check becomes the markUp argument: with it the report shows
    // markup, without it margin.
    return std::make_unique<uPostedSalesForYear::TRpt>(doing_, CheckRights(UserName, 51, *Connection));
}

void TfrmPostedSalesForYear::RunQuoteReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
{
    // The kind of report is fixed when the dialog is created, and so are its title and the orders
    // it selects. The rest of the run is the same for each kind.
    RunForm(Create<TfrmPostedSalesForYear>(std::move(connection), owner, userName, TDoing::doQuotes));
}

void TfrmPostedSalesForYear::RunWIPReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
{
    RunForm(Create<TfrmPostedSalesForYear>(std::move(connection), owner, userName, TDoing::doWIP));
}

TReportResults TfrmPostedSalesForYear::RunQuoteReport(db::ConnectionPtr connection, QWidget *owner,
                                                      const QString &userName, const TOptionList &options,
                                                      const TDirectEmailInfo &emailInfo, QString &errorText)
{
    // Cleared first, so a message left from the caller's previous run is not taken for a failure
    // of this one.
    errorText.clear();
    return RunFormEmail(Create<TfrmPostedSalesForYear>(std::move(connection), owner, userName, TDoing::doQuotes), options,
                        emailInfo, errorText);
}

TReportResults TfrmPostedSalesForYear::RunWIPReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                                    const TOptionList &options, const TDirectEmailInfo &emailInfo,
                                                    QString &errorText)
{
    errorText.clear();
    return RunFormEmail(Create<TfrmPostedSalesForYear>(std::move(connection), owner, userName, TDoing::doWIP), options,
                        emailInfo, errorText);
}

} // namespace zarn::reports
