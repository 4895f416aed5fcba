#pragma once
// Everything the pick-list library exports: the typed lists, the pick-form
// bases and their utilities, and the pick calls.

#include "zarn/picklists/BookingInvoiceJobPicks.h"
#include "zarn/picklists/DocPickBase.h"
#include "zarn/picklists/DocPickMultiBase.h"
#include "zarn/picklists/Lists.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/picklists/PickListsUtils.h"
#include "zarn/picklists/PickPlsWait.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/picklists/UserDeptSalesPicks.h"
