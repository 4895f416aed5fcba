// The one-level sales summaries: one line per document from its header's
// totals, grouped by customer type, department or salesperson. One body
// serves the three; a member is its table of keys, texts and rules.
#include "zarn/reports/SalesLineReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>

namespace zarn::reports {

using TMemberKind = TOneLevelSummaryDialog::TKind;

// What one member of the summaries does differently.
struct TOneLevelMember {
    // Besides naming the entry, it tells the report where the group's printed name comes from and
    // which margin rule applies.
    TMemberKind kind;
    const char *title, *caption, *objectName;
    // The group's key column in the statement and the list's name.
    const char *keyColumn, *listName;
    // The group heading's prefix.
    const char *heading;
    // "*****" for a zero price or cost (department, salesperson) rather
    // than the plain margin (customer type).
    bool starMargin;
    // The margin's mask: a number mask, or a printf mask when `printf`.
    const char *mask;
    // Says how to read the mask: 0.00 goes through MoneyText, %5.2f through C formatting.
    bool printf;
    // The department and salesperson refuse a zero date.
    bool zeroRefused;
    // Blank lines around the entity total and before the grand total, as
    // the salesperson member prints them.
    bool allBlanks;
    // Resource string numbers for the buttons date, number and customer, in that order.
    // Statement() goes by the button's position, so the places must not be swapped.
    int orderItems[3];
};

namespace uOneLevelSales {

using enum TAlignment;

const TOneLevelMember &member(TMemberKind kind)
{
    static const TOneLevelMember members[] = {
        {TMemberKind::CustomerType, "Customer Type Summary Report", "Sales By Customer Type Summary",
         "frmSalesByCustomerTypeSummary", "CUSTTYPE", "rptCustomerTypes", "Customer Type : ", false, "0.00", false,
         false, false, {3002, 3021, 3027}},
        {TMemberKind::Department, "Department Summary Report", "Sales By Department", "frmSalesByDepartmentSummary",
         "DEPARTMENT", "rptDepartment", "Department : ", true, "0.00", false, true, false, {3002, 3021, 3027}},
        {TMemberKind::Salesperson, "Salesperson Summary Report", "Sales By Salesperson", "frmSalesBySalespersonSummary",
         "SALESMAN", "rptSalesPerson", "Salesperson : ", true, "%5.2f", true, true, true, {4, 331, 27}},
    };
    // Picked by the enumerator's value, so the order of the table has to follow that of TKind. An
    // entry in the wrong place would give a dialog another member's texts, key and margin rule.
    return members[int(kind)];
}

// The layout row() fills cell by cell; widths() sums up its first five columns for the totals.
TColumns columns(bool costs)
{
    // The rule text has one sign for each column, eight here, and must grow or shrink with the
    // list.
    TColumns c{{10, 5, 10, 6, 35, 12, 12, 10},
               {taRightJustify, taCenter, taCenter, taRightJustify, taLeftJustify, taRightJustify, taRightJustify,
                taRightJustify},
               {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Date"), QStringLiteral("Cust #"),
                QStringLiteral("Company"), QStringLiteral("Price (excl)"), QStringLiteral("Cost (excl)"),
                QStringLiteral("Margin (%)")},
               QStringLiteral("========")};
    if (!costs)
        DropColumn(c, QStringLiteral("Cost (excl)"));
    return c;
}

} // namespace uOneLevelSales

// Stands outside the inner namespace because the detail reports call it as well, with the summary
// kind whose rule they share. It serves single rows and totals alike.
QString OneLevelMarginText(TMemberKind kind, db::Money sell, db::Money cost)
{
    const TOneLevelMember &m = uOneLevelSales::member(kind);
    // The customer type prints the plain margin for all amounts; the test for zero below does not
    // apply to it.
    if (!m.starMargin)
        return MoneyText(CalcMargin(sell, cost), QLatin1String(m.mask));
    // Tested after rounding, so a cost of 0.004 counts as zero and prints stars. This also keeps a
    // zero price away from the division below.
    if (RoundTo2DP(cost).isZero() || RoundTo2DP(sell).isZero())
        return QStringLiteral("*****");
    // The margin is a percentage of the price, not of the cost: 200 sold at a cost of 150 gives 50
    // x 100 / 200 = 25. With both signs turned, as -200 and -150, it is 25 again.
    const db::Money margin = RoundToXDP((sell - cost).multipliedBy(100).dividedBy(sell.toDouble()), 4);
    // Five characters at least, two of them decimals, so 7.5 comes out as 7.50 with a leading
    // blank.
    if (m.printf)
        return QString::asprintf("%5.2f", margin.toDouble());
    return MoneyText(margin, QLatin1String(m.mask));
}

namespace uOneLevelSales {

// Prints one line per row, each row being a whole document. There is no document level as in the
// details: row() adds straight to the group.
class TRpt : public TUnitRpt {
public:
    TRpt(const TOneLevelMember &m, bool costs) : TUnitRpt(QLatin1String(m.title), columns(costs)), m_(m), costs_(costs) {}

protected:
    // Runs the dialog's statement once and lets the shared break and close routines handle
    // headings and totals. It relies on the rows being sorted by entity and then by the group's
    // key.
    bool MakeReport() override
    {
        auto &form = Dialog<TOneLevelSummaryDialog>();
        // Chooses between the header's COST and SALESCOST for the amounts; the cost column itself
        // depends on costs_.
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        db::Query &q = *form.qryData_;
        form.Statement().ApplyTo(q);
        // The name serves as result field, so it must match the last part of the key column that
        // Statement() selects, as CUSTTYPE does for C.CUSTTYPE.
        const QString keyColumn = QLatin1String(m_.keyColumn);
        // Only the group is added to here. The entity and grand totals are handed to the shared
        // routines, which take them by way of closeGroup and the break.
        TSalesTotal group, entity, grand;
        QString entityKey, entityDesc, groupKey, groupName;
        bool first = true;
        const auto take = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            groupKey = r[keyColumn].asString();
            // Customer types are printed by description, the others by their key. The choice is
            // needed because only the customer type's statement selects FULLDESC. The break is
            // given the key, not this name.
            groupName = (m_.kind == TMemberKind::CustomerType ? r[QStringLiteral("FULLDESC")] : r[keyColumn])
                            .asString()
                            .trimmed();
        };
        const auto openEntity = [&] {
            AddLine(QStringLiteral("Entity : ") + entityDesc);
            AddLine(QString());
        };
        const auto openGroup = [&] {
            AddLine(QLatin1String(m_.heading) + groupName);
            AddLine(QString());
        };
        const auto closeGroup = [&](bool last, bool newEntity) {
            CloseOneLevelGroup(*this, group, entity, grand, multi, last, newEntity, m_.allBlanks, groupName, entityDesc,
                               [this](const QString &label, const TSalesTotal &t, bool g) { total(label, t, g); });
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                // Comes before row(), so that the first document of a new group is counted there
                // and not in the group just closed.
                OneLevelBreak(*this, r, first, multi, keyColumn, entityKey, groupKey, entity, take, openEntity, openGroup,
                              closeGroup);
                // Cleared only after the break, which needs to know that no group is open yet.
                first = false;
                row(r, trueCosts, group);
                QCoreApplication::processEvents();
            },
            [&] {
                // The last group has no following row to close it. A run without rows has no open
                // group and prints no totals.
                if (!first)
                    closeGroup(true, false);
            });
    }

private:
    // Takes the amounts from the document's header and does not look at its lines.
    void row(db::Query &r, bool trueCosts, TSalesTotal &group)
    {
        const db::Money sell = r[QStringLiteral("SUBTOTAL")].asMoney();
        const db::Money cost = r[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney();
        QStringList texts{r[QStringLiteral("NUMBER")].asString().trimmed(), r[QStringLiteral("TYPE")].asString(),
                          FieldDate(r[QStringLiteral("DT")]), r[QStringLiteral("ID")].asString().trimmed(),
                          r[QStringLiteral("COMPANY")].asString().trimmed(), MoneyText(sell, price_)};
        if (costs_)
            texts << MoneyText(cost, price_);
        texts << OneLevelMarginText(m_.kind, sell, cost);
        Row(texts);
        // Counts documents, so the figure in brackets after a label differs in meaning from the
        // detail reports, which count lines.
        group.Count += 1;
        group.Sell += sell;
        group.Cost += cost;
    }

    // The first width covers Number to Company: 10 + 5 + 10 + 6 + 35 is 66, and four gaps of one
    // character make 70. The cost width goes when the cost column does.
    TWidths widths() const { return costs_ ? TWidths{70, 12, 12, 10} : TWidths{70, 12, 10}; }

    // Prints a rule and a line of amounts for group, entity and grand total; the grand total is
    // ruled with equals signs, the others with dashes.
    void total(const QString &label, const TSalesTotal &t, bool grand)
    {
        const TWidths w = widths();
        const QChar c = grand ? QLatin1Char('=') : QLatin1Char('-');
        // The blank leaves the label without a rule. With costs the text is a blank and three
        // signs, without them a blank and two.
        AddSeparators(w, QLatin1Char(' ') + QString(int(w.size()) - 1, c));
        QStringList texts{QStringLiteral("%1 (%2)").arg(label).arg(t.Count), MoneyText(t.Sell, price_)};
        if (costs_)
            texts << MoneyText(t.Cost, price_);
        // Worked out from the sums, so large documents weigh more. Sales of 100 at a cost of 50
        // and 300 at 270 have margins of 50 and 10, but together 80 on 400, which is 20.
        texts << OneLevelMarginText(m_.kind, t.Sell, t.Cost);
        TAligns aligns{taLeftJustify};
        for (int i = 1; i < texts.size(); ++i)
            aligns.append(taRightJustify);
        AddColsFixedWidths(w, aligns, texts, false);
    }

    const TOneLevelMember &m_;
    bool costs_;
    // Set from the dialog at the start of MakeReport, before a row or total is printed.
    QString price_;
};

void defaults(TDefaultList &defaults, TMemberKind kind)
{
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    // Kept as a lambda because its place in the list varies: the salesperson has it before the
    // pick list, the other two after.
    const auto order = [&] {
        auto &o = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrder"), QStringLiteral("Order By"));
        o.SetLines({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Customer")});
        o.ItemIndex = 0;
    };
    switch (kind) {
    case TMemberKind::CustomerType:
        // The choice is stored by type code and shown by description, unlike the other two lists,
        // where one field does both.
        AddPickDefault(defaults, QStringLiteral("rptCustomerTypes"), 413, 413,
                       QStringLiteral("SELECT TypeCode, FullDesc FROM CustType WHERE 0=0"), QStringLiteral("TypeCode"),
                       QStringLiteral("FullDesc"), {{QStringLiteral("FullDesc"), 3220}}, 0);
        order();
        break;
    case TMemberKind::Department:
        AddPickDefault(defaults, QStringLiteral("rptDepartment"), 381, 381,
                       QStringLiteral("SELECT D.DEPARTMENT FROM DEPT D WHERE 0=0"), QStringLiteral("DEPARTMENT"),
                       QStringLiteral("DEPARTMENT"), {{QStringLiteral("D.DEPARTMENT"), 3026}}, 0);
        order();
        break;
    case TMemberKind::Salesperson:
        order();
        AddPickDefault(defaults, QStringLiteral("rptSalesPerson"), 59, 59,
                       QStringLiteral("SELECT SALESMAN, DEPARTMENT FROM SALESMEN WHERE ((DISCONTD = FALSE) OR "
                                      "(DISCONTD IS NULL))"),
                       QStringLiteral("Salesman"), QStringLiteral("Salesman"),
                       {{QStringLiteral("Salesman"), 3082}, {QStringLiteral("Department"), 3019}}, 0);
        break;
    }
    AddEntityDefault(defaults);
}

} // namespace uOneLevelSales

TOneLevelSummaryDialog::TOneLevelSummaryDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                               TKind kind)
    : TSalesReportDialog(std::move(connection), owner, userName), Kind(kind)
{
    const TOneLevelMember &m = uOneLevelSales::member(kind);
    setObjectName(QLatin1String(m.objectName));
    setWindowTitle(QLatin1String(m.caption));
    // Only the customer type changes the check; the other two leave DateCheck as the base class
    // set it.
    if (!m.zeroRefused)
        DateCheck = TDateCheck::dcZeroAllowed;
    AddDocumentChoices();
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptOrder = new TKvoRptRadioGroup(pnlForm);
    rptOrder->setObjectName(QStringLiteral("rptOrder"));
    rptOrder->setTitle(LoadZarnResString(5035));
    rptOrder->DisplayLabel = QStringLiteral("Ordered By");
    rptOrder->SetItems({LoadZarnResString(m.orderItems[0]), LoadZarnResString(m.orderItems[1]),
                        LoadZarnResString(m.orderItems[2])});
    // Starts on order by date, the same choice the defaults begin with.
    rptOrder->SetItemIndex(0);
    AddControl(rptOrder);
    AddEntity();
    // Each case must set GroupList, since Statement() passes it on whatever the kind.
    switch (kind) {
    case TKind::CustomerType:
        GroupList = AddCustomerTypeList();
        break;
    case TKind::Department:
        GroupList = AddAllList(QStringLiteral("rptDepartment"), 381, 58, 58);
        GroupList->SetSQL({QStringLiteral("SELECT D.DEPARTMENT"), QStringLiteral("FROM DEPT D"), QStringLiteral("WHERE 0=0")});
        GroupList->SetKeyField(QStringLiteral("DEPARTMENT"));
        GroupList->SetDescField(QStringLiteral("DEPARTMENT"));
        GroupList->FindByFields.Add(QStringLiteral("D.DEPARTMENT"), LoadZarnResString(3007));
        GroupList->OrderByFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3007));
        GroupList->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3007));
        break;
    case TKind::Salesperson:
        GroupList = AddAllList(QStringLiteral("rptSalesPerson"), 59, 59, 344);
        // A null mark counts as not discontinued. A plain test for FALSE would drop those
        // salespeople from the list, as a comparison with null is not true in SQL.
        GroupList->SetSQL({QStringLiteral("SELECT SALESMAN, DEPARTMENT"), QStringLiteral("FROM SALESMEN"),
                           QStringLiteral("WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))")});
        GroupList->SetKeyField(QStringLiteral("SALESMAN"));
        GroupList->SetDescField(QStringLiteral("SALESMAN"));
        GroupList->FindByFields.Add(QStringLiteral("SALESMAN"), LoadZarnResString(3025));
        GroupList->FindByFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3019));
        GroupList->OrderByFields.Add(QStringLiteral("SALESMAN"), LoadZarnResString(3025));
        GroupList->OrderByFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3019));
        GroupList->DisplayFields.Add(QStringLiteral("SALESMAN"), LoadZarnResString(3082));
        GroupList->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3019));
        break;
    }
    // The control's name depends on the kind, so code that looks for it by name must ask for the
    // right one.
    AddCostsLine(kind == TKind::CustomerType ? QStringLiteral("rptCosts") : QStringLiteral("rptNVCCosts"),
                 QStringLiteral("Costs"));
    qryData_ = new db::Query(Connection, QString(), this);
    // The object name also varies by kind and need not equal the member's name; the member is
    // qryData_ for all three.
    qryData_->setObjectName(kind == TKind::CustomerType ? QStringLiteral("qryData_") : QStringLiteral("qryAnalysis_"));
    FinishLayout();
    SetOK();
}

