// The account detail report: everything with "All", the items of a range
// balanced as at its end, and nothing at all when nothing matches.

#include "ARFixture.h"

#include "zarn/ar/ActDtRpt.h"
#include "zarn/common/ZarnException.h"

using namespace zarn;
using namespace zarn::ar;
using db::Money;

namespace {

class AccountDetailReport : public artest::ARMainFixture {
protected:
    AccountDetailReport()
    {
        con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, ADDR1, CITY) VALUES ('  1001', 'Kauri Floors', '1 Quay St', 'Nelson')"));
        // Settled before March; paid after the end of March; current.
        row("R1", "IN", "AR0001", 100, 0, QDate(2026, 1, 10));
        row("R1", "PA", "", 100, 0, QDate(2026, 2, 1));
        row("R2", "IN", "AR0002", 80, 0, QDate(2026, 2, 10));
        row("R2", "PA", "", 80, 0, QDate(2026, 4, 5));
        row("R3", "IN", "AR0003", 60, 60, QDate(2026, 3, 10));
    }
    void row(const char *ref, const char *type, const char *invNo, int amount, int balance, const QDate &date)
    {
        con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\", BATCH) "
                                     "VALUES ('  1001', :R, :N, :T, :A, :B, :D, '       9')"),
                      {{QStringLiteral("R"), QLatin1String(ref)}, {QStringLiteral("N"), QLatin1String(invNo)},
                       {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("A"), QVariant::fromValue(Money(amount))},
                       {QStringLiteral("B"), QVariant::fromValue(Money(balance))}, {QStringLiteral("D"), date}});
    }
    // The body's lines as text (columns joined by '|').
    static QStringList body(TActDtReport &report)
    {
        report.DoReport(200, 120);
        QStringList out;
        for (int i = 0; i < report.LineCount(); ++i) {
            const TRptLine &l = report.Line(i);
            if (l.kind == TLineType::liColumns || l.kind == TLineType::liLine) {
                QStringList texts;
                for (const QString &t : l.texts)
                    texts << t.trimmed();
                out << texts.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

TEST_F(AccountDetailReport, AllPrintsSettledItemsWithTheirPayments)
{
    TActDtReport report;
    const QStringList lines = body(report);
    EXPECT_TRUE(lines.contains(QStringLiteral("Customer : 1001 - Kauri Floors")));
    EXPECT_TRUE(lines.contains(QStringLiteral("9|IN|AR0001|10/01/2026|||")) ||
                lines.filter(QStringLiteral("|IN|AR0001|")).size() == 1);
    EXPECT_EQ(lines.filter(QStringLiteral("|PA|")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("Grand Total")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("Grand Total")).first().endsWith(QStringLiteral("60.00")));
}

TEST_F(AccountDetailReport, ARangeShowsItsItemsAsAtTheEnd)
{
    TActDtReport report;
    report.Dialog()->SetDateRange(true);
    report.Dialog()->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    const QStringList lines = body(report);
    // Paid before the end: absent. Paid after: the payment added back, not listed.
    EXPECT_TRUE(lines.filter(QStringLiteral("|AR0001|")).isEmpty());
    ASSERT_EQ(lines.filter(QStringLiteral("|AR0002|")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("|AR0002|")).first().endsWith(QStringLiteral("80.00|80.00")));
    EXPECT_TRUE(lines.filter(QStringLiteral("|PA|")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("Grand Total")).first().endsWith(QStringLiteral("140.00")));
}

TEST_F(AccountDetailReport, NothingMatchedPrintsNoGrandTotal)
{
    TActDtReport report;
    report.Dialog()->SetDateRange(true);
    report.Dialog()->SetDates(QDate(2020, 1, 1), QDate(2020, 1, 31));
    EXPECT_TRUE(body(report).filter(QStringLiteral("Grand Total")).isEmpty());
    EXPECT_TRUE(body(report).filter(QStringLiteral("Customer :")).isEmpty());
}

TEST_F(AccountDetailReport, AReversedRangeIsRefused)
{
    TActDtReport report;
    report.Dialog()->SetDateRange(true);
    report.Dialog()->SetDates(QDate(2026, 3, 31), QDate(2026, 3, 1));
    try {
        report.Dialog()->CheckDates();
        FAIL() << "accepted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6007);
    }
}

} // namespace
