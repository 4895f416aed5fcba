/*
 * Holds the rules for stock adjustment lines: what a line must contain, which stock it counts
 * against and how saving it is tied to the stock test. TAdjustmentRules hangs these rules on the
 * events of a line dataset, where entering an item fills in other fields and a post is led through
 * PostLine into one transaction. The stock-take load writes lines with SQL through AddCountedLine
 * instead, yet passes the same CheckAdjustLine. Stock is judged as on hand plus the lines waiting
 * in IPADJUST, not as on hand alone.
 */
#include "zarn/ip/AdjustRules.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/StockTakeSheet.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sheets/Workbook.h"
#include "zarn/ui/Prompt.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <optional>

namespace zarn::ip {

namespace {

constexpr int kItemWidth = 15;
constexpr int kTextAccount = 82;
constexpr int kTextItem = 139;
constexpr int kTextBatchLine = 305;
constexpr int kTextStockBatch = 324;

QString rs(const char *s)
{
    return QString::fromLatin1(s);
}

// Null and invalid values both count as zero. ReadLineStock depends on this for a missing ItemDet
// row and for a SUM over no lines.
Money moneyOf(const QVariant &v)
{
    return v.isNull() ? Money() : VariantToMoney(v);
}

} // namespace

// Brings typed text into the form used as the item key: trimmed, upper case and right-justified to
// 15 characters. Blank input gives an empty string rather than a key made of padding, so callers
// can test for it with isEmpty.
QString ItemKey(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    return t.isEmpty() ? QString() : RightJustify(t, kItemWidth);
}

// Decides which row holds the stock: ItemDet when this is true, ITEM otherwise. The reading,
// locking and checking code all ask here, so that they agree on the same row.
bool StockPerLocation(bool multiLoc, int type)
{
    return multiLoc && (IsStock(type) || IsStockItem(type));
}

// Reads the on-hand stock together with the sum of the waiting adjustment lines for it. That sum
// is not limited to one batch, so lines entered in other batches count too. An unknown item comes
// back without the found flag being set.
TLineStock ReadLineStock(db::Connection &con, bool multiLoc, const QString &item, int itemLoc)
{
    TLineStock s;
    const QVariantList row = con.row(rs("SELECT TYPE, ONHAND, BinLocation FROM ITEM WHERE ITEM = :K"), {{rs("K"), item}});
    if (row.isEmpty())
        return s;
    s.found = true;
    s.type = row.value(0).toInt();
    s.perLocation = StockPerLocation(multiLoc, s.type);
    db::Params key{{rs("K"), item}};
    QString pendingSql = rs("SELECT SUM(QTY) TOTAL FROM IPADJUST WHERE ITEM = :K");
    if (s.perLocation) {
        // The location parameter is added only in this branch, because the pending query names :N
        // only here.
        key.insert(rs("N"), itemLoc);
        // An item without a row for this location gives an empty list, which reads as zero stock
        // and no bin.
        const QVariantList det =
            con.row(rs("SELECT Onhand, BinLocation FROM ItemDet WHERE Item = :K AND ItemLoc = :N"), key);
        s.onHand = moneyOf(det.value(0));
        s.binLocation = det.value(1).toString();
        pendingSql += rs(" AND ItemLoc = :N");
    } else {
        s.onHand = moneyOf(row.value(1));
        s.binLocation = row.value(2).toString();
    }
    s.pending = moneyOf(con.scalar(pendingSql, key));
    return s;
}

// Refuses a quantity that would carry the stock past zero in the direction its item type forbids.
// PostLine and AddCountedLine call it with their own transaction already open, so the row stays
// held until the line itself is written.
void TestAdjustedStock(db::Connection &con, bool multiLoc, const QString &item, int itemLoc, qint64 lineRecNo,
                       Money newQty)
{
    db::Transaction tx(con);
    const QVariant type = con.scalar(rs("SELECT TYPE FROM ITEM WHERE ITEM = :K"), {{rs("K"), item}});
    if (!type.isValid())
        throw EZarnException(6006, {kTextItem});
    // The stock row is written to before anything is summed: the database
    // holds it for this unit, so a second workstation testing the same stock
    // waits here and then sums this unit's line too.
    if (StockPerLocation(multiLoc, type.toInt()))
        con.execute(rs("UPDATE ItemDet SET Onhand = Onhand WHERE Item = :K AND ItemLoc = :N"),
                    {{rs("K"), item}, {rs("N"), itemLoc}});
    else
        con.execute(rs("UPDATE ITEM SET ONHAND = ONHAND WHERE ITEM = :K"), {{rs("K"), item}});
    const TLineStock s = ReadLineStock(con, multiLoc, item, itemLoc);
    Money old;
    // An edited line is already part of the pending sum, so its stored quantity has to be taken
    // out again. A new line has record number 0 and nothing to take out.
    if (lineRecNo > 0)
        old = moneyOf(con.scalar(rs("SELECT QTY FROM IPAdjust WHERE zrecno = :R"), {{rs("R"), lineRecNo}}));
    // With 10 on hand, -4 pending from this very line and a new quantity of -7, this gives 10 +
    // (-4 + 4 - 7) = 3. Without removing the old quantity it would be -1 and the edit would be
    // refused.
    const Money projected = s.onHand + (s.pending - old + newQty);
    switch (GetItemType(s.type)) {
    // Products are held the other way round: their balance may be zero or negative but not
    // positive.
    case itProduct:
        if (projected > Money())
            throw EZarnException(6171);
        break;
    case itRollStock:
    case itSample:
    case itStockItem:
    case itShortEnd:
        if (projected < Money())
            throw EZarnException(6175);
        break;
    // Other item types pass at any level.
    default:
        break;
    }
    tx.commit();
}

// A blank item passes here, since CheckAdjustLine reports it with the other missing fields. Kits,
// non-inventory items and items whose inventory account has no account segment cannot be adjusted.
void CheckAdjustItem(db::Connection &con, const QString &item)
{
    if (item.trimmed().isEmpty())
        return;
    const QVariantList row = con.row(rs("SELECT TYPE, INVACCT FROM ITEM WHERE ITEM = :K"), {{rs("K"), item}});
    if (row.isEmpty())
        throw EZarnException(6006, {kTextItem});
    const int type = row.value(0).toInt();
    if (IsKit(type))
        throw EZarnException(6310, {kTextItem, 387});
    if (IsNonInventory(type))
        throw EZarnException(6305);
    if (AccountOfAccount(row.value(1).toString()).trimmed().isEmpty())
        throw EZarnException(6105, {121});
}

// Checks the account by itself first, then against the item. With no item yet the second half is
// skipped, so an account can be entered before the item.
void CheckAdjustAccount(TdmSys &sys, const QString &acct, const QString &item)
{
    if (acct.trimmed().isEmpty())
        return;
    db::Connection &con = *sys.MainCon();
    const QVariantList row = con.row(rs("SELECT Header, InvAcct FROM ACCT WHERE Acct = :A"), {{rs("A"), acct}});
    if (row.isEmpty())
        throw EZarnException(6006, {kTextAccount});
    if (row.value(0).toBool())
        throw EZarnException(6062, {kTextAccount});
    if (row.value(1).toBool())
        throw EZarnException(6576, {kTextAccount});
    if (item.trimmed().isEmpty())
        return;
    const QVariantList it = con.row(rs("SELECT INVACCT, ENTITY FROM ITEM WHERE ITEM = :K"), {{rs("K"), item}});
    if (it.isEmpty())
        throw EZarnException(6006, {kTextItem});
    // Only the account segments are compared, so an account that differs from the item's inventory
    // account just in entity or cost centre is still refused.
    if (AccountOfAccount(it.value(0).toString()) == AccountOfAccount(acct))
        throw EZarnException(6540);
    const QString entity = it.value(1).toString().trimmed();
    // The entity has to match only under MultiAcct, and an item with a blank entity accepts an
    // account of any entity.
    if (sys.MultiAcct() && !entity.isEmpty() && EntityOfAccount(acct).trimmed() != entity)
        throw EZarnException(6059, {kTextAccount, kTextItem});
}

// Entity and cost centre come from the item's inventory account and the account segment from the
// system setting. The adjustment is thus charged to the same entity as the item's inventory
// account.
QString ShrinkageAccountOf(TdmSys &sys, const QString &invAcct)
{
    const QString shrink = sys.Sys()[rs("INVSRKACCT")].asString();
    return BuildFullAccount(EntityOfAccount(invAcct), CostCentreOfAccount(invAcct), AccountOfAccount(shrink));
}

// Gathers all missing fields into one message before any other test, so the user sees them
// together. The stock test comes last, on a line that is otherwise complete.
void CheckAdjustLine(TdmSys &sys, const TAdjustLine &line)
{
    db::Connection &con = *sys.MainCon();
    const bool multiLoc = sys.MultiLoc();
    // Stays invalid both for a blank item and for one not in ITEM; the two cases get different
    // errors below.
    const QVariant type = line.Item.trimmed().isEmpty()
                              ? QVariant()
                              : con.scalar(rs("SELECT TYPE FROM ITEM WHERE ITEM = :K"), {{rs("K"), line.Item}});
    QString missing;
    // Each failed test adds a carriage return, a label and a comma. The last comma is cut off and
    // replaced by a full stop when the message is thrown.
    const auto need = [&](bool failed, int label) {
        if (failed)
            missing += QLatin1Char('\r') + LoadZarnResString(label) + QLatin1Char(',');
    };
    need(line.Item.trimmed().isEmpty(), kTextItem);
    need(!line.Date.isValid(), 4);
    need(line.Desc.trimmed().isEmpty(), 162);
    need(line.Qty.isZero(), 302);
    need(line.Acct.trimmed().isEmpty(), kTextAccount);
    // A location is asked for only when the item is known and its stock is kept per location. An
    // unknown item is reported by the test after this list.
    need(type.isValid() && StockPerLocation(multiLoc, type.toInt()) && line.ItemLoc == 0, 516);
    if (!missing.isEmpty()) {
        missing.chop(1);
        throw EZarnException(6009, {}, {missing + QLatin1Char('.')});
    }
    if (!type.isValid())
        throw EZarnException(6006, {kTextItem});
    const QString entity = con.scalar(rs("SELECT ENTITY FROM ITEM WHERE ITEM = :K"), {{rs("K"), line.Item}}).toString().trimmed();
    if (sys.MultiAcct() && !entity.isEmpty() && EntityOfAccount(line.Acct).trimmed() != entity)
        throw EZarnException(6203, {kTextAccount, kTextItem});
    const int loc = StockPerLocation(multiLoc, type.toInt()) ? line.ItemLoc : 0;
    TestAdjustedStock(con, multiLoc, line.Item, loc, line.RecNo, line.Qty);
}

TAdjustmentRules::TAdjustmentRules(db::DataSet &lines, TdmSys &sys, const QString &batch, const QString &userName)
    : lines_(&lines), sys_(sys), batch_(batch), userName_(userName)
{
    attach();
}

db::Connection &TAdjustmentRules::Con() const
{
    return *sys_.MainCon();
}

// The handlers capture this object, so it must stay alive and at the same address for as long as
// the dataset can fire them.
void TAdjustmentRules::attach()
{
    db::DataSet &l = *lines_;
    l.onNewRecord = [this](db::DataSet &ds) {
        ds[rs("BATCH")].setAsString(batch_);
        ds[rs("USERNAME")].setAsString(userName_);
        ds[rs("TRANSCODE")].setAsString(rs("A"));
        const QVariant date = Con().scalar(rs("SELECT \"DATE\" FROM BATCHTTL WHERE BATCH = :B"), {{rs("B"), batch_}});
        if (date.isValid())
            ds[rs("DATE")].setAsDate(date.toDate());
        // The description of the last saved line is offered again, which spares retyping it along
        // a batch.
        if (!lastDesc_.isEmpty())
            ds[rs("DESC")].setAsString(lastDesc_);
    };
    db::Field &item = l[rs("ITEM")];
    // Typed text is turned into the key form before it is stored, so validation and look-ups see
    // the padded key.
    item.onSetText = [](db::Field &f, const QString &text) {
        const QString key = ItemKey(text);
        if (key.isEmpty())
            f.clear();
        else
            f.setAsString(key);
    };
    item.onValidate = [this](db::Field &f) {
        if (!f.isNull())
            CheckAdjustItem(Con(), f.asString());
    };
    item.onChange = [this](db::Field &f) { itemEntered(f); };
    db::Field &qty = l[rs("QTY")];
    qty.onSetText = [](db::Field &f, const QString &text) {
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            f.clear();
            return;
        }
        // The one rule of a line's quantity, to the cents adjustments keep.
        f.setAsMoney(Money::fromDouble(orders::TypedLineQuantity(t)));
    };
    // An invalid date passes here and is caught as a missing field when the line is posted. A
    // batch without a period accepts any date.
    l[rs("DATE")].onValidate = [this](db::Field &f) {
        const QString period = Con().scalar(rs("SELECT PERIOD FROM BATCHTTL WHERE BATCH = :B"), {{rs("B"), batch_}}).toString();
        if (f.asDate().isValid() && !period.isEmpty() && !IsDateInPeriod(sys_.Periods(), period, f.asDate()))
            throw EZarnException(6123);
    };
    db::Field &acct = l[rs("ACCT")];
    acct.onValidate = [this](db::Field &f) {
        CheckAdjustAccount(sys_, f.asString(), lines_->fieldByName(rs("ITEM")).asString());
    };
    // A post from outside passes here twice. The first time no transaction is open, so PostLine
    // opens one and posts again; that inner post finds the transaction and runs checkLine. Once it
    // has returned the row is saved, and the silent abort stops the outer post from writing it a
    // second time.
    l.beforePost = [this](db::DataSet &ds) {
        if (!Con().inTransaction()) {
            // A post the grid starts (leaving the row) is saved as the
            // editor saves it: in one unit with its stock test.
            PostLine();
            throw db::SilentAbort();
        }
        checkLine(ds);
    };
    // Set only after a successful post, so the text of a refused or cancelled line is not carried
    // over.
    l.afterPost = [this](db::DataSet &ds) { lastDesc_ = ds[rs("DESC")].asString(); };
}

