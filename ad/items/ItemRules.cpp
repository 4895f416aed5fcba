// Ledger writes: a renumbered item is renamed in every table that names items
// (ItemNumberColumns), the stock activity among them; a rename, not a posting.
#include "zarn/ad/ItemRules.h"

#include "zarn/ad/ItemDetDM.h"

#include "ItemText.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Transaction.h"
#include "zarn/schema/ItemNumberColumns.h"
#include "zarn/ui/Prompt.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace zarn::ad {

using db::Money;

namespace {

// Must equal the stored width of ITEM; itemExists, checkUnique and the numbering all build their
// keys with it.
constexpr int kItemWidth = 15;
const char kLevels[] = "ABCDE";

bool editing(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

QString text(const db::DataSet &ds, const char *field)
{
    return ds[s(field)].asString();
}

bool blank(const db::DataSet &ds, const char *field)
{
    return text(ds, field).trimmed().isEmpty();
}

bool flag(const db::DataSet &ds, const char *field)
{
    return ds[s(field)].asBoolean();
}

int itemType(const db::DataSet &ds)
{
    return ds[s("TYPE")].asInteger();
}

// What a role test asks of an account.
enum Role { RoleIncome, RoleCostOfSale, RoleInventory };

// One account column with the message number of its display name and the role its account should
// have. checkRequired uses the same name numbers, so a missing and a wrong account are called
// alike.
struct AccountField {
    const char *field;
    int name;
    Role role;
};
const AccountField kAccounts[] = {
    {"REVACCT", 119, RoleIncome},  {"REVACCTS", 496, RoleIncome},    {"COSACCT", 120, RoleCostOfSale},
    {"COSACCTS", 497, RoleCostOfSale}, {"INVACCT", 121, RoleInventory}, {"INVACCTS", 498, RoleInventory},
};

const char *roleWarning(Role role)
{
    switch (role) {
    case RoleIncome:
        return "This account is not an Income account.\rAre you sure you want to use it?";
    case RoleCostOfSale:
        return "This Account is not a Cost of Sale Account.\rAre you sure you want to use it?";
    case RoleInventory:
        break;
    }
    return "This account is not an Inventory account.\rAre you sure you want to use it?";
}

// The six price-level columns of one kind: "PRICE_A" ... "PRICE_E".
QString levelField(const char *kind, int level)
{
    return QLatin1String(kind) + QLatin1Char(kLevels[level]);
}

// "\rName," for each missing value, as message 6009 lists them, the last
// comma a full stop.
QString missingText(const QList<int> &names)
{
    QString list;
    for (int n : names)
        list += QLatin1Char('\r') + LoadZarnResString(n) + QLatin1Char(',');
    if (!list.isEmpty())
        list[list.size() - 1] = QLatin1Char('.');
    return list;
}

// The natural-account segment of an account code is what says whether it
// is there at all.
bool accountBlank(const db::DataSet &ds, const char *field)
{
    const QString code = text(ds, field);
    return code.trimmed().isEmpty() || AccountOfAccount(code).trimmed().isEmpty();
}

bool numberEmpty(const db::DataSet &ds, const QString &field)
{
    return ds[field].isNull();
}

// Zero is tested as exact Money, not as a float, so the smallest amount Money can hold counts as a
// cost.
bool numberEmptyOrZero(const db::DataSet &ds, const QString &field)
{
    return ds[field].isNull() || ds[field].asMoney() == Money();
}

} // namespace

TItemRules::TItemRules(TDMItemDet &dm)
    : dm_(dm)
{
    attach();
}

TItemRules::~TItemRules()
{
    db::Table &t = dm_.tblItem_;
    t.beforeEdit = t.beforePost = t.afterPost = t.beforeDelete = t.afterDelete = t.onNewRecord = t.afterScroll = {};
    // These handlers can hold a pointer to this object, so all four kinds are removed from every
    // field rather than keeping a second list of what attach() set.
    for (const auto &f : t.fields()) {
        f->onValidate = {};
        f->onChange = {};
        f->onSetText = {};
        f->onGetText = {};
    }
}

// Hangs the rules on the table. The set-text handlers turn typed input into stored form, the
// validate handlers refuse a value by throwing, and the change handlers react to one that was
// accepted, also when code sets the field.
void TItemRules::attach()
{
    db::Table &t = dm_.tblItem_;
    // Entry normalisation of the keys.
    for (const char *key : {"ITEM", "VENDOR", "ITEMMSTR"})
        t[s(key)].onSetText = [](db::Field &f, const QString &typed) {
            const QString v = ItemKeyEntry(typed, f.size());
            v.isEmpty() ? f.clear() : f.setAsString(v);
        };
    // The display drops the padding, while asString() still returns the padded key that queries
    // need.
    for (const char *key : {"ITEM", "ITEMMSTR"})
        t[s(key)].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    t[s("SORTKEY")].onSetText = [](db::Field &f, const QString &typed) {
        f.setAsString(typed.trimmed().toUpper());
    };
    t[s("SORTCOLOUR")].onSetText = [](db::Field &f, const QString &typed) { f.setAsString(ColourEntry(typed)); };
    t[s("UPCCODE")].onSetText = [](db::Field &f, const QString &typed) {
        const QString v = typed.trimmed().toUpper();
        v.isEmpty() ? f.clear() : f.setAsString(v);
    };

    // Numbers.
    QStringList levels;
    // Builds the fifteen level columns once; the entry rule, the test for negatives and the change
    // mark below share the list.
    for (int l = 0; l < 5; ++l)
        for (const char *kind : {"PRICE_", "COST_", "BUFFCOST_"})
            levels << levelField(kind, l);
    for (const QString &name : levels + QStringList{s("MIN"), s("MAX")}) {
        t[name].onSetText = [this](db::Field &f, const QString &typed) { numericEntry(f, typed); };
        t[name].onValidate = [](db::Field &f) {
            if (!f.isNull() && f.asMoney() < Money())
                throw EZarnException(6198);
        };
    }
    t[s("FACTOR")].onSetText = [this](db::Field &f, const QString &typed) { numericEntry(f, typed); };
    // Stricter than the rule for prices: zero is refused as well. Null passes.
    t[s("FACTOR")].onValidate = [](db::Field &f) {
        if (!f.isNull() && f.asMoney() <= Money())
            throw EZarnException(6198);
    };
    // A changed price or cost reaches the samples when the product is saved.
    for (const QString &name : levels + QStringList{s("PRICE")})
        t[name].onChange = [this](db::Field &) { pricesChanged_ = true; };

    // Keys that must be unique.
    t[s("ITEM")].onValidate = [this](db::Field &f) {
        // Off while numberItem is looking for a free number: its loop steps over taken ones
        // itself, and throwing here would end the search at the first.
        if (numberingItem_ || f.asString().trimmed().isEmpty())
            return;
        if (itemExists(f.asString()))
            throw EZarnException(6004, {123});
    };
    t[s("ITEMMSTR")].onValidate = [this](db::Field &f) { checkUnique(f, "ITEMMSTR", 159); };
    t[s("UPCCODE")].onValidate = [this](db::Field &f) { checkUnique(f, "UPCCODE", 495); };
    t[s("VENDOR")].onValidate = [this](db::Field &f) { checkVendor(f); };

    // Accounts.
    for (const char *acct : {"REVACCT", "INVACCT", "COSACCT"})
        t[s(acct)].onSetText = [this](db::Field &f, const QString &typed) { accountEntry(f, typed); };
    // The handlers outlive this loop, so each takes its own copy of the entry instead of a
    // reference to the loop variable.
    for (const AccountField &a : kAccounts)
        t[s(a.field)].onValidate = [this, a](db::Field &f) { checkAccount(f, a.name, a.role); };
    t[s("ENTITY")].onChange = [this](db::Field &f) { entityChanged(f); };

    // The spreadsheet price list and its discount.
    t[s("XLPRICELST")].onValidate = [](db::Field &f) {
        const QString path = f.asString().trimmed();
        if (path.isEmpty())
            return;
        if (!QFileInfo::exists(path))
            throw EZarnException(6081);
        if (path.size() < 4)
            throw EZarnException(6082);
        // Our workbook reader reads both the old and the new format.
        const QString upper = path.toUpper();
        if (!upper.endsWith(s(".XLS")) && !upper.endsWith(s(".XLSX")))
            throw EZarnException(6083);
    };
    t[s("XLDISCOUNT")].onSetText = [](db::Field &f, const QString &typed) {
        if (typed.trimmed().isEmpty())
            return f.clear();
        const std::optional<Money> m = Money::parse(typed.trimmed());
        if (!m)
            throw EZarnException(6012);
        f.setAsFloat(m->toDouble());
    };
    // An empty discount passes and both limits are allowed: 0 and 100 are accepted, 100.01 is not.
    // Scale turns 100 into Money's raw units.
    t[s("XLDISCOUNT")].onValidate = [](db::Field &f) {
        if (f.isNull())
            return;
        const Money m = Money::fromDouble(f.asFloat());
        if (m < Money())
            throw EZarnException(6013, {}, {QStringLiteral("0")});
        if (m > Money::fromRaw(100 * Money::Scale))
            throw EZarnException(6014, {}, {QStringLiteral("100")});
    };

    // The nine descriptive columns re-expand the template in force.
    for (int i = 0; i < kTemplateFieldCount; ++i) {
        const TTemplateField field = TTemplateField(i);
        t[QLatin1String(TemplateColumns(field).itemColumn)].onChange = [this, field](db::Field &f) {
            templateChanged(f, field);
        };
    }

    // Gives a new row a valid type before anything reads it; the makers then set their own.
    t.onNewRecord = [](db::DataSet &ds) { ds[s("TYPE")].setAsInteger(itProduct); };
    // The flag belongs to the item just left. Code that wants a refresh must set it after its last
    // cursor move.
    t.afterScroll = [this](db::DataSet &) { dm_.NeedTreeRefresh = false; };
    t.afterOpen = [this](db::DataSet &) { dm_.NeedTreeRefresh = false; };
    t.beforeEdit = [this](db::DataSet &ds) { beforeEdit(ds); };
    t.beforePost = [this](db::DataSet &ds) { beforePost(ds); };
    t.afterPost = [this](db::DataSet &ds) { afterPost(ds); };
    t.beforeDelete = [this](db::DataSet &ds) { beforeDelete(ds); };
    t.afterDelete = [this](db::DataSet &ds) { afterDelete(ds); };
}

// ---- field rules -----------------------------------------------------------

void TItemRules::numericEntry(db::Field &f, const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return f.clear();
    const std::optional<Money> m = Money::parse(t);
    if (!m)
        throw EZarnException(6097);
    if (f.type() == db::FieldType::Money)
        f.setAsMoney(*m);
    else
        f.setAsFloat(m->toDouble());
}

// Brings the number to its stored form first, so a typed "R12" finds the padded key.
bool TItemRules::itemExists(const QString &item)
{
    return dm_.Con()
               .scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), RightJustify(item.trimmed(), kItemWidth)}})
               .toInt() > 0;
}

