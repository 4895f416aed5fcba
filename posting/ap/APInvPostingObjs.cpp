/*
 * Holds a batch of payables invoices, checks it against the database and turns it into the SQL
 * that posts it. Load fills the batch with invoices, their account lines and extra charges, while
 * the setters keep a running batch total and a balance per entity. DoVerify walks the invoices and
 * leaves by exception at the first failure. Post appends statements to a TSQLLines list, fills an
 * inner general-ledger batch on the way, and adds the payables control lines from the entity
 * balances before that inner batch is posted. Posting repeats few of the checks, so it counts on
 * verification having passed.
 */
#include "zarn/posting/APInvPostingObjs.h"

#include "APPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/RunMemo.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/APInsertSQL.h"
#include "zarn/sqlstatements/SQLBuilders.h"

namespace zarn::posting {

using sqlstatements::APInsertSQL;
using sqlstatements::OEDetInsertSQL;
using sqlstatements::TOEDetInsertValues;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace arpost;
using namespace appost;

// ---- objects -------------------------------------------------------------------------

TAPBatchDetLine::TAPBatchDetLine(TAPBatchLine *line)
    : TBatchDetSubLine(line), account_(line ? line->AccountInfo() : nullptr),
      gstAccount_(line ? line->AccountInfo() : nullptr)
{
    // A null line, or a batch without data access, is accepted here; gstAccount_ is then left
    // without a code.
    TCustomBatch *batch = line ? line->Batch() : nullptr;
    if (batch && batch->DataAccess()) {
        QString gst;
        batch->DataAccess()->GetFedTxAcctI(gst);
        gstAccount_.SetCode(gst);
    }
    // The reference is taken over at creation because verifyLine refuses a line whose reference
    // differs from its invoice's, and Load finds a line's invoice by that same value.
    if (line)
        reference_ = line->Reference();
}

// Compares the account part alone, so a line counts as GST whatever its entity or cost centre.
// With no GST account set up the answer is false, which keeps a line with a blank account from
// matching a blank setting.
bool TAPBatchDetLine::OnGSTAccount() const
{
    return !gstAccount_.AcctPart().trimmed().isEmpty() && account_.AcctPart() == gstAccount_.AcctPart();
}

TAPInvExtraChargeLine *TAPBatchDetLine::AddExtraCharge()
{
    // The charge sits behind a unique_ptr, so the returned pointer stays good when later charges
    // make the vector grow. It is stamped with detailID_ as it stands now, which is why Load sets
    // the detail ID before any charge is added.
    extraCharges_.push_back(std::make_unique<TAPInvExtraChargeLine>());
    extraCharges_.back()->APDetailID = detailID_;
    Changed();
    return extraCharges_.back().get();
}

TAPBatchLine::TAPBatchLine(TCustomAPBatch *batch) : TBatchDetLineWList(batch) {}

TAPBatchLine::~TAPBatchLine()
{
    // The invoice takes its amount and balance back out of the batch before it goes. The batch's
    // totals must therefore still exist when its lines are destroyed.
    if (TCustomAPBatch *b = apBatch()) {
        b->AddToTotal(-amt_);
        b->balMoved(entity_, -bal_);
    }
    ClearSubLines();
}

TCustomAPBatch *TAPBatchLine::apBatch() const
{
    // The constructor accepts nothing but a TCustomAPBatch, so the unchecked downcast holds.
    // Callers test the result, since a line may have no batch.
    return static_cast<TCustomAPBatch *>(Batch());
}

// Works out the wage-layer answer at the moment the vendor is set and stores it on the invoice.
// verifyLine and postLine go by that stored answer instead of asking the vendor again.
void TAPBatchLine::SetID(const QString &v)
{
    id_ = v;
    TCustomAPBatch *b = apBatch();
    wageLayers_ = b && b->wageLayersOf(v);
    Changed();
}

// Passes on the difference and not the new amount, so the batch total stays right however often
// the amount is set: going from 100 to 120 adds 20. The old value has to be used before amt_ is
// overwritten.
void TAPBatchLine::SetAmt(Money v)
{
    if (TCustomAPBatch *b = apBatch())
        b->AddToTotal(v - amt_);
    amt_ = v;
    Changed();
}

// Keeps the per-entity balances in step in the same way, booking the difference against the entity
// the invoice holds at this moment. These balances become the control lines in addControlGL.
void TAPBatchLine::SetBal(Money v)
{
    if (TCustomAPBatch *b = apBatch())
        b->balMoved(entity_, v - bal_);
    bal_ = v;
    Changed();
}

void TAPBatchLine::SetEntity(const QString &v)
{
    TCustomAPBatch *b = apBatch();
    // With several entities the whole balance moves from the old entity to the new one: an invoice
    // of 98 changed from 01 to 02 takes 98 off 01 and puts it on 02. Otherwise balances are kept
    // under one blank key, so there is nothing to move.
    if (b && b->AccountInfo() && b->AccountInfo()->MultiAcct) {
        b->balMoved(entity_, -bal_);
        b->balMoved(v, bal_);
    }
    entity_ = v;
    Changed();
}

bool TAPBatchLine::CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const
{
    // True when a has the higher list order: 5 against 3 gives true, 3 against 5 false. Equal
    // orders give false both ways, as a strict ordering must.
    return static_cast<const TAPBatchDetLine &>(b).ListOrder() < static_cast<const TAPBatchDetLine &>(a).ListOrder();
}

std::unique_ptr<TBatchDetSubLine> TAPBatchLine::SubLineClass()
{
    return std::make_unique<TAPBatchDetLine>(this);
}

TAPInvExtraChargeLine *TAPBatchLine::AddExtraCharge()
{
    extraCharges_.push_back(std::make_unique<TAPInvExtraChargeLine>());
    extraCharges_.back()->APBatchRef = reference_;
    Changed();
    return extraCharges_.back().get();
}

// Groups the lines by tax code. Amount gathers each line of the code, the GST lines included,
// while TaxAmount gathers just those on the GST account. A line of 100 on an expense account and
// one of 10 on the GST account, under the same code, give Amount 110 and TaxAmount 10.
TTaxLines TAPBatchLine::TaxLines() const
{
    TTaxLines out;
    for (int i = 0; i < SubLineCount(); ++i) {
        const TAPBatchDetLine &line = *DetLine(i);
        TTaxLine *tax = out.FindOrAdd(line.TaxCode());
        tax->SetAmount(tax->Amount() + line.Amount());
        if (line.OnGSTAccount())
            tax->SetTaxAmount(tax->TaxAmount() + line.Amount());
    }
    return out;
}

TCustomAPBatch::TCustomAPBatch()
{
    SetBatchType(QStringLiteral("AP"));
}

TCustomAPBatch::~TCustomAPBatch()
{
    // The lines have to go while this object is still whole, because their destructors call
    // AddToTotal and balMoved. Left to the base destructor, they would reach into entity totals
    // that no longer exist.
    TCustomBatchWList::Clear();
}

TEntityList &TCustomAPBatch::EntityTotals()
{
    // Created on first use. addControlGL tests the pointer itself instead of calling this, so a
    // batch in which no balance ever moved gets no control lines.
    if (!entityTotals_)
        entityTotals_ = std::make_unique<TEntityList>();
    return *entityTotals_;
}

void TCustomAPBatch::balMoved(const QString &entity, Money delta)
{
    // Without multiple accounts the entity is ignored and balances meet under a single blank key,
    // which later gives one control line for the batch. SetEntity depends on this when it skips
    // the move.
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    TEntityTotal *t = EntityTotals().FindOrAdd(multi ? entity : QString());
    t->SetAmount(t->Amount() + delta);
}

// Says whether bookings may be paid through this vendor: it must be a contractor and a wage
// contractor with an hourly rate other than zero, and the data access must have wage layers
// switched on. Without data access the answer is false and is not kept in wageLayers_, so it can
// still change once there is one.
bool TCustomAPBatch::wageLayersOf(const QString &id)
{
    TdmCustomDataAccess *da = DataAccess();
    if (!da)
        return false;
    return RememberedAnswer(wageLayers_, id, [&] {
        std::unique_ptr<TVendorInfo> info;
        return da->GetVendorInfo(id, info) && info && info->Contractor && info->WageContractor &&
               !info->HourlyRate.isZero() && da->GetWageLayerFromSD();
    });
}

// Looks a vendor up once and then answers from vendors_. An unknown vendor gives null and is not
// remembered, so it is asked for again next time. The pointer leads into the map and must not be
// kept past the clear at the start of DoVerify.
const TAPVendorFlags *TCustomAPBatch::vendorFlags(const QString &id)
{
    auto it = vendors_.find(id);
    if (it == vendors_.end()) {
        TAPVendorFlags f;
        if (!GetDataAccess().GetVendorFlags(id, f.inactive, f.service, f.contractor))
            return nullptr;
        it = vendors_.emplace(id, f).first;
    }
    return &it->second;
}

// Counts over the whole batch, not one invoice, because the same booking could be put on two
// invoices. The IDs are compared as they are, without trimming.
int TCustomAPBatch::CountBooking(const QString &bookingID) const
{
    int n = 0;
    for (int i = 0; i < LineCount(); ++i)
        for (int j = 0; j < APLine(i)->SubLineCount(); ++j)
            if (APLine(i)->DetLine(j)->BookingID() == bookingID)
                ++n;
    return n;
}

void TCustomAPBatch::Clear()
{
    // The base call comes first: invoices destroyed there still subtract their balances through
    // balMoved. Were entityTotals_ reset before that, those calls would build a new list holding
    // negative leftovers.
    TCustomBatchWithGL::Clear();
    entityTotals_.reset();
    wageLayers_.clear();
    // Set again as in the constructor, so that the cleared object can be filled once more as a
    // payables batch.
    SetBatchType(QStringLiteral("AP"));
}

bool TCustomAPBatch::CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const
{
    return static_cast<const TAPBatchLine &>(b).ListOrder() < static_cast<const TAPBatchLine &>(a).ListOrder();
}

std::unique_ptr<TBatchDetLine> TCustomAPBatch::LineClass()
{
    return std::make_unique<TAPBatchLine>(this);
}

// ---- verification ---------------------------------------------------------------------

bool TCustomAPBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(ZarnFormat(QStringLiteral("Verifying AP Invoice Batch # %s."), {Batch().trimmed()}));
    // Vendors, accounts and tax codes are looked up once per pass.
    vendors_.clear();
    checkedAccounts_.clear();
    inventoryAccounts_.clear();
    taxCodes_.clear();
    // wageLayers_ is not cleared with the others, since SetID has already stored its answers on
    // the invoices; Clear empties it.
    taxRates_.clear();
    QString hold;
    da.GetAPHoldAcct(hold);
    // The hold account's code is split by a TAccount so that lines can be compared on the account
    // part alone. An empty part switches off the holding-account check in verifyLine.
    TAccount holdAccount(AccountInfo());
    holdAccount.SetCode(hold);
    holdAcctPart_ = holdAccount.AcctPart();
    // The override right is not asked for when PrnJrnl is set.
    if (!PrnJrnl() && !da.CheckRights(UserName(), kAPInvoiceOverrideRight))
        Fail(6145, {215});
    if (LineCount() == 0)
        Fail(6226);
    // Total() is built up piece by piece by the setters, so it is compared with a fresh sum:
    // amounts of 100 and 50 with a Total() of 140 are refused. A loaded batch is also held against
    // the total in the database, if one is found there.
    Money sum;
    for (int i = 0; i < LineCount(); ++i)
        sum += APLine(i)->Amt();
    Money stored;
    if (sum != Total() || (Loaded() && da.GetBatchTotal(Batch(), stored) && stored != Total()))
        throw EPostingVerifyFail(6153, {}, {Batch().trimmed()});
    VerifyBatchPeriod(*this);
    for (int i = 0; i < LineCount(); ++i) {
        TAPBatchLine &inv = *APLine(i);
        Progress(i + 1, LineCount());
        Status(FormatZarnMessage(9027, {inv.InvNo().trimmed(), inv.ID().trimmed(), inv.Desc()}));
        verifyInvoice(inv);
    }
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetAPAcct, 228);
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetSuspAcct, 245);
    return true;
}

