// Item activity speed: the availability views (reserved, on order, stock)
// and the sales detail views (purchase and document lines) of one product
// with 10 and with 1,000 rolls, over 100,000 document lines of other items.
// Each view is one statement with the rolls by subquery. Then the conversion
// of a product with 100 and with 1,000 rolls, ten document lines each, to a
// stock item: its lines are read once per pass, so the time should grow near
// tenfold. Then the bulk price run (benchBulkPrice). Demo dataset made by the
// dataset command (SQLite, offscreen). Prints "name size: seconds", "name
// ratio: large/small", and beside each figure its floor on sqlite3 straight
// (CFloor) as "name floor size: ours floor ratio" ("availability: ours floor
// ratio" for the 1,000 rolls):
// - availability, sales detail: the same statements, every row read, the
//   on-hand and reserved totals summed; measured by turns with ours.
// - conversion: a product stored alike beside ours's, converted in one unit
//   with the statements ours writes (the rolls' lines and history moved by
//   one statement per table, each roll's stock and row by its own), after
//   one read of the item, the period, specials, rolls and lines (ours reads
//   rolls and lines once to check and once to convert).
// - bulk price run: a family stored alike beside ours's, each product's row
//   read, held (zarn_locks), its price written and its samples set, in one
//   unit; measured by turns with ours, each on its own family.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/ad/ItemConversions.h"
#include "zarn/ad/BulkItemRules.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
const QString kProduct = RightJustify(QStringLiteral("BENCHPROD"), 15);

QString key(const char *prefix, int n)
{
    return RightJustify(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 6, 10, QLatin1Char('0')), 15);
}

// 100,000 order lines of other items on 1,000 open orders. Not measured.
void storeLines(db::Connection &con)
{
    db::Transaction tx(con);
    for (int d = 0; d < 1000; ++d)
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, POSTED, COMPLETE) VALUES ('O', :N, FALSE, FALSE)"),
                    {{QStringLiteral("N"), RightJustify(QString::number(800000 + d), 8)}});
    for (int n = 0; n < 100000; ++n)
        con.execute(QStringLiteral("INSERT INTO OEDET (TYPE, NUMBER, ITEM, QTYSHIP) VALUES ('O', :N, :I, 1)"),
                    {{QStringLiteral("N"), RightJustify(QString::number(800000 + n % 1000), 8)},
                     {QStringLiteral("I"), key("BOI", n % 5000)}});
    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, UOFMSALES, FACTOR) "
                               "VALUES (:K, 'Bench product', 0, 0, 'MTR', 1)"),
                {{QStringLiteral("K"), kProduct}});
    tx.commit();
}

// Rolls of the product with stock, each with a reserving line. Not measured.
void storeRolls(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    for (int n = from; n < count; ++n) {
        const db::Params p{{QStringLiteral("K"), key("BRL", n)}, {QStringLiteral("P"), kProduct},
                           {QStringLiteral("N"), RightJustify(QString::number(800000 + n % 1000), 8)}};
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, PARENTITEM, UOFMSALES) "
                                   "VALUES (:K, 'Bench roll', 1, 12.5, :P, 'MTR')"),
                    p);
        con.execute(QStringLiteral("INSERT INTO OEDET (TYPE, NUMBER, ITEM, QTYSHIP) VALUES ('O', :N, :K, 2)"), p);
    }
    tx.commit();
}

