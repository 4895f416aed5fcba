// Stock-take speed: count sheets of 1,000 and 10,000 rows loaded into an
// adjustment batch (every row a line), and the stock-take list opened and
// one count Set over 10,000 and 100,000 stock items. The sheet load reads
// the shop's items once per load, so it should grow with its rows (ratio
// near 10); opening the list reads only the rows shown and a Set writes one
// line and one mark, so they should cost about the same at both sizes. Demo
// dataset made by the dataset command (SQLite, offscreen). Prints
// "name size: seconds" and "name ratio: large/small", and per size
// "name size floor: ours floor ratio" against a floor on SQLite's own
// interface (CInterface.h), run by turns with ours (the list's open and a
// Set many in a row per timing, both sides alike):
// - sheet load: a batch header of its own written (its date from the
//   period), the batch's first lines read as the lines grid opens, the
//   sheet read straight from its package with libzip and QXmlStreamReader,
//   the shop's items read once, then per row in a unit of its own the item
//   held, its type, stock and account read, its pending lines summed and
//   the line written (each shrinkage account checked once per load). Its
//   lines are deleted after each load, not measured, so that ours meets the
//   pending lines it met before.
// - list open (ours: the count window's list opened again, its grid on the
//   first page, its buttons set): the list's statement, written for the C
//   interface, stepped for the first page ours reads (64 rows) and let go,
//   then the batch's lines counted.
// - set (ours: the count typed on the window's first row and Set pressed):
//   on a batch and item of its own (the list's second row), the same reads
//   and writes in one unit (the first count writes a line and a mark, a
//   later one sums the item's line and changes it), then the list's first
//   page and the lines counted again, as ours shows its list again.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "ZipFloor.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/AdjustRules.h"
#include "zarn/ip/IPCount.h"
#include "zarn/ip/StockTake.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
// The list's open and a Set take a fraction of a millisecond, too short for
// one timing to be true: a sample times as many of them one after the other
// as last about kSampleSeconds (giving the time of one), ours and its floor
// the same number, and samples are taken by turns, at least kQuickSamples
// of each and for at least kQuickSeconds, the quickest counting. A sample
// stays well inside the slice the machine gives a program before another on
// the same core may run: samples of ten milliseconds were each shared with
// other work on a busy machine, and none came out clean.
constexpr double kSampleSeconds = 0.001;
constexpr int kQuickSamples = 10;
constexpr double kQuickSeconds = 1.5;
constexpr int kQuickDecimals = 7; // their seconds to a tenth of a microsecond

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

using Row = bench::CFloor::Row;

QString fromCents(qint64 c)
{
    return QString::number(double(c) / 100, 'f', 2);
}

// One row of a count sheet as the floor reads it.
struct CountRow {
    QString item;
    std::optional<qint64> onHand, counted; // cents, when the cell holds a number
};

// A count sheet straight from its package: the workbook's active sheet
// found through its relationships, the shared texts, then the rows' item
// (A), on hand (I) and count (K), as a sheet without locations is laid out.
std::vector<CountRow> floorReadSheet(const QString &path)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) {
        std::fprintf(stderr, "the floor cannot open %s\n", qPrintable(path));
        std::exit(2);
    }
    const bench::WorkbookSheets sheets = bench::workbookSheets(z);
    const QString target = sheets.parts.value(sheets.activeTab < sheets.parts.size() ? sheets.activeTab : 0);
    const QStringList shared = bench::sharedStrings(z);
    std::vector<CountRow> rows;
    {
        QXmlStreamReader r(bench::zipPart(z, target.toUtf8().constData()));
        int row = 0, column = 0;
        QString kind;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == u"row") {
                row = r.attributes().value(QLatin1StringView("r")).toInt();
                if (row >= 2)
                    rows.resize(size_t(row - 1));
            } else if (r.name() == u"c") {
                column = bench::cellColumn(r.attributes().value(QLatin1StringView("r")));
                kind = r.attributes().value(QLatin1StringView("t")).toString();
            } else if (r.name() == u"v" && row >= 2) {
                const QString v = r.readElementText();
                CountRow &at = rows[size_t(row - 2)];
                if (column == 1)
                    at.item = kind == u"s" ? shared.value(v.toInt()) : v;
                else if ((column == 9 || column == 11) && kind != u"s" && kind != u"str") {
                    bool number = false;
                    const double x = v.toDouble(&number);
                    if (number)
                        (column == 9 ? at.onHand : at.counted) = std::llround(x * 100);
                }
            }
        }
    }
    zip_discard(z);
    return rows;
}

