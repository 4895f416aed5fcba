#pragma once
// Every booking that ended on or before a date moved from Booking to
// BookingHist, its activity rows re-pointed to the history row.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace zarn::sd {

// Moves the bookings one by one, each booking's history row, activity and
// delete in one unit of work on a second connection: a failure leaves that
// booking live and out of history and is passed on, the bookings moved
// before it stay moved. A booking moved or changed meanwhile by someone else
// is left alone. `progress` is told the number done after each booking and
// answers true to stop. Answers the number moved.
int PurgeBookingsUpTo(const db::ConnectionPtr &con, const QDate &upTo, const std::function<bool(int done)> &progress = {});

class TfrmPurgeToHistory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPurgeToHistory(QWidget *parent = nullptr);

    // Leaving the date box: a date not after today, else refused with the
    // reason and the focus back in the box.
    bool edDateExit();
    void bbnOKClick();
    void bbnPickClick();
    QDate PurgeDate() const { return date_; }

    QLineEdit *edDate;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnPick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate date_;
};

// The program's "&Purge to History" command.
void PurgeBookingsToHistory();

} // namespace zarn::sd
