/*
 * Turns pending inventory value adjustments into the SQL of one posting run and the matching
 * ledger lines. Load fills the batch from IPAdjustV, verification checks the run and then each
 * line, and Post appends the statements to a TSQLLines without executing them. A plain line
 * changes the cost of an item or of one cost layer in place; a line with MakeNew first splits a
 * quantity off into a new item and revalues that item instead. Item data comes through look-ups
 * cached on the batch, and one batch number, taken at the start of Post, ties activity rows and
 * ledger lines together. Stock and cost layers are read while the statements are built, so the
 * updates that depend on them repeat the reading as a condition.
 */
#include "zarn/posting/IPPostingObjs.h"

#include "IPPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/posting/SQLHelpers.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace ipposting;

TIPValueAdjustLine::TIPValueAdjustLine(TCustomBatch *batch)
    : TBatchDetLine(batch), Account(batch ? batch->AccountInfo() : nullptr)
{
}

// The cast is unchecked and holds because LineClass creates the lines with the value batch itself
// as their owner. A line without a batch yields null, which SetItem allows for but Verify does
// not.
TCustomIPValueAdjustBatch *TIPValueAdjustLine::ValueBatch() const
{
    return static_cast<TCustomIPValueAdjustBatch *>(Batch());
}

// Sets the item and its type together, so the two cannot drift apart; the later branches on
// ItemType depend on that. Without a batch, or for an item the look-up does not find, the type is
// -1.
void TIPValueAdjustLine::SetItem(const QString &item)
{
    item_ = item;
    ItemType = ValueBatch() ? ValueBatch()->Lookups().ItemType(item) : -1;
    Changed();
}

