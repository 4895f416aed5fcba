/*
 * Holds the rules and database work for bulk price changes, specials, discontinued items, bin
 * moves and reminders, without any screen code. Amounts are worked out on the raw integers of
 * Money through mulDiv, so no floating point enters a price. Typed text is checked and rounded
 * when it is entered, and the writing functions work from those stored values. Each writing
 * function does its list in one transaction, and a broken rule is reported by throwing
 * EZarnException before the commit.
 */
#include "MasterText.h"
#include "zarn/ad/BulkItemRules.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

namespace zarn::ad {

using masters::s;

namespace {

// Raw units in an amount of 1, so a plain number n is n * kScale in raw form.
constexpr std::int64_t kScale = Money::Scale;

// a x b / c of raw amounts, exact, halves away from zero.
std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // The 128-bit product cannot overflow, but the quotient must fit 64 bits again and c must be
    // above zero. Division cuts toward zero, and the remainder then decides on a step away from
    // it: 5 x 1 / 2 gives 2 with remainder 1, and since 1 * 2 >= 2 the result is 3; -5 gives -3.
    const __int128 p = __int128(a) * b;
    __int128 q = p / c;
    const __int128 r = p % c;
    if (r != 0 && (r < 0 ? -r : r) * 2 >= c)
        q += (p < 0) ? -1 : 1;
    return std::int64_t(q);
}

Money itemMoney(const QVariant &v) { return VariantToMoney(v); }

// Typed text as an amount: the plain decimal form, never through the locale.
std::optional<Money> typedAmount(const QString &text)
{
    // Commas are dropped as thousands marks, so "1,234.567" becomes 1234.57 and "1,5" is read as
    // 15. Text that does not parse throws, so a returned value is always present and callers
    // dereference it without a test. They deal with blank text beforehand.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    const std::optional<Money> m = Money::parse(t);
    if (!m)
        throw EZarnException(6097);
    return RoundTo2DP(*m);
}

// Indexed by level 0 to 4; the letter ends the captions and the column names built below.
const char kLevels[] = "ABCDE";

// A product's samples, their type written into the text: compared with a
// bound value, the type would make SQLite plan the statement afresh at
// every run, since a partial index of ITEM is kept by type.
QString SamplesOnly()
{
    return s("Type = ") + QString::number(int(itSample));
}

} // namespace

// ---- bulk price update -----------------------------------------------------

Money NewPrice(ChangeKind kind, Money change, Money old)
{
    // With an old price of 20.00, Percentage 10 gives 20 x 110 / 100 = 22.00, DollarAmount 1.50
    // gives 21.50, and SetAmount 15 gives 15.00 whatever the old price was.
    Money result;
    switch (kind) {
    case ChangeKind::Percentage:
        // Old x (1 + change / 100), held to four decimals first.
        result = RoundTo2DP(Money::fromRaw(mulDiv(old.raw(), 100 * kScale + change.raw(), 100 * kScale)));
        break;
    case ChangeKind::DollarAmount:
        result = RoundTo2DP(old + change);
        break;
    case ChangeKind::SetAmount:
        result = RoundTo2DP(change);
        break;
    }
    // A result below zero is held at zero: 3.00 with a change of -5 gives 0, not -2.00.
    return result < Money() ? Money() : result;
}

// Columns come in blocks of five, one for each level A to E: 0 to 4 are descriptions, followed by
// prices, costs and buffered costs. kBulkMinimum stands apart from the blocks.
bool BulkIsDescription(int column) { return column >= 0 && column < 5; }

// column / 5 picks the group and column % 5 the level, so 7 gives group 1 and level 2, "Price C".
// The minimum is handled first because it belongs to no group.
QString BulkColumnCaption(int column)
{
    static const char *const groups[] = {"Description ", "Price ", "Cost ", "Buffered "};
    if (column == kBulkMinimum)
        return s("Minimum");
    return QLatin1String(groups[column / 5]) + QLatin1Char(kLevels[column % 5]);
}

