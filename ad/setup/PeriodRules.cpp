// The accounting periods: a year's rows made from the starting month, the
// date checks against the neighbouring periods, closing, and the statement
// opening balances recomputed after a close.
#include "zarn/ad/SetupForms.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::ad {

// A fiscal year is named after the calendar year it starts in. yearStart counts from 0: with 6
// (July), March 2024 gives 2 < 6 and so 2023, while July 2024 gives 6 < 6, false, and so 2024.
int FiscalYear(const QDate &today, int yearStart)
{
    return today.month() - 1 < yearStart ? today.year() - 1 : today.year();
}

// 2407 gives 2406. From period 01 the year goes down by one and the result is always period 12, so
// 2401 leads to 23 and 12; a thirteenth period is never returned as the one before a new year.
QString PreviousPeriod(const QString &period)
{
    const QString yy = period.left(2);
    const int pp = period.mid(2, 2).toInt();
    if (pp > 1)
        return yy + QStringLiteral("%1").arg(pp - 1, 2, 10, QLatin1Char('0'));
    return Y2K(QString::number(yy.toInt() - 1)) + QStringLiteral("12");
}

namespace {

// Puts the century of the start date before the code: 2401 starting in July 2024 becomes 202401. A
// null date gives an empty string.
QString realPeriodOf(const QString &period, const QDate &start)
{
    return start.isValid() ? QString::number(start.year()).left(2) + period : QString();
}

const QString kSelect = QStringLiteral("SELECT PERIOD, START, \"END\", CLOSED, REALPERIOD FROM PERIODS ");

TPeriods::Row rowOf(db::Query &q)
{
    TPeriods::Row r;
    r.period = q[QStringLiteral("PERIOD")].asString().trimmed();
    r.start = q[QStringLiteral("START")].asDate();
    r.end = q[QStringLiteral("END")].asDate();
    // Only Y means closed; a null, which ToggleClosed writes on reopening, reads as open.
    r.closed = q[QStringLiteral("CLOSED")].asString().trimmed() == QLatin1String("Y");
    r.realPeriod = q[QStringLiteral("REALPERIOD")].asString().trimmed();
    return r;
}

bool isThirteenth(const QString &period)
{
    return period.mid(2, 2) == QLatin1String("13");
}

} // namespace

// The codes are compared as text, which keeps period order because both parts have fixed width.
// The upper bound takes in a thirteenth period where the year has one.
QList<TPeriods::Row> TPeriods::Year(const QString &yy) const
{
    db::Query q(con_, kSelect + QStringLiteral("WHERE PERIOD >= :A AND PERIOD <= :B ORDER BY PERIOD"));
    q.setParam(QStringLiteral("A"), yy + QStringLiteral("01"));
    q.setParam(QStringLiteral("B"), yy + QStringLiteral("13"));
    q.open();
    QList<Row> out;
    for (q.first(); !q.eof(); q.next())
        out << rowOf(q);
    return out;
}

std::optional<TPeriods::Row> TPeriods::find(const QString &period) const
{
    db::Query q(con_, kSelect + QStringLiteral("WHERE PERIOD = :P"));
    q.setParam(QStringLiteral("P"), period);
    q.open();
    if (q.eof())
        return std::nullopt;
    return rowOf(q);
}

// The period before (or after) in key order, a thirteenth period skipped.
std::optional<TPeriods::Row> TPeriods::neighbour(const QString &period, bool after) const
{
    // The strict comparison leaves out the period itself, and the sort direction puts the nearest
    // one first, across the year's end if need be.
    db::Query q(con_, kSelect + (after ? QStringLiteral("WHERE PERIOD > :P ORDER BY PERIOD")
                                       : QStringLiteral("WHERE PERIOD < :P ORDER BY PERIOD DESC")));
    q.setParam(QStringLiteral("P"), period);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        Row r = rowOf(q);
        if (!isThirteenth(r.period))
            return r;
    }
    return std::nullopt;
}

