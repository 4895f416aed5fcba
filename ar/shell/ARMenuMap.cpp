// The Accounts Receivable program's menus and toolbar.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::ar {

// Builds the whole table and returns it by value. Each item's row names its parent in the first
// field, and an empty first field puts the row on the menu bar. A parent row stands before the
// rows that name it, as mnuRptStatements does before its two choices. The name given as parent
// must match the parent row's second field exactly, since both are plain strings that the compiler
// cannot compare.
ModuleMenuMap arMenuMap()
{
    // The sixth field of many rows is a routine name that InstallARRoutines in ARRoutines.cpp
    // registers, such as ShowInvoiceBatch. Renaming one means changing both places. Some rows,
    // such as the posting items, carry no routine name, so this table alone does not tell what
    // they run. The fields are positional: a row that needs a flag but no name has to pass an
    // empty string first, as mniPrinter does before mfChecked. The positive numbers run from 1 to
    // 40 without a repeat and do not follow the row order (39 and 40 stand between 9 and 10),
    // while 0 and -1 occur several times.
    ModuleMenuMap map = MakeMenuMap("AR", {
        // Invoices
        {"", "mnuInv", "&Invoices", 1, M},
        {"mnuInv", "mnuInvEditBatch", "&Enter/Edit Invoice Batch...", 2, C, "ShowInvoiceBatch"},
        {"mnuInv", "mnuInvPrintBatchJournal", "&Print Invoice Batch Journal", 3, C, "PrintARInvoiceBatchJournal"},
        {"mnuInv", "mnuInvPostBatches", "Post &Invoice Batches", 4, M},
        {"mnuInvPostBatches", "mnuPostSelective", "&Selective", 0, C},
        {"mnuInvPostBatches", "mnuPostAll", "&All", 0, C},
        {"mnuInv", "mnuInvLateCharges", "&Generate Late Charge Batch", 5, C, "ShowLateChargeBatch"},
        {"mnuInv", "mniExit", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},

        // Payments and adjustments
        {"", "mnuPay", "Pa&yments/Adjustments", 6, M},
        {"mnuPay", "mnuPayPayBatch", "&Enter/Edit Payment Batches", 7, C, "ShowPaymentBatch"},
        {"mnuPay", "mnuPayPrtBatchJournal", "Print Payment Batch &Journal", 8, C, "PrintARPaymentBatchJournal"},
        {"mnuPay", "mnuPayPostPayments", "&Post Payments", 9, C},
        {"mnuPay", "mniPaymentsConfirm", "Bank Payments", 39, C, "ShowPaymentConfirm"},
        {"mnuPay", "mniPaymentsMerge", "Merge Payment Batches", 40, C, "ShowMergePaymentBatches"},
        {"mnuPay", "mnuPayCRDRMemos", "Enter &Credit/Debit Memos", 10, C, "ShowMemoBatch", mfSeparator, "Memo"},
        {"mnuPay", "mnuPayCRDRJournal", "Print &Debit/Credit Journal", 11, C, "PrintARMemoJournal"},
        {"mnuPay", "mnuPayCRDRPost", "P&ost Credit/Debit Memos", 12, C},
        {"mnuPay", "mnuPayUnappliedReport", "&Unapplied Payment Report", 13, R, "Unapplied Payments", mfSeparator},
        {"mnuPay", "mnuPayApply", "&Apply Unapplied Payments", 14, C, "ShowUnappliedPayments"},
        {"mnuPay", "mniWriteOff", "Write Off Small Balances", 15, C, "ShowBalanceWriteOff", mfSeparator},
        {"mnuPay", "ZeroARBalances1", "Zero AR Balances", 16, C, "ShowBalanceRemover"},
        {"mnuPay", "mniPaymentsReceipts", "Reprint Receipts", 38, C, "ShowReprintReceipts"},

        // Reports
        {"", "mnuRep", "&Reports", 17, M},
        {"mnuRep", "mnuRptAcctDtl", "Account Detail &Report", 19, C, "ShowAccountDetailReport"},
        {"mnuRep", "mnuRptAging", "&Aging Report", 20, R, "A/R Aging Report"},
        {"mnuRep", "Rpt", "&Bank Listing", 24, R, "Banking Detail Report"},
        {"mnuRep", "mnuCustBalReport", "Customer Balances Report", 36, M},
        // No report of ours answers the first two yet: they stay off.
        {"mnuCustBalReport", "mniCustBalByType", "By Customer Type", 0, R, ""},
        {"mnuCustBalReport", "mniCustBalNormal", "Normal", 0, R, ""},
        {"mnuCustBalReport", "mniCustBalWithNotes", "With Notes", 0, R, "Customer Balances - With Notes"},
        {"mnuRep", "mnuRptDailyBanking", "Daily Banking", 25, M},
        {"mnuRptDailyBanking", "mnuRptDeposit", "Bank Deposit", 0, C, "ShowDepositSlipBank"},
        {"mnuRptDailyBanking", "mnuRptOffice", "Office Info", 0, C, "ShowDepositSlipOffice"},
        {"mnuRptDailyBanking", "mnuRptOpenPaymentsAll", "Open Payments (All)", 0, C, "RunOpenPaymentsAll"},
        {"mnuRptDailyBanking", "mnuRptOpenPaymentsBank", "Open Payments (Bank)", 0, C, "RunOpenPaymentsBank"},
        {"mnuRep", "mnuRptAcctDtlDisp", "&Display Account Detail", 18, C, "ShowAccountDetail", mfSeparator, "AccountDetail"},
        {"mnuRep", "mnuRptOutstandingBalancesReport", "&Outstanding Balances Report", 21, R, ""},
        {"mnuRep", "mnuSalesAgingReport", "&Sales Aging Report", 22, C, "ShowSalesAgingReport"},
        {"mnuRep", "mnuRptStatements", "S&tatements", 23, M},
        {"mnuRptStatements", "mniReportsStatementsByCustType", "By Customer Type", 0, C, "ShowStatementsByCustType"},
        {"mnuRptStatements", "mniReportsStatementsNormal", "Normal", 0, C, "ShowStatements"},

        // Refunds
        {"", "Refunds1", "Ref&unds", 26, M},
        {"Refunds1", "mnuIssueRefunds", "&Enter/Edit Refund Batch", 27, C, "ShowRefundBatch"},
        {"Refunds1", "PrintRefundBatchJournal1", "&Print Refund Batch Journal", 28, C, "PrintRefundBatchJournal"},
        {"Refunds1", "PostRefunds1", "P&ost Refunds", 29, C},

        // General
        {"", "mnuGen", "&General", 30, M},
        {"mnuGen", "mnuGenPurgeTrans", "Purge Transaction &File", 31, C, "ShowARPurge"},
        {"mnuGen", "mnuGenARPeriod", "&Update Current AR Period", 32, C},
        {"mnuGen", "mniUpdateBalances", "Update Customer AR Balances", 37, C, "UpdateCustomerARBalances"},
        {"mnuGen", "mniAgeInteg", "&Full Aging Report", 33, R, "A/R Aging Report (Full)", mfSeparator},

        // Output: kept but never shown
        {"", "mnuOutPut", "&Output", -1, M, "", mfHidden},
        {"mnuOutPut", "mniPrinter", "Printer", 0, K, "", mfChecked},
        {"mnuOutPut", "mniPdf", "PDF", 0, K},
        {"mnuOutPut", "mniExcel", "Excel", 0, K},
        {"mnuOutPut", "mniEmail", "Email", 0, K},

        // System
        {"", "System1", "&System", 34, M},
        {"System1", "mnuJobDescs", "&Job Decs on Statements", 35, K, "", mfChecked},
    });
    // Works on the finished list of AR rows, so it has to come after MakeMenuMap has filled
    // map.items.
    zarn::AppendWindowAndHelpMenus(map.items);
    // The last two fields of a button name menu items from the rows above, by their second field,
    // so renaming an item there means renaming it here too. The two agree except for sbPostB:
    // mnuInvPostBatches is only a submenu with no routine of its own, so the fourth field names
    // its child mnuPostSelective. The payment side has no such submenu, and sbPostP names
    // mnuPayPostPayments twice.
    map.buttons = {
        {"sbBatch", "Enter/Edit Invoice Batches", "mnuInvEditBatch", "mnuInvEditBatch"},
        {"sbPrintB", "Invoice Batch Journal", "mnuInvPrintBatchJournal", "mnuInvPrintBatchJournal"},
        {"sbPostB", "Post Invoice Batches", "mnuInvPostBatches", "mnuPostSelective"},
        {"sbCheck", "Payment Batches", "mnuPayPayBatch", "mnuPayPayBatch"},
        {"sbPrintP", "Payment Batch Journal", "mnuPayPrtBatchJournal", "mnuPayPrtBatchJournal"},
        {"sbPostP", "Post Payment Batches", "mnuPayPostPayments", "mnuPayPostPayments"},
        {"sbView", "Display Account Detail", "mnuRptAcctDtl", "mnuRptAcctDtl"},
    };
    return map;
}

// Stands at namespace scope, outside any function, so nothing in this file has to call arMenuMap.
// The macro is given the function and not a finished map.
ZARN_REGISTER_MENU_MAP(arMenuMap);

} // namespace zarn::menumaps::ar
