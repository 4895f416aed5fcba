/*
 * Checks order-entry documents and turns them into the SQL statements that post them; nothing is
 * posted by the checks themselves. TADSOEInvBatch::LoadDocuments reads the chosen documents with
 * their lines, bookings and issued stock into TOEInvoice and TOEDetail objects. RemoveUnpostable
 * then drops the ones that fail their checks, while DoVerify stops at the first failure. Post
 * walks the documents and collects statements in a TSQLLines, building the receivables and general
 * ledger batches beside them and placing those behind the documents' own statements. Lookups of
 * items, tax rates, vendors and codes are cached on the batch until Clear, so verifying and
 * posting work from the same answers.
 */
#include "zarn/posting/OEInvPostingObjs.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/posting/RunMemo.h"
#include "zarn/posting/SQLHelpers.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>

namespace zarn::posting {

using sqlstatements::AddSQLFloat;
using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

namespace {

// Being [[noreturn]], it lets the checks below go on to use a pointer or value straight after the
// test that refuses it.
[[noreturn]] void oeFail(int number, const QList<int> &inserted = {}, const QVariantList &args = {})
{
    throw EPostingVerifyFail(number, inserted, args);
}
[[noreturn]] void oeFailText(const QString &text)
{
    throw EPostingVerifyFail(text);
}
QVariant oeM(Money m)
{
    return QVariant::fromValue(m.toDouble());
}
// Rounds to two decimals before formatting, so a refusal shows the amounts at the precision the
// totals are kept in.
QString oeMoneyText(Money m)
{
    return ZarnFormat(QStringLiteral("%m"), {oeM(RoundTo2DP(m))});
}
// Four-decimal value of an extended-precision amount, halves away from zero.
Money oeCurrency(long double v)
{
    // The raw value counts ten-thousandths, and llroundl takes halves away from zero: a scaled
    // 12345.5 becomes raw 12346, which is 1.2346, and -12345.5 becomes -12346.
    return Money::fromRaw(std::llroundl(v * 10000.0L));
}
// The reverse of oeCurrency: raw 125000 comes back as 12.5. Products are formed in long double and
// rounded once at the end, so a calculation does not collect a rounding at each factor.
long double oeLD(Money m)
{
    return (long double)m.raw() / 10000.0L;
}
// Two decimals, halves away from zero, on the amount's decimal text.
Money oeRound2(long double v)
{
    return Money::fromDouble(RoundTo2DP(double(v)));
}
// Stands in the activity rows' batch column until the GL batch number is
// known; replaced as a bound value, so no text of a row is ever formatted.
QString oeBatchMark()
{
    // Post looks for this text by comparing a whole bound string with it, so the control
    // characters on both sides keep an ordinary description from being taken for the mark.
    return QStringLiteral("\x01GLB\x01");
}
// The kinds whose shipped quantity posts a cost of sale and, on a document that is not internal,
// issue totals and an activity row. postLine asks it for both, so a kind added here changes the
// ledger and the item figures together.
bool oeCostKind(int kind)
{
    return kind == itRollStock || kind == itSample || kind == itStockItem || kind == itShortEnd;
}
// Old parameters are cleared first, so a query that is bound again cannot keep a name from an
// earlier, longer list.
void oeBind(db::Query &q, const db::Params &p)
{
    q.clearParams();
    for (auto it = p.begin(); it != p.end(); ++it)
        q.setParam(it.key(), it.value());
}
bool oeCreditNote(const QString &type)
{
    return GetDocType(type) == dtCreditNote;
}

} // namespace

// ---- bookings -----------------------------------------------------------------------------

Money TSDBooking::Hours() const
{
    // Times are minutes, and a day's hours are rounded to four decimals before they are multiplied
    // by the days. From 480 to 1020 is 540 minutes or 9 hours; 500 minutes gives 8.3333, and over
    // three days 24.9999 rather than 25.
    const Money perDay = oeCurrency((long double)(FinishTime - StartTime) / 60.0L);
    // Both end days count, so the 3rd to the 5th is three days. A booking with either date missing
    // counts as a single day.
    const long double days = BegDate.isValid() && EndDate.isValid() ? BegDate.daysTo(EndDate) + 1 : 1;
    return oeCurrency(oeLD(perDay) * days);
}

// ---- lines --------------------------------------------------------------------------------

TOEDetail::TOEDetail(TOEInvoice *doc) : TBatchDetSubLine(doc) {}

// The downcast holds because the constructor takes a TOEInvoice and SubLineClass builds the lines
// for one. A detail without a line gives null, which the tax methods test for.
TOEInvoice *TOEDetail::Document() const
{
    return static_cast<TOEInvoice *>(Line());
}

// The reference points into the list and is good only until the next call, since appending may
// move the elements. Line is set to this detail here; a caller that assigns a whole
// TIssuedStockLine over the result must put it back, as LoadDocuments does.
TIssuedStockLine &TOEDetail::AddIssuedStock()
{
    issued_.append(TIssuedStockLine{});
    issued_.last().Line = this;
    return issued_.last();
}

// The line's tax at four decimals; VerifyInvoice rounds to cents only after adding the lines up.
// At 10 percent with price 9.0909, quantity 2 and no rounding, the inclusive price is 10.0000 and
// the tax 2 x 10 x 0.1 / 1.1 = 1.8182. Gives zero when there is no document, batch, data access or
// tax code.
Money TOEDetail::LineTax() const
{
    const TOEInvoice *doc = Document();
    if (!doc || !doc->Batch() || !doc->Batch()->DataAccess() || taxable_.trimmed().isEmpty())
        return Money();
    // An unknown tax code counts as no tax here instead of raising an error, because the setters
    // call this while a line is still being filled. verifyLine is the place that refuses such a
    // code.
    Money percent;
    if (!doc->OEBatch()->GSTRate(taxable_, percent))
        percent = Money();
    const Money rate = oeCurrency(oeLD(percent) * 0.01L);
    long double tax;
    if (doc->TaxIncl) {
        // The inclusive price is rebuilt from the stored exclusive one, less the line's rounding,
        // and fixed at four decimals before the quantity is applied. NetAmount does the same, so
        // the net and the tax start from one inclusive price.
        const Money inclusive = oeCurrency(oeLD(price_) * (1.0L + oeLD(rate)) - oeLD(rounding_));
        tax = oeLD(qtyShip_) * oeLD(inclusive) * oeLD(rate) / (1.0L + oeLD(rate));
    } else {
        tax = oeLD(qtyShip_) * oeLD(price_) * oeLD(rate);
    }
    return oeCurrency(tax);
}

// The line's amount without tax, in whole cents, as verification compares it and the receivables
// and cash postings book it. On a tax-inclusive document, quantity 3 at price 9.0909 and 10
// percent gives 30.0000 / 1.1 = 27.27. An unknown tax code throws here, but only for an inclusive
// document, since the other branch needs no rate.
Money TOEDetail::NetAmount() const
{
    const TOEInvoice *doc = Document();
    if (!doc || !doc->TaxIncl)
        return oeRound2(oeLD(qtyShip_) * oeLD(price_));
    Money percent;
    if (!doc->Batch() || !doc->OEBatch()->GSTRate(taxable_, percent))
        throw EZarnException(6006, {258});
    const Money rate = oeCurrency(oeLD(percent) * 0.01L);
    const Money inclusive = oeCurrency(oeLD(price_) * (1.0L + oeLD(rate)) - oeLD(rounding_));
    return oeRound2(oeLD(qtyShip_) * oeLD(inclusive) / (1.0L + oeLD(rate)));
}

// Takes the line's present tax out of the document's total for its tax code, or puts it in. The
// setters below call it with -1 before a change and 1 after it, so the first call must still see
// the old values and the old code. The document's TaxIncl must not change while lines hold tax, or
// the amount taken out would differ from the one put in.
void TOEDetail::taxChange(int sign)
{
    TOEInvoice *doc = Document();
    if (!doc)
        return;
    const Money tax = LineTax();
    // Leaving early on zero also keeps FindOrAdd from creating an empty tax line for a line that
    // bears no tax.
    if (tax.isZero())
        return;
    TTaxLine *t = doc->TaxLines().FindOrAdd(taxable_);
    t->SetTaxAmount(sign > 0 ? t->TaxAmount() + tax : t->TaxAmount() - tax);
}

void TOEDetail::SetQtyShip(Money v)
{
    taxChange(-1);
    qtyShip_ = v;
    taxChange(1);
    Changed();
}

void TOEDetail::SetPrice(Money v)
{
    taxChange(-1);
    price_ = v;
    taxChange(1);
    Changed();
}

void TOEDetail::SetRounding(Money v)
{
    taxChange(-1);
    rounding_ = v;
    taxChange(1);
    Changed();
}

// The line's tax may move between two tax lines here: the first call reduces the old code's total
// and the second adds to the new one's, at the new rate.
void TOEDetail::SetTaxable(const QString &v)
{
    taxChange(-1);
    taxable_ = v;
    taxChange(1);
    Changed();
}

// With quiet set, whatever is thrown counts as a failed line, a database error included. Without
// it the exception goes on to the caller, so false comes back only from a quiet check.
bool TOEDetail::VerifyLine(bool quiet)
{
    try {
        TBatchDetSubLine::Verify();
        if (!quiet)
            Document()->Batch()->OnStatus
                ? Document()->Batch()->OnStatus(ZarnFormat(
                      QStringLiteral("Verifing Detail for : %m of Item # : %s Description : %s."),
                      {oeM(qtyShip_), item_.trimmed(), desc_}))
                : void();
        verifyLine();
        return true;
    } catch (...) {
        if (!quiet)
            throw;
        return false;
    }
}

namespace {

// Whether the account exists, `header` set when it is a heading account;
// asked once per code in a run (existence and heading kept apart).
bool oeKnownAccount(TCustomOEInvBatch &batch, const QString &code, bool &header)
{
    header = false;
    // On the first asking AccountExists also fills header, and the next call stores that value
    // under its own key. Later both answers come from the cache, where the first leaves header
    // false and the second restores it. The two calls must therefore stay together and in this
    // order.
    const bool exists =
        batch.CodeKnown("account", code, [&](TdmCustomDataAccess &d) { return d.AccountExists(code, header); });
    header = batch.CodeKnown("heading account", code, [&](TdmCustomDataAccess &) { return header; });
    return exists;
}

} // namespace

// Builds each account of the item as ruleAccount will when posting, with the document's cost
// centre on it, and refuses one that is missing or is a heading. A bad account thus stops the
// document before any statement is written for it.
void TOEDetail::verifyAccounts(int kind, const TItemInfo &info)
{
    TOEInvoice &doc = *Document();
    TdmCustomDataAccess &da = *DataAccess();
    const TAccountInfo *layout = AccountInfo();
    const QString item = item_.trimmed();
    struct Acct {
        QString code;
        int caption;
    };
    // The revenue account is checked for every item, while the cost of sale and inventory accounts
    // are needed only for the kinds in ITInv.
    QList<Acct> accounts{{info.RevAcct, 119}};
    if (ITInv.contains(GetItemType(kind)))
        accounts << Acct{info.CosAcct, 120} << Acct{info.InvAcct, 121};
    for (const Acct &a : accounts) {
        TAccount account(layout);
        account.SetCode(a.code);
        if (account.AcctPart().trimmed().isEmpty())
            oeFail(6393, {a.caption, 139}, {item});
        bool header = false;
        // With multi-entity accounts the code must exist under each entity in the list, not just
        // the document's own. With two entities, an account missing under the second refuses the
        // line even when the document belongs to the first.
        if (layout && layout->MultiAcct) {
            QStringList entities;
            da.GetEntityList(entities);
            for (const QString &entity : std::as_const(entities)) {
                account.SetEntity(entity);
                account.SetCostCentre(doc.CostCenter);
                if (!oeKnownAccount(*doc.OEBatch(), account.GetFullCode(), header))
                    oeFail(6316, {82}, {account.GetFullCode()});
                if (header)
                    oeFail(6109, {a.caption}, {entity});
            }
        } else {
            account.SetCostCentre(doc.CostCenter);
            if (!oeKnownAccount(*doc.OEBatch(), account.GetFullCode(), header))
                oeFail(6316, {82}, {account.GetFullCode()});
            if (header)
                oeFail(6062, {a.caption});
        }
        if (layout)
            da.CheckControlAccounts(account, a.caption, {}, *layout);
    }
}

// The item is looked up first because its kind decides which of the later checks apply. The checks
// run in order and the first failure throws, so a line is reported with one reason at a time.
void TOEDetail::verifyLine()
{
    TOEInvoice &doc = *Document();
    TdmCustomDataAccess &da = *DataAccess();
    const QString item = item_.trimmed();
    if (item.isEmpty())
        oeFail(6105, {139});
    TCustomOEInvBatch &batch = *doc.OEBatch();
    const TItemInfo *info = batch.ItemInfo(item_);
    if (!info)
        oeFail(6316, {139}, {item});
    const int kind = info->ItemType;
    if (IsKit(kind))
        oeFail(6498, {139}, {item, LoadZarnResString(387)});
    if (IsExpenseItem(kind))
        oeFail(6498, {139}, {item, LoadZarnResString(567)});
    // Roll stock and stock items must name a location that exists and that holds the item, since
    // postLine updates the ItemDet row of that item and location. Without multiple locations the
    // number is not looked at.
    const bool multiLoc = da.GetMultiLoc();
    if (multiLoc && (kind == itRollStock || kind == itStockItem)) {
        if (itemLoc_ == 0)
            oeFail(6393, {516, 139}, {item});
        QString shortName;
        if (!da.GetLocationShortName(itemLoc_, shortName))
            oeFail(6316, {516}, {itemLoc_});
        if (!da.ItemLocExists(item_, itemLoc_))
            oeFail(6349, {}, {item, shortName});
    }
    verifyAccounts(kind, *info);
    // A vendor that is given must exist and be active. A blank one is accepted except for labour,
    // where postLine may need the vendor to decide on the job cost expense.
    if (!parentVend_.trimmed().isEmpty()) {
        const TVendorInfo *vendor = batch.VendorInfo(parentVend_);
        if (!vendor)
            oeFail(6006, {45});
        if (vendor->Inactive)
            oeFail(6564);
    } else if (IsLabour(kind)) {
        oeFail(6105, {45});
    }
    if (taxable_.trimmed().isEmpty())
        oeFail(6105, {258});
    Money rate;
    if (!batch.GSTRate(taxable_, rate))
        oeFail(6006, {258});
    // A tax-inclusive line's amount is what it posts: its inclusive amount
    // less the tax in it.
    const Money extended = Document()->TaxIncl ? NetAmount() : oeRound2(oeLD(qtyShip_) * oeLD(price_));
    // The comparison is exact, at four decimals against a whole-cent amount. Quantity 3 at 9.0909
    // extends to 27.27, so a stored 27.2727 is refused as well as a stored 27.28.
    if (extended != extend_)
        oeFail(6447, {}, {oeMoneyText(extended), oeMoneyText(extend_)});
    if (poStatus_ == QLatin1String("P") || poStatus_ == QLatin1String("U") || poStatus_ == QLatin1String("Q"))
        oeFail(6448, {}, {item});
    // Only the labour and non-inventory kinds may have no cost.
    if (kind != itLabour && kind != itNonInventory && cost_.isZero())
        oeFail(6105, {316});
    if (IsInvProduct(kind))
        oeFail(6498, {139}, {item, LoadZarnResString(142)});
    if (doc.StockTrans) {
        if (IsLabour(kind))
            oeFail(6498, {139}, {item, LoadZarnResString(145)});
        if (IsNonInvProduct(kind))
            oeFail(6498, {139}, {item, LoadZarnResString(146)});
    }
    // A credit note may not ship a positive quantity and another document may not ship a negative
    // one; zero passes both. postLine relies on the sign, since it negates the quantity to bring
    // returned stock back. Non-inventory kinds and internal documents are exempt.
    const bool credit = oeCreditNote(doc.Type);
    if (!IsNonInventory(kind) && !doc.Internal) {
        if (credit && qtyShip_ > Money())
            oeFail(6514, {139}, {item});
        if (!credit && qtyShip_ < Money())
            oeFail(6513, {139}, {item});
    }
    // On an internal document the kinds listed are accepted only with status Z. The table pairs
    // each kind with the text number that names it in the message.
    if (doc.Internal && poStatus_ != QLatin1String("Z")) {
        static const QHash<int, int> refusedKinds{{itProduct, 142}, {itRollStock, 143}, {itSample, 144},
                                                   {itStockItem, 504}, {itKit, 387},     {itShortEnd, 576}};
        if (refusedKinds.contains(kind))
            oeFail(6498, {139}, {item, LoadZarnResString(refusedKinds.value(kind))});
    }
    // A stock item sold on an ordinary document must be covered by its issued stock: same item,
    // same unit cost and sales cost, same location where locations are kept, and quantities that
    // add up exactly. For 10 shipped, issues of 6 and 4 pass and issues of 6 and 3 are refused.
    if (IsStockItem(kind) && !doc.Internal && !credit) {
        if (issued_.isEmpty())
            oeFail(6504, {}, {item});
        Money issuedQty;
        for (const TIssuedStockLine &s : std::as_const(issued_)) {
            if (s.Item != item_)
                oeFail(6505, {}, {s.Item.trimmed(), item});
            if (cost_ != s.UnitCost)
                oeFail(6506, {}, {item});
            if (salesCost_ != s.UnitBuff)
                oeFail(6507, {}, {item});
            if (multiLoc && s.ItemLoc != itemLoc_)
                oeFail(6582, {}, {item});
            issuedQty += s.Qty;
        }
        if (issuedQty != qtyShip_)
            oeFail(6508, {}, {item});
    }
}

// ---- documents ----------------------------------------------------------------------------

TOEInvoice::TOEInvoice(TCustomOEInvBatch *batch) : TBatchDetLineWList(batch) {}

// The document's totals leave the batch's running total as it goes, so deleting one keeps that
// total right. The lines are cleared here, while this is still a TOEInvoice, because TOEDetail
// casts its line to that type.
TOEInvoice::~TOEInvoice()
{
    moved(-(subTotal_ + salesTax_ + fedTax_));
    ClearSubLines();
}

TCustomOEInvBatch *TOEInvoice::OEBatch() const
{
    return static_cast<TCustomOEInvBatch *>(Batch());
}

// Passes a change of the document's totals on to the batch; a document without a batch just marks
// itself changed.
void TOEInvoice::moved(Money delta)
{
    if (TCustomOEInvBatch *b = OEBatch())
        b->moved(delta);
    Changed();
}

// The difference has to be worked out while the old value is still there: going from 100 to 120
// moves the batch by 20. The three total setters share this order, and together they make up what
// the destructor takes back.
void TOEInvoice::SetSubTotal(Money v)
{
    moved(v - subTotal_);
    subTotal_ = v;
}

void TOEInvoice::SetSalesTax(Money v)
{
    moved(v - salesTax_);
    salesTax_ = v;
}

void TOEInvoice::SetFedTax(Money v)
{
    moved(v - fedTax_);
    fedTax_ = v;
}

// The base class gets its sub lines from here, which is what makes the casts to TOEDetail in this
// class valid.
std::unique_ptr<TBatchDetSubLine> TOEInvoice::SubLineClass()
{
    return std::make_unique<TOEDetail>(this);
}

// True when a's list order is the greater one; equal orders give false.
bool TOEInvoice::CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const
{
    return static_cast<const TOEDetail &>(b).ListOrder() < static_cast<const TOEDetail &>(a).ListOrder();
}

// Checks the header, then each line, then the totals, because the totals are added from amounts
// the line checks have just confirmed. With quiet set it answers false for any failure; otherwise
// it throws the reason and returns only true.
bool TOEInvoice::VerifyInvoice(bool quiet)
{
    try {
        TBatchDetLine::Verify();
        if (!quiet && Batch()->OnStatus)
            Batch()->OnStatus(ZarnFormat(QStringLiteral("Verifing %s : %s."), {GetDocName(Type), Number.trimmed()}));
        verifyInvoice();
        for (int i = 0; i < SubLineCount(); ++i)
            if (!Detail(i)->VerifyLine(quiet))
                return false;
        // The stored totals must be those of the lines.
        Money net, tax, cost, salesCost;
        for (int i = 0; i < SubLineCount(); ++i) {
            const TOEDetail &line = *Detail(i);
            Money rate;
            if (!OEBatch()->GSTRate(line.Taxable(), rate))
                oeFail(6006, {219});
            // Line tax is added at four decimals and rounded once below: three lines of 0.3333
            // make 0.9999 and so 1.00, where rounding each line first would give 0.99 and refuse a
            // good document.
            net += TaxIncl ? line.NetAmount() : line.Extend();
            tax += line.LineTax();
            // Costs, unlike tax, are rounded for each line before adding, because postLine books
            // each line's cost in whole cents.
            cost += oeRound2(oeLD(line.Cost()) * oeLD(line.QtyShip()));
            salesCost += oeRound2(oeLD(line.SalesCost()) * oeLD(line.QtyShip()));
        }
        tax = RoundTo2DP(tax);
        if (net != subTotal_)
            oeFail(6449, {}, {oeMoneyText(net), oeMoneyText(subTotal_)});
        if (tax != fedTax_)
            oeFail(6450, {}, {oeMoneyText(tax), oeMoneyText(fedTax_)});
        if (cost != Cost)
            oeFail(6451, {}, {oeMoneyText(cost), oeMoneyText(Cost)});
        if (salesCost != SalesCost)
            oeFail(6452, {}, {oeMoneyText(salesCost), oeMoneyText(SalesCost)});
        return true;
    } catch (...) {
        if (!quiet)
            throw;
        return false;
    }
}

// Checks the document's header and the codes it refers to. Most lookups go through the batch's
// caches, so a salesperson, customer or job shared by many documents is read once for the run.
void TOEInvoice::verifyInvoice()
{
    TdmCustomDataAccess &da = *DataAccess();
    const QString docName = GetDocName(Type), number = Number.trimmed();
    TCustomOEInvBatch &batch = *OEBatch();
    const QString key = TCustomOEInvBatch::DocumentKey(Type, Number);
    std::unique_ptr<TOEInfo> info;
    // During a pass over the batch the answer comes from the sets that ReadDocumentFacts filled in
    // advance. A document checked outside such a pass, with facts_ empty, is looked up by itself.
    if (batch.facts_ ? !batch.facts_->OnFile.contains(key) : !da.GetOEInfo(Type, Number, info))
        oeFail(6006, {26});
    if (SubLineCount() == 0)
        oeFail(6328, {}, {docName, number});
    if (SalesMan.trimmed().isEmpty())
        oeFail(6105, {344});
    const TSalesPersonInfo *person = batch.SalesPersonInfo(SalesMan);
    if (!person)
        oeFail(6006, {344});
    if (person->DiscontD)
        oeFail(6356, {344});
    if (CostCenter.trimmed().isEmpty())
        oeFail(6105, {2});
    if (!batch.CodeKnown("cost centre", CostCenter, [&](TdmCustomDataAccess &d) { return d.CostCentreExists(CostCenter); }))
        oeFail(6006, {2});
    if (Terms.trimmed().isEmpty())
        oeFail(6105, {67});
    if (!batch.CodeKnown("terms", Terms, [&](TdmCustomDataAccess &d) { return d.TermsExist(Terms); }))
        oeFail(6006, {67});
    if (ID.trimmed().isEmpty())
        oeFail(6105, {27});
    // Known and inactive are kept apart: a cached customer asks neither again.
    bool inactive = false;
    // The first question also fills inactive, and the second stores it under its own key. The
    // order matters, because once the customer is cached the local variable stays false and only
    // the stored answer counts.
    if (!batch.CodeKnown("customer", ID, [&](TdmCustomDataAccess &d) { return d.GetCustomerInactive(ID, inactive); }))
        oeFail(6006, {27});
    if (batch.CodeKnown("inactive customer", ID, [&](TdmCustomDataAccess &) { return inactive; }))
        oeFail(6545);
    if (AccountInfo() && AccountInfo()->MultiAcct) {
        if (Entity.trimmed().isEmpty())
            oeFail(6105, {90});
        if (!da.EntityExists(Entity))
            oeFail(6006, {90});
    }
    if (JobNo.trimmed().isEmpty())
        oeFail(6105, {152});
    if (!batch.CodeKnown("job", JobNo, [&](TdmCustomDataAccess &d) { return d.JobExists(JobNo); }))
        oeFail(6006, {152});
    if (batch.facts_ ? !batch.facts_->WithCommission.contains(key) : !da.CommissionExists(Number, Type))
        oeFail(6105, {378});
    // An internal document posts neither a receivable nor a cash sale, so an amount on it would
    // never reach the ledger.
    if (Internal && !(subTotal_ + fedTax_ + salesTax_).isZero())
        oeFail(6453);
    // The receivable of a stock transfer credits the item's cost of sale account instead of its
    // revenue account, so the amount charged has to equal the cost.
    if (StockTrans && subTotal_ != Cost)
        oeFail(6517);
    // Bookings matter only under the setting that makes postDocument call postBookings. That
    // method passes over an amount of zero without a word, so a wage contractor's missing hourly
    // rate has to be refused here or the cost would be left out unnoticed.
    if (da.GetWageLayerFromSD()) {
        for (int i = 0; i < bookings_.Count(); ++i) {
            const TVendorInfo *vendor = batch.VendorInfo(bookings_.Item(i).VendID);
            if (!vendor)
                oeFailText(QStringLiteral("Vender from a booking not found"));
            if (vendor->Inactive)
                oeFailText(ZarnFormat(QStringLiteral("Vendor : %s from a booking is inactive."), {vendor->Company}));
            if (vendor->Contractor && vendor->WageContractor && vendor->HourlyRate <= Money())
                oeFailText(ZarnFormat(QStringLiteral("Hourly Rate for Vendor : %s from a booking is not set."),
                                      {vendor->Company}));
        }
    }
}

// ---- the batch ----------------------------------------------------------------------------

// A document's key as rows give it back, whatever padding a backend keeps.
QString TCustomOEInvBatch::DocumentKey(const QString &type, const QString &number)
{
    // The separator keeps the two parts from running together: type "A" with number "BC" and type
    // "AB" with number "C" give different keys. Trimming makes a padded column value match an
    // unpadded one.
    return type.trimmed() + QChar(0x1f) + number.trimmed();
}

TCustomOEInvBatch::TCustomOEInvBatch() = default;

// The documents are cleared while this part of the object still exists, because each one's
// destructor calls moved on its batch. Left to the base class destructor, those calls would come
// too late.
TCustomOEInvBatch::~TCustomOEInvBatch()
{
    TCustomBatchWList::Clear();
}

// Drops the documents and the answers gathered for them, so the next load asks the database again.
// Pointers handed out earlier by ItemInfo, SalesPersonInfo and VendorInfo are no longer valid
// after this.
void TCustomOEInvBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    arBatch_.reset();
    itemInfos_.clear();
    gstRates_.clear();
    salesPeople_.clear();
    vendors_.clear();
    known_.clear();
    facts_.reset();
    customers_.clear();
    termsModes_.clear();
    jobDescs_.clear();
    references_.clear();
}

