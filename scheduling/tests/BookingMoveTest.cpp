/*
 * Drives TfrmMoveBooking against a database, from opening the dialog on a stored booking to
 * reading back what OK wrote. Times are minutes after midnight, so 600 is 10:00. To place a
 * booking, a test clicks bbnPlaceBooking, points at a cell with hover(), fixes the place with
 * clickGrid() and presses bbnOK; a change of day alone needs no placing. The outcome is checked in
 * the Booking row, its activity entries and the order lines laid for it.
 */
#include "BookingFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/scheduling/BookingMove.h"
#include "zarn/test/Artifacts.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace zarn::scheduling::test {
namespace {

const QDate moveDay = QDate::currentDate().addDays(4);

class BookingMoveTest : public BookingTest {
protected:
    // Shows the dialog without running it modally, so the test presses the buttons itself and
    // reads result() afterwards. Contractor, start and dates together pick out the booking.
    std::unique_ptr<TfrmMoveBooking> moving(int start, const QDate &begin = moveDay, const QDate &end = moveDay,
                                            const QString &vendor = vend, const QStringList &disciplines = {})
    {
        auto dlg = std::make_unique<TfrmMoveBooking>(vendor, disciplines, *form, start, begin, end);
        dlg->show();
        return dlg;
    }
    // One more than the index in VendorColumns(), because column 0 holds the time labels. Callers
    // that index with column() - 1 need a contractor that is shown.
    int column(const TfrmMoveBooking &dlg, const QString &vendor)
    {
        for (size_t c = 0; c < dlg.VendorColumns().size(); ++c)
            if (dlg.VendorColumns()[c].ID == vendor)
                return int(c) + 1;
        return -1;
    }
    // Matches only the exact start of a slot: 540 finds the row labelled 09:00 - 10:00, while 570
    // gives -1. Row 0 holds the contractor names, hence the added one.
    int row(const TfrmMoveBooking &dlg, int minutes)
    {
        for (size_t r = 0; r < dlg.SlotStarts().size(); ++r)
            if (dlg.SlotStarts()[r] == minutes)
                return int(r) + 1;
        return -1;
    }
    struct Times {
        QString vendor;
        QDate begin;
        int start, finish;
    };
    // Reads by ID, which a move keeps, so the booking is found under its new contractor and day
    // too.
    Times stored(const QString &id)
    {
        const QVariantList r = con->row(QStringLiteral("SELECT VENDID, BEGDATE, STARTTIME, FINISHTIME FROM Booking WHERE ID = :I"),
                                        {{QStringLiteral("I"), id}});
        return {r.value(0).toString(), r.value(1).toDate(), r.value(2).toInt(), r.value(3).toInt()};
    }
};

TEST_F(BookingMoveTest, OnlyASingleDayBookingThatIsThereMoves)
{
    book(vend, moveDay, 600, 660, false, moveDay.addDays(1));
    struct Case {
        const char *name;
        QDate begin, end;
        int start;
        QString vendor;
        int number;
    } cases[] = {
        {"two days", moveDay, moveDay.addDays(1), 600, vend, 6381},
        {"no booking that moveDay", moveDay.addDays(3), moveDay.addDays(3), 600, vend, 6383},
        {"no such contractor", moveDay, moveDay, 600, QStringLiteral("  NONE"), 6006},
    };
    // The third day gets a booking and the fourth has none, so the 6383 case asks for an empty day
    // and the check after the loop for the right day with a wrong start.
    book(vend, moveDay.addDays(2), 600, 660, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TfrmMoveBooking dlg(c.vendor, {}, *form, c.start, c.begin, c.end);
            ADD_FAILURE() << "the dialog opened";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number) << e.message().toStdString();
        }
    }
    // The booking starts at 600, and 540 does not find it: the start has to match exactly.
    try {
        TfrmMoveBooking dlg(vend, {}, *form, 540, moveDay.addDays(2), moveDay.addDays(2));
        ADD_FAILURE() << "the dialog opened";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.message(), QStringLiteral("Booking not found."));
    }
}

