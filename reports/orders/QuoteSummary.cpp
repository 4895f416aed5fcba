// The unconfirmed quotes report: the quotes and quote groups of a date range
// not carried into another customer's quote, one line each with its price,
// cost and margin, grouped by salesperson and status (or status and
// salesperson) within each entity, with counted totals.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QCheckBox>
#include <QHash>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uQuoteSummary {

using enum TAlignment;

// Sums for one level of grouping. Margins are not added up but worked out from the summed price
// and cost: quotes of 100 costing 50 and 300 costing 270 have margins of 50 and 10 per cent, and
// together (400 - 320) / 400 = 20.
struct TTotal {
    db::Money Price, Cost;
    int Count = 0;
    void Add(const TTotal &o)
    {
        Price += o.Price;
        Cost += o.Cost;
        Count += o.Count;
    }
};

TColumns detailColumns(bool showCosts)
{
    TColumns c{{8, 10, 20, 20, 15, 15, 10},
               {taRightJustify, taCenter, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Quote #"), QStringLiteral("Date"), QStringLiteral("Customer"), QStringLiteral("Address"),
                QStringLiteral("Price (excl)"), QStringLiteral("Cost (excl)"), QStringLiteral("Margin%")},
               QStringLiteral("=======")};
    // Index 5 is the cost column. The margin stays in both forms, so a row has seven cells with
    // costs and six without.
    return showCosts ? c : WithoutColumn(c, 5);
}

QString text(db::Query &q, const char *name)
{
    return FieldText(q, name);
}

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool showCosts)
        : TUnitRpt(QStringLiteral("Unconfirmed Quotes Report"), detailColumns(showCosts),
                   TKvoReportOrientation::roLandscape),
          ShowCosts(showCosts)
    {
    }
    // Fixed at construction, since the columns handed to the base class depend on it. Rows and
    // total lines consult it to print the same number of cells.
    const bool ShowCosts;

protected:
    // Reads two lookups, builds the main statement, then walks it with three nested levels:
    // entity, middle and inner group. The salesperson is the middle level and the status the inner
    // one, or the other way round, as the dialog asks.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmQuoteSummary>();
        fmt_ = form.PriceFormat;
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        // Anything but index 1 groups by salesperson first, no selection included. The ORDER BY,
        // the keys and the labels below all follow this one flag and must agree.
        const bool bySalesperson = form.rgOrderBy->ItemIndex() != 1;
        const bool pagePerGroup = form.rptCkbOptions->CheckBox(0) && form.rptCkbOptions->CheckBox(0)->isChecked();

        // Each quote's customer by its number (upper case), the first one
        // met: a quote carried into another quote is still open when that
        // quote is its own customer's.
        QHash<QString, QString> converted;
        {
            db::Query q(form.Connection, QStringLiteral("SELECT O.NUMBER, O.ID FROM OE O WHERE O.NUMBER <> '' AND "
                                                        "O.TYPE IN ('Q', 'M')"));
            q.open();
            for (; !q.eof(); q.next()) {
                const QString number = q[QStringLiteral("NUMBER")].asString().toUpper();
                // The test keeps the first customer met; insert alone would replace it with the
                // last.
                if (!converted.contains(number))
                    converted.insert(number, q[QStringLiteral("ID")].asString());
            }
        }
        // Every group's member costs in one statement.
        QHash<QString, db::Money> groupCost;
        {
            // A quote group's cost is taken from its members, not from its own row. Both cost sums
            // are read, and the user's right picks which one is kept, the same choice as for
            // single quotes below.
            db::Query q(form.Connection,
                        QStringLiteral("SELECT G.PARENT, SUM(M.COST) COST, SUM(M.SALESCOST) SALESCOST FROM OEQuoteGrps G "
                                       "INNER JOIN OE M ON (M.NUMBER = G.QUOTE AND M.TYPE = G.QuoteType) "
                                       "WHERE G.ParentType = 'G' GROUP BY G.PARENT"));
            q.open();
            for (; !q.eof(); q.next())
                groupCost.insert(q[QStringLiteral("PARENT")].asString(),
                                 q[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney());
        }

        TReportSql sql({QStringLiteral("SELECT O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.COST, O.SALESCOST, O.STATUS, "
                                       "O.ID, O.ENTITY, O.TYPE, O.NUMBERTO, C.COMPANY, C.ADDR1, S.FULLDESC STATUSDESC, "
                                       "E.[DESC] ENTITYDESC"),
                        QStringLiteral("FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                        QStringLiteral("  LEFT OUTER JOIN OESTATUS S ON S.STATUSCODE = O.STATUS"),
                        QStringLiteral("  LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                        QStringLiteral("WHERE O.TYPE IN ('Q','G')")});
        sql.AndBetween(QStringLiteral("O.[DATE]"), form.StartDate(), form.EndDate());
        sql.AndList(QStringLiteral("O.SALESMAN"), *form.rptSalesPerson);
        sql.AndCombo(QStringLiteral("O.STATUS"), *form.cmbStatus);
        form.AndEntity(sql, QStringLiteral("O.ENTITY"));
        // The walk detects groups by comparing neighbouring rows, so the sort must run from entity
        // to middle to inner key. The number only orders the quotes inside a group.
        sql.Add(bySalesperson ? QStringLiteral("ORDER BY O.ENTITY, O.SALESMAN, O.STATUS, O.NUMBER")
                              : QStringLiteral("ORDER BY O.ENTITY, O.STATUS, O.SALESMAN, O.NUMBER"));
        sql.ApplyTo(*form.qryOE_);

        struct Group {
            // The last printed row's keys and descriptions. Group labels are built from it, so it
            // must keep the old group until that group's totals are out.
            QString entity, salesman, status, entityDesc, statusDesc;
        } at;
        bool any = false;
        // A quote is added to inner only; the sums then move outward as groups close.
        TTotal inner, middle, entity, grand;
        const auto salesLabel = [&] { return QStringLiteral("Sales Person : ") + at.salesman.trimmed(); };
        const auto statusLabel = [&] { return QStringLiteral("Quote Status : ") + at.statusDesc; };
        const auto headings = [&](bool middleToo, bool innerToo) {
            if (middleToo)
                AddLine(bySalesperson ? salesLabel() : statusLabel());
            if (innerToo)
                AddLine(bySalesperson ? statusLabel() : salesLabel());
            AddLine(QString());
        };
        // Closes groups from the inside out, each level printing its total, passing it on and
        // starting again. The order matters: a middle total printed before the inner one was added
        // would miss its last group. The callers must therefore set innerBreak whenever
        // middleBreak is set, and middleBreak whenever entityBreak is.
        const auto endGroups = [&](bool innerBreak, bool middleBreak, bool entityBreak) {
            if (innerBreak) {
                TotalLine(QStringLiteral("-"), QStringLiteral("Total for ") + (bySalesperson ? statusLabel() : salesLabel()), inner);
                middle.Add(inner);
                inner = {};
            }
            if (middleBreak) {
                TotalLine(QStringLiteral("-"), QStringLiteral("Total for ") + (bySalesperson ? salesLabel() : statusLabel()), middle);
                entity.Add(middle);
                // The grand total is fed here, with the entity's, and not again when the entity
                // closes, so that nothing counts twice. If a salesperson's statuses come to 100
                // and 50, 150 goes to both.
                grand.Add(middle);
                middle = {};
            }
            if (entityBreak) {
                TotalLine(QStringLiteral("-"), QStringLiteral("Total for Entity : ") + (multi ? at.entityDesc : QString()), entity);
                entity = {};
            }
        };
        return WalkQuery(
            *form.qryOE_,
            [&](db::Query &q) {
                // Carried into a quote of another customer: confirmed elsewhere.
                const QString to = q[QStringLiteral("NUMBERTO")].asString().trimmed();
                // A quote of customer A carried into number 200 is printed if 200 is found under
                // A, and left out if it is found under another customer or not at all. The trimmed
                // text serves only this test for blank; the lookup uses the stored number in upper
                // case, as the keys were built.
                if (!to.isEmpty()) {
                    const auto found = converted.constFind(q[QStringLiteral("NUMBERTO")].asString().toUpper());
                    // Leaving before the group logic means that a skipped quote opens no heading
                    // and closes no group.
                    if (found == converted.constEnd() || *found != q[QStringLiteral("ID")].asString())
                        return;
                }
                const Group row{q[QStringLiteral("ENTITY")].asString(), q[QStringLiteral("SALESMAN")].asString(),
                                q[QStringLiteral("STATUS")].asString(), text(q, "ENTITYDESC"), text(q, "STATUSDESC")};
                const QString middleKey = bySalesperson ? row.salesman : row.status;
                const QString innerKey = bySalesperson ? row.status : row.salesman;
                if (!any) {
                    at = row;
                    if (multi)
                        AddLine(QStringLiteral("Entity : ") + at.entityDesc);
                    headings(true, true);
                } else {
                    // Each break includes the one outside it. When the salesperson changes but the
                    // status stays the same, the inner group must still end, as its status now
                    // belongs to someone else.
                    const bool entityBreak = multi && row.entity != at.entity;
                    const bool middleBreak = entityBreak || middleKey != (bySalesperson ? at.salesman : at.status);
                    const bool innerBreak = middleBreak || innerKey != (bySalesperson ? at.status : at.salesman);
                    if (innerBreak) {
                        // Before at takes the new row, because the total lines still name the old
                        // groups.
                        endGroups(true, middleBreak, entityBreak);
                        at = row;
                        if (entityBreak) {
                            // A new entity starts a page regardless of the option; the option adds
                            // a page for each new middle group within an entity.
                            FillOut();
                            AddLine(QStringLiteral("Entity : ") + at.entityDesc);
                        } else {
                            AddLine(QString());
                            if (middleBreak && pagePerGroup)
                                FillOut();
                        }
                        // The inner heading is due at any break, the middle one only when its own
                        // group changed.
                        headings(middleBreak, true);
                    }
                }
                any = true;
                const db::Money price = q[QStringLiteral("SUBTOTAL")].asMoney();
                // The lookup takes the group's number as stored. A group without members has no
                // entry and gets a default amount.
                const db::Money cost =
                    q[QStringLiteral("TYPE")].asString().trimmed() == QLatin1String("G")
                        ? groupCost.value(q[QStringLiteral("NUMBER")].asString())
                        : q[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney();
                QStringList cols{text(q, "NUMBER"), FieldDate(q[QStringLiteral("DATE")]), text(q, "COMPANY"),
                                 text(q, "ADDR1"), MoneyText(price, fmt_)};
                // Keeps the cells in step with detailColumns; the margin is still worked out from
                // the cost when the cost itself is not shown.
                if (ShowCosts)
                    cols << MoneyText(cost, fmt_);
                cols << QuoteMargin(price, cost, fmt_);
                Row(cols);
                // Added only now, after a break has closed the previous group and reset inner.
                inner.Price += price;
                inner.Cost += cost;
                ++inner.Count;
            },
            [&] {
                if (!any)
                    return;
                // No further row will signal the end of the last groups, so all three levels are
                // closed here. Only after that does grand include the last middle group.
                endGroups(true, true, true);
                TotalLine(QStringLiteral("="), QStringLiteral("Grand Total"), grand);
            });
    }

private:
    void TotalLine(const QString &rule, const QString &label, const TTotal &t)
    {
        // The label spans the first four detail columns: 8 + 10 + 20 + 20 = 58, and three gaps
        // make 61. The other widths repeat price, cost and margin, so the sums line up under them.
        TWidths widths{61, 15, 15, 10};
        TAligns aligns{taLeftJustify, taRightJustify, taRightJustify, taRightJustify};
        // Only the count's own text goes through arg, so a per cent sign in a salesperson's or
        // status name is left alone.
        QStringList texts{label + QStringLiteral(" (%1)").arg(t.Count), MoneyText(t.Price, fmt_), MoneyText(t.Cost, fmt_),
                          QuoteMargin(t.Price, t.Cost, fmt_)};
        // One character a column: a blank over the label and the rule's first character over the
        // three figures, as in " ---". The rule must not be empty.
        QString rules = QLatin1Char(' ') + QString(3, rule.at(0));
        // The cost goes from index 2 of the three lists, and the rule loses one character, " --",
        // to stay as long as they are.
        if (!ShowCosts) {
            widths.removeAt(2);
            aligns.removeAt(2);
            texts.removeAt(2);
            rules.chop(1);
        }
        AddSeparators(widths, rules);
        AddCols(widths, aligns, texts);
    }

    QString fmt_;
};

} // namespace uQuoteSummary

// Margin as a per cent of the price: 200 costing 150 gives 25, and 200 costing 250 gives -25. A
// zero price would divide by zero, and a zero cost would show as a full 100, so both print as
// 0.00.
QString QuoteMargin(db::Money price, db::Money cost, const QString &fmt)
{
    if (price.isZero() || cost.isZero())
        return QStringLiteral("0.00 %");
    const double margin = (price - cost).toDouble() / price.toDouble() * 100.0;
    return MoneyText(db::Money::fromDouble(margin), fmt) + QStringLiteral(" %");
}

TfrmQuoteSummary::TfrmQuoteSummary(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmQuoteSummary"));
    setWindowTitle(QStringLiteral("Unconfirmed Quotes Report"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QLocale().dateFormat(QLocale::LongFormat);
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rgOrderBy = new TKvoRptRadioGroup(pnlForm);
    rgOrderBy->setObjectName(QStringLiteral("rgOrderBy"));
    rgOrderBy->DisplayLabel = LoadZarnResString(5285);
    rgOrderBy->setTitle(rgOrderBy->DisplayLabel);
    // Salesperson, then status: MakeReport and rgOrderByClick both test for index 1 as the status
    // order.
    rgOrderBy->SetItems({LoadZarnResString(344), LoadZarnResString(350)});
    rgOrderBy->SetItemIndex(0);
    AddControl(rgOrderBy);
    cmbStatus = new TKvoRptAllCmb(pnlForm);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus->DisplayLabel = LoadZarnResString(350);
    cmbStatus->setTitle(LoadZarnResString(350));
    cmbStatus->SetAllCaption(LoadZarnResString(368));
    {
        // The items show the trimmed description but carry the status code as stored, which is
        // what the O.STATUS condition compares with.
        db::Query statuses(Connection, QStringLiteral("SELECT STATUSCODE, FULLDESC FROM OESTATUS ORDER BY STATUSCODE"));
        statuses.open();
        for (; !statuses.eof(); statuses.next())
            cmbStatus->AddItem(statuses[QStringLiteral("FULLDESC")].asString().trimmed(),
                               statuses[QStringLiteral("STATUSCODE")].asString());
    }
    AddControl(cmbStatus);
    AddEntity(QStringLiteral("cmbEntity"));
    rptCkbOptions = new TKvoRptCheckGroup(pnlForm);
    rptCkbOptions->setObjectName(QStringLiteral("rptCkbOptions"));
    rptCkbOptions->DisplayLabel = QStringLiteral("Options");
    rptCkbOptions->setTitle(rptCkbOptions->DisplayLabel);
    rptCkbOptions->SetItems({LoadZarnResString(5286, {344})});
    AddControl(rptCkbOptions);
    // Set after rptCkbOptions exists, because the handler works on its box.
    rgOrderBy->OnClick = [this](QObject *) { rgOrderByClick(); };
    rptSalesPerson = AddSalesPersonList();
    AddCostsLine(QStringLiteral("rptNVCCosts"), QStringLiteral("Costs"));
    qryOE_ = new db::Query(Connection, QString(), this);
    qryOE_->setObjectName(QStringLiteral("qryOE_"));
    FinishLayout();
    SetOK();
}

void TfrmQuoteSummary::rgOrderByClick()
{
    // The page-break option names the group it breaks on.
    const QString line = LoadZarnResString(5286, {rgOrderBy->ItemIndex() == 1 ? 350 : 344});
    QCheckBox *box = rptCkbOptions->CheckBox(0);
    // The tick is read before SetItems replaces the items, then set on the box fetched afresh. The
    // earlier pointer is not used again, as it may no longer be the group's box.
    const bool ticked = box && box->isChecked();
    rptCkbOptions->SetItems({line});
    if (QCheckBox *fresh = rptCkbOptions->CheckBox(0))
        fresh->setChecked(ticked);
}

// The names given to the items repeat the object names of the dialog's controls, so a control
// renamed in the constructor has to be renamed here too. The group-by lines keep the dialog's
// order, as the choice is held as an index.
void TfrmQuoteSummary::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgOrderBy"), QStringLiteral("Group By"));
    order.SetLines({QStringLiteral("Salesperson"), QStringLiteral("Status")});
    order.ItemIndex = 0;
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptCkbOptions"), LoadZarnResString(5280));
    options.Add(QStringLiteral("One Sales Person Per Page"), false);
    AddSalesPersonDefault(defaults);
    auto &status = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("cmbStatus"), LoadZarnResString(350));
    status.AllCaption = LoadZarnResString(368);
    status.AllChecked = true;
    status.SetMode(TComboMode::cmTable);
    status.TableInfo = {QStringLiteral("OESTATUS"), QStringLiteral("FullDesc"), QStringLiteral("StatusCode"),
                        QStringLiteral("PK_StatusCode")};
    auto &entity = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("cmbEntity"), LoadZarnResString(90));
    entity.OnlyMultiAcct = true;
    entity.AllCaption = LoadZarnResString(81);
    entity.AllChecked = true;
    entity.SetMode(TComboMode::cmTable);
    entity.TableInfo = {QStringLiteral("Entity"), QStringLiteral("Desc"), QStringLiteral("Entity"), QStringLiteral("PK_Entity")};
}

std::unique_ptr<TKvoReport_Package> TfrmQuoteSummary::GetReportClass()
{
    // The right is read when the package is made and fixes its columns. Which cost is used, true
    // or sales, is a separate right that MakeReport asks for.
    return std::make_unique<uQuoteSummary::TRpt>(CostRight());
}

} // namespace zarn::reports
