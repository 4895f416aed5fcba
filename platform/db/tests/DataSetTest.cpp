/*
 * Exercises dataset classes (tables, live and read-only queries, a keyed look-up) against a small
 * database, and the money, date and number-format conversions that their fields rely on. A fixture
 * connects, creates the tables and inserts three customers and six documents before each of its
 * tests, so the expected lists, counts and record numbers can be traced to those rows. Tests
 * usually open a dataset, move or edit through its cursor, then compare what the dataset shows
 * with what a separate statement reads from the connection. The money arithmetic, date and
 * number-format tests need no database, but the last two change process-wide settings and put them
 * back before they end.
 */
#include "TestTables.h"
#include "zarn/db/KeyLookup.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/test/Locales.h"
#include "zarn/test/TestDataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

// GoogleTest builds a new fixture object for each test, so rows that one test adds or deletes are
// not seen through another test's members.
class DataSetTest : public ::testing::Test {
protected:
    // The tables must exist before the inserts, and the inserted values are part of many
    // expectations. A balance above 50 selects C1 and C2 but not C3, and numbers 100 and 101 each
    // occur under two types, so a single document is named only by number and type together.
    // Changing a row here means tracing the tests again.
    void SetUp() override
    {
        con = ds.connect();
        testtables::createTestTables(*con);
        for (auto [id, name, bal] : {std::tuple{"C1", "Smith", 100.0}, {"C2", "Jones", 250.5}, {"C3", "Brown", 0.0}})
            con->execute(QStringLiteral("INSERT INTO TCust (ID, Name, Balance, Active) VALUES (:i, :n, :b, TRUE)"),
                         {{QStringLiteral("i"), QLatin1String(id)}, {QStringLiteral("n"), QLatin1String(name)}, {QStringLiteral("b"), bal}});
        // Documents: number, type, customer.
        for (auto [num, type, cust, total] : {std::tuple{"100", "I", "C1", 10.0}, {"100", "Q", "C1", 11.0}, {"101", "I", "C2", 12.0},
                                              {"101", "O", "C2", 13.0}, {"102", "I", "C1", 14.0}, {"103", "C", "C3", 15.0}})
            con->execute(QStringLiteral("INSERT INTO TDoc (Number, Type, CustID, Total) VALUES (:n, :t, :c, :v)"),
                         {{QStringLiteral("n"), QLatin1String(num)}, {QStringLiteral("t"), QLatin1String(type)},
                          {QStringLiteral("c"), QLatin1String(cust)}, {QStringLiteral("v"), total}});
    }

    // Collects one field as text over the rows the dataset currently lets through, so a range,
    // master or filter shortens the list. It moves the caller's cursor and leaves it at the end,
    // not where it was; an empty dataset gives an empty list.
    static QStringList column(DataSet &d, const QString &field)
    {
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << d[field].asString();
        return out;
    }

    // Declared before the connection because members are destroyed in reverse order: the
    // connection pointer is released first, then the dataset it came from.
    TestDataset ds;
    ConnectionPtr con;
};

TEST_F(DataSetTest, NavigatesInIndexOrderWithKeysBookmarksAndRecordNumbers)
{
    Table t(con, QStringLiteral("TDoc"));
    t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    t.open();
    // The order is by number, then type: 100 I, 100 Q, 101 I, 101 O, 102 I, 103 C. The record
    // numbers checked below are positions in this list.
    EXPECT_EQ(column(t, QStringLiteral("Type")), QStringList({"I", "Q", "I", "O", "I", "C"}));
    EXPECT_EQ(t.recordCount(), 6);

    EXPECT_TRUE(t.findKey({QStringLiteral("101"), QStringLiteral("O")}));
    // Record numbers count from 1: 101 O comes after 100 I, 100 Q and 101 I, so it is number 4.
    EXPECT_EQ(t.recNo(), 4);
    const Bookmark b = t.bookmark();
    t.last();
    EXPECT_EQ(t[QStringLiteral("Number")].asString(), QStringLiteral("103"));
    // Stepping past the last row sets the end flag but keeps the row's values readable, so the
    // number is still 103 afterwards.
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t[QStringLiteral("Number")].asString(), QStringLiteral("103"));
    EXPECT_TRUE(t.gotoBookmark(b));
    EXPECT_EQ(t[QStringLiteral("Total")].asMoney().toString(), QStringLiteral("13.00"));
    // The bookmark brought the cursor back to 101 O, with total 13.00, and one step back in index
    // order is 101 I.
    t.prior();
    EXPECT_EQ(t[QStringLiteral("Type")].asString(), QStringLiteral("I"));

    // Only the first of the index's two columns is given here, which is accepted as a partial key.
    EXPECT_FALSE(t.findKey({QStringLiteral("999")}));
    // Numbers compare as text: "1015" sorts after "101" and before "102", so the nearest row at or
    // after it is 102. Compared as integers, 1015 would lie beyond the last row.
    t.findNearest({QStringLiteral("1015")});
    EXPECT_EQ(t[QStringLiteral("Number")].asString(), QStringLiteral("102"));

    // Switching the index keeps the current row.
    t.setIndexName(QStringLiteral("FK_CustID"));
    EXPECT_EQ(t[QStringLiteral("Number")].asString(), QStringLiteral("102"));
    EXPECT_EQ(column(t, QStringLiteral("CustID")), QStringList({"C1", "C1", "C1", "C2", "C2", "C3"}));

    // The two flags are, in order, ignoring case and accepting a partial value. With the first set
    // "c3" finds C3, without options it finds nothing, and with both set "jo" finds Jones.
    EXPECT_TRUE(t.locate(QStringLiteral("CustID"), {QStringLiteral("c3")}, {true, false}));
    EXPECT_FALSE(t.locate(QStringLiteral("CustID"), {QStringLiteral("c3")}));
    Table c(con, QStringLiteral("TCust"));
    c.open();
    EXPECT_TRUE(c.locate(QStringLiteral("Name"), {QStringLiteral("jo")}, {true, true}));
    EXPECT_EQ(c[QStringLiteral("ID")].asString(), QStringLiteral("C2"));
}

