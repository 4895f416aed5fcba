/*
 * Forwards this program's two posting calls to the base library and hands their bool answers back
 * unchanged; the batch call names its export itself, while the roll change only passes its
 * arguments on.
 */
#include "zarn/ad/ADPosting.h"

#include "zarn/base/Posting.h"

namespace zarn::ad {

bool CallIPAdjustmentPosting(const QString &batch, const QString &userName, const QString &connectPath, bool flag)
{
    Q_UNUSED(flag)
    return CallPostingBatch(QStringLiteral("IPAdjustmentPosting"), batch, userName, connectPath);
}

bool CallADChangeRoll(const QString &userName, const QString &connectPath, const QString &oeNumber,
                      const QString &oeType, const QString &newItem, int recordNo, int itemLoc)
{
    return CallPostingChangeRoll(userName, connectPath, oeNumber, oeType, newItem, recordNo, itemLoc);
}

} // namespace zarn::ad
