#pragma once
// The two place reports of the Contact Management program: order documents
// totalled per customer's place and salesperson, "Sales by Suburb" by the
// customer's suburb (CUST.CITY) and "Sales by Area" by the customer's area
// (CUST.ZIP). Each line shows its share of its group, each group its share
// of its entity (when every entity is reported) or of the whole. One dialog
// and one report serve both; what differs is a row of TPlaceReportKind. The
// dialog also turns, one way, into a pie of the places.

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
class TKvoRptCheckGroup;
class TKvoRptAllCmb;
class TKvoADSRptAllListBox;
}

namespace zarn::cm {

class TContactRptDates;

struct TPlaceReportKind {
    const char *formName;
    const char *caption;     // window caption and chart title
    const char *title;       // report title
    const char *column;      // CITY or ZIP of CUST
    const char *listName;    // rptSuburb / rptArea
    const char *pickTable;   // SUBURB / AREA
    const char *pickKey;     // SUBURB / ZIP
    int captionText, allText, fieldText;
    const char *groupHeading; // "Suburb : " / "Area : "
    const char *firstHeading; // column 1
    bool trimTypeInGraph;
};
extern const TPlaceReportKind kSalesBySuburb;
extern const TPlaceReportKind kSalesByArea;

// One row of the report query: documents of one salesperson and place (and
// entity).
struct TPlaceRow {
    QString salesman, place, entity;
    db::Money sales;
    qint64 qty = 0;
};

// A text shown for a place or salesperson: "(Unknown)" when blank.
QString PlaceText(const QString &value);

class TfrmPlaceSales : public TKvoRptForm {
    Q_OBJECT
public:
    TfrmPlaceSales(const TPlaceReportKind &kind, const db::ConnectionPtr &con, QWidget *parent = nullptr);
    ~TfrmPlaceSales() override;

    const TPlaceReportKind &Kind() const { return kind_; }
    TContactRptDates &Dates() const { return *dates_; }
    // Every entity, each on pages of its own: MULTIACCT with "All" ticked.
    bool EntityBreakdown() const;
    bool OrderByPlace() const;
    // The report's rows, in its order.
    std::vector<TPlaceRow> ReportRows() const;
    // The description of an entity; "(Unknown)" when it has no ENTITY row.
    QString EntityText(const QString &key) const;

    void OKClick();
    // The chart of the places; nothing to chart says 6002 and stays.
    void GraphClick();
    bool GraphShown() const { return graphShown_; }

    reportcontrols::TKvoRptDateRng *rptDates;
    reportcontrols::TKvoRptRadioGroup *rptDateType, *rptDocType, *rptPosted, *rptOrder;
    reportcontrols::TKvoRptCheckGroup *rptOps;
    reportcontrols::TKvoRptAllCmb *rptEntity;
    reportcontrols::TKvoADSRptAllListBox *rptSalesPerson, *rptPlace;
    QWidget *pnlParams, *pnlGraph;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnGraph, *bbnHelp, *bbnGraphOK, *bbnPrint;
    QGroupBox *gbGraph;
    charts::TChartWidget *dbcSalesGraph;
    charts::TChartOptionsPanel *rgOptions;

private:
    // The statement's lines and values; the graph's has no entity column,
    // groups by the place only and has no order.
    QStringList statement(bool graph, db::Params &params) const;
    void docTypeClicked();
    void postedClicked();
    void setOK();

    const TPlaceReportKind &kind_;
    db::ConnectionPtr con_;
    std::unique_ptr<TContactRptDates> dates_;
    bool multiAcct_;
    bool graphShown_ = false;
};

class TPlaceSalesRpt : public TKvoReport {
public:
    TPlaceSalesRpt(const TPlaceReportKind &kind, const db::ConnectionPtr &con, QWidget *parent = nullptr);
    TfrmPlaceSales &Dialog() const { return *form_; }

protected:
    bool MakeReport() override;
    void Header() override;

private:
    const TPlaceReportKind &kind_;
    TfrmPlaceSales *form_;
};

void ShowSalesBySuburb();
void ShowSalesByArea();

} // namespace zarn::cm
