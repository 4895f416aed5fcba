#pragma once
// Cheques written by hand, entered on the open invoices they pay: the
// cheque number, its date and the amount (AP.Check, CKDate, MPDToday). OK
// rebuilds every manual CHECKS row from these entries, in the fixed batch
// "APMAN" (type "MC"), one row per invoice, as one unit of work; the manual
// cheque journal and posting work on those rows.
//
// Contract: only invoices not taken into a cheque preparation (CKBatch
// empty) are listed; one with an amount prepared (PDToday) or no balance
// takes no entry. An amount above the balance is refused with 6189, below
// zero with 6190; an entry of zero clears the number and the date. An entry
// is written only while the invoice still has the balance and the
// preparation state it was checked against (17303 otherwise); the rebuild
// reads the entries again inside its unit of work.

#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

struct TManualRow {
    qint64 recNo = 0;
    QString id, custId, invNo, desc, reference, type, invSeq, check, vendor;
    QDate dueDate, date, ckDate;
    db::Money bal, amt, pdToday;
    std::optional<db::Money> mpdToday;
    QString displayID() const { return custId.trimmed().isEmpty() ? id : custId; }
    bool canEnter() const { return bal > db::Money() && pdToday.isZero(); }
};

enum class TManualFind { Due, ID, Balance };

class TManChkRules {
public:
    explicit TManChkRules(TdmSys &sys);

    // The open invoices, narrowed by the find text; 6023 for a due date that
    // is no date; a balance that is no number lists them all.
    void RefreshInvoices(TManualFind by = TManualFind::ID, const QString &text = {});
    const std::vector<TManualRow> &Invoices() const { return rows_; }

    // The entry of one invoice; an amount of zero clears all three.
    void SetEntry(int row, const QString &check, const QDate &date, const std::optional<db::Money> &amount);
    void Clear(int row);

    // Deletes every manual cheque row and writes one per invoice entry.
    void BuildManualCheques();

private:
    void store(TManualRow &row, const QString &check, const QDate &date, const std::optional<db::Money> &amount);

    TdmSys &sys_;
    std::vector<TManualRow> rows_;
};

// "Manual Cheque Entry". The invoice list is read-only; F5 on an invoice's
// amount cell opens the calculator and makes its result the entry, checked
// as a typed one; Esc puts back an entry not yet posted. F5 in the amount
// edit opens the calculator on it; Pick, or a double-click on the cheque
// date, opens the calendar.
class TfrmManChk : public QWidget {
    Q_OBJECT
public:
    explicit TfrmManChk(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmManChk() override;

    TManChkRules &Rules() { return rules_; }
    // Posts a pending entry; false (and the window stays) when refused.
    bool PostEntry();
    void bbnOKClick();
    void Find();

    QTableWidget *dbgInvoices = nullptr;
    QGroupBox *gbManual = nullptr;
    QLineEdit *dbeCheck = nullptr, *dbeCKDate = nullptr, *dbeMPDToday = nullptr, *edFind = nullptr;
    QLabel *lblCantEnter = nullptr;
    QComboBox *cbFindBy = nullptr;
    QPushButton *bbnPick = nullptr, *bbnHelp = nullptr, *bbnChgDue = nullptr, *bbnCancel = nullptr, *bbnOK = nullptr,
                *bbnFind = nullptr, *bbnClear = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pick (or a double-click on the date): the calendar on the cheque date.
    void pickDate();
    // An amount as typed: empty is none; not money, 6087.
    static std::optional<db::Money> typedAmount(const QString &text);
    // F5's result on the grid's amount cell of `row` as the row's entry.
    void storeAmount(int row, const QString &text);
    void fill();
    void showCurrent();
    void startEdit();

    TManChkRules rules_;
    int current_ = -1;
    bool pending_ = false, filling_ = false, done_ = false;
};

// The window, shown as a child of the main window; 6191 without invoices.
void ShowManualCheques();

} // namespace zarn::ap
