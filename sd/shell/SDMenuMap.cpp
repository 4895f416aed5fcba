// The Scheduler program's menus and toolbar.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::sd {

// Builds the map by value: the program's own menus, the shared ones, Help, then the buttons. The
// item names are looked up elsewhere as strings, such as mniLookupBookings in TfrmSDMain's
// constructor, so a renamed row needs the same change there.
ModuleMenuMap sdMenuMap()
{
    // A row gives its parent, name, caption, right number, kind and target. The number is matched
    // with the user's rights for SD: a user holding 3, 5 and 8 gets Scheduler (5) and History (8)
    // but not Week View (13). The numbers do not follow menu order, so moving a row must not
    // renumber it. The last string, where present, is the window kind, and the 0 before it fills
    // the flags place. The four Layer's Work Order rows name one routine; the constructor's
    // handlers supply the mode that tells them apart.
    ModuleMenuMap map = MakeMenuMap("SD", {
        {"", "mnuReports", "&Reports", 1, M},
        {"mnuReports", "mniReportsBookingSheet", "Booking Sheet", 15, M},
        {"mniReportsBookingSheet", "mniReportsBookingSheetDetail", "Detail", 0, R, "Booking Sheet (Details)"},
        {"mniReportsBookingSheet", "mniReportsBookingSheetSummary", "Summary", 0, R, "Booking Sheet (Summary)"},
        {"mnuReports", "mniBookingswithoutOEDocuments", "Bookings without OE Documents", 19, R,
         "Bookings without OE Documents Assigned"},
        {"mnuReports", "mniRptExportCustsToRuvo", "Export Customers to Ruvo Customer XML", 23, C, "ShowExportToRuvo"},
        {"mnuReports", "mniProspectsWithBookings", "Prospects With Bookings", 20, R, "Prospects With Bookings"},
        {"mnuReports", "mniReportsSchedule", "&Schedule Listings", 2, M},
        {"mniReportsSchedule", "mniReportsSchedByVend", "By Contractor", 0, R, "Schedule Report"},
        {"mniReportsSchedule", "mniReportsSchedByCust", "By Customer", -1, R, "Schedule Report (By Customter)"},
        {"mnuReports", "mniRptUninvociedBookings", "Uninvoiced Bookings", 17, R, "Uninvoiced Bookings"},
        {"mnuReports", "mniRptNoStockAssigned", "No Stock Assigned", 22, R, "No Stock Assigned Report"},
        {"mnuReports", "mniReportsLWOVendor", "Layer's Work Order (Contractor's Default)", 21, C, "ExecuteLayersWorkOrder",
         mfSeparator},
        {"mnuReports", "mniReportsLWOStdPrices", "&Layer's Work Order (Std Prices)", 10, C, "ExecuteLayersWorkOrder"},
        {"mnuReports", "mniReportsLWONoPrices", "Layer's Work Order (&No Prices)", 11, C, "ExecuteLayersWorkOrder"},
        {"mnuReports", "mniReportsLWOSubContractor", "Layer's Work Order (S/C &Prices)", 12, C, "ExecuteLayersWorkOrder"},

        {"", "mnuTools", "&Tools", 3, M},
        {"mnuTools", "mniToolsMultiDownTime", "Add Multiple Down Time", 18, C, "ShowMultiRecurringDownTime", 0,
         "MultiDownTime"},
        {"mnuTools", "mniToolsBookingList", "Booking List", 24, C, "ShowBookingList", 0, "BookingList"},
        {"mnuTools", "mniToolsCompareDisc", "Compare Disciplines", 16, C, "ShowCompareDisciplines", 0, "CompareDisc"},
        {"mnuTools", "mnuEmail", "&Email", 4, C, "EmailContractorBookings"},
        {"mnuTools", "mniToolsHistory", "&History", 8, C, "ShowBookingHistory"},
        {"mnuTools", "mniLookupBookings", "Lookup Bookings", 14, C, "ShowLookupBookings"},
        {"mnuTools", "mniToolsPurge", "&Purge to History", 9, C, "ShowPurgeBookings"},
        {"mnuTools", "mniScheduler", "Scheduler", 5, C, "ShowScheduleEditor", 0, "EditVend"},
        {"mnuTools", "mniWeekView", "Week View", 13, C, "ShowWeekView", 0, "WeekView"},
    });
    // Called between the two blocks of rows so that Help stays last in the items.
    zarn::AppendToolBarAndSizesMenu(map.items);
    map.items.insert(map.items.end(), {
        {"", "mnuHelp", "&Help", -1, M},
        {"mnuHelp", "mnuHelpContents", "&Contents", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpSearch", "&Search for Help On...", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpHowToUse", "&How to Use Help", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuOverview", "&Overview", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", -1, W, zarn::kWindowAbout, mfSeparator},
    });
    // Each button names the menu command it stands for, and that name must match a row above.
    // Where the command has a window kind the button repeats it, so both go off together: an open
    // EditVend window disables mniScheduler and btnEditVend. sbLookUpBookings has no kind, as its
    // handler in TfrmSDMain switches it off by name.
    map.buttons = {
        {"btnEditVend", "Scheduler", "mniScheduler", "mniScheduler", "EditVend"},
        {"btnVemail", "Email", "mnuEmail", "mnuEmail"},
        {"sbWeekView", "Week View", "mniWeekView", "mniWeekView", "WeekView"},
        {"sbLookUpBookings", "Lookup Bookings", "mniLookupBookings", "mniLookupBookings"},
        {"sbCompare", "Compare Disciplines", "mniToolsCompareDisc", "mniToolsCompareDisc", "CompareDisc"},
        {"sbMulti", "Add Multiple Down Time", "mniToolsMultiDownTime", "mniToolsMultiDownTime", "MultiDownTime"},
        {"sbCustToRuvo", "Export Customers to Ruvo Customer XML", "mniRptExportCustsToRuvo", "mniRptExportCustsToRuvo"},
        {"sbBookingList", "Booking List", "mniToolsBookingList", "mniToolsBookingList", "BookingList"},
    };
    return map;
}

// Nothing calls sdMenuMap directly; the window finds its result by the key SD, and without this
// registration it would get an empty map.
ZARN_REGISTER_MENU_MAP(sdMenuMap);

} // namespace zarn::menumaps::sd