// Fills in what follows from the item: location, shrinkage account and a proposed quantity. The
// location must be settled first, because the quantity is read from the stock at that location.
void TAdjustmentRules::itemEntered(db::Field &f)
{
    db::DataSet &ds = *lines_;
    const QString item = f.asString();
    if (item.trimmed().isEmpty()) {
        ds[rs("ItemLoc")].clear();
        return;
    }
    const bool multiLoc = sys_.MultiLoc();
    const QVariantList row = Con().row(rs("SELECT TYPE, INVACCT FROM ITEM WHERE ITEM = :K"), {{rs("K"), item}});
    const int type = row.value(0).toInt();
    int loc = 0;
    if (StockPerLocation(multiLoc, type)) {
        loc = ds[rs("ItemLoc")].asInteger();
        // No dialog may open during a load. Otherwise a cancelled pick aborts here, before account
        // and quantity are touched.
        if (!loading_) {
            if (!picklists::CallPickLocation(item, sys_.MainCon(), loc, false))
                throw db::SilentAbort();
            ds[rs("ItemLoc")].setAsInteger(loc);
        }
    } else if (multiLoc) {
        ds[rs("ItemLoc")].clear();
    }
    ds[rs("ACCT")].setAsString(ShrinkageAccountOf(sys_, row.value(1).toString()));
    // Proposes the quantity that brings the stock to zero: 12 on hand gives -12, and a product at
    // -5 gives 5.
    if (!loading_)
        ds[rs("QTY")].setAsMoney(-ReadLineStock(Con(), multiLoc, item, loc).onHand);
}

