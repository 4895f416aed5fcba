// Cheque run speed: Balance Due for all vendors (the preparation form opened
// on every vendor's open invoices, each given its balance to pay) and the
// cheque build of the batch, over 10,000 and 100,000 open invoices of 400
// vendors. Both are a fixed number of statements over the invoices, so ten
// times the invoices should take near ten times as long. Demo dataset made by
// the dataset command (SQLite). Prints "name: seconds" per size (best of
// several runs), then the growth from one size to the next.

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/ap/ChequePrep.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
constexpr int kVendors = 400;
const QString kBatch = QStringLiteral("   99001");

// Vendors and invoices `from` to `count`. Not measured.
void storeInvoices(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    if (from == 0)
        for (int v = 0; v < kVendors; ++v)
            con.execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY, InActive) VALUES (:I, :C, FALSE)"),
                        {{QStringLiteral("I"), QStringLiteral("%1").arg(700000 + v, 6)},
                         {QStringLiteral("C"), QStringLiteral("Bench supplier %1").arg(v)}});
    const QString sql = QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL, "
                                       "INVSEQ, ENTITY) VALUES (:I, :R, :R, 'IN', :D, :D, 'Bench', :A, :A, :S, '')");
    for (int n = from; n < count; ++n) {
        const QString ref = QStringLiteral("C%1").arg(n, 5, 36, QLatin1Char('0')).toUpper();
        con.execute(sql, {{QStringLiteral("I"), QStringLiteral("%1").arg(700000 + n % kVendors, 6)},
                          {QStringLiteral("R"), ref},
                          {QStringLiteral("D"), QDate(2026, 1, 1).addDays(n % 300)},
                          {QStringLiteral("A"), 10 + n % 90},
                          {QStringLiteral("S"), ref}});
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    ui::ScopedScriptedPrompter answers(QStringList(1000, QStringLiteral("ok")));
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", PRNJRNL, PRINTED) "
                               "SELECT :B, 'CK', APPERIOD, :D, FALSE, FALSE FROM Sys"),
                {{QStringLiteral("B"), kBatch}, {QStringLiteral("D"), QDate::currentDate()}});
    double due[2] = {}, build[2] = {};
    int stored = 0, index = 0;
    for (const int size : {10000, 100000}) {
        storeInvoices(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        int selected = 0;
        due[index] = bench::bestOf([&] {
            con.execute(QStringLiteral("UPDATE AP SET PDTODAY = NULL, CKBATCH = NULL"));
            ap::TfrmChkPrep form(*shop.sys, {}, ap::TChqStart::BalanceDue, false, kBatch);
            selected = form.Selected();
        }, kRuns);
        db::Money total;
        build[index] = bench::bestOf([&] { total = ap::BuildChequeRows(con, kBatch, true); }, kRuns);
        const int cheques = con.scalar(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE BATCH = :B"), {{QStringLiteral("B"), kBatch}}).toInt();
        std::printf("balance due %d invoices (%d selected): %.4f\n", size, selected, due[index]);
        std::printf("cheque build %d invoices (%d cheques, total %s): %.4f\n", size, cheques, qPrintable(total.toString(2)),
                    build[index]);
        std::fflush(stdout);
        ++index;
    }
    std::printf("balance due 10000 to 100000: %.2f\n", due[0] > 0 ? due[1] / due[0] : 0.0);
    std::printf("cheque build 10000 to 100000: %.2f\n", build[0] > 0 ? build[1] / build[0] : 0.0);
    return 0;
}
