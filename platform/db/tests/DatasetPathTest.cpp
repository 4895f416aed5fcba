// What a dataset path may name, who else may hold the dataset meanwhile, and
// how finds compare letters, on both backends.
#include "BusyWaitScope.h"
#include "TestTables.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

QStringList ids(Connection &con, const QString &sql, const Params &params)
{
    Query q(con.shared_from_this(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q[QStringLiteral("ID")].asString();
    return out;
}

// Another program holding the dataset's write lock until it reads a line.
void holdWriteLock(QProcess &holder, const QString &path)
{
    holder.start(zarn::test::binDir() + QStringLiteral("/zarn_lock_holder"), {path, QStringLiteral("--write")});
    ASSERT_TRUE(holder.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && holder.waitForReadyRead(20000))
        out += holder.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("HOLDING")) << out.toStdString() << holder.readAllStandardError().toStdString();
}

} // namespace

TEST(DatasetPath, OnlyTheServerPrefixesNameAServer)
{
    const struct {
        const char *path;
        bool server;
    } cases[] = {
        {"postgresql://localhost/shop", true},   {"postgres://localhost:5433/shop?user=ann", true},
        {"postgres.db", false},                 {"postgresql-shop.db", false},
        {"postgres:/data/shop.db", false},      {"sqlite:/data/postgres.db", false},
        {"/data/postgres://x.db", false},       {"POSTGRESQL://localhost/shop", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isServerPath(QString::fromLatin1(c.path)), c.server) << c.path;
}

TEST(DatasetPath, AFileWhoseNameStartsWithPostgresIsASqliteFile)
{
    TestDataset ds;
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ds.tempDir()));
    try {
        auto con = Connection::open(QStringLiteral("postgres-shop.db"), true);
        EXPECT_EQ(con->backend(), Backend::SQLite);
    } catch (const DbError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    QDir::setCurrent(old);
    EXPECT_TRUE(QFile::exists(ds.tempDir() + QStringLiteral("/postgres-shop.db")));
}

TEST(DatasetPath, AServerPathWithAPasswordIsRefusedWithoutShowingIt)
{
    const char *const paths[] = {
        "postgresql://ann:s3cretPW@localhost/shop",
        "postgres://ann:s3cretPW@localhost:5433/shop?user=ann",
        "postgresql://localhost/shop?user=ann&password=s3cretPW",
    };
    for (const char *p : paths) {
        try {
            Connection::open(QString::fromLatin1(p));
            ADD_FAILURE() << "opened " << p;
        } catch (const DatasetOpenError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("~/.pgpass"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("s3cretPW"))) << e.message().toStdString();
            EXPECT_FALSE(QString::fromLocal8Bit(e.what()).contains(QLatin1String("s3cretPW")));
        }
        EXPECT_FALSE(displayPath(QString::fromLatin1(p)).contains(QLatin1String("s3cretPW"))) << p;
        EXPECT_TRUE(displayPath(QString::fromLatin1(p)).contains(QLatin1String("localhost"))) << p;
    }
}

TEST(DatasetPath, OnlyRegularFilesAreOpened)
{
    TestDataset ds;
    const QString fifo = ds.tempDir() + QStringLiteral("/pipe.db");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Keep a writer on the pipe with something in it, so that a reader that
    // wrongly opens it does not block for ever.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const QByteArray junk(120, 'x');
    ASSERT_EQ(::write(fd, junk.constData(), size_t(junk.size())), junk.size());
    for (const QString &path : {fifo, QStringLiteral("sqlite:") + fifo}) {
        try {
            Connection::open(path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const DatasetOpenError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("not a regular file"))) << e.message().toStdString();
        }
    }
    ::close(fd);
}

TEST(DatasetBusy, OpeningWhileAnotherProgramWritesWaitsWithProgressThenSaysSoClearly)
{
    TestDataset ds;
    {
        auto con = ds.connect();
        testtables::createTestTables(*con);
    }
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(holdWriteLock(holder, ds.path()));

    QList<int> told;
    {
        BusyWaitScope scope({1500, [&](int waited, int limit) {
                                 EXPECT_EQ(limit, 1500);
                                 told << waited;
                                 return true;
                             }});
        if (ds.isPostgres()) {
            // The server has no dataset-wide write lock: opening never waits.
            EXPECT_NO_THROW(ds.connect());
            EXPECT_TRUE(told.isEmpty());
        } else {
            try {
                ds.connect();
                ADD_FAILURE() << "opened while another program held the write lock";
            } catch (const DatasetBusyError &e) {
                EXPECT_TRUE(e.message().contains(QLatin1String("in use"))) << e.message().toStdString();
            }
            ASSERT_GE(told.size(), 2);
            EXPECT_EQ(told.last(), -1); // the progress box goes away
        }
    }
    // Stopping the wait from the progress box ends it at once.
    if (!ds.isPostgres()) {
        BusyWaitScope scope({60000, [](int, int) { return false; }});
        EXPECT_THROW(ds.connect(), DatasetBusyError);
    }

    holder.write("\n");
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    auto con = ds.connect();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = 'HOLD'")).toString(), QStringLiteral("Holder"));
}

