// Statements kept prepared per connection, the statement counter, and keyed
// look-ups that read only what they are asked.

#include "TestTables.h"
#include "zarn/db/KeyLookup.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"
#include "zarn/test/WatchedStatements.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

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

// A row's edit posted row after row, and rows deleted one by one, prepare
// their statements once: the update of the same columns is kept for its
// text. Each row keeps what was posted to it, and a row another program
// deleted still says so.
TEST_F(StatementCache, PostingEditsAndDeletesRowAfterRowPreparesEachStatementOnce)
{
    Table t(con, QStringLiteral("TCust"));
    t.setIndexName(QStringLiteral("PK_ID"));
    t.open();
    const auto editName = [&](int id) {
        ASSERT_TRUE(t.findKey({QString::number(id)}));
        t.edit();
        t[QStringLiteral("Name")].setAsString(QStringLiteral("Posted %1").arg(id));
        t.post();
    };
    editName(1);
    ASSERT_TRUE(t.findKey({QStringLiteral("40")}));
    t.deleteRecord();
    const quint64 before = con->prepareCount();
    for (int id = 2; id <= 30; ++id)
        editName(id);
    for (int id = 31; id <= 39; ++id) {
        ASSERT_TRUE(t.findKey({QString::number(id)}));
        t.deleteRecord();
    }
    EXPECT_LE(con->prepareCount() - before, 2u) << "the update and the delete kept, not made per row";
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = '17'")).toString(), QStringLiteral("Posted 17"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt(), 30);
    ASSERT_TRUE(t.findKey({QStringLiteral("5")}));
    t.edit();
    con->clone()->execute(QStringLiteral("DELETE FROM TCust WHERE ID = '5'"));
    t[QStringLiteral("Name")].setAsString(QStringLiteral("gone"));
    EXPECT_THROW(t.post(), DbError);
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

// Every kind of value a statement is given, as the driver binds each.
struct ValueKind {
    const char *name;
    QVariant value;
};

const std::vector<ValueKind> &valueKinds()
{
    static const std::vector<ValueKind> kinds = {
        {"whole number", 7},
        {"large number", QVariant(qlonglong(1) << 40)},
        {"unsigned", QVariant(4000000000u)},
        {"unsigned large", QVariant(qulonglong(5))},
        {"yes", true},
        {"fraction", 2.5},
        {"single fraction", QVariant(1.25f)},
        {"text", QStringLiteral("Customer 3")},
        {"text beyond Latin", QStringLiteral("\u014Ctautahi \u2013 \u2713 \U0001F3E0")},
        {"text holding a NUL", QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")},
        {"long text", QString(5000, QLatin1Char('x'))},
        {"empty text", QString(QLatin1String(""))},
        {"null text", QString()},
        {"bytes", QByteArray("a\0b", 3)},
        {"null bytes", QByteArray()},
        {"day", QDate(2026, 3, 14)},
        {"null day", QDate()},
        {"moment", QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7, 250))},
        {"time", QTime(9, 5, 7)},
        {"amount", QVariant::fromValue(Money::fromDouble(12.34))},
        {"no value", QVariant()},
    };
    return kinds;
}

// A select a dataset reads runs on the engine itself; each kind of value
// must reach the statement as the driver would bind it, or a find would
// match other rows (a null text bound as an empty one finds nothing).
TEST_F(StatementCache, ASelectReadOnTheEngineBindsEveryKindOfValueAsTheDriverDoes)
{
    if (con->backend() == Backend::PostgreSQL)
        GTEST_SKIP() << "a PostgreSQL select runs through the driver";
    const QString sql = QStringLiteral("SELECT typeof(:v) AS t, quote(:v) AS q, COUNT(*) AS n FROM TCust WHERE Name = :v OR :v IS NULL");
    for (const auto &c : valueKinds()) {
        Query q(con, sql);
        q.setParam(QStringLiteral("v"), c.value);
        q.open();
        QSqlQuery driver = con->prepareNative(sql, {{QStringLiteral("v"), c.value}});
        con->execNative(driver, sql);
        ASSERT_TRUE(driver.next()) << c.name;
        EXPECT_EQ(q[QStringLiteral("t")].asString(), driver.value(0).toString()) << c.name;
        EXPECT_EQ(q[QStringLiteral("q")].asString(), driver.value(1).toString()) << c.name;
        EXPECT_EQ(q[QStringLiteral("n")].asInteger(), driver.value(2).toInt()) << c.name;
    }
}

