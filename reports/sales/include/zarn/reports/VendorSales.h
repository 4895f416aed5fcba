#pragma once
// The sales reports over document lines by item class and vendor: the
// vendor detail (one line per document, vendor and class), the vendor
// summary (month and range sums per vendor) and the sales details (every
// line by class). One dialog body serves the three; each adds its own
// choices.

#include "zarn/reports/SalesReports.h"

namespace zarn::reports {

class TVendorSalesDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    enum class TKind { VendorDetail, VendorSummary, Details };
    TVendorSalesDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, TKind kind);
    // One statement per run, every chosen value bound, in printing order.
    TReportSql Statement() const;
    const TKind Kind;
    // "Builder", "Dometsic", "Commercial", "All" (the vendor reports).
    TKvoRptRadioGroup *rptCustomerType = nullptr;
    // "Units Sold", "Dollar Value" (the vendor summary).
    TKvoRptRadioGroup *rptDisplay = nullptr;
    // "Roll Numbers Only", "Inventory Only", "All Products" (the details).
    TKvoRptRadioGroup *rptProductOptions = nullptr;
    TKvoADSRptAllListBox *rptItemClass = nullptr;
    TKvoADSRptAllListBox *rptVendors = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// A vendor summary share: value / base x 100 as "0.00", a zero base taken as 1.
QString VendorShareText(db::Money value, db::Money base);

#define ZARN_VENDOR_SALES_UNIT(Form)                                                                                   \
    class Form : public TVendorSalesDialog {                                                                           \
    public:                                                                                                            \
        Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName);                                  \
        static void GetReportDefaults(TDefaultList &defaults);                                                        \
    };
ZARN_VENDOR_SALES_UNIT(TfrmSalesByVendorDet)
ZARN_VENDOR_SALES_UNIT(TfrmSalesByVendorSum)
ZARN_VENDOR_SALES_UNIT(TfrmSalesDetails)
#undef ZARN_VENDOR_SALES_UNIT

} // namespace zarn::reports
