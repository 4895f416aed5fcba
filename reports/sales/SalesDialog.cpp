// What the sales report dialogs share: the order-entry choices as every
// sales report offers them, the all-lists and the OK rule over them, the
// cost rights and the document selection.
#include "zarn/reports/SalesReports.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reports/ReportUtils.h"

#include <QCheckBox>
#include <QRadioButton>

namespace zarn::reports {

namespace {

// Does not guard against a zero whole; each caller rules out zero sales first. 30 of 120 gives 25,
// worked out in floating point.
db::Money percentOf(db::Money part, db::Money whole)
{
    return db::Money::fromDouble(part.toDouble() / whole.toDouble() * 100.0);
}

} // namespace

// The margin as a share of sales, with the sign of the profit even when sales are negative. Zero
// sales give zero, whatever the cost.
db::Money SalesMargin(db::Money sales, db::Money cost, bool round)
{
    if (sales == db::Money())
        return {};
    db::Money m = percentOf(sales - cost, sales);
    // Dividing by negative sales turns the sign of the result round, so it is turned back. Sales
    // of -100 at a cost of -60 give -40 / -100 = 40 percent, which becomes -40, like the profit.
    if (sales < db::Money())
        m = -m;
    return round ? m.rounded(2) : m;
}

// The order of the tests matters: equal sales and cost give 0 before the zero cost is looked at,
// so 0 against 0 is 0 and not 100.
db::Money ProductMargin(db::Money sales, db::Money cost)
{
    if (sales - cost == db::Money())
        return {};
    // No cost at all counts as full margin, and no division takes place.
    if (cost == db::Money())
        return db::Money(100);
    if (sales > db::Money())
        return percentOf(sales - cost, sales);
    // Reached with zero or negative sales against a cost that differs from them; the margin is
    // then given as zero.
    return {};
}

// Gives ready text, not a number: sales of 80 at a cost of 60 print as "25.00 %". When either
// amount is zero the asterisks stand in for a margin, which also keeps the division away from
// zero.
QString ItemSalesMargin(db::Money sales, db::Money cost)
{
    if (sales == db::Money() || cost == db::Money())
        return QStringLiteral("***");
    return QString::number(percentOf(sales - cost, sales).toDouble(), 'f', 2) + QStringLiteral(" %");
}

// Widths, Aligns and Captions run in parallel, so the same position has to leave all three. A
// caption that is not found changes nothing.
void DropColumn(TColumns &columns, const QString &caption)
{
    const int at = int(columns.Captions.indexOf(caption));
    if (at < 0)
        return;
    columns.Widths.remove(at);
    columns.Aligns.remove(at);
    columns.Captions.removeAt(at);
    // The rule holds one character for each column, all alike, so it does not matter which one
    // goes: "=====" for five columns becomes "====" for four.
    columns.Rule.chop(1);
}

// Both captions are resource numbers. The entry is added first, and the caption of its "All"
// choice is then set through the returned reference.
void AddPickDefault(TDefaultList &defaults, const QString &name, int caption, int allCaption, const QString &sql,
                    const QString &key, const QString &desc, const QList<std::pair<QString, int>> &fields, int index)
{
    AddAllPickDefault(defaults, name, LoadZarnResString(caption), sql, key, desc, fields, index).AllCaption =
        LoadZarnResString(allCaption);
}

// The entry carries the name rptItemClass, the same as the list control in the dialogs; keep the
// two alike.
void AddItemClassDefault(TDefaultList &defaults)
{
    AddPickDefault(defaults, QStringLiteral("rptItemClass"), 140, 140,
                   QStringLiteral("SELECT I.CLASS, I.CLASSDESC FROM ITEMCLASS I WHERE 0=0"), QStringLiteral("Class"),
                   QStringLiteral("ClassDesc"), {{QStringLiteral("I.Class"), 3145}, {QStringLiteral("I.ClassDesc"), 3007}}, 1);
}

// An empty discontinued flag counts as still active, as in AddSalesPersonList. The name serves as
// both key and description.
void AddSalesPersonDefault(TDefaultList &defaults)
{
    AddPickDefault(defaults, QStringLiteral("rptSalesPerson"), 59, 59,
                   QStringLiteral("SELECT SALESMAN, DEPARTMENT FROM SALESMEN WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))"),
                   QStringLiteral("SalesMan"), QStringLiteral("SalesMan"),
                   {{QStringLiteral("SalesMan"), 3018}, {QStringLiteral("Department"), 3019}}, 0);
}

void AddEntityDefault(TDefaultList &defaults)
{
    auto &e = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("rptEntity"), LoadZarnResString(90));
    e.OnlyMultiAcct = true;
    e.AllCaption = LoadZarnResString(81);
    // Starts with every entity chosen, so a report that is given no entity is not narrowed by one.
    e.AllChecked = true;
    e.SetMode(TComboMode::cmTable);
    e.TableInfo = {QStringLiteral("Entity"), QStringLiteral("Desc"), QStringLiteral("Entity"), QStringLiteral("PK_Entity")};
}

