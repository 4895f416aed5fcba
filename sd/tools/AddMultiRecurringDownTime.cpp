/*
 * Adds one recurring down time for several contractors at a time and reports those who could not
 * take it. The dialog gathers dates, times in minutes, a packed recurrence word and the ticked
 * contractor IDs, and Request() bundles them for AddMultiDownTime. That function expands the word
 * into days, checks each contractor's bookings and down time against them, and stores one row per
 * free contractor in a single transaction. The recurrence controls are left to a
 * TRecurrenceRuleEditor, to which their handlers forward. The date, time and tick handlers end in
 * updateOK, which decides whether OK can be pressed.
 */
#include "zarn/sd/AddMultiRecurringDownTime.h"

#include "DialogButtons.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/scheduling/Downtime.h"
#include "zarn/scheduling/RecurrenceRule.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::sd {

using namespace zarn::scheduling;

// The word is judged with `begin` as its start date. Both ends are included, and each selected day
// becomes a range of its own with the same begin and end. An invalid begin, or one after `end`,
// gives an empty list.
QList<TDtmD> PatternDays(quint32 word, const QDate &begin, const QDate &end)
{
    QList<TDtmD> days;
    for (QDate d = begin; d.isValid() && d <= end; d = d.addDays(1))
        if (RecurrenceSelectsDay(word, begin, d))
            days.append({d, d});
    return days;
}

// The IDs arrive as the database holds them, so surrounding blanks are cut before they are listed:
// "  12" and "  15" read as "12, 15".
QString ConflictMessage(const QStringList &conflicts)
{
    QStringList trimmed;
    for (const QString &c : conflicts)
        trimmed << c.trimmed();
    return QStringLiteral("The Down Time could not be added for the following Contractors as there was a conflict with an "
                          "existing Booking / Down Time.\r") +
           trimmed.join(QStringLiteral(", "));
}

namespace {

// One stored booking or down time, cut down to what the clash test needs: inclusive dates, times
// in minutes and the recurrence word. Word stays 0 for bookings, which take up every day from Beg
// to End.
struct TWindowRow {
    QDate Beg, End;
    int Start = 0, Finish = 0;
    quint32 Word = 0; // down time only
};

// The contractor's rows of `table` that share a day with begin..end, read
// once for all pattern days.
QList<TWindowRow> rowsOver(const db::ConnectionPtr &con, const QString &table, bool recurring, const QString &vend,
                           const QDate &begin, const QDate &end)
{
    QList<TWindowRow> rows;
    // Both ends count: for a request from the 10th to the 20th, a row ending on the 10th is read
    // and one ending on the 9th is not. %1 and %2 go into the SQL as text, so `table` must be a
    // name fixed in code; the values are bound.
    db::Query q(con, QStringLiteral("SELECT BEGDATE, ENDDATE, STARTTIME, FINISHTIME%1 FROM %2 WHERE VENDID = :V "
                                    "AND ENDDATE >= :B AND BEGDATE <= :E")
                         .arg(recurring ? QStringLiteral(", RECURRING") : QString(), table));
    q.setParam(QStringLiteral("V"), vend);
    q.setParam(QStringLiteral("B"), begin);
    q.setParam(QStringLiteral("E"), end);
    // RECURRING is read on the same condition on which it was selected. It comes back as a
    // floating number because AddMultiDownTime stores it as a double, which holds each 32-bit
    // value exactly.
    for (q.open(); !q.eof(); q.next())
        rows.append({q[QStringLiteral("BEGDATE")].asDate(), q[QStringLiteral("ENDDATE")].asDate(),
                     q[QStringLiteral("STARTTIME")].asInteger(), q[QStringLiteral("FINISHTIME")].asInteger(),
                     recurring ? quint32(q[QStringLiteral("RECURRING")].asFloat()) : 0u});
    return rows;
}

// True when the row takes up some of start..finish on `day`. A down time row must also have `day`
// in its own pattern, counted from the row's begin date and not from the request's, so a weekly
// row spanning a month does not block the days between its occurrences.
bool meetsDay(const TWindowRow &r, const QDate &day, int start, int finish, bool recurring)
{
    if (!DatesOverlap(day, day, r.Beg, r.End) || !TimesOverlap(start, finish, r.Start, r.Finish))
        return false;
    return !recurring || RecurrenceSelectsDay(r.Word, r.Beg, day);
}

} // namespace