// Blank values are not compared, so many items may leave the column empty. On a new row with no
// number yet there is no own item to exempt, so any row holding the value refuses it.
void TItemRules::checkUnique(db::Field &f, const char *column, int nameMessage)
{
    const QString value = f.asString().trimmed();
    if (value.isEmpty())
        return;
    // The item's own value passes; only another item holding it refuses.
    const QString own = RightJustify(text(f.dataSet(), "ITEM").trimmed(), kItemWidth);
    const int others = dm_.Con()
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE %1 = :V AND ITEM <> :I").arg(s(column)),
                                   {{s("V"), f.asString()}, {s("I"), own}})
                           .toInt();
    if (others > 0)
        throw EZarnException(6004, {nameMessage});
}

// An inactive vendor or one marked SERVICE is refused for every item; for labour the vendor must
// also be marked CONTRACTOR. The item's type has to be set before the vendor for that last test to
// apply.
void TItemRules::checkVendor(db::Field &f)
{
    if (f.asString().trimmed().isEmpty())
        return;
    const QVariantList v = dm_.Con().row(s("SELECT InActive, SERVICE, CONTRACTOR FROM VEND WHERE ID = :V"),
                                         {{s("V"), f.asString()}});
    if (v.isEmpty())
        throw EZarnException(6006, {29});
    if (v[0].toBool())
        throw EZarnException(6564);
    if (v[1].toBool())
        throw EZarnException(6110);
    if (IsLabour(itemType(f.dataSet())) && !v[2].toBool())
        throw EZarnException(6332, {29, 45});
}

