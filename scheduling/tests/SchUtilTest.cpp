/*
 * Checks the scheduling helpers with literal values: times in minutes after midnight, overlap of
 * time windows and dates, recurrence words, packed bits and delimited texts. The tests share no
 * state, and several walk a table of cases in one loop, so a new case there is a new row.
 * Recurrence words come from the builders weekly, monthlyNth and monthlyRange and go straight to
 * RecurrenceSelectsDay with a begin date and a day. The table loops name their row through a trace
 * or a streamed text, because one source line serves all the rows.
 */
#include "SchedulingFixture.h"

#include <QComboBox>

namespace zarn::scheduling::test {
namespace {

QStringList entries(const QComboBox &combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

TEST(SchedulingTimes, TheTimeListRunsFromTheDayStartInStepsNotPastTheFinish)
{
    // A list has one entry more than the whole steps that fit. 480 to 1020 is 540 minutes: a step
    // of 45 fits 12 times, giving 13 entries up to 17:00, while 50 fits 10 times, giving 11
    // entries that end at 480 + 500 = 980, or 16:20.
    const struct {
        int start, finish, step;
        int count;
        const char *first, *last;
    } cases[] = {
        {480, 1020, 30, 19, "08:00", "17:00"},
        {480, 1020, 45, 13, "08:00", "17:00"},
        {480, 1020, 50, 11, "08:00", "16:20"},
        {600, 600, 30, 19, "08:00", "17:00"}, // start not below finish: the default day
        {540, 0, 60, 9, "09:00", "17:00"},    // no finish: 17:00
        {480, 1020, 0, 10, "08:00", "17:00"}, // no step: hourly
    };
    for (const auto &c : cases) {
        QComboBox combo;
        // The leftover entry proves that the fill replaces the list: if it appended, the count
        // would be one too high and the first entry would be "old".
        combo.addItem(QStringLiteral("old"));
        FillTimeCombo(combo, c.start, c.finish, c.step);
        const QStringList list = entries(combo);
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.finish << " by " << c.step);
        EXPECT_EQ(list.size(), c.count);
        EXPECT_EQ(TimeComboCount(combo), c.count);
        EXPECT_EQ(list.value(0), QLatin1String(c.first));
        EXPECT_EQ(list.value(list.size() - 1), QLatin1String(c.last));
    }
}

TEST(SchedulingTimes, ATimeIsSelectedOnlyWhenTheListHoldsItAndReadsBackAsMinutes)
{
    QComboBox combo;
    FillTimeCombo(combo, 480, 1020, 30);
    EXPECT_TRUE(SelectTimeInCombo(combo, QStringLiteral("08:30")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("08:30"));
    EXPECT_EQ(TimeTextToMinutes(combo.currentText()), 510);
    EXPECT_FALSE(SelectTimeInCombo(combo, QStringLiteral("08:15")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("08:30")) << "a time not in the list leaves the selection";
    EXPECT_EQ(MinutesText(1020), QStringLiteral("17:00"));
    QString formatted;
    FormatMinutes(QStringLiteral("HH:MM"), 545, formatted);
    EXPECT_EQ(formatted, QStringLiteral("09:05"));
    EXPECT_EQ(TimeSlotCount(480, 1020, 60), 9);
    // Slots are whole steps between start and finish, so there is one fewer than the entries of
    // the time list: 540 / 50 gives 10 slots here against 11 entries above.
    EXPECT_EQ(TimeSlotCount(480, 1020, 50), 10);
}

TEST(SchedulingTimes, WindowsOverlapWhenTheyShareAMinuteNotWhenTheyOnlyTouch)
{
    // The finish minute is outside the window. 600-660 and 540-600 therefore only touch, whereas
    // 600-660 and 630-720 share the minutes from 630 to 659. The empty window 600-600 still counts
    // as overlapping when it lies strictly inside the other.
    const struct {
        int p, q, s, f;
        bool overlap;
    } cases[] = {
        {600, 660, 540, 600, false}, // 10-11 against 9-10
        {600, 660, 660, 720, false}, // 10-11 against 11-12
        {600, 660, 630, 720, true},  // 10-11 against 10:30-12
        {540, 720, 600, 660, true},  // 9-12 against 10-11
        {600, 600, 540, 660, true},  // an empty window inside
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimesOverlap(c.p, c.q, c.s, c.f), c.overlap) << c.p << "-" << c.q << " against " << c.s << "-" << c.f;
    // Dates, unlike minutes, include their last day: ranges that meet on 3 March overlap, and
    // those that end on the 3rd and begin on the 4th do not.
    EXPECT_TRUE(DatesOverlap(QDate(2020, 3, 1), QDate(2020, 3, 3), QDate(2020, 3, 3), QDate(2020, 3, 5)));
    EXPECT_FALSE(DatesOverlap(QDate(2020, 3, 1), QDate(2020, 3, 3), QDate(2020, 3, 4), QDate(2020, 3, 5)));
    EXPECT_TRUE(DatesOverlap(QDate(2020, 3, 1), QDate(2020, 3, 9), QDate(2020, 3, 4), QDate(2020, 3, 5)));
}

TEST(SchedulingRecurrence, TheDayRuleSelectsTheDaysEachKindOfRuleNames)
{
    // The interval is counted from the begin date: from Monday 2 March 2020, 20 April is 49 days
    // or 7 weeks on and is selected, while 13 April is only 6 weeks on. A day must also not
    // precede the begin, so 3 January fails although it lies within days 1-5 of the starting
    // month. Ordinal 5 means the last such weekday.
    const struct {
        const char *rule;
        quint32 word;
        QDate begin, day;
        bool selected;
    } cases[] = {
        {"Mondays every 2 weeks, off week", weekly(2, {Mon}), QDate(2020, 3, 2), QDate(2020, 3, 9), false},
        {"Mondays every 2 weeks, on week", weekly(2, {Mon}), QDate(2020, 3, 2), QDate(2020, 3, 16), true},
        {"Mondays every 2 weeks, a Tuesday", weekly(2, {Mon}), QDate(2020, 3, 2), QDate(2020, 3, 17), false},
        {"every 7 weeks, the seventh", weekly(7, {Mon}), QDate(2020, 3, 2), QDate(2020, 4, 20), true},
        {"every 7 weeks, the sixth", weekly(7, {Mon}), QDate(2020, 3, 2), QDate(2020, 4, 13), false},
        {"a weekly rule begun mid-week", weekly(1, {Sun}), QDate(2020, 3, 4), QDate(2020, 3, 8), true},
        {"last Thursday, the last", monthlyNth(5, 1, {Thu}), QDate(2024, 1, 1), QDate(2024, 2, 29), true},
        {"last Thursday, the one before", monthlyNth(5, 1, {Thu}), QDate(2024, 1, 1), QDate(2024, 2, 22), false},
        {"second Tuesday", monthlyNth(2, 1, {Tue}), QDate(2024, 1, 1), QDate(2024, 3, 12), true},
        {"second Tuesday, the third", monthlyNth(2, 1, {Tue}), QDate(2024, 1, 1), QDate(2024, 3, 19), false},
        {"days 1-5 every 3 months, April", monthlyRange(1, 5, 3), QDate(2020, 1, 10), QDate(2020, 4, 3), true},
        {"days 1-5 every 3 months, February", monthlyRange(1, 5, 3), QDate(2020, 1, 10), QDate(2020, 2, 3), false},
        {"days 1-5 every 3 months, before it began", monthlyRange(1, 5, 3), QDate(2020, 1, 10), QDate(2020, 1, 3),
         false},
        {"days 25-31 in April, the 30th", monthlyRange(25, 31, 1), QDate(2020, 1, 1), QDate(2020, 4, 30), true},
        {"days 25-31 in April, the 24th", monthlyRange(25, 31, 1), QDate(2020, 1, 1), QDate(2020, 4, 24), false},
        {"day 31 in February is its last", monthlyRange(31, 31, 1), QDate(2021, 1, 1), QDate(2021, 2, 28), true},
        {"an interval of 0 counts as 1", weekly(0, {Mon}), QDate(2020, 3, 2), QDate(2020, 3, 9), true},
        {"no repeat: every day from the begin", 0, QDate(2020, 3, 2), QDate(2020, 3, 5), true},
        {"no repeat: not before the begin", 0, QDate(2020, 3, 2), QDate(2020, 3, 1), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecurrenceSelectsDay(c.word, c.begin, c.day), c.selected) << c.rule;
}

TEST(SchedulingRecurrence, CyclesCountWholeWeeksAndMonthsEitherWay)
{
    EXPECT_TRUE(IsInMonthCycle(2, QDate(2020, 1, 31), QDate(2020, 3, 1))) << "only the months count";
    EXPECT_TRUE(IsInMonthCycle(3, QDate(2020, 4, 10), QDate(2020, 1, 1))) << "before the start";
    // Weeks are counted between their Sundays. 4 March 2020 belongs to the week of 1 March, and 16
    // February is the Sunday 14 days before that. 29 February is only four days earlier but falls
    // in the previous week, so a cycle of two excludes it.
    EXPECT_TRUE(IsInWeekCycle(2, QDate(2020, 3, 4), QDate(2020, 2, 16))) << "two weeks before, another weekday";
    EXPECT_FALSE(IsInWeekCycle(2, QDate(2020, 3, 4), QDate(2020, 2, 29)));
    EXPECT_EQ(DaysInMonthOf(QDate(2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonthOf(QDate(1900, 2, 10)), 28);
    EXPECT_TRUE(IsNthWeekdayOfMonth(5, QDate(2024, 2, 29)));
    EXPECT_TRUE(IsNthWeekdayOfMonth(4, QDate(2024, 2, 22)));
    EXPECT_FALSE(IsNthWeekdayOfMonth(6, QDate(2024, 2, 22)));
    EXPECT_EQ(DayOfMonth(QDate(2020, 4, 2), 31), QDate(2020, 4, 30));
}

TEST(SchedulingRecurrence, BitFieldsAreReadAndWrittenInPlace)
{
    // The value 5 goes into the six bits from bit 4. Starting from all ones shows that the field
    // is cleared first: merging 5 into it would read back as 63.
    quint32 w = PutBits(0xFFFFFFFFu, 5, 4, 6);
    EXPECT_EQ(GetBits(w, 4, 6), 5u);
    EXPECT_EQ(GetBits(w, 0, 4), 0xFu) << "the bits below are kept";
    EXPECT_EQ(GetBits(w, 10, 22), 0x3FFFFFu) << "the bits above are kept";
    EXPECT_TRUE(TestBit(SetBit(0, 22), 22));
    EXPECT_FALSE(TestBit(ClearBit(w, 31), 31));
}

TEST(SchedulingTexts, TextsSplitAndJoinAsTheScheduleWritesThem)
{
    // Positions count from 1 and both ends are included, so 2 to 4 takes three characters.
    EXPECT_EQ(CopyBetween(QStringLiteral("abcdef"), 2, 4), QStringLiteral("bcd"));
    EXPECT_EQ(SplitByDelimiters(QStringLiteral("a;b,,c"), QStringLiteral(";,")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
    // An empty text gives one empty piece, not an empty list, just as the two adjacent delimiters
    // above keep an empty piece between them.
    EXPECT_EQ(SplitByDelimiters(QString(), QStringLiteral(";")), QStringList{QString()});
    QString lines;
    SemicolonsToLines(QString(), QStringLiteral("one;two"), lines);
    EXPECT_EQ(lines, QStringLiteral("one\r\ntwo"));
    // The result of the previous call is still in the output text here, so this also shows that it
    // is overwritten. A head gets its own line, and an empty head, as above, adds no leading line
    // break.
    SemicolonsToLines(QStringLiteral("head"), QStringLiteral("one"), lines);
    EXPECT_EQ(lines, QStringLiteral("head\r\none"));
}

} // namespace
} // namespace zarn::scheduling::test