// Works in two passes: first the contractors are sorted into conflicts and accepted, then the rows
// are inserted. A contractor with a clash on a single pattern day gets no part of the down time,
// while the others still get theirs. The returned IDs follow the order of request.Contractors.
QStringList AddMultiDownTime(const db::ConnectionPtr &con, const TMultiDownTime &request)
{
    const QList<TDtmD> days = PatternDays(request.Recurring, request.BegDate, request.EndDate);
    // The transaction runs on a clone, so the reads, the new IDs and the inserts below must go
    // through `tran`; through `con` they would fall outside it.
    const db::ConnectionPtr tran = con->clone();
    db::Transaction tx(*tran);
    // Claimed in one order, so that two runs for the same contractors wait
    // for each other instead of meeting halfway.
    QStringList order = request.Contractors;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    QSet<QString> listed;
    // Setting ID to itself changes no data but makes the transaction hold the row's write lock
    // until it ends. A count of 1 also shows that the ID belongs to an active contractor. The
    // claim must come before the bookings are read, since another run could otherwise add a down
    // time between check and insert.
    for (const QString &id : order)
        if (tran->execute(QStringLiteral("UPDATE Vend SET ID = ID WHERE ID = :V AND CONTRACTOR IS TRUE "
                                         "AND INACTIVE IS NOT TRUE"),
                          {{QStringLiteral("V"), id}}) == 1)
            listed.insert(id);
    QStringList conflicts, accepted;
    for (const QString &id : request.Contractors) {
        // An ID that could not be claimed, being unknown, inactive or no contractor, is reported
        // along with the real clashes and gets no row.
        if (!listed.contains(id)) {
            conflicts << id;
            continue;
        }
        const QList<TWindowRow> bookings = rowsOver(tran, QStringLiteral("Booking"), false, id, request.BegDate, request.EndDate);
        const QList<TWindowRow> down = rowsOver(tran, QStringLiteral("Vdowntm"), true, id, request.BegDate, request.EndDate);
        // One meeting day is enough. With pattern days on the 3rd, 10th and 17th at 540 to 600, a
        // booking on the 10th from 570 to 630 shares 570 to 600 and puts the contractor in
        // `conflicts`.
        const bool clash = std::any_of(days.begin(), days.end(), [&](const TDtmD &d) {
            return std::any_of(bookings.begin(), bookings.end(),
                               [&](const TWindowRow &r) {
                                   return meetsDay(r, d.BegDate, request.StartTime, request.FinishTime, false);
                               }) ||
                   std::any_of(down.begin(), down.end(), [&](const TWindowRow &r) {
                       return meetsDay(r, d.BegDate, request.StartTime, request.FinishTime, true);
                   });
        });
        (clash ? conflicts : accepted) << id;
    }
    // Each accepted contractor gets one row that spans the whole range and carries the word; the
    // pattern days themselves are not stored. The text is cut to 35 characters, the limit the
    // dialog's description box also sets.
    for (const QString &id : accepted)
        tran->execute(QStringLiteral("INSERT INTO Vdowntm (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING, "
                                     "DESCRIPT) VALUES (:I, :V, :B, :E, :S, :F, :R, :D)"),
                      {{QStringLiteral("I"), NextBookingID(tran)},
                       {QStringLiteral("V"), id},
                       {QStringLiteral("B"), request.BegDate},
                       {QStringLiteral("E"), request.EndDate},
                       {QStringLiteral("S"), request.StartTime},
                       {QStringLiteral("F"), request.FinishTime},
                       {QStringLiteral("R"), double(request.Recurring)},
                       {QStringLiteral("D"), request.Descript.left(35)}});
    tx.commit();
    return conflicts;
}

// ---- the dialog ------------------------------------------------------------------------------

