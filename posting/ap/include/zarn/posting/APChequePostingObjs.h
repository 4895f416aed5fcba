#pragma once
// Posting an AP cheque run: prepared cheques of a printed "CK" batch or the
// manual cheques of "APMAN" (TChequeLine, one CHECKS row) with the invoices
// each pays (TInvoice, an AP row by INVSEQ).
//
// Contract: Verify refuses a run that is empty, out of period, without a
// cheque or AP control account, a prepared batch not printed, a cheque void,
// of 0, negative, without invoices or not the sum of its invoices' payments,
// an invoice paid above its balance, and a vendor whose EFT account fails
// its check digits. Post appends per paid invoice a "PA" row and the balance
// update (guarded: a balance that would go below 0 fails the run), the EFT
// rows (one per vendor, the sum of its cheques), the bank credit GL lines
// (per cheque, or per payee with ByPayee), the AP control GL lines, the
// cheque history, and removes the CHECKS rows posted and the batch header.
// A manual run is posted under a new batch number. The batch is claimed
// first, so a second program posting it is refused and writes nothing.

#include "zarn/posting/GLPostingObjs.h"

#include <QDate>
#include <map>
#include <optional>
#include <vector>

namespace zarn::posting {

class TCustomAPChequeBatch;
class TChequeLine;

class TInvoice : public TBatchDetSubLine {
public:
    explicit TInvoice(TChequeLine *line);
    ~TInvoice() override;
    QString InvNo, InvSeq, Reference;
    Money Bal;
    Money PDToday() const { return pdToday_; }
    Money MPDToday() const { return mpdToday_; }
    const QString &Entity() const { return entity_; }
    Money Paid() const { return pdToday_ + mpdToday_; }
    void SetPDToday(Money v);
    void SetMPDToday(Money v);
    void SetEntity(const QString &v);
    void Verify() override;

private:
    TCustomAPChequeBatch *chequeBatch() const;
    Money pdToday_, mpdToday_;
    QString entity_;
};

class TChequeLine : public TBatchDetLineWList {
public:
    explicit TChequeLine(TCustomAPChequeBatch *batch);
    ~TChequeLine() override;
    QString ID, CustID, Check;
    QDate Date;
    bool Manual = false, Void = false, RePrint = false, Journaled = false;
    qint64 RecNo = 0; // the CHECKS row
    Money Amount() const { return amount_; }
    void SetAmount(Money v);
    TInvoice *Invoice(int i) const { return static_cast<TInvoice *>(SubLine(i)); }
    TInvoice *AddInvoice() { return static_cast<TInvoice *>(AddSubLine()); }
    void Verify() override;

protected:
    std::unique_ptr<TBatchDetSubLine> SubLineClass() override;

private:
    Money amount_;
};

struct TEFTTotal {
    QString VendID;
    Money Amount;
};

struct TGLCredit {
    QString Company, VendID, CustID;
    Money Amount;
    QString Check, Entity;
};

class TCustomAPChequeBatch : public TCustomBatchWithGL {
public:
    TCustomAPChequeBatch();
    ~TCustomAPChequeBatch() override;

    const TAccount &ChequeAccount() const { return chequeAccount_; }
    void SetChequeAccount(const QString &code);
    bool Prepared() const { return prepared_; }
    bool Printed() const { return printed_; }
    bool ByPayee() const { return byPayee_; }
    void SetPrepared(bool v) { prepared_ = v; ResetVerify(); }
    void SetPrinted(bool v) { printed_ = v; ResetVerify(); }
    void SetByPayee(bool v) { byPayee_ = v; ResetVerify(); }
    void SetAccountInfo(const TAccountInfo *info) override;
    TEntityList &EntityTotals();

    TChequeLine *Cheque(int i) const { return static_cast<TChequeLine *>(Line(i)); }
    TChequeLine *AddCheque() { return static_cast<TChequeLine *>(AddLine()); }

    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    friend class TChequeLine;
    friend class TInvoice;
    void paidMoved(const QString &entity, Money delta);
    void addTotal(Money delta) { AddToTotal(delta); }
    void postCheque(sqlstatements::TSQLLines &lines, const TChequeLine &cheque, int position);
    void addCredit(const TChequeLine &cheque, const TInvoice &inv);
    void postEFT(sqlstatements::TSQLLines &lines);
    void postBankCredits();
    void postControl();
    void postHistory(sqlstatements::TSQLLines &lines);
    // The vendor as the run found it, read once per vendor: a run pays
    // many cheques of one vendor. Empty when there is no such vendor.
    const std::optional<TVendorInfo> &vendorOf(const QString &id);

    TAccount chequeAccount_;
    std::unique_ptr<TEntityList> entityTotals_;
    bool prepared_ = true, printed_ = false, byPayee_ = false;
    std::vector<TEFTTotal> eft_;
    std::vector<TGLCredit> credits_;
    std::map<QString, size_t> eftIndex_, creditIndex_; // in the order first met, by key
    std::map<QString, std::optional<TVendorInfo>> vendors_; // for the run: cleared when it is verified again

};

class TAdsAPChequeBatch : public TCustomAPChequeBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
