// The set-up tools' entry routines, registered for the main window's menu.
#include "zarn/ad/ADMain.h"
#include "zarn/ad/SetupForms.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QMdiSubWindow>

namespace zarn::ad {

void InstallADSetup()
{
    RegisterShellRoutine(QStringLiteral("RunReindex"), std::function<void()>([] { RunReindex(); }));
    // Both window routines end without a message when the main window or the data module is
    // absent, since the form needs the module's connection and trackWindow needs the main window.
    RegisterShellRoutine(QStringLiteral("ShowSystemDefaults"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        // Only Yes goes on; No, or any other answer the prompt returns, leaves before a form is
        // created.
        if (ui::showMessage(ui::MessageKind::Warning, 8084, LoadZarnResString(8084), ui::Button::Yes | ui::Button::No) !=
            ui::Button::Yes)
            return;
        auto *form = new TfrmPrefs(dm->MainCon());
        main->trackWindow(QStringLiteral("Prefs"), main->ShowChildCentred(form));
    }));
    RegisterShellRoutine(QStringLiteral("ShowPerEdit"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        // Today's date is passed in, and the form turns it into the fiscal year it first shows.
        auto *form = new TfrmPerEdit(dm->MainCon(), QDate::currentDate());
        main->trackWindow(QStringLiteral("PerEdit"), main->ShowChildCentred(form));
    }));
}

} // namespace zarn::ad
