#pragma once
// What one contractor has on given days, held in memory: the bookings and
// down time covering each day, recurring down time laid on the days its rule
// selects. The week view keeps a week per contractor row, the discipline
// comparison a single day. Reads only.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace zarn::sd {

class TVendBooking {
public:
    QString ID;
    quint16 StartTime = 0;
    quint16 FinishTime = 0;
    bool IsDownTime = false;
    bool Confirmed = false;
    QDate EndDate;
    QDate BegDate;
    bool PaidFor = false;

    void SetID(const QString &v) { ID = v; }
    void SetStartTime(quint16 v) { StartTime = v; }
    void SetFinishTime(quint16 v) { FinishTime = v; }
    void SetIsDownTime(bool v) { IsDownTime = v; }
    void SetConfirmed(bool v) { Confirmed = v; }
    void SetEndDate(const QDate &v) { EndDate = v; }
    void SetBegDate(const QDate &v) { BegDate = v; }
    void SetPaidFor(bool v) { PaidFor = v; }
    // Whether the item covers the minute (both ends included).
    bool Covers(int minute) const { return StartTime <= minute && minute <= FinishTime; }
};

class TVendDay {
public:
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    // 6140 for an index out of range.
    TVendBooking &GetItem(int index) const;
    const QDate &Date() const { return date_; }
    void SetDate(const QDate &date);
    void AddItem(bool isDownTime, bool confirmed, quint16 startTime, quint16 finishTime, const QString &id,
                 const QDate &begDate, const QDate &endDate, bool paidFor);

private:
    std::vector<std::unique_ptr<TVendBooking>> items_;
    QDate date_;
};

class TVendWeek {
public:
    // 6006 when the contractor is missing, 6332 when the row is no contractor.
    explicit TVendWeek(const QString &vendID, const db::ConnectionPtr &con = {});

    QString VendID;
    QString Company;
    const QDate &StartDate() const { return start_; }
    // Day 0 to 6; 6140 otherwise.
    TVendDay &GetDay(int index) const;
    void SetStartDate(const QDate &date);
    void ClearDays();
    // Adds what meets the seven days from `date` (a Sunday); the caller
    // clears first when it reloads.
    void Load(const QDate &date);

private:
    db::ConnectionPtr con_;
    QDate start_;
    std::array<std::unique_ptr<TVendDay>, 7> days_;
};

class TVendSingleDay {
public:
    TVendSingleDay(const QString &vendID, const db::ConnectionPtr &con);

    QString VendID;
    QString Company;
    const QDate &Date() const { return date_; }
    TVendDay &Day() const { return *day_; }
    const db::ConnectionPtr &Connection() const { return con_; }
    void SetDate(const QDate &date);
    void Clear() { day_->Clear(); }
    void Load(const QDate &date);

private:
    db::ConnectionPtr con_;
    QDate date_;
    std::unique_ptr<TVendDay> day_;
};

} // namespace zarn::sd
