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
#include "zarn/ledgers/BatchBands.h"
#include "zarn/ledgers/BatchWindow.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::ui {
class DBGrid;
class LineGridEditor;
struct LineGridColumn;
} // namespace zarn::ui

namespace zarn::ap {

// Both grids are typed through the line-grid editor: Enter moves to the next
// column and, on an invoice's last column, stores it and goes to its lines
// (without the ledger, to a next invoice); on a line's last column it stores
// the line and goes to a next line while the invoice is not all distributed,
// else to a next invoice. F5 opens the calculator on an amount; Pick, or a
// double click, opens the pick of the vendor, entity, date and due date of an
// invoice and of the account, job and tax code of a line; Space or a double
// click on the stock column takes or drops the stock order; Esc with nothing
// typed puts back the row being edited.
//
// A prompt script's `text <value>` types the value into the current cell of
// the grid that has the focus and presses Enter there.
class TfrmInvBatch2 : public ledgers::TBatchEntryWindow {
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
    void refreshTotals() override;
    void updateCommands() override;
    void updatePick();
    void setLineColumns();
    // A saved AP batch chosen in the list titled `title`.
    std::optional<QString> pickSaved(const QString &title);
    void add();
    void remove();
    QList<ui::LineGridColumn> invoiceColumns();
    QList<ui::LineGridColumn> lineColumns();
    static ui::LineGridColumn picked(const QString &field, std::function<std::optional<QString>(int, const QString &)> pick);
    bool invoiceDone();
    bool lineDone();
    bool escapeRow(ui::DBGrid *grid);
    ui::DBGrid *focusedGrid() const;
    void toColumn(ui::DBGrid *grid, const QString &field);

    std::unique_ptr<TInvBatchRules> rules_;
    bool askingTax_ = false;
    QString lineKind_;
    bool lineColumnsSet_ = false;
    ui::DBGrid *invGrid_ = nullptr;
    ui::DBGrid *lineGrid_ = nullptr;
    ui::LineGridEditor *invEditor_ = nullptr, *lineEditor_ = nullptr;
    QGroupBox *gbDetails_ = nullptr;
    QLabel *lblInvoices_ = nullptr, *lblAvailable_ = nullptr, *lblRemaining_ = nullptr, *lblVendor_ = nullptr,
           *lblAccount_ = nullptr;
    QLabel *lblDateCheck_ = nullptr, *lblPerCheck_ = nullptr;
    ledgers::TFindGroup find_;
    QCheckBox *ckbPercent_ = nullptr;
    QPushButton *btnOk_ = nullptr, *btnKill_ = nullptr, *btnPick_ = nullptr, *btnAdd_ = nullptr, *btnDelete_ = nullptr,
                *btnSave_ = nullptr, *btnRecall_ = nullptr, *btnKillSaved_ = nullptr, *btnDetails_ = nullptr,
                *btnHold_ = nullptr, *btnEditHold_ = nullptr,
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
