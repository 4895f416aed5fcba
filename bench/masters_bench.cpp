// Bulk customer inactivation over 10,000 and 100,000 customers with ten
// order documents each (all posted, two years old, nothing owed): the
// loader and eight workers of the window from Get until the rows are
// listed. Fresh dataset made by the dataset command (SQLite). Prints
// "name customers: seconds", then "name ratio: 100k/10k" (near 10 when the
// run grows with the customers; each worker's connection prepares its check
// statements once).

#include "BestOf.h"
#include "DatasetCommand.h"
#include "zarn/ad/BulkInactive.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

void addCustomers(db::Connection &con, int from, int to)
{
    const QDate old = QDate::currentDate().addYears(-2);
    db::Transaction tx(con);
    for (int n = from; n < to; ++n) {
        const QString id = QStringLiteral("B%1").arg(n, 5, 10, QLatin1Char('0'));
        con.execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY) VALUES (:I, :C)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("C"), QStringLiteral("Bench ") + id}});
        for (int d = 0; d < 10; ++d)
            con.execute(QStringLiteral("INSERT INTO OE (ID, \"TYPE\", NUMBER, \"DATE\", POSTED) VALUES (:I, 'I', :N, :D, TRUE)"),
                        {{QStringLiteral("I"), id},
                         {QStringLiteral("N"), QStringLiteral("%1").arg(qint64(n) * 10 + d, 8, 10, QLatin1Char('0'))},
                         {QStringLiteral("D"), old.addDays(-d)}});
    }
    tx.commit();
}

double timeRun(const db::ConnectionPtr &con, int expected)
{
    bench::Best best;
    for (int i = 0; i < kRuns; ++i) {
        ad::TfrmBulkCustInactive w(con);
        QElapsedTimer t;
        t.start();
        w.bbnGetClick();
        w.WaitForRun(3600000);
        best.take(double(t.nsecsElapsed()) / 1e9);
        if (w.dbgResult->rowCount() < expected)
            std::fprintf(stderr, "listed %d of %d\n", w.dbgResult->rowCount(), expected);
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
    const int small = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    addCustomers(con, 0, small);
    const double first = timeRun(sys->MainCon(), small);
    std::printf("bulk inactive %d: %.4f\n", small, first);
    std::fflush(stdout);
    addCustomers(con, small, small * 10);
    const double second = timeRun(sys->MainCon(), small * 10);
    std::printf("bulk inactive %d: %.4f\n", small * 10, second);
    std::printf("bulk inactive ratio: %.2f\n", second / first);
    return 0;
}
