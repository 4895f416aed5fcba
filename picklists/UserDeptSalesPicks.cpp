/*
 * Sets up pick lists for users, departments and salespeople, and offers plain functions that run
 * them. A form is described twice: SetUpColumns passes a design (columns, headings, find choices)
 * to ApplyDesign, and SetSQL passes a statement to OpenStatement. The field names in the two must
 * agree, including any table alias. The Call functions at the end run a form and hand its answer
 * back through a reference or pointer, as one text for the single-choice forms and as a list of
 * ticked keys for the others.
 */
#include "zarn/picklists/UserDeptSalesPicks.h"

#include "PickCall.h"
#include "zarn/picklists/PickListsUtils.h"

#include <QCheckBox>

namespace zarn::picklists {

namespace {

// Shared by the forms in which several rows can be ticked. Their SetSQL texts do not name this
// field; those select lists end in a comma so that further columns can follow.
const PickColumn TickColumn{QStringLiteral("Ticked"), 16, Centre, Centre};

// The two department forms differ in the department column's width and in
// how the statement names the table.
PickDesign departmentDesign(int width)
{
    // The find choices are left empty because their field names depend on the alias in the
    // caller's FROM clause. A caller must fill in choices before it passes the design to
    // ApplyDesign.
    return {Msg(381), Msg(381), QStringLiteral("Department"), {{QStringLiteral("Department"), width}, TickColumn},
            {{QStringLiteral("Department"), Msg(3210)}}, {}, 0};
}

} // namespace

// ---- user ------------------------------------------------------------------------

TfrmPickUserName::TfrmPickUserName(db::ConnectionPtr conn, const QString &entity)
    : TDocPickBase(std::move(conn)), ckbInactive(new QCheckBox(QStringLiteral("Inactive"))), Entity(entity)
{
    // SetSQL reads this box without a null test, so it has to exist before the first statement is
    // built.
    ckbInactive->setObjectName(QStringLiteral("ckbInactive"));
    AddFilterBox(ckbInactive);
}

void TfrmPickUserName::SetUpColumns()
{
    ApplyDesign({Msg(572), Msg(454), QStringLiteral("UserName"),
                 {{QStringLiteral("UserName")}, {QStringLiteral("DisplayNM"), 150}, {QStringLiteral("Inactive"), 16, Centre, Centre}},
                 {{QStringLiteral("UserName"), Msg(3013)}, {QStringLiteral("DisplayNM"), Msg(3014)}, {QStringLiteral("Inactive"), QStringLiteral("I")}},
                 {{Msg(3013), QStringLiteral("UserName"), FindKind::Text, QStringLiteral("UPPER(UserName)")},
                  {Msg(3014), QStringLiteral("DisplayNM"), FindKind::Text, QStringLiteral("UPPER(DisplayNM)")}},
                 1});
}

void TfrmPickUserName::SetSQL()
{
    // WHERE 0=0 is true for any row. It is there so that the optional conditions below can both
    // start with AND, whichever of them is present.
    PickStatement st{QStringLiteral("SELECT UserName, DisplayNM, Inactive, "), {QStringLiteral("FROM Names"), QStringLiteral("WHERE 0=0")}};
    if (!Entity.isEmpty()) {
        // The entity is bound as a parameter and not written into the text, so quotes in it cannot
        // break the statement. The key in params must match the name after the colon.
        st.from << QStringLiteral("AND Entity = :Entity");
        st.params.insert(QStringLiteral("Entity"), Entity);
    }
    // With the box unticked only active users are listed. IFNULL makes a user whose flag was never
    // set count as active; a plain comparison with FALSE would drop such rows.
    if (!ckbInactive->isChecked())
        st.from << QStringLiteral("AND IFNULL(InActive, FALSE) = FALSE");
    OpenStatement(st);
}

// ---- several users ---------------------------------------------------------------

void TfrmPickMultiUsers::SetUpColumns()
{
    // The n. prefix in the find choices must match the alias that SetSQL gives to Names. The
    // column and heading entries use the bare field name, as does GetPicked.
    ApplyDesign({Msg(454), Msg(454), QStringLiteral("UserName"),
                 {{QStringLiteral("UserName")}, {QStringLiteral("DisplayNm")}, TickColumn},
                 {{QStringLiteral("UserName"), Msg(3013)}, {QStringLiteral("DisplayNm"), Msg(3014)}},
                 {{Msg(3013), QStringLiteral("n.UserName"), FindKind::Text, QStringLiteral("UPPER(n.UserName)")},
                  {Msg(3014), QStringLiteral("n.DisplayNm"), FindKind::Text, QStringLiteral("UPPER(n.DisplayNm)")}},
                 1});
}

void TfrmPickMultiUsers::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT n.UserName, n.DisplayNm, "), {QStringLiteral("FROM Names n")}, false});
}

// Replaces the caller's list: it is emptied first, so names from an earlier pick do not stay in
// front of the newly ticked ones.
void TfrmPickMultiUsers::GetPicked(QStringList &list)
{
    list.clear();
    AddTickedKeys(QStringLiteral("UserName"), list);
}

// ---- departments -----------------------------------------------------------------