// The groups must stand in the order used by BulkColumnCaption, or a value typed under one heading
// would be written to another column: 7 is PRICE_C and 17 is BUFFCOST_C.
QString BulkItemColumn(int column)
{
    static const char *const groups[] = {"DESC_", "PRICE_", "COST_", "BUFFCOST_"};
    if (column == kBulkMinimum)
        return s("PRICE");
    return QLatin1String(groups[column / 5]) + QLatin1Char(kLevels[column % 5]);
}

// The amounts are dropped because they were checked against the limits of the former kind and mean
// something else under the new one: 10 may be a percentage or a price. Descriptions stay.
void BulkNewValues::SetKind(ChangeKind kind)
{
    kind_ = kind;
    ClearAmounts();
}

void BulkNewValues::ClearAmounts() { amounts_.fill(std::nullopt); }

// Takes the text of one amount column. Description columns and numbers out of range are ignored
// without an error, and blank text empties this one column while the levels after it keep theirs.
void BulkNewValues::SetAmountText(int column, const QString &text)
{
    if (column < 5 || column >= kBulkColumns)
        return;
    if (text.trimmed().isEmpty()) {
        amounts_[std::size_t(column)].reset();
        return;
    }
    const Money v = *typedAmount(text);
    // A percentage must lie above -100, so -99.99 passes and -100 is refused. The other kinds must
    // be above 0, which leaves a percentage as the one kind that can be negative.
    if (kind_ == ChangeKind::Percentage) {
        if (v <= Money(-100))
            throw EZarnException(6013, {}, {s("-100")});
    } else if (v <= Money()) {
        throw EZarnException(6013, {}, {s("0")});
    }
    // Stored after the checks, so a refused text leaves the earlier amount in place.
    amounts_[std::size_t(column)] = v;
    // A level's value carries down to the empty levels after it.
    if (column == kBulkMinimum)
        return;
    // The run ends at the first level already filled or at the end of the block. An amount typed
    // in column 5 while 8 is filled goes to 6 and 7, and 9 is not reached; one typed in column 9
    // carries nowhere, since 10 % 5 is 0.
    for (int c = column + 1; c % 5 != 0 && !amounts_[std::size_t(c)]; ++c)
        amounts_[std::size_t(c)] = v;
}

// Keeps the first 35 characters and carries them down within columns 0 to 4 as SetAmountText does:
// with 3 filled, text in 1 reaches 2 and stops. Empty text clears its own column and carries
// nothing.
void BulkNewValues::SetDescription(int column, const QString &text)
{
    if (!BulkIsDescription(column))
        return;
    descs_[std::size_t(column)] = text.left(35);
    if (text.isEmpty())
        return;
    for (int c = column + 1; c < 5 && descs_[std::size_t(c)].isEmpty(); ++c)
        descs_[std::size_t(c)] = descs_[std::size_t(column)];
}

// A description of blanks counts as not filled. An amount counts as soon as there is one, even a
// percentage of 0.
bool BulkNewValues::Filled(int column) const
{
    if (BulkIsDescription(column))
        return !descs_[std::size_t(column)].trimmed().isEmpty();
    return amounts_[std::size_t(column)].has_value();
}

// Gives item type codes as text: 1 and 2 ask for a single type, and other numbers give the five
// types together.
QString BulkTypeCodes(int what)
{
    if (what == 1)
        return ITToString(itProduct);
    if (what == 2)
        return ITToString(itStockItem);
    return ITsToString({itProduct, itLabour, itNonInventory, itStockItem, itExpenseItem});
}

