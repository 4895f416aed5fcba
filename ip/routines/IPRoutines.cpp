/*
 * Ties routine names to captureless lambdas, so a stock window, purge, resync or wizard run starts
 * only when its name is invoked. Most entries forward to one function; the wizard entry builds its
 * own objects for each run.
 */
#include "zarn/ip/IPRoutines.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ip/Adjust.h"
#include "zarn/ip/AdjustValue.h"
#include "zarn/ip/IPCount.h"
#include "zarn/ip/IPMain.h"
#include "zarn/ip/ItemMaintenance.h"
#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/ip/Reserve.h"
#include "zarn/ip/StockUpdate.h"

namespace zarn::ip {

void InstallIPRoutines()
{
    // The purchasing forms register theirs as they are built.
    RegisterShellRoutine(QStringLiteral("ShowAdjustmentBatch"), std::function<void()>([] { ShowAdjustments(); }));
    RegisterShellRoutine(QStringLiteral("ShowStockTakeBatch"), std::function<void()>([] { ShowPhysicalCount(); }));
    RegisterShellRoutine(QStringLiteral("ShowStockCleanUp"), std::function<void()>([] { ShowStockCleanUp(); }));
    RegisterShellRoutine(QStringLiteral("ShowReserveStock"), std::function<void()>([] { OpenReservations(); }));
    RegisterShellRoutine(QStringLiteral("ResyncItemFiles"), std::function<void()>([] { ResyncItemFiles(); }));
    RegisterShellRoutine(QStringLiteral("ShowItemActivity"), std::function<void()>([] { ShowItemActivity(); }));
    RegisterShellRoutine(QStringLiteral("ShowPurgeDocumentFiles"), std::function<void()>([] { ShowPurgeDocumentFiles(); }));
    RegisterShellRoutine(QStringLiteral("PurgeMTDInventoryCount"), std::function<void()>([] { PurgeMTDFigures(); }));
    RegisterShellRoutine(QStringLiteral("PurgeYTDInventoryCount"), std::function<void()>([] { PurgeYTDFigures(); }));
    RegisterShellRoutine(QStringLiteral("ShowValueAdjustments"), std::function<void()>([] { OpenValueAdjustments(); }));
    RegisterShellRoutine(QStringLiteral("RunReceiptWizard"), std::function<void()>([] {
        // The button stays off while a wizard runs; the menu item stays on.
        QWidget running;
        // Without a main window the wizard still runs, just untracked. The widget is declared
        // before the wizard, so it outlives it and is destroyed even when the run throws.
        if (TfrmIPMain *w = TfrmIPMain::Instance())
            w->trackWindow(QStringLiteral("Wizard"), &running);
        // A fresh data module per call starts with empty stage data and no held order.
        TWizardDM wizard(*dmSys());
        // Makers belong to this one wizard, so they must be set before Run looks for a stage.
        InstallReceiptWizardForms(wizard);
        wizard.Run();
    }));
}

} // namespace zarn::ip