// Passing false to hover() means the lower half of the row. On the 09:00 row the start is 540 + 30
// = 570, and 90 minutes later the finish is 660, the end of the 10:00 row.
TEST_F(BookingMoveTest, ANinetyMinuteBookingPlacedInTheLowerHalfOfARowStartsHalfAnHourIn)
{
    const QString id = book(vend, moveDay, 600, 690, false); // 90 minutes
    book(vend2, moveDay, 480, 540, false);
    ui::ScopedScriptedPrompter prompts;
    auto dlg = moving(600);
    ASSERT_EQ(dlg->VendorColumns().size(), 3u) << "the contractors of the booking's discipline";
    EXPECT_EQ(dlg->VendorColumns()[size_t(column(*dlg, vend2) - 1)].Entries.size(), 1u);
    EXPECT_TRUE(dlg->VendorColumns()[size_t(column(*dlg, vend) - 1)].Entries.empty()) << "the moved booking is not drawn";
    EXPECT_TRUE(dlg->Placed);
    EXPECT_FALSE(dlg->bbnOK->isEnabled());
    dlg->bbnPlaceBooking->click();
    dlg->hover(column(*dlg, vend2), row(*dlg, 540), false);
    EXPECT_EQ(dlg->PlaceEndRow, row(*dlg, 600));
    EXPECT_TRUE(dlg->PlaceEndFull) << "11:00 fills the 10:00 row";
    EXPECT_TRUE(dlg->PlaceValid);
    dlg->clickGrid();
    EXPECT_TRUE(dlg->bbnOK->isEnabled());
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    const Times t = stored(id);
    EXPECT_EQ(t.vendor, vend2);
    EXPECT_EQ(t.start, 570);
    EXPECT_EQ(t.finish, 660);
    // Contractor and time both changed, so there is one M entry for the contractor and one E entry
    // for the time. A move that changes just one of them writes just that entry.
    EXPECT_EQ(activities(id, QStringLiteral("M")), 1);
    EXPECT_EQ(activities(id, QStringLiteral("E")), 1);
}

TEST_F(BookingMoveTest, APlaceOverAnotherBookingOrPastTheDayIsRefused)
{
    book(vend, moveDay, 600, 660, false);
    book(vend2, moveDay, 540, 600, false);
    ui::ScopedScriptedPrompter prompts;
    auto dlg = moving(600);
    dlg->bbnPlaceBooking->click();
    dlg->hover(column(*dlg, vend2), row(*dlg, 540), false);
    EXPECT_FALSE(dlg->PlaceValid) << "09:30 meets 09:00-10:00";
    dlg->hover(column(*dlg, vend2), row(*dlg, 600), true);
    EXPECT_TRUE(dlg->PlaceValid) << "touching ends do not clash";
    dlg->hover(column(*dlg, vend2), row(*dlg, 960), true);
    EXPECT_TRUE(dlg->PlaceValid) << "16:00-17:00";
    // The lower half of the 16:00 row gives 990 to 1050, which runs past the 1020 that the check
    // before still reached.
    dlg->hover(column(*dlg, vend2), row(*dlg, 960), false);
    EXPECT_FALSE(dlg->PlaceValid) << "past the scheduler's moveDay";
    dlg->clickGrid();
    EXPECT_FALSE(dlg->Placed);
    EXPECT_FALSE(dlg->bbnOK->isEnabled());
}

TEST_F(BookingMoveTest, AnUnplacedMoveToAnotherDayStartsAtItsRowAndWritesOneMoveEntry)
{
    const QString id = book(vend, moveDay, 495, 555); // 08:15-09:15
    lay(1, vend, moveDay, 495);
    lay(2, vend, moveDay, 495);
    lay(6, vend2, moveDay, 495);
    ui::ScopedScriptedPrompter prompts;
    auto dlg = moving(495);
    // Changes the day without picking the booking up. It then takes the start of the row that
    // holds 495, which is 480, and its 60 minutes end at 540.
    dlg->spFowardDay->click();
    EXPECT_EQ(dlg->ShownDay(), moveDay.addDays(1));
    EXPECT_TRUE(dlg->bbnOK->isEnabled()) << "its own place is free on the new moveDay";
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    const Times t = stored(id);
    EXPECT_EQ(t.vendor, vend);
    EXPECT_EQ(t.begin, moveDay.addDays(1));
    EXPECT_EQ(t.start, 480);
    EXPECT_EQ(t.finish, 540);
    EXPECT_EQ(activities(id, QStringLiteral("E")), 1);
    EXPECT_EQ(activities(id, QStringLiteral("M")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = 1")).toDate(), moveDay.addDays(1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayTime FROM OEDet WHERE RecordNo = 2")).toInt(), 480);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = 6")).toDate(), moveDay) << "another's line";
}

