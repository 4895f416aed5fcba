// Customer balance recompute speed: every customer's aged balances rebuilt
// from a ledger of ten rows per customer (invoices part paid, late charges,
// an unapplied payment partly applied), over 10,000 and 100,000 customers in
// a fresh SQLite dataset. The run should grow with the customers: prints
// "name: seconds" for each size and "recompute: 10000 100000 ratio".
// The receivables and payables agings of the server procedures are timed
// over the same parties (each customer also a vendor with ten payables
// rows): "araging: ..." and "apaging: ..." likewise.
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

// Vendors `from` up to `to` with ten payables rows each.
void fillPayables(db::Connection &con, int from, int to, const QDate &periodStart)
{
    db::Transaction tx(con);
    db::Query vend(con.shared_from_this(), QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES (:I, :C)"));
    db::Query ap(con.shared_from_this(), QStringLiteral("INSERT INTO AP (ID, REFERENCE, \"TYPE\", AMT, BAL, \"DATE\") "
                                                         "VALUES (:I, :R, :T, :A, :A, :D)"));
    for (int i = from; i <= to; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 6);
        vend.setParam(QStringLiteral("I"), id);
        vend.setParam(QStringLiteral("C"), QStringLiteral("Vendor %1").arg(i));
        vend.execSql();
        const QString r = QString::number(i, 36);
        const struct {
            const char *ref, *type;
            int amount, day;
        } rows[] = {{"a", "IN", 100, 3},  {"a", "PA", 40, 5},   {"b", "IN", 250, -20}, {"b", "PA", 100, 2},
                    {"b", "CR", 20, -10}, {"c", "IN", 12, -70}, {"d", "IN", 80, -120}, {"d", "DR", 5, -100},
                    {"e", "IN", 50, 40},  {"e", "PA", 20, 45}};
        for (const auto &row : rows) {
            ap.setParam(QStringLiteral("I"), id);
            ap.setParam(QStringLiteral("R"), r + QLatin1String(row.ref));
            ap.setParam(QStringLiteral("T"), QLatin1String(row.type));
            ap.setParam(QStringLiteral("A"), QVariant::fromValue(db::Money(row.amount)));
            ap.setParam(QStringLiteral("D"), periodStart.addDays(row.day));
            ap.execSql();
        }
    }
    tx.commit();
}

// The aging procedures over the receivables period starting on `start`.
void age(db::Connection &con, const char *procedure, const QDate &start, bool payables)
{
    con.execute(QStringLiteral("EXECUTE PROCEDURE %1(:CS, :CE, :O30, :O60, FALSE, ''%2, 0)")
                    .arg(QLatin1String(procedure), payables ? QStringLiteral(", FALSE") : QString()),
                {{QStringLiteral("CS"), start},
                 {QStringLiteral("CE"), start.addMonths(1).addDays(-1)},
                 {QStringLiteral("O30"), start.addMonths(-1)},
                 {QStringLiteral("O60"), start.addMonths(-2)}});
}

void report(const char *name, int parties, double best, double &small)
{
    std::printf("%s %d parties: %.3f s\n", name, parties, best);
    if (parties == 10000)
        small = best;
    else
        std::printf("%s: %.3f %.3f %.1f\n", name, small, best, best / small);
    std::fflush(stdout);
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
    double small = 0, smallAR = 0, smallAP = 0;
    int filled = 0;
    for (const int customers : {10000, 100000}) {
        fill(con, filled + 1, customers, bounds.s0);
        fillPayables(con, filled + 1, customers, bounds.s0);
        filled = customers;
        const double best = bench::bestOf([&] { ar::RecomputeCustomerARBalances(con); }, kRuns);
        std::printf("recompute %d customers: %.3f s\n", customers, best);
        std::fflush(stdout);
        if (customers == 10000)
            small = best;
        else
            std::printf("recompute: %.3f %.3f %.1f\n", small, best, best / small);
        report("araging", customers, bench::bestOf([&] { age(con, "PrepARAging", bounds.s0, false); }, kRuns), smallAR);
        report("apaging", customers, bench::bestOf([&] { age(con, "PrepAPAging", bounds.s0, true); }, kRuns), smallAP);
    }
    return 0;
}
