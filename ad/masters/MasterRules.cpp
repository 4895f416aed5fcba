/*
 * Checks and saves customer and vendor rows, switches them between active and inactive, deletes
 * vendors and turns walk-in customers into full customers. Rows travel as maps whose keys match
 * column names in either case; the save functions test them, settle the ID and hand them to
 * writeRow, which builds the SQL from the schema registry. A rule that fails throws
 * EZarnException, so a write block left that way never reaches its commit. Changes to existing
 * rows in the toggle and delete paths first hold the row, then run their checks, then write. The
 * optional step callback is called between writes, inside the open transaction.
 */
#include "MasterText.h"
#include "zarn/ad/MasterRules.h"

#include "zarn/ad/SetupAccounts.h"
#include "zarn/base/BankAcctValidate.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ad {

using masters::s;

namespace {

const QString kId = QStringLiteral("ID");

db::Params idParam(const QString &id) { return {{kId, id}}; }

// The value of `name` in a row whose keys may come in any case.
QVariant field(const QVariantMap &row, const QString &name)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// Replaces the value under the key's existing spelling. Adding a second key that differs only in
// case would leave field() returning whichever one the map sorts first.
void setField(QVariantMap &row, const QString &name, const QVariant &value)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    row.insert(name, value);
}

QString text(const QVariantMap &row, const char *name) { return field(row, s(name)).toString(); }
bool flag(const QVariantMap &row, const char *name) { return field(row, s(name)).toBool(); }

// Null or absent gives a zero amount, which is what lets a SUM over no rows pass an isZero() test.
// Text that Money cannot parse falls back to the variant's own double value.
db::Money money(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    return db::Money::parse(v.toString()).value_or(db::Money::fromDouble(v.toDouble()));
}

// "\n<text>," for each missing field, the list closed by a full stop: 6009.
void raiseMissing(QString list)
{
    if (list.isEmpty())
        return;
    // Each entry ends in a comma, so overwriting the last character closes the list: "\nA,\nB,"
    // becomes "\nA,\nB.". Code that adds an entry by hand must end it with a comma too, or a
    // letter is lost here.
    list[list.size() - 1] = QLatin1Char('.');
    throw EZarnException(6009, {}, {list});
}

void addMissing(QString &list, const QString &what) { list += QLatin1Char('\n') + what + QLatin1Char(','); }

// A value as its column keeps it: a typed text of a numeric column becomes
// its number (empty: null), so that every backend is given the column's type.
QVariant asColumn(const db::FieldDef &f, const QVariant &v)
{
    // Only text is converted; numbers, dates, Money and nulls pass through as they are. So " 12 "
    // for an Integer column becomes 12, and a null stays a null of its own type.
    if (!v.isValid() || v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const QString t = v.toString().trimmed();
    using enum db::FieldType;
    switch (f.type) {
    case SmallInt:
    case Integer:
    case LargeInt:
        return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
    case Double:
        return t.isEmpty() ? QVariant() : QVariant(t.toDouble());
    case Money: {
        if (t.isEmpty())
            return {};
        const std::optional<db::Money> m = db::Money::parse(t);
        return m ? QVariant::fromValue(*m) : QVariant();
    }
    case Boolean:
        // "1" and "true" in any case count as true, and other non-empty text as false.
        return t.isEmpty() ? QVariant() : QVariant(t == s("1") || t.compare(s("true"), Qt::CaseInsensitive) == 0);
    default:
        return v;
    }
}

// Writes the row's declared columns of `table` (the others are ignored):
// an insert, or an update of the row of `id`. False when no row was updated.
bool writeRow(db::Connection &con, const QString &table, const QVariantMap &row, bool inserting, const QString &id)
{
    // `table` must be known to the registry, as the definition is used directly. Going by its
    // fields rather than by the row's keys is what keeps undeclared keys out of the SQL.
    const db::TableDef *def = db::SchemaRegistry::instance().find(table);
    QStringList cols, marks, sets;
    db::Params params;
    int n = 0;
    for (const db::FieldDef &f : def->fields) {
        const QVariant v = field(row, f.name);
        if (!v.isValid() && !row.contains(f.name))
            continue;
        bool present = false;
        for (auto it = row.begin(); it != row.end(); ++it)
            present = present || it.key().compare(f.name, Qt::CaseInsensitive) == 0;
        if (!present)
            continue;
        // Parameters are numbered P1, P2 and so on rather than named after columns, so a column
        // name never has to be a valid parameter name and KEYID below cannot clash with one.
        const QString p = QStringLiteral("P%1").arg(++n);
        cols << con.quoteIdent(f.name);
        marks << QLatin1Char(':') + p;
        sets << con.quoteIdent(f.name) + QStringLiteral(" = :") + p;
        params.insert(p, asColumn(f, v));
    }
    if (inserting)
        return con.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(s(", ")), marks.join(s(", "))),
                           params) == 1;
    // The row is found by `id`, while an ID in the row is also among the columns set. The save
    // functions put the same id in both places, so an update leaves the key as it was.
    params.insert(s("KEYID"), id);
    return con.execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = :KEYID").arg(table, sets.join(s(", "))), params) == 1;
}

