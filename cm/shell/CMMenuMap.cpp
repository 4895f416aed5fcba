// The Contact Management program's menus and toolbar.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::cm {

// Builds the module's menu map in three steps and returns it by value. The table of rows gives the
// module's own menus, a shared helper then adds the Window and Help menus to the same list, and
// last the toolbar buttons are tied to menu rows by name. Everything is linked by strings: a row
// names its parent, a button names its rows, and commands and report classes are named too. The
// compiler checks none of these names, so a renamed row has to be followed through the whole
// function.
ModuleMenuMap cmMenuMap()
{
    // The first value of a row is the name of its parent, and parents stand above their children:
    // mniLeadDetails hangs under mnuRptLead, which hangs under mnuRep. Keep that order when adding
    // rows. Row names must stay distinct, since children and buttons find a row by name. The four
    // layer's work order rows share the command ExecuteLayersWorkOrder, so the command name alone
    // does not tell which price variant was chosen; the row name does.
    ModuleMenuMap map = MakeMenuMap("CM", {
        // General
        {"", "mnuGen", "&General", 1, M},
        {"mnuGen", "mniBulkSampleReturn", "Bulk Sample Return", 6, C, "ShowReturnSamples"},
        {"mnuGen", "mnuCntMgmt", "&Contact Management", 2, M},
        {"mnuCntMgmt", "smnuCustomers", "&Customers", 0, C, "", 0, "CustomerCard"},
        {"mnuCntMgmt", "smnuProspects", "&Prospects", 0, C, "", 0, "ProspectCard"},
        {"mnuGen", "mniDispatchGoods", "Dispatch Goods", 5, C, "ShowDispatchOrderedItems"},
        {"mnuGen", "mnuEdtGrps", "&Edit Groups", 3, C, "ShowEditGroups", 0, "EditGroups"},
        {"mnuGen", "mniGenImportSkivra", "Import Skivra Quote", 36, C, "ShowSkivraImport", 0, "SkivraImport"},
        {"mnuGen", "mniGenLetters", "Letters", -1, C, "ShowLetterToGroup"},
        {"mnuGen", "ListDocuments1", "List Documents", 4, C, "ShowDocumentList"},
        {"mnuGen", "mniGenQuickCalc", "Quick Calc", 33, C, "ShowQuickCalc", 0, "QuickCalc"},
        {"mnuGen", "mnuQuery", "&Sales Item Query", 7, C, "ShowSalesItemQuery"},
        {"mnuGen", "Exit1", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},

        // Reports: a report class's entry is enabled once the report library builds it.
        {"", "mnuRep", "&Reports", 8, M},
        {"mnuRep", "mniComplaints", "Compl&aints", 9, M},
        {"mniComplaints", "mniComplaintsByNature", "Graph by Nature", 0, C, "ShowComplaintsByNature"},
        {"mniComplaints", "mniComplaintsByReason", "Graph by Reason", 0, C, "ShowComplaintsByReason"},
        {"mniComplaints", "mniComplaintsBreakdown", "Graph By Reason Break Down", 0, C, "ShowComplaintReasonBreakdown"},
        {"mniComplaints", "mniComplaintsOutstanding", "Outstanding Complaints", 0, C, "ShowOutstandingComplaints"},
        {"mniComplaints", "mniComplaintsLate", "Late Actioned Complaints", 0, C, "ShowLateActionedComplaints"},
        {"mnuRep", "mniConvertedProspects", "Converted Prospects", 28, R, "TfrmConvertedCustomers"},
        {"mnuRep", "mniRptCustomerCreated", "Customers Created Report", 37, R, "TfrmCustCreateRpt"},
        {"mnuRep", "mnuRptCustRpt", "&Customer Listing", 10, R, "TfrmCustRpt"},
        {"mnuRep", "mnuRptInvoiceSummary", "&Document Summary Report", 11, R, "TfrmDocSummary"},
        {"mnuRep", "mnuRptMeasurers", "&Measurer's Report", 12, R, "TfrmMeasureRpt"},
        {"mnuRep", "mnuRptLead", "L&ead Reports", 23, M},
        {"mnuRptLead", "mniLeadBreakdown", "Lead Breakdown", 0, C, "ShowLeadBreakdownReport"},
        {"mnuRptLead", "mniLeadDetails", "Lead Details", 0, R, "TfrmLeadDetailsRpt"},
        {"mnuRptLead", "mniLeadSource", "Lead Source", 0, C, "ShowLeadSourceReport"},
        {"mnuRep", "mnuRptOutstBal", "&Outstanding Balances Report", 13, R, "TfrmOutstBalRpt"},
        {"mnuRep", "mnuRptPostedSales", "P&osted Sales Report", 14, R, "TfrmPostedSales"},
        {"mnuRep", "mnuRptPendRpt", "&Pending Messages Report", 15, R, "TfrmPendRpt"},
        {"mnuRep", "mniProspectList", "Propsect List", 34, R, "TfrmProspectRpt"},
        {"mnuRep", "mnuRptConversion", "Quote Conversion &Rate", 16, C, "ShowQuoteConversionRate"},
        {"mnuRep", "mnuRptQStatus", "&Quote Status Report", 17, R, "TfrmQuoteSummary"},
        {"mnuRep", "mniSalesByArea", "Sales By Area", 30, C, "ShowSalesByArea"},
        {"mnuRep", "mniSalesBySuburb", "Sales By Suburb", 31, C, "ShowSalesBySuburb"},
        {"mnuRep", "mnuSamples", "Samples", 29, M},
        {"mnuSamples", "mniSamplesDueBack", "Samples &Due Back", 18, R, "TfrmSamplesRpt"},
        {"mnuSamples", "mniSamplesOut", "Samples Out", 0, R, "TfrmSamplesOutRpt"},
        {"mnuRep", "mnuRptStatus", "Status Report", 19, R, "TfrmStatusRpt"},
        {"mnuRep", "mniReportWIP", "Work In Progress", 32, R, "TfrmWorkInProgress"},
        {"mnuRep", "mnuRptLayersVend", "&Layer's Work Order (Contractor's Default)", 35, C, "ExecuteLayersWorkOrder", mfSeparator},
        {"mnuRep", "mnuRptLayersStd", "&Layer's Work Order (Std Prices)", 20, C, "ExecuteLayersWorkOrder"},
        {"mnuRep", "nmuRptLayersNo", "Layer's Work Order (&No Prices)", 21, C, "ExecuteLayersWorkOrder"},
        {"mnuRep", "mnuLayersSC", "Layer's Work Order (S/C &Prices)", 22, C, "ExecuteLayersWorkOrder"},

        // System: option flags other units read from the main window.
        {"", "mnuSys", "S&ystem", 24, M},
        {"mnuSys", "mnuUseAlias", "Use &Alias on Documents", 25, K},
        {"mnuSys", "mnuTrueCost", "Use True Costs For Margin Reports", 26, K, "", mfDisabled},
        {"mnuSys", "mnuUseMargins", "Use &Margins for Cost+ Pricing", 27, K},
    });
    // Runs after the module's own rows are in place, so the shared menus are added behind General,
    // Reports and System.
    zarn::AppendWindowAndHelpMenus(map.items, {.arrangeCaption = "&Arrange Icons"});
    // A button gives its own name, its text and two row names. The first two buttons give the
    // submenu mnuCntMgmt and then the item inside it; the others repeat one row name. Go by the
    // row names rather than the button's: sbPrefs is tied to ListDocuments1 and has nothing to do
    // with preferences.
    map.buttons = {
        {"sbCust", "Customers", "mnuCntMgmt", "smnuCustomers"},
        {"sbProsp", "Prospects", "mnuCntMgmt", "smnuProspects"},
        {"sbBulkSample", "Bulk Return of Samples", "mniBulkSampleReturn", "mniBulkSampleReturn"},
        {"sbDispatch", "Dispatch Goods", "mniDispatchGoods", "mniDispatchGoods"},
        {"sbGroups", "Group Maintenance", "mnuEdtGrps", "mnuEdtGrps"},
        {"sbImportSkivra", "", "mniGenImportSkivra", "mniGenImportSkivra"},
        {"sbPrefs", "List Documents", "ListDocuments1", "ListDocuments1"},
        {"sbQuickCalc", "Quick Calc", "mniGenQuickCalc", "mniGenQuickCalc"},
        {"sbSaleQuery", "Sales Item Query", "mnuQuery", "mnuQuery"},
    };
    return map;
}

// Hands over the function itself, not a finished map. The namespace around it keeps cmMenuMap
// apart from like-named functions when several modules are compiled as one unit.
ZARN_REGISTER_MENU_MAP(cmMenuMap);

} // namespace zarn::menumaps::cm
