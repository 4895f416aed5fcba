/*
 * Verifies stock adjustment batches and turns them into stock, cost layer, activity and ledger
 * statements. DoVerify walks the lines in order and judges each against the stored stock together
 * with sums over the whole batch. Post goes through the lines once more: it nets the stock changes
 * in moves_, plays receipts and issues through the cost layers held in layers_, and collects
 * ledger entries in an inner GL batch. The netted stock updates, the new layers and the ledger
 * batch can be written only after that pass, when their final amounts are known. Load fills a
 * batch from the IPAdjust table.
 */
#include "zarn/posting/IPPostingObjs.h"

#include "IPPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/RunMemo.h"
#include "zarn/posting/SQLHelpers.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace ipposting;

namespace {

// For these kinds stock may not fall below zero. itProduct is held to the opposite side, at or
// below zero, and a kind that is neither gets no sign check in verification and no guard in
// stockUpdates.
bool keepsSign(int kind)
{
    return kind == itRollStock || kind == itSample || kind == itStockItem || kind == itShortEnd;
}

} // namespace

// Checks both sides of the entry glPair will make: the line's offset account, which must not be an
// inventory account, and the item's inventory account, which must be one. The two may not share an
// account part, even if entity or cost centre differ.
void VerifyAdjustmentAccounts(const TCustomBatch &batch, TIPLookups &look, const TAccount &offsetAccount, const TItemInfo &info)
{
    TdmCustomDataAccess &da = batch.GetDataAccess();
    const TAccount &Account = offsetAccount;
    if (Account.GetEntity().isEmpty() || Account.CostCentre().isEmpty() || Account.AcctPart().isEmpty())
        fail(6201, {82});
    const TIPLookups::AcctState &offset = look.Account(Account.GetFullCode());
    if (!offset.found)
        fail(6006, {82});
    if (offset.header)
        fail(6062, {82});
    if (offset.inventory)
        fail(6576, {82});
    if (batch.AccountInfo())
        da.CheckControlAccounts(Account, 82, {caInvSrkAcct}, *batch.AccountInfo());
    TAccount inv(batch.AccountInfo());
    inv.SetCode(info.InvAcct);
    if (inv.GetEntity().isEmpty() || inv.CostCentre().isEmpty() || inv.AcctPart().isEmpty())
        fail(6201, {121});
    if (inv.AcctPart() == Account.AcctPart())
        fail(6540);
    const bool multiAcct = batch.AccountInfo() && batch.AccountInfo()->MultiAcct;
    // glPair books inventory under the offset account's entity, so with MultiAcct the account
    // looked up below is the one that will really be used.
    if (multiAcct)
        inv.SetEntity(Account.GetEntity());
    const TIPLookups::AcctState &invState = look.Account(inv.GetFullCode());
    if (!invState.found)
        fail(6006, {121});
    if (invState.header)
        fail(6062, {121});
    if (!invState.inventory)
        fail(6577, {121});
    if (batch.AccountInfo())
        da.CheckControlAccounts(inv, 121, {}, *batch.AccountInfo());
    if (multiAcct) {
        // The item's own entity, else its inventory account's.
        QString entity = info.Entity.trimmed();
        if (entity.isEmpty()) {
            // A fresh account is needed because the entity of inv was overwritten above; comparing
            // with inv would match the offset account every time.
            TAccount again(batch.AccountInfo());
            again.SetCode(info.InvAcct);
            entity = again.GetEntity();
        }
        if (Account.GetEntity() != entity)
            fail(6059, {82, 139});
    }
}

// ---- one line -----------------------------------------------------------------------------

TIPAdjustLine::TIPAdjustLine(TCustomBatch *batch) : TBatchDetLine(batch), Account(batch ? batch->AccountInfo() : nullptr)
{
}

// The cast is unchecked, so a line must belong to a TCustomIPAdjustBatch, as those made by
// LineClass do. The result is null for a line without a batch, which SetItem allows for and Verify
// does not.
TCustomIPAdjustBatch *TIPAdjustLine::AdjustBatch() const
{
    return static_cast<TCustomIPAdjustBatch *>(Batch());
}

