// Item activity speed: the availability views (reserved, on order, stock)
// and the sales detail views (purchase and document lines) of one product
// with 10 and with 1,000 rolls, over 100,000 document lines of other items.
// Each view is one statement with the rolls by subquery, so the ratio of the
// two sizes should stay near 1. Then the conversion of a product with 100
// and with 1,000 rolls, ten document lines each, to a stock item: its lines
// are read once per pass, so the time should grow near tenfold. Demo dataset
// made by the dataset command (SQLite, offscreen). Prints "name size:
// seconds" and "name ratio: large/small".

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/ad/ItemConversions.h"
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
    return 0;
}
