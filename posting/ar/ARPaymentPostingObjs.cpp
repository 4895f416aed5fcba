/*
 * Checks a batch of customer payments and turns it into SQL statements and general ledger lines. A
 * batch holds payments, and a payment holds the allocations that spread its amount over documents.
 * DoVerify reads invoices, earlier payments and prompt-payment references in bulk, then has each
 * payment check itself and its allocations. Post walks the same tree, adding statements to the
 * list it is given and collecting sums per entity and account, which become ledger lines once all
 * payments have been seen. It reuses the bulk reads of DoVerify if the paid references are still
 * the same, and reads them again otherwise. Load fills the tree from Payments and PayDet.
 */
#include "zarn/posting/ARPaymentPostingObjs.h"

#include "ARPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/ARBuckets.h"
#include "zarn/posting/RunMemo.h"
#include "zarn/posting/SQLHelpers.h"

#include <QHash>
#include <vector>

namespace zarn::posting {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace arpost;

namespace {

const QString kAcceptedTypes = QStringLiteral("ERCAFTD");

// True when the type occurs in the group, so "A" and "C" both match "AC". The test for empty is
// needed because contains() finds an empty string in every group.
bool isType(const QString &type, const char *group)
{
    return !type.isEmpty() && QLatin1String(group).contains(type);
}

} // namespace

// ---- allocations ---------------------------------------------------------------------

TPaymentDetail::TPaymentDetail(TARPaymentLine *payment) : TBatchDetSubLine(payment) {}

// The cast holds because the constructor takes nothing but a TARPaymentLine as the owner.
TARPaymentLine *TPaymentDetail::payment() const
{
    return static_cast<TARPaymentLine *>(Line());
}

// Checks one allocation in two stages: its own values first, then the document it names. That
// document is one of three kinds: an invoice marked as posted, one still in order entry, or one of
// type "P" found in receivables without the posted mark. Each kind has its own source for the
// limit that the payments may not exceed.
void TPaymentDetail::Verify()
{
    TARPaymentLine *p = payment();
    if (!p || !p->Batch())
        return;
    TCustomBatch &batch = *p->Batch();
    TCustomARPaymentBatch &payments = static_cast<TCustomARPaymentBatch &>(batch);
    TdmCustomDataAccess &da = batch.GetDataAccess();
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    if (batch.OnStatus)
        batch.OnStatus(FormatZarnMessage(10026, {ZarnFormat(QStringLiteral("%m"), {M(pdToday_)})}));
    // Zero and negative amounts are refused with different messages, so the later comparisons with
    // a balance can count on a positive amount.
    if (pdToday_.isZero())
        Fail(6105, {6});
    if (pdToday_ < Money())
        Fail(6254);
    // Needed even when no invoice is named, since postDetail writes it as the reference of the
    // receivables and banking rows.
    if (arRef_.trimmed().isEmpty())
        Fail(6105, {274});
    if (discount_ < Money())
        Fail(6257);

    // A blank invoice number means an unapplied payment. It may carry no discount, no document
    // type and no posted mark, and it returns before any document is looked up.
    if (invNo_.trimmed().isEmpty()) {
        // As the entry refuses it: a discount with no document would post a
        // "CR" row against the unapplied payment itself.
        if (!discount_.isZero())
            Fail(6273);
        if (!oedt_.trimmed().isEmpty())
            Fail(6478);
        if (fromPosted_)
            Fail(6479);
        return;
    }
    QString arPeriod;
    da.GetARPeriod(arPeriod);
    Money paid, discounts;
    // Allocations marked as posted are accepted only in the active receivables period. The "P"
    // branch at the end takes just the opposite case, so the mark and the period have to agree.
    if (fromPosted_) {
        if (arPeriod != batch.Period())
            FailText(QStringLiteral("Batch period is not the active Period."));
        TARInfo info;
        if (!payments.PaidInvoice(p->ID(), invNo_, arRef_, info))
            Fail(6260);
        // The prompt-payment total counts only if the payment is dated on or before the due date.
        // MayHavePromptPay comes last so that the total is not read for an invoice known to have
        // no such lines.
        const bool promptPay = info.Due.isValid() && p->Date() <= info.Due && payments.MayHavePromptPay(arRef_);
        const Money pp = promptPay ? da.GetPromptPayTotal(arRef_) : Money();
        // The amount, the discount and the prompt-payment discount must fit in the balance
        // together. With a balance of 100 and a prompt-payment total of 5, paying 95 passes (95 +
        // 0 + 5), while 96 makes 101 and is refused.
        if (info.Bal < pdToday_ + discount_ + pp)
            Fail(6256);
        if (multi && info.Entity != p->Entity())
            Fail(6059, {26});
        // The test above looks at this allocation alone. This one takes the payments summed for
        // the invoice, so allocations that fit one by one can still be refused for their sum.
        payments.InvoicePayments(p->ID(), invNo_, oedt_, paid, discounts);
        if (info.Bal < paid + discounts + pp)
            throw EPostingVerifyFail(6258, {}, {invNo_.trimmed()});
    } else if (oedt_ != QLatin1String("P")) {
        // Any other document type is looked up in order entry, where it must exist and not be
        // posted yet. There is no receivables balance at this stage, so the document's own total
        // is the limit.
        std::unique_ptr<TOEInfo> oe;
        if (!da.GetOEInfo(oedt_, invNo_, oe))
            Fail(6006, {26});
        if (oe->Posted)
            FailText(QStringLiteral("Invoice has been posted."));
        if (multi && oe->Entity != p->Entity())
            Fail(6059, {26});
        payments.InvoicePayments(p->ID(), invNo_, oedt_, paid, discounts);
        if (oe->Total() < paid + discounts)
            throw EPostingVerifyFail(6258, {}, {invNo_.trimmed()});
    } else {
        // The document is looked up by customer and invoice number, with an empty reference,
        // because the allocation is not tied to a posted row.
        std::unique_ptr<TARInfo> info;
        if (!da.GetARInfo(p->ID(), invNo_, QString(), arInvoices | arLateCharges, info))
            FailText(QStringLiteral("Unable to locate the Document in Accounts Receivable."));
        // In the active period a receivables document has to be paid through the posted branch,
        // which lowers its balance. Reaching this point in that period means the mark is absent.
        if (arPeriod == batch.Period())
            FailText(QStringLiteral("Payment not marked as a PA."));
        if (multi && info->Entity != p->Entity())
            Fail(6059, {26});
        payments.InvoicePayments(p->ID(), invNo_, oedt_, paid, discounts);
        if (info->Bal < paid + discounts)
            throw EPostingVerifyFail(6258, {}, {invNo_.trimmed()});
    }
}

// ---- payments ------------------------------------------------------------------------

TARPaymentLine::TARPaymentLine(TCustomARPaymentBatch *batch) : TBatchDetLineWList(batch) {}

// Clearing here also takes the payment's amount back out of the batch, so the batch has to be
// alive still when its lines are destroyed.
TARPaymentLine::~TARPaymentLine()
{
    ClearSubLines();
}

TCustomARPaymentBatch *TARPaymentLine::payBatch() const
{
    return static_cast<TCustomARPaymentBatch *>(Batch());
}

// The batch is told only the difference: going from 100 to 80 passes on -20. The old amount must
// therefore be read before it is overwritten.
void TARPaymentLine::SetAmount(Money v)
{
    if (TCustomARPaymentBatch *b = payBatch())
        b->amountMoved(v - amount_);
    amount_ = v;
    Changed();
}

// Looks up the description of the type and hands both to the other SetType. Without a batch or
// data access the description stays empty. Callers that already have the description use the
// two-argument form and save the read.
void TARPaymentLine::SetType(const QString &v)
{
    QString desc;
    if (Batch() && Batch()->DataAccess())
        Batch()->DataAccess()->GetPayOpsDesc(v, desc);
    SetType(v, desc);
}

void TARPaymentLine::SetType(const QString &v, const QString &desc)
{
    type_ = v;
    typeDesc_ = desc;
    Changed();
}

// The operands are swapped: the answer is true when b has the lower ListOrder. For a = 2 and b = 1
// it is true, and for equal orders it is false.
bool TARPaymentLine::CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const
{
    return static_cast<const TPaymentDetail &>(b).ListOrder() < static_cast<const TPaymentDetail &>(a).ListOrder();
}

std::unique_ptr<TBatchDetSubLine> TARPaymentLine::SubLineClass()
{
    return std::make_unique<TPaymentDetail>(this);
}

// Empties the payment as well as its allocations, leaving the line as if newly made.
void TARPaymentLine::ClearSubLines()
{
    TBatchDetLineWList::ClearSubLines();
    // Must come before amount_ is zeroed, or the batch would keep counting a payment that is gone.
    // A second call, such as the one from the destructor, gives back zero.
    if (TCustomARPaymentBatch *b = payBatch())
        b->amountMoved(-amount_);
    name_ = 0;
    date_ = {};
    listOrder_ = 0;
    amount_ = Money();
    hold_ = false;
    for (QString *s : {&expyDate_, &id_, &custAcct_, &branch_, &bank_, &acc_, &accName_, &reference_, &entity_,
                       &check_, &type_, &typeDesc_})
        s->clear();
}

// Checks the payment's own fields before its allocations, so that a missing customer or date is
// reported ahead of anything about the documents paid. The first failure ends the check.
void TARPaymentLine::Verify()
{
    TBatchDetLine::Verify();
    TCustomBatch &batch = *Batch();
    TdmCustomDataAccess &da = batch.GetDataAccess();
    if (batch.OnStatus)
        batch.OnStatus(FormatZarnMessage(
            10025, {typeDesc_, id_.trimmed(), ZarnFormat(QStringLiteral("%m"), {M(amount_)})}));
    if (id_.trimmed().isEmpty())
        Fail(6105, {27});
    // Answers kept for the whole batch, by customer. Many payments from one customer then share a
    // read, and cashAccount uses the same customer answers when the ledger lines are built.
    TCustomARPaymentBatch::Asked &asked = payBatch()->asked_;
    const std::optional<TCustomerInfo> &customer = RememberedAnswer(asked.customers, id_, [&] {
        std::unique_ptr<TCustomerInfo> read;
        return da.GetCustomerInfo(id_, read) ? std::optional<TCustomerInfo>(*read) : std::nullopt;
    });
    // Fail has to leave the method here, as customer is dereferenced right after.
    if (!customer)
        Fail(6006, {27});
    if (customer->Inactive)
        Fail(6545);
    if (!RememberedAnswer(asked.balances, id_, [&] { return da.CustBalExists(id_); }))
        Fail(6006, {271});
    if (reference_.trimmed().isEmpty())
        Fail(6105, {230});
    if (!date_.isValid())
        Fail(6105, {4});
    if (!da.IsDateInPeriod(batch.Period(), date_))
        Fail(6123);
    if (amount_.isZero())
        Fail(6105, {6});
    if (amount_ < Money())
        Fail(6254);
    if (type_.trimmed().isEmpty())
        Fail(6105, {273});
    // The length is tested too because contains() looks for a substring: "ER" occurs in the
    // accepted list but is not one type.
    if (type_.size() != 1 || !kAcceptedTypes.contains(type_))
        Fail(6201, {273});
    if (AccountInfo() && AccountInfo()->MultiAcct) {
        if (entity_.trimmed().isEmpty())
            Fail(6105, {90});
        if (!da.EntityExists(entity_))
            Fail(6006, {90});
    }
    // A customer's own cash account is checked under the same two conditions by which cashAccount
    // will choose it: the system allows such accounts and the customer is marked to use one. A
    // payment that goes to the common cash account skips this block.
    if (da.GetAllowCustCashAccts() && customer->UseDiffCashAcct) {
        if (customer->CashAcct.trimmed().isEmpty())
            Fail(6105, {529});
        QString code;
        if (!da.GetBankCashAccount(customer->CashAcct, code))
            Fail(6201, {529});
        TAccount account(AccountInfo());
        account.SetCode(code);
        if (account.AcctPart().trimmed().isEmpty())
            Fail(6105, {529});
        // The account must exist and must not be a header; each case has its own message.
        bool header = false;
        if (!da.AccountExists(account.GetFullCode(), header))
            Fail(6006, {529});
        if (header)
            Fail(6062, {529});
        da.VerifyAccount(account, 529);
        da.CheckControlAccounts(account, 529, {caCSHAcct}, *AccountInfo());
    }
    // Only the amounts paid are summed. A discount comes on top: a payment of 100 matches
    // allocations of 60 and 40 even if one of them also gives a discount of 5.
    Money sum;
    for (int i = 0; i < SubLineCount(); ++i) {
        Detail(i)->Verify();
        sum += Detail(i)->PDToday();
    }
    // A payment with no allocations is refused here too, since the sum is then zero and the amount
    // was found to be above zero earlier.
    if (sum != amount_)
        Fail(6217, {243, 244});
}

// ---- entity totals ---------------------------------------------------------------------

TAREntityTotal::TAccountTotal::TAccountTotal(TAREntityTotal *owner, const TAccountInfo *info, const QString &account)
    : owner_(owner), account_(info)
{
    account_.SetCode(account);
}

// Keeps the entity's discount total in step by adding the difference: changing a discount from 5
// to 8 adds 3. The total must be moved before the old value is overwritten.
void TAREntityTotal::TAccountTotal::SetDiscount(Money v)
{
    owner_->discountTotal_ += v - discount_;
    discount_ = v;
}

// Looks for the account by account part and cost centre, and adds it if absent. The entity is not
// compared, as each object already stands for a single entity. The code is parsed through a probe
// so that both sides are compared in the same form.
TAREntityTotal::TAccountTotal *TAREntityTotal::FindOrAddAccount(const QString &account)
{
    const TAccountInfo *info = static_cast<TAREntityList *>(Owner())->AccountInfo();
    TAccount probe(info);
    probe.SetCode(account);
    for (const auto &t : accounts_)
        if (t->Account().AcctPart() == probe.AcctPart() && t->Account().CostCentre() == probe.CostCentre())
            return t.get();
    // Held by unique_ptr, so a pointer returned earlier stays valid when the vector grows.
    accounts_.push_back(std::make_unique<TAccountTotal>(this, info, account));
    return accounts_.back().get();
}

// ---- the batch ---------------------------------------------------------------------------

TCustomARPaymentBatch::TCustomARPaymentBatch()
{
    SetBatchType(QStringLiteral("PA"));
}

TCustomARPaymentBatch::~TCustomARPaymentBatch()
{
    // The lines are cleared here and not left to the base destructor, because each payment calls
    // back into this class from its own destructor to give back its amount.
    TCustomBatchWList::Clear();
}

// Built on first use with the account layout of that moment. Post and Clear drop it, so the next
// use starts from empty sums.
TAREntityList &TCustomARPaymentBatch::EntityTotals()
{
    if (!entityTotals_)
        entityTotals_ = std::make_unique<TAREntityList>(AccountInfo());
    return *entityTotals_;
}

void TCustomARPaymentBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    entityTotals_.reset();
    // Marks the bulk reads as no longer usable: with no verified list to compare with, Post reads
    // again.
    verifiedReferences_.reset();
    SetBatchType(QStringLiteral("PA"));
}

