// The General Ledger program's menus and toolbar.
#include "zarn/base/MenuMap.h"

// A named namespace: the one-letter kinds must not meet the other maps'
// in a unity build.
namespace zarn::gl::menumap {

using zarn::MenuKind;
using zarn::ModuleMenuMap;
constexpr MenuKind M = MenuKind::Menu;
constexpr MenuKind C = MenuKind::Command;
constexpr MenuKind R = MenuKind::Report;
constexpr MenuKind W = MenuKind::Window;
using zarn::mfChecked;
using zarn::mfSeparator;

ModuleMenuMap glMenuMap()
{
    ModuleMenuMap map;
    map.module = QStringLiteral("GL");
    map.items = {
        // Entry
        {"", "mnuEnt", "&Entry", 1, M},
        {"mnuEnt", "mnuEntEdit", "&Enter/Edit Batch", 2, C, "EditGLBatch", 0, "GLBatch"},
        {"mnuEnt", "mnuEntGenJournal", "&General Journal", 3, C, "PrintGeneralJournal"},
        {"mnuEnt", "CashReceiptsReport1", "Cash &Receipts Report", 4, C, "PrintCashJournal"},
        {"mnuEnt", "mnuEntPost", "&Post Transactions", 5, M},
        {"mnuEntPost", "mnuPostSelective", "&Selective", 0, C},
        // Posting every postable batch in one run is not offered: no routine.
        {"mnuEntPost", "mnuPostAll", "&All", 0, C, "PostAllGLJournals"},
        {"mnuEnt", "mniEntrySDBooking", "SD Booking Journals", 33, C, "ShowSDBookingJournals", 0, "SDBookingJournal"},
        {"mnuEnt", "mnuChkRec", "&Cheque Reconciliation", 6, C, "ShowChkRec", 0, "ChkRec"},
        {"mnuEnt", "Exit1", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},

        // Reports
        {"", "mnuRep", "&Reports", 7, M},
        {"mnuRep", "mnuRepPrep", "&Financial Report Preparation", 8, C, "RunFinancialReportPreparation"},
        {"mnuRep", "mniRptAcctDetail", "Account Detail", 30, C, "RunAccountDetails"},
        {"mnuRep", "mnuRepAcctDetl", "&Account Detail Report", 13, R, "Account Detail Report"},
        {"mnuRep", "mniRptAcctDetailBytType", "Account Detail By Type Report", 32, R, "Account Details by Type"},
        {"mnuRep", "mnuRepBalSht", "&Balance Sheet", 12, R, "Balance Sheet"},
        {"mnuRep", "mnuRepBudCat", "Budget &Category Report", 15, R, "Budget Category Report"},
        {"mnuRep", "mnuRepBudVar", "Budget &Variance Report", 16, R, "Budget Variance Report"},
        {"mnuRep", "mniReportCashRecReport", "Cash Account Reconciliation", 31, C, "RunChequeRecReport"},
        {"mnuRep", "mnuRepGenLed", "&General Ledger", 9, R, "General Ledger"},
        {"mnuRep", "mniGST", "G&ST", 29, M},
        {"mniGST", "GSTReport", "GST Report", 18, R, "GST Report"},
        {"mniGST", "mniGSTReturn", "GST Return", 0, C},
        {"mniGST", "mniReportsGSTDetails", "GST Return Details", 0, C, "RunGSTDetails"},
        {"mnuRep", "mnuRepIncomeSt", "&Income Statement", 11, M},
        {"mnuRepIncomeSt", "mniRptISNormal", "Normal", 0, R, "Income Statement"},
        {"mnuRepIncomeSt", "mniRptISPDs", "All Periods", 0, R, "Income Statement (All Periods)"},
        {"mnuRep", "mnuRepTrialBal", "&Trial Balance", 10, C, "RunTrialBalance"},
        {"mnuRep", "PostedBatchReport1", "Posted Batch Report", 17, C, "PrintPostedBatchReport"},
        {"mnuRep", "mnuRptSubLedger", "Sub-&Ledger Report", 14, C, "RunSubLedgerReport"},

        // General
        {"", "mnuGen", "&General", 19, M},
        {"mnuGen", "mnuGenUpdateGLPeriod", "&Update Current GL Period", 20, C},
        {"mnuGen", "mnuGenInitBudgetFile", "&Initialize Budget File", 23, C, "RunInitialiseBudget"},
        {"mnuGen", "mnuGenEditBudget", "Edit &Budget", 24, C, "RunEditBudget"},

        // Year-End
        {"", "mnuYrE", "&Year-End", 25, M},
        {"mnuYrE", "mnuYrEClose", "Create &Year End Closing Batch", 26, C, "RunYearEndClose"},
        {"mnuYrE", "mnuYrEUndo", "&Undo Year End Close", 27, C, "RunYearEndUndo"},
        {"mnuYrE", "mnuYrEPurge", "&Purge Previous Year's Data", 28, C, "RunYearEndPurge"},

        // Window
        {"", "mnuWin", "&Window", -1, M},
        {"mnuWin", "mnuWinTile", "&Tile", -1, W, zarn::kWindowTile},
        {"mnuWin", "mnuWinCascade", "&Cascade", -1, W, zarn::kWindowCascade},
        {"mnuWin", "mnuWinArrange", "&Arrange Icons", -1, W, zarn::kWindowArrange},
        {"mnuWin", "mnuWinToolbar", "Toolbar", -1, W, zarn::kWindowToolbar, mfChecked | mfSeparator},
        {"mnuWin", "mnu640", "&640x480", -1, W, zarn::kWindowSize640, mfSeparator},
        {"mnuWin", "mnu800", "&800x600", -1, W, zarn::kWindowSize800},
        {"mnuWin", "mnu1024", "&1024x768", -1, W, zarn::kWindowSize1024},
        {"mnuWin", "mnuWinMain", "&Main Menu", -1, W, zarn::kWindowMainMenu, mfSeparator},

        // Help
        {"", "mnuHelp", "&Help", -1, M},
        {"mnuHelp", "mnuHelpContents", "&Contents", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpSearch", "&Search for Help On...", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpHowToUse", "&How to Use Help", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuOverview", "&Overview", -1, W, zarn::kWindowHelpFile},
        {"mnuHelp", "mnuHelpAbout", "&About...", -1, W, zarn::kWindowAbout, mfSeparator},
    };
    map.buttons = {
        {"sbBatch", "Enter/Edit GL Batches", "mnuEntEdit", "mnuEntEdit"},
        {"sbVend", "Print General Journal", "mnuEntGenJournal", "mnuEntGenJournal"},
        {"sbPost", "Post GL Batches", "mnuPostSelective", "mnuPostSelective"},
        {"sbChkRec", "Cheque Reconciliation", "mnuChkRec", "mnuChkRec"},
        {"sbAcctDetail", "", "mniRptAcctDetail", "mniRptAcctDetail"},
    };
    return map;
}

} // namespace zarn::gl::menumap

ZARN_REGISTER_MENU_MAP(zarn::gl::menumap::glMenuMap);