// Expects a year without rows, as SetYear checks beforehand; it inserts without looking for
// existing ones.
void TPeriods::CreateYearPeriods(const QString &yy, int yearStart, int periodsPerYear)
{
    bool ok = false;
    const int two = yy.toInt(&ok);
    if (!ok || yy.size() != 2)
        throw EZarnException(QStringLiteral("'%1' is not a valid integer value").arg(yy));
    // 00 to 79 fall in the 2000s and 80 to 99 in the 1900s.
    const int year = two + 1900 < 1980 ? two + 2000 : two + 1900;
    // The year is written whole or not at all. SetYear creates rows only when it finds none, so a
    // part-written year would never be completed.
    db::Transaction t(*con_);
    QDate end12;
    for (int n = 1; n <= 12; ++n) {
        // With yearStart 6 and year 24, n = 1 gives month 7, July 2024, for period 2401; n = 7
        // gives 13, which becomes January 2025 for 2407.
        const int month = yearStart + n;
        const QDate start(month > 12 ? year + 1 : year, month > 12 ? month - 12 : month, 1);
        // Stepping a month on and a day back finds the month's length, leap years included: 1
        // February 2024 ends on the 29th.
        const QDate end = start.addMonths(1).addDays(-1);
        const QString period = yy + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        con_->execute(QStringLiteral("INSERT INTO PERIODS (PERIOD, START, \"END\", REALPERIOD) VALUES (:P, :S, :E, :R)"),
                      {{QStringLiteral("P"), period}, {QStringLiteral("S"), start}, {QStringLiteral("E"), end},
                       {QStringLiteral("R"), realPeriodOf(period, start)}});
        end12 = end;
    }
    // The thirteenth period is the last day of the twelfth, as both start and end. It overlaps its
    // neighbour on purpose, which is why the date checks leave thirteenth periods out.
    if (periodsPerYear == 13) {
        const QString period = yy + QStringLiteral("13");
        con_->execute(QStringLiteral("INSERT INTO PERIODS (PERIOD, START, \"END\", REALPERIOD) VALUES (:P, :S, :E, :R)"),
                      {{QStringLiteral("P"), period}, {QStringLiteral("S"), end12}, {QStringLiteral("E"), end12},
                       {QStringLiteral("R"), realPeriodOf(period, end12)}});
    }
    t.commit();
}

// Writes the row's dates if they are still what the caller read.
void TPeriods::store(const Row &row, const QDate &oldStart, const QDate &oldEnd)
{
    // Both dates are required. The names of the missing ones are gathered, one to a line, and the
    // last comma gives way to a full stop.
    QStringList missing;
    if (!row.start.isValid())
        missing << QStringLiteral("\n") + LoadZarnResString(32) + QLatin1Char(',');
    if (!row.end.isValid())
        missing << QStringLiteral("\n") + LoadZarnResString(33) + QLatin1Char(',');
    if (!missing.isEmpty()) {
        QString list = missing.join(QString());
        list.chop(1);
        throw EZarnException(6009, {}, {list + QLatin1Char('.')});
    }
    db::Transaction t(*con_);
    // The old dates in the WHERE clause detect a change made since the row was read: no row then
    // matches, the count is 0, and the exception leaves before the commit. REALPERIOD is rewritten
    // too, as it depends on the start date.
    const int n = con_->execute(
        QStringLiteral("UPDATE PERIODS SET START = :S, \"END\" = :E, REALPERIOD = :R WHERE PERIOD = :P "
                       "AND START = :OS AND \"END\" = :OE"),
        {{QStringLiteral("S"), row.start}, {QStringLiteral("E"), row.end},
         {QStringLiteral("R"), realPeriodOf(row.period, row.start)}, {QStringLiteral("P"), row.period},
         {QStringLiteral("OS"), oldStart}, {QStringLiteral("OE"), oldEnd}});
    if (n != 1)
        throw EZarnException(8080, {}, {row.period});
    t.commit();
}

// The start may not lie after the period's own end nor before the end of the period in front.
// Equal dates pass: if 2401 ends on 31 July, 2402 may start on the 31st but not on the 30th. A
// null date skips these checks and is refused by store.
void TPeriods::SetStart(const QString &period, const QDate &start)
{
    std::optional<Row> row = find(period);
    if (!row)
        throw EZarnException(8080, {}, {period});
    if (start.isValid()) {
        if (row->end.isValid() && row->end < start)
            throw EZarnException(6007, {4, 4});
        if (!isThirteenth(period))
            if (const std::optional<Row> before = neighbour(period, false); before && before->end.isValid() &&
                                                                           before->end > start)
                throw EZarnException(6052);
    }
    const QDate oldStart = row->start, oldEnd = row->end;
    row->start = start;
    store(*row, oldStart, oldEnd);
}

