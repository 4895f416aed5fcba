#pragma once
// The claim of a day's critical-path update, made by the document programs'
// main windows as they are first shown: the update itself runs only when
// the claim is this program's, so a start that finds the day claimed needs
// nothing of the critical-path engine.

#include "zarn/db/Connection.h"

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// Claims `today` for one daily update with one conditional write of
// Sys.LASTCPUD: true when no update has run today yet.
bool ClaimCPDay(db::Connection &con, const QDate &today);
// Claims today on the program's connection and reads the system row again
// (the claim wrote it); true when the claim is this program's.
bool ClaimCPDayFor(TdmSys &sys);

} // namespace zarn::orders