// Takes type and unit cost from the batch's lookups and keeps them on the line, where Verify and
// Post read them. Both are reset first, so an unknown item leaves type -1 and cost zero instead of
// the values of the item set before.
void TIPAdjustLine::SetItem(const QString &item)
{
    item_ = item;
    ItemType = -1;
    ItemUnitCost = Money();
    if (AdjustBatch())
        if (const TItemInfo *info = AdjustBatch()->Lookups().ItemInfo(item)) {
            ItemType = info->ItemType;
            ItemUnitCost = info->Cost;
        }
    Changed();
}

void TIPAdjustLine::Verify()
{
    TBatchDetLine::Verify();
    TCustomIPAdjustBatch &batch = *AdjustBatch();
    TdmCustomDataAccess &da = batch.GetDataAccess();
    if (!Date.isValid())
        fail(6105, {4});
    if (!da.IsDateInPeriod(batch.Period(), Date))
        fail(6123);
    if (item_.trimmed().isEmpty())
        fail(6105, {139});
    const TItemInfo *info = batch.Lookups().ItemInfo(item_);
    if (!info)
        fail(6006, {139});
    if (IsNonInventory(ItemType))
        fail(6310, {139, 146});
    if (IsKit(ItemType))
        fail(6310, {139, 387});
    // Just these kinds are counted per location; for the others the location is not checked and
    // the quantity is judged on the item as a whole.
    const bool perLocation = batch.MultiLoc() && (IsStock(ItemType) || IsStockItem(ItemType));
    if (perLocation) {
        if (ItemLoc == 0)
            fail(6105, {516});
        if (!da.ItemLocExists(item_, ItemLoc))
            fail(6091, {139, 516});
    }
    if (info->Cost.isZero())
        failText(QStringLiteral("The Item's Cost is not set."));
    TItemCostLine layer;
    // A StockKey names one ItemCost row that the line is to change. It must exist and belong to
    // the same item, and its quantity is needed again below for the stock check.
    if (StockKey != 0) {
        if (!IsStockItem(ItemType))
            fail(6332, {139, 504});
        if (!da.GetItemCostLine(StockKey, layer))
            fail(6006, {128});
        if (layer.Item != item_)
            failText(QStringLiteral("Item Cost Item is not the same as Adjustment Item."));
    }
    if (Qty.isZero())
        fail(6201, {302});
    if (Desc.trimmed().isEmpty())
        fail(6105, {162});
    VerifyAdjustmentAccounts(batch, batch.Lookups(), Account, *info);
    // Works out the stock left when the whole batch is applied, not just this line: the stored
    // quantity plus the sum of every line on the same layer, location or item. With 5 on hand and
    // lines of -8 and +4, both lines see 1 and pass here; it is the running check in DoVerify that
    // stops the first one at -3.
    Money after;
    if (IsStockItem(ItemType) && StockKey != 0)
        after = batch.LayerQty(StockKey) + layer.Qty;
    else if (perLocation)
        after = batch.OnHandAsVerified(item_, ItemLoc) + batch.ItemLocQty(item_, ItemLoc);
    else
        after = batch.OnHandAsVerified(item_) + batch.ItemQty(item_);
    if (ItemType == itProduct && after > Money())
        fail(6511);
    if (keepsSign(ItemType) && after < Money())
        fail(6512);
}

// ---- the batch ----------------------------------------------------------------------------

std::unique_ptr<TBatchDetLine> TCustomIPAdjustBatch::LineClass()
{
    return std::make_unique<TIPAdjustLine>(this);
}

// Everything remembered from lookups and an earlier Post goes, including the multiple-location
// setting, which MultiLoc() then reads again on its next call.
void TCustomIPAdjustBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    lookups_.Clear();
    layers_.clear();
    keyOrder_.clear();
    moves_.clear();
    moveIndex_.clear();
    multiLoc_.reset();
}

bool TCustomIPAdjustBatch::MultiLoc()
{
    if (!multiLoc_)
        multiLoc_ = GetDataAccess().GetMultiLoc();
    return *multiLoc_;
}