TSalesReportDialog::TSalesReportDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                       bool mode)
    : TZarnReportUnit(std::move(connection), owner, userName, mode)
{
}

void TSalesReportDialog::AddDocumentChoices()
{
    using enum TOEStandard;
    AddOEStandardControls({osDate, osDateType, osDocType, osPosted, osOptions});
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    // The framework's own click first, then the resets every sales report
    // makes: Creation chosen again, "Completed" only for Unposted.
    auto framework = rptDocType->OnClick;
    // The framework's handler is held by copy, because the assignment overwrites the member it was
    // read from. An empty handler is skipped.
    rptDocType->OnClick = [this, framework](QObject *sender) {
        if (framework)
            framework(sender);
        documentTypeClicked();
    };
    rptPostedStatus->OnClick = [this](QObject *) { postedStatusClicked(); };
    // Run once by hand, so that the "Completed" box fits the starting choice before anything has
    // been clicked.
    postedStatusClicked();
}

void TSalesReportDialog::documentTypeClicked()
{
    rptDateType->SetItemIndex(0);
    // Whether the posted group is enabled is read afresh here, after the framework's click has had
    // its turn.
    postedStatusClicked();
}

void TSalesReportDialog::postedStatusClicked()
{
    // A disabled group can still hold index 2, so the index alone does not prove that Unposted
    // applies.
    const bool unposted = rptPostedStatus->isEnabled() && rptPostedStatus->ItemIndex() == 2;
    // The tick is cleared on each call, also when Unposted has just been chosen, so a hidden box
    // never keeps an old tick from an earlier choice.
    rptOptions->CheckBox(0)->setChecked(false);
    rptOptions->SetMyEnabled(unposted);
    rptOptions->setVisible(unposted);
}

// Gives back a list with its texts and its change handler but no statement; the caller still has
// to set the SQL, the key and description fields and the find, order and display entries.
TKvoADSRptAllListBox *TSalesReportDialog::AddAllList(const QString &name, int caption, int allCaption, int label)
{
    auto *box = NewReportAllList(pnlForm, name);
    box->setTitle(LoadZarnResString(caption));
    box->SetAllCaption(LoadZarnResString(allCaption));
    box->PickCaption = LoadZarnResString(caption);
    box->DisplayLabel = LoadZarnResString(label);
    // Ticking "All" or changing the picks can make the selection usable or unusable, so the OK
    // rule is worked out again at every change.
    box->OnChange = [this](QObject *) { SetOK(); };
    AddControl(box);
    return box;
}

TKvoADSRptAllListBox *TSalesReportDialog::AddItemClassList()
{
    auto *box = AddAllList(QStringLiteral("rptItemClass"), 140, 57, 57);
    box->SetSQL({QStringLiteral("SELECT I.CLASS, I.CLASSDESC"), QStringLiteral("FROM ITEMCLASS I"),
                 QStringLiteral("WHERE 0=0")});
    box->SetKeyField(QStringLiteral("CLASS"));
    box->SetDescField(QStringLiteral("CLASSDESC"));
    for (const auto &[field, text] : {std::pair{"I.CLASS", 3145}, std::pair{"I.CLASSDESC", 3007}}) {
        box->FindByFields.Add(QLatin1String(field), LoadZarnResString(text));
        box->OrderByFields.Add(QLatin1String(field), LoadZarnResString(text));
        // The find and order entries keep the table alias, while the display entries name the
        // result column: mid(2) makes "CLASS" of "I.CLASS". This relies on an alias of one letter
        // and a dot.
        box->DisplayFields.Add(QLatin1String(field).mid(2), LoadZarnResString(text));
    }
    return box;
}

