/*
 * Checks a batch of customer refunds and turns it into the SQL and ledger lines that post it. Load
 * reads the stored header and the REFUNDS rows into lines, which keep two running sums in their
 * batch as they are filled, changed and destroyed. DoVerify throws at the first broken rule, in
 * the batch or in a line. Post then passes each refund to postRefund, which queues its statements
 * and adds its amount to totals by entity and account. Those totals become the debits and credits
 * of the inner GL batch.
 */
#include "zarn/posting/ARRefundPostingObjs.h"

#include "ARPostingText.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/posting/ARBuckets.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/APInsertSQL.h"

namespace zarn::posting {

using sqlstatements::APInsertSQL;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace arpost;

namespace {

bool isInvoice(const QString &type)
{
    return type == QLatin1String("IN") || type == QLatin1String("LC");
}

} // namespace

// ---- one refund ----------------------------------------------------------------------------

TARRefundLine::TARRefundLine(TCustomARRefundBatch *batch) : TBatchDetLine(batch) {}

TARRefundLine::~TARRefundLine()
{
    // Reaches into the sums of the batch, so a line has to be destroyed while they still exist.
    count(-1);
}

// Adds the amount to the batch sum for the line's type, or takes it out when sign is negative.
// Types other than IN, LC and UN count nowhere, nor does a line without a batch. The amount and
// type may change only between a removal and the following addition; otherwise a later removal
// takes out a figure that was not added.
void TARRefundLine::count(int sign)
{
    auto *b = static_cast<TCustomARRefundBatch *>(Batch());
    if (!b)
        return;
    const Money delta = sign > 0 ? amt_ : -amt_;
    if (isInvoice(type_))
        b->invoiceRefunds_ += delta;
    else if (type_ == QLatin1String("UN"))
        b->paymentRefunds_ += delta;
}

void TARRefundLine::SetAmt(Money v)
{
    // An IN line going from 50.00 to 70.00 first takes 50.00 out of invoiceRefunds_ and then adds
    // 70.00.
    count(-1);
    amt_ = v;
    count(1);
    Changed();
}

void TARRefundLine::SetReference(const QString &v)
{
    reference_ = v;
    std::unique_ptr<TARInfo> info;
    // The type comes from the receivables record, so the amount may have to move from one sum to
    // the other. During Load the amount is set first, while the type is still empty and counts
    // nowhere, and enters a sum here. If the lookup finds nothing, the old type, OEDT and date
    // stay; Verify repeats the lookup and rejects such a reference.
    if (Batch() && Batch()->DataAccess() &&
        Batch()->DataAccess()->GetARInfo(QString(), QString(), v, arInvoices | arLateCharges | arUnapplied, info)) {
        count(-1);
        type_ = info->DocType;
        count(1);
        oedt_ = info->OEDT;
        docDate_ = info->Date;
    }
    Changed();
}

// Throws at the first broken rule, so later checks rest on earlier ones: the customer is known
// before its cash account is read, and the document is found before its balance is compared. The
// line must belong to a batch, which is dereferenced without a test.
void TARRefundLine::Verify()
{
    TBatchDetLine::Verify();
    TCustomBatch &batch = *Batch();
    TdmCustomDataAccess &da = *DataAccess();
    if (batch.OnStatus)
        batch.OnStatus(FormatZarnMessage(10043, {ZarnFormat(QStringLiteral("%m"), {M(amt_)}), ID.trimmed()}));
    if (!Date.isValid())
        Fail(6105, {4});
    if (!da.IsDateInPeriod(batch.Period(), Date))
        Fail(6123);
    if (ID.trimmed().isEmpty())
        Fail(6105, {27});
    std::unique_ptr<TCustomerInfo> customer;
    if (!da.GetCustomerInfo(ID, customer))
        Fail(6006, {27});
    if (customer->Inactive)
        Fail(6545);
    if (!da.CustBalExists(ID))
        Fail(6006, {271});
    // Where customers may have their own cash account and this one does, that account must be set,
    // known as a bank account and accepted as a cash control account. postRefund credits the same
    // account when refunds go to the bank.
    if (da.GetAllowCustCashAccts() && customer->UseDiffCashAcct) {
        if (customer->CashAcct.trimmed().isEmpty())
            Fail(6105, {529});
        QString code;
        if (!da.GetBankCashAccount(customer->CashAcct, code))
            Fail(6006, {430});
        TAccount account(AccountInfo());
        account.SetCode(code);
        if (account.AcctPart().trimmed().isEmpty())
            Fail(6105, {529});
        da.VerifyAccount(account, 529);
        da.CheckControlAccounts(account, 529, {caCSHAcct}, *AccountInfo());
    }
    if (amt_.isZero())
        Fail(6200, {6});
    if (batch.Description().trimmed().isEmpty())
        Fail(6105, {162});
    if (reference_.trimmed().isEmpty())
        Fail(6105, {274});
    std::unique_ptr<TARInfo> row;
    if (!da.GetARInfo(QString(), QString(), reference_, arInvoices | arLateCharges | arUnapplied, row))
        Fail(6006, {266});
    // Several lines may refund the same document, each within its limit but too much together, so
    // the batch's amounts for this reference are added up.
    Money sum;
    const auto &refunds = static_cast<TCustomARRefundBatch &>(batch);
    for (int i = 0; i < refunds.LineCount(); ++i)
        if (refunds.Refund(i)->Reference() == reference_)
            sum += refunds.Refund(i)->Amt();
    if (isInvoice(row->DocType)) {
        // Amt - Bal is what has been paid and can go back. With Amt 100.00 and Bal 40.00 that is
        // 60.00: one line of 70.00 gives 110.00, above 100.00, and fails with 6278. Lines of 40.00
        // and 30.00 pass singly, but their sum of 70.00 fails with 6279.
        if (row->Amt >= Money()) {
            if (row->Amt < row->Bal + amt_)
                Fail(6278);
            if (sum > row->Amt - row->Bal)
                Fail(6279);
        } else {
            // A document with a negative amount is a credit, and its unused part, -Bal, is the
            // limit. With Bal -50.00 a refund of 50.00 passes and one of 50.01 fails.
            if (amt_ > -row->Bal)
                Fail(6276);
            if (sum > -row->Bal)
                Fail(6277);
        }
        if (row->Date > Date)
            FailText(QStringLiteral("The Invoice date is earlier than the Refund date."));
        // A negative refund slips under the limits above, so the sign needs its own test.
        if (amt_ <= Money())
            Fail(6280, {7});
    } else if (row->DocType == QLatin1String("UN")) {
        // An unapplied payment can pay out what it still holds. With Bal 80.00, lines of 50.00 and
        // 40.00 pass this test but fail the next, as 90.00 together.
        if (row->Bal < amt_)
            Fail(6274);
        if (row->Bal < sum)
            Fail(6275);
        if (row->Date > Date)
            FailText(QStringLiteral("The Payment date is earlier than the Refund date."));
        if (amt_ <= Money())
            Fail(6280, {288});
    } else {
        Fail(6248, {289});
    }
    if (AccountInfo() && AccountInfo()->MultiAcct) {
        if (Entity.trimmed().isEmpty())
            Fail(6105, {90});
        // With several entities the refund must stay in the entity of its document, because the
        // receivable account is debited under the entity the refund is totalled by.
        if (row->Entity != Entity)
            Fail(6059, {269, 289});
    }
    if (InvNo.trimmed().isEmpty())
        Fail(6105, {8});
    if (row->InvNo != InvNo && row->Reference != reference_)
        Fail(6085, {8});
}

// ---- GL totals -------------------------------------------------------------------------------

TRefEntityTotal::TAccountTotal::TAccountTotal(TRefEntityTotal *owner, const TAccountInfo *info, const QString &account)
    : Owner(owner), Account(info)
{
    Account.SetCode(account);
}

// Looks for the account by account part and cost centre only; the entity is left out because this
// object already stands for one entity. Totals are held by pointer, so a reference handed out
// stays valid when more accounts are added.
TRefEntityTotal::TAccountTotal &TRefEntityTotal::FindOrAddAccount(const QString &account)
{
    const TAccountInfo *info = static_cast<TRefEntityList *>(Owner())->AccountInfo();
    TAccount probe(info);
    probe.SetCode(account);
    for (const auto &t : accounts_)
        if (t->Account.AcctPart() == probe.AcctPart() && t->Account.CostCentre() == probe.CostCentre())
            return *t;
    accounts_.push_back(std::make_unique<TAccountTotal>(this, info, account));
    return *accounts_.back();
}

// ---- the batch ---------------------------------------------------------------------------------

TCustomARRefundBatch::TCustomARRefundBatch()
{
    SetBatchType(QStringLiteral("RE"));
}

TCustomARRefundBatch::~TCustomARRefundBatch()
{
    // Lines subtract themselves from invoiceRefunds_ and paymentRefunds_ when destroyed. Left to
    // the base destructor, they would do so after those members are gone.
    TCustomBatchWList::Clear();
}

void TCustomARRefundBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    // Zeroed after the base has cleared, since a line destroyed after the zeroing would leave a
    // negative sum.
    invoiceRefunds_ = paymentRefunds_ = Money();
}

