/*
 * Checks the recurrence word from both ends: words built by hand are given to NextDate, and words
 * produced by the setters are compared with hand-built ones. The helpers shift the bits themselves
 * and use none of the class's setters, so a wrong field position in the class shows up as a
 * difference. A change to the word's layout therefore has to be made in the helpers as well.
 */
#include "zarn/ledgers/RecurringObj.h"

#include <gtest/gtest.h>

using zarn::ledgers::TRecurring;

namespace {

constexpr quint32 kMonthly = 1;

// Two weeks with {1, 4} give 0x20, 0x800 and 0x4000, together 0x4820. No range is checked, so a
// case must pass weekdays from 0 to 6.
quint32 weekly(int every, std::initializer_list<int> weekdays)
{
    quint32 w = quint32(every) << 4;
    for (int d : weekdays)
        w |= 1u << (10 + d);
    return w;
}

// Adds the monthly bit and the week to a weekly word, as interval and weekdays sit in the same
// bits for both kinds.
quint32 byWeek(int week, int every, std::initializer_list<int> weekdays)
{
    return weekly(every, weekdays) | kMonthly | (quint32(week) << 1);
}

// Puts the same day in both day fields, so a setter result matches only after both days were set
// alike; day 20 every month is 0x28501F.
quint32 byDate(int day, int every)
{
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
    // The dates sit on the edges: a start that is itself due, a start before, inside or past the
    // week's window, and a month shorter than the wanted day. The rule without weekdays expects a
    // null date.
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
    // The rule text names the failing row, and EXPECT_EQ lets the remaining rows run.
    for (const Case &c : cases)
        EXPECT_EQ(TRecurring(c.word).NextDate(c.from), c.expected) << c.rule;
}

TEST(TRecurring, CreateWeeklyIsEveryWeekWithoutWeekdays)
{
    const TRecurring r = TRecurring::CreateWeekly();
    EXPECT_EQ(r.word(), 0x10u);
    EXPECT_EQ(r.GetKind(), TRecurring::Weekly);
    EXPECT_EQ(r.GetInterval(), 1);
    EXPECT_TRUE(r.GetWeekdays().isEmpty());
    // An arbitrary word must come back unchanged, as nothing is normalised when it is taken in.
    EXPECT_EQ(TRecurring::Create(0x12345u).word(), 0x12345u);
}

TEST(TRecurring, SettersKeepToTheirKindAndRange)
{
    struct RangeCase {
        TRecurring::Kind kind;
        int interval;
        bool accepted;
    };
    // The refused 0, 13 and 53 would all fit the six-bit field, so it is the range check that is
    // tested here and not a cut-off value.
    for (const RangeCase c : {RangeCase{TRecurring::MonthlyByWeek, 13, false}, RangeCase{TRecurring::MonthlyByDate, 12, true},
                              RangeCase{TRecurring::Weekly, 52, true}, RangeCase{TRecurring::Weekly, 53, false},
                              RangeCase{TRecurring::Weekly, 0, false}}) {
        TRecurring r = TRecurring::CreateWeekly();
        r.SetKind(c.kind);
        if (c.accepted) {
            r.SetInterval(c.interval);
            EXPECT_EQ(r.GetInterval(), c.interval);
        } else {
            try {
                r.SetInterval(c.interval);
                ADD_FAILURE() << "interval " << c.interval << " accepted";
            } catch (const zarn::ledgers::ERecurringRange &e) {
                EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Value %1 is out of Range.").arg(c.interval));
                // Still the 1 that SetKind stored: the refusal comes before anything is written.
                EXPECT_EQ(r.GetInterval(), 1);
            }
        }
    }

    TRecurring dated = TRecurring::CreateWeekly();
    dated.SetKind(TRecurring::MonthlyByDate);
    // Equal to the hand-built word only if SetKind wrote the by-date mark, the interval and day 1
    // twice.
    EXPECT_EQ(dated.word(), byDate(1, 1));
    EXPECT_THROW(dated.SetDayOfMonth(32), zarn::ledgers::ERecurringRange);
    EXPECT_THROW(dated.SetDayOfMonth2(0), zarn::ledgers::ERecurringRange);
    dated.SetDayOfMonth(20);
    dated.SetDayOfMonth2(20);
    EXPECT_EQ(dated.word(), byDate(20, 1));
    // Weekdays and week of month mean nothing by date: ignored.
    dated.SetWeekdays({1, 2});
    dated.SetWeekOfMonth(2);
    EXPECT_EQ(dated.word(), byDate(20, 1));

    TRecurring everyWeek = TRecurring::CreateWeekly();
    // Both values are in range but belong to other kinds, so the calls return without an exception
    // and the word stays as it was.
    everyWeek.SetDayOfMonth(15);
    everyWeek.SetWeekOfMonth(3);
    EXPECT_EQ(everyWeek.word(), 0x10u);
    everyWeek.SetWeekdays({1, 4});
    everyWeek.SetInterval(2);
    EXPECT_EQ(everyWeek.word(), weekly(2, {1, 4}));

    TRecurring byWeekRule = TRecurring::CreateWeekly();
    // Has to precede SetWeekOfMonth, which a weekly rule would ignore.
    byWeekRule.SetKind(TRecurring::MonthlyByWeek);
    byWeekRule.SetWeekOfMonth(4);
    byWeekRule.SetWeekdays({5});
    EXPECT_EQ(byWeekRule.word(), byWeek(4, 1, {5}));
    // A week of month beyond "last" would read as another kind: refused.
    EXPECT_THROW(byWeekRule.SetWeekOfMonth(7), zarn::ledgers::ERecurringRange);
    // Back to weekly: every week, no weekdays.
    byWeekRule.SetKind(TRecurring::Weekly);
    EXPECT_EQ(byWeekRule.word(), 0x10u);
}
