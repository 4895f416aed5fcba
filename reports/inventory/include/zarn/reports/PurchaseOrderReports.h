#pragma once
// The purchase-order listings of the report library: every order line of a
// date range by vendor with its state letter, and the stock received on
// customer orders by salesperson.

#include "zarn/reports/ReportUnit.h"

namespace zarn::reports {

// The purchase orders raised or required within a range, optionally of one
// state, vendor by vendor: a line per order line with what is still to
// come; for the cost right also its value and totals per vendor and
// overall. A legend of the state letters closes the report.
class TfrmPOReport : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmPOReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    // The state letter of an order's flags, first rule that applies; an
    // empty flag counts as not set.
    static QString StatusLetter(bool posted, bool received, bool closed, bool docketed, bool cancelled);
    // The orders of the dialog's choices, and their lines in one go.
    TReportSql Statement() const;
    TReportSql LinesStatement() const;

    TKvoRptRadioGroup *rptStatues = nullptr;
    db::Query *qryIP_ = nullptr;
    db::Query *tblIPDet_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    // The date and state conditions both statements share.
    void andOrders(TReportSql &sql) const;
};

} // namespace zarn::reports

namespace zarn::reports {

// Stock received on customer purchase orders by the salesperson of the
// customer's document: "Posted" the receipts of a range whose document is a
// posted invoice, "Unposted" every receipt still waiting for its customer.
class TfrmCustRecptStock : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmCustRecptStock(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    bool Posted() const;
    TReportSql Statement() const;
    // The date range is shown exactly while "Posted" is chosen.
    void rptShowClick();

    TKvoRptRadioGroup *rptShow = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    // The dates are checked, and used, only with "Posted".
    void CheckParams() override;
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports
