#pragma once
// Spreading one customer's unapplied payments and credit-balance invoices
// over the same customer's open invoices and late charges. The amounts to
// apply are marks on the ledger rows themselves (AR.UNAPPLAMT), stored as
// each is typed, so they survive the dialog; the posting library applies
// them.
//
// Contract: a payment-side mark keeps the sign of its row's balance (a
// credit invoice is shown and typed positive, stored negative); a mark of
// the wrong sign is refused with 6288, more than the balance with 6289 (283),
// text that is no amount with 6087; an invoice-side mark below 0 is refused
// with 6288 too. A quick fill with nothing left to spread marks nothing.
// Post is on only while the two sides are equal, not zero, and a date is
// given.

#include "zarn/db/Money.h"
#include "zarn/ledgers/OpenItemDialog.h"
#include "zarn/ledgers/OpenItemMatch.h"

#include <QDate>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

// A credit-balance invoice on the payment side is shown negated.
using TUnappliedRow = ledgers::TOpenItem;

class TUnappliedRules {
public:
    explicit TUnappliedRules(TdmSys &sys);

    // The customer as typed: 6006 (27) unknown, 6545 inactive (it stays
    // current and its lists show).
    void SetCustomer(const QString &typed);
    QString Customer() const { return customer_; }
    void Reload();

    const std::vector<TUnappliedRow> &Payments() const { return match_.Items(ledgers::TSide::Applied); }
    const std::vector<TUnappliedRow> &Charges() const { return match_.Items(ledgers::TSide::AppliedTo); }

    // Marks as typed (empty clears); raise and keep the old mark.
    void SetPaymentMark(int row, const QString &typed);
    void SetChargeMark(int row, const QString &typed);
    // The invoice number (and its document type) a payment on account is
    // for; only an unapplied payment takes one. Empty clears both.
    bool SetPaymentInvoice(int row, const QString &invNo, const QString &docType);
    void FillPayment(int row);
    void FillCharge(int row);
    void Reset();

    db::Money AppliedPayments() const { return match_.AppliedSum(ledgers::TSide::Applied); }
    db::Money TotalPayments() const { return match_.OpenSum(ledgers::TSide::Applied); }
    db::Money AppliedCharges() const { return match_.AppliedSum(ledgers::TSide::AppliedTo); }
    db::Money TotalCharges() const { return match_.OpenSum(ledgers::TSide::AppliedTo); }
    bool Marking() const { return !AppliedPayments().isZero() || !AppliedCharges().isZero(); }
    bool CanPost(const QString &dateText) const;

    // The default date: today in the current AR period, else its nearer end.
    QDate DefaultDate() const;
    // Raises what is wrong with the date: 6023, or the two period texts.
    void CheckDate(const QString &text) const;
    // Has the posting library apply the marks; the lists are read again.
    bool Apply(const QDate &date);

private:
    TdmSys &sys_;
    QString customer_;
    ledgers::TOpenItemMatch match_;
};

// "Unapplied Payments".
class TfrmUnapplied : public ledgers::TOpenItemDialog {
    Q_OBJECT
public:
    explicit TfrmUnapplied(TdmSys &sys, QWidget *parent = nullptr);

    TUnappliedRules &Rules() { return rules_; }
    void medIDExit();
    void edDateExit();
    void bbnPostClick();
    void bbnResetClick();
    void UpdateTotals();
    void Pick();

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    // A refused edit takes the focus back with its text selected.
    void refocus(QLineEdit *edit);
    // Typing, Enter and F5 in a grid's amount column.
    void attachEditor(QTableWidget *grid);
    void enableInvoiceMenu();

    TUnappliedRules rules_;
    QLineEdit *medID_ = nullptr, *edDate_ = nullptr;
    QLabel *lblCompany_ = nullptr, *lblApplied_ = nullptr, *lblTotalPayments_ = nullptr, *lblCharges_ = nullptr,
           *lblTotalCharges_ = nullptr;
    QTableWidget *dbgUnapplied_ = nullptr, *dbgCharges_ = nullptr;
    QPushButton *bbnPost_ = nullptr, *bbnPick_ = nullptr;
    // The customer text last taken, so that leaving the edit again after
    // Enter or a pick does not take it twice; cleared by any change.
    QString takenID_;
    QString priceFormat_;
};

void ShowUnappliedPayments();

} // namespace zarn::ar