// True when a has the higher ListOrder: 3 against 2 gives true, and equal orders give false both
// ways.
bool TCustomIPAdjustBatch::CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const
{
    return static_cast<const TIPAdjustLine &>(b).ListOrder < static_cast<const TIPAdjustLine &>(a).ListOrder;
}

// The sums are made in one pass over the lines when a verification first
// asks and kept for it (each verification starts them afresh): asked once
// per line, they would cost a pass each.
const TCustomIPAdjustBatch::Sums &TCustomIPAdjustBatch::sums() const
{
    // A changed line count forces new sums, but a changed quantity or item does not show here.
    // That is why DoVerify and ResetVerify drop the sums themselves.
    if (!sums_ || sumsLines_ != LineCount()) {
        auto made = std::make_unique<Sums>();
        for (int i = 0; i < LineCount(); ++i) {
            const TIPAdjustLine &l = *AdjustLine(i);
            made->item[l.Item()] += l.Qty;
            made->itemLoc[{l.Item(), l.ItemLoc}] += l.Qty;
            // Lines without a StockKey all add up under key 0. Verify does not ask for that sum,
            // as it calls LayerQty with a nonzero key.
            made->layer[l.StockKey] += l.Qty;
        }
        sums_ = std::move(made);
        sumsLines_ = LineCount();
    }
    return *sums_;
}

Money TCustomIPAdjustBatch::ItemQty(const QString &item) const
{
    const auto &m = sums().item;
    const auto it = m.find(item);
    return it == m.end() ? Money() : it->second;
}

Money TCustomIPAdjustBatch::ItemLocQty(const QString &item, int itemLoc) const
{
    const auto &m = sums().itemLoc;
    const auto it = m.find({item, itemLoc});
    return it == m.end() ? Money() : it->second;
}

Money TCustomIPAdjustBatch::LayerQty(int stockKey) const
{
    const auto &m = sums().layer;
    const auto it = m.find(stockKey);
    return it == m.end() ? Money() : it->second;
}

void TCustomIPAdjustBatch::ResetVerify()
{
    TCustomBatchWithGL::ResetVerify();
    sums_.reset();
}

// A negative location asks for the item's total stock, any other for the stock at that location.
// Outside a verification onHandAsked_ is null and every call reads the database; during one, each
// pair of item and location is remembered.
Money TCustomIPAdjustBatch::OnHandAsVerified(const QString &item, int itemLoc)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const auto read = [&] { return itemLoc < 0 ? da.GetItemOnhand(item) : da.GetItemOnhand(item, itemLoc); };
    if (!onHandAsked_)
        return read();
    return RememberedAnswer(*onHandAsked_, std::pair{item, itemLoc}, read);
}

bool TCustomIPAdjustBatch::DoVerify()
{
    TCustomBatchWithGL::DoVerify();
    // Quantities may have been edited since the last verification without changing the number of
    // lines.
    sums_.reset();
    // Kept for this verification only; the stock a line takes is checked
    // again by the guarded update as the batch is written.
    std::map<std::pair<QString, int>, Money> asked;
    onHandAsked_ = &asked;
    // The remembered answers live in a local map, so the pointer to it must be cleared however
    // this method ends, also when a check throws. Being declared after the map, this guard is
    // destroyed before it.
    const struct Forget {
        TCustomIPAdjustBatch *batch;
        ~Forget() { batch->onHandAsked_ = nullptr; }
    } forget{this};
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(ZarnFormat(QStringLiteral("Verifying IP Adjustment Batch # %s."), {Batch().trimmed()}));
    if (LineCount() == 0)
        fail(6226);
    if (Period().trimmed().isEmpty())
        fail(6105, {216});
    bool closed = false;
    if (!da.GetPeriodClosed(Period(), closed))
        fail(6006, {216});
    if (closed)
        fail(6120);
    if (!Date().isValid())
        fail(6105, {4});
    if (!da.IsDateInPeriod(Period(), Date().date()))
        fail(6123);
    // Follows each item's total stock from line to line in batch order, so a later receipt cannot
    // cover an earlier issue. The total starts at the stored stock when the item is first met, and
    // locations are not told apart here.
    std::map<QString, Money> running;
    for (int i = 0; i < LineCount(); ++i) {
        TIPAdjustLine &line = *AdjustLine(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(LoadZarnResString(14125), {line.Item().trimmed(), line.Desc.trimmed()}));
        line.Verify();
        if (keepsSign(line.ItemType)) {
            auto it = running.find(line.Item());
            if (it == running.end())
                it = running.emplace(line.Item(), OnHandAsVerified(line.Item())).first;
            it->second += line.Qty;
            if (it->second < Money())
                failText(QStringLiteral("This adjustment takes the onhand quantity below zero."));
        }
    }
    return true;
}

