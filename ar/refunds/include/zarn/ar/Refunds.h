#pragma once
// "Enter / Edit Refund Batch" (TfrmRefunds): the header of one refund batch
// and its refunds in a grid. The rules live in TRefundBatchRules; the window
// shows its datasets and calls it, and every question goes through the
// prompt service.
//
// Leaving: OK (a refund still in edit is saved first; when that fails the
// window stays with the error shown) or Kill Batch (5183 then 5184, both
// naming the refund batch). The close box and Escape go the way of OK.
// While a refund is edited OK, Kill Batch and Add are off; the period is
// typed only while the batch holds no refunds; Pick serves the customer,
// invoice and date columns and the date and period edits.

#include "zarn/ar/RefundRules.h"
#include "zarn/ledgers/BatchWindow.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBGrid;
}

namespace zarn::ar {

// A prompt script's `text <value>` types the value into the current cell
// of the refunds grid and presses Enter there.
class TfrmRefunds : public ledgers::TBatchEntryWindow {
    Q_OBJECT
public:
    // `batch` a code or "NEW"; raises what opening the batch raises.
    TfrmRefunds(TdmSys &sys, const QString &batch, QWidget *parent = nullptr);
    ~TfrmRefunds() override;

    TRefundBatchRules &Rules() const { return *rules_; }

    void Ok();
    void KillBatch();
    void Pick();
    void Add();
    void Delete();

    void enterText(const QString &text) override;

protected:
    void closeRefused() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refresh();
    void run(const std::function<void()> &work);
    void enterKey();
    QString currentField() const;
    void toColumn(const QString &field);

    std::unique_ptr<TRefundBatchRules> rules_;
    ui::DBGrid *grid_ = nullptr;
    ui::DBEdit *edtPeriod_ = nullptr;
    QLabel *lblCompany_ = nullptr, *lblDateCheck_ = nullptr, *lblPerCheck_ = nullptr, *lblRefundDate_ = nullptr;
    QPushButton *btnOk_ = nullptr, *btnKill_ = nullptr, *btnAdd_ = nullptr, *btnDelete_ = nullptr,
                *btnPick_ = nullptr;
    QMetaObject::Connection focusWatch_;
};

// Asks for a refund batch ("Select Batch", new allowed) and shows its window;
// an empty answer ends.
void EditRefundBatch();
// The window of `batch`, modal, freed after; errors opening it are shown.
void ShowRefundBatch(const QString &batch);

} // namespace zarn::ar