void TAdjustmentRules::checkLine(db::DataSet &ds)
{
    TAdjustLine line;
    line.Item = ds[rs("ITEM")].asString();
    line.ItemLoc = ds[rs("ItemLoc")].asInteger();
    line.Date = ds[rs("DATE")].asDate();
    line.Desc = ds[rs("DESC")].asString();
    line.Qty = ds[rs("QTY")].isNull() ? Money() : ds[rs("QTY")].asMoney();
    line.Acct = ds[rs("ACCT")].asString();
    // A record number is passed only for an edited row. CheckAdjustLine takes 0 as a new line,
    // with no stored quantity to remove from the pending sum.
    line.RecNo = ds.state() == db::DataSetState::Edit ? ds.recordNumber() : 0;
    CheckAdjustLine(sys_, line);
}

// Saves the current line in one transaction with its stock test. It does nothing in browse state
// or while a post is already under way, so the handlers can call it without starting a second
// unit.
void TAdjustmentRules::PostLine()
{
    db::DataSet &l = *lines_;
    if (l.state() == db::DataSetState::Browse || inUnit_)
        return;
    inUnit_ = true;
    try {
        db::Transaction tx(Con());
        l.post();
        tx.commit();
    } catch (...) {
        // The flag is cleared on failure too; left set, it would turn every later save into a
        // silent no-op.
        inUnit_ = false;
        throw;
    }
    inUnit_ = false;
}

