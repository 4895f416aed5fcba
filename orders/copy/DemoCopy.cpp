// The demo shop's order made from its first quote, as the new-document
// dialog makes it and the editor then opens it.

#include "zarn/orders/NewInvCopyDoc.h"

#include "zarn/base/TblSys.h"
#include "zarn/orders/OEUtil.h"

namespace zarn::orders {

QString AddDemoCopy(TdmSys &sys, const QDate &today)
{
    const QString quote = sys.MainCon()->scalar(QStringLiteral("SELECT MIN(Number) FROM OE WHERE Type = 'Q'")).toString();
    if (quote.isEmpty())
        return {};
    TdmNewInvCopyDoc copy(sys, {}, quote, dtQuote, dtOrder);
    copy.SetToday(today);
    copy.Execute();
    // The copy leaves the header's amounts out; the editor that opens the
    // new order for editing sums them from its lines.
    RecalcDocumentTotalsOn(sys.MainCon(), copy.NewNumber(), QStringLiteral("O"), false);
    return copy.NewNumber();
}

} // namespace zarn::orders
