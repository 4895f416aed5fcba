// The demo shop's order made from its first quote, as the new-document
// dialog makes it.

#include "zarn/orders/NewInvCopyDoc.h"

#include "zarn/base/TblSys.h"

namespace zarn::orders {

QString AddDemoCopy(TdmSys &sys, const QDate &today)
{
    const QString quote = sys.MainCon()->scalar(QStringLiteral("SELECT MIN(Number) FROM OE WHERE Type = 'Q'")).toString();
    if (quote.isEmpty())
        return {};
    TdmNewInvCopyDoc copy(sys, {}, quote, dtQuote, dtOrder);
    copy.SetToday(today);
    copy.Execute();
    return copy.NewNumber();
}

} // namespace zarn::orders