namespace {

QGroupBox *box(const QString &title)
{
    return new QGroupBox(title);
}

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// The order counts: widgets and actions first, then the buttons, the time lists and the rule
// editor, and the first calls of the handlers last. quiet_ stays true meanwhile, so that
// defaultUntil does nothing until dates, word and controls are in place.
TfrmMultiRecurringDownTime::TfrmMultiRecurringDownTime(QWidget *parent)
    : QDialog(parent), con_(ProgramConnection())
{
    setObjectName(QStringLiteral("frmMultiRecurringDownTime"));
    setWindowTitle(QStringLiteral("Add Multiple Recurring Down Time"));
    quiet_ = true;

    edBegDate = named(new QLineEdit, "edBegDate");
    edEndDate = named(new QLineEdit, "edEndDate");
    edRecurEndDate = named(new QLineEdit, "edRecurEndDate");
    edDesc = named(new QLineEdit, "edDesc");
    edDesc->setMaxLength(35);
    // These two boxes take no typing; their text comes from the calendar. The filter lets them
    // switch Pick on and off and open the calendar on a double click.
    for (QLineEdit *e : {edBegDate, edRecurEndDate}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    edEndDate->setEnabled(false);
    cbStartTime = named(new QComboBox, "cbStartTime");
    cbFinishTime = named(new QComboBox, "cbFinishTime");
    auto *info = box(QStringLiteral("Down Time Information"));
    auto *ig = new QGridLayout(info);
    ig->addWidget(ui::buddyLabel(QStringLiteral("Date :"), edBegDate), 0, 0);
    ig->addWidget(edBegDate, 0, 1);
    ig->addWidget(ui::buddyLabel(QStringLiteral("End :"), edEndDate), 0, 2);
    ig->addWidget(edEndDate, 0, 3);
    ig->addWidget(ui::buddyLabel(QStringLiteral("From :"), cbStartTime), 1, 0);
    ig->addWidget(cbStartTime, 1, 1);
    ig->addWidget(ui::buddyLabel(QStringLiteral("To :"), cbFinishTime), 1, 2);
    ig->addWidget(cbFinishTime, 1, 3);
    ig->addWidget(ui::buddyLabel(QStringLiteral("Description :"), edDesc), 2, 0);
    ig->addWidget(edDesc, 2, 1, 1, 3);

    auto *recur = box(QStringLiteral("Recuring Information"));
    auto *rg = new QGridLayout(recur);
    auto *freq = named(new QGroupBox, "rgFrequency");
    rbWeekly = named(new QRadioButton(QStringLiteral("Weekly")), "rbWeekly");
    rbMonthly = named(new QRadioButton(QStringLiteral("Monthly")), "rbMonthly");
    auto *fl = new QVBoxLayout(freq);
    fl->addWidget(rbWeekly);
    fl->addWidget(rbMonthly);
    rgDayDate = named(new QGroupBox, "rgDayDate");
    rbDay = named(new QRadioButton(QStringLiteral("Day")), "rbDay");
    rbDate = named(new QRadioButton(QStringLiteral("Date")), "rbDate");
    auto *dl = new QVBoxLayout(rgDayDate);
    dl->addWidget(rbDay);
    dl->addWidget(rbDate);
    cbRepeat = named(new QComboBox, "cbRepeat");
    lblWeekMonth = named(new QLabel, "lblWeekMonth");
    cbFirstLast = named(new QComboBox, "cbFirstLast");
    cbFirstLast->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"), QStringLiteral("Fourth"),
                           QStringLiteral("Last")});
    auto *detail = box(QStringLiteral("Detail"));
    auto *dg = new QGridLayout(detail);
    dg->addWidget(ui::buddyLabel(QStringLiteral("Every :"), cbRepeat), 0, 0);
    dg->addWidget(cbRepeat, 0, 1);
    dg->addWidget(lblWeekMonth, 0, 2);
    dg->addWidget(cbFirstLast, 0, 3);
    auto *weekRow = new QHBoxLayout;
    const char *dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 0; i < 7; ++i) {
        chbWeekD[i] = new QCheckBox(QLatin1String(dayNames[i]));
        // Object names count from 1 and the index from 0, so Sunday is chbWeekD1 but reaches
        // chbWeekDClick as 0.
        chbWeekD[i]->setObjectName(QStringLiteral("chbWeekD%1").arg(i + 1));
        weekRow->addWidget(chbWeekD[i]);
        connect(chbWeekD[i], &QCheckBox::clicked, this, [this, i] { chbWeekDClick(i); });
    }
    dg->addLayout(weekRow, 1, 0, 1, 4);
    pnlRange = named(new QWidget, "pnlRange");
    cbFromDate = named(new QComboBox, "cbFromDate");
    cbToDate = named(new QComboBox, "cbToDate");
    for (int d = 1; d <= 31; ++d) {
        cbFromDate->addItem(QString::number(d));
        cbToDate->addItem(QString::number(d));
    }
    auto *pl = new QHBoxLayout(pnlRange);
    pl->setContentsMargins(0, 0, 0, 0);
    // The day range reads apart from the times' From and To.
    cbFromDate->setAccessibleName(QStringLiteral("From day"));
    cbToDate->setAccessibleName(QStringLiteral("To day"));
    pl->addWidget(cbFromDate);
    pl->addWidget(ui::buddyLabel(QStringLiteral("to"), cbToDate));
    pl->addWidget(cbToDate);
    pl->addStretch();
    dg->addWidget(pnlRange, 2, 0, 1, 4);
    rg->addWidget(freq, 0, 0);
    rg->addWidget(rgDayDate, 0, 1);
    rg->addWidget(ui::buddyLabel(QStringLiteral("Until :"), edRecurEndDate), 0, 2);
    rg->addWidget(edRecurEndDate, 0, 3);
    rg->addWidget(detail, 1, 0, 1, 4);

    auto *contractors = box(QStringLiteral("Contractors"));
    dbgContractors = named(new QTableWidget(0, 3), "dbgContractors");
    dbgContractors->setAccessibleName(contractors->title());
    dbgContractors->setHorizontalHeaderLabels({LoadZarnResString(3119), LoadZarnResString(3158), LoadZarnResString(3202)});
    dbgContractors->verticalHeader()->hide();
    dbgContractors->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgContractors->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgContractors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgContractors->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgContractors->setColumnWidth(0, 60);
    dbgContractors->setColumnWidth(2, 44); // room for its title
    dbgContractors->installEventFilter(this);
    dbgContractors->setContextMenuPolicy(Qt::ActionsContextMenu);
    actAll = named(new QAction(QStringLiteral("&All"), this), "actAll");
    actNone = named(new QAction(QStringLiteral("&None"), this), "actNone");
    dbgContractors->addAction(actAll);
    dbgContractors->addAction(actNone);
    connect(actAll, &QAction::triggered, this, &TfrmMultiRecurringDownTime::actAllExecute);
    connect(actNone, &QAction::triggered, this, &TfrmMultiRecurringDownTime::actNoneExecute);
    connect(dbgContractors, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleRow(row); });
    (new QVBoxLayout(contractors))->addWidget(dbgContractors);
    db::Query vend(con_, QStringLiteral("SELECT ID, Company FROM Vend WHERE Contractor IS TRUE ORDER BY ID"));
    for (vend.open(); !vend.eof(); vend.next()) {
        const int r = dbgContractors->rowCount();
        dbgContractors->insertRow(r);
        // ids_ runs parallel to the table: row r shows ids_[r], trimmed, while the raw ID is kept
        // for the database. Sorting or removing table rows without doing the same to ids_ would
        // tick the wrong contractors.
        ids_ << vend[QStringLiteral("ID")].asString();
        auto *id = new QTableWidgetItem(ids_.last().trimmed());
        id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgContractors->setItem(r, 0, id);
        dbgContractors->setItem(r, 1, new QTableWidgetItem(vend[QStringLiteral("Company")].asString()));
        auto *tick = new QTableWidgetItem;
        tick->setTextAlignment(Qt::AlignCenter);
        dbgContractors->setItem(r, 2, tick);
    }

    const TDialogButtons buttons = MakeDialogButtons(this, "actOK", [this] { actOKExecute(); }, [this] { bbnPickClick(); });
    bbnOK = buttons.ok;
    bbnCancel = buttons.cancel;
    bbnHelp = buttons.help;
    bbnPick = buttons.pick;

    auto *left = new QVBoxLayout;
    left->addWidget(info);
    left->addWidget(recur);
    left->addWidget(contractors, 1);
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(left, 1);
    main->addLayout(buttons.column);

    // Dates and the scheduler day.
    begDate_ = endDate_ = QDate::currentDate();
    edBegDate->setText(begDate_.toString(db::shortDateFormat()));
    edEndDate->setText(edBegDate->text());
    const QVariantList day = con_->row(QStringLiteral("SELECT SDSTIME, SDFTIME, SDINTERVAL FROM Sys"));
    // A missing Sys row or a null start or finish falls back to the defaults. A null step reads as
    // 0, and 0 or less is refused as well, because the time lists need a step that moves forward.
    const int dayStart = day.isEmpty() || day.at(0).isNull() ? DefaultDayStart : day.at(0).toInt();
    const int dayFinish = day.isEmpty() || day.at(1).isNull() ? DefaultDayFinish : day.at(1).toInt();
    const int step = day.isEmpty() || day.at(2).toInt() <= 0 ? DefaultTimeStep : day.at(2).toInt();
    FillTimeCombo(*cbStartTime, dayStart, dayFinish, step);
    FillTimeCombo(*cbFinishTime, dayStart, dayFinish, step);
    start_ = dayStart;
    finish_ = dayFinish;
    SelectTimeInCombo(*cbStartTime, MinutesText(start_));
    SelectTimeInCombo(*cbFinishTime, MinutesText(finish_));
    // activated is sent for a choice by the user and not for setCurrentIndex, so the corrections
    // the handlers make do not call them again.
    connect(cbStartTime, &QComboBox::activated, this, [this] { cbStartTimeChange(); });
    connect(cbFinishTime, &QComboBox::activated, this, [this] { cbFinishTimeChange(); });

    // The rule: the dialog's own bits, weekly from Sunday.
    word_ = PutBits(0, 3, 22, 2);
    weekdays_ = GetBits(word_, 10, 7);
    rule_ = std::make_unique<TRecurrenceRuleEditor>(
        TRecurrenceRuleEditor::Controls{rbWeekly, rbMonthly, rbDay, rbDate, rgDayDate, lblWeekMonth, cbRepeat, cbFirstLast,
                                        cbFromDate, cbToDate, chbWeekD, pnlRange},
        word_, weekdays_, [] { return true; }, [this] { defaultUntil(); });
    connect(rbWeekly, &QRadioButton::clicked, this, [this] { rgFrequencyClick(); });
    connect(rbMonthly, &QRadioButton::clicked, this, [this] { rgFrequencyClick(); });
    connect(rbDay, &QRadioButton::clicked, this, [this] { rgDayDateClick(); });
    connect(rbDate, &QRadioButton::clicked, this, [this] { rgDayDateClick(); });
    connect(cbRepeat, &QComboBox::activated, this, [this] { cbRepeatChange(); });
    connect(cbFirstLast, &QComboBox::activated, this, [this] { cbFirstLastChange(); });
    connect(cbFromDate, &QComboBox::activated, this, [this] { cbFromDateChange(); });
    connect(cbToDate, &QComboBox::activated, this, [this] { cbToDateChange(); });
    connect(edDesc, &QLineEdit::textChanged, this, [this] { updateOK(); });
    // setChecked does not send clicked, so the handler is called by hand to bring the editor and
    // its controls into the weekly state.
    rbWeekly->setChecked(true);
    rgFrequencyClick();
    cbFirstLast->setCurrentIndex(-1);
    cbFromDate->setCurrentIndex(-1);
    cbToDate->setCurrentIndex(-1);
    quiet_ = false;
    defaultUntil();
    resize(640, 620);
    CenterFormOnScreen(this);
    updateOK();
}

