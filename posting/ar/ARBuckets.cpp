/*
 * Works out which ageing column of CustBal a customer's amount belongs to and builds the
 * statements that move it, next to checks and helpers shared by the receivable batches. One bucket
 * choice serves two ways of writing: AddCustBalBucketSQL adds an UPDATE at once, while
 * TCustBalMoves nets the moves per customer until Write turns them into one UPDATE each. Nothing
 * here runs those statements; they are only added to the caller's TSQLLines. The helpers in arpost
 * verify periods, tax and system accounts, load a batch header and make the inner ledger batch.
 */
#include "zarn/posting/ARBuckets.h"

#include "ARPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/posting/DataAccess.h"
#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/RunMemo.h"

#include <QStringList>
#include <algorithm>

namespace zarn::posting {

using sqlstatements::TSQLLines;

using namespace arpost;

namespace {

// The bucket a move of `date` goes to, and whether BALANCE moves with it;
// the status line says so.
struct Bucket {
    QString column;
    bool withBalance = true;
};

// Compares the date with the current AR period and the two before it. With a current period of 1
// to 31 March, 5 April gives FUTURE, 10 March CURRENT, 20 February OVER30 and 15 January OVER60;
// whatever matches none of these falls to OVER90. The status line is added here, so both callers
// report each move even when the amounts are netted later.
Bucket bucketOf(TSQLLines &lines, TdmCustomDataAccess &da, const QString &custID, db::Money amount, const QDate &date,
                bool checkPeriod, const QDate &movedOn)
{
    QString period;
    da.GetARPeriod(period);
    if (checkPeriod && !da.LocatePeriod(period))
        throw EZarnException(6006, {157});
    QDate start, end;
    da.GetPeriodDates(period, start, end);

    QString column, label;
    bool withBalance = true;
    // This test comes first, so a valid movedOn after the period's end sends the move to FUTURE
    // even when the date itself lies in the current period or an older one.
    if (date > end || (movedOn.isValid() && movedOn > end)) {
        column = QStringLiteral("FUTURE");
        label = QStringLiteral("Future Balance");
        // BALANCE leaves future amounts out: only a move in one of the other four columns changes
        // it too.
        withBalance = false;
    } else if (da.IsDateInPeriod(period, date)) {
        // CURRENT is a reserved word in SQL, so the column name carries its own quotes.
        column = QStringLiteral("\"CURRENT\"");
        label = QStringLiteral("Current Balance");
    } else {
        QString prior;
        da.GetPriorPeriod(period, prior, true);
        if (da.IsDateInPeriod(prior, date)) {
            column = QStringLiteral("OVER30");
            label = QStringLiteral("Over 30 Day Balance");
        } else {
            QString older;
            da.GetPriorPeriod(prior, older, true);
            if (da.IsDateInPeriod(older, date)) {
                column = QStringLiteral("OVER60");
                label = QStringLiteral("Over 60 Day Balance");
            } else {
                column = QStringLiteral("OVER90");
                label = QStringLiteral("Over 90 Day Balance");
            }
        }
    }
    lines.AddStatusFmt(QStringLiteral("Adjusting Customer : %s's ") + label + QStringLiteral(" by : %m."),
                       {custID.trimmed(), M(amount)});
    return {column, withBalance};
}

} // namespace

void AddCustBalBucketSQL(TSQLLines &lines, TdmCustomDataAccess &da, const QString &custID, db::Money amount,
                         const QDate &date, bool subtract, bool checkPeriod, const QDate &movedOn)
{
    // The column name is put into the statement as text, which works because bucketOf picks it
    // from a fixed set. For OVER30 with subtract the result sets OVER30 and BALANCE, each to its
    // old value less :Amount, with NULL counted as 0.
    const Bucket bucket = bucketOf(lines, da, custID, amount, date, checkPeriod, movedOn);
    const QString op = subtract ? QStringLiteral(" - ") : QStringLiteral(" + ");
    // The amount bound: a few statement texts for a whole run.
    QString set = QStringLiteral("%1 = ROUND(IFNULL(%1, 0)%2:Amount, 2)").arg(bucket.column, op);
    if (bucket.withBalance)
        set += QStringLiteral(", BALANCE = ROUND(IFNULL(BALANCE, 0)%1:Amount, 2)").arg(op);
    lines.AddSQL(QStringLiteral("UPDATE CustBal SET %1 WHERE CustID = :CustID").arg(set),
                 {{QStringLiteral("CustID"), custID}, {QStringLiteral("Amount"), QVariant::fromValue(amount)}});
}

// Nets a move into the customer's running sums instead of writing a statement. An invoice of 100
// and a payment of 90 in the same current period leave 10 under CURRENT and 10 under BALANCE.
// Nothing reaches CustBal until Write is called.
void TCustBalMoves::Add(TSQLLines &lines, TdmCustomDataAccess &da, const QString &custID, db::Money amount,
                        const QDate &date, bool subtract, bool checkPeriod, const QDate &movedOn)
{
    const Bucket bucket = bucketOf(lines, da, custID, amount, date, checkPeriod, movedOn);
    // at_ maps a customer to an index in customers_, which stays right while the vector grows,
    // where a pointer could not. The index offered is the one the push_back below will fill, so
    // the two must stay together.
    const auto [at, added] = at_.try_emplace(custID, customers_.size());
    if (added)
        customers_.push_back({custID, {}});
    auto &columns = customers_[at->second].columns;
    const auto move = [&](const QString &column) {
        auto it = std::find_if(columns.begin(), columns.end(), [&](const auto &c) { return c.first == column; });
        if (it == columns.end())
            it = columns.insert(columns.end(), {column, db::Money()});
        it->second += subtract ? -amount : amount;
    };
    move(bucket.column);
    if (bucket.withBalance)
        move(QStringLiteral("BALANCE"));
}

// Adds one UPDATE per customer, in the order the customers first appeared. The sign is already in
// each sum, so the SQL always adds; two columns become parameters A0 and A1.
void TCustBalMoves::Write(TSQLLines &lines)
{
    for (const Customer &c : customers_) {
        QStringList set;
        db::Params p{{QStringLiteral("CustID"), c.custID}};
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const QString amount = QStringLiteral("A%1").arg(i);
            set << QStringLiteral("%1 = ROUND(IFNULL(%1, 0) + :%2, 2)").arg(c.columns[i].first, amount);
            p.insert(amount, QVariant::fromValue(c.columns[i].second));
        }
        lines.AddSQL(QStringLiteral("UPDATE CustBal SET %1 WHERE CustID = :CustID").arg(set.join(QStringLiteral(", "))), p);
    }
    // Emptying the sums makes a second Write add nothing, so no move is counted twice.
    Clear();
}

