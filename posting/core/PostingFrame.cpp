/*
 * Fills a posting form's header from a batch, and supplies a yes/no prompt, a money text and a
 * check for the "gl" module.
 */
#include "zarn/posting/PostingFrame.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/Format.h"

namespace zarn::posting {

bool AskToPost(int number, const QString &text)
{
    // Any answer other than Yes counts as a refusal.
    return ui::prompter().message(ui::MessageKind::Confirm, number, text, ui::Button::Yes | ui::Button::No) ==
           ui::Button::Yes;
}

QString BatchMoney(Money m)
{
    return ZarnFormat(QStringLiteral("%.2n"), {m.toDouble()});
}

void ShowBatch(TfrmPostingCommon &form, const TCustomBatch &batch, const QString &caption, int items)
{
    form.SetInfoItems(items);
    form.setWindowTitle(caption);
    // `items` is a bit set; a text whose bit is clear is not touched here.
    if (items & TfrmPostingCommon::iiBatch) {
        QString text = batch.Batch().trimmed();
        // Batch " 12 " with description "Rent" shows "12 - Rent"; a blank description leaves "12"
        // without a trailing dash.
        if (!batch.Description().trimmed().isEmpty())
            text += QStringLiteral(" - ") + batch.Description().trimmed();
        form.SetBatchText(text);
    }
    if (items & TfrmPostingCommon::iiPeriod)
        form.SetPeriodText(batch.Period().trimmed());
    if (items & TfrmPostingCommon::iiTotal)
        form.SetTotal(batch.Total());
}

bool GLInstalled()
{
    return ModuleInstalled(ModuleIndex(QStringLiteral("gl")));
}

} // namespace zarn::posting
