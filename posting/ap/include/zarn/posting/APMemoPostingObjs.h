#pragma once
// Posting the AP debit and credit memos waiting in APMemo (TAPMemoLine, one
// memo on a posted invoice) and applying the credits a vendor or customer
// marked against open invoices (TAPLine, an AP row with ToApply).
//
// Contract (memos): every waiting memo is posted at once under a new batch
// number: a "DR" or "CR" row, the invoice balance raised by a debit or
// lowered by a credit, the memo account and the AP control account in the
// GL; exactly the memo rows loaded are removed (by record number), so a memo
// added while the run is in progress waits for the next.
// Contract (applications): the marked credits and invoices must balance
// (6222), none past its balance (6220) or of the wrong sign (6221); each
// balance is lowered by its ToApply (guarded, so none passes 0), ToApply
// cleared, and a "DR" or "CR" row records each application; no GL lines.

#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/MemoTotals.h"

#include <QDate>

namespace zarn::posting {

class TCustomAPDRCRBatch;

class TAPMemoLine : public TMemoLineBase {
public:
    explicit TAPMemoLine(TCustomAPDRCRBatch *batch);
    QDate Date;
    QString CustID, ID, Desc, Reference, InvNo;
    qint64 RecNo = 0; // the APMemo row
    TAccount Account;
    void Verify() override;
};

class TCustomAPDRCRBatch : public TCustomBatchWithGL {
public:
    TCustomAPDRCRBatch();
    ~TCustomAPDRCRBatch() override;
    Money CreditTotal() const { return totals_.Credit(); }
    Money DebitTotal() const { return totals_.Debit(); }
    TAPMemoLine *Memo(int i) const { return static_cast<TAPMemoLine *>(Line(i)); }
    TAPMemoLine *AddMemo() { return static_cast<TAPMemoLine *>(AddLine()); }
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    friend class TAPMemoLine;
    TMemoTotals totals_;
};

class TAdsAPDRCRBatch : public TCustomAPDRCRBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

// ---- applications of unapplied credits -------------------------------------------------

class TAPLine : public TBatchDetLine {
public:
    using TBatchDetLine::TBatchDetLine;
    QString ID, CustID, InvNo, Reference, InvSeq, Desc, Entity;
    QDate Date;
    Money Bal, Amt, ToApply;
};

class TCustomAPUNBatch : public TCustomBatch {
public:
    ~TCustomAPUNBatch() override;
    void SetVendorID(const QString &v);
    void SetCustomerID(const QString &v);
    const QString &VendorID() const { return vendorID_; }
    const QString &CustomerID() const { return customerID_; }
    QString PartyID() const { return vendorID_.isEmpty() ? customerID_ : vendorID_; }
    const std::vector<std::unique_ptr<TAPLine>> &Credits() const { return credits_; }
    const std::vector<std::unique_ptr<TAPLine>> &Invoices() const { return invoices_; }
    TAPLine *AddCredit();
    TAPLine *AddInvoice();
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

protected:
    bool DoVerify() override;

private:
    void checkParty(const TAPLine &line);
    void apply(sqlstatements::TSQLLines &lines, const TAPLine &line, bool credit, QDate today);
    QString vendorID_, customerID_, label_;
    std::vector<std::unique_ptr<TAPLine>> credits_, invoices_;
};

class TAdsAPUNBatch : public TCustomAPUNBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    // "Either the Vendor or Customer have to be set." without a party.
    void Load() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
