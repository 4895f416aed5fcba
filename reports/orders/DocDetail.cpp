// The document detail report: documents of one kind line by line with
// quantity, price, cost, profit and margin, a total a document, a page and a
// total a salesperson, a total an entity (where several are kept) and a
// grand total. Kit header lines are left out: their parts are lines of
// their own.
#include "zarn/reports/MarginReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>

namespace zarn::reports {

namespace uDocDetail {

using enum TAlignment;

using TTotal = TMarginTotal;

constexpr int kCostColumn = 8;

TColumns columns(bool costs)
{
    TColumns c{{10, 5, 6, 10, 15, 35, 9, 12, 12, 12, 10},
               {taRightJustify, taCenter, taRightJustify, taCenter, taRightJustify, taLeftJustify, taRightJustify,
                taRightJustify, taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Job #"), QStringLiteral("Date"),
                QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Price (Ex)"),
                QStringLiteral("Cost (Ex)"), QStringLiteral("Profit (Ex)"), QStringLiteral("Margin (%)")},
               QStringLiteral("===========")};
    if (!costs) {
        c.Widths.removeAt(kCostColumn);
        c.Aligns.removeAt(kCostColumn);
        c.Captions.removeAt(kCostColumn);
        c.Rule.chop(1);
    }
    return c;
}

QString margin(db::Money price, db::Money cost)
{
    return RoundedMarginText(price, cost, QString());
}

bool shippedQty(const QString &type)
{
    // Invoices, orders and credit notes carry what was shipped; quotes
    // what was ordered.
    const QString t = type.trimmed();
    return t == QLatin1String("I") || t == QLatin1String("O") || t == QLatin1String("C");
}

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs)
        : TUnitRpt(QStringLiteral("Document Detail Report"), columns(costs), TKvoReportOrientation::roPortrait),
          ShowCosts(costs)
    {
    }

    const bool ShowCosts;

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmDocDetail>();
        fmt_ = form.PriceFormat;
        qtyFmt_ = form.QtyFormat;
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        db::Query &q = *form.qryAnalysis_;
        form.Statement().ApplyTo(q);
        const QString costField = trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST");
        const QString lineCostField = trueCosts ? QStringLiteral("LCOST") : QStringLiteral("LSALESCOST");
        TTotal person, entity, grand, doc;
        QString salesman, entityKey, entityDesc, docKey;
        bool first = true;
        const auto startEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            AddLine(QStringLiteral("Document Details for : ") + entityDesc);
            AddLine(QString());
        };
        const auto startPerson = [&](db::Query &r) {
            salesman = r[QStringLiteral("SALESMAN")].asString();
            person.Clear();
            AddLine(QStringLiteral("Sales Person : ") + salesman.trimmed());
            AddLine(QString());
        };
        const auto closeDoc = [&] {
            AddSeparators(Columns.Widths, separator(false));
            TotalLine(QStringLiteral("Total"), doc, QString());
            AddLine(QString());
            person.Add(doc);
        };
        const auto closePerson = [&] {
            AddSeparators(Columns.Widths, separator(false));
            TotalLine(QStringLiteral("Total for : ") + salesman.trimmed() + QStringLiteral(" (%1)").arg(person.count),
                      person, fmt_);
            grand.Add(person);
            entity.Add(person);
            person.Clear();
        };
        const auto closeEntity = [&] {
            AddLine(QString());
            AddSeparators(Columns.Widths, separator(false));
            TotalLine(QStringLiteral("Total for : ") + entityDesc + QStringLiteral(" (%1)").arg(entity.count), entity,
                      fmt_);
            entity.Clear();
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const QString key = r[QStringLiteral("TYPE")].asString() + QLatin1Char('|') +
                                    r[QStringLiteral("NUMBER")].asString();
                const bool newDoc = first || key != docKey;
                if (first) {
                    first = false;
                    if (multi)
                        startEntity(r);
                    startPerson(r);
                } else if (newDoc) {
                    closeDoc();
                    const bool entityChanged = multi && r[QStringLiteral("ENTITY")].asString() != entityKey;
                    if (entityChanged || r[QStringLiteral("SALESMAN")].asString() != salesman) {
                        closePerson();
                        if (entityChanged)
                            closeEntity();
                        // Each salesperson starts on a page of their own.
                        FillOut();
                        if (multi)
                            startEntity(r);
                        startPerson(r);
                    }
                }
                if (newDoc) {
                    docKey = key;
                    doc.Clear();
                    doc.price = r[QStringLiteral("SUBTOTAL")].asMoney();
                    doc.cost = r[costField].asMoney();
                    doc.profit = doc.price - doc.cost;
                    doc.count = 1;
                }
                const QString type = r[QStringLiteral("TYPE")].asString();
                const double qty = r[shippedQty(type) ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")].asFloat();
                const db::Money extend = r[QStringLiteral("EXTEND")].asMoney();
                const db::Money cost = r[lineCostField].asMoney().multipliedBy(qty);
                QStringList texts;
                if (newDoc)
                    texts << r[QStringLiteral("NUMBER")].asString().trimmed() << type.trimmed()
                          << r[QStringLiteral("JOBNO")].asString().trimmed() << FieldDate(r[QStringLiteral("DT")]);
                else
                    texts << QString() << QString() << QString() << QString();
                texts << r[QStringLiteral("ITEM")].asString().trimmed() << r[QStringLiteral("LDESC")].asString().trimmed()
                      << db::formatValue(db::FieldType::Double, qty, qtyFmt_) << MoneyText(extend, fmt_);
                if (ShowCosts)
                    texts << MoneyText(cost, fmt_);
                texts << MoneyText(extend - cost, fmt_) << margin(extend, cost);
                Row(texts);
                QCoreApplication::processEvents();
            },
            [&] {
                if (first)
                    return;
                closeDoc();
                closePerson();
                if (multi) {
                    closeEntity();
                    AddLine(QString());
                    AddLine(QString(ReportWidth, QLatin1Char('-')));
                    AddLine(QString());
                }
                AddLine(QString());
                AddSeparators(Columns.Widths, separator(true));
                TotalLine(QStringLiteral("Grand Total : (%1)").arg(grand.count), grand, fmt_);
            });
    }

