// Two programs writing one contractor's schedule at once, each a process of
// its own on one dataset: one of them writes, the other is refused with its
// message and writes nothing. ZARN_RACE_ROUNDS sets how many rounds run.

#include "SchedulingFixture.h"

#include "zarn/test/Racers.h"

namespace zarn::scheduling::test {
namespace {
namespace race {

// The program that is started for each side of a race; its first argument picks the action and its
// second is the dataset path.
const QString racer = QStringLiteral("zarn_scheduling_racer");
// Worked out once at start-up, so the rows written here and the ISO date handed to the racers
// agree even if midnight passes during the run.
const QDate day = QDate::currentDate().addDays(3);
// Padded with spaces to eight characters, as the rows store it; the dialog racer types only the
// 7002.
const QString order = QStringLiteral("    7002");

class SchedulingRace : public SchedulingTest {
protected:
    void SetUp() override
    {
        // The base must run first, since addContractor needs its connection.
        SchedulingTest::SetUp();
        addContractor(vend, QStringLiteral("Layer V1"));
    }
    // An order whose booking stage (system event 7) is current and whose
    // confirmation stage (system event 8) follows, with a booking of it.
    QString orderBooking()
    {
        // Stage 1 is current and nothing is complete yet, so whatever is complete after the race
        // was completed by a racer. The third stage has system event 0 and gives the path
        // somewhere to stop.
        addStagedOrder(order, {{1, 1, 7, false}, {2, 2, 8, false}, {3, 3, 0, false}}, 1);
        const QString id = NextBookingID(con);
        addBooking(id, vend, day, day, 600, 720);
        // addBooking leaves the order link empty, and without it confirming the booking could not
        // reach the order's stages.
        con->execute(QStringLiteral("UPDATE Booking SET OEINV = :N, OEDT = 'O', Confirmed = FALSE WHERE ID = :I"),
                     {{QStringLiteral("N"), order}, {QStringLiteral("I"), id}});
        return id;
    }
};

// The one that was refused said this.
int refusals(const QStringList &said, const QString &prefix)
{
    // Counts the lines that start with the prefix, for successes such as "posted " as well as
    // refusals. The space that ends a prefix like "refused 6373 " keeps a longer number from
    // matching.
    int n = 0;
    for (const QString &s : said)
        n += s.startsWith(prefix) ? 1 : 0;
    return n;
}

// Either racer may win, so the checks count one success and one refusal without saying whose. The
// table counts then prove that the refused side left neither a booking nor an activity row behind.
TEST_F(SchedulingRace, TwoProgramsPostingTheSameBookingAtOnceWriteItOnceAndTheOtherIsToldWhy)
{
    const int rounds = zarn::test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Two new bookings of the contractor for the same day and time.
        clearSchedule();
        // The order of the arguments is fixed by the racer, which reads them by position: path,
        // contractor, date, start, finish.
        const QStringList book{QStringLiteral("book"), ds.path(), vend, day.toString(Qt::ISODate), QStringLiteral("600"),
                               QStringLiteral("720")};
        const QStringList booked = zarn::test::race({{racer, book}, {racer, book}});
        EXPECT_EQ(refusals(booked, QStringLiteral("posted ")), 1) << booked.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(refusals(booked, QStringLiteral("refused 6373 ")), 1) << booked.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE VENDID = :V"), {{QStringLiteral("V"), vend}}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE TransCode = 'A'")), 1);

