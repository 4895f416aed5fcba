// The receivables aging and statements, one customer per case, read back
// from the tables the report prints.

#include "ServerProcsFixture.h"

#include "zarn/db/Errors.h"

namespace zarn::aep::test {
namespace {

using db::Money;


// Each test writes Cust and AR rows, runs the aging and reads ARAGING, ARAgingDet, Stmt and
// STMTDET back through these helpers. The single-column readers return Money; the row readers
// return strings, so that a table-driven case can state a whole row at once. The rows of one item
// share a Reference, and that ties payments, credits and debits to it: in case 9943 the credit
// CR43 belongs to INV43 through RA43, although the invoice numbers differ.
class ReceivablesAging : public ServerProcsTest {
protected:
    db::Params id(const QString &c) { return {{QStringLiteral("ID"), c}}; }
    // The column name is put into the text because SQL cannot bind an identifier, while the
    // customer is bound. A NULL reads as zero through money(), so a zero here does not prove that
    // an amount was stored.
    Money aging(const QString &c, const char *column)
    {
        return money(QStringLiteral("SELECT %1 FROM ARAGING WHERE ID = :ID").arg(QLatin1String(column)), id(c));
    }
    Money stmt(const QString &c, const char *column)
    {
        return money(QStringLiteral("SELECT %1 FROM Stmt WHERE ID = :ID").arg(QLatin1String(column)), id(c));
    }
    int agingLines(const QString &c) { return count(QStringLiteral("SELECT COUNT(*) FROM ARAgingDet WHERE ID = :ID"), id(c)); }
    // The customer's statement lines as "reference debit credit".
    QStringList statementLines(const QString &c)
    {
        QStringList out;
        // The detail lines are reached through the statement number, so it has to be looked up
        // first. Case 9944 has no statement and expects an empty list from here.
        const auto no = scalar(QStringLiteral("SELECT StmtNo FROM Stmt WHERE ID = :ID"), id(c));
        // Sorting by date, then reference, gives the expected lists a fixed order. REFERENCE holds
        // the AR row's InvNo, not its Reference: the row with R11 and INV11 reads back as INV11.
        auto q = con->prepareNative(con->translate(QStringLiteral("SELECT REFERENCE, DEBIT, CREDIT FROM STMTDET WHERE STMTNO = "
                                                                  ":N ORDER BY [DATE], REFERENCE")),
                                    {{QStringLiteral("N"), no}});
        con->execNative(q, QStringLiteral("STMTDET"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toString().trimmed(), Money::fromDouble(q.value(1).toDouble()).toString(),
                                                  Money::fromDouble(q.value(2).toDouble()).toString());
        return out;
    }
    // Drops the cents to keep the row strings short, so a difference of less than one unit may not
    // show in them. The Money comparisons elsewhere are the exact ones.
    static QString whole(const QVariant &v) { return Money::fromDouble(v.toDouble()).toString(0); }
    // The customer's ARAGING row as "current over30 over60 over90 | the
    // future four", or "none".
    QString agingRow(const QString &c)
    {
        const QVariantList r = con->row(QStringLiteral("SELECT [Current], Over30, Over60, Over90, FCurrent, FOver30, FOver60, "
                                                       "FOver90 FROM ARAGING WHERE ID = :ID"),
                                        id(c));
        if (r.isEmpty())
            return QStringLiteral("none");
        QStringList out;
        // Index 4 is FCurrent, the first of the future brackets, so the bar goes in front of it: a
        // future credit of 30 in the second bracket reads "100 0 0 0 | 0 -30 0 0".
        for (int i = 0; i < r.size(); ++i)
            out << (i == 4 ? QStringLiteral("| ") : QString()) + whole(r[i]);
        return out.join(QLatin1Char(' '));
    }
    // The customer's Stmt row as "current over30 over60 over90 credit
    // broughtforward", or "none".
    QString stmtRow(const QString &c)
    {
        const QVariantList r = con->row(
            QStringLiteral("SELECT [Current], Over30, Over60, Over90, Credit, BForward FROM Stmt WHERE ID = :ID"), id(c));
        if (r.isEmpty())
            return QStringLiteral("none");
        QStringList out;
        for (const QVariant &v : r)
            out << whole(v);
        return out.join(QLatin1Char(' '));
    }
    // A NULL date becomes an invalid QDate, whose text is empty. That is why the cases write ""
    // for a customer with no payment on that side of the period end.
    QString date(const char *column, const QString &c)
    {
        return scalar(QStringLiteral("SELECT %1 FROM ARAGING WHERE ID = :ID").arg(QLatin1String(column)), id(c))
            .toDate()
            .toString(Qt::ISODate);
    }
};

// Puts one invoice of 100 on or next to a bracket edge for each customer, so that an edge moved by
// a day shows up as an amount in the neighbouring column.
TEST_F(ReceivablesAging, AnItemIsBracketedByItsOwnDateAndLaterOnesAreAgedForward)
{
    struct Case {
        const char *id;
        QDate date;
        const char *bracket;
    };
    // With a period of March 2026, the past brackets follow calendar months: 28 February is
    // Over30, 31 January is Over60 and 31 December is Over90. The future ones count days from the
    // period end: day 30 (30 April) is still FCurrent, day 31 (1 May) is FOver30 and day 91 (30
    // June) is FOver90.
    const Case cases[] = {
        {"  9901", kCurrentEnd.addDays(31), "FOver30"}, {"  9902", kCurrentEnd.addDays(30), "FCurrent"},
        {"  9903", kCurrentEnd, "Current"},             {"  9904", kCurrentStart.addDays(-1), "Over30"},
        {"  9905", kOver30Start.addDays(-1), "Over60"}, {"  9906", kOver60Start.addDays(-1), "Over90"},
        {"  9907", kCurrentEnd.addDays(91), "FOver90"},
    };
    for (const Case &c : cases) {
        customer(QLatin1String(c.id));
        ar(QLatin1String(c.id), QStringLiteral("R") + QLatin1String(c.id).trimmed(), QStringLiteral("INV") + QLatin1String(c.id).trimmed(),
           c.date, QStringLiteral("IN"), 100);
    }
    EXPECT_EQ(ageReceivables(), 0) << "the aging reports no rows";
    for (const Case &c : cases) {
        const QString who = QLatin1String(c.id);
        // All eight columns are checked, not just the expected one, so an item counted in two
        // brackets fails as well as one in the wrong bracket.
        for (const char *col : {"Current", "Over30", "Over60", "Over90", "FCurrent", "FOver30", "FOver60", "FOver90"})
            EXPECT_EQ(aging(who, col), qstrcmp(col, c.bracket) == 0 ? m(100) : Money()) << c.id << " " << col;
        EXPECT_EQ(agingLines(who), 1) << c.id;
        EXPECT_EQ(aging(who, "Balance") + aging(who, "FBalance"), m(100)) << c.id;
    }
}

// A paid item has nothing left to age, but both its invoice and its payment fall in the period and
// must appear on the statement.
TEST_F(ReceivablesAging, AnInvoicePaidInFullInThePeriodIsOnTheStatementOnly)
{
    const QString c = QStringLiteral("  9911");
    customer(c);
    ar(c, QStringLiteral("R11"), QStringLiteral("INV11"), kCurrentStart.addDays(4), QStringLiteral("IN"), 100);
    ar(c, QStringLiteral("R11"), QStringLiteral("INV11"), kCurrentStart.addDays(19), QStringLiteral("PA"), 100, QStringLiteral("Payment"));
    // An open one, so the customer has an aging row to carry the payment date.
    ar(c, QStringLiteral("R12"), QStringLiteral("INV12"), kCurrentStart.addDays(9), QStringLiteral("IN"), 50);
    ageReceivables();
    EXPECT_EQ(agingLines(c), 1) << "only the open invoice";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ARAgingDet WHERE ID = :ID AND InvNo = 'INV11'"), id(c)), 0);
    EXPECT_EQ(aging(c, "Current"), m(50));
    // The date comes from the payment of INV11, which has no aging line itself. The last payment
    // therefore has to be gathered from settled items too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastPmt FROM ARAGING WHERE ID = :ID"), id(c)).toDate(), kCurrentStart.addDays(19));
    // The lines run by date across both items: invoices on 5 and 10 March, then the payment on 20
    // March. The payment carries INV11 as well, but in the credit column.
    EXPECT_EQ(statementLines(c), (QStringList{QStringLiteral("INV11 100.00 0.00"), QStringLiteral("INV12 50.00 0.00"),
                                              QStringLiteral("INV11 0.00 100.00")}));
}

// An invoice of 100 from 10 February takes a payment of 40 on 15 March. What was owed when the
// period opened is 100, and 100 - 40 = 60 is what the older brackets must hold at its end.
TEST_F(ReceivablesAging, BroughtForwardLessThePeriodsPaymentsEqualsTheOlderBrackets)
{
    const QString c = QStringLiteral("  9912");
    customer(c);
    ar(c, QStringLiteral("R13"), QStringLiteral("INV13"), kOver30Start.addDays(9), QStringLiteral("IN"), 100);
    ar(c, QStringLiteral("R13"), QStringLiteral("INV13"), kCurrentStart.addDays(14), QStringLiteral("PA"), 40, QStringLiteral("Payment"));
    ageReceivables();
    EXPECT_EQ(stmt(c, "Over30"), m(60));
    EXPECT_EQ(stmt(c, "BForward"), m(100));
    EXPECT_EQ(stmt(c, "BForward") - m(40), stmt(c, "Over30") + stmt(c, "Over60") + stmt(c, "Over90"));
    EXPECT_EQ(statementLines(c), QStringList{QStringLiteral("INV13 0.00 40.00")}) << "the old invoice is brought forward, not listed";
}

// The payment is dated 10 April, ten days after the period end, so it must not reduce what was
// owed on 31 March. It gets a detail line of its own: 100 and -30 make two lines that sum to 70.
TEST_F(ReceivablesAging, APaymentAfterThePeriodLeavesTheInvoiceCurrentInFullAndIsAgedForward)
{
    const QString c = QStringLiteral("  9913");
    customer(c);
    ar(c, QStringLiteral("R14"), QStringLiteral("INV14"), kCurrentStart.addDays(9), QStringLiteral("IN"), 100);
    ar(c, QStringLiteral("R14"), QStringLiteral("INV14"), kCurrentEnd.addDays(10), QStringLiteral("PA"), 30, QStringLiteral("Payment"));
    ageReceivables();
    EXPECT_EQ(aging(c, "Current"), m(100));
    EXPECT_EQ(aging(c, "FCurrent"), m(-30));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FLastPmt FROM ARAGING WHERE ID = :ID"), id(c)).toDate(), kCurrentEnd.addDays(10));
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(Amt) FROM ARAgingDet WHERE ID = :ID"), id(c)), m(70));
    EXPECT_EQ(agingLines(c), 2);
    EXPECT_EQ(stmt(c, "Current"), m(100));
}

TEST_F(ReceivablesAging, AnUnappliedPaymentPartlyUsedIsAgedAndCreditedForTheRestOnly)
{
    const QString c = QStringLiteral("  9914");
    customer(c);
    ar(c, QStringLiteral("R15"), QString(), kCurrentStart.addDays(11), QStringLiteral("UN"), 80, QStringLiteral("Unapplied"));
    // This debit uses up part of the unapplied payment. It names INV16 but shares R15 with the
    // payment, so it is netted there: -80 + 30 = -50.
    ar(c, QStringLiteral("R15"), QStringLiteral("INV16"), kCurrentStart.addDays(13), QStringLiteral("DR"), 30,
       QStringLiteral("Unapplied Payment Applied"));
    ageReceivables();
    EXPECT_EQ(aging(c, "Current"), m(-50));
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(Amt) FROM ARAgingDet WHERE ID = :ID"), id(c)), m(-50));
    // The same remainder has opposite signs in the two tables: -50 in an aging bracket, but a
    // positive 50 in the statement's Credit.
    EXPECT_EQ(stmt(c, "Credit"), m(50));
    EXPECT_EQ(stmt(c, "Current"), Money()) << "unapplied payments are credit, not brackets, on the statement";
}

// The description "Unapplied Payment Applied" sets this payment apart from an ordinary one. Its 60
// still reduces the invoice to 40, yet the statement lists the invoice alone.
TEST_F(ReceivablesAging, LinesAppliedFromAnUnappliedPaymentCountButAreNotListed)
{
    const QString c = QStringLiteral("  9915");
    customer(c);
    ar(c, QStringLiteral("R17"), QStringLiteral("INV17"), kCurrentStart.addDays(1), QStringLiteral("IN"), 100);
    ar(c, QStringLiteral("R17"), QStringLiteral("INV17"), kCurrentStart.addDays(2), QStringLiteral("PA"), 60,
       QStringLiteral("Unapplied Payment Applied"));
    ageReceivables();
    EXPECT_EQ(aging(c, "Current"), m(40));
    EXPECT_EQ(agingLines(c), 1);
    EXPECT_EQ(statementLines(c), QStringList{QStringLiteral("INV17 100.00 0.00")});
}

TEST_F(ReceivablesAging, FromHistoryTheItemsComeFromThePeriodAndTheirAppliedLinesAreLive)
{
    const QString c = QStringLiteral("  9916");
    customer(c);
    // The history row is the item to be aged, dated 15 February, and is written straight into
    // ARAgeHist with no matching invoice in AR.
    con->execute(QStringLiteral("INSERT INTO ARAgeHist (PERIOD, ID, REFERENCE, INVNO, [DATE], [DESC], AMT, BAL, TYPE) "
                                "VALUES ('2602', :ID, 'R18', 'INV18', :D, 'Old', 100, 100, 'IN')"),
                 {{QStringLiteral("ID"), c}, {QStringLiteral("D"), kOver30Start.addDays(14)}});
    // This live payment shares R18 with the history item and is taken off it, giving 100 - 25 =
    // 75, although it is dated after the item's own period.
    ar(c, QStringLiteral("R18"), QStringLiteral("INV18"), kCurrentStart.addDays(3), QStringLiteral("PA"), 25, QStringLiteral("Payment"));
    ar(c, QStringLiteral("R19"), QStringLiteral("INV19"), kCurrentStart.addDays(3), QStringLiteral("IN"), 500);
    ageReceivables(true, QStringLiteral("2602"));
    EXPECT_EQ(aging(c, "Over30"), m(75));
    EXPECT_EQ(aging(c, "Balance"), m(75)) << "the live invoice is not in the period";
    // Run again from the live ledger, the history item is gone and the payment for R18 has no item
    // to reduce. The balance is INV19 alone, 500 and not 475.
    ageReceivables();
    EXPECT_EQ(aging(c, "Balance"), m(500));
}

TEST_F(ReceivablesAging, ASecondRunLeavesNoLineOfTheFirstAndNumbersStatementsInCustomerOrder)
{
    // 9922 is written before 9921 on purpose: the numbering checks below would pass by insertion
    // order alone if the two were written in sequence.
    for (const char *c : {"  9922", "  9921"}) {
        customer(QLatin1String(c));
        ar(QLatin1String(c), QStringLiteral("R") + QLatin1String(c).trimmed(), QStringLiteral("I") + QLatin1String(c).trimmed(),
           kCurrentStart.addDays(5), QStringLiteral("IN"), 10);
    }
    customer(QStringLiteral("  9923"), QStringLiteral("Lark"), false, QStringLiteral("Mrs"));
    ar(QStringLiteral("  9923"), QStringLiteral("R9923"), QStringLiteral("I9923"), kCurrentStart, QStringLiteral("IN"), 5);
    ageReceivables();
    const int lines = count(QStringLiteral("SELECT COUNT(*) FROM ARAgingDet"));
    const int stmtLines = count(QStringLiteral("SELECT COUNT(*) FROM STMTDET"));
    // Stops the test here if the first run did not write one line per customer. Otherwise the
    // comparison after the second run could pass on two empty tables.
    ASSERT_EQ(lines, 3);
    ageReceivables();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ARAgingDet")), lines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STMTDET")), stmtLines);
    // Looks for detail lines whose statement is gone. Equal counts alone would not show lines left
    // under a number that the second run no longer uses.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STMTDET WHERE NOT STMTNO IN (SELECT StmtNo FROM Stmt)")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StmtNo FROM Stmt WHERE ID = '  9921'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StmtNo FROM Stmt WHERE ID = '  9922'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Company FROM Stmt WHERE ID = '  9923'")).toString(), QStringLiteral("Mrs Lark"))
        << "a residential customer's title and name joined by one blank";
}

