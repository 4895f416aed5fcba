#pragma once
// Posting the AP debit and credit memos waiting in APMemo (TAPMemoLine, one
// memo on a posted invoice) and applying the credits a vendor or customer
// marked against open invoices (TAPLine, an AP row with ToApply).
//
// Contract (memos): every waiting memo is posted at once under a new batch
// number: a "DR" or "CR" row, the invoice balance raised by a debit or
// lowered by a credit, the memo account and the AP control account in the
// GL. The run first claims each memo it loaded by its record number,
// Reference, DRCR and Amt as loaded, so that a second program posting them
// meanwhile, or a memo removed or given another document, side or amount
// meanwhile, refuses the run (16037) and nothing is posted twice; a change
// to any other column is not seen. Exactly the memo rows loaded are
// removed (by record number), so a memo added while the run is in progress
// waits for the next.
// Contract (applications): the marked credits and invoices must balance
// (6222), none past its balance (6220) or of the wrong sign (6221); each
// balance is lowered by its ToApply (guarded, so none passes 0), ToApply
// cleared, and a "DR" or "CR" row records each application; no GL lines.

#include "zarn/posting/MemoTotals.h"

namespace zarn::posting {

class TAPMemoLine : public TMemoLineBase {
public:
    explicit TAPMemoLine(TCustomDRCRBatch *batch);
    QString CustID;
    QString Described() const override;

protected:
    void VerifyParty() override;
    void VerifyDocument() override;
};

class TCustomAPDRCRBatch : public TMemoRunOf<TAPMemoLine> {
public:
    const TMemoLedger &Ledger() const override;

protected:
    void VerifyRun(TdmCustomDataAccess &da) override;
    void AddBalanceMoveSQL(sqlstatements::TSQLLines &lines, const TMemoLineBase &memo) override;
    void AddLedgerRowSQL(sqlstatements::TSQLLines &lines, const TMemoLineBase &memo) override;
};

class TAdsAPDRCRBatch : public TCustomAPDRCRBatch {
public:
    void Load() override;
};

// ---- applications of unapplied credits -------------------------------------------------

class TAPLine : public TApplyLine {
public:
    using TApplyLine::TApplyLine;
    QString CustID, InvSeq;
    Money ToApply;
    Money Marked() const override { return ToApply; }
};

class TCustomAPUNBatch : public TApplyOf<TAPLine> {
public:
    ~TCustomAPUNBatch() override;
    void SetVendorID(const QString &v);
    void SetCustomerID(const QString &v);
    const QString &VendorID() const { return vendorID_; }
    const QString &CustomerID() const { return customerID_; }
    QString PartyID() const { return vendorID_.isEmpty() ? customerID_ : vendorID_; }
    const TApplyLedger &Ledger() const override;

protected:
    QString Word(const TApplyLine &item, bool credit) const override;
    Money VerifyItem(const TApplyLine &item, bool credit) override;
    void AddApplicationSQL(sqlstatements::TSQLLines &lines, const TApplyLine &item, bool credit,
                           const QDate &today) override;

private:
    QString vendorID_, customerID_, label_;
};

class TAdsAPUNBatch : public TCustomAPUNBatch {
public:
    // "Either the Vendor or Customer have to be set." without a party.
    void Load() override;
};

} // namespace zarn::posting
