#include "zarn/posting/ARPost3.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/posting/BatchSelect.h"
#include "zarn/ui/Prompt.h"

namespace zarn::posting {

namespace {

bool askToPost(int number, const QString &text)
{
    return ui::prompter().message(ui::MessageKind::Confirm, number, text, ui::Button::Yes | ui::Button::No) ==
           ui::Button::Yes;
}

QString batchMoney(Money m)
{
    return ZarnFormat(QStringLiteral("%.2n"), {m.toDouble()});
}

// The window's batch, caption, period and total of one loaded batch.
void showOneBatch(TfrmPostingCommon &form, const TCustomBatch &batch, const QString &caption)
{
    form.SetInfoItems(TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod);
    form.setWindowTitle(caption);
    QString text = batch.Batch().trimmed();
    if (!batch.Description().trimmed().isEmpty())
        text += QStringLiteral(" - ") + batch.Description().trimmed();
    form.SetBatchText(text);
    form.SetPeriodText(batch.Period().trimmed());
    form.SetTotal(batch.Total());
}

} // namespace

// ---- AR invoice batches -----------------------------------------------------------------

TdmARInvPost::~TdmARInvPost() = default;

void TdmARInvPost::SelectBatch(QString &batch)
{
    const bool journalPrintedOnly = !CheckRights(UserName(), kARInvoiceOverrideRight, Connection());
    SelectPostingBatch(QStringLiteral("AR"), journalPrintedOnly, ConnectionPtr(), false, batch);
}

bool TdmARInvPost::LoadBatch()
{
    batch_ = std::make_unique<TADSARBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    if (MultiBatch()) {
        qryAllBatches_ = std::make_unique<db::Query>(ConnectionPtr());
        qryAllBatches_->setSql(QStringLiteral("SELECT Batch FROM BatchTTL WHERE BatchType = 'AR' AND Total <> 0 "
                                              "ORDER BY Batch"));
        qryAllBatches_->open();
        qryAllBatches_->first();
    } else {
        batch_->Load();
    }
    return true;
}

bool TdmARInvPost::Confirm()
{
    if (Silent())
        return true;
    if (MultiBatch()) {
        const int count = int(qryAllBatches_->recordCount());
        return askToPost(5096, FormatZarnMessage(5096, {count, LoadZarnResString(36)}));
    }
    return askToPost(5097, FormatZarnMessage(5097, {LoadZarnResString(36), LoadZarnResString(215),
                                                    batch_->Batch().trimmed(), batchMoney(batch_->Total()),
                                                    batch_->Period().trimmed()}));
}

bool TdmARInvPost::Verify()
{
    return batch_->Verify();
}

bool TdmARInvPost::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

bool TdmARInvPost::NextBatch()
{
    if (!qryAllBatches_ || !qryAllBatches_->isActive() || qryAllBatches_->eof())
        return false;
    const QString batch = (*qryAllBatches_)[QStringLiteral("Batch")].asString();
    SetBatch(batch);
    batch_->SetBatch(batch);
    try {
        batch_->Load();
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const std::exception &e) {
        // Removed since the list was read: shown, and the run goes on.
        DoError(PostingMessageOf(e));
        batch_->Clear();
    }
    if (PostingForm())
        showOneBatch(*PostingForm(), *batch_, QStringLiteral("Posting AR Invoice Batch..."));
    return true;
}

void TdmARInvPost::AfterBatch()
{
    if (qryAllBatches_ && qryAllBatches_->isActive())
        qryAllBatches_->next();
}

void TdmARInvPost::ShowBatchInfo()
{
    TfrmPostingCommon &form = *PostingForm();
    if (MultiBatch()) {
        form.SetInfoItems(0);
        form.setWindowTitle(QStringLiteral("Posting All AR Invoice Batches..."));
        return;
    }
    showOneBatch(form, *batch_, QStringLiteral("Posting AR Invoice Batch..."));
}

// ---- AR payment batches ------------------------------------------------------------------

TdmARPayPost::~TdmARPayPost() = default;

void TdmARPayPost::SelectBatch(QString &batch)
{
    const bool journalPrintedOnly = !CheckRights(UserName(), kARPaymentOverrideRight, Connection());
    SelectPostingBatch(QStringLiteral("PA"), journalPrintedOnly, ConnectionPtr(), false, batch);
}

bool TdmARPayPost::LoadBatch()
{
    batch_ = std::make_unique<TAdsARPaymentBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->Load();
    return true;
}

bool TdmARPayPost::Confirm()
{
    if (Silent())
        return true;
    return askToPost(5097, FormatZarnMessage(5097, {LoadZarnResString(36), LoadZarnResString(10024),
                                                    batch_->Batch().trimmed(), batchMoney(batch_->Total()),
                                                    batch_->Period().trimmed()}));
}

bool TdmARPayPost::Verify()
{
    return batch_->Verify();
}

bool TdmARPayPost::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmARPayPost::ShowBatchInfo()
{
    showOneBatch(*PostingForm(), *batch_, QStringLiteral("Posting AR Payment Batch..."));
}

// ---- entry routines ------------------------------------------------------------------------

bool ARInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath, bool silent)
{
    TdmARInvPost controller(batch, userName, connectPath, silent);
    controller.Open();
    if (!controller.Loaded())
        return false;
    const bool result = controller.Execute();
    if (result && !silent)
        ui::prompter().message(ui::MessageKind::Info, 5092, FormatZarnMessage(5092, {LoadZarnResString(10032)}));
    return result;
}

void ARInvoiceAllPostingEntry(const QString &userName, const QString &connectPath, bool silent)
{
    TdmARInvPost controller(TPostingBase::Multi{}, userName, connectPath, silent);
    controller.Open();
    if (controller.Loaded())
        controller.Execute();
}

bool ARPaymentPostingEntry(const QString &batch, const QString &userName, const QString &connectPath, bool silent)
{
    TdmARPayPost controller(batch, userName, connectPath, silent);
    controller.Open();
    if (!controller.Loaded())
        return false;
    const bool result = controller.Execute();
    if (result && !silent)
        ui::prompter().message(ui::MessageKind::Info, 5092, FormatZarnMessage(5092, {LoadZarnResString(10023)}));
    return result;
}

} // namespace zarn::posting
