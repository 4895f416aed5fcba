// Statements kept prepared per connection, the statement counter, and keyed
// look-ups that read only what they are asked.

#include "TestTables.h"
#include "zarn/db/KeyLookup.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

class StatementCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = ds.connect();
        testtables::createTestTables(*con);
        Transaction tx(*con);
        for (int i = 1; i <= 40; ++i)
            con->execute(QStringLiteral("INSERT INTO TCust (ID, Name, Balance) VALUES (:id, :n, :b)"),
                         {{QStringLiteral("id"), QString::number(i)},
                          {QStringLiteral("n"), QStringLiteral("Customer %1").arg(i)},
                          {QStringLiteral("b"), QVariant::fromValue(Money::fromDouble(i * 1.25))}});
        tx.commit();
    }

    // Statements the work runs.
    quint64 counted(const std::function<void()> &work)
    {
        const quint64 before = con->statementCount();
        work();
        return con->statementCount() - before;
    }

    TestDataset ds;
    ConnectionPtr con;
};

} // namespace

TEST_F(StatementCache, EveryStatementIsCountedOnce)
{
    const struct {
        const char *name;
        std::function<void()> work;
        quint64 statements;
    } cases[] = {
        {"scalar", [&] { con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")); }, 1},
        {"bound write", [&] { con->execute(QStringLiteral("UPDATE TCust SET Name = :n WHERE ID = '1'"), {{QStringLiteral("n"), QStringLiteral("x")}}); }, 1},
        {"unit of work",
         [&] {
             Transaction tx(*con);
             con->execute(QStringLiteral("UPDATE TCust SET Name = :n WHERE ID = '2'"), {{QStringLiteral("n"), QStringLiteral("y")}});
             tx.commit();
         },
         3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(counted(c.work), c.statements) << c.name;
}

TEST_F(StatementCache, AKeptStatementAnswersEachTimeWithItsOwnValues)
{
    // The same text asked again reads the new values, and a placeholder left
    // out is NULL, as in a statement prepared afresh.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = :id"), {{QStringLiteral("id"), QString::number(i)}})
                      .toString(),
                  QStringLiteral("Customer %1").arg(i));
    const QString byName = QStringLiteral("SELECT COUNT(*) FROM TCust WHERE Name = :n");
    EXPECT_EQ(con->scalar(byName, {{QStringLiteral("n"), QStringLiteral("Customer 3")}}).toInt(), 1);
    EXPECT_EQ(con->scalar(byName).toInt(), 0);
}

TEST_F(StatementCache, AStatementStillBeingReadIsNotTakenFromItsReader)
{
    if (con->backend() == Backend::PostgreSQL)
        GTEST_SKIP() << "a PostgreSQL connection reads one result at a time";
    const QString sql = con->translate(QStringLiteral("SELECT ID FROM TCust ORDER BY Balance"));
    QSqlQuery outer = con->prepareCached(sql);
    con->execNative(outer, sql);
    ASSERT_TRUE(outer.next());
    // The same text while the outer result is open gets a statement of its own.
    QSqlQuery inner = con->prepareCached(sql);
    con->execNative(inner, sql);
    int innerRows = 0;
    while (inner.next())
        ++innerRows;
    EXPECT_EQ(innerRows, 40);
    int outerRows = 1;
    while (outer.next())
        ++outerRows;
    EXPECT_EQ(outerRows, 40);
}

TEST_F(StatementCache, AChangedTableIsReadAfresh)
{
    Table t(con, QStringLiteral("TCust"));
    t.setIndexName(QStringLiteral("PK_ID"));
    t.open();
    ASSERT_TRUE(t.findKey({QStringLiteral("7")}));
    con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QStringLiteral("TCust"))), QStringLiteral("drop"));
    SchemaRegistry::instance().createTable(*con, *SchemaRegistry::instance().find(QStringLiteral("TCust")));
    con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES (:id, :n)"),
                 {{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("n"), QStringLiteral("Again")}});
    ASSERT_TRUE(t.findKey({QStringLiteral("7")}));
    EXPECT_EQ(t[QStringLiteral("Name")].asString(), QStringLiteral("Again"));
}

