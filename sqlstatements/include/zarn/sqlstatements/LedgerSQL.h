#pragma once
// The statements that write the ledgers every area posts to: a receivables
// row (AR), a general ledger row (GL), the posted-batch register
// (PstdGLBatch) and the move of an open item's balance (AR or AP). The
// posting engine writes through them, and so do the order areas, which sit
// below the engine and cannot reach it. Every value is bound.
//
// Insert columns stand in a fixed order; a column marked below is left out,
// name and value, when:
//   ?  a text that is empty once blanks are trimmed (the text itself is
//      written untrimmed),
//   !  an empty text (blanks count as content),
//   #  a number that is 0 or a date that is not set (negatives are written).
// Descriptions marked 40 or 35 are cut to that many characters.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>
#include <optional>

namespace zarn::sqlstatements {

using db::Money;

// AR: Batch, Entity?, ID, InvNo?, Reference, Type, Desc?, Date, Amt, Bal#,
// OEDT?, Due#. With ZeroBalWritten a balance of 0 is written, not left out;
// the receivables' readers take a balance left out for 0 either way.
struct TARInsertValues {
    QString Batch, Entity, ID, InvNo, Reference, Type, Desc;
    QDate Date;
    Money Amt, Bal;
    QString OEDT;
    QDate Due;
    bool ZeroBalWritten = false;
};
void ARInsertSQL(const TARInsertValues &v, TSQLStatement &Statement);

// GL: ID?, Acct, InvC?, Batch, Desc? (40), Source, Period, TaxCode?,
// UserName, Date, Debit#, Credit#, Ref, Closing, IntID1#
struct TGLInsertValues {
    QString ID, Acct, InvC, Batch, Desc, Source, Period, TaxCode, UserName;
    QDate Date;
    Money Debit, Credit;
    Money Ref; // the row's whole reference number
    bool Closing = false;
    qint32 IntID1 = 0;
};
void GLInsertSQL(const TGLInsertValues &v, TSQLStatement &Statement);

// PstdGLBatch: Batch, Desc! (35), Source!, Period!, Total#
struct TPstdGLBatchInsertValues {
    QString Batch, Desc, Source, Period;
    Money Total;
};
// Looks the batch up on `con` at once (outside any posting transaction) and
// appends the INSERT to `Lines` only when it is not recorded yet. Not
// checked: a second program that records the batch meanwhile is no failure.
void PstdGLBatchInsertSQL(TSQLLines &Lines, db::Connection &con, const TPstdGLBatchInsertValues &v);
// Appends the same INSERT without looking first: it writes the row only when
// the register does not hold the batch when the unit of work runs it; a
// second program that recorded the batch meanwhile, or is recording it in a
// unit not yet committed, is no failure. Not checked (it changes no row then).
void PstdGLBatchInsertIfAbsentSQL(TSQLLines &Lines, const TPstdGLBatchInsertValues &v);
// Adds `Amount` to the batch's Total (a missing Total counts as 0), rounded
// to cents. Checked: the batch must be recorded.
TSQLStatement PstdGLBatchAddTotalSQL(const QString &Batch, Money Amount);

// Moves an open item's balance: BAL becomes BAL + Delta (a missing BAL
// counts as 0), rounded to cents. The row is named by its record number when
// RecNo is set, else by Reference and Type, and InvNo too when it is not
// empty or InvNoAlways is set (an empty InvNo then names the rows without
// one, not every row of the reference). With WhenBal the row moves only while its BAL is still that amount:
// the value read to decide the move, checked again inside the unit of work.
enum class TOpenItemLedger { AR, AP };
struct TLedgerBalanceMoveValues {
    TOpenItemLedger Ledger = TOpenItemLedger::AR;
    qint64 RecNo = 0;
    QString Reference, Type, InvNo;
    Money Delta;
    std::optional<Money> WhenBal;
    bool InvNoAlways = false;
};
void LedgerBalanceMoveSQL(const TLedgerBalanceMoveValues &v, TSQLStatement &Statement);

} // namespace zarn::sqlstatements
