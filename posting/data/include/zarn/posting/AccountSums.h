#pragma once
// What a posting adds to the accounts' sums as it writes GL rows: the
// prepared totals of the chart (Acct) and the period's snapshot (GLHist),
// which the trial balance and the year-ago figures read without going back
// to the GL. The engine's GL batch moves them through this one class, and
// every other writer of GL rows through AddGLRowsSQL, which uses it too, so
// a row reaches the same sums whichever program wrote it.
//
// Contract: Add takes one GL row's account, period and amounts. A period
// later than the reporting start moves nothing; an earlier one moves the
// Old columns, the start period itself the Cur columns. The period's
// snapshot moves only where its row exists (asked once per account and
// period). AddSQL appends one update per table, column, account and period,
// in the order first met, and starts again empty. The engine's batches
// verify every account first, so an account missing from the chart fails
// their unit; the writers that read on a connection post rows whose
// accounts were checked when entered, and an account removed since, or a
// snapshot row a preparation removed since, moves no sum (the preparation
// rebuilds them from the GL) rather than refusing the unit.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace zarn::posting {

class TAccountSums {
public:
    using HistExists = std::function<bool(const QString &acct, const QString &period)>;
    using StatusFn = std::function<void(const QString &)>;

    // `status`, when given, hears each increase as the engine's window shows it.
    TAccountSums(QString rptPdStart, HistExists histExists, StatusFn status = {});
    // The reporting start and the snapshot rows read on `con`; an account
    // not in the chart moves nothing.
    explicit TAccountSums(db::Connection &con);

    void Add(const QString &acct, const QString &period, db::Money debit, db::Money credit);
    void AddSQL(sqlstatements::TSQLLines &lines);

private:
    bool histExists(const QString &acct, const QString &period);
    void add(const QString &table, const QString &column, const QString &acct, const QString &period, db::Money amount);

    QString rptPdStart_;
    HistExists histExists_;
    StatusFn status_;
    bool accountsChecked_ = true;
    std::map<std::pair<QString, QString>, bool> histKnown_;
    struct Sum {
        QString table, column, acct, period; // period empty for Acct
        db::Money amount;
    };
    std::vector<Sum> sums_;
    std::map<QString, std::size_t> sumAt_;
};

} // namespace zarn::posting
