// Price-list load speed: lists of 1,000 and 10,000 rows against a vendor of
// 100,000 products. The run reads the vendor's products once and writes one
// item (and its samples) per row, so it should grow with its rows (ratio
// near 10), not with rows times products. Demo dataset made by the dataset
// command (SQLite, offscreen). Prints "name size: seconds" and "name ratio:
// large/small".

#include "BenchSetup.h"
#include "BestOf.h"
#include "DemoPriceLists.h"
#include "zarn/ad/PriceListLoads.h"
#include "zarn/base/StrUtil.h"
#include "zarn/db/Transaction.h"

#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
const QString kBenchVendor = QStringLiteral("  9901");

QString benchDesc(int n) { return QStringLiteral("BENCH PRODUCT %1").arg(n, 6, 10, QLatin1Char('0')); }

// The vendor's products BLP000000 onwards. Not measured.
void storeProducts(db::Connection &con, int count)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, SERVICE, InActive) VALUES (:V, 'Bench Mills', FALSE, FALSE)"),
                {{QStringLiteral("V"), kBenchVendor}});
    for (int n = 0; n < count; ++n)
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, VENDOR, REALLDESC, DISCONTD) "
                                   "VALUES (:K, :D, 0, :V, :R, FALSE)"),
                    {{QStringLiteral("K"), RightJustify(QStringLiteral("BLP%1").arg(n, 6, 10, QLatin1Char('0')), 15)},
                     {QStringLiteral("D"), QStringLiteral("Bench product %1").arg(n)},
                     {QStringLiteral("V"), kBenchVendor},
                     {QStringLiteral("R"), benchDesc(n)}});
    tx.commit();
}

// A list naming every tenth product, in small letters with its blanks doubled.
QString writeList(const QString &path, int rows)
{
    QList<QVariantList> sheet{{QStringLiteral("Bench list")}, {QString()}};
    for (int r = 0; r < rows; ++r) {
        QVariantList row{QVariant(), QVariant(), benchDesc(r * 10).toLower().replace(QLatin1Char(' '), QStringLiteral("  "))};
        for (int i = 0; i < 16; ++i)
            row << 10.0 + i + r % 7;
        sheet << row;
    }
    tools::WriteLoadWorkbook(path, QStringLiteral("Prices"), sheet);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    storeProducts(con, 100000);
    double load[2] = {};
    int index = 0;
    for (const int rows : {1000, 10000}) {
        const QString list = writeList(shop.dir.filePath(QStringLiteral("prices%1.xlsx").arg(rows)), rows);
        ad::PriceListOutcome out;
        load[index] = bench::bestOf([&] { out = ad::RunPriceListLoad(con, kBenchVendor, list); }, kRuns);
        if (out.updated != rows) {
            std::fprintf(stderr, "a list of %d rows updated %d products\n", rows, out.updated);
            return 1;
        }
        bench::printSized("price list", rows, load[index]);
        ++index;
    }
    std::printf("price list ratio: %.2f\n", load[0] > 0 ? load[1] / load[0] : 0.0);
    return 0;
}
