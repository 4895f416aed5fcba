/*
 * Turns the gap between taken, shipped and returned quantities on a posted invoice into stock
 * corrections, item activity and a separate costing invoice. Load reads the invoice's detail
 * lines, DoVerify checks the document and then the lines, and Post gathers the SQL statements in
 * the order they have to run. For each wasted line, stockUpdate corrects the on-hand figures and
 * costHandling works through the cost layers, collecting costing entries that the later part of
 * Post turns into activity and invoice lines. The layers_ map is shared between lines of one run,
 * so a later line sees what earlier ones used up.
 */
#include "zarn/posting/IPPostingObjs.h"

#include "IPPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/SQLBuilders.h"

namespace zarn::posting {

using sqlstatements::OEDetInsertSQL;
using sqlstatements::TOEDetInsertValues;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace ipposting;

// The cast is unchecked, so a line must belong to a wastage batch, as LineClass arranges. A line
// without a batch yields null, which SetItem tests for.
TCustomIPStockWastageBatch *TStockWastageLine::WastageBatch() const
{
    return static_cast<TCustomIPStockWastageBatch *>(Batch());
}

// Item and type are set together because Verify and Post choose their path by ItemType. Without a
// batch there is nothing to look the type up in, and it becomes -1.
void TStockWastageLine::SetItem(const QString &item)
{
    item_ = item;
    ItemType = WastageBatch() ? WastageBatch()->Lookups().ItemType(item) : -1;
    Changed();
}

// Positive means stock was lost, negative that more came back than expected. Taken 10, shipped 7
// and returned 2 gives 1; with 4 returned it gives -1.
Money TStockWastageLine::Wastage() const
{
    return RoundTo2DP(ActualTaken - QtyShip - ActualReturned);
}

// Stops at the first broken rule by throwing. The stock check adds up the whole batch, so all
// lines must be loaded before one is verified.
void TStockWastageLine::Verify()
{
    TBatchDetLine::Verify();
    TCustomIPStockWastageBatch &batch = *WastageBatch();
    TdmCustomDataAccess &da = batch.GetDataAccess();
    const TItemInfo *info = batch.Lookups().ItemInfo(item_);
    if (!info)
        fail(6006, {139});
    if (info->DisContD)
        failText(ZarnFormat(LoadZarnResString(6396), {item_.trimmed()}));
    // Other item types need no quantities here, and Post skips the same types.
    if (ItemType != itRollStock && ItemType != itStockItem)
        return;
    const bool multiLoc = da.GetMultiLoc();
    if (IsStock(ItemType) && multiLoc && !da.ItemLocExists(item_, ItemLoc))
        fail(6006, {516});
    // An empty quantity and a zero are different things: zero passes, while a field that was null
    // in the database is refused.
    if (TakenMissing)
        failText(ZarnFormat(LoadZarnResString(6105), {QStringLiteral("Actual Taken")}));
    if (ActualTaken < Money())
        failText(ZarnFormat(LoadZarnResString(6106), {QStringLiteral("Actual Taken")}));
    if (ReturnedMissing)
        failText(ZarnFormat(LoadZarnResString(6105), {QStringLiteral("Returned")}));
    if (ActualReturned < Money())
        failText(ZarnFormat(LoadZarnResString(6106), {QStringLiteral("Returned")}));
    // Compares the total of all lines for the item, not just this one. With 5 on hand, lines
    // wasting 3 and 4 would each pass alone, but together they need 7 and are refused. A total of
    // zero or less takes no stock, so it isn't compared.
    if (IsStockItem(ItemType) || !multiLoc) {
        const Money wasted = batch.ItemWastage(item_);
        if (wasted > Money() && da.GetItemOnhand(item_) < wasted)
            fail(6345, {139});
    } else if (IsStock(ItemType)) {
        const Money wasted = batch.ItemLocWastage(item_, ItemLoc);
        if (wasted > Money() && da.GetItemOnhand(item_, ItemLoc) < wasted)
            fail(6345, {139});
    }
}

// Lines made here get this batch as their owner, which the cast in WastageBatch depends on.
std::unique_ptr<TBatchDetLine> TCustomIPStockWastageBatch::LineClass()
{
    return std::make_unique<TStockWastageLine>(this);
}

// Gains offset losses: lines of 3 and -1 add up to 2. Items are matched by their exact text,
// untrimmed.
Money TCustomIPStockWastageBatch::ItemWastage(const QString &item) const
{
    Money sum;
    for (int i = 0; i < LineCount(); ++i)
        if (WasteLine(i)->Item() == item)
            sum += WasteLine(i)->Wastage();
    return sum;
}

Money TCustomIPStockWastageBatch::ItemLocWastage(const QString &item, int itemLoc) const
{
    Money sum;
    for (int i = 0; i < LineCount(); ++i)
        if (WasteLine(i)->Item() == item && WasteLine(i)->ItemLoc == itemLoc)
            sum += WasteLine(i)->Wastage();
    return sum;
}

// A failed rule leaves by exception, so true is returned only when everything passed. The document
// has to be found first, because its posted flag and customer are read afterwards.
bool TCustomIPStockWastageBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying IP Stock Wastage Adjustments"));
    if (LineCount() == 0)
        fail(6226);
    std::unique_ptr<TOEInfo> doc;
    if (!da.GetOEInfo(OEType, OENumber, doc) || !doc)
        fail(6006, {26});
    if (GetDocType(OEType) != dtInvoice)
        fail(6332, {26, 7});
    if (!doc->Posted)
        fail(6094, {7});
    bool inactive = false;
    if (!da.GetCustomerInactive(doc->ID, inactive))
        fail(6006, {27});
    if (inactive)
        fail(6545);
    for (int i = 0; i < LineCount(); ++i) {
        TStockWastageLine &line = *WasteLine(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(QStringLiteral("Verifying Detail line %s - %s"), {line.Item().trimmed(), line.Desc.trimmed()}));
        line.Verify();
    }
    return true;
}

