#pragma once
// "Enter / Edit Payment Batch" (TfrmPaymentBatch) and its dialogs: the
// payment method details (cheque or card), the bank and card-type lists,
// the pick of a customer's open document, the find of a customer by any
// open document, and "Merge Payment Batches". The rules live in
// TPaymentBatchRules; these windows show its datasets and call it, and
// every question goes through the prompt service.
//
// The batch window can be left only by OK (the totals asked about, the
// allocations to invoices posted since relinked) or Kill Batch; its close
// box, the program's Exit and log-off go through the same close protocol,
// which keeps what is stored and lets the header go.

#include "zarn/ar/PaymentRules.h"
#include "zarn/ledgers/BatchBands.h"
#include "zarn/ledgers/BatchWindow.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBGrid;
class LineGridEditor;
}

namespace zarn::ar {

// A prompt script's `text <value>` types the value into the current cell
// of the grid that has the focus and presses Enter there (a bare `text`
// presses Enter alone), so a scripted run works the grids as a user would.
class TfrmPaymentBatch : public ledgers::TBatchEntryWindow {
    Q_OBJECT
public:
    // `batch` a code or "NEW"; raises what opening the batch raises.
    TfrmPaymentBatch(TdmSys &sys, const QString &batch, QWidget *parent = nullptr);
    ~TfrmPaymentBatch() override;

    TPaymentBatchRules &Rules() const { return *rules_; }

    // The commands, as the buttons and the pop-up menu run them.
    void Ok();
    void KillBatch();
    void ChangeAmount();
    void MoveToAnotherBatch();
    void FindPayment(bool again);

    QAction *action(const QString &objectName) const;

    void enterText(const QString &text) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QGroupBox *buildPayments();
    QGroupBox *buildDetails();
    void refreshTotals() override;
    void updateCommands() override;
    void pick();
    void add();
    void remove();
    void findCustomerByDocument();
    void showDetails();
    bool paymentsKey(QKeyEvent *e);
    // Typing, Enter, F5 and the picks of the two grids.
    void attachEditors();
    void updatePick();
    std::optional<QString> pickDate();
    std::optional<QString> pickDocument();
    // Enter on the payment's hold flag and on the allocation that it stores.
    void paymentEntered();
    void allocationEntered();
    void gridDoubleClicked(ui::DBGrid *grid, const QModelIndex &index);
    ui::DBGrid *focusedGrid() const;
    ui::LineGridEditor *editorOf(ui::DBGrid *grid) const;
    void toColumn(ui::DBGrid *grid, const QString &field);

    std::unique_ptr<TPaymentBatchRules> rules_;
    ui::DBGrid *payGrid_ = nullptr;
    ui::DBGrid *detGrid_ = nullptr;
    ui::LineGridEditor *payEditor_ = nullptr, *detEditor_ = nullptr;
    QLabel *lblPayments_ = nullptr, *lblAvailable_ = nullptr, *lblRemaining_ = nullptr, *lblCustomer_ = nullptr;
    QLabel *lblDateCheck_ = nullptr, *lblPayDateCheck_ = nullptr, *lblPerCheck_ = nullptr;
    ledgers::TFindGroup find_;
    QPushButton *btnOk_ = nullptr, *btnKill_ = nullptr, *btnPick_ = nullptr, *btnAdd_ = nullptr, *btnDelete_ = nullptr,
                *btnDoc_ = nullptr, *btnDetails_ = nullptr;
    QList<QPushButton *> arrows_;
    QString priceFormat_;
};

// The batch window for `batch`, modal, freed after.
void ShowPaymentBatch(const QString &batch);
// What the Details button opens for the payment's customer (the program's
// account-detail enquiry).
void SetPaymentAccountDetailCall(std::function<void(const QString &)> call);

// Cheque or card details of the current payment of `payment` ("C" or "R").
void ShowPaymentMethodDetails(db::DataSet &payment);
void EditChequeBankList();
void EditCardTypeList();

// A customer's open document: true with its number, kind ("P", "I", "O")
// and AR reference (posted documents only).
bool PickPaymentDocument(const QString &customer, const QString &entity, QString &invNo, QString &kind,
                         QString &reference);
// The SELECT of the document pick, for its find and order (by "Date",
// "Doc #", "Job #"; order 0 to 4), with the parameters it binds. A find by
// date that does not read gives the whole list unordered.
QString PaymentDocumentSql(bool multiAcct, int findBy, const QString &findText, int orderBy, bool descending,
                           db::Params &params);

// Any customer's open document; true with the customer of the chosen one.
bool FindCustomerByDocument(QString &customer);
// Its list's SELECT (find by and order by: 0 customer, 1 company, 2
// document, 3 description).
QString DocumentCustomerSql(int findBy, const QString &findText, int orderBy, bool descending, db::Params &params);

// "Merge Payment Batches".
void ShowMergePaymentBatches();

} // namespace zarn::ar
