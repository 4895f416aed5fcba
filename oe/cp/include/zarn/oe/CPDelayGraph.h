#pragma once
// The graph of recorded critical-path delays: the delay history counted by
// action, blame or reason, over every record or a range of finishing dates
// (bound, never spliced), shown as one pie. Two faces: the parameters, then,
// after OK, the chart.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QPushButton;

namespace zarn::charts {
class TChartWidget;
class TChartOptionsPanel;
} // namespace zarn::charts
namespace zarn::reportcontrols {
class TKvoRptDateRng;
class TKvoRptRadioGroup;
} // namespace zarn::reportcontrols

namespace zarn::oe {

class TCPDateParams;

class TfrmCPDelayGraph : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCPDelayGraph(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    ~TfrmCPDelayGraph() override;

    TCPDateParams &Dates() const { return *dates_; }
    // OK on the parameter face: checks the dates, counts, and turns to the
    // chart; with nothing to count says 6002 and closes.
    void ShowGraph();

    QWidget *pnlParams, *pnlChart;
    reportcontrols::TKvoRptRadioGroup *rptOptions, *rptShowing;
    reportcontrols::TKvoRptDateRng *rptDateRange;
    QGroupBox *gbGraph;
    charts::TChartWidget *dbchrtDelays;
    charts::TChartOptionsPanel *rgOptions;
    QPushButton *bbnPick, *bbnOK, *bbnHelp, *bbnCancel, *bbnChartOK;

private:
    db::ConnectionPtr con_;
    std::unique_ptr<TCPDateParams> dates_;
};

void ShowCPDelayGraph();

} // namespace zarn::oe