// Swapped like the allocation comparison: true when b has the lower ListOrder.
bool TCustomARPaymentBatch::CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const
{
    return static_cast<const TARPaymentLine &>(b).ListOrder() < static_cast<const TARPaymentLine &>(a).ListOrder();
}

std::unique_ptr<TBatchDetLine> TCustomARPaymentBatch::LineClass()
{
    return std::make_unique<TARPaymentLine>(this);
}

// Lists the references of the allocations marked as posted, each once, in the order they first
// occur: A, B, A gives A, B. The order matters because Post compares this list with the verified
// one as a whole. The set is there only to make the test for repeats quick.
QStringList TCustomARPaymentBatch::paidReferences() const
{
    QStringList paid;
    QSet<QString> seen;
    for (int i = 0; i < LineCount(); ++i)
        for (int d = 0; d < Payment(i)->SubLineCount(); ++d) {
            const TPaymentDetail &detail = *Payment(i)->Detail(d);
            if (detail.FromPosted() && !seen.contains(detail.ARRef())) {
                seen.insert(detail.ARRef());
                paid << detail.ARRef();
            }
        }
    return paid;
}

void TCustomARPaymentBatch::readPromptPayReferences(const QStringList &references)
{
    // Which invoices paid hold prompt-payment lines, read at once: most hold
    // none, and a read per allocation would find nothing thousands of times.
    withPromptPay_ = GetDataAccess().PromptPayReferences(references);
}

