// kvoip: the Inventory/Purchasing program.
#include "zarn/base/ModuleStart.h"
#include "zarn/ip/BulkPOs.h"
#include "zarn/ip/EditPO.h"
#include "zarn/ip/IPMain.h"
#include "zarn/ip/POPrintRuns.h"
#include "zarn/ip/Returns.h"
#include "zarn/orders/OrderDocumentDialogs.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("IP")), [] {
        zarn::ip::InstallIPReportProvider();
        zarn::ip::InstallIPRoutines();
        zarn::ip::InstallPurchaseOrderEditor();
        zarn::ip::InstallStockReturns();
        zarn::ip::InstallPurchaseOrderRuns();
        zarn::ip::InstallBulkPurchaseOrders();
        zarn::orders::InstallOrderDocumentDialogs();
        return new zarn::ip::TfrmIPMain;
    });
}
