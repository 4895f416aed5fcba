/*
 * Forwards the quote-group dialog to a function installed in one program-wide table; with none
 * installed the call does nothing.
 */
#include "zarn/orders/CopyDialogs.h"

namespace zarn::orders {

TCopyDialogAnswers &CopyDialogAnswers()
{
    static TCopyDialogAnswers answers;
    return answers;
}

void ExecuteQuoteGroupOptions(const QString &GroupNumber)
{
    if (CopyDialogAnswers().quoteGroupOptions)
        CopyDialogAnswers().quoteGroupOptions(GroupNumber);
}

} // namespace zarn::orders