// The three availability reads as the item window makes them for a product,
// every row read and the on-hand and reserved totals summed.
void floorAvailability(bench::CFloor &c, bool multiLoc, double *onHand, double *reserved)
{
    const QStringList item{kProduct};
    const QStringList twice{kProduct, kProduct};
    *reserved = 0;
    c.each("SELECT D.ITEM, D.NUMBER, O.SHIPTO1, O.SALESMAN, D.QTYSHIP, D.TYPE, "
           "(SELECT X.TYPE FROM ITEM X WHERE X.ITEM = D.ITEM) ITEMTYPE "
           "FROM OEDET D INNER JOIN OE O ON D.TYPE = O.TYPE AND D.NUMBER = O.NUMBER "
           "WHERE (D.ITEM = ? OR D.ITEM IN (SELECT C.ITEM FROM ITEM C WHERE C.PARENTITEM = ? AND C.TYPE = 1)) "
           "AND ((D.TYPE = 'I') OR (D.TYPE = 'C') OR (D.TYPE = 'O')) AND NOT (O.POSTED = TRUE) ORDER BY D.ITEM",
           twice, [&](const bench::CFloor::Row &r) { *reserved += r.number(4); });
    c.run("SELECT D.TYPE, I.PONUMBER, D.NUMBER, D.QTYREC, D.QTY, I.REQUIREDDATE, I.\"date\", D.FACTOR, D.UOFM "
          "FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER WHERE D.ITEM = ? AND I.POSTED = TRUE "
          "AND (((I.PORECEIPT = FALSE) OR (I.PORECEIPT IS NULL)) OR ((I.PORECEIPT = TRUE) AND (NOT D.QTYREC IS NULL))) "
          "AND (D.CANCELLED = FALSE) AND (I.CANCELED = FALSE) ORDER BY I.REQUIREDDATE, I.\"date\"",
          item);
    *onHand = 0;
    const auto stock = [&](const bench::CFloor::Row &r) { *onHand += r.number(3); };
    if (multiLoc)
        c.each("SELECT I.ITEM, I.LOCALREFNO, D.BINLOCATION, D.ONHAND, I.SUPPLYLOT, D.ITEMLOC, L.SHORTNAME "
               "FROM ITEM I INNER JOIN ITEMDET D ON I.ITEM = D.ITEM LEFT OUTER JOIN ITEMLOCATIONS L ON L.ID = D.ITEMLOC "
               "WHERE I.TYPE = 1 AND I.PARENTITEM = ? AND D.ONHAND <> 0 ORDER BY I.SUPPLYLOT, D.ONHAND DESC",
               item, stock);
    else
        c.each("SELECT ITEM, LOCALREFNO, BINLOCATION, ONHAND, SUPPLYLOT, 0 ITEMLOC, '' SHORTNAME FROM ITEM "
               "WHERE TYPE = 1 AND PARENTITEM = ? AND ONHAND <> 0 ORDER BY SUPPLYLOT, ONHAND DESC",
               item, stock);
}

// "name size: ours floor ratio".
void printAgainst(const char *name, int size, double ours, double floor)
{
    const QByteArray named = QByteArray(name) + ' ' + QByteArray::number(size);
    bench::printAgainst(named.constData(), ours, floor);
}

// The two sales detail reads as the item window makes them, every value of
// every row read as the engine holds it.
void floorSalesDetail(bench::CFloor &c)
{
    const QStringList item{kProduct};
    c.run("SELECT d.qtyrec, d.number, d.qty, d.extend, d.cost, i.id, d.type, i.ponumber, i.custid, i.\"date\", i.posted, "
          "i.closed, i.poreceipt, i.canceled, i.apdocket, d.factor, d.uofm, v.company vend, c.company cust "
          "FROM ipdet d INNER JOIN ip i ON i.number = d.number LEFT OUTER JOIN vend v ON v.id = i.id "
          "LEFT OUTER JOIN cust c ON c.id = i.custid WHERE d.item = ? AND d.type = 'P' "
          "AND ((d.qtyrec IS NULL AND NOT (i.closed = FALSE AND i.poreceipt = TRUE)) OR (NOT d.qtyrec IS NULL)) "
          "AND i.canceled = FALSE AND i.posted = TRUE AND i.poreceipt = FALSE",
          item);
    c.run("SELECT d.item, d.number, d.qtyship, d.qtyorder, d.extend, o.\"date\", o.id, o.posted, o.type, o.salesman, "
          "c.company FROM oedet d LEFT OUTER JOIN oe o ON (d.number = o.number AND d.type = o.type) "
          "LEFT OUTER JOIN cust c ON c.id = o.id WHERE d.item = ? AND o.type IN ('C', 'I', 'O') ORDER BY d.number",
          item);
}