// Checks one invoice from the outside in: the header fields, then the lines, then the sums that
// need the lines. The order decides which message the user sees when several things are wrong.
void TCustomAPBatch::verifyInvoice(TAPBatchLine &inv)
{
    TdmCustomDataAccess &da = GetDataAccess();
    // The qualified name runs the base class check itself, whatever a derived class overrides.
    inv.TBatchDetLine::Verify();
    if (inv.ID().trimmed().isEmpty())
        Fail(6105, {113});
    const TAPVendorFlags *found = vendorFlags(inv.ID());
    // Fail must not return, because the next statement dereferences found. The checks below are
    // written on the same footing, each taking for granted that the ones above it passed.
    if (!found)
        Fail(6006, {29});
    const TAPVendorFlags vendor = *found;
    if (vendor.inactive)
        Fail(6564);
    if (inv.Reference().trimmed().isEmpty())
        Fail(6105, {230});
    if (inv.InvNo().trimmed().isEmpty())
        Fail(6105, {8});
    if (!inv.Date().isValid())
        Fail(6105, {4});
    if (!da.IsDateInPeriod(Period(), inv.Date()))
        Fail(6123);
    if (inv.Bal().isZero())
        Fail(6105, {238});
    // Zero amounts are refused here, which lets verifyLine sort accounts by a plain positive or
    // negative sign.
    if (inv.Amt().isZero())
        Fail(6105, {6});
    if (inv.Type().trimmed().isEmpty())
        Fail(6105, {239});
    if (inv.Type() != QLatin1String("IN"))
        Fail(6211, {239});
    if (!inv.DueDate().isValid())
        Fail(6105, {240});
    if (inv.HasPO() && vendor.service)
        FailText(QStringLiteral("Service Vendors cannot be assigned a Purchase Order / Job Number / Booking."));
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    if (multi) {
        if (inv.Entity().trimmed().isEmpty())
            Fail(6105, {90});
        if (!da.EntityExists(inv.Entity()))
            Fail(6006, {90});
    }
    // This has to come before DetLine(0) is read for the first entity below.
    if (inv.SubLineCount() == 0)
        Fail(6392);

    bool linked = false;
    Money lineSum;
    // In a batch without multiple entities the lines must agree among themselves, so the first
    // line's entity is the yardstick. With multiple entities verifyLineEntity compares each line
    // with the invoice instead.
    const QString firstEntity = inv.DetLine(0)->Account().GetEntity();
    for (int i = 0; i < inv.SubLineCount(); ++i) {
        const TAPBatchDetLine &line = *inv.DetLine(i);
        Status(FormatZarnMessage(5168, {line.Desc().trimmed()}));
        verifyLine(inv, line, vendor);
        // One linked line is enough for the invoice to count as linked. The flag is compared with
        // HasPO after the loop, in both directions.
        linked = linked || !line.JobNo().trimmed().isEmpty() || !line.StockPO().trimmed().isEmpty() ||
                 !line.BookingID().trimmed().isEmpty();
        lineSum += line.Amount();
        if (!multi && line.Account().GetEntity() != firstEntity)
            Fail(6203, {82, 7});
    }
    // Balance and discount make up the amount: 100 is right for a balance of 98 and a discount of
    // 2. Further down the lines must add up to the balance, 98, and not to the 100.
    if (inv.Amt() != inv.Bal() + inv.Discount())
        Fail(6217, {238, 6});
    if (inv.HasPO() && !linked)
        FailText(QStringLiteral("Invoice is marked as having a Purchase Order / Job Number / Booking, but none set."));
    if (!inv.HasPO() && linked)
        FailText(QStringLiteral("Invoice is not marked as having a Purchase Order / Job Number / Booking, but there is one set."));
    // Invoice-level charges are checked here for ordinary vendors. Contractors have theirs on the
    // job lines, where verifyLineCharges checks them.
    if (!vendor.contractor && inv.HasPO())
        verifyInvoiceCharges(inv);
    // The ledger depends on this equality: the lines are posted one by one, and the control
    // account gets the balance as its counterpart.
    if (inv.Bal() != lineSum)
        Fail(6217, {243, 244});
    if (da.GetAPGSTCalc())
        VerifyTaxLines(da, inv.TaxLines(), &taxRates_);
}

