/*
 * Loads purchase orders with their detail and extra lines, checks them, and builds the SQL
 * statements that post them. LoadPOs fills the batch, DoVerify walks from the batch to each order
 * and on to its lines, and Post appends the updates to a statement list. Item types are fixed when
 * a line gets its item during loading, and both the checks and the posting branch on them. Item,
 * tax rate and account look-ups share one cache per batch, which is filled on first use and
 * emptied by Clear. Post repeats none of the amount and status checks made here, so it relies on a
 * batch that has passed them.
 */
#include "zarn/posting/IPPostingObjs.h"

#include "IPPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;

using namespace ipposting;

// ---- look-ups -----------------------------------------------------------------------------

const TItemInfo *TIPLookups::ItemInfo(const QString &item)
{
    // A miss is cached as nullopt as well, so an unknown item is asked for once and stays unknown
    // until Clear(), even if it is added to the database in between.
    auto it = items_.find(item);
    if (it == items_.end()) {
        std::unique_ptr<TItemInfo> info;
        if (batch_.DataAccess() && batch_.DataAccess()->GetItemInfo(item, info) && info)
            it = items_.emplace(item, *info).first;
        else
            it = items_.emplace(item, std::nullopt).first;
    }
    // The pointer leads into the cache entry, so callers must not keep it past Clear().
    return it->second ? &*it->second : nullptr;
}

int TIPLookups::ItemType(const QString &item)
{
    // -1 stands for an item that could not be read, so callers can tell it from a type that came
    // with item data.
    const TItemInfo *info = ItemInfo(item);
    return info ? info->ItemType : -1;
}

bool TIPLookups::GSTRate(const QString &code, Money &rate)
{
    auto it = rates_.find(code);
    if (it == rates_.end()) {
        Money r;
        const bool ok = batch_.DataAccess() && batch_.DataAccess()->GetGSTRate(code, r);
        it = rates_.emplace(code, ok ? std::optional<Money>(r) : std::nullopt).first;
    }
    // On failure the caller's rate is left untouched; only the return value tells a missing code
    // from a rate of zero.
    if (!it->second)
        return false;
    rate = *it->second;
    return true;
}

const TIPLookups::AcctState &TIPLookups::Account(const QString &code)
{
    auto it = accounts_.find(code);
    if (it == accounts_.end()) {
        AcctState s;
        // Without data access the state keeps its defaults and is cached like that, so the result
        // does not change until Clear().
        if (batch_.DataAccess())
            s.found = batch_.DataAccess()->AccountExists(code, s.header, s.inventory);
        it = accounts_.emplace(code, s).first;
    }
    return it->second;
}

void TIPLookups::Clear()
{
    items_.clear();
    rates_.clear();
    accounts_.clear();
}

Money MulMoney(Money a, Money b)
{
    // The product of two raw values carries Scale twice and can exceed 64 bits, hence the 128-bit
    // steps. Dividing by Scale once brings it back, but the quotient itself must still fit in 64
    // bits.
    const __int128 p = __int128(a.raw()) * __int128(b.raw());
    const __int128 half = Money::Scale / 2;
    // Halves round away from zero on both sides: a product of 1.5 * Scale gives raw 2, and -1.5 *
    // Scale gives raw -2. Adding half to a negative product directly would give -1, because
    // integer division truncates toward zero.
    const __int128 q = p >= 0 ? (p + half) / Money::Scale : -((-p + half) / Money::Scale);
    return Money::fromRaw(std::int64_t(q));
}

// ---- purchase-order lines -----------------------------------------------------------------

TIPLine *TIPDetLine::PO() const
{
    // The unchecked cast holds because TIPLine::SubLineClass creates these lines with a TIPLine as
    // their owner.
    return static_cast<TIPLine *>(Line());
}

