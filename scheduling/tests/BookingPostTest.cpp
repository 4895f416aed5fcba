/*
 * Checks that PostBooking() treats a booking, the order stages it completes, its activity entry
 * and any stage delay as one unit: all are written or none. Each case clears the schedule, builds
 * a staged order, and posts a row together with the booking as it was read before, or with none
 * for a new booking. What the post did is then read straight from the tables, not from the form.
 * The fixture's form stays on one contractor throughout, while the scripted prompter answers and
 * records whatever is asked.
 */
#include "SchedulingFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/scheduling/EditVendDat.h"
#include "zarn/ui/Prompt.h"

namespace zarn::scheduling::test {
namespace {
namespace post {

const QDate today = QDate::currentDate();
// The leading blanks are part of the key, so writing and reading the order both go through this
// constant.
const QString order = QStringLiteral("    7001");

// The order's path: the booking stage (system event 7) is current, the
// confirmation stage (system event 8) follows with a lower number, then a
// stage of its own.
constexpr int bookingStage = 4, confirmStage = 2, fitStage = 6;

class BookingPostTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        addContractor(vend, QStringLiteral("Layer V1"));
        // The activity entries are later counted by user name, so the user is set to a known one
        // before the form is created.
        ModuleUser user = CurrentModuleUser();
        user.userName = QStringLiteral("PLANNER");
        SetCurrentModuleUser(user);
        form = std::make_unique<TfrmEditVendDat>();
        ASSERT_TRUE(form->LocateContractor(vend));
    }
    void TearDown() override
    {
        // The form goes before the base fixture cleans up, the reverse of the order in SetUp().
        form.reset();
        SchedulingTest::TearDown();
    }
    // The order with its three stages, those named done; `current` is the
    // order's current stage.
    void addOrder(bool bookingDone, bool confirmDone, int current)
    {
        // Each entry holds the stage's ID, its place in the path, its system event and whether it
        // is done. IDs 4, 2 and 6 stand at places 1, 2 and 3, so choosing the next stage by ID
        // would go wrong.
        addStagedOrder(order,
                       {{bookingStage, 1, 7, bookingDone}, {confirmStage, 2, 8, confirmDone}, {fitStage, 3, 0, false}},
                       current);
    }
    TBooking booking(const QString &oedt = QStringLiteral("O")) const
    {
        return {QString(), vend, QStringLiteral("  1001"), QString(), today, today, 600, 720,
                QStringLiteral("Measure the lounge"), QString(), order, oedt, false, false};
    }
    // The booking as stored, after adding it as it was read.
    TBooking stored(TBooking b)
    {
        b.ID = NextBookingID(con);
        addBooking(b.ID, b.VendID, b.BegDate, b.EndDate, b.StartTime, b.FinishTime);
        // addBooking() takes no text, document or confirmed flag, so they are filled in here. The
        // table row then agrees with the returned TBooking, which callers pass on as the state
        // they read; a difference would look like another user's change.
        con->execute(QStringLiteral("UPDATE Booking SET TODO = :T, OEINV = :O, OEDT = :D, Confirmed = :C, PaidFor = FALSE "
                                    "WHERE ID = :I"),
                     {{QStringLiteral("T"), b.ToDo},
                      {QStringLiteral("O"), b.OEInv},
                      {QStringLiteral("D"), b.OEDT},
                      {QStringLiteral("C"), b.Confirmed},
                      {QStringLiteral("I"), b.ID}});
        return b;
    }
    bool stageDone(int id)
    {
        return scalar(QStringLiteral("SELECT Complete FROM CPOEDetails WHERE OENumber = :N AND ID = :I"),
                      {{QStringLiteral("N"), order}, {QStringLiteral("I"), id}})
            .toBool();
    }
    int currentStage()
    {
        return scalar(QStringLiteral("SELECT CP_Stage FROM OE WHERE Number = :N"), {{QStringLiteral("N"), order}}).toInt();
    }

