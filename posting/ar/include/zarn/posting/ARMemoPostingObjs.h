#pragma once
// Posting the AR debit and credit memos waiting in ARMemo (TARMemoLine, one
// memo on a posted invoice, late charge or unapplied payment) and applying
// what a customer's unapplied payments and credit invoices were marked to
// settle of its open invoices (TARLine, an AR row with UnApplAmt).
//
// Contract (memos): every waiting memo is posted at once under a new batch
// number: the document's balance moved (a debit raises an invoice's and
// lowers a payment's, a credit the other way), a "DR" or "CR" row, the
// customer's aged balance (or credit, for a payment) moved, the memo
// account and the AR control account in the GL. The run first claims each
// memo it loaded by its record number, Reference, DRCR and Amt as loaded,
// so that a second program posting them meanwhile, or a memo removed or
// given another document, side or amount meanwhile, refuses the run (16037)
// and nothing is posted twice; a change to any other column is not seen.
// Exactly the memo rows loaded are removed (by
// record number), so a memo added while the run is in progress waits for
// the next.
// Contract (applications): the marked payments and invoices must balance
// (6222), none past its balance (6291, 6292) nor below zero (6221), none
// dated after the application; each balance is lowered by its mark (guarded
// inside the unit: the mark still as loaded and the balance not past 0),
// the mark cleared, a "DR" or "CR" row records each application and the
// customer's buckets or credit move; no GL lines.

#include "zarn/posting/MemoTotals.h"

namespace zarn::posting {

class TARMemoLine : public TMemoLineBase {
public:
    explicit TARMemoLine(TCustomDRCRBatch *batch);
    QString Type, OEDT;
    // The AR document's own date: its balance stays aged by it.
    QDate DocDate;
    QString MemoType; // the ARMemo row's Type, as loaded
    // "Invoice", "Late Charge", "Unapplied Payment" or empty, by Type.
    QString DocName() const;
    QString Described() const override;

protected:
    QString CheckingText() const override;
    void VerifyParty() override;
    void VerifyDocument() override;
};

class TCustomARDRCRBatch : public TMemoRunOf<TARMemoLine> {
public:
    const TMemoLedger &Ledger() const override;

protected:
    void VerifyRun(TdmCustomDataAccess &da) override;
    void AddBalanceMoveSQL(sqlstatements::TSQLLines &lines, const TMemoLineBase &memo) override;
    void AddLedgerRowSQL(sqlstatements::TSQLLines &lines, const TMemoLineBase &memo) override;
    void AddAfterMemoSQL(sqlstatements::TSQLLines &lines, const TMemoLineBase &memo) override;
};

class TAdsARDRCRBatch : public TCustomARDRCRBatch {
public:
    void Load() override;
};

// ---- applications of unapplied payments ------------------------------------------------

class TARLine : public TApplyLine {
public:
    using TApplyLine::TApplyLine;
    QString Type, OEDT;
    Money UnApplAmt;
    Money Marked() const override { return UnApplAmt; }
};

class TCustomARUNBatch : public TApplyOf<TARLine> {
public:
    ~TCustomARUNBatch() override;
    void SetCustomerID(const QString &v) { customerID_ = v; }
    const QString &CustomerID() const { return customerID_; }
    // The application date.
    void SetApplicationDate(const QDate &v) { date_ = v; }
    const QDate &ApplicationDate() const { return date_; }
    // Also empties the customer and the application date.
    void Clear() override;
    const TApplyLedger &Ledger() const override;

protected:
    void VerifyApplicationDate(TdmCustomDataAccess &da, const QString &period) override;
    QString Word(const TApplyLine &item, bool payment) const override;
    Money VerifyItem(const TApplyLine &item, bool payment) override;
    void AddApplicationSQL(sqlstatements::TSQLLines &lines, const TApplyLine &item, bool payment,
                           const QDate &) override;

private:
    QString customerID_;
    QDate date_;
};

class TAdsARUNBatch : public TCustomARUNBatch {
public:
    void Load() override;
};

} // namespace zarn::posting
