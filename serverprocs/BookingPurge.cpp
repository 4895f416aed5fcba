// BookingPurge: moves every booking that ends on or before the cut-off from
// Booking to BookingHist, each booking copied and deleted in one unit of
// work, so a failure leaves it in exactly one of the two tables. A booking
// purged or moved on by someone else meanwhile is left to them.
// RowsAffected counts the bookings this call moved.

#include "Aging.h"
#include "zarn/serverprocs/ProcedureFrame.h"

#include "zarn/db/Transaction.h"

namespace zarn::aep::bookings {
namespace {

int BookingPurge(db::Connection &con, const InputRow &in)
{
    const QDate cutOff = in.date("CutOff");
    int moved = 0;
    for (const QVariantList &b :
         ReadRows(con, QStringLiteral("SELECT B.ID FROM Booking B WHERE B.EndDate <= :CutOff ORDER BY B.ID"),
                  {{QStringLiteral("CutOff"), cutOff}})) {
        const db::Params p{{QStringLiteral("ID"), b[0]}, {QStringLiteral("CutOff"), cutOff}};
        db::Transaction tx(con);
        // Claims the row while it is still due: another purge running at the
        // same time waits here and then finds it gone.
        if (con.execute(QStringLiteral("UPDATE Booking SET EndDate = EndDate WHERE ID = :ID AND EndDate <= :CutOff"), p) != 1)
            continue;
        con.execute(QStringLiteral("INSERT INTO BookingHist (ID, VendID, CustID, BegDate, EndDate, StartTime, FinishTime, "
                                   "Note, ToDo, OEInv, OEDT, ProspectID, Confirmed) "
                                   "SELECT ID, VendID, CustID, BegDate, EndDate, StartTime, FinishTime, Note, ToDo, OEInv, "
                                   "OEDT, ProspectID, Confirmed FROM Booking WHERE ID = :ID"),
                    p);
        con.execute(QStringLiteral("DELETE FROM Booking WHERE ID = :ID"), p);
        tx.commit();
        ++moved;
    }
    return moved;
}

struct Registrar {
    Registrar() { RegisterProcedure("BookingPurge", {{"CutOff", InputType::Date}}, BookingPurge, true); }
} registrar;

} // namespace
} // namespace zarn::aep::bookings
