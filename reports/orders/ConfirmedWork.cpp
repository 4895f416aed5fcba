// Confirmed work and work in progress: the invoices, credit notes and
// orders of a period (all of them, or the unposted ones), one line a
// document, grouped by entity (where several are kept), salesperson (work in
// progress) and document type, each group with its counted total, then a
// grand total.
#include "zarn/reports/MarginReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>

namespace zarn::reports {

// The margin is a share of the selling price, not a mark-up on cost: a total of 200 with a cost of
// 150 gives (200 - 150) / 200 * 100 = 25. A zero total would divide by zero, and a zero cost would
// read as a 100% margin, so both print asterisks instead of a figure.
QString DocMarginText(db::Money total, db::Money cost, const QString &fmt)
{
    if (total.isZero() || cost.isZero())
        return QStringLiteral("*****");
    return MoneyText(db::Money::fromDouble((total - cost).toDouble() / total.toDouble() * 100.0), fmt);
}

QString RoundedMarginText(db::Money price, db::Money cost, const QString &fmt)
{
    // The zero test is made on the rounded amounts, so a price or cost that rounds to nothing also
    // prints asterisks. The division below still uses the unrounded values.
    if (RoundTo2DP(price).isZero() || RoundTo2DP(cost).isZero())
        return QStringLiteral("*****");
    const db::Money m = db::Money::fromDouble((price - cost).toDouble() / DivideOK(price).toDouble() * 100.0);
    // Without a format the result takes two decimals, padded to at least five characters: a price
    // of 80 and a cost of 60 print as 25.00.
    return fmt.isEmpty() ? QString::asprintf("%5.2f", m.rounded(2).toDouble()) : MoneyText(m, fmt);
}

// The unit's own names (the units share one unity build).
namespace uConfirmedWork {

using enum TAlignment;

// Total excluding tax, GST, cost, margin, commission; and the documents.
struct TTotal {
    // The slots are used by index throughout: MakeReport fills them from each row, and TotalLine
    // prints them in the same order. A new amount needs the array, the loop in Add and both of
    // those places changed together.
    db::Money v[5];
    int count = 0;
    void Clear() { *this = {}; }
    void Add(const TTotal &o)
    {
        for (int i = 0; i < 5; ++i)
            v[i] += o.v[i];
        count += o.count;
    }
};

// How the two reports differ.
struct TLayout {
    QString Title;
    bool PostedColumn;  // "P": posted documents are listed too
    bool BySalesperson; // a group and a page per salesperson
    // The width covers the columns left of "Total (Ex)" plus one character for each gap between
    // them. With the posted column that is 8 + 4 + 1 + 35 + 10 = 58 and four gaps, so 62; without
    // it, 57 and three gaps, so 60. Changing a width in columns() means changing this too, or the
    // totals move out from under their amounts.
    quint8 LabelWidth;  // the total label spans the columns before the amounts
    std::function<QString(db::Money, db::Money, const QString &)> Margin;
    std::function<QString(const QString &)> TypeName;
};

// Starts from the full set of eleven columns and removes those this report or user does not get.
// The cells built in MakeReport must follow the same order and the same two conditions.
TColumns columns(const TLayout &layout, bool costs)
{
    // "Type" is as wide as its heading; the total label spans it.
    TColumns c{{8, 4, 1, 35, 10, 12, 12, 12, 12, 12, 12},
               {taRightJustify, taCenter, taCenter, taLeftJustify, taCenter, taRightJustify, taRightJustify,
                taRightJustify, taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Doc #"), QStringLiteral("Type"), QStringLiteral("P"), QStringLiteral("Customer"),
                QStringLiteral("Date"), QStringLiteral("Total (Ex)"), QStringLiteral("GST"), QStringLiteral("Cost (Ex)"),
                QStringLiteral("Margin (Ex)"), QStringLiteral("Margin %"), QStringLiteral("Commission")},
               QStringLiteral("===========")};
    // Widths, alignments, captions and the rule run in parallel, one entry or character a column,
    // so a column has to leave all four at once. The rule is the same character throughout, which
    // is why shortening it at the end will do.
    const auto drop = [&c](qsizetype at) {
        c.Widths.removeAt(at);
        c.Aligns.removeAt(at);
        c.Captions.removeAt(at);
        c.Rule.chop(1);
    };
    // The cost column at 7 goes before the posted column at 2. The other way round, the cost would
    // already have moved to 6 and the margin amount would be removed in its place.
    if (!costs)
        drop(7);
    if (!layout.PostedColumn)
        drop(2);
    return c;
}

// Types other than these three give an empty description; the statement selects only these three.
QString typeText(const QString &type)
{
    const QString t = type.trimmed();
    if (t == QLatin1String("I"))
        return QStringLiteral("Invoice");
    if (t == QLatin1String("O"))
        return QStringLiteral("Order");
    if (t == QLatin1String("C"))
        return QStringLiteral("Credit");
    return {};
}

QString confirmedMargin(db::Money total, db::Money cost, const QString &fmt)
{
    return DocMarginText(total, cost, fmt);
}

// The caller's price format is ignored here: this percentage is printed with two decimals whatever
// format the dialog holds.
QString progressMargin(db::Money total, db::Money cost, const QString &)
{
    return MoneyText(CalcMargin(total, cost), QStringLiteral("0.00"));
}

// Reports keep a reference to these layouts rather than a copy, so they have to outlive every
// report; being at namespace scope, they do.
const TLayout kConfirmed{QStringLiteral("Confirmed Work."), true, false, 62, confirmedMargin, typeText};
const TLayout kProgress{QStringLiteral("Work In Progress."), false, true, 60, progressMargin,
                        [](const QString &type) { return GetDocName(type.trimmed()); }};

class TRpt : public TUnitRpt {
public:
    TRpt(const TLayout &layout, bool costs)
        : TUnitRpt(layout.Title, columns(layout, costs), TKvoReportOrientation::roLandscape), ShowCosts(costs),
          layout_(layout)
    {
    }

