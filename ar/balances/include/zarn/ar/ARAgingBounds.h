#pragma once
// The period boundaries receivables are aged by: E the end of the current
// AR period, S0 its start, S1 and S2 the starts of the two periods before it
// (staying at the first period when there are none).
//
// Contract: the period must be in PERIODS, else EZarnException 6102 (157).

#include <QDate>
#include <QString>

namespace zarn::db {
class Connection;
}

namespace zarn::ar {

struct ARAgingBounds {
    QDate end, s0, s1, s2;
};
// `allPeriods` steps back through every period; else the thirteenth
// periods are passed over.
ARAgingBounds ARAgingBoundsOf(db::Connection &con, const QString &period, bool allPeriods = false);

} // namespace zarn::ar
