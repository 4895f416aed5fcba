#pragma once
// The instant cheque: a vendor paid at once for something never entered as
// an invoice. The cheque is printed first through the cheque print run; then
// the program writes the ledger rows itself as a posted GL batch (the
// expense at its net, the tax when the rate gives any, the bank's credit and
// the tax summary), in one unit of work on a clone of the program's
// connection. Nothing is written to the payables ledger.
//
// Contract: the batch number and the GL references are taken before the
// unit of work begins. When the writing fails ("Error Posting Instant
// Cheque", nothing written) the printed cheque (its number and bank account)
// stays with the dialog: its vendor, amount and description are fixed, and
// OK writes it again without printing a second cheque (17302 says so).

#include "zarn/ap/ChequePrint.h"
#include "zarn/db/Money.h"
#include "zarn/posting/InstantChequeSQL.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn {
class TdmSys;
}
namespace zarn::ui {
class MaskEdit;
}

namespace zarn::ap {

struct TInstantEntry {
    QString vendor, desc, acct2, period, dateText, taxCode;
    std::optional<db::Money> amount;
};

// One GL row as the instant cheque writes it.
using TInstantGLLine = posting::TInstantChequeLine;

class TInstChkRules {
public:
    explicit TInstChkRules(TdmSys &sys);

    // The vendor as typed, right-justified to 6 (blank: empty); 6006 (29)
    // unknown, 6564 inactive. The answer is the vendor's name.
    QString CheckVendor(const QString &typed, QString &id) const;
    // Blank: none; else above zero (6198); no amount: 6087.
    std::optional<db::Money> CheckAmount(const QString &typed) const;
    // The account's description; 6006 (82) unknown, 6062 (82) a header.
    QString CheckAccount(const QString &acct) const;
    // 6006 (153) unknown, 6120 closed; the answer is the period's default date.
    QDate CheckPeriod(const QString &period) const;
    // 6023 no date; 6123 outside the period.
    QDate CheckDate(const QString &text, const QString &period) const;
    // 6009 with the missing fields in the order account, description,
    // amount, vendor, cheque date, period.
    void CheckRequired(const TInstantEntry &e) const;

    // Tax of the amount (which includes it) at the rate of the tax code;
    // zero without a code or its row.
    db::Money TaxOf(db::Money amount, const QString &taxCode) const;
    // The GL rows in the order they are written.
    std::vector<TInstantGLLine> GLLines(const TInstantEntry &e, const TInstantCheque &cheque) const;
    // Writes the printed cheque's rows; the batch written. EZarnException
    // "Error Posting Instant Cheque" (-1) with the cause; nothing written then.
    QString Post(const TInstantEntry &e, const TInstantCheque &cheque, const QString &userName) const;

    // Runs inside the unit of work after each statement (tests force a
    // failure through it).
    std::function<void(int)> AfterStatement;

private:
    TdmSys &sys_;
};

class TfrmInstChk : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInstChk(TdmSys &sys, QWidget *parent = nullptr);

    TInstChkRules &Rules() { return rules_; }
    TInstantEntry Entry() const;
    // The print run, then the ledger rows; closes unless the writing failed.
    void bbnOKClick();
    // The cheque printed by an earlier OK whose writing failed.
    const std::optional<TInstantCheque> &Printed() const { return printed_; }

    QLineEdit *edVend = nullptr, *edDesc = nullptr, *edAmount = nullptr, *edPD = nullptr, *edChkDate = nullptr;
    ui::MaskEdit *edAcct2 = nullptr;
    QLabel *lblVend = nullptr, *lblAcct = nullptr, *lblPrinted = nullptr;
    QComboBox *cmbTaxRate = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

private:
    void pick();
    void periodChanged();

    TdmSys &sys_;
    TInstChkRules rules_;
    std::optional<TInstantCheque> printed_;
    QWidget *lastEdit_ = nullptr;
};

void ShowInstantCheque();

} // namespace zarn::ap
