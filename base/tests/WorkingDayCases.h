/*
 * Checks a working-day calendar through two callbacks, one adding days and one counting between
 * dates, so the same cases serve for whatever source of days lies behind them. The caller must
 * first have marked the days in kListedDays as not worked, for the expected dates rest on that
 * gap.
 */
#pragma once
// The working-day cases, run over a calendar given as a callback and over
// the NONWORKING table of a dataset made by the dataset command.

#include "zarn/common/ZarnException.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace zarn {

// The 25th and 26th are not worked.
inline const std::vector<QDate> kListedDays = {QDate(2024, 5, 25), QDate(2024, 5, 26)};

inline void checkWorkingDays(const std::function<QDate(int, const QDate &)> &add,
                             const std::function<int(const QDate &, const QDate &)> &between)
{
    struct Add {
        int days;
        QDate from;
        QDate expected;
    };
    // Three days from the 23rd pass the 24th, 27th and 28th. Zero days from an unworked day still
    // moves forward, from the 25th to the 27th.
    const std::vector<Add> adds = {
        {1, QDate(2024, 5, 24), QDate(2024, 5, 27)},
        {0, QDate(2024, 5, 25), QDate(2024, 5, 27)},
        {0, QDate(2024, 5, 24), QDate(2024, 5, 24)},
        {3, QDate(2024, 5, 23), QDate(2024, 5, 28)},
        {-1, QDate(2024, 5, 27), QDate(2024, 5, 24)},
        {-2, QDate(2024, 5, 28), QDate(2024, 5, 24)},
    };
    for (const Add &a : adds) {
        SCOPED_TRACE(a.days);
        EXPECT_EQ(add(a.days, a.from), a.expected);
    }
    struct Between {
        QDate from;
        QDate to;
        int expected;
    };
    // The first day is not counted and the last is: 20 to 31 May spans eleven later days, less the
    // two listed, giving 9.
    const std::vector<Between> betweens = {
        {QDate(2024, 5, 24), QDate(2024, 5, 27), 1},
        {QDate(2024, 5, 24), QDate(2024, 5, 24), 0},
        {QDate(2024, 5, 20), QDate(2024, 5, 31), 9},
        {QDate(2024, 5, 26), QDate(2024, 5, 27), 0},
    };
    for (const Between &b : betweens)
        EXPECT_EQ(between(b.from, b.to), b.expected);

    try {
        between(QDate(2024, 5, 27), QDate(2024, 5, 24));
        ADD_FAILURE() << "reversed dates accepted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6007);
        EXPECT_EQ(e.inserted(), (QList<int>{4, 4}));
    }
}

} // namespace zarn
