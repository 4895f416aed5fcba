#pragma once
// Confirming AR payments banked through the AR holding account: the holding
// account's unreconciled debits of source "AR" that the user ticked
// (Currec 'X') become TPaymentLine objects of a TCustomARPaymentConfirmBatch
// (loaded by TAdsARPaymentConfirmBatch); Post moves each out of the holding
// account into the bank or cash account in one new GL batch.
//
// Contract: per payment one holding-account credit; one bank debit per
// payment, or, for a payment method whose group flag is set, one per bank
// account and method ("RECORD A/R PAYMENT BATCH " and the method's
// description). Each confirmed line is marked reconciled (Rec 'X') by a
// statement that also requires it still unreconciled and ticked, so a line
// confirmed by another program meanwhile refuses the whole run (16037).
// Nothing to confirm: 6226.

#include "zarn/posting/GLPostingObjs.h"

#include <QDate>

namespace zarn::posting {

class TCustomARPaymentConfirmBatch;

class TPaymentLine : public TBatchDetLine {
public:
    using TBatchDetLine::TBatchDetLine;
    QString ID;
    double Ref = 0; // GL.Ref of the holding-account line
    QString PayType, Entity, Desc, Acct;
    Money Amount() const { return amount_; }
    // Keeps the batch total the sum of the lines.
    void SetAmount(Money v);
    // The customer's own bank, when customer cash accounts are allowed.
    void Verify() override;

private:
    Money amount_;
};

class TCustomARPaymentConfirmBatch : public TCustomBatchWithGL {
public:
    ~TCustomARPaymentConfirmBatch() override;
    bool GroupCash = false, GroupEFTPOS = false, GroupFinance = false, GroupCreditCard = false, GroupDebitCard = false;
    QString Entity;
    TPaymentLine *Payment(int i) const { return static_cast<TPaymentLine *>(Line(i)); }
    TPaymentLine *AddPayment() { return static_cast<TPaymentLine *>(AddLine()); }
    void Clear() override;
    // The description "AR Pay Confirmation".
    void Load() override;
    void Post(sqlstatements::TSQLLines &lines) override;

protected:
    friend class TPaymentLine;
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;
    void AddToTotal(Money v) { TCustomBatch::AddToTotal(v); }

private:
    // The bank (or cash) account a payment of the customer goes to.
    QString bankAccount(const TPaymentLine &payment);
    std::unique_ptr<TAccountList> accountTotals_;
};

class TAdsARPaymentConfirmBatch : public TCustomARPaymentConfirmBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