// Mirrors SetStart: the end may not lie before the period's own start nor after the start of the
// next period that is not a thirteenth.
void TPeriods::SetEnd(const QString &period, const QDate &end)
{
    std::optional<Row> row = find(period);
    if (!row)
        throw EZarnException(8080, {}, {period});
    if (end.isValid()) {
        if (row->start.isValid() && row->start > end)
            throw EZarnException(6043, {4, 4});
        if (!isThirteenth(period))
            if (const std::optional<Row> after = neighbour(period, true); after && after->start.isValid() &&
                                                                         after->start < end)
                throw EZarnException(6053);
    }
    const QDate oldStart = row->start, oldEnd = row->end;
    row->end = end;
    store(*row, oldStart, oldEnd);
}

// Returns the new state, true when the period is now closed. The caller uses this to decide
// whether to offer the recalculation.
bool TPeriods::ToggleClosed(const QString &period)
{
    db::Transaction t(*con_);
    const std::optional<Row> row = find(period);
    if (!row)
        throw EZarnException(8080, {}, {period});
    // Only closing is checked against the current periods; reopening is always allowed. The number
    // paired with the matching column goes into the exception.
    if (!row->closed) {
        // The current periods are read inside the unit that closes.
        db::Query sys(con_, QStringLiteral("SELECT ARPERIOD, APPERIOD, GLPERIOD FROM Sys"));
        sys.open();
        const std::pair<const char *, int> current[] = {{"ARPERIOD", 157}, {"APPERIOD", 156}, {"GLPERIOD", 158}};
        if (!sys.eof())
            for (const auto &[column, text] : current)
                if (sys[QLatin1String(column)].asString().trimmed() == period)
                    throw EZarnException(6552, {text});
    }
    con_->execute(QStringLiteral("UPDATE PERIODS SET CLOSED = :C WHERE PERIOD = :P"),
                  {{QStringLiteral("C"), row->closed ? QVariant() : QVariant(QStringLiteral("Y"))},
                   {QStringLiteral("P"), period}});
    t.commit();
    return !row->closed;
}

// The opening balance is worked backwards: today's aging total, less the invoices dated after the
// cut-off, plus the payments after it. Any standard exception on the way, a failed commit
// included, comes out as 6051 with the original text.
void TPeriods::RecalcStatementOpeningBalances(const QString &period)
{
    try {
        const std::optional<Row> before = find(PreviousPeriod(period));
        // Without the period before, every entry counts back from the
        // balances of the aging.
        const QDate cutOff = before && before->end.isValid() ? before->end : QDate(1900, 1, 1);
        // One unit of set statements: a failure leaves every balance as it was.
        db::Transaction t(*con_);
        con_->execute(QStringLiteral("UPDATE Cust SET STMTOBAL = 0"));
        // An optional hook called between the statements, inside the transaction. If it throws a
        // standard exception, the commit is not reached.
        if (afterClearing)
            afterClearing();
        con_->execute(QStringLiteral("UPDATE Cust SET STMTOBAL = COALESCE((SELECT SUM(a.BALANCE) FROM ARAGING a "
                                     "WHERE a.ID = Cust.ID), 0)"));
        // Starts from the aging sums just stored, so it must run after them. With an aging total
        // of 500 and, after the cut-off, an IN of 200 and a PA of 50, the result is 500 - 200 + 50
        // = 350. Other types count as 0, and a customer without later entries keeps the aging
        // total.
        con_->execute(
            QStringLiteral("UPDATE Cust SET STMTOBAL = ROUND(STMTOBAL + COALESCE((SELECT SUM(CASE "
                           "WHEN TRIM(r.\"TYPE\") = 'IN' THEN -r.AMT "
                           "WHEN TRIM(r.\"TYPE\") IN ('UN', 'PP', 'PA') THEN r.AMT ELSE 0 END) "
                           "FROM Ar r WHERE r.ID = Cust.ID AND r.\"DATE\" > :CUT), 0), 4)"),
            {{QStringLiteral("CUT"), cutOff}});
        t.commit();
    } catch (const std::exception &e) {
        throw EZarnException(6051, {}, {QString::fromUtf8(e.what())});
    }
}

} // namespace zarn::ad
