// Statement opening balances recomputed after a period is closed, over
// 10,000 and 100,000 customers with ten receivables rows each and an aging
// row each. Fresh dataset made by the dataset command (SQLite). Prints
// "name customers: seconds", then "name ratio: 100k/10k" (near 10 when the
// recompute grows with the rows).

#include "BestOf.h"
#include "DatasetCommand.h"
#include "zarn/ad/SetupForms.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

void addCustomers(db::Connection &con, int from, int to)
{
    db::Transaction tx(con);
    for (int n = from; n < to; ++n) {
        const QString id = QStringLiteral("B%1").arg(n, 5, 10, QLatin1Char('0'));
        con.execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY) VALUES (:I, :C)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("C"), QStringLiteral("Bench ") + id}});
        con.execute(QStringLiteral("INSERT INTO ARAGING (ID, BALANCE) VALUES (:I, 1000)"), {{QStringLiteral("I"), id}});
        for (int r = 0; r < 10; ++r)
            con.execute(QStringLiteral("INSERT INTO Ar (ID, \"DATE\", AMT, \"TYPE\") VALUES (:I, :D, :A, :T)"),
                        {{QStringLiteral("I"), id}, {QStringLiteral("D"), QDate(2027, 1 + r, 10)},
                         {QStringLiteral("A"), 10.0 + r}, {QStringLiteral("T"), r % 2 ? QStringLiteral("PA") : QStringLiteral("IN")}});
    }
    tx.commit();
}

double timeRecompute(ad::TPeriods &periods)
{
    bench::Best best;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        periods.RecalcStatementOpeningBalances(QStringLiteral("2706"));
        best.take(double(t.nsecsElapsed()) / 1e9);
    }
    return best.seconds();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tools::CreateOptions opt;
    opt.path = dir.filePath(QStringLiteral("bench.db"));
    opt.adminPassword = QStringLiteral("Bench1");
    tools::createDataset(opt);
    auto sys = TdmSys::Create(opt.path);
    db::Connection &con = *sys->MainCon();
    bench::printRepetitions(kRuns);
    con.execute(QStringLiteral("DELETE FROM PERIODS WHERE PERIOD LIKE '27%'"));
    ad::TPeriods periods(sys->MainCon());
    periods.CreateYearPeriods(QStringLiteral("27"), 0, 12);
    addCustomers(con, 0, 10000);
    const double small = timeRecompute(periods);
    std::printf("recompute 10000: %.4f\n", small);
    std::fflush(stdout);
    addCustomers(con, 10000, 100000);
    const double large = timeRecompute(periods);
    std::printf("recompute 100000: %.4f\n", large);
    std::printf("recompute ratio: %.2f\n", large / small);
    return 0;
}
