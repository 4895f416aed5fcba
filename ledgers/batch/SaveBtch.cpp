/*
 * Asks for the description of a recurring batch and, if wanted, a reminder rule: how often, on
 * which days, for whom and how many days ahead. The controls write into rule_ as they change, and
 * SetOK then decides whether OK is available and shows the first date the rule gives. Changing the
 * mode resets the lists, with applying_ held true so that the resets do not write into the rule.
 * SaveRecurringBatchDialog runs the dialog and copies the results out only when it was accepted.
 */
#include "zarn/ledgers/SaveBtch.h"

#include "BatchCommon.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ledgers {

namespace {

// "1st" ... "31st".
QString ordinalDay(int day)
{
    // The tens digit is tested first because 11, 12 and 13 take "th" in spite of their last digit:
    // 12 gives tens 1 and becomes 12th, while 22 gives tens 2, last 2 and becomes 22nd.
    const int tens = day % 100 / 10, last = day % 10;
    const char *suffix = tens == 1 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return QString::number(day) + QLatin1String(suffix);
}

// A row of the reminder panel: its caption, its control and what follows it.
QWidget *reminderRow(QWidget *parent, const QString &caption, QWidget *control, QWidget *after = nullptr)
{
    // Control and follower may be created without a parent; the row takes them over here and
    // deletes them with itself.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, row);
    label->setFixedWidth(90);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    control->setParent(row);
    // Drops the two characters " :" from the caption, so "When :" is announced as "When". A
    // caption passed in has to end that way.
    control->setAccessibleName(caption.chopped(2));
    layout->addWidget(label);
    layout->addWidget(control);
    if (after) {
        after->setParent(row);
        layout->addWidget(after);
    }
    layout->addStretch(1);
    return row;
}

} // namespace

