/*
 * Checks the SQL translator by feeding it statements in the source dialect and comparing the
 * result, character for character, with the SQL expected for SQLite, PostgreSQL or both. The main
 * test walks a table of input and output pairs, expands each row into the dialects it applies to,
 * and passes a small callback that tells the translator which columns hold text. Further tests
 * cover LIKE escaping, literals that must survive untouched, statements that must raise an error,
 * and the naming of temporary tables. The tests call the translator's functions directly and open
 * no database, so they pin the generated text and not how a server would run it.
 */
#include <gtest/gtest.h>

#include "zarn/db/Errors.h"
#include "zarn/db/SqlTranslator.h"

#include <vector>

using namespace zarn::db;

namespace {

// Says which backends a row's expected text holds for. A statement whose translation differs needs
// separate Lite and Pg rows, while Both demands identical output from the two dialects.
enum class On { Lite, Pg, Both };

// One translation to check. Both strings are read as UTF-8, and the comparison is exact, so
// spacing, letter case and quoting in the expected text all count.
struct Case {
    const char *in;
    On on;
    const char *out;
};

// Stands in for the schema knowledge the translator can't get from the statement. It decides cases
// such as Name + Code, where no literal shows that '+' joins texts: that becomes Name || Code,
// while Other + Another stays an addition. The match is case-sensitive, so new rows must spell the
// two columns exactly like this.
bool textColumn(const QString &c)
{
    return c == QLatin1String("Name") || c == QLatin1String("Code");
}

// Expands a row's marker into the list of dialects the loop runs, so a Both row is translated and
// compared twice.
std::vector<Dialect> dialects(On on)
{
    switch (on) {
    case On::Lite:
        return {Dialect::SQLite};
    case On::Pg:
        return {Dialect::PostgreSQL};
    // Leaves the switch for the shared return below. With no default label, an enumerator added
    // without its own case would also end up there and run on both backends.
    case On::Both:
        break;
    }
    return {Dialect::SQLite, Dialect::PostgreSQL};
}

} // namespace

