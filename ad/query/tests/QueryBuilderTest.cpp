// The conditions, brackets and statements of the query builder, alone and
// run on the dataset with every value bound.
#include "QueryFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

using namespace zarn;
using namespace zarn::ad;
using zarn::querytest::s;

namespace {

using db::FieldType;

// One condition as a row of literals. v1 and v2 default to empty text, so a row may stop after its
// comparison, as the sqTrue and sqNumberEmpty rows do; a row that needs a value and stops there is
// an incomplete condition.
struct Cond {
    const char *field;
    FieldType type;
    int logic;
    int comparison;
    const char *v1 = "";
    const char *v2 = "";
};

// Add takes just the field and its type, so the rest is written through Prop at the last index.
// The values go in as typed text, with their blanks and in the user's date format, which leaves
// the reading of them to BuildSQStatement.
TSQConditionList listOf(const std::vector<Cond> &conds)
{
    TSQConditionList l;
    for (const Cond &c : conds) {
        l.Add(s(c.field), c.type);
        // The reference is taken after the Add and used up before the next one, so nothing here
        // depends on the list keeping its entries in place while it grows.
        TSQProperty &p = l.Prop(l.Count() - 1);
        p.Logic = c.logic;
        p.Comparison = c.comparison;
        p.Value1 = s(c.v1);
        p.Value2 = s(c.v2);
    }
    return l;
}

// The builder writes exactly these statements, values written in, as the
// report's option block shows them.
TEST(SQStatement, TheStatementShownIsWrittenExactlyAsTheConditionsSay)
{
    // Typed dates are read in this format: 05/03/2026 is 5 March and is written as '2026-03-05'.
    // It is set here because under a month-first format the same text would name another day.
    db::setShortDateFormat(s("dd/MM/yyyy"));
    struct Case {
        const char *table;
        std::vector<Cond> conds;
        const char *text;
    };
    // The texts are compared character by character, so the double blanks around each field belong
    // to the expected result. The first condition drops its AND or OR but keeps its NOT: sqOrNot
    // on the first gives "WHERE NOT", on a later one "OR NOT". Strings are upper-cased on both
    // sides and their apostrophes doubled, so O'Brien' becomes 'O''BRIEN'''. Numbers lose their
    // leading blanks and stand without quotes.
    const std::vector<Case> cases = {
        {"CUST",
         {{"COMPANY", FieldType::String, sqAnd, sqLike, "tile"},
          {"BALANCE", FieldType::Money, sqOr, sqBetween, "             100", "200"}},
         "SELECT * FROM CUST WHERE  UPPER(CUST.[COMPANY])  LIKE '%TILE%' OR  CUST.[BALANCE]  BETWEEN 100 AND 200"},
        {"CUST", {}, "SELECT * FROM CUST"},
        {"CUST", {{"COMPANY", FieldType::String, sqAndNot, sqExact, "x"}},
         "SELECT * FROM CUST WHERE NOT  UPPER(CUST.[COMPANY])  = 'X'"},
        {"CUST", {{"COMPANY", FieldType::String, sqOrNot, sqStringEmpty}},
         "SELECT * FROM CUST WHERE NOT  UPPER(CUST.[COMPANY])  IS NULL"},
        {"CUST", {{"COMPANY", FieldType::String, sqAnd, sqExact, "O'Brien'"}},
         "SELECT * FROM CUST WHERE  UPPER(CUST.[COMPANY])  = 'O''BRIEN'''"},
        {"OE", {{"DATE", FieldType::Date, sqAnd, sqNumberEmpty}}, "SELECT * FROM OE WHERE  OE.[DATE]  IS NULL"},
        {"OE", {{"DATE", FieldType::Date, sqAnd, sqGreaterEq, "05/03/2026"}},
         "SELECT * FROM OE WHERE  OE.[DATE]  >= '2026-03-05'"},
        {"OE", {{"DATE", FieldType::Date, sqAnd, sqBetween, "1/2/2026", "28/02/2026"}},
         "SELECT * FROM OE WHERE  OE.[DATE]  BETWEEN '2026-02-01' AND '2026-02-28'"},
        {"T", {{"AT", FieldType::Time, sqAnd, sqLess, "09.30"}}, "SELECT * FROM T WHERE  T.[AT]  < '09.30'"},
        {"T", {{"STAMP", FieldType::DateTime, sqAnd, sqGreater, "05/03/2026 14:07"}},
         "SELECT * FROM T WHERE  T.[STAMP]  > '2026-03-05 14:07'"},
        {"T", {{"STAMP", FieldType::DateTime, sqAnd, sqNumberEmpty}}, "SELECT * FROM T WHERE  T.[STAMP]  IS NULL"},
        {"T",
         {{"A", FieldType::Boolean, sqAnd, sqTrue}, {"B", FieldType::Boolean, sqAndNot, sqFalse},
          {"C", FieldType::Boolean, sqOrNot, sqLogicalEmpty}},
         "SELECT * FROM T WHERE  T.[A]  = TRUE AND NOT  T.[B]  = FALSE OR NOT  T.[C]  IS NULL"},
        {"T",
         {{"N", FieldType::Integer, sqAnd, sqLess, "               1"}, {"N", FieldType::Integer, sqAnd, sqLessEq, "2"},
          {"N", FieldType::SmallInt, sqAnd, sqEqual, "3"}, {"N", FieldType::Double, sqAnd, sqGreaterEq, "4.5"},
          {"N", FieldType::AutoInc, sqAnd, sqGreater, "5"}},
         "SELECT * FROM T WHERE  T.[N]  < 1 AND  T.[N]  <= 2 AND  T.[N]  = 3 AND  T.[N]  >= 4.5 AND  T.[N]  > 5"},
    };
    for (const Case &c : cases) {
        // A failure then names the statement of the row it came from, which the loop alone would
        // not show.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BuildSQStatement(s(c.table), listOf(c.conds)).Text, s(c.text));
    }
}

// The same conditions yield a second text, BoundText, with a placeholder per value, and Params
// holds the values under the placeholders' names without the colon. Numbering runs through the
// whole statement: LIKE takes P0, BETWEEN takes P1 and P2, and the date takes P3.
TEST(SQStatement, WhatRunsBindsEveryValueAndNamesOnlyTheTableAndFields)
{
    db::setShortDateFormat(s("dd/MM/yyyy"));
    const TSQStatement st = BuildSQStatement(
        s("CUST"), listOf({{"COMPANY", FieldType::String, sqAnd, sqLike, "o'b%"},
                           {"BALANCE", FieldType::Money, sqOr, sqBetween, "100", "200.5"},
                           {"DATE", FieldType::Date, sqAnd, sqEqual, "05/03/2026"}}));
    EXPECT_EQ(st.BoundText, s("SELECT * FROM CUST WHERE  UPPER(CUST.[COMPANY])  LIKE :P0 OR  CUST.[BALANCE]  "
                              "BETWEEN :P1 AND :P2 AND  CUST.[DATE]  = :P3"));
    // The typed o'b% is upper-cased, its own percent sign gets a backslash, and a wildcard goes on
    // either side, giving %O'B\%%. The apostrophe stays single, since a bound value is not quoted.
    EXPECT_EQ(st.Params.value(s("P0")).toString(), s("%O'B\\%%"));
    // Values are bound in the type of their field, so the amounts are compared as Money and the
    // date as a QDate, not as the text typed.
    EXPECT_EQ(st.Params.value(s("P1")).value<db::Money>(), db::Money(100));
    EXPECT_EQ(st.Params.value(s("P2")).value<db::Money>(), *db::Money::parse(u"200.5"));
    EXPECT_EQ(st.Params.value(s("P3")).toDate(), QDate(2026, 3, 5));
    // A quote in the text would mean that a value had been written in as a literal; the o'b
    // condition would have brought at least one.
    EXPECT_FALSE(st.BoundText.contains(QLatin1Char('\'')));
}

TEST(SQStatement, AnIncompleteConditionAnywhereStopsTheStatementWith6135)
{
    // A lone condition without its value, a complete condition followed by a BETWEEN that lacks
    // its second value, and a date without a value. The second row shows that the check goes past
    // the first condition.
    const std::vector<std::vector<Cond>> cases = {
        {{"COMPANY", FieldType::String, sqAnd, sqExact, ""}},
        {{"COMPANY", FieldType::String, sqAnd, sqLike, "a"}, {"N", FieldType::Integer, sqAnd, sqBetween, "1", ""}},
        {{"D", FieldType::Date, sqAnd, sqLess, ""}},
    };
    for (const auto &c : cases) {
        try {
            BuildSQStatement(s("T"), listOf(c));
            // Reached when nothing is thrown. Without it a statement built from an incomplete
            // condition would pass the test unnoticed.
            ADD_FAILURE() << "built";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6135);
        }
    }
    // Empty needs no value; logical conditions are never incomplete.
    EXPECT_NO_THROW(BuildSQStatement(s("T"), listOf({{"D", FieldType::Date, sqAnd, sqNumberEmpty},
                                                     {"B", FieldType::Boolean, sqAnd, sqTrue}})));
}