// Builds both groups, then connects the signals, then calls modeChanged and useChanged to bring
// the lists, the rule and the visible rows into step. Without a parent the dialog attaches to
// ui::dialogOwner().
TfrmSaveBtch::TfrmSaveBtch(const QString &kind, const QString &description, int helpContext, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner())
{
    setObjectName(QStringLiteral("frmSaveBtch"));
    setWindowTitle(QStringLiteral("Save Recurring ") + kind + QStringLiteral(" Batch"));
    // Customised hints with only a title leave out the close button, so the dialog is ended
    // through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *top = new QHBoxLayout(this);
    // Ties the window to its layout's size hint: the user cannot resize it, and it shrinks or
    // grows as rows are hidden and shown.
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->setContentsMargins(4, 4, 4, 4);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    auto *gbBatch = new QGroupBox(QStringLiteral("Recurring Batch"), this);
    auto *batchLayout = new QVBoxLayout(gbBatch);
    auto *explain =
        new QLabel(QStringLiteral("This Will Create A Recurring Batch That Can Be Recalled Into Future Batches"), gbBatch);
    explain->setWordWrap(true);
    batchLayout->addWidget(explain);
    auto *descCaption = new QLabel(QStringLiteral("Recurring Batch Description :"), gbBatch);
    edDesc = new QLineEdit(description, gbBatch);
    edDesc->setObjectName(QStringLiteral("edDesc"));
    edDesc->setMaxLength(40);
    edDesc->setMinimumWidth(280);
    descCaption->setBuddy(edDesc);
    batchLayout->addWidget(descCaption);
    batchLayout->addWidget(edDesc);
    left->addWidget(gbBatch);

    auto *gbReminders = new QGroupBox(QStringLiteral("Reminders"), this);
    auto *remLayout = new QVBoxLayout(gbReminders);
    ckbUse = new QCheckBox(QStringLiteral("Use Reminder"), gbReminders);
    ckbUse->setObjectName(QStringLiteral("ckbUse"));
    remLayout->addWidget(ckbUse);
    pnlReminder = new QWidget(gbReminders);
    pnlReminder->setObjectName(QStringLiteral("pnlReminder"));
    auto *panel = new QVBoxLayout(pnlReminder);
    panel->setContentsMargins(0, 0, 0, 0);

    cmbMode = new QComboBox;
    cmbMode->setObjectName(QStringLiteral("cmbMode"));
    // The position in this list is cast to TRecurring::Kind in modeChanged, so the entries must
    // stay in the order of that enum.
    cmbMode->addItems({QStringLiteral("Weekly"), QStringLiteral("Monthly by Day"), QStringLiteral("Monthly by Date")});
    cmbEvery = new QComboBox;
    cmbEvery->setObjectName(QStringLiteral("cmbEvery"));
    lblUnit = new QLabel(QStringLiteral("Weeks"));
    lblUnit->setObjectName(QStringLiteral("lblUnit"));
    cklDays = new QListWidget;
    cklDays->setObjectName(QStringLiteral("cklDays"));
    // The row number is the weekday passed to the rule, with Sunday as 0 and Saturday as 6.
    // Reordering the names would change the meaning of the ticks.
    for (const char *day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
        auto *item = new QListWidgetItem(QLatin1String(day), cklDays);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Room for exactly seven rows and the frame, so the list needs no scroll bar.
    cklDays->setFixedHeight(7 * cklDays->sizeHintForRow(0) + 2 * cklDays->frameWidth());
    cmbFirstLast = new QComboBox;
    cmbFirstLast->setObjectName(QStringLiteral("cmbFirstLast"));
    // "Forth" as the system has always spelt it.
    cmbFirstLast->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                            QStringLiteral("Forth"), QStringLiteral("Last")});
    cmbDate = new QComboBox;
    cmbDate->setObjectName(QStringLiteral("cmbDate"));
    // Position and day differ by one: the first entry is 1st, so the handler below adds 1 to the
    // index.
    for (int d = 1; d <= 31; ++d)
        cmbDate->addItem(ordinalDay(d));
    edWho = new QLineEdit;
    edWho->setObjectName(QStringLiteral("edWho"));
    cmbBefore = new QComboBox;
    cmbBefore->setObjectName(QStringLiteral("cmbBefore"));
    // Here the position equals the number of days, since the list starts at 0; Reminder stores the
    // index as it is.
    cmbBefore->addItems({QStringLiteral("0 Days"), QStringLiteral("1 Day")});
    for (int d = 2; d <= 7; ++d)
        cmbBefore->addItem(QStringLiteral("%1 Days").arg(d));
    lblFirstDate = new QLabel;
    lblFirstDate->setObjectName(QStringLiteral("lblFirstDate"));
    lblFirstDate->setMinimumWidth(240);

    panel->addWidget(reminderRow(pnlReminder, QStringLiteral("When :"), cmbMode));
    panel->addWidget(reminderRow(pnlReminder, QStringLiteral("Every :"), cmbEvery, lblUnit));
    rowWeek = reminderRow(pnlReminder, QStringLiteral("On the :"), cmbFirstLast, new QLabel(QStringLiteral("Week")));
    rowDate = reminderRow(pnlReminder, QStringLiteral("On the :"), cmbDate);
    rowDays = reminderRow(pnlReminder, QStringLiteral("Days :"), cklDays);
    panel->addWidget(rowWeek);
    panel->addWidget(rowDate);
    panel->addWidget(rowDays);
    panel->addWidget(reminderRow(pnlReminder, QStringLiteral("Who :"), edWho));
    panel->addWidget(reminderRow(pnlReminder, QStringLiteral("Show :"), cmbBefore, new QLabel(QStringLiteral("Before"))));
    panel->addWidget(reminderRow(pnlReminder, QStringLiteral("1st Reminder :"), lblFirstDate));
    remLayout->addWidget(pnlReminder);
    left->addWidget(gbReminders);
    left->addStretch(1);

    const DialogButtons buttons = PickOkCancelHelp(this);
    bbnPick = buttons.pick;
    bbnOK = buttons.ok;
    bbnCancel = buttons.cancel;
    bbnHelp = buttons.help;
    bbnOK->setEnabled(false);
    bbnHelp->setVisible(helpContext != 0);
    top->addLayout(buttons.layout);

    connect(edDesc, &QLineEdit::textChanged, this, &TfrmSaveBtch::SetOK);
    connect(ckbUse, &QCheckBox::toggled, this, &TfrmSaveBtch::useChanged);
    connect(cmbMode, &QComboBox::currentIndexChanged, this, &TfrmSaveBtch::modeChanged);
    connect(cmbEvery, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 while the list is being cleared, and applying_ is true during a mode
        // reset. In both cases the rule must be left alone. Otherwise position 0 stands for an
        // interval of 1.
        if (!applying_ && i >= 0)
            ui::runGuarded([&] { rule_.SetInterval(i + 1); });
        SetOK();
    });
    connect(cmbFirstLast, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!applying_ && i >= 0)
            ui::runGuarded([&] { rule_.SetWeekOfMonth(i); });
        SetOK();
    });
    connect(cmbDate, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!applying_ && i >= 0)
            ui::runGuarded([&] {
                // Both day settings of the rule are given the same value, as the dialog offers a
                // single date.
                rule_.SetDayOfMonth(i + 1);
                rule_.SetDayOfMonth2(i + 1);
            });
        SetOK();
    });
    // itemChanged fires for each tick, also for those modeChanged removes, hence the early return.
    // The whole set is rebuilt from the list each time, so the rule cannot drift from what is
    // ticked.
    connect(cklDays, &QListWidget::itemChanged, this, [this] {
        if (applying_)
            return;
        QSet<int> days;
        for (int i = 0; i < cklDays->count(); ++i)
            if (cklDays->item(i)->checkState() == Qt::Checked)
                days.insert(i);
        rule_.SetWeekdays(days);
        SetOK();
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pickWho(); }); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edWho->installEventFilter(this);

    // Needed on its own because useChanged calls modeChanged only when the box is ticked, and it
    // starts unticked. This call fills cmbEvery and gives the rule its first kind.
    modeChanged();
    useChanged();
    edDesc->setFocus();
}

