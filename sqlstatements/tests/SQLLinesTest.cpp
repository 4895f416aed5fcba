/*
 * Checks a list of SQL, status and heading lines, the helpers that write SQL values and inserts,
 * and the running of such a list against a database. The SQLLines and SQLValues tests work in
 * memory: they build lines or statements and read back their text and parameters. The SQLRunner
 * tests open a dataset through the fixture, hand a filled list to RunSQLLines, and judge the run
 * by what the tables hold afterwards, by the error thrown, or by the state of the transaction.
 */
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/sqlstatements/SQLLines.h"

#include "zarn/test/ShopDataset.h"
#include "zarn/db/Schema.h"
#include "zarn/db/StatementList.h"
#include "zarn/test/TestDataset.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace zarn::sqlstatements {
namespace {

TEST(SQLLines, LinesReadBackAsAddedAndClearEmptiesTheList)
{
    TSQLLines lines;
    // Clearing a list that has never held a line must leave it at zero.
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    lines.AddHeading(QStringLiteral("Batch 7"));
    lines.AddStatus(QStringLiteral("Posting"));
    lines.AddSQL(QStringLiteral("DELETE FROM X"), true);
    lines.AddSQL(QStringLiteral("UPDATE X SET A = :A"), {{QStringLiteral("A"), 1}});
    // A claim reads back as an ordinary statement line, kind 0 with its check still on; only the
    // refusal text sets it apart.
    lines.AddClaim(QStringLiteral("UPDATE Y SET B = B WHERE K = :K"), {{QStringLiteral("K"), 2}}, QStringLiteral("Taken."));
    ASSERT_EQ(lines.Count(), 5);
    // Kinds are written as plain numbers on purpose of comparison: 2 for a heading, 1 for a
    // status, 0 for a statement. Renumbering the constants breaks this table even where the rest
    // of the code uses them by name.
    const struct {
        quint8 kind;
        const char *text;
        bool noCheck;
        const char *refusal;
    } expected[] = {{2, "Batch 7", false, ""},
                    {1, "Posting", false, ""},
                    {0, "DELETE FROM X", true, ""},
                    {0, "UPDATE X SET A = :A", false, ""},
                    {0, "UPDATE Y SET B = B WHERE K = :K", false, "Taken."}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines.Line(i).Kind(), expected[i].kind) << i;
        EXPECT_EQ(lines.Line(i).Text(), QLatin1String(expected[i].text)) << i;
        EXPECT_EQ(lines.Line(i).NoCheck(), expected[i].noCheck) << i;
        EXPECT_EQ(lines.Line(i).Refusal(), QLatin1String(expected[i].refusal)) << i;
    }
    EXPECT_EQ(lines.Line(3).Params().value(QStringLiteral("A")).toInt(), 1);
    EXPECT_EQ(lines.Line(4).Params().value(QStringLiteral("K")).toInt(), 2);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
}

TEST(SQLLines, StatusFormatsItsArgumentsOrKeepsThePatternWhenTheyDoNotFit)
{
    // A place and its value can disagree in two ways here: "seven" is no whole number for %d, and
    // one value cannot fill two places. Both keep the pattern. A null text marks the one case
    // whose exact wording is left open.
    const struct {
        const char *pattern;
        QVariantList args;
        const char *text;
    } cases[] = {
        {"Posting %s of %d", {QStringLiteral("invoice"), 3}, "Posting invoice of 3"},
        {"Batch %d", {QStringLiteral("seven")}, "Batch %d"},
        {"Batch %d of %d", {1}, "Batch %d of %d"},
        {"Total %m", {QVariant::fromValue(db::Money(12))}, nullptr},
        {"No places", {}, "No places"},
    };
    for (const auto &c : cases) {
        TSQLLines lines;
        // A value that does not fit may cost the formatting, but neither an exception nor the line
        // itself: one status line is expected in every case.
        EXPECT_NO_THROW(lines.AddStatusFmt(QLatin1String(c.pattern), c.args));
        ASSERT_EQ(lines.Count(), 1);
        EXPECT_EQ(lines.Line(0).Kind(), TSQLLine::Status);
        // For the money case it is enough that the pattern was replaced, so the test does not
        // depend on how an amount is written.
        if (c.text)
            EXPECT_EQ(lines.Line(0).Text(), QLatin1String(c.text)) << c.pattern;
        else
            EXPECT_NE(lines.Line(0).Text(), QLatin1String(c.pattern)) << c.pattern;
    }
}

