// Supplier invoice batch speed: a batch of 1,000 and one of 10,000 invoices
// (each with two lines, every tenth on hold) opened through the batch rules
// and walked from the first invoice to the last, each row's vendor name and
// hold mark read as the grid reads them. The vendors and holds are read once
// per pass, not once per row, so the time should grow near 10 from one size
// to the next. Demo dataset made by the dataset command (SQLite). Prints
// "name: seconds" per size (best of several runs), then the growth, then
// "open and walk, N invoices: ours floor ratio" per size against a floor on
// SQLite's own C interface (CInterface.h), run by turns with ours: the same
// opening reads (the system accounts checked, the user's rights, the batch
// header read and its lock row written and deleted, the holds, the invoices,
// the first invoice's lines, the totals and the counts of tax codes and
// accounts), the vendors once, and for each invoice walked the three
// statements ours runs on each move (its lines counted, summed and the first
// account read), the vendor name, hold mark and period check made in plain
// C++ from what was read once.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/ap/InvBatchRules.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <cstdio>
#include <tuple>
#include <vector>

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

// A lock row of the floor's own, never a session of ours.
constexpr const char *kFloorSession = "-1";

// Opening batch `code` and walking it on the C interface; answers the held
// invoices, or -1 when an invoice falls outside the batch's period (the
// bench dates them all on its first day). Every statement reads what ours
// reads; between them it keeps only what the walk shows.
int floorOpenAndWalk(bench::CFloor &c, const QString &code)
{
    std::vector<QStringList> rows;
    // The system accounts the rules check before a batch opens.
    c.run("SELECT multiacct, fedtxaccti, wholdtaxgl, apacct, apholdacct, apdiscountacct, fedtax, wholdtaxpc FROM sys", {}, &rows);
    if (rows.empty())
        std::abort();
    const QStringList sysRow = rows.front();
    for (int i = 1; i <= 5; ++i)
        c.run("SELECT acct, header FROM acct WHERE UPPER(acct) = ?", {sysRow.value(i).toUpper()});
    // The user's rights, which decide the tax treatment the batch offers.
    c.run("SELECT DISTINCT l.menu FROM levels v INNER JOIN lists l ON v.\"group\" = l.\"group\" "
          "WHERE UPPER(l.module) = ? AND UPPER(v.username) = UPPER(?)",
          {s("QX"), s("ADMIN")});
    rows.clear();
    c.run("SELECT zrecno, period, * FROM batchttl WHERE batch = ?", {code}, &rows);
    if (rows.empty())
        std::abort();
    const QString headerRecNo = rows.front().value(0), period = rows.front().value(1);
    c.run("INSERT OR IGNORE INTO zarn_locks (tbl, recno, session) VALUES (?, ?, ?)",
          {s("BATCHTTL"), headerRecNo, s(kFloorSession)});
    rows.clear();
    c.run("SELECT h.reference FROM aphold h INNER JOIN apbatch b ON b.reference = h.reference WHERE b.batch = ?", {code},
          &rows);
    QSet<QString> holds;
    for (const QStringList &r : rows)
        holds.insert(r.value(0));
    // Of each invoice only what the walk shows: its vendor, reference and date.
    struct Invoice {
        QString id, reference, date;
    };
    std::vector<Invoice> invoices;
    c.each("SELECT id, reference, \"date\", * FROM apbatch WHERE batch = ? ORDER BY listorder", {code},
           [&](const bench::CFloor::Row &r) { invoices.push_back({r.text(0), r.text(1), r.text(2)}); });
    if (!invoices.empty())
        c.run("SELECT * FROM apbtchdt WHERE reference = ? AND batch <> 'D' ORDER BY listorder", {invoices.front().reference});
    c.run("SELECT SUM(amt) FROM apbatch WHERE batch = ?", {code});
    c.run("SELECT COUNT(*) FROM gstrates");
    c.run("SELECT COUNT(*) FROM acct");
    // The batch's period, read once for every invoice's date check.
    rows.clear();
    c.run("SELECT start, \"end\" FROM periods WHERE period = ?", {period}, &rows);
    const QDate start = rows.empty() ? QDate() : QDate::fromString(rows.front().value(0).left(10), Qt::ISODate);
    const QDate end = rows.empty() ? QDate() : QDate::fromString(rows.front().value(1).left(10), Qt::ISODate);
    QHash<QString, QString> vendors;
    bool vendorsRead = false;
    int held = 0, outside = 0;
    for (const Invoice &inv : invoices) {
        const QString &ref = inv.reference;
        c.run("SELECT COUNT(*) FROM apbtchdt WHERE reference = ? AND batch <> 'D'", {ref});
        c.run("SELECT SUM(amount) FROM apbtchdt WHERE reference = ? AND batch <> 'D'", {ref});
        c.run("SELECT acct FROM apbtchdt WHERE reference = ? AND batch <> 'D' ORDER BY listorder LIMIT 1", {ref});
        if (!vendorsRead) {
            rows.clear();
            c.run("SELECT id, company, acct, contractor, service, inactive, wagecontractor, usexdate, defaultday, promptdisc, "
                  "hourlyrate FROM vend",
                  {}, &rows);
            for (const QStringList &v : rows)
                vendors.insert(v.value(0), v.value(1));
            vendorsRead = true;
        }
        if (vendors.value(inv.id).isEmpty())
            std::abort();
        held += holds.contains(ref);
        const QDate date = QDate::fromString(inv.date.left(10), Qt::ISODate);
        outside += date.isValid() && (date < start || date > end);
    }
    c.run("DELETE FROM zarn_locks WHERE tbl = ? AND recno = ? AND session = ?", {s("BATCHTTL"), headerRecNo, s(kFloorSession)});
    return outside > 0 ? -1 : held;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    auto &sys = shop.sys;
    db::Connection &con = shop.con();
    const QString period = con.scalar(s("SELECT APPERIOD FROM Sys")).toString();
    const QDate day = con.scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate();
    bench::CFloor cfloor(shop.path);
    double took[2] = {}, floors[2] = {};
    int index = 0;
    for (const int size : {1000, 10000}) {
        const QString code = QStringLiteral("%1").arg(size == 1000 ? 901 : 902, 8);
        storeBatch(con, code, size, period, day);
        con.execute(s("ANALYZE"));
        int held = 0, floorHeld = 0;
        const auto ours = [&] {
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
        };
        std::tie(took[index], floors[index]) =
            bench::bestOfTurns(ours, [&] { floorHeld = floorOpenAndWalk(cfloor, code); }, kRuns, 1.0);
        if (held != (size + 9) / 10 || floorHeld != held) {
            std::fprintf(stderr, "held %d of %d (floor %d)\n", held, size, floorHeld);
            return 1;
        }
        std::printf("open and walk %d invoices: %.4f\n", size, took[index]);
        std::fflush(stdout);
        ++index;
    }
    std::printf("open and walk 1000 to 10000: %.4f %.4f %.2f\n", took[0], took[1], took[0] > 0 ? took[1] / took[0] : 0.0);
    bench::printAgainst("open and walk, 1000 invoices", took[0], floors[0]);
    bench::printAgainst("open and walk, 10000 invoices", took[1], floors[1]);
    return 0;
}
