#pragma once
// "Customer Payment Receipt": a customer's payment taken at the counter,
// against an invoice, order or quote or on account. OK records it in the
// day's "PA" payment batch (batch, payment and allocation rows in one
// transaction; numbers are taken before it and nothing is asked inside it)
// and then prints the receipt: CM_Receipt for a document, CM_ReceiptNoDoc on
// account. A batch another user holds is passed over; with USEUSRNMPY each
// logged-on user has a batch of the day of their own, named in capitals.
//
// The amount still owed on a posted invoice is its AR balance less what
// unposted payments already allocate to it and less a prompt-payment
// discount still open; on any other document its sub-total and tax less
// the deposits given to it and the payments already recorded against it.
// A card number is kept as its last four digits only. Reprint opens the
// customer's unposted payments through the call installed with the form.

#include "zarn/db/Money.h"
#include "zarn/layout/Layout.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn {
class TdmSys;
}

namespace zarn::db {
class Connection;
class Query;
}

namespace zarn::orders {

// Report names of the receipts.
inline const QString kReportReceipt = QStringLiteral("CM_Receipt");
inline const QString kReportReceiptNoDoc = QStringLiteral("CM_ReceiptNoDoc");

// The object of a payment-method entry: the PAYOPS.TYPE letter.
struct TPayOp {
    QString PayType;
};
// The object of a bank or card-type entry: the PAYOPSDET.KEY.
struct TPayDet {
    int Key = 0;
};

// Declares the receipt layouts (once).
void EnsureReceiptLayouts();
// What every receipt layout shares: its fonts, and the heading of the shop's
// name, address and phone with `title` at the right, `width` inches wide.
layout::TLayoutFont ReceiptFont(double size, bool bold = false);
layout::TLayoutBand ReceiptHeaderBand(double width, const QString &title);

// The receivables period holding `day`: the first period in period order
// (thirteenth periods left out) whose dates hold it, else Sys.ARPERIOD.
QString CurrentARPeriod(TdmSys &sys, const QDate &day);

// The largest amount one payment takes: a batch of many such payments stays
// well inside what an amount holds.
inline constexpr db::Money kLargestPayment = db::Money::fromRaw(9999999999999); // 999,999,999.99

// Refusals of recording that leave the form open with what was typed.
inline constexpr int kOwedChangedMessage = 16050;  // another payment came first: what is owed now
inline constexpr int kDocumentGoneMessage = 16051; // the document was deleted or changed hands

// The one rule of a payment's amount, typed or handed over: rounded to the
// cent (halves away from zero), then 6106 (6) when not above zero and 6048
// (0.01, kLargestPayment in `priceFormat`, "Amount") when above the largest.
db::Money PaymentAmount(db::Money amount, const QString &priceFormat);
// The paid amount typed, in the user's notation: 6087 when it is no amount
// (not a finite number), 6048 when it lies above the largest, else as
// PaymentAmount; then 6347 with `owed` in `priceFormat` when `checkOwed` and
// above it. Answers the amount that is recorded.
db::Money CheckPaidAmount(const QString &text, bool checkOwed, db::Money owed, const QString &priceFormat);

// What is still owed on a document of the customer: for a posted invoice
// ("I") its AR balance less what unposted payments already allocate to it
// (and their discounts) and less a prompt-payment discount still open on
// `today`; on any other document `total`, its sub-total and tax, less the
// deposits given to it (unused AR "UN" rows) and the PAYDET rows recorded
// against it: the balance its printed document shows.
struct TOwed {
    db::Money owed;
    db::Money promptPay;
    QDate due;
};
TOwed DocumentOwed(db::Connection &con, const QString &customerID, const QString &number, const QString &type,
                   bool posted, db::Money total, const QDate &today);
// An expiry "MM/YYYY": 6023 ("MM/YYYY") for anything else (a month outside
// 1 to 12 too), 6362 (303) for a month before the one of `today`.
void CheckCardExpiry(const QString &text, const QDate &today);
// The last four digits of a card number (fewer when it has fewer).
QString CardNumberLastFour(const QString &number);

// One payment as the form hands it over.
struct TReceiptPayment {
    QString customerID;
    QString docNumber; // empty: on account
    QString docType;   // the document's type letter
    QString payType;   // PAYOPS.TYPE
    QString receiptNo; // as typed; ignored with GENRECEIPT
    db::Money amount;
    std::optional<int> detailKey; // the bank (cheque) or card type (card)
    QString acc;      // cheque: drawer's name; card: the number (kept as its last four digits)
    QString accName;  // cheque: branch; card: holder
    QString expiry;   // card: MM/YYYY
    QString userName; // the logged-on user
    QDate today = QDate::currentDate();
    // Called inside the recording's unit, once every row is written and
    // before it commits (tests make other programs meet it there).
    std::function<void()> beforeCommit;
};

// What recording wrote.
struct TRecordedPayment {
    QString batch;
    bool newBatch = false;
    QString reference; // PAYMENTS.REFERENCE, PAYDET.PAYREF
    QString receiptNo; // PAYMENTS.CHECK
    QString arRef;
    bool fromPosted = false;
};

// Writes the payment: the batch chosen (or a new one appended), the PAYMENTS
// and the PAYDET row, all in one transaction on the program's connection.
// The amount follows PaymentAmount. Against a document, the unit holds the
// document's row and reads what is owed afresh, so that of two counters
// paying it at once the second sees the first's payment: above what is owed
// now it raises kOwedChangedMessage with that amount; a document deleted or
// no longer the customer's raises kDocumentGoneMessage. Nothing is written
// then. Any other failure leaves no row and no batch changed and raises 6095
// (374) with the cause inside.
TRecordedPayment RecordCounterPayment(TdmSys &sys, const TReceiptPayment &payment);

class TfrmPaymentReceipt : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    // Raises 6434 when the customer cannot be read, 6006 (26) when a document
    // number does not give exactly one row (27 when the customer is
    // missing), 6545 for an inactive customer.
    TfrmPaymentReceipt(TdmSys &sys, const QString &customerID, const QString &docNumber, const QString &docType,
                       QWidget *parent = nullptr);
    ~TfrmPaymentReceipt() override;

