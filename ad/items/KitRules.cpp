// Ledger writes: a renumbered kit is renamed in every table that names items
// (ItemNumberColumns), the stock activity among them; a rename, not a posting.
#include "zarn/ad/KitRules.h"

#include "ItemText.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/ad/NewItemNo.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Transaction.h"
#include "zarn/schema/ItemNumberColumns.h"

#include <cmath>
#include <utility>

namespace zarn::ad {

namespace {

// Holds the rules for reading, checking, storing, renumbering and deleting kits, option lists,
// item presets, invoice templates and item description templates, and builds the queries behind
// their lists. Where rows hang on an owner, the store methods open a transaction and hold the
// owner's row before they check and write, so that two writers take turns. A refusal is raised as
// an EZarnException with a message number, before the commit is reached. Saving a kit or preset
// line also carries its item into the line's option list through keepOptions, which keeps the line
// and its default option in step.
bool blank(const QString &v)
{
    return v.trimmed().isEmpty();
}

// A number is never blank here, 0 included, because its text is "0". Callers that want to refuse a
// zero quantity have to test for it themselves.
bool blank(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// The 6009 list: each text on its own line followed by a comma, the last
// comma a full stop.
class Missing {
public:
    void add(int text) { addText(LoadZarnResString(text)); }
    void addText(const QString &text) { list_ += QLatin1Char('\r') + text + QLatin1Char(','); }
    // Does nothing while the list is empty, so callers can add under conditions and call this
    // once. Two texts A and B, gathered as "\rA,\rB,", are reported together as "\rA,\rB." in one
    // exception.
    void raiseAny() const
    {
        if (list_.isEmpty())
            return;
        QString l = list_;
        l.chop(1);
        l += QLatin1Char('.');
        throw EZarnException(6009, {}, {l});
    }

private:
    QString list_;
};

// The item columns that the line checks look at. found tells a number that does not exist from a
// row whose columns merely hold zeros and empty text.
struct ItemRow {
    bool found = false;
    int type = 0;
    bool discontinued = false, popup = false, usexl = false;
    QString desc, cls;
};

ItemRow readItem(db::Connection &con, const QString &item)
{
    // The values are taken by position below, so the column list and the indexes have to change
    // together.
    const QVariantList r =
        con.row(s("SELECT TYPE, DISCONTD, POPUP, USEXL, [DESC], CLASS FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
    ItemRow row;
    if (r.isEmpty())
        return row;
    row.found = true;
    row.type = r.value(0).toInt();
    row.discontinued = r.value(1).toBool();
    row.popup = r.value(2).toBool();
    row.usexl = r.value(3).toBool();
    row.desc = r.value(4).toString();
    row.cls = r.value(5).toString();
    return row;
}

// The name message of a type a line refuses.
int refusedTypeText(int type)
{
    // Labour, non-inventory and stock items have no case because all four allowed lists below
    // contain them, so they are never refused. A type dropped from one of those lists needs its
    // text added here.
    switch (GetItemType(type)) {
    case itProduct: return 142;
    case itRollStock: return 504;
    case itSample: return 144;
    case itKit: return 387;
    case itExpenseItem: return 567;
    case itShortEnd: return 576;
    default: return 0;
    }
}

// An unknown type is told apart from a known one that is not allowed, so the user sees which of
// the two it was.
void checkType(int type, const TItemTypes &allowed)
{
    if (GetItemType(type) == itNone)
        throw EZarnException(6211, {396});
    if (!allowed.contains(GetItemType(type)))
        throw EZarnException(6310, {139, refusedTypeText(type)});
}

// What may stand on a line and what may be offered as an option are kept apart: in both pairs the
// option list is the line list plus expense items.
const TItemTypes kKitLineTypes{itLabour, itNonInventory, itStockItem};
const TItemTypes kKitOptionTypes{itLabour, itNonInventory, itStockItem, itExpenseItem};
const TItemTypes kPresetLineTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit};
const TItemTypes kPresetOptionTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit, itExpenseItem};

// The test shared by the line, option and template checks: the item has to exist and must not be
// discontinued. The row is returned so that callers can go on to type and flags without a second
// read.
ItemRow checkExisting(db::Connection &con, const QString &item)
{
    const ItemRow row = readItem(con, item);
    if (!row.found)
        throw EZarnException(6006, {139});
    if (row.discontinued)
        throw EZarnException(6356, {139});
    return row;
}

// Upper-cased because the list queries compare it with UPPER(...) of the column; without that, a
// search typed in lower case would miss.
db::LikePattern findPattern(const QString &find)
{
    return db::LikePattern::Contains(find.trimmed().toUpper());
}

// Has to be applied last, after any filter has been appended, since ORDER BY closes the statement.
// The query must select a column under the name SORTFLD.
TListQuery ordered(TListQuery q, bool descending)
{
    q.sql += descending ? s(" ORDER BY SORTFLD DESC") : s(" ORDER BY SORTFLD");
    return q;
}

// Writes the row to itself inside the caller's unit, so that writers of one
// owner's rows take turns; false when the row is gone.
bool hold(db::Connection &con, const char *sql, const QVariant &key)
{
    return con.execute(QLatin1String(sql), {{s("K"), key}}) > 0;
}

// Names the option table with its key column, and the line table that key points to, so that one
// set of functions serves kits and presets. These names are put straight into SQL text and must
// stay constants.
struct OptionTable {
    const char *table;
    const char *key;
    const char *lines;
    const char *lineKey;
};

const OptionTable &optionTable(TOptionList list)
{
    // KitID in KitDetails holds the ID of a line in KITS, not the number of the kit.
    static const OptionTable kit{"KitDetails", "KitID", "KITS", "ID"};
    static const OptionTable preset{"PresetOptions", "LineID", "PresetDetails", "LineID"};
    return list == TOptionList::Kit ? kit : preset;
}

// The line's item made its one default option, an earlier default kept as
// an ordinary one; or, when the line does not pick its item, no options.
void keepOptions(db::Connection &con, TOptionList list, qint64 lineId, bool pickItem, const QString &item)
{
    const OptionTable &o = optionTable(list);
    const db::Params key{{s("L"), lineId}};
    if (!pickItem) {
        con.execute(s("DELETE FROM %1 WHERE %2 = :L").arg(QLatin1String(o.table), QLatin1String(o.key)), key);
        return;
    }
    // All marks are cleared before one is set, which is what keeps a line to a single default.
    // With A as default and B ordinary, a change of the line's item to B turns A ordinary and
    // marks B.
    con.execute(s("UPDATE %1 SET [Default] = :F WHERE %2 = :L").arg(QLatin1String(o.table), QLatin1String(o.key)),
                {{s("L"), lineId}, {s("F"), false}});
    // A line that leaves its item open has an empty default option.
    const db::Params row{{s("L"), lineId}, {s("I"), item.isNull() ? QString(s("")) : item}, {s("T"), true}};
    // Updating first avoids a duplicate when the item is already among the options. Only when no
    // row matched is the item inserted, already marked as default.
    if (con.execute(s("UPDATE %1 SET [Default] = :T WHERE %2 = :L AND Item = :I").arg(QLatin1String(o.table), QLatin1String(o.key)),
                    row) == 0)
        con.execute(s("INSERT INTO %1 (%2, Item, [Default]) VALUES (:L, :I, :T)").arg(QLatin1String(o.table), QLatin1String(o.key)),
                    row);
}

// Finds the first free whole number above the lowest key in use, filling gaps on the way: keys 3,
// 4 and 6 give 5. An empty table gives 1. Nothing is reserved, so the number is taken only once
// the caller has inserted it.
double nextKey(db::Connection &con, const char *table, const char *column)
{
    const QVariant low = con.scalar(s("SELECT MIN([%1]) FROM %2").arg(QLatin1String(column), QLatin1String(table)));
    if (low.isNull())
        return 1;
    // The floor brings a fractional lowest key back to whole numbers, so 2.5 starts the search at
    // 3.
    double n = std::floor(low.toDouble()) + 1;
    while (con.scalar(s("SELECT COUNT(*) FROM %1 WHERE [%2] = :N").arg(QLatin1String(table), QLatin1String(column)),
                      {{s("N"), n}})
               .toInt() > 0)
        n += 1;
    return n;
}

} // namespace

// ---- kits ------------------------------------------------------------------

TKit ReadKit(db::Connection &con, const QString &item)
{
    // The type is part of the condition, so the number of an item that is not a kit is refused
    // just like one that does not exist. The fields below are read by position in this column
    // order.
    const QVariantList r = con.row(s("SELECT ITEM, [DESC], VENDOR, UPCCODE, UOFMSALES, DISCONTD, Category, CLASS, "
                                     "SUBCLASS, SORTKEY, SORTCOLOUR FROM ITEM WHERE ITEM = :I AND TYPE = :T"),
                                   {{s("I"), item}, {s("T"), int(itKit)}});
    if (r.isEmpty())
        throw EZarnException(6006, {387});
    TKit k;
    k.item = r.value(0).toString();
    k.desc = r.value(1).toString();
    k.vendor = r.value(2).toString();
    k.upc = r.value(3).toString();
    k.uofmSales = r.value(4).toString();
    k.discontinued = r.value(5).toBool();
    k.category = r.value(6).toString();
    k.cls = r.value(7).toString();
    k.subClass = r.value(8).toString();
    k.family = r.value(9).toString();
    k.colour = r.value(10).toString();
    return k;
}

// A blank number passes, because StoreKit then generates one.
void CheckNewKitNumber(db::Connection &con, const QString &item)
{
    if (!blank(item) && con.scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), item}}).toInt() > 0)
        throw EZarnException(6004, {139});
}