std::unique_ptr<TBatchDetLine> TCustomARRefundBatch::LineClass()
{
    return std::make_unique<TARRefundLine>(this);
}

bool TCustomARRefundBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Accounts Receivable Refund Batch"));
    // No right lifts it: the journal is the record of the money paid out.
    if (!PrnJrnl())
        Fail(6145, {215});
    if (LineCount() == 0)
        Fail(6226);
    VerifyBatchPeriod(*this);
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        Refund(i)->Verify();
    }
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetARAcct, 252);
    // The system account checked is the one the credit side will use: cash when refunds are paid
    // from the bank, payables when they become AP invoices.
    if (da.GetRefToBank())
        VerifySystemAccount(*this, &TdmCustomDataAccess::GetCSHAcct, 251);
    else
        VerifySystemAccount(*this, &TdmCustomDataAccess::GetAPAcct, 228);
    // The current receivables and ledger periods must both be set, known and open, apart from the
    // batch's own period checked above. Pairing getter and caption lets one body serve both.
    for (const auto &[get, caption] : {std::pair{&TdmCustomDataAccess::GetARPeriod, 157},
                                       std::pair{&TdmCustomDataAccess::GetGLPeriod, 158}}) {
        QString period;
        (da.*get)(period);
        if (period.trimmed().isEmpty())
            Fail(6105, {caption});
        bool closed = false;
        if (!da.GetPeriodClosed(period, closed))
            Fail(6006, {caption});
        if (closed)
            Fail(6281, {caption});
    }
    return true;
}