// Returns true when the line is gone. A line still being inserted is only cancelled, with no
// question and no database access, since it was never stored.
bool TAdjustmentRules::DeleteLine(bool ask)
{
    db::DataSet &l = *lines_;
    if (l.state() == db::DataSetState::Insert) {
        l.cancel();
        return true;
    }
    if (l.isEmpty())
        return false;
    if (ask && !killing_ && !ui::confirm(5002, LoadZarnResString(5002, {kTextBatchLine})))
        return false;
    // Unsaved changes are dropped first, so the delete acts on the stored row and does not have to
    // post the edit.
    if (l.state() == db::DataSetState::Edit)
        l.cancel();
    db::Transaction tx(Con());
    l.deleteRecord();
    tx.commit();
    return true;
}

// Deletes the whole batch after two confirmations, and returns false if either is declined.
bool TAdjustmentRules::KillBatch(db::DataSet &header)
{
    if (!ui::confirm(5183, LoadZarnResString(5183, {kTextStockBatch})))
        return false;
    if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {kTextStockBatch}),
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    db::DataSet &l = *lines_;
    // Open edits on the lines and the header are dropped before the SQL deletes their rows, so
    // neither dataset is left with a change to post to a deleted record.
    if (l.state() != db::DataSetState::Browse)
        l.cancel();
    if (header.state() != db::DataSetState::Browse)
        header.cancel();
    killing_ = true;
    try {
        // Lines and header go in one unit, committed only after both deletes have succeeded.
        db::Transaction tx(Con());
        Con().execute(rs("DELETE FROM IPAdjust WHERE BATCH = :B"), {{rs("B"), batch_}});
        Con().execute(rs("DELETE FROM BATCHTTL WHERE BATCH = :B"), {{rs("B"), batch_}});
        tx.commit();
    } catch (...) {
        killing_ = false;
        throw;
    }
    killing_ = false;
    return true;
}