void TCustomAPBatch::verifyLine(const TAPBatchLine &inv, const TAPBatchDetLine &line, const TAPVendorFlags &)
{
    TdmCustomDataAccess &da = GetDataAccess();
    // The cast is there because this method takes the line as const while the base Verify is
    // called on a non-const one.
    const_cast<TAPBatchDetLine &>(line).TBatchDetSubLine::Verify();
    if (!line.Date().isValid())
        Fail(6105, {4});
    if (!da.IsDateInPeriod(Period(), line.Date()))
        Fail(6123);
    if (line.Amount().isZero())
        Fail(6105, {6});
    if (line.Reference().trimmed().isEmpty())
        Fail(6105, {230});
    if (line.Reference() != inv.Reference())
        Fail(6212, {230, 230});
    if (line.DRCR().trimmed().isEmpty())
        Fail(6105, {229});
    if (line.DRCR() != QLatin1String("D") && line.DRCR() != QLatin1String("C"))
        Fail(6211, {229});
    const TAPVendorFlags *found = vendorFlags(inv.ID());
    if (!found)
        Fail(6006, {29});
    const TAPVendorFlags &vendor = *found;
    const bool hasJob = !line.JobNo().trimmed().isEmpty(), hasPO = !line.StockPO().trimmed().isEmpty(),
               hasBooking = !line.BookingID().trimmed().isEmpty();
    if (vendor.contractor && hasPO)
        FailText(QStringLiteral("Contractor has a Purchase Order assigned."));
    if (!vendor.contractor && hasJob)
        FailText(QStringLiteral("Non Contractor Vendor has a Job Number assigned."));
    // Bookings hang on the wage-layer answer stored by SetID and not on the contractor flag, so a
    // contractor without wage layers is refused as well.
    if (!inv.WageLayers() && hasBooking)
        FailText(QStringLiteral("Non Wage Contractor has a Booking assigned."));
    if (vendor.service && (hasJob || hasPO || hasBooking))
        FailText(QStringLiteral("Service Vendor has a Purchase Order / Job Number / Booking assigned."));
    const QString full = line.Account().GetFullCode();
    // Asks about an account once per pass and keeps the answer under its full code. try_emplace
    // reports whether the code is new, and the database is consulted in that case alone.
    const auto inventory = [&] {
        const auto [it, added] = inventoryAccounts_.try_emplace(full, false);
        if (added)
            it->second = da.IsInventoryAccount(line.Account());
        return it->second;
    };
    // Stock accounts are allowed just for ordinary vendors on purchase-order invoices. For those
    // the first half is false, so the lookup is not even made.
    if ((vendor.contractor || !inv.HasPO()) && inventory())
        FailText(QStringLiteral("Account is set to an Item Inventory Account."));
    if (hasJob && !da.JobExists(line.JobNo()))
        Fail(6006, {9028});
    // A purchase-order line must point to exactly one source, a detail line or an extra line. The
    // status checks run for whichever ID is set, and the two tests at the end refuse both set and
    // none set.
    if (hasPO) {
        bool received = false;
        if (!da.GetPOReceipt(line.StockPO(), received))
            Fail(6006, {9});
        if (!received)
            FailText(QStringLiteral("Purchase Order has not been Receipted Yet."));
        bool paid = false, cancelled = false;
        if (line.IPDetID() != 0) {
            if (!da.GetPOLineStatus(line.IPDetID(), paid, cancelled))
                throw EPostingVerifyFail(6006, {}, {QStringLiteral("Purchase Order Detail line")});
            if (paid)
                FailText(QStringLiteral("Purchase Order Detail Line has already been paid for."));
            if (cancelled)
                FailText(QStringLiteral("Purchase Order Detail Line has been cancelled."));
        }
        if (line.IPDetExtraID() != 0) {
            if (!da.GetPOExtraStatus(line.IPDetExtraID(), paid, cancelled))
                throw EPostingVerifyFail(6006, {}, {QStringLiteral("Purchase Order Extra line")});
            if (paid)
                FailText(QStringLiteral("Purchase Order Extra Line has already been paid for."));
            if (cancelled)
                FailText(QStringLiteral("Purchase Order Extra Line has been cancelled."));
        }
        if (line.IPDetID() != 0 && line.IPDetExtraID() != 0)
            FailText(QStringLiteral("ID set for both Detail line and Extra line."));
        if (line.IPDetID() == 0 && line.IPDetExtraID() == 0)
            FailText(QStringLiteral("ID not set for Detail line or Extra line."));
    }
    // The database still shows a booking as unpaid while this batch is being checked, so two lines
    // with the same booking would both pass the paid test. Counting it across the batch closes
    // that gap.
    if (hasBooking) {
        QString bookingVendor;
        bool paid = false;
        if (!da.GetBookingVendor(line.BookingID(), bookingVendor, paid))
            Fail(6006, {337});
        if (paid)
            FailText(QStringLiteral("Booking has already been paid for."));
        if (bookingVendor.trimmed() != inv.ID().trimmed())
            FailText(QStringLiteral("Booking is not for this Contractor."));
        if (CountBooking(line.BookingID()) > 1)
            FailText(QStringLiteral("Booking is assigned more than once in this Batch."));
    }
    // A line may have one kind of link at most. A job together with a booking counts 1 + 0 + 1 = 2
    // and is refused; a line with no link at all is fine here.
    if (int(hasJob) + int(hasPO) + int(hasBooking) >= 2)
        Fail(6216);
    if (line.Account().AcctPart().trimmed().isEmpty())
        Fail(6105, {82});
    // An account passes its checks once per pass (for each sign of amount).
    const QString accountKey = full + (inv.Amt() < Money() ? QStringLiteral("-") : QStringLiteral("+"));
    if (!checkedAccounts_.contains(accountKey)) {
        bool header = false;
        if (!da.AccountExists(full, header))
            Fail(6006, {82});
        if (header)
            Fail(6062, {82});
        TControlAccounts allowed{caFedTxAcctI, caAPDiscountAcct, caAPHoldAcct};
        if (inv.Amt() < Money())
            allowed.Include(caInvSrkAcct);
        da.CheckControlAccounts(line.Account(), 82, allowed, *AccountInfo());
        // Stored after the checks have passed, so an account that failed is never taken as
        // checked.
        checkedAccounts_.insert(accountKey);
    }
    if (AccountInfo() && AccountInfo()->MultiAcct)
        verifyLineEntity(inv, line);
    if (line.TaxCode().trimmed().isEmpty())
        Fail(6105, {219});
    if (!taxCodes_.contains(line.TaxCode())) {
        if (!da.GSTCodeExists(line.TaxCode()))
            Fail(6006, {219});
        taxCodes_.insert(line.TaxCode());
    }
    // The test is on the detail-line ID, the same ID by which postLine later finds the
    // holding-account rows of the receipt.
    if (!holdAcctPart_.trimmed().isEmpty() && line.Account().AcctPart() == holdAcctPart_ && line.IPDetID() == 0)
        FailText(QStringLiteral("AP Holding Account assigned to a line without a Purchase Order."));
    if (hasJob)
        verifyLineCharges(inv, line);
}

