/*
 * Lends items to customers and keeps the on-hand counts in ITEM and ItemDet in step with the loan
 * rows in SAMPLEIO. TSampleRules finds and prices items and moves stock; TSampleTable calls its
 * Move before each row write, and IssueSample does the same for a loan written by direct SQL.
 * Stock and row change within one transaction, so a refusal thrown by Move stops the row from
 * being written. SampleSettings decides which item types are counted, and whether by location as
 * well.
 */
#include "zarn/cm/CardSamples.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::cm {

namespace {

const QString kI = QStringLiteral("I");
const QString kL = QStringLiteral("L");

} // namespace

SampleSettings SampleSettings::From(const db::DataSet &sys, const QString &userEntity)
{
    SampleSettings s;
    s.invSample = sys[QStringLiteral("INVSAMPLE")].asBoolean();
    s.multiLoc = sys[QStringLiteral("MULTILOC")].asBoolean();
    s.multiAcct = sys[QStringLiteral("MULTIACCT")].asBoolean();
    s.showPrices = sys[QStringLiteral("ShowApproPrices")].asBoolean();
    s.samDays = sys[QStringLiteral("SAMDAYS")].asInteger();
    // The entity is filled in only with multiAcct on; a blank one makes CheckItem skip its entity
    // test.
    if (s.multiAcct)
        s.entity = userEntity.trimmed();
    return s;
}

SampleSettings SampleSettings::Read(db::Connection &con, const QString &userEntity)
{
    // The select list has to hold the five columns that From reads by name.
    db::Query sys(con.shared_from_this(), QStringLiteral("SELECT INVSAMPLE, MULTILOC, MULTIACCT, ShowApproPrices, SAMDAYS FROM Sys"));
    sys.open();
    return From(sys, userEntity);
}

// A due date on a weekend moves to the Monday after. A loan made on a Wednesday with samDays 3
// falls on Saturday and becomes due two days later.
QDate SampleDueDate(const QDate &out, int samDays)
{
    QDate due = out.addDays(samDays);
    if (due.dayOfWeek() == Qt::Saturday)
        due = due.addDays(2);
    else if (due.dayOfWeek() == Qt::Sunday)
        due = due.addDays(1);
    return due;
}

void CheckSampleIssue(const QString &salesperson, bool inactive)
{
    if (salesperson.isEmpty())
        throw EZarnException(6360, {344});
    if (inactive)
        throw EZarnException(6545);
}

// A missing date on either side passes, and so does a due date equal to the date out.
void CheckSampleDue(const QDate &out, const QDate &due)
{
    if (out.isValid() && due.isValid() && due < out)
        throw EZarnException(6242, {240, 346});
}

// Gathers every missing field before throwing, so the user sees them in one message. A price of 0
// counts as filled; only an invalid or null value is missing.
void CheckSampleFilled(const QString &item, const QString &desc, const QVariant &price)
{
    QString missing;
    const auto add = [&missing](int text) { missing += QLatin1Char('\n') + LoadZarnResString(text) + QLatin1Char(','); };
    if (item.trimmed().isEmpty())
        add(144);
    if (desc.trimmed().isEmpty())
        add(162);
    if (!price.isValid() || price.isNull())
        add(345);
    if (missing.isEmpty())
        return;
    // Each entry was added with a trailing comma, and the last one becomes a full stop. The return
    // above ensures there is a last character to replace.
    missing.back() = QLatin1Char('.');
    throw EZarnException(6009, {}, {missing});
}

// Gives the form in which ITEM is searched: trimmed, right-justified to 15 and upper-cased, so "
// ab1" and "AB1" yield the same key. Blank input stays empty instead of becoming a key of blanks.
QString SampleItemKey(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : RightJustify(t, 15).toUpper();
}

TSampleRules::TSampleRules(db::Connection &con, SampleSettings settings) : con_(con), s_(std::move(settings)) {}