// A net balance by type: the amounts of the `plus` types added, all others
// subtracted, to four decimals; the same as adding the totals per type.
db::Money netByType(db::Connection &con, const char *table, const char *owner, const char *plus, const QString &id)
{
    return money(con.scalar(QStringLiteral("SELECT SUM(CASE WHEN \"Type\" IN (%3) THEN AMT ELSE -AMT END) FROM %1 "
                                           "WHERE %2 = :ID")
                                .arg(QLatin1String(table), QLatin1String(owner), QLatin1String(plus)),
                            idParam(id)));
}

int count(db::Connection &con, const QString &sql, const QString &id) { return con.scalar(sql, idParam(id)).toInt(); }

void step(const MasterStep &st, const char *what)
{
    if (st)
        st(s(what));
}

// The row is held from here until the unit commits, so what the checks
// read cannot change under the write.
void holdRow(db::Connection &con, const QString &table, const QString &id, int kindWord)
{
    if (con.execute(QStringLiteral("UPDATE %1 SET ID = ID WHERE ID = :ID").arg(table), idParam(id)) != 1)
        throw EZarnException(6006, {kindWord});
}

QString nextFree(const db::ConnectionPtr &con, const SysCounter &counter, const QString &table)
{
    TSysNumbers numbers(con);
    // The counter may point at an ID that was typed in by hand earlier, so numbers are drawn until
    // one has no row in `table`. If 41 and 42 exist, both are passed over and 43 is returned.
    for (;;) {
        const QString id = NumberText(numbers.TakeSysNumber(QLatin1String(counter.field), counter.limit), 6);
        if (!con->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE ID = :ID").arg(table), idParam(id)).isValid())
            return id;
    }
}

// The please-wait box for the length of a scope.
struct WaitBox {
    explicit WaitBox(const QString &text) { PleaseWait(text); }
    ~WaitBox() { PleaseWaitEnd(); }
    WaitBox(const WaitBox &) = delete;
    WaitBox &operator=(const WaitBox &) = delete;
};

// Returns false when the user declines, with nothing changed, and true after the commit. `checks`
// refuses by throwing, which skips both the update and the commit. The question is asked before
// the transaction opens, so no row is held while the prompt waits for an answer.
bool toggleInactive(db::Connection &con, const QString &table, const QString &id, int kindWord, int askActive,
                    int askInactive, int waitText, const std::function<void()> &checks)
{
    const QVariantList r = con.row(QStringLiteral("SELECT InActive FROM %1 WHERE ID = :ID").arg(table), idParam(id));
    if (r.isEmpty())
        throw EZarnException(6006, {kindWord});
    const bool inactive = r.value(0).toBool();
    const int ask = inactive ? askActive : askInactive;
    if (!ui::confirm(ask, LoadZarnResString(ask)))
        return false;
    const WaitBox wait(LoadZarnResString(waitText));
    db::Transaction tx(con);
    holdRow(con, table, id, kindWord);
    // The flag is read again under the hold because it may have changed while the prompt was open.
    // The checks guard only the step from active to inactive; making a row active again needs
    // none.
    const bool now = con.scalar(QStringLiteral("SELECT InActive FROM %1 WHERE ID = :ID").arg(table), idParam(id)).toBool();
    if (!now)
        checks();
    con.execute(QStringLiteral("UPDATE %1 SET InActive = :V WHERE ID = :ID").arg(table), {{s("V"), !now}, {kId, id}});
    tx.commit();
    return true;
}

} // namespace