// Creates a new ITEM record as a copy of the current line's item, under a new number and with no
// stock, and starts an adjustment line for it. Returns the new number, or an empty string if the
// user declines.
QString TAdjustmentRules::CloneRoll()
{
    db::DataSet &l = *lines_;
    // Item and location are taken before PostLine and append, which can change the current row.
    const QString source = l[rs("ITEM")].asString();
    const int loc = l[rs("ItemLoc")].asInteger();
    if (!ui::confirm(14165, LoadZarnResString(14165)))
        return {};
    PostLine();
    if (!Con().scalar(rs("SELECT ITEM FROM ITEM WHERE ITEM = :K"), {{rs("K"), source}}).isValid())
        throw EZarnException(6006, {kTextItem});
    // The number first, outside the unit: a failed copy leaves a gap.
    QString number;
    // Repeats until the number is not yet in ITEM. A counter value of 1234 becomes R1234 in key
    // form, and if that exists the next number is drawn.
    do {
        TSysNumbers numbers(sys_);
        const double n = numbers.TakeSysNumber(rs("IPSUBGRPNO"), 999999999);
        number = ItemKey(rs("R") + QString::number(qint64(n)));
    } while (Con().scalar(rs("SELECT ITEM FROM ITEM WHERE ITEM = :K"), {{rs("K"), number}}).isValid());

    db::Table src(sys_.MainCon(), rs("ITEM"));
    src.setIndexName(rs("PK_ITEM"));
    src.open();
    if (!src.findKey({source}))
        throw EZarnException(6006, {kTextItem});
    QVariantMap values;
    for (const auto &f : src.fields())
        if (f->kind() == db::FieldKind::Data)
            values.insert(f->name(), f->value());
    src.close();
    values.insert(rs("ITEM"), number);
    // The copy must not inherit stock or movement history, so on hand starts at zero and the
    // figures listed below become null.
    values.insert(rs("ONHAND"), 0.0);
    for (const char *c : {"ONORDER", "PHYSICAL", "INQTY", "INDATE", "OUTQTY", "OUTDATE", "ADJQTY", "ADJDATE", "MTD_ISSUE",
                          "MTD_RCPTS", "MTD_ADJ", "YTD_ISSUE", "YTD_RCPTS", "YTD_ADJ", "RESERVED", "PONUMBER", "IPBatch"})
        values.insert(QLatin1String(c), QVariant());
    {
        db::Transaction tx(Con());
        db::Table dst(sys_.MainCon(), rs("ITEM"));
        dst.open();
        dst.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (db::Field *f = dst.findField(it.key()))
                f->setValue(it.value());
        dst.post();
        // Gives the new item a stock row at the source line's location, since per-location stock
        // is read from and locked in ItemDet.
        if (sys_.MultiLoc() && loc != 0)
            Con().execute(rs("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:K, :N, 0)"),
                          {{rs("K"), number}, {rs("N"), loc}});
        tx.commit();
    }
    // The line is begun only after the commit, when the item handlers can find the new record.
    l.append();
    l[rs("ITEM")].setAsString(number);
    return number;
}

