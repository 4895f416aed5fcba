#pragma once
// "Request RMA": received goods of one purchase order sent back to its
// supplier. TReturnsRules holds the form's lines without a window; the
// dialog TfrmReturns shows them and runs OK.
//
// Contract:
// - The lines: a stock order (type empty) offers each received roll of a
//   product line at the smaller of what came in and what is on hand now
//   (an empty quantity when the roll's stock row is gone), and each cost
//   layer of a stock-item line; a customer ("P") or multi ("M") order offers
//   each line whose order line already carries the roll. Any other type
//   offers nothing. Quantities are in order units.
// - Ticking counts the line; unticking clears its return quantity. A ticked
//   line is refused on posting without a return quantity (6009 with
//   "\rReturn Quantity."); a negative one is refused (6503), one above the
//   line's quantity too (6016). New and deleted lines are refused silently.
// - The unit change of a stock-item line of a stock order: cost and the
//   quantities move to the chosen factor; a factor of 0 counts as 1.
// - The run: every number (RMA, invoice, credit, batch, cut) is taken first,
//   on the program connection, and nothing is asked after that; then one
//   statement list runs as one unit of work on a connection of its own
//   (user "Program"). A failing statement leaves nothing written and raises
//   "SQL Failed" with the database's reason; the lines stay as they were.
//   Every item, order and document value reaches SQL bound.
// - A credit gets one commission row; its cost follows the credit's Comm_BC.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace zarn {
class TdmSys;
}

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

using db::Money;

// Registers "ExecuteReturnsForOrder" (the purchase-order editor's "Request
// RMA") and "ShowStockWastage" (the main window's "Stock Wastage").
void InstallStockReturns();
// "Request RMA" for purchase order `number`, shown modally.
void ExecuteReturnsForOrder(const QString &number);

// What the dispatch dialog answered.
struct TReturnDispatch {
    QDate RequiredDate, DispatchDate;
    bool Exact = false;
    int MethodID = 0, ShipMode = 0, WarehouseID = 0;
};

// The numbers a run made.
struct TReturnResult {
    QString RMA, Batch;
    QStringList Invoices, Credits;
    // The confirmation shown after the commit.
    QString Confirmation;
};

class TReturnsRules {
public:
    // The order's lines; 6006 (naming text 9) when there is no such order.
    TReturnsRules(TdmSys &sys, const QString &poNumber, const QString &userName);
    ~TReturnsRules();

    db::Table &Lines() { return *lines_; }
    const QString &PONumber() const { return poNumber_; }
    // The order's kind: "P", "M" or empty; another letter for other kinds.
    const QString &Kind() const { return kind_; }
    const QString &Vendor() const { return vendor_; }
    int TickCount() const { return ticks_; }

    // The current line's tick turned over (a double-click on Tick).
    void ToggleTick();
    // A stock-item line of a stock order.
    bool CanChangeUofM();
    // The current line moved to order factor `factorId` (6006 naming 208
    // when it is gone).
    void ChangeUofM(int factorId);

    // The RMA number checked free: a typed one right-justified, else the
    // next of the counter; empty when the typed one is taken (6004 shown).
    QString TakeRMANumber(const QString &typed);
    // Takes the run's other numbers and builds its statements, then runs them
    // as one unit of work. The batch posting and the confirmation's answer
    // are the caller's.
    TReturnResult Run(const TReturnDispatch &dispatch, const QString &rma);

    // The statement list as it goes to the database, before it runs.
    std::function<void(sqlstatements::TSQLLines &)> onListBuilt;

private:
    struct TItemRow;
    struct TWritable {
        explicit TWritable(TReturnsRules &r) : r_(r) { r_.setWritable(true); }
        ~TWritable() { r_.setWritable(false); }
        TReturnsRules &r_;
    };
    void setWritable(bool on);
    void declareLines();
    void fillStockOrder();
    void fillCustomerOrder();
    void addLine(const std::function<void(db::Table &)> &fill);
    TItemRow itemRow(const QString &item) const;
    double taxRate(const QString &code) const;

    TdmSys &sys_;
    QString poNumber_, userName_, kind_, vendor_, custID_, orderNumber_, orderType_;
    QString tableName_;
    std::unique_ptr<db::Table> lines_;
    int ticks_ = 0;
    bool filling_ = false;
};

class TfrmReturns : public QDialog {
    Q_OBJECT
public:
    TfrmReturns(const QString &poNumber, QWidget *parent = nullptr);
    ~TfrmReturns() override;

    TReturnsRules &Rules() { return *rules_; }
    // OK: the return made, posted, confirmed; the form closes with OK.
    void actOKExecute();
    void actChangeUofM();
    void RefreshCommands();

    ui::DBGrid *dbgLines = nullptr;
    QLabel *lblNumber = nullptr, *lblVendor = nullptr, *lblPhone = nullptr, *lblFax = nullptr, *lblRoll = nullptr,
           *lblDyeBatch = nullptr, *lblFactor = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr, *bbnChangeUofM = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrent();
    void toggleTick();
    std::unique_ptr<TReturnsRules> rules_;
};

} // namespace zarn::ip