void TCustomARPaymentBatch::readPaidInvoices(const QStringList &references)
{
    // Read at once, not per allocation: verifying and building the
    // statements each look up every paid invoice. Nothing here decides a
    // write on its own: each balance it lowers is lowered by a guarded update.
    paidInvoices_.reset();
    // If the bulk read gives no answer, paidInvoices_ stays unset and PaidInvoice falls back to
    // reading invoices singly.
    std::optional<std::vector<TARRow>> rows = GetDataAccess().ARInvoicesOf(references);
    if (!rows)
        return;
    PaidInvoices &paid = paidInvoices_.emplace();
    // Keeps what was asked for as well as what came back. A reference that was asked for but has
    // no row is then known to be missing, without another read.
    paid.asked = QSet<QString>(references.cbegin(), references.cend());
    // The first row of a key, as a look-up of one row would take.
    for (TARRow &row : *rows)
        paid.rows.emplace(std::make_tuple(row.ID, row.Info.InvNo, row.Info.Reference), std::move(row.Info));
}

void TCustomARPaymentBatch::readInvoicePayments()
{
    // Read at once, not per allocation: verifying asks it of every invoice
    // paid. It only refuses a run; the writes are guarded on their own.
    QStringList invNos;
    // Blank numbers are left out, but the others are kept untrimmed, because InvoicePayments looks
    // them up by the very text the allocation holds.
    QSet<QString> seen;
    for (int i = 0; i < LineCount(); ++i)
        for (int d = 0; d < Payment(i)->SubLineCount(); ++d) {
            const QString &invNo = Payment(i)->Detail(d)->InvNo();
            if (!invNo.trimmed().isEmpty() && !seen.contains(invNo)) {
                seen.insert(invNo);
                invNos << invNo;
            }
        }
    paidSoFar_.reset();
    std::optional<std::vector<TInvoicePaid>> sums = GetDataAccess().InvoicePaymentsOf(invNos);
    if (!sums)
        return;
    PaidSoFar &paid = paidSoFar_.emplace();
    paid.asked = std::move(seen);
    // One customer and invoice can have several sums, told apart by document type; InvoicePayments
    // adds up those that apply.
    for (TInvoicePaid &sum : *sums)
        paid.sums[{sum.ID, sum.InvNo}].push_back(std::move(sum));
}

