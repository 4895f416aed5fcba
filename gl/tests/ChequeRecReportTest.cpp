// The cash account reconciliation report: which rows each choice lists,
// the totals after the last row, and the range checks.

#include "GLFixture.h"

#include "zarn/gl/ChequeRecReport.h"
#include "zarn/gl/GLText.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/db/DataSet.h"

using namespace zarn;
using db::Money;

namespace {

using gl::rs;

// Checks the cash account reconciliation report on an account of its own, T-BANK, so the demo's
// entries do not affect the rows or totals. The setup posts three rows that differ in their mark,
// side and period, and the tests vary one set of parameters over them. Reports are read back as
// text lines whose cells are divided by bars. The last test turns to the parameter check, which
// refuses a bad range with a message number.
class ChequeRecReport : public gltest::GLFixture {
protected:
    void SetUp() override
    {
        con().execute(rs("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\") VALUES ('T-BANK', 'Test bank', 'BA')"));
        // The rows' two periods, whatever years the dataset's periods cover.
        for (int month : {1, 2}) {
            // For month 1 this gives period "2601", real period "202601", a start of 1 January and
            // an end of 31 January, found as one day before the first of the next month.
            const QDate start(2026, month, 1);
            // Inserts just the periods that are missing, so a dataset that already covers 2026
            // keeps its own rows.
            con().execute(rs("INSERT INTO PERIODS (PERIOD, [START], [END], REALPERIOD) SELECT :P, :S, :E, :R "
                             "WHERE NOT EXISTS (SELECT 1 FROM PERIODS WHERE PERIOD = :P)"),
                          {{rs("P"), start.toString(rs("yyMM"))},
                           {rs("S"), start},
                           {rs("E"), start.addMonths(1).addDays(-1)},
                           {rs("R"), start.toString(rs("yyyyMM"))}});
        }
        // The three rows fall on 11, 12 and 13 January. Row 3 is dated in January but belongs to
        // period 2602, so a range by date and a range by period give different rows.
        row(1, "X", 100, 0, "2601");
        row(2, nullptr, 0, 40, "2601");
        row(3, "", 25, 0, "2602");
    }
    void row(int ref, const char *rec, int debit, int credit, const char *period)
    {
        posting::TGLInsertValues v;
        v.Acct = rs("T-BANK");
        // Right-aligned in eight places, as batch numbers are stored: row 1 gets five blanks and
        // "601".
        v.Batch = QStringLiteral("%1").arg(600 + ref, 8);
        v.Desc = QStringLiteral("Row %1").arg(ref);
        v.Source = rs("GL");
        v.Period = rs(period);
        v.UserName = rs("ADMIN");
        v.Date = QDate(2026, 1, 10 + ref);
        v.Debit = Money(debit);
        v.Credit = Money(credit);
        v.Ref = Money(ref);
        sqlstatements::TSQLStatement s;
        posting::GLInsertSQL(v, s);
        con().execute(s.Text, s.Params);
        // A null mark skips the update and leaves REC as the insert made it, while an empty one is
        // written; this is how rows 2 and 3 come to differ.
        if (rec)
            con().execute(rs("UPDATE GL SET REC = :R WHERE ACCT = 'T-BANK' AND REF = :F"), {{rs("R"), rs(rec)}, {rs("F"), ref}});
    }
    // The common starting point: T-BANK by date over January 2026, a range that holds all three
    // rows. Tests change single fields from here.
    gl::TChequeRecParams params(gl::TChequeRecParams::Show show)
    {
        gl::TChequeRecParams p;
        p.cashAcct = rs("T-BANK");
        p.show = show;
        p.start = QDate(2026, 1, 1);
        p.end = QDate(2026, 1, 31);
        return p;
    }
};

// The totals must follow the choice and not the account: All gives debits of 100 + 25 = 125 and
// credits of 40, Reconciled has row 1 alone, and Unreconciled has 25 and 40 from rows 2 and 3.
TEST_F(ChequeRecReport, EachChoiceListsItsRowsAndTheTotalsFollowTheLast)
{
    struct Case {
        gl::TChequeRecParams::Show show;
        QStringList rows;
        const char *debit, *credit;
    } cases[] = {
        {gl::TChequeRecParams::All, {rs("Row 1"), rs("Row 2"), rs("Row 3")}, "125.00", "40.00"},
        {gl::TChequeRecParams::Reconciled, {rs("Row 1")}, "100.00", "0.00"},
        // Null and empty marks are both unreconciled.
        {gl::TChequeRecParams::Unreconciled, {rs("Row 2"), rs("Row 3")}, "25.00", "40.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.show));
        gl::TChequeRecReport r(dm->MainCon(), params(c.show));
        ASSERT_TRUE(r.DoReport(60, 132));
        const QStringList all = gltest::lineTexts(r);
        QStringList rows;
        for (const QString &l : all)
            if (l.contains(rs("|Row "))) {
                // Sections count from 0, so 5 is the sixth cell, the description, and 2 below is
                // the third, the date.
                rows << l.section(QLatin1Char('|'), 5, 5).trimmed();
                // The date fills its 10 printed places whole.
                const QString date = l.section(QLatin1Char('|'), 2, 2);
                EXPECT_TRUE(date.size() <= 10 && QDate::fromString(date, db::shortDateFormat()).isValid()) << l.toStdString();
            }
        EXPECT_EQ(rows, c.rows);
        // The totals are looked for on the very last line, so a line printed after them would fail
        // the test.
        const QString last = all.last();
        EXPECT_TRUE(last.contains(rs(c.debit)) && last.contains(rs(c.credit))) << last.toStdString();
        const bool marked = std::any_of(all.begin(), all.end(), [](const QString &l) { return l.contains(rs("|*|")); });
        // The star marks a reconciled row. Row 1 is the one that has it, so it shows for All and
        // Reconciled and not for Unreconciled.
        EXPECT_EQ(marked, c.show != gl::TChequeRecParams::Unreconciled);
    }
    gl::TChequeRecParams none = params(gl::TChequeRecParams::All);
    // A day on which T-BANK has no entries: with no rows to list, DoReport must return false.
    none.start = none.end = QDate(2025, 1, 1);
    gl::TChequeRecReport empty(dm->MainCon(), none);
    EXPECT_FALSE(empty.DoReport(60, 132));
}

TEST_F(ChequeRecReport, TheChoicesArePageOnesOptionsBlockAboveTheColumnTitles)
{
    gl::TChequeRecParams byPeriod = params(gl::TChequeRecParams::Reconciled);
    // Switches the range from dates to periods. The dates stay filled in, yet the block is
    // expected to name the periods alone.
    byPeriod.byPeriod = true;
    byPeriod.startPeriod = rs("2601");
    byPeriod.endPeriod = rs("2602");
    const struct {
        gl::TChequeRecParams p;
        QStringList options;
    } cases[] = {
        {params(gl::TChequeRecParams::All),
         {rs("    Showing : All"), rs("    Range Used : Date"), rs("    Date Range : 1 January 2026 to 31 January 2026"),
          rs("    Cash Account : T-BANK")}},
        {byPeriod,
         {rs("    Showing : Reconciled"), rs("    Range Used : Period"), rs("    Period Range : 2601 to 2602"),
          rs("    Cash Account : T-BANK")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char('/')).toStdString());
        gl::TChequeRecReport r(dm->MainCon(), c.p);
        ASSERT_TRUE(r.DoReport(60, 132));
        const QStringList all = gltest::lineTexts(r);
        // Finds the line that is exactly "Options". The lines after it are checked by their
        // distance from it, so a missing heading has to stop the test here.
        const qsizetype at = all.indexOf(rs("Options"));
        ASSERT_GE(at, 0) << all.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(all.mid(at + 1, c.options.size()), c.options);
        // A rule closes the block; the column titles follow it.
        EXPECT_EQ(all.value(at + 1 + c.options.size()), rs("-"));
        const qsizetype titles =
            std::find_if(all.begin(), all.end(), [](const QString &l) { return l.contains(rs("ID #|")); }) - all.begin();
        EXPECT_GT(titles, at + c.options.size());
        // The body does not print them again.
        EXPECT_EQ(all.filter(rs("Cash Account :")).size(), 1);
    }
}

TEST_F(ChequeRecReport, RangesAreCheckedAndEqualBoundsPass)
{
    gl::TChequeRecParams p = params(gl::TChequeRecParams::All);
    p.byPeriod = true;
    struct Case {
        const char *start, *end;
        int refused;
    } cases[] = {{"2602", "2601", 6007}, {"2601", "2601", 0}, {"", "2601", 6042}, {"2601", "", 6042}, {"9950", "9951", 6006}};
    // An end before its start gives 6007 and a blank on either side 6042. Equal bounds give 0,
    // which here stands for a range that is accepted, and periods 9950 to 9951 give 6006.
    for (const Case &c : cases) {
        p.startPeriod = rs(c.start);
        p.endPeriod = rs(c.end);
        EXPECT_EQ(refused([&] { gl::CheckChequeRecParams(dm->MainCon(), p); }), c.refused) << c.start << "-" << c.end;
    }
    p.byPeriod = false;
    p.start = QDate(2026, 2, 1);
    p.end = QDate(2026, 1, 1);
    EXPECT_EQ(refused([&] { gl::CheckChequeRecParams(dm->MainCon(), p); }), 6007);
    // A range of a single day must pass, just as a single period does above.
    p.end = p.start;
    EXPECT_EQ(refused([&] { gl::CheckChequeRecParams(dm->MainCon(), p); }), 0);
    // By period the report lists the period's rows.
    p.byPeriod = true;
    // The dates still stand at 1 February, while row 3 is dated 13 January. Listing it therefore
    // also shows that the dates are ignored when the range is by period.
    p.startPeriod = p.endPeriod = rs("2602");
    gl::TChequeRecReport r(dm->MainCon(), p);
    ASSERT_TRUE(r.DoReport(60, 132));
    EXPECT_TRUE(gltest::lineTexts(r).join(rs("\n")).contains(rs("Row 3")));
}

} // namespace
