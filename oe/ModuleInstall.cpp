// The Order Entry program's commands, loaded on its first command.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/cm/CustAging.h"
#include "zarn/cm/ContactReportRoutines.h"
#include "zarn/cm/CustByDoc.h"
#include "zarn/cm/CustMod.h"
#include "zarn/cm/DocCreate.h"
#include "zarn/cm/WordLetters.h"
#include "zarn/oe/AnalysisRoutines.h"
#include "zarn/oe/CPRoutines.h"
#include "zarn/oe/OEToolRoutines.h"
#include "zarn/orders/DocumentWindowRoutines.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/orders/OrderDocumentDialogs.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/scheduling/ScheduleEditor.h"

// C linkage keeps the function's name unmangled, so that it can be looked up by that plain name in
// a loaded library. A new group of commands needs its header above and its install call in this
// list.
extern "C" void zarnModuleInstall()
{
    zarn::orders::InstallDocumentWindowRoutines();
    zarn::orders::InstallOrderDocumentDialogs();
    zarn::orders::InstallInvoiceEditor();
    zarn::cm::InstallDocumentCreate();
    zarn::cm::letters::InstallLetters();
    zarn::scheduling::InstallScheduleEditors();
    // Hands the scheduling library a function of the cm library to call, so the two are joined
    // here and this line decides which function is used.
    zarn::scheduling::SetNewBookingContact(zarn::cm::NewCustomerOrProspect);
    zarn::oe::InstallCPRoutines();
    zarn::cm::InstallCustomerByDocument();
    zarn::cm::InstallCustomerAging();
    zarn::oe::InstallOEToolRoutines();
    zarn::cm::InstallOrderEntryContactReports();
    zarn::oe::InstallOEAnalysisRoutines();
}
