#include "BusyWaitScope.h"
#include "TestTables.h"
#include "zarn/db/Table.h"
#include "zarn/test/TestDataset.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <map>
#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

TEST(RecordLock, HeldByAnotherProcessFailsAtOnceNamesItsOwnerAndDiesWithIt)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('C1', 'Smith')"));

    QProcess holder;
    holder.start(zarn::test::binDir() + QStringLiteral("/zarn_lock_holder"), {ds.path(), QStringLiteral("C1")});
    ASSERT_TRUE(holder.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && holder.waitForReadyRead(20000))
        out += holder.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("LOCKED")) << out.toStdString() << holder.readAllStandardError().toStdString();

    Table t(con, QStringLiteral("TCust"));
    t.setIndexName(QStringLiteral("PK_ID"));
    t.open();
    // At once, not after a wait for the holder: such a wait lasts the whole
    // busy wait (on PostgreSQL, for ever), while failing at once stays far
    // below it however loaded the machine.
    const BusyWaitScope scope({120000, {}});
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(t.edit(), RecordLockedError);
    EXPECT_LT(timer.elapsed(), Connection::busyWait().limitMs / 4);
    EXPECT_EQ(t.state(), DataSetState::Browse);

    const LockOwner owner = con->lockOwner(QStringLiteral("TCust"), t.recordNumber());
    EXPECT_EQ(owner.osLogin, currentOsLogin());
    EXPECT_EQ(owner.userName, QStringLiteral("holder"));
    EXPECT_EQ(owner.pid, holder.processId());
    // Asked of a whole table: held in TCust, nothing in TItem.
    EXPECT_TRUE(con->otherSessionLocksIn(QStringLiteral("TCust")));
    EXPECT_FALSE(con->otherSessionLocksIn(QStringLiteral("TItem")));

    holder.kill(); // SIGKILL: no chance to clean up
    holder.waitForFinished();

    // The server notices a vanished client a moment later.
    bool edited = false;
    for (int i = 0; i < 100 && !edited; ++i) {
        try {
            t.edit();
            edited = true;
        } catch (const RecordLockedError &) {
            QThread::msleep(100);
        }
    }
    ASSERT_TRUE(edited);
    // The dead holder's lock counts no more, and this session's own not.
    EXPECT_FALSE(con->otherSessionLocksIn(QStringLiteral("TCust")));
    t[QStringLiteral("Name")].setAsString(QStringLiteral("Smythe"));
    t.post();
    EXPECT_FALSE(con->lockOwner(QStringLiteral("TCust"), t.recordNumber()).found());
}

// A run that takes thousands of documents holds most of them as owner rows
// alone (on PostgreSQL: the server's lock table is shared and small). Each
// still holds against another program, names its owner and dies with it.
TEST(RecordLock, ManyHeldByAnotherProcessHoldEachAndDieWithIt)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    const bool server = con->backend() == Backend::PostgreSQL;
    const auto advisoryLocks = [&](const char *whose) {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks p WHERE p.locktype = 'advisory' AND p.granted "
                                          "AND p.database = (SELECT d.oid FROM pg_database d WHERE d.datname = "
                                          "current_database()) AND p.pid %1 pg_backend_pid()")
                               .arg(QLatin1String(whose)))
            .toInt();
    };
    constexpr int records = 5;
    QProcess holder;
    holder.start(zarn::test::binDir() + QStringLiteral("/zarn_lock_holder"),
                 {ds.path(), QStringLiteral("--many"), QString::number(records)});
    ASSERT_TRUE(holder.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && holder.waitForReadyRead(20000))
        out += holder.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("LOCKED")) << out.toStdString() << holder.readAllStandardError().toStdString();

    if (server) {
        EXPECT_EQ(advisoryLocks("<>"), 2); // the first record's and the one that says it lives
    }
    for (int r = 1; r <= records; ++r) {
        SCOPED_TRACE(r);
        EXPECT_THROW(con->lockRecord(QStringLiteral("TCust"), r), RecordLockedError);
        const LockOwner owner = con->lockOwner(QStringLiteral("TCust"), r);
        EXPECT_EQ(owner.userName, QStringLiteral("holder"));
        EXPECT_EQ(owner.pid, holder.processId());
    }
    if (server) {
        EXPECT_EQ(advisoryLocks("="), 0); // a refused lock keeps nothing
    }
    EXPECT_TRUE(con->otherSessionLocksIn(QStringLiteral("TCust")));

    holder.kill(); // SIGKILL: its rows stay behind
    holder.waitForFinished();
    bool taken = false;
    for (int i = 0; i < 100 && !taken; ++i) {
        try {
            con->lockRecord(QStringLiteral("TCust"), records);
            taken = true;
        } catch (const RecordLockedError &) {
            QThread::msleep(100);
        }
    }
    ASSERT_TRUE(taken);
    for (int r = 1; r < records; ++r)
        EXPECT_NO_THROW(con->lockRecord(QStringLiteral("TCust"), r)) << r;
    EXPECT_FALSE(con->otherSessionLocksIn(QStringLiteral("TCust")));
    for (int r = 1; r <= records; ++r)
        con->unlockRecord(QStringLiteral("TCust"), r);
}