        // Both confirm one booking of an order, read before either wrote.
        clearSchedule();
        // The racers get the id of a booking that already exists. Both read it as unconfirmed
        // before they are let go, so the second one saves from a stale copy.
        const QString id = orderBooking();
        const QStringList confirm{QStringLiteral("confirm"), ds.path(), id};
        const QStringList confirmed = zarn::test::race({{racer, confirm}, {racer, confirm}});
        EXPECT_EQ(refusals(confirmed, QStringLiteral("posted ") + id), 1) << confirmed.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(refusals(confirmed, QStringLiteral("refused 18030 ")), 1)
            << confirmed.join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(scalar(QStringLiteral("SELECT Confirmed FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), id}}).toBool());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKID = :I AND TransCode = 'C'"),
                        {{QStringLiteral("I"), id}}),
                  1);
        // Posting the confirmation completes stage 1 (booking) and stage 2 (confirmation), and
        // stage 3 stays open, hence 2.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPOEDetails WHERE OENumber = :N AND Complete IS TRUE"),
                        {{QStringLiteral("N"), order}}),
                  2)
            << "the booking and the confirmation stage, once";
        // The path started at stage 1 and must have moved on past both completed stages, to 3.
        EXPECT_EQ(count(QStringLiteral("SELECT CP_Stage FROM OE WHERE Number = :N"), {{QStringLiteral("N"), order}}), 3);
    }
}

// Both racers open the same row, which ends at 720, and choose different finishes, 780 (13:00) and
// 840 (14:00). The value left in the row therefore shows whose change was kept.
TEST_F(SchedulingRace, TwoProgramsChangingOneDownTimeRowAtOnceKeepOneChangeAndTheOtherIsToldWhy)
{
    const int rounds = zarn::test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        clearSchedule();
        const QString row = NextBookingID(con);
        // The recurrence word is 0 and the row spans eight days, both ends counted.
        addDownTime(row, vend, day, day.addDays(7), 600, 720, 0, QStringLiteral("Course"));
        const QStringList said = zarn::test::race(
            {{racer, {QStringLiteral("downtime"), ds.path(), vend, row, QStringLiteral("780")}},
             {racer, {QStringLiteral("downtime"), ds.path(), vend, row, QStringLiteral("840")}}});
        const QString all = said.join(QLatin1String(" | "));
        // Must stop the test here: the choice of `kept` below makes sense only if exactly one
        // racer saved.
        ASSERT_EQ(refusals(said, QStringLiteral("saved")), 1) << all.toStdString();
        EXPECT_EQ(refusals(said, QStringLiteral("refused 6006 ")), 1) << all.toStdString();
        // Relies on the answers standing in the order the racers were listed. If the first said
        // "saved", 780 is expected; otherwise the second won and 840 is.
        const int kept = said.at(0) == QLatin1String("saved") ? 780 : 840;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vdowntm")), 1);
        // Asking for STARTTIME = 600 as well makes the check fail if the save disturbed the start.
        EXPECT_EQ(count(QStringLiteral("SELECT FINISHTIME FROM Vdowntm WHERE ID = :I AND STARTTIME = 600"),
                        {{QStringLiteral("I"), row}}),
                  kept);
    }
}