TEST_F(ReceivablesAging, EachCustomersItemsAndTheirLinesGiveItsAgingAndStatement)
{
    // One AR row of a case. Rows with the same ref belong to one item, and an empty invNo is used
    // for payments on account.
    struct Row {
        const char *ref, *invNo;
        QDate date;
        const char *type;
        double amount;
        const char *desc;
    };
    // The aging and stmt strings are in the form agingRow() and stmtRow() return, "none" standing
    // for no row. An empty date means no payment, and stmtLines is in the order of
    // statementLines().
    struct Case {
        const char *id, *what;
        std::vector<Row> rows;
        const char *aging, *stmt;
        int agingLines;
        QStringList stmtLines;
        const char *lastPmt, *futureLastPmt;
    };
    const QDate jan10(2026, 1, 10), jan20(2026, 1, 20), feb10(2026, 2, 10), feb15(2026, 2, 15);
    const QDate mar(2026, 3, 1);
    // In each case with a statement, the amount brought forward plus the listed debits less the
    // listed credits equals the statement's brackets. For 9941, 200 + 20 - 50 = 170. For 9946 the
    // applied payment is not listed, so -30 is brought forward to offset the listed invoice of 30,
    // which leaves 0. The payment dates follow the row type: the CR of 9943 sets none, while the
    // UN of 9945 sets the future one.
    const Case cases[] = {
        {"  9941", "an over-60 invoice with a debit and a payment in the period is brought forward at what it owed then",
         {{"RA41", "INV41", jan10, "IN", 200, "Invoice"}, {"RA41", "INV41", mar.addDays(4), "DR", 20, "Freight"},
          {"RA41", "INV41", mar.addDays(19), "PA", 50, "Payment"}},
         "0 0 170 0 | 0 0 0 0", "0 0 170 0 0 200", 1, {"INV41 20.00 0.00", "INV41 0.00 50.00"}, "2026-03-20", ""},
        {"  9942", "a payment before the period is neither listed nor brought forward again",
         {{"RA42", "INV42", jan20, "IN", 100, "Invoice"}, {"RA42", "INV42", feb15, "PA", 30, "Payment"}},
         "0 0 70 0 | 0 0 0 0", "0 0 70 0 0 70", 1, {}, "2026-02-15", ""},
        {"  9943", "a credit after the period leaves the invoice current in full and is aged forward on its own line",
         {{"RA43", "INV43", mar.addDays(9), "IN", 100, "Invoice"}, {"RA43", "CR43", kCurrentEnd.addDays(40), "CR", 30, "Credit"}},
         "100 0 0 0 | 0 -30 0 0", "100 0 0 0 0 0", 2, {"INV43 100.00 0.00"}, "", ""},
        {"  9944", "a future invoice and its future payment are aged forward only, with no statement",
         {{"RA44", "INV44", kCurrentEnd.addDays(10), "IN", 100, "Invoice"},
          {"RA44", "INV44", kCurrentEnd.addDays(20), "PA", 60, "Payment"}},
         "0 0 0 0 | 40 0 0 0", "none", 2, {}, "", "2026-04-20"},
        {"  9945", "a future unapplied payment is aged forward negative and is the statement's credit",
         {{"RA45", "INV45", mar.addDays(4), "IN", 50, "Invoice"}, {"RB45", "", kCurrentEnd.addDays(5), "UN", 40, "On account"}},
         "50 0 0 0 | -40 0 0 0", "50 0 0 0 40 0", 2, {"INV45 50.00 0.00"}, "", "2026-04-05"},
        {"  9946", "an older unapplied payment partly applied in the period is aged and credited for the rest",
         {{"RA46", "INV46", mar.addDays(9), "IN", 30, "Invoice"},
          {"RA46", "INV46", mar.addDays(9), "PA", 30, "Unapplied Payment Applied"},
          {"RB46", "", feb10, "UN", 100, "On account"},
          {"RB46", "INV46", mar.addDays(9), "DR", 30, "Unapplied Payment Applied"}},
         "0 -70 0 0 | 0 0 0 0", "0 0 0 0 70 -30", 1, {"INV46 30.00 0.00"}, "2026-03-10", ""},
        {"  9947", "a payment of the other kind pays the invoice like any other",
         {{"RA47", "INV47", mar.addDays(2), "IN", 80, "Invoice"}, {"RA47", "PP47", mar.addDays(7), "PP", 80, "Card"}},
         "none", "0 0 0 0 0 0", 0, {"INV47 80.00 0.00", "PP47 0.00 80.00"}, "", ""},
        {"  9948", "a late charge on the last day of the period is current and a debit",
         {{"RA48", "LC48", kCurrentEnd, "LC", 15, "Late charge"}},
         "15 0 0 0 | 0 0 0 0", "15 0 0 0 0 0", 1, {"LC48 15.00 0.00"}, "", ""},
        {"  9949", "a credit of a negative amount is listed on the other side",
         {{"RA49", "INV49", mar.addDays(1), "IN", 100, "Invoice"}, {"RA49", "CR49", mar.addDays(3), "CR", -10, "Credit reversed"}},
         "110 0 0 0 | 0 0 0 0", "110 0 0 0 0 0", 1, {"INV49 100.00 0.00", "CR49 10.00 0.00"}, "", ""},
    };
    // All customers are written before a single run, so items or totals carried over from one
    // customer to the next would break a later case.
    for (const Case &c : cases) {
        customer(QLatin1String(c.id));
        for (const Row &r : c.rows)
            ar(QLatin1String(c.id), QLatin1String(r.ref), QLatin1String(r.invNo), r.date, QLatin1String(r.type), r.amount,
               QLatin1String(r.desc));
    }
    ageReceivables();
    for (const Case &c : cases) {
        const QString who = QLatin1String(c.id);
        EXPECT_EQ(agingRow(who), QLatin1String(c.aging)) << c.what;
        EXPECT_EQ(stmtRow(who), QLatin1String(c.stmt)) << c.what;
        EXPECT_EQ(agingLines(who), c.agingLines) << c.what;
        EXPECT_EQ(statementLines(who), c.stmtLines) << c.what;
        // 9947 is paid in full and has no aging row, so there are no dates or sums to compare.
        if (QLatin1String(c.aging) != QLatin1String("none")) {
            EXPECT_EQ(date("LastPmt", who), QLatin1String(c.lastPmt)) << c.what;
            EXPECT_EQ(date("FLastPmt", who), QLatin1String(c.futureLastPmt)) << c.what;
            EXPECT_EQ(aging(who, "Balance"),
                      aging(who, "Current") + aging(who, "Over30") + aging(who, "Over60") + aging(who, "Over90"))
                << c.what;
            EXPECT_EQ(aging(who, "FBalance"),
                      aging(who, "FCurrent") + aging(who, "FOver30") + aging(who, "FOver60") + aging(who, "FOver90"))
                << c.what;
            // Current and future lines are summed together: 9943 has lines of 100 and -30, which
            // must equal its Balance of 100 plus its FBalance of -30.
            EXPECT_EQ(money(QStringLiteral("SELECT SUM(Amt) FROM ARAgingDet WHERE ID = :ID"), id(who)),
                      aging(who, "Balance") + aging(who, "FBalance"))
                << c.what << ": the lines add up to the row";
        }
        // The statement balance covers the brackets and leaves Credit out: 9945 has a balance of
        // 50 beside a credit of 40. 9944 has no statement and is skipped.
        if (QLatin1String(c.stmt) != QLatin1String("none")) {
            EXPECT_EQ(stmt(who, "Balance"), stmt(who, "Current") + stmt(who, "Over30") + stmt(who, "Over60") + stmt(who, "Over90"))
                << c.what;
        }
    }
}

