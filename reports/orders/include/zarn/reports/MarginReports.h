#pragma once
// The document and margin reports of order entry: confirmed work and the
// document detail. They share the sales dialogs' cost rules (right 3 shows
// the cost column, right 4 takes the true cost over the buffered one).

#include "zarn/reports/SalesReports.h"

namespace zarn::reports {

// Margin percent of a total over its cost as these reports print it:
// "*****" when either is zero, else (total - cost) / total x 100 in `fmt`.
QString DocMarginText(db::Money total, db::Money cost, const QString &fmt);
// The same with both rounded to cents first; an empty `fmt` prints "%5.2f".
QString RoundedMarginText(db::Money price, db::Money cost, const QString &fmt);

// Price, cost, profit and the documents counted, of a group of documents.
struct TMarginTotal {
    db::Money price, cost, profit;
    int count = 0;
    void Clear() { *this = {}; }
    void Add(const TMarginTotal &o)
    {
        price += o.price;
        cost += o.cost;
        profit += o.profit;
        count += o.count;
    }
};

// The dialog of the reports of a line a document: dates, entity,
// salespeople and the costs line.
class TDocumentsDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    TDocumentsDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, const QString &caption,
                     const QString &name);
    // The statement of the dialog's choices, every value bound.
    virtual TReportSql Statement() const = 0;

    TKvoADSRptAllListBox *rptSalesPerson = nullptr;
    db::Query *qryOE_ = nullptr;
};

// Invoices, credit notes and orders of a period, one line a document,
// grouped by entity and document type.
class TfrmConfirmedWork : public TDocumentsDialog {
    Q_OBJECT
public:
    TfrmConfirmedWork(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const override;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The unposted invoices, credit notes and orders of a period, a page per
// salesperson, grouped by document type.
class TfrmWorkInProgress : public TDocumentsDialog {
    Q_OBJECT
public:
    TfrmWorkInProgress(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const override;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Documents of one kind line by line, a page per salesperson, kit lines
// left out.
class TfrmDocDetail : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmDocDetail(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    // Every line of every listed document in one statement.
    TReportSql Statement() const;

    TKvoRptRadioGroup *rptOrder = nullptr;
    TKvoADSRptAllListBox *rptSalesPerson = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Documents of one kind a line each, a page and a counted total a
// salesperson.
class TfrmDocSummary : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmDocSummary(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;

    TKvoRptRadioGroup *rptOrder = nullptr;
    TKvoADSRptAllListBox *rptSalesPerson = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Invoices and credit notes created in a period with their cost and margin:
// a line a document (the summary) or each document's lines with its margin
// (the detail, the second mode).
class TfrmInvDtlSum : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmInvDtlSum(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    TfrmInvDtlSum(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool detailMode);
    static void GetReportDefaults(TDefaultList &defaults);
    // The detail run and its unattended twin.
    static void RunReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static TReportResults RunReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                    const TOptionList &options, const TDirectEmailInfo &emailInfo, QString &errorText);
    // The documents, and in the detail every kept line of them, in one
    // statement.
    TReportSql Statement() const;

    bool DetailMode = false;
    db::Query *qryOE_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports
