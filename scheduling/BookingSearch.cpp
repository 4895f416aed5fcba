/*
 * Finds contractors and bookings through three modal dialogs: the contractors free on a day and
 * time span, the booking of a customer or prospect, and a filtered list of live or history
 * bookings. The Show functions build a dialog on the stack, run it and read its public fields
 * before it goes out of scope. The first two dialogs hold a reference to the contractor editor,
 * use its connection, day limits and contractor list, and so must not outlive it. Times of day are
 * compared as whole minutes, while the combo boxes hold them as text. The constructors load the
 * first list themselves, so a query that fails there throws out of the construction.
 */
#include "zarn/scheduling/BookingSearch.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/base/DocPick.h"
#include "zarn/scheduling/BookingAct.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace zarn::scheduling {

namespace {

// The date boxes are written with this and their text is later handed to PickCalendar2 or
// db::readShortDate, so the format here has to stay one that those two can read.
QString searchDay(const QDate &d)
{
    return d.toString(db::shortDateFormat());
}

QPushButton *searchButton(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit *searchEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// The rows of the contractor list in its order, read without moving the
// editor's current contractor.
QList<QPair<QString, QString>> listedContractors(TfrmEditVendDat &form)
{
    QList<QPair<QString, QString>> rows;
    db::Query &q = form.qryVend();
    // A contractor query that is not open gives an empty list, which the callers treat as nobody
    // found.
    if (!q.isActive())
        return rows;
    // The scroll handler is taken off for the walk, or it would run for the rows passed over and
    // make the editor follow them. Setting it to null afterwards matters, because a moved-from
    // object may still hold something callable.
    auto follow = std::move(q.afterScroll);
    q.afterScroll = nullptr;
    const db::Bookmark kept = q.bookmark();
    try {
        for (q.first(); !q.eof(); q.next())
            rows.append({q[QStringLiteral("ID")].asString(), q[QStringLiteral("Company")].asString()});
        q.gotoBookmark(kept);
    } catch (...) {
        // The same order as on the normal path: back to the kept row while the handler is still
        // off, then the handler, then the exception goes on to the caller.
        q.gotoBookmark(kept);
        q.afterScroll = std::move(follow);
        throw;
    }
    // Put back only after the bookmark is restored, so the return to the old row does not fire it
    // either.
    q.afterScroll = std::move(follow);
    return rows;
}

// The start list goes back before the finish, the finish list on after the
// start, when the start is not before the finish.
void keepOrder(QComboBox *start, QComboBox *finish, int &startMinutes, int &finishMinutes, bool startChanged)
{
    // Equal times count as out of order too, since a span must have some length. Both minute
    // values are references to the dialog's fields and are read again from the list that moved, so
    // the text shown and the number searched with stay the same.
    if (startMinutes < finishMinutes)
        return;
    ui::showMessage(ui::MessageKind::Error, 6007, FormatZarnMessage(6007, QList<int>{338, 338}, QVariantList{}));
    if (startChanged) {
        // The list the user just changed is the one that gives way. In a half-hour list with the
        // finish at 10:00, choosing 11:00 as the start puts the start on 09:30. The lower bound of
        // 0 avoids index -1, which would blank the box. Setting the index from code does not raise
        // activated, so this does not call the handlers again.
        start->setCurrentIndex(qMax(0, finish->currentIndex() - 1));
        startMinutes = TimeTextToMinutes(start->currentText());
    } else {
        // The mirror case: the finish goes to the entry after the start, and the upper bound keeps
        // it on the last entry of the list.
        finish->setCurrentIndex(qMin(finish->count() - 1, start->currentIndex() + 1));
        finishMinutes = TimeTextToMinutes(finish->currentText());
    }
}

} // namespace

// Returns the candidates that have neither a booking nor down time overlapping start to finish on
// the day, in the order they came in. Both tables are read once for the whole list rather than
// once for each contractor, and the IDs found there are gathered in a set of busy ones.
QStringList FreeContractors(db::Connection &con, const QStringList &candidates, const QDate &day, int start, int finish)
{
    // Without this an empty list would leave nothing to put between the brackets of the IN
    // conditions.
    if (candidates.isEmpty())
        return {};
    db::Params params;
    // The placeholder text and the values in params belong together. Both queries below use the
    // same text and the same :D, so the one set of parameters is bound to each of them.
    const QString in = db::boundList(candidates, QStringLiteral("V"), params);
    params.insert(QStringLiteral("D"), day);
    std::set<QString> busy;
    // Only the rows that end on or after the day: a contractor's past stays
    // unread however long it is.
    db::Query b(con.shared_from_this(), QStringLiteral("SELECT VENDID, BEGDATE, STARTTIME, FINISHTIME FROM Booking "
                                                       "WHERE VENDID IN (%1) AND ENDDATE >= :D")
                                            .arg(in));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        b.setParam(it.key(), it.value());
    b.open();
    // The query has already dropped rows that ended before the day, and this test drops those that
    // begin after it. For 12 March a booking from 10 to 14 March passes and one from 13 March does
    // not. The times of a booking over several days are tested as they stand on each day it
    // covers.
    for (; !b.eof(); b.next())
        if (b[QStringLiteral("BEGDATE")].asDate() <= day &&
            TimesOverlap(start, finish, b[QStringLiteral("STARTTIME")].asInteger(), b[QStringLiteral("FINISHTIME")].asInteger()))
            busy.insert(b[QStringLiteral("VENDID")].asString());
    db::Query d(con.shared_from_this(), QStringLiteral("SELECT VENDID, BEGDATE, STARTTIME, FINISHTIME, RECURRING FROM Vdowntm "
                                                       "WHERE VENDID IN (%1) AND ENDDATE >= :D")
                                            .arg(in));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        d.setParam(it.key(), it.value());
    d.open();
    for (; !d.eof(); d.next()) {
        const QDate begin = d[QStringLiteral("BEGDATE")].asDate();
        // Read as a floating-point number and then turned into 32 unsigned bits, since the upper
        // half of that range does not fit a signed 32-bit integer.
        const quint32 word = quint32(d[QStringLiteral("RECURRING")].asFloat());
        if (begin > day || !TimesOverlap(start, finish, d[QStringLiteral("STARTTIME")].asInteger(),
                                         d[QStringLiteral("FINISHTIME")].asInteger()))
            continue;
        // A zero word means no recurrence, so the down time blocks each day between its begin and
        // end dates. Otherwise RecurrenceSelectsDay decides, counting from the begin date, whether
        // this day is one of those it falls on.
        if (word == 0 || RecurrenceSelectsDay(word, begin, day))
            busy.insert(d[QStringLiteral("VENDID")].asString());
    }
    // Built from the candidates and not from the query rows, which keeps the caller's order and
    // lets a contractor with no rows at all count as free.
    QStringList free;
    for (const QString &id : candidates)
        if (!busy.count(id))
            free << id;
    return free;
}

// ---- free contractors -----------------------------------------------------------------

TfrmSrchVend::TfrmSrchVend(int start, TfrmEditVendDat &form, int finish, const QDate &date, QWidget *parent)
    : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmSrchVend"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    edSrchDate = searchEdit(this, "edSrchDate");
    // Read-only, because SearchDate is the value searched with and the box only shows it. Typed
    // text would let the two drift apart.
    edSrchDate->setReadOnly(true);
    cbStartTime = new QComboBox(this);
    cbStartTime->setObjectName(QStringLiteral("cbStartTime"));
    cbFinishTime = new QComboBox(this);
    cbFinishTime->setObjectName(QStringLiteral("cbFinishTime"));
    edFind = searchEdit(this, "edFind");
    bbnGO = searchButton(this, LoadZarnResString(2007), "bbnGO");
    top->addWidget(new QLabel(QStringLiteral("Date :"), this), 0, 0);
    top->addWidget(edSrchDate, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("From :"), this), 0, 2);
    top->addWidget(cbStartTime, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("To :"), this), 0, 4);
    top->addWidget(cbFinishTime, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Find :"), this), 1, 0);
    top->addWidget(edFind, 1, 1, 1, 4);
    top->addWidget(bbnGO, 1, 5);
    outer->addLayout(top);
    sagAvblVend = new QTableWidget(0, 3, this);
    sagAvblVend->setObjectName(QStringLiteral("sagAvblVend"));
    sagAvblVend->setHorizontalHeaderLabels({QString(), QStringLiteral("Contractor"), QString()});
    sagAvblVend->setColumnWidth(0, 11);
    sagAvblVend->setColumnWidth(1, 304);
    // The hidden third column holds the contractor's ID. GetSelectedVendor reads it from there, so
    // the row itself ties a company name to its ID.
    sagAvblVend->setColumnHidden(2, true);
    sagAvblVend->verticalHeader()->hide();
    sagAvblVend->setSelectionBehavior(QAbstractItemView::SelectRows);
    sagAvblVend->setSelectionMode(QAbstractItemView::SingleSelection);
    sagAvblVend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sagAvblVend->setMinimumWidth(340);
    outer->addWidget(sagAvblVend);
    auto *buttons = new QHBoxLayout;
    bbnPick = searchButton(this, LoadZarnResString(2002), "bbnPick");
    bbnOK = searchButton(this, LoadZarnResString(2000), "bbnOK");
    bbnCancel = searchButton(this, LoadZarnResString(2001), "bbnCancel");
    bbnHelp = searchButton(this, LoadZarnResString(2003), "bbnHelp");
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Qt does not support exceptions that leave a slot, so the handlers that query the database or
    // open the calendar are run through ui::runGuarded.
    connect(bbnGO, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnGOClick(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(edFind, &QLineEdit::textChanged, this, [this] { edFindChange(); });
    // Uses activated and not currentIndexChanged, so only a choice by the user runs the order
    // check. The index changes made further down in this constructor and by keepOrder stay silent.
    connect(cbStartTime, &QComboBox::activated, this, [this] { cbStartTimeChange(); });
    connect(cbFinishTime, &QComboBox::activated, this, [this] { cbFinishTimeChange(); });
    connect(sagAvblVend, &QTableWidget::cellDoubleClicked, this, [this] {
        // A double click closes the dialog as OK does, but only on a row that carries an ID.
        if (!GetSelectedVendor().isEmpty())
            accept();
    });

    SearchDate = date;
    edSrchDate->setText(searchDay(date));
    FillTimeCombo(*cbStartTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    FillTimeCombo(*cbFinishTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    // The minutes come straight from the caller and not from the lists, so the first search uses
    // the exact times given.
    StartMinutes = start;
    FinishMinutes = finish;
    // A combo box takes its first entry as current when it is filled. Blanking both first means
    // that entry is not left standing as if someone had chosen it.
    cbStartTime->setCurrentIndex(-1);
    cbFinishTime->setCurrentIndex(-1);
    SelectTimeInCombo(*cbStartTime, MinutesText(start));
    SelectTimeInCombo(*cbFinishTime, MinutesText(finish));
    // The first search needs SearchDate and both minute values, so it has to follow the lines that
    // set them. It is called directly here, so an exception leaves the constructor.
    bbnGOClick();
    sagAvblVend->setFocus();
}

// Runs at opening and on the GO button. It takes the editor's contractors, asks FreeContractors
// about all of them at once and lists those that come back, in the editor's order.
void TfrmSrchVend::bbnGOClick()
{
    PleaseWait(LoadZarnResString(5221));
    sagAvblVend->setRowCount(0);
    // PleaseWait must be matched by PleaseWaitEnd on both ways out, so the catch ends it before
    // passing the exception on. The table was emptied beforehand, so a failed search leaves no old
    // names on show.
    try {
        const QList<QPair<QString, QString>> listed = listedContractors(form_);
        QStringList ids;
        for (const auto &[id, company] : listed)
            ids << id;
        const QStringList free = FreeContractors(*form_.MainCon(), ids, SearchDate, StartMinutes, FinishMinutes);
        for (const auto &[id, company] : listed) {
            if (!free.contains(id))
                continue;
            // A new row goes in at the end, and its number is the row count before the insert.
            const int r = sagAvblVend->rowCount();
            sagAvblVend->insertRow(r);
            sagAvblVend->setItem(r, 0, new QTableWidgetItem);
            sagAvblVend->setItem(r, 1, new QTableWidgetItem(company));
            sagAvblVend->setItem(r, 2, new QTableWidgetItem(id));
        }
    } catch (...) {
        PleaseWaitEnd();
        throw;
    }
    setWindowTitle(QStringLiteral("Available Contractors for ") + searchDay(SearchDate));
    PleaseWaitEnd();
    if (sagAvblVend->rowCount() > 0)
        sagAvblVend->selectRow(0);
    // With no row there is no ID to hand back, so OK is off until a search finds someone.
    bbnOK->setEnabled(sagAvblVend->rowCount() > 0);
}

// Takes the new start first and then lets keepOrder correct it against the finish. The list of
// contractors changes only when GO is pressed.
void TfrmSrchVend::cbStartTimeChange()
{
    StartMinutes = TimeTextToMinutes(cbStartTime->currentText());
    keepOrder(cbStartTime, cbFinishTime, StartMinutes, FinishMinutes, true);
}

void TfrmSrchVend::cbFinishTimeChange()
{
    FinishMinutes = TimeTextToMinutes(cbFinishTime->currentText());
    keepOrder(cbStartTime, cbFinishTime, StartMinutes, FinishMinutes, false);
}

// Moves the selection to the first company that contains the text, ignoring case, wherever in the
// name it stands. Empty text or no match leaves the selection where it was.
void TfrmSrchVend::edFindChange()
{
    const QString find = edFind->text().trimmed().toUpper();
    if (find.isEmpty())
        return;
    for (int r = 0; r < sagAvblVend->rowCount(); ++r)
        if (sagAvblVend->item(r, 1)->text().toUpper().contains(find)) {
            sagAvblVend->selectRow(r);
            return;
        }
}

void TfrmSrchVend::bbnPickClick()
{
    const QDate d = PickCalendar2(edSrchDate->text());
    // Today is allowed and earlier days are refused, leaving SearchDate and the box unchanged. An
    // invalid QDate compares below a valid one, so it ends up in this branch as well.
    if (d < QDate::currentDate()) {
        ui::showMessage(ui::MessageKind::Error, 6362, FormatZarnMessage(6362, QList<int>{4}, QVariantList{}));
        return;
    }
    SearchDate = d;
    edSrchDate->setText(searchDay(d));
}

// Returns an empty string when no row is current. The item test covers a row whose hidden cell has
// not been filled.
QString TfrmSrchVend::GetSelectedVendor() const
{
    const int r = sagAvblVend->currentRow();
    if (r < 0 || !sagAvblVend->item(r, 2))
        return {};
    return sagAvblVend->item(r, 2)->text();
}

// On OK both the date, which the user may have changed, and the contractor ID are written back. On
// Cancel neither argument is touched, so the caller can keep using its own values.
bool ShowAvailableContractors(QDate &date, int start, int finish, QString &contractorID, TfrmEditVendDat &form)
{
    TfrmSrchVend dlg(start, form, finish, date, ui::dialogOwner());
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    date = dlg.SearchDate;
    contractorID = dlg.GetSelectedVendor();
    return true;
}

// ---- a customer's booking ---------------------------------------------------------------

TfrmSrchCust::TfrmSrchCust(bool customer, TfrmEditVendDat &form, const QDate &date, QWidget *parent)
    : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmSrchCust"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    edSrchDate = searchEdit(this, "edSrchDate");
    edSrchDate->setReadOnly(true);
    cbStartTime = new QComboBox(this);
    cbFinishTime = new QComboBox(this);
    auto *group = new QGroupBox(QStringLiteral("Booking for"), this);
    auto *groupRow = new QHBoxLayout(group);
    rbCustomer = new QRadioButton(QStringLiteral("Customer"), group);
    rbProspect = new QRadioButton(QStringLiteral("Prospect"), group);
    groupRow->addWidget(rbCustomer);
    groupRow->addWidget(rbProspect);
    edFind = searchEdit(this, "edFind");
    top->addWidget(new QLabel(QStringLiteral("Date :"), this), 0, 0);
    top->addWidget(edSrchDate, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("From :"), this), 0, 2);
    top->addWidget(cbStartTime, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("To :"), this), 0, 4);
    top->addWidget(cbFinishTime, 0, 5);
    top->addWidget(group, 1, 0, 1, 6);
    top->addWidget(new QLabel(QStringLiteral("Find :"), this), 2, 0);
    top->addWidget(edFind, 2, 1, 1, 5);
    outer->addLayout(top);
    dbgCust = new QTableWidget(0, 1, this);
    dbgCust->setObjectName(QStringLiteral("dbgCust"));
    dbgCust->setColumnWidth(0, 304);
    dbgCust->verticalHeader()->hide();
    dbgCust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(dbgCust);
    auto *buttons = new QHBoxLayout;
    bbnPick = searchButton(this, LoadZarnResString(2002), "bbnPick");
    bbnOK = searchButton(this, LoadZarnResString(2000), "bbnOK");
    bbnCancel = searchButton(this, LoadZarnResString(2001), "bbnCancel");
    bbnHelp = searchButton(this, LoadZarnResString(2003), "bbnHelp");
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    // OK is not tied to accept directly. bbnOKClick calls accept itself once a booking is found,
    // so a search without a result keeps the dialog open.
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(rbCustomer, &QRadioButton::clicked, this, [this] { rgCustPectClick(); });
    connect(rbProspect, &QRadioButton::clicked, this, [this] { rgCustPectClick(); });
    connect(edFind, &QLineEdit::textChanged, this, [this] { edFindChange(); });
    connect(cbStartTime, &QComboBox::activated, this, [this] { cbStartTimeChange(); });
    connect(cbFinishTime, &QComboBox::activated, this, [this] { cbFinishTimeChange(); });

    SearchDate = date;
    edSrchDate->setText(searchDay(date));
    FillTimeCombo(*cbStartTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    FillTimeCombo(*cbFinishTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    // The whole day, nothing selected.
    StartMinutes = form_.DayStart;
    FinishMinutes = form_.DayFinish;
    // The blank lists stand for the whole day held in the two minute fields. cbStartTimeChange
    // later tells from the finish list's index of -1 that no finish was chosen yet.
    cbStartTime->setCurrentIndex(-1);
    cbFinishTime->setCurrentIndex(-1);
    (customer ? rbCustomer : rbProspect)->setChecked(true);
    // Called by hand because setChecked does not raise clicked. This sets the title and header and
    // loads the first list of names.
    rgCustPectClick();
}

// Loads the customers or the prospects into the table and their IDs into ids_. Row n of the table
// and entry n of ids_ must belong to the same record, as selectCustomer and CurrentCustomer go
// from one to the other by position.
void TfrmSrchCust::fillNames()
{
    const bool customer = rbCustomer->isChecked();
    // A table name cannot be bound as a parameter, so it is put into the text, and it can only be
    // one of these two literals. The order by company is what the search in edFindChange relies
    // on, and ID settles the order of equal names.
    db::Query q(form_.MainCon(), QStringLiteral("SELECT ID, COMPANY FROM %1 ORDER BY COMPANY, ID")
                                     .arg(customer ? QStringLiteral("CUST") : QStringLiteral("PROSPECT")));
    q.open();
    // Cleared only after the query has opened, so a query that throws leaves the old rows and
    // their IDs still matching.
    ids_.clear();
    dbgCust->setRowCount(0);
    for (; !q.eof(); q.next()) {
        const int r = dbgCust->rowCount();
        dbgCust->insertRow(r);
        dbgCust->setItem(r, 0, new QTableWidgetItem(q[QStringLiteral("COMPANY")].asString()));
        ids_ << q[QStringLiteral("ID")].asString();
    }
    if (!ids_.isEmpty())
        dbgCust->selectRow(0);
}

void TfrmSrchCust::rgCustPectClick()
{
    const bool customer = rbCustomer->isChecked();
    setWindowTitle(customer ? QStringLiteral("Customer Booking Search") : QStringLiteral("Prospect Booking Search"));
    dbgCust->setHorizontalHeaderLabels({LoadZarnResString(customer ? 27 : 28)});
    fillNames();
}

void TfrmSrchCust::edFindChange()
{
    // Unlike the contractor search this compares by order and relies on sorted rows. With ADAMS,
    // MILLER and SMITH listed, typing n selects SMITH. Text beyond the last name leaves the
    // selection alone.
    const QString find = edFind->text().trimmed().toUpper();
    if (find.isEmpty())
        return;
    // The nearest company at or after the typed text.
    for (int r = 0; r < dbgCust->rowCount(); ++r)
        if (dbgCust->item(r, 0)->text().toUpper() >= find) {
            dbgCust->selectRow(r);
            return;
        }
}

// Selects the row of a known ID. An ID that is not in the current list, such as a prospect's while
// customers are shown, changes nothing.
void TfrmSrchCust::selectCustomer(const QString &id)
{
    const int r = int(ids_.indexOf(id));
    if (r >= 0)
        dbgCust->selectRow(r);
}

QString TfrmSrchCust::CurrentCustomer() const
{
    const int r = dbgCust->currentRow();
    // Both bounds are checked because the current row is -1 when nothing is selected, and the
    // table and ids_ are refilled one row at a time.
    return r >= 0 && r < ids_.size() ? ids_.at(r) : QString();
}

void TfrmSrchCust::cbStartTimeChange()
{
    // The first start chosen narrows the whole day to one step: start entry 4 sets the finish to
    // entry 5. Choosing the last entry puts both on it, and keepOrder then reports it and moves
    // the start back by one.
    if (cbFinishTime->currentIndex() < 0) {
        cbFinishTime->setCurrentIndex(qMin(cbFinishTime->count() - 1, cbStartTime->currentIndex() + 1));
        FinishMinutes = TimeTextToMinutes(cbFinishTime->currentText());
    }
    StartMinutes = TimeTextToMinutes(cbStartTime->currentText());
    keepOrder(cbStartTime, cbFinishTime, StartMinutes, FinishMinutes, true);
}

void TfrmSrchCust::cbFinishTimeChange()
{
    // While the start list is still blank StartMinutes is the start of the day, so choosing only a
    // finish searches from there up to the chosen time.
    FinishMinutes = TimeTextToMinutes(cbFinishTime->currentText());
    keepOrder(cbStartTime, cbFinishTime, StartMinutes, FinishMinutes, false);
}

void TfrmSrchCust::bbnPickClick()
{
    // Past dates are accepted here, unlike in the contractor search, since this looks for bookings
    // that already exist.
    SearchDate = PickCalendar2(edSrchDate->text());
    edSrchDate->setText(searchDay(SearchDate));
}

// Reads the customer's bookings of the day, picks one, moves the editor to it and only then
// accepts. Until the pick is certain nothing in the editor is moved for good, so a failed or empty
// search leaves the user where they were.
void TfrmSrchCust::bbnOKClick()
{
    PleaseWait(LoadZarnResString(5221));
    QString foundVend, foundBooking;
    try {
        const bool customer = rbCustomer->isChecked();
        // The bookings of the customer on the day, in one statement.
        db::Query q(form_.MainCon(), QStringLiteral("SELECT ID, VENDID, STARTTIME, FINISHTIME FROM Booking WHERE %1 = :C "
                                                    "AND BEGDATE <= :D AND ENDDATE >= :D ORDER BY STARTTIME, ID")
                                         .arg(customer ? QStringLiteral("CUSTID") : QStringLiteral("ProspectID")));
        q.setParam(QStringLiteral("C"), CurrentCustomer());
        q.setParam(QStringLiteral("D"), SearchDate);
        q.open();
        // Keeps one booking for each contractor. The rows come by start time and the first one
        // stays, so of two overlapping bookings at 09:00 and 14:00 with the same contractor the
        // 09:00 one is used.
        QHash<QString, QString> byVendor;
        for (; !q.eof(); q.next())
            if (TimesOverlap(StartMinutes, FinishMinutes, q[QStringLiteral("STARTTIME")].asInteger(),
                             q[QStringLiteral("FINISHTIME")].asInteger()) &&
                !byVendor.contains(q[QStringLiteral("VENDID")].asString()))
                byVendor.insert(q[QStringLiteral("VENDID")].asString(), q[QStringLiteral("ID")].asString());
        // The first contractor of the editor's list that holds one.
        for (const auto &[id, company] : listedContractors(form_))
            if (byVendor.contains(id)) {
                // The editor's order decides between contractors, not the time. If the first
                // contractor in the list has a booking at 14:00 and the second one at 09:00, the
                // 14:00 booking is the result.
                foundVend = id;
                foundBooking = byVendor.value(id);
                break;
            }
    } catch (...) {
        PleaseWaitEnd();
        throw;
    }
    // Ended before any message is shown, so the wait notice is gone while the user reads it.
    PleaseWaitEnd();
    // Also reached when the bookings belong only to contractors outside the editor's list. The
    // dialog stays open for another date, time or name.
    if (foundVend.isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 6375, LoadZarnResString(6375));
        return;
    }
    // The editor's own queries are moved, contractor first and booking second, so the position
    // they are left on is the result the user sees after the dialog closes.
    db::Query &vend = form_.qryVend();
    vend.locate(QStringLiteral("ID"), {foundVend});
    form_.LocateContractor(foundVend);
    form_.tblBooking().locate(QStringLiteral("ID"), {foundBooking});
    FoundContractor = foundVend;
    FoundBooking = foundBooking;
    ui::showMessage(ui::MessageKind::Info, 18011, LoadZarnResString(18011));
    accept();
}

// Only the date goes back through the arguments. The contractor and booking found are passed on by
// the editor's position, which bbnOKClick has set by the time the dialog is accepted. Cancel
// leaves the date as it was.
bool ShowCustomerBookingSearch(QDate &date, bool customer, TfrmEditVendDat &form)
{
    TfrmSrchCust dlg(customer, form, date, ui::dialogOwner());
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    date = dlg.SearchDate;
    return true;
}

// ---- find booking ------------------------------------------------------------------------

TfrmFindBooking::TfrmFindBooking(bool history, QWidget *parent) : QDialog(parent), History(history)
{
    setObjectName(QStringLiteral("frmFindBooking"));
    setWindowTitle(history ? QStringLiteral("Booking History") : QStringLiteral("Find Booking."));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *finds = new QGridLayout;
    edCompany = searchEdit(this, "edCompany");
    edFirst = searchEdit(this, "edFirst");
    edPhone = searchEdit(this, "edPhone");
    edDoc = searchEdit(this, "edDoc");
    edAdress = searchEdit(this, "edAdress");
    edStart = searchEdit(this, "edStart");
    const struct {
        const char *label;
        QLineEdit *box;
    } rows[] = {{"Customer :", edCompany}, {"First Name :", edFirst}, {"Phone :", edPhone},
                {"Doc # :", edDoc},        {"Ship Addr :", edAdress}, {"Start Date :", edStart}};
    int r = 0;
    for (const auto &row : rows) {
        // Two label and box pairs to a grid row. The fourth pair, r = 3, goes to row 1 with its
        // label in column 2 and its box in column 3.
        finds->addWidget(ui::buddyLabel(QLatin1String(row.label), row.box, this), r / 2, (r % 2) * 2);
        finds->addWidget(row.box, r / 2, (r % 2) * 2 + 1);
        // The dialog watches the focus, double clicks and keys of these boxes in eventFilter,
        // which runs the search when an edited box is left and decides what Pick refers to.
        row.box->installEventFilter(this);
        ++r;
    }
    auto *dayButtons = new QHBoxLayout;
    sbnFRwnd = searchButton(this, QStringLiteral("Prev Week"), "sbnFRwnd");
    sbnRwnd = searchButton(this, QStringLiteral("Prev Day"), "sbnRwnd");
    sbnFwd = searchButton(this, QStringLiteral("Next Day"), "sbnFwd");
    sbnFFwd = searchButton(this, QStringLiteral("Next Week"), "sbnFFwd");
    for (QPushButton *b : {sbnFRwnd, sbnRwnd, sbnFwd, sbnFFwd})
        dayButtons->addWidget(b);
    left->addLayout(finds);
    left->addLayout(dayButtons);
    dbgBookings = new QTableWidget(0, 4, this);
    dbgBookings->setObjectName(QStringLiteral("dbgBookings"));
    dbgBookings->setAccessibleName(windowTitle());
    dbgBookings->setHorizontalHeaderLabels({LoadZarnResString(3158), LoadZarnResString(3159), QStringLiteral("Begining"),
                                            QStringLiteral("D")});
    dbgBookings->setColumnWidth(0, 185);
    dbgBookings->setColumnWidth(1, 185);
    dbgBookings->setColumnWidth(2, 80);
    dbgBookings->setColumnWidth(3, 24);
    dbgBookings->verticalHeader()->hide();
    dbgBookings->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBookings->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBookings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBookings->setMinimumWidth(500);
    dbgBookings->setMinimumHeight(200);
    left->addWidget(dbgBookings);
    gbInfo = new QGroupBox(QStringLiteral("Information"), this);
    auto *info = new QGridLayout(gbInfo);
    const auto infoLabel = [this](const char *name) {
        auto *l = new QLabel(gbInfo);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        return l;
    };
    lblContractor = infoLabel("lblContractor");
    lblPhone = infoLabel("lblPhone");
    lblDocType = infoLabel("lblDocType");
    lblDoc = infoLabel("lblDoc");
    lblWho = infoLabel("lblWho");
    lblWhere = infoLabel("lblWhere");
    lblWhen = infoLabel("lblWhen");
    memNote = new QPlainTextEdit(gbInfo);
    memTodo = new QPlainTextEdit(gbInfo);
    memNote->setReadOnly(true);
    memTodo->setReadOnly(true);
    memNote->setMaximumHeight(70);
    memTodo->setMaximumHeight(70);
    info->addWidget(new QLabel(QStringLiteral("Contractor :"), gbInfo), 0, 0);
    info->addWidget(lblContractor, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Phone :"), gbInfo), 1, 0);
    info->addWidget(lblPhone, 1, 1);
    info->addWidget(lblDocType, 2, 0);
    info->addWidget(lblDoc, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("Who :"), gbInfo), 3, 0);
    info->addWidget(lblWho, 3, 1);
    info->addWidget(new QLabel(QStringLiteral("Where :"), gbInfo), 4, 0);
    info->addWidget(lblWhere, 4, 1);
    info->addWidget(new QLabel(QStringLiteral("When :"), gbInfo), 5, 0);
    info->addWidget(lblWhen, 5, 1);
    info->addWidget(memNote, 6, 0, 1, 2);
    info->addWidget(memTodo, 7, 0, 1, 2);
    left->addWidget(gbInfo);
    outer->addLayout(left);
    auto *buttons = new QVBoxLayout;
    bbnOk = searchButton(this, LoadZarnResString(2000), "bbnOk");
    bbnPick = searchButton(this, LoadZarnResString(2002), "bbnPick");
    bbnCancel = searchButton(this, LoadZarnResString(2001), "bbnCancel");
    bbnHelp = searchButton(this, LoadZarnResString(2003), "bbnHelp");
    btnActivity = searchButton(this, QStringLiteral("Activity"), "btnActivity");
    for (QPushButton *b : {bbnOk, bbnPick, bbnCancel, bbnHelp, btnActivity})
        buttons->addWidget(b);
    buttons->addStretch();
    outer->addLayout(buttons);
    // Pick has no meaning until a box with a pick list gets the focus.
    bbnPick->setEnabled(false);

    connect(bbnOk, &QPushButton::clicked, this, [this] { bbnOkClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(btnActivity, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actActivityExecute(); }); });
    connect(sbnFRwnd, &QPushButton::clicked, this, [this] { moveStart(-7); });
    connect(sbnRwnd, &QPushButton::clicked, this, [this] { moveStart(-1); });
    connect(sbnFwd, &QPushButton::clicked, this, [this] { moveStart(1); });
    connect(sbnFFwd, &QPushButton::clicked, this, [this] { moveStart(7); });
    // Fires on a move by the user and also while Quick empties and refills the table, so
    // showCurrent must cope with having no current booking.
    connect(dbgBookings, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    connect(dbgBookings, &QTableWidget::cellDoubleClicked, this, [this] { bbnOkClick(); });
    // Raised by typing only and not by setText, so values that bbnPickClick puts in do not mark
    // the boxes as changed. bbnPickClick calls Quick itself instead.
    for (QLineEdit *box : {edCompany, edFirst, edPhone, edDoc, edAdress})
        connect(box, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    // The date changes only through the calendar, the day and week buttons and Backspace, so its
    // text stays in the format that Quick reads.
    edStart->setReadOnly(true);
    Result = TBookingInfo{};
    // All boxes are empty at this point, so the dialog opens with the bookings unfiltered.
    Quick();
}

// Turns the filled boxes into SQL conditions, reads customers and prospects in one union and
// rebuilds the table from found_. Each row number of the table is the index into found_, so the
// rows must be added in that order and must not be sorted in the table.
void TfrmFindBooking::Quick()
{
    QStringList conditions;
    db::Params params;
    // Adds the condition and its parameter together, so a placeholder is never left without a
    // value. Typing smith under Customer gives UPPER(C.COMPANY) LIKE :CO with the contains pattern
    // for SMITH. An empty box adds neither.
    const auto like = [&](QLineEdit *box, const QString &expr, const QString &name) {
        const QString text = box->text().trimmed().toUpper();
        if (text.isEmpty())
            return;
        conditions << QStringLiteral("AND UPPER(%1) LIKE :%2").arg(expr, name);
        params.insert(name, db::likeContains(text));
    };
    like(edCompany, QStringLiteral("C.COMPANY"), QStringLiteral("CO"));
    // An empty or unreadable date sets no condition and leaves StartDate alone, so the day buttons
    // can still go on from the last date.
    if (const std::optional<QDate> d = db::readShortDate(edStart->text()); d && !edStart->text().trimmed().isEmpty()) {
        StartDate = *d;
        conditions << QStringLiteral("AND B.BEGDATE >= :SD");
        params.insert(QStringLiteral("SD"), *d);
    }
    like(edPhone, QStringLiteral("C.PHONE"), QStringLiteral("PH"));
    like(edFirst, QStringLiteral("C.FIRSTNAME"), QStringLiteral("FN"));
    like(edDoc, QStringLiteral("B.OEINV"), QStringLiteral("DOC"));
    like(edAdress, QStringLiteral("o.ShipTo1"), QStringLiteral("SH"));
    // Must test the box just as the lambda above does, since the condition on o.ShipTo1 is valid
    // only when half has joined OE under that name.
    const bool shipTo = !edAdress->text().trimmed().isEmpty();
    const QString table = History ? QStringLiteral("BOOKINGHIST") : QStringLiteral("BOOKING");
    // Both halves of the union share this text, which gives them the same columns in the same
    // order as UNION ALL requires. Live bookings get a constant FALSE for Deleted, so the reading
    // loop serves both tables.
    const QString select = QStringLiteral("SELECT UPPER(C.COMPANY) AS COMPANY, B.BEGDATE, UPPER(C.PHONE) AS PHONE, B.STARTTIME, "
                                          "C.FIRSTNAME, C.ADDR1, C.ADDR2, B.NOTE, B.TODO, B.VENDID, TRIM(B.OEINV) AS OEINV, "
                                          "B.OEDT, C.BUSRES, %1 AS Deleted, B.ID, V.COMPANY AS V_COMPANY")
                               .arg(History ? QStringLiteral("B.Deleted") : QStringLiteral("FALSE"));
    const auto half = [&](const QString &names, const QString &key, const QStringList &where) {
        // Customers and prospects are both given the alias C, so one set of conditions fits either
        // half. The inner join keeps just the bookings that have a matching record in that half.
        QStringList sql{select, QStringLiteral("FROM %1 B INNER JOIN %2 C ON B.%3 = C.ID").arg(table, names, key)};
        if (shipTo)
            sql << QStringLiteral("  LEFT OUTER JOIN OE o ON b.OEInv = o.Number AND b.OEDT = o.Type");
        // The condition 0=0 is always true and lets each further one start with AND, whether or
        // not there are any.
        sql << QStringLiteral("LEFT OUTER JOIN Vend V ON V.ID = B.VENDID") << QStringLiteral("WHERE 0=0") << where;
        return sql.join(QLatin1Char('\n'));
    };
    const auto sqlOf = [&](const QStringList &where) {
        // The conditions appear in both halves under the same parameter names. The order is given
        // by column number, the second being BEGDATE, so the latest bookings come first.
        return half(QStringLiteral("PROSPECT"), QStringLiteral("ProspectID"), where) + QStringLiteral("\nUNION ALL\n") +
               half(QStringLiteral("CUST"), QStringLiteral("CUSTID"), where) + QStringLiteral("\nORDER BY 2 DESC");
    };
    // Fills a vector of its own and returns it only when complete, so a failure halfway leaves
    // found_ as it was.
    const auto run = [&](const QString &sql, const db::Params &p) {
        db::Query q(db::ConnectionPtr(ProgramConnection()), sql);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        std::vector<TFoundBooking> rows;
        for (; !q.eof(); q.next()) {
            TFoundBooking f;
            f.Company = q[QStringLiteral("COMPANY")].asString();
            f.BegDate = q[QStringLiteral("BEGDATE")].asDate();
            f.Phone = q[QStringLiteral("PHONE")].asString();
            f.StartTime = q[QStringLiteral("STARTTIME")].asInteger();
            f.FirstName = q[QStringLiteral("FIRSTNAME")].asString();
            f.Addr1 = q[QStringLiteral("ADDR1")].asString();
            f.Addr2 = q[QStringLiteral("ADDR2")].asString();
            f.Note = q[QStringLiteral("NOTE")].asString();
            f.ToDo = q[QStringLiteral("TODO")].asString();
            f.VendID = q[QStringLiteral("VENDID")].asString();
            f.OEInv = q[QStringLiteral("OEINV")].asString();
            f.OEDT = q[QStringLiteral("OEDT")].asString();
            f.BusRes = q[QStringLiteral("BUSRES")].asBoolean();
            f.Deleted = q[QStringLiteral("Deleted")].asBoolean();
            f.ID = q[QStringLiteral("ID")].asString();
            f.Contractor = q[QStringLiteral("V_COMPANY")].asString();
            rows.push_back(f);
        }
        return rows;
    };
    PleaseWait(LoadZarnResString(5000));
    try {
        try {
            found_ = run(sqlOf(conditions), params);
        } catch (const std::exception &) {
            // If the filtered query fails, the whole list is read instead. That text has no
            // placeholders, hence the empty parameters. When this one throws as well, the outer
            // catch ends the wait notice and passes the exception on.
            found_ = run(sqlOf({}), {});
        }
    } catch (...) {
        PleaseWaitEnd();
        throw;
    }
    PleaseWaitEnd();
    dbgBookings->setRowCount(0);
    for (const TFoundBooking &f : found_) {
        const int r = dbgBookings->rowCount();
        dbgBookings->insertRow(r);
        dbgBookings->setItem(r, 0, new QTableWidgetItem(f.Contractor));
        dbgBookings->setItem(r, 1, new QTableWidgetItem(f.Company));
        auto *date = new QTableWidgetItem(f.BegDate.toString(QStringLiteral("dd/MM/yyyy")));
        date->setTextAlignment(Qt::AlignCenter);
        dbgBookings->setItem(r, 2, date);
        auto *deleted = new QTableWidgetItem(f.Deleted ? QString(QChar(0x2714)) : QString());
        deleted->setTextAlignment(Qt::AlignCenter);
        dbgBookings->setItem(r, 3, deleted);
    }
    // The mark can only appear in history rows, so for live bookings the column would always be
    // empty.
    dbgBookings->setColumnHidden(3, !History);
    // The names and dates whole, however long the demo's or the shop's.
    for (const int col : {0, 1, 2})
        ui::growColumnToContents(*dbgBookings, col);
    ui::widenToColumns(*dbgBookings);
    if (!found_.empty())
        dbgBookings->selectRow(0);
    // In the history OK merely closes the dialog and works without rows. In the live search it
    // needs a booking to return.
    bbnOk->setEnabled(History || !found_.empty());
    btnActivity->setEnabled(!found_.empty());
    // Called directly because an empty result selects no row and might raise no change signal,
    // which would leave the details of the previous search standing.
    showCurrent();
    // These texts have now been searched for, so leaving a box without typing again does not
    // repeat the query.
    changed_ = false;
}

// The pointer goes into found_ and is valid only until Quick replaces it, so it must not be kept
// across a search. The bounds test covers having no current row and the moments when the table and
// found_ differ in length.
const TFoundBooking *TfrmFindBooking::current() const
{
    const int r = dbgBookings->currentRow();
    return r >= 0 && r < int(found_.size()) ? &found_[size_t(r)] : nullptr;
}

QString TfrmFindBooking::Who() const
{
    const TFoundBooking *f = current();
    if (!f)
        return {};
    // BusRes decides which name comes first. With company SMITH and first name Ann it gives SMITH
    // Ann when set and Ann SMITH when not. The outer trim removes the space left over when one of
    // them is empty.
    return (f->BusRes ? f->Company.trimmed() + QLatin1Char(' ') + f->FirstName.trimmed()
                      : f->FirstName.trimmed() + QLatin1Char(' ') + f->Company.trimmed())
        .trimmed();
}

QString TfrmFindBooking::Where() const
{
    const TFoundBooking *f = current();
    return f ? (f->Addr1.trimmed() + QLatin1Char(' ') + f->Addr2.trimmed()).trimmed() : QString();
}

QString TfrmFindBooking::When() const
{
    const TFoundBooking *f = current();
    if (!f)
        return {};
    // The date follows the short date setting, and the minutes become a twelve-hour time: 810
    // shows as 01:30 PM.
    return searchDay(f->BegDate) + QStringLiteral(" at ") + MinutesToTime(f->StartTime).toString(QStringLiteral("hh:mm AP"));
}

QString TfrmFindBooking::TypeLabel() const
{
    const TFoundBooking *f = current();
    // A booking without a document type and having no booking at all show the same label.
    if (!f || f->OEDT.trimmed().isEmpty())
        return QStringLiteral("N/A :");
    static const QHash<QString, int> texts{{QStringLiteral("B"), 21}, {QStringLiteral("C"), 17}, {QStringLiteral("O"), 19},
                                           {QStringLiteral("I"), 7},  {QStringLiteral("Q"), 11}, {QStringLiteral("M"), 15}};
    // A type that is not in the table falls back to text 23, so an unknown code still gets a
    // label. The code is trimmed first, as padding would make the lookup miss.
    return LoadZarnResString(texts.value(f->OEDT.trimmed(), 23)) + QStringLiteral(" :");
}

// Writes every detail field even without a booking, which blanks them instead of keeping those of
// the row left behind.
void TfrmFindBooking::showCurrent()
{
    const TFoundBooking *f = current();
    lblContractor->setText(f ? f->Contractor : QString());
    lblPhone->setText(f ? f->Phone : QString());
    lblDocType->setText(TypeLabel());
    lblDoc->setText(f ? f->OEInv : QString());
    lblWho->setText(Who());
    lblWhere->setText(Where());
    lblWhen->setText(When());
    memNote->setPlainText(f ? f->Note : QString());
    memTodo->setPlainText(f ? f->ToDo : QString());
}

// Counts from StartDate and not from the text, so it works after Backspace has emptied the box. It
// sets the date for the next Quick and does not search by itself.
void TfrmFindBooking::moveStart(int days)
{
    StartDate = StartDate.addDays(days);
    edStart->setText(searchDay(StartDate));
}

// Chosen is what tells a caller that a booking was picked, because the dialog is accepted in
// either case. The date is returned with the time at midnight, as the start time is not part of
// it.
void TfrmFindBooking::bbnOkClick()
{
    if (const TFoundBooking *f = current()) {
        Result.VendID = f->VendID;
        Result.Date = QDateTime(f->BegDate, QTime(0, 0));
        Result.Chosen = true;
    }
    accept();
}

void TfrmFindBooking::actActivityExecute()
{
    const TFoundBooking *f = current();
    if (!f)
        return;
    TfrmBookingAct act(f->ID, {}, this);
    ui::prompter().runModal(act);
}

// Acts on pickBox_, the box last entered or double clicked, because pressing the button has taken
// the focus away from it. A picked name, phone or document empties the other two and the first
// name, so old text cannot narrow the result, while address and start date stay in force.
void TfrmFindBooking::bbnPickClick()
{
    const db::ConnectionPtr con = ProgramConnection();
    const QString table = History ? QStringLiteral("BOOKINGHIST") : QStringLiteral("BOOKING");
    // Offers only customers and prospects that have a booking in the table being searched. Cancel
    // gives an empty string, and the callers below then leave the boxes and the list alone.
    const auto pickName = [&](const QString &caption, const QString &field) -> QString {
        QVariant result;
        if (!PickRecordUnionRes(con,
                                {QStringLiteral("SELECT C.COMPANY, C.ADDR1, C.CITY, C.PHONE FROM CUST C INNER JOIN %1 B ON "
                                                "C.ID = B.CUSTID")
                                     .arg(table),
                                 QStringLiteral("SELECT P.COMPANY, P.ADDR1, P.CITY, P.PHONE FROM PROSPECT P INNER JOIN %1 B ON "
                                                "P.ID = B.ProspectID")
                                     .arg(table)},
                                caption, field, result, false, 0, QString(), {3121, 3043, 3044, 3045},
                                {QStringLiteral("COMPANY"), QStringLiteral("ADDR1"), QStringLiteral("CITY"),
                                 QStringLiteral("PHONE")},
                                {3121, 3043, 3044, 3045}))
            return QString();
        return result.toString();
    };
    if (pickBox_ == edCompany) {
        const QString v = pickName(QStringLiteral("Customers / Prospect Company Name."), QStringLiteral("COMPANY"));
        if (v.isEmpty())
            return;
        edCompany->setText(v);
        edPhone->clear();
        edFirst->clear();
        edDoc->clear();
    } else if (pickBox_ == edPhone) {
        const QString v = pickName(QStringLiteral("Customers / Prospect Phone Number."), QStringLiteral("PHONE"));
        if (v.isEmpty())
            return;
        edPhone->setText(v);
        edCompany->clear();
        edFirst->clear();
        edDoc->clear();
    } else if (pickBox_ == edDoc) {
        QString number;
        TDocType type = dtNone;
        using picklists::TOEDocOption;
        // The call fills both number and type, but only the number goes into the filter.
        if (!picklists::CallPickOEDoc(con, TDocTypes{dtInvoice, dtOrder, dtQuote, dtGroupQuote}, {},
                                      picklists::TOEDocOptions{TOEDocOption::ooWastagePosted, TOEDocOption::ooInternal,
                                                               TOEDocOption::ooStockTrans},
                                      number, type))
            return;
        edDoc->setText(number.trimmed());
        edCompany->clear();
        edFirst->clear();
        edPhone->clear();
    } else if (pickBox_ == edStart) {
        // With an empty box the calendar opens on the last date used. The branch returns before
        // Quick, so the new date counts from the next search on.
        StartDate = PickCalendar2(edStart->text().isEmpty() ? searchDay(StartDate) : edStart->text());
        edStart->setText(searchDay(StartDate));
        return;
    } else {
        return;
    }
    Quick();
}

bool TfrmFindBooking::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box) {
        if (event->type() == QEvent::FocusIn) {
            // Starts watching for edits in this box alone. Typing in the previous one was dealt
            // with by its FocusOut, which Qt delivers first.
            changed_ = false;
            pickBox_ = box;
            bbnPick->setEnabled(box == edCompany || box == edPhone || box == edDoc || box == edStart);
        } else if (event->type() == QEvent::FocusOut) {
            // Qt has already moved the focus when FocusOut arrives, so this shows whether Pick is
            // where it went. Disabling the button then would lose the very click that is under
            // way.
            if (!bbnPick->hasFocus())
                bbnPick->setEnabled(false);
            // Searches once when an edited box is left rather than on each key, which spares the
            // database a query for every letter.
            if (changed_ && box != edStart)
                ui::runGuarded([this] { Quick(); });
        } else if (event->type() == QEvent::MouseButtonDblClick && box != edFirst && box != edAdress) {
            // A double click is a shortcut for Pick. The first name and address boxes have no pick
            // list, so there it just selects text as usual.
            pickBox_ = box;
            ui::runGuarded([this] { bbnPickClick(); });
        } else if (box == edStart && event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
            // A read-only box ignores Backspace, so this is how the date condition is removed.
            // Returning true stops the key from going any further.
            edStart->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The modal result is not looked at, since info.Chosen carries the answer. It is overwritten in
// every case, and Cancel gives the empty TBookingInfo set in the constructor.
void ShowFindBooking(TBookingInfo &info)
{
    TfrmFindBooking dlg(false, ui::dialogOwner());
    ui::prompter().runModal(dlg);
    info = dlg.Result;
}

// For viewing only: whatever row was current when the dialog closed is dropped.
void ShowBookingHistory()
{
    TfrmFindBooking dlg(true, ui::dialogOwner());
    ui::prompter().runModal(dlg);
}

void ShowLookupBookings()
{
    TfrmFindBooking dlg(false, ui::dialogOwner());
    // The same live search as ShowFindBooking under another title, set after construction because
    // the constructor writes its own. The selection is not returned.
    dlg.setWindowTitle(QStringLiteral("Lookup Bookings."));
    ui::prompter().runModal(dlg);
}

} // namespace zarn::scheduling
