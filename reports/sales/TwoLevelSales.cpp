// The two-level sales reports: document lines grouped by an outer and an
// inner level within the entity, with inner, outer, entity and grand
// totals. One engine walks the groups; each report is a member table of its
// keys, texts and statement lines, so the members differ only where their
// data differs (which tables they join, how they read an empty posted flag).
#include "zarn/reports/SalesReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace zarn::reports {

// A pick list of one level: its name, statement, key and description, and
// its numbered texts (caption, label, the code and description entries).
struct TLevelList {
    // Becomes the object name of the list control, and the member's defaults use the same name for
    // their entry.
    const char *name;
    QStringList sql;
    // When both name the same column, as for salespeople, the list gets a single find, order and
    // display entry.
    const char *key, *desc;
    // Resource numbers. The caption serves as the title and also as the text of the "All" choice;
    // a descText of 0 means there is no entry for the description.
    int caption, label, codeText, descText;
};

struct TTwoLevelMember {
    // The members are filled by position, so a field added or moved here has to be added or moved
    // in each table below. Neighbouring texts have the same type, and the compiler would not
    // notice a swap.
    const char *title;   // the report title without its mode
    const char *caption; // the window caption
    // Details: outer heading and total name, inner heading and total name.
    const char *outerHeading, *outerName, *innerHeading, *innerName;
    // Summary: the outer heading and total name, the first column caption.
    const char *summaryOuterHeading, *summaryOuterName, *summaryCaption;
    // The result columns: entity, outer key and printed text, inner key and
    // printed text.
    const char *outerKey, *outerText, *innerKey, *innerText;
    // The item list (category or class) and the other list; which of them
    // is the outer level.
    TLevelList itemList, otherList;
    // Affects only which list filters which level. The keys and headings above must be given in
    // the matching order by hand: with false the item list belongs to innerKey, with true to
    // outerKey.
    bool itemListIsOuter;
    // The statement lines of the member.
    TReportSql (*statement)(const TTwoLevelDialog &);
    // Fills the default options before any dialog exists, which is why it takes no dialog.
    void (*defaults)(TDefaultList &);
};

