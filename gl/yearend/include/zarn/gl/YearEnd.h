#pragma once
// The year-end close of the general ledger: the closing batch that moves the
// closed year's income, expense and cost-of-sales balances into retained
// earnings, the undo of a posted close, and the purge that carries the
// balance-sheet movements into the opening balances and removes the year.
//
// Contract: every command is one unit of work on the program's connection
// (all of it or nothing, errors reported, never swallowed). Each begins by
// stepping on the Sys row, so two programs closing the year at once run one
// after the other and the second finds the first one's batch (6296). The
// purge claims REINIT (a posted close) inside its unit, so a second purge
// answers 6298; it refuses with 6115 while another session holds a lock on
// an ACCT row. All values reach SQL bound.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QString>


namespace zarn::gl {

// The year a command closes: the one before the current GL period's.
struct TClosingYear {
    QString yy;            // two digits
    QString year;          // four digits, for messages only
    QString closingPeriod; // yy + "12", or "13" with 13 periods
    QString first() const { return yy + QStringLiteral("01"); }
    QString last() const { return yy + QStringLiteral("13"); }
};
TClosingYear ComputeClosingYear(const QString &glPeriod, int acctPds);

class TfrmEOYClose {
public:
    // On `con`, writing `userName` on the lines it makes.
    TfrmEOYClose(db::ConnectionPtr con, QString userName);

    TClosingYear ClosingYear();
    // Whether an unposted closing batch of the closing period exists.
    bool ClosingBatchExists();

    // The commands without their questions. Create answers the new batch's
    // number (trimmed) and raises 6296 or 6297; Undo answers the number of
    // the year's rows left; Purge raises 6115 or 6298.
    QString CreateClosingBatchWork();
    int UndoYearEndWork();
    void PurgeYearWork();

    // The commands as the menu runs them: questions, then the work; a
    // refusal is shown and nothing changes.
    void CreateClosingBatch();
    void UndoYearEnd();
    void PurgeYear();

private:
    void claimSys();
    void deleteLines(const QStringList &lines, const db::Params &params);
    int removeClosingEntries(const TClosingYear &y);
    void appendClosingLines(const QString &acct, const QString &desc, db::Money a, db::Money b);

    db::ConnectionPtr con_;
    QString userName_;
    // The batch being built.
    QString batch_, period_;
    QDate date_;
};

// Mode 0 create, 1 undo, 2 purge (the two warnings are asked first).
void RunYearEnd(int mode);
void RunYearEndClose();
void RunYearEndUndo();
void RunYearEndPurge();

} // namespace zarn::gl