    // Fixed at construction from the same flag that shaped the columns, so headings, rows and
    // total lines agree on whether there is a cost amount.
    const bool ShowCosts;

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TDocumentsDialog>();
        fmt_ = form.PriceFormat;
        // This right chooses which cost is used, while ShowCosts decides whether the cost column
        // is printed. The margins follow the chosen cost even when the column is left out.
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        db::Query &q = *form.qryOE_;
        form.Statement().ApplyTo(q);
        TTotal type, person, entity, grand;
        QString typeKey, typeDesc, entityKey, entityDesc, salesman;
        bool first = true;
        // The key is kept untrimmed because the break test compares it with the raw field; only
        // the description is trimmed for printing.
        const auto startEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            entity.Clear();
            AddLine(QStringLiteral("Entity : ") + entityDesc);
            AddLine(QString());
        };
        const auto startPerson = [&](db::Query &r) {
            salesman = r[QStringLiteral("SALESMAN")].asString();
            person.Clear();
            AddLine(QStringLiteral("Salesperson : ") + salesman.trimmed());
            AddLine(QString());
        };
        const auto startType = [&](db::Query &r) {
            typeKey = r[QStringLiteral("TYPE")].asString();
            typeDesc = layout_.TypeName(typeKey);
            type.Clear();
            AddLine(QStringLiteral("Document Type : ") + typeDesc);
            AddLine(QString());
        };
        // Rows are added to the type total alone, and this step carries it to the three outer
        // totals. It must therefore run before closePerson, closeEntity or the grand total line,
        // or they would lack their last type. Each outer total is fed directly from here, not from
        // the one below it, so nothing is counted twice.
        const auto closeType = [&] {
            person.Add(type);
            entity.Add(type);
            grand.Add(type);
            TotalLine(QStringLiteral("Total for : ") + typeDesc, type, false);
            AddLine(QString());
        };
        const auto closePerson = [&] {
            TotalLine(QStringLiteral("Total for : ") + salesman.trimmed(), person, false);
            AddLine(QString());
        };
        const auto closeEntity = [&] {
            TotalLine(QStringLiteral("Total for : ") + entityDesc, entity, false);
            AddLine(QString());
        };
        // Groups are found by comparing each row with the one before, so the rows of a group must
        // arrive together. The ORDER BY in DocumentsStatement has to keep the same nesting as the
        // tests below.
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const bool byPerson = layout_.BySalesperson;
                if (first) {
                    first = false;
                    if (multi)
                        startEntity(r);
                    if (byPerson)
                        startPerson(r);
                    startType(r);
                } else if (multi && r[QStringLiteral("ENTITY")].asString() != entityKey) {
                    closeType();
                    if (byPerson)
                        closePerson();
                    closeEntity();
                    // Each entity starts on a page of its own.
                    FillOut();
                    startEntity(r);
                    if (byPerson)
                        startPerson(r);
                    startType(r);
                } else if (byPerson && r[QStringLiteral("SALESMAN")].asString() != salesman) {
                    closeType();
                    closePerson();
                    // And so does each salesperson.
                    FillOut();
                    startPerson(r);
                    startType(r);
                } else if (r[QStringLiteral("TYPE")].asString() != typeKey) {
                    closeType();
                    startType(r);
                }
                // The breaks above have already closed the old group and cleared the new one, so
                // this row counts towards the group it is printed in.
                TTotal t;
                t.v[0] = r[QStringLiteral("SUBTOTAL")].asMoney();
                t.v[1] = r[QStringLiteral("GST")].asMoney();
                t.v[2] = r[trueCosts ? QStringLiteral("COST") : QStringLiteral("BUFFCOST")].asMoney();
                t.v[3] = t.v[0] - t.v[2];
                t.v[4] = r[QStringLiteral("SALESCOMIS")].asMoney();
                t.count = 1;
                QStringList texts{r[QStringLiteral("NUMBER")].asString().trimmed(), r[QStringLiteral("TYPE")].asString().trimmed()};
                if (layout_.PostedColumn)
                    texts << (r[QStringLiteral("POSTED")].asBoolean() ? QStringLiteral("*") : QString());
                texts << r[QStringLiteral("COMPANY")].asString().trimmed() << FieldDate(r[QStringLiteral("DATE")])
                      << MoneyText(t.v[0], fmt_) << MoneyText(t.v[1], fmt_);
                if (ShowCosts)
                    texts << MoneyText(t.v[2], fmt_);
                texts << MoneyText(t.v[3], fmt_) << layout_.Margin(t.v[0], t.v[2], fmt_) << MoneyText(t.v[4], fmt_);
                Row(texts);
                type.Add(t);
                // Lets the window repaint and respond during a long report. Other event handlers
                // can therefore run between two rows.
                QCoreApplication::processEvents();
            },
            [&] {
                // No row was read, so there is no open group to close and no total is printed.
                if (first)
                    return;
                // A group is otherwise closed only when the next one starts, so the last groups
                // are closed here, from the inside out.
                closeType();
                if (layout_.BySalesperson)
                    closePerson();
                if (multi)
                    closeEntity();
                TotalLine(QStringLiteral("Grand Total"), grand, true);
            });
    }

