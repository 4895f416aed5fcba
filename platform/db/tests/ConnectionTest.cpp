/*
 * Runs the connection layer against datasets made for each test and checks what was stored, what
 * was refused and what was left behind. A test typically opens a TestDataset, connects, creates
 * the test tables, writes through one path (a Table cursor, a direct statement or a StatementList)
 * and reads back through another, so that a fault in one path is not hidden by the same fault in
 * reading. The same expectations serve SQLite and PostgreSQL, with branches on the backend where
 * the engines differ. Later tests bring in second connections, another program, another thread and
 * a relay in front of the server, and there the order of closing, locking and waiting is part of
 * the test.
 */
#include "TestTables.h"
#include "zarn/db/Procedures.h"
#include "zarn/db/Query.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <functional>
#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

// Holds what breaks SQL when text is pasted instead of bound: both quotes, a semicolon, a comment
// marker, the two LIKE wildcards and a line break. The first 20 characters end just after "100%",
// so shorter cuts used for names still carry the quotes and the comment marker.
const QString Tricky = QStringLiteral("O'Brien \"x\"; -- 100% a_b\nline2");

QString nameOf(Connection &con, const QString &id)
{
    return con.scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = :id"), {{QStringLiteral("id"), id}}).toString();
}

} // namespace

TEST(Connection, TrickyTextRoundTripsThroughEveryWritePath)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    // Name holds 20 characters, so the text is cut beforehand; otherwise the comparisons below
    // would fail on the cut and not on the quoting.
    const QString value = Tricky.left(20);

    Table t(con, QStringLiteral("TCust"));
    t.open();
    t.append();
    t[QStringLiteral("ID")].setAsString(QStringLiteral("1"));
    t[QStringLiteral("Name")].setAsString(value);
    t[QStringLiteral("Notes")].setAsString(Tricky);
    t.post();

    // The second path binds the values straight into one statement; the third, below, sends them
    // through a list.
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name, Notes) VALUES (:id, :n, :m)"),
                 {{QStringLiteral("id"), QStringLiteral("2")}, {QStringLiteral("n"), value}, {QStringLiteral("m"), Tricky}});

    StatementList list;
    list.add(QStringLiteral("INSERT INTO TCust (ID, Name, Notes) VALUES ('3', :n, :m)"),
             {{QStringLiteral("n"), value}, {QStringLiteral("m"), Tricky}});
    // Writes the value the row already has. Both engines count a matched row as changed even then,
    // so the list does not take this for a statement without effect.
    list.add(QStringLiteral("UPDATE TCust SET Notes = :m WHERE ID = '3'"), {{QStringLiteral("m"), Tricky}});
    list.run(*con);

    for (const char *id : {"1", "2", "3"}) {
        EXPECT_EQ(nameOf(*con, QLatin1String(id)), value) << id;
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT Notes FROM TCust WHERE ID = :id"), {{QStringLiteral("id"), QLatin1String(id)}})
                      .toString(),
                  Tricky)
            << id;
    }
    // Finding by the same value works through Query parameters and Locate.
    Query q(con, QStringLiteral("SELECT ID FROM TCust WHERE Notes = :m ORDER BY ID"));
    q.setParam(QStringLiteral("m"), Tricky);
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    // The cursor was opened before rows 2 and 3 were written elsewhere, but its own row 1 holds
    // the value, so the search does not depend on seeing theirs.
    EXPECT_TRUE(t.locate(QStringLiteral("Name"), {value}));
}

