#pragma once
// "Enter / Edit Invoice Batch" (TfrmInvoiceBatch) and the "Tax Defaults"
// question. The rules live in TInvoiceBatchRules; the window shows its
// datasets and calls it, and every question goes through the prompt service.
//
// The batch window can be left only by OK (the control total asked about)
// or Kill Batch; its close box, Escape and the program's Exit go through the
// same close protocol, which keeps what is stored and lets the header go.

#include "zarn/ar/InvoiceRules.h"
#include "zarn/ledgers/BatchBands.h"
#include "zarn/ledgers/BatchWindow.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;

namespace zarn::ui {
class DBGrid;
class LineGridEditor;
}

namespace zarn::ar {

// "Tax Defaults": the standard variant offers tax (Yes) or none (Cancel, the
// default button); the withholding variant adds withholding (No).
class TfrmTaxDefaults : public QDialog {
    Q_OBJECT
public:
    TfrmTaxDefaults(bool withholding, QWidget *parent = nullptr);
};
// Shows the question; answers the modal result as a ui::Button (Yes, No or
// Cancel).
int TaxDefaultsDialog(bool withholding);

// A prompt script's `text <value>` types the value into the current cell
// of the grid that has the focus and presses Enter there.
class TfrmInvoiceBatch : public ledgers::TBatchEntryWindow {
    Q_OBJECT
public:
    // `batch` a code or "NEW"; raises what opening the batch raises.
    TfrmInvoiceBatch(TdmSys &sys, const QString &batch, QWidget *parent = nullptr);
    ~TfrmInvoiceBatch() override;

    TInvoiceBatchRules &Rules() const { return *rules_; }

    void Ok();
    void KillBatch();
    void ChangeAmount();
    void SaveBatch();
    void RecallBatch();
    void FindInvoice(bool again);
    // The lines grid entered: the tax question of a new invoice.
    void EnterLines();

    void enterText(const QString &text) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refreshTotals() override;
    void updateCommands() override;
    // A saved AR batch chosen in the list titled `title`.
    std::optional<QString> pickSaved(const QString &title);
    // Typing, Enter, F5 and the picks of the two grids.
    void attachEditors();
    void pick();
    void updatePick();
    std::optional<QString> pickInvoiceNumber();
    std::optional<QString> pickDate(const QString &field);
    std::optional<QString> pickAccount(const QString &current);
    std::optional<QString> pickTaxCode();
    // Enter on the invoice's amount and on the line's tax code.
    void invoiceEntered();
    void lineEntered();
    void add();
    void remove();
    ui::DBGrid *focusedGrid() const;
    ui::LineGridEditor *editorOf(ui::DBGrid *grid) const;
    void toColumn(ui::DBGrid *grid, const QString &field);

    std::unique_ptr<TInvoiceBatchRules> rules_;
    bool askingTax_ = false;
    ui::DBGrid *invGrid_ = nullptr;
    ui::DBGrid *lineGrid_ = nullptr;
    ui::LineGridEditor *invEditor_ = nullptr, *lineEditor_ = nullptr;
    QLabel *lblInvoices_ = nullptr, *lblAvailable_ = nullptr, *lblRemaining_ = nullptr, *lblCustomer_ = nullptr,
           *lblAccount_ = nullptr;
    QLabel *lblDateCheck_ = nullptr, *lblInvDateCheck_ = nullptr, *lblPerCheck_ = nullptr;
    ledgers::TFindGroup find_;
    QPushButton *btnOk_ = nullptr, *btnKill_ = nullptr, *btnPick_ = nullptr, *btnAdd_ = nullptr, *btnDelete_ = nullptr,
                *btnSave_ = nullptr, *btnRecall_ = nullptr, *btnDetails_ = nullptr;
    QList<QPushButton *> arrows_;
    QString priceFormat_;
};

// Asks for the batch ("Select Batch", new allowed) and shows its window.
void EditARInvoiceBatch();
// The batch window for `batch`, modal, freed after.
void ShowInvoiceBatch(const QString &batch);
// What the Details button opens for the invoice's customer.
void SetInvoiceAccountDetailCall(std::function<void(const QString &)> call);

} // namespace zarn::ar
