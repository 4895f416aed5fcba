// Making items (blank, copied, family, samples, rolls) and the type changes
// of an item, on the item data module.

#include "zarn/ad/ItemDetDM.h"

#include "ItemText.h"
#include "zarn/ad/ItemRules.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>

namespace zarn::ad {

namespace {

constexpr int kMadeWidth = 15;
const char kMadeLevels[] = "ABCDE";

// The index runs from 0 to 4 and is not checked: "PRICE_" with 2 gives PRICE_C, and 4 is the last
// level.
QString madeLevel(const char *kind, int l)
{
    return QLatin1String(kind) + QLatin1Char(kMadeLevels[l]);
}

// A column of nothing but blanks counts as empty, as null does, so padded key columns can be
// tested with this too.
bool madeBlank(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

void madeCopy(db::Table &to, const db::Table &from, const QString &name)
{
    to[name].setValue(from[name].value());
}

void madeCopies(db::Table &to, const db::Table &from, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        madeCopy(to, from, s(n));
}

// Copies five columns for each prefix: "COST_" stands for COST_A to COST_E. The column without a
// level letter, such as COST, is not among them and has to be copied separately.
void madeCopyLevels(db::Table &to, const db::Table &from, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        for (int l = 0; l < 5; ++l)
            madeCopy(to, from, madeLevel(k, l));
}

} // namespace

// The one shared instance is built on first use and handed out by reference, so the hooks set on
// it are the ones ChangeItemType calls. A hook left unset makes that type change return false.
TType5Conversions &Type5Conversions()
{
    static TType5Conversions conversions;
    return conversions;
}

// The stored numbers carry leading blanks, which are cut here for display. Two items R101 and R102
// come out as "R101," and "R102" on separate lines; an empty list gives an empty text.
QString ItemsMadeText(const QStringList &items)
{
    QStringList trimmed;
    for (const QString &i : items)
        trimmed << i.trimmed();
    return trimmed.join(s(",\r"));
}

// Works on whatever row tblItemLookup_ stands on, so the caller has to place that cursor first.
// Prices, costs, ENTITY and PARENTITEM are left to the callers, because these differ by the type
// being made.
void TDMItemDet::CopyFromLookupItem()
{
    db::Table &t = tblItem_;
    const db::Table &src = tblItemLookup_;
    // On a row that is not being inserted the copy would overwrite an existing item's own data, so
    // nothing is done there.
    if (t.state() != db::DataSetState::Insert)
        return;
    madeCopies(t, src, {"DESC", "TAXABLE", "TaxableBuy", "Category", "CLASS", "SUBCLASS", "UOFMSALES", "UOFMORDERS",
                        "FACTOR", "VENDOR", "DESC_A", "DESC_B", "DESC_C", "DESC_D", "DESC_E", "SUPPLYRFNO",
                        "SUPPLYLOT", "LOCALREFNO", "SORTKEY", "SORTCOLOUR", "PAYCOMM", "DEBIT"});
    // An empty source column must not wipe a value the new row already has; here null alone counts
    // as empty, while the next group also passes over columns holding just blanks.
    for (const char *f : {"REVACCT", "INVACCT", "COSACCT", "MIN", "MAX"})
        if (!src[s(f)].isNull())
            madeCopy(t, src, s(f));
    for (const char *f : {"REVACCTS", "INVACCTS", "COSACCTS", "TYPECODE1", "TYPECODE2", "TYPECODE3", "PARENTVEND",
                          "ALTVEND"})
        if (!madeBlank(src[s(f)]))
            madeCopy(t, src, s(f));
    // CommRate matters just when the item pays commission and CommMode is 1, the same condition
    // under which checkRequired insists on it.
    if (t[s("PAYCOMM")].asBoolean() && sys_.Sys()[s("CommMode")].asInteger() == 1)
        madeCopy(t, src, s("CommRate"));
}

// Fills just those names that are still blank, so DESC must be in place before this is called and
// names already set survive.
void TDMItemDet::applyNameRule()
{
    db::Table &t = tblItem_;
    const QString desc = t[s("DESC")].asString();
    for (const char *f : {"ALIASLDESC", "REALLDESC"})
        if (madeBlank(t[s(f)]))
            t[s(f)].setAsString(desc);
    for (const char *f : {"ALIASNAME", "REALNAME"})
        if (madeBlank(t[s(f)]))
            t[s(f)].setAsString(desc.left(15).trimmed().toUpper());
}

// Leaves the new row in Insert state for the user to fill in; nothing is saved here. An unknown
// type is ignored without a message. With generateNumber false ITEM stays blank, and beforePost
// gives it a number at the save.
void TDMItemDet::NewBlankItem(bool generateNumber, int itemType)
{
    if (GetItemType(itemType) == itNone)
        return;
    const bool wasBuilding = Building;
    Building = true; // the account checks wait for the user's values
    // The earlier value is put back rather than false, so a call made while Building is already on
    // does not switch it off for its caller.
    const auto restore = qScopeGuard([&] { Building = wasBuilding; });
    db::Table &t = tblItem_;
    t.append();
    if (generateNumber) {
        const bool subGroup = !(itemType == itProduct || itemType == itLabour || itemType == itNonInventory ||
                                itemType == itStockItem || itemType == itExpenseItem);
        const QString prefix = itemType == itRollStock || itemType == itStockItem ? s("R")
                               : itemType == itSample                             ? s("Z")
                               : itemType == itShortEnd                           ? s("S")
                                                                                  : QString();
        TSysNumbers numbers(sys_);
        db::Field &f = t[s("ITEM")];
        do {
            if (subGroup)
                numbers.SetNextSubGroupNumber(f);
            else
                numbers.SetNextItemNumber(f);
            f.setAsString(RightJustify(prefix + f.asString().trimmed(), kMadeWidth));
        } while (Con().scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), f.asString()}}).toInt() > 0);
    }
    t[s("TYPE")].setAsInteger(itemType);
    if (itemType == itSample)
        t[s("ONHAND")].setAsFloat(1);
    // checkRequired refuses a null price on every type but lets zero pass, so an expense item gets
    // its zeros here and the user need not key them.
    if (itemType == itExpenseItem) {
        t[s("PRICE")].setAsFloat(0);
        for (int l = 0; l < 5; ++l)
            t[madeLevel("PRICE_", l)].setAsFloat(0);
        t[s("FACTOR")].setAsFloat(1);
    }
    // With several entities the new row starts on the default one; should more than one be marked,
    // the lowest zrecno wins. The row has no accounts yet, so entityChanged finds nothing to
    // rewrite.
    if (sys_.MultiAcct()) {
        const QVariant e = Con().scalar(s("SELECT ENTITY FROM ENTITY WHERE OEDEFAULT = TRUE ORDER BY zrecno"));
        if (e.isValid() && !e.isNull())
            t[s("ENTITY")].setValue(e);
    }
}

