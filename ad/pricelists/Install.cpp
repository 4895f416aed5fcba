// The entry routines of the spreadsheet loads, registered for the
// Administration program's "&Load from Excel" commands and "Load Opening
// Stock".
#include "zarn/ad/PriceListForms.h"

#include "LoadText.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ad {

using loads::s;

namespace {
// Opens the load dialogs modally and registers their openers by name with the shell. Each opener
// asks dmSys() first and does nothing when it returns null. showModal then builds the dialog on
// the stack, with ui::dialogOwner() as the last constructor argument, so the dialog is destroyed
// when the call returns.
template <typename Dialog, typename... Args> void showModal(Args &&...args)
{
    Dialog dialog(std::forward<Args>(args)..., ui::dialogOwner());
    ui::prompter().runModal(dialog);
}
} // namespace

void ShowPriceLists()
{
    if (TdmSys *sys = dmSys())
        showModal<TfrmPriceLists>(sys->MainCon());
}

void ShowPrepareItems()
{
    if (TdmSys *sys = dmSys())
        showModal<TfrmPrerp>(sys->MainCon());
}

void ShowNewItems()
{
    if (TdmSys *sys = dmSys())
        showModal<TfrmNewItem>(*sys);
}

void ShowLoadOpeningStock()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    // Asked before the dialog is built: with any answer but Yes nothing is opened.
    if (ui::showMessage(ui::MessageKind::Warning, 8148, LoadZarnResString(8148), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;
    showModal<TfrmLoadOpeningStock>(*sys);
}

void InstallADPriceLists()
{
    // The routine's pointer is captured by value, because the registered function is called after
    // this one has returned.
    const auto guarded = [](void (*routine)()) { return std::function<void()>([routine] { ui::runGuarded(routine); }); };
    RegisterShellRoutine(s("ShowPriceLists"), guarded(&ShowPriceLists));
    RegisterShellRoutine(s("ShowPrepareItems"), guarded(&ShowPrepareItems));
    RegisterShellRoutine(s("ShowNewItems"), guarded(&ShowNewItems));
    RegisterShellRoutine(s("ShowLoadOpeningStock"), guarded(&ShowLoadOpeningStock));
}

} // namespace zarn::ad