// Changes the items and their samples in one transaction and returns the number of items, samples
// not counted. A code must not come twice in the selection, since a percentage would then work on
// the price just changed: 10 percent twice on 100.00 gives 121.00.
int RunBulkPriceUpdate(const db::ConnectionPtr &main, const QList<BulkFamily> &selection, const BulkNewValues &values,
                       const QList<int> &shownColumns)
{
    // The run's own connection, under the program's user, so a row held
    // elsewhere names its holder and this run's holds die with it.
    const db::ConnectionPtr trans = main->clone();
    trans->setUserName(main->userName());
    int changed = 0;
    try {
        db::Transaction tx(*trans);
        db::Table item(trans, s("ITEM"));
        item.setIndexName(s("PK_ITEM"));
        item.open();
        for (const BulkFamily &family : selection)
            for (const QString &code : family.items) {
                // An item that can no longer be found is passed over and not counted, and the run
                // goes on.
                if (!item.findKey({code}))
                    continue;
                if (TdmSys *sys = dmSys())
                    sys->EditRecord(item);
                else
                    item.edit();
                QStringList sets;
                db::Params params{{s("Item"), code}};
                for (const int col : shownColumns) {
                    const QString column = BulkItemColumn(col);
                    QVariant v;
                    if (BulkIsDescription(col)) {
                        v = values.description(col);
                        item[column].setAsString(v.toString());
                    } else {
                        // The old value comes from the row now being edited, not from what a
                        // screen showed earlier. A missing amount counts as 0: under Percentage
                        // and DollarAmount that changes nothing but the rounding, whereas
                        // SetAmount would write 0, so the caller should pass filled columns.
                        const Money nv = NewPrice(values.kind(), values.amount(col).value_or(Money()),
                                                  itemMoney(item[column].value()));
                        item[column].setAsMoney(nv);
                        v = QVariant::fromValue(nv);
                    }
                    // The column number makes the parameter name unique, for example :v7 for
                    // column 7; the pairs are gathered for the samples' statement below.
                    const QString p = s("v") + QString::number(col);
                    sets << column + s(" = :") + p;
                    params.insert(p, v);
                }
                item.post();
                // Samples take the values worked out for the parent and not a change of their own:
                // 10 percent on a parent at 20.00 writes 22.00 to a sample that stood at 18.00.
                // With no columns shown the SET list would be empty, so the statement is left out.
                if (!sets.isEmpty())
                    trans->execute(s("UPDATE Item SET ") + sets.join(s(", ")) + s(" WHERE ParentItem = :Item AND ") + SamplesOnly(),
                                   params);
                ++changed;
            }
        item.close();
        tx.commit();
    } catch (const std::exception &) {
        // tx and item live inside the try block, so they are destroyed before the connection is
        // closed here. The original error travels inside the new exception.
        trans->close();
        throw EZarnException(s("Update Failed"), std::current_exception());
    }
    trans->close();
    // The writes went through trans, so main is told of them separately, and just when the run
    // succeeded.
    main->noteChange();
    return changed;
}

// ---- specials --------------------------------------------------------------

Money SpecialValue(Money base, const SpecialGroupEntry &entry, int level)
{
    // A level that is not ticked, has no entry or has an entry of 0 keeps its normal value.
    const std::optional<Money> v = entry.entered(level);
    if (!entry.ticked[std::size_t(level)] || !v || v->isZero())
        return RoundTo2DP(base);
    // Outside percent mode the entry is the special price itself, not an amount taken off.
    if (!entry.percentMode)
        return RoundTo2DP(*v);
    // The factor percent / 100 and the amount off, each to four decimals.
    const std::int64_t factor = mulDiv(v->raw(), 1, 100);
    // With a base of 80.00 and an entry of 12.5 the factor is 0.125, the amount off 10.00 and the
    // result 70.00.
    const Money off = Money::fromRaw(mulDiv(base.raw(), factor, kScale));
    return RoundTo2DP(base - off);
}

// Turns typed text into an entry, with blank text meaning none. A percentage must be above 0; for
// prices it may reach 100, for the other groups it must stay below. As plain values, prices may be
// 0 while the other groups must be above 0.
std::optional<Money> SpecialEntryValue(SpecialGroup group, bool percentMode, const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const Money v = *typedAmount(text);
    if (percentMode) {
        if (v <= Money())
            throw EZarnException(6013, {}, {s("0")});
        if (group == SpecialGroup::Prices && v > Money(100))
            throw EZarnException(6482, {}, {s("100")});
        if (group != SpecialGroup::Prices && v >= Money(100))
            throw EZarnException(6014, {}, {s("100")});
    } else if (group == SpecialGroup::Prices) {
        if (v < Money())
            throw EZarnException(6481, {}, {s("0")});
    } else if (v <= Money()) {
        throw EZarnException(6013, {}, {s("0")});
    }
    return v;
}