void CheckKitVendor(db::Connection &con, const QString &vendor)
{
    if (blank(vendor))
        return;
    const QVariantList v = con.row(s("SELECT InActive, SERVICE FROM VEND WHERE ID = :V"), {{s("V"), vendor}});
    if (v.isEmpty())
        throw EZarnException(6006, {29});
    // Service is tested before inactive, so a vendor that is both gets message 6110.
    if (v.value(1).toBool())
        throw EZarnException(6110);
    if (v.value(0).toBool())
        throw EZarnException(6564);
}

// Saves a kit as a new or existing ITEM row and returns its number. Empty fields are reported
// together before the database is touched; the vendor check, the number, the row and the change to
// the components then share one transaction.
QString StoreKit(TdmSys &sys, TKit &kit, bool inserting, bool passDiscontinued)
{
    Missing missing;
    if (blank(kit.desc))
        missing.add(177);
    if (blank(kit.uofmSales))
        missing.add(206);
    if (blank(kit.category))
        missing.add(518);
    if (blank(kit.cls))
        missing.add(57);
    if (blank(kit.subClass))
        missing.add(49);
    if (blank(kit.family))
        missing.add(125);
    if (blank(kit.colour))
        missing.add(124);
    if (blank(kit.vendor))
        missing.add(29);
    missing.raiseAny();
    db::Connection &con = *sys.MainCon();
    db::Transaction unit(con);
    CheckKitVendor(con, kit.vendor);
    QString number = kit.item;
    if (inserting) {
        // The number is asked for only after the missing fields and the vendor have been checked,
        // so a kit refused for those does not ask for one.
        if (blank(number)) {
            TSysNumbers numbers(sys.MainCon());
            number = AutogenItemNumber(itKit, numbers);
        } else {
            CheckNewKitNumber(con, number);
        }
    }
    // An empty UPC is stored as null and not as empty text; the other texts have been checked as
    // filled in above.
    db::Params p{{s("I"), number},
                 {s("D"), kit.desc},
                 {s("V"), kit.vendor},
                 {s("U"), blank(kit.upc) ? QVariant() : QVariant(kit.upc)},
                 {s("S"), kit.uofmSales},
                 {s("X"), kit.discontinued},
                 {s("CA"), kit.category},
                 {s("C"), kit.cls},
                 {s("SC"), kit.subClass},
                 {s("K"), kit.family},
                 {s("CO"), kit.colour}};
    if (inserting) {
        // These values belong to a new row only. The update leaves tax codes, cost, price and the
        // two flags as they are, so saving a kit again does not reset them.
        const QString tax = sys.DefaultGSTCode();
        p.insert(s("T"), int(itKit));
        p.insert(s("TX"), tax);
        p.insert(s("Y"), true);
        p.insert(s("N"), false);
        p.insert(s("Z"), 0.0);
        con.execute(s("INSERT INTO ITEM (ITEM, [DESC], VENDOR, UPCCODE, UOFMSALES, UOFMORDERS, DISCONTD, Category, "
                      "CLASS, SUBCLASS, SORTKEY, SORTCOLOUR, TYPE, DEBIT, PAYCOMM, TAXABLE, TaxableBuy, COST, PRICE) "
                      "VALUES (:I, :D, :V, :U, :S, :S, :X, :CA, :C, :SC, :K, :CO, :T, :Y, :N, :TX, :TX, :Z, :Z)"),
                    p);
    } else if (con.execute(s("UPDATE ITEM SET [DESC] = :D, VENDOR = :V, UPCCODE = :U, UOFMSALES = :S, UOFMORDERS = :S, "
                             "DISCONTD = :X, Category = :CA, CLASS = :C, SUBCLASS = :SC, SORTKEY = :K, SORTCOLOUR = :CO "
                             "WHERE ITEM = :I AND TYPE = 6"),
                           p) == 0) {
        throw EZarnException(6006, {387});
    }
    // Writes the kit's own flag to the items on its lines, in either direction: storing a kit that
    // is not discontinued clears the flag on them too.
    if (passDiscontinued)
        con.execute(s("UPDATE ITEM SET DISCONTD = :X WHERE ITEM IN (SELECT ITEM FROM KITS WHERE KITNO = :I)"),
                    {{s("X"), kit.discontinued}, {s("I"), number}});
    unit.commit();
    // Set after the commit, so a failed save leaves the caller's kit without a number it does not
    // own.
    kit.item = number;
    return number;
}