// Copies an item into a new unsaved row of the given type. True means the row is waiting in Insert
// state; false means the source was blank or not found, the type unknown, or the copy failed, with
// no message to tell these apart.
bool TDMItemDet::NewItemFromExisting(const QString &sourceItem, int itemType, bool copyPrices)
{
    const QString source = ItemKeyEntry(sourceItem, kMadeWidth);
    if (source.isEmpty() || GetItemType(itemType) == itNone ||
        Con().scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), source}}).toInt() == 0)
        return false;
    const bool wasBuilding = Building;
    Building = true;
    const auto restore = qScopeGuard([&] { Building = wasBuilding; });
    db::Table &t = tblItem_;
    // The module has one item cursor, so a row still being edited is saved before the new one is
    // appended. This stands outside the try, so a refused save reaches the caller as an exception.
    if (t.state() == db::DataSetState::Edit || t.state() == db::DataSetState::Insert)
        Post();
    try {
        tblItemLookup_.refresh();
        if (!tblItemLookup_.findKey({source}))
            return false;
        const db::Table &src = tblItemLookup_;
        t.append();
        // The type goes in before the copy because checkVendor reads it: for labour the copied
        // VENDOR must be a contractor.
        t[s("TYPE")].setAsInteger(itemType);
        CopyFromLookupItem();
        // Comes after the accounts were copied: setting ENTITY makes entityChanged rewrite
        // REVACCT, INVACCT and COSACCT for that entity, which would have no effect while they were
        // still empty.
        if (!src[s("ENTITY")].isNull())
            madeCopy(t, src, s("ENTITY"));
        const int ty = itemType;
        if (copyPrices || ty == itRollStock || ty == itSample || ty == itNonInventory || ty == itKit)
            madeCopyLevels(t, src, {"COST_", "BUFFCOST_"});
        // A source with no parent has its cost in level A, while a roll is saved from COST:
        // checkRequired writes COST over COST_A for rolls. Taking COST from COST_A keeps the two
        // equal.
        if (ty == itRollStock && madeBlank(src[s("PARENTITEM")])) {
            t[s("COST")].setValue(src[s("COST_A")].value());
            t[s("BUFFCOST")].setValue(src[s("BUFFCOST_A")].value());
        } else if (copyPrices) {
            madeCopies(t, src, {"COST", "BUFFCOST"});
        }
        madeCopyLevels(t, src, {"DESC_"});
        if (copyPrices || ty == itRollStock || ty == itSample || ty == itExpenseItem) {
            madeCopyLevels(t, src, {"PRICE_"});
            madeCopy(t, src, s("PRICE"));
        }
        if (ty != itShortEnd)
            madeCopy(t, src, s("CANAPPRO"));
        if (ty != itRollStock && ty != itSample && ty != itStockItem && ty != itExpenseItem && ty != itShortEnd) {
            if (src[s("USEXL")].asBoolean()) {
                madeCopies(t, src, {"XLPRICELST", "XLDISCOUNT"});
                t[s("USEXL")].setAsBoolean(true);
            }
            madeCopy(t, src, s("POPUP"));
        }
        if (ty == itRollStock || ty == itSample || ty == itStockItem || ty == itShortEnd)
            applyNameRule();
        // Rolls and samples are tied to their source by PARENTITEM; passOnGrouping, passOnPrices
        // and applyPendingDiscontinue find them through it. Other types stand on their own.
        if (ty == itRollStock || ty == itSample)
            t[s("PARENTITEM")].setAsString(source);
        else
            t[s("PARENTITEM")].clear();
        madeCopy(t, src, s("SUBCOST"));
        if (ty != itRollStock && ty != itSample && ty != itExpenseItem && ty != itShortEnd)
            madeCopies(t, src, {"REMINDER", "REMINDER_T"});
        const int srcType = src[s("TYPE")].asInteger();
        // The marks outlive this call: they are meant for the save of the new row, and afterPost
        // clears CopyFactorsFromSource once that has happened.
        CopyFactorsFromSource = copyPrices && (srcType == itProduct || srcType == itStockItem);
        SourceItem = source;
        return true;
    } catch (...) {
        // A half-filled row must not stay in Insert state, where a later save could store it.
        if (t.state() == db::DataSetState::Insert)
            t.cancel();
        return false;
    }
}