TEST(Connection, TextIsCutToItsDeclaredSize)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    Table t(con, QStringLiteral("TCust"));
    t.open();
    t.append();
    // Ten characters go into a field of six and, below, thirty into one of twenty. The cut is
    // silent: post() succeeds, the cursor shows the short ID, and the database holds the short
    // Name.
    t[QStringLiteral("ID")].setAsString(QStringLiteral("ABCDEFGHIJ"));
    t[QStringLiteral("Name")].setAsString(QStringLiteral("x").repeated(30));
    t.post();
    EXPECT_EQ(t[QStringLiteral("ID")].asString(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust")).toString(), QStringLiteral("x").repeated(20));
}

// A list is one unit: a statement that changes no row counts as a failure and takes the earlier
// ones back with it. Here the insert of '2' has already run when the update of '9' finds nothing,
// so the count must return to 1 and the name must still be A.
TEST(Connection, StatementListChangingNoRowRollsBackWholeAndNamesIt)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('1', 'A')"));

    StatementList list;
    list.add(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('2', 'B')"));
    list.add(QStringLiteral("UPDATE TCust SET Name = 'Z' WHERE ID = '9'"));
    list.add(QStringLiteral("UPDATE TCust SET Name = 'C' WHERE ID = '1'"));
    try {
        list.run(*con);
        FAIL() << "the list should fail";
    } catch (const StatementListError &e) {
        // Positions count from 0, so the second statement is 1.
        EXPECT_EQ(e.index(), 1);
        EXPECT_TRUE(e.sql().contains(QLatin1String("ID = '9'")));
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt(), 1);
    EXPECT_EQ(nameOf(*con, QStringLiteral("1")), QStringLiteral("A"));
    EXPECT_FALSE(con->inTransaction());

    // The same statements again, with the third argument true for the one that mentions '9'. That
    // exempts it from the changed-row check, so the insert and the last update now take effect.
    StatementList marked;
    for (const Statement &s : list.items())
        marked.add(s.sql, s.params, s.sql.contains(QLatin1String("'9'")));
    marked.run(*con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt(), 2);
    EXPECT_EQ(nameOf(*con, QStringLiteral("1")), QStringLiteral("C"));
}

namespace {

// Every row of TCust and TPart under keys starting `prefix`, the prefix
// taken off, as text: what two ways of writing them stored.
QStringList rowsUnder(Connection &con, const QString &prefix)
{
    QStringList rows;
    // The key first, then the other columns, as `select` lists them.
    const auto read = [&](const QString &select) {
        // Query wants a shared pointer, so the connection passed in must already be owned by one.
        Query q(con.shared_from_this(), select);
        // The prefix becomes a LIKE pattern and must therefore hold no % or _ of its own.
        q.setParam(QStringLiteral("p"), prefix + QLatin1Char('%'));
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList values;
            for (const auto &field : q.fields())
                values << field->asString();
            // Taking the prefix off the key alone makes rows written under two prefixes equal when
            // all else is; it also leaves their order alike, since the rest of the keys are the
            // same.
            values[0] = values[0].mid(prefix.size());
            rows << values.join(QLatin1Char('|'));
        }
    };
    read(QStringLiteral("SELECT ID, Name, Notes, Balance, Active, Opened FROM TCust WHERE ID LIKE :p ORDER BY ID"));
    read(QStringLiteral("SELECT Number, Seq, TItem FROM TPart WHERE Number LIKE :p ORDER BY Number, Seq"));
    return rows;
}

// 700 writes of every kind of value under keys starting `prefix`: more
// than one batch of them, each text repeated, one placeholder used twice.
StatementList manyWrites(const QString &prefix)
{
    StatementList list;
    // Each round adds one customer, five parts and one update, 7 statements, so 100 rounds give
    // 700. The texts differ between neighbours, which makes a batch switch between statements and
    // not just repeat one.
    for (int k = 0; k < 100; ++k) {
        const QString id = prefix + QString::number(k);
        // The values vary with k to reach the edge cases: k = 7 binds a null name, k = 20 an empty
        // one, k = 1 the single letter O; balances run from -50.25 through 0.25 at k = 50 up to
        // 49.25.
        list.add(QStringLiteral("INSERT INTO TCust (ID, Name, Notes, Balance, Active, Opened) "
                                "VALUES (:id, :n, :m, :b, :a, :d)"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("n"), k % 7 == 0 ? QVariant() : QVariant(Tricky.left(k % 20))},
                  {QStringLiteral("m"), Tricky},
                  {QStringLiteral("b"), QVariant::fromValue(Money::parse(QStringLiteral("%1.25").arg(k - 50)).value())},
                  {QStringLiteral("a"), k % 2 == 0},
                  // A posting's date is bound as a moment.
                  {QStringLiteral("d"), k % 3 == 0 ? QVariant(QDateTime(QDate(2026, 1, 1).addDays(k), QTime(0, 0)))
                                                   : QVariant(QDate(2026, 1, 1).addDays(k))}});
        // Seq is bound as a floating-point number: 0, 10, 20, 30 and then 40 for an even k or 40.5
        // for an odd one. A column or binding that kept whole numbers only would show up in the
        // comparison.
        for (int s = 0; s < 5; ++s)
            list.add(QStringLiteral("INSERT INTO TPart (Number, Type, Seq, TItem) VALUES (:n, 'I', :s, :i)"),
                     {{QStringLiteral("n"), id}, {QStringLiteral("s"), s * 10 + (s == 4 ? 0.5 * (k % 2) : 0.0)},
                      {QStringLiteral("i"), QStringLiteral("it%1").arg(s)}});
        // The same name as a text and as a number.
        list.add(QStringLiteral("UPDATE TPart SET TItem = :s WHERE Number = :n AND Seq = :s"),
                 {{QStringLiteral("n"), id}, {QStringLiteral("s"), 20}});
    }
    return list;
}

// TPart must be declared in the registry by the time this runs, because the declaration found is
// dereferenced at once.
void createWriteTables(Connection &con)
{
    testtables::createTestTables(con);
    auto &r = SchemaRegistry::instance();
    r.createTable(con, *r.find(QStringLiteral("TPart")));
}

} // namespace

