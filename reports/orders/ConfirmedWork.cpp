// Confirmed work: every invoice, credit note and order of a period, one
// line a document, grouped by entity (where several are kept) and document
// type, each group with its total, then a grand total.
#include "zarn/reports/MarginReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>

namespace zarn::reports {

QString DocMarginText(db::Money total, db::Money cost, const QString &fmt)
{
    if (total.isZero() || cost.isZero())
        return QStringLiteral("*****");
    return MoneyText(db::Money::fromDouble((total - cost).toDouble() / total.toDouble() * 100.0), fmt);
}

// The unit's own names (the units share one unity build).
namespace uConfirmedWork {

using enum TAlignment;

// Total excluding tax, GST, cost, margin, commission; and the documents.
struct TTotal {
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

TColumns columns(bool costs)
{
    TColumns c{{8, 3, 1, 35, 10, 12, 12, 12, 12, 12, 12},
               {taRightJustify, taCenter, taCenter, taLeftJustify, taCenter, taRightJustify, taRightJustify,
                taRightJustify, taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Doc #"), QStringLiteral("Type"), QStringLiteral("P"), QStringLiteral("Customer"),
                QStringLiteral("Date"), QStringLiteral("Total (Ex)"), QStringLiteral("GST"), QStringLiteral("Cost (Ex)"),
                QStringLiteral("Margin (Ex)"), QStringLiteral("Margin %"), QStringLiteral("Commission")},
               QStringLiteral("===========")};
    if (!costs) {
        c.Widths.removeAt(7);
        c.Aligns.removeAt(7);
        c.Captions.removeAt(7);
        c.Rule.chop(1);
    }
    return c;
}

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

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs)
        : TUnitRpt(QStringLiteral("Confirmed Work."), columns(costs), TKvoReportOrientation::roLandscape),
          ShowCosts(costs)
    {
    }

    const bool ShowCosts;

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmConfirmedWork>();
        fmt_ = form.PriceFormat;
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        db::Query &q = *form.qryOE_;
        form.Statement().ApplyTo(q);
        TTotal type, entity, grand;
        QString typeKey, typeDesc, entityKey, entityDesc;
        bool first = true;
        const auto startEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            entity.Clear();
            AddLine(QStringLiteral("Entity : ") + entityDesc);
            AddLine(QString());
        };
        const auto startType = [&](db::Query &r) {
            typeKey = r[QStringLiteral("TYPE")].asString();
            typeDesc = typeText(typeKey);
            type.Clear();
            AddLine(QStringLiteral("Document Type : ") + typeDesc);
            AddLine(QString());
        };
        const auto closeType = [&] {
            entity.Add(type);
            grand.Add(type);
            TotalLine(QStringLiteral("Total for : ") + typeDesc, type, false);
            AddLine(QString());
        };
        const auto closeEntity = [&] {
            TotalLine(QStringLiteral("Total for : ") + entityDesc, entity, false);
            AddLine(QString());
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                if (first) {
                    first = false;
                    if (multi)
                        startEntity(r);
                    startType(r);
                } else if (multi && r[QStringLiteral("ENTITY")].asString() != entityKey) {
                    closeType();
                    closeEntity();
                    // Each entity starts on a page of its own.
                    FillOut();
                    startEntity(r);
                    startType(r);
                } else if (r[QStringLiteral("TYPE")].asString() != typeKey) {
                    closeType();
                    startType(r);
                }
                TTotal t;
                t.v[0] = r[QStringLiteral("SUBTOTAL")].asMoney();
                t.v[1] = r[QStringLiteral("GST")].asMoney();
                t.v[2] = r[trueCosts ? QStringLiteral("COST") : QStringLiteral("BUFFCOST")].asMoney();
                t.v[3] = t.v[0] - t.v[2];
                t.v[4] = r[QStringLiteral("SALESCOMIS")].asMoney();
                t.count = 1;
                QStringList texts{r[QStringLiteral("NUMBER")].asString().trimmed(),
                                  r[QStringLiteral("TYPE")].asString().trimmed(),
                                  r[QStringLiteral("POSTED")].asBoolean() ? QStringLiteral("*") : QString(),
                                  r[QStringLiteral("COMPANY")].asString().trimmed(),
                                  FieldDate(r[QStringLiteral("DATE")]),
                                  MoneyText(t.v[0], fmt_),
                                  MoneyText(t.v[1], fmt_)};
                if (ShowCosts)
                    texts << MoneyText(t.v[2], fmt_);
                texts << MoneyText(t.v[3], fmt_) << DocMarginText(t.v[0], t.v[2], fmt_) << MoneyText(t.v[4], fmt_);
                Row(texts);
                type.Add(t);
                QCoreApplication::processEvents();
            },
            [&] {
                if (first)
                    return;
                closeType();
                if (multi)
                    closeEntity();
                TotalLine(QStringLiteral("Grand Total"), grand, true);
            });
    }

private:
    void TotalLine(const QString &label, const TTotal &t, bool grand)
    {
        TWidths widths{61};
        TAligns aligns{taLeftJustify};
        QStringList texts{label + QStringLiteral(" (%1)").arg(t.count)};
        QString rule(QLatin1Char(' '));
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
        amount(DocMarginText(t.v[0], t.v[2], fmt_));
        amount(MoneyText(t.v[4], fmt_));
        AddSeparators(widths, rule);
        AddColsFixedWidths(widths, aligns, texts, false);
    }

    QString fmt_;
};

} // namespace uConfirmedWork

TfrmConfirmedWork::TfrmConfirmedWork(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Confirmed Work"));
    setObjectName(QStringLiteral("frmConfirmedWork"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayLabel = QStringLiteral("Created");
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    AddEntity();
    rptSalesPerson = AddSalesPersonList();
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Costs"));
    qryOE_ = new db::Query(Connection, QString(), this);
    qryOE_->setObjectName(QStringLiteral("qryOE_"));
    FinishLayout();
    SetOK();
}

TReportSql TfrmConfirmedWork::Statement() const
{
    TReportSql sql({QStringLiteral("SELECT O.ID, O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.FEDTAX GST, O.COST, "
                                   "O.SALESCOST BUFFCOST, O.SALESCOMIS, O.TYPE, O.ENTITY, O.POSTED, C.COMPANY, "
                                   "E.[DESC] ENTITYDESC"),
                    QStringLiteral("FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE TRIM(O.TYPE) IN ('I', 'C', 'O')")});
    if (rptEntity && !rptEntity->isHidden() && !rptEntity->GetAllChecked())
        sql.And(QStringLiteral("TRIM(O.ENTITY) = ") + sql.Bind(rptEntity->GetKey().trimmed()));
    sql.AndList(QStringLiteral("O.SALESMAN"), *rptSalesPerson);
    sql.AndBetween(QStringLiteral("O.[DATE]"), StartDate(), EndDate());
    // By type letter: within an entity credits, then invoices, then orders.
    sql.Add(QStringLiteral("ORDER BY O.ENTITY, O.TYPE, O.NUMBER, O.[DATE]"));
    return sql;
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
    return std::make_unique<uConfirmedWork::TRpt>(CostRight());
}

} // namespace zarn::reports
