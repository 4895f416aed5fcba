/*
 * Ask builds the confirmation question from the batch's number, total and period, while
 * GLJournalPostingEntry runs one controller, alive only for that call, through RunPosting and
 * returns its result.
 */
#include "zarn/posting/GLPost3.h"

#include "zarn/common/Messages.h"

namespace zarn::posting {

bool TdmGLPost3::Ask()
{
    const TADSGLBatch &batch = *Posting();
    return AskToPost(5097, FormatZarnMessage(5097, {LoadZarnResString(39), LoadZarnResString(215), batch.Batch().trimmed(),
                                                    BatchMoney(batch.Total()), batch.Period().trimmed()}));
}

bool GLJournalPostingEntry(const QString &batch, const QString &userName, const QString &connectPath, bool silent)
{
    TdmGLPost3 controller(batch, userName, connectPath, silent);
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(39)}), silent);
}

} // namespace zarn::posting
