/*
 * Swaps the item on a posted invoice line, for its whole shipped quantity or part of it, and moves
 * the stock to match. DoVerify refuses a change that does not fit the stored invoice, and Post
 * reads the line again and gathers the statements in one TSQLLines. A full change rewrites the
 * line in place, while a partial one splits it in two. Either way the stock movement goes through
 * an inner adjustment batch, made on first use and held in adjust_ until Clear, and the invoice
 * header is corrected by the cost difference before that batch is posted into the same lines.
 */
#include "zarn/posting/IPPostingObjs.h"

#include "IPPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/SQLBuilders.h"

namespace zarn::posting {

using sqlstatements::AddItemCutsInsertSQL;
using sqlstatements::OEDetInsertSQL;
using sqlstatements::TOEDetInsertValues;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace ipposting;

// Dropping the inner batch matters between two changes: AdjustBatch() hands back the same object
// for as long as adjust_ is set, so lines of an earlier change would be posted again with the next
// one.
void TCustomADChangeRoll::Clear()
{
    TCustomBatch::Clear();
    adjust_.reset();
}

TCustomIPAdjustBatch &TCustomADChangeRoll::AdjustBatch()
{
    // The header values and callbacks are copied at the moment the batch is made. What is set on
    // this object later does not reach a batch that already exists, so period, date and account
    // data must be in place before the first call.
    if (!adjust_) {
        adjust_ = CreateAdjustBatch();
        QString number = Batch();
        // A blank number or the word BATCH counts as having none, so NextBatchNumber is called
        // with the local copy; Batch() of this object is not set here.
        if (number.trimmed().isEmpty() || number.trimmed() == QLatin1String("BATCH"))
            GetDataAccess().NextBatchNumber(number);
        adjust_->SetBatch(number);
        adjust_->SetPeriod(Period());
        adjust_->SetDate(Date());
        adjust_->SetDescription(Description());
        adjust_->SetAccountInfo(AccountInfo());
        adjust_->SetBatchType(QStringLiteral("IP"));
        adjust_->SetUserName(UserName());
        adjust_->OnStatus = OnStatus;
        adjust_->OnError = OnError;
        adjust_->OnHeading = OnHeading;
        adjust_->OnProgress = OnProgress;
    }
    return *adjust_;
}

// The checks build on one another. A failing check does not hand control back, which is why doc
// and line are used without another test once their own check has passed; keep each lookup ahead
// of the checks that read its result.
bool TCustomADChangeRoll::DoVerify()
{
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Changes"));
    if (OENumber.trimmed().isEmpty() || OEType.trimmed().isEmpty() || NewItem.trimmed().isEmpty() || RecordNo == 0 ||
        NewQty.isZero())
        fail(6226);
    if (Period().trimmed().isEmpty())
        fail(6105, {216});
    bool closed = false;
    if (!da.GetPeriodClosed(Period(), closed))
        fail(6006, {216});
    if (closed)
        fail(6120);
    std::unique_ptr<TOEInfo> doc;
    if (!da.GetOEInfo(OEType, OENumber, doc) || !doc)
        fail(6006, {382});
    if (GetDocType(OEType) != dtInvoice)
        fail(6332, {26, 382});
    if (!doc->Posted)
        fail(6094, {382});
    std::unique_ptr<TOEDetLine> line;
    if (!da.GetOEDetLine(OEType, OENumber, RecordNo, line) || !line)
        fail(6006, {161});
    // Equal quantities pass and mean that the whole line changes, while a smaller one makes Post
    // split the line. With 10 shipped, 10 and 4 are accepted and 12 is refused.
    if (line->QtyShip < NewQty)
        failText(QStringLiteral("New Quantity is for more then the old Quantity."));
    if (!da.ItemExists(line->Item))
        fail(6006, {159});
    int oldKind = -1, newKind = -1;
    da.GetItemType(line->Item, oldKind);
    if (!IsStock(oldKind))
        fail(6332, {159, 143});
    if (!da.GetItemType(NewItem, newKind))
        fail(6006, {160});
    if (!IsStock(newKind))
        fail(6332, {160, 143});
    // Item and location must both match for a refusal, so the same item may still be moved to
    // another location.
    if (NewItem == line->Item && ItemLoc == line->ItemLoc)
        failText(QStringLiteral("Old and New Items are the same."));
    // Both sides need a location record, because the adjustment puts stock back at the old line's
    // location and takes it out at ItemLoc.
    if (da.GetMultiLoc()) {
        if (!da.ItemLocExists(line->Item, line->ItemLoc))
            fail(6091, {159, 516});
        if (!da.ItemLocExists(NewItem, ItemLoc))
            fail(6091, {160, 516});
    }
    return true;
}

// parentRec ties the cut to its OEDet record: Post passes the number of the added record after a
// split, and RecordNo when the line was changed in place. The cut's vendor comes from the new
// item, not from the old one.
void TCustomADChangeRoll::newCut(TSQLLines &lines, const TItemInfo &newInfo, int parentRec, Money qty)
{
    TSQLStatement st;
    AddItemCutsInsertSQL({OEType, OENumber, NewItem, QString(), QStringLiteral("Various / Unknown"), newInfo.Vendor,
                          qty.toDouble(), GetDataAccess().NextCutID(), double(parentRec), 0},
                         st);
    lines.AddSQL(st);
}

// Books the swap as two opposite lines: the old item returns to the location it was invoiced from
// and the new item leaves ItemLoc. A NewQty of 4 gives +4 and -4. No statement is written here;
// that happens when Post posts the inner batch.
void TCustomADChangeRoll::adjustmentLines(const TOEDetLineComplete &old, const TItemInfo &oldInfo)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const bool multiLoc = da.GetMultiLoc();
    QString shrink;
    da.GetInvSrkAcct(shrink);
    const auto add = [&](const QString &item, int loc, Money qty, const TItemInfo &info) {
        TIPAdjustLine *line = AdjustBatch().AddAdjustLine();
        line->SetItem(item);
        line->Date = Date().date();
        line->Qty = qty;
        line->TransCode = QStringLiteral("A");
        line->Desc = ZarnFormat(QStringLiteral("Change Roll on Invoice %s"), {OENumber.trimmed()});
        line->Account.SetCode(shrink);
        // The shrink account supplies the code, but the entity follows the item: its own if it has
        // one, else the entity segment of its inventory account.
        if (!info.Entity.trimmed().isEmpty()) {
            line->Account.SetEntity(info.Entity);
        } else {
            TAccount inv(AccountInfo());
            inv.SetCode(info.InvAcct);
            line->Account.SetEntity(inv.EntitySegment());
        }
        line->UserName = UserName();
        // Without multiple locations the line carries location 0, whatever the invoice line holds.
        line->ItemLoc = multiLoc ? loc : 0;
        line->ListOrder = AdjustBatch().LineCount();
    };
    std::unique_ptr<TItemInfo> newInfo;
    da.GetItemInfo(NewItem, newInfo);
    add(old.Item, old.ItemLoc, NewQty, oldInfo);
    add(NewItem, ItemLoc, -NewQty, newInfo ? *newInfo : oldInfo);
}