// IDs are kept as six characters, right-aligned and in upper case: "ab12" becomes "  AB12", and
// "abcdefgh" is cut to "ABCDEF". Blank input stays empty instead of becoming six spaces, because
// the save functions take an empty ID as the request to draw a number.
QString TypedMasterId(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    return t.isEmpty() ? QString() : t.rightJustified(6, QLatin1Char(' '), true);
}

// ---- customers ------------------------------------------------------------

void CheckNewCustomerId(db::Connection &con, const QString &id)
{
    if (!id.trimmed().isEmpty() && con.scalar(s("SELECT 1 FROM CUST WHERE ID = :ID"), idParam(id)).isValid())
        throw EZarnException(6004, {92});
}

QString NextFreeCustomerNumber(const db::ConnectionPtr &con) { return nextFree(con, counters::Customer, s("CUST")); }

// Returns the unfinished list, still ending in a comma, or an empty string when nothing is
// missing; raiseMissing turns it into the exception. The cash account counts as missing only while
// UseDiffCashAcct is set.
QString CustomerMissingFields(const QVariantMap &row, bool postCodeRequired)
{
    QString list;
    if (text(row, "COMPANY").trimmed().isEmpty())
        addMissing(list, LoadZarnResString(91));
    if (text(row, "TERMS").trimmed().isEmpty())
        addMissing(list, LoadZarnResString(67));
    if (flag(row, "UseDiffCashAcct") && text(row, "CashAcct").isEmpty())
        addMissing(list, LoadZarnResString(251));
    if (postCodeRequired && text(row, "ZIPCODE").trimmed().isEmpty())
        addMissing(list, LoadZarnResString(571));
    return list;
}

QVariantMap NewCustomerDefaults(db::Connection &con, const QString &entity)
{
    QVariantMap row;
    // More than one term may be marked as default; the order by zrecno makes the choice the same
    // each time. With none marked TERMS is left empty, and CustomerMissingFields will refuse the
    // row until one is filled in.
    const QVariant terms =
        con.scalar(s("SELECT \"DESC\" FROM TERMS WHERE \"DEFAULT\" = :T ORDER BY zrecno"), {{s("T"), true}});
    row.insert(s("TERMS"), terms.isValid() ? terms.toString() : QString());
    const auto sys = [&](const char *f) { return con.scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(f))).toBool(); };
    row.insert(s("BUSRES"), sys("DEFBUSRES"));
    row.insert(s("TAXINC"), sys("USEGST"));
    row.insert(s("LATE"), sys("DefaultLateCharge"));
    row.insert(s("PromptPay"), sys("DefaultPromptPay"));
    if (sys("MULTIACCT") && !entity.isEmpty())
        row.insert(s("ENTITY"), entity);
    return row;
}

// `row` is a copy, so the ID, dates and cleared fields set here do not reach the caller's map; the
// ID actually used comes back as the return value. On an update the ID is taken exactly as it
// stands, because it has to match the stored key.
QString SaveCustomer(const db::ConnectionPtr &con, QVariantMap row, bool inserting, bool postCodeRequired,
                     const MasterStep &st)
{
    raiseMissing(CustomerMissingFields(row, postCodeRequired));
    const cm::TdmContEdit rules(con, true);
    rules.CheckCity(text(row, "CITY"));
    rules.CheckState(text(row, "STATE"));
    rules.CheckZip(text(row, "ZIP"));
    QString id = inserting ? TypedMasterId(text(row, "ID")) : text(row, "ID");
    // The number is taken after the test of the required fields, so a
    // refused save takes none.
    if (inserting && id.isEmpty())
        id = NextFreeCustomerNumber(con);
    setField(row, kId, id);
    if (inserting)
        setField(row, s("CreateDate"), QDate::currentDate());
    // A cash account left over from before the option was switched off must not survive. The null
    // carries the QString type so that the variant is still valid: writeRow can skip an invalid
    // one, and the old account would then stay in the column.
    if (!flag(row, "UseDiffCashAcct"))
        setField(row, s("CashAcct"), QVariant(QMetaType::fromType<QString>()));
    db::Transaction tx(*con);
    if (inserting) {
        CheckNewCustomerId(*con, id);
        writeRow(*con, s("CUST"), row, true, id);
        step(st, "CUST");
        // A new customer gets its balance row in the same transaction, so neither row is stored
        // without the other.
        con->execute(s("INSERT INTO CustBal (CUSTID) VALUES (:ID)"), idParam(id));
        step(st, "CustBal");
    } else if (!writeRow(*con, s("CUST"), row, false, id))
        throw EZarnException(6006, {27});
    tx.commit();
    return id;
}

