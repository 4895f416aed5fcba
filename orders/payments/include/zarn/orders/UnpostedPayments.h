#pragma once
// "Unposted Payments": the payments of one customer still waiting in payment
// batches, found by batch, receipt number, date or amount and ordered by one
// of them, and reprinted (CM_ReprintReceipt, the list as it stands). The
// find text reaches the statement only as a bound value. Install puts the
// counter receipt form behind the editor's F9 with Reprint opening this list.

#include <QDialog>
#include <QString>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::db {
class Query;
}

namespace zarn::orders {

inline const QString kReportReprintReceipt = QStringLiteral("CM_ReprintReceipt");

// The text of a payment kind (PAYMENTS.TYPE): "Cash", "Cheque" ..., "Unknown".
QString PaymentKindText(const QString &type);

class TfrmCheckPayments : public QDialog {
    Q_OBJECT
public:
    // The find and order choices, in the order of their items.
    enum TFindBy { fbBatch = 0, fbCheck = 1, fbDate = 2, fbAmount = 3 };

    TfrmCheckPayments(TdmSys &sys, const QString &customerID, QWidget *parent = nullptr);
    ~TfrmCheckPayments() override;

    bool HasPayments() const { return hasPayments_; }
    // Lists the payments by the find and order choices; raises 6023 or 6087
    // for a find text that is no date or amount, leaving the list as it was.
    void RefreshList();

    void SetFindBy(TFindBy by);
    void SetOrderBy(TFindBy by, bool descending);
    void SetFindText(const QString &text);
    // Find (the button); the message shown when refused.
    void Find();
    // OK: reprints (6547 without a printer) and closes with OK.
    void bbnOKClick();

    QTableWidget *grid() const { return dbgData_; }
    QLineEdit *findEdit() const { return edFind_; }
    QPushButton *findButton() const { return bbnFind_; }
    QPushButton *okButton() const { return bbnOK_; }
    // The cell text of the grid (row, column BATCH, DSP_TYPE, CHECK, DATE, AMOUNT).
    QString cell(int row, int column) const;

private:
    void build();
    void fillGrid();
    void calcPayment();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TdmSys &sys_;
    QString customerID_;
    bool hasPayments_ = false;
    std::unique_ptr<db::Query> qryPayments_;
    // The customer's columns, read once.
    QVariantMap customer_;

    QTableWidget *dbgData_ = nullptr;
    QLineEdit *edFind_ = nullptr;
    QPushButton *bbnFind_ = nullptr, *bbnOK_ = nullptr, *bbnCancel_ = nullptr, *bbnHelp_ = nullptr;
    QButtonGroup *rgFindBy_ = nullptr, *rgOrderBy_ = nullptr;
    QCheckBox *ckbDesc_ = nullptr;
};

// Message 6002 when the customer has no unposted payment, else the dialog.
void ShowUnpostedPayments(const QString &customerID);

// The counter receipts behind ShowPaymentReceipt, Reprint opening the list.
void InstallPaymentReceipts();

} // namespace zarn::orders
