// The set-up members whose rows name ledger accounts: account presets, the
// bank accounts cheques are written on and the purchase-order extras.
#include "zarn/ad/SetupAccounts.h"
#include "zarn/ad/SetupDialogs.h"
#include "zarn/ad/SetupEditor.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ad {

namespace {

// Describes three set-up tables to a shared editor: account presets, bank accounts and
// purchase-order extras. AddAccountMembers appends one TSetupMember for each, holding its table,
// key, list columns, sort orders, searches and fields, plus a factory for its rules object. In
// opened the rules attach text and validation handlers to the fields of the editor's table, and
// check tests the whole row. The account tests and the numbering of new keys are left to free
// functions such as CheckPresetRow and NextBankNo, which throw EZarnException to refuse a value.
QString amS(const char *t) { return QLatin1String(t); }

// The lists below pass either a label number alone or label 0 with the wording itself, as in "Bank
// Branch :". A field that is not shown, such as INUSE, has neither.
TSetupField amField(const char *name, int label, const char *fixed = "", bool shown = true)
{
    return TSetupField{QLatin1String(name), label, QLatin1String(fixed), shown, false};
}

void accountMask(db::Field &f)
{
    // dmSys() can give null; the field then keeps the mask it had.
    if (TdmSys *dm = dmSys())
        f.editMask = dm->GetEditMask();
}

// Sets a field the user never types (a key the program gives).
void setGiven(db::Field &f, const QVariant &v)
{
    // The flag goes back to its earlier value, not simply to true, so a writable field stays
    // writable. ID and BANKNO are made read-only in opened, which is why new keys are set through
    // here.
    const bool ro = f.readOnly;
    f.readOnly = false;
    f.setValue(v);
    f.readOnly = ro;
}

// Each field named here gets the mask and the account test in TPresetRules::opened. A further
// account column also has to be added to the field list in AddAccountMembers and to
// CheckPresetRow.
const char *const kPresetAccounts[] = {"REVACCT", "COSACCT", "INVACCT", "REVACCTS", "COSACCTS", "INVACCTS"};

class TPresetRules : public TSetupRules {
public:
    void opened(TfrmSetupEditor &ed) override
    {
        db::Table &t = ed.table();
        t.fieldByName(amS("ID")).readOnly = true;
        db::Field &type = t.fieldByName(amS("TYPE"));
        // TYPE holds a number while the user sees words. Text that matches no kind is stored as
        // pkProducts.
        type.onGetText = [](const db::Field &f) { return PresetKindText(f.asInteger()); };
        type.onSetText = [](db::Field &f, const QString &text) { f.setValue(PresetKindOf(text.trimmed())); };
        for (const char *name : kPresetAccounts) {
            db::Field &f = t.fieldByName(QLatin1String(name));
            accountMask(f);
            // The handler outlives this call, so it captures a pointer to the editor's connection.
            // That connection must live as long as the field can still be validated.
            db::Connection *con = &ed.connection();
            f.onValidate = [con](db::Field &field) { CheckPresetAccount(*con, field.asString()); };
        }
    }
    void newRecord(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        // A new row starts as the kind for which CheckPresetRow demands all six accounts.
        ds.fieldByName(amS("TYPE")).setValue(int(pkProducts));
        setGiven(ds.fieldByName(amS("ID")), NextPresetId(ed.connection()));
    }
    void check(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        // An inserted row with a blank ID gets its number before CheckPresetRow runs, which would
        // otherwise report the ID as missing. On an edited row a blank ID is not replaced and is
        // refused.
        if (ds.state() == db::DataSetState::Insert && ds.fieldByName(amS("ID")).asString().trimmed().isEmpty())
            setGiven(ds.fieldByName(amS("ID")), NextPresetId(ed.connection()));
        CheckPresetRow(ds);
    }
    bool showDetails(TfrmSetupEditor &ed) override
    {
        TfrmEditAcctPreSetDetails form(ui::dialogOwner(), ed.table());
        ui::prompter().runModal(form);
        return true;
    }
};

// CSHACCT can hold one ledger account or, where accounts are split by entity, a code whose entity
// part is filled with E and stands for the same account in each entity.
class TBankRules : public TSetupRules {
public:
    void opened(TfrmSetupEditor &ed) override
    {
        db::Table &t = ed.table();
        t.fieldByName(amS("BANKNO")).readOnly = true;
        db::Field &cash = t.fieldByName(amS("CSHACCT"));
        accountMask(cash);
        // The field still holds its earlier value here. TypedCashAccount hands that value back
        // when the typed text has no account part, so blanking the field does not remove the
        // account.
        cash.onSetText = [](db::Field &f, const QString &typed) {
            if (TdmSys *dm = dmSys())
                f.setValue(TypedCashAccount(*dm, typed, f.asString()));
            else
                f.setValue(typed);
        };
        db::Connection *con = &ed.connection();
        cash.onValidate = [con](db::Field &f) {
            if (TdmSys *dm = dmSys())
                CheckCashAccount(*dm, *con, f.asString());
        };
    }
    void newRecord(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        // NextBankNo throws when no number up to 99 is left, so the new row fails here before its
        // flags are set.
        setGiven(ds.fieldByName(amS("BANKNO")), NextBankNo(ed.connection()));
        ds.fieldByName(amS("LASERCKS")).setValue(false);
        ds.fieldByName(amS("INUSE")).setValue(false);
    }
    void check(TfrmSetupEditor &, db::DataSet &ds) override
    {
        // Catches a row on which the cash account was never filled in. Only the account part
        // counts, so a code with just an entity and a cost centre is refused too.
        if (AccountOfAccount(ds.fieldByName(amS("CSHACCT")).asString()).trimmed().isEmpty()) {
            const QString missing = QStringLiteral("\r") + LoadZarnResString(82) + QLatin1Char('.');
            throw EZarnException(6009, {}, {missing});
        }
    }
    bool showDetails(TfrmSetupEditor &ed) override
    {
        TfrmEditChequeAcct form(ui::dialogOwner(), ed.table());
        ui::prompter().runModal(form);
        return true;
    }
};

// Typed text first passes a Typed function that brings it into stored form, and the result is
// tested by the matching Check function. Unlike the other two rules classes, this one gives new
// rows no key.
class TExtraRules : public TSetupRules {
public:
    void opened(TfrmSetupEditor &ed) override
    {
        db::Table &t = ed.table();
        db::Connection *con = &ed.connection();
        db::Field &acct = t.fieldByName(amS("Acct"));
        accountMask(acct);
        acct.onSetText = [](db::Field &f, const QString &typed) {
            const QString v = TypedExtraAccount(typed);
            // The field is cleared rather than left with bare mask separators, because
            // CheckExtraRow looks for an Acct that is an empty string and does not trim it.
            if (v.isEmpty())
                f.clear();
            else
                f.setValue(v);
        };
        acct.onValidate = [con](db::Field &f) {
            if (TdmSys *dm = dmSys())
                CheckExtraAccount(*dm, *con, f.asString());
        };
        db::Field &cost = t.fieldByName(amS("Cost"));
        if (TdmSys *dm = dmSys())
            cost.displayFormat = dm->GetPriceDisplayFormat();
        // Rounding comes before the test: a typed 0.004 becomes 0.00 and CheckExtraCost then
        // refuses it.
        cost.onSetText = [](db::Field &f, const QString &typed) { f.setValue(TypedExtraCost(typed)); };
        cost.onValidate = [](db::Field &f) { CheckExtraCost(f.value()); };
        db::Field &vend = t.fieldByName(amS("VendID"));
        vend.onSetText = [](db::Field &f, const QString &typed) {
            const QString v = TypedExtraVendor(typed);
            if (v.isEmpty())
                f.clear();
            else
                f.setValue(v);
        };
        vend.onValidate = [con](db::Field &f) { CheckExtraVendor(*con, f.asString()); };
    }
    void check(TfrmSetupEditor &, db::DataSet &ds) override { CheckExtraRow(ds); }
    bool showDetails(TfrmSetupEditor &ed) override
    {
        TfrmEditIPDetExtraMasterDetails form(ui::dialogOwner(), ed.table(), LoadZarnResString(578));
        ui::prompter().runModal(form);
        return true;
    }
};

} // namespace

