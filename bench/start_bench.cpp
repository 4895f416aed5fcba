// The module programs' start beside a minimal Qt Widgets program's, in one
// run: each program from its start to its main window on the demonstration
// shop, and the floor (zarn-bench-start-floor) by turns with it.
//
//   zarn-bench-start [postgresql://...] [--only NAME[,NAME...]]
//
// Prints the count of starts each time is the best of, then per program
// "<program> start to main window: ours floor ratio" (seconds) and
// "<program> peak memory kB: ours floor ratio" (the least of three sampled
// starts). --only starts just the programs named (say "--only kvooe,kvoad").
#include "Args.h"
#include "StartRun.h"
#include "zarn/test/ShopDataset.h"

#include <QApplication>
#include <cstdio>

using namespace zarn;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bench::Only wanted(args);
    bench::ChooseBackend(args);
    test::ShopDataset dataset;
    db::ConnectionPtr con = dataset.connect();
    constexpr int Starts = 5;
    std::printf("backend: %s\n", dataset.isPostgres() ? "PostgreSQL" : "SQLite");
    bench::printRepetitions(Starts);
    int failures = 0;
    for (const char *program : {"kvoad", "kvoap", "kvoar", "kvocm", "kvogl", "kvoip", "kvooe", "kvorp", "kvosd"}) {
        if (!wanted(program))
            continue;
        const bench::StartFigures s = bench::measureStart(QString::fromLatin1(program), dataset.path(), *con, Starts);
        if (!s.failed.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(s.failed));
            ++failures;
        }
        std::printf("%s start to main window: %.6f %.6f %.1f\n", program, s.ours, s.floor, s.ours / s.floor);
        std::printf("%s peak memory kB: %ld %ld %.2f\n", program, s.oursKb, s.floorKb,
                    double(s.oursKb) / double(std::max(1L, s.floorKb)));
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
