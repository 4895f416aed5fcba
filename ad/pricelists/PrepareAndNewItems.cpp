// Real descriptions prepared for the match, and new items made from the
// price-list rows no product claims.
#include "ItemRowWrite.h"
#include "LoadWorkbook.h"
#include "zarn/ad/PriceListLoads.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/sheets/Workbook.h"

#include <QRegularExpression>
#include <QSet>

#include "LoadText.h"

namespace zarn::ad {

using loads::s;

namespace {
// Top-level items: no parent.
const char *const kTopLevel = "(PARENTITEM IS NULL OR TRIM(PARENTITEM) = '')";
} // namespace

// Binds values under generated names p0, p1 and so on, so a mark never depends on a column name.
// For COST and ITEM the statement ends in ([COST], [ITEM]) VALUES (:p0, :p1). The brackets are
// needed for columns such as DESC, MIN and MAX, which are SQL words. Table and column names go
// into the text as they are, so callers must pass fixed names. An invalid QVariant, as text()
// returns for blanks, stands for NULL.
void InsertRow(db::Connection &con, const QString &table, const QVariantMap &values)
{
    QStringList cols, marks;
    db::Params p;
    int n = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++n) {
        cols << QLatin1Char('[') + it.key() + QLatin1Char(']');
        const QString mark = s("p") + QString::number(n);
        marks << QLatin1Char(':') + mark;
        p.insert(mark, it.value());
    }
    con.execute(s("INSERT INTO ") + table + s(" (") + cols.join(s(", ")) + s(") VALUES (") + marks.join(s(", ")) +
                    s(")"),
                p);
}

// The number is compared as passed, without trimming, so the caller must hand over the padded form
// that is stored.
bool ItemExists(db::Connection &con, const QString &item)
{
    return con.scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), item}}).toInt() > 0;
}

// ---- prepare ------------------------------------------------------------------

QString RealDescFrom(const QString &desc, const QString &remove)
{
    // Without this test an empty search text would be found at position 0 and the whole
    // description would be cut away.
    if (remove.isEmpty())
        return desc;
    // Case is ignored, and everything from the first match on is dropped, not just the match. "Oak
    // Plank 5in" with "plank" gives "Oak ", trailing blank included.
    const qsizetype at = desc.toUpper().indexOf(remove.toUpper());
    return at < 0 ? desc : desc.left(at);
}

// Reads the vendor's top-level items into memory. COALESCE makes NULL sort like an empty text, so
// items without a real description come first, ordered by item number.
QList<PrepareRow> PrepareItemsOf(db::Connection &con, const QString &vendor)
{
    QList<PrepareRow> out;
    db::Query q(con.shared_from_this(), s("SELECT ITEM, [DESC], REALLDESC FROM ITEM WHERE VENDOR = :V AND ") +
                                            s(kTopLevel) + s(" ORDER BY COALESCE(REALLDESC, ''), ITEM"));
    q.setParam(s("V"), LoadVendorKey(vendor));
    q.setReadOnly(true);
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << PrepareRow{q[s("ITEM")].asString(), q[s("DESC")].asString(), q[s("REALLDESC")].asString()};
    return out;
}

// Collects the items with a blank real description first, so progress can report a fixed total.
// The result counts the rows the updates really changed, which can be lower than that total.
int PrepareRealDescriptions(db::Connection &con, const QString &vendor, const QString &remove,
                            const LoadProgress &progress)
{
    db::Transaction tx(con);
    QList<PrepareRow> rows;
    for (const PrepareRow &r : PrepareItemsOf(con, vendor))
        if (r.realDesc.trimmed().isEmpty())
            rows << r;
    int changed = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // Only a row still without one: a real description typed meanwhile stays.
        changed += con.execute(s("UPDATE ITEM SET REALLDESC = :R WHERE ITEM = :I AND "
                                 "(REALLDESC IS NULL OR TRIM(REALLDESC) = '')"),
                               {{s("R"), RealDescFrom(rows[i].desc, remove).left(35)}, {s("I"), rows[i].item}});
        if (progress)
            progress(i + 1, int(rows.size()));
    }
    tx.commit();
    return changed;
}

