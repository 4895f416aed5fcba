#pragma once
// Posting receivables adjustments: the controllers TdmPayConf (confirming
// payments banked through the AR holding account), TdmARRefund3 (a refund
// batch), TdmARDRCRPost3 (every memo waiting in ARMemo) and TdmARUnPost
// (a customer's marked unapplied payments applied to its invoices), and the
// entry routines of the posting library's exports ARPaymentConfirm,
// ARRefundPosting, ARDRCRPosting and ARApplyUN.
//
// Contract: unless silent the user confirms; memos first ask for the period
// and date (the AR period and today proposed), a refund batch is picked
// among the journal-printed "RE" batches when none is given. Each run is
// verified and posted in one transaction; the entry routines show the
// closing message of a posted run. Silent callers (tests, batch jobs) give
// the memos' period and date instead of the dialog.

#include "zarn/posting/ARMemoPostingObjs.h"
#include "zarn/posting/ARPaymentConfirmPostingObjs.h"
#include "zarn/posting/ARRefundPostingObjs.h"
#include "zarn/posting/MemoPostControllers.h"

#include <array>

namespace zarn::posting {

// Cash and cheques, EFTPOS, credit cards, debit cards, finance.
using TPaymentGroups = std::array<bool, 5>;

class TdmPayConf : public TPostingFrame<TAdsARPaymentConfirmBatch> {
public:
    TdmPayConf(const QDate &date, const TPaymentGroups &groups, const QString &entity, const QString &period,
               const QString &userName, const QString &connectPath, bool silent = false,
               TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    TAdsARPaymentConfirmBatch *ConfirmBatch() const { return Posting(); }

protected:
    QString Caption() const override { return QStringLiteral("Posting Confirmed Payments to GL..."); }
    // The held payments of the whole ledger: no batch to name.
    int InfoItems() const override { return TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod; }
    void Prepare(TAdsARPaymentConfirmBatch &batch) override;
    void AfterLoad(TAdsARPaymentConfirmBatch &batch) override;
    bool Ask() override;

private:
    QDate date_;
    TPaymentGroups groups_;
    QString entity_, period_;
};

class TdmARRefund3 : public TPostingFrame<TAdsARRefundBatch> {
public:
    using TPostingFrame::TPostingFrame;
    TAdsARRefundBatch *RefundBatch() const { return Posting(); }

protected:
    QString BatchType() const override { return QStringLiteral("RE"); }
    QString Caption() const override { return QStringLiteral("Posting AR Refund Batch..."); }
    // A refund batch's sums are asked about, not shown.
    int InfoItems() const override { return TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiPeriod; }
    bool Ask() override;
};

class TdmARDRCRPost3 : public TMemoPostController<TAdsARDRCRBatch> {
public:
    // A silent run posts into `period` on `date` (ARPERIOD and today when
    // not given).
    TdmARDRCRPost3(const QString &userName, const QString &connectPath, bool silent = false,
                   TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {}, const QString &period = {},
                   const QDate &date = {});

protected:
    // In the system's price display format.
    QVariant Amount(Money m) const override;
};

class TdmARUnPost : public TApplyPostController<TAdsARUNBatch> {
public:
    // `customer` is the batch number the controller is made with (a blank
    // one gives "BATCH", which selects no rows).
    TdmARUnPost(const QString &customer, const QString &userName, const QString &connectPath, bool silent = false,
                TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    void SetDate(const QDate &date);

protected:
    QString Caption() const override { return QStringLiteral("Posting Unapplied Payments..."); }
    // The customer is the batch; the payments are applied on the date given.
    void PrepareParty(TAdsARUNBatch &batch) override;
    int CreditsWord() const override { return 293; }

private:
    QDate date_;
};

// The entry routines of the exports: true when something was posted.
bool ARPaymentConfirmEntry(const QDate &date, const TPaymentGroups &groups, const QString &entity,
                           const QString &period, const QString &userName, const QString &connectPath);
bool ARRefundPostingEntry(const QString &batch, const QString &userName, const QString &connectPath);
bool ARDRCRPostingEntry(const QString &userName, const QString &connectPath);
bool PostARUnappliedApplication(const QString &customer, const QString &userName, const QString &connectPath,
                                bool silent, const QDate &date);

} // namespace zarn::posting