TEST(SQLLines, APatternUsedAgainIsJudgedByTheValuesOfEachLine)
{
    TSQLLines lines;
    const QString pattern = QStringLiteral("Line %d of item %s");
    // The single value would suit the %s, so it is the %q that must make the whole pattern stay as
    // it is, on its first use and again on its second.
    const QString bad = QStringLiteral("Line %q of %s");
    lines.AddStatusFmt(pattern, {1, QStringLiteral("TILE")});
    lines.AddStatusFmt(pattern, {QStringLiteral("two"), QStringLiteral("TILE")});
    lines.AddStatusFmt(pattern, {3, QStringLiteral("RUG")});
    lines.AddStatusFmt(pattern, {4});
    lines.AddStatusFmt(bad, {QStringLiteral("x")});
    lines.AddStatusFmt(bad, {QStringLiteral("x")});
    const QStringList expected{QStringLiteral("Line 1 of item TILE"), pattern, QStringLiteral("Line 3 of item RUG"), pattern, bad,
                               bad};
    // Must stop the test on a mismatch, because the loop reads expected at the index of each line.
    ASSERT_EQ(lines.Count(), int(expected.size()));
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(lines.Line(i).Text(), expected.at(i)) << i;
}

TEST(SQLValues, ListsGrowWithCommaAndSpaceAndQuotesAreDoubled)
{
    QString list;
    AddSQLValue(list, QStringLiteral("A"), false);
    EXPECT_EQ(list, QStringLiteral("A"));
    AddSQLValue(list, QStringLiteral("B"), false);
    EXPECT_EQ(list, QStringLiteral("A, B"));

    // Each case starts with an empty list, so no separator comes before the value. The case
    // 1234567.25 needs nine significant digits; Qt's default of six would turn it into
    // 1.23457e+06.
    const struct {
        std::function<void(QString &)> add;
        const char *text;
    } cases[] = {
        {[](QString &l) { AddSQLValue(l, QStringLiteral("O'Brien"), true); }, "'O''Brien'"},
        {[](QString &l) { AddSQLValue(l, QStringLiteral("O'Brien"), false); }, "O'Brien"},
        {[](QString &l) { AddSQLBool(l, true); }, "True"},
        {[](QString &l) { AddSQLBool(l, false); }, "False"},
        {[](QString &l) { AddSQLInt(l, -42); }, "-42"},
        {[](QString &l) { AddSQLFloat(l, 12.5); }, "12.5"},
        {[](QString &l) { AddSQLFloat(l, 100); }, "100"},
        {[](QString &l) { AddSQLFloat(l, -3.75); }, "-3.75"},
        {[](QString &l) { AddSQLFloat(l, 1234567.25); }, "1234567.25"},
    };
    // A QLocale made without arguments is the current default, kept here so that it can be put
    // back.
    const QLocale before;
    // A conversion that followed this locale would write 12,5, which a list separated by commas
    // would read as two values.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // decimal comma
    for (const auto &c : cases) {
        QString l;
        c.add(l);
        EXPECT_EQ(l, QLatin1String(c.text));
    }
    // The loop above uses EXPECT, which does not leave the test, so this line is reached after a
    // mismatch too. An ASSERT there would leave the German locale set for the tests that follow.
    QLocale::setDefault(before);
}