// Clears the real descriptions of all the vendor's top-level items, including those typed by hand.
// Afterwards PrepareRealDescriptions finds them blank and fills them again.
int ResetRealDescriptions(db::Connection &con, const QString &vendor)
{
    db::Transaction tx(con);
    const int n = con.execute(s("UPDATE ITEM SET REALLDESC = NULL WHERE VENDOR = :V AND ") + s(kTopLevel),
                              {{s("V"), LoadVendorKey(vendor)}});
    tx.commit();
    return n;
}

void SetRealDescription(db::Connection &con, const QString &item, const QString &realDesc)
{
    // Cut to 35 characters before the blank test, and stored as NULL when blank, so a cleared item
    // counts as unprepared again.
    const QString value = realDesc.left(35);
    con.execute(s("UPDATE ITEM SET REALLDESC = :R WHERE ITEM = :I"),
                {{s("R"), value.trimmed().isEmpty() ? QVariant() : QVariant(value)}, {s("I"), item}});
}

// ---- new items -----------------------------------------------------------------

QString ExpandRealDescMask(const QString &text, const QString &realDesc)
{
    QString out = text;
    // The mask is escaped so its characters match literally, and it is built once for all calls.
    static const QRegularExpression mask(QRegularExpression::escape(kRealDescMask),
                                         QRegularExpression::CaseInsensitiveOption);
    // A replacement text is taken literally, whatever it holds.
    QStringList parts = out.split(mask);
    // Joining puts the description at each place the mask stood. Text without the mask splits into
    // one part and comes back unchanged.
    return parts.join(realDesc);
}

// A blank account passes here, since whether one is required is decided in NewItemsMissing. An
// unknown account and a header account raise different messages, both naming the field through
// fieldText.
void CheckTemplateAccount(db::Connection &con, const QString &acct, int fieldText)
{
    if (acct.trimmed().isEmpty())
        return;
    const QVariantList row = con.row(s("SELECT Header FROM Acct WHERE Acct = :A"), {{s("A"), acct}});
    if (row.isEmpty())
        throw EZarnException(6006, {fieldText});
    if (row.value(0).toBool())
        throw EZarnException(6062, {fieldText});
}

// A blank counts as 0. Text that does not parse as money and negative amounts are refused with
// separate messages, so a returned value is zero or more.
double TemplateNumber(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return 0;
    const std::optional<db::Money> m = db::Money::parse(typed.trimmed());
    if (!m)
        throw EZarnException(6097);
    if (*m < db::Money())
        throw EZarnException(6198);
    return m->toDouble();
}

