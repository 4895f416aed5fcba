/*
 * Checks how nested Transaction guards and StatementList share one database transaction on a
 * connection. A table of cases drives the first test: each case starts from a single row "0", runs
 * its unit, and is judged by the exception that escaped and the rows that remain. After each case
 * a fresh transaction must still commit on the same connection, which shows that a failure does
 * not linger. A second test covers committing one guard twice.
 */
#include "TestTables.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

// Opens no guard of its own, so the row belongs to whatever transaction is open on the connection
// at that moment.
void insert(Connection &con, const char *id)
{
    con.execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES (:id, 'x')"), {{QStringLiteral("id"), QLatin1String(id)}});
}

// Gives the table's content as one string, such as "0,1,2", to compare with rowsAfter. Sorting
// makes the result independent of insertion order, and trimming removes any padding of the
// six-character ID. An empty table gives an empty string.
QString ids(Connection &con)
{
    QStringList out;
    auto q = con.prepareNative(QStringLiteral("SELECT ID FROM TCust ORDER BY ID"));
    con.execNative(q, QStringLiteral("list ids"));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out.join(QLatin1Char(','));
}

// A type of its own lets run() tell a throw made by a case from an error raised by the database
// layer.
struct Failure : std::runtime_error {
    Failure() : std::runtime_error("failed on purpose") {}
};

// What escaped from a unit. The enum is scoped, so Raises::Failure does not clash with the struct
// Failure.
enum class Raises { Nothing, Failure, TransactionFailed, StatementList };

struct Case {
    const char *name;
    std::function<void(Connection &)> unit; // run after row "0" was written outside any transaction
    Raises raises;
    // Written in the format of ids(): sorted and joined by commas without spaces.
    const char *rowsAfter;
};