// Guards against a query per item: the number of statements that name AR must stay the same when
// one customer grows from one item to nine.
TEST_F(ReceivablesAging, ACustomersAppliedLinesAreReadInOneStatementHoweverManyItemsItHas)
{
    const QString c = QStringLiteral("  9917");
    customer(c);
    ar(c, QStringLiteral("R20"), QStringLiteral("INV20"), kCurrentStart.addDays(1), QStringLiteral("IN"), 100);
    ar(c, QStringLiteral("R20"), QStringLiteral("INV20"), kCurrentStart.addDays(2), QStringLiteral("PA"), 10, QStringLiteral("Payment"));
    const auto readsOfTheLedger = [&] {
        int reads = 0;
        con->watchStatements([&](const QString &sql) {
            if (db::Connection::tablesNamed(sql).contains(QStringLiteral("AR")))
                ++reads;
        });
        ageReceivables();
        // The watcher holds a reference to the local reads, so it has to be removed before this
        // lambda returns.
        con->watchStatements({});
        return reads;
    };
    const int oneItem = readsOfTheLedger();
    // Without this check, a watcher that saw nothing would make the comparison below 0 against 0.
    ASSERT_GT(oneItem, 0) << "the ledger is read by the statements watched";
    EXPECT_EQ(aging(c, "Current"), m(90));
    // Adds eight items, each 100 - 20 - 10 = 70, so Current becomes 90 + 560 = 650. The latest row
    // falls on 11 March, which keeps everything inside the period.
    for (int i = 21; i < 29; ++i) {
        const QString ref = QStringLiteral("R%1").arg(i), inv = QStringLiteral("INV%1").arg(i);
        ar(c, ref, inv, kCurrentStart.addDays(i - 20), QStringLiteral("IN"), 100);
        ar(c, ref, inv, kCurrentStart.addDays(i - 19), QStringLiteral("PA"), 20, QStringLiteral("Payment"));
        ar(c, ref, inv, kCurrentStart.addDays(i - 18), QStringLiteral("CR"), 10, QStringLiteral("Credit"));
    }
    EXPECT_EQ(readsOfTheLedger(), oneItem);
    EXPECT_EQ(aging(c, "Current"), m(90 + 8 * 70));
}