// Corrects the header by difference instead of adding up the invoice again. The same update runs
// twice, first with -NewQty at the old line's costs, then with +NewQty at the new item's. For a
// NewQty of 4, an old cost of 10.00 and a new one of 12.50, Cost moves by -40.00 and +50.00 and
// ends 10.00 higher.
void TCustomADChangeRoll::headerTotals(TSQLLines &lines, const TOEDetLineComplete &old, const TItemInfo &oldInfo,
                                       const TItemInfo &newInfo)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const auto totals = [&](Money qty, Money unitCost, Money unitSales, const QString &taxCode, bool payComm) {
        Money rate;
        // A tax code for which no rate is found counts as zero tax and does not stop the posting.
        if (!da.GetGSTRate(taxCode, rate))
            rate = Money();
        const Money r = MulMoney(rate, Money::fromRaw(100));
        const Money cost = RoundTo2DP(MulMoney(qty, unitCost));
        const Money sales = RoundTo2DP(MulMoney(qty, unitSales));
        // Both taxes start from the unrounded product and not from cost and sales above, so the
        // rounding of those two amounts does not carry into the tax.
        const Money costTax = RoundTo2DP(MulMoney(MulMoney(qty, unitCost), r));
        const Money salesTax = RoundTo2DP(MulMoney(MulMoney(qty, unitSales), r));
        lines.AddStatus(QStringLiteral("Updating OE Totals."));
        // IFNULL lets a header total that is still null start from zero. Each of the two runs uses
        // the PayComm flag of its own item, so replacing an item that pays commission with one
        // that does not lowers the commission totals by the old amounts and adds nothing back.
        lines.AddSQL(QStringLiteral("UPDATE OE SET Cost = IFNULL(Cost, 0) + :C, SalesCost = IFNULL(SalesCost, 0) + :S, Install_TC = "
                                    "IFNULL(Install_TC, 0) + :C, Install_BC = IFNULL(Install_BC, 0) + :S, Comm_TC = IFNULL(Comm_TC, 0) "
                                    "+ :CC, Comm_BC = IFNULL(Comm_BC, 0) + :CS, CostFedTax = IFNULL(CostFedTax, 0) + :CT, BuffFedTax "
                                    "= IFNULL(BuffFedTax, 0) + :ST WHERE Number = :N AND \"Type\" = :T"),
                     {{QStringLiteral("C"), bound(cost)}, {QStringLiteral("S"), bound(sales)},
                      {QStringLiteral("CC"), bound(payComm ? cost : Money())}, {QStringLiteral("CS"), bound(payComm ? sales : Money())},
                      {QStringLiteral("CT"), bound(costTax)}, {QStringLiteral("ST"), bound(salesTax)},
                      {QStringLiteral("N"), OENumber}, {QStringLiteral("T"), OEType}});
    };
    const QString oldTax = old.TaxableBuy.trimmed().isEmpty() ? newInfo.TaxableBuy : old.TaxableBuy;
    totals(-NewQty, old.Cost, old.SalesCost, oldTax, oldInfo.PayComm);
    totals(NewQty, newInfo.Cost, newInfo.BuffCost, newInfo.TaxableBuy, newInfo.PayComm);
}

