/*
 * Clears away the rows that belong to an order document and moves bookings from the live table
 * into history. The deletes are driven by one ordered list of tables, so a table added there is
 * covered by both the statement builder and the delete loop. Nothing here opens a transaction, so
 * a caller that needs all or nothing must hold one on the connection it passes.
 */
#include "zarn/orders/DocumentDependants.h"

#include <QDateTime>

namespace zarn::orders {

// Each entry names its own key columns because they differ: some tables use Type, others OEDT. The
// document's OE header is not in the list.
const QList<TDocumentDependant> &DocumentDependants()
{
    // Line notes and cuts before lines, so that nothing points at a line
    // that has already gone.
    static const QList<TDocumentDependant> list = {
        {"OEDTNote", "Number", "Type"},      {"ItemCuts", "Number", "Type"},   {"OEDet", "Number", "Type"},
        {"OENote", "Number", "Type"},        {"tracks", "OENUMBER", "OEDT"},   {"CPOEDetails", "OENumber", "OEDT"},
        {"cpDelays", "OENumber", "OEDT"},
    };
    return list;
}

// Table and column names cannot be bound as parameters, so they are spliced in. ItemCuts gives
// DELETE FROM ItemCuts WHERE Number = :N AND Type = :T.
QString DocumentDependantDelete(const TDocumentDependant &d)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :N AND %3 = :T")
        .arg(QLatin1String(d.table), QLatin1String(d.numberField), QLatin1String(d.typeField));
}

void DeleteDocumentDependants(db::Connection &con, const QString &number, const QString &type)
{
    const db::Params key{{QStringLiteral("N"), number}, {QStringLiteral("T"), type}};
    for (const TDocumentDependant &d : DocumentDependants())
        con.execute(DocumentDependantDelete(d), key);
}

// Copies the booking, repoints its activity rows, then deletes the original. The deleted argument
// fills the history row's Deleted column.
bool MoveBookingRowToHistory(db::Connection &con, const QString &id, bool deleted)
{
    const db::Params b{{QStringLiteral("ID"), id}};
    const int copied = con.execute(QStringLiteral("INSERT INTO BookingHist (ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, "
                                                  "FINISHTIME, NOTE, TODO, OEINV, OEDT, ProspectID, Confirmed, Deleted, PaidFor) "
                                                  "SELECT ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, NOTE, "
                                                  "TODO, OEINV, OEDT, ProspectID, Confirmed, :DL, PaidFor FROM Booking "
                                                  "WHERE ID = :ID"),
                                   {{QStringLiteral("ID"), id}, {QStringLiteral("DL"), deleted}});
    // No such booking: stop before the activity rows are touched.
    if (copied == 0)
        return false;
    // BKHistID takes the old BKID in the same statement that clears it, so the activity follows
    // the booking under an unchanged ID.
    con.execute(QStringLiteral("UPDATE BookingAct SET BKHistID = BKID, BKID = NULL WHERE BKID = :ID"), b);
    con.execute(QStringLiteral("DELETE FROM Booking WHERE ID = :ID"), b);
    return true;
}

bool MoveBookingToHistory(db::Connection &con, const QString &id, const QString &userName)
{
    // A booking that was not found gets no activity entry either.
    if (!MoveBookingRowToHistory(con, id, true))
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    // The entry is tied to BKHistID alone, as the booking has already left the live table. Its
    // time is cut to whole seconds, 10:15:30.250 becoming 10:15:30, and the user name to 10
    // characters.
    con.execute(QStringLiteral("INSERT INTO BookingAct (BKHistID, [Date], TransCode, [Desc], UserName) "
                               "VALUES (:ID, :D, 'D', :X, :U)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("D"), now.addMSecs(-now.time().msec())},
                 {QStringLiteral("X"), QStringLiteral("Booking deleted")},
                 {QStringLiteral("U"), userName.left(10)}});
    return true;
}

} // namespace zarn::orders
