// The purge to history: which bookings go, what they take with them, a
// Cancel and a failure part-way, and the date the dialog refuses.
#include "ToolsFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/sd/PurgeToHistory.h"
#include "zarn/test/Artifacts.h"

#include <QLineEdit>

using namespace zarn;
using namespace zarn::sd;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

// Fills Booking with spans placed around a cut-off date, runs PurgeBookingsUpTo directly or
// through the dialog, and then looks for each booking on both sides. A moved booking must be gone
// from Booking, present once in BookingHist and have its activity row attached there; one that
// stays must show the reverse. bookSpan() gives each booking exactly one activity row of code A,
// which is what makes counts of 0 and 1 enough.
class PurgeToHistory : public sd::test::ToolsTest {
protected:
    QString bookSpan(const QDate &b, const QDate &e)
    {
        const QString id = book(vend, b, 540, 600, false, e);
        // Only BKID is filled in, so the row belongs to the live booking until the purge re-points
        // it. The brackets keep Date and Desc column names rather than SQL keywords.
        con->execute(QStringLiteral("INSERT INTO BookingAct (BKID, [Date], TransCode, [Desc], UserName) "
                                    "VALUES (:I, :D, 'A', 'Booking added', 'ADMIN')"),
                     {{QStringLiteral("I"), id}, {QStringLiteral("D"), QDateTime::currentDateTime()}});
        return id;
    }
    int live(const QString &id) { return count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), id}}); }
    int history(const QString &id)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE ID = :I"), {{QStringLiteral("I"), id}});
    }
    int historyActs(const QString &id)
    {
        // Both conditions matter: a row that points to the history but still keeps its live
        // booking ID is not counted as moved.
        return count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKHistID = :I AND BKID IS NULL"),
                     {{QStringLiteral("I"), id}});
    }
    // Ten days back, so bookings ending a day after it are over as well and yet must stay: the
    // given date decides, not today.
    const QDate cut = QDate::currentDate().addDays(-10);
};

TEST_F(PurgeToHistory, BookingsEndingOnOrBeforeTheDateMoveWithTheirActivityAndTheRestStay)
{
    // The end date alone decides. The pair 0, 0 ends on the cut-off itself and moves; -2, 1 begins
    // before it but ends after it and stays. Three of the five move.
    const struct {
        int begin, end; // days from the cut-off
        bool moves;
    } cases[] = {{0, 0, true}, {-3, -1, true}, {1, 1, false}, {-2, 1, false}, {-5, 0, true}};
    QStringList ids;
    for (const auto &c : cases)
        ids << bookSpan(cut.addDays(c.begin), cut.addDays(c.end));
    // Taken from a booking that moves, to see that a null customer arrives in the history as null
    // and not as an empty string.
    con->execute(QStringLiteral("UPDATE Booking SET CUSTID = NULL WHERE ID = :I"), {{QStringLiteral("I"), ids.at(0)}});
    EXPECT_EQ(PurgeBookingsUpTo(con, cut), 3);
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(live(ids.at(i)), cases[i].moves ? 0 : 1) << i;
        EXPECT_EQ(history(ids.at(i)), cases[i].moves ? 1 : 0) << i;
        EXPECT_EQ(historyActs(ids.at(i)), cases[i].moves ? 1 : 0) << i;
    }
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CUSTID FROM BookingHist WHERE ID = :I"), {{QStringLiteral("I"), ids.at(0)}}).isNull())
        << "no customer stays none";
    // Compared with its leading blanks, as the ID must be copied unchanged.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CUSTID FROM BookingHist WHERE ID = :I"), {{QStringLiteral("I"), ids.at(1)}}).toString(),
              QStringLiteral("  1001"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE Deleted IS TRUE")), 0) << "purged, not deleted";
}

TEST_F(PurgeToHistory, ACancelAfterTheFirstLeavesItMovedAndTheOthersLive)
{
    // Order of creation and order of date agree, so the first is moved first whichever of them the
    // purge follows.
    const QString first = bookSpan(cut.addDays(-3), cut.addDays(-3));
    const QString second = bookSpan(cut.addDays(-2), cut.addDays(-2));
    const QString third = bookSpan(cut.addDays(-1), cut.addDays(-1));
    QList<int> told;
    // Answering true after the first booking stops the loop: the result is 1 and the callback is
    // not called a second time.
    EXPECT_EQ(PurgeBookingsUpTo(con, cut, [&](int done) {
                  told << done;
                  return done == 1;
              }),
              1);
    EXPECT_EQ(told, QList<int>{1});
    EXPECT_EQ(history(first), 1);
    EXPECT_EQ(historyActs(first), 1);
    for (const QString &id : {second, third}) {
        EXPECT_EQ(live(id), 1);
        EXPECT_EQ(history(id), 0);
        EXPECT_EQ(activities(id, QStringLiteral("A")), 1) << "activity still on the live booking";
    }
}

TEST_F(PurgeToHistory, AFailureOnOneBookingLeavesItLiveAndOutOfHistory)
{
    const QString first = bookSpan(cut.addDays(-3), cut.addDays(-3));
    const QString failing = bookSpan(cut.addDays(-2), cut.addDays(-2));
    // Refusing the delete lets the history row and the activity change be made before the failure,
    // so the checks below show them being rolled back. The first booking has its own transaction
    // and stays moved.
    refuseRow("DELETE", QStringLiteral("Booking"), QStringLiteral("ID"), failing);
    EXPECT_ANY_THROW(PurgeBookingsUpTo(con, cut));
    EXPECT_EQ(history(first), 1) << "moved before the failure";
    EXPECT_EQ(live(failing), 1);
    EXPECT_EQ(history(failing), 0);
    EXPECT_EQ(activities(failing, QStringLiteral("A")), 1);
}

TEST_F(PurgeToHistory, TheDialogRefusesAFutureDateAndMovesAfterTheQuestionIsAnsweredYes)
{
    const QString old = bookSpan(cut.addDays(-1), cut.addDays(-1));
    const QString later = bookSpan(QDate::currentDate().addDays(3), QDate::currentDate().addDays(3));
    {
        TfrmPurgeToHistory dialog;
        EXPECT_EQ(dialog.edDate->text(), QDate::currentDate().addDays(-30).toString(db::shortDateFormat()));
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        // Tomorrow is the nearest date that must be refused. setText() does not leave the box, so
        // the OK click itself has to check the date.
        dialog.edDate->setText(QDate::currentDate().addDays(1).toString(db::shortDateFormat()));
        dialog.bbnOKClick();
        EXPECT_EQ(promptNumbers(prompts), QList<int>{6380});
        EXPECT_TRUE(prompts->records().first().text.contains(QStringLiteral("Date"))) << promptTexts(prompts).toStdString();
        EXPECT_EQ(live(old), 1) << "nothing moved";
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    }
    TfrmPurgeToHistory dialog;
    // The default of 30 days ago would not reach the old booking, which ended 11 days ago; the
    // cut-off of 10 days ago does.
    dialog.edDate->setText(cut.toString(db::shortDateFormat()));
    dialog.grab().save(zarn::test::artifactDir() + QStringLiteral("/purge-to-history.png"));
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    dialog.bbnOKClick();
    EXPECT_EQ(promptNumbers(prompts), QList<int>{18012});
    EXPECT_EQ(history(old), 1);
    EXPECT_EQ(live(later), 1);
}

} // namespace
