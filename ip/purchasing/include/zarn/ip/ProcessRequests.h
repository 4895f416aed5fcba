#pragma once
// "Process Requests": the open stock requests (document lines with POStatus
// "Q") with customer, vendor, item and required date. The buyer ticks
// requests and raises multi orders for them (MakePOs.h), withdraws them
// (Clear), or gives one request a roll already held (Assign Stock). A child
// window of the main window, one at a time.
//
// Contract:
// - A request's key is "number;type;line". Ticks are kept by key: they
//   survive re-querying, find and re-ordering and leave only by None, Clear,
//   a successful Order or Assign Stock of the ticked row. "Selected :"
//   counts every tick, also of rows the find hides.
// - Find by required date with a text that is no date: 6023, list unchanged.
//   Find texts and the class enter the query bound.
// - Clear withdraws the ticked requests in one unit of work, each only while
//   it is still a request.
// - Assign Stock (only for kind 0 products): the roll and location picked,
//   6006 (160, 516) or 6349 when gone, 6345 when the roll holds less than
//   the request, checked before anything is written; then the stock moves,
//   the line takes the roll and the document's totals are recomputed in one
//   unit of work whose stock updates hold only while the roll still has the
//   quantity; a change meanwhile gives "Unable to Allocate Stock", nothing
//   changed.

#include "zarn/ip/MakePOs.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace zarn::ip {

QString RequestKey(const QString &number, const QString &type, int recordNo);

// The request list's query choices.
struct TRequestFilter {
    enum FindBy { fbCustomer = 0, fbVendor = 1, fbRequired = 2 };
    enum OrderBy { obCustomer = 0, obVendor = 1, obRequired = 2, obRequiredVendor = 3 };
    int findBy = fbVendor;
    QString find;
    QString classCode; // empty for "(Any)"
    int orderBy = obRequiredVendor;
    bool descending = false;
};
// The statement and its values; raises 6023 for a date find that is no
// date. `filtered` false leaves out find and class.
QString RequestSQL(const TRequestFilter &f, db::Params &params, bool filtered = true);

// One row of the list.
struct TRequestRow {
    QString item, desc, vendor, vendCompany, number, type, jobNo, customer, custCompany, uofmSales, uofmOrders, classCode;
    QDate poDate;
    double qtyShip = 0, factor = 0;
    int recordNo = 0, itemType = -1;
    Money cost;
    QString Key() const { return RequestKey(number, type, recordNo); }
};
QList<TRequestRow> LoadRequests(db::Connection &con, const TRequestFilter &f);

// Withdraws the requests (POStatus NULL), all or none; a line that is no
// longer a request (ordered meanwhile) is left as it is.
void ClearRequests(db::Connection &con, const QStringList &keys);

// Gives the request the roll `piece` (at `location` with multi-location
// stock). `beforeUnit`, when given, runs after the checks and before the unit
// of work (tests use it to change the roll meanwhile).
void AssignStockToRequest(TdmSys &sys, const TRequestRow &request, const QString &piece, int location,
                          const std::function<void()> &beforeUnit = {});

class TfrmProcessRequests : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProcessRequests(QWidget *parent = nullptr);

    TPOBulkAsk &Ask() { return ask_; }
    // The roll pick (PickStockItemToAssign), replaceable by tests.
    std::function<bool(const QString &item, QString &piece, int &location)> pickPiece;
    std::function<void()> beforeAssignUnit;
    // Test seam: handed to the multi-order maker (TdmMakePOs::beforeExecute).
    std::function<void(sqlstatements::TSQLLines &)> beforeOrderExecute;

    const QStringList &Ticked() const { return ticked_; }
    const QList<TRequestRow> &Rows() const { return rows_; }
    // Reloads the list; false (6023 shown) when the find text is no date.
    bool LoadRequests();
    void ToggleCurrent();
    void actAllExecute();
    void actNoneExecute();
    void actClearExecute();
    void actOrderExecute();
    void actAssignStockExecute();
    void RefreshCommands();

    QComboBox *cmbClass = nullptr;
    QButtonGroup *rgFindBy = nullptr, *rgOrder = nullptr;
    QCheckBox *ckbDescending = nullptr;
    QLineEdit *edFind = nullptr;
    QTableWidget *dbgRequests = nullptr;
    QLabel *lblVendor = nullptr, *lblCustomer = nullptr, *lblJob = nullptr, *lblDoc = nullptr, *lblUnitOrder = nullptr,
           *lblUnitSales = nullptr, *lblCostUnit = nullptr, *lblCost = nullptr, *lblFactor = nullptr,
           *lblSelected = nullptr;
    QAction *actOK = nullptr, *actOrder = nullptr, *actClear = nullptr, *actFind = nullptr, *actAll = nullptr,
            *actNone = nullptr, *actAssignStock = nullptr;
    QPushButton *bbnOK = nullptr, *bbnOrder = nullptr, *bbnClear = nullptr, *bbnFind = nullptr,
                *bbnAssignStock = nullptr, *bbnHelp = nullptr;
    QMenu *pmRequests = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    void showInfo();
    const TRequestRow *current() const;
    TRequestFilter filter() const;

    TPOBulkAsk ask_;
    QList<TRequestRow> rows_;
    QStringList ticked_;
};

// The command: the window shown in the main window (or brought forward).
void ShowProcessRequests();

} // namespace zarn::ip
