// The Scheduler program's menus and toolbar.
#include "zarn/base/MenuMap.h"

// The kinds have names of their own: the other maps' short names meet
// these in a unity build.
namespace zarn::sd::menumap {

using zarn::MenuKind;
using zarn::ModuleMenuMap;
constexpr MenuKind SM = MenuKind::Menu;
constexpr MenuKind SC = MenuKind::Command;
constexpr MenuKind SR = MenuKind::Report;
constexpr MenuKind SW = MenuKind::Window;
using zarn::mfChecked;
using zarn::mfSeparator;

ModuleMenuMap sdMenuMap()
{
    ModuleMenuMap map;
    map.module = QStringLiteral("SD");
    map.items = {
        {"", "mnuReports", "&Reports", 1, SM},
        {"mnuReports", "mniReportsBookingSheet", "Booking Sheet", 15, SM},
        {"mniReportsBookingSheet", "mniReportsBookingSheetDetail", "Detail", 0, SR, "Booking Sheet (Details)"},
        {"mniReportsBookingSheet", "mniReportsBookingSheetSummary", "Summary", 0, SR, "Booking Sheet (Summary)"},
        {"mnuReports", "mniBookingswithoutOEDocuments", "Bookings without OE Documents", 19, SR,
         "Bookings without OE Documents Assigned"},
        {"mnuReports", "mniRptExportCustsToRuvo", "Export Customers to Ruvo Customer XML", 23, SC, "ShowExportToRuvo"},
        {"mnuReports", "mniProspectsWithBookings", "Prospects With Bookings", 20, SR, "Prospects With Bookings"},
        {"mnuReports", "mniReportsSchedule", "&Schedule Listings", 2, SM},
        {"mniReportsSchedule", "mniReportsSchedByVend", "By Contractor", 0, SR, "Schedule Report"},
        {"mniReportsSchedule", "mniReportsSchedByCust", "By Customer", -1, SR, "Schedule Report (By Customter)"},
        {"mnuReports", "mniRptUninvociedBookings", "Uninvoiced Bookings", 17, SR, "Uninvoiced Bookings"},
        {"mnuReports", "mniRptNoStockAssigned", "No Stock Assigned", 22, SR, "No Stock Assigned Report"},
        {"mnuReports", "mniReportsLWOVendor", "Layer's Work Order (Contractor's Default)", 21, SC, "ExecuteLayersWorkOrder",
         mfSeparator},
        {"mnuReports", "mniReportsLWOStdPrices", "&Layer's Work Order (Std Prices)", 10, SC, "ExecuteLayersWorkOrder"},
        {"mnuReports", "mniReportsLWONoPrices", "Layer's Work Order (&No Prices)", 11, SC, "ExecuteLayersWorkOrder"},
        {"mnuReports", "mniReportsLWOSubContractor", "Layer's Work Order (S/C &Prices)", 12, SC, "ExecuteLayersWorkOrder"},

        {"", "mnuTools", "&Tools", 3, SM},
        {"mnuTools", "mniToolsMultiDownTime", "Add Multiple Down Time", 18, SC, "ShowMultiRecurringDownTime", 0,
         "MultiDownTime"},
        {"mnuTools", "mniToolsBookingList", "Booking List", 24, SC, "ShowBookingList", 0, "BookingList"},
        {"mnuTools", "mniToolsCompareDisc", "Compare Disciplines", 16, SC, "ShowCompareDisciplines", 0, "CompareDisc"},
        {"mnuTools", "mnuEmail", "&Email", 4, SC, "EmailContractorBookings"},
        {"mnuTools", "mniToolsHistory", "&History", 8, SC, "ShowBookingHistory"},
        {"mnuTools", "mniLookupBookings", "Lookup Bookings", 14, SC, "ShowLookupBookings"},
        {"mnuTools", "mniToolsPurge", "&Purge to History", 9, SC, "ShowPurgeBookings"},
        {"mnuTools", "mniScheduler", "Scheduler", 5, SC, "ShowScheduleEditor", 0, "EditVend"},
        {"mnuTools", "mniWeekView", "Week View", 13, SC, "ShowWeekView", 0, "WeekView"},

        {"", "mnuWin", "&Window", -1, SM},
        {"mnuWin", "mnuWinToolBar", "&Tool Bar", -1, SW, zarn::kWindowToolbar, mfChecked},
        {"mnuWin", "mnu640", "&640x480", -1, SW, zarn::kWindowSize640, mfSeparator},
        {"mnuWin", "mnu800", "&800x600", -1, SW, zarn::kWindowSize800},
        {"mnuWin", "mnu1024", "&1024x768", -1, SW, zarn::kWindowSize1024},
        {"", "mnuHelp", "&Help", -1, SM},
        {"mnuHelp", "mnuHelpContents", "&Contents", -1, SW, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpSearch", "&Search for Help On...", -1, SW, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpHowToUse", "&How to Use Help", -1, SW, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuOverview", "&Overview", -1, SW, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", -1, SW, zarn::kWindowAbout, mfSeparator},
    };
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

} // namespace zarn::sd::menumap

ZARN_REGISTER_MENU_MAP(zarn::sd::menumap::sdMenuMap);
