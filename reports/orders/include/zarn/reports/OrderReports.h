#pragma once
// The order-entry report units of the report library: the invoice integrity
// listing, the ready-to-post report, the measurers report and the
// salesperson debtors report.

#include "zarn/reports/ReportUnit.h"

class QTimer;

namespace zarn::reports {

class TProgressThread;

// Documents whose header total differs from their lines by three cents or
// more. No parameters.
class TfrmInvIntegrityRpt : public TZarnNoDialogReport {
    Q_OBJECT
public:
    TfrmInvIntegrityRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    db::Query *qryOE_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Unposted invoices with a line ready to be posted. No parameters.
class TfrmReadyToPostRpt : public TZarnNoDialogReport {
    Q_OBJECT
public:
    TfrmReadyToPostRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    db::Query *qryData_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Quotes waiting to be measured. No parameters.
class TfrmMeasureRpt : public TZarnNoDialogReport {
    Q_OBJECT
public:
    TfrmMeasureRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    db::Query *qryAnalysis_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// What customers owe, by salesperson: the server procedure fills two work
// tables on the dialog's connection, which the writer then walks.
class TfrmDebtorsRpt2 : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmDebtorsRpt2(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    ~TfrmDebtorsRpt2() override;

    static void GetReportDefaults(TDefaultList &defaults);
    // The unattended run: saved options, no window, the report mailed; a
    // failing procedure answers 3 with "Error Code: n" and its message.
    static TReportResults RunReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                    const TOptionList &options, const TDirectEmailInfo &emailInfo,
                                    QString &errorText);

    // Starts the procedure and returns; its end sets the modal result.
    void BuildData();
    // The statement and the values the procedure is run with.
    QString Statement() const { return statement_; }
    const db::Params &StatementParams() const { return params_; }
    bool BuildFailed = false;
    QString BuildError;
    bool Unattended = false;

    int ShowModal() override;
    // The saved choices, then the options shown as the posted status wants.
    void LoadFromOptions(const TOptionList &options) override;

    QString tblAssigned_, tblUnAssigned_, tblSalesTemp_, tblTermsTemp_;
    TKvoRptRadioGroup *rptPosted;
    TKvoRptCheckGroup *rptOptions;
    TKvoADSRptAllListBox *rptSalesPerson;
    TKvoADSRptAllListBox *rptTerms;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
    void bbnOKClick() override;

private:
    void rptPostedClick();
    void SetOK();
    void ThreadError(TProgressThread &thread);
    void ThreadDone();
    void DropTables();
    QString statement_;
    db::Params params_;
    bool building_ = false;
};

} // namespace zarn::reports
