#pragma once
// One debit/credit memo of an open ledger item, added or edited in the modal
// dialog "Edit Debit/Credit Memo": the payables memo (APMemo, keyed by the
// AP item's reference) or the receivables one (ARMemo). The same dialog
// serves both programs, switched by `receivables`.
//
// Pick (also a double-click) on the date opens the calendar, on the account
// the posting-account pick; F5 in the amount opens the calculator on it and
// its result, unrounded, is the amount.
//
// Contract: OK saves the memo and clears the module's memo-printed flag
// (Sys.APMEMOPRN or ARMEMOPRN) in one unit of work, so that the memo journal
// has to be printed again before posting; Cancel writes nothing. A memo that
// misses its date, amount, description or (while shown) its account is
// refused with 6009 listing them and the dialog stays; a date outside the
// module's current period with 6123; an account that does not exist (6006),
// is a header (6062) or an inventory account ("Account is an Item Inventory
// Account.").

#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn {
class TdmSys;
namespace ui {
class MaskEdit;
}
} // namespace zarn

namespace zarn::ledgers {

// The item's balance after the memo: for "IN" and "LC" a credit lowers it
// and a debit raises it, for "UN" the other way round; other types show none.
std::optional<db::Money> MemoNewBalance(const QString &itemType, const QString &drcr, db::Money balance,
                                        db::Money amount);

// A memo as the dialog holds it.
struct MemoValues {
    QDate date;
    QString drcr; // "C" or "D"
    QString acct;
    std::optional<db::Money> amount;
    QString desc;
};

// 6009 listing what is missing, in the dialog's order; the account counts
// only while it is shown.
void CheckMemoComplete(const MemoValues &memo, bool accountShown);
// The account as stored: trimmed, rebuilt for the item's entity on a
// multi-entity ledger; empty stays empty. Raises for an unknown, header or
// inventory account.
QString CheckMemoAccount(TdmSys &sys, const QString &typed, const QString &entity);

class TfrmMemoEdit : public QDialog {
    Q_OBJECT
public:
    // A new memo of the item (`customer` or `vendor`, `reference`), or the
    // existing memo of `reference` when `customer` and `vendor` are both
    // empty and `existing` is true.
    TfrmMemoEdit(bool showAccount, bool receivables, const QString &reference, const QString &entity,
                 const QString &itemType, db::Money balance, bool existing, const QString &customer = {},
                 const QString &vendor = {}, QWidget *parent = nullptr);

    MemoValues values() const;
    // The new balance as shown; empty for types without one.
    QString newBalanceText() const;

    QDateEdit *edDate = nullptr;
    QComboBox *cbMemoType = nullptr;
    ui::MaskEdit *edAcct = nullptr;
    QLabel *lblAcct = nullptr, *lblAcctDesc = nullptr, *lblNewBal = nullptr;
    QLineEdit *edAmount = nullptr, *edDesc = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    void recalc();
    void pick();
    void calculateAmount();

    bool showAccount_, receivables_, existing_;
    QString reference_, entity_, itemType_, customer_, vendor_;
    db::Money balance_;
    QWidget *pickTarget_ = nullptr;
};

// The dialog on a new memo of the item; True when the user saved it.
bool AddDrCrMemo(bool showAccount, bool receivables, const QString &customer, const QString &vendor,
                 const QString &reference, const QString &entity, const QString &itemType, db::Money balance);
// The dialog on the item's existing memo (6006 when there is none); True
// when saved.
bool EditDrCrMemo(bool showAccount, bool receivables, const QString &reference, const QString &entity,
                  db::Money balance);

} // namespace zarn::ledgers
