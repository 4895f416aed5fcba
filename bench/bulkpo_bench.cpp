// Bulk purchase-order reads: the candidates below their minimum and the
// open stock requests, over 1,000 and 10,000 items (each on an open order
// line, half of them products held as a roll) and requests. Stock and
// reservations are summed in grouped queries, so ten times the rows should
// cost about ten times as much. Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name: seconds" per size, then
// "name ratio: 10k/1k", then each figure beside its floor on SQLite's own C
// interface (CInterface.h) as "name size vs floor: ours floor ratio". The
// candidates' floor runs the same three statements (the rolls' and the
// reservations' sums, then the items) and keeps the items below their
// minimum as ours does; the requests' floor runs the same joined statement
// and reads every row into its fields. Ours and its floor run by turns.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/AutoPO.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/ip/ProcessRequests.h"

#include <QDate>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Sums by item code, looked up by the code's bytes as the engine gives them.
using Sums = bench::ByBytes<double>;

double sumOf(const Sums &sums, std::string_view code)
{
    const auto found = sums.find(code);
    return found == sums.end() ? 0.0 : found->second;
}

// What a candidate holds, as ours lists it.
struct FloorCandidate {
    QString vendor, item, desc, taxable, uofm;
    int type = 0;
    double max = 0, min = 0, onOrder = 0, onhand = 0, reserved = 0, toAdd = 0, factor = 0, cost = 0, buffCost = 0;
};

// The candidates on the C interface: the rolls' stock and the reservations
// summed by item in one statement each, then the items in vendor order,
// kept when stock, orders and reservations leave them below their minimum;
// only those kept are made text.
int floorCandidates(bench::CFloor &c)
{
    auto sums = [&](const char *sql) {
        Sums out;
        c.each(sql, {}, [&](const bench::CFloor::Row &r) { out.emplace(r.bytes(0), r.number(1)); });
        return out;
    };
    const Sums rolls =
        sums("SELECT parentitem, SUM(onhand) FROM item WHERE type IN (1) AND parentitem IS NOT NULL GROUP BY parentitem");
    const Sums reserved =
        sums("SELECT d.item, SUM(d.qtyship) FROM oedet d LEFT OUTER JOIN oe o ON d.number = o.number AND d.type = o.type "
             "WHERE d.type = 'O' OR (d.type = 'I' AND (o.posted IS NULL OR o.posted = FALSE) "
             "AND (o.complete IS NULL OR o.complete = FALSE)) GROUP BY d.item");
    std::vector<FloorCandidate> out;
    c.each("SELECT i.vendor, i.item, i.\"max\", i.onhand, i.onorder, i.factor, i.cost, i.taxablebuy, i.\"desc\", i.\"min\", "
           "i.type, i.buffcost_a, i.uofmorders FROM item i WHERE type IN (0,5) AND i.\"min\" > 0 "
           "AND ((discontd = FALSE) OR (discontd IS NULL)) AND i.vendor IS NOT NULL AND TRIM(i.vendor) <> '' "
           "ORDER BY i.vendor, i.item",
           {}, [&](const bench::CFloor::Row &r) {
               FloorCandidate f;
               f.type = int(r.integer(10));
               f.max = r.number(2);
               f.min = r.number(9);
               f.onOrder = r.number(4);
               const double own = r.number(3);
               if (IsInvProduct(f.type)) {
                   f.onhand = sumOf(rolls, r.bytes(1));
                   f.reserved = -own;
               } else if (IsStockItem(f.type)) {
                   f.onhand = own;
                   f.reserved = sumOf(reserved, r.bytes(1));
               }
               if (!(f.onhand + f.onOrder - f.reserved < f.min))
                   return;
               f.toAdd = f.max - (f.onOrder + f.onhand - f.reserved);
               f.vendor = r.text(0);
               f.item = r.text(1);
               f.desc = r.text(8);
               f.cost = r.number(6);
               f.taxable = r.text(7);
               f.factor = r.number(5);
               f.uofm = r.text(12);
               f.buffCost = r.number(11);
               out.push_back(std::move(f));
           });
    return int(out.size());
}

// What a request holds, as ours lists it.
struct FloorRequest {
    QString item, desc, vendor, vendCompany, number, type, jobNo, customer, custCompany, uofmSales, uofmOrders, classCode;
    QDate poDate;
    double qtyShip = 0, factor = 0, cost = 0;
    int recordNo = 0, itemType = -1;
};

// The open requests on the C interface: the same joined statement, every row
// read into its fields.
int floorRequests(bench::CFloor &c)
{
    std::vector<FloorRequest> out;
    c.each("SELECT d.item, d.\"desc\", d.podate, d.qtyship, d.recordno, i.vendor, v.company vendcompany, i.type itemtype, "
          "o.number, o.type, o.jobno, o.id customer, c.company custcompany, d.cost, i.factor, i.uofmsales, i.uofmorders, "
           "i.class, d.number dnumber, d.type dtype, d.podate sortfld1, UPPER(v.company) sortfld2 FROM oedet d "
           "LEFT OUTER JOIN item i ON d.item = i.item LEFT OUTER JOIN vend v ON i.vendor = v.id "
           "LEFT OUTER JOIN oe o ON d.number = o.number AND d.type = o.type LEFT OUTER JOIN cust c ON o.id = c.id "
           "WHERE d.postatus = 'Q' ORDER BY sortfld1, sortfld2",
           {}, [&](const bench::CFloor::Row &r) {
               FloorRequest q;
               q.item = r.text(0);
               q.desc = r.text(1);
               q.poDate = r.date(2);
               q.qtyShip = r.number(3);
               q.recordNo = int(r.number(4));
               q.vendor = r.text(5);
               q.vendCompany = r.text(6);
               q.itemType = r.isNull(7) ? -1 : int(r.integer(7));
               q.number = r.text(18);
               q.type = r.text(19);
               q.jobNo = r.text(10);
               q.customer = r.text(11);
               q.custCompany = r.text(12);
               q.cost = r.number(13);
               q.factor = r.number(14);
               q.uofmSales = r.text(15);
               q.uofmOrders = r.text(16);
               q.classCode = r.text(17);
               out.push_back(std::move(q));
           });
    return int(out.size());
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    bench::CFloor cfloor(shop.path);
    double candidates[2] = {}, requests[2] = {}, candidatesFloor[2] = {}, requestsFloor[2] = {};
    int stored = 0, index = 0;
    for (const int size : {1000, 10000}) {
        store(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        int listed = 0, open = 0, floorListed = 0, floorOpen = 0;
        std::tie(candidates[index], candidatesFloor[index]) = bench::bestOfTurns(
            [&] { listed = int(ip::AutoPOCandidates(con).size()); }, [&] { floorListed = floorCandidates(cfloor); }, kRuns,
            1.0);
        std::tie(requests[index], requestsFloor[index]) = bench::bestOfTurns(
            [&] { open = int(ip::LoadRequests(con, ip::TRequestFilter{}).size()); },
            [&] { floorOpen = floorRequests(cfloor); }, kRuns, 1.0);
        if (listed < size || open < size || floorListed != listed || floorOpen != open) {
            std::fprintf(stderr, "%d candidates and %d requests of %d items (floor %d and %d)\n", listed, open, size,
                         floorListed, floorOpen);
            return 1;
        }
        bench::printSized("candidates", size, candidates[index]);
        bench::printSized("requests", size, requests[index]);
        ++index;
    }
    std::printf("candidates ratio: %.2f\n", candidates[0] > 0 ? candidates[1] / candidates[0] : 0.0);
    std::printf("requests ratio: %.2f\n", requests[0] > 0 ? requests[1] / requests[0] : 0.0);
    std::fflush(stdout);
    for (int i = 0; i < 2; ++i) {
        const QByteArray size = QByteArray::number(i == 0 ? 1000 : 10000);
        bench::printAgainst(("candidates " + size + " vs floor").constData(), candidates[i], candidatesFloor[i]);
        bench::printAgainst(("requests " + size + " vs floor").constData(), requests[i], requestsFloor[i]);
    }
    return 0;
}
