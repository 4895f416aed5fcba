// The customer sales reports: the documents of a date window by customer or
// customer type, with their lines and a subtotal each (the detail reports)
// or one line per document from its header's totals (the summary). The
// lines of every document come in the run's one statement and are grouped
// here, so a long window costs one query, not one per document.
#include "zarn/reports/SalesLineReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace zarn::reports {

namespace uCustomerSales {

using enum TAlignment;
using TKind = TCustomerSalesDialog::TKind;

using TTotal = TSalesTotal;

TColumns columns(TKind kind, bool costs)
{
    // Widths, aligns, captions and rule marks go by position: six of each for the summary, ten for
    // the detail kinds. Without the cost right one column goes, and the row and total code below
    // must leave out the same cell.
    TColumns c;
    if (kind == TKind::Summary) {
        c = {{10, 5, 10, 12, 12, 10},
             {taRightJustify, taCenter, taCenter, taRightJustify, taRightJustify, taRightJustify},
             {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Date"), QStringLiteral("Price (excl)"),
              QStringLiteral("Cost (excl)"), QStringLiteral("Margin (%)")},
             QStringLiteral("======")};
    } else {
        c = {{10, 5, 10, 15, 35, 9, 12, 12, 12, 10},
             {taRightJustify, taCenter, taCenter, taRightJustify, taLeftJustify, taRightJustify, taRightJustify,
              taRightJustify, taRightJustify, taRightJustify},
             {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Date"), QStringLiteral("Item"),
              QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Price (excl)"),
              QStringLiteral("Cost (excl)"),
              kind == TKind::CustomerType ? QStringLiteral("Profit (excl)") : QStringLiteral("Profit(excl)"),
              QStringLiteral("Margin (%)")},
             QStringLiteral("==========")};
    }
    // The column is found by its caption, so this text has to match the one used in both layouts
    // above.
    if (!costs)
        DropColumn(c, QStringLiteral("Cost (excl)"));
    return c;
}

const char *title(TKind kind)
{
    switch (kind) {
    case TKind::Customer:
        return "Customer Detail Report";
    case TKind::CustomerType:
        return "Customer Type Detail Report";
    case TKind::Summary:
        break;
    }
    return "Customer Summary Report";
}

class TRpt : public TUnitRpt {
public:
    // The same costs value shapes the columns and is kept for the rows, so headings and cells
    // agree.
    TRpt(TKind kind, bool costs) : TUnitRpt(QLatin1String(title(kind)), columns(kind, costs)), kind_(kind), costs_(costs) {}

protected:
    // Walks the sorted rows once and prints a heading or total where a key changes. Detail lines
    // add up in doc, doc goes into group, and group into grand and, with several entities, into
    // entity. The summary skips doc and adds each document straight to group. So the count in a
    // label is a number of lines in the detail kinds and of documents in the summary.
    bool MakeReport() override
    {
        auto &form = Dialog<TCustomerSalesDialog>();
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        const bool summary = kind_ == TKind::Summary;
        price_ = form.PriceFormat;
        const QString qtyFmt = form.QtyFormat;
        db::Query &q = *form.qryData_;
        form.Statement().ApplyTo(q);
        const QString groupColumn = kind_ == TKind::CustomerType ? QStringLiteral("CUSTTYPE") : QStringLiteral("ID");
        TTotal doc, group, entity, grand;
        QString entityKey, entityDesc, groupKey, groupName, heading, docKey;
        bool first = true, docFirstLine = true;
        // Remembers the keys and titles of the row's group. It must run after the old group's
        // totals have printed, because those use groupName and entityDesc, and before openGroup,
        // which prints the new heading.
        const auto take = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            groupKey = r[groupColumn].asString();
            if (kind_ == TKind::CustomerType) {
                groupName = r[QStringLiteral("FULLDESC")].asString().trimmed();
                heading = QStringLiteral("Customer Type : ") + groupName;
            } else {
                groupName = r[QStringLiteral("COMPANY")].asString().trimmed();
                heading = QStringLiteral("Customer : ") + groupKey.trimmed() + QStringLiteral(" - ") + groupName;
            }
        };
        // Ends a document in the detail kinds. One that printed no line has a count of 0 and gets
        // no subtotal. In the summary doc stays empty, so nothing is printed or added twice.
        // Resetting docFirstLine makes the next document show its number, type and date.
        const auto closeDocument = [&] {
            if (!summary && doc.Count > 0) {
                rule(false, true);
                total(QString(), doc, true);
                AddLine(QString());
                group.Add(doc);
            }
            doc.Clear();
            docFirstLine = true;
        };
        // Expects entity to hold the last group already, so closeGroup has to come first.
        const auto entityTotal = [&] {
            rule(false, false);
            total(QStringLiteral("Total for : %1 (%2)").arg(entityDesc).arg(entity.Count), entity, false);
        };
        // How the group closes: 0 the last, 1 a new entity, 2 a new group.
        const auto closeGroup = [&](int how) {
            if (multi)
                entity.Add(group);
            grand.Add(group);
            rule(false, false);
            total(QStringLiteral("Total for : %1 (%2)").arg(groupName).arg(group.Count), group, false);
            group.Clear();
            if (how == 0) {
                if (multi) {
                    AddLine(QString());
                    entityTotal();
                    AddLine(QString());
                }
                rule(true, false);
                total(QStringLiteral("Grand Total (%1)").arg(grand.Count), grand, false);
            }
        };
        // The entity line appears at the start and when the entity changes, not for each new
        // customer or type within it.
        const auto openGroup = [&](bool withEntity) {
            if (withEntity && multi) {
                AddLine(QStringLiteral("Entity : ") + entityDesc);
                AddLine(QString());
            }
            AddLine(heading);
            AddLine(QString());
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                // Number alone is not enough, since two document types may share one. The bar
                // keeps the parts apart: type A1 with number 2 and type A with number 12 would
                // both read A12 without it.
                const QString key = r[QStringLiteral("TYPE")].asString() + QLatin1Char('|') + r[QStringLiteral("NUMBER")].asString();
                // The first row has nothing to close, so it just opens its group and sets the
                // document key.
                if (first) {
                    first = false;
                    take(r);
                    openGroup(true);
                    docKey = key;
                } else if (key != docKey) {
                    closeDocument();
                    docKey = key;
                    // The entity needs its own test: the same customer can be the last of one
                    // entity and the first of the next, and the group key would then show no
                    // change.
                    const bool newEntity = multi && r[QStringLiteral("ENTITY")].asString() != entityKey;
                    if (newEntity || r[groupColumn].asString() != groupKey) {
                        // The old group closes while its name is still remembered; take() then
                        // moves on to the new row.
                        closeGroup(newEntity ? 1 : 2);
                        if (newEntity) {
                            AddLine(QString());
                            entityTotal();
                            // The sums are cleared once printed, so the next entity starts from
                            // nothing. The grand total was fed by closeGroup and keeps its sums.
                            entity.Clear();
                            FillOut();
                            take(r);
                            openGroup(true);
                        } else {
                            take(r);
                            AddLine(QString());
                            openGroup(false);
                        }
                    }
                }
                // The summary line adds to group at once. Detail lines go to doc and reach group
                // when the document closes.
                if (summary)
                    summaryLine(r, trueCosts, group);
                else
                    detailLine(r, trueCosts, qtyFmt, doc, docFirstLine);
                QCoreApplication::processEvents();
            },
            [&] {
                if (first)
                    return;
                closeDocument();
                closeGroup(0);
            });
    }