// The conversion of `product` to a stock item on the C interface: the item,
// its period, specials, rolls and the lines of the rolls and of the product
// read once and checked, then in one unit the item made a stock item and
// each roll's stock, lines and history moved onto it, the roll deleted.
void floorConversion(bench::CFloor &c, const QString &product, const QString &period)
{
    const QStringList key{product};
    double productOnHand = 0;
    bool productCosted = false;
    c.each("SELECT onhand, cost_a, buffcost_a, * FROM item WHERE item = ?", key, [&](const bench::CFloor::Row &r) {
        productOnHand = r.number(0);
        productCosted = r.number(1) != 0 && r.number(2) != 0;
    });
    c.run("SELECT period, start, \"end\", closed, realperiod FROM periods WHERE period = ?", {period});
    if (c.run("SELECT item FROM sale WHERE item = ? LIMIT 1", key) > 0)
        return; // on special: not converted
    struct Roll {
        std::string code; // as the lines name it
        QString item;     // as the writes name it
        double onHand = 0, cost = 0, buffCost = 0;
        long long type = 0;
    };
    std::vector<Roll> rolls;
    c.each("SELECT item, onhand, cost, buffcost, type FROM item WHERE parentitem = ? ORDER BY item", key,
           [&](const bench::CFloor::Row &r) {
               rolls.push_back({std::string(r.bytes(0)), r.text(0), r.number(1), r.number(2), r.number(3), r.integer(4)});
           });
    // Each roll's stock with what its unposted lines hold, refused as ours
    // refuses: a completed invoice or credit, a quantity of the wrong sign,
    // stock without costs.
    std::map<std::string, double, std::less<>> held;
    bool refused = false;
    c.each("SELECT d.item, d.number, d.type, d.recordno, d.qtyship, d.itemloc, o.posted, o.complete FROM oedet d "
           "INNER JOIN oe o ON d.number = o.number AND d.type = o.type WHERE o.type IN ('I', 'O', 'C') "
           "AND d.item IN (SELECT c.item FROM item c WHERE c.parentitem = ?) AND COALESCE(o.posted, FALSE) = FALSE "
           "ORDER BY d.item, d.number, d.recordno",
           key, [&](const bench::CFloor::Row &r) {
               const double q = r.number(4);
               const std::string_view type = r.bytes(2);
               if (((type == "I" || type == "C") && r.integer(7) != 0) || (type == "C" ? q > 0 : q < 0))
                   refused = true;
               else {
                   auto at = held.find(r.bytes(0));
                   if (at == held.end())
                       at = held.emplace(r.bytes(0), 0.0).first;
                   at->second += q;
               }
           });
    double total = 0;
    c.each("SELECT d.item, d.number, d.type, d.recordno, d.qtyship, d.itemloc, o.posted, o.complete FROM oedet d "
           "INNER JOIN oe o ON d.number = o.number AND d.type = o.type WHERE o.type IN ('I', 'O', 'C') "
           "AND d.item = ? AND COALESCE(o.posted, FALSE) = FALSE ORDER BY d.item, d.number, d.recordno",
           key, [&](const bench::CFloor::Row &r) { total += r.number(4); });
    if (refused)
        return;
    const auto heldBy = [&](const Roll &r) {
        const auto at = held.find(r.code);
        return at == held.end() ? 0.0 : at->second;
    };
    for (const Roll &r : rolls) {
        if (r.type != 1)
            continue;
        const double stock = r.onHand + heldBy(r);
        if (stock < 0 || (stock != 0 && (r.cost == 0 || r.buffCost == 0)))
            return;
        total += stock;
    }
    if (productOnHand + total < 0 || (productOnHand + total != 0 && !productCosted))
        return;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    c.begin();
    c.run("UPDATE item SET type = 5, cost = cost_a, buffcost = buffcost_a, revacct = revaccts, invacct = invaccts, "
          "cosacct = cosaccts, revaccts = NULL, invaccts = NULL, cosaccts = NULL, parentitem = NULL, supplyrfno = NULL, "
          "supplylot = NULL, localrefno = NULL, onhand = 0, popup = FALSE, usexl = FALSE, xldiscount = NULL, "
          "xlpricelst = NULL WHERE item = ?",
          key);
    c.run("DELETE FROM iphistparents WHERE parentitem = ?", key);
    // What names a roll moved onto the product, a statement per table for
    // all the rolls, as ours moves them.
    for (const char *sql :
         {"UPDATE oedet SET item = ? WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)",
          "UPDATE itemcuts SET item = ? WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)",
          "UPDATE itemact SET item = ? WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)",
          "UPDATE delstock SET item = ? WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)",
          "UPDATE invtempd SET \"default\" = ? WHERE \"default\" IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND "
          "c.type = 1)",
          "UPDATE ipadjust SET item = ? WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)",
          "UPDATE oedtnote SET item = ? WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)",
          "UPDATE receipted SET item = ? WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)"})
        c.run(sql, {product, product});
    c.run("DELETE FROM itemdet WHERE item IN (SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1)", key);
    for (const Roll &r : rolls) {
        if (r.type != 1)
            continue; // samples keep naming the item
        const double stock = r.onHand + heldBy(r);
        if (stock > 0) {
            c.run("INSERT INTO itemcost (item, itemloc, \"date\", qty, unitcost, unitbuff) VALUES (?, 0, ?, ?, ?, ?)",
                  {product, today, QString::number(stock), QString::number(r.cost, 'g', 17),
                   QString::number(r.buffCost, 'g', 17)});
            c.run("UPDATE item SET onhand = COALESCE(onhand, 0) + ? WHERE item = ?", {QString::number(stock), product});
        }
        c.run("DELETE FROM item WHERE item = ?", {r.item});
    }
    // No stock roll left, as ours checks.
    if (c.each("SELECT c.item FROM item c WHERE c.parentitem = ? AND c.type = 1", key, [](const bench::CFloor::Row &) {}) > 0) {
        c.rollback();
        return;
    }
    c.commit();
}

