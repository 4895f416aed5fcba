#pragma once
// The two lead reports of the Contact Management program: how many leads of
// a date range came from each source code ("Lead Source Report") or each
// lead type ("Lead Breakdown Report"), with what the customers behind them
// bought, and cost and margin for users who may see costs. One dialog and
// one report serve both; what differs is a row of TLeadReportKind. The
// dialog also turns, one way, into a pie or bar chart of the lead counts.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <memory>
#include <vector>

class QGroupBox;
class QPushButton;
class QWidget;

namespace zarn::charts {
class TChartWidget;
class TChartOptionsPanel;
}
namespace zarn::reportcontrols {
class TKvoRptDateRng;
}

namespace zarn::cm {

class TContactRptDates;

struct TLeadReportKind {
    const char *formName;
    const char *title;      // report title and window caption
    const char *heading;    // column 1
    const char *chartTitle;
    bool byLeadType;        // lead types of LEADSRCE, else source codes
};
extern const TLeadReportKind kLeadSource;
extern const TLeadReportKind kLeadBreakdown;

// One lead group with the sales of its customers; the sums are null
// (hasSales false) when none of them bought anything.
struct TLeadRow {
    QString key;   // source code or lead code
    QString group; // printed text
    qint64 qty = 0;
    bool hasSales = false;
    db::Money total, ex, cost, salesCost;
};

class TfrmLeadRpt : public TKvoRptForm {
    Q_OBJECT
public:
    TfrmLeadRpt(const TLeadReportKind &kind, const db::ConnectionPtr &con, QWidget *parent = nullptr);
    ~TfrmLeadRpt() override;

    const TLeadReportKind &Kind() const { return kind_; }
    TContactRptDates &Dates() const { return *dates_; }
    // The lead groups of the range, each with its customers' sales.
    std::vector<TLeadRow> LeadRows() const;
    // OK: in the graph view Cancel, else the dates checked and OK.
    void OKClick();
    // The dates checked, the chart filled and shown; nothing to chart says
    // 6002 and closes the dialog.
    void GraphClick();
    bool GraphShown() const { return graphShown_; }

    reportcontrols::TKvoRptDateRng *rptDateRng;
    QWidget *pnlParams, *pnlGraph;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnGraph, *bbnPrint;
    QGroupBox *gbGraph;
    charts::TChartWidget *dbcGraph;
    charts::TChartOptionsPanel *rgOptions;

private:
    const TLeadReportKind &kind_;
    db::ConnectionPtr con_;
    std::unique_ptr<TContactRptDates> dates_;
    bool graphShown_ = false;
};

class TLeadRpt : public TKvoReport {
public:
    // Cost columns by the logged-on user's right 3, decided here; cost or
    // sales cost by the main window's "Use True Costs For Margin Reports".
    TLeadRpt(const TLeadReportKind &kind, const db::ConnectionPtr &con, QWidget *parent = nullptr);
    TfrmLeadRpt &Dialog() const { return *form_; }
    bool CostColumns() const { return costs_; }
    bool TrueCosts() const { return trueCosts_; }
    // Tests stand in for the main window's check item.
    void SetTrueCostsForTest(bool on) { trueCosts_ = on; }

protected:
    bool MakeReport() override;
    void Header() override;

private:
    db::Money shownCost(const TLeadRow &row) const { return trueCosts_ ? row.cost : row.salesCost; }
    TWidths widths() const;
    TAligns aligns() const;

    const TLeadReportKind &kind_;
    TfrmLeadRpt *form_;
    bool costs_;
    bool trueCosts_;
};

void ShowLeadSourceReport();
void ShowLeadBreakdownReport();

// Whether the logged-on user may see costs (common right 3), and whether the
// main window asks for true costs in margin reports.
bool ContactUserSeesCosts();
bool ContactUseTrueCosts();

} // namespace zarn::cm