private:
    void summaryLine(db::Query &r, bool trueCosts, TTotal &group)
    {
        const db::Money sell = r[QStringLiteral("SUBTOTAL")].asMoney();
        // trueCosts picks which cost is used, while costs_ decides whether it is shown. The margin
        // is worked from the cost, so it is read in both cases.
        const db::Money cost = r[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney();
        QStringList texts{r[QStringLiteral("NUMBER")].asString().trimmed(), r[QStringLiteral("TYPE")].asString(),
                          FieldDate(r[QStringLiteral("DT")]), MoneyText(sell, price_)};
        if (costs_)
            texts << MoneyText(cost, price_);
        texts << MoneyText(CalcMargin(sell, cost), QStringLiteral("0.00"));
        Row(texts);
        group.Count += 1;
        group.Sell += sell;
        group.Cost += cost;
    }

    // A document's line, unless the document has none or the line is a kit
    // line (a line whose item is missing still prints).
    void detailLine(db::Query &r, bool trueCosts, const QString &qtyFmt, TTotal &doc, bool &firstLine)
    {
        // This return comes before firstLine is changed. If a document starts with a kit line, its
        // number, type and date therefore appear on the next line that does print.
        const std::optional<TSalesDetailLine> l = ReadSalesDetailLine(r, trueCosts);
        if (!l)
            return;
        const db::Money qty = l->Qty, price = l->Price, unitCost = l->UnitCost, sell = l->Sell, cost = l->Cost;
        QStringList texts;
        // The three document cells are left blank on later lines but still added, since the cells
        // must match the columns by position.
        if (firstLine)
            texts << r[QStringLiteral("NUMBER")].asString().trimmed() << r[QStringLiteral("TYPE")].asString()
                  << FieldDate(r[QStringLiteral("DT")]);
        else
            texts << QString() << QString() << QString();
        firstLine = false;
        texts << r[QStringLiteral("ITEM")].asString().trimmed() << r[QStringLiteral("LINEDESC")].asString().trimmed()
              << MoneyText(qty, qtyFmt) << MoneyText(sell, price_);
        if (costs_)
            texts << MoneyText(cost, price_);
        // The profit is for the whole line, the margin for one unit: a price of 10 and a cost of 6
        // with a quantity of 3 give a profit of 12 and a margin worked from 10 and 6.
        texts << MoneyText(sell - cost, price_) << MoneyText(CalcMargin(price, unitCost), QStringLiteral("0.00"));
        Row(texts);
        doc.Count += 1;
        doc.Sell += sell;
        doc.Cost += cost;
    }

    // The first width covers the columns before the figures and the single spaces between them. In
    // the summary that is 10 + 5 + 10 and two spaces, so 27. In the detail kinds it is 10 + 5 + 10
    // + 15 + 35 + 9, which is 84, and five spaces, so 89. A changed column width must be carried
    // over here.
    TWidths totalWidths() const
    {
        TWidths w;
        if (kind_ == TKind::Summary) {
            w = {27, 12, 10};
        } else {
            w = {89, 12, 12, 10};
        }
        // Position 2 follows the label and the price, where the cost column stands. Summary totals
        // become 27, 12, 12, 10 and detail totals 89, 12, 12, 12, 10.
        if (costs_)
            w.insert(2, 12);
        return w;
    }

    void rule(bool grand, bool)
    {
        const QChar c = grand ? QLatin1Char('=') : QLatin1Char('-');
        // One mark per total column, with a space for the label so that no line is drawn over it.
        // Five widths give a space and four marks.
        AddSeparators(totalWidths(), QLatin1Char(' ') + QString(int(totalWidths().size()) - 1, c));
    }

    // The cells must match totalWidths() in number and order: the cost needs costs_, and the
    // profit is left out of the summary, which has no such column. The margin is worked from the
    // summed sales and cost, not averaged from the rows.
    void total(const QString &label, const TTotal &t, bool)
    {
        QStringList texts{label, MoneyText(t.Sell, price_)};
        if (costs_)
            texts << MoneyText(t.Cost, price_);
        if (kind_ != TKind::Summary)
            texts << MoneyText(t.Sell - t.Cost, price_);
        texts << MoneyText(CalcMargin(t.Sell, t.Cost), QStringLiteral("0.00"));
        TAligns aligns{taLeftJustify};
        for (int i = 1; i < texts.size(); ++i)
            aligns.append(taRightJustify);
        AddColsWrapped(totalWidths(), aligns, texts);
    }

    TKind kind_;
    bool costs_;
    QString price_;
};

