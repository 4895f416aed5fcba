// The Order Entry program's menus and toolbar.
#include "zarn/base/MenuMap.h"

namespace {

using zarn::MenuKind;
using zarn::ModuleMenuMap;
// One-letter names keep the rows below short. A row of this kind opens a submenu and ends after
// the kind, with no routine or report. Other rows hang under it by giving its item name as their
// first column, and each menu row stands before the rows that name it.
constexpr MenuKind M = MenuKind::Menu;
// A command's sixth column is the name of the shell routine it runs. Where a routine needs
// arguments, the handlers in TfrmOEMain::setHandlers() pass them, which is how two rows can share
// one name: mniSalePurgeNormal and mniSalePurgeStock both carry ShowOEPurge, and their handlers
// pass false and true. mnuSalEnt and the five posting rows name no routine here and depend on
// those handlers.
constexpr MenuKind C = MenuKind::Command;
// A report's sixth column is a report name, not a routine. It is separate from the caption: under
// Sales by Vendor the row captioned Summary carries the name Sales by Vendor, and under Posted
// Sales the row This Month carries Posted Sales. Reword a caption freely, but treat the name as a
// key.
constexpr MenuKind R = MenuKind::Report;
// Used for the three switches of the System menu, which name no routine. Their flags give only a
// first state: the TfrmOEMain constructor sets the ticks of mnuTrueCost and mnuUseMargins from the
// user's rights, so mfChecked on mnuUseMargins does not decide what the user finds there.
constexpr MenuKind K = MenuKind::Check;
// Only Exit1 uses this kind here. Its sixth column is the constant zarn::kWindowExit, where
// commands and reports have literal text.
constexpr MenuKind W = MenuKind::Window;
using zarn::mfChecked;
using zarn::mfColumnBreak;
using zarn::mfDisabled;
using zarn::mfSeparator;

// Builds the map in order: the module's own rows, the Window and Help menus, then the toolbar
// buttons, which refer to items by name. TfrmOEMain hands the result to its base window and then
// looks items up by the same names, so an item renamed here must be renamed there and in the
// buttons. The script in CPProgramTest also names mniCPBulkUpdate and mniGraphofCPDelays.
ModuleMenuMap oeMenuMap()
{
    ModuleMenuMap map;
    // oeMap() in OEMain.cpp asks FindMenuMap() for this same text. The two must agree: when no map
    // is found, the window is built on an empty one, without these menus.
    map.module = QStringLiteral("OE");
    // Columns are parent item, item name, caption, number, kind, target, flags and one more text.
    // They go by position, so a row that needs a late column must fill those before it: mnuSalEnt
    // gives an empty target and 0 for the flags to reach NewInv. An empty parent makes a top-level
    // menu, and an ampersand marks the shortcut letter. The numbers do not follow the row order:
    // 36 and 37 stand before 35. Go by the target, not the item name: OverdueJobs1 runs
    // RunJobsDelayedReport, while JobsOverdue1 runs RunJobsOverdueReport.
    map.items = {
        // Sales
        {"", "mnuSal", "&Sales", 1, M},
        {"mnuSal", "mnuSalEnt", "&Enter/Edit Invoices/Orders/Quotes/Credits", 2, C, "", 0, "NewInv"},
        {"mnuSal", "mnuSalPrt", "&Print All", 3, M},
        {"mnuSalPrt", "Credits1", "&Credits", 0, C, "PrintSeveralDocumentsFromType"},
        {"mnuSalPrt", "mnuSalPrtInv", "&Invoices", 0, C, "PrintAllDocuments"},
        {"mnuSalPrt", "mnuSalPrtQte", "&Quotes", 0, C, "PrintSeveralDocumentsFromType"},
        {"mnuSalPrt", "mnuSalPrtRmt", "&Remittances", 0, C, "PrintSeveralDocumentsFromType"},
        {"mnuSal", "mniPrintSelective", "Print Selective", 70, M},
        {"mniPrintSelective", "mniPrintSelCredits", "&Credits", 0, C, "PrintSelectiveDocuments"},
        {"mniPrintSelective", "mniPrintSelInvoices", "&Invoices", 0, C, "PrintSelectiveDocuments"},
        {"mniPrintSelective", "mniPrintSelQuotes", "&Quotes", 0, C, "PrintSelectiveDocuments"},
        {"mnuSal", "mnuSalPost", "Post &Invoices/Credits", 4, M},
        {"mnuSalPost", "mniInvoiceIntegrity", "Integrity Report", 50, M},
        {"mniInvoiceIntegrity", "mniIntegrityAll", "All", 0, C, "RunOEIntegrityReport"},
        {"mniInvoiceIntegrity", "mniIntegrityUser", "By Completing User", 0, C, "RunOEIntegrityReportByUser"},
        {"mniInvoiceIntegrity", "mniIntegrityDepartment", "By Department", 0, C, "RunOEIntegrityReportByDepartment"},
        {"mnuSalPost", "mniPosting", "Posting", 0, M},
        {"mniPosting", "All1", "&All", 0, C},
        {"mniPosting", "mniSalesPostAllByUser", "By Completing &User", 0, C},
        {"mniPosting", "mniSalesPostAllByDepartment", "By &Department", 0, C},
        {"mniPosting", "mnuAttemptPOst", "&Postable", 0, C},
        {"mniPosting", "mnuSelectPost", "&Selective", 0, C},
        {"mnuSal", "mnuSalCommission", "&Commission Processing", 8, M},
        {"mnuSalCommission", "mnuComProcPrep", "&Preparation", 0, C, "ShowCommissionPreparation", 0, "CommPrep"},
        {"mnuSalCommission", "mnuComProcRep", "&Reports", 0, M},
        {"mnuComProcRep", "CommProcRepDetail", "Commission &Detail", 0, R, "Commission Detail Report"},
        {"mnuComProcRep", "ComProcRepSummary", "Commission &Summary", 0, R, "Commission Summary Report"},
        {"mnuSal", "mnuSalPurgeTrans", "P&urge Transaction File", 7, M},
        {"mnuSalPurgeTrans", "mniSalePurgeNormal", "Normal", 0, C, "ShowOEPurge"},
        {"mnuSalPurgeTrans", "mniSalePurgeStock", "Affecting Stock", 0, C, "ShowOEPurge"},
        {"mnuSal", "mnuGenSalItemQuery", "Sales Item &Query", 5, C, "ShowSalesItemQuery"},
        {"mnuSal", "Exit1", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},

        // Reports
        {"", "mnuRep", "&Reports", 9, M},
        {"mnuRep", "mniRepAnalyseProducts", "Analyse Products", 10, R, "Analyse Products Report"},
        {"mnuRep", "mniRepAnalyseSales", "Analyse Sales", 11, R, "Sales Analysis"},
        {"mnuRep", "mniRepConfirmedWork", "Confirmed Work", 59, R, "Confirmed Work"},
        {"mnuRep", "mniRepDebtors", "Debtors Report", 12, R, "Salesperson Debtors Report"},
        {"mnuRep", "mniRepDepartment", "Department", 52, M},
        {"mniRepDepartment", "mniRepDepartmentDetail", "Detail", 0, R, "Department Detail Report"},
        {"mniRepDepartment", "mniRepDepartmentSummary", "Summary", 0, R, "Department Summary Report"},
        {"mnuRep", "mniRepDocument", "Document", 53, M},
        {"mniRepDocument", "mniRepDocumentDetail", "&Detail", 15, R, "Document Detail Report"},
        {"mniRepDocument", "mniRepDocumentSummary", "&Summary", 14, R, "Document Summary Report"},
        {"mnuRep", "mniRepDeliveredSales", "Delivered Sales", 13, C, "ShowDeliveredSalesReport"},
        {"mnuRep", "mniRepInstallation", "Installation Report", 16, R, "Installation Report"},
        {"mnuRep", "mniRepInvoiceCreation", "Invoice Creation", 54, M},
        {"mniRepInvoiceCreation", "mniRepInvoiceDetail", "&Detail", 18, R, "Invoice Detail Report"},
        {"mniRepInvoiceCreation", "mniRepInvoiceSummary", "&Summary", 17, R, "Invoice Summary Report"},
        {"mnuRep", "mniRepJobCostDetail", "Job Cost Detail", 19, C, "ShowJobCostReport"},
        {"mnuRep", "mniRepJobCost", "Job Cost", 19, C, "ShowJobCostReport"},
        {"mnuRep", "mniRepKilled", "Killed Invoices and Orders", 61, R, "Killed Invoices and Orders"},
        {"mnuRep", "mniRepLayDate", "Lay Date Report", 20, R, "Lay Report - Jobs with Lay Dates"},
        {"mnuRep", "mniRepLostJobs", "Lost Jobs", 21, R, "Lost Jobs Report"},
        {"mnuRep", "mniRepMeasurers", "Measurers Report", 22, R, "Measurers Report"},
        {"mnuRep", "mniRepOEDocument", "OE Document Report", 23, R, "Order Entry Document Report"},
        // Its report unit is not part of the suite: it stays disabled.
        {"mnuRep", "mniRepOutstandingBalances", "Outstanding Balances", 24, R, "Outstanding Balance Report"},
        {"mnuRep", "mniRepPostedSales", "Posted Sales", 25, M},
        {"mniRepPostedSales", "mniRepPostedSalesSummary", "Summary", 0, R, "Posted Sales Summary"},
        {"mniRepPostedSales", "mniRepPostedSalesMonth", "This Month", 0, R, "Posted Sales"},
        {"mnuRep", "mniRepProductMargins", "Product Margins", 26, C, "ShowProductMargins"},
        {"mnuRep", "mniRepQuoteConversion", "Quote Conversion Rate", 27, C, "ShowQuoteConversionRate"},
        {"mnuRep", "mniRepQuoteSummary", "Quote Summary", 66, R, "Quote Summary"},
        {"mnuRep", "mniRepReadyToPost", "Ready To Post", 69, R, "Ready to Post Report"},
        {"mnuRep", "mniRepSalesActivity", "Sales Activity", 29, M},
        {"mniRepSalesActivity", "mniRepSalesActivityBySalesPerson", "By Sales Person", 0, R,
         "Sales Activity Report (By Sales Person)"},
        {"mniRepSalesActivity", "mniRepSalesActivityDetail", "Detail", -1, R, "Sales Activity Report (Detail)"},
        {"mniRepSalesActivity", "mniRepSalesActivitySummary", "Summary", -1, R, "Sales Activity Report (Summary)"},
        {"mnuRep", "mniRepSalesDetails", "Sales Details", 31, R, "Sales Detail Report"},
        {"mnuRep", "mniRepSalesByCatBySp", "Sales by Category by Sales Person", 64, M},
        {"mniRepSalesByCatBySp", "mniRepSalesByCatBySpDetail", "&Detail", 0, R, "Sales By Category By Sales Person (Detail)"},
        {"mniRepSalesByCatBySp", "mniRepSalesByCatBySpHistory", "&History", 0, C, "ShowSalesByCategoryBySalespersonHistory"},
        {"mniRepSalesByCatBySp", "mniRepSalesByCatBySpSummary", "&Summary", 0, R, "Sales By Category By Sales Person (Summary)"},
        {"mnuRep", "mniRepSalesByClass", "Sales by Class", 30, R, "Sales By Class Report"},
        {"mnuRep", "mniRepSalesByClassByCostCentre", "Sales By Class By Cost Centre", 71, M},
        {"mniRepSalesByClassByCostCentre", "mniRepSalesByClassByCostCentreDetail", "Detail", 0, R,
         "Sales By Class By Cost Centre (Detail)"},
        {"mniRepSalesByClassByCostCentre", "mniRepSalesByClassByCostCentreSummary", "Summary", 0, R,
         "Sales By Class By Cost Centre (Summary)"},
        {"mnuRep", "mniRepSalesByClassByDept", "Sales by Class by Department", 62, M},
        {"mniRepSalesByClassByDept", "mniRepSalesByClassByDeptDetail", "Detail", 0, R, "Sales By Class By Department (Detail)"},
        {"mniRepSalesByClassByDept", "mniRepSalesByClassByDeptSummary", "Summary", 0, R, "Sales By Class By Department (Summary)"},
        {"mnuRep", "mniRepSalesByClassBySp", "Sales by Class by Sales Person", 63, M},
        {"mniRepSalesByClassBySp", "mniRepSalesByClassBySpDetail", "&Detail", 0, R, "Sales By Class By Sales Person (Detail)"},
        {"mniRepSalesByClassBySp", "mniRepSalesByClassBySpHistory", "&History", 0, C, "ShowSalesByClassBySalespersonHistory"},
        {"mniRepSalesByClassBySp", "mniRepSalesByClassBySpSummary", "&Summary", 0, R, "Sales By Class By Sales Person (Summary)"},
        {"mnuRep", "mniRepSalesByCustomer", "Sales By Customer", 67, M},
        {"mniRepSalesByCustomer", "mniRepSalesByCustomerDetail", "Detail", 0, R, "Customer Detail Report"},
        {"mniRepSalesByCustomer", "mniRepSalesByCustomerSummary", "Summary", 0, R, "Customer Summary Report"},
        {"mnuRep", "mniRepSalesByCustomerType", "Sales By Customer Type", 68, M},
        {"mniRepSalesByCustomerType", "mniRepSalesByCustomerTypeDetail", "Detail", 0, R, "Customer Type Detail Report"},
        {"mniRepSalesByCustomerType", "mniRepSalesByCustomerTypeSummary", "Summary", 0, R, "Customer Type Summary Report"},
        {"mnuRep", "mniRepSalesByItem", "Sales by Item", 60, R, "Item Sales Report"},
        {"mnuRep", "mniRepSalesBySp", "Sales by Salesperson", 58, M},
        {"mniRepSalesBySp", "mniRepSalesBySpDetail", "&Detail", 0, R, "Salesperson Detail Report"},
        {"mniRepSalesBySp", "mniRepSalesBySpHistory", "&History", 0, C, "ShowSalesBySalespersonHistory"},
        {"mniRepSalesBySp", "mniRepSalesBySpSummary", "&Summary", 0, R, "Salesperson Summary Report"},
        {"mniRepSalesBySp", "mniRepSalesBySpVariance", "&Variance", 0, C, "ShowSalesBySalespersonVariance"},
        {"mnuRep", "mniRepSalesBySpByCat", "Sales by Salesperson by Category", 65, M},
        {"mniRepSalesBySpByCat", "mniRepSalesBySpByCatDetail", "&Detail", 0, R, "Sales By Sales Person By Category (Detail)"},
        {"mniRepSalesBySpByCat", "mniRepSalesBySpByCatHistory", "&History", 0, C, "ShowSalesBySalespersonByCategoryHistory"},
        {"mniRepSalesBySpByCat", "mniRepSalesBySpByCatSummary", "&Summary", 0, R, "Sales By Sales Person By Category (Summary)"},
        {"mnuRep", "mniRepSalesByVendor", "Sales by Vendor", 55, M},
        {"mniRepSalesByVendor", "mniRepSalesByVendorDetail", "&Detail", 33, R, "Sales by Vendor Detail"},
        {"mniRepSalesByVendor", "mniRepSalesByVendorSummary", "&Summary", 32, R, "Sales by Vendor"},
        {"mnuRep", "mniRepStatus", "Status Report", 34, R, "Status Report"},
        {"mnuRep", "mniRepSalesGraph", "Sales Graph by Salesperson", 36, C, "ShowSalesGraphOptions"},
        {"mnuRep", "mniRepSpecials", "Specials / Sales Info", 37, C, "ShowExpiringSalesReport", mfColumnBreak},
        {"mnuRep", "mniRepTopSellers", "Top Sellers", 35, C, "ShowTopSellersReport"},
        {"mnuRep", "mniRepUnconfirmedQuotes", "Unconfirmed Quotes", 28, R, "Unconfirmed Quotes Report"},
        {"mnuRep", "mniRepUninvoicedOrders", "Uninvoiced Orders", 57, R, "Uninvoiced Orders"},
        {"mnuRep", "mniRepWordMerges", "Word Merges", 38, M},
        {"mniRepWordMerges", "mniRepExpiringQuotes", "Expiring &Quotes", 0, C, "ShowExpiringQuotesToWord"},
        {"mniRepWordMerges", "mniRepExpiringSales", "&Expiring &Sales", 0, C, "ShowExpiringSpecialsToWord"},
        {"mnuRep", "mniRepWorkInProgress", "Work in Progress", 56, M},
        {"mniRepWorkInProgress", "mniRepWorkInProgressDetails", "Details", 0, R, "Work In Progress"},
        {"mniRepWorkInProgress", "mniRepWorkInProgressSummary", "Summary", 0, R, "Work in Progress Summary"},

        // Critical path
        {"", "mnuCritcalPath", "&Critcal Path", 48, M},
        {"mnuCritcalPath", "mniCPBulkUpdate", "Bulk Update", 49, C, "ShowCPBulkUpdate"},
        {"mnuCritcalPath", "mniCPStatus", "Status", 47, M},
        {"mniCPStatus", "OverdueJobs1", "Delayed Jobs", 0, C, "RunJobsDelayedReport"},
        {"mniCPStatus", "mniGraphofCPDelays", "Graph of Delays", 0, C, "ShowCPDelayGraph"},
        {"mniCPStatus", "OrderProgress1", "Job Progress", 0, C, "RunJobProgressReport"},
        {"mniCPStatus", "JobsinProgress1", "Jobs in Progress", 0, C, "RunJobsInProgressReport"},
        {"mniCPStatus", "JobsByTask1", "Jobs On", 0, C, "RunJobsOnReport"},
        {"mniCPStatus", "JobsOverdue1", "Jobs Overdue", 0, C, "RunJobsOverdueReport"},

        // System
        {"", "mnuSys", "S&ystem", 42, M},
        {"mnuSys", "InvoiceIntegrityReport1", "&Invoice Integrity Report", 43, R, "Invoice Integrity Listing"},
        {"mnuSys", "mnuUseAlias", "Use &Alias Names on Documents", 44, K},
        {"mnuSys", "mnuTrueCost", "Use &True Cost for Margin Reports", 45, K, "", mfDisabled},
        {"mnuSys", "mnuUseMargins", "Use &Margins on Cost+ Pricing", 46, K, "", mfChecked},
        {"mnuSys", "mniWIP", "Update WIP", 51, C, "ShowUpdateWIP"},
    };
    // This adds to map.items in place, so it has to come after the assignment above, which would
    // otherwise throw away what was added. The options are designated initializers and must keep
    // the order in which their struct declares them.
    zarn::AppendWindowAndHelpMenus(map.items, {.windowNumbers = 53,
                                               .helpNumbers = 62,
                                               .toolbarCaption = "Tool&bar",
                                               .mainMenuCaption = "Main Menu",
                                               .overviewName = "Overview1",
                                               .overviewCaption = "Overview"});
    // Each button has its own name, a text and two item names from the table above. The fourth
    // column is a command in every row; the third is either that same command or a menu above it.
    // sbPrint pairs mnuSalPrt with mnuSalPrtInv, and sbPost pairs mnuSalPost with mnuSelectPost,
    // two levels down. mnuSelectPost names no routine, so that button relies on the handler set in
    // TfrmOEMain. The names are plain strings, so the compiler does not catch a misspelt one.
    map.buttons = {
        {"sbBatchInv", "Enter/Edit Invoices", "mnuSalEnt", "mnuSalEnt"},
        {"sbPrint", "Print Invoices", "mnuSalPrt", "mnuSalPrtInv"},
        {"sbPost", "Post an Invoice", "mnuSalPost", "mnuSelectPost"},
        {"sbCPBulkUpdate", "Bulk Update of CP Tasks", "mniCPBulkUpdate", "mniCPBulkUpdate"},
    };
    return map;
}

} // namespace

// oeMenuMap() sits in an unnamed namespace, so code outside this file cannot name it, and nothing
// else in here calls it. This line is what makes the map available to FindMenuMap(); without it
// oeMap() would fall back to its empty map.
ZARN_REGISTER_MENU_MAP(oeMenuMap);