// Writes the same 700 statements twice, once as a list under L and once singly under E, and
// compares the stored rows as text. Whatever batching does to types, nulls or repeated
// placeholders would make the two differ.
TEST(Connection, AListOfManyWritesStoresWhatEachStatementRunAloneStores)
{
    TestDataset ds;
    auto con = ds.connect();
    createWriteTables(*con);
    const StatementList list = manyWrites(QStringLiteral("L"));
    ASSERT_EQ(list.items().size(), 700u);
    std::vector<int> steps;
    list.run(*con, [&](int i) { steps.push_back(i); });
    // The step callback is called once with -1 before the first statement and then with each
    // position, 0 to 699, which makes 701 calls in rising order.
    ASSERT_EQ(steps.size(), 701u);
    for (int i = 0; i < 701; ++i)
        ASSERT_EQ(steps[size_t(i)], i - 1);
    const StatementList each = manyWrites(QStringLiteral("E"));
    // Every statement must change exactly one row, the updates too: each finds the part with Seq
    // 20 of its own number.
    for (const Statement &s : each.items())
        EXPECT_EQ(con->execute(s.sql, s.params), 1) << s.sql.toStdString();
    const QStringList listed = rowsUnder(*con, QStringLiteral("L")), alone = rowsUnder(*con, QStringLiteral("E"));
    // 100 customers and 500 parts; the 100 updates add no rows.
    EXPECT_EQ(listed.size(), 600);
    EXPECT_EQ(listed, alone);
    // Picks the customer of k = 1, whose name is the first letter of the tricky text. The parts of
    // number 1 do not match, as their second column is a Seq and not O.
    const QStringList one = listed.filter(QRegularExpression(QStringLiteral("^1\\|O\\|")));
    ASSERT_EQ(one.size(), 1) << listed.join(QLatin1Char('\n')).toStdString();
    // Checks one row against fixed text, since two equally wrong results would pass the comparison
    // above. For k = 1 the balance is 1 - 50 with .25 appended, shown with four decimals, Active
    // is false as 1 is odd, and the date is one day after 1 January, written day first.
    EXPECT_TRUE(one[0].startsWith(QStringLiteral("1|O|%1|-49.2500|false|02/01/2026").arg(Tricky))) << one[0].toStdString();
    if (con->backend() == Backend::PostgreSQL) {
        // The server ran them as its own prepared statements, one per text;
        // those dropped with the kept statements (a table made) go at the
        // next batch.
        const auto batched = [&] {
            return con->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE name LIKE 'zarn_batched_%'"))
                .toInt();
        };
        // The 700 statements have three distinct texts: the customer insert, the part insert and
        // the part update.
        EXPECT_EQ(batched(), 3);
        // Creating a table makes the connection drop its kept statements. The next list prepares
        // its three texts anew, and the count stays 3 and does not climb to 6 because the old ones
        // are removed on the server as well.
        con->execute(QStringLiteral("CREATE TABLE TAfter (A INTEGER)"));
        manyWrites(QStringLiteral("M")).run(*con);
        EXPECT_EQ(batched(), 3);
    }
}

TEST(Connection, AListFailingDeepInsideABatchLeavesNothingAndNamesTheStatement)
{
    TestDataset ds;
    auto con = ds.connect();
    createWriteTables(*con);
    // A key stored twice, a write that changes no row, a step that gives up:
    // each past the first batch and not at a batch's edge.
    const auto failing = [](int at, const QString &how) {
        // The items are copied, altered and added to a new list with their noCheck flags, so the
        // untouched statements behave as they did in the original list.
        StatementList list = manyWrites(QStringLiteral("F"));
        std::vector<Statement> items = list.items();
        // Repeats the statement before `at`. With 303 that is item 302, the first part of customer
        // 43 (43 * 7 = 301 is the customer itself), so its key is stored twice and position 303
        // fails. Inserting an element of the same vector is allowed by the standard library.
        if (how == QLatin1String("twice"))
            items.insert(items.begin() + at, items[size_t(at - 1)]);
        else if (how == QLatin1String("none"))
            items.insert(items.begin() + at, {QStringLiteral("UPDATE TPart SET TItem = :i WHERE Number = :n"),
                                              {{QStringLiteral("i"), QStringLiteral("x")}, {QStringLiteral("n"), QStringLiteral("nobody")}}});
        StatementList out;
        for (const Statement &s : items)
            out.add(s.sql, s.params, s.noCheck);
        return out;
    };
    // In the third case nothing is inserted: the list is the plain 700 and the callback throws on
    // reaching 517.
    for (const auto &[at, how] : {std::pair{303, QStringLiteral("twice")}, std::pair{401, QStringLiteral("none")},
                                  std::pair{517, QStringLiteral("step")}}) {
        SCOPED_TRACE(how.toStdString());
        const StatementList list = failing(at, how);
        int failedAt = -1;
        try {
            // `at` and `how` are structured bindings, which a C++17 lambda cannot capture by name,
            // hence the copies made in the capture list.
            list.run(*con, [&, at = at, how = how](int i) {
                if (how == QLatin1String("step") && i == at)
                    throw std::runtime_error("given up");
            });
            FAIL() << "the list should fail";
        } catch (const StatementListError &e) {
            failedAt = e.index();
            EXPECT_EQ(e.sql(), list.items()[size_t(at)].sql);
            EXPECT_TRUE(e.message().contains(how == QLatin1String("none") ? QLatin1String("changed no row")
                                                                          : QLatin1String("failed")))
                << e.message().toStdString();
        } catch (const std::runtime_error &e) {
            // Only the callback's own exception may arrive here, and it must come through run()
            // unchanged, not wrapped as a statement's failure.
            EXPECT_EQ(how, QStringLiteral("step"));
            EXPECT_STREQ(e.what(), "given up");
            failedAt = at;
        }
        EXPECT_EQ(failedAt, at);
        EXPECT_FALSE(con->inTransaction());
        // By the failing position hundreds of writes have been carried out, so empty tables show
        // that the earlier batches were undone too, not just the last one.
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TPart")).toInt(), 0);
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt(), 0);
    }
    // The connection goes on as before.
    manyWrites(QStringLiteral("G")).run(*con);
    // A full list of 100 * 5 parts goes through on the same connection, so the failures left
    // neither an open transaction nor unusable prepared statements.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TPart")).toInt(), 500);
}