namespace {

// The cached answer for `key`, asking `ask` (which fills a unique_ptr) the
// first time.
template <typename Info, typename Ask>
const Info *cachedInfo(std::map<QString, std::optional<Info>> &cache, const QString &key, Ask ask)
{
    // A code that is not found is stored too, as an empty entry, so it is asked only once. The
    // pointer returned stays good while other keys are added, because a std::map does not move its
    // elements. If the lookup throws, nothing is stored and the next call asks again.
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::unique_ptr<Info> info;
        std::optional<Info> kept;
        if (ask(info) && info)
            kept = *info;
        it = cache.emplace(key, std::move(kept)).first;
    }
    return it->second ? &*it->second : nullptr;
}

} // namespace

const TItemInfo *TCustomOEInvBatch::ItemInfo(const QString &item)
{
    if (!DataAccess())
        return nullptr;
    return cachedInfo(itemInfos_, item, [&](std::unique_ptr<TItemInfo> &i) { return DataAccess()->GetItemInfo(item, i); });
}

// Writes rate only when the code is known and leaves the caller's value alone otherwise, so the
// result must be tested before the rate is used. An unknown code is remembered as such.
bool TCustomOEInvBatch::GSTRate(const QString &code, Money &rate)
{
    if (!DataAccess())
        return false;
    auto it = gstRates_.find(code);
    if (it == gstRates_.end()) {
        Money r;
        it = gstRates_.emplace(code, DataAccess()->GetGSTRate(code, r) ? std::optional<Money>(r) : std::nullopt).first;
    }
    if (it->second)
        rate = *it->second;
    return bool(it->second);
}

