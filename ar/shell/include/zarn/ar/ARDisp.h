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

#include <QDialog>
#include <QString>

#include "zarn/db/Money.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zarn::ar {

// A ledger amount as the enquiry shows it, `format` the price display format.
QString ARAmountText(const QString &type, db::Money amount, const QString &format);

class TfrmAccountDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountDetail(const QString &customerId = QString(), QWidget *parent = nullptr);

    void SelectCustomer();
    // The ledger row shown at `row` becomes current.
    void SetCurrentRow(int row);
    QString ShownCompany() const;
    QTableWidget *Transactions() const { return dbgDetail; }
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
    struct LedgerRow {
        QString id, invNo, type, oedt;
    };
    std::vector<LedgerRow> rows_;
    QTabWidget *tnDetail;
    QLineEdit *edID;
    QLabel *lblCompany, *lblAddress;
    QTableWidget *dbgDetail;
    QLabel *lblBalance, *lblFuture, *lblCredit, *lblWIP, *lblOverall;
    QLabel *lblSalesman, *lblPONumber, *lblSubTotal, *lblGST, *lblOrderTotal;
    QTableWidget *dbgOEDet;
    QPushButton *bbnPick;
};

// Opens the enquiry modally for `customerId` (empty: the user chooses).
void ShowAccountDetail(const QString &customerId = QString());

} // namespace zarn::ar