// Salespeople whose discontinued flag is empty are offered too. Key and description are the same
// column, so a pick shows the name that is also compared.
TKvoADSRptAllListBox *TSalesReportDialog::AddSalesPersonList()
{
    auto *box = AddAllList(QStringLiteral("rptSalesPerson"), 59, 59, 344);
    box->SetSQL({QStringLiteral("SELECT S.SALESMAN, S.DEPARTMENT"), QStringLiteral("FROM SALESMEN S"),
                 QStringLiteral("WHERE ((S.DISCONTD = FALSE) OR (S.DISCONTD IS NULL))")});
    box->SetKeyField(QStringLiteral("SALESMAN"));
    box->SetDescField(QStringLiteral("SALESMAN"));
    box->FindByFields.Add(QStringLiteral("S.SALESMAN"), LoadZarnResString(3025));
    box->FindByFields.Add(QStringLiteral("S.DEPARTMENT"), LoadZarnResString(3019));
    box->OrderByFields.Add(QStringLiteral("S.SALESMAN"), LoadZarnResString(3025));
    box->OrderByFields.Add(QStringLiteral("S.DEPARTMENT"), LoadZarnResString(3019));
    box->DisplayFields.Add(QStringLiteral("SALESMAN"), LoadZarnResString(3082));
    box->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3019));
    return box;
}

// The calls also fix the order in which the controls are added. The class list is returned because
// the caller needs it later for its conditions.
TKvoADSRptAllListBox *TSalesReportDialog::AddClassLineChoices()
{
    AddDocumentChoices();
    AddEntity();
    TKvoADSRptAllListBox *classes = AddItemClassList();
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Costs"));
    return classes;
}

// The outer joins keep lines whose item has no known class or whose document has no known entity;
// a line whose item is missing from ITEM drops out. The conditions added later depend on the
// aliases O, D, I, C and E.
QString TSalesReportDialog::ClassLinesFrom()
{
    return QStringLiteral("FROM (((OE O INNER JOIN OEDET D ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)) "
                          "INNER JOIN ITEM I ON D.ITEM = I.ITEM) LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.CLASS) "
                          "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY");
}

void TSalesReportDialog::AddCostsLine(const QString &name, const QString &label)
{
    KvoRptNVC1 = new reportcontrols::TKvoRptNVC(this);
    KvoRptNVC1->setObjectName(name);
    KvoRptNVC1->DisplayLabel = label;
    // The text is chosen when the footer is asked for, not when the dialog is built, and it
    // follows the same right that picks the cost column.
    KvoRptNVC1->OnGetFooter = [this](QObject *, QString &text) {
        text = LoadZarnResString(TrueCostRight() ? 5072 : 5073);
    };
}

// Decides whether cost figures appear at all; TrueCostRight decides which cost is used. Both are
// asked again at each call.
bool TSalesReportDialog::CostRight() const
{
    return CheckRights(UserName, 3, *Connection);
}

bool TSalesReportDialog::TrueCostRight() const
{
    return CheckRights(UserName, 4, *Connection);
}

// For alias "D" this is "D.QTYORDER" on quotes and "D.QTYSHIP" on the other document types.
QString TSalesReportDialog::QtyColumn(const QString &alias) const
{
    return alias + (Quotes() ? QStringLiteral(".QTYORDER") : QStringLiteral(".QTYSHIP"));
}

// The first alias is that of the document header, the second that of the item table; the statement
// must join both.
void TSalesReportDialog::AndDocuments(TReportSql &sql, const QString &alias, const QString &itemAlias) const
{
    AndOEStandard(sql, alias);
    AndEntity(sql, alias + QStringLiteral(".ENTITY"));
    // Kit lines never count: their parts are lines of their own.
    sql.And(itemAlias + QStringLiteral(".TYPE <> ") + ITToString(6));
}

// Every list must have "All" ticked or hold at least one pick. One list with "All" clear and
// nothing picked disables OK for the whole dialog; a dialog without lists stays usable.
void TSalesReportDialog::SetOK()
{
    bool usable = true;
    for (const TKvoADSRptAllListBox *list : findChildren<TKvoADSRptAllListBox *>())
        usable = usable && (list->GetAllChecked() || list->GetCount() > 0);
    pnlButtons->SetOK(usable);
}

void TSalesReportDialog::LoadFromOptions(const TOptionList &options)
{
    TZarnReportUnit::LoadFromOptions(options);
    // Restored options can leave a list empty, so the rule has to run after the base class has
    // loaded them.
    SetOK();
}

