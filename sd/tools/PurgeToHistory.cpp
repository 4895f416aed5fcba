/*
 * Moves bookings that ended on or before a chosen date into history, with one transaction for each
 * booking. The dialog checks the date on OK, closes, asks for confirmation and then runs the
 * purge, passing its count to a working display that can stop it. The purge does not depend on the
 * dialog: it takes a connection, a date and an optional callback.
 */
#include "zarn/sd/PurgeToHistory.h"

#include "DialogButtons.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentDependants.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::sd {

// Returns how many bookings were moved, which can be fewer than were tried. The callback gets the
// number tried so far and returns true to stop; bookings committed by then stay in history.
int PurgeBookingsUpTo(const db::ConnectionPtr &con, const QDate &upTo, const std::function<bool(int done)> &progress)
{
    const db::ConnectionPtr tran = con->clone();
    QStringList ids;
    db::Query due(con, QStringLiteral("SELECT B.ID FROM BOOKING B WHERE B.ENDDATE <= :C ORDER BY B.ENDDATE, B.ID"));
    due.setParam(QStringLiteral("C"), upTo);
    for (due.open(); !due.eof(); due.next())
        ids << due[QStringLiteral("ID")].asString();
    // The id list is complete and the cursor closed before the first row is moved, so the loop
    // does not read from the table it is changing.
    due.close();
    int moved = 0, done = 0;
    for (const QString &id : ids) {
        {
            db::Transaction tx(*tran);
            // Claimed while still due: a purge or change meanwhile leaves it
            // to the other.
            if (tran->execute(QStringLiteral("UPDATE Booking SET ENDDATE = ENDDATE WHERE ID = :I AND ENDDATE <= :C"),
                              {{QStringLiteral("I"), id}, {QStringLiteral("C"), upTo}}) == 1 &&
                orders::MoveBookingRowToHistory(*tran, id, false)) {
                // Reached when both the claim and the move succeeded. Otherwise tx ends without a
                // commit and the booking is not counted.
                tx.commit();
                ++moved;
            }
        }
        ++done;
        if (progress && progress(done))
            break;
    }
    return moved;
}

TfrmPurgeToHistory::TfrmPurgeToHistory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPurgeToHistory"));
    setWindowTitle(QStringLiteral("Purge To History"));
    edDate = new QLineEdit;
    edDate->setObjectName(QStringLiteral("edDate"));
    // The filter uses bbnPick on focus changes, so the field must not get the focus before the
    // buttons below are made.
    edDate->installEventFilter(this);
    auto *info = new QGroupBox(QStringLiteral("Purge up to"));
    auto *row = new QHBoxLayout(info);
    row->addWidget(new QLabel(QStringLiteral("Date :")));
    row->addWidget(edDate);
    const TDialogButtons buttons = MakeDialogButtons(this, "bbnOK", [this] { bbnOKClick(); }, [this] { bbnPickClick(); });
    bbnOK = buttons.ok;
    bbnCancel = buttons.cancel;
    bbnHelp = buttons.help;
    bbnPick = buttons.pick;
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(info, 1);
    main->addLayout(buttons.column);
    date_ = QDate::currentDate().addDays(-30);
    edDate->setText(date_.toString(db::shortDateFormat()));
    CenterFormOnScreen(this);
}

// Stores a valid date in date_ and rewrites the field in the short format; after a refusal date_
// keeps its earlier value. Today passes, tomorrow does not.
bool TfrmPurgeToHistory::edDateExit()
{
    bbnPick->setEnabled(false);
    const auto refuse = [this](int number, const QString &text) {
        edDate->setFocus();
        edDate->selectAll();
        ui::showMessage(ui::MessageKind::Error, number, text);
        return false;
    };
    const std::optional<QDate> d = db::readShortDate(edDate->text().trimmed());
    if (!d)
        return refuse(6023, FormatZarnMessage(6023, {db::shortDateFormat().toUpper()}));
    if (*d > QDate::currentDate())
        return refuse(6380, LoadZarnResString(6380, {4}));
    date_ = *d;
    edDate->setText(date_.toString(db::shortDateFormat()));
    return true;
}

void TfrmPurgeToHistory::bbnPickClick()
{
    const QString picked = PickCalendar1(edDate->text());
    if (!picked.isEmpty())
        edDate->setText(picked);
}

void TfrmPurgeToHistory::bbnOKClick()
{
    // A date that fails the check moves nothing and keeps the dialog open.
    if (!edDateExit())
        return;
    // Closed before the question, so answering no ends the whole action instead of going back to
    // the date field.
    accept();
    if (!ui::confirm(18012, LoadZarnResString(18012)))
        return;
    const db::ConnectionPtr con = scheduling::ProgramConnection();
    const int due = con->scalar(QStringLiteral("SELECT COUNT(*) FROM BOOKING B WHERE B.ENDDATE <= :C"),
                                {{QStringLiteral("C"), date_}})
                        .toInt();
    // Total and progress are both capped at 65535. With 70000 bookings due, the display is full
    // after 65535 and stays so for the last 4465.
    ShowWorking(LoadZarnResString(5177), qMin(due, 65535));
    const auto end = qScopeGuard([] { WorkingEnd(); });
    PurgeBookingsUpTo(con, date_, [](int done) { return UpdateWorking(qMin(done, 65535)); });
}

bool TfrmPurgeToHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edDate) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            bbnPick->setEnabled(false); // the date is checked on OK
        else if (event->type() == QEvent::MouseButtonDblClick) {
            bbnPickClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PurgeBookingsToHistory()
{
    TfrmPurgeToHistory dialog(ui::dialogOwner());
    ui::prompter().runModal(dialog);
}

} // namespace zarn::sd