// Gives the amounts already paid and discounted on an invoice, from the bulk sums if they cover
// the question and by a single read otherwise. The two output values are overwritten, not added
// to.
void TCustomARPaymentBatch::InvoicePayments(const QString &id, const QString &invNo, const QString &oedt, Money &paid,
                                            Money &discount)
{
    // A document type of blanks is asked as an empty one; that one alone.
    const bool covered = paidSoFar_ && paidSoFar_->asked.contains(invNo) && (oedt.isEmpty() || !oedt.trimmed().isEmpty());
    if (!covered) {
        GetDataAccess().GetInvoicePayments(id, invNo, oedt, paid, discount);
        return;
    }
    paid = Money();
    discount = Money();
    const auto found = paidSoFar_->sums.find({id, invNo});
    // The invoice was asked for and nothing came back, so both sums stay zero.
    if (found == paidSoFar_->sums.end())
        return;
    // Without a document type every type counts, as the single read sums.
    for (const TInvoicePaid &sum : found->second)
        if (oedt.isEmpty() || (sum.HasOEDT && sum.OEDT == oedt.trimmed())) {
            // With sums of 60 for type "P" and 40 with no type, an empty type gives 100 and "P"
            // gives 60. A sum without a type counts only when no type is asked for.
            paid += sum.Paid;
            discount += sum.Discount;
        }
}

// Finds the receivables row behind an allocation, from the bulk read where possible. Returns false
// when there is no such row and then leaves info as it was. The balance returned is the one read,
// not lowered by allocations already handled in this run.
bool TCustomARPaymentBatch::PaidInvoice(const QString &id, const QString &invNo, const QString &arRef, TARInfo &info)
{
    // A blank reference or a blank customer and invoice is looked up
    // another way (GetARInfo); those are asked alone.
    const bool covered = paidInvoices_ && !arRef.trimmed().isEmpty() && !(id.isEmpty() && invNo.isEmpty()) &&
                         paidInvoices_->asked.contains(arRef);
    if (!covered) {
        std::unique_ptr<TARInfo> read;
        if (!GetDataAccess().GetARInfo(id, invNo, arRef, arInvoices | arLateCharges, read))
            return false;
        info = *read;
        return true;
    }
    // The three texts must match exactly, untrimmed. Since the reference was part of the bulk
    // read, not finding it here is the final answer.
    const auto found = paidInvoices_->rows.find(std::make_tuple(id, invNo, arRef));
    if (found == paidInvoices_->rows.end())
        return false;
    info = found->second;
    return true;
}

// False means known to have none; true means only that it may have some. If the list could not be
// read, every reference gets true, and the callers do the exact read.
bool TCustomARPaymentBatch::MayHavePromptPay(const QString &arRef) const
{
    return !withPromptPay_ || withPromptPay_->contains(arRef);
}

bool TCustomARPaymentBatch::UserMayPostUnprinted()
{
    return GetDataAccess().CheckRights(UserName(), 32);
}

bool TCustomARPaymentBatch::DoVerify()
{
    // Dropped at the start and set at the very end, so a verification that fails partway leaves
    // nothing for Post to rely on.
    verifiedReferences_.reset();
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Accounts Receivable Payment Batch"));
    // The user's right is looked up only if PrnJrnl() is false.
    if (!PrnJrnl() && !UserMayPostUnprinted())
        Fail(6145, {215});
    if (LineCount() == 0)
        Fail(6226);
    // Customer and balance answers from an earlier run are dropped, so changes made since then are
    // seen.
    asked_ = {};
    // The bulk reads have to come before the loop over the payments, whose allocations take their
    // answers from them.
    const QStringList references = paidReferences();
    readPromptPayReferences(references);
    readPaidInvoices(references);
    readInvoicePayments();
    if (Loaded()) {
        Money stored;
        // Gone since it was loaded: another program has posted or removed it.
        if (!da.GetBatchTotal(Batch(), stored))
            throw EPostingVerifyFail(16030, {}, {Batch().trimmed()});
        // The batch in memory must still add up to the stored total. If 500 is stored and the
        // lines here make 480, one of them has changed since loading and the run is refused.
        if (stored != Total())
            throw EPostingVerifyFail(6153, {}, {Batch().trimmed()});
    }
    VerifyBatchPeriod(*this);
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        Payment(i)->Verify();
    }
    Status(QStringLiteral("Checking System Accounts..."));
    using Getter = void (TdmCustomDataAccess::*)(QString &);
    // The system accounts that the ledger lines may be written to, each with the caption number
    // its messages use. All five are checked even if this batch needs fewer, so a missing setting
    // stops the run before any statement is built.
    const std::pair<Getter, int> accounts[] = {{&TdmCustomDataAccess::GetARAcct, 252},
                                               {&TdmCustomDataAccess::GetCSHAcct, 251},
                                               {&TdmCustomDataAccess::GetARHoldAcct, 458},
                                               {&TdmCustomDataAccess::GetARDiscAcct, 275},
                                               {&TdmCustomDataAccess::GetPtyCshAcct, 515}};
    for (const auto &[get, caption] : accounts) {
        QString code;
        (da.*get)(code);
        TAccount account(AccountInfo());
        account.SetCode(code);
        account.SetKeepCodeEntity(true);
        if (account.AcctPart().trimmed().isEmpty())
            Fail(6105, {caption});
        da.VerifyAccount(account, caption);
    }
    // The payments' sums are this verification's alone; the paid invoices
    // stay for the statements built next.
    paidSoFar_.reset();
    // Records which references the bulk reads cover, now that every check has passed.
    verifiedReferences_ = references;
    return true;
}

// ---- statements -----------------------------------------------------------------------------

void TCustomARPaymentBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Accounts Receivable Payment Batch"));
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("AR"), Period(), Total());
    // Sums left from an earlier call would otherwise be counted again in the entity lines.
    entityTotals_.reset();
    TEntityList ppTotals;
    std::map<QString, TPPBalances> balances;
    const QStringList references = paidReferences();
    // The reads are reused only for exactly the same list. If A and B were verified and C has been
    // added since, or if no verification succeeded, both reads are done again.
    if (verifiedReferences_ != references) {
        readPromptPayReferences(references);
        readPaidInvoices(references);
    }
    // Good for one call only: a second Post has to read the balances anew.
    verifiedReferences_.reset();
    // Customer balance changes are gathered across all payments and written after the loop.
    custBalMoves_.Clear();
    for (int i = 0; i < LineCount(); ++i) {
        const TARPaymentLine &payment = *Payment(i);
        Status(ZarnFormat(QStringLiteral("Processing Payment : %s from Customer : %s for : %m."),
                          {payment.TypeDesc(), payment.ID().trimmed(), M(payment.Amount())}));
        Progress(i + 1, LineCount());
        // The part of this payment that gets its own ledger line and is not merged into an
        // entity's sums.
        Money perPayment;
        for (int d = 0; d < payment.SubLineCount(); ++d) {
            const TPaymentDetail &detail = *payment.Detail(d);
            // Comes before the prompt-payment step, which counts on the invoice having been found
            // and whose update is meant to run on the balance already lowered by this payment.
            postDetail(lines, payment, detail);
            AddCashTotals(detail, perPayment);
            AddPromptPaymentDiscount(lines, detail, ppTotals, balances);
        }
        AddPaymentGLLine(payment, perPayment);
        // Only a loaded batch has stored rows to remove. The allocations go before the payments
        // they belong to.
        if (Loaded()) {
            lines.AddStatus(QStringLiteral("Removing Payment Batch lines."));
            const db::Params ref{{QStringLiteral("Reference"), payment.Reference()}};
            lines.AddSQL(QStringLiteral("DELETE FROM PayDet WHERE PayRef = :Reference"), ref, true);
            lines.AddSQL(QStringLiteral("DELETE FROM Payments WHERE Reference = :Reference"), ref);
        }
    }
    custBalMoves_.Write(lines);
    // The entity and prompt-payment lines need the sums of all payments, so they can only be
    // written after the loop.
    AddEntityGLLines();
    AddPromptPaymentGLLines(ppTotals);
    if (Loaded()) {
        lines.AddStatus(QStringLiteral("Removing Payment Batch"));
        lines.AddSQL(QStringLiteral("DELETE FROM BatchTTL WHERE Batch = :Batch"), {{QStringLiteral("Batch"), Batch()}});
    }
    // The balances held here are out of date once the statements have run, so they are not kept.
    paidInvoices_.reset();
    // Comes last because ledger lines are added to this batch by the steps above, right up to the
    // prompt-payment lines.
    if (HasGLBatch()) {
        GLBatch().SetSkipPstdGLBatch(true);
        GLBatch().Post(lines);
    }
}

// Writes the statements of one allocation: the invoice balance, any excess, the discount, the
// payment itself, the banking row, the customer's balance and the critical path stage. An
// allocation not marked as posted has no invoice balance to lower, so its amount becomes an
// unapplied credit.
void TCustomARPaymentBatch::postDetail(TSQLLines &lines, const TARPaymentLine &payment, const TPaymentDetail &detail)
{
    TdmCustomDataAccess &da = GetDataAccess();
    // Trimmed for messages and descriptions. The SQL keys below use the untrimmed values, as they
    // were stored and looked up.
    const QString id = payment.ID().trimmed(), invNo = detail.InvNo().trimmed(), check = payment.Check().trimmed();
    const Money applied = detail.PDToday() + detail.Discount();
    // What is paid comes off the invoice's own bucket: the balance recompute
    // ages what is left owing by the invoice's date, not the payment's.
    QDate invoiceDate;
    if (detail.FromPosted()) {
        lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Invoice : %s for Customer : %s."), {invNo, id});
        TARInfo info;
        // The invoice was there when the batch was verified, so a miss at this point ends the run
        // with an exception.
        if (!PaidInvoice(payment.ID(), detail.InvNo(), detail.ARRef(), info))
            throw EZarnException(6006, {7});
        invoiceDate = info.Date;
        // No more than the balance read is taken off the invoice. With a balance of 100 and 120
        // applied, r is 100 and the remaining 20 becomes the excess. The update itself also
        // requires that the stored balance still covers r, and otherwise changes no row.
        const Money r = info.Bal >= applied ? applied : info.Bal;
        const Money over = applied - r;
        // The row of the type found: a late charge is lowered as an invoice is.
        lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = ROUND(Bal - :Amount, 2) WHERE ID = :ID AND InvNo = :InvNo AND "
                                    "Reference = :Reference AND \"Type\" = :Type AND ROUND(Bal, 2) >= :Amount"),
                     {{QStringLiteral("Amount"), QVariant::fromValue(r)},
                      {QStringLiteral("ID"), payment.ID()},
                      {QStringLiteral("InvNo"), detail.InvNo()},
                      {QStringLiteral("Reference"), detail.ARRef()},
                      {QStringLiteral("Type"), info.DocType}});
        if (!over.isZero()) {
            QString reference;
            // The excess gets a reference of its own, because the allocation's reference belongs
            // to the invoice. Both sums of the row carry the full excess, as none of it has been
            // used.
            da.NextReference(reference);
            TSQLStatement un;
            ARInsertSQL({Batch(), payment.Entity(), payment.ID(), detail.InvNo(), reference, QStringLiteral("UN"),
                         QStringLiteral("Payment Ref: ") + check, payment.Date(), over, over, detail.OEDT(), QDate()},
                        un);
            lines.AddSQL(un);
            lines.AddStatus(FormatZarnMessage(10027, {ZarnFormat(QStringLiteral("%m"), {M(over)}), id}));
        }
    }
    // The discount is a row of its own beside the payment, under the invoice's reference. Its
    // second sum is zero, since it is used up at once.
    if (!detail.Discount().isZero()) {
        lines.AddStatusFmt(QStringLiteral("Adding a Discount of : %m for Customer : %s."), {M(detail.Discount()), id});
        TSQLStatement cr;
        ARInsertSQL({Batch(), payment.Entity(), payment.ID(), detail.InvNo(), detail.ARRef(), QStringLiteral("CR"),
                     QStringLiteral("Discount Given"), payment.Date(), detail.Discount(), Money(), detail.OEDT(),
                     QDate()},
                    cr);
        lines.AddSQL(cr);
    }
    // Only a posted invoice gets a "PA" row. Money for a document still in order entry is posted
    // as "UN", just like money with no document, but keeps the invoice number.
    const bool applies = detail.FromPosted() && detail.PDToday() > Money();
    if (detail.PDToday() > Money()) {
        if (applies)
            lines.AddStatusFmt(QStringLiteral("Posting an Applied Payment of : %m to Invoice : %s for Customer : %s."),
                               {M(detail.PDToday()), invNo, id});
        else
            lines.AddStatusFmt(QStringLiteral("Posting an Unapplied Payment of : %m for Customer : %s."),
                               {M(detail.PDToday()), id});
        TSQLStatement row;
        // The second sum is zero for an applied payment and the full amount for an unapplied one,
        // which still has all of it to use.
        ARInsertSQL({Batch(), payment.Entity(), payment.ID(), detail.InvNo(), detail.ARRef(),
                     applies ? QStringLiteral("PA") : QStringLiteral("UN"),
                     (applies ? QStringLiteral("Payment Ref ") : QStringLiteral("Payment Ref: ")) + check,
                     payment.Date(), detail.PDToday(), applies ? Money() : detail.PDToday(), detail.OEDT(), QDate()},
                    row);
        lines.AddSQL(row);
    }
    lines.AddStatusFmt(QStringLiteral("Adding banking details for : %s payment of : %m for Customer : %s."),
                       {payment.TypeDesc(), M(detail.PDToday()), id});
    QString name;
    // Zero means that no name was chosen; the text then stays empty.
    if (payment.Name() != 0)
        da.GetPayOpsDetDesc(payment.Name(), name);
    TSQLStatement bank;
    BankingInsertSQL({payment.ID(), detail.ARRef(), detail.InvNo(), payment.Date(), QStringLiteral("Payment Ref ") + check,
                      detail.PDToday(), Batch(), payment.Reference(),
                      detail.FromPosted() ? QStringLiteral("PA") : QStringLiteral("UN"),
                      detail.FromPosted() ? Money() : detail.PDToday(), payment.Entity(), payment.Acc(),
                      payment.AccName(), payment.ExpyDate(), payment.TypeDesc(), name, payment.Check(), detail.OEDT()},
                     bank);
    lines.AddSQL(bank);
    if (applied > Money()) {
        // A paid invoice lowers the customer's balance in the bucket of the invoice date. Without
        // a posted invoice there is no bucket to lower, so the amount is added as a credit.
        if (detail.FromPosted())
            custBalMoves_.Add(lines, da, payment.ID(), applied, invoiceDate, true, false, payment.Date());
        else
            AddCustCreditSQL(lines, payment.ID(), applied);
    }
    // Needs both an invoice number and a document type to find the stage. A stage that does not
    // exist or is already complete is left alone.
    if (!detail.InvNo().trimmed().isEmpty() && !detail.OEDT().trimmed().isEmpty()) {
        int stage = 0;
        bool complete = false;
        if (da.GetCPSystemEventStage(detail.InvNo(), detail.OEDT(), 2, stage, complete) && !complete) {
            lines.AddStatus(QStringLiteral("Updating Critical Path"));
            da.AddCompleteCPStageSQL(detail.InvNo(), detail.OEDT(), stage, lines);
        }
    }
}