// Stock moves opposite to wastage: losing 1.5 from 10 adds -1.5 and leaves 8.5. A negative wastage
// raises stock in the same way.
void TCustomIPStockWastageBatch::stockUpdate(TSQLLines &lines, const TStockWastageLine &line)
{
    const Money q = -line.Wastage();
    lines.AddStatusFmt(QStringLiteral("Making Adjustment for : %s on Item # : %s."),
                       {ZarnFormat(QStringLiteral("%f"), {qtyArg(q)}), line.Item().trimmed()});
    const db::Params p{{QStringLiteral("Q"), bound(q)}, {QStringLiteral("D"), QDate::currentDate()},
                       {QStringLiteral("I"), line.Item()}, {QStringLiteral("L"), line.ItemLoc}};
    // The text ends inside a WHERE clause, so whatever is appended has to start with AND. Both
    // updates share it, which keeps Item and ItemDet changing by the same amount.
    const QString set = QStringLiteral(" SET OnHand = ROUND(IFNULL(OnHand, 0) + :Q, 4), MTD_Adj = ROUND(IFNULL(MTD_Adj,0) + :Q, 4), "
                                       "YTD_Adj = ROUND(IFNULL(YTD_Adj,0) + :Q, 4), ADJQty = :Q, ADJDate = :D WHERE Item = :I");
    // Checked: stock another program took meanwhile refuses the run rather
    // than leaving the item as it was while the rest posts.
    const QString guard = QStringLiteral(" AND ROUND(IFNULL(OnHand, 0) + :Q, 4) >= 0");
    lines.AddSQL(QStringLiteral("UPDATE Item") + set + guard, p);
    // The location row is changed in addition to the item row, and the guard then applies to that
    // location's own stock too.
    if (GetDataAccess().GetMultiLoc() && IsStock(line.ItemType))
        lines.AddSQL(QStringLiteral("UPDATE ItemDet") + set + QStringLiteral(" AND ItemLoc = :L") + guard, p);
}