TEST_F(DataSetTest, BehavesAsTheOldComponents)
{
    // One scenario: a label shown on failure, a function that does the work on the connection, and
    // the strings it must return. Counts and field values are flattened into one list so that a
    // single comparison covers each scenario.
    struct Case {
        const char *what;
        std::function<QStringList(ConnectionPtr)> run;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"range on a two-column index, full keys",
         [](ConnectionPtr con) {
             Table t(con, QStringLiteral("TDoc"));
             t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
             t.open();
             t.setRange({QStringLiteral("100"), QStringLiteral("Q")}, {QStringLiteral("101"), QStringLiteral("I")});
             return column(t, QStringLiteral("Number")) + QStringList{QString::number(t.recordCount())};
         },
         {"100", "101", "2"}},
        {"range on the first column of a two-column index",
         [](ConnectionPtr con) {
             Table t(con, QStringLiteral("TDoc"));
             t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
             t.open();
             t.setRange({QStringLiteral("101")}, {QStringLiteral("101")});
             QStringList r = column(t, QStringLiteral("Type"));
             t.cancelRange();
             return r + QStringList{QString::number(t.recordCount())};
         },
         {"I", "O", "6"}},
        {"calculated field computed on every row",
         [](ConnectionPtr con) {
             Table t(con, QStringLiteral("TDoc"));
             t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
             Field &f = t.addCalculatedField(QStringLiteral("Label"), FieldType::String, 20);
             // The handler writes the calculated field although the table is only being browsed,
             // which an ordinary field refuses. It captures the field by reference, so the field
             // has to stay alive as long as the handler can run.
             t.onCalcFields = [&f](DataSet &d) { f.setAsString(d[QStringLiteral("Number")].asString() + d[QStringLiteral("Type")].asString()); };
             t.open();
             return column(t, QStringLiteral("Label")).mid(0, 3);
         },
         {"100I", "100Q", "101I"}},
        {"lookup field reads another table by key",
         [](ConnectionPtr con) {
             // Declared before the table that looks into it, so it is destroyed after it; the
             // lookup field holds a pointer to it.
             Table cust(con, QStringLiteral("TCust"));
             Table t(con, QStringLiteral("TDoc"));
             t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
             t.addLookupField(QStringLiteral("CustName"), FieldType::String, 20, &cust, QStringLiteral("CustID"), QStringLiteral("ID"),
                              QStringLiteral("Name"));
             // The counter is shared by the class rather than held per table, so only the
             // difference across this walk means anything.
             const quint64 splits = DataSet::lookupKeysSplit();
             t.open();
             QStringList r = column(t, QStringLiteral("CustName"));
             EXPECT_FALSE(cust.isActive() && cust.state() != DataSetState::Browse);
             // The key's names are split once for the walk, not per row.
             EXPECT_EQ(DataSet::lookupKeysSplit() - splits, 1u);
             return r;
         },
         {"Smith", "Smith", "Jones", "Jones", "Smith", "Brown"}},
        {"detail table follows its master",
         [](ConnectionPtr con) {
             Table cust(con, QStringLiteral("TCust"));
             cust.setIndexName(QStringLiteral("PK_ID"));
             Table docs(con, QStringLiteral("TDoc"));
             docs.setIndexName(QStringLiteral("FK_CustID"));
             // Documents are limited to those whose CustID equals the master's current ID. The
             // detail's index is on that column.
             docs.setMasterSource(&cust, QStringLiteral("ID"), QStringLiteral("CustID"));
             cust.open();
             docs.open();
             QStringList r = {QString::number(docs.recordCount())};
             cust.next();
             r << QString::number(docs.recordCount()) << column(docs, QStringLiteral("Number"));
             // A row inserted in the detail takes the master's key.
             docs.append();
             docs[QStringLiteral("Number")].setAsString(QStringLiteral("200"));
             docs[QStringLiteral("Type")].setAsString(QStringLiteral("Q"));
             docs.post();
             // CustID was not set by hand, so C2 can only have come from the master, and the new
             // row counts as the third of that customer.
             r << docs[QStringLiteral("CustID")].asString() << QString::number(docs.recordCount());
             return r;
         },
         {"3", "2", "101", "101", "C2", "3"}},
        {"detail query with master parameters",
         [](ConnectionPtr con) {
             Table cust(con, QStringLiteral("TCust"));
             cust.setIndexName(QStringLiteral("PK_ID"));
             // The parameter :ID is filled from the master's field of the same name, so the query
             // needs no explicit parameter value.
             Query docs(con, QStringLiteral("SELECT Number, [Type] FROM TDoc WHERE CustID = :ID ORDER BY Number, [Type]"));
             docs.setMasterSource(&cust, QStringLiteral("ID"));
             cust.open();
             docs.open();
             QStringList r = column(docs, QStringLiteral("Type"));
             // Moving the master to C3 makes the open query answer for the new key: its rows
             // change from C1's three documents to the single document 103.
             cust.last();
             return r + column(docs, QStringLiteral("Number"));
         },
         {"I", "Q", "I", "103"}},
        {"expression and callback filters",
         [](ConnectionPtr con) {
             Table t(con, QStringLiteral("TDoc"));
             t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
             t.open();
             t.setFilter(QStringLiteral("[Type] = 'I'"));
             t.setFiltered(true);
             QStringList r = column(t, QStringLiteral("Number"));
             t.setFilter(QString());
             // The comparison is strict, so 101 O at exactly 13 is left out while 102 at 14 and
             // 103 at 15 pass. The record count then reports the 2 filtered rows, not the size of
             // the table.
             t.setFilterCallback([](DataSet &d) { return d[QStringLiteral("Total")].asMoney() > Money(13); });
             return r + column(t, QStringLiteral("Number")) + QStringList{QString::number(t.recordCount())};
         },
         {"100", "101", "102", "102", "103", "2"}},
    };
    // The scenarios share one database and run in the order listed. Document 200 Q, added for C2
    // by the master and detail scenario, is still there for the two after it; their results leave
    // it out because they ask for C1 and C3, for type I, and for totals over 13. A new scenario
    // has to allow for it.
    for (const Case &c : cases)
        EXPECT_EQ(c.run(con), c.expected) << c.what;
}