// A write of bound values while another program holds the write lock waits
// with the progress box: it says so clearly when the wait runs out, writing
// nothing, and writes once the other program has finished.
TEST(DatasetBusy, ABoundWriteWaitsOutAnotherProgramsWriteOrSaysSoClearly)
{
    TestDataset ds;
    if (ds.isPostgres())
        GTEST_SKIP() << "the server has no dataset-wide write lock";
    auto con = ds.connect();
    testtables::createTestTables(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('W', 'before')"));
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(holdWriteLock(holder, ds.path()));
    const QString write = QStringLiteral("UPDATE TCust SET Name = :N WHERE ID = 'W'");
    {
        BusyWaitScope scope({1500, [](int, int) { return true; }});
        try {
            con->execute(write, {{QStringLiteral("N"), QStringLiteral("refused")}});
            ADD_FAILURE() << "wrote while another program held the write lock";
        } catch (const DatasetBusyError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("Nothing was changed"))) << e.message().toStdString();
        }
    }
    QList<int> told;
    {
        BusyWaitScope scope({20000, [&](int waited, int) {
                                 // The other program finishes while this one waits.
                                 if (told.isEmpty()) {
                                     holder.write("\n");
                                     holder.waitForBytesWritten(5000);
                                 }
                                 told << waited;
                                 return true;
                             }});
        EXPECT_EQ(con->execute(write, {{QStringLiteral("N"), QStringLiteral("after")}}), 1);
    }
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), -1); // the progress box goes away
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = 'W'")).toString(), QStringLiteral("after"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = 'HOLD'")).toString(), QStringLiteral("Holder"));
}

// A result read part-way keeps the view of the dataset it started on. After
// another program has written, the same connection must still write at once
// (nothing waits for it to end), and the result reads on to its last row.
TEST(DatasetBusy, AHalfReadResultDoesNotStopItsConnectionWritingAfterAnotherProgramWrote)
{
    TestDataset ds;
    const ConnectionPtr mine = ds.connect();
    const ConnectionPtr other = ds.connect();
    testtables::createTestTables(*mine);
    const int rows = 200; // more than one page
    QStringList all;
    {
        Transaction tx(*mine);
        for (int i = 0; i < rows; ++i) {
            all << QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            mine->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES (:I, 'n')"), {{QStringLiteral("I"), all.last()}});
        }
        tx.commit();
    }
    const Params first{{QStringLiteral("I"), all.first()}};
    const struct {
        const char *name;
        std::function<void()> write;
    } cases[] = {
        {"a statement",
         [&] { mine->execute(QStringLiteral("UPDATE TCust SET Name = 'mine' WHERE ID = :I"), first); }},
        {"a unit of work",
         [&] {
             Transaction tx(*mine);
             mine->execute(QStringLiteral("UPDATE TCust SET Name = 'mine' WHERE ID = :I"), first);
             tx.commit();
         }},
        {"an edit of a live row",
         [&] {
             Query live(mine, QStringLiteral("SELECT * FROM TCust WHERE ID = :I"));
             live.setParam(QStringLiteral("I"), all.first());
             live.setRequestLive(true);
             live.open();
             live.edit();
             live[QStringLiteral("Name")].setAsString(QStringLiteral("mine"));
             live.post();
         }},
    };
    // Any wait for the write lock fails the step at once: nobody holds it.
    BusyWaitScope noWait({60000, [](int waited, int) { return waited < 0; }});
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mine->execute(QStringLiteral("UPDATE TCust SET Name = 'n'"));
        Query walk(mine, QStringLiteral("SELECT ID, Name FROM TCust ORDER BY ID"));
        walk.open();
        QStringList seen;
        for (walk.first(); seen.size() < 3; walk.next())
            seen << walk[QStringLiteral("ID")].asString();
        const QString note = QStringLiteral("round %1").arg(++round);
        other->execute(QStringLiteral("UPDATE TCust SET Notes = :N WHERE ID = :I"),
                       {{QStringLiteral("N"), note}, {QStringLiteral("I"), all.last()}});
        ASSERT_NO_THROW(c.write());
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = :I"), first).toString(), QStringLiteral("mine"));
        for (; !walk.eof(); walk.next())
            seen << walk[QStringLiteral("ID")].asString();
        EXPECT_EQ(seen, all);
        // Read again, the result shows the other program's write.
        EXPECT_EQ(mine->scalar(QStringLiteral("SELECT Notes FROM TCust WHERE ID = :I"), {{QStringLiteral("I"), all.last()}})
                      .toString(),
                  note);
    }
}