const TSalesPersonInfo *TCustomOEInvBatch::SalesPersonInfo(const QString &salesMan)
{
    if (!DataAccess())
        return nullptr;
    return cachedInfo(salesPeople_, salesMan,
                      [&](std::unique_ptr<TSalesPersonInfo> &i) { return DataAccess()->GetSalesPersonInfo(salesMan, i); });
}

const TVendorInfo *TCustomOEInvBatch::VendorInfo(const QString &vendor)
{
    if (!DataAccess())
        return nullptr;
    return cachedInfo(vendors_, vendor, [&](std::unique_ptr<TVendorInfo> &i) { return DataAccess()->GetVendorInfo(vendor, i); });
}

// Keeps a yes or no for each pair of question and code, so "terms" and "job" with the same code do
// not meet. The function passed runs only on the first asking; anything it fills in besides its
// answer is not filled in again later. The answer holds until Clear, even if the database changes
// meanwhile.
bool TCustomOEInvBatch::CodeKnown(const char *what, const QString &code,
                                  const std::function<bool(TdmCustomDataAccess &)> &ask)
{
    if (!DataAccess())
        return false;
    const QString key = QLatin1String(what) + QChar(0x1f) + code;
    auto it = known_.find(key);
    if (it == known_.end())
        it = known_.emplace(key, ask(*DataAccess())).first;
    return it->second;
}