void addOrderDefault(TDefaultList &defaults)
{
    auto &o = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrder"), QStringLiteral("Order By"));
    // The order of these choices has to match the dialog's group, because Statement() goes by
    // position and treats 1 as Number.
    o.SetLines({QStringLiteral("Date"), QStringLiteral("Number")});
    o.ItemIndex = 0;
}

void addCustomerDefault(TDefaultList &defaults, const QString &sql)
{
    AddPickDefault(defaults, QStringLiteral("rptCustomer"), 52, 52, sql, QStringLiteral("ID"), QStringLiteral("Company"),
                   {{QStringLiteral("C.ID"), 3026},
                    {QStringLiteral("C.Company"), 3027},
                    {QStringLiteral("C.Addr1"), 3043},
                    {QStringLiteral("C.Phone"), 3045}},
                   1);
}

void standardDefaults(TDefaultList &defaults)
{
    // This empties the list, so the GetReportDefaults methods call it before they add their own
    // items.
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
}

} // namespace uCustomerSales

TCustomerSalesDialog::TCustomerSalesDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                           TKind kind)
    : TSalesReportDialog(std::move(connection), owner, userName), Kind(kind)
{
    switch (kind) {
    case TKind::Customer:
        setWindowTitle(QStringLiteral("Sles By Customer Detail"));
        break;
    case TKind::CustomerType:
        setWindowTitle(QStringLiteral("Sles By Customer Type Detail"));
        break;
    case TKind::Summary:
        setWindowTitle(QStringLiteral("Sales By Customer Summary"));
        // The summary lets a zero date through; the detail reports refuse it.
        DateCheck = TDateCheck::dcZeroAllowed;
        break;
    }
    AddDocumentChoices();
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptOrder = new TKvoRptRadioGroup(pnlForm);
    rptOrder->setObjectName(QStringLiteral("rptOrder"));
    rptOrder->setTitle(LoadZarnResString(5035));
    rptOrder->DisplayLabel = QStringLiteral("Ordered By");
    // Statement() reads the chosen position, not the text: 1 sorts by type and number, anything
    // else by date.
    rptOrder->SetItems({LoadZarnResString(3002), LoadZarnResString(3021)});
    rptOrder->SetItemIndex(0);
    AddControl(rptOrder);
    AddEntity();
    // Either list ends up in GroupList, so Statement() can pass one pointer and just has to name
    // the column that fits the kind.
    if (kind == TKind::CustomerType) {
        GroupList = AddCustomerTypeList();
    } else {
        GroupList = AddAllList(QStringLiteral("rptCustomer"), 27, 27, 52);
        GroupList->SetSQL({QStringLiteral("SELECT ID, COMPANY, ADDR1, PHONE"), QStringLiteral("FROM CUST"),
                           QStringLiteral("WHERE INACTIVE = FALSE")});
        GroupList->SetKeyField(QStringLiteral("ID"));
        GroupList->SetDescField(QStringLiteral("COMPANY"));
        // Each field is offered for finding, sorting and display, and has to be a column of the
        // SELECT above.
        for (const auto &[field, text] : {std::pair{"ID", 3026}, std::pair{"COMPANY", 3027}, std::pair{"ADDR1", 3043},
                                          std::pair{"PHONE", 3045}}) {
            GroupList->FindByFields.Add(QLatin1String(field), LoadZarnResString(text));
            GroupList->OrderByFields.Add(QLatin1String(field), LoadZarnResString(text));
            GroupList->DisplayFields.Add(QLatin1String(field), LoadZarnResString(text));
        }
    }
    AddCostsLine(kind == TKind::Summary ? QStringLiteral("rptCosts") : QStringLiteral("rptNVCCosts"), QStringLiteral("Costs"));
    // The connection parameter was moved into the base, so the inherited Connection is used here.
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
    SetOK();
}

