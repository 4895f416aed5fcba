/*
 * Wins or loses the day's update by one conditional UPDATE, whose affected-row count is the
 * answer.
 */
#include "zarn/orders/CPDayClaim.h"

#include "zarn/base/TblSys.h"

namespace zarn::orders {

bool ClaimCPDay(db::Connection &con, const QDate &today)
{
    return con.execute(QStringLiteral("UPDATE Sys SET LASTCPUD = :D WHERE LASTCPUD IS NULL OR LASTCPUD < :D"),
                       {{QStringLiteral("D"), today}}) > 0;
}

bool ClaimCPDayFor(TdmSys &sys)
{
    const bool claimed = ClaimCPDay(*sys.MainCon(), QDate::currentDate());
    // Refreshed only while browsing, so a row being edited is left alone.
    if (sys.SysOpen() && sys.Sys().state() == db::DataSetState::Browse)
        sys.Sys().refresh();
    return claimed;
}

} // namespace zarn::orders
