// The Accounts Payable program's menus and toolbar. The posting library's AP
// exports are secured by the posting commands here and the menus above them.
#include "zarn/base/MenuRows.h"

// Named apart from the other modules' tables, which share a unity unit.
namespace zarn::menumaps::ap {

// Builds the whole menu description of the AP program as data: a table of rows, the window and
// help menus added behind it, then a toolbar whose buttons refer back to the rows by name. The
// tree exists only through strings, since a row gives its parent's name first and its own name
// second, with an empty parent at the top level. Actions, report titles and button links are
// strings as well, so the compiler catches no misspelling in them. Nothing here calls the function
// directly; it is handed to the registration macro below.
ModuleMenuMap apMenuMap()
{
    // Rows are positional, so a later value needs the earlier ones filled in: mnuChkJournalPrt
    // passes an empty string to reach mfSeparator, and mnuChkVoid passes 0 to reach its last
    // string. To trace a nested row, follow the first value upwards: mniRptInvDueDetails sits
    // under mnuInvDueRept, that under Reports1, and that under the empty parent. Renaming a parent
    // therefore means changing each child's first value too. The positive numbers occur once each
    // and do not follow row order (33 and 37 stand between 13 and 14), while 0 and -1 repeat.
    // Reprinting and voiding cheques share the string ChequeReprint.
    ModuleMenuMap map = MakeMenuMap("AP", {
        // Invoices
        {"", "mnuInv", "&Invoices", 1, M},
        {"mnuInv", "mnuInvEnterBatch", "&Enter/Edit Batch Invoices", 2, C, "OpenInvoiceBatch", 0, "InvoiceBatch"},
        {"mnuInv", "mnuInvBatchJournal", "&Batch Invoice Journal", 3, C, "PrintAPBatchJournal"},
        {"mnuInv", "mnuInvPostBatch", "&Post Batch Invoices", 4, C},
        {"mnuInv", "Exit1", "E&xit", -1, W, zarn::kWindowExit, mfSeparator},

        // Cheques and memos
        {"", "mnuChk", "&Cheques/Memos", 5, M},
        {"mnuChk", "mnuChkPrep", "Cheque Prepa&ration", 6, C, "ChequePreparation"},
        {"mnuChk", "mnuChkCashReq", "C&ash Requirements Report", 7, C, "PrintCashRequirements"},
        {"mnuChk", "mnuChkChkPrt", "&Print/Process Cheques/Remittances", 8, C, "PrintChequeBatch"},
        {"mnuChk", "mnuChkChkReprt", "&Reprint Cheques/Remittances", 9, C, "ReprintCheques", 0, "ChequeReprint"},
        {"mnuChk", "mnuChkManual", "&Enter Manual Cheque Entries", 10, C, "ShowManualCheques", mfSeparator, "ManualCheque"},
        {"mnuChk", "mnuChkVoid", "&Void Cheque Entries", 11, C, "VoidCheques", 0, "ChequeReprint"},
        {"mnuChk", "mnuChkJournalPrt", "Print Cheque &Journal", 12, M, "", mfSeparator},
        {"mnuChkJournalPrt", "mniChequeJournalPrep", "Prepared Cheques", 0, C, "PrintChequeJournalPrepared"},
        {"mnuChkJournalPrt", "mniChequeJournalManual", "Manual Cheques", 0, C, "PrintChequeJournalManual"},
        {"mnuChk", "mnuChkPostEntries", "Post &Cheque Entries", 13, M},
        {"mnuChkPostEntries", "mniChequePostPrep", "Prepared Cheques", 0, C},
        {"mnuChkPostEntries", "mniChequePostManual", "Manual Cheques", 0, C},
        {"mnuChk", "mniChequeMakeEFT", "EFT to...", 33, M},
        {"mniChequeMakeEFT", "mniEFTToDirectLink1", "Direct Link", 0, C, "ExportEFTDirectLink"},
        {"mniChequeMakeEFT", "PCBanking1", "PC Banking", 0, C, "ExportEFTPCBanking"},
        {"mnuChk", "mniChkRemittFromHIst", "Reprint Remittances from History", 37, C, "ReprintRemittancesFromHistory"},
        {"mnuChk", "InstantCheck1", "&Instant Cheque", 14, C, "ShowInstantCheque", mfSeparator},
        {"mnuChk", "mnuChkCRDREnter", "Enter Credit/Debit &Memos", 15, C, "OpenDrCrMemos", mfSeparator, "Memo"},
        {"mnuChk", "mnuChkCRDRJournal", "Print CR/DR J&ournals", 16, C, "PrintAPMemoJournal"},
        {"mnuChk", "mnuChkCRDRPost", "Post Credit/Deb&it Memos", 17, C},
        {"mnuChk", "mnuChkRegisterPrt", "Print Che&que Register", 18, C, "PrintChequeRegister", mfSeparator},
        {"mnuChk", "mniChkApplyCredits", "Apply Unapplied Credits", 30, C, "ShowApplyCredits"},

        // Reports: those of the report catalogue stay off until the library
        // builds them; the layers report has no entry of ours.
        {"", "Reports1", "&Reports", 19, M},
        {"Reports1", "mnuInvAgingPrt", "&Aging Report", 23, R, "A/P Aging Report"},
        {"Reports1", "mnuInvDisplay", "&Display Invoices", 22, C, "ShowAPInvoices"},
        {"Reports1", "mniReportsEFT", "EFT Batches", 34, C, "EFTBatchReport"},
        {"Reports1", "mnuInvDueRept", "&Invoice Due Report", 20, M, "", mfSeparator},
        {"mnuInvDueRept", "mniRptInvDueDetails", "&Detail", 0, R, "A/P Invoice Due Report"},
        {"mnuInvDueRept", "mniRptInvDueSummary", "&Summary", 0, R, "A/P Invoice Due Report (Summary)"},
        {"Reports1", "mnuInvDetlRept", "In&voice Detail Report", 21, R, "A/P Invoice Detail Report"},
        {"Reports1", "mniRptHeldHist", "Held History", 32, C, "ShowHeldHistory"},
        {"Reports1", "mniRptAPHoldingAcct", "Holding Account Report", -1, R, "A/P Holding Account"},
        {"Reports1", "mniReportsLayers", "Layers Report", 35, M},
        {"mniReportsLayers", "mniReportsLayersDetail", "Detail", 0, R, ""},
        {"mniReportsLayers", "mniReportsLayersSummary", "Summary", 0, R, ""},
        {"Reports1", "OnHoldReport1", "On &Hold Report", 24, R, "On Hold Report"},
        {"Reports1", "mnuPurchases", "&Purchases", 29, M},
        {"mnuPurchases", "mniPurchasesByDate", "By &Date", 0, R, "A/P Purchases By Date"},
        {"mnuPurchases", "mniPurchasesByVendorAP", "By Vendor (&AP)", 0, R, "A/P Purchases By Vendor"},
        {"mnuPurchases", "mniPurchasesByVendorIP", "By Vendor (&IP)", 0, R, "I/P Purchases By Vendor"},
        {"mnuPurchases", "mniPurchasesNoJob", "&Missing Job Numbers", 0, R, "Purchases Missing Job Numbers"},
        {"Reports1", "mniReportsUnappliedCredits", "&Unapplied Credits Report", 31, R, "Unapplied Credits Report"},
        {"Reports1", "mniUnpostedAPExtraChargesRpt", "Unposted A/P Extra Charges Report", 36, R, "Unposted A/P Extra Charges"},

        // General
        {"", "mnuGen", "&General", 25, M},
        {"mnuGen", "mnuGenInvPurge", "Purge &Invoice File", 26, C, "OpenAPPurge"},
        {"mnuGen", "mnuGenAPPerUpd", "&Update Current AP Period", 27, C},
        {"mnuGen", "mniFullAging", "&Full Aging Report", 28, R, "", mfSeparator},

        // Output: kept but never shown
        {"", "mnuOutput", "&Output", -1, M, "", mfHidden},
        {"mnuOutput", "mniPrinter", "Printer", 0, K, "", mfChecked},
        {"mnuOutput", "mniPDF", "PDF", 0, K},
        {"mnuOutput", "mniExcel", "Excel", 0, K},
        {"mnuOutput", "mniEmail", "Email", 0, K},
    });
    // Works on the finished item list, so it has to come after the table above has been built and
    // before the map is returned.
    zarn::AppendWindowAndHelpMenus(map.items);
    // Assigning replaces the button list as a whole. In each entry the third and fourth values are
    // the same item name, and it must match the second value of a row above: sbView gives
    // mnuInvDetlRept, the row under Reports1 titled A/P Invoice Detail Report. Renaming such a row
    // means changing both values here.
    map.buttons = {
        {"sbBatch", "Enter/Edit Invoice Batches", "mnuInvEnterBatch", "mnuInvEnterBatch"},
        {"sbJournal", "Invoice Batch Journal", "mnuInvBatchJournal", "mnuInvBatchJournal"},
        {"sbPost", "Post Invoices", "mnuInvPostBatch", "mnuInvPostBatch"},
        {"sbCheck", "Cheque Preparation", "mnuChkPrep", "mnuChkPrep"},
        {"sbView", "View Invoice Detail", "mnuInvDetlRept", "mnuInvDetlRept"},
    };
    // Returned by value from a local, so each call builds the table again and no copy is kept in
    // this function.
    return map;
}

// Stands after the definition and inside the namespace so that the unqualified name resolves to
// this module's function.
ZARN_REGISTER_MENU_MAP(apMenuMap);

} // namespace zarn::menumaps::ap
