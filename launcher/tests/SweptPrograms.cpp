#include "SweptPrograms.h"

namespace zarn::test {

// Why a command is off on the demo.
const char *const kNoReport = "its entry of the report catalogue is not built yet";
const char *const kNoReportOfOurs = "the report catalogue has no entry for it";
const char *const kNoRoutine = "its routine is not built yet";

namespace {

// The command's first window closed with Esc as every command's is, then
// the command run again and `lines` taken on into a window that opens only
// from inside it.
QStringList andThen(const char *command, const QStringList &lines)
{
    return QStringList{QStringLiteral("esc"), QStringLiteral("do ") + QLatin1String(command)} + lines;
}

// The demo's open invoice 3 of customer 1001 found in the order editor and
// closed on each of its pages; on its header its payment receipt (F9) too.
QStringList invoiceOnItsPages()
{
    const QStringList found{QStringLiteral("focus dbedCustID"), QStringLiteral("type 1001"), QStringLiteral("key Return"),
                            QStringLiteral("focus edFind"),     QStringLiteral("type 3"),    QStringLiteral("do actFind")};
    QStringList lines = found;
    lines << QStringLiteral("esc");
    for (const char *page : {"tsHeader", "tsDetails"}) {
        lines << QStringLiteral("do mnuSalEnt") << found << QStringLiteral("do ") + QLatin1String(page);
        if (QLatin1String(page) == QLatin1String("tsHeader"))
            lines << QStringLiteral("key F9") << QStringLiteral("esc");
        lines << QStringLiteral("esc");
    }
    return lines;
}

// The demo's stock order 5002 found in the purchase-order editor and closed
// on each of its pages.
QStringList orderOnItsPages()
{
    const QStringList found{QStringLiteral("do rbFind1"), QStringLiteral("focus edFind"), QStringLiteral("type 5002"),
                            QStringLiteral("do bbnFind")};
    QStringList lines = found;
    lines << QStringLiteral("esc");
    for (const char *page : {"tsExtras", "tsNotes"})
        lines << QStringLiteral("do mnuInvEnterEditPurchaseOrder") << found << QStringLiteral("do ") + QLatin1String(page)
              << QStringLiteral("esc");
    return lines;
}

} // namespace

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
         {
             {"mnuInvEditBatch", andThen("mnuInvEditBatch", {"pick 2", "esc", "do btnOK"}),
              "the demo's unposted invoice batch opened, its lines shown; it holds Esc off and closes by OK",
              "frmInvoiceBatch"},
             {"mnuPayPayBatch", andThen("mnuPayPayBatch", {"pick 3", "esc", "do btnOK"}),
              "the demo's unposted payment batch opened, its lines shown; it holds Esc off and closes by OK",
              "frmPaymentBatch"},
         }},
        {"cm",
         "smnuCustomers",
         {
             {"mnuRptCustRpt", kNoReport},
             {"mnuRptOutstBal", kNoReport},
         },
         {
             {"smnuCustomers",
              andThen("smnuCustomers", {"do btnEdit", "yes", "esc", "do btnRelated", "esc", "do btnProcess", "esc", "esc"}),
              "the card's first customer edited, its relations and its advanced find each opened and closed",
              "frmCustomerCard"},
         }},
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
             {"mnuEntEdit", andThen("mnuEntEdit", {"pick 4", "esc"}), "the demo's unposted batch opened, its lines shown",
              "frmGLBatch2"},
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
         {
             {"mnuInvEnterEditPurchaseOrder",
              andThen("mnuInvEnterEditPurchaseOrder", orderOnItsPages()),
              "the demo's stock order 5002 found and closed in the editor on each page", "frmEditPO"},
             {"mniWizard",
              andThen("mniWizard", {"do rgType1", "focus dbePONO", "type 5001", "do bbnNext", "esc", "do mniWizard",
                                    "do rgType3", "focus dbePONO", "type 4901", "do bbnNext", "esc"}),
              "the demo's stock order 5001 and customer order 4901 each taken to the receipt's second stage",
              "frmWizardStage2Stock frmWizardStage2Cust"},
         }},
        {"oe",
         "mnuSalEnt",
         {
             {"mniRepOutstandingBalances", kNoReport},
         },
         {
             {"mnuSalEnt", andThen("mnuSalEnt", invoiceOnItsPages()),
              "the demo's open invoice 3 found in the editor, on each page, and its payment receipt opened from the header",
              "frmNewInv frmPaymentReceipt"},
         }},
        {"rp", "mniSurveyReport", {}, {}},
        {"sd", "mniScheduler", {}, {}},
    };
    return programs;
}

} // namespace zarn::test
