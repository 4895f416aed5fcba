#pragma once
// The Inventory/Purchasing program's main window: the module shell built from
// the IP menu map, the user it serves (from the user's NAMES row at log-on,
// never from the command line; level '0' without a row), the posting
// library's calls, and "&Use True Costs" checked when the user holds the
// common right 4. "P&ost Purchase Orders", "Post A&djustments" and "Post
// Value Adjustments" (with their buttons) are on while the posting library
// offers their exports (IPPurchaseOrderPostingSelective, IPAdjustmentPosting,
// IPPostValueAdjustment): a library without them would answer nothing.
//
// Commands whose work belongs to other units run routines registered with
// the shell (ShellRoutines.h); until one is registered its command stays
// off. Each without arguments or result:
//   ShowPurchaseOrderEditor, ShowAdjustmentBatch, ShowValueAdjustments,
//   RunAutoPurchaseOrders, ShowMultiStockOrder, RunPOFromCutInvoice,
//   ShowProcessRequests, ShowStockTakeBatch, PrintAllPurchaseOrders,
//   RunReceiptWizard, ShowReserveStock, ShowReturnStock, ShowStockCleanUp,
//   ShowStockLabels, ShowStockWastage, EmailUnpostedPurchaseOrders,
//   ShowPurgeDocumentFiles, PurgeMTDInventoryCount, PurgeYTDInventoryCount,
//   ResyncItemFiles, ShowItemActivity, RunItemHistoryDetails,
//   RunDispatchReport, RunInventoryForecastReport, RunStockAgingReport (the
//   two reports the report catalogue has no entry for);
// and void ExecuteLayersWorkOrder(int mode) (0 the contractor's default, 1
// standard prices, 2 no prices, 3 S/C prices).
//
// One window of a kind: a form tells the shell it exists with
// trackWindow(kind, form). While it does, its commands are off:
//   "EditPO"          "Enter/Edit &Purchase Orders" and its button
//   "Adjustment"      "Enter/Edit &Adjustments" and its button
//   "AdjustmentValue" "Enter/Edit Value Adjustments" and its button
//   "ProcessRequests" "Process Stock Requests" and its button
//   "StockReturns"    "Stock Wastage" and its button
//   "MultiStockOrder" "Generate Multiple Stock POs"
//   "Wizard"          the button btnWizard only ("Receipt in Stock" stays on)
//   "ReceiptedRpt"    the button sbReceiptedItemHist only
//   "StockLabels"     the button sbStockLabels only

#include "zarn/base/ModuleShell.h"

namespace zarn::ip {

// The report catalogue as the shell's report commands see it.
void InstallIPReportProvider();

class TfrmIPMain : public TModuleMainWindow {
    Q_OBJECT
public:
    explicit TfrmIPMain(QWidget *parent = nullptr);
    ~TfrmIPMain() override;

    // The user context, fixed at creation; every form of the program reads it.
    QString FUserName;
    QChar AccessLevel;
    QString UserEntity;
    QString UserDisplayName;

    // The main window of the running program; null when none.
    static TfrmIPMain *Instance();

private:
    // One posting call under the posting guard, on the program's dataset.
    void post(const std::function<bool(const QString &userName, const QString &connectPath)> &call);
};

} // namespace zarn::ip
