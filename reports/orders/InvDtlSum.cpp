// Invoice creation: the invoices and credit notes of a period, by document
// date, with their sales, cost and margin; a line a document in the
// summary, each document's lines and its margin in the detail; a total an
// entity where several are kept, then a grand total.
#include "zarn/reports/MarginReports.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>

namespace zarn::reports {

namespace uInvSD {

using enum TAlignment;

// The amounts of a document, an entity or the whole report. Margins aren't summed but worked out
// from these two, as percentages can't be added up.
struct TTotal {
    db::Money cost, sales;
    void Clear() { *this = {}; }
    void Add(const TTotal &o)
    {
        cost += o.cost;
        sales += o.sales;
    }
};

// Used for the margins of lines, documents and totals alike, so that they show the same number of
// decimals.
const QString kMarginFmt = QStringLiteral("0.00");

// The detail has Item and Qty where the summary has Customer, which makes nine columns against
// eight. Both end in Extended, Cost and Margin%, and the code that places totals counts back from
// that end.
TColumns columns(bool detail, bool costs)
{
    TColumns c = detail ? TColumns{{8, 3, 10, 20, 30, 9, 15, 15, 10},
                                   {taRightJustify, taCenter, taCenter, taLeftJustify, taLeftJustify, taRightJustify,
                                    taRightJustify, taRightJustify, taRightJustify},
                                   {QStringLiteral("Invoice #"), QStringLiteral("T"), QStringLiteral("Date"),
                                    QStringLiteral("Sales Perosn"), QStringLiteral("Item"), QStringLiteral("Qty"),
                                    QStringLiteral("Extended"), QStringLiteral("Cost"), QStringLiteral("Margin%")},
                                   QStringLiteral("---------")}
                        : TColumns{{8, 3, 10, 20, 25, 15, 15, 10},
                                   {taRightJustify, taCenter, taCenter, taLeftJustify, taLeftJustify, taRightJustify,
                                    taRightJustify, taRightJustify},
                                   {QStringLiteral("Invoice #"), QStringLiteral("T"), QStringLiteral("Date"),
                                    QStringLiteral("Sales Perosn"), QStringLiteral("Customer"), QStringLiteral("Extended"),
                                    QStringLiteral("Cost"), QStringLiteral("Margin%")},
                                   QStringLiteral("--------")};
    if (!costs) {
        // Cost is the last column but one in both layouts: index 7 of nine in the detail, 6 of
        // eight in the summary. The three lists and the rule shrink together.
        const qsizetype at = c.Widths.size() - 2;
        c.Widths.removeAt(at);
        c.Aligns.removeAt(at);
        c.Captions.removeAt(at);
        c.Rule.chop(1);
    }
    return c;
}

// One class for both forms of the report. The rows come sorted by document; the totals are built
// from the document headers, while the lines serve only for printing.
class TRpt : public TUnitRpt {
public:
    // The base class is set up before the members, so the columns are made from the parameters and
    // not from Detail and ShowCosts.
    TRpt(bool detail, bool costs)
        : TUnitRpt(detail ? QStringLiteral("Invoice Detail Report.") : QStringLiteral("Invoice Summary Report."),
                   columns(detail, costs), TKvoReportOrientation::roPortrait),
          Detail(detail), ShowCosts(costs)
    {
    }