// Builds the text from the dialog's present choices. Select list, filter and sort order all use
// the same key expression, which keeps the groups in line with the list the user picks from.
TReportSql TOneLevelSummaryDialog::Statement() const
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    // An index outside 0 to 2 is moved to the nearest end, so -1 falls back to the document date.
    const QString date = QLatin1String(dates[std::clamp(rptDateType->ItemIndex(), 0, 2)]);
    // The inner join leaves out a document whose customer has no row.
    QString key, from = QStringLiteral("FROM OE O INNER JOIN CUST C ON O.ID = C.ID");
    QString extra;
    switch (Kind) {
    case TKind::CustomerType:
        key = QStringLiteral("C.CUSTTYPE");
        extra = QStringLiteral(", T.FULLDESC");
        // An outer join, so a customer whose type is not in the type table is still reported.
        from += QStringLiteral(" LEFT OUTER JOIN CUSTTYPE T ON T.TYPECODE = C.CUSTTYPE");
        break;
    case TKind::Department:
        key = QStringLiteral("S.DEPARTMENT");
        // A document whose salesperson has no row is not reported.
        from += QStringLiteral(" INNER JOIN SALESMEN S ON O.SALESMAN = S.SALESMAN");
        break;
    case TKind::Salesperson:
        // Taken from the document itself without joining SALESMEN, so a document is kept even when
        // its salesperson has no row there.
        key = QStringLiteral("O.SALESMAN");
        break;
    }
    from += QStringLiteral(" LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY");
    // The third placeholder stays empty except for the customer type, whose extra text brings its
    // own comma.
    TReportSql sql({QStringLiteral("SELECT O.ID, O.TYPE, O.NUMBER, %1 DT, C.COMPANY, O.SUBTOTAL, O.COST, O.SALESCOST, "
                                   "O.ENTITY, %2, E.[DESC] ENTITYDESC%3")
                        .arg(date, key, extra),
                    from, QStringLiteral("WHERE 0=0")});
    AndHeaderChoices(sql, date, GroupList, key);
    // Entity and key come first in each order because the report breaks on them; only the order
    // within a group changes. An index other than 1 or 2 gives order by date.
    switch (rptOrder->ItemIndex()) {
    case 1:
        sql.Add(QStringLiteral("ORDER BY O.ENTITY, %1, O.TYPE, O.NUMBER, DT").arg(key));
        break;
    case 2:
        // Within a customer the documents follow by date, then by type and number.
        sql.Add(QStringLiteral("ORDER BY O.ENTITY, %1, O.ID, DT, O.TYPE, O.NUMBER").arg(key));
        break;
    default:
        sql.Add(QStringLiteral("ORDER BY O.ENTITY, %1, DT, O.TYPE, O.NUMBER").arg(key));
        break;
    }
    return sql;
}