// Throws for the first obstacle found, in the order receivables, payables, unposted orders,
// samples still out. Net and open balances are both tested because one can hide the other: open
// items of 50 and -50 may net to zero yet still count as two. Rounding to two decimals lets a
// leftover such as 0.004 pass as settled.
void CheckCustomerCanBeInactive(db::Connection &con, const QString &id)
{
    if (!netByType(con, "AR", "ID", "'IN','DR','LC'", id)
             .isZero() ||
        count(con, s("SELECT COUNT(*) Qty FROM AR WHERE ID = :ID AND ROUND(Bal,2) <> 0"), id) != 0)
        throw EZarnException(6548);
    if (!netByType(con, "AP", "CustID", "'IN','DR'", id)
             .isZero() ||
        count(con, s("SELECT COUNT(*) Qty FROM AP WHERE CustID = :ID AND ROUND(Bal,2) <> 0"), id) != 0)
        throw EZarnException(6549);
    if (count(con, s("SELECT COUNT(*) Total FROM OE WHERE ID = :ID AND \"Type\" IN ('O','I','C') AND Posted = FALSE"),
              id) != 0)
        throw EZarnException(6550);
    if (count(con, s("SELECT COUNT(*) Total FROM SampleIO WHERE ID = :ID AND DateReturn IS NULL AND Lost = FALSE"), id) !=
        0)
        throw EZarnException(6551);
}

bool ToggleCustomerInactive(db::Connection &con, const QString &id)
{
    return toggleInactive(con, s("CUST"), id, 27, 8460, 8461, 8462, [&] { CheckCustomerCanBeInactive(con, id); });
}

// The variant without prompts: a missing row, one already inactive and one the checks refuse all
// give false, and true means the flag was changed here. Only EZarnException is taken as a refusal;
// other exceptions go on to the caller.
bool MakeInactiveWhenIdle(db::Connection &con, bool vendor, const QString &id)
{
    const QString table = vendor ? s("VEND") : s("CUST");
    db::Transaction tx(con);
    // Held first, so that what is read next stays so until the write.
    if (con.execute(QStringLiteral("UPDATE %1 SET ID = ID WHERE ID = :ID").arg(table), idParam(id)) != 1)
        return false;
    if (con.scalar(QStringLiteral("SELECT InActive FROM %1 WHERE ID = :ID").arg(table), idParam(id)).toBool())
        return false;
    try {
        if (vendor)
            CheckVendorCanBeInactive(con, id, VendorDocs::Both);
        else
            CheckCustomerCanBeInactive(con, id);
    } catch (const EZarnException &) {
        return false;
    }
    con.execute(QStringLiteral("UPDATE %1 SET InActive = TRUE WHERE ID = :ID").arg(table), idParam(id));
    tx.commit();
    return true;
}

// ---- vendors --------------------------------------------------------------

void CheckNewVendorId(db::Connection &con, const QString &id)
{
    if (!id.trimmed().isEmpty() && con.scalar(s("SELECT 1 FROM VEND WHERE ID = :ID"), idParam(id)).isValid())
        throw EZarnException(6004, {113});
}

QString NextFreeVendorNumber(const db::ConnectionPtr &con) { return nextFree(con, counters::Vendor, s("VEND")); }

