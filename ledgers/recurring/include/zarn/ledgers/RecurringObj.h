#pragma once
// The recurrence word of a saved batch's reminder (RBTCHHD.RecuringInfo):
//   bit 0       0 weekly, 1 monthly
//   bits 1-3    week of month 0 to 4 (4 = last week); 7 = monthly by date
//   bits 4-9    every N weeks or months
//   bits 10-16  weekday set (bit 10 Sunday ... bit 16 Saturday), or the day
//               of the month for the monthly-by-date kind
//   bits 17-21  second day of month (monthly by date)

#include <QDate>
#include <QSet>
#include <QtGlobal>

#include <stdexcept>

namespace zarn::ledgers {

// A value a setter refuses: "Value N is out of Range.".
class ERecurringRange : public std::out_of_range {
public:
    explicit ERecurringRange(int value);
    int value() const { return value_; }

private:
    int value_;
};

class TRecurring {
public:
    enum Kind { Weekly = 0, MonthlyByWeek = 1, MonthlyByDate = 2 };

    // Holds `word` unchanged.
    explicit TRecurring(quint32 word) : word_(word) {}
    static TRecurring Create(quint32 word) { return TRecurring(word); }
    // Weekly, every week, no weekday yet (0x10).
    static TRecurring CreateWeekly() { return TRecurring(0x10); }

    quint32 word() const { return word_; }
    Kind GetKind() const;
    int GetInterval() const;
    int GetWeekOfMonth() const;
    // 0 Sunday ... 6 Saturday; empty for the monthly-by-date kind.
    QSet<int> GetWeekdays() const;
    int GetDayOfMonth() const;

    // The next due date after `date`; a null date when the rule yields none.
    QDate NextDate(const QDate &date) const;

    // Resets the rule to `kind`: interval 1, no weekdays; monthly by date
    // takes day 1 in both day fields.
    void SetKind(Kind kind);
    // 1 to 12 for the monthly kinds, 1 to 52 weekly; else ERecurringRange.
    void SetInterval(int interval);
    // Weekly and monthly-by-week kinds only (0 Sunday ... 6 Saturday).
    void SetWeekdays(const QSet<int> &days);
    // Monthly-by-week kind only: 0 first ... 3 fourth, 4 last week.
    void SetWeekOfMonth(int week);
    // Monthly-by-date kind only: 1 to 31, else ERecurringRange.
    void SetDayOfMonth(int day);
    void SetDayOfMonth2(int day);

private:
    quint32 bits(int first, int count) const { return (word_ >> first) & ((1u << count) - 1); }
    // Copies the low bits of `value` into the field of the descriptor
    // (low byte: first bit, high byte: number of bits).
    void setField(quint16 descriptor, quint32 value);
    bool hasWeekday(const QDate &d) const;

    quint32 word_;
};

} // namespace zarn::ledgers