TEST_F(ReceivablesAging, TheHistoryPeriodIsBoundNotWrittenIntoTheStatement)
{
    const QString c = QStringLiteral("  9918");
    customer(c);
    // The quote makes the value recognisable in a statement's text, either as it stands or doubled
    // by escaping. The loop at the end looks for both forms.
    const QString period = QStringLiteral("2'02");
    con->execute(QStringLiteral("INSERT INTO ARAgeHist (PERIOD, ID, REFERENCE, INVNO, [DATE], [DESC], AMT, BAL, TYPE) "
                                "VALUES (:P, :ID, 'R30', 'INV30', :D, 'Old', 60, 60, 'IN')"),
                 {{QStringLiteral("P"), period}, {QStringLiteral("ID"), c}, {QStringLiteral("D"), kOver30Start.addDays(3)}});
    QStringList texts;
    con->watchStatements([&](const QString &sql) { texts << sql; });
    ageReceivables(true, period);
    con->watchStatements({});
    // Shows that the run did find the period with the quote in it; otherwise the text checks could
    // pass on a run that read no history.
    EXPECT_EQ(aging(c, "Over30"), m(60));
    for (const QString &t : texts)
        EXPECT_FALSE(t.contains(QLatin1String("2'02")) || t.contains(QLatin1String("2''02"))) << t.toStdString();
}