void TfrmMultiRecurringDownTime::rgFrequencyClick()
{
    rule_->FrequencyClick();
}

void TfrmMultiRecurringDownTime::rgDayDateClick()
{
    rule_->DayDateClick();
}

void TfrmMultiRecurringDownTime::cbRepeatChange()
{
    rule_->RepeatChange();
}

void TfrmMultiRecurringDownTime::cbFirstLastChange()
{
    rule_->FirstLastChange();
}

void TfrmMultiRecurringDownTime::chbWeekDClick(int tag)
{
    rule_->WeekdayClick(tag);
}

void TfrmMultiRecurringDownTime::cbFromDateChange()
{
    rule_->FromDateChange();
}

void TfrmMultiRecurringDownTime::cbToDateChange()
{
    rule_->ToDateChange();
}

TfrmMultiRecurringDownTime::~TfrmMultiRecurringDownTime() = default;

// Proposes the Until date for the current word and begin date. The rule editor reaches it through
// the lambda given in the constructor, and an Until date picked earlier is then overwritten.
void TfrmMultiRecurringDownTime::defaultUntil()
{
    if (quiet_)
        return;
    const QDate d = TfrmDowntime::DefaultUntilDate(word_, begDate_);
    // Without a usable date both end boxes are emptied, and CanAdd keeps OK off until a date is
    // picked.
    if (!d.isValid() || d == DateValueZero()) {
        endDate_ = QDate();
        edRecurEndDate->clear();
    } else {
        endDate_ = d;
        edRecurEndDate->setText(d.toString(db::shortDateFormat()));
    }
    edEndDate->setText(edRecurEndDate->text());
    updateOK();
}

