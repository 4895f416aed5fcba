/*
 * Moves confirmed receivables payments from the holding account to a cash or bank account in the
 * general ledger. Loading turns the ticked, unreconciled GL debits of the holding account into
 * payment lines, whose amounts build up the batch total. Verification checks the period and the
 * accounts before anything is posted. Posting claims each source GL row, then fills an inner GL
 * batch with a credit to holding per payment and a bank debit that is either separate or summed by
 * kind of payment. The claims and the new entries go into the same statement list.
 */
#include "zarn/posting/ARPaymentConfirmPostingObjs.h"

#include "ARPostingText.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;

using namespace arpost;

namespace {

// Shared by the batch description, the posted batch record and the refusal text of the claims, so
// a change shows in all three.
const QString kDescription = QStringLiteral("AR Pay Confirmation");

// A system or bank account code of the batch's layout, keeping its own
// entity unless `entity` names one.
TAccount keptAccount(const TAccountInfo *info, const QString &code, const QString &entity = {})
{
    TAccount account(info);
    account.SetCode(code);
    account.SetKeepCodeEntity(true);
    // Comes after the code, so a named entity replaces the one the code brought with it.
    if (!entity.isEmpty())
        account.SetEntity(entity);
    return account;
}

void verifyCashAccount(TdmCustomDataAccess &da, TAccount account, int caption)
{
    if (account.AcctPart().trimmed().isEmpty())
        Fail(6105, {caption});
    da.VerifyAccount(account, caption);
}

} // namespace

// Passes only the difference to the batch, so setting an amount again does not count it twice:
// going from 80.00 to 100.00 adds 20.00 to the total. The difference must be taken before amount_
// is overwritten. A line without a batch just keeps its own amount.
void TPaymentLine::SetAmount(Money v)
{
    if (auto *b = static_cast<TCustomARPaymentConfirmBatch *>(Batch()))
        b->AddToTotal(v - amount_);
    amount_ = v;
    Changed();
}

void TPaymentLine::Verify()
{
    TBatchDetLine::Verify();
    TdmCustomDataAccess &da = *DataAccess();
    if (ID.trimmed().isEmpty())
        Fail(6105, {27});
    if (PayType.trimmed().isEmpty())
        Fail(6105, {7});
    std::unique_ptr<TCustomerInfo> customer;
    if (!da.GetCustomerInfo(ID, customer))
        Fail(6006, {27});
    // The remaining checks concern the customer's own cash account; other customers use the system
    // one, which the batch verifies itself.
    if (!customer->UseDiffCashAcct)
        return;
    QString code;
    if (!da.GetBankCashAccount(customer->CashAcct, code))
        Fail(6006, {373});
    TAccount account = keptAccount(AccountInfo(), code);
    if (account.AcctPart().trimmed().isEmpty())
        Fail(6105, {529});
    da.VerifyAccount(account, 529);
    da.CheckControlAccounts(account, 529, {caCSHAcct}, *AccountInfo());
}

TCustomARPaymentConfirmBatch::~TCustomARPaymentConfirmBatch()
{
    TCustomBatchWList::Clear();
}

// Post reuses an existing totals list, so dropping it here makes the next run start its sums from
// nothing.
void TCustomARPaymentConfirmBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    accountTotals_.reset();
}

void TCustomARPaymentConfirmBatch::Load()
{
    TCustomBatch::Load();
    SetDescription(kDescription);
}

// The line gets this batch as its owner, which is what makes the cast in TPaymentLine::SetAmount
// valid.
std::unique_ptr<TBatchDetLine> TCustomARPaymentConfirmBatch::LineClass()
{
    return std::make_unique<TPaymentLine>(this);
}

bool TCustomARPaymentConfirmBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Confirmed Payments"));
    if (LineCount() == 0)
        Fail(6226);
    if (Period().trimmed().isEmpty())
        Fail(6105, {153});
    // A period that cannot be found and a period that is closed are refused with different
    // messages.
    bool closed = false;
    if (!da.GetPeriodClosed(Period(), closed))
        Fail(6006, {153});
    if (closed)
        Fail(6120);
    QString hold, cash;
    da.GetARHoldAcct(hold);
    da.GetCSHAcct(cash);
    verifyCashAccount(da, keptAccount(AccountInfo(), hold), 458);
    verifyCashAccount(da, keptAccount(AccountInfo(), cash), 251);
    // Line checks, including those for a blank customer or payment type, run only when customers
    // may have their own cash accounts.
    if (da.GetAllowCustCashAccts())
        for (int i = 0; i < LineCount(); ++i) {
            const TPaymentLine &p = *Payment(i);
            Status(ZarnFormat(QStringLiteral("Verifying General Ledger line %d for Customer : %s."),
                              {qint64(p.Ref), p.ID.trimmed()}));
            Progress(i + 1, LineCount());
            Payment(i)->Verify();
        }
    return true;
}

// Makes the same choice as TPaymentLine::Verify, reading the customer again at posting time: the
// customer's own bank account if both the system setting and the customer ask for it, else the
// system cash account.
QString TCustomARPaymentConfirmBatch::bankAccount(const TPaymentLine &payment)
{
    TdmCustomDataAccess &da = GetDataAccess();
    QString code;
    if (da.GetAllowCustCashAccts()) {
        std::unique_ptr<TCustomerInfo> customer;
        if (!da.GetCustomerInfo(payment.ID, customer))
            throw EZarnException(6006, {27});
        if (customer->UseDiffCashAcct) {
            if (!da.GetBankCashAccount(customer->CashAcct, code))
                throw EZarnException(6006, {529});
            return code;
        }
    }
    da.GetCSHAcct(code);
    return code;
}

void TCustomARPaymentConfirmBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Confirmed Payments"));
    QString number;
    da.NextBatchNumber(number);
    SetBatch(number);
    da.AddPostedGLBatchSQL(lines, Batch(), kDescription, QStringLiteral("GL"), Period(), Total());
    TCustomGLBatch &gl = GLBatch();
    if (!accountTotals_)
        accountTotals_ = std::make_unique<TAccountList>();
    // The exception is built only for its message text and is not thrown here.
    const QString taken = EZarnException(16037, {}, {kDescription}).message();
    // Adds one entry to the inner batch. The account is copied because the line takes ownership of
    // the one it is given. Summed entries pass a null payment and so carry no customer or payment
    // type, and a zero side is left unset.
    const auto glLine = [&](const TAccount &account, const TPaymentLine *p, const QString &desc, Money debit,
                            Money credit) {
        TGLBatchLine *line = gl.AddGLLine();
        auto a = std::make_unique<TAccount>(AccountInfo());
        a->Assign(account);
        line->SetAccount(std::move(a));
        if (p) {
            line->SetID(p->ID);
            line->SetInvC(p->PayType);
        }
        line->SetPeriod(Period());
        line->SetSource(QStringLiteral("AR"));
        line->SetDesc(desc);
        line->SetUserName(UserName());
        line->SetDate(Date().date());
        if (!debit.isZero())
            line->SetDebit(debit);
        if (!credit.isZero())
            line->SetCredit(credit);
    };
    for (int i = 0; i < LineCount(); ++i) {
        const TPaymentLine &p = *Payment(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(QStringLiteral("Processing %s payment of %m for Customer : %s."),
                          {p.PayType, M(p.Amount()), p.ID.trimmed()}));
        lines.AddStatusFmt(QStringLiteral("Upating GL Line %d"), {qint64(p.Ref)});
        // Still unreconciled and ticked, as loaded: a line another program
        // confirmed meanwhile refuses the run.
        lines.AddClaim(QStringLiteral("UPDATE GL SET Rec = 'X' WHERE Ref = :Ref AND (Rec IS NULL OR Rec = '') "
                                      "AND Currec = 'X' AND Acct = :Acct"),
                       {{QStringLiteral("Ref"), p.Ref}, {QStringLiteral("Acct"), p.Acct}}, taken);
        // The payment's entity is applied before the lookup, so totals are kept apart by full
        // account code, entity included.
        const TAccount bank = keptAccount(AccountInfo(), bankAccount(p), p.Entity);
        TAccountTotal &sums = *accountTotals_->FindOrAdd(bank.GetFullCode());
        // Types A and C share the cash total. A type whose grouping option is off, or one not
        // listed, gets its own bank debit at once.
        const QString &t = p.PayType;
        if ((t == QLatin1String("A") || t == QLatin1String("C")) && GroupCash)
            sums.SetCashTotal(sums.CashTotal() + p.Amount());
        else if (t == QLatin1String("E") && GroupEFTPOS)
            sums.SetEFTPOSTotal(sums.EFTPOSTotal() + p.Amount());
        else if (t == QLatin1String("R") && GroupCreditCard)
            sums.SetCreditCardTotal(sums.CreditCardTotal() + p.Amount());
        else if (t == QLatin1String("D") && GroupDebitCard)
            sums.SetDebitCardTotal(sums.DebitCardTotal() + p.Amount());
        else if (t == QLatin1String("F") && GroupFinance)
            sums.SetFinanceTotal(sums.FinanceTotal() + p.Amount());
        else
            glLine(bank, &p, p.Desc, p.Amount(), Money());
        // Holding is credited payment by payment even when the bank side is grouped. With
        // GroupCash on, two A payments of 100.00 and 50.00 to one account give credits of 100.00
        // and 50.00 here and a single debit of 150.00 below.
        TAccount holding(AccountInfo());
        holding.SetCode(p.Acct);
        glLine(holding, &p, p.Desc, Money(), p.Amount());
    }
    // Must follow the payment loop, since the sums are complete only then.
    for (int i = 0; i < accountTotals_->Count(); ++i) {
        const TAccountTotal &sums = *accountTotals_->Item(i);
        TAccount bank(AccountInfo());
        bank.SetCode(sums.Account());
        for (const auto &[amount, option] : {std::pair{sums.CashTotal(), "A"}, std::pair{sums.EFTPOSTotal(), "E"},
                                             std::pair{sums.CreditCardTotal(), "R"}, std::pair{sums.DebitCardTotal(), "D"},
                                             std::pair{sums.FinanceTotal(), "F"}}) {
            // An account entry exists even if all its payments were posted singly, so untouched
            // totals are skipped here.
            if (amount.isZero())
                continue;
            QString desc;
            da.GetPayOpsDesc(QLatin1String(option), desc);
            glLine(bank, nullptr, QStringLiteral("RECORD A/R PAYMENT BATCH ") + desc, amount, Money());
        }
    }
    // Set before the inner batch posts; the posted batch record was already added above.
    gl.SetSkipPstdGLBatch(true);
    gl.Post(lines);
}