// Every document the base class creates is a TOEInvoice, which the casts in this class and in the
// comparison below rely on.
std::unique_ptr<TBatchDetLine> TCustomOEInvBatch::LineClass()
{
    return std::make_unique<TOEInvoice>(this);
}

bool TCustomOEInvBatch::CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const
{
    const auto &x = static_cast<const TOEInvoice &>(a);
    const auto &y = static_cast<const TOEInvoice &>(b);
    return x.Type > y.Type && x.Number > y.Number;
}

// The list is not used at this level. TADSOEInvBatch builds the documents first and calls this
// last, so Load runs with them in place.
void TCustomOEInvBatch::LoadDocuments(const TOEDocList &)
{
    Load();
}

// Made on first use, so a run without receivables or deposits to close takes no batch number for
// it. Period, date, user and the handlers are copied at that moment and must be set on this batch
// before then; later changes do not reach the receivables batch.
TCustomARBatch &TCustomOEInvBatch::ARBatch()
{
    if (!arBatch_) {
        arBatch_ = CreateARBatch();
        QString number;
        GetDataAccess().NextBatchNumber(number);
        arBatch_->SetBatch(number);
        arBatch_->SetPeriod(Period());
        arBatch_->SetDate(Date());
        arBatch_->SetAccountInfo(AccountInfo());
        arBatch_->OnStatus = OnStatus;
        arBatch_->OnError = OnError;
        arBatch_->OnHeading = OnHeading;
        arBatch_->OnProgress = OnProgress;
        arBatch_->SetUserName(UserName());
        arBatch_->SetDescription(QStringLiteral("Order Entry Invoice Batch"));
        arBatch_->SetPrnJrnl(true);
    }
    return *arBatch_;
}

// Reads the facts about the batch's documents in advance, runs the pass and drops them again, also
// when the pass throws. Kept longer, they would answer for documents loaded or changed since.
template <typename Each>
void TCustomOEInvBatch::withDocumentFacts(const Each &each)
{
    facts_ = ReadDocumentFacts();
    try {
        each();
    } catch (...) {
        facts_.reset();
        throw;
    }
    facts_.reset();
}

// Each document is checked quietly, so a failure removes it without a message and the rest stay to
// be posted.
void TCustomOEInvBatch::RemoveUnpostable()
{
    withDocumentFacts([&] {
        // Counting down keeps the index right after a deletion: with six documents, removing
        // number 4 leaves 0 to 3 where they were.
        for (int i = LineCount() - 1; i >= 0; --i) {
            // Forwards in effect: the verdicts do not depend on one another.
            const bool ok = Invoice(i)->VerifyInvoice(true);
            if (!ok)
                DeleteLine(i);
            // Lets the application handle its events between documents, so handlers can run in the
            // middle of this loop.
            QCoreApplication::processEvents();
        }
    });
}

// Checks what the whole batch depends on before the documents: the period must exist and be open,
// and there must be something to post. The tax and cash accounts that the postings share come
// last.
bool TCustomOEInvBatch::DoVerify()
{
    Heading(QStringLiteral("Verifying Order Entry Invoices"));
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    if (Period().trimmed().isEmpty())
        oeFail(6105, {216});
    bool closed = false;
    if (!da.GetPeriodClosed(Period(), closed))
        oeFail(6006, {216});
    if (closed)
        oeFail(6120);
    if (LineCount() == 0)
        oeFail(6226);
    withDocumentFacts([&] {
        for (int i = 0; i < LineCount(); ++i) {
            Progress(i + 1, LineCount());
            TOEInvoice &doc = *Invoice(i);
            try {
                doc.VerifyInvoice(false);
            } catch (const EZarnException &e) {
                // A refusal alone does not say which document, nor what to do
                // about it; the integrity report finds and mends most of them.
                throw EPostingVerifyFail(16070, {}, {GetDocName(doc.Type), doc.Number.trimmed(), e.message()});
            }
        }
    });
    // The first number picks the account to read, 0 for the tax account and 1 for the cash
    // account; the second is the caption a refusal names it by.
    for (const auto &[code, caption] : {std::pair{0, 256}, std::pair{1, 251}}) {
        QString acct;
        if (code == 0)
            da.GetFedTxAcct(acct);
        else
            da.GetCSHAcct(acct);
        TAccount account(AccountInfo());
        account.SetCode(acct);
        account.SetKeepCodeEntity(true);
        if (account.AcctPart().trimmed().isEmpty())
            oeFail(6105, {caption});
        da.VerifyAccount(account, caption);
    }
    return true;
}

// ---- statements ---------------------------------------------------------------------------

std::unique_ptr<TAccount> TCustomOEInvBatch::ruleAccount(const TOEInvoice &doc, const QString &code) const
{
    // Used for the accounts that come from an item. The document's cost centre always goes on the
    // code and, with multi-entity accounts, its entity too, so the amounts land where the document
    // belongs.
    auto account = std::make_unique<TAccount>(AccountInfo());
    account->SetCode(code);
    if (AccountInfo() && AccountInfo()->MultiAcct)
        account->SetEntity(doc.Entity);
    account->SetCostCentre(doc.CostCenter);
    return account;
}

// For the tax, cash and receivables accounts. Unlike ruleAccount it does not put the document's
// cost centre on the code, and it sets SetKeepCodeEntity; the document's entity is still applied
// with multi-entity accounts.
std::unique_ptr<TAccount> TCustomOEInvBatch::fixedAccount(const TOEInvoice &doc, const QString &code) const
{
    auto account = std::make_unique<TAccount>(AccountInfo());
    account->SetCode(code);
    if (AccountInfo() && AccountInfo()->MultiAcct)
        account->SetEntity(doc.Entity);
    account->SetKeepCodeEntity(true);
    return account;
}

// Adds one ledger line and takes over the account. A credit of -50, as a credit note gives,
// becomes a debit of 50, so callers pass signed amounts and the side an ordinary sale uses. The
// line returned belongs to the ledger batch; callers only add to it, such as a tax code.
TGLBatchLine *TCustomOEInvBatch::addGL(const TOEInvoice &doc, const QString &desc, std::unique_ptr<TAccount> account,
                                       Money amount, bool debit)
{
    // A negative amount goes to the other column: credit notes reverse.
    if (amount < Money()) {
        amount = -amount;
        debit = !debit;
    }
    TGLBatchLine *gl = GLBatch().AddGLLine();
    gl->SetID(doc.ID);
    gl->SetInvC(doc.Number);
    gl->SetDate(Date().date());
    gl->SetPeriod(Period());
    gl->SetSource(QStringLiteral("OE"));
    gl->SetUserName(UserName());
    gl->SetDesc(desc);
    gl->SetAccount(std::move(account));
    if (debit)
        gl->SetDebit(amount);
    else
        gl->SetCredit(amount);
    return gl;
}

// Joins entity and cost centre in the order the account layout asks for, with its mask character
// between. Entity 01, cost centre 200 and mask "-" give 01-200 when the entity comes first and
// 200-01 when it does not. Without a layout the cost centre leads and nothing stands between.
QString TCustomOEInvBatch::costCode(const TOEInvoice &doc, const QString &entity) const
{
    const TAccountInfo *info = AccountInfo();
    const QString mask = info && !info->MaskChar.isNull() ? QString(info->MaskChar) : QString();
    if (info && info->Entity1st)
        return entity + mask + doc.CostCenter;
    return doc.CostCenter + mask + entity;
}

