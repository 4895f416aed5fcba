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
#include "zarn/posting/PostingFrame.h"

namespace zarn::posting {

// Common rights that let a user post a batch whose journal is not printed.
inline constexpr int kARInvoiceOverrideRight = 31;
inline constexpr int kARPaymentOverrideRight = 32;

class TdmARInvPost : public TPostingFrame<TADSARBatch> {
public:
    using TPostingFrame::TPostingFrame;
    TADSARBatch *ARBatch() const { return Posting(); }

protected:
    QString BatchType() const override { return QStringLiteral("AR"); }
    int OverrideRight() const override { return kARInvoiceOverrideRight; }
    QString Caption() const override;
    // All batches: the window names each one as NextBatch loads it.
    int InfoItems() const override;
    // All batches: the list of them instead of one batch.
    void LoadPosting(TADSARBatch &batch) override;
    bool Ask() override;
    bool NextBatch() override;
    void AfterBatch() override;

private:
    std::unique_ptr<db::Query> qryAllBatches_;
};

class TdmARPayPost : public TPostingFrame<TAdsARPaymentBatch> {
public:
    using TPostingFrame::TPostingFrame;
    TAdsARPaymentBatch *PaymentBatch() const { return Posting(); }

protected:
    QString BatchType() const override { return QStringLiteral("PA"); }
    int OverrideRight() const override { return kARPaymentOverrideRight; }
    QString Caption() const override { return QStringLiteral("Posting AR Payment Batch..."); }
    bool Ask() override;
};

// The entry routines of the exports: true when the batch was posted.
bool ARInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                           bool silent = false);
void ARInvoiceAllPostingEntry(const QString &userName, const QString &connectPath, bool silent = false);
bool ARPaymentPostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                           bool silent = false);

} // namespace zarn::posting