void TAdsARPaymentConfirmBatch::Load()
{
    TCustomARPaymentConfirmBatch::Load();
    QString code;
    GetDataAccess().GetARHoldAcct(code);
    // Load selects by this account's full code and gives its entity to each payment, so Post books
    // the bank side under the same entity.
    const TAccount hold = keptAccount(AccountInfo(), code, Entity);
    db::Query q(con_, QStringLiteral("SELECT G.ID, G.Ref, G.InvC, G.Debit, G.[Desc], G.Acct FROM GL G WHERE G.Debit <> 0 "
                                     "AND (G.Rec IS NULL OR G.Rec = '') AND G.Currec = 'X' AND G.Acct = :Acct "
                                     "AND G.Source = 'AR' ORDER BY G.%1")
                          .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(QStringLiteral("Acct"), hold.GetFullCode());
    q.open();
    for (; !q.eof(); q.next()) {
        const auto f = [&q](const char *name) -> db::Field & { return q[QLatin1String(name)]; };
        TPaymentLine *p = AddPayment();
        p->ID = f("ID").asString();
        p->Ref = f("Ref").asFloat();
        // InvC holds the payment type code, and Post writes it back to the same field of the new
        // entries.
        p->PayType = f("InvC").asString();
        // Goes through the setter so that the batch total, later written to the posted batch
        // record, includes this row.
        p->SetAmount(f("Debit").asMoney());
        p->Entity = hold.GetEntity();
        p->Desc = f("Desc").asString();
        p->Acct = f("Acct").asString();
    }
}

std::unique_ptr<TCustomGLBatch> TAdsARPaymentConfirmBatch::CreateGLBatch()
{
    return MakeInnerGLBatch(con_, *this);
}

} // namespace zarn::posting
