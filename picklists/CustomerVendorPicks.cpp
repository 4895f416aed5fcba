/*
 * Builds the pick lists for customers, customer or prospect e-mail addresses, vendors and vendor
 * e-mail addresses. Each form sets its options and filter boxes in the constructor, describes
 * columns and choices in SetUpColumns, and turns the options and the boxes into conditions in
 * SetSQL. The customer list also works out a balance per row from a second table and can show it
 * in place of the phone. The e-mail list joins two sources into one statement. The Call functions
 * run a form and copy the chosen ID or address out.
 */
#include "zarn/picklists/CustomerVendorPicks.h"

#include "PickCall.h"
#include "PickHelpers.h"
#include "zarn/db/Table.h"
#include "zarn/ui/DataControls.h"

#include <QCheckBox>

namespace zarn::picklists {

namespace {

// The address column: the trimmed first line, " - " and the area when both
// are there, else whichever is (blank counts as missing).
constexpr const char *CustomerAddr =
    "IIF((IFNULL(C.Addr1, '') <> '') AND (IFNULL(c.Zip, '') <> ''), Trim(C.Addr1) + ' - ' + c.Zip, "
    "IIF(IFNULL(c.Zip, '') <> '', c.Zip, C.Addr1))";

// Each call makes a new box, so the forms that use it have one each, under the same object name.
QCheckBox *inactiveBox()
{
    return FilterBox(QStringLiteral("Inactive"), QStringLiteral("ckbInactive"));
}

// These two columns take turns in the same place of the customer list, which is why they are kept
// outside SetUpColumns.
const PickColumn PhoneColumn{QStringLiteral("Phone")};
const PickColumn BalanceColumn{QStringLiteral("Balance"), 0, Right, Right};

db::Money moneyOf(const QVariant &v)
{
    // A value that already is Money is taken as it stands, without a detour through double.
    // Anything else is read as a number, and an empty value counts as 0.
    return v.userType() == qMetaTypeId<db::Money>() ? v.value<db::Money>() : db::Money::fromDouble(v.toDouble());
}

// One e-mail list half: the select lines by Order By item, the source, the
// conditions, and the column each Find By item searches.
struct EmailHalf {
    QString select;
    // Read by the index of the Order By item, so the entries must be in the order of the choices
    // in SetUpColumns: ID, Company, Contact.
    QStringList sorts;
    QStringList from;
    // Plain columns in the same order as the sorts, read by the index of the Find By item.
    QStringList finds;
};

QString inactiveLine(const char *column, const QCheckBox *shown)
{
    // A ticked box means inactive rows are wanted, so there is no condition and the result is
    // empty. Callers test for that before adding the line.
    return shown->isChecked() ? QString() : FlagLine(QLatin1String(column), false);
}

} // namespace

// ---- customer -------------------------------------------------------------------

TfrmPickCustomer::TfrmPickCustomer(db::ConnectionPtr conn, bool byEntity, const QString &entity, bool showInactive,
                                   bool showBalances)
    : TDocPickBase(conn), ckbBalance(FilterBox(QStringLiteral("Balances"), QStringLiteral("ckbBalance"))), ckbInactive(inactiveBox()),
      tblCustBal_(new db::Table(conn, QStringLiteral("CustBal"), this)), ByEntity(byEntity), Entity(entity),
      ShowInactive(showInactive), ShowBalances(showBalances)
{
    setObjectName(QStringLiteral("TfrmPickCustomer"));
    AddFilterBox(ckbBalance);
    AddFilterBox(ckbInactive);
    // Balances swaps a column; the list stays as it is.
    disconnect(ckbBalance, &QCheckBox::clicked, this, nullptr);
    // The order counts. The disconnect above removes all links from this signal to the form, so it
    // must come after AddFilterBox and before this connect, which it would otherwise undo.
    connect(ckbBalance, &QCheckBox::clicked, this, &TfrmPickCustomer::ckbBalanceClick);
    // The switcher changes columns through SetColumns of this form, so the lambda holds this.
    phoneColumn_ = new TSwitchedColumn(dbgAvail, [this](const QList<PickColumn> &c) { SetColumns(c); });

    tblCustBal_->setIndexName(QStringLiteral("FK_CUSTID"));
    tblCustBal_->setReadOnly(true);
    // What the customer owes: balance less unapplied credit; empty without a
    // balance row.
    qryList_->addCalculatedField(QStringLiteral("Balance"), db::FieldType::Money);
    // Runs for each row and looks up the balance by the row's customer ID, so the statement has to
    // select ID.
    qryList_->onCalcFields = [this](db::DataSet &ds) {
        db::Field &owed = ds[QStringLiteral("Balance")];
        const QVariant row = tblCustBal_->lookup(QStringLiteral("CustID"), {ds[QStringLiteral("ID")].asString()},
                                                 QStringLiteral("Balance;Credit"));
        // Two fields are asked for, so a found row comes back as a list of two. When nothing is
        // found the list is empty and the field is cleared, which keeps "no balance row" apart
        // from a balance of 0. A balance of 120.00 with a credit of 20.00 gives 100.00; a larger
        // credit gives a negative amount.
        const QVariantList values = row.toList();
        if (values.size() != 2)
            owed.clear();
        else
            owed.setAsMoney(moneyOf(values[0]) - moneyOf(values[1]));
    };
}

void TfrmPickCustomer::SetUpColumns()
{
    // ShowBalances decides which of the two columns the list opens with. Both get a label below,
    // since either may be shown later.
    const QList<PickColumn> columns{{QStringLiteral("ID"), 0, Right, Right},
                                    {QStringLiteral("FirstName")},
                                    {QStringLiteral("Company")},
                                    {QStringLiteral("Addr")},
                                    ShowBalances ? BalanceColumn : PhoneColumn,
                                    {QStringLiteral("Inactive"), 16, Centre, Centre}};
    ApplyDesign({Msg(27), Msg(52), QStringLiteral("ID"), columns,
                 {{QStringLiteral("ID"), Msg(3026)},
                  {QStringLiteral("FirstName"), Msg(3028)},
                  {QStringLiteral("Company"), Msg(3027)},
                  {QStringLiteral("Addr"), Msg(3043)},
                  {QStringLiteral("Phone"), Msg(3045)},
                  {QStringLiteral("Inactive"), QStringLiteral("I")},
                  {QStringLiteral("Balance"), Msg(3076)}},
                 {Choice(3026, "C.ID", "UPPER(C.ID)"), Choice(3028, "C.FirstName", "UPPER(C.FirstName)"),
                  Choice(3027, "C.Company", "UPPER(C.Company)"),
                  {Msg(3043), QLatin1String(CustomerAddr), FindKind::Text,
                   QStringLiteral("UPPER(%1)").arg(QLatin1String(CustomerAddr))},
                  Choice(3045, "C.Phone", "UPPER(C.Phone)")},
                 2});
    SetFieldFormat(QStringLiteral("Balance"), QStringLiteral(",0.00"));
    // 4 is the zero-based place of the phone or balance column, after ID, FirstName, Company and
    // Addr. A column added before it means changing this number too.
    phoneColumn_->Design(columns, 4);
    // With the box hidden the user can't tick it, so the inactive filter then follows the box's
    // starting state.
    ckbInactive->setVisible(ShowInactive);
    // setChecked doesn't send clicked, so ckbBalanceClick isn't run here. The columns above
    // already match the box.
    ckbBalance->setChecked(ShowBalances);
}

void TfrmPickCustomer::SetSQL()
{
    // The address is built by the same expression that the Find By and Order By choices use, so
    // searching and sorting go by the text on screen. WHERE 0=0 is true for each row and lets the
    // optional lines below start with AND.
    PickStatement st{QStringLiteral("SELECT C.ID, C.FirstName, C.Company, %1 Addr, C.Phone, C.Inactive, ")
                         .arg(QLatin1String(CustomerAddr)),
                     {QStringLiteral("FROM Cust C"), QStringLiteral("WHERE 0=0")}};
    if (const QString line = inactiveLine("C.Inactive", ckbInactive); !line.isEmpty())
        st.from << line;
    // Both are needed: the switch and a non-empty entity. Otherwise customers of all entities are
    // listed.
    if (ByEntity && !Entity.isEmpty())
        BindEquals(st, QStringLiteral("C.Entity"), QStringLiteral("Entity"), Entity);
    OpenStatement(st);
}

void TfrmPickCustomer::ckbBalanceClick()
{
    // No statement is run again. Phone is in the SELECT whichever column shows, and Balance is a
    // calculated field, so both values are at hand.
    phoneColumn_->Show(ckbBalance->isChecked() ? BalanceColumn : PhoneColumn);
}

QString TfrmPickCustomer::GetCustID() const
{
    return FieldText(QStringLiteral("ID"));
}

// ---- customer and prospect e-mail addresses -------------------------------------

TfrmDocPickCustEmails::TfrmDocPickCustEmails(db::ConnectionPtr conn, bool isCustomer)
    : TDocPickBase(std::move(conn)), IsCustomer(isCustomer)
{
    setObjectName(QStringLiteral("TfrmDocPickCustEmails"));
}

void TfrmDocPickCustEmails::SetUpColumns()
{
    // One form serves both kinds of owner. The flag sets the captions here and the tables in
    // SetSQL.
    const QString who = IsCustomer ? QStringLiteral("Customer") : QStringLiteral("Prospect");
    // The choices only label the items; SetSQL picks each half's expressions.
    ApplyDesign({who + QStringLiteral(" Email Address"), who + QStringLiteral(" Email Addresses"), QStringLiteral("Email"),
                 {{QStringLiteral("ID"), 0, Right, Right},
                  {QStringLiteral("Company")},
                  {QStringLiteral("Contact")},
                  {QStringLiteral("Email")}},
                 {{QStringLiteral("ID"), Msg(3119)},
                  {QStringLiteral("Company"), Msg(3121)},
                  {QStringLiteral("Contact"), Msg(3163)},
                  {QStringLiteral("Email"), Msg(3029)}},
                 {Choice(3119, "C.ID", "UPPER(C.ID)"), Choice(3121, "C.Company", "UPPER(C.Company)"),
                  Choice(3163, "C.Contact", "UPPER(C.Contact)")},
                 1});
}

void TfrmDocPickCustEmails::SetSQL()
{
    // The owners' own addresses, then their contacts' addresses.
    const QString owners = IsCustomer ? QStringLiteral("Cust") : QStringLiteral("Prospect");
    // The column of Contact that points to the owner: T.ID for customers, T.ProspectID for
    // prospects. It is joined to C.ID and shown as the ID of a contact's row.
    const QString key = IsCustomer ? QStringLiteral("T.ID") : QStringLiteral("T.ProspectID");
    // The halves are joined by position, so both select ID, company, contact and address in that
    // order. An owner with an address and two contacts with addresses gives three rows. The test
    // against '' also drops null addresses, since comparing null is never true.
    const EmailHalf halves[] = {
        {QStringLiteral("SELECT C.ID, C.Company, C.Contact, C.Email, "),
         {QStringLiteral("UPPER(C.ID)"), QStringLiteral("UPPER(C.Company)"), QStringLiteral("UPPER(C.Contact)")},
         {QStringLiteral("FROM %1 C").arg(owners), QStringLiteral("WHERE 0=0"), QStringLiteral("AND C.Email <> ''")},
         {QStringLiteral("C.ID"), QStringLiteral("C.Company"), QStringLiteral("C.Contact")}},
        {QStringLiteral("SELECT %1, C.Company, T.Contact, T.Email, ").arg(key),
         {QStringLiteral("UPPER(%1)").arg(key), QStringLiteral("UPPER(C.Company)"), QStringLiteral("UPPER(T.Contact)")},
         {QStringLiteral("FROM Contact T INNER JOIN %1 C ON %2 = C.ID").arg(owners, key), QStringLiteral("WHERE 0=0"),
          QStringLiteral("AND T.Email <> ''"), QStringLiteral("AND %1 IS NOT NULL").arg(key)},
         {key, QStringLiteral("C.Company"), QStringLiteral("T.Contact")}},
    };
    CheckFindText();
    // Each half needs a sort column, so no selection (-1) falls back to the first item. The Find
    // By index below keeps its -1, which means no search.
    const int order = std::max(0, rgOrderBy->ItemIndex());
    const int find = rgFindBy->ItemIndex();
    // Both halves add their find values to this one set, as they end up in a single statement.
    db::Params params;
    QStringList full, plain;
    for (const EmailHalf &h : halves) {
        // plain is empty only before the first half, so UNION ALL goes in once, between the two.
        if (!plain.isEmpty()) {
            full << QStringLiteral("UNION ALL");
            plain << QStringLiteral("UNION ALL");
        }
        // The select text ends in a comma and the sort expression completes it. The same lines go
        // to both statements, so they differ only in the find conditions.
        const QStringList head = QStringList{h.select + h.sorts.value(order) + QStringLiteral(" SortFld")} + h.from;
        plain << head;
        full << head;
        // The condition goes into full alone, and an empty one is skipped. Each half searches its
        // own column: for Contact that is C.Contact in the first and T.Contact in the second.
        if (find >= 0)
            if (const QString c = FindCondition(h.finds.value(find), FindKind::Text, QStringLiteral("AND"), params);
                !c.isEmpty())
                full << c;
    }
    // The second statement takes no values because the table and key names are written into its
    // text and its find conditions are left out.
    OpenWithFallback(full + QStringList{OrderLine()}, params, plain + QStringList{OrderLine()}, {});
}

QString TfrmDocPickCustEmails::GetEmailAddress() const
{
    return FieldText(QStringLiteral("Email"));
}

// ---- vendor ---------------------------------------------------------------------

TfrmPickVendors::TfrmPickVendors(db::ConnectionPtr conn, TVendorWhat what)
    : TDocPickBase(std::move(conn)), ckbInactive(inactiveBox()), VendorWhat(what)
{
    setObjectName(QStringLiteral("TfrmPickVendors"));
    AddFilterBox(ckbInactive);
}

void TfrmPickVendors::SetUpColumns()
{
    // Contractor and InActive are flags in narrow columns, so they are headed by the single
    // letters C and I. They have no entry among the choices and can't be searched or sorted by.
    ApplyDesign({Msg(29), Msg(155), QStringLiteral("ID"),
                 {{QStringLiteral("ID"), 0, Right, Right},
                  {QStringLiteral("Company")},
                  {QStringLiteral("Addr1")},
                  {QStringLiteral("Zip")},
                  {QStringLiteral("Phone")},
                  {QStringLiteral("Contractor"), 16, Centre, Centre},
                  {QStringLiteral("InActive"), 16, Centre, Centre}},
                 {{QStringLiteral("ID"), Msg(3015)},
                  {QStringLiteral("Company"), Msg(3016)},
                  {QStringLiteral("Addr1"), Msg(3017)},
                  {QStringLiteral("Zip"), Msg(3041)},
                  {QStringLiteral("Phone"), Msg(3165)},
                  {QStringLiteral("Contractor"), QStringLiteral("C")},
                  {QStringLiteral("InActive"), QStringLiteral("I")}},
                 {Choice(3015, "V.ID", "UPPER(V.ID)"), Choice(3016, "V.Company", "UPPER(V.Company)"),
                  Choice(3017, "V.Addr1", "UPPER(V.Addr1)"), Choice(3041, "V.Zip", "UPPER(V.Zip)"),
                  Choice(3165, "V.Phone", "UPPER(V.Phone)")},
                 1});
}

void TfrmPickVendors::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT V.ID, V.Company, V.Addr1, V.Zip, V.Phone, V.Contractor, V.InActive, "),
                     {QStringLiteral("FROM Vend V"), QStringLiteral("WHERE 0=0")}};
    if (const QString line = inactiveLine("V.InActive", ckbInactive); !line.isEmpty())
        st.from << line;
    // vwAll adds nothing, vwVend leaves out contractors and vwContractor keeps only them.
    // vwVendNoSerice leaves out contractors and also the vendors flagged as Service.
    switch (VendorWhat) {
    case TVendorWhat::vwAll: break;
    case TVendorWhat::vwVend: st.from << FlagLine(QStringLiteral("V.Contractor"), false); break;
    case TVendorWhat::vwContractor: st.from << FlagLine(QStringLiteral("V.Contractor"), true); break;
    case TVendorWhat::vwVendNoSerice:
        st.from << FlagLine(QStringLiteral("V.Contractor"), false) << FlagLine(QStringLiteral("V.Service"), false);
        break;
    }
    OpenStatement(st);
}