// Frame for the bulk makers. Building turns off the account checks and the template cascade,
// BulkMaking the per-item messages and tree work in afterPost; the check of required columns still
// runs. Items are saved one by one, so a failure at the fourth leaves three in place, and the
// error lists them.
void TDMItemDet::runBuilder(int pleaseWaitName, const std::function<void()> &makeAll)
{
    Building = true;
    BulkMaking = true;
    ItemsMade.clear();
    const auto end = qScopeGuard([this] {
        PleaseWaitEnd();
        Building = false;
        BulkMaking = false;
        ItemsMade.clear();
    });
    PleaseWait(FormatZarnMessage(5180, {pleaseWaitName}, {}));
    try {
        makeAll();
    } catch (...) {
        // The row that failed is still open for entry; it is dropped before the error goes up,
        // while the rows saved earlier stay.
        if (tblItem_.state() == db::DataSetState::Insert || tblItem_.state() == db::DataSetState::Edit)
            tblItem_.cancel();
        if (ItemsMade.isEmpty())
            throw EZarnException(s("There was an Error making the Items.No Items were made."), std::current_exception());
        // The list is turned into text while the exception is being built, before the scope guard
        // empties ItemsMade.
        throw EZarnException(6080, {}, {ItemsMadeText(ItemsMade)}, std::current_exception());
    }
    // The guard closes the wait window too, but not until the function ends, which would leave it
    // up behind the message box.
    PleaseWaitEnd();
    ui::showMessage(ui::MessageKind::Info, 8071, FormatZarnMessage(8071, {ItemsMadeText(ItemsMade)}));
}