// Deletes the kit with its lines and their options, unless order lines or invoice templates still
// name it. The exception then carries the count and where the uses were found.
void DeleteKit(db::Connection &con, const QString &item)
{
    db::Transaction unit(con);
    // The kit's row is held first, so that a line naming it cannot slip in
    // between the checks and the delete from this side's view.
    if (!hold(con, "UPDATE ITEM SET ITEM = ITEM WHERE ITEM = :K", item))
        throw EZarnException(6006, {387});
    const qint64 onLines = con.scalar(s("SELECT COUNT(*) FROM OEDet WHERE Item = :K"), {{s("K"), item}}).toLongLong();
    if (onLines > 0)
        throw EZarnException(6047, {}, {LoadZarnResString(387), onLines, LoadZarnResString(94)});
    const qint64 onTemplates =
        con.scalar(s("SELECT COUNT(*) FROM InvTempD WHERE [DEFAULT] = :K"), {{s("K"), item}}).toLongLong();
    if (onTemplates > 0)
        throw EZarnException(6047, {}, {LoadZarnResString(387), onTemplates, LoadZarnResString(395)});
    // The options go first because they are found through KITS; once the lines were gone, this
    // subquery would match nothing and the options would stay behind.
    con.execute(s("DELETE FROM KitDetails WHERE KitID IN (SELECT ID FROM KITS WHERE KITNO = :K)"), {{s("K"), item}});
    con.execute(s("DELETE FROM KITS WHERE KITNO = :K"), {{s("K"), item}});
    con.execute(s("DELETE FROM ITEM WHERE ITEM = :K"), {{s("K"), item}});
    unit.commit();
}

// Gives the kit a new number everywhere in one transaction, so that no table is left with the old
// number while another has the new one. A number already in use is refused, since the rename would
// merge two items' rows.
void RenumberKit(db::Connection &con, const QString &from, const QString &to)
{
    if (to == from)
        throw EZarnException(6532);
    db::Transaction unit(con);
    if (!hold(con, "UPDATE ITEM SET ITEM = ITEM WHERE ITEM = :K", from))
        throw EZarnException(6006, {387});
    if (con.scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), to}}).toInt() > 0)
        throw EZarnException(6004, {123});
    // A column that stores item numbers but is absent from ItemNumberColumns would keep the old
    // number, so the list has to grow with the tables.
    for (const schema::ItemNumberColumn &c : schema::ItemNumberColumns()) {
        // Tables no part of the system has made yet name nothing.
        if (!con.tableExists(QLatin1String(c.table)))
            continue;
        // Names from the list, which the schema test holds to the declarations.
        con.execute(s("UPDATE %1 SET [%2] = :N WHERE [%2] = :O").arg(QLatin1String(c.table), QLatin1String(c.column)),
                    {{s("N"), to}, {s("O"), from}});
    }
    unit.commit();
}

// Returns the item's description for the line, or empty text for a blank item, which is allowed
// because a line may leave its item open. Items marked POPUP or USEXL are refused before the type
// is looked at.
QString CheckKitLineItem(db::Connection &con, const QString &item)
{
    if (blank(item))
        return {};
    const ItemRow row = checkExisting(con, item);
    if (row.popup)
        throw EZarnException(6458);
    if (row.usexl)
        throw EZarnException(6459);
    checkType(row.type, kKitLineTypes);
    return row.desc;
}

// Turns typed text into a quantity. Empty text gives an invalid variant, meaning "not given", and
// zero and negative numbers are refused.
QVariant KitQtyAsTyped(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw EZarnException(6097);
    if (v <= 0)
        throw EZarnException(6013, {}, {0});
    return v;
}

// Inserts a line when its id is 0 and updates it otherwise, then brings its options into line.
// Item and quantity may each be blank only if the matching pick mark is set; the description is
// always needed.
qint64 StoreKitLine(db::Connection &con, TKitLine &line)
{
    // Called for its refusal alone, so that a quantity that did not come from typed text meets the
    // same rule. A given quantity has to be above 0 even on a line with pickQty set.
    if (!blank(line.qty))
        KitQtyAsTyped(QString::number(line.qty.toDouble(), 'g', 15));
    Missing missing;
    if (blank(line.item) && !line.pickItem)
        missing.add(139);
    if (blank(line.qty) && !line.pickQty)
        missing.add(302);
    if (blank(line.descript))
        missing.add(162);
    missing.raiseAny();
    db::Transaction unit(con);
    // The kit's row stays held until the commit, so two saves to one kit take turns and a kit that
    // has been deleted is noticed before a line is written.
    if (!hold(con, "UPDATE ITEM SET ITEM = ITEM WHERE ITEM = :K", line.kitNo))
        throw EZarnException(6006, {387});
    CheckKitLineItem(con, line.item);
    const db::Params p{{s("K"), line.kitNo},
                       {s("I"), blank(line.item) ? QString() : line.item},
                       {s("Q"), blank(line.qty) ? QVariant() : QVariant(line.qty.toDouble())},
                       {s("PI"), line.pickItem},
                       {s("PQ"), line.pickQty},
                       {s("D"), line.descript}};
    bool changed = true;
    if (line.id == 0) {
        con.execute(s("INSERT INTO KITS (KITNO, ITEM, Qty, PickItem, PickQty, Descript) VALUES (:K, :I, :Q, :PI, :PQ, :D)"), p);
        // The highest ID of this kit is the row just inserted, because the hold on the kit keeps
        // other writers of its lines waiting.
        line.id = con.scalar(s("SELECT MAX(ID) FROM KITS WHERE KITNO = :K"), {{s("K"), line.kitNo}}).toLongLong();
    } else {
        // What the line held is read inside the unit: the options follow
        // what changed against the stored row, not against what the editor
        // once showed.
        const QVariantList was = con.row(s("SELECT ITEM, PickItem FROM KITS WHERE ID = :L AND KITNO = :K"),
                                         {{s("L"), line.id}, {s("K"), line.kitNo}});
        if (was.isEmpty())
            throw EZarnException(6006, {263});
        // The text is compared without outer blanks, so an item that comes back padded does not
        // count as changed. If only quantity or description differs, the options are left alone.
        changed = was.value(0).toString().trimmed() != line.item.trimmed() || was.value(1).toBool() != line.pickItem;
        db::Params u = p;
        u.insert(s("L"), line.id);
        con.execute(s("UPDATE KITS SET ITEM = :I, Qty = :Q, PickItem = :PI, PickQty = :PQ, Descript = :D WHERE ID = :L"), u);
    }
    if (changed)
        keepOptions(con, TOptionList::Kit, line.id, line.pickItem, blank(line.item) ? QString() : line.item);
    unit.commit();
    return line.id;
}