// Chooses the cash account of a payment: the customer's own if the system allows it and the
// customer is marked for it, otherwise the common one. It runs for every allocation, which is why
// the customer is taken from the remembered answers.
TAccount TCustomARPaymentBatch::cashAccount(const TARPaymentLine &payment)
{
    TdmCustomDataAccess &da = GetDataAccess();
    QString code;
    bool own = false;
    if (da.GetAllowCustCashAccts()) {
        // The customer as the verification read it for this run.
        const std::optional<TCustomerInfo> &customer = RememberedAnswer(asked_.customers, payment.ID(), [&] {
            std::unique_ptr<TCustomerInfo> read;
            return da.GetCustomerInfo(payment.ID(), read) ? std::optional<TCustomerInfo>(*read) : std::nullopt;
        });
        if (!customer)
            throw EZarnException(6006, {27});
        if (customer->UseDiffCashAcct) {
            if (!da.GetBankCashAccount(customer->CashAcct, code))
                throw EZarnException(6006, {529});
            own = true;
        }
    }
    if (!own)
        da.GetCSHAcct(code);
    TAccount account(AccountInfo());
    account.SetCode(code);
    // Set after the code so that the payment's entity applies, whatever entity the configured code
    // brings.
    account.SetEntity(payment.Entity());
    return account;
}

// Adds one allocation to the sums behind the ledger lines. Paid total and discount are always
// counted, as they form the receivables credit. The debit side goes to exactly one place: a merged
// sum for types A, C, E and T, or perPayment for D, F and R and for any held payment. Counting it
// in two places, or in none, would leave the ledger entries unbalanced.
void TCustomARPaymentBatch::AddCashTotals(const TPaymentDetail &detail, Money &perPayment)
{
    const TARPaymentLine &payment = *static_cast<const TARPaymentLine *>(detail.Line());
    const TAccount cash = cashAccount(payment);
    TAREntityTotal &entity = *EntityTotals().ARFindOrAdd(cash.GetEntity());
    TAREntityTotal::TAccountTotal &acct = *entity.FindOrAddAccount(cash.Code());
    acct.SetPaidTotal(acct.PaidTotal() + detail.PDToday());
    acct.SetDiscount(acct.Discount() + detail.Discount());
    const QString type = payment.Type();
    // Held money is kept out of the merged sums. A held cash payment of 50 raises the paid total
    // and perPayment by 50, but leaves the cash sum as it was.
    if (!payment.Hold()) {
        if (isType(type, "AC"))
            acct.SetACTotal(acct.ACTotal() + detail.PDToday());
        else if (type == QLatin1String("E"))
            acct.SetETotal(acct.ETotal() + detail.PDToday());
        else if (type == QLatin1String("T"))
            entity.SetPettyCashTotal(entity.PettyCashTotal() + detail.PDToday());
    }
    if (payment.Hold() || isType(type, "DFR"))
        perPayment += detail.PDToday();
}

// Adds a ledger line and fills in what all lines of this batch share. The caller must still set
// the debit or credit, and may replace the date. The line belongs to the ledger batch; the pointer
// is only for filling it in.
TGLBatchLine *TCustomARPaymentBatch::glLine(const QString &account, const QString &entity, const QString &desc)
{
    TGLBatchLine *gl = GLBatch().AddGLLine();
    auto acct = std::make_unique<TAccount>(AccountInfo());
    acct->SetCode(account);
    acct->SetEntity(entity);
    gl->SetAccount(std::move(acct));
    gl->SetPeriod(Period());
    gl->SetDate(Date().date());
    gl->SetSource(QStringLiteral("AR"));
    gl->SetUserName(UserName());
    gl->SetDesc(desc);
    return gl;
}

// The fallback is used both when the lookup fails and when it gives a blank description.
QString TCustomARPaymentBatch::typeDesc(const QString &type, const char *fallback)
{
    QString desc;
    if (!GetDataAccess().GetPayOpsDesc(type, desc) || desc.trimmed().isEmpty())
        return QLatin1String(fallback);
    return desc.trimmed();
}

// Writes the debit for a payment that is listed singly. A zero amount means its money went into
// the merged sums, so no line is due.
void TCustomARPaymentBatch::AddPaymentGLLine(const TARPaymentLine &payment, Money perPayment)
{
    if (perPayment.isZero())
        return;
    TdmCustomDataAccess &da = GetDataAccess();
    QString code;
    // Unheld payments of type T are merged per entity, so one that gets here is held. It still
    // goes to petty cash, because this test comes before the one for held payments.
    if (payment.Type() == QLatin1String("T"))
        da.GetPtyCshAcct(code);
    else if (payment.Hold())
        da.GetARHoldAcct(code);
    else
        code = cashAccount(payment).Code();
    TGLBatchLine *gl = glLine(code, payment.Entity(),
                              ZarnFormat(QStringLiteral("Record A/R %s Pmmt Ref : "), {payment.TypeDesc()}) +
                                  payment.Check().trimmed());
    gl->SetDebit(perPayment);
    gl->SetID(payment.ID());
    gl->SetInvC(payment.Type());
}