// Builds the statements in a fixed order: the documents' own, the customers' work-in-progress, the
// receivables batch, the ledger batch, and the activity rows last. The later ones depend on the
// earlier: both batches are filled while the documents are walked, and the activity rows need the
// ledger's batch number.
void TCustomOEInvBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    Heading(QStringLiteral("Posting Order Entry Invoices"));
    // The receivables references as one block, in the documents' order, and
    // outside the posting's unit as each was taken before.
    int receivables = 0;
    // The count must follow the rule by which postReceivables takes a reference, which
    // makesReceivable repeats. With five documents of which two go on account with an amount, a
    // block of two is taken.
    for (int i = 0; i < LineCount(); ++i)
        receivables += makesReceivable(*Invoice(i)) ? 1 : 0;
    references_.clear();
    if (receivables > 0)
        for (QString &r : GetDataAccess().NextReferences(receivables))
            references_.push_back(std::move(r));
    // The deposits waiting for the cash sales, read once for the run.
    std::vector<TARDocumentKey> cashSales;
    for (int i = 0; i < LineCount(); ++i) {
        const TOEInvoice &doc = *Invoice(i);
        // The documents postDocument sends to postCashSale; internal, on-account and empty ones
        // have no deposits to look for.
        if (!doc.Internal && !doc.OnAccount && doc.SubLineCount() > 0)
            cashSales.push_back({doc.Number, doc.Type, doc.ID});
    }
    deposits_.clear();
    if (!cashSales.empty()) {
        // An empty result means the payments could not be had in one read, and they are then read
        // for one document at a time into the same map.
        if (auto read = GetDataAccess().GetUnappliedPaymentsOf(cashSales)) {
            deposits_ = std::move(*read);
        } else {
            for (const TARDocumentKey &k : cashSales)
                GetDataAccess().GetUnappliedPayments(k.InvNo, k.OEDT, k.ID, &deposits_[k]);
        }
    }
    // Kept apart from the other statements because these rows carry oeBatchMark until the number
    // is drawn further down.
    TSQLLines activity;
    // The list keeps customers in the order they first appear and the map holds each one's place
    // in it, so the updates come out in an order that repeats from run to run.
    wipMoves_.clear();
    wipAt_.clear();
    for (int i = 0; i < LineCount(); ++i)
        postDocument(lines, activity, *Invoice(i), i + 1);
    deposits_.clear();
    for (const auto &[customer, wip] : wipMoves_) {
        QString wipText;
        AddSQLFloat(wipText, wip.toDouble());
        lines.AddSQL(QStringLiteral("UPDATE CustBal SET WIP = ROUND(IFNULL(WIP,0) - %1, 2) WHERE CustID = :ID").arg(wipText),
                     {{QStringLiteral("ID"), customer}});
    }
    // An AR batch made only to close cash sales' deposits holds no
    // documents and has nothing of its own to post.
    if (arBatch_ && arBatch_->LineCount() > 0)
        arBatch_->Post(lines);
    QString glNumber;
    // A ledger number is drawn only when a posting asked for a ledger batch. Otherwise the
    // activity rows carry this batch's own number.
    if (HasGLBatch()) {
        GetDataAccess().NextBatchNumber(glNumber);
        GLBatch().SetBatch(glNumber);
        GLBatch().SetPeriod(Period());
        GLBatch().SetDate(Date());
        GLBatch().SetDescription(QStringLiteral("Order Entry Invoices"));
        GLBatch().SetPrnJrnl(true);
        GLBatch().Post(lines);
    } else {
        glNumber = Batch();
    }
    // The batch number is bound, never formatted into the statement.
    for (int i = 0; i < activity.Count(); ++i) {
        const TSQLLine &l = activity.Line(i);
        if (l.Kind() == TSQLLine::Statement) {
            db::Params p = l.Params();
            // Only a text value equal to the whole mark is replaced; numbers, dates and
            // descriptions pass through untouched.
            for (auto it = p.begin(); it != p.end(); ++it)
                if (it.value().userType() == QMetaType::QString && it.value().toString() == oeBatchMark())
                    it.value() = glNumber;
            lines.AddSQL(l.Text(), p);
        } else {
            lines.AddStatus(l.Text());
        }
    }
}

// Posts one document: the sale itself, then each line, the bookings, the commission date, the
// work-in-progress and the posted flag. An internal document skips the sale but still goes through
// its lines, where postLine leaves out the parts that do not apply to it.
void TCustomOEInvBatch::postDocument(TSQLLines &lines, TSQLLines &activity, TOEInvoice &doc, int position)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const QString docName = GetDocName(doc.Type), number = doc.Number.trimmed();
    Status(ZarnFormat(QStringLiteral("Processing %s : %s."), {docName, number}));
    Progress(position, LineCount());
    if (!doc.Internal && doc.SubLineCount() > 0) {
        if (doc.OnAccount)
            postReceivables(doc);
        else
            postCashSale(lines, doc);
    }
    for (int i = 0; i < doc.SubLineCount(); ++i)
        postLine(lines, activity, doc, *doc.Detail(i));
    if (da.GetWageLayerFromSD())
        postBookings(lines, doc);

    const QString date = Date().date().toString(Qt::ISODate);
    lines.AddStatusFmt(QStringLiteral("Updating Commission Posted Date for %s # : %s."), {docName, number});
    lines.AddSQL(QStringLiteral("UPDATE Commissn SET PostDate = :PostDate WHERE \"DocType\" = :Type AND Number = :Number"),
                 {{QStringLiteral("PostDate"), Date().date()},
                  {QStringLiteral("Type"), doc.Type},
                  {QStringLiteral("Number"), doc.Number}});

    // The amount leaving work-in-progress is the subtotal with the tax in FedTax. Documents of 110
    // and 55 for one customer end as a single update of 165, which Post writes after the last
    // document.
    const Money wip = doc.SubTotal() + doc.FedTax();
    lines.AddStatusFmt(QStringLiteral("Adjusting Work-in-Progress for Customer # : %s by : %m."), {doc.ID, oeM(wip)});
    // A customer without a balance row gets one here, in the same unit of
    // work, so the update below always finds its row.
    if (!CodeKnown("customer balance", doc.ID, [&](TdmCustomDataAccess &d) { return d.CustBalExists(doc.ID); }))
        lines.AddSQL(QStringLiteral("INSERT INTO CustBal (CustID) SELECT :ID WHERE NOT EXISTS "
                                    "(SELECT 1 FROM CustBal WHERE CustID = :ID)"),
                     {{QStringLiteral("ID"), doc.ID}}, true);
    // Summed per customer and written once after the documents (in the
    // same unit): on PostgreSQL a row changed over and over in one unit
    // costs more each time. A posted document's totals are whole cents, so
    // the sum rounds as the steps did.
    const auto [at, added] = wipAt_.try_emplace(doc.ID, wipMoves_.size());
    if (added)
        wipMoves_.push_back({doc.ID, Money()});
    wipMoves_[at->second].second += wip;

    lines.AddStatusFmt(QStringLiteral("Marking %s as complete"), {docName});
    // Only a document still unposted and complete: one posted meanwhile
    // changes no row and fails the whole unit.
    lines.AddSQL(QStringLiteral("UPDATE OE Set Posted = TRUE, ReqdDate = :ReqdDate WHERE Number = :Number AND \"Type\" = :Type "
                                "AND (Posted = FALSE OR Posted IS NULL) AND Complete = TRUE"),
                 {{QStringLiteral("ReqdDate"), Date().date()},
                  {QStringLiteral("Number"), doc.Number},
                  {QStringLiteral("Type"), doc.Type}});
    Q_UNUSED(date);
}

// Builds the receivable for a sale on account: one AR line for the document, a detail for each
// line with an amount and one for each tax code that has tax.
void TCustomOEInvBatch::postReceivables(TOEInvoice &doc)
{
    TdmCustomDataAccess &da = GetDataAccess();
    QDate due = Date().date();
    qint16 mode = 0, day = 0;
    const auto &terms = RememberedAnswer(termsModes_, doc.Terms, [&]() -> std::optional<std::pair<qint16, qint16>> {
        qint16 m = 0, d = 0;
        if (!da.GetTermsMode(doc.Terms, m, d))
            return std::nullopt;
        return std::pair{m, d};
    });
    if (terms) {
        mode = terms->first;
        day = terms->second;
        // Mode 0 adds the days to the posting date. Mode 1 takes that day of the following month,
        // held to the month's length: posted on 31 January with day 31, it falls on the last of
        // February. A day below 1 counts as 1. With another mode, or terms that are not found, the
        // posting date itself is due.
        if (mode == 0) {
            due = due.addDays(day);
        } else if (mode == 1) {
            // Starting from the first of the month makes the step land in the following month
            // whatever day the posting falls on.
            const QDate next = QDate(due.year(), due.month(), 1).addMonths(1);
            due = QDate(next.year(), next.month(), qMin<int>(qMax<int>(day, 1), next.daysInMonth()));
        }
    }
    const auto &customer = RememberedAnswer(customers_, doc.ID, [&]() -> std::optional<TCustomerInfo> {
        std::unique_ptr<TCustomerInfo> info;
        if (!da.GetCustomerInfo(doc.ID, info) || !info)
            return std::nullopt;
        return *info;
    });
    if (!customer)
        throw EZarnException(6006, {27});
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    TARBatchLine *ar = nullptr;
    for (int i = 0; i < doc.SubLineCount(); ++i) {
        const TOEDetail &line = *doc.Detail(i);
        const TItemInfo *item = ItemInfo(line.Item());
        if (!item)
            throw EZarnException(6006, {139});
        const Money amount = line.NetAmount();
        if (amount.isZero())
            continue;
        // The AR line is opened by the first line with an amount, so a document whose lines are
        // all zero takes no reference and gets no receivable. makesReceivable has to go by the
        // same test.
        if (!ar) {
            ar = ARBatch().AddARLine();
            const QString reference = nextReference();
            ar->SetID(doc.ID);
            ar->SetReference(reference);
            ar->SetInvNo(doc.Number);
            ar->SetDesc(ZarnFormat(QStringLiteral("Order Entry %s %s"), {GetDocName(doc.Type), doc.Number.trimmed()}));
            ar->SetDate(Date().date());
            // Balance and amount start out equal, since nothing has been paid on a receivable when
            // it is posted.
            const Money total = RoundTo2DP(doc.SubTotal() + doc.FedTax());
            ar->SetBal(total);
            ar->SetAmt(total);
            ar->SetType(QStringLiteral("IN"));
            ar->SetEntity(doc.Entity);
            ar->SetOEDT(doc.Type);
            ar->SetDue(due);
            ar->SetPromptPay(customer->PromptPay);
        }
        TARBatchDetLine *d = ar->AddDetLine();
        d->SetDate(Date().date());
        d->SetAmount(amount);
        d->SetDesc(ZarnFormat(QStringLiteral("Item Revenue for : %s"), {line.Item().trimmed()}));
        d->Account().Assign(*ruleAccount(doc, doc.StockTrans ? item->CosAcct : item->RevAcct));
        d->SetTaxCode(line.Taxable());
        d->SetUserName(UserName());
        d->SetSource(QStringLiteral("OE"));
        d->SetListOrder(d->ListOrder() + i + 1);
    }
    // No line had an amount, so there is no receivable to hang tax rows on.
    if (!ar)
        return;
    QString gst;
    da.GetFedTxAcct(gst);
    for (int i = 0; i < doc.TaxLines().Count(); ++i) {
        const TTaxLine &tax = *doc.TaxLines().Item(i);
        if (tax.TaxAmount().isZero())
            continue;
        TARBatchDetLine *d = ar->AddDetLine();
        d->SetDate(Date().date());
        d->SetAmount(RoundTo2DP(tax.TaxAmount()));
        d->SetDesc(ZarnFormat(QStringLiteral("GST for : %s"), {doc.Number.trimmed()}));
        auto account = std::make_unique<TAccount>(AccountInfo());
        account->SetCode(gst);
        if (multi)
            account->SetEntity(doc.Entity);
        account->SetKeepCodeEntity(true);
        d->Account().Assign(*account);
        d->SetTaxCode(tax.TaxCode());
        d->SetUserName(UserName());
        d->SetSource(QStringLiteral("OE"));
        // Numbers the tax rows behind the places of the document's lines: with three lines the
        // first tax code gets 4.
        d->SetListOrder(doc.SubLineCount() + i + 1);
    }
}