private:
    QString separator(bool grand) const
    {
        const QChar rule = grand ? QLatin1Char('=') : QLatin1Char('-');
        return QString(7, QLatin1Char(' ')) + QString(ShowCosts ? 4 : 3, rule);
    }

    // The label in the description column, the amounts under price, cost
    // and profit; a document's amounts as displayed, the sums in `sumFmt`.
    void TotalLine(const QString &label, const TTotal &t, const QString &sumFmt)
    {
        const QString f = sumFmt.isEmpty() ? fmt_ : sumFmt;
        QStringList texts{QString(), QString(), QString(), QString(), QString(), label, QString(), MoneyText(t.price, f)};
        if (ShowCosts)
            texts << MoneyText(t.cost, f);
        texts << MoneyText(t.profit, f) << margin(t.price, t.cost);
        AddColsFixedWidths(Columns.Widths, Columns.Aligns, texts, false);
    }

    QString fmt_, qtyFmt_;
};

} // namespace uDocDetail

TfrmDocDetail::TfrmDocDetail(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Document Detail Report"));
    setObjectName(QStringLiteral("frmDocDetail"));
    AddDocumentChoices();
    rptOrder = new TKvoRptRadioGroup(pnlForm);
    rptOrder->setObjectName(QStringLiteral("rptOrder"));
    rptOrder->setTitle(LoadZarnResString(5035));
    rptOrder->DisplayLabel = QStringLiteral("Ordered By");
    // 331 reads "Invoice Number"; quotes and orders are sorted by number too.
    rptOrder->SetItems({LoadZarnResString(4), LoadZarnResString(3241)});
    rptOrder->SetItemIndex(0);
    AddControl(rptOrder);
    AddEntity();
    rptSalesPerson = AddSalesPersonList();
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Costs"));
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
    SetOK();
}

TReportSql TfrmDocDetail::Statement() const
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    const QString dt = QLatin1String(dates[std::clamp(rptDateType->ItemIndex(), 0, 2)]);
    TReportSql sql({QStringLiteral("SELECT O.TYPE, O.NUMBER, O.SALESMAN, %1 DT, O.SUBTOTAL, O.COST, O.SALESCOST, O.JOBNO, "
                                   "O.ENTITY, E.[DESC] ENTITYDESC, D.ITEM, D.[DESC] LDESC, D.EXTEND, D.COST LCOST, "
                                   "D.SALESCOST LSALESCOST, D.QTYORDER, D.QTYSHIP")
                        .arg(dt),
                    QStringLiteral("FROM OE O JOIN OEDET D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE "
                                   "LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE 0=0")});
    AndOEStandard(sql, QStringLiteral("O"));
    // A line of an unknown item passes; a kit header never does.
    sql.And(QStringLiteral("(I.TYPE IS NULL OR I.TYPE <> %1)").arg(ITToString(6)));
    sql.AndList(QStringLiteral("O.SALESMAN"), *rptSalesPerson);
    AndEntity(sql, QStringLiteral("O.ENTITY"));
    // The entity leads, so that each entity's total holds its documents only.
    const QString lead = MultiAcct ? QStringLiteral("O.ENTITY, ") : QString();
    sql.Add(rptOrder->ItemIndex() == 1
                ? QStringLiteral("ORDER BY %1O.SALESMAN, O.TYPE, O.NUMBER, %2, D.RECORDNO").arg(lead, dt)
                : QStringLiteral("ORDER BY %1O.SALESMAN, %2, O.TYPE, O.NUMBER, D.RECORDNO").arg(lead, dt));
    return sql;
}

void TfrmDocDetail::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    AddSalesPersonDefault(defaults);
    defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrder"), QStringLiteral("Order By"))
        .SetLines({QStringLiteral("Date"), QStringLiteral("Number")});
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmDocDetail::GetReportClass()
{
    return std::make_unique<uDocDetail::TRpt>(CostRight());
}

} // namespace zarn::reports