TEST_F(ReceivablesAging, AFailureLeavesEveryCustomerWhollyAgedOrNotAtAll)
{
    // The first has no statement line, the second one that is refused.
    customer(QStringLiteral("  9971"));
    // Dated 3 February, this invoice is brought forward rather than listed, so 9971 never reaches
    // the refused insert. INV72 falls in March and does.
    ar(QStringLiteral("  9971"), QStringLiteral("R71"), QStringLiteral("INV71"), kOver30Start.addDays(2), QStringLiteral("IN"), 40);
    customer(QStringLiteral("  9972"));
    ar(QStringLiteral("  9972"), QStringLiteral("R72"), QStringLiteral("INV72"), kCurrentStart.addDays(2), QStringLiteral("IN"), 60);
    refuse("INSERT", QStringLiteral("STMTDET"));
    // Gives the counts of aging rows, detail lines and statements, so "1 1 1" is a customer
    // written whole and "0 0 0" one with nothing left behind.
    const auto written = [&](const char *c) {
        const db::Params p{{QStringLiteral("ID"), QLatin1String(c)}};
        return QStringLiteral("%1 %2 %3")
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM ARAGING WHERE ID = :ID"), p))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM ARAgingDet WHERE ID = :ID"), p))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM Stmt WHERE ID = :ID"), p));
    };
    // Unwatched, the customers go in one unit: none of it stays.
    EXPECT_THROW(ageReceivables(), db::DbError);
    EXPECT_EQ(written("  9971"), QStringLiteral("0 0 0"));
    EXPECT_EQ(written("  9972"), QStringLiteral("0 0 0"));
    // Watched, each customer is a unit of its own: the first stays whole.
    const QDateTime at = QDateTime::currentDateTime();
    con->execute(QStringLiteral("INSERT INTO Progress (ID, [Current], [Max]) VALUES (:ID, 0, 0)"), {{QStringLiteral("ID"), at}});
    // The key is read back instead of reusing at, so the procedure gets the value as the database
    // stored it, whatever precision it keeps for times.
    const QVariant key = scalar(QStringLiteral("SELECT ID FROM Progress"));
    // Passing a Progress key in place of the default 0 makes the run a watched one. 9971 comes
    // first in customer order and is kept before 9972 fails.
    EXPECT_THROW(ageReceivables(false, {}, key), db::DbError);
    EXPECT_EQ(written("  9971"), QStringLiteral("1 1 1"));
    EXPECT_EQ(written("  9972"), QStringLiteral("0 0 0"));
}

} // namespace
} // namespace zarn::aep::test
