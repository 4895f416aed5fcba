#pragma once
// The periods of a year a test fixes its dates in. The demo shop has the
// periods of the year it was made in and of the year before; a test that
// builds on dates of another year adds that year's periods, so that it holds
// whatever year the clock is in.

#include "zarn/db/Connection.h"

#include <QDate>

namespace zarn::test {

// Adds the monthly periods (YYMM, open) of `year` that the dataset lacks;
// the periods it has stay as they are, a closed one closed.
inline void AddMissingPeriodsOf(db::Connection &con, int year)
{
    for (int month = 1; month <= 12; ++month) {
        const QDate start(year, month, 1);
        con.execute(QStringLiteral("INSERT INTO PERIODS (PERIOD, START, \"END\") SELECT :P, :S, :E "
                                   "WHERE NOT EXISTS (SELECT 1 FROM PERIODS WHERE PERIOD = :P)"),
                    {{QStringLiteral("P"), start.toString(QStringLiteral("yyMM"))},
                     {QStringLiteral("S"), start},
                     {QStringLiteral("E"), start.addMonths(1).addDays(-1)}});
    }
}

} // namespace zarn::test