void TItemRules::accountEntry(db::Field &f, const QString &typed)
{
    // Account masks leave their separators behind, so the entry counts as empty when all three
    // segments are blank, and is stored as null.
    if (EntityOfAccount(typed).trimmed().isEmpty() && CostCentreOfAccount(typed).trimmed().isEmpty() &&
        AccountOfAccount(typed).trimmed().isEmpty())
        return f.clear();
    const db::DataSet &ds = f.dataSet();
    const int t = itemType(ds);
    const QString entity = text(ds, "ENTITY").trimmed();
    // On a roll or sample the entity typed in the account gives way to the item's own, keeping
    // just the cost centre and account as typed.
    if ((t == itRollStock || t == itSample) && dm_.Sys().MultiAcct() && !entity.isEmpty()) {
        QString code;
        AssignAcctNo(code, entity, CostCentreOfAccount(typed), AccountOfAccount(typed));
        return f.setAsString(code);
    }
    f.setAsString(typed);
}

void TItemRules::checkAccount(db::Field &f, int nameMessage, int role)
{
    const QString code = f.asString();
    // Skipped while items are being made or an entity change rewrites the codes, as there is no
    // single entry then to question the user about. A code without a natural account passes here
    // too; checkRequired reports it at the save.
    if (dm_.Building || rewritingAccounts_ || AccountOfAccount(code).trimmed().isEmpty())
        return;
    // One read of the account answers all that is asked of it.
    const QVariantList a =
        dm_.Con().row(s("SELECT HEADER, \"Type\", InvAcct FROM ACCT WHERE ACCT = :A"), {{s("A"), code}});
    if (a.isEmpty())
        throw EZarnException(6006, {nameMessage});
    if (a[0].toBool())
        throw EZarnException(6062, {nameMessage});
    // The first tests refuse outright; a wrong account type further down is just questioned.
    if (role != RoleInventory && dm_.Sys().IsInventoryAccount(code))
        throw EZarnException(6540);
    QString label;
    if (dm_.Sys().IsControlAcct(code, {}, label))
        throw EZarnException(6202, {82}, {label});
    const QString type = a[1].toString().trimmed().toUpper();
    // An expense item's cost-of-sales column holds its expense account.
    const bool expense = IsExpenseItem(itemType(f.dataSet())) && f.name() == s("COSACCT");
    const bool suits = role == RoleIncome       ? type == s("IN")
                       : role == RoleCostOfSale ? type == s("CS") || (expense && type == s("EX"))
                                                : a[2].toBool();
    // Any answer but Yes refuses the value by SilentAbort, since the question has already told the
    // user why.
    if (!suits && ui::showMessage(ui::MessageKind::Warning, -1, QLatin1String(roleWarning(Role(role))),
                                  ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        throw db::SilentAbort();
}

// Replaces the entity segment in the three main accounts and keeps cost centre and natural
// account. Null accounts stay null, and a blank entity changes nothing.
void TItemRules::entityChanged(db::Field &f)
{
    const QString entity = f.asString().trimmed();
    if (entity.isEmpty())
        return;
    db::DataSet &ds = f.dataSet();
    // The accounts follow the entity; the stock-order accounts stay.
    rewritingAccounts_ = true;
    const auto done = qScopeGuard([this] { rewritingAccounts_ = false; });
    for (const char *acct : {"INVACCT", "REVACCT", "COSACCT"}) {
        db::Field &a = ds[s(acct)];
        if (a.isNull())
            continue;
        QString code;
        AssignAcctNo(code, entity, CostCentreOfAccount(a.asString()), AccountOfAccount(a.asString()));
        a.setAsString(code);
    }
}

// Does nothing during a cascade, while items are being made, or with no template set. Otherwise it
// rebuilds the columns that depend on the one just changed.
void TItemRules::templateChanged(db::Field &f, TTemplateField field)
{
    if (expanding_ || dm_.Building || dm_.TemplateID().trimmed().isEmpty())
        return;
    // The template is kept between changes and read again when another ID is set, or when the last
    // lookup found none.
    if (!template_ || templateOf_ != dm_.TemplateID()) {
        template_.reset();
        templateOf_ = dm_.TemplateID();
        const QString id = RightJustify(dm_.TemplateID().trimmed(), 6);
        if (dm_.tblItemTemplate_.findKey({id}))
            template_ = TItemTemplate::fromRow(dm_.tblItemTemplate_);
    }
    if (!template_)
        return;
    db::DataSet &ds = f.dataSet();
    TTemplateValues values;
    // All values are collected first because a mask may use any of the nine columns, not just the
    // one that changed.
    for (int i = 0; i < kTemplateFieldCount; ++i)
        values[size_t(i)] = ds[QLatin1String(TemplateColumns(TTemplateField(i)).itemColumn)].asString();
    // The cascade follows the chain itself: the columns it stores do not
    // start cascades of their own.
    expanding_ = true;
    const auto done = qScopeGuard([this] { expanding_ = false; });
    ExpandTemplate(*template_, field, values, [&ds, &values](TTemplateField target, const QString &value) {
        db::Field &column = ds[QLatin1String(TemplateColumns(target).itemColumn)];
        column.setAsString(value);
        // What the column holds (cut, trailing blanks gone) is what the
        // masks built from it read.
        values[target] = column.asString();
    });
}

// ---- save ------------------------------------------------------------------

void TItemRules::beforeEdit(db::DataSet &ds)
{
    if (dm_.setItemNumberEnabled)
        dm_.setItemNumberEnabled(false);
    Snapshot &sn = snapshot_;
    sn.desc = text(ds, "DESC");
    sn.sortKey = text(ds, "SORTKEY");
    sn.sortColour = text(ds, "SORTCOLOUR");
    sn.category = text(ds, "Category");
    sn.cls = text(ds, "CLASS");
    sn.subClass = text(ds, "SUBCLASS");
    sn.discontinued = flag(ds, "DISCONTD");
    sn.type = itemType(ds);
    const bool atZero = ds[s("ONHAND")].asFloat() == 0;
    sn.stockAtZero = (IsStock(sn.type) || IsStockItem(sn.type)) && atZero;
    sn.discontinuedAtZero = sn.discontinued && atZero;
    pricesChanged_ = false;
}

// Collects every missing value and reports them in one message. It also writes: COST and COST_A,
// and the BUFFCOST pair, are brought into line here before they are tested.
void TItemRules::checkRequired(db::DataSet &ds)
{
    const int t = itemType(ds);
    QList<int> missing;
    const auto need = [&](bool isMissing, int name) {
        if (isMissing)
            missing << name;
    };
    if (t == itExpenseItem)
        need(accountBlank(ds, "COSACCT"), 120);
    else
        need(accountBlank(ds, "REVACCT"), 119);
    if (t != itLabour && t != itNonInventory && t != itExpenseItem) {
        need(accountBlank(ds, "COSACCT"), 120);
        need(accountBlank(ds, "INVACCT"), 121);
    }
    if (IsInvProduct(t)) {
        need(accountBlank(ds, "REVACCTS"), 496);
        need(accountBlank(ds, "COSACCTS"), 497);
        need(accountBlank(ds, "INVACCTS"), 498);
    }
    const std::pair<const char *, int> always[] = {{"TAXABLE", 122}, {"TaxableBuy", 569}, {"Category", 518},
                                                   {"CLASS", 57},    {"SUBCLASS", 49},    {"SORTKEY", 125},
                                                   {"SORTCOLOUR", 124}};
    for (const auto &[field, name] : always)
        need(blank(ds, field), name);
    // What is skipped in these two tests is filled by beforePost afterwards: an expense item takes
    // its sales unit from the order unit, and labour, non-inventory items and short ends the other
    // way round.
    if (t != itExpenseItem)
        need(blank(ds, "UOFMSALES"), 206);
    if (t != itLabour && t != itNonInventory && t != itShortEnd)
        need(blank(ds, "UOFMORDERS"), 207);
    if (flag(ds, "REMINDER"))
        need(blank(ds, "REMINDER_T"), 455);
    const bool perEntity = dm_.Sys().MultiAcct();
    // With POPUP or USEXL set, zero and empty costs are let through in the tests that use this.
    const bool costsKeyed = !flag(ds, "POPUP") && !flag(ds, "USEXL");
    // Rolls and short ends are keyed by COST and pass it to level A; all other types are keyed by
    // level A and pass it to COST. Reversing the copy would overwrite the figure just entered.
    if (t == itRollStock || t == itShortEnd) {
        if (perEntity)
            need(blank(ds, "ENTITY"), 90);
        ds[s("COST_A")].setValue(ds[s("COST")].value());
        ds[s("BUFFCOST_A")].setValue(ds[s("BUFFCOST")].value());
        if (costsKeyed) {
            need(numberEmptyOrZero(ds, s("COST")), 128);
            need(numberEmptyOrZero(ds, s("BUFFCOST")), 129);
        }
    } else {
        ds[s("COST")].setValue(ds[s("COST_A")].value());
        ds[s("BUFFCOST")].setValue(ds[s("BUFFCOST_A")].value());
        if (costsKeyed) {
            need(numberEmptyOrZero(ds, s("COST_A")), 126);
            need(numberEmptyOrZero(ds, s("BUFFCOST_A")), 127);
        }
    }
    const int priceNames[] = {130, 190, 191, 192, 193};
    // Prices must be filled in but may be zero, unlike the costs.
    for (int l = 0; l < 5; ++l)
        need(numberEmpty(ds, levelField("PRICE_", l)), priceNames[l]);
    if (t == itProduct || t == itLabour || t == itNonInventory || t == itStockItem) {
        // One message per column, for empty and for zero alike.
        QList<std::pair<QString, int>> levels;
        // Level A was tested above, so this starts at B: COST_B is name 194 and COST_E 197,
        // BUFFCOST_B 198 and BUFFCOST_E 201.
        for (int l = 1; l < 5; ++l)
            levels.append({levelField("COST_", l), 193 + l});
        for (int l = 1; l < 5; ++l)
            levels.append({levelField("BUFFCOST_", l), 197 + l});
        for (const auto &[field, name] : levels)
            need(numberEmpty(ds, field), name);
        // Tests for zero just where the first pass found a value, so no column is listed twice.
        if (costsKeyed)
            for (const auto &[field, name] : levels)
                need(!numberEmpty(ds, field) && numberEmptyOrZero(ds, field), name);
    }
    need(blank(ds, "DESC_A"), 131);
    need(numberEmpty(ds, s("PRICE")), 132);
    if (flag(ds, "USEXL")) {
        need(blank(ds, "XLPRICELST"), 133);
        need(numberEmpty(ds, s("XLDISCOUNT")) && !flag(ds, "POPUP"), 134);
    }
    if (IsSample(t) && perEntity)
        need(blank(ds, "ENTITY"), 90);
    if (dm_.Sys().Sys()[s("CommMode")].asInteger() == 1 && flag(ds, "PAYCOMM"))
        need(ds[s("CommRate")].isNull(), 532);
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {missingText(missing)});
}

// Draws numbers until one is free. The prefix belongs to the number tested: a drawn 123 for a roll
// becomes R123, padded to 15 characters, and that is what itemExists looks up.
void TItemRules::numberItem(db::DataSet &ds)
{
    numberingItem_ = true;
    const auto done = qScopeGuard([this] { numberingItem_ = false; });
    const int t = itemType(ds);
    const bool subGroup = t == itRollStock || t == itSample || t == itShortEnd;
    const char *prefix = t == itRollStock || t == itStockItem ? "R" : t == itSample ? "Z" : t == itShortEnd ? "S" : "";
    TSysNumbers numbers(dm_.Sys());
    db::Field &item = ds[s("ITEM")];
    do {
        if (subGroup)
            numbers.SetNextSubGroupNumber(item);
        else
            numbers.SetNextItemNumber(item);
        if (*prefix)
            item.setAsString(RightJustify(QLatin1String(prefix) + item.asString().trimmed(), kItemWidth));
        else
            item.setAsString(RightJustify(item.asString().trimmed(), kItemWidth));
    } while (itemExists(item.asString()));
}

// The order matters: required values are tested on what the user entered, then columns the type
// does not use are cleared or filled, and the number is drawn after the other checks so that a
// refused save does not use one up.
void TItemRules::beforePost(db::DataSet &ds)
{
    if (!dm_.ChangingType)
        checkRequired(ds);
    const int t = itemType(ds);
    if (IsNonInvProduct(t)) {
        ds[s("INVACCT")].clear();
        ds[s("COSACCT")].clear();
    }
    if (IsExpenseItem(t)) {
        ds[s("REVACCT")].clear();
        ds[s("INVACCT")].clear();
    }
    // The stock-order accounts belong to inventory products; on other types any left from a copy
    // or an earlier type are removed here.
    if (!IsInvProduct(t))
        for (const char *acct : {"INVACCTS", "REVACCTS", "COSACCTS"})
            ds[s(acct)].clear();
    if (t == itLabour || t == itNonInventory || t == itShortEnd)
        ds[s("UOFMORDERS")].setValue(ds[s("UOFMSALES")].value());
    if (t == itExpenseItem)
        ds[s("UOFMSALES")].setValue(ds[s("UOFMORDERS")].value());
    // Empty counts as 0, so a minimum of 5 with no maximum is refused, while both empty passes.
    const double mn = ds[s("MIN")].isNull() ? 0 : ds[s("MIN")].asFloat();
    const double mx = ds[s("MAX")].isNull() ? 0 : ds[s("MAX")].asFloat();
    if (mx < mn)
        throw EZarnException(6244, {}, {QStringLiteral("Ordering Minimum"), QStringLiteral("Ordering Maximum")});
    // PRICE is the lowest price allowed. With PRICE 40 and PRICE_C 38 the save stops and names
    // level C; INVMARGIN or a spreadsheet price list turns the test off.
    if (!dm_.Sys().Sys()[s("INVMARGIN")].asBoolean() && !flag(ds, "USEXL")) {
        const Money minimum = ds[s("PRICE")].asMoney();
        for (int l = 0; l < 5; ++l)
            if (ds[levelField("PRICE_", l)].asMoney() < minimum)
                throw EZarnException(QStringLiteral("Price %1 is less than the Sales Minimum.").arg(QLatin1Char(kLevels[l])));
    }
    if (blank(ds, "ITEM"))
        numberItem(ds);
    // Noted now because the row is no longer in Insert state when afterPost runs.
    const bool inserting = ds.state() == db::DataSetState::Insert;
    if (inserting) {
        treeChanged_ = true;
        needDefaultFactor_ = t == itProduct || t == itStockItem;
    }
    insertedAtPost_ = inserting;
}

// Compares the saved row with the snapshot from beforeEdit. groupingChanged tells the caller that
// the rolls need the new grouping; the result also covers changes that concern the tree alone,
// such as DESC, the type, or stock falling from 3 to 0.
bool TItemRules::treeChangedSinceSnapshot(db::DataSet &ds, bool &groupingChanged) const
{
    const Snapshot &sn = snapshot_;
    const bool discontinued = flag(ds, "DISCONTD");
    const bool atZero = ds[s("ONHAND")].asFloat() == 0;
    const int t = itemType(ds);
    groupingChanged = text(ds, "SORTKEY") != sn.sortKey || text(ds, "SORTCOLOUR") != sn.sortColour ||
                      text(ds, "CLASS") != sn.cls || text(ds, "Category") != sn.category ||
                      text(ds, "SUBCLASS") != sn.subClass || (sn.discontinuedAtZero && !discontinued);
    return groupingChanged || t != sn.type || (!sn.stockAtZero && (IsStock(t) || IsStockItem(t)) && atZero) ||
           (!sn.discontinuedAtZero && discontinued && atZero) || text(ds, "DESC") != sn.desc;
}

void TItemRules::passOnGrouping(db::DataSet &ds)
{
    // The rolls carry their product's grouping; a failure here leaves them
    // as they were and the product saved.
    dm_.Con().executeIgnoringError(s("UPDATE ITEM SET SORTKEY = :K, SORTCOLOUR = :C, Category = :G, CLASS = :L, "
                                     "SUBCLASS = :S WHERE TYPE = 1 AND PARENTITEM = :I"),
                                   {{s("K"), text(ds, "SORTKEY")},
                                    {s("C"), text(ds, "SORTCOLOUR")},
                                    {s("G"), text(ds, "Category")},
                                    {s("L"), text(ds, "CLASS")},
                                    {s("S"), text(ds, "SUBCLASS")},
                                    {s("I"), text(ds, "ITEM")}});
}

// Writes all sixteen price and cost columns to the product's samples, nulls included. Each
// parameter bears its column's name, so the SET list and the values are built in one loop.
void TItemRules::passOnPrices(db::DataSet &ds)
{
    QStringList set{s("PRICE = :PRICE")};
    db::Params params{{s("PRICE"), ds[s("PRICE")].value()}, {s("I"), text(ds, "ITEM")}};
    for (const char *kind : {"PRICE_", "COST_", "BUFFCOST_"})
        for (int l = 0; l < 5; ++l) {
            const QString f = levelField(kind, l);
            set << f + s(" = :") + f;
            params.insert(f, ds[f].value());
        }
    // A failure does not undo the product's save. The text is kept for ShowAfterSave, which
    // reports it after the commit.
    QString error;
    if (!dm_.Con().executeIgnoringError(s("UPDATE ITEM SET ") + set.join(s(", ")) + s(" WHERE TYPE = 2 AND PARENTITEM = :I"),
                                        params, &error))
        pricesError_ = error;
}

// Runs inside the unit opened by inUnit, so an exception here also rolls back the row just
// written.
void TItemRules::afterPost(db::DataSet &ds)
{
    // Cleared on every way out, so a factor request meant for one new item cannot reach the next.
    const auto clearMarks = qScopeGuard([this] {
        dm_.CopyFactorsFromSource = false;
        needDefaultFactor_ = false;
    });
    if (needDefaultFactor_)
        dm_.AddDefaultItemFactor();
    applyPendingDiscontinue(ds);
    // In a bulk run the maker refreshes the tree and lists the items once at the end; leaving here
    // also keeps savedInfo_ empty, so no message appears for each item.
    if (dm_.BulkMaking)
        return;
    const int t = itemType(ds);
    if (!treeChanged_) {
        bool groupingChanged = false;
        treeChanged_ = treeChangedSinceSnapshot(ds, groupingChanged);
        // An insert does not get this far, as beforePost has already marked the tree changed; a
        // new product has no rolls to update.
        if (groupingChanged && IsInvProduct(t))
            passOnGrouping(ds);
    }
    if (pricesChanged_ && IsInvProduct(t))
        passOnPrices(ds);
    pricesChanged_ = false;
    if (treeChanged_)
        dm_.NeedTreeRefresh = true;
    treeChanged_ = false;
    if (insertedAtPost_)
        savedInfo_ = FormatZarnMessage(8449, {GetItemTypeName(t), text(ds, "ITEM").trimmed()});
}

// Just records the choice; it is carried out by the next save, in the same transaction as the item
// row.
void TItemRules::SetPendingDiscontinue(bool ticked, bool samples)
{
    pendingDiscontinue_ = PendingDiscontinue{ticked, samples};
}

void TItemRules::applyPendingDiscontinue(db::DataSet &ds)
{
    if (!pendingDiscontinue_)
        return;
    const PendingDiscontinue p = *pendingDiscontinue_;
    const db::Params item{{s("I"), text(ds, "ITEM")}, {s("D"), p.ticked}};
    db::Connection &con = dm_.Con();
    // Rolls with stock keep selling; only the empty ones follow the product.
    con.execute(s("UPDATE ITEM SET DISCONTD = :D WHERE PARENTITEM = :I AND TYPE = 1 AND COALESCE(ONHAND, 0) = 0"), item);
    // Happens when discontinuing; taking the tick away does not bring these rows back.
    if (p.ticked)
        con.execute(s("DELETE FROM INVTEMPD WHERE [DEFAULT] = :I"), {{s("I"), text(ds, "ITEM")}});
    if (p.samples) {
        // With INVSAMPLE on, samples are counted as stock, so ticking sets them to 0 and unticking
        // gives each its single piece back.
        if (dm_.Sys().Sys()[s("INVSAMPLE")].asBoolean())
            con.execute(s("UPDATE ITEM SET DISCONTD = :D, ONHAND = :Q WHERE PARENTITEM = :I AND TYPE = 2"),
                        {{s("I"), text(ds, "ITEM")}, {s("D"), p.ticked}, {s("Q"), p.ticked ? 0 : 1}});
        else
            con.execute(s("UPDATE ITEM SET DISCONTD = :D WHERE PARENTITEM = :I AND TYPE = 2"), item);
    }
}

// Runs the work as one transaction: everything it writes is kept or nothing is. Inside a
// transaction opened further out, owns() is false and the rollback is left to that outer owner;
// the exception is passed on in both cases.
void TItemRules::inUnit(const std::function<void()> &work)
{
    db::DataSet &ds = dm_.tblItem_;
    db::Connection &con = dm_.Con();
    // Taken before the work starts because the post ends the Edit state. It stays 0 for an insert,
    // where there is no earlier lock to release.
    const qint64 recNo = ds.state() == db::DataSetState::Edit ? ds.recordNumber() : 0;
    db::Transaction tx(con);
    try {
        work();
        tx.commit();
    } catch (...) {
        // The messages gathered so far describe writes that are being undone, so they must not be
        // shown by a later save.
        savedInfo_.clear();
        pricesError_.clear();
        if (tx.owns()) {
            tx.rollback();
            if (ds.state() == db::DataSetState::Browse) {
                // The row showed as written although nothing was: read it
                // again, and drop the lock release that the rollback undid.
                if (recNo > 0)
                    con.unlockRecord(s("ITEM"), recNo);
                ds.refresh();
            }
        }
        throw;
    }
}

// The save used by the screens and the makers alike. Messages are shown after the commit, so no
// transaction stays open while the user reads them.
void TItemRules::Post()
{
    savedInfo_.clear();
    pricesError_.clear();
    inUnit([this] { dm_.tblItem_.post(); });
    // Kept through a failed save, so that the next save still carries it.
    pendingDiscontinue_.reset();
    ShowAfterSave();
}

// Takes each text out as it shows it, so a second call does not repeat it.
void TItemRules::ShowAfterSave()
{
    if (!pricesError_.isEmpty())
        ui::showError(EZarnException(6078, {}, {std::exchange(pricesError_, QString())}));
    if (!savedInfo_.isEmpty())
        ui::showMessage(ui::MessageKind::Info, 8449, std::exchange(savedInfo_, QString()));
}

// ---- delete ----------------------------------------------------------------

void TItemRules::beforeDelete(db::DataSet &ds)
{
    const QString item = text(ds, "ITEM");
    db::Connection &con = dm_.Con();
    // Read again inside the deleting unit: what another program did since
    // the row was shown counts.
    const QVariantList row = con.row(s("SELECT ONHAND, TYPE, CANAPPRO FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
    // If the row can no longer be read, the values on screen stand in, here and for the type and
    // CANAPPRO below. A null on-hand reads as 0.
    const double onHand = row.isEmpty() ? ds[s("ONHAND")].asFloat() : row[0].toDouble();
    if (onHand != 0)
        throw EZarnException(6315);
    PleaseWait(FormatZarnMessage(5014, {LoadZarnResString(139)}));
    const auto done = qScopeGuard([] { PleaseWaitEnd(); });
    if (duringDeleteChecks)
        duringDeleteChecks();
    const auto used = [&](const char *sql) { return con.scalar(s(sql), {{s("I"), item}}).toInt() > 0; };
    QList<int> reasons;
    if (used("SELECT COUNT(*) FROM OEDet WHERE Item = :I"))
        reasons << 135;
    if (used("SELECT COUNT(*) FROM ITEM WHERE PARENTITEM = :I"))
        reasons << 138;
    if (used("SELECT COUNT(*) FROM IPDet WHERE ITEM = :I"))
        reasons << 136;
    const int type = row.isEmpty() ? itemType(ds) : row[1].toInt();
    const bool lent = row.isEmpty() ? flag(ds, "CANAPPRO") : row[2].toBool();
    // The search for samples not yet returned is made just for samples and for items that may go
    // out on approval.
    if ((IsSample(type) || lent) && used("SELECT COUNT(*) FROM SAMPLEIO WHERE DATERETURN IS NULL AND Item = :I"))
        reasons << 137;
    if (!reasons.isEmpty())
        throw EZarnException(6069, {139}, {missingText(reasons)});
    // What names only this item goes with it.
    con.execute(s("DELETE FROM ItemFactors WHERE Item = :I"), {{s("I"), item}});
    con.execute(s("DELETE FROM ItemDet WHERE Item = :I"), {{s("I"), item}});
}

// Called from within deleteRecord, so the tree is rebuilt before Delete() commits.
void TItemRules::afterDelete(db::DataSet &)
{
    if (dm_.rebuildTree)
        dm_.rebuildTree();
}

void TItemRules::Delete()
{
    inUnit([this] { dm_.tblItem_.deleteRecord(); });
}

// ---- renumbering -----------------------------------------------------------

void TItemRules::moveReferences(const QString &from, const QString &to)
{
    db::Connection &con = dm_.Con();
    bool first = true;
    for (const schema::ItemNumberColumn &c : schema::ItemNumberColumns()) {
        if (std::exchange(first, false))
            continue; // the item row itself, written through the cursor
        // Names from the list, which the schema test holds to the declarations.
        con.execute(QStringLiteral("UPDATE %1 SET [%2] = :N WHERE [%2] = :O").arg(QLatin1String(c.table), QLatin1String(c.column)),
                    {{s("N"), to}, {s("O"), from}});
    }
}

// Renames the item and all references to it in one transaction. The row is left in edit on
// success, when the user gives up, and normally after a failure; false means the number is
// unchanged.
bool TItemRules::ChangeItemNumber()
{
    db::Table &t = dm_.tblItem_;
    const int type = GetItemType(itemType(t));
    if (type == itNone) {
        ui::showError(EZarnException(6211, {396}));
        return false;
    }
    if (type == itKit) {
        ui::showError(EZarnException(6531, {387}));
        return false;
    }
    const auto closeProgress = qScopeGuard([] { PleaseWaitEnd(); });
    try {
        // Open edits are saved first, so that undoing a failed rename cannot lose them.
        if (editing(t))
            Post();
        t.edit();
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    const QString old = text(t, "ITEM");
    QString answer;
    // Goes round until the number is different and free, or the dialog returns false. The refused
    // answer is passed back in, so the dialog can offer it for correction.
    for (;;) {
        if (!dm_.Ask().newItemNo || !dm_.Ask().newItemNo(type, old, answer))
            return false;
        answer = RightJustify(answer.trimmed().toUpper(), kItemWidth);
        if (answer == RightJustify(old.trimmed(), kItemWidth)) {
            ui::showError(EZarnException(6532));
            continue;
        }
        if (itemExists(answer)) {
            ui::showError(EZarnException(6004, {123}));
            continue;
        }
        break;
    }
    try {
        savedInfo_.clear();
        pricesError_.clear();
        inUnit([&] {
            // Asked again inside the unit: another workstation may have
            // taken the number since the dialog said it was free.
            if (itemExists(answer))
                throw EZarnException(6004, {123});
            numberingItem_ = true;
            const auto done = qScopeGuard([this] { numberingItem_ = false; });
            t[s("ITEM")].setAsString(answer);
            // The snapshot holds no item number, so the comparison in afterPost would miss this
            // change; setting the mark beforehand forces the refresh.
            treeChanged_ = true;
            t.post();
            if (beforeReferencesMoved)
                beforeReferencesMoved();
            // After the post, so the new item row exists before other tables point to it. A
            // failure in any table rolls back the row as well.
            moveReferences(old, answer);
        });
        ShowAfterSave();
        t.edit();
        return true;
    } catch (const std::exception &e) {
        // If the post was refused, afterPost did not clear the mark, and the next save would
        // refresh the tree for nothing.
        treeChanged_ = false;
        const auto *z = dynamic_cast<const EZarnException *>(&e);
        const QString why = z ? z->message() : QString::fromUtf8(e.what());
        ui::showError(EZarnException(6533, {}, {why}));
        // Back in edit on the number it had.
        ui::runGuarded([&] {
            if (editing(t))
                t.cancel();
            t.edit();
        });
        return false;
    }
}

} // namespace zarn::ad