// Writes the merged lines of each entity. The receivables credit covers all payments, including
// those whose debit AddPaymentGLLine has already written. For 95 in cash with a discount of 5,
// receivables get a credit of 100, cash a debit of 95 and the discount account a debit of 5.
void TCustomARPaymentBatch::AddEntityGLLines()
{
    if (!entityTotals_)
        return;
    TdmCustomDataAccess &da = GetDataAccess();
    QString ar, disc, petty;
    da.GetARAcct(ar);
    const QString head = QStringLiteral("RECORD A/R PAYMENT BATCH ");
    for (int i = 0; i < entityTotals_->Count(); ++i) {
        const TAREntityTotal &entity = *entityTotals_->ARItem(i);
        for (int a = 0; a < entity.AccountCount(); ++a) {
            const TAREntityTotal::TAccountTotal &acct = *entity.AccountTotal(a);
            const Money paid = acct.PaidTotal() + acct.Discount();
            if (!paid.isZero())
                glLine(ar, entity.Entity(), QStringLiteral("RECORD A/R PAYMENT BATCH ENTRIES"))->SetCredit(paid);
            // This sum holds the types A and C together; the description is that of A.
            if (!acct.ACTotal().isZero())
                glLine(acct.Account().Code(), entity.Entity(), head + typeDesc(QStringLiteral("A"), "CASH") +
                                                                   QStringLiteral(" ENTRIES"))
                    ->SetDebit(acct.ACTotal());
            if (!acct.ETotal().isZero())
                glLine(acct.Account().Code(), entity.Entity(), head + typeDesc(QStringLiteral("E"), "EFTPOS") +
                                                                   QStringLiteral(" ENTRIES"))
                    ->SetDebit(acct.ETotal());
        }
        // One line per entity, although the credits are per account: SetDiscount has already added
        // up the discounts of all the entity's accounts.
        if (!entity.DiscountTotal().isZero()) {
            da.GetARDiscAcct(disc);
            glLine(disc, entity.Entity(), QStringLiteral("RECORD A/R PAYMENT BATCH DISCOUNT ENTRIES"))
                ->SetDebit(entity.DiscountTotal());
        }
        if (!entity.PettyCashTotal().isZero()) {
            da.GetPtyCshAcct(petty);
            glLine(petty, entity.Entity(), head + typeDesc(QStringLiteral("T"), "PTYCASH") + QStringLiteral(" ENTRIES"))
                ->SetDebit(entity.PettyCashTotal());
        }
    }
}

// Grants the prompt-payment discount when an allocation pays an invoice down to exactly that
// discount. The map holds a running balance per reference for the whole batch, since the balance
// that was read does not change as allocations are handled.
void TCustomARPaymentBatch::AddPromptPaymentDiscount(TSQLLines &lines, const TPaymentDetail &detail,
                                                     TEntityList &ppTotals, std::map<QString, TPPBalances> &balances)
{
    if (!detail.FromPosted() || detail.PDToday() <= Money())
        return;
    if (!MayHavePromptPay(detail.ARRef()))
        return;
    const TARPaymentLine &payment = *static_cast<const TARPaymentLine *>(detail.Line());
    TdmCustomDataAccess &da = GetDataAccess();
    std::vector<TPromptPayObj> ppLines;
    da.GetPromptPayLines(detail.ARRef(), ppLines);
    if (ppLines.empty())
        return;
    // Read only for an invoice with prompt-payment lines; postDetail has
    // already refused an allocation whose invoice is gone.
    TARInfo info;
    if (!PaidInvoice(payment.ID(), detail.InvNo(), detail.ARRef(), info))
        throw EZarnException(6006, {7});
    // The discount is the net of its lines: a debit of 6 and a credit of 1 give 5.
    Money pp;
    for (const TPromptPayObj &o : ppLines)
        pp += o.Debit - o.Credit;
    // The balance read is used only the first time a reference occurs; later allocations go on
    // from what the earlier ones left.
    auto found = balances.find(detail.ARRef());
    if (found == balances.end())
        found = balances.emplace(detail.ARRef(), TPPBalances{info.Bal}).first;
    Money &b = found->second.Balance;
    const QString id = payment.ID().trimmed(), invNo = detail.InvNo().trimmed();
    // With a balance of 100 and a discount of 5, a single payment of 95 qualifies. So do 50 and
    // then 45: the first leaves 50, and the second finds 50 = 5 + 45. A payment of 90 does not, as
    // 95 is not 100.
    if (b == pp + detail.PDToday() + detail.Discount()) {
        if (info.Due.isValid() && payment.Date() <= info.Due) {
            lines.AddStatusFmt(
                QStringLiteral("Posting an Prompt Payment discount of : %m to Invoice : %s for Customer : %s."),
                {M(pp), invNo, id});
            TSQLStatement row;
            ARInsertSQL({Batch(), payment.Entity(), payment.ID(), detail.InvNo(), detail.ARRef(), QStringLiteral("PP"),
                         QStringLiteral("Prompt Payment Discount"), payment.Date(), pp, Money(), detail.OEDT(), QDate()},
                        row);
            lines.AddSQL(row);
            // Collects the debits and credits of the lines below by entity, so that
            // AddPromptPaymentGLLines can write the opposite side.
            TEntityTotal *total = ppTotals.FindOrAdd(payment.Entity());
            for (const TPromptPayObj &o : ppLines) {
                TGLBatchLine *gl = glLine(o.Acct, payment.Entity(), o.Desc);
                gl->SetID(payment.ID());
                gl->SetInvC(detail.InvNo());
                gl->SetTaxCode(o.TaxCode.trimmed());
                // Replaces the batch date set by glLine with the date of the payment.
                gl->SetDate(payment.Date());
                gl->SetDebit(o.Debit);
                gl->SetCredit(o.Credit);
                total->SetDebit(total->Debit() + o.Debit);
                total->SetCredit(total->Credit() + o.Credit);
            }
            lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Invoice : %s for Customer : %s."), {invNo, id});
            // Meant to follow the update that took off the payment. In the example of 100, that
            // one leaves 5, which just covers the discount of 5.
            lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = ROUND(Bal - :Prompt, 2) WHERE ID = :ID AND InvNo = :InvNo AND "
                                        "Reference = :Reference AND \"Type\" = :Type AND ROUND(Bal, 2) >= :Prompt"),
                         {{QStringLiteral("Prompt"), QVariant::fromValue(pp)},
                          {QStringLiteral("ID"), payment.ID()},
                          {QStringLiteral("InvNo"), detail.InvNo()},
                          {QStringLiteral("Reference"), detail.ARRef()},
                          {QStringLiteral("Type"), info.DocType}});
            custBalMoves_.Add(lines, da, payment.ID(), pp, info.Date, true, false, payment.Date());
            b -= pp;
        }
        lines.AddStatus(QStringLiteral("Removing Prompt Payment information."));
        lines.AddSQL(QStringLiteral("DELETE FROM ARPromptPay WHERE Reference = :Reference"),
                     {{QStringLiteral("Reference"), detail.ARRef()}}, true);
    }
    // Done even when no discount was given, so that the next allocation to this invoice is
    // measured against what is really left.
    b -= detail.PDToday() + detail.Discount();
}