// PostgreSQL folds unquoted names to lower case, so a quoted name is expected in lower case there:
// [Desc] gives "desc", but "Desc" for SQLite, where the case of a name doesn't matter.
// Two-argument ROUND gets a cast to NUMERIC on PostgreSQL because that form has no floating-point
// version. SET targets lose their alias, O.Cnt = 0 becoming Cnt = 0, as neither backend accepts a
// qualified column there.
TEST(SqlTranslator, Translates)
{
    // Some rows hinge on small details. START AT counts from 1 and OFFSET from 0, so TOP 10 START
    // AT 21 gives LIMIT 10 OFFSET 20. RIGHT(Code, n + 1) needs the parentheses in SUBSTR(Code, -(n
    // + 1)), since -n + 1 would start elsewhere. A '+' chain is typed from left to right: n + 1 +
    // 2 stays arithmetic, while (a + 'x') + b is text throughout because its first part is. TOP in
    // a subquery puts its LIMIT inside that subquery's parentheses.
    const std::vector<Case> cases = {
        // the statement other tests run on both backends
        {"SELECT TOP 1 [Desc] FROM X WHERE IIF(A = 1, 1, 0) = 1 AND IFNULL(B, 0) = 0 AND \"Type\" = 'I';", On::Lite,
         "SELECT \"Desc\" FROM X WHERE CASE WHEN A = 1 THEN 1 ELSE 0 END = 1 AND COALESCE(B, 0) = 0 AND \"Type\" = 'I' LIMIT 1"},
        {"SELECT TOP 1 [Desc] FROM X WHERE IIF(A = 1, 1, 0) = 1 AND IFNULL(B, 0) = 0 AND \"Type\" = 'I';", On::Pg,
         "SELECT \"desc\" FROM X WHERE CASE WHEN A = 1 THEN 1 ELSE 0 END = 1 AND COALESCE(B, 0) = 0 AND \"type\" = 'I' LIMIT 1"},

        // identifiers
        {"SELECT O.Type, x.Desc, t.Date, t.Key, t.End, t.To, t.From, t.Group, t.Order, t.Default, t.Min, t.Max, t.Name FROM T t",
         On::Lite,
         "SELECT O.\"Type\", x.\"Desc\", t.\"Date\", t.\"Key\", t.\"End\", t.\"To\", t.\"From\", t.\"Group\", t.\"Order\", "
         "t.\"Default\", t.\"Min\", t.\"Max\", t.Name FROM T t"},
        {"SELECT O.Type, x.[Desc], CustNo FROM [Orders] O", On::Pg,
         "SELECT O.\"type\", x.\"desc\", CustNo FROM \"orders\" O"},
        {"SELECT [a]]b], \"c\"\"d\" FROM T", On::Lite, "SELECT \"a]b\", \"c\"\"d\" FROM T"},

        // TOP n
        {"SELECT DISTINCT TOP 5 a FROM T ORDER BY a DESC", On::Both, "SELECT DISTINCT a FROM T ORDER BY a DESC LIMIT 5"},
        {"SELECT a FROM T WHERE x = (SELECT TOP 1 y FROM Z ORDER BY w)", On::Both,
         "SELECT a FROM T WHERE x = (SELECT y FROM Z ORDER BY w LIMIT 1)"},
        {"SELECT TOP :n a FROM T", On::Both, "SELECT a FROM T LIMIT :n"},
        {"SELECT TOP 10 START AT 21 a FROM T ORDER BY a", On::Both, "SELECT a FROM T ORDER BY a LIMIT 10 OFFSET 20"},
        {"SELECT Top FROM T", On::Both, "SELECT Top FROM T"},

        // IIF, IFNULL, ISNULL
        {"SELECT IIF(a > 0, IIF(b > 0, 'both', 'a'), IIF(c IN (1, 2), 'c', 'none')) AS R FROM T", On::Both,
         "SELECT CASE WHEN a > 0 THEN CASE WHEN b > 0 THEN 'both' ELSE 'a' END "
         "ELSE CASE WHEN c IN (1, 2) THEN 'c' ELSE 'none' END END AS R FROM T"},
        {"SELECT ISNULL(a, 0), IFNULL(MAX(b), 'x') FROM T", On::Both, "SELECT COALESCE(a, 0), COALESCE(MAX(b), 'x') FROM T"},

        // TRUE / FALSE
        {"SELECT a FROM T WHERE f = TRUE AND g <> FALSE AND h IS NOT TRUE", On::Lite,
         "SELECT a FROM T WHERE f = 1 AND g <> 0 AND h IS NOT TRUE"},
        {"SELECT a FROM T WHERE f = TRUE AND g <> FALSE", On::Pg, "SELECT a FROM T WHERE f = TRUE AND g <> FALSE"},

        // '+' between texts
        {"SELECT 'x' + Name, Name + Code, Qty + 1, c.Name + ' ' + c.Other, Other + Another FROM T c", On::Both,
         "SELECT 'x' || Name, Name || Code, Qty + 1, c.Name || ' ' || c.Other, Other + Another FROM T c"},
        {"SELECT '%' + :Pat + '%', TRIM(a) + b, (a + 'x') + b, IIF(f, 'Y', 'N') + z, UPPER(a + 'x'), n + 1 + 2 FROM T",
         On::Lite,
         "SELECT '%' || :Pat || '%', TRIM(a) || b, (a || 'x') || b, CASE WHEN f THEN 'Y' ELSE 'N' END || z, "
         "UPPER(a || 'x'), n + 1 + 2 FROM T"},
        {"SELECT '%' + :Pat + '%', UPPER(a + 'x') FROM T", On::Pg,
         "SELECT '%' || :Pat || '%', UPPER((a || 'x') COLLATE \"und-x-icu\") COLLATE \"C\" FROM T"},

        // letter case of every letter, LIKE with one escape character
        {"SELECT UCASE(a), LOWER(b), LCASE(c) FROM T ORDER BY UPPER(d)", On::Lite,
         "SELECT UPPER(a), LOWER(b), LOWER(c) FROM T ORDER BY UPPER(d)"},
        {"SELECT UCASE(a), LOWER(b) FROM T ORDER BY UPPER(d)", On::Pg,
         "SELECT UPPER((a) COLLATE \"und-x-icu\") COLLATE \"C\", LOWER((b) COLLATE \"und-x-icu\") COLLATE \"C\" "
         "FROM T ORDER BY UPPER((d) COLLATE \"und-x-icu\") COLLATE \"C\""},
        {"SELECT a FROM T WHERE b LIKE :F AND c NOT LIKE 'x%' ESCAPE '!' OR IIF(d LIKE '%' + :G, 1, 0) = 1", On::Both,
         "SELECT a FROM T WHERE b LIKE :F ESCAPE '\\' AND c NOT LIKE 'x%' ESCAPE '!' "
         "OR CASE WHEN d LIKE '%' || :G ESCAPE '\\' THEN 1 ELSE 0 END = 1"},
        {"SELECT a FROM T WHERE b IN (SELECT c FROM U WHERE d LIKE :F) ORDER BY a", On::Both,
         "SELECT a FROM T WHERE b IN (SELECT c FROM U WHERE d LIKE :F ESCAPE '\\') ORDER BY a"},
        {"SELECT CAST(n AS SQL_CHAR) + '-', CONVERT(n, SQL_CHAR) + Other FROM T", On::Lite,
         "SELECT CAST(n AS TEXT) || '-', CAST(n AS TEXT) || Other FROM T"},

        // text functions
        {"SELECT SubString(Name, 2, 3), SUBSTRING(Name FROM 2 FOR 3), LEFT(Code, 2), RIGHT(Code, 3), RIGHT(Code, n + 1) FROM T",
         On::Lite,
         "SELECT SUBSTR(Name, 2, 3), SUBSTR(Name, 2, 3), SUBSTR(Code, 1, 2), SUBSTR(Code, -3), SUBSTR(Code, -(n + 1)) FROM T"},
        {"SELECT SubString(Name, 2, 3), SUBSTRING(Name FROM 2 FOR 3), LEFT(Code, 2), RIGHT(Code, 3) FROM T", On::Pg,
         "SELECT SUBSTRING(Name, 2, 3), SUBSTRING(Name FROM 2 FOR 3), LEFT(Code, 2), RIGHT(Code, 3) FROM T"},
        {"SELECT a FROM T LEFT JOIN U ON T.k = U.k RIGHT JOIN V ON V.k = U.k", On::Both,
         "SELECT a FROM T LEFT JOIN U ON T.k = U.k RIGHT JOIN V ON V.k = U.k"},

        // ROUND, dates, casts
        {"SELECT ROUND(Amount * 1.15, 2), ROUND(x) FROM T", On::Lite, "SELECT ROUND(Amount * 1.15, 2), ROUND(x) FROM T"},
        {"SELECT ROUND(Amount * 1.15, 2), ROUND(x) FROM T", On::Pg,
         "SELECT ROUND(CAST(Amount * 1.15 AS NUMERIC), 2), ROUND(x) FROM T"},
        {"SELECT NOW(), CURDATE(), CURRENT_DATE, CURRENT_TIMESTAMP", On::Lite,
         "SELECT datetime('now','localtime'), date('now','localtime'), date('now','localtime'), datetime('now','localtime')"},
        {"SELECT NOW(), CURDATE(), CURRENT_DATE, CURRENT_TIMESTAMP", On::Pg,
         "SELECT LOCALTIMESTAMP, CURRENT_DATE, CURRENT_DATE, LOCALTIMESTAMP"},
        {"SELECT CONVERT(a, SQL_INTEGER), CAST(b AS SQL_CHAR), CAST(c AS SQL_DOUBLE), CAST(d AS SQL_NUMERIC(10, 2)), "
         "CAST(e AS SQL_DATE), CAST(f AS INTEGER) FROM T",
         On::Lite,
         "SELECT CAST(a AS INTEGER), CAST(b AS TEXT), CAST(c AS REAL), CAST(d AS NUMERIC), date(e), CAST(f AS INTEGER) FROM T"},
        {"SELECT CONVERT(a, SQL_INTEGER), CAST(b AS SQL_CHAR), CAST(c AS SQL_DOUBLE), CAST(d AS SQL_NUMERIC(10, 2)), "
         "CAST(e AS SQL_DATE) FROM T",
         On::Pg,
         "SELECT CAST(a AS INTEGER), CAST(b AS VARCHAR), CAST(c AS DOUBLE PRECISION), CAST(d AS NUMERIC(10, 2)), "
         "CAST(e AS DATE) FROM T"},
        {"SELECT a FROM T WHERE d >= '2024-01-05' AND 0=0", On::Both, "SELECT a FROM T WHERE d >= '2024-01-05' AND 0=0"},
        {"SELECT 1.5e3, .25, 0.10 FROM T", On::Both, "SELECT 1.5e3, .25, 0.10 FROM T"},

        // temporary tables and CREATE TABLE
        {"CREATE TABLE #Temp1 (ID AutoInc, Name Char(20), [Desc] CIChar(30), Notes Memo, Qty Integer, S ShortInt, "
         "Price Double, Total Money, Paid Logical, D Date, T Time, TS TimeStamp, PRIMARY KEY (ID))",
         On::Lite,
         "CREATE TEMPORARY TABLE zt_temp1 (ID INTEGER, Name TEXT, \"Desc\" TEXT, Notes TEXT, Qty INTEGER, S INTEGER, "
         "Price REAL, Total NUMERIC(19,4), Paid INTEGER, D TEXT, T TEXT, TS TEXT, PRIMARY KEY (ID))"},
        {"CREATE TABLE #Temp1 (ID AutoInc, Name Char(20), [Desc] CIChar(30), Notes Memo, Qty Integer, S ShortInt, "
         "Price Double, Total Money, Paid Logical, D Date, T Time, TS TimeStamp, PRIMARY KEY (ID))",
         On::Pg,
         "CREATE TEMPORARY TABLE zt_temp1 (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, Name VARCHAR(20) COLLATE \"C\", "
         "\"desc\" VARCHAR(30) COLLATE \"C\", Notes TEXT, Qty INTEGER, S SMALLINT, Price DOUBLE PRECISION, "
         "Total NUMERIC(19,4), Paid BOOLEAN, D DATE, T TIME, TS TIMESTAMP, PRIMARY KEY (ID))"},
        {"CREATE TABLE Cust (ID Integer CONSTRAINT NOT NULL, Flag Logical DEFAULT FALSE, Amt Curdouble)", On::Lite,
         "CREATE TABLE Cust (ID INTEGER NOT NULL, Flag INTEGER DEFAULT 0, Amt NUMERIC(19,4))"},
        {"SELECT r.a FROM #RPT_Sales r JOIN [#TempPosting3] p ON r.ID = p.ID, #Temp1", On::Both,
         "SELECT r.a FROM zt_rpt_sales r JOIN zt_tempposting3 p ON r.ID = p.ID, zt_temp1"},
        {"DROP TABLE #Temp1", On::Both, "DROP TABLE zt_temp1"},
        {"SELECT a, b INTO #Temp2 FROM T WHERE x = 1", On::Both,
         "CREATE TEMPORARY TABLE zt_temp2 AS SELECT a, b FROM T WHERE x = 1"},

        // statements
        {"DELETE FROM Orders o WHERE o.Status = 'X'", On::Both, "DELETE FROM Orders AS o WHERE o.Status = 'X'"},
        {"UPDATE Orders O SET O.Total = (SELECT SUM(L.Amt) FROM Lines L WHERE L.OrderNo = O.OrderNo), O.Cnt = 0 WHERE O.ID = :ID",
         On::Both,
         "UPDATE Orders AS O SET Total = (SELECT SUM(L.Amt) FROM Lines L WHERE L.OrderNo = O.OrderNo), Cnt = 0 WHERE O.ID = :ID"},
        {"INSERT INTO T (a, b) SELECT x, y FROM U UNION ALL SELECT x, y FROM V", On::Both,
         "INSERT INTO T (a, b) SELECT x, y FROM U UNION ALL SELECT x, y FROM V"},
        {"SELECT a -- why\nFROM T /* note */ WHERE b LIKE 'A_%' ;  \n", On::Both, "SELECT a FROM T WHERE b LIKE 'A_%' ESCAPE '\\'"},
        {"EXECUTE PROCEDURE sp_Post('a', 1);", On::Both, "EXECUTE PROCEDURE sp_Post('a', 1);"},
    };
    // A mismatch is reported with the input and dialect, and the loop goes on. An exception from
    // the translator isn't caught here, so it ends the test and the remaining rows don't run.
    for (const Case &c : cases)
        for (Dialect d : dialects(c.on))
            EXPECT_EQ(translateSql(QString::fromUtf8(c.in), d, textColumn), QString::fromUtf8(c.out))
                << c.in << (d == Dialect::SQLite ? " [SQLite]" : " [PostgreSQL]");
}

