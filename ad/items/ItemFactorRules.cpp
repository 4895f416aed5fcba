/*
 * Checks and stores order factors, preset lines and stock locations, builds the queries that list
 * them, and moves stock items to a new parent. The functions that write do so inside a transaction
 * and commit as their last database step, so a refusal thrown on the way leaves nothing committed.
 * A factor line is first checked by itself and then against the stored lines of its owner, whose
 * row is written beforehand to make other stores wait. Loading a preset checks its lines in
 * memory, clears the item's factors and then stores line by line through the same path as a single
 * factor. Refusals are thrown as EZarnException.
 */
#include "zarn/ad/ItemFactorRules.h"

#include "ItemText.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"

#include <QStringList>

namespace zarn::ad {

namespace {

// Item keys are this wide, and the SQL below compares them as they stand, so a typed code has to
// be right-justified before it is passed on.
constexpr int kCodeWidth = 15;

// A null, an invalid value and a text of blanks all count as empty. Zero does not, so a minimum of
// 0 is a bound that was given.
bool empty(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

bool emptyOrZero(const QVariant &v)
{
    return empty(v) || v.toDouble() == 0.0;
}

// An empty bound is stored as NULL rather than 0, so it can still be told from a typed zero when
// the row is read back.
QVariant dbValue(const QVariant &v)
{
    return empty(v) ? QVariant() : QVariant(v.toDouble());
}

// Each entry starts on a new line and ends in a comma, which raiseMissing relies on when it closes
// the list.
void missingLine(QString &list, const QString &name)
{
    list += QLatin1Char('\r') + name + QLatin1Char(',');
}

void missingText(QString &list, int text)
{
    missingLine(list, LoadZarnResString(text));
}

// Needs at least one entry, which the callers test for. It swaps the last comma for a full stop:
// "\rShort Name," becomes "\rShort Name.".
[[noreturn]] void raiseMissing(QString list)
{
    list.chop(1);
    list += QLatin1Char('.');
    throw EZarnException(6009, {}, {list});
}

// Another row of the same owner and factor value whose range meets this one.
int overlapping(db::Connection &con, TFactorTable table, const TFactorLine &line)
{
    // Only rows with the same factor value can clash; a different factor may cover the same
    // quantities. Both ends count: a line for 1 to 10 meets a stored one for 10 to 20 but not one
    // for 11 to 20. The line's own id is left out, so that an update does not clash with the row
    // it replaces.
    const auto [lo, hi] = FactorRange(line);
    const QString sql = table == TFactorTable::ItemFactors
                            ? s("SELECT COUNT(*) FROM ItemFactors WHERE Item = :O AND Factor = :F AND FactorID <> :ID "
                                "AND :LO <= COALESCE(MaxQty, 999999999) AND :HI >= COALESCE(MinQty, 0)")
                            : s("SELECT COUNT(*) FROM ItemFactorPresetDetails WHERE PresetID = :O AND Factor = :F "
                                "AND ID <> :ID AND :LO <= COALESCE(MaxQty, 999999999) AND :HI >= COALESCE(MinQty, 0)");
    const QVariant owner = table == TFactorTable::ItemFactors ? QVariant(line.item) : QVariant(line.preset);
    return con
        .scalar(sql, {{s("O"), owner},
                      {s("F"), line.factor.toDouble()},
                      {s("ID"), line.id},
                      {s("LO"), lo},
                      {s("HI"), hi}})
        .toInt();
}

// Writes the owner's row to itself inside the caller's unit: its write lock
// makes stores of one owner's rows wait for each other. False when there is
// no such row.
bool holdOwner(db::Connection &con, TFactorTable table, const QVariant &owner)
{
    return table == TFactorTable::ItemFactors
               ? con.execute(s("UPDATE ITEM SET ITEM = ITEM WHERE ITEM = :O"), {{s("O"), owner}}) > 0
               : con.execute(s("UPDATE ItemFactorPresets SET Description = Description WHERE ID = :O"), {{s("O"), owner}}) > 0;
}

// Upper-cased because the list queries compare it with UPPER of the column.
db::LikePattern likeText(const QString &find)
{
    return db::LikePattern::Contains(find.trimmed().toUpper());
}

void checkLineAlone(TFactorTable table, const TFactorLine &line)
{
    // The field rules first, as the fields refuse a typed value when set.
    CheckFactorPositive(line.factor);
    // Preset lines carry no costs; LoadFactorPreset takes them from the item. So costs are checked
    // only for lines that belong to an item.
    if (table == TFactorTable::ItemFactors) {
        CheckFactorPositive(line.cost);
        CheckFactorPositive(line.buffCost);
    }
    if (!empty(line.minQty))
        CheckFactorBound(line.minQty);
    if (!empty(line.maxQty))
        CheckFactorBound(line.maxQty);
    // Collects every missing field before refusing, so that one message names them all.
    QString missing;
    if (line.uofm.trimmed().isEmpty())
        missingText(missing, 207);
    if (line.descript.trimmed().isEmpty())
        missingText(missing, 162);
    // Only an empty factor can still be caught here, since CheckFactorPositive has already refused
    // zero and below but lets empty pass.
    if (emptyOrZero(line.factor))
        missingText(missing, 208);
    if (table == TFactorTable::ItemFactors) {
        if (emptyOrZero(line.cost))
            missingText(missing, 316);
        if (emptyOrZero(line.buffCost))
            missingText(missing, 129);
    }
    // The bounds asked for here are the same ones SetFactorRuleDefaults leaves empty for each
    // rule, so the user has to fill in exactly those. The rule for any quantity asks for none.
    switch (line.qtyType) {
    case fqLessThan:
        if (empty(line.maxQty))
            missingLine(missing, s("Maximum Quantity"));
        break;
    case fqRange:
        if (empty(line.minQty))
            missingLine(missing, s("Minimum Quantity"));
        if (empty(line.maxQty))
            missingLine(missing, s("Maximum Quantity"));
        break;
    case fqGreaterThan:
        if (empty(line.minQty))
            missingLine(missing, s("Minimum Quantity"));
        break;
    default:
        break;
    }
    if (!missing.isEmpty())
        raiseMissing(missing);
    if (line.maxQty.toDouble() < line.minQty.toDouble())
        throw EZarnException(s("Minimum Quantity must be less then the Maximum Quantity."));
}

} // namespace

// Reads an empty minimum as 0 and an empty maximum as kFactorQtyTop: with only a maximum of 12 the
// range is 0 to 12. The overlap query and the preset check both take a line's range from here, so
// they agree on open ends.
std::pair<double, double> FactorRange(const TFactorLine &line)
{
    return {empty(line.minQty) ? 0.0 : line.minQty.toDouble(),
            empty(line.maxQty) ? kFactorQtyTop : line.maxQty.toDouble()};
}

// Both ends belong to a range. For 1 to 10 and 10 to 20, 1 <= 20 and 10 >= 10 both hold, so they
// overlap; for 1 to 10 and 11 to 20 the second test fails. The SQL in `overlapping` uses the same
// test and must change along with this one.
bool FactorRangesOverlap(std::pair<double, double> a, std::pair<double, double> b)
{
    return a.first <= b.second && a.second >= b.first;
}

// Sets the bounds that follow from the chosen rule and empties those the user must type. Bounds
// already in the line are overwritten, so call it when the rule changes, not when a stored line is
// loaded.
void SetFactorRuleDefaults(TFactorLine &line, int qtyType)
{
    line.qtyType = qtyType;
    switch (qtyType) {
    case fqAny:
        line.minQty = 0.0;
        line.maxQty = kFactorQtyTop;
        break;
    case fqLessThan:
        line.minQty = 0.0;
        line.maxQty = QVariant();
        break;
    case fqRange:
        line.minQty = QVariant();
        line.maxQty = QVariant();
        break;
    // The top is written out rather than left empty because checkLineAlone reads an empty maximum
    // as 0 when it compares the two bounds, which would refuse a minimum above zero.
    default:
        line.minQty = QVariant();
        line.maxQty = kFactorQtyTop;
        break;
    }
}

// Empty passes, because a field left blank is reported by the list of missing fields instead.
void CheckFactorPositive(const QVariant &value)
{
    if (!empty(value) && value.toDouble() <= 0.0)
        throw EZarnException(6406, {}, {0});
}

// Zero is allowed here, unlike in CheckFactorPositive, since a range may start at 0.
void CheckFactorBound(const QVariant &value)
{
    if (!empty(value) && value.toDouble() < 0.0)
        throw EZarnException(6503);
}

// The line is checked alone first, so the overlap query only sees bounds that are in order. A
// caller about to write should already hold the owner's row, or another store could add a clashing
// line after the count.
void CheckFactorLine(db::Connection &con, TFactorTable table, const TFactorLine &line)
{
    checkLineAlone(table, line);
    if (overlapping(con, table, line) > 0)
        throw EZarnException(s("There is an overlap with the Quantity range selected."));
}

// An unknown item and an item whose type takes no factors get different refusals, 6006 and 6557.
void CheckFactorItem(db::Connection &con, const QString &item)
{
    const QVariantList row = con.row(s("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
    if (row.isEmpty())
        throw EZarnException(6006, {139});
    const int type = row.value(0).toInt();
    if (!IsInvProduct(type) && !IsStockItem(type))
        throw EZarnException(6557);
}

// An id of 0 means a new line, and the answer is the id it was given; for an existing line it is
// the id passed in. The line is taken by value, so the caller's copy does not learn the new id.
qint64 StoreItemFactor(TdmSys &sys, TFactorLine line)
{
    db::Connection &con = *sys.MainCon();
    db::Transaction unit(con);
    // The item's row is written first so that two workstations storing
    // factors of one item take turns: the overlap each reads is the other's
    // committed row.
    holdOwner(con, TFactorTable::ItemFactors, line.item);
    // The result of holdOwner is not needed above, because this check refuses a missing item
    // straight away.
    CheckFactorItem(con, line.item);
    CheckFactorLine(con, TFactorTable::ItemFactors, line);
    const db::Params values{{s("I"), line.item},         {s("U"), line.uofm},
                            {s("F"), line.factor.toDouble()}, {s("C"), line.cost.toDouble()},
                            {s("B"), line.buffCost.toDouble()}, {s("D"), line.descript},
                            {s("T"), line.qtyType},      {s("MI"), dbValue(line.minQty)},
                            {s("MA"), dbValue(line.maxQty)}};
    db::Params p = values;
    if (line.id == 0) {
        // The number is drawn before the INSERT, so the id is known without reading the row back,
        // unlike in StorePresetLine.
        line.id = TSysNumbers(sys).NextFactorID();
        p.insert(s("ID"), line.id);
        con.execute(s("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor, Cost, BuffCost, Descript, QtyType, "
                      "MinQty, MaxQty) VALUES (:ID, :I, :U, :F, :C, :B, :D, :T, :MI, :MA)"),
                    p);
    } else {
        p.insert(s("ID"), line.id);
        con.execute(s("UPDATE ItemFactors SET Item = :I, UOFM = :U, Factor = :F, Cost = :C, BuffCost = :B, "
                      "Descript = :D, QtyType = :T, MinQty = :MI, MaxQty = :MA WHERE FactorID = :ID"),
                    p);
    }
    unit.commit();
    return line.id;
}

qint64 StorePresetLine(db::Connection &con, TFactorLine line)
{
    db::Transaction unit(con);
    // Locks the preset and tests that it exists in one step: an UPDATE that touches no row means
    // there is no such preset.
    if (!holdOwner(con, TFactorTable::PresetLines, line.preset))
        throw EZarnException(6006, {523});
    CheckFactorLine(con, TFactorTable::PresetLines, line);
    db::Params p{{s("P"), line.preset},          {s("U"), line.uofm},
                 {s("F"), line.factor.toDouble()}, {s("D"), line.descript},
                 {s("T"), line.qtyType},         {s("MI"), dbValue(line.minQty)},
                 {s("MA"), dbValue(line.maxQty)}};
    if (line.id == 0) {
        con.execute(s("INSERT INTO ItemFactorPresetDetails (PresetID, UOFM, Factor, Descript, QtyType, MinQty, MaxQty) "
                      "VALUES (:P, :U, :F, :D, :T, :MI, :MA)"),
                    p);
        // The table hands out this id, so it is read back as the highest one of the preset. The
        // preset's row is still held by this unit, which keeps another store from adding a line to
        // it in between.
        line.id = con.scalar(s("SELECT MAX(ID) FROM ItemFactorPresetDetails WHERE PresetID = :P"), {{s("P"), line.preset}})
                      .toLongLong();
    } else {
        p.insert(s("ID"), line.id);
        con.execute(s("UPDATE ItemFactorPresetDetails SET PresetID = :P, UOFM = :U, Factor = :F, Descript = :D, "
                      "QtyType = :T, MinQty = :MI, MaxQty = :MA WHERE ID = :ID"),
                    p);
    }
    unit.commit();
    return line.id;
}

// Replaces all factors of the item with the lines of the preset. False means there is no such
// preset and nothing was changed; an unfit item or line is refused by an exception instead.
bool LoadFactorPreset(TdmSys &sys, const QString &item, qint64 presetId)
{
    db::Connection &con = *sys.MainCon();
    db::Transaction unit(con);
    if (!con.scalar(s("SELECT COUNT(*) FROM ItemFactorPresets WHERE ID = :P"), {{s("P"), presetId}}).toInt())
        return false;
    holdOwner(con, TFactorTable::ItemFactors, item);
    CheckFactorItem(con, item);
    // Every line loaded gets the item's level A costs. An item where either is empty or zero is
    // therefore refused by checkLineAlone as soon as the preset has a line.
    const QVariantList costs = con.row(s("SELECT Cost_A, BuffCost_A FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
    // Read every line and check it, and all of them against each other, before
    // anything is deleted.
    QSqlQuery q = con.prepareNative(
        con.translate(s("SELECT UOFM, Factor, Descript, QtyType, MinQty, MaxQty FROM ItemFactorPresetDetails "
                        "WHERE PresetID = :P ORDER BY PresetID, ID")),
        {{s("P"), presetId}}, false);
    con.execNative(q, s("preset lines"));
    QList<TFactorLine> lines;
    while (q.next()) {
        TFactorLine l;
        l.item = item;
        l.uofm = q.value(0).toString();
        l.factor = q.value(1);
        l.descript = q.value(2).toString();
        l.qtyType = q.value(3).toInt();
        l.minQty = q.value(4);
        l.maxQty = q.value(5);
        l.cost = costs.value(0);
        l.buffCost = costs.value(1);
        checkLineAlone(TFactorTable::ItemFactors, l);
        // The lines are not stored yet, so the overlap query cannot see them and they are compared
        // in memory. Factor 12 for 1 to 10 clashes with factor 12 for 5 to 20, but not with factor
        // 24 for the same quantities.
        for (const TFactorLine &earlier : lines)
            if (earlier.factor.toDouble() == l.factor.toDouble() && FactorRangesOverlap(FactorRange(earlier), FactorRange(l)))
                throw EZarnException(s("There is an overlap with the Quantity range selected."));
        lines.append(l);
    }
    // The old rows must go before the new ones are stored, or StoreItemFactor would count them as
    // overlaps.
    con.execute(s("DELETE FROM ItemFactors WHERE Item = :I"), {{s("I"), item}});
    for (const TFactorLine &l : lines)
        StoreItemFactor(sys, l);
    unit.commit();
    return true;
}

TListQuery FactorListQuery(const QString &item, TFactorFind findBy, const QString &find, TFactorFind orderBy,
                           bool descending)
{
    // Indexed by the value of `orderBy`, so the entries must stay in the order of the TFactorFind
    // values.
    static const char *const sort[] = {"UPPER(Descript)", "UPPER(UOFM)", "Factor"};
    TListQuery q;
    q.sql = s("SELECT FactorID, Descript, UOFM, Factor, Cost, BuffCost, QtyType, MinQty, MaxQty, %1 SortFld "
              "FROM ItemFactors WHERE Item = :I")
                .arg(QLatin1String(sort[int(orderBy)]));
    q.params.insert(s("I"), item);
    const QString text = find.trimmed();
    if (!text.isEmpty()) {
        // A factor is searched for as a whole number: "12" finds factor 12, while "12.5" or a word
        // is refused with 6097. Unit and description match any part of the text, in either case.
        if (findBy == TFactorFind::Factor) {
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            if (!ok)
                throw EZarnException(6097);
            q.sql += s(" AND Factor = :F");
            q.params.insert(s("F"), double(n));
        } else {
            q.sql += findBy == TFactorFind::Unit ? s(" AND UPPER(UOFM) LIKE :F") : s(" AND UPPER(Descript) LIKE :F");
            q.params.insert(s("F"), likeText(text));
        }
    }
    q.sql += descending ? s(" ORDER BY SortFld DESC") : s(" ORDER BY SortFld");
    return q;
}

TListQuery PresetListQuery(const QString &find, bool descending)
{
    TListQuery q;
    // The condition that always holds gives the query a WHERE, so the filter can be added with
    // AND.
    q.sql = s("SELECT ID, Description, UPPER(Description) SortFld FROM ItemFactorPresets WHERE 0=0");
    if (!find.trimmed().isEmpty()) {
        q.sql += s(" AND UPPER(Description) LIKE :F");
        q.params.insert(s("F"), likeText(find));
    }
    q.sql += descending ? s(" ORDER BY SortFld DESC") : s(" ORDER BY SortFld");
    return q;
}

TListQuery LocationListQuery(TLocationFind findBy, const QString &find, TLocationFind orderBy, bool descending)
{
    // The order must follow the values of TLocationFind, which index this list. The ID is sorted
    // as it is, the names without regard to case.
    static const char *const sort[] = {"ID", "UPPER(ShortName)", "UPPER(FullName)"};
    TListQuery q;
    // There is no WHERE yet, so the filters below bring their own.
    q.sql = s("SELECT ID, ShortName, FullName, DefaultLoc, %1 SortFld FROM ItemLocations")
                .arg(QLatin1String(sort[int(orderBy)]));
    const QString text = find.trimmed();
    if (!text.isEmpty()) {
        if (findBy == TLocationFind::ID) {
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            if (!ok)
                throw EZarnException(6097);
            q.sql += s(" WHERE ID = :F");
            q.params.insert(s("F"), n);
        } else {
            q.sql += findBy == TLocationFind::Short ? s(" WHERE UPPER(ShortName) LIKE :F")
                                                    : s(" WHERE UPPER(FullName) LIKE :F");
            q.params.insert(s("F"), likeText(text));
        }
    }
    q.sql += descending ? s(" ORDER BY SortFld DESC") : s(" ORDER BY SortFld");
    return q;
}

// An id of 0 adds a location and any other changes an existing one; the answer is its id. Both
// names are checked before the transaction is opened.
qint64 StoreLocation(db::Connection &con, const TLocation &loc)
{
    QString missing;
    if (loc.shortName.trimmed().isEmpty())
        missingLine(missing, s("Short Name"));
    if (loc.fullName.trimmed().isEmpty())
        missingText(missing, 162);
    if (!missing.isEmpty())
        raiseMissing(missing);
    db::Transaction unit(con);
    qint64 id = loc.id;
    const db::Params p{{s("S"), loc.shortName}, {s("N"), loc.fullName}, {s("D"), loc.defaultLoc}};
    if (id == 0) {
        con.execute(s("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES (:S, :N, :D)"), p);
        id = con.scalar(s("SELECT MAX(ID) FROM ItemLocations")).toLongLong();
    } else if (!con.scalar(s("SELECT COUNT(*) FROM ItemLocations WHERE ID = :ID"), {{s("ID"), id}}).toInt()) {
        throw EZarnException(6006, {516});
    }
    // The one default: every row's flag in one statement of the same unit,
    // so that two workstations naming two defaults at once take the rows in
    // one order and the later one wins whole.
    if (loc.defaultLoc)
        con.execute(s("UPDATE ItemLocations SET DefaultLoc = CASE WHEN ID = :ID THEN TRUE ELSE FALSE END"),
                    {{s("ID"), id}});
    // A new row already got its values from the INSERT. For an existing one this comes after the
    // flags were reset, and it may also take the flag off the current default, leaving none;
    // CheckLocationsOnClose deals with that.
    if (loc.id != 0) {
        db::Params u = p;
        u.insert(s("ID"), id);
        con.execute(s("UPDATE ItemLocations SET ShortName = :S, FullName = :N, DefaultLoc = :D WHERE ID = :ID"), u);
    }
    unit.commit();
    return id;
}

// Refuses to delete a location while a line in one of the listed tables still names it. The first
// table with such lines ends the search: with 3 rows in ItemDet, the message gets the count 3 and
// "Item Detail Lines".
void DeleteLocation(db::Connection &con, qint64 id)
{
    // A table is described to the user either by `fixed` or by the numbered text; `fixed` wins
    // when it is set, and `text` is then 0 and not read.
    struct Use {
        const char *table;
        int text;
        const char *fixed;
    };
    static const Use uses[] = {
        {"APBtchDtOEDet", 234, nullptr},
        {"DelStock", 0, "Deleted Stock lines."},
        {"IPAdjust", 0, "IP Adjusments"},
        {"IPAdjustV", 0, "IP Value Adjustments"},
        {"IPHistRolls", 0, "IP Roll History Lines"},
        {"IPHistItemCost", 0, "IP Item Cost History Lines"},
        {"ItemAct", 0, "Item Activity lines"},
        {"OEDet", 161, nullptr},
        {"OERDet", 0, "OE Recurring Order lines"},
        {"SampleIO", 95, nullptr},
        {"ItemDet", 0, "Item Detail Lines"},
        {"ItemCost", 0, "Item Cost Lines"},
        {"IssuedStock", 0, "Issued Stock Lines"},
    };
    db::Transaction unit(con);
    for (const Use &u : uses) {
        // Tables no part of the system declares yet cannot name a location.
        if (!con.tableExists(QLatin1String(u.table)))
            continue;
        // A table name cannot be a bound parameter, so it is put into the SQL; it comes only from
        // the list above.
        const qint64 used =
            con.scalar(s("SELECT COUNT(*) FROM %1 WHERE ItemLoc = :L").arg(QLatin1String(u.table)), {{s("L"), id}})
                .toLongLong();
        if (used > 0)
            throw EZarnException(6047, {}, {LoadZarnResString(516), used,
                                            u.fixed ? QString(QLatin1String(u.fixed)) : LoadZarnResString(u.text)});
    }
    con.execute(s("DELETE FROM ItemLocations WHERE ID = :L"), {{s("L"), id}});
    unit.commit();
}

// Sees to it that one location is the default when there are any. An empty table or an existing
// default needs nothing, a single location is made the default without asking, and with several
// the user is told to choose.
void CheckLocationsOnClose(db::Connection &con)
{
    db::Transaction unit(con);
    const int rows = con.scalar(s("SELECT COUNT(*) FROM ItemLocations")).toInt();
    const int defaults = con.scalar(s("SELECT COUNT(*) FROM ItemLocations WHERE DefaultLoc = :T"), {{s("T"), true}}).toInt();
    if (rows > 0 && defaults == 0) {
        if (rows > 1)
            throw EZarnException(s("Please set a Location as the Default Location"));
        // Needs no WHERE, because only one row can exist at this point.
        con.execute(s("UPDATE ItemLocations SET DefaultLoc = :T"), {{s("T"), true}});
    }
    unit.commit();
}

// Locks one record for as long as the object lives. A `recNo_` of 0 means nothing is held, which
// is also the outcome when the key finds no row: there is no error then, so callers must test for
// the row themselves. With a nonzero `refusal` a lock held elsewhere is reported by that message;
// with 0 the message names the holder's login.
TRowLock::TRowLock(db::Connection &con, const QString &table, const QString &keyColumn, const QVariant &key,
                   int refusal, const QList<int> &refusalTexts)
    : con_(con), table_(table)
{
    recNo_ = con.scalar(s("SELECT %1 FROM %2 WHERE %3 = :K").arg(QLatin1String(db::RecNoColumn), table, keyColumn),
                        {{s("K"), key}})
                 .toLongLong();
    if (recNo_ == 0)
        return;
    try {
        con.lockRecord(table, recNo_);
    } catch (const db::RecordLockedError &) {
        // Kept aside because `recNo_` is cleared to show that nothing is held, while the number is
        // still needed to ask who holds the record.
        const qint64 held = recNo_;
        recNo_ = 0;
        if (refusal)
            throw EZarnException(refusal, refusalTexts, {}, std::current_exception());
        QString login;
        try {
            login = con.lockOwner(table, held).osLogin;
        } catch (const db::DbError &) {
            // an unknown holder is named as empty
        }
        throw EZarnException(s("Record locked by %s\rPlease try again later."), QVariantList{login},
                             std::current_exception());
    }
}

// An exception leaving a destructor would end the program, so a failed unlock is swallowed.
TRowLock::~TRowLock()
{
    if (recNo_ == 0)
        return;
    try {
        con_.unlockRecord(table_, recNo_);
    } catch (...) {
        // the session's locks go with it in any case
    }
}

// Brings a typed code to the stored key form, "ab7" becoming "AB7" right-justified. Blank input
// stays empty, which the two checks below let pass as nothing entered.
QString StockCodeAsTyped(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    return t.isEmpty() ? QString() : RightJustify(t, kCodeWidth);
}

// Roll stock needs an item of a stock type and samples one of a sample type; both refusals use
// message 6332 with different texts.
void CheckStockChild(db::Connection &con, TStockWhat what, const QString &child)
{
    if (child.trimmed().isEmpty())
        return;
    const QVariantList row = con.row(s("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{s("I"), child}});
    if (row.isEmpty())
        throw EZarnException(6006, {139});
    const int type = row.value(0).toInt();
    if (what == TStockWhat::RollStock && !IsStock(type))
        throw EZarnException(6332, {139, 143});
    if (what == TStockWhat::Samples && !IsSample(type))
        throw EZarnException(6332, {139, 144});
}

// The parent must be an inventory product. Naming the parent the child already has is refused with
// 6542, and a child that does not exist passes here, since ChangeStockParent tests for it.
void CheckStockParent(db::Connection &con, const QString &child, const QString &parent)
{
    if (parent.trimmed().isEmpty())
        return;
    const QVariantList row = con.row(s("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{s("I"), parent}});
    if (row.isEmpty())
        throw EZarnException(6006, {139});
    if (!IsInvProduct(row.value(0).toInt()))
        throw EZarnException(6332, {139, 499});
    if (!child.trimmed().isEmpty()) {
        const QVariantList c = con.row(s("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{s("I"), child}});
        // An exact comparison of texts, so `parent` must come in its stored, right-justified form.
        if (!c.isEmpty() && c.value(0).toString() == parent)
            throw EZarnException(6542);
    }
}

// Roll stock also takes over class, subclass, sort key and sort colour from the new parent;
// otherwise only the link to the parent changes. Both rows are looked up before the lock, because
// TRowLock passes over a missing row without a word.
void ChangeStockParent(db::Connection &con, TStockWhat what, const QString &child, const QString &parent)
{
    db::Transaction unit(con);
    const QVariantList p = con.row(s("SELECT CLASS, SUBCLASS, SORTKEY, SORTCOLOUR, TYPE FROM ITEM WHERE ITEM = :I"),
                                   {{s("I"), parent}});
    if (p.isEmpty())
        throw EZarnException(6006, {499});
    if (con.row(s("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{s("I"), child}}).isEmpty())
        throw EZarnException(6006, {504});
    // The child's row is held while it changes, as an edit would hold it.
    TRowLock held(con, s("ITEM"), s("ITEM"), child, 6095, {504});
    // Checked once the row is locked, so that the type and old parent read here are not changed by
    // another edit before the UPDATE.
    CheckStockChild(con, what, child);
    CheckStockParent(con, child, parent);
    if (what == TStockWhat::RollStock)
        con.execute(s("UPDATE ITEM SET CLASS = :C, SUBCLASS = :SC, SORTKEY = :K, SORTCOLOUR = :CO, PARENTITEM = :P "
                      "WHERE ITEM = :I"),
                    {{s("C"), p.value(0)},
                     {s("SC"), p.value(1)},
                     {s("K"), p.value(2)},
                     {s("CO"), p.value(3)},
                     {s("P"), parent},
                     {s("I"), child}});
    else
        con.execute(s("UPDATE ITEM SET PARENTITEM = :P WHERE ITEM = :I"), {{s("P"), parent}, {s("I"), child}});
    // `held` is still in scope here, so the record is unlocked only after the change is committed.
    unit.commit();
}

} // namespace zarn::ad
