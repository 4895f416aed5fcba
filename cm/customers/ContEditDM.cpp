/*
 * Holds the database rules behind the customer and prospect editor: defaults for a new row,
 * address lookups, group membership, deletion, and turning a prospect into a customer. One class
 * serves both kinds, and isCustomer_ picks the main table, the owner column in detail tables and
 * the list of references to check. Deletion asks first, then holds the row, counts references and
 * removes the owned rows and the row itself in one transaction. Conversion writes on a cloned
 * connection with a transaction of its own. Failed lookups and reference checks are thrown as
 * EZarnException, not returned.
 */
#include "zarn/cm/ContEditDM.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QDate>

namespace zarn::cm {

namespace {

// One reference count: the rows of table whose column equals the id. Both names are pasted into
// the SQL text, so they have to be fixed identifiers; only the id is bound as a parameter.
struct Check {
    const char *table;
    const char *column;
    int word;
    // Appended straight after :ID, so a value needs its own leading space and AND. The RBATCH
    // entry becomes WHERE ID = :ID AND BATCH LIKE 'AP%'.
    const char *extra = ""; // a further condition of the count
};

// What keeps a customer: the table, its customer column and the word that
// names it in the refusal.
constexpr Check kCustomerChecks[] = {
    {"AP", "CUSTID", 234},        {"APAgeHist", "CUSTID", 234}, {"APAging", "CUSTID", 234},
    {"APHold", "CUSTID", 234},    {"APMemo", "CUSTID", 223},    {"AR", "ID", 432},
    {"ARAgeHist", "ID", 432},     {"ARBatch", "ID", 432},       {"ARMemo", "ID", 222},
    {"Banking", "ID", 277},       {"Booking", "CUSTID", 491},   {"BookingHist", "CUSTID", 491},
    {"Commissn", "ID", 378},      {"Comp", "CUSTID", 412},      {"CustTran", "ID", 299},
    {"IP", "CUSTID", 9},          {"OE", "ID", 135},            {"OEIPCancel", "ID", 9},
    {"OEQuoteGrps", "CUSTOMER", 135}, {"Payments", "ID", 282},  {"Pending", "CUSTID", 363},
    {"Refunds", "ID", 286},       {"SampleIO", "ID", 95},       {"Stmt", "ID", 93},
};

// What keeps a vendor, beside the customer's list: cheques, purchase orders,
// order lines, items and bookings name it; a recurring batch only when it is
// a payables one. A down-time row names its vendor in VENDID (its ID is
// the row's own number).
constexpr Check kVendorChecks[] = {
    {"AP", "ID", 234},           {"ITEM", "VENDOR", 50},      {"APBATCH", "ID", 234},
    {"APMEMO", "ID", 433},       {"BOOKING", "VENDID", 491},  {"CHECKS", "ID", 249},
    {"IP", "ID", 306},           {"OEDET", "PARENTVEND", 94}, {"OEDET", "POVENDOR", 94},
    {"Vdowntm", "VENDID", 339},      {"RBATCH", "ID", 492, " AND BATCH LIKE 'AP%'"},
    {"ITEMCLASS", "VENDOR", 140},
};

// These four tables and the four in kOwnedTables are the eight that ConvertProspect moves. A
// further table with a ProspectID column belongs in one of the two lists and in that move, or its
// rows would go on naming a prospect that is gone.
constexpr Check kProspectChecks[] = {
    {"Booking", "ProspectID", 491},
    {"BookingHist", "ProspectID", 491},
    {"Pending", "ProspectID", 363},
    {"SampleIO", "ProspectID", 95},
};

// Rows that belong to a customer or prospect alone and go with it.
constexpr const char *kOwnedTables[] = {"CONTACT", "SHIPTO", "CUSTLEAD", "CustGrps"};

const QString kId = QStringLiteral("ID");

db::Params idParam(const QString &id)
{
    return {{kId, id}};
}

// The statement has to name its parameter :V. A row found gives a valid scalar, no row an invalid
// one.
bool exists(db::Connection &con, const QString &sql, const QString &value)
{
    return con.scalar(sql, {{QStringLiteral("V"), value}}).isValid();
}

// The columns a conversion copies, the same on both sides.
const char *const kConvertColumns =
    "ID, Company, FirstName, BusRes, Addr1, Addr2, City, State, Zip, Late, Contact, Phone, Fax, AltPhone, PhoneW, "
    "Taxable, TaxAuth, FedTax, CreditLmt, Terms, OnAccount, Groups, Notes, CreditHold, Price_Code, TaxID, CustType, "
    "CompanyID, StmtOBal, StmtODate, SalesCheck, Entity, Email, ApproNotes, Title, ZipCode, TaxInc, AutoComp, "
    "PromptPay, UseDiffCashAcct, CashAcct";

// The first table of the list that still names `id`: 6047 with the kind's
// word, the count and the table's word.
void runChecks(db::Connection &con, const Check *begin, const Check *end, int kindWord, const QString &id)
{
    // List order decides what is reported, since the first hit throws. A customer with 3 AP rows
    // and 2 OE rows is refused with count 3 and word 234, and OE is not looked at.
    for (const Check *c = begin; c != end; ++c) {
        const int count = con.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :ID%3")
                                         .arg(QLatin1String(c->table), QLatin1String(c->column), QLatin1String(c->extra)),
                                     idParam(id))
                              .toInt();
        if (count > 0)
            throw EZarnException(6047, {}, {LoadZarnResString(kindWord), count, LoadZarnResString(c->word)});
    }
}

} // namespace

