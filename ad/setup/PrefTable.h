/*
 * Describes the settings as data: each PrefDef row ties one database column to one control, and
 * its PrefKind names the rule for showing and saving the value. The rows refer to their tab by
 * title, and kTabs lists those titles in order, with kTabNames beside it by position. kShownTabs
 * divides that order into the tabs on view and the one after them. Everything is constant and
 * holds pointers to string literals, so nothing here needs setting up or freeing. A new setting is
 * normally one more row; a new kind of value also needs code that handles it.
 */
#pragma once
// The settings the system defaults window shows: tab, group, caption,
// control, column and how the value is shown and saved.

namespace zarn::ad::detail {

// The kind fixes the meaning of the stored value as well as the control, so giving an existing row
// another kind changes how data already saved is read.
enum class PrefKind {
    // These rows leave `items` empty, as there is no format or default to give. DATEFORMAT is also
    // of this kind and is entered as plain text.
    Text,      // the column's text
    // `items` holds a number written as text that differs from row to row, such as 8085 for
    // SprdSheet and 8140 for PlanPath.
    Path,      // a folder (editable; checked on leaving)
    // Kept apart from Path because the value names a file and not a folder. WORDPROC is the only
    // row of this kind, and it gives no number in `items`.
    Program,   // the word processor's program file (editable)
    // Also used for boxes that stay out of sight, such as BATCH and INVJOURNAL.
    Check,     // a Boolean
    // The rows carry no format of their own, since one mask serves them all. They are found on the
    // GL and Payroll tabs.
    Account,   // text under the account edit mask
    // With 1200 stored, 1250 is written but 1200 or 1100 is not. Going back could hand out
    // document numbers that are already in use.
    Counter,   // the next document number; written only when raised
    // `items` gives the display format, which may show fewer decimals than are kept: WHOLDTAXPC
    // uses 0.00, with two places. Percentages and rates such as FEDTAX use this kind too.
    Amount,    // a money amount, four decimals
    // A null and a stored 0 look the same in the window.
    Whole,     // an integer, null shown as 0
    // Used for the two day counts, SAMDAYS and PODAYS; a larger range would need another kind.
    UpDown,    // 0 to 100
    // The position is what gets stored: for LIFO|FIFO, LIFO is 0 and FIFO is 1. Reordering the
    // list or inserting in its middle would change the meaning of saved values, so new choices
    // belong at the end.
    Choice,    // an item index; `items` separated by '|'
    // January is 0 and July is 6. FiscalYear and CreateYearPeriods count from 0 in the same way,
    // so the numbering must not shift.
    Month,     // YEARSTART: no item for a value outside 0 to 11
    // The column holds the number of periods, not a Boolean. The period editor likewise takes
    // anything other than 13 as 12.
    Periods13, // ACCTPDS: 13 when checked, else 12
    // Two digits of the year and two of the period, as in 2407. The three rows of this kind,
    // ARPERIOD, APPERIOD and GLPERIOD, are the columns ToggleClosed reads before it closes a
    // period.
    Period,    // a four-digit period code
    // 09:00 corresponds to 540 and 17:00 to 1020. These are the defaults given for SDSTIME and
    // SDFTIME, written as the user sees them and not as minutes.
    Time,      // minutes after midnight shown "HH:MM"; `items` the default
    // The column holds the number itself, not the position of the choice, so Choice would not fit
    // although the window offers a pick of two.
    Interval,  // SDINTERVAL: 30 or 60
    // One column serves two controls, and `items` holds the caption of the second, the count.
    // Because 0 stands for an unchecked box, a checked box with a count of 0 cannot be told apart
    // from it, and clearing the box gives up the earlier count.
    DaysCheck, // a box with a day count: the count when checked, else 0
    // The shift by one keeps 0 free for the switched-off state: the first entry of the list is
    // stored as 1 and the third as 3.
    Layers,    // NewInvLayers: 0, or the list's index plus 1
    // The five rows on the Messages tab are of this kind, and their captions say which document
    // the text belongs to.
    Memo,      // one of the messages
    // The column holds a hash, from which the typed text cannot be read back, so there is nothing
    // to load into the box.
    Secret,    // MGROVRRIDE: never shown; a value typed is written as its hash
    // Takes a display format in `items`, as Amount does, but is a kind of its own because its box
    // is not editable from the start.
    Margin,    // MININVMGN: an amount that becomes editable
};

// Rows are filled by position, so the order of the members is part of the table's format. The two
// members with defaults come last and may be left out; a row that sets `hidden` must still give
// `items`, if only as an empty string.
struct PrefDef {
    // Must equal a title in kTabs character for character, spaces included. OE / IP and IP are two
    // different tabs.
    const char *tab;
    // Unique only together with the tab: Other and Next Document Numbers each occur on several
    // tabs. Rows of one group stand next to each other in the table, and new ones should join them
    // there. It may be empty, as for STATEID.
    const char *group;
    // Empty where the group title or the control before it already says enough, as with a second
    // address line, a rate beside its limit or a set of choices. Spaces inside the text are part
    // of what is given.
    const char *caption;
    // The control's name, different in every row, so that it can identify a single setting.
    const char *name;
    // No column occurs in two rows, so the order of the rows cannot decide which value is saved.
    const char *column;
    // Also decides how `items` is to be read.
    PrefKind kind;
    // Choice texts for Choice, a display format for Amount and Margin, a starting time for Time, a
    // second caption for DaysCheck and a number for Path. The other kinds leave it empty.
    const char *items = ""; // choices, a format or a default
    // Never shown, loaded and saved all the same: a group or one control the
    // window keeps out of sight (every control of a hidden tab is hidden).
    bool hidden = false;
};

using K = PrefKind;

// The rows follow the order of kTabs and, within a tab, keep each group together. A hidden row
// keeps its column in the load and save, so deleting one is not the same as hiding it. Every
// Payroll row sets `hidden` itself, even though its tab is out of sight already. Being inline, the
// array is one object shared by all the sources that include the header.
inline const PrefDef kPrefs[] = {
    // General
    {"General", "Company Information", "Company :", "edtCompany", "COMPANY", K::Text},
    {"General", "Company Information", "Address :", "edtAddr1", "ADDRESS1", K::Text},
    {"General", "Company Information", "", "edtAddr2", "ADDRESS2", K::Text},
    {"General", "Company Information", "City, Postcode :", "edtCity", "CITY", K::Text},
    {"General", "Company Information", "State :", "edtState", "STATE", K::Text},
    {"General", "Company Information", "Postcode :", "edtZIP", "ZIP", K::Text},
    {"General", "Company Information", "Phone :", "edtPhone", "PHONE", K::Text},
    {"General", "Company Information", "Fax :", "edtFax", "FAX", K::Text},
    {"General", "Company Information", "GST No. :", "edtFedID", "FEDID", K::Text},
    {"General", "Company Information", "ACN No. :", "edtACNID", "ACNNUMBER", K::Text},
    {"General", "Delivery Information", "Address :", "edtWAddr1", "WADDRESS1", K::Text, "", true},
    {"General", "Delivery Information", "", "edtWAddr2", "WADDRESS2", K::Text, "", true},
    {"General", "Delivery Information", "City, Postcode :", "edtWCity", "WCITY", K::Text, "", true},
    {"General", "Delivery Information", "State :", "edtWState", "WSTATE", K::Text, "", true},
    {"General", "Delivery Information", "Postcode :", "edtWZIP", "WZIP", K::Text, "", true},
    // GL
    {"GL", "General Accounts", "Cash :", "medCash", "CSHACCT", K::Account},
    {"GL", "General Accounts", "Petty Cash :", "medPettyCash", "PtyCshAcct", K::Account},
    {"GL", "General Accounts", "Retained Earnings :", "medRetained", "REACCT", K::Account},
    {"GL", "General Accounts", "Inventory Shrinkage :", "medShrink", "INVSRKACCT", K::Account},
    {"GL", "General Accounts", "Suspense Account :", "medSuspense", "SUSPACCT", K::Account},
    {"GL", "Tax Accounts", "GST In :", "medFederalIn", "FEDTXACCTI", K::Account},
    {"GL", "Tax Accounts", "GST Out :", "medFederal", "FEDTXACCT", K::Account},
    {"GL", "Tax Accounts", "W/Holding Tax :", "medWHTax", "WHOLDTAXGL", K::Account},
    {"GL", "Tax Accounts", "W/Holding Tax % :", "cedWHTaxPC", "WHOLDTAXPC", K::Amount, "0.00"},
    {"GL", "Tax Accounts", "Sales Tax :", "medSales", "SLSTXACCT", K::Account, "", true},
    {"GL", "A/R Accounts", "A/R :", "medAR1", "ARACCT", K::Account},
    {"GL", "A/R Accounts", "Late Charges :", "medLate", "LATEACCT", K::Account},
    {"GL", "A/R Accounts", "Discounts :", "medDisc", "ARDISCACCT", K::Account},
    {"GL", "A/R Accounts", "Holding :", "medARHolding", "ARHOLDACCT", K::Account},
    {"GL", "A/P Accounts", "A/P :", "medAP1", "APACCT", K::Account},
    {"GL", "A/P Accounts", "Holding :", "medAPHolding", "APHoldAcct", K::Account},
    {"GL", "A/P Accounts", "Discounts :", "medAPDiscount", "APDiscountAcct", K::Account},
    {"GL", "A/P Accounts", "Batch Mode :", "cbBatchMode", "BATCH", K::Check, "", true},
    {"GL", "Financial Year Start Month", "Month :", "cmbStartingMonth", "YEARSTART", K::Month},
    {"GL", "Reports", "Suppress Zero Accounts", "ckbSupZero", "GLSUPPRESS", K::Check},
    {"GL", "Reports", "Roll Up Cheques", "ckbRollUp", "ROLLUPCHKS", K::Check},
    {"GL", "Reports", "Use 13 Accounting Periods", "ckb13Periods", "ACCTPDS", K::Periods13},
    {"GL", "Current Periods", "AR :", "medAR", "ARPERIOD", K::Period},
    {"GL", "Current Periods", "AP :", "medAP", "APPERIOD", K::Period},
    {"GL", "Current Periods", "General Ledger :", "medGL", "GLPERIOD", K::Period},
    // OE / IP
    {"OE / IP", "Next Document Numbers", "Quote :", "medNextQuote", "OEQUOTE", K::Counter},
    {"OE / IP", "Next Document Numbers", "Job :", "medNextJobNum", "NEXTJOBNUM", K::Counter},
    {"OE / IP", "Next Document Numbers", "Appro :", "medNextApproNum", "NEXTAPPNUM", K::Counter},
    {"OE / IP", "Next Document Numbers", "Receipt :", "medReceipt", "NXTRECEIPT", K::Counter},
    {"OE / IP", "Next Document Numbers", "Group :", "medGroup", "NEXTGROUP", K::Counter},
    {"OE / IP", "Appro Dockets", "Use Sample Alias :", "cbAppro", "SAMALIAS", K::Check},
    {"OE / IP", "Appro Dockets", "Days to Return :", "edApproDays", "SAMDAYS", K::UpDown},
    {"OE / IP", "Appro Dockets", "Show Prices :", "ckbApproShowPrices", "ShowApproPrices", K::Check},
    {"OE / IP", "Setup", "Price Fields :", "medDecPrice", "PRCDEC", K::Whole},
    {"OE / IP", "Setup", "Qty Fields :", "medDecQty", "QTYDEC", K::Whole},
    {"OE / IP", "Setup", "Calc. GST Rate :", "cedFedTaxRate", "FEDTAX", K::Amount, "#0.000"},
    {"OE / IP", "Setup", "Invoices GST Inc :", "ckbUseGST", "USEGST", K::Check},
    {"OE / IP", "Setup", "Costs GST Ex :", "ckbExclCosts", "EXCLCOST", K::Check},
    {"OE / IP", "Date Format", "Short Date Format :", "teDateFormat", "DATEFORMAT", K::Text},
    {"OE / IP", "Other", "Plain Paper Forms :", "ckbLaserInv", "LASERINV", K::Check},
    {"OE / IP", "Other", "Manager Override :", "edtMgrOverride", "MGROVRRIDE", K::Secret},
    {"OE / IP", "Other", "Extended Line Item Description :", "ckbExtndDesc", "EXTNDDESC", K::Check},
    {"OE / IP", "Other", "Company Name First :", "ckbDefBusRes", "DEFBUSRES", K::Check},
    {"OE / IP", "Other", "Allow Sales Person to Change :", "ckbSaleChange", "SALECHANGE", K::Check},
    {"OE / IP", "Other", "Auto Gen Job Numbers :", "ckbAutoGenJob", "GENJOBNO", K::Check},
    {"OE / IP", "Other", "Use User Name on Payments :", "ckbARPayments", "USEUSRNMPY", K::Check},
    {"OE / IP", "Other", "Accounts Payable GST Calc :", "ckbAPCalcGST", "APGSTCALC", K::Check},
    {"OE / IP", "Other", "Late Charges :", "ckbDefaultLateCharge", "DefaultLateCharge", K::Check},
    {"OE / IP", "Other", "Prompt Payment :", "ckbPromptPay", "DefaultPromptPay", K::Check},
    {"OE / IP", "Other", "Reverse Note Order :", "ckbReverseNotes", "ReverseNotes", K::Check},
    {"OE / IP", "Other", "Allow Customer Cash Accts. :", "ckbUseCustAcct", "AllowCustCashAccts", K::Check},
    {"OE / IP", "Sales Person Messages", "Quote Converted :", "ckbSalesQuoteToOrder", "QuoteToOrderDays", K::DaysCheck,
     "Days to Converted :"},
    {"OE / IP", "Sales Person Messages", "Measure to Quote :", "ckbMeasureToQuote", "MeasureToQuoteDays", K::DaysCheck,
     "Days to Quoted :"},
    {"OE / IP", "Sales Person Messages", "Multi Order Created :", "ckbOEMessageMulitOrder", "MessageOnMultiOrder", K::Check},
    {"OE / IP", "Sales Person Messages", "Purchase Order Receipted :", "ckbOEPOReceipted", "MessageOnPOReceipt", K::Check},
    // Invoices
    {"Invoices", "Other", "AutoGen Invoice Number :", "ckbAutoGenInvNo", "AUTOGINVNO", K::Check},
    {"Invoices", "Other", "Normally Close Invoices :", "ckbCloseInv", "OECLOSEINV", K::Check},
    {"Invoices", "Other", "Allow Changes To Costs :", "ckbCostChange", "COSTCHANGE", K::Check},
    {"Invoices", "Other", "OE Inv. to use AR Periods :", "ckbOELayDate", "OEUSEAR", K::Check},
    {"Invoices", "Other", "Use Sales Checks :", "ckbSalesChecks", "SALESCHK", K::Check},
    {"Invoices", "Other", "Delete Quotes :", "ckbDelQuote", "DELQUOTE", K::Check},
    {"Invoices", "Other", "Delete Orders :", "ckbDelOrders", "DELORDER", K::Check},
    {"Invoices", "Other", "Commission on Inv. Total :", "ckbInvCommOnTotal", "INVTOTCOMM", K::Check},
    {"Invoices", "Other", "Wage Layers Costing from SD :", "ckbWageFromSD", "WageLayerFromSD", K::Check},
    {"Invoices", "Other", "Copy Create Date :", "ckbCopyCreateDate", "OECopyCreateDate", K::Check},
    {"Invoices", "Next Document Numbers", "Invoice :", "medNextInvoice", "OEINVOICE", K::Counter},
    {"Invoices", "Next Document Numbers", "Credit :", "medNextCredit", "OECREDIT", K::Counter},
    {"Invoices", "Next Document Numbers", "Order :", "medNextWOrder", "OEORDER", K::Counter},
    {"Invoices", "Margins", "  Allow Invoice Margin :", "ckbInvMargin", "INVMARGIN", K::Check},
    {"Invoices", "Margins", "Minimum Invoice Margin :", "cedMinMargin", "MININVMGN", K::Margin, "#0.000"},
    {"Invoices", "Margins", "Use Margin for Cost + :", "ckbCostPMargin", "COSTPMRGN", K::Check},
    {"Invoices", "Margins", "Default Cost + %age :", "cedDefCostPlus", "DEFCOSTMGN", K::Amount, "#0.000"},
    {"Invoices", "Printing", "CPI Top :", "edtICPI1", "ICPI1", K::Whole, "", true},
    {"Invoices", "Printing", "CPI Left :", "edtICPI2", "ICPI2", K::Whole, "", true},
    {"Invoices", "Printing", "CPI Right :", "edtICPI3", "ICPI3", K::Whole, "", true},
    {"Invoices", "Printing", "Type :", "edtInvType", "INVTYPE", K::Whole, "", true},
    {"Invoices", "Printing", "Print Notes :", "ckbPrintNotes", "INVJOURNAL", K::Check, "", true},
    // Statements
    {"Statements", "Other", "Minimum Balance To Print :", "cedLateCutOff", "ARCUTOFF", K::Amount, "#0.00"},
    {"Statements", "Printing", "CPI Top :", "edtSCPI1", "SCPI1", K::Whole, "", true},
    {"Statements", "Printing", "CPI Left :", "edtSCPI2", "SCPI2", K::Whole, "", true},
    {"Statements", "Printing", "CPI Right :", "edtSCPI3", "SCPI3", K::Whole, "", true},
    {"Statements", "Printing", "Type :", "edtStmtType", "STATTYPE", K::Whole, "", true},
    {"Statements", "Accounts Receivable", "Monthly Late Charge (%) :", "cedLateFee", "ARLATEFEE", K::Amount, "0.00"},
    {"Statements", "Accounts Receivable", "Minimum Late Charge To Charge :", "cedMinLate", "LATEFEEMIN", K::Amount, "#0.00"},
    {"Statements", "Accounts Receivable", "     Prefix AR Invoices :", "ckbPrefxARInv", "PREFXARINV", K::Check},
    {"Statements", "Accounts Receivable", "AR Invoice Prefix :", "edtARInvPrefx", "ARINVPREFX", K::Text},
    {"Statements", "Accounts Receivable", "Auto Gen Receipt Numbers :", "ckbAutoGenReceipt", "GENRECEIPT", K::Check},
    {"Statements", "Accounts Receivable", "Refunds to Bank :", "ckbReftoBank", "REFTOBANK", K::Check},
    {"Statements", "Accounts Receivable", "Prompt Payment Discount (%) :", "cedARPromptPay", "ARPromptPayDiscount",
     K::Amount, "#0.00"},
    {"Statements", "Bank Details", "Name :", "edBankName", "BANKNAME", K::Text},
    {"Statements", "Bank Details", "Branch :", "edBankBranch", "BANKBRANCH", K::Text},
    {"Statements", "Bank Details", "Account Name :", "edBankAcctName", "BANKCODE", K::Text},
    {"Statements", "Bank Details", "Account Number :", "edBankAcctNo", "BANKENCD", K::Text},
    {"Statements", "Bank Details", "Address :", "edBankAddress", "BANKADDR", K::Text},
    // IP
    {"IP", "Next Document Numbers", "Next PO:", "medNextOrder", "IPPURCHORD", K::Counter},
    {"IP", "Inventory", "", "rgInvValue", "INVVALUE", K::Choice, "LIFO|FIFO"},
    {"IP", "Delivery Address", "", "rgPOShipto", "DEFPOADDR", K::Choice, "Default|ShipTo|Warehouse"},
    {"IP", "Other", "AutoGen P.O.Number :", "ckbAutoGenPONum", "AUTOGPONO", K::Check},
    {"IP", "Other", "Print PO :", "cbPOOptPrint", "POOPTPRINT", K::Check},
    {"IP", "Other", "Post PO :", "cbPOOptPost", "POOPTPOST", K::Check},
    {"IP", "Other", "Days in Future :", "edPODays", "PODAYS", K::UpDown},
    {"IP", "Other", "Show Document  No. :", "ckbShowDocNo", "SHOWDOCNO", K::Check},
    {"IP", "Other", "Print P.O. Costs :", "ckbPrtPOCosts", "PRTPOCOSTS", K::Check},
    {"IP", "Other", "Use Dispatches :", "ckbPOUseDispatch", "UseIPDispatches", K::Check},
    {"IP", "Item File Price Copy Default", "", "rgCopyPrices", "PRICECOPY", K::Choice, "Copy Prices|Don't Copy Prices"},
    // Output
    {"Output", "Paths", "Word Processor :", "edOPWordProc", "WORDPROC", K::Program},
    {"Output", "Paths", "Excel Save Path :", "edOPXL", "SprdSheet", K::Path, "8085"},
    {"Output", "Paths", "PDF Save Path :", "edOPPDF", "PDFPath", K::Path, "8086"},
    {"Output", "Paths", "Email Path : (Used while making bulk email)", "edOPMail", "MailTemp", K::Path, "8087"},
    {"Output", "Paths", "Excel Price Lists Path :", "edOPExcelPriceList", "XLPriceLst", K::Path, "8088"},
    {"Output", "Paths", "Floor Plan Path :", "edOPPlanPath", "PlanPath", K::Path, "8140"},
    // Messages
    {"Messages", "Messages", "Remittance Message for AP", "mmAPRemittance", "REMMESSAGE", K::Memo},
    {"Messages", "Messages", "Remittance Advice Slip for OE", "mmOERemittance", "OEREMMSG", K::Memo},
    {"Messages", "Messages", "Set Text Invoice Description", "mmInvMessage", "INVMESSAGE", K::Memo},
    {"Messages", "Messages", "Appro Docket", "mmAppro", "APPMESSAGE", K::Memo},
    {"Messages", "Messages", "Statement Message", "mmStmtMessage", "STAMESSAGE", K::Memo},
    // Item
    {"Item", "Next Document Numbers", "P/Item :", "medIPNextItemNo", "IPITEMNO", K::Counter},
    {"Item", "Next Document Numbers", "C/Item :", "medIPNextSubGrpNo", "IPSUBGRPNO", K::Counter},
    {"Item", "Default Item Find Type", "", "rgDefaultItemSearch", "DEFFINDTYP", K::Choice,
     "Starting With|Containing|Ending With"},
    {"Item", "Default Item Find In", "", "rgDefFindIn", "DEFFINDIN", K::Choice, "This Class|All Classes"},
    {"Item", "Other", "Inventory Samples :", "ckbInvSample", "INVSAMPLE", K::Check},
    // Scheduler
    {"Scheduler", "Booking Intervals", "", "rgSDInterval", "SDINTERVAL", K::Interval},
    {"Scheduler", "Time Display", "", "rgSDTimeDspl", "SDTIMEDSPL", K::Choice, "Full Time|Fractional Time"},
    {"Scheduler", "Day Length", "Starts :", "cmbSDStart", "SDSTIME", K::Time, "09:00"},
    {"Scheduler", "Day Length", "Finishes :", "cmbSDEnd", "SDFTIME", K::Time, "17:00"},
    {"Scheduler", "Other", "Show Notes :", "ckbSDBknFrmMore", "SDBKFMMORE", K::Check},
    {"Scheduler", "Schedule from Invoices", "Use Scheduler", "ckbSDFromNewInv", "NewInvLayers", K::Layers},
    // Payroll (a tab never shown)
    {"Payroll", "", "State ID:", "edtStateID", "STATEID", K::Text, "", true},
    {"Payroll", "Limits / Rates", "Social Security :", "cedSSLimit", "SSWGLMT", K::Amount, ",0.00", true},
    {"Payroll", "Limits / Rates", "", "cedSSRate", "SSRATE", K::Amount, "0.000", true},
    {"Payroll", "Limits / Rates", "Medicare :", "cedMedLimit", "MEDIWGLMT", K::Amount, ",0.00", true},
    {"Payroll", "Limits / Rates", "", "cedMedRate", "MEDIRATE", K::Amount, "0.000", true},
    {"Payroll", "Limits / Rates", "FUTA :", "cedFUTALimit", "FUTAWGLMT", K::Amount, ",0.00", true},
    {"Payroll", "Limits / Rates", "", "cedFUTARate", "FUTARATE", K::Amount, "0.000", true},
    {"Payroll", "Limits / Rates", "SUTA :", "cedSUTALimit", "SUTAWGLMT", K::Amount, ",0.00", true},
    {"Payroll", "Limits / Rates", "", "cedSUTARate", "SUTARATE", K::Amount, "0.000", true},
    {"Payroll", "Posting Accounts", "Liability :", "medLiab", "LIABACCT", K::Account, "", true},
    {"Payroll", "Posting Accounts", "FICA :", "medFICA", "FICAACCT", K::Account, "", true},
    {"Payroll", "Posting Accounts", "Medicare :", "medMedi", "MEDIACCT", K::Account, "", true},
    {"Payroll", "Posting Accounts", "FUTA :", "medFUTA", "FUTAACCT", K::Account, "", true},
    {"Payroll", "Posting Accounts", "SUTA :", "medSUTA", "SUTAACCT", K::Account, "", true},
};

// The position matters: kShownTabs takes the first ten entries, 0 to 9, and leaves out Payroll at
// 10. Another visible tab has to go in before Payroll, with kShownTabs raised to 11; a title added
// after Payroll would stay out of sight.
inline const char *const kTabs[] = {"General", "GL",       "OE / IP", "Invoices",  "Statements", "IP",
                                    "Output",  "Messages", "Item",    "Scheduler", "Payroll"};
// Runs parallel to kTabs by index: 2 pairs OE / IP with tsOEIP, and 9 pairs Scheduler with tsSD.
// Both arrays have eleven entries, and nothing here checks that they stay equal, so an insertion
// or a move must be made in both at the same place.
inline const char *const kTabNames[] = {"tsGeneral", "tsGL",       "tsOEIP", "tsInvoices", "tsStatements", "tsIP",
                                        "tsOutput",  "tsMessages", "tsItem", "tsSD",       "tsPR"};
// The tabs shown; those after them are loaded and saved but never shown.
inline constexpr int kShownTabs = 10;

} // namespace zarn::ad::detail
