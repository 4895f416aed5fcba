#include "zarn/posting/AccountSums.h"

#include "zarn/common/Format.h"

namespace zarn::posting {

using db::Money;

namespace {

QVariant statusAmount(Money m)
{
    return QVariant::fromValue(m.toDouble());
}

} // namespace

TAccountSums::TAccountSums(QString rptPdStart, HistExists histExists, StatusFn status)
    : rptPdStart_(std::move(rptPdStart)), histExists_(std::move(histExists)), status_(std::move(status))
{
}

TAccountSums::TAccountSums(db::Connection &con)
    : TAccountSums(con.scalar(QStringLiteral("SELECT RPTPDSTART FROM Sys")).toString(),
                   [&con](const QString &acct, const QString &period) {
                       return con
                                  .scalar(QStringLiteral("SELECT COUNT(*) FROM GLHist WHERE Acct = :Acct AND Period = :Period"),
                                          {{QStringLiteral("Acct"), acct}, {QStringLiteral("Period"), period}})
                                  .toInt() > 0;
                   })
{
    accountsChecked_ = false;
}

void TAccountSums::Add(const QString &acct, const QString &period, Money debit, Money credit)
{
    if (period > rptPdStart_)
        return;
    const bool old = period < rptPdStart_;
    const QString dr = old ? QStringLiteral("OldDR") : QStringLiteral("CurDR");
    const QString cr = old ? QStringLiteral("OldCR") : QStringLiteral("CurCR");
    const auto status = [this](const char *text, const QVariantList &args) {
        if (status_)
            status_(ZarnFormat(QLatin1String(text), args));
    };
    if (!debit.isZero())
        status("Increasing Account : %s Debits by : %m.", {acct, statusAmount(debit)});
    if (!credit.isZero())
        status("Increasing Account : %s Credits by : %m.", {acct, statusAmount(credit)});
    if (!debit.isZero())
        add(QStringLiteral("Acct"), dr, acct, QString(), debit);
    if (!credit.isZero())
        add(QStringLiteral("Acct"), cr, acct, QString(), credit);

    // The period's snapshot, where there is one.
    if (!histExists(acct, period))
        return;
    if (!debit.isZero())
        status("Increasing Account : %s in Period %s Debits by : %m.", {acct, period, statusAmount(debit)});
    if (!credit.isZero())
        status("Increasing Account : %s in Period %s Credits by : %m.", {acct, period, statusAmount(credit)});
    if (!debit.isZero())
        add(QStringLiteral("GLHist"), dr, acct, period, debit);
    if (!credit.isZero())
        add(QStringLiteral("GLHist"), cr, acct, period, credit);
}

// Summed per account: a run of thousands of lines on a few accounts updates
// each account's row once, not once per line (on PostgreSQL a row changed
// over and over in one unit costs more each time).
void TAccountSums::add(const QString &table, const QString &column, const QString &acct, const QString &period, Money amount)
{
    const QString key = table + QChar(0x1f) + column + QChar(0x1f) + acct + QChar(0x1f) + period;
    const auto [at, added] = sumAt_.try_emplace(key, sums_.size());
    if (added)
        sums_.push_back({table, column, acct, period, Money()});
    sums_[at->second].amount += amount;
}

void TAccountSums::AddSQL(sqlstatements::TSQLLines &lines)
{
    // The amount and keys bound: a few statement texts for a whole run.
    for (const Sum &t : sums_) {
        db::Params p{{QStringLiteral("Amount"), QVariant::fromValue(t.amount)}, {QStringLiteral("Acct"), t.acct}};
        QString where = QStringLiteral("Acct = :Acct");
        if (t.table == QLatin1String("GLHist")) {
            where += QStringLiteral(" AND Period = :Period");
            p.insert(QStringLiteral("Period"), t.period);
        }
        // Read on a connection, a row found then may be gone by the time the
        // unit runs (a preparation rebuilds the snapshot): no failure.
        lines.AddSQL(QStringLiteral("UPDATE %1 SET %2 = ROUND(IFNULL(%2, 0) + :Amount, 2) WHERE %3").arg(t.table, t.column, where),
                     p, !accountsChecked_);
    }
    sums_.clear();
    sumAt_.clear();
}

bool TAccountSums::histExists(const QString &acct, const QString &period)
{
    const auto key = std::pair{acct, period};
    auto it = histKnown_.find(key);
    if (it == histKnown_.end())
        it = histKnown_.emplace(key, histExists_(acct, period)).first;
    return it->second;
}

} // namespace zarn::posting