// Decides which entity a line's account may carry. The first of the three system accounts with the
// same account part settles the matter and ends the method; a line on none of them must carry the
// invoice's entity.
void TCustomAPBatch::verifyLineEntity(const TAPBatchLine &inv, const TAPBatchDetLine &line)
{
    TdmCustomDataAccess &da = GetDataAccess();
    struct System {
        void (TdmCustomDataAccess::*get)(QString &);
        int caption;
    };
    for (const System &s : {System{&TdmCustomDataAccess::GetFedTxAcctI, 256},
                            System{&TdmCustomDataAccess::GetWholdTaxGL, 257},
                            System{&TdmCustomDataAccess::GetAPHoldAcct, 513}}) {
        QString code;
        (da.*s.get)(code);
        TAccount system(AccountInfo());
        system.SetCode(code);
        system.SetKeepCodeEntity(true);
        // A system account that is not set up is passed over, so a blank code cannot match a line.
        if (system.AcctPart().trimmed().isEmpty() || line.Account().AcctPart() != system.AcctPart())
            continue;
        const QString entity = system.GetEntity().trimmed();
        // A system entity beginning with E, in either case, is not compared literally: the line
        // must then carry the invoice's own entity. With any other system entity, say 01, the
        // line's full code must equal the system code, even on an invoice for entity 02.
        if (!entity.isEmpty() && entity.startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) {
            if (line.Account().GetEntity().trimmed() != inv.Entity().trimmed())
                Fail(6203, {82, 7});
        } else if (line.Account().GetFullCode() != system.GetFullCode()) {
            Fail(6245, {82, s.caption});
        }
        return;
    }
    if (line.Account().GetEntity().trimmed() != inv.Entity().trimmed())
        Fail(6203, {82, 7});
}

// Checks the order-entry document a charge will create and the one it is copied from. The new
// number must still be free, the source must exist. Invoice-level charges stop there and ignore
// jobNo; for line-level charges the source must also belong to the line's job.
void TCustomAPBatch::verifyChargeHeader(const TAPInvExtraChargeLine &charge, bool lineLevel, const QString &jobNo)
{
    TdmCustomDataAccess &da = GetDataAccess();
    Status(FormatZarnMessage(5212, {charge.TypeFrom, charge.NumberFrom.trimmed()}));
    if (charge.Batch != Batch())
        Fail(6212, {215, 215});
    if (charge.Number.trimmed().isEmpty())
        Fail(6105, {331});
    if (charge.Type.trimmed().isEmpty())
        Fail(6105, {332});
    if (charge.Type != QLatin1String("I"))
        Fail(6211, {332});
    // postCharge creates a document under this type and number, so one that already exists is
    // refused before posting begins.
    if (da.OEDocExists(charge.Type, charge.Number))
        Fail(6004, {331});
    if (charge.NumberFrom.trimmed().isEmpty())
        Fail(6105, {333});
    if (charge.TypeFrom.trimmed().isEmpty())
        Fail(6105, {334});
    if (charge.TypeFrom != QLatin1String("I") && charge.TypeFrom != QLatin1String("O"))
        Fail(6211, {334});
    if (!lineLevel) {
        if (!da.OEDocExists(charge.TypeFrom, charge.NumberFrom))
            Fail(6006, {335});
        return;
    }
    QString job;
    if (!da.GetOEJobNo(charge.TypeFrom, charge.NumberFrom, job))
        Fail(6006, {335});
    if (job.trimmed() != jobNo.trimmed())
        Fail(6359);
}

namespace {

// The description, quantity and cost every extra-charge item must carry.
void verifyChargeItemAmounts(const TAPInvExtraChargeDetail &d)
{
    if (d.ItemDesc.trimmed().isEmpty())
        Fail(6105, {162});
    if (d.Ship.isZero())
        Fail(6105, {302});
    // Zero and negative costs are both refused, with different messages. The quantity is refused
    // at zero only, so a negative quantity gets through.
    if (d.Cost.isZero())
        Fail(6105, {316});
    if (d.Cost < Money())
        Fail(6201, {316});
}

} // namespace

void TCustomAPBatch::verifyInvoiceCharges(const TAPBatchLine &inv)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const Money available = da.GetAPExtraChargeTotal(inv.Reference());
    const Money used = da.GetAPExtraChargeUsed(inv.Reference());
    // The comparison follows the sign, so that credits work too: 50 available with 60 used is over
    // applied, and so is -50 available with -60 used.
    if ((available > Money() && available < used) || (available < Money() && available > used))
        FailText(QStringLiteral("Extra Charges are over applied."));
    for (const auto &charge : inv.ExtraCharges()) {
        verifyChargeHeader(*charge, false, {});
        for (int i = 0; i < charge->DetailCount(); ++i) {
            const TAPInvExtraChargeDetail &d = charge->Detail(i);
            Status(FormatZarnMessage(5213, {d.Item.trimmed(), d.ItemDesc}));
            if (d.Item.trimmed().isEmpty())
                Fail(6105, {139});
            QString itemVendor;
            if (!da.GetItemVendor(d.Item, itemVendor))
                Fail(6006, {139});
            // On an invoice-level charge the item itself must belong to the vendor being invoiced.
            // Line-level charges go by the item's ParentVend instead.
            if (itemVendor.trimmed() != inv.ID().trimmed())
                Fail(6309);
            int kind = -1;
            da.GetItemType(d.Item, kind);
            // Pairs of an item kind to refuse and the caption number its message uses. The loop
            // compares the kinds after GetItemType has mapped the stored value.
            static const std::pair<int, int> refused[] = {{0, 142}, {2, 144}, {6, 387}, {8, 576}};
            for (const auto &[k, caption] : refused)
                if (GetItemType(kind) == k)
                    Fail(6310, {caption});
            verifyChargeItemAmounts(d);
            TAPVendorFlags v;
            if (!da.GetVendorFlags(itemVendor, v.inactive, v.service, v.contractor))
                Fail(6006, {29});
            if (v.inactive)
                Fail(6564);
            if (v.contractor)
                Fail(6310, {29, 45});
            if (d.Batch != Batch())
                Fail(6212, {215, 215});
        }
    }
}

