#include "zarn/posting/MemoTotals.h"

#include "ARPostingText.h"
#include "zarn/db/Schema.h"
#include "zarn/posting/GLPostingObjs.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;

using namespace arpost;

void TMemoTotals::Move(const QString &drcr, const QString &entity, Money delta)
{
    const bool debit = drcr == QLatin1String("D");
    if (!debit && drcr != QLatin1String("C"))
        return;
    (debit ? debit_ : credit_) += delta;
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
        for (int i = 0; entities_ && i < entities_->Count(); ++i)
            add(&entities_->Item(i)->Entity(), entities_->Item(i)->Debit(), entities_->Item(i)->Credit());
    } else {
        add(nullptr, debit_, credit_);
    }
}

TMemoLineBase::~TMemoLineBase()
{
    count(-1);
}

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
    for (const qint64 recNo : recNos)
        lines.AddSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :RecNo").arg(table, QLatin1String(db::RecNoColumn)),
                     {{QStringLiteral("RecNo"), recNo}});
}

} // namespace zarn::posting
