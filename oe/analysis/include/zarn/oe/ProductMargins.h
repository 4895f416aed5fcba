#pragma once
// The product margins window of the Order Entry program: tick product
// families in a grid, then print per salesperson and family the quantity,
// sales, cost and margin of their document lines, or chart the margin per
// salesperson as bars or a pie.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Money.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace zarn::charts {
class TChartWidget;
class TChartOptionsPanel;
} // namespace zarn::charts
namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
class TKvoRptCheckGroup;
class TKvoRptAllCmb;
class TKvoRptDateRng;
class TKvoRptNVC;
} // namespace zarn::reportcontrols
namespace zarn::oe::analysis {
class TDateRange;
}

namespace zarn::oe {

// Sums of the lines of one salesperson (and family).
struct TMarginSums {
    QString SalesMan, Family;
    db::Money Qty, Sales, Cost;
    // (Sales - Cost) / Cost x 100, four decimals; 0 when either is 0.
    db::Money Margin() const;
};

class TfrmProductMargins : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmProductMargins(QWidget *parent = nullptr);
    ~TfrmProductMargins() override;

    // Reloads the families grid from the find, order and class choices.
    void LoadFamilies();
    // Ticks or unticks the family of a grid row.
    void ToggleRow(int row);
    const QStringList &Picked() const { return picked_; }
    // The sums per salesperson and family (byFamily) or per salesperson.
    std::vector<TMarginSums> Sums(bool byFamily) const;
    void bbnOKClick();
    void bbnGraphClick();

    QWidget *pnlData, *pnlGraph;
    QTableWidget *dbgData;
    QLineEdit *edFind;
    QPushButton *bbnFind;
    reportcontrols::TKvoRptRadioGroup *rgFindBy, *rgOrderBy, *rptDocType, *rptPostedStatus;
    QCheckBox *ckbDesc;
    reportcontrols::TKvoRptAllCmb *rptItemClass;
    reportcontrols::TKvoRptCheckGroup *rptOptions;
    reportcontrols::TKvoRptDateRng *DateRng;
    reportcontrols::TKvoRptNVC *rptnvcItemsPick;
    QPushButton *bbnOK, *bbnCancel, *bbnGraph, *bbnHelp, *bbnPick, *bbnPrint;
    charts::TChartWidget *Chart;
    charts::TChartOptionsPanel *chartOptions;

private:
    void setButtons();
    bool useDates() const;
    QStringList picked_;
    std::unique_ptr<analysis::TDateRange> dates_;
};

class TProductMarginsReport : public TKvoReport {
public:
    explicit TProductMarginsReport(TfrmProductMargins &form);
    ~TProductMarginsReport() override;
    bool ShowCost = false;

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmProductMargins &form_;
};

void ShowProductMargins();

} // namespace zarn::oe
