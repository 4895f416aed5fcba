// Statement opening balances recomputed after a period is closed, over
// 10,000 and 100,000 customers with ten receivables rows each and an aging
// row each. Fresh dataset made by the dataset command (SQLite). Prints
// "name customers: seconds", then "name ratio: 100k/10k" (near 10 when the
// recompute grows with the rows). Each size also as "recompute floor
// customers: ours floor ratio", the floor on SQLite's own C interface
// (CInterface.h): the period before read, then the same three set
// statements in one unit, committed as ours commits. Both write the same
// balances from the same rows, so neither changes what the other reads.

#include "BestOf.h"
#include "CInterface.h"
#include "DatasetCommand.h"
#include "zarn/ad/SetupForms.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>
#include <vector>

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

// The recompute of period 2706 on the C interface: the period before it
// read for its end, every balance cleared, set from the aging and moved by
// the entries after that end, in one unit.
void floorRecompute(bench::CFloor &cfloor)
{
    std::vector<QStringList> before;
    cfloor.run("SELECT period, start, \"end\", closed, realperiod FROM periods WHERE period = ?", {QStringLiteral("2705")},
               &before);
    const QString end = before.empty() ? QString() : before.front().value(2).left(10);
    const QString cutOff = QDate::fromString(end, Qt::ISODate).isValid() ? end : QStringLiteral("1900-01-01");
    cfloor.begin();
    cfloor.run("UPDATE cust SET stmtobal = 0");
    cfloor.run("UPDATE cust SET stmtobal = COALESCE((SELECT SUM(a.balance) FROM araging a WHERE a.id = cust.id), 0)");
    cfloor.run("UPDATE cust SET stmtobal = ROUND(stmtobal + COALESCE((SELECT SUM(CASE "
               "WHEN TRIM(r.\"type\") = 'IN' THEN -r.amt WHEN TRIM(r.\"type\") IN ('UN', 'PP', 'PA') THEN r.amt ELSE 0 END) "
               "FROM ar r WHERE r.id = cust.id AND r.\"date\" > ?), 0), 4)",
               {cutOff});
    cfloor.commit();
}

// Ours and the floor by turns; ours' best first. Each is run once before,
// and the balances it leaves compared, so that the floor is known to do
// the same work.
std::pair<double, double> timeRecompute(ad::TPeriods &periods, bench::CFloor &cfloor)
{
    const auto total = [&] {
        std::vector<QStringList> sum;
        cfloor.run("SELECT SUM(stmtobal), COUNT(*) FROM cust WHERE stmtobal <> 0", {}, &sum);
        return sum.front().join(QLatin1Char('/'));
    };
    periods.RecalcStatementOpeningBalances(QStringLiteral("2706"));
    const QString ours = total();
    floorRecompute(cfloor);
    if (total() != ours)
        std::fprintf(stderr, "the floor left %s, ours %s\n", qPrintable(total()), qPrintable(ours));
    return bench::bestOfTurns([&] { periods.RecalcStatementOpeningBalances(QStringLiteral("2706")); },
                              [&] { floorRecompute(cfloor); }, kRuns, 0);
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
    bench::CFloor cfloor(opt.path);
    addCustomers(con, 0, 10000);
    const auto [small, smallFloor] = timeRecompute(periods, cfloor);
    std::printf("recompute 10000: %.4f\n", small);
    bench::printAgainst("recompute floor 10000", small, smallFloor);
    addCustomers(con, 10000, 100000);
    const auto [large, largeFloor] = timeRecompute(periods, cfloor);
    std::printf("recompute 100000: %.4f\n", large);
    bench::printAgainst("recompute floor 100000", large, largeFloor);
    std::printf("recompute ratio: %.2f\n", large / small);
    return 0;
}