private:
    void TotalLine(const QString &label, const TTotal &t, bool grand)
    {
        TWidths widths{layout_.LabelWidth};
        TAligns aligns{taLeftJustify};
        QStringList texts{label + QStringLiteral(" (%1)").arg(t.count)};
        QString rule(QLatin1Char(' '));
        // Adds width, alignment, text and rule character together, so the four stay equally long
        // whether or not the cost is shown. The rule starts with a blank for the label, which gets
        // no line above it.
        const auto amount = [&](const QString &text) {
            widths << 12;
            aligns << taRightJustify;
            texts << text;
            rule += grand ? QLatin1Char('=') : QLatin1Char('-');
        };
        amount(MoneyText(t.v[0], fmt_));
        amount(MoneyText(t.v[1], fmt_));
        if (ShowCosts)
            amount(MoneyText(t.v[2], fmt_));
        amount(MoneyText(t.v[3], fmt_));
        // The percentage is worked out from the summed amounts, not averaged over the documents.
        // Totals of 100 and 300 with costs of 50 and 270 give (400 - 320) / 400 = 20% on the
        // confirmed report, where the average of 50% and 10% would be 30%.
        amount(layout_.Margin(t.v[0], t.v[2], fmt_));
        amount(MoneyText(t.v[4], fmt_));
        AddSeparators(widths, rule);
        AddColsFixedWidths(widths, aligns, texts, false);
    }

    QString fmt_;
    const TLayout &layout_;
};