TEST_F(DataSetTest, EventsRefuseAndEditsPostOrCancel)
{
    Table t(con, QStringLiteral("TCust"));
    t.setIndexName(QStringLiteral("PK_ID"));
    QStringList log;
    // An exception thrown here stops the post before anything is written and reaches the caller of
    // post().
    t.beforePost = [&](DataSet &d) {
        log << QStringLiteral("beforePost");
        if (d[QStringLiteral("Name")].asString().isEmpty())
            throw DbError(QStringLiteral("Name is required"));
    };
    t.afterPost = [&](DataSet &) { log << QStringLiteral("afterPost"); };
    // Runs when a row is appended and supplies its defaults, which is why Active is true below
    // although the test never sets it afterwards.
    t.onNewRecord = [&](DataSet &d) { d[QStringLiteral("Active")].setAsBoolean(true); };
    t.open();

    t.append();
    t[QStringLiteral("ID")].setAsString(QStringLiteral("C9"));
    EXPECT_THROW(t.post(), DbError);
    // A refused post keeps the row in insert state with its ID still filled in, so adding the name
    // and posting again is enough.
    EXPECT_EQ(t.state(), DataSetState::Insert);
    t[QStringLiteral("Name")].setAsString(QStringLiteral("Green"));
    t.post();
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_EQ(t[QStringLiteral("ID")].asString(), QStringLiteral("C9"));
    EXPECT_TRUE(t[QStringLiteral("Active")].asBoolean());
    // Two attempts give two beforePost entries, but only the successful one reaches afterPost.
    EXPECT_EQ(log, QStringList({"beforePost", "beforePost", "afterPost"}));

    // A validation refusal keeps the old value.
    t[QStringLiteral("Balance")].onValidate = [](Field &f) {
        if (f.asMoney() < Money())
            throw DbError(QStringLiteral("No negative balance"));
    };
    t.edit();
    t[QStringLiteral("Balance")].setText(QStringLiteral("1,234.565"));
    EXPECT_THROW(t[QStringLiteral("Balance")].setText(QStringLiteral("-1")), DbError);
    EXPECT_EQ(t[QStringLiteral("Balance")].asMoney().toString(4), QStringLiteral("1234.5650"));
    t.cancel();
    // C9 was posted without a balance, so cancelling the edit returns to null and not to zero.
    EXPECT_TRUE(t[QStringLiteral("Balance")].isNull());

    t.edit();
    t[QStringLiteral("Balance")].setAsMoney(Money::fromDouble(19.99));
    t.post();
    // Read through the connection and not the table, so it proves the value reached the database.
    // Going through Money compares amounts, whatever numeric type the column is returned as.
    EXPECT_EQ(Money::fromDouble(con->scalar(QStringLiteral("SELECT Balance FROM TCust WHERE ID = 'C9'")).toDouble()).toString(), "19.99");

    // Writing outside edit state is refused.
    EXPECT_THROW(t[QStringLiteral("Name")].setAsString(QStringLiteral("x")), DbError);
    // The table held the three fixture rows and C9; deleting the current row, C9, leaves 3.
    t.deleteRecord();
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(DataSetTest, LiveQueryLeavesItsTablesAutoIncrementKeyToTheDatabase)
{
    // Each form of the select list: the new rows get keys of their own, read
    // back into the query's row as the table holds them.
    for (const char *sql : {"SELECT * FROM TLine WHERE Number = :N ORDER BY LineID",
                            "SELECT LineID, Number, Type, Item FROM TLine WHERE Number = :N ORDER BY LineID",
                            "SELECT l.LineID, l.Number, l.Type, l.Item FROM TLine l WHERE l.Number = :N ORDER BY l.LineID"}) {
        SCOPED_TRACE(sql);
        // Each select form starts from an empty table; otherwise the look-up by Item further down
        // would find lines left by the form before it.
        con->execute(QStringLiteral("DELETE FROM TLine"));
        Query q(con, QLatin1String(sql));
        q.setParam(QStringLiteral("N"), QStringLiteral("200"));
        q.setRequestLive(true);
        q.open();
        QList<int> keys;
        for (const char *item : {"CARPET", "UNDERLAY"}) {
            q.append();
            q[QStringLiteral("Number")].setAsString(QStringLiteral("200"));
            q[QStringLiteral("Type")].setAsString(QStringLiteral("Q"));
            q[QStringLiteral("Item")].setAsString(QLatin1String(item));
            q.post();
            // A null key would make the comparisons after it meaningless, so this stops the test
            // instead of carrying on.
            ASSERT_FALSE(q[QStringLiteral("LineID")].isNull());
            keys << q[QStringLiteral("LineID")].asInteger();
            // Finds the line by its item text, not by the key under test, so the query's idea of
            // the key is checked against the table independently.
            EXPECT_EQ(con->scalar(QStringLiteral("SELECT LineID FROM TLine WHERE Item = :i"), {{QStringLiteral("i"), QLatin1String(item)}})
                          .toInt(),
                      keys.last());
        }
        EXPECT_GT(keys.first(), 0);
        EXPECT_NE(keys.first(), keys.last());
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TLine WHERE LineID IS NULL")).toInt(), 0);
        EXPECT_EQ(q.recordCount(), 2);
    }
}

TEST_F(DataSetTest, LiveQueryWritesBackByRecordNumberAndReadOnlyRefuses)
{
    // Balance takes part in the condition but is not selected. C1 with 100 and C2 with 250.5
    // qualify, and the cursor is moved to C2 before editing.
    Query q(con, QStringLiteral("SELECT ID, Name FROM TCust WHERE Balance > 50 ORDER BY ID"));
    q.setRequestLive(true);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.next();
    q.edit();
    q[QStringLiteral("Name")].setAsString(QStringLiteral("Jones-Smythe"));
    q.post();
    EXPECT_EQ(q[QStringLiteral("ID")].asString(), QStringLiteral("C2"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Name FROM TCust WHERE ID = 'C2'")).toString(), QStringLiteral("Jones-Smythe"));

    // Deleting a row leaves the cursor on the row that followed it.
    Query all(con, QStringLiteral("SELECT ID, Name FROM TCust ORDER BY ID"));
    all.setRequestLive(true);
    all.open();
    all.next();
    all.deleteRecord();
    EXPECT_EQ(all[QStringLiteral("ID")].asString(), QStringLiteral("C3"));
    EXPECT_EQ(all.recordCount(), 2);
    // C3 is now the last row, so no row follows it: the cursor falls back to C1 and the end flag
    // is set. A loop that deletes until the end must not expect the cursor to stay past the rows.
    all.deleteRecord();
    EXPECT_EQ(all[QStringLiteral("ID")].asString(), QStringLiteral("C1"));
    EXPECT_TRUE(all.eof());

    Query ro(con, QStringLiteral("SELECT ID FROM TCust"));
    // Live access was not requested for this query, so even entering edit state is refused, before
    // a field is touched.
    ro.open();
    EXPECT_THROW(ro.edit(), DbError);

    // A live "SELECT *" shows the declared columns only and can add rows.
    Query star(con, QStringLiteral("SELECT * FROM TCust ORDER BY ID"));
    star.setRequestLive(true);
    star.open();
    // Looking up an unknown field by this call gives a null pointer, whereas the index operator
    // throws.
    EXPECT_EQ(star.findField(QStringLiteral("zrecno")), nullptr);
    star.append();
    star[QStringLiteral("ID")].setAsString(QStringLiteral("C7"));
    star.post();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust WHERE ID = 'C7'")).toInt(), 1);

    // Rows are not lost when other statements run on the connection while
    // the query is walked and written.
    const int rows = con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust")).toInt();
    // C2 and C3 were deleted above and C7 added, leaving C1 and C7. With fewer than two rows the
    // walk would never step from a written row to the next one.
    ASSERT_GE(rows, 2);
    int walked = 0;
    for (star.first(); !star.eof(); star.next()) {
        ++walked;
        con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust"));
        star.edit();
        // The query is ordered by ID, so changing the name does not move the row under the walk.
        star[QStringLiteral("Name")].setAsString(QStringLiteral("Walked"));
        star.post();
    }
    EXPECT_EQ(walked, rows);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TCust WHERE Name = 'Walked'")).toInt(), rows);
}

TEST_F(DataSetTest, GridRowsAreReadByWindow)
{
    Table t(con, QStringLiteral("TDoc"));
    t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    Field &f = t.addCalculatedField(QStringLiteral("Twice"), FieldType::Money);
    t.onCalcFields = [&f](DataSet &d) { f.setAsMoney(d[QStringLiteral("Total")].asMoney() + d[QStringLiteral("Total")].asMoney()); };
    t.open();
    // The start counts from 0, unlike record numbers: start 2 and length 3 give 101 I, 101 O and
    // 102 I.
    auto rows = t.rowsAt(2, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].values[0].toString(), QStringLiteral("101"));
    EXPECT_EQ(rows[2].values.last().value<Money>().toString(), QStringLiteral("28.00"));
    // Each window row carries a bookmark that takes the cursor to it; the middle row is 101 O,
    // record number 4.
    EXPECT_TRUE(t.gotoBookmark(rows[1].bookmark));
    EXPECT_EQ(t[QStringLiteral("Type")].asString(), QStringLiteral("O"));
    EXPECT_EQ(t.recNo(), 4);
}

// A field named by a Latin-1 literal is the field of that name, data or
// calculated, on every row and after the dataset opened again; the name is
// made into a text and looked up once however many rows are walked, another
// spelling finds the same field, and a name no field has is refused.
TEST_F(DataSetTest, AFieldNamedInLatin1IsTheOneOfThatNameAndIsLookedUpOnce)
{
    Table t(con, QStringLiteral("TDoc"));
    t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    Field &twice = t.addCalculatedField(QStringLiteral("Twice"), FieldType::Money);
    t.onCalcFields = [&twice](DataSet &d) { twice.setAsMoney(d[QStringLiteral("Total")].asMoney().multipliedBy(2)); };
    // The literals keep their addresses for the whole run, so the walk repeats the same five names
    // at the same five places.
    static const char *const names[] = {"Number", "Type", "CustID", "Total", "Twice"};
    for (int opened = 0; opened < 2; ++opened) {
        t.open();
        // Taken after opening, so look-ups made while opening are not counted. The difference is 5
        // on the second opening as well: names are looked up afresh once the table has been
        // reopened.
        const quint64 before = DataSet::latin1NamesLookedUp();
        int rows = 0;
        for (int pass = 0; pass < 3; ++pass)
            for (t.first(); !t.eof(); t.next(), ++rows)
                for (const char *name : names) {
                    Field &byLatin1 = t[QLatin1String(name)];
                    Field &byText = t[QString::fromLatin1(name)];
                    EXPECT_EQ(&byLatin1, &byText) << name;
                    EXPECT_EQ(byLatin1.asString(), byText.asString()) << name;
                }
        // Three passes over six documents.
        EXPECT_EQ(rows, 18);
        // The walk has ended, but the last row stays readable: 103 has total 15.00, so the
        // calculated field is 30.00.
        EXPECT_EQ(t[QLatin1String("Twice")].asMoney(), t[QLatin1String("Total")].asMoney().multipliedBy(2));
        // Each of the walk's names made once.
        EXPECT_EQ(DataSet::latin1NamesLookedUp() - before, std::size(names)) << "opened " << opened;
        EXPECT_EQ(&t[QLatin1String("custid")], &t[QStringLiteral("CustID")]);
        EXPECT_EQ(t.findField(QLatin1String("NoSuchField")), nullptr);
        EXPECT_THROW(t[QLatin1String("NoSuchField")], DbError);
        t.close();
    }
    // Many names at many addresses (more than the first places hold, so some
    // share one): each is still made into a text once.
    t.open();
    // Each string has its own buffer, so the same text sits at 200 addresses. The expected count
    // of 200 over 600 accesses shows that names are remembered by where they are, not by what they
    // spell.
    std::vector<std::string> copies(200, std::string("Total"));
    const quint64 before = DataSet::latin1NamesLookedUp();
    for (int pass = 0; pass < 3; ++pass)
        for (const std::string &c : copies)
            EXPECT_EQ(&t[QLatin1String(c.data(), qsizetype(c.size()))], &t[QStringLiteral("Total")]);
    EXPECT_EQ(DataSet::latin1NamesLookedUp() - before, copies.size());
}

TEST_F(DataSetTest, QueryColumnsTakeTheirTypesFromTheTablesRead)
{
    con->execute(QStringLiteral("INSERT INTO TItem (TItem, Type) VALUES ('A1', 6)"));
    con->execute(QStringLiteral("INSERT INTO TCut (TItem, Type, Length) VALUES ('A1', 'I', 2.5)"));
    // "TItem" names a table whose "Type" is a number; the cut's is a letter.
    struct Case {
        const char *sql;
        FieldType type;
    };
    // The expected type is that of the table the column belongs to. In "SELECT i.Type, c.Length
    // FROM TCut c JOIN TItem i" the first table named is TCut, whose Type is text, yet i stands
    // for TItem, so the column is an integer. The value is checked along with the type: "I" from
    // the cut, "6" from the item.
    for (const Case &c : {Case{"SELECT Type, TItem, Length FROM TCut", FieldType::String},
                          Case{"SELECT c.Type, c.TItem FROM TCut c JOIN TItem i ON i.TItem = c.TItem", FieldType::String},
                          Case{"SELECT i.Type FROM TItem i, TCut c WHERE i.TItem = c.TItem", FieldType::Integer},
                          Case{"SELECT c.Type, c.TItem FROM (TCut c INNER JOIN TItem i ON i.TItem = c.TItem)", FieldType::String},
                          Case{"SELECT Type, TItem FROM TItem", FieldType::Integer},
                          // Qualified columns follow their qualifier, not the first table named.
                          Case{"SELECT i.Type, c.Length FROM TCut c JOIN TItem i ON i.TItem = c.TItem", FieldType::Integer},
                          Case{"SELECT c.Length, i.[Type] FROM TCut AS c, TItem AS i WHERE i.TItem = c.TItem",
                               FieldType::Integer},
                          Case{"SELECT TItem.Type FROM TCut c JOIN TItem ON TItem.TItem = c.TItem", FieldType::Integer},
                          Case{"SELECT c.Type FROM TItem i RIGHT OUTER JOIN TCut c ON i.TItem = c.TItem", FieldType::String}}) {
        for (const bool live : {false, true}) {
            Query q(con, QLatin1String(c.sql));
            q.setRequestLive(live && !QByteArray(c.sql).contains(" JOIN ") && !QByteArray(c.sql).contains(','));
            q.open();
            SCOPED_TRACE(c.sql);
            EXPECT_EQ(q[QStringLiteral("Type")].type(), c.type);
            EXPECT_EQ(q[QStringLiteral("Type")].asString(), c.type == FieldType::String ? QStringLiteral("I") : QStringLiteral("6"));
        }
    }
}

} // namespace

namespace {

// The message number of the ValueError `work` raises; 0 when it raises none.
int refusal(const std::function<void()> &work)
{
    // Only ValueError is turned into a number; another kind of exception passes through and fails
    // the calling test, so it cannot be mistaken for "nothing raised".
    try {
        work();
    } catch (const ValueError &e) {
        return e.number();
    }
    return 0;
}

// Every typed amount and quantity is kept exactly or refused with the
// message that says why; nothing becomes 0 in silence.
TEST_F(DataSetTest, TypedAmountsAndQuantitiesAreKeptExactlyOrRefusedWithWhy)
{
    // Lives until the end of the test, so the typed texts are read and the results compared under
    // one locale.
    const zarn::test::DefaultLocale english(zarn::test::EnglishLocale());
    // The same text goes to an amount and a quantity because their limits differ. An amount has
    // four decimals and a bounded size: 9999999999999.99 is kept, -10000000000000 is refused, and
    // 1e-9 is refused since it would round to nothing. The quantity is a double, so it takes all
    // of these and refuses only infinity and not-a-number.
    const struct {
        const char *typed;
        int moneyRefusal;    // 0: kept
        const char *money;   // as kept, four decimals
        int qtyRefusal;      // 0: kept
        double qty;
    } cases[] = {
        {"1e15", 6048, "", 0, 1e15},
        {"9.3e14", 6048, "", 0, 9.3e14},
        {"-1e30", 6048, "", 0, -1e30},
        {"inf", 16121, "", 16121, 0},
        {"nan", 16121, "", 16121, 0},
        {"1e-9", 16041, "", 0, 1e-9},
        {"12.345", 0, "12.3450", 0, 12.345},
        {"99999999999.99", 0, "99999999999.9900", 0, 99999999999.99},
        {"1.5e3", 0, "1500.0000", 0, 1500},
        {"9999999999999.99", 0, "9999999999999.9900", 0, 9999999999999.99},
        {"-10000000000000", 6048, "", 0, -1e13},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // T1, T2 and so on give each case its own document, so the select below finds just that
        // row.
        const QString number = QStringLiteral("T%1").arg(++n);
        Table t(con, QStringLiteral("TDoc"));
        t.open();
        t.append();
        t[QStringLiteral("Number")].setAsString(number);
        // Seven is a starting value that no case types, so a refusal that cleared the field to 0
        // would show up as a difference.
        t[QStringLiteral("Total")].setAsMoney(Money(7));
        t[QStringLiteral("Qty")].setAsFloat(7);
        EXPECT_EQ(refusal([&] { t[QStringLiteral("Total")].setText(QLatin1String(c.typed)); }), c.moneyRefusal);
        EXPECT_EQ(refusal([&] { t[QStringLiteral("Qty")].setText(QLatin1String(c.typed)); }), c.qtyRefusal);
        // Posting still works after refusals: they leave the row in insert state with its earlier
        // values.
        t.post();
        // As stored, read back by another statement.
        Query q(con, QStringLiteral("SELECT Total, Qty FROM TDoc WHERE Number = :N"));
        q.setParam(QStringLiteral("N"), number);
        q.open();
        EXPECT_EQ(q[QStringLiteral("Total")].asMoney().toString(4),
                  c.moneyRefusal ? QStringLiteral("7.0000") : QLatin1String(c.money)); // a refusal keeps the value
        EXPECT_EQ(q[QStringLiteral("Qty")].asFloat(), c.qtyRefusal ? 7.0 : c.qty);
    }
}

// A row posted through a live query whose rows are all read comes back in
// its insert's own answer, taken off the engine as the select's rows are:
// one statement, nothing read back, every column as stored.
TEST_F(DataSetTest, ARowPostedThroughALiveQueryIsAnsweredByItsInsertOffTheEngine)
{
    Query q(con, QStringLiteral("SELECT * FROM TDoc WHERE CustID = :C ORDER BY Total"));
    q.setParam(QStringLiteral("C"), QStringLiteral("C1"));
    q.setRequestLive(true);
    q.open();
    // Going to the last row makes the query fetch its remaining rows before the new one is added.
    q.last();
    q.append();
    q[QStringLiteral("Number")].setAsString(QStringLiteral("200"));
    q[QStringLiteral("Type")].setAsString(QStringLiteral("I"));
    q[QStringLiteral("CustID")].setAsString(QStringLiteral("C1"));
    // The raw value counts ten-thousandths, so 123456 is 12.3456. That falls between the
    // customer's amounts 11 and 14, which puts document 200 third in the final list.
    q[QStringLiteral("Total")].setAsMoney(Money::fromRaw(123456));
    // Both counters are taken once the row is filled in, so only the post itself is measured.
    const quint64 statements = con->statementCount();
    const quint64 native = Query::rowsReadNatively();
    q.post();
    EXPECT_EQ(con->statementCount() - statements, 1u);
    EXPECT_EQ(Query::rowsReadNatively() - native, 1u);
    EXPECT_EQ(q[QStringLiteral("Number")].asString(), QStringLiteral("200"));
    EXPECT_EQ(q[QStringLiteral("Total")].asMoney(), Money::fromRaw(123456));
    // Qty was never set; null shows that the row holds what was stored and not a default made up
    // on the client side.
    EXPECT_TRUE(q[QStringLiteral("Qty")].isNull());
    EXPECT_EQ(column(q, QStringLiteral("Number")), QStringList({"100", "100", "200", "102"})); // in its place by amount
}

// The server keeps an amount exactly, and so does reading it: one with
// every place filled comes back as stored, by a query, a table and a look-up
// by key alike,
// not a ten-thousandth off as its nearest double would give it.
TEST_F(DataSetTest, AServerAmountReadsBackWithEveryPlace)
{
    if (!ds.isPostgres())
        GTEST_SKIP() << "a SQLite file stores an amount as a double";
    const Money stored = *Money::parse(QStringView(u"1234567890123.4567"));
    // Checks that the amount really tests something. Near 1.2e12 neighbouring doubles are about
    // 0.00024 apart, wider than the last decimal place, so a trip through a double turns .4567
    // into .4568.
    ASSERT_NE(Money::fromDouble(stored.toDouble()), stored); // the case a double cannot carry
    con->execute(QStringLiteral("UPDATE TDoc SET Total = :v WHERE Number = '100' AND Type = 'I'"),
                 {{QStringLiteral("v"), QVariant::fromValue(stored)}});
    Query q(con, QStringLiteral("SELECT Total FROM TDoc WHERE Number = '100' AND Type = 'I'"));
    q.open();
    EXPECT_EQ(q[QStringLiteral("Total")].asMoney().toString(4), QStringLiteral("1234567890123.4567"));
    Table t(con, QStringLiteral("TDoc"));
    t.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    t.open();
    ASSERT_TRUE(t.findKey({QStringLiteral("100"), QStringLiteral("I")}));
    EXPECT_EQ(t[QStringLiteral("Total")].asMoney().toString(4), QStringLiteral("1234567890123.4567"));
    // The key columns come first, then the columns wanted; the result lists the latter in order,
    // so position 0 is Total.
    KeyLookup byKey(con, QStringLiteral("TDoc"), {QStringLiteral("Number"), QStringLiteral("Type")}, {QStringLiteral("Total")});
    const QVariantList *found = byKey.find({QStringLiteral("100"), QStringLiteral("I")});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->value(0).value<Money>().toString(4), QStringLiteral("1234567890123.4567"));
}

// A product or quotient beyond what an amount holds is reported, not wrapped.
TEST(MoneyArithmetic, AResultBeyondAnAmountIsReported)
{
    EXPECT_EQ(refusal([] { Money(100).multipliedBy(1e300); }), 16120);
    EXPECT_EQ(refusal([] { Money(-100).multipliedBy(1e300); }), 16120);
    // Comparisons with not-a-number are false, so a plain "greater than the limit" test would let
    // it through; it has to be caught separately.
    EXPECT_EQ(refusal([] { Money(100).multipliedBy(std::nan("")); }), 16120);
    EXPECT_EQ(refusal([] { Money(100).dividedBy(1e-300); }), 16120);
    EXPECT_EQ(refusal([] { Money::fromDouble(1e15); }), 16120);
    EXPECT_EQ(refusal([] { Money::fromDouble(-INFINITY); }), 16120);
    // Amounts in arithmetic may be larger than those typed into the Total field: 1e14 is kept
    // here, while that field already refuses 1e13 in size.
    EXPECT_EQ(Money(100).multipliedBy(1e12).toString(2), QStringLiteral("100000000000000.00"));
    EXPECT_EQ(Money(3).dividedBy(4).toString(4), QStringLiteral("0.7500"));
    // Parsing reports an amount out of range by an empty optional instead of raising, so callers
    // have to test the result before using it.
    EXPECT_FALSE(Money::parse(u"1e15").has_value());
    EXPECT_FALSE(Money::parse(u"-9.3e14").has_value());
    EXPECT_EQ(Money::parse(u"1.25e2")->toString(2), QStringLiteral("125.00"));
}

} // namespace