// What the floor's loads and counts take from the shop, read once.
struct FloorShop {
    QString period, shrink;
    bool multiAcct = false;
};

// The sheet load on the C interface: the batch header, the lines grid's
// first lines, the sheet, the shop's items once, then each counted row in a
// unit of its own as the load writes it.
int floorLoadSheet(bench::CFloor &c, const FloorShop &shop, const QString &batch, const QString &path)
{
    const QDate today = QDate::currentDate();
    QDate day = today;
    c.each("SELECT start, \"end\" FROM periods WHERE period = ?", {shop.period}, [&](const Row &r) {
        day = PeriodDefaultDate(QDate::fromString(r.text(0).left(10), Qt::ISODate),
                                QDate::fromString(r.text(1).left(10), Qt::ISODate), today);
    });
    const QString date = day.toString(Qt::ISODate);
    c.run("INSERT INTO batchttl (batch, batchtype, period, \"date\", closing, prnjrnl) VALUES (?, 'IP', ?, ?, 0, 0)",
          {batch, shop.period, date});
    c.run("SELECT zrecno, batch, item, itemloc, \"date\", \"desc\", qty, acct, transcode, username, listorder, stockkey "
          "FROM ipadjust WHERE batch >= ? AND batch <= ? ORDER BY batch, zrecno LIMIT 64",
          {batch, batch});
    const std::vector<CountRow> sheet = floorReadSheet(path);
    QHash<QString, int> types;
    c.each("SELECT item, type FROM item", {}, [&](const Row &r) { types.insert(r.text(0), int(r.integer(1))); });
    QHash<QString, bool> accounts; // shrinkage account -> may take the line
    int added = 0;
    for (const CountRow &row : sheet) {
        const QString key = row.item.trimmed().isEmpty() ? QString() : RightJustify(row.item.trimmed().toUpper(), 15);
        if (key.isEmpty() || !types.contains(key))
            break;
        if (!row.onHand || !row.counted || *row.onHand == *row.counted || *row.counted < 0)
            continue;
        const int type = types.value(key);
        if (IsKit(type) || IsNonInventory(type))
            continue;
        c.begin();
        // Held first, so that a second workstation's test of the item
        // waits for this line.
        c.run("UPDATE item SET onhand = onhand WHERE item = ?", {key});
        qint64 onHand = 0, pending = 0;
        QString invAcct, entity;
        c.each("SELECT type, onhand, invacct, entity FROM item WHERE item = ?", {key}, [&](const Row &r) {
            (void)r.integer(0);
            onHand = std::llround(r.number(1) * 100);
            invAcct = r.text(2);
            entity = r.text(3).trimmed();
        });
        c.each("SELECT SUM(qty) FROM ipadjust WHERE item = ?", {key},
               [&](const Row &r) { pending = std::llround(r.number(0) * 100); });
        const QString acct = BuildFullAccount(EntityOfAccount(invAcct), CostCentreOfAccount(invAcct), AccountOfAccount(shop.shrink));
        auto allowed = accounts.find(acct);
        if (allowed == accounts.end()) {
            bool may = false;
            c.each("SELECT header, invacct FROM acct WHERE acct = ?", {acct},
                   [&](const Row &r) { may = r.integer(0) == 0 && r.integer(1) == 0; });
            allowed = accounts.insert(acct, may);
        }
        const qint64 qty = *row.counted - onHand;
        const qint64 projected = onHand + pending + qty;
        const bool stocked = GetItemType(type) == itRollStock || GetItemType(type) == itStockItem
                             || GetItemType(type) == itSample || GetItemType(type) == itShortEnd;
        if (!*allowed || qty == 0 || AccountOfAccount(invAcct) == AccountOfAccount(acct)
            || (shop.multiAcct && !entity.isEmpty() && EntityOfAccount(acct).trimmed() != entity) || (stocked && projected < 0)) {
            c.rollback();
            continue;
        }
        c.run("INSERT INTO ipadjust (batch, item, transcode, \"desc\", acct, username, qty, \"date\") "
              "VALUES (?, ?, 'A', 'Stock Take Adjustment', ?, 'ADMIN', ?, ?)",
              {batch, key, acct, fromCents(qty), date});
        c.commit();
        ++added;
    }
    return added;
}

