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
// memo it loaded as it was loaded, so that a second program posting them
// meanwhile, or a memo changed meanwhile, refuses the run (16037) and
// nothing is posted twice; exactly the memo rows loaded are removed (by
// record number), so a memo added while the run is in progress waits for
// the next.
// Contract (applications): the marked payments and invoices must balance
// (6222), none past its balance (6291, 6292) nor below zero (6221), none
// dated after the application; each balance is lowered by its mark (guarded
// inside the unit: the mark still as loaded and the balance not past 0),
// the mark cleared, a "DR" or "CR" row records each application and the
// customer's buckets or credit move; no GL lines.

#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/MemoTotals.h"

#include <QDate>

namespace zarn::posting {

class TCustomARDRCRBatch;

class TARMemoLine : public TMemoLineBase {
public:
    explicit TARMemoLine(TCustomARDRCRBatch *batch);
    QDate Date;
    QString ID, Desc, Reference, InvNo, Type, OEDT;
    // The AR document's own date: its balance stays aged by it.
    QDate DocDate;
    qint64 RecNo = 0; // the ARMemo row
    QString MemoType; // the ARMemo row's Type, as loaded
    TAccount Account;
    // "Invoice", "Late Charge", "Unapplied Payment" or empty, by Type.
    QString DocName() const;
    void Verify() override;
};

class TCustomARDRCRBatch : public TCustomBatchWithGL {
public:
    TCustomARDRCRBatch();
    ~TCustomARDRCRBatch() override;
    Money CreditTotal() const { return totals_.Credit(); }
    Money DebitTotal() const { return totals_.Debit(); }
    TARMemoLine *Memo(int i) const { return static_cast<TARMemoLine *>(Line(i)); }
    TARMemoLine *AddMemo() { return static_cast<TARMemoLine *>(AddLine()); }
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    friend class TARMemoLine;
    void postMemo(sqlstatements::TSQLLines &lines, const TARMemoLine &memo);
    TMemoTotals totals_;
};

class TAdsARDRCRBatch : public TCustomARDRCRBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

// ---- applications of unapplied payments ------------------------------------------------

class TARLine : public TBatchDetLine {
public:
    using TBatchDetLine::TBatchDetLine;
    QString ID, Reference, InvNo, Type, Desc, Entity, OEDT;
    QDate Date;
    Money Bal, Amt, UnApplAmt;
};

class TCustomARUNBatch : public TCustomBatch {
public:
    ~TCustomARUNBatch() override;
    void SetCustomerID(const QString &v) { customerID_ = v; }
    const QString &CustomerID() const { return customerID_; }
    // The application date.
    void SetApplicationDate(const QDate &v) { date_ = v; }
    const QDate &ApplicationDate() const { return date_; }
    const std::vector<std::unique_ptr<TARLine>> &Payments() const { return payments_; }
    const std::vector<std::unique_ptr<TARLine>> &Invoices() const { return invoices_; }
    TARLine *AddPayment();
    TARLine *AddInvoice();
    // Also empties the customer and the application date.
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

protected:
    bool DoVerify() override;

private:
    void checkCustomer(const TARLine &line);
    void apply(sqlstatements::TSQLLines &lines, const TARLine &line, bool payment);
    QString customerID_;
    QDate date_;
    std::vector<std::unique_ptr<TARLine>> payments_, invoices_;
};

class TAdsARUNBatch : public TCustomARUNBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