namespace uTwoLevelSales {

using enum TAlignment;

using TTotal = TSalesTotal;

db::Money Profit(const TSalesTotal &t)
{
    return t.Sell - t.Cost;
}

// The chosen date column of the document header `o`.
QString dateColumn(const TTwoLevelDialog &f, const QString &o)
{
    // The order follows the entries of the date type group, and a missing choice reads as the
    // first. Index 1 with "O" gives "O.LAYDATE". DATE stands in brackets because it is a reserved
    // word in SQL.
    static const char *const columns[] = {".[DATE]", ".LAYDATE", ".REQDDATE"};
    return o + QLatin1String(columns[std::clamp(f.rptDateType->ItemIndex(), 0, 2)]);
}

// Turns the chosen document type into the letters stored in the TYPE column. Invoices and credits
// go together, so credits count in the same totals as the invoices.
QStringList docLetters(const TTwoLevelDialog &f)
{
    static const QStringList letters[] = {{QStringLiteral("I"), QStringLiteral("C")},
                                          {QStringLiteral("M"), QStringLiteral("Q")},
                                          {QStringLiteral("O")}};
    return letters[std::clamp(f.rptDocType->ItemIndex(), 0, 2)];
}

// Tolerates a missing options group or box and then counts as not ticked.
bool completedTicked(const TTwoLevelDialog &f)
{
    return f.rptOptions && f.rptOptions->CheckBox(0) && f.rptOptions->CheckBox(0)->isChecked();
}

// The picked keys, only when "All" is clear and something is picked (a
// restored empty pick adds nothing).
void andPicked(TReportSql &sql, const QString &expr, const TKvoADSRptAllListBox &list)
{
    // The same test as in the OK rule, turned round: what the dialog would refuse is treated here
    // as no restriction, never as a condition that matches nothing.
    if (list.GetAllChecked() || list.GetCount() == 0)
        return;
    QStringList keys;
    for (int i = 0; i < list.GetCount(); ++i)
        keys << list.GetKeyValue(i);
    sql.AndIn(expr, keys);
}

// Posted status where an empty flag is not selected by Posted nor by
// Unposted, and an empty Complete never by Unposted.
void andPostedStrict(TReportSql &sql, const TTwoLevelDialog &f, const QString &o)
{
    // A disabled group means the posted flag does not apply to the chosen document type, whatever
    // index it still holds.
    if (!f.rptPostedStatus->isEnabled())
        return;
    if (f.rptPostedStatus->ItemIndex() == 1) {
        sql.And(o + QStringLiteral(".POSTED = TRUE"));
    } else if (f.rptPostedStatus->ItemIndex() == 2) {
        // In SQL a comparison with an empty flag is not true, so the plain equality is what leaves
        // such documents out.
        sql.And(o + QStringLiteral(".POSTED = FALSE"));
        sql.And(o + (completedTicked(f) ? QStringLiteral(".COMPLETE = TRUE") : QStringLiteral(".COMPLETE = FALSE")));
    }
}

// Posted status where an empty flag counts as not posted, not completed.
void andPostedLenient(TReportSql &sql, const TTwoLevelDialog &f, const QString &o)
{
    if (!f.rptPostedStatus->isEnabled())
        return;
    if (f.rptPostedStatus->ItemIndex() == 1) {
        sql.And(o + QStringLiteral(".POSTED = TRUE"));
    } else if (f.rptPostedStatus->ItemIndex() == 2) {
        // The argument replaces both places marked %1, so the alias is given once. The outer
        // brackets keep the OR together when further conditions are joined with AND.
        sql.And(QStringLiteral("((%1.POSTED = FALSE) OR (%1.POSTED IS NULL))").arg(o));
        // Completed asks for a flag that is set, so only the other case has to let the empty flag
        // through.
        sql.And(completedTicked(f) ? o + QStringLiteral(".COMPLETE = TRUE")
                                   : QStringLiteral("((%1.COMPLETE = FALSE) OR (%1.COMPLETE IS NULL))").arg(o));
    }
}

// Leaves out the kit items themselves. The alias must be that of the item table, not of the
// document lines, which have a TYPE column of their own for the document type.
QString kitLine(const QString &i)
{
    return i + QStringLiteral(".TYPE <> ") + ITToString(6);
}

// The sort order is what makes the grouping work: MakeReport starts a new group whenever a key
// differs from the row before, so rows of one group must come together. The keys must be the
// member's outer key and then its inner key.
QString orderLine(const TTwoLevelDialog &f, const QString &keys, const QString &d)
{
    const QString last = f.rptOrder->ItemIndex() == 1 ? d + QStringLiteral(".[DESC]") : d + QStringLiteral(".ITEM");
    // The entity leads only with several accounts, just as MakeReport compares it only then. With
    // keys "O.SALESMAN, I.CLASS" and the first order choice this gives "ORDER BY O.ENTITY,
    // O.SALESMAN, I.CLASS, D.ITEM".
    return QStringLiteral("ORDER BY ") + (f.MultiAcct ? QStringLiteral("O.ENTITY, ") : QString()) + keys +
           QStringLiteral(", ") + last;
}

// Ends in a comma, so each statement has to go on with its own columns, among them ENTITYDESC and
// the key and text columns its member names. Both cost columns are read; which one counts is
// decided row by row in MakeReport.
const QString lineColumns = QStringLiteral(
    "SELECT D.ITEM, D.[DESC], D.TYPE, D.NUMBER, D.QTYSHIP, D.QTYORDER, D.PRICE, D.COST, D.SALESCOST, O.SALESMAN, O.ENTITY, ");

// The category by salesperson and the salesperson by category members read
// the same lines; only their order differs.
TReportSql categoryLines(const TTwoLevelDialog &f, const QString &order)
{
    // The category and the entity are outer joins, so a line without a known category or entity
    // stays in the report with an empty text.
    TReportSql sql({lineColumns + QStringLiteral("I.CATEGORY, C.DESCRIPT, E.[DESC] ENTITYDESC"),
                    QStringLiteral("FROM ((OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE) "
                                   "INNER JOIN ITEM I ON D.ITEM = I.ITEM) "
                                   "LEFT OUTER JOIN ITEMCAT C ON C.CATID = I.CATEGORY "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE 0=0")});
    sql.AndIn(QStringLiteral("D.TYPE"), docLetters(f));
    sql.AndBetween(dateColumn(f, QStringLiteral("O")), f.StartDate(), f.EndDate());
    andPostedStrict(sql, f, QStringLiteral("O"));
    sql.AndCombo(QStringLiteral("O.ENTITY"), *f.rptEntity);
    // The two members hold their lists in opposite places, so the flag finds the category list
    // wherever it is. For the category by salesperson member the flag is false, and the categories
    // are in InnerList.
    andPicked(sql, QStringLiteral("I.CATEGORY"), *(f.Member.itemListIsOuter ? f.OuterList : f.InnerList));
    sql.And(kitLine(QStringLiteral("I")));
    // The same choice reversed, which gives the salesperson list for either member.
    andPicked(sql, QStringLiteral("O.SALESMAN"), *(f.Member.itemListIsOuter ? f.InnerList : f.OuterList));
    // Goes on last, after every condition of the WHERE part.
    sql.Add(orderLine(f, order, QStringLiteral("D")));
    return sql;
}

TReportSql categoryBySalesPerson(const TTwoLevelDialog &f)
{
    // Salesperson first, as that is the outer key of catBySp, even though its title names the
    // category first.
    return categoryLines(f, QStringLiteral("O.SALESMAN, I.CATEGORY"));
}

TReportSql salesPersonByCategory(const TTwoLevelDialog &f)
{
    // Category first, matching the outer key of spByCat.
    return categoryLines(f, QStringLiteral("I.CATEGORY, O.SALESMAN"));
}

// Joins the salesperson's row: a document whose salesperson has none is
// left out; an empty posted flag counts as not posted.
TReportSql classByDept(const TTwoLevelDialog &f)
{
    // The department comes from the salesperson's row and not from the document, so moving a
    // salesperson to another department also moves their earlier sales in this report.
    TReportSql sql({lineColumns + QStringLiteral("S.DEPARTMENT, I.CLASS, C.CLASSDESC, E.[DESC] ENTITYDESC"),
                    QStringLiteral("FROM (((OEDET D INNER JOIN OE O ON (D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE)) "
                                   "INNER JOIN SALESMEN S ON O.SALESMAN = S.SALESMAN) INNER JOIN ITEM I ON D.ITEM = I.ITEM) "
                                   "LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.CLASS "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE 0=0")});
    sql.AndIn(QStringLiteral("D.TYPE"), docLetters(f));
    sql.AndBetween(dateColumn(f, QStringLiteral("O")), f.StartDate(), f.EndDate());
    andPostedLenient(sql, f, QStringLiteral("O"));
    sql.AndCombo(QStringLiteral("O.ENTITY"), *f.rptEntity);
    // The member's item list is the inner level, so the classes can be taken from InnerList
    // without looking at the flag.
    andPicked(sql, QStringLiteral("I.CLASS"), *f.InnerList);
    sql.And(kitLine(QStringLiteral("I")));
    // Compares the department of the salesperson, the same column that forms the outer group.
    andPicked(sql, QStringLiteral("S.DEPARTMENT"), *f.OuterList);
    sql.Add(orderLine(f, QStringLiteral("S.DEPARTMENT, I.CLASS"), QStringLiteral("D")));
    return sql;
}

// Takes the salesperson's name straight from the document without joining SALESMEN, so a name that
// has no row there is still reported, unlike in classByDept.
TReportSql classBySalesPerson(const TTwoLevelDialog &f)
{
    TReportSql sql({lineColumns + QStringLiteral("I.CLASS, C.CLASSDESC, E.[DESC] ENTITYDESC"),
                    QStringLiteral("FROM ((OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE) "
                                   "INNER JOIN ITEM I ON D.ITEM = I.ITEM) "
                                   "LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.CLASS "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE 0=0")});
    sql.AndIn(QStringLiteral("D.TYPE"), docLetters(f));
    sql.AndBetween(dateColumn(f, QStringLiteral("O")), f.StartDate(), f.EndDate());
    // Here a document with an empty posted flag appears under neither Posted nor Unposted; it
    // shows only when the posted status adds no condition.
    andPostedStrict(sql, f, QStringLiteral("O"));
    sql.AndCombo(QStringLiteral("O.ENTITY"), *f.rptEntity);
    andPicked(sql, QStringLiteral("I.CLASS"), *f.InnerList);
    sql.And(kitLine(QStringLiteral("I")));
    andPicked(sql, QStringLiteral("O.SALESMAN"), *f.OuterList);
    sql.Add(orderLine(f, QStringLiteral("O.SALESMAN, I.CLASS"), QStringLiteral("D")));
    return sql;
}

// Joins the cost centre: a document without a known one is left out; an
// empty posted flag counts as not posted.
TReportSql costCentreByClass(const TTwoLevelDialog &f)
{
    // The code is read for grouping and the description for printing; the member table names both
    // columns.
    TReportSql sql({lineColumns + QStringLiteral("CC.[DESC] COSTCENTREDESC, I.CLASS, O.COSTCENTER, C.CLASSDESC, "
                                                 "E.[DESC] ENTITYDESC"),
                    QStringLiteral("FROM (((OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE) "
                                   "INNER JOIN ITEM I ON D.ITEM = I.ITEM) "
                                   "INNER JOIN CSTCTR CC ON O.COSTCENTER = CC.CSTCTR) "
                                   "LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.CLASS "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE 0=0")});
    sql.AndIn(QStringLiteral("D.TYPE"), docLetters(f));
    sql.AndBetween(dateColumn(f, QStringLiteral("O")), f.StartDate(), f.EndDate());
    andPostedLenient(sql, f, QStringLiteral("O"));
    sql.AndCombo(QStringLiteral("O.ENTITY"), *f.rptEntity);
    andPicked(sql, QStringLiteral("I.CLASS"), *f.InnerList);
    sql.And(kitLine(QStringLiteral("I")));
    // The picks hold codes, since the list's key field is CSTCTR, so they are compared with the
    // code on the document.
    andPicked(sql, QStringLiteral("O.COSTCENTER"), *f.OuterList);
    // Sorted by code, so the cost centres print in the order of their codes and not of the
    // descriptions shown.
    sql.Add(orderLine(f, QStringLiteral("O.COSTCENTER, I.CLASS"), QStringLiteral("D")));
    return sql;
}

// Has to be called first by each defaults function, because it empties the list before adding the
// entries for the document choices.
void standardDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
}

void addItemCatDefault(TDefaultList &defaults)
{
    AddPickDefault(defaults, QStringLiteral("rptItemCat"), 519, 519,
                   QStringLiteral("SELECT I.CatID, I.Descript FROM ItemCat I WHERE 0=0"), QStringLiteral("CatID"),
                   QStringLiteral("Descript"), {{QStringLiteral("I.CatID"), 3248}, {QStringLiteral("I.Descript"), 3007}}, 1);
}

// Offers only salespeople whose discontinued flag is plainly false, like salesPersonList below;
// AddSalesPersonDefault also takes those with an empty flag.
void addSalesPersonDefault(TDefaultList &defaults)
{
    AddPickDefault(defaults, QStringLiteral("rptSalesPerson"), 59, 59,
                   QStringLiteral("SELECT S.Salesman FROM Salesmen S WHERE DiscontD = False"), QStringLiteral("Salesman"),
                   QStringLiteral("Salesman"), {{QStringLiteral("S.Salesman"), 3082}}, 0);
}

// Serves both category members, since they offer the same lists and differ only in which one is
// the outer level.
void categoryDefaults(TDefaultList &defaults)
{
    standardDefaults(defaults);
    addItemCatDefault(defaults);
    addSalesPersonDefault(defaults);
    AddEntityDefault(defaults);
}

void classBySalesPersonDefaults(TDefaultList &defaults)
{
    standardDefaults(defaults);
    AddItemClassDefault(defaults);
    addSalesPersonDefault(defaults);
    AddEntityDefault(defaults);
}

void classByDeptDefaults(TDefaultList &defaults)
{
    standardDefaults(defaults);
    AddItemClassDefault(defaults);
    // Added here in place, as no other member offers departments. The name must stay that of
    // departmentList.
    AddPickDefault(defaults, QStringLiteral("rptDepartment"), 381, 381,
                   QStringLiteral("SELECT D.DEPARTMENT FROM DEPT D WHERE 0=0"), QStringLiteral("DEPARTMENT"),
                   QStringLiteral("DEPARTMENT"), {{QStringLiteral("D.DEPARTMENT"), 3082}}, 0);
    AddEntityDefault(defaults);
}

void costCentreDefaults(TDefaultList &defaults)
{
    standardDefaults(defaults);
    AddItemClassDefault(defaults);
    // The name must stay that of costCentreList. Desc needs its brackets in the statement, being a
    // reserved word, but not as the name of the result column.
    AddPickDefault(defaults, QStringLiteral("rptCostCentre"), 80, 80, QStringLiteral("SELECT CstCtr, [Desc] FROM CstCtr WHERE 0=0"),
                   QStringLiteral("CstCtr"), QStringLiteral("Desc"), {{QStringLiteral("CstCtr"), 3004}, {QStringLiteral("[Desc]"), 3007}},
                   1);
    AddEntityDefault(defaults);
}

// Shared by the two category members, once as the inner level and once as the outer.
const TLevelList itemCatList{"rptItemCat",
                             {QStringLiteral("SELECT I.CATID, I.DESCRIPT"), QStringLiteral("FROM ITEMCAT I"),
                              QStringLiteral("WHERE 0=0")},
                             "CATID",
                             "DESCRIPT",
                             519,
                             518,
                             3248,
                             3007};
const TLevelList itemClassList{"rptItemClass",
                               {QStringLiteral("SELECT I.CLASS, I.CLASSDESC"), QStringLiteral("FROM ITEMCLASS I"),
                                QStringLiteral("WHERE 0=0")},
                               "CLASS",
                               "CLASSDESC",
                               140,
                               57,
                               3145,
                               3007};
// The name is both key and description, so descText is 0 and the list shows a single column.
const TLevelList salesPersonList{"rptSalesPerson",
                                 {QStringLiteral("SELECT S.SALESMAN"), QStringLiteral("FROM SALESMEN S"),
                                  QStringLiteral("WHERE DISCONTD = FALSE")},
                                 "SALESMAN",
                                 "SALESMAN",
                                 59,
                                 344,
                                 3082,
                                 0};
// Departments have no separate description; codeText supplies the text of the only entry.
const TLevelList departmentList{"rptDepartment",
                                {QStringLiteral("SELECT D.DEPARTMENT"), QStringLiteral("FROM DEPT D"),
                                 QStringLiteral("WHERE 0=0")},
                                "DEPARTMENT",
                                "DEPARTMENT",
                                381,
                                58,
                                3007,
                                0};
// The columns are given without an alias, so the key and description names serve as field names in
// the entries just as they are.
const TLevelList costCentreList{"rptCostCentre",
                                {QStringLiteral("SELECT CSTCTR, [DESC]"), QStringLiteral("FROM CSTCTR"),
                                 QStringLiteral("WHERE 0=0")},
                                "CSTCTR",
                                "DESC",
                                80,
                                2,
                                3004,
                                3007};

// The outer level is the salesperson and the inner level the category, so the summary prints one
// row for each category under a salesperson.
const TTwoLevelMember catBySp{"Sales By Category By Sales Person",
                              "Sales By Category By Sales Person Report",
                              "Sales Person : ",
                              "Sales Person",
                              "Item Category : ",
                              "Item Category",
                              "Sales Person : ",
                              "Sales Person",
                              "Category",
                              "SALESMAN",
                              "SALESMAN",
                              "CATEGORY",
                              "DESCRIPT",
                              itemCatList,
                              salesPersonList,
                              false,
                              &categoryBySalesPerson,
                              &categoryDefaults};
// Key and text of the outer level are the same column, while the inner level groups by CLASS and
// prints CLASSDESC.
const TTwoLevelMember classByDeptMember{"Sales By Class By Department",
                                        "Sales By Class By Department Report",
                                        "Department : ",
                                        "Department",
                                        "Item Class : ",
                                        "Item Class",
                                        "Department : ",
                                        "Department",
                                        "Class",
                                        "DEPARTMENT",
                                        "DEPARTMENT",
                                        "CLASS",
                                        "CLASSDESC",
                                        itemClassList,
                                        departmentList,
                                        false,
                                        &classByDept,
                                        &classByDeptDefaults};
// Uses the salesperson list of the category members together with the class list of the department
// member.
const TTwoLevelMember classBySp{"Sales By Class By Sales Person",
                                "Sales By Class By Sales Person Report",
                                "Sales Person : ",
                                "Sales Person",
                                "Item Class : ",
                                "Item Class",
                                "Sales Person : ",
                                "Sales Person",
                                "Class",
                                "SALESMAN",
                                "SALESMAN",
                                "CLASS",
                                "CLASSDESC",
                                itemClassList,
                                salesPersonList,
                                false,
                                &classBySalesPerson,
                                &classBySalesPersonDefaults};
// The only member whose item list is the outer level: categories head the groups, and the summary
// rows are salespeople.
const TTwoLevelMember spByCat{"Sales By Sales Person By Category",
                              "Sales By Sales Person By Category Report",
                              "Item Category : ",
                              "Item Category",
                              "Sales Person : ",
                              "Sales Person",
                              "Category : ",
                              "Category",
                              "Sales Person",
                              "CATEGORY",
                              "DESCRIPT",
                              "SALESMAN",
                              "SALESMAN",
                              itemCatList,
                              salesPersonList,
                              true,
                              &salesPersonByCategory,
                              &categoryDefaults};
// Groups by the cost centre's code but prints its description, so two centres with the same
// description still get totals of their own.
const TTwoLevelMember costCentreByClassMember{"Sales By Class By Cost Centre",
                                              "Sales By Class By Cost Centre",
                                              "Cost Centre : ",
                                              "Cost Centre",
                                              "Item Class : ",
                                              "Item Class",
                                              "Cost Centre : ",
                                              "Cost Centre",
                                              "Class",
                                              "COSTCENTER",
                                              "COSTCENTREDESC",
                                              "CLASS",
                                              "CLASSDESC",
                                              itemClassList,
                                              costCentreList,
                                              false,
                                              &costCentreByClass,
                                              &costCentreDefaults};

// Details and summary differ in their columns as well as in their rows. The order of the captions
// is a contract with the texts built in MakeReport and total.
TColumns columns(const TTwoLevelMember &m, bool details, bool costs)
{
    TColumns c;
    if (details) {
        // One width, one alignment, one caption and one rule character for each of the eight
        // columns; adding a column means changing all four.
        c = {{8, 15, 25, 12, 12, 12, 12, 12},
             {taRightJustify, taRightJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify,
              taRightJustify, taRightJustify},
             {QStringLiteral("Doc. #"), QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Quantity"),
              QStringLiteral("Sell"), QStringLiteral("Cost"), QStringLiteral("Profit"), QStringLiteral("Margin")},
             QStringLiteral("========")};
    } else {
        // The first column takes the name of an inner group, so its caption comes from the member.
        c = {{40, 12, 12, 12, 12},
             {taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify},
             {QLatin1String(m.summaryCaption), QStringLiteral("Sell"), QStringLiteral("Cost"), QStringLiteral("Profit"),
              QStringLiteral("Margin")},
             QStringLiteral("=====")};
    }
    // Without the right to see costs the column is left out altogether and not merely blanked. Row
    // texts, total widths and rules each leave it out in turn.
    if (!costs)
        DropColumn(c, QStringLiteral("Cost"));
    return c;
}

class TRpt : public TUnitRpt {
public:
    // The title and the columns are worked out from the arguments, because the base class is
    // constructed before the report's own fields exist.
    TRpt(const TTwoLevelMember &member, bool details, bool costs)
        : TUnitRpt(QLatin1String(member.title) + (details ? QStringLiteral(" (Details)") : QStringLiteral(" (Summary)")),
                   columns(member, details, costs)),
          m_(member), details_(details), costs_(costs)
    {
    }

protected:
    // Walks the sorted lines once. Each row is compared with the group before it: a change first
    // closes the ended groups from the inside out, then opens the new ones from the outside in,
    // and only then is the row printed and added.
    bool MakeReport() override
    {
        auto &form = Dialog<TTwoLevelDialog>();
        // Asked once before the walk, so that every row is costed in the same way and the right is
        // not checked for each line.
        const bool trueCosts = form.TrueCostRight();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        const QString qtyFmt = form.QtyFormat;
        db::Query &q = *form.qryData_;
        // The statement is built from the dialog's choices now, so it reflects what is selected
        // when the report runs.
        form.Statement().ApplyTo(q);
        // Each line is added to the inner total only. The others are filled when a group closes,
        // so inner totals of 30 and 20 make 50 for the outer level, and that 50 goes on to the
        // entity and the grand total.
        TTotal inner, outer, entity, grand;
        struct Keys {
            // The keys are kept exactly as read, for comparing; the texts are trimmed, for
            // printing. Only the keys decide where a group ends.
            QString entity, entityDesc, outerKey, outerText, innerKey, innerText;
        } cur;
        const auto keysOf = [&](db::Query &r) {
            return Keys{r[QStringLiteral("ENTITY")].asString(),
                        r[QStringLiteral("ENTITYDESC")].asString().trimmed(),
                        r[QLatin1String(m_.outerKey)].asString(),
                        r[QLatin1String(m_.outerText)].asString().trimmed(),
                        r[QLatin1String(m_.innerKey)].asString(),
                        r[QLatin1String(m_.innerText)].asString().trimmed()};
        };
        // Opening a level also opens the levels below it: 2 prints the outer heading and then the
        // inner one. It prints from cur, which must already hold the new row's keys.
        const auto open = [&](int level) {
            // Outermost first: 3 the entity, 2 the outer level, 1 the inner.
            if (level >= 3 && multi) {
                AddLine(QStringLiteral("Entity : ") + cur.entityDesc);
                AddLine(QString());
            }
            if (level >= 2) {
                AddLine(QLatin1String(details_ ? m_.outerHeading : m_.summaryOuterHeading) + cur.outerText);
                AddLine(QString());
            }
            // The summary has no inner heading, as each inner group becomes a single row when it
            // closes.
            if (level >= 1 && details_) {
                AddLine(QLatin1String(m_.innerHeading) + cur.innerText);
                AddLine(QString());
            }
        };
        // Prints from cur, which must still hold the keys of the group that ends. An inner group
        // is closed at every call; higher levels follow only when their own key has changed or the
        // data ends.
        const auto close = [&](int level, bool last) {
            // Innermost first.
            if (details_) {
                rule(false);
                total(label(m_.innerName, cur.innerText, inner.Count), inner);
                AddLine(QString());
            } else {
                total(cur.innerText, inner);
            }
            // Handed on before it is cleared. Without the clearing, the next group would start
            // with the amounts of this one.
            outer.Add(inner);
            inner.Clear();
            if (level >= 2) {
                if (!details_)
                    AddLine(QString());
                rule(false);
                // The count of -1 leaves the number of lines out of the summary's label.
                total(details_ ? label(m_.outerName, cur.outerText, outer.Count)
                               : label(m_.summaryOuterName, cur.outerText, -1),
                      outer);
                AddLine(QString());
                entity.Add(outer);
                // Taken from the outer total and not from the entity, because entities are closed
                // only with several accounts. The grand total is therefore right in both cases.
                grand.Add(outer);
                outer.Clear();
            }
            // With a single account the entity is never printed and its sum is not used.
            if (level >= 3 && multi) {
                rule(false);
                total(label("Entity", cur.entityDesc, details_ ? entity.Count : -1), entity);
                AddLine(QString());
                entity.Clear();
            }
            if (last) {
                rule(true);
                // Printed after the inner, outer and entity totals have been closed, so the last
                // group is already included.
                total(details_ ? QStringLiteral("Grand Total (%1)").arg(grand.Count) : QStringLiteral("Grand Total"), grand);
            }
        };
        // Stays true when the query gives no rows, which the closing step below relies on.
        bool first = true;
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const Keys k = keysOf(r);
                if (first) {
                    first = false;
                    cur = k;
                    // The first row has no group before it to close, so it only opens all levels.
                    open(3);
                } else {
                    // The outermost change wins. Going from department North, class A to South,
                    // class A gives 2 although the class is the same, so the class gets a total
                    // under each department. A change of entity counts only with several accounts,
                    // as the rows are sorted by it only then.
                    const int level = multi && k.entity != cur.entity ? 3
                                      : k.outerKey != cur.outerKey    ? 2
                                      : k.innerKey != cur.innerKey    ? 1
                                                                      : 0;
                    if (level > 0) {
                        // The order is fixed: close needs the old keys and open the new ones, so
                        // cur changes between them. Turned round, totals would carry the name of
                        // the following group.
                        close(level, false);
                        cur = k;
                        // Comes after the totals of the ended entity and before the heading of the
                        // next one.
                        if (level >= 3 && multi)
                            FillOut();
                        open(level);
                    }
                }
                // Quotes count what was ordered, the others what shipped.
                const TDocType type = GetDocType(r[QStringLiteral("TYPE")].asString());
                // Any type other than these three takes the ordered quantity, so a type that is
                // added later counts as a quote until it is listed here.
                const bool shipped = type == dtInvoice || type == dtOrder || type == dtCreditNote;
                const db::Money qty = r[shipped ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")].asMoney();
                // The amount is worked out from the unit price, so 4 pieces at 12.50 come to
                // 50.00.
                const db::Money sell = r[QStringLiteral("PRICE")].asMoney().multipliedBy(qty.toDouble());
                // Users without the right to true costs get the sales cost in its place; profit
                // and margin are then based on it too.
                const db::Money cost =
                    r[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney().multipliedBy(qty.toDouble());
                if (details_) {
                    // In the order of the detail captions. Numbers are turned to text here only
                    // for printing, while the totals below add the unformatted amounts, so no
                    // rounding of the printed text builds up.
                    QStringList texts{r[QStringLiteral("NUMBER")].asString().trimmed(),
                                      r[QStringLiteral("ITEM")].asString().trimmed(),
                                      r[QStringLiteral("DESC")].asString().trimmed(),
                                      MoneyText(qty, qtyFmt),
                                      MoneyText(sell, price_),
                                      MoneyText(cost, price_),
                                      MoneyText(sell - cost, price_),
                                      MoneyText(CalcMargin(sell, cost), price_)};
                    // Position 5 is the cost, after number, item, description, quantity and sell.
                    // It has to go here because DropColumn has removed the same column from the
                    // layout.
                    if (!costs_)
                        texts.removeAt(5);
                    Row(texts);
                }
                // Counts document lines, not pieces: a line for 4 pieces adds 1.
                inner.Count += 1;
                inner.Sell += sell;
                inner.Cost += cost;
                // Keeps the window responding during a long report. User events can therefore be
                // handled between two rows.
                QCoreApplication::processEvents();
            },
            [&] {
                // The last group has no following row to close it, so it is closed here with all
                // levels and the grand total. An empty result prints no totals at all.
                if (!first)
                    close(3, true);
            });
    }

private:
    // Gives "Total for Item Class : Pipes (12)" for 12 lines; a negative count leaves out the
    // bracket.
    static QString label(const char *name, const QString &text, int count)
    {
        // Both texts go in through one call, so a percent sign with a digit inside a name is not
        // taken for a place to fill.
        const QString l = QStringLiteral("Total for %1 : %2").arg(QLatin1String(name), text);
        return count < 0 ? l : l + QStringLiteral(" (%1)").arg(count);
    }

    // One wide column for the label, then 12 for each amount: five widths with costs and four
    // without, always as many as total has texts.
    TWidths totalWidths() const
    {
        // The 63 of the details is 3 more than the first four detail columns take together (8 + 15
        // + 25 + 12 = 60), and the 40 is the summary's first column. A change to those widths in
        // columns has to be followed here.
        TWidths w{quint8(details_ ? 63 : 40), 12, 12, 12};
        if (costs_)
            w.append(12);
        return w;
    }

    // A single rule under the amount columns of a group total, a double one
    // under the grand total's.
    void rule(bool grand)
    {
        const QChar c = grand ? QLatin1Char('=') : QLatin1Char('-');
        // Sell, cost, profit and margin, or the same without cost.
        const int amounts = costs_ ? 4 : 3;
        // Each character stands for one column. Details leave the four columns before the amounts
        // blank, so 4 + 4 characters match eight columns, or 4 + 3 match seven without costs. The
        // other rules use the total's layout, where a single blank covers the label.
        if (details_ && !grand)
            AddSeparators(Columns.Widths, QString(4, QLatin1Char(' ')) + QString(amounts, c));
        else
            AddSeparators(totalWidths(), QLatin1Char(' ') + QString(amounts, c));
    }

    // Profit and margin are worked out anew from the summed amounts. Margins of single lines are
    // never added or averaged, so a large line weighs more in the result than a small one.
    void total(const QString &text, const TTotal &t)
    {
        QStringList texts{text, MoneyText(t.Sell, price_)};
        if (costs_)
            texts << MoneyText(t.Cost, price_);
        texts << MoneyText(Profit(t), price_) << MoneyText(CalcMargin(t.Sell, t.Cost), price_);
        TAligns aligns{taLeftJustify};
        // Starts at 1 because the label is already aligned to the left; the number of alignments
        // follows the number of texts, with or without the cost.
        for (int i = 1; i < texts.size(); ++i)
            aligns.append(taRightJustify);
        AddColsWrapped(totalWidths(), aligns, texts);
    }

    // Only a reference, so the member table must outlive the report.
    const TTwoLevelMember &m_;
    bool details_, costs_;
    QString price_;
};

} // namespace uTwoLevelSales

// The controls are built from the member table, in the order in which they are to be added; the
// layout and the OK state come at the end, when all of them exist.
TTwoLevelDialog::TTwoLevelDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool details,
                                 const TTwoLevelMember &member)
    : TSalesReportDialog(std::move(connection), owner, userName, details), Member(member)
{
    setWindowTitle(QLatin1String(member.caption));
    AddDocumentChoices();
    // Has to follow AddDocumentChoices, which sets a format with a two-digit day. This one prints
    // 5 March as "5 March" and not "05 March".
    rptDateRange->DisplayFormat = QStringLiteral("d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptOrder = new TKvoRptRadioGroup(pnlForm);
    rptOrder->setObjectName(QStringLiteral("rptOrder"));
    rptOrder->setTitle(QStringLiteral("Order By"));
    rptOrder->DisplayLabel = QStringLiteral("Ordered By");
    rptOrder->SetItems({QStringLiteral("Item #"), QStringLiteral("Description")});
    // A starting choice is needed in the summary as well, because orderLine reads the group even
    // while it is hidden.
    rptOrder->SetItemIndex(0);
    AddControl(rptOrder);
    // The order of single lines cannot be seen in a summary, so the choice is shown only for
    // details.
    rptOrder->setVisible(DetailMode());
    const auto list = [this](const TLevelList &l) {
        // The caption is passed twice, as the title and as the text of the "All" choice.
        auto *box = AddAllList(QLatin1String(l.name), l.caption, l.caption, l.label);
        box->SetSQL(l.sql);
        box->SetKeyField(QLatin1String(l.key));
        box->SetDescField(QLatin1String(l.desc));
        QList<std::pair<QString, int>> entries{{QLatin1String(l.key), l.codeText}};
        // Skips the second entry when there is no text for it or when it would repeat the key.
        // Item classes get CLASS and CLASSDESC, salespeople just SALESMAN.
        if (l.descText && QLatin1String(l.desc) != QLatin1String(l.key))
            entries.append({QLatin1String(l.desc), l.descText});
        for (const auto &[field, text] : entries) {
            box->FindByFields.Add(field, LoadZarnResString(text));
            box->OrderByFields.Add(field, LoadZarnResString(text));
            box->DisplayFields.Add(field, LoadZarnResString(text));
        }
        return box;
    };
    // The item list is added first in every member, so the dialogs look alike whichever level is
    // the outer one.
    auto *items = list(member.itemList);
    auto *other = list(member.otherList);
    // Other code asks for the lists by level. The statements rely on this when they filter, and it
    // has to agree with the member's outer and inner keys.
    OuterList = member.itemListIsOuter ? items : other;
    InnerList = member.itemListIsOuter ? other : items;
    AddEntity();
    AddCostsLine(QStringLiteral("rptTrueCosts"), QStringLiteral("Costs"));
    // Starts without a statement, which MakeReport puts in when the report runs. The dialog is its
    // parent and is to outlive the report that reads from it.
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
    // Needs both lists to exist, since it looks at every list in the dialog; called earlier it
    // would judge only those already added.
    SetOK();
}

TReportSql TTwoLevelDialog::Statement() const
{
    // Built afresh at each call from the current state of the controls.
    return Member.statement(*this);
}

std::unique_ptr<TKvoReport_Package> TTwoLevelDialog::GetReportClass()
{
    // The right to see costs is settled when the report is created, because it shapes the columns;
    // which cost is used is settled later, in MakeReport.
    return std::make_unique<uTwoLevelSales::TRpt>(Member, DetailMode(), CostRight());
}

// Defines the members that each dialog class has of its own, all alike except for the member table
// and the object name. The constructor with three arguments makes the summary, the one with four
// takes the mode. Both RunDetailsReport functions pass true for details, one to show the dialog
// and the other to run from given options and report errors in errorText.
#define ZARN_TWO_LEVEL_DEFINE(Form, member, object)                                                                   \
    Form::Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName)                                 \
        : Form(std::move(connection), owner, userName, false)                                                         \
    {                                                                                                                  \
    }                                                                                                                  \
    Form::Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool details)                   \
        : TTwoLevelDialog(std::move(connection), owner, userName, details, member)                                    \
    {                                                                                                                  \
        setObjectName(QStringLiteral(object));                                                                         \
    }                                                                                                                  \
    void Form::GetReportDefaults(TDefaultList &defaults) { member.defaults(defaults); }                               \
    void Form::RunDetailsReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)                \
    {                                                                                                                  \
        RunModeReport<Form>(true, std::move(connection), owner, userName);                                            \
    }                                                                                                                  \
    TReportResults Form::RunDetailsReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,      \
                                          const TOptionList &options, const TDirectEmailInfo &emailInfo,              \
                                          QString &errorText)                                                          \
    {                                                                                                                  \
        return RunModeReportEmail<Form>(true, std::move(connection), owner, userName, options, emailInfo, errorText); \
    }

// Each use ties one form class to one member table, so a further report of this kind needs a
// table, a statement function, its defaults and a line here, besides the declaration of its class.
ZARN_TWO_LEVEL_DEFINE(TfrmSalesByCategoryBySalesPerson, uTwoLevelSales::catBySp, "frmSalesByCategoryBySalesPerson")
ZARN_TWO_LEVEL_DEFINE(TfrmSalesByClassByDept, uTwoLevelSales::classByDeptMember, "frmSalesByClassByDept")
ZARN_TWO_LEVEL_DEFINE(TfrmSalesByClassBySalesPerson, uTwoLevelSales::classBySp, "frmSalesByClassBySalesPerson")
ZARN_TWO_LEVEL_DEFINE(TfrmSalesBySalesPersonByCategory, uTwoLevelSales::spByCat, "frmSalesBySalesPersonByCategory")
ZARN_TWO_LEVEL_DEFINE(TfrmSalesByCostCentreByClass, uTwoLevelSales::costCentreByClassMember, "frmSalesByCostCentreByClass")
#undef ZARN_TWO_LEVEL_DEFINE

} // namespace zarn::reports