// Runs for lines with a job number, which verifyLine allows to contractors alone. Hence the items
// must be labour, and their parent vendor a contractor and the same one as on the invoice.
void TCustomAPBatch::verifyLineCharges(const TAPBatchLine &inv, const TAPBatchDetLine &line)
{
    TdmCustomDataAccess &da = GetDataAccess();
    for (const auto &charge : line.ExtraCharges()) {
        verifyChargeHeader(*charge, true, line.JobNo());
        for (int i = 0; i < charge->DetailCount(); ++i) {
            const TAPInvExtraChargeDetail &d = charge->Detail(i);
            Status(FormatZarnMessage(5213, {d.Item.trimmed(), d.ItemDesc}));
            if (d.Item.trimmed().isEmpty())
                Fail(6105, {139});
            int kind = -1;
            if (!da.GetItemType(d.Item, kind))
                Fail(6006, {139});
            if (!IsLabour(GetItemType(kind)))
                Fail(6332, {139, 145});
            verifyChargeItemAmounts(d);
            if (d.ParentVend.trimmed().isEmpty())
                Fail(6105, {45});
            TAPVendorFlags v;
            if (!da.GetVendorFlags(d.ParentVend, v.inactive, v.service, v.contractor))
                Fail(6006, {45});
            if (v.inactive)
                Fail(6567);
            if (!v.contractor)
                Fail(6332, {29, 45});
            if (d.Batch != Batch())
                Fail(6212, {215, 215});
            if (d.ParentVend.trimmed() != inv.ID().trimmed())
                Fail(6212, {45, 45});
        }
    }
}

// ---- statements -------------------------------------------------------------------------

void TCustomAPBatch::Post(TSQLLines &lines)
{
    // The statements go into the list in the order they are added, and that order is what the
    // later steps build on.
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(ZarnFormat(QStringLiteral("Processing AP Invoice Batch # %s."), {Batch().trimmed()}));
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("AP"), Period(), Total());
    QStringList orders;
    // The payables rows' references are taken as one block, in the order
    // the rows are written.
    int wanted = 0;
    // This count must follow the same two conditions as postInvoice, which takes a reference for a
    // non-zero amount and another for a non-zero discount. Three invoices, one of them with a
    // discount, need 3 + 1 = 4. Were too few taken, at() would throw.
    for (int i = 0; i < LineCount(); ++i)
        wanted += int(!APLine(i)->Amt().isZero()) + int(!APLine(i)->Discount().isZero());
    const std::vector<QString> references = da.NextReferences(wanted);
    size_t taken = 0;
    const auto nextReference = [&] { return references.at(taken++); };
    for (int i = 0; i < LineCount(); ++i)
        postInvoice(lines, *APLine(i), i + 1, orders, nextReference);
    lines.AddStatus(QStringLiteral("Updating Purchase Order Invoiceed Statueses"));
    // Queued after the invoices, so that the procedure sees the paid marks of the whole batch.
    // orders holds a number once, however many lines paid for it.
    for (const QString &order : orders)
        lines.AddSQL(QStringLiteral("EXECUTE PROCEDURE CheckAndClosePO (:Number)"), {{QStringLiteral("Number"), order}});
    // Must come before the inner batch is posted below, or the control lines would be left out and
    // the ledger entries would have no counterpart.
    addControlGL();
    // A batch that was not loaded has no stored copy to delete.
    if (Loaded()) {
        lines.AddStatus(QStringLiteral("Cleaning up Batch"));
        lines.AddSQL(QStringLiteral("EXECUTE PROCEDURE DeleteBatch (:Batch)"), {{QStringLiteral("Batch"), Batch()}});
    }
    if (HasGLBatch()) {
        // AddPostedGLBatchSQL has already queued the entry for this batch above, so the inner
        // batch is told to skip its own.
        GLBatch().SetSkipPstdGLBatch(true);
        GLBatch().Post(lines);
    }
}

void TCustomAPBatch::postInvoice(TSQLLines &lines, TAPBatchLine &inv, int position, QStringList &orders,
                                 const std::function<QString()> &nextReference)
{
    const QString invNo = inv.InvNo().trimmed(), id = inv.ID().trimmed();
    Status(ZarnFormat(QStringLiteral("Processing Invoice # : %s for Vendor ID # : %s Description : %s."),
                      {invNo, id, inv.Desc()}));
    Progress(position, LineCount());
    if (!inv.Amt().isZero()) {
        lines.AddStatusFmt(QStringLiteral("Added Invoice : %s for Vendor ID # : %s Description : %s."),
                           {invNo, id, inv.Desc()});
        // References are taken in writing order, the amount row before the discount row, to match
        // the block reserved in Post.
        const QString seq = nextReference();
        TSQLStatement st;
        APInsertSQL({inv.ID(), inv.InvNo(), inv.Reference(), seq, inv.Desc(), inv.Type(), Batch(), inv.Entity(), {},
                     inv.Date(), inv.DueDate(), {}, {}, inv.Bal(), inv.Amt(), inv.Discount(), inv.FullInv(), {}},
                    st);
        lines.AddSQL(st);
    }
    if (!inv.Discount().isZero()) {
        lines.AddStatusFmt(QStringLiteral("Added Discount : %s for Vendor ID # : %s Description : %s."),
                           {invNo, id, inv.Desc()});
        const QString seq = nextReference();
        // The discount becomes a separate CR row with a zero balance. An invoice of 100 with a
        // discount of 2 gives a row of 100 with 98 open, and a CR row of 2 with nothing open.
        TSQLStatement st;
        APInsertSQL({inv.ID(), inv.InvNo(), inv.Reference(), seq, QStringLiteral("Discount Taken"), QStringLiteral("CR"),
                     Batch(), inv.Entity(), {}, inv.Date(), inv.DueDate(), {}, {}, Money(), inv.Discount(), Money(),
                     Money(), {}},
                    st);
        lines.AddSQL(st);
    }
    lines.AddStatusFmt(QStringLiteral("Saving Invoice # : %s for Vendor ID #: %s Description : %s."),
                       {invNo, id, inv.Desc()});
    // The history row keeps the invoice as entered, discount included, so it is one row per
    // invoice and takes no reference from the block.
    TSQLStatement hist;
    APBatchHistInsertSQL({inv.ID(), inv.InvNo(), inv.Reference(), inv.Desc(), inv.Type(), Batch(), inv.Entity(),
                          inv.Date(), inv.DueDate(), inv.Bal(), inv.Amt(), inv.Discount(), inv.FullInv(), inv.HasPO()},
                         hist);
    lines.AddSQL(hist);
    for (int i = 0; i < inv.SubLineCount(); ++i) {
        const TAPBatchDetLine &line = *inv.DetLine(i);
        Status(ZarnFormat(QStringLiteral("Processing Detail line : %s."), {line.Desc().trimmed()}));
        postLine(lines, inv, line, orders);
    }
    for (const auto &charge : inv.ExtraCharges())
        postCharge(lines, *charge);
}

