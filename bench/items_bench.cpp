// Item activity speed: the availability views (reserved, on order, stock)
// and the sales detail views (purchase and document lines) of one product
// with 10 and with 1,000 rolls, over 100,000 document lines of other items.
// Each view is one statement with the rolls by subquery, so the ratio of the
// two sizes should stay near 1. Demo dataset made by the dataset command
// (SQLite, offscreen). Prints "name size: seconds" and "name ratio:
// large/small".

#include "BenchSetup.h"
#include "BestOf.h"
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
    return 0;
}
