/*
 * Registers four purchasing routines with the shell by name, each run through ui::runGuarded.
 */
#include "zarn/ip/BulkPOs.h"

#include "zarn/ip/AutoPO.h"
#include "zarn/ip/CustPO.h"
#include "zarn/ip/MultiStockOrder.h"
#include "zarn/ip/ProcessRequests.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/ui/Prompt.h"

#include <functional>

namespace zarn::ip {

void InstallBulkPurchaseOrders()
{
    const std::pair<const char *, void (*)()> routines[] = {
        {"RunPOFromCutInvoice", &RunPOFromCutInvoice},
        {"RunAutoPurchaseOrders", &AutoGeneratePOs},
        {"ShowProcessRequests", &ShowProcessRequests},
        {"ShowMultiStockOrder", &ShowMultiStockOrder},
    };
    for (const auto &[name, fn] : routines) {
        // The stored lambda holds its own copy of the function pointer, so it needs nothing from
        // the local table once this function returns.
        void (*call)() = fn;
        RegisterShellRoutine(QLatin1String(name), std::function<void()>([call] { ui::runGuarded(call); }));
    }
}

} // namespace zarn::ip
