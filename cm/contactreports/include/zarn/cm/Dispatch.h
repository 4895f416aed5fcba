#pragma once
// "Dispatch Ordered Items": the lines of received and posted purchase orders
// bought for customers' documents that wait to be handed over. The user
// ticks the rows handed over and marks them dispatched, or prints the
// "Dispatch Report" of the listed or ticked rows. An order of kind "P" serves
// one customer document through its header; one of kind "M" ties each line
// to a document of its own, so a row stands for its order, its item and its
// customer document, and dispatching it marks only those lines.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Connection.h"

#include <QDate>
#include <QSet>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
}

namespace zarn::cm {

struct TDispatchRow {
    QDate date;
    QString invNo, invType; // the customer document
    QString item;
    QString poNo, poKind;   // the purchase order and its kind ("P", "M")
    QString desc, company;
};

// Marks dispatched the lines `row` stands for that still wait on a
// received, posted order: its order's lines of its item, of an "M" order
// only those of its customer document. Answers how many it marked.
int MarkDispatched(db::Connection &con, const TDispatchRow &row);

class TfrmDispatch : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmDispatch(const db::ConnectionPtr &con, QWidget *parent = nullptr);

    // Rebuilds the list by the find and the order; the ticks are cleared.
    void OpenDispatchList();
    const std::vector<TDispatchRow> &Rows() const { return rows_; }
    bool Ticked(int row) const { return ticks_.contains(row); }
    int TickCount() const { return int(ticks_.size()); }
    // Ticks or unticks the current row.
    void ToggleCurrent();
    // Marks the ticked rows' lines dispatched in one unit of work, then
    // lists again.
    void DispatchClick();
    // Asks whether to print every listed row (Yes) or the ticked ones, and
    // prints the report.
    void ReportClick();
    // The rows a report prints: every listed one, or the ticked ones.
    std::vector<TDispatchRow> ReportRows(bool all) const;

    QTableWidget *dbgItems;
    QLineEdit *edFind;
    QPushButton *bbnFind, *bbnOK, *bbnDis, *bbnReport;
    reportcontrols::TKvoRptRadioGroup *rgFind, *rgOrder;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    void ticksChanged();

    db::ConnectionPtr con_;
    std::vector<TDispatchRow> rows_;
    QSet<int> ticks_;
};

class TDispatchRpt : public TKvoReport {
public:
    TDispatchRpt(TfrmDispatch &form, std::vector<TDispatchRow> rows);

protected:
    bool MakeReport() override;
    void Header() override;

private:
    std::vector<TDispatchRow> rows_;
};

void ShowDispatchOrderedItems();

} // namespace zarn::cm
