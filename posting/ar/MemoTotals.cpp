/*
 * Holds the common course of debit and credit memo runs and of applying settling items to
 * invoices. Memos report each change of side, amount or entity to the totals of their run, and
 * Post turns those totals into control account lines that offset the lines for the memos' own
 * accounts. An application instead keeps two lists, settling items and invoices, whose verified
 * amounts must agree. What differs between ledgers comes from the Ledger() record and from hooks
 * such as AddBalanceMoveSQL and VerifyItem, which the shared code calls at fixed points.
 */
#include "zarn/posting/MemoTotals.h"

#include "ARPostingText.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

#include <QLocale>

namespace zarn::posting {

using sqlstatements::TSQLLines;

using namespace arpost;

// Adds delta, which may be negative, to the debit or credit sum of the run and of the entity. A
// side other than D or C is ignored, so a memo whose side is not yet set counts nowhere.
void TMemoTotals::Move(const QString &drcr, const QString &entity, Money delta)
{
    const bool debit = drcr == QLatin1String("D");
    if (!debit && drcr != QLatin1String("C"))
        return;
    (debit ? debit_ : credit_) += delta;
    // An amount without an entity reaches the run's sums only.
    if (entity.trimmed().isEmpty())
        return;
    if (!entities_)
        entities_ = std::make_unique<TEntityList>();
    TEntityTotal *t = entities_->FindOrAdd(entity);
    if (debit)
        t->SetDebit(t->Debit() + delta);
    else
        t->SetCredit(t->Credit() + delta);
}

void TMemoTotals::Clear()
{
    debit_ = credit_ = Money();
    entities_.reset();
}

// Writes the control account's side of the run. Credits and debits get separate lines rather than
// one net line, and a zero sum gets none.
void TMemoTotals::AddControlLines(TCustomGLBatch &gl, const TAccountInfo *info, const TControl &c) const
{
    const auto add = [&](const QString *entity, Money debits, Money credits) {
        for (const auto &[amount, fromCredits] : {std::pair{credits, true}, std::pair{debits, false}}) {
            if (amount.isZero())
                continue;
            TGLBatchLine *line = gl.AddGLLine();
            auto account = std::make_unique<TAccount>(info);
            account->SetCode(c.code);
            account->SetKeepCodeEntity(true);
            if (entity)
                account->SetEntity(*entity);
            line->SetAccount(std::move(account));
            // With creditsDebited set, memo credits of 30.00 become a debit of 30.00 and memo
            // debits of 100.00 a credit of 100.00. With it unset, each sum stays on its own side.
            if (fromCredits == c.creditsDebited)
                line->SetDebit(amount);
            else
                line->SetCredit(amount);
            line->SetPeriod(c.period);
            line->SetDate(c.date);
            line->SetUserName(c.userName);
            line->SetSource(c.source);
            line->SetDesc(c.desc);
        }
    };
    if (info && info->MultiAcct) {
        // The entity list is made on first use, so it is null when no memo had an entity, and then
        // no line is added.
        for (int i = 0; entities_ && i < entities_->Count(); ++i)
            add(&entities_->Item(i)->Entity(), entities_->Item(i)->Debit(), entities_->Item(i)->Credit());
    } else {
        add(nullptr, debit_, credit_);
    }
}

// Keeps a pointer to the totals inside the batch, so the batch must not drop them before its
// memos. Without a batch the pointer is null and nothing is counted.
TMemoLineBase::TMemoLineBase(TCustomDRCRBatch *batch)
    : TBatchDetLine(batch), Account(batch ? batch->AccountInfo() : nullptr), run_(batch),
      totals_(batch ? &batch->totals_ : nullptr)
{
}

TMemoLineBase::~TMemoLineBase()
{
    count(-1);
}

QString TMemoLineBase::CheckingText() const
{
    const QString pattern = DRCR() == QLatin1String("D")   ? QStringLiteral("Checking Debit of %m on %s.")
                            : DRCR() == QLatin1String("C") ? QStringLiteral("Checking Credit of %m on %s.")
                                                          : QStringLiteral("Checking Adjustment of %m on %s.");
    return ZarnFormat(pattern, {M(Amount()), Described()});
}

// Runs the shared checks in a fixed order with the ledger's own in between. VerifyDocument comes
// after the side and reference tests, so it can count on D or C and a reference that is not blank.
// The memo must belong to a run, since its ledger is read at once.
void TMemoLineBase::Verify()
{
    TBatchDetLine::Verify();
    const TCustomDRCRBatch::TMemoLedger &ledger = run_->Ledger();
    if (Batch()->OnStatus)
        Batch()->OnStatus(CheckingText());
    VerifyParty();
    if (Amount().isZero())
        Fail(ledger.zeroAmountMessage, {6});
    if (!Date.isValid())
        Fail(6105, {4});
    if (Desc.trimmed().isEmpty())
        Fail(6105, {162});
    if (DRCR().trimmed().isEmpty())
        Fail(6105, {229});
    // Another value would be left out of the totals, and the memo would post without a control
    // amount.
    if (DRCR() != QLatin1String("C") && DRCR() != QLatin1String("D"))
        Fail(6201, {229});
    if (Reference.trimmed().isEmpty())
        Fail(6105, {230});
    VerifyDocument();
    VerifyMemoAccount(*DataAccess(), Account, ledger.memoAccounts, *AccountInfo());
    // The control line follows the memo's entity and the memo line follows its account's. If they
    // differed, say 01 and 02, neither entity would balance.
    if (AccountInfo() && AccountInfo()->MultiAcct && Entity() != Account.GetEntity())
        Fail(6203, {82, 7});
}

// The setters take the memo out with its old values, change one, and put it back with the new.
// Turning a debit of 50.00 into a credit moves -50.00 on the debit side, then 50.00 on the credit
// side.
void TMemoLineBase::count(int sign)
{
    if (totals_)
        totals_->Move(drcr_, entity_, sign > 0 ? amount_ : -amount_);
}

void TMemoLineBase::SetDRCR(const QString &v)
{
    count(-1);
    drcr_ = v;
    count(1);
    Changed();
}

void TMemoLineBase::SetAmount(Money v)
{
    count(-1);
    amount_ = v;
    count(1);
    Changed();
}

void TMemoLineBase::SetEntity(const QString &v)
{
    count(-1);
    entity_ = v;
    count(1);
    Changed();
}

// An account must exist before it can be told from a header account, which takes no postings.
// Control accounts are then limited to those in `allowed`, and inventory accounts are refused.
void VerifyMemoAccount(TdmCustomDataAccess &da, const TAccount &account, TControlAccounts allowed,
                       const TAccountInfo &info)
{
    if (account.AcctPart().trimmed().isEmpty())
        Fail(6105, {82});
    bool header = false;
    if (!da.AccountExists(account.GetFullCode(), header))
        Fail(6006, {82});
    if (header)
        Fail(6062, {82});
    da.CheckControlAccounts(account, 82, allowed, info);
    if (da.IsInventoryAccount(account))
        FailText(QStringLiteral("Account is set to an Item Inventory Account."));
}

void AddMemoRemovalSQL(TSQLLines &lines, const QString &table, const QList<qint64> &recNos)
{
    // Deletes by record number instead of emptying the table, so memos entered since the run was
    // loaded stay. The table name is put into the SQL text because a parameter cannot stand for
    // it.
    for (const qint64 recNo : recNos)
        lines.AddSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :RecNo").arg(table, QLatin1String(db::RecNoColumn)),
                     {{QStringLiteral("RecNo"), recNo}});
}

// ---- the memo run -----------------------------------------------------------------------

TCustomDRCRBatch::TCustomDRCRBatch()
{
    // Holds the place until Post takes the number of the inner GL batch.
    SetBatch(QStringLiteral("BATCH"));
}

TCustomDRCRBatch::~TCustomDRCRBatch()
{
    // The memos take their amounts out of the totals as they go.
    TCustomBatchWList::Clear();
}

void TCustomDRCRBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    // Follows the base Clear, because a memo destroyed after this would subtract from sums already
    // at zero.
    totals_.Clear();
}

void TCustomDRCRBatch::VerifyJournalPrinted()
{
    const TMemoLedger &ledger = Ledger();
    TdmCustomDataAccess &da = GetDataAccess();
    // A user holding the override right may post without a printed journal; the ledger's own
    // printed flag is asked only for others.
    if (!da.CheckRights(UserName(), ledger.overrideRight) && !(da.*ledger.journalPrinted)())
        Fail(6145, {ledger.runWord});
}

bool TCustomDRCRBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying %1 Debit / Credit Batch").arg(Ledger().name));
    // Checks on the run as a whole come before those on single memos. Failures leave as
    // exceptions, so the end is reached only when everything passed.
    VerifyRun(da);
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        MemoLine(i)->Verify();
    }
    return true;
}

void TCustomDRCRBatch::AddClaimSQL(TSQLLines &lines)
{
    const TMemoLedger &ledger = Ledger();
    // Another program posting the same memos waits here for this unit and
    // then finds them gone.
    const QString taken = EZarnException(16037, {ledger.runWord}).message();
    for (int i = 0; i < LineCount(); ++i) {
        const TMemoLineBase &memo = *MemoLine(i);
        // Setting DRCR to itself changes no data but makes the statement write to the row. The
        // WHERE clause repeats the values as loaded, so a memo that was deleted, or whose side,
        // amount or reference was edited, matches no row.
        lines.AddClaim(QStringLiteral("UPDATE %1Memo SET DRCR = DRCR WHERE %2 = :RecNo AND Reference = :Reference "
                                      "AND DRCR = :DRCR AND Amt = :Amt")
                           .arg(ledger.code, QLatin1String(db::RecNoColumn)),
                       {{QStringLiteral("RecNo"), memo.RecNo},
                        {QStringLiteral("Reference"), memo.Reference},
                        {QStringLiteral("DRCR"), memo.DRCR()},
                        {QStringLiteral("Amt"), QVariant::fromValue(memo.Amount())}},
                       taken);
    }
}

void TCustomDRCRBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    const TMemoLedger &ledger = Ledger();
    Heading(QStringLiteral("Processing %1 Debit / Credit Batch").arg(ledger.name));
    // The inner GL batch takes the run's new batch number once, when it is
    // made; every row of the run carries that number.
    TCustomGLBatch &gl = GLBatch();
    // Must come before any statement is queued, or rows would carry the placeholder number.
    SetBatch(gl.Batch());
    SetDescription(ledger.code + QStringLiteral(" Debit / Credit Memos"));
    gl.SetDescription(Description());
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), ledger.code, Period(), Total());
    for (int i = 0; i < LineCount(); ++i) {
        const TMemoLineBase &memo = *MemoLine(i);
        Progress(i + 1, LineCount());
        Status(ZarnFormat(memo.DRCR() == QLatin1String("D") ? QStringLiteral("Processing Debit of %m on %s.")
                                                            : QStringLiteral("Processing Credit of %m on %s."),
                          {M(memo.Amount()), memo.Described()}));
        // For each memo the balance move is queued first, then the ledger row, then what the
        // ledger adds afterwards; the GL line in between is only collected and posted at the end.
        AddBalanceMoveSQL(lines, memo);
        AddLedgerRowSQL(lines, memo);
        addMemoAccountLine(gl, memo);
        AddAfterMemoSQL(lines, memo);
    }
    QString control;
    (da.*ledger.controlAccount)(control);
    // One set of control lines serves the whole run, so it follows the loop over the memos.
    totals_.AddControlLines(gl, AccountInfo(),
                            {control, Period(), UserName(), ledger.code,
                             ledger.postedText + QLatin1Char(' ') +
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                             Date().date(), ledger.creditsDebited});
    lines.AddStatus(QStringLiteral("Removing %1 Memo Lines.").arg(ledger.code));
    QList<qint64> loaded;
    for (int i = 0; i < LineCount(); ++i)
        loaded << MemoLine(i)->RecNo;
    // Covers exactly the memos posted above, by the record numbers they were loaded with.
    AddMemoRemovalSQL(lines, ledger.code + QStringLiteral("Memo"), loaded);
    gl.SetSkipPstdGLBatch(true);
    gl.Post(lines);
}

void TCustomDRCRBatch::addMemoAccountLine(TCustomGLBatch &gl, const TMemoLineBase &memo)
{
    TGLBatchLine *line = gl.AddGLLine();
    auto account = std::make_unique<TAccount>(AccountInfo());
    account->Assign(memo.Account);
    line->SetAccount(std::move(account));
    // Puts the memo's own account on the side opposite the control account. With creditsDebited
    // set, a credit memo of 25.00 credits its account 25.00 and adds 25.00 to the control debit;
    // unset, the same memo debits its account.
    if ((memo.DRCR() == QLatin1String("C")) == Ledger().creditsDebited)
        line->SetCredit(memo.Amount());
    else
        line->SetDebit(memo.Amount());
    line->SetID(memo.ID);
    line->SetInvC(memo.InvNo);
    line->SetDate(memo.Date);
    line->SetPeriod(Period());
    line->SetDesc(memo.Desc);
    line->SetSource(Ledger().code);
    line->SetUserName(UserName());
}

std::unique_ptr<TCustomGLBatch> TCustomDRCRBatch::CreateGLBatch()
{
    return MakeInnerGLBatch(con_, *this);
}

// Reads the columns common to the memo tables and leaves the rest to readOwn, which runs last with
// the query still on the memo's row. ownColumns must not be empty, since it follows a comma in the
// SELECT. The entity is not set here.
void TCustomDRCRBatch::LoadMemos(const QString &ownColumns,
                                 const std::function<void(TMemoLineBase &, db::Query &)> &readOwn)
{
    db::Query memos(con_, QStringLiteral("SELECT %1 AS RecNo, Reference, DRCR, Amt, \"Desc\", ID, \"Date\", Acct, %2 "
                                        "FROM %3Memo ORDER BY %1")
                             .arg(QLatin1String(db::RecNoColumn), ownColumns, Ledger().code));
    memos.open();
    for (; !memos.eof(); memos.next()) {
        const auto f = [&memos](const char *name) -> db::Field & { return memos[QLatin1String(name)]; };
        auto *m = static_cast<TMemoLineBase *>(AddLine());
        m->RecNo = f("RecNo").asLargeInt();
        m->Reference = f("Reference").asString();
        // At this point the amount is still zero, so the totals first move at SetAmount.
        m->SetDRCR(f("DRCR").asString());
        m->SetAmount(f("Amt").asMoney());
        m->Desc = f("Desc").asString();
        m->ID = f("ID").asString();
        if (!f("Date").isNull())
            m->Date = f("Date").asDate();
        m->Account.SetCode(f("Acct").asString());
        readOwn(*m, memos);
    }
}