// The stock-take list without locations, as a careful programmer writes it
// for the C interface: the item key ends the order, so the item file's index
// of that order serves it.
const char *const kListFloor =
    "SELECT i.class, i.item, i.\"desc\", i.uofmsales, i.onhand, i.binlocation, i.supplylot, i.localrefno, i.type, "
    "0 itemloc, i.ipbatch mark FROM item i WHERE i.type IN (1,2,5,8) ORDER BY i.class, i.\"desc\", i.item";
constexpr int kListPage = 64; // the rows ours reads when its list opens
constexpr int kFloorRow = 1;  // the floor's counts are on the list's second row

// What the floor's counts take from their row of the list.
struct ListRow {
    QString item, mark;
    qint64 onHand = 0; // cents
};

// The list statement stepped for its first `rows` rows and let go, each
// value read as the list shows it; the floor's row kept in `kept`.
int floorReadList(bench::CFloor &c, int rows, ListRow &kept)
{
    int at = 0;
    return c.each(
        kListFloor, {},
        [&](const Row &r) {
            for (const int text : {0, 1, 2, 3, 5, 6, 7, 10})
                (void)r.bytes(text);
            (void)r.number(4);
            (void)r.integer(8);
            (void)r.integer(9);
            if (at++ == kFloorRow)
                kept = {r.text(1), r.text(10), std::llround(r.number(4) * 100)};
        },
        rows);
}

// Rows of the floor's batch, as the count window's buttons ask.
int floorLines(bench::CFloor &c, const QString &batch)
{
    int lines = 0;
    c.each("SELECT COUNT(*) FROM ipadjust WHERE batch = ?", {batch}, [&](const Row &r) { lines = int(r.integer(0)); });
    return lines;
}

// The list opened as the count window opens it: its first page read, then
// the batch's lines counted for the buttons.
int floorOpenList(bench::CFloor &c, const QString &batch, ListRow &kept)
{
    const int rows = floorReadList(c, kListPage, kept);
    floorLines(c, batch);
    return rows;
}