// Foretells whether postReceivables will take a reference, without posting anything. Counting one
// too many leaves a reference unused, and counting one too few is made up for by nextReference.
bool TCustomOEInvBatch::makesReceivable(const TOEInvoice &doc) const
{
    if (doc.Internal || doc.SubLineCount() == 0 || !doc.OnAccount)
        return false;
    for (int i = 0; i < doc.SubLineCount(); ++i) {
        try {
            if (!doc.Detail(i)->NetAmount().isZero())
                return true;
        } catch (const EZarnException &) {
            return true; // posting the line refuses it
        }
    }
    return false;
}

// Hands out the block taken at the start of Post in order, so references follow the documents. If
// the block is used up, or none was taken, a single one is drawn.
QString TCustomOEInvBatch::nextReference()
{
    if (references_.empty()) {
        QString reference;
        GetDataAccess().NextReference(reference);
        return reference;
    }
    QString reference = std::move(references_.front());
    references_.pop_front();
    return reference;
}

// Posts a sale that is paid at once straight to the ledger, without an invoice in receivables.
// Revenue of 100 and tax of 10 are credited; with a deposit of 30 on the order, 30 is debited to
// receivables and 80 to cash, so the two sides agree.
void TCustomOEInvBatch::postCashSale(TSQLLines &lines, TOEInvoice &doc)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const auto &job = RememberedAnswer(jobDescs_, doc.JobNo, [&]() -> std::optional<QString> {
        QString desc;
        if (!da.GetJobDesc(doc.JobNo, desc))
            return std::nullopt;
        return desc;
    });
    if (!job)
        throw EZarnException(6006, {152});
    const QString &jobDesc = *job;
    const QString desc = ZarnFormat(QStringLiteral("Cash Sales - Job No. : %s - %s"), {doc.JobNo, jobDesc});
    for (int i = 0; i < doc.SubLineCount(); ++i) {
        const TOEDetail &line = *doc.Detail(i);
        Money rate;
        // The rate itself is not used. The test refuses a line with an unknown tax code on
        // tax-exclusive documents too, where NetAmount never looks the code up.
        if (!GSTRate(line.Taxable(), rate))
            throw EZarnException(6006, {258});
        const Money amount = line.NetAmount();
        if (amount.isZero())
            continue;
        const TItemInfo *item = ItemInfo(line.Item());
        if (!item)
            throw EZarnException(6006, {139});
        addGL(doc, desc, ruleAccount(doc, item->RevAcct), amount, false)->SetTaxCode(line.Taxable());
    }
    QString gst, cash;
    da.GetFedTxAcct(gst);
    da.GetCSHAcct(cash);
    for (int i = 0; i < doc.TaxLines().Count(); ++i) {
        const TTaxLine &tax = *doc.TaxLines().Item(i);
        if (tax.TaxAmount().isZero())
            continue;
        addGL(doc, desc, fixedAccount(doc, gst), RoundTo2DP(tax.TaxAmount()), false)->SetTaxCode(tax.TaxCode());
    }
    const Money total = RoundTo2DP(doc.SubTotal() + doc.FedTax());
    // The deposits taken on the order were posted as unapplied payments:
    // the till already holds them and they stand as credits in receivables,
    // so the sale closes them and takes only the rest in cash.
    Money deposits;
    const TARDocumentKey key{doc.Number, doc.Type, doc.ID};
    // Deposits are closed only against a positive total, so a credit note leaves them alone. The
    // total is passed along with the payments, and the amount that comes back is what receivables
    // take over from cash.
    if (const auto it = deposits_.find(key); total > Money() && !key.FindsNothing() && it != deposits_.end() &&
                                             !it->second.empty())
        deposits = ARBatch().CloseUnapplied(lines, key, it->second, total);
    if (!deposits.isZero()) {
        QString ar;
        da.GetARAcct(ar);
        addGL(doc, desc, fixedAccount(doc, ar), deposits, true);
    }
    // Nothing goes to cash when the deposits cover the sale. A negative total, as on a credit
    // note, becomes a credit to cash through addGL.
    if (!(total - deposits).isZero())
        addGL(doc, desc, fixedAccount(doc, cash), total - deposits, true);
}

// Writes what one line causes: its cost of sale in the ledger, the item's issue figures and
// activity, the job cost entries and, on a credit note, the stock that comes back.
void TCustomOEInvBatch::postLine(TSQLLines &lines, TSQLLines &activity, TOEInvoice &doc, TOEDetail &line)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    const QString item = line.Item().trimmed();
    Status(ZarnFormat(QStringLiteral("Processing Detail for : %m of Item # : %s Description : %s."),
                      {oeM(line.QtyShip()), item, line.Desc()}));
    const TItemInfo *info = ItemInfo(line.Item());
    if (!info)
        throw EZarnException(6006, {139});
    const int kind = info->ItemType;

    // Cost of sale.
    const Money cost = oeRound2(oeLD(line.QtyShip()) * oeLD(line.Cost()));
    // The cost leaves the inventory account that carries the document's cost centre. When the
    // item's own account belongs elsewhere, the value is first moved there. With the item at 100,
    // the document at 200 and a cost of 50, inventory 200 receives 50 and gives it up again,
    // leaving 50 off inventory 100 and 50 on cost of sale 200.
    if (!cost.isZero() && oeCostKind(kind)) {
        TAccount inv(AccountInfo());
        inv.SetCode(info->InvAcct);
        if (multi && kind == itStockItem && inv.EntitySegment() != doc.Entity) {
            const QString d = QStringLiteral("Entity Stock Transfer for : ") + item;
            auto from = std::make_unique<TAccount>(AccountInfo());
            from->SetCode(info->InvAcct);
            from->SetKeepCodeEntity(true);
            addGL(doc, d, std::move(from), cost, false);
            auto to = std::make_unique<TAccount>(AccountInfo());
            to->SetCode(info->InvAcct);
            to->SetEntity(doc.Entity);
            addGL(doc, d, std::move(to), cost, true);
        }
        // For a stock item with multi-entity accounts the value already lies under the document's
        // entity, if it had to be moved, so this transfer starts from that entity. For other kinds
        // it starts from the account as the item holds it.
        if (inv.CstCtrSegment() != doc.CostCenter) {
            const QString d = QStringLiteral("Cost Centre Stock Transfer for : ") + item;
            auto from = std::make_unique<TAccount>(AccountInfo());
            from->SetCode(info->InvAcct);
            if (multi && kind == itStockItem)
                from->SetEntity(doc.Entity);
            addGL(doc, d, std::move(from), cost, false);
            auto to = std::make_unique<TAccount>(AccountInfo());
            to->SetCode(info->InvAcct);
            if (multi)
                to->SetEntity(doc.Entity);
            to->SetCostCentre(doc.CostCenter);
            addGL(doc, d, std::move(to), cost, true);
        }
        addGL(doc, QStringLiteral("Item Cost of Sale for : ") + item, ruleAccount(doc, info->CosAcct), cost, true);
        addGL(doc, QStringLiteral("Item Inventory for : ") + item, ruleAccount(doc, info->InvAcct), cost, false);
    }

    // Issue totals and the activity row.
    if (!doc.Internal && oeCostKind(kind)) {
        // Issue figures grow by the shipped quantity, so a credit note's negative quantity lowers
        // them. OutQty is replaced and not added to: two lines of the same item leave the second
        // one's quantity there.
        QString q;
        AddSQLFloat(q, line.QtyShip().toDouble());
        lines.AddStatusFmt(QStringLiteral("Adjusting MTD and YTD Issues for Item # : %s."), {item});
        const db::Params key{{QStringLiteral("Item"), line.Item()}, {QStringLiteral("OutDate"), Date().date()}};
        lines.AddSQL(QStringLiteral("UPDATE Item Set MTD_Issue = IFNULL(MTD_Issue, 0) + %1, YTD_Issue = IFNULL(YTD_Issue, 0) "
                                    "+ %1, OutQty = %1, OutDate = :OutDate WHERE Item = :Item")
                         .arg(q),
                     key);
        // The same change for the item's row at its location, for the same kinds for which
        // verifyLine insists on a location.
        if (da.GetMultiLoc() && (kind == itRollStock || kind == itStockItem)) {
            db::Params at = key;
            at.insert(QStringLiteral("ItemLoc"), line.ItemLoc());
            lines.AddSQL(QStringLiteral("UPDATE ItemDet Set MTD_Issue = IFNULL(MTD_Issue, 0) + %1, YTD_Issue = "
                                        "IFNULL(YTD_Issue, 0) + %1, OutQty = %1, OutDate = :OutDate WHERE Item = :Item "
                                        "AND ItemLoc = :ItemLoc")
                             .arg(q),
                         at);
        }
        activity.AddStatusFmt(QStringLiteral("Adding Activity for Item # : %s."), {item});
        // Activity records the movement of stock, so the sign is turned: 5 shipped is written as
        // -5, and a credit note's -5 as 5. The mark stands where Post will bind the batch number.
        TSQLStatement st;
        ItemActInsertSQL({line.Item(), line.ItemLoc(), QStringLiteral("I"),
                          ZarnFormat(QStringLiteral("%s %s"), {GetDocName(doc.Type), doc.Number.trimmed()}),
                          Date().date(), -line.QtyShip(), line.Cost(), UserName(), oeBatchMark(), Money(), Money()},
                         st);
        activity.AddSQL(st);
    }

    // Job costing.
    TAccount rev(AccountInfo());
    rev.SetCode(info->RevAcct);
    const QString code = costCode(doc, multi ? doc.Entity : rev.EntitySegment());
    const Money amount = oeRound2(oeLD(line.Cost()) * oeLD(line.QtyShip()));
    const QString jcDesc = ZarnFormat(QStringLiteral("%s : %s - %s"), {doc.Type, doc.Number.trimmed(), line.Desc().trimmed()});
    const bool both = !line.Cost().isZero() && !line.QtyShip().isZero();
    if (!doc.Internal && both) {
        lines.AddStatusFmt(QStringLiteral("Adding a Job Costing Income amount of : %m."), {oeM(amount)});
        TSQLStatement st;
        JCInsertSQL({doc.JobNo, code, Date().date(), jcDesc, QStringLiteral("IN"), amount}, st);
        lines.AddSQL(st);
    }
    // A line that is not labour is a job expense unless its status is Z or R. Labour counts only
    // for a vendor marked as a wage contractor, and only when wages are not taken from the
    // bookings; otherwise postBookings writes them and the same work would be charged twice.
    bool expense = false;
    if (both) {
        if (line.POStatus() != QLatin1String("Z") && line.POStatus() != QLatin1String("R") && !IsLabour(kind)) {
            expense = true;
        } else if (!da.GetWageLayerFromSD() && IsLabour(kind)) {
            const TVendorInfo *vendor = VendorInfo(line.ParentVend());
            expense = vendor && vendor->WageContractor;
        }
    }
    if (expense) {
        lines.AddStatusFmt(QStringLiteral("Adding a Job Costing Expense amount of : %m."), {oeM(amount)});
        TSQLStatement st;
        JCInsertSQL({doc.JobNo, code, Date().date(), jcDesc, QStringLiteral("EX"), amount}, st);
        lines.AddSQL(st);
    }

    // Stock coming back on a credit note.
    if (oeCreditNote(doc.Type) && IsStockItem(kind)) {
        const QDate costDate = da.GetInvValue() == 0 ? QDate::currentDate() : QDate(1899, 12, 30);
        lines.AddStatusFmt(QStringLiteral("Adding Item Cost for Item # : %s."), {item});
        TSQLStatement st;
        AddToItemCostSQL({line.Item(), line.Cost(), line.SalesCost(), costDate, -line.QtyShip(), line.ItemLoc()}, st);
        lines.AddSQL(st);
        QString back;
        AddSQLFloat(back, (-line.QtyShip()).toDouble());
        lines.AddSQL(QStringLiteral("UPDATE Item SET OnHand = ROUND(IFNULL(OnHand,0) + %1, 2) WHERE Item = :Item").arg(back),
                     {{QStringLiteral("Item"), line.Item()}});
        if (da.GetMultiLoc())
            lines.AddSQL(QStringLiteral("UPDATE ItemDet SET OnHand = ROUND(IFNULL(OnHand,0) + %1, 2) WHERE Item = :Item "
                                        "AND ItemLoc = :ItemLoc")
                             .arg(back),
                         {{QStringLiteral("Item"), line.Item()}, {QStringLiteral("ItemLoc"), line.ItemLoc()}});
    }
}

