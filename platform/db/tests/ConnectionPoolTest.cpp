// Clones let go and handed out again: they come back as fresh ones, never
// carry another's transaction, lock, temporary table or setting, and read
// only what others have committed.
#include "TestTables.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <QSet>
#include <QThread>
#include <functional>
#include <optional>
#include <thread>
#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

struct PoolTest : ::testing::Test {
    TestDataset ds;
    ConnectionPtr main = ds.connect();

    void SetUp() override
    {
        testtables::createTestTables(*main);
        main->setUserName(QStringLiteral("clerk"));
        main->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('1', 'Committed')"));
    }
    int customers(Connection &con) { return con.scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt(); }
    QString nameOf(Connection &con)
    {
        return con.scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = '1'")).toString();
    }
    // The first column of a native statement's first row.
    QString native(Connection &con, const QString &sql)
    {
        QSqlQuery q = con.execDirect(sql, sql);
        return q.next() ? q.value(0).toString() : QString();
    }
    QString setting(Connection &con)
    {
        return native(con, ds.isPostgres() ? QStringLiteral("SHOW statement_timeout") : QStringLiteral("PRAGMA foreign_keys"));
    }
};

TEST_F(PoolTest, AClonedConnectionLetGoIsTheNextCloneOfTheSameProgramAndUser)
{
    ConnectionPtr first = main->clone();
    const qint64 session = first->sessionId();
    EXPECT_NE(session, main->sessionId());
    first.reset();
    ConnectionPtr again = main->clone();
    EXPECT_EQ(again->sessionId(), session);
    EXPECT_EQ(again->userName(), QStringLiteral("clerk"));
    EXPECT_EQ(again->path(), main->path());
    // A clone of a clone draws on the same connections.
    ConnectionPtr second = again->clone();
    const qint64 secondSession = second->sessionId();
    second.reset();
    main->setUserName(QStringLiteral("manager"));
    ConnectionPtr third = main->clone();
    EXPECT_EQ(third->sessionId(), secondSession);
    // Its session is the new user's, as the owner of its locks shows.
    EXPECT_EQ(third->userName(), QStringLiteral("manager"));
    Table t(third, QStringLiteral("TCust"));
    t.open();
    t.edit();
    EXPECT_EQ(main->lockOwner(QStringLiteral("TCust"), t.recNo()).userName, QStringLiteral("manager"));
    t.cancel();
}

// A statement's text may be a literal of a library loaded for one call and
// freed after it: the clone it ran on, kept, must not read those characters
// again, whatever lies there later.
TEST_F(PoolTest, AKeptCloneRunsTheTextItIsGivenNotOneItRanBeforeWhoseCharactersChangedSince)
{
    QString text = QStringLiteral("SELECT IIF(1 = 1, 7, 0) AS v");
    std::vector<QChar> characters(text.begin(), text.end());
    const qsizetype digit = text.indexOf(QLatin1Char('7'));
    qint64 session = 0;
    {
        ConnectionPtr first = main->clone();
        session = first->sessionId();
        EXPECT_EQ(first->scalar(QString::fromRawData(characters.data(), qsizetype(characters.size()))).toInt(), 7);
    }
    // The library's memory now holds other characters.
    characters[size_t(digit)] = QLatin1Char('8');
    ConnectionPtr again = main->clone();
    ASSERT_EQ(again->sessionId(), session) << "the clone was not kept";
    text[digit] = QLatin1Char('8');
    EXPECT_EQ(again->scalar(text).toInt(), 8);
    text[digit] = QLatin1Char('7');
    EXPECT_EQ(again->scalar(text).toInt(), 7);
}