void DeleteKitLine(db::Connection &con, qint64 id)
{
    // Options and line go in one transaction, so a failure between the two statements does not
    // leave the line without its options.
    db::Transaction unit(con);
    con.execute(s("DELETE FROM KitDetails WHERE KitID = :L"), {{s("L"), id}});
    con.execute(s("DELETE FROM KITS WHERE ID = :L"), {{s("L"), id}});
    unit.commit();
}

// ---- option lists ------------------------------------------------------------

QString OptionListCaption(db::Connection &con, TOptionList list, qint64 lineId)
{
    const OptionTable &o = optionTable(list);
    const QVariantList r =
        con.row(s("SELECT Descript FROM %1 WHERE %2 = :L").arg(QLatin1String(o.lines), QLatin1String(o.lineKey)),
                {{s("L"), lineId}});
    if (r.isEmpty()) {
        if (list == TOptionList::Kit)
            throw EZarnException(6006, {387});
        throw EZarnException(6006, {}, {s("Item Preset")});
    }
    return (list == TOptionList::Kit ? s("Options for Kit line : %1") : s("Options for Preset line : %1"))
        .arg(r.value(0).toString().trimmed());
}

// Accepts a blank item without a check. Popup and spreadsheet flags matter only for kit options;
// preset options are judged by type alone.
void CheckOptionItem(db::Connection &con, TOptionList list, qint64 lineId, const QString &item, const QString &edited)
{
    if (blank(item))
        return;
    const ItemRow row = checkExisting(con, item);
    if (list == TOptionList::Kit) {
        if (row.popup)
            throw EZarnException(6458);
        if (row.usexl)
            throw EZarnException(6459);
        checkType(row.type, kKitOptionTypes);
    } else {
        checkType(row.type, kPresetOptionTypes);
    }
    const OptionTable &o = optionTable(list);
    // The duplicate test is skipped when the item is the one being edited, since the option's own
    // row would otherwise be found and refused.
    if (item != edited &&
        con.scalar(s("SELECT COUNT(*) FROM %1 WHERE %2 = :L AND Item = :I").arg(QLatin1String(o.table), QLatin1String(o.key)),
                   {{s("L"), lineId}, {s("I"), item}})
                .toInt() > 0)
        throw EZarnException(6004, {139});
}

// Adds an option when edited is blank, otherwise replaces the item of the option that edited
// names. What is stored here is never the default; that one is written by keepOptions.
void StoreOption(db::Connection &con, TOptionList list, qint64 lineId, const QString &edited, const QString &item)
{
    if (blank(item))
        throw EZarnException(6009, {}, {QLatin1Char('\r') + LoadZarnResString(139) + QLatin1Char('.')});
    const OptionTable &o = optionTable(list);
    db::Transaction unit(con);
    // The line is held while its options change: two workstations adding
    // the same item take turns and the later one is refused.
    if (!hold(con, list == TOptionList::Kit ? "UPDATE KITS SET ITEM = ITEM WHERE ID = :K"
                                            : "UPDATE PresetDetails SET Item = Item WHERE LineID = :K",
              lineId))
        OptionListCaption(con, list, lineId);
    // Checked under the hold and not before it, because an option added by someone else in between
    // would go unnoticed.
    CheckOptionItem(con, list, lineId, item, edited);
    const db::Params p{{s("L"), lineId}, {s("I"), item}, {s("E"), edited}, {s("F"), false}};
    if (blank(edited)) {
        con.execute(s("INSERT INTO %1 (%2, Item, [Default]) VALUES (:L, :I, :F)").arg(QLatin1String(o.table), QLatin1String(o.key)),
                    p);
    } else if (con.execute(s("UPDATE %1 SET Item = :I WHERE %2 = :L AND Item = :E AND [Default] = :F")
                               .arg(QLatin1String(o.table), QLatin1String(o.key)),
                           p) == 0) {
        throw EZarnException(6006, {}, {list == TOptionList::Kit ? s("Kit Option") : s("Option")});
    }
    unit.commit();
}

// Returns false when no row was deleted, which covers both an option that is not there and the
// default one. The default leaves only by way of keepOptions or together with its line.
bool DeleteOption(db::Connection &con, TOptionList list, qint64 lineId, const QString &item)
{
    const OptionTable &o = optionTable(list);
    return con.execute(s("DELETE FROM %1 WHERE %2 = :L AND Item = :I AND [Default] = :F")
                           .arg(QLatin1String(o.table), QLatin1String(o.key)),
                       {{s("L"), lineId}, {s("I"), item.isNull() ? QString(s("")) : item}, {s("F"), false}}) > 0;
}

TListQuery OptionListQuery(TOptionList list, qint64 lineId)
{
    const OptionTable &o = optionTable(list);
    TListQuery q;
    // A left join, so that the empty default option of a line that leaves its item open is still
    // listed, with no type or description.
    q.sql = s("SELECT O.Item, I.TYPE, I.[DESC] AS Descr, O.[Default] FROM %1 O LEFT JOIN ITEM I ON I.ITEM = O.Item "
              "WHERE O.%2 = :L ORDER BY O.Item")
                .arg(QLatin1String(o.table), QLatin1String(o.key));
    q.params.insert(s("L"), lineId);
    return q;
}

