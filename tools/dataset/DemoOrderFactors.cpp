/*
 * Gives a default order factor to each product and stock item that has none and answers how many
 * it handled. The items are read into a list before the first factor is added, so the query is
 * finished by the time ItemFactors, which its NOT EXISTS looks at, starts to change.
 */
#include "DemoOrderFactors.h"

#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"

namespace zarn::tools {

int AddDemoDefaultOrderFactors(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    QList<ad::TDefaultFactor> missing;
    {
        // A single factor row of whatever name is enough to leave an item out.
        db::Query q(sys.MainCon(), QStringLiteral("SELECT I.ITEM, I.UOFMORDERS, I.FACTOR, I.COST_A, I.BUFFCOST_A FROM ITEM I "
                                                  "WHERE I.TYPE IN (:P, :S) AND NOT EXISTS "
                                                  "(SELECT 1 FROM ItemFactors F WHERE F.Item = I.ITEM) ORDER BY I.ITEM"));
        q.setParam(QStringLiteral("P"), int(itProduct));
        q.setParam(QStringLiteral("S"), int(itStockItem));
        q.open();
        for (; !q.eof(); q.next())
            missing.append({q[QStringLiteral("ITEM")].asString(), q[QStringLiteral("UOFMORDERS")].value(),
                            q[QStringLiteral("FACTOR")].value(), q[QStringLiteral("COST_A")].value(),
                            q[QStringLiteral("BUFFCOST_A")].value()});
    }
    // One number source serves all the items in the list.
    TSysNumbers numbers(sys);
    for (const ad::TDefaultFactor &f : missing)
        ad::AddDefaultOrderFactor(con, numbers, f);
    return int(missing.size());
}

} // namespace zarn::tools