QString VendorMissingFields(const QVariantMap &row, bool postCodeRequired, bool wageHourly)
{
    QString list;
    const bool contractor = flag(row, "CONTRACTOR");
    if (text(row, "COMPANY").trimmed().isEmpty())
        addMissing(list, LoadZarnResString(110));
    if (text(row, "DISCIPLINE").trimmed().isEmpty())
        addMissing(list, LoadZarnResString(111));
    if (contractor && text(row, "COST_CODE").trimmed().isEmpty())
        addMissing(list, LoadZarnResString(112));
    // Tested for null and not for blank text, so a stored zero or false counts as a choice made.
    // The entry brings its own line break and comma, in the form raiseMissing expects.
    if (contractor && field(row, s("LayerWOMode")).isNull())
        list += s("\nLayers WO Mode,");
    if (postCodeRequired && text(row, "ZIPCODE").trimmed().isEmpty())
        addMissing(list, LoadZarnResString(571));
    // The rate is demanded only of a wage contractor while `wageHourly` is on. An absent rate and
    // a rate of zero both come out of money() as zero, so either one is reported.
    if (contractor && flag(row, "WageContractor") && wageHourly && money(field(row, s("HourlyRate"))).isZero())
        list += s("\nHourly Rate,");
    return list;
}

// The discipline starts as the placeholder text 5037, which CheckDiscipline accepts for a supplier
// but refuses for a contractor, so turning the vendor into a contractor calls for a real one.
QVariantMap NewVendorDefaults()
{
    // White (red, green and blue 255) as a colour number.
    return {{s("COLOR"), double(0xFFFFFF)}, {s("DISCIPLINE"), LoadZarnResString(5037)}, {s("CONTRACTOR"), false},
            {s("WageContractor"), false}, {s("GenericContractor"), false}};
}

// Folds three flags into one index: 0 not a contractor, 1 contractor with neither further flag, 2
// wage, 3 generic. Generic is tested first and so wins if both are set, and without CONTRACTOR the
// other two are ignored.
int VendorTypeIndex(const QVariantMap &row)
{
    if (!flag(row, "CONTRACTOR"))
        return 0;
    if (flag(row, "GenericContractor"))
        return 3;
    return flag(row, "WageContractor") ? 2 : 1;
}

// The reverse of VendorTypeIndex for 0 to 3. Writing all three flags each time clears what the
// former type left behind: going from 2 to 3 sets WageContractor to false.
void SetVendorType(QVariantMap &row, int index)
{
    setField(row, s("CONTRACTOR"), index > 0);
    setField(row, s("WageContractor"), index == 2);
    setField(row, s("GenericContractor"), index == 3);
}

// Returns the code in the form that was checked, which may differ from what was typed, so it is
// the result that should be kept.
QString CheckVendorAccount(TdmSys &sys, db::Connection &con, const QString &typed)
{
    const QString code = TypedExtraAccount(typed);
    CheckExtraAccount(sys, con, code);
    return code;
}

// Blank gives an invalid variant, meaning no discount. Both ends of the range are allowed: 0 and
// 100 pass, while -1 and 100.5 are refused.
QVariant CheckPromptDiscount(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    const std::optional<db::Money> m = db::Money::parse(typed.trimmed());
    if (!m)
        throw EZarnException(6068, {115, 116});
    if (*m < db::Money())
        throw EZarnException(6013, {}, {0});
    if (*m > db::Money::fromDouble(100))
        throw EZarnException(6014, {}, {100});
    return m->toDouble();
}

// Blank means no value; zero, negatives and text that is not a whole number are refused. Too large
// a value is lowered without a message: 45 becomes 31 when it names a day of the month but stays
// 45 as a count of days, where 150 becomes 100.
QVariant CheckDueDays(const QString &typed, bool nthDay)
{
    if (typed.trimmed().isEmpty())
        return {};
    bool ok = false;
    const int days = typed.trimmed().toInt(&ok);
    if (!ok)
        throw EZarnException(6068, {115, 117});
    if (days <= 0)
        throw EZarnException(6013, {}, {0});
    return nthDay ? std::min(days, 31) : std::min(days, 100);
}

// Unlike the discount, zero is refused here, in line with VendorMissingFields, which reports a
// zero rate as missing.
QVariant CheckHourlyRate(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    const std::optional<db::Money> m = db::Money::parse(typed.trimmed());
    if (!m)
        throw EZarnException(6097);
    if (*m <= db::Money())
        throw EZarnException(6013, {}, {0});
    return QVariant::fromValue(*m);
}

