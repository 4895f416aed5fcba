// What GL rows add to the accounts' prepared sums and the period's snapshot,
// run on a demo shop and read back from the two tables.

#include "zarn/posting/AccountSums.h"

#include "zarn/db/Connection.h"
#include "zarn/db/StatementList.h"
#include "zarn/sqlstatements/SQLLines.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using namespace zarn;
using db::Money;
using posting::TAccountSums;

namespace {

QString as(const char *t) { return QString::fromUtf8(t); }

class AccountSums : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = ds.connect();
        con->execute(as("UPDATE Sys SET RPTPDSTART = '2606'"));
        acct = con->scalar(as("SELECT MIN(ACCT) FROM ACCT WHERE HEADER = FALSE")).toString();
        ASSERT_FALSE(acct.isEmpty());
        con->execute(as("DELETE FROM GLHist WHERE ACCT = :A"), {{as("A"), acct}});
        con->execute(as("INSERT INTO GLHist (Acct, Period, CurDR, CurCR, OldDR, OldCR) VALUES (:A, '2606', 1, 0, 0, 0)"),
                     {{as("A"), acct}});
    }
    // CurDR, CurCR, OldDR, OldCR of the account, then of its 2606 snapshot.
    std::vector<Money> sums()
    {
        std::vector<Money> out;
        for (const char *table : {"ACCT", "GLHist"}) {
            const QVariantList r = con->row(
                as("SELECT COALESCE(CURDR, 0), COALESCE(CURCR, 0), COALESCE(OLDDR, 0), COALESCE(OLDCR, 0) FROM %1 "
                   "WHERE ACCT = :A%2")
                    .arg(QLatin1String(table), QLatin1String(*table == 'G' ? " AND PERIOD = '2606'" : "")),
                {{as("A"), acct}});
            for (const QVariant &v : r)
                out.push_back(Money::fromDouble(v.toDouble()).rounded(2));
        }
        return out;
    }

    test::ShopDataset ds;
    db::ConnectionPtr con;
    QString acct;
};

TEST_F(AccountSums, ARowInTheReportingStartMovesCurrentSumsAnEarlierOneOldSumsALaterOneNothing)
{
    const Money z, ten = Money::fromDouble(10), four = Money::fromDouble(4);
    const struct {
        const char *period;
        Money debit, credit;
        std::vector<Money> moved; // as sums() lists them
    } cases[] = {
        {"2606", ten, z, {ten, z, z, z, ten, z, z, z}},
        {"2606", z, four, {z, four, z, z, z, four, z, z}},
        // Before the start: the chart's old sums; the period has no snapshot.
        {"2605", ten, z, {z, z, ten, z, z, z, z, z}},
        {"2607", ten, four, {z, z, z, z, z, z, z, z}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period);
        const std::vector<Money> before = sums();
        TAccountSums moves(*con);
        // Twice: summed into one update per column.
        moves.Add(acct, QLatin1String(c.period), c.debit, c.credit);
        moves.Add(acct, QLatin1String(c.period), c.debit, c.credit);
        sqlstatements::TSQLLines lines;
        moves.AddSQL(lines);
        EXPECT_EQ(lines.Count(), std::count_if(c.moved.begin(), c.moved.end(), [](Money m) { return !m.isZero(); }));
        sqlstatements::RunSQLLines(lines, *con);
        const std::vector<Money> after = sums();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i] - before[i], c.moved[i] + c.moved[i]) << "sum " << i;
    }
}

// The engine's batches verified their accounts: a miss fails their unit.
// Read on a connection, an account gone from the chart moves nothing.
TEST_F(AccountSums, AnAccountMissingFromTheChartFailsOnlyTheEnginesUnit)
{
    for (const bool engine : {true, false}) {
        SCOPED_TRACE(engine ? "the engine's" : "read on the connection");
        std::unique_ptr<TAccountSums> moves =
            engine ? std::make_unique<TAccountSums>(as("2606"), [](const QString &, const QString &) { return false; })
                   : std::make_unique<TAccountSums>(*con);
        moves->Add(as("99-99-9999"), as("2606"), Money::fromDouble(5), Money());
        moves->Add(acct, as("2606"), Money::fromDouble(5), Money());
        sqlstatements::TSQLLines lines;
        moves->AddSQL(lines);
        const std::vector<Money> before = sums();
        if (engine)
            EXPECT_THROW(sqlstatements::RunSQLLines(lines, *con), db::StatementListError);
        else
            sqlstatements::RunSQLLines(lines, *con);
        EXPECT_EQ(sums()[0] - before[0], engine ? Money() : Money::fromDouble(5));
    }
}

// A preparation may rebuild the snapshot between the read and the unit: read
// on a connection, a snapshot row gone since moves nothing and fails nothing.
TEST_F(AccountSums, ASnapshotRowRemovedSinceTheReadFailsOnlyTheEnginesUnit)
{
    for (const bool engine : {true, false}) {
        SCOPED_TRACE(engine ? "the engine's" : "read on the connection");
        con->execute(as("DELETE FROM GLHist WHERE ACCT = :A"), {{as("A"), acct}});
        con->execute(as("INSERT INTO GLHist (Acct, Period, CurDR, CurCR, OldDR, OldCR) VALUES (:A, '2606', 1, 0, 0, 0)"),
                     {{as("A"), acct}});
        std::unique_ptr<TAccountSums> moves =
            engine ? std::make_unique<TAccountSums>(as("2606"), [](const QString &, const QString &) { return true; })
                   : std::make_unique<TAccountSums>(*con);
        moves->Add(acct, as("2606"), Money::fromDouble(5), Money());
        sqlstatements::TSQLLines lines;
        moves->AddSQL(lines);
        con->execute(as("DELETE FROM GLHist WHERE ACCT = :A"), {{as("A"), acct}});
        const Money before = sums()[0];
        if (engine)
            EXPECT_THROW(sqlstatements::RunSQLLines(lines, *con), db::StatementListError);
        else
            sqlstatements::RunSQLLines(lines, *con);
        EXPECT_EQ(sums()[0] - before, engine ? Money() : Money::fromDouble(5));
    }
}

} // namespace
