// UpdateCP: the daily critical-path update run on the caller's connection.
// It claims the day as the programs do (so a program starting later today
// does not run it again), then moves every overdue document exactly as the
// programs' daily update does. RowsAffected counts the overdue documents
// found, moved or not; a path that cannot be loaded ends the call with its
// error, the day already claimed.

#include "zarn/serverprocs/ProcedureFrame.h"

#include "zarn/orders/CPDailyUpdate.h"

namespace zarn::aep::criticalpath {
namespace {

int UpdateCP(db::Connection &con, const InputRow &)
{
    const QDate today = QDate::currentDate();
    if (!orders::ClaimCPDay(con, today))
        return 0;
    orders::TdmUpdateCPDays run(con.shared_from_this(), today);
    run.RaiseLoadFailures(true);
    int overdue = 0;
    run.UpdateOverdueJobs(nullptr, &overdue);
    return overdue;
}

struct Registrar {
    Registrar() { RegisterProcedure("UpdateCP", {}, UpdateCP, true); }
} registrar;

} // namespace
} // namespace zarn::aep::criticalpath
