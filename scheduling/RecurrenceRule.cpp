/*
 * Translates the recurrence controls into a packed word that RecurrenceSelectsDay can read. Bit 0
 * marks monthly, bits 1-3 the nth weekday or the day-range mode, and bits 4-9 the interval. Bits
 * 10-16 hold either weekday flags or the first day of a range, and bits 17-21 its last day.
 * Because fields change meaning with the mode, switching mode resets both controls and bits. Each
 * handler does nothing unless `allowed_` agrees.
 */
#include "zarn/scheduling/RecurrenceRule.h"

#include "zarn/common/Messages.h"
#include "zarn/scheduling/SchUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace zarn::scheduling {

TRecurrenceRuleEditor::TRecurrenceRuleEditor(const Controls &controls, quint32 &word, quint32 &weekdays,
                                             std::function<bool()> allowed, std::function<void()> changed)
    : c_(controls), word_(word), weekdays_(weekdays), allowed_(std::move(allowed)), changed_(std::move(changed))
{
}

void TRecurrenceRuleEditor::putBits(quint32 value, int first, int count)
{
    word_ = PutBits(word_, value, first, count);
}

void TRecurrenceRuleEditor::fillRepeat(int count)
{
    c_.cbRepeat->clear();
    for (int i = 1; i <= count; ++i)
        c_.cbRepeat->addItem(QString::number(i));
}

// Anything but monthly is treated as weekly. The monthly branch goes through DayDateClick, which
// sets up the nth-weekday fields.
void TRecurrenceRuleEditor::FrequencyClick()
{
    if (!allowed_())
        return;
    if (!c_.rbMonthly->isChecked()) {
        c_.rbWeekly->setChecked(true);
        c_.rgDayDate->setEnabled(false);
        c_.lblWeekMonth->setText(LoadZarnResString(18006));
        c_.cbFirstLast->hide();
        word_ = ClearBit(word_, 0);
        if (c_.rbDate->isChecked())
            c_.pnlRange->hide();
        ResetWeekdays();
        fillRepeat(52);
    } else {
        c_.rgDayDate->setEnabled(true);
        word_ = SetBit(word_, 0);
        c_.rbDay->setChecked(true);
        DayDateClick();
        fillRepeat(12);
    }
    c_.cbRepeat->setCurrentIndex(0);
    // Interval 1 matches the first combo entry selected above.
    putBits(1, 4, 6);
}

void TRecurrenceRuleEditor::DayDateClick()
{
    if (!allowed_())
        return;
    if (!c_.rbDate->isChecked()) {
        c_.lblWeekMonth->setText(LoadZarnResString(18007));
        c_.cbFirstLast->show();
        c_.pnlRange->hide();
        c_.cbFirstLast->setCurrentIndex(0);
        putBits(1, 1, 3);
        ResetWeekdays();
        // The last-day field has no meaning for an nth weekday, so a previous range's value is
        // cleared.
        putBits(0, 17, 5);
    } else {
        c_.lblWeekMonth->setText(LoadZarnResString(18008));
        c_.cbFirstLast->hide();
        c_.pnlRange->show();
        putBits(RangeOfDays, 1, 3);
        c_.cbFromDate->setCurrentIndex(0);
        // This overwrites the weekday flags, as both uses share bits 10-16.
        putBits(1, 10, 7);
        c_.cbToDate->setCurrentIndex(0);
        putBits(1, 17, 5);
    }
    changed_();
}

void TRecurrenceRuleEditor::RepeatChange()
{
    if (!allowed_())
        return;
    // An empty combo reads as 0, which RecurrenceInterval treats as 1.
    putBits(quint32(c_.cbRepeat->currentText().toInt()), 4, 6);
    changed_();
}

void TRecurrenceRuleEditor::WeekdayClick(int tag)
{
    if (!allowed_())
        return;
    // Tag 0 is Sunday and tag 6 Saturday, matching WeekdayOf less one. Ticking tag 2 sets bit 2
    // here and bit 12 in the word.
    weekdays_ = c_.chbWeekD[tag]->isChecked() ? SetBit(weekdays_, tag) : ClearBit(weekdays_, tag);
    putBits(weekdays_, 10, 7);
    changed_();
}

void TRecurrenceRuleEditor::FirstLastChange()
{
    if (!allowed_())
        return;
    putBits(quint32(c_.cbFirstLast->currentIndex() + 1), 1, 3);
    changed_();
}

void TRecurrenceRuleEditor::FromDateChange()
{
    if (!allowed_())
        return;
    // The range may not run backwards: with 10 to 15 chosen, moving the start to 20 pulls the end
    // to 20. Both fields are then written, since either may have moved.
    if (c_.cbToDate->currentIndex() < c_.cbFromDate->currentIndex())
        c_.cbToDate->setCurrentIndex(c_.cbFromDate->currentIndex());
    putBits(quint32(c_.cbFromDate->currentIndex() + 1), 10, 7);
    putBits(quint32(c_.cbToDate->currentIndex() + 1), 17, 5);
    changed_();
}

void TRecurrenceRuleEditor::ToDateChange()
{
    if (!allowed_())
        return;
    if (c_.cbToDate->currentIndex() < c_.cbFromDate->currentIndex())
        c_.cbFromDate->setCurrentIndex(c_.cbToDate->currentIndex());
    putBits(quint32(c_.cbToDate->currentIndex() + 1), 17, 5);
    putBits(quint32(c_.cbFromDate->currentIndex() + 1), 10, 7);
    changed_();
}

void TRecurrenceRuleEditor::ResetWeekdays()
{
    for (int i = 0; i < 7; ++i)
        c_.chbWeekD[i]->setChecked(false);
    putBits(0, 10, 7);
    weekdays_ = 0;
    c_.chbWeekD[0]->setChecked(true);
    WeekdayClick(0);
    // WeekdayClick may have been refused, so the flags are read back from the word to keep the two
    // in step.
    weekdays_ = GetBits(word_, 10, 7);
}

} // namespace zarn::scheduling