TEST(Connection, FailedStatementInsideTransactionCanBeIgnored)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    Transaction tx(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('1', 'A')"));
    // PostgreSQL refuses every further statement in a transaction once one has failed, unless it
    // is rolled back to a savepoint. The ignored failure must therefore be confined to itself, or
    // the second insert and the commit would be lost along with the first.
    EXPECT_FALSE(con->executeIgnoringError(QStringLiteral("INSERT INTO NoSuchTable (X) VALUES (1)")));
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('2', 'B')"));
    tx.commit();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt(), 2);
}

TEST(Connection, TemporaryTablesBelongToTheirConnection)
{
    TestDataset ds;
    auto a = ds.connect();
    // A clone works on the same dataset in a session of its own, so it must not see the other's
    // temporary table, either when asked for it or when selecting from it.
    auto b = a->clone();
    a->execute(QStringLiteral("CREATE TABLE #Temp1 (Code CHAR(5), Amount Money)"));
    a->execute(QStringLiteral("INSERT INTO #Temp1 (Code, Amount) VALUES ('X', 1.25)"));
    a->execute(QStringLiteral("CREATE INDEX IDX_CODE ON #Temp1 (Code)"));
    EXPECT_TRUE(a->tableExists(QStringLiteral("#Temp1")));
    EXPECT_FALSE(b->tableExists(QStringLiteral("#Temp1")));
    EXPECT_THROW(b->scalar(QStringLiteral("SELECT COUNT(*) FROM #Temp1")), DbError);

    // A second cursor over the temporary table with its own index.
    Table t(a, QStringLiteral("#Temp1"));
    // The index was made with a plain CREATE INDEX on the temporary table and is used here under
    // that same name, so findKey() depends on the cursor knowing indexes that no declaration
    // lists.
    t.setIndexName(QStringLiteral("IDX_CODE"));
    t.open();
    EXPECT_TRUE(t.findKey({QStringLiteral("X")}));
    EXPECT_EQ(t[QStringLiteral("Amount")].asMoney().toString(), QStringLiteral("1.25"));

    t.close();
    a.reset();
    auto c = ds.connect();
    EXPECT_FALSE(c->tableExists(QStringLiteral("#Temp1")));
}

// A translation stands on the statement and the declared tables: a work
// table created or dropped on the database keeps it (one copy of the text,
// not a second worked out), and the statement still reads what it should.
TEST(Connection, ATranslationOutlivesTablesCreatedAndDroppedOnTheDatabase)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('7', 'Seven')"));
    const QString sql = QStringLiteral("SELECT TOP 1 [Name] FROM TCust WHERE IFNULL(ID, '') = '7'");
    const QString first = con->translate(sql);
    con->execute(QStringLiteral("CREATE TABLE #Temp1 (Code CHAR(5))"));
    con->execute(QStringLiteral("DROP TABLE #Temp1"));
    const QString again = con->translate(sql);
    EXPECT_EQ(again, first);
    // Compares addresses, not text: strings that share one buffer come from one stored
    // translation. `first` is still alive here, so its buffer cannot have been freed and the
    // address given to a new copy.
    EXPECT_EQ(again.constData(), first.constData()) << "worked out again after a table was created";
    EXPECT_EQ(con->scalar(sql).toString(), QStringLiteral("Seven"));
}

TEST(Connection, OldDialectSqlRunsAndUntranslatableSqlFailsClearly)
{
    TestDataset ds;
    auto con = ds.connect();
    // Desc is a reserved word in SQL, so the column works only if the double quotes here and the
    // brackets in the inserts are both carried over as quoted names.
    con->execute(QStringLiteral("CREATE TABLE X (\"Desc\" CHAR(20), A Integer, B Integer, \"Type\" CHAR(1))"));
    con->execute(QStringLiteral("INSERT INTO X ([Desc], A, B, [Type]) VALUES ('first', 1, NULL, 'I');"));
    con->execute(QStringLiteral("INSERT INTO X ([Desc], A, B, [Type]) VALUES ('second', 1, 0, 'I');"));
    con->execute(QStringLiteral("INSERT INTO X ([Desc], A, B, [Type]) VALUES ('third', 2, 0, 'Q');"));
    // Rows 'first' and 'second' meet the condition and TOP 1 in order of Desc keeps 'first'. Its B
    // is null, so without IFNULL turning that into 0 the answer would be 'second'; 'third' fails
    // on both A and Type.
    Query q(con, QStringLiteral("SELECT TOP 1 [Desc] FROM X WHERE IIF(A = 1, 1, 0) = 1 AND IFNULL(B, 0) = 0 AND \"Type\" = 'I' "
                                "ORDER BY [Desc];"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q[QStringLiteral("Desc")].asString(), QStringLiteral("first"));

    try {
        // The mistake is caught in translation and the error names the function, so the caller
        // learns what is wrong and does not get an engine's syntax message.
        con->execute(QStringLiteral("SELECT IIF(A = 1, 1) FROM X"));
        FAIL() << "IIF with two arguments must not pass";
    } catch (const SqlTranslateError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("IIF"))) << e.message().toStdString();
    }
}