void TIPDetLine::SetItem(const QString &item)
{
    Item = item;
    // Reset first, so that a line without an order or batch does not keep the type of its previous
    // item. Assigning Item directly would skip this look-up and leave ItemType stale.
    ItemType = -1;
    if (TIPLine *po = PO())
        if (TCustomIPPOBatch *b = po->POBatch())
            ItemType = b->Lookups().ItemType(item);
    Changed();
}

Money TIPDetLine::LineTax()
{
    Money rate;
    // No tax code and an unknown code both yield zero tax here; Verify is what rejects the unknown
    // one.
    if (Taxable.trimmed().isEmpty() || !PO()->POBatch()->Lookups().GSTRate(Taxable, rate))
        return Money();
    // The tax is taken on the extended amount and rounded once per line. The order's FedTax is
    // compared with the sum of these results, not with a tax worked out on the order total.
    return RoundTo2DP(MulMoney(MulMoney(rate, Money::fromRaw(100)), Extend));
}

void TIPDetLine::Verify()
{
    TBatchDetSubLine::Verify();
    TIPLookups &look = PO()->POBatch()->Lookups();
    if (Item.trimmed().isEmpty())
        fail(6055, {139});
    if (Qty.isZero())
        fail(6105, {302});
    if (Qty < Money())
        fail(6201, {302});
    if (Cost.isZero())
        fail(6105, {316});
    if (Cost < Money())
        fail(6201, {316});
    const TItemInfo *info = look.ItemInfo(Item);
    // The checks below dereference info, so they depend on fail() not returning.
    if (!info)
        fail(6006, {139});
    if (info->DisContD)
        fail(6356, {139});
    if (IsStock(ItemType))
        fail(6310, {139, 143});
    if (IsLabour(ItemType))
        fail(6310, {145});
    if (IsSample(ItemType))
        fail(6310, {139, 144});
    if (IsShortEnd(ItemType))
        fail(6310, {139, 576});
    if (Factor.isZero())
        fail(6105, {208});
    if (Factor < Money())
        fail(6201, {208});
    if (info->NoOrdering)
        fail(6579);
    // Types P and M are tied to order entry documents. They may carry non-inventory items but no
    // expense items; for other types it is the other way round.
    const bool forDocuments = PO()->Type == QLatin1String("P") || PO()->Type == QLatin1String("M");
    if (!forDocuments && ItemType == itNonInventory)
        fail(6310, {139, 146});
    if (forDocuments && ItemType == itExpenseItem)
        fail(6310, {139, 567});
    // Extend must match to the cent: Qty 3 at Cost 2.50 needs 7.50, and 7.49 is refused.
    if (Extend != RoundTo2DP(MulMoney(Qty, Cost)))
        fail(6217, {317, 318});
    if (!Taxable.trimmed().isEmpty()) {
        Money rate;
        if (!look.GSTRate(Taxable, rate))
            fail(6006, {258});
        // The line's own FedTax is the tax on one unit, so it is checked against Cost; LineTax
        // works on Extend instead.
        if (FedTax != RoundTo2DP(MulMoney(MulMoney(rate, Money::fromRaw(100)), Cost)))
            fail(6217, {319, 320});
    }
}

TIPDetExtraLine::TIPDetExtraLine(TBatchDetLine *line)
    : TBatchDetSubLine(line), Account(line && line->Batch() ? line->Batch()->AccountInfo() : nullptr)
{
}

TIPLine *TIPDetExtraLine::PO() const
{
    return static_cast<TIPLine *>(Line());
}

Money TIPDetExtraLine::ExtraTax()
{
    Money rate;
    if (Taxable.trimmed().isEmpty() || !PO()->POBatch()->Lookups().GSTRate(Taxable, rate))
        return Money();
    return RoundTo2DP(MulMoney(MulMoney(rate, Money::fromRaw(100)), Cost));
}