// ---- item presets ------------------------------------------------------------

qint64 StoreItemPreset(db::Connection &con, qint64 id, const QString &descript)
{
    if (blank(descript))
        throw EZarnException(6009, {}, {QLatin1Char('\r') + LoadZarnResString(162) + QLatin1Char('.')});
    db::Transaction unit(con);
    if (id == 0) {
        con.execute(s("INSERT INTO Presets (Descript) VALUES (:D)"), {{s("D"), descript}});
        id = con.scalar(s("SELECT MAX(PresetID) FROM Presets")).toLongLong();
    } else if (con.execute(s("UPDATE Presets SET Descript = :D WHERE PresetID = :P"), {{s("D"), descript}, {s("P"), id}}) == 0) {
        throw EZarnException(6006, {}, {s("Item Preset")});
    }
    unit.commit();
    return id;
}

void DeleteItemPreset(db::Connection &con, qint64 id)
{
    db::Transaction unit(con);
    // Works from the innermost table outwards, since the options can be found only as long as the
    // preset's lines exist.
    con.execute(s("DELETE FROM PresetOptions WHERE LineID IN (SELECT LineID FROM PresetDetails WHERE PresetID = :P)"),
                {{s("P"), id}});
    con.execute(s("DELETE FROM PresetDetails WHERE PresetID = :P"), {{s("P"), id}});
    con.execute(s("DELETE FROM Presets WHERE PresetID = :P"), {{s("P"), id}});
    unit.commit();
}

// Unlike kit lines, preset lines also accept products and kits, and the POPUP and USEXL marks are
// not looked at.
QString CheckPresetLineItem(db::Connection &con, const QString &item)
{
    if (blank(item))
        return {};
    const ItemRow row = checkExisting(con, item);
    checkType(row.type, kPresetLineTypes);
    return row.desc;
}

// Unlike KitQtyAsTyped, this rounds to two decimals and lets zero and negative numbers through. A
// zero is turned away when the line is stored.
QVariant PresetQtyAsTyped(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw EZarnException(6097);
    return RoundTo2DP(v);
}

// Gives 0 for a preset without lines, so that a first line placed at one more gets order 1.
int MaxListOrder(db::Connection &con, qint64 presetId)
{
    return con.scalar(s("SELECT COALESCE(MAX(ListOrder), 0) FROM PresetDetails WHERE PresetID = :P"), {{s("P"), presetId}})
        .toInt();
}

// Inserts a line when lineId is 0 and updates it otherwise. Item, description and a quantity other
// than 0 are needed even when the pick marks are set, which is stricter than for kit lines.
qint64 StoreItemPresetLine(db::Connection &con, TPresetLine &line)
{
    Missing missing;
    if (blank(line.item))
        missing.add(139);
    if (blank(line.descript))
        missing.add(162);
    if (blank(line.qty) || line.qty.toDouble() == 0)
        missing.add(302);
    missing.raiseAny();
    const QVariant qty = RoundTo2DP(line.qty.toDouble());
    db::Transaction unit(con);
    // The preset's row is held so that two new lines of one preset take
    // turns for the next order.
    if (!hold(con, "UPDATE Presets SET Descript = Descript WHERE PresetID = :K", line.presetId))
        throw EZarnException(6006, {}, {s("Item Preset")});
    CheckPresetLineItem(con, line.item);
    db::Params p{{s("P"), line.presetId}, {s("I"), line.item}, {s("D"), line.descript},
                 {s("Q"), qty},           {s("PI"), line.pickItem}, {s("PQ"), line.pickQty}};
    bool changed = true;
    if (line.lineId == 0) {
        // A new line goes to the end: after orders 1, 2 and 4 it gets 5. The update further down
        // does not write ListOrder, so saving a line does not move it; MovePresetLine does that.
        line.listOrder = MaxListOrder(con, line.presetId) + 1;
        p.insert(s("O"), line.listOrder);
        con.execute(s("INSERT INTO PresetDetails (PresetID, Item, Descript, Qty, PickItem, PickQty, ListOrder) "
                      "VALUES (:P, :I, :D, :Q, :PI, :PQ, :O)"),
                    p);
        line.lineId = con.scalar(s("SELECT MAX(LineID) FROM PresetDetails WHERE PresetID = :P"), {{s("P"), line.presetId}})
                          .toLongLong();
    } else {
        // The line is looked up together with its preset, so an id that belongs to another preset
        // is refused. Reading the old values before the update is what makes the comparison
        // possible.
        const QVariantList was = con.row(s("SELECT Item, PickItem FROM PresetDetails WHERE LineID = :L AND PresetID = :P"),
                                         {{s("L"), line.lineId}, {s("P"), line.presetId}});
        if (was.isEmpty())
            throw EZarnException(6006, {263});
        changed = was.value(0).toString() != line.item || was.value(1).toBool() != line.pickItem;
        p.insert(s("L"), line.lineId);
        con.execute(s("UPDATE PresetDetails SET Item = :I, Descript = :D, Qty = :Q, PickItem = :PI, PickQty = :PQ "
                      "WHERE LineID = :L"),
                    p);
    }
    // A line that does not pick its item loses its options on every save;
    // one that does keeps them unless its item or its mark changed.
    if (changed || !line.pickItem)
        keepOptions(con, TOptionList::Preset, line.lineId, line.pickItem, line.item);
    unit.commit();
    // The caller's line takes the rounded quantity once it has been stored.
    line.qty = qty;
    return line.lineId;
}

// The orders of the remaining lines are not closed up, so a preset can have gaps in its ListOrder.
// MovePresetLine allows for that.
void DeleteItemPresetLine(db::Connection &con, qint64 lineId)
{
    db::Transaction unit(con);
    con.execute(s("DELETE FROM PresetOptions WHERE LineID = :L"), {{s("L"), lineId}});
    con.execute(s("DELETE FROM PresetDetails WHERE LineID = :L"), {{s("L"), lineId}});
    unit.commit();
}

