// The order entry document report: the documents of a kind whose creation,
// lay or required date falls in a range, one line each with its price and
// flags, totalled per entity and overall. A chosen entity limits the list to
// its documents.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/common/Messages.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uOEList {

using enum TAlignment;

// Sized to put the amount under Price: the five columns before it take 10 + 10 + 4 + 8 + 35 = 67,
// and the four gaps between them make 71. Price itself is 12 wide. A change to those detail widths
// must be carried over here.
const TWidths kTotalWidths{71, 12};
const TAligns kTotalAligns{taLeftJustify, taRightJustify};

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Order Entry Document Report"),
                   // "Complete" is wider than the mark under it and has its own width.
                   {{10, 10, 4, 8, 35, 12, 25, 25, 6, 8},
                    {taRightJustify, taCenter, taCenter, taRightJustify, taLeftJustify, taRightJustify, taLeftJustify,
                     taLeftJustify, taCenter, taCenter},
                    {QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Cust ID #"),
                     QStringLiteral("Company"), QStringLiteral("Price"), QStringLiteral("Salesperson"),
                     QStringLiteral("Status"), QStringLiteral("Posted"), QStringLiteral("Complete")},
                    QStringLiteral("==========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // Builds one statement from the dialog's choices, then walks it once, keeping running totals.
    // The entity total is printed when the entity changes and again after the last row, because no
    // later row is there to trigger it.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmOEList>();
        const QString fmt = form.PriceFormat;
        const bool multi = form.MultiAcct;
        // The result indexes both dateFields and dateOrders, so it is held to 0 to 2. No selection
        // (-1) or no such control falls back to 0, the creation date.
        const int dateType = form.rptDateType ? std::clamp(form.rptDateType->ItemIndex(), 0, 2) : 0;
        // Same order as dateOrders below; the two are indexed by one value, so that the date that
        // selects the documents is also the date that can sort them.
        static const char *const dateFields[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};

        TReportSql sql({QStringLiteral("SELECT O.ID, O.NUMBER, O.TYPE, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.FEDTAX, "
                                       "O.POSTED, O.COMPLETE, O.ENTITY, O.STATUS, O.LAYDATE, O.REQDDATE, C.COMPANY, "
                                       "S.FULLDESC STATUSDESC, E.[DESC] ENTITYDESC"),
                        QStringLiteral("FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                        QStringLiteral("  LEFT OUTER JOIN OESTATUS S ON S.STATUSCODE = O.STATUS"),
                        QStringLiteral("  LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"), QStringLiteral("WHERE 0=0")});
        sql.AndBetween(QLatin1String(dateFields[dateType]), form.StartDate(), form.EndDate());
        switch (form.rptDocType->ItemIndex()) {
        case 1:
            sql.AndIn(QStringLiteral("O.TYPE"), {QStringLiteral("Q"), QStringLiteral("G")});
            break;
        case 2:
            sql.AndIn(QStringLiteral("O.TYPE"), {QStringLiteral("O")});
            break;
        case 3:
            // Every document but a quote group's member.
            sql.And(QStringLiteral("O.TYPE <> ") + sql.Bind(QStringLiteral("M")));
            break;
        default:
            sql.AndIn(QStringLiteral("O.TYPE"), {QStringLiteral("I"), QStringLiteral("C")});
        }
        form.AndPostedStatus(sql, QStringLiteral("O"));
        form.AndEntity(sql, QStringLiteral("O.ENTITY"));
        // Each ordering begins with the entity, here and in the cases below. The walk notices only
        // a change from one row to the next, so an entity whose rows were scattered would be
        // headed and totalled several times.
        static const char *const dateOrders[] = {"ORDER BY O.ENTITY, O.[DATE], O.NUMBER",
                                                 "ORDER BY O.ENTITY, O.LAYDATE, O.NUMBER",
                                                 "ORDER BY O.ENTITY, O.REQDDATE, O.NUMBER"};
        // The cases match the items of rptOrder: date, number, customer and salesperson. Number,
        // the initial choice, is handled by the default branch. The document number closes the
        // other three orderings to settle ties.
        switch (form.rptOrder->ItemIndex()) {
        case 0:
            sql.Add(QLatin1String(dateOrders[dateType]));
            break;
        case 2:
            sql.Add(QStringLiteral("ORDER BY O.ENTITY, O.ID, O.NUMBER"));
            break;
        case 3:
            sql.Add(QStringLiteral("ORDER BY O.ENTITY, O.SALESMAN, O.NUMBER"));
            break;
        default:
            sql.Add(QStringLiteral("ORDER BY O.ENTITY, O.NUMBER"));
        }
        sql.ApplyTo(*form.qryAnalysis_);

        bool any = false;
        QString entity, entityName;
        db::Money entityTotal, grandTotal;
        // Reads entityName when called, so the name has to be set first.
        const auto heading = [&] {
            AddLine(QStringLiteral("Entity : ") + entityName);
            AddLine(QString());
        };
        // The rule holds one character for each of the two columns: a blank over the label, then
        // the dash or equals sign over the amount.
        const auto totalLine = [&](const QString &rule, const QString &label, db::Money amount) {
            AddSeparators(kTotalWidths, rule);
            AddCols(kTotalWidths, kTotalAligns, {label, MoneyText(amount, fmt)});
        };
        const auto flag = [](db::Query &q, const char *name) {
            return q[QLatin1String(name)].asBoolean() ? QStringLiteral("*") : QString();
        };
        return WalkQuery(
            *form.qryAnalysis_,
            [&](db::Query &q) {
                const QString rowEntity = q[QStringLiteral("ENTITY")].asString();
                // True for the first row and at each change of entity. Without several entities it
                // stays false, and only the grand total is printed.
                if (multi && (!any || rowEntity != entity)) {
                    if (any) {
                        // Must come before entity and entityName are overwritten below, as the
                        // line still names the entity just finished. The page is then filled out,
                        // so that the next entity's heading starts a new one.
                        totalLine(QStringLiteral(" -"), QStringLiteral("Total for : ") + entityName, entityTotal);
                        FillOut();
                        // Only the entity's sum starts again; the grand total runs on.
                        entityTotal = {};
                    }
                    entity = rowEntity;
                    entityName = FieldText(q, "ENTITYDESC");
                    heading();
                }
                any = true;
                const db::Money price = q[QStringLiteral("SUBTOTAL")].asMoney() + q[QStringLiteral("FEDTAX")].asMoney();
                // The Date column shows the creation date, also when the lay or required date
                // selects and sorts the documents.
                Row({FieldText(q, "NUMBER"), FieldDate(q[QStringLiteral("DATE")]), FieldText(q, "TYPE"),
                     FieldText(q, "ID"), FieldText(q, "COMPANY"), MoneyText(price, fmt), FieldText(q, "SALESMAN"),
                     FieldText(q, "STATUSDESC"), flag(q, "POSTED"), flag(q, "COMPLETE")});
                // Added after the break above, so that the price counts for its own entity and not
                // the one before. With rows of 100 and 50 for one entity and 30 for the next, the
                // totals are 150 and 30 and the grand total is 180.
                entityTotal += price;
                grandTotal += price;
            },
            [&] {
                // With no row met there is no entity to name and nothing to total.
                if (!any)
                    return;
                if (multi) {
                    totalLine(QStringLiteral(" -"), QStringLiteral("Total for : ") + entityName, entityTotal);
                    AddLine(QString());
                }
                totalLine(QStringLiteral(" ="), QStringLiteral("Grand Total"), grandTotal);
            });
    }
};

} // namespace uOEList

