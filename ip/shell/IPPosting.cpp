/*
 * Forwards four posting actions to the kit's posting calls, pairing each with its library export
 * and handing the bool answer back unchanged.
 */
#include "zarn/ip/IPPosting.h"

#include "zarn/base/Posting.h"

namespace zarn::ip {

bool PostPurchaseOrdersSelective(const QString &userName, const QString &connectPath)
{
    return CallPostingDllSilent(userName, connectPath, false, QStringLiteral("IPPurchaseOrderPostingSelective"));
}

bool CallIPAdjustmentPosting(const QString &batch, const QString &userName, const QString &connectPath)
{
    // An empty batch is passed on as it is, which TfrmIPMain relies on to let the library offer
    // the batches.
    return CallPostingBatch(QStringLiteral("IPAdjustmentPosting"), batch, userName, connectPath);
}

bool PostValueAdjustments(const QString &userName, const QString &connectPath)
{
    return CallPostingUser(QStringLiteral("IPPostValueAdjustment"), userName, connectPath);
}

bool CallIPStockWastage(const QString &userName, const QString &connectPath, const QString &number,
                        const QString &docType)
{
    return CallPostingDocument(QStringLiteral("IPStockWastage"), userName, connectPath, number, docType);
}

} // namespace zarn::ip
