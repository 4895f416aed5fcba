#pragma once
// The purchasing reports that follow customer orders through their purchase
// orders: purchases per department and salesperson, the receipts history
// and the lines still waiting on their orders.

#include "zarn/reports/ReportUnit.h"

namespace zarn::reports {

// Customer purchase orders (not cancelled) of order lines awaiting or
// raised, by the document salesperson's department and salesperson, with
// totals per salesperson, department and overall.
class TfrmPurchasesByDepartment : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmPurchasesByDepartment(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;

    TKvoADSRptAllListBox *rptDepartments = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void SetOK();
};

// The receipts of purchase-order goods in a range of receipt days, for all
// or some item classes, by salesperson, item or document number.
class TfrmReceiptedRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmReceiptedRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;

    TKvoRptRadioGroup *rgRptOrder = nullptr;
    TKvoADSRptAllListBox *rptClasses = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void SetOK();
};

// The order lines waiting on posted purchase orders not yet receipted whose
// required day falls in a range: a page per required day, each document's
// lines with their cuts and instructions, then its customer and addresses.
class TfrmReqdOrders : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmReqdOrders(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    // The lines, their cuts, their instructions and their documents'
    // customers: one statement each per run.
    TReportSql LinesStatement() const;
    TReportSql CutsStatement() const;
    TReportSql NotesStatement() const;
    TReportSql CustomerStatement() const;

    db::Query *qryAnalysis_ = nullptr;
    db::Query *qryItemCuts_ = nullptr;
    db::Query *qryOEDTNote_ = nullptr;
    db::Query *qryCust_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void andLines(TReportSql &sql) const;
};

} // namespace zarn::reports