TfrmOEList::TfrmOEList(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    using enum TOEStandard;
    setObjectName(QStringLiteral("frmOEList"));
    setWindowTitle(QStringLiteral("Order Entry Document Report"));
    // Creates the standard controls that the lines below adjust, so it has to come first.
    AddOEStandardControls({osDate, osDateType, osDocType, osPosted, osOptions});
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    // The fourth kind: every document but a quote group's member.
    rptDocType->SetItems({LoadZarnResString(5282), LoadZarnResString(5283), LoadZarnResString(5284),
                          LoadZarnResString(5350)});
    // Chosen again because the items have just been replaced.
    rptDocType->SetItemIndex(0);
    // "Completed" is offered for unposted invoices only.
    rptPostedStatus->OnClick = [this](QObject *) {
        const bool unposted = rptPostedStatus->ItemIndex() == 2;
        rptOptions->SetMyEnabled(unposted);
        rptOptions->setVisible(unposted);
    };
    // Run once by hand, so that the options box starts out matching the posted status already
    // selected.
    rptPostedStatus->OnClick(rptPostedStatus);
    // Another kind starts again from the creation date; one other than
    // invoices resets the posted status, and with it the box.
    rptDocType->OnClick = [this, docTypeClick = rptDocType->OnClick](QObject *sender) {
        // The handler installed with the standard controls was copied into the capture before this
        // one replaced it. Fetching it from rptDocType at click time would make the lambda call
        // itself without end. It runs first, since the last call here must see the posted status
        // it leaves.
        docTypeClick(sender);
        rptDateType->SetItemIndex(0);
        rptPostedStatus->OnClick(rptPostedStatus);
    };
    rptOrder = new TKvoRptRadioGroup(pnlForm);
    rptOrder->setObjectName(QStringLiteral("rptOrder"));
    rptOrder->DisplayLabel = LoadZarnResString(5035);
    rptOrder->setTitle(rptOrder->DisplayLabel);
    rptOrder->SetItems({LoadZarnResString(3002), LoadZarnResString(3021), LoadZarnResString(3026), LoadZarnResString(3025)});
    // Index 1 is the order by number, the same start as in GetReportDefaults.
    rptOrder->SetItemIndex(1);
    AddControl(rptOrder);
    AddEntity();
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
}

void TfrmOEList::GetReportDefaults(TDefaultList &defaults)
{
    using enum TOEStandard;
    defaults.Clear();
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    // The standard item lacks the fourth document kind that the constructor gives the dialog, so
    // it is appended here. The cast relies on the item of this name being a radio group.
    for (int i = 0; i < defaults.Count(); ++i)
        if (defaults.List(i).Name == QLatin1String("rptDocType"))
            static_cast<TDefaultItemRadioGroup &>(defaults.List(i)).Lines << LoadZarnResString(5350);
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrder"), QStringLiteral("Report Order"));
    // These lines stand in the order of the dialog's rptOrder items, as the saved index is what
    // picks the sort in MakeReport.
    order.SetLines({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Cust ID"), QStringLiteral("Salesman")});
    order.ItemIndex = 1;
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmOEList::GetReportClass()
{
    return std::make_unique<uOEList::TRpt>();
}

} // namespace zarn::reports