TReportSql TCustomerSalesDialog::Statement() const
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    // The position is held within the three columns: -1 would give O.[DATE] and 5 would give
    // O.REQDDATE.
    const QString date = QLatin1String(dates[std::clamp(rptDateType->ItemIndex(), 0, 2)]);
    const bool summary = Kind == TKind::Summary;
    const bool types = Kind == TKind::CustomerType;
    QStringList lines;
    // A document must have its customer to be listed, as that join is an inner one. A missing
    // entity record just leaves the description empty.
    QString from = QStringLiteral("FROM OE O INNER JOIN CUST C ON O.ID = C.ID "
                                  "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY");
    if (summary) {
        // Order lines are not joined here. With them a document of three lines would come back
        // three times and its SUBTOTAL would count three times.
        lines << QStringLiteral("SELECT O.ID, O.TYPE, O.NUMBER, %1 DT, C.COMPANY, O.SUBTOTAL, O.COST, O.SALESCOST, O.ENTITY, "
                                "E.[DESC] ENTITYDESC")
                     .arg(date);
    } else {
        // The chosen date is named DT whichever column it comes from, so the report reads one
        // field. The group's key and name differ by kind and are the ones take() looks up.
        lines << QStringLiteral("SELECT O.NUMBER, O.TYPE, %1 DT, O.SUBTOTAL, O.COST, O.SALESCOST, O.ENTITY, %2, "
                                "E.[DESC] ENTITYDESC,")
                     .arg(date, types ? QStringLiteral("C.CUSTTYPE, T.FULLDESC") : QStringLiteral("C.ID, C.COMPANY"));
        // Every line of the documents with the item's type: the kit test is
        // made on the row, and a line whose item is gone still passes.
        lines << QStringLiteral("D.NUMBER LINENUMBER, D.ITEM, D.[DESC] LINEDESC, D.PRICE, D.COST LINECOST, "
                                "D.SALESCOST LINESALESCOST, D.QTYSHIP, D.QTYORDER, D.EXTEND LINEEXTEND, I.ITEM ITEMFOUND, "
                                "I.TYPE ITEMTYPE");
        // An outer join, so a customer whose type has no record is still reported.
        if (types)
            from += QStringLiteral(" LEFT OUTER JOIN CUSTTYPE T ON T.TYPECODE = C.CUSTTYPE");
        // Outer joins again: a document without lines and a line without its item both stay in the
        // result, with NULL in the joined columns. Lines are matched by number and type together,
        // since a number alone may belong to two documents.
        from += QStringLiteral(" LEFT OUTER JOIN OEDET D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE "
                               "LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM");
    }
    lines << from << QStringLiteral("WHERE 0=0");
    TReportSql sql(lines);
    AndHeaderChoices(sql, date, GroupList, types ? QStringLiteral("C.CUSTTYPE") : QStringLiteral("C.ID"));
    // This must be the column that MakeReport compares as its group, or one group would be split
    // over several headings.
    const QString group = summary ? QStringLiteral("O.ID") : types ? QStringLiteral("C.CUSTTYPE") : QStringLiteral("C.ID");
    const QString tail = summary ? QString() : QStringLiteral(", D.RECORDNO");
    // Entity and group lead because the report breaks on them, and type and number come before the
    // line order so that a document's rows stay together. The customer detail by date ends in
    // O.ENTITY, C.ID, DT, O.TYPE, O.NUMBER, D.RECORDNO. The summary has no lines to sort, so its
    // tail is empty.
    sql.Add(rptOrder->ItemIndex() == 1
                ? QStringLiteral("ORDER BY O.ENTITY, %1, O.TYPE, O.NUMBER, DT%2").arg(group, tail)
                : QStringLiteral("ORDER BY O.ENTITY, %1, DT, O.TYPE, O.NUMBER%2").arg(group, tail));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TCustomerSalesDialog::GetReportClass()
{
    // The layout follows the user's cost right as it stands when the report is made.
    return std::make_unique<uCustomerSales::TRpt>(Kind, CostRight());
}

