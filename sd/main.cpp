// kvosd: the Scheduler program.
#include "zarn/base/ModuleStart.h"
#include "zarn/cm/CustMod.h"
#include "zarn/cm/WordLetters.h"
#include "zarn/orders/POPrint.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/sd/SDMain.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("SD")), [] {
        zarn::sd::InstallSDRoutines();
        zarn::scheduling::SetNewBookingContact(zarn::cm::NewCustomerOrProspect);
        zarn::orders::InstallPurchaseOrderOutput();
        // The booking editor's Merge: the measurer's job sheet.
        zarn::cm::letters::InstallLetters();
        return new zarn::sd::TfrmSDMain;
    });
}