    std::unique_ptr<TfrmEditVendDat> form;
};

TEST_F(BookingPostTest, APostCompletesTheOrdersOpenBookingStageAndOnConfirmingItsConfirmationStageBookingFirst)
{
    // The stages are those the post should complete, in order. Confirming with both open completes
    // 4 and then 2, and the current stage moves from 4 to 6. The invoice case carries the same
    // order number but document type I, so it touches no stage.
    const struct {
        const char *what;
        bool bookingDone, confirmDone;
        int current;
        bool isNew, wasConfirmed, confirmed;
        QString oedt;
        std::vector<int> stages;
        int currentAfter;
    } cases[] = {
        {"booking stage done, already confirmed", true, false, confirmStage, false, true, true, "O", {}, confirmStage},
        {"confirming with both open", false, false, bookingStage, false, false, true, "O", {bookingStage, confirmStage},
         fitStage},
        {"a new booking of the order", false, false, bookingStage, true, false, false, "O", {bookingStage},
         confirmStage},
        {"a new confirmed booking", false, false, bookingStage, true, false, true, "O", {bookingStage, confirmStage},
         fitStage},
        {"confirming with the booking stage done", true, false, confirmStage, false, false, true, "O", {confirmStage},
         fitStage},
        {"unconfirming", true, false, confirmStage, false, true, false, "O", {}, confirmStage},
        {"a booking of an invoice", false, false, bookingStage, false, false, true, "I", {}, bookingStage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clearSchedule();
        addOrder(c.bookingDone, c.confirmDone, c.current);
        ui::ScopedScriptedPrompter prompts;
        TBooking row = booking(c.oedt);
        TBooking before;
        // An existing booking is stored first and row takes over its ID; a new one keeps an empty
        // ID and has no earlier state to pass.
        if (!c.isNew) {
            row.Confirmed = c.wasConfirmed;
            before = stored(row);
            row = before;
        }
        row.Confirmed = c.confirmed;
        // Asked before the post, because afterwards these stages are done and would no longer be
        // open.
        EXPECT_EQ(form->BookingStages(row, c.isNew ? nullptr : &before), c.stages);
        const TBookingActivity act{QStringLiteral("C"), QStringLiteral("Booking confirmed")};
        ASSERT_TRUE(form->PostBooking(row, c.isNew ? nullptr : &before, act));
        EXPECT_TRUE(prompts->records().isEmpty());
        // For a new booking this works only because the post puts the new ID into the caller's
        // row.
        EXPECT_EQ(form->ReadBooking(row.ID), std::optional<TBooking>(row));
        const bool bookingCompleted = std::ranges::count(c.stages, bookingStage) > 0;
        const bool confirmCompleted = std::ranges::count(c.stages, confirmStage) > 0;
        EXPECT_EQ(stageDone(bookingStage), c.bookingDone || bookingCompleted);
        EXPECT_EQ(stageDone(confirmStage), c.confirmDone || confirmCompleted);
        EXPECT_FALSE(stageDone(fitStage));
        EXPECT_EQ(currentStage(), c.currentAfter);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKID = :I AND TransCode = 'C' "
                                       "AND UserName = 'PLANNER'"),
                        {{QStringLiteral("I"), row.ID}}),
                  1);
    }
}

// Makes each update of a stage row fail inside the database. PostgreSQL needs a function for the
// trigger to call, while the other branch raises the error in the trigger body. The function is
// created plainly, so a second call would fail while it still exists.
void refuseStageUpdates(zarn::test::ShopDataset &ds, db::Connection &con)
{
    if (ds.isPostgres()) {
        con.execDirect(QStringLiteral("CREATE FUNCTION refuse_stage() RETURNS trigger AS $$ BEGIN RAISE "
                                      "EXCEPTION 'no stage changes'; END $$ LANGUAGE plpgsql"),
                       QStringLiteral("CPOEDetails"));
        con.execDirect(QStringLiteral("CREATE TRIGGER refuse_stage BEFORE UPDATE ON cpoedetails FOR EACH ROW EXECUTE "
                                      "FUNCTION refuse_stage()"),
                       QStringLiteral("CPOEDetails"));
    } else {
        con.execDirect(QStringLiteral("CREATE TRIGGER refuse_stage BEFORE UPDATE ON CPOEDetails BEGIN SELECT "
                                      "RAISE(ABORT, 'no stage changes'); END"),
                       QStringLiteral("CPOEDetails"));
    }
}