// A date not filled in yet is no error, so either date can be checked before the other is there.
// The start may be today, and a start and end on the same day pass.
void CheckSpecialStart(const QDate &start, const QDate &end, const QDate &today)
{
    if (!start.isValid())
        return;
    if (start < today)
        throw EZarnException(6128);
    if (end.isValid() && start > end)
        throw EZarnException(6007, {4, 4});
}

// Stricter than the start check: if today is the 10th, an end on the 10th is refused and the 11th
// is the first to pass.
void CheckSpecialEnd(const QDate &start, const QDate &end, const QDate &today)
{
    if (!end.isValid())
        return;
    if (end <= today)
        throw EZarnException(6129);
    if (start.isValid() && start > end)
        throw EZarnException(6007, {4, 4});
}

// Complete means at least one level ticked, and an entry other than zero on every ticked one.
// Entries on levels without a tick play no part.
bool SpecialEntryComplete(const std::array<SpecialGroupEntry, 3> &groups)
{
    bool anyTicked = false;
    for (const SpecialGroupEntry &g : groups)
        for (int l = 0; l < 5; ++l) {
            if (!g.ticked[std::size_t(l)])
                continue;
            anyTicked = true;
            const std::optional<Money> v = g.entered(l);
            if (!v || v->isZero())
                return false;
        }
    return anyTicked;
}

// Lists the items of a vendor, or those with the text in their description, that are free for a
// special in the date range. Without a text and both dates the list is empty, since the overlap
// test needs the whole range.
QList<SpecialItem> SpecialCandidates(db::Connection &con, bool byVendor, const QString &text, const QDate &start,
                                     const QDate &end)
{
    QList<SpecialItem> items;
    if (text.trimmed().isEmpty() || !start.isValid() || !end.isValid())
        return items;
    // The items with a special sharing a day with the range, read once.
    QSet<QString> taken;
    {
        // Two ranges share a day when each starts no later than the other ends. A special from the
        // 5th to the 10th blocks a range from the 10th to the 12th, as 5 <= 12 and 10 >= 10, but
        // not one from the 11th.
        db::Query q(con.shared_from_this(),
                    s("SELECT DISTINCT ITEM FROM SALE WHERE STARTDT <= :LastDay AND ENDDT >= :FirstDay"));
        q.setParam(s("LastDay"), end);
        q.setParam(s("FirstDay"), start);
        q.open();
        for (q.first(); !q.eof(); q.next())
            taken.insert(q[s("ITEM")].asString());
    }
    // SORTED is the description in upper case, so the order ignores case, and the item code
    // settles ties.
    QStringList sql{s("SELECT I.Item, I.[Desc], I.TAXABLE, I.TaxableBuy, I.Price_A, I.Price_B, I.Price_C, I.Price_D, "
                      "I.Price_E, I.Cost_A, I.Cost_B, I.Cost_C, I.Cost_D, I.Cost_E, I.BuffCost_A, I.BuffCost_B, "
                      "I.BuffCost_C, I.BuffCost_D, I.BuffCost_E, UPPER(I.[Desc]) SORTED"),
                    s("FROM Item I"), s("WHERE I.Type IN (") + ITsToString({itProduct, itLabour, itNonInventory}) + s(")")};
    db::Query q(con.shared_from_this());
    if (byVendor) {
        sql << s("AND I.Vendor = :Vendor");
        q.setParam(s("Vendor"), text);
    } else {
        sql << s("AND UPPER(I.[Desc]) LIKE :Like");
        // Both sides of the comparison are in upper case, so the search ignores case as well.
        q.setParam(s("Like"), db::LikePattern::Contains(text.toUpper()));
    }
    sql << s("AND ((I.DISCONTD IS NULL) OR (I.DISCONTD = FALSE))") << s("ORDER BY SORTED, I.Item");
    q.setSql(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        SpecialItem it;
        it.item = q[s("Item")].asString();
        // The codes are compared as they were read, with no trimming on either side.
        if (taken.contains(it.item))
            continue;
        it.desc = q[s("Desc")].asString();
        it.taxable = q[s("TAXABLE")].asString().trimmed();
        it.taxableBuy = q[s("TaxableBuy")].asString().trimmed();
        for (int l = 0; l < 5; ++l) {
            const QChar x = QLatin1Char(kLevels[l]);
            it.price[std::size_t(l)] = itemMoney(q[s("Price_") + x].value());
            it.cost[std::size_t(l)] = itemMoney(q[s("Cost_") + x].value());
            it.buff[std::size_t(l)] = itemMoney(q[s("BuffCost_") + x].value());
        }
        items << it;
    }
    return items;
}

