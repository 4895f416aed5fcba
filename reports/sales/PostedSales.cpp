// The posted sales report: the posted invoices and credit notes of a date
// window per salesperson, each with what has been paid on it in accounts
// receivable and what is still owed. The payments of every invoice come
// from one grouped statement joined into the run's one query, not from a
// query per invoice.
#include "zarn/reports/SalesLineReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/DataSet.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"

namespace zarn::reports {

namespace uPostedSales {

using enum TAlignment;

// Widths, alignments and captions are parallel lists of fourteen entries. A new column needs an
// entry at the same place in each, and a cell at that place in TRpt::row and TRpt::total.
TColumns columns(bool costs)
{
    // "Type" is as wide as its heading.
    TColumns c{{8, 4, 35, 10, 12, 12, 12, 12, 10, 12, 12, 12, 12, 12},
               {taRightJustify, taCenter, taLeftJustify, taCenter, taRightJustify, taRightJustify, taRightJustify,
                taRightJustify, taCenter, taRightJustify, taRightJustify, taRightJustify, taRightJustify,
                taRightJustify},
               {QStringLiteral("Invoice #"), QStringLiteral("Type"), QStringLiteral("Customer"), QStringLiteral("Date"),
                QStringLiteral("Inv Total (Ex)"), QStringLiteral("Inv Total (Inc)"), QStringLiteral("Payments"),
                QStringLiteral("Balance"), QStringLiteral("Last Paymt"), QStringLiteral("GST"),
                QStringLiteral("Cost (Ex)"), QStringLiteral("Margin (Ex)"), QStringLiteral("Margin %"),
                QStringLiteral("Commission")},
               QStringLiteral("==============")};
    // The column is found by its caption, so this text must stay equal to the heading above.
    // Thirteen columns remain, and row and total leave out the same cell by testing costs_.
    if (!costs)
        DropColumn(c, QStringLiteral("Cost (Ex)"));
    return c;
}

// The running totals of a salesperson, an entity and the report.
struct TGT {
    // There is no field for the margin percentage, since percentages cannot be added up. The total
    // including tax is not kept either: it is SubTotal + GST.
    db::Money SubTotal, Payments, Balance, GST, Cost, Profit, Commission;
    int Count = 0;
    // Assigning an empty value resets each field to its default, so a new field is covered here
    // without a change. Add, in contrast, must be extended by hand.
    void Clear() { *this = {}; }
    void Add(const TGT &o)
    {
        SubTotal += o.SubTotal;
        Payments += o.Payments;
        Balance += o.Balance;
        GST += o.GST;
        Cost += o.Cost;
        Profit += o.Profit;
        Commission += o.Commission;
        Count += o.Count;
    }
};

// A payments sum beyond any real amount is taken as none.
db::Money calcPayment(const db::Field &payments)
{
    // The outer join in Statement leaves PMTS null for an invoice without payments. For the sums
    // that counts as zero.
    if (payments.isNull())
        return {};
    const db::Money p = payments.asMoney();
    const double v = p.toDouble();
    // Both limits are inclusive: 10,000,000,000 is kept, 10,000,000,001 becomes zero and leaves
    // the whole invoice total as balance. The double serves the comparison only; the exact Money
    // is what is returned.
    return v >= -10'000'000'000.0 && v <= 10'000'000'000.0 ? p : db::Money();
}

QString dateText(const db::Field &field)
{
    return field.isNull() ? QString() : db::formatValue(db::FieldType::Date, QVariant(field.asDate()), {});
}

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs)
        : TUnitRpt(QStringLiteral("Posted Sales."), columns(costs), TKvoReportOrientation::roLandscape), costs_(costs)
    {
    }

protected:
    // Walks the query once and breaks whenever the salesperson or entity changes. This works only
    // because Statement sorts by entity and then salesperson; rows in another order would split
    // one person into several groups.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmPostedSales>();
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        db::Query &q = *form.qryOE_;
        form.Statement().ApplyTo(q);
        // The guard is set up before the wait message and the open, so a failing query, a
        // cancelled run and a normal end all take down the messages and close the query.
        struct Finally {
            TRpt &r;
            db::Query &q;
            ~Finally()
            {
                r.PleaseWaitEnd();
                r.WorkingEnd();
                q.close();
                r.FillOut();
            }
        } finally{*this, q};
        PleaseWait(LoadZarnResString(5000));
        q.open();
        PleaseWaitEnd();
        // The maximum is capped at 65535 to agree with the 16-bit position passed to UpdateWorking
        // below.
        ShowWorking(LoadZarnResString(5001), int(std::min<qint64>(q.recordCount(), 65535)));
        // Same order as the list in TfrmPostedSales::Statement, so the date printed is the one
        // filtered on. The clamp turns an index of -1, no selection, into DATE.
        static const char *const dates[] = {"DATE", "LAYDATE", "REQDDATE"};
        const QString date = QLatin1String(dates[std::clamp(form.rptDateType->ItemIndex(), 0, 2)]);
        TGT person, entity, grand;
        QString salesman, entityKey, entityDesc;
        // The keys are copied because the query has already moved to the next group's first row
        // when the totals of the old group are printed.
        const auto take = [&] {
            salesman = q[QStringLiteral("SALESMAN")].asString();
            entityKey = q[QStringLiteral("ENTITY")].asString();
            entityDesc = q[QStringLiteral("ENTITYDESC")].asString().trimmed();
        };
        const auto headings = [&] {
            if (multi) {
                AddLine(QStringLiteral("Entity : ") + entityDesc);
                AddLine(QString());
            }
            AddLine(QStringLiteral("Salesperson : ") + salesman.trimmed());
            AddLine(QString());
        };
        // The close of a salesperson; `entityEnds` when its entity closes too.
        const auto closePerson = [&](bool entityEnds) {
            AddLine(QString());
            total(QStringLiteral("Totals For : %1 (%2)").arg(salesman.trimmed()).arg(person.Count), person);
            // The order matters: print, add upwards, then clear. Subtotals of 1000 and 500 for two
            // people of one entity give 1500 in entity and in grand. The grand total is fed from
            // person alone, so entity amounts are not counted twice.
            entity.Add(person);
            grand.Add(person);
            person.Clear();
            if (multi && entityEnds) {
                AddLine(QString());
                total(QStringLiteral("Totals For : %1 (%2)").arg(entityDesc).arg(entity.Count), entity);
                entity.Clear();
            }
        };
        int position = 0;
        q.first();
        // The first group gets its headings here, as the loop writes them only on a change. An
        // empty result prints no headings and no totals.
        if (!q.eof()) {
            take();
            headings();
        }
        for (; !q.eof(); q.next()) {
            // When the same salesperson is last in one entity and first in the next, the name does
            // not change; this flag still forces the break.
            const bool newEntity = multi && q[QStringLiteral("ENTITY")].asString() != entityKey;
            if (position > 0 && (newEntity || q[QStringLiteral("SALESMAN")].asString() != salesman)) {
                closePerson(newEntity);
                // Every salesperson starts a page of their own.
                FillOut();
                // Must come after closePerson, which still prints the old names.
                take();
                headings();
            }
            row(trueCosts, date, person);
            ++position;
            // The mask wraps the position: row 65,536 reports 0 and row 65,540 reports 4.
            // Cancelling leaves by exception, so no totals are printed for a partial run.
            if (UpdateWorking(position & 0xFFFF) || WorkingCancelled())
                RaiseException(QString(), true);
        }
        if (position > 0) {
            // The last group has no following row to trigger its close, so it is closed here
            // together with its entity.
            closePerson(true);
            AddLine(QString());
            // One character stands for one column: four blanks, four ruled amounts, a blank under
            // the last payment date, then five more rules, or four without the cost column. That
            // makes 14 or 13.
            AddSeparators(Columns.Widths, costs_ ? QStringLiteral("    ==== =====") : QStringLiteral("    ==== ===="));
            total(QStringLiteral("Grand Total"), grand);
        }
        return true;
    }

