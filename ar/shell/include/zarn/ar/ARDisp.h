#pragma once
// The "Account Detail" enquiry: one customer's receivables ledger rows,
// its aged balances (CustBal) for the customer of the current row and, for
// an invoice, the order document behind it. Read-only.
//
// Contract: without a preset customer the window starts on the first
// customer by ID and the user may type or pick another; an ID not in Cust
// shows "All Customers" and every customer's rows. Credits (CR, PA, UN, PP)
// show in parentheses, other negatives in parentheses, zero blank. Only an
// invoice whose order document exists opens the "&Detail" page (10001 for
// another row type, 6006 (7) for a missing document). Values are bound.
// The transactions grid reads the ledger in pages as it is scrolled, so
// "All Customers" costs a count and the rows on screen. The order lines show
// each item's type picture and, with several locations, the location.

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "zarn/db/Money.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zarn::db {
class Query;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::ar {

// A ledger amount as the enquiry shows it, `format` the price display format.
QString ARAmountText(const QString &type, db::Money amount, const QString &format);

class TfrmAccountDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountDetail(const QString &customerId = QString(), QWidget *parent = nullptr);
    ~TfrmAccountDetail() override;

    void SelectCustomer();
    // The ledger row shown at `row` becomes current.
    void SetCurrentRow(int row);
    QString ShownCompany() const;
    ui::DBGrid *Transactions() const { return dbgDetail; }
    QTableWidget *OrderLines() const { return dbgOEDet; }
    // The picture index drawn in an order line's type column (-1: none).
    int LinePicture(int row) const;
    QString BalanceText(const char *field) const;
    QTabWidget *Pages() const { return tnDetail; }
    QLineEdit *IDEdit() const { return edID; }

private:
    void loadLedger(const QString &id);
    void showBalance();
    bool showOrder();
    void bbnPickClick();

    QString fixedId_;
    QString format_;
    bool multiLoc_ = false;
    std::unique_ptr<db::Query> qryAR_;
    std::vector<int> linePictures_;
    QTabWidget *tnDetail;
    QLineEdit *edID;
    QLabel *lblCompany, *lblAddress;
    ui::DBGrid *dbgDetail;
    QLabel *lblBalance, *lblFuture, *lblCredit, *lblWIP, *lblOverall;
    QLabel *lblSalesman, *lblPONumber, *lblSubTotal, *lblGST, *lblOrderTotal;
    QTableWidget *dbgOEDet;
    QPushButton *bbnPick;
};

// Opens the enquiry modally for `customerId` (empty: the user chooses).
void ShowAccountDetail(const QString &customerId = QString());

} // namespace zarn::ar
