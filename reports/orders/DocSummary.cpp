// The document summary report: documents of one kind a line each with
// price, cost, profit and margin, a page and a counted total a salesperson
// (within an entity where several are kept), then a grand total.
#include "zarn/reports/MarginReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace zarn::reports {

namespace uDocSummary {

using enum TAlignment;

using TTotal = TMarginTotal;

constexpr int kCostColumn = 7;

TColumns columns(bool costs)
{
    TColumns c{{10, 5, 6, 12, 8, 35, 12, 12, 12, 10},
               {taRightJustify, taCenter, taRightJustify, taCenter, taRightJustify, taLeftJustify, taRightJustify,
                taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Job #"), QStringLiteral("Date"),
                QStringLiteral("Cust ID"), QStringLiteral("Company"), QStringLiteral("Price (excl)"),
                QStringLiteral("Cost (excl)"), QStringLiteral("Profit (excl)"), QStringLiteral("Margin (%)")},
               QStringLiteral("==========")};
    if (!costs) {
        c.Widths.removeAt(kCostColumn);
        c.Aligns.removeAt(kCostColumn);
        c.Captions.removeAt(kCostColumn);
        c.Rule.chop(1);
    }
    return c;
}

QString margin(db::Money price, db::Money cost, const QString &fmt)
{
    return RoundedMarginText(price, cost, fmt);
}

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs)
        : TUnitRpt(QStringLiteral("Document Summary Report"), columns(costs), TKvoReportOrientation::roPortrait),
          ShowCosts(costs)
    {
    }

    const bool ShowCosts;

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmDocSummary>();
        fmt_ = form.PriceFormat;
        const QString costField = form.TrueCostRight() ? QStringLiteral("COST") : QStringLiteral("SALESCOST");
        const bool multi = form.MultiAcct;
        db::Query &q = *form.qryAnalysis_;
        form.Statement().ApplyTo(q);
        TTotal person, entity, grand;
        QString salesman, entityKey, entityDesc;
        bool first = true;
        const auto start = [&](db::Query &r) {
            salesman = r[QStringLiteral("SALESMAN")].asString();
            if (multi)
                AddLine(QStringLiteral("Entity : ") + entityDesc);
            if (multi)
                AddLine(QString());
            AddLine(QStringLiteral("Sales Person : ") + salesman.trimmed());
            AddLine(QString());
        };
        const auto takeEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
        };
        const auto closePerson = [&] {
            TotalLine(QStringLiteral("Total for : ") + salesman.trimmed() + QStringLiteral(" (%1)").arg(person.count),
                      person, false);
            entity.Add(person);
            grand.Add(person);
            person.Clear();
        };
        const auto closeEntity = [&] {
            TotalLine(QStringLiteral("Total for : ") + entityDesc + QStringLiteral(" (%1)").arg(entity.count), entity,
                      false);
            entity.Clear();
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                if (first) {
                    first = false;
                    takeEntity(r);
                    start(r);
                } else {
                    const bool entityChanged = multi && r[QStringLiteral("ENTITY")].asString() != entityKey;
                    if (entityChanged || r[QStringLiteral("SALESMAN")].asString() != salesman) {
                        closePerson();
                        if (entityChanged) {
                            closeEntity();
                            takeEntity(r);
                        }
                        // Every salesperson starts a new page.
                        FillOut();
                        start(r);
                    }
                }
                TTotal t;
                t.price = r[QStringLiteral("SUBTOTAL")].asMoney();
                t.cost = r[costField].asMoney();
                t.profit = t.price - t.cost;
                t.count = 1;
                QStringList texts{r[QStringLiteral("NUMBER")].asString().trimmed(),
                                  r[QStringLiteral("TYPE")].asString().trimmed(),
                                  r[QStringLiteral("JOBNO")].asString().trimmed(),
                                  FieldDate(r[QStringLiteral("DT")]),
                                  r[QStringLiteral("ID")].asString().trimmed(),
                                  r[QStringLiteral("COMPANY")].asString().trimmed(),
                                  MoneyText(t.price, fmt_)};
                if (ShowCosts)
                    texts << MoneyText(t.cost, fmt_);
                texts << MoneyText(t.profit, fmt_) << margin(t.price, t.cost, fmt_);
                Row(texts);
                person.Add(t);
                QCoreApplication::processEvents();
            },
            [&] {
                if (first)
                    return;
                closePerson();
                if (multi)
                    closeEntity();
                AddLine(QString());
                AddLine(QString(ReportWidth, QLatin1Char('-')));
                AddLine(QString());
                AddLine(QString());
                TotalLine(QStringLiteral("Grand Total : (%1)").arg(grand.count), grand, true);
            });
    }

