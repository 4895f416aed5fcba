#include "DemoARAging.h"

namespace zarn::tools {

namespace {

// The start of the period before the one starting on `start`, or the same
// day a month back when the dataset holds no earlier period.
QDate periodBefore(db::Connection &con, const QDate &start)
{
    const QDate d = con.scalar(QStringLiteral("SELECT MAX([START]) FROM PERIODS WHERE [START] < :S"), {{QStringLiteral("S"), start}})
                        .toDate();
    return d.isValid() ? d : start.addMonths(-1);
}

} // namespace

void RunDemoARAging(db::Connection &con)
{
    const QVariantList period = con.row(QStringLiteral("SELECT P.[START], P.[END] FROM Sys S INNER JOIN PERIODS P "
                                                       "ON P.PERIOD = S.ARPERIOD"));
    if (period.size() < 2)
        throw db::DbError(QStringLiteral("The demo's receivables period is not among its periods."));
    const QDate start = period[0].toDate();
    const QDate over30 = periodBefore(con, start);
    con.execute(QStringLiteral("EXECUTE PROCEDURE PrepARAging(:CurrentStart, :CurrentEnd, :Over30Start, :Over60Start, "
                               "FALSE, '', 0)"),
                {{QStringLiteral("CurrentStart"), start},
                 {QStringLiteral("CurrentEnd"), period[1].toDate()},
                 {QStringLiteral("Over30Start"), over30},
                 {QStringLiteral("Over60Start"), periodBefore(con, over30)}});
}

} // namespace zarn::tools
