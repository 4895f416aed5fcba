#pragma once
// Setting posted supplier credits off against open invoices of the same
// vendor, or of a customer with rows in the payables ledger. The amounts
// chosen are marks on the AP rows themselves (ToApply, in the row's own
// sign), stored as each is entered, so an unfinished choice survives the
// dialog; the posting library applies them.
//
// Contract: a credit is shown and typed positive and stored negative; a
// mark of the wrong sign is refused with 6198, more than the balance with
// 6189, text that is no amount with 6087. Post is on only while the credits'
// marks are below zero and the invoices' marks are their negation to the
// cent. Each mark is written only while the row still has the balance it was
// checked against (else 17303, nothing written).

#include "zarn/db/Money.h"
#include "zarn/ledgers/OpenItemDialog.h"
#include "zarn/ledgers/OpenItemMatch.h"

#include <QString>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

using TCreditRow = ledgers::TOpenItem;

class TApplyCreditsRules {
public:
    // 6219 when there are neither vendors nor customers.
    explicit TApplyCreditsRules(TdmSys &sys);

    bool Customers() const { return customers_; }
    // Vendors or customers; the first number of that table becomes current.
    void SetCustomers(bool customers);
    // The number as typed: 6006 (29 or 27) unknown, 6545 an inactive
    // customer; an empty number empties both lists.
    void SetID(const QString &typed);
    QString ID() const { return id_; }
    QString Company() const { return company_; }
    void Reload();

    const std::vector<TCreditRow> &Credits() const { return match_.Items(ledgers::TSide::Applied); }
    const std::vector<TCreditRow> &Invoices() const { return match_.Items(ledgers::TSide::AppliedTo); }

    // Marks as typed (empty clears); raise and keep the old mark.
    void SetCreditMark(int row, const QString &typed);
    void SetInvoiceMark(int row, const QString &typed);
    // Double clicks: a credit's whole balance; what the credits leave for an
    // invoice, up to its balance.
    void FillCredit(int row);
    void FillInvoice(int row);
    void Reset();

    // Sums as stored: the credits' zero or negative.
    db::Money CreditSum() const { return -match_.AppliedSum(ledgers::TSide::Applied); }
    db::Money InvoiceSum() const { return match_.AppliedSum(ledgers::TSide::AppliedTo); }
    db::Money CreditTotal() const { return -match_.OpenSum(ledgers::TSide::Applied); }
    db::Money InvoiceTotal() const { return match_.OpenSum(ledgers::TSide::AppliedTo); }
    bool CanPost() const;
    bool CanReset() const { return !CreditSum().isZero() || !InvoiceSum().isZero(); }
    // Has the posting library apply the marks; the lists are read again
    // when it did.
    bool Post();

private:
    TdmSys &sys_;
    bool customers_ = false;
    QString id_, company_;
    ledgers::TOpenItemMatch match_;
};

// "Apply Credits".
class TfrmApplyCredits : public ledgers::TOpenItemDialog {
    Q_OBJECT
public:
    explicit TfrmApplyCredits(TdmSys &sys, QWidget *parent = nullptr);

    TApplyCreditsRules &Rules() { return rules_; }
    void edIDExit();
    void UpdateTotals();

    QRadioButton *rbVendors = nullptr, *rbCustomers = nullptr;
    QLineEdit *edID = nullptr;
    QLabel *lblCompany = nullptr, *lblCreditTotal = nullptr, *lblCreditApply = nullptr, *lblInvoiceTotal = nullptr,
           *lblInvoiceApply = nullptr, *lblCreditDesc = nullptr, *lblInvoiceDesc = nullptr;
    QGroupBox *gbSelect = nullptr;
    QTableWidget *dbgCredits = nullptr, *dbgInvoices = nullptr;
    QPushButton *bbnOK = nullptr, *bbnPost = nullptr, *bbnReset = nullptr, *bbnPick = nullptr, *bbnHelp = nullptr;

private:
    void fill();
    void cellEdited(QTableWidget *grid, int row, int column);
    void pick();
    void showDescriptions();

    TApplyCreditsRules rules_;
    bool filling_ = false;
};

void ShowApplyCredits();

} // namespace zarn::ap