TfrmSalesByCustomerDetail::TfrmSalesByCustomerDetail(db::ConnectionPtr connection, QWidget *owner,
                                                     const QString &userName)
    : TCustomerSalesDialog(std::move(connection), owner, userName, TKind::Customer)
{
    setObjectName(QStringLiteral("frmSalesByCustomerDetail"));
}

void TfrmSalesByCustomerDetail::GetReportDefaults(TDefaultList &defaults)
{
    // This comes first because it clears the list; items added before it would be lost.
    uCustomerSales::standardDefaults(defaults);
    uCustomerSales::addCustomerDefault(defaults, QStringLiteral("SELECT C.ID, C.Company, C.Addr1, C.Phone FROM Cust C WHERE C.Inactive = FALSE"));
    uCustomerSales::addOrderDefault(defaults);
    AddEntityDefault(defaults);
}

TfrmSalesByCustomerTypeDetail::TfrmSalesByCustomerTypeDetail(db::ConnectionPtr connection, QWidget *owner,
                                                             const QString &userName)
    : TCustomerSalesDialog(std::move(connection), owner, userName, TKind::CustomerType)
{
    setObjectName(QStringLiteral("frmSalesByCustomerTypeDetail"));
}

void TfrmSalesByCustomerTypeDetail::GetReportDefaults(TDefaultList &defaults)
{
    uCustomerSales::standardDefaults(defaults);
    // The list of customer types takes the place of the customer pick, in line with the dialog's
    // GroupList for this kind.
    AddPickDefault(defaults, QStringLiteral("rptCustomerTypes"), 413, 413,
                   QStringLiteral("SELECT TypeCode, FullDesc FROM CustType WHERE 0=0"), QStringLiteral("TypeCode"),
                   QStringLiteral("FullDesc"), {{QStringLiteral("FullDesc"), 3220}}, 0);
    uCustomerSales::addOrderDefault(defaults);
    AddEntityDefault(defaults);
}

TfrmSalesByCustomerSummary::TfrmSalesByCustomerSummary(db::ConnectionPtr connection, QWidget *owner,
                                                       const QString &userName)
    : TCustomerSalesDialog(std::move(connection), owner, userName, TKind::Summary)
{
    setObjectName(QStringLiteral("frmSalesByCustomerSummary"));
}

void TfrmSalesByCustomerSummary::GetReportDefaults(TDefaultList &defaults)
{
    uCustomerSales::standardDefaults(defaults);
    uCustomerSales::addOrderDefault(defaults);
    uCustomerSales::addCustomerDefault(defaults, QStringLiteral("SELECT ID, Company, Addr1, Phone FROM Cust WHERE Inactive = FALSE"));
    AddEntityDefault(defaults);
}

} // namespace zarn::reports