// Makes the owner field pick-only while letting it keep the focus, so Pick can be offered for as
// long as the field is in use.
bool TfrmSaveBtch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edWho) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // The owner is picked, never typed; Backspace clears it.
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Backspace) {
                edWho->clear();
                SetOK();
            }
            // Tab and Backtab go on to normal handling, so the user can leave the field. Other key
            // presses are swallowed, Backspace after it has cleared the text.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                return false;
            return true;
        }
        case QEvent::FocusIn: bbnPick->setEnabled(true); break;
        case QEvent::FocusOut:
            // When the focus has gone to Pick itself, the button stays enabled so that its click
            // still works.
            if (QApplication::focusWidget() != bbnPick)
                bbnPick->setEnabled(false);
            break;
        case QEvent::MouseButtonDblClick: ui::runGuarded([this] { pickWho(); }); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Ticking the box also runs modeChanged, so earlier choices of interval, week, date and days go
// back to their defaults each time the reminder is switched on. The owner and the days before are
// kept.
void TfrmSaveBtch::useChanged()
{
    pnlReminder->setVisible(ckbUse->isChecked());
    if (ckbUse->isChecked())
        modeChanged();
    SetOK();
    refit();
}

// Starts the chosen mode afresh. The lists go back to their first entry without writing to rule_,
// so these defaults have to agree with what SetKind leaves in the rule.
void TfrmSaveBtch::modeChanged()
{
    const int mode = std::max(0, cmbMode->currentIndex());
    applying_ = true;
    for (int i = 0; i < cklDays->count(); ++i)
        cklDays->item(i)->setCheckState(Qt::Unchecked);
    rule_.SetKind(TRecurring::Kind(mode));
    const bool weekly = mode == TRecurring::Weekly;
    lblUnit->setText(weekly ? QStringLiteral("Weeks") : QStringLiteral("Months"));
    cmbEvery->clear();
    // An interval runs up to a year: 1 to 52 weeks, or 1 to 12 months. The list is refilled
    // because the range depends on the mode.
    for (int n = 1; n <= (weekly ? 52 : 12); ++n)
        cmbEvery->addItem(QString::number(n));
    cmbEvery->setCurrentIndex(0);
    cmbFirstLast->setCurrentIndex(0);
    cmbDate->setCurrentIndex(0);
    // Weekdays apply to the weekly mode and to months counted by week; the date list applies to
    // the last mode alone. SetOK reads these same visibilities to know what must be filled in.
    rowDays->setVisible(mode != TRecurring::MonthlyByDate);
    rowWeek->setVisible(mode == TRecurring::MonthlyByWeek);
    rowDate->setVisible(mode == TRecurring::MonthlyByDate);
    // Has to be reset before the user can touch the controls again, or their choices would no
    // longer reach the rule.
    applying_ = false;
    SetOK();
    refit();
}