TEST_F(BookingPostTest, ARefusedPostSaysWhyAndWritesNeitherTheBookingNorItsStagesNorItsActivity)
{
    enum Meanwhile { StageRefused, Confirmed, Deleted, Booked, DownTime, NoContractor };
    const struct {
        const char *what;
        Meanwhile meanwhile;
        bool isNew;
        int number;
    } cases[] = {
        {"a stage's statement fails", StageRefused, false, 0},
        {"another user confirmed it meanwhile", Confirmed, false, 18030},
        {"another user deleted it meanwhile", Deleted, false, 6006},
        {"another booking took the time meanwhile", Booked, true, 6373},
        {"down time was added meanwhile", DownTime, true, 6373},
        {"the contractor is no contractor now", NoContractor, true, 6006},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clearSchedule();
        // The NoContractor case turns this flag off, so each pass turns it on again and the cases
        // do not depend on their order.
        con->execute(QStringLiteral("UPDATE Vend SET CONTRACTOR = TRUE WHERE ID = :V"), {{QStringLiteral("V"), vend}});
        addOrder(false, false, bookingStage);
        TBooking row = booking();
        TBooking before;
        if (!c.isNew)
            row = before = stored(row);
        row.Confirmed = true;
        // The new start marks the posted row, so a search for 540 shows whether anything was
        // written. It also makes the down time case clash: 480 to 600 overlaps 540 to 720, but
        // would only touch the original 600.
        row.StartTime = 540;
        // The change comes after the booking was read, so the post works from an outdated copy, as
        // when two users edit at once.
        switch (c.meanwhile) {
        case StageRefused:
            refuseStageUpdates(ds, *con);
            break;
        case Confirmed:
            con->execute(QStringLiteral("UPDATE Booking SET Confirmed = TRUE WHERE ID = :I"), {{QStringLiteral("I"), before.ID}});
            break;
        case Deleted:
            con->execute(QStringLiteral("DELETE FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), before.ID}});
            break;
        case Booked:
            addBooking(QStringLiteral("   900"), vend, today, today, 660, 720);
            break;
        case DownTime:
            addDownTime(QStringLiteral("   901"), vend, today, today, 480, 600, 0);
            break;
        case NoContractor:
            con->execute(QStringLiteral("UPDATE Vend SET CONTRACTOR = FALSE WHERE ID = :V"), {{QStringLiteral("V"), vend}});
            break;
        }
        // Counted after the interference, since that may itself add or remove a booking; only the
        // post must leave the number alone.
        const int afterMeanwhile = count(QStringLiteral("SELECT COUNT(*) FROM Booking"));
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        // Kept for comparison: a refused post must not leave a new ID or any other change in the
        // caller's row.
        const TBooking asBuilt = row;
        EXPECT_FALSE(form->PostBooking(row, c.isNew ? nullptr : &before,
                                       {QStringLiteral("C"), QStringLiteral("Booking confirmed")}));
        ASSERT_EQ(prompts->records().size(), 1) << "the refusal is shown";
        if (c.number != 0)
            EXPECT_EQ(prompts->records().at(0).number, c.number) << prompts->records().at(0).text.toStdString();
        else
            EXPECT_TRUE(prompts->records().at(0).text.contains(QLatin1String("no stage changes")))
                << prompts->records().at(0).text.toStdString();
        EXPECT_EQ(row, asBuilt) << "the caller's row is left as it was";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking")), afterMeanwhile);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE STARTTIME = 540")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct")), 0);
        EXPECT_FALSE(stageDone(bookingStage));
        EXPECT_FALSE(stageDone(confirmStage));
        EXPECT_EQ(currentStage(), bookingStage);
        // Left in place, the trigger would also stop the stage updates of later cases. PostgreSQL
        // wants the table named when a trigger is dropped.
        if (c.meanwhile == StageRefused)
            con->execDirect(QStringLiteral("DROP TRIGGER refuse_stage") +
                                (ds.isPostgres() ? QStringLiteral(" ON cpoedetails") : QString()),
                            QStringLiteral("CPOEDetails"));
    }
}

// Two answers are scripted. With a clash, the delay dialog takes the first and the refusal the
// second, so none remain; without one, the second is left over. The delay is thus asked about
// before anything is written, and its rows appear only if the booking does.
TEST_F(BookingPostTest, AnOverrunStageIsAskedAboutBeforeTheUnitAndItsDelayIsWrittenOnlyWithTheBooking)
{
    for (const bool clash : {true, false}) {
        SCOPED_TRACE(clash ? "refused for a clash" : "posted");
        clearSchedule();
        // Both delay tables are emptied on each pass, because the counts at the end expect exactly
        // none or one.
        con->execute(QStringLiteral("DELETE FROM cpDelays"));
        con->execute(QStringLiteral("DELETE FROM cpDelaysHist"));
        addOrder(false, false, bookingStage);
        // The booking stage was planned for one day and began four days ago.
        con->execute(QStringLiteral("UPDATE CPOEDetails SET SDays = 1, ASDate = :A WHERE ID = :I"),
                     {{QStringLiteral("A"), today.addDays(-4)}, {QStringLiteral("I"), bookingStage}});
        // 660 to 720 lies inside the 600 to 720 of the booking to be posted.
        if (clash)
            addBooking(QStringLiteral("   900"), vend, today, today, 660, 720);
        // The delay dialog's OK (its lists are empty), then any refusal.
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok"), QStringLiteral("ok")});
        TBooking row = booking();
        EXPECT_EQ(form->PostBooking(row), !clash);
        EXPECT_EQ(prompts->remaining(), clash ? 0 : 1) << "the delay was asked about once, before the refusal";
        if (clash) {
            ASSERT_FALSE(prompts->records().isEmpty());
            EXPECT_EQ(prompts->records().last().number, 6373);
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM cpDelays")), clash ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")), clash ? 0 : 1);
        EXPECT_EQ(stageDone(bookingStage), !clash);
        // The clashing booking starts at 660, so searching for 600 counts only the posted one.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE STARTTIME = 600")), clash ? 0 : 1);
    }
}

} // namespace post
} // namespace
} // namespace zarn::scheduling::test