// Rereads the lookup table and places it on the source, so the copy that follows takes the
// source's current values. A missing source ends the whole run through runBuilder's error
// handling.
void TDMItemDet::standOnSource(const QString &item)
{
    tblItemLookup_.refresh();
    if (!tblItemLookup_.findKey({ItemKeyEntry(item, kMadeWidth)}))
        throw EZarnException(s("Source Item not found."));
}

// The number is read after the save because beforePost may have just assigned it. ItemsMade.last()
// is therefore the stored key of the item just written, and the callers rely on that.
void TDMItemDet::saveMade()
{
    rules_->Post();
    ItemsMade << tblItem_[s("ITEM")].asString();
}

// Makes one product per colour from a single source. The lookup is also placed once before the
// loop, so an unknown source is reported even when the colour list is empty.
void TDMItemDet::MakeFamily(const QString &sourceItem, const QList<TProdDetails> &colours)
{
    runBuilder(147, [&] {
        standOnSource(sourceItem);
        const db::Table &src = tblItemLookup_;
        db::Table &t = tblItem_;
        for (const TProdDetails &c : colours) {
            standOnSource(sourceItem);
            t.append();
            t[s("TYPE")].setAsInteger(itProduct);
            CopyFromLookupItem();
            madeCopyLevels(t, src, {"COST_", "BUFFCOST_", "PRICE_"});
            madeCopies(t, src, {"COST", "BUFFCOST", "PRICE", "CANAPPRO"});
            if (src[s("USEXL")].asBoolean()) {
                madeCopies(t, src, {"XLPRICELST", "XLDISCOUNT"});
                t[s("USEXL")].setAsBoolean(true);
            }
            madeCopies(t, src, {"POPUP", "SUBCOST", "REMINDER", "REMINDER_T"});
            // A blank number is left alone and filled by numberItem at the save. A given number
            // that is already taken is refused by the check on ITEM, which stops the run.
            if (!c.ItemNo.trimmed().isEmpty())
                t[s("ITEM")].setAsString(ItemKeyEntry(c.ItemNo, kMadeWidth));
            t[s("SORTCOLOUR")].setAsString(c.Colour.toUpper());
            t[s("REALNO")].setAsString(c.ColourNo);
            t[s("ALIASNO")].setAsString(c.ColourNo);
            // The texts are put together here when no template ID is set. With SORTKEY ROMA,
            // colour number 12 and colour red, the description becomes "Roma 12 - Red" and both
            // names "12"; without a number it is "Roma - Red" and the names take the sort key.
            if (TemplateID().trimmed().isEmpty()) {
                const QString family = MixedCase(t[s("SORTKEY")].asString().trimmed());
                const QString colour = MixedCase(c.Colour.trimmed());
                const QString no = c.ColourNo.trimmed();
                if (!no.isEmpty()) {
                    t[s("DESC")].setAsString(family + s(" ") + no + s(" - ") + colour);
                    t[s("REALNAME")].setAsString(no);
                    t[s("ALIASNAME")].setAsString(no);
                } else {
                    t[s("DESC")].setAsString(family + s(" - ") + colour);
                    t[s("REALNAME")].setValue(t[s("SORTKEY")].value());
                    t[s("ALIASNAME")].setValue(t[s("SORTKEY")].value());
                }
                t[s("REALLDESC")].setAsString(family);
                t[s("ALIASLDESC")].setAsString(family);
            }
            saveMade();
            // The factors are rows of their own keyed by item number, so they can be copied just
            // after the save has settled that number.
            CopyItemFactors(sourceItem, ItemsMade.last());
        }
    });
    // Set after the run, since moving the item cursor resets the flag through afterScroll.
    NeedTreeRefresh = true;
}