// The escape character is the backslash, the same one the translated LIKE names in its ESCAPE
// clause, so the two must change together. A typed backslash has to be doubled as well: the three
// characters \%_ become \\\%\_, with no added backslash escaped a second time. Empty text stays
// empty.
TEST(SqlTranslator, TypedTextIsEscapedForLike)
{
    const struct {
        const char *typed;
        const char *pattern;
    } cases[] = {{"abc", "abc"}, {"100%", "100\\%"}, {"a_b", "a\\_b"}, {"back\\slash", "back\\\\slash"},
                 {"\\%_", "\\\\\\%\\_"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(likeEscape(QString::fromUtf8(c.typed)), QString::fromUtf8(c.pattern)) << c.typed;
}

TEST(SqlTranslator, LiteralsAndParametersPassThrough)
{
    // Packs into one literal what would mean something outside it: a doubled quote that doesn't
    // end the text, a semicolon, a comment start, a bracketed name, a temporary table, TOP, IIF, a
    // line break, '+' and TRUE.
    const QString literal = QStringLiteral("'it''s \"q\" ; -- % _ [x] #Temp1 TOP 5 IIF(\n + TRUE'");
    const QString sql = QStringLiteral("SELECT ") + literal + QStringLiteral(" AS s, :Name, :Old_Value2 FROM T;");
    // Differs from the input only by the final semicolon, which is dropped; the one inside the
    // literal stays.
    const QString expected = QStringLiteral("SELECT ") + literal + QStringLiteral(" AS s, :Name, :Old_Value2 FROM T");
    // Called without the column callback, which is optional.
    EXPECT_EQ(translateSql(sql, Dialect::SQLite), expected);
    EXPECT_EQ(translateSql(sql, Dialect::PostgreSQL), expected);
}

TEST(SqlTranslator, RaisesOnWhatItCannotCarryOver)
{
    // Near misses of accepted input. TOP in one branch of a UNION has no direct equivalent, as a
    // trailing LIMIT would cut the combined result. CONVERT(a, INTEGER) is refused although
    // CONVERT(a, SQL_INTEGER) and CAST(f AS INTEGER) translate. A single closing semicolon is
    // fine, but a second statement after it is not.
    const std::vector<const char *> bad = {
        "SELECT TOP 3 a FROM T UNION SELECT b FROM U",
        "SELECT a FROM T UNION SELECT TOP 3 b FROM U",
        "SELECT TOP 5 PERCENT a FROM T",
        "SELECT TOP 1 a FROM T LIMIT 3",
        "SELECT IIF(a, b) FROM T",
        "SELECT IIF(a, b, c, d) FROM T",
        "SELECT ISNULL(a) FROM T",
        "SELECT IFNULL(a, b, c) FROM T",
        "SELECT (a FROM T",
        "SELECT a) FROM T",
        "SELECT 'abc FROM T",
        "SELECT [abc FROM T",
        "SELECT \"abc FROM T",
        "SELECT a /* open",
        "SELECT CAST(a AS SQL_FOO) FROM T",
        "SELECT CONVERT(a, INTEGER) FROM T",
        "SELECT LEFT(a) FROM T",
        "SELECT NOW(1)",
        "SELECT Qty * 'a' + Name FROM T",
        "SELECT a FROM T WHERE d = {d '2024-01-01'}",
        "SELECT a FROM T; SELECT b FROM U",
    };
    // Passes only for SqlTranslateError or a type derived from it; returning normally or throwing
    // something else counts as a failure for that statement.
    for (const char *sql : bad)
        for (Dialect d : {Dialect::SQLite, Dialect::PostgreSQL})
            EXPECT_THROW(translateSql(QString::fromUtf8(sql), d, textColumn), SqlTranslateError) << sql;

    // Caught by hand because EXPECT_THROW checks the type alone, and the contents of the error
    // matter here.
    try {
        translateSql(QStringLiteral("SELECT IIF(a, b) FROM T"), Dialect::SQLite);
        // Reached only if nothing was thrown; it records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const SqlTranslateError &e) {
        // The number is the count of arguments found, 2 for IIF(a, b), not the three that IIF
        // takes.
        EXPECT_EQ(e.message(), QStringLiteral("Cannot translate IIF with 2 arguments"));
        // The error carries the whole statement as it was passed in, not a partly translated one.
        EXPECT_EQ(e.sql(), QStringLiteral("SELECT IIF(a, b) FROM T"));
    }
}

// Code that looks up a temporary table by name must arrive at the name used in translated
// statements, so these results match the translation rows: the '#' goes, the rest is lower-cased,
// and zt_ is put in front.
TEST(SqlTranslator, TemporaryTableName)
{
    EXPECT_EQ(temporaryTableName(QStringLiteral("#Temp1")), QStringLiteral("zt_temp1"));
    EXPECT_EQ(temporaryTableName(QStringLiteral("#RPT_Sales")), QStringLiteral("zt_rpt_sales"));
    // The check takes the source spelling, with its '#' and mixed case.
    EXPECT_TRUE(isTemporaryName(QStringLiteral("#TempPosting3")));
}
