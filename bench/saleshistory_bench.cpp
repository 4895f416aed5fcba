// Sales history speed: the class-by-salesperson history (a thread per
// period) over 100,000 and 1,000,000 document lines beside one raw GROUP BY
// of the same sums, and the top sellers families over 10,000 and 100,000
// lines of 2,000 families. Prints the count of runs each figure is the best
// of, then "name: seconds" per size, the gathering's ratio to the raw sums
// and the growth of each from the smaller size to the larger, which should
// stay near 10. Then "name: ours floor ratio" per figure, each floor on the
// database's own C interface (sqlite3 or libpq), its values read as the
// engine gives them: for the top sellers the same statement read and its
// rows summed by family and colour and sorted by name; for the history a
// thread per period, each on a CFloor connection it opens itself, reading
// its period's lines and adding them into one locked tree of entity,
// salesperson and class; for the raw sums the same GROUP BY (CInterface.h).
//
//   zarn-bench-saleshistory [postgresql://...]
//
// Without an argument the dataset is a SQLite file.
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/oe/SalesHistoryEngine.h"
#include "zarn/oe/TopSellers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>

using namespace zarn;

namespace {

QString b(const char *s) { return QString::fromLatin1(s); }

constexpr int kLinesPerDocument = 10;
constexpr int kFamilies = 2000;

void makePeriodsAndItems(db::Connection &con)
{
    db::Transaction tx(con);
    for (int p = 1; p <= 12; ++p) {
        const QDate start(2031, p, 1);
        con.execute(b("INSERT INTO PERIODS (PERIOD, START, \"END\", REALPERIOD) VALUES (:P, :S, :E, :R)"),
                    {{b("P"), start.toString(b("yyMM"))}, {b("S"), start}, {b("E"), start.addMonths(1).addDays(-1)},
                     {b("R"), start.toString(b("yyyyMM"))}});
    }
    for (int f = 0; f < kFamilies; ++f)
        con.execute(b("INSERT INTO ITEM (ITEM, CLASS, CATEGORY, TYPE, SORTKEY, SORTCOLOUR) VALUES (:I, :C, 'FL', 0, :F, :O)"),
                    {{b("I"), b("BI%1").arg(f)}, {b("C"), b("C%1").arg(f % 20)}, {b("F"), b("Family %1").arg(f)},
                     {b("O"), b("Colour %1").arg(f % 7)}});
    tx.commit();
}

// Documents of ten lines each, spread over the year and five salespeople.
void makeLines(db::Connection &con, int fromDoc, int docs)
{
    db::Transaction tx(con);
    for (int d = fromDoc; d < fromDoc + docs; ++d) {
        const QString number = b("H%1").arg(d).rightJustified(8);
        const QDate date = QDate(2031, 1, 1).addDays(d % 365);
        con.execute(b("INSERT INTO OE (ID, TYPE, NUMBER, \"DATE\", SALESMAN, ENTITY, SUBTOTAL, POSTED) "
                      "VALUES ('1001', 'I', :N, :D, :S, '01', 100, TRUE)"),
                    {{b("N"), number}, {b("D"), date}, {b("S"), b("Salesperson %1").arg(d % 5)}});
        for (int l = 0; l < kLinesPerDocument; ++l)
            con.execute(b("INSERT INTO OEDet (Type, Number, RecordNo, Item, QtyShip, QtyOrder, Price, Extend, Cost, SalesCost) "
                          "VALUES ('I', :N, :R, :I, 2, 2, 12.5, 25, 7, 8)"),
                        {{b("N"), number}, {b("R"), double(l + 1)}, {b("I"), b("BI%1").arg((d * kLinesPerDocument + l) % kFamilies)}});
    }
    tx.commit();
}

double gather(const db::ConnectionPtr &con)
{
    oe::TEntityList tree;
    oe::TSalesGathering run(con, tree);
    bool done = false;
    QObject::connect(&run, &oe::TSalesGathering::Finished, [&](bool) { done = true; });
    const std::vector<oe::TPeriodRun> periods = oe::TSalesGathering::PeriodsOf(*con, b("2031"), 0);
    QElapsedTimer t;
    t.start();
    run.Start(oe::BuildSalesQuery(oe::TSalesRows::LinesByClass, {}, false), periods);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return double(t.nsecsElapsed()) / 1e9;
}

void rawSums(db::Connection &con)
{
    db::Query q(con.shared_from_this(),
                b("SELECT O.SALESMAN, I.CLASS, SUM(D.PRICE * D.QTYSHIP) S, SUM(D.SALESCOST * D.QTYSHIP) C "
                  "FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE INNER JOIN ITEM I ON D.ITEM = I.ITEM "
                  "WHERE D.TYPE IN ('I','C') AND O.\"DATE\" BETWEEN :S AND :E AND I.TYPE <> 6 GROUP BY O.SALESMAN, I.CLASS"));
    q.setParam(b("S"), QDate(2031, 1, 1));
    q.setParam(b("E"), QDate(2031, 12, 31));
    for (q.open(); !q.eof(); q.next()) {
    }
}

// The floor of Families(): the same lines read, summed by family and by
// colour within it as they arrive, then sorted by name as the dialog does
// by default (ascending).
// Totals are found by the bytes read and, the first time, by the name
// they make (the first 35 characters, as ours names them).
struct FloorIndex {
    bench::ByBytes<size_t> byBytes;
    QHash<QString, size_t> byName;
};

struct FloorTotals {
    QString name;
    db::Money value;
    double quantity = 0;
    QDate last;
    std::vector<FloorTotals> colours;
    FloorIndex index;
};

FloorTotals &floorTotalsOf(std::vector<FloorTotals> &list, FloorIndex &index, const bench::CFloor::Row &r, int column)
{
    const std::string_view bytes = r.bytes(column);
    const auto seen = index.byBytes.find(bytes);
    if (seen != index.byBytes.end())
        return list[seen->second];
    const QString name = r.text(column).left(35);
    auto named = index.byName.constFind(name);
    if (named == index.byName.constEnd()) {
        named = index.byName.insert(name, list.size());
        list.push_back({name, {}, 0, {}, {}, {}});
    }
    index.byBytes.emplace(bytes, *named);
    return list[*named];
}

void floorAdd(FloorTotals &t, db::Money value, double qty, const QDate &date)
{
    t.value += value;
    t.quantity += qty;
    if (date > t.last)
        t.last = date;
}

size_t floorFamilies(bench::CFloor &c)
{
    std::vector<FloorTotals> families;
    FloorIndex index;
    c.each("SELECT d.item, d.extend, d.qtyship, o.\"date\", i.sortkey, i.sortcolour FROM oedet d INNER JOIN oe o ON "
           "o.number = d.number AND o.type = d.type INNER JOIN item i ON d.item = i.item WHERE o.type = 'I' AND "
           "o.\"date\" BETWEEN ? AND ?",
           {b("2031-01-01"), b("2031-12-31")}, [&](const bench::CFloor::Row &r) {
               const db::Money value = db::Money::fromDouble(r.number(1));
               const double qty = r.number(2);
               const QDate date = r.date(3);
               FloorTotals &family = floorTotalsOf(families, index, r, 4);
               floorAdd(family, value, qty, date);
               floorAdd(floorTotalsOf(family.colours, family.index, r, 5), value, qty, date);
           });
    const auto byName = [](const FloorTotals &a, const FloorTotals &b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    };
    std::stable_sort(families.begin(), families.end(), byName);
    for (FloorTotals &f : families)
        std::stable_sort(f.colours.begin(), f.colours.end(), byName);
    return families.size();
}

// The floor of gather(): a thread per period, each opening its own
// connection (as the gathering's threads do), reading the period's lines as
// the gathering's statement reads them and adding each line's two-decimal
// sales and cost into the month of its entity, salesperson and class, under
// one lock; the keys found by their bytes.
struct FloorCells {
    std::array<std::array<db::Money, 12>, 2> sales{}, cost{};
};

template <class Map>
typename Map::mapped_type &floorAt(Map &map, std::string_view key)
{
    auto found = map.find(key);
    if (found == map.end())
        found = map.emplace(key, typename Map::mapped_type{}).first;
    return found->second;
}

db::Money twoDecimals(double v)
{
    return db::Money::fromDouble(std::round(v * 100) / 100);
}

double floorGather(const QString &path, const std::vector<oe::TPeriodRun> &periods)
{
    QElapsedTimer t;
    t.start();
    QMutex lock;
    std::map<std::string, std::map<std::string, std::map<std::string, FloorCells, std::less<>>, std::less<>>, std::less<>>
        tree;
    std::vector<std::thread> threads;
    for (const oe::TPeriodRun &p : periods)
        threads.emplace_back([&, p] {
            bench::CFloor c(path);
            const std::size_t year = size_t(p.YearIndex), month = size_t(p.Month - 1);
            c.each("SELECT d.type, d.qtyship, d.qtyorder, d.price, d.cost, d.salescost, o.salesman, o.entity, i.class "
                   "FROM oedet d INNER JOIN oe o ON d.number = o.number AND d.type = o.type INNER JOIN item i ON d.item = "
                   "i.item WHERE d.type IN ('I','C') AND o.\"date\" BETWEEN ? AND ? AND i.type <> 6",
                   {p.Start.toString(Qt::ISODate), p.End.toString(Qt::ISODate)}, [&](const bench::CFloor::Row &r) {
                       const std::string_view type = r.bytes(0);
                       const bool shipped = type == "I" || type == "O" || type == "C";
                       const double qty = shipped ? r.number(1) : r.number(2);
                       const db::Money sales = twoDecimals(r.number(3) * qty);
                       const db::Money cost = twoDecimals(r.number(5) * qty);
                       const QMutexLocker held(&lock);
                       FloorCells &cells = floorAt(floorAt(floorAt(tree, r.bytes(7)), r.bytes(6)), r.bytes(8));
                       cells.sales[year][month] += sales;
                       cells.cost[year][month] += cost;
                   });
        });
    for (std::thread &th : threads)
        th.join();
    return double(t.nsecsElapsed()) / 1e9;
}

// The floor of rawSums(): the same GROUP BY.
void floorRawSums(bench::CFloor &c)
{
    c.run("SELECT o.salesman, i.class, SUM(d.price * d.qtyship) s, SUM(d.salescost * d.qtyship) c FROM oedet d INNER JOIN "
          "oe o ON d.number = o.number AND d.type = o.type INNER JOIN item i ON d.item = i.item WHERE d.type IN ('I','C') "
          "AND o.\"date\" BETWEEN ? AND ? AND i.type <> 6 GROUP BY o.salesman, i.class",
          {b("2031-01-01"), b("2031-12-31")});
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScopedScriptedPrompter prompts;
    if (argc > 1)
        qputenv("ZARN_TEST_DB", argv[1]);
    test::ShopDataset ds(test::ShopDataset::Kind::FirstStart);
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    makePeriodsAndItems(*con);
    bench::printRepetitions(3);
    bench::CFloor cfloor(ds.path());

    // Top sellers first, on the smaller sizes.
    double top[2] = {}, topFloor[2] = {};
    int made = 0;
    const int topLines[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        makeLines(*con, made / kLinesPerDocument, (topLines[i] - made) / kLinesPerDocument);
        made = topLines[i];
        oe::TfrmTopSellers dlg;
        dlg.SetDates(QDate(2031, 1, 1), QDate(2031, 12, 31));
        std::tie(top[i], topFloor[i]) =
            bench::bestOfTurns([&] { (void)dlg.Families(); }, [&] { (void)floorFamilies(cfloor); }, 3, 0);
        std::printf("top sellers %d lines: %.3f\n", topLines[i], top[i]);
        std::fflush(stdout);
    }
    std::printf("top sellers growth: %.1f\n", top[1] / top[0]);

    double history[2] = {}, raw[2] = {}, historyFloor[2] = {}, rawFloor[2] = {};
    const int lines[2] = {100000, 1000000};
    const std::vector<oe::TPeriodRun> periods = oe::TSalesGathering::PeriodsOf(*con, b("2031"), 0);
    for (int i = 0; i < 2; ++i) {
        makeLines(*con, made / kLinesPerDocument, (lines[i] - made) / kLinesPerDocument);
        made = lines[i];
        bench::Best best, floorBest;
        for (int r = 0; r < 3; ++r) {
            best.take(gather(con));
            floorBest.take(floorGather(ds.path(), periods));
        }
        history[i] = best.seconds();
        historyFloor[i] = floorBest.seconds();
        std::tie(raw[i], rawFloor[i]) = bench::bestOfTurns([&] { rawSums(*con); }, [&] { floorRawSums(cfloor); }, 3, 0);
        std::printf("class history %d lines: %.3f\n", lines[i], history[i]);
        std::printf("raw group by %d lines: %.3f\n", lines[i], raw[i]);
        std::printf("history to raw %d lines: %.1f\n", lines[i], history[i] / raw[i]);
        std::fflush(stdout);
    }
    std::printf("class history growth: %.1f\n", history[1] / history[0]);
    std::printf("raw group by growth: %.1f\n", raw[1] / raw[0]);
    for (int i = 0; i < 2; ++i)
        bench::printAgainst(b("top sellers %1 lines").arg(topLines[i]).toUtf8().constData(), top[i], topFloor[i]);
    for (int i = 0; i < 2; ++i) {
        bench::printAgainst(b("class history %1 lines").arg(lines[i]).toUtf8().constData(), history[i], historyFloor[i]);
        bench::printAgainst(b("raw group by %1 lines").arg(lines[i]).toUtf8().constData(), raw[i], rawFloor[i]);
    }
    return 0;
}