// Each value is bound under its own place, however many columns the insert
// has; a text longer than its column is cut to it whether the column is
// written bare, quoted or bracketed, and a value of another kind is kept.
TEST(SQLValues, AnInsertBindsEveryValueUnderItsPlaceAndCutsTextToItsColumn)
{
    // The column size comes from the schema, so the test follows a changed declaration. The
    // asserts guard the pointers before they are used.
    const db::TableDef *def = db::SchemaRegistry::instance().find(QStringLiteral("ItemCuts"));
    ASSERT_NE(def, nullptr);
    const db::FieldDef *number = def->field(QStringLiteral("Number"));
    ASSERT_NE(number, nullptr);
    ASSERT_GT(number->size, 0);
    // Five characters too many: with a size of 8 this is thirteen nines, of which the first eight
    // must remain.
    const QString longText(number->size + 5, QLatin1Char('9'));
    for (const char *written : {"Number", "\"Number\"", "[Number]"}) {
        SCOPED_TRACE(written);
        // One column has no separator at all, and 70 columns reach up to p69, beyond the 64 names
        // that placeNames in statements/SQLLines.cpp makes ahead.
        for (const int columns : {1, 64, 70}) {
            SCOPED_TRACE(columns);
            TSQLInsert insert(QStringLiteral("ItemCuts"));
            // Only this first column carries the long text. The statement is never run, so the
            // made-up names C1, C2 and so on need not be columns of the table.
            insert.Add(QLatin1String(written), longText);
            for (int i = 1; i < columns; ++i)
                insert.Add(QStringLiteral("C%1").arg(i), i);
            const TSQLStatement st = insert.Statement();
            QStringList places;
            for (int i = 0; i < columns; ++i)
                places << QStringLiteral(":p%1").arg(i);
            // Compares the whole list of places to the end of the text, so a missing, repeated or
            // swapped place fails as well.
            EXPECT_TRUE(st.Text.endsWith(QStringLiteral("VALUES (%1)").arg(places.join(QStringLiteral(", ")))))
                << st.Text.toStdString();
            ASSERT_EQ(st.Params.size(), columns);
            EXPECT_EQ(st.Params.value(QStringLiteral("p0")).toString(), longText.left(number->size));
            for (int i = 1; i < columns; ++i)
                EXPECT_EQ(st.Params.value(QStringLiteral("p%1").arg(i)), QVariant(i));
        }
    }
}

// Inserts of one table naming the same columns in the same order share one
// statement text, made once; another order or another column makes its own,
// and each still binds its own values under its places.
TEST(SQLValues, InsertsOfTheSameColumnsShareOneStatementText)
{
    // Values count up from just above base, so base 10 gives 11, 12 and 13. Distinct bases keep
    // the values of one insert from passing for those of another.
    const auto make = [](std::initializer_list<const char *> columns, int base) {
        TSQLInsert insert(QStringLiteral("ItemCuts"));
        int v = base;
        for (const char *c : columns)
            insert.Add(QLatin1String(c), ++v);
        return insert.Statement();
    };
    const TSQLStatement a = make({"[Number]", "[CutID]", "[Quantity]"}, 0);
    const TSQLStatement b = make({"[Number]", "[CutID]", "[Quantity]"}, 10);
    const TSQLStatement c = make({"[Number]", "[Quantity]", "[CutID]"}, 20);
    const TSQLStatement d = make({"[Number]", "[CutID]"}, 30);
    EXPECT_EQ(a.Text, QStringLiteral("INSERT INTO ItemCuts ([Number], [CutID], [Quantity]) VALUES (:p0, :p1, :p2)"));
    // Asks whether both strings use the same buffer, which is stricter than equal characters: two
    // equal texts built separately would not pass.
    EXPECT_TRUE(a.Text.isSharedWith(b.Text));
    EXPECT_EQ(c.Text, QStringLiteral("INSERT INTO ItemCuts ([Number], [Quantity], [CutID]) VALUES (:p0, :p1, :p2)"));
    EXPECT_EQ(d.Text, QStringLiteral("INSERT INTO ItemCuts ([Number], [CutID]) VALUES (:p0, :p1)"));
    EXPECT_FALSE(a.Text.isSharedWith(c.Text));
    EXPECT_EQ(a.Params, (db::Params{{"p0", 1}, {"p1", 2}, {"p2", 3}}));
    EXPECT_EQ(b.Params, (db::Params{{"p0", 11}, {"p1", 12}, {"p2", 13}}));
    EXPECT_EQ(c.Params, (db::Params{{"p0", 21}, {"p1", 22}, {"p2", 23}}));
    // Without columns both lists stay empty; only the text is checked, nothing is run.
    EXPECT_EQ(TSQLInsert(QStringLiteral("ItemCuts")).Statement().Text, QStringLiteral("INSERT INTO ItemCuts () VALUES ()"));
}

