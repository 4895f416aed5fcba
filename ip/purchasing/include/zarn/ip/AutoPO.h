#pragma once
// "Auto Generate Purchase Orders": stock orders for every stocked item (kinds
// 0 and 5) whose available quantity has fallen below its minimum, one order
// per vendor, one line per item, each ordering enough to reach the item's
// maximum.
//
// Contract:
// - Available = on hand + on order - reserved, where for a product held as
//   rolls on hand is the sum of its rolls' ONHAND and reserved minus its own
//   ONHAND, and for a stock item on hand is its own ONHAND and reserved the
//   QtyShip of its lines on open (neither posted nor completed) invoices and
//   on every order. An item is listed (and ticked) when available < Min;
//   Min must be above 0; discontinued items and items without a vendor are
//   left out. Rolls and reservations are summed in grouped queries.
// - Each line orders (Max - available) / f at f x the item's cost, f the
//   item's factor or 1 when it is 0 (quantity to Sys.QTYDEC decimals).
// - MakeAutoPOs asks the dispatch settings once (Cancel: nothing written),
//   then each vendor's extras and order number, and writes every order in
//   one unit of work: all or none.

#include "zarn/ip/POBulk.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace zarn::ip {

struct TAutoCandidate {
    QString vendor, item, desc, taxable, uofm;
    int type = 0;
    double min = 0, max = 0, onhand = 0, onOrder = 0, reserved = 0, toAdd = 0, factor = 0;
    Money cost, buffCost;
    bool ticked = true;
};

// The items below their minimum, ordered by vendor then item; `classes`
// empty for every class.
QList<TAutoCandidate> AutoPOCandidates(db::Connection &con, const QStringList &classes = {});

// The orders for the ticked candidates (consecutive rows of one vendor make
// one order); their numbers, empty when the dispatch dialog was cancelled.
// Raises "Unable to make Purchase Orders" with the cause when writing failed.
QStringList MakeAutoPOs(TdmSys &sys, const QList<TAutoCandidate> &rows, const TPOBulkAsk &ask, const QString &userName);

class TfrmAutoGenerate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoGenerate(QWidget *parent = nullptr);

    TPOBulkAsk &Ask() { return ask_; }
    int Step() const { return step_; }
    int TickCount() const { return ticks_; }
    const QList<TAutoCandidate> &Rows() const { return rows_; }
    QStringList Made() const { return made_; }

    void bbnOKClick();
    // Double click: the row's tick turned over.
    void ToggleRow(int row);
    void mniAllClick(bool all);

    QGroupBox *gbClasses = nullptr, *gbItems = nullptr;
    QCheckBox *ckbAll = nullptr;
    QListWidget *rptItemClass = nullptr;
    QTableWidget *dbgList = nullptr;
    QLabel *lblVendor = nullptr, *lblCompany = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr, *bbnPick = nullptr;
    QMenu *pmList = nullptr;

private:
    void fillList();
    void showRow(int row);
    void currentChanged();
    void updateOK();

    TPOBulkAsk ask_;
    int step_ = 1;
    int ticks_ = 0;
    bool filling_ = false;
    QList<TAutoCandidate> rows_;
    QStringList made_;
};

// Asks 14001 first; on Yes shows the window.
void AutoGeneratePOs();

} // namespace zarn::ip