// The order of the checks matters: later ones use what earlier ones established, and pointers are
// used straight after a failed look-up has been reported, so fail must not return. Cost, BuffCost
// and Qty are changes to be added to the present values, not new values.
void TIPValueAdjustLine::Verify()
{
    TBatchDetLine::Verify();
    TCustomIPValueAdjustBatch &batch = *ValueBatch();
    TdmCustomDataAccess &da = batch.GetDataAccess();
    if (!Date.isValid())
        fail(6105, {4});
    // The line's own date is tested as well as the batch's: activity rows carry the line date,
    // while ledger lines carry the batch date.
    if (!da.IsDateInPeriod(batch.Period(), Date))
        fail(6123);
    if (item_.trimmed().isEmpty())
        fail(6105, {139});
    if (!da.ItemExists(item_))
        fail(6006, {139});
    const bool multiLoc = da.GetMultiLoc();
    if (ItemType == itRollStock || ItemType == itShortEnd) {
        // A zero adjustment is the reverse of the normal case: it requires that no stock is left,
        // on hand or on unposted orders, where the other branches refuse an item with zero stock.
        // Post then makes no ledger lines for it.
        if (ZeroAdj) {
            if (!da.GetItemOnhand(item_).isZero())
                failText(QStringLiteral("There is still Stock for this Item."));
            if (!da.GetUnpostedOrderQty(item_).isZero())
                failText(QStringLiteral("There is still stock for this Item on unposted Order Entry Documents."));
        } else if (MakeNew && multiLoc && IsStock(ItemType)) {
            if (ItemLoc == 0)
                fail(6105, {516});
            if (!da.ItemLocExists(item_, ItemLoc))
                fail(6091, {139, 516});
            if (da.GetItemOnhand(item_, ItemLoc).isZero())
                failText(QStringLiteral("Cannot adjust Zero onhand Items."));
        } else if (da.GetItemOnhand(item_).isZero()) {
            failText(QStringLiteral("Cannot adjust Zero onhand Items."));
        }
        if (MakeNew) {
            if (IsShortEnd(ItemType))
                failText(QStringLiteral("Cannot make a new Item from a Short End."));
            // A split carries its quantity as a negative number, seen from the source item: moving
            // 30 to the new item is Qty -30. Zero or a positive value is refused.
            if (Qty >= Money())
                fail(6201, {302});
            // The same choice of item total or single location has to be used for the stock
            // reading and for the batch sum below, or the two would not be comparable.
            const bool perLocation = multiLoc && IsStock(ItemType);
            const Money onHand = perLocation ? da.GetItemOnhand(item_, ItemLoc) : da.GetItemOnhand(item_);
            if (onHand + Qty < Money())
                fail(6106, {302});
            // The line passed on its own, but several lines may draw on the same stock. With 100
            // on hand, two splits of -60 each leave 40 when checked singly, yet together give 100
            // - 120 = -20 and are refused here.
            if (onHand + (perLocation ? batch.ItemLocQty(item_, ItemLoc) : batch.ItemQty(item_)) < Money())
                fail(6512);
            // A new short end needs no location, since Post sets its location to 0.
            if (multiLoc && !ToShortEnd && NewItemLoc == 0)
                fail(6105, {516});
            if (!NewItem.trimmed().isEmpty() && da.ItemExists(NewItem))
                fail(6004, {160});
        }
        const TItemInfo *info = batch.Lookups().ItemInfo(item_);
        if (!info)
            fail(6006, {139});
        // The resulting cost must stay above zero: at a cost of 5.00 a change of -4.99 passes and
        // -5.00 fails. The buffered cost follows the same rule.
        if (Cost + info->Cost <= Money())
            fail(6106, {316});
        if (BuffCost + info->BuffCost <= Money())
            fail(6106, {129});
        if (IsStock(ItemType)) {
            if (info->ParentItem.trimmed().isEmpty())
                fail(6105, {499});
            int parent = -1;
            if (!da.GetItemType(info->ParentItem, parent))
                fail(6006, {499});
            if (!IsInvProduct(parent))
                fail(6332, {499, 142});
        }
    } else if (ItemType == itStockItem) {
        if (MakeNew)
            failText(QStringLiteral("Unable to Split a Stock Item."));
        if (ZeroAdj)
            failText(QStringLiteral("Unable to do a Zero Length Adjustment to a Stock Item."));
        // A stock item is valued by cost layer, so StockKey must name an existing layer that
        // belongs to this very item, and the cost limits are tested against the layer instead of
        // the item record.
        TItemCostLine layer;
        if (!da.GetItemCostLine(StockKey, layer))
            fail(6006, {128});
        if (layer.Item != item_)
            failText(QStringLiteral("Item Cost Item is not the same as Adjustment Item."));
        if (Cost + layer.UnitCost <= Money())
            fail(6106, {316});
        if (BuffCost + layer.UnitBuff <= Money())
            fail(6106, {129});
    } else {
        failText(QStringLiteral("Wrong Item type for a Value Adjustment."));
    }
    // Looked up again because the stock item branch has not done so, and the account check at the
    // end dereferences it.
    const TItemInfo *info = batch.Lookups().ItemInfo(item_);
    if (!info)
        fail(6006, {139});
    // A change of the buffered cost alone is not accepted; Cost itself must differ from zero.
    if (Cost.isZero())
        fail(6201, {316});
    if (Desc.trimmed().isEmpty())
        fail(6105, {162});
    VerifyAdjustmentAccounts(batch, batch.Lookups(), Account, *info);
}

// ---- the run ------------------------------------------------------------------------------

std::unique_ptr<TBatchDetLine> TCustomIPValueAdjustBatch::LineClass()
{
    return std::make_unique<TIPValueAdjustLine>(this);
}

// The cached look-ups go with the lines, so a batch that is loaded again reads item costs and
// types afresh.
void TCustomIPValueAdjustBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    lookups_.Clear();
}

// Adds the signed Qty of each line for the item, whatever its flags, so splits make the sum
// negative. Items are compared as exact strings, padding included. The sum is rebuilt on each
// call.
Money TCustomIPValueAdjustBatch::ItemQty(const QString &item) const
{
    Money sum;
    for (int i = 0; i < LineCount(); ++i)
        if (ValueLine(i)->Item() == item)
            sum += ValueLine(i)->Qty;
    return sum;
}

Money TCustomIPValueAdjustBatch::ItemLocQty(const QString &item, int itemLoc) const
{
    Money sum;
    for (int i = 0; i < LineCount(); ++i)
        if (ValueLine(i)->Item() == item && ValueLine(i)->ItemLoc == itemLoc)
            sum += ValueLine(i)->Qty;
    return sum;
}