// A bound write runs on the engine itself too: what it stores, the rows it
// counts and how it fails must be what the driver's would be.
TEST_F(StatementCache, AWriteRunOnTheEngineStoresCountsAndFailsAsTheDriverDoes)
{
    if (con->backend() == Backend::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL writes run through the driver or in the server's batches";
    con->execute(QStringLiteral("CREATE TABLE TWrite (K INTEGER NOT NULL UNIQUE, V, W, N TEXT NOT NULL DEFAULT 'n')"));
    const QString insert = QStringLiteral("INSERT INTO TWrite (K, V, W) VALUES (:k, :v, :v || :none)");
    const QString read = QStringLiteral("SELECT typeof(V) || ':' || quote(V) || ':' || quote(W) FROM TWrite WHERE K = :k");
    int key = 0;
    for (const auto &c : valueKinds()) {
        const int ours = ++key, driver = ++key;
        EXPECT_EQ(con->execute(insert, {{QStringLiteral("k"), ours}, {QStringLiteral("v"), c.value}}), 1) << c.name;
        QSqlQuery q = con->prepareNative(insert, {{QStringLiteral("k"), driver}, {QStringLiteral("v"), c.value}});
        con->execNative(q, insert);
        EXPECT_EQ(con->scalar(read, {{QStringLiteral("k"), ours}}).toString(),
                  con->scalar(read, {{QStringLiteral("k"), driver}}).toString())
            << c.name;
    }
    // The rows an update changed, and none where it matched none.
    const QString rename = QStringLiteral("UPDATE TWrite SET V = :v WHERE K <= :k");
    EXPECT_EQ(con->execute(rename, {{QStringLiteral("v"), QStringLiteral("r")}, {QStringLiteral("k"), 6}}), 6);
    EXPECT_EQ(con->execute(rename, {{QStringLiteral("v"), QStringLiteral("r")}, {QStringLiteral("k"), -1}}), 0);
    // A refused write says what the driver says, and writes nothing.
    const QString duplicate = QStringLiteral("INSERT INTO TWrite (K, V) VALUES (:k, :v)");
    const QString noName = QStringLiteral("INSERT INTO TWrite (K, N) VALUES (:k, :n)");
    for (const auto &[sql, params] : {std::pair{duplicate, Params{{QStringLiteral("k"), 1}, {QStringLiteral("v"), 1}}},
                                      std::pair{noName, Params{{QStringLiteral("k"), 999}, {QStringLiteral("n"), QVariant()}}}}) {
        QString oursSaid, driverSaid;
        try {
            con->execute(sql, params);
        } catch (const DbError &e) {
            oursSaid = e.message();
        }
        try {
            QSqlQuery q = con->prepareNative(sql, params);
            con->execNative(q, sql);
        } catch (const DbError &e) {
            driverSaid = e.message();
        }
        EXPECT_FALSE(oursSaid.isEmpty()) << qPrintable(sql);
        EXPECT_EQ(oursSaid, driverSaid);
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TWrite")).toInt(), key);
}

// Another program that adds a column changes what a kept "SELECT *" reads:
// the next run answers the new column, with its value. On PostgreSQL the
// server refuses the kept statement once: outside a unit of work it is
// prepared again and runs at once; within one the unit fails, and the same
// read after it works.
TEST_F(StatementCache, AKeptSelectAnswersAColumnAnotherProgramAdded)
{
    const QString sql = QStringLiteral("SELECT * FROM TCust WHERE ID = :id");
    const auto extra = [&] {
        Query q(con, sql);
        q.setParam(QStringLiteral("id"), QStringLiteral("3"));
        q.open();
        for (const auto &f : q.fields())
            if (f->name().compare(QLatin1String("Extra"), Qt::CaseInsensitive) == 0)
                return f->asString();
        return QStringLiteral("(no column)");
    };
    const auto addColumn = [&](const char *column) {
        const ConnectionPtr other = ds.connect();
        other->execute(QStringLiteral("ALTER TABLE TCust ADD COLUMN %1 VARCHAR(10)").arg(QLatin1String(column)));
        other->execute(QStringLiteral("UPDATE TCust SET %1 = 'new' WHERE ID = '3'").arg(QLatin1String(column)));
    };
    EXPECT_EQ(extra(), QStringLiteral("(no column)"));
    addColumn("Extra");
    EXPECT_EQ(extra(), QStringLiteral("new"));
    if (con->backend() != Backend::PostgreSQL)
        return;
    EXPECT_EQ(extra(), QStringLiteral("new")); // kept again, on the columns of now
    addColumn("Later");
    {
        Transaction tx(*con);
        EXPECT_THROW(extra(), DbError);
    }
    EXPECT_EQ(extra(), QStringLiteral("new"));
}

// The engine may fail a select part-way, on a row after the first: the
// dataset raises the engine's reason with the statement, as on the first.
TEST_F(StatementCache, ASelectThatFailsOnALaterRowSaysWhyWithItsStatement)
{
    if (con->backend() == Backend::PostgreSQL)
        GTEST_SKIP() << "the server fails the whole statement before any row";
    for (const char *rows : {"SELECT -9223372036854775808 AS v", "SELECT 1 AS v UNION ALL SELECT -9223372036854775808"}) {
        Query q(con, QStringLiteral("SELECT abs(v) AS a FROM (%1) zq").arg(QLatin1String(rows)));
        try {
            q.open();
            for (q.first(); !q.eof(); q.next()) {
            }
            ADD_FAILURE() << "read to the end: " << rows;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("integer overflow"))) << e.message().toStdString();
            EXPECT_TRUE(e.sql().contains(QLatin1String("abs(v)"))) << e.sql().toStdString();
        }
    }
}