TEST(Connection, ProceduresAreDispatchedToRegisteredCode)
{
    // The procedure is ordinary code registered under a name, and its arguments arrive by
    // position: 0 is the customer, 1 the amount. The row count it returns is what a StatementList
    // checks afterwards.
    registerProcedure(QStringLiteral("AddToBalance"), [](Connection &con, const QVariantList &args) {
        ProcedureResult r;
        r.rowsAffected = con.execute(QStringLiteral("UPDATE TCust SET Balance = Balance + :a WHERE ID = :id"),
                                     {{QStringLiteral("a"), args.value(1)}, {QStringLiteral("id"), args.value(0)}});
        r.columns = {QStringLiteral("Done")};
        r.rows = {{r.rowsAffected}};
        return r;
    });
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Balance) VALUES ('7', 10.5)"));
    StatementList list;
    // A literal and a bound value are mixed in one call, and both must reach the code in their
    // places: 10.5 + 2.25 gives 12.75.
    list.add(QStringLiteral("EXECUTE PROCEDURE AddToBalance('7', :amt);"), {{QStringLiteral("amt"), 2.25}});
    list.run(*con);
    EXPECT_EQ(Money::fromDouble(con->scalar(QStringLiteral("SELECT Balance FROM TCust")).toDouble()).toString(), "12.75");
    StatementList none;
    // The update inside matches nobody and reports 0 rows, which fails the list just as a plain
    // statement without effect would.
    none.add(QStringLiteral("EXECUTE PROCEDURE AddToBalance('nobody', 1)"));
    EXPECT_THROW(none.run(*con), StatementListError);
    EXPECT_THROW(con->execute(QStringLiteral("EXECUTE PROCEDURE NoSuchProc(1)")), DbError);
}