// Conditions A..E; brackets written as the layout text shows them.
QString shape(const TSQConditionList &l)
{
    QString out;
    // Brackets are kept as counts on each condition, and QString(n, c) repeats the character n
    // times: 2 gives "((" and 0 gives nothing.
    for (int i = 0; i < l.Count(); ++i)
        out += QString(l.At(i).Prop.OpenBrackets, QLatin1Char('(')) + l.At(i).Field +
               QString(l.At(i).Prop.CloseBrackets, QLatin1Char(')')) + QLatin1Char(' ');
    // The pair counts go into the same text, so one comparison covers both the layout and the
    // limit, as in "(A B) C pairs 1 of 1".
    return out.trimmed() + s(" pairs %1 of %2").arg(l.BracketPairs()).arg(l.MaxBracketPairs());
}

// Five conditions allow three pairs, enough for the nested brackets of the cases below. They carry
// no values, which the bracket methods do not ask for.
TSQConditionList five()
{
    TSQConditionList l;
    for (const char *f : {"A", "B", "C", "D", "E"})
        l.Add(s(f), FieldType::String);
    return l;
}

// The limit on pairs is two less than the number of conditions: none for two, one for three, two
// for four and three for five. The cases check it after each change as well, since removing a
// condition lowers it.
TEST(SQBrackets, PairsAreOfferedOnlyFromThreeConditionsAndRemovalTakesPartnersWithIt)
{
    TSQConditionList two;
    two.Add(s("A"), FieldType::String);
    two.Add(s("B"), FieldType::String);
    EXPECT_EQ(two.MaxBracketPairs(), 0);
    EXPECT_FALSE(two.CanAddBracket(0));

    TSQConditionList three = two;
    three.Add(s("C"), FieldType::String);
    EXPECT_EQ(three.MaxBracketPairs(), 1);
    EXPECT_TRUE(three.CanAddBracket(0));
    EXPECT_FALSE(three.CanAddBracket(2)); // the last one
    // The condition at the index given is itself among the candidates: index 1 answers B and C.
    EXPECT_EQ(three.PartnerCandidates(1), (QStringList{s("B"), s("C")}));
    three.AddBracket(0, 1);
    EXPECT_EQ(shape(three), s("(A B) C pairs 1 of 1"));
    // The one pair that three conditions allow is in use.
    EXPECT_FALSE(three.CanAddBracket(0));
    EXPECT_FALSE(three.CanAddBracket(1)); // it closes one

    // One edit of a fresh five() and the shape expected after it.
    struct Case {
        const char *name;
        std::function<void(TSQConditionList &)> work;
        const char *after;
    };
    const std::vector<Case> cases = {
        // A closing bracket's removal takes its partner though pairs lie between.
        {"close removed",
         [](TSQConditionList &l) {
             // Builds (A (B C) D E). Removing E takes the closing bracket of the outer pair, so
             // the opening one at A must go too, and the inner pair stays.
             l.AddBracket(0, 4);
             l.AddBracket(1, 2);
             l.Remove(4);
         },
         "A (B C) D pairs 1 of 2"},
        {"open removed",
         [](TSQConditionList &l) {
             // Builds A (B (C D)) E, where D closes both pairs. Removing C takes the inner opening
             // bracket, so D gives up one of its two closing ones.
             l.AddBracket(1, 3);
             l.AddBracket(2, 3);
             l.Remove(2);
         },
         "A (B D) E pairs 1 of 2"},
        {"first removed, new first gives up its outermost",
         [](TSQConditionList &l) {
             // Builds (A ((B C)) D E). With A goes the closing bracket at E, which leaves ((B C))
             // D E; B, now first, then gives up one of its two pairs.
             l.AddBracket(0, 2);
             l.AddBracket(1, 4);
             l.AddBracket(1, 2);
             l.Remove(0);
         },
         "(B C) D E pairs 1 of 2"},
        {"up and down leave the brackets in place",
         [](TSQConditionList &l) {
             // Builds A (B C D) E. Brackets belong to the places and not to the fields: the first
             // swap gives A (C B D) E and the second A (C B E) D.
             l.AddBracket(1, 3);
             l.Swap(1, 2);
             l.Swap(3, 4);
         },
         "A (C B E) D pairs 1 of 3"},
        {"minus takes the first closing bracket after",
         [](TSQConditionList &l) {
             // Builds (A (B C) D) E. Taking the bracket at A removes the closing one at C, the
             // first met, and not the one at D that matches it by nesting.
             l.AddBracket(0, 3);
             l.AddBracket(1, 2);
             l.RemoveBracket(0);
         },
         // The inner bracket now closes where the outer one did.
         "A (B C D) E pairs 1 of 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSQConditionList l = five();
        c.work(l);
        EXPECT_EQ(shape(l), s(c.after));
        // Holds after each kind of edit: the first condition closes nothing, as no bracket could
        // open before it.
        EXPECT_EQ(l.At(0).Prop.CloseBrackets, 0);
    }
}

TEST(SQBrackets, TheLayoutTextNumbersTheConditionsWithTheirJoinsAndBrackets)
{
    TSQConditionList l = five();
    // A condition's Logic joins it to the one before. The fifth is left as Add made it and is
    // expected to show AND.
    l.Prop(1).Logic = sqOr;
    l.Prop(2).Logic = sqAndNot;
    l.Prop(3).Logic = sqOrNot;
    l.AddBracket(0, 2);
    const QString c = LoadZarnResString(8130);
    // The word from the resources stands before each number. The template keeps a blank between
    // marker and number because "%11" would be read as marker 11; the replacements then take those
    // blanks out again, leaving the word and its number joined.
    EXPECT_EQ(l.LayoutText(), s("(%1 1 OR %1 2 AND NOT %1 3) OR NOT %1 4 AND %1 5").arg(c).replace(s(" 1"), s("1"))
                                  .replace(s(" 2"), s("2")).replace(s(" 3"), s("3")).replace(s(" 4"), s("4"))
                                  .replace(s(" 5"), s("5")));
    // Looks just for the colour in the text, not for the condition that wears it.
    EXPECT_TRUE(l.LayoutHtml(1).contains(s("#ff0000")));
}

TEST(SQRegistry, TablesHoldingLogOnSecretsAreNeverOfferedNorTheirFields)
{
    const QStringList tables = SQOfferedTables();
    // Two tables that must be there come first, since an empty list would pass the checks for
    // absence below.
    EXPECT_TRUE(tables.contains(s("CUST")));
    EXPECT_TRUE(tables.contains(s("CustBal")));
    for (const char *secret : {"NAMES", "LOGONTICKETS", "LOGONFAILS"}) {
        EXPECT_FALSE(tables.contains(s(secret), Qt::CaseInsensitive)) << secret;
        // Asking for the fields by the table's name gets an empty list too, so leaving the name
        // out of the choice is not the sole barrier.
        EXPECT_TRUE(SQOfferedFields(s(secret)).isEmpty()) << secret;
    }
    QStringList sys;
    for (const db::FieldDef &f : SQOfferedFields(s("Sys")))
        sys << f.name;
    // Sys itself is offered, with one field held back. The list must hold something for the next
    // check to mean anything.
    EXPECT_FALSE(sys.isEmpty());
    EXPECT_FALSE(sys.contains(s("MGROVRRIDE"), Qt::CaseInsensitive));
    QStringList sorted = tables;
    // Case is ignored in the order, so names in capitals and in mixed case are sorted together.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(tables, sorted);
    // Memo, blob and 64-bit fields are never offered.
    for (const QString &t : tables)
        for (const db::FieldDef &f : SQOfferedFields(t))
            EXPECT_TRUE(f.type != FieldType::Memo && f.type != FieldType::Blob && f.type != FieldType::LargeInt)
                << qPrintable(t + s(".") + f.name);
}

// Run on the dataset: the rows the conditions name, values bound.
class SQRun : public querytest::QueryFixture {
protected:
    // Runs BoundText with the values from Params set before the query is opened. The result is
    // trimmed and sorted, so the expected lists need neither the blanks that pad a key nor the
    // order in which the database hands over its rows.
    QStringList run(const QString &table, const TSQConditionList &l, const QString &column)
    {
        const TSQStatement st = BuildSQStatement(table, l);
        db::Query q(dm->MainCon(), st.BoundText);
        for (auto it = st.Params.begin(); it != st.Params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.fieldByName(column).asString().trimmed();
        out.sort();
        return out;
    }
};

TEST_F(SQRun, TheConditionsFindTheirRowsOnTheDatasetWithValuesBound)
{
    // Keys are padded on the left to six places, so 9901 is stored with two blanks before it.
    exec(s("INSERT INTO CUST (ID, COMPANY) VALUES ('  9901', 'O''Brien''s Tiles')"));
    exec(s("INSERT INTO CUST (ID, COMPANY) VALUES ('  9902', 'tile 100%')"));
    exec(s("INSERT INTO CustBal (CUSTID, BALANCE) VALUES ('  9901', 150)"));
    exec(s("INSERT INTO CustBal (CUSTID, BALANCE) VALUES ('  9902', 250)"));
    exec(s("INSERT INTO CustBal (CUSTID, BALANCE) VALUES ('  9903', 100)"));
    EXPECT_EQ(run(s("CUST"), listOf({{"COMPANY", FieldType::String, sqAnd, sqExact, "o'brien's tiles"}}), s("ID")),
              QStringList{s("9901")});
    EXPECT_EQ(run(s("CUST"), listOf({{"COMPANY", FieldType::String, sqAnd, sqLike, "'BRIEN'"}}), s("ID")),
              QStringList{s("9901")});
    // A typed '%' is matched as itself.
    EXPECT_EQ(run(s("CUST"), listOf({{"COMPANY", FieldType::String, sqAnd, sqLike, "0%"}}), s("ID")),
              QStringList{s("9902")});
    // Both ends of BETWEEN count: of the balances 150, 250 and 100, the first and the last lie
    // within 100 to 200. The condition on 990 keeps the dataset's own balances out of the result.
    const QStringList between = run(
        s("CustBal"), listOf({{"BALANCE", FieldType::Money, sqAnd, sqBetween, "             100", "200"},
                              {"CUSTID", FieldType::String, sqAnd, sqLike, "990"}}),
        s("CUSTID"));
    EXPECT_EQ(between, (QStringList{s("9901"), s("9903")}));
    EXPECT_EQ(run(s("CustBal"), listOf({{"BALANCE", FieldType::Money, sqAnd, sqGreater, "200"},
                                        {"CUSTID", FieldType::String, sqAnd, sqLike, "990"}}),
                  s("CUSTID")),
              QStringList{s("9902")});
    // NOT covers the balance condition alone, so this asks for balances of 200 or more that also
    // carry 990 in their key: 250 is the one left.
    EXPECT_EQ(run(s("CustBal"), listOf({{"BALANCE", FieldType::Money, sqAndNot, sqLess, "200"},
                                        {"CUSTID", FieldType::String, sqAnd, sqLike, "990"}}),
                  s("CUSTID")),
              QStringList{s("9902")});
}

TEST_F(SQRun, DatesAreReadInTheProgramsFormatAndCompareOnBothBackends)
{
    const int dated = value(s("SELECT COUNT(*) FROM OE WHERE [DATE] >= :D"), {{s("D"), QDate(2000, 1, 1)}}).toInt();
    // The expected count comes from a query with a date bound directly, without the builder. It
    // must not be zero, or a condition that finds nothing would agree with it.
    ASSERT_GT(dated, 0);
    const QString fmt = db::shortDateFormat();
    TSQConditionList l;
    l.Add(s("DATE"), FieldType::Date);
    l.Prop(0).Comparison = sqGreaterEq;
    // Written in the format in force, whichever that is, so that the builder reads the same day
    // back.
    l.Prop(0).Value1 = QDate(2000, 1, 1).toString(fmt);
    EXPECT_EQ(run(s("OE"), l, s("NUMBER")).size(), dated);
    // Value1 still holds the date here; the comparison with empty takes no notice of it.
    l.Prop(0).Comparison = sqNumberEmpty;
    EXPECT_EQ(run(s("OE"), l, s("NUMBER")).size(),
              value(s("SELECT COUNT(*) FROM OE WHERE [DATE] IS NULL")).toInt());
}

} // namespace
