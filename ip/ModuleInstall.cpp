// The Inventory/Purchasing program's commands, loaded on its first command.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/ip/BulkPOs.h"
#include "zarn/ip/EditPO.h"
#include "zarn/ip/IPRoutines.h"
#include "zarn/ip/POPrintRuns.h"
#include "zarn/ip/Returns.h"
#include "zarn/orders/OrderDocumentDialogs.h"

// C linkage keeps the name unmangled, so it can be found by its plain name once the library is
// loaded. A new group of commands needs its installer called here.
extern "C" void zarnModuleInstall()
{
    zarn::ip::InstallIPRoutines();
    zarn::ip::InstallPurchaseOrderEditor();
    zarn::ip::InstallStockReturns();
    zarn::ip::InstallPurchaseOrderRuns();
    zarn::ip::InstallBulkPurchaseOrders();
    zarn::orders::InstallOrderDocumentDialogs();
}