// Moves a line within its preset and returns false when it is already where it was to go. The line
// is read once to learn its preset, and its order is read again after the preset is held.
bool MovePresetLine(db::Connection &con, qint64 lineId, TLineMove move)
{
    db::Transaction unit(con);
    const QVariantList r = con.row(s("SELECT PresetID, ListOrder FROM PresetDetails WHERE LineID = :L"), {{s("L"), lineId}});
    if (r.isEmpty())
        throw EZarnException(6006, {263});
    const qint64 preset = r.value(0).toLongLong();
    if (!hold(con, "UPDATE Presets SET Descript = Descript WHERE PresetID = :K", preset))
        throw EZarnException(6006, {}, {s("Item Preset")});
    // Read again under the hold: another workstation's move counts.
    const int order = con.scalar(s("SELECT ListOrder FROM PresetDetails WHERE LineID = :L"), {{s("L"), lineId}}).toInt();
    const int top = MaxListOrder(con, preset);
    const db::Params pl{{s("P"), preset}, {s("O"), order}, {s("L"), lineId}};
    switch (move) {
    case TLineMove::First:
        if (order == 1)
            return false;
        // The lines ahead make room before the line takes order 1. In orders 1, 2 and 4, moving
        // the last line first turns 1 and 2 into 2 and 3 and then sets 4 to 1.
        con.execute(s("UPDATE PresetDetails SET ListOrder = ListOrder + 1 WHERE PresetID = :P AND ListOrder < :O"), pl);
        con.execute(s("UPDATE PresetDetails SET ListOrder = 1 WHERE LineID = :L"), pl);
        break;
    case TLineMove::Last:
        if (order == top)
            return false;
        con.execute(s("UPDATE PresetDetails SET ListOrder = ListOrder - 1 WHERE PresetID = :P AND ListOrder > :O"), pl);
        con.execute(s("UPDATE PresetDetails SET ListOrder = :T WHERE LineID = :L"), {{s("T"), top}, {s("L"), lineId}});
        break;
    case TLineMove::Up:
    case TLineMove::Down: {
        const bool up = move == TLineMove::Up;
        // Looks for the nearest neighbour and not for order plus or minus one, because deletions
        // leave gaps. With orders 1, 2 and 4, moving 4 up swaps it with 2.
        const QVariant other = con.scalar(
            up ? s("SELECT MAX(ListOrder) FROM PresetDetails WHERE PresetID = :P AND ListOrder < :O")
               : s("SELECT MIN(ListOrder) FROM PresetDetails WHERE PresetID = :P AND ListOrder > :O"),
            {{s("P"), preset}, {s("O"), order}});
        if (other.isNull())
            return false;
        // The neighbour is found by its order and so has to be changed first. For a moment both
        // lines share an order, and the second statement goes by LineID to pick the right one.
        con.execute(s("UPDATE PresetDetails SET ListOrder = :O WHERE PresetID = :P AND ListOrder = :N"),
                    {{s("O"), order}, {s("P"), preset}, {s("N"), other}});
        con.execute(s("UPDATE PresetDetails SET ListOrder = :N WHERE LineID = :L"), {{s("N"), other}, {s("L"), lineId}});
        break;
    }
    }
    unit.commit();
    return true;
}

// ---- invoice templates ---------------------------------------------------------

double NextInvTemplateKey(db::Connection &con, bool lines)
{
    return lines ? nextKey(con, "InvTempD", "DK") : nextKey(con, "InvTempM", "KEY");
}

// A key of 0 adds a template under the next free key and any other key changes the description of
// an existing one.
double StoreInvTemplate(db::Connection &con, double key, const QString &desc)
{
    if (blank(desc))
        throw EZarnException(6009, {}, {QLatin1Char('\r') + LoadZarnResString(173) + QLatin1Char('.')});
    db::Transaction unit(con);
    if (key == 0) {
        key = NextInvTemplateKey(con, false);
        con.execute(s("INSERT INTO InvTempM ([KEY], [DESC]) VALUES (:K, :D)"), {{s("K"), key}, {s("D"), desc}});
    } else if (con.execute(s("UPDATE InvTempM SET [DESC] = :D WHERE [KEY] = :K"), {{s("K"), key}, {s("D"), desc}}) == 0) {
        throw EZarnException(6006, {154});
    }
    unit.commit();
    return key;
}

// Returns the class of the default item, for the line to take over. A blank item or a line with
// usePick is not checked and gives empty text. Stock, samples, expense items and short ends cannot
// be defaults, each named in its refusal.
QString CheckInvTemplateDefault(db::Connection &con, const QString &item, bool usePick)
{
    if (blank(item) || usePick)
        return {};
    const ItemRow row = checkExisting(con, item);
    if (IsStock(row.type))
        throw EZarnException(6104, {143});
    if (IsSample(row.type))
        throw EZarnException(6104, {144});
    if (IsExpenseItem(row.type))
        throw EZarnException(6104, {567});
    if (IsShortEnd(row.type))
        throw EZarnException(6104, {576});
    return row.cls;
}

namespace {

// One try at saving the line; a new line takes the next free DK inside it.
double storeInvTemplateLineOnce(db::Connection &con, TInvTemplateLine &line, double &tried)
{
    db::Transaction unit(con);
    // Holding the template's row also proves that it still exists before a line is attached to it.
    if (!hold(con, "UPDATE InvTempM SET [DESC] = [DESC] WHERE [KEY] = :K", line.key))
        throw EZarnException(6006, {154});
    CheckInvTemplateDefault(con, line.defaultItem, line.usePick);
    const db::Params p{{s("K"), line.key},
                       {s("D"), line.desc},
                       {s("U"), line.usePick},
                       {s("I"), blank(line.defaultItem) ? QString() : line.defaultItem},
                       {s("C"), line.cls}};
    if (line.dk == 0) {
        const double dk = NextInvTemplateKey(con, true);
        // Told to the caller before the insert is tried, so that after a failure it knows which
        // number was attempted. It stays 0 if things went wrong earlier or if the line is not new.
        tried = dk;
        db::Params n = p;
        n.insert(s("DK"), dk);
        con.execute(s("INSERT INTO InvTempD (DK, [KEY], [DESC], USEPICK, [DEFAULT], CLASS) VALUES (:DK, :K, :D, :U, :I, :C)"), n);
        unit.commit();
        // Set only after the commit. After a failed attempt the line still has dk 0, so the next
        // attempt treats it as new and looks for another number.
        line.dk = dk;
        return dk;
    }
    db::Params u = p;
    u.insert(s("DK"), line.dk);
    // Matched on DK and KEY together, so a line is changed only through the template it belongs
    // to.
    if (con.execute(s("UPDATE InvTempD SET [DESC] = :D, USEPICK = :U, [DEFAULT] = :I, CLASS = :C WHERE DK = :DK AND [KEY] = :K"),
                    u) == 0)
        throw EZarnException(6006, {172});
    unit.commit();
    return line.dk;
}

} // namespace