private:
    void TotalLine(const QString &label, const TTotal &t, bool grand)
    {
        const QChar rule = grand ? QLatin1Char('=') : QLatin1Char('-');
        AddSeparators(Columns.Widths, QString(6, QLatin1Char(' ')) + QString(ShowCosts ? 4 : 3, rule));
        QStringList texts{QString(), QString(), QString(), QString(), QString(), label, MoneyText(t.price, fmt_)};
        if (ShowCosts)
            texts << MoneyText(t.cost, fmt_);
        texts << MoneyText(t.profit, fmt_) << margin(t.price, t.cost, fmt_);
        Row(texts);
    }

    QString fmt_;
};

} // namespace uDocSummary

TfrmDocSummary::TfrmDocSummary(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Document Summary Report"));
    setObjectName(QStringLiteral("frmDocSummary"));
    AddDocumentChoices();
    rptOrder = new TKvoRptRadioGroup(pnlForm);
    rptOrder->setObjectName(QStringLiteral("rptOrder"));
    rptOrder->setTitle(LoadZarnResString(5035));
    rptOrder->DisplayLabel = QStringLiteral("Ordered By");
    // 115 reads "Prompt Payment" for another prompt: "Number" has its own text.
    rptOrder->SetItems({LoadZarnResString(4), LoadZarnResString(3241), LoadZarnResString(27)});
    rptOrder->SetItemIndex(0);
    AddControl(rptOrder);
    AddEntity();
    rptSalesPerson = AddSalesPersonList();
    rptSalesPerson->setTitle(LoadZarnResString(344));
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Cost Type"));
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
    SetOK();
}

TReportSql TfrmDocSummary::Statement() const
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    const QString dt = QLatin1String(dates[std::clamp(rptDateType->ItemIndex(), 0, 2)]);
    TReportSql sql({QStringLiteral("SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.SUBTOTAL, O.COST, %1 DT, O.SALESCOST, "
                                   "O.JOBNO, O.ENTITY, C.COMPANY, E.[DESC] ENTITYDESC")
                        .arg(dt),
                    QStringLiteral("FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE 0=0")});
    sql.AndBetween(dt, StartDate(), EndDate());
    // Plain quotes and quote groups; the members of a group are not counted
    // again.
    static const QStringList letters[] = {{QStringLiteral("I"), QStringLiteral("C")},
                                          {QStringLiteral("Q"), QStringLiteral("G")},
                                          {QStringLiteral("O")}};
    sql.AndIn(QStringLiteral("TRIM(O.TYPE)"), letters[std::clamp(rptDocType->ItemIndex(), 0, 2)]);
    if (rptPostedStatus->isEnabled() && rptPostedStatus->ItemIndex() == 1) {
        sql.And(QStringLiteral("O.POSTED = TRUE"));
    } else if (rptPostedStatus->isEnabled() && rptPostedStatus->ItemIndex() == 2) {
        sql.And(QStringLiteral("(O.POSTED IS NULL OR O.POSTED = FALSE)"));
        sql.And(rptOptions->CheckBox(0)->isChecked() ? QStringLiteral("O.COMPLETE = TRUE")
                                                     : QStringLiteral("(O.COMPLETE IS NULL OR O.COMPLETE = FALSE)"));
    }
    sql.AndList(QStringLiteral("O.SALESMAN"), *rptSalesPerson);
    if (rptEntity && !rptEntity->isHidden() && !rptEntity->GetAllChecked())
        sql.And(QStringLiteral("TRIM(O.ENTITY) = ") + sql.Bind(rptEntity->GetKey().trimmed()));
    const QString lead = MultiAcct ? QStringLiteral("O.ENTITY, ") : QString();
    switch (rptOrder->ItemIndex()) {
    case 1:
        sql.Add(QStringLiteral("ORDER BY %1O.SALESMAN, O.TYPE, O.NUMBER, %2").arg(lead, dt));
        break;
    case 2:
        sql.Add(QStringLiteral("ORDER BY %1O.SALESMAN, O.ID, %2, O.TYPE, O.NUMBER").arg(lead, dt));
        break;
    default:
        sql.Add(QStringLiteral("ORDER BY %1O.SALESMAN, %2, O.TYPE, O.NUMBER").arg(lead, dt));
    }
    return sql;
}

void TfrmDocSummary::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrder"), QStringLiteral("Order By"))
        .SetLines({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Customer")});
    AddSalesPersonDefault(defaults);
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmDocSummary::GetReportClass()
{
    return std::make_unique<uDocSummary::TRpt>(CostRight());
}

} // namespace zarn::reports