// Writes no stock statement yet but adds the line to the running change of its item and, for kinds
// kept per location, of its location too. Location -1 stands for the item's total and becomes the
// update of Item; the others go to ItemDet.
void TCustomIPAdjustBatch::stockUpdate(TSQLLines &lines, TIPAdjustLine &line)
{
    lines.AddStatusFmt(QStringLiteral("Making Adjustment : %s for : %m on Item # : %s."),
                       {line.Desc.trimmed(), moneyArg(line.Qty), line.Item().trimmed()});
    const auto move = [&](int itemLoc) {
        // The index stores positions in moves_ and not pointers, because the vector may move its
        // elements as it grows. moves_ itself keeps the order in which the items were first met.
        const auto [at, added] = moveIndex_.try_emplace({line.Item(), itemLoc}, moves_.size());
        if (added)
            moves_.push_back({line.Item(), itemLoc, line.ItemType, {}, {}, {}, {}, {}});
        StockMove &m = moves_[at->second];
        m.sum += line.Qty;
        // The first line sets low and high outright, so zero, the state before any line, does not
        // count as a point reached. Lines of +5, -3 and -4 give running sums of 5, 2 and -2, hence
        // a low of -2, a high of 5 and a sum of -2.
        if (added || m.sum < m.low)
            m.low = m.sum;
        if (added || m.sum > m.high)
            m.high = m.sum;
        m.lastQty = line.Qty;
        m.lastDate = line.Date;
    };
    move(-1);
    if (MultiLoc() && (IsStock(line.ItemType) || IsStockItem(line.ItemType)))
        move(line.ItemLoc);
}

// One update per item (and location) for the whole run, not one per line:
// PostgreSQL makes each update of a row a new version that the same unit's
// next update walks past, so a batch of many lines on one item would slow
// with every line. The guard asks what the lines asked one by one: the
// stock after each line, so after the lowest (or for a product the
// highest) point the running change reaches, stays on its side of zero.
void TCustomIPAdjustBatch::stockUpdates(TSQLLines &lines)
{
    // The sum changes the stock while the limit is used in the guard alone. For lines of -6 and +4
    // on a stock item, Q is -2 and G is -6, so with 5 on hand the update matches no row although
    // the end result would be 3.
    for (const StockMove &m : moves_) {
        QString guard;
        Money limit;
        if (m.itemType == itProduct) {
            guard = QStringLiteral(" AND ROUND(IFNULL(OnHand, 0) + :G, 4) <= 0");
            limit = m.high;
        } else if (keepsSign(m.itemType)) {
            guard = QStringLiteral(" AND ROUND(IFNULL(OnHand, 0) + :G, 4) >= 0");
            limit = m.low;
        }
        db::Params p{{QStringLiteral("Q"), bound(m.sum)},
                     {QStringLiteral("A"), bound(m.lastQty)},
                     {QStringLiteral("D"), m.lastDate},
                     {QStringLiteral("I"), m.item}};
        // G is bound only when the statement names it.
        if (!guard.isEmpty())
            p.insert(QStringLiteral("G"), bound(limit));
        const QString set = QStringLiteral(" SET OnHand = ROUND(IFNULL(OnHand, 0) + :Q, 4), MTD_Adj = ROUND(IFNULL(MTD_Adj, 0) + :Q, 4), "
                                           "YTD_Adj = ROUND(IFNULL(YTD_Adj, 0) + :Q, 4), ADJQty = :A, ADJDate = :D WHERE Item = :I");
        // Checked: another program that took the stock meanwhile leaves the
        // guard false, and the batch does not post.
        if (m.itemLoc < 0) {
            lines.AddSQL(QStringLiteral("UPDATE Item") + set + guard, p);
        } else {
            p.insert(QStringLiteral("L"), m.itemLoc);
            lines.AddSQL(QStringLiteral("UPDATE ItemDet") + set + QStringLiteral(" AND ItemLoc = :L") + guard, p);
        }
    }
}

