// kvocm: the Contact Management program.
#include "zarn/base/ModuleStart.h"
#include "zarn/cm/CMMain.h"
#include "zarn/cm/ContactReportRoutines.h"
#include "zarn/cm/ComplaintReports.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/cm/CustAging.h"
#include "zarn/cm/CustByDoc.h"
#include "zarn/cm/CustMod.h"
#include "zarn/cm/DocCreate.h"
#include "zarn/cm/WordLetters.h"
#include "zarn/cm/EditGroups.h"
#include "zarn/cm/Samples.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/orders/OrderDocumentDialogs.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/scheduling/ScheduleEditor.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("CM")), [] {
        zarn::cm::InstallCMReportProvider();
        zarn::orders::InstallOrderDocumentDialogs();
        zarn::orders::InstallInvoiceEditor();
        zarn::cm::InstallDocumentCreate();
        zarn::cm::letters::InstallLetters(&zarn::cm::CardAnswers().pickLetterTemplate,
                                          &zarn::cm::CardAnswers().runReminderMerge);
        // The customer card's documents pick their installers in the schedule.
        zarn::scheduling::InstallScheduleEditors();
        zarn::scheduling::SetNewBookingContact(zarn::cm::NewCustomerOrProspect);
        zarn::cm::InstallContactCards();
        zarn::cm::InstallCustomerByDocument();
        zarn::cm::InstallCustomerAging();
        zarn::cm::InstallCMTools();
        zarn::cm::InstallContactReports();
        zarn::cm::samples::InstallSamples();
        zarn::cm::InstallComplaintReports();
        return new zarn::cm::TfrmCMMain;
    });
}
