#pragma once
// "Generate Multiple Stock Purchase Orders": the buyer types a list of stock
// items, each with quantity, cost, tax code and vendor (the item's by
// default), and raises one stock order per vendor for the whole list. A
// child window of the main window, one at a time.
//
// Contract:
// - Item entry is the editor's (EnterPOItem: checks, unit, factor, cost),
//   without the order's vendor; the line takes the item's description (cut
//   to 32), purchase tax code and vendor. A quantity change moves a
//   factor-costed line into the band it falls in; Pick Order Factor keeps
//   the base quantity (to Sys.QTYDEC decimals).
// - Quantity and cost: empty clears, no number 6087, rounded to two
//   decimals, not above 0 6013. Tax code: a GSTRATES row or 6006 naming 219.
//   A line is saved only with item, quantity, cost and tax code (6009).
// - Make asks, then the dispatch settings (Cancel: nothing), then each
//   vendor's extras and order number, all before one unit of work that
//   writes every order (vendors in order of first appearance) or none
//   ("Unable to make Purchase Orders", the lines kept). After the commit the
//   lines go, the orders are listed and may be printed; a printing failure
//   is shown as itself, the orders stay written.
// - Closing with lines left asks; No keeps the window open.

#include "zarn/db/Table.h"
#include "zarn/ip/EditPORules.h"
#include "zarn/ip/POBulk.h"

#include <QObject>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

class TMultiStockRules : public QObject {
    Q_OBJECT
public:
    TMultiStockRules(TdmSys &sys, const QString &userName, QObject *parent = nullptr);
    ~TMultiStockRules() override;

    TdmSys &Sys() const { return sys_; }
    TEditPOAsk &ItemAsk() { return itemAsk_; }
    TPOBulkAsk &Ask() { return ask_; }
    db::Table &Details() { return *tblDetails_; }

    // A quantity or cost as typed (NumberSetText).
    void NumberSetText(db::Field &f, const QString &text);
    void ChangeVendor(const QString &vendor);
    void PickOrderFactor();
    void PickCostLevel();
    bool CanPickOrderFactor() const;
    bool CanPickCostLevel() const;

    // Writes the orders; their numbers, empty when the user stopped first.
    QStringList Make();
    // Test seam: called with the finished statements just before they run.
    std::function<void(sqlstatements::TSQLLines &)> beforeExecute;

private:
    void attach();
    void costChanged(db::DataSet &line, bool qtyChanged);

    TdmSys &sys_;
    QString userName_;
    QString tableName_;
    std::unique_ptr<db::Table> tblDetails_;
    TEditPOAsk itemAsk_;
    TPOBulkAsk ask_;
    bool inCost_ = false;
};

class TfrmMultiStockOrder : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMultiStockOrder(QWidget *parent = nullptr);
    ~TfrmMultiStockOrder() override;

    TMultiStockRules &Rules() { return *rules_; }
    // The print of one order after Make (PrintPurchaseOrders), replaceable by
    // tests; true when it went out.
    std::function<bool(const QString &vendor, const QString &number)> printOrder;

    void actMakeExecute();
    void actAddExecute();
    void actDeleteExecute();
    void actPickExecute();
    void actChangeVendExecute();
    void RefreshCommands();

    ui::DBGrid *dbgDetails = nullptr;
    QLabel *lblFactor = nullptr, *lblVendor = nullptr;
    QAction *actOK = nullptr, *actMake = nullptr, *actPick = nullptr, *actAdd = nullptr, *actDelete = nullptr,
            *actCancel = nullptr, *actChangeVend = nullptr, *actPickOrderFactor = nullptr, *actPickCost = nullptr;
    QMenu *pmDetails = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showCurrent();
    std::unique_ptr<TMultiStockRules> rules_;
};

// The command: the window shown in the main window (or brought forward).
void ShowMultiStockOrder();

} // namespace zarn::ip