    const bool Detail, ShowCosts;

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmInvDtlSum>();
        fmt_ = form.PriceFormat;
        const QString qtyFmt = form.QtyFormat;
        // Chooses between the two cost fields. Whether a cost is printed at all is a separate
        // matter, held in ShowCosts.
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        db::Query &q = *form.qryOE_;
        form.Statement().ApplyTo(q);
        const QString costField = trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST");
        // These aliases are selected only in the detail statement, so the field may be read only
        // while printing lines.
        const QString lineCostField = trueCosts ? QStringLiteral("LCOST") : QStringLiteral("LSALESCOST");
        TTotal group, grand, doc;
        QString entityKey, docKey;
        // "lines" tells whether a line of the current document has been printed. It decides who
        // carries the document's number and date, and whether a margin row follows.
        bool first = true, lines = false;
        const auto startEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            AddLine(QStringLiteral("Entity : ") + r[QStringLiteral("ENTITYDESC")].asString().trimmed());
            AddLine(QString());
        };
        // Adds the document to its entity even if it had no lines to print. It isn't cleared here,
        // because the next document overwrites both amounts. Index 4 is the Item column of the
        // detail layout.
        const auto closeDoc = [&] {
            if (Detail && lines)
                Row(texts({{4, QStringLiteral("Invoice Margin")}}, DocMarginText(doc.sales, doc.cost, kMarginFmt)));
            group.Add(doc);
        };
        // The group goes into the grand total before it is cleared. Without several entities it
        // runs once, at the end, and its line is the total of the report.
        const auto closeGroup = [&] {
            if (Detail)
                AddLine(QString());
            grand.Add(group);
            AddSeparators(Columns.Widths, separator(false));
            TotalLine(group);
            group.Clear();
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                // The number alone doesn't identify a document: invoice 1001 and credit note 1001
                // become "I|1001" and "C|1001". In the detail the key also repeats over the lines
                // of one document.
                const QString key = r[QStringLiteral("TYPE")].asString() + QLatin1Char('|') +
                                    r[QStringLiteral("NUMBER")].asString();
                const bool newDoc = first || key != docKey;
                if (first) {
                    first = false;
                    if (multi)
                        startEntity(r);
                } else if (newDoc) {
                    // Must come before the test for a new entity, so that the finished document is
                    // counted in the entity it belongs to.
                    closeDoc();
                    if (multi && r[QStringLiteral("ENTITY")].asString() != entityKey) {
                        closeGroup();
                        // Each entity starts on a page of its own.
                        FillOut();
                        startEntity(r);
                    } else if (Detail) {
                        AddLine(QString());
                    }
                }
                const QStringList head{r[QStringLiteral("NUMBER")].asString().trimmed(),
                                       r[QStringLiteral("TYPE")].asString().trimmed(), FieldDate(r[QStringLiteral("DATE")]),
                                       r[QStringLiteral("SALESMAN")].asString().trimmed()};
                if (newDoc) {
                    docKey = key;
                    // Taken once a document, because the join repeats the header on each of its
                    // lines. Added up row by row, a document of 200 with three lines would count
                    // as 600.
                    doc.sales = r[QStringLiteral("SUBTOTAL")].asMoney();
                    doc.cost = r[costField].asMoney();
                    lines = false;
                    // The summary has one row a document, so it is printed at once; its amounts
                    // are still added to the totals later, by closeDoc.
                    if (!Detail) {
                        QStringList t = head;
                        t << r[QStringLiteral("COMPANY")].asString().trimmed() << MoneyText(doc.sales, fmt_);
                        if (ShowCosts)
                            t << MoneyText(doc.cost, fmt_);
                        t << DocMarginText(doc.sales, doc.cost, kMarginFmt);
                        Row(t);
                    }
                }
                // LTYPE is null where the outer join found no line. Such a document prints nothing
                // in the detail, though its header amounts are already held for the totals.
                if (Detail && !r[QStringLiteral("LTYPE")].isNull()) {
                    const double qty = r[QStringLiteral("QTYSHIP")].asFloat();
                    const db::Money extend = r[QStringLiteral("EXTEND")].asMoney();
                    // The line's cost is for one unit and has to be multiplied by the quantity,
                    // while EXTEND is used as it stands.
                    const db::Money cost = r[lineCostField].asMoney().multipliedBy(qty);
                    // Only the first line shows number, type, date and salesman; later lines get
                    // four blanks in their place to keep the columns aligned.
                    QStringList t = lines ? QStringList{QString(), QString(), QString(), QString()} : head;
                    t << r[QStringLiteral("LDESC")].asString().trimmed()
                      << db::formatValue(db::FieldType::Double, qty, qtyFmt) << MoneyText(extend, fmt_);
                    if (ShowCosts)
                        t << MoneyText(cost, fmt_);
                    t << DocMarginText(extend, cost, kMarginFmt);
                    Row(t);
                    lines = true;
                }
                // Handles waiting events after each row, so that the user interface keeps
                // responding during a long report.
                QCoreApplication::processEvents();
            },
            [&] {
                if (first)
                    return;
                // The last document and entity have no following row to close them. The document
                // goes first, as the entity's total needs it.
                closeDoc();
                closeGroup();
                if (multi) {
                    AddLine(QString());
                    AddSeparators(Columns.Widths, separator(true));
                    TotalLine(grand);
                }
            });
    }

private:
    // The row's texts: empty but for the columns given and the margin.
    QStringList texts(const QList<std::pair<int, QString>> &set, const QString &marginText) const
    {
        QStringList t;
        for (qsizetype i = 0; i < Columns.Widths.size() - 1; ++i)
            t << QString();
        for (const auto &[at, text] : set)
            t[at] = text;
        t << marginText;
        return t;
    }

    // One character a column: blanks, then a rule under each amount and the margin. The detail
    // with costs gives six blanks and three rules, without costs six blanks and two.
    QString separator(bool grand) const
    {
        const QChar rule = grand ? QLatin1Char('=') : QLatin1Char('-');
        const int amounts = ShowCosts ? 3 : 2;
        return QString(Columns.Widths.size() - amounts, QLatin1Char(' ')) + QString(amounts, rule);
    }

    void TotalLine(const TTotal &t)
    {
        // Hiding the cost removes one column and one amount, so Extended keeps its place: 9 - 3
        // and 8 - 2 both give 6 in the detail, 8 - 3 and 7 - 2 both give 5 in the summary.
        const qsizetype salesAt = Columns.Widths.size() - (ShowCosts ? 3 : 2);
        QList<std::pair<int, QString>> set{{int(salesAt), MoneyText(t.sales, fmt_)}};
        if (ShowCosts)
            set.push_back({int(salesAt + 1), MoneyText(t.cost, fmt_)});
        Row(texts(set, DocMarginText(t.sales, t.cost, kMarginFmt)));
    }

    QString fmt_;
};

} // namespace uInvSD

