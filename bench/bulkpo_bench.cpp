// Bulk purchase-order reads: the candidates below their minimum and the
// open stock requests, over 1,000 and 10,000 items (each on an open order
// line, half of them products held as a roll) and requests. Stock and
// reservations are summed in grouped queries, so ten times the rows should
// cost about ten times as much. Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name: seconds" per size, then
// "name ratio: 10k/1k".

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/AutoPO.h"
#include "zarn/ip/ProcessRequests.h"

#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 5;

QString code(const char *prefix, int n) { return (QLatin1String(prefix) + QString::number(n)).rightJustified(15); }

// Items `from` to `count`: a product and its roll, or a stock item, each
// below its minimum and on an open order line that waits as a request.
void store(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, POSTED, COMPLETE) VALUES (:N, 'O', '', FALSE, FALSE)"),
                {{QStringLiteral("N"), QString::number(90000 + from).rightJustified(8)}});
    for (int n = from; n < count; ++n) {
        const bool product = n % 2 == 0;
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, VENDOR, TYPE, \"DESC\", FACTOR, COST, \"MIN\", \"MAX\", ONHAND, "
                                   "ONORDER, DISCONTD) VALUES (:I, :V, :T, 'Bench item', 1, 5, 50, 100, 0, 0, FALSE)"),
                    {{QStringLiteral("I"), code("BI", n)},
                     {QStringLiteral("V"), QStringLiteral("  %1").arg(2001 + n % 3)},
                     {QStringLiteral("T"), product ? 0 : 5}});
        if (product)
            con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE, PARENTITEM, ONHAND) VALUES (:R, 1, :I, 10)"),
                        {{QStringLiteral("R"), code("BR", n)}, {QStringLiteral("I"), code("BI", n)}});
        con.execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, Item, QtyShip, POStatus) "
                                   "VALUES (:N, 'O', :R, :I, 3, 'Q')"),
                    {{QStringLiteral("N"), QString::number(90000 + from).rightJustified(8)},
                     {QStringLiteral("R"), n + 1},
                     {QStringLiteral("I"), code("BI", n)}});
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    double candidates[2] = {}, requests[2] = {};
    int stored = 0, index = 0;
    for (const int size : {1000, 10000}) {
        store(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        int listed = 0, open = 0;
        candidates[index] = bench::bestOf([&] { listed = int(ip::AutoPOCandidates(con).size()); }, kRuns);
        requests[index] = bench::bestOf([&] { open = int(ip::LoadRequests(con, ip::TRequestFilter{}).size()); }, kRuns);
        if (listed < size || open < size) {
            std::fprintf(stderr, "%d candidates and %d requests of %d items\n", listed, open, size);
            return 1;
        }
        bench::printSized("candidates", size, candidates[index]);
        bench::printSized("requests", size, requests[index]);
        ++index;
    }
    std::printf("candidates ratio: %.2f\n", candidates[0] > 0 ? candidates[1] / candidates[0] : 0.0);
    std::printf("requests ratio: %.2f\n", requests[0] > 0 ? requests[1] / requests[0] : 0.0);
    return 0;
}