// A start at or after the finish brings a message and moves to the slot before the finish. Both
// lists are filled alike, so an index means the same time in each: with 480, 510, 540 and a finish
// of 510 at index 1, choosing 540 gives index 0, which is 480.
void TfrmMultiRecurringDownTime::cbStartTimeChange()
{
    const int chosen = TimeTextToMinutes(cbStartTime->currentText());
    if (chosen >= finish_) {
        ui::showMessage(ui::MessageKind::Error, 6007, LoadZarnResString(6007, {338, 338}));
        const int at = cbFinishTime->currentIndex();
        cbStartTime->setCurrentIndex(at > 0 ? at - 1 : 0);
    }
    start_ = TimeTextToMinutes(cbStartTime->currentText());
    updateOK();
}

// The reverse of cbStartTimeChange: the finish moves to the slot after the start, and qMin keeps
// the index inside the list. In a longer list with the start at index 2, choosing index 1 gives
// index 3.
void TfrmMultiRecurringDownTime::cbFinishTimeChange()
{
    const int chosen = TimeTextToMinutes(cbFinishTime->currentText());
    if (chosen <= start_) {
        ui::showMessage(ui::MessageKind::Error, 6043, LoadZarnResString(6043, {338, 338}));
        cbFinishTime->setCurrentIndex(qMin(cbStartTime->currentIndex() + 1, cbFinishTime->count() - 1));
    }
    finish_ = TimeTextToMinutes(cbFinishTime->currentText());
    updateOK();
}

