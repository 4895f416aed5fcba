// kvooe: the Order Entry program.
#include "zarn/base/ModuleStart.h"
#include "zarn/cm/CustByDoc.h"
#include "zarn/oe/OEMain.h"
#include "zarn/oe/CPRoutines.h"
#include "zarn/orders/AvailStock.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/orders/NewInvPickerLink.h"
#include "zarn/orders/PricingDialogLink.h"
#include "zarn/orders/TrackDesigner.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("OE")), [] {
        zarn::oe::InstallOEReportProvider();
        zarn::orders::InstallNewInvPickers();
        zarn::orders::InstallPricingDialogs();
        zarn::orders::InstallNewInvStockPick();
        zarn::orders::InstallInvoiceEditor();
        zarn::orders::InstallTrackDesigner();
        zarn::oe::InstallCPRoutines();
        zarn::cm::InstallCustomerByDocument();
        zarn::orders::InstallPrintTypeChoice();
        return new zarn::oe::TfrmOEMain;
    });
}