// Writes a line straight to the table. No field handler runs on this path, so the item and account
// checks are called by hand. The item must already be in key form, and the quantity is the change
// in stock, not the counted amount.
void TAdjustmentRules::AddCountedLine(const QString &item, int itemLoc, Money qty, const QString &desc)
{
    db::Connection &con = Con();
    CheckAdjustItem(con, item);
    TAdjustLine line;
    line.Item = item;
    line.ItemLoc = itemLoc;
    line.Date = con.scalar(rs("SELECT \"DATE\" FROM BATCHTTL WHERE BATCH = :B"), {{rs("B"), batch_}}).toDate();
    line.Desc = desc;
    line.Qty = qty;
    line.Acct = ShrinkageAccountOf(
        sys_, con.scalar(rs("SELECT INVACCT FROM ITEM WHERE ITEM = :K"), {{rs("K"), item}}).toString());
    CheckAdjustAccount(sys_, line.Acct, item);
    // The line with its stock test, in one unit, written as the editor
    // writes it.
    db::Transaction tx(con);
    // Runs inside the transaction, so the stock row held by the test is still held when the insert
    // follows.
    CheckAdjustLine(sys_, line);
    posting::TIPAdjustInsertValues v;
    v.Batch = batch_;
    v.Item = item;
    v.TransCode = rs("A");
    v.Desc = desc;
    v.Acct = line.Acct;
    v.UserName = userName_;
    v.Qty = qty;
    v.Date = line.Date;
    v.ItemLoc = itemLoc;
    sqlstatements::TSQLStatement s;
    posting::IPAdjustInsertSQL(v, s);
    con.execute(s.Text, s.Params);
    tx.commit();
    // Keeps the remembered description in step, as afterPost does for lines saved through the
    // dataset.
    lastDesc_ = desc;
}

namespace {

// A quantity cell: a number, or a text that reads as one; nothing else.
std::optional<Money> sheetNumber(const sheets::Cell &c)
{
    // Both kinds of cell are rounded to two places, so a count of 10.004 equals a reference of 10
    // and makes no adjustment.
    if (c.kind() == sheets::CellKind::Number)
        return RoundTo2DP(Money::fromDouble(c.number()));
    if (c.kind() == sheets::CellKind::Text)
        if (const auto m = Money::parse(c.text().trimmed()))
            return RoundTo2DP(*m);
    return std::nullopt;
}

} // namespace