void TIPDetExtraLine::Verify()
{
    TBatchDetSubLine::Verify();
    TCustomIPPOBatch &batch = *PO()->POBatch();
    if (Descript.trimmed().isEmpty())
        fail(6105, {162});
    if (Cost.isZero())
        fail(6105, {316});
    if (Cost < Money())
        fail(6201, {316});
    // Unlike a detail line, an extra line must have a tax code, so ExtraTax does not meet a blank
    // one once this has passed.
    if (Taxable.trimmed().isEmpty())
        fail(6105, {219});
    if (!batch.GetDataAccess().GSTCodeExists(Taxable))
        fail(6006, {219});
    const QString code = Account.GetFullCode();
    if (code.trimmed().isEmpty())
        fail(6105, {82});
    // The cached state answers both questions at once: whether the account exists, and whether it
    // is a header, which is refused.
    const TIPLookups::AcctState &acct = batch.Lookups().Account(code);
    if (!acct.found)
        fail(6006, {82});
    if (acct.header)
        fail(6062, {82});
    if (batch.GetDataAccess().IsInventoryAccount(Account))
        throw EZarnException(6576, {82});
    // The control account check takes the account information by reference, so it is skipped when
    // the batch has none.
    if (batch.AccountInfo())
        batch.GetDataAccess().CheckControlAccounts(Account, 82, {}, *batch.AccountInfo());
}

// ---- one purchase order -------------------------------------------------------------------

TCustomIPPOBatch *TIPLine::POBatch() const
{
    return static_cast<TCustomIPPOBatch *>(Batch());
}

void TIPLine::SetCost(Money v)
{
    // Only the difference is reported, and it must be worked out before cost_ is overwritten.
    // Going from 100 to 120 passes 20, so setting the same cost twice does not count it twice.
    if (POBatch())
        POBatch()->Moved(v - cost_);
    cost_ = v;
    Changed();
}

void TIPLine::SetFedTax(Money v)
{
    if (POBatch())
        POBatch()->Moved(v - fedTax_);
    fedTax_ = v;
    Changed();
}

TIPDetExtraLine *TIPLine::AddExtra()
{
    // The order owns the extra line. Because each one is held by unique_ptr, the returned pointer
    // stays valid when the vector grows, until ClearSubLines().
    extras_.push_back(std::make_unique<TIPDetExtraLine>(this));
    Changed();
    return extras_.back().get();
}

void TIPLine::ClearSubLines()
{
    TBatchDetLineWList::ClearSubLines();
    // Extra lines live in their own list beside the base class's sub-lines and have to be dropped
    // separately.
    extras_.clear();
}

std::unique_ptr<TBatchDetSubLine> TIPLine::SubLineClass()
{
    return std::make_unique<TIPDetLine>(this);
}

void TIPLine::verifyOrderLines(const QString &number, const QString &type)
{
    if (number.trimmed().isEmpty())
        fail(6105, {314});
    if (type.trimmed().isEmpty())
        fail(6105, {315});
    if (!type.startsWith(QLatin1Char('I')) && !type.startsWith(QLatin1Char('O')))
        fail(6211, {315});
    std::vector<TOEDetLine> lines;
    POBatch()->GetDataAccess().GetOrderLines(number, type, Number, lines);
    if (lines.empty())
        fail(6331);
    for (const TOEDetLine &l : lines) {
        if (l.POStatus.trimmed().isEmpty())
            fail(6329);
        // Every order line found must still be at status U. Posting sets P or R on the lines, so
        // an order whose lines were already handled is stopped here.
        if (l.POStatus.trimmed() != QLatin1String("U"))
            fail(6330);
    }
}

