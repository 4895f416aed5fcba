/*
 * Reads one contractor's bookings and down time for a range of dates and lays each row, in memory,
 * on the days it covers. The constructors check the contractor; Load then sets the dates, queries
 * bookings first and down time second, and adds one item for each row and day that laidOn accepts.
 * The week and the single day share these helpers, so both place a row by the same rule. Load only
 * adds: repeating it for the same date without clearing doubles the items, because a day empties
 * itself only when its date changes.
 */
#include "zarn/sd/WeekViewTypes.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/scheduling/SchUtil.h"

#include <algorithm>

namespace zarn::sd {

namespace {

// The contractor's company; a missing row or one that is no contractor is
// refused before any day is made.
QString contractorCompany(const db::ConnectionPtr &con, const QString &vendID)
{
    db::Query v(con, QStringLiteral("SELECT CONTRACTOR, COMPANY FROM Vend WHERE ID = :V"));
    v.setParam(QStringLiteral("V"), vendID);
    v.open();
    if (v.eof())
        throw EZarnException(6006, {29});
    if (!v[QStringLiteral("CONTRACTOR")].asBoolean())
        throw EZarnException(6332, {29, 45});
    return v[QStringLiteral("COMPANY")].asString();
}

struct Row {
    QString id;
    QDate beg, end;
    quint16 start, finish;
    bool confirmed, paidFor;
    quint32 word;
};

Row rowOf(db::Query &q, bool downTime)
{
    Row r;
    r.id = q[QStringLiteral("ID")].asString();
    r.beg = q[QStringLiteral("BEGDATE")].asDate();
    r.end = q[QStringLiteral("ENDDATE")].asDate();
    r.start = quint16(q[QStringLiteral("STARTTIME")].asInteger());
    r.finish = quint16(q[QStringLiteral("FINISHTIME")].asInteger());
    // The down time query selects neither CONFIRMED nor PAIDFOR, so downTime must be tested first
    // to keep those fields from being read. Down time thus counts as confirmed and not paid for.
    r.confirmed = downTime || q[QStringLiteral("CONFIRMED")].asBoolean();
    r.paidFor = !downTime && q[QStringLiteral("PAIDFOR")].asBoolean();
    r.word = downTime ? quint32(q[QStringLiteral("RECURRING")].asInteger()) : 0;
    return r;
}

// Every row of the contractor that meets first..last: only those are read,
// so a reload costs what the shown days hold, not the contractor's history
// (read in end-date order, so the contractor's end-date index is taken; the
// caller lays them in ID order).
std::vector<Row> readRows(const db::ConnectionPtr &con, const QString &vendID, const QDate &first, const QDate &last,
                          bool downTime)
{
    // Two spans meet when each begins no later than the other ends. With the 5th to the 11th
    // shown, a row from the 3rd to the 5th is read and one from the 12th is not.
    db::Query q(con, downTime ? QStringLiteral("SELECT ID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING FROM Vdowntm "
                                               "WHERE VENDID = :V AND ENDDATE >= :F AND BEGDATE <= :L ORDER BY ENDDATE, ID")
                              : QStringLiteral("SELECT ID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, CONFIRMED, PAIDFOR "
                                               "FROM Booking WHERE VENDID = :V AND ENDDATE >= :F AND BEGDATE <= :L "
                                               "ORDER BY ENDDATE, ID"));
    q.setParam(QStringLiteral("V"), vendID);
    q.setParam(QStringLiteral("F"), first);
    q.setParam(QStringLiteral("L"), last);
    q.open();
    std::vector<Row> rows;
    for (; !q.eof(); q.next())
        rows.push_back(rowOf(q, downTime));
    // IDs compare as text, so "10" sorts before "9". This order becomes the order of the items
    // within a day.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) { return x.id < y.id; });
    return rows;
}

// Whether the row is laid on the day: inside its span and, for down time,
// selected by its rule (the one day rule every reader of the word uses).
bool laidOn(const Row &r, const QDate &day, bool downTime)
{
    if (day < r.beg || day > r.end)
        return false;
    return !downTime || scheduling::RecurrenceSelectsDay(r.word, r.beg, day);
}

void addRow(TVendDay &day, const Row &r, bool downTime)
{
    // Start and finish share a type, as do the flags, so swapped arguments would still compile.
    day.AddItem(downTime, r.confirmed, r.start, r.finish, r.id, r.beg, r.end, r.paidFor);
}

} // namespace

// The day owns the item. The reference survives later AddItem calls, since the vector holds
// pointers, but not Clear or a change of date.
TVendBooking &TVendDay::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw EZarnException(6140);
    return *items_[size_t(index)];
}

void TVendDay::SetDate(const QDate &date)
{
    // Items belong to the old date, so they go before the new one is set; the same date keeps
    // them.
    if (date != date_)
        Clear();
    date_ = date;
}

void TVendDay::AddItem(bool isDownTime, bool confirmed, quint16 startTime, quint16 finishTime, const QString &id,
                       const QDate &begDate, const QDate &endDate, bool paidFor)
{
    auto b = std::make_unique<TVendBooking>();
    b->SetIsDownTime(isDownTime);
    b->SetConfirmed(confirmed);
    b->SetStartTime(startTime);
    b->SetFinishTime(finishTime);
    b->SetID(id);
    b->SetBegDate(begDate);
    b->SetEndDate(endDate);
    b->SetPaidFor(paidFor);
    items_.push_back(std::move(b));
}

TVendWeek::TVendWeek(const QString &vendID, const db::ConnectionPtr &con)
    : VendID(vendID), con_(scheduling::ProgramConnection(con))
{
    // The lookup uses con_, not con, which defaults to an empty pointer.
    Company = contractorCompany(con_, vendID);
    for (auto &d : days_)
        d = std::make_unique<TVendDay>();
}

TVendDay &TVendWeek::GetDay(int index) const
{
    if (index < 0 || index > 6)
        throw EZarnException(6140);
    return *days_[size_t(index)];
}

void TVendWeek::SetStartDate(const QDate &date)
{
    if (date == start_)
        return;
    start_ = date;
    // A new start shifts all seven dates, so each day drops its items here.
    for (int i = 0; i < 7; ++i)
        days_[size_t(i)]->SetDate(date.addDays(i));
}

void TVendWeek::ClearDays()
{
    for (auto &d : days_)
        d->Clear();
}

void TVendWeek::Load(const QDate &date)
{
    SetStartDate(date);
    const QDate last = date.addDays(6);
    for (const bool downTime : {false, true})
        for (const Row &r : readRows(con_, VendID, date, last, downTime))
            for (auto &d : days_)
                if (laidOn(r, d->Date(), downTime))
                    addRow(*d, r, downTime);
}

TVendSingleDay::TVendSingleDay(const QString &vendID, const db::ConnectionPtr &con)
    : VendID(vendID), con_(scheduling::ProgramConnection(con)), day_(std::make_unique<TVendDay>())
{
    Company = contractorCompany(con_, vendID);
}

void TVendSingleDay::SetDate(const QDate &date)
{
    date_ = date;
    day_->SetDate(date);
}

void TVendSingleDay::Load(const QDate &date)
{
    SetDate(date);
    // With first and last both the date, the query alone settles bookings; laidOn still matters
    // for recurring down time.
    for (const bool downTime : {false, true})
        for (const Row &r : readRows(con_, VendID, date, date, downTime))
            if (laidOn(r, date, downTime))
                addRow(*day_, r, downTime);
}

} // namespace zarn::sd