// When the text is no date, `into` keeps its old value, the box gets the focus with its text
// selected, and false is returned after the message.
bool TfrmMultiRecurringDownTime::readDate(QLineEdit *box, QDate &into)
{
    const std::optional<QDate> d = db::readShortDate(box->text().trimmed());
    if (!d) {
        box->selectAll();
        box->setFocus();
        ui::showMessage(ui::MessageKind::Error, 6023, FormatZarnMessage(6023, {db::shortDateFormat().toUpper()}));
        return false;
    }
    into = *d;
    return true;
}

bool TfrmMultiRecurringDownTime::edBegDateExit()
{
    // A new begin date leaves the end date as it is.
    const bool ok = readDate(edBegDate, begDate_);
    updateOK();
    return ok;
}

bool TfrmMultiRecurringDownTime::edRecurEndDateExit()
{
    const bool ok = readDate(edRecurEndDate, endDate_);
    edEndDate->setText(edRecurEndDate->text());
    updateOK();
    return ok;
}

// Serves the date box that last had the focus or was double-clicked, or the begin date if there
// was none. setText changes only the text, so the matching Exit method must run to carry the date
// into begDate_ or endDate_.
void TfrmMultiRecurringDownTime::bbnPickClick()
{
    QLineEdit *target = pickTarget_ ? pickTarget_ : edBegDate;
    const QString picked = PickCalendar1(target->text());
    if (picked.isEmpty())
        return;
    target->setText(picked);
    if (target == edBegDate)
        edBegDateExit();
    else
        edRecurEndDateExit();
}

