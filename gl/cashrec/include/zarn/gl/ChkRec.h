#pragma once
// The cash account reconciliation's figures and writes, apart from any
// window: the statement's summary (account balance, open deposits and
// withdrawals, variance), the tick of one ledger row, the Post that marks
// the ticked rows reconciled and the Cancel that clears the ticks.
//
// Contract: the open totals always count every open row of the cash account
// up to the statement date (REC null, CURREC empty or blank), whatever a
// window shows; they are sums asked of the database, not walks. A tick is
// written at once (CURREC "X" or " ") with a guarded update, so a second
// window sees it. Post marks, in one unit of work, exactly the ticked open
// rows up to the statement date; ticks of later rows stay. Cancel clears
// only the ticks of open rows up to the statement date. A cash account
// missing from ACCT raises 6006 (82). Values reach SQL bound.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zarn::gl {

struct TRecSummary {
    db::Money bankBal, acctBal, debits, credits, variance;
};

class TChkRecData {
public:
    TChkRecData(db::ConnectionPtr con, QString cashAcct, QDate statementDate);

    const QString &CashAcct() const { return cashAcct_; }
    QDate StatementDate() const { return stmtDate_; }
    void SetStatementDate(QDate date);
    void SetBankBalance(db::Money balance);
    const TRecSummary &Summary() const { return sum_; }

    // The open totals, the account balance and the variance anew.
    void Recalc();
    // ACCTBAL - DEBITS + CREDITS - BANKBAL.
    void CalcVariance();

    // Ticks an unticked row and unticks a ticked one (by its REF); answers
    // whether it is ticked now. The open totals and the variance follow.
    bool ToggleTick(double ref);
    // Ticks (or unticks) every row of `refs` in one unit of work, each row
    // guarded on its state, so a row another window already set is left as
    // it is; answers how many rows changed. The figures follow.
    int SetTicks(const QList<double> &refs, bool tick);
    // Marks the ticked rows reconciled; answers how many.
    int Post();
    // Clears the ticks of the open rows up to the statement date.
    int CancelTicks();

private:
    db::ConnectionPtr con_;
    QString cashAcct_;
    QDate stmtDate_;
    TRecSummary sum_;
};

// The rows of one list (deposits: DEBIT <> 0, withdrawals: CREDIT <> 0) as
// the window shows them: open rows of the cash account up to the date.
QString ChkRecListSql(bool deposits);

// The GL program's command: the window, one at a time; 6299 and no window
// when no bank is chosen.
void ShowChkRec();

} // namespace zarn::gl
