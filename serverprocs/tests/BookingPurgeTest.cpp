// The booking purge: what moves, what stays, and a failure between the copy
// and the delete.

#include "ServerProcsFixture.h"

#include "zarn/db/Errors.h"
#include "zarn/test/Racers.h"

namespace zarn::aep::test {
namespace {

// Bookings are written straight into the table and purged by statement, so the tests see the
// procedure as a caller does; counting an id in both tables tells a move from a copy or a loss.
class BookingPurge : public ServerProcsTest {
protected:
    void booking(const QString &id, const QDate &end, const QVariant &cust)
    {
        // :E fills both BegDate and EndDate, so a test varies one date only. A null customer also
        // leaves OEInv and OEDT null.
        con->execute(QStringLiteral("INSERT INTO Booking (ID, VendID, CustID, BegDate, EndDate, OEInv, OEDT, Confirmed) "
                                    "VALUES (:ID, '  V1', :C, :E, :E, :Inv, :T, TRUE)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), cust},
                      {QStringLiteral("E"), end},
                      {QStringLiteral("Inv"), cust.isNull() ? QVariant() : QVariant(QStringLiteral("  ORD1"))},
                      {QStringLiteral("T"), cust.isNull() ? QVariant() : QVariant(QStringLiteral("O"))}});
    }
    int purge(const QDate &cutOff)
    {
        return con->execute(QStringLiteral("EXECUTE PROCEDURE BookingPurge(:C)"), {{QStringLiteral("C"), cutOff}});
    }
    int in(const char *table, const QString &id)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = :ID").arg(QLatin1String(table)), {{QStringLiteral("ID"), id}});
    }
};

TEST_F(BookingPurge, ABookingEndingOnTheCutOffMovesAndOneEndingTheDayAfterStays)
{
    const QDate cutOff = kCurrentEnd;
    booking(QStringLiteral("  B1"), cutOff, QStringLiteral("  9961"));
    booking(QStringLiteral("  B2"), cutOff.addDays(1), QStringLiteral("  9961"));
    booking(QStringLiteral("  B3"), cutOff.addDays(-40), QVariant());
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM Booking"));
    const int moved = purge(cutOff);
    // The reported number must equal the rows that really left Booking. It is 2 here: B1 ends on
    // the cut-off and B3 40 days before it, while B2 ends a day late.
    EXPECT_EQ(moved, before - count(QStringLiteral("SELECT COUNT(*) FROM Booking")));
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(in("Booking", QStringLiteral("  B2")), 1);
    EXPECT_EQ(in("BookingHist", QStringLiteral("  B2")), 0);
    for (const QString &b : {QStringLiteral("  B1"), QStringLiteral("  B3")}) {
        EXPECT_EQ(in("Booking", b), 0);
        EXPECT_EQ(in("BookingHist", b), 1);
    }
    EXPECT_EQ(con->row(QStringLiteral("SELECT OEInv, OEDT FROM BookingHist WHERE ID = '  B1'")),
              (QVariantList{QStringLiteral("  ORD1"), QStringLiteral("O")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE ID = '  B3' AND CustID IS NULL AND OEInv IS NULL "
                                   "AND ProspectID IS NULL")),
              1)
        << "no customer stays null";
    // A repeat with the same cut-off finds only B2, which is still not due.
    EXPECT_EQ(purge(cutOff), 0);
}

TEST_F(BookingPurge, AFailureAfterTheCopyLeavesTheBookingInOneTableOnly)
{
    booking(QStringLiteral("  B4"), kCurrentStart, QStringLiteral("  9962"));
    // The delete is refused by the database itself.
    refuseDeletes(QStringLiteral("Booking"));
    EXPECT_THROW(purge(kCurrentEnd), db::DbError);
    // Copy and delete must stand or fall together: had the copy survived the refused delete, B4
    // would be counted once in each table.
    EXPECT_EQ(in("Booking", QStringLiteral("  B4")), 1);
    EXPECT_EQ(in("BookingHist", QStringLiteral("  B4")), 0);
}

TEST_F(BookingPurge, TwoPurgesAtOnceMoveEachBookingOnce)
{
    const int bookings = 30;
    // The ids run from R00000 to R00029, six characters each.
    for (int i = 0; i < bookings; ++i)
        booking(QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')), kCurrentStart, QStringLiteral("  9963"));
    // Counted over all customers, because the purgers move whatever is due, not just the 30
    // bookings made here.
    const int due = count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE EndDate <= :C"), {{QStringLiteral("C"), kCurrentEnd}});
    // The racers are separate programs with their own connections, so they get the dataset's path
    // and the cut-off as ISO text, which they parse back.
    const QStringList args{ds.path(), kCurrentEnd.toString(Qt::ISODate)};
    const QStringList results = zarn::test::race({{QStringLiteral("zarn_serverprocs_booking_purger"), args},
                                                  {QStringLiteral("zarn_serverprocs_booking_purger"), args}});
    int moved = 0;
    for (const QString &r : results) {
        ASSERT_TRUE(r.startsWith(QLatin1String("moved "))) << r.toStdString();
        // Skips the six characters of "moved ", so "moved 12" adds 12.
        moved += r.mid(6).toInt();
    }
    // How the two share the work is left open: 30 and 0 is as good as 12 and 18. A booking
    // reported by both would push the sum above due.
    EXPECT_EQ(moved, due);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE CustID = '  9963'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE CustID = '  9963'")), bookings);
}

} // namespace
} // namespace zarn::aep::test