void TfrmPickDepartments::SetUpColumns()
{
    PickDesign design = departmentDesign(120);
    // No prefix here, since SetSQL selects from Dept without an alias. The multi-department form
    // below uses d. in both places.
    design.choices = {{Msg(3210), QStringLiteral("Department"), FindKind::Text, QStringLiteral("UPPER(Department)")}};
    ApplyDesign(design);
}

void TfrmPickDepartments::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT Department, "), {QStringLiteral("FROM Dept")}, false});
}

void TfrmPickDepartments::GetDepartments(QStringList &list)
{
    list.clear();
    AddTickedKeys(QStringLiteral("Department"), list);
}

void TfrmPickMultiDepartments::SetUpColumns()
{
    PickDesign design = departmentDesign(0);
    design.choices = {{Msg(3210), QStringLiteral("d.Department"), FindKind::Text, QStringLiteral("UPPER(d.Department)")}};
    ApplyDesign(design);
}

void TfrmPickMultiDepartments::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT d.Department, "), {QStringLiteral("FROM Dept d")}, false});
}

void TfrmPickMultiDepartments::GetPicked(QStringList &list)
{
    list.clear();
    AddTickedKeys(QStringLiteral("Department"), list);
}

// ---- salesperson -----------------------------------------------------------------

TfrmPickSalesPerson::TfrmPickSalesPerson(db::ConnectionPtr conn, const QString &entity)
    : TDocPickBase(std::move(conn)), Entity(entity)
{
}

void TfrmPickSalesPerson::SetUpColumns()
{
    ApplyDesign({Msg(344), Msg(59), QStringLiteral("SalesMan"),
                 {{QStringLiteral("SalesMan"), 120}, {QStringLiteral("Department"), 120}, {QStringLiteral("Title"), 120}},
                 {{QStringLiteral("SalesMan"), Msg(3018)}, {QStringLiteral("Department"), Msg(3019)}, {QStringLiteral("Title"), Msg(3020)}},
                 {{Msg(3025), QStringLiteral("SalesMan"), FindKind::Text, QStringLiteral("UPPER(SalesMan)")},
                  {Msg(3019), QStringLiteral("Department"), FindKind::Text, QStringLiteral("UPPER(Department)")},
                  {Msg(3020), QStringLiteral("Title"), FindKind::Text, QStringLiteral("UPPER(Title)")}},
                 0});
}

void TfrmPickSalesPerson::SetSQL()
{
    // Salespeople marked as discontinued are always left out, and a null mark counts as not
    // discontinued. Unlike the user list, this form has no box to bring them back.
    PickStatement st{QStringLiteral("SELECT SalesMan, Department, Title, "),
                     {QStringLiteral("FROM SalesMen"), QStringLiteral("WHERE IFNULL(DiscontD, FALSE) = FALSE")}};
    // An entity alone is not enough: without MultiAcct it is ignored and salespeople of all
    // entities are listed.
    if (MultiAcct && !Entity.isEmpty()) {
        st.from << QStringLiteral("AND Entity = :Entity");
        st.params.insert(QStringLiteral("Entity"), Entity);
    }
    OpenStatement(st);
}

// ---- calls -----------------------------------------------------------------------

bool CallPickUser(const db::ConnectionPtr &conn, QString &userName, const QString &entity)
{
    return pickText<TfrmPickUserName>(userName, &TfrmPickUserName::GetUserName, conn, entity);
}

bool CallMultiUsersPick(QStringList &list, const db::ConnectionPtr &conn)
{
    return runPick<TfrmPickMultiUsers>([&](TfrmPickMultiUsers &f) { f.GetPicked(list); }, conn);
}

bool CallDepartmentsPick(QStringList *list, const db::ConnectionPtr &conn)
{
    return runPick<TfrmPickDepartments>(
        [&](TfrmPickDepartments &f) {
            // A null list is allowed. The form still runs and the caller gets the result flag, but
            // the ticked names are not collected.
            if (list)
                f.GetDepartments(*list);
        },
        conn);
}

// Turns the picked names into one string of quoted SQL literals, using the list overload to run
// the form. Picking Sales and Parts gives 'Sales', 'Parts'. If nothing was picked, depts ends up
// empty whatever the return value, so a caller should check for that before placing it in a
// statement.
bool CallDepartmentsPick(QString &depts, const db::ConnectionPtr &conn)
{
    depts.clear();
    QStringList picked;
    const bool ok = CallDepartmentsPick(&picked, conn);
    QStringList literals;
    for (const QString &d : picked)
        literals << QLatin1Char('\'') + AddQuotes(d) + QLatin1Char('\'');
    depts = literals.join(QStringLiteral(", "));
    return ok;
}

bool CallMultiDepartmentsPick(QStringList *list, const db::ConnectionPtr &conn)
{
    return runPick<TfrmPickMultiDepartments>(
        [&](TfrmPickMultiDepartments &f) {
            if (list)
                f.GetPicked(*list);
        },
        conn);
}

bool CallPickSalesPerson(const db::ConnectionPtr &conn, QString &salesMan, const QString &entity)
{
    return pickText<TfrmPickSalesPerson>(salesMan, &TfrmPickSalesPerson::GetSalesPerson, conn, entity);
}

} // namespace zarn::picklists
