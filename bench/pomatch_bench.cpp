// Purchase-order matching speed: "Manage P.O.s" opened on an order of 100
// and one of 1,000 open lines, among 100,000 purchase-order lines of which
// half are already on supplier invoices, against the raw query of the
// offered lines alone. The lines already on an invoice are left out by an
// index, each account is checked and each tax code read once, so reading
// what the window offers ("read") should cost about what the query does at
// both sizes; "opened" adds building the window and its grids. Demo dataset
// made by the dataset command (SQLite, offscreen). Prints "name size:
// seconds", then "name ratio size: against the query".

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/ap/ManagePO.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QDialog>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 7;
constexpr int kLines = 100000;
const QString kVendor = QStringLiteral("  2001");

QString poNumber(int n) { return QString::number(n).rightJustified(10); }

// `count` open lines on order `po`, and a matched line on an invoice for
// every other one of the filler orders.
void storeLines(db::Connection &con, int po, int count, bool matchHalf)
{
    const QString item = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0")).toString();
    con.execute(QStringLiteral("INSERT INTO IP (NUMBER, TYPE, ID, PORECEIPT) VALUES (:N, 'P', :V, TRUE)"),
                {{QStringLiteral("N"), poNumber(po)}, {QStringLiteral("V"), kVendor}});
    for (int i = 0; i < count; ++i) {
        con.execute(QStringLiteral("INSERT INTO IPDet (NUMBER, TYPE, ITEM, [DESC], QTY, COST, Taxable, QtyArrived, PaidFor, "
                                   "CANCELLED) VALUES (:N, 'P', :I, 'Bench line', 4, 12.5, 'S', 4, FALSE, FALSE)"),
                    {{QStringLiteral("N"), poNumber(po)}, {QStringLiteral("I"), item}});
        if (matchHalf && i % 2 == 0)
            con.execute(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, AMOUNT, IPDetID) SELECT 'BENCHM', 50, MAX(RecID) FROM IPDet"));
    }
}

// The offered lines of `po` as the dialog selects them, nothing more.
int rawQuery(db::Connection &con, const QString &po)
{
    db::Query q(con.shared_from_this(),
                QStringLiteral("SELECT D.TYPE, D.NUMBER, D.ITEM, D.COST, D.[DESC], D.RecID, D.FEDTAX, D.QtyArrived, D.Taxable, "
                               "I.PONUMBER, I.POTYPE, T.TYPE AS ITEMTYPE, T.COSACCT FROM IPDet D INNER JOIN IP I "
                               "ON D.NUMBER = I.NUMBER LEFT JOIN ITEM T ON T.ITEM = D.ITEM "
                               "WHERE COALESCE(D.PaidFor, FALSE) = FALSE AND COALESCE(D.CANCELLED, FALSE) = FALSE "
                               "AND D.QtyRec IS NULL AND NOT EXISTS (SELECT 1 FROM APBtchDT A WHERE A.IPDetID = D.RecID) "
                               "AND D.NUMBER IN (:P0) ORDER BY D.RecID"));
    q.setParam(QStringLiteral("P0"), po);
    q.open();
    int n = 0;
    for (; !q.eof(); q.next())
        ++n;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    con.execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = TRUE"));
    shop.sys->Sys().refresh();
    {
        db::Transaction tx(con);
        con.execute(QStringLiteral("INSERT INTO APBatch (REFERENCE, BATCH, ID, INVNO, AMT, BAL, DISCOUNT) "
                                   "VALUES ('BENCH1', '   BENCH', :V, 'B-1', 100000, 100000, 0)"),
                    {{QStringLiteral("V"), kVendor}});
        storeLines(con, 8000001, 100, false);
        storeLines(con, 8000002, 1000, false);
        // The rest of the 100,000 lines on orders of 100, half of them on invoices.
        for (int po = 0; po < (kLines - 1100) / 100; ++po)
            storeLines(con, 8100000 + po, 100, true);
        tx.commit();
    }
    con.execute(QStringLiteral("ANALYZE"));
    for (const auto &[po, size] : {std::pair{8000001, 100}, std::pair{8000002, 1000}}) {
        int offered = 0, got = 0;
        const double raw = bench::bestOf([&] { got = rawQuery(con, poNumber(po)); }, kRuns);
        const double read = bench::bestOf(
            [&] {
                ap::TManagePORules rules(*shop.sys, QStringLiteral("BENCH1"), poNumber(po), false, QStringLiteral("ADMIN"));
                offered = int(rules.Lines().size());
            },
            kRuns);
        const double opened = bench::bestOf(
            [&] {
                ap::TManagePORules rules(*shop.sys, QStringLiteral("BENCH1"), poNumber(po), false, QStringLiteral("ADMIN"));
                const auto dialog = ap::MakeManagePODialog(rules);
                offered = int(rules.Lines().size());
            },
            kRuns);
        if (offered != size || got != size) {
            std::fprintf(stderr, "order of %d offers %d lines (query %d)\n", size, offered, got);
            return 1;
        }
        bench::printSized("query", size, raw);
        bench::printSized("read", size, read);
        bench::printSized("opened", size, opened);
        std::printf("read ratio %d: %.2f\n", size, raw > 0 ? read / raw : 0.0);
        std::printf("opened ratio %d: %.2f\n", size, raw > 0 ? opened / raw : 0.0);
    }
    return 0;
}