int MakeSpecial(db::Connection &con, const QList<SpecialItem> &items, const SpecialHeader &header,
                const std::array<SpecialGroupEntry, 3> &groups)
{
    // Index g runs through prices, costs and buffered costs in these three tables, in bases and in
    // groups, so their order must agree.
    static const char *const valueCols[] = {"PRICE_", "COST_", "BUFF_"};
    static const char *const entryCols[] = {"PER_", "COST_P_", "BUFF_P_"};
    static const char *const asValue[] = {"PricesAsValue", "CostsAsValue", "BuffsAsValue"};
    QStringList cols{s("ITEM"), s("STARTDT"), s("ENDDT"), s("SALEDESC")};
    for (int g = 0; g < 3; ++g) {
        for (int l = 0; l < 5; ++l) {
            cols << QLatin1String(valueCols[g]) + QLatin1Char(kLevels[l]);
            cols << QLatin1String(entryCols[g]) + QLatin1Char(kLevels[l]);
        }
        cols << QLatin1String(asValue[g]);
    }
    QStringList marks;
    // Parameters carry the names of their columns, so one statement serves the whole list: four
    // header columns plus three groups of eleven, 37 in all.
    for (const QString &c : cols)
        marks << s(":") + c;
    const QString sql = s("INSERT INTO SALE (") + cols.join(s(", ")) + s(") VALUES (") + marks.join(s(", ")) + s(")");
    db::Transaction tx(con);
    int made = 0;
    for (const SpecialItem &it : items) {
        // The item's row is held for the unit, so a special another program
        // makes for it meanwhile waits, and the list's overlap check is made
        // again here: never two specials of one item on one day.
        con.execute(s("UPDATE ITEM SET ITEM = ITEM WHERE ITEM = :Item"), {{s("Item"), it.item}});
        // The count also sees rows inserted earlier in this transaction, so an item that stands
        // twice in the list ends here too. The throw comes before the commit, which gives up the
        // specials of the whole list.
        if (con.scalar(s("SELECT COUNT(*) FROM SALE WHERE ITEM = :Item AND STARTDT <= :LastDay AND ENDDT >= :FirstDay"),
                       {{s("Item"), it.item}, {s("LastDay"), header.end}, {s("FirstDay"), header.start}})
                .toInt()
            > 0)
            throw EZarnException(8133, {}, {it.item.trimmed()});
        db::Params p{{s("ITEM"), it.item}, {s("STARTDT"), header.start}, {s("ENDDT"), header.end}, {s("SALEDESC"), header.desc}};
        const std::array<Money, 5> *bases[] = {&it.price, &it.cost, &it.buff};
        for (int g = 0; g < 3; ++g) {
            const SpecialGroupEntry &e = groups[std::size_t(g)];
            for (int l = 0; l < 5; ++l) {
                const QChar x = QLatin1Char(kLevels[l]);
                // The worked-out value is stored for every level, ticked or not, so the row is
                // complete by itself. Next to it goes the entry as typed, which is null for a
                // level without a tick.
                p.insert(QLatin1String(valueCols[g]) + x,
                         QVariant::fromValue(SpecialValue((*bases[g])[std::size_t(l)], e, l)));
                const std::optional<Money> v = e.entered(l);
                p.insert(QLatin1String(entryCols[g]) + x,
                         e.ticked[std::size_t(l)] && v ? QVariant::fromValue(*v) : QVariant(QMetaType(QMetaType::Double)));
            }
            p.insert(QLatin1String(asValue[g]), !e.percentMode);
        }
        con.execute(sql, p);
        ++made;
    }
    tx.commit();
    return made;
}

