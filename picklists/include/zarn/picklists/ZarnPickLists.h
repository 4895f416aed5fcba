#pragma once
// Everything the pick-list library exports: the typed lists, the pick-form
// bases and their utilities, and the pick calls.

#include "zarn/picklists/BookingInvoiceJobPicks.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/DocPickBase.h"
#include "zarn/picklists/DocPickMultiBase.h"
#include "zarn/picklists/ItemPicks.h"
#include "zarn/picklists/Lists.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/picklists/PickListsUtils.h"
#include "zarn/picklists/PickPlsWait.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/picklists/UserDeptSalesPicks.h"