TEST(Connection, BadDatasetPathsFailClearlyAndTouchNothing)
{
    TestDataset scratch;
    QDir dir(scratch.tempDir());
    const QString missing = dir.filePath(QStringLiteral("nothing.db"));
    const QString text = dir.filePath(QStringLiteral("notes.db"));
    const QString cut = dir.filePath(QStringLiteral("cut.db"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("This is a shopping list, not a database.\n");
    }
    {
        // A real database cut short after its first page.
        auto con = Connection::open(cut, true);
        con->execute(QStringLiteral("CREATE TABLE Big (A CHAR(200))"));
        // 200 rows of 150 characters are some 30,000 bytes, far more than the 4096 kept below, so
        // the cut surely removes pages the header still counts.
        for (int i = 0; i < 200; ++i)
            con->execute(QStringLiteral("INSERT INTO Big (A) VALUES (:a)"), {{QStringLiteral("a"), QString(150, QLatin1Char('x'))}});
        con->close();
        // The side files go first: a write-ahead log left beside the database could supply the
        // pages that the cut is meant to remove.
        QFile::remove(cut + QStringLiteral("-wal"));
        QFile::remove(cut + QStringLiteral("-shm"));
        QFile f(cut);
        ASSERT_TRUE(f.resize(4096));
    }
    const QByteArray textBefore = [&] { QFile f(text); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const QByteArray cutBefore = [&] { QFile f(cut); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    // Covers a missing file, a file of another kind, a damaged database, a folder and a server
    // address where no server is expected. Each must end in DatasetOpenError with a message to
    // show.
    for (const QString &p : {missing, text, cut, dir.path(), QStringLiteral("postgresql://127.0.0.1:1/none?user=x")}) {
        try {
            Connection::open(p);
            ADD_FAILURE() << "opened " << p.toStdString();
        } catch (const DatasetOpenError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // SQLite's plain open creates a missing file, so a mistyped path must be refused without
    // leaving an empty dataset behind. The checks after it make sure the refused files gained no
    // log and kept their bytes.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(text + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(cut + QStringLiteral("-wal")));
    QFile t(text), c(cut);
    t.open(QIODevice::ReadOnly);
    c.open(QIODevice::ReadOnly);
    EXPECT_EQ(t.readAll(), textBefore);
    EXPECT_EQ(c.readAll(), cutBefore);
}

TEST(Connection, UpgradeBringsAnOldDatasetToTheDeclarations)
{
    // upgrade() compares a dataset with the declarations, so these must be registered first; the
    // old dataset is then built by hand with just two columns of one table.
    testtables::registerTestTables();
    TestDataset oldDs, newDs;
    auto old = oldDs.connect();
    old->execute(QStringLiteral("CREATE TABLE TCust (ID CHAR(6), Name CHAR(20))"));
    old->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('C1', 'Kept')"));
    Transaction tx(*old);
    const QStringList changes = SchemaRegistry::instance().upgrade(*old);
    tx.commit();
    EXPECT_TRUE(changes.contains(QStringLiteral("column TCust.Balance added")));
    EXPECT_TRUE(changes.contains(QStringLiteral("table TDoc created")));
    EXPECT_TRUE(changes.contains(QStringLiteral("index TCust_PK_ID created")));
    // A second run finds nothing to do, so upgrading can be repeated on a dataset already up to
    // date.
    EXPECT_TRUE(SchemaRegistry::instance().upgrade(*old).isEmpty());

    auto fresh = newDs.connect();
    testtables::createTestTables(*fresh);
    // Compares the upgraded tables with newly created ones by field name, type and order; each
    // entry is the name with the type's number appended.
    for (const char *t : {"TCust", "TDoc", "TLine"}) {
        Table a(old, QLatin1String(t)), b(fresh, QLatin1String(t));
        a.open();
        b.open();
        QStringList fa, fb;
        for (const auto &f : a.fields())
            fa << f->name() + QString::number(int(f->type()));
        for (const auto &f : b.fields())
            fb << f->name() + QString::number(int(f->type()));
        EXPECT_EQ(fa, fb) << t;
    }
    Table c(old, QStringLiteral("TCust"));
    // The cursor asks for PK_ID while the change list calls the index TCust_PK_ID, so this also
    // checks that the short name leads to the index the upgrade made, and that the old row is
    // found through it.
    c.setIndexName(QStringLiteral("PK_ID"));
    c.open();
    EXPECT_TRUE(c.findKey({QStringLiteral("C1")}));
    EXPECT_EQ(c[QStringLiteral("Name")].asString(), QStringLiteral("Kept"));
}

TEST(Connection, MaintenanceNeedsTheDatasetToItselfAndBacksUpWhole)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('C1', 'Smith')"));
    {
        // While this second connection lives, maintenance must be refused; it closes at the end of
        // the block, and the wait afterwards allows up to 200 * 50 ms, ten seconds, for the server
        // to notice.
        auto other = ds.connect();
        EXPECT_TRUE(con->otherSessionsActive());
        EXPECT_THROW(con->requireExclusive(), DbError);
    }
    // A server notices a closed connection a moment later.
    for (int i = 0; i < 200 && con->otherSessionsActive(); ++i)
        QThread::msleep(50);
    EXPECT_NO_THROW(con->requireExclusive());
    con->pack(QStringLiteral("TCust"));
    con->reindex(QStringLiteral("TCust"));
    EXPECT_THROW(con->reindex(QStringLiteral("NoSuchTable")), DbError);

    const QString file = con->backupTo(ds.tempDir() + QStringLiteral("/backup"));
    EXPECT_GT(QFileInfo(file).size(), 0);
    // On SQLite the backup is itself a dataset and can be opened and read; on PostgreSQL the test
    // looks only at its size.
    if (!ds.isPostgres()) {
        auto copy = Connection::open(file);
        EXPECT_EQ(nameOf(*copy, QStringLiteral("C1")), QStringLiteral("Smith"));
    }
}

// A backup is a whole copy of the dataset: whatever the umask, and also in a
// folder an earlier run left open, nobody but its user may read it; a link
// in place of the folder is refused and its target left alone.
TEST(Connection, ABackupAndItsFolderGiveNothingToGroupOrOthers)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    // Under this umask new files would ordinarily get 0644 and new folders 0755, so the 0600 and
    // 0700 expected below can come only from the backup setting them itself.
    const mode_t mask = ::umask(022);
    const auto mode = [](const QString &path) {
        // lstat looks at the path itself and not at what a link points to; the mask drops the file
        // type and keeps the permission bits, including set-id and sticky.
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
        return st.st_mode & 07777;
    };
    const QString opened = ds.tempDir() + QStringLiteral("/opened");
    ASSERT_TRUE(QDir().mkpath(opened));
    ASSERT_TRUE(QFile::setPermissions(opened, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    // The first folder does not exist, nor does its parent, so both have to be made; the second
    // exists with 0755 and has to be narrowed to 0700.
    for (const QString &folder : {ds.tempDir() + QStringLiteral("/new/DataBackup"), opened}) {
        const QString file = con->backupTo(folder);
        EXPECT_GT(QFileInfo(file).size(), 0) << qPrintable(folder);
        EXPECT_EQ(mode(file), 0600u) << qPrintable(file);
        EXPECT_EQ(mode(folder), 0700u) << qPrintable(folder);
    }
    const QString elsewhere = ds.tempDir() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString link = ds.tempDir() + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(elsewhere, link));
    EXPECT_THROW(con->backupTo(link), DbError);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    ::umask(mask);
}

// What a user is told when a statement fails: the plain message, never the
// statement, which goes to the log; a full disk says so and that nothing was
// saved.
namespace {
// Qt's message handler is a plain function with no place for a context, so what it collects must
// be kept outside it. It takes messages of every type, not just warnings, and the test empties the
// list before installing it.
QStringList g_logged;
void keepWarnings(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_logged << text;
}
} // namespace

TEST(Connection, AFailedStatementTellsThePlainMessageAndLogsTheStatement)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('1', 'One')"));
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    // Gives the message the user would see, or a marker if the work succeeded, so an error that
    // did not happen cannot pass for one with a good text. Exceptions other than DbError go
    // through.
    const auto told = [&](const std::function<void()> &work) {
        try {
            work();
        } catch (const DbError &e) {
            return e.message();
        }
        return QStringLiteral("(nothing)");
    };
    const QString duplicate = told([&] { con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('1', 'Again')")); });
    QString full;
    if (con->backend() == Backend::SQLite) {
        // The file may grow no further: the next page it needs is "disk full".
        const int pages = con->scalar(QStringLiteral("PRAGMA page_count")).toInt();
        // With the limit set to the present size, the 200,000 characters below cannot find enough
        // free pages, and SQLite reports a full disk without the real disk being touched.
        con->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        full = told([&] {
            con->execute(QStringLiteral("INSERT INTO TCust (ID, Notes) VALUES ('2', :n)"),
                         {{QStringLiteral("n"), QString(200000, QLatin1Char('x'))}});
        });
    }
    // The handler is put back before any expectation is checked, so later messages go their usual
    // way again.
    qInstallMessageHandler(previous);
    EXPECT_NE(duplicate, QStringLiteral("(nothing)"));
    EXPECT_FALSE(duplicate.contains(QLatin1String("INSERT"))) << duplicate.toStdString();
    EXPECT_TRUE(g_logged.join(QLatin1Char('\n')).contains(QLatin1String("INSERT INTO"))) << g_logged.join(QLatin1Char('\n')).toStdString();
    if (con->backend() == Backend::SQLite) {
        EXPECT_EQ(full, QStringLiteral("The disk that holds the dataset is full: nothing was saved. Free some space on it and "
                                       "try again."));
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt(), 1);
    }
}

// A NUL typed into a text is removed, alike on both backends.
TEST(Connection, ANulInATypedTextIsRemovedOnEveryBackend)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    Table t(con, QStringLiteral("TCust"));
    t.open();
    t.append();
    t[QStringLiteral("ID")].setAsString(QStringLiteral("1"));
    // QChar() is the NUL character. PostgreSQL cannot store it in text while SQLite can, so it is
    // taken out before it reaches either: "Tab", NUL, "le" becomes "Table".
    t[QStringLiteral("Name")].setText(QStringLiteral("Tab") + QChar() + QStringLiteral("le"));
    t[QStringLiteral("Notes")].setText(QStringLiteral("a") + QChar() + QStringLiteral("b"));
    t.post();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = '1'")).toString(), QStringLiteral("Table"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Notes FROM TCust WHERE ID = '1'")).toString(), QStringLiteral("ab"));
}

