// The General Ledger program's menus and toolbar.
#include "zarn/base/MenuMap.h"

// The kinds have names of their own: the other maps' short names meet
// these in a unity build.
namespace zarn::gl::menumap {

using zarn::MenuKind;
using zarn::ModuleMenuMap;
constexpr MenuKind GM = MenuKind::Menu;
constexpr MenuKind GC = MenuKind::Command;
constexpr MenuKind GR = MenuKind::Report;
constexpr MenuKind GW = MenuKind::Window;
using zarn::mfSeparator;

ModuleMenuMap glMenuMap()
{
    ModuleMenuMap map;
    map.module = QStringLiteral("GL");
    map.items = {
        // Entry
        {"", "mnuEnt", "&Entry", 1, GM},
        {"mnuEnt", "mnuEntEdit", "&Enter/Edit Batch", 2, GC, "EditGLBatch", 0, "GLBatch"},
        {"mnuEnt", "mnuEntGenJournal", "&General Journal", 3, GC, "PrintGeneralJournal"},
        {"mnuEnt", "CashReceiptsReport1", "Cash &Receipts Report", 4, GC, "PrintCashJournal"},
        {"mnuEnt", "mnuEntPost", "&Post Transactions", 5, GM},
        {"mnuEntPost", "mnuPostSelective", "&Selective", 0, GC},
        // Posting every postable batch in one run is not offered: no routine.
        {"mnuEntPost", "mnuPostAll", "&All", 0, GC, "PostAllGLJournals"},
        {"mnuEnt", "mniEntrySDBooking", "SD Booking Journals", 33, GC, "ShowSDBookingJournals", 0, "SDBookingJournal"},
        {"mnuEnt", "mnuChkRec", "&Cheque Reconciliation", 6, GC, "ShowChkRec", 0, "ChkRec"},
        {"mnuEnt", "Exit1", "E&xit", -1, GW, zarn::kWindowExit, mfSeparator},

        // Reports
        {"", "mnuRep", "&Reports", 7, GM},
        {"mnuRep", "mnuRepPrep", "&Financial Report Preparation", 8, GC, "RunFinancialReportPreparation"},
        {"mnuRep", "mniRptAcctDetail", "Account Detail", 30, GC, "RunAccountDetails"},
        {"mnuRep", "mnuRepAcctDetl", "&Account Detail Report", 13, GR, "Account Detail Report"},
        {"mnuRep", "mniRptAcctDetailBytType", "Account Detail By Type Report", 32, GR, "Account Details by Type"},
        {"mnuRep", "mnuRepBalSht", "&Balance Sheet", 12, GR, "Balance Sheet"},
        {"mnuRep", "mnuRepBudCat", "Budget &Category Report", 15, GR, "Budget Category Report"},
        {"mnuRep", "mnuRepBudVar", "Budget &Variance Report", 16, GR, "Budget Variance Report"},
        {"mnuRep", "mniReportCashRecReport", "Cash Account Reconciliation", 31, GC, "RunChequeRecReport"},
        {"mnuRep", "mnuRepGenLed", "&General Ledger", 9, GR, "General Ledger"},
        {"mnuRep", "mniGST", "G&ST", 29, GM},
        {"mniGST", "GSTReport", "GST Report", 18, GR, "GST Report"},
        {"mniGST", "mniGSTReturn", "GST Return", 0, GC},
        {"mniGST", "mniReportsGSTDetails", "GST Return Details", 0, GC, "RunGSTDetails"},
        {"mnuRep", "mnuRepIncomeSt", "&Income Statement", 11, GM},
        {"mnuRepIncomeSt", "mniRptISNormal", "Normal", 0, GR, "Income Statement"},
        {"mnuRepIncomeSt", "mniRptISPDs", "All Periods", 0, GR, "Income Statement (All Periods)"},
        {"mnuRep", "mnuRepTrialBal", "&Trial Balance", 10, GC, "RunTrialBalance"},
        {"mnuRep", "PostedBatchReport1", "Posted Batch Report", 17, GC, "PrintPostedBatchReport"},
        {"mnuRep", "mnuRptSubLedger", "Sub-&Ledger Report", 14, GC, "RunSubLedgerReport"},

        // General
        {"", "mnuGen", "&General", 19, GM},
        {"mnuGen", "mnuGenUpdateGLPeriod", "&Update Current GL Period", 20, GC},
        {"mnuGen", "mnuGenInitBudgetFile", "&Initialize Budget File", 23, GC, "RunInitialiseBudget"},
        {"mnuGen", "mnuGenEditBudget", "Edit &Budget", 24, GC, "RunEditBudget"},

        // Year-End
        {"", "mnuYrE", "&Year-End", 25, GM},
        {"mnuYrE", "mnuYrEClose", "Create &Year End Closing Batch", 26, GC, "RunYearEndClose"},
        {"mnuYrE", "mnuYrEUndo", "&Undo Year End Close", 27, GC, "RunYearEndUndo"},
        {"mnuYrE", "mnuYrEPurge", "&Purge Previous Year's Data", 28, GC, "RunYearEndPurge"},
    };
    zarn::AppendWindowAndHelpMenus(
        map.items, {.windowNumbers = -1, .helpNumbers = -1, .arrangeCaption = "&Arrange Icons", .overviewName = "mnuOverview"});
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
