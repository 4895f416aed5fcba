// The quote conversion rate over 10,000 and 100,000 documents (half quotes,
// a third of them converted, the rest sales from scratch or from a quote):
// one gathering of the summaries, the lineage found by key. Fresh dataset
// made by the dataset command (SQLite). Prints "name documents: seconds",
// then "name ratio: 100k/10k" (near 10 when the run grows with the
// documents). Then each gathering beside its floor on SQLite's own C
// interface (CInterface.h) as "quote conversion gathered N: ours floor
// ratio": the same two reads (the lineage of every document and of the old
// orders, then the period's documents by salesman) and the same summaries
// counted in plain C++, the lineage's quotes dated before the period kept in
// a hash by number and type; and
// "quote conversion floor ratio: 100k/10k" for the floor's growth.

#include "BenchSetup.h"
#include "CInterface.h"
#include "zarn/cm/ContactReportKit.h"
#include "zarn/cm/QuoteConversion.h"
#include "zarn/db/Transaction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
// A gathering of 10,000 documents takes a few hundredths of a second: runs
// go on by turns until both had this long, for their quickest to be true.
constexpr double kAtLeastSeconds = 1.0;

void addDocuments(db::Connection &con, int from, int to)
{
    const QDate today = QDate::currentDate();
    db::Transaction tx(con);
    for (int n = from; n < to; n += 2) {
        const QString quote = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char(' '));
        const QString sale = QStringLiteral("%1").arg(n + 1, 8, 10, QLatin1Char(' '));
        const QString salesman = QStringLiteral("Seller %1").arg(n % 40);
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, SALESMAN, SUBTOTAL, \"DATE\") "
                                   "VALUES ('  1001', 'Q', :N, :S, 100, :D)"),
                    {{"N", quote}, {"S", salesman}, {"D", today}});
        const bool converted = n % 3 == 0;
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, SALESMAN, SUBTOTAL, \"DATE\", NUMBERFROM, TYPEFROM) "
                                   "VALUES ('  1001', 'I', :N, :S, 90, :D, :F, :T)"),
                    {{"N", sale}, {"S", salesman}, {"D", today}, {"F", converted ? QVariant(quote) : QVariant()},
                     {"T", converted ? QVariant(QStringLiteral("Q")) : QVariant()}});
    }
    tx.commit();
}

// One salesman's counts and amounts (in ten-thousandths) as the gathering
// makes them.
struct FloorSummary {
    QString name;
    int raised = 0, converted = 0, scratch = 0, previous = 0;
    long long raisedAmount = 0, convertedAmount = 0, scratchAmount = 0, previousAmount = 0;
};

QString floorKey(const QString &number, const QString &type)
{
    return number.trimmed().toUpper() + QLatin1Char('/') + type.trimmed().toUpper();
}