// Entries already in the list stay; the three members are added after them.
void AddAccountMembers(std::vector<TSetupMember> &all)
{
    {
        TSetupMember m;
        m.form = "TfrmEditAcctPreSets";
        m.routine = "ShowEditAcctPreSets";
        m.kind = "EditAcctPreSets";
        m.table = "AcctPSet";
        m.index = "PK_ID";
        m.keyField = "ID";
        m.keyColumn = "A.ID";
        m.select = {"A.ID", "A.DESCRIPT"};
        m.from = "FROM ACCTPSET A";
        m.gridColumns = {"ID", "DESCRIPT"};
        // Each order pairs a label number with the SQL to sort by. The numbers are those of the
        // fields, so 3242 stands for DESCRIPT here, in the searches and in the field list.
        m.orders = {{3242, "UPPER(A.DESCRIPT)"}, {3241, "UPPER(A.ID)"}};
        m.finds = {{3242, "A.DESCRIPT"}, {3241, "A.ID"}};
        m.captionText = 509;
        m.itemText = 508;
        m.fields = {amField("ID", 3241),
                    amField("DESCRIPT", 3242),
                    amField("TYPE", 0, "Type :"),
                    amField("REVACCT", 119),
                    amField("COSACCT", 120),
                    amField("INVACCT", 121),
                    amField("REVACCTS", 0, "Revenue (S) :"),
                    amField("COSACCTS", 0, "Cost of Sale (S) :"),
                    amField("INVACCTS", 0, "Inventory (S) :")};
        // Index 0 is the key field, so the key has to stay first in the list above.
        m.fields[0].readOnly = true;
        // IDs come from NextPresetId, which already steps over those in use.
        m.duplicateCheck = false;
        // Each call makes a new rules object, so copies of the member share none.
        m.rules = [] { return std::make_unique<TPresetRules>(); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmViewAcctsDlg";
        m.routine = "OpenBankAccounts";
        m.kind = "ViewAcctsDlg";
        m.table = "BANKLIST";
        m.index = "PK_BANKNO";
        m.keyField = "BANKNO";
        m.keyColumn = "B.BANKNO";
        m.select = {"B.BANKNO", "B.CSHACCT", "B.BANKNAME", "B.CHECKNO"};
        m.from = "FROM BANKLIST B";
        m.gridColumns = {"BANKNO", "CSHACCT", "BANKNAME", "CHECKNO"};
        // NextBankNo pads the number to two characters, so a plain text sort puts 9 before 10.
        m.orders = {{3107, "B.BANKNO"}, {3109, "UPPER(B.BANKNAME)"}};
        m.finds = {{3109, "B.BANKNAME"}, {3108, "B.CSHACCT"}};
        m.fixedCaption = "Edit Bank Accounts";
        m.captionText = 218;
        m.itemText = 218;
        m.fields = {amField("BANKNO", 3107),
                    amField("CSHACCT", 3108),
                    amField("CHECKNO", 3110),
                    amField("LASERCKS", 0, "Laser Cheques"),
                    amField("BANKNAME", 3109),
                    amField("BANKBRANCH", 0, "Bank Branch :"),
                    amField("BANKADDR", 0, "Bank City/State/ZIP :"),
                    amField("BANKCODE", 0, "Routing Fraction :"),
                    amField("BANKENCD", 0, "MICR Codes :"),
                    amField("INUSE", 0, "", false)};
        m.fields[0].readOnly = true;
        m.duplicateCheck = false;
        m.wrapFailures = true;
        m.rules = [] { return std::make_unique<TBankRules>(); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditIPDetExtraMaster";
        m.routine = "ShowEditIPDetExtraMaster";
        m.kind = "EditIPDetExtraMaster";
        m.table = "IPDetExtraMaster";
        m.index = "PK_ID";
        m.keyField = "ID";
        m.keyColumn = "I.ID";
        m.select = {"I.ID", "I.Descript", "V.Company"};
        // The outer join keeps extras without a vendor in the list, with Company empty; an inner
        // join would drop them.
        m.from = "FROM IPDetExtraMaster I LEFT OUTER JOIN Vend V ON I.VendID = V.ID";
        m.gridColumns = {"ID", "Descript", "Company"};
        m.orders = {{3007, "UPPER(I.Descript)"}, {3119, "I.ID"}, {3069, "UPPER(V.Company)"}};
        m.finds = {{3007, "I.Descript"}, {3119, "I.ID", FindKind::WholeOrRefused}, {3069, "V.Company"}};
        m.numberedCaption = true;
        m.captionText = 579;
        m.itemText = 578;
        m.fields = {amField("ID", 3119), amField("Descript", 3007), amField("Cost", 3039), amField("Taxable", 3127),
                    amField("Acct", 3050), amField("VendID", 0, "Vendor :")};
        m.fields[0].readOnly = true;
        m.duplicateCheck = false;
        // The other two members have text keys padded with spaces, while this key is a number.
        m.numericKey = true;
        m.wrapFailures = true;
        m.rules = [] { return std::make_unique<TExtraRules>(); };
        all.push_back(m);
    }
}

} // namespace zarn::ad
