#pragma once
// The complaint graphs: the complaints raised in a date range counted by
// nature, by reason category, or, for one reason category, by the product
// family, installer or salesperson blamed; first the dates, then the bar or
// pie chart in the same window.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace zarn::charts {
class TChartWidget;
class TChartOptionsPanel;
}
namespace zarn::reportcontrols {
class TKvoRptDateRng;
}

namespace zarn::cm {

class TContactRptDates;

enum class TComplaintGrouping { Nature, Reason, Breakdown };

class TfrmComplaintGraph : public QDialog {
    Q_OBJECT
public:
    // The nature and reason graphs group by the caption they are given, as
    // their menu commands caption them; the break down has its Reason list.
    TfrmComplaintGraph(TComplaintGrouping grouping, const QString &caption, const db::ConnectionPtr &con,
                       QWidget *parent = nullptr);
    ~TfrmComplaintGraph() override;

    TComplaintGrouping Grouping() const { return grouping_; }
    TContactRptDates &Dates() const { return *dates_; }
    // Dates checked, the query run and charted; nothing to chart closes the
    // window and says 6002. On the chart OK only closes.
    void OKClick();
    bool ChartShown() const { return chartShown_; }

    reportcontrols::TKvoRptDateRng *rptDates;
    QComboBox *cmbReason = nullptr;
    QWidget *pnlDates, *pnlChart;
    QPushButton *bbnOK, *bbnCancel, *bbnPick;
    QGroupBox *gbComplaints;
    charts::TChartWidget *chComplaints;
    charts::TChartOptionsPanel *rgOptions;

private:
    void fill();

    TComplaintGrouping grouping_;
    db::ConnectionPtr con_;
    std::unique_ptr<TContactRptDates> dates_;
    bool chartShown_ = false;
};

void ShowComplaintsByNature();
void ShowComplaintsByReason();
void ShowComplaintReasonBreakdown();

} // namespace zarn::cm