QString TfrmPickVendors::GetVendID() const
{
    return FieldText(QStringLiteral("ID"));
}

// ---- vendor e-mail address ------------------------------------------------------

TfrmPickVendorsEmail::TfrmPickVendorsEmail(db::ConnectionPtr conn)
    : TDocPickBase(std::move(conn)), ckbInactive(inactiveBox())
{
    setObjectName(QStringLiteral("TfrmPickVendorsEmail"));
    AddFilterBox(ckbInactive);
}

void TfrmPickVendorsEmail::SetUpColumns()
{
    // The key named here is Email, not ID as in the vendor list, because the address is what the
    // caller gets.
    ApplyDesign({Msg(29), Msg(155), QStringLiteral("Email"),
                 {{QStringLiteral("ID"), 0, Right, Right},
                  {QStringLiteral("Company")},
                  {QStringLiteral("Email")},
                  {QStringLiteral("Contractor"), 16, Centre},
                  {QStringLiteral("InActive"), 16, Centre}},
                 {{QStringLiteral("ID"), Msg(3015)},
                  {QStringLiteral("Company"), Msg(3016)},
                  {QStringLiteral("Email"), Msg(3030)},
                  {QStringLiteral("Contractor"), QStringLiteral("C")},
                  {QStringLiteral("InActive"), QStringLiteral("I")}},
                 {Choice(3015, "V.ID", "UPPER(V.ID)"), Choice(3016, "V.Company", "UPPER(V.Company)"),
                  Choice(3030, "V.Email", "UPPER(V.Email)")},
                 1});
}