TEST(Finds, TypedTextMatchesItselfAndLettersMatchInEitherCaseOnBothBackends)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    const struct {
        const char *id;
        const char *name;
    } rows[] = {{"C1", "münchen"}, {"C2", "BACK\\SLASH"}, {"C3", "100% wool"}, {"C4", "100 wool"},
                {"C5", "A_B"},     {"C6", "AXB"},         {"C7", "Øster Ærø"},  {"C8", "Élan"},
                {"C9", "O'Brien"},  {"CA", "OBrien"}};
    for (const auto &r : rows)
        con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES (:i, :n)"),
                     {{QStringLiteral("i"), QString::fromUtf8(r.id)}, {QStringLiteral("n"), QString::fromUtf8(r.name)}});
    const struct {
        const char *typed;
        const char *found;
    } cases[] = {
        {"münchen", "C1"}, {"MÜNCHEN", "C1"}, {"Münch", "C1"},   {"\\", "C2"},     {"k\\s", "C2"},
        {"%", "C3"},       {"0%", "C3"},      {"_", "C5"},       {"a_b", "C5"},    {"axb", "C6"},
        {"ærø", "C7"},     {"øSTER", "C7"},   {"élan", "C8"},    {"ELAN", ""},     {"%%", ""},
        {"o'brien", "C9"}, {"'", "C9"},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QStringList found =
            ids(*con, QStringLiteral("SELECT ID FROM TCust WHERE UPPER(Name) LIKE :Find ORDER BY ID"),
                {{QStringLiteral("Find"), LikePattern::Contains(typed.toUpper())}});
        EXPECT_EQ(found.join(QLatin1Char(',')), QString::fromLatin1(c.found)) << c.typed;
    }
    // Typed text at the start or the end matches itself alike.
    const struct {
        LikePattern pattern;
        const char *found;
    } ends[] = {{LikePattern::StartsWith(QStringLiteral("A_")), "C5"}, {LikePattern::StartsWith(QStringLiteral("1")), "C3,C4"},
                {LikePattern::EndsWith(QStringLiteral("% WOOL")), "C3"}, {LikePattern::EndsWith(QStringLiteral("\\SLASH")), "C2"},
                {LikePattern::Wildcards(QStringLiteral("A_B")), "C5,C6"}};
    for (const auto &e : ends)
        EXPECT_EQ(ids(*con, QStringLiteral("SELECT ID FROM TCust WHERE UPPER(Name) LIKE :Find ORDER BY ID"),
                      {{QStringLiteral("Find"), e.pattern}})
                      .join(QLatin1Char(',')),
                  QString::fromLatin1(e.found))
            << e.pattern.text().toStdString();

    // Case-insensitive locates compare the same way.
    Table t(con, QStringLiteral("TCust"));
    t.open();
    LocateOptions ci;
    ci.caseInsensitive = true;
    EXPECT_TRUE(t.locate(QStringLiteral("Name"), {QStringLiteral("MÜNCHEN")}, ci));
    EXPECT_EQ(t[QStringLiteral("ID")].asString(), QStringLiteral("C1"));
    ci.partialKey = true;
    EXPECT_TRUE(t.locate(QStringLiteral("Name"), {QStringLiteral("øster")}, ci));
    EXPECT_EQ(t[QStringLiteral("ID")].asString(), QStringLiteral("C7"));
}

// Upper and lower case as the program's own conversion gives it, for text of
// ASCII letters only, with nothing to change, empty, or with other letters.
TEST(Finds, TextChangesCaseAsTheProgramChangesItWhateverItsLetters)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    const char *const texts[] = {"abc",      "ABC",  "MiXeD 9_% x", "0123 -+",
                                 "münchen", "ÉLAN", "Øster Ærø",  "straße b", "      GEN00012"};
    for (const char *t : texts) {
        const QString text = QString::fromUtf8(t);
        con->execute(QStringLiteral("DELETE FROM TCust"));
        con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('C1', :n)"), {{QStringLiteral("n"), text}});
        const auto first = [&](const QString &sql, const Params &params) {
            Query q(con, sql);
            for (auto it = params.begin(); it != params.end(); ++it)
                q.setParam(it.key(), it.value());
            q.open();
            return q.isEmpty() ? QStringLiteral("(none)") : q.fields().front()->asString();
        };
        for (const bool upper : {true, false}) {
            const QString fn = upper ? QStringLiteral("UPPER") : QStringLiteral("LOWER");
            const QString want = upper ? text.toUpper() : text.toLower();
            // A stored column and a bound value alike.
            EXPECT_EQ(first(QStringLiteral("SELECT %1(Name) CASED FROM TCust").arg(fn), {}), want) << t;
            EXPECT_EQ(first(QStringLiteral("SELECT %1(:v) CASED FROM TCust").arg(fn), {{QStringLiteral("v"), text}}), want) << t;
            EXPECT_EQ(first(QStringLiteral("SELECT ID FROM TCust WHERE %1(Name) = :w").arg(fn), {{QStringLiteral("w"), want}}),
                      QStringLiteral("C1"))
                << t;
        }
    }
}