namespace {

// Another program that opens the dataset, counts the marks and ends; its
// count, or -1.
int countInAnotherProgram(const QString &path)
{
    QProcess other;
    other.start(zarn::test::binDir() + QStringLiteral("/zarn_lock_holder"), {path, QStringLiteral("--count")});
    if (!other.waitForFinished(30000))
        return -1;
    const QByteArray out = other.readAllStandardOutput().trimmed();
    // The answer must look like "COUNT 3", and the number starts at the seventh character.
    // Anything else, or no end within 30 seconds, gives -1, which no real count can equal.
    return out.startsWith("COUNT ") ? out.mid(6).toInt() : -1;
}

} // namespace

TEST(Connection, AProgramThatEndsLosesNoLaterWriteOfOneHoldingTwoConnections)
{
    TestDataset ds;
    // On SQLite the last connection to close a write-ahead log also deletes it. If the other
    // program wrongly took itself for the last, the two connections here would go on writing to a
    // file nobody else can see, so both write again after it has ended.
    auto first = Connection::open(ds.path());
    first->execute(QStringLiteral("CREATE TABLE Marks (X INTEGER)"));
    auto second = Connection::open(ds.path()); // the same dataset opened again in this program
    first->execute(QStringLiteral("INSERT INTO Marks (X) VALUES (1)"));
    EXPECT_EQ(countInAnotherProgram(ds.path()), 1);
    first->execute(QStringLiteral("INSERT INTO Marks (X) VALUES (2)"));
    second->execute(QStringLiteral("INSERT INTO Marks (X) VALUES (3)"));
    // Both later marks, one from each connection, must be visible to a newly started program: 1 +
    // 2 = 3.
    EXPECT_EQ(countInAnotherProgram(ds.path()), 3);
    EXPECT_EQ(Connection::open(ds.path())->scalar(QStringLiteral("SELECT COUNT(*) FROM Marks")).toInt(), 3);
}

TEST(Connection, InterruptBreaksOffTheStatementAnotherThreadIsRunning)
{
    TestDataset ds;
    const QString path = ds.connect()->path();
    // Minutes of work unless broken off.
    const QString endless = ds.connect()->backend() == Backend::PostgreSQL
                                ? QStringLiteral("SELECT pg_sleep(300)")
                                : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10000000000) "
                                                 "SELECT COUNT(*) FROM c");
    // `running` and `broken` are shared by the two threads and touched under the mutex. `failure`
    // and `usableAfter` need no lock, because they are read only after the reader thread has
    // finished.
    std::shared_ptr<Connection> running;
    QMutex mutex;
    QString failure;
    bool broken = false, usableAfter = false;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        // The connection is opened on the thread that will use it, as Qt ties a database
        // connection to its thread; only the interruption comes from outside.
        auto con = Connection::open(path);
        {
            QMutexLocker lock(&mutex);
            running = con;
        }
        try {
            con->scalar(endless);
        } catch (const DbError &e) {
            failure = e.message();
        }
        {
            // Set before the next statement starts and under the lock the interrupting side holds,
            // so no further request is made that could hit the SELECT 1 below.
            QMutexLocker lock(&mutex);
            broken = true;
        }
        usableAfter = con->scalar(QStringLiteral("SELECT 1")).toInt() == 1;
        QMutexLocker lock(&mutex);
        running.reset();
    }));
    reader->start();
    QElapsedTimer took;
    took.start();
    // Asked again until it took: the statement may not have begun at the first.
    while (!reader->wait(200)) {
        QMutexLocker lock(&mutex);
        if (running && !broken)
            running->interrupt();
    }
    // The limit is far below the statement's own length, 300 seconds on PostgreSQL, so a statement
    // that merely ran out cannot pass.
    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_FALSE(failure.isEmpty()) << "the statement ran to its end";
    EXPECT_TRUE(usableAfter) << "the connection is lost after the interruption";
}

