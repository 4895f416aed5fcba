// The quote conversion rate over 10,000 and 100,000 documents (half quotes,
// a third of them converted, the rest sales from scratch or from a quote):
// one gathering of the summaries, the lineage found by key. Fresh dataset
// made by the dataset command (SQLite). Prints "name documents: seconds",
// then "name ratio: 100k/10k" (near 10 when the run grows with the
// documents).

#include "BenchSetup.h"
#include "zarn/cm/QuoteConversion.h"
#include "zarn/db/Transaction.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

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

double timeRun(const db::ConnectionPtr &con)
{
    bench::Best best;
    for (int i = 0; i < kRuns; ++i) {
        cm::TfrmQuoteConversion form(con);
        QElapsedTimer t;
        t.start();
        const auto entities = form.Gather();
        best.take(double(t.nsecsElapsed()) / 1e9);
        if (entities.empty())
            std::fprintf(stderr, "nothing gathered\n");
    }
    return best.seconds();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset ds(argc, argv, {true, true, true, kRuns});
    ds.con().execute(QStringLiteral("DELETE FROM OE"));
    const int small = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    addDocuments(ds.con(), 0, small);
    const double first = timeRun(ds.sys->MainCon());
    std::printf("quote conversion %d: %.4f\n", small, first);
    std::fflush(stdout);
    addDocuments(ds.con(), small, small * 10);
    const double second = timeRun(ds.sys->MainCon());
    std::printf("quote conversion %d: %.4f\n", small * 10, second);
    std::printf("quote conversion ratio: %.2f\n", second / first);
    return 0;
}
