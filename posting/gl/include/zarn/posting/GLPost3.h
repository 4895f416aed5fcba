#pragma once
// Posting a stored GL journal batch: the controller TdmGLPost3 and the entry
// routine of the posting library's export GLJournalPosting.
//
// Contract: with an empty batch number the user picks a GL batch ("Select
// Batch"; only journal-printed batches without menu right 27); the user
// confirms (message 5097) unless silent; the batch is verified and posted in
// one transaction, and the stored batch is removed in it.

#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/PostingFrame.h"

namespace zarn::posting {

class TdmGLPost3 : public TPostingFrame<TADSGLBatch> {
public:
    using TPostingFrame::TPostingFrame;
    TADSGLBatch *GLBatch() const { return Posting(); }

protected:
    QString BatchType() const override { return QStringLiteral("GL"); }
    int OverrideRight() const override { return kPostOverrideRight; }
    QString Caption() const override { return QStringLiteral("Posting GL Journal Batch..."); }
    bool Ask() override;
};

// The entry routine of GLJournalPosting: true when the batch was posted.
bool GLJournalPostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                           bool silent = false);

} // namespace zarn::posting
