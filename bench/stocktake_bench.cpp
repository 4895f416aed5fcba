// Stock-take speed: count sheets of 1,000 and 10,000 rows loaded into an
// adjustment batch (every row a line), and the stock-take list opened and
// one count Set over 10,000 and 100,000 stock items. The sheet load reads
// the shop's items once per load, so it should grow with its rows (ratio
// near 10); opening the list reads only the rows shown and a Set writes one
// line and one mark, so they should cost about the same at both sizes. Demo
// dataset made by the dataset command (SQLite, offscreen). Prints
// "name size: seconds" and "name ratio: large/small".

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/AdjustRules.h"
#include "zarn/ip/StockTake.h"

#include <cstdio>
#include <xlsxwriter.h>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

QString benchItem(int n)
{
    return RightJustify(QStringLiteral("BST%1").arg(n, 6, 10, QLatin1Char('0')), 15);
}

// Stock items BST000000 onwards with 50 on hand. Not measured.
void storeItems(db::Connection &con, int from, int count, const QString &invAcct)
{
    db::Transaction tx(con);
    for (int n = from; n < count; ++n)
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, CLASS, INVACCT, UOFMSALES) "
                                   "VALUES (:K, :D, 5, 50, 'FLR', :A, 'EACH')"),
                    {{QStringLiteral("K"), benchItem(n)}, {QStringLiteral("D"), QStringLiteral("Bench stock %1").arg(n)},
                     {QStringLiteral("A"), invAcct}});
    tx.commit();
}

// A count sheet of `rows` items, each counted one short.
QString writeSheet(const QString &path, int rows)
{
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 0, "Item #", nullptr);
    for (int r = 0; r < rows; ++r) {
        worksheet_write_string(ws, lxw_row_t(r + 1), 0, benchItem(r).trimmed().toLatin1().constData(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r + 1), 8, 50, nullptr);  // I: on hand
        worksheet_write_number(ws, lxw_row_t(r + 1), 10, 49, nullptr); // K: count
    }
    workbook_close(wb);
    return path;
}

QString newBatch(db::Connection &con, TdmSys &sys, int n, const char *type)
{
    const QString batch = QStringLiteral("%1").arg(900000 + n, 8);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", CLOSING, PRNJRNL) VALUES (:B, :T, :P, :D, FALSE, FALSE)"),
                {{QStringLiteral("B"), batch},
                 {QStringLiteral("T"), QLatin1String(type)},
                 {QStringLiteral("P"), sys.Sys()[QStringLiteral("GLPERIOD")].asString()},
                 {QStringLiteral("D"), sys.DateInPeriod(sys.Sys()[QStringLiteral("GLPERIOD")].asString())}});
    return batch;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    auto &sys = shop.sys;
    db::Connection &con = shop.con();
    const QString invAcct =
        con.scalar(QStringLiteral("SELECT INVACCT FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), RightJustify(QStringLiteral("UND-FOAM10"), 15)}})
            .toString();
    // No ANALYZE: the programs never run it, so the planner sees the shop as
    // they leave it.
    storeItems(con, 0, 10000, invAcct);

    int batches = 0;
    double load[2] = {};
    int index = 0;
    for (const int rows : {1000, 10000}) {
        const QString sheet = writeSheet(shop.dir.filePath(QStringLiteral("count%1.xlsx").arg(rows)), rows);
        int added = 0;
        load[index] = bench::bestOf(
            [&] {
                const QString batch = newBatch(con, *sys, ++batches, "IP");
                db::Table lines(sys->MainCon(), QStringLiteral("IPAdjust"));
                lines.setIndexName(QStringLiteral("FK_BATCH"));
                lines.open();
                lines.setRange({batch}, {batch});
                ip::TAdjustmentRules rules(lines, *sys, batch, QStringLiteral("ADMIN"));
                added = ip::LoadStockTakeSheet(rules, *sys, sheet);
            },
            kRuns);
        con.execute(QStringLiteral("DELETE FROM IPAdjust WHERE BATCH >= '  900000'"));
        if (added != rows) {
            std::fprintf(stderr, "a sheet of %d rows added %d lines\n", rows, added);
            return 1;
        }
        bench::printSized("sheet load", rows, load[index]);
        ++index;
    }

    double open[2] = {}, set[2] = {};
    index = 0;
    int stored = 10000;
    for (const int size : {10000, 100000}) {
        storeItems(con, stored, size, invAcct);
        stored = size;
        const QString batch = newBatch(con, *sys, ++batches, "PC");
        ip::TStockTake take(*sys, batch, QStringLiteral("ADMIN"));
        open[index] = bench::bestOf([&] { take.OpenList({}); }, kRuns);
        take.OpenList({});
        take.List().first();
        int counted = 48;
        set[index] = bench::bestOf([&] { take.Set(db::Money::fromDouble(counted--)); }, kRuns);
        bench::printSized("list open", size, open[index]);
        bench::printSized("set", size, set[index]);
        ++index;
    }
    std::printf("sheet load ratio: %.2f\n", load[0] > 0 ? load[1] / load[0] : 0.0);
    std::printf("list open ratio: %.2f\n", open[0] > 0 ? open[1] / open[0] : 0.0);
    std::printf("set ratio: %.2f\n", set[0] > 0 ? set[1] / set[0] : 0.0);
    return 0;
}
