/*
 * Reads and writes a recurrence rule packed into one 32-bit word and works out the next due date
 * from it. GetKind decides how the remaining fields are read, since a weekday set and a day of the
 * month share bits 10 to 16. NextDate leaves the word alone and relies on the getters and
 * hasWeekday. The setters write through setField, and SetKind has to come first: it resets the
 * other fields, and the later setters check themselves against the kind it stored.
 */
#include "zarn/ledgers/RecurringObj.h"

namespace zarn::ledgers {

namespace {

// Qt counts Monday 1 ... Sunday 7; the word counts Sunday 0 ... Saturday 6.
int weekdayIndex(const QDate &d)
{
    // Only Sunday changes: 7 % 7 is 0, while Saturday stays 6.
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
    // By date these bits hold a number: day 20 is binary 10100 and would read as Tuesday and
    // Thursday.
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
    // With n = 2 the offsets run from 8 to 14, so a Monday rule asked on Tuesday 4 March 2025
    // gives 17 March and passes over the 10th. Seven days in a row hold each weekday once, so a
    // null date means that no weekday is set.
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
                // Counted back from the month's end: days 25 to 31 in March, 22 to 28 in a 28-day
                // February.
                first = days - 6;
                last = days;
            } else {
                first = last = 1;
            }
        };
        // Starting a day later keeps a due date from returning itself. It may also cross a month
        // end: from 28 February 2025 the window is already that of March.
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
            // From 3 March 2026 days 4 to 7 of the first week remain, but its Monday was the 2nd,
            // so the rule goes on n months and finds 6 April.
            move = !found;
        } else {
            start = QDate(start.year(), start.month(), first);
        }
        if (move) {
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
        // The current month counts as the first of the n while its day is still ahead: the 15th
        // every two months, asked on 10 March, gives 15 April. A month too short for the target
        // counts as done, or 30 April, itself the shortened 31st, would come back as its own next
        // date.
        const int monthsOn = (date.day() >= target || date.daysInMonth() < target) ? n : n - 1;
        const QDate month = QDate(date.year(), date.month(), 1).addMonths(monthsOn);
        return QDate(month.year(), month.month(), qMin(target, month.daysInMonth()));
    }
    }
    return {};
}

// ---- writing ---------------------------------------------------------------------

namespace {

// Field descriptors: low byte the first bit, high byte the number of bits.
constexpr quint16 kMonthlyFlag = 0x0100, kWeekOfMonth = 0x0301, kInterval = 0x0604, kDays = 0x070A,
                  kSecondDay = 0x0511;
constexpr quint32 kByDateMark = 7;

} // namespace

ERecurringRange::ERecurringRange(int value)
    : std::out_of_range(QStringLiteral("Value %1 is out of Range.").arg(value).toStdString()), value_(value)
{
}

void TRecurring::setField(quint16 descriptor, quint32 value)
{
    const int first = descriptor & 0xFF;
    const int count = descriptor >> 8;
    // For kInterval, 0x0604, the mask is six ones moved up four bits, 0x3F0. Bits of the value
    // beyond the field are cut off, so range checks belong in the setters.
    const quint32 mask = ((1u << count) - 1) << first;
    word_ = (word_ & ~mask) | ((value << first) & mask);
}

void TRecurring::SetKind(Kind kind)
{
    switch (kind) {
    case Weekly:
        setField(kMonthlyFlag, 0);
        setField(kWeekOfMonth, 0);
        setField(kDays, 0);
        setField(kSecondDay, 0);
        break;
    case MonthlyByWeek:
        setField(kMonthlyFlag, 1);
        setField(kWeekOfMonth, 0);
        setField(kDays, 0);
        setField(kSecondDay, 0);
        break;
    case MonthlyByDate:
        setField(kMonthlyFlag, 1);
        // The mark is what makes GetKind answer MonthlyByDate; with both days and the interval at
        // 1 the word becomes 0x2041F.
        setField(kWeekOfMonth, kByDateMark);
        setField(kDays, 1);
        setField(kSecondDay, 1);
        break;
    }
    // Reset for each kind, because a weekly 52 would be out of range for a monthly rule.
    setField(kInterval, 1);
}

void TRecurring::SetInterval(int interval)
{
    const int most = GetKind() == Weekly ? 52 : 12;
    if (interval < 1 || interval > most)
        throw ERecurringRange(interval);
    setField(kInterval, quint32(interval));
}

void TRecurring::SetWeekdays(const QSet<int> &days)
{
    if (GetKind() == MonthlyByDate)
        return;
    quint32 set = 0;
    // Numbers outside 0 to 6 are dropped without an exception; {1, 4} becomes 0x12.
    for (int d : days)
        if (d >= 0 && d <= 6)
            set |= 1u << d;
    setField(kDays, set);
}

void TRecurring::SetWeekOfMonth(int week)
{
    if (GetKind() != MonthlyByWeek)
        return;
    // Three bits could hold up to 7, but 7 is the by-date mark and would change the kind.
    if (week < 0 || week > 4)
        throw ERecurringRange(week);
    setField(kWeekOfMonth, quint32(week));
}

void TRecurring::SetDayOfMonth(int day)
{
    if (GetKind() != MonthlyByDate)
        return;
    if (day < 1 || day > 31)
        throw ERecurringRange(day);
    setField(kDays, quint32(day));
}

void TRecurring::SetDayOfMonth2(int day)
{
    if (GetKind() != MonthlyByDate)
        return;
    if (day < 1 || day > 31)
        throw ERecurringRange(day);
    setField(kSecondDay, quint32(day));
}

} // namespace zarn::ledgers
