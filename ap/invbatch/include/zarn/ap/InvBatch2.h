#pragma once
// "Enter / Edit Invoice Batch" (TfrmInvBatch2): one supplier invoice batch,
// its invoices and, with the general ledger, each invoice's detail lines.
// The rules live in TInvBatchRules; the window shows its datasets and calls
// it, and every question goes through the prompt service.
//
// The window can be left only by OK (the control total asked about) or Kill
// Batch; its close box, Escape and the program's Exit go through the same
// close protocol, which keeps what is stored and lets the header go.
// Without the general ledger the detail grid, the period, the date and
// period messages, the account description and "Remaining" are not shown.

#include "zarn/ap/InvBatchRules.h"
#include "zarn/ap/BatchWindow.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ap {

// A prompt script's `text <value>` types the value into the current cell of
// the grid that has the focus and presses Enter there.
class TfrmInvBatch2 : public TBatchEntryWindow {
    Q_OBJECT
public:
    // `batch` a code or "NEW"; raises what opening the batch raises.
    // `generalLedger`: the ledger program's configuration.
    TfrmInvBatch2(TdmSys &sys, const QString &batch, bool generalLedger, QWidget *parent = nullptr);
    ~TfrmInvBatch2() override;

    TInvBatchRules &Rules() const { return *rules_; }

    void Ok();
    void KillBatch();
    void ChangeAmount();
    void SaveBatch();
    void RecallBatch();
    void DeleteSavedBatch();
    void FindInvoice(bool again);
    void Hold();
    void EditHold();
    // The lines grid entered: the tax question of an invoice without lines.
    void EnterLines();
    void Pick();
    // The stock column's double click or Space: the stock order pick.
    void StockOrder();

    void enterText(const QString &text) override;

    ui::DBGrid *InvoiceGrid() const { return invGrid_; }
    ui::DBGrid *LineGrid() const { return lineGrid_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refreshTotals();
    void updateCommands();
    void updatePick();
    void setLineColumns();
    void run(const std::function<void()> &work);
    void add();
    void remove();
    void enterKey(ui::DBGrid *grid, bool back);
    ui::DBGrid *focusedGrid() const;
    void toColumn(ui::DBGrid *grid, const QString &field);

    std::unique_ptr<TInvBatchRules> rules_;
    bool askingTax_ = false;
    QString lineKind_;
    bool lineColumnsSet_ = false;
    ui::DBGrid *invGrid_ = nullptr;
    ui::DBGrid *lineGrid_ = nullptr;
    QGroupBox *gbDetails_ = nullptr;
    QLabel *lblInvoices_ = nullptr, *lblAvailable_ = nullptr, *lblRemaining_ = nullptr, *lblVendor_ = nullptr,
           *lblAccount_ = nullptr;
    QLabel *lblDateCheck_ = nullptr, *lblPerCheck_ = nullptr;
    QLineEdit *edFind_ = nullptr;
    QComboBox *rgFindby_ = nullptr;
    QCheckBox *ckbPercent_ = nullptr;
    QPushButton *btnOk_ = nullptr, *btnKill_ = nullptr, *btnPick_ = nullptr, *btnAdd_ = nullptr, *btnDelete_ = nullptr,
                *btnSave_ = nullptr, *btnRecall_ = nullptr, *btnKillSaved_ = nullptr, *btnDetails_ = nullptr,
                *btnFind_ = nullptr, *btnFindAgain_ = nullptr, *btnHold_ = nullptr, *btnEditHold_ = nullptr,
                *btnWO_ = nullptr, *btnClear_ = nullptr;
    QList<QPushButton *> arrows_;
    QString priceFormat_;
};

// Asks for the batch ("Select Batch" of type "AP", New allowed) and shows
// its window, one at a time in the program.
void OpenInvoiceBatch();
// The batch window for `batch`, modal, freed after.
void ShowInvoiceBatch(const QString &batch);

} // namespace zarn::ap
