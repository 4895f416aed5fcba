#pragma once
// The salesperson sales graph of the Order Entry program: the total of the
// document lines per salesperson for a date range, as a bar chart or as a
// two-column report.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <memory>

class QPushButton;

namespace zarn::charts {
class TChartWidget;
class TChartOptionsPanel;
} // namespace zarn::charts
namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
class TKvoRptCheckGroup;
class TKvoADSRptAllListBox;
class TKvoRptAllCmb;
class TKvoRptDateRng;
} // namespace zarn::reportcontrols
namespace zarn::oe::analysis {
class TDateRange;
}

namespace zarn::oe {

// The totals per salesperson: the statement and its bound values.
struct TSalesTotalsQuery {
    QString Sql;
    db::Params Params;
};

class TfrmSalesGraph : public QDialog {
    Q_OBJECT
public:
    // Reads the totals; no rows, or one empty row, raise 6002.
    TfrmSalesGraph(const TSalesTotalsQuery &query, const QDate &start, const QDate &end, QWidget *parent = nullptr);
    charts::TChartWidget *dbcSalesGraph;
    charts::TChartOptionsPanel *rgMarkType;
    QPushButton *bbnOK, *bbnHelp, *bbnPrint;
};

class TfrmSalesGraphOptions : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmSalesGraphOptions(QWidget *parent = nullptr);
    ~TfrmSalesGraphOptions() override;

    QDate Start() const;
    QDate End() const;
    void SetDates(const QDate &start, const QDate &end);
    void rptDatesToUseClick();
    void rptDocTypeClick();
    void rptPostedStatusClick();
    void DataOK();
    TSalesTotalsQuery TotalsQuery() const;
    // The chart of the choices; dates checked first (6042, 6007).
    std::unique_ptr<TfrmSalesGraph> MakeGraph();
    void bbnOKClick();
    void bbnReportClick();

    reportcontrols::TKvoRptRadioGroup *rptDatesToUse, *rptDateType, *rptDocType, *rptPostedStatus;
    reportcontrols::TKvoRptDateRng *rptDates;
    reportcontrols::TKvoRptCheckGroup *rptOptions;
    reportcontrols::TKvoADSRptAllListBox *rptItemClass, *rptSalesPerson;
    reportcontrols::TKvoRptAllCmb *rptEntity;
    QPushButton *bbnOK, *bbnReport, *bbnCancel, *bbnHelp, *bbnPick;

private:
    std::unique_ptr<analysis::TDateRange> dates_;
    bool multiAcct_ = false;
};

// The report's form is the options dialog, not owned.
class TSalesGraphReport : public TKvoReport {
public:
    explicit TSalesGraphReport(TfrmSalesGraphOptions &form);
    ~TSalesGraphReport() override;

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmSalesGraphOptions &form_;
};

void ShowSalesGraphOptions();

} // namespace zarn::oe