void CheckEftAccount(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!TBankAcctValidator::ValidateText(text, QLatin1Char('-')))
        throw EZarnException(s("Account Number is not valid."));
}

// The placeholder is compared first because it need not exist in Discpl: a contractor may not keep
// it, and a supplier may without a lookup. Any other text must be a row of that table. An empty
// discipline passes here and is left to VendorMissingFields.
void CheckDiscipline(db::Connection &con, const QString &discipline, bool contractor)
{
    if (discipline.trimmed().isEmpty())
        return;
    const QString placeholder = LoadZarnResString(5037);
    if (contractor && discipline.trimmed().compare(placeholder, Qt::CaseInsensitive) == 0)
        throw EZarnException(6067, {5037});
    if (discipline.trimmed().compare(placeholder, Qt::CaseInsensitive) != 0 &&
        !con.scalar(s("SELECT 1 FROM Discpl WHERE DISCIPLINE = :D"), {{s("D"), discipline}}).isValid())
        throw EZarnException(6006, {111});
}

QString SaveVendor(const db::ConnectionPtr &con, QVariantMap row, bool inserting, bool postCodeRequired, bool wageHourly,
                   const MasterStep &st)
{
    QString id = inserting ? TypedMasterId(text(row, "ID")) : text(row, "ID");
    // The vendor's number is taken before the required fields are tested.
    if (inserting && id.isEmpty())
        id = NextFreeVendorNumber(con);
    setField(row, kId, id);
    raiseMissing(VendorMissingFields(row, postCodeRequired, wageHourly));
    const cm::TdmContEdit rules(con, true);
    rules.CheckCity(text(row, "CITY"));
    rules.CheckState(text(row, "STATE"));
    rules.CheckZip(text(row, "ZIP"));
    CheckEftAccount(text(row, "EFTACCT"));
    // With USEXDATE set the same limit applies as in CheckDueDays for a day of the month: 45 is
    // stored as 31. An unset day reads as 0 and is left alone.
    if (flag(row, "USEXDATE") && field(row, s("DEFAULTDAY")).toInt() > 31)
        setField(row, s("DEFAULTDAY"), 31);
    db::Transaction tx(*con);
    if (inserting) {
        CheckNewVendorId(*con, id);
        writeRow(*con, s("VEND"), row, true, id);
        step(st, "VEND");
    } else if (!writeRow(*con, s("VEND"), row, false, id))
        throw EZarnException(6006, {29});
    tx.commit();
    return id;
}

// Payables are tested for every vendor. `docs` then picks the rest: Contractor leaves out the IP
// test, Supplier leaves out the order lines, and Both runs the two of them.
void CheckVendorCanBeInactive(db::Connection &con, const QString &id, VendorDocs docs)
{
    if (!netByType(con, "AP", "ID", "'IN','DR'", id)
             .isZero() ||
        count(con, s("SELECT COUNT(*) Qty FROM AP WHERE ID = :ID AND ROUND(Bal,2) <> 0"), id) != 0)
        throw EZarnException(6561);
    if (docs != VendorDocs::Contractor &&
        count(con, s("SELECT COUNT(*) Qty FROM IP WHERE ID = :ID AND APDocket = FALSE AND Canceled = FALSE"), id) != 0)
        throw EZarnException(6563);
    if (docs != VendorDocs::Supplier &&
        count(con,
              s("SELECT COUNT(*) Qty FROM OEDet D INNER JOIN OE O ON D.Number = O.Number AND D.\"Type\" = O.\"Type\" "
                "WHERE D.ParentVend = :ID AND O.\"Type\" IN ('I','O','C') AND O.Posted = FALSE"),
              id) != 0)
        throw EZarnException(6562);
}

bool ToggleVendorInactive(db::Connection &con, const QString &id)
{
    return toggleInactive(con, s("VEND"), id, 29, 8468, 8469, 8470, [&] {
        // Read inside the callback, and so after the row is held: the contractor flag that picks
        // the checks cannot change before the update.
        const bool contractor = con.scalar(s("SELECT CONTRACTOR FROM VEND WHERE ID = :ID"), idParam(id)).toBool();
        CheckVendorCanBeInactive(con, id, contractor ? VendorDocs::Contractor : VendorDocs::Supplier);
    });
}