// A posting holds a hundred thousand inserts of a few shapes: once one of a
// shape is made, the next keeps its values in a block of their own size, not
// in one grown by doubling.
TEST(SQLValues, AnInsertOfAShapeMadeBeforeTakesRoomForItsValuesOnce)
{
    // The RoomFor names occur in no other test of this file, so an insert made elsewhere here
    // cannot have introduced this shape beforehand.
    const auto make = [](int columns) {
        TSQLInsert insert(QStringLiteral("ItemCuts"));
        for (int i = 0; i < columns; ++i)
            insert.Add(QStringLiteral("[RoomFor%1]").arg(i), i);
        return insert.Statement();
    };
    const TSQLStatement first = make(11);
    ASSERT_EQ(first.Params.size(), 11);
    EXPECT_GT(first.Params.capacity(), 11); // no shape known yet: grown as it came
    // The second round shows that the exact room is given again, and not just to the insert that
    // directly follows the first.
    for (int run = 0; run < 2; ++run) {
        const TSQLStatement again = make(11);
        ASSERT_EQ(again.Params.size(), 11);
        EXPECT_EQ(again.Params.capacity(), 11);
        EXPECT_EQ(again.Params.value(QStringLiteral("p10")), QVariant(10));
    }
    // A narrower one of the same start still binds all it has.
    EXPECT_EQ(make(3).Params, (db::Params{{"p0", 0}, {"p1", 1}, {"p2", 2}}));
}