// Makes Copies samples of every source: three sources with two copies give six items, each saved
// before the next is started. The grouping comes from the run, overriding what was copied from the
// source.
void TDMItemDet::MakeSamples(const TSamplesRun &run)
{
    runBuilder(149, [&] {
        db::Table &t = tblItem_;
        const db::Table &src = tblItemLookup_;
        for (const QString &source : run.Sources) {
            for (int n = 0; n < run.Copies; ++n) {
                standOnSource(source);
                t.append();
                t[s("TYPE")].setAsInteger(itSample);
                CopyFromLookupItem();
                t[s("ONHAND")].setAsFloat(1);
                t[s("CANAPPRO")].setAsBoolean(true);
                t[s("Category")].setAsString(run.Category);
                t[s("CLASS")].setAsString(run.ItemClass);
                t[s("SUBCLASS")].setAsString(run.SubClass);
                // After CopyFromLookupItem on purpose, so that entityChanged finds the copied
                // accounts and rewrites them for the run's entity.
                if (sys_.MultiAcct() && !run.Entity.isEmpty())
                    t[s("ENTITY")].setAsString(run.Entity);
                madeCopyLevels(t, src, {"COST_", "BUFFCOST_", "PRICE_"});
                madeCopies(t, src, {"COST", "BUFFCOST", "PRICE"});
                applyNameRule();
                t[s("PARENTITEM")].setValue(src[s("ITEM")].value());
                madeCopy(t, src, s("SUBCOST"));
                saveMade();
            }
        }
    });
    NeedTreeRefresh = true;
}

void TDMItemDet::MakeRolls(const QString &sourceItem, const QString &entity, const QList<int> &locations, int count)
{
    const QString source = ItemKeyEntry(sourceItem, kMadeWidth);
    // Checked before the builder starts, so that a wrong number gives the plain message instead of
    // the one about a failed run.
    if (source.isEmpty() || Con().scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), source}}).toInt() == 0)
        throw EZarnException(6006, {139});
    runBuilder(148, [&] {
        db::Table &t = tblItem_;
        const db::Table &src = tblItemLookup_;
        for (int n = 0; n < count; ++n) {
            standOnSource(source);
            t.append();
            t[s("TYPE")].setAsInteger(itRollStock);
            CopyFromLookupItem();
            if (!entity.isEmpty() && sys_.MultiAcct())
                t[s("ENTITY")].setAsString(entity);
            t[s("COST_A")].setValue(src[s("COST_A")].value());
            t[s("BUFFCOST_A")].setValue(src[s("BUFFCOST_A")].value());
            // A roll keeps one cost. checkRequired copies COST back over COST_A for rolls, and
            // refuses an empty or zero COST unless POPUP or USEXL is set, so both columns are
            // filled from the source's level A.
            t[s("COST")].setValue(src[s("COST_A")].value());
            t[s("BUFFCOST")].setValue(src[s("BUFFCOST_A")].value());
            madeCopyLevels(t, src, {"PRICE_"});
            madeCopy(t, src, s("PRICE"));
            applyNameRule();
            t[s("PARENTITEM")].setAsString(source);
            madeCopy(t, src, s("SUBCOST"));
            // The hook receives the roll's position in the run, from 0 to count - 1, and can still
            // change the row before it is written.
            if (beforeRollSaved)
                beforeRollSaved(n);
            saveMade();
            // The location rows name the roll by its number, so they follow the save. With no
            // locations given none are written.
            if (sys_.MultiLoc())
                for (int loc : locations)
                    Con().execute(s("INSERT INTO ItemDet (Item, ItemLoc) VALUES (:I, :L)"),
                                  {{s("I"), ItemsMade.last()}, {s("L"), loc}});
        }
    });
    NeedTreeRefresh = true;
}

// ---- type changes ------------------------------------------------------------