// Checks the required fields once and then saves through storeInvTemplateLineOnce, repeating the
// save when a new line lost its number to another writer. A default item is needed unless usePick
// is set.
double StoreInvTemplateLine(db::Connection &con, TInvTemplateLine &line)
{
    Missing missing;
    if (blank(line.desc))
        missing.add(174);
    if (blank(line.defaultItem) && !line.usePick)
        missing.add(175);
    if (blank(line.cls))
        missing.add(176);
    missing.raiseAny();
    // Line numbers run across all templates, and the template's own row only
    // makes lines of one template take turns: a line of another template
    // saved at the same moment can take the number first, and the unique DK
    // then refuses this insert. Standing alone the unit is tried again with
    // the next number; inside a caller's unit it cannot be, and says so.
    const bool alone = !con.inTransaction();
    const bool isNew = line.dk == 0;
    for (int attempt = 1;; ++attempt) {
        double tried = 0;
        try {
            return storeInvTemplateLineOnce(con, line, tried);
        } catch (const db::DbError &) {
            // An update, or a failure before a number was picked, has nothing to gain from a new
            // number, so the database error goes on to the caller unchanged.
            if (!isNew || tried == 0)
                throw;
            // Gives up after the fifth attempt, or at once inside a caller's transaction, with a
            // message in place of the database error.
            if (!alone || attempt >= 5)
                throw EZarnException(6095, {}, {s("Invoice Template")});
            // Only a number taken meanwhile is worth another try.
            if (con.scalar(s("SELECT COUNT(*) FROM InvTempD WHERE DK = :N"), {{s("N"), tried}}).toInt() == 0)
                throw;
        }
    }
}

void DeleteInvTemplate(db::Connection &con, double key)
{
    // Lines and heading go together, so no lines remain under a key that NextInvTemplateKey could
    // later give to a new template.
    db::Transaction unit(con);
    con.execute(s("DELETE FROM InvTempD WHERE [KEY] = :K"), {{s("K"), key}});
    con.execute(s("DELETE FROM InvTempM WHERE [KEY] = :K"), {{s("K"), key}});
    unit.commit();
}

void DeleteInvTemplateLine(db::Connection &con, double dk)
{
    con.execute(s("DELETE FROM InvTempD WHERE DK = :K"), {{s("K"), dk}});
}

// Copies a template with all its lines under new keys, in one transaction, and returns the key of
// the copy.
double CopyInvTemplate(db::Connection &con, double key)
{
    db::Transaction unit(con);
    const QVariantList m = con.row(s("SELECT [DESC] FROM InvTempM WHERE [KEY] = :K"), {{s("K"), key}});
    if (m.isEmpty())
        throw EZarnException(6006, {154});
    const double copy = NextInvTemplateKey(con, false);
    con.execute(s("INSERT INTO InvTempM ([KEY], [DESC]) VALUES (:K, :D)"),
                {{s("K"), copy}, {s("D"), (s("Copy of ") + m.value(0).toString().trimmed()).left(50)}});
    QSqlQuery q = con.prepareNative(
        con.translate(s("SELECT [DESC], USEPICK, [DEFAULT], CLASS FROM InvTempD WHERE [KEY] = :K ORDER BY DK")),
        {{s("K"), key}}, false);
    con.execNative(q, s("template lines"));
    // The lines are all read into memory before any is inserted, so the loop that writes to
    // InvTempD does not run while the query on it is still being read.
    QList<QVariantList> lines;
    while (q.next())
        lines.append({q.value(0), q.value(1), q.value(2), q.value(3)});
    for (const QVariantList &l : lines)
        con.execute(s("INSERT INTO InvTempD (DK, [KEY], [DESC], USEPICK, [DEFAULT], CLASS) VALUES (:DK, :K, :D, :U, :I, :C)"),
                    {{s("DK"), NextInvTemplateKey(con, true)},
                     {s("K"), copy},
                     {s("D"), l.value(0)},
                     {s("U"), l.value(1).toBool()},
                     {s("I"), l.value(2)},
                     {s("C"), l.value(3)}});
    unit.commit();
    return copy;
}

// ---- item description templates ---------------------------------------------

QString NextItemTemplateID(db::Connection &con)
{
    // The count is only a starting point, since deletions leave it below the highest number. With
    // 1, 2 and 3 in use and 1 deleted, the search starts at 3, finds it taken and returns 4.
    int n = con.scalar(s("SELECT COUNT(*) FROM ItemTmpl")).toInt() + 1;
    for (;; ++n) {
        const QString id = RightJustify(QString::number(n), 6);
        if (con.scalar(s("SELECT COUNT(*) FROM ItemTmpl WHERE ID = :I"), {{s("I"), id}}).toInt() == 0)
            return id;
    }
}

// A blank mask is always accepted. Otherwise the mask is first checked by itself and then against
// the other masks of t, so that fields do not end up referring to each other in a circle.
void CheckTemplateMask(const TItemTemplate &t, TTemplateField field, const QString &mask)
{
    if (blank(mask))
        return;
    // CheckFieldMask's result becomes a message number here, and 0 means there is nothing to
    // report.
    if (const int m = FieldMaskCheckMessage(CheckFieldMask(mask, field)))
        throw EZarnException(m);
    if (MaskMakesCycle(t, field, mask))
        throw EZarnException(6524);
}

// An empty mask becomes the tag alone; otherwise the tag follows after one space.
QString AddPlaceholder(const QString &mask, TTemplateField field)
{
    return mask.isEmpty() ? TemplateFieldTag(field) : mask + QLatin1Char(' ') + TemplateFieldTag(field);
}

// Lists the fields that may still be put into the target's mask, leaving out those BlockedFields
// names for it. The names come in field order.
QStringList OfferedPlaceholders(const TItemTemplate &t, TTemplateField target)
{
    const TTemplateFields blocked = BlockedFields(t, target);
    QStringList names;
    for (int f = 0; f < kTemplateFieldCount; ++f)
        if (!blocked.contains(TTemplateField(f)))
            names << TemplateFieldName(TTemplateField(f));
    return names;
}