// Run-level conditions come first because the line checks rely on them, above all on a valid
// period. An empty batch is refused.
bool TCustomIPValueAdjustBatch::DoVerify()
{
    TCustomBatchWithGL::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying IP Value Adjustment."));
    if (LineCount() == 0)
        fail(6226);
    if (Period().trimmed().isEmpty())
        fail(6105, {216});
    // Finding the period and finding it closed are separate answers: an unknown period fails
    // before the flag is looked at.
    bool closed = false;
    if (!da.GetPeriodClosed(Period(), closed))
        fail(6006, {216});
    if (closed)
        fail(6120);
    if (!Date().isValid())
        fail(6105, {4});
    if (!da.IsDateInPeriod(Period(), Date().date()))
        fail(6123);
    for (int i = 0; i < LineCount(); ++i) {
        TIPValueAdjustLine &line = *ValueLine(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(LoadZarnResString(14125), {line.Item().trimmed(), line.Desc.trimmed()}));
        line.Verify();
    }
    return true;
}

// Appends the creation of the split's new item as a copy of the source item. A generated number is
// stored in the line, because the stock, cost, activity and ledger steps that follow all address
// the item by NewItem.
void TCustomIPValueAdjustBatch::makeItem(TSQLLines &lines, TIPValueAdjustLine &line, int kind)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const TItemInfo *info = lookups_.ItemInfo(line.Item());
    if (!info)
        throw EZarnException(6006, {139});
    if (line.NewItem.trimmed().isEmpty()) {
        // Numbers are drawn until one is free among the existing items. For a short end, a next
        // number of 123 becomes S123, right-justified to 15 characters; other kinds start with R.
        do {
            QString next;
            da.NextSubGroupNumber(next);
            line.NewItem = RightJustify((kind == itShortEnd ? QStringLiteral("S") : QStringLiteral("R")) + next.trimmed(), 15);
        } while (da.ItemExists(line.NewItem));
    }
    da.AddItemCopySQL(lines, line.Item(), line.NewItem, line.NewItemLoc, quint8(kind));
    const QString suffix = QStringLiteral(" (") + line.Item().trimmed() + QLatin1Char(')');
    // The old description is cut so that the source item's number still fits within 35 characters:
    // for item R123 the suffix " (R123)" takes 7, leaving 28 for the text. The lower bound of 0
    // matters because left() with a negative length would return the whole string.
    const QString desc = info->Desc.left(std::max<qsizetype>(0, 35 - suffix.size())) + suffix;
    lines.AddSQL(QStringLiteral("UPDATE Item SET [Desc] = :D WHERE Item = :N"),
                 {{QStringLiteral("D"), desc}, {QStringLiteral("N"), line.NewItem}});
}

// Moves the split quantity with the same statement used twice, once with Qty and once with its
// opposite. For Qty -30 the source loses 30 and the new item gains 30, and the month and year
// adjustment totals move likewise.
void TCustomIPValueAdjustBatch::moveStock(TSQLLines &lines, TIPValueAdjustLine &line)
{
    const bool multiLoc = GetDataAccess().GetMultiLoc() && IsStock(line.ItemType);
    // The text ends in its WHERE clause, so the location and the guard can be appended as further
    // AND conditions.
    const QString set = QStringLiteral(" Set OnHand = ROUND(IFNULL(OnHand, 0) + :Q, 4), MTD_Adj = IFNULL(MTD_Adj, 0) + :Q, "
                                       "YTD_Adj = IFNULL(YTD_Adj, 0) + :Q, AdjQty = :Q, AdjDate = :D WHERE Item = :I");
    // The source keeps its stock at or above zero, whatever another program
    // took meanwhile.
    const QString guard = QStringLiteral(" AND ROUND(IFNULL(OnHand, 0) + :Q, 4) >= 0");
    const auto move = [&](const QString &item, Money q, int loc, bool source, bool perLocation) {
        lines.AddStatusFmt(QStringLiteral("Making Adjustment : %s for : %f on Item # : %s."),
                           {line.Desc.trimmed(), qtyArg(q), item.trimmed()});
        const db::Params p{{QStringLiteral("Q"), bound(q)}, {QStringLiteral("D"), line.Date}, {QStringLiteral("I"), item},
                           {QStringLiteral("L"), loc}};
        lines.AddSQL(QStringLiteral("UPDATE Item") + set + (source ? guard : QString()), p);
        // The location row is changed alongside the item total so that both stay in step. The
        // target side is left out for a short end, which is given no location.
        if (perLocation)
            lines.AddSQL(QStringLiteral("UPDATE ItemDet") + set + QStringLiteral(" AND ItemLoc = :L") + (source ? guard : QString()), p);
    };
    move(line.Item(), line.Qty, line.ItemLoc, true, multiLoc);
    move(line.NewItem, -line.Qty, line.NewItemLoc, false, multiLoc && !line.ToShortEnd);
}

