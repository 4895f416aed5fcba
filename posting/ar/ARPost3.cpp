/*
 * Runs the posting of AR invoice and AR payment batches. The entry routines build a controller for
 * one batch, or for a run over many, and hand it to RunPosting. In a run over many, LoadPosting
 * opens a list of batch numbers, NextBatch loads the batch at the list's current row, and
 * AfterBatch moves the list on. For a single invoice batch the list is not created, and
 * LoadPosting loads that batch directly.
 */
#include "zarn/posting/ARPost3.h"

#include "zarn/common/Messages.h"

namespace zarn::posting {

namespace {

const QString kOneBatch = QStringLiteral("Posting AR Invoice Batch...");

} // namespace

// ---- AR invoice batches -----------------------------------------------------------------

QString TdmARInvPost::Caption() const
{
    return MultiBatch() ? QStringLiteral("Posting All AR Invoice Batches...") : kOneBatch;
}

int TdmARInvPost::InfoItems() const
{
    return MultiBatch() ? 0 : TPostingFrame::InfoItems();
}

void TdmARInvPost::LoadPosting(TADSARBatch &batch)
{
    if (!MultiBatch()) {
        batch.Load();
        return;
    }
    qryAllBatches_ = std::make_unique<db::Query>(ConnectionPtr());
    // Batches whose total is zero are left out of the run. The numbers are read once, so a batch
    // stored after this point is not picked up.
    qryAllBatches_->setSql(QStringLiteral("SELECT Batch FROM BatchTTL WHERE BatchType = 'AR' AND Total <> 0 "
                                          "ORDER BY Batch"));
    qryAllBatches_->open();
    qryAllBatches_->first();
}

bool TdmARInvPost::Ask()
{
    if (MultiBatch()) {
        const int count = int(qryAllBatches_->recordCount());
        // The question for a run names the number of batches, while the one for a single batch
        // names its number, total and period.
        return AskToPost(5096, FormatZarnMessage(5096, {count, LoadZarnResString(36)}));
    }
    const TADSARBatch &batch = *Posting();
    return AskToPost(5097, FormatZarnMessage(5097, {LoadZarnResString(36), LoadZarnResString(215), batch.Batch().trimmed(),
                                                    BatchMoney(batch.Total()), batch.Period().trimmed()}));
}

bool TdmARInvPost::NextBatch()
{
    // Without a list, as in a single posting, or at its end there is no next batch.
    if (!qryAllBatches_ || !qryAllBatches_->isActive() || qryAllBatches_->eof())
        return false;
    const QString number = (*qryAllBatches_)[QStringLiteral("Batch")].asString();
    TADSARBatch &batch = *Posting();
    // The number goes to the controller and to the batch object, which keep it separately; Load
    // reads the batch by the latter.
    SetBatch(number);
    batch.SetBatch(number);
    try {
        batch.Load();
    } catch (const ui::PromptScriptError &) {
        // Caught first so that the general handler below cannot turn it into a shown message and
        // carry on.
        throw;
    } catch (const std::exception &e) {
        // Removed since the list was read: shown, and the run goes on.
        DoError(PostingMessageOf(e));
        // Leaves the batch object empty. The method still answers true, so the run does not end at
        // a batch that failed to load.
        batch.Clear();
    }
    if (PostingForm())
        ShowBatch(*PostingForm(), batch, kOneBatch);
    return true;
}

// NextBatch does not advance the list itself, so without this step it would load the same batch
// again.
void TdmARInvPost::AfterBatch()
{
    if (qryAllBatches_ && qryAllBatches_->isActive())
        qryAllBatches_->next();
}

// ---- AR payment batches ------------------------------------------------------------------

bool TdmARPayPost::Ask()
{
    const TAdsARPaymentBatch &batch = *Posting();
    return AskToPost(5097, FormatZarnMessage(5097, {LoadZarnResString(36), LoadZarnResString(10024), batch.Batch().trimmed(),
                                                    BatchMoney(batch.Total()), batch.Period().trimmed()}));
}

// ---- entry routines ------------------------------------------------------------------------

bool ARInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath, bool silent)
{
    TdmARInvPost controller(batch, userName, connectPath, silent);
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(10032)}), silent);
}

void ARInvoiceAllPostingEntry(const QString &userName, const QString &connectPath, bool silent)
{
    TdmARInvPost controller(TPostingBase::Multi{}, userName, connectPath, silent);
    RunPosting(controller);
}

bool ARPaymentPostingEntry(const QString &batch, const QString &userName, const QString &connectPath, bool silent)
{
    TdmARPayPost controller(batch, userName, connectPath, silent);
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(10023)}), silent);
}

} // namespace zarn::posting
