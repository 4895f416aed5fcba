// The Inventory/Purchasing program's menus and toolbar.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::ip {

// Lays down the module's own rows first, then the shared Window and Help menus, then the toolbar
// buttons. Item names are the link to the rest of the program: TfrmIPMain attaches handlers,
// conditions and check marks by them, and a button names the item it belongs to. Renaming an item
// such as PostAdjustments therefore means changing its button row here and the setHandler and
// setCondition calls in the main window too, since the compiler does not compare these strings.
ModuleMenuMap ipMenuMap()
{
    // A row starts with its parent's name, empty for a top-level menu, so a submenu such as
    // mnuRptRequired is filled by the rows that repeat its name. The number in fourth place is
    // neither a position nor a unique key: 47 stands between 4 and 6, and 0 and -1 recur. A text
    // after the flags is a window kind, so "Adjustment" must match what ShowAdjustments gives to
    // trackWindow. The four work-order rows name one routine; the handlers in TfrmIPMain tell them
    // apart by passing 0 to 3.
    ModuleMenuMap map = MakeMenuMap("IP", {
        // Inventory
        {"", "mnuInv", "&Inventory", 1, M},
        {"mnuInv", "mnuInvEnterEditPurchaseOrder", "Enter/Edit &Purchase Orders", 2, C, "ShowPurchaseOrderEditor", 0, "EditPO"},
        // Receipts are entered through the receipt wizard: kept, never shown.
        {"mnuInv", "mnuInvEnterEditReceipts", "Enter/Edit &Receipts", 3, C, "", mfHidden},
        {"mnuInv", "mnuInvEnterEditAdjustments", "Enter/Edit &Adjustments", 4, C, "ShowAdjustmentBatch", 0, "Adjustment"},
        {"mnuInv", "mniInvEnterValueAdjustments", "Enter/Edit Value Adjustments", 47, C, "ShowValueAdjustments", 0,
         "AdjustmentValue"},
        {"mnuInv", "mnuInvAutoGeneratePurchaseOrder", "Auto-&Generate Purchase Orders", 6, C, "RunAutoPurchaseOrders",
         mfSeparator},
        {"mnuInv", "mniInvMultiStockPO", "Generate Multiple Stock POs", 63, C, "ShowMultiStockOrder", 0, "MultiStockOrder"},
        {"mnuInv", "mnuInvGeneratePOfromCutOrder", "Generate PO from Cut &OE Invoice", 5, C, "RunPOFromCutInvoice"},
        {"mnuInv", "mniInvProcessRequests", "Process Stock Requests", 57, C, "ShowProcessRequests", 0, "ProcessRequests"},
        {"mnuInv", "mnuInvInventoryReport", "&Inventory Stocktake Report", 7, R, "Inventory Stocktake Report", mfSeparator},
        {"mnuInv", "mnuInvPhysicalInventoryCount", "Physical Inventory &Count", 8, C, "ShowStockTakeBatch"},
        {"mnuInv", "mnuInvPrintAllPurchaseOrders", "Pr&int All Purchase Orders", 9, C, "PrintAllPurchaseOrders"},
        {"mnuInv", "mniWizard", "Receipt in Stock", 10, C, "RunReceiptWizard", mfSeparator},
        {"mnuInv", "mnuInvReserveStock", "Reserve &Stock", 11, C, "ShowReserveStock"},
        {"mnuInv", "mniInvReturnStock", "Return Stock", 50, C, "ShowReturnStock"},
        {"mnuInv", "mnuInvStockCleanUp", "Stock &Clean Up", 12, C, "ShowStockCleanUp"},
        {"mnuInv", "mniInventoryStockLabels", "Stock Labels", 45, C, "ShowStockLabels"},
        {"mnuInv", "mniInventoryStockWastage", "Stock Wastage", 60, C, "ShowStockWastage", 0, "StockReturns"},
        // The posting library's calls (the program's own handlers).
        {"mnuInv", "PostPurchaseOrder", "P&ost Purchase Orders", 13, C, "", mfSeparator},
        {"mnuInv", "PostReceipts", "Post R&eceipts", 14, C, "", mfHidden},
        {"mnuInv", "PostAdjustments", "Post A&djustments", 15, C},
        {"mnuInv", "mniInvPostValueAdjustments", "Post Value Adjustments", 48, C},
        // Work orders in the four price modes (the handlers pass the mode).
        {"mnuInv", "LayersWorkOrderContractorsDefault1", "&Layers Work Order (Contractor's Default)", 65, C, "ExecuteLayersWorkOrder",
         mfSeparator},
        {"mnuInv", "LayersWorkOrders1", "&Layers Work Order (Std Prices)", 16, C, "ExecuteLayersWorkOrder"},
        {"mnuInv", "LayersWorkOrderNoPrices1", "Layers &Work Order (No Prices)", 17, C, "ExecuteLayersWorkOrder"},
        {"mnuInv", "LayersWorkOrderSCPrices1", "La&yers Work Order (S/C Prices)", 18, C, "ExecuteLayersWorkOrder"},
        {"mnuInv", "mniEmailPO", "Email Purchase Orders", 19, C, "EmailUnpostedPurchaseOrders", mfSeparator},
        {"mnuInv", "Exit1", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},

        // Reports
        {"", "mnuRpt", "&Reports", 20, M},
        {"mnuRpt", "Backorders1", "&Back Orders", 21, R, "Purchase Orders : Back Orders"},
        {"mnuRpt", "CanceledReports1", "Cancelled Report", 36, R, "Cancelled PO Report"},
        {"mnuRpt", "mniReportsCostChanged", "Changed Costs Report", 46, R, "Purchase Order Changed Costs Report"},
        {"mnuRpt", "mnuRptCustMovRpt", "&Customer Movement Report", 22, R, "Customer Movement Report"},
        {"mnuRpt", "mniRptCustRecpt", "Customer Receipted Stock", 52, R, "Customer Receipted Stock"},
        {"mnuRpt", "mnuRptDisplayItemActivity", "&Display Item Activity", 23, C, "ShowItemActivity", mfSeparator},
        // The report catalogue has no entry for these two: their dialogs are
        // routines of their own.
        {"mnuRpt", "mniRptInvForcastReport", "Inventory Forecast Report", 64, C, "RunInventoryForecastReport"},
        {"mnuRpt", "mnuRptInventoryItemNeededReport", "Inventory &Requirements Report", 27, R,
         "Inventory Requirements Report"},
        {"mnuRpt", "mnuRptInventoryActivtyReport", "Item &Activity Report", 25, R, "Item Activity Report"},
        {"mnuRpt", "mnuRptItemHistory", "Item &History Report", 26, M},
        {"mnuRptItemHistory", "mniRptItemHistDetails", "Details", 0, C, "RunItemHistoryDetails"},
        {"mnuRptItemHistory", "mniRptItemHistSummary", "Summary", 0, R, "Inventory History Report"},
        {"mnuRpt", "mnuRptItemListing", "Item &Listing", 28, R, "Item Listing Report"},
        {"mnuRpt", "mnuRptOpenPurchaseOrderReport", "Open &Purchase Order Report", 24, R, "Open Purchase Order Report"},
        {"mnuRpt", "mniReportsDispatch", "Purchase Order Dispatch Report", 59, C, "RunDispatchReport"},
        {"mnuRpt", "mniReportsPurchaseByDepartment", "Purchases By Department", 49, R, "Customer Purchases By Department"},
        {"mnuRpt", "mniReportPOReport", "Purchase Order Report", 55, R, "Purchase Order Report"},
        {"mnuRpt", "mniRptAgedStock", "Receipted Aged Stock", 58, R, "Receipted Roll Stock Aging"},
        {"mnuRpt", "mniReportsReceiptedItemHist", "Receipted Item History", 44, R, "Receipted Item History"},
        {"mnuRpt", "mniRptRequestedStock", "Requested Stock Report", 56, R, "Requested Stock Report"},
        {"mnuRpt", "mnuRptRequired", "Required Orders", 53, M},
        {"mnuRptRequired", "mnuRptRequiredOrders", "&Detail", 29, R, "Required Orders Detail Report"},
        {"mnuRptRequired", "mnuRptRequiredOrdersSummaryReport", "&Summary", 30, R, "Required Orders Summary Report"},
        {"mnuRpt", "mniReportsReservedStock", "Reserved Stock Report", 67, R, "Reserved Stock Report"},
        {"mnuRpt", "mniReportsReturnedStock", "Returned Stock Report", 51, R, "Returned Stock Report"},
        {"mnuRpt", "mniRptStockAging", "Stock Aging Report", 66, C, "RunStockAgingReport"},
        {"mnuRpt", "mnuRptStockCheck", "Stock &Check Report", 31, R, "Stock Check"},
        {"mnuRpt", "mnuRptStockForSale", "Stoc&k for Sale Report", 35, M},
        {"mnuRptStockForSale", "mniRptStockForSaleDetail", "&Detail", 0, R, "Stock for Sale (Detail)"},
        {"mnuRptStockForSale", "mniRptStockForSaleSummary", "&Summary", 0, R, "Stock for Sale (Summary)"},
        {"mnuRpt", "mnuRptStockOnHoldReport", "&Stock On Hold Report", 32, R, "Stock on Hold Report"},
        {"mnuRpt", "mnuRptStockOnOrder", "Stock On Order", 54, M},
        {"mnuRptStockOnOrder", "mnuRptStockOnOrderReportv2", "&Detail", 33, R, "Stock On Order Report (Detail)"},
        {"mnuRptStockOnOrder", "mnuRptShortSupplyReport", "&Summary", 34, R, "Stock On Order Report (Summary)"},
        {"mnuRpt", "mniReportsStockWastage", "Stock Wastage Report", 61, R, "Stock Wastage Report"},
        {"mnuRpt", "mniRptUnUsedItems", "Unused Items", 62, R, "Unused Items"},

        // General
        {"", "mnuGen", "&General", 37, M},
        {"mnuGen", "mnuGenPurgeDocumnetFiles", "&Purge Document Files", 38, C, "ShowPurgeDocumentFiles"},
        {"mnuGen", "mnuGenPurgeMTDInventoryCount", "Purge &MTD Inventory Count", 39, C, "PurgeMTDInventoryCount"},
        {"mnuGen", "mnuGenPurgeYTDInventoryCount", "Purge &YTD Inventory Count", 40, C, "PurgeYTDInventoryCount"},
        {"mnuGen", "ResyncItemFiles", "&Resync Item Files", 41, C, "ResyncItemFiles", mfSeparator},

        // Output: kept but never shown
        {"", "mnuOutput", "&Output", -1, M, "", mfHidden},
        {"mnuOutput", "mniPrinter", "&Printer", 0, K, "", mfChecked},
        {"mnuOutput", "mniPDF", "P&DF", 0, K},
        {"mnuOutput", "mniExcel", "E&xcel", 0, K},
        {"mnuOutput", "mniEmail", "Email", 0, K},

        // System
        {"", "mnuSys", "&System", 42, M},
        {"mnuSys", "mnuSysTrueCost", "&Use True Costs", 43, K},
    });
    // No row above declares mnuWin, yet the By Number row below hangs under it: this call has to
    // supply that menu, and it stands ahead of that row. It extends map.items in place, so the
    // shared menus follow System. The options are designated initializers, which C++ accepts only
    // in the order in which the struct declares its fields, so a further option goes in its
    // declared place, not simply at the end.
    zarn::AppendWindowAndHelpMenus(map.items, {.arrangeCaption = "&Arrange Icons",
                                               .toolbarCaption = "ToolBar",
                                               .overviewName = "mnuOverview"});
    // This row lands at the very end of the list, behind whatever the shared call appended, and
    // belongs to the Window menu only through the parent name in its first value. The flags are
    // bits joined with |, so the item starts out checked and has its separator as well. The empty
    // text before them holds the routine's place: the values are positional, and without it the
    // flags would stand where the routine name is expected.
    map.items.push_back({"mnuWin", "mnuWinByNumber", "By Number", 0, K, "", mfChecked | mfSeparator});
    // The receipt and receipt-posting buttons are not built: their items are hidden.
    map.buttons = {
        {"sbProcessRequests", "Process Stock Requests", "mniInvProcessRequests", "mniInvProcessRequests"},
        {"sbCreatPurchase", "Enter/Edit Purchase Orders", "mnuInvEnterEditPurchaseOrder", "mnuInvEnterEditPurchaseOrder"},
        {"sbPrintPO", "Print All Purchase Orders", "mnuInvPrintAllPurchaseOrders", "mnuInvPrintAllPurchaseOrders"},
        {"SpPostPO", "Post Purchase Orders", "PostPurchaseOrder", "PostPurchaseOrder"},
        {"sbAdjustPO", "Enter/Edit Adjustments", "mnuInvEnterEditAdjustments", "mnuInvEnterEditAdjustments"},
        {"spPostAdjust", "Post Adjustments", "PostAdjustments", "PostAdjustments"},
        {"btnVemail", "Email Purchase Orders", "mniEmailPO", "mniEmailPO"},
        {"btnWizard", "Receipt in Stock", "mniWizard", "mniWizard", "Wizard"},
        {"sbStockWastage", "Stock Wastage", "mniInventoryStockWastage", "mniInventoryStockWastage"},
        {"sbReceiptedItemHist", "Receipted Item History", "mniReportsReceiptedItemHist", "mniReportsReceiptedItemHist",
         "ReceiptedRpt"},
        {"sbStockLabels", "Stock Labels", "mniInventoryStockLabels", "mniInventoryStockLabels", "StockLabels"},
        {"sbAdjustValue", "Enter/Edit Value Adjustments", "mniInvEnterValueAdjustments", "mniInvEnterValueAdjustments"},
        {"sbPostValueAdjustments", "Post Value Adjustments", "mniInvPostValueAdjustments", "mniInvPostValueAdjustments"},
    };
    // The button list was assigned as a whole, so a button put into the map before that assignment
    // would be lost. Each button row gives the same item name in third and fourth place, and both
    // have to change together. A fifth value ties the button alone to a window kind: while a
    // "StockLabels" window is tracked, sbStockLabels is off but the menu item
    // mniInventoryStockLabels, whose own row has no kind, stays on.
    return map;
}

// Registration is what lets the main window find this map: ipMap() in IPMain.cpp asks FindMenuMap
// for "IP", the same key that MakeMenuMap is given above. The two strings have to stay equal. If
// the lookup finds nothing, ipMap() falls back to an empty map and reports no error, so a mismatch
// would show up as a window without its menus and buttons, not as a failure at start.
ZARN_REGISTER_MENU_MAP(ipMenuMap);

} // namespace zarn::menumaps::ip