// A count typed on the floor's row of the list: its line summed when it has
// one, then in one unit the line written and the item marked, or the line
// changed; then the list's first page read again and the batch's lines
// counted, as the count window shows its list and sets its buttons. `row` is
// the list's row as last read, and is read again.
void floorSet(bench::CFloor &c, const FloorShop &shop, const QString &batch, ListRow &row, double typed)
{
    const QString item = row.item;
    const qint64 onHand = row.onHand;
    const bool variance = row.mark == batch;
    const qint64 q = std::llround(typed * 100);
    qint64 count = onHand;
    if (variance)
        c.each("SELECT SUM(qty) FROM ipadjust WHERE batch = ? AND item = ?", {batch, item},
               [&](const Row &r) { count += std::llround(r.number(0) * 100); });
    if (q == count)
        return;
    c.begin();
    if (variance) {
        if (q != onHand) {
            c.run("UPDATE ipadjust SET qty = ? WHERE batch = ? AND item = ?", {fromCents(q - onHand), batch, item});
        } else {
            c.run("DELETE FROM ipadjust WHERE batch = ? AND item = ?", {batch, item});
            c.run("UPDATE item SET ipbatch = NULL WHERE item = ?", {item});
        }
    } else {
        QString invAcct, entity, date;
        c.each("SELECT invacct, entity FROM item WHERE item = ?", {item}, [&](const Row &r) {
            invAcct = r.text(0);
            entity = r.text(1).trimmed();
        });
        const QString acct = BuildFullAccount(shop.multiAcct && !entity.isEmpty() ? entity : EntityOfAccount(invAcct),
                                              CostCentreOfAccount(shop.shrink), AccountOfAccount(shop.shrink));
        c.each("SELECT \"date\" FROM batchttl WHERE batch = ?", {batch}, [&](const Row &r) { date = r.text(0); });
        c.run("INSERT INTO ipadjust (batch, item, transcode, \"desc\", acct, username, qty, \"date\") "
              "VALUES (?, ?, 'A', 'Shrinkage', ?, 'ADMIN', ?, ?)",
              {batch, item, acct, fromCents(q - onHand), date});
        c.run("UPDATE item SET ipbatch = ? WHERE item = ?", {batch, item});
    }
    c.commit();
    floorOpenList(c, batch, row);
}

