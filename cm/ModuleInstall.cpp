// The Contact Management program's commands, loaded on its first command.
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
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
#include "zarn/cm/SkivraImport.h"
#include "zarn/cm/Samples.h"
#include "zarn/orders/DocumentWindowRoutines.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/orders/OrderDocumentDialogs.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/scheduling/ScheduleEditor.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// "Import Skivra Quote": the wizard as a child of the main window, one at a
// time, reading the main window's user and margin choice.
void InstallSkivraImport()
{
    // The lambda captures nothing and asks for the main window on each run, so it works with the
    // window there is at that moment.
    zarn::RegisterShellRoutine(QStringLiteral("ShowSkivraImport"), std::function<void()>([] {
        zarn::cm::TfrmCMMain *main = zarn::cm::CMMain();
        // Without a main window or the system data the command quietly does nothing.
        if (!main || !zarn::dmSys())
            return;
        if (QWidget *open = main->trackedWindow(QStringLiteral("SkivraImport"))) {
            open->activateWindow();
            return;
        }
        zarn::cm::SkivraContext ctx;
        // The user is fixed when the wizard opens, while the margin choice and the open editor are
        // functions, asked again whenever the wizard needs them.
        ctx.userName = main->UserName();
        ctx.userEntity = main->UserEntity();
        // The pointer turns null when the main window is destroyed, and both functions then answer
        // false instead of reaching into a dead window.
        QPointer<zarn::cm::TfrmCMMain> window(main);
        ctx.useMargins = [window] {
            QAction *margins = window ? window->action(QStringLiteral("mnuUseMargins")) : nullptr;
            return margins && margins->isChecked();
        };
        ctx.editorOpen = [window] {
            return window && window->trackedWindow(zarn::cm::TfrmCMMain::kEditorKind) != nullptr;
        };
        auto *form = new zarn::cm::TfrmSkivraImport(*zarn::dmSys(), ctx);
        QMdiSubWindow *child = main->ShowChildCentred(form);
        // Replaces the child's flags: title, system menu and minimise button, but no maximise
        // button.
        child->setWindowFlags(Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
        // Must use the same key as the look-up above; otherwise each command would open another
        // wizard.
        main->trackWindow(QStringLiteral("SkivraImport"), child);
    }));
}

} // namespace

// C linkage keeps the function's name unmangled, so it can be found by that name in a loaded
// library. It calls the installers of the contact, order and scheduling parts one after the other.
extern "C" void zarnModuleInstall()
{
    zarn::orders::InstallDocumentWindowRoutines();
    zarn::orders::InstallOrderDocumentDialogs();
    zarn::orders::InstallInvoiceEditor();
    zarn::cm::InstallDocumentCreate();
    // These addresses point into the object CardAnswers() returns, so that object has to stay in
    // place while the letters code uses them.
    zarn::cm::letters::InstallLetters(&zarn::cm::CardAnswers().pickLetterTemplate,
                                      &zarn::cm::CardAnswers().runReminderMerge);
    // The customer card's documents pick their installers in the schedule.
    zarn::scheduling::InstallScheduleEditors();
    // Passes the contact side's function to the scheduling code, which need not know the contact
    // windows itself.
    zarn::scheduling::SetNewBookingContact(zarn::cm::NewCustomerOrProspect);
    zarn::cm::InstallContactCards();
    zarn::cm::InstallCustomerByDocument();
    zarn::cm::InstallCustomerAging();
    zarn::cm::InstallCMTools();
    InstallSkivraImport();
    zarn::cm::InstallContactReports();
    zarn::cm::samples::InstallSamples();
    zarn::cm::InstallComplaintReports();
}