// Takes no hold on the vendor row, so a caller that goes on to delete it has to hold the row
// first, as DeleteCustomer does for its own.
void CheckVendorReferences(db::Connection &con, const QString &id)
{
    runChecks(con, std::begin(kVendorChecks), std::end(kVendorChecks), 29, id);
}

TdmContEdit::TdmContEdit(db::ConnectionPtr con, bool isCustomer) : con_(std::move(con)), isCustomer_(isCustomer) {}

QString TdmContEdit::NamesTable() const
{
    return isCustomer_ ? QStringLiteral("CUST") : QStringLiteral("PROSPECT");
}

// Meant for the tables in kOwnedTables. For a customer CONTACT gives ID and CustGrps gives CUST;
// for a prospect both give ProspectID. Booking keeps its customer in CUSTID, so this would answer
// wrongly for it.
QString TdmContEdit::OwnerColumn(const QString &detailTable) const
{
    if (!isCustomer_)
        return QStringLiteral("ProspectID");
    return detailTable.compare(QLatin1String("CustGrps"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CUST") : kId;
}

// With busRes set, "Tile Shop" and "Ann" give "Tile Shop Ann", otherwise "Ann Tile Shop". The
// outer trim drops the joining space when one of the two is blank.
QString TdmContEdit::DisplayName(bool busRes, const QString &company, const QString &firstName)
{
    const QString first = busRes ? company.trimmed() : firstName.trimmed();
    const QString second = busRes ? firstName.trimmed() : company.trimmed();
    return (first + QLatin1Char(' ') + second).trimmed();
}

// The overload lets a caller pass settings it already has open; that data set needs the same five
// columns.
QVariantMap TdmContEdit::NewRowDefaults(const QString &entity) const
{
    db::Query sys(con_, QStringLiteral("SELECT DefaultLateCharge, DefaultPromptPay, DEFBUSRES, USEGST, MULTIACCT FROM Sys"));
    sys.open();
    return NewRowDefaults(entity, sys);
}

QVariantMap TdmContEdit::NewRowDefaults(const QString &entity, const db::DataSet &settings) const
{
    QVariantMap row;
    // With several default terms the lowest zrecno wins. With none, TERMS is left out of the map
    // altogether, so a reader must allow for the missing key.
    const QVariant terms = con_->scalar(QStringLiteral("SELECT \"DESC\" FROM TERMS WHERE \"DEFAULT\" = :T ORDER BY zrecno"),
                                        {{QStringLiteral("T"), true}});
    if (terms.isValid())
        row.insert(QStringLiteral("TERMS"), terms.toString());
    row.insert(QStringLiteral("CUSTTYPE"), QStringLiteral("R"));
    row.insert(QStringLiteral("PRICE_CODE"), QStringLiteral("A"));
    row.insert(QStringLiteral("TAXABLE"), true);
    row.insert(QStringLiteral("ONACCOUNT"), true);
    row.insert(QStringLiteral("CREDITHOLD"), false);
    row.insert(QStringLiteral("SALESCHECK"), true);
    row.insert(QStringLiteral("AUTOCOMP"), false);
    const auto sys = [&](const char *field) { return settings[QLatin1String(field)].asBoolean(); };
    row.insert(QStringLiteral("LATE"), sys("DefaultLateCharge"));
    row.insert(QStringLiteral("PROMPTPAY"), sys("DefaultPromptPay"));
    row.insert(QStringLiteral("BUSRES"), sys("DEFBUSRES"));
    row.insert(QStringLiteral("TAXINC"), sys("USEGST"));
    // A given entity wins over the default one. Without it the default is looked up only under
    // MULTIACCT, and ENTITY stays out of the map if none is found.
    if (!entity.isEmpty())
        row.insert(QStringLiteral("ENTITY"), entity);
    else if (sys("MULTIACCT")) {
        const QVariant e = con_->scalar(QStringLiteral("SELECT ENTITY FROM ENTITY WHERE OEDEFAULT = :T ORDER BY zrecno"),
                                        {{QStringLiteral("T"), true}});
        if (e.isValid())
            row.insert(QStringLiteral("ENTITY"), e.toString());
    }
    return row;
}

void TdmContEdit::CheckCity(const QString &city) const
{
    if (!city.trimmed().isEmpty() && !exists(*con_, QStringLiteral("SELECT 1 FROM Suburb WHERE SUBURB = :V"), city))
        throw EZarnException(6006, {96});
}

void TdmContEdit::CheckState(const QString &state) const
{
    if (!state.isEmpty() && !exists(*con_, QStringLiteral("SELECT 1 FROM State WHERE STATE = :V"), state))
        throw EZarnException(6006, {448});
}

void TdmContEdit::CheckZip(const QString &zip) const
{
    if (!zip.trimmed().isEmpty() && !exists(*con_, QStringLiteral("SELECT 1 FROM Area WHERE ZIP = :V"), zip))
        throw EZarnException(6006, {97});
}

bool TdmContEdit::InGroup(const QString &id, qint64 group) const
{
    return con_->scalar(QStringLiteral("SELECT 1 FROM CustGrps WHERE %1 = :ID AND \"GROUP\" = :G")
                            .arg(OwnerColumn(QStringLiteral("CustGrps"))),
                        {{kId, id}, {QStringLiteral("G"), group}})
        .isValid();
}

// The membership test runs inside the transaction, together with the change that depends on it.
// Each call flips the state, so two calls in a row leave the customer where it began.
void TdmContEdit::ToggleGroup(const QString &id, qint64 group)
{
    const QString owner = OwnerColumn(QStringLiteral("CustGrps"));
    db::Transaction tx(*con_);
    if (InGroup(id, group))
        con_->execute(QStringLiteral("DELETE FROM CustGrps WHERE %1 = :ID AND \"GROUP\" = :G").arg(owner),
                      {{kId, id}, {QStringLiteral("G"), group}});
    else
        con_->execute(QStringLiteral("INSERT INTO CustGrps (%1, \"GROUP\") VALUES (:ID, :G)").arg(owner),
                      {{kId, id}, {QStringLiteral("G"), group}});
    tx.commit();
}

void TdmContEdit::CheckReferences(const QString &id) const
{
    if (isCustomer_)
        runChecks(*con_, std::begin(kCustomerChecks), std::end(kCustomerChecks), KindWord(), id);
    else
        runChecks(*con_, std::begin(kProspectChecks), std::end(kProspectChecks), KindWord(), id);
}

// False means only that the user said no; a missing row or a remaining reference throws before
// anything is deleted.
bool TdmContEdit::DeleteCustomer(const QString &id, const std::function<void()> &afterYes)
{
    if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{KindWord()}, QVariantList{})))
        return false;
    // Runs before the transaction begins, so its work is not part of it. If it throws, nothing has
    // been deleted yet.
    if (afterYes)
        afterYes();
    db::Transaction tx(*con_);
    // The row is held before the checks, until the deletion commits: a
    // document saved for the customer at the same moment (which holds the row
    // too) either comes first and is counted below, or finds it gone.
    if (con_->execute(QStringLiteral("UPDATE %1 SET ID = ID WHERE ID = :ID").arg(NamesTable()), idParam(id)) != 1)
        throw EZarnException(6006, {KindWord()});
    CheckReferences(id);
    // Customers and prospects share one number counter, so a balance row of
    // this number is this row's whichever kind it is.
    con_->execute(QStringLiteral("DELETE FROM CustBal WHERE CUSTID = :ID"), idParam(id));
    // The customer may stand on either side of a relation, so both columns are matched.
    if (isCustomer_)
        con_->execute(QStringLiteral("DELETE FROM CustRelate WHERE CUSTID = :ID OR RELATED = :ID"), idParam(id));
    for (const char *table : kOwnedTables)
        con_->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(QLatin1String(table), OwnerColumn(QLatin1String(table))),
                      idParam(id));
    con_->execute(QStringLiteral("DELETE FROM %1 WHERE ID = :ID").arg(NamesTable()), idParam(id));
    tx.commit();
    return true;
}