// Without a mode the dialog is the summary.
TfrmInvDtlSum::TfrmInvDtlSum(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TfrmInvDtlSum(std::move(connection), owner, userName, false)
{
}

// The mode is fixed for the life of the dialog. It sets the title, the SQL and the layout of the
// report, which have to agree.
TfrmInvDtlSum::TfrmInvDtlSum(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool detailMode)
    : TSalesReportDialog(std::move(connection), owner, userName), DetailMode(detailMode)
{
    setWindowTitle(DetailMode ? QStringLiteral("Invoice Creation Details") : QStringLiteral("Invoice Creation Summary"));
    setObjectName(QStringLiteral("frmInvDtlSum"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    AddEntity();
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Costs"));
    // Left without SQL until MakeReport applies Statement to it, so the dates and entities are
    // those chosen at the time of the run.
    qryOE_ = new db::Query(Connection, QString(), this);
    qryOE_->setObjectName(QStringLiteral("qryOE_"));
    FinishLayout();
    SetOK();
}

// Builds the SQL from the dialog's present choices. MakeReport depends on its column aliases and
// on its order.
TReportSql TfrmInvDtlSum::Statement() const
{
    QStringList head{QStringLiteral("SELECT O.TYPE, O.NUMBER, O.SALESMAN, O.SUBTOTAL, O.COST, O.SALESCOST, O.[DATE], O.ID, "
                                    "O.ENTITY, E.[DESC] ENTITYDESC, C.COMPANY")};
    QString from = QStringLiteral("FROM OE O LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY "
                                  "LEFT OUTER JOIN CUST C ON C.ID = O.ID");
    if (DetailMode) {
        // A document without kept lines still counts in the totals: its
        // lines are joined to it, kit headers left out, unknown items kept.
        head[0] += QStringLiteral(", D.TYPE LTYPE, D.[DESC] LDESC, D.QTYSHIP, D.EXTEND, D.COST LCOST, D.SALESCOST LSALESCOST");
        // The item test belongs to the join and not to the WHERE clause. There it would drop a
        // document whose only lines are kit headers, and the totals would lose it.
        from += QStringLiteral(" LEFT OUTER JOIN OEDET D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE AND NOT EXISTS "
                               "(SELECT 1 FROM ITEM I WHERE I.ITEM = D.ITEM AND I.TYPE = %1)")
                    .arg(ITToString(6));
    }
    TReportSql sql({head[0], from, QStringLiteral("WHERE O.TYPE IN ('I', 'C')")});
    sql.AndBetween(QStringLiteral("O.[DATE]"), StartDate(), EndDate());
    AndEntity(sql, QStringLiteral("O.ENTITY"));
    // Type comes after number to keep an invoice and a credit note of the same date and number
    // apart; mixed rows would make the report open and close them again and again. RECORDNO can be
    // used only where the lines are joined.
    const QString lineOrder = DetailMode ? QStringLiteral(", O.TYPE, D.RECORDNO") : QStringLiteral(", O.TYPE");
    sql.Add((MultiAcct ? QStringLiteral("ORDER BY O.ENTITY, O.[DATE], O.NUMBER") : QStringLiteral("ORDER BY O.[DATE], O.NUMBER")) +
            lineOrder);
    return sql;
}

void TfrmInvDtlSum::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    AddEntityDefault(defaults);
    // Changes the item added last, so it has to follow AddEntityDefault directly.
    defaults.List(defaults.Count() - 1).OnlyMultiAcct = false;
}

void TfrmInvDtlSum::RunReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
{
    // The leading true is the same in the overload that takes options and e-mail details; the two
    // must agree to give the same report.
    RunModeReport<TfrmInvDtlSum>(true, std::move(connection), owner, userName);
}

TReportResults TfrmInvDtlSum::RunReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                        const TOptionList &options, const TDirectEmailInfo &emailInfo, QString &errorText)
{
    return RunModeReportEmail<TfrmInvDtlSum>(true, std::move(connection), owner, userName, options, emailInfo, errorText);
}

// Layout and cost column are settled here, when the report is made. Which cost field to read is
// asked later, in MakeReport.
std::unique_ptr<TKvoReport_Package> TfrmInvDtlSum::GetReportClass()
{
    return std::make_unique<uInvSD::TRpt>(DetailMode, CostRight());
}

} // namespace zarn::reports
