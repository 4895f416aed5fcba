#pragma once
// Posting a stored GL journal batch: the controller TdmGLPost3 and the entry
// routine of the posting library's export GLJournalPosting.
//
// Contract: with an empty batch number the user picks a GL batch ("Select
// Batch"; only journal-printed batches without menu right 27); the user
// confirms (message 5097) unless silent; the batch is verified and posted in
// one transaction, and the stored batch is removed in it.

#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/PostingBase.h"

namespace zarn::posting {

class TdmGLPost3 : public TPostingBase {
public:
    using TPostingBase::TPostingBase;
    ~TdmGLPost3() override;
    TADSGLBatch *GLBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    std::unique_ptr<TADSGLBatch> batch_;
};

// The entry routine of GLJournalPosting: true when the batch was posted.
bool GLJournalPostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                           bool silent = false);

} // namespace zarn::posting