// Queues the statements for the whole batch. The refunds come first, because postRefund fills the
// totals from which the GL lines are made afterwards.
void TCustomARRefundBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Accounts Receivable Refund Batch"));
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("AR"), Period(), Money());
    const bool toBank = da.GetRefToBank();
    TRefEntityList totals(AccountInfo());
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        postRefund(lines, *Refund(i), totals, toBank);
    }
    QString ar;
    da.GetARAcct(ar);
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    for (int e = 0; e < totals.Count(); ++e) {
        const TRefEntityTotal &entity = totals.RefItem(e);
        for (int a = 0; a < entity.AccountCount(); ++a) {
            const TRefEntityTotal::TAccountTotal &t = entity.AccountTotal(a);
            // Payment and invoice refunds stay apart so that each gets its own description. An
            // account with 30.00 of the first and 20.00 of the second yields four lines: debit and
            // credit of 30.00, then debit and credit of 20.00.
            for (const auto &[amount, desc] :
                 {std::pair{t.PaymentRefunds, QStringLiteral("To Post AR Payment Refund Batch")},
                  std::pair{t.InvoiceRefunds, QStringLiteral("To Post AR Invoice Refund Batch")}}) {
                if (amount.isZero())
                    continue;
                // Each amount is written twice, as a debit to the receivables account and a credit
                // to the cash or payables account, so every pair balances by itself.
                for (const bool debit : {true, false}) {
                    TGLBatchLine *line = GLBatch().AddGLLine();
                    auto account = std::make_unique<TAccount>(AccountInfo());
                    if (debit) {
                        account->SetCode(ar);
                        // The system account code is the same for all entities; with several, the
                        // debit is moved to the entity of this total.
                        if (multi)
                            account->SetEntity(entity.Entity());
                        line->SetDebit(amount);
                    } else {
                        account->Assign(t.Account);
                        line->SetCredit(amount);
                    }
                    line->SetAccount(std::move(account));
                    line->SetPeriod(Period());
                    line->SetSource(QStringLiteral("AR"));
                    line->SetUserName(UserName());
                    line->SetDate(Date().date());
                    line->SetDesc(desc);
                }
            }
        }
    }
    lines.AddStatus(QStringLiteral("Removing Refund Batch"));
    // The refunds posted go with their header, so that no posted refund is
    // counted again against what is left to refund.
    for (int i = 0; i < LineCount(); ++i)
        lines.AddSQL(QStringLiteral("DELETE FROM REFUNDS WHERE %1 = :RecNo AND Batch = :Batch")
                         .arg(QLatin1String(db::RecNoColumn)),
                     {{QStringLiteral("RecNo"), Refund(i)->RecNo}, {QStringLiteral("Batch"), Batch()}});
    lines.AddSQL(QStringLiteral("DELETE FROM BATCHTTL WHERE Batch = :Batch"), {{QStringLiteral("Batch"), Batch()}});
    if (HasGLBatch()) {
        // The posted batch record was queued at the start of Post, so the inner batch is told to
        // leave out its own.
        GLBatch().SetSkipPstdGLBatch(true);
        GLBatch().Post(lines);
    }
}

