#pragma once
// When a generic contractor's booking passes unchanged to a real contractor,
// the generic one keeps the slot blocked by a down-time row.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>

namespace zarn::scheduling {

struct TBookingTimes {
    QDate BegDate, EndDate;
    quint16 StartTime = 0, FinishTime = 0;
    bool operator==(const TBookingTimes &) const = default;
};

void SetGenericBookingRecord(quint16 start, quint16 finish, TBookingTimes &record, const QDate &begDate,
                             const QDate &endDate);

class TdmGenericToReal {
public:
    // Adds "Confirmed Booking" down time for `oldVend` through `con` (the
    // caller's, inside its transaction when it has one) when the booking
    // kept its days and times and went from a generic contractor to a real
    // one; otherwise nothing.
    static void AddGenericDownTime(const db::ConnectionPtr &con, const QString &oldVend, const QString &newVend,
                                   const TBookingTimes &oldTimes, const TBookingTimes &newTimes);
};

} // namespace zarn::scheduling
