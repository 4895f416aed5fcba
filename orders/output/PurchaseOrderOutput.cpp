// What the purchase-order and work-order dialogs put behind the entry
// routines of the editors and main windows.

#include "zarn/orders/IPWOLayers.h"
#include "zarn/orders/POPrint.h"

#include "zarn/base/Print.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/ui/Prompt.h"

#include <functional>

namespace zarn::orders {

// Fills three hooks at start-up, so that the editors and main windows reach purchase-order and
// work-order printing without naming these dialogs. InstallPurchaseOrderDialogs runs first, then
// the print answer and the layer work-order choice are set, and last a routine is registered by
// name. Nothing prints here: each lambda builds its form when it is called.
void InstallPurchaseOrderOutput()
{
    InstallPurchaseOrderDialogs();
    EditorDialogAnswers().printPurchaseOrders = [](const QString &, const QString &, const QString &poNumber,
                                                   const QString &, bool preview) {
        // A preview needs no printer, so the check applies to real printing alone. It answers
        // false before the data module is asked for or any order is read.
        if (!preview && !PrinterInstalled()) {
            ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
            return false;
        }
        TdmSys *sys = dmSys();
        if (!sys)
            throw EZarnException(QStringLiteral("No system data module."));
        TfrmPOPrint form(*sys, poNumber, preview);
        return form.Execute();
    };
    SetSelectLayersWorkOrder([](const QString &docNumber, const QString &docType, int output) {
        TfrmLayerWOSelect form(docNumber, docType, output, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
    // The main windows' four work-order commands, off until this is registered.
    RegisterShellRoutine(QStringLiteral("ExecuteLayersWorkOrder"), std::function<void(int)>([](int mode) {
                             // The main windows know no document, so type and number go in empty,
                             // and output 0 lets the dialog ask where to send the result.
                             ExecuteLayersWorkOrder(mode, QString(), QString(), 0);
                         }));
}

} // namespace zarn::orders