// Records at which cost the wastage leaves or returns. Items without cost layers use the line's
// own cost, returned stock becomes a new layer, and lost stock is taken from existing layers. Each
// case appends to costing, which Post reads once all lines are done.
void TCustomIPStockWastageBatch::costHandling(TSQLLines &lines, const TStockWastageLine &line,
                                              std::vector<TNewOEDetLine> &costing)
{
    const Money s = -line.Wastage();
    // The lambda takes cost, sales, quantity, while the entry is filled as cost, quantity, sales.
    // All three are Money, so a mix-up would compile.
    const auto cost = [&](Money c, Money sales, Money qty) {
        costing.push_back({c, qty, sales, line.ItemLoc, line.Item(), line.Desc});
    };
    if (!IsStockItem(line.ItemType)) {
        cost(line.Cost, line.SalesCost, line.Wastage());
        return;
    }
    // More came back than expected. For a wastage of -1 a layer of 1 is added, and the costing
    // entry gets -1 so that the invoice is credited.
    if (s > Money()) {
        lines.AddStatus(QStringLiteral("Adding new Item Cost"));
        TSQLStatement st;
        AddToItemCostSQL({line.Item(), line.Cost, line.SalesCost, QDate::currentDate(), s, line.ItemLoc}, st);
        lines.AddSQL(st);
        cost(line.Cost, line.SalesCost, -s);
        return;
    }
    // The item's layers as this run leaves them: a later line of the same
    // item takes what an earlier one left.
    const QString key = line.Item() + QLatin1Char(';') + QString::number(line.ItemLoc);
    // The layers are read once for each item and location. Earlier lines have only queued their
    // reductions as statements, so reading again could bring back the old quantities.
    auto found = layers_.find(key);
    if (found == layers_.end()) {
        TItemCostLines read;
        GetDataAccess().GetItemCostLayers(line.Item(), read, [] { return std::make_unique<TItemCostChanges>(); }, line.ItemLoc);
        std::vector<std::unique_ptr<TItemCostChanges>> list;
        // The factory passed above creates TItemCostChanges objects, which makes this cast valid.
        // Ownership goes directly from the old pointer to the new one.
        for (auto &l : read)
            list.emplace_back(static_cast<TItemCostChanges *>(l.release()));
        found = layers_.emplace(key, std::move(list)).first;
    }
    auto &list = found->second;
    if (list.empty())
        throw EZarnException(QStringLiteral("Item Costs not found."));
    Money t = line.Wastage();
    // Takes layers from the front until the wastage is covered. Wasting 8 from layers of 5 and 10
    // deletes the first, reduces the second to 7 and yields costing entries of 5 and 3, each at
    // its own layer's cost.
    while (t > Money() && !list.empty()) {
        TItemCostChanges &layer = *list.front();
        // B is the quantity the row should hold at this point, so a row changed by someone else
        // doesn't match. After a partial reduction the next statement expects the reduced figure,
        // so the statements must run in the order they were added.
        const db::Params key2{{QStringLiteral("K"), layer.Key}, {QStringLiteral("B"), bound(layer.Remaining)}};
        // A layer that exactly covers the rest takes the other branch and is deleted, so no row
        // with zero quantity is left behind.
        if (layer.Remaining > t) {
            lines.AddStatus(QStringLiteral("Reducing Item Cost On Hand"));
            db::Params p = key2;
            p.insert(QStringLiteral("T"), bound(t));
            lines.AddSQL(QStringLiteral("UPDATE ItemCost Set Qty = ROUND(IFNULL(Qty, 0) - :T, 4) WHERE [Key] = :K AND "
                                        "ROUND(Qty, 4) = :B"),
                         p);
            cost(layer.UnitCost, layer.UnitBuff, t);
            layer.Remaining -= t;
            t = Money();
        } else {
            lines.AddStatus(QStringLiteral("Removing Item Cost"));
            lines.AddSQL(QStringLiteral("DELETE FROM ItemCost WHERE [Key] = :K AND ROUND(Qty, 4) = :B"), key2);
            cost(layer.UnitCost, layer.UnitBuff, layer.Remaining);
            t -= layer.Remaining;
            // Erasing destroys the object that layer refers to, so this has to stay the last use
            // of it.
            list.erase(list.begin());
        }
    }
    if (t > Money())
        throw EZarnException(QStringLiteral("Not enough stock for adjustment."));
}