// Writes one receivables line per entity to balance the prompt-payment lines already added. Net
// debits of 5 give a credit of 5, and a net of -3 gives a debit of 3. If no discount was granted
// the list is empty and no line is written.
void TCustomARPaymentBatch::AddPromptPaymentGLLines(TEntityList &ppTotals)
{
    QString ar;
    GetDataAccess().GetARAcct(ar);
    for (int i = 0; i < ppTotals.Count(); ++i) {
        const TEntityTotal &t = *ppTotals.Item(i);
        const Money n = t.Debit() - t.Credit();
        TGLBatchLine *gl = glLine(ar, t.Entity(), QStringLiteral("Record Prompt Payment Entries"));
        if (n >= Money())
            gl->SetCredit(n);
        else
            gl->SetDebit(-n);
    }
}

// ---- on the database ------------------------------------------------------------------------

void TAdsARPaymentBatch::Load()
{
    TCustomBatch::Load();
    LoadBatchHeader(con_, *this);

    db::Query pays(con_);
    pays.setSql(QStringLiteral("SELECT P.ID, P.\"Type\", P.Bank, P.Branch, P.CustAcct, P.\"Check\", P.Amount, P.[Date], "
                               "P.Reference, P.Entity, P.Name, P.Acc, P.AccName, P.ExpyDate, P.Hold, P.ListOrder "
                               "FROM Payments P WHERE P.Batch = :Batch ORDER BY P.ListOrder"));
    pays.setParam(QStringLiteral("Batch"), Batch());
    pays.open();
    // Every allocation of the batch in one read, kept by payment: a read per
    // payment would cost a statement each.
    struct Allocation {
        // Filled by position from the braced list below, so the order of the fields here and of
        // the values there must stay the same.
        QString arRef, invNo, oedt;
        Money pdToday, discount;
        bool fromPosted = false;
        int detailID = 0, listOrder = 0;
    };
    QHash<QString, std::vector<Allocation>> allocations;
    {
        db::Query dets(con_);
        // Sorted by ListOrder within each payment, so the vectors hold the allocations in their
        // order and need no sorting later.
        dets.setSql(QStringLiteral("SELECT D.PayRef, D.ARRef, D.InvNo, D.PDToday, D.Discount, D.FromPosted, D.OEDT, "
                                   "D.DetailID, D.ListOrder FROM PayDet D WHERE D.PayRef IN "
                                   "(SELECT P.Reference FROM Payments P WHERE P.Batch = :Batch) ORDER BY D.PayRef, D.ListOrder"));
        dets.setParam(QStringLiteral("Batch"), Batch());
        dets.open();
        for (; !dets.eof(); dets.next()) {
            const auto d = [&dets](const char *name) -> db::Field & { return dets[QLatin1String(name)]; };
            allocations[d("PayRef").asString()].push_back(
                {d("ARRef").asString(), d("InvNo").asString(), d("OEDT").asString(), d("PDToday").asMoney(),
                 d("Discount").asMoney(), d("FromPosted").asBoolean(), d("DetailID").asInteger(), d("ListOrder").asInteger()});
        }
    }
    // Each payment type's description once for the load: a batch repeats a
    // few types over thousands of payments.
    std::map<QString, QString> typeDescs;
    for (; !pays.eof(); pays.next()) {
        const auto f = [&pays](const char *name) -> db::Field & { return pays[QLatin1String(name)]; };
        TARPaymentLine *p = AddPayment();
        p->SetID(f("ID").asString());
        const QString type = f("Type").asString();
        // The description is passed in because the one-argument SetType would look it up again for
        // every payment. It is empty if there is no data access.
        p->SetType(type, RememberedAnswer(typeDescs, type, [&] {
                       QString desc;
                       if (DataAccess())
                           DataAccess()->GetPayOpsDesc(type, desc);
                       return desc;
                   }));
        p->SetBank(f("Bank").asString());
        p->SetBranch(f("Branch").asString());
        p->SetCustAcct(f("CustAcct").asString());
        p->SetCheck(f("Check").asString());
        // Goes through the setter so that the batch is told of the amount; DoVerify later compares
        // the batch total with the stored one.
        p->SetAmount(f("Amount").asMoney());
        p->SetDate(f("Date").asDate());
        p->SetReference(f("Reference").asString());
        p->SetEntity(f("Entity").asString());
        p->SetName(f("Name").asInteger());
        p->SetAcc(f("Acc").asString());
        p->SetAccName(f("AccName").asString());
        p->SetExpyDate(f("ExpyDate").asString());
        p->SetHold(f("Hold").asBoolean());
        p->SetListOrder(f("ListOrder").asInteger());
        // Needs the payment's reference, set above. A payment without stored allocations gets an
        // empty list here and is refused when it is verified.
        for (const Allocation &d : allocations.value(p->Reference())) {
            TPaymentDetail *a = p->AddDetail();
            a->SetARRef(d.arRef);
            a->SetInvNo(d.invNo);
            a->SetPDToday(d.pdToday);
            a->SetDiscount(d.discount);
            a->SetFromPosted(d.fromPosted);
            a->SetOEDT(d.oedt);
            a->SetDetailID(d.detailID);
            a->SetListOrder(d.listOrder);
        }
    }
    // Checked last because header, payments and allocations come from separate reads, and the
    // batch could be posted or removed between them.
    ConfirmBatchStillStored(*con_, Batch());
}

std::unique_ptr<TCustomGLBatch> TAdsARPaymentBatch::CreateGLBatch()
{
    // The ledger batch is given the same connection as this one.
    return MakeInnerGLBatch(con_, *this);
}

} // namespace zarn::posting