// The owner is replaced only when a record was chosen; otherwise the old one stays.
void TfrmSaveBtch::pickWho()
{
    QVariant chosen;
    if (PickRecordRes(ProgramSys().MainCon(), QStringLiteral("SELECT N.USERNAME, N.DISPLAYNM FROM NAMES N WHERE 0=0"),
                      QStringLiteral("User"), QStringLiteral("USERNAME"), chosen, 0, {3013, 3014},
                      {QStringLiteral("N.USERNAME"), QStringLiteral("N.DISPLAYNM")}, {3013, 3014})) {
        edWho->setText(chosen.toString().trimmed());
        SetOK();
    }
}

// Called after each change that bears on the result. The description is always required; with a
// reminder, so are an owner, a mode, an interval and whatever the visible rows ask for. A weekly
// reminder with an owner but no ticked day thus keeps OK disabled.
void TfrmSaveBtch::SetOK()
{
    bool ok = !edDesc->text().trimmed().isEmpty();
    if (ckbUse->isChecked()) {
        ok = ok && !edWho->text().trimmed().isEmpty() && cmbMode->currentIndex() >= 0 && cmbEvery->currentIndex() >= 0;
        // isVisibleTo asks whether the row would show if the dialog did. Plain isVisible is false
        // until the dialog is on screen, and the calls from the constructor would skip these
        // tests.
        if (rowDays->isVisibleTo(this)) {
            bool ticked = false;
            for (int i = 0; i < cklDays->count(); ++i)
                ticked = ticked || cklDays->item(i)->checkState() == Qt::Checked;
            ok = ok && ticked;
        }
        if (rowWeek->isVisibleTo(this))
            ok = ok && cmbFirstLast->currentIndex() >= 0;
        if (rowDate->isVisibleTo(this))
            ok = ok && cmbDate->currentIndex() >= 0;
    }
    bbnOK->setEnabled(ok);
    // The preview is worked out from today whether or not OK is enabled, and is blank when the
    // rule gives no valid date.
    const QDate first = rule_.NextDate(QDate::currentDate());
    lblFirstDate->setText(first.isValid() ? QLocale().toString(first, QLocale::LongFormat) : QString());
}

// Hiding or showing rows changes the size, so the dialog is centred again afterwards.
void TfrmSaveBtch::refit()
{
    adjustSize();
    CenterFormOnScreen(this);
}

// Without a reminder, the owner, word and days before keep the default values of the struct,
// whatever the hidden controls hold.
RecurringBatchReminder TfrmSaveBtch::Reminder() const
{
    RecurringBatchReminder r;
    r.useReminder = ckbUse->isChecked();
    if (r.useReminder) {
        r.who = edWho->text().trimmed();
        r.word = rule_.word();
        r.before = std::max(0, cmbBefore->currentIndex());
    }
    return r;
}

int SaveRecurringBatchDialog(const QString &kind, QString &description, int helpContext,
                             RecurringBatchReminder &reminder)
{
    // The owner is cleared even if the dialog is then cancelled; the other reminder fields and the
    // description stay as the caller passed them in that case.
    reminder.who.clear();
    TfrmSaveBtch dlg(kind, description, helpContext);
    const int result = ui::prompter().runModal(dlg);
    if (result == QDialog::Accepted) {
        description = dlg.edDesc->text().trimmed();
        // Replaces the whole struct, so an accepted dialog with the box unticked also wipes an
        // earlier rule.
        reminder = dlg.Reminder();
    }
    return result;
}

} // namespace zarn::ledgers