void TIPLine::Verify()
{
    TBatchDetLine::Verify();
    TdmCustomDataAccess &da = POBatch()->GetDataAccess();
    if (!da.POExists(Number))
        fail(6006, {9});
    if (ID.trimmed().isEmpty())
        fail(6105, {29});
    bool inactive = false, service = false, contractor = false;
    if (!da.GetVendorFlags(ID, inactive, service, contractor))
        fail(6006, {29});
    if (inactive)
        fail(6564);
    if (SubLineCount() == 0)
        failText(ZarnFormat(LoadZarnResString(6328), {LoadZarnResString(9), Number.trimmed()}));
    // For type P the header names the one order behind the purchase order; for type M each detail
    // line names its own, which is why that check sits inside the loop.
    if (Type == QLatin1String("P"))
        verifyOrderLines(PONumber, POType);
    Money total, tax;
    for (int i = 0; i < SubLineCount(); ++i) {
        TIPDetLine &line = *Detail(i);
        POBatch()->StatusText(ZarnFormat(LoadZarnResString(14025), {moneyArg(line.Qty), line.Item.trimmed()}));
        // The line is verified before its amounts are added, so the totals are built from lines
        // whose Extend already agrees with Qty and Cost.
        line.Verify();
        if (Type == QLatin1String("M"))
            verifyOrderLines(line.PONumber, line.POType);
        total += line.Extend;
        tax += line.LineTax();
    }
    for (int i = 0; i < ExtraCount(); ++i) {
        TIPDetExtraLine &extra = *Extra(i);
        POBatch()->StatusText(ZarnFormat(QStringLiteral("\t\tVerifying Order for : %s."), {extra.Descript}));
        extra.Verify();
        total += extra.Cost;
        tax += extra.ExtraTax();
    }
    // Header cost must equal detail Extend plus extra Cost exactly: details of 100.00 and 50.00
    // with an extra of 10.00 need 160.00. Tax is compared separately in the same way.
    if (Cost() != total)
        fail(6217, {243, 244});
    if (FedTax() != tax)
        fail(6217, {312, 313});
}

// ---- the run ------------------------------------------------------------------------------

std::unique_ptr<TBatchDetLine> TCustomIPPOBatch::LineClass()
{
    return std::make_unique<TIPLine>(this);
}

void TCustomIPPOBatch::Clear()
{
    TCustomBatchWList::Clear();
    // The total is kept up by differences from SetCost and SetFedTax, so a leftover amount would
    // carry over into the next load.
    SetTotal(Money());
    lookups_.Clear();
}

void TCustomIPPOBatch::LoadPOs(const QStringList &)
{
    TCustomBatch::Load();
}

bool TCustomIPPOBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    Heading(QStringLiteral("Verifying IP Purchase Orders"));
    if (LineCount() == 0)
        fail(6226);
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        Status(ZarnFormat(QStringLiteral("Verifing Purchase Order : %s."), {PO(i)->Number.trimmed()}));
        PO(i)->Verify();
    }
    return true;
}

void TCustomIPPOBatch::completeStages(TSQLLines &lines, const QString &number, const QString &type, const QString &po)
{
    TdmCustomDataAccess &da = GetDataAccess();
    std::vector<TOEDetLine> all;
    da.GetOrderLines(number, type, QString(), all);
    bool allOnThis = true, allOrdered = true;
    for (const TOEDetLine &l : all) {
        // Both flags start true and a line can only clear them. A line with no purchase order
        // number does not clear allOnThis; one that carries another number does. If po is 10,
        // numbers 10 and blank keep it true, while 10 and 11 clear it.
        if (!l.PONumber.trimmed().isEmpty() && l.PONumber != po)
            allOnThis = false;
        if (IsInvProduct(l.ItemType) && l.PONumber.trimmed().isEmpty())
            allOrdered = false;
    }
    const auto complete = [&](int event) {
        int stage = 0;
        bool done = false;
        // Nothing is appended when the event has no stage for this order or the stage is already
        // done.
        if (da.GetCPSystemEventStage(number, type, event, stage, done) && !done)
            da.AddCompleteCPStageSQL(number, type, stage, lines);
    };
    if (allOnThis)
        complete(3);
    if (allOrdered)
        complete(4);
}

