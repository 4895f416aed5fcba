// Item activity speed: the availability views (reserved, on order, stock)
// and the sales detail views (purchase and document lines) of one product
// with 10 and with 1,000 rolls, over 100,000 document lines of other items.
// Each view is one statement with the rolls by subquery, so the ratio of the
// two sizes should stay near 1. Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name size: seconds" and "name ratio:
// large/small". Then the bulk price run (benchBulkPrice).

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/ad/BulkItemRules.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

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
    std::printf("sales detail ratio: %.2f\n", sales[0] > 0 ? sales[1] / sales[0] : 0.0);
    if (!benchBulkPrice(shop.sys->MainCon()))
        return 1;
    return 0;
}