TItemTemplate ReadItemTemplate(db::Connection &con, const QString &id)
{
    TItemTemplate t;
    QStringList cols;
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        cols << s("[%1]").arg(QLatin1String(TemplateColumns(TTemplateField(f)).maskColumn));
        const char *c = TemplateColumns(TTemplateField(f)).caseColumn;
        // A field without a case column gets NULL in its place, so each field takes exactly two
        // columns. The loop below relies on this: field 3 is read from positions 6 and 7.
        cols << (c ? s("[%1]").arg(QLatin1String(c)) : s("NULL"));
    }
    // Column names from the template field table, never typed text.
    const QVariantList r =
        con.row(s("SELECT %1 FROM ItemTmpl WHERE ID = :I").arg(cols.join(QStringLiteral(", "))), {{s("I"), id}});
    if (r.isEmpty())
        throw EZarnException(6006, {506});
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        t.masks[f] = r.value(2 * f).toString();
        t.cases[f] = r.value(2 * f + 1).toInt();
    }
    return t;
}

// Stores all masks and case settings of a template at once. It needs an id, a name and at least
// one mask that is not blank.
void StoreItemTemplate(db::Connection &con, const QString &id, const QString &name, const TItemTemplate &t, bool inserting)
{
    Missing missing;
    if (blank(id))
        missing.add(3239);
    if (blank(name))
        missing.add(3240);
    bool anyMask = false;
    for (const QString &m : t.masks)
        anyMask = anyMask || !blank(m);
    if (!anyMask)
        missing.add(8450);
    missing.raiseAny();
    // Every mask is checked again here, against the whole template as it will be stored, since a
    // change to one field can close a circle through another.
    for (int f = 0; f < kTemplateFieldCount; ++f)
        CheckTemplateMask(t, TTemplateField(f), t.masks[f]);
    db::Params p{{s("ID"), id}, {s("N"), name}};
    // The update's assignments and the insert's columns and values are built side by side from one
    // loop, so both forms cover the same fields. Field 2 uses the parameters M2 and, if it has a
    // case column, C2.
    QStringList sets, cols, vals;
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        const TemplateFieldColumns &c = TemplateColumns(TTemplateField(f));
        const QString mk = s("M%1").arg(f);
        // A blank mask is stored as null, so clearing a field overwrites what was there before.
        p.insert(mk, blank(t.masks[f]) ? QVariant() : QVariant(t.masks[f]));
        sets << s("[%1] = :%2").arg(QLatin1String(c.maskColumn), mk);
        cols << s("[%1]").arg(QLatin1String(c.maskColumn));
        vals << QLatin1Char(':') + mk;
        if (c.caseColumn) {
            const QString ck = s("C%1").arg(f);
            p.insert(ck, t.cases[f]);
            sets << s("[%1] = :%2").arg(QLatin1String(c.caseColumn), ck);
            cols << s("[%1]").arg(QLatin1String(c.caseColumn));
            vals << QLatin1Char(':') + ck;
        }
    }
    db::Transaction unit(con);
    if (inserting) {
        if (con.scalar(s("SELECT COUNT(*) FROM ItemTmpl WHERE ID = :ID"), {{s("ID"), id}}).toInt() > 0)
            throw EZarnException(6004, {506});
        con.execute(s("INSERT INTO ItemTmpl (ID, TEMPLATE, %1) VALUES (:ID, :N, %2)")
                        .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))),
                    p);
    } else if (con.execute(s("UPDATE ItemTmpl SET TEMPLATE = :N, %1 WHERE ID = :ID").arg(sets.join(QStringLiteral(", "))), p) == 0) {
        throw EZarnException(6006, {506});
    }
    unit.commit();
}

void DeleteItemTemplate(db::Connection &con, const QString &id)
{
    con.execute(s("DELETE FROM ItemTmpl WHERE ID = :I"), {{s("I"), id}});
}

// ---- lists -------------------------------------------------------------------

TListQuery KitListQuery(bool findByItem, const QString &find, bool orderByItem, bool descending)
{
    TListQuery q;
    q.sql = s("SELECT I.ITEM, I.[DESC], %1 SORTFLD FROM ITEM I WHERE TYPE = %2")
                .arg(orderByItem ? s("UPPER(I.ITEM)") : s("UPPER(I.[DESC])"), ITToString(itKit));
    if (!blank(find)) {
        q.sql += findByItem ? s(" AND UPPER(TRIM(I.ITEM)) LIKE :F") : s(" AND UPPER(TRIM(I.[DESC])) LIKE :F");
        // The text is bound as a parameter and not joined into the SQL, so quotes in a search do
        // no harm to the statement.
        q.params.insert(s("F"), findPattern(find));
    }
    return ordered(q, descending);
}

TListQuery ItemPresetListQuery(const QString &find, bool descending)
{
    TListQuery q;
    // The condition that is always true lets the search be appended with AND whether or not
    // anything stands before it.
    q.sql = s("SELECT PresetID, Descript, UPPER(Descript) SORTFLD FROM Presets WHERE 0=0");
    if (!blank(find)) {
        q.sql += s(" AND UPPER(Descript) LIKE :F");
        q.params.insert(s("F"), findPattern(find));
    }
    return ordered(q, descending);
}

TListQuery InvTemplateListQuery(const QString &find, bool descending)
{
    TListQuery q;
    q.sql = s("SELECT I.[KEY], I.[DESC], UPPER(I.[DESC]) SORTFLD FROM INVTEMPM I");
    if (!blank(find)) {
        // This query has no condition of its own, so the search starts with WHERE. A fixed
        // condition added to the query above would have to turn this into AND.
        q.sql += s(" WHERE UPPER(I.[DESC]) LIKE :F");
        q.params.insert(s("F"), findPattern(find));
    }
    return ordered(q, descending);
}

TListQuery ItemTemplateListQuery(bool findById, const QString &find, bool orderById, bool descending)
{
    TListQuery q;
    q.sql = s("SELECT I.ID, I.TEMPLATE, %1 SORTFLD FROM ITEMTMPL I WHERE 0=0")
                .arg(orderById ? s("UPPER(I.ID)") : s("UPPER(I.TEMPLATE)"));
    if (!blank(find)) {
        q.sql += findById ? s(" AND UPPER(I.ID) LIKE :F") : s(" AND UPPER(I.TEMPLATE) LIKE :F");
        q.params.insert(s("F"), findPattern(find));
    }
    return ordered(q, descending);
}

} // namespace zarn::ad
