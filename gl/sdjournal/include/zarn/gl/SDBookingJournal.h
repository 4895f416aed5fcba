#pragma once
// "Scheduler Booking Journals": amounts the payables ledger posted to one
// account (contractor invoices of measure and installation bookings) moved
// to another by one new, unposted GL journal batch. Each ticked ledger row is
// reversed on the from-account and repeated on the to-account; the batch is
// printed and posted later like any GL batch.
//
// Contract: both accounts are checked when entered (6006 / 6062 / 6576 with
// text 82, 6202 for a control account other than the suspense account), the
// period when entered (6006 (153), 6120). OK is on only with ticked rows, a
// batch date, period and description and two accounts whose account
// segments differ. The batch number is taken first (outside the unit); the
// header, every line and the header's totals are then written in one unit of
// work on a clone of the program's connection: a failure leaves no row,
// reports "Unable to create Journal Batch." with its cause and keeps the
// window and its ticks.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/posting/SQLHelpers.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QWidget>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zarn::ui {
class MaskEdit;
}

namespace zarn::gl {

// One payables row of the from-account, as listed.
struct TSDJournalRow {
    QString id, invc, batch, desc;
    QDate date;
    db::Money debit, credit;
    double ref = 0;
};

// The payables rows of `acct` dated from `start` to `end`, by date; none
// when the range is not whole, runs backwards or the account is empty.
std::vector<TSDJournalRow> SDJournalRows(const db::ConnectionPtr &con, const QDate &start, const QDate &end,
                                         const QString &acct);

// The detail texts shown for a row: the contractor, and for a paid booking
// its dates, times and document.
struct TSDJournalDetails {
    QString contractor, bookingDates, bookingTimes, bookingDoc;
};
TSDJournalDetails SDJournalDetails(const db::ConnectionPtr &con, const TSDJournalRow &row);

// Raises the refusal of `acct` as a from- or to-account; an empty one passes.
void CheckSDJournalAcct(const db::ConnectionPtr &con, const QString &acct);

struct TSDJournalBatch {
    QString fromAcct, toAcct, period, desc, userName;
    QDate date;
};

// Whether OK may run: rows ticked, every field filled, the two account
// segments filled and different.
bool SDJournalReady(const TSDJournalBatch &b, int ticked);

// The statements of batch `batch`: its header, two lines for each row in
// the order given (from-account reversed, to-account repeated), then the
// header's totals (the sum of every row's debit and credit).
sqlstatements::TSQLLines SDJournalSQL(const QString &batch, const TSDJournalBatch &b, const std::vector<TSDJournalRow> &rows);

// Takes a batch number and writes the batch in one unit on a clone of
// `con`; answers the batch number trimmed. EZarnException "Unable to create
// Journal Batch." (the cause inside) when anything fails.
QString WriteSDBookingJournal(const db::ConnectionPtr &con, const TSDJournalBatch &b,
                              const std::vector<TSDJournalRow> &rows);

class TfrmSDBookingJournal : public QWidget {
    Q_OBJECT
public:
    TfrmSDBookingJournal(db::ConnectionPtr con, const QString &userName, QWidget *parent = nullptr);
    ~TfrmSDBookingJournal() override;

    // The settings, each checked as the field's own check does; a refusal
    // raises and keeps the previous value (and the edit shows it again).
    void SetDateRange(const QDate &start, const QDate &end);
    void SetFromAcct(const QString &acct);
    void SetToAcct(const QString &acct);
    void SetBatchPeriod(const QString &period);
    // False when the user kept the previous date (a date outside the period).
    bool SetBatchDate(const QDate &date);
    void SetBatchDesc(const QString &desc);
    TSDJournalBatch Batch() const;

    int RowCount() const;
    // The text a cell of the grid shows.
    QString Cell(int row, int column) const;
    void SetCurrentRow(int row);
    void ToggleTick(int row);
    void TickAll(bool tick);
    int TickedCount() const { return int(ticked_.size()); }
    TSDJournalDetails CurrentDetails() const { return details_; }

    // OK: asks, writes, reports and closes; a failure is shown, the window
    // stays with its ticks. True when a batch was written.
    bool actOKExecute();
    // Pick for the control with the focus.
    void actPickExecute();
    const QString &CreatedBatch() const { return created_; }

    QDateEdit *edStart = nullptr, *edEnd = nullptr;
    // The accounts follow the shop's account edit mask.
    ui::MaskEdit *edFromAcct = nullptr, *edToAcct = nullptr;
    QLineEdit *edBatchDate = nullptr, *edBatchPeriod = nullptr, *edBatchDesc = nullptr;
    QLabel *lblContractor = nullptr, *lblBookingDates = nullptr, *lblBookingTimes = nullptr, *lblBookingDoc = nullptr;
    QTableView *dbgGL = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnPick = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Model;
    void reload();
    void showDetails();
    void updateActions();
    void showSettings();
    // The edit's text checked and stored through `set`; a refusal is shown
    // and the stored value put back.
    void commitEdit(QLineEdit *edit, const std::function<void(const QString &)> &set);

    db::ConnectionPtr con_;
    QString userName_;
    QDate start_, end_, batchDate_;
    QString fromAcct_, toAcct_, batchPeriod_, batchDesc_;
    std::vector<TSDJournalRow> rows_;
    QSet<double> ticked_;
    Model *model_ = nullptr;
    TSDJournalDetails details_;
    QString created_;
    bool committing_ = false;
    QMetaObject::Connection focusWatch_;
};

// The menu command: the window as a child of the main window.
void ShowSDBookingJournals();

} // namespace zarn::gl
