// The receivables aging and statements, one customer per case, read back
// from the tables the report prints.

#include "ServerProcsFixture.h"

namespace zarn::aep::test {
namespace {

using db::Money;


class ReceivablesAging : public ServerProcsTest {
protected:
    db::Params id(const QString &c) { return {{QStringLiteral("ID"), c}}; }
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
        const auto no = scalar(QStringLiteral("SELECT StmtNo FROM Stmt WHERE ID = :ID"), id(c));
        auto q = con->prepareNative(con->translate(QStringLiteral("SELECT REFERENCE, DEBIT, CREDIT FROM STMTDET WHERE STMTNO = "
                                                                  ":N ORDER BY [DATE], REFERENCE")),
                                    {{QStringLiteral("N"), no}});
        con->execNative(q, QStringLiteral("STMTDET"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toString().trimmed(), Money::fromDouble(q.value(1).toDouble()).toString(),
                                                  Money::fromDouble(q.value(2).toDouble()).toString());
        return out;
    }
};

TEST_F(ReceivablesAging, AnItemIsBracketedByItsOwnDateAndLaterOnesAreAgedForward)
{
    struct Case {
        const char *id;
        QDate date;
        const char *bracket;
    };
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
        for (const char *col : {"Current", "Over30", "Over60", "Over90", "FCurrent", "FOver30", "FOver60", "FOver90"})
            EXPECT_EQ(aging(who, col), qstrcmp(col, c.bracket) == 0 ? m(100) : Money()) << c.id << " " << col;
        EXPECT_EQ(agingLines(who), 1) << c.id;
        EXPECT_EQ(aging(who, "Balance") + aging(who, "FBalance"), m(100)) << c.id;
    }
}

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
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastPmt FROM ARAGING WHERE ID = :ID"), id(c)).toDate(), kCurrentStart.addDays(19));
    EXPECT_EQ(statementLines(c), (QStringList{QStringLiteral("INV11 100.00 0.00"), QStringLiteral("INV12 50.00 0.00"),
                                              QStringLiteral("INV11 0.00 100.00")}));
}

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
    ar(c, QStringLiteral("R15"), QStringLiteral("INV16"), kCurrentStart.addDays(13), QStringLiteral("DR"), 30,
       QStringLiteral("Unapplied Payment Applied"));
    ageReceivables();
    EXPECT_EQ(aging(c, "Current"), m(-50));
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(Amt) FROM ARAgingDet WHERE ID = :ID"), id(c)), m(-50));
    EXPECT_EQ(stmt(c, "Credit"), m(50));
    EXPECT_EQ(stmt(c, "Current"), Money()) << "unapplied payments are credit, not brackets, on the statement";
}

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
    con->execute(QStringLiteral("INSERT INTO ARAgeHist (PERIOD, ID, REFERENCE, INVNO, [DATE], [DESC], AMT, BAL, TYPE) "
                                "VALUES ('2602', :ID, 'R18', 'INV18', :D, 'Old', 100, 100, 'IN')"),
                 {{QStringLiteral("ID"), c}, {QStringLiteral("D"), kOver30Start.addDays(14)}});
    ar(c, QStringLiteral("R18"), QStringLiteral("INV18"), kCurrentStart.addDays(3), QStringLiteral("PA"), 25, QStringLiteral("Payment"));
    ar(c, QStringLiteral("R19"), QStringLiteral("INV19"), kCurrentStart.addDays(3), QStringLiteral("IN"), 500);
    ageReceivables(true, QStringLiteral("2602"));
    EXPECT_EQ(aging(c, "Over30"), m(75));
    EXPECT_EQ(aging(c, "Balance"), m(75)) << "the live invoice is not in the period";
    ageReceivables();
    EXPECT_EQ(aging(c, "Balance"), m(500));
}

TEST_F(ReceivablesAging, ASecondRunLeavesNoLineOfTheFirstAndNumbersStatementsInCustomerOrder)
{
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
    ASSERT_EQ(lines, 3);
    ageReceivables();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ARAgingDet")), lines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STMTDET")), stmtLines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STMTDET WHERE NOT STMTNO IN (SELECT StmtNo FROM Stmt)")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StmtNo FROM Stmt WHERE ID = '  9921'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StmtNo FROM Stmt WHERE ID = '  9922'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Company FROM Stmt WHERE ID = '  9923'")).toString(), QStringLiteral("Mrs Lark"))
        << "a residential customer's title and name joined by one blank";
}

} // namespace
} // namespace zarn::aep::test