// The gathering on the C interface: the lineage read once into a hash, the
// period's documents counted per salesman, the salesmen sorted by name.
std::vector<FloorSummary> floorGather(bench::CFloor &cfloor, const QDate &start, const QDate &end)
{
    // Only quotes dated before the period are ever looked up, so only they
    // are kept (a later row of the same key standing for it).
    const QString from = start.toString(Qt::ISODate);
    const auto quoteKind = [](const bench::CFloor::Row &r, int column) {
        const std::string_view t = r.bytes(column);
        const size_t at = t.find_first_not_of(' ');
        return at != std::string_view::npos && t.find_first_not_of(' ', at + 1) == std::string_view::npos
               && std::string_view("QqGg").find(t[at]) != std::string_view::npos;
    };
    QSet<QString> quotes;
    QSet<QString> madeFrom;
    // Each row used as it is read, its amount read as a number.
    cfloor.each("SELECT o.numberfrom, o.typefrom, o.\"date\", o.number, o.type FROM oe o UNION ALL "
                "SELECT r.numberfrom, r.typefrom, r.\"date\", r.number, r.type FROM oeoldorders r",
                {}, [&](const bench::CFloor::Row &r) {
                    if (quoteKind(r, 4)) {
                        const std::string_view day = r.bytes(2);
                        if (!day.empty() && QString::fromLatin1(day.substr(0, 10)) < from)
                            quotes.insert(floorKey(r.text(3), r.text(4)));
                        else if (!quotes.isEmpty())
                            quotes.remove(floorKey(r.text(3), r.text(4)));
                    }
                    if (!r.bytes(0).empty() && quoteKind(r, 1))
                        madeFrom.insert(floorKey(r.text(0), r.text(1)));
                });
    std::vector<FloorSummary> list;
    QHash<QString, size_t> byName;
    cfloor.each("SELECT o.id, o.type, o.number, o.salesman, o.numberfrom, o.typefrom, o.entity, o.subtotal FROM oe o "
                "WHERE o.type IN ('Q','G','C','I','O') AND o.\"date\" BETWEEN ? AND ?",
                {from, end.toString(Qt::ISODate)}, [&](const bench::CFloor::Row &r) {
                    const QString salesman = r.text(3);
                    const size_t index = byName.value(salesman, list.size());
                    if (index == list.size()) {
                        byName.insert(salesman, index);
                        list.push_back({});
                        list.back().name = salesman;
                    }
                    FloorSummary &s = list[index];
                    const QString type = r.text(1).trimmed().toUpper();
                    const long long amount = std::llround(r.number(7) * 10000);
                    if (type == QLatin1String("C") || type == QLatin1String("I") || type == QLatin1String("O")) {
                        if (r.bytes(4).empty()) {
                            ++s.scratch;
                            s.scratchAmount += amount;
                        } else {
                            const auto source = quotes.constFind(floorKey(r.text(4), r.text(5)));
                            if (source != quotes.cend()) {
                                ++s.previous;
                                s.previousAmount += amount;
                            }
                        }
                    } else {
                        ++s.raised;
                        s.raisedAmount += amount;
                        if (madeFrom.contains(floorKey(r.text(2), type))) {
                            ++s.converted;
                            s.convertedAmount += amount;
                        }
                    }
                });
    std::stable_sort(list.begin(), list.end(),
                     [](const FloorSummary &a, const FloorSummary &b) {
                         const int upper = a.name.toUpper().compare(b.name.toUpper());
                         return upper != 0 ? upper < 0 : a.name < b.name;
                     });
    return list;
}

struct Timed {
    double ours, floor;
};

// Ours as it always was (the form made outside the timing, its gathering
// timed), by turns with the floor over the form's own dates; each sample is
// `inARow` gatherings one after the other (the time of one given), so that a
// sample of the smaller size lasts as long as one of the larger (BestOf.h).
Timed timeRun(const db::ConnectionPtr &con, bench::CFloor &cfloor, int inARow)
{
    bench::Best best, floorBest;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < kRuns || bench::seconds(all) < kAtLeastSeconds; ++i) {
        cm::TfrmQuoteConversion form(con);
        QElapsedTimer t;
        t.start();
        bool gathered = true;
        for (int k = 0; k < inARow; ++k)
            gathered = !form.Gather().empty() && gathered;
        best.take(bench::seconds(t) / inARow);
        if (!gathered)
            std::fprintf(stderr, "nothing gathered\n");
        const QDate start = form.Dates().Start(), end = form.Dates().End();
        t.restart();
        for (int k = 0; k < inARow; ++k)
            gathered = !floorGather(cfloor, start, end).empty() && gathered;
        floorBest.take(bench::seconds(t) / inARow);
        if (!gathered)
            std::fprintf(stderr, "floor gathered nothing\n");
    }
    return {best.seconds(), floorBest.seconds()};
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset ds(argc, argv, {true, true, true, kRuns});
    ds.con().execute(QStringLiteral("DELETE FROM OE"));
    const int small = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    bench::CFloor cfloor(ds.path);
    addDocuments(ds.con(), 0, small);
    const Timed first = timeRun(ds.sys->MainCon(), cfloor, 10);
    std::printf("quote conversion %d: %.4f\n", small, first.ours);
    std::fflush(stdout);
    addDocuments(ds.con(), small, small * 10);
    const Timed second = timeRun(ds.sys->MainCon(), cfloor, 1);
    std::printf("quote conversion %d: %.4f\n", small * 10, second.ours);
    std::printf("quote conversion ratio: %.2f\n", second.ours / first.ours);
    bench::printAgainst(QStringLiteral("quote conversion gathered %1").arg(small).toUtf8().constData(), first.ours, first.floor);
    bench::printAgainst(QStringLiteral("quote conversion gathered %1").arg(small * 10).toUtf8().constData(), second.ours,
                        second.floor);
    std::printf("quote conversion floor ratio: %.2f\n", second.floor / first.floor);
    return 0;
}
