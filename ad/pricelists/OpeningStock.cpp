// Opening stock: staged lines, their import from a workbook, their post.
#include "zarn/ad/OpeningStock.h"

#include "ItemRowWrite.h"
#include "LoadWorkbook.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sheets/Workbook.h"

#include <QHash>
#include <QScopeGuard>

#include "LoadText.h"

namespace zarn::ad {

using loads::s;

namespace {
// Brings a typed item key to the form used in the lookups here: trimmed, upper case,
// right-justified to the width. Blank or all-space text gives a null string instead of padding, so
// callers can test isEmpty() to mean "nothing entered".
QString keyEntry(const QString &typed, int width)
{
    const QString t = typed.trimmed().toUpper();
    return t.isEmpty() ? QString() : RightJustify(t, width);
}

// The kinds of item an opening-stock line cannot name, with the text that
// names each, in the order they are tested.
int notProductKind(int type)
{
    // The first test that matches wins, so a type that satisfies two of them is reported under the
    // earlier one. 0 means no test matched and the type is accepted; otherwise the number goes
    // into message 6310 as its second text.
    const std::pair<bool (*)(int), int> kinds[] = {{IsLabour, 145},    {IsSample, 144},      {IsNonInvProduct, 146},
                                                   {IsStock, 143},     {IsStockItem, 504},   {IsKit, 387},
                                                   {IsExpenseItem, 567}, {IsShortEnd, 576}};
    for (const auto &[test, text] : kinds)
        if (test(type))
            return text;
    return 0;
}

// A money column as read: the data layer's money, or a plain number.
double moneyValue(const QVariant &v)
{
    return v.userType() == qMetaTypeId<db::Money>() ? v.value<db::Money>().toDouble() : v.toDouble();
}

// Folds blank, unreadable, zero and negative text into one empty result, so the import can refuse
// a row with a single test per column.
std::optional<db::Money> positiveMoney(const QString &text)
{
    const std::optional<db::Money> m = db::Money::parse(text.trimmed());
    if (!m || *m <= db::Money())
        return std::nullopt;
    return m;
}
} // namespace

// Hangs the staging table's defaults, checks and messages on its events, so lines typed by hand
// and lines added by ImportOpeningStock meet the same rules. The handlers capture this, so the
// rules object must live as long as the table can still fire them.
TLoadOpenStockRules::TLoadOpenStockRules(TdmSys &sys, db::Table &staging) : sys_(sys), t_(staging)
{
    db::Table &t = t_;
    t.setTableName(s("LoadOpenStock"));
    t.setIndexName(s("PK_ID"));
    t.onNewRecord = [this](db::DataSet &ds) {
        ds[s("Date")].setAsDate(sys_.DateInPeriod(sys_.Sys()[s("GLPERIOD")].asString()));
    };
    t.afterOpen = [this](db::DataSet &ds) {
        for (const char *f : {"Item", "RNum"}) {
            db::Field &field = ds[s(f)];
            // Typed text is normalised before it is stored. A blank entry clears the field to
            // null, which the checks below let through, while beforePost demands the Item and
            // PostOpeningStock supplies a number where RNum is blank.
            field.onSetText = [](db::Field &x, const QString &typed) {
                const QString key = keyEntry(typed, 15);
                key.isEmpty() ? x.clear() : x.setAsString(key);
            };
        }
        // Blank passes here because beforePost reports it along with the other gaps. An unknown
        // item raises 6006, and an item of a kind that cannot carry opening stock raises 6310
        // naming that kind.
        ds[s("Item")].onValidate = [this](db::Field &f) {
            const QString item = f.asString();
            if (item.trimmed().isEmpty())
                return;
            const QVariantList row = sys_.MainCon()->row(
                s("SELECT TYPE, COST_A, BUFFCOST_A, [DESC] FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
            if (row.isEmpty())
                throw EZarnException(6006, {139});
            if (const int kind = notProductKind(row.value(0).toInt()))
                throw EZarnException(6310, {139, kind});
        };
        // Choosing an item overwrites both costs and the description with the product's own. Code
        // that has its own values for these must therefore set Item first and the others
        // afterwards, as the import does.
        ds[s("Item")].onChange = [this](db::Field &f) {
            const QVariantList row = sys_.MainCon()->row(
                s("SELECT COST_A, BUFFCOST_A, [DESC] FROM ITEM WHERE ITEM = :I"), {{s("I"), f.asString()}});
            if (row.isEmpty())
                return;
            db::DataSet &d = f.dataSet();
            d[s("Cost")].setAsFloat(moneyValue(row.value(0)));
            d[s("Buff")].setAsFloat(moneyValue(row.value(1)));
            d[s("Description")].setAsString(row.value(2).toString());
        };
        // RNum names an item yet to be created, so here an existing item is the error, the reverse
        // of the test on Item.
        ds[s("RNum")].onValidate = [this](db::Field &f) {
            if (!f.asString().trimmed().isEmpty() && ItemExists(*sys_.MainCon(), f.asString()))
                throw EZarnException(6004, {123});
        };
        ds[s("Entity")].onValidate = [this](db::Field &f) {
            if (f.asString().trimmed().isEmpty())
                return;
            if (sys_.MainCon()->scalar(s("SELECT COUNT(*) FROM ENTITY WHERE ENTITY = :E"), {{s("E"), f.asString()}})
                    .toInt() == 0)
                throw EZarnException(6006, {90});
        };
        db::Field &date = ds[s("Date")];
        // Blank text clears the date. Text that cannot be read as a short date raises 6023, with
        // the expected format in the message, and the field keeps its former value.
        date.onSetText = [](db::Field &f, const QString &typed) {
            if (typed.trimmed().isEmpty())
                return f.clear();
            const std::optional<QDate> d = db::readShortDate(typed);
            if (!d)
                throw EZarnException(6023, {}, {db::shortDateFormat()});
            f.setAsDate(*d);
        };
        date.onValidate = [this](db::Field &f) {
            if (f.isNull())
                return;
            if (!IsDateInPeriod(sys_.Periods(), sys_.Sys()[s("GLPERIOD")].asString(), f.asDate()))
                throw EZarnException(6123);
        };
        // Refuses negative amounts; zero gets past this check and is caught as missing in
        // beforePost. Each handler holds its own copy of the text number, since the loop variable
        // is gone by the time it runs.
        for (const auto &[name, text] : {std::pair{"Cost", 128}, std::pair{"Buff", 129}})
            ds[s(name)].onValidate = [text](db::Field &f) {
                if (f.asFloat() < 0)
                    throw EZarnException(6106, {text});
            };
        for (const char *money : {"Qty", "Cost", "Buff"})
            ds[s(money)].displayFormat = sys_.GetPriceDisplayFormat();
    };
    // Gathers all the gaps first, so the user sees them in one message. Each gap adds a carriage
    // return, its text and a comma; the last comma is then swapped for a full stop. With Qty and
    // Cost missing, the message lists texts 302 and 128 on separate lines, ending ",", then ".".
    t.beforePost = [this](db::DataSet &ds) {
        QStringList missing;
        const auto need = [&missing](bool gap, int text) {
            if (gap)
                missing << s("\r") + LoadZarnResString(text) + QLatin1Char(',');
        };
        need(ds[s("Item")].asString().trimmed().isEmpty(), 123);
        need(ds[s("Qty")].asFloat() == 0, 302);
        need(ds[s("Cost")].asFloat() == 0, 128);
        need(ds[s("Buff")].asFloat() == 0, 129);
        need(!ds[s("Date")].asDate().isValid(), 4);
        need(ds[s("Description")].asString().trimmed().isEmpty(), 162);
        // Location and entity are demanded only when the system runs with several of them. An
        // ItemLoc of 0 counts as not filled in.
        need(sys_.MultiLoc() && ds[s("ItemLoc")].asInteger() == 0, 516);
        need(sys_.MultiAcct() && ds[s("Entity")].asString().trimmed().isEmpty(), 90);
        if (missing.isEmpty())
            return;
        QString text = missing.join(QString());
        text.chop(1);
        throw EZarnException(6009, {}, {text + QLatin1Char('.')});
    };
}

// Tries column 8 first as a true date cell, then as short-date text, and falls back to today. A
// number not formatted as a date goes through the text route. Bad input does not raise an error
// here.
QDate OpeningStockSheetDate(const sheets::Sheet &sheet, int row, const QDate &today)
{
    const sheets::Cell c = sheet.cell(row, 8);
    if (c.kind() == sheets::CellKind::Number && c.isDate() && c.dateTime().isValid())
        return c.dateTime().date();
    if (const std::optional<QDate> d = db::readShortDate(c.valueText().trimmed()))
        return *d;
    return today;
}

// Reads columns 1 mark, 2 product, 3 new item, 4 description, 5 entity, 6 location, 7 quantity, 8
// date, 9 cost, 10 buff, 11 dye, 12 roll and 13 bin. Rows that fail the tests made here are
// counted as skipped; an exception from the staging table's rules ends the import, leaving the
// earlier rows already posted to staging.
OpeningStockImport ImportOpeningStock(TdmSys &sys, db::Table &staging, const QString &path)
{
    CheckLoadWorkbook(path);
    db::Connection &con = *sys.MainCon();
    LoadWorkbook wb = OpenLoadWorkbook(path);
    sheets::Sheet &sheet = wb.book->activeSheet();
    OpeningStockImport out;
    const bool multiLoc = sys.MultiLoc(), multiAcct = sys.MultiAcct();
    // The location numbers are read once, so the row loop can test them without a query per row.
    QSet<int> locations;
    if (multiLoc) {
        db::Query q(con.shared_from_this(), s("SELECT ID FROM ItemLocations"));
        q.setReadOnly(true);
        q.open();
        for (q.first(); !q.eof(); q.next())
            locations.insert(q[s("ID")].asInteger());
    }
    // The marks made so far reach the file however the import ends.
    const auto saveMarks = [&] {
        if (wb.writable && wb.book->isModified())
            wb.book->save();
        out.writtenBack = wb.writable;
    };
    const auto text = [&sheet](int row, int column) { return sheet.cell(row, column).valueText().trimmed(); };
    try {
        // Row 1 is taken as headings. The first row without a product ends the import: if row 5
        // has a blank column 2, rows 6 onwards are not read, even when filled.
        for (int r = 2;; ++r) {
            const QString product = keyEntry(text(r, 2), 15);
            if (product.isEmpty())
                break;
            // The mark is compared in upper case, so the "Done" written below matches on a later
            // run and the row is not staged twice.
            if (text(r, 1).toUpper() == s("DONE") || !ItemExists(con, product)) {
                ++out.skipped;
                continue;
            }
            const QString newItem = keyEntry(text(r, 3), 15);
            // Tested before the line is appended, because the RNum check would raise an error and
            // stop the whole import, where this skips a single row.
            if (!newItem.isEmpty() && ItemExists(con, newItem)) {
                ++out.skipped;
                continue;
            }
            int loc = 0;
            if (multiLoc) {
                bool whole = false;
                // toInt() clears the flag for blank or non-integer text, so "2.5" is refused as
                // well as 0 and numbers not found in ItemLocations.
                loc = text(r, 6).toInt(&whole);
                if (!whole || loc == 0 || !locations.contains(loc)) {
                    ++out.skipped;
                    continue;
                }
            }
            const std::optional<db::Money> qty = positiveMoney(text(r, 7)), cost = positiveMoney(text(r, 9)),
                                           buff = positiveMoney(text(r, 10));
            if (!qty || !cost || !buff) {
                ++out.skipped;
                continue;
            }
            staging.append();
            // Item goes in before the other columns because its change handler fills Cost, Buff
            // and Description from the product. Set later, it would overwrite the sheet's values.
            staging[s("Item")].setText(product); // a product refused here stops the import
            if (!newItem.isEmpty())
                staging[s("RNum")].setText(newItem);
            // With column 4 blank, the product's description placed by the Item handler stays.
            if (!text(r, 4).isEmpty())
                staging[s("Description")].setAsString(text(r, 4));
            if (multiLoc)
                staging[s("ItemLoc")].setAsInteger(loc);
            if (multiAcct && !text(r, 5).isEmpty())
                staging[s("Entity")].setAsString(text(r, 5).toUpper());
            staging[s("Qty")].setAsFloat(qty->toDouble());
            // Replaces the period date given to a new record, even when column 8 is blank, in
            // which case the line gets today's date.
            staging[s("Date")].setAsDate(OpeningStockSheetDate(sheet, r, QDate::currentDate()));
            staging[s("Cost")].setAsFloat(cost->toDouble());
            staging[s("Buff")].setAsFloat(buff->toDouble());
            for (const auto &[field, column] : {std::pair{"Dye", 11}, std::pair{"Roll", 12}, std::pair{"BinLoc", 13}})
                if (!text(r, column).isEmpty())
                    staging[s(field)].setAsString(text(r, column));
            // beforePost runs here, so with several entities a blank column 5 raises 6009 and ends
            // the import instead of skipping the row. The mark follows the post, so a row that
            // failed to stage is not marked Done.
            staging.post();
            if (wb.writable)
                sheet.setText(r, 1, s("Done"));
            ++out.taken;
        }
    } catch (...) {
        // Rows staged before the failure keep their marks in a writable workbook, so a second run
        // over the corrected file skips them. The error is then passed on to the caller.
        saveMarks();
        throw;
    }
    saveMarks();
    return out;
}

namespace {

// A detached copy of one staged line, so the posting loop can delete lines without a query still
// open on the table.
struct StagedRow {
    int id = 0;
    QString item, roll, dye, entity, rnum, binLoc, description;
    double qty = 0, cost = 0, buff = 0;
    QDate date;
    int itemLoc = 0;
};

QList<StagedRow> stagedRows(db::Connection &con)
{
    QList<StagedRow> out;
    db::Query q(con.shared_from_this(), s("SELECT * FROM LoadOpenStock ORDER BY ID"));
    q.setReadOnly(true);
    q.open();
    // StagedRow is filled by position, so these values must stay in the order of its members.
    // Swapping two strings would still compile and put values in the wrong columns.
    for (q.first(); !q.eof(); q.next())
        out << StagedRow{q[s("ID")].asInteger(),          q[s("Item")].asString(),   q[s("Roll")].asString(),
                         q[s("Dye")].asString(),          q[s("Entity")].asString(), q[s("RNum")].asString(),
                         q[s("BinLoc")].asString(),       q[s("Description")].asString(),
                         q[s("Qty")].asFloat(),           q[s("Cost")].asFloat(),    q[s("Buff")].asFloat(),
                         q[s("Date")].asDate(),           q[s("ItemLoc")].asInteger()};
    return out;
}

// The product's columns a roll takes as they are.
const char *const kCopied[] = {"TAXABLE",    "TaxableBuy", "Category",   "CLASS",      "SUBCLASS",   "UOFMSALES",
                               "UOFMORDERS", "FACTOR",     "VENDOR",     "COST_A",     "COST_B",     "COST_C",
                               "COST_D",     "COST_E",     "BUFFCOST_A", "BUFFCOST_B", "BUFFCOST_C", "BUFFCOST_D",
                               "BUFFCOST_E", "DESC_A",     "DESC_B",     "DESC_C",     "DESC_D",     "DESC_E",
                               "MIN",        "MAX",        "KITNO",      "PRICE_A",    "PRICE_B",    "PRICE_C",
                               "PRICE_D",    "PRICE_E",    "PRICE",      "DEBIT",      "SUPPLYRFNO", "TYPECODE1",
                               "TYPECODE2",  "TYPECODE3",  "PARENTVEND", "ALTVEND",    "SORTKEY",    "SORTCOLOUR",
                               "PAYCOMM",    "CANAPPRO",   "SUBCOST"};

} // namespace

// Turns each staged line into an item of its own under its product, plus an inventory adjustment
// for the quantity, all in one batch. The lines are read twice: once to reserve numbers, once
// inside the transaction to post. An error midway leaves before the commit, so items, adjustments
// and deletions stand or fall together.
OpeningStockPost PostOpeningStock(TdmSys &sys, const QString &userName)
{
    db::Connection &con = *sys.MainCon();
    OpeningStockPost out;
    // With nothing staged, the run ends before a batch number is used up.
    const QList<StagedRow> before = stagedRows(con);
    if (before.isEmpty())
        return out;
    const bool multiLoc = sys.MultiLoc(), multiAcct = sys.MultiAcct();
    const QString period = sys.Sys()[s("GLPERIOD")].asString();
    const QString adjustAcct = sys.Sys()[s("INVSRKACCT")].asString();
    const bool commRates = sys.Sys()[s("CommMode")].asInteger() == 1;
    const QDate batchDate = sys.DateInPeriod(period);

    // Numbers before the unit of work: the batch, and a roll number for
    // each line that names none.
    TSysNumbers numbers(sys);
    out.batch = numbers.NextBatchNumber(8);
    QHash<int, QString> generated;
    for (const StagedRow &r : before)
        if (r.rnum.trimmed().isEmpty())
            for (;;) {
                // A counter value of 123 becomes "R123", right-justified to 15 to match the stored
                // key form. A number whose key already exists is dropped and the next one is
                // taken.
                const QString n = RightJustify(
                    s("R") + NumberText(numbers.TakeSysNumber(s(counters::Item.field), counters::Item.limit), 15)
                                 .trimmed(),
                    15);
                if (!ItemExists(con, n)) {
                    generated.insert(r.id, n);
                    break;
                }
            }

    // Names are bracketed because some, such as MIN and MAX, are SQL words. The same joined text
    // serves as both the insert list and the select list, which keeps source and target columns in
    // step.
    QStringList copied;
    for (const char *c : kCopied)
        copied << QLatin1Char('[') + s(c) + QLatin1Char(']');
    if (commRates)
        copied << s("[CommRate]");
    const QString copy = copied.join(s(", "));

    db::Transaction tx(con);
    {
        posting::TBatchTTLInsertValues b;
        b.Batch = out.batch;
        b.BatchType = s("IP");
        b.Period = period;
        b.Date = batchDate;
        sqlstatements::TSQLStatement st;
        posting::BatchTTLInsertSQL(b, st);
        con.execute(st.Text, st.Params);
    }
    // Read again inside the unit of work: what is posted is what is staged now.
    for (const StagedRow &r : stagedRows(con)) {
        // A line staged after the first read and without an RNum has no generated number. Its item
        // is empty, so it is passed over and waits for the next run.
        const QString item = r.rnum.trimmed().isEmpty() ? generated.value(r.id) : r.rnum;
        const QVariantList product = con.row(s("SELECT [DESC], TYPE, ENTITY FROM ITEM WHERE ITEM = :I"),
                                             {{s("I"), keyEntry(r.item, 15)}});
        // A line passed over stays staged, since its delete is not reached. When two lines name
        // the same RNum, the first creates the item and the second is passed over because that
        // item now exists.
        if (item.isEmpty() || ItemExists(con, item) || product.isEmpty() || product.value(1).toInt() != itProduct) {
            ++out.passedOver;
            continue;
        }
        const QString productDesc = product.value(0).toString();
        // Cut before trimming, so "Plush Carpet Beige" gives "PLUSH CARPET BE". A blank result is
        // stored as null in both name columns.
        const QString shortName = productDesc.left(15).trimmed().toUpper();
        const bool ownEntity = multiAcct && !r.entity.trimmed().isEmpty();
        // The new item is copied from its product's row, with the product as PARENTITEM and the
        // product's REVACCTS, INVACCTS and COSACCTS as its own accounts. ONHAND starts at 0: the
        // quantity is carried by the adjustment below. With several locations the bin is left null
        // here and goes to ItemDet instead.
        con.execute(s("INSERT INTO ITEM ([ITEM], [TYPE], [PARENTITEM], [DESC], [LOCALREFNO], [SUPPLYLOT], [COST], "
                      "[BUFFCOST], [ALIASLDESC], [REALLDESC], [ALIASNAME], [REALNAME], [REVACCT], [INVACCT], "
                      "[COSACCT], [ENTITY], [BinLocation], [ONHAND], [ONORDER], [PHYSICAL], [DISCONTD], [POPUP], "
                      "[USEXL], [REMINDER], ") +
                        copy +
                        s(") SELECT :N, 1, ITEM, :D, :R, :L, :C, :B, [DESC], [DESC], :S1, :S2, REVACCTS, INVACCTS, "
                          "COSACCTS, ENTITY, :BIN, 0, 0, 0, FALSE, FALSE, FALSE, FALSE, ") +
                        copy + s(" FROM ITEM WHERE ITEM = :P"),
                    {{s("N"), item},
                     {s("D"), r.description.left(35)},
                     {s("R"), r.roll.trimmed().isEmpty() ? QVariant() : QVariant(r.roll.trimmed())},
                     {s("L"), r.dye.trimmed().isEmpty() ? QVariant() : QVariant(r.dye.trimmed())},
                     {s("C"), QVariant::fromValue(db::Money::fromDouble(r.cost))},
                     {s("B"), QVariant::fromValue(db::Money::fromDouble(r.buff))},
                     {s("S1"), shortName.isEmpty() ? QVariant() : QVariant(shortName)},
                     {s("S2"), shortName.isEmpty() ? QVariant() : QVariant(shortName)},
                     {s("BIN"), multiLoc || r.binLoc.trimmed().isEmpty() ? QVariant() : QVariant(r.binLoc.trimmed())},
                     {s("P"), keyEntry(r.item, 15)}});
        QString itemEntity = product.value(2).toString();
        // An entity on the line replaces the product's. The accounts just copied are read back and
        // rebuilt with the new entity, keeping their cost centre and account parts; a blank
        // account becomes null.
        if (ownEntity) {
            itemEntity = r.entity.trimmed();
            const QVariantList accts =
                con.row(s("SELECT INVACCT, COSACCT, REVACCT FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
            const auto rebuilt = [&itemEntity](const QVariant &a) {
                const QString code = a.toString();
                return code.trimmed().isEmpty()
                           ? QVariant()
                           : QVariant(BuildFullAccount(itemEntity, CostCentreOfAccount(code), AccountOfAccount(code)));
            };
            con.execute(s("UPDATE ITEM SET ENTITY = :E, INVACCT = :IA, COSACCT = :CA, REVACCT = :RA WHERE ITEM = :I"),
                        {{s("E"), itemEntity},
                         {s("IA"), rebuilt(accts.value(0))},
                         {s("CA"), rebuilt(accts.value(1))},
                         {s("RA"), rebuilt(accts.value(2))},
                         {s("I"), item}});
        }
        if (multiLoc)
            InsertRow(con, s("ItemDet"),
                      {{s("Item"), item},
                       {s("ItemLoc"), r.itemLoc},
                       {s("BinLocation"), r.binLoc.trimmed().isEmpty() ? QVariant() : QVariant(r.binLoc)}});
        posting::TIPAdjustInsertValues a;
        a.Batch = out.batch;
        a.Item = item;
        a.TransCode = s("A");
        a.Desc = s("Load Opening Stock");
        a.UserName = userName.left(10);
        a.Qty = db::Money::fromDouble(r.qty);
        a.Date = r.date.isValid() ? r.date : QDate::currentDate();
        a.ItemLoc = multiLoc ? r.itemLoc : 0;
        // With several entities, the adjustment account takes the item's final entity, so it
        // agrees with the accounts set on the item. Without an entity, the system account is used
        // unchanged.
        a.Acct = multiAcct && !itemEntity.trimmed().isEmpty()
                     ? BuildFullAccount(itemEntity, CostCentreOfAccount(adjustAcct), AccountOfAccount(adjustAcct))
                     : adjustAcct;
        sqlstatements::TSQLStatement st;
        posting::IPAdjustInsertSQL(a, st);
        con.execute(st.Text, st.Params);
        // The line leaves the list with its post; a line gone meanwhile undoes the run.
        if (con.execute(s("DELETE FROM LoadOpenStock WHERE ID = :ID"), {{s("ID"), r.id}}) != 1)
            throw EZarnException(6573);
        out.items << item;
    }
    // Every line went meanwhile (another program posted them): no batch.
    if (out.items.isEmpty() && out.passedOver == 0)
        return {};
    // Also reached when lines were only passed over; the batch header is then kept, and the count
    // tells the caller why no items are listed.
    tx.commit();
    return out;
}

} // namespace zarn::ad
