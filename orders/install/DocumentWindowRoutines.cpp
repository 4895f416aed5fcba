/*
 * Binds three shell routine names to the invoice editor and the daily update, so that a caller
 * needs only the name.
 */
#include "zarn/orders/DocumentWindowRoutines.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/CPDailyUpdate.h"
#include "zarn/orders/InvoiceEditor.h"

namespace zarn::orders {

void InstallDocumentWindowRoutines()
{
    RegisterShellRoutine(QStringLiteral("OpenInvoiceEditor"),
                         std::function<void()>([] { OpenInvoiceEditor(false, QString(), QString()); }));
    // dmSys() is asked when the routine runs, not at registration; without a data module nothing
    // starts.
    RegisterShellRoutine(QStringLiteral("StartClaimedCPDailyUpdate"), std::function<void()>([] {
                             if (TdmSys *dm = dmSys())
                                 StartClaimedCPDailyUpdate(*dm);
                         }));
    RegisterShellRoutine(QStringLiteral("StopCPDailyUpdate"), std::function<void()>(&StopCPDailyUpdate));
}

} // namespace zarn::orders