void TCustomIPAdjustBatch::activity(TSQLLines &lines, const TIPAdjustLine &line, Money qty, Money cost)
{
    lines.AddStatusFmt(QStringLiteral("Adding Activity for Item # : %s of : %m."), {line.Item().trimmed(), moneyArg(qty)});
    TSQLStatement st;
    ItemActInsertSQL({line.Item(), line.ItemLoc, QStringLiteral("A"), line.Desc, line.Date, qty, cost, line.UserName, Batch(),
                      Money(), Money()},
                     st);
    lines.AddSQL(st);
}

// Books one amount on two accounts, with the sign of the value choosing the sides. A quantity of
// -4 at 2.50 gives -10.00, so the offset account is debited 10.00 and inventory credited 10.00;
// the amounts themselves are never negative. A value that rounds to 0.00, such as 0.01 at 0.30,
// books nothing.
void TCustomIPAdjustBatch::glPair(const TIPAdjustLine &line, Money cost, Money qty)
{
    const Money value = RoundTo2DP(MulMoney(qty, cost));
    if (value.isZero())
        return; // nothing to book
    const TItemInfo *info = lookups_.ItemInfo(line.Item());
    if (!info)
        throw EZarnException(6006, {139});
    const QString desc = line.Desc.trimmed() + QStringLiteral(" Item : ") + line.Item().trimmed() + QStringLiteral(" Qty : ") +
                         ZarnFormat(QStringLiteral("%f"), {qtyArg(qty)});
    const auto add = [&](std::unique_ptr<TAccount> acct, bool debit) {
        TGLBatchLine *gl = GLBatch().AddGLLine();
        gl->SetID(line.Item());
        gl->SetPeriod(Period());
        gl->SetSource(QStringLiteral("IP"));
        gl->SetDesc(desc);
        gl->SetUserName(line.UserName);
        gl->SetDate(Date().date());
        gl->SetAccount(std::move(acct));
        const Money amount = value < Money() ? -value : value;
        if (debit)
            gl->SetDebit(amount);
        else
            gl->SetCredit(amount);
    };
    auto offset = std::make_unique<TAccount>(AccountInfo());
    // The line's account is copied, since the GL line takes ownership of what it is given. The
    // entity is read before the move below and given to the inventory account, which keeps both
    // sides in one entity.
    offset->Assign(line.Account);
    const QString entity = offset->GetEntity();
    auto inv = std::make_unique<TAccount>(AccountInfo());
    inv->SetCode(info->InvAcct);
    inv->SetEntity(entity);
    // Stock added debits inventory and credits the offset account.
    const bool added = value > Money();
    add(std::move(offset), !added);
    add(std::move(inv), added);
    // Tells Post that there is a ledger batch to post.
    anyGL_ = true;
}

// Keeps the list in the order in which stock is used up, as costLayers takes from the front:
// oldest first when GetInvValue() is nonzero, newest first when it is zero. The list must already
// be in that order. A layer with the date of an existing one goes behind it.
void TCustomIPAdjustBatch::insertSorted(Layers &list, std::unique_ptr<TItemCostChanges> layer)
{
    const bool oldestFirst = GetDataAccess().GetInvValue() != 0;
    auto at = list.begin();
    for (; at != list.end(); ++at)
        if (oldestFirst ? (*at)->Date > layer->Date : (*at)->Date < layer->Date)
            break;
    list.insert(at, std::move(layer));
}

