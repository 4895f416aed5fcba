#pragma once
// The Contact Management program's sample reports: the samples due back
// (which first brings every loan's days out up to date) and the samples out.

#include "zarn/reports/ReportUnit.h"

#include <QHash>

namespace zarn::reports {

// Samples lent and not yet returned, to customers and prospects, by
// salesperson and item class.
class TfrmSamplesRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmSamplesRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    // Every loan still out gets the whole days since it went out, in one
    // statement of one unit of work: on failure no row changes and the
    // error is raised.
    static void RefreshDaysOut(db::Connection &con, const QDate &today);
    // The listing's statement from the dialog's choices, every key bound.
    TReportSql AnalysisSql() const;
    // Due on or before `today`, or without a due date.
    static bool Overdue(const QDate &due, const QDate &today);

    TKvoRptCheckGroup *cmbOptions = nullptr;
    TKvoRptRadioGroup *rptrgOrder = nullptr;
    TKvoADSRptAllListBox *rptSalesPerson = nullptr;
    TKvoADSRptAllListBox *rptItemClass = nullptr;
    TKvoADSRptAllListBox *rptCustomerTypes = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
    // OK closes without checks.
    void CheckParams() override {}

private:
    void SetOK();
};

// Every sample out, optionally of chosen product families, oldest loan
// first.
class TfrmSamplesOutRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmSamplesOutRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql DataSql() const;

    TKvoADSRptAllListBox *rptFamilies = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
    void CheckParams() override {}

private:
    void SetOK();
};

// The messages between users created within a date range, completed or
// pending, newest day first.
class TfrmPendRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmPendRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql PendingSql() const;
    // A user's display name by user name; empty for one no longer a user.
    QString DisplayName(const QString &user) const;

    TKvoRptRadioGroup *rptStatus = nullptr;
    TKvoRptAllCmb *rptTo = nullptr;
    TKvoRptAllCmb *rptFrom = nullptr;
    db::Query *qryPending_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    QHash<QString, QString> names_;
};

// The prospects by company or ID, active ones unless asked otherwise.
class TfrmProspectRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmProspectRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    QString ProspectSql() const;

    TKvoRptRadioGroup *rgOrder = nullptr;
    db::Query *qryProspect_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
    void CheckParams() override {}
};

// The leads of customers and prospects within a date range, optionally of
// chosen source codes, the comments wrapped under their column.
class TfrmLeadDetailsRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmLeadDetailsRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql DataSql() const;

    TKvoADSRptAllListBox *rptSource = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void SetOK();
};

// The prospects converted to customers within a date range; with
// `created`, the customers made within it (one body, one writer).
class TfrmConvertedCustomers : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmConvertedCustomers(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql DataSql() const;
    // The customers made in the range rather than the prospects converted.
    bool Created() const { return created_; }
    db::Query *qryData_ = nullptr;

protected:
    TfrmConvertedCustomers(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool created);
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    bool created_ = false;
};

// The customers made within a date range, by the day each was made.
class TfrmCustCreateRpt : public TfrmConvertedCustomers {
    Q_OBJECT
public:
    TfrmCustCreateRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

} // namespace zarn::reports
