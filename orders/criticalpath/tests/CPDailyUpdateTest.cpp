/*
 * Runs the daily move of overdue critical paths against real datasets and checks which planned
 * dates it rewrites. The first tests call the update object directly on orders built by the
 * fixture. The later ones go through the start and wait calls a program uses, where the date kept
 * in Sys decides who runs. The start only launches the run, so a test waits for it before reading
 * any dates. The last test repeats this on the demo shop's own data.
 */
#include "CPFixture.h"

#include "zarn/test/ShopDataset.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/orders/CPDailyUpdate.h"

#include <QFile>
#include <QProcess>

namespace zarn::orders::test {
namespace {

class CPDailyTest : public CPTest {
protected:
    // Three top-level stages; the first planned to end on `end`.
    QString order(int n, const QDate &end, int current = 1)
    {
        // Stages 2 and 3 get no dates at all, so a planned start found in them later can only have
        // been written by the update.
        return addOrder(n, {{1, 0, 1, 3, end.addDays(-3), end.addDays(-3), end}, {2, 0, 2, 4}, {3, 0, 3, 2}}, current);
    }
    QDate date(const QString &number, int id, const char *column)
    {
        return stageValue(number, id, QLatin1String(column)).toDate();
    }
};

TEST_F(CPDailyTest, OnlyAStageDueBeforeTodayMovesTheNextStageToStartToday)
{
    // With tomorrow off, counting working days and counting calendar days give different answers,
    // so the end date below shows which was used.
    nonWorking(today.addDays(1));
    const QString late = order(1, today.addDays(-1));
    const QString due = order(2, today);
    // The current stage is the last one, so there is no next stage to move.
    const QString last = order(3, today.addDays(-1), 3);
    // The current stage 9 is not in the path; the run must pass over such an order without
    // failing.
    const QString noStage = order(4, today.addDays(-1), 9);
    TdmUpdateCPDays dm(con);
    const std::atomic<bool> stopped{true};
    EXPECT_EQ(dm.UpdateOverdueJobs(&stopped), 0) << "a program closing stops the run before the next document";
    EXPECT_FALSE(date(late, 2, "PSDate").isValid());
    EXPECT_EQ(dm.UpdateOverdueJobs(), 1);
    EXPECT_EQ(date(late, 2, "PSDate"), today);
    // Four working days from today with tomorrow off end on today + 5. Weekends count as worked
    // because the fixture empties NONWORKING.
    const QDate pe2 = AddWorkingDays(4, con, today);
    EXPECT_EQ(date(late, 2, "PEDate"), pe2);
    EXPECT_EQ(pe2, today.addDays(5)) << "tomorrow is not worked";
    EXPECT_EQ(date(late, 3, "PSDate"), pe2);
    for (const QString &n : {due, last, noStage})
        EXPECT_FALSE(date(n, 2, "PSDate").isValid()) << n.trimmed().toStdString();
}

TEST_F(CPDailyTest, ABrokenPathIsSkippedAndTheOthersAreMoved)
{
    // Stage 2 names a parent 8 that does not exist, so loading this path raises. Stage 1 is
    // overdue, so the order is a real candidate and is dropped only for its broken tree.
    const QString broken = addOrder(1, {{1, 0, 1, 3, {}, {}, today.addDays(-2)}, {2, 8, 1, 4}}, 1);
    const QString good = order(2, today.addDays(-1));
    TdmUpdateCPDays dm(con);
    EXPECT_EQ(dm.UpdateOverdueJobs(), 1);
    EXPECT_EQ(date(good, 2, "PSDate"), today);
    EXPECT_FALSE(date(broken, 1, "PSDate").isValid());
}

TEST_F(CPDailyTest, TheFirstProgramOfTheDayRunsTheUpdateAndALaterOneDoesNot)
{
    const QString late = order(1, today.addDays(-1));
    auto first = TdmSys::Create(path);
    EXPECT_TRUE(StartCPDailyUpdate(*first));
    EXPECT_EQ(WaitCPDailyUpdate(), 1);
    EXPECT_EQ(first->Sys()[QStringLiteral("LASTCPUD")].asDate(), today);
    EXPECT_EQ(date(late, 2, "PSDate"), today);
    // Created after the first run has ended, so it meets a Sys row that already carries today's
    // date.
    auto second = TdmSys::Create(path);
    EXPECT_FALSE(StartCPDailyUpdate(*second));
    EXPECT_FALSE(StartCPDailyUpdate(*first));
}

TEST_F(CPDailyTest, TwoProgramsStartingTogetherGiveOneRun)
{
    order(1, today.addDays(-1));
    // The file does not exist yet; its appearance is the signal that releases both programs at
    // once.
    const QString go = ds.tempDir() + QStringLiteral("/go");
    QProcess a, b;
    for (QProcess *p : {&a, &b}) {
        p->start(zarn::test::binDir() + QStringLiteral("/zarn_cp_daily_starter"), {path, go});
        ASSERT_TRUE(p->waitForStarted());
    }
    for (QProcess *p : {&a, &b}) { // both connected and waiting
        // One read may deliver only part of a line, so it waits until a whole line is there.
        // Taking the "ready" line out here also leaves just the number for the toInt below.
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(60000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready"));
    }
    // Opening for writing creates the file, and the temporary closes it at once.
    QFile(go).open(QIODevice::WriteOnly);
    int runs = 0;
    for (QProcess *p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // Each program prints its own count, so a sum of 1 means one ran and the other declined; 2
        // would be a double run.
        runs += p->readAllStandardOutput().trimmed().toInt();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LASTCPUD FROM Sys")).toDate(), today);
}

} // namespace
} // namespace zarn::orders::test

namespace zarn::orders::test {
namespace {

// Uses the default dataset without the fixture, so the demo's own lists, orders and non-working
// days stay in place.
TEST(CPDemo, TheDemoShopsCopiedOrderIsADayBehindAndTheFirstProgramMovesIt)
{
    zarn::test::ShopDataset ds;
    const QString path = ds.path();
    auto sys = TdmSys::Create(path);
    const db::ConnectionPtr &con = sys->MainCon();
    const QString order = con->scalar(QStringLiteral("SELECT Number FROM OE WHERE Type = 'O' AND CP_ID = 1")).toString();
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT TypeTo FROM OE WHERE NumberTo = :N"), {{QStringLiteral("N"), order}}).toString(),
              QStringLiteral("O")) << "copied from the quote";
    for (const char *list : {"CPReasons", "cpActions", "cpBlame"})
        EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(list))).toInt(), 0) << list;
    EXPECT_TRUE(StartCPDailyUpdate(*sys));
    EXPECT_EQ(WaitCPDailyUpdate(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT PSDate FROM CPOEDetails WHERE OENumber = :N AND ID = 3"), {{QStringLiteral("N"), order}}).toDate(),
              QDate::currentDate());
}

} // namespace
} // namespace zarn::orders::test
