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

namespace zarn::ap {

class TRecurring {
public:
    enum Kind { Weekly = 0, MonthlyByWeek = 1, MonthlyByDate = 2 };

    explicit TRecurring(quint32 word) : word_(word) {}

    quint32 word() const { return word_; }
    Kind GetKind() const;
    int GetInterval() const;
    int GetWeekOfMonth() const;
    // 0 Sunday ... 6 Saturday; empty for the monthly-by-date kind.
    QSet<int> GetWeekdays() const;
    int GetDayOfMonth() const;

    // The next due date after `date`; a null date when the rule yields none.
    QDate NextDate(const QDate &date) const;

private:
    quint32 bits(int first, int count) const { return (word_ >> first) & ((1u << count) - 1); }
    bool hasWeekday(const QDate &d) const;

    quint32 word_;
};

} // namespace zarn::ap