// A date read as text: the stored form, its time or padding left off, and
// the other forms the general parser reads; impossible days are no date.
TEST(DateFieldValue, AStoredDateAndTheOtherFormsReadAsTheirDay)
{
    // A default QDate is invalid and stands for "no date". 30 February is refused, not rolled over
    // into March, and a month written with one digit between dashes is refused too, though slashes
    // are read in two orders.
    const struct {
        const char *text;
        QDate day;
    } cases[] = {
        {"2026-12-20", QDate(2026, 12, 20)},
        {" 2026-01-05 ", QDate(2026, 1, 5)},
        {"2026-01-05 10:30:00", QDate(2026, 1, 5)},
        {"2026-01-05T10:30:00.000", QDate(2026, 1, 5)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2026/01/05", QDate(2026, 1, 5)},
        {"05/01/2026", QDate(2026, 1, 5)},
        {"2026-02-30", QDate()},
        {"2026-13-01", QDate()},
        {"0000-01-01", QDate()},
        {"2026-1-05", QDate()},
        {"", QDate()},
    };
    // The format is shared by the process, so it is saved here and restored after the loop; the
    // expectations do not leave the function, so the restore is reached.
    const QString format = shortDateFormat();
    // Makes "05/01/2026" mean 5 January; with the month first it would be 1 May.
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    for (const auto &c : cases)
        EXPECT_EQ(coerceToField(FieldType::Date, 0, QVariant(QString::fromLatin1(c.text))).toDate(), c.day) << c.text;
    setShortDateFormat(format);
}

// Each format is read once and kept while it is in use; the values of one
// column are shown alike however many other formats come between them.
TEST(NumberFormats, EveryValueIsShownByItsFormatsSectionWhateverFormatsCameBefore)
{
    struct Case {
        const char *format;
        double value;
        const char *shown;
    };
    // Sections are separated by semicolons: positive, negative, zero. With a single section the
    // minus sign is put in front, giving -1,234.50, but a negative section writes its own marks,
    // so -1234.5 becomes (1,234.50) without a sign. Halves round away from zero: 2.5 shows as 3
    // and 2.25 as 2.3. A format without digit places shows just its text.
    const Case cases[] = {
        {"0.00", 1234.567, "1234.57"},
        {",0.00", 1234.567, "1,234.57"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {",0.00;-,0.00;,0.00", -1234.5, "-1,234.50"},
        {",0.00;(,0.00);Nil", -1234.5, "(1,234.50)"},
        {",0.00;(,0.00);Nil", 0, "Nil"},
        {"$0.0", 2.25, "$2.3"},
        {"0", 2.5, "3"},
        {"none", 7, "none"},
        {"0.000 m", 1.5, "1.500 m"},
    };
    // A default-constructed QLocale is a copy of the current default, kept so it can be put back
    // at the end. The C locale in between fixes the point and comma that the expected texts use.
    const QLocale was;
    QLocale::setDefault(QLocale::c());
    // Twice over, so that every format is read again after the others
    // pushed it out.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case &c : cases) {
            const QString format = QString::fromLatin1(c.format);
            EXPECT_EQ(formatValue(FieldType::Double, c.value, format), QLatin1String(c.shown)) << c.format << " " << c.value;
            // Repeats the case as an amount. The values have at most three decimals, so Money's
            // four places hold them and both types must show the same text.
            EXPECT_EQ(formatValue(FieldType::Money, QVariant::fromValue(Money::fromDouble(c.value)), format),
                      QLatin1String(c.shown))
                << c.format << " money " << c.value;
        }
    QLocale::setDefault(was);
}
