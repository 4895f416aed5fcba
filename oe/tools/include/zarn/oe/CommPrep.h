#pragma once
// Commission preparation: a salesperson's unpaid commission rows of posted
// documents, the amount to pay now entered per row (stored at once), All /
// None / Write Off Balance on the grid's menu, and the payment run that
// moves the amounts into the balances in one unit of work. In commission
// mode 1 a row is paid only once the customer has paid the invoice (no AR
// row counts as paid; credit notes always can).

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <optional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zarn::oe {

class TfrmCommPrep : public QDialog {
    Q_OBJECT
public:
    // Raises 6002 when the salesperson has no unpaid row.
    TfrmCommPrep(db::ConnectionPtr con, const QString &salesperson, QWidget *parent = nullptr);

    struct Row {
        qint64 recNo = 0;
        QString company, docType, number;
        db::Money commission, bal;
        QDate postDate;
        std::optional<db::Money> pdToday;
        bool arZeroBal = true;
    };
    const std::vector<Row> &Rows() const { return rows_; }
    bool Editable(int row) const;

    // The amount to pay of one row, stored at once; refused silently in mode 1
    // for an unpaid invoice.
    void SetPDToday(int row, std::optional<db::Money> amount);
    // Double-click: takes the whole balance when nothing is entered.
    void TakeBalance(int row);
    // F5: the calculator on the row's amount to pay (not rounded); its
    // result is stored as if typed. False when the row may not be edited or
    // the calculator was left without a result.
    bool CalcPDToday(int row);
    void AllClick();
    void NoneClick();
    void WriteOffClick(int row);
    // Asks 17013; on Yes pays every entered amount and closes.
    void bbnOKClick();

    db::Money TotalEntered() const { return total_; }
    int InvoicesSelected() const { return selected_; }

    QTableWidget *grid = nullptr;
    QGroupBox *gbInvoices = nullptr;
    QLabel *lblTotal = nullptr, *lblToPay = nullptr, *lblSelected = nullptr;
    QAction *actAll = nullptr, *actNone = nullptr, *actWriteOff = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void store(int row, std::optional<db::Money> amount);
    // All (the balance) or None (cleared) over the rows that may be edited, as one unit of work.
    void walkEligible(bool takeBalance);
    void showFigures();
    void showRow(int row);
    int pdColumn() const;

    db::ConnectionPtr con_;
    QString salesperson_;
    bool mode1_ = false;
    std::vector<Row> rows_;
    db::Money total_;
    int selected_ = 0;
    bool filling_ = false;
};

void ShowCommissionPreparation();

} // namespace zarn::oe