// Writes what one account line causes: a ledger line, job cost, status marks on the order,
// purchase order and booking, then the detail and history rows. Database lookups run while the
// list is being built, whereas the updates are merely queued.
void TCustomAPBatch::postLine(TSQLLines &lines, const TAPBatchLine &inv, const TAPBatchDetLine &line,
                              QStringList &orders)
{
    TdmCustomDataAccess &da = GetDataAccess();
    // GL line.
    TGLBatchLine *gl = GLBatch().AddGLLine();
    gl->SetID(inv.ID());
    // For a wage contractor's booking the ledger line carries the booking ID in place of the
    // invoice number.
    const bool bookingRef = inv.HasPO() && inv.WageLayers() && !line.BookingID().trimmed().isEmpty();
    gl->SetInvC(bookingRef ? line.BookingID() : inv.InvNo());
    gl->SetDate(Date().date());
    auto account = std::make_unique<TAccount>(AccountInfo());
    account->Assign(line.Account());
    gl->SetAccount(std::move(account));
    // The ledger takes no negative figures from here: an amount of -25 becomes a credit of 25.
    if (line.Amount() >= Money())
        gl->SetDebit(line.Amount());
    else
        gl->SetCredit(-line.Amount());
    gl->SetPeriod(Period());
    gl->SetDesc(line.Desc());
    gl->SetSource(QStringLiteral("AP"));
    gl->SetTaxCode(line.TaxCode().trimmed());
    gl->SetUserName(line.UserName());
    // Ties the ledger line to the purchase-order line. The holding-account update further down
    // looks for the same ID but asks for source IP, so it does not touch this AP line.
    gl->SetIntID1(line.IPDetID());

    // Job cost.
    QString job = line.JobNo();
    Money extra;
    // A purchase-order line has no job number of its own, so the job is looked up through the
    // detail ID. The invoice's charges that belong to this line are then added to its cost, each
    // rounded before it is summed: cost 10.25 with quantity 3 adds 30.75.
    if (job.trimmed().isEmpty() && !line.StockPO().trimmed().isEmpty()) {
        da.GetJobNoOfAPDetail(line.DetailID(), job);
        for (const auto &charge : inv.ExtraCharges())
            for (int i = 0; i < charge->DetailCount(); ++i)
                if (charge->Detail(i).APBatchDetID == line.DetailID())
                    extra += RoundTo2DP(charge->Detail(i).Cost.multipliedBy(charge->Detail(i).Ship.toDouble()));
    }
    if (!job.trimmed().isEmpty() && !line.Amount().isZero()) {
        lines.AddStatusFmt(QStringLiteral("Adding to Job Number : %s Expense : %s Description : %s."),
                           {job.trimmed(), ZarnFormat(QStringLiteral("%m"), {M(line.Amount() + extra)}), line.Desc()});
        const TAccountInfo *info = AccountInfo();
        const QString mask = info && !info->MaskChar.isNull() ? QString(info->MaskChar) : QString();
        const QString cc = line.Account().CostCentre(), entity = line.Account().GetEntity();
        // Joins entity and cost centre in the order the account layout uses. With entity 01, cost
        // centre 200 and mask character '-', the result is 01-200 when the entity comes first and
        // 200-01 otherwise. Without a mask character the two are joined directly.
        const QString cstCtr = info && info->Entity1st ? entity + mask + cc : cc + mask + entity;
        TSQLStatement st;
        JCInsertSQL({job, cstCtr, line.Date(), line.Desc(), QStringLiteral("EX"), line.Amount() + extra}, st);
        lines.AddSQL(st);
    }

    // Order lines behind the purchase-order line.
    if (line.IPDetID() != 0) {
        std::vector<TAPInvOEDetLine> orderLines;
        da.GetOrderLinesOfPOLine(line.IPDetID(), orderLines);
        for (const TAPInvOEDetLine &o : orderLines) {
            // An order line is passed over when neither its purchase-order vendor nor its own
            // vendor is the one invoiced; a match on either is enough.
            if (o.POVendor.trimmed() != inv.ID().trimmed() && o.Vendor.trimmed() != inv.ID().trimmed())
                continue;
            lines.AddStatusFmt(QStringLiteral("Updating %s : %s Line : %s."),
                               {GetDocName(o.Type), o.Number.trimmed(), o.Desc.trimmed()});
            lines.AddSQL(QStringLiteral("UPDATE OEDet SET POStatus = 'Z' WHERE Number = :Number AND \"Type\" = :Type "
                                        "AND RecordNo = :RecordNo"),
                         {{QStringLiteral("Number"), o.Number}, {QStringLiteral("Type"), o.Type},
                          {QStringLiteral("RecordNo"), o.RecordNo}});
        }
    }
    // Purchase-order line and extra marks.
    const auto markPaid = [&](const char *table, int recID) {
        lines.AddStatusFmt(QStringLiteral("Changing Purchase Order : %s status to Invoiced."), {line.StockPO().trimmed()});
        lines.AddSQL(QStringLiteral("UPDATE %1 SET PaidFor = TRUE WHERE RecID = :RecID AND PaidFor = FALSE")
                         .arg(QLatin1String(table)),
                     {{QStringLiteral("RecID"), recID}});
        if (!orders.contains(line.StockPO()))
            orders << line.StockPO();
    };
    if (line.IPDetID() != 0)
        markPaid("IPDet", line.IPDetID());
    if (line.IPDetExtraID() != 0)
        markPaid("IPDetExtra", line.IPDetExtraID());

    // Holding-account lines of the receipt, for stock and special items.
    if (line.IPDetID() != 0) {
        QString item;
        // Verification has looked at this line already, but the lookup can still fail at posting
        // time; the exception then ends Post before its list is complete.
        if (!da.GetPOLineItem(line.IPDetID(), item))
            throw EZarnException(6006, {}, {QStringLiteral("Purchase Order Detail Line")});
        int kind = -1;
        if (!da.GetItemType(item, kind))
            throw EZarnException(6006, {139});
        const int common = GetItemType(kind);
        if (common == 0 || common == 5) {
            lines.AddStatusFmt(QStringLiteral("Changing AP Holding Account lines for PO : %s to Invoiced."),
                               {line.StockPO().trimmed()});
            QString hold;
            da.GetAPHoldAcct(hold);
            // The pattern takes in the holding account under different entities and cost centres,
            // because the receipt may have been booked under another one than this invoice.
            lines.AddSQL(QStringLiteral("UPDATE GL SET Rec = 'X' WHERE IntID1 = :IntID1 AND Source = 'IP' "
                                        "AND Acct LIKE :Pattern"),
                         {{QStringLiteral("IntID1"), line.IPDetID()},
                          {QStringLiteral("Pattern"), AnyEntityAndCostCentre(hold, AccountInfo())}},
                         true);
        }
    }

    const QString full = line.Account().GetFullCode();
    lines.AddStatusFmt(QStringLiteral("Adding Invoice Account Details for Account : %s of %s."),
                       {full.trimmed(), ZarnFormat(QStringLiteral("%m"), {M(line.Amount())})});
    TSQLStatement det;
    APInvDetInsertSQL({inv.Reference(), full, line.Amount()}, det);
    lines.AddSQL(det);

    lines.AddStatusFmt(QStringLiteral("Saving Invoice Detail line : %s."), {line.Desc().trimmed()});
    TSQLStatement hist;
    APBtchDtHistInsertSQL({line.Desc(), line.Reference(), Batch(), line.DRCR(), line.JobNo(), full, line.Source(),
                           line.StockPO(), line.TaxCode(), line.UserName(), line.Date(), line.Amount(), line.IPDetID(),
                           line.IPDetExtraID(), line.BookingID(), line.IsExtraCharge()},
                          hist);
    lines.AddSQL(hist);

    if (!line.BookingID().trimmed().isEmpty()) {
        lines.AddStatus(QStringLiteral("Marking booking as paid for."));
        // Like the purchase-order marks, this changes the booking only while it is still unpaid.
        lines.AddSQL(QStringLiteral("UPDATE Booking SET PaidFor = TRUE WHERE ID = :ID AND PaidFor = FALSE"),
                     {{QStringLiteral("ID"), line.BookingID()}});
    }
    for (const auto &charge : line.ExtraCharges())
        postCharge(lines, *charge);
}

