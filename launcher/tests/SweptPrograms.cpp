#include "SweptPrograms.h"

#include <QDate>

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

// A document of the demo found in the order editor by its customer and
// number.
QStringList documentFound(const char *customer, const char *number)
{
    return {QStringLiteral("focus dbedCustID"), QStringLiteral("type ") + QLatin1String(customer),
            QStringLiteral("key Return"),       QStringLiteral("focus edFind"),
            QStringLiteral("type ") + QLatin1String(number), QStringLiteral("do actFind")};
}

// The demo's open invoice 3 of customer 1001 found in the order editor and
// closed on each of its pages: on its header its payment receipt (F9) too,
// on its details the kit details and the what-if of its first line, the
// kit of the carpet laid. Then the order 1 of customer 1005, whose critical
// path is under way and whose carpet is delivered in cuts, on the pages of
// both.
QStringList invoiceOnItsPages()
{
    const QStringList found = documentFound("1001", "3");
    QStringList lines = found;
    lines << QStringLiteral("esc");
    for (const char *page : {"tsHeader", "tsDetails"}) {
        lines << QStringLiteral("do mnuSalEnt") << found << QStringLiteral("do ") + QLatin1String(page);
        if (QLatin1String(page) == QLatin1String("tsHeader"))
            lines << QStringLiteral("key F9") << QStringLiteral("esc");
        else
            lines << QStringLiteral("do actViewKitDetails") << QStringLiteral("esc") << QStringLiteral("do actWhatIf")
                  << QStringLiteral("esc");
        lines << QStringLiteral("esc");
    }
    // The notes and the path show once the header is entered, the cuts on
    // the details of a stock line (the order's first is its carpet).
    const std::pair<const char *, const char *> pages[] = {
        {"tsHeader", "tsNotes"}, {"tsHeader", "tsCriticalPath"}, {"tsDetails", "tsCuts"}};
    for (const auto &[from, page] : pages)
        lines << QStringLiteral("do mnuSalEnt") << documentFound("1005", "1") << QStringLiteral("do ") + QLatin1String(from)
              << QStringLiteral("do ") + QLatin1String(page) << QStringLiteral("esc");
    return lines;
}

// A new quote of customer 1006 as the clerk begins one, its first line the
// room package preset (F4) asked and cancelled, then its first line the
// demo's kit whose underlay is chosen per job, its options asked and
// cancelled, and the quote left unsaved.
QStringList quoteLineOptions()
{
    return {QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"), QStringLiteral("key Return"),
            QStringLiteral("do actNew"), QStringLiteral("do rbCreate11"), QStringLiteral("ok"),
            QStringLiteral("yes"), // make it
            QStringLiteral("focus dbeSalesman"), QStringLiteral("do actPick"), QStringLiteral("pick Hemi Walker"),
            QStringLiteral("focus dbeJobNo"), QStringLiteral("do actPick"), QStringLiteral("no"),
            QStringLiteral("pick 1003"), QStringLiteral("focus dblcStatus"), QStringLiteral("key Down"),
            QStringLiteral("do tsDetails"), QStringLiteral("key F4"), QStringLiteral("pick 2"),
            QStringLiteral("esc"), QStringLiteral("do actAdd"), QStringLiteral("do actPick"),
            QStringLiteral("pick KIT-UND-CHOICE"), QStringLiteral("key Return"), QStringLiteral("type 10"),
            QStringLiteral("key Return"), QStringLiteral("esc"), QStringLiteral("do actKill"), QStringLiteral("yes"), QStringLiteral("esc")};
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

// The installer's schedule on the Tuesday of next week, where the demo
// lays its order's carpet at the day's first time, and that booking opened
// from it (the cell's Edit, Change). The day is reckoned as the demo reckons it,
// from the day the run makes its dataset, so the script holds on any
// weekday; the schedule's week begins on the Sunday.
QStringList bookingOfTheLaidOrder()
{
    const QDate today = QDate::currentDate();
    const QDate layDay = today.addDays(1 - today.dayOfWeek()).addDays(8);
    return {QStringLiteral("focus edFind"),  QStringLiteral("type Kereama"), QStringLiteral("key Return"),
            QStringLiteral("focus dbgVend"), QStringLiteral("key Return"),   QStringLiteral("focus edSchDateS"),
            QStringLiteral("do bbnPick"),    QStringLiteral("date ") + layDay.toString(Qt::ISODate),
            QStringLiteral("focus sagSchedule"), QStringLiteral("cell 1 3"), QStringLiteral("do ppmiEditBkng"),
            QStringLiteral("esc"), QStringLiteral("esc")};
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
             {"mnuPayPayBatch",
              andThen("mnuPayPayBatch",
                      {"pick 3", "do btnDoc", "esc", "focus dbgPayments", "cell 1 2", "type c", "do btnEdit", "esc", "esc",
                       "do btnDelete", "focus dbgDetails", "cell 1 2", "do btnPick", "esc", "do btnDetails", "esc", "esc",
                       "do btnOK"}),
              "the demo's unposted payment batch opened, its lines shown, and from it the find by document, the "
              "cheque details of its first payment with their bank list, the document pick of its first allocation "
              "and the customer's account; it holds Esc off and closes by OK",
              "frmPaymentBatch frmFindDoc frmPaymentOps frmEditPayDets frmPickPaymentInvoice frmAccountDetail"},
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
             {"smnuProspects",
              andThen("smnuProspects", {"do tsContacts", "do btnEdit", "esc", "do tsAddresses", "do btnEdit", "esc",
                                        "do tsLead", "do btnEdit", "esc", "esc"}),
              "the card's first prospect's contact, address and lead each edited and cancelled",
              "frmProspectCard frmContactMod frmShipToMod frmLeadMod"},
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
             {"mnuEntEdit",
              andThen("mnuEntEdit", {"pick 4", "focus dbgbatch", "cell 1 1", "do bbnPick", "esc", "esc"}),
              "the demo's unposted batch opened, its lines shown, the account pick of its first line opened and "
              "cancelled",
              "frmGLBatch2 frmAcctPick"},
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
             {"mnuSalEnt", andThen("mnuSalEnt", invoiceOnItsPages() + QStringList{QStringLiteral("do mnuSalEnt")} +
                                                    quoteLineOptions()),
              "the demo's open invoice 3 found in the editor, on each page, its payment receipt opened from the "
              "header and its kit line's details and what-if from the details; the order with a path and cuts on "
              "those pages; a new quote's kit options and room preset asked",
              "frmNewInv frmPaymentReceipt frmViewKitDetails frmWhatif frmConfigDynKit frmConfigItemPreset"},
         }},
        {"rp", "mniSurveyReport", {}, {}},
        {"sd",
         "mniScheduler",
         {},
         {
             {"mniScheduler", andThen("mniScheduler", bookingOfTheLaidOrder()),
              "the installer's booking of the demo's laid order opened from his schedule on its day, as the clerk "
              "finds it, and cancelled",
              "frmBooking"},
         }},
    };
    return programs;
}

} // namespace zarn::test