// Both reports' statement: the dialog's choices, every value bound.
TReportSql DocumentsStatement(const TDocumentsDialog &form, bool unpostedOnly)
{
    // MakeReport reads the fields by these aliases, such as GST and BUFFCOST. The outer joins keep
    // documents that have no matching customer or entity record.
    TReportSql sql({QStringLiteral("SELECT O.ID, O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.FEDTAX GST, O.COST, "
                                   "O.SALESCOST BUFFCOST, O.SALESCOMIS, O.TYPE, O.ENTITY, O.POSTED, C.COMPANY, "
                                   "E.[DESC] ENTITYDESC"),
                    QStringLiteral("FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE TRIM(O.TYPE) IN ('I', 'C', 'O')")});
    // A document whose posted flag was never set counts as unposted, which a plain comparison with
    // FALSE would miss.
    if (unpostedOnly)
        sql.And(QStringLiteral("((O.POSTED = FALSE) OR (O.POSTED IS NULL))"));
    const TKvoRptAllCmb *entity = form.rptEntity;
    // The entity restricts the report only if its control exists, is not hidden and has a single
    // choice rather than all.
    if (entity && !entity->isHidden() && !entity->GetAllChecked())
        sql.And(QStringLiteral("TRIM(O.ENTITY) = ") + sql.Bind(entity->GetKey().trimmed()));
    sql.AndList(QStringLiteral("O.SALESMAN"), *form.rptSalesPerson);
    sql.AndBetween(QStringLiteral("O.[DATE]"), form.StartDate(), form.EndDate());
    // By type letter: within a group credits, then invoices, then orders.
    sql.Add(unpostedOnly ? QStringLiteral("ORDER BY O.ENTITY, O.SALESMAN, O.TYPE, O.NUMBER, O.[DATE]")
                         : QStringLiteral("ORDER BY O.ENTITY, O.TYPE, O.NUMBER, O.[DATE]"));
    return sql;
}

} // namespace uConfirmedWork

TDocumentsDialog::TDocumentsDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                   const QString &caption, const QString &name)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(caption);
    setObjectName(name);
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayLabel = QStringLiteral("Created");
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    AddEntity();
    rptSalesPerson = AddSalesPersonList();
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Costs"));
    // Uses the base class's Connection, since the parameter was moved from in the initialiser
    // list. The query gets its statement in MakeReport, at each run.
    qryOE_ = new db::Query(Connection, QString(), this);
    qryOE_->setObjectName(QStringLiteral("qryOE_"));
    FinishLayout();
    SetOK();
}

TfrmConfirmedWork::TfrmConfirmedWork(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TDocumentsDialog(std::move(connection), owner, userName, QStringLiteral("Confirmed Work"),
                       QStringLiteral("frmConfirmedWork"))
{
}

TReportSql TfrmConfirmedWork::Statement() const
{
    return uConfirmedWork::DocumentsStatement(*this, false);
}

void TfrmConfirmedWork::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    AddSalesPersonDefault(defaults);
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmConfirmedWork::GetReportClass()
{
    // The cost right is read when the report is created and stays fixed for that report.
    return std::make_unique<uConfirmedWork::TRpt>(uConfirmedWork::kConfirmed, CostRight());
}

TfrmWorkInProgress::TfrmWorkInProgress(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TDocumentsDialog(std::move(connection), owner, userName, QStringLiteral("Work In Progress"),
                       QStringLiteral("frmWorkInProgress"))
{
}

TReportSql TfrmWorkInProgress::Statement() const
{
    return uConfirmedWork::DocumentsStatement(*this, true);
}

void TfrmWorkInProgress::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    AddSalesPersonDefault(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmWorkInProgress::GetReportClass()
{
    return std::make_unique<uConfirmedWork::TRpt>(uConfirmedWork::kProgress, CostRight());
}

} // namespace zarn::reports