void TCustomAPBatch::postCharge(TSQLLines &lines, const TAPInvExtraChargeLine &charge)
{
    // A header whose charges were all cleared is no invoice: posting it
    // would bill the customer nothing and pay commission on it.
    if (charge.DetailCount() == 0)
        return;
    TdmCustomDataAccess &da = GetDataAccess();
    std::unique_ptr<TOEInfo> source;
    // Read before anything is queued for the charge. The salesman and customer ID found here go
    // into the commission row at the end.
    if (!da.GetOEInfo(charge.TypeFrom, charge.NumberFrom, source) || !source)
        throw EZarnException(6006, {335});
    lines.AddStatusFmt(QStringLiteral("Creating Order Entry Invoice # : %s."), {charge.Number.trimmed()});
    // The copied header has to be queued first: the UPDATE after the loop fills in the cost totals
    // on this new row.
    da.CopyOEHeaderSQL(charge.NumberFrom, charge.TypeFrom, charge.Number, charge.Type, UserName(), lines);
    Money cost, install, comm, fedTax;
    for (int i = 0; i < charge.DetailCount(); ++i) {
        const TAPInvExtraChargeDetail &d = charge.Detail(i);
        lines.AddStatusFmt(QStringLiteral("Adding detail to Invoice of : %s of Item # : %s."),
                           {ZarnFormat(QStringLiteral("%.2f"), {d.Ship.toDouble()}), d.Item.trimmed()});
        std::unique_ptr<TItemInfo> item;
        if (!da.GetItemInfo(d.Item, item) || !item)
            throw EZarnException(6006, {139});
        TOEDetInsertValues v;
        v.Number = charge.Number;
        v.Type = charge.Type;
        v.Item = d.Item;
        v.Desc = d.ItemDesc;
        v.ParentVend = d.ParentVend;
        v.Taxable = item->Taxable;
        v.TaxableBuy = item->TaxableBuy;
        v.DspUnitOfM = item->UOFMSales;
        v.POStatus = QStringLiteral("Z");
        v.QtyShip = d.Ship.toDouble();
        v.Cost = d.Cost;
        v.SalesCost = d.Cost;
        // Numbers the new document's lines from 1, in the order of the charge details.
        v.RecordNo = i + 1;
        v.DspFactor = 1;
        v.ItemLoc = d.ItemLoc;
        TSQLStatement st;
        OEDetInsertSQL(v, st);
        lines.AddSQL(st);
        // Rounded per item before it is summed, so the document total equals the sum of its
        // visible lines.
        const Money ext = RoundTo2DP(d.Cost.multipliedBy(d.Ship.toDouble()));
        cost += ext;
        if (!IsLabour(GetItemType(item->ItemType)))
            install += ext;
        // Commission is based on the items that pay it, not on the document total.
        if (item->PayComm)
            comm += ext;
        // Tax is worked out per item from the unrounded product and rounded at the end: 3 at 20.00
        // with a rate of 10 gives 6.00. An item with no tax code, or with a code whose rate is not
        // found, adds nothing.
        Money rate;
        if (!item->Taxable.trimmed().isEmpty() && da.GetGSTRate(item->Taxable, rate))
            fedTax += RoundTo2DP(d.Cost.multipliedBy(d.Ship.toDouble()).multipliedBy(rate.toDouble()).dividedBy(100));
    }
    const Money total = RoundTo2DP(cost);
    lines.AddSQL(QStringLiteral("UPDATE OE SET Cost = :Cost, SalesCost = :SalesCost, Install_TC = :ITC, "
                                "Install_BC = :IBC, Comm_TC = :CTC, Comm_BC = :CBC, CostFedTax = :CFT, "
                                "BuffFedTax = :BFT WHERE Number = :Number AND \"Type\" = :Type"),
                 {{QStringLiteral("Cost"), QVariant::fromValue(total)},
                  {QStringLiteral("SalesCost"), QVariant::fromValue(total)},
                  {QStringLiteral("ITC"), QVariant::fromValue(install)},
                  {QStringLiteral("IBC"), QVariant::fromValue(install)},
                  {QStringLiteral("CTC"), QVariant::fromValue(comm)},
                  {QStringLiteral("CBC"), QVariant::fromValue(comm)},
                  {QStringLiteral("CFT"), QVariant::fromValue(fedTax)},
                  {QStringLiteral("BFT"), QVariant::fromValue(fedTax)},
                  {QStringLiteral("Number"), charge.Number},
                  {QStringLiteral("Type"), charge.Type}});
    TSQLStatement commissn;
    CommissnInsertSQL({source->SalesMan, source->ID, charge.Number, charge.Type, {}, {}, Money(), comm, Money(), Money(),
                       Money(), false},
                      commissn);
    lines.AddSQL(commissn);
}

// Writes the other side of the account lines, one ledger line per entity total. Two invoices with
// balances 98 and 50 for the same entity give one credit of 148. It balances because verifyInvoice
// insists that an invoice's lines add up to its balance.
void TCustomAPBatch::addControlGL()
{
    if (!entityTotals_)
        return;
    QString ap;
    GetDataAccess().GetAPAcct(ap);
    for (int i = 0; i < entityTotals_->Count(); ++i) {
        const TEntityTotal &t = *entityTotals_->Item(i);
        TGLBatchLine *gl = GLBatch().AddGLLine();
        auto account = std::make_unique<TAccount>(AccountInfo());
        account->SetCode(ap);
        // The entity has to be set before the account is handed over, since the pointer is empty
        // after the move.
        if (AccountInfo() && AccountInfo()->MultiAcct)
            account->SetEntity(t.Entity());
        gl->SetAccount(std::move(account));
        // A positive total is a credit here, the reverse of postLine, and a negative one becomes a
        // debit with the sign turned.
        if (t.Amount() >= Money())
            gl->SetCredit(t.Amount());
        else
            gl->SetDebit(-t.Amount());
        gl->SetPeriod(Period());
        gl->SetDate(Date().date());
        gl->SetSource(QStringLiteral("AP"));
        gl->SetDesc(QStringLiteral("Record Invoice Batch Entries"));
        gl->SetUserName(UserName());
    }
}

// ---- on the database ------------------------------------------------------------------

namespace {

// Each charge row with its items, added where `add` says (by the row's
// invoice reference and line); a row nobody takes is skipped.
void readCharges(db::Query &charges, db::Query &items,
                 const std::function<std::vector<TAPInvExtraChargeLine *>(const QString &, int)> &add)
{
    for (; !charges.eof(); charges.next()) {
        const auto f = [&charges](const char *name) -> db::Field & { return charges[QLatin1String(name)]; };
        // The callback creates the charge objects as well as finding their owners, so it must be
        // called once per row. It may return several, and the row is then copied into each.
        const std::vector<TAPInvExtraChargeLine *> to = add(f("APBatchRef").asString(), f("APDetailID").asInteger());
        if (to.empty())
            continue;
        TAPInvExtraChargeLine read;
        read.Number = f("Number").asString();
        read.Type = f("Type").asString();
        read.NumberFrom = f("NumberFrom").asString();
        read.TypeFrom = f("TypeFrom").asString();
        read.Batch = f("Batch").asString();
        read.APDetailID = f("APDetailID").asInteger();
        read.APBatchRef = f("APBatchRef").asString();
        // One items query serves all charge rows; it is closed and given new parameters before it
        // is opened again.
        items.close();
        items.setParam(QStringLiteral("Number"), read.Number);
        items.setParam(QStringLiteral("Type"), read.Type);
        items.open();
        for (; !items.eof(); items.next()) {
            const auto g = [&items](const char *name) -> db::Field & { return items[QLatin1String(name)]; };
            TAPInvExtraChargeDetail d;
            d.Number = g("Number").asString();
            d.Type = g("Type").asString();
            d.Item = g("Item").asString();
            d.ItemDesc = g("ItemDesc").asString();
            d.Ship = g("Ship").asMoney();
            d.Cost = g("Cost").asMoney();
            d.ParentVend = g("ParentVend").asString();
            d.Batch = g("Batch").asString();
            d.ItemLoc = g("ItemLoc").asInteger();
            d.APBatchDetID = g("APBatchDetID").asInteger();
            for (TAPInvExtraChargeLine *c : to)
                *c->AddDetail() = d;
        }
        // Written last, these values replace the marks that AddExtraCharge put on the object with
        // those stored in the row.
        for (TAPInvExtraChargeLine *c : to) {
            c->Number = read.Number;
            c->Type = read.Type;
            c->NumberFrom = read.NumberFrom;
            c->TypeFrom = read.TypeFrom;
            c->Batch = read.Batch;
            c->APDetailID = read.APDetailID;
            c->APBatchRef = read.APBatchRef;
        }
    }
}

} // namespace