// Appends the cost change of item x, which is the new item for a split and the line's own item
// otherwise. The old cost is always taken from the line's item: a split's new item exists so far
// only as queued statements and cannot be read.
void TCustomIPValueAdjustBatch::costChange(TSQLLines &lines, TIPValueAdjustLine &line, const QString &x)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const TItemInfo *info = lookups_.ItemInfo(line.Item());
    if (!info)
        throw EZarnException(6006, {50});
    lines.AddStatusFmt(QStringLiteral("Adjusting Item # : %s Cost by : %m, and Buffered Cost by : %m."),
                       {x.trimmed(), moneyArg(line.Cost), moneyArg(line.BuffCost)});
    const db::Params p{{QStringLiteral("C"), bound(line.Cost)}, {QStringLiteral("B"), bound(line.BuffCost)}, {QStringLiteral("X"), x}};
    if (line.ItemType == itRollStock || line.ItemType == itShortEnd) {
        // The revalued quantity is the stock read now: the change is made only
        // while the item still holds it (a split's new item holds what the
        // split moves).
        const Money held = line.MakeNew ? -line.Qty : da.GetItemOnhand(line.Item());
        db::Params g = p;
        g.insert(QStringLiteral("H"), bound(held));
        lines.AddSQL(QStringLiteral("UPDATE Item SET Cost = ROUND(IFNULL(Cost, 0) + :C, 2), BuffCost = ROUND(IFNULL(BuffCost, 0) + "
                                    ":B, 2) WHERE Item = :X") +
                         (line.MakeNew ? QString() : QStringLiteral(" AND ROUND(IFNULL(OnHand, 0), 4) = :H")),
                     g);
        // A separate statement after the update, so that Cost_A and BuffCost_A receive the new
        // values and not the old ones.
        lines.AddSQL(QStringLiteral("UPDATE Item Set Cost_A = Cost, BuffCost_A = BuffCost WHERE Item = :X"), p);
        TSQLStatement st;
        // A "V" row moves no quantity. It records the new cost, the old cost and the quantity
        // revalued: from 5.00 with a change of 1.00 on 30 held, the row carries 6.00, 5.00 and 30.
        ItemActInsertSQL({x, 0, QStringLiteral("V"), line.Desc, line.Date, Money(), info->Cost + line.Cost, line.UserName,
                          glNumber_, info->Cost, held},
                         st);
        lines.AddSQL(st);
        return;
    }
    TItemCostLine layer;
    if (!da.GetItemCostLine(line.StockKey, layer))
        throw EZarnException(6006, {128});
    db::Params g = p;
    g.insert(QStringLiteral("K"), line.StockKey);
    g.insert(QStringLiteral("H"), bound(layer.Qty));
    // Key, item and the quantity just read must all still match, so a layer that was partly used
    // meanwhile is not revalued on a stale quantity.
    lines.AddSQL(QStringLiteral("UPDATE ItemCost SET UnitCost = ROUND(IFNULL(UnitCost, 0) + :C, 2), UnitBuff = ROUND(IFNULL(UnitBuff, "
                                "0) + :B, 2) WHERE Item = :X AND [Key] = :K AND ROUND(Qty, 4) = :H"),
                 g);
    TSQLStatement st;
    ItemActInsertSQL({x, layer.ItemLoc, QStringLiteral("V"), line.Desc, line.Date, Money(), layer.UnitCost + line.Cost,
                      line.UserName, glNumber_, layer.UnitCost, layer.Qty},
                     st);
    lines.AddSQL(st);
}

// Records both sides of a split as "A" rows: the source gives up the quantity at its old cost, the
// new item receives it at the changed cost. The difference between them is what glPair books.
void TCustomIPValueAdjustBatch::splitActivity(TSQLLines &lines, TIPValueAdjustLine &line)
{
    const TItemInfo *info = lookups_.ItemInfo(line.Item());
    if (!info)
        throw EZarnException(6006, {139});
    const auto act = [&](const QString &item, int loc, Money q, Money cost) {
        lines.AddStatusFmt(QStringLiteral("Adding Activity for Item # : %s of : %f."), {item.trimmed(), qtyArg(q)});
        TSQLStatement st;
        ItemActInsertSQL({item, loc, QStringLiteral("A"), line.Desc, line.Date, q, cost, line.UserName, glNumber_, Money(), Money()},
                         st);
        lines.AddSQL(st);
    };
    act(line.Item(), line.ItemLoc, line.Qty, info->Cost);
    act(line.NewItem, line.NewItemLoc, -line.Qty, info->Cost + line.Cost);
}