void TCustomIPPOBatch::Post(TSQLLines &lines)
{
    TCustomBatchWList::Post(lines);
    Heading(QStringLiteral("Processing IP Purchase Orders"));
    for (int i = 0; i < LineCount(); ++i) {
        TIPLine &po = *PO(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(QStringLiteral("Processing Purchase Order : %s."), {po.Number.trimmed()}));
        const db::Params number{{QStringLiteral("N"), po.Number}};
        // First of its statements: the order still unposted. Another program
        // that posted it meanwhile leaves this run with nothing to claim.
        lines.AddClaim(QStringLiteral("UPDATE IP SET Posted = TRUE WHERE Number = :N AND (Posted = FALSE OR Posted IS NULL)"),
                       number, FormatZarnMessage(16026, {QStringLiteral("Purchase Order"), po.Number.trimmed()}));
        bool stockSeen = false, otherSeen = false;
        for (int d = 0; d < po.SubLineCount(); ++d) {
            const TIPDetLine &line = *po.Detail(d);
            Status(ZarnFormat(QStringLiteral("Processing Order for : %f of Item : %s."), {qtyArg(line.Qty), line.Item.trimmed()}));
            // Expense items count as stock for the closing decision below, although only inventory
            // items raise OnOrder.
            if (IsInventory(line.ItemType) || IsExpenseItem(line.ItemType))
                stockSeen = true;
            else
                otherSeen = true;
            if (IsInventory(line.ItemType)) {
                // OnOrder is raised by Qty times Factor: Qty 10 with Factor 12 adds 120. IFNULL in
                // the statement matters because adding to a NULL OnOrder would leave it NULL.
                const Money q = RoundTo2DP(MulMoney(line.Qty, line.Factor));
                lines.AddStatusFmt(QStringLiteral("Increasing On-Order amount for Item : %s by %f."),
                                   {line.Item.trimmed(), qtyArg(q)});
                lines.AddSQL(QStringLiteral("UPDATE Item SET OnOrder = ROUND(IFNULL(OnOrder, 0) + :Q, 4) WHERE Item = :I"),
                             {{QStringLiteral("Q"), bound(q)}, {QStringLiteral("I"), line.Item}});
            }
            // These lines are marked as fully arrived at posting, found by the RecID that was read
            // during loading.
            if (IsNonInvProduct(line.ItemType))
                lines.AddSQL(QStringLiteral("UPDATE IPDet SET QtyArrived = Qty WHERE RecID = :R"), {{QStringLiteral("R"), line.RecID}});
            if (po.Type == QLatin1String("M") && line.POType == QLatin1String("O"))
                completeStages(lines, line.PONumber, line.POType, po.Number);
        }
        if (po.Type == QLatin1String("P") || po.Type == QLatin1String("M")) {
            Status(QStringLiteral("Updating Purchase Order Status on Order Entry Documents."));
            // This sets P on all order lines of the purchase order, so the narrower update to R
            // has to come after it or it would be overwritten.
            lines.AddSQL(QStringLiteral("UPDATE OEDet SET POStatus = 'P' WHERE PONumber = :N"), number);
            if (otherSeen)
                lines.AddSQL(QStringLiteral("UPDATE OEDet SET POStatus = 'R' WHERE PONumber = :N AND Item IN "
                                            "(SELECT Item FROM Item WHERE \"Type\" = 4)"),
                             number, true);
        }
        Status(QStringLiteral("Updating PO Status"));
        // The order is closed and marked received only if it has other items and no inventory or
        // expense items at all. One stock line among several others leaves it just posted.
        if (otherSeen && !stockSeen)
            lines.AddSQL(QStringLiteral("UPDATE IP SET Posted = TRUE, Closed = TRUE, POReceipt = TRUE WHERE Number = :N"), number);
        else
            lines.AddSQL(QStringLiteral("UPDATE IP SET Posted = TRUE WHERE Number = :N"), number);
        // A type P order has a single document in its header, so its stages are handled once,
        // after the lines; type M did this line by line above.
        if (po.Type == QLatin1String("P") && po.POType == QLatin1String("O"))
            completeStages(lines, po.PONumber, po.POType, po.Number);
    }
}

