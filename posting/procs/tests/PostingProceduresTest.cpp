// The three database procedures postings call, run through the statement
// list exactly as a posting runs them, on both backends.

#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/SQLLines.h"

#include "zarn/db/StatementList.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::RunSQLLines;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;
namespace {

using db::Money;

class PostingProcedures : public ::testing::Test {
protected:
    void SetUp() override { con = ds.connect(); }

    int count(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p).toInt(); }
    // Runs one statement the way a posting does and answers the rows it reported.
    int call(const QString &sql) { return con->execute(sql); }

    test::ShopDataset ds;
    db::ConnectionPtr con;
};

TEST_F(PostingProcedures, AddToItemCostAddsExactlyTheLayerGiven)
{
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM ItemCost"));
    TSQLStatement s;
    AddToItemCostSQL({QStringLiteral("O'BRIEN-1"), Money::fromDouble(12.5), Money::fromDouble(13.75), QDate(2026, 3, 4),
                      Money::fromDouble(2.5), 3},
                     s);
    TSQLLines lines;
    lines.AddSQL(s);
    RunSQLLines(lines, *con); // a call reporting no row would fail here
    EXPECT_EQ(con->execute(s.Text, s.Params), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCost")), before + 2);
    const db::Params item{{QStringLiteral("i"), QStringLiteral("O'BRIEN-1")}};
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCost WHERE Item = :i AND ItemLoc = 3 AND [Date] = '2026-03-04'"
                                   " AND Qty = 2.5 AND UnitCost = 12.5 AND UnitBuff = 13.75"),
                    item),
              2);
    // Written into the statement rather than bound, as older callers do.
    EXPECT_EQ(call(QStringLiteral("EXECUTE PROCEDURE AddToItemCost('LIT', 1.25, 1.5, '2026-01-02', 4, 0)")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCost WHERE Item = 'LIT' AND [Date] = '2026-01-02' AND Qty = 4"
                                   " AND UnitCost = 1.25 AND UnitBuff = 1.5")),
              1);
}

TEST_F(PostingProcedures, DeleteBatchRemovesTheHeaderAndItsLinesAndReportsNothingForAMissingBatch)
{
    const QString batch = QStringLiteral("     901");
    const db::Params b{{QStringLiteral("b"), batch}};
    con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, TOTAL) VALUES (:b, 'AP', '2603', 10)"), b);
    for (int i = 0; i < 2; ++i)
        con->execute(QStringLiteral("INSERT INTO APBtchDT (BATCH, REFERENCE, ACCT, AMOUNT) VALUES (:b, '   77', '01-100-4000', 5)"),
                     b);
    // The order-document links of its extra charges go with it.
    con->execute(QStringLiteral("INSERT INTO APBtchDtOE (BATCH, Number, \"Type\", APBatchRef) VALUES (:b, '  ZX1', 'I', '   77')"), b);
    con->execute(QStringLiteral("INSERT INTO APBtchDtOEDet (BATCH, Number, \"Type\", Ship, Cost) VALUES (:b, '  ZX1', 'I', 1, 5)"), b);
    // A line of another batch stays.
    con->execute(QStringLiteral("INSERT INTO APBtchDT (BATCH, REFERENCE, AMOUNT) VALUES ('     902', '   78', 1)"));

    TSQLLines lines;
    lines.AddSQL(QStringLiteral("EXECUTE PROCEDURE DeleteBatch('%1')").arg(batch));
    RunSQLLines(lines, *con);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APBtchDT WHERE BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APBtchDT WHERE BATCH = '     902'")), 1);
    for (const char *links : {"APBtchDtOE", "APBtchDtOEDet"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BATCH = :b").arg(QLatin1String(links)), b), 0) << links;

    // The batch is gone: the call reports no row, so a posting holding it
    // rolls back whole.
    EXPECT_EQ(call(QStringLiteral("EXECUTE PROCEDURE DeleteBatch('     901')")), 0);
    con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE) VALUES ('     903', 'GL')"));
    TSQLLines both;
    both.AddSQL(QStringLiteral("DELETE FROM BATCHTTL WHERE BATCH = '     903'"));
    both.AddSQL(QStringLiteral("EXECUTE PROCEDURE DeleteBatch('     901')"));
    EXPECT_THROW(RunSQLLines(both, *con), db::StatementListError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = '     903'")), 1);
}

TEST_F(PostingProcedures, CheckAndClosePOReportsTheOrderAndClosesItOnlyWhenNothingIsOpen)
{
    auto closed = [&](const char *number) {
        return con->scalar(QStringLiteral("SELECT CLOSED FROM IP WHERE NUMBER = :n"),
                           {{QStringLiteral("n"), QLatin1String(number)}})
            .toBool();
    };
    con->execute(QStringLiteral("INSERT INTO IP (NUMBER, CLOSED) VALUES ('PX1', FALSE)"));
    con->execute(QStringLiteral("INSERT INTO IPDet (NUMBER, PaidFor, CANCELLED) VALUES ('PX1', TRUE, FALSE)"));
    con->execute(QStringLiteral("INSERT INTO IPDet (NUMBER, PaidFor, CANCELLED) VALUES ('PX1', FALSE, TRUE)"));
    con->execute(QStringLiteral("INSERT INTO IPDetExtra (Number, PaidFor) VALUES ('PX1', FALSE)"));

    // An unpaid extra charge keeps the order open, and the call still reports it.
    EXPECT_EQ(call(QStringLiteral("EXECUTE PROCEDURE CheckAndClosePO('PX1')")), 1);
    EXPECT_FALSE(closed("PX1"));

    con->execute(QStringLiteral("UPDATE IPDetExtra SET PaidFor = TRUE WHERE Number = 'PX1'"));
    TSQLLines lines;
    lines.AddSQL(QStringLiteral("EXECUTE PROCEDURE CheckAndClosePO('PX1')"));
    RunSQLLines(lines, *con);
    EXPECT_TRUE(closed("PX1"));
    // Already closed: still one row.
    EXPECT_EQ(call(QStringLiteral("EXECUTE PROCEDURE CheckAndClosePO('PX1')")), 1);
    EXPECT_EQ(call(QStringLiteral("EXECUTE PROCEDURE CheckAndClosePO('NOSUCH')")), 0);
}

} // namespace
} // namespace zarn::posting