TEST_F(BookingMoveTest, AMoveToAnotherContractorWritesOneVendorEntryAndRepricesTheLaidLabour)
{
    const QString id = book(vend, moveDay, 600, 660);
    lay(1, vend, moveDay, 600);
    lay(2, vend, moveDay, 600);
    lay(6, vend, moveDay.addDays(1), 600); // another booking's
    ui::ScopedScriptedPrompter prompts;
    auto dlg = moving(600);
    dlg->bbnPlaceBooking->click();
    dlg->hover(column(*dlg, vend2), row(*dlg, 600), true);
    dlg->clickGrid();
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    EXPECT_EQ(activities(id, QStringLiteral("M")), 1);
    EXPECT_EQ(activities(id, QStringLiteral("E")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Desc\" FROM BookingAct WHERE BKID = :I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("Vendor changed from V1 to V2."));
    EXPECT_EQ(layer(1), vend2);
    EXPECT_EQ(cost(1), 50) << "Cost_E of the new contractor";
    EXPECT_EQ(cost(1, QStringLiteral("SalesCost")), 55);
    EXPECT_EQ(cost(2), 1) << "stock keeps its cost";
    EXPECT_EQ(layer(6), vend);
    EXPECT_EQ(cost(6), 1);
}

TEST_F(BookingMoveTest, AGenericContractorsBookingMovedToARealOneLeavesItsSlotBlocked)
{
    const QString id = book(generic, moveDay, 600, 660, false);
    ASSERT_TRUE(form->LocateContractor(generic));
    ui::ScopedScriptedPrompter prompts;
    auto dlg = moving(600, moveDay, moveDay, generic);
    dlg->bbnPlaceBooking->click();
    dlg->hover(column(*dlg, vend), row(*dlg, 600), true);
    dlg->clickGrid();
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    EXPECT_EQ(stored(id).vendor, vend);
    // A down time row now stands where the booking was, so the generic contractor stays busy at
    // 600.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vdowntm WHERE VENDID = :V AND BEGDATE = :D AND STARTTIME = 600"),
                    {{QStringLiteral("V"), generic}, {QStringLiteral("D"), moveDay}}),
              1);
}

TEST_F(BookingMoveTest, AFailureWhileMovingIsToldAndChangesNothing)
{
    const QString id = book(vend, moveDay, 600, 660);
    lay(1, vend, moveDay, 600);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    auto dlg = moving(600);
    dlg->bbnPlaceBooking->click();
    dlg->hover(column(*dlg, vend2), row(*dlg, 720), true);
    dlg->clickGrid();
    // Runs inside the OK click, so it has to be set before it. The dialog must catch the error,
    // report it as 6317 with its text, and leave booking, order line and activity as they were.
    dlg->beforeCommit = [](db::Connection &) { throw std::runtime_error("disk full"); };
    dlg->bbnOK->click();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(promptNumbers(prompts), QList<int>{6317});
    EXPECT_EQ(prompts->records().front().text, QStringLiteral("The Booking could not be saved: disk full"));
    const Times t = stored(id);
    EXPECT_EQ(t.vendor, vend);
    EXPECT_EQ(t.start, 600);
    EXPECT_EQ(layer(1), vend);
    EXPECT_EQ(cost(1), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct")), 0);
}

TEST_F(BookingMoveTest, TheMoveWindowShowsTheDayOfTheDisciplinesContractors)
{
    book(vend, moveDay, 600, 690, false);
    book(vend2, moveDay, 480, 540, false);
    // Down time from 13:00 to 14:00 shares the column with the 08:00 booking; neither meets the
    // hovered 09:30 to 11:00.
    addDownTime(NextBookingID(con), vend2, moveDay, moveDay, 780, 840, 0);
    ui::ScopedScriptedPrompter prompts;
    auto dlg = moving(600);
    dlg->bbnPlaceBooking->click();
    dlg->hover(column(*dlg, vend2), row(*dlg, 540), false);
    EXPECT_EQ(dlg->sgBookings->item(0, column(*dlg, vend2))->text(), QStringLiteral("Layer Two"));
    EXPECT_EQ(dlg->sgBookings->item(row(*dlg, 480), column(*dlg, vend2))->text(), QStringLiteral("JONES"));
    EXPECT_EQ(dlg->sgBookings->item(row(*dlg, 540), 0)->text(), QStringLiteral("09:00 - 10:00"));
    EXPECT_EQ(dlg->lbCustomer->text(), QStringLiteral("JONES"));
    const QString png = zarn::test::artifactDir() + QStringLiteral("/booking-move.png");
    ASSERT_TRUE(dlg->grab().save(png));
}

} // namespace
} // namespace zarn::scheduling::test