// Both items and the line are read here again, since DoVerify keeps none of what it read. The
// statements are gathered in lines, so every value read in this method is the one from before the
// change.
void TCustomADChangeRoll::Post(TSQLLines &lines)
{
    TCustomBatch::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Changes"));
    std::unique_ptr<TItemInfo> newInfo;
    if (!da.GetItemInfo(NewItem, newInfo) || !newInfo)
        throw EZarnException(6006, {160});
    std::unique_ptr<TOEDetLineComplete> old;
    if (!da.GetOEDetLineComplete(OEType, OENumber, RecordNo, old) || !old)
        throw EZarnException(6006, {161});
    std::unique_ptr<TItemInfo> oldInfo;
    if (!da.GetItemInfo(old->Item, oldInfo) || !oldInfo)
        throw EZarnException(6006, {159});
    // OI and OQ carry the item and shipped quantity just read into the condition of the update. If
    // 10 was read and the row holds 8 by the time the update runs, no row matches.
    const db::Params key{{QStringLiteral("N"), OENumber}, {QStringLiteral("T"), OEType}, {QStringLiteral("R"), RecordNo},
                         {QStringLiteral("OI"), old->Item}, {QStringLiteral("OQ"), bound(old->QtyShip)}};
    // The line as it was read: another program that changed it meanwhile
    // leaves this run with nothing to change.
    const QString asRead = QStringLiteral(" WHERE Number = :N AND \"Type\" = :T AND RecordNo = :R AND Item = :OI AND "
                                          "ROUND(QtyShip, 4) = :OQ");
    const QString refusal = FormatZarnMessage(16026, {GetDocName(OEType), OENumber.trimmed()});
    const bool multiLoc = da.GetMultiLoc();
    const bool hasCuts = da.HasItemCuts(OENumber, OEType, RecordNo);
    // Part of the line changes, so it is split. With 10 shipped at 2.50 and a NewQty of 4, the old
    // record keeps 6 with an Extend of 15.00, and the new record gets 4 with an Extend of 10.00.
    if (NewQty != old->QtyShip) {
        const Money remaining = old->QtyShip - NewQty;
        lines.AddStatus(QStringLiteral("Updating Invoice Detail line"));
        db::Params p = key;
        p.insert(QStringLiteral("Q"), bound(remaining));
        p.insert(QStringLiteral("E"), bound(RoundTo2DP(MulMoney(remaining, old->Price))));
        lines.AddClaim(QStringLiteral("UPDATE OEDet SET QtyShip = :Q, Extend = :E") + asRead, p, refusal);
        const int newRecord = int(da.NextOEDetRecordNo(OEType, OENumber));
        lines.AddStatus(QStringLiteral("Adding new Invoice Detail Line"));
        // The selling side, such as price and tax fields, is copied from the old line so the
        // charge per unit stays the same. The description and both costs belong to the new item.
        TOEDetInsertValues v;
        v.Number = OENumber;
        v.Type = OEType;
        v.Item = NewItem;
        v.Desc = newInfo->Desc;
        v.ItemLoc = ItemLoc;
        v.Taxable = old->Taxable;
        v.TaxableBuy = old->TaxableBuy;
        v.ParentVend = old->ParentVend;
        v.RRP = old->RRP;
        v.DspFactor = old->DspFactor.toDouble();
        v.DspUnitOfM = old->DspUnitOfM;
        v.QtyShip = NewQty.toDouble();
        v.Price = old->Price;
        v.Extend = RoundTo2DP(MulMoney(old->Price, NewQty));
        v.Cost = newInfo->Cost;
        v.SalesCost = newInfo->BuffCost;
        v.RecordNo = newRecord;
        v.ListOrder = newRecord;
        TSQLStatement st;
        OEDetInsertSQL(v, st);
        lines.AddSQL(st);
        // The new line owns the new cut; the old line keeps one cut for what
        // remains of it.
        if (hasCuts) {
            lines.AddStatus(QStringLiteral("Removing Old Item Cuts"));
            lines.AddSQL(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND \"Type\" = :T AND ParentRec = :R"),
                         {{QStringLiteral("N"), OENumber}, {QStringLiteral("T"), OEType}, {QStringLiteral("R"), RecordNo}});
            TSQLStatement kept;
            AddItemCutsInsertSQL({OEType, OENumber, old->Item, QString(), QStringLiteral("Various / Unknown"), oldInfo->Vendor,
                                  remaining.toDouble(), da.NextCutID(), double(RecordNo), 0},
                                 kept);
            lines.AddSQL(kept);
        }
        lines.AddStatus(QStringLiteral("Adding new Item Cut"));
        newCut(lines, *newInfo, newRecord, NewQty);
    } else {
        // The whole quantity changes, so the record keeps its number, quantity, price and Extend.
        // Existing cuts can stay too, as their ParentRec is still right and only item and vendor
        // need replacing.
        lines.AddStatus(QStringLiteral("Updating Order Entry Detail line."));
        db::Params p = key;
        p.insert(QStringLiteral("I"), NewItem);
        p.insert(QStringLiteral("L"), ItemLoc);
        p.insert(QStringLiteral("C"), bound(newInfo->Cost));
        p.insert(QStringLiteral("S"), bound(newInfo->BuffCost));
        p.insert(QStringLiteral("D"), newInfo->Desc);
        lines.AddClaim(QStringLiteral("UPDATE OEDet SET Item = :I, ") + (multiLoc ? QStringLiteral("ItemLoc = :L, ") : QString()) +
                           QStringLiteral("Cost = :C, SalesCost = :S, [Desc] = :D") + asRead,
                       p, refusal);
        if (hasCuts) {
            lines.AddStatus(QStringLiteral("Updating Item on Cuts"));
            lines.AddSQL(QStringLiteral("UPDATE ItemCuts SET Item = :I, Vendor = :V WHERE Number = :N AND \"Type\" = :T AND "
                                        "ParentRec = :R"),
                         {{QStringLiteral("I"), NewItem}, {QStringLiteral("V"), newInfo->Vendor}, {QStringLiteral("N"), OENumber},
                          {QStringLiteral("T"), OEType}, {QStringLiteral("R"), RecordNo}});
        } else {
            lines.AddStatus(QStringLiteral("Adding Item Cut"));
            newCut(lines, *newInfo, RecordNo, NewQty);
        }
    }
    adjustmentLines(*old, *oldInfo);
    headerTotals(lines, *old, *oldInfo, *newInfo);
    // Posting into the same lines keeps the stock movement together with the invoice change it
    // belongs to.
    if (adjust_)
        adjust_->Post(lines);
}

// The new batch works on the same connection and data access as this object. AdjustBatch() takes
// ownership of it and fills in the header values.
std::unique_ptr<TCustomIPAdjustBatch> TAdsADChangeRoll::CreateAdjustBatch()
{
    auto batch = std::make_unique<TAdsIPAdjustBatch>();
    batch->SetConnection(con_);
    batch->SetDataAccess(DataAccess());
    return batch;
}

} // namespace zarn::posting