// Charges the job with the hours booked for wage contractors, at the vendor's hourly rate: 27
// hours at 35 make 945.00. DoVerify has refused unknown vendors under the same setting, so the
// ones passed over here are vendors who are not such contractors.
void TCustomOEInvBatch::postBookings(TSQLLines &lines, TOEInvoice &doc)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    // Without multi-entity accounts the default entity goes into the job cost code instead of the
    // document's.
    QString entity = doc.Entity;
    if (!multi)
        da.GetDefaultEntity(entity);
    const QString code = costCode(doc, entity);
    for (int i = 0; i < doc.Bookings().Count(); ++i) {
        const TSDBooking &b = doc.Bookings().Item(i);
        const TVendorInfo *vendor = VendorInfo(b.VendID);
        if (!vendor || !vendor->Contractor || !vendor->WageContractor)
            continue;
        const Money amount = oeRound2(oeLD(b.Hours()) * oeLD(vendor->HourlyRate));
        if (amount.isZero())
            continue;
        lines.AddStatusFmt(QStringLiteral("Adding a Job Costing Expense amount of : %m."), {oeM(amount)});
        TSQLStatement st;
        JCInsertSQL({doc.JobNo, code, Date().date(),
                     ZarnFormat(QStringLiteral("%s : %s - %s - %s "),
                                {doc.Type, doc.Number.trimmed(), b.VendID.trimmed(), vendor->Company}),
                     QStringLiteral("EX"), amount},
                    st);
        lines.AddSQL(st);
    }
}

// ---- on the database ------------------------------------------------------------------------

void ForOEDocumentBlocks(const TOEDocList &docs,
                         const std::function<void(const QString &where, const db::Params &params)> &read)
{
    // Works through the list in blocks, so the number of bound values in a statement stays
    // limited. The last block may be shorter, and an empty list calls read not at all.
    for (int first = 0; first < docs.Count(); first += OEDocumentBlock) {
        QStringList numbers, types;
        QSet<QString> seen;
        for (int i = first; i < qMin(docs.Count(), first + OEDocumentBlock); ++i) {
            const TOEDocList::TOEDoc &d = docs.Doc(i);
            if (!seen.contains(d.Number)) {
                seen.insert(d.Number);
                numbers << d.Number;
            }
            if (!types.contains(d.Type))
                types << d.Type;
        }
        db::Params p;
        // The third placeholder is left for the caller to fill with the name of its type column,
        // which differs between tables. Numbers and types are matched separately: choosing A/1 and
        // B/2 also brings back A/2 and B/1, so callers file the rows by DocumentKey.
        const QString where = QStringLiteral("IN (%1) AND %3 IN (%2)")
                                  .arg(db::boundList(numbers, QStringLiteral("n"), p),
                                       db::boundList(types, QStringLiteral("t"), p));
        read(where, p);
    }
}

namespace {

// A block's rows in the order they were stored, each after the one before:
// a result longer than its first page reads on from where it stopped
// instead of again from the start.
// The column it orders by, selected as the order needs it.
QString oeRowOrder(const char *alias = nullptr)
{
    // Begins with a comma and ends with a space, so it fits between the last column of a SELECT
    // and the word FROM. With an alias it names the column through it, as the query on OEDet
    // needs.
    return QStringLiteral(", %1%2 AS RowOrder ").arg(alias ? QLatin1String(alias) + QLatin1Char('.') : QString(),
                                                     QLatin1String(db::RecNoColumn));
}
QString oeInRecordOrder()
{
    return QStringLiteral(" ORDER BY RowOrder");
}

// Holds a row of OE until the blocks have been read; the documents can then be built in the order
// chosen, which is not the order the rows arrive in.
struct OEHeaderRow {
    QString ID, Type, Number, SalesMan, Terms, JobNo, Entity, CostCenter;
    QDate Date;
    Money SubTotal, Cost, SalesTax, FedTax, SalesCost, SalesComis;
    bool OnAccount = false, Printed = false, Closed = false, TaxIncl = false, Complete = false, Internal = false,
         StockTrans = false;
};

// The same for a row of OEDet. RecordNo is what ties the line to its issued stock.
struct OELineRow {
    QString Item, Taxable, Desc, POStatus, ParentVend;
    int ItemLoc = 0, RecordNo = 0, ListOrder = 0;
    Money QtyShip, Price, Extend, Cost, SalesCost, Rounding;
};

} // namespace