// Takes as much as it can from one layer and lowers toTake by that amount, so the caller can go on
// with the next. To take 4 from layers of 3 and 5, the first call removes the 3 and leaves 1 to
// take, and the second reduces the 5 to 4. A layer that matches exactly is removed, not kept at
// zero.
void TCustomIPAdjustBatch::take(TSQLLines &lines, TIPAdjustLine &line, Layers &list, size_t at, Money &toTake)
{
    TItemCostChanges &layer = *list[at];
    // The layer as this unit leaves it so far: the statements name it so,
    // and change nothing when another program changed it meanwhile.
    const db::Params key{{QStringLiteral("K"), layer.Key}, {QStringLiteral("B"), bound(layer.Remaining)}};
    if (layer.Remaining > toTake) {
        // A layer added by this batch has no row yet, so lowering Remaining is enough: Post later
        // inserts and books just what is left of it. A stored layer gets its statement, activity
        // and ledger entry here, at its own unit cost.
        if (!layer.IsNew) {
            lines.AddStatus(QStringLiteral("Reducing Item Cost onHand"));
            db::Params p = key;
            p.insert(QStringLiteral("T"), bound(toTake));
            lines.AddSQL(QStringLiteral("UPDATE ItemCost SET Qty = ROUND(IFNULL(Qty, 0) - :T, 4) WHERE [Key] = :K AND "
                                        "ROUND(Qty, 4) = :B"),
                         p);
            activity(lines, line, -toTake, layer.UnitCost);
            glPair(line, layer.UnitCost, -toTake);
        }
        layer.Remaining -= toTake;
        toTake = Money();
        return;
    }
    if (!layer.IsNew) {
        lines.AddStatus(QStringLiteral("Removing Item Cost"));
        lines.AddSQL(QStringLiteral("DELETE FROM ItemCost WHERE [Key] = :K AND ROUND(Qty, 4) = :B"), key);
        activity(lines, line, -layer.Remaining, layer.UnitCost);
        glPair(line, layer.UnitCost, -layer.Remaining);
    }
    // The order counts: erasing the element destroys the layer that the reference names.
    toTake -= layer.Remaining;
    list.erase(list.begin() + std::ptrdiff_t(at));
}

void TCustomIPAdjustBatch::costLayers(TSQLLines &lines, TIPAdjustLine &line)
{
    const bool perLocation = MultiLoc();
    const QString key = perLocation ? line.Item() + QLatin1Char(';') + QString::number(line.ItemLoc) : line.Item();
    // The layers are read once per item, or per item and location, and then changed in memory. The
    // statements gathered so far have not reached the table, so reading it again for a later line
    // would show quantities from before the batch.
    auto found = layers_.find(key);
    if (found == layers_.end()) {
        TItemCostLines read;
        GetDataAccess().GetItemCostLayers(line.Item(), read, [] { return std::make_unique<TItemCostChanges>(); },
                                          line.ItemLoc);
        Layers list;
        // The cast down holds because the factory passed to GetItemCostLayers creates the rows as
        // TItemCostChanges.
        for (auto &l : read)
            list.emplace_back(static_cast<TItemCostChanges *>(l.release()));
        found = layers_.emplace(key, std::move(list)).first;
        keyOrder_.push_back(key);
    }
    Layers &list = found->second;
    const auto byKey = [&list](int k) -> std::ptrdiff_t {
        // New layers are skipped, as they have no stored key to compare.
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i]->IsNew && list[i]->Key == k)
                return std::ptrdiff_t(i);
        return -1;
    };
    if (line.Qty > Money()) {
        const TItemInfo *info = lookups_.ItemInfo(line.Item());
        if (!info)
            throw EZarnException(6006, {139});
        // A receipt with a StockKey raises that layer and is booked at the layer's cost, not at
        // the item's present one.
        if (line.StockKey != 0) {
            const std::ptrdiff_t i = byKey(line.StockKey);
            if (i < 0)
                throw EZarnException(QStringLiteral("Item Cost line not found."));
            TItemCostChanges &layer = *list[size_t(i)];
            // Raised by its key, whatever it holds.
            lines.AddSQL(QStringLiteral("UPDATE ItemCost SET Qty = ROUND(IFNULL(Qty, 0) + :Q, 4) WHERE [Key] = :K AND "
                                        "ROUND(Qty, 4) = :B"),
                         {{QStringLiteral("Q"), bound(line.Qty)}, {QStringLiteral("K"), layer.Key},
                          {QStringLiteral("B"), bound(layer.Remaining)}});
            layer.Remaining += line.Qty;
            glPair(line, layer.UnitCost, line.Qty);
            return;
        }
        // Without a StockKey the receipt becomes a layer in memory at the item's cost. Its insert
        // waits until all lines are through, since later lines may use some of it. Line points
        // into the batch, so the lines must stay in place until Post has booked the layer.
        auto layer = std::make_unique<TItemCostChanges>();
        layer->IsNew = true;
        layer->Item = line.Item();
        layer->UnitCost = info->Cost;
        layer->UnitBuff = info->BuffCost;
        layer->Date = line.Date;
        layer->Qty = Money();
        layer->Remaining = line.Qty;
        layer->Line = &line;
        layer->ItemLoc = perLocation ? line.ItemLoc : 0;
        insertSorted(list, std::move(layer));
        return;
    }
    if (list.empty())
        throw EZarnException(QStringLiteral("Item Costs not found."));
    Money toTake = -line.Qty;
    // An issue that names a layer draws on that one alone. For -5 against a layer of 3, take
    // leaves 2 still to take and the check below throws, even when other layers hold stock.
    if (line.StockKey != 0) {
        const std::ptrdiff_t i = byKey(line.StockKey);
        if (i < 0)
            throw EZarnException(QStringLiteral("Item Cost line not found."));
        take(lines, line, list, size_t(i), toTake);
    } else {
        while (toTake > Money() && !list.empty())
            take(lines, line, list, 0, toTake);
    }
    if (toTake > Money())
        throw EZarnException(QStringLiteral("Not enough stock for adjustment."));
}

void TCustomIPAdjustBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    // Working state of an earlier run is dropped first; otherwise its stock changes and layers
    // would be written a second time.
    layers_.clear();
    keyOrder_.clear();
    moves_.clear();
    moveIndex_.clear();
    anyGL_ = false;
    TdmCustomDataAccess &da = GetDataAccess();
    const db::Params batch{{QStringLiteral("B"), Batch()}};
    Heading(ZarnFormat(QStringLiteral("Processing IP Adjustment Batch # %s."), {Batch().trimmed()}));
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("IP"), Period(), Total());
    for (int i = 0; i < LineCount(); ++i) {
        TIPAdjustLine &line = *AdjustLine(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(QStringLiteral("Procesing Adjustment : %s - %s."), {line.Item().trimmed(), line.Desc.trimmed()}));
        stockUpdate(lines, line);
        const bool layered = IsStockItem(line.ItemType);
        if (layered)
            costLayers(lines, line);
        // Issues of layered items are left out because take already wrote one activity for each
        // stored layer it used, at that layer's cost. All other lines get a single activity at the
        // item's unit cost.
        if (!layered || line.Qty > Money())
            activity(lines, line, line.Qty, line.ItemUnitCost);
        // Layered items are booked where their layers change, and inventory products get no ledger
        // entry.
        if (!layered && !IsInvProduct(line.ItemType))
            glPair(line, line.ItemUnitCost, line.Qty);
    }
    // The sums and limits in moves_ are complete only after the last line.
    stockUpdates(lines);
    // Stores what is left of the layers this batch added, in the order the items first came up.
    // After a receipt of 10 from which a later line took 4, one row of 6 is inserted and 6 is
    // booked; a layer used up entirely leaves no trace here.
    for (const QString &key : keyOrder_)
        for (const auto &layer : layers_[key]) {
            if (!layer->IsNew || layer->Remaining <= Money())
                continue;
            const TItemInfo *info = lookups_.ItemInfo(layer->Item);
            if (!info)
                throw EZarnException(6006, {139});
            lines.AddStatus(QStringLiteral("Adding new Item Cost"));
            TSQLStatement st;
            AddToItemCostSQL({layer->Item, info->Cost, info->BuffCost, layer->Date, layer->Remaining, layer->ItemLoc}, st);
            lines.AddSQL(st);
            glPair(*layer->Line, layer->UnitCost, layer->Remaining);
        }
    // Only a batch that was read from storage has rows to remove; one built in memory, such as the
    // roll change's, has none.
    if (Loaded()) {
        lines.AddStatus(QStringLiteral("Removing Posted Adjustments"));
        // The lines go with their header: left behind they would count as
        // pending stock for ever.
        lines.AddSQL(QStringLiteral("DELETE FROM IPAdjust WHERE Batch = :B"), batch);
        lines.AddSQL(QStringLiteral("DELETE FROM BatchTTL WHERE Batch = :B"), batch);
    }
    if (anyGL_) {
        TCustomGLBatch &gl = GLBatch();
        gl.SetBatch(Batch());
        gl.SetPeriod(Period());
        gl.SetDate(Date());
        gl.SetDescription(Description());
        gl.SetBatchType(QStringLiteral("IP"));
        gl.SetPrnJrnl(true);
        // AddPostedGLBatchSQL was already called for this batch number at the start of Post.
        gl.SetSkipPstdGLBatch(true);
        gl.Post(lines);
    }
}

