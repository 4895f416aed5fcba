// The Administration program's commands, loaded on its first command.
#include "zarn/ad/ItemDetail.h"
#include "zarn/ad/ItemConversions.h"
#include "zarn/ad/EditAcct.h"
#include "zarn/ad/ItemFactorForms.h"
#include "zarn/ad/KitForms.h"
#include "zarn/ad/LabelWizard.h"
#include "zarn/ad/PostedCorrections.h"
#include "zarn/ad/PriceListForms.h"
#include "zarn/ad/MaintTransfers.h"
#include "zarn/ad/BulkInactive.h"
#include "zarn/ad/BulkItemForms.h"
#include "zarn/ad/MasterForms.h"
#include "zarn/ad/SecurityForms.h"
#include "zarn/ad/SetupEditor.h"
#include "zarn/ad/SetupForms.h"
#include "zarn/ad/SetupWindows.h"
#include "zarn/ad/SuperQuery.h"
#include "zarn/ad/Transfers.h"
#include "zarn/base/ModuleLibrary.h"
#include "zarn/orders/SetTextViewer.h"
#include "zarn/ui/Prompt.h"

// Runs the administration areas' install functions one after another, then fills the preview hook.
// C linkage keeps the function's name unmangled, so it can be looked up by its plain name. An
// exception from one install call ends the function there, and the calls below it, the preview
// hook last of them, do not run.
extern "C" void zarnModuleInstall()
{
    zarn::ad::InstallADSecurity();
    zarn::ad::InstallADAccounts();
    zarn::ad::InstallADSetup();
    zarn::ad::InstallADMaint();
    zarn::ad::InstallADSetupTables();
    zarn::ad::InstallADItemForms();
    zarn::ad::InstallADKitForms();
    zarn::ad::InstallADItemDetail();
    zarn::ad::InstallItemMaking();
    zarn::ad::InstallADTransfers();
    zarn::ad::InstallADMaintTransfers();
    zarn::ad::InstallADQuery();
    zarn::ad::InstallADMasters();
    zarn::ad::InstallADBulkInactive();
    zarn::ad::InstallADBulkItems();
    zarn::ad::InstallADLabels();
    zarn::ad::InstallADPriceLists();
    // The templates window previews through the order areas' viewer.
    zarn::ad::SetTextPreview() = [](zarn::db::ConnectionPtr con, qint64 id) {
        // The hook hands over a 64-bit id and the viewer takes an int, so ids must fit in an int.
        // The viewer lives on the stack and goes away once runModal returns.
        zarn::orders::TfrmSetTextViewer viewer(con, int(id), true, zarn::ui::dialogOwner());
        zarn::ui::prompter().runModal(viewer);
    };
}
