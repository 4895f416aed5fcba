#pragma once
// The quote conversion rate: per salesperson, how many quotes raised in a
// date range became orders or invoices, beside the sales documents of the
// range that came from no quote of the range, as a rate and a sales total;
// printed ("Quote Conversion Rates") or charted, from one dialog that stays
// open for further runs. A document's source and a quote's conversions are
// found by key in the lineage of current and archived documents, read once
// per run.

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
class TKvoRptRadioGroup;
class TKvoRptAllCmb;
}

namespace zarn::cm {

class TContactRptDates;

struct TConversionSummary {
    QString name;
    int raised = 0, converted = 0, scratch = 0, previous = 0;
    db::Money raisedAmount, convertedAmount, scratchAmount, previousAmount;
    // (S + P + K) / (S + P + R) x 100 to four decimals; 0 when either sum is 0.
    db::Money Rate() const;
    // Converted, from-scratch and previous-periods amounts; 0 with a rate of 0.
    db::Money Total() const;
    void Add(const TConversionSummary &other);
};

// The summaries of one entity (all documents without MULTIACCT).
struct TConversionEntity {
    QString key;
    QString caption; // "Entity : " + description, or "Entity : (Unknown)"
    std::vector<TConversionSummary> summaries;
};

class TfrmQuoteConversion : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmQuoteConversion(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    ~TfrmQuoteConversion() override;

    TContactRptDates &Dates() const { return *dates_; }
    bool MultiAcct() const { return multiAcct_; }
    // One pass over the documents of the range; with MULTIACCT one entry per
    // ENTITY row in key order, and last one for documents whose entity has
    // none. Each entity's summaries sorted by name in capitals.
    std::vector<TConversionEntity> Gather() const;
    // The summaries of every entity merged by exact name, sorted.
    static std::vector<TConversionSummary> Merged(const std::vector<TConversionEntity> &entities);

    // "Report" runs the print dialog and stays; "Graph" turns to the chart
    // (6002 when it has no bar); on the chart OK closes with OK.
    void OKClick();
    bool GraphShown() const { return graphShown_; }
    void FillChart(const std::vector<TConversionSummary> &merged);

    reportcontrols::TKvoRptDateRng *rptDates;
    reportcontrols::TKvoRptRadioGroup *rgOutput;
    reportcontrols::TKvoRptAllCmb *rptEntity;
    QWidget *pnlParams, *pnlGraph;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnPrint, *bbnHelp;
    QGroupBox *gbGraph;
    charts::TChartWidget *dbcGraph;
    charts::TChartOptionsPanel *rgOptions;

private:
    db::ConnectionPtr con_;
    std::unique_ptr<TContactRptDates> dates_;
    bool multiAcct_;
    bool graphShown_ = false;
};

// The report of one run; the dialog is borrowed.
class TQuoteConversionRpt : public TKvoReport {
public:
    explicit TQuoteConversionRpt(TfrmQuoteConversion &form);

protected:
    bool MakeReport() override;
    void Header() override;

private:
    TfrmQuoteConversion &form_;
};

void ShowQuoteConversionRate();

} // namespace zarn::cm
