/*
 * Runs the installers in a fixed sequence; an exception from one leaves those after it not run.
 */
#include "zarn/orders/OrderDocumentDialogs.h"

#include "zarn/orders/AvailStock.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/InvoiceOptions.h"
#include "zarn/orders/LineTools.h"
#include "zarn/orders/NewInvPickerLink.h"
#include "zarn/orders/OrderEntryDialogs.h"
#include "zarn/orders/POPrint.h"
#include "zarn/orders/PricingDialogLink.h"
#include "zarn/orders/TrackDesigner.h"
#include "zarn/orders/UnpostedPayments.h"

namespace zarn::orders {

void InstallOrderDocumentDialogs()
{
    InstallNewInvPickers();
    InstallPricingDialogs();
    // Sets the picker for the stock item to assign, a function in AvailStock.cpp that opens its
    // dialog in pick mode.
    InstallNewInvStockPick();
    InstallTrackDesigner();
    InstallPrintTypeChoice();
    InstallOrderEntryDialogs();
    InstallInvoiceOptionDialogs();
    InstallLineTools();
    InstallPaymentReceipts();
    InstallPurchaseOrderOutput();
}

} // namespace zarn::orders
