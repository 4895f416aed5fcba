/*
 * Registers the kit, preset and template windows with the shell under fixed names, so that they
 * can be opened by name. The window and the data module are looked up when a routine runs, not
 * when it is registered.
 */
#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "KitFormParts.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"

#include <QMdiSubWindow>
#include <functional>

namespace zarn::ad {

using namespace kitparts;

// ================================================================ commands

void InstallADKitForms()
{
    RegisterShellRoutine(L("OpenKits"), std::function<void()>([] { OpenKits(); }));
    RegisterShellRoutine(L("ShowItemPresets"), std::function<void()>([] {
        TModuleMainWindow *main = TModuleMainWindow::Current();
        TdmSys *dm = dmSys();
        // Without a main window or data module the command does nothing.
        if (main && dm)
            inFront(main->ShowChildCentred(new TfrmItemPresets(*dm)));
    }));
    RegisterShellRoutine(L("ShowInvTemplateControls"), std::function<void()>([] { ShowInvTemplateControls(); }));
    RegisterShellRoutine(L("ShowItemTemplate"), std::function<void()>([] {
        TModuleMainWindow *main = TModuleMainWindow::Current();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        // inFront hands back the window it was given, so the one brought forward is also the one
        // tracked.
        main->trackWindow(L("ItemTemplate"), inFront(main->ShowChildCentred(new TfrmItemTemplate(dm->MainCon()))));
    }));
}

} // namespace zarn::ad
