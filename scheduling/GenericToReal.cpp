/*
 * Keeps a generic contractor's time taken when a booking moves from it to a real contractor, by
 * writing a down-time row for the generic one. The row is written only if the booking's dates and
 * times stayed the same.
 */
#include "zarn/scheduling/GenericToReal.h"

#include "zarn/scheduling/SchUtil.h"

namespace zarn::scheduling {

void SetGenericBookingRecord(quint16 start, quint16 finish, TBookingTimes &record, const QDate &begDate,
                             const QDate &endDate)
{
    // The record takes its dates first and its times after, the reverse of the parameter order.
    record = {begDate, endDate, start, finish};
}

namespace {

// Whether `id` is a contractor, and a generic one.
std::optional<bool> contractorIsGeneric(db::Connection &con, const QString &id)
{
    // No row means the ID is unknown or is not a contractor, which is answered as nullopt rather
    // than false.
    const QVariantList row = con.row(QStringLiteral("SELECT GenericContractor FROM Vend WHERE ID = :I AND "
                                                    "CONTRACTOR IS TRUE"),
                                     {{QStringLiteral("I"), id}});
    if (row.isEmpty())
        return std::nullopt;
    return row.at(0).toBool();
}

} // namespace

void TdmGenericToReal::AddGenericDownTime(const db::ConnectionPtr &con, const QString &oldVend,
                                          const QString &newVend, const TBookingTimes &oldTimes,
                                          const TBookingTimes &newTimes)
{
    if (!con || oldVend.trimmed().isEmpty() || newVend.trimmed().isEmpty() || oldVend == newVend ||
        !(oldTimes == newTimes))
        return;
    // An empty optional differs from both true and false, so an unknown vendor on either side also
    // ends here.
    if (contractorIsGeneric(*con, oldVend) != true || contractorIsGeneric(*con, newVend) != false)
        return;
    // RECURRING 0 makes the row block every day from BEGDATE to ENDDATE, since
    // RecurrenceSelectsDay accepts all days for a zero word.
    con->execute(QStringLiteral("INSERT INTO Vdowntm (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING, "
                                "DESCRIPT) VALUES (:I, :V, :B, :E, :S, :F, 0, 'Confirmed Booking')"),
                 {{QStringLiteral("I"), NextBookingID(con)},
                  {QStringLiteral("V"), oldVend},
                  {QStringLiteral("B"), newTimes.BegDate},
                  {QStringLiteral("E"), newTimes.EndDate},
                  {QStringLiteral("S"), newTimes.StartTime},
                  {QStringLiteral("F"), newTimes.FinishTime}});
}

} // namespace zarn::scheduling
