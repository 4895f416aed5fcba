#pragma once
// The top sellers report of the Order Entry program: product families with
// their colours ranked by invoiced value or quantity, or customers by their
// posted invoice totals, over a date range; and the first ten of a ranking
// as a pie chart.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <vector>

class QPushButton;

namespace zarn::charts {
class TChartWidget;
class TChartOptionsPanel;
} // namespace zarn::charts
namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
class TKvoRptCheckGroup;
class TKvoADSRptAllListBox;
class TKvoRptDateRng;
} // namespace zarn::reportcontrols
namespace zarn::oe::analysis {
class TDateRange;
}

namespace zarn::oe {

// A family or a colour within it: its sums over the invoice lines.
struct TSellerTotals {
    QString Name;
    db::Money Value;
    double Quantity = 0;
    QDate Last;
    std::vector<TSellerTotals> Colours;
};

struct TTopCustomer {
    QString Id, Company;
    QDate Last;
    db::Money Spend;
};

class TfrmTopSellersGraph : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTopSellersGraph(QWidget *parent = nullptr);
    void SetTitle(const QString &text);
    void AddSlice(const QString &label, const QColor &colour, double value);
    charts::TChartWidget *cbchTopSellers;
    charts::TChartOptionsPanel *rgMarkType;
    QPushButton *bbnOK, *bbnHelp;
};

class TfrmTopSellers : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmTopSellers(QWidget *parent = nullptr);
    ~TfrmTopSellers() override;

    bool Customers() const;
    bool ByQuantity() const;
    bool SortByAmount() const;
    bool Descending() const;
    QDate Start() const;
    QDate End() const;
    void SetDates(const QDate &start, const QDate &end);

    void rgReportTypeClick();
    void rgSortbyClick();
    void DataOK();
    // The checks of OK and Show Graph: 6042 for a missing date, 6007 for an
    // end before the start.
    void CheckDates() const;
    void bbnOKClick();

    // The families of the range, sorted as chosen, colours too.
    std::vector<TSellerTotals> Families() const;
    // The customers of the range's posted invoices, one per customer.
    std::vector<TTopCustomer> TopCustomers() const;
    // The chart of the first ten; 6002 when there is nothing to chart.
    std::unique_ptr<TfrmTopSellersGraph> MakeGraph() const;
    void bbnShowGraphClick();

    reportcontrols::TKvoRptRadioGroup *rgReportType, *rgSortby, *rgAscDesc;
    reportcontrols::TKvoRptDateRng *rptDateRange;
    reportcontrols::TKvoADSRptAllListBox *rptAllLbClass;
    reportcontrols::TKvoRptCheckGroup *chbgrOptions;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnPick, *bbnShowGraph;

private:
    std::unique_ptr<analysis::TDateRange> dates_;
};

class TTopSellersReport : public TKvoReport {
public:
    TTopSellersReport();
    TfrmTopSellers *Dialog() const { return dialog_; }
    // The width of the chosen layout: 88 for products, 59 for customers.
    void SetWidthForType();

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmTopSellers *dialog_ = nullptr;
};

void ShowTopSellersReport();

} // namespace zarn::oe