// Deletes one special unless something was sold under it. The codes are trimmed for the search in
// the order lines, while the delete uses the item code as it was passed in.
void DeleteSpecialRow(db::Connection &con, const QString &item, const SpecialHeader &header)
{
    // The item and its rolls, as the order lines name them.
    QStringList codes{item.trimmed()};
    {
        db::Query q(con.shared_from_this(), s("SELECT ITEM FROM ITEM WHERE TYPE = :Type AND TRIM(PARENTITEM) = :Parent"));
        q.setParam(s("Type"), int(itRollStock));
        q.setParam(s("Parent"), item.trimmed());
        q.open();
        for (q.first(); !q.eof(); q.next())
            codes << q[s("ITEM")].asString().trimmed();
    }
    db::Params p{{s("FirstDay"), header.start}, {s("LastDay"), header.end}};
    QStringList marks;
    for (int i = 0; i < codes.size(); ++i) {
        // An item with two rolls gives ":c0, :c1, :c2". The item itself is in the list from the
        // start, so the IN list is not empty.
        marks << s(":c") + QString::number(i);
        p.insert(s("c") + QString::number(i), codes[i]);
    }
    db::Transaction tx(con);
    const QVariant sold = con.scalar(s("SELECT COUNT(*) FROM OEDET WHERE ONSALE = TRUE AND TRIM(ITEM) IN (")
                                         + marks.join(s(", ")) + s(") AND SALEDATE BETWEEN :FirstDay AND :LastDay"),
                                     p);
    if (sold.toInt() > 0)
        throw EZarnException(6374);
    // Dates and description are matched along with the item, so its specials for other periods
    // stay.
    con.execute(s("DELETE FROM SALE WHERE ITEM = :Item AND STARTDT = :FirstDay AND ENDDT = :LastDay AND SALEDESC = :Desc"),
                {{s("Item"), item}, {s("FirstDay"), header.start}, {s("LastDay"), header.end}, {s("Desc"), header.desc}});
    tx.commit();
}