// ---- on the database ----------------------------------------------------------------------

void TAdsIPAdjustBatch::Load()
{
    // The queries below use Batch(), so the number has to survive Clear.
    Clear();
    db::Query header(con_, QStringLiteral("SELECT Period, \"Desc\", \"Date\", PrnJrnl FROM BATCHTTL WHERE Batch = :B"));
    header.setParam(QStringLiteral("B"), Batch());
    header.open();
    if (header.eof())
        RaiseStoredBatchGone(*con_, Batch());
    SetPeriod(header[QStringLiteral("Period")].asString());
    SetDescription(header[QStringLiteral("Desc")].asString());
    SetDate(QDateTime(header[QStringLiteral("Date")].asDate(), QTime(0, 0)));
    SetPrnJrnl(header[QStringLiteral("PrnJrnl")].asBoolean());
    SetBatchType(QStringLiteral("IP"));
    header.close();
    db::Query q(con_, QStringLiteral("SELECT Item, ItemLoc, \"Date\", Qty, TransCode, \"Desc\", Acct, UserName, ListOrder, "
                                     "StockKey FROM IPAdjust WHERE Batch = :B ORDER BY ListOrder"));
    q.setParam(QStringLiteral("B"), Batch());
    q.open();
    // A batch holds thousands of lines: each field is found once.
    db::Field &item = q[QLatin1String("Item")], &itemLoc = q[QLatin1String("ItemLoc")], &date = q[QLatin1String("Date")],
              &qty = q[QLatin1String("Qty")], &transCode = q[QLatin1String("TransCode")], &desc = q[QLatin1String("Desc")],
              &acct = q[QLatin1String("Acct")], &userName = q[QLatin1String("UserName")],
              &listOrder = q[QLatin1String("ListOrder")], &stockKey = q[QLatin1String("StockKey")];
    for (; !q.eof(); q.next()) {
        TIPAdjustLine *line = AddAdjustLine();
        // Sets the line's type and unit cost as well, neither of which is read from IPAdjust.
        line->SetItem(item.asString());
        line->ItemLoc = itemLoc.asInteger();
        line->Date = date.asDate();
        line->Qty = Money::fromDouble(qty.asFloat());
        line->TransCode = transCode.asString();
        line->Desc = desc.asString();
        line->Account.SetCode(acct.asString());
        line->UserName = userName.asString();
        line->ListOrder = listOrder.asInteger();
        line->StockKey = stockKey.asInteger();
    }
    q.close();
    // Header and lines come from two separate queries, and the batch may be posted or deleted by
    // another program in between. Checking once more after the lines are read keeps a half-read
    // batch from passing as complete.
    ConfirmBatchStillStored(*con_, Batch());
    TCustomBatch::Load();
}

// The ledger batch shares this batch's connection, data access, accounts and user. Its number,
// period and date are not set until Post, and only if there is something to book.
std::unique_ptr<TCustomGLBatch> TAdsIPAdjustBatch::CreateGLBatch()
{
    auto gl = std::make_unique<TADSGLBatch>();
    gl->SetConnection(con_);
    gl->SetDataAccess(DataAccess());
    gl->SetAccountInfo(AccountInfo());
    gl->SetUserName(UserName());
    return gl;
}

} // namespace zarn::posting