// Builds the run in three stages: stock and cost layers by line, then item activity, then the
// costing invoice with its totals and commission line.
void TCustomIPStockWastageBatch::Post(TSQLLines &lines)
{
    TCustomBatchWList::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing IP Stock Wastage Adjustments"));
    // Numbers and layers of a previous call must not leak into this one; stale layers would no
    // longer agree with the database.
    ActivityBatch.clear();
    costingInvoice_.clear();
    layers_.clear();
    const db::Params doc{{QStringLiteral("N"), OENumber}, {QStringLiteral("T"), OEType}};
    // The document's wastage is posted once: of two programs posting it, the
    // second finds it returned and is told so.
    lines.AddClaim(QStringLiteral("UPDATE OE SET StockReturned = TRUE WHERE Number = :N AND \"Type\" = :T AND "
                                  "(StockReturned = FALSE OR StockReturned IS NULL)"),
                   doc, FormatZarnMessage(16026, {GetDocName(OEType), OENumber.trimmed()}));
    std::vector<TNewOEDetLine> costing;
    for (int i = 0; i < LineCount(); ++i) {
        const TStockWastageLine &line = *WasteLine(i);
        Progress(i + 1, LineCount());
        if ((line.ItemType != itRollStock && line.ItemType != itStockItem) || line.Wastage().isZero())
            continue;
        Status(ZarnFormat(QStringLiteral("Processing Detail line %s - %s"), {line.Item().trimmed(), line.Desc.trimmed()}));
        stockUpdate(lines, line);
        costHandling(lines, line, costing);
    }
    for (const TNewOEDetLine &c : costing) {
        lines.AddStatusFmt(QStringLiteral("Adding Activity for Item # : %s of : %f."), {c.Item.trimmed(), qtyArg(-c.Qty)});
        // A batch number is drawn only when the first costing entry appears, and the remaining
        // entries share it. A run without wastage uses up no number.
        if (ActivityBatch.isEmpty()) {
            da.NextBatchNumber(ActivityBatch);
            QString glPeriod;
            da.GetGLPeriod(glPeriod);
            ActivityDate = da.DateInPeriod(glPeriod);
            da.AddPostedGLBatchSQL(lines, ActivityBatch, QStringLiteral("Stock Wastage adjustment."), QStringLiteral("IP"),
                                   glPeriod, Money());
        }
        TSQLStatement st;
        // Activity is counted from the stock's side, so the costing quantity changes sign: a loss
        // of 2 is written as -2.
        ItemActInsertSQL({c.Item, c.ItemLoc, QStringLiteral("A"), QStringLiteral("Stock Wastage"), ActivityDate, -c.Qty, c.Cost,
                          UserName(), ActivityBatch, Money(), Money()},
                         st);
        lines.AddSQL(st);
    }
    if (!costing.empty()) {
        da.NextInvoiceNumber(costingInvoice_);
        lines.AddStatus(QStringLiteral("Adding new OE Costing Only Invoice."));
        // The new invoice starts as a copy of the source document's header; its amounts are set
        // further down, once the detail lines have been totalled.
        da.CopyOEHeaderSQL(OENumber, OEType, costingInvoice_, QStringLiteral("I"), UserName(), lines);
        Money cost, sales, commCost, commSales, costTax, salesTax;
        int k = 0;
        for (const TNewOEDetLine &c : costing) {
            ++k;
            lines.AddStatusFmt(QStringLiteral("Adding new OE Detail line for Item %s - %s."), {c.Item.trimmed(), c.Desc.trimmed()});
            const TItemInfo *info = lookups_.ItemInfo(c.Item);
            if (!info)
                throw EZarnException(ZarnFormat(LoadZarnResString(6316), {LoadZarnResString(139), c.Item.trimmed()}));
            TOEDetInsertValues v;
            v.Number = costingInvoice_;
            v.Type = QStringLiteral("I");
            v.Item = c.Item;
            v.Desc = c.Desc;
            v.ItemLoc = c.ItemLoc;
            v.Taxable = info->Taxable;
            v.TaxableBuy = info->TaxableBuy;
            v.POStatus = QStringLiteral("Z");
            v.DspUnitOfM = info->UOFMSales;
            v.QtyShip = c.Qty.toDouble();
            v.Cost = c.Cost;
            v.SalesCost = c.SalesCost;
            v.RecordNo = k;
            v.DspFactor = 1;
            v.ListOrder = k;
            TSQLStatement st;
            OEDetInsertSQL(v, st);
            lines.AddSQL(st);
            // Amounts are rounded for each line before they are added, so the header totals equal
            // the sum of the rounded lines. For example, 1.25 at 3.33 is 4.1625 and counts as
            // 4.16.
            const Money lineCost = RoundTo2DP(MulMoney(c.Qty, c.Cost));
            const Money lineSales = RoundTo2DP(MulMoney(c.Qty, c.SalesCost));
            cost += lineCost;
            sales += lineSales;
            if (info->PayComm) {
                commCost += lineCost;
                commSales += lineSales;
            }
            Money rate;
            if (!info->TaxableBuy.trimmed().isEmpty() && lookups_.GSTRate(info->TaxableBuy, rate)) {
                // Raw 100 is 0.01 in a four-decimal amount, which turns a percentage into a
                // factor. A rate of 5 becomes 0.05, so 2 units at 50 carry 5.00 tax.
                const Money r = MulMoney(rate, Money::fromRaw(100));
                costTax += RoundTo2DP(MulMoney(MulMoney(c.Qty, c.Cost), r));
                salesTax += RoundTo2DP(MulMoney(MulMoney(c.Qty, c.SalesCost), r));
            }
        }
        lines.AddStatus(QStringLiteral("Updating OE Document"));
        // C and S each fill two columns, so those pairs stay equal. The type is fixed because the
        // row meant is the new costing invoice, not the source document.
        lines.AddSQL(QStringLiteral("UPDATE OE SET Cost = :C, SalesCost = :S, Install_TC = :C, Install_BC = :S, Comm_TC = :CC, "
                                    "Comm_BC = :CS, CostFedTax = :CT, BuffFedTax = :ST WHERE Number = :N AND \"Type\" = 'I'"),
                     {{QStringLiteral("C"), bound(cost)}, {QStringLiteral("S"), bound(sales)}, {QStringLiteral("CC"), bound(commCost)},
                      {QStringLiteral("CS"), bound(commSales)}, {QStringLiteral("CT"), bound(costTax)},
                      {QStringLiteral("ST"), bound(salesTax)}, {QStringLiteral("N"), costingInvoice_}});
        lines.AddStatus(QStringLiteral("Adding Commission line."));
        std::unique_ptr<TOEInfo> info;
        // The document is read again for its salesman and customer. If it isn't found, both go in
        // empty rather than stopping the run.
        da.GetOEInfo(OEType, OENumber, info);
        TSQLStatement st;
        CommissnInsertSQL({info ? info->SalesMan : QString(), info ? info->ID : QString(), costingInvoice_, QStringLiteral("I"), {}, {},
                           Money(), commSales, Money(), Money(), Money(), false},
                          st);
        lines.AddSQL(st);
    }
    lines.AddStatus(QStringLiteral("Updating OE Document."));
    lines.AddSQL(QStringLiteral("UPDATE OE SET StockReturned = TRUE WHERE Number = :N AND \"Type\" = :T"), doc);
}

