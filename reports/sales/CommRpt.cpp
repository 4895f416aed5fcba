// The commission reports: every commission row paid within the dates and
// every row not yet paid, a page per salesperson with its total, then a
// grand total. The detail report shows cost and outstanding amounts.
#include "zarn/reports/SalesReports.h"

#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include <QCoreApplication>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uCommRpt {

using enum TAlignment;

enum class TKind { Detail, DetailNoCost, Summary };

// The value columns a kind prints, by name, in order.
QStringList valueColumns(TKind kind)
{
    // This order is the column order on paper: columns() builds the layout from the list, and
    // MakeReport fills the rows and sums by it. A name added here must also be a field of the
    // dialog's query and have an entry in caption().
    switch (kind) {
    case TKind::Detail:
        return {QStringLiteral("AMOUNT"), QStringLiteral("COST"), QStringLiteral("COMMISSION"), QStringLiteral("LASTAMT"),
                QStringLiteral("BAL")};
    case TKind::DetailNoCost:
        return {QStringLiteral("AMOUNT"), QStringLiteral("COMMISSION"), QStringLiteral("LASTAMT"), QStringLiteral("BAL")};
    case TKind::Summary:
        break;
    }
    return {QStringLiteral("AMOUNT"), QStringLiteral("COMMISSION"), QStringLiteral("LASTAMT")};
}

QString caption(const QString &column)
{
    static const QHash<QString, QString> captions{{QStringLiteral("AMOUNT"), QStringLiteral("Amount")},
                                                  {QStringLiteral("COST"), QStringLiteral("Cost")},
                                                  {QStringLiteral("COMMISSION"), QStringLiteral("Commission")},
                                                  {QStringLiteral("LASTAMT"), QStringLiteral("Paid")},
                                                  {QStringLiteral("BAL"), QStringLiteral("Outstanding")}};
    // A column without an entry gets an empty heading, not an error.
    return captions.value(column);
}

TColumns columns(TKind kind)
{
    // The type column holds a letter of the document type.
    TColumns c{{TKvoReport::CodeWidth(1), 8, 35, 10},
               {taCenter, taRightJustify, taLeftJustify, taCenter},
               {QStringLiteral("T"), QStringLiteral("Doc. #"), QStringLiteral("Customer"), QStringLiteral("Last Paid")},
               QStringLiteral("====")};
    // Four fixed columns come first, then one per value. Detail has five values, so it ends with
    // nine widths, aligns and captions and a rule of nine characters; the four parts must stay the
    // same length.
    for (const QString &col : valueColumns(kind)) {
        c.Widths << 12;
        c.Aligns << taRightJustify;
        c.Captions << caption(col);
        c.Rule += QLatin1Char('=');
    }
    return c;
}

class TRpt : public TUnitRpt {
public:
    // The base class is built before values_, so its columns cannot be taken from that member.
    // valueColumns() is called twice with the same kind, which keeps layout and values in step.
    TRpt(const QString &title, TKind kind)
        : TUnitRpt(title, columns(kind),
                   kind == TKind::Summary ? TKvoReportOrientation::roPortrait : TKvoReportOrientation::roLandscape),
          values_(valueColumns(kind))
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TCommRptDialog>();
        price_ = form.PriceFormat;
        db::Query &q = *form.qryComm_;
        q.close();
        form.Statement().ApplyTo(q);
        // One sum per value column, at the index that column has in values_.
        QList<db::Money> person(values_.size()), grand(values_.size());
        QString salesman;
        bool first = true;
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const QString s = r[QStringLiteral("SALESMAN")].asString();
                // The flag, not an empty name, marks the start, so a first row with a blank
                // salesperson still gets its heading. Names are compared as read and trimmed just
                // for printing.
                if (first || s != salesman) {
                    if (!first) {
                        total(QStringLiteral("Total for ") + salesman.trimmed(), person, false);
                        // The finished sums go into the grand total before they are reset. With
                        // commissions of 10 and 5 for one salesperson and 7 for the next, 15 is
                        // added here and 7 in the closing step, which gives 22.
                        add(grand, person);
                        FillOut();
                        person.fill(db::Money());
                    }
                    first = false;
                    // The name changes after the total above has printed, since that total still
                    // belongs to the previous salesperson.
                    salesman = s;
                    AddLine(QStringLiteral("Salesperson : ") + salesman.trimmed());
                    AddLine(QString());
                }
                QStringList texts{r[QStringLiteral("DOCTYPE")].asString().trimmed(),
                                  r[QStringLiteral("NUMBER")].asString().trimmed(),
                                  r[QStringLiteral("COMPANY")].asString().trimmed(), FieldDate(r[QStringLiteral("LASTPAID")])};
                for (qsizetype i = 0; i < values_.size(); ++i) {
                    const db::Money v = r[values_[i]].asMoney();
                    person[i] += v;
                    texts << MoneyText(v, price_);
                }
                Row(texts);
                QCoreApplication::processEvents();
            },
            [&] {
                // Without rows no heading was printed, so no totals are due either.
                if (first)
                    return;
                // The last salesperson has no following row to trigger the total, so it is closed
                // here, and before the grand total prints.
                total(QStringLiteral("Total for ") + salesman.trimmed(), person, false);
                add(grand, person);
                AddLine(QString());
                total(QStringLiteral("Grand Total"), grand, true);
            });
    }