void TCustomARRefundBatch::postRefund(TSQLLines &lines, const TARRefundLine &refund, TRefEntityList &totals, bool toBank)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const QString id = refund.ID.trimmed();
    const bool invoice = isInvoice(refund.Type());
    // Shared by both balance updates below; the names must match the places in their SQL.
    const db::Params row{{QStringLiteral("Reference"), refund.Reference()},
                         {QStringLiteral("Type"), refund.Type()},
                         {QStringLiteral("Refunded"), QVariant::fromValue(refund.Amt())}};
    // A missing balance counts as zero, and rounding to cents keeps floating point residue out of
    // the comparisons in the WHERE clauses.
    const QString raised = QStringLiteral("ROUND(IFNULL(Bal, 0) + :Refunded, 2)");
    const QString lowered = QStringLiteral("ROUND(IFNULL(Bal, 0) - :Refunded, 2)");
    // Checked again inside the unit: an invoice gets back no more than was
    // paid on it (a credit note no more than its credit), a payment pays out
    // no more than it holds.
    if (invoice) {
        lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Invoice : %s for Customer : %s by : %m."),
                           {refund.InvNo.trimmed(), id, M(refund.Amt())});
        // The expression fills both %1 places, so the value tested is the value stored. With Amt
        // 100.00 and Bal 40.00, a refund of 60.00 gives 100.00 and updates the row, while 60.01
        // gives 100.01 and matches no row. For a credit the ceiling is 0: Bal -50.00 plus 50.00
        // just reaches it.
        lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = %1 WHERE Reference = :Reference AND \"Type\" = :Type "
                                    "AND %1 <= CASE WHEN Amt < 0 THEN 0 ELSE Amt END")
                         .arg(raised),
                     row);
    } else {
        lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Unapplied Payment : %s for Customer # : %s by : %m."),
                           {refund.Reference().trimmed(), id, M(-refund.Amt())});
        // The balance may fall to zero but not below: a payment holding 80.00 matches for 80.00
        // and not for 80.01.
        lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = %1 WHERE Reference = :Reference AND \"Type\" = :Type AND %1 >= 0")
                         .arg(lowered),
                     row);
    }
    lines.AddStatusFmt(QStringLiteral("Adding a %s record of : %m for Customer # : %s."),
                       {QStringLiteral("DR"), M(refund.Amt()), id});
    TSQLStatement dr;
    ARInsertSQL({Batch(), refund.Entity, refund.ID, refund.InvNo, refund.Reference(), QStringLiteral("DR"), refund.Desc,
                 refund.Date, refund.Amt(), Money(), refund.OEDT(), QDate()},
                dr);
    lines.AddSQL(dr);
    // An invoice refund makes the customer owe the amount again, so it goes back to the ageing
    // bucket of the document's date; the refund date stands in when that date is unknown. A
    // payment refund instead lowers the customer's credit.
    if (invoice)
        AddCustBalBucketSQL(lines, da, refund.ID, refund.Amt(), refund.DocDate().isValid() ? refund.DocDate() : refund.Date,
                            false, false, refund.Date);
    else
        AddCustCreditSQL(lines, refund.ID, -refund.Amt());
    // When the money does not leave through the bank here, the refund becomes a payable to the
    // customer for the full amount, to be paid from there.
    if (!toBank && !refund.Amt().isZero()) {
        lines.AddStatusFmt(QStringLiteral("Adding Accounts Payable Invoice for Customer # : %s of %m."),
                           {id, M(refund.Amt())});
        QString reference, invSeq;
        // Reference and invoice sequence are separate numbers, hence two calls.
        da.NextReference(reference);
        da.NextReference(invSeq);
        TSQLStatement ap;
        APInsertSQL({QString(), refund.InvNo, reference, invSeq, refund.Desc, QStringLiteral("IN"), Batch(), refund.Entity,
                     QString(), refund.Date, refund.Date, QDate(), QDate(), refund.Amt(), refund.Amt(), Money(),
                     refund.Amt(), refund.ID},
                    ap);
        lines.AddSQL(ap);
    }
    QString code;
    // Chooses the account to credit by the rule Verify checked. The customer and bank account are
    // read again, and a failed lookup now throws rather than letting the refund post to an empty
    // account.
    if (toBank) {
        std::unique_ptr<TCustomerInfo> customer;
        if (!da.GetCustomerInfo(refund.ID, customer))
            throw EZarnException(6006, {27});
        if (da.GetAllowCustCashAccts() && customer->UseDiffCashAcct) {
            if (!da.GetBankCashAccount(customer->CashAcct, code))
                throw EZarnException(6006, {529});
        } else {
            da.GetCSHAcct(code);
        }
    } else {
        da.GetAPAcct(code);
    }
    TAccount account(AccountInfo());
    account.SetCode(code);
    if (AccountInfo() && AccountInfo()->MultiAcct)
        account.SetEntity(refund.Entity);
    // Grouped by the credited account, so refunds sharing entity, account and cost centre end up
    // in one GL total.
    TRefEntityTotal::TAccountTotal &total = totals.RefFindOrAdd(account.GetEntity()).FindOrAddAccount(account.GetFullCode());
    (invoice ? total.InvoiceRefunds : total.PaymentRefunds) += refund.Amt();
}

