// Every built report unit, registered under its catalogue entry. Units of
// later areas add their lines here.
#include "zarn/reports/InventoryReports.h"
#include "zarn/reports/OrderReports.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/reports/SchedulerReports.h"
#include "zarn/reports/ZarnReports.h"

namespace zarn::reports {

void InstallReportUnits()
{
    const auto plain = [](const char *name, const TZarnReportClass &dialog) {
        RegisterReport(QLatin1String(name), dialog);
    };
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
                       TZarnReportBase::RunNormal(TZarnReportBase::ClassOf<TfrmDebtorsRpt2>(QStringLiteral("TfrmDebtorsRpt2")),
                                                  std::move(c), o, u);
                   },
                   &TfrmDebtorsRpt2::RunReport);
    // The Scheduler's units; the booking sheet's details mode is a run
    // routine of its own, with its unattended twin.
    plain("Booking Sheet (Summary)", TZarnReportBase::ClassOf<TfrmBookingSheetRpt>(QStringLiteral("TfrmBookingSheetRpt")));
    RegisterReport(QStringLiteral("Booking Sheet (Details)"),
                   TZarnReportBase::ClassOf<TfrmBookingSheetRpt>(QStringLiteral("TfrmBookingSheetRpt")),
                   [](db::ConnectionPtr c, QWidget *o, const QString &u) {
                       TfrmBookingSheetRpt::RunDetailsReport(std::move(c), o, u);
                   },
                   [](db::ConnectionPtr c, QWidget *o, const QString &u, const TOptionList &opt,
                      const TDirectEmailInfo &e, QString &err) {
                       return TfrmBookingSheetRpt::RunDetailsReport(std::move(c), o, u, opt, e, err);
                   });
    plain("Bookings without OE Documents Assigned",
          TZarnReportBase::ClassOf<TfrmBookingsNoOEDocs>(QStringLiteral("TfrmBookingsNoOEDocs")));
    plain("Prospects With Bookings",
          TZarnReportBase::ClassOf<TfrmProspectWithBookings>(QStringLiteral("TfrmProspectWithBookings")));
    plain("Schedule Report", TZarnReportBase::ClassOf<TfrmScheduleRpt>(QStringLiteral("TfrmScheduleRpt")));
    plain("Schedule Report (By Customter)",
          TZarnReportBase::ClassOf<TfrmScheduleRptByCust>(QStringLiteral("TfrmScheduleRptByCust")));
    plain("Uninvoiced Bookings", TZarnReportBase::ClassOf<TfrmUnInvociesBookings>(QStringLiteral("TfrmUnInvociesBookings")));
    plain("No Stock Assigned Report", TZarnReportBase::ClassOf<TfrmSDNoStockRpt>(QStringLiteral("TfrmSDNoStockRpt")));
    plain("Inventory History Report", TZarnReportBase::ClassOf<TfrmHistoryReport>(QStringLiteral("TfrmHistoryReport")));
    plain("Receipted Roll Stock Aging", TZarnReportBase::ClassOf<TfrmAgedStock>(QStringLiteral("TfrmAgedStock")));
    plain("Customer Movement Report", TZarnReportBase::ClassOf<TfrmMovement>(QStringLiteral("TfrmMovement")));
    plain("Item Listing Report", TZarnReportBase::ClassOf<TfrmItemList>(QStringLiteral("TfrmItemList")));
    plain("Returned Stock Report", TZarnReportBase::ClassOf<TfrmReturnedStockRpt>(QStringLiteral("TfrmReturnedStockRpt")));
}

} // namespace zarn::reports