// gtest builds a new fixture object for each test, so rows written by one test are not counted by
// another. The tests rely on this when they compare whole table counts or read a table without a
// WHERE.
class SQLRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db::Connection::open(ds.path());
    }
    // A table name cannot be bound as a parameter, so it is pasted into the text; pass plain table
    // names only.
    int count(const QString &table)
    {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Declared before con because members are destroyed in reverse order: the connection pointer
    // goes first, then the dataset it was opened on.
    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

TEST_F(SQLRunner, AnEmptyListRunsAndCommitsAtOnce)
{
    TSQLLines lines;
    RunSQLLines(lines, *con);
    // With nothing to execute, no transaction may be left open for the next user of the
    // connection.
    EXPECT_FALSE(con->inTransaction());
}

TEST_F(SQLRunner, StatusLinesAreSkippedAndANoRowStatementFailsTheWholeListUnlessNoCheck)
{
    TSQLLines lines;
    lines.AddHeading(QStringLiteral("Heading"));
    lines.AddStatus(QStringLiteral("Status"));
    TSQLInsert cut(QStringLiteral("ItemCuts"));
    cut.Add(QStringLiteral("[Number]"), QStringLiteral("       1"));
    cut.Add(QStringLiteral("[CutID]"), 7.0);
    lines.AddSQL(cut.Statement());
    // No cut 99 exists, so this touches no row; the true switches off the check that would
    // otherwise fail the list.
    lines.AddSQL(QStringLiteral("DELETE FROM ItemCuts WHERE CutID = 99"), true);
    RunSQLLines(lines, *con);
    EXPECT_EQ(count(QStringLiteral("ItemCuts")), 1);

    lines.Clear();
    lines.AddSQL(cut.Statement());
    lines.AddStatus(QStringLiteral("between"));
    // The same delete without noCheck. The lines are now insert 0, status 1 and delete 2.
    lines.AddSQL(QStringLiteral("DELETE FROM ItemCuts WHERE CutID = 99"));
    try {
        RunSQLLines(lines, *con);
        ADD_FAILURE() << "no failure";
    } catch (const db::StatementListError &e) {
        // The delete is the second statement, position 1 among statements, but the error must name
        // its line, 2, with the status counted.
        EXPECT_EQ(e.index(), 2); // the line of the list
        EXPECT_EQ(e.sql(), QStringLiteral("DELETE FROM ItemCuts WHERE CutID = 99"));
    }
    // The one row is from the first run. The second list's insert went through before the delete
    // failed, so a count of 2 would mean that it was not rolled back.
    EXPECT_EQ(count(QStringLiteral("ItemCuts")), 1);
}

TEST_F(SQLRunner, ManyInsertsOfOneShapeBindTheirValuesWithoutSearchingTheirNames)
{
    // Eleven columns, every value of every row bound by its place: only the
    // first row looks its names up.
    TSQLLines lines;
    // Each row's values follow from i, so the checks below can work them out again. Row 250 has
    // item ITEM5, location A1, quantity 62.5 and cut 1250.
    for (int i = 0; i < 500; ++i) {
        TItemCutInsertValues v;
        v.Type = QStringLiteral("I");
        v.Number = QStringLiteral("%1").arg(i, 8);
        v.Item = QStringLiteral("ITEM%1").arg(i % 7);
        v.CutLocn = QStringLiteral("A%1").arg(i % 3);
        v.LocnDesc = QStringLiteral("Rack");
        v.Vendor = QStringLiteral("V1");
        v.Quantity = i * 0.25;
        v.CutID = 1000 + i;
        v.ParentRec = 3;
        v.TrackID = 9;
        TSQLStatement st;
        AddItemCutsInsertSQL(v, st);
        lines.AddSQL(st);
    }
    // The counter runs on across all Params, so only the difference over this run says anything.
    // It is taken before the queries below, which bind parameters of their own.
    const quint64 before = db::Params::lookups();
    RunSQLLines(lines, *con);
    // The limit does not grow with the rows: a search for every value of 500 rows would come to
    // thousands.
    EXPECT_LE(db::Params::lookups() - before, 10u);
    EXPECT_EQ(count(QStringLiteral("ItemCuts")), 500);
    // Row 0 is bound by name and row 1 is the first bound by place, so both ways are checked,
    // along with the middle and the last row.
    for (int i : {0, 1, 250, 499}) {
        const QVariantList row = con->row(QStringLiteral("SELECT [Number], Item, CutLocn, Quantity, ParentRec, TrackID FROM ItemCuts WHERE CutID = :c"),
                                          {{QStringLiteral("c"), 1000 + i}});
        ASSERT_EQ(row.size(), 6) << i;
        EXPECT_EQ(row[0].toString(), QStringLiteral("%1").arg(i, 8)) << i;
        // Trimmed, so the check holds whether or not the column hands its text back padded.
        EXPECT_EQ(row[1].toString().trimmed(), QStringLiteral("ITEM%1").arg(i % 7)) << i;
        EXPECT_EQ(row[2].toString().trimmed(), QStringLiteral("A%1").arg(i % 3)) << i;
        EXPECT_DOUBLE_EQ(row[3].toDouble(), i * 0.25) << i;
        EXPECT_EQ(row[4].toInt(), 3) << i;
        EXPECT_EQ(row[5].toInt(), 9) << i;
    }
}

// Base values for the header test, picked for its checks: a quote in SalesMan, a ShipTo1 of blanks
// only, and no SubTotal.
TOEInsertValues header()
{
    TOEInsertValues v;
    v.Number = QStringLiteral("      42");
    v.Type = QStringLiteral("O");
    v.ID = QStringLiteral("  1001");
    v.SalesMan = QStringLiteral("O'Brien");
    v.Terms = QStringLiteral("20th");
    v.Date = QDate(2026, 3, 4);
    v.ShipTo1 = QStringLiteral("   ");
    v.Cost = db::Money(5);
    return v;
}

TEST_F(SQLRunner, TheHeaderInsertWritesCostPlusPercentOnlyWithCostPlus)
{
    // The flag decides, not the percent: 25 is left out without the flag, while 0 is written with
    // it.
    const struct {
        bool useCostPlus;
        double per;
        bool written;
    } cases[] = {{false, 25, false}, {true, 0, true}, {true, 12.5, true}};
    int n = 0;
    for (const auto &c : cases) {
        TOEInsertValues v = header();
        // A number of its own for each case, padded to eight characters, so that the queries by
        // Number find this case's row.
        v.Number = QStringLiteral("%1").arg(++n, 8);
        v.UseCostPlus = c.useCostPlus;
        v.CostPlusPer = c.per;
        TSQLStatement s;
        OEInsertSQL(v, s);
        EXPECT_EQ(s.Text.contains(QStringLiteral("CostPlusPer")), c.written);
        EXPECT_FALSE(s.Text.contains(QStringLiteral("ShipTo1"))); // blanks only
        EXPECT_FALSE(s.Text.contains(QStringLiteral("SubTotal")));
        EXPECT_FALSE(s.Text.contains(QStringLiteral("O'Brien"))); // bound, not written
        TSQLLines lines;
        lines.AddSQL(s);
        RunSQLLines(lines, *con);
        // Reads the column back to tell a stored 0 from a column left out, which must be null.
        const QVariant per = con->scalar(QStringLiteral("SELECT CostPlusPer FROM OE WHERE Number = :N"), {{QStringLiteral("N"), v.Number}});
        if (c.written)
            EXPECT_DOUBLE_EQ(per.toDouble(), c.per);
        else
            EXPECT_TRUE(per.isNull());
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT SalesMan FROM OE WHERE Number = :N"), {{QStringLiteral("N"), v.Number}}).toString(),
                  QStringLiteral("O'Brien"));
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT [Date] FROM OE WHERE Number = :N"), {{QStringLiteral("N"), v.Number}}).toDate(),
                  QDate(2026, 3, 4));
    }
}

