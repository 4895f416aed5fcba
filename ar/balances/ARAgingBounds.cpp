/*
 * Turns a period code into the four dates that split receivables into aging buckets: the end and
 * start of that period, then the starts of the two periods before it. The periods are read,
 * ordered by code and searched for the requested one, and a blank or unknown code throws.
 */
#include "zarn/ar/ARAgingBounds.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"

#include <algorithm>
#include <vector>

namespace zarn::ar {

namespace {

constexpr int kNotFound = 6102;
constexpr int kCurrentARPeriod = 157;

struct PeriodRow {
    QString period;
    QDate start, end;
};

} // namespace

ARAgingBounds ARAgingBoundsOf(db::Connection &con, const QString &period, bool allPeriods)
{
    std::vector<PeriodRow> periods;
    db::Query q(con.shared_from_this());
    q.setSql(QStringLiteral("SELECT PERIOD, START, \"END\" FROM PERIODS"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString p = q[QStringLiteral("PERIOD")].asString();
        // The period order without the thirteenth periods.
        if (!allPeriods && p.trimmed().endsWith(QLatin1String("13")) && p.trimmed() != period.trimmed())
            continue;
        periods.push_back({p, q[QStringLiteral("START")].asDate(), q[QStringLiteral("END")].asDate()});
    }
    // "Before" means earlier in the text order of the codes, not by START, so the steps back below
    // rely on codes that sort by time.
    std::sort(periods.begin(), periods.end(), [](const PeriodRow &a, const PeriodRow &b) { return a.period < b.period; });
    const auto at = std::find_if(periods.begin(), periods.end(),
                                 [&](const PeriodRow &r) { return r.period.trimmed() == period.trimmed(); });
    if (period.trimmed().isEmpty() || at == periods.end())
        throw EZarnException(kNotFound, QList<int>{kCurrentARPeriod});
    ARAgingBounds b;
    b.end = at->end;
    b.s0 = at->start;
    // The steps stop at the first period. When that is the requested one, s1 and s2 both equal s0,
    // so no date can fall in the over-30 or over-60 range.
    auto back = at;
    if (back != periods.begin())
        --back;
    b.s1 = back->start;
    if (back != periods.begin())
        --back;
    b.s2 = back->start;
    return b;
}

} // namespace zarn::ar