void TCustBalMoves::Clear()
{
    customers_.clear();
    at_.clear();
}

// The amount carries its own sign: closing an unapplied payment of 60 passes -60 and so lowers
// CREDIT.
void AddCustCreditSQL(TSQLLines &lines, const QString &custID, db::Money amount)
{
    lines.AddStatusFmt(QStringLiteral("Adjusting Customer : %s's Credit Amount by : %m."),
                       {custID.trimmed(), M(amount)});
    lines.AddSQL(QStringLiteral("UPDATE CustBal SET CREDIT = ROUND(IFNULL(CREDIT, 0) + :Amount, 2) WHERE CustID = :CustID"),
                 {{QStringLiteral("Amount"), QVariant::fromValue(amount)}, {QStringLiteral("CustID"), custID}});
}

namespace arpost {

// Tells three cases apart, each with its own message: no period given, a period that can't be
// found, and one that is closed. The closed flag means something only after the lookup has
// succeeded.
void VerifyOpenPeriod(TdmCustomDataAccess &da, const QString &period)
{
    if (period.trimmed().isEmpty())
        Fail(6105, {153});
    bool closed = false;
    if (!da.GetPeriodClosed(period, closed))
        Fail(6006, {216});
    if (closed)
        Fail(6120);
}

void VerifyBatchPeriod(TCustomBatch &batch)
{
    // The period is settled before the date, since the last check asks whether the date lies
    // inside that very period.
    TdmCustomDataAccess &da = batch.GetDataAccess();
    VerifyOpenPeriod(da, batch.Period());
    if (!batch.Date().isValid())
        Fail(6105, {4});
    if (!da.IsDateInPeriod(batch.Period(), batch.Date().date()))
        Fail(6123);
}

// Reads by batch.Batch(), so the number must be set beforehand. An empty result means the stored
// batch is gone and is raised as such before any field is read.
void LoadBatchHeader(const db::ConnectionPtr &con, TCustomBatch &batch)
{
    db::Query header(con);
    header.setSql(QStringLiteral("SELECT Period, \"Desc\", \"Date\", PrnJrnl FROM BATCHTTL WHERE Batch = :Batch"));
    header.setParam(QStringLiteral("Batch"), batch.Batch());
    header.open();
    if (header.eof())
        RaiseStoredBatchGone(*con, batch.Batch());
    batch.SetPeriod(header[QStringLiteral("Period")].asString());
    batch.SetDescription(header[QStringLiteral("Desc")].asString());
    batch.SetDate(QDateTime(header[QStringLiteral("Date")].asDate(), QTime(0, 0)));
    batch.SetPrnJrnl(header[QStringLiteral("PrnJrnl")].asBoolean());
}

// Recomputes the tax contained in each code's gross amount and compares it with the tax entered.
// With a rate of 10 and a gross of 110, 110 * 10 / (10 + 100) gives 10. Passing a rates map lets a
// caller with many documents look up each code's rate once; a null pointer asks every time.
void VerifyTaxLines(TdmCustomDataAccess &da, const TTaxLines &taxes, std::map<QString, Money> *rates)
{
    const auto rateOf = [&da](const QString &code) {
        Money rate;
        da.GetGSTRate(code, rate);
        return rate;
    };
    for (int i = 0; i < taxes.Count(); ++i) {
        const TTaxLine &tax = *taxes.Item(i);
        const Money rate = rates ? RememberedAnswer(*rates, tax.TaxCode(), [&] { return rateOf(tax.TaxCode()); })
                                 : rateOf(tax.TaxCode());
        // A code with no tax entered, or with a rate of zero, is not compared at all.
        if (tax.TaxAmount().isZero() || rate.isZero())
            continue;
        const Money expected =
            RoundTo2DP(tax.Amount().multipliedBy(rate.toDouble()).dividedBy((rate + Money(100)).toDouble()));
        Money diff = expected - tax.TaxAmount();
        // The sign is dropped so that too much and too little tax are judged alike; a difference
        // exactly at the limit still passes.
        if (diff < Money())
            diff = -diff;
        if (diff > Money::fromRaw(1000))
            throw EPostingVerifyFail(6218, {},
                                     {ZarnFormat(QStringLiteral("%m"), {M(expected)}),
                                      ZarnFormat(QStringLiteral("%m"), {M(tax.TaxAmount())})});
    }
}

// The getter is a member pointer, so one routine can check whichever system account the caller
// names. The caption goes into both the message for a blank account and the account check, so it
// must belong to that same getter.
void VerifySystemAccount(TCustomBatch &batch, void (TdmCustomDataAccess::*get)(QString &), int caption,
                         bool keepCodeEntity)
{
    TdmCustomDataAccess &da = batch.GetDataAccess();
    QString code;
    (da.*get)(code);
    TAccount account(batch.AccountInfo());
    account.SetCode(code);
    account.SetKeepCodeEntity(keepCodeEntity);
    if (account.AcctPart().trimmed().isEmpty())
        Fail(6105, {caption});
    da.VerifyAccount(account, caption);
}

// The caller owns the returned batch. It gets the outer batch's data access and user and the given
// connection, so both batches work against the same database session.
std::unique_ptr<TCustomGLBatch> MakeInnerGLBatch(const db::ConnectionPtr &con, const TCustomBatch &batch)
{
    auto gl = std::make_unique<TADSGLBatch>();
    gl->SetConnection(con);
    gl->SetDataAccess(batch.DataAccess());
    gl->SetUserName(batch.UserName());
    return gl;
}

} // namespace arpost

} // namespace zarn::posting