TEST(RecordLock, OneSessionsEditBlocksAnotherUntilPostOrCancel)
{
    TestDataset ds;
    auto a = ds.connect();
    testtables::createTestTables(*a);
    a->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('C1', 'Smith')"));
    auto b = a->clone();
    Table ta(a, QStringLiteral("TCust")), tb(b, QStringLiteral("TCust"));
    ta.open();
    tb.open();
    ta.edit();
    EXPECT_THROW(tb.edit(), RecordLockedError);
    EXPECT_THROW(tb.deleteRecord(), RecordLockedError);
    ta.cancel();
    tb.edit();
    EXPECT_THROW(ta.edit(), RecordLockedError);
    tb.post();
    ta.edit();
    ta.post();
}

TEST(RecordLock, DestroyingATableInEditReleasesItsLock)
{
    TestDataset ds;
    auto a = ds.connect();
    testtables::createTestTables(*a);
    a->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('C1', 'Smith')"));
    auto b = a->clone();
    {
        Table ta(a, QStringLiteral("TCust"));
        ta.open();
        ta.edit();
        ta[QStringLiteral("Name")].setAsString(QStringLiteral("Unsaved"));
    }
    Table tb(b, QStringLiteral("TCust"));
    tb.open();
    tb.edit();
    EXPECT_EQ(tb[QStringLiteral("Name")].asString(), QStringLiteral("Smith"));
    tb.cancel();
}

TEST(RecordLock, TwoDatasetsOfOneConnectionKeepTheRowLockedUntilBothLetGo)
{
    TestDataset ds;
    auto a = ds.connect();
    testtables::createTestTables(*a);
    a->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('C1', 'Smith')"));
    auto other = a->clone();
    Table first(a, QStringLiteral("TCust")), second(a, QStringLiteral("TCust")), theirs(other, QStringLiteral("TCust"));
    first.open();
    second.open();
    theirs.open();
    first.edit();
    second.edit();
    second.cancel();
    // The first dataset still edits the row: another program stays out.
    EXPECT_THROW(theirs.edit(), RecordLockedError);
    EXPECT_TRUE(other->lockOwner(QStringLiteral("TCust"), theirs.recordNumber()).found());
    first.cancel();
    theirs.edit();
    theirs.cancel();
}

// Taking and letting go of record locks prepares its statements once per
// connection, however many records: fifty locks cost the prepares of five.
// Each lock still holds against another connection until it is let go.
TEST(RecordLock, ManyLocksPrepareTheirStatementsAsOftenAsFew)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    auto other = con->clone();
    std::map<int, quint64> prepared;
    qint64 first = 1000;
    for (const int records : {5, 50}) {
        SCOPED_TRACE(records);
        const quint64 before = con->prepareCount();
        for (int i = 0; i < records; ++i)
            con->lockRecord(QStringLiteral("TCust"), first + i);
        EXPECT_THROW(other->lockRecord(QStringLiteral("TCust"), first + records - 1), RecordLockedError);
        for (int i = 0; i < records; ++i)
            con->unlockRecord(QStringLiteral("TCust"), first + i);
        prepared[records] = con->prepareCount() - before;
        // Let go: the other connection takes and leaves it.
        other->lockRecord(QStringLiteral("TCust"), first + records - 1);
        other->unlockRecord(QStringLiteral("TCust"), first + records - 1);
        first += 1000;
    }
    EXPECT_LE(prepared[50], prepared[5]);
    EXPECT_GE(prepared[5], 0u);
    EXPECT_LE(prepared[5], 4u);
}