// Adds two ledger lines of equal amount, so the inner batch stays balanced. The amount is the
// revalued quantity times the change in Cost; BuffCost has no part in it.
void TCustomIPValueAdjustBatch::glPair(TIPValueAdjustLine &line)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const TItemInfo *info = lookups_.ItemInfo(line.Item());
    if (!info)
        throw EZarnException(6006, {50});
    // The quantity must be the one costChange revalues: the part split off, the whole layer, or
    // the item's full stock.
    Money qty;
    if (line.MakeNew) {
        qty = -line.Qty;
    } else if (line.ItemType == itStockItem) {
        TItemCostLine layer;
        if (!da.GetItemCostLine(line.StockKey, layer))
            throw EZarnException(6006, {128});
        qty = layer.Qty;
    } else {
        qty = da.GetItemOnhand(line.Item());
    }
    const QString id = line.MakeNew ? line.NewItem : line.Item();
    // The amount is kept positive and the sign of Cost picks the sides. For 30 held and a change
    // of -0.25 the amount is 7.50, debited to the line's account and credited to inventory; a rise
    // swaps the two.
    const Money change = line.Cost < Money() ? -line.Cost : line.Cost;
    const Money amount = RoundTo2DP(MulMoney(qty, change));
    // A tiny change can round away: 0.01 times 0.25 is 0.0025, which becomes 0.00 and is not
    // booked.
    if (amount.isZero())
        return;
    const bool raised = line.Cost > Money();
    const QString desc = QStringLiteral("Value Adj. : ") + line.Desc.trimmed() + QStringLiteral(" Item : ") + id.trimmed();
    const auto add = [&](std::unique_ptr<TAccount> acct, bool debit) {
        TGLBatchLine *gl = GLBatch().AddGLLine();
        gl->SetID(id);
        gl->SetPeriod(Period());
        gl->SetSource(QStringLiteral("IP"));
        gl->SetDesc(desc);
        gl->SetUserName(UserName());
        gl->SetDate(Date().date());
        gl->SetAccount(std::move(acct));
        if (debit)
            gl->SetDebit(amount);
        else
            gl->SetCredit(amount);
    };
    auto offset = std::make_unique<TAccount>(AccountInfo());
    offset->Assign(line.Account);
    auto inv = std::make_unique<TAccount>(AccountInfo());
    inv->SetCode(info->InvAcct);
    // With multiple entities the inventory side is booked in the entity of the line's account, so
    // that one entity carries both sides. This has to happen before offset is moved away below.
    if (AccountInfo() && AccountInfo()->MultiAcct)
        inv->SetEntity(offset->GetEntity());
    add(std::move(offset), !raised);
    add(std::move(inv), raised);
}

