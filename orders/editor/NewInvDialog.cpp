#include "zarn/orders/NewInvDialog.h"

#include "zarn/orders/NewInvForm.h"

namespace zarn::orders {

// Until the dialog is built it answers as Cancel.
bool ExecuteNewDocumentDialog(TfrmNewInv &, const QString &, TdmNewInv &, int &templateKey, TDocType &,
                              QString &newNumber)
{
    newNumber.clear();
    templateKey = -1;
    return false;
}

} // namespace zarn::orders
