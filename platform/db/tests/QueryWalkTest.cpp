// A query walked to its end while other statements run on its connection, as
// the rules of each row do: every row once and in order, for a fixed number
// of statements whatever the number of rows, rows written by another user
// meanwhile neither repeat nor hide the rows read, and a query read forward
// only holds no more of them than a window.

#include "TestTables.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <QSqlRecord>
#include <algorithm>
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

TEST_F(QueryWalk, AQueryReadForwardOnlyGivesEveryRowOnceHoldingAWindowAtMostAndRefusesToGoBack)
{
    const int rows = 5000;
    addCustomers(1, rows);
    QStringList expected;
    for (int i = 1; i <= rows; ++i)
        expected << walkId(i);
    const QString sql = QStringLiteral("SELECT ID, Name FROM TCust ORDER BY ID");
    Query q(con, sql);
    q.setForwardOnly(true);
    q.open();
    qint64 held = 0;
    int n = 0;
    // A write of another table now and then, which lets go of SQLite's open
    // statement: the walk reads on past the rows it has let go.
    QStringList seen = walkIds(q, [&] {
        held = std::max(held, q.heldRows());
        if (++n % 700 == 0)
            con->execute(QStringLiteral("UPDATE TDoc SET Qty = 1 WHERE Number = 'NONE'"));
    });
    EXPECT_EQ(seen, expected);
    EXPECT_GT(held, 0);
    EXPECT_LE(held, 2048) << "a window of rows at most, never the whole result";
    // Back to the first row reads the result again; anything else behind is refused.
    EXPECT_EQ(walkIds(q), expected);
    q.first();
    for (int i = 0; i < 3000; ++i)
        q.next();
    // Back within the rows the cursor holds, then refused at the first of them.
    QString at;
    bool refused = false;
    for (int i = 0; i < 3000 && !refused; ++i) {
        at = q.fieldByName(QStringLiteral("ID")).asString();
        try {
            q.prior();
        } catch (const DbError &) {
            refused = true;
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(at, walkId(1));
    EXPECT_THROW(q.last(), DbError);
    EXPECT_THROW(q.locate(QStringLiteral("ID"), {walkId(1)}), DbError);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asString(), at) << "a refusal leaves the cursor where it was";
    // Read as before, the same query holds every row it has read.
    Query whole(con, sql);
    whole.open();
    EXPECT_EQ(walkIds(whole), expected);
    EXPECT_EQ(whole.heldRows(), rows);
    // A live query edits its rows where they stand: it cannot let them go.
    Query live(con, QStringLiteral("SELECT * FROM TCust"));
    live.setRequestLive(true);
    live.setForwardOnly(true);
    EXPECT_THROW(live.open(), DbError);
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

TEST_F(QueryWalk, AResultOfNoOrderThatComesBackInAnotherOrderLosesNoRow)
{
    // Rows wide enough to fill many pages of the table.
    {
        Transaction tx(*con);
        for (int i = 1; i <= 300; ++i)
            con->execute(QStringLiteral("INSERT INTO TCust (ID, Name, Notes) VALUES (:id, :id, :m)"),
                         {{QStringLiteral("id"), walkId(i)}, {QStringLiteral("m"), QStringLiteral("n").repeated(600)}});
        tx.commit();
    }
    Query q(con, QStringLiteral("SELECT ID, Name FROM TCust"));
    q.open();
    ASSERT_FALSE(q.eof());
    // While the first rows are read, another user removes some of them and
    // changes rows not read yet; on the server the changed rows move into
    // the room the removed ones left, ahead of the rows read.
    ConnectionPtr other = ds.connect();
    other->execute(QStringLiteral("DELETE FROM TCust WHERE ID <= '00030'"));
    if (other->backend() == Backend::PostgreSQL)
        other->execute(QStringLiteral("VACUUM TCust"));
    other->execute(QStringLiteral("UPDATE TCust SET Name = 'Moved' WHERE ID >= '00250'"));
    QStringList seen = walkIds(q);
    const qsizetype read = seen.size();
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), read) << "a row was read twice";
    for (int i = 31; i <= 300; ++i)
        EXPECT_TRUE(seen.contains(walkId(i))) << walkId(i).toStdString() << " was lost";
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

namespace {

// Every value a walked result gives is the one the driver itself reads for
// that column, converted as the field's type converts a value: texts with
// and without trailing blanks, wide letters, money, flags, dates, numbers
// stored as texts and nulls of every type. Every row is taken off the
// engine's statement (SQLite) or the whole result the client holds.
// The rows of a statement as the driver reads them, each with its values.
std::vector<QSqlRecord> driverRowsOf(Connection &con, const QString &sql, const Params &params)
{
    QSqlQuery q = con.prepareNative(con.translate(sql), params);
    con.execNative(q, sql);
    std::vector<QSqlRecord> rows;
    while (q.next())
        rows.push_back(q.record());
    return rows;
}

// Every field of the dataset's current row holds the driver's value of its
// column, coerced for the field.
void expectDriverValues(const DataSet &ds, const QSqlRecord &driver, const std::string &where)
{
    for (const auto &f : ds.fields()) {
        const QVariant want = coerceToField(f->type(), 0, driver.value(f->name()));
        const QVariant have = f->value();
        EXPECT_EQ(have.isNull(), want.isNull()) << f->name().toStdString() << " of " << where;
        EXPECT_EQ(have, want) << f->name().toStdString() << " of " << where << ": " << have.toString().toStdString()
                              << " against " << want.toString().toStdString();
    }
}

TEST_F(QueryWalk, AWalkedResultGivesEveryValueAsTheDriverReadsItForItsField)
{
    const auto driverRows = [&](const QString &sql, const Params &params = {}) { return driverRowsOf(*con, sql, params); };
    const struct {
        const char *id;
        const char *name;   // SQL expression
        const char *notes;
        const char *balance;
        const char *active;
        const char *opened;
    } rows[] = {
        {"A1", "'Plain'", "'Some notes'", "12.34", "TRUE", "'2024-02-29'"},
        {"A2", "'Blank end  '", "''", "-0.01", "FALSE", "'1999-12-31'"},
        {"A3", "'Zoë Ærø – ĳ'", "'Line one\nLine two'", "1234567.89", "TRUE", "'2030-01-01'"},
        {"A4", "NULL", "NULL", "NULL", "NULL", "NULL"},
        {"A5", "''", "'x'", "0", "FALSE", "'2000-01-01'"},
        {"A6", "'  lead'", "'end  '", "-98765432.1234", "TRUE", "'0001-01-01'"},
    };
    for (const auto &r : rows)
        con->execute(QStringLiteral("INSERT INTO TCust (ID, Name, Notes, Balance, Active, Opened) VALUES ('%1', %2, %3, %4, %5, %6)")
                         .arg(QLatin1String(r.id), QString::fromUtf8(r.name), QString::fromUtf8(r.notes),
                              QLatin1String(r.balance), QLatin1String(r.active), QLatin1String(r.opened)));
    // More rows than a first page, so that the rest is read on as well.
    addCustomers(100, 299);
    const struct {
        const char *sql;
        bool live;
    } cases[] = {
        {"SELECT ID, Name, Notes, Balance, Active, Opened FROM TCust ORDER BY ID", false},
        {"SELECT * FROM TCust ORDER BY ID", true},
        {"SELECT c.ID, c.Balance AS Owed, c.Opened FROM TCust c WHERE c.ID > :from ORDER BY c.ID DESC", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        Query q(con, QString::fromUtf8(c.sql));
        q.setRequestLive(c.live);
        q.setParam(QStringLiteral("from"), QStringLiteral("0"));
        const quint64 nativeBefore = Query::rowsReadNatively();
        // The same statement read through the driver, every row first.
        const std::vector<QSqlRecord> driver =
            driverRows(QString::fromUtf8(c.sql), {{QStringLiteral("from"), QStringLiteral("0")}});
        q.open();
        int walked = 0;
        for (q.first(); !q.eof(); q.next(), ++walked) {
            ASSERT_LT(size_t(walked), driver.size());
            expectDriverValues(q, driver[size_t(walked)], "row " + std::to_string(walked));
        }
        EXPECT_EQ(size_t(walked), driver.size());
        EXPECT_EQ(walked, 206);
        // PostgreSQL reads the rest from the first page's last row, again.
        const quint64 again = con->backend() == Backend::PostgreSQL ? 1 : 0;
        EXPECT_EQ(Query::rowsReadNatively() - nativeBefore, quint64(walked) + again);
    }
    // Whole numbers, money and floating numbers of a table with a counter.
    for (int i = 1; i <= 70; ++i)
        con->execute(QStringLiteral("INSERT INTO TLine (Number, Type, Item, Price, Qty) VALUES ('N1', 'O', :i, :p, :q)"),
                     {{QStringLiteral("i"), QStringLiteral("I%1").arg(i)},
                      {QStringLiteral("p"), i % 7 == 0 ? QVariant() : QVariant::fromValue(Money::fromRaw(qint64(i) * 123457 - 400000))},
                      {QStringLiteral("q"), i % 5 == 0 ? QVariant() : QVariant(i * 0.37 - 3.5)}});
    {
        const QString sql = QStringLiteral("SELECT * FROM TLine ORDER BY LineID");
        const std::vector<QSqlRecord> driver = driverRows(sql);
        Query q(con, sql);
        q.setRequestLive(true);
        q.open();
        int lines = 0;
        for (q.first(); !q.eof(); q.next(), ++lines) {
            ASSERT_LT(size_t(lines), driver.size());
            expectDriverValues(q, driver[size_t(lines)], "line " + std::to_string(lines));
        }
        EXPECT_EQ(lines, 70);
    }
    // A table walked in its key's order reads the same values, row by row.
    QHash<QString, QSqlRecord> byId;
    for (const QSqlRecord &r : driverRows(QStringLiteral("SELECT * FROM TCust")))
        byId.insert(r.value(QStringLiteral("ID")).toString(), r);
    Table t(con, QStringLiteral("TCust"));
    t.open();
    int walked = 0;
    for (t.first(); !t.eof(); t.next(), ++walked) {
        const QString id = t.fieldByName(QStringLiteral("ID")).asString();
        ASSERT_TRUE(byId.contains(id)) << id.toStdString();
        expectDriverValues(t, byId[id], "table row " + id.toStdString());
    }
    EXPECT_EQ(walked, 206);
}

// A walked row's texts, numbers, flags and (on PostgreSQL) dates are taken
// as the engine holds them; only a value the field must change (a text with
// a trailing blank, a date SQLite keeps as text) goes by the general
// conversion.
TEST_F(QueryWalk, AWalkConvertsOnlyTheValuesItsFieldsMustChange)
{
    const bool pg = con->backend() == Backend::PostgreSQL;
    addCustomers(1, 40);
    con->execute(QStringLiteral("UPDATE TCust SET Notes = 'Some notes', Balance = 12.5, Active = TRUE"));
    con->execute(QStringLiteral("UPDATE TCust SET Name = 'Blank end  ' WHERE ID IN ('00003', '00007')"));
    const struct {
        const char *sql;
        quint64 general, generalPg;
    } cases[] = {
        {"SELECT ID, Notes, Balance, Active FROM TCust ORDER BY ID", 0, 0},
        {"SELECT ID, Name FROM TCust ORDER BY ID", 2, 2},
        // Five of these ten rows have a date, on SQLite kept as text.
        {"SELECT ID, Opened FROM TCust WHERE ID <= '00010' ORDER BY ID", 5, 0},
        {"SELECT Number, Qty, LineID FROM TLine ORDER BY LineID", 0, 0},
    };
    for (int i = 1; i <= 12; ++i)
        con->execute(QStringLiteral("INSERT INTO TLine (Number, Type, Item, Price, Qty) VALUES ('N1', 'O', 'I', 1, :q)"),
                     {{QStringLiteral("q"), i * -0.37e-3}});
    con->execute(QStringLiteral("UPDATE TCust SET Opened = '2024-02-29' WHERE ID <= '00005'"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        Query q(con, QString::fromUtf8(c.sql));
        const quint64 before = Query::valuesConvertedGenerally();
        q.open();
        int walked = 0;
        for (q.first(); !q.eof(); q.next())
            ++walked;
        EXPECT_GE(walked, 10);
        EXPECT_EQ(Query::valuesConvertedGenerally() - before, pg ? c.generalPg : c.general);
    }
    Query q(con, QStringLiteral("SELECT ID, Name FROM TCust WHERE ID = '00003'"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Blank end"));
}

} // namespace

namespace {

// On PostgreSQL a text repeated from one row to the next is made once and
// shared by the rows; a text that differs is its own.
TEST_F(QueryWalk, ATextRepeatedFromRowToRowIsSharedByTheRows)
{
    if (con->backend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite's texts are taken as each row stands";
    for (const char *item : {"SAME", "SAME", "OTHER", "SAME"})
        con->execute(QStringLiteral("INSERT INTO TLine (Number, Type, Item, Price, Qty) VALUES ('N1', 'O', :i, 1, 1)"),
                     {{QStringLiteral("i"), QLatin1String(item)}});
    Query q(con, QStringLiteral("SELECT Number, Item FROM TLine ORDER BY LineID"));
    q.open();
    std::vector<QString> numbers, items;
    for (q.first(); !q.eof(); q.next()) {
        numbers.push_back(q.fieldByName(QStringLiteral("Number")).asString());
        items.push_back(q.fieldByName(QStringLiteral("Item")).asString());
    }
    ASSERT_EQ(items, (std::vector<QString>{"SAME", "SAME", "OTHER", "SAME"}));
    EXPECT_EQ(numbers.front().constData(), numbers.back().constData());
    EXPECT_EQ(items[0].constData(), items[1].constData());
    EXPECT_NE(items[1].constData(), items[3].constData());
}

// A live query's rows carry their item's columns, read in the one statement
// with them and never written: a row written shows the item it now names, a
// write of the item through this connection leaves them untrusted until read
// again, another user's write shows when the rows are read again.
TEST_F(QueryWalk, ALiveQuerysJoinedRowComesInItsStatementAndIsNeverWritten)
{
    con->execute(QStringLiteral("INSERT INTO TItem (TItem, Type) VALUES ('A', 1)"));
    con->execute(QStringLiteral("INSERT INTO TItem (TItem, Type) VALUES ('B', 2)"));
    for (const char *code : {"A", "B", "Z"})
        con->execute(QStringLiteral("INSERT INTO TLine (Number, Type, Item, Price, Qty) VALUES ('1', 'O', :I, 3, 1)"),
                     {{QStringLiteral("I"), QLatin1String(code)}});
    Query q(con, QStringLiteral("SELECT * FROM TLine WHERE Number = :N ORDER BY LineID"));
    q.setParam(QStringLiteral("N"), QStringLiteral("1"));
    q.setRequestLive(true);
    q.setJoinedRow(QStringLiteral("TItem"), QStringLiteral("TItem"), QStringLiteral("Item"), {QStringLiteral("Type")});
    // Each row's own Type and its item's Type (null: no such item).
    const auto walk = [&] {
        QStringList shown;
        for (q.first(); !q.eof(); q.next()) {
            const QVariantList *j = q.joinedOfCurrent();
            shown << q[QStringLiteral("Item")].asString() + QLatin1Char(':') + q[QStringLiteral("Type")].asString() + QLatin1Char(':')
                         + (!j ? QStringLiteral("untrusted") : j->at(0).isNull() ? QStringLiteral("none") : j->at(1).toString());
        }
        return shown;
    };
    const quint64 before = con->statementCount();
    q.open();
    EXPECT_EQ(walk(), (QStringList{QStringLiteral("A:O:1"), QStringLiteral("B:O:2"), QStringLiteral("Z:O:none")}));
    EXPECT_EQ(con->statementCount() - before, 1u) << "the rows and their items in one statement";
    EXPECT_EQ(q.fields().size(), 6u) << "no field of the item's";

    // The second row given the first item: its own columns written, the
    // item's row left as it was, the row showing the item it names now.
    ASSERT_TRUE(q.locate(QStringLiteral("Item"), {QStringLiteral("B")}));
    q.edit();
    q[QStringLiteral("Item")].setAsString(QStringLiteral("A"));
    q.post();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Type FROM TItem WHERE TItem = 'B'")).toInt(), 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TLine WHERE Item = 'A'")).toInt(), 2);
    EXPECT_EQ(walk(), (QStringList{QStringLiteral("A:O:1"), QStringLiteral("A:O:1"), QStringLiteral("Z:O:none")}));

    // Another user's write shows when the rows are read again.
    {
        const ConnectionPtr other = ds.connect();
        other->execute(QStringLiteral("UPDATE TItem SET Type = 7 WHERE TItem = 'A'"));
    }
    EXPECT_EQ(walk(), (QStringList{QStringLiteral("A:O:1"), QStringLiteral("A:O:1"), QStringLiteral("Z:O:none")}));
    q.refresh();
    EXPECT_EQ(walk(), (QStringList{QStringLiteral("A:O:7"), QStringLiteral("A:O:7"), QStringLiteral("Z:O:none")}));
    // Rows of one item next to each other hold one list of its columns, not a copy each.
    q.first();
    ASSERT_TRUE(q.joinedOfCurrent());
    const QVariantList firstItem = *q.joinedOfCurrent();
    q.next();
    ASSERT_TRUE(q.joinedOfCurrent());
    EXPECT_TRUE(q.joinedOfCurrent()->isSharedWith(firstItem));
    // This connection's own write of the item: untrusted until read again.
    con->execute(QStringLiteral("UPDATE TItem SET Type = 9 WHERE TItem = 'A'"));
    EXPECT_EQ(walk(), (QStringList{QStringLiteral("A:O:untrusted"), QStringLiteral("A:O:untrusted"), QStringLiteral("Z:O:untrusted")}));
    q.refresh();
    EXPECT_EQ(walk(), (QStringList{QStringLiteral("A:O:9"), QStringLiteral("A:O:9"), QStringLiteral("Z:O:none")}));

    // A new row: where its insert answers it, the answer holds the row's own
    // columns only, so its item is not taken for known; never another row's.
    q.append();
    q[QStringLiteral("Number")].setAsString(QStringLiteral("1"));
    q[QStringLiteral("Type")].setAsString(QStringLiteral("O"));
    q[QStringLiteral("Item")].setAsString(QStringLiteral("B"));
    q[QStringLiteral("Price")].setAsFloat(3);
    q[QStringLiteral("Qty")].setAsFloat(1);
    q.post();
    const QStringList withNew = walk();
    ASSERT_EQ(withNew.size(), 4);
    EXPECT_EQ(withNew.mid(0, 3), (QStringList{QStringLiteral("A:O:9"), QStringLiteral("A:O:9"), QStringLiteral("Z:O:none")}));
    EXPECT_TRUE(withNew.last() == QStringLiteral("B:O:untrusted") || withNew.last() == QStringLiteral("B:O:2")) << withNew.last().toStdString();
    q.refresh();
    EXPECT_EQ(walk().last(), QStringLiteral("B:O:2"));

    // A key that several rows may share joins nothing.
    Query cuts(con, QStringLiteral("SELECT * FROM TLine ORDER BY LineID"));
    EXPECT_THROW(cuts.setJoinedRow(QStringLiteral("TCut"), QStringLiteral("TItem"), QStringLiteral("Item"), {QStringLiteral("Length")}),
                 DbError);
}

} // namespace