// Two readers of one text at once each read their own rows to the end, and
// a connection closed under a half-read result closes its file whole (the
// engine's statements are all let go first).
TEST_F(StatementCache, TwoReadersOfOneSelectReadTheirOwnRowsAndClosingLetsGoOfBoth)
{
    if (con->backend() == Backend::PostgreSQL)
        GTEST_SKIP() << "a PostgreSQL connection reads one result at a time";
    QStringList ids;
    {
        Transaction tx(*con);
        for (int i = 0; i < 3000; ++i)
            con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES (:id, 'many')"),
                         {{QStringLiteral("id"), QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'))}});
        tx.commit();
    }
    const QString sql = QStringLiteral("SELECT ID FROM TCust WHERE Name = :n ORDER BY ID");
    const auto walk = [&](Query &q) {
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << q[QStringLiteral("ID")].asString();
        return seen;
    };
    Query outer(con, sql), inner(con, sql);
    outer.setParam(QStringLiteral("n"), QStringLiteral("many"));
    inner.setParam(QStringLiteral("n"), QStringLiteral("Customer 7"));
    outer.open();
    ASSERT_EQ(outer[QStringLiteral("ID")].asString(), QStringLiteral("M0000"));
    inner.open();
    EXPECT_EQ(walk(inner), QStringList{QStringLiteral("7")});
    const QStringList all = walk(outer);
    ASSERT_EQ(all.size(), 3000);
    EXPECT_EQ(all.last(), QStringLiteral("M2999"));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    Query half(con, sql);
    half.setParam(QStringLiteral("n"), QStringLiteral("many"));
    half.open();
    ASSERT_FALSE(half.eof());
    const QString wal = ds.path() + QStringLiteral("-wal");
    ASSERT_TRUE(QFileInfo::exists(wal));
    con->close();
    // The last connection to close takes the write-ahead log with it; one
    // left open by a statement of its own would keep it.
    EXPECT_FALSE(QFileInfo::exists(wal));
}

TEST_F(StatementCache, AKeptStatementBindsValuesBuiltAlikeByPlaceWithoutSearchingTheirNames)
{
    // 200 rows written by one kept statement of six places; each row's values
    // built afresh, their names shared literals, texts made anew, or given in
    // another order with one missing (NULL, as in a fresh statement) and one
    // no place names (left out). Only a changed layout searches a name.
    const QString insert = QStringLiteral("INSERT INTO TCust (ID, Name, Notes, Balance, Active, Opened) "
                                          "VALUES (:id, :name, :notes, :bal, :act, :opened)");
    const QDate day(2026, 3, 14);
    const auto made = [](const char *text) { return QString::fromLatin1(text); };
    const struct {
        const char *name;
        std::function<Params(int)> values;
        quint64 searchesAtMost;
        bool notesNull;
    } cases[] = {
        {"names from literals",
         [&](int i) {
             return Params{{QStringLiteral("id"), QStringLiteral("L%1").arg(i)},   {QStringLiteral("name"), QStringLiteral("Row %1").arg(i)},
                           {QStringLiteral("notes"), QStringLiteral("n%1").arg(i)}, {QStringLiteral("bal"), QVariant::fromValue(Money::fromDouble(i * 0.5))},
                           {QStringLiteral("act"), i % 2 == 0},                    {QStringLiteral("opened"), day.addDays(i % 3)}};
         },
         6, false},
        {"names made anew for every row",
         [&](int i) {
             Params p;
             p.insert(made("opened"), day.addDays(i % 3));
             p.insert(made("act"), i % 2 == 0);
             p.insert(made("bal"), QVariant::fromValue(Money::fromDouble(i * 0.5)));
             p.insert(made("notes"), QStringLiteral("n%1").arg(i));
             p.insert(made("name"), QStringLiteral("Row %1").arg(i));
             p.insert(made("id"), QStringLiteral("M%1").arg(i));
             return p;
         },
         6, false},
        {"one missing and one no place names",
         [&](int i) {
             return Params{{QStringLiteral("zz extra"), 1},
                           {QStringLiteral("opened"), day.addDays(i % 3)},
                           {QStringLiteral("act"), i % 2 == 0},
                           {QStringLiteral("bal"), QVariant::fromValue(Money::fromDouble(i * 0.5))},
                           {QStringLiteral("name"), QStringLiteral("Row %1").arg(i)},
                           {QStringLiteral("id"), QStringLiteral("X%1").arg(i)}};
         },
         6 + 200, true},
    };
    for (const auto &c : cases) {
        const quint64 before = Params::lookups();
        {
            Transaction tx(*con);
            for (int i = 0; i < 200; ++i)
                con->execute(insert, c.values(i));
            tx.commit();
        }
        EXPECT_LE(Params::lookups() - before, c.searchesAtMost) << c.name;
        const QString prefix = c.values(0).value(QStringLiteral("id")).toString().left(1);
        for (int i : {0, 1, 2, 137, 199}) {
            const QVariantList row = con->row(QStringLiteral("SELECT Name, Notes, Balance, Active, Opened FROM TCust WHERE ID = :id"),
                                              {{QStringLiteral("id"), prefix + QString::number(i)}});
            ASSERT_EQ(row.size(), 5) << c.name << " " << i;
            EXPECT_EQ(row[0].toString(), QStringLiteral("Row %1").arg(i)) << c.name;
            EXPECT_EQ(row[1].isNull(), c.notesNull) << c.name;
            if (!c.notesNull) {
                EXPECT_EQ(row[1].toString(), QStringLiteral("n%1").arg(i)) << c.name;
            }
            EXPECT_DOUBLE_EQ(row[2].toDouble(), i * 0.5) << c.name;
            EXPECT_EQ(row[3].toBool(), i % 2 == 0) << c.name;
            EXPECT_EQ(QDate::fromString(row[4].toString().left(10), Qt::ISODate), day.addDays(i % 3)) << c.name;
        }
    }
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
    // The key asked again, or given as another type, is the same row.
    EXPECT_EQ(counted([&] {
                  EXPECT_EQ(names.value(*names.find({QStringLiteral("1")}), QStringLiteral("Name")).toString(),
                            QStringLiteral("Customer 1"));
                  EXPECT_EQ(names.value(*names.find({1}), QStringLiteral("Name")).toString(), QStringLiteral("Customer 1"));
                  EXPECT_EQ(names.value(*names.find({QStringLiteral("1")}), QStringLiteral("Name")).toString(),
                            QStringLiteral("Customer 1"));
              }),
              0u);
    EXPECT_EQ(names.find({QStringLiteral("none")}), nullptr);
    ASSERT_TRUE(names.find({QStringLiteral("1")})); // asked last, then written below
    EXPECT_THROW(names.value({}, QStringLiteral("Notes")), DbError);
    // A write of another table keeps what was read; a write of the table,
    // or a new pass, reads again.
    con->execute(QStringLiteral("INSERT INTO TDoc (Number, Type, CustID, Total) VALUES ('9', 'I', '1', 5)"));
    EXPECT_EQ(counted([&] { names.find({QStringLiteral("1")}); }), 0u);
    // So does a write of a column not read.
    con->execute(QStringLiteral("UPDATE TCust SET Notes = 'n' WHERE ID = '1'"));
    EXPECT_EQ(counted([&] { names.find({QStringLiteral("1")}); }), 0u);
    con->execute(QStringLiteral("UPDATE TCust SET Name = :n WHERE ID = '1'"), {{QStringLiteral("n"), QStringLiteral("Renamed")}});
    EXPECT_EQ(names.value(*names.find({QStringLiteral("1")}), QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
    names.forget();
    EXPECT_EQ(counted([&] { names.find({QStringLiteral("1")}); }), 1u);
}

// A set of keys read at once: the rows of every key a statement selects in
// one read, each then found without another; a key outside the set is read
// alone, and a write of a column read makes the set stale as a find would.
TEST_F(StatementCache, ALookUpReadsASetOfKeysInOneStatement)
{
    KeyLookup names(con, QStringLiteral("TCust"), {QStringLiteral("ID")}, {QStringLiteral("Name")});
    EXPECT_EQ(counted([&] {
                  names.readAll(QStringLiteral("SELECT ID FROM TCust WHERE ID IN (:a, :b, :c)"),
                                {{QStringLiteral("a"), QStringLiteral("3")}, {QStringLiteral("b"), QStringLiteral("4")},
                                 {QStringLiteral("c"), QStringLiteral("5")}});
              }),
              1u);
    EXPECT_EQ(counted([&] {
                  for (int i = 3; i <= 5; ++i)
                      EXPECT_EQ(names.value(*names.find({QString::number(i)}), QStringLiteral("Name")).toString(),
                                QStringLiteral("Customer %1").arg(i));
              }),
              0u);
    EXPECT_EQ(counted([&] { EXPECT_EQ(names.value(*names.find({QStringLiteral("6")}), QStringLiteral("Name")).toString(),
                                      QStringLiteral("Customer 6")); }),
              1u);
    con->execute(QStringLiteral("UPDATE TCust SET Name = 'Renamed' WHERE ID = '4'"));
    EXPECT_EQ(names.value(*names.find({QStringLiteral("4")}), QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
    KeyLookup byTwo(con, QStringLiteral("TDoc"), {QStringLiteral("Number"), QStringLiteral("Type")}, {QStringLiteral("Total")});
    EXPECT_THROW(byTwo.readAll(QStringLiteral("SELECT Number FROM TDoc"), {}), DbError);
}

// A set read by a key a unique index holds asks for no order of its rows
// (each key has one); by a key rows share, each key keeps its first row in
// the order the rows were written, as a find of it alone gives.
TEST_F(StatementCache, ASetOfKeysIsReadInWritingOrderOnlyWhereAKeyMayRepeat)
{
    // Two documents of customer 7, the later written first in number order.
    for (const auto &[number, total] : {std::pair{"200", 20.0}, {"100", 10.0}, {"300", 30.0}})
        con->execute(QStringLiteral("INSERT INTO TDoc (Number, Type, CustID, Total) VALUES (:n, 'I', :c, :t)"),
                     {{QStringLiteral("n"), QLatin1String(number)},
                      {QStringLiteral("c"), QLatin1String(number == std::string_view("300") ? "8" : "7")},
                      {QStringLiteral("t"), total}});
    const QString keys = QStringLiteral("SELECT ID FROM TCust WHERE ID IN ('7', '8', '9')");
    struct Case {
        const char *what;
        const char *table, *key, *column;
        bool ordered;
        std::vector<std::pair<const char *, QVariant>> found; // key, first row's column
    };
    const Case cases[] = {
        {"unique key", "TCust", "ID", "Name", false,
         {{"7", QStringLiteral("Customer 7")}, {"8", QStringLiteral("Customer 8")}, {"9", QStringLiteral("Customer 9")}}},
        {"shared key", "TDoc", "CustID", "Number", true,
         {{"7", QStringLiteral("200")}, {"8", QStringLiteral("300")}, {"9", QVariant()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KeyLookup set(con, QLatin1String(c.table), {QLatin1String(c.key)}, {QLatin1String(c.column)});
        KeyLookup alone(con, QLatin1String(c.table), {QLatin1String(c.key)}, {QLatin1String(c.column)});
        {
            zarn::test::WatchedStatements read(QRegularExpression(QStringLiteral(".")), {con.get()});
            set.readAll(keys, {});
            ASSERT_EQ(read.count(), 1);
            EXPECT_EQ(read.texts().begin()->contains(QLatin1String("ORDER BY")), c.ordered) << read.texts().begin()->toStdString();
        }
        for (const auto &[key, first] : c.found) {
            const quint64 before = con->statementCount();
            const QVariantList *row = set.find({QLatin1String(key)});
            EXPECT_EQ(con->statementCount() - before, first.isValid() ? 0u : 1u) << key;
            const QVariantList *single = alone.find({QLatin1String(key)});
            ASSERT_EQ(row != nullptr, first.isValid()) << key;
            ASSERT_EQ(single != nullptr, first.isValid()) << key;
            if (row) {
                EXPECT_EQ(row->value(0).toString().trimmed(), first.toString()) << key;
                EXPECT_EQ(*row, *single) << key;
            }
        }
    }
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
              1u); // the rows: fewer than a window asked, so nothing follows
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

// A window that ends the result (fewer rows than asked) tells the walk its
// end without a statement past it, until something is written on the
// connection: then moving on looks again and finds what was added.
TEST_F(StatementCache, AWindowThatEndsTheResultNeedsNoLookPastItsEnd)
{
    for (const char *kind : {"table", "query"}) {
        std::unique_ptr<DataSet> d;
        if (kind == std::string("table")) {
            auto t = std::make_unique<Table>(con, QStringLiteral("TCust"));
            t->setIndexName(QStringLiteral("PK_ID"));
            d = std::move(t);
        } else {
            d = std::make_unique<Query>(con, QStringLiteral("SELECT ID, Name FROM TCust ORDER BY ID"));
        }
        int rows = 0;
        EXPECT_EQ(counted([&] {
                      for (d->open(); !d->eof(); d->next())
                          ++rows;
                  }),
                  1u)
            << kind;
        EXPECT_EQ(rows, 40) << kind;
        EXPECT_EQ(counted([&] { d->next(); }), 0u) << kind;
        EXPECT_TRUE(d->eof()) << kind;
        EXPECT_EQ((*d)[QStringLiteral("ID")].asString(), QStringLiteral("9")) << kind;
        const QString added = kind == std::string("table") ? QStringLiteral("99") : QStringLiteral("98");
        con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES (:id, 'Added')"), {{QStringLiteral("id"), added}});
        d->next();
        if (kind == std::string("table")) {
            // A table reads on by key: the added row follows.
            EXPECT_FALSE(d->eof());
            EXPECT_EQ((*d)[QStringLiteral("ID")].asString(), added);
        } else {
            // A query's result was read whole; the added row shows when it opens again.
            d->close();
            d->open();
            d->last();
            EXPECT_EQ((*d)[QStringLiteral("ID")].asString(), added);
        }
        con->execute(QStringLiteral("DELETE FROM TCust WHERE ID = :id"), {{QStringLiteral("id"), added}});
    }
}

// A document's lines in a live query ordered by quantity, as the order
// engine keeps its lines: written through the query, read back through it.
class KeptRows : public StatementCache {
protected:
    void linesOf(int count)
    {
        Transaction tx(*con);
        for (int i = 1; i <= count; ++i)
            con->execute(QStringLiteral("INSERT INTO TLine (Number, Type, Item, Price, Qty) VALUES ('D1', 'I', :i, :p, :q)"),
                         {{QStringLiteral("i"), QStringLiteral("L%1").arg(i)},
                          {QStringLiteral("p"), QVariant::fromValue(Money(i))},
                          {QStringLiteral("q"), i * 10}});
        tx.commit();
    }
    std::unique_ptr<Query> linesQuery()
    {
        auto q = std::make_unique<Query>(
            con, QStringLiteral("SELECT Number, Type, Item, Price, Qty FROM TLine WHERE Number = :N AND Type = 'I' ORDER BY Qty DESC, Price"));
        q->setRequestLive(true);
        q->setParam(QStringLiteral("N"), QStringLiteral("D1"));
        q->open();
        return q;
    }
    // Item, quantity and price of every row, in the query's order.
    static QStringList rowsOf(DataSet &d)
    {
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(d[QStringLiteral("Item")].asString().trimmed())
                       .arg(d[QStringLiteral("Qty")].asFloat())
                       .arg(d[QStringLiteral("Price")].asMoney().toString(2));
        return out;
    }
    QStringList freshRows() { return rowsOf(*linesQuery()); }
    quint64 rowsReadBy(const std::function<void()> &work)
    {
        const quint64 before = con->rowsRead();
        work();
        return con->rowsRead() - before;
    }
};

// A new row of the document the query shows.
void newLineOf(DataSet &q, double price = 0.5)
{
    q[QStringLiteral("Number")].setAsString(QStringLiteral("D1"));
    q[QStringLiteral("Type")].setAsString(QStringLiteral("I"));
    q[QStringLiteral("Price")].setAsMoney(Money::fromDouble(price));
}

struct OwnWriteCase {
    const char *name;
    std::function<void(Query &)> write;
};

const OwnWriteCase ownWrites[] = {
    {"append at the end", [](Query &q) {
         q.append();
         newLineOf(q);
         q[QStringLiteral("Item")].setAsString(QStringLiteral("LAST"));
         q[QStringLiteral("Qty")].setAsFloat(1);
         q.post();
     }},
    {"insert in the middle", [](Query &q) {
         q.insert();
         newLineOf(q);
         q[QStringLiteral("Item")].setAsString(QStringLiteral("MID"));
         q[QStringLiteral("Qty")].setAsFloat(25);
         q.post();
     }},
    {"insert beside a row of the same quantity", [](Query &q) {
         q.insert();
         newLineOf(q);
         q[QStringLiteral("Item")].setAsString(QStringLiteral("SAME"));
         q[QStringLiteral("Qty")].setAsFloat(30);
         q.post();
     }},
    {"edit in place", [](Query &q) {
         q.locate(QStringLiteral("Item"), {QStringLiteral("L2")});
         q.edit();
         q[QStringLiteral("Price")].setAsMoney(Money::fromDouble(7.77));
         q.post();
     }},
    {"edit that moves the row", [](Query &q) {
         q.locate(QStringLiteral("Item"), {QStringLiteral("L1")});
         q.edit();
         q[QStringLiteral("Qty")].setAsFloat(35);
         q.post();
     }},
    {"delete", [](Query &q) {
         q.locate(QStringLiteral("Item"), {QStringLiteral("L3")});
         q.deleteRecord();
     }},
};

// A live query whose table nobody else wrote keeps the rows it read across
// its own writes: each write reads the written row alone, whatever the
// result's size, and leaves the rows a fresh read would give, in its order.
TEST_F(KeptRows, ALiveQueryReadsOnlyTheRowItWrote)
{
    std::map<int, std::map<std::string, quint64>> statements;
    for (int count : {5, 60}) {
        con->execute(QStringLiteral("DELETE FROM TLine"));
        linesOf(count);
        auto q = linesQuery();
        q->last(); // every row read
        // A write to another table leaves the rows as they were.
        con->execute(QStringLiteral("UPDATE TCust SET Name = 'Other' WHERE ID = '1'"));
        for (const OwnWriteCase &c : ownWrites) {
            const quint64 before = con->statementCount();
            const quint64 rows = rowsReadBy([&] { c.write(*q); });
            statements[count][c.name] = con->statementCount() - before;
            EXPECT_LE(rows, 1u) << c.name << " in " << count;
            EXPECT_EQ(rowsOf(*q), freshRows()) << c.name << " in " << count;
        }
    }
    for (const OwnWriteCase &c : ownWrites)
        EXPECT_EQ(statements[60][c.name], statements[5][c.name]) << c.name;
}

// What another dataset of the same connection, a rolled-back unit of work,
// or another connection wrote to the table is read: at the next own write
// for this connection's writes, at the next open for another connection's.
TEST_F(KeptRows, WritesByOthersAreReadAfresh)
{
    linesOf(8);
    auto q = linesQuery();
    q->last();
    const auto appendOwn = [&](const QString &item, double price) {
        q->append();
        newLineOf(*q, price);
        (*q)[QStringLiteral("Item")].setAsString(item);
        (*q)[QStringLiteral("Qty")].setAsFloat(2);
        q->post();
    };
    // Another dataset of this connection.
    Table lines(con, QStringLiteral("TLine"));
    lines.setIndexName(QStringLiteral("PK_LINE"));
    lines.open();
    lines.append();
    lines[QStringLiteral("Number")].setAsString(QStringLiteral("D1"));
    lines[QStringLiteral("Type")].setAsString(QStringLiteral("I"));
    lines[QStringLiteral("Item")].setAsString(QStringLiteral("TABLE"));
    lines[QStringLiteral("Qty")].setAsFloat(55);
    lines[QStringLiteral("Price")].setAsMoney(Money(1));
    lines.post();
    appendOwn(QStringLiteral("OWN1"), 0.1);
    EXPECT_TRUE(rowsOf(*q).contains(QStringLiteral("TABLE 55 1.00")));
    EXPECT_EQ(rowsOf(*q), freshRows());

    // A unit of work rolled back after the query's own write.
    {
        Transaction tx(*con);
        appendOwn(QStringLiteral("GONE"), 0.2);
        EXPECT_TRUE(rowsOf(*q).contains(QStringLiteral("GONE 2 0.20")));
    }
    appendOwn(QStringLiteral("OWN2"), 0.3);
    EXPECT_FALSE(rowsOf(*q).join(QLatin1Char(',')).contains(QStringLiteral("GONE")));
    EXPECT_EQ(rowsOf(*q), freshRows());

    // Another connection: its row is there once the query reads afresh.
    ConnectionPtr other = ds.connect();
    other->execute(QStringLiteral("INSERT INTO TLine (Number, Type, Item, Price, Qty) VALUES ('D1', 'I', 'OTHER', 1, 65)"));
    appendOwn(QStringLiteral("OWN3"), 0.4);
    q->refresh();
    EXPECT_TRUE(rowsOf(*q).contains(QStringLiteral("OTHER 65 1.00")));
    EXPECT_TRUE(rowsOf(*q).contains(QStringLiteral("OWN3 2 0.40")));
    EXPECT_EQ(rowsOf(*q), freshRows());
}

// Every field of every row, in the dataset's order.
QStringList wholeRowsOf(DataSet &d)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next()) {
        QStringList values;
        for (const auto &f : d.fields())
            values << (f->isNull() ? QStringLiteral("<null>") : f->asString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// A live query of its one table's own columns, whose condition reads the row
// alone, takes a new row as the insert answers it (the insert judging the
// condition as the select would): one statement, and the rows a fresh read
// gives. Where a column is filled after the insert or the condition reads
// other rows, the row is read again.
TEST_F(KeptRows, AnInsertAnswersTheRowItWroteWhereTheSelectWouldShowItAlike)
{
    const bool pg = con->backend() == Backend::PostgreSQL;
    if (pg) {
        // A trigger that changes the row as it goes in: the answer shows it.
        con->execDirect(QStringLiteral("CREATE FUNCTION tdoc_round() RETURNS trigger AS $$ BEGIN "
                                       "NEW.qty := round(NEW.qty); RETURN NEW; END $$ LANGUAGE plpgsql"),
                        QStringLiteral("test"));
        con->execDirect(QStringLiteral("CREATE TRIGGER tdoc_round BEFORE INSERT ON tdoc FOR EACH ROW EXECUTE FUNCTION tdoc_round()"),
                        QStringLiteral("test"));
    }
    con->execute(QStringLiteral("INSERT INTO TDoc (Number, Type, CustID, Total, Qty) VALUES ('A1', 'I', '1', 5, 1)"));
    con->execute(QStringLiteral("UPDATE TCust SET Active = :A WHERE ID = '2'"), {{QStringLiteral("A"), true}});
    const struct {
        const char *what;
        const char *select;
        const char *table;
        const char *custId;
        quint64 statements; // the insert, and the row read again or not
        bool shown;
    } cases[] = {
        {"its own columns, the row shown", "SELECT * FROM TDoc WHERE CustID = :C ORDER BY Total", "TDoc", "1", 1, true},
        {"listed columns, the row shown", "SELECT Number, Type, CustID, Total, Qty FROM TDoc WHERE CustID = :C AND Type = 'I' ORDER BY Total",
         "TDoc", "1", 1, true},
        {"a row the condition leaves out", "SELECT * FROM TDoc WHERE CustID = :C ORDER BY Total", "TDoc", "9", 1, false},
        {"a condition reading another table", "SELECT * FROM TDoc WHERE CustID IN (SELECT ID FROM TCust WHERE Active IS TRUE) ORDER BY Total",
         "TDoc", "2", 2, true},
        {"a column the database fills", "SELECT * FROM TLine WHERE Type = 'I' ORDER BY Qty", "TLine", "1", pg ? 1u : 2u, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto open = [&] {
            auto q = std::make_unique<Query>(con, QString::fromLatin1(c.select));
            q->setRequestLive(true);
            if (QByteArray(c.select).contains(":C"))
                q->setParam(QStringLiteral("C"), QStringLiteral("1"));
            q->open();
            q->last(); // every row read
            return q;
        };
        auto q = open();
        const QString number = QStringLiteral("N%1").arg(++n);
        q->append();
        (*q)[QStringLiteral("Number")].setAsString(number);
        (*q)[QStringLiteral("Type")].setAsString(QStringLiteral("I"));
        if (QByteArray(c.table) == "TDoc") {
            (*q)[QStringLiteral("CustID")].setAsString(QString::fromLatin1(c.custId));
            (*q)[QStringLiteral("Total")].setAsMoney(Money::fromDouble(10.5 + n)); // its own place in the order
            (*q)[QStringLiteral("Qty")].setAsFloat(2.4);
        } else {
            (*q)[QStringLiteral("Item")].setAsString(QStringLiteral("X%1").arg(n));
            (*q)[QStringLiteral("Qty")].setAsFloat(3);
        }
        EXPECT_EQ(counted([&] { q->post(); }), c.statements);
        const QStringList shown = wholeRowsOf(*q);
        EXPECT_EQ(shown, wholeRowsOf(*open()));
        EXPECT_EQ(shown.join(QLatin1Char(',')).contains(number), c.shown) << shown.join(QLatin1Char(',')).toStdString();
        if (!c.shown)
            continue;
        ASSERT_TRUE(q->locate(QStringLiteral("Number"), {number}));
        if (QByteArray(c.table) == "TDoc")
            EXPECT_DOUBLE_EQ((*q)[QStringLiteral("Qty")].asFloat(), pg ? 2.0 : 2.4); // as the trigger left it
        else
            EXPECT_FALSE((*q)[QStringLiteral("LineID")].isNull()); // the number the database gave it
    }
}

// Which tables a statement marks as written.
TEST_F(StatementCache, AStatementMarksTheTablesItWrites)
{
    const QSet<QString> line{QStringLiteral("TLINE")}, cust{QStringLiteral("TCUST")};
    const struct {
        const char *sql;
        bool marksLine, marksCust;
    } cases[] = {
        {"SELECT COUNT(*) FROM TLine", false, false},
        {"INSERT INTO TLine (Number, Item) VALUES ('X', 'Y')", true, false},
        {"UPDATE TLine SET Qty = 2 WHERE Number = 'X'", true, false},
        {"DELETE FROM TLine WHERE Number = 'X'", true, false},
        {"UPDATE TLine SET Qty = 3 WHERE Number = 'none'", false, false}, // changed no row
        {"UPDATE TCust SET Name = 'n' WHERE ID = '1'", false, true},
        {"CREATE TABLE TMarks (A INTEGER)", true, true},
        {"DROP TABLE TMarks", true, true},
    };
    for (const auto &c : cases) {
        const quint64 step = con->changeStep();
        con->execute(QLatin1String(c.sql));
        EXPECT_EQ(con->changedSince(step, line), c.marksLine) << c.sql;
        EXPECT_EQ(con->changedSince(step, cust), c.marksCust) << c.sql;
    }
}

// A table of a few columns reads those, with its index's, and writes nothing.
TEST_F(StatementCache, ATableOfAFieldSubsetReadsOnlyThoseColumns)
{
    Table t(con, QStringLiteral("TCust"));
    t.setIndexName(QStringLiteral("PK_ID"));
    t.setFieldSubset({QStringLiteral("Balance")});
    t.open();
    EXPECT_EQ(t.fields().size(), 2u);
    EXPECT_NE(t.findField(QStringLiteral("ID")), nullptr);
    EXPECT_EQ(t.findField(QStringLiteral("Name")), nullptr);
    ASSERT_TRUE(t.findKey({QStringLiteral("8")}));
    EXPECT_EQ(t[QStringLiteral("Balance")].asMoney(), Money(10));
    EXPECT_THROW(t.edit(), DbError);
    Table wrong(con, QStringLiteral("TCust"));
    wrong.setFieldSubset({QStringLiteral("NoSuchColumn")});
    EXPECT_THROW(wrong.open(), DbError);
}

// An UPDATE marks the columns it sets; any other write of a table may have
// changed every column of it.
// A statement of several parts (WITH ...) marks what each of its parts
// writes: the tables, and the columns where every part is an UPDATE that
// names them; one that only reads marks nothing.
TEST_F(StatementCache, AStatementOfSeveralPartsMarksWhatEachPartWrites)
{
    const bool pg = con->backend() == Backend::PostgreSQL;
    const struct {
        const char *sql;
        bool pgOnly;
        bool lineQty, lineItem, custNotes, custName;
    } cases[] = {
        {"WITH z AS (SELECT '1' AS i) SELECT COUNT(*) FROM TCust WHERE ID IN (SELECT i FROM z)", false, false, false, false, false},
        {"WITH z AS (SELECT 'X' AS n) UPDATE TLine SET Qty = 4 WHERE Number IN (SELECT n FROM z)", false, true, false, false, false},
        {"WITH a AS (UPDATE TLine SET Qty = 5 WHERE Number = 'X' RETURNING Number), b AS (UPDATE TCust SET Notes = 'w' "
         "FROM a WHERE ID = '1' RETURNING ID) SELECT COUNT(*) FROM b",
         true, true, false, true, false},
        {"WITH a AS (DELETE FROM TLine WHERE Number = 'none' RETURNING Number) SELECT COUNT(*) FROM a", true, true, true, false, false},
    };
    for (const auto &c : cases) {
        if (c.pgOnly && !pg)
            continue;
        const quint64 step = con->changeStep();
        con->execute(QLatin1String(c.sql));
        EXPECT_EQ(con->changedSince(step, QStringLiteral("TLINE"), {QStringLiteral("QTY")}), c.lineQty) << c.sql;
        EXPECT_EQ(con->changedSince(step, QStringLiteral("TLINE"), {QStringLiteral("ITEM")}), c.lineItem) << c.sql;
        EXPECT_EQ(con->changedSince(step, QStringLiteral("TCUST"), {QStringLiteral("NOTES")}), c.custNotes) << c.sql;
        EXPECT_EQ(con->changedSince(step, QStringLiteral("TCUST"), {QStringLiteral("NAME")}), c.custName) << c.sql;
        EXPECT_FALSE(con->changedSince(step, QStringLiteral("TDOC"), {QStringLiteral("NUMBER")})) << c.sql;
    }
}

TEST_F(StatementCache, AnUpdateMarksOnlyTheColumnsItSets)
{
    const struct {
        const char *sql;
        bool name, notes;
    } cases[] = {
        {"UPDATE TCust SET Notes = 'a, b WHERE x' WHERE ID = '1'", false, true},
        {"UPDATE TCust SET Balance = COALESCE(Balance, 0) + 1, Notes = 'x' WHERE ID = '1'", false, true},
        {"UPDATE TCust SET Name = (SELECT MAX(Name) FROM TCust WHERE ID = '2') WHERE ID = '1'", true, false},
        {"UPDATE TCust SET Notes = 'x' WHERE ID = 'none'", false, false},
        {"INSERT INTO TCust (ID, Notes) VALUES ('77', 'n')", true, true},
        {"DELETE FROM TCust WHERE ID = '3'", true, true},
    };
    for (const auto &c : cases) {
        const quint64 step = con->changeStep();
        con->execute(QLatin1String(c.sql));
        EXPECT_EQ(con->changedSince(step, QStringLiteral("TCUST"), {QStringLiteral("ID"), QStringLiteral("NAME")}), c.name) << c.sql;
        EXPECT_EQ(con->changedSince(step, QStringLiteral("TCUST"), {QStringLiteral("NOTES")}), c.notes) << c.sql;
        EXPECT_FALSE(con->changedSince(step, QStringLiteral("TDOC"), {QStringLiteral("NUMBER")})) << c.sql;
    }
}

// On a history where one kind of document is rare, a document's lines found
// by its number and kind, asked over and over, are planned once and then run
// on that plan; a key whose fields the server took for unrelated made it plan
// every run. An old dataset is given what tells it so by its upgrade.
TEST_F(StatementCache, ADocumentsLinesAskedOverAndOverKeepOnePlan)
{
    if (con->backend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite plans a statement when it is prepared";
    auto &registry = SchemaRegistry::instance();
    registry.createTable(*con, *registry.find(QStringLiteral("TPart")));
    const auto run = [&](const QString &sql) { con->execDirect(sql, sql); };
    const auto statsOf = [&] {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_statistic_ext S INNER JOIN pg_class C ON C.oid = S.stxrelid "
                                          "WHERE C.relname = 'tpart'")).toInt();
    };
    EXPECT_EQ(statsOf(), 1);
    run(QStringLiteral("DROP STATISTICS tpart_pk_number_type_seq_dep"));
    const QStringList changes = registry.upgrade(*con);
    EXPECT_TRUE(changes.contains(QStringLiteral("statistics TPart_PK_NUMBER_TYPE_SEQ_dep created"))) << changes.join(u',').toStdString();
    EXPECT_EQ(statsOf(), 1);
    EXPECT_TRUE(registry.upgrade(*con).isEmpty());
    // A key's index gone while its statistics stay is made again alone.
    run(QStringLiteral("DROP INDEX tpart_pk_number_type_seq"));
    EXPECT_EQ(registry.upgrade(*con), QStringList{QStringLiteral("index TPart_PK_NUMBER_TYPE_SEQ created")});
    EXPECT_EQ(statsOf(), 1);

    // 4,000 documents of ten lines, one in a hundred an order.
    run(QStringLiteral("INSERT INTO titem (titem, type) SELECT g::text, g % 3 FROM generate_series(1, 4000) g"));
    run(QStringLiteral("INSERT INTO tpart (number, type, seq, titem) SELECT lpad((g / 10)::text, 8), "
                       "CASE WHEN g / 10 % 100 = 0 THEN 'O' ELSE 'I' END, g % 10, (g % 4000 + 1)::text "
                       "FROM generate_series(0, 39999) g"));
    run(QStringLiteral("ANALYZE tpart"));
    run(QStringLiteral("ANALYZE titem"));
    const QString lines = con->translate(QStringLiteral("SELECT p.*, i.Type AS ItemType FROM TPart p LEFT JOIN TItem i ON i.TItem = p.TItem "
                                                        "WHERE p.Number = :n AND p.Type = :t ORDER BY p.Seq"));
    for (int i = 0; i < 12; ++i) {
        QSqlQuery q = con->prepareCached(lines, {{QStringLiteral("n"), QStringLiteral("     100")}, {QStringLiteral("t"), QStringLiteral("O")}});
        con->execNative(q, lines);
        int rows = 0;
        while (q.next())
            ++rows;
        ASSERT_EQ(rows, 10);
        q.finish();
    }
    const QVariantList plans = con->row(QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                                                       "WHERE LOWER(statement) LIKE '%tpart%' AND LOWER(statement) LIKE '%left join%' "
                                                       "AND statement NOT LIKE '%pg_prepared_statements%'"));
    ASSERT_EQ(plans.size(), 2);
    EXPECT_GE(plans[0].toInt(), 6) << "custom plans: " << plans[1].toInt();
}

// A find of the items whose trimmed number starts with the typed text reads
// the range of them from the index PostgreSQL keeps on what it compares; an
// old dataset is given the index by its upgrade. SQLite keeps none.
TEST_F(StatementCache, AFindOfWhatANumberStartsWithReadsItsRangeOfTheFindIndex)
{
    const bool pg = con->backend() == Backend::PostgreSQL;
    const auto run = [&](const QString &sql) { con->execDirect(sql, sql); };
    const auto indexed = [&] {
        return con->scalar(pg ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'titem_find_titem'")
                              : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'titem_find%'")).toInt();
    };
    auto &registry = SchemaRegistry::instance();
    EXPECT_EQ(indexed(), pg ? 1 : 0);
    if (pg) {
        run(QStringLiteral("DROP INDEX titem_find_titem"));
        const QStringList changes = registry.upgrade(*con);
        EXPECT_TRUE(changes.contains(QStringLiteral("index TItem_FIND_TITEM created"))) << changes.join(u',').toStdString();
        EXPECT_EQ(indexed(), 1);
        EXPECT_TRUE(registry.upgrade(*con).isEmpty());
    }

    // 20,000 items, stored right-justified as keys are.
    Transaction tx(*con);
    for (int i = 0; i < 20000; ++i)
        con->execute(QStringLiteral("INSERT INTO TItem (TItem, Type) VALUES (:i, 1)"),
                     {{QStringLiteral("i"), QStringLiteral("k%1").arg(i, 6, 10, QLatin1Char('0')).rightJustified(10)}});
    tx.commit();
    run(pg ? QStringLiteral("ANALYZE titem") : QStringLiteral("ANALYZE"));
    const QString find = QStringLiteral("SELECT TItem FROM TItem WHERE UPPER(TRIM(TItem)) LIKE :f ORDER BY TItem");
    const Params starting{{QStringLiteral("f"), likeEscape(QStringLiteral("K00012")) + QLatin1Char('%')}};
    QStringList found;
    for (int i = 0; i < 8; ++i) { // past the server's first plans of a kept statement
        QSqlQuery q = con->prepareCached(con->translate(find), starting);
        con->execNative(q, find);
        found.clear();
        while (q.next())
            found << q.value(0).toString().trimmed();
        q.finish();
    }
    EXPECT_EQ(found, (QStringList{"k000120", "k000121", "k000122", "k000123", "k000124", "k000125", "k000126", "k000127",
                                  "k000128", "k000129"}));
    if (!pg)
        return;
    QStringList plan;
    QSqlQuery q = con->execDirect(QStringLiteral("EXPLAIN ") + con->translate(QString(find).replace(QStringLiteral(":f"), QStringLiteral("'K00012%'"))),
                                  find);
    while (q.next())
        plan << q.value(0).toString();
    EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("titem_find_titem"))) << plan.join(u'\n').toStdString();
}

} // namespace