// The bulk price run on the C interface over `items`: in one unit, each
// product's row read, held as ours holds a row it edits (a zarn_locks row of
// its own session, the row left alone when another holds it), its Price A
// raised 10 % to the cent and written, the hold dropped and its samples
// given the same price.
void floorBulkPrice(bench::CFloor &c, const QStringList &items)
{
    static const QString table = QStringLiteral("ITEM"), session = QStringLiteral("-1");
    c.begin();
    for (const QString &item : items) {
        long long recno = 0;
        double priceA = 0;
        if (c.each("SELECT zrecno, price_a, * FROM item WHERE item = ?", {item}, [&](const bench::CFloor::Row &r) {
                recno = r.integer(0);
                priceA = r.number(1);
            }) == 0)
            continue;
        const QString row = QString::number(recno);
        const QString price = QString::number(std::round(priceA * 1.1 * 100) / 100, 'f', 2);
        c.run("INSERT OR IGNORE INTO zarn_locks (tbl, recno, session) VALUES (?, ?, ?)", {table, row, session});
        if (c.changes() == 0)
            continue; // held by another
        c.run("UPDATE item SET price_a = ? WHERE zrecno = ?", {price, row});
        c.run("DELETE FROM zarn_locks WHERE tbl = ? AND recno = ? AND session = ?", {table, row, session});
        c.run("UPDATE item SET price_a = ? WHERE parentitem = ? AND type = 2", {price, item});
    }
    c.commit();
}

// A product of `rolls` rolls with stock and cost, ten unposted order lines
// each. Not measured.
QString storeConvertible(db::Connection &con, int rolls, const QString &tag = {})
{
    const QString product = RightJustify(QStringLiteral("BENCHCONV%1%2").arg(tag).arg(rolls), 15);
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, UOFMSALES, FACTOR, COST_A, BUFFCOST_A) "
                               "VALUES (:K, 'Bench conversion', 0, 0, 'MTR', 1, 10, 11)"),
                {{QStringLiteral("K"), product}});
    for (int n = 0; n < rolls; ++n) {
        const QString roll = RightJustify(QStringLiteral("BC%1%2-%3").arg(tag).arg(rolls).arg(n), 15);
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, PARENTITEM, UOFMSALES, COST, BUFFCOST) "
                                   "VALUES (:K, 'Bench roll', 1, 5, :P, 'MTR', 10, 11)"),
                    {{QStringLiteral("K"), roll}, {QStringLiteral("P"), product}});
        for (int l = 0; l < 10; ++l)
            con.execute(QStringLiteral("INSERT INTO OEDET (TYPE, NUMBER, ITEM, QTYSHIP) VALUES ('O', :N, :K, 1)"),
                        {{QStringLiteral("N"), RightJustify(QString::number(800000 + (n * 10 + l) % 1000), 8)},
                         {QStringLiteral("K"), roll}});
    }
    tx.commit();
    return product;
}