// Returns the names of what is still missing, joined by commas, and an empty text when the
// template is complete. A blank vendor and a factor of 0 give "vendor, FACTOR". It reads the
// template only; whether the accounts exist is checked by CheckTemplateAccount.
QString NewItemsMissing(db::Connection &, const NewItemTemplate &t, const QString &vendor, const QString &path,
                        int commMode)
{
    const auto blank = [](const QString &v) { return v.trimmed().isEmpty(); };
    // An account is judged by the part AccountOfAccount returns, so one that has other segments
    // but not that part counts as missing.
    const auto natural = [](const QString &acct) { return AccountOfAccount(acct).trimmed(); };
    QStringList missing;
    if (blank(vendor))
        missing << s("vendor");
    if (blank(path))
        missing << s("workbook");
    const QList<QPair<const char *, QString>> required{
        {"CLASS", t.cls},           {"DESC", t.desc},         {"SUBCLASS", t.subClass},
        {"SORTKEY", t.sortKey},     {"SORTCOLOUR", t.sortColour}, {"TAXABLE", t.taxable},
        {"TaxableBuy", t.taxableBuy}, {"UOFMSALES", t.uofmSales}, {"UOFMORDERS", t.uofmOrders}};
    for (const auto &[name, value] : required)
        if (blank(value))
            missing << s(name);
    if (t.factor <= 0)
        missing << s("FACTOR");
    if (t.min < 0)
        missing << s("MIN");
    // The maximum may equal the minimum but not lie below it: 5 and 3 report MAX.
    if (t.max < 0 || t.max < t.min)
        missing << s("MAX");
    // The five level descriptions map to letters, so index 0 reports DESC_A and index 4 DESC_E.
    for (int l = 0; l < 5; ++l)
        if (blank(t.levelDesc[size_t(l)]))
            missing << s("DESC_") + QChar(QLatin1Char('A' + l));
    if (natural(t.revAcct).isEmpty())
        missing << s("REVACCT");
    // These accounts are written for inventory items alone, so a non-inventory template may leave
    // them blank.
    if (t.inventory)
        for (const auto &[name, value] : QList<QPair<const char *, QString>>{{"COSACCT", t.cosAcct},
                                                                              {"INVACCT", t.invAcct},
                                                                              {"INVACCTS", t.invAcctS},
                                                                              {"REVACCTS", t.revAcctS},
                                                                              {"COSACCTS", t.cosAcctS}})
            if (natural(value).isEmpty())
                missing << s(name);
    // Either one being blank is reported under the single name SAM_CLASS.
    if (t.makeSample && (blank(t.samClass) || blank(t.samSubClass)))
        missing << s("SAM_CLASS");
    // The same condition decides in RunNewItems whether CommRate is written; the two must stay in
    // step.
    if (t.payComm && commMode == 1 && t.commRate <= 0)
        missing << s("CommRate");
    return missing.join(s(", "));
}

namespace {

// Cuts to the column width first and tests for blank second. With width 3, three blanks followed
// by "A" become NULL, because nothing visible is left after the cut. Leading blanks are otherwise
// kept.
QVariant text(const QString &v, int width)
{
    const QString cut = v.left(width);
    return cut.trimmed().isEmpty() ? QVariant() : QVariant(cut);
}

// One planned item: its sheet row, the data read from it and the numbers reserved for it. The
// sample number stays empty when no samples are made, and factorID stays 0 for non-inventory
// items.
struct NewRow {
    int row = 0;
    PriceListRow data;
    QString item, sample;
    qint64 factorID = 0;
};

// The next item number not in use, shaped by `shape`.
QString nextFreeItem(TSysNumbers &numbers, db::Connection &con, const std::function<QString(const QString &)> &shape)
{
    // The check is made on the shaped number, since that is what gets stored. Each turn takes a
    // fresh number from the counter, so one found in use is passed by for good.
    for (;;) {
        const QString n = shape(NumberText(numbers.TakeSysNumber(s(counters::Item.field), counters::Item.limit), 15));
        if (!ItemExists(con, n))
            return n;
    }
}

} // namespace