// ticked_ holds the choice and the third column just shows it, so a change goes to ticked_ first
// and then through here.
void TfrmMultiRecurringDownTime::showTicks()
{
    for (int r = 0; r < dbgContractors->rowCount(); ++r)
        dbgContractors->item(r, 2)->setText(ticked_.contains(ids_.at(r)) ? QString(QChar(0x2714)) : QString());
    updateOK();
}

void TfrmMultiRecurringDownTime::ToggleRow(int row)
{
    if (row < 0 || row >= ids_.size())
        return;
    const QString &id = ids_.at(row);
    if (!ticked_.removeOne(id))
        ticked_ << id;
    showTicks();
}

// The contains test keeps ticked_ free of duplicates, which matters because AddMultiDownTime
// inserts one row for each accepted entry of this list.
void TfrmMultiRecurringDownTime::actAllExecute()
{
    for (const QString &id : ids_)
        if (!ticked_.contains(id))
            ticked_ << id;
    showTicks();
}

void TfrmMultiRecurringDownTime::actNoneExecute()
{
    ticked_.clear();
    showTicks();
}

bool TfrmMultiRecurringDownTime::CanAdd() const
{
    return !edBegDate->text().trimmed().isEmpty() && !edEndDate->text().trimmed().isEmpty() &&
           !edDesc->text().trimmed().isEmpty() && !edRecurEndDate->text().trimmed().isEmpty() &&
           cbStartTime->currentIndex() >= 0 && cbFinishTime->currentIndex() >= 0 && !ticked_.isEmpty();
}

// actAll and actNone are used without a null test, so this may run only after the constructor has
// made them.
void TfrmMultiRecurringDownTime::updateOK()
{
    if (bbnOK)
        bbnOK->setEnabled(CanAdd());
    const bool rows = !ids_.isEmpty();
    actAll->setEnabled(rows);
    actNone->setEnabled(rows);
}

TMultiDownTime TfrmMultiRecurringDownTime::Request() const
{
    TMultiDownTime r;
    r.BegDate = begDate_;
    r.EndDate = endDate_;
    r.StartTime = start_;
    r.FinishTime = finish_;
    r.Recurring = word_;
    r.Descript = edDesc->text();
    r.Contractors = ticked_;
    return r;
}

void TfrmMultiRecurringDownTime::actOKExecute()
{
    if (!CanAdd())
        return;
    PleaseWait(QStringLiteral("Checking for Conflicts..."));
    // The guard closes the wait window if AddMultiDownTime throws. On the normal path it is closed
    // before the message, and PleaseWaitEnd then runs a second time on leaving.
    const auto end = qScopeGuard([] { PleaseWaitEnd(); });
    const QStringList conflicts = AddMultiDownTime(con_, Request());
    PleaseWaitEnd();
    if (!conflicts.isEmpty())
        ui::showMessage(ui::MessageKind::Info, -1, ConflictMessage(conflicts));
    // The dialog closes even with conflicts, as the down time for the other contractors is already
    // committed.
    accept();
}

bool TfrmMultiRecurringDownTime::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edBegDate || watched == edRecurEndDate) {
        auto *box = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusIn) {
            pickTarget_ = box;
            bbnPick->setEnabled(true);
        } else if (event->type() == QEvent::FocusOut) {
            // Pick takes no focus, so clicking it does not lead here and the button stays enabled
            // under the click.
            bbnPick->setEnabled(false);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            pickTarget_ = box;
            // An exception must not pass through Qt's event handling, so the pick runs guarded.
            // Returning true ends the event here.
            ui::runGuarded([this] { bbnPickClick(); });
            return true;
        }
    } else if (watched == dbgContractors && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ToggleRow(dbgContractors->currentRow());
        return true; // the space types nothing
    }
    return QDialog::eventFilter(watched, event);
}

void AddMultiRecurringDownTime()
{
    TfrmMultiRecurringDownTime dialog(ui::dialogOwner());
    ui::prompter().runModal(dialog);
}

} // namespace zarn::sd