// Turns the counts of a stock-take sheet into adjustment lines and returns how many were added. An
// item or location that cannot be matched ends the load at that row, while missing or unusable
// quantities skip just the row. Lines already added stay, because each has its own transaction.
int LoadStockTakeSheet(TAdjustmentRules &rules, TdmSys &sys, const QString &path)
{
    const bool multiLoc = sys.MultiLoc();
    const StockTakeSheetReadColumns at = StockTakeSheetRead(multiLoc);
    const auto book = sheets::Workbook::open(path);
    const sheets::Sheet &sheet = book->activeSheet();
    db::Connection &con = rules.Con();
    // Every item of the shop once, not one look-up per row.
    QHash<QString, int> types;
    {
        db::Query q(con.shared_from_this(), rs("SELECT ITEM, TYPE FROM ITEM"));
        q.setReadOnly(true);
        q.open();
        for (q.first(); !q.eof(); q.next())
            types.insert(q[rs("ITEM")].asString(), q[rs("TYPE")].asInteger());
    }
    // Holds the existing item and location pairs as text, the item key followed by a bar and the
    // location number, for the check on each row.
    QSet<QString> places;
    if (multiLoc) {
        db::Query q(con.shared_from_this(), rs("SELECT Item, ItemLoc FROM ItemDet"));
        q.setReadOnly(true);
        q.open();
        for (q.first(); !q.eof(); q.next())
            places.insert(q[rs("Item")].asString() + QLatin1Char('|') + QString::number(q[rs("ItemLoc")].asInteger()));
    }
    int added = 0;
    rules.SetLoading(true);
    // The guard switches loading off on each way out, exceptions included; otherwise later manual
    // entry would get no location dialog and no proposed quantity.
    const auto done = qScopeGuard([&rules] { rules.SetLoading(false); });
    // Reading starts below the first row and has no fixed end: the first blank or unknown item
    // stops it.
    for (int row = 2;; ++row) {
        const sheets::Cell itemCell = sheet.cell(row, at.item);
        const QString item = ItemKey(itemCell.valueText());
        if (item.isEmpty())
            break;
        if (!types.contains(item))
            break;
        int loc = 0;
        if (multiLoc) {
            const QString text = sheet.cell(row, at.location).valueText().trimmed();
            // A blank or 0 means no location. Anything else must be a whole number with an ItemDet
            // row for this item.
            if (!text.isEmpty() && text != QLatin1String("0")) {
                bool whole = false;
                loc = text.toInt(&whole);
                if (!whole || !places.contains(item + QLatin1Char('|') + QString::number(loc)))
                    break;
            }
        }
        const sheets::Cell refCell = sheet.cell(row, at.onHand), countCell = sheet.cell(row, at.physical);
        if (refCell.isEmpty() || countCell.isEmpty())
            continue;
        const auto reference = sheetNumber(refCell), counted = sheetNumber(countCell);
        if (!reference || !counted)
            continue;
        // A count equal to the sheet's own reference needs no line, and a negative count is not
        // accepted.
        if (*reference == *counted || *counted < Money())
            continue;
        // A location given for an item not stocked per location is dropped, so its stock is read
        // from ITEM.
        const int lineLoc = loc != 0 && StockPerLocation(multiLoc, types.value(item)) ? loc : 0;
        // The change is measured against the stock as it is now, not the sheet's reference. With a
        // reference of 10, a count of 8 and 9 now on hand, the line is -1. If the stock already
        // equals the count, the zero quantity is refused and the row is not counted.
        const Money onHand = RoundTo2DP(ReadLineStock(con, multiLoc, item, lineLoc).onHand);
        try {
            rules.AddCountedLine(item, lineLoc, *counted - onHand, rs("Stock Take Adjustment"));
            ++added;
        } catch (const EZarnException &) {
            // A refused line leaves its row; the load goes on.
        } catch (const db::DbError &) {
        }
    }
    return added;
}

} // namespace zarn::ip