const Case kCases[] = {
    {"the owner commits",
     [](Connection &con) {
         Transaction tx(con);
         EXPECT_TRUE(tx.owns());
         insert(con, "1");
         tx.commit();
     },
     Raises::Nothing, "0,1"},
    {"an owner that throws is rolled back",
     [](Connection &con) {
         Transaction tx(con);
         insert(con, "1");
         // Unwinding destroys the guard before run() catches the exception, so the rollback has
         // happened by the time the rows are read.
         throw Failure();
     },
     Raises::Failure, "0"},
    {"an owner left without commit is rolled back",
     [](Connection &con) {
         Transaction tx(con);
         insert(con, "1");
     },
     Raises::Nothing, "0"},
    {"an inner guard joins and only the owner commits",
     [](Connection &con) {
         Transaction outer(con);
         insert(con, "1");
         {
             Transaction inner(con);
             EXPECT_FALSE(inner.owns());
             insert(con, "2");
             // The inner commit must not end the transaction. The check after this block sees it
             // still open, and the outer rollback then removes row "2" along with row "1".
             inner.commit();
         }
         EXPECT_TRUE(con.inTransaction());
         outer.rollback();
     },
     Raises::Nothing, "0"},
    {"inner and outer commit keep everything",
     [](Connection &con) {
         Transaction outer(con);
         insert(con, "1");
         {
             Transaction inner(con);
             insert(con, "2");
             inner.commit();
         }
         outer.commit();
     },
     Raises::Nothing, "0,1,2"},
    {"an inner failure dooms the outer commit and everything rolls back",
     [](Connection &con) {
         Transaction outer(con);
         insert(con, "1");
         try {
             Transaction inner(con);
             insert(con, "2");
             // Leaves the inner guard without a commit. It cannot roll back its part alone, so the
             // shared transaction is marked as failed even though the exception is caught just
             // below.
             throw Failure();
         } catch (const Failure &) {
             // the caller carries on as if nothing happened
         }
         insert(con, "3");
         // Throws instead of committing. Rows "1", "2" and "3" all go, including the one written
         // after the inner failure, and only "0" is left.
         outer.commit();
     },
     Raises::TransactionFailed, "0"},
    {"a statement list owns its transaction when none is open",
     [](Connection &con) {
         StatementList list;
         list.add(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('1', 'x')"));
         // No row has ID '9', so this valid UPDATE changes nothing. The list treats that as a
         // failure and takes the insert before it back as well.
         list.add(QStringLiteral("UPDATE TCust SET Name = 'y' WHERE ID = '9'"));
         list.run(con);
     },
     Raises::StatementList, "0"},
    {"a failed statement list leaves the caller's transaction to the caller",
     [](Connection &con) {
         Transaction tx(con);
         insert(con, "1");
         StatementList list;
         list.add(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('2', 'x')"));
         list.add(QStringLiteral("UPDATE TCust SET Name = 'y' WHERE ID = '9'"));
         // Here the list has joined tx, so its error must leave the transaction open for the
         // caller to end, which the next checks confirm.
         EXPECT_THROW(list.run(con), StatementListError);
         EXPECT_TRUE(con.inTransaction());
         tx.rollback();
         EXPECT_FALSE(con.inTransaction());
     },
     Raises::Nothing, "0"},
    {"the caller cannot commit after its statement list failed",
     [](Connection &con) {
         Transaction tx(con);
         insert(con, "1");
         StatementList list;
         // Fails in the database itself, unlike the UPDATE that matches no row, yet reaches the
         // caller as the same StatementListError.
         list.add(QStringLiteral("INSERT INTO NoSuchTable (X) VALUES (1)"));
         try {
             list.run(con);
         } catch (const StatementListError &) {
         }
         // Swallowing the list's error does not clear the failure, so this commit throws and row
         // "1" is lost.
         tx.commit();
     },
     Raises::TransactionFailed, "0"},
    {"a statement list inside a caller's transaction commits with it",
     [](Connection &con) {
         Transaction tx(con);
         StatementList list;
         list.add(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('1', 'x')"));
         list.run(con);
         // A list that succeeds must not commit on its own either, or row "2" would fall outside
         // the caller's transaction.
         EXPECT_TRUE(con.inTransaction());
         insert(con, "2");
         tx.commit();
     },
     Raises::Nothing, "0,1,2"},
};

// Turns the exception that leaves a unit into a value the table can state. Other exception types
// are not caught and fail the whole test, which also skips the remaining cases.
Raises run(const Case &c, Connection &con)
{
    try {
        c.unit(con);
    } catch (const Failure &) {
        return Raises::Failure;
    } catch (const TransactionFailedError &) {
        return Raises::TransactionFailed;
    } catch (const StatementListError &) {
        return Raises::StatementList;
    }
    return Raises::Nothing;
}

} // namespace

TEST(Transaction, JoinsOrOwnsAndCommitsOnlyAWholeUnit)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    for (const Case &c : kCases) {
        // Names the case in failure messages, since the assertions are the same for every entry.
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, including its row "8", so cases do not depend on
        // their order.
        con->execute(QStringLiteral("DELETE FROM TCust"));
        insert(*con, "0");
        EXPECT_EQ(run(c, *con), c.raises);
        // Must hold before the next guard is made, because that guard would otherwise join the
        // leftover transaction instead of owning one.
        EXPECT_FALSE(con->inTransaction());
        EXPECT_EQ(ids(*con), QLatin1String(c.rowsAfter));
        // A later unit on the same connection is not touched by this one's failure.
        Transaction next(*con);
        insert(*con, "8");
        next.commit();
        // For a case that ends with "0,1" this expects "0,1,8". The cases use no ID above "3", so
        // "8" sorts last.
        EXPECT_EQ(ids(*con), QLatin1String(c.rowsAfter) + QStringLiteral(",8"));
    }
}

TEST(Transaction, AFinishedGuardCannotCommitAgain)
{
    TestDataset ds;
    auto con = ds.connect();
    testtables::createTestTables(*con);
    Transaction tx(*con);
    tx.commit();
    // The first commit finished the guard, so a second is an error even though nothing was written
    // in between.
    EXPECT_THROW(tx.commit(), DbError);
}
