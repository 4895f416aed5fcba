// The bookings of one day: which bookings a day lists, their names,
// addresses and laid lines, and a date that is no date.
#include "BookingFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/sd/BookingList.h"
#include "zarn/test/Artifacts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace zarn;
using namespace zarn::sd;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

class BookingListTest : public BookingTest {
protected:
    // A cell without an item reads as empty text, so the result has one entry for each row.
    static QStringList column(const QTableWidget *g, int col)
    {
        QStringList texts;
        for (int r = 0; r < g->rowCount(); ++r)
            texts << (g->item(r, col) ? g->item(r, col)->text() : QString());
        return texts;
    }
};

TEST_F(BookingListTest, AMondayToWednesdayBookingIsListedOnEachOfItsDaysOnly)
{
    const QDate monday = WeekStart(QDate::currentDate()).addDays(15);
    const QString id = book(vend, monday, 540, 600, false, monday.addDays(2));
    TfrmBookingList list;
    // The loop runs from the day before the booking to the day after it: offsets -1 and 3 expect
    // nothing, 0 to 2 expect the booking.
    const int expected[] = {0, 1, 1, 1, 0};
    for (int i = 0; i < 5; ++i) {
        list.ShowDay(monday.addDays(i - 1));
        // This must be an ASSERT, as Bookings()[0] below would be out of range on an empty list.
        ASSERT_EQ(int(list.Bookings().size()), expected[i]) << "day " << i;
        // The grid keeps one row even on an empty day, so the row count cannot tell the cases
        // apart; the list size does.
        EXPECT_EQ(list.sgBookings->rowCount(), 1);
        if (expected[i])
            EXPECT_EQ(list.Bookings()[0]->ID, id);
        else
            EXPECT_EQ(column(list.sgBookings, 1), QStringList{QString()}) << "one empty row";
    }
}

TEST_F(BookingListTest, ADocumentBookingShowsItsShipToLinesAndOnlyItsContractorsLinesWithoutKits)
{
    const QDate day = WeekStart(QDate::currentDate()).addDays(16);
    book(vend, day, 600, 660, true);
    // Three lines are laid for this contractor but only two are expected below, the kit being left
    // out.
    for (const int rec : {1, 2, 3})
        lay(rec, vend, day, 600);
    lay(6, vend2, day, 600);
    // Reverses the lines: record 1 gets 9 and record 3 gets 7, so a listing by record number would
    // fail the check on the products.
    con->execute(QStringLiteral("UPDATE OEDet SET ListOrder = 10 - RecordNo WHERE Number = :N"), {{QStringLiteral("N"), order}});
    con->execute(QStringLiteral("UPDATE Booking SET NOTE = 'Side gate' WHERE VENDID = :V"), {{QStringLiteral("V"), vend}});
    const QString pid = NextBookingID(con);
    // A prospect's booking from 08:00 to 09:00 (480 to 540 minutes), with no document, for the
    // second contractor.
    con->execute(QStringLiteral("INSERT INTO Booking (ID, VENDID, PROSPECTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME) "
                                "VALUES (:I, :V, :P, :D, :D, 480, 540)"),
                 {{QStringLiteral("I"), pid}, {QStringLiteral("V"), vend2}, {QStringLiteral("P"), prospect},
                  {QStringLiteral("D"), day}});
    TfrmBookingList list;
    list.ShowDay(day);
    ASSERT_EQ(list.sgBookings->rowCount(), 2);
    // The 10:00 booking comes before the 08:00 one, so start time alone does not order the rows.
    EXPECT_EQ(column(list.sgBookings, 0),
              (QStringList{QStringLiteral("JONES\nPhone # : 555 0001"), QStringLiteral("SMITH\nPhone # : 555 1234")}));
    EXPECT_EQ(column(list.sgBookings, 2).at(0), QStringLiteral("4 Harbour View")) << "the document's ship-to lines";
    EXPECT_EQ(column(list.sgBookings, 2).at(1), QStringLiteral("SMITH")) << "the prospect's own address";
    EXPECT_EQ(column(list.sgBookings, 3).at(0), QStringLiteral("10:00 - 11:00"));
    EXPECT_EQ(column(list.sgBookings, 5).at(0), QStringLiteral("5001"));
    // ShowDetails counts rows from 1, so this is the booking that column() returns at index 0.
    list.ShowDetails(1);
    EXPECT_EQ(column(list.sgProducts, 0), (QStringList{QStringLiteral("CARPET"), QStringLiteral("LAB1")}))
        << "in list order, no kit, not the other contractor's line";
    EXPECT_EQ(list.mmNotes->toPlainText(), QStringLiteral("Side gate"));
    list.resize(900, 560);
    // The picture is kept for viewing; no check depends on it.
    list.grab().save(zarn::test::artifactDir() + QStringLiteral("/booking-list.png"));
}

TEST_F(BookingListTest, ADateThatIsNoDateIsRefusedWith6023AndTheShownDayKept)
{
    const QDate day = WeekStart(QDate::currentDate()).addDays(16);
    TfrmBookingList list;
    list.ShowDay(day);
    // "31/02" has the shape of a date but is none, whether read day first or month first;
    // "tomorrow" is not even numeric.
    for (const char *typed : {"31/02", "tomorrow"}) {
        // Made anew for each text, so the prompts of one refusal are not counted with the next.
        // The scripted "ok" answers the message.
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        list.edDate->setText(QLatin1String(typed));
        list.edDateExit();
        EXPECT_EQ(promptNumbers(prompts), QList<int>{6023}) << typed;
        EXPECT_EQ(list.ShownDay(), day) << typed;
    }
    // An empty box is not refused here: leaving it raises no demand for a date but writes the
    // shown day back, in the short date format.
    list.edDate->clear();
    list.edDateExit();
    EXPECT_EQ(list.edDate->text(), day.toString(db::shortDateFormat())) << "an empty box shows the day again";
}

} // namespace