TEST_F(SQLRunner, LineAndCutInsertsLeaveOutEmptyColumnsAndStoreTheirValues)
{
    TOEDetInsertValues d;
    d.Number = QStringLiteral("      42");
    d.Type = QStringLiteral("O");
    d.Item = QStringLiteral("X");
    d.Desc = QStringLiteral("A 'quoted' line");
    d.Taxable = QStringLiteral("S");
    // A negative quantity must keep its sign through the insert; the amounts agree with it, -3
    // times 12.5 being -37.5.
    d.QtyShip = -3;
    d.Price = db::Money::fromDouble(12.5);
    d.Extend = db::Money::fromDouble(-37.5);
    d.RecordNo = 1;
    TSQLStatement s;
    OEDetInsertSQL(d, s);
    // These fields were never set. The search is for a substring, so a longer column name
    // containing one of these words would fail it too.
    for (const char *absent : {"ItemLoc", "QtyOrder", "PONumber", "SaleDate", "Rounding", "ParentRec", "Discount"})
        EXPECT_FALSE(s.Text.contains(QLatin1String(absent))) << absent;
    TItemCutInsertValues c;
    c.Type = QStringLiteral("O");
    c.Number = d.Number;
    c.Item = d.Item;
    // A single blank is still written for a cut, unlike the blank ShipTo1 of the header insert,
    // which is left out.
    c.LocnDesc = QStringLiteral(" ");
    c.Quantity = -2.5;
    c.CutID = 77;
    c.ParentRec = 1;
    TSQLStatement cs;
    AddItemCutsInsertSQL(c, cs);
    EXPECT_TRUE(cs.Text.contains(QStringLiteral("[LocnDesc]")));  // blanks count
    EXPECT_FALSE(cs.Text.contains(QStringLiteral("[CutLocn]")));
    EXPECT_FALSE(cs.Text.contains(QStringLiteral("[TrackID]")));
    TSQLLines lines;
    lines.AddSQL(s);
    lines.AddSQL(cs);
    RunSQLLines(lines, *con);
    // No WHERE is needed, as the list put just one row in each of these tables.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT [Desc] FROM OEDet")).toString(), QStringLiteral("A 'quoted' line"));
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT QtyShip FROM OEDet")).toDouble(), -3);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT Quantity FROM ItemCuts")).toDouble(), -2.5);
}

} // namespace
} // namespace zarn::sqlstatements
