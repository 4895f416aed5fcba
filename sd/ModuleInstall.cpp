// The Scheduler program's commands, loaded on its first command.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/cm/CustMod.h"
#include "zarn/cm/WordLetters.h"
#include "zarn/orders/POPrint.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/sd/SDRoutines.h"

extern "C" void zarnModuleInstall()
{
    zarn::sd::InstallSDRoutines();
    zarn::scheduling::SetNewBookingContact(zarn::cm::NewCustomerOrProspect);
    zarn::orders::InstallPurchaseOrderOutput();
    // The booking editor's Merge: the measurer's job sheet.
    zarn::cm::letters::InstallLetters();
}
