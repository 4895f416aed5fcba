// A query walked to its end while other statements run on its connection, as
// the rules of each row do: every row once and in order, for a fixed number
// of statements whatever the number of rows, and rows written by another
// user meanwhile neither repeat nor hide the rows read.

#include "TestTables.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

class QueryWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = ds.connect();
        testtables::createTestTables(*con);
    }

    static QString walkId(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

    // Customers `from` to `to`, all of one name when `name` is given.
    void addCustomers(int from, int to, const QString &name = {})
    {
        Transaction tx(*con);
        for (int i = from; i <= to; ++i)
            con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES (:id, :n)"),
                         {{QStringLiteral("id"), walkId(i)}, {QStringLiteral("n"), name.isEmpty() ? walkId(i) : name}});
        tx.commit();
    }

    // The IDs of the query's rows from the first to the end, `beside` run
    // after each row.
    static QStringList walkIds(Query &q, const std::function<void()> &beside = {})
    {
        QStringList ids;
        for (q.first(); !q.eof(); q.next()) {
            ids << q.fieldByName(QStringLiteral("ID")).asString();
            if (beside)
                beside();
        }
        return ids;
    }

    TestDataset ds;
    ConnectionPtr con;
};

TEST_F(QueryWalk, EveryRowOnceAndInOrderWhileOtherStatementsRunForAFixedCount)
{
    const bool pg = con->backend() == Backend::PostgreSQL;
    const struct {
        int rows;
        int opens;            // the same statement opened and walked this often
        quint64 lastWalk;     // statements of the last open and walk
    } cases[] = {
        {30, 1, 1},
        // Past the first page PostgreSQL reads the rest by one more
        // statement; the next open of that statement reads them all at once.
        {300, 1, pg ? 2u : 1u},
        {300, 2, 1},
        {1000, 2, 1},
    };
    for (const auto &c : cases) {
        con->execute(QStringLiteral("DELETE FROM TCust"));
        addCustomers(1, c.rows);
        QStringList expected;
        for (int i = 1; i <= c.rows; ++i)
            expected << walkId(i);
        Query q(con, QStringLiteral("SELECT ID, Name FROM TCust ORDER BY ID"));
        quint64 statements = 0;
        for (int open = 0; open < c.opens; ++open) {
            const quint64 before = con->statementCount();
            quint64 besides = 0;
            q.close();
            q.open();
            // A read and a write of another table after every row.
            const QStringList seen = walkIds(q, [&] {
                con->scalar(QStringLiteral("SELECT COUNT(*) FROM TDoc"));
                con->execute(QStringLiteral("UPDATE TDoc SET Qty = 1 WHERE Number = 'NONE'"));
                besides += 2;
            });
            EXPECT_EQ(seen, expected) << c.rows << " rows, open " << open + 1;
            statements = con->statementCount() - before - besides;
        }
        EXPECT_EQ(statements, c.lastWalk) << c.rows << " rows, opened " << c.opens;
    }
}

TEST_F(QueryWalk, RowsAnotherUserWritesBeforeTheRestIsReadNeitherRepeatNorHideTheRowsRead)
{
    addCustomers(1, 300);
    Query q(con, QStringLiteral("SELECT ID, Name FROM TCust ORDER BY ID"));
    q.open();
    ASSERT_EQ(q.fieldByName(QStringLiteral("ID")).asString(), walkId(1));
    // While the first rows are read, another user removes five of them and
    // adds one among them.
    ConnectionPtr other = ds.connect();
    other->execute(QStringLiteral("DELETE FROM TCust WHERE ID IN ('00005', '00006', '00007', '00008', '00009')"));
    other->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('00010A', 'New')"));
    const QStringList seen = walkIds(q);
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1], seen[i]) << "rows repeat or go out of order at " << i;
    for (int i = 1; i <= 300; ++i)
        if (i < 5 || i > 9) {
            EXPECT_TRUE(seen.contains(walkId(i))) << walkId(i).toStdString();
        }
}

TEST_F(QueryWalk, RowsEqualInTheOrderAcrossTheFirstPageAreEachReadOnce)
{
    // One name for every row: any order among them is the backend's own, and
    // the first rows and the rest may be sorted differently.
    addCustomers(1, 300, QStringLiteral("Same"));
    Query q(con, QStringLiteral("SELECT ID, Name FROM TCust ORDER BY Name"));
    q.open();
    QStringList seen = walkIds(q);
    EXPECT_EQ(seen.size(), 300);
    seen.sort();
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 300);
}

} // namespace

namespace {

// A statement whose own text holds "%1" and "%2" reads as written: the
// paged statements around it keep it whole, past the first page too.
TEST_F(QueryWalk, AStatementHoldingPercentDigitsIsPagedAsWritten)
{
    addCustomers(1, 150);
    con->execute(QStringLiteral("UPDATE TCust SET Name = :n WHERE ID = :id"),
                 {{QStringLiteral("n"), QStringLiteral("a%1b%2")}, {QStringLiteral("id"), walkId(7)}});
    for (const char *text : {"SELECT ID, Name, 'x%1y%2z%9' AS Tag FROM TCust WHERE Name NOT LIKE '%2%' OR ID > '' ORDER BY ID",
                             "SELECT ID, 'x%1y%2z%9' AS Tag FROM TCust WHERE Name LIKE 'a%1b%' ORDER BY ID"}) {
        SCOPED_TRACE(text);
        Query q(con, QString::fromLatin1(text));
        q.open();
        QStringList ids;
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(q.fieldByName(QStringLiteral("Tag")).asString(), QStringLiteral("x%1y%2z%9"));
            ids << q.fieldByName(QStringLiteral("ID")).asString();
        }
        if (QString::fromLatin1(text).contains(QLatin1String("Name LIKE 'a%1b%'")))
            EXPECT_EQ(ids, QStringList{walkId(7)});
        else
            EXPECT_EQ(ids.size(), 150);
    }
}

} // namespace