private:
    static void add(QList<db::Money> &to, const QList<db::Money> &from)
    {
        for (qsizetype i = 0; i < to.size(); ++i)
            to[i] += from[i];
    }

    // Prints a row of sums below its own rule. The label takes the room of the first four columns,
    // so each sum stands under its figures. Detail gives six cells, and the rule is a space and
    // five marks: nothing is drawn over the label.
    void total(const QString &label, const QList<db::Money> &sums, bool grand)
    {
        // The caption spans the columns before the figures.
        TWidths widths{quint8(CalcWidth(Columns.Widths.mid(0, 4)))};
        TAligns aligns{taLeftJustify};
        QStringList texts{label};
        QString rule(QLatin1Char(' '));
        for (const db::Money &m : sums) {
            widths << 12;
            aligns << taRightJustify;
            texts << MoneyText(m, price_);
            rule += grand ? QLatin1Char('=') : QLatin1Char('-');
        }
        AddSeparators(widths, rule);
        AddColsFixedWidths(widths, aligns, texts, false);
    }

    QStringList values_;
    QString price_;
};

} // namespace uCommRpt

using namespace uCommRpt;

TCommRptDialog::TCommRptDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                               const QString &caption)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(caption);
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptSalesPerson = AddSalesPersonList();
    // The connection parameter has been moved into the base by now, so the query must use the
    // inherited Connection.
    qryComm_ = new db::Query(Connection, QString(), this);
    qryComm_->setObjectName(QStringLiteral("qryComm_"));
    FinishLayout();
    SetOK();
}

TReportSql TCommRptDialog::Statement() const
{
    // The outer join keeps a commission row whose customer no longer exists. The condition that is
    // true for each row lets the later ones be joined on with AND.
    TReportSql sql({QStringLiteral("SELECT C.*, U.COMPANY"), QStringLiteral("FROM COMMISSN C LEFT OUTER JOIN CUST U ON U.ID = C.ID"),
                    QStringLiteral("WHERE 0=0")});
    // Paid rows by their last payment; an unpaid row whatever its dates.
    const QString from = sql.Bind(StartDate());
    const QString to = sql.Bind(EndDate());
    // The outer brackets hold the three alternatives together. AND binds tighter than OR, so
    // without them the salesperson choice below would limit just the last alternative. NULL is
    // tested apart because comparing it with FALSE does not succeed.
    sql.And(QStringLiteral("((C.PAID = TRUE AND C.LASTPAID BETWEEN %1 AND %2) OR C.PAID = FALSE OR C.PAID IS NULL)")
                .arg(from, to));
    sql.AndList(QStringLiteral("C.SALESMAN"), *rptSalesPerson);
    // The salesperson must lead the order: MakeReport starts a new one whenever the name differs
    // from the row before, so scattered rows would give several totals for one person.
    sql.Add(QStringLiteral("ORDER BY C.SALESMAN, C.NUMBER"));
    return sql;
}

void TCommRptDialog::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    AddSalesPersonDefault(defaults);
}

TfrmCommRptDet::TfrmCommRptDet(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TCommRptDialog(std::move(connection), owner, userName, QStringLiteral("Commision Detail Report"))
{
    setObjectName(QStringLiteral("frmCommRptDet"));
}

std::unique_ptr<TKvoReport_Package> TfrmCommRptDet::GetReportClass()
{
    // Both this unit and the item sales unit open a namespace with a TRpt into zarn::reports, so
    // the name is qualified. The cost right is read when the report is made.
    return std::make_unique<uCommRpt::TRpt>(QStringLiteral("Commission Detail Report"),
                                            CostRight() ? TKind::Detail : TKind::DetailNoCost);
}

TfrmCommRptSumm::TfrmCommRptSumm(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TCommRptDialog(std::move(connection), owner, userName, QStringLiteral("Commision Summary Report"))
{
    setObjectName(QStringLiteral("frmCommRptSumm"));
}

std::unique_ptr<TKvoReport_Package> TfrmCommRptSumm::GetReportClass()
{
    return std::make_unique<uCommRpt::TRpt>(QStringLiteral("Commission Summary Report"), TKind::Summary);
}

} // namespace zarn::reports