// False means the user declined. The reference check runs before the first delete, and the
// contacts go before the vendor they belong to. A vendor that no longer exists is caught by
// holdRow.
bool DeleteVendor(db::Connection &con, const QString &id, const MasterStep &st)
{
    if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{29}, QVariantList{})))
        return false;
    const WaitBox wait(FormatZarnMessage(5014, QList<int>{29}, QVariantList{}));
    db::Transaction tx(con);
    holdRow(con, s("VEND"), id, 29);
    cm::CheckVendorReferences(con, id);
    con.execute(s("DELETE FROM VendContacts WHERE ID = :ID"), idParam(id));
    step(st, "VendContacts");
    con.execute(s("DELETE FROM VEND WHERE ID = :ID"), idParam(id));
    tx.commit();
    return true;
}

// ---- walk-in customers ----------------------------------------------------

void ConvertWalkIn(db::Connection &con, const QString &id, const MasterStep &st)
{
    // The transaction lives inside the try block, so it has ended before the handler runs. Every
    // standard exception, including the 6006 and 6050 thrown below, reaches the caller as 6049
    // with the first message as its text and the original exception attached.
    try {
        db::Transaction tx(con);
        const QVariantList w = con.row(s("SELECT ID, COMPANY, ADDR1, ADDR2, CITY, STATE, ZIP, PHONE, TAXABLE, TAXID, "
                                         "\"FIRST\", \"LAST\" FROM PSCUST WHERE ID = :ID"),
                                       idParam(id));
        if (w.isEmpty())
            throw EZarnException(6006, {28});
        const QVariant terms =
            con.scalar(s("SELECT \"DESC\" FROM TERMS WHERE \"DEFAULT\" = :T ORDER BY zrecno"), {{s("T"), true}});
        if (!terms.isValid())
            throw EZarnException(6050, {67});
        // The new customer keeps the walk-in's ID. The values below are picked by position, so the
        // column order of the SELECT above and the w[] indexes must change together.
        con.execute(s("INSERT INTO CUST (ID, COMPANY, ADDR1, ADDR2, CITY, STATE, ZIP, PHONE, TAXABLE, TAXID, LATE, "
                      "FEDTAX, TERMS, ONACCOUNT, CREDITHOLD, PRICE_CODE, CreateDate) VALUES (:ID, :C, :A1, :A2, :CI, :ST, "
                      ":Z, :P, :TX, :TI, TRUE, FALSE, :TE, TRUE, FALSE, 'A', :MADE)"),
                    {{kId, w[0]},
                     {s("C"), w[1]},
                     {s("A1"), w[2]},
                     {s("A2"), w[3]},
                     {s("CI"), w[4]},
                     {s("ST"), w[5]},
                     {s("Z"), w[6]},
                     {s("P"), w[7]},
                     {s("TX"), w[8]},
                     {s("TI"), w[9]},
                     {s("TE"), terms},
                     {s("MADE"), QDate::currentDate()}});
        step(st, "CUST");
        // A contact is made only when there is a last name; a first name alone creates none. "Ann"
        // and "Lee" are joined as "Ann Lee", with the walk-in's phone number.
        if (!w[11].toString().isEmpty()) {
            con.execute(s("INSERT INTO CONTACT (ID, CONTACT, PHONE) VALUES (:ID, :N, :P)"),
                        {{kId, w[0]}, {s("N"), w[10].toString() + QLatin1Char(' ') + w[11].toString()}, {s("P"), w[7]}});
            step(st, "CONTACT");
        }
        con.execute(s("INSERT INTO CustBal (CUSTID) VALUES (:ID)"), idParam(id));
        step(st, "CustBal");
        // Exactly one row must go. If it is already gone, the throw stops the commit, so the
        // customer, contact and balance rows added above are not kept either.
        if (con.execute(s("DELETE FROM PSCUST WHERE ID = :ID"), idParam(id)) != 1)
            throw EZarnException(6006, {28});
        step(st, "PSCUST");
        tx.commit();
    } catch (const std::exception &e) {
        throw EZarnException(6049, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
}

} // namespace zarn::ad
