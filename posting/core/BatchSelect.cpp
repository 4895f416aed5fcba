/*
 * Lets the user pick a batch in a modal dialog run through the prompter; batch is emptied first,
 * so a cancelled dialog leaves it empty.
 */
#include "zarn/posting/BatchSelect.h"

#include "zarn/picklists/BatchPick.h"
#include "zarn/ui/Prompt.h"

namespace zarn::posting {

void SelectPostingBatch(const QString &batchType, bool journalPrintedOnly, const db::ConnectionPtr &con,
                        bool printedOnly, QString &batch)
{
    batch.clear();
    auto dlg = picklists::TfrmBatchDlg::CreateOnConnection(batchType, journalPrintedOnly, printedOnly, false, con);
    if (ui::prompter().runModal(*dlg) == QDialog::Accepted)
        batch = dlg->GetBatch();
}

} // namespace zarn::posting
