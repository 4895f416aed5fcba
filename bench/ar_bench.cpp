// Customer balance recompute speed: every customer's aged balances rebuilt
// from a ledger of ten rows per customer (invoices part paid, late charges,
// an unapplied payment partly applied), over 10,000 and 100,000 customers in
// a fresh SQLite dataset. The run should grow with the customers: prints
// "name: seconds" for each size and "recompute: 10000 100000 ratio".
#include "BestOf.h"
#include "DatasetCommand.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;

namespace {

// Customers `from` up to `to` (1-based) with their ledger rows.
void fill(db::Connection &con, int from, int to, const QDate &periodStart)
{
    db::Transaction tx(con);
    db::Query cust(con.shared_from_this(), QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES (:I, :C)"));
    db::Query ar(con.shared_from_this(), QStringLiteral("INSERT INTO AR (ID, REFERENCE, \"TYPE\", AMT, BAL, \"DATE\") "
                                                         "VALUES (:I, :R, :T, :A, :A, :D)"));
    const auto row = [&](const QString &id, const QString &ref, const char *type, int amount, const QDate &date) {
        ar.setParam(QStringLiteral("I"), id);
        ar.setParam(QStringLiteral("R"), ref);
        ar.setParam(QStringLiteral("T"), QLatin1String(type));
        ar.setParam(QStringLiteral("A"), QVariant::fromValue(db::Money(amount)));
        ar.setParam(QStringLiteral("D"), date);
        ar.execSql();
    };
    for (int i = from; i <= to; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 6);
        cust.setParam(QStringLiteral("I"), id);
        cust.setParam(QStringLiteral("C"), QStringLiteral("Customer %1").arg(i));
        cust.execSql();
        const QString r = QString::number(i, 36);
        row(id, r + QStringLiteral("a"), "IN", 100, periodStart.addDays(3));
        row(id, r + QStringLiteral("a"), "PA", 40, periodStart.addDays(5));
        row(id, r + QStringLiteral("b"), "IN", 250, periodStart.addDays(-20));
        row(id, r + QStringLiteral("b"), "PA", 100, periodStart.addDays(2));
        row(id, r + QStringLiteral("b"), "CR", 20, periodStart.addDays(-10));
        row(id, r + QStringLiteral("c"), "LC", 12, periodStart.addDays(-70));
        row(id, r + QStringLiteral("d"), "IN", 80, periodStart.addDays(-120));
        row(id, r + QStringLiteral("d"), "DR", 5, periodStart.addDays(-100));
        row(id, r + QStringLiteral("e"), "UN", 50, periodStart.addDays(1));
        row(id, r + QStringLiteral("e"), "DR", 20, periodStart.addDays(4));
    }
    tx.commit();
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
    const QString period = con.scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
    const ar::ARAgingBounds bounds = ar::ARAgingBoundsOf(con, period);

    constexpr int kRuns = 3; // a run at 100,000 customers writes 100,000 rows
    bench::printRepetitions(kRuns);
    double small = 0;
    int filled = 0;
    for (const int customers : {10000, 100000}) {
        fill(con, filled + 1, customers, bounds.s0);
        filled = customers;
        const double best = bench::bestOf([&] { ar::RecomputeCustomerARBalances(con); }, kRuns);
        std::printf("recompute %d customers: %.3f s\n", customers, best);
        std::fflush(stdout);
        if (customers == 10000)
            small = best;
        else
            std::printf("recompute: %.3f %.3f %.1f\n", small, best, best / small);
    }
    return 0;
}
