/*
 * Checks TRecurring::NextDate against a table of fixed dates. Three builders pack recurrence words
 * in the bit layout the class unpacks, so a change of layout has to be made in both places.
 */
#include "zarn/ap/RecurringObj.h"

#include <gtest/gtest.h>

using zarn::ap::TRecurring;

namespace {

constexpr quint32 kMonthly = 1;

quint32 weekly(int every, std::initializer_list<int> weekdays)
{
    quint32 w = quint32(every) << 4;
    for (int d : weekdays)
        w |= 1u << (10 + d);
    return w;
}

quint32 byWeek(int week, int every, std::initializer_list<int> weekdays)
{
    // Weekdays and interval sit in the same bits for both kinds, so a weekly word needs only the
    // monthly flag and the week number added.
    return weekly(every, weekdays) | kMonthly | (quint32(week) << 1);
}

quint32 byDate(int day, int every)
{
    // The 7 marks the by-date kind. The day also goes into the second-day field, which NextDate
    // does not read.
    return kMonthly | (7u << 1) | (quint32(every) << 4) | (quint32(day) << 10) | (quint32(day) << 17);
}

struct Case {
    const char *rule;
    quint32 word;
    QDate from;
    QDate expected;
};

} // namespace

TEST(TRecurring, NextDate)
{
    const int sun = 0, mon = 1, fri = 5;
    // The rows from 31 March and 10 April pin the short-month handling: 31 is cut to 30 April, yet
    // a start inside April goes on to 31 May.
    const Case cases[] = {
        {"weekly Monday from a Monday", weekly(1, {mon}), QDate(2025, 3, 3), QDate(2025, 3, 10)},
        {"weekly Monday from a Sunday", weekly(1, {mon}), QDate(2025, 3, 2), QDate(2025, 3, 3)},
        {"fortnightly Monday from a Monday", weekly(2, {mon}), QDate(2025, 3, 3), QDate(2025, 3, 17)},
        {"fortnightly Monday from a Tuesday", weekly(2, {mon}), QDate(2025, 3, 4), QDate(2025, 3, 17)},
        {"weekly without days", weekly(1, {}), QDate(2025, 3, 4), QDate()},
        {"31st monthly from 10 March", byDate(31, 1), QDate(2025, 3, 10), QDate(2025, 3, 31)},
        {"31st monthly from 31 March", byDate(31, 1), QDate(2025, 3, 31), QDate(2025, 4, 30)},
        {"31st monthly from 10 April", byDate(31, 1), QDate(2025, 4, 10), QDate(2025, 5, 31)},
        {"15th two-monthly from 10 March", byDate(15, 2), QDate(2025, 3, 10), QDate(2025, 4, 15)},
        {"last Friday from the last Friday", byWeek(4, 1, {fri}), QDate(2025, 2, 28), QDate(2025, 3, 28)},
        {"first Monday from 3 March", byWeek(0, 1, {mon}), QDate(2026, 3, 3), QDate(2026, 4, 6)},
        {"second Sunday, before the window", byWeek(1, 1, {sun}), QDate(2025, 3, 1), QDate(2025, 3, 9)},
    };
    // Two null dates compare equal, so the rule without days needs no separate check.
    for (const Case &c : cases)
        EXPECT_EQ(TRecurring(c.word).NextDate(c.from), c.expected) << c.rule;
}