namespace {

// A relay to the server on a port of its own that carries the first
// connection made to it and never answers another: a cancel sent through
// it is never heard.
class DeafRelay {
public:
    // On any failure port_ stays 0, which the test checks before using the relay. The worker
    // starts last, when the listener is ready and the port known.
    DeafRelay(const QString &host, int serverPort)
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        // Accepts a numeric IPv4 address only; a host name leaves the relay without a port.
        if (inet_pton(AF_INET, host.toLatin1().constData(), &at.sin_addr) != 1)
            return;
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in own = at;
        // Port 0 lets the system choose a free one, read back with getsockname. The listener uses
        // the server's own address, so binding works only when the server is on this machine.
        own.sin_port = 0;
        socklen_t size = sizeof own;
        if (bind(listener_, reinterpret_cast<sockaddr *>(&own), sizeof own) != 0 || listen(listener_, 8) != 0
            || getsockname(listener_, reinterpret_cast<sockaddr *>(&own), &size) != 0)
            return;
        port_ = ntohs(own.sin_port);
        at.sin_port = htons(quint16(serverPort));
        worker_ = std::thread([this, at] { carry(at); });
    }
    ~DeafRelay()
    {
        // The order matters: the flag ends the worker's loops, whose polls wake every 100 ms, and
        // the listener is closed only after the join, when the worker no longer uses it.
        stop_ = true;
        if (worker_.joinable())
            worker_.join();
        if (listener_ >= 0)
            close(listener_); // a connection still waiting to be taken is refused
    }
    int port() const { return port_; }

private:
    void carry(sockaddr_in server)
    {
        pollfd waiting{listener_, POLLIN, 0};
        while (!stop_ && poll(&waiting, 1, 100) <= 0) {
        }
        if (stop_)
            return;
        // Accepts once and no more. The system still completes later connections and holds them in
        // the listen queue, so a cancel sent this way connects normally and then waits for an
        // answer that does not come.
        const int client = accept(listener_, nullptr, nullptr);
        const int upstream = socket(AF_INET, SOCK_STREAM, 0);
        if (client >= 0 && connect(upstream, reinterpret_cast<sockaddr *>(&server), sizeof server) == 0) {
            pollfd ends[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
            char buffer[65536];
            while (!stop_) {
                if (poll(ends, 2, 100) <= 0)
                    continue;
                for (int i = 0; i < 2 && !stop_; ++i) {
                    if (!ends[i].revents)
                        continue;
                    const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
                    // write() may take fewer bytes than it is given, so the rest is sent from
                    // where it stopped; ends[1 - i] is the opposite side.
                    for (ssize_t sent = 0, n = 0; got > 0 && sent < got; sent += n)
                        if ((n = write(ends[1 - i].fd, buffer + sent, size_t(got - sent))) <= 0)
                            break;
                    // When either side closes or fails, the whole relay ends, since there is no
                    // second connection to carry.
                    if (got <= 0)
                        stop_ = true;
                }
            }
        }
        if (client >= 0)
            close(client);
        close(upstream);
    }

    int listener_ = -1;
    int port_ = 0;
    // Set by the destructor and by the worker itself, on different threads, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

} // namespace

TEST(Connection, InterruptReturnsAtOnceWhenTheServerCannotHearTheCancel)
{
    TestDataset ds;
    if (ds.connect()->backend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite breaks a statement off within the program";
    QUrl url(ds.connect()->path());
    // Declared before the connection and so destroyed after it: the connection can still say
    // goodbye to the server through a working relay.
    DeafRelay relay(url.host(), url.port(5432));
    ASSERT_GT(relay.port(), 0) << "no relay on " << url.host().toStdString();
    url.setPort(relay.port());
    auto con = Connection::open(url.toString());
    // Makes sure the session has taken the one connection the relay carries before the cancel is
    // sent. PostgreSQL takes a cancel on a separate connection, which is the one left unanswered.
    ASSERT_EQ(con->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // Without a server to hear it the cancel would wait for ever; the
    // window that asked for it must not.
    QElapsedTimer took;
    took.start();
    con->interrupt();
    EXPECT_LT(took.elapsed(), 1000);
    // Asks for a different value than before, so a leftover answer to the first statement would
    // not pass for this one.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT 2")).toInt(), 2) << "a cancel that nobody heard broke the connection";
}