TEST_F(SchedulingRace, TwoProgramsSavingTheBookingDialogForOneContractorSlotSaveOneAndTheOtherWritesNothing)
{
    // Customer, item and contractors are written once, before the rounds, because clearSchedule
    // does not remove them.
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES ('  1001', 'JONES')"));
    con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE, COST_A, BUFFCOST_A) VALUES ('LAB1', 3, 10, 11)"));
    addContractor(QStringLiteral("    V2"), QStringLiteral("Layer V2"));
    addContractor(QStringLiteral("    V3"), QStringLiteral("Layer V3"));
    // Has no WHERE, so it must follow the inserts above to reach the three contractors.
    con->execute(QStringLiteral("UPDATE Vend SET DISCIPLINE = 'Carpet Layer'"));
    const int rounds = zarn::test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        clearSchedule();
        // clearSchedule leaves order lines and notes alone. Notes from an earlier round would
        // break the count of one below, and the order line would be there twice.
        con->execute(QStringLiteral("DELETE FROM OEDet"));
        con->execute(QStringLiteral("DELETE FROM OENOTE"));
        con->execute(QStringLiteral("INSERT INTO OE (Number, Type, ID) VALUES (:N, 'O', '  1001')"), {{QStringLiteral("N"), order}});
        con->execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, Item) VALUES (:N, 'O', 1, 0, 'LAB1')"),
                     {{QStringLiteral("N"), order}});
        const QStringList book{QStringLiteral("dialog"), ds.path(), vend, day.toString(Qt::ISODate), QStringLiteral("600"),
                               QStringLiteral("660")};
        const QStringList said = zarn::test::race({{racer, book}, {racer, book}});
        const QString all = said.join(QLatin1String(" | "));
        // The prefix has no space at its end because the dialog and move racers say just "posted",
        // without an id.
        EXPECT_EQ(refusals(said, QStringLiteral("posted")), 1) << all.toStdString();
        EXPECT_EQ(refusals(said, QStringLiteral("refused 6373 ")), 1) << all.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE TransCode = 'A'")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OENOTE")), 1) << "one note, from the one saved";

        // Two moves of two contractors' bookings onto one free slot of V2.
        clearSchedule();
        // Both bookings stand at 10:00 to 11:00 but with different contractors, so they do not
        // clash until both are moved to V2.
        addBooking(NextBookingID(con), vend, day, day, 600, 660);
        addBooking(NextBookingID(con), QStringLiteral("    V3"), day, day, 600, 660);
        // Names the booking by its contractor, day and start, not by its id; the last argument is
        // the contractor it moves to.
        const auto moving = [&](const QString &from) {
            return QStringList{QStringLiteral("move"), ds.path(), from, day.toString(Qt::ISODate), QStringLiteral("600"),
                               QStringLiteral("    V2")};
        };
        const QStringList moved = zarn::test::race({{racer, moving(vend)}, {racer, moving(QStringLiteral("    V3"))}});
        const QString both = moved.join(QLatin1String(" | "));
        EXPECT_EQ(refusals(moved, QStringLiteral("posted")), 1) << both.toStdString();
        EXPECT_EQ(refusals(moved, QStringLiteral("refused 6373 ")), 1) << both.toStdString();
        // The refused booking must still be with its old contractor, so V2 holds one and a single
        // move is logged.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE VENDID = '    V2'")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE TransCode = 'M'")), 1);
    }
}

// Both racers have the memo open on the same old text before either saves, so the second save
// would overwrite a note its user never saw.
TEST_F(SchedulingRace, TwoProgramsTypingOneBookingsNotesAtOnceKeepOneAndTheOtherIsToldWhy)
{
    const int rounds = zarn::test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        clearSchedule();
        const QString id = NextBookingID(con);
        addBooking(id, vend, day, day, 600, 720);
        // Gives the note a text to start from, different from both typed ones, so a row that
        // neither racer changed fails the last check.
        con->execute(QStringLiteral("UPDATE Booking SET NOTE = 'Ring first' WHERE ID = :I"), {{QStringLiteral("I"), id}});
        const auto typing = [&](const QString &text) {
            return QStringList{QStringLiteral("note"), ds.path(), vend, id, text, day.toString(Qt::ISODate)};
        };
        const QStringList said =
            zarn::test::race({{racer, typing(QStringLiteral("Key under the mat"))}, {racer, typing(QStringLiteral("Dog in yard"))}});
        const QString all = said.join(QLatin1String(" | "));
        // Stops the test unless exactly one saved, since `kept` is worked out from the first
        // racer's answer alone.
        ASSERT_EQ(refusals(said, QStringLiteral("saved")), 1) << all.toStdString();
        EXPECT_EQ(refusals(said, QStringLiteral("refused 8081 ")), 1) << all.toStdString();
        const QString kept = said.at(0) == QLatin1String("saved") ? QStringLiteral("Key under the mat") : QStringLiteral("Dog in yard");
        EXPECT_EQ(scalar(QStringLiteral("SELECT NOTE FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), id}}).toString(), kept);
    }
}

} // namespace race
} // namespace
} // namespace zarn::scheduling::test