// The bulk price run: a 10 % change of Price A over `count` products of one
// family with two samples each, against the raw updates of the same rows in
// one transaction through our data layer, and against floorBulkPrice on a
// family of its own. Prints "bulk price run N", "raw price updates N",
// "bulk price run floor N: ours floor ratio", then the growth from 1,000 to
// 10,000 and the ratio to the raw updates.
bool benchBulkPrice(db::ConnectionPtr main, bench::CFloor &cfloor)
{
    db::Connection &con = *main;
    double run[2] = {}, raw[2] = {};
    int index = 0, stored = 0;
    for (const int count : {1000, 10000}) {
        {
            db::Transaction tx(con);
            for (int n = stored; n < count; ++n) {
                const QString product = key("BPU", n);
                con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, SORTKEY, PRICE_A, DISCONTD, USEXL, POPUP) "
                                           "VALUES (:K, 'Bench price', 0, 'BENCHPRICE', 10, FALSE, FALSE, FALSE)"),
                            {{QStringLiteral("K"), product}});
                for (const char *sample : {"BPS", "BPT"})
                    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PARENTITEM, PRICE_A) "
                                               "VALUES (:K, 'Bench sample', 2, :P, 10)"),
                                {{QStringLiteral("K"), key(sample, n)}, {QStringLiteral("P"), product}});
                // The floor's own family, alike, so that neither's run
                // changes what the other finds.
                const QString floorProduct = key("BPF", n);
                con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, SORTKEY, PRICE_A, DISCONTD, USEXL, POPUP) "
                                           "VALUES (:K, 'Bench price', 0, 'BENCHPRICF', 10, FALSE, FALSE, FALSE)"),
                            {{QStringLiteral("K"), floorProduct}});
                for (const char *sample : {"BPG", "BPH"})
                    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PARENTITEM, PRICE_A) "
                                               "VALUES (:K, 'Bench sample', 2, :P, 10)"),
                                {{QStringLiteral("K"), key(sample, n)}, {QStringLiteral("P"), floorProduct}});
            }
            tx.commit();
        }
        stored = count;
        ad::BulkFamily family{QStringLiteral("BENCHPRICE"), {}};
        QStringList floorItems;
        for (int n = 0; n < count; ++n) {
            family.items << key("BPU", n);
            floorItems << key("BPF", n);
        }
        ad::BulkNewValues values;
        values.SetAmountText(5, QStringLiteral("10"));
        double floor = 0;
        std::tie(run[index], floor) = bench::bestOfTurns([&] { ad::RunBulkPriceUpdate(main, {family}, values, {5}); },
                                                         [&] { floorBulkPrice(cfloor, floorItems); }, kRuns, 0);
        raw[index] = bench::bestOf(
            [&] {
                db::Transaction tx(con);
                for (const QString &item : family.items) {
                    const db::Params p{{QStringLiteral("I"), item}};
                    con.execute(QStringLiteral("UPDATE ITEM SET PRICE_A = ROUND(PRICE_A * 1.1, 2) WHERE ITEM = :I"), p);
                    const QVariant v = con.scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"), p);
                    // The samples' type in the text, as the run writes it.
                    con.execute(QStringLiteral("UPDATE ITEM SET PRICE_A = :V WHERE PARENTITEM = :I AND TYPE = 2"),
                                {{QStringLiteral("I"), item}, {QStringLiteral("V"), v}});
                }
                tx.commit();
            },
            kRuns);
        const double product = con.scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"),
                                          {{QStringLiteral("I"), key("BPU", 0)}}).toDouble();
        const double sample = con.scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"),
                                         {{QStringLiteral("I"), key("BPS", 0)}}).toDouble();
        if (product != sample || product <= 10) {
            std::fprintf(stderr, "the run left the product at %.2f and its sample at %.2f\n", product, sample);
            return false;
        }
        const double floorProduct = con.scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"),
                                               {{QStringLiteral("I"), key("BPF", 0)}}).toDouble();
        const double floorSample = con.scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"),
                                              {{QStringLiteral("I"), key("BPH", 0)}}).toDouble();
        if (floorProduct != floorSample || floorProduct <= 10) {
            std::fprintf(stderr, "the floor left the product at %.2f and its sample at %.2f\n", floorProduct, floorSample);
            return false;
        }
        bench::printSized("bulk price run", count, run[index]);
        bench::printSized("raw price updates", count, raw[index]);
        printAgainst("bulk price run floor", count, run[index], floor);
        ++index;
    }
    std::printf("bulk price growth: %.2f\n", run[0] > 0 ? run[1] / run[0] : 0.0);
    std::printf("bulk price ratio to raw: %.2f\n", raw[1] > 0 ? run[1] / raw[1] : 0.0);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    storeLines(con);
    ad::TDMItemDet dm(*shop.sys);
    bench::CFloor cfloor(shop.path);
    double availability[2] = {}, sales[2] = {}, availabilityFloor[2] = {}, salesFloor[2] = {};
    int index = 0, stored = 0;
    for (const int size : {10, 1000}) {
        storeRolls(con, stored, size);
        stored = size;
        if (!dm.FindItem(kProduct)) {
            std::fprintf(stderr, "no bench product\n");
            return 1;
        }
        double onHand = 0, reserved = 0;
        std::tie(availability[index], availabilityFloor[index]) = bench::bestOfTurns(
            [&] {
                dm.OpenReserved();
                dm.OpenOnOrder();
                dm.OpenStock();
            },
            [&] { floorAvailability(cfloor, shop.sys->MultiLoc(), &onHand, &reserved); }, kRuns, 0.2);
        if (onHand != 12.5 * size || reserved != 2.0 * size) {
            std::fprintf(stderr, "the floor read %.2f on hand, %.2f reserved\n", onHand, reserved);
            return 1;
        }
        if (dm.StockOnHandTotal.toDouble() != 12.5 * size || dm.ReservedTotal.toDouble() != 2.0 * size) {
            std::fprintf(stderr, "the views of %d rolls gave %.2f on hand, %.2f reserved\n", size,
                         dm.StockOnHandTotal.toDouble(), dm.ReservedTotal.toDouble());
            return 1;
        }
        std::tie(sales[index], salesFloor[index]) = bench::bestOfTurns(
            [&] {
                dm.OpenIPHist();
                dm.OpenRollHistory();
            },
            [&] { floorSalesDetail(cfloor); }, kRuns, 0.2);
        bench::printSized("availability", size, availability[index]);
        bench::printSized("sales detail", size, sales[index]);
        if (size != 1000)
            printAgainst("availability floor", size, availability[index], availabilityFloor[index]);
        printAgainst("sales detail floor", size, sales[index], salesFloor[index]);
        ++index;
    }
    std::printf("availability ratio: %.2f\n", availability[0] > 0 ? availability[1] / availability[0] : 0.0);
    bench::printAgainst("availability", availability[1], availabilityFloor[1]);
    std::printf("sales detail ratio: %.2f\n", sales[0] > 0 ? sales[1] / sales[0] : 0.0);
    double conversion[2] = {};
    index = 0;
    for (const int rolls : {100, 1000}) {
        const QString product = storeConvertible(con, rolls);
        QElapsedTimer t;
        t.start();
        ad::ConvertToType5(*shop.sys, product);
        conversion[index] = double(t.nsecsElapsed()) / 1e9;
        const double onHand =
            con.scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), product}}).toDouble();
        if (onHand != 15.0 * rolls) {
            std::fprintf(stderr, "the conversion of %d rolls gave %.2f on hand\n", rolls, onHand);
            return 1;
        }
        // The floor's product alike, stored once ours is converted.
        const QString floorProduct = storeConvertible(con, rolls, QStringLiteral("F"));
        t.restart();
        floorConversion(cfloor, floorProduct, shop.sys->Sys()[QStringLiteral("GLPERIOD")].asString());
        const double floor = bench::seconds(t);
        const double floorOnHand = con.scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :K"),
                                              {{QStringLiteral("K"), floorProduct}})
                                       .toDouble();
        if (floorOnHand != 15.0 * rolls) {
            std::fprintf(stderr, "the floor's conversion of %d rolls gave %.2f on hand\n", rolls, floorOnHand);
            return 1;
        }
        bench::printSized("conversion", rolls, conversion[index]);
        printAgainst("conversion floor", rolls, conversion[index], floor);
        ++index;
    }
    std::printf("conversion ratio: %.2f\n", conversion[0] > 0 ? conversion[1] / conversion[0] : 0.0);
    if (!benchBulkPrice(shop.sys->MainCon(), cfloor))
        return 1;
    return 0;
}
