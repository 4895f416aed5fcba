// Item activity speed: the availability views (reserved, on order, stock)
// and the sales detail views (purchase and document lines) of one product
// with 10 and with 1,000 rolls, over 100,000 document lines of other items.
// Each view is one statement with the rolls by subquery; for the three
// availability views at 1,000 rolls "availability: ours floor ratio" compares
// them with the same statements run on sqlite3, every row read and summed.
// Then the conversion of a product with 100 and with 1,000 rolls, ten
// document lines each, to a stock item: its lines are read once per pass, so
// the time should grow near tenfold. Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name size: seconds" and "name ratio:
// large/small". Then the bulk price run (benchBulkPrice).

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/ad/ItemConversions.h"
#include "zarn/ad/BulkItemRules.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <QElapsedTimer>
#include <cstdio>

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
    std::vector<QStringList> rows;
    c.run("SELECT D.ITEM, D.NUMBER, O.SHIPTO1, O.SALESMAN, D.QTYSHIP, D.TYPE, "
          "(SELECT X.TYPE FROM ITEM X WHERE X.ITEM = D.ITEM) ITEMTYPE "
          "FROM OEDET D INNER JOIN OE O ON D.TYPE = O.TYPE AND D.NUMBER = O.NUMBER "
          "WHERE (D.ITEM = ? OR D.ITEM IN (SELECT C.ITEM FROM ITEM C WHERE C.PARENTITEM = ? AND C.TYPE = 1)) "
          "AND ((D.TYPE = 'I') OR (D.TYPE = 'C') OR (D.TYPE = 'O')) AND NOT (O.POSTED = TRUE) ORDER BY D.ITEM",
          twice, &rows);
    *reserved = 0;
    for (const QStringList &r : rows)
        *reserved += r.value(4).toDouble();
    rows.clear();
    c.run("SELECT D.TYPE, I.PONUMBER, D.NUMBER, D.QTYREC, D.QTY, I.REQUIREDDATE, I.\"date\", D.FACTOR, D.UOFM "
          "FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER WHERE D.ITEM = ? AND I.POSTED = TRUE "
          "AND (((I.PORECEIPT = FALSE) OR (I.PORECEIPT IS NULL)) OR ((I.PORECEIPT = TRUE) AND (NOT D.QTYREC IS NULL))) "
          "AND (D.CANCELLED = FALSE) AND (I.CANCELED = FALSE) ORDER BY I.REQUIREDDATE, I.\"date\"",
          item, &rows);
    rows.clear();
    if (multiLoc)
        c.run("SELECT I.ITEM, I.LOCALREFNO, D.BINLOCATION, D.ONHAND, I.SUPPLYLOT, D.ITEMLOC, L.SHORTNAME "
              "FROM ITEM I INNER JOIN ITEMDET D ON I.ITEM = D.ITEM LEFT OUTER JOIN ITEMLOCATIONS L ON L.ID = D.ITEMLOC "
              "WHERE I.TYPE = 1 AND I.PARENTITEM = ? AND D.ONHAND <> 0 ORDER BY I.SUPPLYLOT, D.ONHAND DESC",
              item, &rows);
    else
        c.run("SELECT ITEM, LOCALREFNO, BINLOCATION, ONHAND, SUPPLYLOT, 0 ITEMLOC, '' SHORTNAME FROM ITEM "
              "WHERE TYPE = 1 AND PARENTITEM = ? AND ONHAND <> 0 ORDER BY SUPPLYLOT, ONHAND DESC",
              item, &rows);
    *onHand = 0;
    for (const QStringList &r : rows)
        *onHand += r.value(3).toDouble();
}

