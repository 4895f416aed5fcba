#pragma once
// The order and job report units: the installation lines by contractor,
// the documents users killed, and the lost jobs by competitor.

#include "zarn/reports/ReportUnit.h"
#include "zarn/reports/SalesReports.h"

#include <QHash>

namespace zarn::reportcontrols {
class TKvoRptNVC;
}

namespace zarn::reports {

// The columns without the one at `index` (the cost column a user without
// the cost right does not see).
TColumns WithoutColumn(TColumns columns, int index);
// A text column of the current row, trimmed.
QString FieldText(db::Query &query, const char *name);

// Each customer's first ship-to address with a first line, read once a run:
// its first line, second line and city.
QHash<QString, QStringList> ReadFirstShipTo(const db::ConnectionPtr &con);

// The active contractors' all-list "rptContractors" and its saved-option
// default.
TKvoADSRptAllListBox *NewContractorList(QWidget *parent);
void AddContractorDefault(TDefaultList &defaults);

// The lay-dated invoices with contractor lines, per lay date, with their
// balance.
class TfrmLayRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmLayRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    TKvoADSRptAllListBox *rptContractors = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The installation lines (item type 3) of the invoices of a date range, an
// invoice line per contractor, with totals.
class TfrmInstallRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmInstallRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    TKvoADSRptAllListBox *rptContractors = nullptr;
    // The options block's line naming the costs used.
    reportcontrols::TKvoRptNVC *KvoRptNVC1 = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void rptPostedStatusClick();
    void SetOK();
};

// The invoices and orders killed in a date range, by the user who killed
// them, each with its reason.
class TfrmKilledInvReport : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmKilledInvReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    TKvoADSRptAllListBox *rptUsers = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void SetOK();
};

// The jobs lost in a date range, counted and valued by competitor, for the
// current month and the whole range.
class TfrmLostJobs : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmLostJobs(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    db::Query *qryJobQStatus_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The margin of a quote or of its totals: "0.00 %" when the price or the
// cost is zero, else (price - cost) / price as per cent in `fmt` with " %".
QString QuoteMargin(db::Money price, db::Money cost, const QString &fmt);

// The quotes and quote groups not yet confirmed, by salesperson and status
// (or status and salesperson) within each entity.
class TfrmQuoteSummary : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmQuoteSummary(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    TKvoRptRadioGroup *rgOrderBy = nullptr;
    TKvoRptAllCmb *cmbStatus = nullptr;
    TKvoRptCheckGroup *rptCkbOptions = nullptr;
    TKvoADSRptAllListBox *rptSalesPerson = nullptr;
    db::Query *qryOE_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void rgOrderByClick();
};

// The open quotes with a job, per salesperson, with the days between their
// status steps and their comments.
class TfrmStatusRpt : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmStatusRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    // The choice's items in order: the seven status codes PWMHCLO, then All.
    static QStringList StatusItems();

    TKvoRptRadioGroup *rgStatus = nullptr;
    TKvoADSRptAllListBox *rptSalesPerson = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The documents of a kind and a date range, one line each, totalled per
// entity; a chosen entity lists only its own.
class TfrmOEList : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmOEList(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    TKvoRptRadioGroup *rptOrder = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The orders of a date range still to be invoiced that hold work to do,
// with the unapplied payments taken against each, by salesperson (an
// option) within each entity.
class TfrmUnINvoicedOrders : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmUnINvoicedOrders(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    TKvoADSRptAllListBox *rptSalesPerson = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Per contractor, the posted invoices required in a date range that hold a
// line it supplies, with the customer's ship-to address and phone.
class TfrmSurveyRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmSurveyRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    TKvoADSRptAllListBox *rptlbContractor = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void SetOK();
};

} // namespace zarn::reports