// How many of `work` one sample times: as many as last about
// kSampleSeconds by one run of it, one at least.
template <class Work>
int inARowFor(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return std::clamp(int(kSampleSeconds / std::max(bench::seconds(t), 1e-9)), 1, 1000);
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
    if (sys->MultiLoc()) {
        std::fprintf(stderr, "the floors are written for a shop without locations\n");
        return 1;
    }
    bench::CFloor cfloor(shop.path);
    const FloorShop floorShop{sys->Sys()[QStringLiteral("GLPERIOD")].asString(), sys->Sys()[QStringLiteral("INVSRKACCT")].asString(),
                              sys->MultiAcct()};

    int batches = 0, floorBatches = 0; // the floor's batches are numbered apart from ours
    double load[2] = {};
    int index = 0;
    for (const int rows : {1000, 10000}) {
        const QString sheet = writeSheet(shop.dir.filePath(QStringLiteral("count%1.xlsx").arg(rows)), rows);
        int added = 0, floorAdded = 0;
        bench::Best ours, floor;
        for (int run = 0; run < kRuns; ++run) {
            ours.take(bench::bestOf(
                [&] {
                    const QString batch = newBatch(con, *sys, ++batches, "IP");
                    db::Table lines(sys->MainCon(), QStringLiteral("IPAdjust"));
                    lines.setIndexName(QStringLiteral("FK_BATCH"));
                    lines.open();
                    lines.setRange({batch}, {batch});
                    ip::TAdjustmentRules rules(lines, *sys, batch, QStringLiteral("ADMIN"));
                    added = ip::LoadStockTakeSheet(rules, *sys, sheet);
                },
                1));
            const QString floorBatch = QStringLiteral("%1").arg(950000 + ++floorBatches, 8);
            floor.take(bench::bestOf([&] { floorAdded = floorLoadSheet(cfloor, floorShop, floorBatch, sheet); }, 1));
            con.execute(QStringLiteral("DELETE FROM IPAdjust WHERE BATCH = :B"), {{QStringLiteral("B"), floorBatch}});
            if (floorAdded != rows) {
                std::fprintf(stderr, "the floor's load of a sheet of %d rows added %d lines\n", rows, floorAdded);
                return 1;
            }
        }
        load[index] = ours.seconds();
        con.execute(QStringLiteral("DELETE FROM IPAdjust WHERE BATCH >= '  900000'"));
        if (added != rows) {
            std::fprintf(stderr, "a sheet of %d rows added %d lines\n", rows, added);
            return 1;
        }
        bench::printSized("sheet load", rows, load[index]);
        bench::printAgainst(("sheet load " + QByteArray::number(rows) + " floor").constData(), load[index], floor.seconds());
        ++index;
    }

    double open[2] = {}, set[2] = {}, openFloors[2] = {}, setFloors[2] = {};
    index = 0;
    int stored = 10000;
    for (const int size : {10000, 100000}) {
        storeItems(con, stored, size, invAcct);
        stored = size;
        const QString batch = newBatch(con, *sys, ++batches, "PC");
        const QString floorBatch = newBatch(con, *sys, 50000 + ++floorBatches, "PC");
        // The list as the user has it: the count window of the batch, whose
        // list is opened again (its grid showing the first rows, its
        // buttons set) and whose Set is the count typed and the button
        // pressed on the list's first row.
        ip::TfrmPhysicalCount form(batch, QStringLiteral("ADMIN"));
        ListRow floorRow;
        int page = 0;
        // Both sides read the same rows per open, ours into its grid's first
        // page, the floor as many: checked below.
        quint64 oursRead = 0, oursOpens = 0;
        const auto reopen = [&] {
            const quint64 before = con.rowsRead();
            form.reopen();
            oursRead += con.rowsRead() - before;
            ++oursOpens;
        };
        const auto [opened, openFloor] =
            bench::bestOfTurns(reopen, [&] { page = floorOpenList(cfloor, floorBatch, floorRow); }, kQuickSamples,
                               kQuickSeconds, inARowFor(reopen));
        open[index] = opened;
        openFloors[index] = openFloor;
        if (page != kListPage || oursRead != oursOpens * kListPage) {
            std::fprintf(stderr, "a list open read other than %d rows: the floor %d, ours %.1f\n", kListPage, page,
                         double(oursRead) / double(oursOpens));
            return 1;
        }
        // Counts of 48 and 47 by turns: the first writes the line and the
        // mark, each later one changes the line.
        int counted = 0, floorCounted = 0;
        const auto count = [&] {
            form.edNewQty->setText(QString::number(48 - counted++ % 2));
            form.bbnSet->click();
        };
        // The first count writes the line: the samples time the changes.
        const int setsInARow = inARowFor(count);
        const auto [setOurs, setFloor] = bench::bestOfTurns(
            count, [&] { floorSet(cfloor, floorShop, floorBatch, floorRow, 48 - floorCounted++ % 2); }, kQuickSamples,
            kQuickSeconds, setsInARow);
        set[index] = setOurs;
        setFloors[index] = setFloor;
        for (const QString &b : {batch, floorBatch})
            if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjust WHERE BATCH = :B"), {{QStringLiteral("B"), b}}).toInt() != 1) {
                std::fprintf(stderr, "the counts of batch %s left other than one line\n", qPrintable(b));
                return 1;
            }
        bench::printSized("list open", size, open[index], kQuickDecimals);
        bench::printSized("set", size, set[index], kQuickDecimals);
        const QByteArray sized = QByteArray::number(size);
        bench::printAgainst(("list open " + sized + " floor").constData(), open[index], openFloor, kQuickDecimals);
        bench::printAgainst(("set " + sized + " floor").constData(), set[index], setFloor, kQuickDecimals);
        ++index;
    }
    std::printf("sheet load ratio: %.2f\n", load[0] > 0 ? load[1] / load[0] : 0.0);
    std::printf("list open ratio: %.2f\n", open[0] > 0 ? open[1] / open[0] : 0.0);
    std::printf("set ratio: %.2f\n", set[0] > 0 ? set[1] / set[0] : 0.0);
    // The floors' own growth: where it is well above 1, the machine was
    // slower while the larger size was timed, and ours's growth says so too.
    std::printf("list open floor ratio: %.2f\n", openFloors[0] > 0 ? openFloors[1] / openFloors[0] : 0.0);
    std::printf("set floor ratio: %.2f\n", setFloors[0] > 0 ? setFloors[1] / setFloors[0] : 0.0);
    return 0;
}
