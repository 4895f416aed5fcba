/*
 * Ties six routine names to the functions that open the Order Entry tools, so that the shell can
 * start them by name.
 */
#include "zarn/oe/OEToolRoutines.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/oe/CommPrep.h"
#include "zarn/oe/OEIntegrityRpt.h"
#include "zarn/oe/OEPurge.h"
#include "zarn/oe/UpdateWIP.h"

namespace zarn::oe {

void InstallOEToolRoutines()
{
    // The one entry with an argument: a caller of this name has to supply the affect-stock flag,
    // while the others are registered without parameters.
    RegisterShellRoutine(QStringLiteral("ShowOEPurge"), std::function<void(bool)>(ShowOEPurge));
    RegisterShellRoutine(QStringLiteral("RunOEIntegrityReport"), std::function<void()>(RunOEIntegrityReport));
    RegisterShellRoutine(QStringLiteral("RunOEIntegrityReportByUser"), std::function<void()>(RunOEIntegrityReportByUser));
    RegisterShellRoutine(QStringLiteral("RunOEIntegrityReportByDepartment"),
                         std::function<void()>(RunOEIntegrityReportByDepartment));
    RegisterShellRoutine(QStringLiteral("ShowCommissionPreparation"), std::function<void()>(ShowCommissionPreparation));
    RegisterShellRoutine(QStringLiteral("ShowUpdateWIP"), std::function<void()>([] { ShowUpdateWIP(); }));
}

} // namespace zarn::oe