// The ids are trimmed here and the code is trimmed in WithGst, so padding does not spoil the
// match.
QMap<QString, Money> ReadGstRates(db::Connection &con)
{
    QMap<QString, Money> rates;
    db::Query q(con.shared_from_this(), s("SELECT ID, RATE FROM GSTRATES"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        rates.insert(q[s("ID")].asString().trimmed(), itemMoney(q[s("RATE")].value()));
    return rates;
}

// A rate is a percentage: 19.99 at a rate of 15 is 19.99 x 115 / 100 = 22.9885, rounded to 22.99.
// With a blank or unknown code the amount comes back as it was, not even rounded.
Money WithGst(Money amount, const QMap<QString, Money> &rates, const QString &code)
{
    const auto it = rates.constFind(code.trimmed());
    if (code.trimmed().isEmpty() || it == rates.constEnd())
        return amount;
    return RoundTo2DP(Money::fromRaw(mulDiv(amount.raw(), 100 * kScale + it->raw(), 100 * kScale)));
}

// ---- discontinue, bins, reminders ------------------------------------------

void DiscontinueItems(db::Connection &con, const QStringList &codes, bool withSamples)
{
    // The items and their samples change together: an error on one code throws before the commit
    // for the whole list.
    db::Transaction tx(con);
    for (const QString &code : codes) {
        con.execute(s("UPDATE Item SET DiscontD = TRUE WHERE Item = :Item"), {{s("Item"), code}});
        if (withSamples)
            con.execute(s("UPDATE Item SET DiscontD = TRUE WHERE ParentItem = :Item AND ") + SamplesOnly(), {{s("Item"), code}});
    }
    tx.commit();
}

// Lists what lies in a bin, ignoring case and outer blanks. newBin starts as the present bin, so a
// row the user does not touch is recognised in UpdateBins and skipped.
QList<BinRow> FindBin(db::Connection &con, bool multiLoc, const QString &bin)
{
    const QString wanted = bin.trimmed().toUpper();
    QList<BinRow> rows;
    const auto read = [&](const QString &sql, bool perLocation) {
        db::Query q(con.shared_from_this(), sql);
        q.setParam(s("Bin"), wanted);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            BinRow r;
            r.item = q[s("Item")].asString();
            r.desc = q[s("Desc")].asString();
            r.category = q[s("Category")].asString();
            r.cls = q[s("Class")].asString();
            r.subClass = q[s("SubClass")].asString();
            r.onHand = q[s("OnHand")].asFloat();
            r.type = q[s("Type")].asInteger();
            r.newBin = q[s("BinLocation")].asString().trimmed();
            if (perLocation) {
                r.itemLoc = q[s("ItemLoc")].asInteger();
                r.locName = q[s("ShortName")].asString();
            }
            rows << r;
        }
    };
    if (multiLoc) {
        // With several locations, types 1 and 5 keep their bin per location in ItemDet, so one
        // item can give several rows, while type 8 is read from Item. The outer join keeps a row
        // whose location is missing from ItemLocations.
        read(s("SELECT I.Item, I.[Desc], I.Category, I.Class, I.SubClass, I.Type, D.OnHand, D.BinLocation, D.ItemLoc, "
               "L.ShortName FROM Item I INNER JOIN ItemDet D ON I.Item = D.Item LEFT OUTER JOIN ItemLocations L ON "
               "L.ID = D.ItemLoc WHERE I.Type IN (1,5) AND UPPER(TRIM(D.BinLocation)) = :Bin ORDER BY I.Item, D.ItemLoc"),
             true);
        read(s("SELECT Item, [Desc], Category, Class, SubClass, Type, OnHand, BinLocation FROM Item WHERE Type IN (8) "
               "AND UPPER(TRIM(BinLocation)) = :Bin ORDER BY Item"),
             false);
    } else {
        read(s("SELECT Item, [Desc], Category, Class, SubClass, Type, OnHand, BinLocation FROM Item WHERE Type IN "
               "(1,5,8) AND UPPER(TRIM(BinLocation)) = :Bin ORDER BY Item"),
             false);
    }
    return rows;
}

// Writes the changed bins and returns the number of database rows changed, which can be lower than
// the number of edited rows. The bin passed must be the one the rows were found under, because it
// serves as the guard in both statements.
int UpdateBins(db::Connection &con, bool multiLoc, const QString &bin, const QList<BinRow> &rows)
{
    const QString old = bin.trimmed().toUpper();
    int written = 0;
    db::Transaction tx(con);
    for (const BinRow &r : rows) {
        const QString nb = r.newBin.trimmed().toUpper();
        if (nb == old)
            continue;
        // A blank new bin is stored as null, which takes the item out of its bin.
        const QVariant value = nb.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(nb);
        // Guarded by the bin the list was found in: a row another user has
        // moved meanwhile is no longer in it and keeps where it went.
        const db::Params p{{s("Bin"), value}, {s("Item"), r.item}, {s("Loc"), r.itemLoc}, {s("Old"), old}};
        // Has to mirror the split in FindBin: a row read from ItemDet goes back there by item and
        // location, and the rest go to Item. itemLoc has been filled in just for rows read per
        // location.
        if (multiLoc && (IsStock(r.type) || IsStockItem(r.type)))
            written += con.execute(s("UPDATE ItemDet SET BinLocation = :Bin WHERE Item = :Item AND ItemLoc = :Loc AND "
                                     "UPPER(TRIM(BinLocation)) = :Old"),
                                   p);
        else
            written += con.execute(s("UPDATE Item SET BinLocation = :Bin WHERE Item = :Item AND UPPER(TRIM(BinLocation)) = :Old"),
                                   p);
    }
    tx.commit();
    return written;
}

// Gives the listed items the same text and turns their reminder on, replacing any text they had.
// The list is written in one transaction.
void SetReminders(db::Connection &con, const QStringList &codes, const QString &text)
{
    db::Transaction tx(con);
    for (const QString &code : codes)
        con.execute(s("UPDATE Item SET Reminder = TRUE, Reminder_T = :Text WHERE Item = :Item"),
                    {{s("Text"), text}, {s("Item"), code}});
    tx.commit();
}

} // namespace zarn::ad
