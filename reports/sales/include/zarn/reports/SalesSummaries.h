#pragma once
// The sales summaries of the report library: the year-on-year summaries of
// posted sales, quotes and work in progress, the three sales activity
// reports and sales by class. The sales activity figures are written once
// here (TSalesFigures) and every activity report takes them from it.

#include "zarn/reports/SalesReports.h"

#include <memory>
#include <vector>

namespace zarn::reports {

// ---- year-on-year summaries ------------------------------------------------

enum class TDoing { doPosted, doQuotes, doWIP };

// The previous accounting year's two-digit code: 07 gives 06, 10 gives 09,
// 00 gives 99. A code that is not a number raises.
QString PreviousYearCode(const QString &current);

class TfrmPostedSalesForYear : public TSalesReportDialog {
    Q_OBJECT
public:
    // One accounting period of one key.
    struct TPeriod {
        db::Money Sales, Cost;
        int Count = 0;
        void Clear() { *this = {}; }
        void SetSales(db::Money v) { Sales = v; }
        void SetCost(db::Money v) { Cost = v; }
        void SetCount(int v) { Count = v; }
        db::Money GetGP() const { return Sales - Cost; }
        db::Money GetPercentGP() const;
    };
    // One salesperson or department: twelve periods of each year.
    class TSalesPerson {
    public:
        TSalesPerson();
        void SetSalesPerson(const QString &key) { key_ = key; }
        const QString &SalesPerson() const { return key_; }
        void Clear();
        TPeriod &GetCurrent(int index) { return current_[size_t(index)]; }
        TPeriod &GetPrevious(int index) { return previous_[size_t(index)]; }
        const TPeriod &GetCurrent(int index) const { return current_[size_t(index)]; }
        const TPeriod &GetPrevious(int index) const { return previous_[size_t(index)]; }
        db::Money GetCurrentSales() const { return sum(current_, &TPeriod::Sales); }
        db::Money GetCurrentCost() const { return sum(current_, &TPeriod::Cost); }
        int GetCurrentCount() const { return count(current_); }
        db::Money GetCurrentGP() const { return GetCurrentSales() - GetCurrentCost(); }
        db::Money GetCurrentGPPercent() const;
        db::Money GetPreviousSales() const { return sum(previous_, &TPeriod::Sales); }
        db::Money GetPreviousCost() const { return sum(previous_, &TPeriod::Cost); }
        int GetPreviousCount() const { return count(previous_); }
        db::Money GetPreviousGP() const { return GetPreviousSales() - GetPreviousCost(); }
        db::Money GetPreviousGPPercent() const;

    private:
        static db::Money sum(const std::vector<TPeriod> &periods, db::Money TPeriod::*field);
        static int count(const std::vector<TPeriod> &periods);
        QString key_;
        std::vector<TPeriod> current_, previous_;
    };

    // Used by the class-level run: the posted sales.
    TfrmPostedSalesForYear(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                           TDoing doing = TDoing::doPosted);
    static void GetReportDefaults(TDefaultList &defaults);

    static void RunQuoteReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void RunWIPReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static TReportResults RunQuoteReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                         const TOptionList &options, const TDirectEmailInfo &emailInfo,
                                         QString &errorText);
    static TReportResults RunWIPReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                       const TOptionList &options, const TDirectEmailInfo &emailInfo, QString &errorText);

    void SetDoing(TDoing doing);
    TDoing Doing() const { return doing_; }
    // The period statement of the current choices.
    TReportSql Statement() const;
    // Reads the period query afresh into the key list, sorted by key.
    void BuildData();
    int GetCount() const { return int(keys_.size()); }
    const TSalesPerson &GetSalesPerson(int index) const { return *keys_[size_t(index)]; }
    TSalesPerson *SalesPesronByName(const QString &key);
    bool ByDepartment() const { return rptGroupBy->ItemIndex() == 1; }
    // Saved options may switch the grouping: the shown list follows.
    void LoadFromOptions(const TOptionList &options) override;

    QString CurrentYear, PreviousYear;
    TKvoRptRadioGroup *rptGroupBy;
    TKvoADSRptAllListBox *rptSalesman;
    TKvoADSRptAllListBox *rptDepartment;
    reportcontrols::TKvoRptNVC *rptCurrent;
    reportcontrols::TKvoRptNVC *rptPrevious;
    db::Query *qryData_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void groupByClicked();
    void listChanged();
    TDoing doing_ = TDoing::doPosted;
    std::vector<std::unique_ptr<TSalesPerson>> keys_;
};

// ---- sales activity -----------------------------------------------------------

// The figures of one document, of one line, or of a sum of them.
struct TSalesFigures {
    db::Money Sales, Credits, Cost, Finance, Install;
    bool InstallInMargin = true;

    void Clear() { *this = TSalesFigures{{}, {}, {}, {}, {}, InstallInMargin}; }
    void Add(const TSalesFigures &o);
    // Left out only when every amount is 0: a credit of -50 with cost 50
    // still prints.
    bool AllZero() const;
    // With installation outside the margin it is taken off the sales.
    db::Money NetSales() const;
    db::Money Margin() const { return NetSales() - Finance - Cost; }
    db::Money MarginPercent() const;
};

// What each activity report reads of a document row: sales or credits by
// type, the cost the user's rights and the margin box choose, finance only
// with a finance company, installation.
TSalesFigures DocumentFigures(const db::Query &row, bool trueCosts, bool installInMargin);
// The cost column of a document row by the same rules.
QString DocumentCostColumn(bool trueCosts, bool installInMargin);

// The dialog the three activity reports share.
class TSalesActivityDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    TSalesActivityDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, const QString &caption,
                         const QString &costsName);
    static void GetReportDefaults(TDefaultList &defaults);

    bool InstallInMargin() const;
    bool Completed() const;
    // The invoices and credit notes of the choices, on header alias O.
    void AndActivity(TReportSql &sql) const;

private:
    void postedStatusClicked();
};

class TfrmSalesActivity : public TSalesActivityDialog {
    Q_OBJECT
public:
    TfrmSalesActivity(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    TReportSql Statement() const;
    db::Query *qryOE_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The detail (each document then its item lines) and the summary.
class TSalesActDocuments : public TSalesActivityDialog {
    Q_OBJECT
public:
    TSalesActDocuments(db::ConnectionPtr connection, QWidget *owner, const QString &userName, const QString &caption,
                       bool detail);
    TReportSql Statement() const;
    // The shown item lines of a document: kit items left out. The document
    // is bound as :LINETYPE and :LINENUMBER, so that one statement serves
    // every document of a run.
    TReportSql LinesStatement() const;
    bool Detail() const { return detail_; }
    db::Query *qryAnalysis_;
    db::Query *tblOEDet_;

private:
    bool detail_;
};

class TfrmSalesActD : public TSalesActDocuments {
    Q_OBJECT
public:
    TfrmSalesActD(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

class TfrmSalesActS : public TSalesActDocuments {
    Q_OBJECT
public:
    TfrmSalesActS(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// ---- sales by class -----------------------------------------------------------

class TfrmSalesByClass : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmSalesByClass(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;
    db::Query *qryAnalysis_;
    TKvoADSRptAllListBox *rptItemClass;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports
