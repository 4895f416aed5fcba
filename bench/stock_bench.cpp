// Stock history speed: the rebuild of the roll totals over 10,000 and
// 100,000 location rows (one roll per row), and the month-to-date zeroing
// over as many items. Both are grouped statements, so each should grow with
// its rows (ratio near 10). Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name size: seconds" and "name ratio:
// large/small", and per size "name size floor: ours floor ratio" against a
// floor on SQLite's own interface (CInterface.h), each run by turns with
// ours: the rebuild's floor runs the same orphan check, the reset and one
// update of the rolls from their location rows grouped in one pass, in one
// transaction (the rebuild gives the same totals
// every time, so its commit spoils nothing); the zeroing's floor runs the
// same two updates in one transaction on totals set again before it, as
// before ours.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/ItemMaintenance.h"

#include <algorithm>
#include <cstdio>
#include <string>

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

// The rebuild's statements as the C interface takes them.
const char *const kOrphans = "SELECT d.item, l.fullname FROM itemdet d LEFT JOIN item i ON i.item = d.item "
                             "LEFT JOIN itemlocations l ON l.id = d.itemloc WHERE i.item IS NULL ORDER BY d.item, d.itemloc";
const char *const kReset = "UPDATE item SET onhand = 0, physical = 0, inqty = 0, outqty = 0, adjqty = 0, mtd_issue = 0, "
                           "mtd_rcpts = 0, mtd_adj = 0, ytd_issue = 0, ytd_rcpts = 0, ytd_adj = 0, indate = NULL, "
                           "outdate = NULL, adjdate = NULL WHERE type = ?";
// The sums and latest dates of the rolls as a careful programmer writes them
// for the C interface: the location rows grouped by item in one pass, each
// roll updated from its group.
const std::string &sumsStatement()
{
    static const std::string sql = [] {
        std::string set, grouped;
        for (const char *total : {"onhand", "physical", "inqty", "outqty", "adjqty", "mtd_issue", "mtd_rcpts", "mtd_adj",
                                  "ytd_issue", "ytd_rcpts", "ytd_adj"}) {
            set += std::string(set.empty() ? "" : ", ") + total + " = s." + total;
            grouped += std::string(", COALESCE(SUM(d.") + total + "), 0) " + total;
        }
        for (const char *latest : {"indate", "outdate", "adjdate"}) {
            set += std::string(", ") + latest + " = s." + latest;
            grouped += std::string(", MAX(d.") + latest + ") " + latest;
        }
        return "UPDATE item SET " + set + " FROM (SELECT d.item" + grouped
            + " FROM itemdet d GROUP BY d.item) s WHERE item.item = s.item AND item.type = ?";
    }();
    return sql;
}

// The rebuild on the C interface: no orphan row, then the reset and the sums
// of the rolls in one unit.
void floorRebuild(bench::CFloor &c)
{
    std::vector<QStringList> orphans;
    c.run(kOrphans, {}, &orphans);
    if (!orphans.empty()) {
        std::fprintf(stderr, "the floor found a location row without its item\n");
        std::exit(1);
    }
    const QString roll = QString::number(int(itRollStock));
    c.begin();
    c.run(kReset, {roll});
    c.run(sumsStatement().c_str(), {roll});
    c.commit();
}

void floorZeroMonth(bench::CFloor &c)
{
    c.begin();
    c.run("UPDATE item SET mtd_adj = 0, mtd_issue = 0, mtd_rcpts = 0");
    c.run("UPDATE itemdet SET mtd_adj = 0, mtd_issue = 0, mtd_rcpts = 0");
    c.commit();
}

void setMonthTotals(db::Connection &con)
{
    con.execute(QStringLiteral("UPDATE ITEM SET MTD_ADJ = 1"));
    con.execute(QStringLiteral("UPDATE ItemDet SET MTD_Adj = 1"));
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
    bench::CFloor cfloor(shop.path);
    double resync[2] = {}, zero[2] = {};
    int index = 0, stored = 0;
    for (const int size : {10000, 100000}) {
        storeRolls(con, stored, size, invAcct, loc);
        stored = size;
        const auto [rebuilt, rebuiltFloor] =
            bench::bestOfTurns([&] { ip::RebuildItemTotals(*sys); }, [&] { floorRebuild(cfloor); }, kRuns, 0);
        resync[index] = rebuilt;
        const double total = con.scalar(QStringLiteral("SELECT SUM(ONHAND) FROM ITEM WHERE ITEM LIKE '%BSR%'")).toDouble();
        if (total != 12.5 * size) {
            std::fprintf(stderr, "the rebuild of %d rolls gave %.2f\n", size, total);
            return 1;
        }
        // Every run zeroes totals that are set (setting them is not
        // measured), ours and the floor's by turns.
        zero[index] = 0;
        bench::Best zeroFloor;
        for (int run = 0; run < kRuns; ++run) {
            setMonthTotals(con);
            const double t = bench::bestOf([&] { ip::ZeroMovementTotals(*sys, false); }, 1);
            zero[index] = run == 0 ? t : std::min(zero[index], t);
            setMonthTotals(con);
            zeroFloor.take(bench::bestOf([&] { floorZeroMonth(cfloor); }, 1));
        }
        if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE MTD_Adj <> 0")).toInt() != 0) {
            std::fprintf(stderr, "the floor's zeroing left month totals\n");
            return 1;
        }
        bench::printSized("resync", size, resync[index]);
        bench::printSized("mtd zeroing", size, zero[index]);
        const QByteArray sized = QByteArray::number(size);
        bench::printAgainst(("resync " + sized + " floor").constData(), resync[index], rebuiltFloor);
        bench::printAgainst(("mtd zeroing " + sized + " floor").constData(), zero[index], zeroFloor.seconds());
        ++index;
    }
    std::printf("resync ratio: %.2f\n", resync[0] > 0 ? resync[1] / resync[0] : 0.0);
    std::printf("mtd zeroing ratio: %.2f\n", zero[0] > 0 ? zero[1] / zero[0] : 0.0);
    return 0;
}
