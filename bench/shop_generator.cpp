// The shop generator's command line, over a dataset the dataset command made
// (zarn-dataset create PATH --demo):
//
//   zarn-shop-generator PATH --trade [--returns DIR]
//   zarn-shop-generator PATH --tenth | --full
//
// --trade posts what the demo leaves waiting, then trades two periods through
// the programs' own routines (ShopTrading.h): 50 invoices with stock, deposits
// and counter payments, 20 receipts, 10 supplier invoices, a cheque run, a
// stock adjustment and a freight journal each period, each period's GST
// return printed into DIR (the current folder by default), the next period
// opened by the ledgers' period updates. --tenth and --full write the bench
// programs' bulk history (ShopGenerator.h). PATH is a SQLite file or a
// PostgreSQL URI. Prints each run made; exits 1 when one failed, saying why.
#include "ShopGenerator.h"
#include "ShopTrading.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

using namespace zarn;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zarn-shop-generator PATH --trade [--returns DIR]\n"
                         "       zarn-shop-generator PATH --tenth | --full\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool trade = args.removeAll(QStringLiteral("--trade")) > 0;
    const bool tenth = args.removeAll(QStringLiteral("--tenth")) > 0;
    const bool full = args.removeAll(QStringLiteral("--full")) > 0;
    QString returns = QDir::currentPath();
    if (const qsizetype at = args.indexOf(QStringLiteral("--returns")); at >= 0) {
        if (at + 1 >= args.size())
            return usage();
        returns = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() != 1 || int(trade) + int(tenth) + int(full) != 1)
        return usage();
    const QString path = args.first();
    try {
        std::unique_ptr<TdmSys> sys = TdmSys::Create(path);
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
        if (!trade) {
            bench::ShopGenerator generator(*sys->MainCon());
            const bench::ShopSize size = full ? bench::ShopSize::full() : bench::ShopSize::tenth();
            generator.growTo(size);
            std::printf("written: %d customers, %d items, %d documents\n", size.customers, size.items, size.documents);
            return 0;
        }
        // Whatever a routine asks past what the trading answers is answered
        // with its default and recorded, never waited on.
        ui::ScopedScriptedPrompter quiet;
        bench::ShopTrader trader(*sys, path, returns);
        const bench::TradingRuns waiting = trader.postWhatWaits();
        const bench::TradingRuns traded = trader.trade();
        for (const bench::TradingRuns *runs : {&waiting, &traded})
            for (const bench::TradingRun &r : *runs)
                std::printf("posted: %s\n", qPrintable(r.what));
        for (const QString &p : trader.periodsTraded())
            std::printf("GST return of %s: %s\n", qPrintable(p), qPrintable(trader.returnPdf(p)));
        for (const QString &f : trader.failures())
            std::fprintf(stderr, "failed: %s\n", qPrintable(f));
        return trader.failures().isEmpty() ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zarn-shop-generator: %s\n", e.what());
        return 1;
    }
}
