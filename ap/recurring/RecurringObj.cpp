/*
 * Unpacks the recurrence word and works out the next due date from it. GetKind decides how the
 * other fields are read, since bits 10 to 16 are a weekday set for two kinds and a day number for
 * the third. NextDate switches on that kind and takes its interval, week and day from the getters;
 * no state is kept besides the word.
 */
#include "zarn/ap/RecurringObj.h"

namespace zarn::ap {

namespace {

// Qt counts Monday 1 ... Sunday 7; the word counts Sunday 0 ... Saturday 6.
int weekdayIndex(const QDate &d)
{
    return d.dayOfWeek() % 7;
}

} // namespace

TRecurring::Kind TRecurring::GetKind() const
{
    if (bits(0, 1) == 0)
        return Weekly;
    return bits(1, 3) == 7 ? MonthlyByDate : MonthlyByWeek;
}

int TRecurring::GetInterval() const
{
    return int(bits(4, 6));
}

int TRecurring::GetWeekOfMonth() const
{
    return GetKind() == MonthlyByWeek ? int(bits(1, 3)) : 0;
}

QSet<int> TRecurring::GetWeekdays() const
{
    QSet<int> days;
    // Here the same bits hold a day number; read as flags, day 5 would come out as Sunday and
    // Tuesday.
    if (GetKind() == MonthlyByDate)
        return days;
    for (int d = 0; d < 7; ++d)
        if (bits(10 + d, 1))
            days.insert(d);
    return days;
}

int TRecurring::GetDayOfMonth() const
{
    return GetKind() == MonthlyByDate ? int(bits(10, 7)) : 0;
}

bool TRecurring::hasWeekday(const QDate &d) const
{
    return bits(10 + weekdayIndex(d), 1) != 0;
}

QDate TRecurring::NextDate(const QDate &date) const
{
    if (!date.isValid())
        return {};
    const int n = GetInterval();
    switch (GetKind()) {
    // With N = 2 the offsets run from 8 to 14, so from Tuesday 4 March 2025 the Monday found is
    // the 17th.
    case Weekly: {
        // The seven days ending N weeks on.
        for (int i = 7 * n - 6; i <= 7 * n; ++i)
            if (hasWeekday(date.addDays(i)))
                return date.addDays(i);
        return {};
    }
    case MonthlyByWeek: {
        const int week = GetWeekOfMonth();
        auto window = [week](const QDate &month, int &first, int &last) {
            const int days = month.daysInMonth();
            if (week >= 0 && week <= 3) {
                first = week * 7 + 1;
                last = first + 6;
            } else if (week == 4) {
                first = days - 6;
                last = days;
            } else {
                first = last = 1;
            }
        };
        // Starting one day later keeps a due date from returning itself.
        QDate start = date.addDays(1);
        int first = 0, last = 0;
        window(start, first, last);
        bool move = false;
        if (start.day() > last) {
            move = true;
        } else if (start.day() >= first) {
            bool found = false;
            for (int d = start.day(); d <= last && !found; ++d)
                found = hasWeekday(QDate(start.year(), start.month(), d));
            move = !found;
        } else {
            start = QDate(start.year(), start.month(), first);
        }
        if (move) {
            // The interval counts only here: a window still ahead in the current month is used
            // whatever N is.
            const QDate month = QDate(start.year(), start.month(), 1).addMonths(n);
            window(month, first, last);
            start = QDate(month.year(), month.month(), first);
        }
        for (int d = start.day(); d <= last; ++d) {
            const QDate day(start.year(), start.month(), d);
            if (hasWeekday(day))
                return day;
        }
        return {};
    }
    case MonthlyByDate: {
        const int target = GetDayOfMonth();
        if (target < 1)
            return {};
        // The short-month test matters after a shortened date: from 30 April with target 31 and N
        // = 1, comparing days alone would pick April again and return the same day; with it the
        // result is 31 May.
        const int monthsOn = (date.day() >= target || date.daysInMonth() < target) ? n : n - 1;
        const QDate month = QDate(date.year(), date.month(), 1).addMonths(monthsOn);
        return QDate(month.year(), month.month(), qMin(target, month.daysInMonth()));
    }
    }
    return {};
}

} // namespace zarn::ap