private:
    void row(bool trueCosts, const QString &date, TGT &person)
    {
        db::Query &q = *Dialog<TfrmPostedSales>().qryOE_;
        const db::Money sub = q[QStringLiteral("SUBTOTAL")].asMoney();
        const db::Money gst = q[QStringLiteral("GST")].asMoney();
        const db::Money cost = q[trueCosts ? QStringLiteral("COST") : QStringLiteral("BUFFCOST")].asMoney();
        const db::Money commission = q[QStringLiteral("SALESCOMIS")].asMoney();
        const db::Money total = sub + gst;
        const db::Money paid = calcPayment(q[QStringLiteral("PMTS")]);
        // Keeps "no payments" apart from payments that sum to zero: the first leaves the cell
        // blank, the second prints an amount.
        const bool anyPayment = !q[QStringLiteral("PMTS")].isNull();
        QStringList texts{q[QStringLiteral("NUMBER")].asString().trimmed(),
                          q[QStringLiteral("TYPE")].asString(),
                          q[QStringLiteral("COMPANY")].asString().trimmed(),
                          dateText(q[date]),
                          MoneyText(sub, price_),
                          MoneyText(total, price_),
                          anyPayment ? MoneyText(paid, price_) : QString(),
                          MoneyText(total - paid, price_),
                          dateText(q[QStringLiteral("LASTPAID")]),
                          MoneyText(gst, price_)};
        if (costs_)
            texts << MoneyText(cost, price_);
        texts << MoneyText(sub - cost, price_) << MoneyText(CalcMargin(sub, cost), price_)
              << MoneyText(commission, price_);
        Row(texts);
        // The unformatted amounts are added, so rounding in the printed text does not reach the
        // totals.
        person.SubTotal += sub;
        person.Payments += paid;
        person.Balance += total - paid;
        person.GST += gst;
        person.Cost += cost;
        person.Profit += sub - cost;
        person.Commission += commission;
        person.Count += 1;
    }

    void total(const QString &label, const TGT &t)
    {
        QStringList texts{QString(),
                          QString(),
                          label,
                          QString(),
                          MoneyText(t.SubTotal, price_),
                          MoneyText(t.SubTotal + t.GST, price_),
                          MoneyText(t.Payments, price_),
                          MoneyText(t.Balance, price_),
                          QString(),
                          MoneyText(t.GST, price_)};
        if (costs_)
            texts << MoneyText(t.Cost, price_);
        // The margin of a total comes from its summed price and cost.
        texts << MoneyText(t.Profit, price_) << MoneyText(CalcMargin(t.SubTotal, t.Cost), price_)
              << MoneyText(t.Commission, price_);
        // The label runs on past its column; the amounts keep theirs.
        AddCols(Columns.Widths, Columns.Aligns, texts, false);
    }

    bool costs_;
    QString price_;
};

} // namespace uPostedSales

