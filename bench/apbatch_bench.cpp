// Supplier invoice batch speed: a batch of 1,000 and one of 10,000 invoices
// (each with two lines, every tenth on hold) opened through the batch rules
// and walked from the first invoice to the last, each row's vendor name and
// hold mark read as the grid reads them. The vendors and holds are read once
// per pass, not once per row, so the time should grow near 10 from one size
// to the next. Demo dataset made by the dataset command (SQLite). Prints
// "name: seconds" per size (best of several runs), then the growth.

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/ap/InvBatchRules.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

QString s(const char *t) { return QString::fromLatin1(t); }

// Batch `code` of `count` invoices with their lines. Not measured.
void storeBatch(db::Connection &con, const QString &code, int count, const QString &period, const QDate &day)
{
    db::Transaction tx(con);
    con.execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], CLOSING, PRNJRNL) VALUES (:B, 'AP', :P, :D, FALSE, FALSE)"),
                {{s("B"), code}, {s("P"), period}, {s("D"), day}});
    const QString inv = s("INSERT INTO APBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], DUEDATE, AMT, DISCOUNT, BAL, [TYPE], "
                          "FullInv, ListOrder, HasPO) VALUES (:B, :I, :R, :N, 'Bench', :D, :D, 115, 0, 115, 'IN', 115, :L, FALSE)");
    const QString line = s("INSERT INTO APBtchDT (REFERENCE, BATCH, [DATE], ACCT, [DESC], AMOUNT, DRCR, TAXCODE, SOURCE, ListOrder) "
                           "VALUES (:R, :B, :D, :A, 'Bench', :M, 'D', 'S', 'AP', :L)");
    for (int n = 0; n < count; ++n) {
        const QString ref = (code.trimmed() + QString::number(n, 36)).right(6).toUpper();
        con.execute(inv, {{s("B"), code}, {s("I"), QStringLiteral("%1").arg(2001 + n % 5, 6)}, {s("R"), ref},
                          {s("N"), ref}, {s("D"), day}, {s("L"), n + 1}});
        con.execute(line, {{s("R"), ref}, {s("B"), code}, {s("D"), day}, {s("A"), s("01-01-5000")}, {s("M"), 100}, {s("L"), 1}});
        con.execute(line, {{s("R"), ref}, {s("B"), code}, {s("D"), day}, {s("A"), s("01-01-2210")}, {s("M"), 15}, {s("L"), 2}});
        if (n % 10 == 0)
            con.execute(s("INSERT INTO APHOLD (REFERENCE, HELDON, VENDOR, BATCH) VALUES (:R, :D, '  2001', :B)"),
                        {{s("R"), ref}, {s("D"), day}, {s("B"), code}});
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    auto &sys = shop.sys;
    db::Connection &con = shop.con();
    const QString period = con.scalar(s("SELECT APPERIOD FROM Sys")).toString();
    const QDate day = con.scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate();
    double took[2] = {};
    int index = 0;
    for (const int size : {1000, 10000}) {
        const QString code = QStringLiteral("%1").arg(size == 1000 ? 901 : 902, 8);
        storeBatch(con, code, size, period, day);
        con.execute(s("ANALYZE"));
        int held = 0;
        took[index] = bench::bestOf([&] {
            ap::TInvBatchRules rules(*sys, true);
            rules.SetUserName(s("ADMIN"));
            rules.Open(code);
            held = 0;
            db::Query &inv = rules.Invoices();
            for (inv.first(); !inv.eof(); inv.next()) {
                if (inv[s("ONHOLD")].asBoolean())
                    ++held;
                if (inv[s("VENDDSP")].asString().isEmpty())
                    std::abort();
            }
            rules.Close();
        }, kRuns);
        if (held != (size + 9) / 10) {
            std::fprintf(stderr, "held %d of %d\n", held, size);
            return 1;
        }
        std::printf("open and walk %d invoices: %.4f\n", size, took[index]);
        std::fflush(stdout);
        ++index;
    }
    std::printf("open and walk 1000 to 10000: %.4f %.4f %.2f\n", took[0], took[1], took[0] > 0 ? took[1] / took[0] : 0.0);
    return 0;
}