// ---- applications ------------------------------------------------------------------------

TCustomApplyBatch::~TCustomApplyBatch() = default;

// Appends an item to one of the two lists, which own it; the pointer returned is for filling it
// in. An earlier verification no longer covers the changed lists and is therefore reset.
TApplyLine *TCustomApplyBatch::AddItem(bool settling)
{
    auto &list = settling ? settling_ : invoices_;
    list.push_back(ItemClass());
    ResetVerify();
    return list.back().get();
}

void TCustomApplyBatch::Clear()
{
    TCustomBatch::Clear();
    settling_.clear();
    invoices_.clear();
}

bool TCustomApplyBatch::DoVerify()
{
    TdmCustomDataAccess &da = GetDataAccess();
    const TApplyLedger &ledger = Ledger();
    Heading(QStringLiteral("Verifying ") + ledger.heading);
    if (settling_.empty() && invoices_.empty())
        Fail(6226);
    QString period;
    (da.*ledger.period)(period);
    VerifyOpenPeriod(da, period);
    VerifyApplicationDate(da, period);
    Money settled, invoiced;
    for (const bool settling : {true, false})
        for (const auto &item : settling ? settling_ : invoices_) {
            Status(ZarnFormat(QStringLiteral("Verifying %s for %m"), {Word(*item, settling), M(item->Marked())}));
            (settling ? settled : invoiced) += VerifyItem(*item, settling);
        }
    // Payments of 80.00 against invoices of 50.00 and 30.00 agree; against 50.00 alone they fail
    // with 6222. The comparison uses what VerifyItem returns for each item.
    if (invoiced != settled)
        Fail(6222, {ledger.settlingWord, 7});
    // Both sides are equal here, so testing one is enough to refuse an application of nothing.
    if (settled.isZero())
        Fail(6223);
    return true;
}

void TCustomApplyBatch::Post(TSQLLines &lines)
{
    TCustomBatch::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    const TApplyLedger &ledger = Ledger();
    Heading(QStringLiteral("Processing ") + ledger.heading);
    QString period;
    (da.*ledger.period)(period);
    // Built from ledger code and period, so applications of one ledger in the same period share a
    // batch number.
    SetBatch(RightJustify(ledger.code + period.trimmed(), 8));
    da.AddPostedGLBatchSQL(lines, Batch(), ledger.description, ledger.code, period, Money());
    // Read once, so that the items carry one date even when the run passes midnight.
    const QDate today = QDate::currentDate();
    const int count = int(settling_.size() + invoices_.size());
    int position = 0;
    for (const bool settling : {true, false})
        for (const auto &item : settling ? settling_ : invoices_) {
            // The position runs on across both lists, so progress does not start over at the
            // invoices.
            Progress(++position, count);
            Status(ZarnFormat(QStringLiteral("Processing %s for %m"), {Word(*item, settling), M(item->Marked())}));
            AddApplicationSQL(lines, *item, settling, today);
        }
}

// Fills both lists with one query each, settling items first. The SQL from `sql` must have a
// :Party parameter and return the columns read below. Items are appended to whatever the lists
// already hold.
void TCustomApplyBatch::LoadItems(const std::function<QString(bool)> &sql, const QString &party,
                                  const std::function<void(TApplyLine &, db::Query &)> &readOwn)
{
    for (const bool settling : {true, false}) {
        db::Query q(con_);
        q.setSql(sql(settling));
        q.setParam(QStringLiteral("Party"), party);
        q.open();
        for (; !q.eof(); q.next()) {
            const auto f = [&q](const char *name) -> db::Field & { return q[QLatin1String(name)]; };
            TApplyLine *l = AddItem(settling);
            l->ID = f("ID").asString();
            l->Reference = f("Reference").asString();
            l->InvNo = f("InvNo").asString();
            if (!f("Date").isNull())
                l->Date = f("Date").asDate();
            l->Desc = f("Desc").asString();
            l->Bal = f("Bal").asMoney();
            l->Amt = f("Amt").asMoney();
            l->Entity = f("Entity").asString();
            // Comes last, so the ledger's reader can use the common fields already filled in.
            readOwn(*l, q);
        }
    }
}

} // namespace zarn::posting