// The table name goes into the SQL as text and has to come from code, not from input. The number
// of rows deleted is not looked at: a row already gone still gives true.
bool TdmContEdit::DeleteDetail(const QString &table, qint64 recNo, int kindWord)
{
    if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{kindWord}, QVariantList{})))
        return false;
    db::Transaction tx(*con_);
    con_->execute(QStringLiteral("DELETE FROM %1 WHERE zrecno = :R").arg(table), {{QStringLiteral("R"), recNo}});
    tx.commit();
    return true;
}

void TdmContEdit::ConvertProspect(const QString &id)
{
    if (isCustomer_)
        return;
    // Checked outside the try block, so that this refusal reaches the caller as it is and not
    // wrapped as a failed conversion.
    if (!con_->scalar(QStringLiteral("SELECT 1 FROM PROSPECT WHERE ID = :ID"), idParam(id)).isValid())
        throw EZarnException(6006, {28});
    try {
        // The clone keeps this transaction apart from whatever is open on con_.
        const db::ConnectionPtr conTran = con_->clone();
        db::Transaction tx(*conTran);
        const QString columns = QLatin1String(kConvertColumns);
        // The number is kept: prospect 812 becomes customer 812. The one column list is used for
        // both tables, so a name added to it must exist in each.
        conTran->execute(QStringLiteral("INSERT INTO Cust (%1) SELECT %1 FROM Prospect WHERE ID = :ID").arg(columns), idParam(id));
        const std::pair<const char *, const char *> moves[] = {
            {"Contact", "ID"},   {"ShipTo", "ID"},      {"CustLead", "ID"},    {"CustGrps", "Cust"},
            {"SampleIO", "ID"}, {"Booking", "CustID"}, {"BookingHist", "CustID"}, {"Pending", "CustID"},
        };
        // A Booking row with ProspectID 812 gets CustID 812 and an empty ProspectID. This has to
        // come before the prospect is deleted, while the rows can still be found by it.
        for (const auto &[table, column] : moves)
            conTran->execute(QStringLiteral("UPDATE %1 SET %2 = :ID, ProspectID = NULL WHERE ProspectID = :ID")
                                 .arg(QLatin1String(table), QLatin1String(column)),
                             idParam(id));
        conTran->execute(QStringLiteral("DELETE FROM Prospect WHERE ID = :ID"), idParam(id));
        // A customer needs a balance row: the aging dialog refuses one that has none.
        conTran->execute(QStringLiteral("INSERT INTO CustBal (CustID) VALUES (:ID)"), idParam(id));
        // Converted today, and so made a customer today.
        conTran->execute(QStringLiteral("UPDATE Cust SET Converted = :D, CreateDate = :M WHERE ID = :ID"),
                         {{QStringLiteral("D"), QDate::currentDate()}, {QStringLiteral("M"), QDate::currentDate()}, {kId, id}});
        tx.commit();
    } catch (...) {
        // The first error travels along as the nested exception, so its cause is not lost behind
        // the general text.
        throw EZarnException(QStringLiteral("Failed to convert Prospect."), std::current_exception());
    }
    // The writes went through the clone, so con_ is told separately, and only after the commit
    // succeeded.
    con_->noteChange();
}

} // namespace zarn::cm
