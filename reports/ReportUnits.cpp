// Every built report unit, registered under its catalogue entry. Units of
// later areas add their lines here.
#include "zarn/reports/ContactReports.h"
#include "zarn/reports/InventoryReports.h"
#include "zarn/reports/MarginReports.h"
#include "zarn/reports/OrderJobReports.h"
#include "zarn/reports/OrderReports.h"
#include "zarn/reports/PurchaseOrderReports.h"
#include "zarn/reports/PurchaseHistoryReports.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/reports/SalesLineReports.h"
#include "zarn/reports/SalesSummaries.h"
#include "zarn/reports/SchedulerReports.h"
#include "zarn/reports/VendorSales.h"
#include "zarn/reports/StockReports.h"
#include "zarn/reports/ZarnReports.h"

namespace zarn::reports {

// Each call ties one catalogue name to a dialog class in one of two ways. The short form gives
// RegisterReport only the name and the class. The long form adds two callables: an interactive run
// taking connection, owner widget and a string, and an unattended run that also takes options,
// email details and an error string to fill. A new unit needs the long form only when its run
// differs from the ordinary one.
void InstallReportUnits()
{
    // Wraps the short form of RegisterReport. QLatin1String reads the name one byte per character,
    // so entry names passed here must stay within Latin-1; a letter typed as two UTF-8 bytes would
    // be registered as two characters.
    const auto plain = [](const char *name, const TZarnReportClass &dialog) {
        RegisterReport(QLatin1String(name), dialog);
    };
    // The class is given twice on each line: as the template argument, which the compiler checks,
    // and as a string, which it does not. When a dialog is renamed or a line is copied for a new
    // report, change both, because a stale string still compiles.
    plain("Invoice Integrity Listing", TZarnReportBase::ClassOf<TfrmInvIntegrityRpt>(QStringLiteral("TfrmInvIntegrityRpt")));
    plain("Ready to Post Report", TZarnReportBase::ClassOf<TfrmReadyToPostRpt>(QStringLiteral("TfrmReadyToPostRpt")));
    plain("Measurers Report", TZarnReportBase::ClassOf<TfrmMeasureRpt>(QStringLiteral("TfrmMeasureRpt")));
    plain("Open Purchase Order Report", TZarnReportBase::ClassOf<TfrmOpenPORpt>(QStringLiteral("TfrmOpenPORpt")));
    plain("Sales Analysis", TZarnReportBase::ClassOf<TfrmAnalyseSales>(QStringLiteral("TfrmAnalyseSales")));
    plain("Analyse Products Report", TZarnReportBase::ClassOf<TfrmAnalyseProducts>(QStringLiteral("TfrmAnalyseProducts")));
    plain("Item Sales Report", TZarnReportBase::ClassOf<TfrmItemsSales>(QStringLiteral("TfrmItemsSales")));
    plain("Commission Detail Report", TZarnReportBase::ClassOf<TfrmCommRptDet>(QStringLiteral("TfrmCommRptDet")));
    plain("Commission Summary Report", TZarnReportBase::ClassOf<TfrmCommRptSumm>(QStringLiteral("TfrmCommRptSumm")));
    // The debtors report runs through the framework's dialog run; its
    // unattended run is its own, which builds the data first.
    RegisterReport(QStringLiteral("Salesperson Debtors Report"),
                   TZarnReportBase::ClassOf<TfrmDebtorsRpt2>(QStringLiteral("TfrmDebtorsRpt2")),
                   [](db::ConnectionPtr c, QWidget *o, const QString &u) {
                       // The class is built again here because the lambda captures nothing; it
                       // cannot reach the one passed as the second argument above. The connection
                       // arrives by value and is moved on, so it must not be used after this call.
                       // RunReport, passed below as a plain function pointer, has to match the
                       // unattended signature exactly in what it accepts.
                       TZarnReportBase::RunNormal(TZarnReportBase::ClassOf<TfrmDebtorsRpt2>(QStringLiteral("TfrmDebtorsRpt2")),
                                                  std::move(c), o, u);
                   },
                   &TfrmDebtorsRpt2::RunReport);
    // The Scheduler's units; the booking sheet's details mode is a run
    // routine of its own, with its unattended twin.
    plain("Booking Sheet (Summary)", TZarnReportBase::ClassOf<TfrmBookingSheetRpt>(QStringLiteral("TfrmBookingSheetRpt")));
    // This entry shares its dialog class with the Summary entry above; only the callables make it
    // the details version. Dropping them would still compile, as the short form, and leave two
    // entries with the same class and no details run.
    RegisterReport(QStringLiteral("Booking Sheet (Details)"),
                   TZarnReportBase::ClassOf<TfrmBookingSheetRpt>(QStringLiteral("TfrmBookingSheetRpt")),
                   [](db::ConnectionPtr c, QWidget *o, const QString &u) {
                       // RunDetailsReport is overloaded, and the argument count picks the version:
                       // three arguments select the interactive run, six the unattended one.
                       TfrmBookingSheetRpt::RunDetailsReport(std::move(c), o, u);
                   },
                   [](db::ConnectionPtr c, QWidget *o, const QString &u, const TOptionList &opt,
                      const TDirectEmailInfo &e, QString &err) {
                       // The result of the unattended run is handed back to the caller, and err is
                       // passed by reference so that the routine can fill the caller's own string.
                       // The interactive callable above returns nothing.
                       return TfrmBookingSheetRpt::RunDetailsReport(std::move(c), o, u, opt, e, err);
                   });
    plain("Bookings without OE Documents Assigned",
          TZarnReportBase::ClassOf<TfrmBookingsNoOEDocs>(QStringLiteral("TfrmBookingsNoOEDocs")));
    plain("Prospects With Bookings",
          TZarnReportBase::ClassOf<TfrmProspectWithBookings>(QStringLiteral("TfrmProspectWithBookings")));
    // The plain schedule and the one by customer are two separate dialog classes, each with its
    // ordinary run, unlike the booking sheet, where one class serves two entries.
    plain("Schedule Report", TZarnReportBase::ClassOf<TfrmScheduleRpt>(QStringLiteral("TfrmScheduleRpt")));
    // The entry name is passed on letter for letter. Any edit to its spelling here registers the
    // unit under a different name, so the catalogue entry it belongs to has to change in the same
    // step.
    plain("Schedule Report (By Customter)",
          TZarnReportBase::ClassOf<TfrmScheduleRptByCust>(QStringLiteral("TfrmScheduleRptByCust")));
    // The string repeats the type's own spelling, capitals included. Copy it from the type rather
    // than typing it from the entry name, which is spelled differently.
    plain("Uninvoiced Bookings", TZarnReportBase::ClassOf<TfrmUnInvociesBookings>(QStringLiteral("TfrmUnInvociesBookings")));
    plain("No Stock Assigned Report", TZarnReportBase::ClassOf<TfrmSDNoStockRpt>(QStringLiteral("TfrmSDNoStockRpt")));
    // The two-level sales reports: the Summary entry runs the dialog, the
    // Detail entry its details run and the unattended twin.
    const auto twoLevel = [&]<typename Form>(const char *name, const char *className) {
        // The class name arrives as a pointer, not a literal, so it is wrapped in QLatin1String;
        // QStringLiteral works only on literals. Both registrations below use this one class
        // value.
        const auto cls = TZarnReportBase::ClassOf<Form>(QLatin1String(className));
        // The suffix, with its leading space, is added here, so callers pass the bare name. "Sales
        // By Class By Department" becomes "Sales By Class By Department (Summary)" and, on the
        // next registration, "Sales By Class By Department (Detail)". A name passed with its own
        // suffix would end up with two.
        RegisterReport(QLatin1String(name) + QStringLiteral(" (Summary)"), cls);
        // The outer lambda captures by reference, but these two capture nothing: Form is a type,
        // not a variable. They therefore hold no reference to name, className or cls, which are
        // gone once this function returns. Keep it that way when editing, since a captured local
        // would dangle if the callable ran later.
        RegisterReport(QLatin1String(name) + QStringLiteral(" (Detail)"), cls,
                       [](db::ConnectionPtr c, QWidget *o, const QString &u) { Form::RunDetailsReport(std::move(c), o, u); },
                       [](db::ConnectionPtr c, QWidget *o, const QString &u, const TOptionList &opt,
                          const TDirectEmailInfo &e, QString &err) {
                           // A Form used with this helper must offer both static overloads of
                           // RunDetailsReport, with three and with six arguments. If one is
                           // missing, the call below that names the Form fails to compile.
                           return Form::RunDetailsReport(std::move(c), o, u, opt, e, err);
                       });
    };
    // Form appears in none of the lambda's parameters, so it cannot be deduced and must be named
    // through operator(). As with the plain lines, the type and the string after it have to agree.
    twoLevel.operator()<TfrmSalesByCategoryBySalesPerson>("Sales By Category By Sales Person",
                                                          "TfrmSalesByCategoryBySalesPerson");
    twoLevel.operator()<TfrmSalesByClassByDept>("Sales By Class By Department", "TfrmSalesByClassByDept");
    twoLevel.operator()<TfrmSalesByClassBySalesPerson>("Sales By Class By Sales Person", "TfrmSalesByClassBySalesPerson");
    twoLevel.operator()<TfrmSalesBySalesPersonByCategory>("Sales By Sales Person By Category",
                                                          "TfrmSalesBySalesPersonByCategory");
    // The entry name puts class before cost centre, while the dialog class puts cost centre first.
    // Only this line pairs the two, so search by the class name when tracing the report, not by
    // the words of the entry.
    twoLevel.operator()<TfrmSalesByCostCentreByClass>("Sales By Class By Cost Centre", "TfrmSalesByCostCentreByClass");
    // The customer reports keep detail and summary in two dialog classes, so each is a plain
    // entry. They do not go through twoLevel, which expects one class with a details run.
    plain("Customer Detail Report", TZarnReportBase::ClassOf<TfrmSalesByCustomerDetail>(QStringLiteral("TfrmSalesByCustomerDetail")));
    plain("Customer Summary Report",
          TZarnReportBase::ClassOf<TfrmSalesByCustomerSummary>(QStringLiteral("TfrmSalesByCustomerSummary")));
    plain("Customer Type Detail Report",
          TZarnReportBase::ClassOf<TfrmSalesByCustomerTypeDetail>(QStringLiteral("TfrmSalesByCustomerTypeDetail")));
    // The year-on-year summaries: posted sales through the dialog, quotes
    // and work in progress through their own run routines and twins.
    const auto summaries = TZarnReportBase::ClassOf<TfrmPostedSalesForYear>(QStringLiteral("TfrmPostedSalesForYear"));
    // The class value is held in a variable because three entries share it. This one takes the
    // dialog's ordinary run; the next two differ from it only in their callables.
    plain("Posted Sales Summary", summaries);
    // The quote figures come from the posted sales dialog class, through RunQuoteReport. A change
    // to that class therefore affects this entry as well as the posted sales and work in progress
    // summaries.
    RegisterReport(
        QStringLiteral("Quote Summary"), summaries,
        [](db::ConnectionPtr c, QWidget *o, const QString &u) { TfrmPostedSalesForYear::RunQuoteReport(std::move(c), o, u); },
        [](db::ConnectionPtr c, QWidget *o, const QString &u, const TOptionList &opt, const TDirectEmailInfo &e,
           QString &err) { return TfrmPostedSalesForYear::RunQuoteReport(std::move(c), o, u, opt, e, err); });
    // Same shape as the quote entry, with RunWIPReport in both callables. The two must name the
    // same routine, or the interactive and unattended runs of one entry would give different
    // reports.
    RegisterReport(
        QStringLiteral("Work in Progress Summary"), summaries,
        [](db::ConnectionPtr c, QWidget *o, const QString &u) { TfrmPostedSalesForYear::RunWIPReport(std::move(c), o, u); },
        [](db::ConnectionPtr c, QWidget *o, const QString &u, const TOptionList &opt, const TDirectEmailInfo &e,
           QString &err) { return TfrmPostedSalesForYear::RunWIPReport(std::move(c), o, u, opt, e, err); });
    plain("Sales Activity Report (By Sales Person)",
          TZarnReportBase::ClassOf<TfrmSalesActivity>(QStringLiteral("TfrmSalesActivity")));
    // The detail and summary classes differ only in their last letter, D and S. Check that letter
    // in the type, the string and the entry name together when touching these two lines.
    plain("Sales Activity Report (Detail)", TZarnReportBase::ClassOf<TfrmSalesActD>(QStringLiteral("TfrmSalesActD")));
    plain("Sales Activity Report (Summary)", TZarnReportBase::ClassOf<TfrmSalesActS>(QStringLiteral("TfrmSalesActS")));
    plain("Sales By Class Report", TZarnReportBase::ClassOf<TfrmSalesByClass>(QStringLiteral("TfrmSalesByClass")));
    plain("Confirmed Work", TZarnReportBase::ClassOf<TfrmConfirmedWork>(QStringLiteral("TfrmConfirmedWork")));
    plain("Document Detail Report", TZarnReportBase::ClassOf<TfrmDocDetail>(QStringLiteral("TfrmDocDetail")));
    // The summary is the dialog's ordinary run; the detail its second mode.
    plain("Invoice Summary Report", TZarnReportBase::ClassOf<TfrmInvDtlSum>(QStringLiteral("TfrmInvDtlSum")));
    // RunReport means something different here than in the debtors entry. There it is only passed
    // as the unattended run; here its three-argument overload is the interactive detail run and
    // its six-argument overload the unattended one.
    RegisterReport(QStringLiteral("Invoice Detail Report"),
                   TZarnReportBase::ClassOf<TfrmInvDtlSum>(QStringLiteral("TfrmInvDtlSum")),
                   [](db::ConnectionPtr c, QWidget *o, const QString &u) { TfrmInvDtlSum::RunReport(std::move(c), o, u); },
                   [](db::ConnectionPtr c, QWidget *o, const QString &u, const TOptionList &opt,
                      const TDirectEmailInfo &e, QString &err) {
                       return TfrmInvDtlSum::RunReport(std::move(c), o, u, opt, e, err);
                   });
    // This is a report with a dialog of its own, not the "Work in Progress Summary" above, which
    // runs through TfrmPostedSalesForYear. The entry names also differ in the capital of "In".
    plain("Work In Progress", TZarnReportBase::ClassOf<TfrmWorkInProgress>(QStringLiteral("TfrmWorkInProgress")));
    plain("Document Summary Report", TZarnReportBase::ClassOf<TfrmDocSummary>(QStringLiteral("TfrmDocSummary")));
    plain("Installation Report", TZarnReportBase::ClassOf<TfrmInstallRpt>(QStringLiteral("TfrmInstallRpt")));
    plain("Killed Invoices and Orders",
          TZarnReportBase::ClassOf<TfrmKilledInvReport>(QStringLiteral("TfrmKilledInvReport")));
    plain("Lay Report - Jobs with Lay Dates", TZarnReportBase::ClassOf<TfrmLayRpt>(QStringLiteral("TfrmLayRpt")));
    plain("Lost Jobs Report", TZarnReportBase::ClassOf<TfrmLostJobs>(QStringLiteral("TfrmLostJobs")));
    plain("Status Report", TZarnReportBase::ClassOf<TfrmStatusRpt>(QStringLiteral("TfrmStatusRpt")));
    // TfrmQuoteSummary serves this entry, while the entry called "Quote Summary" runs
    // TfrmPostedSalesForYear. Go by the class on the line, not by the likeness of the names.
    plain("Unconfirmed Quotes Report", TZarnReportBase::ClassOf<TfrmQuoteSummary>(QStringLiteral("TfrmQuoteSummary")));
    plain("Samples Due Back Report", TZarnReportBase::ClassOf<TfrmSamplesRpt>(QStringLiteral("TfrmSamplesRpt")));
    plain("Samples Out", TZarnReportBase::ClassOf<TfrmSamplesOutRpt>(QStringLiteral("TfrmSamplesOutRpt")));
    plain("Pending Messages Report", TZarnReportBase::ClassOf<TfrmPendRpt>(QStringLiteral("TfrmPendRpt")));
    plain("Prospect Master List", TZarnReportBase::ClassOf<TfrmProspectRpt>(QStringLiteral("TfrmProspectRpt")));
    plain("Lead Details", TZarnReportBase::ClassOf<TfrmLeadDetailsRpt>(QStringLiteral("TfrmLeadDetailsRpt")));
    plain("Converted Prospects", TZarnReportBase::ClassOf<TfrmConvertedCustomers>(QStringLiteral("TfrmConvertedCustomers")));
    plain("Customers Created Report", TZarnReportBase::ClassOf<TfrmCustCreateRpt>(QStringLiteral("TfrmCustCreateRpt")));
    plain("Inventory History Report", TZarnReportBase::ClassOf<TfrmHistoryReport>(QStringLiteral("TfrmHistoryReport")));
    plain("Receipted Roll Stock Aging", TZarnReportBase::ClassOf<TfrmAgedStock>(QStringLiteral("TfrmAgedStock")));
    plain("Customer Movement Report", TZarnReportBase::ClassOf<TfrmMovement>(QStringLiteral("TfrmMovement")));
    plain("Item Listing Report", TZarnReportBase::ClassOf<TfrmItemList>(QStringLiteral("TfrmItemList")));
    plain("Returned Stock Report", TZarnReportBase::ClassOf<TfrmReturnedStockRpt>(QStringLiteral("TfrmReturnedStockRpt")));
    // The spaces on both sides of the colon are part of the registered name.
    plain("Purchase Orders : Back Orders", TZarnReportBase::ClassOf<TfrmBackOrders>(QStringLiteral("TfrmBackOrders")));
    plain("Cancelled PO Report", TZarnReportBase::ClassOf<TfrmCancelledRpt>(QStringLiteral("TfrmCancelledRpt")));
    plain("Purchase Order Changed Costs Report",
          TZarnReportBase::ClassOf<TfrmCostChangedRpt>(QStringLiteral("TfrmCostChangedRpt")));
    plain("Purchase Order Report", TZarnReportBase::ClassOf<TfrmPOReport>(QStringLiteral("TfrmPOReport")));
    plain("Customer Receipted Stock", TZarnReportBase::ClassOf<TfrmCustRecptStock>(QStringLiteral("TfrmCustRecptStock")));
    // The detail counterpart is registered further up with TfrmSalesByCustomerTypeDetail. The pair
    // shares no class, so a change to one dialog does not carry over to the other through this
    // table.
    plain("Customer Type Summary Report",
          TZarnReportBase::ClassOf<TfrmSalesByCustomerTypeSummary>(QStringLiteral("TfrmSalesByCustomerTypeSummary")));
    plain("Department Summary Report",
          TZarnReportBase::ClassOf<TfrmSalesByDepartmentSummary>(QStringLiteral("TfrmSalesByDepartmentSummary")));
    plain("Salesperson Summary Report",
          TZarnReportBase::ClassOf<TfrmSalesBySalespersonSummary>(QStringLiteral("TfrmSalesBySalespersonSummary")));
    plain("Order Entry Document Report", TZarnReportBase::ClassOf<TfrmOEList>(QStringLiteral("TfrmOEList")));
    plain("Uninvoiced Orders", TZarnReportBase::ClassOf<TfrmUnINvoicedOrders>(QStringLiteral("TfrmUnINvoicedOrders")));
    plain("Survey Report", TZarnReportBase::ClassOf<TfrmSurveyRpt>(QStringLiteral("TfrmSurveyRpt")));
    plain("Sales by Vendor Detail", TZarnReportBase::ClassOf<TfrmSalesByVendorDet>(QStringLiteral("TfrmSalesByVendorDet")));
    plain("Sales by Vendor", TZarnReportBase::ClassOf<TfrmSalesByVendorSum>(QStringLiteral("TfrmSalesByVendorSum")));
    plain("Sales Detail Report", TZarnReportBase::ClassOf<TfrmSalesDetails>(QStringLiteral("TfrmSalesDetails")));
    // The class name carries no Detail suffix, though its summary partner ends in Summary. The
    // salesperson pair follows the same pattern.
    plain("Department Detail Report", TZarnReportBase::ClassOf<TfrmSalesByDepartment>(QStringLiteral("TfrmSalesByDepartment")));
    plain("Salesperson Detail Report",
          TZarnReportBase::ClassOf<TfrmSalesBySalesperson>(QStringLiteral("TfrmSalesBySalesperson")));
    // This is not the year-on-year "Posted Sales Summary", which uses TfrmPostedSalesForYear.
    plain("Posted Sales", TZarnReportBase::ClassOf<TfrmPostedSales>(QStringLiteral("TfrmPostedSales")));
    plain("Customer Purchases By Department",
          TZarnReportBase::ClassOf<TfrmPurchasesByDepartment>(QStringLiteral("TfrmPurchasesByDepartment")));
    plain("Receipted Item History", TZarnReportBase::ClassOf<TfrmReceiptedRpt>(QStringLiteral("TfrmReceiptedRpt")));
    plain("Required Orders Detail Report", TZarnReportBase::ClassOf<TfrmReqdOrders>(QStringLiteral("TfrmReqdOrders")));
    plain("Inventory Stocktake Report", TZarnReportBase::ClassOf<TfrmIpStkRpt>(QStringLiteral("TfrmIpStkRpt")));
    plain("Inventory Requirements Report",
          TZarnReportBase::ClassOf<TfrmItemsNeededReport>(QStringLiteral("TfrmItemsNeededReport")));
    // The string has to follow the type's spelling exactly, which is not that of the entry name.
    plain("Item Activity Report",
          TZarnReportBase::ClassOf<TfrmInventoryActivtyReport>(QStringLiteral("TfrmInventoryActivtyReport")));
    plain("Requested Stock Report", TZarnReportBase::ClassOf<TfrmRequestedReport>(QStringLiteral("TfrmRequestedReport")));
}

} // namespace zarn::reports
