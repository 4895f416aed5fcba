#include "zarn/posting/GLPost3.h"

#include "zarn/posting/BatchSelect.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

namespace zarn::posting {

TdmGLPost3::~TdmGLPost3() = default;

void TdmGLPost3::SelectBatch(QString &batch)
{
    const bool journalPrintedOnly = !CheckRights(UserName(), kPostOverrideRight, Connection());
    SelectPostingBatch(QStringLiteral("GL"), journalPrintedOnly, ConnectionPtr(), false, batch);
}

bool TdmGLPost3::LoadBatch()
{
    batch_ = std::make_unique<TADSGLBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->Load();
    return true;
}

bool TdmGLPost3::Confirm()
{
    if (Silent())
        return true;
    const QString text = FormatZarnMessage(
        5097, {LoadZarnResString(39), LoadZarnResString(215), batch_->Batch().trimmed(),
               ZarnFormat(QStringLiteral("%.2n"), {batch_->Total().toDouble()}), batch_->Period().trimmed()});
    return ui::prompter().message(ui::MessageKind::Confirm, 5097, text, ui::Button::Yes | ui::Button::No) ==
           ui::Button::Yes;
}

bool TdmGLPost3::Verify()
{
    return batch_->Verify();
}

bool TdmGLPost3::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmGLPost3::ShowBatchInfo()
{
    TfrmPostingCommon &form = *PostingForm();
    form.SetInfoItems(TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod);
    form.setWindowTitle(QStringLiteral("Posting GL Journal Batch..."));
    QString text = batch_->Batch().trimmed();
    if (!batch_->Description().trimmed().isEmpty())
        text += QStringLiteral(" - ") + batch_->Description().trimmed();
    form.SetBatchText(text);
    form.SetPeriodText(batch_->Period());
    form.SetTotal(batch_->Total());
}

bool GLJournalPostingEntry(const QString &batch, const QString &userName, const QString &connectPath, bool silent)
{
    TdmGLPost3 controller(batch, userName, connectPath, silent);
    controller.Open();
    if (!controller.Loaded())
        return false;
    const bool result = controller.Execute();
    if (result && !silent)
        ui::prompter().message(ui::MessageKind::Info, 5092, FormatZarnMessage(5092, {LoadZarnResString(39)}));
    return result;
}

} // namespace zarn::posting
