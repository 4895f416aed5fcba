#pragma once
// Posting an AR refund batch ("RE"): refunds (TARRefundLine), each paying
// back part of what was paid on an invoice or late charge, or part of an
// unapplied payment, checked and turned into one statement list by
// TCustomARRefundBatch; TAdsARRefundBatch loads a stored batch (BATCHTTL,
// REFUNDS).
//
// Contract: Verify refuses a batch whose journal is not printed (whatever
// the user's rights), refunds of more than was paid (6278, 6279), than a
// credit holds (6276, 6277) or than an unapplied payment holds (6274, 6275),
// refunds dated before their document, and unknown customers or documents.
// Post claims the batch first (another program posting it meanwhile is
// refused, 16030), raises the refunded document's balance (lowers a
// payment's), guarded inside the unit so no balance passes what the Verify
// allowed; adds a "DR" row, moves the customer's bucket or credit, raises
// an AP invoice for the customer when refunds are not paid from the bank,
// books the GL pairs and removes the batch's REFUNDS rows (the ones loaded,
// by record number) and its header, all in one list.

#include "zarn/posting/GLPostingObjs.h"

#include <QDate>

namespace zarn::posting {

class TCustomARRefundBatch;

class TARRefundLine : public TBatchDetLine {
public:
    explicit TARRefundLine(TCustomARRefundBatch *batch);
    ~TARRefundLine() override;
    QDate Date;
    QString InvNo, ID, Desc, Entity;
    qint64 RecNo = 0; // the REFUNDS row
    Money Amt() const { return amt_; }
    const QString &Reference() const { return reference_; }
    const QString &Type() const { return type_; }
    const QString &OEDT() const { return oedt_; }
    // The refunded row's own date: its balance stays aged by it.
    const QDate &DocDate() const { return docDate_; }
    void SetAmt(Money v);
    // Looks the refunded row up (by reference, among "IN", "LC" and "UN")
    // and takes its type, OEDT and date.
    void SetReference(const QString &v);
    void Verify() override;

private:
    void count(int sign);
    Money amt_;
    QString reference_, type_, oedt_;
    QDate docDate_;
};

// The GL totals of one entity: per account, the payment and the invoice
// refunds.
class TRefEntityTotal : public TEntityList::TEntityTotal {
public:
    struct TAccountTotal {
        TAccountTotal(TRefEntityTotal *owner, const TAccountInfo *info, const QString &account);
        TRefEntityTotal *Owner;
        Money PaymentRefunds, InvoiceRefunds;
        TAccount Account;
    };
    explicit TRefEntityTotal(TEntityList *owner) : TEntityTotal(owner) {}
    int AccountCount() const { return int(accounts_.size()); }
    TAccountTotal &AccountTotal(int index) const { return *accounts_.at(size_t(index)); }
    // By account segment and cost centre of `account`; added when new.
    TAccountTotal &FindOrAddAccount(const QString &account);

private:
    std::vector<std::unique_ptr<TAccountTotal>> accounts_;
};

class TRefEntityList : public TEntityList {
public:
    explicit TRefEntityList(const TAccountInfo *info) : info_(info) {}
    const TAccountInfo *AccountInfo() const { return info_; }
    std::unique_ptr<TEntityTotal> TotalClass() override { return std::make_unique<TRefEntityTotal>(this); }
    TRefEntityTotal &RefFindOrAdd(const QString &entity) { return static_cast<TRefEntityTotal &>(*FindOrAdd(entity)); }
    TRefEntityTotal &RefItem(int index) const { return static_cast<TRefEntityTotal &>(*Item(index)); }

private:
    const TAccountInfo *info_;
};

class TCustomARRefundBatch : public TCustomBatchWithGL {
public:
    TCustomARRefundBatch();
    ~TCustomARRefundBatch() override;
    Money InvoiceRefunds() const { return invoiceRefunds_; }
    Money PaymentRefunds() const { return paymentRefunds_; }
    TARRefundLine *Refund(int i) const { return static_cast<TARRefundLine *>(Line(i)); }
    TARRefundLine *AddRefund() { return static_cast<TARRefundLine *>(AddLine()); }
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    friend class TARRefundLine;
    void postRefund(sqlstatements::TSQLLines &lines, const TARRefundLine &refund, TRefEntityList &totals, bool toBank);
    Money invoiceRefunds_, paymentRefunds_;
};

class TAdsARRefundBatch : public TCustomARRefundBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

protected:
    // A refusal of a batch that another program posted meanwhile (its
    // balances read after that posting) says so (16030).
    bool DoVerify() override;
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
