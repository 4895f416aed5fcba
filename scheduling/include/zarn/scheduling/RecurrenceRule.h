#pragma once
// The editor of a recurrence rule that the down-time dialogs share: the
// frequency, day-or-date, every-N, nth-weekday, weekday and day-range
// controls, each change written into its bits of the recurrence word.

#include <QtGlobal>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace zarn::scheduling {

class TRecurrenceRuleEditor {
public:
    struct Controls {
        QRadioButton *rbWeekly, *rbMonthly, *rbDay, *rbDate;
        QWidget *rgDayDate;
        QLabel *lblWeekMonth;
        QComboBox *cbRepeat, *cbFirstLast, *cbFromDate, *cbToDate;
        QCheckBox *const *chbWeekD; // seven: Sunday to Saturday
        QWidget *pnlRange;
    };
    // `word` and `weekdays` (bit 0 Sunday) are the dialog's own; `allowed`
    // is asked before every change, `changed` told after one that moves the
    // default end date.
    TRecurrenceRuleEditor(const Controls &controls, quint32 &word, quint32 &weekdays, std::function<bool()> allowed,
                          std::function<void()> changed);

    void FrequencyClick();
    void DayDateClick();
    void RepeatChange();
    void WeekdayClick(int tag);
    void FirstLastChange();
    void FromDateChange();
    void ToDateChange();
    // All weekdays cleared, then Sunday ticked.
    void ResetWeekdays();

private:
    void putBits(quint32 value, int first, int count);
    void fillRepeat(int count);
    Controls c_;
    quint32 &word_;
    quint32 &weekdays_;
    std::function<bool()> allowed_;
    std::function<void()> changed_;
};

} // namespace zarn::scheduling
