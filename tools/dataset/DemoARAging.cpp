#include "DemoARAging.h"

// The demo's periods are calendar months.

namespace zarn::tools {

void RunDemoARAging(db::Connection &con)
{
    const QVariantList period = con.row(QStringLiteral("SELECT P.[START], P.[END] FROM Sys S INNER JOIN PERIODS P "
                                                       "ON P.PERIOD = S.ARPERIOD"));
    if (period.size() < 2)
        throw db::DbError(QStringLiteral("The demo's receivables period is not among its periods."));
    const QDate start = period[0].toDate();
    con.execute(QStringLiteral("EXECUTE PROCEDURE PrepARAging(:CurrentStart, :CurrentEnd, :Over30Start, :Over60Start, "
                               "FALSE, '', 0)"),
                {{QStringLiteral("CurrentStart"), start},
                 {QStringLiteral("CurrentEnd"), period[1].toDate()},
                 {QStringLiteral("Over30Start"), start.addMonths(-1)},
                 {QStringLiteral("Over60Start"), start.addMonths(-2)}});
}

} // namespace zarn::tools