// Builds the run in execution order: claims, the posted batch record, the work of each line, then
// the ledger batch. Lines are changed on the way (NewItem, NewItemLoc), so the batch afterwards is
// not quite as it was loaded.
void TCustomIPValueAdjustBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing IP Value Adjustment."));
    // Taken before the unit: the posted batch, the activity rows and the
    // ledger lines all carry it.
    glNumber_.clear();
    da.NextBatchNumber(glNumber_);
    // The pending lines this run loaded are claimed first: another program
    // that posted them meanwhile leaves nothing to claim.
    for (int i = 0; i < LineCount(); ++i)
        if (ValueLine(i)->RecNo != 0)
            lines.AddClaim(QStringLiteral("DELETE FROM IPAdjustV WHERE %1 = :R").arg(QLatin1String(db::RecNoColumn)),
                           {{QStringLiteral("R"), ValueLine(i)->RecNo}},
                           FormatZarnMessage(16026, {QStringLiteral("Value adjustment of"), ValueLine(i)->Item().trimmed()}));
    da.AddPostedGLBatchSQL(lines, glNumber_, QStringLiteral("Value Adjustment"), QStringLiteral("IP"), Period(), Money());
    for (int i = 0; i < LineCount(); ++i) {
        TIPValueAdjustLine &line = *ValueLine(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(QStringLiteral("Procesing Adjustment : %s - %s."), {line.Item().trimmed(), line.Desc.trimmed()}));
        if (line.MakeNew) {
            int kind = itRollStock;
            if (line.ToShortEnd) {
                kind = itShortEnd;
                // Cleared before makeItem, since the item copy, the stock move and the activity
                // row all read this location.
                line.NewItemLoc = 0;
            }
            // The order of these steps is fixed: the updates of stock and cost need the new item's
            // row to exist, and makeItem may only now give NewItem its value.
            makeItem(lines, line, kind);
            moveStock(lines, line);
            costChange(lines, line, line.NewItem);
            splitActivity(lines, line);
        } else {
            costChange(lines, line, line.Item());
        }
        if (!line.ZeroAdj)
            glPair(line);
    }
    // Only a message: the pending rows are deleted by the claims at the start of the unit.
    lines.AddStatus(QStringLiteral("Removing Posted adjustments."));
    // A run may book nothing, for instance with zero adjustments alone or amounts that round to
    // 0.00; the ledger batch is then left out.
    if (HasGLBatch() && GLBatch().LineCount() > 0) {
        TCustomGLBatch &gl = GLBatch();
        gl.SetBatch(glNumber_);
        gl.SetPeriod(Period());
        gl.SetDate(Date());
        gl.SetDescription(QStringLiteral("Value Adjustment"));
        gl.SetBatchType(QStringLiteral("IP"));
        gl.SetPrnJrnl(true);
        gl.SetSkipPstdGLBatch(true);
        gl.Post(lines);
    }
}

// ---- on the database ----------------------------------------------------------------------

void TAdsIPValueAdjustBatch::Load()
{
    // Period and date are chosen before loading, so they are kept aside across Clear and put back
    // once the lines are read.
    const QString period = Period();
    const QDateTime date = Date();
    Clear();
    db::Query q(con_, QStringLiteral("SELECT %1 AS RECNO, Item, \"Date\", Cost, BuffCost, Qty, MakeNew, NewItem, TransCode, "
                                     "\"Desc\", Acct, UserName, ItemLoc, NewItemLoc, StockKey, ZeroAdj, ToShortEnd FROM IPAdjustV "
                                     "ORDER BY %1")
                          .arg(QLatin1String(db::RecNoColumn)));
    q.open();
    for (; !q.eof(); q.next()) {
        TIPValueAdjustLine *line = AddValueLine();
        line->RecNo = q[QStringLiteral("RECNO")].asLargeInt();
        // Goes through SetItem so that the item type is looked up for each row; the type is not
        // stored in the table.
        line->SetItem(q[QStringLiteral("Item")].asString());
        line->Date = q[QStringLiteral("Date")].asDate();
        line->Cost = q[QStringLiteral("Cost")].asMoney();
        line->BuffCost = q[QStringLiteral("BuffCost")].asMoney();
        line->Qty = q[QStringLiteral("Qty")].asMoney();
        line->MakeNew = q[QStringLiteral("MakeNew")].asBoolean();
        line->NewItem = q[QStringLiteral("NewItem")].asString();
        line->TransCode = q[QStringLiteral("TransCode")].asString();
        line->Desc = q[QStringLiteral("Desc")].asString();
        line->Account.SetCode(q[QStringLiteral("Acct")].asString());
        line->UserName = q[QStringLiteral("UserName")].asString();
        line->ItemLoc = q[QStringLiteral("ItemLoc")].asInteger();
        line->NewItemLoc = q[QStringLiteral("NewItemLoc")].asInteger();
        line->StockKey = q[QStringLiteral("StockKey")].asInteger();
        line->ZeroAdj = q[QStringLiteral("ZeroAdj")].asBoolean();
        line->ToShortEnd = q[QStringLiteral("ToShortEnd")].asBoolean();
    }
    q.close();
    SetPeriod(period);
    SetDate(date);
    TCustomBatch::Load();
}

std::unique_ptr<TCustomGLBatch> TAdsIPValueAdjustBatch::CreateGLBatch()
{
    // The ledger batch shares this batch's connection, data access, accounts and user. Its number,
    // period and date are given later, in Post.
    auto gl = std::make_unique<TADSGLBatch>();
    gl->SetConnection(con_);
    gl->SetDataAccess(DataAccess());
    gl->SetAccountInfo(AccountInfo());
    gl->SetUserName(UserName());
    return gl;
}

} // namespace zarn::posting
