// Price-list load speed: lists of 1,000 and 10,000 rows against a vendor of
// 100,000 products. The run reads the vendor's products once and writes one
// item (and its samples) per row, so it should grow with its rows (ratio
// near 10), not with rows times products. Demo dataset made by the dataset
// command (SQLite, offscreen). Prints "name size: seconds", then "price list
// SIZE: ours floor ratio" beside a floor on sqlite3 (CInterface.h), and
// "name ratio: large/small" of ours.
//
// The floor does the load's reads and writes itself, in one unit as ours:
// the vendor checked, its products to discontinue and its real descriptions
// read once and keyed here, the list read with our sheet reader, each
// matched row's item and its samples updated (the rows the item's update
// changed counted, as ours counts them), column B written back and the list
// saved after the commit. It loads its own copy of the list; its writes are
// the very prices ours writes, so committing them leaves the data as ours
// leaves it.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "DemoPriceLists.h"
#include "zarn/ad/PriceListLoads.h"
#include "zarn/base/StrUtil.h"
#include "zarn/db/Transaction.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/sheets/Workbook.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <tuple>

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

// The floor's load of the list at `path`: as RunPriceListLoad does it, on
// the C interface. Answers the rows that updated a product.
int floorLoad(bench::CFloor &c, const QString &vendor, const QString &path)
{
    static const std::string setItem = [] {
        std::string sql = "UPDATE item SET ";
        for (const QString &column : ad::PriceListColumns())
            sql += column.toLower().toStdString() + " = ?, ";
        return sql + "cost = ?, buffcost = ? WHERE item = ? AND type = 0 AND vendor = ?";
    }();
    static const std::string setSamples = [] {
        std::string sql = "UPDATE item SET ";
        for (const QString &column : ad::PriceListColumns())
            sql += column.toLower().toStdString() + " = ?, ";
        return sql + "cost = ?, buffcost = ? WHERE parentitem = ? AND type = " + std::to_string(int(itSample));
    }();
    std::vector<QStringList> vend;
    c.run("SELECT id, service, inactive FROM vend WHERE id = ?", {vendor}, &vend);
    if (vend.empty())
        return 0;
    auto book = sheets::Workbook::open(path, sheets::Workbook::Access::ReadWrite);
    sheets::Sheet &sheet = book->firstSheet();
    const int count = ad::CountPriceListRows(sheet);

    c.begin();
    // The vendor's products keyed as they are read.
    QHash<QString, QString> candidates;
    c.each("SELECT item, \"desc\" FROM item WHERE type = 0 AND vendor = ? AND discontd = FALSE", {vendor},
           [&](const bench::CFloor::Row &r) { candidates.insert(r.text(0), r.text(1)); });
    QHash<QString, QStringList> byKey;
    c.each("SELECT item, realldesc FROM item WHERE type = 0 AND vendor = ?", {vendor}, [&](const bench::CFloor::Row &r) {
        if (const QString key = ad::RealDescKey(r.text(1)); !key.isEmpty())
            byKey[key] << r.text(0);
    });
    int updated = 0;
    for (int i = 0; i < count; ++i) {
        const int r = ad::kPriceListFirstRow + i;
        const std::optional<ad::PriceListRow> row = ad::ReadPriceListRow(sheet, r);
        if (!row)
            continue;
        const QString key = ad::RealDescKey(row->realDesc.trimmed());
        const QStringList found = key.isEmpty() ? QStringList() : byKey.value(key);
        bool done = false;
        if (found.size() == 1) {
            QStringList values;
            for (const db::Money &v : row->values)
                values << v.toString(4);
            // Level A stands for the item's cost and buffered cost.
            values << values[6] << values[11] << found.first();
            c.run(setItem.c_str(), values + QStringList{vendor});
            done = c.changes() == 1;
            if (done) {
                c.run(setSamples.c_str(), values);
                ++updated;
            }
        }
        sheet.setText(r, 2, done ? found.first().trimmed() : QString());
        for (const QString &item : found)
            candidates.remove(item);
    }
    c.commit();
    if (book->isModified())
        book->save();
    // The products no row claimed, by description, as the load offers them.
    std::vector<std::pair<QString, QString>> left(candidates.keyValueBegin(), candidates.keyValueEnd());
    std::stable_sort(left.begin(), left.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return updated;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    storeProducts(con, 100000);
    bench::CFloor cfloor(shop.path);
    double load[2] = {}, floor[2] = {};
    int index = 0;
    for (const int rows : {1000, 10000}) {
        const QString list = writeList(shop.dir.filePath(QStringLiteral("prices%1.xlsx").arg(rows)), rows);
        ad::PriceListOutcome out;
        const QString floorList = shop.dir.filePath(QStringLiteral("prices%1-floor.xlsx").arg(rows));
        QFile::copy(list, floorList);
        int floorUpdated = 0;
        std::tie(load[index], floor[index]) = bench::bestOfTurns(
            [&] { out = ad::RunPriceListLoad(con, kBenchVendor, list); },
            [&] { floorUpdated = floorLoad(cfloor, kBenchVendor, floorList); }, kRuns, 0);
        if (out.updated != rows || floorUpdated != rows) {
            std::fprintf(stderr, "a list of %d rows updated %d products (floor %d)\n", rows, out.updated, floorUpdated);
            return 1;
        }
        bench::printSized("price list", rows, load[index]);
        const QByteArray name = "price list " + QByteArray::number(rows);
        bench::printAgainst(name.constData(), load[index], floor[index]);
        ++index;
    }
    std::printf("price list ratio: %.2f\n", load[0] > 0 ? load[1] / load[0] : 0.0);
    return 0;
}
