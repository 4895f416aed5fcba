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
#include "zarn/posting/PostingBase.h"

#include <array>

namespace zarn::posting {

// Cash and cheques, EFTPOS, credit cards, debit cards, finance.
using TPaymentGroups = std::array<bool, 5>;

class TdmPayConf : public TPostingBase {
public:
    TdmPayConf(const QDate &date, const TPaymentGroups &groups, const QString &entity, const QString &period,
               const QString &userName, const QString &connectPath, bool silent = false,
               TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    ~TdmPayConf() override;
    TAdsARPaymentConfirmBatch *ConfirmBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    QDate date_;
    TPaymentGroups groups_;
    QString entity_, period_;
    std::unique_ptr<TAdsARPaymentConfirmBatch> batch_;
};

class TdmARRefund3 : public TPostingBase {
public:
    using TPostingBase::TPostingBase;
    ~TdmARRefund3() override;
    TAdsARRefundBatch *RefundBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    std::unique_ptr<TAdsARRefundBatch> batch_;
};

class TdmARDRCRPost3 : public TPostingBase {
public:
    // A silent run posts into `period` on `date` (ARPERIOD and today when
    // not given).
    TdmARDRCRPost3(const QString &userName, const QString &connectPath, bool silent = false,
                   TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {}, const QString &period = {},
                   const QDate &date = {});
    ~TdmARDRCRPost3() override;
    TAdsARDRCRBatch *MemoBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    QString period_;
    QDate date_;
    std::unique_ptr<TAdsARDRCRBatch> batch_;
};

class TdmARUnPost : public TPostingBase {
public:
    // `customer` is the batch number the controller is made with (a blank
    // one gives "BATCH", which selects no rows).
    TdmARUnPost(const QString &customer, const QString &userName, const QString &connectPath, bool silent = false,
                TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    ~TdmARUnPost() override;
    void SetDate(const QDate &date);
    TAdsARUNBatch *UNBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    QDate date_;
    std::unique_ptr<TAdsARUNBatch> batch_;
};

// The entry routines of the exports: true when something was posted.
bool ARPaymentConfirmEntry(const QDate &date, const TPaymentGroups &groups, const QString &entity,
                           const QString &period, const QString &userName, const QString &connectPath);
bool ARRefundPostingEntry(const QString &batch, const QString &userName, const QString &connectPath);
bool ARDRCRPostingEntry(const QString &userName, const QString &connectPath);
bool PostARUnappliedApplication(const QString &customer, const QString &userName, const QString &connectPath,
                                bool silent, const QDate &date);

} // namespace zarn::posting