TfrmPostedSales::TfrmPostedSales(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmPostedSales"));
    setWindowTitle(QStringLiteral("Posted Sales"));
    using enum TOEStandard;
    AddOEStandardControls({osDate, osDateType});
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    AddEntity();
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Costs"));
    // Created without a statement; MakeReport fills and opens it through the dialog, which
    // therefore has to stay alive while the report runs.
    qryOE_ = new db::Query(Connection, QString(), this);
    qryOE_->setObjectName(QStringLiteral("qryOE_"));
    FinishLayout();
    SetOK();
}

void TfrmPostedSales::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    using enum TOEStandard;
    // The same set of standard controls as in the constructor; the two lists have to change
    // together.
    AddOEStandard(defaults, {osDate, osDateType});
    AddEntityDefault(defaults);
}

TReportSql TfrmPostedSales::Statement() const
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    const QString date = QLatin1String(dates[std::clamp(rptDateType->ItemIndex(), 0, 2)]);
    // The outer joins keep an invoice that lacks a customer, entity or payment. P is grouped by
    // INVNO and so has at most one row per number, which stops several payments from repeating an
    // invoice. The aliases GST and BUFFCOST are the names row reads.
    TReportSql sql({QStringLiteral("SELECT O.ID, O.NUMBER, O.SALESMAN, O.REQDDATE, O.LAYDATE, O.[DATE], O.SUBTOTAL, "
                                   "O.FEDTAX GST, O.COST, O.SALESCOST BUFFCOST, O.SALESCOMIS, O.TYPE, O.ENTITY, "
                                   "C.COMPANY, E.[DESC] ENTITYDESC, P.PMTS, P.LASTPAID"),
                    QStringLiteral("FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                    QStringLiteral("LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    // Payments and receipts by invoice number, once for the run.
                    QStringLiteral("LEFT OUTER JOIN (SELECT A.INVNO, SUM(A.AMT) PMTS, MAX(A.[DATE]) LASTPAID FROM AR A "
                                   "WHERE A.[TYPE] IN ('PA', 'CR') GROUP BY A.INVNO) P ON P.INVNO = O.NUMBER"),
                    QStringLiteral("WHERE O.TYPE IN ('I', 'C')")});
    sql.And(QStringLiteral("O.POSTED = TRUE"));
    sql.AndCombo(QStringLiteral("O.ENTITY"), *rptEntity);
    sql.AndBetween(date, StartDate(), EndDate());
    // The first two sort keys carry the group breaks of MakeReport; number and date only order the
    // lines within a salesperson.
    sql.Add(QStringLiteral("ORDER BY O.ENTITY, O.SALESMAN, O.NUMBER, %1").arg(date));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmPostedSales::GetReportClass()
{
    // CostRight decides whether the cost column exists. Which cost the figures use is a separate
    // question, settled by TrueCostRight in MakeReport.
    return std::make_unique<uPostedSales::TRpt>(CostRight());
}

} // namespace zarn::reports