    // Reprint's call (the unposted payments of the customer).
    static void SetReprintCall(std::function<void(const QString &customerID)> call);

    db::Money Owed() const { return owed_; }
    QString OwedText() const;
    bool OKEnabled() const;

    // Choosing a method by its letter; false when the box has none.
    bool ChooseMethod(const QString &type);
    // Choosing a bank or card type by its text.
    bool ChooseDetail(const QString &text);
    // Leaving the paid and expiry boxes: the message shown, false when refused.
    bool PaidLeft();
    bool ExpiryLeft();
    // OK: true when the payment was recorded (the receipt printed after).
    bool bbnOKClick();
    const TRecordedPayment &Recorded() const { return recorded_; }
    // A script's text goes to the first shown entry still empty, in the
    // order a user fills them: method, receipt number, amount, then the
    // cheque or card details (a box takes the entry of that text, a method
    // also its letter).
    void enterText(const QString &text) override;

    QLineEdit *edPaid() const { return edPaid_; }
    QLineEdit *edReceiptNo() const { return edReceiptNo_; }
    QLineEdit *edExpiry() const { return edExpiry_; }
    QLineEdit *edCardNo() const { return edCardNo_; }
    QLineEdit *edCardHolder() const { return edCardHolder_; }
    QLineEdit *edBranch() const { return edBranch_; }
    QLineEdit *edChequeName() const { return edChequeName_; }
    QComboBox *cbPayMethod() const { return cbPayMethod_; }
    QGroupBox *gbCheque() const { return gbCheque_; }
    QGroupBox *gbCard() const { return gbCard_; }
    QPushButton *okButton() const { return bbnOK_; }
    QLabel *owedLabel() const { return lblOwed_; }

private:
    void build();
    void openCustomer();
    void calcCustomer(db::Query &q);
    void fillBoxes();
    void methodChanged();
    void updateOK();
    // Reads what is owed afresh and shows it.
    void refreshOwed();
    // The amount as it is recorded, in the box, where rounding changed it.
    void showPaid(db::Money amount);
    void printReceipt();
    bool checkFields();
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString chosenType() const;

    TdmSys &sys_;
    QString customerID_, docNumber_, docType_;
    std::unique_ptr<db::Query> qryCustInfo_;
    db::Money owed_;
    db::Money paid_; // once recorded
    QDate paidDate_;
    bool genReceipt_ = false;
    TRecordedPayment recorded_;
    QString priceFormat_;

    QLabel *lblDocument_ = nullptr, *lblDocumentValue_ = nullptr;
    QLabel *lblOwedCaption_ = nullptr, *lblOwed_ = nullptr;
    QLabel *lblDueCaption_ = nullptr, *lblDue_ = nullptr;
    QLabel *lblPromptCaption_ = nullptr, *lblPrompt_ = nullptr;
    QLabel *lblCustomer_ = nullptr;
    QComboBox *cbPayMethod_ = nullptr, *cbBank_ = nullptr, *cbCardType_ = nullptr;
    QLineEdit *edReceiptNo_ = nullptr, *edPaid_ = nullptr;
    QLineEdit *edBranch_ = nullptr, *edChequeName_ = nullptr;
    QLineEdit *edCardNo_ = nullptr, *edCardHolder_ = nullptr, *edExpiry_ = nullptr;
    QGroupBox *gbReceiptFor_ = nullptr, *gbPayment_ = nullptr, *gbCheque_ = nullptr, *gbCard_ = nullptr;
    QPushButton *bbnOK_ = nullptr, *bbnCancel_ = nullptr, *bbnHelp_ = nullptr, *bbnReprint_ = nullptr;
};

// The form for one payment, shown modally; what the editor's F9 and the
// customer card answer with once installed. An error raised while making the
// form is shown.
void ShowPaymentReceiptDialog(const QString &customerID, const QString &docNumber, const QString &docType);
// Answers ShowPaymentReceipt with the form; `reprint` becomes Reprint's call.
void InstallPaymentReceipt(std::function<void(const QString &customerID)> reprint);

} // namespace zarn::orders

Q_DECLARE_METATYPE(zarn::orders::TPayOp)
Q_DECLARE_METATYPE(zarn::orders::TPayDet)