TEST_F(StatementCache, ALookUpReadsEachKeyOncePerPassAndOnlyItsColumns)
{
    KeyLookup names(con, QStringLiteral("TCust"), {QStringLiteral("ID")}, {QStringLiteral("Name"), QStringLiteral("Balance")});
    quint64 firstPass = counted([&] {
        for (int round = 0; round < 10; ++round)
            for (int i = 1; i <= 5; ++i) {
                const QVariantList *row = names.find({QString::number(i)});
                ASSERT_TRUE(row);
                EXPECT_EQ(names.value(*row, QStringLiteral("Name")).toString(), QStringLiteral("Customer %1").arg(i));
                EXPECT_EQ(names.value(*row, QStringLiteral("Balance")).value<Money>(), Money::fromDouble(i * 1.25));
            }
    });
    EXPECT_EQ(firstPass, 5u); // one statement per key, not per ask
    EXPECT_EQ(names.find({QStringLiteral("none")}), nullptr);
    EXPECT_THROW(names.value({}, QStringLiteral("Notes")), DbError);
    // A write on the connection, or a new pass, reads again.
    con->execute(QStringLiteral("UPDATE TCust SET Name = :n WHERE ID = '1'"), {{QStringLiteral("n"), QStringLiteral("Renamed")}});
    EXPECT_EQ(names.value(*names.find({QStringLiteral("1")}), QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
    names.forget();
    EXPECT_EQ(counted([&] { names.find({QStringLiteral("1")}); }), 1u);
}

TEST_F(StatementCache, EachKeyFindIsOneStatement)
{
    Table t(con, QStringLiteral("TCust"));
    t.setIndexName(QStringLiteral("PK_ID"));
    t.open();
    EXPECT_EQ(counted([&] {
                  for (int i = 1; i <= 40; ++i)
                      ASSERT_TRUE(t.findKey({QString::number(i)}));
              }),
              40u);
    EXPECT_EQ(t[QStringLiteral("Name")].asString(), QStringLiteral("Customer 40"));
}

TEST_F(StatementCache, AQueryCountsItsRowsWithoutItsColumns)
{
    con->execute(QStringLiteral("INSERT INTO TDoc (Number, Type, CustID, Total) VALUES ('1', 'I', '1', 5), ('2', 'I', '1', 7), "
                                "('3', 'Q', '2', 9)"));
    const struct {
        const char *sql;
        qint64 rows;
    } cases[] = {
        {"SELECT * FROM TCust", 40},
        {"SELECT ID, (SELECT COUNT(*) FROM TDoc d WHERE d.CustID = c.ID AND d.Type = :t) AS Docs FROM TCust c ORDER BY ID", 40},
        {"SELECT ID FROM TCust WHERE Name LIKE 'Customer 1%' AND ID <> :t", 11},
        {"SELECT DISTINCT CustID FROM TDoc", 2},
        {"SELECT COUNT(*) FROM TDoc WHERE Type = :t", 1},
        {"SELECT CustID, SUM(Total) FROM TDoc GROUP BY CustID", 2},
        {"SELECT 'FROM' AS Word, ID FROM TCust WHERE ID IN ('1', '2')", 2},
        {"SELECT ID FROM TCust UNION SELECT CustID FROM TDoc", 40},
    };
    for (const auto &c : cases) {
        Query q(con, QLatin1String(c.sql));
        if (QLatin1String(c.sql).contains(QLatin1String(":t")))
            q.setParam(QStringLiteral("t"), QStringLiteral("I"));
        q.open();
        EXPECT_EQ(q.recordCount(), c.rows) << c.sql;
    }
}

// A walk over a master that reads none of its details' rows or calculated
// fields runs its own reads only, however many rows it visits; what is read afterwards
// is the current row's.
TEST_F(StatementCache, AWalkPaysForNeitherUnreadDetailsNorUnreadCalculatedFields)
{
    for (int i = 1; i <= 40; ++i)
        con->execute(QStringLiteral("INSERT INTO TDoc (Number, Type, CustID, Total) VALUES (:n, 'I', :c, :v)"),
                     {{QStringLiteral("n"), QString::number(1000 + i)}, {QStringLiteral("c"), QString::number(i)}, {QStringLiteral("v"), i}});
    Table cust(con, QStringLiteral("TCust"));
    cust.setIndexName(QStringLiteral("PK_ID"));
    int calculated = 0;
    cust.addCalculatedField(QStringLiteral("Twice"), FieldType::Money);
    cust.onCalcFields = [&](DataSet &d) {
        ++calculated;
        d[QStringLiteral("Twice")].setAsMoney(d[QStringLiteral("Balance")].asMoney() + d[QStringLiteral("Balance")].asMoney());
    };
    Table docs(con, QStringLiteral("TDoc"));
    docs.setIndexName(QStringLiteral("FK_CustID"));
    docs.setMasterSource(&cust, QStringLiteral("ID"), QStringLiteral("CustID"));
    Query notes(con, QStringLiteral("SELECT Number FROM TDoc WHERE CustID = :ID"));
    notes.setMasterSource(&cust, QStringLiteral("ID"));
    cust.open();
    docs.open();
    notes.open();

    int rows = 0;
    Money balances;
    EXPECT_EQ(counted([&] {
                  for (cust.first(); !cust.eof(); cust.next()) {
                      ++rows;
                      balances += cust[QStringLiteral("Balance")].asMoney();
                  }
              }),
              2u); // the rows, and the look past the last
    EXPECT_EQ(rows, 40);
    EXPECT_EQ(balances, Money::fromDouble(1025));
    EXPECT_EQ(calculated, 0);

    // Read after the walk: the last customer's figures and documents.
    EXPECT_TRUE(cust.findKey({QStringLiteral("9")}));
    EXPECT_EQ(cust[QStringLiteral("Twice")].asMoney(), Money::fromDouble(22.5));
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(docs[QStringLiteral("Number")].asString().trimmed(), QStringLiteral("1009"));
    EXPECT_EQ(notes[QStringLiteral("Number")].asString().trimmed(), QStringLiteral("1009"));
    EXPECT_EQ(docs.recordCount(), 1);
    // A changed value is calculated again when read.
    cust.edit();
    cust[QStringLiteral("Balance")].setAsMoney(Money(5));
    EXPECT_EQ(cust[QStringLiteral("Twice")].asMoney(), Money(10));
    cust.cancel();
    EXPECT_EQ(cust[QStringLiteral("Twice")].asMoney(), Money::fromDouble(22.5));
}