// A product of `rolls` rolls with stock and cost, ten unposted order lines
// each. Not measured.
QString storeConvertible(db::Connection &con, int rolls)
{
    const QString product = RightJustify(QStringLiteral("BENCHCONV%1").arg(rolls), 15);
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, UOFMSALES, FACTOR, COST_A, BUFFCOST_A) "
                               "VALUES (:K, 'Bench conversion', 0, 0, 'MTR', 1, 10, 11)"),
                {{QStringLiteral("K"), product}});
    for (int n = 0; n < rolls; ++n) {
        const QString roll = RightJustify(QStringLiteral("BC%1-%2").arg(rolls).arg(n), 15);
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
// one transaction. Prints "bulk price run N", "raw price updates N", then
// the growth from 1,000 to 10,000 and the ratio to the raw updates.
bool benchBulkPrice(db::ConnectionPtr main)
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
            }
            tx.commit();
        }
        stored = count;
        ad::BulkFamily family{QStringLiteral("BENCHPRICE"), {}};
        for (int n = 0; n < count; ++n)
            family.items << key("BPU", n);
        ad::BulkNewValues values;
        values.SetAmountText(5, QStringLiteral("10"));
        run[index] = bench::bestOf([&] { ad::RunBulkPriceUpdate(main, {family}, values, {5}); }, kRuns);
        raw[index] = bench::bestOf(
            [&] {
                db::Transaction tx(con);
                for (const QString &item : family.items) {
                    const db::Params p{{QStringLiteral("I"), item}, {QStringLiteral("T"), 2}};
                    con.execute(QStringLiteral("UPDATE ITEM SET PRICE_A = ROUND(PRICE_A * 1.1, 2) WHERE ITEM = :I"), p);
                    const QVariant v = con.scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"), p);
                    con.execute(QStringLiteral("UPDATE ITEM SET PRICE_A = :V WHERE PARENTITEM = :I AND TYPE = :T"),
                                {{QStringLiteral("I"), item}, {QStringLiteral("T"), 2}, {QStringLiteral("V"), v}});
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
        bench::printSized("bulk price run", count, run[index]);
        bench::printSized("raw price updates", count, raw[index]);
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
    double availability[2] = {}, sales[2] = {};
    int index = 0, stored = 0;
    for (const int size : {10, 1000}) {
        storeRolls(con, stored, size);
        stored = size;
        if (!dm.FindItem(kProduct)) {
            std::fprintf(stderr, "no bench product\n");
            return 1;
        }
        availability[index] = bench::bestOf(
            [&] {
                dm.OpenReserved();
                dm.OpenOnOrder();
                dm.OpenStock();
            },
            kRuns);
        if (dm.StockOnHandTotal.toDouble() != 12.5 * size || dm.ReservedTotal.toDouble() != 2.0 * size) {
            std::fprintf(stderr, "the views of %d rolls gave %.2f on hand, %.2f reserved\n", size,
                         dm.StockOnHandTotal.toDouble(), dm.ReservedTotal.toDouble());
            return 1;
        }
        sales[index] = bench::bestOf(
            [&] {
                dm.OpenIPHist();
                dm.OpenRollHistory();
            },
            kRuns);
        bench::printSized("availability", size, availability[index]);
        bench::printSized("sales detail", size, sales[index]);
        ++index;
    }
    std::printf("availability ratio: %.2f\n", availability[0] > 0 ? availability[1] / availability[0] : 0.0);
    bench::CFloor cfloor(shop.path);
    double onHand = 0, reserved = 0;
    const double floor = bench::bestOf([&] { floorAvailability(cfloor, shop.sys->MultiLoc(), &onHand, &reserved); }, kRuns);
    if (onHand != 12.5 * stored || reserved != 2.0 * stored) {
        std::fprintf(stderr, "the floor read %.2f on hand, %.2f reserved\n", onHand, reserved);
        return 1;
    }
    bench::printAgainst("availability", availability[1], floor);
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
        bench::printSized("conversion", rolls, conversion[index]);
        ++index;
    }
    std::printf("conversion ratio: %.2f\n", conversion[0] > 0 ? conversion[1] / conversion[0] : 0.0);
    if (!benchBulkPrice(shop.sys->MainCon()))
        return 1;
    return 0;
}
