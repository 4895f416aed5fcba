// The Administration program's menus and toolbar.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::ad {

// Lists the menu rows as parent name, own name, caption, number, kind and target, then optional
// flags and editor kind. An empty parent makes a top-level menu, and the M rows are the ones other
// rows name as their parent. For example, the mnuGenArea row sits under mnuGen, runs ShowEditArea
// and is off while an EditArea editor is open. Names and targets are matched as text, so their
// spelling is binding, odd forms such as mniAssignUSers and ShowEditLoction included: the main
// window attaches its conditions and handlers by these names, and a row renamed only here would
// lose its rule.
ModuleMenuMap adMenuMap()
{
    // An editor's command runs the routine that opens it; while it is open
    // its kind keeps the command (and its button) off. Listings without a
    // report of ours name no report and stay off.
    ModuleMenuMap map = MakeMenuMap("AD", {
        // General
        {"", "mnuGen", "&General", 1, M},
        {"mnuGen", "mnuLabels", "&Address Labels", 2, C, "ShowMailingLabels"},
        {"mnuGen", "mnuGenArea", "Edit &Area", 3, C, "ShowEditArea", 0, "EditArea"},
        {"mnuGen", "mnuGenChannel", "Edit &Channels", 4, C, "ShowEditChannel", 0, "EditChannel"},
        {"mnuGen", "mnuGenMargins", "Edit Commissions/Mar&gins", 5, C, "ShowEditMargins", 0, "EditMargins"},
        {"mnuGen", "mnuEditCheckingAccounts", "Edit Che&que Accounts", 6, C, "OpenBankAccounts", 0, "ViewAcctsDlg"},
        {"mnuGen", "mniCPEdit", "Edit C&ritical Paths", 56, C, "ShowCPDesigner"},
        {"mnuGen", "mniCPSettings", "Edit Critical Path Settings", 57, M},
        {"mniCPSettings", "mniCPActions", "Edit Delay Actions", 0, C, "ShowEditCPActions", 0, "EditCPActions"},
        {"mniCPSettings", "mniCPBlame", "Edit Delay Blame", 0, C, "ShowEditCPBlame", 0, "EditCPBlame"},
        {"mniCPSettings", "mniCPReasons", "Edit Delay Reasons", 0, C, "ShowEditCPReasons", 0, "EditCPReasons"},
        {"mniCPSettings", "mniNonWorking", "Edit Non Working Days", 0, C, "ShowNonWorkingDays"},
        {"mnuGen", "mnuGenCutLocations", "Edit C&ut Locations", 7, C, "ShowEditLoction", 0, "EditLoction"},
        {"mnuGen", "mnuGenDepartment", "Edit &Department", 8, C, "ShowEditDepartment", 0, "EditDepartment"},
        {"mnuGen", "mnuGenDiscipline", "Edit D&iscipline", 9, C, "OpenDisciplines", 0, "Discipline"},
        {"mnuGen", "mniGenEditDispatchMethods", "Edit Dispatch Methods", 83, C, "ShowEditIPDispatchMethods", 0,
         "EditIPDispatchMethods"},
        {"mnuGen", "mniGenEditExtraText", "Edit Extra Text", 91, C, "ShowEditWordExtra"},
        {"mnuGen", "mniFinance", "Edit Finance Rates", 10, C, "ShowEditFinanceRate", 0, "EditFinanceRate"},
        {"mnuGen", "mnuGenPerEdit", "Edit &GL Periods", 11, C, "ShowPerEdit", 0, "PerEdit"},
        {"mnuGen", "mnuTemplates", "Edit Inv Templates", 12, C, "ShowInvTemplateControls"},
        {"mnuGen", "mnuGenJobs", "Edit &Jobs", 13, C, "ShowEditJobs", 0, "EditJobs"},
        {"mnuGen", "mnuGenItemKits", "Edit &Kits", 14, C, "OpenKits", 0, "EditKits"},
        {"mnuGen", "mnuGenLeadSrce", "Edit &Lead Source", 15, C, "ShowEditLeadSources", 0, "EditLeadSources"},
        {"mnuGen", "mniLostJObs", "Edit Lost Job Reasons", 58, C, "ShowEditCompetitors", 0, "EditCompetitors"},
        {"mnuGen", "mniEditComplaints", "Edit Nature of Complaints", 16, C, "ShowEditCompNat", 0, "EditCompNat"},
        {"mnuGen", "PaymentMethods1", "Edit Payment Methods", 17, M},
        {"PaymentMethods1", "mniBankNames", "Bank Names", 0, C, "ShowEditBankNames", 0, "EditBankNames"},
        {"PaymentMethods1", "mniCreditcard", "Credit Cards", 0, C, "ShowEditCreditCards", 0, "EditCreditCards"},
        {"mnuGen", "mniGeneralEditPayTypes", "Edit Payment Types", 77, C, "ShowEditPaymentTypes", 0, "EditPaymentTypes"},
        {"mnuGen", "mniGenPurchaseOrderTypes", "Edit Purchase Order Types", 71, C, "ShowEditPOTypes", 0, "EditPOTypes"},
        {"mnuGen", "mniGenPOExtra", "Edit Purchase Order Extras", 95, C, "ShowEditIPDetExtraMaster", 0,
         "EditIPDetExtraMaster"},
        {"mnuGen", "mnuQStatus", "Edit &Quote Status", 18, C, "ShowEditQuoteStatus", 0, "EditQuoteStatus"},
        {"mnuGen", "mnuSalesChecks", "Edit Sales Checks", 21, C, "ShowEditSalesChecks", 0, "EditSalesChecks"},
        {"mnuGen", "mnuGenSalesStaff", "Edit &Sales People", 19, C, "OpenSalesPeople", 0, "EditSls"},
        {"mnuGen", "mnuGenSalesTax", "Edit Sales &Tax Table", 0, C, "", mfHidden},
        {"mnuGen", "mniGenEditSetText", "Edit Set Text Templates", 76, C, "ShowEditSetTextTemplates", 0,
         "EditSetTextTemplates"},
        {"mnuGen", "mniGenEditState", "Edit States", 67, C, "ShowEditStates"},
        {"mnuGen", "mnuGenSuburb", "Edit S&uburb/City", 20, C, "ShowEditSuburb", 0, "EditSuburb"},
        {"mnuGen", "mniGeneralTaxCodes", "Edit Ta&x Codes", 64, C, "ShowEditTaxRates", 0, "EditTaxRates"},
        {"mnuGen", "mnuGenTerms", "Edit Ter&ms", 22, C, "ShowEditTerms", 0, "EditTerms"},
        {"mnuGen", "mniGenWarehouse", "Edit Warehouses", 87, C, "ShowEditWareHouse", 0, "EditWareHouse"},
        {"mnuGen", "mniGenBulkVendInactive", "Bulk Vendor Inactive", 88, C, "ShowBulkVendInactive"},
        {"mnuGen", "mnuGenVendEdit", "Edit &Vendors", 24, C, "OpenVendors", 0, "EditVend"},
        {"mnuGen", "mnuGenVendList", "Print Ve&ndor List", 25, R, ""},
        {"mnuGen", "Exit1", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},

        // Accounts
        {"", "mnuAccounts", "&Accounts", 26, M},
        {"mnuAccounts", "mnuGenCOAEdit", "&Edit Chart Of Accounts", 27, C, "OpenGLAccounts", 0, "EditAcct"},
        {"mnuAccounts", "mniAcctEditCostCentres", "Edit Cost Centre &Descriptions", 92, C, "ShowEditCostCenters", 0,
         "EditCostCenters"},
        {"mnuAccounts", "mniAcctEditEntity", "Edit E&ntity Descriptions", 93, C, "ShowEditEntities", 0, "EditEntities"},
        {"mnuAccounts", "mnuGenCOAList", "Chart Of Accounts &Listing", 28, R, ""},

        // Customers
        {"", "mnuCustomers", "&Customers", 29, M},
        {"mnuCustomers", "mniCustBulkInactive", "Bulk Customer Inactive", 89, C, "ShowBulkCustInactive"},
        {"mnuCustomers", "mnuGenCustEdit", "Edit &Customers", 30, C, "OpenCustomers", 0, "EditCust"},
        {"mnuCustomers", "mniCustomerType", "Edit Customer Types", 59, C, "ShowEditCustTypes", 0, "EditCustTypes"},
        {"mnuCustomers", "mnuGenCustList", "&Print Customer List", 31, R, ""},
        {"mnuCustomers", "mnuConvCust", "Convert &Walk-In Customers", 32, C, "OpenConvertWalkInCustomers", 0, "ConvCust"},

        // Item
        {"", "mnuItem", "&Item", 33, M},
        {"mnuItem", "mniBarCoding", "Bar &Coding", 40, C, "RunLabelWizard"},
        {"mnuItem", "mniItemBulkItemDiscontinue", "Bulk Item Discontinue", 84, C, "ShowBulkItemDiscontinue"},
        {"mnuItem", "mniItemBulkReminder", "Bulk Item Reminder", 90, C, "ShowBulkItemReminder"},
        {"mnuItem", "BulkPriceUpdate1", "&Bulk Price Update", 51, M},
        {"BulkPriceUpdate1", "mniItemBulkPriceBuClass", "By Class", 0, C, "ShowBulkItemUpdateByClass", 0,
         "BulkItemUpdateByClass"},
        {"BulkPriceUpdate1", "mniItemBulkPrice", "By Family", 0, C, "ShowBulkItemUpdate", 0, "BulkItemUpdate"},
        {"BulkPriceUpdate1", "mniItemBulkPriceByVendor", "By Vendor", 0, C, "ShowBulkItemUpdateByVendor", 0,
         "BulkItemUpdateByVendor"},
        {"mnuItem", "mniItemAccountPresets", "Edit Account Presets", 72, C, "ShowEditAcctPreSets", 0, "EditAcctPreSets"},
        {"mnuItem", "mniItemEditCategories", "Edit Item Categories", 78, C, "ShowEditItemCategories", 0,
         "EditItemCategories"},
        {"mnuItem", "mnuItemClass", "Edit Item &Class", 34, C, "ShowEditItemClass", 0, "EditItemClass"},
        {"mnuItem", "mniItemCommRates", "Edit Item Commission Rates", 86, C, "ShowEditItemComm", 0, "EditItemComm"},
        {"mnuItem", "mnuItemItemEdit", "Edit &Item", 35, C, "OpenItemDetail", 0, "ItemDetail"},
        {"mnuItem", "mniItemLocations", "Edit Item Locations", -1, C, "ShowEditItemLocations", 0, "EditItemLocations"},
        {"mnuItem", "mniItemPresets", "Edit Item Presets", 81, C, "ShowItemPresets"},
        {"mnuItem", "mniItemEditTemplates", "Edit Item Templates", 73, C, "ShowItemTemplate", 0, "ItemTemplate"},
        {"mnuItem", "mnuItemType", "Edit Item &Type", 36, C, "ShowEditItemTypes", 0, "EditItemTypes"},
        {"mnuItem", "mniItemSubClass", "Edit Item S&ubclass", 60, C, "ShowEditItemSubClass", 0, "EditItemSubClass"},
        {"mnuItem", "mniItemOrderFactors", "Edit Order Factor Presets", 82, C, "ShowEditItemFactorPresets", 0,
         "EditItemFactorPresets"},
        {"mnuItem", "mniIntegrityReport", "Integrity Report", 61, R, ""},
        {"mnuItem", "mnuItemMaster", "Item &Master List", 37, M},
        {"mnuItemMaster", "mniNormal", "Normal", 0, R, ""},
        {"mnuItemMaster", "mniItemMaster_VendDesc", "Grouped by Vendor", 0, R, ""},
        {"mnuItem", "ItemPricelist1", "Item Price &List", 38, R, ""},
        {"mnuItem", "mniItemLoadFromXL", "&Load from Excel", 65, M},
        {"mniItemLoadFromXL", "mniItemLoadPrepare", "&Prepare", 0, C, "ShowPrepareItems"},
        {"mniItemLoadFromXL", "mniItemLoadUpdate", "&Update Prices", 0, C, "ShowPriceLists"},
        {"mniItemLoadFromXL", "mniItemLoadNewItems", "&New Items", 0, C, "ShowNewItems"},
        {"mnuItem", "mniItemLoadOpeningStock", "Load Opening Stock", 70, C, "ShowLoadOpeningStock"},
        {"mnuItem", "mniSpecials", "&Specials", 39, C, "ShowSpecials"},
        {"mnuItem", "mniItemSampleBarCode", "Sample Bar Coding", 80, C, "RunSampleBarCodeWizard"},
        {"mnuItem", "mniItemBinLocationShuffler", "Update Bin Locations", 85, C, "ShowItemBinShuffler"},

        // Maintenance
        {"", "mnuMaintenance", "&Maintenance ", 41, M},
        {"mnuMaintenance", "mniMaintChangeAPChequeDates", "AP Cheque Batch Dates", 96, C, "ShowChequeBatchDates"},
        {"mnuMaintenance", "mniAPTransfer", "A&P Vendor Invoice Transfer", 43, C, "ShowAPVendorInvoiceTransfer"},
        {"mnuMaintenance", "mniMaintAPPayTransfer", "AP Vendor Payment Transfer", 74, C, "ShowAPPaymentTransfer"},
        {"mnuMaintenance", "mniMaintARUNChange", "AR Change Payment Invoice No.", 94, C, "ShowARUNInvNoChange", 0,
         "ARUNInvNoChange"},
        {"mnuMaintenance", "ARCustomerTransfer1", "A&R Customer Transfer", 44, C, "ShowARCustomerTransfer"},
        {"mnuMaintenance", "mniMaintenanceNoJobNo", "&Assign Missing Job Numbers", 62, C, "ShowMissingJobNumbers"},
        {"mnuMaintenance", "mniChangeProduct", "Change &Product", 42, C, "ShowChangeProduct"},
        {"mnuMaintenance", "mniMainChangeStockParent", "Change Stock Item Parent", 75, C, "ShowChangeStockParent"},
        {"mnuMaintenance", "mniMaintenaceCopyQuotes", "Copy Quotes", 68, C, "ShowCopyQuotes"},
        {"mnuMaintenance", "mniMaintenanceMovePostedbatch", "&Move Posted Batch", 63, C, "ShowMovePostedBatch"},
        {"mnuMaintenance", "mniMaintenanceOrderTransfer", "OE Order Transfer", 66, C, "ShowOrderTransfer"},
        {"mnuMaintenance", "OEQuoteTransfer1", "O&E Quote Transfer", 45, C, "ShowQuoteTransfer"},
        {"mnuMaintenance", "mniSuperQuery", "Super &Query", 46, C, "ShowSuperQuery"},
        {"mnuMaintenance", "mniMaintTransferSamples", "Transfer Issued Samples", 69, C, "ShowTransferSamples"},
        {"mnuMaintenance", "mniMaintTransferPO", "Transfer Purchase Order", 79, C, "ShowPurchaseOrderTransfer"},

        // Output: kept but never shown
        {"", "mnuOutput", "&Output", -1, M, "", mfHidden},
        {"mnuOutput", "_mniPrinter", "Printer", 0, K, "", mfChecked},
        {"mnuOutput", "_mniPDF", "PDF", 0, K},
        {"mnuOutput", "_mniExcel", "Excel", 0, K},
        {"mnuOutput", "_mniEmail", "Email", 0, K},

        // System
        {"", "mnuSys", "&System", 47, M},
        {"mnuSys", "mnuSysSetDefaults", "&Set System Defaults", 48, C, "ShowSystemDefaults", 0, "Prefs"},
        {"mnuSys", "mnuSysUserAccess", "&Edit User Access Levels", 49, C, "ShowEditUsers", 0, "EditUsers"},
        {"mnuSys", "mnuSysReindex", "&Reindex/Pack Databases", 50, C, "RunReindex"},
        {"mnuSys", "DirtItemEdit1", "Dirt Item Edit", 0, C, "", mfHidden},

        // Security
        {"", "mnuSecurity", "Security", 52, M},
        {"mnuSecurity", "mniSecurityGroups", "Groups", 53, C, "ShowSecurityGroups"},
        {"mnuSecurity", "mniAssignUSers", "Assign Users", 54, C, "ShowAssignUsers"},
    });
    // Works on the finished item list, so it has to follow MakeMenuMap; the Window and Help menus
    // then come after Security, the last menu above. Only the name of the overview command is
    // given, and the other options keep their defaults.
    zarn::AppendWindowAndHelpMenus(map.items, {.overviewName = "mnuOverview"});
    // Each button points to a menu command by name and carries no routine of its own, so a command
    // renamed above must be renamed here too, in both places of its row. The last value is the
    // editor kind and has to equal the one in the menu row: sbPeriods and mnuGenPerEdit both give
    // PerEdit, so the open periods window turns both off. The label wizard, super query and sample
    // bar code buttons leave it out, as their menu rows do. The assignment sets the whole list, so
    // buttons added to the map before this point would be lost.
    map.buttons = {
        {"sbCust", "Enter/Edit Customers", "mnuGenCustEdit", "mnuGenCustEdit", "EditCust"},
        {"sbVend", "Enter/Edit Vendors", "mnuGenVendEdit", "mnuGenVendEdit", "EditVend"},
        {"sbSales", "Enter/Edit Sales People", "mnuGenSalesStaff", "mnuGenSalesStaff", "EditSls"},
        {"sbPeriods", "Edit Accounting Periods", "mnuGenPerEdit", "mnuGenPerEdit", "PerEdit"},
        {"sbAccts", "Edit Chart Of Accounts", "mnuGenCOAEdit", "mnuGenCOAEdit", "EditAcct"},
        {"sbItems", "Edit Item File", "mnuItemItemEdit", "mnuItemItemEdit", "ItemDetail"},
        {"sbDefaults", "Set System Defaults", "mnuSysSetDefaults", "mnuSysSetDefaults", "Prefs"},
        {"spLabelWizard", "Label Wizard", "mniBarCoding", "mniBarCoding"},
        {"spSuperQuery", "Super Query", "mniSuperQuery", "mniSuperQuery"},
        {"sbSampleBarCode", "", "mniItemSampleBarCode", "mniItemSampleBarCode"},
    };
    return map;
}

// Makes the map available to FindMenuMap, which the main window calls with "AD"; that text must
// stay equal to the one given to MakeMenuMap. If the lookup finds nothing, the main window falls
// back to an empty map and has none of the commands listed here.
ZARN_REGISTER_MENU_MAP(adMenuMap);

} // namespace zarn::menumaps::ad