namespace {

// A reason to refuse a type change: if the query finds a row for item :I, the message is thrown. "
// LIMIT 1" is appended to the text, so a query must end where that can follow.
struct TUsageCheck {
    const char *sql;
    int message;
};

// Lines on purchase orders that are neither closed nor cancelled. A null flag counts as false, so
// an order whose flags were not filled in still blocks the change.
const TUsageCheck kOpenPOs{"SELECT D.ITEM FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER WHERE D.ITEM = :I AND "
                           "((I.CLOSED = FALSE) OR (I.CLOSED IS NULL)) AND ((I.CANCELED = FALSE) OR (I.CANCELED IS NULL))",
                           6527};
// Differs from kOpenPOs in looking at APDocket instead of CLOSED: a closed order without a docket
// still blocks here.
const TUsageCheck kNoDocketPOs{"SELECT D.ITEM FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER WHERE D.ITEM = :I AND "
                               "((I.APDocket = FALSE) OR (I.APDocket IS NULL)) AND ((I.CANCELED = FALSE) OR (I.CANCELED IS "
                               "NULL))",
                               6527};
const TUsageCheck kTypedNoDocketPOs{"SELECT D.ITEM FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER WHERE "
                                    "COALESCE(I.\"TYPE\", '') <> '' AND D.ITEM = :I AND ((I.APDocket = FALSE) OR "
                                    "(I.APDocket IS NULL)) AND ((I.CANCELED = FALSE) OR (I.CANCELED IS NULL))",
                                    6527};
const TUsageCheck kChildren{"SELECT I.ITEM FROM ITEM I WHERE I.PARENTITEM = :I", 6529};
const TUsageCheck kDocLines{"SELECT D.ITEM FROM OEDET D WHERE D.ITEM = :I", 6572};
// Lines on unposted documents whose POSTATUS is R or Z; other unposted lines do not block, as
// becomeProduct takes their quantities into account.
const TUsageCheck kWaitingOnPO{"SELECT D.ITEM FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.\"TYPE\" = "
                               "O.\"TYPE\" WHERE ((O.POSTED = FALSE) OR (O.POSTED IS NULL)) AND (O.\"TYPE\" IN ('I', 'C', "
                               "'O')) AND D.POSTATUS IN ('R', 'Z') AND D.ITEM = :I",
                               6528};

} // namespace

// Sum of the shipped quantities on unposted documents of types I, C and O. With no such lines the
// sum is null, which reads as 0.
double TDMItemDet::UnpostedQuantity(const QString &item)
{
    return Con()
        .scalar(s("SELECT SUM(D.QTYSHIP) FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.\"TYPE\" = O.\"TYPE\" "
                  "WHERE ((O.POSTED = FALSE) OR (O.POSTED IS NULL)) AND (O.\"TYPE\" IN ('I', 'C', 'O')) AND D.ITEM = :I"),
                {{s("I"), item}})
        .toDouble();
}