std::optional<SampleItem> TSampleRules::FindItem(const QString &item) const
{
    const db::Params p{{kI, SampleItemKey(item)}};
    const QVariantList row = con_.row(
        QStringLiteral("SELECT ITEM, \"DESC\", PARENTITEM, TAXABLE, ENTITY, TYPE, ONHAND FROM ITEM WHERE ITEM = :I"), p);
    if (row.isEmpty())
        return std::nullopt;
    SampleItem s;
    // Values are read by position, so this order must follow the select list above. The stored key
    // is kept in item and reused by the later updates.
    s.item = row.value(0).toString();
    s.desc = row.value(1).toString();
    s.parent = row.value(2).toString();
    s.taxable = row.value(3).toString();
    s.entity = row.value(4).toString();
    s.type = row.value(5).toInt();
    s.onHand = row.value(6).toDouble();
    return s;
}

// Types other than samples are always counted; samples only when invSample is on.
bool TSampleRules::MovesStock(int type) const
{
    return !IsSample(type) || s_.invSample;
}

bool TSampleRules::ByLocation(int type) const
{
    return s_.multiLoc && IsStock(type);
}

// Returns nullopt when no location is picked, which is a cancel and not an error; failed checks
// throw. Nothing is reserved here, so take() tests the stock again when the loan is written.
std::optional<SampleItem> TSampleRules::CheckItem(const QString &item, int &itemLoc,
                                                  const std::function<bool(const QString &, int &)> &pickLocation) const
{
    const std::optional<SampleItem> found = FindItem(item);
    if (!found)
        throw EZarnException(6006, {144});
    // The test applies only when both the user and the item have an entity, so an item without one
    // is open to all.
    if (s_.multiAcct && !s_.entity.isEmpty() && !found->entity.trimmed().isEmpty() &&
        found->entity.trimmed() != s_.entity) {
        const QString name = con_.scalar(QStringLiteral("SELECT \"DESC\" FROM ENTITY WHERE ENTITY = :E"),
                                         {{QStringLiteral("E"), s_.entity}})
                                 .toString();
        throw EZarnException(6108, {144}, {name});
    }
    if (ByLocation(found->type)) {
        // The picker works on a copy, so itemLoc keeps its old value after a cancel or a failed
        // check.
        int loc = itemLoc;
        if (!pickLocation || !pickLocation(found->item, loc))
            return std::nullopt;
        const QVariant onHand = con_.scalar(QStringLiteral("SELECT IFNULL(Onhand, 0) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                                            {{kI, found->item}, {kL, loc}});
        // IFNULL turns an empty count into 0, so an invalid result means that there is no ItemDet
        // row for this location. That case gets its own message, apart from zero stock.
        if (!onHand.isValid())
            throw EZarnException(6349, {}, {found->item.trimmed(), loc});
        if (onHand.toDouble() == 0)
            throw EZarnException(6006, {144});
        itemLoc = loc;
    } else if (!IsSample(found->type) && found->onHand == 0) {
        // A sample with nothing on hand passes this check, but take() still refuses it when
        // invSample is on.
        throw EZarnException(6006, {144});
    }
    return found;
}

// Takes the price from the parent item, unless a SALE row for that parent covers the date out.
db::Money TSampleRules::SamplePrice(const SampleItem &item, const QString &priceCode, const QDate &dateOut) const
{
    QChar level = priceCode.isEmpty() ? QLatin1Char('A') : priceCode.at(0);
    // A code outside A to E falls back to A: "C2" selects PRICE_C, while "F" or a lower-case "c"
    // selects PRICE_A. The limit matters because the column name goes into the SQL text, where it
    // cannot be a bound parameter.
    if (level < QLatin1Char('A') || level > QLatin1Char('E'))
        level = QLatin1Char('A');
    const QString column = QStringLiteral("PRICE_") + level;
    // An item that names no parent is priced as itself.
    const QString parentKey = item.parent.trimmed().isEmpty() ? item.item : item.parent;
    const QVariantList parent =
        con_.row(QStringLiteral("SELECT ITEM, %1 FROM ITEM WHERE ITEM = :I").arg(column), {{kI, SampleItemKey(parentKey)}});
    if (parent.isEmpty())
        throw EZarnException(6006, {347});
    // BETWEEN includes both the first and the last day of the sale. The item is compared trimmed
    // on both sides, unlike the padded key used for ITEM.
    const QVariant special = con_.scalar(QStringLiteral("SELECT S.%1 FROM SALE S WHERE :D BETWEEN S.STARTDT AND S.ENDDT "
                                                        "AND TRIM(S.ITEM) = :I")
                                             .arg(column),
                                         {{QStringLiteral("D"), dateOut}, {kI, parentKey.trimmed()}});
    const QVariant price = special.isValid() ? special : parent.value(1);
    return db::coerceToField(db::FieldType::Money, 0, price).value<db::Money>();
}

// No rate means that ShownPrice and StoredPrice leave amounts unchanged; this covers taxInc being
// off as well as an item without a matching GSTRATES row.
std::optional<double> TSampleRules::ShownRate(const QString &item, bool taxInc) const
{
    if (!taxInc)
        return std::nullopt;
    const QVariant rate = con_.scalar(QStringLiteral("SELECT G.RATE FROM ITEM I INNER JOIN GSTRATES G ON G.ID = I.TAXABLE "
                                                     "WHERE I.ITEM = :I"),
                                      {{kI, SampleItemKey(item)}});
    if (!rate.isValid() || rate.isNull())
        return std::nullopt;
    return rate.toDouble();
}

// The rate is a percentage added on top: 100.00 at a rate of 10 shows as 110.00.
db::Money TSampleRules::ShownPrice(db::Money stored, std::optional<double> rate)
{
    return rate ? RoundTo2DP(stored.multipliedBy(1 + *rate / 100)) : stored;
}

// Reverses ShownPrice, so 110.00 typed at a rate of 10 is stored as 100.00. Both calls need the
// same rate. Text that is no amount and negative amounts throw; zero is accepted.
db::Money TSampleRules::StoredPrice(const QString &typed, std::optional<double> rate)
{
    const std::optional<db::Money> value = db::Money::parse(QStringView(typed).trimmed());
    if (!value)
        throw EZarnException(6087);
    if (*value < db::Money())
        throw EZarnException(6198);
    return rate ? RoundTo2DP(value->dividedBy(1 + *rate / 100)) : *value;
}

// Expects to run inside the caller's transaction, since it may write several rows before it
// throws. A loan that stays out with the same item and location returns early, so its other fields
// can be edited even if the item is no longer found.
void TSampleRules::Move(const SampleHolding &before, const SampleHolding &after) const
{
    const bool same = before.out && after.out && SampleItemKey(before.item) == SampleItemKey(after.item) &&
                      before.itemLoc == after.itemLoc;
    if (same)
        return;
    // Giving back comes first so that the freed unit can be taken again. For an item not kept by
    // location, a changed itemLoc with ONHAND 0 goes to 1 and back to 0; taking first would be
    // refused.
    if (before.out)
        giveBack(before);
    if (after.out)
        take(after);
}

void TSampleRules::take(const SampleHolding &h) const
{
    const std::optional<SampleItem> item = FindItem(h.item);
    if (!item)
        throw EZarnException(6006, {144});
    if (!MovesStock(item->type))
        return;
    // Checked again by the write itself: the last unit goes to one loan only.
    if (con_.execute(QStringLiteral("UPDATE ITEM SET ONHAND = ONHAND - 1 WHERE ITEM = :I AND ONHAND <> 0"), {{kI, item->item}}) != 1)
        throw EZarnException(6006, {144});
    if (!ByLocation(item->type))
        return;
    const db::Params p{{kI, item->item}, {kL, h.itemLoc}};
    if (con_.execute(QStringLiteral("UPDATE ItemDet SET Onhand = Onhand - 1 WHERE Item = :I AND ItemLoc = :L AND Onhand <> 0"), p) ==
        1)
        return;
    // The update touched no row, either because the location is missing or because it has no
    // stock; this query tells the two apart. ITEM was already lowered, so the exception must end
    // the transaction.
    if (!con_.scalar(QStringLiteral("SELECT 1 FROM ItemDet WHERE Item = :I AND ItemLoc = :L"), p).isValid())
        throw EZarnException(6349, {}, {item->item.trimmed(), h.itemLoc});
    throw EZarnException(6006, {144});
}

// An item that is no longer found is passed over without an error, so its loan can still be closed
// or deleted. IFNULL lets an empty count go to 1.
void TSampleRules::giveBack(const SampleHolding &h) const
{
    const std::optional<SampleItem> item = FindItem(h.item);
    if (!item || !MovesStock(item->type))
        return;
    con_.execute(QStringLiteral("UPDATE ITEM SET ONHAND = IFNULL(ONHAND, 0) + 1 WHERE ITEM = :I"), {{kI, item->item}});
    if (ByLocation(item->type))
        con_.execute(QStringLiteral("UPDATE ItemDet SET Onhand = IFNULL(Onhand, 0) + 1 WHERE Item = :I AND ItemLoc = :L"),
                     {{kI, item->item}, {kL, h.itemLoc}});
}

TSampleTable::TSampleTable(db::ConnectionPtr con, const TSampleRules &rules)
    : db::Table(std::move(con), QStringLiteral("SAMPLEIO")), rules_(rules)
{
}

SampleHolding TSampleTable::holding(const Row &r) const
{
    const auto value = [&](const char *name) { return r.values.value(fieldByName(QLatin1String(name)).index()); };
    SampleHolding h;
    h.item = value("Item").toString();
    h.itemLoc = value("ItemLoc").toInt();
    const QVariant returned = value("DateReturn");
    // A loan is out while it names an item and has no return date. Filling in DateReturn therefore
    // gives the unit back, and clearing it takes one again.
    h.out = !h.item.trimmed().isEmpty() && (!returned.isValid() || returned.isNull());
    return h;
}

void TSampleTable::insertRow(Row &r)
{
    db::Transaction unit(connection());
    // The empty holding stands for no earlier loan, so Move can only take. The optional
    // beforeWrite hook runs after the stock has moved and before the row is written, still inside
    // the transaction.
    rules_.Move({}, holding(r));
    if (beforeWrite)
        beforeWrite();
    db::Table::insertRow(r);
    unit.commit();
}

void TSampleTable::updateRow(const Row &oldRow, Row &r)
{
    db::Transaction unit(connection());
    // The old and the new row together decide the movement, so a changed item, location or return
    // date needs no separate handling.
    rules_.Move(holding(oldRow), holding(r));
    if (beforeWrite)
        beforeWrite();
    db::Table::updateRow(oldRow, r);
    unit.commit();
}

void TSampleTable::deleteRow(const Row &r)
{
    db::Transaction unit(connection());
    // A row already returned is not out, so deleting it leaves the stock alone.
    rules_.Move(holding(r), {});
    if (beforeWrite)
        beforeWrite();
    db::Table::deleteRow(r);
    unit.commit();
}

// Calls none of the Check functions, so entity, salesperson and inactive tests belong before this
// call. The rules must use the same connection as con, or the transaction would not cover the
// stock movement.
qint64 IssueSample(db::Connection &con, const TSampleRules &rules, const QString &custId, const QString &item,
                   const QString &salesperson)
{
    db::Transaction unit(con);
    const QVariantList cust =
        con.row(QStringLiteral("SELECT COMPANY, PRICE_CODE FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), custId}});
    if (cust.isEmpty())
        throw EZarnException(6006, {27});
    const std::optional<SampleItem> found = rules.FindItem(item);
    if (!found)
        throw EZarnException(6006, {144});
    // Read once, so that the date out, the due date and the sale price agree even around midnight.
    const QDate today = QDate::currentDate();
    SampleHolding h;
    h.item = found->item;
    h.out = true;
    rules.Move({}, h);
    con.execute(QStringLiteral("INSERT INTO SAMPLEIO (ID, Item, \"Desc\", DateOut, Due, Company, Salesman, Price, Lost) "
                               "VALUES (:C, :I, :D, :O, :U, :N, :S, :P, FALSE)"),
                {{QStringLiteral("C"), custId},
                 {kI, found->item},
                 {QStringLiteral("D"), found->desc},
                 {QStringLiteral("O"), today},
                 {QStringLiteral("U"), SampleDueDate(today, rules.settings().samDays)},
                 {QStringLiteral("N"), cust.value(0)},
                 {QStringLiteral("S"), salesperson},
                 {QStringLiteral("P"), QVariant::fromValue(rules.SamplePrice(*found, cust.value(1).toString(), today))}});
    // Takes the customer's highest RecordID as the new row, which relies on the numbers rising
    // with each insert.
    const qint64 id = con.scalar(QStringLiteral("SELECT MAX(RecordID) FROM SAMPLEIO WHERE ID = :C"), {{QStringLiteral("C"), custId}})
                          .toLongLong();
    unit.commit();
    return id;
}

} // namespace zarn::cm