// ---- on the database ----------------------------------------------------------------------

void TAdsIPPOBatch::LoadPOs(const QStringList &list)
{
    // Clearing comes before any reading, so old lines, the old total and cached look-ups do not
    // mix with the new orders.
    Clear();
    db::Query ip(con_, QStringLiteral("SELECT ID, \"Type\", Number, Cost, FedTax, PONumber, POType FROM IP WHERE Number = :N"));
    db::Query det(con_, QStringLiteral("SELECT Item, Extend, Qty, Cost, FedTax, PONumber, POType, Factor, Taxable, RecID "
                                       "FROM IPDet WHERE Number = :N ORDER BY RecID"));
    db::Query extra(con_, QStringLiteral("SELECT Descript, Cost, Taxable, Acct, RecID FROM IPDetExtra WHERE Number = :N "
                                         "ORDER BY RecID"));
    for (const QString &number : list) {
        ip.close();
        ip.setParam(QStringLiteral("N"), number);
        ip.open();
        // A number with no IP row is skipped silently, so the batch can end up with fewer orders
        // than the list; an empty batch is refused in DoVerify.
        if (ip.eof())
            continue;
        TIPLine *po = AddPO();
        po->ID = ip[QStringLiteral("ID")].asString();
        po->Type = ip[QStringLiteral("Type")].asString();
        po->Number = ip[QStringLiteral("Number")].asString();
        // The setters are used here instead of plain assignment so that the batch is told of the
        // amounts.
        po->SetCost(ip[QStringLiteral("Cost")].asMoney());
        po->SetFedTax(ip[QStringLiteral("FedTax")].asMoney());
        po->PONumber = ip[QStringLiteral("PONumber")].asString();
        po->POType = ip[QStringLiteral("POType")].asString();
        det.close();
        det.setParam(QStringLiteral("N"), number);
        det.open();
        for (; !det.eof(); det.next()) {
            TIPDetLine *line = po->AddDetail();
            // SetItem also finds the item type, which needs the line to be attached to its order
            // and batch already.
            line->SetItem(det[QStringLiteral("Item")].asString());
            line->Extend = det[QStringLiteral("Extend")].asMoney();
            line->Qty = Money::fromDouble(det[QStringLiteral("Qty")].asFloat());
            line->Cost = det[QStringLiteral("Cost")].asMoney();
            line->FedTax = det[QStringLiteral("FedTax")].asMoney();
            line->PONumber = det[QStringLiteral("PONumber")].asString();
            line->POType = det[QStringLiteral("POType")].asString();
            line->Factor = Money::fromDouble(det[QStringLiteral("Factor")].asFloat());
            line->Taxable = det[QStringLiteral("Taxable")].asString();
            line->RecID = det[QStringLiteral("RecID")].asInteger();
        }
        extra.close();
        extra.setParam(QStringLiteral("N"), number);
        extra.open();
        for (; !extra.eof(); extra.next()) {
            TIPDetExtraLine *x = po->AddExtra();
            x->Descript = extra[QStringLiteral("Descript")].asString();
            x->Cost = extra[QStringLiteral("Cost")].asMoney();
            x->Taxable = extra[QStringLiteral("Taxable")].asString();
            x->Account.SetCode(extra[QStringLiteral("Acct")].asString());
            x->RecID = extra[QStringLiteral("RecID")].asInteger();
        }
    }
    ip.close();
    det.close();
    extra.close();
    // The base step runs last, when all orders and lines are in place; it does not use the list
    // itself.
    TCustomIPPOBatch::LoadPOs(list);
}

} // namespace zarn::posting