// Asks first, then changes the open item. False means the user declined, the pair of types is not
// handled, or a type 5 conversion did not go through; a blocking use of the item is thrown
// instead. A successful change leaves the row in edit.
bool TDMItemDet::ChangeItemType(int newType)
{
    db::Table &t = tblItem_;
    const int from = t[s("TYPE")].asInteger();
    if (ui::showMessage(ui::MessageKind::Confirm, 8457,
                        FormatZarnMessage(8457, {GetItemTypeName(from), GetItemTypeName(newType)}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return false;
    // While this is on, beforePost skips checkRequired: the saves below happen before the user can
    // fill in the accounts the new type needs. The guard ends it on return, so the next ordinary
    // save checks everything again.
    ChangingType = true;
    const auto clear = qScopeGuard([this] { ChangingType = false; });
    const QString item = t[s("ITEM")].asString();
    const auto check = [&](std::initializer_list<TUsageCheck> checks) {
        for (const TUsageCheck &c : checks)
            if (!Con().row(s(c.sql) + s(" LIMIT 1"), {{s("I"), item}}).isEmpty())
                throw EZarnException(c.message);
    };
    const auto toEdit = [&] {
        if (t.state() == db::DataSetState::Browse)
            sys_.EditRecord(t);
    };
    // Stores the change at once and reopens the row, so the user goes on editing an item that
    // already has its new type.
    const auto saved = [&] {
        rules_->Post();
        sys_.EditRecord(t);
    };
    const auto clearCols = [&](std::initializer_list<const char *> cols) {
        for (const char *c : cols)
            t[s(c)].clear();
    };
    // Called after saved(), so that a refused save leaves the item with its factors.
    const auto dropFactors = [&] { Con().execute(s("DELETE FROM ItemFactors WHERE Item = :I"), {{s("I"), item}}); };
    // The item had no stock count before, so it starts at minus what unposted documents have
    // shipped: 4 units on such lines give an on-hand of -4.
    const auto becomeProduct = [&] {
        toEdit();
        t[s("TYPE")].setAsInteger(itProduct);
        t[s("ONHAND")].setAsFloat(-UnpostedQuantity(item));
        saved();
        AddDefaultItemFactor();
    };
    // The conversion works by item number outside this cursor. Pending edits are therefore posted
    // before it, and the row is read again after it so the cursor does not show old values.
    const auto type5 = [&](bool to) {
        if (t.state() != db::DataSetState::Browse)
            rules_->Post();
        const auto &conv = to ? Type5Conversions().ToType5 : Type5Conversions().FromType5;
        if (!conv || !conv(sys_, item.trimmed()))
            return false;
        t.refresh();
        sys_.EditRecord(t);
        return true;
    };
    bool changed = true;
    // Both types are packed into one number, old type in the tens: 43 is from 4 to 3, and 7 is
    // from 0 to 7. The checks run before toEdit, so a refusal leaves the row untouched.
    switch (from * 10 + newType) {
    case 3:
    case 4:
        check({kOpenPOs, kChildren});
        toEdit();
        t[s("TYPE")].setAsInteger(newType);
        t[s("ONHAND")].setAsFloat(0);
        clearCols({"INVACCT", "COSACCT", "REVACCTS", "INVACCTS", "COSACCTS", "UPCCODE"});
        saved();
        dropFactors();
        break;
    case 5:
        changed = type5(true);
        break;
    case 7:
        check({kDocLines, kNoDocketPOs, kChildren});
        toEdit();
        t[s("ONHAND")].setAsFloat(0);
        clearCols({"INVACCT", "REVACCT", "REVACCTS", "INVACCTS", "COSACCTS", "UPCCODE"});
        t[s("TYPE")].setAsInteger(itExpenseItem);
        saved();
        dropFactors();
        break;
    case 30:
        becomeProduct();
        break;
    // This change, like 37, 47, 43, 73 and 74, is just set in the open row. It takes effect with
    // the user's next save, which checks the required columns, and cancelling the edit undoes it.
    case 34:
        toEdit();
        t[s("TYPE")].setAsInteger(itNonInventory);
        break;
    case 37:
    case 47:
        // An item coming from labour is tested for document lines alone; one coming from type 4
        // must also have no purchase order waiting for its docket.
        check(from == itLabour ? std::initializer_list<TUsageCheck>{kDocLines}
                               : std::initializer_list<TUsageCheck>{kDocLines, kNoDocketPOs});
        toEdit();
        t[s("TYPE")].setAsInteger(itExpenseItem);
        t[s("REVACCT")].clear();
        break;
    case 40:
        check({kWaitingOnPO});
        becomeProduct();
        break;
    case 43:
        check({kOpenPOs});
        toEdit();
        t[s("TYPE")].setAsInteger(itLabour);
        break;
    case 50:
        changed = type5(false);
        break;
    case 70:
        check({kTypedNoDocketPOs});
        toEdit();
        t[s("TYPE")].setAsInteger(itProduct);
        t[s("COSACCT")].clear();
        saved();
        AddDefaultItemFactor();
        break;
    case 73:
    case 74:
        check({kTypedNoDocketPOs});
        toEdit();
        t[s("TYPE")].setAsInteger(newType);
        t[s("COSACCT")].clear();
        break;
    default:
        return false;
    }
    if (changed)
        NeedTreeRefresh = true;
    return changed;
}

} // namespace zarn::ad
