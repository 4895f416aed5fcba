#include "SweptPrograms.h"

namespace zarn::test {

// Why a command is off on the demo.
const char *const kNoReport = "its entry of the report catalogue is not built yet";
const char *const kNoReportOfOurs = "the report catalogue has no entry for it";
const char *const kNoRoutine = "its routine is not built yet";

const std::vector<SweptProgram> &sweptPrograms()
{
    static const std::vector<SweptProgram> programs = {
        {"ad",
         "mnuGenArea",
         {
             {"mnuGenSalesTax", kNoRoutine},
             {"mnuGenVendList", kNoReportOfOurs},
             {"mnuGenCOAList", kNoReportOfOurs},
             {"mnuGenCustList", kNoReportOfOurs},
             {"mniItemLocations", "the demo shop keeps its stock in one location"},
             {"mniItemCommRates", "shown only when commissions are paid at item rates, which the demo does not"},
             {"mniIntegrityReport", kNoReportOfOurs},
             {"mniNormal", kNoReportOfOurs},
             {"mniItemMaster_VendDesc", kNoReportOfOurs},
             {"ItemPricelist1", kNoReportOfOurs},
             {"DirtItemEdit1", kNoRoutine},
         },
         {}},
        {"ap",
         "mnuChkManual",
         {
             {"mnuChkCashReq", "no cheques are prepared on the demo"},
             {"mnuChkChkPrt", "no cheques are prepared on the demo"},
             {"mnuChkChkReprt", "no prepared cheques are printed on the demo"},
             {"mnuChkVoid", "no prepared cheques are printed on the demo"},
             {"mniChequeJournalPrep", "no prepared cheques are printed on the demo"},
             {"mniChequeJournalManual", "no manual cheques are entered on the demo"},
             {"mniChequePostPrep", "no prepared cheques are printed on the demo"},
             {"mniChequePostManual", "no manual cheques are entered on the demo"},
             {"mnuInvAgingPrt", kNoReport},
             {"mniRptInvDueDetails", kNoReport},
             {"mniRptInvDueSummary", kNoReport},
             {"mnuInvDetlRept", kNoReport},
             {"mniRptAPHoldingAcct", kNoReport},
             {"mniReportsLayersDetail", kNoReportOfOurs},
             {"mniReportsLayersSummary", kNoReportOfOurs},
             {"OnHoldReport1", kNoReport},
             {"mniPurchasesByDate", kNoReport},
             {"mniPurchasesByVendorAP", kNoReport},
             {"mniPurchasesByVendorIP", kNoReport},
             {"mniPurchasesNoJob", kNoReport},
             {"mniReportsUnappliedCredits", kNoReport},
             {"mniUnpostedAPExtraChargesRpt", kNoReport},
             {"mniFullAging", kNoReportOfOurs},
         },
         {}},
        {"ar",
         "mnuPayCRDRMemos",
         {
             {"mnuPayUnappliedReport", kNoReport},
             {"mnuRptAging", kNoReport},
             {"Rpt", kNoReport},
             {"mniCustBalByType", kNoReportOfOurs},
             {"mniCustBalNormal", kNoReportOfOurs},
             {"mniCustBalWithNotes", kNoReport},
             {"mnuRptOutstandingBalancesReport", kNoReportOfOurs},
             {"mniAgeInteg", kNoReport},
         },
         {}},
        {"cm",
         "smnuCustomers",
         {
             {"mnuRptCustRpt", kNoReport},
             {"mnuRptOutstBal", kNoReport},
         },
         {}},
        {"gl",
         "mniEntrySDBooking",
         {
             {"mnuPostAll", kNoRoutine},
             {"mnuRepAcctDetl", kNoReport},
             {"mniRptAcctDetailBytType", kNoReport},
             {"mnuRepBalSht", kNoReport},
             {"mnuRepBudCat", kNoReport},
             {"mnuRepBudVar", kNoReport},
             {"mnuRepGenLed", kNoReport},
             {"GSTReport", kNoReport},
             {"mniRptISNormal", kNoReport},
             {"mniRptISPDs", kNoReport},
         },
         {
             {"mnuChkRec", {"esc", "esc"}, "the cash account's pick cancelled is told (6299)"},
         }},
        {"ip",
         "mnuInvEnterEditPurchaseOrder",
         {
             {"mnuInvEnterEditReceipts", kNoRoutine},
             {"PostReceipts", kNoRoutine},
             {"mniRptInvForcastReport", kNoRoutine},
             {"ResyncItemFiles", "the demo shop keeps its stock in one location"},
             {"mnuRptRequiredOrdersSummaryReport", kNoReport},
             {"mniReportsReservedStock", kNoReport},
             {"mniRptStockAging", kNoRoutine},
             {"mnuRptStockCheck", kNoReport},
             {"mniRptStockForSaleDetail", kNoReport},
             {"mniRptStockForSaleSummary", kNoReport},
             {"mnuRptStockOnHoldReport", kNoReport},
             {"mnuRptStockOnOrderReportv2", kNoReport},
             {"mnuRptShortSupplyReport", kNoReport},
             {"mniReportsStockWastage", kNoReport},
             {"mniRptUnUsedItems", kNoReport},
         },
         {}},
        {"oe",
         "mnuSalEnt",
         {
             {"mniRepOutstandingBalances", kNoReport},
         },
         {}},
        {"rp", "mniSurveyReport", {}, {}},
        {"sd", "mniScheduler", {}, {}},
    };
    return programs;
}

} // namespace zarn::test