void TfrmPickVendorsEmail::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT V.ID, V.Company, V.Email, V.Contractor, V.InActive, "),
                     {QStringLiteral("FROM Vend V"), QStringLiteral("WHERE 0=0")}};
    if (const QString line = inactiveLine("V.InActive", ckbInactive); !line.isEmpty())
        st.from << line;
    // Added whatever the box says: a vendor without an address has nothing to return, and a null
    // address fails this test as well.
    st.from << QStringLiteral("AND V.Email <> ''");
    OpenStatement(st);
}

QString TfrmPickVendorsEmail::GetEmailAddress() const
{
    return FieldText(QStringLiteral("Email"));
}

// ---- calls ----------------------------------------------------------------------

bool CallCustomerPick(const db::ConnectionPtr &conn, QString &custID, bool byEntity, const QString &entity,
                      bool showInactive, bool showBalances)
{
    // custID is written only inside the lambda, and nothing clears it beforehand, so the caller's
    // value stays if the lambda isn't run.
    return runPick<TfrmPickCustomer>([&](const TfrmPickCustomer &f) { custID = f.GetCustID(); }, conn, byEntity,
                                     entity, showInactive, showBalances);
}

bool CallPickCustomerEmailAddress(const db::ConnectionPtr &conn, QString &email)
{
    // The last argument is the form's isCustomer: true here, false in the prospect call below.
    // That flag is the only difference between the two.
    return pickText<TfrmDocPickCustEmails>(email, &TfrmDocPickCustEmails::GetEmailAddress, conn, true);
}

bool CallPickProspectEmailAddress(const db::ConnectionPtr &conn, QString &email)
{
    return pickText<TfrmDocPickCustEmails>(email, &TfrmDocPickCustEmails::GetEmailAddress, conn, false);
}

bool CallVendorPick(const db::ConnectionPtr &conn, QString &vendID, TVendorWhat what)
{
    // what goes straight to the form's constructor and settles the contractor and service
    // conditions for the whole run.
    return runPick<TfrmPickVendors>([&](const TfrmPickVendors &f) { vendID = f.GetVendID(); }, conn, what);
}

bool CallVendorEmailsPick(const db::ConnectionPtr &conn, QString &email)
{
    return runPick<TfrmPickVendorsEmail>([&](const TfrmPickVendorsEmail &f) { email = f.GetEmailAddress(); }, conn);
}

} // namespace zarn::picklists