// The caller becomes owner of the new report, which refers to a static table entry and so holds no
// tie to this dialog's kind afterwards.
std::unique_ptr<TKvoReport_Package> TOneLevelSummaryDialog::GetReportClass()
{
    return std::make_unique<uOneLevelSales::TRpt>(uOneLevelSales::member(Kind), CostRight());
}

// Writes constructor and defaults for one form from a single kind, so the two cannot disagree. The
// second argument must be the bare name of an enumerator, as it is put after TKind::.
#define ZARN_ONE_LEVEL_SUMMARY(Form, Kind)                                                                             \
    Form::Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName)                                  \
        : TOneLevelSummaryDialog(std::move(connection), owner, userName, TKind::Kind)                                  \
    {                                                                                                                  \
    }                                                                                                                  \
    void Form::GetReportDefaults(TDefaultList &defaults) { uOneLevelSales::defaults(defaults, TKind::Kind); }

// A new member needs a line here, an entry in the table and a case in each of the switches above.
ZARN_ONE_LEVEL_SUMMARY(TfrmSalesByCustomerTypeSummary, CustomerType)
ZARN_ONE_LEVEL_SUMMARY(TfrmSalesByDepartmentSummary, Department)
ZARN_ONE_LEVEL_SUMMARY(TfrmSalesBySalespersonSummary, Salesperson)
#undef ZARN_ONE_LEVEL_SUMMARY

} // namespace zarn::reports