// Plans the new items, reserves their numbers, inserts everything in one transaction and then
// writes the numbers back to the workbook. It does not test the template itself, so the caller
// should have an empty result from NewItemsMissing first.
NewItemsOutcome RunNewItems(TdmSys &sys, const QString &vendorTyped, const QString &path, const NewItemTemplate &t,
                            const LoadProgress &progress)
{
    db::Connection &con = *sys.MainCon();
    const QString vendor = LoadVendorKey(vendorTyped);
    // The results of these two checks are not looked at, so they have to throw to stop the run,
    // and they come before the workbook is opened.
    CheckLoadVendor(con, vendor);
    CheckLoadWorkbook(path);
    LoadWorkbook wb = OpenLoadWorkbook(path);
    sheets::Sheet &sheet = wb.book->firstSheet();
    NewItemsOutcome out;
    out.rows = CountPriceListRows(sheet);
    const int commMode = sys.Sys().fieldByName(s("CommMode")).asInteger();

    // The rows that name no product yet, and their numbers, taken before the
    // unit of work (a counter stays taken after a rollback).
    QList<NewRow> todo;
    {
        // This snapshot decides which rows need a number. Any match at all, even an ambiguous one,
        // keeps a row off the list.
        const TVendorProducts before(con, vendor);
        QSet<QString> keys;
        for (int i = 0; i < out.rows; ++i) {
            const int r = kPriceListFirstRow + i;
            if (const std::optional<PriceListRow> row = ReadPriceListRow(sheet, r)) {
                const QString key = RealDescKey(row->realDesc);
                // Two rows with the same key would otherwise create two products. The first row
                // wins, and later ones get neither an item nor a mark in the workbook.
                if (before.find(row->realDesc).isEmpty() && !keys.contains(key)) {
                    keys.insert(key);
                    todo << NewRow{r, *row, {}, {}, 0};
                }
            }
        }
    }
    TSysNumbers numbers(sys);
    // Numbers are taken after the list is complete, so rows that already have a product use none
    // up.
    for (NewRow &n : todo) {
        n.item = nextFreeItem(numbers, con, [](const QString &v) { return v; });
        // The sample draws its own number from the same counter and puts a Z before it,
        // right-justified to 15 places: 123 becomes Z123 behind 11 blanks.
        if (t.makeSample)
            n.sample = nextFreeItem(numbers, con,
                                    [](const QString &v) { return RightJustify(s("Z") + v.trimmed(), 15); });
        if (t.inventory)
            n.factorID = numbers.NextFactorID();
    }

    const int type = t.inventory ? int(itProduct) : int(itNonInventory);
    db::Transaction tx(con);
    // Read once more inside the transaction, as products may have appeared since the plan was
    // made. It is not updated by the inserts below; repeats within the workbook were already
    // removed through keys.
    const TVendorProducts inside(con, vendor);
    for (int i = 0; i < todo.size(); ++i) {
        const NewRow &n = todo[i];
        // A row skipped here leaves its reserved numbers unused and makes no progress call.
        if (!inside.find(n.data.realDesc).isEmpty())
            continue; // made meanwhile by someone else
        const QString real = n.data.realDesc;
        const auto expand = [&real](const QString &v) { return ExpandRealDescMask(v, real); };
        // Template texts that may hold the mask are expanded first, upper-cased where needed and
        // cut to width last, so the limit applies to the final text. Cost and buffered cost come
        // from level A, as in the price-list load.
        QVariantMap item{{s("ITEM"), n.item},
                         {s("DESC"), text(expand(t.desc), 35)},
                         {s("TAXABLE"), text(t.taxable, 3)},
                         {s("TaxableBuy"), text(t.taxableBuy, 3)},
                         {s("Category"), text(t.catID, 3)},
                         {s("CLASS"), text(t.cls, 3)},
                         {s("SUBCLASS"), text(t.subClass, 3)},
                         {s("UOFMSALES"), text(t.uofmSales, 6)},
                         {s("UOFMORDERS"), text(t.uofmOrders, 6)},
                         {s("FACTOR"), t.factor},
                         {s("ONHAND"), 0.0},
                         {s("ONORDER"), 0.0},
                         {s("PHYSICAL"), 0.0},
                         {s("VENDOR"), vendor},
                         {s("REVACCT"), text(t.revAcct, 40)},
                         {s("MIN"), t.min},
                         {s("MAX"), t.max},
                         {s("DEBIT"), t.debit},
                         {s("ALIASNAME"), text(expand(t.aliasName).toUpper(), 15)},
                         {s("ALIASLDESC"), text(expand(t.aliasLDesc), 35)},
                         {s("REALNAME"), text(expand(t.realName).toUpper(), 15)},
                         {s("REALLDESC"), text(real, 35)},
                         {s("SORTKEY"), text(expand(t.sortKey).toUpper(), 35)},
                         {s("SORTCOLOUR"), text(expand(t.sortColour).toUpper(), 35)},
                         {s("DISCONTD"), false},
                         {s("POPUP"), false},
                         {s("USEXL"), false},
                         {s("REMINDER"), false},
                         {s("CANAPPRO"), false},
                         {s("ENTITY"), text(t.entity, 4)},
                         {s("PAYCOMM"), t.payComm},
                         {s("TYPE"), type},
                         {s("COST"), QVariant::fromValue(n.data.value(s("COST_A")))},
                         {s("BUFFCOST"), QVariant::fromValue(n.data.value(s("BUFFCOST_A")))}};
        if (t.payComm && commMode == 1)
            item.insert(s("CommRate"), t.commRate);
        if (t.inventory) {
            item.insert(s("INVACCT"), text(t.invAcct, 40));
            item.insert(s("COSACCT"), text(t.cosAcct, 40));
            item.insert(s("REVACCTS"), text(t.revAcctS, 40));
            item.insert(s("INVACCTS"), text(t.invAcctS, 40));
            item.insert(s("COSACCTS"), text(t.cosAcctS, 40));
        }
        for (int l = 0; l < 5; ++l)
            item.insert(s("DESC_") + QChar(QLatin1Char('A' + l)), text(t.levelDesc[size_t(l)], 35));
        // Column names and values are paired by position, so the row's values must keep the order
        // of PriceListColumns().
        for (int c = 0; c < 16; ++c)
            item.insert(PriceListColumns()[c], QVariant::fromValue(n.data.values[size_t(c)]));
        InsertRow(con, s("ITEM"), item);
        out.made << n.item;
        if (t.makeSample) {
            // The sample starts as a copy, so it shares the item's prices, vendor and
            // descriptions. Removing a key that was never set, such as REVACCTS on a non-inventory
            // item, does nothing.
            QVariantMap sample = item;
            for (const char *dropped : {"ONORDER", "PHYSICAL", "REVACCTS", "INVACCTS", "COSACCTS", "CommRate"})
                sample.remove(s(dropped));
            sample.insert(s("ITEM"), n.sample);
            sample.insert(s("Category"), text(t.samCat, 3));
            sample.insert(s("CLASS"), text(t.samClass, 3));
            sample.insert(s("SUBCLASS"), text(t.samSubClass, 3));
            sample.insert(s("ONHAND"), 1.0);
            // The parent link keeps the sample out of the top-level queries above and lets the
            // price-list load update it along with its item.
            sample.insert(s("PARENTITEM"), n.item);
            sample.insert(s("TYPE"), int(itSample));
            sample.insert(s("PAYCOMM"), false);
            InsertRow(con, s("ITEM"), sample);
            out.samples << n.sample;
        }
        // Gives an inventory item its default unit, with the same factor and costs as the item
        // row. The ID was reserved before the transaction began.
        if (t.inventory)
            InsertRow(con, s("ItemFactors"),
                      {{s("FactorID"), n.factorID},
                       {s("Item"), n.item},
                       {s("UOFM"), text(t.uofmOrders, 6)},
                       {s("Factor"), t.factor},
                       {s("Cost"), QVariant::fromValue(n.data.value(s("COST_A")))},
                       {s("BuffCost"), QVariant::fromValue(n.data.value(s("BUFFCOST_A")))},
                       {s("Descript"), s("Default")}});
        // These cells change in memory only. Column 2 is the one the price-list load also fills
        // with the item number.
        if (wb.writable) {
            sheet.setText(n.row, 1, s("Yes"));
            sheet.setText(n.row, 2, n.item.trimmed());
        }
        if (progress)
            progress(i + 1, int(todo.size()));
    }
    // The commit comes before the save, so a failure among the inserts leaves the workbook file
    // without numbers of items that do not exist.
    tx.commit();
    if (wb.writable && wb.book->isModified())
        wb.book->save();
    // Tells whether the workbook could be written, and is true even when no row needed a new item.
    out.writtenBack = wb.writable;
    return out;
}

} // namespace zarn::ad
