// The General Ledger program's menus and toolbar.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::gl {

// Builds the General Ledger's menu tree and toolbar as one table and registers the function that
// returns it. Each menu row gives the name of its parent row first and its own name second, so the
// tree hangs together by text alone: mnuPostSelective sits under mnuEntPost, which sits under
// mnuEnt. Most command rows also name a routine by its registered key. The Window and Help menus
// are appended next, and last come the buttons, which point back at menu rows by name.
ModuleMenuMap glMenuMap()
{
    // An empty parent makes a top-level menu: Entry, Reports, General and Year-End. The number
    // after the caption is not the position, since 33 stands between 5 and 6, and 0 occurs several
    // times, so the name is what tells rows apart. Renaming a row means renaming it in its
    // children and in the buttons below as well.
    ModuleMenuMap map = MakeMenuMap("GL", {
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
    });
    // Runs once the program's own rows are in the list, so that the appended menus follow
    // Year-End.
    zarn::AppendWindowAndHelpMenus(
        map.items, {.windowNumbers = -1, .helpNumbers = -1, .arrangeCaption = "&Arrange Icons", .overviewName = "mnuOverview"});
    // The last two strings of each button repeat the name of a menu row above; "sbPost" leads to
    // mnuPostSelective, the command inside the Post submenu, and not to the submenu mnuEntPost
    // itself.
    map.buttons = {
        {"sbBatch", "Enter/Edit GL Batches", "mnuEntEdit", "mnuEntEdit"},
        {"sbVend", "Print General Journal", "mnuEntGenJournal", "mnuEntGenJournal"},
        {"sbPost", "Post GL Batches", "mnuPostSelective", "mnuPostSelective"},
        {"sbChkRec", "Cheque Reconciliation", "mnuChkRec", "mnuChkRec"},
        {"sbAcctDetail", "", "mniRptAcctDetail", "mniRptAcctDetail"},
    };
    return map;
}

// Takes the function's name and not a finished map; nothing else here calls glMenuMap.
ZARN_REGISTER_MENU_MAP(glMenuMap);

} // namespace zarn::menumaps::gl