// Reads the lines of the document named by OENumber and OEType, which must be set beforehand. Both
// are held in locals so that they survive whatever Clear resets.
void TAdsIPStockWastageBatch::Load()
{
    const QString number = OENumber, type = OEType;
    Clear();
    OENumber = number;
    OEType = type;
    // The order by RecordNo matters beyond display: lines of one item use up its cost layers in
    // this sequence.
    db::Query q(con_, QStringLiteral("SELECT Item, ItemLoc, QtyShip, Cost, SalesCost, ActualTaken, ActualReturned, \"Desc\" "
                                     "FROM OEDet WHERE Number = :N AND \"Type\" = :T ORDER BY RecordNo"));
    q.setParam(QStringLiteral("N"), OENumber);
    q.setParam(QStringLiteral("T"), OEType);
    q.open();
    for (; !q.eof(); q.next()) {
        TStockWastageLine *line = AddWasteLine();
        // The line already belongs to the batch here, so SetItem can look up the item type.
        line->SetItem(q[QStringLiteral("Item")].asString());
        line->ItemLoc = q[QStringLiteral("ItemLoc")].asInteger();
        line->QtyShip = Money::fromDouble(q[QStringLiteral("QtyShip")].asFloat());
        line->Cost = q[QStringLiteral("Cost")].asMoney();
        line->SalesCost = q[QStringLiteral("SalesCost")].asMoney();
        // Keeps a null apart from a real zero, which the amount alone couldn't show; Verify
        // refuses the one and accepts the other.
        line->TakenMissing = q[QStringLiteral("ActualTaken")].isNull();
        if (!line->TakenMissing)
            line->ActualTaken = Money::fromDouble(q[QStringLiteral("ActualTaken")].asFloat());
        line->ReturnedMissing = q[QStringLiteral("ActualReturned")].isNull();
        if (!line->ReturnedMissing)
            line->ActualReturned = Money::fromDouble(q[QStringLiteral("ActualReturned")].asFloat());
        line->Desc = q[QStringLiteral("Desc")].asString();
    }
    q.close();
    TCustomBatch::Load();
}

} // namespace zarn::posting
