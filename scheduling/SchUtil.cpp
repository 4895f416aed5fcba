/*
 * Gathers the scheduling helpers: text and time formatting, overlap tests, the packed recurrence
 * word, booking numbers and contractor clash checks. Times are whole minutes since midnight. A
 * clash check reads the contractor's rows that touch the date span, drops the booking's own row,
 * and compares dates and then times. Down time goes one step further and asks the recurrence rule
 * about each shared day. Database helpers fall back to the program's main connection when none is
 * given.
 */
#include "zarn/scheduling/SchUtil.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"

#include <QComboBox>
#include <QVariant>

namespace zarn::scheduling {

namespace {

const char *const TagProperty = "tag";

} // namespace

db::ConnectionPtr ProgramConnection(const db::ConnectionPtr &given)
{
    if (given)
        return given;
    // Without a given connection the system data module must already exist, otherwise this throws.
    TdmSys *dm = dmSys();
    if (!dm)
        throw db::DbError(QStringLiteral("The system data module has not been made."));
    return dm->MainCon();
}

// ---- texts -------------------------------------------------------------------------

QString CopyBetween(const QString &text, int first, int last)
{
    // Positions count from 1 and both ends are included: 2 to 4 of "ABCDE" gives mid(1, 3), "BCD".
    // An end past the text is cut off there, and a reversed range gives an empty string.
    const int from = qMax(first, 1);
    if (last < from || from > text.size())
        return {};
    return text.mid(from - 1, last - from + 1);
}

// Every character of `delimiters` splits on its own, and empty parts are kept: "a,b;;c" with ",;"
// gives a, b, an empty part and c. Empty text still gives one empty part.
QStringList SplitByDelimiters(const QString &text, const QString &delimiters)
{
    QStringList parts;
    QString part;
    for (const QChar c : text) {
        if (delimiters.contains(c)) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

void SemicolonsToLines(const QString &start, const QString &list, QString &result)
{
    result = start;
    for (const QString &part : list.split(QLatin1Char(';'))) {
        // No break is added while the result is empty, so empty parts before the first text leave
        // no blank lines, while later ones do.
        if (!result.isEmpty())
            result += QStringLiteral("\r\n");
        result += part;
    }
}

// ---- times -------------------------------------------------------------------------

int TimeSlotCount(int start, int finish, int step)
{
    // A remainder shorter than a step is not counted: 0 to 100 by 30 gives 3.
    return step == 0 ? 0 : (finish - start) / step;
}

QTime MinutesToTime(int minutes)
{
    // 570 becomes 09:30. 1440 would be hour 24, which QTime holds as invalid and formats as empty
    // text.
    return QTime(minutes / 60, minutes % 60);
}

void FormatMinutes(const QString &format, int minutes, QString &result)
{
    // The minutes are "nn" or "MM" in the formats the schedule writes.
    QString qtFormat = format;
    // Qt reads "mm" as minutes and "MM" as the month, so both spellings are brought to "mm".
    qtFormat.replace(QLatin1String("nn"), QLatin1String("mm")).replace(QLatin1String("MM"), QLatin1String("mm"));
    qtFormat.replace(QLatin1String("HH"), QLatin1String("hh"));
    result = MinutesToTime(minutes).toString(qtFormat);
}

QString MinutesText(int minutes)
{
    QString text;
    FormatMinutes(QStringLiteral("hh:nn"), minutes, text);
    return text;
}

void FillTimeCombo(QComboBox &combo, int start, int finish, int step)
{
    // A finish of 0 means the default finish. If start is still not before finish, both are
    // replaced, so the loop below always has an increasing range.
    if (finish == 0)
        finish = DefaultDayFinish;
    if (start >= finish) {
        start = DefaultDayStart;
        finish = DefaultDayFinish;
    }
    if (step <= 0)
        step = DefaultTimeStep;
    combo.clear();
    // The finish is included when a step lands on it: 480 to 600 by 60 gives 08:00, 09:00 and
    // 10:00. Each item carries its minutes as data.
    for (int t = start; t <= finish; t += step)
        combo.addItem(MinutesText(t), t);
    combo.setProperty(TagProperty, combo.count());
}

int TimeComboCount(const QComboBox &combo)
{
    return combo.property(TagProperty).toInt();
}

bool SelectTimeInCombo(QComboBox &combo, const QString &text)
{
    // Only the entries counted by FillTimeCombo are searched. A combo it never filled has no
    // count, so nothing matches and the selection stays.
    const int counted = qMin(TimeComboCount(combo), combo.count());
    for (int i = 0; i < counted; ++i) {
        if (combo.itemText(i) == text) {
            combo.setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool TimesOverlap(int p, int q, int s, int f)
{
    // Touching spans do not overlap: 480-540 and 540-600 fail all three tests. The last test
    // catches a first span that encloses the second.
    return (s <= p && p < f) || (s < q && q <= f) || (p <= s && f <= q);
}

bool DatesOverlap(const QDate &b, const QDate &e, const QDate &rb, const QDate &re)
{
    // Dates are inclusive, unlike times: a span ending on the day the other begins does overlap.
    return (rb <= b && b <= re) || (rb <= e && e <= re) || (b < rb && re < e);
}

// ---- the recurrence word -----------------------------------------------------------

bool TestBit(quint32 value, int bit) { return (value >> bit) & 1u; }
quint32 SetBit(quint32 value, int bit) { return value | (1u << bit); }
quint32 ClearBit(quint32 value, int bit) { return value & ~(1u << bit); }

quint32 GetBits(quint32 value, int first, int count)
{
    // Shifting a 32-bit value by 32 is undefined in C++, hence the separate full mask.
    const quint32 mask = count >= 32 ? ~0u : (1u << count) - 1u;
    return (value >> first) & mask;
}

quint32 PutBits(quint32 target, quint32 value, int first, int count)
{
    const quint32 mask = (count >= 32 ? ~0u : (1u << count) - 1u) << first;
    // Bits outside the field are kept, and value bits too wide for it are dropped. Putting 12 at
    // bit 4 with width 6 into 0 gives 192.
    return (target & ~mask) | ((value << first) & mask);
}

int WeekdayOf(const QDate &d)
{
    // Qt counts Monday 1 to Sunday 7; the remainder turns this into Sunday 1 to Saturday 7.
    return d.dayOfWeek() % 7 + 1;
}

QDate WeekStart(const QDate &d)
{
    return d.addDays(1 - WeekdayOf(d));
}

bool IsInWeekCycle(int n, const QDate &start, const QDate &date)
{
    if (n < 1)
        n = 1;
    // Weeks are counted between their Sundays, not in sevens from the start date. With a start on
    // Friday and n = 2, the Sunday two days later is already in week 1 and is not selected.
    const qint64 weeks = WeekStart(start).daysTo(WeekStart(date)) / 7;
    return weeks % n == 0;
}

bool IsInMonthCycle(int n, const QDate &start, const QDate &date)
{
    if (n < 1)
        n = 1;
    // November to the following February is 12 + 2 - 11 = 3 months, so it fits a cycle of 3 but
    // not of 2.
    const int months = (date.year() - start.year()) * 12 + date.month() - start.month();
    return months % n == 0;
}

int DaysInMonthOf(const QDate &date)
{
    return date.daysInMonth();
}

bool IsNthWeekdayOfMonth(int n, const QDate &date)
{
    // It is the last such weekday if a week later falls outside the month: in a 30-day month day
    // 24 qualifies and day 23 does not.
    if (n == LastWeekday)
        return date.day() + 7 > DaysInMonthOf(date);
    if (n < 1 || n > 4)
        return false;
    // Days 1-7 hold the first of each weekday, days 8-14 the second, and so on.
    return (date.day() - 1) / 7 + 1 == n;
}

int RecurrenceInterval(quint32 word)
{
    return qMax(1, int(GetBits(word, 4, 6)));
}

QDate DayOfMonth(const QDate &inMonth, int day)
{
    // A day past the month's end becomes its last day, so 31 means 30 in April.
    return QDate(inMonth.year(), inMonth.month(), qBound(1, day, DaysInMonthOf(inMonth)));
}

bool RecurrenceSelectsDay(quint32 word, const QDate &begin, const QDate &day)
{
    if (!day.isValid() || day < begin)
        return false;
    // A zero word is no rule at all, so every day from `begin` on counts.
    if (word == 0)
        return true;
    const int n = RecurrenceInterval(word);
    // WeekdayOf starts at 1, so Sunday tests bit 10 and Saturday bit 16. In range mode those bits
    // hold a day number, and this flag goes unused.
    const bool weekdaySet = TestBit(word, 9 + WeekdayOf(day));
    if (!TestBit(word, 0))
        return weekdaySet && IsInWeekCycle(n, begin, day);
    if (!IsInMonthCycle(n, begin, day))
        return false;
    const int nth = int(GetBits(word, 1, 3));
    if (nth == RangeOfDays) {
        const QDate first = DayOfMonth(day, int(GetBits(word, 10, 7)));
        const QDate last = DayOfMonth(day, int(GetBits(word, 17, 5)));
        return first <= day && day <= last;
    }
    return weekdaySet && IsNthWeekdayOfMonth(nth, day);
}

// ---- booking numbers and clash tests -----------------------------------------------

namespace {

// Bookings, their history and down time draw on one number series, so an ID is free only if none
// of the three tables has it.
bool bookingNumberHeld(db::Connection &con, const QString &id)
{
    static const char *const tables[] = {"Booking", "BookingHist", "Vdowntm"};
    for (const char *table : tables) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = :I").arg(QLatin1String(table));
        if (con.scalar(sql, {{QStringLiteral("I"), id}}).toLongLong() > 0)
            return true;
    }
    return false;
}

} // namespace

QString NextBookingID(const db::ConnectionPtr &given)
{
    const db::ConnectionPtr con = ProgramConnection(given);
    TSysNumbers numbers = given ? TSysNumbers(con) : SysNumbers();
    // Past the wrap the counter meets numbers still in use; a full lap
    // without a free one means there is none.
    for (int tries = 0; tries < int(counters::Booking.limit); ++tries) {
        QString id = numbers.NextBookingID();
        if (!bookingNumberHeld(*con, id))
            return id;
    }
    throw db::DbError(QStringLiteral("Every booking number is in use."));
}

void NextBookingID(QString &id)
{
    id = NextBookingID();
}

namespace {

// The contractor's rows of `table` that share a day with begin..end. Read in
// the order of the contractor's end dates, so the index on them is taken and
// a long history that ended before `begin` stays unread.
std::unique_ptr<db::Query> meetingRows(const db::ConnectionPtr &con, const QString &table, const QString &columns, const QDate &begin,
                      const QDate &end, const QString &contractorID)
{
    // `columns` is appended directly after ENDDATE, so a non-empty value must begin with a comma.
    auto q = std::make_unique<db::Query>(con, QStringLiteral("SELECT ID, STARTTIME, FINISHTIME, BEGDATE, ENDDATE%1 FROM %2 "
                                    "WHERE VENDID = :V AND ENDDATE >= :B AND BEGDATE <= :E "
                                    "ORDER BY ENDDATE, ID")
                                             .arg(columns, table));
    q->setParam(QStringLiteral("V"), contractorID);
    q->setParam(QStringLiteral("B"), begin);
    q->setParam(QStringLiteral("E"), end);
    q->open();
    return q;
}

bool rowMeets(db::Query &q, int start, int finish, const QDate &begin, const QDate &end, const QString &ownID)
{
    // The row being edited must not clash with itself.
    if (q.fieldByName(QStringLiteral("ID")).asString() == ownID)
        return false;
    if (!DatesOverlap(begin, end, q.fieldByName(QStringLiteral("BEGDATE")).asDate(),
                      q.fieldByName(QStringLiteral("ENDDATE")).asDate()))
        return false;
    return TimesOverlap(start, finish, q.fieldByName(QStringLiteral("STARTTIME")).asInteger(),
                        q.fieldByName(QStringLiteral("FINISHTIME")).asInteger());
}

} // namespace

// `message` is written only when a clash is found, and the first one ends the search.
bool VendorBookingClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                        const QString &ownID, const QString &contractorID, const db::ConnectionPtr &con)
{
    const auto rows = meetingRows(ProgramConnection(con), QStringLiteral("Booking"), {}, begin, end, contractorID);
    db::Query &q = *rows;
    for (q.first(); !q.eof(); q.next()) {
        if (rowMeets(q, start, finish, begin, end, ownID)) {
            message = LoadZarnResString(6373);
            return true;
        }
    }
    return false;
}

bool VendorDownTimeClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                         const QString &ownID, const QString &contractorID, const db::ConnectionPtr &con)
{
    const auto rows =
        meetingRows(ProgramConnection(con), QStringLiteral("Vdowntm"), QStringLiteral(", RECURRING"), begin, end, contractorID);
    db::Query &q = *rows;
    for (q.first(); !q.eof(); q.next()) {
        if (!rowMeets(q, start, finish, begin, end, ownID))
            continue;
        const quint32 word = quint32(q.fieldByName(QStringLiteral("RECURRING")).asFloat());
        const QDate rb = q.fieldByName(QStringLiteral("BEGDATE")).asDate();
        const QDate re = q.fieldByName(QStringLiteral("ENDDATE")).asDate();
        // Every day the row and the span share, not only the span's first
        // week: a rule may first select a day late in a long span.
        bool clash = word == 0;
        // The cycle is counted from the row's own first day `rb`, not from the span being tested,
        // so the same row selects the same days whatever span is asked about.
        for (QDate d = qMax(begin, rb), last = qMin(end, re); !clash && d <= last; d = d.addDays(1))
            clash = RecurrenceSelectsDay(word, rb, d);
        if (clash) {
            message = LoadZarnResString(6373);
            return true;
        }
    }
    return false;
}

} // namespace zarn::scheduling
