#pragma once
// The customers' work-in-progress balances recomputed from the documents:
// every customer's `CustBal.WIP` becomes the sum of SUBTOTAL + FEDTAX of its
// unposted invoices, credit notes and orders (an empty POSTED counts as
// unposted); a customer without a balance row gets one. One unit of work:
// a failure leaves every balance as it was.

#include "zarn/db/Connection.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zarn::oe {

// The recompute itself; answers the number of customers updated.
int UpdateCustomerWIP(db::Connection &con);

class TfrmUpdateWIP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUpdateWIP(db::ConnectionPtr con, QWidget *parent = nullptr);

    // Asks 17015 first unless silent, and shows 5045 at the end unless silent.
    void bbnUpdateClick();
    // Shows the dialog, not modal, and updates without asking or telling.
    void RunSilent();

    QPushButton *bbnOK = nullptr;
    QPushButton *bbnUpdate = nullptr;
    QPushButton *bbnHelp = nullptr;
    QGroupBox *gbProgress = nullptr;
    QLabel *lblCustomer = nullptr;
    QProgressBar *pgProgress = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    db::ConnectionPtr con_;
    bool silent_ = false;
};

void ShowUpdateWIP();
// The recompute without questions: after a purge.
void UpdateWIPSilently(const db::ConnectionPtr &con);
void UpdateWIPSilently();

} // namespace zarn::oe
