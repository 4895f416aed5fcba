#include "DemoSalesDetail.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <algorithm>

namespace zarn::tools {

void AddDemoSalesDetail(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    db::Transaction tx(con);
    // The movements fall in today's month, the adjustment a stock-take
    // shortfall, so the month's figures show a negative one.
    const QDate first(today.year(), today.month(), 1);
    const auto day = [&](int back) { return std::max(first, today.addDays(-back)); };
    con.execute(QStringLiteral("UPDATE ITEM SET INQTY = 30, INDATE = :IN, OUTQTY = 12.5, OUTDATE = :OUT, ADJQTY = -0.5, "
                               "ADJDATE = :ADJ, MTD_RCPTS = 30, MTD_ISSUE = 12.5, MTD_ADJ = -0.5, YTD_RCPTS = 120, "
                               "YTD_ISSUE = 86.5, YTD_ADJ = -0.5 WHERE ITEM = :K"),
                {{QStringLiteral("IN"), day(6)},
                 {QStringLiteral("OUT"), day(2)},
                 {QStringLiteral("ADJ"), day(1)},
                 {QStringLiteral("K"), RightJustify(QLatin1String(kDemoSalesDetailItem), 15)}});
    tx.commit();
}

} // namespace zarn::tools