void TSalesReportDialog::bbnOKClick()
{
    // The click is checked against the button's state, so a call that arrives while OK is disabled
    // starts nothing.
    if (pnlButtons->OKEnabled())
        PressOK();
}

// Expects the document header under the alias O. The date column and the key column are left to
// the caller, as they differ between reports.
void TSalesReportDialog::AndHeaderChoices(TReportSql &sql, const QString &date, TKvoADSRptAllListBox *list,
                                          const QString &keyColumn) const
{
    sql.AndBetween(date, StartDate(), EndDate());
    static const QStringList letters[] = {{QStringLiteral("I"), QStringLiteral("C")},
                                          {QStringLiteral("Q"), QStringLiteral("M")},
                                          {QStringLiteral("O")}};
    // The clamp keeps the index inside the table: -1, which means no choice, reads the first
    // entry.
    sql.AndIn(QStringLiteral("O.TYPE"), letters[std::clamp(rptDocType->ItemIndex(), 0, 2)]);
    // Index 0 and a disabled group add no condition on the posted flag.
    if (rptPostedStatus->isEnabled() && rptPostedStatus->ItemIndex() == 1) {
        sql.And(QStringLiteral("O.POSTED = TRUE"));
    } else if (rptPostedStatus->isEnabled() && rptPostedStatus->ItemIndex() == 2) {
        sql.And(QStringLiteral("O.POSTED = FALSE"));
        const bool complete = rptOptions->CheckBox(0) && rptOptions->CheckBox(0)->isChecked();
        sql.And(complete ? QStringLiteral("O.COMPLETE = TRUE") : QStringLiteral("O.COMPLETE = FALSE"));
    }
    // An empty pick adds nothing and so selects the same rows as "All"; the OK rule normally stops
    // such a selection earlier.
    if (!list->GetAllChecked() && list->GetCount() > 0) {
        QStringList keys;
        for (int i = 0; i < list->GetCount(); ++i)
            keys << list->GetKeyValue(i);
        sql.AndIn(keyColumn, keys);
    }
    sql.AndCombo(QStringLiteral("O.ENTITY"), *rptEntity);
}

// Types are compared by code but can be searched and sorted only by description.
TKvoADSRptAllListBox *TSalesReportDialog::AddCustomerTypeList()
{
    auto *list = AddAllList(QStringLiteral("rptCustomerTypes"), 51, 51, 413);
    list->SetSQL({QStringLiteral("SELECT TYPECODE, FULLDESC"), QStringLiteral("FROM CUSTTYPE"),
                           QStringLiteral("WHERE 0=0")});
    list->SetKeyField(QStringLiteral("TYPECODE"));
    list->SetDescField(QStringLiteral("FULLDESC"));
    list->FindByFields.Add(QStringLiteral("FULLDESC"), LoadZarnResString(3220));
    list->OrderByFields.Add(QStringLiteral("FULLDESC"), LoadZarnResString(3220));
    list->DisplayFields.Add(QStringLiteral("TYPECODE"), LoadZarnResString(3219));
    list->DisplayFields.Add(QStringLiteral("FULLDESC"), LoadZarnResString(3220));
    return list;
}

// The caller supplies the whole WHERE line, as it becomes the third line of the statement, and so
// decides which vendors are offered.
TKvoADSRptAllListBox *TSalesReportDialog::AddVendorList(int allCaption, const QString &where)
{
    auto *list = AddAllList(QStringLiteral("rptVendors"), 155, allCaption, 29);
    list->SetSQL({QStringLiteral("SELECT V.ID, V.COMPANY"), QStringLiteral("FROM VEND V"), where});
    list->SetKeyField(QStringLiteral("ID"));
    list->SetDescField(QStringLiteral("COMPANY"));
    for (const auto &[field, text] : {std::pair{"V.ID", 3015}, std::pair{"V.COMPANY", 3016}}) {
        list->FindByFields.Add(QLatin1String(field), LoadZarnResString(text));
        list->OrderByFields.Add(QLatin1String(field), LoadZarnResString(text));
        // Drops the leading "V.", since the result columns carry no alias.
        list->DisplayFields.Add(QLatin1String(field).mid(2), LoadZarnResString(text));
    }
    return list;
}

} // namespace zarn::reports
