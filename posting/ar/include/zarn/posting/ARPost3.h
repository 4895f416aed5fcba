#pragma once
// Posting AR invoice and payment batches: the controllers TdmARInvPost (one
// batch, or every AR batch with a non-zero total one after the other) and
// TdmARPayPost (one payment batch), and the entry routines of the posting
// library's exports ARInvoicePosting, ARInvoiceAllPosting and
// ARPaymentPosting.
//
// Contract: with an empty batch number the user picks an "AR" (or "PA")
// batch; only journal-printed ones unless the user holds common right 31
// (32 for payments). The user confirms (5096 or 5097) unless silent; each
// batch is verified and posted in one transaction and removed in it. In
// the all-batches mode a batch that fails verification is logged and
// skipped; the others are posted in the order of their numbers. The user
// name given is the one the rights are checked for: the library passes the
// user its log-on ticket verified.

#include "zarn/db/Query.h"
#include "zarn/posting/ARInvPostingObjs.h"
#include "zarn/posting/ARPaymentPostingObjs.h"
#include "zarn/posting/PostingBase.h"

namespace zarn::posting {

// Common rights that let a user post a batch whose journal is not printed.
inline constexpr int kARInvoiceOverrideRight = 31;
inline constexpr int kARPaymentOverrideRight = 32;

class TdmARInvPost : public TPostingBase {
public:
    using TPostingBase::TPostingBase;
    ~TdmARInvPost() override;
    TADSARBatch *ARBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    bool NextBatch() override;
    void AfterBatch() override;
    void ShowBatchInfo() override;

private:
    void fillBatchInfo();
    std::unique_ptr<TADSARBatch> batch_;
    std::unique_ptr<db::Query> qryAllBatches_;
};

class TdmARPayPost : public TPostingBase {
public:
    using TPostingBase::TPostingBase;
    ~TdmARPayPost() override;
    TAdsARPaymentBatch *PaymentBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    std::unique_ptr<TAdsARPaymentBatch> batch_;
};

// The entry routines of the exports: true when the batch was posted.
bool ARInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                           bool silent = false);
void ARInvoiceAllPostingEntry(const QString &userName, const QString &connectPath, bool silent = false);
bool ARPaymentPostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                           bool silent = false);

} // namespace zarn::posting
