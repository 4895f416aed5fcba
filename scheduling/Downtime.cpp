/*
 * Runs the modal dialog that adds, deletes, edits or views a contractor's downtime in the Vdowntm
 * table. ShowDowntimeDialog builds a TfrmDowntime, whose constructor fills the controls and
 * members from the arguments. Handlers then keep start_, finish_, begDate_, endDate_ and word_ in
 * step with the controls until bbnOKClick picks the action for the mode. A word_ of zero means one
 * plain span of dates; any other value is a repeat rule packed into bits, which a
 * TRecurrenceRuleEditor edits. Adding and editing check for clashes first, then write in a
 * transaction and refresh the form's table; an action that returns false leaves the dialog open.
 */
#include "zarn/scheduling/Downtime.h"
#include "zarn/scheduling/RecurrenceRule.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::scheduling {

namespace {

// The order is fixed by the rule word: entry i belongs to checkbox i and to bit 10 + i, so Sun is
// bit 10 and Sat is bit 16.
const char *const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Position plus one is the value held in bits 1-3 of a monthly rule, so Third is 3 and Last is 5.
const char *const kNth[5] = {"First", "Second", "Third", "Fourth", "Last"};
constexpr int DescriptWidth = 35;

QDate today()
{
    return QDate::currentDate();
}

// readDate parses box text back into a date, so what is shown here has to stay in the short format
// the reader expects.
QString dateText(const QDate &d)
{
    return d.toString(db::shortDateFormat());
}

// The highest weekday set in bits 10-16 (1 Sunday .. 7 Saturday); 0 for none.
int lastWeekday(quint32 word)
{
    // Scans downwards so the first hit is the highest. With Monday (bit 11) and Thursday (bit 14)
    // set it returns 5. A range-of-days rule keeps a day number in these same bits, so callers
    // must rule that kind out first.
    for (int w = 7; w >= 1; --w)
        if (TestBit(word, 9 + w))
            return w;
    return 0;
}

// Leaving a date box reads it; the Pick button serves the box with the focus.
class DateBoxWatcher : public QObject {
public:
    // The box is the parent and so owns the watcher, which is why the dialog creates watchers with
    // a bare new. pickTarget is a reference to the dialog's own pointer: the watchers all write
    // the same one, and the last box focused wins.
    DateBoxWatcher(TfrmDowntime &dlg, QLineEdit *box, void (TfrmDowntime::*onExit)(), QLineEdit *&pickTarget)
        : QObject(box), dlg_(dlg), box_(box), onExit_(onExit), pickTarget_(pickTarget)
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == box_ && e->type() == QEvent::FocusIn) {
            pickTarget_ = box_;
            dlg_.bbnPick->setEnabled(true);
        } else if (o == box_ && e->type() == QEvent::FocusOut) {
            // Pick must stay enabled when the focus is moving to it, or the click that took the
            // focus away from the box would have no effect. pickTarget_ is left set for that
            // click.
            if (!dlg_.bbnPick->hasFocus())
                dlg_.bbnPick->setEnabled(false);
            // The exit handlers read the box through readDate, which throws on text it can't
            // parse, and an exception must not escape from a Qt event handler.
            ui::runGuarded([this] { (dlg_.*onExit_)(); });
        } else if (o == box_ && e->type() == QEvent::MouseButtonDblClick) {
            pickTarget_ = box_;
            dlg_.bbnPickClick();
        }
        // The events are only observed; the box still has to handle them itself for focus and
        // selection to work.
        return false;
    }

private:
    TfrmDowntime &dlg_;
    QLineEdit *box_;
    void (TfrmDowntime::*onExit_)();
    QLineEdit *&pickTarget_;
};

} // namespace

// Day zero of the OLE date scale. DefaultUntilDate returns it when a rule selects no day, so it
// means "no date" while still being a valid QDate; isValid() won't detect it.
QDate DateValueZero()
{
    return QDate(1899, 12, 30);
}

