// Stock history speed: the rebuild of the roll totals over 10,000 and
// 100,000 location rows (one roll per row), and the month-to-date zeroing
// over as many items. Both are grouped statements, so each should grow with
// its rows (ratio near 10). Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name size: seconds" and "name ratio:
// large/small".

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/ItemMaintenance.h"

#include <algorithm>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

QString benchRoll(int n)
{
    return RightJustify(QStringLiteral("BSR%1").arg(n, 6, 10, QLatin1Char('0')), 15);
}

// Rolls BSR000000 onwards, each at one location with 12.5 on it. Not measured.
void storeRolls(db::Connection &con, int from, int count, const QString &invAcct, int loc)
{
    db::Transaction tx(con);
    for (int n = from; n < count; ++n) {
        const db::Params p{{QStringLiteral("K"), benchRoll(n)}, {QStringLiteral("A"), invAcct}, {QStringLiteral("N"), loc}};
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, CLASS, INVACCT, UOFMSALES, MTD_ADJ) "
                                   "VALUES (:K, 'Bench roll', 1, 0, 'FLR', :A, 'MTR', 1)"),
                    p);
        con.execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand, InQty, MTD_Adj) VALUES (:K, :N, 12.5, 12.5, 1)"), p);
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    auto &sys = shop.sys;
    db::Connection &con = shop.con();
    const QString invAcct =
        con.scalar(QStringLiteral("SELECT INVACCT FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), RightJustify(QStringLiteral("R-ASPEN-01"), 15)}})
            .toString();
    const int loc = con.scalar(QStringLiteral("SELECT MIN(ID) FROM ItemLocations")).toInt();
    double resync[2] = {}, zero[2] = {};
    int index = 0, stored = 0;
    for (const int size : {10000, 100000}) {
        storeRolls(con, stored, size, invAcct, loc);
        stored = size;
        resync[index] = bench::bestOf([&] { ip::RebuildItemTotals(*sys); }, kRuns);
        const double total = con.scalar(QStringLiteral("SELECT SUM(ONHAND) FROM ITEM WHERE ITEM LIKE '%BSR%'")).toDouble();
        if (total != 12.5 * size) {
            std::fprintf(stderr, "the rebuild of %d rolls gave %.2f\n", size, total);
            return 1;
        }
        // Every run zeroes totals that are set (setting them is not measured).
        zero[index] = 0;
        for (int run = 0; run < kRuns; ++run) {
            con.execute(QStringLiteral("UPDATE ITEM SET MTD_ADJ = 1"));
            con.execute(QStringLiteral("UPDATE ItemDet SET MTD_Adj = 1"));
            const double t = bench::bestOf([&] { ip::ZeroMovementTotals(*sys, false); }, 1);
            zero[index] = run == 0 ? t : std::min(zero[index], t);
        }
        bench::printSized("resync", size, resync[index]);
        bench::printSized("mtd zeroing", size, zero[index]);
        ++index;
    }
    std::printf("resync ratio: %.2f\n", resync[0] > 0 ? resync[1] / resync[0] : 0.0);
    std::printf("mtd zeroing ratio: %.2f\n", zero[0] > 0 ? zero[1] / zero[0] : 0.0);
    return 0;
}
