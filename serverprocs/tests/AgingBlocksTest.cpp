// The agings over more parties than one block reads at once: every party
// aged from its own rows and headed by its own name, whichever block holds
// the party a line is written under, and the ledger read a fixed number of
// times per block.

#include "ServerProcsFixture.h"

#include "zarn/db/Transaction.h"

#include "../Aging.h"

namespace zarn::aep::test {
namespace {

class AgingBlocks : public ServerProcsTest {
protected:
    // Parties that are customers and vendors alike, each with an invoice in
    // both ledgers paid in part by a line written under the next party's id
    // (the last's under the first's), so that some line of every block
    // boundary lies across it.
    void fillParties(int parties)
    {
        db::Transaction tx(*con);
        const auto idOf = [](int i) { return QStringLiteral("%1").arg(800000 + i, 6); };
        for (int i = 0; i < parties; ++i) {
            const QString id = idOf(i), next = idOf((i + 1) % parties);
            const QString ref = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
            customer(id, QStringLiteral("Party %1").arg(i));
            vendor(id);
            const double amount = 10 + i % 50;
            ar(id, ref, QStringLiteral("I") + ref, kCurrentStart.addDays(2), QStringLiteral("IN"), amount);
            ar(next, ref, QStringLiteral("P") + ref, kCurrentStart.addDays(5), QStringLiteral("PA"), 3, QStringLiteral("Payment"));
            ap(id, ref, QStringLiteral("I") + ref, kCurrentStart.addDays(2), QStringLiteral("IN"), amount);
            ap(next, ref, QStringLiteral("P") + ref, kCurrentStart.addDays(5), QStringLiteral("PA"), 3, QStringLiteral("Cheque"));
        }
        tx.commit();
    }
    // The statements the run sends that name `table`.
    int readsOf(const QString &table, const std::function<void()> &run)
    {
        int reads = 0;
        con->watchStatements([&](const QString &sql) {
            if (db::Connection::tablesNamed(sql).contains(table))
                ++reads;
        });
        run();
        con->watchStatements({});
        return reads;
    }
};

TEST_F(AgingBlocks, EveryPartyOfEveryBlockIsAgedFromItsLedgerRowsReadAFewStatementsPerBlock)
{
    const int parties = kPartiesPerUnit + 2;
    fillParties(parties);
    const int customers = count(QStringLiteral("SELECT COUNT(*) FROM Cust"));
    const int vendors = count(QStringLiteral("SELECT COUNT(*) FROM Vend"));
    const auto blocks = [](int n) { return (n + kPartiesPerUnit - 1) / kPartiesPerUnit; };
    ASSERT_GT(blocks(customers), 1);

    EXPECT_EQ(readsOf(QStringLiteral("AR"), [&] { ageReceivables(); }), 2 * blocks(customers))
        << "the items of a block and what is applied to them, a statement each";
    EXPECT_EQ(readsOf(QStringLiteral("AP"), [&] { agePayables(false); }), 2 * blocks(vendors));

    // Each party's current bracket is its invoice less every line of the
    // invoice's reference, as the ledger holds them.
    const QString unlike =
        QStringLiteral("SELECT COUNT(*) FROM %1 g WHERE g.ID >= '800000' AND g.[Current] <> (SELECT SUM(CASE WHEN l.Type = "
                       "'IN' THEN l.Amt ELSE -l.Amt END) FROM %2 l WHERE l.Reference IN (SELECT i.Reference FROM %2 i "
                       "WHERE i.ID = g.ID AND i.Type = 'IN'))");
    const QString aged = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID >= '800000' AND [Current] <> 0");
    EXPECT_EQ(count(aged.arg(QStringLiteral("ARAGING"))), parties);
    EXPECT_EQ(count(unlike.arg(QStringLiteral("ARAGING"), QStringLiteral("AR"))), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Stmt WHERE ID >= '800000'")), parties);
    // Each statement is headed by its own customer's name and address,
    // whichever block read them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Stmt s INNER JOIN Cust c ON c.ID = s.ID WHERE s.ID >= '800000' "
                                   "AND s.Company = c.Company AND s.Addr1 = c.Addr1 AND s.Terms = c.Terms")),
              parties);
    EXPECT_EQ(count(aged.arg(QStringLiteral("APAging"))), parties);
    EXPECT_EQ(count(unlike.arg(QStringLiteral("APAging"), QStringLiteral("AP"))), 0);
    EXPECT_EQ(money(QStringLiteral("SELECT [Current] FROM ARAGING WHERE ID = :ID"),
                    {{QStringLiteral("ID"), QStringLiteral("%1").arg(800000 + parties - 1, 6)}}),
              m(10 + (parties - 1) % 50 - 3))
        << "the last party's invoice, paid by a line under the first party's id";
}

} // namespace
} // namespace zarn::aep::test