void TADSAPBatch::Load()
{
    // Starts from an empty batch, so loading twice does not double the invoices. The header is
    // read next, ahead of the invoices that are added to it.
    Clear();
    LoadBatchHeader(con_, *this);
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    // The batch's lines and charges are read in one statement each, not one
    // per invoice or line: a batch holds thousands of them.
    const QString references = QStringLiteral("SELECT B.Reference FROM APBatch B WHERE B.Batch = :Batch");
    db::Query invs(con_);
    invs.setSql(QStringLiteral("SELECT A.ID, A.Reference, A.InvNo, A.[Desc], A.[Date], A.Bal, A.Amt, A.DueDate, "
                               "A.\"Type\", A.Discount, A.Entity, A.FullInv, A.ListOrder, A.HasPO FROM APBatch A "
                               "WHERE A.Batch = :Batch ORDER BY ListOrder"));
    invs.setParam(QStringLiteral("Batch"), Batch());
    invs.open();
    // One reference can stand for several invoices in the map; lines and charges with that
    // reference are then added to each of them.
    std::map<QString, std::vector<TAPBatchLine *>> byReference;
    for (; !invs.eof(); invs.next()) {
        const auto f = [&invs](const char *name) -> db::Field & { return invs[QLatin1String(name)]; };
        TAPBatchLine *inv = AddAPLine();
        inv->SetID(f("ID").asString());
        inv->SetReference(f("Reference").asString());
        inv->SetInvNo(f("InvNo").asString());
        inv->SetDesc(f("Desc").asString());
        inv->SetDate(f("Date").asDate());
        // SetBal books against the entity held at the time, so with multiple entities the entity
        // goes in first. Without them the totals ignore it, and it can wait until further down.
        if (multi)
            inv->SetEntity(f("Entity").asString());
        inv->SetBal(f("Bal").asMoney());
        inv->SetAmt(f("Amt").asMoney());
        if (!f("DueDate").isNull())
            inv->SetDueDate(f("DueDate").asDate());
        inv->SetType(f("Type").asString());
        inv->SetDiscount(f("Discount").asMoney());
        if (!multi)
            inv->SetEntity(f("Entity").asString());
        inv->SetFullInv(f("FullInv").asMoney());
        inv->SetListOrder(f("ListOrder").asInteger());
        inv->SetHasPO(f("HasPO").asBoolean());
        // Filled after SetReference, because the reference is the key by which charges and lines
        // find their invoice.
        byReference[inv->Reference()].push_back(inv);
    }

    const QString chargeColumns =
        QStringLiteral("SELECT O.Number, O.\"Type\", O.NumberFrom, O.TypeFrom, O.Batch, O.APDetailID, O.APBatchRef "
                       "FROM APBtchDTOE O ");
    db::Query charges(con_), items(con_);
    items.setSql(QStringLiteral("SELECT D.Number, D.\"Type\", D.Item, D.ItemDesc, D.Ship, D.Cost, D.ParentVend, D.Batch, "
                                "D.ItemLoc, D.APBatchDetID FROM APBtchDTOEDet D WHERE D.Number = :Number "
                                "AND D.\"Type\" = :Type"));
    // First pass: charges that hang on an invoice by its reference. Those hanging on a single line
    // are read further down, when the lines exist.
    charges.setSql(chargeColumns + QStringLiteral("WHERE O.APBatchRef IN (") + references + QLatin1Char(')'));
    charges.setParam(QStringLiteral("Batch"), Batch());
    charges.open();
    readCharges(charges, items, [&](const QString &ref, int) {
        std::vector<TAPInvExtraChargeLine *> to;
        if (const auto it = byReference.find(ref); it != byReference.end())
            for (TAPBatchLine *inv : it->second)
                to.push_back(inv->AddExtraCharge());
        return to;
    });

    db::Query dets(con_);
    dets.setSql(QStringLiteral("SELECT A.[Date], A.Amount, A.[Desc], A.Reference, A.DRCR, A.JobNo, A.Acct, A.Source, "
                               "A.StockPO, A.TaxCode, A.UserName, A.DetailID, A.ListOrder, A.IPDetID, A.IPDetExtraID, "
                               "A.BookingID, A.IsExtraCharge FROM APBtchDT A WHERE A.Reference IN (") +
                references + QStringLiteral(") ORDER BY A.Reference, A.ListOrder"));
    dets.setParam(QStringLiteral("Batch"), Batch());
    dets.open();
    // Collects the lines by detail ID for the second pass over the charges. A line that was added
    // to several invoices appears here once for each.
    std::map<int, std::vector<TAPBatchDetLine *>> byDetail;
    for (; !dets.eof(); dets.next()) {
        const auto d = [&dets](const char *name) -> db::Field & { return dets[QLatin1String(name)]; };
        const auto it = byReference.find(d("Reference").asString());
        if (it == byReference.end())
            continue;
        for (TAPBatchLine *inv : it->second) {
            TAPBatchDetLine *line = inv->AddDetail();
            line->SetDate(d("Date").asDate());
            line->SetAmount(d("Amount").asMoney());
            line->SetDesc(d("Desc").asString());
            line->SetReference(d("Reference").asString());
            line->SetDRCR(d("DRCR").asString());
            line->SetJobNo(d("JobNo").asString());
            line->SetAcct(d("Acct").asString());
            line->SetSource(d("Source").asString());
            line->SetStockPO(d("StockPO").asString());
            line->SetTaxCode(d("TaxCode").asString().trimmed());
            line->SetUserName(d("UserName").asString());
            line->SetDetailID(d("DetailID").asInteger());
            line->SetListOrder(d("ListOrder").asInteger());
            line->SetIPDetID(d("IPDetID").asInteger());
            line->SetIPDetExtraID(d("IPDetExtraID").asInteger());
            line->SetBookingID(d("BookingID").asString());
            line->SetIsExtraCharge(d("IsExtraCharge").asBoolean());
            byDetail[line->DetailID()].push_back(line);
        }
    }
    // The same query object is used again, so it is closed before it gets its new text and
    // parameter.
    charges.close();
    charges.setSql(chargeColumns + QStringLiteral("WHERE O.APDetailID IN (SELECT A.DetailID FROM APBtchDT A "
                                                  "WHERE A.Reference IN (") +
                   references + QStringLiteral("))"));
    charges.setParam(QStringLiteral("Batch"), Batch());
    charges.open();
    // Second pass: here the row's detail ID picks the owner and the reference is ignored, the
    // opposite of the first pass.
    readCharges(charges, items, [&](const QString &, int detailID) {
        std::vector<TAPInvExtraChargeLine *> to;
        if (const auto it = byDetail.find(detailID); it != byDetail.end())
            for (TAPBatchDetLine *line : it->second)
                to.push_back(line->AddExtraCharge());
        return to;
    });
    // Asked after the reads and not before them: they are several separate statements, and the
    // batch could have gone while they ran.
    ConfirmBatchStillStored(*con_, Batch());
    TCustomAPBatch::Load();
}

std::unique_ptr<TCustomGLBatch> TADSAPBatch::CreateGLBatch()
{
    // Hands the inner ledger batch the same connection this batch reads from.
    return MakeInnerGLBatch(con_, *this);
}

} // namespace zarn::posting
