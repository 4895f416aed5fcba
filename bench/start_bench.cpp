// Module programs' start: each program from its start to its main window on
// the demo dataset made by the dataset command (ended by its prompt script
// once it waits for the user), beside a minimal Qt Widgets program
// (zarn-bench-minimal-qt: an empty main window of a module window's size,
// ended once it has been painted), in one run, the two started by turns. Prints the count of
// runs, then per program "PROGRAM start: ours floor ratio" (the quickest
// start, seconds) and "PROGRAM peak memory kB: ours floor ratio" (each
// program's own high-water mark, the least of a few starts of their own). A program
// that ends otherwise than by its script, or shows a message on its way,
// says so on the error output. The launcher (kvomain) stops at its log-on
// question, where it first waits for the user (it takes no ticket; it issues
// them), which comes after its splash has shown for its least time of two
// seconds: its start figure is that time and a little more.
// "--only A,B" starts only the programs whose names hold one of the words.
#include "Args.h"
#include "BenchSetup.h"
#include "ModuleStarts.h"
#include "zarn/launcher/LogOn.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace zarn;

int main(int argc, char **argv)
{
    constexpr int kStarts = 5;
    bench::BenchDataset shop(argc, argv, {.repetitions = kStarts});
    QStringList args = QCoreApplication::arguments().mid(1);
    const bench::Only wanted(args);
    bench::ModuleStarts starts(shop.con(), shop.path, QStringLiteral("Bench shop"));
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString minimal = bin.filePath(QStringLiteral("zarn-bench-minimal-qt"));
    const QMap<QString, QString> offscreen{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    // The launcher's log-on question, as its prompt log writes it.
    const QByteArray logOnQuestion = "input\t" + QByteArray::number(zarn::launcher::kUserNameQuestion) + '\t';
    for (const char *name : {"kvomain", "kvocm", "kvooe", "kvoad", "kvoip", "kvosd", "kvoap", "kvoar", "kvogl", "kvorp"}) {
        if (!wanted(name))
            continue;
        const bool launcher = std::strcmp(name, "kvomain") == 0;
        const bench::StartFigures f = bench::timeStarts(
            starts, bin.filePath(QLatin1String(name)), kStarts,
            [&](bool sample) { return bench::runProcess(minimal, {}, offscreen, sample); },
            launcher ? logOnQuestion : QByteArray());
        const double ours = f.ours.seconds(), floor = f.floor.seconds();
        const long oursKb = f.oursKb, floorKb = f.floorKb;
        std::printf("%s start: %.4f %.4f %.2f\n", name, ours, floor, ours / floor);
        std::printf("%s peak memory kB: %ld %ld %.2f\n", name, oursKb, floorKb, double(oursKb) / double(std::max(1L, floorKb)));
        std::fflush(stdout);
    }
    return 0;
}
