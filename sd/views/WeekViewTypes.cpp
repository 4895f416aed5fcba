#include "zarn/sd/WeekViewTypes.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/scheduling/SchUtil.h"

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

// Every row of the contractor that meets first..last: only those are read,
// so a reload costs what the shown days hold, not the contractor's history.
template <typename Each>
void readRows(const db::ConnectionPtr &con, const QString &vendID, const QDate &first, const QDate &last, bool downTime, Each each)
{
    db::Query q(con, downTime ? QStringLiteral("SELECT ID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING FROM Vdowntm "
                                               "WHERE VENDID = :V AND BEGDATE <= :L AND ENDDATE >= :F ORDER BY ID")
                              : QStringLiteral("SELECT ID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, CONFIRMED, PAIDFOR "
                                               "FROM Booking WHERE VENDID = :V AND BEGDATE <= :L AND ENDDATE >= :F "
                                               "ORDER BY ID"));
    q.setParam(QStringLiteral("V"), vendID);
    q.setParam(QStringLiteral("F"), first);
    q.setParam(QStringLiteral("L"), last);
    q.open();
    for (; !q.eof(); q.next())
        each(q);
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
    r.confirmed = downTime || q[QStringLiteral("CONFIRMED")].asBoolean();
    r.paidFor = !downTime && q[QStringLiteral("PAIDFOR")].asBoolean();
    r.word = downTime ? quint32(q[QStringLiteral("RECURRING")].asInteger()) : 0;
    return r;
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
    day.AddItem(downTime, r.confirmed, r.start, r.finish, r.id, r.beg, r.end, r.paidFor);
}

} // namespace

TVendBooking &TVendDay::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw EZarnException(6140);
    return *items_[size_t(index)];
}

void TVendDay::SetDate(const QDate &date)
{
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
        readRows(con_, VendID, date, last, downTime, [&](db::Query &q) {
            const Row r = rowOf(q, downTime);
            for (auto &d : days_)
                if (laidOn(r, d->Date(), downTime))
                    addRow(*d, r, downTime);
        });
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
    for (const bool downTime : {false, true})
        readRows(con_, VendID, date, date, downTime, [&](db::Query &q) {
            const Row r = rowOf(q, downTime);
            if (laidOn(r, date, downTime))
                addRow(*day_, r, downTime);
        });
}

} // namespace zarn::sd