// Reads headers, bookings, issued stock and lines for a block of documents at a time, files them
// by document key and then builds the objects. Data access must be set beforehand: LineTax finds
// no rate without it, and the documents' tax lines would stay empty.
void TADSOEInvBatch::LoadDocuments(const TOEDocList &docs)
{
    Clear();
    QHash<QString, OEHeaderRow> headers;
    QHash<QString, QList<OELineRow>> lineRows;
    QHash<QString, QHash<int, QList<TIssuedStockLine>>> stock;
    QHash<QString, QList<TSDBooking>> bookings;
    ForOEDocumentBlocks(docs, [&](const QString &where, const db::Params &p) {
        db::Query oe(con_);
        oe.setSql(QStringLiteral("SELECT ID, \"Type\", Number, SalesMan, \"Date\", SubTotal, Cost, SalesTax, FedTax, "
                                 "OnAccount, Printed, Closed, Terms, JobNo, Entity, TaxIncl, SalesCost, SalesComis, Complete, "
                                 "Internal, StockTrans, CostCenter") + oeRowOrder() + QStringLiteral("FROM OE WHERE Number ") +
                  where.arg(QStringLiteral("\"Type\"")) + oeInRecordOrder());
        oeBind(oe, p);
        oe.open();
        for (; !oe.eof(); oe.next()) {
            const auto f = [&oe](const char *name) -> db::Field & { return oe[QLatin1String(name)]; };
            OEHeaderRow h;
            h.ID = f("ID").asString();
            h.Type = f("Type").asString();
            h.Number = f("Number").asString();
            h.SalesMan = f("SalesMan").asString();
            h.Date = f("Date").asDate();
            h.SubTotal = f("SubTotal").asMoney();
            h.Cost = f("Cost").asMoney();
            h.SalesTax = f("SalesTax").asMoney();
            h.FedTax = f("FedTax").asMoney();
            h.OnAccount = f("OnAccount").asBoolean();
            h.Printed = f("Printed").asBoolean();
            h.Closed = f("Closed").asBoolean();
            h.Terms = f("Terms").asString();
            h.JobNo = f("JobNo").asString();
            h.Entity = f("Entity").asString();
            h.TaxIncl = f("TaxIncl").asBoolean();
            h.SalesCost = f("SalesCost").asMoney();
            h.SalesComis = f("SalesComis").asMoney();
            h.Complete = f("Complete").asBoolean();
            h.Internal = f("Internal").asBoolean();
            h.StockTrans = f("StockTrans").asBoolean();
            h.CostCenter = f("CostCenter").asString();
            headers.insert(TCustomOEInvBatch::DocumentKey(h.Type, h.Number), h);
        }
        oe.close();

        db::Query b(con_);
        b.setSql(QStringLiteral("SELECT OEInv, OEDT, VendID, BegDate, EndDate, StartTime, FinishTime") + oeRowOrder() +
                 QStringLiteral("FROM Booking WHERE OEInv ") +
                 where.arg(QStringLiteral("OEDT")) + oeInRecordOrder());
        oeBind(b, p);
        b.open();
        for (; !b.eof(); b.next()) {
            TSDBooking booking;
            booking.VendID = b[QStringLiteral("VendID")].asString();
            booking.BegDate = b[QStringLiteral("BegDate")].asDate();
            booking.EndDate = b[QStringLiteral("EndDate")].asDate();
            booking.StartTime = b[QStringLiteral("StartTime")].asInteger();
            booking.FinishTime = b[QStringLiteral("FinishTime")].asInteger();
            bookings[TCustomOEInvBatch::DocumentKey(b[QStringLiteral("OEDT")].asString(), b[QStringLiteral("OEInv")].asString())].append(booking);
        }
        b.close();

        // Each document's issued stock, handed to its lines below.
        db::Query issued(con_);
        issued.setSql(QStringLiteral("SELECT Number, \"Type\", RecordNo, Item, Qty, UnitCost, UnitBuff, \"Date\", ItemLoc") +
                      oeRowOrder() + QStringLiteral("FROM IssuedStock WHERE Number ") +
                      where.arg(QStringLiteral("\"Type\"")) + oeInRecordOrder());
        oeBind(issued, p);
        issued.open();
        for (; !issued.eof(); issued.next()) {
            TIssuedStockLine s;
            s.Item = issued[QStringLiteral("Item")].asString();
            s.Qty = issued[QStringLiteral("Qty")].asMoney();
            s.UnitCost = issued[QStringLiteral("UnitCost")].asMoney();
            s.UnitBuff = issued[QStringLiteral("UnitBuff")].asMoney();
            s.Date = issued[QStringLiteral("Date")].asDate();
            s.ItemLoc = issued[QStringLiteral("ItemLoc")].asInteger();
            // Filed by document and then by the record number of the line, so each line can pick
            // up just its own issues below.
            stock[TCustomOEInvBatch::DocumentKey(issued[QStringLiteral("Type")].asString(), issued[QStringLiteral("Number")].asString())]
                 [issued[QStringLiteral("RecordNo")].asInteger()]
                     .append(s);
        }
        issued.close();

        db::Query lines(con_);
        // Lines come in their list order, and lines sharing a position in the order they were
        // stored.
        lines.setSql(QStringLiteral("SELECT D.Number, D.\"Type\", D.Item, D.ItemLoc, D.QtyShip, D.Price, D.Extend, D.Cost, "
                                    "D.SalesCost, D.Taxable, D.RecordNo, D.ParentVend, D.[Desc], D.POStatus, D.Rounding, "
                                    "D.ListOrder") +
                     oeRowOrder("D") + QStringLiteral("FROM OEDet D WHERE D.Number ") + where.arg(QStringLiteral("D.\"Type\"")) +
                     QStringLiteral(" ORDER BY ListOrder, RowOrder"));
        oeBind(lines, p);
        lines.open();
        for (; !lines.eof(); lines.next()) {
            const auto d = [&lines](const char *name) -> db::Field & { return lines[QLatin1String(name)]; };
            OELineRow l;
            l.Item = d("Item").asString();
            l.ItemLoc = d("ItemLoc").asInteger();
            l.QtyShip = d("QtyShip").asMoney();
            l.Price = d("Price").asMoney();
            l.Extend = d("Extend").asMoney();
            l.Cost = d("Cost").asMoney();
            l.SalesCost = d("SalesCost").asMoney();
            l.Taxable = d("Taxable").asString();
            l.RecordNo = d("RecordNo").asInteger();
            l.Desc = d("Desc").asString();
            l.POStatus = d("POStatus").asString();
            l.Rounding = d("Rounding").asMoney();
            l.ListOrder = d("ListOrder").asInteger();
            l.ParentVend = d("ParentVend").asString();
            lineRows[TCustomOEInvBatch::DocumentKey(d("Type").asString(), d("Number").asString())].append(l);
        }
        lines.close();
    });

    // In the order chosen, as each document was read before.
    for (int i = 0; i < docs.Count(); ++i) {
        const QString key = TCustomOEInvBatch::DocumentKey(docs.Doc(i).Type, docs.Doc(i).Number);
        const auto found = headers.constFind(key);
        // A chosen document that is no longer on file is left out without an error.
        if (found == headers.constEnd())
            continue;
        const OEHeaderRow &h = *found;
        TOEInvoice *doc = AddInvoice();
        doc->ID = h.ID;
        doc->Type = h.Type;
        doc->Number = h.Number;
        doc->SalesMan = h.SalesMan;
        doc->Date = h.Date;
        // The totals go in through their setters, which carry them into the batch's running total;
        // the plain fields around them have no such effect.
        doc->SetSubTotal(h.SubTotal);
        doc->Cost = h.Cost;
        doc->SetSalesTax(h.SalesTax);
        doc->SetFedTax(h.FedTax);
        doc->OnAccount = h.OnAccount;
        doc->Printed = h.Printed;
        doc->Closed = h.Closed;
        doc->Terms = h.Terms;
        doc->JobNo = h.JobNo;
        doc->Entity = h.Entity;
        // Must be set before the lines are added, because the line setters work out tax by it.
        doc->TaxIncl = h.TaxIncl;
        doc->SalesCost = h.SalesCost;
        doc->SalesComis = h.SalesComis;
        doc->Complete = h.Complete;
        doc->Internal = h.Internal;
        doc->StockTrans = h.StockTrans;
        doc->CostCenter = h.CostCenter;
        for (const TSDBooking &b : std::as_const(bookings[key]))
            doc->AddBooking() = b;
        const QHash<int, QList<TIssuedStockLine>> &issuedOf = stock[key];
        for (const OELineRow &l : std::as_const(lineRows[key])) {
            TOEDetail *line = doc->AddDetail();
            line->SetItem(l.Item);
            line->SetItemLoc(l.ItemLoc);
            line->SetQtyShip(l.QtyShip);
            line->SetPrice(l.Price);
            line->SetExtend(l.Extend);
            line->SetCost(l.Cost);
            line->SetSalesCost(l.SalesCost);
            // The line's tax enters the document here, as quantity and price are already set and a
            // line without a tax code bears none. SetRounding below then takes it out and puts it
            // back at the final value.
            line->SetTaxable(l.Taxable);
            line->SetRecordNo(l.RecordNo);
            line->SetDesc(l.Desc);
            line->SetPOStatus(l.POStatus);
            line->SetRounding(l.Rounding);
            line->SetListOrder(l.ListOrder);
            line->SetParentVend(l.ParentVend);
            // The line's record number is set by now, and it is the key to its issued stock. A
            // line without any gets an empty list.
            for (const TIssuedStockLine &s : issuedOf.value(line->RecordNo())) {
                TIssuedStockLine &kept = line->AddIssuedStock();
                // Copying the stored row over the new entry would wipe out its owner, so the
                // pointer is kept aside and restored afterwards.
                TOEDetail *owner = kept.Line;
                kept = s;
                kept.Line = owner;
            }
        }
    }
    TCustomOEInvBatch::LoadDocuments(docs);
}

// Answers for the whole batch which documents are on file and which have a commission row, with
// two queries a block in place of two a document. verifyInvoice refuses a document whose key is
// missing from either set.
std::optional<TCustomOEInvBatch::TDocumentFacts> TADSOEInvBatch::ReadDocumentFacts()
{
    TDocumentFacts facts;
    TOEDocList docs;
    for (int i = 0; i < LineCount(); ++i)
        docs.Add(Invoice(i)->Type, Invoice(i)->Number);
    ForOEDocumentBlocks(docs, [&](const QString &where, const db::Params &p) {
        db::Query oe(con_);
        oe.setSql(QStringLiteral("SELECT Number, \"Type\"") + oeRowOrder() + QStringLiteral("FROM OE WHERE Number ") +
                  where.arg(QStringLiteral("\"Type\"")) + oeInRecordOrder());
        oeBind(oe, p);
        oe.open();
        for (; !oe.eof(); oe.next())
            facts.OnFile.insert(DocumentKey(oe[QStringLiteral("Type")].asString(), oe[QStringLiteral("Number")].asString()));
        oe.close();
        db::Query commission(con_);
        commission.setSql(QStringLiteral("SELECT Number, DocType") + oeRowOrder() + QStringLiteral("FROM Commissn WHERE Number ") +
                          where.arg(QStringLiteral("DocType")) + oeInRecordOrder());
        oeBind(commission, p);
        commission.open();
        for (; !commission.eof(); commission.next())
            facts.WithCommission.insert(DocumentKey(commission[QStringLiteral("DocType")].asString(),
                                                    commission[QStringLiteral("Number")].asString()));
        commission.close();
    });
    return facts;
}

// The ledger batch works on this batch's connection and data access, so it sees the same data as
// the rest of the posting. Ownership passes to the caller.
std::unique_ptr<TCustomGLBatch> TADSOEInvBatch::CreateGLBatch()
{
    auto gl = std::make_unique<TADSGLBatch>();
    gl->SetConnection(con_);
    gl->SetDataAccess(DataAccess());
    gl->SetAccountInfo(AccountInfo());
    gl->SetUserName(UserName());
    return gl;
}

// Only connection and data access are set here; ARBatch adds the number, period, date, user and
// handlers after creating it.
std::unique_ptr<TCustomARBatch> TADSOEInvBatch::CreateARBatch()
{
    auto ar = std::make_unique<TADSARBatch>();
    ar->SetConnection(con_);
    ar->SetDataAccess(DataAccess());
    return ar;
}

} // namespace zarn::posting