// What a unit of work may leave on its connection, and how a later clone
// finds it: on the same session and clean, or on another session.
TEST_F(PoolTest, AConnectionLetGoWithWorkLeftOnItComesBackCleanOrIsClosed)
{
    const QString fresh = setting(*main);
    struct Case {
        const char *name;
        std::function<void(PoolTest &, ConnectionPtr &)> leave;
        bool sameSession;
    };
    const QString insert = QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('2', 'Uncommitted')");
    std::optional<Transaction> guard;
    const std::vector<Case> cases{
        {"a unit of work left open",
         [&](PoolTest &, ConnectionPtr &c) {
             guard.emplace(*c);
             c->execute(insert);
         },
         true},
        {"a transaction begun on the engine itself",
         [&](PoolTest &t, ConnectionPtr &c) {
             c->execDirect(QStringLiteral("BEGIN"), QStringLiteral("begin"));
             c->execDirect(c->translate(insert), insert);
             (void)t;
         },
         true},
        {"a temporary table",
         [&](PoolTest &, ConnectionPtr &c) {
             c->execute(QStringLiteral("CREATE TABLE #Temp1 (ID CHAR(6))"));
             c->execute(QStringLiteral("INSERT INTO #Temp1 (ID) VALUES ('1')"));
         },
         true},
        {"a changed setting",
         [&](PoolTest &t, ConnectionPtr &c) {
             c->execDirect(t.ds.isPostgres() ? QStringLiteral("SET statement_timeout = 1234")
                                             : QStringLiteral("PRAGMA foreign_keys = OFF"),
                           QStringLiteral("setting"));
             ASSERT_NE(t.setting(*c), fresh);
             if (t.ds.isPostgres())
                 c->execDirect(QStringLiteral("SET search_path = pg_catalog"), QStringLiteral("setting"));
         },
         true},
        {"a record lock",
         [&](PoolTest &, ConnectionPtr &c) {
             Table t(c, QStringLiteral("TCust"));
             t.open();
             t.edit();
             // Let go with the row still in edit: the lock outlives the table.
             c->lockRecord(QStringLiteral("TCust"), t.recNo());
             t.cancel();
         },
         false},
        {"a break-off asked for", [&](PoolTest &, ConnectionPtr &c) { c->interrupt(); }, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ConnectionPtr used = main->clone();
        const qint64 session = used->sessionId();
        k.leave(*this, used);
        used.reset();
        ConnectionPtr next = main->clone();
        EXPECT_EQ(next->sessionId() == session, k.sameSession);
        EXPECT_FALSE(next->inTransaction());
        EXPECT_EQ(customers(*next), 1);
        EXPECT_EQ(customers(*main), 1);
        EXPECT_FALSE(next->temporaryTableExists(QStringLiteral("#Temp1")));
        EXPECT_EQ(setting(*next), fresh);
        // Writes commit at once and hold nothing.
        next->execute(QStringLiteral("UPDATE TCust SET Name = 'Written' WHERE ID = '1'"));
        EXPECT_EQ(nameOf(*main), QStringLiteral("Written"));
        // No lock of the case is left behind.
        Table t(main, QStringLiteral("TCust"));
        t.open();
        EXPECT_NO_THROW(t.edit());
        t.cancel();
        main->execute(QStringLiteral("UPDATE TCust SET Name = 'Committed' WHERE ID = '1'"));
        // A guard that outlives its connection's return finds nothing to end.
        guard.reset();
    }
}

TEST_F(PoolTest, AKeptCloneReadsWhatOthersCommittedSinceAndNothingUncommitted)
{
    ConnectionPtr reader = main->clone();
    const qint64 session = reader->sessionId();
    // Let go half-way through a read, which on SQLite holds the view the
    // read began on.
    {
        QSqlQuery half = reader->prepareCached(reader->translate(QStringLiteral("SELECT Name FROM TCust ORDER BY ID")));
        reader->execNative(half, QStringLiteral("half a read"));
        ASSERT_TRUE(half.next());
    }
    reader.reset();
    main->execute(QStringLiteral("UPDATE TCust SET Name = 'Changed' WHERE ID = '1'"));
    ConnectionPtr again = main->clone();
    ASSERT_EQ(again->sessionId(), session);
    EXPECT_EQ(nameOf(*again), QStringLiteral("Changed"));
    // What the program's own open unit of work wrote is not seen.
    {
        Transaction tx(*main);
        main->execute(QStringLiteral("UPDATE TCust SET Name = 'Not yet' WHERE ID = '1'"));
        EXPECT_EQ(nameOf(*again), QStringLiteral("Changed"));
    }
    EXPECT_EQ(nameOf(*again), QStringLiteral("Changed"));
}

TEST_F(PoolTest, KeptClonesAreBoundedAreNotOtherSessionsAndCloseWithTheirConnection)
{
    const auto cloneMany = [&](int n, std::vector<ConnectionPtr> &clones, QSet<qint64> &sessions) {
        for (int i = 0; i < n; ++i) {
            clones.push_back(main->clone());
            sessions.insert(clones.back()->sessionId());
        }
    };
    std::vector<ConnectionPtr> clones;
    QSet<qint64> first, second, third;
    cloneMany(4, clones, first);
    EXPECT_TRUE(main->otherSessionsActive());
    clones.clear();
    // Only the kept ones remain, and they are this program's own.
    EXPECT_FALSE(main->otherSessionsActive());
    EXPECT_NO_THROW(main->requireExclusive());
    cloneMany(6, clones, second);
    EXPECT_EQ(QSet<qint64>(second).intersect(first).size(), 4);
    clones.clear();
    cloneMany(6, clones, third);
    EXPECT_EQ(QSet<qint64>(third).intersect(second).size(), 4);
    clones.clear();
    ConnectionPtr other = ds.connect();
    main->close();
    main.reset();
    // The kept ones closed with it: nothing else is left on the dataset. (A
    // server ends a closed connection's process a moment after it closes.)
    bool alone = false;
    for (int tries = 0; tries < 500 && !(alone = !other->otherSessionsActive()); ++tries)
        QThread::msleep(10);
    EXPECT_TRUE(alone);
}

TEST_F(PoolTest, AConnectionClonedOnAnotherThreadIsNotKept)
{
    qint64 elsewhere = 0;
    std::thread([&] {
        ConnectionPtr c = main->clone();
        elsewhere = c->sessionId();
    }).join();
    ConnectionPtr here = main->clone();
    EXPECT_NE(here->sessionId(), elsewhere);
    ConnectionPtr second = main->clone();
    EXPECT_NE(second->sessionId(), elsewhere);
}

} // namespace