TfrmDowntime::TfrmDowntime(DowntimeMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                           const QString &ownID, const QString &description, quint32 word, TfrmEditVendDat &form,
                           QWidget *parent)
    : QDialog(parent), mode_(mode), form_(form), begDate_(begDate), endDate_(endDate)
{
    setObjectName(QStringLiteral("frmDowntime"));
    auto *outer = new QVBoxLayout(this);

    gbInfo = new QGroupBox(QStringLiteral("Down Time Information"), this);
    auto *info = new QGridLayout(gbInfo);
    // Sets the object name and hands the widget back as a QWidget, so each call casts to the type
    // it has just created.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    edCompany = static_cast<QLineEdit *>(named(new QLineEdit(gbInfo), "edCompany"));
    edCompany->setReadOnly(true);
    edBegDate = static_cast<QLineEdit *>(named(new QLineEdit(gbInfo), "edBegDate"));
    edEndDate = static_cast<QLineEdit *>(named(new QLineEdit(gbInfo), "edEndDate"));
    cbStartTime = static_cast<QComboBox *>(named(new QComboBox(gbInfo), "cbStartTime"));
    cbFinishTime = static_cast<QComboBox *>(named(new QComboBox(gbInfo), "cbFinishTime"));
    edDescript = static_cast<QLineEdit *>(named(new QLineEdit(gbInfo), "edDescript"));
    cbRecurring = static_cast<QCheckBox *>(named(new QCheckBox(QStringLiteral("Recurring :"), gbInfo), "cbRecurring"));
    for (QLineEdit *box : {edBegDate, edEndDate})
        box->setReadOnly(true);
    info->addWidget(edCompany, 0, 0, 1, 4);
    info->addWidget(new QLabel(QStringLiteral("Date :"), gbInfo), 1, 0);
    info->addWidget(edBegDate, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("End :"), gbInfo), 1, 2);
    info->addWidget(edEndDate, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("From :"), gbInfo), 2, 0);
    info->addWidget(cbStartTime, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("To :"), gbInfo), 2, 2);
    info->addWidget(cbFinishTime, 2, 3);
    info->addWidget(edDescript, 3, 0, 1, 4);
    info->addWidget(cbRecurring, 4, 0, 1, 4);
    outer->addWidget(gbInfo);

    gbRecur = new QGroupBox(QStringLiteral("Recuring Information"), this);
    gbRecur->setObjectName(QStringLiteral("gbRecur"));
    auto *recur = new QGridLayout(gbRecur);
    rgFrequency = new QGroupBox(QStringLiteral("Frequency"), gbRecur);
    rgFrequency->setObjectName(QStringLiteral("rgFrequency"));
    auto *freq = new QVBoxLayout(rgFrequency);
    rbWeekly = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Weekly"), rgFrequency), "rbWeekly"));
    rbMonthly = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Monthly"), rgFrequency), "rbMonthly"));
    freq->addWidget(rbWeekly);
    freq->addWidget(rbMonthly);
    rgDayDate = new QGroupBox(QStringLiteral("Specific"), gbRecur);
    rgDayDate->setObjectName(QStringLiteral("rgDayDate"));
    auto *dayOrDate = new QVBoxLayout(rgDayDate);
    rbDay = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Day"), rgDayDate), "rbDay"));
    rbDate = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Date"), rgDayDate), "rbDate"));
    dayOrDate->addWidget(rbDay);
    dayOrDate->addWidget(rbDate);
    recur->addWidget(rgFrequency, 0, 0, 2, 1);
    recur->addWidget(rgDayDate, 0, 1, 2, 1);
    recur->addWidget(new QLabel(QStringLiteral("Every :"), gbRecur), 0, 2);
    cbRepeat = static_cast<QComboBox *>(named(new QComboBox(gbRecur), "cbRepeat"));
    recur->addWidget(cbRepeat, 0, 3);
    lblWeekMonth = static_cast<QLabel *>(named(new QLabel(gbRecur), "lblWeekMonth"));
    recur->addWidget(lblWeekMonth, 0, 4);
    cbFirstLast = static_cast<QComboBox *>(named(new QComboBox(gbRecur), "cbFirstLast"));
    for (const char *n : kNth)
        cbFirstLast->addItem(QLatin1String(n));
    recur->addWidget(cbFirstLast, 1, 3);
    auto *days = new QWidget(gbRecur);
    auto *daysRow = new QGridLayout(days);
    daysRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        daysRow->addWidget(new QLabel(QLatin1String(kWeekdayNames[i]), days), 0, i, Qt::AlignHCenter);
        chbWeekD[i] = new QCheckBox(days);
        chbWeekD[i]->setObjectName(QStringLiteral("chbWeekD%1").arg(i + 1));
        // Counts from 0 for Sunday, the same index that WeekdayClick receives.
        chbWeekD[i]->setProperty("tag", i);
        daysRow->addWidget(chbWeekD[i], 1, i, Qt::AlignHCenter);
        connect(chbWeekD[i], &QCheckBox::clicked, this, [this, i] { chbWeekDClick(i); });
    }
    recur->addWidget(days, 2, 0, 1, 5);
    pnlRange = new QWidget(gbRecur);
    pnlRange->setObjectName(QStringLiteral("pnlRange"));
    auto *range = new QHBoxLayout(pnlRange);
    range->setContentsMargins(0, 0, 0, 0);
    cbFromDate = static_cast<QComboBox *>(named(new QComboBox(pnlRange), "cbFromDate"));
    cbToDate = static_cast<QComboBox *>(named(new QComboBox(pnlRange), "cbToDate"));
    // Day d sits at index d - 1, which showStoredRule relies on when it selects stored days.
    for (int d = 1; d <= 31; ++d) {
        cbFromDate->addItem(QString::number(d));
        cbToDate->addItem(QString::number(d));
    }
    range->addWidget(new QLabel(QStringLiteral("From :"), pnlRange));
    range->addWidget(cbFromDate);
    range->addWidget(new QLabel(QStringLiteral("To :"), pnlRange));
    range->addWidget(cbToDate);
    recur->addWidget(pnlRange, 3, 0, 1, 5);
    // Shown by the rule that needs them.
    pnlRange->hide();
    cbFirstLast->hide();
    recur->addWidget(new QLabel(QStringLiteral("Until :"), gbRecur), 4, 0);
    edRecurEndDate = static_cast<QLineEdit *>(named(new QLineEdit(gbRecur), "edRecurEndDate"));
    edRecurEndDate->setReadOnly(true);
    recur->addWidget(edRecurEndDate, 4, 1, 1, 2);
    outer->addWidget(gbRecur);

    auto *buttons = new QHBoxLayout;
    bbnOK = static_cast<QPushButton *>(named(new QPushButton(LoadZarnResString(2000), this), "bbnOK"));
    bbnCancel = static_cast<QPushButton *>(named(new QPushButton(LoadZarnResString(2001), this), "bbnCancel"));
    bbnHelp = static_cast<QPushButton *>(named(new QPushButton(LoadZarnResString(2003), this), "bbnHelp"));
    bbnPick = static_cast<QPushButton *>(named(new QPushButton(LoadZarnResString(2002), this), "bbnPick"));
    bbnPick->setEnabled(false);
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    // Qt emits activated and clicked for user actions, not for setCurrentIndex or setChecked. Code
    // that sets these controls must therefore call the matching handler itself or update the
    // member, as the constructor, resetRule and the time handlers do.
    connect(cbStartTime, &QComboBox::activated, this, [this] { cbStartTimeChange(); });
    connect(cbFinishTime, &QComboBox::activated, this, [this] { cbFinishTimeChange(); });
    connect(cbRecurring, &QCheckBox::clicked, this, [this] { cbRecurringClick(); });
    // Must exist before the cbRecurringClick call at the end of the constructor, because that
    // reaches rule_ through resetRule or showStoredRule. The two callbacks give the editor the
    // dialog's lock on begun rules and its default end date.
    rule_ = std::make_unique<TRecurrenceRuleEditor>(
        TRecurrenceRuleEditor::Controls{rbWeekly, rbMonthly, rbDay, rbDate, rgDayDate, lblWeekMonth, cbRepeat, cbFirstLast,
                                        cbFromDate, cbToDate, chbWeekD, pnlRange},
        word_, weekdays_, [this] { return RecurrenceChangeAllowed(); }, [this] { defaultUntil(); });
    connect(rbWeekly, &QRadioButton::clicked, this, [this] { rgFrequencyClick(); });
    connect(rbMonthly, &QRadioButton::clicked, this, [this] { rgFrequencyClick(); });
    connect(rbDay, &QRadioButton::clicked, this, [this] { rgDayDateClick(); });
    connect(rbDate, &QRadioButton::clicked, this, [this] { rgDayDateClick(); });
    connect(cbRepeat, &QComboBox::activated, this, [this] { cbRepeatChange(); });
    connect(cbFirstLast, &QComboBox::activated, this, [this] { cbFirstLastChange(); });
    connect(cbFromDate, &QComboBox::activated, this, [this] { cbFromDateChange(); });
    connect(cbToDate, &QComboBox::activated, this, [this] { cbToDateChange(); });
    new DateBoxWatcher(*this, edBegDate, &TfrmDowntime::edBegDateExit, pickTarget_);
    new DateBoxWatcher(*this, edEndDate, &TfrmDowntime::edEndDateExit, pickTarget_);
    new DateBoxWatcher(*this, edRecurEndDate, &TfrmDowntime::edRecurEndDateExit, pickTarget_);

    // 1. Title and the parts each mode may touch.
    static const char *const titles[] = {"Add Downtime", "Delete Downtime", "Edit Downtime", "View Downtime"};
    // Indexed by the mode's numeric value, so the titles must keep the order of the DowntimeMode
    // values.
    setWindowTitle(QLatin1String(titles[int(mode)]));
    if (mode == DowntimeMode::Delete || mode == DowntimeMode::View)
        cbRecurring->setEnabled(false);
    if (mode == DowntimeMode::View)
        bbnOK->setFocus();
    if (mode == DowntimeMode::Edit) {
        // Once the downtime has begun it can't be switched between a single span and a repeating
        // rule.
        if (today() > begDate_)
            cbRecurring->setEnabled(false);
        // The row to edit is whichever one the form's table stands on at opening. UpdateDownTime
        // later finds and updates the row by this ID.
        if (form_.tblVdowntm().isActive() && !form_.tblVdowntm().isEmpty())
            currentID_ = form_.tblVdowntm().fieldByName(QStringLiteral("ID")).asString();
    }
    edCompany->setText(form_.ContractorCompany());
    // 2. Dates and description.
    edBegDate->setText(dateText(begDate_));
    edEndDate->setText(dateText(endDate_));
    edDescript->setText(description);
    // 3. Times.
    FillTimeCombo(*cbStartTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    FillTimeCombo(*cbFinishTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    ownID_ = ownID;
    // A start of 0 means no times were given, and finish is then ignored as well: 0 and 600 open
    // as DayStart to DayFinish.
    start_ = start != 0 ? start : form_.DayStart;
    finish_ = start != 0 ? finish : form_.DayFinish;
    selectTime(cbStartTime, start_);
    selectTime(cbFinishTime, finish_);
    // Taken after the defaults are applied and not changed afterwards. UpdateDownTime uses them to
    // see whether the times were edited and to recognise the row as it was at opening.
    openingStart_ = start_;
    openingFinish_ = finish_;
    // 4. The rule.
    openingWord_ = word_ = word;
    weekdays_ = GetBits(word, 10, 7);
    cbRecurring->setChecked(word != 0);
    // setChecked doesn't emit clicked, so the handler is run by hand to show or hide the rule
    // group. The date boxes must already be filled, since showStoredRule copies the end date from
    // edEndDate.
    cbRecurringClick();
    // Set after the text, so a longer description passed in is cut to this width too.
    edDescript->setMaxLength(DescriptWidth);
}

TfrmDowntime::~TfrmDowntime() = default;

// The comparison is strict: a downtime that begins today hasn't begun yet and can still be changed
// freely.
bool TfrmDowntime::begun() const
{
    return today() > begDate_;
}

void TfrmDowntime::selectTime(QComboBox *combo, int minutes)
{
    SelectTimeInCombo(*combo, MinutesText(minutes));
}

void TfrmDowntime::fitWindow()
{
    adjustSize();
}

// A repeating downtime shows its end in two boxes, the disabled end box and the until box, and
// both must show the same date.
void TfrmDowntime::showUntil(const QDate &d)
{
    edRecurEndDate->setText(dateText(d));
    edEndDate->setText(dateText(d));
}

// ---- the recurring box and the rule editor ---------------------------------------------------------

void TfrmDowntime::cbRecurringClick()
{
    if (cbRecurring->isChecked()) {
        gbRecur->show();
        // While the rule is on, the end date is set through the until box, so the ordinary end box
        // is greyed out.
        edEndDate->setEnabled(false);
        edEndDate->setStyleSheet(QStringLiteral("background-color: #F0EFEF;"));
        // An edited row shows its stored rule until the box has been unticked once; ticking it
        // again then starts a new rule. A row that opens without a rule passes through the
        // unticked branch during construction, so its first tick counts as fresh too.
        const bool fresh = mode_ == DowntimeMode::Add || (mode_ == DowntimeMode::Edit && recurringCleared_);
        if (fresh) {
            word_ = PutBits(word_, 3, 22, 2);
            resetRule();
            if (mode_ == DowntimeMode::Add)
                defaultUntil();
        } else {
            showStoredRule();
        }
    } else {
        gbRecur->hide();
        edEndDate->setEnabled(true);
        edEndDate->setStyleSheet(QString());
        if (mode_ == DowntimeMode::Add) {
            word_ = 0;
            weekdays_ = 0;
        } else if (mode_ == DowntimeMode::Edit) {
            // Remembers that the stored rule was dropped, so that ticking the box again doesn't
            // bring it back.
            recurringCleared_ = true;
            word_ = 0;
            weekdays_ = 0;
        }
    }
    fitWindow();
}

bool TfrmDowntime::RecurrenceChangeAllowed()
{
    // isVisible() is false while the constructor runs, so loading the stored rule into the
    // controls isn't refused. After that, a rule that existed at opening is locked once its start
    // date has passed.
    if (isVisible() && mode_ == DowntimeMode::Edit && openingWord_ != 0 && begun()) {
        ui::showMessage(ui::MessageKind::Error, 6363, LoadZarnResString(6363));
        return false;
    }
    return true;
}

// This handler and the ones below only forward to the rule editor. They are kept as methods so
// that resetRule and showStoredRule can run the same step a click would.
void TfrmDowntime::rgFrequencyClick()
{
    rule_->FrequencyClick();
}

void TfrmDowntime::rgDayDateClick()
{
    rule_->DayDateClick();
}

void TfrmDowntime::cbRepeatChange()
{
    rule_->RepeatChange();
}

void TfrmDowntime::chbWeekDClick(int tag)
{
    rule_->WeekdayClick(tag);
}

void TfrmDowntime::cbFirstLastChange()
{
    rule_->FirstLastChange();
}

void TfrmDowntime::cbFromDateChange()
{
    rule_->FromDateChange();
}

void TfrmDowntime::cbToDateChange()
{
    rule_->ToDateChange();
}

void TfrmDowntime::resetWeekdays()
{
    rule_->ResetWeekdays();
}

// Weekly is the starting kind. Its handler runs by hand after setChecked, and index -1 leaves the
// monthly boxes with nothing selected.
void TfrmDowntime::resetRule()
{
    rbWeekly->setChecked(true);
    rgFrequencyClick();
    cbFirstLast->setCurrentIndex(-1);
    cbFromDate->setCurrentIndex(-1);
    cbToDate->setCurrentIndex(-1);
}

void TfrmDowntime::showStoredRule()
{
    // The handlers the settings set off rewrite the word: the stored rule is
    // put back after each, so the editor ends showing and holding it.
    const quint32 stored = openingWord_;
    // Makes defaultUntil return at once, so that loading the rule can't replace the stored end
    // date.
    showingStored_ = true;
    const int n = RecurrenceInterval(stored);
    auto restore = [this, stored] {
        word_ = stored;
        weekdays_ = GetBits(stored, 10, 7);
    };
    auto showWeekdays = [this, stored] {
        for (int i = 0; i < 7; ++i)
            chbWeekD[i]->setChecked(TestBit(stored, 10 + i));
    };
    if (TestBit(stored, 0)) {
        rbMonthly->setChecked(true);
        rgFrequencyClick();
        restore();
        // Bits 1-3 tell the two monthly kinds apart: RangeOfDays means a span of dates, other
        // values an nth weekday.
        if (GetBits(stored, 1, 3) == quint32(RangeOfDays)) {
            rbDate->setChecked(true);
            rgDayDateClick();
            restore();
            cbRepeat->setCurrentIndex(n - 1);
            // In this kind bits 10-16 hold the first day of the month, not weekday flags, and bits
            // 17-21 the last. A rule for the 5th to the 12th holds 5 and 12 and selects indexes 4
            // and 11; a stored 0 gives -1, no selection.
            cbFromDate->setCurrentIndex(int(GetBits(stored, 10, 7)) - 1);
            cbToDate->setCurrentIndex(int(GetBits(stored, 17, 5)) - 1);
        } else {
            rbDay->setChecked(true);
            rgDayDateClick();
            restore();
            cbRepeat->setCurrentIndex(n - 1);
            cbFirstLast->setCurrentIndex(int(GetBits(stored, 1, 3)) - 1);
            showWeekdays();
        }
    } else {
        rbWeekly->setChecked(true);
        rgFrequencyClick();
        restore();
        cbRepeat->setCurrentIndex(n - 1);
        showWeekdays();
    }
    restore();
    edRecurEndDate->setText(edEndDate->text());
    showingStored_ = false;
}

// Works out a proposed end date one interval after begin: the last selected day of the week or
// month that lies n weeks or months on. The word must be passed with its kind, interval and days
// already set; if no day is selected the result is DateValueZero().
QDate TfrmDowntime::DefaultUntilDate(quint32 word, const QDate &begin)
{
    const int n = RecurrenceInterval(word);
    if (!TestBit(word, 0)) {
        const int w = lastWeekday(word);
        if (w == 0)
            return DateValueZero();
        // Weekdays count from 1, hence the - 1. With Friday (6) as the last day and an interval of
        // 1, this is 5 + 7 = 12 days after the start of begin's week.
        return WeekStart(begin).addDays(w - 1 + 7 * n);
    }
    // Moves from the first of the month, so the scan below covers the target month from its first
    // day. A begin of 20 November with an interval of 3 gives 1 February of the next year.
    const QDate month = QDate(begin.year(), begin.month(), 1).addMonths(n);
    const int nth = int(GetBits(word, 1, 3));
    if (nth == RangeOfDays) {
        const int last = int(GetBits(word, 17, 5));
        return last == 0 ? DateValueZero() : DayOfMonth(month, last);
    }
    // When several weekdays are ticked, only the highest one is looked for, even if another would
    // fall later in the month.
    const int w = lastWeekday(word);
    if (w == 0)
        return DateValueZero();
    // Tests each day until the month changes; if no day fits, control falls through to the zero
    // date.
    for (QDate d = month; d.month() == month.month(); d = d.addDays(1))
        if (WeekdayOf(d) == w && IsNthWeekdayOfMonth(nth, d))
            return d;
    return DateValueZero();
}

void TfrmDowntime::defaultUntil()
{
    if (mode_ != DowntimeMode::Add || showingStored_)
        return;
    // Replaces any end date chosen earlier, so it is limited to adding; an edited row keeps its
    // own.
    endDate_ = DefaultUntilDate(word_, begDate_);
    showUntil(endDate_);
}

// ---- times and dates -------------------------------------------------------------------------------

void TfrmDowntime::cbStartTimeChange()
{
    if (mode_ == DowntimeMode::Edit && openingWord_ != 0 && begun()) {
        ui::showMessage(ui::MessageKind::Error, 6363, LoadZarnResString(6363));
        // The combo already shows the new choice when this handler runs, so it is set back to the
        // time still held in start_.
        selectTime(cbStartTime, start_);
        return;
    }
    start_ = TimeTextToMinutes(cbStartTime->currentText());
    if (start_ >= finish_) {
        ui::showMessage(ui::MessageKind::Warning, 6007, LoadZarnResString(6007, {338, 338}));
        // Moves the start to the slot just before the finish: with the finish at index 4, the
        // start goes to 3. qMax keeps the index from going negative. start_ must be read again
        // because setCurrentIndex doesn't run this handler.
        const int at = qMax(0, cbFinishTime->currentIndex() - 1);
        cbStartTime->setCurrentIndex(at);
        start_ = TimeTextToMinutes(cbStartTime->currentText());
    }
}

void TfrmDowntime::cbFinishTimeChange()
{
    if (mode_ == DowntimeMode::Edit && openingWord_ != 0 && begun()) {
        ui::showMessage(ui::MessageKind::Error, 6363, LoadZarnResString(6363));
        selectTime(cbFinishTime, finish_);
        return;
    }
    finish_ = TimeTextToMinutes(cbFinishTime->currentText());
    if (start_ >= finish_) {
        ui::showMessage(ui::MessageKind::Warning, 6043, LoadZarnResString(6043, {338, 338}));
        // The mirror of the start rule: the finish moves to the slot after the start, held at the
        // last entry.
        const int at = qMin(cbFinishTime->count() - 1, cbStartTime->currentIndex() + 1);
        cbFinishTime->setCurrentIndex(at);
        finish_ = TimeTextToMinutes(cbFinishTime->currentText());
    }
}

QDate TfrmDowntime::readDate(QLineEdit *box)
{
    const std::optional<QDate> d = db::readShortDate(box->text());
    // Throwing before any assignment means the caller's date member keeps its earlier value. The
    // message shows the expected format in capitals.
    if (!d)
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    return *d;
}

void TfrmDowntime::edBegDateExit()
{
    begDate_ = readDate(edBegDate);
}

void TfrmDowntime::edEndDateExit()
{
    endDate_ = readDate(edEndDate);
}

void TfrmDowntime::edRecurEndDateExit()
{
    // Both end boxes feed the one endDate_, so the ordinary end box is updated along with it.
    endDate_ = readDate(edRecurEndDate);
    edEndDate->setText(edRecurEndDate->text());
}

void TfrmDowntime::bbnPickClick()
{
    // Until a date box has had the focus there is no target, and the begin date is used.
    QLineEdit *box = pickTarget_ ? pickTarget_ : edBegDate;
    const QString picked = PickCalendar1(box->text());
    // An empty result leaves the box and its date as they were.
    if (picked.isEmpty())
        return;
    box->setText(picked);
    // setText changes only the display; the exit handler has to run to carry the picked date into
    // begDate_ or endDate_.
    if (box == edBegDate)
        edBegDateExit();
    else if (box == edEndDate)
        edEndDateExit();
    else
        edRecurEndDateExit();
}

// ---- occurrences and the clash questions ---------------------------------------------------------

void TfrmDowntime::ExpandOccurrences(const QDate &start)
{
    // Collects each selected day from start up to and including endDate_ as a one-day span. The
    // rule is still counted from begDate_ when start is later, so a rule repeating every second
    // week keeps its rhythm when an edit looks only from today on.
    occurrences_.clear();
    for (QDate d = start; d.isValid() && d <= endDate_; d = d.addDays(1))
        if (RecurrenceSelectsDay(word_, begDate_, d))
            occurrences_.append({d, d});
}

bool TfrmDowntime::occurrencesAccepted(int bookingQuestion, int downTimeQuestion, const QString &ownDownTimeID)
{
    // Only the first clash raises a question, and the answer stands for all the remaining days
    // too. On each day bookings are checked before other downtime. With no occurrences nothing is
    // asked and the result is true.
    for (const auto &[b, e] : occurrences_) {
        QString message;
        if (CheckBookingClash(start_, finish_, message, b, e, QString(), form_))
            return ui::confirm(bookingQuestion, LoadZarnResString(bookingQuestion));
        if (CheckDownTimeClash(start_, finish_, message, b, e, ownDownTimeID, form_))
            return ui::confirm(downTimeQuestion, LoadZarnResString(downTimeQuestion));
    }
    return true;
}

bool TfrmDowntime::spanFree(const QDate &bookingsFrom, const QDate &downTimeFrom, const QString &ownDownTimeID)
{
    QString message;
    // Unlike a repeating rule, a plain span that clashes is refused outright, with no question.
    // The downtime check runs only if no booking clashed. The two start dates are separate because
    // editing a begun downtime checks bookings from today but other downtime from its begin date.
    if (CheckBookingClash(start_, finish_, message, bookingsFrom, endDate_, QString(), form_) ||
        CheckDownTimeClash(start_, finish_, message, downTimeFrom, endDate_, ownDownTimeID, form_)) {
        ui::showMessage(ui::MessageKind::Warning, 6373, message);
        return false;
    }
    return true;
}

// Takes a new ID on each call and doesn't commit, so the caller must hold the transaction. The
// word is bound as a double, which holds every 32-bit value exactly; the guard in UpdateDownTime
// binds it the same way.
void TfrmDowntime::insertRow(db::Connection &con, const QDate &begin, const QDate &end, int start, int finish,
                             quint32 word)
{
    con.execute(QStringLiteral("INSERT INTO Vdowntm (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING, "
                               "DESCRIPT) VALUES (:I, :V, :B, :E, :S, :F, :R, :D)"),
                {{QStringLiteral("I"), NextBookingID(form_.MainCon())},
                 {QStringLiteral("V"), form_.ContractorID()},
                 {QStringLiteral("B"), begin},
                 {QStringLiteral("E"), end},
                 {QStringLiteral("S"), start},
                 {QStringLiteral("F"), finish},
                 {QStringLiteral("R"), double(word)},
                 {QStringLiteral("D"), edDescript->text()}});
}

// ---- OK --------------------------------------------------------------------------------------------

void TfrmDowntime::bbnOKClick()
{
    bool done = false;
    switch (mode_) {
    case DowntimeMode::Add:
        done = AddDownTime();
        break;
    case DowntimeMode::Delete:
        done = DeleteDownTime();
        break;
    case DowntimeMode::Edit:
        done = UpdateDownTime();
        break;
    case DowntimeMode::View:
        // Nothing to save: OK closes a view as Cancel would, so that no
        // caller takes it for a change.
        reject();
        return;
    }
    // On false the dialog stays open with the entries intact, so the user can correct them and try
    // again.
    if (done)
        accept();
}

bool TfrmDowntime::AddDownTime()
{
    // A repeating rule may be saved over a clash if the user agrees; a plain span may not.
    if (word_ != 0) {
        ExpandOccurrences(begDate_);
        if (!occurrencesAccepted(18002, 18003, QString()))
            return false;
    } else if (!spanFree(begDate_, begDate_, QString())) {
        return false;
    }
    db::Connection &con = *form_.MainCon();
    db::Transaction tx(con);
    insertRow(con, begDate_, endDate_, start_, finish_, word_);
    tx.commit();
    // Comes after the commit, so that the form's table can pick up the new row.
    form_.tblVdowntm().refresh();
    return true;
}

bool TfrmDowntime::DeleteDownTime()
{
    try {
        // Deletes the row the form's table stands on, so the caller must have placed it on the
        // right one. A failure is reported here and keeps the dialog open.
        form_.tblVdowntm().deleteRecord();
    } catch (const std::exception &e) {
        ui::showMessage(ui::MessageKind::Error, 6361,
                        FormatZarnMessage(6361, {LoadZarnResString(339), QString::fromUtf8(e.what())}));
        return false;
    }
    return true;
}

bool TfrmDowntime::DownTimeExists(const QString &id)
{
    db::Table &t = form_.tblVdowntm();
    if (!t.isActive())
        return false;
    // Refreshing first lets a deletion made elsewhere show up. A successful locate also moves the
    // form's table onto the row. A closed table counts as the row being gone.
    t.refresh();
    return t.locate(QStringLiteral("ID"), {id});
}

bool TfrmDowntime::UpdateDownTime()
{
    const bool started = begun();
    // 1. The clash checks of each case.
    if (word_ != 0) {
        // Days already past aren't questioned when the downtime has begun.
        ExpandOccurrences(started ? today() : begDate_);
        if (!occurrencesAccepted(18004, 18005, ownID_))
            return false;
    } else if (!spanFree(started ? today() : begDate_, begDate_, ownID_)) {
        return false;
    }
    // 2. The row must still be there.
    if (!DownTimeExists(currentID_)) {
        ui::showMessage(ui::MessageKind::Error, 6006, LoadZarnResString(6006, {339}));
        return false;
    }
    // 3. One unit: the row is written only as it was when the dialog opened
    // (rule and times), so a change made meanwhile elsewhere is not lost.
    db::Connection &con = *form_.MainCon();
    db::Transaction tx(con);
    // The update matches no row if the times or rule differ from those at opening, so the count of
    // rows written tells whether the row is still the one the user saw.
    const QString guard = QStringLiteral(" WHERE ID = :I AND STARTTIME = :OS AND FINISHTIME = :OF AND RECURRING = :OW");
    db::Params params{{QStringLiteral("I"), currentID_},
                      {QStringLiteral("OS"), openingStart_},
                      {QStringLiteral("OF"), openingFinish_},
                      {QStringLiteral("OW"), double(openingWord_)},
                      {QStringLiteral("B"), begDate_},
                      {QStringLiteral("D"), edDescript->text()}};
    // New times on a begun plain downtime must not alter the days already past, so the row is
    // split. For 1 to 10 March edited on the 5th, the old row keeps its times and ends on the 4th,
    // and a new row runs from the 5th to the 10th with the new times. Having begun guarantees that
    // yesterday isn't before begDate_.
    const bool split = started && openingWord_ == 0 && (start_ != openingStart_ || finish_ != openingFinish_);
    int written = 0;
    if (split) {
        params.insert(QStringLiteral("E"), today().addDays(-1));
        written = con.execute(QStringLiteral("UPDATE Vdowntm SET BEGDATE = :B, ENDDATE = :E, RECURRING = 0, "
                                             "DESCRIPT = :D") + guard,
                              params);
        // The second half is added only if the first was really cut short; otherwise the two rows
        // would overlap.
        if (written == 1)
            insertRow(con, today(), endDate_, start_, finish_, 0);
    } else {
        // A begun rule is written back with its opening word and times, so only its dates and
        // description can change. A begun plain span stays plain with word 0, and a downtime not
        // yet begun takes all the edited values.
        const quint32 word = started && openingWord_ != 0 ? openingWord_ : (started ? 0 : word_);
        const int start = started && openingWord_ != 0 ? openingStart_ : start_;
        const int finish = started && openingWord_ != 0 ? openingFinish_ : finish_;
        params.insert(QStringLiteral("E"), endDate_);
        params.insert(QStringLiteral("S"), start);
        params.insert(QStringLiteral("F"), finish);
        params.insert(QStringLiteral("R"), double(word));
        written = con.execute(QStringLiteral("UPDATE Vdowntm SET BEGDATE = :B, ENDDATE = :E, STARTTIME = :S, "
                                             "FINISHTIME = :F, RECURRING = :R, DESCRIPT = :D") + guard,
                              params);
    }
    // Zero rows means the row was changed or removed since opening. Nothing is kept, and the user
    // gets the same message as for a missing row.
    if (written != 1) {
        tx.rollback();
        ui::showMessage(ui::MessageKind::Error, 6006, LoadZarnResString(6006, {339}));
        return false;
    }
    tx.commit();
    form_.tblVdowntm().refresh();
    return true;
}

// Returns true only when an add, delete or edit went through. In view mode both OK and Cancel
// reject, so the caller gets false and needn't treat it as a change.
bool ShowDowntimeDialog(DowntimeMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                        const QString &ownID, const QString &description, quint32 word, TfrmEditVendDat &form)
{
    TfrmDowntime dlg(mode, start, finish, begDate, endDate, ownID, description, word, form, ui::dialogOwner());
    return ui::prompter().runModal(dlg) == QDialog::Accepted;
}

} // namespace zarn::scheduling
