#pragma once
// "Open Payments (All)" and "Open Payments (Bank)": the payments of one
// unposted payment batch grouped by payment type, each group in the layout
// of its type (cheques with their bank details, cards with theirs, others
// plain), with a count and total per type and a grand total. The Bank report
// takes only cash and cheques and names the company's bank in its options.
//
// Contract: the batch is typed (trimmed and right-aligned to 8) or picked
// among the payment batches; one that is not a payment batch raises 6006
// (215) and keeps OK off. A card number prints as its last four digits
// only. A batch without payments prints the page header and options only.
// Errors while building raise 6005 with the cause.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
}

namespace zarn::ar {

// The parameter dialog of both reports ("Open Payments", or "Open Payments
// (Bank)" with the company's bank in the options block).
class TfrmPaymentbyTypeRpt : public TKvoRptForm {
    Q_OBJECT
public:
    enum class Order { Customer, Date, Amount };
    TfrmPaymentbyTypeRpt(bool bank, QWidget *parent = nullptr);
    ~TfrmPaymentbyTypeRpt() override;

    bool Bank() const { return bank_; }
    // The batch as stored: trimmed and right-aligned to 8.
    QString Batch() const { return batch_; }
    // As typed into the batch edit: stored, then checked (6006 (215) raised
    // for a batch that is not a payment batch; OK on only for one that is).
    void SetBatchText(const QString &typed);
    Order OrderBy() const;

private:
    void pick();

    bool bank_;
    QString batch_;
    bool settingBatch_ = false;
    QLineEdit *dbebatch_ = nullptr;
    reportcontrols::TKvoRptRadioGroup *rgOrder_ = nullptr;
    QPushButton *bbnPick_ = nullptr, *bbnOK_ = nullptr;
    // Focus moves while the dialog goes: let go of it first.
    QMetaObject::Connection focusWatch_;
};

class TfrmPaymentbyTypeAllRpt : public TfrmPaymentbyTypeRpt {
    Q_OBJECT
public:
    explicit TfrmPaymentbyTypeAllRpt(QWidget *parent = nullptr) : TfrmPaymentbyTypeRpt(false, parent) {}
};

class TfrmPaymentbyTypeBankRpt : public TfrmPaymentbyTypeRpt {
    Q_OBJECT
public:
    explicit TfrmPaymentbyTypeBankRpt(QWidget *parent = nullptr) : TfrmPaymentbyTypeRpt(true, parent) {}
};

class TOpenPaymentsReport : public TKvoReport {
public:
    explicit TOpenPaymentsReport(bool bank);
    TfrmPaymentbyTypeRpt *Dialog() const { return dialog_; }

protected:
    bool MakeReport() override;

private:
    TfrmPaymentbyTypeRpt *dialog_ = nullptr;
    bool bank_;
};

// The main menu's commands: the dialog, then the output dialog on OK.
void ShowOpenPaymentsAllReport();
void ShowOpenPaymentsBankReport();

// A card number as it may print: its last four digits.
QString CardLastFour(const QString &number);

} // namespace zarn::ar
