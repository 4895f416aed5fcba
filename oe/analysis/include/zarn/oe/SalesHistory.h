#pragma once
// The sales history reports of the Order Entry program: by salesperson (one
// year, or two years and their variance) and the three cross-tab reports (by
// class by salesperson, by category by salesperson, by salesperson by
// category). One parameter dialog for all five; its OK gathers the year
// period by period in background threads (SalesHistoryEngine.h) and closes
// the dialog once the last of them has ended.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/oe/SalesHistoryEngine.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
class TKvoRptCheckGroup;
class TKvoADSRptAllListBox;
class TKvoRptAllCmb;
class TKvoRptNVC;
} // namespace zarn::reportcontrols

namespace zarn::oe {

enum class THistoryKind { Salesperson, Variance, ClassBySalesperson, CategoryBySalesperson, SalespersonByCategory };

class TfrmSalesHistory : public TKvoRptForm {
    Q_OBJECT
public:
    TfrmSalesHistory(THistoryKind kind, QWidget *parent = nullptr);
    ~TfrmSalesHistory() override;

    THistoryKind Kind() const { return kind_; }
    bool CompareMode() const { return kind_ == THistoryKind::Variance; }
    bool CrossTab() const { return kind_ != THistoryKind::Salesperson && kind_ != THistoryKind::Variance; }

    // What the controls say now.
    TSalesChoices Choices() const;
    // Whether the run used the true cost (read when OK started it).
    bool RunTrueCost() const { return runTrueCost_; }
    bool OnePersonPerPage() const;

    void SetOK();
    void rptDocTypeClick();
    void rptPostedClick();
    // OK: starts the gathering; the dialog closes with OK when it ends.
    void bbnOKClick();
    bool Running() const { return gathering_ && gathering_->Running(); }

    TEntityList Entities;
    TSalesGathering *Gathering() const { return gathering_; }

    QGroupBox *gbYear;
    QLabel *lbYear1, *lbYear2;
    QLineEdit *edYear, *edYear2;
    reportcontrols::TKvoRptRadioGroup *rptDateType, *rptDocType, *rptPosted;
    reportcontrols::TKvoRptCheckGroup *rptOptions;
    reportcontrols::TKvoADSRptAllListBox *rptGroups = nullptr; // the cross-tab reports' classes or categories
    reportcontrols::TKvoADSRptAllListBox *rptSalesPerson;
    reportcontrols::TKvoRptAllCmb *rptEntity;
    reportcontrols::TKvoRptNVC *rptTrueCosts, *rptYear, *rptYear2;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnPick;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gatheringEnded(bool ok);
    void setRunning(bool on);
    void pick();
    int completedIndex() const;

    THistoryKind kind_;
    TSalesGathering *gathering_ = nullptr;
    bool runTrueCost_ = false;
    bool multiAcct_ = false;
};

// The report of one kind; its dialog is adopted.
class TSalesHistoryReport : public TKvoReport {
public:
    explicit TSalesHistoryReport(THistoryKind kind);
    TfrmSalesHistory *Dialog() const { return dialog_; }
    bool ShowCosts = false;
    int Section = 1; // the variance report's part of the year

protected:
    void Header() override;
    bool MakeReport() override;

private:
    void keepTogether(bool blankOtherwise);
    void rows(const std::function<TMonthCell(int year, int month)> &cell);
    void compareRows(const std::function<TMonthCell(int year, int month)> &cell);
    QString entityText(const QString &code) const;
    QString groupText(const QString &code) const;
    void makeHistory(std::vector<std::unique_ptr<TSalesNode>> &entities);
    void makeVariance(std::vector<std::unique_ptr<TSalesNode>> &entities);
    void makeCrossTab(std::vector<std::unique_ptr<TSalesNode>> &entities);

    THistoryKind kind_;
    TfrmSalesHistory *dialog_ = nullptr;
    QString priceFormat_;
};

// A figure in its column: wider than the column, it prints as asterisks.
QString FitFigure(const QString &text, int width);

void ShowSalesBySalespersonHistory();
void ShowSalesBySalespersonVariance();
void ShowSalesByClassBySalespersonHistory();
void ShowSalesByCategoryBySalespersonHistory();
void ShowSalesBySalespersonByCategoryHistory();

} // namespace zarn::oe
