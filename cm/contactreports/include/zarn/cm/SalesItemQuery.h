#pragma once
// The "Sales Item Query": items not discontinued, found by a text anywhere
// in their description, by class and kind, with stock on hand (per stock
// location on multi-location systems), on order, roll and batch, vendor,
// level prices and, for users who may see them, costs; OK prints the list
// in one of four layouts. Find stays off while a bound is no number or the
// lower bound lies above the upper one.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
class TKvoRptCheckGroup;
class TKvoRptAllCmb;
}

namespace zarn::cm {

struct TSalesItemRow {
    QString item, desc, loc, rollNo, dyeBatch, bin, vendor, company, parentItem;
    int type = 0;
    double onHand = 0, onOrder = 0;
    db::Money cost, buffCost;
    db::Money prices[5], costs[5], buffCosts[5];
    // What the labels under the grid show: the parent's for a type-1 item.
    QString shownDesc;
    double shownOnOrder = 0;
    bool hasShownOnOrder = true;
};

class TfrmSPItemQry : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmSPItemQry(const db::ConnectionPtr &con, QWidget *parent = nullptr);

    bool MultiLoc() const { return multiLoc_; }
    bool ShowCosts() const;
    bool BufferedCosts() const;
    // Why Find is off, as a message number; 0 when it may run.
    int FindRefusal() const;
    void FindClick();
    const std::vector<TSalesItemRow> &Rows() const { return rows_; }
    // The cost shown for a row by "Which Costs", and its value (none for
    // types 0 and 5).
    db::Money ShownCost(const TSalesItemRow &row) const;
    bool HasValue(const TSalesItemRow &row) const { return row.type == 1 || row.type == 8; }
    QString PricesText(const TSalesItemRow &row) const;
    // The cost layers of an item: quantity and cost.
    std::vector<std::pair<double, db::Money>> CostLayers(const QString &item) const;

    QLineEdit *edLike, *edGT, *edLT;
    reportcontrols::TKvoRptRadioGroup *rgItemType, *rgAnd, *rptCosts;
    reportcontrols::TKvoRptAllCmb *rptClasses;
    reportcontrols::TKvoRptCheckGroup *rptPrintOptions;
    QWidget *gbOnHand;
    QTableWidget *dbgItems;
    QLabel *lblCompany, *lblOnOrder, *lblDesc, *lblPrices;
    QPushButton *bbnOK, *bbnFind, *bbnCancel, *bbnHelp;

private:
    void changed();
    void showCurrent();
    void fillGrid();

    db::ConnectionPtr con_;
    bool multiLoc_;
    bool costRight_;
    std::vector<TSalesItemRow> rows_;
    bool open_ = false;
};

class TSalesItemQueryReport : public TKvoReport {
public:
    TSalesItemQueryReport(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    TfrmSPItemQry &Dialog() const { return *form_; }
    // Layout 0 to 3 by locations and costs; sets the width.
    void ChooseLayout();
    int Layout() const { return layout_; }
    // Shows the dialog; on OK chooses the layout and prints.
    void Run();

protected:
    bool MakeReport() override;
    void Header() override;

private:
    TWidths widths() const;
    TAligns aligns() const;
    QStringList fit(const QStringList &all) const;

    TfrmSPItemQry *form_;
    int layout_ = 0;
};

void ShowSalesItemQuery();

} // namespace zarn::cm