void TAdsARRefundBatch::Load()
{
    TCustomBatch::Load();
    LoadBatchHeader(con_, *this);
    db::Query q(con_, QStringLiteral("SELECT %1 AS RecNo, Amt, Reference, ID, \"Desc\", \"Date\", Entity, InvNo "
                                     "FROM REFUNDS WHERE Batch = :Batch ORDER BY %1")
                          .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(QStringLiteral("Batch"), Batch());
    q.open();
    for (; !q.eof(); q.next()) {
        const auto f = [&q](const char *name) -> db::Field & { return q[QLatin1String(name)]; };
        TARRefundLine *r = AddRefund();
        r->RecNo = f("RecNo").asLargeInt();
        // The setters keep the batch sums right, which assigning the fields directly would not.
        // Record number order gives the lines a stable sequence.
        r->SetAmt(f("Amt").asMoney());
        r->SetReference(f("Reference").asString());
        r->ID = f("ID").asString();
        r->Desc = f("Desc").asString();
        if (!f("Date").isNull())
            r->Date = f("Date").asDate();
        r->Entity = f("Entity").asString();
        r->InvNo = f("InvNo").asString();
    }
    // Asked after the rows are read, so a batch removed during the load is noticed.
    ConfirmBatchStillStored(*con_, Batch());
}

bool TAdsARRefundBatch::DoVerify()
{
    try {
        return TCustomARRefundBatch::DoVerify();
    } catch (const EPostingVerifyFail &) {
        // A verification can fail just because the stored batch disappeared meanwhile. If this
        // check throws, its exception replaces the verification failure; otherwise the original
        // one goes on unchanged.
        if (Loaded())
            ConfirmBatchStillStored(*con_, Batch());
        throw;
    }
}

std::unique_ptr<TCustomGLBatch> TAdsARRefundBatch::CreateGLBatch()
{
    return MakeInnerGLBatch(con_, *this);
}

} // namespace zarn::posting
